/*
 * Turns the show-script editor's text into the things the viewer needs: the picture folder at the
 * caret, the file a clicked line previews, and the arguments or page script that the view and run
 * commands start. GetPictureFolder and ShowFileFolder produce the folder that PreviewPicturePath,
 * ViewCurrent and RunOneByOne put in front of relative lines. ViewCurrent either returns picture
 * arguments or builds a page through PageBlock and PreviewScript, and the caller then stores that
 * script with WritePreviewScript. Existence checks go through the caller's FileExists callback, so
 * WritePreviewScript is the only function here that writes to disk.
 */
#include "viewer/authoring/PicturePreview.h"

#include "platform/forms/Colors.h"
#include "platform/text/TextHelpers.h"

#include <QSaveFile>

namespace viewer {

namespace {
// Lines are split and searched only on this pair, so a lone "\n" is not treated as a line break.
const QString CRLF = QStringLiteral("\r\n");
const QString BackSlash = QStringLiteral("\\");

// Picture folders come back without a trailing separator, so this supplies the one joining
// backslash: "a.jpg" becomes "\a.jpg" and "\a.jpg" stays as it is.
QString WithLeadingSlash(const QString &s)
{
    return s.startsWith(QLatin1Char('\\')) ? s : BackSlash + s;
}

// Drops everything from the first c and trims the rest; without c the whole string comes back
// trimmed. For example, "beach.jpg (2) " cut at '(' gives "beach.jpg".
QString CutBefore(QString s, QChar c)
{
    const qsizetype at = s.indexOf(c);
    if (at >= 0)
        s.truncate(at);
    return s.trimmed();
}

bool IsMovieName(const QString &s)
{
    static const QStringList movies = {QStringLiteral(".MOV"), QStringLiteral(".AVI"), QStringLiteral(".PPS"),
                                       QStringLiteral(".PPT"), QStringLiteral(".SWF"), QStringLiteral(".HTM")};
    // The last four characters are compared case-sensitively, so "clip.mov" or "page.html" do not
    // match, and names shorter than four characters never match.
    return s.size() >= 4 && movies.contains(s.right(4));
}
} // namespace

QString ShowFileFolder(const QString &showPath)
{
    // Takes whichever separator comes last; both searches give -1 when neither is present. For
    // example, "C:\Shows\a.shw" gives "C:\Shows" and "a.shw" gives an empty string.
    const qsizetype cut = std::max(showPath.lastIndexOf(QLatin1Char('\\')), showPath.lastIndexOf(QLatin1Char('/')));
    return cut >= 0 ? showPath.left(cut) : QString();
}

QString GetPictureFolder(const QString &text, qsizetype caret, const QString &showPath)
{
    // The caret is clamped so lastIndexOf gets a valid start; a "$PATH:" that begins at or before
    // the caret is found.
    caret = qBound<qsizetype>(0, caret, text.size());
    const qsizetype at = text.lastIndexOf(QLatin1String("$PATH:"), caret, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    // Reads at most 250 characters after the six-character tag. A value longer than that, or a
    // last line with no CRLF, leaves crlf at -1.
    const QString after = text.mid(at + 6, 250);
    const qsizetype crlf = after.indexOf(CRLF);
    QString folder;
    // Values of -1 (no CRLF), 0 (empty value) and 1 (one character) all fall back to the show
    // file's folder. For example, "$PATH:\r\n" gives the show folder.
    if (crlf <= 1) {
        folder = ShowFileFolder(showPath);
    } else {
        folder = after.left(crlf);
        const QString showFolder = ShowFileFolder(showPath);
        // A single leading backslash makes the value relative to the show folder: "\Pics" under
        // "C:\Shows" becomes "C:\Shows\Pics". A UNC "\\" value is left alone.
        if (folder.startsWith(QLatin1Char('\\')) && !folder.startsWith(QLatin1String("\\\\")) && !showFolder.isEmpty())
            folder = showFolder + folder;
    }
    // Keeps a lone "\" but otherwise removes the trailing separator, so callers can append
    // "\name".
    if (folder.size() > 1 && (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))))
        folder.chop(1);
    return folder;
}

QString PreviewPicturePath(const QString &payload, const QString &programFolder, const QString &pictureFolder,
                           const FileExists &exists)
{
    // The three cuts keep only the name. For example, "beach.jpg (1) {x}, y" becomes "beach.jpg".
    QString s = CutBefore(payload, QLatin1Char('{'));
    s = CutBefore(s, QLatin1Char('('));
    s = CutBefore(s, QLatin1Char(','));
    if (s.isEmpty())
        return {};
    QString path;
    const QString mark = s.left(2);
    // A two-character frame mark selects the frame pictures, and the name follows the mark.
    if (mark == QLatin1String("\\!") || mark == QLatin1String("!\\") || mark == QLatin1String("\\|")) {
        path = programFolder + QStringLiteral("\\BackGrnd\\Baget\\") + s.mid(2);
    } else if (IsMovieName(s)) {
        // Replaces the four-character extension with ".jpg" and puts "of_" before the file part.
        // For example, "clips\run.MOV" becomes "clips\of_run.jpg"; with no backslash, slash is -1
        // and the prefix goes at index 0.
        QString still = s.left(s.size() - 4) + QStringLiteral(".jpg");
        const qsizetype slash = still.lastIndexOf(QLatin1Char('\\'));
        still.insert(slash + 1, QStringLiteral("of_"));
        path = pictureFolder + still;
        if (!exists(path))
            path = programFolder + QStringLiteral("\\BackGrnd\\MOVIE1.BMP");
    } else {
        path = pictureFolder + s;
    }
    // Whichever file was chosen above, a missing one is retried under BackGrnd and then
    // BackGrnd\Baget, with s appended as it is. The result is empty only when all three are
    // absent.
    if (!exists(path)) {
        path = programFolder + QStringLiteral("\\BackGrnd") + s;
        if (!exists(path)) {
            path = programFolder + QStringLiteral("\\BackGrnd\\Baget") + s;
            if (!exists(path))
                return {};
        }
    }
    return path;
}

quint32 PreviewColor(const QString &payload)
{
    // Val reads the number. Values from 0 to below 16 are truncated to a palette index, so "3.7"
    // gives entry 3. Anything else keeps its low 24 bits after conversion to qint64, so -1 gives
    // 0xFFFFFF.
    const double n = vb::Val(payload);
    if (n >= 0 && n < 16)
        return forms::QBColor(static_cast<int>(n));
    return static_cast<quint32>(static_cast<qint64>(n) & 0xFFFFFF);
}

QString PageBlock(const QStringList &lines, int currentLine)
{
    if (currentLine < 1 || currentLine > lines.size())
        return {};
    // A start line begins with "$SET" in any case or with "::". It is tested untrimmed, so an
    // indented "$SET" does not count.
    auto isStart = [&](int n) {
        const QString l = lines.at(n - 1);
        return l.left(4).compare(QLatin1String("$SET"), Qt::CaseInsensitive) == 0 || l.startsWith(QLatin1String("::"));
    };
    int start = 0;
    for (int n = currentLine; n >= 1; --n) {
        if (n == 1 && n != currentLine)
            break; // the first line counts only as the current line
        if (isStart(n)) {
            start = n;
            break;
        }
    }
    if (start == 0)
        return {};
    // With the caret on the start line, the line after it is included as well. For example, start
    // 3 and current 3 give e 4, while current 6 gives e 6. One more line is added when line e
    // begins with "$REF", and e is then clamped to the list.
    int e = currentLine <= start ? start + 1 : currentLine;
    if (e <= lines.size() && lines.at(e - 1).trimmed().toUpper().startsWith(QLatin1String("$REF")))
        ++e;
    e = std::min<int>(e, lines.size());
    QString block;
    // Every line is trimmed and ends in CRLF, so a non-empty block always ends with CRLF.
    for (int n = start; n <= e; ++n)
        block += lines.at(n - 1).trimmed() + CRLF;
    return block;
}

QString PreviewScript(const QString &pictureFolder, const QString &block, const QString &editorText)
{
    // The "$PATH:" line comes first so the preview resolves pictures against the same folder as
    // the editor.
    QString script = QStringLiteral("$PATH:") + pictureFolder + CRLF + block;
    // The "$REF" test is case-sensitive and needs a CRLF before it, while "$NOTES" is found in any
    // case. When they apply, the notes are copied from the CRLF before the editor's first "$NOTES"
    // to the end of the text.
    if (script.contains(CRLF + QStringLiteral("$REF")) &&
        !script.contains(CRLF + QStringLiteral("$NOTES"), Qt::CaseInsensitive)) {
        const qsizetype notes = editorText.indexOf(CRLF + QStringLiteral("$NOTES"), 0, Qt::CaseInsensitive);
        if (notes >= 0)
            script += editorText.mid(notes);
    }
    return script;
}

bool WritePreviewScript(const QString &path, const QString &script)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit; cancelWriting
    // discards that temporary file. The text is stored as UTF-8.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = script.toUtf8();
    // The write is buffered: a full disk shows only when the buffer goes out, and a commit would keep a cut file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

ViewRequest ViewCurrent(const QString &selectedText, const QStringList &lines, int currentLine,
                        const QString &pictureFolder, const QString &editorText)
{
    ViewRequest request;
    QString block;
    // A selection of three or more characters is previewed as a page exactly as selected.
    if (selectedText.size() >= 3) {
        block = selectedText + CRLF;
    } else {
        if (currentLine < 1 || currentLine > lines.size())
            return request;
        QString line = lines.at(currentLine - 1).trimmed();
        // Lines that do not start with "::" or "$" are picture lines, unless they end in a
        // document extension.
        if (!line.startsWith(QLatin1String("::")) && !line.startsWith(QLatin1Char('$'))) {
            if (line.size() < 3)
                return request;
            static const QString documents = QStringLiteral(".txt.doc.html.mp3.m4a");
            // The last four characters are searched for as a substring of this list, so ".txt",
            // ".doc", ".mp3" and the "html" of ".html" all match.
            if (!documents.contains(line.right(4), Qt::CaseInsensitive)) {
                // A drive path ("X:\" at the second and third characters) or a UNC path is passed
                // to the viewer whole.
                if (line.mid(1, 2) == QLatin1String(":\\") || line.startsWith(QLatin1String("\\\\"))) {
                    request.arguments = {line, QStringLiteral("/pic")};
                } else {
                    // A relative line is cut at "(" when it has one, otherwise at "{", and is then
                    // joined to the picture folder.
                    line = line.contains(QLatin1Char('(')) ? CutBefore(line, QLatin1Char('('))
                                                           : CutBefore(line, QLatin1Char('{'));
                    if (pictureFolder.size() <= 1 || line.isEmpty())
                        return request;
                    request.arguments = {pictureFolder + WithLeadingSlash(line), QStringLiteral("/pic")};
                }
                request.kind = ViewRequest::Picture;
                return request;
            }
        }
        // Document lines, "::" lines and "$" lines fall through to the page around the caret.
        block = PageBlock(lines, currentLine);
        if (block.isEmpty())
            return request;
    }
    // Both selected text and page blocks need a folder of at least two characters for the "$PATH:"
    // line.
    if (pictureFolder.size() < 2)
        return request;
    request.kind = ViewRequest::Page;
    request.script = PreviewScript(pictureFolder, block, editorText);
    return request;
}

QList<QStringList> RunOneByOne(const QString &selectedText, const QString &pictureFolder)
{
    QList<QStringList> starts;
    // The appended CRLF makes sure the last line is included; the empty piece left after it is
    // skipped by the length test.
    for (QString line : (selectedText + CRLF).split(CRLF)) {
        if (line.startsWith(QLatin1Char('$')) || line.size() < 3)
            continue;
        // A line with ":" as its second character, or starting with "\\", is absolute. Every other
        // line is joined under the picture folder before the "{" cut.
        if (line.mid(1, 1) != QLatin1String(":") && !line.startsWith(QLatin1String("\\\\")))
            line = pictureFolder + WithLeadingSlash(line);
        const qsizetype brace = line.indexOf(QLatin1Char('{'));
        if (brace >= 0)
            line.truncate(brace);
        starts << QStringList{line, QStringLiteral("/pic:off")};
    }
    return starts;
}

QStringList TextPageLinkArguments(const QString &link, const QString &showFile, const QString &showFolder)
{
    // "GOTO " in any case jumps to a label in the show. For example, "goto Intro" gives {showFile,
    // "/show:4", "/lbl:Intro"}. Any other non-empty link is opened as a picture under the show
    // folder.
    if (link.startsWith(QLatin1String("GOTO "), Qt::CaseInsensitive)) {
        const QString label = link.mid(5).trimmed();
        return {showFile, QStringLiteral("/show:4"), QStringLiteral("/lbl:") + label};
    }
    if (link.isEmpty())
        return {};
    return {showFolder + WithLeadingSlash(link), QStringLiteral("/pic")};
}

} // namespace viewer
