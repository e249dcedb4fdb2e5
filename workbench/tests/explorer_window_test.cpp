// The explorer window on a fresh copy of the sample server, through the shipped MSSQL profile: the connection
// roads, the lists and their caches, the details, the history and snapshot buttons, bad input.
#include <QTimer>
#include "workbench/tests/explorer_test_support.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "sampleserver/core/EmbeddedProvider.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextFiles.h"
#include "workbench/explorer/ExplorerConnect.h"
#include "workbench/explorer/ExplorerDetails.h"
#include "workbench/explorer/ucExplore.h"
#include "workbench/dialogs/frmMenu.h"
#include "workbench/shell/PopupMenu.h"
#include "workbench/frmContainer.h"
#include "workbench/frmMDI.h"
#include "workbench/grid/ucDBGrid.h"
#include "workbench/grid/ucGrid.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/clFunc.h"
#include "workbench/toolwin/ToolControls.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"
#include "workbench/tests/shell_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {

using namespace explorertest;
using ExplorerWindow = ExplorerFixture;

TEST_F(ExplorerWindow, ConnectsToTheSampleAndListsItsObjects)
{
    connectTo();
    ASSERT_TRUE(ex->Connected()) << script->lastPrompt().toStdString();
    EXPECT_FALSE(ex->Unloaded());
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0) << script->lastPrompt().toStdString();

    const QStringList procs = linesOf(ex->ucProc);
    EXPECT_EQ(procs.size(), 22);
    EXPECT_EQ(procs.first(), QStringLiteral("fnCustomerName"));
    EXPECT_TRUE(procs.contains(QStringLiteral("spTopProducts")));
    const QStringList tables = linesOf(ex->ucTable);
    const int heading = int(tables.indexOf(QStringLiteral("::Views")));
    ASSERT_GT(heading, 0);
    EXPECT_EQ(tables.mid(0, heading).size(), 12);
    EXPECT_TRUE(tables.mid(0, heading).contains(QStringLiteral("Order Details")));
    EXPECT_EQ(tables.mid(heading + 1),
              (QStringList{"vwCustomerSales", "vwEmployeeSales", "vwOpenOrders", "vwOrderTotals", "vwProductStock"}));
    EXPECT_EQ(ex->lblProc->text(), QStringLiteral("Procedures:"));

    // What the shell and the other windows see.
    EXPECT_EQ(ex->ParentCaption(), QStringLiteral("DataBase Explorer  Server: SAMPLE     DataBase: Sales"));
    EXPECT_EQ(CurServer, QStringLiteral("SAMPLE"));
    EXPECT_EQ(CurDatabase, QStringLiteral("Sales"));
    EXPECT_EQ(ProfileKind, QStringLiteral("MSSQL"));
    EXPECT_EQ(ServerVersion, QStringLiteral("7"));
    EXPECT_EQ(ConnectString, ex->Connect());
    EXPECT_TRUE(ex->Connect().contains(QStringLiteral("Initial Catalog=Sales;Data Source=SAMPLE")));
    EXPECT_EQ(ExplorerServer, QStringLiteral("SAMPLE"));
    EXPECT_EQ(TableListText, ex->TableListCache());
    EXPECT_EQ(ProcListText.count(CRLF), 22);
    // Oracle-only controls stay hidden on SQL Server.
    EXPECT_TRUE(ex->frm->isHidden());
    EXPECT_TRUE(ex->optSeq->isHidden());
    EXPECT_FALSE(ex->ToolButton(QStringLiteral("Shema"))->isEnabled());

    QString recent;
    GetFileText(explorer::RecentFilePath(), recent);
    EXPECT_EQ(recent, explorer::RecentLine("SAMPLE", "Sales", "MSSQL"));
}

TEST_F(ExplorerWindow, ConnectionRoads)
{
    // A known connection with a start profile: no wizard, no recent-file line.
    CurServer = QStringLiteral("SAMPLE");
    CurDatabase = QStringLiteral("Sales");
    StartProfile = QStringLiteral("MSSQL");
    LoadProfile(QStringLiteral("MSSQL"));
    ex = std::make_unique<ucExplore>();
    EXPECT_EQ(ex->Server(), QStringLiteral("SAMPLE"));
    EXPECT_TRUE(ex->Connect().contains(QStringLiteral("Data Source=SAMPLE")));
    EXPECT_FALSE(QFile::exists(explorer::RecentFilePath()));
    ex->ConnectOnShow();
    EXPECT_TRUE(ex->Connected());
    EXPECT_EQ(StartProfile, QString()); // used once

    // A Chr(3) request waiting in PendingParam reconnects an open explorer and is used up.
    PendingParam = QString(QChar(3)) + SampleParams;
    const QString before = ex->lblOpen->text();
    ex->ChangeConnection(QString());
    EXPECT_EQ(PendingParam, QString());
    EXPECT_TRUE(ex->Connected());
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Object"));
    EXPECT_EQ(ex->ucProc->ListCount(), 22);
    Q_UNUSED(before)

    // The same through FindObject's Chr(3) form, and through a provider line: server and database come from the
    // connection itself.
    QString chr3 = QString(QChar(3)) + QStringLiteral("Provider=SQLOLEDB.1;Initial Catalog=Sales;Data Source=SAMPLE");
    ex->FindObject(chr3);
    EXPECT_TRUE(ex->Connected());
    EXPECT_EQ(ex->Server(), QStringLiteral("SAMPLE"));
    EXPECT_EQ(ex->DataBase(), QStringLiteral("Sales"));
}

TEST_F(ExplorerWindow, NoChoiceClosesTheWindow)
{
    // No connection known and the chooser gives nothing: the Show closes the window, no message.
    ex = std::make_unique<ucExplore>();
    EXPECT_TRUE(ex->Connect().isEmpty());
    ex->ConnectOnShow();
    EXPECT_TRUE(ex->Unloaded());
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
}

TEST_F(ExplorerWindow, MissingServerOrDatabaseIsReportedAndClosesTheWindow)
{
    struct Case {
        QString params;
        QString message;
    };
    const Case cases[] = {
        {"SERVER=NOSUCH,DATABASE=Sales,PROFILE=MSSQL", "Open connection: [DBNETLIB]SQL Server does not exist"},
        {"SERVER=SAMPLE,DATABASE=NoSuchDb,PROFILE=MSSQL", "Open connection: "},
        {"SERVER=SAMPLE,DATABASE=x;Data Source=NOSUCH,PROFILE=MSSQL", "Open connection: "},
    };
    for (const Case &c : cases) {
        script->records.clear();
        connectTo(c.params);
        EXPECT_FALSE(ex->Connected()) << c.params.toStdString();
        EXPECT_TRUE(ex->Unloaded()) << c.params.toStdString();
        ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1) << c.params.toStdString();
        EXPECT_TRUE(script->lastPrompt().startsWith(c.message)) << script->lastPrompt().toStdString();
        EXPECT_EQ(ErrStage, QString());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(ExplorerWindow, ListsAreCachedAndReadAgainOnlyWhenAsked)
{
    connectTo();
    const int afterConnect = ex->QueryCount();
    EXPECT_EQ(afterConnect, 3); // procedures, tables, views

    QString filter;
    ex->LoadProcList(filter);
    EXPECT_EQ(ex->QueryCount(), afterConnect) << "the procedure list comes from its cache";
    EXPECT_EQ(CatalogResult.count(CRLF), 22);

    // optTables already selected: nothing; cmdTbls reads tables and views again.
    ex->optTables->setChecked(true);
    EXPECT_EQ(ex->QueryCount(), afterConnect);
    QTest::mouseClick(ex->cmdTbls, Qt::LeftButton);
    EXPECT_EQ(ex->QueryCount(), afterConnect + 2);

    // Views are read on every click; going back to tables shows the cache.
    QTest::mouseClick(ex->cmdViews, Qt::LeftButton);
    EXPECT_EQ(linesOf(ex->ucTable).size(), 5);
    QTest::mouseClick(ex->cmdViews, Qt::LeftButton);
    EXPECT_EQ(ex->QueryCount(), afterConnect + 4);
    QTest::mouseClick(ex->cmdTbls, Qt::LeftButton);
    EXPECT_EQ(ex->QueryCount(), afterConnect + 4);
    EXPECT_EQ(linesOf(ex->ucTable).size(), 18);

    // The toolbar's Refresh reads everything again.
    ex->ToolButton(QStringLiteral("Refresh"))->click();
    EXPECT_EQ(ex->QueryCount(), afterConnect + 7);
}

TEST_F(ExplorerWindow, TriggerListShowsEachTriggerOnItsTable)
{
    connectTo();
    QTest::mouseClick(ex->cmdTrig, Qt::LeftButton);
    EXPECT_TRUE(ex->optTriggers->isChecked());
    const QStringList lines = linesOf(ex->ucTable);
    EXPECT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.contains(QStringLiteral("Trigger on table: Orders   trOrders_Shipped")))
        << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Triggers."));

    const int line = lineOf(ex->ucTable, QStringLiteral("Trigger on table: Orders   trOrders_Shipped"));
    doubleClickLine(ex->ucTable, line);
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Trigger: trOrders_Shipped"));
    EXPECT_TRUE(ex->ucText->Text().contains(QStringLiteral("CREATE TRIGGER trOrders_Shipped")));
}

TEST_F(ExplorerWindow, DoubleClicksShowDetails)
{
    connectTo();
    // A procedure's source.
    doubleClickLine(ex->ucProc, lineOf(ex->ucProc, QStringLiteral("spAddOrder")));
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Procedure: spAddOrder"));
    EXPECT_TRUE(ex->ucText->Text().contains(QStringLiteral("CREATE PROCEDURE spAddOrder"), Qt::CaseInsensitive));

    // A table with a blank: quoted in the caption, its sections in order.
    doubleClickLine(ex->ucTable, lineOf(ex->ucTable, QStringLiteral("Order Details")));
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Table: \"Order Details\""));
    const QString table = ex->ucText->Text();
    const int fields = int(table.indexOf(QStringLiteral("OrderID")));
    const int indexes = int(table.indexOf(QStringLiteral("=======  Indexes:")));
    const int deps = int(table.indexOf(QStringLiteral("=======  Triggers and Procedures:")));
    EXPECT_GE(fields, 0);
    EXPECT_GT(indexes, fields);
    EXPECT_GT(deps, indexes);
    EXPECT_TRUE(table.mid(deps).contains(QStringLiteral("dbo.spAddOrderLine"))) << table.mid(deps).toStdString();

    // A view under the "::Views" heading while the Tables option is on: a view, source first.
    doubleClickLine(ex->ucTable, lineOf(ex->ucTable, QStringLiteral("vwOrderTotals")));
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("View: vwOrderTotals"));
    const QString view = ex->ucText->Text();
    const int source = int(view.indexOf(QStringLiteral("CREATE VIEW vwOrderTotals"), 0, Qt::CaseInsensitive));
    EXPECT_GE(source, 0) << view.left(200).toStdString();
    EXPECT_GT(view.indexOf(QStringLiteral("=======  Fields:")), source);

    // The heading itself opens nothing.
    doubleClickLine(ex->ucTable, lineOf(ex->ucTable, QStringLiteral("::Views")));
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("View: vwOrderTotals"));
    EXPECT_EQ(ex->ucText->Text(), view);

    // Each opened object once in the protocol, newest first.
    QString protocol;
    GetFileText(ProgramFolder::file(QStringLiteral("\\DBProt.sav")), protocol);
    EXPECT_EQ(protocol, QStringLiteral("\r\nView: vwOrderTotals\r\nTable: \"Order Details\"\r\nProcedure: spAddOrder"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExplorerWindow, OpenButtonHandsTheShownObjectOn)
{
    connectTo();
    doubleClickLine(ex->ucTable, lineOf(ex->ucTable, QStringLiteral("Order Details")));
    QTest::mouseClick(ex->cmdOpen, Qt::LeftButton);
    doubleClickLine(ex->ucProc, lineOf(ex->ucProc, QStringLiteral("spAddOrder")));
    QTest::mouseClick(ex->cmdOpen, Qt::LeftButton);
    EXPECT_EQ(opened, (QStringList{"Grid:Set RowCount 1500\r\nSelect * from [Order Details](NoLock)", "Editor:spAddOrder"}));
    EXPECT_EQ(ConnectString, ex->Connect());
}

TEST_F(ExplorerWindow, GoToObjectFindsTablesViewsAndProcedures)
{
    connectTo();
    ex->GoToObject(QStringLiteral("dbo.orders"));
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Table: Orders"));
    ex->GoToObject(QStringLiteral("VWOPENORDERS"));
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("View: vwOpenOrders"));
    ex->GoToObject(QStringLiteral("spRestock"));
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Procedure: spRestock"));
    ex->GoToObject(QStringLiteral("x"));
    ex->GoToObject(QStringLiteral("NoSuchThing"));
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Procedure: spRestock"));
    // With Chr(0) first the object goes to its tool window.
    ex->GoToObject(QString(QChar(0)) + QStringLiteral("Order Details"));
    EXPECT_EQ(opened.last(), QStringLiteral("Grid:Set RowCount 1500\r\nSelect * from [Order Details](NoLock)"));
}

// A name the lists do not show as they stand is looked for once more in the lists read again.
TEST_F(ExplorerWindow, FindObjectLooksAgainInTheReloadedLists)
{
    // Shown, so that the lists know how many rows they hold.
    ex = std::make_unique<ucExplore>();
    ex->resize(forms::TwipsToPixels(13000), forms::TwipsToPixels(9000));
    ex->Start();
    ex->ChangeConnection(SampleParams);
    ex->show();
    ASSERT_TRUE(ex->Connected()) << script->lastPrompt().toStdString();
    // The views kind hides the tables: the second pass shows tables and views again and opens the table.
    ex->optViews->setChecked(true);
    ASSERT_EQ(lineOf(ex->ucTable, QStringLiteral("Order Details")), 0);
    QString name = QStringLiteral("dbo.Order; Details;");
    ex->FindObject(name);
    EXPECT_TRUE(ex->optTables->isChecked());
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Table: \"Order Details\""));
    EXPECT_EQ(ex->ucTable->ListIndex(), lineOf(ex->ucTable, QStringLiteral("Order Details")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A procedure list emptied by a failed read is filled again from its cache.
    ex->ucProc->Text(QString());
    name = QStringLiteral("spTopProducts");
    ex->FindObject(name);
    EXPECT_EQ(linesOf(ex->ucProc).size(), 22);
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Procedure: spTopProducts"));

    // Found in neither pass: nothing is opened.
    name = QStringLiteral("NoSuchThing");
    ex->FindObject(name);
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Procedure: spTopProducts"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The text pane shows the gallery's next picture once connected.
TEST_F(ExplorerWindow, TextPaneTakesTheNextGalleryPicture)
{
    const QString file = ProgramFolder::file(QStringLiteral("\\Pictures\\explorer_pane.png"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file));
    GalleryIndexCopy = QStringLiteral("\r\nexplorer_pane.png(1,1)\r\n");
    SetGalleryRandomSource([] { return 0.0; });
    connectTo();
    SetGalleryRandomSource({});
    QFile::remove(file);
    EXPECT_EQ(ex->ucText->state().EndPicture.size(), QSize(4, 3));
}

TEST_F(ExplorerWindow, HistoryRecordsShownObjectsAndWalksBack)
{
    connectTo();
    QToolButton *left = ex->ToolButton(QStringLiteral("Left"));
    QToolButton *right = ex->ToolButton(QStringLiteral("Right"));
    EXPECT_FALSE(left->isEnabled());
    for (const char *name : {"spAddOrder", "spRestock", "spShipOrder"}) {
        doubleClickLine(ex->ucProc, lineOf(ex->ucProc, QString::fromLatin1(name)));
        ex->ucText->SetStrPos(2);
    }
    EXPECT_EQ(ex->History().Count(), 2); // each open records the one shown before it
    EXPECT_TRUE(left->isEnabled());
    EXPECT_FALSE(right->isEnabled());

    left->click();
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Procedure: spRestock"));
    EXPECT_EQ(ex->History().Count(), 3);
    EXPECT_TRUE(right->isEnabled());
    left->click();
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Procedure: spAddOrder"));
    EXPECT_FALSE(left->isEnabled());
    right->click();
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Procedure: spRestock"));

    // The History menu lists the entries newest first, keyed History1...
    QMenu *menu = ex->ToolMenu(QStringLiteral("History"));
    ex->ToolbarDropDown(QStringLiteral("History"));
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Procedure: spShipOrder"));
    EXPECT_EQ(menu->actions().at(2)->data().toString(), QStringLiteral("History3"));
}

TEST_F(ExplorerWindow, SnapshotButtonsStepThroughEarlierLists)
{
    connectTo();
    EXPECT_FALSE(ex->cmdPrev->isEnabled());
    ex->RefreshProcList(); // pushes the lists as they were
    EXPECT_EQ(ex->Snapshots().Count(), 1);
    EXPECT_TRUE(ex->cmdPrev->isEnabled());
    EXPECT_FALSE(ex->cmdBack->isEnabled());
    ex->RefreshProcList(); // the same list again: not pushed twice
    EXPECT_EQ(ex->Snapshots().Count(), 1);

    // A different list: the triggers; Prev brings the tables back.
    ex->optTriggers->setChecked(true);
    ex->ucProc->Text(QStringLiteral("only\r\n"));
    QTest::mouseClick(ex->cmdPrev, Qt::LeftButton);
    EXPECT_TRUE(ex->optTables->isChecked());
    EXPECT_EQ(ex->ucProc->ListCount(), 22);
    EXPECT_EQ(ex->ucTable->ListCount(), 18);
    EXPECT_TRUE(ex->cmdBack->isEnabled());
    QTest::mouseClick(ex->cmdBack, Qt::LeftButton);
    EXPECT_EQ(linesOf(ex->ucProc), QStringList{QStringLiteral("only")});
    EXPECT_TRUE(ex->optTriggers->isChecked());
    EXPECT_FALSE(ex->cmdBack->isEnabled());
}

TEST_F(ExplorerWindow, ShownExplorerConnectsAndLaysOut)
{
    // The Show event connects; a window lays its panes out as it is resized.
    ex = std::make_unique<ucExplore>();
    ex->resize(forms::TwipsToPixels(13000), forms::TwipsToPixels(9000));
    ex->Start();
    ex->ChangeConnection(SampleParams);
    EXPECT_FALSE(ex->Connected());
    ex->show();
    ASSERT_TRUE(ex->Connected());
    // The first connect made the lists tall: the explorer's height less 2100 twips.
    const double h = forms::PixelsToTwips(ex->height());
    // (the list control rounds its height to whole rows)
    EXPECT_NEAR(forms::PixelsToTwips(ex->ucProc->height()), h - 2100, 90);
    ex->ToolButton(QStringLiteral("UpDown"))->click();
    EXPECT_NEAR(forms::PixelsToTwips(ex->ucProc->height()), 2400, 90);
    EXPECT_NEAR(forms::PixelsToTwips(ex->cmdOpen->y()) - forms::PixelsToTwips(ex->ucProc->y()), 2400 + 90, 15);
    EXPECT_NEAR(forms::PixelsToTwips(ex->ucText->y()), 2400 + 1155, 15);
    // Without a container the control keeps its size; the text pane fills it.
    const QSize size = ex->size();
    ex->resize(size.width() + 30, size.height());
    EXPECT_EQ(ex->width(), size.width() + 30);
    EXPECT_NEAR(forms::PixelsToTwips(ex->ucText->width()), forms::PixelsToTwips(ex->width()) - 200, 15);
    EXPECT_EQ(ex->gWdtValue(), qRound(forms::PixelsToTwips(ex->width())));

    // MAX covers the lists with the text pane, MIN gives them back.
    QTest::mouseClick(ex->chkMax, Qt::LeftButton);
    EXPECT_EQ(ex->chkMax->text(), QStringLiteral("MIN"));
    EXPECT_EQ(ex->ucText->y(), ex->ucProc->y());
    QTest::mouseClick(ex->chkMax, Qt::LeftButton);
    EXPECT_EQ(ex->chkMax->text(), QStringLiteral("MAX"));
    EXPECT_NEAR(forms::PixelsToTwips(ex->ucText->y()), 2400 + 1155, 15);
}

TEST_F(ExplorerWindow, MenuCommandsOutsideTheRangeDoNothing)
{
    connectTo();
    const QString text = ex->ucText->Text();
    for (qint32 n : {-1, 11, 1000}) {
        ex->ofMenu(n);
        EXPECT_EQ(ex->ucText->Text(), text);
    }
    qint32 refresh = 6;
    const int before = ex->QueryCount();
    ex->ofMenu(refresh);
    EXPECT_EQ(ex->QueryCount(), before + 1); // the procedure list only
}

TEST_F(ExplorerWindow, NamesWithQuotesAndBracketsAreListedAndShown)
{
    connectTo();
    {
        ado::Connection conn;
        ASSERT_TRUE(conn.Open(ex->Connect()));
        conn.Execute(QStringLiteral("CREATE TABLE [it's]]odd] (id int, [na\"me] varchar(10))"));
        ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    }
    QTest::mouseClick(ex->cmdTbls, Qt::LeftButton);
    const int line = lineOf(ex->ucTable, QStringLiteral("it's]odd"));
    ASSERT_GT(line, 0) << linesOf(ex->ucTable).join(QLatin1Char('|')).toStdString();
    doubleClickLine(ex->ucTable, line);
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Table: it's]odd"));
    const QString text = ex->ucText->Text();
    EXPECT_TRUE(text.contains(QStringLiteral("na\"me"))) << text.toStdString();
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0) << script->lastPrompt().toStdString();
}

TEST_F(ExplorerWindow, DroppedConnectionWhileListingLeavesTheWindowUsable)
{
    connectTo();
    ado::Connection shared = ex->Conn(); // the same connection, as the server would drop it
    shared.Close();
    QTest::mouseClick(ex->cmdTbls, Qt::LeftButton);
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("Tables: "))) << script->lastPrompt().toStdString();
    QTest::mouseClick(ex->cmdViews, Qt::LeftButton);
    EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("Views: ")));
    ex->ToolButton(QStringLiteral("Refresh"))->click();
    EXPECT_FALSE(ex->Unloaded());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ErrStage, QString());

    // The window still works: a new connection lists again.
    script->records.clear();
    ex->ChangeConnection(SampleParams);
    EXPECT_TRUE(ex->Connected());
    EXPECT_EQ(ex->ucProc->ListCount(), 22);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0) << script->lastPrompt().toStdString();
}

TEST_F(ExplorerWindow, FavouritesAnswerWithoutWizardChecksTheClipboard)
{
    connectTo();
    sys::SetClipboardText(QStringLiteral("Use Project settings: C:\\proj"));
    ex->RunFavouritesWizard(); // the library answers no favourite; the clipboard was the same before the run
    EXPECT_TRUE(opened.isEmpty());
    ex->CheckClipboardProject(QString());
    EXPECT_EQ(opened, QStringList{QStringLiteral("Viewer:UseClipBoard")});
    sys::ClearClipboard();
}

TEST_F(ExplorerWindow, FailedOracleOpenIsReportedAndClosesTheWindow)
{
    SavedLogins = QString(QChar(0)) + QStringLiteral("SCOTT|ORCL|tiger") + QString(QChar(0));
    connectTo(QStringLiteral("SERVER=ORCL,DATABASE=scott,PROFILE=ORACLE"));
    EXPECT_EQ(ex->Kind(), QStringLiteral("ORACLE"));
    EXPECT_FALSE(ex->Connected());
    EXPECT_TRUE(ex->Unloaded());
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("Open connection: [DBNETLIB]")))
        << script->lastPrompt().toStdString();
    EXPECT_FALSE(script->lastPrompt().contains(QStringLiteral("tiger")));
    EXPECT_EQ(ConnPassword, QStringLiteral("tiger"));
    // Nothing is published for the dead connection.
    EXPECT_EQ(ExplorerServer, QString());
    EXPECT_NE(ConnectString, ex->Connect());
    EXPECT_EQ(ex->ucProc->ListCount(), 0);
}

TEST_F(ExplorerWindow, CancelledOraclePasswordStaysEmptyAndLeavesTheClipboard)
{
    struct Case {
        QString before, after;
    };
    // The password dialog answers through the clipboard; what was there comes back, a short text is not kept.
    const Case cases[] = {{"kept clipboard text", "kept clipboard text"}, {"abc", ""}};
    for (const Case &c : cases) {
        sys::SetClipboardText(c.before);
        connectTo(QStringLiteral("SERVER=ORCL,DATABASE=scott,PROFILE=ORACLE"));
        EXPECT_EQ(ConnPassword, QString()) << "an \"Error: ...\" answer is no password";
        EXPECT_FALSE(ex->Connect().contains(QStringLiteral("Password"), Qt::CaseInsensitive)) << ex->Connect().toStdString();
        EXPECT_TRUE(ex->Connect().contains(QStringLiteral("User ID=scott")));
        EXPECT_EQ(sys::ClipboardText(), c.after);
    }
    sys::ClearClipboard();
}

TEST_F(ExplorerWindow, HostedExplorerEnlargesAndFillsItsContainer)
{
    frmContainer container;
    auto *hosted = new ucExplore;
    container.AddControl(hosted, QStringLiteral("AUTLOADED"));
    hosted->setProperty("Tag", QStringLiteral("A_LOAD"));
    container.show();
    hosted->show(); // no Start yet: the connect waits (and there is no connection anyway)
    container.setWidth(4000);
    container.setHeight(3000);
    EXPECT_GE(container.Width(), 7000 - 15); // within a pixel
    EXPECT_GE(container.Height(), 5000 - 15);
    qint32 w = 0;
    hosted->ofWnd(w);
    container.setWidth(9000);
    EXPECT_NEAR(forms::PixelsToTwips(hosted->width()), container.Width() + 100, 15);
    EXPECT_NEAR(forms::PixelsToTwips(hosted->height()), container.Height() - 400, 15);

    // With StartMaximized the next resize only maximises the window and clears the flag.
    StartMaximized = true;
    container.setWidth(9500);
    EXPECT_FALSE(StartMaximized);
    EXPECT_EQ(container.WindowState(), 2);
}

TEST_F(ExplorerWindow, ToolbarButtonsAndMenus)
{
    connectTo();
    const QStringList keys{"New",  "Open",  "Grid",     "Favr",    "nelGar", "Check", "vwText",
                           "Debug", "qAnalyzer", "ofDelete", "Left", "Right", "History", "Refresh",
                           "chgDB", "Favor", "Shema",    "Find",    "RunScript", "UpDown", "Exit"};
    QStringList order;
    for (QToolButton *b : ex->tlbr->findChildren<QToolButton *>())
        if (keys.contains(b->objectName()))
            order << b->objectName();
    EXPECT_EQ(order, keys);
    EXPECT_EQ(ex->ToolButton(QStringLiteral("Favr"))->toolTip(), QStringLiteral("Apllication queries"));
    EXPECT_EQ(ex->ToolButton(QStringLiteral("UpDown"))->toolTip(), QStringLiteral("Pannels UpDown"));

    // The vwText menu is built once; Shema is empty on SQL Server; History lists nothing yet.
    ex->ToolbarDropDown(QStringLiteral("vwText"));
    QMenu *vw = ex->ToolMenu(QStringLiteral("vwText"));
    ASSERT_EQ(vw->actions().size(), 4);
    QAction *first = vw->actions().first();
    ex->ToolbarDropDown(QStringLiteral("vwText"));
    EXPECT_EQ(vw->actions().size(), 4);
    EXPECT_EQ(vw->actions().first(), first);
    EXPECT_EQ(vw->actions().at(3)->text(), QStringLiteral("Check error symbols"));
    ex->ToolbarDropDown(QStringLiteral("Shema"));
    EXPECT_TRUE(ex->ToolMenu(QStringLiteral("Shema"))->actions().isEmpty());
    ex->ToolbarDropDown(QStringLiteral("History"));
    EXPECT_TRUE(ex->ToolMenu(QStringLiteral("History"))->actions().isEmpty());

    // An unknown key does nothing; Exit closes the hosting window.
    ex->ToolbarClick(QStringLiteral("NoSuchKey"));
    EXPECT_FALSE(ex->Unloaded());
    ex->ToolButton(QStringLiteral("Exit"))->click();
    EXPECT_TRUE(ex->Unloaded());
}

// Minimizing, maximizing and restoring the window shows the explorer again, but that is no new start: the
// connection, the lists and the text pane stay as they were and nothing is read again.
TEST_F(ExplorerWindow, MinimizeMaximizeAndRestoreKeepTheConnectionListsAndText)
{
    QMdiArea area;
    area.resize(1400, 1000);
    area.show();
    auto *container = new frmContainer;
    ex = std::make_unique<ucExplore>();
    ucExplore *hosted = ex.get();
    container->AddControl(hosted, QStringLiteral("AUTLOADED"));
    hosted->setProperty("Tag", QStringLiteral("A_LOAD"));
    area.addSubWindow(container);
    container->show();
    hosted->Start();
    hosted->ChangeConnection(SampleParams);
    hosted->show(); // the Show event connects
    ASSERT_TRUE(hosted->Connected()) << script->lastPrompt().toStdString();
    doubleClickLine(hosted->ucTable, lineOf(hosted->ucTable, QStringLiteral("Order Details")));
    const QString caption = hosted->lblOpen->text();
    const QString text = hosted->ucText->Text();
    const QStringList procs = linesOf(hosted->ucProc);
    const int queries = hosted->QueryCount();
    const ado::Connection before = hosted->Conn();
    ASSERT_EQ(caption, QStringLiteral("Table: \"Order Details\""));

    const std::function<void()> steps[] = {[&] { container->showMinimized(); }, [&] { container->showNormal(); },
                                           [&] { container->showMaximized(); }, [&] { container->showMinimized(); },
                                           [&] { container->showMaximized(); }, [&] { container->showNormal(); }};
    for (const auto &step : steps) {
        step();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(hosted->isVisible());
    EXPECT_EQ(hosted->QueryCount(), queries) << "the window state change read the catalogue again";
    EXPECT_EQ(hosted->lblOpen->text(), caption);
    EXPECT_EQ(hosted->ucText->Text(), text);
    EXPECT_EQ(linesOf(hosted->ucProc), procs);
    EXPECT_TRUE(hosted->Connected());
    EXPECT_TRUE(hosted->Conn().State() == 1 && before.State() == 1) << "the connection was replaced";
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0) << script->lastPrompt().toStdString();
    container->RemoveControl(QStringLiteral("AUTLOADED"));
    ex.release(); // the container deletes it
}

// A reload of a list kind that fails keeps the list that is shown, and with it the option that names that kind.
TEST_F(ExplorerWindow, FailedReloadKeepsTheOptionOfTheListShown)
{
    connectTo();
    QTest::mouseClick(ex->cmdTrig, Qt::LeftButton);
    ASSERT_TRUE(ex->optTriggers->isChecked());
    const QStringList triggers = linesOf(ex->ucTable);
    ado::Connection shared = ex->Conn(); // the same connection, as the server would drop it
    shared.Close();

    struct Case {
        const char *what;
        std::function<void()> click;
    };
    const Case cases[] = {
        {"the Views option", [&] { listclicks::ClickMark(ex->optViews); }},
        {"the Views button", [&] { QTest::mouseClick(ex->cmdViews, Qt::LeftButton); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        script->records.clear();
        c.click();
        EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 1);
        EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("Views: "))) << script->lastPrompt().toStdString();
        EXPECT_EQ(linesOf(ex->ucTable), triggers);
        EXPECT_TRUE(ex->optTriggers->isChecked());
        EXPECT_FALSE(ex->optViews->isChecked());
    }

    // From the tables kind: a failed re-read of tables and views leaves the tables shown and chosen.
    ex->ChangeConnection(SampleParams);
    ASSERT_TRUE(ex->optTables->isChecked());
    const QStringList tables = linesOf(ex->ucTable);
    shared = ex->Conn();
    shared.Close();
    script->records.clear();
    QTest::mouseClick(ex->cmdViews, Qt::LeftButton);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(linesOf(ex->ucTable), tables);
    EXPECT_TRUE(ex->optTables->isChecked());
}

// Names that are statements, quotes and brackets reach the server as names only: each table opens as itself,
// shows its fields, indexes and dependencies, the grid's query reads it, and nothing else runs.
TEST_F(ExplorerWindow, OpenKeysAndToolbarHandOverTheSelectedObject)
{
    connectTo();
    ASSERT_TRUE(ex->Connected());
    // F4 on a table: a grid with its first rows.
    focusOn(ex->ucTable);
    ex->ucTable->SetStrPos(lineOf(ex->ucTable, QStringLiteral("Customers")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QStringLiteral("Grid:Set RowCount 1500\r\nSelect * from Customers(NoLock)"));
    {
        ado::Connection conn;
        ASSERT_TRUE(conn.Open(ex->Connect()));
        ado::Recordset rs = conn.Execute(opened[0].mid(5));
        EXPECT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
        EXPECT_EQ(rs.State(), 1);
        EXPECT_FALSE(rs.EOF_());
    }
    // A view in the tables-and-views list asks how to open it: its text, or as a table.
    for (int pick : {1, 2, 0}) {
        opened.clear();
        QStringList items;
        script->onForm = [&items, pick](QWidget *w) {
            auto *f = qobject_cast<frmMenu *>(w);
            if (!f)
                return 0;
            for (int i = 1; i <= f->ucLst->ListCount(); ++i)
                items << f->ucLst->List(i);
            if (pick == 0) {
                QTest::mouseClick(f->cmdCancel, Qt::LeftButton);
                return 0;
            }
            f->ucLst->SetStrPos(pick);
            QTest::mouseClick(f->cmdOk, Qt::LeftButton);
            return 1;
        };
        focusOn(ex->ucTable);
        ex->ucTable->SetStrPos(lineOf(ex->ucTable, QStringLiteral("vwOpenOrders")));
        ex->OpenObject();
        EXPECT_EQ(items.size(), 2) << pick;
        ASSERT_EQ(opened.size(), 1) << pick;
        EXPECT_EQ(opened[0], pick == 1 ? QStringLiteral("Editor:vwOpenOrders")
                                       : QStringLiteral("Grid:Set RowCount 1500\r\nSelect * from vwOpenOrders(NoLock)"))
            << pick;
    }
    script->onForm = nullptr;
    RURereza::UnloadMenu(true);

    // F4 and Ctrl+Enter on a procedure: the editor; F1 its help page; the viewer button its code.
    opened.clear();
    focusOn(ex->ucProc);
    ex->ucProc->SetStrPos(lineOf(ex->ucProc, QStringLiteral("spTopProducts")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ex->ToolbarClick(QStringLiteral("vwText"));
    qint32 code = 0;
    ex->ofMenu(code);
    code = 2;
    ex->ofMenu(code);
    for (const char *key : {"New", "Grid", "Favr", "nelGar"})
        ex->ToolbarClick(QString::fromLatin1(key));
    EXPECT_EQ(opened, (QStringList{"Editor:spTopProducts", "Editor:spTopProducts", "Help:[spTopProducts]",
                                   "Viewer:spTopProducts", "Help:[spTopProducts]", "Viewer:spTopProducts", "Editor:",
                                   "Grid:", "Favr:", "Help:[spTopProducts]"}));
    EXPECT_EQ(CurDatabase, QStringLiteral("Sales")) << "each opener publishes the connection first";

    // A column of the table shown in the text pane: its help word names table and column.
    opened.clear();
    doubleClickLine(ex->ucTable, lineOf(ex->ucTable, QStringLiteral("Customers")));
    ASSERT_EQ(ex->lblOpen->text(), QStringLiteral("Table: Customers"));
    ex->ucText->SetStrPos(1);
    focusOn(ex->ucText);
    ex->ShowObjectHelp();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QStringLiteral("Help:[Customers.") + ex->ucText->List(1) + QStringLiteral("]"));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0) << script->lastPrompt().toStdString();
}

// Names with quotes, "]", ";" and ".." are renamed and dropped as exactly that object; a cancelled rename or
// drop changes nothing, a failing drop is reported and leaves the lists.
TEST_F(ExplorerWindow, DropAndRenameReachExactlyTheSelectedObject)
{
    connectTo();
    const QStringList names{QStringLiteral("a;drop table x;--"), QStringLiteral("say \"hi\""),
                            QStringLiteral("it's]odd"), QStringLiteral("a..b")};
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(ex->Connect()));
    conn.Execute(QStringLiteral("CREATE TABLE x (id int)"));
    for (const QString &name : names) {
        conn.Execute(QStringLiteral("CREATE TABLE ") + explorer::SqlName(name, false) + QStringLiteral(" (id int)"));
        ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    }
    conn.Execute(QStringLiteral("CREATE PROCEDURE [p;q] AS SELECT 1"));
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    ex->ToolButton(QStringLiteral("Refresh"))->click();
    auto exists = [&](const QString &name) {
        ado::Recordset rs = conn.Execute(QStringLiteral("select count(*) from sysobjects where name = '") +
                                         QString(name).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''));
        return rs.State() == 1 && rs.Fields(0).Value().toInt() == 1;
    };
    auto select = [&](ucListBox *list, const QString &name) {
        focusOn(list);
        const int line = lineOf(list, name);
        if (line == 0)
            return false;
        list->SetStrPos(line);
        return true;
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString renamed = QStringLiteral("new ") + name;
        // Cancelled rename, cancelled drop: nothing runs.
        ASSERT_TRUE(select(ex->ucTable, name)) << linesOf(ex->ucTable).join(QLatin1Char('|')).toStdString();
        script->inputAnswers = {QString()};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        script->msgBoxAnswers = {modal::vbCancel};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        EXPECT_TRUE(exists(name));
        // F6 renames exactly this table.
        script->records.clear();
        script->inputAnswers = {renamed};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        ASSERT_EQ(script->count(QStringLiteral("InputBox")), 1);
        EXPECT_EQ(script->records[0].prompt, QStringLiteral("Input new name:"));
        EXPECT_EQ(script->records[0].title, QStringLiteral("Rename"));
        EXPECT_FALSE(exists(name));
        EXPECT_TRUE(exists(renamed));
        EXPECT_TRUE(linesOf(ex->ucTable).contains(renamed));
        // Delete drops it after the confirmation.
        ASSERT_TRUE(select(ex->ucTable, renamed));
        script->records.clear();
        script->msgBoxAnswers = {modal::vbOK};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1) << script->lastPrompt().toStdString();
        EXPECT_TRUE(script->records[0].prompt.startsWith(QStringLiteral("Do you really want to Drop TABLE [new ")));
        EXPECT_FALSE(exists(renamed));
        EXPECT_FALSE(linesOf(ex->ucTable).contains(renamed));
        EXPECT_TRUE(exists(QStringLiteral("x")));
    }
    // A drop that fails (the table went meanwhile) is reported; the list stays as it was.
    ASSERT_TRUE(select(ex->ucTable, QStringLiteral("x")));
    conn.Execute(QStringLiteral("DROP TABLE x"));
    const QStringList before = linesOf(ex->ucTable);
    script->records.clear();
    script->msgBoxAnswers = {modal::vbOK, modal::vbOK};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 2);
    EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("x"))) << script->lastPrompt().toStdString();
    EXPECT_EQ(linesOf(ex->ucTable), before);

    // The procedure list: Delete drops the procedure and the list is read again.
    ASSERT_TRUE(select(ex->ucProc, QStringLiteral("p;q")));
    script->msgBoxAnswers = {modal::vbOK};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_FALSE(exists(QStringLiteral("p;q")));
    EXPECT_FALSE(linesOf(ex->ucProc).contains(QStringLiteral("p;q")));
    EXPECT_EQ(ex->ucProc->ListCount(), 22);

    // With the views kind shown F6 renames the selected view; with the triggers kind Delete does nothing.
    QTest::mouseClick(ex->cmdViews, Qt::LeftButton);
    ASSERT_TRUE(ex->optViews->isChecked());
    ASSERT_TRUE(select(ex->ucTable, QStringLiteral("vwOpenOrders")));
    script->inputAnswers = {QStringLiteral("vw Open]Orders")};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_FALSE(exists(QStringLiteral("vwOpenOrders")));
    EXPECT_TRUE(exists(QStringLiteral("vw Open]Orders")));
    QTest::mouseClick(ex->cmdTrig, Qt::LeftButton);
    ASSERT_TRUE(ex->optTriggers->isChecked());
    focusOn(ex->ucTable);
    ex->ucTable->SetStrPos(1);
    script->records.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_TRUE(script->records.empty());
}

TEST_F(ExplorerWindow, HostileNamesAreQuotedEverywhereTheyReachSql)
{
    connectTo();
    const QStringList names{QStringLiteral("a;drop table x;--"), QStringLiteral("say \"hi\""),
                            QStringLiteral("it's]odd"), QStringLiteral("Two \"Words\" here")};
    {
        ado::Connection conn;
        ASSERT_TRUE(conn.Open(ex->Connect()));
        conn.Execute(QStringLiteral("CREATE TABLE x (id int)"));
        for (const QString &name : names) {
            const QString q = explorer::SqlName(name, false);
            const QString idx = QStringLiteral("[ix ") + QString(name).replace(QLatin1Char(']'), QStringLiteral("]]")) +
                                QLatin1Char(']');
            conn.Execute(QStringLiteral("CREATE TABLE ") + q + QStringLiteral(" (id int, label varchar(10))"));
            conn.Execute(QStringLiteral("CREATE INDEX ") + idx + QStringLiteral(" ON ") + q + QStringLiteral(" (label)"));
            conn.Execute(QStringLiteral("INSERT INTO ") + q + QStringLiteral(" VALUES (1, 'one')"));
        }
        conn.Execute(QStringLiteral("CREATE VIEW [v \"q\"] AS SELECT id FROM x"));
        conn.Execute(QStringLiteral("CREATE PROCEDURE [p \"q\"] AS SELECT 1"));
        ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    }
    QTest::mouseClick(ex->cmdTbls, Qt::LeftButton);
    ex->ToolButton(QStringLiteral("Refresh"))->click();

    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const int line = lineOf(ex->ucTable, name);
        ASSERT_GT(line, 0) << linesOf(ex->ucTable).join(QLatin1Char('|')).toStdString();
        doubleClickLine(ex->ucTable, line);
        EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Table: ") + explorer::QuotedTableName(name));
        const QString text = ex->ucText->Text();
        const int indexes = int(text.indexOf(QStringLiteral("=======  Indexes:")));
        ASSERT_GE(indexes, 0) << text.toStdString();
        EXPECT_TRUE(text.left(indexes).contains(QStringLiteral("label"))) << text.toStdString();
        EXPECT_TRUE(text.mid(indexes).contains(QStringLiteral("ix ") + name)) << text.toStdString();

        // The grid's query, from the Open button and from the text pane, reads that table and nothing else.
        opened.clear();
        QTest::mouseClick(ex->cmdOpen, Qt::LeftButton);
        ex->GoToObject(QChar(0) + name);
        ASSERT_EQ(opened.size(), 2);
        EXPECT_EQ(opened[0], opened[1]);
        ado::Connection conn;
        ASSERT_TRUE(conn.Open(ex->Connect()));
        ado::Recordset rs = conn.Execute(opened[0].mid(5));
        EXPECT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString() << opened[0].toStdString();
        ASSERT_EQ(rs.State(), 1);
        EXPECT_EQ(rs.Fields(1).Value().toString(), QStringLiteral("one"));
        rs.Close();
        rs = conn.Execute(QStringLiteral("select count(*) from x"));
        EXPECT_TRUE(conn.Errors().isEmpty()) << "the table x was dropped";
    }
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0) << script->lastPrompt().toStdString();

    // A view and a procedure whose names hold double quotes show their source.
    doubleClickLine(ex->ucTable, lineOf(ex->ucTable, QStringLiteral("v \"q\"")));
    EXPECT_TRUE(ex->ucText->Text().contains(QStringLiteral("SELECT id FROM x"))) << ex->ucText->Text().toStdString();
    const int procLine = lineOf(ex->ucProc, QStringLiteral("p \"q\""));
    ASSERT_GT(procLine, 0) << linesOf(ex->ucProc).join(QLatin1Char('|')).toStdString();
    doubleClickLine(ex->ucProc, procLine);
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Procedure: p \"q\""));
    EXPECT_TRUE(ex->ucText->Text().contains(QStringLiteral("AS SELECT 1"))) << ex->ucText->Text().toStdString();
}

// A query that waits for a further grid window (the main one is full) is not taken by the explorer's window when
// a double click in its lists activates it: the further window opens with that query, never empty.
TEST_F(ExplorerWindow, QueryWaitingForAFurtherGridIsNotTakenByTheExplorer)
{
    ucExplore::setOpener({});
    auto main = std::make_unique<frmMDI>();
    main->setCommandLineText(QStringLiteral("SAMPLE,Sales"));
    ASSERT_EQ(main->Form_Load(), frmMDI::LoadResult::Running);
    frmContainer *c0 = main->ContainerOf(0);
    ASSERT_NE(c0, nullptr);
    auto *explorer = qobject_cast<ucExplore *>(c0->Control(QStringLiteral("AUTLOADED")));
    ASSERT_NE(explorer, nullptr);
    ASSERT_TRUE(explorer->Connected()) << script->lastPrompt().toStdString();
    for (const char *q : {"select * from Regions", "select * from Shippers", "select * from Categories"})
        main->RunDBGrid(QString::fromLatin1(q));
    frmContainer *c1 = main->ContainerOf(1);
    ASSERT_NE(c1, nullptr);
    auto *grid = qobject_cast<ucDBGrid *>(c1->Control(QStringLiteral("AUTLOADED")));
    ASSERT_NE(grid, nullptr);

    // The fourth table opened from the explorer waits for a further grid window.
    explorer->ucTable->SetStrPos(lineOf(explorer->ucTable, QStringLiteral("Orders")));
    explorer->ucTable_DblClick();
    QTest::mouseClick(explorer->cmdOpen, Qt::LeftButton);
    ASSERT_TRUE(grid->tmr2()->isActive());

    // Meanwhile the user double-clicks in the explorer's lists: its window is activated, the details show.
    c0->mdiArea()->setActiveSubWindow(c0);
    QCoreApplication::processEvents();
    doubleClickLine(explorer->ucTable, lineOf(explorer->ucTable, QStringLiteral("Customers")));
    EXPECT_EQ(explorer->lblOpen->text(), QStringLiteral("Table: Customers"));

    grid->tmr2_Timer();
    frmContainer *c7 = main->ContainerOf(7);
    ASSERT_NE(c7, nullptr);
    auto *more = qobject_cast<ucDBGrid *>(c7->Control(QStringLiteral("AUTLOADED")));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->Pane(1)->Text(), QStringLiteral("Set RowCount 1500\r\nSelect * from Orders(NoLock)\r\n"));
    EXPECT_EQ(PendingParam, QString());
    EXPECT_EQ(explorer->lblOpen->text(), QStringLiteral("Table: Customers"));
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Starting the workbench on the sample database says nothing on standard error: no warning and no note, from
// the main window's showing, the explorer's creation, its chooser or its connect.
TEST_F(ExplorerWindow, StartingTheWorkbenchSaysNothing)
{
    ucExplore::setOpener({});
    // A temporary folder of its own: notes about what other runs left there are not this start's.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(testsupport::freshFolder(QStringLiteral("start"))));
    // The shipped script library: the new explorer asks its chooser, and the user takes the connection offered.
    const QString library = ProgramFolder::path() + QStringLiteral("/LibCode.txt");
    ASSERT_TRUE(QFile::copy(testsupport::binFolder() + QStringLiteral("/LibCode.txt"), library));
    struct LibraryCopy {
        QString path;
        ~LibraryCopy()
        {
            QFile::remove(path);
            delete LangObj;
            LangObj = nullptr;
        }
    } const libraryCopy{library};
    QStringList pages;
    script->onForm = [&pages](QWidget *form) {
        pages << form->windowTitle();
        if (auto *next = form->findChild<QAbstractButton *>(QStringLiteral("cmdNext")))
            next->click();
        auto *dialog = qobject_cast<QDialog *>(form);
        return dialog ? dialog->result() : 0;
    };
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &message) {
            messages << QString::fromLatin1(context.category ? context.category : "") + QStringLiteral(": ") + message;
        });
    {
        frmMDI main;
        main.setCommandLineText(QStringLiteral("SAMPLE,Sales"));
        const bool running = main.Form_Load() == frmMDI::LoadResult::Running;
        QCoreApplication::processEvents();
        frmContainer *c0 = main.ContainerOf(0);
        auto *explorer = c0 ? qobject_cast<ucExplore *>(c0->Control(QStringLiteral("AUTLOADED"))) : nullptr;
        qInstallMessageHandler(previous);
        ASSERT_TRUE(running);
        ASSERT_NE(explorer, nullptr);
        EXPECT_TRUE(explorer->Connected()) << script->lastPrompt().toStdString();
        EXPECT_EQ(explorer->ucProc->ListCount(), 22);
        EXPECT_EQ(pages, QStringList{QStringLiteral("Connect to a database")});
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (savedTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
    EXPECT_EQ(messages, QStringList());
}

TEST_F(ExplorerWindow, RegisteredAsTheExplorerToolKind)
{
    QString why;
    std::unique_ptr<QWidget> w(toolwin::CreateToolControl(0, &why));
    ASSERT_NE(qobject_cast<ucExplore *>(w.get()), nullptr) << why.toStdString();
}

} // namespace
