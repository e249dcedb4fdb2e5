// Control of flow and limits of the embedded server: nesting too deep for the parser, SET ROWCOUNT on data
// changes, GOTO and labels, WAITFOR, and identity values with their seed and increment.
#include "platform/data/Provider.h"
#include "sampleserver/tests/embedded_fixture.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

using ServerFlow = EmbeddedShopTest;

// Builds a string of piece repeated n times, read as Latin-1; for example repeated("( ", 3) gives
// "( ( ( ".
QString repeated(const char *piece, int n) { return QString::fromLatin1(piece).repeated(n); }

// Each too-deep case is compared to this text for exact equality, so any change in the server's
// wording fails every such check.
const char *const kTooDeep =
    "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries.";

} // namespace

TEST_F(ServerFlow, DeepNestingIsAnErrorNotACrash)
{
    // 100,000 deep for the three kinds of nesting; the other forms 10,000 deep, far past any limit too.
    const int deep = 100000, deeper = 10000;
    // Each entry wraps a trivial value in one kind of nesting; with a depth of 3 the first would
    // read "SELECT (((1)))". The first three use the larger depth and the rest the smaller.
    const QString cases[] = {
        "SELECT " + repeated("(", deep) + "1" + repeated(")", deep),
        "SELECT " + repeated("(SELECT ", deep) + "1" + repeated(")", deep),
        repeated("BEGIN ", deep) + "PRINT 1" + repeated(" END", deep),
        "SELECT " + repeated("CASE WHEN 1 = 1 THEN ", deeper) + "1" + repeated(" END", deeper),
        repeated("IF 1 = 1 ", deeper) + "PRINT 1",
        "SELECT " + repeated("- ", deeper) + "1",
        "SELECT 1 WHERE " + repeated("NOT ", deeper) + "1 = 1",
        "SELECT 1" + repeated(" + 1", deeper),
        "SELECT 1 WHERE 1 = 1" + repeated(" AND 1 = 1", deeper),
        "SELECT * FROM " + repeated("(", deeper) + "sysobjects" + repeated(")", deeper),
    };
    // Every case must fail with the same message and return no result set. Failure output shows
    // only the first 40 characters, because the full scripts run to hundreds of thousands of
    // characters.
    for (const QString &sql : cases) {
        const ExecResult r = run(sql);
        EXPECT_EQ(r.error, kTooDeep) << sql.left(40).toStdString();
        EXPECT_TRUE(r.sets.isEmpty()) << sql.left(40).toStdString();
    }
    // Nesting a person writes still runs.
    EXPECT_EQ(value("SELECT " + repeated("(", 40) + "7" + repeated(")", 40)).toInt(), 7);
    // Ten nested CASE levels, each true, unwind to the innermost 8.
    EXPECT_EQ(value("SELECT " + repeated("CASE WHEN 1 = 1 THEN ", 10) + "8" + repeated(" END", 10)).toInt(), 8);
    // Thirty " + 1" terms added to 0 give 30.
    EXPECT_EQ(value("SELECT 0" + repeated(" + 1", 30)).toInt(), 30);
    // Twenty parentheses around a true predicate filter nothing, so the count must equal the
    // unfiltered count.
    EXPECT_EQ(value("SELECT COUNT(*) FROM sysobjects WHERE " + repeated("(", 20) + "1 = 1" + repeated(")", 20)).toInt(),
              value("SELECT COUNT(*) FROM sysobjects").toInt());
    // What the storage engine cannot take answers the same message.
    EXPECT_EQ(run("SELECT 0" + repeated(" + 1", 900)).error, kTooDeep);
    // Thirty nested BEGIN/END blocks still run, and the PRINT is the batch's only message.
    EXPECT_EQ(ok(repeated("BEGIN ", 30) + "PRINT 'in'" + repeated(" END", 30)).messages, QStringList({"in"}));
}

TEST_F(ServerFlow, RowcountLimitsDataChanges)
{
    // done defaults to 0, so rows inserted with only i start out not done.
    ok("CREATE TABLE T (i int, done bit NOT NULL DEFAULT 0)");
    // Five rows, i from 1 to 5, all with done 0.
    ok("INSERT INTO T (i) SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5");
    // The cases run in order on the same table, each from the state the one before left. Two and
    // two rows are marked done (2, then 4). ROWCOUNT 10 finds only one row left (5). One row with
    // i > 2 is deleted (4 rows). Two copies are inserted with done 0 (6 rows). ROWCOUNT 0 means no
    // limit, so both undone rows go (4 rows).
    struct Case {
        const char *sql;
        qint64 affected;
        int doneAfter, rowsAfter;
    } const cases[] = {
        {"SET ROWCOUNT 2 UPDATE T SET done = 1 WHERE done = 0", 2, 2, 5},
        {"SET ROWCOUNT 2 UPDATE T SET done = 1 WHERE done = 0", 2, 4, 5},
        {"SET ROWCOUNT 10 UPDATE T SET done = 1 WHERE done = 0", 1, 5, 5},
        {"SET ROWCOUNT 1 DELETE FROM T WHERE i > 2", 1, 4, 4},
        {"SET ROWCOUNT 2 INSERT INTO T (i) SELECT i FROM T", 2, 4, 6},
        {"SET ROWCOUNT 0 DELETE FROM T WHERE done = 0", 2, 4, 4},
    };
    for (const auto &c : cases) {
        // SET ROWCOUNT and the change share one batch, so the limit applies to that change.
        const ExecResult r = ok(QString::fromLatin1(c.sql));
        EXPECT_EQ(r.rowsAffected, c.affected) << c.sql;
        // Clears the limit before the counts, so no case's limit carries into the checks or into
        // the next case.
        ok("SET ROWCOUNT 0");
        EXPECT_EQ(value("SELECT COUNT(*) FROM T WHERE done = 1").toInt(), c.doneAfter) << c.sql;
        EXPECT_EQ(value("SELECT COUNT(*) FROM T").toInt(), c.rowsAfter) << c.sql;
    }
    // The classic batch-wise delete loop ends.
    const auto r = ok("SET ROWCOUNT 3\r\nDECLARE @n int SET @n = 0\r\nINSERT INTO T (i) SELECT i FROM T\r\n"
                      "WHILE 1 = 1 BEGIN DELETE FROM T IF @@ROWCOUNT = 0 BREAK SET @n = @n + 1 END\r\n"
                      "SET ROWCOUNT 0 SELECT @n, COUNT(*) FROM T");
    // The insert limited to 3 takes the table from 4 to 7 rows. The deletes remove 3, 3 and 1. The
    // fourth delete finds nothing and breaks before @n is raised, so @n is 3.
    EXPECT_EQ(r.sets.last().rows[0][0].toInt(), 3);  // 7 rows, three at a time
    EXPECT_EQ(r.sets.last().rows[0][1].toInt(), 0);
}

TEST_F(ServerFlow, GotoAndLabels)
{
    // The label sits before the increment, so the backward GOTO repeats it until @i is 5. GOTO
    // finish then jumps over the PRINT 'skipped'.
    const auto loop = ok("DECLARE @i int SET @i = 0\r\n"
                         "again:\r\n"
                         "SET @i = @i + 1\r\n"
                         "IF @i < 5 GOTO again\r\n"
                         "PRINT @i\r\n"
                         "GOTO finish\r\n"
                         "PRINT 'skipped'\r\n"
                         "finish: PRINT 'end'");
    // Only "5" and "end" appear, so the skipped PRINT never ran.
    EXPECT_EQ(loop.messages, QStringList({"5", "end"}));
    // Out of a block and a loop to a label of the batch.
    const auto out = ok("DECLARE @i int SET @i = 0\r\n"
                        "WHILE 1 = 1 BEGIN SET @i = @i + 1 IF @i = 3 GOTO done END\r\n"
                        "done:\r\nPRINT @i");
    // GOTO leaves both the BEGIN block and the endless WHILE as soon as @i reaches 3.
    EXPECT_EQ(out.messages, QStringList({"3"}));
    // For a positive @x, GOTO pos jumps over RETURN -1, so the procedure returns 1.
    ok("CREATE PROCEDURE P @x int AS IF @x > 0 GOTO pos\r\nRETURN -1\r\npos: RETURN 1");
    EXPECT_EQ(value("DECLARE @r int EXEC @r = P 5 SELECT @r").toInt(), 1);
    // 0 is not greater than 0, so no jump happens and the procedure returns -1.
    EXPECT_EQ(value("DECLARE @r int EXEC @r = P 0 SELECT @r").toInt(), -1);
    struct Case {
        const char *sql;
        const char *error;
    } const errors[] = {
        {"PRINT 'a' GOTO nowhere", "A GOTO statement references the label 'nowhere' but the label has not been declared."},
        {"x: PRINT 1\r\nx: PRINT 2",
         "The label 'x' has already been declared. Label names must be unique within a query batch or stored procedure."},
    };
    // Both scripts begin or end with a PRINT, yet no message may appear. Label errors must stop
    // the whole batch before any statement runs.
    for (const auto &c : errors) {
        const ExecResult r = run(QString::fromLatin1(c.sql));
        EXPECT_EQ(r.error, c.error) << c.sql;
        EXPECT_TRUE(r.messages.isEmpty()) << c.sql;  // found before anything ran
    }
}

TEST_F(ServerFlow, WaitforDelay)
{
    // A 10 ms delay runs and then the PRINT runs.
    EXPECT_EQ(ok("WAITFOR DELAY '00:00:00.010' PRINT 'waited'").messages, QStringList({"waited"}));
    // The delay may come from a variable. A zero delay still goes on to the PRINT.
    EXPECT_EQ(ok("DECLARE @d char(8) SET @d = '00:00:00' WAITFOR DELAY @d PRINT 'no wait'").messages,
              QStringList({"no wait"}));
    // A delay text that is not a time gives the date conversion error.
    EXPECT_EQ(error("WAITFOR DELAY 'soon'"), "Conversion failed when converting date and/or time from character string.");
    // Forms other than DELAY and TIME are refused.
    EXPECT_EQ(error("WAITFOR RECEIVE"), "WAITFOR is supported with DELAY and TIME only by the embedded server.");
    // A long wait ends at the command's timeout.
    EXPECT_TRUE(run("WAITFOR DELAY '01:00:00'", 1).error.startsWith("Timeout expired."));
}

TEST_F(ServerFlow, IdentitySeedIncrementAndRollback)
{
    // The identity is seed 10, step 5. Because v is UNIQUE, a duplicate v fails after the insert
    // has already started.
    ok("CREATE TABLE T (id int IDENTITY(10, 5) PRIMARY KEY, v varchar(5) UNIQUE)");
    ok("INSERT INTO T (v) VALUES ('a')");
    ok("INSERT INTO T (v) SELECT 'b' UNION ALL SELECT 'c'");
    ok("INSERT INTO T DEFAULT VALUES");
    // Four inserts, including DEFAULT VALUES, take 10, 15, 20 and 25 in order.
    auto r = rows("SELECT id FROM T ORDER BY id");
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0][0].toInt(), 10);
    EXPECT_EQ(r[1][0].toInt(), 15);
    EXPECT_EQ(r[2][0].toInt(), 20);
    EXPECT_EQ(r[3][0].toInt(), 25);
    // SCOPE_IDENTITY in the same batch returns the value just taken, 30.
    EXPECT_EQ(value("INSERT INTO T (v) VALUES ('d') SELECT SCOPE_IDENTITY()").toInt(), 30);
    // Values a rolled-back or failed insert took are not given out again.
    ok("BEGIN TRAN INSERT INTO T (v) VALUES ('x') ROLLBACK");
    // The rolled-back 'x' took 35 and this failed duplicate takes 40, so 'e' then gets 45.
    EXPECT_TRUE(run("INSERT INTO T (v) VALUES ('a')").error.startsWith("Violation of UNIQUE KEY constraint"));
    ok("INSERT INTO T (v) VALUES ('e')");
    EXPECT_EQ(value("SELECT MAX(id) FROM T").toInt(), 45);
    // Nor by another connection after this one rolled back.
    ok("BEGIN TRAN INSERT INTO T (v) VALUES ('y') ROLLBACK");
    QString err;
    // A second connection to the same Shop database. The rolled-back 'y' took 50, so this
    // connection's insert must get 55; the counter is shared across connections.
    auto other = testsupport::openEmbedded(folder, QStringLiteral("Shop"), &err);
    ASSERT_TRUE(other) << err.toStdString();
    const ExecResult o = other->execute("INSERT INTO T (v) VALUES ('f') SELECT MAX(id) FROM T", 5);
    // The INSERT gives no result set, so only the SELECT's set is expected.
    ASSERT_EQ(o.sets.size(), 1);
    EXPECT_EQ(o.sets[0].rows[0][0].toInt(), 55);

    // A negative step counts down from the seed: 100, 90, 80.
    ok("CREATE TABLE D (id int IDENTITY(100, -10), v int)");
    ok("INSERT INTO D (v) VALUES (1) INSERT INTO D (v) VALUES (2) INSERT INTO D (v) VALUES (3)");
    r = rows("SELECT id FROM D ORDER BY v");
    EXPECT_EQ(r[0][0].toInt(), 100);
    EXPECT_EQ(r[2][0].toInt(), 80);
    // A step of 0 must be refused; only the presence of an error is checked.
    EXPECT_FALSE(run("CREATE TABLE Z (id int IDENTITY(1, 0))").error.isEmpty());
}

// TRUNCATE TABLE starts the identity again at its seed; DELETE does not. On the sample database as on a new table.
TEST_F(ServerFlow, TruncateRestartsTheIdentityAtItsSeed)
{
    // Plain IDENTITY counts 1, 2, 3, so after a DELETE the next value is 4. IDENTITY(100, 10)
    // counts 100, 110, 120, so the next is 130. The third case uses 0 in afterDelete to skip the
    // DELETE check.
    struct Case {
        const char *identity;
        int first, second;  // the first two values of the table
        int afterDelete;    // the value after three rows and a DELETE, 0 when not checked
    } const cases[] = {{"IDENTITY", 1, 2, 4}, {"IDENTITY(100, 10)", 100, 110, 130}, {"IDENTITY(0, -5)", 0, -5, 0}};
    for (const Case &c : cases) {
        ok(QStringLiteral("CREATE TABLE T (id int %1, v int)").arg(QString::fromUtf8(c.identity)));
        ok("INSERT INTO T (v) VALUES (1) INSERT INTO T (v) VALUES (2) INSERT INTO T (v) VALUES (3)");
        if (c.afterDelete != 0) {
            ok("DELETE FROM T");
            // After the DELETE the new row is the only one, so SELECT id returns its value.
            EXPECT_EQ(value("INSERT INTO T (v) VALUES (4) SELECT id FROM T").toInt(), c.afterDelete) << c.identity;
        }
        // After TRUNCATE the first two inserts must get the seed and then seed plus step.
        ok("TRUNCATE TABLE T");
        ok("INSERT INTO T (v) VALUES (5) INSERT INTO T (v) VALUES (6)");
        const auto r = rows("SELECT id FROM T ORDER BY v");
        ASSERT_EQ(r.size(), 2) << c.identity;
        EXPECT_EQ(r[0][0].toInt(), c.first) << c.identity;
        EXPECT_EQ(r[1][0].toInt(), c.second) << c.identity;
        // Also after values a rolled-back insert took.
        ok("BEGIN TRAN INSERT INTO T (v) VALUES (7) ROLLBACK TRUNCATE TABLE T");
        EXPECT_EQ(value("INSERT INTO T (v) VALUES (8) SELECT id FROM T").toInt(), c.first) << c.identity;
        // Dropping T lets the next case create it again with its own identity.
        ok("DROP TABLE T");
    }

    // An empty folder name means the build has no sample server, and the rest is skipped.
    const QString sample = testsupport::freshSampleServer();
    if (sample.isEmpty())
        GTEST_SKIP() << "the build has no sample server";
    QString err;
    auto sales = testsupport::openEmbedded(sample, QStringLiteral("Sales"), &err);
    ASSERT_TRUE(sales) << err.toStdString();
    // After TRUNCATE, the first inserted movement is expected to get MovementID 1.
    const ExecResult r = sales->execute("TRUNCATE TABLE StockMovements\r\n"
                                        "INSERT INTO StockMovements (ProductID, Quantity, Reason) SELECT TOP 1 "
                                        "ProductID, 1, 'count' FROM Products\r\n"
                                        "SELECT MovementID FROM StockMovements", 30);
    ASSERT_EQ(r.error, QString());
    ASSERT_EQ(r.sets.size(), 1);
    // value() returns an empty QVariant when there is no row, so a missing row fails the check
    // instead of indexing out of range.
    EXPECT_EQ(r.sets[0].rows.value(0).value(0).toInt(), 1);
}
