// The thumbnail strip without a window: cell geometry and hit tests, the arrow keys' targets, scrolling,
// the entries' script lines, and moving a page's block of the show script.
// Positions into the script are 1-based, as the player counts them.
#pragma once
#include <QList>
#include <QPointF>
#include <QString>

namespace viewer::StripRules {

constexpr int kColumns = 6;
constexpr int kWindow = 113; // entries in one window of the strip

// Side of one cell for the inside width of the page box (halves to even).
long CellSize(double innerWidth);
// Top-left of the picture of cell k (1-based) and of its selection frame.
QPointF CellCorner(long k, long cell);
QPointF FrameCorner(long k, long cell);
// Entry (1-based) under a point of the strip; 0 for a point above or left of the cells or a cell of 0.
long HitIndex(double x, double y, long cell);

enum class Key { Left, Right, Up, Down };
// The point the arrow key "clicks" from the selection frame at (stripX, stripY).
QPointF KeyTarget(Key key, double stripX, double stripY, long cell);

// Scroll value that keeps the selection frame in view, one row at most.
int KeepInView(double stripY, long cell, double innerHeight, int value);
// One step of the middle-button drag: the new scroll value, or -1 when nothing moves (too short, too soon,
// or outside 0 .. max - 1).
int DragScrollValue(double pointY, double pressY, long cell, qint64 elapsedMs, int value, int max);

// The entries' positions ("12|40|…|").
QList<qint64> ParsePositions(const QString &stripPositions);
// Start of the script line of the entry at position p (the position just after its line); 0 when the line
// has no line end.
qint64 EntryLineStart(const QString &script, qint64 p);
// Start of entry k's line (1-based), 0 when there is no such entry.
qint64 EntryLineStart(const QString &script, const QList<qint64> &positions, long k);
// The entry's line text (without its line end), "" when there is none.
QString EntryLine(const QString &script, const QList<qint64> &positions, long k);
// The path an entry's line names: options from the first "{" cut, a "\"-rooted path put under the show folder.
QString EntryPath(const QString &line, const QString &showFolder);
// "\" and the file name for "Get short FileName"; the whole path when its last "\" is at position 1 or 2.
QString ShortFileName(const QString &path);
// The list "Add into ClipBoard List" leaves: the old text (kept only when longer than one character) and the path.
QString AddToList(const QString &oldText, const QString &path);
// The script with its notes tail, as "Save Show Script into CLipBoard" copies it.
QString ScriptWithNotes(const QString &script, const QString &notesTail);

// Moves srcStart..srcEnd-1 before dstStart, or behind dstStart..dstEnd-1 when the source lies before it.
// Bounds below 1 or not past their start mean the end of the script. False when nothing moved.
bool MoveScriptBlock(QString &script, qint64 srcStart, qint64 srcEnd, qint64 dstStart, qint64 dstEnd);
// Moves entry s's page block to entry t's place. Nothing moves onto a title first entry (":" line), beyond the
// entries, or onto itself.
bool MoveEntry(QString &script, const QList<qint64> &positions, long s, long t);

} // namespace viewer::StripRules
