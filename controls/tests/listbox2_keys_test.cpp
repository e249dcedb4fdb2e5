// The list control's keys on a real widget: the quick-search prompt and its search list, the history list, the
// movement keys, Esc and the Ctrl keys, the select forms of file lists, and the inline edit box.
#include "controls/tests/listbox2_fixture.h"

#include "platform/forms/System.h"
#include "platform/system/Clipboard.h"

#include <QInputDialog>
#include <QPlainTextEdit>
#include <QTimer>

using namespace listbox2test;
using listbox::SelectedFlag;

namespace {

class ListKeysTest : public ListFixture {};

TEST_F(ListKeysTest, TypingOpensThePromptAndMovesToTheHit)
{
    showFocused();
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Lines({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                      QStringLiteral("alphabet"), QStringLiteral("delta")}));
    // No scripted answer: the box is confirmed with what it opened with, the typed letter.
    key(Qt::Key_B);
    ASSERT_EQ(script->count(QStringLiteral("InputBox")), 1);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Type SubString for Quick Search\r\nor ?NN - Line number"));
    EXPECT_EQ(listedLines(), (QList<int>{2, 4}));
    EXPECT_TRUE(lst()->count() == 0); // one character: not kept in the history
    ASSERT_TRUE(lbx()->isVisible());
    // bCtrlF is set while the search list is open and is cleared once it closes.
    EXPECT_TRUE(list->bCtrlF);
    EXPECT_TRUE(lbx()->hasFocus());

    // The spy is cleared before Return so it counts only what confirming the hit raises.
    QSignalSpy clicks(list.get(), &ucListBox::Click);
    QTest::keyClick(lbx(), Qt::Key_Down); // the first hit
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_TRUE(lbx()->isVisible());
    QTest::keyClick(lbx(), Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 4);
    clicks.clear();
    QTest::keyClick(lbx(), Qt::Key_Return);
    EXPECT_FALSE(lbx()->isVisible());
    EXPECT_EQ(list->ListIndex(), 4);
    EXPECT_GE(clicks.count(), 1);
    QApplication::processEvents();
    EXPECT_FALSE(list->bCtrlF);
}

// The interactive handler shows a real QInputDialog, whose exec blocks inside key(). The timers
// below run in that dialog's event loop.
TEST_F(ListKeysTest, PromptOpensWithTheTypedCharacterBeforeTheCaret)
{
    showFocused();
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Lines({QStringLiteral("one"), QStringLiteral("gamma"), QStringLiteral("gamut")}));
    // The interactive input box this time: read it while it is open, then answer it.
    modal::Handler *scripted = &modal::handler();
    modal::setHandler(&modal::interactiveHandler());
    QString seenText;
    QString seenSelection = QStringLiteral("unset");
    int seenCursor = -1;
    // After 150 ms the timer reads the open box and types into it. If no modal dialog is up, it
    // does nothing, and the 3000 ms timer closes whatever modal widget remains, so a missed dialog
    // cannot hang the test.
    QTimer::singleShot(150, [&] {
        auto *dlg = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        auto *edit = dlg->findChild<QLineEdit *>();
        if (edit) {
            seenText = edit->text();
            seenSelection = edit->selectedText();
            seenCursor = edit->cursorPosition();
            QTest::keyClicks(edit, QStringLiteral("amu"));
        }
        dlg->accept();
    });
    QTimer::singleShot(3000, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    key(Qt::Key_G);
    // The scripted handler comes back at once, so nothing after this point meets the interactive
    // box.
    modal::setHandler(scripted);
    EXPECT_EQ(seenText, QStringLiteral("g"));
    EXPECT_TRUE(seenSelection.isEmpty());
    EXPECT_EQ(seenCursor, 1);
    EXPECT_EQ(listedLines(), QList<int>{3}); // "gamu"
    EXPECT_EQ(ui().history(), QStringList{QStringLiteral("GAMU")});
}

TEST_F(ListKeysTest, LineNumberAnswersAndCancel)
{
    showFocused();
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Numbered(40));
    script->inputAnswers = {QStringLiteral("?15"), QStringLiteral("?x15"), QString()};
    key(Qt::Key_Question);
    EXPECT_EQ(list->ListIndex(), 15);
    EXPECT_FALSE(lbx()->isVisible());
    EXPECT_TRUE(pic()->hasFocus());
    key(Qt::Key_Question);
    // No numbered line contains "?x15". Even so, the empty list is shown and the text enters the
    // history upper-cased.
    EXPECT_TRUE(lbx()->isVisible()); // searched as text: nothing found, the empty list is shown
    EXPECT_EQ(lbx()->count(), 0);
    EXPECT_EQ(ui().history().first(), QStringLiteral("?X15"));
    // The search list took the focus, so keys must be sent to the surface again.
    pic()->setFocus();
    QApplication::processEvents();
    key(Qt::Key_A); // cancelled: nothing happens
    EXPECT_EQ(list->ListIndex(), 15);
    EXPECT_FALSE(lbx()->isVisible());
}

TEST_F(ListKeysTest, SearchListPlacementClicksAndEscape)
{
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Numbered(60));
    list->show();
    setRows(21);
    showFocused();
    script->inputAnswers = {QStringLiteral("line 1")};
    key(Qt::Key_L);
    ASSERT_TRUE(lbx()->isVisible());
    // Rows 1 to 11 stay visible above the list.
    EXPECT_EQ(lbx()->geometry().top(), forms::TwipsToPixels(list->state().RowHeight * 11));
    ASSERT_GE(lbx()->count(), 3);

    // Item 2, then item 0. Each click makes the line stored in the item's UserRole current, while
    // the list stays open and keeps the focus.
    for (int i : {2, 0}) {
        const QRect r = lbx()->visualItemRect(lbx()->item(i));
        QTest::mouseClick(lbx()->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(list->ListIndex(), lbx()->item(i)->data(Qt::UserRole).toInt());
        EXPECT_TRUE(lbx()->isVisible());
        EXPECT_TRUE(lbx()->hasFocus());
    }
    // Escape closes the list without moving, so the current line stays whatever the last click
    // set.
    const int before = list->ListIndex();
    QSignalSpy escaped(list.get(), &ucListBox::lbxEscape);
    QTest::keyClick(lbx(), Qt::Key_Escape);
    EXPECT_FALSE(lbx()->isVisible());
    EXPECT_EQ(escaped.count(), 1);
    EXPECT_EQ(list->ListIndex(), before);

    // Clicking the surface while the list is open closes it.
    key(Qt::Key_Space); // the list of the last search again
    ASSERT_TRUE(lbx()->isVisible());
    click(rowPoint(2));
    QApplication::processEvents();
    EXPECT_FALSE(lbx()->isVisible());
    EXPECT_FALSE(list->bCtrlF);
}

// Each X key opens the prompt, and the scripted answer replaces the typed letter. The history
// holds the newest search first.
TEST_F(ListKeysTest, HistoryListRerunsAnEarlierSearch)
{
    showFocused();
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Lines({QStringLiteral("aa one"), QStringLiteral("bb two"), QStringLiteral("cc three"),
                      QStringLiteral("aa four")}));
    script->inputAnswers = {QStringLiteral("aa"), QStringLiteral("bb"), QStringLiteral("cc")};
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_X);
        // The search list keeps the focus after each search, so the surface must get it back
        // before the next key.
        pic()->setFocus();
        QApplication::processEvents();
    }
    ASSERT_EQ(ui().history(), (QStringList{QStringLiteral("CC"), QStringLiteral("BB"), QStringLiteral("AA")}));

    // Ctrl+F opens the history list on its first entry.
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(lst()->isVisible());
    EXPECT_EQ(lst()->currentRow(), 0);
    EXPECT_TRUE(list->bCtrlF);
    // Double-clicking the third entry moves it to the top and searches for it.
    const QRect r = lst()->visualItemRect(lst()->item(2));
    QTest::mouseClick(lst()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(lst()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(lst()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(ui().history(), (QStringList{QStringLiteral("AA"), QStringLiteral("CC"), QStringLiteral("BB")}));
    EXPECT_EQ(listedLines(), (QList<int>{1, 4}));
    EXPECT_TRUE(lbx()->isVisible());
    EXPECT_FALSE(lst()->isVisible());

    // The first entry keeps its place.
    pic()->setFocus();
    QApplication::processEvents();
    // Ctrl+H opens the same list. Return takes the first entry, AA, which stays first.
    key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(lst()->isVisible());
    QTest::keyClick(lst(), Qt::Key_Return);
    EXPECT_EQ(ui().history(), (QStringList{QStringLiteral("AA"), QStringLiteral("CC"), QStringLiteral("BB")}));
    EXPECT_FALSE(lst()->isVisible());
    // Esc closes the history list.
    pic()->setFocus();
    QApplication::processEvents();
    key(Qt::Key_F, Qt::ControlModifier);
    QSignalSpy escaped(list.get(), &ucListBox::lbxEscape);
    QTest::keyClick(lst(), Qt::Key_Escape);
    EXPECT_FALSE(lst()->isVisible());
    EXPECT_EQ(escaped.count(), 1);
}

TEST_F(ListKeysTest, HomeEndAndTheUpKeyOnTheTopRow)
{
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Numbered(10));
    list->show();
    // Twelve rows for ten lines: the whole list fits on one page.
    setRows(12);
    showFocused();
    key(Qt::Key_End);
    EXPECT_EQ(list->ListIndex(), 9);
    EXPECT_EQ(list->state().iTopLine, 9);
    EXPECT_EQ(list->state().iCurRow, 1);
    key(Qt::Key_Home);
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_EQ(list->state().iCurRow, 1);

    list->Text(Numbered(60));
    setRows(10);
    list->SetStrPos(30, true, false);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    ASSERT_EQ(list->ListIndex(), list->state().iTopLine);
    const int top = list->ListIndex();
    // Dating the last scroll a second back lets the first Up on the top row scroll. The next one,
    // within 70 ms, is dropped, and one after the 90 ms wait scrolls again.
    list->state().LastScrollTick = forms::GetTickCount() - 1000;
    key(Qt::Key_Up);
    EXPECT_EQ(list->ListIndex(), top - 1);
    key(Qt::Key_Up); // within 70 ms: ignored
    EXPECT_EQ(list->ListIndex(), top - 1);
    QTest::qWait(90);
    key(Qt::Key_Up);
    EXPECT_EQ(list->ListIndex(), top - 2);
    // Below the top row the key is not slowed.
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    EXPECT_EQ(list->ListIndex(), top - 2);
}

TEST_F(ListKeysTest, ShiftArrowsSelectAndAltDownFills)
{
    showFocused();
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Numbered(12));
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selectedLines(), (QList<int>{1, 2}));
    list->SetPocket(6, true);
    list->SetStrPos(2);
    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(selectedLines(), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(list->ListIndex(), 2); // Alt+Down does not move
}

// The control sits two levels below the top window. The check shows that Escape hides that window,
// not the direct parent.
TEST_F(ListKeysTest, EscapeHidesTheHolderUnlessNoEsc)
{
    QWidget holder;
    holder.resize(430, 320);
    auto *frame = new QWidget(&holder); // the control sits in a frame of the window
    frame->resize(430, 320);
    list->setParent(frame);
    holder.show();
    list->show();
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Numbered(3));
    QSignalSpy esc(list.get(), &ucListBox::EscapeClicked);
    // With NoEsc set, Escape neither hides the window nor raises EscapeClicked.
    list->NoEsc = true;
    key(Qt::Key_Escape);
    EXPECT_TRUE(holder.isVisible());
    EXPECT_EQ(esc.count(), 0);
    list->NoEsc = false;
    key(Qt::Key_Escape);
    EXPECT_FALSE(holder.isVisible());
    EXPECT_EQ(esc.count(), 1);
    // The holder is a local that deletes its children when it goes out of scope. Detaching first
    // leaves the control to its unique_ptr alone.
    list->setParent(nullptr);
}

// Ctrl+Return raises CtrlEnter and then DblClick, in that order. Ctrl+Shift+Tab raises nothing,
// and Ctrl+Tab raises CtrlTab.
TEST_F(ListKeysTest, CtrlKeysRaiseTheirEvents)
{
    showFocused();
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Numbered(30));
    QStringList order;
    QObject::connect(list.get(), &ucListBox::CtrlEnter, [&] { order << QStringLiteral("CtrlEnter"); });
    QObject::connect(list.get(), &ucListBox::DblClick, [&] { order << QStringLiteral("DblClick"); });
    QObject::connect(list.get(), &ucListBox::CtrlTab, [&] { order << QStringLiteral("CtrlTab"); });
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(order, (QStringList{QStringLiteral("CtrlEnter"), QStringLiteral("DblClick")}));
    order.clear();
    key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(order.isEmpty());
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(order, QStringList{QStringLiteral("CtrlTab")});
    // The prompt count stays 0, so none of these Ctrl keys was taken as typed text.
    EXPECT_EQ(script->count(QStringLiteral("InputBox")), 0); // no key opened the prompt

    // Ctrl+L clears the selection, and its character does not open the prompt.
    list->SetPocket(2, true);
    list->SetPocket(5, true);
    key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(selectedLines().isEmpty());
    // Ctrl+A selects all 30 lines, again without opening the prompt.
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectedLines().size(), 30);
    EXPECT_EQ(script->count(QStringLiteral("InputBox")), 0);

    // Ctrl+/ reports the current line and the list's first lines.
    list->SetStrPos(20);
    key(Qt::Key_Slash, Qt::ControlModifier);
    ASSERT_EQ(details.size(), 1);
    EXPECT_TRUE(details.first().startsWith(QStringLiteral("Current line number: 20\r\nline 1\r\nline 2\r\n")));
    EXPECT_TRUE(details.first().contains(QStringLiteral("line 12\r\n\r\n******************\r\nline 12\r\n")));
    EXPECT_TRUE(details.first().endsWith(QStringLiteral("line 20\r\n")));
}

// F10 drops the leading "12. " and the trailing blank. A line with no numbering is copied whole,
// and neither copy shows a message.
TEST_F(ListKeysTest, F10CopiesTheCurrentLineAfterItsNumbering)
{
    showFocused();
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Lines({QStringLiteral("12. select x from t "), QStringLiteral("plain")}));
    key(Qt::Key_F10);
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("select x from t"));
    key(Qt::Key_Down);
    key(Qt::Key_F10);
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("plain"));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
}

TEST_F(ListKeysTest, CopySelectionTakesTheSelectedLinesOrOpensTheLine)
{
    showFocused();
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Numbered(6));
    QSignalSpy clip(list.get(), &ucListBox::ClipBook);
    list->SetPocket(2, true);
    list->SetPocket(4, true);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("line 2\r\nline 4\r\n"));
    EXPECT_TRUE(selectedLines().isEmpty());
    EXPECT_EQ(clip.count(), 1);
    // Nothing selected: the current line goes into the edit box to copy a part of it.
    key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(txtEdit()->isVisible());
    EXPECT_EQ(txtEdit()->text(), QStringLiteral("line 1"));
    // Opening the edit box raises no ClipBook.
    EXPECT_EQ(clip.count(), 1);
}

TEST_F(ListKeysTest, FileListSelectForms)
{
    showFocused();
    list->sGrid(QStringLiteral("FILE"));
    list->Text(Lines({QStringLiteral("a.txt"), QStringLiteral("b.sql"), QStringLiteral("c.txt")}));
    // "+" opens the prompt holding "*": confirming it at once selects every line.
    key(Qt::Key_Plus);
    EXPECT_EQ(selectedLines(), (QList<int>{1, 2, 3}));
    EXPECT_FALSE(lbx()->isVisible());
    // "-" with a pattern after the "*" deselects exactly the lines found.
    script->inputAnswers = {QStringLiteral("*.txt")};
    key(Qt::Key_Minus);
    EXPECT_EQ(selectedLines(), QList<int>{2});
    script->inputAnswers = {QStringLiteral("*C.T")};
    key(Qt::Key_Plus);
    EXPECT_EQ(selectedLines(), (QList<int>{2, 3}));
}

TEST_F(ListKeysTest, BlankListsTitlesOrDeclarations)
{
    showFocused();
    list->sGrid(QStringLiteral("VB"));
    list->noColor = true;
    list->Text(Lines({QStringLiteral("::Module"), QStringLiteral("Private m As Long"), QStringLiteral("Sub A()"),
                      QStringLiteral("    Dim i As Long"), QStringLiteral("End Sub")}));
    key(Qt::Key_Space); // style 1 with an empty search list: the declarations
    EXPECT_EQ(listedLines(), (QList<int>{2, 4}));
    EXPECT_GT(list->state().iTopLine, 0);
    pic()->setFocus();
    QApplication::processEvents();
    list->bTitle = 2;
    key(Qt::Key_Space);
    EXPECT_EQ(listedLines(), QList<int>{1});
}

// ---- inline edit box ----

class InlineEditTest : public ListFixture {
protected:
    // Makes the line current and triggers the menu item directly, without showing a menu. The box
    // must open visible and focused. Each call runs showFocused, so the helper can be used again
    // after the box has closed.
    void openOn(int line)
    {
        showFocused();
        list->SetStrPos(line);
        item("mnuEdit")->trigger();
        ASSERT_TRUE(txtEdit()->isVisible());
        ASSERT_TRUE(txtEdit()->hasFocus());
    }
};

TEST_F(InlineEditTest, DownCommitsAChangedLineAndShowsTheNext)
{
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Numbered(8));
    QSignalSpy updates(list.get(), &ucListBox::UpdateString);
    openOn(3);
    EXPECT_EQ(item("mnuEdit")->text(), QStringLiteral("Edit Codeline"));
    EXPECT_EQ(txtEdit()->text(), QStringLiteral("line 3"));
    EXPECT_TRUE(list->bCtrlF);
    QTest::keyClicks(txtEdit(), QStringLiteral("x"));
    QTest::keyClick(txtEdit(), Qt::Key_Down);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toInt(), 3);
    EXPECT_EQ(updates.at(0).at(1).toString(), QStringLiteral("line 3x"));
    EXPECT_EQ(txtEdit()->text(), QStringLiteral("line 4"));
    EXPECT_EQ(list->ListIndex(), 4);
    // Unchanged: nothing is reported.
    QTest::keyClick(txtEdit(), Qt::Key_Down);
    QTest::keyClick(txtEdit(), Qt::Key_Up);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(list->ListIndex(), 4);
    // Enter with an unchanged text only closes the box.
    QTest::keyClick(txtEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(txtEdit()->isVisible());
    EXPECT_EQ(updates.count(), 1);
    EXPECT_FALSE(list->bCtrlF);
    EXPECT_TRUE(pic()->hasFocus());
}

// Escape drops the typed "abc". A click on the surface hides the box and empties it. Neither
// raises UpdateString.
TEST_F(InlineEditTest, EscapeAndFocusLossCommitNothing)
{
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Numbered(8));
    QSignalSpy updates(list.get(), &ucListBox::UpdateString);
    openOn(2);
    QTest::keyClicks(txtEdit(), QStringLiteral("abc"));
    QTest::keyClick(txtEdit(), Qt::Key_Escape);
    EXPECT_FALSE(txtEdit()->isVisible());
    openOn(2);
    QTest::keyClicks(txtEdit(), QStringLiteral("abc"));
    click(rowPoint(5));
    QApplication::processEvents();
    EXPECT_FALSE(txtEdit()->isVisible());
    EXPECT_TRUE(txtEdit()->text().isEmpty());
    EXPECT_EQ(updates.count(), 0);
    // Enter with a change commits it.
    openOn(2);
    QTest::keyClicks(txtEdit(), QStringLiteral("!"));
    QTest::keyClick(txtEdit(), Qt::Key_Return);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(1).toString(), QStringLiteral("line 2!"));
}

TEST_F(InlineEditTest, TabsAreComparedAsTabsAndTheLastRowScrolls)
{
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(QStringLiteral("a\tb\r\n") + Numbered(30));
    list->show();
    setRows(8);
    QSignalSpy updates(list.get(), &ucListBox::UpdateString);
    openOn(1);
    EXPECT_EQ(txtEdit()->text(), QStringLiteral("a\tb"));
    QTest::keyClick(txtEdit(), Qt::Key_Down);
    EXPECT_EQ(updates.count(), 0);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(txtEdit(), Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 12);
    const auto &st = list->state();
    EXPECT_LT(st.iCurLine - st.iTopLine, st.nRows); // still on the page
    EXPECT_TRUE(txtEdit()->isVisible());
}

} // namespace

namespace {

// onForm is called with the built form, so its title, object name and text view can be read.
TEST_F(ListKeysTest, LookUpDialogShowsTheWholeText)
{
    QString title;
    QString name;
    QString shown;
    script->onForm = [&](QWidget *form) {
        title = form->windowTitle();
        name = form->objectName();
        if (auto *view = form->findChild<QPlainTextEdit *>())
            shown = view->toPlainText();
        return 0;
    };
    listbox::ShowDetailText(QStringLiteral("Current line number: 2\r\nfirst\r\nsecond\r\n"));
    EXPECT_EQ(script->count(QStringLiteral("Form")), 1);
    EXPECT_EQ(title, QStringLiteral("LookUp Dialog"));
    EXPECT_EQ(name, QStringLiteral("frmMsDet"));
    // The CRLF line ends of the input come back from the text view as plain line feeds.
    EXPECT_EQ(shown, QStringLiteral("Current line number: 2\nfirst\nsecond\n"));
}

TEST_F(ListKeysTest, ReducedBuildsKnowFewerKeys)
{
    // Assigning destroys the control made in SetUp. The hooks stay installed, since they belong to
    // the fixture, not to the control.
    list = std::make_unique<ucListBox>(nullptr, ControlBuild::HelpViewer);
    list->resize(420, 300);
    showFocused();
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Numbered(12));
    list->SetPocket(3, true);
    key(Qt::Key_L, Qt::ControlModifier); // no Ctrl+L here
    EXPECT_EQ(selectedLines(), QList<int>{3});
    key(Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_TRUE(details.isEmpty());
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selectedLines(), (QList<int>{1, 3}));
    EXPECT_EQ(list->ListIndex(), 2);
    // Ctrl+C copies the selection; with none selected it copies the previous copy again.
    QSignalSpy clip(list.get(), &ucListBox::ClipBook);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("line 1\r\nline 3\r\n"));
    // Both copies raise ClipBook. Neither opens the edit box, which the full build does when
    // nothing is selected.
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("line 1\r\nline 3\r\n"));
    EXPECT_EQ(clip.count(), 2);
    EXPECT_FALSE(txtEdit()->isVisible());
    // The blank does no title search in plain text (mode 4) there: with no search list it lists declarations.
    key(Qt::Key_Space);
    EXPECT_EQ(script->count(QStringLiteral("InputBox")), 0);
    EXPECT_TRUE(lbx()->isVisible());
    EXPECT_EQ(lbx()->count(), 0);
}

} // namespace
