// The pane's menu entries on a fresh sample server: the column list and the actions panel open from the menu and
// close when they lose the focus, a click on the pane or Esc; the history dialog runs a chosen entry again; the
// guides button's menu reaches the grid's split through the deferred command timer; F1 asks for help; and the
// Oracle route runs on the explorer's borrowed connection.
#include "workbench/dialogs/frmChoose.h"
#include "workbench/tests/list_clicks.h"
#include <QListWidget>
#include "workbench/tests/grid_fixture.h"
#include "tests/support/TestHome.h"

#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextFiles.h"
#include "workbench/grid/GridActions.h"
#include "workbench/grid/GridEvents.h"
#include "workbench/grid/GridKeys.h"
#include "workbench/grid/GridViewRows.h"
#include "platform/forms/Keys.h"
#include "workbench/grid/QueryPlan.h"
#include "workbench/objedit/EditOperations.h"
#include "workbench/grid/RecordsetModel.h"
#include "workbench/dialogs/frmHist.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/dialogs/frmPrint.h"
#include "workbench/dialogs/frmSave.h"
#include "workbench/objedit/ucEdit.h"
#include "platform/system/Printer.h"
#include "workbench/dialogs/frmSearch.h"
#include "workbench/tests/list_clicks.h"
#include "workbench/shell/Catalogue.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include "platform/office/Workbook.h"
#include "platform/snapshot/Scenes.h"
#include <QSet>
#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

QString L(const char *s)
{
    return QString::fromUtf8(s);
}

const QString CRLF = QStringLiteral("\r\n");

class GridPanels : public GridFixture {
protected:
    std::unique_ptr<ucGrid> activePane()
    {
        auto pane = makePane();
        pane->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pane.get()));
        return pane;
    }
    void answerMenu(int pick) { script->onForm = PickMenuLine(pick, &menuLines); }
    QStringList menuLines;
};

// The lines of a text as the history dialog's list shows them in a display style.
QStringList shownLines(const QString &text, const QString &style = QStringLiteral("TEXT"))
{
    ucListBox list;
    list.sGrid(style);
    list.Text(text);
    QStringList out;
    for (int i = 1; i <= list.ListCount(); ++i)
        out << list.List(i);
    return out;
}

TEST(GridHistory, TheEntryOfAChosenLineIsTheQueryUnderItsTitle)
{
    QString h = grid::HistoryWith(QString(), L("select 1\r\nfrom A"));
    h = grid::HistoryWith(h, L("select 2"));
    const QStringList lines = shownLines(h);
    // Newest first: title of "select 2", its text, title of the older query, its two lines.
    ASSERT_GE(lines.size(), 5);
    struct Case {
        int index;
        QString text;
    } cases[] = {
        {0, QString()},
        {1, L("select 2\r\n")},
        {2, L("select 2\r\n")},
        {3, L("select 1\r\nfrom A\r\n")},
        {5, L("select 1\r\nfrom A\r\n")},
        {int(lines.size()) + 1, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(grid::HistoryEntryAt(lines, c.index), c.text) << c.index;
    // Lines above the first title belong to no title: they run from the top.
    EXPECT_EQ(grid::HistoryEntryAt({L("x"), L("y"), L("::t"), L("z")}, 2), L("x\r\ny\r\n"));
}

TEST_F(GridPanels, ColumnListOpensFromTheMenuAndClosesOnEscOrLostFocus)
{
    auto pane = activePane();
    pane->RunQuery(L("select RegionID, RegionName from Regions"), true);
    qint32 menu = 0;
    pane->ofMenu(menu);
    EXPECT_TRUE(pane->lstCol()->isVisible());
    EXPECT_FALSE(pane->cmbCol()->isEnabled());
    EXPECT_TRUE(pane->lstCol()->isAncestorOf(QApplication::focusWidget()) || pane->lstCol()->hasFocus());
    EXPECT_EQ(pane->lstCol()->Text(), L("(*)\r\nRegionID\r\nRegionName\r\n"));

    // Esc gives the SQL box the focus, which closes the list; the pane's window stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(pane->lstCol()->isVisible());
    EXPECT_TRUE(pane->cmbCol()->isEnabled());
    EXPECT_TRUE(pane->txtSql()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(pane->isVisible());

    // Opened from its combo, it closes when the focus goes to the grid.
    pane->cmbCol()->showPopup();
    EXPECT_TRUE(pane->lstCol()->isVisible());
    pane->dtGrid()->setFocus();
    EXPECT_FALSE(pane->lstCol()->isVisible());
    EXPECT_TRUE(pane->cmbCol()->isEnabled());
}

TEST_F(GridPanels, ActionsPanelOpensInPlaceOfItsComboAndAClickOnThePaneClosesIt)
{
    auto pane = activePane();
    qint32 menu = 1;
    pane->ofMenu(menu);
    EXPECT_TRUE(pane->Frame1()->isVisible());
    EXPECT_FALSE(pane->cmbActions()->isEnabled());
    EXPECT_TRUE(pane->Frame1()->hasFocus());
    pane->txtSql()->setFocus();
    EXPECT_FALSE(pane->Frame1()->isVisible());
    EXPECT_TRUE(pane->cmbActions()->isEnabled());

    // The combo opens the panel, not a list; a click on the pane closes whichever panel is open.
    pane->cmbActions()->showPopup();
    ASSERT_TRUE(pane->Frame1()->isVisible());
    QTest::mouseClick(pane.get(), Qt::LeftButton, {}, QPoint(pane->width() - 3, pane->height() - 3));
    EXPECT_FALSE(pane->Frame1()->isVisible());
    EXPECT_TRUE(pane->cmbActions()->isEnabled());
    menu = 0;
    pane->ofMenu(menu);
    ASSERT_TRUE(pane->lstCol()->isVisible());
    QTest::mouseClick(pane.get(), Qt::LeftButton, {}, QPoint(pane->width() - 3, pane->height() - 3));
    EXPECT_FALSE(pane->lstCol()->isVisible());
}

TEST_F(GridPanels, HistoryDialogRunsTheChosenEntryAgainOutsideTheHistory)
{
    auto pane = makePane();
    pane->RunQuery(L("select RegionID from Regions\r\nwhere RegionID < 3"), true);
    pane->RunQuery(L("select * from Shippers"), true);
    const QString hist = pane->sHist;
    ASSERT_EQ(pane->Model()->rowCount(), 3);
    sys::SetClipboardText(L("before"));

    QStringList shown;
    // Picks a line of the real dialog with a click and ends it with OK or Cancel.
    auto pick = [&](int line, bool ok) {
        script->onForm = [&shown, line, ok](QWidget *f) {
            auto *d = qobject_cast<frmHist *>(f);
            EXPECT_NE(d, nullptr);
            if (!d)
                return 0;
            f->show();
            QApplication::processEvents();
            shown.clear();
            for (int i = 1; i <= d->ucList->ListCount(); ++i)
                shown << d->ucList->List(i);
            d->ucList->SetStrPos(line);
            listclicks::ClickLine(d->ucList, line);
            QTest::mouseClick(ok ? d->cmdOk : d->cmdCancel, Qt::LeftButton);
            return 0;
        };
    };
    // Cancelled: nothing runs.
    pick(4, false);
    qint32 menu = 2;
    pane->ofMenu(menu);
    EXPECT_EQ(pane->Model()->rowCount(), 3);
    EXPECT_EQ(sys::ClipboardText(), L("before"));

    // The second line of the older entry: its whole text runs.
    pick(5, true);
    pane->ofMenu(menu);
    // The entry is read from the dialog's SQL list, which shows the keywords in capitals.
    EXPECT_EQ(shown, shownLines(hist, L("SQL")));
    ASSERT_EQ(pane->Model()->rowCount(), 2);
    EXPECT_EQ(pane->Model()->Captions(), QStringList{L("RegionID")});
    EXPECT_EQ(sys::ClipboardText(), L("SELECT RegionID FROM Regions\r\nWHERE RegionID < 3\r\n"));
    EXPECT_EQ(pane->sHist, hist);
}

TEST_F(GridPanels, GuidesMenuSplitsTheGridThroughTheDeferredTimerAndF1AsksForHelp)
{
    auto pane = makePane();
    pane->RunQuery(L("select * from Regions"), true);
    ASSERT_EQ(pane->Splits(), 1);
    answerMenu(2);
    pane->cmdUc_Click();
    EXPECT_EQ(menuLines.value(1), L("  Split Grid On\\Off   <F5>"));
    EXPECT_EQ(pane->tmrTag(), L("2"));
    ASSERT_TRUE(pane->tmr()->isActive());
    pane->tmr_Timer();
    EXPECT_EQ(pane->Splits(), 2);
    EXPECT_TRUE(pane->dtSplit()->isVisible());
    EXPECT_EQ(pane->dtSplit()->model(), pane->dtGrid()->model());
    EXPECT_LT(pane->dtGrid()->width(), pane->width() / 2 + 10);
    // The menu's command 15 joins the grid again; F5 in the grid splits it.
    qint32 menu = 15;
    pane->ofMenu(menu);
    EXPECT_EQ(pane->Splits(), 1);
    QTest::keyClick(pane->dtGrid(), Qt::Key_F5);
    EXPECT_EQ(pane->Splits(), 2);

    // F1 released with a word selected asks for help on it; without a selection it shows the hot-key menu.
    QStringList asked;
    QObject::connect(pane.get(), &ucGrid::ExecHelp, pane.get(), [&asked](QString &w) { asked << w; });
    QWidget *surface = pane->txtSql()->Surface();
    pane->txtSql()->Text(L("Orders"));
    surface->setFocus();
    QTest::keyClick(surface, Qt::Key_Home);
    QTest::keyClick(surface, Qt::Key_End, Qt::ShiftModifier);
    ASSERT_EQ(pane->txtSql()->SelText(), L("Orders"));
    QTest::keyClick(surface, Qt::Key_F1);
    EXPECT_EQ(asked, QStringList{L("Orders")});
    QTest::keyClick(surface, Qt::Key_Home);
    answerMenu(0);
    const int forms = script->count(L("Form"));
    QTest::keyClick(pane->dtGrid(), Qt::Key_F1);
    EXPECT_EQ(script->count(L("Form")), forms + 1);
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(GridPanels, KeyPressAfterAKeyCommandIsSwallowedAndFindSearchesTheBox)
{
    auto pane = makePane();
    QWidget *surface = pane->txtSql()->Surface();
    pane->txtSql()->Text(QString());
    surface->setFocus();
    pane->SkipKeyPress = true;
    QTest::keyClicks(surface, L("ab"));
    EXPECT_EQ(pane->Text(), L("b\r\n"));
    EXPECT_FALSE(pane->SkipKeyPress);

    // The find button's text search lists the lines of the SQL box that hold the text.
    pane->txtSql()->Text(L("select x\r\nfrom Regions"));
    script->onForm = [](QWidget *f) {
        auto *d = qobject_cast<frmSearch *>(f);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 0;
        d->txtSearch->setEditText(L("Regions"));
        listclicks::ClickMark(d->optText);
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        return 0;
    };
    QTest::mouseClick(pane->findChild<QToolButton *>(L("cmdFind")), Qt::LeftButton);
    ASSERT_EQ(pane->txtSql()->LineList()->count(), 1);
    EXPECT_TRUE(pane->txtSql()->LineList()->item(0)->text().contains(L("from Regions")));
}

TEST_F(GridPanels, OracleRouteRunsOnTheBorrowedConnectionAndCutsTheIntoList)
{
    ASSERT_TRUE(DataEnv::ConOra.Open(SalesConn)) << DataEnv::ConOra.Errors().toStdString();
    const QString oraLog = ProgramFolder::file(L("Queries/temp_ora.sql"));
    QFile::remove(oraLog);
    {
        auto pane = makePane(L("ORACLE"));
        EXPECT_TRUE(pane->txtSql()->bOra);

        // A select into a variable runs with the INTO list cut out, as its own text with no SQL Server wrapping.
        pane->RunQuery(L("SELECT RegionName INTO v_name FROM Regions WHERE RegionID = 2;"), true);
        ASSERT_EQ(pane->Model()->rowCount(), 1);
        EXPECT_EQ(pane->LastSource(), L("SELECT RegionName  FROM Regions WHERE RegionID = 2\r\n"));
        EXPECT_TRUE(pane->sHist.startsWith(L("::SELECT RegionName INTO")));
        EXPECT_TRUE(textfiles::GetFileText(oraLog).contains(L("INTO v_name")));

        // One SELECT is read as it comes: until the end is reached the label says the rows are still being read.
        pane->RunQuery(L("select a.RegionID from Regions a, Regions b, Regions c, Regions d"), true);
        ASSERT_TRUE(pane->Model()->canFetchMore());
        EXPECT_GE(pane->Model()->FetchedRows(), grid::RecordsetModel::BlockRows);
        EXPECT_TRUE(pane->lblRows()->text().startsWith(
            L("Rows: %1 so far, still reading  ").arg(pane->Model()->FetchedRows())))
            << pane->lblRows()->text().toStdString();
        pane->Model()->FetchUpTo(1000);
        EXPECT_TRUE(pane->lblRows()->text().startsWith(L("Rows: 625  "))) << pane->lblRows()->text().toStdString();

        // A data change reports no count on Oracle.
        pane->RunQuery(L("UPDATE Regions SET RegionName = 'North' WHERE RegionID = 2"), true);
        EXPECT_EQ(script->lastPrompt(), L("N rows are UPDATED."));
    }
    // The borrowed connection outlives the pane.
    EXPECT_EQ(DataEnv::ConOra.State(), ado::adStateOpen);
    ado::Recordset rs = side.Execute(L("select RegionName from Regions where RegionID = 2"));
    EXPECT_EQ(rs.Fields(0).Value().toString(), L("North"));
    DataEnv::ConOra.Close();
}

} // namespace

TEST(GridActionsPanel, HitTestAndCodes)
{
    struct Case {
        double x, y;
        int position, highlightLeft;
    } cases[] = {
        {0, 0, 1, 10},      {2620, 0, 1, 10},    {2621, 0, 10, 2630},  {5229, 400, 11, 2630},
        {5230, 0, 19, 5230}, {7899, 3799, 27, 5230}, {100, 386, 1, 10}, {100, 387, 2, 10},
        // below the ninth row is still the ninth row
        {100, 3700, 9, 10}, {3000, 9999, 18, 2630},
    };
    for (const Case &c : cases) {
        int left = -1;
        EXPECT_EQ(objedit::PanelPosition(c.x, c.y, &left), c.position) << c.x << "," << c.y;
        EXPECT_EQ(left, c.highlightLeft) << c.x << "," << c.y;
    }
    const int codes[][2] = {{1, 0}, {2, 1}, {3, 3}, {9, 9}, {27, 27}};
    for (const auto &c : codes)
        EXPECT_EQ(grid::ActionCode(c[0]), c[1]);
    const objedit::OperationItem *items = grid::GridPanelItems().items;
    EXPECT_STREQ(items[8].caption, "Print (or get) Grid data...");
    EXPECT_STREQ(items[20].tip, "Set timer to execute selected query on time");
    EXPECT_EQ(items[25].icon, 27);
    EXPECT_EQ(items[26].icon, 26);
}

TEST(GridActionsPanel, ColumnStatesTimerAnswersAndCopiedValues)
{
    EXPECT_EQ(grid::ColumnStateText({5, 3}), L("3|5|"));
    EXPECT_EQ(grid::ColumnStateText({0, 2, 2}), L("2|"));
    EXPECT_EQ(grid::ColumnStateText({}), QString());
    EXPECT_EQ(grid::ColumnStateColumns(L("3|5|")), (QList<int>{3, 5}));
    EXPECT_EQ(grid::ColumnStateColumns(L("0|x|7|")), (QList<int>{7}));

    const QDate day(2026, 3, 7);
    struct Timer {
        const char *answer;
        const char *tag;
    } timers[] = {
        {"21:45", "03072145"}, {"00:00", "03070000"}, {"23:59", "03072359"}, {" 1 2 : 3 0 ", "03071230"},
        {"9:30", ""},          {"24:00", ""},         {"12:60", ""},         {"99:99", ""},
        {"HH:MM", ""},         {"", ""},              {"12345", ""},         {"١٢:٣٠", ""},
    };
    for (const Timer &t : timers)
        EXPECT_EQ(grid::QueryTimerTag(L(t.answer), day), L(t.tag)) << t.answer;

    struct Copy {
        const char *value;
        const char *copied;
    } copies[] = {
        {"125", "125"}, {"1.5", "1.5"}, {"-3", "-3"}, {"abc", "'abc'"}, {"123456789012345", "'123456789012345'"},
        {"12345678901234", "12345678901234"}, {"O'Neil", "'O''Neil'"}, {"", "''"}, {"1 2", "'1 2'"},
    };
    for (const Copy &c : copies)
        EXPECT_EQ(grid::CopyCellText(L(c.value)), L(c.copied)) << c.value;
}

TEST_F(GridPanels, ActionsPanelHighlightsTipsAndRunsTheItemReleasedOn)
{
    auto pane = activePane();
    pane->RunQuery(L("select OrderID, CustomerID, EmployeeID, Freight from Orders order by OrderID"), false);
    ASSERT_EQ(pane->Model()->columnCount(), 4);
    pane->cmbActions()->showPopup();
    objedit::OperationsPanel *frame = pane->Frame1();
    ASSERT_TRUE(frame->isVisible());
    // Opening it again changes nothing and leaves the combo disabled.
    pane->cmbActions()->showPopup();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(pane->cmbActions()->isEnabled());

    const QPoint at = frame->ItemRect(22).center();
    QTest::mouseMove(frame, at);
    EXPECT_EQ(frame->Highlighted(), 22);
    EXPECT_EQ(frame->lblInfo()->text(), L("Save current columns visibility state(ALT-F9)"));
    // The highlight is drawn around the item under the mouse.
    const QImage img = frame->grab().toImage();
    EXPECT_EQ(img.pixelColor(frame->ItemRect(22).left(), frame->ItemRect(22).center().y()), QColor(0, 0, 0xC0));
    EXPECT_NE(img.pixelColor(frame->ItemRect(21).left(), frame->ItemRect(21).center().y()), QColor(0, 0, 0xC0));

    // Item 22 with column 2 hidden saves the state "2|".
    pane->dtGrid()->setColumnHidden(2, true);
    QTest::mousePress(frame, Qt::LeftButton, {}, at);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, at);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(pane->cmbActions()->isEnabled());
    EXPECT_EQ(pane->ColumnsSaved, L("2|"));
    EXPECT_EQ(script->lastPrompt(), L("Columns state saved."));

    // Applied (item 23) after showing every column, it hides column 2 again; nCol says a filter is in force.
    pane->dtGrid()->setColumnHidden(2, false);
    pane->nCol = 0;
    pane->RunAction(23);
    EXPECT_TRUE(pane->dtGrid()->isColumnHidden(2));
    EXPECT_EQ(pane->nCol, 1);
    EXPECT_TRUE(pane->txtSql()->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(GridPanels, ColumnStatesKeepTheirRules)
{
    auto pane = makePane();
    pane->RunQuery(L("select ShipperID, CompanyName from Shippers"), false);
    ASSERT_EQ(pane->Model()->columnCount(), 2);
    // Two columns: saving and applying do nothing.
    pane->dtGrid()->setColumnHidden(1, true);
    const int messages = script->count(L("MsgBox"));
    pane->ColumnsState(0);
    pane->ColumnsState(1);
    EXPECT_EQ(script->count(L("MsgBox")), messages);
    EXPECT_TRUE(pane->ColumnsSaved.isEmpty());

    pane->RunQuery(L("select OrderID, CustomerID, EmployeeID, Freight from Orders"), false);
    pane->ColumnsState(1);
    EXPECT_EQ(script->lastPrompt(), L("Columns state is empty."));
    // Only the remembered state: applied, and from then on it is the saved one.
    pane->dtGrid()->setColumnHidden(3, true);
    pane->ColumnsState(2);
    EXPECT_EQ(pane->ColumnsLast, L("3|"));
    EXPECT_TRUE(pane->ColumnsSaved.isEmpty());
    pane->dtGrid()->setColumnHidden(3, false);
    pane->ColumnsState(1);
    EXPECT_TRUE(pane->dtGrid()->isColumnHidden(3));
    EXPECT_EQ(pane->ColumnsSaved, L("3|"));
    // Saving with nothing hidden empties the saved state without a message.
    pane->dtGrid()->setColumnHidden(3, false);
    const int before = script->count(L("MsgBox"));
    pane->ColumnsState(0);
    EXPECT_TRUE(pane->ColumnsSaved.isEmpty());
    EXPECT_EQ(script->count(L("MsgBox")), before);
}

TEST_F(GridPanels, QueryTimerTakesOnlyATimeOfDay)
{
    auto pane = makePane();
    ucGrid::setClock([] { return QDateTime(QDate(2026, 12, 5), QTime(10, 0)); });
    // Without a selection: the message, nothing armed.
    pane->txtSql()->Text(L("select * from Shippers"));
    pane->RunAction(21);
    EXPECT_EQ(script->lastPrompt(), L("Select text of query and then Dbl_CLick the item."));
    EXPECT_FALSE(pane->Tmr1()->isActive());

    QWidget *surface = pane->txtSql()->Surface();
    surface->setFocus();
    QTest::keyClick(surface, Qt::Key_Home);
    QTest::keyClick(surface, Qt::Key_End, Qt::ShiftModifier);
    ASSERT_EQ(pane->txtSql()->SelText(), L("select * from Shippers"));
    script->inputAnswers = {L("9:30"), L("25:10"), L("10:30")};
    pane->RunAction(21);
    EXPECT_FALSE(pane->Tmr1()->isActive());
    EXPECT_EQ(pane->TimerQuery, L("select * from Shippers"));
    pane->RunAction(21);
    EXPECT_FALSE(pane->Tmr1()->isActive());
    pane->RunAction(21);
    EXPECT_TRUE(pane->Tmr1()->isActive());
    EXPECT_EQ(pane->Tmr1Tag(), L("12051030"));
    EXPECT_EQ(script->lastPrompt(), L("Timer enabled. To switch the timer OFF Dbl_CLick this item again."));
    ucGrid::setClock(nullptr);
}

TEST_F(GridPanels, MaxRecordsAndCopyButton)
{
    auto pane = makePane();
    pane->MaxRecordsValue = 7;
    script->inputAnswers = {L("abc"), QString(), L("250")};
    pane->RunAction(19);
    pane->RunAction(19);
    EXPECT_EQ(pane->MaxRecordsValue, 7);
    pane->RunAction(19);
    EXPECT_EQ(pane->MaxRecordsValue, 250);

    pane->RunQuery(L("select ShipperID, CompanyName from Shippers order by ShipperID"), false);
    pane->dtGrid()->setCurrentIndex(pane->Model()->index(0, 0));
    QTest::mouseClick(pane->cmdCopy(), Qt::LeftButton);
    EXPECT_EQ(sys::ClipboardText(), L("1"));
    pane->dtGrid()->setCurrentIndex(pane->Model()->index(0, 1));
    QTest::mouseClick(pane->cmdCopy(), Qt::LeftButton);
    EXPECT_EQ(sys::ClipboardText(), L("'") + pane->Model()->Value(0, 1).toString().replace(L("'"), L("''")) + L("'"));
}

TEST(GridGestures, FitsStepsZoomAndTips)
{
    struct Fit {
        int text;
        double font;
        int column, pane, expected;
    } fits[] = {
        {100, 9.75, 50, 900, 100},  // narrower: widened to the text
        {100, 18, 50, 900, 200},    // a big grid font scales the text width by size / 9
        {100, 9.75, 99, 900, 99},   // wide enough, and not wider than the pane / 1.8
        {100, 9.75, 600, 900, 500}, // wider than the pane / 1.8: narrowed to it
    };
    for (const Fit &f : fits)
        EXPECT_EQ(grid::FitColumnWidth(f.text, f.font, f.column, f.pane), f.expected) << f.text << " " << f.column;

    struct Step {
        double x, y;
        grid::DragStep step;
    } steps[] = {
        {40, -15, grid::DragStep::None},       {60, 20, grid::DragStep::Right},
        {-60, 20, grid::DragStep::Left},       {10, 40, grid::DragStep::NextRow},
        {-10, -40, grid::DragStep::PreviousRow}, {50, 21, grid::DragStep::NextRow}, {50, 20, grid::DragStep::None},
    };
    for (const Step &s : steps)
        EXPECT_EQ(grid::MiddleDragStep(1000, 1000, 1000 + s.x, 1000 + s.y), s.step) << s.x << "," << s.y;

    EXPECT_EQ(grid::ZoomFontSize(12, 300), 12);
    EXPECT_EQ(grid::ZoomFontSize(12, -300), 12);
    EXPECT_EQ(grid::ZoomFontSize(18, 301), 20);
    EXPECT_EQ(grid::ZoomFontSize(11, -400), 9);
    EXPECT_EQ(grid::ZoomFontSize(12, -400), 9);
    EXPECT_EQ(grid::RowTip(57, L("Rows: 123")), L("57 from 123"));
}

TEST(GridColumnList, FilterModes)
{
    const QStringList captions = {L("ID"), L("Name"), L("City"), L("Note]x")};
    struct Case {
        int nCol;
        QList<bool> before;
        const char *chosen;
        QList<bool> after;
        int last;
    } cases[] = {
        // First filter: chosen shown, the rest hidden, column 0 left as it is.
        {0, {true, true, true, true}, "City\r\n", {true, false, true, false}, 2},
        {0, {false, true, true, true}, "Name\r\nNote]x\r\n", {false, true, false, true}, 3},
        // A filter in force: a chosen visible column is hidden, a hidden one shown; column 0 can only be shown.
        {1, {true, false, true, false}, "City\r\nName\r\n", {true, true, false, false}, 1},
        {1, {true, true, true, true}, "ID\r\n", {true, true, true, true}, 0},
        {1, {false, true, true, true}, "ID\r\n", {true, true, true, true}, 0},
        // A caption inside another does not count.
        {0, {true, true, true, true}, "Nam\r\n", {true, false, false, false}, -1},
    };
    for (const Case &c : cases) {
        QList<bool> v = c.before;
        EXPECT_EQ(grid::FilterColumns(c.nCol, captions, v, L(c.chosen)), c.last) << c.chosen;
        EXPECT_EQ(v, c.after) << c.chosen;
    }
    EXPECT_EQ(grid::ColumnListText({L("A"), L("B")}), L("(*)\r\nA\r\nB\r\n"));
}

TEST_F(GridPanels, GridKeysMarkWalkHideAndShowColumns)
{
    auto pane = activePane();
    pane->RunQuery(L("select OrderID, CustomerID, EmployeeID, Freight from Orders order by OrderID"), false);
    QTableView *g = pane->dtGrid();
    g->setFocus();
    const int before = side.Execute(L("select count(*) from Orders")).Fields(0).Value().toInt();
    ASSERT_GT(before, 5);
    // Ctrl+F2 marks rows 1, 3, 4; Alt+F2 walks back through the marks and wraps round.
    for (int row : {1, 3, 4}) {
        g->selectionModel()->setCurrentIndex(pane->Model()->index(row, 0), QItemSelectionModel::NoUpdate);
        QTest::keyClick(g, Qt::Key_F2, Qt::ControlModifier);
    }
    EXPECT_EQ(pane->MarkCursor, 3);
    QList<int> visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(g, Qt::Key_F2, Qt::AltModifier);
        visited << g->currentIndex().row();
    }
    EXPECT_EQ(visited, (QList<int>{4, 3, 1, 4}));
    // Enter lets go of the marks; every record is still there.
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_TRUE(grid::GridViewRows(g, pane->Model()).MarkedRows().isEmpty());
    ado::Recordset rs = side.Execute(L("select count(*) from Orders"));
    EXPECT_EQ(rs.Fields(0).Value().toInt(), before);

    // "-" hides the current column; "=" on column 0 shows only column 1.
    g->setCurrentIndex(pane->Model()->index(0, 1));
    QTest::keyClick(g, Qt::Key_Minus);
    EXPECT_TRUE(g->isColumnHidden(1));
    g->setColumnHidden(2, true);
    g->setCurrentIndex(pane->Model()->index(0, 0));
    QTest::keyClick(g, Qt::Key_Equal);
    EXPECT_FALSE(g->isColumnHidden(1));
    EXPECT_TRUE(g->isColumnHidden(2));

    // A letter starts the search with it.
    QString searched;
    script->onForm = [&](QWidget *f) {
        if (auto *line = f->findChild<QLineEdit *>())
            searched = line->text();
        return 0;
    };
    QTest::keyClick(g, Qt::Key_K);
    EXPECT_EQ(searched.left(1).toUpper(), L("K"));
}

TEST_F(GridPanels, ColumnListJumpsAndFilters)
{
    auto pane = activePane();
    pane->RunQuery(L("select OrderID, CustomerID, EmployeeID, Freight, ShipCity, Status, ShipperID from Orders"),
                   false);
    ucListBox *list = pane->lstCol();
    ASSERT_EQ(list->List(1), L("(*)"));
    ASSERT_EQ(list->List(3), L("CustomerID"));

    // Ctrl + click on a header selects without opening the list; the next plain click opens it at its column.
    QHeaderView *header = pane->dtGrid()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    EXPECT_FALSE(list->isVisible());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->ListIndex(), 4);
    // Jump mode: the chosen column becomes the leftmost one.
    for (int c = 0; c < 7; ++c)
        pane->dtGrid()->setColumnWidth(c, 300);
    QApplication::processEvents();
    list->SetStrPos(5);
    pane->lstCol_DblClick();
    EXPECT_EQ(header->logicalIndexAt(1), 3);

    // Filter mode: ShipCity alone (column 0 stays), then "(*)" shows all again.
    pane->cmbCol()->showPopup();
    ASSERT_TRUE(list->isVisible());
    list->SetStrPos(6);
    pane->lstCol_DblClick();
    const QTableView *g = pane->dtGrid();
    EXPECT_FALSE(g->isColumnHidden(0));
    EXPECT_FALSE(g->isColumnHidden(4));
    for (int c : {1, 2, 3, 5, 6})
        EXPECT_TRUE(g->isColumnHidden(c)) << c;
    EXPECT_EQ(pane->nCol, 1);
    EXPECT_EQ(g->currentIndex().column(), 4);
    EXPECT_EQ(pane->ColumnsLast, L("1|2|3|5|6|"));
    pane->cmbCol()->showPopup();
    list->SetStrPos(1);
    pane->lstCol_DblClick();
    for (int c = 0; c < 7; ++c)
        EXPECT_FALSE(g->isColumnHidden(c)) << c;
    EXPECT_EQ(pane->nCol, 0);
}

TEST_F(GridPanels, MiddleButtonScrollsAndZooms)
{
    auto pane = makePane();
    pane->RunQuery(L("select OrderID, CustomerID, EmployeeID, Freight, ShipCity, Status from Orders order by OrderID"),
                   false);
    QTableView *g = pane->dtGrid();
    g->setCurrentIndex(pane->Model()->index(3, 0));
    pane->dtGrid_MouseDown(forms::vbMiddleButton, 0, 1000, 1000);
    pane->dtGrid_MouseMove(forms::vbMiddleButton, 0, 1015, 985);
    EXPECT_EQ(g->currentIndex().row(), 3);
    pane->dtGrid_MouseMove(forms::vbMiddleButton, 0, 1025, 1025);
    EXPECT_EQ(g->currentIndex().row(), 4);
    // A tooltip with the current cell's text; gone once the mouse has gone far.
    pane->TipAnchorY = 0;
    pane->dtGrid_MouseMove(0, 0, 500, 500);
    EXPECT_EQ(g->toolTip(), pane->Model()->data(g->currentIndex()).toString());
    pane->dtGrid_MouseMove(0, 0, 500, 900);
    EXPECT_TRUE(g->toolTip().isEmpty());

    QFont f = g->font();
    f.setPointSize(18);
    g->setFont(f);
    pane->dtGrid_MouseDown(forms::vbMiddleButton, 1, 0, 1000);
    pane->dtGrid_MouseUp(forms::vbMiddleButton, 1, 0, 1300);
    EXPECT_EQ(g->font().pointSize(), 18);
    pane->dtGrid_MouseDown(forms::vbMiddleButton, 2, 0, 1000);
    pane->dtGrid_MouseUp(forms::vbMiddleButton, 2, 0, 1400);
    EXPECT_EQ(g->font().pointSize(), 20);
}

TEST(GridStatementKeys, CollectedStatements)
{
    struct Case {
        QStringList lines;
        int line;
        bool altR, oracle;
        const char *sql;
        bool history;
    } cases[] = {
        // Ctrl+R joins the lines ending in " _", each without its mark.
        {{L("select * _"), L("from Orders"), L("x")}, 1, false, false, "select *\r\nfrom Orders", true},
        {{L("  select 1  ")}, 1, false, false, "select 1", true},
        // A single name is the quick select of that table (SQL Server); Oracle runs it as it stands.
        {{L("Orders")}, 1, false, false, "Set RowCount 1500\r\nSELECT * FROM Orders(NoLock)", false},
        {{L("Orders")}, 1, false, true, "Orders", true},
        // Alt+R from the WHERE line: the block from its SELECT down to the blank line.
        {{L("go"), L(""), L("select a, b"), L("from T"), L("where a = 'x,y'"), L(""), L("select 2")}, 5, true, false,
         "select a, b\r\nfrom T\r\nwhere a = 'x,y'\r\n", true},
        {{L("\tSELECT a"), L("\tfrom T")}, 2, true, false, "\tSELECT a\r\n\tfrom T\r\n", true},
        // Blank lines run nothing, with either key.
        {{L("select 1"), L("   "), L("select 2")}, 2, false, false, "", false},
        {{L("select 1"), L("\t "), L("select 2")}, 2, true, false, "", false},
        {{L("")}, 1, false, true, "", false},
    };
    for (const Case &c : cases) {
        const grid::CollectedRun run = grid::CollectStatement([&](int i) { return c.lines.value(i - 1); },
                                                              int(c.lines.size()), c.line, c.altR, c.oracle);
        EXPECT_EQ(run.sql, L(c.sql)) << c.lines.join(L("|")).toStdString();
        EXPECT_EQ(run.history, c.history) << c.lines.join(L("|")).toStdString();
    }
    // A long box: Alt+R from its last line walks up once, not once per character.
    QStringList big(20000, L("x = 1 and y = 2"));
    big.prepend(L("select * from T where"));
    QElapsedTimer t;
    t.start();
    const grid::CollectedRun run =
        grid::CollectStatement([&](int i) { return big.value(i - 1); }, int(big.size()), int(big.size()), true, false);
    EXPECT_TRUE(run.sql.startsWith(L("select * from T where\r\n")));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(grid::QuickSelect(L("SALES.ORDERS"), true), L("SELECT * FROM SALES.ORDERS WHERE RowNum<1501"));
    EXPECT_EQ(grid::QuickSelect(QString(), false), QString());
}

// Ctrl+Space in the SQL box opens the code-insertion chooser on the pane's connection; Alt+W inserts, then opens it.
TEST_F(GridPanels, CtrlSpaceChooserCompletesATableName)
{
    auto pane = activePane();
    ucEditor *box = pane->txtSql();
    QWidget *surface = box->Surface();
    surface->setFocus();
    box->Text(L("select * from Shipp"));
    box->SelStart(19);
    int shown = 0;
    script->onForm = [&](QWidget *form) {
        auto *chooser = qobject_cast<frmChoose *>(form);
        if (!chooser)
            return 0;
        ++shown;
        form->show();
        QApplication::processEvents();
        chooser->lst->setCurrentRow(1); // Tables, the typed prefix's match on top
        if (shown == 1)
            listclicks::DoubleClickLine(chooser->lst1, 1);
        else
            chooser->close();
        return 0;
    };
    QTest::keyClick(surface, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(box->List(1), L("select * from Shippers"));
    EXPECT_EQ(box->SelStart(), 22);
    QTest::keyClick(surface, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(box->List(1), L("select * from Shippers WHERE "));
}

// "Save current History..." (panel position 2, code 1) writes the query history to a file the user names, asking
// before it replaces one; code 2 is no action.
TEST_F(GridPanels, SaveHistoryWritesTheHistoryFile)
{
    auto pane = activePane();
    pane->sHist = L("select 1\r\nselect 2\r\n");
    const QString folder = testsupport::freshFolder(L("hist"));
    const QString path = folder + L("/History.sql");
    script->fileAnswers = {path};
    pane->RunAction(2);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(script->count(L("File")), 0);
    ASSERT_EQ(grid::ActionCode(2), 1);
    pane->RunAction(grid::ActionCode(2));
    EXPECT_EQ(testsupport::readFile(path), QByteArray("select 1\r\nselect 2\r\n"));
    // An existing file stays when the question is cancelled.
    pane->sHist = L("select 3\r\n");
    script->fileAnswers = {path};
    script->msgBoxAnswers = {modal::vbCancel};
    pane->RunAction(1);
    EXPECT_EQ(testsupport::readFile(path), QByteArray("select 1\r\nselect 2\r\n"));
    EXPECT_TRUE(script->lastPrompt().endsWith(L("Do you want to overwrite it ?")));
    // Nothing to save says so.
    pane->sHist.clear();
    pane->RunAction(1);
    EXPECT_EQ(script->lastPrompt(), L("There is no text to save."));
}

TEST_F(GridPanels, StatementKeysInsertRunAndQuickSelect)
{
    auto pane = activePane();
    ucEditor *box = pane->txtSql();
    QWidget *surface = box->Surface();
    surface->setFocus();
    box->Text(QString());
    QTest::keyClick(surface, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(box->List(1), L("UPDATE   SET   WHERE "));
    EXPECT_EQ(box->SelStart(), 7);
    // Modifiers are compared exactly: Ctrl+Shift+B and Ctrl+Alt+S insert nothing, Ctrl+B does.
    box->Text(QString());
    for (const auto &[key, mods] : {std::pair{Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier},
                                    std::pair{Qt::Key_S, Qt::ControlModifier | Qt::AltModifier}}) {
        int code = key, shift = (mods & Qt::ShiftModifier ? 1 : 0) | 2 | (mods & Qt::AltModifier ? 4 : 0);
        emit box->KeyDown(code, shift);
        EXPECT_TRUE(box->List(1).isEmpty()) << key;
    }
    int code = Qt::Key_B, shift = 2;
    emit box->KeyDown(code, shift);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(box->List(1), L("BEGIN"));
    EXPECT_EQ(box->List(3), L("END"));
    box->Text(QString());
    QTest::keyClick(surface, Qt::Key_U, Qt::ControlModifier);
    // F6 repeats the line below it.
    QTest::keyClick(surface, Qt::Key_F6);
    EXPECT_EQ(box->List(2), L("UPDATE   SET   WHERE "));

    // Ctrl+R acts on the timer's tick: the current line and its " _" continuation.
    box->Text(L("select ShipperID _\r\nfrom Shippers\r\n\r\nselect 2"));
    box->SelStart(0);
    QTest::keyClick(surface, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(pane->tmrTag(), L("3"));
    EXPECT_TRUE(pane->tmr()->isActive());
    pane->tmr_Timer();
    EXPECT_EQ(pane->tmrTag(), L("0"));
    EXPECT_EQ(pane->Model()->Captions(), QStringList{L("ShipperID")});
    EXPECT_TRUE(pane->sHist.contains(L("from Shippers")));

    // Ctrl+R or Alt+R on a blank line does nothing.
    pane->RunQuery(L("select 5 as Five"), false);
    box->SelStart(int(box->Text().indexOf(L("\r\n\r\n"))) + 2);
    ASSERT_TRUE(box->List(box->ListIndex()).isEmpty());
    for (auto mod : {Qt::ControlModifier, Qt::AltModifier}) {
        QTest::keyClick(surface, Qt::Key_R, mod);
        pane->tmr_Timer();
        EXPECT_EQ(pane->Model()->Captions(), QStringList{L("Five")});
    }

    // Ctrl+T on a table name fills the grid with its first rows.
    box->Text(L("Orders"));
    box->SelStart(2);
    QTest::keyClick(surface, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(pane->LastSource(), L("Set RowCount 1500\r\nSELECT * FROM Orders(NoLock)"));
    EXPECT_EQ(pane->Model()->Captions().value(0), L("OrderID"));
    EXPECT_GT(pane->Model()->RecordCount(), 0);
}

TEST_F(GridPanels, OracleQuickSelectRetriesWithoutTheOwner)
{
    ado::setProviderFactory({});
    const QString server = testsupport::freshOracleSampleServer();
    ASSERT_FALSE(server.isEmpty());
    ASSERT_TRUE(DataEnv::ConOra.Open(testsupport::oracleConnectString(server))) << DataEnv::ConOra.Errors().toStdString();
    ASSERT_TRUE(RURereza::LoadProfile(L("ORACLE")));
    {
        auto pane = std::make_unique<ucGrid>();
        pane->uServer = server;
        pane->uDB = L("SALES");
        pane->uProfile = L("ORACLE");
        QString conn;
        pane->SetDB(conn);
        pane->resize(900, 600);
        pane->show();
        pane->txtSql()->Text(L("NOBODY.CUSTOMERS"));
        pane->txtSql()->SelStart(3);
        int key = 84, shift = 2;
        emit pane->txtSql()->KeyDown(key, shift);
        EXPECT_EQ(pane->Model()->Captions().value(0).toUpper(), L("CUSTOMER_ID"));
        EXPECT_GT(pane->Model()->RecordCount(), 0);
        EXPECT_NE(pane->lblRows()->text(), L("_"));
    }
    DataEnv::ConOra.Close();
}

TEST_F(GridPanels, MakersFromTheSampleResult)
{
    auto pane = makePane();
    pane->RunQuery(L("select ShipperID, CompanyName from Shippers order by ShipperID"), false);
    pane->RunAction(20);
    const QString create = sys::ClipboardText();
    EXPECT_TRUE(create.startsWith(L("CREATE TABLE [xxx] (\r\n  [ShipperID] "))) << create.toStdString();
    EXPECT_TRUE(create.contains(L("[CompanyName] ") + RURereza::GetFieldTypeName(pane->Model()->Type(1)))) << create.toStdString();
    EXPECT_EQ(script->lastPrompt(), L("CREATE TABLE statement placed into ClipBoard."));

    // The template over every row from the current one.
    QWidget *surface = pane->txtSql()->Surface();
    pane->txtSql()->Text(L("delete from Shippers where ShipperID = [ShipperID]"));
    surface->setFocus();
    QTest::keyClick(surface, Qt::Key_Home);
    QTest::keyClick(surface, Qt::Key_End, Qt::ShiftModifier);
    pane->dtGrid()->setCurrentIndex(pane->Model()->index(1, 0));
    pane->RunAction(14);
    const int rows = int(pane->Model()->RecordCount());
    EXPECT_EQ(sys::ClipboardText().count(L("delete from Shippers")), rows - 1);
    EXPECT_EQ(script->lastPrompt(), L("Query statements placed into ClipBoard."));
    // Nothing was run: the rows are all still there.
    EXPECT_EQ(side.Execute(L("select count(*) from Shippers")).Fields(0).Value().toInt(), rows);
}

namespace {
// Answers the print dialog with the boxes named checked (the others as the dialog left them) and OK.
std::function<int(QWidget *)> printAnswer(QStringList check, QStringList uncheck = {})
{
    return [=](QWidget *f) {
        auto *p = qobject_cast<frmPrint *>(f);
        if (!p)
            return 0;
        for (const QString &name : check)
            if (auto *box = p->findChild<QCheckBox *>(name); box && !box->isChecked())
                box->click();
        for (const QString &name : uncheck)
            if (auto *box = p->findChild<QCheckBox *>(name); box && box->isChecked())
                box->click();
        p->cmdOk->click();
        return 1;
    };
}
} // namespace

TEST_F(GridPanels, PrintGoesToAPdfThatReadsBack)
{
    QTemporaryDir out;
    sys::Printer::SetPdfFolder(out.path());
    auto pane = makePane();
    pane->RunQuery(L("select ShipperID, CompanyName from Shippers order by ShipperID"), false);
    const QString name = pane->Model()->Value(0, 1).toString();
    script->onForm = printAnswer({});
    pane->PrintGridData(0);
    const QStringList pdfs = QDir(out.path()).entryList({L("*.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    QProcess text;
    text.start(L("pdftotext"), {L("-layout"), out.filePath(pdfs.first()), L("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(read.contains(L("ShipperID , CompanyName"))) << read.toStdString();
    EXPECT_TRUE(read.contains(L("1 , '") + name + L("'"))) << read.toStdString();
    sys::Printer::SetPdfFolder(QString());
}

TEST_F(GridPanels, MarkedRowsGiveAnInListAndNoRowsLeaveTheClipboard)
{
    auto pane = activePane();
    pane->RunQuery(L("select ShipperID, CompanyName from Shippers order by ShipperID"), false);
    QTableView *g = pane->dtGrid();
    g->setFocus();
    for (int row : {2, 0}) {
        g->selectionModel()->setCurrentIndex(pane->Model()->index(row, 0), QItemSelectionModel::NoUpdate);
        QTest::keyClick(g, Qt::Key_F2, Qt::ControlModifier);
    }
    // F4 in the grid opens the print dialog.
    script->onForm = printAnswer({L("chkIn")});
    QTest::keyClick(g, Qt::Key_F4);
    EXPECT_EQ(sys::ClipboardText(), L(" Where ShipperID In(\r\n3,\r\n1)"));
    EXPECT_EQ(script->lastPrompt(), L("Result placed into ClipBoard."));

    // The sum of the marked rows.
    script->onForm = printAnswer({L("chkSum")});
    pane->PrintGridData(0);
    EXPECT_EQ(sys::ClipboardText(), L("4"));
    EXPECT_EQ(script->lastPrompt(), L("Amount = 4"));

    // No rows: "Data not found." and the clipboard keeps its text.
    pane->RunQuery(L("select ShipperID from Shippers where ShipperID < 0"), false);
    sys::SetClipboardText(L("kept"));
    script->onForm = printAnswer({L("chkIn")});
    pane->PrintGridData(0);
    EXPECT_EQ(script->lastPrompt(), L("Data not found."));
    EXPECT_EQ(sys::ClipboardText(), L("kept"));
}

TEST_F(GridPanels, ClipboardTableEntersTheRecordsetHistory)
{
    auto pane = makePane();
    pane->ShowRecordsetHistory();
    EXPECT_EQ(script->lastPrompt(), L("There is no RecordSet history yet. Use Print dialog to save data."));
    pane->RunQuery(L("select ShipperID, CompanyName from Shippers order by ShipperID"), false);
    int saves = 0;
    script->onForm = [&](QWidget *f) {
        if (auto *save = qobject_cast<frmSave *>(f)) {
            ++saves;
            save->cmdNew->click();
            return 1;
        }
        return printAnswer({L("chkClip")})(f);
    };
    pane->PrintGridData(0);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(sys::ClipboardText().startsWith(L("ShipperID\tCompanyName\r\n1\t'")));
    QString history;
    ASSERT_TRUE(textfiles::GetFileText(frmSave::HistoryPath(), history));
    EXPECT_TRUE(history.startsWith(L("\r\n::select ShipperID, CompanyName from Shippers order by ShipperID\r\nShipperID\t")))
        << history.toStdString();
    // Shown again, each record under its query.
    int shown = 0;
    script->onForm = [&](QWidget *f) {
        shown += qobject_cast<frmMsDet *>(f) ? 1 : 0;
        return 0;
    };
    pane->RunAction(13);
    EXPECT_EQ(shown, 1);
}

namespace {
// Takes the files the desktop is asked to open.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public slots:
    void open(const QUrl &url) { paths << url.toLocalFile(); }
};
} // namespace

TEST_F(GridPanels, ExportWritesAWorkbookAndOpensIt)
{
    QTemporaryDir docs;
    sys::Printer::SetPdfFolder(docs.path());
    OpenedFiles opened;
    auto pane = makePane();
    pane->RunQuery(L("select ShipperID, CompanyName from Shippers order by ShipperID"), false);
    pane->dtGrid()->setColumnHidden(0, true);
    pane->RunAction(12);
    ASSERT_EQ(opened.paths.size(), 1);
    const QString path = opened.paths.first();
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(L("Grid data "))) << path.toStdString();
    office::Workbook book;
    QString error;
    ASSERT_TRUE(book.open(path, &error)) << error.toStdString();
    EXPECT_EQ(book.sheet().text(1, 1), L("CompanyName"));
    EXPECT_EQ(book.sheet().text(2, 1), pane->Model()->Value(0, 1).toString());

    // A documents folder that cannot be written: the message, no file, nothing opened.
    const QString blocked = docs.path() + L("/blocked");
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    sys::Printer::SetPdfFolder(blocked);
    pane->RunAction(12);
    EXPECT_TRUE(script->lastPrompt().contains(L("The data is not exported to "))) << script->lastPrompt().toStdString();
    EXPECT_EQ(opened.paths.size(), 1);
    sys::Printer::SetPdfFolder(QString());
}

TEST_F(GridPanels, SnapshotScenesDraw)
{
    for (const char *name : {"grid-actions-panel", "grid-column-list", "grid-print-dialog"}) {
        std::unique_ptr<QWidget> w(scenes::build(QString::fromLatin1(name)));
        ASSERT_NE(w, nullptr) << name;
        const QImage img = w->grab().toImage();
        EXPECT_GT(img.width(), 200) << name;
        QSet<QRgb> colours;
        for (int y = 0; y < img.height(); y += 5)
            for (int x = 0; x < img.width(); x += 5)
                colours.insert(img.pixel(x, y));
        EXPECT_GT(colours.size(), 3) << name;
        if (auto *pane = qobject_cast<ucGrid *>(w.get())) {
            if (QLatin1String(name) == QLatin1String("grid-actions-panel")) {
                EXPECT_TRUE(pane->Frame1()->isVisible());
                EXPECT_EQ(pane->Frame1()->Highlighted(), 9);
            } else {
                EXPECT_TRUE(pane->lstCol()->isVisible());
                EXPECT_EQ(pane->lstCol()->List(2), L("OrderID"));
            }
        }
    }
    modal::setHandler(nullptr);
}

TEST_F(GridPanels, TriggerListInTheGridAndInTheEditor)
{
    auto pane = makePane();
    pane->RunAction(8);
    const QStringList captions = pane->Model()->Captions();
    ASSERT_EQ(captions.size(), 4);
    EXPECT_EQ(captions.at(1), L("insert trigger"));
    EXPECT_EQ(captions.at(3), L("delete trigger"));
    QStringList tables;
    for (int r = 0; r < pane->Model()->rowCount(); ++r)
        tables << pane->Model()->Value(r, 0).toString();
    EXPECT_EQ(tables, (QStringList{L("Order Details"), L("Orders"), L("Products")}));

    // The editor's operation 3 lists the same triggers in the procedures dialog.
    ucEdit editor;
    editor.uServer = L("SAMPLE");
    editor.uDB = L("Sales");
    QStringList lines;
    script->onForm = [&](QWidget *f) {
        if (auto *d = qobject_cast<frmMsDet *>(f))
            for (int i = 1; i <= d->ucMast->ListCount(); ++i)
                lines << d->ucMast->List(i);
        return 0;
    };
    editor.RunAction(3);
    EXPECT_EQ(lines.size(), 4) << lines.join(L("|")).toStdString();
    EXPECT_TRUE(lines.join(L("|")).contains(L("trOrderDetails_Insert"))) << lines.join(L("|")).toStdString();
    EXPECT_TRUE(lines.join(L("|")).contains(L("trOrders_Shipped")));
}

#include "grid3_panels_test.moc"
