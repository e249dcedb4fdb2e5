// The list control's mouse and pop-up menus on a real widget: selection by clicks and drags, the auto-scroll and
// middle-button scrolling, tree marks, the end picture, the margin tooltip, the captions a right click sets, the
// commands behind the menu items, folding through the menu, and bookmarks across a reload.
#include "controls/tests/listbox2_fixture.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/System.h"
#include "platform/system/Clipboard.h"

#include <QDir>
#include <QImage>

using namespace listbox2test;
using listbox::FoldFlag;
using listbox::HeadFlag;
using listbox::HiddenFlag;

namespace {

// QChar(34) is the double quote. It is used below to build the quoted menu captions and the quoted
// program path.
const QChar Q(34);

// fill loads n numbered TEXT lines, shows the given number of rows and gives the surface focus.
// press, moveTo and release split a click so a test can wait between its steps.
class ListMouseTest : public ListFixture {
protected:
    void fill(int n, int rows = 12)
    {
        list->sGrid(QStringLiteral("TEXT"));
        list->Text(Numbered(n));
        list->show();
        setRows(rows);
        showFocused();
    }
    // press goes through rowPoint, so the pointer sits at textX in the middle of the row.
    void press(int row, Qt::KeyboardModifiers mods = {}) { QTest::mousePress(pic(), Qt::LeftButton, mods, rowPoint(row)); }
    void moveTo(QPoint p) { QTest::mouseMove(pic(), p); }
    void release(QPoint p) { QTest::mouseRelease(pic(), Qt::LeftButton, {}, p); }
};

TEST_F(ListMouseTest, DragSelectsOnlyAfterThreeHundredMilliseconds)
{
    fill(20);
    press(2);
    EXPECT_EQ(list->ListIndex(), 2);
    moveTo(rowPoint(5));
    release(rowPoint(5));
    EXPECT_TRUE(selectedLines().isEmpty());
    EXPECT_EQ(list->ListIndex(), 2);

    press(2);
    QTest::qWait(330);
    moveTo(rowPoint(5));
    EXPECT_EQ(selectedLines(), (QList<int>{2, 3, 4, 5}));
    EXPECT_EQ(list->ListIndex(), 5);
    // Dragging back over the lines deselects them again.
    moveTo(rowPoint(4));
    EXPECT_EQ(selectedLines(), (QList<int>{2, 3}));
    release(rowPoint(4));
    // The release ends the drag, so DragRow goes back to 0.
    EXPECT_EQ(ui().DragRow, 0);
}

// A pointer held 200 twips below the surface keeps scrolling. 400 ms at one step per 50 ms allows
// up to 8 steps, and the check asks only for more than 2. The lines passed, 6 and the current one,
// are selected.
TEST_F(ListMouseTest, DraggingBelowTheSurfaceScrollsEveryFiftyMilliseconds)
{
    fill(40, 10);
    press(5);
    QTest::qWait(330);
    moveTo(at(textX(), pic()->ScaleHeight() + 200));
    const int first = list->ListIndex();
    QTest::qWait(400);
    const int later = list->ListIndex();
    EXPECT_GT(later, first + 2);
    EXPECT_TRUE(selected(later));
    EXPECT_TRUE(selected(6));
    release(at(textX(), pic()->ScaleHeight() + 200));
    QTest::qWait(120);
    EXPECT_EQ(list->ListIndex(), later); // the release stops the timer
}

TEST_F(ListMouseTest, CtrlShiftAndMarginClicksToggleTheSelection)
{
    fill(12);
    QSignalSpy clicks(list.get(), &ucListBox::Click);
    click(rowPoint(3), Qt::ControlModifier);
    EXPECT_EQ(selectedLines(), QList<int>{3});
    click(rowPoint(6, list->state().TextLeft / 2)); // the left margin
    EXPECT_EQ(selectedLines(), (QList<int>{3, 6}));
    click(rowPoint(8), Qt::ShiftModifier); // also fills between the first two selected lines
    EXPECT_EQ(selectedLines(), (QList<int>{3, 4, 5, 6, 8}));
    click(rowPoint(8), Qt::ControlModifier);
    EXPECT_EQ(selectedLines(), (QList<int>{3, 4, 5, 6}));
    EXPECT_EQ(list->ListIndex(), 8);
    EXPECT_GE(clicks.count(), 4);

    // A press below the last line does nothing.
    list->Text(Numbered(3));
    click(rowPoint(9));
    EXPECT_EQ(list->ListIndex(), 1);
}

// A middle-button drag 3 rows down sets the vertical bar to 3. Moving 10 row heights right sets
// the horizontal bar to 10.
TEST_F(ListMouseTest, MiddleButtonScrollsAndShiftMiddleSizesTheFont)
{
    fill(100, 10);
    const double rh = list->state().RowHeight;
    QTest::mousePress(pic(), Qt::MiddleButton, {}, rowPoint(2));
    moveTo(at(textX(), rowMid(2) + 3 * rh));
    QTest::qWait(80);
    EXPECT_EQ(list->verticalBar()->value(), 3);
    QTest::qWait(80);
    moveTo(at(textX() + 10 * rh, rowMid(2) + 3 * rh));
    EXPECT_EQ(list->horizontalBar()->value(), 10);
    QTest::mouseRelease(pic(), Qt::MiddleButton, {}, at(textX() + 10 * rh, rowMid(2) + 3 * rh));

    // A Shift+middle drag 400 twips down grows the font by 4, up to 25, and 400 up shrinks it by
    // 4, down to 10. From 10 the size goes to 14 and back to 10; from 23 it goes to 25 and then
    // 21.
    const int size = list->FontSize();
    QTest::mousePress(pic(), Qt::MiddleButton, Qt::ShiftModifier, rowPoint(2));
    QTest::mouseRelease(pic(), Qt::MiddleButton, Qt::ShiftModifier, at(textX(), rowMid(2) + 400));
    EXPECT_EQ(list->FontSize(), std::min(size + 4, 25));
    QTest::mousePress(pic(), Qt::MiddleButton, Qt::ShiftModifier, rowPoint(4));
    QTest::mouseRelease(pic(), Qt::MiddleButton, Qt::ShiftModifier, at(textX(), rowMid(4) - 400));
    EXPECT_EQ(list->FontSize(), std::max(std::min(size + 4, 25) - 4, 10));
}

// In FILE mode a press arms a file drag. Moving 150 twips shows the busy cursor, and the release
// 1200 twips right drops the override and raises FileMove once.
TEST_F(ListMouseTest, FileDragsRaiseFileMove)
{
    list->sGrid(QStringLiteral("FILE"));
    list->Text(Lines({QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    list->show();
    showFocused();
    QSignalSpy moved(list.get(), &ucListBox::FileMove);
    press(1);
    EXPECT_TRUE(ui().bFileDragArmed);
    moveTo(at(textX() + 150, rowMid(1)));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    release(at(textX() + 1200, rowMid(1)));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 1000);
}

TEST_F(ListMouseTest, TreeMarksOpenDirectChildrenAndCloseWholeBranches)
{
    list->sGrid(QStringLiteral("TREE"));
    for (const char *t : {"Root", "+Folder", "++Child", "+++Grandchild", "++Child two", "+Next"})
        list->AddItem(QString::fromLatin1(t));
    list->show();
    showFocused();
    list->RedrawPage();
    ASSERT_EQ(list->state().lines.word(3), 35 | HiddenFlag);
    QSignalSpy clicks(list.get(), &ucListBox::Click);
    const double xm = pic()->TextWidth(QString(7, QChar(u' '))) + 2 + list->state().TextLeft;
    click(rowPoint(2, xm + 75)); // the mark of "Folder"
    EXPECT_EQ(list->state().lines.word(3), 35);
    EXPECT_EQ(list->state().lines.word(4), 36 | HiddenFlag); // only the direct children open
    EXPECT_EQ(list->state().lines.word(5), 35);
    const double xm3 = pic()->TextWidth(QString(19, QChar(u' '))) + 2 + list->state().TextLeft;
    click(rowPoint(3, xm3 + 75)); // "Child", one level deeper, opens its child
    EXPECT_EQ(list->state().lines.word(4), 36);
    click(rowPoint(2, xm + 75)); // closing hides the whole branch
    for (int i : {3, 4, 5})
        EXPECT_EQ(list->state().lines.word(i) & HiddenFlag, HiddenFlag) << i;
    // A click away from the mark changes no line word. Like the mark clicks, it raises no Click.
    const int word6 = list->state().lines.word(6);
    click(rowPoint(2, xm + 1500)); // elsewhere on the line: nothing
    EXPECT_EQ(list->state().lines.word(6), word6);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ListMouseTest, DoubleClickOnTheEndPictureStartsTheTips)
{
    // A 40 by 20 red PNG is written to the Pictures folder under the program folder, so SetPicture
    // can find it by name.
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QDir().mkpath(ProgramFolder::path() + QStringLiteral("/Pictures"));
    ASSERT_TRUE(red.save(ProgramFolder::path() + QStringLiteral("/Pictures/tips.png")));
    list->show();
    showFocused();
    list->sGrid(QStringLiteral("TEXT"));
    list->SetPicture(QStringLiteral("tips.png(4,8)"));
    list->Text(Numbered(2));
    const auto &st = list->state();
    ASSERT_GT(st.EndPicY, 1);
    QSignalSpy dbl(list.get(), &ucListBox::DblClick);
    const QPoint onPicture = at(st.EndPicX + st.EndPicWidth / 2, st.EndPicY + st.EndPicHeight / 2);
    // Click, double-click and release follow the order of a real double click.
    QTest::mouseClick(pic(), Qt::LeftButton, {}, onPicture);
    QTest::mouseDClick(pic(), Qt::LeftButton, {}, onPicture);
    QTest::mouseRelease(pic(), Qt::LeftButton, {}, onPicture);
    // The double click on the picture starts the program through the hook, with style 2, its path
    // quoted and /Tips after it, and raises no DblClick. On a text row it raises DblClick and
    // starts nothing.
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first(), Q + ProgramFolder::path() + QStringLiteral("\\Nelgar.exe") + Q + QStringLiteral(" /Tips"));
    EXPECT_EQ(startStyles.first(), 2);
    EXPECT_EQ(dbl.count(), 0);

    QTest::mouseClick(pic(), Qt::LeftButton, {}, rowPoint(1));
    QTest::mouseDClick(pic(), Qt::LeftButton, {}, rowPoint(1));
    QTest::mouseRelease(pic(), Qt::LeftButton, {}, rowPoint(1));
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_EQ(started.size(), 1);
}

TEST_F(ListMouseTest, MarginTooltipNamesTheLine)
{
    list->sGrid(QStringLiteral("TEXT"));
    const QString longLine = QString(120, QChar(u'x')) + QStringLiteral(" end");
    list->Text(Numbered(2) + longLine + QStringLiteral("\r\n") + Numbered(20, QStringLiteral("more ")));
    list->show();
    setRows(10);
    showFocused();
    // The moves are sent straight to the surface with no button held. The first is well inside the
    // margin, the second near its right edge.
    auto moveInMargin = [this](double x, double y) {
        QMouseEvent me(QEvent::MouseMove, QPointF(at(x, y)), pic()->mapToGlobal(QPointF(at(x, y))), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pic(), &me);
    };
    moveInMargin(15, rowMid(3));
    moveInMargin(list->state().TextLeft - 15, rowMid(3));
    EXPECT_EQ(pic()->toolTip(),
              QStringLiteral("Line 3 to 23  ...") + QString(71, QChar(u'x')) + QStringLiteral(" end"));
    // A scrolled page and a line that fits: the first eight lines of the list.
    list->SetStrPos(15, true, false);
    moveInMargin(15, rowMid(2));
    moveInMargin(list->state().TextLeft - 15, rowMid(2));
    const QString tip = pic()->toolTip();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("Line ") + QString::number(list->state().iTopLine + 1)
                               + QStringLiteral(" to 23  line 1  line 2  ")));
    EXPECT_TRUE(tip.contains(QStringLiteral("  more 5")));
    EXPECT_FALSE(tip.contains(QStringLiteral("more 6")));
}

// ---- the pop-up menu ----

class ListMenuTest : public ListMouseTest {
protected:
    // A VB text with an object declared above its use.
    void fillCode()
    {
        list->sGrid(QStringLiteral("VB"));
        list->noColor = true;
        list->Text(Lines({
            QStringLiteral("Dim obj As New clsReader"),  // 1
            QStringLiteral("Sub Go()/+\\"),              // 2
            QStringLiteral("  x = obj.Method(1)"),       // 3
            QStringLiteral("  y = 2"),                   // 4
            QStringLiteral("End Sub/-\\"),               // 5
            QStringLiteral("z = 3"),                     // 6
        }));
        list->show();
        showFocused();
    }
    // Right click on line 3 with the pointer on "Method".
    void rightOnMethod(const QString &chosen = QString())
    {
        // Character 12 is the "e" of "Method". The two blanks, "x", " = " and "obj." fill
        // characters 1 to 10, and "M" is 11.
        const QString t = QStringLiteral("  x = obj.Method(1)");
        rightClick(at(charX(t, 12), rowMid(3)), chosen);
    }
};

TEST_F(ListMenuTest, RightClickNamesTheWordInTheCaptions)
{
    fillCode();
    rightOnMethod();
    ASSERT_EQ(shownMenu, list->popupMenu());
    EXPECT_EQ(list->ListIndex(), 3);
    EXPECT_EQ(ui().sWord, QStringLiteral("obj.Method"));
    EXPECT_EQ(ui().sWordNext, QStringLiteral("("));
    EXPECT_EQ(item("mnuQFind")->text(), QStringLiteral("Search here ") + Q + QStringLiteral("Method") + Q);
    EXPECT_EQ(item("mnuSearch")->text(), QStringLiteral("Into ClipBoard ") + Q + QStringLiteral("Method") + Q);
    EXPECT_EQ(item("mnuDeclare")->text(), QStringLiteral("View ") + Q + QStringLiteral("Method") + Q + QStringLiteral(" Declaration"));
    EXPECT_EQ(item("mnuGoProc")->text(), QStringLiteral("Goto Proc ") + Q + QStringLiteral("obj.Method") + Q);
    EXPECT_EQ(item("mnuEdit")->text(), QStringLiteral("Open Method"));
    EXPECT_EQ(list->TheColor, 34);
    EXPECT_TRUE(item("mnuQFind")->isEnabled());
    EXPECT_FALSE(item("mnuExpand")->isEnabled());
    EXPECT_FALSE(item("mnuPrev")->isEnabled());
    // The click that ends the right click raises no Click.
    QSignalSpy clicks(list.get(), &ucListBox::Click);
    rightOnMethod();
    EXPECT_EQ(clicks.count(), 0);

    // A one-letter word: the word items are off and "Open " is disabled; sWord stays.
    rightClick(at(charX(QStringLiteral("  x = obj.Method(1)"), 3), rowMid(3)));
    EXPECT_FALSE(item("mnuQFind")->isEnabled());
    EXPECT_FALSE(item("mnuSearch")->isEnabled());
    EXPECT_FALSE(item("mnuGoProc")->isEnabled());
    EXPECT_FALSE(item("mnuDeclare")->isEnabled());
    EXPECT_EQ(item("mnuEdit")->text(), QStringLiteral("Open "));
    EXPECT_FALSE(item("mnuEdit")->isEnabled());
    EXPECT_EQ(ui().sWord, QStringLiteral("obj.Method"));
}

// Each item raises Search once with its own form of the word: a leading QChar(2), a leading
// QChar(3), no prefix, or QChar(0) before the whole word. mnuSearch also leaves "Method" on the
// clipboard.
TEST_F(ListMenuTest, SearchCommandsRaiseTheirEvents)
{
    fillCode();
    QSignalSpy search(list.get(), &ucListBox::Search);
    struct Case {
        const char *item;
        QString raised;
    };
    const Case cases[] = {
        {"mnuSearchAll", QChar(2) + QStringLiteral("Method")},
        {"mnuSearchLocal", QChar(3) + QStringLiteral("Method")},
        {"mnuSearch", QStringLiteral("Method")},
        {"mnuEdit", QChar(0) + QStringLiteral("obj.Method")}, // "Open ": the whole word, no member part
    };
    for (const Case &c : cases) {
        search.clear();
        rightOnMethod(QString::fromLatin1(c.item));
        ASSERT_EQ(search.count(), 1) << c.item;
        EXPECT_EQ(search.at(0).at(0).toString(), c.raised) << c.item;
    }
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("Method"));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);

    // "Search here" lists the lines holding the member part.
    rightOnMethod(QStringLiteral("mnuQFind"));
    EXPECT_EQ(listedLines(), QList<int>{3});
    EXPECT_TRUE(lbx()->isVisible());
    EXPECT_EQ(ui().history().first(), QStringLiteral("METHOD"));
}

TEST_F(ListMenuTest, LogicalSearchAndTheDatabaseSearch)
{
    fillCode();
    QSignalSpy search(list.get(), &ucListBox::Search);
    QSignalSpy db(list.get(), &ucListBox::DBSearch);
    script->inputAnswers = {QStringLiteral("")};
    rightOnMethod(QStringLiteral("mnuLogSearch"));
    ASSERT_EQ(script->records.back().kind, QStringLiteral("InputBox"));
    EXPECT_EQ(script->records.back().prompt, QStringLiteral("Input value for logical search"));
    EXPECT_EQ(script->records.back().title, QStringLiteral("Logical search"));
    EXPECT_TRUE(ui().sWord.isEmpty());
    EXPECT_FALSE(lbx()->isVisible());

    // With the default answer the whole-word occurrences are listed.
    rightOnMethod(QStringLiteral("mnuLogSearch"));
    EXPECT_EQ(ui().sWord, QStringLiteral("METHOD"));
    EXPECT_EQ(listedLines(), QList<int>{3});

    // "DataBases and others..." raises DBSearch only once the menu has closed.
    int seenInMenu = -1;
    onMenu = [&](QMenu *) {
        list->menuItem(QStringLiteral("mnuDBFind"))->trigger();
        seenInMenu = db.count();
    };
    rightOnMethod();
    onMenu = nullptr;
    EXPECT_EQ(seenInMenu, 0);
    ASSERT_EQ(db.count(), 1);
    EXPECT_EQ(db.at(0).at(0).toString(), QStringLiteral("Method"));
    EXPECT_EQ(ui().iMenuState, 0);
    EXPECT_EQ(search.count(), 0);
}

TEST_F(ListMenuTest, NavigationCommandsJumpOrAskTheHost)
{
    fillCode();
    QSignalSpy proc(list.get(), &ucListBox::GoProc);
    QSignalSpy lost(list.get(), &ucListBox::CodeLostFocus);
    rightOnMethod(QStringLiteral("mnuGoProc"));
    ASSERT_EQ(proc.count(), 1);
    EXPECT_EQ(proc.at(0).at(0).toString(), QStringLiteral("CLSREADER.Method"));
    ASSERT_GE(lost.count(), 1);
    EXPECT_EQ(lost.last().at(0).toInt(), -3);

    proc.clear();
    rightOnMethod(QStringLiteral("mnuDeclare"));
    ASSERT_EQ(proc.count(), 1);
    // The part before the dot, with "()" as "(" follows the word; not declared with " AS " above.
    EXPECT_EQ(proc.at(0).at(0).toString(), QStringLiteral(" OBJ()"));
    // "obj" declared with " AS ": the declaration is found in the text and becomes current.
    const QString t = QStringLiteral("  x = obj.Method(1)");
    proc.clear();
    list->ReplaceItem(1, QStringLiteral("Dim obj As clsReader"));
    // Character 8 is the "b" of "obj", so the word is obj itself.
    rightClick(at(charX(t, 8), rowMid(3)), QStringLiteral("mnuDeclare"));
    EXPECT_EQ(proc.count(), 0);
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_EQ(list->state().iBackLine, 3);
    // "Previous" goes back, also when repeated.
    rightClick(rowPoint(1), QStringLiteral("mnuPrev"));
    EXPECT_EQ(list->ListIndex(), 3);
    rightClick(rowPoint(5), QStringLiteral("mnuPrev"));
    EXPECT_EQ(list->ListIndex(), 3);

    // "Go Down" from inside the block stops at its closing line; "Previous" returns.
    rightClick(at(charX(QStringLiteral("  y = 2"), 3), rowMid(4)), QStringLiteral("mnuGoDown"));
    EXPECT_EQ(list->ListIndex(), 5);
    rightClick(rowPoint(5), QStringLiteral("mnuPrev"));
    EXPECT_EQ(list->ListIndex(), 4);
}

TEST_F(ListMenuTest, FoldingThroughTheMenu)
{
    fillCode();
    // Collapse here, clicked at the start of a body line: the procedure folds into its header.
    rightClick(at(charX(QStringLiteral("  y = 2"), 3), rowMid(4)), QStringLiteral("mnuCollapce"));
    const auto &lines = list->state().lines;
    EXPECT_EQ(lines.word(2), 33 | HiddenFlag | FoldFlag | HeadFlag);
    EXPECT_EQ(lines.word(3), 34 | HiddenFlag);
    EXPECT_EQ(lines.word(4), 34 | HiddenFlag);
    EXPECT_EQ(lines.word(5), 34 | FoldFlag);
    // The rows now show lines 1, 2, 5, 6: a click on row 3 makes line 5 current.
    click(rowPoint(3));
    EXPECT_EQ(list->ListIndex(), 5);

    // Expand is offered on the fold head and shows the lines again.
    bool expandOffered = false;
    // onMenu reads the item's state while the menu is up, and the hook then triggers it.
    onMenu = [&](QMenu *) { expandOffered = item("mnuExpand")->isEnabled(); };
    rightClick(rowPoint(2), QStringLiteral("mnuExpand"));
    onMenu = nullptr;
    EXPECT_TRUE(expandOffered);
    // After Expand, none of the six lines keeps a bit outside LevelMask.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(lines.word(i) & ~listbox::LevelMask, 0) << i;
    click(rowPoint(3));
    EXPECT_EQ(list->ListIndex(), 3);

    // On a top-level line the probe disables "Collapse here"; the item is enabled again afterwards.
    bool collapseOffered = true;
    onMenu = [&](QMenu *) { collapseOffered = item("mnuCollapce")->isEnabled(); };
    rightClick(rowPoint(2));
    onMenu = nullptr;
    EXPECT_FALSE(collapseOffered);
    EXPECT_TRUE(item("mnuCollapce")->isEnabled());
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
    item("mnuCollapce")->trigger(); // run for real: the message
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("This BlockLevel is too small"));

    // Collapse on colour level, then the full reset.
    rightClick(at(charX(QStringLiteral("  y = 2"), 3), rowMid(4)), QStringLiteral("mnuLevelCol"));
    EXPECT_EQ(lines.word(3) & HiddenFlag, HiddenFlag);
    EXPECT_EQ(lines.word(6) & FoldFlag, FoldFlag);
    rightClick(rowPoint(1), QStringLiteral("mnuClrCol"));
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(lines.word(i) & ~listbox::LevelMask, 0) << i;
}

TEST_F(ListMenuTest, SelectionFiltersAndSearchListSelection)
{
    fillCode();
    list->SetPocket(3, true);
    list->SetPocket(4, true);
    rightClick(rowPoint(1), QStringLiteral("mnuFSL"));
    EXPECT_EQ(list->state().lines.word(2) & HiddenFlag, HiddenFlag);
    EXPECT_EQ(list->state().lines.word(6) & HiddenFlag, HiddenFlag);
    EXPECT_EQ(list->ListIndex(), 1);
    rightClick(rowPoint(1), QStringLiteral("mnuRFlt"));
    EXPECT_EQ(list->state().lines.nextVisible(1), 2);
    EXPECT_TRUE(selectedLines().isEmpty());

    // "Select from SearchList" after a quick search selects exactly the listed lines; "UnSelect" takes them off.
    script->inputAnswers = {QStringLiteral("y")};
    key(Qt::Key_Y);
    ASSERT_EQ(listedLines(), (QList<int>{4}));
    pic()->setFocus();
    QApplication::processEvents();
    rightClick(rowPoint(1), QStringLiteral("mnuPocList"));
    EXPECT_EQ(selectedLines(), QList<int>{4});
    list->SetPocket(2, true);
    rightClick(rowPoint(1), QStringLiteral("mnuSSL"));
    EXPECT_EQ(listedLines(), (QList<int>{2, 4}));
    pic()->setFocus();
    QApplication::processEvents();
    rightClick(rowPoint(1), QStringLiteral("mnuUnPocList"));
    EXPECT_TRUE(selectedLines().isEmpty());
}

// Save into History on this multi-line text raises CodeLostFocus with -3.
TEST_F(ListMenuTest, HistoryColourAndCommentCommands)
{
    fillCode();
    QSignalSpy lost(list.get(), &ucListBox::CodeLostFocus);
    QSignalSpy colour(list.get(), &ucListBox::ColorOnOff);
    rightOnMethod(QStringLiteral("mnuHistory"));
    ASSERT_GE(lost.count(), 1);
    EXPECT_EQ(lost.last().at(0).toInt(), -3);

    // mnuColor toggles yesColor, and each switch changes the caption. Only switching it off raises
    // ColorOnOff, with 3.
    rightOnMethod(QStringLiteral("mnuColor"));
    EXPECT_TRUE(list->yesColor);
    EXPECT_EQ(item("mnuColor")->text(), QStringLiteral("Set Color analyze On"));
    EXPECT_EQ(colour.count(), 0);
    rightOnMethod(QStringLiteral("mnuColor"));
    EXPECT_FALSE(list->yesColor);
    EXPECT_EQ(item("mnuColor")->text(), QStringLiteral("Set Color analyze Off"));
    ASSERT_EQ(colour.count(), 1);
    EXPECT_EQ(colour.at(0).at(0).toInt(), 3);

    const QString before = list->Text();
    list->SetPocket(4, true);
    rightOnMethod(QStringLiteral("mnuComnt"));
    EXPECT_EQ(list->Text(), before);

    // "Var Info" lists the declarations; "Searching history (Ctrl-F)" opens the prompt with no history yet.
    rightOnMethod(QStringLiteral("mnuVar"));
    EXPECT_EQ(listedLines(), QList<int>{1});
    pic()->setFocus();
    QApplication::processEvents();
    // The prompt count is taken first, so the check shows mnuCtrlF opened exactly one box. Its
    // empty answer cancels.
    const int prompts = script->count(QStringLiteral("InputBox"));
    script->inputAnswers = {QString()};
    rightOnMethod(QStringLiteral("mnuCtrlF"));
    EXPECT_EQ(script->count(QStringLiteral("InputBox")), prompts + 1);

    // One line: "Save into History" raises nothing.
    list->Text(QStringLiteral("only\r\n"));
    lost.clear();
    rightClick(rowPoint(1), QStringLiteral("mnuHistory"));
    EXPECT_EQ(lost.count(), 0);
}

// A TREE with bTitle 1 shows the mnuTitle menu. On row 1, which is not an item line, Edit Item is
// off. Each item chosen on row 2 raises QuickReminder with its own code, 0 to 6 in the order
// listed, and none of them adds or removes a line.
TEST_F(ListMenuTest, ItemMenuOfATreeRaisesQuickReminder)
{
    list->sGrid(QStringLiteral("TREE"));
    list->bTitle = 1;
    list->AddItem(QStringLiteral("Scripts"));
    list->AddItem(QStringLiteral("+Run {script1}"));
    list->show();
    showFocused();
    QList<int> reminder;
    // QuickReminder passes its code by reference; the slot only records the value.
    QObject::connect(list.get(), &ucListBox::QuickReminder, [&reminder](int &code) { reminder << code; });
    rightClick(rowPoint(1));
    ASSERT_EQ(shownMenu->objectName(), QStringLiteral("mnuTitle"));
    EXPECT_FALSE(item("mnuEditItem")->isEnabled()); // not an item line
    const struct {
        const char *name;
        int code;
    } items[] = {{"mnuTEdit", 0},      {"mnuTemplate", 1},   {"mnuEditTempl", 2},  {"mnuNewItem", 3},
                 {"mnuDeleteItem", 4}, {"mnuEditItem", 5},   {"mnuRenameItem", 6}};
    for (const auto &it : items) {
        reminder.clear();
        rightClick(rowPoint(2), QString::fromLatin1(it.name));
        EXPECT_EQ(reminder, QList<int>{it.code}) << it.name;
    }
    EXPECT_EQ(list->ListCount(), 2);
}

// An empty list shows the mnuNull menu, and Paste1 inserts the clipboard's two lines.
TEST_F(ListMenuTest, EmptyListOffersPaste)
{
    list->sGrid(QStringLiteral("TEXT"));
    list->show();
    showFocused();
    sys::SetClipboardText(QStringLiteral("pasted one\r\npasted two"));
    rightClick(rowPoint(1), QStringLiteral("mnuPaste1"));
    ASSERT_NE(shownMenu, nullptr);
    EXPECT_EQ(shownMenu->objectName(), QStringLiteral("mnuNull"));
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->List(2), QStringLiteral("pasted two"));
    // With "Format Code" hidden, a right click on an empty list shows nothing.
    list->Text(QString());
    list->OnOffMenu(QStringLiteral("Format"), false);
    // Reset so that a menu left from the earlier click cannot pass the check.
    shownMenu = nullptr;
    rightClick(rowPoint(1));
    EXPECT_EQ(shownMenu, nullptr);
}

TEST_F(ListMenuTest, BookmarksSurviveAReload)
{
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Numbered(60));
    list->OnOffMenu(QStringLiteral("History"), false);
    list->show();
    setRows(12);
    showFocused();
    ASSERT_TRUE(item("mnuBookMark")->isVisible());
    list->SetStrPos(12);
    item("mnuBookMark")->trigger();
    item("mnuBookMark")->trigger();
    list->SetStrPos(40);
    item("mnuBookMark")->trigger();
    EXPECT_EQ(ui().sBookmarks, QStringLiteral("40\x01line 40\x02") + QStringLiteral("12\x01line 12\x02"));

    // Five lines come in above: the bookmarks find their lines by text.
    list->Text(Numbered(5, QStringLiteral("new ")) + Numbered(60));
    rightClick(rowPoint(1), QStringLiteral("mnuGotoBM"));
    ASSERT_TRUE(lbx()->isVisible());
    EXPECT_EQ(listedLines(), (QList<int>{45, 17}));
    QTest::keyClick(lbx(), Qt::Key_Down);
    EXPECT_EQ(list->ListIndex(), 45);
    EXPECT_EQ(list->List(45), QStringLiteral("line 40"));

    // Clear empties them; a list-mode control asks its host instead.
    list->Clear();
    EXPECT_TRUE(ui().sBookmarks.isEmpty());
    // In FILE mode the item reads "More...", and triggering it raises UpdateString with 0 instead
    // of storing a bookmark.
    list->sGrid(QStringLiteral("FILE"));
    list->Text(Numbered(3));
    QSignalSpy update(list.get(), &ucListBox::UpdateString);
    EXPECT_EQ(item("mnuBookMark")->text(), QStringLiteral("More..."));
    item("mnuBookMark")->trigger();
    ASSERT_EQ(update.count(), 1);
    EXPECT_EQ(update.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(ui().sBookmarks.isEmpty());
}

// The CommandLibrary build words the captions differently. Its prompt takes "?3" as text and still
// shows the search list.
TEST_F(ListMenuTest, OtherBuildsNameTheirItemsDifferently)
{
    list = std::make_unique<ucListBox>(nullptr, ControlBuild::CommandLibrary);
    list->resize(420, 300);
    fillCode();
    rightOnMethod();
    EXPECT_EQ(item("mnuSearch")->text(), QStringLiteral("Search word ") + Q + QStringLiteral("Method") + Q);
    EXPECT_EQ(item("mnuDeclare")->text(), QStringLiteral("Goto ") + Q + QStringLiteral("Method") + Q + QStringLiteral(" Declaration"));
    // Its quick search has the one-line prompt and takes no line numbers.
    script->inputAnswers = {QStringLiteral("?3")};
    key(Qt::Key_Question);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Type SubString for Quick Search"));
    EXPECT_TRUE(lbx()->isVisible());
}

} // namespace

namespace {

// The cells are split at "|". With edges at 1500, 3000 and 4500 twips the line has four cells, the
// last numbered 3. Right raises SelCol and Left lowers it, each time updating SelCellText.
TEST_F(ListMouseTest, GridCellsFollowTheArrowKeysAndClicks)
{
    list->sGrid(QStringLiteral("|1500,3000,4500"));
    list->Text(Lines({QStringLiteral("alpha|beta|gamma|delta"), QStringLiteral("one|two|three|four")}));
    list->show();
    showFocused();
    list->RedrawPage();
    const auto &st = list->state();
    ASSERT_EQ(st.LastCell, 3);
    EXPECT_EQ(st.SelCol, 0);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(st.SelCol, 2);
    EXPECT_EQ(st.SelCellText, QStringLiteral("gamma"));
    key(Qt::Key_Left);
    EXPECT_EQ(st.SelCol, 1);
    EXPECT_EQ(st.SelCellText, QStringLiteral("beta"));
    // A click selects the cell whose right edge first reaches the pointer.
    click(rowPoint(2, 3500));
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(st.SelCol, 2);
    EXPECT_EQ(st.SelCellText, QStringLiteral("three"));
    // A right click in a grid takes the selected cell as its word.
    rightClick(rowPoint(2, 3500));
    EXPECT_EQ(ui().sWord, QStringLiteral("three"));
    EXPECT_EQ(item("mnuQFind")->text(), QStringLiteral("Search here ") + Q + QStringLiteral("three") + Q);
    EXPECT_EQ(ui().iClickLevel, 0);
}

TEST_F(ListMenuTest, ClipboardAndSelectionCommands)
{
    list->sGrid(QStringLiteral("TEXT"));
    list->Text(Lines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("A.B"),
                      QStringLiteral("e")}));
    list->show();
    showFocused();
    QSignalSpy clip(list.get(), &ucListBox::ClipBook);
    list->SetPocket(1, true);
    list->SetPocket(3, true);
    rightClick(rowPoint(1), QStringLiteral("mnuCopy"));
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("a\r\nC\r\n"));
    list->SetPocket(5, true);
    rightClick(rowPoint(1), QStringLiteral("mnuAdd"));
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("a\r\nC\r\ne\r\n")); // double line ends collapsed
    EXPECT_EQ(clip.count(), 2);
    EXPECT_TRUE(selectedLines().isEmpty());

    // "Select from ClipBoard items": dots, commas and blanks split the names, case is ignored.
    sys::SetClipboardText(QStringLiteral("A.B, c"));
    rightClick(rowPoint(1), QStringLiteral("mnuFromCBrd"));
    EXPECT_EQ(selectedLines(), (QList<int>{1, 2, 3}));
    rightClick(rowPoint(1), QStringLiteral("mnuClear"));
    EXPECT_TRUE(selectedLines().isEmpty());
    rightClick(rowPoint(1), QStringLiteral("mnuSelectAll"));
    EXPECT_EQ(selectedLines().size(), 5);
    rightClick(rowPoint(1), QStringLiteral("mnuClear"));

    // "Add" with nothing selected offers the clipboard's text to the list.
    sys::SetClipboardText(QStringLiteral("x1\r\nx2"));
    rightClick(rowPoint(1), QStringLiteral("mnuAdd"));
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Do you want to insert text from ClipBoard?"));
    EXPECT_EQ(list->ListCount(), 8);
    EXPECT_EQ(list->List(8), QStringLiteral("x2"));

    // "Paste" replaces the content with the clipboard's text; "Paste" is offered while "Format Code" is shown.
    bool pasteOffered = false;
    // The probe reads Paste's state in the open menu before the hook triggers it. Paste then
    // replaces the whole text with the clipboard's two lines.
    onMenu = [&](QMenu *) { pasteOffered = item("mnuPaste")->isEnabled(); };
    rightClick(rowPoint(1), QStringLiteral("mnuPaste"));
    onMenu = nullptr;
    EXPECT_TRUE(pasteOffered);
    EXPECT_EQ(list->Text(), QStringLiteral("x1\r\nx2\r\n"));
}

// In FILE mode, Copy and Paste in the menu raise ColorOnOff with 1 and 2 instead of touching the
// clipboard. Ctrl+C still copies the selected c.txt.
TEST_F(ListMenuTest, FileListsHandCopyAndPasteToTheHost)
{
    list->sGrid(QStringLiteral("FILE"));
    list->Text(Lines({QStringLiteral("A.B"), QStringLiteral("c.txt")}));
    list->show();
    showFocused();
    QSignalSpy requests(list.get(), &ucListBox::ColorOnOff);
    list->SetPocket(2, true);
    rightClick(rowPoint(1), QStringLiteral("mnuCopy"));
    rightClick(rowPoint(1), QStringLiteral("mnuPaste"));
    ASSERT_EQ(requests.count(), 2);
    EXPECT_EQ(requests.at(0).at(0).toInt(), 1);
    EXPECT_EQ(requests.at(1).at(0).toInt(), 2);
    key(Qt::Key_C, Qt::ControlModifier); // the key copies as usual
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("c.txt\r\n"));
    // A dot does not split names in a file list; paths give their file names.
    sys::SetClipboardText(QStringLiteral("/home/u/A.B"));
    rightClick(rowPoint(1), QStringLiteral("mnuFromCBrd"));
    EXPECT_EQ(selectedLines(), QList<int>{1});
}

TEST_F(ListMenuTest, SearchListDoubleClickAndTheToolBuildsFind)
{
    fillCode();
    QSignalSpy clicks(list.get(), &ucListBox::Click);
    rightOnMethod(QStringLiteral("mnuQFind"));
    ASSERT_TRUE(lbx()->isVisible());
    const QRect r = lbx()->visualItemRect(lbx()->item(0));
    QTest::mouseClick(lbx()->viewport(), Qt::LeftButton, {}, r.center());
    clicks.clear();
    QTest::mouseDClick(lbx()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(lbx()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_FALSE(lbx()->isVisible());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(list->ListIndex(), 3);

    // DoFind belongs to the DTS tool's build.
    list->DoFind(QStringLiteral("y ="));
    EXPECT_FALSE(lbx()->isVisible());
    // This second control is separate from the fixture's; its unique_ptr destroys it at the end of
    // the test.
    auto tool = std::make_unique<ucListBox>(nullptr, ControlBuild::DtsTool);
    tool->resize(420, 300);
    tool->sGrid(QStringLiteral("TEXT"));
    tool->Text(Numbered(12));
    tool->show();
    tool->DoFind(QStringLiteral("line 1"));
    QList<int> hits;
    for (const listbox::SearchItem &it : tool->interaction().searchItems())
        hits << it.line;
    EXPECT_EQ(hits, (QList<int>{1, 10, 11, 12}));
    EXPECT_EQ(tool->interaction().history(), QStringList{QStringLiteral("LINE 1")});
}

} // namespace
