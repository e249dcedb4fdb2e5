// The editor's mouse on a real control: caret placement by click, Shift+click and drag selection, automatic
// scrolling, Ctrl-drag and gutter line marks, panning, the font-size drag, the gutter hint, the shake gesture, the
// double click and the help viewer's click, and the pop-up menu's entries, captions and commands.
#include "controls/editor/ColourMarks.h"
#include "controls/editor/EditorCaret.h"
#include "controls/tests/editor_test_support.h"
#include "platform/ProgramFolder.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextHelpers.h"
#include "tests/support/TestHome.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <cmath>

using namespace edtest;
using editor::LineMarkBit;
using vb::Chr;
using vb::Left;

namespace {

// Drives a shown editor control with synthetic mouse and key events and checks its state, its
// painted pixels, its pop-up menu and the signals and hooks it fires. Each test calls open first,
// which builds a fresh ObservingEditor, ties its TickCount to the fixture's now field and replaces
// the menu's ShowPopup with a recorder that fills menu; choose later swaps that recorder for one
// that triggers a named entry. Positions are worked out in twips from line heights and text
// widths, then turned into pixels by px before press, move, release and click deliver them. Timers
// are stepped by fire rather than waited for, and time-gated behaviour is reached only by adding
// to now. Q is the character the caption checks put around a word.
const QChar Q(34);

// An editor whose hooks for the separately built commands record their calls.
class ObservingEditor : public ucEditor {
public:
    using ucEditor::ucEditor;
    // Codes passed to QuickSearch, in call order; the shake test expects exactly one entry after
    // the gesture timer fires.
    QList<int> quickSearches;
    // Names of the overridden commands in call order; EntriesRunTheirCommands clears it before
    // each entry and expects exactly one name afterwards.
    QStringList hooks;

    void QuickSearch(int code) override { quickSearches << code; }
    void FindCommand() override { hooks << QStringLiteral("FindCommand"); }
    void SearchHere() override { hooks << QStringLiteral("SearchHere"); }
    void LogicalSearch() override { hooks << QStringLiteral("LogicalSearch"); }
    void OpenItem() override { hooks << QStringLiteral("OpenItem"); }
    void GotoLabel() override { hooks << QStringLiteral("GotoLabel"); }
    void GotoPrevious() override { hooks << QStringLiteral("GotoPrevious"); }
    void GotoProcedure() override { hooks << QStringLiteral("GotoProcedure"); }
    void GotoDeclaration() override { hooks << QStringLiteral("GotoDeclaration"); }
    void QuickView() override { hooks << QStringLiteral("QuickView"); }
    void QuickInfo() override { hooks << QStringLiteral("QuickInfo"); }
    void SelectFromSearchList() override { hooks << QStringLiteral("SelectFromSearchList"); }
    void ShowSelectedLines() override { hooks << QStringLiteral("ShowSelectedLines"); }
    void CreateBookmark() override { hooks << QStringLiteral("CreateBookmark"); }
    void GotoBookmarks() override { hooks << QStringLiteral("GotoBookmarks"); }
    // FormatMode is read when the hook runs, so the entry shows which mode the menu command set
    // before calling: the test expects 0 for Format Code, 1 for Comment and 2 for Uncomment.
    void FormatCode() override { hooks << QStringLiteral("FormatCode:") + QString::number(State().FormatMode); }
};

// What the pop-up menu showed: captions and enabled states of its entries at the moment it opened.
struct MenuSnapshot {
    // Number of times the pop-up was opened; it counts across openings until a test resets the
    // whole snapshot.
    int shown = 0;
    // Keyed by action object name; a later opening overwrites the earlier values, and a name never
    // recorded reads as an empty caption through the non-const operator[].
    QMap<QString, QString> caption;
    // Reading a name that was never recorded inserts and returns false, so an entry missing from
    // the menu looks disabled.
    QMap<QString, bool> enabled;
};

// Each test gets a fresh fixture, so now starts at 100000 and menu is empty at the start of every
// test.
class EditorMouseTest : public ::testing::Test {
protected:
    // The editor's clock: time passes only where a test says so, however slowly the machine delivers events.
    quint32 now = 100000;
    // Replaced by every call to open, which destroys the previous editor; the help viewer test
    // relies on this to start each case afresh.
    std::unique_ptr<ObservingEditor> e;
    MenuSnapshot menu;

    // Must run before any other helper, since they all go through e; build chooses which variant
    // of the control the test gets, and the help viewer tests pass ControlBuild::HelpViewer here.
    void open(int rows, const QString &text, ControlBuild build = ControlBuild::Workbench)
    {
        e = shownEditorOf<ObservingEditor>(rows, build);
        // Captures this, so each later now += 330 is seen by the editor as 330 milliseconds
        // passed, with no real waiting.
        e->TickCount = [this] { return now; };
        e->Text(text);
        // Handles the events queued by showing and filling the editor before any test reads sizes,
        // positions or pixels.
        QApplication::processEvents();
        // The menu never blocks: it records what it shows and returns as a closed menu does.
        e->Menu().ShowPopup = [this](QMenu *m, const QPoint &) {
            ++menu.shown;
            // findChildren searches the menu's child objects recursively, not only its direct
            // actions.
            for (QAction *a : m->findChildren<QAction *>()) {
                // Only actions whose object name starts with "mnu" are recorded; unnamed actions
                // such as separators are skipped.
                if (a->objectName().startsWith(QLatin1String("mnu"))) {
                    menu.caption[a->objectName()] = a->text();
                    menu.enabled[a->objectName()] = a->isEnabled();
                }
            }
        };
    }
    // Makes the menu choose an entry when it opens.
    void choose(const QString &entry)
    {
        // Replaces the recorder, so captions and enabled states are no longer recorded after
        // choose, while shown still counts each opening.
        e->Menu().ShowPopup = [this, entry](QMenu *, const QPoint &) {
            ++menu.shown;
            // The entry is looked up by name each time the menu opens; if it is missing, the fatal
            // assertion returns from the hook without triggering anything.
            QAction *a = e->Menu().item(entry);
            ASSERT_NE(a, nullptr) << entry.toStdString();
            // The command runs synchronously inside the hook, so its effect is visible as soon as
            // the right click that opened the menu returns.
            a->trigger();
        };
    }

    forms::PictureBox *pic() const { return e->Surface(); }
    // Row height in twips: rowMid and lineY add it to other twip values, and px divides the result
    // by TwipsPerPixel.
    double lh() const { return e->State().LineHeight; }
    // Width of the first n characters of a blank followed by the line: the left edge of column n on the row.
    double W(int line, int n) const { return pic()->TextWidth(Left(QStringLiteral(" ") + e->List(line), n)); }
    // Rows count from 1: row 1's middle is lh/2, row 3's is 2.5 * lh.
    double rowMid(int row) const { return (row - 1) * lh() + lh() / 2; }
    // Twips of the row's middle for the screen row of a line.
    double lineY(int line) const { return rowMid(line - e->State().TopLine + 1); }
    // A point inside character c of the line, at the given fraction of its width.
    QPoint inChar(int line, int c, double frac = 0.5) const
    {
        // frac picks a point across the character's width: the click test expects 0.25 to put the
        // caret before the character and 0.75 after it.
        const double x = W(line, c) + (W(line, c + 1) - W(line, c)) * frac;
        return px(x, lineY(line));
    }
    // Converts twips to the pixel that contains them, in the widget's local coordinates.
    static QPoint px(double xTwips, double yTwips)
    {
        // Flooring keeps the point inside the pixel that holds the twip position; at 15 twips per
        // pixel, 1005 twips would give pixel 67.
        return QPoint(int(std::floor(xTwips / forms::TwipsPerPixel)), int(std::floor(yTwips / forms::TwipsPerPixel)));
    }

    // Used where QTest has no helper for the needed event: moves that carry held buttons and moves
    // with no button at all.
    void send(QWidget *w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = {})
    {
        // The global position is mapped from the widget so that handlers reading either the local
        // or the global position see the same point.
        QMouseEvent me(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, mods);
        // sendEvent delivers at once, so the editor's state already reflects the event when send
        // returns.
        QApplication::sendEvent(w, &me);
    }
    void move(QPoint p, Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        // Move events carry NoButton as their button and the held buttons in buttons; the default
        // LeftButton makes a move part of a left drag.
        send(pic(), QEvent::MouseMove, p, Qt::NoButton, buttons, mods);
    }
    // A move with no button held, used for the gutter hint and the shake gesture, which react to
    // plain pointer movement.
    void hover(QWidget *w, QPoint p) { send(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    void press(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(pic(), b, mods, p);
    }
    void release(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(pic(), b, mods, p);
    }
    void click(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton)
    {
        // mouseClick sends a press and then a release at the same point.
        QTest::mouseClick(pic(), b, mods, p);
    }
    // Press, release, the double click's second press and its release, as the window system delivers them.
    void doubleClick(QPoint p)
    {
        click(p);
        QTest::mouseDClick(pic(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(pic(), Qt::LeftButton, {}, p);
    }
    // Goes through the same press and release path as click, so the caret and MenuLine logic of a
    // press applies before the menu opens.
    void rightClick(QPoint p) { click(p, {}, Qt::RightButton); }

    // Start line, start column, end line, end column; the expected values always list the earlier
    // end first, even for a leftward drag, as the drag test shows.
    struct Sel {
        int sl, sc, el, ec;
        bool operator==(const Sel &o) const { return sl == o.sl && sc == o.sc && el == o.el && ec == o.ec; }
    };
    Sel selection() const
    {
        const auto &st = e->State();
        return {st.SelStartLine, st.SelStartCol, st.SelEndLine, st.SelEndCol};
    }
    QList<int> marked() const
    {
        QList<int> m;
        for (int i = 1; i <= e->ListCount(); ++i)
            if (e->Lines().isMarked(i))
                m << i;
        return m;
    }
    // The background at the right end of a line's row, clear of its text.
    forms::Color rowBack(int line) const { return pixel(pic(), pic()->ScaleWidth() - 100, lineY(line)); }

    // Polls done every 20 ms while qWait keeps handling events, for at most ms milliseconds (10 s
    // by default).
    template <class F>
    bool waitFor(F done, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QTest::qWait(20);
        // done is checked once more after the loop, so a condition met right at the timeout still
        // counts.
        return done();
    }
};

} // namespace

// Lets gtest print a QList<int> in failure messages, e.g. {3 4 5 6 } for a marked() result.
inline void PrintTo(const QList<int> &l, std::ostream *os)
{
    *os << '{';
    for (int i : l)
        *os << i << ' ';
    *os << '}';
}

// ---------------------------------------------------------------------------------------------------------------
// Clicks

TEST_F(EditorMouseTest, ClickPutsTheCaretByTheHalfOfTheCharacterHit)
{
    // Two lines in eight rows: the first six characters wide, the second two.
    open(8, QStringLiteral("abcdef\r\nxy\r\n"));
    struct Case {
        int line;
        int ch;
        double frac;
        int col;
    };
    // Each case lands at frac of character ch: {1, 3, 0.25, 3} hits the left quarter of c and puts
    // the caret before it at column 3; {1, 3, 0.75, 4} hits the right part and puts it after, at
    // column 4; {1, 6, 0.8, 7} goes past the sixth and last character of "abcdef" to column 7.
    const std::vector<Case> cases = {
        {1, 3, 0.25, 3}, {1, 3, 0.75, 4}, {1, 1, 0.2, 1}, {1, 6, 0.8, 7},
        {2, 1, 0.75, 2}, {2, 2, 0.25, 2},
    };
    for (const Case &c : cases) {
        click(inChar(c.line, c.ch, c.frac));
        // Every click starts with no selection, and none of them creates one.
        EXPECT_EQ(e->State().CurLine, c.line) << c.ch << ' ' << c.frac;
        EXPECT_EQ(e->State().CurRow, c.line);
        EXPECT_EQ(e->State().CaretCol, c.col) << "line " << c.line << " char " << c.ch << " at " << c.frac;
        EXPECT_FALSE(e->State().hasSelection());
    }
    // Right of the line end: after the last character.
    click(px(W(1, 7) + 300, lineY(1)));
    EXPECT_EQ(e->State().CaretCol, 7);
    click(px(W(2, 3) + 900, lineY(2)));
    EXPECT_EQ(e->State().CurLine, 2);
    EXPECT_EQ(e->State().CaretCol, 3);
    // A press below the last line changes nothing.
    click(px(W(1, 2), rowMid(5)));
    EXPECT_EQ(e->State().CurLine, 2);
    EXPECT_EQ(e->State().CaretCol, 3);
}

TEST_F(EditorMouseTest, ClickOnTheStripBelowTheLastFullRowTakesTheLastRow)
{
    // The surface runs a few pixels past its last full row; a click there must not make the half-hidden line
    // below current (the caret would leave the view and Down would not bring it back).
    open(30, numberedLines(60));
    // A reference to the state of the one editor this test opens, so it stays valid and shows
    // later changes.
    const auto &s = e->State();
    // The surface must be taller than 30 full rows, otherwise there is no partial strip to click
    // on.
    ASSERT_GT(pic()->height(), forms::TwipsToPixels(30 * lh()));
    // The surface's last pixel row, inside the strip below row 30.
    click(QPoint(40, pic()->height() - 1));
    EXPECT_EQ(s.CurRow, 30);
    EXPECT_EQ(s.CurLine, 30);
    // The caret's top in pixels plus one row height must still fit on the surface, so the whole
    // caret stays in view.
    EXPECT_LE(s.CaretY + forms::TwipsToPixels(lh()), pic()->height());
    QTest::keyClick(pic(), Qt::Key_Down);
    EXPECT_EQ(s.CurLine, 31);
    EXPECT_EQ(s.CurRow, 30);
    EXPECT_EQ(s.TopLine, 2);
    // The right button offers the last full row's line too.
    rightClick(QPoint(40, pic()->height() - 1));
    EXPECT_EQ(s.MenuLine, 31);
}

TEST_F(EditorMouseTest, ClickMovesTheCurrentLineHighlight)
{
    open(8, QStringLiteral("one\r\ntwo\r\nthree\r\n"));
    // BackColors[0] is the plain row background and CurLineBack the current line's; they must
    // differ for the check below to mean anything.
    const forms::Color normal = e->State().BackColors[0];
    const forms::Color current = e->State().CurLineBack;
    ASSERT_NE(normal, current);
    click(inChar(3, 2));
    EXPECT_EQ(rowBack(1), forms::ResolveColor(normal));
    EXPECT_NE(rowBack(3), forms::ResolveColor(normal)); // the current row is highlighted (with or without focus)
}

TEST_F(EditorMouseTest, ShiftClickSnapsToWholeWords)
{
    // Two lines made of two three-letter words each, so a Shift-click always lands inside or next
    // to a word it can snap to.
    open(8, QStringLiteral("abc def\r\nghi jkl\r\n"));
    struct Case {
        int fromLine, fromCh;
        int toLine, toCh;
        Sel expected;
        QString text;
    };
    const std::vector<Case> cases = {
        {1, 1, 1, 6, {1, 1, 1, 8}, QStringLiteral("abc def")},
        {1, 6, 1, 2, {1, 1, 1, 8}, QStringLiteral("abc def")},
        {1, 2, 2, 2, {1, 1, 2, 4}, QStringLiteral("abc def\r\nghi")},
        {2, 6, 1, 6, {1, 5, 2, 8}, QStringLiteral("def\r\nghi jkl")},
    };
    for (const Case &c : cases) {
        // The plain click also clears the previous case's selection, which the next assertion
        // checks.
        click(inChar(c.fromLine, c.fromCh, 0.25));
        ASSERT_FALSE(e->State().hasSelection());
        click(inChar(c.toLine, c.toCh, 0.25), Qt::ShiftModifier);
        EXPECT_EQ(selection(), c.expected) << c.fromCh << "->" << c.toCh;
        EXPECT_EQ(e->SelText(), c.text);
        // After each Shift-click, PointerBusy is false again.
        EXPECT_FALSE(e->Mouse().PointerBusy);
    }
    // Shift+click on the caret position itself makes no selection.
    click(inChar(1, 3, 0.25));
    click(inChar(1, 3, 0.25), Qt::ShiftModifier);
    EXPECT_FALSE(e->State().hasSelection());
    EXPECT_EQ(e->State().CaretCol, 3);
}

TEST_F(EditorMouseTest, ShiftClickThatSnapsToNothingLeavesTheCaretShown)
{
    // Between two blanks both ends snap onto the same column: nothing is selected, and the caret stays in view.
    open(8, QStringLiteral("a  b\r\nxyz\r\n"));
    // In "a  b", character 2 is the first blank, so the click puts the caret at column 2.
    click(inChar(1, 2, 0.25));
    ASSERT_EQ(e->State().CaretCol, 2);
    // The Shift-click at column 3 falls between the two blanks; both ends snap to column 3, so
    // nothing is selected and the caret moves there.
    click(inChar(1, 3, 0.25), Qt::ShiftModifier);
    EXPECT_FALSE(e->State().hasSelection());
    EXPECT_EQ(e->State().CaretCol, 3);
    // The shared caret still belongs to this editor's surface and is visible after the Shift-click
    // that selected nothing.
    EXPECT_EQ(editor::EditorCaret::Owner(), pic());
    EXPECT_TRUE(editor::EditorCaret::IsShown());
    EXPECT_FALSE(e->Mouse().PointerBusy);
}

// ---------------------------------------------------------------------------------------------------------------
// Drags

TEST_F(EditorMouseTest, DragSelectsOnlyAfterThreeHundredMilliseconds)
{
    open(8, QStringLiteral("abcdefgh\r\nijkl\r\n"));
    // No time passes between press and moves, so none of them is late enough to start a selection,
    // even across lines.
    press(inChar(1, 2, 0.25));
    move(inChar(1, 6));
    move(inChar(2, 3));
    move(inChar(1, 6));
    EXPECT_FALSE(e->State().hasSelection());
    release(inChar(1, 6));
    // The release ends the press: DownRow is back to 0.
    EXPECT_EQ(e->Mouse().DownRow, 0);

    press(inChar(1, 2, 0.25));
    // 330 ms is past the 300 ms threshold, so the next move starts a selection.
    now += 330;
    move(inChar(1, 5)); // the column after the character under the pointer
    // From column 2 (pressed left of b) to column 6 (after e), giving "bcde" with the caret at the
    // moving end.
    EXPECT_EQ(selection(), (Sel{1, 2, 1, 6}));
    EXPECT_EQ(e->SelText(), QStringLiteral("bcde"));
    EXPECT_EQ(e->State().CaretCol, 6);
    // Back to the left of the press point: the selection runs the other way.
    move(px(W(1, 1) / 2, lineY(1)));
    EXPECT_EQ(selection(), (Sel{1, 1, 1, 2}));
    // The selection is kept as 1..2 while the active end is at column 1, the left end.
    EXPECT_EQ(e->State().SelActiveCol, 1);
    // A move within the pressed character itself changes nothing.
    move(inChar(1, 1));
    release(inChar(1, 1));
    EXPECT_EQ(selection(), (Sel{1, 1, 1, 2}));
    EXPECT_EQ(e->Mouse().DownRow, 0);
}

TEST_F(EditorMouseTest, DragOnAnEmptyLineSelectsItsLineBreak)
{
    open(8, QStringLiteral("abc\r\n\r\nxyz\r\n"));
    press(px(W(2, 1) + 20, lineY(2)));
    now += 330;
    move(px(W(2, 1) + 200, lineY(2)));
    EXPECT_EQ(selection(), (Sel{2, 1, 3, 1}));
    EXPECT_EQ(e->SelText(), QStringLiteral("\r\n"));
    // Further moves on the row keep it.
    move(px(W(2, 1) + 400, lineY(2)));
    EXPECT_EQ(selection(), (Sel{2, 1, 3, 1}));
    release(px(W(2, 1) + 400, lineY(2)));
}

TEST_F(EditorMouseTest, DragBelowTheTextScrollsToTheLastLine)
{
    open(8, numberedLines(30));
    press(inChar(3, 2, 0.25));
    now += 330;
    move(inChar(3, 4));
    // Press at column 2 (left quarter of character 2), move over character 4: the end goes to
    // column 5.
    ASSERT_EQ(selection(), (Sel{3, 2, 3, 5}));
    // ScaleHeight plus 300 twips is below the surface, which starts automatic scrolling.
    const QPoint below = px(W(3, 3), pic()->ScaleHeight() + 300);
    move(below);
    EXPECT_TRUE(e->AutoScrollTimer()->isActive());
    // Steps the timer by hand, at most 100 times, and stops as soon as fire returns false.
    for (int i = 0; i < 100 && fire(e->AutoScrollTimer()); ++i) {
    }
    EXPECT_FALSE(e->AutoScrollTimer()->isActive());
    EXPECT_EQ(e->State().CurLine, 30);
    EXPECT_GT(e->State().TopLine, 20);
    EXPECT_EQ(e->State().SelStartLine, 3);
    EXPECT_EQ(e->State().SelEndLine, 30);
    release(below);
}

TEST_F(EditorMouseTest, CtrlDragMarksLinesAndBackUnmarksThem)
{
    // Twelve lines in twelve rows: every line stays visible, so rowBack can read any marked row.
    open(12, numberedLines(12));
    const forms::Color normal = forms::ResolveColor(e->State().BackColors[0]);
    // BackColors[4] is the background the test expects on marked rows.
    const forms::Color markedBack = forms::ResolveColor(e->State().BackColors[4]);
    // Too early: nothing is marked.
    press(inChar(3, 2), Qt::ControlModifier);
    move(inChar(5, 2), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(marked().isEmpty());
    release(inChar(5, 2), Qt::ControlModifier);

    press(inChar(3, 2), Qt::ControlModifier);
    // Past the 300 ms threshold: from here on Ctrl-moves mark lines.
    now += 330;
    for (int line : {4, 5, 6})
        move(inChar(line, 2), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(marked(), (QList<int>{3, 4, 5, 6}));
    EXPECT_EQ(e->State().CurLine, 6);
    EXPECT_EQ(rowBack(4), markedBack);
    EXPECT_EQ(rowBack(7), normal);
    // A Ctrl-drag marks lines and makes no text selection.
    EXPECT_FALSE(e->State().hasSelection());
    // Moving back over 5, 4 and 3 unmarks them all, the press line included.
    for (int line : {5, 4, 3})
        move(inChar(line, 2), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(marked(), QList<int>{});
    EXPECT_EQ(rowBack(4), normal);
    release(inChar(3, 2), Qt::ControlModifier);
}

TEST_F(EditorMouseTest, CtrlDragBelowTheTextMarksWhileScrollingAndStopsWhenThePointerComesBack)
{
    // Forty lines in six rows, so the Ctrl-drag has to scroll to go on marking.
    open(6, numberedLines(40));
    press(inChar(2, 2), Qt::ControlModifier);
    now += 330;
    const QPoint below = px(W(2, 2), pic()->ScaleHeight() + 300);
    move(below, Qt::LeftButton, Qt::ControlModifier);
    for (int i = 0; i < 100 && e->State().CurLine < 12; ++i)
        ASSERT_TRUE(fire(e->AutoScrollTimer())) << "stopped at " << e->State().CurLine;
    // Back into the text: the scrolling stops at once.
    move(px(W(2, 2), rowMid(3)), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(e->AutoScrollTimer()->isActive());
    const int line = e->State().CurLine;
    const int top = e->State().TopLine;
    EXPECT_GT(top, 1);
    // Firing the stopped timer does nothing: neither the current line nor TopLine moves.
    EXPECT_FALSE(fire(e->AutoScrollTimer()));
    EXPECT_EQ(e->State().CurLine, line);
    EXPECT_EQ(e->State().TopLine, top);
    release(px(W(2, 2), rowMid(3)), Qt::ControlModifier);
    // The lines the caret went over are marked, in one run from the press line.
    const QList<int> m = marked();
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ(m.first(), 2);
    EXPECT_EQ(m.size(), m.last() - m.first() + 1);
}

TEST_F(EditorMouseTest, CtrlDragStopsAtTheLastLine)
{
    open(7, numberedLines(9)); // line 7 on the last row
    press(inChar(7, 2), Qt::ControlModifier);
    now += 330;
    const QPoint below = px(W(7, 2), pic()->ScaleHeight() + 300);
    move(below, Qt::LeftButton, Qt::ControlModifier);
    // Scrolling stops at the last line, so fire returns false well before 100 steps.
    for (int i = 0; i < 100 && fire(e->AutoScrollTimer()); ++i) {
    }
    EXPECT_EQ(e->State().CurLine, 9);
    EXPECT_FALSE(e->AutoScrollTimer()->isActive());
    // The press line and the two lines scrolled over are marked: 7, 8 and 9.
    EXPECT_EQ(marked(), (QList<int>{7, 8, 9}));
    // More moves below the text at the last line change no mark.
    move(below, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(marked(), (QList<int>{7, 8, 9}));
    release(below, Qt::ControlModifier);
}

TEST_F(EditorMouseTest, GutterClickMakesTheLineCurrentAndTogglesItsMark)
{
    open(12, numberedLines(12));
    click(inChar(2, 3));
    // Remembered so the gutter click can be shown to keep the caret column.
    const int col = e->State().CaretCol;
    const QPoint atLine7(e->Gutter()->width() / 2, px(0, rowMid(7)).y());
    QTest::mouseClick(e->Gutter(), Qt::LeftButton, {}, atLine7);
    EXPECT_EQ(e->State().CurLine, 7);
    EXPECT_EQ(marked(), QList<int>{7});
    EXPECT_EQ(e->State().CaretCol, col);
    // The caret's top sits six rows down, the top of row 7, measured with the height of one text
    // line.
    EXPECT_EQ(e->State().CaretY, forms::TwipsToPixels(6 * pic()->TextHeight(QStringLiteral("A"))));
    QTest::mouseClick(e->Gutter(), Qt::LeftButton, {}, atLine7);
    EXPECT_EQ(e->State().CurLine, 7);
    EXPECT_TRUE(marked().isEmpty());
}

TEST_F(EditorMouseTest, MiddleButtonPansTheText)
{
    // Sixty long lines, so both scroll bars have room to move.
    open(8, numberedLines(60, QStringLiteral("some longer text on line ")));
    const QPoint start = px(W(1, 5), rowMid(2));
    press(start, {}, Qt::MiddleButton);
    const QPoint down = px(W(1, 5), rowMid(2) + 3 * lh());
    // Three rows of downward travel move the vertical scroll bar to 3, and TopLine follows as
    // value + 1.
    send(pic(), QEvent::MouseMove, down, Qt::NoButton, Qt::MiddleButton);
    EXPECT_EQ(e->VScroll()->value(), 3);
    EXPECT_EQ(e->State().TopLine, 4);
    // A small wobble does nothing.
    send(pic(), QEvent::MouseMove, down + QPoint(2, 1), Qt::NoButton, Qt::MiddleButton);
    EXPECT_EQ(e->VScroll()->value(), 3);
    // Sideways: the horizontal scroll bar moves, rounded rows of pointer travel.
    const QPoint right = down + px(4 * lh(), 0);
    // Four row heights sideways give a horizontal value of 4.
    send(pic(), QEvent::MouseMove, right, Qt::NoButton, Qt::MiddleButton);
    EXPECT_EQ(e->HScrollBar()->value(), 4);
    // Up past the top stops at 0.
    send(pic(), QEvent::MouseMove, right - px(0, 20 * lh()), Qt::NoButton, Qt::MiddleButton);
    EXPECT_EQ(e->VScroll()->value(), 0);
    release(right, {}, Qt::MiddleButton);
}

// ---------------------------------------------------------------------------------------------------------------
// Font size, gutter hint, shake gesture

TEST_F(EditorMouseTest, RightDragWithAModifierChangesTheFontSize)
{
    open(8, numberedLines(5));
    struct Case {
        int size;
        // Twip values chosen to fall on whole pixels, so px introduces no rounding.
        int fromY, toY; // twips, whole pixels
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        int expected;
    };
    // Moving 405 twips down raises the size by 2 (14 to 16) and 405 up lowers it by 2 (14 to 12);
    // 195 and 300 twips change nothing; 27 goes up only to 28 and 28 stays 28; 12 does not go
    // lower; 10 goes up to 12 but does not go down.
    const std::vector<Case> cases = {
        {14, 1005, 1410, Qt::RightButton, Qt::ShiftModifier, 16},
        {14, 1005, 810, Qt::RightButton, Qt::ShiftModifier, 14},
        {14, 1410, 1005, Qt::RightButton, Qt::ShiftModifier, 12},
        {14, 1005, 1410, Qt::MiddleButton, Qt::ControlModifier, 16},
        {14, 1005, 1305, Qt::RightButton, Qt::ShiftModifier, 14}, // 300 twips is not enough
        {27, 1005, 1410, Qt::RightButton, Qt::ShiftModifier, 28},
        {28, 1005, 1410, Qt::RightButton, Qt::ShiftModifier, 28},
        {12, 1410, 1005, Qt::RightButton, Qt::ShiftModifier, 12},
        {10, 1005, 1410, Qt::RightButton, Qt::ShiftModifier, 12},
        {10, 1410, 1005, Qt::RightButton, Qt::ShiftModifier, 10}, // smaller never makes it larger
    };
    for (const Case &c : cases) {
        // Each case sets its starting size itself, so the order of the cases does not matter.
        e->FontSize(c.size);
        ASSERT_EQ(e->FontSize(), c.size);
        // Row height before the drag, to check that a larger font also makes the rows taller.
        const double rowBefore = e->State().LineHeight;
        const QPoint from = px(600, c.fromY), to = px(600, c.toY);
        press(from, c.mods, c.button);
        // A move that carries the case's button and modifiers, since this drag may use the right
        // or the middle button.
        send(pic(), QEvent::MouseMove, to, Qt::NoButton, c.button, c.mods);
        release(to, c.mods, c.button);
        EXPECT_EQ(e->FontSize(), c.expected) << c.size << ' ' << c.fromY << "->" << c.toY;
        if (c.expected > c.size)
            EXPECT_GT(e->State().LineHeight, rowBefore);
    }
    // Every drag ended with a modifier held, and none of those releases opened the menu.
    EXPECT_EQ(menu.shown, 0); // a release with the modifier held opens no menu
}

TEST_F(EditorMouseTest, GutterHintNamesTheLineAndWhatIsNotShown)
{
    QString text;
    for (int i = 1; i <= 120; ++i)
        text += i == 45 ? QStringLiteral("x") + QString(79, QLatin1Char('-')) + QStringLiteral("END\r\n")
                        : QStringLiteral("\tline ") + QString::number(i) + QStringLiteral("\r\n");
    open(10, text);
    forms::PictureBox *g = e->Gutter();
    // Hovers two rows lower first, so the hint for the row is built afresh; at x = 1 there must be
    // no hint yet, and near the gutter's right edge the hint appears.
    auto hintAt = [&](int row) {
        const int y = px(0, rowMid(row)).y();
        hover(g, QPoint(1, px(0, rowMid(row + 2)).y()));
        hover(g, QPoint(1, y));
        EXPECT_TRUE(g->toolTip().isEmpty());
        hover(g, QPoint(g->width() - 2, y));
        return g->toolTip();
    };
    // At the top: only the line's place in the text.
    EXPECT_EQ(hintAt(3), QStringLiteral("Line 3 to 120"));
    // Scrolled down: the head of the text follows.
    e->SetStrPos(40);
    ASSERT_GE(e->State().TopLine, 2);
    const int row40 = 40 - e->State().TopLine + 1;
    EXPECT_EQ(hintAt(row40), QStringLiteral("Line 40 to 120  line 1  line 2  line 3  line 4  line 5  line 6  line 7  line 8"));
    // A line wider than the surface is shown in the hint, from its 40th character.
    e->SetStrPos(45);
    const int row45 = 45 - e->State().TopLine + 1;
    ASSERT_GT(pic()->TextWidth(e->List(45) + QStringLiteral("     ")), pic()->ScaleWidth());
    // From the 40th of its 83 characters the line holds dashes 40 to 80, that is 41 of them, then
    // END; the hint puts "..." before that part.
    EXPECT_EQ(hintAt(row45), QStringLiteral("Line 45 to 120  ...") + QString(41, QLatin1Char('-')) + QStringLiteral("END"));
    // A small sideways move keeps the hint; moving to another row drops it.
    hover(g, QPoint(g->width() - 3, px(0, rowMid(row45)).y()));
    EXPECT_FALSE(g->toolTip().isEmpty());
    // Two rows lower the hint is cleared.
    hover(g, QPoint(g->width() - 3, px(0, rowMid(row45 + 2)).y()));
    EXPECT_TRUE(g->toolTip().isEmpty());
}

TEST_F(EditorMouseTest, ShakingThePointerOverAWordSearchesForIt)
{
    open(8, QStringLiteral("select id from Orders where id = 1\r\nsecond line\r\n"));
    // "select id from " has 15 characters, so Orders starts at column 16 and runs to column 21.
    const int start = QStringLiteral("select id from Orders").indexOf(QLatin1String("Orders")) + 1;
    // Left and right edges of Orders in twips: W(1, 16) and W(1, 22).
    const double left = W(1, start), right = W(1, start + 6);
    // 60% of the word, the span between a and b, must be wider than an eighth of the gutter's
    // ScaleWidth, or the legs could be too short to count.
    ASSERT_GT(0.6 * (right - left), e->Gutter()->ScaleWidth() / 8) << "the word must hold the legs";
    const double y = lineY(1);
    // a and b lie at 20% and 80% across Orders, both inside the word.
    const QPoint a = px(left + (right - left) * 0.2, y), b = px(left + (right - left) * 0.8, y);
    // Starts at a, then alternates b, a, b...: n moves give n legs.
    auto legs = [&](int n) {
        hover(pic(), a);
        for (int i = 0; i < n; ++i)
            hover(pic(), i % 2 == 0 ? b : a);
    };

    // Three legs (right, left, right) leave the word and three signs in Tmr1Tag but do not start
    // the gesture timer.
    legs(3);
    EXPECT_EQ(e->Tmr1Tag, QStringLiteral("Orders|+-+"));
    EXPECT_FALSE(e->GestureTimer()->isActive());
    EXPECT_TRUE(e->quickSearches.isEmpty());

    // Start again from another row, then four legs.
    hover(pic(), px(left, lineY(2)));
    legs(4);
    // Four legs start the gesture timer, and Tmr1Tag holds only the word.
    EXPECT_TRUE(e->GestureTimer()->isActive());
    EXPECT_EQ(e->Tmr1Tag, QStringLiteral("Orders"));
    // Firing the timer runs the search: QuickSearch is called once with 15002, both search texts
    // hold the word, whole-word matching is on, and Tmr1Tag becomes "*".
    ASSERT_TRUE(fire(e->GestureTimer()));
    EXPECT_EQ(e->quickSearches, QList<int>{15002});
    EXPECT_EQ(e->State().FindText, QStringLiteral("Orders"));
    EXPECT_EQ(e->State().SearchText, QStringLiteral("Orders"));
    EXPECT_EQ(e->State().FindWholeWord, 1);
    EXPECT_EQ(e->Tmr1Tag, QStringLiteral("*"));
    EXPECT_EQ(menu.shown, 0); // the gesture opens no menu
}

TEST_F(EditorMouseTest, ShakingOverASelectionOrABlankDoesNothing)
{
    // Eight a's, eight blanks at columns 9 to 16, then eight b's.
    open(8, QStringLiteral("aaaaaaaa        bbbbbbbb\r\nnext\r\n"));
    const double y = lineY(1);
    auto shake = [&](double x1, double x2) {
        hover(pic(), px(x1, lineY(2)));
        for (int i = 0; i < 5; ++i)
            hover(pic(), px(i % 2 == 0 ? x2 : x1, y));
    };
    // Between W(1, 10) and W(1, 15) the pointer stays on blanks, so no word is taken and Tmr1Tag
    // stays empty.
    shake(W(1, 10), W(1, 15)); // the blanks between the words
    EXPECT_FALSE(e->GestureTimer()->isActive());
    EXPECT_TRUE(e->Tmr1Tag.isEmpty());
    e->State().SelStartLine = e->State().SelEndLine = 2;
    e->State().SelStartCol = 1;
    e->State().SelEndCol = 3;
    // With that selection present, a shake over the a's starts nothing.
    shake(W(1, 2), W(1, 7));
    EXPECT_FALSE(e->GestureTimer()->isActive());
    EXPECT_TRUE(e->quickSearches.isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// Right click and the pop-up menu

TEST_F(EditorMouseTest, MenuHoldsItsEntriesInOrder)
{
    open(4, QStringLiteral("x\r\n"));
    QStringList shown;
    // Lists each action as name=text, submenu entries with ". " in front at any depth, and
    // separators as "-".
    std::function<void(QMenu *, int)> walk = [&](QMenu *m, int depth) {
        for (QAction *a : m->actions()) {
            const QString indent = depth ? QStringLiteral(". ") : QString();
            if (a->isSeparator())
                shown << QStringLiteral("-");
            else
                shown << indent + a->objectName() + QLatin1Char('=') + a->text();
            if (a->menu())
                walk(a->menu(), depth + 1);
        }
    };
    // The menu is read as built, without being opened.
    QMenu *popup = e->Menu().mnuPopUp();
    EXPECT_EQ(popup->title(), QStringLiteral("<->"));
    walk(popup, 0);
    const QStringList expected = {
        QStringLiteral("mnuSearch=Search Word"),
        QStringLiteral(". mnuSearchAll=Search in whole Project"),
        QStringLiteral(". mnuQFind=Search here"),
        QStringLiteral(". mnuLogSrch=Logical search"),
        QStringLiteral(". mnuDBFind=Show selected item"),
        QStringLiteral("mnuEdit=Open item"),
        QStringLiteral("mnuBeginSub=Go Qickly..."),
        QStringLiteral(". mnuGoto=GoTo Label"),
        QStringLiteral(". mnuPrev=Previous"),
        QStringLiteral(". mnuGoProc=Goto Procedure"),
        QStringLiteral(". mnuDeclare=Goto Declaration of"),
        QStringLiteral("mnuVar=Find... (Ctrl-F)"),
        QStringLiteral("mnuQv=Quickly..."),
        QStringLiteral(". mnuQuick=Quick View   (Ctrl-F3)"),
        QStringLiteral(". mnuQInfo=Quick Info  (Ctrl-?)"),
        QStringLiteral(". mnuPocList=Select from SearchList"),
        QStringLiteral(". mnuComnt=Comment selected lines"),
        QStringLiteral(". mnuUncomnt=Uncomment selected lines"),
        QStringLiteral(". mnuSSL=Show selected lines"),
        QStringLiteral("-"),
        QStringLiteral("mnuClear=Clear Selection"),
        QStringLiteral("mnuSelectAll=Select All  (Ctrl-A)"),
        QStringLiteral("mnuCopy=Copy Selection"),
        QStringLiteral("mnuAdd=Add Selection"),
        QStringLiteral("mnuPaste=Paste  (Ctrl-V)"),
        QStringLiteral("mnuCSh=Color schema"),
        QStringLiteral(". mnuSchemaWhite=Schema White"),
        QStringLiteral(". mnuSchemaBlack=Schema Black"),
        QStringLiteral("-"),
        QStringLiteral("mnuPrint=Print Code"),
        QStringLiteral("mnuFormat=Format Code"),
        QStringLiteral("mnuHistory=Create Bookmark (ALT-F2)"),
        QStringLiteral("mnuGoSaved=Goto Bookmark(s) (Ctrl-F2)"),
    };
    EXPECT_EQ(shown, expected);
}

TEST_F(EditorMouseTest, RightClickNamesTheWordUnderThePointer)
{
    // "SELECT * FROM dbo." is 18 characters, so Orders starts at column 19.
    const QString line1 = QStringLiteral("SELECT * FROM dbo.Orders WHERE x = 1");
    open(8, line1 + QStringLiteral("\r\nGOTO done\r\n") + QString(50, QLatin1Char('q')) + QStringLiteral("\r\nabc\r\n"));
    // The stored first line begins with ClassMark(1) before SELECT, while List and the columns
    // used below do not count it.
    ASSERT_TRUE(e->Lines().text(1).startsWith(editor::ClassMark(1) + QStringLiteral("SELECT")));
    // Clipboard text keeps Paste enabled in every case.
    sys::SetClipboardText(QStringLiteral("clip"));
    click(inChar(2, 2));
    const int ordersAt = line1.indexOf(QLatin1String("Orders")) + 1;
    // The blank before dbo is at column 14.
    const int blankAt = line1.indexOf(QLatin1String(" dbo")) + 1;
    // x is at column 32, a word of one character.
    const int xAt = line1.indexOf(QLatin1String("x =")) + 1;

    struct Expect {
        QString what;
        int selectLine, selectFrom, selectTo; // a one-line selection made first (0: none)
        int line, ch;                         // where the right click falls
        QString word;                         // "" = no word: the word entries are off
    };
    // ordersAt + 2 is column 21 and ordersAt + 5 column 24, both inside dbo.Orders; a selection of
    // 45 characters (columns 1 to 46 of the q line) is taken as the word, while 46 characters (to
    // column 47) is not, and the word under the pointer is used instead.
    const std::vector<Expect> cases = {
        {QStringLiteral("qualified name"), 0, 0, 0, 1, ordersAt + 2, QStringLiteral("dbo.Orders")},
        {QStringLiteral("its last letter"), 0, 0, 0, 1, ordersAt + 5, QStringLiteral("dbo.Orders")},
        {QStringLiteral("coloured keyword"), 0, 0, 0, 1, 3, QStringLiteral("SELECT")},
        {QStringLiteral("a blank"), 0, 0, 0, 1, blankAt, QString()},
        {QStringLiteral("one-character word"), 0, 0, 0, 1, xAt, QString()},
        {QStringLiteral("3-character selection"), 4, 1, 4, 1, ordersAt + 2, QStringLiteral("abc")},
        {QStringLiteral("46-character selection"), 3, 1, 47, 1, ordersAt + 2, QStringLiteral("dbo.Orders")},
        {QStringLiteral("45-character selection"), 3, 1, 46, 1, 3, QString(45, QLatin1Char('q'))},
    };
    for (const Expect &c : cases) {
        // Each case starts without a selection; a selection is then written straight into the
        // state if the case asks for one.
        e->ClearSelection();
        if (c.selectLine > 0) {
            auto &st = e->State();
            st.SelStartLine = st.SelEndLine = st.SelActiveLine = c.selectLine;
            st.SelStartCol = c.selectFrom;
            st.SelEndCol = st.SelActiveCol = c.selectTo;
        }
        // A known earlier value, to see whether the right click replaces the search text.
        e->State().FindText = QStringLiteral("earlier");
        // A fresh snapshot per case, so shown counts only this case's opening.
        menu = MenuSnapshot();
        rightClick(inChar(c.line, c.ch));
        ASSERT_EQ(menu.shown, 1) << c.what.toStdString();
        EXPECT_EQ(e->State().CurLine, 2) << "the caret stays";
        EXPECT_EQ(e->State().MenuLine, c.line);
        const bool word = !c.word.isEmpty();
        for (const char *name : {"mnuQFind", "mnuSearch", "mnuGoProc", "mnuDeclare", "mnuEdit"})
            EXPECT_EQ(menu.enabled[QString::fromLatin1(name)], word) << c.what.toStdString() << ' ' << name;
        if (word) {
            // d is the part after the first dot, Orders for dbo.Orders; only the Goto Proc caption
            // uses the whole word.
            const QString d = c.word.contains(QLatin1Char('.')) ? c.word.mid(c.word.indexOf(QLatin1Char('.')) + 1) : c.word;
            EXPECT_EQ(menu.caption[QStringLiteral("mnuQFind")], QStringLiteral("Search here ") + Q + d + Q);
            EXPECT_EQ(menu.caption[QStringLiteral("mnuSearch")], QStringLiteral("Search word ") + Q + d + Q);
            EXPECT_EQ(menu.caption[QStringLiteral("mnuDeclare")], QStringLiteral("Goto ") + Q + d + Q + QStringLiteral(" Declaration"));
            EXPECT_EQ(menu.caption[QStringLiteral("mnuGoProc")], QStringLiteral("Goto Proc ") + Q + c.word + Q);
            EXPECT_EQ(menu.caption[QStringLiteral("mnuEdit")], QStringLiteral("Open ") + d);
            EXPECT_EQ(e->State().FindText, c.word) << c.what.toStdString();
        } else {
            // Without a word, Open keeps its bare caption and the search text keeps its earlier
            // value.
            EXPECT_EQ(menu.caption[QStringLiteral("mnuEdit")], QStringLiteral("Open "));
            EXPECT_EQ(e->State().FindText, QStringLiteral("earlier")) << c.what.toStdString();
        }
        EXPECT_TRUE(menu.enabled[QStringLiteral("mnuPaste")]);
        // Goto, Previous and Quick View stay disabled, since the state for them was never set up
        // in this test.
        EXPECT_FALSE(menu.enabled[QStringLiteral("mnuGoto")]);
        EXPECT_FALSE(menu.enabled[QStringLiteral("mnuPrev")]);
        EXPECT_FALSE(menu.enabled[QStringLiteral("mnuQuick")]);
    }
}

TEST_F(EditorMouseTest, RightClickEnablesEntriesByTheirConditions)
{
    open(8, QStringLiteral("GOTO done\r\nplain\r\n"));
    // With the clipboard empty, Paste is disabled.
    sys::ClearClipboard();
    rightClick(inChar(2, 2));
    EXPECT_FALSE(menu.enabled[QStringLiteral("mnuPaste")]);
    EXPECT_FALSE(menu.enabled[QStringLiteral("mnuGoto")]);
    EXPECT_FALSE(menu.enabled[QStringLiteral("mnuPrev")]);
    EXPECT_FALSE(menu.enabled[QStringLiteral("mnuQuick")]);
    // Find is enabled even with nothing else set up.
    EXPECT_TRUE(menu.enabled[QStringLiteral("mnuVar")]);

    // Three changes follow: clipboard text, a previous line, and an entry in the line list; the
    // next right click falls on the GOTO line.
    sys::SetClipboardText(QStringLiteral("x"));
    e->State().PrevLine = 2;
    e->LineList()->addItem(QStringLiteral("hit"));
    rightClick(inChar(1, 2));
    EXPECT_TRUE(menu.enabled[QStringLiteral("mnuPaste")]);
    EXPECT_TRUE(menu.enabled[QStringLiteral("mnuGoto")]);
    EXPECT_TRUE(menu.enabled[QStringLiteral("mnuPrev")]);
    EXPECT_TRUE(menu.enabled[QStringLiteral("mnuQuick")]);
    // Two right clicks, two openings.
    EXPECT_EQ(menu.shown, 2);

    // A right click below the last line offers no word of the line clicked before.
    menu = MenuSnapshot();
    // Row 6 is below both lines.
    rightClick(px(W(1, 3), rowMid(6)));
    EXPECT_EQ(menu.shown, 1);
    EXPECT_FALSE(menu.enabled[QStringLiteral("mnuQFind")]);
    // Clicked below the text, the word entries are off, and so is Goto, which was on for the GOTO
    // line.
    EXPECT_FALSE(menu.enabled[QStringLiteral("mnuGoto")]);
}

TEST_F(EditorMouseTest, MenuCommandsAct)
{
    open(8, QStringLiteral("alpha beta\r\ngamma\r\ndelta\r\n"));
    // Copy Selection: the selection goes to the clipboard.
    click(inChar(1, 7, 0.25));
    click(inChar(1, 9), Qt::ShiftModifier);
    ASSERT_EQ(e->SelText(), QStringLiteral("beta"));
    choose(QStringLiteral("mnuCopy"));
    rightClick(inChar(2, 2));
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("beta"));

    // Select All marks every line; Clear Selection drops the marks and the selection.
    choose(QStringLiteral("mnuSelectAll"));
    rightClick(inChar(2, 2));
    EXPECT_EQ(marked(), (QList<int>{1, 2, 3}));
    choose(QStringLiteral("mnuClear"));
    rightClick(inChar(2, 2));
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_FALSE(e->State().hasSelection());

    // Paste inserts the clipboard's text at the caret.
    click(inChar(2, 1, 0.25));
    sys::SetClipboardText(QStringLiteral("XY"));
    choose(QStringLiteral("mnuPaste"));
    rightClick(inChar(3, 2));
    EXPECT_EQ(e->List(2), QStringLiteral("XYgamma"));
    EXPECT_EQ(e->State().CurLine, 2);
    // After the two pasted characters the caret is at column 3.
    EXPECT_EQ(e->State().CaretCol, 3);
    // Four menus were opened: Copy, Select All, Clear and Paste.
    EXPECT_EQ(menu.shown, 4);
}

TEST_F(EditorMouseTest, SearchEntriesHandTheNameToTheHost)
{
    open(8, QStringLiteral("exec dbo.Orders\r\n"));
    // Spies on the host signals; each argument list holds the text handed over.
    QSignalSpy search(e.get(), &ucEditor::Search);
    QSignalSpy dbSearch(e.get(), &ucEditor::DBSearch);
    // In "exec dbo.Orders" Orders runs from column 10 to 15, so character 12 lies inside it.
    const QPoint onOrders = inChar(1, 12);

    choose(QStringLiteral("mnuSearchAll"));
    rightClick(onOrders);
    ASSERT_EQ(search.count(), 1);
    // The qualifier dbo. is dropped; the text starts with Chr(2) before the name.
    EXPECT_EQ(search.at(0).at(0).toString(), Chr(2) + QStringLiteral("Orders"));

    // "Show selected item" waits until the menu has closed.
    int whileOpen = -1;
    // This hook triggers the entry while the menu is still open and records the spy count at that
    // moment; it does not count openings.
    e->Menu().ShowPopup = [&](QMenu *, const QPoint &) {
        e->Menu().item(QStringLiteral("mnuDBFind"))->trigger();
        whileOpen = dbSearch.count();
    };
    rightClick(onOrders);
    // No signal had been sent yet while the menu was open; the one signal arrives once the right
    // click has returned.
    EXPECT_EQ(whileOpen, 0);
    ASSERT_EQ(dbSearch.count(), 1);
    EXPECT_EQ(dbSearch.at(0).at(0).toString(), QStringLiteral("Orders"));
    EXPECT_EQ(e->State().FindText, QStringLiteral("Orders"));
    // After the command has run nothing is left pending.
    EXPECT_EQ(e->State().PendingCommand, 0);
}

TEST_F(EditorMouseTest, EntriesRunTheirCommands)
{
    open(8, QStringLiteral("select 1\r\n"));
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("mnuQFind"), QStringLiteral("SearchHere")},
        {QStringLiteral("mnuLogSrch"), QStringLiteral("LogicalSearch")},
        {QStringLiteral("mnuEdit"), QStringLiteral("OpenItem")},
        {QStringLiteral("mnuGoto"), QStringLiteral("GotoLabel")},
        {QStringLiteral("mnuPrev"), QStringLiteral("GotoPrevious")},
        {QStringLiteral("mnuGoProc"), QStringLiteral("GotoProcedure")},
        {QStringLiteral("mnuDeclare"), QStringLiteral("GotoDeclaration")},
        {QStringLiteral("mnuVar"), QStringLiteral("FindCommand")},
        {QStringLiteral("mnuQuick"), QStringLiteral("QuickView")},
        {QStringLiteral("mnuQInfo"), QStringLiteral("QuickInfo")},
        {QStringLiteral("mnuPocList"), QStringLiteral("SelectFromSearchList")},
        {QStringLiteral("mnuSSL"), QStringLiteral("ShowSelectedLines")},
        {QStringLiteral("mnuFormat"), QStringLiteral("FormatCode:0")},
        {QStringLiteral("mnuComnt"), QStringLiteral("FormatCode:1")},
        {QStringLiteral("mnuUncomnt"), QStringLiteral("FormatCode:2")},
        {QStringLiteral("mnuHistory"), QStringLiteral("CreateBookmark")},
        {QStringLiteral("mnuGoSaved"), QStringLiteral("GotoBookmarks")},
    };
    // Each entry is enabled by hand and triggered directly, without opening the menu, so its
    // enabled state in use does not matter.
    for (const auto &[entry, hook] : cases) {
        e->hooks.clear();
        QAction *a = e->Menu().item(entry);
        ASSERT_NE(a, nullptr) << entry.toStdString();
        a->setEnabled(true);
        a->trigger();
        EXPECT_EQ(e->hooks, QStringList{hook}) << entry.toStdString();
    }
}

TEST_F(EditorMouseTest, ColourSchemeEntriesSwitchTheScheme)
{
    open(8, numberedLines(4));
    choose(QStringLiteral("mnuSchemaBlack"));
    rightClick(inChar(2, 2));
    // The black scheme sets the plain background to black, and painted rows show it.
    EXPECT_EQ(e->State().BackColors[0], forms::Color(0x000000));
    EXPECT_EQ(rowBack(3), forms::Color(0x000000));
    choose(QStringLiteral("mnuSchemaWhite"));
    rightClick(inChar(2, 2));
    // The white scheme sets it back to white.
    EXPECT_EQ(e->State().BackColors[0], forms::Color(0xFFFFFF));
    EXPECT_EQ(rowBack(3), forms::Color(0xFFFFFF));
}

// ---------------------------------------------------------------------------------------------------------------
// Double click

TEST_F(EditorMouseTest, DoubleClickSelectsTheWordAndPlacesTheCaretLater)
{
    open(8, QStringLiteral("alpha beta gamma\r\nfoo(bar);\r\n"));
    // In "alpha beta gamma" b is column 7, so character 8 lies in beta.
    doubleClick(inChar(1, 8));
    EXPECT_EQ(e->SelText(), QStringLiteral("beta"));
    // Caret placement waits for the caret timer; firing it once puts the caret at the selection's
    // active end and stops the timer.
    ASSERT_TRUE(fire(e->CaretTimer()));
    EXPECT_FALSE(e->CaretTimer()->isActive());
    EXPECT_EQ(e->State().CaretCol, e->State().SelActiveCol);

    // Right of the line end the double click backs off over ");" to the word before.
    doubleClick(px(W(2, 10) + 300, lineY(2)));
    EXPECT_EQ(e->SelText(), QStringLiteral("bar"));
}

TEST_F(EditorMouseTest, DoubleClickOnTheEndPictureStartsTheTips)
{
    const QString folder = ProgramFolder::path();
    const QString marker = folder + QStringLiteral("/tips-started.txt");
    QFile::remove(marker);
    const QString viewer = folder + QStringLiteral("/Nelgar");
    // The test needs the folder without such a viewer, so it can write its own and remove it
    // afterwards.
    ASSERT_FALSE(QFile::exists(viewer)) << "the test folder has a viewer of its own";
    // The script writes its arguments and the value of one environment variable into the marker
    // file next to itself.
    testsupport::writeFile(viewer, QByteArrayLiteral("#!/bin/sh\necho \"$* style=$TALVO_WINDOW_STYLE\" > \"$(dirname \"$0\")/tips-started.txt\"\n"));
    QFile::setPermissions(viewer, QFile::permissions(viewer) | QFileDevice::ExeOwner | QFileDevice::ExeUser);

    open(16, QStringLiteral("one\r\ntwo\r\n"));
    const auto &st = e->State();
    // The end picture has to be placed on the surface for a click on it.
    ASSERT_GT(st.EndPicY, 1);
    // The centre of the end picture, in twips: its left and top plus half its size.
    const QPoint onPicture = px(st.EndPicX + e->Surfaces().img1W / 2, st.EndPicY + e->Surfaces().img1H / 2);
    doubleClick(onPicture);
    // A double click on the picture selects nothing.
    EXPECT_FALSE(e->State().hasSelection());
    // A real process: on a loaded machine it may take a while to write its marker.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(marker) && QFile(marker).size() > 0; }, 60000));
    // The viewer was started with /Tips and with that environment variable set to 2.
    EXPECT_EQ(testsupport::readFile(marker).trimmed(), QByteArrayLiteral("/Tips style=2"));
    QFile::remove(viewer);
    QFile::remove(marker);

    // Beside the picture it is an ordinary double click: nothing is started.
    QStringList started;
    // From here on programs are recorded, not started.
    e->Mouse().StartProgram = [&](const QString &program, const QStringList &, int) { started << program; };
    // 200 twips left of the picture the double click is an ordinary one and starts no program.
    doubleClick(px(st.EndPicX - 200, st.EndPicY + 100));
    EXPECT_EQ(started, QStringList());
}

TEST_F(EditorMouseTest, KeysThatSelectAroundTheCaretNeverStartTheTips)
{
    // F10 and Ctrl+[ run the double click's selection at the caret; a click on the picture long before is no
    // double click on it.
    open(16, QStringLiteral("one two\r\n[three]\r\n"));
    QStringList started;
    // Records each program with its arguments instead of starting it.
    e->Mouse().StartProgram = [&](const QString &program, const QStringList &args, int) {
        started << program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
    };
    const auto &st = e->State();
    ASSERT_GT(st.EndPicY, 1);
    // A single click on the end picture before the keys.
    click(px(st.EndPicX + e->Surfaces().img1W / 2, st.EndPicY + e->Surfaces().img1H / 2));
    caretTo(*e, 1, 6);
    QTest::keyClick(pic(), Qt::Key_F10);
    EXPECT_EQ(started, QStringList());
    EXPECT_EQ(e->SelText(), QStringLiteral("two"));
    // Fires the caret timer that the word selection armed.
    ASSERT_TRUE(fire(e->CaretTimer()));
    caretTo(*e, 2, 3);
    QTest::keyClick(pic(), Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(started, QStringList());
    EXPECT_EQ(e->SelText(), QStringLiteral("three"));
}

// ---------------------------------------------------------------------------------------------------------------
// The help viewer's build

TEST_F(EditorMouseTest, HelpViewerClickHandsTheLinesItemToTheHost)
{
    struct Case {
        QString line;
        QString handed; // "" = nothing
    };
    const std::vector<Case> cases = {
        {QStringLiteral("\\Pics\\Sunset.jpg"), Chr(1) + QStringLiteral("\\PICS\\SUNSET.JPG")},
        {QStringLiteral("$FRAME \\Pics\\a.bmp"), Chr(1) + QStringLiteral("\\PICS\\A.BMP")},
        {QStringLiteral("C:\\notes.txt"), Chr(1) + QStringLiteral("\\BOOK.BMP")},
        {QStringLiteral("\\Music\\song.mp3"), QString()},
        {QStringLiteral("255"), Chr(2) + QStringLiteral("255")},
        {QStringLiteral("default"), Chr(2) + QStringLiteral("7")},
        {QStringLiteral("sunset.jpg"), Chr(1) + QStringLiteral("\\sunset.jpg")},
        {QStringLiteral("hello"), QString()},
        {QStringLiteral("ab"), QString()},
    };
    for (const Case &c : cases) {
        // Every case opens a fresh help viewer editor, so no signal is left over from the last
        // one.
        open(8, c.line + QStringLiteral("\r\nnext\r\n"), ControlBuild::HelpViewer);
        QSignalSpy search(e.get(), &ucEditor::Search);
        click(inChar(1, 2));
        if (c.handed.isEmpty()) {
            EXPECT_EQ(search.count(), 0) << c.line.toStdString();
        } else {
            ASSERT_EQ(search.count(), 1) << c.line.toStdString();
            EXPECT_EQ(search.at(0).at(0).toString(), c.handed) << c.line.toStdString();
        }
        // In every case the click leaves the caret at column 2 with nothing selected.
        EXPECT_FALSE(e->State().hasSelection()) << c.line.toStdString();
        EXPECT_EQ(e->State().CaretCol, 2) << c.line.toStdString();
    }
    // Locked, or in the main program's build, a click hands nothing over.
    for (ControlBuild b : {ControlBuild::HelpViewer, ControlBuild::Workbench}) {
        open(8, QStringLiteral("\\Pics\\Sunset.jpg\r\n"), b);
        // The help viewer is locked; the main program's build is not, and still hands nothing
        // over.
        e->Locked = b == ControlBuild::HelpViewer;
        QSignalSpy search(e.get(), &ucEditor::Search);
        click(inChar(1, 2));
        EXPECT_EQ(search.count(), 0);
    }
}

TEST_F(EditorMouseTest, HelpViewerDoubleClickFollowsALinkOfALockedPage)
{
    open(8, QStringLiteral("<HREF=Page2.nlg >Next page\r\nplain words here\r\n"), ControlBuild::HelpViewer);
    e->Locked = true;
    QSignalSpy search(e.get(), &ucEditor::Search);
    doubleClick(inChar(1, 3));
    ASSERT_EQ(search.count(), 1);
    // The link's target is handed over after Chr(3), and no word is selected.
    EXPECT_EQ(search.at(0).at(0).toString(), Chr(3) + QStringLiteral("Page2.nlg"));
    EXPECT_FALSE(e->State().hasSelection());
    // Other lines select their word.
    doubleClick(inChar(2, 8));
    EXPECT_EQ(e->SelText(), QStringLiteral("words"));
    EXPECT_EQ(search.count(), 1);
}

TEST_F(EditorMouseTest, ClicksAndDragsNeverLandBetweenTheHalvesOfACharacter)
{
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Columns: a at 1, the first face at 2 and 3, the second at 4 and 5, b at 6; the caret may go
    // only to 2, 4 and 6 in between.
    const QString text = QStringLiteral("a") + face + face + QStringLiteral("b");
    open(8, text + QStringLiteral("\r\n"));
    // Every pixel across the line: the caret goes before or after a whole character, never inside one.
    const int from = px(W(1, 1), 0).x(), to = px(W(1, 7), 0).x() + 2;
    QSet<int> seen;
    for (int x = from; x <= to; ++x) {
        click(QPoint(x, px(0, lineY(1)).y()));
        const int col = e->State().CaretCol;
        // A caret column that splits a pair would fail here, with the pixel that produced it.
        EXPECT_FALSE(vb::SplitsPair(text, col)) << "pixel " << x << " gave column " << col;
        seen << col;
    }
    // Boundaries 2, 4 and 6 must each be hit by some pixel, so the check above cannot pass by
    // always snapping to one end.
    EXPECT_TRUE(seen.contains(2) && seen.contains(4) && seen.contains(6)) << "every character boundary is reachable";
    // A drag that ends inside the second face selects it whole.
    press(px(W(1, 1), lineY(1)));
    now += 1000; // held long enough to select
    // The middle of unit 4, inside the second face.
    move(inChar(1, 4, 0.5));
    release(inChar(1, 4, 0.5));
    ASSERT_TRUE(e->State().hasSelection());
    // Neither end of the selection may split a pair.
    EXPECT_FALSE(vb::SplitsPair(text, e->State().SelEndCol));
    EXPECT_FALSE(vb::SplitsPair(text, e->State().SelStartCol));
}
