// The ADO stand-in on the embedded server: type codes and sizes as ADO reports them, NULL against "", batches
// and several result sets, the current database, and the sqlrun tool on a real server folder.
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

using namespace ado;

namespace {

// A fresh server folder with one database and a table of the common column types.
class AdoEmbedded : public ::testing::Test {
protected:
    // Runs once for the suite. It makes the AdoTest server folder, opens it on master and builds
    // the Shop database with three rows, the second full of NULLs and empty strings. A failure is
    // stored in setupError instead of asserted, so each test's SetUp reports it.
    static void SetUpTestSuite()
    {
        // The folder must exist before Open, since a Data Source names an embedded server only
        // when a folder of that name is under Data.
        QDir().mkpath(ProgramFolder::path() + QStringLiteral("/Data/AdoTest"));
        Connection c;
        if (!c.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=adotest;Initial Catalog=master"))) {
            setupError = c.Errors();
            return;
        }
        const char *const setup[] = {
            "CREATE DATABASE Shop",
            "USE Shop",
            "CREATE TABLE Item (i int, v varchar(50), nv nvarchar(30), dt datetime, dc decimal(10,2), b bit, tx text)",
            "INSERT INTO Item VALUES (1, 'a', N'b', '2024-01-31 10:00:00', 12.5, 1, 'long')",
            "INSERT INTO Item VALUES (2, '', NULL, NULL, NULL, 0, NULL)",
            "INSERT INTO Item VALUES (3, 'c', N'', '2023-05-01 00:00:00', 0.25, 1, '')",
        };
        for (const char *sql : setup) {
            // Execute clears the errors of the call before it, so Errors being non-empty right
            // after a statement means that statement failed.
            c.Execute(QString::fromLatin1(sql));
            if (!c.Errors().isEmpty()) {
                setupError = QString::fromLatin1(sql) + QStringLiteral(": ") + c.Errors();
                return;
            }
        }
    }

    void SetUp() override
    {
        // Every test fails at once with the setup error when the suite setup did not finish.
        ASSERT_TRUE(setupError.isEmpty()) << setupError.toStdString();
        // Each test gets its own connection on Shop; the upper-case ADOTEST must still find the
        // AdoTest folder.
        ASSERT_TRUE(conn.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=ADOTEST;Initial Catalog=Shop")))
            << conn.Errors().toStdString();
    }

    static QString setupError;
    Connection conn;
};
QString AdoEmbedded::setupError;

QString sqlrunTool() { return testsupport::binFolder() + QStringLiteral("/sqlrun"); }

// Runs sqlrun on the test's program folder: its exit code, what it printed and what it reported. fileLimit > 0: it
// may write files of at most so many bytes, a longer write fails (EFBIG). extraEnv: NAME=value pairs added.
int runSqlrun(const QStringList &args, QByteArray *out, QByteArray *err = nullptr, rlim_t fileLimit = 0,
              const QStringList &extraEnv = {})
{
    // The child gets the system environment plus TALVO_HOME set to the test's program folder, so
    // sqlrun sees the same Data folder as the tests.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TALVO_HOME", ProgramFolder::path());
    for (const QString &e : extraEnv)
        env.insert(e.section('=', 0, 0), e.section('=', 1));
    QProcess p;
    p.setProcessEnvironment(env);
    if (fileLimit > 0)
        p.setChildProcessModifier([fileLimit] {
            const rlimit limit{fileLimit, fileLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            signal(SIGXFSZ, SIG_IGN);
        });
    p.start(sqlrunTool(), args);
    // Closing stdin gives sqlrun end of input at once if it reads from it.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000));
    *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitCode();
}

} // namespace

// Each column must report the ADO type, size, precision and scale in the table, where 255 marks a
// precision or scale that does not apply. datetime reports 16 bytes, precision 23 and scale 3.
// decimal(10,2) is adNumeric of 19 bytes, and text has the largest int as its size.
TEST_F(AdoEmbedded, TypeCodesAndSizesAsAdoReportsThem)
{
    Recordset rs = conn.Execute("SELECT * FROM Item ORDER BY i");
    ASSERT_EQ(rs.State(), adStateOpen) << conn.Errors().toStdString();
    struct Want {
        const char *name;
        int type, size, precision, scale;
    } want[] = {
        {"i", adInteger, 4, 10, 255},          {"v", adVarChar, 50, 255, 255},      {"nv", adVarWChar, 30, 255, 255},
        {"dt", adDBTimeStamp, 16, 23, 3},      {"dc", adNumeric, 19, 10, 2},        {"b", adBoolean, 2, 255, 255},
        {"tx", adLongVarChar, 2147483647, 255, 255},
    };
    ASSERT_EQ(rs.Fields().Count(), 7);
    for (int i = 0; i < 7; ++i) {
        const Field f = rs.Fields(i);
        EXPECT_EQ(f.Name(), want[i].name);
        EXPECT_EQ(f.Type(), want[i].type) << want[i].name;
        EXPECT_EQ(f.DefinedSize(), want[i].size) << want[i].name;
        EXPECT_EQ(f.Precision(), want[i].precision) << want[i].name;
        EXPECT_EQ(f.NumericScale(), want[i].scale) << want[i].name;
    }
    EXPECT_EQ(rs.Fields("dt").Value().toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(10, 0)));
    EXPECT_EQ(rs.Fields("dc").Value().toDouble(), 12.5);
    EXPECT_EQ(ValueText(rs.Fields("b").Value()), "True");
    // For the one-character N'b', ActualSize is 2.
    EXPECT_EQ(rs.Fields("nv").ActualSize(), 2);
}

TEST_F(AdoEmbedded, NullStaysNullAndEmptyStaysEmpty)
{
    Recordset rs = conn.Execute("SELECT v, nv, dt, dc, tx FROM Item WHERE i = 2");
    ASSERT_EQ(rs.RecordCount(), 1) << conn.Errors().toStdString();
    EXPECT_FALSE(rs.Fields("v").Value().isNull());
    EXPECT_EQ(rs.Fields("v").Value().toString(), "");
    for (const char *name : {"nv", "dt", "dc", "tx"})
        EXPECT_TRUE(rs.Fields(name).Value().isNull()) << name;

    Recordset all = conn.Execute("SELECT * FROM Item");
    // "= NULL" in a filter matches NULL fields, so only row 2's nv passes. "= ''" matches only
    // empty strings, so row 3 alone passes the second filter.
    ASSERT_TRUE(all.setFilter("nv = NULL"));
    EXPECT_EQ(all.RecordCount(), 1);
    ASSERT_TRUE(all.setFilter("nv = '' AND tx = ''"));
    ASSERT_EQ(all.RecordCount(), 1);
    EXPECT_EQ(all.Fields("i").Value().toInt(), 3);
    // Dates go between # marks. Row 1 passes on its date, 2024-01-31, and row 3 on dc 0.25. Row
    // 2's NULLs satisfy neither side, giving 2 rows.
    ASSERT_TRUE(all.setFilter("dt >= #2024-01-01# OR dc < 1"));
    EXPECT_EQ(all.RecordCount(), 2);
    // The sort applies to the filtered rows: dc 12.5 (row 1) comes before 0.25 (row 3), so the
    // current row is row 1.
    ASSERT_TRUE(all.setSort("dc DESC"));
    EXPECT_EQ(all.Fields("i").Value().toInt(), 1);
}

// GO on a line of its own splits batches, and ';' separates statements within one. Each SELECT's
// rows form one record set, in order, reached through NextRecordset until a closed one comes back.
TEST_F(AdoEmbedded, BatchesResultSetsAndTheCurrentDatabase)
{
    qint64 n = 0;
    Recordset rs = conn.Execute("SELECT COUNT(*) AS n FROM Item\r\nGO\r\nSELECT TOP 1 [v] FROM dbo.[Item] ORDER BY i DESC; "
                                "SELECT 'x' AS y",
                                &n);
    ASSERT_EQ(rs.State(), adStateOpen) << conn.Errors().toStdString();
    EXPECT_EQ(rs.Fields("n").Value().toInt(), 3);
    Recordset second = rs.NextRecordset();
    ASSERT_EQ(second.State(), adStateOpen);
    EXPECT_EQ(second.Fields("v").Value().toString(), "c");
    Recordset third = second.NextRecordset();
    EXPECT_EQ(third.Fields("y").Value().toString(), "x");
    EXPECT_EQ(third.NextRecordset().State(), adStateClosed);

    // The UPDATE reports its affected rows through n: rows 2 and 3 match i > 1.
    conn.Execute("UPDATE Item SET v = v WHERE i > 1", &n);
    EXPECT_EQ(n, 2);

    EXPECT_EQ(conn.DefaultDatabase().compare("Shop", Qt::CaseInsensitive), 0);
    EXPECT_TRUE(conn.setDefaultDatabase("master")) << conn.Errors().toStdString();
    EXPECT_EQ(conn.DefaultDatabase(), "master");
    EXPECT_FALSE(conn.setDefaultDatabase("NoSuchBase"));
    EXPECT_FALSE(conn.Errors().isEmpty());
    EXPECT_EQ(conn.DefaultDatabase(), "master");
    // Property 15 keeps the Data Source as written in the connection string, ADOTEST, not the
    // folder's spelling.
    EXPECT_EQ(conn.Properties().Item(15).Value().toString(), "ADOTEST");

    Recordset bad = conn.Execute("SELECT * FROM NoSuchTable");
    EXPECT_EQ(bad.State(), adStateClosed);
    EXPECT_FALSE(conn.Errors().isEmpty());
}

TEST_F(AdoEmbedded, UnknownDatabaseLeavesTheConnectionClosed)
{
    Connection c;
    EXPECT_FALSE(c.Open("Provider=SQLOLEDB.1;Data Source=AdoTest;Initial Catalog=NoSuchBase"));
    EXPECT_EQ(c.State(), adStateClosed);
    EXPECT_FALSE(c.Errors().isEmpty());
}

TEST_F(AdoEmbedded, SqlrunPrintsEveryBatch)
{
    // The tests that run sqlrun are skipped unless the tool was built beside the tests.
    if (!QFileInfo(sqlrunTool()).isExecutable())
        GTEST_SKIP() << "sqlrun is not built";
    const QString dir = testsupport::freshFolder();
    const QString script = testsupport::writeFile(
        dir + "/two.sql", "SELECT i, v FROM Item WHERE i < 3 ORDER BY i\r\nGO\r\nSELECT COUNT(*) AS total FROM Item\r\n");
    auto run = [&](const QStringList &args, QString *out) {
        QByteArray bytes;
        const int code = runSqlrun(args, &bytes);
        *out = QString::fromUtf8(bytes);
        return code;
    };
    QString out;
    EXPECT_EQ(run({"-S", "AdoTest", "-d", "Shop", "-i", script}, &out), 0) << out.toStdString();
    // The expected text shows sqlrun's layout: column names over dashes as wide as each column,
    // and CR LF line ends. Numbers are right-aligned to the header's width ("    3" under
    // "total"), and the row whose v is '' prints as just "2". A blank line then precedes the row
    // count.
    EXPECT_TRUE(out.contains("i v\r\n- -\r\n1 a\r\n2\r\n\r\n(2 rows affected)")) << out.toStdString();
    EXPECT_TRUE(out.contains("total\r\n-----\r\n    3\r\n\r\n(1 row affected)")) << out.toStdString();

    // A failing batch: the others still run, the output file carries the error with its line, the exit code is 1.
    testsupport::writeFile(script, "SELECT 1 AS one\r\nGO\r\nSELECT * FROM Nowhere\r\nGO\r\nSELECT 2 AS two\r\n");
    const QString outFile = dir + "/out.txt";
    // Options may also be joined to their values (-SAdoTest), and with -o nothing reaches stdout.
    EXPECT_EQ(run({"-SAdoTest", "-dShop", "-i" + script, "-o" + outFile}, &out), 1);
    EXPECT_TRUE(out.isEmpty());
    const QString written = QString::fromUtf8(testsupport::readFile(outFile));
    EXPECT_TRUE(written.contains("one")) << written.toStdString();
    // The error is written in the server's message form: number, level, state, and the line within
    // its batch, 1 here because the failing SELECT opens the second batch.
    EXPECT_TRUE(written.contains("Msg 208, Level 16, State 1, Line 1\r\nInvalid object name 'Nowhere'.\r\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("two")) << written.toStdString();

    // The shipped sample server answers the same way.
    ASSERT_TRUE(QFileInfo::exists(ProgramFolder::path() + "/Data/SAMPLE/Sales.db"));
    testsupport::writeFile(script, "SELECT db_name() AS d\r\nGO\r\nSELECT COUNT(*) AS n FROM sysobjects\r\n");
    EXPECT_EQ(run({"-S", "SAMPLE", "-d", "Sales", "-i", script}, &out), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("d\r\n-----\r\nSales\r\n")) << out.toStdString();
    // Both batches end in a row-count line, so exactly two " affected)" appear.
    EXPECT_EQ(out.count(" affected)"), 2) << out.toStdString();
}

// sqlrun starts without the window system's libraries: the dynamic linker's own list of what it loaded, the
// embedded server's library (loaded at the first connection) included, names no Qt library but Core and Sql.
TEST_F(AdoEmbedded, SqlrunLoadsNoWindowLibraries)
{
    if (!QFileInfo(sqlrunTool()).isExecutable())
        GTEST_SKIP() << "sqlrun is not built";
    const QString script = testsupport::writeFile(testsupport::freshFolder() + "/one.sql", "SELECT i FROM Item\r\n");
    QByteArray out, err;
    // LD_DEBUG=files makes the dynamic linker print each object it loads to stderr, which is
    // parsed below.
    ASSERT_EQ(runSqlrun({"-S", "AdoTest", "-d", "Shop", "-i", script}, &out, &err, 0, {"LD_DEBUG=files"}), 0)
        << err.toStdString();
    EXPECT_TRUE(out.contains("(3 rows affected)")) << out.toStdString();
    QStringList loaded;
    // Matches the linker's "file=<path> [n];  generating link map" lines, and only the file name
    // of each path is kept.
    static const QRegularExpression fileLine(QStringLiteral("file=(\\S+)\\s+\\[\\d+\\];\\s+generating link map"));
    for (auto m = fileLine.globalMatch(QString::fromLocal8Bit(err)); m.hasNext();)
        loaded << QFileInfo(m.next().captured(1)).fileName();
    EXPECT_TRUE(loaded.contains("libsampleserver.so")) << loaded.join(' ').toStdString();
    EXPECT_TRUE(loaded.contains("libQt6Core.so.6")) << loaded.join(' ').toStdString();
    for (const QString &name : loaded) {
        // Any Qt 6 library other than Core and Sql fails the test, and so does the platform
        // library.
        EXPECT_FALSE(name.startsWith("libQt6") && name != "libQt6Core.so.6" && name != "libQt6Sql.so.6")
            << name.toStdString();
        EXPECT_NE(name, "libplatform.so");
    }
}

TEST_F(AdoEmbedded, SqlrunFileIsWrittenWholeOrNotAtAll)
{
    if (!QFileInfo(sqlrunTool()).isExecutable())
        GTEST_SKIP() << "sqlrun is not built";
    const QString dir = testsupport::freshFolder();
    // Some 700 kB of rows, then a query that fails after its first row.
    const QString script = testsupport::writeFile(
        dir + "/big.sql", "SELECT TOP 5000 a.name, REPLICATE('y', 400) AS pad FROM sysobjects a CROSS JOIN sysobjects b "
                          "CROSS JOIN sysobjects c\r\nGO\r\nSELECT i, 10 / (i - 2) AS q FROM Item ORDER BY i\r\n");
    // The output file starts as "old" so that the runs below show whether it was replaced.
    const QString outFile = testsupport::writeFile(dir + "/out.txt", "old");
    QByteArray shown, err;
    // Exit code 1 marks a batch error, and this screen output is the reference for the -o runs
    // below.
    ASSERT_EQ(runSqlrun({"-S", "AdoTest", "-d", "Shop", "-i", script}, &shown, &err), 1) << err.toStdString();
    ASSERT_GT(shown.size(), 300000);
    ASSERT_TRUE(shown.contains("Divide by zero error encountered.")) << shown.right(300).toStdString();

    // The file gets what the screen got, the failed query's error included.
    QByteArray none;
    EXPECT_EQ(runSqlrun({"-S", "AdoTest", "-d", "Shop", "-i", script, "-o", outFile}, &none, &err), 1);
    EXPECT_TRUE(none.isEmpty());
    // The file must match the screen output byte for byte, error message included.
    EXPECT_TRUE(testsupport::readFile(outFile) == shown);

    // A run that cannot be written whole leaves the file as it was, and nothing beside it.
    testsupport::writeFile(outFile, "old");
    // A 64 KiB file-size cap makes the write fail partway through. sqlrun must then exit with 2,
    // report on stderr and keep the old file. The listing, hidden files included, must show no
    // leftover file beside it.
    EXPECT_EQ(runSqlrun({"-S", "AdoTest", "-d", "Shop", "-i", script, "-o", outFile}, &none, &err, 64 * 1024), 2);
    EXPECT_TRUE(err.contains("cannot be written")) << err.toStdString();
    EXPECT_EQ(testsupport::readFile(outFile), "old");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList({"big.sql", "out.txt"}));
}

TEST_F(AdoEmbedded, ResultsBeforeAnErrorAreKept)
{
    // The messages from both sides of the failing division show the batch went on after the error,
    // while the SELECT that ran first keeps its record set.
    Recordset rs = conn.Execute("PRINT 'first'\r\nSELECT i FROM Item WHERE i = 2\r\nSELECT 1 / 0\r\nPRINT 'after'");
    EXPECT_EQ(conn.Errors(), "Divide by zero error encountered.");
    EXPECT_EQ(conn.InfoMessages(), QStringList({"first", "after"}));
    ASSERT_EQ(rs.State(), adStateOpen);
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 2);
    // A batch that failed before any result has nothing to open.
    EXPECT_EQ(conn.Execute("SELECT * FROM Nowhere").State(), adStateClosed);
    EXPECT_EQ(conn.Errors(), "Invalid object name 'Nowhere'.");
}

// A folder of owner files is an Oracle server: the T-SQL server does not take it over (a master database, its
// owners as databases), so a connection that names the wrong provider fails and leaves the folder as it was.
TEST(AdoEmbeddedOracleFolder, OnlyTheOracleProviderOpensIt)
{
    // The helper returns the name of a new Oracle server folder under Data, and an empty name
    // makes the test stop.
    const QString server = testsupport::freshOracleSampleServer();
    ASSERT_FALSE(server.isEmpty());
    const QDir folder(ProgramFolder::path() + QStringLiteral("/Data/") + server);
    // The file list is taken before the wrong-provider Open and compared after it, so any file the
    // T-SQL server created would show up.
    const QStringList before = folder.entryList(QDir::Files, QDir::Name);

    Connection tsql;
    EXPECT_FALSE(tsql.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=%1;Initial Catalog=SALES").arg(server)));
    EXPECT_TRUE(tsql.Errors().contains(QStringLiteral("is an embedded Oracle server"))) << tsql.Errors().toStdString();
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name), before);

    Connection oracle;
    ASSERT_TRUE(oracle.Open(testsupport::oracleConnectString(server))) << oracle.Errors().toStdString();
    // The sample's ORDERS table holds 2000 rows; EOF_ being false means the count row arrived.
    Recordset rs = oracle.Execute(QStringLiteral("select count(*) from ORDERS"));
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 2000);
}
