// The editor's editing core on real controls: insertion and paste, keystrokes with their joins and splits,
// colouring carried to the lines below, the undo history with redo, the selection removed by an edit, and the
// locked editor.
#include "controls/editor/ColourMarks.h"
#include "controls/tests/editor_test_support.h"
#include "platform/text/TextHelpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

using namespace editor;
using namespace edtest;
using vb::Len;

namespace {


// Joins the lines with CR LF and hands them to Text() as one string, so {"a", "b"} goes in as
// "a\r\nb"; every test calls it to start a case from a known text, even when one editor is reused
// across cases.
void load(ucEditor &e, const QStringList &lines)
{
    e.Text(lines.join(QStringLiteral("\r\n")));
}



// The paste path reads the system clipboard, so tests put their text there first and some later
// overwrite it to show that redo ignores it.
void setClipboard(const QString &t)
{
    QGuiApplication::clipboard()->setText(t);
}

// Passing an empty string to InsertAtCaret is what these tests treat as a paste: the clipboard
// text goes in, and an empty clipboard changes nothing. The named local is needed because
// InsertAtCaret takes a modifiable string.
void paste(ucEditor &e)
{
    QString none;
    e.Core().InsertAtCaret(none);
}

// Codes used below: 8 is backspace, 0 is delete, 13 is enter, and anything else is typed as a
// character; each call goes through TypeChar and not through the surface's key events.
void key(ucEditor &e, int code)
{
    e.Core().TypeChar(code);
}

// Lines are numbered from 1 to ListCount; the bit is OR-ed in, so each line's other state bits are
// kept. The paste and emptying tests use this to stand for a whole text marked at once.
void markAll(ucEditor &e)
{
    for (int i = 1; i <= e.ListCount(); ++i)
        e.Lines().setState(i, e.Lines().state(i) | LineMarkBit);
}

// Undoes until nothing is left; returns the number of steps.
int undoAll(ucEditor &e)
{
    int n = 0;
    while (e.Core().Log().canUndo()) {
        e.Core().UndoEdit();
        ++n;
    }
    return n;
}

// Both fields are 1-based, as caretTo takes them: {1, 2} is the caret before the second character.
struct Caret {
    int line;
    int col;
};

// Reads the caret straight from the editor state, so it shows where the last edit left the caret
// without moving it.
Caret caretOf(const ucEditor &e)
{
    return {e.State().CurLine, e.State().CaretCol};
}

} // namespace

TEST(EditorCore, MultiPartPasteIsOneUndoStep)
{
    auto e = shownEditor(10);
    load(*e, {QStringLiteral("xy")});
    caretTo(*e, 1, 2);
    setClipboard(QStringLiteral("a\rb\r"));
    QSignalSpy changes(e.get(), &ucEditor::Change);
    paste(*e);
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("xa"), QStringLiteral("b"), QStringLiteral("y")}));
    EXPECT_EQ(e->Core().InsertEndLine, 3);
    EXPECT_EQ(e->Core().InsertEndCol, 0);
    EXPECT_GE(changes.count(), 1);
    // The caret stays where the text went in until it is asked to go after it.
    EXPECT_EQ(e->State().CurLine, 1);
    EXPECT_EQ(e->State().CaretCol, 2);
    e->Core().CaretToInsertEnd();
    EXPECT_EQ(e->State().CurLine, 3);
    EXPECT_EQ(e->State().CaretCol, 1);

    // Three lines were made, yet the history holds a single step, so one UndoEdit restores "xy".
    EXPECT_EQ(e->Core().Log().index(), 1);
    e->Core().UndoEdit();
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("xy")}));
    EXPECT_FALSE(e->Core().Log().canUndo());
}

// From the cases: a bare LF is dropped and does not split, CR LF splits once, a tab is kept, codes
// 1, 2 and 27 vanish, and each CR starts a line, so "\r\r" leaves an empty middle line.
TEST(EditorCore, InsertedTextIsCutAtCarriageReturnsAndLosesControlCharacters)
{
    struct Case {
        QString text;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("a\nb\nc"), {QStringLiteral("<abc>")}},
        {QStringLiteral("a\r\nb"), {QStringLiteral("<a"), QStringLiteral("b>")}},
        {QStringLiteral("a\tb"), {QStringLiteral("<a\tb>")}},
        {QStringLiteral("a") + QChar(1) + QChar(2) + QStringLiteral("b") + QChar(27), {QStringLiteral("<ab>")}},
        {QStringLiteral("\r"), {QStringLiteral("<"), QStringLiteral(">")}},
        {QStringLiteral("\r\r"), {QStringLiteral("<"), QString(), QStringLiteral(">")}},
    };
    auto e = shownEditor(10);
    // Each case reloads "<>" with the caret between the brackets, so the inserted text always
    // shows up between them.
    for (const Case &c : cases) {
        load(*e, {QStringLiteral("<>")});
        caretTo(*e, 1, 2);
        QString t = c.text;
        e->Core().InsertAtCaret(t);
        EXPECT_EQ(linesOf(*e), c.lines) << c.text.toStdString();
        // Undoing everything must bring back "<>", so the insertion of all its parts has to sit in
        // the history.
        undoAll(*e);
        EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("<>")})) << c.text.toStdString();
    }
}

TEST(EditorCore, KeystrokesJoinSplitUndoAndRedo)
{
    const QStringList base = {QStringLiteral("line 1"), QStringLiteral("line 2"), QStringLiteral("line 3"),
                              QStringLiteral("line 4"), QStringLiteral("line 5"), QStringLiteral("line 6")};
    // Returns the base text with line i (1-based) replaced by t.
    auto with = [&](int i, const QString &t) {
        QStringList l = base;
        l[i - 1] = t;
        return l;
    };
    // Writes t into line upper and removes the line below it, as a join of two lines leaves them.
    auto joined = [&](int upper, const QString &t) {
        QStringList l = base;
        l[upper - 1] = t;
        l.removeAt(upper);
        return l;
    };
    QStringList split = base;
    split[1] = QStringLiteral("li");
    split.insert(2, QStringLiteral("ne 2"));

    struct Case {
        const char *name;
        Caret at;
        int code;
        QStringList after;
        Caret caret;
    };
    const std::vector<Case> cases = {
        {"typed character", {2, 3}, 'X', with(2, QStringLiteral("liXne 2")), {2, 4}},
        {"typed at line end", {2, 7}, '!', with(2, QStringLiteral("line 2!")), {2, 8}},
        {"backspace", {2, 3}, 8, with(2, QStringLiteral("lne 2")), {2, 2}},
        {"delete", {2, 3}, 0, with(2, QStringLiteral("lie 2")), {2, 3}},
        {"backspace at column 1 joins", {5, 1}, 8, joined(4, QStringLiteral("line 4line 5")), {4, 7}},
        {"delete at line end joins", {2, 7}, 0, joined(2, QStringLiteral("line 2line 3")), {2, 7}},
        {"enter splits", {2, 3}, 13, split, {3, 1}},
        {"enter on the last line", {6, 7}, 13, [&] { QStringList l = base; l << QString(); return l; }(), {7, 1}},
    };
    auto e = shownEditor(10);
    for (const Case &c : cases) {
        load(*e, base);
        caretTo(*e, c.at.line, c.at.col);
        key(*e, c.code);
        EXPECT_EQ(linesOf(*e), c.after) << c.name;
        EXPECT_EQ(e->State().CurLine, c.caret.line) << c.name;
        EXPECT_EQ(e->State().CaretCol, c.caret.col) << c.name;
        // Each keystroke, a join or split included, is exactly one history step.
        EXPECT_EQ(e->Core().Log().count(), 1) << c.name;

        e->Core().UndoEdit();
        EXPECT_EQ(linesOf(*e), base) << c.name << " undone";
        if (c.code == 8 && c.at.col == 1) {
            // The line is split again where it was joined: the caret at the start of the lower part.
            EXPECT_EQ(e->State().CurLine, c.at.line) << c.name;
            EXPECT_EQ(e->State().CaretCol, 1) << c.name;
        }
        // Redo followed by a second undo checks that the history moves both ways over the same
        // step and does not add one.
        e->Core().RedoEdit();
        EXPECT_EQ(linesOf(*e), c.after) << c.name << " redone";
        e->Core().UndoEdit();
        EXPECT_EQ(linesOf(*e), base) << c.name << " undone again";
    }
}

// "def" is three characters long, so column 4 is its end; both cases sit where there is nothing to
// remove.
TEST(EditorCore, KeystrokesAtTheEdgesOfTheTextDoNothing)
{
    struct Case {
        const char *name;
        Caret at;
        int code;
    };
    const Case cases[] = {
        {"delete at the end of the last line", {2, 4}, 0},
        {"backspace at the start of line 1", {1, 1}, 8},
    };
    auto e = shownEditor(10);
    for (const Case &c : cases) {
        load(*e, {QStringLiteral("abc"), QStringLiteral("def")});
        caretTo(*e, c.at.line, c.at.col);
        QSignalSpy changes(e.get(), &ucEditor::Change);
        key(*e, c.code);
        EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("abc"), QStringLiteral("def")})) << c.name;
        // An edit that does nothing leaves no history step and raises no Change signal.
        EXPECT_EQ(e->Core().Log().count(), 0) << c.name;
        EXPECT_EQ(changes.count(), 0) << c.name;
    }
}

// Twelve lines are loaded into a smaller editor, so the new colouring has to reach lines past the
// shown rows too.
TEST(EditorCore, TypingACommentOpenerRecoloursEveryFollowingLine)
{
    auto e = shownEditor(6);
    QStringList text;
    for (int i = 1; i <= 12; ++i)
        text << QStringLiteral("select a%1 from t").arg(i);
    load(*e, text);
    // Before the edit no line carries any kind, so every later difference comes from the typed
    // opener.
    for (int i = 1; i <= 12; ++i)
        ASSERT_EQ(e->GetLineKind(i), StateNone);
    caretTo(*e, 2, 1);
    e->Surface()->setFocus();
    QTest::keyClicks(e->Surface(), QStringLiteral("/*"));
    EXPECT_EQ(e->List(2), QStringLiteral("/*select a2 from t"));
    for (int i = 3; i <= 12; ++i) {
        EXPECT_EQ(e->GetLineKind(i), 39) << i;
        // Inside the comment the keywords are no longer coloured as keywords.
        EXPECT_FALSE(e->Lines().text(i).contains(ClassMark(1))) << i;
    }
    EXPECT_EQ(e->GetLineKind(2), StateNone);

    // Closing the comment on line 5 gives the lines below their keywords back.
    caretTo(*e, 5, 1);
    QTest::keyClicks(e->Surface(), QStringLiteral("*/"));
    for (int i = 3; i <= 5; ++i)
        EXPECT_EQ(e->GetLineKind(i), 39) << i;
    for (int i = 6; i <= 12; ++i) {
        EXPECT_EQ(e->GetLineKind(i), StateNone) << i;
        EXPECT_TRUE(e->Lines().text(i).contains(ClassMark(1))) << i;
    }

    // Four steps, one for each of the four typed characters; undoing them also has to reset every
    // line's kind.
    EXPECT_EQ(undoAll(*e), 4);
    EXPECT_EQ(linesOf(*e), text);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(e->GetLineKind(i), StateNone) << i;
}

TEST(EditorCore, EnterCarriesTheStateOfACommentToTheNewLine)
{
    auto e = shownEditor(10);
    load(*e, {QStringLiteral("/* open"), QStringLiteral("middle"), QStringLiteral("close */"),
              QStringLiteral("select 1")});
    caretTo(*e, 2, 4);
    key(*e, 13);
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("/* open"), QStringLiteral("mid"), QStringLiteral("dle"),
                                        QStringLiteral("close */"), QStringLiteral("select 1")}));
    EXPECT_EQ(e->GetLineKind(3), 39);
    EXPECT_EQ(e->GetLineKind(4), 39);
    EXPECT_EQ(e->GetLineKind(5), StateNone);

    // Joining the opener's line away uncomments everything below it.
    caretTo(*e, 1, 1);
    // Two deletes at the very start remove "/" and then "*", so the opener is gone and " open" is
    // left.
    key(*e, 0);
    key(*e, 0);
    EXPECT_EQ(e->List(1), QStringLiteral(" open"));
    for (int i = 2; i <= 5; ++i)
        EXPECT_EQ(e->GetLineKind(i), StateNone) << i;
}

TEST(EditorCore, UndoHistoryThroughTheControlKeepsNinetyTwoStepsAfterTheCap)
{
    auto e = shownEditor(10);
    load(*e, {QString()});
    caretTo(*e, 1, 1);
    // 102 keystrokes cycle through the letters, so the first ten are 'a' to 'j'.
    for (int i = 0; i < 102; ++i)
        key(*e, 'a' + i % 26);
    ASSERT_EQ(Len(e->List(1)), 102);
    // The history keeps 92 steps, so the ten oldest keystrokes fall off and stay in the text after
    // everything is undone.
    EXPECT_EQ(e->Core().Log().count(), 92);
    EXPECT_EQ(undoAll(*e), 92);
    // The ten oldest keystrokes can no longer be undone.
    EXPECT_EQ(e->List(1), QStringLiteral("abcdefghij"));
    e->Core().UndoEdit(); // nothing left: only a beep
    EXPECT_EQ(e->List(1), QStringLiteral("abcdefghij"));
}

// Redo inserts the text that the history stored for the step. Replacing the clipboard between undo
// and redo proves the clipboard is not read again.
TEST(EditorCore, RedoOfAnUndonePasteInsertsTheRemovedTextNotTheClipboard)
{
    auto e = shownEditor(10);
    load(*e, {QStringLiteral("xy")});
    caretTo(*e, 1, 2);
    setClipboard(QStringLiteral("P1\rP2"));
    paste(*e);
    const QStringList pasted = {QStringLiteral("xP1"), QStringLiteral("P2y")};
    ASSERT_EQ(linesOf(*e), pasted);
    e->Core().UndoEdit();
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("xy")}));
    setClipboard(QStringLiteral("other"));
    e->Core().RedoEdit();
    EXPECT_EQ(linesOf(*e), pasted);
    e->Core().UndoEdit();
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("xy")}));
    e->Core().RedoEdit();
    EXPECT_EQ(linesOf(*e), pasted);
    e->Core().RedoEdit(); // nothing to redo
    EXPECT_EQ(linesOf(*e), pasted);

    // Two pastes undone and redone: each redo puts back its own text.
    load(*e, {QStringLiteral("-")});
    caretTo(*e, 1, 2);
    setClipboard(QStringLiteral("A"));
    paste(*e);
    e->Core().CaretToInsertEnd();
    setClipboard(QStringLiteral("B\rC"));
    paste(*e);
    const QStringList both = {QStringLiteral("-AB"), QStringLiteral("C")};
    ASSERT_EQ(linesOf(*e), both);
    undoAll(*e);
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("-")}));
    setClipboard(QStringLiteral("junk"));
    // After undoAll, each redo replays one paste in order: first "A" alone, then "B\rC".
    e->Core().RedoEdit();
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("-A")}));
    e->Core().RedoEdit();
    EXPECT_EQ(linesOf(*e), both);
}

TEST(EditorCore, AnEditWithASelectionRemovesTheSelectionFirst)
{
    struct Case {
        const char *name;
        int code;
        QStringList after;
        int undoSteps;
    };
    // Selecting columns 2 to 5 of "abcdef" removes "bcd" and leaves "aef". Backspace and delete
    // only remove the selection (one step), while a typed character or enter removes it and then
    // inserts (two steps).
    const std::vector<Case> cases = {
        {"backspace", 8, {QStringLiteral("aef")}, 1},
        {"delete", 0, {QStringLiteral("aef")}, 1},
        {"typed character", 'X', {QStringLiteral("aXef")}, 2},
        {"enter", 13, {QStringLiteral("a"), QStringLiteral("ef")}, 2},
    };
    auto e = shownEditor(10);
    for (const Case &c : cases) {
        load(*e, {QStringLiteral("abcdef")});
        select(*e, 1, 2, 1, 5);
        key(*e, c.code);
        EXPECT_EQ(linesOf(*e), c.after) << c.name;
        // The edit clears the selection as well as its text.
        EXPECT_FALSE(e->State().hasSelection()) << c.name;
        EXPECT_EQ(undoAll(*e), c.undoSteps) << c.name;
        EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("abcdef")})) << c.name;
    }

    // A selection over several lines replaced by a paste; the caret line follows the selection's start.
    load(*e, {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four")});
    // The selection runs from after "t" in "two" to before "r" in "three", so "wo", the break and
    // "th" go, and "X" goes in between "t" and "ree".
    select(*e, 2, 2, 3, 3);
    setClipboard(QStringLiteral("X"));
    paste(*e);
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("one"), QStringLiteral("tXree"), QStringLiteral("four")}));
    // The caret stays at the selection's start, column 2, before the X, just as a paste leaves it
    // where the text went in.
    EXPECT_EQ(caretOf(*e).line, 2);
    EXPECT_EQ(caretOf(*e).col, 2);
    EXPECT_EQ(undoAll(*e), 2);
    EXPECT_EQ(linesOf(*e),
              QStringList({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four")}));
}

TEST(EditorCore, DeletingASelectionOverSeveralLinesJoinsItsEnds)
{
    auto e = shownEditor(10);
    const QStringList text = {QStringLiteral("l1"),     QStringLiteral("l2"),     QStringLiteral("abcdefgh"),
                              QStringLiteral("l4"),     QStringLiteral("l5"),     QStringLiteral("XYZ"),
                              QStringLiteral("l7"),     QStringLiteral("l8")};
    load(*e, text);
    select(*e, 3, 5, 6, 2);
    QSignalSpy changes(e.get(), &ucEditor::Change);
    e->Core().DeleteSelection(false);
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("l1"), QStringLiteral("l2"), QStringLiteral("abcdYZ"),
                                        QStringLiteral("l7"), QStringLiteral("l8")}));
    // The multi-line delete raises a single Change.
    EXPECT_EQ(changes.count(), 1);
    // The vertical scroll range follows the shorter text: 5 with five lines left.
    EXPECT_EQ(e->VScroll()->maximum(), 5);
    e->ClearSelection();
    e->Core().UndoEdit();
    EXPECT_EQ(linesOf(*e), text);
}

TEST(EditorCore, UndoShowsTheCaretWhereTheTextComesBack)
{
    const QStringList text = {QStringLiteral("a"),
                              QStringLiteral("a long line with words, many words and more words, to be scrolled far to the right"),
                              QStringLiteral("b")};
    struct Case {
        const char *name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys; // after End on line 2
        int undos;
    };
    const std::vector<Case> cases = {
        {"line deleted with Alt+Y", {{Qt::Key_Y, Qt::AltModifier}}, 3},
        {"line start selected back and deleted", {{Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_Delete, {}}}, 1},
    };
    auto e = shownEditor(5, ControlBuild::Workbench, 320);
    for (const Case &c : cases) {
        load(*e, text);
        caretTo(*e, 2, 1);
        e->Surface()->setFocus();
        QTest::keyClick(e->Surface(), Qt::Key_End);
        ASSERT_GT(e->HScrollBar()->value(), 0) << c.name;
        for (const auto &[k, m] : c.keys)
            QTest::keyClick(e->Surface(), k, m);
        ASSERT_NE(linesOf(*e), text) << c.name;
        // Undo goes through Ctrl+Z on the surface, so the key handling, and not only UndoEdit, has
        // to put the caret back.
        for (int i = 0; i < c.undos; ++i)
            QTest::keyClick(e->Surface(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(linesOf(*e), text) << c.name;
        EXPECT_EQ(caretOf(*e).line, 2) << c.name;
        EXPECT_EQ(caretOf(*e).col, 1) << c.name;
        // The caret is on the shown part of the surface.
        const int shownFrom = forms::TwipsToPixels(e->Surface()->ViewLeft());
        EXPECT_GE(e->State().CaretX, shownFrom) << c.name;
        EXPECT_LE(e->State().CaretX, shownFrom + e->Surface()->parentWidget()->width()) << c.name;
    }
}

TEST(EditorCore, DeletedTextWithControlCharactersAndCommasComesBackExactly)
{
    auto e = shownEditor(10);
    // The lines mix commas with control codes 1, 2, 3 and 8. Loading through Text keeps them, as
    // the assert below checks, while InsertAtCaret would drop them.
    const QString l1 = QStringLiteral("a,b") + QChar(2) + QStringLiteral("c,") + QChar(3);
    const QString l2 = QChar(3) + QStringLiteral(",d") + QChar(2) + QChar(1);
    const QString l3 = QStringLiteral("e,,f") + QChar(8) + QStringLiteral("g");
    const QStringList text = {l1, l2, l3};
    load(*e, text);
    ASSERT_EQ(linesOf(*e), text);

    struct Case {
        const char *name;
        int line, col, endLine, endCol;
    };
    const Case cases[] = {
        {"over three lines", 1, 2, 3, 6},
        {"within one line", 2, 1, 2, 6},
        {"a whole middle line with its break", 2, 1, 3, 1},
    };
    for (const Case &c : cases) {
        select(*e, c.line, c.col, c.endLine, c.endCol);
        // The selected text is kept so it can be compared after the undo; a match shows the
        // restored characters are the same and in the same places.
        const QString selected = e->SelText();
        e->Core().DeleteSelection(false);
        e->ClearSelection();
        const QStringList deleted = linesOf(*e);
        EXPECT_NE(deleted, text) << c.name;
        e->Core().UndoEdit();
        EXPECT_EQ(linesOf(*e), text) << c.name;
        select(*e, c.line, c.col, c.endLine, c.endCol);
        EXPECT_EQ(e->SelText(), selected) << c.name;
        e->ClearSelection();
        // Redo must produce the same text that the first delete left.
        e->Core().RedoEdit();
        EXPECT_EQ(linesOf(*e), deleted) << c.name;
        e->Core().UndoEdit();
        EXPECT_EQ(linesOf(*e), text) << c.name;
    }

    // A backspace over a control character is undone with that character, not with a keystroke of its code.
    caretTo(*e, 3, 6);
    // In l3 the characters are e , , f \b g, so column 6 is before g and backspace removes the
    // code-8 character, leaving "e,,fg".
    key(*e, 8);
    EXPECT_EQ(e->List(3), QStringLiteral("e,,fg"));
    e->Core().UndoEdit();
    EXPECT_EQ(e->List(3), l3);
}

TEST(EditorCore, PasteOrEmptyingOverAFullyMarkedTextStaysUndoable)
{
    const QStringList old = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
    auto e = shownEditor(10);

    load(*e, old);
    // With every line marked, the paste replaces the whole text: two history steps, and two redos
    // to bring the new text back.
    markAll(*e);
    setClipboard(QStringLiteral("new\rtext"));
    paste(*e);
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("new"), QStringLiteral("text")}));
    EXPECT_EQ(undoAll(*e), 2);
    EXPECT_EQ(linesOf(*e), old);
    e->Core().RedoEdit();
    e->Core().RedoEdit();
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("new"), QStringLiteral("text")}));

    // Delete over the whole text empties it the same way.
    load(*e, old);
    markAll(*e);
    // Emptying the whole text leaves one empty line and a single step that restores all three
    // lines.
    e->Core().EmptyTextUndoable();
    EXPECT_EQ(linesOf(*e), QStringList({QString()}));
    EXPECT_EQ(undoAll(*e), 1);
    EXPECT_EQ(linesOf(*e), old);

    // A long paste, which is loaded as a whole text, keeps the history too.
    load(*e, old);
    markAll(*e);
    // 300 lines are pasted over the marked text; even on this path two undo steps bring the old
    // three lines back.
    setClipboard(numberedLines(300));
    paste(*e);
    EXPECT_EQ(e->ListCount(), 300);
    EXPECT_EQ(undoAll(*e), 2);
    EXPECT_EQ(linesOf(*e), old);

    // An empty clipboard changes nothing, not even a fully marked text.
    load(*e, old);
    markAll(*e);
    // The clipboard is cleared, so the paste has nothing to insert; the marked text stays and the
    // history stays empty.
    QGuiApplication::clipboard()->clear();
    paste(*e);
    EXPECT_EQ(linesOf(*e), old);
    EXPECT_EQ(e->Core().Log().count(), 0);
}

TEST(EditorCore, LongPasteIntoAnEmptyEditorLoadsTheWholeText)
{
    auto e = shownEditor(10);
    load(*e, {QString()});
    const QString big = numberedLines(300);
    // The size check makes sure the text is long enough for the whole-text loading path that this
    // test is about.
    ASSERT_GT(big.size(), 2000);
    setClipboard(big);
    // TextDone fires once, which is what a whole-text load shows here, in contrast to the
    // line-by-line insert of a short text.
    QSignalSpy done(e.get(), &ucEditor::TextDone);
    paste(*e);
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(e->ListCount(), 300); // no empty line after the last line break
    // The text comes back exactly, including its final CR LF, while the line count stays at 300.
    EXPECT_EQ(e->Text(), big);
    EXPECT_EQ(undoAll(*e), 1);
    EXPECT_EQ(linesOf(*e), QStringList({QString()}));

    // A short text is inserted line by line: its last line break leaves an empty last line.
    setClipboard(numberedLines(2));
    paste(*e);
    // The two short lines are followed by the empty line that the trailing break makes.
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("line 1"), QStringLiteral("line 2"), QString()}));
}

TEST(EditorCore, LockedEditorRefusesEveryTextChange)
{
    const QStringList text = {QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("ghi")};
    auto e = shownEditor(10);
    load(*e, text);
    caretTo(*e, 2, 2);
    // 'Z' typed at column 2 of "def" makes one history step. Its index of 1 must survive every
    // locked action, including locked undo and redo.
    key(*e, 'Z'); // one step to undo and redo while locked
    const QStringList before = linesOf(*e);
    setClipboard(QStringLiteral("clip\rboard"));

    struct Case {
        const char *name;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"insert", [&] { QString t = QStringLiteral("zz"); e->Core().InsertAtCaret(t); }},
        {"paste", [&] { paste(*e); }},
        {"typed character", [&] { key(*e, 'q'); }},
        {"backspace", [&] { key(*e, 8); }},
        {"delete", [&] { key(*e, 0); }},
        {"enter", [&] { key(*e, 13); }},
        {"key press", [&] { int k = 'w'; e->Core().KeyPress(k); }},
        {"keys on the surface", [&] { QTest::keyClicks(e->Surface(), QStringLiteral("uv")); }},
        {"delete selection", [&] { select(*e, 1, 1, 2, 2); e->Core().DeleteSelection(true); e->ClearSelection(); }},
        {"insert text", [&] { e->InsertText(2, QStringLiteral("xx")); }},
        {"delete current line", [&] { e->Core().DeleteCurrentLine(); }},
        {"empty the text", [&] { markAll(*e); e->Core().EmptyTextUndoable(); }},
        {"undo", [&] { e->Core().UndoEdit(); }},
        {"redo", [&] { e->Core().RedoEdit(); }},
        {"replace line", [&] { e->ReplaceItem(3, QStringLiteral("new"), false); }},
    };
    // Each case locks, acts and unlocks before checking, so the checks themselves run on an
    // unlocked editor.
    for (const Case &c : cases) {
        caretTo(*e, 2, 2);
        e->Locked = true;
        QSignalSpy changes(e.get(), &ucEditor::Change);
        c.act();
        e->Locked = false;
        EXPECT_EQ(linesOf(*e), before) << c.name;
        EXPECT_EQ(e->Core().Log().index(), 1) << c.name;
        EXPECT_FALSE(e->State().hasSelection()) << c.name;
        // Replacing a line is the only action that is not checked for a Change signal.
        if (std::string(c.name) != "replace line")
            EXPECT_EQ(changes.count(), 0) << c.name;
        // The mark bits are cleared after each case because "empty the text" marks every line, and
        // a left-over mark would turn the next case into a whole-text edit.
        for (int i = 1; i <= e->ListCount(); ++i)
            e->Lines().setState(i, e->Lines().state(i) & ~LineMarkBit);
    }
    // Unlocked again, the same history still works.
    e->Core().UndoEdit();
    EXPECT_EQ(linesOf(*e), text);
}

TEST(EditorCore, EnterStartsTheNewLineWithTheIndentationAbove)
{
    auto e = shownEditor(10);
    load(*e, {QStringLiteral("\t  select a"), QStringLiteral("x")});
    // The caret goes one past the end of the first line, so the enter adds a new line below and
    // does not split the line.
    caretTo(*e, 1, Len(e->List(1)) + 1);
    e->Surface()->setFocus();
    QTest::keyClick(e->Surface(), Qt::Key_Return);
    // The tab and two spaces before "select" are copied to the new line, and the caret ends at
    // column 4, after those three characters.
    EXPECT_EQ(e->List(2), QStringLiteral("\t  "));
    EXPECT_EQ(caretOf(*e).line, 2);
    EXPECT_EQ(caretOf(*e).col, 4);
    QTest::keyClicks(e->Surface(), QStringLiteral("b"));
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("\t  select a"), QStringLiteral("\t  b"), QStringLiteral("x")}));
    // Undo takes the letter, the indentation and the line break back one by one.
    EXPECT_EQ(undoAll(*e), 5);
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("\t  select a"), QStringLiteral("x")}));

    // A line that begins with a keyword has no indentation to copy.
    load(*e, {QStringLiteral("select a")});
    caretTo(*e, 1, 9);
    QTest::keyClick(e->Surface(), Qt::Key_Return);
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("select a"), QString()}));
}

TEST(EditorCore, KeyPressEntryFiltersCodesAndAsksTheHost)
{
    auto e = shownEditor(10);
    int replaceWith = -1;
    // The host handler receives the code by reference. The test replaces it with replaceWith when
    // that is 0 or more; 0 cancels the key, as the "host cancels" case shows.
    QObject::connect(e.get(), &ucEditor::KeyPress, e.get(), [&](int &k) {
        if (replaceWith >= 0)
            k = replaceWith;
    });
    struct Case {
        const char *name;
        int code;
        int hostAnswer; // -1: the host leaves the code
        bool skip;      // SkipKeyPress set before
        QString line;   // the line "ab" afterwards, caret before b
    };
    // Every case starts from "ab" with the caret before b. Tab goes in, codes 2 and 22 are
    // dropped, and backspace removes "a".
    const std::vector<Case> cases = {
        {"letter", 'x', -1, false, QStringLiteral("axb")},
        {"tab", 9, -1, false, QStringLiteral("a\tb")},
        {"control code", 2, -1, false, QStringLiteral("ab")},
        {"Ctrl+letter code", 22, -1, false, QStringLiteral("ab")},
        {"backspace", 8, -1, false, QStringLiteral("b")},
        {"host changes the code", 'x', 'y', false, QStringLiteral("ayb")},
        {"host cancels", 'x', 0, false, QStringLiteral("ab")},
        {"swallowed after a command key", 'x', -1, true, QStringLiteral("ab")},
    };
    for (const Case &c : cases) {
        load(*e, {QStringLiteral("ab")});
        caretTo(*e, 1, 2);
        replaceWith = c.hostAnswer;
        e->State().SkipKeyPress = c.skip;
        int code = c.code;
        e->SurfaceKeyPress(code);
        EXPECT_EQ(e->List(1), c.line) << c.name;
        // SurfaceKeyPress clears SkipKeyPress every time, whether the key was swallowed or not.
        EXPECT_FALSE(e->State().SkipKeyPress) << c.name;
    }
    replaceWith = -1;

    // Esc drops a selection (the caret at its start) and types nothing; while the delayed caret placement runs
    // the selection stays.
    for (const bool timerRuns : {false, true}) {
        load(*e, {QStringLiteral("abcd")});
        select(*e, 1, 2, 1, 4);
        if (timerRuns)
            e->CaretTimer()->start();
        int esc = 27;
        e->SurfaceKeyPress(esc);
        // The timer is stopped before the checks so that it cannot fire later and change the next
        // case.
        e->CaretTimer()->stop();
        EXPECT_EQ(e->List(1), QStringLiteral("abcd")) << timerRuns;
        EXPECT_EQ(e->State().hasSelection(), timerRuns);
        if (!timerRuns)
            EXPECT_EQ(e->State().CaretCol, 2);
    }

    // While the delayed caret placement runs, the key waits for it.
    load(*e, {QStringLiteral("ab")});
    caretTo(*e, 1, 2);
    e->CaretTimer()->start();
    int code = 'k';
    e->SurfaceKeyPress(code);
    EXPECT_EQ(e->List(1), QStringLiteral("ab"));
    // The key is not typed while the timer runs; it is kept in PendingKey to be handled after it.
    EXPECT_EQ(e->State().PendingKey, 'k');
    e->CaretTimer()->stop();
}

TEST(EditorCore, DeleteCurrentLineRemovesItAndUndoBringsItBack)
{
    auto e = shownEditor(10);
    const QStringList text = {QStringLiteral("a"), QStringLiteral("b, c"), QStringLiteral("d")};
    load(*e, text);
    caretTo(*e, 2, 3);
    e->Core().DeleteCurrentLine();
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("a"), QStringLiteral("d")}));
    EXPECT_EQ(caretOf(*e).line, 2);
    EXPECT_EQ(caretOf(*e).col, 1);
    undoAll(*e);
    EXPECT_EQ(linesOf(*e), text);
    // Redoing the emptied line's empty insertion must not paste the clipboard.
    setClipboard(QStringLiteral("junk"));
    while (e->Core().Log().canRedo())
        e->Core().RedoEdit();
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("a"), QStringLiteral("d")}));

    // On the one-character line "d", the selection spans columns 1 to 2, its end one past the last
    // character.
    e->Core().SelectCurrentLine();
    EXPECT_EQ(e->State().SelStartLine, 2);
    EXPECT_EQ(e->State().SelEndLine, 2);
    EXPECT_EQ(e->State().SelStartCol, 1);
    EXPECT_EQ(e->State().SelEndCol, 2);
}

TEST(EditorCore, DeletingTheLastLineEmptiesItAndRepaintsItAsTheCaretLine)
{
    auto e = shownEditor(10);
    load(*e, {QStringLiteral("a"), QStringLiteral("last line")});
    caretTo(*e, 2, 3);
    e->State().HasFocus = false; // the caret line is then drawn with a frame, unlike a selected line
    e->Redraw();
    // Deleting the last line empties it and leaves it in place, since the text keeps at least its
    // two rows.
    e->Core().DeleteCurrentLine();
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("a"), QString()}));
    EXPECT_FALSE(e->State().hasSelection());
    // The row shows what a full repaint shows: no trace of the line selected while it was replaced.
    const QRect row(0, forms::TwipsToPixels(e->State().LineHeight), e->Surface()->width(),
                    forms::TwipsToPixels(e->State().LineHeight));
    const QImage shown = e->Surface()->Image().copy(row);
    e->Redraw();
    // The image is compared before and after a full Redraw, so any stale pixels left by the edit
    // would make them differ.
    EXPECT_TRUE(shown == e->Surface()->Image().copy(row));
    undoAll(*e);
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("a"), QStringLiteral("last line")}));
}

TEST(EditorCore, ReplaceItemReplacesTheLineItNames)
{
    auto e = shownEditor(10);
    const QStringList text = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                              QStringLiteral("four")};
    load(*e, text);
    caretTo(*e, 1, 2);
    setClipboard(QStringLiteral("junk"));
    e->ReplaceItem(4, QStringLiteral("FOUR"), false);
    e->ReplaceItem(2, QString(), false);
    EXPECT_EQ(linesOf(*e), QStringList({QStringLiteral("one"), QString(), QStringLiteral("three"),
                                        QStringLiteral("FOUR")}));
    EXPECT_EQ(caretOf(*e).line, 2);
    undoAll(*e);
    EXPECT_EQ(linesOf(*e), text);
}

TEST(EditorCore, TypingPastTheRightEdgeScrollsTheViewAlong)
{
    auto e = shownEditor(10, ControlBuild::Workbench, 320);
    load(*e, {QString()});
    caretTo(*e, 1, 1);
    e->Surface()->setFocus();
    int typed = 0;
    // Types 'm' until the horizontal scroll bar first moves, with a limit of 200 keys. After each
    // key the caret must still lie within the surface's width in pixels.
    while (e->HScrollBar()->value() == 0 && typed < 200) {
        key(*e, 'm');
        ++typed;
        ASSERT_LE(e->State().CaretX, forms::TwipsToPixels(e->Surface()->ScaleWidth())) << typed;
    }
    EXPECT_LT(typed, 200);
    EXPECT_EQ(e->HScrollBar()->value(), 10);
    // Each 'm' moved the caret one column from column 1, so it ends one past the count typed.
    EXPECT_EQ(e->State().CaretCol, typed + 1);
    // The caret is on the part of the surface that is shown.
    const int shownFrom = forms::TwipsToPixels(e->Surface()->ViewLeft());
    EXPECT_GE(e->State().CaretX, shownFrom);
}

TEST(EditorCore, TheViewFollowsTheCaretAcrossTheTopAndBottomRows)
{
    auto e = shownEditor(5);
    // Splitting on CR LF with SkipEmptyParts drops the empty piece after the final break, giving
    // exactly 20 lines.
    load(*e, numberedLines(20).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    EditorState &s = e->State();

    // Backspace at the start of the top row joins into the line above, which comes into view.
    s.TopLine = s.CurLine = 10;
    s.CurRow = 1;
    s.CaretCol = 1;
    e->Redraw();
    key(*e, 8);
    EXPECT_EQ(e->List(9), QStringLiteral("line 9line 10"));
    EXPECT_EQ(s.CurLine, 9);
    EXPECT_EQ(s.TopLine, 9);
    EXPECT_EQ(s.CurRow, 1);
    EXPECT_EQ(s.CaretCol, 7);

    // Enter on the bottom row scrolls one line.
    caretTo(*e, 12, 1);
    s.TopLine = 8;
    s.CurRow = 5;
    e->Redraw();
    ASSERT_EQ(s.CurLine, 12);
    key(*e, 13);
    // After the enter the view scrolls down by one line and the caret stays on row 5.
    EXPECT_EQ(s.CurLine, 13);
    EXPECT_EQ(s.CurRow, 5);
    EXPECT_EQ(s.TopLine, 9);
    EXPECT_EQ(e->List(13), QStringLiteral("line 13"));
}

TEST(EditorCore, APasteRepaintsTheRowsItMovesDown)
{
    auto e = shownEditor(10);
    load(*e, {QStringLiteral("a"), QString(), QStringLiteral("c")});
    caretTo(*e, 1, 2);
    const EditorState &s = e->State();
    const double lh = s.LineHeight;
    // The first seven text colours are what inkOnRow counts as ink, against the first background
    // colour.
    const std::vector<forms::Color> ink(s.TextColors.begin(), s.TextColors.begin() + 7);
    // Counts the ink pixels in a box as wide as " WWWW" on the given 1-based row, adding up the
    // counts for every ink colour.
    auto inkOnRow = [&](int row) {
        const double w = e->Surface()->TextWidth(QStringLiteral(" WWWW"));
        int n = 0;
        for (int c : inkByColour(e->Surface(), 0, lh * (row - 1), w, lh * row, s.BackColors[0], ink))
            n += c;
        return n;
    };
    ASSERT_EQ(inkOnRow(2), 0);
    setClipboard(QStringLiteral("\rWWWW"));
    paste(*e);
    ASSERT_EQ(linesOf(*e), QStringList({QStringLiteral("a"), QStringLiteral("WWWW"), QString(), QStringLiteral("c")}));
    EXPECT_GT(inkOnRow(2), 20);
    // Row 3 now shows the empty line moved down, so none of the old or new ink may be left on it.
    EXPECT_EQ(inkOnRow(3), 0);
    e->Core().UndoEdit();
    // The undo has to clear row 2 again.
    EXPECT_EQ(inkOnRow(2), 0);
}
