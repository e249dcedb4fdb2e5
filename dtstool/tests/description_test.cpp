// The package description, byte for byte on the shipped samples, and its rules on small packages: the chain, a
// task no step uses, connection names, kept properties and the short form.
#include "dtstool/PackageDescription.h"
#include "platform/dts/DtsPackage.h"
#include "platform/dts/PackageServer.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

using namespace brindlet;

namespace {

// The same C locale goes to every PackageDescription call below, so the byte strings these tests
// compare do not follow the host's default locale.
const QLocale kC(QLocale::C);

// Builds a step with Name, Description, TaskName, ActiveXScript and StartTime always set;
// StartTime is set on every step so the kept-property check further down can show it is dropped.
// With the default empty script, the step stays out of the script-step section.
dts::Step step(const QString &name, const QString &desc, const QString &task, const QStringList &after = {},
               const QString &script = {})
{
    dts::Step s;
    s.Properties.set(QStringLiteral("Name"), name);
    s.Properties.set(QStringLiteral("Description"), desc);
    s.Properties.set(QStringLiteral("TaskName"), task);
    s.Properties.set(QStringLiteral("ActiveXScript"), script);
    s.Properties.set(QStringLiteral("StartTime"), QStringLiteral("0:00:00"));
    // Each name becomes one precedence constraint, so this step comes after that step in the
    // chain. An empty list leaves the step with no predecessor, which makes it a possible start of
    // the chain.
    for (const QString &a : after)
        s.PrecedenceConstraints.append({a});
    return s;
}

// Every task made here has the custom task ID DTSExecuteSQLTask and a Name. Any extra properties
// are appended after Name in the order given.
dts::Task task(const QString &name, const QList<dts::Property> &more = {})
{
    dts::Task t;
    t.CustomTaskID = QStringLiteral("DTSExecuteSQLTask");
    t.Properties.set(QStringLiteral("Name"), name);
    t.Properties.items += more;
    return t;
}

// Only meant for descriptions that have a chain block. If no blank line follows the step header,
// indexOf gives -1 and the slice starts at position 3, not at a chain.
QString chainOf(const QString &description)
{
    // The chain follows the step rows after an empty line and ends at the next empty line.
    const qsizetype rows = description.indexOf(QStringLiteral("Step Name"));
    // The search starts at the "Step Name" header so that earlier blank lines, such as those after
    // the header block and the connections, are skipped. The +4 steps over the blank-line
    // separator itself.
    const qsizetype from = description.indexOf(QStringLiteral("\r\n\r\n"), rows) + 4;
    const qsizetype to = description.indexOf(QStringLiteral("\r\n\r\n"), from);
    // The slice stops before the next blank line, so the last chain row carries no trailing CRLF.
    // A chain of n rows therefore holds n-1 CRLFs, as the long-chain test counts.
    return description.mid(from, to - from);
}

} // namespace

// Loads the sample package from the server and compares its full description exactly.
TEST(BrindletDescription, NightlyCleanupByteForByte)
{
    // LoadFromSQLServer is expected to return an empty string here; any other text stops the test
    // before the comparison.
    dts::Package p;
    ASSERT_EQ(p.LoadFromSQLServer(QStringLiteral("SAMPLE"), {}, {}, 256, {}, {}, {}, QStringLiteral("Nightly Cleanup")),
              QString());
    // In the expected text, DTSStep_Check has no task, so its row ends with an empty TaskName
    // cell. DTSTask_Shrink is used by no step, so its row is marked "No used." and its Name line
    // carries no "Step:" suffix. DTSStep_Check is the only step in the script-step section.
    const QString expected = QStringLiteral(
        "CreationDate = 05/06/2003 22:15:00\r\n"
        "PackageID = {0B2C3D4E-5F60-4718-9A2B-3C4D5E6F7081}\r\n"
        "VersionID = {1C3D4E5F-6071-4829-AB3C-4D5E6F708192}\r\n"
        "CreatorComputerName = BUILDHOST\r\n"
        "CreatorName = sa\r\n"
        "LogServerName = \r\n"
        "\r\n"
        "\x02" "Connections:/-\\/+\\ (/+\\Nightly Cleanup/-\\)\r\n"
        "\x07" "Connection Name\x01" "Description\x01" "Catalog\x01" "DataSource\x01" "UDLPath[[\x01" "T2000\x01" "T3500\x01" "T2000\x01" "T2000\x01" "T3000\r\n"
        "Sales DB\x01" "Sales database\x01" "Sales\x01" "SAMPLE\x01" "\r\n"
        "\r\n\x02" "Global Variables:/-\\/+\\ (/+\\Nightly Cleanup/-\\)\r\n"
        "\x07" "Variable Name\x01" "Variable Value[[\x01" "T6000\x01" "T6500\r\n"
        "Limit\x01" "10\r\n"
        "Owner\x01" "Null\r\n"
        "\r\n\x02" "Steps:/-\\/+\\ (/+\\Nightly Cleanup/-\\)\r\n"
        "\x07" "Step Name\x01" "Step Description\x01" "TaskName[[\x01" "T4000\x01" "T3500\x01" "T2000\r\n"
        "DTSStep_Logs\x01" "Delete old logs\x01" "DTSTask_Logs\r\n"
        "DTSStep_Check\x01" "Check sizes\x01" "\r\n"
        "\r\nDelete old logs\x01" "DTSStep_Logs\r\n"
        "Check sizes\x01" "DTSStep_Check\r\n"
        "\r\n\x02" "Tasks:/-\\/+\\ (/+\\Nightly Cleanup/-\\)\r\n"
        "\x07" "Task Name\x01" "Task Description\x01" "Custom TaskID[[\x01" "T4000\x01" "T4000\x01" "T3000\r\n"
        "DTSTask_Logs\x01" "Old logs\x01" "DTSExecuteSQLTask\r\n"
        "DTSTask_Shrink\x01" "Shrink files (not used)\x01" "DTSExecuteSQLTask     *** No used.\r\n"
        "\r\n?^TEXT\r\n<HREF=abc> Tasks Properties: ( Nightly Cleanup )\r\n"
        "\r\n"
        "/+\\Name/-\\ = \x02" "DTSTask_Logs/-\\/+\\          Step:DTSStep_Logs  Delete old logs\r\n"
        "/+\\Description/-\\ = Old logs\r\n"
        "?^SQL\r\n/+\\SQLStatement/-\\ = DELETE FROM msdb.dbo.sysdtspackagelog WHERE logdate < DATEADD(month, -1, GETDATE())\r\n?^GRID\r\n"
        "\r\n"
        "/+\\Name/-\\ = \x02" "DTSTask_Shrink/-\\/+\\\r\n"
        "/+\\Description/-\\ = Shrink files (not used)\r\n"
        "?^SQL\r\n/+\\SQLStatement/-\\ = DBCC SHRINKDATABASE (Sales)\r\n?^GRID\r\n"
        "?^GRID\r\n"
        "\r\n<HREF=abc> Steps Properties: ( Nightly Cleanup )\r\n"
        "\r\nStep with /+\\Name/-\\ = \x02" "DTSStep_Check/-\\/+\\\r\n"
        "/+\\Description/-\\ = Check sizes\r\n"
        "?^VB\r\n/+\\ActiveXScript/-\\ = Function Main()\r\n"
        "    If DTSGlobalVariables(\"Limit\").Value > 10 Then\r\n"
        "        Main = DTSStepScriptResult_ExecuteTask\r\n"
        "    Else\r\n"
        "        Main = DTSTaskExecResult_Success\r\n"
        "    End If\r\n"
        "End Function\r\n?^GRID\r\n"
        "/+\\FunctionName/-\\ = Main\r\n"
        "/+\\ScriptLanguage/-\\ = VBScript\r\n");
    // The third argument selects the form: true gives the full description compared here, and
    // false gives the short form checked below.
    EXPECT_EQ(PackageDescription(p.data(), p.Name(), true, kC), expected);

    // The short form: global variables, the steps title and the two property sections only.
    const QString shortForm = PackageDescription(p.data(), p.Name(), false, kC);
    // The short form opens straight at the global variables section; the header block before it
    // and the connections table are not there.
    EXPECT_TRUE(shortForm.startsWith(QStringLiteral("\r\n\x02" "Global Variables:")));
    EXPECT_FALSE(shortForm.contains(QStringLiteral("Connections:")));
    EXPECT_FALSE(shortForm.contains(QStringLiteral("Step Name")));
    // The steps title is followed directly by the blank line and the property sections. This means
    // the step rows, the chain and the tasks table are all left out.
    EXPECT_TRUE(shortForm.contains(QStringLiteral("\x02" "Steps:/-\\/+\\ (/+\\Nightly Cleanup/-\\)\r\n\r\n?^TEXT")));
    // From the first "?^TEXT" on, the short form matches the tail of the full form character for
    // character.
    EXPECT_TRUE(expected.endsWith(shortForm.mid(shortForm.indexOf(QStringLiteral("?^TEXT")))));
}

// Checks the Daily Sales Load sample on three points: the chain when a step is followed by two
// others, a data-pump task's column rows, and which task properties are kept and how they are
// named.
TEST(BrindletDescription, DailySalesLoadChainTasksAndPumpPropertiesByteForByte)
{
    dts::Package p;
    ASSERT_EQ(p.LoadFromSQLServer(QStringLiteral("SAMPLE"), {}, {}, 256, {}, {}, {}, QStringLiteral("Daily Sales Load")),
              QString());
    // A data-pump task row in the expected text is followed by one row per column pair, each
    // starting with an empty cell. DTSStep_Notify is listed among the steps but is missing from
    // the chain rows.
    const QString d = PackageDescription(p.data(), p.Name(), true, kC);
    // The step rows and the chain: Pump is followed by Totals (listed first), then Archive; Notify is not chained.
    const QString steps = QStringLiteral(
        "\x07" "Step Name\x01" "Step Description\x01" "TaskName[[\x01" "T4000\x01" "T3500\x01" "T2000\r\n"
        "DTSStep_Truncate\x01" "Clear staging\x01" "DTSTask_Truncate\r\n"
        "DTSStep_Pump\x01" "Copy orders\x01" "DTSTask_Pump\r\n"
        "DTSStep_Totals\x01" "Sum totals\x01" "DTSTask_Totals\r\n"
        "DTSStep_Notify\x01" "Tell the team\x01" "\r\n"
        "DTSStep_Archive\x01" "Archive old rows\x01" "DTSTask_Archive\r\n"
        "\r\nClear staging\x01" "DTSStep_Truncate\r\n"
        "Copy orders\x01" "DTSStep_Pump\r\n"
        "Sum totals\x01" "DTSStep_Totals\r\n"
        "Archive old rows\x01" "DTSStep_Archive\r\n"
        "\r\n\x02" "Tasks:/-\\/+\\ (/+\\Daily Sales Load/-\\)\r\n"
        "\x07" "Task Name\x01" "Task Description\x01" "Custom TaskID[[\x01" "T4000\x01" "T4000\x01" "T3000\r\n"
        "DTSTask_Truncate\x01" "Truncate staging\x01" "DTSExecuteSQLTask\r\n"
        "DTSTask_Pump\x01" "Orders to staging\x01" "DTSDataPumpTask\r\n"
        "\x01" "OrderID\x01" "OrderID\r\n"
        "\x01" "CustomerID\x01" "CustomerRef\r\n"
        "\x01" "OrderDate\x01" "Placed\r\n"
        "DTSTask_Totals\x01" "Totals by day\x01" "DTSExecuteSQLTask\r\n"
        "DTSTask_Archive\x01" "Archive\x01" "DTSExecuteSQLTask\r\n");
    EXPECT_TRUE(d.contains(steps)) << d.toStdString();
    // The pump's kept properties: connection IDs named, the flag and the one-digit buffer size left out. The SQL
    // task's ConnectionID keeps its number, which is too short to keep.
    const QString pump = QStringLiteral(
        "\r\n/+\\Name/-\\ = \x02" "DTSTask_Pump/-\\/+\\          Step:DTSStep_Pump  Copy orders\r\n"
        "/+\\Description/-\\ = Orders to staging\r\n"
        "/+\\SourceConnectionID/-\\ = Sales DB\r\n"
        "?^SQL\r\n/+\\SourceSQLStatement/-\\ = SELECT OrderID, CustomerID, OrderDate FROM Orders\r\n?^GRID\r\n"
        "/+\\DestinationConnectionID/-\\ = Staging, Reports\r\n"
        "/+\\DestinationObjectName/-\\ = [Staging].[dbo].[OrdersStage]\r\n"
        "/+\\ProgressRowCount/-\\ = 1000\r\n"
        "\r\n/+\\Name/-\\ = \x02" "DTSTask_Totals/-\\/+\\");
    EXPECT_TRUE(d.contains(pump));
    // Nothing stands between the truncate task's Description and its SQL block, so none of that
    // task's other properties are printed.
    EXPECT_TRUE(d.contains(QStringLiteral("/+\\Description/-\\ = Truncate staging\r\n?^SQL\r\n")));
}

// Loads a .dts storage file from the test bin folder. The name passed in includes ".dts", but the
// section titles show it without the extension.
TEST(BrindletDescription, DataPumpColumnsAndConnectionNamesOfTheStorageFile)
{
    dts::Package p;
    ASSERT_EQ(p.LoadFromStorageFile(testsupport::binFolder() + QStringLiteral("/DTS/Export Customers.dts"), {}), QString());
    const QString d = PackageDescription(p.data(), QStringLiteral("Export Customers.dts"), true, kC);
    EXPECT_TRUE(d.contains(QStringLiteral("\x02" "Connections:/-\\/+\\ (/+\\Export Customers/-\\)\r\n")));
    EXPECT_TRUE(d.contains(QStringLiteral("<HREF=abc> Tasks Properties: ( Export Customers )\r\n")));
    // The export task's row is followed by its column rows: each starts with an empty cell and
    // pairs a column name with a file column.
    EXPECT_TRUE(d.contains(QStringLiteral("DTSTask_Export\x01" "Customers\x01" "DTSDataPumpTask\r\n"
                                          "\x01" "CompanyName\x01" "Col001\r\n\x01" "City\x01" "Col002\r\n")));
    EXPECT_TRUE(d.contains(QStringLiteral("/+\\SourceConnectionID/-\\ = Sales DB\r\n")));
    EXPECT_TRUE(d.contains(QStringLiteral("/+\\DestinationConnectionID/-\\ = Customers File\r\n")));
    EXPECT_TRUE(d.contains(QStringLiteral("Separator\x01;\r\n")));
}

// A small package built in memory checks four rules: how the chain picks its path, how unused
// tasks are marked, how connection IDs are named, and which property values are dropped.
TEST(BrindletDescription, ChainUnusedTasksAndKeptProperties)
{
    dts::PackageData p;
    // The connections use IDs 2 and 12, which the tasks' connection properties refer to below.
    p.Connections = {{2, QStringLiteral("Two, with comma"), {}, {}, {}, {}, {}}, {12, QStringLiteral("Twelve"), {}, {}, {}, {}, {}}};
    // A branches to B and C (B listed first), B goes on to D; C is not chained.
    p.Steps = {step(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("TA")),
               step(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("TB"), {QStringLiteral("A")}),
               step(QStringLiteral("C"), QStringLiteral("c"), QString(), {QStringLiteral("A")}, QStringLiteral("x = 1")),
               step(QStringLiteral("D"), QStringLiteral("d"), QString(), {QStringLiteral("B")})};
    // Of TA's properties, SourceConnectionID 2 and DestinationConnectionID 12 come out as
    // connection names. ConnectionID stays the number 12, and the comma value is kept. Flag
    // (true), Off (false), Digit (7) and Empty (an empty string) are dropped.
    p.Tasks = {task(QStringLiteral("TA"), {{QStringLiteral("SourceConnectionID"), 2},
                                           {QStringLiteral("ConnectionID"), 12},
                                           {QStringLiteral("DestinationConnectionID"), 12},
                                           {QStringLiteral("Flag"), true},
                                           {QStringLiteral("Off"), false},
                                           {QStringLiteral("Digit"), 7},
                                           {QStringLiteral("Empty"), QString()},
                                           {QStringLiteral("Comma"), QStringLiteral("a, b")}}),
               task(QStringLiteral("TB")), task(QStringLiteral("Lonely"))};
    const QString d = PackageDescription(p, QStringLiteral("P"), true, kC);
    // A is followed by both B and C. The chain goes on through B, the one listed first, and then
    // to D, so C appears in no chain row.
    EXPECT_EQ(chainOf(d), QStringLiteral("a\x01" "A\r\nb\x01" "B\r\nd\x01" "D"));
    // "Lonely" is used by no step, so its row is marked; TA is used by step A, so it is not.
    EXPECT_TRUE(d.contains(QStringLiteral("Lonely\x01\x01" "DTSExecuteSQLTask     *** No used.\r\n")));
    EXPECT_FALSE(d.contains(QStringLiteral("TA\x01\x01" "DTSExecuteSQLTask     *** No used.")));
    EXPECT_TRUE(d.contains(QStringLiteral("/+\\SourceConnectionID/-\\ = Two, with comma\r\n")));
    EXPECT_TRUE(d.contains(QStringLiteral("/+\\ConnectionID/-\\ = 12\r\n")));
    EXPECT_TRUE(d.contains(QStringLiteral("/+\\DestinationConnectionID/-\\ = Twelve\r\n")));
    EXPECT_TRUE(d.contains(QStringLiteral("/+\\Comma/-\\ = a, b\r\n")));
    for (const char *gone : {"Flag", "Off", "Digit", "Empty", "StartTime"})
        EXPECT_FALSE(d.contains(QStringLiteral("/+\\%1/-\\").arg(QLatin1String(gone)))) << gone;
    // Only the step with a script is in the script-step section.
    const QString steps = d.mid(d.indexOf(QStringLiteral("Steps Properties")));
    // Only step C has a non-empty script, so the section has exactly one "Step with " entry.
    EXPECT_EQ(steps.count(QStringLiteral("Step with ")), 1);
    // Its one-letter name and description are too short to keep.
    EXPECT_TRUE(steps.contains(QStringLiteral("Step with ?^VB\r\n/+\\ActiveXScript/-\\ = x = 1\r\n?^GRID\r\n")));

    // The last step reached through the last pair of the list is still chained; no free step, no chain.
    p.Steps = {step(QStringLiteral("B"), QStringLiteral("b"), {}, {QStringLiteral("A")}),
               step(QStringLiteral("A"), QStringLiteral("a"), {})};
    EXPECT_EQ(chainOf(PackageDescription(p, QStringLiteral("P"), true, kC)), QStringLiteral("a\x01" "A\r\nb\x01" "B"));
    // A comes after B and B comes after A, so no step is free to start a chain.
    p.Steps = {step(QStringLiteral("A"), QStringLiteral("a"), {}, {QStringLiteral("B")}),
               step(QStringLiteral("B"), QStringLiteral("b"), {}, {QStringLiteral("A")})};
    const QString loop = PackageDescription(p, QStringLiteral("P"), true, kC);
    // Without a chain, the last step row is followed directly by the blank line and the Tasks
    // title.
    EXPECT_TRUE(loop.contains(QStringLiteral("B\x01" "b\x01\r\n\r\n\x02" "Tasks:")));
}

// Steps are appended from S19999 down to S0, and each Si comes after S(i-1). The chain must
// therefore start at S0, listed last, and run back up through every step.
TEST(BrindletDescription, LongChainIsFollowedToItsEnd)
{
    // 20,000 steps listed last-first, each after the one listed below it: the chain runs through all of them.
    constexpr int n = 20000;
    dts::PackageData p;
    for (int i = n - 1; i >= 0; --i) {
        // Only S0 (i == 0) gets no constraint, so it is the single free step.
        p.Steps.append(step(QStringLiteral("S%1").arg(i), QStringLiteral("d%1").arg(i), QStringLiteral("T%1").arg(i),
                            i ? QStringList{QStringLiteral("S%1").arg(i - 1)} : QStringList{}));
        p.Tasks.append(task(QStringLiteral("T%1").arg(i)));
    }
    const QString d = PackageDescription(p, QStringLiteral("P"), true, kC);
    const QString chain = chainOf(d);
    EXPECT_TRUE(chain.startsWith(QStringLiteral("d0\x01S0\r\nd1\x01S1\r\n")));
    EXPECT_TRUE(chain.endsWith(QStringLiteral("d%1\x01S%1").arg(n - 1)));
    // 20,000 chain rows give 19,999 CRLFs, because chainOf drops the final one.
    EXPECT_EQ(chain.count(QStringLiteral("\r\n")), n - 1);
    // Each task Ti is used by step Si, so no task row is marked as unused.
    EXPECT_FALSE(d.contains(QStringLiteral("No used.")));
    EXPECT_TRUE(d.contains(QStringLiteral("/+\\Name/-\\ = \x02T19999/-\\/+\\          Step:S19999  d19999\r\n")));
}
