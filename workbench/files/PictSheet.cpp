/*
 * Holds the picture sheet's logic that needs no window. It parses the builder's
 * "path|left|top|width|height" lines, hit-tests points, computes the selection frame geometry, and
 * reads and rewrites comment blocks of the form "/\: name{comment}" CR LF in a folder's
 * PictCmnt.txt. walkThumbs does the parsing for HitTest and Thumbs, and FindComment locates the
 * blocks that WithComment, DisplayText and CommentOf use. File reading and writing happen only in
 * the textfiles-based routines further down.
 */
#include "workbench/files/PictSheet.h"

#include <QStringView>
#include <cmath>

namespace pictsheet {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kMark = QStringLiteral("/\\: ");
const QString kBlockEnd = QStringLiteral("}\r\n");

// Parses the text as a double, giving 0 when it is not numeric or not finite. The value is clamped
// to ±2e9 and rounded half away from zero: "12.5" gives 13, "abc" gives 0, and "3e10" gives
// 2000000000.
int wholeNumber(QStringView text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    if (v > 2e9)
        return 2000000000;
    if (v < -2e9)
        return -2000000000;
    return static_cast<int>(std::lround(v));
}

} // namespace

namespace {

// Walks the CR LF-ended lines of a thumbnail list; each line split at its first four "|" gives a thumbnail (path
// filled only when take asks for it). A line with fewer fields is passed over. take returns true to stop.
template <typename Take>
void walkThumbs(const QString &thumbList, Take take)
{
    qsizetype from = 0;
    for (;;) {
        // The text after the last CR LF is never read.
        const qsizetype eol = thumbList.indexOf(kCrLf, from);
        if (eol < 0)
            return;
        const QStringView line = QStringView(thumbList).mid(from, eol - from);
        from = eol + 2;
        // Path and the first three numbers end at a "|"; the rest is the height.
        qsizetype cut[4];
        qsizetype at = 0;
        int found = 0;
        for (; found < 4; ++found) {
            const qsizetype bar = line.indexOf(QLatin1Char('|'), at);
            if (bar < 0)
                break;
            cut[found] = bar;
            at = bar + 1;
        }
        // A line with fewer than four bars is skipped. Any extra bar lands in the height field, so
        // "a|1|2|3|4|5" gets height 0.
        if (found < 4)
            continue;
        Thumb t;
        t.left = wholeNumber(line.mid(cut[0] + 1, cut[1] - cut[0] - 1));
        t.top = wholeNumber(line.mid(cut[1] + 1, cut[2] - cut[1] - 1));
        t.width = wholeNumber(line.mid(cut[2] + 1, cut[3] - cut[2] - 1));
        t.height = wholeNumber(line.mid(cut[3] + 1));
        // The path stays a view here; each take decides whether to copy it.
        if (take(t, line.left(cut[0])))
            return;
    }
}

} // namespace

std::optional<Thumb> HitTest(const QString &thumbList, int x, int y)
{
    if (thumbList.size() < 3)
        return std::nullopt;
    std::optional<Thumb> hit;
    walkThumbs(thumbList, [&](Thumb &t, QStringView path) {
        // The sums are done in qint64 so that left + width can't overflow. Both edges count: a
        // thumbnail at left 100 with width 50 holds x from 100 to 150.
        if (qint64(t.left) <= x && qint64(x) <= qint64(t.left) + t.width && qint64(t.top) <= y
            && qint64(y) <= qint64(t.top) + t.height) {
            t.path = path.toString();
            hit = t;
            return true;
        }
        return false;
    });
    return hit;
}

QList<Thumb> Thumbs(const QString &thumbList)
{
    QList<Thumb> all;
    walkThumbs(thumbList, [&](Thumb &t, QStringView path) {
        t.path = path.toString();
        all << t;
        return false;
    });
    return all;
}

Box SelectionRect(const Thumb &t)
{
    // The rectangle has a 10-twip margin on every side: left 100 and width 50 give 90 to 160.
    const int left = t.left - 10;
    const int top = t.top - 10;
    return {left, top, left + t.width + 20, top + t.height + 20};
}

// Returns the selection box, then boxes 10 and 20 twips further out on the left and top. For a box
// from 90 to 160, that gives 80 to 180 and 70 to 200.
QList<Box> FrameOutlines(const Box &s)
{
    // The right and bottom margins are twice the left and top ones.
    return {s,
            {s.left - 10, s.top - 10, s.right + 20, s.bottom + 20},
            {s.left - 20, s.top - 20, s.right + 40, s.bottom + 40}};
}

QString CommentKey(const QString &name)
{
    // Putting the mark directly before the name stops "x.jpg" from matching inside the block of
    // "ax.jpg".
    return kMark + name + QLatin1Char('{');
}

std::optional<CommentSpan> FindComment(const QString &fileText, const QString &name)
{
    const QString key = CommentKey(name);
    // Only the first block with this key is found; any later duplicates are never read or
    // replaced.
    const qsizetype keyPos = fileText.indexOf(key);
    if (keyPos < 0)
        return std::nullopt;
    const qsizetype start = keyPos + key.size();
    // Without a "}" CR LF after the key, the block counts as absent, and WithComment then appends
    // a new block.
    const qsizetype end = fileText.indexOf(kBlockEnd, start);
    if (end < 0)
        return std::nullopt;
    return CommentSpan{keyPos, start, end, end + kBlockEnd.size()};
}

QString BlockSafe(QString comment)
{
    // Trailing line breaks are stripped so that the block end follows the text directly. After
    // that, "a}" CR LF "b" becomes "a} " CR LF "b".
    while (comment.endsWith(QLatin1Char('\n')) || comment.endsWith(QLatin1Char('\r')))
        comment.chop(1);
    comment.replace(kBlockEnd, QStringLiteral("} \r\n"));
    comment.replace(kMark, QStringLiteral("/\\ : "));
    return comment;
}

QString WithComment(const QString &fileText, const QString &name, const QString &comment)
{
    const QString block = CommentKey(name) + BlockSafe(comment) + kBlockEnd;
    if (const auto span = FindComment(fileText, name))
        return fileText.left(span->keyPos) + block + fileText.mid(span->blockEnd);
    return fileText + block;
}

std::pair<QString, QString> SplitPath(const QString &path)
{
    // Taking the larger index picks whichever separator comes last, so mixed "\" and "/" paths
    // both split correctly.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (cut < 0)
        return {QString(), path};
    return {path.left(cut + 1), path.mid(cut + 1)};
}

QString DisplayText(const QString &path, const QString &commentFileText)
{
    const QString name = SplitPath(path).second;
    const auto span = FindComment(commentFileText, name);
    if (!span)
        return path;
    QString text = QLatin1Char('(') + name + QStringLiteral(") ")
                   + commentFileText.mid(span->start, span->end - span->start);
    text.replace(kCrLf, QStringLiteral("  "));
    return text.left(200);
}

std::optional<QString> ProportionText(const QString &path, int width, int height)
{
    // A zero height gives no text instead of a division by zero.
    if (height == 0)
        return std::nullopt;
    // Rounds to three decimals. 1600×1200 gives 13.333, 1200×1600 gives "7.500" and then "7.5",
    // and 1200×1200 gives "10.000", then "10.", then "10". Because 'f' always writes a decimal
    // point, zero stripping never reaches the integer digits.
    const double r = std::round(double(width) * 10.0 / height * 1000.0) / 1000.0;
    QString number = QString::number(r, 'f', 3);
    while (number.endsWith(QLatin1Char('0')))
        number.chop(1);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    return SplitPath(path).second + QStringLiteral("(10,") + number + QLatin1Char(')');
}

QString ReferenceText(const QString &path)
{
    return QStringLiteral("<HREF=Nelgar:") + path + QStringLiteral(">Use $Path or ..\\ aliases.");
}

QString WithCartEntry(QString cart, const QString &path)
{
    const QString entry = kMark + path + kCrLf;
    // Every earlier identical entry is removed before the entry is appended at the end.
    cart.remove(entry);
    return cart + entry;
}

QString CartPaths(const QString &cart)
{
    return QString(cart).remove(kMark);
}

QString CommentEditScript()
{
    return QStringLiteral("CODE{\r\n<% Dim str\r\nstr=GetParams()\r\nstr = DBTask(\"TextBox:\" + str)\r\n=str\r\n"
                          " %>\r\n}\r\n");
}

std::optional<QString> EditAnswer(const QString &answer, bool pictureComment)
{
    // Only an exact "Cancel" is caught, and it is checked before trimming.
    if (answer == QLatin1String("Cancel"))
        return std::nullopt;
    const QString text = answer.trimmed();
    if (text.isEmpty() || (pictureComment && text == QLatin1String("OK")))
        return std::nullopt;
    return text;
}

void Scroll(ScrollState &s, ScrollKey key, bool fromBar)
{
    if (key == ScrollKey::Down) {
        // Down stops when one more step would lift the sheet's bottom above detTop + 1600. For
        // example, with detTop 5000, sheetTop -2000 and height 8000, 6600 > 6000, so nothing
        // moves.
        if (s.detTop + kScrollStep > s.sheetTop + s.sheetHeight) {
            if (fromBar)
                s.barTag = QString::number(s.barTag.toInt() - 1);
            return;
        }
        // Scrolling down moves the sheet up.
        s.sheetTop -= kScrollStep;
        if (!fromBar) {
            ++s.barValue;
            s.barTag = QString::number(s.barValue);
        }
        return;
    }
    // Up stops once the sheet's top is within 50 twips above mastTop or lower. After SetSheet puts
    // sheetTop at mastTop, Up does nothing.
    if (s.sheetTop >= s.mastTop - 50)
        return;
    s.sheetTop += kScrollStep;
    // barValue never drops below 0.
    if (!fromBar && s.barValue >= 1) {
        --s.barValue;
        s.barTag = QString::number(s.barValue);
    }
}

} // namespace pictsheet

#include "platform/text/TextFiles.h"

#include <QFileInfo>
#include <QFile>

namespace pictsheet {

namespace {
// A path without a folder gives a bare "PictCmnt.txt".
QString commentFileOf(const QString &path)
{
    return SplitPath(path).first + QStringLiteral("PictCmnt.txt");
}
} // namespace

bool SaveComment(const QString &path, const QString &comment, QString *error)
{
    const auto [folder, name] = SplitPath(path);
    const QString file = commentFileOf(path);
    QString text;
    if (!textfiles::GetFileText(file, text, error))
        return false;
    return textfiles::PutFileText(file, WithComment(text, name, comment), error, textfiles::LineEnds::AsGiven);
}

QString DisplayTextOf(const QString &path)
{
    // A path without a folder is shown as it stands, and no comment file is read.
    if (SplitPath(path).first.isEmpty())
        return path;
    return DisplayText(path, textfiles::GetFileText(commentFileOf(path)));
}

QString CommentOf(const QString &path)
{
    const QString text = textfiles::GetFileText(commentFileOf(path));
    const auto span = FindComment(text, SplitPath(path).second);
    return span ? text.mid(span->start, span->end - span->start) : QString();
}

Rename RenamePicture(const QString &path, const QString &newName, QString *message)
{
    if (newName.isEmpty() || newName == SplitPath(path).second || !QFileInfo::exists(path))
        return Rename::Nothing;
    const QString target = SplitPath(path).first + newName;
    // Separators and the names "." and ".." are refused, so a rename can't leave the picture's
    // folder.
    if (newName.contains(QLatin1Char('/')) || newName.contains(QLatin1Char('\\')) || newName == QLatin1String(".")
        || newName == QLatin1String("..")) {
        *message = QStringLiteral("Not a file name: ") + newName;
        return Rename::Refused;
    }
    // QFileInfo::exists follows links, so a link that points nowhere would pass; isSymLink refuses
    // that case too.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        *message = QStringLiteral("File ") + target + QStringLiteral(" exists already.");
        return Rename::Refused;
    }
    QFile file(path);
    if (!file.rename(target)) {
        *message = QStringLiteral("File ") + path + QStringLiteral(" not renamed: ") + file.errorString();
        return Rename::Failed;
    }
    *message = QStringLiteral("File ") + path + QStringLiteral(" renamed successfully.");
    return Rename::Done;
}

} // namespace pictsheet

namespace pictsheet {

QString AllNames(const QString &thumbList)
{
    QString names;
    qsizetype from = 0;
    for (qsizetype eol; (eol = thumbList.indexOf(kCrLf, from)) >= 0; from = eol + 2) {
        const QStringView line = QStringView(thumbList).mid(from, eol - from);
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        // A bar at index 2 or later means the path has at least two characters, so "a|…" is
        // skipped.
        if (bar >= 2)
            names += line.left(bar).toString() + kCrLf;
    }
    return names;
}

} // namespace pictsheet
