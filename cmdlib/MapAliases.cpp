/*
 * Reads and writes the alias section of a map's check page as plain text. bodyStart locates the
 * body after the last "::7." title and its caption line. LoadAliasSection turns that body into one
 * alias per line, and WriteAliasSection splices new text in up to the next "::" title.
 * SyncAliasSection applies both to the file beside the map.
 */
#include "cmdlib/MapAliases.h"
#include "platform/text/TextFiles.h"

#include <QFile>
#include <QSaveFile>

namespace virmont {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kHeader = QStringLiteral("::7.\r\n");

// Where the body starts: after the title line and the caption line; -1 without a section.
qsizetype bodyStart(const QString &page)
{
    // Because of lastIndexOf, the last "::7." section on the page is the one used.
    const qsizetype h = page.lastIndexOf(kHeader);
    if (h < 0)
        return -1;
    const qsizetype caption = h + kHeader.size();
    const qsizetype end = page.indexOf(kCrLf, caption);
    return end < 0 ? page.size() : end + 2;
}
} // namespace

QString CheckPagePath(const QString &mapFile)
{
    // The three characters before the extension are replaced by "Chk": "SalesMap.txt" gives
    // "SalesChk.txt". A name with no dot, or only a leading dot, is treated as if the dot came
    // after its end, so "SalesMap" gives "SalesChk".
    qsizetype p = mapFile.lastIndexOf(QLatin1Char('.')) + 1; // 1-based, 0 without a dot
    if (p < 2)
        p = mapFile.size() + 1;
    return mapFile.left(std::max<qsizetype>(0, p - 4)) + QStringLiteral("Chk") + mapFile.mid(p - 1);
}

QString LoadAliasSection(const QString &page)
{
    const qsizetype start = bodyStart(page);
    if (start < 0)
        return QString();
    qsizetype end = page.indexOf(kCrLf + QStringLiteral("::"), start);
    if (end < 0)
        end = page.size();
    QString body = page.mid(start, end - start);
    // Commas separate aliases just as line breaks do, so "A,B" becomes "A\r\nB\r\n"; an empty body
    // comes back as "".
    body.replace(QLatin1Char(','), kCrLf);
    body += kCrLf;
    body.replace(kCrLf + kCrLf, kCrLf);
    return body == kCrLf ? QString() : body;
}

QString WriteAliasSection(const QString &page, const QString &text)
{
    const qsizetype start = bodyStart(page);
    if (start < 0)
        return page;
    QString out = page.left(start);
    if (!out.endsWith(kCrLf))
        out += kCrLf;
    out += text;
    if (!text.isEmpty() && !text.endsWith(kCrLf))
        out += kCrLf;
    // The search starts at the caption's own CR LF, so a title that directly follows an empty body
    // is still found. Without a next title, the old body is dropped up to the page's end.
    const qsizetype next = page.indexOf(kCrLf + QStringLiteral("::"), std::max<qsizetype>(start - 2, 0));
    if (next >= start - 2 && next >= 0)
        out += page.mid(next + 2);
    return out;
}

QString SyncAliasSection(const QString &mapFile, const QString &text)
{
    const QString path = CheckPagePath(mapFile);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString page = QString::fromUtf8(f.readAll());
    f.close();
    if (text.isEmpty())
        return LoadAliasSection(page);
    const QString changed = WriteAliasSection(page, text);
    if (changed != page) {
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly)) {
            const QByteArray bytes = changed.toUtf8();
            if (out.write(bytes) == bytes.size())
                textfiles::CommitWhole(out);
            else
                out.cancelWriting();
        }
    }
    return LoadAliasSection(changed);
}

} // namespace virmont
