// How far the embedded server's errors reach (the statement, the batch, the transaction), @@ERROR and
// XACT_ABORT, the order in which results, counts, messages and errors come back, and the texts of constraint
// failures.
#include "platform/data/Provider.h"
#include "platform/data/SqlRun.h"
#include "sampleserver/tests/embedded_fixture.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

// Fixture that adds a Regions table with one row, key 1, to what EmbeddedShopTest sets up; every
// duplicate insert in these tests collides with that row.
class ServerErrors : public EmbeddedShopTest {
protected:
    void SetUp() override
    {
        // The base SetUp is called first, before the statements below run.
        EmbeddedShopTest::SetUp();
        // The primary key is named PK_Regions because the expected messages, kDuplicateRegion
        // among them, quote that name.
        ok("CREATE TABLE Regions (RegionID int CONSTRAINT PK_Regions PRIMARY KEY, Name varchar(20) NOT NULL)");
        // Row 1 is the key the duplicate inserts hit, which is why kDuplicateRegion ends with
        // "(1)".
        ok("INSERT INTO Regions VALUES (1, 'North')");
    }

    // Keeps only the error events, in the order they sit in r.events, so errors[0] is the first
    // error no matter how many rows, counts or messages come around it.
    static QList<ExecEvent> errorsOf(const ExecResult &r)
    {
        QList<ExecEvent> out;
        for (const ExecEvent &e : r.events)
            if (e.kind == ExecEvent::Error)
                out.append(e);
        return out;
    }

    // The kinds of the events as letters: R rows, C count, M message, E error.
    static std::string shape(const ExecResult &r)
    {
        // Builds one letter per event, e.g. PRINT then SELECT gives "MR".
        std::string out;
        for (const ExecEvent &e : r.events)
            out += "RCME"[e.kind];
        return out;
    }
};

const char *const kDuplicateRegion =
    "Violation of PRIMARY KEY constraint 'PK_Regions'. Cannot insert duplicate key in object 'dbo.Regions'. The "
    "duplicate key value is (1).";

} // namespace

// A good row and a duplicate in one transaction, a handler for the duplicate, and the COMMIT.
const QString kRegionsBatch = QStringLiteral("BEGIN TRAN\r\n"
                                             "INSERT INTO Regions VALUES (2, 'South')\r\n"
                                             "INSERT INTO Regions VALUES (1, 'Again')\r\n"
                                             "IF @@ERROR = 2627 PRINT 'duplicate region'\r\n"
                                             "COMMIT\r\n");

TEST_F(ServerErrors, DuplicateKeyEndsTheStatementAndTheHandlerRuns)
{
    const ExecResult r = run(kRegionsBatch);
    EXPECT_EQ(r.error, kDuplicateRegion);
    EXPECT_TRUE(r.messages.contains("duplicate region"));
    const auto errors = errorsOf(r);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].number, 2627);
    EXPECT_EQ(errors[0].severity, 14);
    EXPECT_EQ(errors[0].state, 1);
    EXPECT_EQ(errors[0].line, 3);
    // The COMMIT still ran after the error, so no transaction is left open.
    EXPECT_EQ(value("SELECT @@TRANCOUNT").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Regions").toInt(), 2);  // the COMMIT kept the good row
}

// With XACT_ABORT ON, the same duplicate rolls the transaction back and ends the batch. The IF and
// PRINT never run, South is undone, and only North stays.
TEST_F(ServerErrors, XactAbortRollsBackAndEndsTheBatch)
{
    ok("SET XACT_ABORT ON");
    const ExecResult r = run(kRegionsBatch);
    EXPECT_EQ(r.error, kDuplicateRegion);
    EXPECT_FALSE(r.messages.contains("duplicate region"));
    EXPECT_EQ(value("SELECT @@TRANCOUNT").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Regions").toInt(), 1);
    // The option stays for the connection until it is set off.
    ok("SET XACT_ABORT OFF");
    // XACT_ABORT is off again, so the duplicate ends only its statement and the COMMIT keeps East:
    // 1 + 1 = 2 rows.
    run("BEGIN TRAN INSERT INTO Regions VALUES (3, 'East') INSERT INTO Regions VALUES (1, 'x') COMMIT");
    EXPECT_EQ(value("SELECT COUNT(*) FROM Regions").toInt(), 2);
}

TEST_F(ServerErrors, WhatEachErrorEnds)
{
    ok("CREATE TABLE Towns (TownID int PRIMARY KEY, RegionID int CONSTRAINT FK_Towns_Regions REFERENCES Regions "
       "(RegionID), Name varchar(20) NOT NULL)");
    struct Case {
        const char *failing;
        int number;
        bool batchGoesOn;
        bool transactionKept;
    } const cases[] = {
        {"INSERT INTO Regions VALUES (1, 'x')", 2627, true, true},
        {"INSERT INTO Towns VALUES (1, 99, 'x')", 547, true, true},
        {"INSERT INTO Towns VALUES (1, 1, NULL)", 515, true, true},
        {"SELECT 1 / 0", 8134, true, true},
        {"ROLLBACK ROLLBACK", 3903, true, false},
        {"SELECT CONVERT(int, 'x')", 245, false, false},
        {"SELECT * FROM Nowhere", 208, false, true},
    };
    // Reading the table: the first ROLLBACK ends the transaction and the second finds none (3903),
    // yet the batch goes on. A conversion failure (245) ends both batch and transaction. A missing
    // table (208) ends the batch but leaves the transaction open.
    for (const auto &c : cases) {
        // For the foreign key case, the PRINT should give "went on 547", because @@ERROR is read
        // right after the failing statement.
        const QString sql = QStringLiteral("BEGIN TRAN\r\nINSERT INTO Regions VALUES (7, 'Seven')\r\n%1\r\n"
                                           "PRINT 'went on ' + CONVERT(varchar(10), @@ERROR)\r\n")
                                .arg(QString::fromLatin1(c.failing));
        const ExecResult r = run(sql);
        const auto errors = errorsOf(r);
        // An ASSERT inside the loop stops the whole test at the first case that raised no error;
        // the failing SQL is streamed so the case is named.
        ASSERT_FALSE(errors.isEmpty()) << c.failing;
        EXPECT_EQ(errors[0].number, c.number) << c.failing;
        EXPECT_EQ(errors[0].line, 3) << c.failing;
        if (c.batchGoesOn)
            EXPECT_TRUE(r.messages.contains(QStringLiteral("went on %1").arg(c.number))) << c.failing;
        else
            EXPECT_FALSE(r.messages.join(' ').contains("went on")) << c.failing;
        EXPECT_EQ(value("SELECT @@TRANCOUNT").toInt(), c.transactionKept ? 1 : 0) << c.failing;
        // Ends whatever transaction is left so the next case starts clean; the IF keeps this from
        // raising 3903 when nothing is open.
        run("IF @@TRANCOUNT > 0 ROLLBACK");
        // Row 7 existed only inside the transaction, so it must be gone whether the error or the
        // cleanup rolled it back. Otherwise the next case's insert of 7 would itself fail.
        EXPECT_EQ(value("SELECT COUNT(*) FROM Regions WHERE RegionID = 7").toInt(), 0) << c.failing;
    }
    // QList::value(0) returns a default event when the list is empty, so a missing error fails on
    // the text instead of crashing.
    EXPECT_EQ(errorsOf(run("SELECT CONVERT(int, 'x')")).value(0).text,
              "Conversion failed when converting the varchar value 'x' to data type int.");
}

// @@ERROR holds only the previous statement's number. The first SELECT sees 2627, the second sees
// 0 because the first SELECT succeeded, and the third sees 50000, the number RAISERROR gives a
// message text.
TEST_F(ServerErrors, ErrorNumberLastsOneStatement)
{
    const auto r = run("INSERT INTO Regions VALUES (1, 'x')\r\n"
                       "SELECT @@ERROR AS e\r\n"
                       "SELECT @@ERROR AS e\r\n"
                       "RAISERROR('own', 16, 3)\r\n"
                       "SELECT @@ERROR AS e");
    // One result set per SELECT; the INSERT and RAISERROR add none.
    ASSERT_EQ(r.sets.size(), 3);
    EXPECT_EQ(r.sets[0].rows[0][0].toInt(), 2627);
    EXPECT_EQ(r.sets[1].rows[0][0].toInt(), 0);
    EXPECT_EQ(r.sets[2].rows[0][0].toInt(), 50000);
    const auto errors = errorsOf(r);
    // Two errors: the duplicate first, then the RAISERROR with its own severity and state.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[1].text, "own");
    EXPECT_EQ(errors[1].severity, 16);
    EXPECT_EQ(errors[1].state, 3);
    // A procedure goes on after a statement's error too, and tells where it was.
    ok("CREATE PROCEDURE AddRegion @id int AS\r\nINSERT INTO Regions VALUES (@id, 'p')\r\nRETURN @@ERROR");
    const auto p = run("DECLARE @rc int\r\nEXEC @rc = AddRegion 1\r\nSELECT @rc");
    ASSERT_EQ(p.sets.size(), 1);
    EXPECT_EQ(p.sets[0].rows[0][0].toInt(), 2627);
    ASSERT_EQ(errorsOf(p).size(), 1);
    EXPECT_EQ(errorsOf(p)[0].procedure, "AddRegion");
    EXPECT_EQ(errorsOf(p)[0].line, 2);
}

TEST_F(ServerErrors, EventsComeInTheOrderTheyHappened)
{
    const ExecResult r = run("PRINT 'a'\r\n"
                             "SELECT 1 AS x\r\n"
                             "PRINT 'b'\r\n"
                             "INSERT INTO Regions VALUES (1, 'again')\r\n"
                             "UPDATE Regions SET Name = Name\r\n"
                             "SELECT Name FROM Regions");
    // Traced: PRINT a gives M, SELECT gives R and C, PRINT b gives M, the duplicate gives E plus
    // the termination message M, the UPDATE gives C, and the last SELECT gives R and C.
    EXPECT_EQ(shape(r), "MRCMEMCRC");
    ASSERT_EQ(r.sets.size(), 2);  // the sets before and after the error are both kept
    EXPECT_EQ(r.events[4].line, 4);
    EXPECT_EQ(r.events[5].text, "The statement has been terminated.");
    EXPECT_EQ(r.events[6].count, 1);
    // Messages hold the PRINT texts and the termination notice but not the error text, which is
    // kept in error events.
    EXPECT_EQ(r.messages, QStringList({"a", "b", "The statement has been terminated."}));
    EXPECT_EQ(r.rowsAffected, 1);

    // With NOCOUNT ON no count events come back: the SELECT gives only R, the UPDATE gives nothing
    // and the PRINT gives M.
    const ExecResult quiet = run("SET NOCOUNT ON\r\nSELECT 1 AS x\r\nUPDATE Regions SET Name = Name\r\nPRINT 'done'");
    EXPECT_EQ(shape(quiet), "RM");
    // Set off again so later runs in this test get counts.
    ok("SET NOCOUNT OFF");

    // Lines count from the start of the batch the error is in.
    const ExecResult two = run("SELECT 1 AS one\r\nGO\r\n\r\nPRINT 'x'\r\nSELECT 1 / 0\r\n");
    ASSERT_EQ(errorsOf(two).size(), 1);
    EXPECT_EQ(errorsOf(two)[0].line, 3);
    EXPECT_EQ(two.sets.size(), 1);
    // A batch that ends on its error does not stop the next one; an unclosed string, found before any batch runs,
    // stops all.
    EXPECT_EQ(run("SELECT * FROM Nowhere\r\nPRINT 'same batch'\r\nGO\r\nPRINT 'next batch'").messages,
              QStringList({"next batch"}));
    // The unclosed quote in the second batch raises 105, and even the first batch's PRINT never
    // runs.
    const ExecResult open = run("PRINT 'x'\r\nGO\r\nSELECT 'open");
    EXPECT_TRUE(open.messages.isEmpty());
    ASSERT_EQ(errorsOf(open).size(), 1);
    EXPECT_EQ(errorsOf(open)[0].number, 105);
}

// Expected layout: the dash rule is as wide as the header "RegionID" (8), the value is
// right-aligned to that width, a blank line follows each block, and the error's Msg line gives
// number, level, state and line (3) before its text.
TEST_F(ServerErrors, SqlrunWritesTheServersOrder)
{
    const ExecResult r = run("SET NOCOUNT OFF\r\n"
                             "SELECT RegionID FROM Regions\r\n"
                             "INSERT INTO Regions VALUES (1, 'again')\r\n"
                             "PRINT 'after'\r\n");
    EXPECT_EQ(FormatBatchResult(r, 10), QStringLiteral("RegionID\r\n"
                                                       "--------\r\n"
                                                       "       1\r\n"
                                                       "\r\n"
                                                       "(1 row affected)\r\n"
                                                       "\r\n"
                                                       "Msg 2627, Level 14, State 1, Line 3\r\n") +
                                            kDuplicateRegion +
                                            QStringLiteral("\r\n"
                                                           "The statement has been terminated.\r\n"
                                                           "after\r\n"));
}

TEST_F(ServerErrors, ConstraintMessagesNameConstraintTableAndKey)
{
    ok("CREATE TABLE Towns (TownID int IDENTITY CONSTRAINT PK_Towns PRIMARY KEY, RegionID int CONSTRAINT "
       "FK_Towns_Regions REFERENCES Regions (RegionID), Code char(3) CONSTRAINT UQ_Towns_Code UNIQUE, Name "
       "varchar(20) NOT NULL, Pop int CONSTRAINT CK_Towns_Pop CHECK (Pop >= 0), Mayor varchar(20))");
    ok("CREATE UNIQUE INDEX IX_Towns_Mayor ON Towns (Mayor, RegionID)");
    ok("INSERT INTO Towns (RegionID, Code, Name, Pop, Mayor) VALUES (1, 'ABC', 'Alpha', 10, 'Ann')");
    // Each case must raise exactly one error, whose text is compared whole. The fourth case relies
    // on the first having inserted row 5, since only its second INSERT fails. 'abc' is expected to
    // count as a duplicate of the stored 'ABC', with the message showing the value being inserted.
    // The unique index lists key values in its column order (Mayor, RegionID). A foreign key
    // insert names the referenced table, while a delete names the referencing one. The NOT NULL
    // text ends with the statement kind, and the CHECK text names no column.
    struct Case {
        const char *sql;
        const char *message;
    } const cases[] = {
        {"INSERT INTO Regions VALUES (5, 'ok') INSERT INTO Regions VALUES (5, 'dup')",
         "Violation of PRIMARY KEY constraint 'PK_Regions'. Cannot insert duplicate key in object 'dbo.Regions'. The "
         "duplicate key value is (5)."},
        {"INSERT INTO Towns (RegionID, Code, Name) VALUES (1, 'abc', 'Beta')",
         "Violation of UNIQUE KEY constraint 'UQ_Towns_Code'. Cannot insert duplicate key in object 'dbo.Towns'. The "
         "duplicate key value is (abc)."},
        {"INSERT INTO Towns (RegionID, Code, Name, Mayor) VALUES (1, 'XYZ', 'Gamma', 'Ann')",
         "Cannot insert duplicate key row in object 'dbo.Towns' with unique index 'IX_Towns_Mayor'. The duplicate key "
         "value is (Ann, 1)."},
        {"UPDATE Regions SET RegionID = 1 WHERE RegionID = 5",
         "Violation of PRIMARY KEY constraint 'PK_Regions'. Cannot insert duplicate key in object 'dbo.Regions'. The "
         "duplicate key value is (1)."},
        {"INSERT INTO Towns (RegionID, Name) VALUES (42, 'Delta')",
         "The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_Towns_Regions\". The conflict occurred "
         "in database \"Shop\", table \"dbo.Regions\", column 'RegionID'."},
        {"DELETE FROM Regions WHERE RegionID = 1",
         "The DELETE statement conflicted with the REFERENCE constraint \"FK_Towns_Regions\". The conflict occurred in "
         "database \"Shop\", table \"dbo.Towns\", column 'RegionID'."},
        {"INSERT INTO Towns (RegionID, Name) VALUES (1, NULL)",
         "Cannot insert the value NULL into column 'Name', table 'Shop.dbo.Towns'; column does not allow nulls. INSERT "
         "fails."},
        {"UPDATE Towns SET Name = NULL",
         "Cannot insert the value NULL into column 'Name', table 'Shop.dbo.Towns'; column does not allow nulls. UPDATE "
         "fails."},
        {"INSERT INTO Towns (RegionID, Name, Pop) VALUES (1, 'Eps', -1)",
         "The INSERT statement conflicted with the CHECK constraint \"CK_Towns_Pop\". The conflict occurred in database "
         "\"Shop\", table \"dbo.Towns\"."},
    };
    for (const auto &c : cases) {
        const auto errors = errorsOf(run(QString::fromUtf8(c.sql)));
        ASSERT_EQ(errors.size(), 1) << c.sql;
        EXPECT_EQ(errors[0].text, QString::fromUtf8(c.message)) << c.sql;
    }
    // A table with two foreign keys: the one the row breaks is named.
    ok("CREATE TABLE Routes (FromRegion int CONSTRAINT FK_Routes_From REFERENCES Regions (RegionID), ToRegion int "
       "CONSTRAINT FK_Routes_To REFERENCES Regions (RegionID))");
    // (1, 1) goes in; (1, 8) breaks only ToRegion, so only FK_Routes_To may be named.
    EXPECT_TRUE(error("INSERT INTO Routes VALUES (1, 1) INSERT INTO Routes VALUES (1, 8)").contains("\"FK_Routes_To\""));
    // No failing case left a row behind: Towns keeps only Alpha, and Routes keeps the one good
    // insert.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Towns").toInt(), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Routes").toInt(), 1);
}

TEST_F(ServerErrors, ClosingWithAnOpenTransactionRollsItBack)
{
    // The transaction stays open after this call, holding the uninserted-until-commit row 2.
    ok("BEGIN TRAN INSERT INTO Regions VALUES (2, 'South')");
    // An error inside the open transaction leaves it open, as the server does.
    EXPECT_FALSE(run("INSERT INTO Regions VALUES (1, 'dup')").error.isEmpty());
    EXPECT_EQ(value("SELECT @@TRANCOUNT").toInt(), 1);
    db->close();
    QString err;
    // Reopens the same database; only North remains, so closing rolled back South.
    db = testsupport::openEmbedded(folder, QStringLiteral("Shop"), &err);
    ASSERT_TRUE(db) << err.toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM Regions").toInt(), 1);
    // A failed statement outside a transaction leaves nothing that would keep another writer waiting.
    auto other = testsupport::openEmbedded(folder, QStringLiteral("Shop"), &err);
    ASSERT_TRUE(other) << err.toStdString();
    // This INSERT fails on db with no transaction open.
    EXPECT_FALSE(run("INSERT INTO Regions VALUES (1, 'dup')").error.isEmpty());
    // The second connection's insert must come back with no error, so it was not blocked by the
    // failed statement. Counting through db then shows its row: North plus East makes 2.
    EXPECT_EQ(other->execute("INSERT INTO Regions VALUES (3, 'East')", 5).error, QString());
    EXPECT_EQ(value("SELECT COUNT(*) FROM Regions").toInt(), 2);
}

// A CHECK constraint holds on exact numbers (decimal, numeric, money, smallmoney) as on int and float: a row that
// breaks it is refused with msg 547, compared by value, and ALTER TABLE … ADD CHECK refuses rows already there.
TEST_F(ServerErrors, CheckConstraintsHoldOnExactNumbersAsOnOtherNumbers)
{
    ok("CREATE TABLE Prices (id int, i int CONSTRAINT CK_i CHECK (i >= 0), f float CONSTRAINT CK_f CHECK (f >= 0), "
       "d decimal(10,2) CONSTRAINT CK_d CHECK (d >= 0 AND d < 1000.5), m money CONSTRAINT CK_m CHECK (m > 0), "
       "sm smallmoney CONSTRAINT CK_sm CHECK (sm <> 0), n numeric(5,0) CONSTRAINT CK_n CHECK (n BETWEEN 1 AND 99), "
       "lo decimal(10,2), hi decimal(10,2), CONSTRAINT CK_range CHECK (lo <= hi))");
    // Traced limits: 1000.49 passes d < 1000.5 but 1000.50 does not. Money 0.0001 passes m > 0.
    // Smallmoney -0.0001 passes sm <> 0. n = 100 is outside BETWEEN 1 AND 99. lo = -2 is greater
    // than hi = -10.
    struct Case {
        const char *values;  // of the columns i, f, d, m, sm, n, lo, hi
        const char *broken;  // the constraint the row breaks, "" for none
    } const cases[] = {
        {"0, 0, 0, 0.0001, 1, 1, 1, 1", ""},
        {"-1, 0, 0, 1, 1, 1, 1, 1", "CK_i"},
        {"0, -0.5, 0, 1, 1, 1, 1, 1", "CK_f"},
        {"0, 0, -0.01, 1, 1, 1, 1, 1", "CK_d"},
        {"0, 0, 1000.49, 1, 1, 1, 1, 1", ""},
        {"0, 0, 1000.50, 1, 1, 1, 1, 1", "CK_d"},
        {"0, 0, 999.99, 0, 1, 1, 1, 1", "CK_m"},
        {"0, 0, 0, -922337203685477.5808, 1, 1, 1, 1", "CK_m"},
        {"0, 0, 0, 1, 0, 1, 1, 1", "CK_sm"},
        {"0, 0, 0, 1, -0.0001, 1, 1, 1", ""},
        {"0, 0, 0, 1, 1, 100, 1, 1", "CK_n"},
        {"0, 0, 0, 1, 1, 99, 9.5, 10", ""},
        {"0, 0, 0, 1, 1, 99, 10.01, 10", "CK_range"},  // as text, '10.01' <= '10' would hold
        {"0, 0, 0, 1, 1, 99, -2, -10", "CK_range"},
    };
    // Each insert gets the next id, prepended to the case's values.
    int id = 0;
    for (const Case &c : cases) {
        const ExecResult r =
            run(QStringLiteral("INSERT INTO Prices VALUES (%1, %2)").arg(++id).arg(QString::fromUtf8(c.values)));
        const auto errors = errorsOf(r);
        // An empty constraint name marks a row that must go in.
        if (*c.broken == 0) {
            EXPECT_TRUE(errors.isEmpty()) << c.values << ": " << r.error.toStdString();
            continue;
        }
        ASSERT_EQ(errors.size(), 1) << c.values;
        EXPECT_EQ(errors[0].number, 547) << c.values;
        // The constraint name is checked inside double quotes, as the 547 texts above quote it.
        EXPECT_TRUE(errors[0].text.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.broken)))) << c.values;
    }
    // The four rows with no broken constraint went in; every refused row left nothing.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Prices").toInt(), 4);
    // An UPDATE is held to it too, and so is a temporary table's.
    const auto update = errorsOf(run("UPDATE Prices SET d = d - 1 WHERE d = 0"));
    ASSERT_EQ(update.size(), 1);
    EXPECT_EQ(update[0].number, 547);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Prices WHERE d < 0").toInt(), 0);
    // A temporary table's unnamed check holds too: 9.99 is refused and the boundary 10 is
    // accepted.
    ok("CREATE TABLE #t (a money CHECK (a >= 10))");
    EXPECT_EQ(errorsOf(run("INSERT INTO #t VALUES (9.99)")).value(0).number, 547);
    ok("INSERT INTO #t VALUES (10)");
    // Rows already there that break a new check keep it from being added.
    ok("CREATE TABLE Fees (amount decimal(8,2))");
    ok("INSERT INTO Fees VALUES (5) INSERT INTO Fees VALUES (-5)");
    // The existing -5 keeps the constraint from being added, with the same number 547.
    const auto added = errorsOf(run("ALTER TABLE Fees ADD CONSTRAINT CK_Fees CHECK (amount > 0)"));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].number, 547);
    ok("DELETE FROM Fees WHERE amount < 0");
    // After the bad row is deleted the constraint is added and then applies to new rows, such as
    // -0.01.
    ok("ALTER TABLE Fees ADD CONSTRAINT CK_Fees CHECK (amount > 0)");
    EXPECT_EQ(errorsOf(run("INSERT INTO Fees VALUES (-0.01)")).value(0).number, 547);
}

// RAISERROR reports the line it stands on: within its batch, or within the procedure that raised it.
TEST_F(ServerErrors, RaiserrorReportsItsOwnLine)
{
    ok("CREATE PROCEDURE Warn AS\r\nBEGIN\r\n    PRINT 'warning'\r\n    RAISERROR('in Warn', 16, 1)\r\nEND");
    const ExecResult r = run("PRINT 'start'\r\n"
                             "\r\n"
                             "RAISERROR('third line %d', 16, 2, 7)\r\n"
                             "GO\r\n"
                             "SELECT 1\r\n"
                             "  RAISERROR('second line', 11, 1)\r\n"
                             "RAISERROR('only a message', 10, 1)\r\n"
                             "EXEC Warn\r\n"
                             "IF 1 = 1\r\n"
                             "    RAISERROR ('fifth line',\r\n"
                             "               16, 1)\r\n");
    const auto errors = errorsOf(r);
    // Four errors, because the severity 10 RAISERROR lands among the messages.
    ASSERT_EQ(errors.size(), 4);
    struct Expected {
        const char *text;
        int line;
        const char *procedure;
        int state;
    } const expected[] = {
        {"third line 7", 3, "", 2},
        {"second line", 2, "", 1},
        {"in Warn", 4, "Warn", 1},
        {"fifth line", 6, "", 1},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(errors[i].text, QString::fromUtf8(expected[i].text));
        EXPECT_EQ(errors[i].number, 50000) << expected[i].text;
        EXPECT_EQ(errors[i].line, expected[i].line) << expected[i].text;
        EXPECT_EQ(errors[i].procedure, QString::fromUtf8(expected[i].procedure)) << expected[i].text;
        EXPECT_EQ(errors[i].state, expected[i].state) << expected[i].text;
    }
    EXPECT_TRUE(r.messages.contains("only a message"));
}
