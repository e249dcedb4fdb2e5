// Mutated scripts on a copy of the sample server: the sample database's own script and the engine tests'
// statements, cut, doubled, shuffled and sprinkled with tokens. None may crash the server, hang it past the
// command timeout, leave the database file damaged or make a file beside the databases (either flavour).
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/data/Provider.h"
#include "sampleserver/oracle/OracleText.h"
#include "sampleserver/tsql/SqlFunctions.h"
#include "platform/text/TextFiles.h"
#include "tests/support/SampleServer.h"
#include "sampleserver/tests/script_mutator.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>

namespace {

// Statements of the engine tests: flow, errors, transactions, triggers, procedures.
const char *const kTestStatements[] = {
    "BEGIN TRAN INSERT INTO Regions (RegionID, RegionName) VALUES (99, 'Fuzz') IF @@ERROR <> 0 PRINT 'e' ROLLBACK",
    "DECLARE @i int SET @i = 0 again: SET @i = @i + 1 IF @i < 3 GOTO again PRINT @i",
    "SET ROWCOUNT 2 UPDATE Products SET UnitPrice = UnitPrice WHERE 1 = 1 SET ROWCOUNT 0",
    "SET XACT_ABORT ON BEGIN TRAN SELECT 1 / 0 COMMIT",
    "SET NOCOUNT ON SELECT TOP 3 * FROM Orders ORDER BY OrderID DESC SET NOCOUNT OFF",
    "SELECT CASE WHEN COUNT(*) > 0 THEN 'some' ELSE 'none' END FROM Customers WHERE Country LIKE 'A%'",
    "DECLARE @t TABLE (id int IDENTITY(1, 2), v varchar(10)) INSERT INTO @t (v) SELECT 'a' SELECT * FROM @t",
    "CREATE TABLE #f (i int PRIMARY KEY) INSERT INTO #f VALUES (1) INSERT INTO #f VALUES (1) DROP TABLE #f",
    "EXEC sp_help 'Orders'",
    "EXEC sp_executesql N'SELECT COUNT(*) FROM Orders WHERE OrderID > @p', N'@p int', @p = 10",
    "SELECT o.OrderID, SUM(d.Quantity) FROM Orders o JOIN [Order Details] d ON d.OrderID = o.OrderID GROUP BY "
    "o.OrderID HAVING SUM(d.Quantity) > 10",
    "WHILE 1 = 1 BEGIN BREAK END",
    "RAISERROR('fuzz %d', 16, 1, 5)",
    "SELECT CONVERT(varchar(20), GETDATE(), 120), DATALENGTH('x'), ISNULL(NULL, 1)",
    "WAITFOR DELAY '00:00:00'",
    "EXEC('SELECT 1 AS one')",
};

// Tokens thrown into scripts.
const char *const kTokens[] = {
    "(", ")", ",", "'", "\"", "[", "]", "BEGIN", "END", "GO\r\n", "--", "/*", "*/", "SELECT", "NULL", "@x", "@@ERROR",
    "1/0", "CASE", "WHEN", "THEN", "ELSE", "*", "GOTO l", "l:", "IF", "WHILE", "ROLLBACK", "BEGIN TRAN", "COMMIT",
    "SET ROWCOUNT 1", "SET XACT_ABORT ON", "SET NOCOUNT ON", ";", "N'Жук 😀'", "0x1F", "2147483648", "-", "+", "=",
    "EXEC", "DECLARE @x int", "PRINT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "EXISTS", "UNION", "\r\n",
};

// Statements that would take the sample tables away rather than test the engine.
const QRegularExpression kDestructive(QStringLiteral(R"(\b(DROP\s+(TABLE|DATABASE|VIEW)|TRUNCATE|DATABASE|USE|ALTER)\b)"),
                                      QRegularExpression::CaseInsensitiveOption);

// Passes the caller's generator and kTokens to MutateScript, so the mutations depend only on the
// seed and the order of calls.
QString mutate(const QString &s, std::mt19937 &rng) { return MutateScript(s, rng, kTokens); }

} // namespace

TEST(EmbeddedFuzz, MutatedScriptsLeaveTheSampleDatabaseWhole)
{
    const QString folder = testsupport::freshSampleServer();
    if (folder.isEmpty())
        GTEST_SKIP() << "the build has no sample server";
    QString script;
    // Reads the sample database's script. If the file can't be read, the test stops here.
    ASSERT_TRUE(textfiles::GetFileText(testsupport::sampleServerSource() + "/Sales.sql", script));
    QStringList corpus;
    // Keeps only batches under 4000 characters that match no destructive pattern.
    for (const QString &b : ado::SplitBatches(script))
        if (b.size() < 4000 && !kDestructive.match(b).hasMatch())
            corpus << b;
    for (const char *t : kTestStatements)
        corpus << QString::fromUtf8(t);
    // More than 20 entries give the random picks enough variety.
    ASSERT_GT(corpus.size(), 20);

    QString err;
    auto db = testsupport::openEmbedded(folder, QStringLiteral("Sales"), &err);
    ASSERT_TRUE(db) << err.toStdString();
    // Records the user tables (xtype 'U') before fuzzing, so each can be read again at the end.
    const ado::ExecResult before = db->execute("SELECT name FROM sysobjects WHERE xtype = 'U' ORDER BY name", 30);
    ASSERT_FALSE(before.sets.isEmpty());
    QStringList tables;
    for (const auto &r : before.sets[0].rows)
        tables << r[0].toString();
    ASSERT_TRUE(tables.contains("Orders"));

    // The fixed seed makes the 3000 scripts the same on every run, so a failure repeats.
    std::mt19937 rng(20261213);
    int ran = 0, failed = 0;
    for (int i = 0; i < 3000; ++i) {
        const QString sql = mutate(corpus[int(rng() % unsigned(corpus.size()))], rng);
        // The test statements were never filtered (the #f one ends in DROP TABLE), and mutation
        // can join words. So every script is checked again, and skipped scripts do not count as
        // run.
        if (kDestructive.match(sql).hasMatch())
            continue;
        // The 1 second timeout bounds each script, so a hang shows up as a timeout error instead
        // of stalling the test.
        const ado::ExecResult r = db->execute(sql, 1);
        ++ran;
        if (!r.error.isEmpty())
            ++failed;
        // Whatever the script left open is undone, so that the next one starts clean.
        db->execute("SET ROWCOUNT 0 SET XACT_ABORT OFF SET NOCOUNT OFF WHILE @@TRANCOUNT > 0 ROLLBACK", 5);
    }
    // More than 2000 of 3000 run, so the filter skipped fewer than a third.
    EXPECT_GT(ran, 2000);
    EXPECT_GT(failed, 0);        // the mutations did reach the error paths
    EXPECT_LT(failed, ran);      // and some still ran through

    // The connection still answers, and every sample table reads.
    EXPECT_EQ(db->execute("SELECT 1", 5).error, QString());
    // Table names are bracket-quoted, so names with spaces or odd characters still read.
    for (const QString &t : tables) {
        const ado::ExecResult r = db->execute(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(t), 30);
        EXPECT_EQ(r.error, QString()) << t.toStdString();
    }
    // Closes the server's connection before the file is opened directly.
    db->close();
    sqlite3 *file = nullptr;
    ASSERT_EQ(sqlite3_open_v2((folder + "/Sales.db").toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    embedded::registerFunctions(file, nullptr);  // the indexes are ordered by the server's collation
    sqlite3_stmt *check = nullptr;
    // integrity_check answers "ok" in its first row for a sound file; only that first row is
    // compared.
    ASSERT_EQ(sqlite3_prepare_v2(file, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK) << sqlite3_errmsg(file);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(file);
}

namespace {

// The files of a server folder, by name.
QStringList filesOf(const QString &folder)
{
    // Hidden and system files are listed too, sorted by name, so two listings of the same folder
    // compare equal.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// SQLite's verdict on a database file once every connection is gone.
std::string integrityOf(const QString &file)
{
    sqlite3 *db = nullptr;
    // sqlite3_open_v2 can hand back a handle even on failure, so it is closed before returning.
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    // Registers the server's functions, so indexes ordered by its collation can be checked.
    embedded::registerFunctions(db, nullptr);
    sqlite3_stmt *check = nullptr;
    // Stays "no answer" if the prepare or the first step fails.
    std::string out = "no answer";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW)
        out = reinterpret_cast<const char *>(sqlite3_column_text(check, 0));
    // sqlite3_finalize accepts a null statement, so this also runs when the prepare failed.
    sqlite3_finalize(check);
    sqlite3_close(db);
    return out;
}

// Statements that would make files if they reached the storage engine.
const char *const kFileMakers[] = {
    "ATTACH DATABASE 'stray.db' AS stray", "VACUUM INTO 'stray.db'", "SELECT * INTO OUTFILE 'stray.txt'",
    "CREATE TABLE stray.t (x int)", "PRAGMA journal_mode = DELETE", "BACKUP DATABASE Sales TO DISK = 'stray.bak'",
};

} // namespace

// Mutated scripts of both flavours, with statements that would make files sprinkled in: once the connections are
// closed the server folders hold exactly the files they held before, each database whole.
TEST(EmbeddedFuzz, MutatedScriptsCreateNoFileBesideTheDatabases)
{
    // A seed of its own, so this test's sequence does not depend on the other test's.
    std::mt19937 rng(20261214);
    // One time in four, puts a file-making statement on lines of its own at a random position from
    // 0 to the script's length; a 10-character script can take it at any of 11 places.
    auto sprinkle = [&](QString sql) {
        if (rng() % 4 == 0)
            sql.insert(int(rng() % unsigned(sql.size() + 1)),
                       QStringLiteral("\r\n%1\r\n").arg(QString::fromUtf8(kFileMakers[rng() % std::size(kFileMakers)])));
        return sql;
    };

    const QString tsql = testsupport::freshSampleServer();
    if (tsql.isEmpty())
        GTEST_SKIP() << "the build has no sample server";
    // The folder's file names before fuzzing, to compare against afterwards.
    const QStringList tsqlBefore = filesOf(tsql);
    {
        QString script;
        ASSERT_TRUE(textfiles::GetFileText(testsupport::sampleServerSource() + "/Sales.sql", script));
        QStringList corpus;
        for (const QString &b : ado::SplitBatches(script))
            if (b.size() < 4000 && !kDestructive.match(b).hasMatch())
                corpus << b;
        // The file makers also join the corpus plainly, not only sprinkled into other scripts.
        for (const char *f : kFileMakers)
            corpus << QString::fromUtf8(f);
        QString err;
        auto db = testsupport::openEmbedded(tsql, QStringLiteral("Sales"), &err);
        ASSERT_TRUE(db) << err.toStdString();
        for (int i = 0; i < 600; ++i) {
            const QString sql = sprinkle(mutate(corpus[int(rng() % unsigned(corpus.size()))], rng));
            if (kDestructive.match(sql).hasMatch())
                continue;
            db->execute(sql, 1);
            // Undoes any open transaction and session settings the script left, so the next script
            // starts clean.
            db->execute("SET ROWCOUNT 0 SET XACT_ABORT OFF SET NOCOUNT OFF WHILE @@TRANCOUNT > 0 ROLLBACK", 5);
        }
        EXPECT_EQ(db->execute("SELECT COUNT(*) FROM Orders", 5).error, QString());
        // Closes inside the block, before the folder is listed and its files are checked.
        db->close();
    }
    EXPECT_EQ(filesOf(tsql), tsqlBefore);
    // Every file that was in the folder before is opened as an SQLite database and must pass the
    // check.
    for (const QString &f : tsqlBefore)
        EXPECT_EQ(integrityOf(tsql + QLatin1Char('/') + f), "ok") << f.toStdString();

    // Here a missing Oracle-flavour sample is a failure, not a skip.
    const QString oracle = testsupport::freshOracleSampleServer();
    ASSERT_FALSE(oracle.isEmpty());
    // The Oracle-flavour server lives under the program folder's Data directory.
    const QString oracleFolder = ProgramFolder::path() + QStringLiteral("/Data/") + oracle;
    const QStringList oracleBefore = filesOf(oracleFolder);
    {
        QStringList corpus;
        // Statements from both owners' scripts, leaving out long ones and those that start with
        // DROP.
        for (const QString &owner : {QStringLiteral("SALES"), QStringLiteral("HR")})
            for (const QString &s : oracle::SplitStatements(testsupport::oracleSampleScript(owner)))
                if (s.size() < 4000 && !s.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive))
                    corpus << s;
        for (const char *f : kFileMakers)
            corpus << QString::fromUtf8(f);
        ASSERT_GT(corpus.size(), 20);
        // One connection on the default owner and one on HR.
        ado::Connection sales, hr;
        ASSERT_TRUE(sales.Open(testsupport::oracleConnectString(oracle))) << sales.Errors().toStdString();
        ASSERT_TRUE(hr.Open(testsupport::oracleConnectString(oracle, QStringLiteral("HR")))) << hr.Errors().toStdString();
        // Odd rounds go to sales and even rounds to hr. Any DROP or TRUNCATE anywhere in the
        // script skips it.
        for (int i = 0; i < 600; ++i) {
            QString sql = sprinkle(mutate(corpus[int(rng() % unsigned(corpus.size()))], rng));
            if (sql.contains(QLatin1String("DROP"), Qt::CaseInsensitive) ||
                sql.contains(QLatin1String("TRUNCATE"), Qt::CaseInsensitive))
                continue;
            (i % 2 ? sales : hr).Execute(sql);
        }
        // Sales must still read ORDERS and report no errors.
        sales.Execute("SELECT COUNT(*) FROM ORDERS");
        EXPECT_EQ(sales.Errors(), QString());
        sales.Close();
        hr.Close();
    }
    // The Oracle folder must hold the same files as before, each one passing the integrity check.
    EXPECT_EQ(filesOf(oracleFolder), oracleBefore);
    for (const QString &f : oracleBefore)
        EXPECT_EQ(integrityOf(oracleFolder + QLatin1Char('/') + f), "ok") << f.toStdString();
}
