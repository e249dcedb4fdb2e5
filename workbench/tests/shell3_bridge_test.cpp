// The wizard bridge against a stand-in wizard library registered under the library's ProgID: it records every call
// and gives scripted answers.
#include "workbench/tests/fake_wizard.h"
#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/data/Ado.h"
#include "platform/data/ConnectionString.h"
#include "platform/ide/IdeProject.h"
#include "tests/support/TestHome.h"
#include "platform/modal/Modal.h"
#include "controls/ucListBox.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"
#include "workbench/shell/clFunc.h"
#include "workbench/tests/shell_test_support.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {


// The character with code 1, used to build scripted answers to "GetParams:". The tests show that
// the text after it comes back as the answer's value, up to a line break or a second such
// character. For example, C1 + "/opt/lv" + C1 gives "/opt/lv".
const QString C1 = QString(QChar(1));

// FakeWizard keeps its calls, answers and creation count in static members, so this fixture clears
// them before each test. It also writes the settings file back afterwards, because several tests
// overwrite it on disk.
class WizardBridge : public ::testing::Test {
protected:
    // Registering once per suite means every InitLangObject in this suite that creates the library
    // gets a FakeWizard under that ProgID.
    static void SetUpTestSuite()
    {
        automation::registerClass(QStringLiteral("Orvane.clsAction"), [] { return new FakeWizard; });
    }
    void SetUp() override
    {
        ResetSharedState();
        FakeWizard::calls.clear();
        FakeWizard::answers.clear();
        FakeWizard::created = 0;
        // The bridge reads this file under the program folder, so its bytes are kept here and
        // written back in TearDown.
        settingsFile = ProgramFolder::file(QStringLiteral("Settings/Settings.txt"));
        savedSettings = testsupport::readFile(settingsFile);
    }
    void TearDown() override
    {
        testsupport::writeFile(settingsFile, savedSettings);
        // The library made by InitLangObject is deleted before the shared state is reset, the same
        // order the IDE project test uses between its two loads.
        delete LangObj;
        ResetSharedState();
    }
    // Loads the library, then forgets its start-up call (the APPPATH command checked in the first
    // test), so a test's call list holds only what the test triggers. An ASSERT failure here
    // returns only from this helper, not from the calling test.
    void loadLibrary()
    {
        ASSERT_EQ(InitLangObject(), QString());
        FakeWizard::calls.clear();
    }
    QString settingsFile;
    QByteArray savedSettings;
};

// Joins lines with CRLF and adds one trailing CRLF, the form every expected script here takes;
// {"CODE{","}"} gives "CODE{\r\nb}\r\n".
QString script(const QStringList &lines)
{
    return lines.join(CRLF) + CRLF;
}

// Presets the name to "unchanged" so a test can tell whether ShowSchemaMap wrote it. It returns
// the first recorded call minus its 18-character "Command RUNSCRIPT:" prefix. When the first call
// is shorter, such as Oracle's 12-character "Connect Set:", the cut leaves an empty string.
QString mapCall(const QString &what, const QString &db, const QString &srv, QString *openName = nullptr)
{
    QString name = QStringLiteral("unchanged");
    ShowSchemaMap(what, db, srv, name);
    if (openName)
        *openName = name;
    return FakeWizard::calls.value(0).mid(QStringLiteral("Command RUNSCRIPT:").size());
}

// The text of a script literal "..." with its doubled quotes undone; a null string when the text is not exactly
// one literal.
QString literalText(const QString &literal)
{
    // Matches the whole string: a quote, any run of non-quote characters or doubled quotes, then a
    // closing quote. The text "a ""b""" between the outer quotes is captured and undoubled to a
    // "b".
    static const QRegularExpression one(QStringLiteral("^\"((?:[^\"]|\"\")*)\"$"));
    const auto m = one.match(literal);
    return m.hasMatch() ? m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\"")) : QString();
}

} // namespace

TEST_F(WizardBridge, LibraryIsCreatedOnceAndToldTheProgramFolder)
{
    // A second InitLangObject reports no error and creates nothing more. The only command sent is
    // APPPATH with the program folder and a trailing slash.
    EXPECT_EQ(InitLangObject(), QString());
    EXPECT_EQ(InitLangObject(), QString());
    EXPECT_EQ(FakeWizard::created, 1);
    EXPECT_EQ(FakeWizard::calls, QStringList{QStringLiteral("Command APPPATH:") + ProgramFolder::path() + QStringLiteral("/")});
}

TEST_F(WizardBridge, SchemaMapScriptsForSqlServer)
{
    loadLibrary();
    const QString pf = ProgramFolder::path();
    // The NELGAR setting ties database Sales to Sales.nlg. The expected script turns this into a
    // File option in the program folder's Wizards folder with "Map" put before the extension, so
    // Sales.nlg becomes Wizards/SalesMap.nlg.
    testsupport::writeFile(settingsFile, "WSTATE:Normal\r\nNELGAR:DataBase=Sales,File=Sales.nlg\r\n");
    // The text between C1 and the line break, dbo.Orders, is what comes back as the name to open.
    FakeWizard::answers[QStringLiteral("GetParams:")] = QStringLiteral("Open:") + C1 + QStringLiteral("dbo.Orders") + CRLF;
    QString openName;
    EXPECT_EQ(mapCall(QStringLiteral("Table"), QStringLiteral("Sales"), QStringLiteral("Main"), &openName),
              script({QStringLiteral("CODE{"), QStringLiteral("<% Dim i,str"),
                      QStringLiteral("i = DBTask(\"Connect:Initial Catalog=Sales;Data Source=Main;\")"),
                      QStringLiteral("i=DBTask(\"Map:Table,File=") + pf + QStringLiteral("/Wizards/SalesMap.nlg\")"),
                      QStringLiteral("PutParams(i)"), QStringLiteral("i=DBTask(\"Connect:Close\")"), QStringLiteral(" %>"),
                      QStringLiteral("}")}));
    // Exactly two calls are made: the script run, then the query for its answer.
    EXPECT_EQ(FakeWizard::calls.value(1), QStringLiteral("Command GetParams:"));
    EXPECT_EQ(FakeWizard::calls.size(), 2);
    EXPECT_EQ(openName, QStringLiteral("dbo.Orders"));

    // Another database has no layout file; the answer "OK" opens nothing.
    FakeWizard::calls.clear();
    // "OK" holds no C1, so the name is cleared rather than left as "unchanged".
    FakeWizard::answers[QStringLiteral("GetParams:")] = QStringLiteral("OK");
    EXPECT_EQ(mapCall(QStringLiteral("Table"), QStringLiteral("Stock"), QStringLiteral("Main"), &openName),
              script({QStringLiteral("CODE{"), QStringLiteral("<% Dim i,str"),
                      QStringLiteral("i = DBTask(\"Connect:Initial Catalog=Stock;Data Source=Main;\")"),
                      QStringLiteral("i=DBTask(\"Map:Table\")"), QStringLiteral("PutParams(i)"),
                      QStringLiteral("i=DBTask(\"Connect:Close\")"), QStringLiteral(" %>"), QStringLiteral("}")}));
    EXPECT_EQ(openName, QString());

    // A setting without a "." in its file name names no layout file.
    testsupport::writeFile(settingsFile, "NELGAR:DataBase=Sales,File=SalesMap\r\n");
    EXPECT_EQ(SchemaMapFileOption(QStringLiteral("Sales")), QString());
}

TEST_F(WizardBridge, SchemaMapOfSeveralLinesAndForOracle)
{
    // A multi-line what is kept in a str=[[...]] block and joined into the Map literal. The last
    // argument, false, picks the connection-string form; the Oracle call further down passes true.
    // SchemaMapScript needs no library loaded.
    EXPECT_EQ(SchemaMapScript(QStringLiteral("Table,") + CRLF + QStringLiteral("Orders"), QStringLiteral("Sales"),
                              QStringLiteral("Main"), QStringLiteral(",File=/p/Wizards/SalesMap.nlg"), false),
              script({QStringLiteral("CODE{"), QStringLiteral("<% Dim i,str"),
                      QStringLiteral("i = DBTask(\"Connect:Initial Catalog=Sales;Data Source=Main;\")"),
                      QStringLiteral("str=[[Table,") + CRLF + QStringLiteral("Orders]]"),
                      QStringLiteral("i=DBTask(\"Map:\"+str+\",File=/p/Wizards/SalesMap.nlg\")"), QStringLiteral("PutParams(i)"),
                      QStringLiteral("i=DBTask(\"Connect:Close\")"), QStringLiteral(" %>"), QStringLiteral("}")}));

    loadLibrary();
    // With this profile kind the script uses PassConnect and SetDB:server,database,ORACLE in place
    // of a connection string, and drops Connect:Close.
    ProfileKind = QStringLiteral("ORACLE");
    FakeWizard::answers[QStringLiteral("GetParams:")] = C1 + QStringLiteral("Open:SCOTT.EMP") + C1;
    QString openName;
    // The first call is "Connect Set:", so mapCall's prefix cut yields an empty string, and the
    // script is checked through the whole call list below.
    EXPECT_EQ(mapCall(QStringLiteral("Table"), QStringLiteral("SCOTT"), QStringLiteral("orcl"), &openName), QString())
        << "the connection is lent first";
    const QString oracleScript = script({QStringLiteral("CODE{"), QStringLiteral("<% Dim i,str"),
                                         QStringLiteral("i = DBTask(\"PassConnect\")"),
                                         QStringLiteral("i = DBTask(\"SetDB:orcl,SCOTT,ORACLE\")"),
                                         QStringLiteral("i=DBTask(\"Map:Table\")"), QStringLiteral("PutParams(i)"),
                                         QStringLiteral(" %>"), QStringLiteral("}")});
    // The connection is set before the run and reset before the answer is read.
    EXPECT_EQ(FakeWizard::calls,
              (QStringList{QStringLiteral("Connect Set:"), QStringLiteral("Command RUNSCRIPT:") + oracleScript,
                           QStringLiteral("Connect Reset:"), QStringLiteral("Command GetParams:")}));
    EXPECT_TRUE(FakeWizard::lentConnection) << "the explorer's connection is what is lent";
    EXPECT_EQ(openName, QStringLiteral("SCOTT.EMP"));
}

TEST_F(WizardBridge, LentConnectionIsTakenBackWhenTheRunFails)
{
    loadLibrary();
    ProfileKind = QStringLiteral("ORACLE");
    // Both the run and the query fail. Four calls must still be made, and the third must take the
    // connection back; the error answer clears the name.
    FakeWizard::answers[QStringLiteral("RUNSCRIPT:")] = QStringLiteral("Error: the script failed");
    FakeWizard::answers[QStringLiteral("GetParams:")] = QStringLiteral("Error: nothing");
    QString openName = QStringLiteral("x");
    ShowSchemaMap(QStringLiteral("Table"), QStringLiteral("SCOTT"), QStringLiteral("orcl"), openName);
    EXPECT_EQ(openName, QString());
    // On a wrong count the message lists every call joined with '|'.
    ASSERT_EQ(FakeWizard::calls.size(), 4) << FakeWizard::calls.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(FakeWizard::calls.value(2), QStringLiteral("Connect Reset:"));
}

TEST_F(WizardBridge, NamesCannotChangeTheScriptsShape)
{
    // Each value holds a quote, "]]", a line break or connection-string separators, so a plain
    // copy into the script would end a literal or block early or add lines.
    const QString database = QStringLiteral("Sa\"les;Data Source=evil");
    const QString server = QStringLiteral("M ain]]\")+DBTask(\"Connect:Close");
    const QString what = QStringLiteral("Ta\"ble]]") + CRLF + QStringLiteral("i=DBTask(\"x\")");
    const QString file = QStringLiteral(",File=/p/a \"b\".nlg");

    const QString text = SchemaMapScript(what, database, server, file, false);
    const QStringList got = text.split(CRLF);
    ASSERT_EQ(got.size(), 10) << text.toStdString(); // nine lines and the empty rest after the last line break
    EXPECT_EQ(got.value(0), QStringLiteral("CODE{"));
    EXPECT_EQ(got.value(1), QStringLiteral("<% Dim i,str"));

    // The Connect line is one literal whose connection text gives back the names as they were.
    ASSERT_TRUE(got.value(2).startsWith(QStringLiteral("i = DBTask(")) && got.value(2).endsWith(QLatin1Char(')')));
    // mid(11) drops the 11 characters of "i = DBTask(" and chopped(1) drops the closing
    // parenthesis. literalText then gives a null string unless exactly one quoted literal is left.
    const QString connect = literalText(got.value(2).mid(11).chopped(1));
    ASSERT_TRUE(connect.startsWith(QStringLiteral("Connect:"))) << got.value(2).toStdString();
    // mid(8) drops "Connect:". Two pairs that give back the original names show that the quote and
    // ";Data Source=" in the database name added no key.
    const auto pairs = ado::ParseConnectionString(connect.mid(8));
    EXPECT_EQ(ado::ConnectionStringValue(pairs, {QStringLiteral("Initial Catalog")}), database);
    EXPECT_EQ(ado::ConnectionStringValue(pairs, {QStringLiteral("Data Source")}), server);
    EXPECT_EQ(pairs.size(), 2);

    // what holds "]]": it is written as quoted lines joined by line breaks.
    ASSERT_TRUE(got.value(3).startsWith(QStringLiteral("str="))) << got.value(3).toStdString();
    // mid(4) drops "str="; splitting on "+vbcrlf+" should give one literal per line of what.
    const QStringList parts = got.value(3).mid(4).split(QStringLiteral("+vbcrlf+"));
    ASSERT_EQ(parts.size(), 2) << got.value(3).toStdString();
    EXPECT_EQ(literalText(parts.value(0)) + CRLF + literalText(parts.value(1)), what);
    // The quotes in the file option are doubled inside the Map literal.
    EXPECT_EQ(got.value(4), QStringLiteral("i=DBTask(\"Map:\"+str+\",File=/p/a \"\"b\"\".nlg\")"));
    EXPECT_EQ(got.value(5), QStringLiteral("PutParams(i)"));
    EXPECT_EQ(got.value(6), QStringLiteral("i=DBTask(\"Connect:Close\")"));
    EXPECT_EQ(got.value(7), QStringLiteral(" %>"));
    EXPECT_EQ(got.value(8), QStringLiteral("}"));
    EXPECT_EQ(got.value(9), QString());

    // On one line a quote is doubled inside the Map literal; Oracle names stay inside the SetDB literal.
    const QStringList oracle = SchemaMapScript(QStringLiteral("T\"1"), QStringLiteral("S\"C"), QStringLiteral("o;r"),
                                               QString(), true).split(CRLF);
    // ";" in the server stays as it is, and only the quote is doubled.
    EXPECT_EQ(oracle.value(3), QStringLiteral("i = DBTask(\"SetDB:o;r,S\"\"C,ORACLE\")"));
    EXPECT_EQ(oracle.value(4), QStringLiteral("i=DBTask(\"Map:T\"\"1\")"));
}

TEST_F(WizardBridge, LibraryFolderIsAskedOnceAndAgainAfterAFailure)
{
    // Before the library exists: the program folder, and nothing is cached.
    EXPECT_EQ(GetLvPath(), ProgramFolder::path());
    EXPECT_EQ(LvPathCache, QString());

    loadLibrary();
    // An "Error:" answer makes GetLvPath fall back to the program folder without caching, so the
    // next call asks again.
    FakeWizard::answers[QStringLiteral("GetParams:")] = QStringLiteral("Error: no answer");
    EXPECT_EQ(GetLvPath(), ProgramFolder::path());
    EXPECT_EQ(LvPathCache, QString());

    FakeWizard::calls.clear();
    FakeWizard::answers[QStringLiteral("GetParams:")] = C1 + QStringLiteral("/opt/lv") + C1;
    EXPECT_EQ(GetLvPath(), QStringLiteral("/opt/lv"));
    EXPECT_EQ(GetLvPath(), QStringLiteral("/opt/lv"));
    // Both GetLvPath calls together made only these two calls, so the second was served from
    // LvPathCache.
    EXPECT_EQ(FakeWizard::calls,
              (QStringList{QStringLiteral("Command RUNSCRIPT:")
                               + script({QStringLiteral("CODE{"), QStringLiteral("<% PutParams($LvPath)"), QStringLiteral(" %>"),
                                         QStringLiteral("}")}),
                           QStringLiteral("Command GetParams:")}));
}

TEST_F(WizardBridge, CurrentFolderAndBuiltInScripts)
{
    const QString before = QDir::currentPath();
    const QString lv = testsupport::freshFolder(QStringLiteral("lv"));
    ASSERT_TRUE(QDir(lv).mkdir(QStringLiteral("UpDate")));
    // Setting the cache directly gives SetCurDir a library folder without loading the library.
    LvPathCache = lv;
    // An empty folder selects UpDate under the library folder. Canonical paths are compared so
    // that links in the fresh folder's path do not make the same folder look different.
    SetCurDir(QString());
    EXPECT_EQ(QDir::currentPath(), QDir(lv + QStringLiteral("/UpDate")).canonicalPath());
    SetCurDir(lv);
    EXPECT_EQ(QDir::currentPath(), QDir(lv).canonicalPath());
    SetCurDir(lv + QStringLiteral("/missing"));
    EXPECT_EQ(QDir::currentPath(), QDir(lv).canonicalPath()) << "a failure is ignored";
    // Puts back the process's current folder so later tests are unaffected.
    QDir::setCurrent(before);

    // GetScript hands out clFunc's built-in texts; the test checks one index that has text and one
    // that has none.
    EXPECT_EQ(GetScript(3), clFunc().ofScript(3));
    EXPECT_FALSE(GetScript(3).isEmpty());
    EXPECT_EQ(GetScript(19), QString());
}

TEST(WizardList, ShowsTheListsSectionsInTheLookUpDialogAndNothingWithoutAList)
{
    modal::ScopedScript script;
    const QString list = ProgramFolder::file(QStringLiteral("Wizards/WizList.txt"));
    const QByteArray saved = testsupport::readFile(list);
    QFile::remove(list);
    int forms = 0;
    long sections = -1;
    // The modal hook runs for each form shown, counting forms and reading the section count when
    // the form is a frmMsDet.
    script->onForm = [&](QWidget *w) {
        ++forms;
        if (auto *d = qobject_cast<frmMsDet *>(w))
            sections = d->ucMast->ListCount();
        return 0;
    };
    // With the list file removed, no form is shown.
    ShowWizList();
    EXPECT_EQ(forms, 0);

    // Each "::" line starts a section, so this list has two.
    testsupport::writeFile(list, "::Wizards\r\nTables.kvz\r\n::Links\r\nhttp://example.org/\r\n");
    ShowWizList();
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(sections, 2);
    // Puts the original list back, or removes the file again if it was absent or empty.
    if (saved.isEmpty())
        QFile::remove(list);
    else
        testsupport::writeFile(list, saved);
}

// A project named in the settings goes to the wizard library with every command; a missing one is left out.
TEST_F(WizardBridge, SettingsNameTheIdeProject)
{
    const QString folder = testsupport::freshFolder("ideproject");
    testsupport::writeFile(folder + "/Project.ide", "Name=Named\r\nSelected=Module1\r\nComponent=1|Module1\r\n");
    // The IDE_PROJECT line, appended to the saved settings, names the folder that holds
    // Project.ide.
    testsupport::writeFile(settingsFile, savedSettings + "\r\nIDE_PROJECT: " + folder.toUtf8() + "\r\n");
    loadLibrary();
    // The shared context must hold an IdeProject whose name comes from the file's Name= line.
    auto *project = qobject_cast<ide::IdeProject *>(LangCtx.value<QObject *>());
    ASSERT_TRUE(project);
    EXPECT_EQ(project->name(), "Named");
    // Clearing between the loads makes the second load create the library again.
    delete LangObj;
    ResetSharedState();

    testsupport::writeFile(settingsFile, savedSettings + "\r\nIDE_PROJECT: " + folder.toUtf8() + "/missing\r\n");
    loadLibrary();
    EXPECT_FALSE(LangCtx.isValid());
}

#include "moc_fake_wizard.cpp"
