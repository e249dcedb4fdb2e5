// The grid tool window: its connection, the choice of the pane for a request, the overflow into a "More Grid"
// window, the caption, the relay of the panes' events and the layout; and the road from the main window's request
// to rows in a grid on the sample server.
#include "workbench/tests/grid_fixture.h"

#include "controls/ucEditor.h"
#include "platform/forms/Twips.h"
#include "workbench/frmContainer.h"
#include "workbench/frmMDI.h"
#include "workbench/grid/RecordsetModel.h"
#include "workbench/grid/ucDBGrid.h"
#include "workbench/toolwin/clLoadedObjCollection.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QTabBar>
#include <QTimer>

namespace {

class GridWindow : public GridFixture {
protected:
    // A window whose panes 1 and 2 (and 3 when all) hold text.
    void fill(ucDBGrid &w, int panes)
    {
        for (int n = 1; n <= panes; ++n) {
            QString text = QStringLiteral("select %1").arg(n);
            w.Pane(n)->SetText(text);
        }
    }
};

TEST_F(GridWindow, TakesTheShellsConnectionAndRunsTheRequestItWasCreatedWith)
{
    RURereza::PendingParam = QStringLiteral("select * from Regions");
    ucDBGrid w;
    w.Start();
    EXPECT_TRUE(RURereza::PendingParam.isEmpty());
    EXPECT_EQ(w.Connection(), SalesConn);
    w.resize(900, 700);
    w.show();
    EXPECT_EQ(w.Caption(), QStringLiteral("Grid Panel.  Server: SAMPLE     DataBase: Sales"));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(w.Pane(n)->uDB, QStringLiteral("Sales"));
        EXPECT_EQ(w.Pane(n)->uProfile, QStringLiteral("MSSQL"));
    }
    ucGrid *pane = w.Pane(1);
    EXPECT_EQ(pane->Text(), QStringLiteral("select * from Regions\r\n"));
    ASSERT_TRUE(pane->tmr()->isActive());
    pane->tmr_Timer();
    EXPECT_EQ(pane->Model()->rowCount(), 5);
}

TEST_F(GridWindow, OpenGridFillsTheFirstFreePaneAndShowsItsTab)
{
    ucDBGrid w;
    w.resize(900, 700);
    w.show();
    fill(w, 2);
    QString q = QStringLiteral("select * from Shippers");
    w.OpenGrid(q);
    EXPECT_EQ(w.Pane(3)->Text(), q + CRLF);
    EXPECT_EQ(w.sTab()->currentIndex(), 2);
    EXPECT_TRUE(w.Pane(3)->isVisible());
    EXPECT_FALSE(w.Pane(1)->isVisible());
    EXPECT_EQ(w.Pane(3)->Connection().DefaultDatabase(), QStringLiteral("Sales"));

    // A box holding "ab" is free.
    w.Pane(1)->txtSql()->Text(QStringLiteral("ab"));
    QString q2 = QStringLiteral("select 2");
    w.OpenGrid(q2);
    EXPECT_EQ(w.Pane(1)->Text(), q2 + CRLF);
    EXPECT_EQ(w.sTab()->currentIndex(), 0);
}

TEST_F(GridWindow, FullMainWindowLeavesTheTextForAFurtherWindow)
{
    ucDBGrid w;
    w.show();
    fill(w, 3);
    QString q = QStringLiteral("select * from Shippers");
    w.OpenGrid(q);
    EXPECT_TRUE(RURereza::PendingParam.isEmpty()) << "the text waits in the window, not in the shared request";
    EXPECT_TRUE(w.tmr2()->isActive());
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(w.Pane(n)->Text().startsWith(QStringLiteral("select %1").arg(n)));
    w.tmr2_Timer();
    EXPECT_FALSE(w.tmr2()->isActive());
}

TEST_F(GridWindow, FullMoreGridWindowReplacesPaneThree)
{
    frmContainer host;
    host.mLngID = 7;
    auto *w = new ucDBGrid;
    host.AddControl(w, QStringLiteral("AUTLOADED"));
    w->show();
    fill(*w, 3);
    QString q = QStringLiteral("select * from Shippers");
    w->OpenGrid(q);
    EXPECT_EQ(w->Pane(3)->Text(), q + CRLF);
    EXPECT_FALSE(w->tmr2()->isActive());
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Grid Panel.  Server: SAMPLE     DataBase: Sales"));
}

TEST_F(GridWindow, ANewShellDatabaseReachesThePaneConnectionAndTheCaption)
{
    ucDBGrid w;
    w.show();
    QString q = QStringLiteral("select 1");
    w.OpenGrid(q);
    ASSERT_EQ(w.Pane(1)->Connection().DefaultDatabase(), QStringLiteral("Sales"));
    w.Pane(1)->txtSql()->Text(QString());
    w.sTab()->setCurrentIndex(2); // pane 3 opens on Sales
    ASSERT_EQ(w.Pane(3)->Connection().DefaultDatabase(), QStringLiteral("Sales"));

    RURereza::CurDatabase = QStringLiteral("master");
    RURereza::ConnectString = QStringLiteral("Provider=SQLOLEDB.1;Initial Catalog=master;Data Source=SAMPLE;");
    w.OpenGrid(q);
    EXPECT_EQ(w.Caption(), QStringLiteral("Grid Panel.  Server: SAMPLE     DataBase: master"));
    EXPECT_EQ(w.Pane(1)->uDB, QStringLiteral("master"));
    EXPECT_EQ(w.Pane(1)->Connection().DefaultDatabase(), QStringLiteral("master"));

    // Every tab shows the database its pane runs on: a pane without a connection takes the window's, a pane
    // with one keeps it.
    w.sTab()->setCurrentIndex(1);
    EXPECT_EQ(w.Caption(), QStringLiteral("Grid Panel.  Server: SAMPLE     DataBase: master"));
    EXPECT_EQ(w.Pane(2)->Connection().DefaultDatabase(), QStringLiteral("master"));
    w.sTab()->setCurrentIndex(2);
    EXPECT_EQ(w.Caption(), QStringLiteral("Grid Panel.  Server: SAMPLE     DataBase: Sales"));
    EXPECT_EQ(w.Pane(3)->Connection().DefaultDatabase(), QStringLiteral("Sales"));
}

TEST_F(GridWindow, WithoutAConnectionTheWindowDropsRequests)
{
    RURereza::CurServer.clear();
    RURereza::ConnectString.clear();
    QObject noWizard; // answers no chooser commands: nothing is chosen
    RURereza::LangObj = &noWizard;
    ucDBGrid w;
    EXPECT_TRUE(w.Connection().isEmpty());
    QString q = QStringLiteral("select 1");
    w.OpenGrid(q);
    EXPECT_TRUE(w.Pane(1)->Text().isEmpty());
    EXPECT_TRUE(RURereza::PendingParam.isEmpty());
}

TEST_F(GridWindow, PaneDatabaseChangeShowsInTheCaptionAndTabSwitchesKeepIt)
{
    ucDBGrid w;
    w.show();
    w.sTab()->setCurrentIndex(1);
    ucGrid *pane = w.Pane(2);
    // The pane's own choice of database, as its database button makes it.
    pane->uDB = QStringLiteral("master");
    QString master = QStringLiteral("Provider=SQLOLEDB.1;Initial Catalog=master;Data Source=SAMPLE;");
    pane->SetDB(master);
    emit pane->ConSave();
    EXPECT_EQ(w.Caption(), QStringLiteral("Grid Panel.  Server: SAMPLE     DataBase: master"));
    w.sTab()->setCurrentIndex(0);
    EXPECT_EQ(w.Caption(), QStringLiteral("Grid Panel.  Server: SAMPLE     DataBase: Sales"));
    w.sTab()->setCurrentIndex(1);
    EXPECT_EQ(w.Caption(), QStringLiteral("Grid Panel.  Server: SAMPLE     DataBase: master"));
    EXPECT_EQ(pane->Connection().DefaultDatabase(), QStringLiteral("master"));
}

TEST_F(GridWindow, LayoutFillsTheControlBelowItsTabStrip)
{
    ucDBGrid w;
    w.resize(700, 500);
    w.show();
    EXPECT_EQ(w.gWdt, qint32(forms::PixelsToTwips(700)));
    const int tabBottom = w.sTab()->geometry().bottom();
    // The excess the shell reports changes nothing of the panes' room.
    for (qint32 excess : {0, 600, 9000}) {
        w.ofWnd(excess);
        w.resize(701, 500);
        for (int n = 1; n <= 3; ++n) {
            const QRect r = w.Pane(n)->geometry();
            EXPECT_EQ(r.top(), tabBottom + 1) << excess;
            EXPECT_GE(r.width(), 701 - forms::TwipsToPixels(120) - 1) << excess;
            EXPECT_GE(r.bottom(), 500 - forms::TwipsToPixels(60) - 2) << excess;
            EXPECT_LE(r.bottom(), 499) << excess;
        }
    }

    // Inside a container narrower than 7000 twips, the container is widened.
    frmContainer host;
    host.setWidth(3000);
    host.setHeight(3000);
    auto *hosted = new ucDBGrid;
    host.AddControl(hosted, QStringLiteral("AUTLOADED"));
    host.show();
    hosted->show();
    hosted->resize(300, 300);
    EXPECT_GE(host.Width(), 7000 - forms::TwipsPerPixel);
    EXPECT_GE(host.Height(), 5000 - forms::TwipsPerPixel);
}

// The grid window as the shell opens it (a container window with the grid control, as the explorer's G button
// asks for it): at its first size, maximized, restored, dragged larger and smaller, the SQL box, the grid and the
// buttons are there and fill the window.
TEST_F(GridWindow, ShellOpenedWindowShowsSqlBoxGridAndButtonsAtEverySize)
{
    auto main = std::make_unique<frmMDI>();
    main->setCommandLineText(QStringLiteral("SAMPLE,Sales"));
    ASSERT_EQ(main->Form_Load(), frmMDI::LoadResult::Running);
    main->resize(1100, 760);
    main->show();
    main->RunDBGrid(QStringLiteral("select * from Regions"));
    frmContainer *c = main->ContainerOf(1);
    ASSERT_NE(c, nullptr);
    auto *w = qobject_cast<ucDBGrid *>(c->Control(QStringLiteral("AUTLOADED")));
    ASSERT_NE(w, nullptr);
    ucGrid *pane = w->Pane(1);
    pane->tmr_Timer();
    ASSERT_EQ(pane->Model()->rowCount(), 5);

    auto expectUsable = [&](const char *when) {
        QCoreApplication::processEvents();
        QWidget *surface = c->widget();
        const QRect area = surface->rect();
        auto place = [&](QWidget *part) { return QRect(part->mapTo(surface, QPoint(0, 0)), part->size()); };
        const QRect sql = place(pane->txtSql());
        const QRect grid = place(pane->dtGrid());
        const QRect run = place(pane->cmdgRun());
        const QRect rows = place(pane->lblRows());
        for (QWidget *part : {static_cast<QWidget *>(pane->txtSql()), static_cast<QWidget *>(pane->dtGrid()),
                              static_cast<QWidget *>(pane->cmdgRun()), static_cast<QWidget *>(pane->cmbActions()),
                              static_cast<QWidget *>(pane->cmbCol()), static_cast<QWidget *>(pane->lblRows()),
                              static_cast<QWidget *>(w->sTab())}) {
            EXPECT_TRUE(part->isVisible()) << when << " " << part->objectName().toStdString();
            EXPECT_TRUE(area.contains(place(part)))
                << when << " " << part->objectName().toStdString() << " outside the window";
        }
        // The grid and the SQL box run across the window and share its height with the button row.
        EXPECT_GE(grid.width(), area.width() - 20) << when;
        EXPECT_GE(sql.width(), area.width() - 20) << when;
        EXPECT_GE(grid.height(), 40) << when;
        EXPECT_GE(sql.height(), 30) << when;
        EXPECT_GE(run.width(), 20) << when;
        EXPECT_GE(run.height(), 15) << when;
        EXPECT_GE(rows.width(), 40) << when;
        // The label has room for a count, not just "Rows: …".
        EXPECT_GE(rows.width(), pane->lblRows()->fontMetrics().horizontalAdvance(QStringLiteral("Rows: 000000"))) << when;
        EXPECT_LE(area.bottom() - sql.bottom(), 30) << when;
        EXPECT_LT(run.bottom(), grid.top()) << when;
        EXPECT_LT(grid.bottom(), sql.top()) << when;
        // The rows show: the first row of the grid is drawn inside the window.
        EXPECT_TRUE(pane->dtGrid()->visualRect(pane->Model()->index(0, 0)).isValid()) << when;
    };

    expectUsable("as opened");
    c->showMaximized();
    ASSERT_EQ(c->WindowState(), 2);
    expectUsable("maximized");
    c->showNormal();
    ASSERT_EQ(c->WindowState(), 0);
    expectUsable("restored");
    c->resize(c->width() + 180, c->height() + 140);
    expectUsable("dragged larger");
    c->resize(c->width() - 300, c->height() - 250);
    expectUsable("dragged smaller");
    // Below its minimum the window is widened to it and stays usable.
    c->resize(120, 90);
    QCoreApplication::processEvents();
    EXPECT_GE(c->Width(), 7000 - forms::TwipsPerPixel);
    EXPECT_GE(c->Height(), 5000 - forms::TwipsPerPixel);
    expectUsable("at its minimum");
    c->showMaximized();
    c->showNormal();
    expectUsable("restored again");

    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The road of a query from the main window: a grid window on SAMPLE/Sales, and a "More Grid" window when full.
TEST_F(GridWindow, MainWindowRequestsOpenGridWindowsWithRows)
{
    auto main = std::make_unique<frmMDI>();
    main->setCommandLineText(QStringLiteral("SAMPLE,Sales"));
    ASSERT_EQ(main->Form_Load(), frmMDI::LoadResult::Running);
    main->RunDBGrid(QStringLiteral("select * from Regions"));
    frmContainer *c1 = main->ContainerOf(1);
    ASSERT_NE(c1, nullptr);
    auto *w = qobject_cast<ucDBGrid *>(c1->Control(QStringLiteral("AUTLOADED")));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(c1->Caption().startsWith(QStringLiteral("Grid Panel.  Server: SAMPLE")));
    ucGrid *pane = w->Pane(1);
    ASSERT_EQ(pane->Text(), QStringLiteral("select * from Regions\r\n"));
    pane->tmr_Timer();
    EXPECT_EQ(pane->Model()->rowCount(), 5);

    main->RunDBGrid(QStringLiteral("select * from Shippers"));
    main->RunDBGrid(QStringLiteral("select * from Categories"));
    EXPECT_EQ(w->Pane(3)->Text(), QStringLiteral("select * from Categories\r\n"));
    main->RunDBGrid(QStringLiteral("select * from Suppliers"));
    ASSERT_TRUE(w->tmr2()->isActive());
    w->tmr2_Timer();
    frmContainer *c7 = main->ContainerOf(7);
    ASSERT_NE(c7, nullptr);
    auto *more = qobject_cast<ucDBGrid *>(c7->Control(QStringLiteral("AUTLOADED")));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->Pane(1)->Text(), QStringLiteral("select * from Suppliers\r\n"));
    more->Pane(1)->tmr_Timer();
    EXPECT_EQ(more->Pane(1)->Model()->rowCount(), 10);
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
