// The library's grid window behind GRID, on the embedded SAMPLE/Sales, and the library's build of the grid pane:
// its runner, its database button over TolmakUp.txt and the shared connection put back when the window closes.
#include "cmdlib/tests/virmont_test_support.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/PaneHost.h"
#include "cmdlib/frmGrid.h"
#include "cmdlib/frmMenu.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/dialogs/frmPrint.h"
#include "workbench/dialogs/frmSave.h"
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "workbench/grid/QueryPlan.h"
#include "workbench/grid/RecordsetModel.h"
#include "workbench/grid/ucGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <QTableView>
#include "workbench/objedit/EditOperations.h"
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace virmont;

namespace {

// Connect command that every test sends through send() first; a reply that starts with "Error"
// means the Sales database on SAMPLE could not be opened, and the tests stop there.
const QString kSales = QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;");

// Answers the library's menu picker with line `row` (from 0), or cancels it for -1.
int pickMenu(QWidget *w, int row)
{
    // The widget is cast without a check, so callers first make sure from objectName() that it is
    // the menu picker. The value returned is what the scripted form hands back: 0 after Cancel, 1
    // after OK.
    auto &m = *static_cast<frmMenu *>(w);
    if (row < 0) {
        m.cmdCancel_Click();
        return 0;
    }
    m.lstMenu->setCurrentRow(row);
    m.cmdOk_Click();
    return 1;
}

QString sharedText()
{
    // Gives an empty string when the module holds no shared connection, so a test comparing it
    // with a connection text fails instead of dereferencing nothing.
    return Module().SharedConn ? Module().SharedConn->ConnectionString() : QString();
}

} // namespace

TEST(LibraryGridPlan, LibraryRunsTextsAsTheyAre)
{
    grid::QueryContext lib;
    lib.library = true;
    // In library mode a bare word is wrapped between "set nocount on" and "Set RowCount 0" as it
    // stands, and no record limit is set.
    grid::QueryPlan p = grid::PlanQuery(QStringLiteral("Customers"), lib);
    EXPECT_EQ(p.sql, QStringLiteral("set nocount on Customers\r\nSet RowCount 0")) << "no single-word shortcut";
    EXPECT_EQ(p.recordLimit, 0);
    // An EXEC call is still expected to give rows, so noRowset stays false.
    p = grid::PlanQuery(QStringLiteral("exec dbo.P1"), lib);
    EXPECT_FALSE(p.noRowset) << "no EXEC test";
    // With the Oracle flag the trailing "--" comment is stripped and no nocount wrapper is added.
    lib.oracle = true;
    p = grid::PlanQuery(QStringLiteral("select 1 from dual -- note\r\n"), lib);
    EXPECT_FALSE(p.sql.contains(QStringLiteral("note")));
    EXPECT_FALSE(p.sql.contains(QStringLiteral("nocount")));

    QString h;
    // Appending the same text three times must leave three full entries, counted against what one
    // HistoryEntry holds.
    for (int i = 0; i < 3; ++i)
        h = grid::LibraryHistoryWith(h, QStringLiteral("select 1"));
    EXPECT_EQ(h.count(QStringLiteral("select 1")), 3 * grid::HistoryEntry(QStringLiteral("select 1")).count(QStringLiteral("select 1")))
        << "duplicates kept";
    // 400 distinct statements would far exceed the cap, so the history must stay at or under 10000
    // characters.
    for (int i = 0; i < 400; ++i)
        h = grid::LibraryHistoryWith(h, QStringLiteral("select %1 from Customers").arg(i));
    EXPECT_LE(h.size(), 10000);
    // The rows label keeps a leading space before "Rows:".
    EXPECT_EQ(grid::LibraryRowsLabel(7), QStringLiteral(" Rows: 7"));
}

TEST(LibraryGrid, NoConnectionNoWindow)
{
    modal::ScopedScript script;
    clsAction a;
    // Without a connection GRID answers kNoConnection at once, and the script records no Form.
    EXPECT_EQ(send(a, QStringLiteral("GRID:select 1")), kNoConnection);
    EXPECT_EQ(script->count(QStringLiteral("Form")), 0);
}

TEST(LibraryGrid, ShowsRowsAndStartsOtherTabsOnFirstVisit)
{
    modal::ScopedScript script;
    clsAction a;
    ASSERT_FALSE(send(a, kSales).startsWith(QStringLiteral("Error")));
    const QString before = a.connection()->ConnectionString();
    qint64 rows = 0;
    QString label, caption, captionAtStart, secondText;
    bool restarted = true, secondStarted = false;
    // The callback runs while the modal grid window is up and drives it by hand; its return value
    // closes the window, and send() then gives back an empty string.
    script->onForm = [&](QWidget *w) {
        auto &f = *static_cast<frmGrid *>(w);
        captionAtStart = f.windowTitle();
        ucGrid *g = f.ucGrids[0];
        EXPECT_EQ(g->Variant(), grid::GridVariant::Library);
        // Calling tmr_Timer directly runs the pending query now instead of waiting for the timer.
        g->tmr_Timer();
        rows = g->Model()->rowCount();
        label = g->lblRows()->text();
        // The first visit to the second tab starts its pane, which sets bStart, runs "Select 0"
        // and changes the caption from "ResultSet" to the server and database.
        f.sTab->setCurrentIndex(1);
        secondStarted = f.ucGrids[1]->bStart;
        caption = f.windowTitle();
        f.ucGrids[1]->tmr_Timer();
        secondText = f.ucGrids[1]->LastSource();
        // Leaving and coming back must not arm the second pane's timer again, so tmr() has to be
        // inactive afterwards.
        f.sTab->setCurrentIndex(0);
        f.sTab->setCurrentIndex(1);
        restarted = f.ucGrids[1]->tmr()->isActive();
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("GRID:select CustomerID, CompanyName from Customers")), QString());
    EXPECT_GT(rows, 0);
    EXPECT_TRUE(label.startsWith(QStringLiteral(" Rows: "))) << qPrintable(label);
    EXPECT_EQ(captionAtStart, QStringLiteral("ResultSet"));
    EXPECT_EQ(caption, QStringLiteral("Server:  SAMPLE       DataBase:  Sales"));
    EXPECT_TRUE(secondStarted);
    EXPECT_EQ(secondText, QStringLiteral("Select 0"));
    EXPECT_FALSE(restarted) << "a second visit does not start the pane again";
    // GRID borrows the caller's connection: the shared text is unchanged and the caller's
    // connection is still open after the window closes.
    EXPECT_EQ(sharedText(), before) << "no pane changed its connection";
    ASSERT_TRUE(a.connection());
    EXPECT_EQ(a.connection()->State(), ado::adStateOpen) << "the borrowed connection stays the caller's";
}

TEST(LibraryGrid, FailingStatementShowsServerMessageAndPaneStaysUsable)
{
    modal::ScopedScript script;
    clsAction a;
    ASSERT_FALSE(send(a, kSales).startsWith(QStringLiteral("Error")));
    qint64 rows = -1;
    bool locked = true;
    script->onForm = [&](QWidget *w) {
        auto &f = *static_cast<frmGrid *>(w);
        ucGrid *g = f.ucGrids[0];
        // The first query fails on the missing table; bLock is read afterwards to show the pane
        // was not left locked.
        g->tmr_Timer();
        locked = g->bLock;
        // A count(*) gives exactly one row, so rows == 1 proves the pane still runs queries after
        // the error.
        g->RunQuery(QStringLiteral("select count(*) from Orders"), true);
        rows = g->Model()->rowCount();
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("GRID:select * from NoSuchTable")), QString());
    // Exactly one message box, and it has to carry the server's text naming the missing table.
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    for (const auto &r : script->records)
        if (r.kind == QLatin1String("MsgBox"))
            EXPECT_TRUE(r.prompt.contains(QStringLiteral("NoSuchTable"), Qt::CaseInsensitive)) << qPrintable(r.prompt);
    EXPECT_FALSE(locked);
    EXPECT_EQ(rows, 1);
}

TEST(LibraryGrid, DatabaseButtonSwitchesAndCloseRestoresTheFirstConnection)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("caller"));
    testsupport::writeFile(folder + QStringLiteral("/TolmakUp.txt"),
                           "Master SERVER=SAMPLE, DATABASE=master, main\r\nSales SERVER=SAMPLE,DATABASE=Sales\r\n"
                           "Broken line without names\r\n");
    modal::ScopedScript script;
    clsAction a;
    // INIT points the library at this folder, which is where cmdDB_Click looks for TolmakUp.txt.
    ASSERT_EQ(send(a, QStringLiteral("INIT:") + folder), QStringLiteral("OK"));
    ASSERT_FALSE(send(a, kSales).startsWith(QStringLiteral("Error")));
    const QString first = a.connection()->ConnectionString();
    ASSERT_TRUE(first.contains(QStringLiteral("Sales")));
    // Picks are taken in order, one for each picker the four button presses open: master, Sales,
    // the broken line, then -1 to cancel.
    std::deque<int> picks{0, 1, 2, -1};
    QString during, saved, caption, savedAfterSecond;
    int menus = 0;
    script->onForm = [&](QWidget *w) {
        if (w->objectName() == QLatin1String("frmMenu")) {
            ++menus;
            const int row = picks.front();
            picks.pop_front();
            return pickMenu(w, row);
        }
        auto &f = *static_cast<frmGrid *>(w);
        ucGrid *g = f.ucGrids[0];
        g->tmr_Timer();
        g->cmdDB_Click(); // master
        // sConSave holds the connection text from before the first switch; caption is read at once
        // to show the window follows the new database.
        saved = f.sConSave;
        caption = f.windowTitle();
        f.sTab->setCurrentIndex(1);
        f.sTab->setCurrentIndex(0); // the pane's SetDB: the shared connection follows it
        during = sharedText();
        g->cmdDB_Click(); // Sales again: sConSave keeps the first text
        savedAfterSecond = f.sConSave;
        g->cmdDB_Click(); // a line without names changes nothing
        g->cmdDB_Click(); // cancelled
        return 0;
    };
    send(a, QStringLiteral("GRID:select 1"));
    // Four pickers in all, even though only the first two picks switch the database.
    EXPECT_EQ(menus, 4);
    EXPECT_EQ(saved, first);
    EXPECT_EQ(savedAfterSecond, first);
    EXPECT_EQ(caption, QStringLiteral("Server:  SAMPLE       DataBase:  master"));
    EXPECT_TRUE(during.contains(QStringLiteral("master"))) << qPrintable(during);
    // After the window has closed, the shared connection is back to the first text and open again.
    EXPECT_EQ(sharedText(), first) << "closing puts the shared connection back";
    ASSERT_TRUE(Module().SharedConn);
    EXPECT_EQ(Module().SharedConn->State(), ado::adStateOpen);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 1) << "the line without names";
}

TEST(LibraryGrid, DatabaseButtonWithoutTolmakUpOffersNothing)
{
    modal::ScopedScript script;
    clsAction a;
    // The fresh folder has no TolmakUp.txt.
    ASSERT_EQ(send(a, QStringLiteral("INIT:") + testsupport::freshFolder(QStringLiteral("empty"))),
              QStringLiteral("OK"));
    ASSERT_FALSE(send(a, kSales).startsWith(QStringLiteral("Error")));
    // Seeded with "x" so an empty value shows that sConSave was actually read and found empty.
    QString saved = QStringLiteral("x");
    script->onForm = [&](QWidget *w) {
        if (w->objectName() == QLatin1String("frmMenu"))
            return pickMenu(w, 0);
        auto &f = *static_cast<frmGrid *>(w);
        f.ucGrids[0]->cmdDB_Click();
        saved = f.sConSave;
        return 0;
    };
    send(a, QStringLiteral("GRID:select 1"));
    // Only the grid window is counted as a form, so the button opened no picker.
    EXPECT_EQ(script->count(QStringLiteral("Form")), 1) << "no picker without the file";
    EXPECT_TRUE(saved.isEmpty());
}

// A line of TolmakUp.txt without SERVER= and DATABASE= says so; nothing changes connection.
TEST(LibraryGrid, MalformedTolmakUpLineChangesNothing)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("caller"));
    testsupport::writeFile(folder + QStringLiteral("/TolmakUp.txt"), "just a name\r\nSERVER=SAMPLE\r\n");
    modal::ScopedScript script;
    clsAction a;
    send(a, QStringLiteral("INIT:") + folder);
    ASSERT_FALSE(send(a, kSales).startsWith(QStringLiteral("Error")));
    const QString before = a.connection()->ConnectionString();
    int row = 0;
    QString saved = QStringLiteral("x");
    script->onForm = [&](QWidget *w) {
        if (w->objectName() == QLatin1String("frmMenu"))
            return pickMenu(w, row);
        auto &f = *static_cast<frmGrid *>(w);
        f.ucGrids[0]->cmdDB_Click();
        row = 1;
        f.ucGrids[0]->cmdDB_Click();
        saved = f.sConSave;
        return 0;
    };
    send(a, QStringLiteral("GRID:select 1"));
    // One message box for each rejected line, the last with the "names no SERVER= and DATABASE="
    // text.
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 2);
    EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("The chosen line names no SERVER= and DATABASE=")))
        << qPrintable(script->lastPrompt());
    EXPECT_TRUE(saved.isEmpty()) << "no connection change was announced";
    EXPECT_EQ(sharedText(), before);
}

TEST(LibraryGrid, TolmakUpValuesReachTheConnectionTextQuoted)
{
    clsAction a;
    send(a, kSales); // loads the profile
    // A PaneHost built on its own, with no window, is enough to call ConnectText.
    PaneHost host;
    // The database value holds ";Password=x", which must not split into a key of its own.
    const QString text = host.ConnectText(QStringLiteral("SAMPLE"), QStringLiteral("Sales;Password=x"));
    EXPECT_FALSE(text.contains(QStringLiteral("Initial Catalog=Sales;"))) << qPrintable(text);
    // The value ends in a closing quote, so it is written quoted rather than as a bare Initial
    // Catalog.
    EXPECT_TRUE(text.contains(QStringLiteral("Sales;Password=x\""))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Data Source=SAMPLE"))) << qPrintable(text);
}

// The master-detail dialog's Grid button opens the grid window on the table's SELECT; a second press while that
// window is on the screen puts the statement on the clipboard and closes the dialog.
TEST(LibraryGrid, MasterDetailGridButtonOpensTheGridWindow)
{
    modal::ScopedScript script;
    clsAction a;
    ASSERT_FALSE(send(a, kSales).startsWith(QStringLiteral("Error")));
    bool shown = false;
    QString statement;
    qint64 rows = 0;
    script->onForm = [&](QWidget *w) {
        // One callback serves both windows: the grid window opened by the Grid button, and the
        // master-detail dialog itself.
        if (auto *g = qobject_cast<frmGrid *>(w)) {
            g->ucGrids[0]->tmr_Timer();
            // The grid pane's box holds the SELECT that the dialog built for the chosen table.
            statement = g->ucGrids[0]->txtSql()->Text();
            rows = g->ucGrids[0]->Model()->rowCount();
            return 0;
        }
        auto *d = qobject_cast<frmMsDet *>(w);
        if (!d)
            return 0;
        // isVisibleTo checks against the dialog, because the dialog itself need not be on screen
        // inside the script.
        shown = d->cmdGrid->isVisibleTo(d);
        EXPECT_EQ(d->cmdGrid->text(), QStringLiteral("Grid"));
        // The first press opens the grid window, which the branch above closes by returning 0;
        // Cancel then closes the dialog.
        d->cmdGrid_Click();
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        return 0;
    };
    // The reply "0" is the dialog's result after Cancel.
    EXPECT_EQ(send(a, QStringLiteral("MASTERDETAIL:Customers\r\nRegions\r\n") + C(2) + QStringLiteral("1") + C(2)
                          + QStringLiteral("Regions")),
              QStringLiteral("0"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(statement.contains(QStringLiteral("Regions"))) << qPrintable(statement);
    EXPECT_GT(rows, 0);
}

// ------------------------------------------------------------------------------------------------ the library's keys

namespace {

// A library grid pane on SAMPLE/Sales, shown, with a first query run.
class LibraryPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(send(a, kSales).startsWith(QStringLiteral("Error")));
        // The pane works through the module's shared connection, so it is set from the caller's
        // connection before the pane is built.
        Module().SharedConn = *a.connection();
        // Built with no parent, as the Library variant, with the fixture's host.
        pane = std::make_unique<ucGrid>(nullptr, grid::GridVariant::Library, &host);
        // uServer and uDB are set directly, since no window supplies them here.
        pane->uServer = QStringLiteral("SAMPLE");
        pane->uDB = QStringLiteral("Sales");
        pane->resize(900, 600);
        // Shown so that the visibility and focus checks in the tests act on real widgets.
        pane->show();
        QString sql = QStringLiteral("select CustomerID, CompanyName from Customers order by CustomerID");
        bool ora = false;
        // Start takes the statement and the Oracle flag as lvalues, hence the local variables.
        pane->Start(sql, ora);
        // Runs the first query at once; the tests below need more than two rows.
        pane->tmr_Timer();
        ASSERT_GT(pane->Model()->rowCount(), 2);
    }
    void TearDown() override
    {
        // The pane goes first, while the shared connection it uses still exists; resetting
        // SharedConn after it leaves the next test with none.
        pane.reset();
        Module().SharedConn.reset();
    }
    // Key presses are sent to the editor's surface widget, which receives the keys, not to the
    // editor object.
    QWidget *box() const { return pane->txtSql()->Surface(); }

    modal::ScopedScript script;
    clsAction a;
    PaneHost host;
    std::unique_ptr<ucGrid> pane;
};

} // namespace

// The actions combo opens a plain list of 18 lines; a double click runs the line's index as the action's code (the
// separator does nothing) and losing the focus hides the list again.
TEST_F(LibraryPane, PlainActionsList)
{
    QListWidget *list = pane->lst();
    ASSERT_TRUE(list);
    // Clicking the combo shows the list and disables the combo until the list hides.
    QTest::mouseClick(pane->cmbActions(), Qt::LeftButton);
    ASSERT_TRUE(list->isVisible());
    EXPECT_FALSE(pane->cmbActions()->isEnabled());
    EXPECT_FALSE(pane->Frame1()->isVisible()) << "no panel in this build";
    ASSERT_EQ(list->count(), 18);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("Make Insert statement..."));
    EXPECT_EQ(list->item(17)->text(), QStringLiteral("Split grid switch (F5)"));

    // A single click selects the row before the double click, and the click point is the row's
    // centre in viewport coordinates.
    auto dblClick = [&](int row) {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    const size_t before = script->records.size();
    dblClick(2);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(pane->cmbActions()->isEnabled());
    EXPECT_EQ(script->records.size(), before) << "the separator runs nothing";

    QTest::mouseClick(pane->cmbActions(), Qt::LeftButton);
    // Scrolled into view first, since visualItemRect is only useful for a row that is on screen.
    list->scrollToItem(list->item(17));
    dblClick(17);
    EXPECT_EQ(pane->Splits(), 2) << "F5 split the grid";

    // "Compare Grid1 and Grid2" asks Yes/No for its mode; nothing answers with rows here.
    QTest::mouseClick(pane->cmbActions(), Qt::LeftButton);
    list->scrollToItem(list->item(16));
    dblClick(16);
    // The Yes/No question comes second to last, followed by the "Data not found" message.
    ASSERT_GE(script->records.size(), 2u);
    EXPECT_EQ(script->records.at(script->records.size() - 2).prompt,
              QStringLiteral("Do you want to compare with the first column?"));
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Data not found. Make select into Grid1 and Grid2 to compare."));

    QTest::mouseClick(pane->cmbActions(), Qt::LeftButton);
    ASSERT_TRUE(list->isVisible());
    // processEvents delivers the focus change, which hides the list and enables the combo again.
    pane->txtSql()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible()) << "losing the focus hides it";
    EXPECT_TRUE(pane->cmbActions()->isEnabled());
}

// The INSERT maker of this build: identity lines around every statement, "-- GO" after each, its own note; of_Ins
// knows only with and without the first column; the copy button copies the current cell even with columns marked.
TEST_F(LibraryPane, StatementMakersOfThisBuild)
{
    qint32 mode = 0;
    // In mode 0 one "-- GO" is written per model row, so the two counts must match.
    const QString with = pane->of_Ins(mode);
    EXPECT_EQ(with.count(QStringLiteral("-- GO")), pane->Model()->rowCount()) << qPrintable(with.left(300));
    EXPECT_TRUE(with.contains(QStringLiteral("CompanyName"))) << qPrintable(with.left(300));
    // Mode 2 here must leave out the first column, CustomerID.
    mode = 2; // value lists in the workbench's build
    const QString without = pane->of_Ins(mode);
    EXPECT_TRUE(without.contains(QStringLiteral("INSERT"), Qt::CaseInsensitive)) << qPrintable(without.left(300));
    EXPECT_FALSE(without.contains(QStringLiteral("CustomerID"))) << "the first column is left out";

    // Queries from the grid: no "&" mark to tell of, and a placeholder naming no column says so plainly.
    pane->txtSql()->Text(QString());
    // Code 14 on an empty box only explains how to select text and mark fields in brackets.
    pane->RunAction(14);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Select text and then press the button.\r\n"
                                                   "Type fields whose values you want to use in [FieldName] parentheses."));
    pane->txtSql()->Text(QStringLiteral("print [&CompanyName]"));
    pane->txtSql()->SelStart(0);
    // Shift+End from position 0 selects the whole line, so the placeholder is in the selection.
    QTest::keyClick(box(), Qt::Key_End, Qt::ShiftModifier);
    pane->RunAction(14);
    EXPECT_TRUE(script->lastPrompt().endsWith(QStringLiteral("&CompanyName"))) << qPrintable(script->lastPrompt());

    // A SELECT from tab-separated text joins its rows by "Union".
    pane->txtSql()->Text(QStringLiteral("1\tAnders\r\n2\tСмирнов"));
    pane->txtSql()->SelStart(0);
    QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    // Code 15 puts its SELECT on the clipboard, with "Union" on its own line before each row after
    // the first.
    pane->RunAction(15);
    const QString unionText = QApplication::clipboard()->text();
    EXPECT_TRUE(unionText.contains(QStringLiteral("\r\nUnion\r\nSelect '2' f1, 'Смирнов' f2"))) << qPrintable(unionText);

    // The current cell is set to (0,1), then column 0 is selected; NoUpdate puts the current index
    // back on (0,1) without clearing that selection.
    pane->dtGrid()->setCurrentIndex(pane->Model()->index(0, 1));
    pane->dtGrid()->selectColumn(0);
    pane->dtGrid()->selectionModel()->setCurrentIndex(pane->Model()->index(0, 1), QItemSelectionModel::NoUpdate);
    QTest::mouseClick(pane->cmdCopy(), Qt::LeftButton);
    // The copy takes the current cell, quoted, and not the marked column.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QLatin1Char('\'') + pane->Model()->data(pane->Model()->index(0, 1)).toString() + QLatin1Char('\''));
}

// Keys of this build: Ctrl+E runs at once, Ctrl+R runs the continued lines at once and keeps them out of the
// history, Ctrl+T selects without "(NoLock)"; F4, Ctrl+G and the grid's "-" do nothing here.
TEST_F(LibraryPane, KeysOfThisBuild)
{
    QWidget *surface = box();
    surface->setFocus();
    pane->txtSql()->Text(QStringLiteral("select count(*) from Orders"));
    const QString history = pane->sHist;
    QTest::keyClick(surface, Qt::Key_E, Qt::ControlModifier);
    // Ctrl+E runs without arming the timer, so the single count row is already in the model.
    EXPECT_FALSE(pane->tmr()->isActive());
    EXPECT_EQ(pane->Model()->rowCount(), 1);
    EXPECT_TRUE(pane->LastSource().contains(QStringLiteral("count(*) from Orders"))) << qPrintable(pane->LastSource());

    // The first line ends in " _" and so continues onto the next; the final "select 1" is a
    // separate statement.
    pane->txtSql()->Text(QStringLiteral("select CompanyName _\r\nfrom Customers\r\nselect 1"));
    pane->txtSql()->SetStrPos(1);
    const QString before = pane->sHist;
    QTest::keyClick(surface, Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(pane->tmr()->isActive()) << "no timer";
    EXPECT_GT(pane->Model()->rowCount(), 2);
    EXPECT_TRUE(pane->LastSource().contains(QStringLiteral("from Customers"))) << qPrintable(pane->LastSource());
    // A run by Ctrl+R leaves sHist as it was.
    EXPECT_EQ(pane->sHist, before) << "not recorded";

    pane->txtSql()->Text(QStringLiteral("Shippers"));
    // The cursor is placed inside the word; Ctrl+T builds its SELECT from that word.
    pane->txtSql()->SelStart(3);
    QTest::keyClick(surface, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(pane->LastSource().contains(QStringLiteral("SELECT * FROM Shippers"))) << qPrintable(pane->LastSource());
    EXPECT_FALSE(pane->LastSource().contains(QStringLiteral("NoLock")));

    const QString text = pane->txtSql()->Text();
    // F4 and F6 change nothing here and open no form.
    QTest::keyClick(surface, Qt::Key_F4);
    QTest::keyClick(surface, Qt::Key_F6);
    EXPECT_EQ(pane->txtSql()->Text(), text) << "no text functions, no line copy";
    EXPECT_EQ(script->count(QStringLiteral("Form")), 0);

    // Ctrl+Q spells keywords as the keyword file does, without the workbench's look-ahead over a comment.
    surface->setFocus();
    pane->txtSql()->Text(QStringLiteral("select a from t"));
    QTest::keyClick(surface, Qt::Key_Q, Qt::ControlModifier);
    const QString spelt = pane->txtSql()->Text().trimmed();
    // Ctrl+Q changes only the letter case: the text differs, yet compares equal ignoring case.
    EXPECT_NE(spelt, QStringLiteral("select a from t"));
    EXPECT_EQ(spelt.compare(QStringLiteral("select a from t"), Qt::CaseInsensitive), 0);
    // With a block comment after the keyword the text stays as it was.
    pane->txtSql()->Text(QStringLiteral("select /*x*/ a"));
    QTest::keyClick(surface, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(pane->txtSql()->Text().trimmed(), QStringLiteral("select /*x*/ a"));

    // F1 goes straight to the guide, without the workbench's hot-key menu.
    surface->setFocus();
    // F1 acts on key release; the guide file is missing here, so only the "doesn't exists" message
    // appears.
    QTest::keyRelease(surface, Qt::Key_F1);
    EXPECT_TRUE(script->lastPrompt().endsWith(QStringLiteral("/Virmont.txt doesn't exists.")))
        << qPrintable(script->lastPrompt());
    EXPECT_EQ(script->count(QStringLiteral("Form")), 0);

    pane->dtGrid()->setFocus();
    pane->dtGrid()->setCurrentIndex(pane->Model()->index(0, 1));
    // The grid's "-" key leaves column 1 visible.
    QTest::keyClick(pane->dtGrid(), Qt::Key_Minus);
    EXPECT_FALSE(pane->dtGrid()->isColumnHidden(1));
}

// "Query Analyzer" hands the box's text to the library profile's analyzer program (the workbench's profile is not
// loaded inside the library).
TEST_F(LibraryPane, QueryAnalyzerLineUsesTheLibrarysProfile)
{
    const QString out = testsupport::freshFolder(QStringLiteral("analyzer")) + QStringLiteral("/got.sql");
    // A reference, so the edit below changes the module's profile in place.
    QString &profile = Module().ProfileText;
    const qsizetype at = profile.indexOf(QStringLiteral("\r\nAnalyzer{"));
    ASSERT_GE(at, 0);
    const qsizetype end = profile.indexOf(QLatin1Char('}'), at);
    // The Analyzer entry's body, up to but not including "}", is replaced by a command that copies
    // @Input to the output file.
    profile.replace(at, end - at, QStringLiteral("\r\nAnalyzer{cp @Input ") + out + QStringLiteral("\r\n"));
    pane->txtSql()->Text(QStringLiteral("select 1 -- Заказ"));
    QTest::mouseClick(pane->cmbActions(), Qt::LeftButton);
    QListWidget *list = pane->lst();
    const QPoint p = list->visualItemRect(list->item(10)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
    // The program runs outside the test, so this polls up to 20000 ms for the output file to exist
    // and be non-empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(out) && QFileInfo(out).size() > 0; }, 20000));
    const QString got = QString::fromUtf8(testsupport::readFile(out));
    // The handed-over file starts with a USE of the pane's database and a GO, then opens a comment
    // before the box's text.
    EXPECT_TRUE(got.startsWith(QStringLiteral("USE Sales\r\nGO\r\n/*\r\n"))) << qPrintable(got);
    EXPECT_TRUE(got.contains(QStringLiteral("select 1 -- Заказ")));
}

// The print dialog of this build has no one-row output and puts what it made straight into the clipboard; the
// saved record sets show in the library's own look-up dialog.
TEST_F(LibraryPane, PrintDialogAndRecordsetHistoryOfThisBuild)
{
    bool oneRowShown = true;
    QString clipCaption;
    QStringList forms;
    script->onForm = [&](QWidget *w) {
        // Class names of all forms shown, in order, to prove which dialogs appeared.
        forms << w->metaObject()->className();
        if (auto *p = qobject_cast<frmPrint *>(w)) {
            // Shown so that isVisible reflects the layout of this build.
            p->show();
            QApplication::processEvents();
            oneRowShown = p->chkOneRow->isVisible();
            clipCaption = p->chkClip->text();
            p->chkClip->setChecked(true);
            QTest::mouseClick(p->cmdOk, Qt::LeftButton);
            // Returning 1 after OK lets the print action go on to the clipboard.
            return 1;
        }
        if (auto *d = qobject_cast<frmMsDet *>(w))
            EXPECT_EQ(d->build(), MsDetBuild::Library);
        return 0;
    };
    // Cleared so that the check below only sees what this print put there.
    QApplication::clipboard()->clear();
    pane->RunAction(9);
    EXPECT_FALSE(oneRowShown);
    EXPECT_EQ(clipCaption, QStringLiteral("Save into ClipBoard"));
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("CustomerID")))
        << qPrintable(QApplication::clipboard()->text().left(200));
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Result placed into ClipBoard."));
    // Only the print dialog appeared; no save dialog followed it.
    EXPECT_EQ(forms, QStringList{QStringLiteral("frmPrint")}) << "no save dialog";

    // A history file holding one saved set, so code 13 has something to list.
    testsupport::writeFile(frmSave::HistoryPath(), "::Saved 1\r\nCustomerID\tCompanyName\r\n1\tAlfreds\r\n");
    pane->RunAction(13);
    EXPECT_EQ(forms.size(), 2);
    EXPECT_EQ(forms.value(1), QStringLiteral("frmMsDet"));
}

// "Tables & Views", "Views" and "Procedures" show the library's own lists in its master-detail dialog.
TEST_F(LibraryPane, CatalogueLinesUseTheLibrarysDialog)
{
    QStringList titles;
    QStringList masters;
    script->onForm = [&](QWidget *w) {
        auto *d = qobject_cast<frmMsDet *>(w);
        if (!d)
            return 0;
        EXPECT_EQ(d->build(), MsDetBuild::Library);
        titles << d->windowTitle();
        masters << d->ucMast->Text();
        return 0;
    };
    // Codes 5, 6 and 7 are Tables & Views, Views, and Procedures, in that order.
    for (int code : {5, 6, 7})
        pane->RunAction(code);
    ASSERT_EQ(titles.size(), 3);
    EXPECT_EQ(titles.at(0), QStringLiteral("Show Tables and fields"));
    EXPECT_TRUE(masters.at(0).contains(QStringLiteral("Customers")));
    // The Views list must not hold the Customers table as a line.
    EXPECT_FALSE(masters.at(1).contains(QStringLiteral("Customers\r\n"))) << "views only";
    EXPECT_EQ(titles.at(2), QStringLiteral("Show Procedures and text"));
    EXPECT_FALSE(masters.at(2).isEmpty());
}
