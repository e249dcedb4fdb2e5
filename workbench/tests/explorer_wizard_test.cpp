// The explorer against a stand-in wizard library: which runs lend the explorer's connection, the provider line
// the connection wizard may answer with, and the start actions a container menu leaves for the explorer.
#include "workbench/tests/fake_wizard.h"
#include "workbench/tests/explorer_test_support.h"

#include "platform/automation/Automation.h"
#include "workbench/grid/ConnectionStore.h"
#include "workbench/objedit/Shelly.h"
#include "workbench/dialogs/frmCheck.h"
#include "controls/ucListBox.h"
#include "tests/support/TestHome.h"
#include "workbench/frmMDI.h"
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include "workbench/shell/WizardBridge.h"

#include <QMap>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace explorertest;


class ExplorerWizard : public ExplorerFixture {
protected:
    static void SetUpTestSuite()
    {
        automation::registerClass(QStringLiteral("Orvane.clsAction"), [] { return new FakeWizard; });
    }
    void SetUp() override
    {
        ExplorerFixture::SetUp();
        FakeWizard::calls.clear();
        FakeWizard::answers.clear();
        FakeWizard::lent = QVariant();
        objedit::SetAnalyzerStarter([this](const QString &s, const QString &server, const QString &db) {
            analyzer << s + QLatin1Char('|') + server + QLatin1Char('|') + db;
        });
    }
    void TearDown() override
    {
        objedit::SetAnalyzerStarter({});
        ex.reset();
        delete LangObj;
        ExplorerFixture::TearDown();
    }
    QStringList analyzer;
};

TEST_F(ExplorerWizard, RunnerLendsTheExplorerConnectionAndFavouritesDoNot)
{
    connectTo();
    ASSERT_TRUE(ex->Connected()) << script->lastPrompt().toStdString();
    FakeWizard::calls.clear();
    ex->RunRunnerWizard(QString());
    ASSERT_EQ(FakeWizard::calls.size(), 5) << FakeWizard::calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(FakeWizard::calls[0].startsWith(QLatin1String("Command PutParams:")));
    EXPECT_EQ(FakeWizard::calls.mid(1), (QStringList{QStringLiteral("Connect Set:"),
                                                     QStringLiteral("Command RUN:Runner.kvz"),
                                                     QStringLiteral("Command GetParams:"),
                                                     QStringLiteral("Connect Reset:")}));
    ASSERT_TRUE(FakeWizard::lent.canConvert<ado::Connection>());
    EXPECT_EQ(FakeWizard::lent.value<ado::Connection>().State(), 1);
    EXPECT_TRUE(ex->Connected());

    FakeWizard::calls.clear();
    ex->RunFavouritesWizard();
    EXPECT_EQ(FakeWizard::calls.filter(QStringLiteral("Connect ")), QStringList());
    EXPECT_TRUE(FakeWizard::calls.contains(QStringLiteral("Command RUN:Favourit.kvz")));

    // F2: the save-procedure script of the library's own folder, no loan.
    LvPathCache = QStringLiteral("/lv");
    FakeWizard::calls.clear();
    QTest::keyClick(ex->ucProc, Qt::Key_F2);
    EXPECT_EQ(FakeWizard::calls.value(1), QStringLiteral("Command RUN:/lv/WorkShop/DBsProc/SaveProc.txt"));
    EXPECT_EQ(FakeWizard::calls.filter(QStringLiteral("Connect ")), QStringList());
}

// Check opens the naming-convention checker on the database; an object it answers is found, a list is run.
TEST_F(ExplorerWizard, CheckOpensTheCheckerAndActsOnItsAnswer)
{
    connectTo();
    ASSERT_TRUE(ex->Connected()) << script->lastPrompt().toStdString();
    ex->resize(900, 700);
    ex->show(); // the lists place their current line as a shown window does
    QApplication::processEvents();
    frmCheck::RulesPagePath() = testsupport::programFolder() + QStringLiteral("/TalvoChk.nlg");
    testsupport::writeFile(frmCheck::RulesPagePath(), QByteArrayLiteral("::2. prefixes\r\ntbl=Table\r\n::"));
    QString answer = QString(QChar(0)) + QStringLiteral("Procedure: [spRestock]");
    QStringList forms;
    script->onForm = [&](QWidget *form) {
        forms << form->objectName();
        if (auto *check = qobject_cast<frmCheck *>(form)) {
            form->show();
            QApplication::processEvents();
            if (answer.startsWith(QChar(0)))
                emit check->txtError->Search(answer); // "Edit Codeline" on a result line
            else
                check->cmdOpen->click();                // "Compare..." on the log view's entries
        }
        return 0;
    };
    ex->ToolbarClick(QStringLiteral("Check"));
    EXPECT_EQ(forms, QStringList({QStringLiteral("frmCheck")}));
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Procedure: spRestock"));

    // A "Compare..." answer (the log view's entry of this database) goes to the runner.
    const QString log = testsupport::programFolder() + QStringLiteral("/Settings/Talvo.log");
    const QByteArray kept = testsupport::readFile(log);
    testsupport::writeFile(log, QByteArrayLiteral("spRestock\tSAMPLE\tSales\t{2026-12-14 10:00}\tsaved\r\n"));
    answer = QStringLiteral("x");
    FakeWizard::calls.clear();
    qint32 menu = 1;
    ex->ofMenu(menu);
    testsupport::writeFile(log, kept);
    EXPECT_EQ(forms.size(), 2);
    ASSERT_FALSE(FakeWizard::calls.isEmpty());
    EXPECT_TRUE(FakeWizard::calls[0].startsWith(QLatin1String("Command PutParams:")));
    EXPECT_TRUE(FakeWizard::calls[0].contains(QStringLiteral("Procedure:   spRestock|"))) << FakeWizard::calls[0].toStdString();
    QFile::remove(frmCheck::RulesPagePath());
    frmCheck::RulesPagePath().clear();
}

TEST_F(ExplorerWizard, ProviderLineFromTheChooserGetsItsPasswordBack)
{
    const QString stored = QStringLiteral("Provider=SQLOLEDB.1;Data Source=SAMPLE;Initial Catalog=Sales;User ID=sa;"
                                          "OptionRx=") +
                           connstore::ScramblePassword(QStringLiteral("s3cret")) + QStringLiteral(";");
    FakeWizard::answers.insert(QStringLiteral("GetParams:"), QStringLiteral("\x01") + stored + QStringLiteral("\r\n"));
    ex = std::make_unique<ucExplore>(); // the chooser runs while the explorer is made
    EXPECT_EQ(ex->Connect(), QStringLiteral("Provider=SQLOLEDB.1;Data Source=SAMPLE;Initial Catalog=Sales;"
                                            "User ID=sa;Password=s3cret;"));
    EXPECT_EQ(ex->Kind(), QStringLiteral("MSSQL"));
}

// What the start timer's tick does for each code a container menu can leave; the code is used once.
TEST_F(ExplorerWizard, StartTimerRunsTheWaitingStartAction)
{
    connectTo();
    ASSERT_TRUE(ex->Connected()) << script->lastPrompt().toStdString();
    struct Case {
        qint64 code;
        const char *wizardRun; // the script run, or nullptr for none
        bool analyzer;
    };
    const Case cases[] = {
        {0, nullptr, false},
        {2, "Command RUN:Runner.kvz", false},
        {3, "Command RUN:Favourit.kvz", false},
        {5, nullptr, true},
        {6, nullptr, false},
        {-1, nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        FakeWizard::calls.clear();
        analyzer.clear();
        ExplorerStartCode = c.code;
        ex->Set_Focus();
        ASSERT_TRUE(ex->Tmr1->isActive());
        ex->Tmr1_Timer();
        EXPECT_FALSE(ex->Tmr1->isActive());
        EXPECT_EQ(ExplorerStartCode, 0);
        if (c.wizardRun)
            EXPECT_TRUE(FakeWizard::calls.contains(QString::fromLatin1(c.wizardRun)))
                << FakeWizard::calls.join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_EQ(FakeWizard::calls.filter(QStringLiteral("Command RUN:")), QStringList());
        EXPECT_EQ(analyzer, c.analyzer ? QStringList{QStringLiteral("USE Sales\r\nGO|SAMPLE|Sales")} : QStringList());
    }
    // The toolbar's analyzer button and menu command 4 start the same.
    analyzer.clear();
    ex->ToolButton(QStringLiteral("qAnalyzer"))->click();
    qint32 four = 4;
    ex->ofMenu(four);
    EXPECT_EQ(analyzer, QStringList(2, QStringLiteral("USE Sales\r\nGO|SAMPLE|Sales")));
}

// The test command: on SQL Server a procedure goes to the query analyser as a test script; on Oracle a table shows
// its rows with the Oracle query form and a procedure runs the workshop's test script on the explorer's
// connection, which the library gives back even when the script fails.
TEST_F(ExplorerWizard, DebugCommandPerServerKind)
{
    connectTo();
    ASSERT_TRUE(ex->Connected());
    focusOn(ex->ucProc);
    ex->ucProc->SetStrPos(lineOf(ex->ucProc, QStringLiteral("spTopProducts")));
    ex->ToolbarClick(QStringLiteral("Debug"));
    ASSERT_EQ(analyzer.size(), 1);
    EXPECT_TRUE(analyzer[0].startsWith(QStringLiteral("USE Sales\r\nGO\r\n/*\r\n"))) << analyzer[0].toStdString();
    EXPECT_TRUE(analyzer[0].contains(QStringLiteral("spTopProducts"))) << analyzer[0].toStdString();
    EXPECT_TRUE(analyzer[0].endsWith(QStringLiteral("|SAMPLE|Sales")));
    focusOn(ex->ucTable);
    ex->ucTable->SetStrPos(lineOf(ex->ucTable, QStringLiteral("Orders")));
    qint32 code = 3;
    ex->ofMenu(code);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Grid:Set RowCount 1500\r\nSelect * from Orders(NoLock)")}));

    const QString server = testsupport::freshOracleSampleServer();
    ASSERT_FALSE(server.isEmpty());
    ado::setProviderFactory({});
    SavedLogins = QChar(0) + QStringLiteral("SALES|%1|tiger").arg(server) + QChar(0);
    opened.clear();
    connectTo(QStringLiteral("SERVER=%1,DATABASE=SALES,PROFILE=ORACLE").arg(server));
    ASSERT_TRUE(ex->Connected()) << script->lastPrompt().toStdString();
    focusOn(ex->ucTable);
    ex->ucTable->SetStrPos(lineOf(ex->ucTable, QStringLiteral("SALES.  ORDERS")));
    ex->DebugObject();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QStringLiteral("Grid:Select * from SALES.ORDERS\r\nWhere RowNum<1501"));
    {
        ado::Connection conn;
        ASSERT_TRUE(conn.Open(ex->Connect()));
        ado::Recordset rs = conn.Execute(opened[0].mid(5));
        EXPECT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
        EXPECT_EQ(rs.State(), 1);
    }
    LvPathCache = QStringLiteral("/lv");
    FakeWizard::answers.insert(QStringLiteral("RUN:"), QStringLiteral("Error: the script stopped at line 3"));
    focusOn(ex->ucProc);
    ex->ucProc->SetStrPos(lineOf(ex->ucProc, QStringLiteral("SALES.  NEW_ORDER")));
    FakeWizard::calls.clear();
    ex->DebugObject();
    ASSERT_EQ(FakeWizard::calls.size(), 4) << FakeWizard::calls.join(QLatin1Char('\n')).toStdString();
    const QString sep = QString(QChar(2));
    const QStringList params = FakeWizard::calls[0].mid(int(qstrlen("Command PutParams:"))).split(sep);
    ASSERT_EQ(params.size(), 6) << FakeWizard::calls[0].toStdString();
    EXPECT_EQ(params.mid(0, 4), (QStringList{server, QStringLiteral("SALES"), QStringLiteral("SALES.NEW_ORDER"),
                                             QStringLiteral("SALES.ORDERS")}));
    EXPECT_EQ(params[5], QStringLiteral("ORACLE"));
    EXPECT_EQ(FakeWizard::calls.mid(1),
              (QStringList{QStringLiteral("Connect Set:"), QStringLiteral("Command RUN:/lv/WorkShop/DBsProcOra/OraDebug.txt"),
                           QStringLiteral("Connect Reset:")}));
    EXPECT_TRUE(ex->Connected());
    // Renames are not offered on Oracle.
    script->records.clear();
    ex->DropOrRename(true);
    EXPECT_TRUE(script->records.empty());
}

// The settings button hands the wizard the connection and runs the settings wizard, then reads the analyser mode
// again; the workshop and chooser buttons send their words.
TEST_F(ExplorerWizard, SettingsButtonRunsTheSettingsWizardOnTheCurrentConnection)
{
    ASSERT_EQ(RURereza::InitLangObject(), QString());
    const QString wizardFile = ProgramFolder::file(QStringLiteral("\\Settings\\Settings.kvz"));
    {
        QFile f(wizardFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("REM settings\r\n");
    }
    CurServer = QStringLiteral("SAMPLE");
    CurDatabase = QStringLiteral("Sales");
    ProfileKind = QStringLiteral("MSSQL");
    AnalyzerMode = QStringLiteral("stale");
    FakeWizard::calls.clear();
    {
        frmMDI main;
        main.cmdProp_Click();
        main.cmdLang_Click();
        main.cmdScript_Click();
    }
    const QString sep = QString(QChar(2));
    EXPECT_EQ(FakeWizard::calls,
              (QStringList{QStringLiteral("Command PutParams:SAMPLE") + sep + QStringLiteral("Sales") + sep +
                               QStringLiteral("MSSQL"),
                           QStringLiteral("Command RUN:") + wizardFile, QStringLiteral("Command KVIDE:"),
                           QStringLiteral("Command KVMENU:")}));
    EXPECT_EQ(AnalyzerMode, ReadSetting(QStringLiteral("ANALYZER:")));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
    QFile::remove(wizardFile);
}

} // namespace

#include "moc_fake_wizard.cpp"
