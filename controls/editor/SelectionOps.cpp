/*
 * Grows, shrinks and drops the editor's character selection by moving its active end one character
 * at a time. Every change goes through extend, which edits the EditorState held by the ucEditor.
 * Unit selections call extend repeatedly through take. anchorLine and anchorCol mark where the
 * next step starts, so a step still has a start after the selection it made has collapsed and been
 * cleared. While a scan runs, ScrollByThumb is true, so steps that stay on one line do not
 * repaint. Each scan then ends with extend(0, 0, 0), which repaints once and clears an empty
 * selection.
 */
#include "controls/editor/SelectionOps.h"

#include "controls/editor/StatementMap.h"
#include "controls/ucEditor.h"
#include "platform/text/TextHelpers.h"

#include <QApplication>
#include <algorithm>

namespace editor {

using namespace vb;

namespace {

// The stop characters isStop uses for each word selection mode: 0 words, 1 the statement map's
// comma and equals marks, 2 quotes, 3 brackets; any other mode uses BlankDelimiters.
const QString WordDelimiters = QStringLiteral("\t :<>/\\.-*+=()&,;!~|[]{}");
const QString ItemDelimiters = QStringLiteral("\t(,) ='");
const QString QuoteDelimiters = QStringLiteral("'\"");
const QString BracketDelimiters = QStringLiteral("[]{}");
// Modes of other callers (the help viewer's item under the caret) take everything up to a blank.
const QString BlankDelimiters = QStringLiteral("\t ");

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// A list item that can change places on its own: no comma at either end, brackets closed in order, quotes paired.
bool isWholeItem(const QString &item)
{
    const QString t = item.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(',')) || t.endsWith(QLatin1Char(',')))
        return false;
    // Running depths rather than totals: ")a(" balances in total, but round falls below zero at
    // its first character and is refused.
    int round = 0, square = 0;
    for (const QChar c : t) {
        round += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        square += c == QLatin1Char('[') ? 1 : c == QLatin1Char(']') ? -1 : 0;
        if (round < 0 || square < 0)
            return false;
    }
    // Quotes are checked only for an even count, not for their order.
    return round == 0 && square == 0 && t.count(QLatin1Char('\'')) % 2 == 0 && t.count(QLatin1Char('"')) % 2 == 0;
}

// The character at 1-based position i of s, or a null character outside it.
QChar at(const QString &s, int i)
{
    // The null character matches neither isBlank nor isQuote, so tests just outside the line fail
    // quietly.
    return i >= 1 && i <= s.size() ? s.at(i - 1) : QChar();
}

} // namespace

SelectionOps::SelectionOps(ucEditor &e)
    : ed(e)
{
}

// ---------------------------------------------------------------------------------------------------------------
// Single steps

void SelectionOps::ExtendSelectionByChar(int &step)
{
    const EditorState &st = ed.State();
    // With no selection the first step starts at the caret; step itself is left unchanged.
    extend(step, st.CurLine, st.CaretCol);
}

// Two paths. With no selection, a nonzero step builds a one-character selection at (fromLine,
// fromCol). Otherwise the active end moves, and the selection end it passes or meets follows it.
// Both paths clear a selection that has shrunk to zero width.
bool SelectionOps::extend(int step, int fromLine, int fromCol)
{
    EditorState &st = ed.State();
    const LineStore &lines = ed.Lines();
    auto lineLen = [this](int line) { return Len(ed.GetLineText(line, false)); };
    auto text = [this](int line) { return ed.GetLineText(line, false); };

    if (step != 0 && !st.hasSelection()) {
        if (!lines.isLine(fromLine))
            return false;
        const QString t = text(fromLine);
        // Column Len + 1 is the place after the last character, so a start past the end lands on
        // the line break.
        const int col = SnapCol(t, std::clamp(fromCol, 1, Len(t) + 1));
        st.SelStartLine = st.SelEndLine = fromLine;
        st.SelStartCol = st.SelEndCol = col;
        if (step < 0) {
            if (col > 1) {
                st.SelStartCol = PrevCol(t, col);
            } else if (fromLine > 1) {
                st.SelStartLine = fromLine - 1;
                st.SelStartCol = lineLen(fromLine - 1) + 1;
            } else {
                ed.ClearSelection();
                beep();
                return false;
            }
            st.SelActiveLine = st.SelStartLine;
            st.SelActiveCol = st.SelStartCol;
        } else {
            if (col <= Len(t)) {
                st.SelEndCol = NextCol(t, col);
            } else if (fromLine < lines.count()) {
                st.SelEndLine = fromLine + 1;
                st.SelEndCol = 1;
            } else {
                ed.ClearSelection();
                beep();
                return false;
            }
            st.SelActiveLine = st.SelEndLine;
            st.SelActiveCol = st.SelEndCol;
        }
        // A selection made here is not the statement selection (-10) that CancelSelection treats
        // differently.
        st.SelByAssist = 0;
        // Repaints the caret line, the start line and the active line, each at most once.
        repaintLine(st.CurLine);
        if (fromLine != st.CurLine)
            repaintLine(fromLine);
        if (st.SelActiveLine != fromLine && st.SelActiveLine != st.CurLine)
            repaintLine(st.SelActiveLine);
        return true;
    }

    // The line the active end leaves; it is repainted below together with the line it reaches.
    int left = st.SelActiveLine;
    if (step != 0) {
        int aLine = st.SelActiveLine, aCol = st.SelActiveCol;
        // A selection without a valid active line is taken to be active at its end.
        if (!lines.isLine(aLine)) {
            // A selection made without an active end: the end moves.
            aLine = st.SelEndLine;
            aCol = st.SelEndCol;
            if (!lines.isLine(aLine))
                return false;
        }
        left = aLine;
        const QString t = text(aLine);
        aCol = SnapCol(t, std::clamp(aCol, 1, Len(t) + 1));
        if (step < 0) {
            if (aCol > 1) {
                aCol = PrevCol(t, aCol);
            } else if (aLine > 1) {
                --aLine;
                aCol = lineLen(aLine) + 1;
            } else {
                beep();
                return false;
            }
        } else {
            if (aCol <= Len(t)) {
                aCol = NextCol(t, aCol);
            } else if (aLine < lines.count()) {
                ++aLine;
                aCol = 1;
            } else {
                beep();
                return false;
            }
        }
        st.SelActiveLine = aLine;
        st.SelActiveCol = aCol;
        // The selection follows the active end.
        if (aLine < st.SelStartLine) {
            st.SelStartLine = aLine;
            st.SelStartCol = aCol;
        } else if (aLine > st.SelEndLine) {
            st.SelEndLine = aLine;
            st.SelEndCol = aCol;
        } else if (aLine == st.SelStartLine && aCol < st.SelStartCol) {
            st.SelStartCol = aCol;
        } else if (aLine == st.SelEndLine && aCol > st.SelEndCol) {
            st.SelEndCol = aCol;
        } else if (step > 0) {
            st.SelStartLine = aLine;
            st.SelStartCol = aCol;
        } else {
            st.SelEndLine = aLine;
            st.SelEndCol = aCol;
        }
    }

    // Shrinking (3,5)-(3,6) forward from its start gives 6..6, which is cleared.
    if (st.SelStartLine == st.SelEndLine && st.SelStartCol == st.SelEndCol)
        ed.ClearSelection();

    const bool sameLine = st.SelActiveLine == left;
    // During a scan, a step that stays on its line is not repainted; the closing extend(0, 0, 0)
    // paints it.
    if (!(st.ScrollByThumb && sameLine)) {
        repaintLine(left);
        if (!sameLine)
            repaintLine(st.SelActiveLine);
    }
    // A repaint-only call (step 0) reports false.
    return step != 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Units

void SelectionOps::SelectByUnit(int &step)
{
    EditorState &st = ed.State();
    const LineStore &lines = ed.Lines();
    if (!lines.isLine(st.CurLine))
        return;

    Scan s;
    int dir = 0;
    // Step 4 is a double click: one forward scan with dblClick. WordSelMode 4 and 5 ask for an
    // exchange with the previous or next list item and scan as list items (mode 1). The mode is
    // already 1 when locked text returns here.
    if (step == 4) {
        step = 1;
        s.dblClick = true;
        if (st.WordSelMode == 4 || st.WordSelMode == 5) {
            dir = st.WordSelMode == 4 ? -1 : 1;
            st.WordSelMode = 1;
            if (st.Locked)
                return; // the exchange would change the text
        }
    }
    if (step == 0 || step < -3 || step > 3)
        return;
    s.mode = st.WordSelMode;

    if (s.dblClick && st.hasSelection()) {
        // The unit is taken around the caret; a selection left from before goes first.
        ed.ClearSelection();
        ed.Redraw();
    }

    int line = st.CurLine, col = st.CaretCol;
    // The scan starts at the active end of an existing selection, else at the caret.
    const bool fromCaret = !(st.hasSelection() && lines.isLine(st.SelActiveLine));
    if (!fromCaret) {
        line = st.SelActiveLine;
        col = st.SelActiveCol;
    }
    const QString plain = ed.GetLineText(line, false);
    col = SnapCol(plain, std::clamp(col, 1, Len(plain) + 1));
    st.ScrollByThumb = true;
    if (!prepare(s, line, col)) {
        st.ScrollByThumb = false;
        return;
    }
    // prepare may have pulled col back (list items: to the map's last character), and the caret
    // follows it.
    if (fromCaret)
        st.CaretCol = col;
    anchorLine = line;
    anchorCol = col;

    runUnit(s, step, col);

    // A keyboard unit ends here. After a double click, the caller's step is set to -1, and the
    // clean-up or exchange runs only when the selection's end column lies past its start column.
    if (!s.dblClick)
        return;
    step = -1;
    if (!st.hasSelection() || st.SelEndCol <= st.SelStartCol)
        return;
    if (dir == 0)
        cleanUp(s.mode);
    else
        exchange(s, dir);
}

bool SelectionOps::prepare(Scan &s, int line, int &col)
{
    s.line = line;
    s.plain = ed.GetLineText(line, false);
    // s.t is read with the dblClick flag, s.plain without it. secondHalf reads s.plain.
    s.t = ed.GetLineText(line, s.dblClick);
    if (s.mode == 1) {
        QString text = s.t;
        // The statement map has one character per text character, so map columns equal line
        // columns. It holds level characters, with ',' and '=' as marks.
        s.t = GetStatementMap(text);
        if (Len(s.t) < 2)
            return false;
        col = std::clamp(col, 1, Len(s.t));
        s.lv = at(s.t, col);
    }
    return true;
}

void SelectionOps::runUnit(Scan &s, int step, int col)
{
    EditorState &st = ed.State();
    // A forward keyboard step only scans forward. A double click then scans backward from the
    // caret, so the unit grows on both sides of it.
    if (step > 0) {
        scanForward(s, step, col);
        if (!s.dblClick) {
            // Shift+Down: on across the line break.
            if (step == 3 && s.words > 0 && anchorLine == s.line)
                take(s, 1);
            return;
        }
        // Then back from the caret.
        st.SelActiveLine = anchorLine = st.CurLine;
        st.SelActiveCol = anchorCol = st.CaretCol;
        step = -1;
        col = st.CaretCol;
    }
    scanBackward(s, step, col);
    // Shift+Up: back over the line start, so that the selection ends at the end of the line above.
    if (step == -3 && s.words > 0 && anchorLine == s.line)
        take(s, -1);
}

bool SelectionOps::take(Scan &s, int step)
{
    const EditorState &st = ed.State();
    // taken also counts steps that could not move; the anchor advances only on a move.
    const bool moved = extend(step, anchorLine, anchorCol);
    ++s.taken;
    if (moved) {
        anchorLine = st.SelActiveLine;
        anchorCol = st.SelActiveCol;
    }
    return moved;
}

bool SelectionOps::secondHalf(const Scan &s, int col)
{
    return SplitsPair(s.plain, col);
}

bool SelectionOps::isStop(const Scan &s, const QString &part, int i) const
{
    QChar c = at(part, i);
    // For list items, s.lv is the map level under the scan column. A lower level, a ',' at or
    // above the scan level, or '=' ends the item.
    switch (s.mode) {
    case 0:
        return WordDelimiters.contains(c);
    case 1:
        // A comma inside a deeper group is part of the item: the level before it decides.
        if (c == QLatin1Char(',') && i >= 2) {
            c = at(part, i - 1);
            if (c <= s.lv)
                return true;
        }
        return c < s.lv || ItemDelimiters.contains(c);
    case 2:
        return QuoteDelimiters.contains(c);
    case 3:
        return BracketDelimiters.contains(c);
    default:
        return BlankDelimiters.contains(c);
    }
}

void SelectionOps::scanForward(Scan &s, int step, int col)
{
    EditorState &st = ed.State();
    st.ScrollByThumb = true;
    // Steps 2 and 3 never meet a stop, so they take the whole rest of the line. Step 1 ends at the
    // first stop.
    const QString r = Mid(s.t, col);
    if (r.isEmpty()) {
        take(s, 1); // the line break
    } else {
        for (int i = 1; i <= Len(r); ++i) {
            if (secondHalf(s, col + i - 1))
                continue;
            if (step == 1 && isStop(s, r, i)) {
                // A unit that starts with stops takes them: one, or two when they come first.
                if (s.words == 0)
                    take(s, 1);
                // Example: in "a.b" from a, a is taken and '.' ends the scan. From the first of
                // two blanks, both blanks are taken.
                if (i == 1)
                    continue;
                break;
            }
            take(s, 1);
            ++s.words;
        }
    }
    st.ScrollByThumb = false;
    // The one repaint for the whole scan; it also clears the selection if the steps left it empty.
    extend(0, 0, 0);
}

void SelectionOps::scanBackward(Scan &s, int step, int col)
{
    EditorState &st = ed.State();
    st.ScrollByThumb = true;
    // Only the characters left of col are scanned. At column 1, a keyboard step goes back over the
    // line break and a double click takes nothing.
    const QString l = Left(s.t, col - 1);
    if (l.isEmpty()) {
        st.ScrollByThumb = false;
        if (!s.dblClick)
            take(s, -1); // to the end of the line above
        return;
    }
    for (int i = Len(l); i >= 1; --i) {
        // Backwards the step over the second half took the first as well.
        if (secondHalf(s, i + 1))
            continue;
        // Steps -2 and -3 never stop, so they take the whole line start.
        if (step == -1 && isStop(s, l, i))
            break;
        take(s, -1);
        ++s.words;
    }
    // taken counts this scan's forward steps too. Only when nothing at all was tried does a step
    // back happen anyway, so a word step that meets a stop at once still moves over it.
    if (s.taken == 0)
        take(s, -1);
    st.ScrollByThumb = false;
    extend(0, 0, 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Double click

void SelectionOps::cleanUp(int mode)
{
    EditorState &st = ed.State();
    // Only word and list-item units on a single line are cleaned.
    if ((mode != 0 && mode != 1) || st.SelStartLine != st.SelEndLine)
        return;
    const int line = st.SelStartLine;
    const QString u = ed.GetLineText(line, false);
    const int s0 = st.SelStartCol, e0 = st.SelEndCol;
    int a = s0, b = e0;
    if (mode == 1) {
        // Blanks before the item are not part of it; a quote that is not matched at the other end neither.
        while (a < b && isBlank(at(u, a)))
            ++a;
        int last = b - 1;
        while (last > a && isBlank(at(u, last)))
            --last;
        if (a > last)
            return;
        const QChar f = at(u, a), l = at(u, last);
        if (isQuote(f) && l != f)
            ++a;
        else if (isQuote(l) && f != l)
            b = last;
    } else {
        // Word units check only single quotes: a leading one without a trailing one is dropped,
        // and the other way round.
        const QChar f = at(u, a), l = at(u, b - 1);
        const QChar q = QLatin1Char('\'');
        if (f == q && l != q)
            ++a;
        else if (l == q && f != q)
            --b;
    }
    // Nothing changed: no repaint.
    if (a == s0 && b == e0)
        return;
    if (a >= b) {
        ed.ClearSelection();
    } else {
        st.SelStartCol = a;
        st.SelEndCol = b;
        // An active end that sat on the start stays on the start.
        if (st.SelActiveLine == line && st.SelActiveCol == s0)
            st.SelActiveCol = a;
    }
    repaintLine(line);
}

void SelectionOps::exchange(Scan &s, int dir)
{
    EditorState &st = ed.State();
    const int line = st.CurLine;
    const int caret = st.CaretCol;
    // Every refusal ends the same way: no selection, with the caret back where it was before the
    // exchange.
    auto giveUp = [&] {
        ed.ClearSelection();
        st.CaretCol = caret;
        st.SelActiveLine = line;
        st.SelActiveCol = caret;
        repaintLine(line);
    };
    // An item's blanks before it stay where they are.
    auto firstNonBlank = [](const QString &u, int from, int to) {
        while (from < to && isBlank(at(u, from)))
            ++from;
        return from;
    };

    if (st.SelStartLine != line || st.SelEndLine != line)
        return giveUp();
    const QString u = ed.GetLineText(line, false);
    const int e1 = st.SelEndCol;
    const int s1 = firstNonBlank(u, st.SelStartCol, e1);
    // A column inside the neighbour, assuming a comma and one blank between the items. In "a, bb",
    // item "a" (s1 1, e1 2) gives e1 + 2 = 4, on "b"; item "bb" (s1 4) gives s1 - 3 = 1, on "a".
    const int next = SnapCol(u, dir < 0 ? s1 - 3 : e1 + 2);
    if (s1 >= e1 || next < 1 || next > Len(s.t))
        return giveUp();

    // The neighbour, selected the same way at the same level.
    st.SelStartLine = 0;
    // The neighbour is scanned the way the item was, as a double click from next. Counts are reset
    // so the first scan's steps do not count for the taken check in scanBackward.
    st.CaretCol = next;
    anchorLine = line;
    anchorCol = next;
    s.words = s.taken = 0;
    runUnit(s, 1, next);
    if (st.SelStartLine != line || st.SelEndLine != line)
        return giveUp();
    const int e2 = st.SelEndCol;
    const int s2 = firstNonBlank(u, st.SelStartCol, e2);
    // Neighbouring list items: nothing but a comma (and blanks) between them.
    const bool ordered = dir < 0 ? e2 <= s1 : s2 >= e1;
    // The items must be in the asked order with only a comma (blanks allowed) between them.
    const QString between = ordered ? (dir < 0 ? Mid(u, e2, s1 - e2) : Mid(u, e1, s2 - e1)) : QString();
    if (s2 >= e2 || !ordered || between.trimmed() != QStringLiteral(","))
        return giveUp();

    const QString first = Mid(u, s1, e1 - s1), second = Mid(u, s2, e2 - s2);
    // What the scan took may cut brackets or quoted text in two; moving such a piece would garble the line.
    if (!isWholeItem(first) || !isWholeItem(second))
        return giveUp();
    QString v;
    int moved = 0; // where the first item starts afterwards
    if (dir > 0) {
        // Moving "a" forward in "a, bb, c" (s1 1, e1 2, s2 4, e2 6) gives "bb, a, c". The first
        // item then starts at s1 + (e2 - e1) = 5, one column past the shift by the lengths of the
        // neighbour and the text between.
        v = Left(u, s1 - 1) + second + between + first + Mid(u, e2);
        moved = s1 + e2 - e1;
    } else {
        // Moving "bb" back (s1 4, e1 6, neighbour s2 1, e2 2) gives "bb, a, c" with the moved item
        // at s2 = 1.
        v = Left(u, s2 - 1) + first + between + second + Mid(u, e1);
        moved = s2;
    }
    ed.ReplaceItem(line, v, true);
    ed.ClearSelection();
    // The caret stays with the item that moved.
    st.CaretCol = moved;
    st.SelActiveLine = line;
    st.SelActiveCol = moved;
    repaintLine(st.CurLine);
}

// ---------------------------------------------------------------------------------------------------------------
// Dropping the selection

void SelectionOps::CancelSelection(bool keepCaret)
{
    EditorState &st = ed.State();
    const LineStore &lines = ed.Lines();
    if (!st.hasSelection())
        return;
    // A statement selection (SelByAssist -10) leaves the caret at its active end. Otherwise the
    // caret goes to the start, unless keepCaret.
    if (st.SelByAssist == -10 && lines.isLine(st.SelActiveLine)) {
        st.CurLine = st.SelActiveLine;
        st.CaretCol = st.SelActiveCol;
    } else if (!keepCaret && lines.isLine(st.SelStartLine)) {
        st.CurLine = st.SelStartLine;
        st.CaretCol = st.SelStartCol;
    }
    ed.ClearSelection();
    const int row = rowOf(st.CurLine);
    // A caret line outside the visible rows goes to SetStrPos; a visible one just takes its row.
    if (row < 1) {
        ed.SetStrPos(st.CurLine);
    } else {
        st.CurRow = row;
        ed.Redraw();
    }
    ed.ScrollToCaretColumn();
    ed.Redraw();
}

// ---------------------------------------------------------------------------------------------------------------
// Repainting

int SelectionOps::rowOf(int line) const
{
    const EditorState &st = ed.State();
    const LineStore &lines = ed.Lines();
    if (!lines.isLine(line) || line < st.TopLine)
        return 0;
    int l = st.TopLine;
    // Walks the shown lines from TopLine with NextVisibleLine, at most VisibleRows of them. Lines
    // above TopLine or beyond the last row give 0.
    for (int row = 1; row <= st.VisibleRows && l <= lines.count(); ++row) {
        if (l == line)
            return row;
        ed.NextVisibleLine(l);
    }
    return 0;
}

void SelectionOps::repaintLine(int line)
{
    const EditorState &st = ed.State();
    if (!ed.Lines().isLine(line))
        return;
    // The caret line uses its known row and back colour; other lines use the first back colour.
    // Lines off screen are not drawn.
    const bool current = line == st.CurLine;
    const int row = current ? st.CurRow : rowOf(line);
    if (row >= 1)
        ed.Painter().DrawRow(row, line, current ? st.CurLineBack : st.BackColors[0]);
}

void SelectionOps::beep()
{
    // Counted for BeepCount; each failed step at a text end beeps once.
    ++beeps;
    QApplication::beep();
}

} // namespace editor
