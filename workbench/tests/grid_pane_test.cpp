// The grid pane on a fresh sample server: typed queries run with Ctrl+E into the grid, guards, data-changing
// statements, errors, the run log and history, the one-row binding, the wizard route, the database button and
// the timers, fired through their tick members.
#include "workbench/tests/grid_fixture.h"

#include "controls/ucEditor.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/text/KbdLayout.h"
#include "platform/text/TextFiles.h"
#include "workbench/grid/RecordsetModel.h"
#include "workbench/grid/ucDBGrid.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The wizard library as the panes call it: every command is recorded; answers come from a table by the
// command's prefix up to and including ":".
class FakeLang : public QObject {
    Q_OBJECT
public:
    QStringList commands;
    QMap<QString, QString> answers;
    Q_INVOKABLE QString Command(QString &sCommand, QVariant &)
    {
        commands.append(sCommand);
        return answers.value(sCommand.left(sCommand.indexOf(QLatin1Char(':')) + 1));
    }
};

class GridPane : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        RURereza::LangObj = &lang;
        QFile::remove(runLog());
    }

    static QString runLog() { return ProgramFolder::file(QStringLiteral("Queries/temp_qry.sql")); }

    // Types text into the SQL box and runs it with Ctrl+E, whose run waits for the deferred command timer.
    void typeAndRun(ucGrid &pane, const QString &text)
    {
        pane.txtSql()->Text(QString());
        QWidget *surface = pane.txtSql()->Surface();
        surface->setFocus();
        QTest::keyClicks(surface, text);
        QTest::keyClick(surface, Qt::Key_E, Qt::ControlModifier);
        ASSERT_TRUE(pane.tmr()->isActive());
        ASSERT_EQ(pane.tmrTag(), QStringLiteral("100"));
        pane.tmr_Timer();
    }

    FakeLang lang;
};

TEST_F(GridPane, TypedQueryRunWithCtrlEShowsTheRowsTheLabelAndEntersTheHistory)
{
    auto pane = makePane();
    typeAndRun(*pane, QStringLiteral("select RegionID, RegionName from Regions order by RegionID"));
    EXPECT_FALSE(pane->bLock);
    EXPECT_EQ(pane->tmrTag(), QStringLiteral("0"));
    grid::RecordsetModel *model = pane->Model();
    ASSERT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->Captions(), (QStringList{QStringLiteral("RegionID"), QStringLiteral("RegionName")}));
    EXPECT_EQ(model->data(model->index(4, 1)).toString(), QStringLiteral("Central"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Rows: 5  \\d+:\\d\\d$")).match(pane->lblRows()->text()).hasMatch())
        << pane->lblRows()->text().toStdString();
    EXPECT_EQ(pane->LastSource(), QStringLiteral("select RegionID, RegionName from Regions order by RegionID\r\n"));
    EXPECT_TRUE(pane->sHist.startsWith(QStringLiteral("::select RegionID")));
    EXPECT_FALSE(pane->Frame()->isVisible());
    EXPECT_FALSE(pane->cmdAbort()->isVisible());

    // The grid drew the rows: its viewport is not blank.
    QTest::qWait(0);
    const QImage shot = pane->dtGrid()->viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < std::min(shot.width(), 300); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50);

    // The run log holds the text and is its user's alone; the same query again keeps one entry.
    typeAndRun(*pane, QStringLiteral("select RegionID, RegionName from Regions order by RegionID"));
    const QString log = textfiles::GetFileText(runLog());
    EXPECT_EQ(log.count(QStringLiteral("select RegionID")), 1) << log.toStdString();
    EXPECT_EQ(QFile::permissions(runLog()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(pane->sHist.count(QStringLiteral("::select RegionID")), 1);
}

TEST_F(GridPane, ATableNameAloneShowsItsRowsAndAnEmptyBoxRunsSelectZero)
{
    auto pane = makePane();
    typeAndRun(*pane, QStringLiteral("Shippers"));
    EXPECT_EQ(pane->Model()->rowCount(), 3);
    // The box's text ends with its line break, which stays before the hint.
    EXPECT_EQ(pane->LastSource(), QStringLiteral("Set RowCount 1500\r\nSELECT * FROM Shippers\r\n(NoLock)"));

    pane->RunQuery(QString(), true);
    ASSERT_EQ(pane->Model()->rowCount(), 1);
    EXPECT_EQ(pane->Model()->data(pane->Model()->index(0, 0)).toString(), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(runLog()) && textfiles::GetFileText(runLog()).startsWith(QStringLiteral("Select 0")));
}

TEST_F(GridPane, DataChangingStatementsReportTheirRowCount)
{
    side.Execute(QStringLiteral("create table GridT (id int, name nvarchar(20))"));
    auto pane = makePane();
    pane->RunQuery(QStringLiteral("insert into GridT values (1, N'Ларс 😀')"), true);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("1  row is INSERTED."));
    pane->RunQuery(QStringLiteral("insert into GridT select id + 1, name from GridT\r\ninsert into GridT values (5, 'e')"), true);
    pane->RunQuery(QStringLiteral("insert into GridT values (6, 'f')"), true);
    EXPECT_EQ(count(QStringLiteral("GridT")), 4);
    pane->RunQuery(QStringLiteral("update GridT set name = name where id < 3"), true);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("2  rows are UPDATED."));
    pane->RunQuery(QStringLiteral("delete from GridT where id = 6"), true);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("1  row is DELETED."));
    EXPECT_EQ(count(QStringLiteral("GridT")), 3);
    // A statement the server refuses shows its message.
    pane->RunQuery(QStringLiteral("delete from Shippers where ShipperID = 1"), true);
    EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("FK_Orders_Shippers"))) << script->lastPrompt().toStdString();
    EXPECT_FALSE(pane->bLock);
    // Data-changing statements do not enter the history.
    EXPECT_TRUE(pane->sHist.isEmpty());
}

TEST_F(GridPane, DeleteOrUpdateWithoutWhereAsksFirstAndCancelRunsNothingOfTheText)
{
    side.Execute(QStringLiteral("create table GridT (id int, name varchar(20))"));
    side.Execute(QStringLiteral("insert into GridT values (1, 'a')"));
    side.Execute(QStringLiteral("insert into GridT values (2, 'b')"));
    auto pane = makePane();
    typeAndRun(*pane, QStringLiteral("select * from GridT"));
    ASSERT_EQ(pane->Model()->rowCount(), 2);

    // The DELETE without WHERE stands before one with a WHERE: it is asked about, and Cancel runs neither.
    script->msgBoxAnswers = {modal::vbCancel};
    pane->RunQuery(QStringLiteral("delete from GridT\r\ndelete from GridT where id = 2"), true);
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(script->records.back().prompt, QStringLiteral("Are you sure you want to use DELETE without WHERE ?"));
    EXPECT_EQ(script->records.back().title, QStringLiteral("Attention"));
    EXPECT_EQ(count(QStringLiteral("GridT")), 2);
    EXPECT_EQ(pane->Model()->rowCount(), 2); // the grid as it was
    EXPECT_FALSE(pane->bLock);

    script->msgBoxAnswers = {modal::vbCancel};
    pane->RunQuery(QStringLiteral("update GridT set name = 'x'"), true);
    EXPECT_EQ(script->records.back().prompt, QStringLiteral("Are you sure you want to use UPDATE without WHERE ?"));
    ado::Recordset rs = side.Execute(QStringLiteral("select count(*) from GridT where name = 'x'"));
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 0);
    // The cancelled texts are in the run log all the same.
    EXPECT_TRUE(textfiles::GetFileText(runLog()).startsWith(QStringLiteral("update GridT set name = 'x'")));

    // OK runs it.
    script->msgBoxAnswers = {modal::vbOK, modal::vbOK};
    pane->RunQuery(QStringLiteral("delete from GridT"), true);
    EXPECT_EQ(count(QStringLiteral("GridT")), 0);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("2  rows are DELETED."));
}

TEST_F(GridPane, AnErrorShowsTheServersMessageAndLeavesThePaneUsable)
{
    auto pane = makePane();
    typeAndRun(*pane, QStringLiteral("select * from NoSuchTable"));
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("NoSuchTable"), Qt::CaseInsensitive))
        << script->lastPrompt().toStdString();
    EXPECT_FALSE(pane->bLock);
    EXPECT_FALSE(pane->Frame()->isVisible());
    EXPECT_TRUE(pane->lblRows()->text().startsWith(QStringLiteral("Rows: ")));

    script->msgBoxAnswers = {modal::vbOK};
    pane->RunQuery(QStringLiteral("update NoSuchTable set a = 1 where b = 2"), true);
    EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("NoSuchTable"), Qt::CaseInsensitive));
    EXPECT_FALSE(pane->bLock);

    typeAndRun(*pane, QStringLiteral("select * from Regions"));
    EXPECT_EQ(pane->Model()->rowCount(), 5);
}

TEST_F(GridPane, OneRowResultWritesItsValuesIntoTheTokensOfTheBox)
{
    auto pane = makePane();
    pane->txtSql()->Text(QStringLiteral("select 42 as ID, 'North' as Name\r\n-- then: where RegionID = :ID and x:Name"));
    pane->cmdgRun_Click();
    ASSERT_EQ(pane->Model()->rowCount(), 1);
    EXPECT_TRUE(pane->Text().startsWith(
        QStringLiteral("select 42 as ID, 'North' as Name\r\n-- then: where RegionID = 42 and x:Name\r\n ")))
        << pane->Text().toStdString();
}

TEST_F(GridPane, RecordLimitStopsTheReadingAndTheRowCount)
{
    auto pane = makePane();
    pane->MaxRecordsValue = 3;
    pane->RunQuery(QStringLiteral("select * from Regions"), true);
    EXPECT_EQ(pane->Model()->rowCount(), 3);
    EXPECT_FALSE(pane->Model()->canFetchMore());
    EXPECT_TRUE(pane->lblRows()->text().startsWith(QStringLiteral("Rows: 3  ")));
}

// A result larger than the first page: the label never gives the rows read so far as the count. It says the
// rows are still being read, the rest is read a block at a time while the pane is idle, and the label then shows
// the real count, without the user scrolling.
TEST_F(GridPane, RowLabelSaysStillReadingUntilTheRealCountIsKnown)
{
    auto pane = makePane();
    const QString q = QStringLiteral("select top 1500 a.RegionID from Regions a, Regions b, Regions c, Regions d, Regions e");
    pane->RunQuery(q, true);
    grid::RecordsetModel *model = pane->Model();
    ASSERT_TRUE(model->canFetchMore());
    ASSERT_LT(model->FetchedRows(), 1500);
    const QString reading = pane->lblRows()->text();
    EXPECT_TRUE(reading.startsWith(QStringLiteral("Rows: %1 so far, still reading  ").arg(model->FetchedRows())))
        << reading.toStdString();
    EXPECT_FALSE(reading.startsWith(QStringLiteral("Rows: 256  ")));
    ASSERT_TRUE(pane->ReadOnTimer()->isActive());

    // The idle reader's ticks, fired here one after another, bring the rest in.
    for (int tick = 0; tick < 20 && pane->ReadOnTimer()->isActive(); ++tick) {
        const qint64 before = model->FetchedRows();
        pane->ReadOn_Timer();
        if (model->canFetchMore()) {
            EXPECT_GT(model->FetchedRows(), before);
            EXPECT_TRUE(pane->lblRows()->text().startsWith(
                QStringLiteral("Rows: %1 so far, still reading").arg(model->FetchedRows())));
        }
    }
    EXPECT_FALSE(pane->ReadOnTimer()->isActive());
    EXPECT_EQ(model->rowCount(), 1500);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Rows: 1500  \\d+:\\d\\d$")).match(pane->lblRows()->text()).hasMatch())
        << pane->lblRows()->text().toStdString();

    // A result of one page is counted at once, and the reader stays idle.
    pane->RunQuery(QStringLiteral("select * from Regions"), true);
    EXPECT_TRUE(pane->lblRows()->text().startsWith(QStringLiteral("Rows: 5  ")));
    EXPECT_FALSE(pane->ReadOnTimer()->isActive());
    // A new run takes the place of a result still being read: its own count, not the old one's.
    pane->RunQuery(q, true);
    ASSERT_TRUE(pane->ReadOnTimer()->isActive());
    pane->RunQuery(QStringLiteral("select * from Regions where RegionID < 3"), true);
    EXPECT_TRUE(pane->lblRows()->text().startsWith(QStringLiteral("Rows: 2  ")));
    EXPECT_FALSE(pane->ReadOnTimer()->isActive());
}

TEST_F(GridPane, WizardTextsGoToTheWizardOnlyWhenTheyBeginWithTheMarker)
{
    auto pane = makePane();
    lang.answers[QStringLiteral("RUNSCRIPT:")] = QStringLiteral("select * from Shippers");
    pane->RunQuery(QStringLiteral("-- made by a script\r\nFORM{ ask }"), true);
    ASSERT_EQ(lang.commands.size(), 1);
    EXPECT_EQ(lang.commands.first(), QStringLiteral("RUNSCRIPT:-- made by a script\r\nFORM{ ask }"));
    EXPECT_EQ(pane->Model()->rowCount(), 3);

    // A marker inside a literal is SQL.
    lang.commands.clear();
    pane->RunQuery(QStringLiteral("select 'FORM{' as x"), true);
    EXPECT_TRUE(lang.commands.isEmpty());
    EXPECT_EQ(pane->Model()->data(pane->Model()->index(0, 0)).toString(), QStringLiteral("FORM{"));

    // A script that answers fewer than 4 characters ends the run quietly.
    lang.answers[QStringLiteral("RUNSCRIPT:")] = QStringLiteral("OK");
    pane->RunQuery(QStringLiteral("CODE{ x }"), true);
    EXPECT_EQ(pane->Model()->rowCount(), 1);
    EXPECT_FALSE(pane->bLock);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
}

TEST_F(GridPane, DatabaseButtonReopensTheConnectionOnTheChosenDatabase)
{
    auto pane = makePane();
    int saves = 0;
    QObject::connect(pane.get(), &ucGrid::ConSave, [&] { ++saves; });
    lang.answers[QStringLiteral("GetParams:")] = QStringLiteral("SERVER=SAMPLE\r\nDATABASE=master\r\nPROFILE=MSSQL\r\n");
    pane->cmdDB_Click();
    EXPECT_EQ(lang.commands, (QStringList{QStringLiteral("PutParams:ChangeBase"), QStringLiteral("RUN:abc{POPUPINI}!"),
                                          QStringLiteral("GetParams:")}));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(pane->uDB, QStringLiteral("master"));
    EXPECT_EQ(pane->Connection().DefaultDatabase(), QStringLiteral("master"));
    EXPECT_FALSE(pane->kvLock);

    // The same choice again changes nothing.
    pane->cmdDB_Click();
    EXPECT_EQ(saves, 1);
    // Nothing chosen leaves the pane as it is.
    lang.answers[QStringLiteral("GetParams:")] = QStringLiteral("x");
    pane->cmdDB_Click();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(pane->uDB, QStringLiteral("master"));
}

TEST_F(GridPane, SetDBKeepsAnOpenConnectionUntilThePaneShowsAnotherDatabase)
{
    auto pane = makePane();
    QString shortText = QStringLiteral("0123456789");
    pane->SetDB(shortText);
    EXPECT_EQ(pane->Connection().DefaultDatabase(), QStringLiteral("Sales"));
    QString same = SalesConn;
    const ado::Connection before = pane->Connection();
    pane->SetDB(same);
    EXPECT_EQ(pane->Connection().DefaultDatabase(), QStringLiteral("Sales"));
    QString master = QStringLiteral("Provider=SQLOLEDB.1;Initial Catalog=master;Data Source=SAMPLE;");
    pane->SetDB(master);
    EXPECT_EQ(pane->Connection().DefaultDatabase(), QStringLiteral("Sales"));
    // Once the host gives the pane another database, the connection follows: a query never runs on the old one.
    pane->uDB = QStringLiteral("master");
    pane->SetDB(master);
    EXPECT_EQ(pane->Connection().DefaultDatabase(), QStringLiteral("master"));
}

TEST_F(GridPane, StartPutsTheTextInAndTheTimerRunsIt)
{
    auto pane = makePane();
    QString q = QStringLiteral("SELECT @total = 5");
    EXPECT_EQ(pane->Start(q), QString());
    EXPECT_EQ(pane->Text(), QStringLiteral("SELECT  5\r\n"));
    ASSERT_TRUE(pane->tmr()->isActive());
    pane->tmr_Timer();
    EXPECT_FALSE(pane->tmr()->isActive());
    ASSERT_EQ(pane->Model()->rowCount(), 1);
    EXPECT_EQ(pane->Model()->data(pane->Model()->index(0, 0)).toString(), QStringLiteral("5"));

    // Chr(1) only clears the states; "Select 0" leaves the box and runs it.
    pane->TimerQuery = QStringLiteral("q");
    QString one = QString(QChar(1));
    pane->Start(one);
    EXPECT_TRUE(pane->TimerQuery.isEmpty());
    EXPECT_FALSE(pane->tmr()->isActive());
    QString zero = QStringLiteral("Select 0");
    pane->Start(zero);
    EXPECT_EQ(pane->Text(), QStringLiteral("SELECT  5\r\n"));

    // SetText puts the new text on top; the busy test follows the box.
    pane->txtSql()->Text(QStringLiteral("y"));
    QString x = QStringLiteral("x");
    pane->SetText(x);
    EXPECT_EQ(pane->Text(), QStringLiteral("x\r\n\r\ny\r\n"));
    EXPECT_TRUE(pane->isBusy());
    pane->txtSql()->Text(QStringLiteral("ab"));
    EXPECT_FALSE(pane->isBusy());
}

TEST_F(GridPane, QueryTimerRunsAtItsMomentOnceAndDisarms)
{
    auto pane = makePane();
    QDateTime clock(QDate(2026, 12, 5), QTime(10, 29));
    ucGrid::setClock([&] { return clock; });
    pane->ArmQueryTimer(QStringLiteral("12051030"), QStringLiteral("select * from Shippers"));
    ASSERT_TRUE(pane->Tmr1()->isActive());
    pane->Tmr1_Timer();
    EXPECT_TRUE(pane->Tmr1()->isActive());
    EXPECT_EQ(pane->Model()->rowCount(), 0);
    // A run in progress makes the timer wait for the next tick.
    clock = clock.addSecs(60);
    pane->bLock = true;
    pane->Tmr1_Timer();
    EXPECT_TRUE(pane->Tmr1()->isActive());
    pane->bLock = false;
    pane->Tmr1_Timer();
    EXPECT_FALSE(pane->Tmr1()->isActive());
    EXPECT_EQ(pane->Model()->rowCount(), 3);
    EXPECT_TRUE(pane->TimerQuery.isEmpty());
    ucGrid::setClock(nullptr);
}

TEST_F(GridPane, PagingKeysInTheGridMoveTheSqlBox)
{
    auto pane = makePane();
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("-- line %1").arg(i);
    pane->txtSql()->Text(lines.join(CRLF));
    pane->txtSql()->SetStrPos(1);
    pane->RunQuery(QStringLiteral("select * from Regions"), true);
    pane->dtGrid()->setFocus();
    pane->dtGrid()->setCurrentIndex(pane->Model()->index(0, 0));
    QTest::keyClick(pane->dtGrid(), Qt::Key_PageDown);
    EXPECT_GT(pane->txtSql()->ListIndex(), 1);
    EXPECT_EQ(pane->dtGrid()->currentIndex().row(), 0);
}

TEST_F(GridPane, SelectionKeysToggleCaseAndRetypeOnTheOtherLayout)
{
    auto pane = makePane();
    QWidget *surface = pane->txtSql()->Surface();
    pane->txtSql()->Text(QStringLiteral("select x from t"));
    surface->setFocus();
    QTest::keyClick(surface, Qt::Key_Home);
    QTest::keyClick(surface, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(surface, Qt::Key_F12);
    EXPECT_EQ(pane->Text(), QStringLiteral("SELECT X FROM T\r\n"));

    pane->txtSql()->Text(QStringLiteral("ghbdtn"));
    QTest::keyClick(surface, Qt::Key_Home);
    QTest::keyClick(surface, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(surface, Qt::Key_F11);
    EXPECT_EQ(pane->Text(), QStringLiteral("привет\r\n"));
    EXPECT_EQ(kbd::CurrentLayout(), kbd::Russian);
    kbd::SetLayout(kbd::US);

    // Without a selection of two characters nothing changes.
    pane->txtSql()->Text(QStringLiteral("abc"));
    QTest::keyClick(surface, Qt::Key_F12);
    EXPECT_EQ(pane->Text(), QStringLiteral("abc\r\n"));
}

TEST_F(GridPane, CtrlEnterAsksForTheObjectUnderTheCaret)
{
    auto pane = makePane();
    QStringList asked;
    QObject::connect(pane.get(), &ucGrid::GetFunc, [&](QString &w) { asked << w; });
    QWidget *surface = pane->txtSql()->Surface();
    surface->setFocus();
    pane->txtSql()->Text(QStringLiteral("select * from [Order Details] join [dbo].[Orders] o"));
    pane->txtSql()->SelStart(45);
    QTest::keyClick(surface, Qt::Key_Return, Qt::ControlModifier);
    // A one-letter word asks for nothing.
    pane->txtSql()->Text(QStringLiteral("select x"));
    pane->txtSql()->SelStart(8);
    QTest::keyClick(surface, Qt::Key_Return, Qt::ControlModifier);
    // Outside Oracle the owner's dot separates; an Oracle pane keeps the qualified name whole.
    pane->uProfile = QStringLiteral("ORACLE");
    pane->txtSql()->Text(QStringLiteral("select * from scott.emp e"));
    pane->txtSql()->SelStart(21);
    QTest::keyClick(surface, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Orders"), QStringLiteral("scott.emp")}));
}

TEST_F(GridPane, StopPanelAndSplitterFollowTheirButtons)
{
    auto pane = makePane();
    pane->ShowStopPanel(true);
    EXPECT_TRUE(pane->Frame()->isVisible());
    EXPECT_EQ(pane->Frame()->title(), QStringLiteral("Press button to Stop"));
    EXPECT_EQ(pane->Frame()->y(), pane->height() / 3);
    QTest::mouseClick(pane->cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(pane->bCancel, 1);
    pane->ShowStopPanel(false);
    EXPECT_TRUE(pane->Frame()->title().isEmpty());
    EXPECT_FALSE(pane->cmdCancel()->isEnabled());

    // The splitter switches the grid between its short height and the pane's height less 2200 twips.
    const int shortHeight = pane->dtGrid()->height();
    EXPECT_EQ(shortHeight, forms::TwipsToPixels(2650));
    pane->cmdMax_Click();
    EXPECT_EQ(pane->dtGrid()->height(), forms::TwipsToPixels(forms::PixelsToTwips(600) - 2200));
    EXPECT_EQ(pane->txtSql()->y(), pane->dtGrid()->geometry().bottom() + 1 + forms::TwipsToPixels(30));
    pane->cmdMax_Click();
    EXPECT_EQ(pane->dtGrid()->height(), shortHeight);
}

TEST_F(GridPane, ASecondRunWhileOneRunsReturnsAtOnce)
{
    auto pane = makePane();
    pane->bLock = true;
    pane->RunQuery(QStringLiteral("select * from Regions"), true);
    EXPECT_EQ(pane->Model()->rowCount(), 0);
    EXPECT_FALSE(QFile::exists(runLog()));
    pane->bLock = false;
}

} // namespace

#include "grid_pane_test.moc"
