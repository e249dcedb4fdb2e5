// CREATEOBJECT( and DBTASK( against recording stand-ins registered in this process: which object is created,
// what each one is sent, and in which order.
#include "platform/automation/Automation.h"
#include "wizard/tests/ScriptExecFixture.h"

#include <QObject>

using orvane::testing::ScriptExec;

namespace {

// Shared by every RecordingAction and compared in call order by the tests; SetUp clears it.
QStringList g_log; // "<class>#<serial>:<member>:<argument>" for every call

// Registered automation class that logs each call under its kind and creation serial.
class RecordingAction : public QObject {
    Q_OBJECT
public:
    // The serial counts creations across both kinds, so the first object made in a test is #1
    // whichever class it is.
    explicit RecordingAction(const QString &kind) : m_name(kind + QLatin1Char('#') + QString::number(++s_serial)) {}
    // ide is written back to the caller; the interpreter stores it as the run's HostIde, as the
    // first test checks.
    Q_INVOKABLE QString Command(QString &cmd, QVariant &ide)
    {
        g_log << m_name + QStringLiteral(":Command:") + cmd;
        ide = QStringLiteral("ide seen by ") + m_name;
        // Echoing the command lets the tests see which text reached which object.
        return QStringLiteral("answer of ") + cmd;
    }
    Q_INVOKABLE QString SetConnection(QVariant &cn)
    {
        g_log << m_name + QStringLiteral(":SetConnection:") + cn.toString();
        return QStringLiteral("OK");
    }
    // This text is what another object's SetConnection receives when a script asks for
    // "SetConnection".
    Q_INVOKABLE QVariant GetConnection() { return QStringLiteral("connection of ") + m_name; }

    // Public and static so SetUp can reset it before each test.
    static inline int s_serial = 0;

private:
    QString m_name;
};

class Objects : public ScriptExec {
protected:
    void SetUp() override
    {
        g_log.clear();
        // Reset together with the log, so the serials in each test's expected log start from 1.
        RecordingAction::s_serial = 0;
        // Virmont is the class DBTASK( creates as the command library, and it alone receives INIT.
        automation::registerClass(QStringLiteral("Virmont.clsAction"), [] { return new RecordingAction("Virmont"); });
        automation::registerClass(QStringLiteral("Other.clsAction"), [] { return new RecordingAction("Other"); });
    }
    // First command the command library gets: INIT: followed by the run's library folder.
    QString init() const { return QStringLiteral("INIT:") + run.LibraryFolder(); }
};

// a is 1 for the first name. b repeats 1 because Ask is already bound to Other#1, so nothing new
// is created. c is 2 for Db, and that Virmont object becomes #2 and receives INIT.
TEST_F(Objects, CreateObjectRegistersAFunctionNameOnce)
{
    go(QStringList{"DIM a, b, c, r", "a = CREATEOBJECT(\"Other\", \"Ask\")", "b = CREATEOBJECT(\"Virmont\", \"Ask\")",
                   "c = CREATEOBJECT(\"Virmont\", \"Db\")", "r = Ask(\"hello\" & 1)"});
    EXPECT_EQ(var("a"), "1");
    EXPECT_EQ(var("b"), "1") << "the same function name gives the same object, whatever the library";
    EXPECT_EQ(var("c"), "2");
    EXPECT_EQ(var("r"), "answer of hello1");
    EXPECT_EQ(g_log, (QStringList{"Virmont#2:Command:" + init(), "Other#1:Command:hello1"}))
        << "INIT goes to the command library only";
    EXPECT_EQ(run.HostIde.toString(), "ide seen by Other#1") << "the IDE object comes back from the callee";
}

TEST_F(Objects, CreateObjectFailures)
{
    // With one argument nothing is created, a is 0, and the syntax message is the only error.
    go(QStringList{"DIM a", "a = CREATEOBJECT(\"Other\")"});
    EXPECT_EQ(var("a"), "0");
    EXPECT_EQ(errors(), QStringList{"Bad syntax. Use var=CreateObject(\"DllName\",\"FunctionName\")"});
    // Clears the first run's box so errors() shows only the second message.
    boxes->records.clear();
    go(QStringList{"DIM a", "a = CREATEOBJECT(\"NoSuchLibrary\", \"F\")"});
    EXPECT_EQ(var("a"), "0");
    // The library name gets .clsAction appended before creation.
    EXPECT_EQ(errors(), QStringList{"Can not create object NoSuchLibrary.clsAction"});
}

TEST_F(Objects, SetConnectionHandsOverTheCommandLibrarysConnection)
{
    // Lowercase "setconnection" before any DBTASK( answers empty and reaches no object.
    // DBTASK("x") then creates Virmont#2. "SetConnection" gives Other#1 the connection of
    // Virmont#2.
    go(QStringList{"DIM a, r, s", "a = CREATEOBJECT(\"Other\", \"Ask\")", "r = Ask(\"setconnection\")", "s = DBTASK(\"x\")",
                   "r = r & \"|\" & Ask(\"SetConnection\")"});
    EXPECT_EQ(var("r"), "|OK") << "before any DBTASK( it does nothing";
    EXPECT_EQ(g_log, (QStringList{"Virmont#2:Command:" + init(), "Virmont#2:Command:x",
                                  "Other#1:SetConnection:connection of Virmont#2"}));
}

TEST_F(Objects, DBTaskCreatesTheLibraryOnceAndSendsInitFirst)
{
    // With a host connection set, PassConnect hands it over through SetConnection and answers OK.
    run.HostConnection = QStringLiteral("lent");
    go(QStringList{"DIM a, b, c", "a = DBTASK(\"Connect:x\")", "b = DBTASK(\"PassConnect\")", "c = DBTASK(\"RS:y\")"});
    EXPECT_EQ(var("a"), "answer of Connect:x");
    EXPECT_EQ(var("b"), "OK");
    EXPECT_EQ(g_log, (QStringList{"Virmont#1:Command:" + init(), "Virmont#1:Command:Connect:x",
                                  "Virmont#1:SetConnection:lent", "Virmont#1:Command:RS:y"}));
    // A new run of a new interpreter creates the library anew.
    g_log.clear();
    // The serial is not reset, so this interpreter's library is #2. Its HostConnection is never
    // set, so SetConnection receives empty text. The mixed-case command shows the match ignores
    // case.
    orvane::ScriptInterpreter second(&host);
    second.StartRun();
    second.RunScript(QStringLiteral("DIM a\na = DBTASK(\"pAsSconnect\")"));
    EXPECT_EQ(g_log, (QStringList{"Virmont#2:Command:" + init(), "Virmont#2:SetConnection:"}));
}

} // namespace

#include "scriptexec_objects_test.moc"
