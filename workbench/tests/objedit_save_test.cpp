// The save into the database end to end on the sample server of the test's program folder: the editor window
// opens a procedure, the pane's text is changed and saved through the analyzer program (sqlrun) and the
// transaction; syntax errors, a silent or hanging analyzer and a dropped connection leave the server and the
// pane's text as they were.
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/data/Ado.h"
#include "sampleserver/core/EmbeddedProvider.h"
#include "platform/modal/Modal.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"
#include "workbench/objedit/DbSave.h"
#include "workbench/objedit/SaveScripts.h"
#include "workbench/objedit/Shelly.h"
#include "workbench/objedit/ucDBEdit.h"
#include "workbench/objedit/ucEdit.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "workbench/tests/shell_test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {

// Drives the editor's save into the database end to end against the sample server named by
// kConnect. Each fixture test starts from a freshly made spObjEdit opened in a ucDBEdit window,
// changes the pane's text through edit, calls Save_Text or Save_DBs, then reads syscomments back
// through serverText and compares it with the copy kept in original. Faults are injected through
// two seams that TearDown resets: Shelly::setRunner replaces the analyzer run, and
// ado::setProviderFactory swaps the connection for a DroppingProvider. modal::ScopedScript records
// message boxes and file dialogs and supplies their answers. A second fixture repeats the save on
// the embedded Oracle sample and reads the results back from the dictionary.
const QString kConnect = QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
                                        "Initial Catalog=Sales;Data Source=SAMPLE;");

// Joins the syscomments rows of proc in colid order, because one definition can span several rows.
// A missing object gives no rows and so an empty text, which BatchSaveFromFilesReportsEachItem
// relies on. A failed open returns a marker text instead, so comparisons with original cannot pass
// on an empty read.
QString serverText(const QString &proc)
{
    ado::Connection c;
    if (!c.Open(kConnect))
        return QStringLiteral("(no connection: %1)").arg(c.Errors());
    ado::Recordset rs = c.Execute(
        QStringLiteral("select text from syscomments where id = object_id('%1') order by colid").arg(proc));
    QString t;
    // A recordset whose State is 0 ends the loop before EOF_ is read, so a failed Execute yields
    // an empty text rather than a read on a closed recordset.
    while (rs.State() != 0 && !rs.EOF_()) {
        t += rs.Fields().Item(0).Value().toString();
        rs.MoveNext();
    }
    return t;
}

// Runs setup SQL on its own connection. ASSERT_* inside a void helper only returns from the
// helper, so the caller goes on, but the test is still marked failed.
void runOnServer(const QString &sql)
{
    ado::Connection c;
    ASSERT_TRUE(c.Open(kConnect)) << c.Errors().toStdString();
    c.Execute(sql);
    // Execute reports failure through Errors rather than a return value, hence the check for an
    // empty error text after it.
    ASSERT_EQ(c.Errors(), QString());
}

// Forwards to the sample server, but loses the link when the transaction is to be committed.
class DroppingProvider : public ado::Provider {
public:
    explicit DroppingProvider(std::unique_ptr<ado::Provider> inner) : inner(std::move(inner)) {}
    QString open(const ado::ConnectionParams &p) override { return inner->open(p); }
    void close() override { inner->close(); }
    bool isOpen() const override { return inner->isOpen(); }
    // Only a statement beginning with COMMIT, ignoring case and leading blanks, is intercepted.
    // The inner link is closed before the failure is returned, so the commit never reaches the
    // server and later statements on this provider find it closed. Every other statement passes
    // through unchanged.
    ado::ExecResult execute(const QString &sql, int timeout) override
    {
        if (sql.trimmed().startsWith(QStringLiteral("COMMIT"), Qt::CaseInsensitive)) {
            inner->close();
            ado::ExecResult r;
            r.error = QStringLiteral("Communication link failure");
            return r;
        }
        return inner->execute(sql, timeout);
    }
    QString currentDatabase() const override { return inner->currentDatabase(); }
    QString setDatabase(const QString &name) override { return inner->setDatabase(name); }
    // Owns the wrapped provider; in DroppedConnectionRollsBack the factory builds it over
    // makeEmbeddedProvider for the sample folder.
    std::unique_ptr<ado::Provider> inner;
};

class ObjEditSave : public ::testing::Test {
protected:
    // Shared globals such as CurServer, CurDatabase, ConnectString and TempDir are set before the
    // window is built and the object opened, so the editor and the helpers work on the same server
    // and database.
    void SetUp() override
    {
        ResetSharedState();
        ASSERT_TRUE(LoadProfile(QStringLiteral("MSSQL")));
        CurServer = QStringLiteral("SAMPLE");
        CurDatabase = QStringLiteral("Sales");
        ConnectString = kConnect;
        ServerVersion = QStringLiteral("7");
        ProfileKind = QStringLiteral("MSSQL");
        // An empty temporary folder per test lets OpenChangeAndSaveReachesSyscomments require that
        // a save leaves no files behind.
        TempDir = testsupport::freshFolder(QStringLiteral("tmp")) + QLatin1Char('/');
        // Dropping and recreating spObjEdit gives every test the same starting server text, which
        // original holds for the unchanged-server checks; the CR LF line ends match how the pane
        // keeps its text.
        runOnServer(QStringLiteral("IF OBJECT_ID('spObjEdit') IS NOT NULL DROP PROCEDURE spObjEdit"));
        runOnServer(QStringLiteral("CREATE PROCEDURE spObjEdit\r\n    @Id int\r\nAS\r\nSET NOCOUNT ON\r\n"
                                   "SELECT CompanyName FROM Customers WHERE CustomerID = @Id"));
        original = serverText(QStringLiteral("spObjEdit"));
        ASSERT_TRUE(original.contains(QStringLiteral("CompanyName")));
        window = std::make_unique<ucDBEdit>();
        window->show();
        window->OpenText(QStringLiteral("dbo.spObjEdit"));
        // Pane(1) is taken as the pane of the opened object; the assertion after it confirms the
        // object's text was loaded into it.
        pane = window->Pane(1);
        ASSERT_TRUE(pane->Text().contains(QStringLiteral("CREATE PROCEDURE spObjEdit"))) << pane->Text().toStdString();
    }
    // The runner and provider seams are cleared before the window goes, because the replaced
    // lambdas capture test locals by reference and must not outlive them; ResetSharedState then
    // clears what SetUp set.
    void TearDown() override
    {
        objedit::Shelly::setRunner({});
        ado::setProviderFactory({});
        window.reset();
        ResetSharedState();
    }

    // Changes the text the way typing does: the save button comes on. The pane's text as the editor keeps it
    // (lines ended by CR LF) comes back.
    QString edit(const QString &text)
    {
        pane->txtEdit()->Text(text);
        // The button is switched on explicitly, as typing would do; the tests then check that it
        // goes off after a successful save and stays on after a failed one.
        pane->SetSaveEnabled(true);
        return pane->Text();
    }

    QString original;
    std::unique_ptr<ucDBEdit> window;
    ucEdit *pane = nullptr;
    // Records each modal call by kind for count, keeps the last ones in records, and hands out
    // queued answers such as fileAnswers; it lives as long as the fixture.
    modal::ScopedScript script;
};

} // namespace

TEST_F(ObjEditSave, OpenChangeAndSaveReachesSyscomments)
{
    EXPECT_EQ(window->ucTab()->tabText(0), QStringLiteral("dbo.spObjEdit"));
    // The marker line is inserted after SET NOCOUNT ON, so the pane's text still begins with
    // CREATE PROCEDURE while the server already has the procedure.
    const QString changed = pane->Text().replace(QStringLiteral("SET NOCOUNT ON"),
                                                 QStringLiteral("SET NOCOUNT ON\r\n-- saved by the editor"));
    const QString shown = edit(changed);
    pane->Save_Text();

    EXPECT_TRUE(serverText(QStringLiteral("spObjEdit")).contains(QStringLiteral("-- saved by the editor")))
        << serverText(QStringLiteral("spObjEdit")).toStdString();
    EXPECT_EQ(pane->Text(), shown); // the pane keeps CREATE; ALTER went to the server only
    // A successful save turns the save button off and leaves the error list ucCode hidden, with no
    // message box shown.
    EXPECT_FALSE(pane->cmdgSave()->isEnabled());
    EXPECT_FALSE(pane->ucCode()->isVisible());
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
    // the temporary files are gone again
    EXPECT_TRUE(QDir(TempDir).entryList(QDir::Files).isEmpty()) << QDir(TempDir).entryList().join(' ').toStdString();
}

// Dropping spObjEditNew first makes this save a creation; the name is given with its dbo owner,
// but serverText finds it by its bare name.
TEST_F(ObjEditSave, NewProcedureIsCreated)
{
    runOnServer(QStringLiteral("IF OBJECT_ID('spObjEditNew') IS NOT NULL DROP PROCEDURE spObjEditNew"));
    edit(QStringLiteral("CREATE PROCEDURE dbo.spObjEditNew AS\r\nSELECT 42 AS Answer"));
    pane->Save_Text();
    EXPECT_TRUE(serverText(QStringLiteral("spObjEditNew")).contains(QStringLiteral("42")));
}

TEST_F(ObjEditSave, SyntaxErrorIsShownWithItsLineAndNothingChanges)
{
    const QString bad = QStringLiteral("CREATE PROCEDURE spObjEdit\r\n    @Id int\r\nAS\r\nSET NOCOUNT ON\r\n"
                                       "SELECTT CompanyName FROMM Customers WHERE CustomerID = @Id");
    const QString shown = edit(bad);
    pane->Save_Text();

    const QString list = pane->ucCode()->Text();
    EXPECT_TRUE(list.contains(QStringLiteral("Line 5"))) << list.toStdString();
    EXPECT_TRUE(pane->ucCode()->isVisible());
    EXPECT_TRUE(pane->ErrorListShown);
    EXPECT_EQ(serverText(QStringLiteral("spObjEdit")), original);
    EXPECT_EQ(pane->Text(), shown);
    EXPECT_TRUE(pane->cmdgSave()->isEnabled());
}

TEST_F(ObjEditSave, DroppedConnectionRollsBack)
{
    const QString folder = testsupport::programFolder() + QStringLiteral("/Data/SAMPLE");
    // Every connection opened during the save goes through a DroppingProvider over the sample
    // folder. The factory is reset before the read-back, so serverText connects without the drop.
    ado::setProviderFactory([folder](const ado::ConnectionParams &, QString *) -> std::unique_ptr<ado::Provider> {
        return std::make_unique<DroppingProvider>(makeEmbeddedProvider(folder));
    });
    const QString changed = edit(pane->Text() + QStringLiteral("\r\n-- lost with the link"));
    pane->Save_Text();
    ado::setProviderFactory({});

    EXPECT_EQ(serverText(QStringLiteral("spObjEdit")), original);
    // The failure text returned for COMMIT must appear in the error list, with the pane keeping
    // the unsaved text and the button still enabled.
    EXPECT_TRUE(pane->ucCode()->Text().contains(QStringLiteral("Communication link failure")));
    EXPECT_EQ(pane->Text(), changed);
    EXPECT_TRUE(pane->cmdgSave()->isEnabled());
}

TEST_F(ObjEditSave, AnalyzerThatHangsOrSaysNothingIsAFailedCheck)
{
    // Each ShellyResult reads as started, finished and exit code, as the expected messages show.
    // The three cases are a run that never finishes, a finished run that wrote no output file, and
    // a program that cannot start.
    struct Case {
        objedit::ShellyResult result;
        const char *why;
    } cases[] = {
        {{true, false, -1}, "still running after 90 seconds"},
        {{true, true, 0}, "cannot be read"},
        {{false, false, -1}, "cannot be started"},
    };
    for (const Case &c : cases) {
        int runs = 0;
        int waited = 0;
        // The runner counts its calls and keeps the timeout, so each case can require exactly one
        // analyzer run with a limit of 90000 ms, the 90 seconds named in the first message.
        objedit::Shelly::setRunner([&](const QStringList &, const QByteArray &, int timeoutMs) {
            ++runs;
            waited = timeoutMs;
            return c.result;
        });
        const QString changed = edit(pane->Text() + QStringLiteral("\r\n-- never saved"));
        pane->Save_Text();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(waited, 90000);
        EXPECT_TRUE(pane->ucCode()->Text().contains(QString::fromLatin1(c.why), Qt::CaseInsensitive)) << pane->ucCode()->Text().toStdString();
        EXPECT_EQ(serverText(QStringLiteral("spObjEdit")), original);
        EXPECT_EQ(pane->Text(), changed);
        EXPECT_TRUE(pane->cmdgSave()->isEnabled());
        // The text is put back so the next case appends its marker to the original text rather
        // than to this case's.
        pane->txtEdit()->Text(original);
    }
}

// The real RunProcess runs behind the runner, so the save completes while the argument vector and
// standard input are captured. The assertions expect the program first, then the server at
// position 2 and the database at position 4, as the sqlrun template lays them out.
TEST_F(ObjEditSave, CheckRunsTheProfilesAnalyzerWithoutAPassword)
{
    QStringList seen;
    QByteArray input;
    // A password is set only so the test can show that it reaches neither the arguments nor
    // standard input.
    ConnPassword = QStringLiteral("s3cret");
    objedit::Shelly::setRunner([&](const QStringList &argv, const QByteArray &in, int timeoutMs) {
        seen = argv;
        input = in;
        return objedit::Shelly::RunProcess(argv, in, timeoutMs);
    });
    edit(pane->Text() + QStringLiteral("\r\n-- checked"));
    pane->Save_Text();
    ASSERT_GE(seen.size(), 9);
    EXPECT_EQ(seen.at(0), QStringLiteral("sqlrun"));
    EXPECT_EQ(seen.at(2), QStringLiteral("SAMPLE"));
    EXPECT_EQ(seen.at(4), QStringLiteral("Sales"));
    EXPECT_FALSE(seen.join(' ').contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(input.isEmpty()); // the template asks for no password
    EXPECT_TRUE(serverText(QStringLiteral("spObjEdit")).contains(QStringLiteral("-- checked")));
}

// Text with no CREATE or ALTER of an object goes to the file save. The queued answer is the path
// given to the file dialog, exactly one dialog must open, and the file must hold the pane's CR LF
// text.
TEST_F(ObjEditSave, NonObjectTextGoesToTheFileSave)
{
    const QString file = testsupport::freshFolder(QStringLiteral("files")) + QStringLiteral("/query.sql");
    script->fileAnswers.push_back(file);
    const QString shown = edit(QStringLiteral("select * from Customers"));
    pane->Save_Text();
    EXPECT_EQ(script->count(QStringLiteral("File")), 1);
    QString written;
    GetFileText(file, written);
    EXPECT_EQ(written, shown);
    EXPECT_EQ(serverText(QStringLiteral("spObjEdit")), original);
}

TEST_F(ObjEditSave, BatchSaveFromFilesReportsEachItem)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("batch"));
    testsupport::writeFile(dir + QStringLiteral("/a.sql"), "CREATE PROCEDURE spBatchA AS\r\nSELECT 1 AS One");
    testsupport::writeFile(dir + QStringLiteral("/b.sql"), "CREATE PROCEDURE spBatchB AS\r\nSELECT 2 FROM WHERE");
    runOnServer(QStringLiteral("IF OBJECT_ID('spBatchA') IS NOT NULL DROP PROCEDURE spBatchA"));
    const QString kept = pane->Text();
    // The spec gives the server and database as SAMPLE|Sales between \x01 marks, then Files: with
    // the folder ending in a slash, followed by one file name per CR LF line. The result is one
    // message box listing each file in order, while the pane's own text and SaveTarget stay
    // untouched.
    pane->Save_DBs(QStringLiteral("DBSave:\x01SAMPLE|Sales\x01" "Files:") + dir + QStringLiteral("/\r\na.sql\r\nb.sql\r\n"));

    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    const auto &box = script->records.back();
    EXPECT_EQ(box.title, QStringLiteral("Saving items:"));
    EXPECT_TRUE(box.prompt.startsWith(QStringLiteral("File a.sql: is saved.\r\nFile b.sql: failed.\r\n")))
        << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("Line 2")));
    EXPECT_TRUE(serverText(QStringLiteral("spBatchA")).contains(QStringLiteral("One")));
    EXPECT_EQ(serverText(QStringLiteral("spBatchB")), QString());
    EXPECT_EQ(pane->Text(), kept);
    EXPECT_TRUE(pane->SaveTarget.isEmpty());
}

// The runner reads the check script from the file after -i and writes an empty file at -o with
// exit code 0, which counts as a clean check. With us_Ver 6, the expected script is the
// CheckScript layout: drop statements, the pane's text, the second SET NOEXEC ON block, and a
// trailing CR LF, which is GrantText of no grants.
TEST_F(ObjEditSave, Version6CheckScriptDropsAndRegrants)
{
    QString checked;
    QStringList argv;
    objedit::Shelly::setRunner([&](const QStringList &a, const QByteArray &, int) {
        argv = a;
        GetFileText(a.at(a.indexOf(QStringLiteral("-i")) + 1), checked);
        testsupport::writeFile(a.at(a.indexOf(QStringLiteral("-o")) + 1), "");
        return objedit::ShellyResult{true, true, 0};
    });
    pane->us_Ver = QStringLiteral("6");
    const QString text = edit(pane->Text());
    pane->Save_Text();
    EXPECT_EQ(checked, QStringLiteral("SET NOEXEC ON\r\nGO\r\n") + objedit::DropStatements(0, QStringLiteral("spObjEdit"))
                           + text + QStringLiteral("\r\nSET NOEXEC ON\r\nGO\r\n\r\n"));
    // the text keeps CREATE: the version 6 rules drop the object first
    EXPECT_TRUE(checked.contains(QStringLiteral("CREATE PROCEDURE spObjEdit")));
    EXPECT_FALSE(checked.contains(QStringLiteral("ALTER")));
}

TEST_F(ObjEditSave, TemporaryFilesArePrivateAndUnique)
{
    // Two calls must give different names inside TempDir, readable and writable by the owner and
    // by no group or other user; both files are removed here so TempDir is left empty.
    const QString a = objedit::PrivateTempFile(QStringLiteral(".sql"));
    const QString b = objedit::PrivateTempFile(QStringLiteral(".sql"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(TempDir));
    const QFileDevice::Permissions p = QFile::permissions(a);
    EXPECT_TRUE(p.testFlag(QFileDevice::ReadOwner) && p.testFlag(QFileDevice::WriteOwner));
    for (auto others : {QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ReadOther, QFileDevice::WriteOther})
        EXPECT_FALSE(p.testFlag(others));
    QFile::remove(a);
    QFile::remove(b);
}

TEST(ObjEditShelly, WaitEndsAtTheTimeoutAndLeavesTheProgramRunning)
{
    // Relies on sleep and true being on the program path. A 50 ms wait on a 3 second sleep comes
    // back started but not finished, true finishes with exit code 0, and an unknown program
    // reports not started.
    const objedit::ShellyResult r = objedit::Shelly::RunProcess({QStringLiteral("sleep"), QStringLiteral("3")}, {}, 50);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.finished);
    const objedit::ShellyResult ok = objedit::Shelly::RunProcess({QStringLiteral("true")}, {}, 30000);
    EXPECT_TRUE(ok.finished);
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_FALSE(objedit::Shelly::RunProcess({QStringLiteral("no-such-program-xyz")}, {}, 100).started);
}

TEST_F(ObjEditSave, TextsWithCommentsTabsOrAlterGoIntoTheDatabase)
{
    // spObjEditNew2 is dropped first, so the last case shows ALTER making an object the server
    // does not have yet.
    runOnServer(QStringLiteral("IF OBJECT_ID('spObjEditNew2') IS NOT NULL DROP PROCEDURE spObjEditNew2"));
    struct Case {
        const char *proc;
        QString text;
        const char *marker;
    } cases[] = {
        {"spObjEdit", QStringLiteral("-- Create the procedure again\r\n/* create it, then grant */\r\n"
                                     "CREATE PROCEDURE spObjEdit AS\r\nSELECT 'after comments' AS Marker"),
         "after comments"},
        {"spObjEdit", QStringLiteral("CREATE\tPROCEDURE\tspObjEdit AS\r\nSELECT 'after a tab' AS Marker"), "after a tab"},
        {"spObjEdit", QStringLiteral("CREATE\r\n  PROCEDURE spObjEdit AS\r\nSELECT 'after a break' AS Marker"),
         "after a break"},
        {"spObjEdit", QStringLiteral("/* v3 */\r\nALTER PROCEDURE spObjEdit AS\r\nSELECT 'altered' AS Marker"), "altered"},
        // ALTER of an object the server does not have yet makes it
        {"spObjEditNew2", QStringLiteral("ALTER PROCEDURE dbo.spObjEditNew2 AS\r\nSELECT 'made by alter' AS Marker"),
         "made by alter"},
    };
    // The cases put comments before CREATE, a tab or a line break inside the statement, and ALTER
    // in place of CREATE. Each must reach the server without a file dialog, keep the pane's text
    // as shown, and turn the button off.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString shown = edit(c.text);
        pane->Save_Text();
        EXPECT_EQ(script->count(QStringLiteral("File")), 0); // never offered to a file
        EXPECT_TRUE(serverText(QString::fromLatin1(c.proc)).contains(QString::fromLatin1(c.marker)))
            << serverText(QString::fromLatin1(c.proc)).toStdString() << pane->ucCode()->Text().toStdString();
        EXPECT_EQ(pane->Text(), shown);
        EXPECT_FALSE(pane->cmdgSave()->isEnabled());
    }
}

TEST_F(ObjEditSave, ServerMessagesKeepTheirLetterCase)
{
    const QString message = QStringLiteral("Msg 515, Level 16, State 2, Line 3\r\n"
                                           "Cannot insert the value NULL into column 'Id', table 'Sales.dbo.Orders'; "
                                           "column does not allow nulls. Insert fails.\r\n"
                                           "Declare it, begin again or select another procedure; then exec it.");
    // The runner writes message as the analyzer's output and returns exit code 1. The error list
    // must show the output from the first " Line " on, so "Msg 515, Level 16, State 2," is cut and
    // the rest keeps its letter case.
    objedit::Shelly::setRunner([&](const QStringList &a, const QByteArray &, int) {
        testsupport::writeFile(a.at(a.indexOf(QStringLiteral("-o")) + 1), message.toUtf8());
        return objedit::ShellyResult{true, true, 1};
    });
    const QString shown = edit(pane->Text() + QStringLiteral("\r\n-- checked"));
    pane->Save_Text();
    const QString expected = message.mid(message.indexOf(QStringLiteral(" Line ")));
    EXPECT_EQ(pane->ucCode()->Text().trimmed(), expected.trimmed());
    EXPECT_TRUE(pane->ucCode()->isVisible());
    EXPECT_EQ(pane->Text(), shown);
}

// The save of an object text on the embedded Oracle sample: the profile's check program (sqlrun) compiles it, and
// what it saved reads back from the dictionary.
class ObjEditOracleSave : public ::testing::Test {
protected:
    // freshOracleSampleServer gives a new sample server for this test. The pane is used on its
    // own, without a ucDBEdit window, with uServer, uDB and SetVer set so Save_Text has a target.
    void SetUp() override
    {
        ResetSharedState();
        server = testsupport::freshOracleSampleServer();
        ASSERT_FALSE(server.isEmpty());
        ASSERT_TRUE(LoadProfile(QStringLiteral("ORACLE")));
        ProfileKind = QStringLiteral("ORACLE");
        TempDir = testsupport::freshFolder(QStringLiteral("oratmp")) + QLatin1Char('/');
        pane.uServer = server;
        pane.uDB = QStringLiteral("SALES");
        pane.SetVer(QStringLiteral("ORACLE"));
        pane.show();
    }
    void TearDown() override { ResetSharedState(); }

    // Works like serverText for any query, but appends the connection's error text so a failed
    // query never reads as an empty result.
    QString column(const QString &sql)
    {
        ado::Connection c;
        if (!c.Open(testsupport::oracleConnectString(server)))
            return QStringLiteral("(no connection: %1)").arg(c.Errors());
        ado::Recordset rs = c.Execute(sql);
        QString t;
        while (rs.State() != 0 && !rs.EOF_()) {
            t += rs.Fields().Item(0).Value().toString();
            rs.MoveNext();
        }
        if (!c.Errors().isEmpty())
            t += QStringLiteral("error: ") + c.Errors();
        return t;
    }
    // Same steps as edit in the SQL Server fixture: set the text, enable the button as typing
    // would, then save.
    void save(const QString &text)
    {
        pane.Text(text);
        pane.SetSaveEnabled(true);
        pane.Save_Text();
    }

    QString server;
    modal::ScopedScript script;
    ucEdit pane;
};

TEST_F(ObjEditOracleSave, ProcedureAndViewAreCompiledBySqlrunAndReadBack)
{
    // The profile's Editor item must be the sqlrun template, which is the program the save runs to
    // compile each unit.
    EXPECT_TRUE(GetProfileItem(QStringLiteral("Editor")).startsWith(QStringLiteral("sqlrun ")));

    save(QStringLiteral("-- kept by the editor\r\nCREATE OR REPLACE PROCEDURE SAVED_PROC AS\r\nBEGIN\r\n"
                        "  UPDATE CUSTOMERS SET CREDIT_LIMIT = CREDIT_LIMIT WHERE 1 = 0;\r\nEND;"));
    EXPECT_FALSE(pane.ucCode()->isVisible()) << pane.ucCode()->Text().toStdString();
    EXPECT_FALSE(pane.cmdgSave()->isEnabled());
    EXPECT_TRUE(column(QStringLiteral("select TEXT from ALL_SOURCE where OWNER = 'SALES' and NAME = 'SAVED_PROC' "
                                      "order by LINE"))
                    .contains(QStringLiteral("CREDIT_LIMIT = CREDIT_LIMIT")));

    // a bare declaration is made "Create or Replace"
    save(QStringLiteral("VIEW SAVED_VIEW AS SELECT 42 AS ANSWER FROM DUAL"));
    EXPECT_FALSE(pane.ucCode()->isVisible()) << pane.ucCode()->Text().toStdString();
    EXPECT_EQ(column(QStringLiteral("select ANSWER from SAVED_VIEW")), QStringLiteral("42"));

    // a view on a missing table is refused: the server's error is shown and nothing is made
    save(QStringLiteral("CREATE OR REPLACE VIEW BAD_VIEW AS SELECT * FROM NO_SUCH_TABLE"));
    EXPECT_TRUE(pane.ucCode()->isVisible());
    EXPECT_TRUE(pane.ucCode()->Text().contains(QStringLiteral("ORA-"))) << pane.ucCode()->Text().toStdString();
    EXPECT_TRUE(pane.cmdgSave()->isEnabled());
    EXPECT_EQ(column(QStringLiteral("select count(*) from ALL_OBJECTS where OBJECT_NAME = 'BAD_VIEW'")), QStringLiteral("0"));
    EXPECT_EQ(script->count(QStringLiteral("File")), 0);
}
