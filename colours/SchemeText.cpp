/*
 * Reads, writes and edits the colour-scheme text as CR LF lines, each two digits followed by a
 * colour number.
 */
#include "colours/SchemeText.h"

#include "platform/text/TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace fennoral {

QString DefaultScheme()
{
    return QStringLiteral("0116777215\r\n1112648447\r\n418438015\r\n5133023\r\n6112632256\r\n7115138770\r\n"
                          "000\r\n1016711680\r\n2016711935\r\n30255\r\n5032768\r\n608421376");
}

QString ReadSchemeFile(const QString &path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = f.readAll();
    // A CR LF pair in little-endian two-byte form within the first 300 bytes marks the file as
    // UTF-16LE. Any other file is read as windows-1251.
    if (bytes.left(300).contains(QByteArray("\r\0\n\0", 4))) {
        QString text = QStringDecoder(QStringDecoder::Utf16LE)(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    return QStringDecoder("windows-1251")(bytes);
}

bool WriteSchemeFile(const QString &path, const QString &text, QString *error)
{
    QByteArray bytes = QStringEncoder("windows-1251")(text);
    return textfiles::WriteWholeFile(path, bytes, textfiles::FileAccess::KeepExisting, error);
}

bool ParseSchemeLine(const QString &raw, SchemeEntry &entry)
{
    QString line = raw.trimmed();
    // Inner blanks are removed too, so "1 0 255" parses like "10255".
    line.remove(QLatin1Char(' '));
    line.remove(QLatin1Char('\t'));
    if (line.size() <= 2 || !line.at(0).isDigit() || !line.at(1).isDigit())
        return false;
    bool ok = false;
    const qint64 colour = line.mid(2).toLongLong(&ok);
    if (!ok)
        return false;
    entry.cls = line.at(0).digitValue();
    entry.table = line.at(1).digitValue();
    entry.colour = colour;
    return true;
}

bool SetSchemeEntry(QString &scheme, int cls, int table, qint64 colour, QString *undoLine)
{
    const QString key = QString::number(cls) + QString::number(table);
    const QString value = key + QString::number(colour);
    const QString crlf = QStringLiteral("\r\n");
    // Putting CR LF in front lets the first line match like any other. The index found is then
    // where the line starts in scheme itself. Example: "000\r\n1016711680" with key "10" gives 5,
    // the start of "1016711680".
    const qsizetype found = (crlf + scheme).indexOf(crlf + key);
    if (found < 0) {
        // A new entry goes on a line of its own, which may mean ending the previous last line
        // first.
        if (!scheme.isEmpty() && !scheme.endsWith(crlf))
            scheme += crlf;
        scheme += value + crlf;
        return false;
    }
    const qsizetype end = scheme.indexOf(crlf, found);
    if (end < 0) {
        // The last line has no CR LF to bound it, so everything from it to the end is replaced.
        scheme = scheme.left(found) + value + crlf;
        return false;
    }
    if (undoLine)
        *undoLine = scheme.mid(found, end - found);
    scheme.replace(found, end - found, value);
    return true;
}

} // namespace fennoral
