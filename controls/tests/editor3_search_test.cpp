// The editor's search commands and its line list on a real control: the quick search and its input box, the
// logical search, Find, the list's clicks, keys and focus, "Show selected lines" and "Select from SearchList".
#include "controls/editor/ColourMarks.h"
#include "controls/tests/editor_test_support.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextHelpers.h"

#include <QAction>
#include <QListWidget>
#include <QSignalSpy>

using namespace edtest;
using editor::LineMarkBit;

namespace {

// Each test text ends every line with CR LF, and the clipboard check in the Show selected lines
// test expects the same separator back from Copy Selection.
const QString CrLf = QStringLiteral("\r\n");

// Reads each row's display text in row order so a test can compare the whole list in one check; an
// empty list gives an empty QStringList.
QStringList entries(ucEditor &e)
{
    QStringList out;
    for (int i = 0; i < e.LineList()->count(); ++i)
        out << e.LineList()->item(i)->text();
    return out;
}

// Collects the editor line each row points to through lineAt, in row order; editor lines count
// from 1, as the expected 5, 12 and 25 for the hit lines show.
QList<int> entryLines(ucEditor &e)
{
    QList<int> out;
    for (int i = 0; i < e.LineList()->count(); ++i)
        out << e.LineList()->lineAt(i);
    return out;
}

// Each test builds its own editor through open or shownEditor. The script member queues InputBox
// answers in inputAnswers and logs each prompt and title in records, so count("InputBox") tells
// how often a box was asked for.
class EditorSearchTest : public ::testing::Test {
protected:
    std::unique_ptr<ucEditor> e;
    modal::ScopedScript script;

    // Waits until the window is active before loading the text, because the list's hasFocus checks
    // can only hold in an active window; processEvents then lets the load settle before the test
    // acts.
    void open(int rows, const QString &text)
    {
        e = shownEditor(rows);
        e->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(e.get()));
        e->Text(text);
        QApplication::processEvents();
    }
    // Thirty lines, "hit" on lines 5, 12 and 25.
    void openHits()
    {
        QString t;
        for (int i = 1; i <= 30; ++i)
            t += (i == 5 || i == 12 || i == 25 ? QStringLiteral("select hit%1").arg(i) : QStringLiteral("line %1").arg(i))
                + CrLf;
        open(10, t);
    }
    // Sets FindText before triggering mnuQFind; the tests that search this way queue no InputBox
    // answer and still expect the list to be filled.
    void searchFor(const QString &word)
    {
        e->State().FindText = word;
        e->Menu().item(QStringLiteral("mnuQFind"))->trigger();
    }
    // Clicks the centre of the row's rectangle on the viewport, where QListWidget receives its
    // mouse events; the row has to be in view for the rectangle to land on it.
    void clickEntry(int row)
    {
        QListWidget *l = e->LineList();
        const QRect r = l->visualItemRect(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
};

} // namespace

TEST_F(EditorSearchTest, SearchHereListsTheHitsAndClickingOneMovesTheCaret)
{
    openHits();
    caretTo(*e, 2, 4);
    // The capitals still match the lowercase hit lines, and SearchText keeps the text as it was
    // given.
    searchFor(QStringLiteral("HIT"));
    EXPECT_EQ(entries(*e), (QStringList{QStringLiteral("select hit5"), QStringLiteral("select hit12"),
                                        QStringLiteral("select hit25")}));
    EXPECT_EQ(entryLines(*e), (QList<int>{5, 12, 25}));
    EXPECT_EQ(e->State().SearchText, QStringLiteral("HIT"));
    EXPECT_TRUE(e->LineList()->isVisible());
    EXPECT_TRUE(e->LineList()->hasFocus());
    EXPECT_EQ(e->State().PrevLine, 2);

    clickEntry(1);
    EXPECT_EQ(e->State().CurLine, 12);
    EXPECT_EQ(e->State().CaretCol, 1);
    EXPECT_TRUE(e->LineList()->isVisible());
    EXPECT_TRUE(e->LineList()->hasFocus());
    // The arrow keys follow the entries.
    QTest::keyClick(e->LineList(), Qt::Key_Down);
    EXPECT_EQ(e->State().CurLine, 25);
    // Esc goes back to where the user was when the list took the focus.
    QTest::keyClick(e->LineList(), Qt::Key_Escape);
    EXPECT_EQ(e->State().CurLine, 2);
    EXPECT_FALSE(e->LineList()->isVisible());
}

TEST_F(EditorSearchTest, EnterAndDoubleClickCloseTheList)
{
    openHits();
    searchFor(QStringLiteral("hit"));
    QSignalSpy clicks(e.get(), &ucEditor::Click);
    QTest::keyClick(e->LineList(), Qt::Key_Down); // the first entry
    QTest::keyClick(e->LineList(), Qt::Key_Return);
    // Return jumps to the chosen line and hides the list.
    EXPECT_EQ(e->State().CurLine, 5);
    EXPECT_FALSE(e->LineList()->isVisible());

    searchFor(QStringLiteral("hit"));
    const QRect r = e->LineList()->visualItemRect(e->LineList()->item(2));
    QTest::mouseClick(e->LineList()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(e->LineList()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(e->State().CurLine, 25);
    EXPECT_FALSE(e->LineList()->isVisible());
    EXPECT_GE(clicks.count(), 1);
}

TEST_F(EditorSearchTest, LeavingACaretLineBookmarksItFirst)
{
    openHits();
    caretTo(*e, 8, 1);
    searchFor(QStringLiteral("hit"));
    clickEntry(0);
    // Each bookmark starts with the line number, Chr(1) and the line's text, followed by Chr(2);
    // the line just left is at the front of the string.
    EXPECT_TRUE(e->Bookmarks().startsWith(QStringLiteral("8") + vb::Chr(1) + QStringLiteral("line 8") + vb::Chr(2)));
    clickEntry(1); // leaves line 5
    EXPECT_TRUE(e->Bookmarks().startsWith(QStringLiteral("5") + vb::Chr(1) + QStringLiteral("select hit5")));
    clickEntry(1); // leaves line 12
    EXPECT_TRUE(e->Bookmarks().startsWith(QStringLiteral("12") + vb::Chr(1)));
    const QString kept = e->Bookmarks();
    clickEntry(1); // line 12 is among the newest bookmarks: nothing is added
    EXPECT_EQ(e->Bookmarks(), kept);
}

TEST_F(EditorSearchTest, NothingFoundShowsAnEmptyListThatEscCloses)
{
    openHits();
    searchFor(QStringLiteral("hit"));
    // A second search without a hit replaces the three entries, and the empty list stays shown so
    // that Esc can close it.
    searchFor(QStringLiteral("absent"));
    EXPECT_EQ(e->LineList()->count(), 0);
    EXPECT_TRUE(e->LineList()->isVisible());
    QTest::keyClick(e->LineList(), Qt::Key_Escape);
    EXPECT_FALSE(e->LineList()->isVisible());
    // Quick View does not show an empty list.
    e->QuickView();
    EXPECT_FALSE(e->LineList()->isVisible());
}

TEST_F(EditorSearchTest, TheListCoversTheLowerHalfOfTheRows)
{
    // 21 visible rows give a list 11 line heights tall; after the resize 25 rows give 13, the half
    // rounded up.
    e = shownEditor(21);
    e->Text(numberedLines(40, QStringLiteral("row ")));
    QApplication::processEvents();
    searchFor(QStringLiteral("row"));
    const QRect g = e->LineList()->geometry();
    const double lh = e->State().LineHeight;
    // LineHeight is in twips, so it is converted to pixels before being compared with the widget
    // geometry.
    EXPECT_EQ(g.height(), forms::TwipsToPixels(lh * 11));
    // QRect's bottom is inclusive, hence the +1: the list ends exactly on the surface's lower
    // edge.
    EXPECT_EQ(g.bottom() + 1, forms::TwipsToPixels(e->Surface()->ScaleHeight()));
    // The list starts 20 twips to the right of the gutter's width.
    EXPECT_EQ(g.left(), forms::TwipsToPixels(e->Gutter()->ScaleWidth() + 20));
    EXPECT_EQ(e->LineList()->palette().color(QPalette::Base), QColor(255, 224, 192));
    // A new size places it over the new lower half.
    e->resize(e->width(), e->height() + forms::TwipsToPixels(lh * 4));
    QApplication::processEvents();
    ASSERT_EQ(e->State().VisibleRows, 25);
    EXPECT_EQ(e->LineList()->geometry().height(), forms::TwipsToPixels(lh * 13));
    EXPECT_EQ(e->LineList()->geometry().bottom() + 1, forms::TwipsToPixels(e->Surface()->ScaleHeight()));
}

TEST_F(EditorSearchTest, CtrlF3ShowsTheListAgain)
{
    openHits();
    searchFor(QStringLiteral("hit"));
    QTest::keyClick(e->LineList(), Qt::Key_Escape);
    ASSERT_FALSE(e->LineList()->isVisible());
    // Ctrl+F3 on the surface shows the list again with the three entries from the earlier search.
    QTest::keyClick(e->Surface(), Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(e->LineList()->isVisible());
    EXPECT_EQ(e->LineList()->count(), 3);
}

TEST_F(EditorSearchTest, FindAsksWithTheLastSearchTextUnlessTheHostHasItsDialog)
{
    openHits();
    e->State().SearchText = QStringLiteral("previous");
    // The queued answer "hit1" becomes the search text; among the hit lines only "select hit12"
    // contains it.
    script->inputAnswers.push_back(QStringLiteral("hit1"));
    QTest::keyClick(e->Surface(), Qt::Key_F, Qt::ControlModifier);
    // Ctrl+F asks through exactly one InputBox here, since FindText was never set in this test.
    ASSERT_EQ(script->count(QStringLiteral("InputBox")), 1);
    EXPECT_EQ(script->records.back().prompt, QStringLiteral("Type SubString for Quick Search"));
    // An empty search text asked for searches in heading mode: the caret line comes along.
    EXPECT_EQ(entryLines(*e), (QList<int>{1, 12}));
    // The caret line's entry carries "<->  " in front of its text.
    EXPECT_EQ(entries(*e).first(), QStringLiteral("<->  line 1"));
    EXPECT_EQ(e->State().SearchText, QStringLiteral("hit1"));

    // A one-line selection is offered instead; the host's own dialog replaces the box.
    QObject::connect(e.get(), &ucEditor::HasFindDialog, e.get(), [](bool &has) { has = true; });
    // Columns 8 to 11 of "select hit5" take in "hit", which becomes the new SearchText.
    select(*e, 5, 8, 5, 11);
    e->Menu().item(QStringLiteral("mnuVar"))->trigger();
    EXPECT_EQ(script->count(QStringLiteral("InputBox")), 1);
    EXPECT_EQ(e->State().SearchText, QStringLiteral("hit"));
    EXPECT_EQ(e->LineList()->count(), 0); // Find empties the list first
}

TEST_F(EditorSearchTest, CancellingTheInputBoxLeavesTheListAlone)
{
    openHits();
    searchFor(QStringLiteral("hit"));
    // With FindText empty, QuickSearch asks through the InputBox, and the empty queued answer acts
    // as a cancel.
    e->State().FindText.clear();
    script->inputAnswers.push_back(QString());
    e->QuickSearch(15000);
    // The three entries from the earlier search remain.
    EXPECT_EQ(e->LineList()->count(), 3);
}

TEST_F(EditorSearchTest, LogicalSearchAsksAndMatchesWholeWords)
{
    open(10, QStringLiteral("CREATE PROCEDURE p1 AS") + CrLf + QStringLiteral("select total") + CrLf
                 + QStringLiteral("CREATE PROCEDURE p2 AS") + CrLf + QStringLiteral("select subtotal") + CrLf
                 + QStringLiteral("line") + CrLf);
    caretTo(*e, 5, 1);
    // FindText holds a qualified name, but the search uses the answer typed into the box.
    e->State().FindText = QStringLiteral("dbo.total");
    script->inputAnswers.push_back(QStringLiteral("total"));
    e->Menu().item(QStringLiteral("mnuLogSrch"))->trigger();
    ASSERT_EQ(script->count(QStringLiteral("InputBox")), 1);
    EXPECT_EQ(script->records.back().prompt, QStringLiteral("Input value for logical search"));
    EXPECT_EQ(script->records.back().title, QStringLiteral("Logical search"));
    EXPECT_EQ(entryLines(*e), (QList<int>{1, 2, 5}));
    EXPECT_EQ(entries(*e).last(), QStringLiteral("<->  line"));
    // The logical search leaves whole-word matching switched on in State.
    EXPECT_EQ(e->State().FindWholeWord, 1);

    // An empty answer searches nothing.
    e->LineList()->clear();
    script->inputAnswers.push_back(QString());
    e->Menu().item(QStringLiteral("mnuLogSrch"))->trigger();
    EXPECT_EQ(e->LineList()->count(), 0);
}

TEST_F(EditorSearchTest, FindWordSearchesWholeWordsWithoutComments)
{
    open(10, QStringLiteral("select id -- the id") + CrLf + QStringLiteral("select userid") + CrLf
                 + QStringLiteral("-- id only here") + CrLf + QStringLiteral("f(id, 2)") + CrLf);
    e->FindWord(QStringLiteral("id"), true, true);
    EXPECT_EQ(entryLines(*e), (QList<int>{1, 4}));
    EXPECT_EQ(entries(*e).first(), QStringLiteral("<->  select id "));
    // The flags passed to FindWord do not stay in State: both still read 0 afterwards.
    EXPECT_EQ(e->State().FindWholeWord, 0);
    EXPECT_EQ(e->State().FindSkipComments, 0);
}

TEST_F(EditorSearchTest, ShowSelectedLinesAndSelectFromSearchList)
{
    openHits();
    // With no marked line the command leaves the list empty and hidden, unlike the quick search,
    // which shows an empty list.
    e->ShowSelectedLines();
    EXPECT_EQ(e->LineList()->count(), 0);
    EXPECT_FALSE(e->LineList()->isVisible());

    // OR-ing LineMarkBit into a line's state marks the line without touching its other state bits.
    e->Lines().setState(3, e->Lines().state(3) | LineMarkBit);
    e->Lines().setText(7, QStringLiteral("   padded   "));
    e->Lines().setState(7, e->Lines().state(7) | LineMarkBit);
    e->Menu().item(QStringLiteral("mnuSSL"))->trigger();
    EXPECT_EQ(entries(*e), (QStringList{QStringLiteral("line 3"), QStringLiteral("padded")}));
    EXPECT_EQ(entryLines(*e), (QList<int>{3, 7}));
    EXPECT_TRUE(e->LineList()->isVisible());

    // The hits become the marked lines, which Copy Selection then copies.
    e->Commands().ClearSelection();
    searchFor(QStringLiteral("hit"));
    e->Menu().item(QStringLiteral("mnuPocList"))->trigger();
    std::vector<int> marked;
    // Lines run from 1 to ListCount inclusive.
    for (int i = 1; i <= e->ListCount(); ++i)
        if (e->Lines().isMarked(i))
            marked.push_back(i);
    EXPECT_EQ(marked, (std::vector<int>{5, 12, 25}));
    e->Commands().CopySelection();
    // Copy Selection joins the marked lines, each ending in CR LF.
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("select hit5\r\nselect hit12\r\nselect hit25\r\n"));
}

TEST_F(EditorSearchTest, CtrlF7ListsLabelsAndTheCaretLine)
{
    open(10, QStringLiteral("a") + CrLf + QStringLiteral("::title") + CrLf + QStringLiteral("b") + CrLf);
    caretTo(*e, 3, 1);
    QTest::keyClick(e->Surface(), Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(entryLines(*e), (QList<int>{2, 3}));
}

TEST_F(EditorSearchTest, AKeyTypedDuringTheDoubleClickTimerWaitsForIt)
{
    open(10, QStringLiteral("alpha beta") + CrLf + QStringLiteral("x") + CrLf);
    // Column 8 puts the caret inside "beta", the word the double-click selects.
    caretTo(*e, 1, 8);
    // DblClick starts CaretTimer, and a key typed while it runs is held back.
    e->Mouse().DblClick();
    ASSERT_TRUE(e->CaretTimer()->isActive());
    QTest::keyClicks(e->Surface(), QStringLiteral("z"));
    // While the timer runs the line is still unchanged.
    EXPECT_EQ(e->List(1), QStringLiteral("alpha beta"));
    ASSERT_TRUE(fire(e->CaretTimer()));
    // Once the timer fires, the held "z" replaces the selected "beta".
    EXPECT_EQ(e->List(1), QStringLiteral("alpha z"));
}
