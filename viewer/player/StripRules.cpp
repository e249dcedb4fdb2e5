/*
 * Holds the strip's window-free rules: cell geometry in twips, hit tests, arrow-key targets,
 * scrolling steps, and the edits the strip makes to the show script. Entries are numbered from 1
 * in reading order, six to a row; StripWindow keeps only the selection frame's corner and turns it
 * back into an entry with HitIndex. The script helpers work on the '|'-ended position list the
 * strip collects and on 1-based positions with CRLF line ends. MoveScriptBlock's cases are
 * mirrored by MovedPosition in StripWindow.cpp, which must stay in step with it.
 */
#include "viewer/player/StripRules.h"

#include "viewer/player/MouseRules.h"

#include <QDir>
#include <cmath>

namespace viewer::StripRules {

using MouseRules::RoundHalfEven;

long CellSize(double innerWidth)
{
    // Six cells share the width less 1000: an inner width of 7000 gives 1000, and 7003 gives 6003
    // / 6 = 1000.5, which halves to the even 1000.
    return RoundHalfEven((innerWidth - 1000) / kColumns);
}

QPointF CellCorner(long k, long cell)
{
    // Cells begin 100 from the left and the top; k = 7 starts the second row, at (100, 100 +
    // cell).
    return {100.0 + double((k - 1) % kColumns) * cell, 100.0 + double((k - 1) / kColumns) * cell};
}

QPointF FrameCorner(long k, long cell)
{
    return CellCorner(k, cell) - QPointF(30, 30);
}

long HitIndex(double x, double y, long cell)
{
    // No 100 offset is taken off, so a frame corner (70 + col * cell) maps back to its own cell
    // while cell exceeds 70. E.g. cell 1000, point (2500, 1200): column 2, row 1, entry 9.
    if (cell <= 0 || x < 0 || y < 0)
        return 0;
    const double col = std::trunc(x / cell);
    const double row = std::trunc(y / cell);
    // A column of 6 or more lies right of the cells; the row bound keeps the conversion to long in
    // range.
    if (col >= kColumns || row > 1e9)
        return 0;
    return long(row) * kColumns + long(col) + 1;
}

QPointF KeyTarget(Key key, double stripX, double stripY, long cell)
{
    const double c = cell;
    switch (key) {
    case Key::Right:
        // The frame's column is read by rounding, and the extra 400 lands well inside the target
        // cell. Cell 1000, frame x 2070: round(2.07) = 2, 3 < 6, so x 3470 hits column 3; from the
        // last column the point goes to x 100 of the next row.
        if (RoundHalfEven(stripX / c) + 1 < kColumns)
            return {stripX + c + 400, stripY};
        return {100, stripY + c + 400};
    case Key::Left:
        if (RoundHalfEven(stripX / c) >= 1)
            return {stripX - c + 400, stripY};
        // From the first column, 5 * c + 70 is the frame corner of the last column, one row up.
        return {5 * c + 70, stripY - c + 400};
    case Key::Up:
        // From the first row this gives a negative y, which HitIndex and the mouse handler both
        // refuse.
        return {stripX, stripY - c + 400};
    case Key::Down:
        return {stripX, stripY + c + 400};
    }
    return {stripX, stripY};
}

int KeepInView(double stripY, long cell, double innerHeight, int value)
{
    // The scroll value counts rows: the visible bottom is innerHeight - 200 + value * cell. Inner
    // 5000, cell 1000, value 0, frame y 4070: 5070 > 4800, so one row down.
    if (stripY + cell > innerHeight - 200 + double(value) * cell)
        return value + 1;
    // A frame above the visible top scrolls back one row, never below 0.
    if (stripY - double(value) * cell < 1 && value > 0)
        return value - 1;
    return value;
}

int DragScrollValue(double pointY, double pressY, long cell, qint64 elapsedMs, int value, int max)
{
    // A step needs at least a thirtieth of a cell and 120 ms, then moves one row in the drag's
    // direction.
    const long d = RoundHalfEven(std::abs(pointY - pressY));
    if (d < cell / 30.0 || elapsedMs < 120)
        return -1;
    const int v = pointY > pressY ? value + 1 : value - 1;
    return (v >= 0 && v < max) ? v : -1;
}

QList<qint64> ParsePositions(const QString &stripPositions)
{
    QList<qint64> out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype bar = stripPositions.indexOf(u'|', from);
        if (bar < 0)
            break;
        // Each number ends at a '|': text after the last bar is dropped, "" gives an empty list,
        // and a non-number reads as 0.
        out.append(QStringView(stripPositions).mid(from, bar - from).toLongLong());
        from = bar + 1;
    }
    return out;
}

qint64 EntryLineStart(const QString &script, qint64 p)
{
    static const QString crlf = QStringLiteral("\r\n");
    qint64 s = 1;
    // Example: in "A\r\nBB\r\nC" the entry "BB" has p = 8; the search from 0-based 4 finds the CR
    // at 1, so s = 4, where "BB" begins. For p of 3 or less the line is the first.
    if (p - 2 > 1) {
        // A CRLF that ends at or before p - 2 starts, 0-based, at p - 4 at the latest.
        const qsizetype at = script.lastIndexOf(crlf, qMin<qsizetype>(p - 4, script.size() - 1));
        if (at >= 0)
            s = at + 3;
    }
    // The line must have a CRLF at or after s, so a last line without one, or an s past the end,
    // gives 0.
    if (s > script.size() || script.indexOf(crlf, s - 1) < 0)
        return 0;
    return s;
}

qint64 EntryLineStart(const QString &script, const QList<qint64> &positions, long k)
{
    if (k < 1 || k > positions.size())
        return 0;
    return EntryLineStart(script, positions[k - 1]);
}

QString EntryLine(const QString &script, const QList<qint64> &positions, long k)
{
    const qint64 s = EntryLineStart(script, positions, k);
    if (s < 1)
        return {};
    const qsizetype e = script.indexOf(QLatin1String("\r\n"), s - 1);
    // A CRLF is found here, as EntryLineStart checked one.
    return script.mid(s - 1, e - (s - 1));
}

QString EntryPath(const QString &line, const QString &showFolder)
{
    QString t = line;
    const qsizetype brace = t.indexOf(u'{');
    if (brace >= 0)
        t.truncate(brace);
    t = t.trimmed();
    // "\pics\a.jpg {x}" with folder "C:/show" gives "C:/show/pics/a.jpg"; a "\\" path is kept as
    // it stands.
    if (t.startsWith(u'\\') && !t.startsWith(QLatin1String("\\\\")))
        t = QDir::cleanPath(showFolder + t.replace(u'\\', u'/'));
    return t;
}

QString ShortFileName(const QString &path)
{
    const qsizetype p = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    // p is 0-based, so p + 1 is the separator's 1-based position: "C:\a\b.jpg" gives "\b.jpg";
    // "\b.jpg" and a path without separator stay whole.
    return p + 1 > 2 ? QString(u'\\') + path.mid(p + 1) : path;
}

QString AddToList(const QString &oldText, const QString &path)
{
    // An old text of one character or none is replaced, not extended.
    return oldText.size() > 1 ? oldText + QLatin1String("\r\n") + path : path;
}

QString ScriptWithNotes(const QString &script, const QString &notesTail)
{
    QString text = script;
    // A tail of four characters or fewer is left out; a kept tail follows a blank line and the
    // "$Notes" header.
    if (notesTail.size() > 4) {
        if (!text.endsWith(QLatin1String("\r\n")))
            text += QLatin1String("\r\n");
        text += QLatin1String("\r\n$Notes\r\n") + notesTail;
    }
    return text;
}

bool MoveScriptBlock(QString &script, qint64 srcStart, qint64 srcEnd, qint64 dstStart, qint64 dstEnd)
{
    const qint64 len = script.size();
    if (srcStart < 1 || dstStart < 1 || srcStart > len || dstStart > len)
        return false;
    // An end below 1, not past its start or beyond len + 1 becomes the end of the script, so 0
    // means "to the end".
    if (srcEnd < 1 || srcEnd <= srcStart || srcEnd > len + 1)
        srcEnd = len + 1;
    if (dstEnd < 1 || dstEnd <= dstStart || dstEnd > len + 1)
        dstEnd = len + 1;
    // 0-based from here on.
    const qint64 s0 = srcStart - 1, s1 = srcEnd - 1, d0 = dstStart - 1, d1 = dstEnd - 1;
    const QString block = script.mid(s0, s1 - s0);
    QString out;
    out.reserve(script.size());
    // Source at or after the destination: the block goes in front of dstStart and the text between
    // shifts behind it; dstEnd is not used.
    if (srcStart >= dstStart) {
        if (d0 == s0)
            return false;
        out += QStringView(script).left(d0);
        out += block;
        out += QStringView(script).mid(d0, s0 - d0);
        out += QStringView(script).mid(s1);
    } else {
        // Source before the destination: the block goes behind the destination block. A at 1..3
        // and B at 4..6 moved onto B gives B then A.
        if (d1 < s1) // the target block lies inside the source: nothing sensible to do
            return false;
        out += QStringView(script).left(s0);
        out += QStringView(script).mid(s1, d1 - s1);
        out += block;
        out += QStringView(script).mid(d1);
    }
    // An unchanged result, e.g. two swapped blocks of the same text, counts as no move.
    if (out == script)
        return false;
    script = out;
    return true;
}

bool MoveEntry(QString &script, const QList<qint64> &positions, long s, long t)
{
    const long count = positions.size();
    if (s < 1 || s > count || t < 1 || t > count || s == t)
        return false;
    const qint64 srcStart = EntryLineStart(script, positions, s);
    // The last entry's block runs to the end of the script (0 stands for the end).
    const qint64 srcEnd = s < count ? EntryLineStart(script, positions, s + 1) : 0;
    const qint64 dstStart = EntryLineStart(script, positions, t);
    if (dstStart < 1 || srcStart < 1)
        return false;
    // A first entry whose line starts with ':' is a title and nothing moves onto it.
    if (t == 1 && script.at(dstStart - 1) == u':')
        return false;
    const qint64 dstEnd = t < count ? EntryLineStart(script, positions, t + 1) : 0;
    return MoveScriptBlock(script, srcStart, srcEnd, dstStart, dstEnd);
}

} // namespace viewer::StripRules
