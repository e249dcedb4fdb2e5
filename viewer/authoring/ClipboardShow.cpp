/*
 * Maintains the clipboard show in the program folder's UpDate directory and the paste paths that
 * feed the show in play. The script is a "$PATH:" header followed by twenty set-line and
 * picture-line pairs naming img001.bmp to img020.bmp. ClearClipboardShow rewrites the script and
 * removes those pictures, and ClipboardPagePicture maps the page in play back to one of its
 * picture files. PasteText edits the script and positions in ViewerState directly, and SaveBitmap
 * encodes into memory first so that the file is written in one step.
 */
#include "viewer/authoring/ClipboardShow.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"
#include "viewer/ViewerState.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString pictureName(int n)
{
    // Three digits, zero-padded: 7 gives img007.bmp.
    return QStringLiteral("img%1.bmp").arg(n, 3, 10, QLatin1Char('0'));
}
} // namespace

QString ClipboardShowScript()
{
    QString script = QStringLiteral("$PATH:") + kCrLf;
    // Each page is a "$SET" line resetting back, colour and frame to their defaults, then a line
    // of a backslash and the picture name.
    for (int n = 1; n <= 20; ++n)
        script += QStringLiteral("$SET {$BACK=DEF} {$COLOR=DEF} {$FRAME=DEF}") + kCrLf + QLatin1Char('\\') +
                  pictureName(n) + kCrLf;
    return script;
}

QString ClipboardShowPath()
{
    return ProgramFolder::file(QStringLiteral("UpDate/ClipBoard.q7m"));
}

int ClearClipboardShow(QString *error)
{
    // The script is written before any picture is touched, so a failed write returns -1 and leaves
    // the pictures in place.
    if (!textfiles::WriteWholeFile(ClipboardShowPath(), ClipboardShowScript().toUtf8(),
                                   textfiles::FileAccess::KeepExisting, error))
        return -1;
    int count = 0;
    for (int n = 1; n <= 20; ++n) {
        const QString picture = ProgramFolder::file(QStringLiteral("UpDate/") + pictureName(n));
        // Only pictures that existed and were actually removed are counted; missing ones are
        // skipped silently.
        if (QFile::exists(picture) && QFile::remove(picture))
            ++count;
    }
    return count;
}

PasteKind PasteText(ViewerState &s, const QString &textIn, QString *path)
{
    QString text = textIn;
    // Removes every occurrence of the whole four-character sequence "/\: ", not each of those
    // characters separately.
    text.remove(QStringLiteral("/\\: "));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Line endings are normalised to "\n" first, so two or more breaks mean a list in any CR/LF
    // style; each non-empty line is re-joined with CR LF.
    if (text.count(QLatin1Char('\n')) >= 2) {
        QString list;
        for (const QStringView line : QStringView(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            list += line.toString() + kCrLf;
        s.AllPicCount = 0;
        s.AllPicList.clear();
        // A script without "$PATH:" is a plain picture list: the pasted lines go after a
        // guaranteed line break, and ScriptPos is the 1-based position of the first pasted
        // character.
        if (!s.ShowScript.contains(QLatin1String("$PATH:"), Qt::CaseInsensitive)) {
            if (!s.ShowScript.isEmpty() && !s.ShowScript.endsWith(kCrLf))
                s.ShowScript += kCrLf;
            s.ScriptPos = int(s.ShowScript.size()) + 1;
            s.ShowScript += list;
            s.ScriptChanged = true;
            return PasteKind::AppendedToList;
        }
        // A formatted show is replaced whole: its file name, notes and KarBlock are dropped, and
        // play restarts at position 1 with no page line.
        s.ShowFile.clear();
        s.NotesTail.clear();
        s.KarBlock.clear();
        s.ShowScript = list;
        s.ScriptPos = 1;
        s.PageLinePos = 0;
        s.mnuPS.Visible = true;
        return PasteKind::ReplacedShow;
    }
    // For a single line the breaks are removed, and anything under three characters after trimming
    // is not taken as a path.
    text.remove(QLatin1Char('\n'));
    if (text.trimmed().size() < 3)
        return PasteKind::Nothing;
    *path = text.trimmed();
    return PasteKind::SinglePath;
}

QString ClipboardPagePicture(const ViewerState &s)
{
    QString file = s.ShowFile;
    file.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Applies only while the show file is the clipboard show, compared with backslashes and
    // ignoring case, and a page line position is known.
    if (!file.contains(QLatin1String("\\UpDate\\ClipBoard.q7m"), Qt::CaseInsensitive) || s.PageLinePos < 1)
        return QString();
    // The page's picture line: the one at PageLinePos, or the one after its "$SET" line.
    int start = s.PageLinePos - 1;
    int eol = int(s.ShowScript.indexOf(kCrLf, start));
    if (eol < 0)
        return QString();
    // PageLinePos is 1-based, so start is its 0-based index; a line beginning with "$" is passed
    // over by continuing after its CR LF.
    if (s.ShowScript.mid(start, 1) == QLatin1String("$")) {
        start = eol + 2;
        eol = int(s.ShowScript.indexOf(kCrLf, start));
        if (eol < 0)
            return QString();
    }
    const QString line = s.ShowScript.mid(start, eol - start).trimmed();
    // Only a page name of the show's own folder is written to; nothing climbs out of it.
    if (line.isEmpty() || line.contains(QLatin1String("..")) || line.startsWith(QLatin1Char('$')))
        return QString();
    // The show folder is joined with exactly one backslash: "\img003.bmp" and "img003.bmp" both
    // give ShowFolder + "\img003.bmp".
    return s.ShowFolder + (line.startsWith(QLatin1Char('\\')) ? line : QLatin1Char('\\') + line);
}

bool SaveBitmap(const QImage &image, const QString &path, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into memory first means an encoding failure writes nothing and reports the writer's
    // error text.
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image)) {
        *error = writer.errorString();
        return false;
    }
    return textfiles::WriteWholeFile(ProgramFolder::nativePath(path), bytes, textfiles::FileAccess::KeepExisting, error);
}

} // namespace viewer
