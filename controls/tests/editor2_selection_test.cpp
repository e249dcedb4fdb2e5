// Keyboard selection of the editor: single steps, units (word, line end and start, across line breaks), the
// double-click units around the caret, the exchange of neighbouring list items, and dropping a selection.
#include "controls/tests/editor_test_support.h"

#include <QSignalSpy>

using namespace editor;
using namespace edtest;

namespace {

// Selection corners as line and column; all zeros is what the cases write as {} for no selection,
// and the defaulted == and the << below let EXPECT_EQ compare and print it.
struct Sel {
    int startLine = 0, startCol = 0, endLine = 0, endCol = 0;
    bool operator==(const Sel &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Sel &s)
{
    return os << "(" << s.startLine << "," << s.startCol << ")-(" << s.endLine << "," << s.endCol << ")";
}

// Reads the four corners straight from the editor state, without the active end.
Sel selectionOf(const ucEditor &e)
{
    const EditorState &st = e.State();
    return {st.SelStartLine, st.SelStartCol, st.SelEndLine, st.SelEndCol};
}

// Clears whatever selection a previous case left, then sets the current line with SetStrPos and
// writes the caret column directly into the state.
void putCaret(ucEditor &e, int line, int col)
{
    e.ClearSelection();
    e.SetStrPos(line);
    e.State().CaretCol = col;
}

// One keyboard selection call: 'c' ExtendSelectionByChar, 'u' SelectByUnit.
struct Op {
    // Steps in the cases, going by their names: 'c' with ±1 is one character; 'u' with ±1 is a
    // word, ±2 the line end or start, ±3 a line down or up.
    char kind;
    int step;
};

void run(ucEditor &e, const std::vector<Op> &ops)
{
    for (Op op : ops) {
        int step = op.step;
        if (op.kind == 'c')
            e.Selection().ExtendSelectionByChar(step);
        else
            e.Selection().SelectByUnit(step);
    }
}

// The double-click selection in the given mode at (line, col).
void unitAt(ucEditor &e, int line, int col, int mode)
{
    putCaret(e, line, col);
    e.State().WordSelMode = mode;
    // Step 4 makes SelectByUnit pick the unit given by WordSelMode: the cases use 0 word, 1 list
    // item, 2 quoted text, 3 bracketed text, and 4 and 5 to exchange an item with the one before
    // or after.
    int step = 4;
    e.Selection().SelectByUnit(step);
    // The mode is put back to 0 so later calls on the same editor don't inherit it.
    e.State().WordSelMode = 0;
}

// Rows of the surface that show the selection colour.
int bandPixels(ucEditor &e, int row)
{
    // countColour gets a box across the full width from one pixel below the row's top to one above
    // its bottom, so neighbouring rows are not counted; with a line height of 16, row 2 spans y 17
    // to 31.
    const double lh = e.State().LineHeight;
    return countColour(e.Surface(), 0, lh * (row - 1) + 1, e.Surface()->ScaleWidth(), lh * row - 1,
                       e.State().BackColors[6]);
}

} // namespace

TEST(EditorSelection, StepsAndUnitsFromTheKeyboard)
{
    const QString two = QStringLiteral("abcdef\r\nghijkl");
    struct Case {
        const char *what;
        QString text;
        int line, col;
        std::vector<Op> ops;
        Sel expected;
        QString selected;
        int beeps;
    };
    // Columns are 1-based and the end column is excluded: (1,2)-(1,4) on "abcdef" is "bc". The end
    // of a six-character line is column 7, and a selection from there to (2,1) holds just the line
    // break.
    const std::vector<Case> cases = {
        {"Shift+Left at the very start", two, 1, 1, {{'c', -1}}, {}, {}, 1},
        {"Shift+Right, Shift+Left", two, 1, 3, {{'c', 1}, {'c', -1}}, {}, {}, 0},
        {"Shift+Left twice", two, 1, 4, {{'c', -1}, {'c', -1}}, {1, 2, 1, 4}, QStringLiteral("bc"), 0},
        {"Shift+Left at column 1 takes the line break above", two, 2, 1, {{'c', -1}}, {1, 7, 2, 1},
         QStringLiteral("\r\n"), 0},
        {"Shift+Right at the end of the last line", two, 2, 7, {{'c', 1}}, {}, {}, 1},
        {"Shift+Right at a line end", two, 1, 7, {{'c', 1}}, {1, 7, 2, 1}, QStringLiteral("\r\n"), 0},
        {"Ctrl+Shift+Right before two blanks", QStringLiteral("ab  cd"), 1, 3, {{'u', 1}}, {1, 3, 1, 5},
         QStringLiteral("  "), 0},
        {"Ctrl+Shift+Right before a blank and a word", QStringLiteral("ab cd.ef"), 1, 3, {{'u', 1}},
         {1, 3, 1, 6}, QStringLiteral(" cd"), 0},
        {"Ctrl+Shift+Right twice", QStringLiteral("ab cd ef"), 1, 1, {{'u', 1}, {'u', 1}}, {1, 1, 1, 6},
         QStringLiteral("ab cd"), 0},
        {"Ctrl+Shift+Right, Ctrl+Shift+Left", QStringLiteral("word more"), 1, 1, {{'u', 1}, {'u', -1}}, {}, {},
         0},
        {"Ctrl+Shift+Left over a word", QStringLiteral("abc def"), 1, 8, {{'u', -1}}, {1, 5, 1, 8},
         QStringLiteral("def"), 0},
        {"Ctrl+Shift+Left after a blank takes the blank", QStringLiteral("abc def"), 1, 5, {{'u', -1}},
         {1, 4, 1, 5}, QStringLiteral(" "), 0},
        {"Ctrl+Shift+Left at column 1", two, 2, 1, {{'u', -1}}, {1, 7, 2, 1}, QStringLiteral("\r\n"), 0},
        {"Ctrl+Shift+Right at the end of the text", two, 2, 7, {{'u', 1}}, {}, {}, 1},
        {"Shift+End from the middle", two, 1, 3, {{'u', 2}}, {1, 3, 1, 7}, QStringLiteral("cdef"), 0},
        {"Shift+End at a line end", two, 1, 7, {{'u', 2}}, {1, 7, 2, 1}, QStringLiteral("\r\n"), 0},
        {"Shift+Home", two, 2, 4, {{'u', -2}}, {2, 1, 2, 4}, QStringLiteral("ghi"), 0},
        {"Shift+Down from the middle", two, 1, 4, {{'u', 3}}, {1, 4, 2, 1}, QStringLiteral("def\r\n"), 0},
        {"Shift+Down, Shift+Up", two, 1, 4, {{'u', 3}, {'u', -3}}, {1, 4, 1, 7}, QStringLiteral("def"), 0},
        {"Shift+Up from the middle", two, 2, 4, {{'u', -3}}, {1, 7, 2, 4}, QStringLiteral("\r\nghi"), 0},
        {"Shift+Up at column 1", two, 2, 1, {{'u', -3}}, {1, 7, 2, 1}, QStringLiteral("\r\n"), 0},
        // The second Shift+Up shrinks the selection to nothing and grows it again from there.
        {"Shift+Down, Shift+Up, Shift+Up", two, 1, 4, {{'u', 3}, {'u', -3}, {'u', -3}}, {1, 1, 1, 4},
         QStringLiteral("abc"), 1},
    };
    // One editor serves every case; Text replaces the content each time.
    auto e = shownEditor(8);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        e->Text(c.text);
        putCaret(*e, c.line, c.col);
        // The beep counter keeps counting across cases on the shared editor, so each case checks
        // the difference.
        const int beeps = e->Selection().BeepCount();
        run(*e, c.ops);
        EXPECT_EQ(selectionOf(*e), c.expected);
        EXPECT_EQ(e->SelText(), c.selected);
        EXPECT_EQ(e->Selection().BeepCount() - beeps, c.beeps);
        // Every case also expects keyboard selection to leave ScrollByThumb unset.
        EXPECT_FALSE(e->State().ScrollByThumb);
    }
}

TEST(EditorSelection, ActiveEndIsTheEndThatMoves)
{
    auto e = shownEditor(8);
    e->Text(QStringLiteral("abcdef\r\nghijkl"));
    putCaret(*e, 1, 4);
    // Two Shift+Left from column 4 select (1,2)-(1,4) with the start as the active end.
    run(*e, {{'c', -1}, {'c', -1}});
    EXPECT_EQ(e->State().SelActiveCol, 2);
    // Moving right from the start shrinks the selection from that side.
    run(*e, {{'c', 1}});
    EXPECT_EQ(selectionOf(*e), (Sel{1, 3, 1, 4}));
    EXPECT_EQ(e->State().SelActiveCol, 3);

    putCaret(*e, 1, 6);
    // Shift+Down from (1,6) selects to (2,1), and that end is the active one.
    run(*e, {{'u', 3}});
    EXPECT_EQ(e->State().SelActiveLine, 2);
    EXPECT_EQ(e->State().SelActiveCol, 1);
}

TEST(EditorSelection, StepsRepaintTheSelectionBand)
{
    auto e = shownEditor(8);
    useBandColour(*e);
    e->Text(QStringLiteral("abcdef\r\nghijkl\r\nmnopqr"));
    putCaret(*e, 2, 2);
    e->Redraw();
    // Both rows are checked clear before any step so the later counts come only from the
    // selection.
    ASSERT_EQ(bandPixels(*e, 2), 0);
    ASSERT_EQ(bandPixels(*e, 3), 0);
    // Two Shift+Right from (2,2) select "hi"; the third widens the band, which must show as more
    // pixels on row 2.
    run(*e, {{'c', 1}, {'c', 1}});
    const int two = bandPixels(*e, 2);
    EXPECT_GT(two, 0);
    run(*e, {{'c', 1}});
    EXPECT_GT(bandPixels(*e, 2), two);
    // Across the line break the line below shows its part.
    run(*e, {{'u', 2}, {'c', 1}});
    EXPECT_GT(bandPixels(*e, 3), 20);
    // Back over the line break and the five characters: nothing is left selected.
    run(*e, std::vector<Op>(6, Op{'c', -1}));
    EXPECT_FALSE(e->State().hasSelection());
    EXPECT_EQ(bandPixels(*e, 2), 0);
    EXPECT_EQ(bandPixels(*e, 3), 0);
}

TEST(EditorSelection, DoubleClickUnits)
{
    struct Case {
        const char *what;
        QString text;
        QString at; // the caret is put on the first character of this
        int mode;
        QString selected;
    };
    // A quote is part of the word only when it is matched on both sides; modes 2 and 3 return the
    // text inside the quotes or brackets without them.
    const std::vector<Case> cases = {
        {"word", QStringLiteral("print abc+def"), QStringLiteral("bc+"), 0, QStringLiteral("abc")},
        {"word with an unmatched leading quote", QStringLiteral("x = 'abc + 1"), QStringLiteral("bc +"), 0,
         QStringLiteral("abc")},
        {"word with an unmatched trailing quote", QStringLiteral("x abc' y"), QStringLiteral("bc'"), 0,
         QStringLiteral("abc")},
        {"word in matched quotes", QStringLiteral("x 'abc' y"), QStringLiteral("bc'"), 0,
         QStringLiteral("'abc'")},
        {"list item", QStringLiteral("exec p @a, f(1, 2), @c"), QStringLiteral("f("), 1,
         QStringLiteral("f(1, 2)")},
        {"list item inside a group", QStringLiteral("exec p @a, f(1, 2), @c"), QStringLiteral("2)"), 1,
         QStringLiteral("2")},
        {"last list item", QStringLiteral("x = f(a, bcd)"), QStringLiteral("cd)"), 1, QStringLiteral("bcd")},
        {"quoted text", QStringLiteral("print 'hello world' + x"), QStringLiteral("world"), 2,
         QStringLiteral("hello world")},
        {"bracketed text", QStringLiteral("select [my col] from t"), QStringLiteral("col]"), 3,
         QStringLiteral("my col")},
    };
    auto e = shownEditor(8);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        e->Text(c.text + QStringLiteral("\r\nnext line"));
        // "at" locates the caret by text, turned into a 1-based column; the ASSERT stops the case
        // if it is not found.
        const int col = int(c.text.indexOf(c.at)) + 1;
        ASSERT_GT(col, 0);
        unitAt(*e, 1, col, c.mode);
        EXPECT_EQ(e->SelText(), c.selected);
        // The caret goes to the start of the unit.
        EXPECT_EQ(e->State().SelActiveLine, 1);
        EXPECT_EQ(e->State().SelActiveCol, e->State().SelStartCol);
        EXPECT_EQ(e->List(1), c.text);
    }
}

TEST(EditorSelection, ListItemsChangePlaces)
{
    struct Case {
        const char *what;
        QString text;
        QString at;
        int mode; // 4 with the item before, 5 with the one after
        QString result;
        QString movedItem; // where the caret is afterwards
    };
    // movedItem locates the caret afterwards in the result: in "SELECT b, a, c FROM t" the text
    // "a, c" starts at index 10, so the caret must be at column 11, on the item it was on. An
    // empty movedItem means no exchange.
    const std::vector<Case> cases = {
        {"with the next", QStringLiteral("SELECT a, b, c FROM t"), QStringLiteral("a,"), 5,
         QStringLiteral("SELECT b, a, c FROM t"), QStringLiteral("a, c")},
        {"with the previous", QStringLiteral("x = f(a, b)"), QStringLiteral("b)"), 4,
         QStringLiteral("x = f(b, a)"), QStringLiteral("b, a")},
        {"a nested item with the next", QStringLiteral("x = f(g(1, 2), h)"), QStringLiteral("g("), 5,
         QStringLiteral("x = f(h, g(1, 2))"), QStringLiteral("g(1")},
        {"items of different lengths", QStringLiteral("x = f(alpha, b, c)"), QStringLiteral("b,"), 4,
         QStringLiteral("x = f(b, alpha, c)"), QStringLiteral("b, alpha")},
        // No neighbour of the list: the line stays as it is.
        {"the first has none before it", QStringLiteral("x = f(a, b)"), QStringLiteral("a,"), 4,
         QStringLiteral("x = f(a, b)"), QString()},
        {"a keyword is no neighbour", QStringLiteral("SELECT a, b"), QStringLiteral("a,"), 4,
         QStringLiteral("SELECT a, b"), QString()},
        // What the scan takes for an item may cut brackets, quoted text or a comma in two: the line stays whole.
        {"a bracket cut off an item", QStringLiteral("INSERT INTO t (a, b) VALUES (1, 2)"), QStringLiteral("(a"), 5,
         QStringLiteral("INSERT INTO t (a, b) VALUES (1, 2)"), QString()},
        {"an item reaching over a bracket", QStringLiteral("INSERT INTO t (a, b) VALUES (1, 2)"),
         QStringLiteral("b)"), 4, QStringLiteral("INSERT INTO t (a, b) VALUES (1, 2)"), QString()},
        {"quoted text cut in two", QStringLiteral("where a in (1, 2, 3) and b = 'x, y'"), QStringLiteral("(1"), 5,
         QStringLiteral("where a in (1, 2, 3) and b = 'x, y'"), QString()},
        {"an item taken with its comma", QStringLiteral("SELECT a, b, c FROM t"), QStringLiteral(" a,"), 5,
         QStringLiteral("SELECT a, b, c FROM t"), QString()},
    };
    auto e = shownEditor(8);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        e->Text(QStringLiteral("first\r\n") + c.text + QStringLiteral("\r\nlast"));
        QSignalSpy changed(e.get(), &ucEditor::Change);
        const int col = int(c.text.indexOf(c.at)) + 1;
        unitAt(*e, 2, col, c.mode);
        EXPECT_EQ(e->List(2), c.result);
        // Change fires exactly once for an exchange and not at all when the line is left alone.
        EXPECT_EQ(changed.count(), c.movedItem.isEmpty() ? 0 : 1);
        EXPECT_FALSE(e->State().hasSelection());
        EXPECT_EQ(e->State().CurLine, 2);
        EXPECT_EQ(e->List(1), QStringLiteral("first"));
        EXPECT_EQ(e->List(3), QStringLiteral("last"));
        if (!c.movedItem.isEmpty()) {
            EXPECT_EQ(e->State().SelActiveCol, c.result.indexOf(c.movedItem) + 1);
            EXPECT_EQ(e->State().CaretCol, e->State().SelActiveCol);
        } else {
            // Without an exchange the caret stays at the column unitAt put it on.
            EXPECT_EQ(e->State().CaretCol, col);
        }
    }
}

TEST(EditorSelection, LockedEditorKeepsItsItems)
{
    auto e = shownEditor(8);
    e->Text(QStringLiteral("x = f(a, b)"));
    e->Locked = true;
    QSignalSpy changed(e.get(), &ucEditor::Change);
    // Column 7 is 'a' in "x = f(a, b)"; mode 5 would exchange it with b, but the lock keeps the
    // line and Change untouched.
    unitAt(*e, 1, 7, 5);
    EXPECT_EQ(e->List(1), QStringLiteral("x = f(a, b)"));
    EXPECT_EQ(changed.count(), 0);
    // Selecting is still allowed.
    unitAt(*e, 1, 7, 1);
    EXPECT_EQ(e->SelText(), QStringLiteral("a"));
}

TEST(EditorSelection, CancelSelectionPlacesTheCaret)
{
    auto e = shownEditor(8);
    useBandColour(*e);
    e->Text(numberedLines(40));
    struct Case {
        const char *what;
        Sel sel;
        int activeLine, activeCol;
        int assist;
        bool keepCaret;
        int line, col; // caret afterwards
    };
    const std::vector<Case> cases = {
        {"to the start", {2, 3, 4, 2}, 4, 2, 0, false, 2, 3},
        {"kept", {2, 3, 4, 2}, 4, 2, 0, true, 1, 5},
        {"back where a statement selection left it", {2, 3, 4, 2}, 3, 4, -10, false, 3, 4},
        {"statement selection, kept caret too", {2, 3, 4, 2}, 3, 4, -10, true, 3, 4},
        {"to a start out of view", {30, 2, 31, 1}, 31, 1, 0, false, 30, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        putCaret(*e, 1, 5);
        EditorState &st = e->State();
        st.SelStartLine = c.sel.startLine;
        st.SelStartCol = c.sel.startCol;
        st.SelEndLine = c.sel.endLine;
        st.SelEndCol = c.sel.endCol;
        st.SelActiveLine = c.activeLine;
        st.SelActiveCol = c.activeCol;
        st.SelByAssist = c.assist;
        e->Selection().CancelSelection(c.keepCaret);
        EXPECT_FALSE(st.hasSelection());
        EXPECT_EQ(st.SelByAssist, 0);
        EXPECT_EQ(st.CurLine, c.line);
        EXPECT_EQ(st.CaretCol, c.col);
        // The current line is on the row that shows it.
        EXPECT_GE(st.CurRow, 1);
        EXPECT_LE(st.CurRow, st.VisibleRows);
        EXPECT_EQ(st.TopLine + st.CurRow - 1, c.line);
        // After cancelling, the caret's row shows no selection colour.
        EXPECT_EQ(bandPixels(*e, st.CurRow), 0);
    }
    // Nothing selected: nothing moves.
    putCaret(*e, 1, 5);
    e->Selection().CancelSelection(false);
    EXPECT_EQ(e->State().CurLine, 1);
    EXPECT_EQ(e->State().CaretCol, 5);
}

TEST(EditorSelection, AnExchangeIsUndoneInTwoSteps)
{
    const QString line = QStringLiteral("x = f(alpha, b, c)");
    struct Case {
        const char *what;
        std::vector<std::pair<QString, int>> moves; // caret on the first character of the text, mode
        QStringList after;                          // the line after each move
    };
    const std::vector<Case> cases = {
        {"right", {{QStringLiteral("alpha"), 5}}, {QStringLiteral("x = f(b, alpha, c)")}},
        {"left", {{QStringLiteral("c)"), 4}}, {QStringLiteral("x = f(alpha, c, b)")}},
        // The caret stays on the moved item, so the next Alt+Right moves it on.
        {"right twice",
         {{QStringLiteral("alpha"), 5}, {QString(), 5}},
         {QStringLiteral("x = f(b, alpha, c)"), QStringLiteral("x = f(b, c, alpha)")}},
    };
    auto e = shownEditor(8);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        e->Text(QStringLiteral("top\r\n") + line + QStringLiteral("\r\nend"));
        for (size_t i = 0; i < c.moves.size(); ++i) {
            const auto &[at, mode] = c.moves[i];
            // An empty text means the next move starts from wherever the caret is now, which after
            // an exchange is the moved item.
            const int col = at.isEmpty() ? e->State().CaretCol : int(e->List(2).indexOf(at)) + 1;
            unitAt(*e, 2, col, mode);
            EXPECT_EQ(e->List(2), c.after[int(i)]);
        }
        // Each exchange leaves two log records, so the position is twice the number of moves; Text
        // must therefore have left the position at 0.
        EXPECT_EQ(e->Core().Log().index(), 2 * int(c.moves.size()));
        // Counts i down from the last move to 0; the i-- > 0 test avoids wrapping the unsigned
        // index.
        for (size_t i = c.moves.size(); i-- > 0;) {
            // The replacement is a deletion and an insertion: the first undo leaves the line empty.
            e->Core().UndoEdit();
            EXPECT_EQ(e->List(2), QString());
            e->Core().UndoEdit();
            // The second undo of each pair restores the line as it was before that move: the
            // original line for the first move.
            EXPECT_EQ(e->List(2), i == 0 ? line : c.after[int(i) - 1]);
        }
        EXPECT_EQ(e->ListCount(), 3);
        EXPECT_EQ(e->List(1), QStringLiteral("top"));
        EXPECT_EQ(e->List(3), QStringLiteral("end"));
        // With all pairs undone nothing is left to undo, and the line count and neighbours are as
        // before.
        EXPECT_FALSE(e->Core().Log().canUndo());
    }
}
