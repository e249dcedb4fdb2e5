/*
 * Turns mouse input on the editor's drawing surface and its gutter into caret moves, selections,
 * line marks, panning, font-size changes, the pop-up menu and, in the help-viewer build, searches.
 * MouseDown records the press (DownLine, DownRow, DownCol, DownTime), which the left-button drag
 * steps in MouseMove measure against; MouseUp clears it. A right or middle press with Shift held
 * starts a font-size drag, kept in SizeDragY and finished at the release. Moves without a left or
 * middle button feed the shake gesture. The gesture reuses the menu's right-click step with button
 * -1 to read the word under the pointer, and starts the gesture timer after alternating sideways
 * moves. PointerBusy holds moves back while a Shift+click settles.
 */
#include "controls/editor/EditorMouse.h"

#include "controls/ucEditor.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/system/Process.h"
#include "platform/text/TextHelpers.h"

#include <QListWidget>
#include <QLoggingCategory>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

Q_LOGGING_CATEGORY(lcEditorMouse, "talvo.editor.mouse")

using namespace vb;
using forms::CLng;

namespace editor {

namespace {

constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int MiddleButton = 4;
constexpr int ShakeButton = -1; // the shake gesture runs the right-click step without a menu
// Until a selection exists, a character drag or line-mark drag waits this long after the press, so
// a plain click selects nothing.
constexpr quint32 DragDelayMs = 300;

// Shift+click snaps the selection's ends to these.
bool isSnapChar(const QString &c)
{
    // '.' and '-' are included, so Shift+click stops at the dot of a qualified name.
    static const QString set = QStringLiteral("\t :<>/\\.-*+=()&,;!~|");
    return c.size() == 1 && set.contains(c);
}

// A double click behind these backs off to the word before them.
bool isBackOffChar(const QString &c)
{
    static const QString set = QStringLiteral("\t +=-,).><;/\\|");
    return c.size() == 1 && set.contains(c);
}

// Ticks between two counts of the wrapping 32-bit tick counter.
quint32 ticksBetween(quint32 from, quint32 to)
{
    // The difference wraps modulo 2^32 and is read as signed, so a wrap between the two counts
    // still gives the short gap: 0xFFFFFFF0 to 0x10 is 32 ticks, in either order.
    return quint32(std::abs(qint64(qint32(to - from))));
}

// A coordinate divided by the row height as the system divides: both rounded, the quotient truncated.
int rowIndex(double y, double lineHeight)
{
    // y = 449.6 with a line height of 225 gives 450 / 225 = 2. A line height that rounds to 0
    // gives row 0 rather than dividing by zero.
    const int lh = CLng(lineHeight);
    return lh > 0 ? CLng(y) / lh : 0;
}

bool isNumber(const QString &s)
{
    const QString t = Trim(s);
    if (t.isEmpty())
        return false;
    bool ok = false;
    // Text starting with "&H" is read as hexadecimal, so "&H1F" counts and "&HZZ" does not. Other
    // text must parse as a double.
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        t.mid(2).toLongLong(&ok, 16);
    else
        t.toDouble(&ok);
    return ok;
}

} // namespace

EditorMouse::EditorMouse(ucEditor &e)
    : StartProgram([](const QString &program, const QStringList &arguments, int windowStyle) {
        QString error;
        if (!sys::StartProgram(program, arguments, windowStyle, &error))
            qCInfo(lcEditorMouse) << "not started:" << program << arguments << error;
    })
    , ed(e)
{
    // The shake gesture and the gutter hint follow the pointer without a button held.
    ed.Surface()->setMouseTracking(true);
    ed.Gutter()->setMouseTracking(true);
}

quint32 EditorMouse::sinceDown() const
{
    return ticksBetween(DownTime, ed.TickCount());
}

int EditorMouse::ClickColumn(const QString &lineText, double X) const
{
    const forms::PictureBox *pic = ed.Surface();
    const QString s = QStringLiteral(" ") + lineText;
    // W(n) is the width of the line's first n - 1 characters after one blank, that is, where
    // character n starts.
    auto W = [&](int n) { return pic->TextWidth(Left(s, n)); };
    // The smallest c with (W(c) + W(c + 1)) / 2 >= X; the condition only grows with c.
    int lo = 1, hi = Len(lineText) + 1;
    while (lo < hi) {
        const int c = (lo + hi) / 2;
        if ((W(c) + W(c + 1)) / 2 >= X)
            hi = c;
        else
            lo = c + 1;
    }
    // Between the halves of a pair: the nearer side of the whole character.
    if (SplitsPair(lineText, lo))
        return (W(lo - 1) + W(lo + 1)) / 2 >= X ? lo - 1 : lo + 1;
    return lo;
}

int EditorMouse::DragColumn(const QString &lineText, double X) const
{
    const forms::PictureBox *pic = ed.Surface();
    const QString s = QStringLiteral(" ") + lineText;
    // Unlike ClickColumn, this finds the first character that starts at or after X. With the
    // widths above, X = 150 gives 2 and X = 170 gives 3: a character the pointer has entered is
    // selected whole.
    int lo = 1, hi = Len(lineText) + 1;
    while (lo < hi) {
        const int c = (lo + hi) / 2;
        if (pic->TextWidth(Left(s, c)) >= X)
            hi = c;
        else
            lo = c + 1;
    }
    // Between the halves of a pair: the pointer is past the character's start, so the selection takes it whole.
    return SplitsPair(lineText, lo) ? lo + 1 : lo;
}

void EditorMouse::toggleMark(int line)
{
    LineStore &store = ed.Lines();
    if (!store.isLine(line))
        return;
    // One bit of the line's state is flipped, so toggling twice restores it. Lines outside the
    // store are ignored.
    const qint32 w = store.state(line);
    store.setState(line, w ^ 0x100000);
}

// ---------------------------------------------------------------------------------------------------------------
// Press

void EditorMouse::MouseDown(int Button, int Shift, double X, double Y)
{
    EditorState &st = ed.State();
    EditorPainter &painter = ed.Painter();
    // A press ends any automatic scroll and any earlier font-size drag.
    ed.AutoScrollTimer()->stop();
    SizeDragY = 0;
    if (st.Loading)
        return;
    if ((Button == RightButton || Button == MiddleButton) && Shift > 0) {
        SizeDragY = CLng(Y); // a font-size drag
        return;
    }
    const int count = ed.Lines().count();
    if (count < 1)
        return;
    // A middle press only records where panning starts; pan measures moves from this point.
    if (Button == MiddleButton) {
        PanX = X;
        PanY = Y;
        return;
    }
    // This is the caret before the press. It is restored when a right click, or a left press past
    // the last line, must leave the caret in place.
    const int keptLine = st.CurLine, keptRow = st.CurRow;
    const int oldCol = st.CaretCol;
    if (Button == RightButton) {
        st.MenuLine = 0; // a press beside the lines offers no word of an earlier one
    } else if (Button == LeftButton) {
        st.SelByAssist = 0;
        ed.Selection().CancelSelection(true);
    }
    // The drag state is cleared before the row is tested, so a press beside the lines leaves no
    // drag behind.
    DownRow = MarkLine = MarkDir = DownCol = 0;
    DownTime = 0;

    // Rows count from 1, so Y from 0 to just under one line height is row 1.
    int row = rowIndex(Y, st.LineHeight) + 1;
    // The strip below the last full row belongs to that row: the half-hidden line below it is not shown.
    if (st.VisibleRows >= 1 && row > st.VisibleRows)
        row = st.VisibleRows;
    const int line = st.TopLine + row - 1;
    if (row < 1 || line > count)
        return;
    const int oldLine = st.CurLine;
    // The old row is repainted in the normal colour, then CurLine walks one visible line per row.
    // Row 3 to row 6 takes three NextVisibleLine steps.
    if (row != st.CurRow) {
        painter.DrawRow(st.CurRow, st.CurLine, st.BackColors[0]);
        const int steps = std::abs(row - st.CurRow);
        const bool down = row > st.CurRow;
        st.CurRow = row;
        for (int i = 0; i < steps; ++i) {
            if (down)
                ed.NextVisibleLine(st.CurLine);
            else
                ed.PrevVisibleLine(st.CurLine);
        }
        // A walk past the last line on a left press puts the caret back where it was.
        if (st.CurLine > count && Button == LeftButton) {
            st.CurLine = keptLine;
            st.CurRow = keptRow;
            painter.DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
            return;
        }
        if (Button == LeftButton) {
            painter.DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
            // The bar's value is TopLine - 1, counted from 0. ScrollByCode is true only for the
            // length of this call.
            if (st.TopLine > 0) {
                st.ScrollByCode = true;
                ed.SetVScrollValue(st.TopLine - 1);
                st.ScrollByCode = false;
            }
        }
    }
    if (Button == RightButton) {
        // The menu opens at the release; the caret stays.
        st.MenuLine = st.CurLine;
        st.CurLine = keptLine;
        st.CurRow = keptRow;
        painter.DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
        return;
    }
    if (Button != LeftButton)
        return;
    if (X < 0) {
        // A click passed on by the gutter marks the line; the caret follows to it.
        toggleMark(st.CurLine);
        painter.DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
        ed.PlaceCaret();
        return;
    }

    DownLine = line;
    // The column rounds to the nearer character boundary (see ClickColumn).
    const int col = ClickColumn(ed.GetLineText(line, false), X);
    DownRow = st.CurRow;
    // DownTime starts the drag delay. DownCol stays above 0 only after a press on text, and
    // dragStep needs it.
    DownTime = ed.TickCount();
    DownCol = col;
    st.CurLine = st.TopLine + DownRow - 1;
    DragLastLine = 0;
    st.CaretCol = col;
    ed.PlaceCaret();

    // A Shift+click selects from the old caret to the new one, ordered so that Start comes before
    // End. The two ends then snap outward to separators.
    if (Shift == 1) {
        const bool before = oldLine < st.CurLine || (oldLine == st.CurLine && oldCol < st.CaretCol);
        // A Shift+click on the caret's own place changes nothing.
        if (oldLine == st.CurLine && oldCol == st.CaretCol)
            return;
        if (before) {
            st.SelStartLine = oldLine;
            st.SelStartCol = oldCol;
            st.SelEndLine = st.CurLine;
            st.SelEndCol = st.CaretCol;
        } else {
            st.SelStartLine = st.CurLine;
            st.SelStartCol = st.CaretCol;
            st.SelEndLine = oldLine;
            st.SelEndCol = oldCol;
        }
        st.SelActiveLine = st.CurLine;
        st.SelActiveCol = st.CaretCol;
        // PointerBusy makes MouseMove ignore moves while hsChange and DoEvents run, since DoEvents
        // may deliver queued moves.
        PointerBusy = true;
        shiftClickSnap();
        if (st.SelStartLine == st.SelEndLine && st.SelStartCol == st.SelEndCol) {
            // Both ends snapped onto one column (between two separators): nothing is selected, the caret shows.
            ed.ClearSelection();
            ed.PlaceCaret();
        }
        // DoEvents may run an event that closes the control. The guarded pointer shows this, and
        // the method then leaves at once.
        QPointer<ucEditor> alive(&ed);
        ed.hsChange();
        forms::DoEvents();
        if (!alive)
            return;
    }
    PointerBusy = false;
}

void EditorMouse::shiftClickSnap()
{
    EditorState &st = ed.State();
    const QString first = ed.GetLineText(st.SelStartLine, false);
    // The start walks left to the nearest snap character and begins just after it, or at column 1
    // if there is none. In "x = abc.def" a start at column 10 reaches the '.' at 8 and becomes 9.
    int c = st.SelStartCol;
    while (c > 0 && !isSnapChar(Mid(first, c, 1)))
        --c;
    // The active end moves with whichever end it was on.
    if (st.SelActiveCol == st.SelStartCol && st.SelActiveLine == st.SelStartLine)
        st.SelActiveCol = c + 1;
    st.SelStartCol = c + 1;

    // The appended blank is a snap point at the line's end. An end at column 5 in "x = abc.def"
    // walks to the '.' at 8 and stays there, so the selection stops before the dot.
    const QString last = ed.GetLineText(st.SelEndLine, false) + QStringLiteral(" ");
    // At least 1, so Mid never reads column 0.
    c = std::max(st.SelEndCol, 1);
    while (c < Len(last) && !isSnapChar(Mid(last, c, 1)))
        ++c;
    if (st.SelActiveCol == st.SelEndCol && st.SelActiveLine == st.SelEndLine)
        st.SelActiveCol = c;
    st.SelEndCol = c;
}

// ---------------------------------------------------------------------------------------------------------------
// Moves

void EditorMouse::MouseMove(int Button, int Shift, double X, double Y)
{
    const EditorState &st = ed.State();
    // PointerBusy is set while a Shift+click is still being handled.
    if (PointerBusy || st.Loading)
        return;
    const double h = ed.Surface()->ScaleHeight();
    // Only the automatic-scroll timer sends these two; any real movement stops it.
    if (!(Y == -1 || Y == h + 1))
        ed.AutoScrollTimer()->stop();
    // The middle button pans. The left button drags only after a press on a line, which set
    // DownRow. No button, or the right one, feeds the shake gesture unless automatic scrolling is
    // running.
    if (Button == MiddleButton)
        pan(X, Y);
    else if (Button == LeftButton && DownRow >= 1)
        dragStep(Shift, X, Y);
    else if ((Button == 0 || Button == RightButton) && !ed.AutoScrollTimer()->isActive())
        shake(X, Y);
}

void EditorMouse::dragStep(int Shift, double X, double Y)
{
    EditorState &st = ed.State();
    const int row = rowIndex(Y, st.LineHeight) + 1;
    const bool below = Y > ed.Surface()->ScaleHeight();
    // Beyond the top or bottom, the direction (2 down, 1 up) and the Shift state go to the
    // automatic-scroll timer, and one row step is taken at once. Any shake word is dropped.
    if (below || Y < 0) {
        st.ScrollDir = below ? 2 : 1;
        st.DragShift = Shift;
        ed.AutoScrollTimer()->start();
        ed.GestureTimer()->stop();
        ed.Tmr1Tag.clear();
        rowStep(Shift, below ? 1 : -1, 1);
        return;
    }
    const int count = ed.Lines().count();
    const int line = st.TopLine + row - 1;
    if (row < 1 || line > count)
        return;
    // Shift state 2, or a move to another row, goes through rowStep, which moves the selection by
    // key or marks lines.
    if (Shift == 2 || row != DownRow) {
        rowStep(Shift, row - DownRow, row);
        return;
    }

    EditorPainter &painter = ed.Painter();
    if (st.hasSelection() && DownCol > 0 && line != DownLine) {
        // The view moved since the press: the end on this row follows the pointer.
        const int col = DragColumn(ed.GetLineText(line, false), X);
        if (line != st.SelActiveLine || col != st.SelActiveCol) {
            // An end at or above the press line moves the selection's start; an end below it moves
            // the end.
            if (line <= DownLine) {
                st.SelStartLine = line;
                st.SelStartCol = col;
            } else {
                st.SelEndLine = line;
                st.SelEndCol = col;
            }
            st.SelActiveLine = line;
            st.SelActiveCol = col;
            st.CaretCol = col;
            painter.DrawRow(DownRow, line, line == st.CurLine ? st.CurLineBack : st.BackColors[0]);
            ed.PlaceCaret();
            QPointer<ucEditor> alive(&ed);
            forms::DoEvents();
            if (!alive)
                return;
        } else if (DragLastLine != line) {
            ed.Redraw();
            DragLastLine = line;
        }
        return;
    }
    // From here on the drag stays within the press line. Another line, or a press that found no
    // column, does nothing.
    if (line != DownLine || DownCol < 1)
        return;
    // Until a selection exists, a drag waits DragDelayMs after the press, so jitter during a click
    // selects nothing.
    if (!st.hasSelection() && sinceDown() < DragDelayMs)
        return;
    const QString t = ed.GetLineText(DownLine, false);
    const int col = DragColumn(t, X);
    // d is the signed distance in columns. A press at column 4 and the pointer at 7 gives d = 3
    // and selects columns 4 to 7; the pointer at 2 selects columns 2 to 4.
    int d = col - DownCol;
    const bool emptyLine = t.isEmpty();
    // No movement on a text line selects nothing. On an empty line it counts as a step right, so
    // that the line break can be selected.
    if (d == 0) {
        if (!emptyLine)
            return;
        d = 1;
    }
    st.SelStartLine = st.SelEndLine = st.SelActiveLine = DownLine;
    st.SelActiveCol = col;
    if (d >= 0) {
        st.SelStartCol = DownCol;
        st.SelEndCol = col;
        if (emptyLine && DownLine < count) {
            // An empty line has nothing to select but its line break.
            st.SelEndLine = st.SelActiveLine = DownLine + 1;
            st.SelEndCol = st.SelActiveCol = 1;
        }
    } else {
        st.SelStartCol = col;
        st.SelEndCol = DownCol;
    }
    st.CaretCol = st.SelActiveCol;
    // A selection whose two ends meet is cleared rather than kept empty.
    if (st.SelStartLine == st.SelEndLine && st.SelStartCol == st.SelEndCol)
        ed.ClearSelection();
    painter.DrawRow(DownRow, DownLine, DownLine == st.CurLine ? st.CurLineBack : st.BackColors[0]);
    ed.PlaceCaret();
}

void EditorMouse::rowStep(int Shift, int delta, int row)
{
    EditorState &st = ed.State();
    for (;;) {
        // The loop repeats only after the press point has been set as the anchor below, so a later
        // pass can move the selection by key.
        if (st.hasSelection()) {
            // The keyboard's Shift+Up / Shift+Down moves the selection's active end one line.
            int key = delta < 1 ? 38 : 40;
            int shift = 1;
            ed.Keys().SurfaceKeyDown(key, shift);
            DownRow = st.CurRow;
            return;
        }
        // Staying on the press row does nothing. The exception is a step of -1, which dragStep
        // sends with row 1 when the pointer leaves the top.
        if (DownRow == row && delta != -1)
            return;
        if (Shift == 2) {
            markStep(delta);
            return;
        }
        // Without a selection, the drag delay applies here too.
        if (sinceDown() < DragDelayMs)
            return;
        st.SelStartLine = st.SelEndLine = st.SelActiveLine = DownLine;
        st.SelStartCol = st.SelEndCol = st.SelActiveCol = DownCol;
    }
}

void EditorMouse::markStep(int delta)
{
    EditorState &st = ed.State();
    // The first mark waits for the drag delay; later steps do not.
    if (MarkLine < 1 && sinceDown() < DragDelayMs)
        return;
    const int count = ed.Lines().count();
    const bool up = delta < 1;
    const int steps = up ? -delta : delta;
    bool moved = steps == 0;
    for (int i = 0; i < steps; ++i) {
        // At the first or last line there is nowhere to go: the marks stay as they are.
        if (up ? st.CurLine <= 1 : st.CurLine >= count)
            break;
        if (st.CurLine != MarkLine || MarkDir == (up ? 1 : 2))
            toggleMark(st.CurLine);
        const int before = st.CurLine;
        if (up)
            ed.MoveCaretUp();
        else
            ed.MoveCaretDown();
        MarkDir = up ? 2 : 1;
        // A caret move that leaves the line unchanged ends the walk.
        if (st.CurLine == before)
            break;
        moved = true;
    }
    // Nothing is toggled when no step could be taken, so dragging against the first or last line
    // leaves the marks as they are.
    if (!moved)
        return;
    toggleMark(st.CurLine);
    ed.Painter().DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
    MarkLine = st.CurLine;
    DownRow = st.CurRow;
}

void EditorMouse::pan(double X, double Y)
{
    const EditorState &st = ed.State();
    // While a font-size drag is pending, the middle button does not pan.
    if (SizeDragY > 0)
        return;
    const double lh = st.LineHeight;
    const int dx = CLng(std::abs(X - PanX));
    const int dy = CLng(std::abs(Y - PanY));
    // The origin is kept until the move exceeds a fifth of a line vertically or two lines
    // sideways.
    if (lh <= 0 || (dy <= lh / 5 && dx <= 2 * lh))
        return;
    QScrollBar *bar = nullptr;
    int n = 0;
    // A mostly vertical move (dx no more than twice dy) scrolls the vertical bar by whole lines,
    // at least one. With a line height of 240, a move of 720 down scrolls 3 lines. Other moves use
    // the horizontal bar in the same way.
    if (dx <= 2 * dy) {
        n = std::max(1, CLng(dy / lh));
        if (Y < PanY)
            n = -n;
        bar = ed.VScroll();
    } else {
        n = std::max(1, CLng(dx / lh));
        if (X < PanX)
            n = -n;
        bar = ed.HScrollBar();
    }
    // The origin follows each scroll, so the next step is measured from here.
    PanX = X;
    PanY = Y;
    // The scroll bars' change steps redraw.
    bar->setValue(std::clamp(bar->value() + n, 0, bar->maximum()));
}

void EditorMouse::shake(double X, double Y)
{
    EditorState &st = ed.State();
    QTimer *timer = ed.GestureTimer();
    QListWidget *list = ed.LineList();
    // Points on the top or left edge, or beyond it, are ignored.
    if (Y <= 0 || X <= 0)
        return;
    const quint32 now = ed.TickCount();
    bool toRest = false;
    // A vertical move of a quarter line or more restarts the gesture's clock and drops its word. A
    // smaller one is ignored when the sideways move is also under an eighth of the gutter's width.
    if (std::abs(Y - HoverY) >= st.LineHeight / 4) {
        // Up or down by a quarter line: the gesture starts again from here.
        ed.Tmr1Tag.clear();
        st.ShakeStart = now;
    } else if (std::abs(X - HoverX) < ed.Gutter()->ScaleWidth() / 8) {
        return;
    }
    // A gesture running 1801 ticks or longer comes to rest. A "*" tag is kept for the list
    // handling below.
    if (ticksBetween(st.ShakeStart, now) >= 1801) {
        if (ed.Tmr1Tag != QLatin1String("*"))
            ed.Tmr1Tag.clear();
        toRest = true;
    }
    if (!toRest) {
        // No gesture runs while its timer is active, text is selected or the list is shown.
        if (timer->isActive() || st.hasSelection() || list->isVisible())
            return;
        // RightClickStep reads the word from MenuLine. Here the row counts from 0, so the first
        // row is TopLine.
        st.MenuLine = rowIndex(Y, st.LineHeight) + st.TopLine;
        QString old = ed.Tmr1Tag;
        ed.Tmr1Tag.clear();
        // RightClickStep may run code that closes the control; the guarded pointer shows whether
        // the editor still exists.
        QPointer<ucEditor> alive(&ed);
        ed.Menu().RightClickStep(ShakeButton, X, Y);
        if (!alive)
            return;
        const QString w = ed.Tmr1Tag;
        // A word shorter than two characters brings the gesture to rest.
        if (Len(w) < 2) {
            toRest = true;
        } else if (Len(old) > 1 && old.startsWith(w + QLatin1Char('|'))) {
            // One more sideways leg over the same word.
            const QString s = X - HoverX >= 0 ? QStringLiteral("+") : QStringLiteral("-");
            HoverX = X;
            // A move in the same direction as the last leg adds nothing.
            if (Right(old, 1) != s) {
                old += s;
                if (old.contains(QLatin1String("-+-+")) || old.contains(QLatin1String("+-+-")))
                    timer->start(); // its tag stays the word
                else
                    ed.Tmr1Tag = old;
            } else {
                ed.Tmr1Tag = old;
            }
            return;
        } else {
            // A new word stops the timer and restarts the tag as the word plus '|', measured from
            // this point.
            timer->stop();
            ed.Tmr1Tag = w + QLatin1Char('|');
            HoverX = X;
            HoverY = Y;
            return;
        }
    }
    // At rest, the timer stops and the hover point moves here.
    timer->stop();
    HoverX = X;
    HoverY = Y;
    if (ed.Tmr1Tag == QLatin1String("*") && list->isVisible()) {
        // The pointer moves on after the search it started: its list goes.
        HoverY = 0;
        // The list is hidden only once 1101 ticks have passed since the gesture started.
        if (ticksBetween(st.ShakeStart, now) >= 1101) {
            list->hide();
            ed.Tmr1Tag.clear();
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Release

void EditorMouse::MouseUp(int Button, int Shift, double X, double Y)
{
    EditorState &st = ed.State();
    // A release ends automatic scrolling and any shake word.
    ed.AutoScrollTimer()->stop();
    ed.Tmr1Tag.clear();
    // The rounded release point is kept for onEndPicture's hit test on a following double click.
    UpX = CLng(X);
    UpY = CLng(Y);
    if (st.Loading)
        return;
    if (SizeDragY >= 1) {
        const int dy = CLng(Y - SizeDragY);
        SizeDragY = 0;
        // A vertical drag of 301 or more changes the size by 2 within 12..28. At size 14, a drag
        // 400 up gives 12; at 12, a further drag up does nothing.
        if (std::abs(dy) >= 301) {
            const int size = ed.FontSize();
            const int wanted = std::clamp(dy <= 0 ? size - 2 : size + 2, 12, 28);
            // The limits never turn a step the other way (a smaller request below 12 stays as it is).
            if (dy <= 0 ? wanted < size : wanted > size)
                ed.FontSize(double(wanted));
        }
        return;
    }
    // A right release with Shift held never opens the menu.
    if (ed.Lines().count() < 1 || (Button == RightButton && Shift > 0))
        return;
    // The press state is cleared before the menu opens, so moves while the menu is shown start no
    // drag.
    DownRow = DownCol = MarkLine = MarkDir = 0;
    DownTime = 0;
    if (Button == RightButton || Button == ShakeButton)
        ed.Menu().RightClickStep(Button, X, Y);
}

// ---------------------------------------------------------------------------------------------------------------
// Gutter hint

void EditorMouse::GutterMouseMove(int, int, double X, double Y)
{
    const EditorState &st = ed.State();
    forms::PictureBox *gutter = ed.Gutter();
    const int count = ed.Lines().count();
    // Fewer than two lines get no hint.
    if (count < 2 || st.LineHeight <= 0)
        return;
    // A vertical move of about one line (height / 1.1) resets the hover point and clears the hint.
    // The hint therefore appears only after a sideways move within one row.
    if (std::abs(Y - HoverY) >= st.LineHeight / 1.1) {
        HoverX = X;
        HoverY = Y;
        gutter->setToolTip(QString());
        return;
    }
    // A sideways move under a sixth of the gutter's width keeps the current hint.
    if (std::abs(X - HoverX) <= gutter->ScaleWidth() / 6)
        return;
    const int line = rowIndex(Y, st.LineHeight) + st.TopLine;
    HoverX = X;
    HoverY = Y;
    if (line < 1 || line > count) {
        gutter->setToolTip(QString()); // no line beside the pointer
        return;
    }
    QString hint = QStringLiteral("Line %1 to %2").arg(line).arg(count);
    const int h = ed.HScrollBar()->value();
    QString t = ed.GetLineText(line, false);
    const forms::PictureBox *pic = ed.Surface();
    // The line counts as cut off when the view is scrolled right by 2 or more, or when the line
    // plus five blanks is wider than the surface. A line of 42 or more characters with the scroll
    // value under 5 is shown from its 40th character, after "...".
    if (h >= 2 || pic->TextWidth(t + Space(5)) > pic->ScaleWidth()) {
        // The line is not shown whole: the hint shows it.
        if (Len(t) >= 42 && h < 5)
            t = QStringLiteral("...") + Mid(t, 40);
        hint += QStringLiteral("  ") + t;
    } else if (st.TopLine >= 2 && count >= 11) {
        // Scrolled down: the head of the text.
        for (int k = 1; k <= 8; ++k)
            hint += QStringLiteral("  ") + Trim(ed.GetLineText(k, false));
    }
    // Tabs are removed from the whole hint before it is trimmed.
    gutter->setToolTip(Trim(hint.remove(QLatin1Char('\t'))));
}

// ---------------------------------------------------------------------------------------------------------------
// Double click and the help viewer's click

bool EditorMouse::onEndPicture() const
{
    const EditorState &st = ed.State();
    const EditorSurfaces &sf = ed.Surfaces();
    // An EndPicY of 1 or less means there is no end picture to hit.
    if (st.EndPicY <= 1)
        return false;
    // The second image's size is used when its tag reads as a positive number; otherwise the first
    // image's size is used.
    const bool own = Val(sf.img2Tag) > 0;
    const double w = own ? sf.img2W : sf.img1W;
    const double h = own ? sf.img2H : sf.img1H;
    // The box is half-open: its left and top edges hit, its right and bottom edges do not.
    return st.EndPicX <= UpX && UpX < st.EndPicX + w && st.EndPicY <= UpY && UpY < st.EndPicY + h;
}

void EditorMouse::DblClick()
{
    EditorState &st = ed.State();
    if (st.Loading)
        return;
    const bool helpViewer = st.build == ControlBuild::HelpViewer;
    // Outside the help viewer, a double click on the end picture starts a program from the program
    // folder with "/Tips" instead of selecting a word.
    if (!helpViewer && onEndPicture()) {
        StartProgram(ProgramFolder::path() + QStringLiteral("/Nelgar"), {QStringLiteral("/Tips")},
                     sys::vbMinimizedFocus);
        return;
    }
    SelectAtCaret();
}

void EditorMouse::SelectAtCaret()
{
    EditorState &st = ed.State();
    if (st.Loading)
        return;
    const bool helpViewer = st.build == ControlBuild::HelpViewer;
    const int count = ed.Lines().count();
    if (count < 1 || st.CurLine < 1 || st.CurLine > count)
        return;
    const QString t = ed.GetLineText(st.CurLine, false);
    // Mode 6 is set by Click, which picks an item without following its link.
    if (helpViewer && st.Locked && st.WordSelMode != 6) {
        // A link line of a locked page is followed instead.
        const int p = InStr(t, QStringLiteral("<HREF="));
        if (p > 0) {
            const QString rest = Mid(t, p + 6);
            const int q = InStr(rest, QStringLiteral(">"));
            if (q > 0) {
                emit ed.Search(Chr(3) + Trim(Left(rest, q - 1)));
                return;
            }
        }
    }
    // A caret past the line's end steps back one column. At column 1 or 2 nothing is selected.
    if (st.CaretCol > Len(t)) {
        if (st.CaretCol < 3)
            return;
        --st.CaretCol;
    }
    // In mode 0 the caret backs off over separators, so a double click just after a word takes
    // that word. It never goes below column 2.
    while (st.CaretCol >= 3 && st.WordSelMode == 0 && isBackOffChar(Mid(t, st.CaretCol, 1)))
        --st.CaretCol;
    int step = 4;
    ed.Selection().SelectByUnit(step);
    // The caret timer restarts, and any shake word is dropped.
    ed.CaretTimer()->start();
    ed.GestureTimer()->stop();
    ed.Tmr1Tag.clear();
}

void EditorMouse::Click()
{
    EditorState &st = ed.State();
    // Only the help viewer acts on a single click, and only on an unlocked page with nothing
    // selected.
    if (st.build != ControlBuild::HelpViewer || st.Loading)
        return;
    const int count = ed.Lines().count();
    if (st.Locked || st.hasSelection() || st.CurLine < 1 || st.CurLine > count)
        return;
    QString t = UCase(ed.GetLineText(st.CurLine, false));
    t.remove(QStringLiteral("$FRAME "));
    t.remove(QStringLiteral("$MENUITEM "));
    t = Trim(t);
    if (Len(t) <= 2)
        return;
    // A path starts with a backslash or has ':' at position 2. Text and document paths are
    // replaced by the book picture's path.
    const bool isPath = t.startsWith(QLatin1Char('\\')) || (Mid(t, 2, 1) == QLatin1String(":") && Left(t, 1) != QLatin1String(":"));
    if (isPath && (t.endsWith(QLatin1String(".TXT")) || t.endsWith(QLatin1String(".DOC"))))
        t = QStringLiteral("\\BOOK.BMP");
    // An item is picked when the text is not a path. It is also picked for a path that contains
    // '{', with the caret at column 3 or more and a backslash at position 4 or more at or before
    // the caret.
    const bool pickItem = !isPath
        || (t.contains(QLatin1Char('{')) && st.CaretCol >= 3 && InStrRev(t, QStringLiteral("\\"), st.CaretCol) >= 4);
    if (pickItem) {
        // The item under the caret, selected as a double click would, in a mode that follows no link.
        const int col = st.CaretCol;
        // Mode 6 keeps SelectAtCaret from following a link. It is reset to 0 afterwards.
        st.WordSelMode = 6;
        QPointer<ucEditor> alive(&ed);
        DblClick();
        if (!alive)
            return;
        st.WordSelMode = 0;
        t = ed.SelText();
        ed.ClearSelection();
        ed.CaretTimer()->stop(); // the caret goes back to its column, not to the selection's end
        st.CaretCol = col;
        ed.Painter().DrawRow(st.CurRow, st.CurLine, st.CurLineBack);
        ed.PlaceCaret();
        // A dot from position 2 on marks a file name, which gets a leading backslash: "pic.bmp"
        // becomes "\pic.bmp".
        if (InStr(2, t, QStringLiteral(".")) > 0 && !t.startsWith(QLatin1Char('\\')))
            t = QStringLiteral("\\") + t;
        if (!t.startsWith(QLatin1Char('\\'))) {
            // A colour of the show script.
            const QString u = UCase(Trim(t));
            // DEFAULT and DEF become "7". Text that is not a number sends nothing.
            if (u == QLatin1String("DEFAULT") || u == QLatin1String("DEF"))
                t = QStringLiteral("7");
            if (!isNumber(t))
                return;
            emit ed.Search(Chr(2) + Trim(t));
            return;
        }
    }
    // Names ending in .MP3, .WAV or .M4A are not searched.
    const QString kind = UCase(Right(t, 4));
    if (kind == QLatin1String(".MP3") || kind == QLatin1String(".WAV") || kind == QLatin1String(".M4A"))
        return;
    emit ed.Search(Chr(1) + t);
}

} // namespace editor
