// The T-SQL of the embedded server: column types as ADO reports them, NULLs, TOP, GO, brackets and hints,
// variables and control of flow, comparisons, dates, transactions, triggers, identities, constraint errors,
// bound arguments, timeouts and the statements it refuses.
#include "platform/data/Provider.h"
#include "sampleserver/tests/embedded_fixture.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace ado;

namespace {

using Engine = EmbeddedShopTest;

} // namespace

TEST_F(Engine, ColumnTypesAreThoseAdoReports)
{
    // One column of each type, in the order of the wanted list below.
    ok("CREATE TABLE T (i int, v varchar(50), nv nvarchar(30), dt datetime, dc decimal(10,2), b bit, tx text, "
       "c char(4), si smallint, ti tinyint, bi bigint, m money, f float, r real, u uniqueidentifier, vb varbinary(8), "
       "nt ntext, sdt smalldatetime)");
    const ExecResult r = ok("SELECT * FROM T");
    ASSERT_EQ(r.sets.size(), 1);
    // For each column: the ADO type, the defined size, the precision and the scale; 255 appears
    // wherever a type has no declared precision or scale.
    struct Want {
        const char *name;
        int type, size, precision, scale;
    } const want[] = {
        {"i", adInteger, 4, 10, 255},        {"v", adVarChar, 50, 255, 255},     {"nv", adVarWChar, 30, 255, 255},
        {"dt", adDBTimeStamp, 16, 23, 3},    {"dc", adNumeric, 19, 10, 2},       {"b", adBoolean, 2, 255, 255},
        {"tx", adLongVarChar, 2147483647, 255, 255}, {"c", adChar, 4, 255, 255}, {"si", adSmallInt, 2, 5, 255},
        {"ti", adUnsignedTinyInt, 1, 3, 255}, {"bi", adBigInt, 8, 19, 255},     {"m", adCurrency, 8, 19, 255},
        {"f", adDouble, 8, 15, 255},         {"r", adSingle, 4, 7, 255},         {"u", adGUID, 16, 255, 255},
        {"vb", adVarBinary, 8, 255, 255},    {"nt", adLongVarWChar, 1073741823, 255, 255},
        {"sdt", adDBTimeStamp, 16, 16, 0},
    };
    const QList<ColumnInfo> &cols = r.sets[0].columns;
    // The column count must match the list, so each expected entry is checked at its own position.
    ASSERT_EQ(cols.size(), int(std::size(want)));
    for (int i = 0; i < cols.size(); ++i) {
        // SCOPED_TRACE adds the column name to every failure inside the loop.
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(cols[i].name, QLatin1String(want[i].name));
        EXPECT_EQ(cols[i].type, want[i].type);
        EXPECT_EQ(cols[i].definedSize, want[i].size);
        EXPECT_EQ(cols[i].precision, want[i].precision);
        EXPECT_EQ(cols[i].numericScale, want[i].scale);
    }

    // Computed columns carry the type of their expression; a view keeps its tables' types.
    ok("CREATE VIEW VT AS SELECT i, dc * 2 AS twice, CONVERT(varchar(10), dt, 120) AS day, COUNT(*) AS n FROM T "
       "GROUP BY i, dc, dt");
    // The semicolon separates two statements, each giving a set; the literal 'xy' gets a defined
    // size of 2, its length.
    const ExecResult v = ok("SELECT * FROM VT; SELECT getdate() AS now, LEN('abc') AS l, 'xy' AS s");
    ASSERT_EQ(v.sets.size(), 2);
    EXPECT_EQ(v.sets[0].columns[0].type, adInteger);
    EXPECT_EQ(v.sets[0].columns[1].type, adNumeric);
    EXPECT_EQ(v.sets[0].columns[2].type, adVarChar);
    EXPECT_EQ(v.sets[0].columns[2].definedSize, 10);
    EXPECT_EQ(v.sets[0].columns[3].type, adInteger);
    EXPECT_EQ(v.sets[1].columns[0].type, adDBTimeStamp);
    EXPECT_EQ(v.sets[1].columns[1].type, adInteger);
    EXPECT_EQ(v.sets[1].columns[2].type, adVarChar);
    EXPECT_EQ(v.sets[1].columns[2].definedSize, 2);
}

TEST_F(Engine, ValuesComeBackAsTheirTypes)
{
    ok("CREATE TABLE T (dt datetime, dc decimal(10,2), b bit, c char(4), m money, u uniqueidentifier)");
    // 12.345 goes into decimal(10,2), so it is stored as 12.35.
    ok("INSERT INTO T VALUES ('2024-01-31 10:30', 12.345, 1, 'ab', 3.5, '6F9619FF-8B86-D011-B42D-00C04FC964FF')");
    const auto r = rows("SELECT * FROM T");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][0].toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(10, 30)));
    EXPECT_DOUBLE_EQ(r[0][1].toDouble(), 12.35);  // rounded to the column's scale when stored
    // A bit comes back as a bool, not as a number.
    EXPECT_EQ(r[0][2].metaType().id(), QMetaType::Bool);
    EXPECT_TRUE(r[0][2].toBool());
    EXPECT_EQ(r[0][3].toString(), "ab  ");  // char is padded
    EXPECT_DOUBLE_EQ(r[0][4].toDouble(), 3.5);
    // A uniqueidentifier comes back in braces.
    EXPECT_EQ(r[0][5].toString(), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    // A value that does not fit its column is refused, not cut.
    EXPECT_EQ(error("INSERT INTO T (c) VALUES ('abcdef')"), "String or binary data would be truncated.");
    // Text that is not a date is refused, with datetime named in the message.
    EXPECT_TRUE(error("INSERT INTO T (dt) VALUES ('not a date')").contains("datetime"));
}

TEST_F(Engine, NullStaysNullAndEmptyTextStaysEmpty)
{
    ok("CREATE TABLE T (id int, v varchar(10), n int, d datetime)");
    // Row 1 has an empty string and NULLs; row 2 has NULL text and a zero, so empty and NULL, zero
    // and NULL are told apart.
    ok("INSERT INTO T VALUES (1, '', NULL, NULL)");
    ok("INSERT INTO T VALUES (2, NULL, 0, '20240101')");
    const auto r = rows("SELECT v, n, d FROM T ORDER BY id");
    ASSERT_EQ(r.size(), 2);
    EXPECT_FALSE(r[0][0].isNull());
    EXPECT_EQ(r[0][0].toString(), "");
    EXPECT_TRUE(r[0][1].isNull());
    EXPECT_TRUE(r[0][2].isNull());
    EXPECT_TRUE(r[1][0].isNull());
    EXPECT_FALSE(r[1][1].isNull());
    EXPECT_EQ(r[1][1].toInt(), 0);
    // NULL through expressions, and = NULL matches nothing while IS NULL does.
    EXPECT_TRUE(value("SELECT 'a' + NULL").isNull());
    EXPECT_TRUE(value("SELECT 1 + NULL").isNull());
    // = NULL is never true, so no row matches, while IS NULL finds row 1.
    EXPECT_EQ(value("SELECT COUNT(*) FROM T WHERE n = NULL").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM T WHERE n IS NULL").toInt(), 1);
    EXPECT_EQ(value("SELECT ISNULL(v, 'none') FROM T WHERE id = 2").toString(), "none");
}

TEST_F(Engine, TopGoBracketsHintsAndOwnerPrefixes)
{
    // Brackets allow a name with a space and a keyword as a column name.
    ok("CREATE TABLE [Order Lines] ([select] int, [From Date] datetime, qty int)");
    // Three spellings reach the same table: INSERT without INTO, an owner prefix, and a
    // double-quoted name.
    ok("INSERT [Order Lines] VALUES (1, '20240101', 5)\r\nINSERT dbo.[Order Lines] VALUES (2, '20240102', 7)\r\n"
       "INSERT INTO \"Order Lines\" VALUES (3, '20240103', 9)");
    // GO lines split the text into batches; each batch's results come in order.
    const ExecResult r = ok("SELECT TOP 2 [select] FROM [Order Lines] ORDER BY [select] DESC\r\ngo\r\n"
                            "  GO  \r\nSELECT TOP (1) qty FROM dbo.[Order Lines] (NOLOCK) WHERE [select] = 1\r\nGO\r\n"
                            "SELECT COUNT(*) FROM Shop..[Order Lines] o WITH (NOLOCK)\r\nGO");
    ASSERT_EQ(r.sets.size(), 3);
    ASSERT_EQ(r.sets[0].rows.size(), 2);
    EXPECT_EQ(r.sets[0].columns[0].name, "select");
    // TOP 2 with DESC gives 3 and then 2.
    EXPECT_EQ(r.sets[0].rows[0][0].toInt(), 3);
    EXPECT_EQ(r.sets[0].rows[1][0].toInt(), 2);
    EXPECT_EQ(r.sets[1].rows[0][0].toInt(), 5);
    EXPECT_EQ(r.sets[2].rows[0][0].toInt(), 3);
    // A word GO inside a line or a string is no separator.
    EXPECT_EQ(value("SELECT 'GO' AS go").toString(), "GO");
    // Unnamed expressions come back without a name, as from SQL Server.
    EXPECT_EQ(ok("SELECT 1 + 1, qty AS [Quantity] FROM [Order Lines] WHERE 1 = 0").sets[0].columns[0].name, "");
    // TOP inside a subquery limits only the subquery.
    EXPECT_EQ(value("SELECT COUNT(*) FROM [Order Lines] WHERE [select] IN (SELECT TOP 2 [select] FROM [Order Lines] "
                    "ORDER BY [select])").toInt(), 2);
}

TEST_F(Engine, RowcountAndNocount)
{
    ok("CREATE TABLE T (i int)");
    ok("INSERT INTO T SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4");
    // ROWCOUNT 2 limits the first set; ROWCOUNT 0 lifts the limit for the second.
    const ExecResult r = ok("Set RowCount 2\r\nSelect * from T(NoLock)\r\nSet RowCount 0\r\nSELECT * FROM T");
    ASSERT_EQ(r.sets.size(), 2);
    EXPECT_EQ(r.sets[0].rows.size(), 2);
    EXPECT_EQ(r.sets[1].rows.size(), 4);
    // The row count of the last change is kept for the next command, as the grid asks for it.
    EXPECT_EQ(ok("set nocount on UPDATE T SET i = i WHERE i > 1").rowsAffected, 3);
    EXPECT_EQ(value("Select @@RowCount").toInt(), 3);
    // The limit holds for data changes too.
    EXPECT_EQ(ok("SET ROWCOUNT 1 DELETE FROM T").rowsAffected, 1);
    ok("SET ROWCOUNT 0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM T").toInt(), 3);
}

TEST_F(Engine, VariablesControlFlowAndMessages)
{
    // The loop: i=1 adds "1", even values continue, 3, 5 and 7 add theirs, 8 continues, 9 breaks,
    // so i is 9 and s is "1357". @d is decimal(5,2), so 1.239 becomes 1.24.
    const ExecResult r = ok("DECLARE @i int, @s varchar(20), @d decimal(5,2)\r\n"
                            "SET @i = 0 SET @s = ''\r\n"
                            "WHILE @i < 10 BEGIN\r\n"
                            "  SET @i = @i + 1\r\n"
                            "  IF @i % 2 = 0 CONTINUE\r\n"
                            "  IF @i > 7 BREAK\r\n"
                            "  SET @s = @s + CONVERT(varchar(2), @i)\r\n"
                            "END\r\n"
                            "SELECT @d = 1.239\r\n"
                            "PRINT 'done ' + @s\r\n"
                            "IF @s = '1357' SELECT @i AS i, @s AS s, @d AS d ELSE SELECT 0");
    ASSERT_EQ(r.sets.size(), 1);
    EXPECT_EQ(r.sets[0].rows[0][0].toInt(), 9);
    EXPECT_EQ(r.sets[0].rows[0][1].toString(), "1357");
    EXPECT_DOUBLE_EQ(r.sets[0].rows[0][2].toDouble(), 1.24);
    EXPECT_EQ(r.messages, QStringList{"done 1357"});
    // RAISERROR with a low severity is a message; a high one is the error of the command, later statements run.
    const ExecResult e = run("RAISERROR('note %d', 5, 1, 7)\r\nRAISERROR('bad %s', 16, 1, 'thing')\r\nSELECT 'after'");
    EXPECT_EQ(e.error, "bad thing");
    EXPECT_EQ(e.messages, QStringList{"note 7"});
    ASSERT_EQ(e.sets.size(), 1);
    EXPECT_EQ(error("SELECT @nowhere"), "Must declare the variable '@nowhere'.");
}

TEST_F(Engine, TextComparesWithoutCaseOrTrailingBlanks)
{
    ok("CREATE TABLE T (name varchar(20), code char(5))");
    // N'Жук' checks that text outside ASCII is stored and compared too.
    ok("INSERT INTO T VALUES ('Alpha', 'ab') INSERT INTO T VALUES ('beta', 'CD') INSERT INTO T VALUES (N'Жук', 'x')");
    // Trailing blanks and case are both ignored, so 'ALPHA  ' matches 'Alpha'.
    EXPECT_EQ(value("SELECT COUNT(*) FROM T WHERE name = 'ALPHA  '").toInt(), 1);
    // char(5) holds 'ab   ', which equals 'AB'.
    EXPECT_EQ(value("SELECT COUNT(*) FROM T WHERE code = 'AB'").toInt(), 1);
    // Case folding works for Cyrillic letters too.
    EXPECT_EQ(value("SELECT COUNT(*) FROM T WHERE name = N'жук'").toInt(), 1);
    // '[a-b]%' matches Alpha and beta, and '%ET_' then drops beta, whose end 'eta' fits ET plus
    // one letter; one row is left.
    EXPECT_EQ(value("SELECT COUNT(*) FROM T WHERE name LIKE '[a-b]%' AND name NOT LIKE '%ET_'").toInt(), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM T WHERE code LIKE 'c_'").toInt(), 1);  // trailing blanks of the value
    // CHARINDEX counts from 1 and ignores case: 'PH' starts at the third letter of Alpha.
    EXPECT_EQ(value("SELECT CHARINDEX('PH', name) FROM T WHERE name = 'alpha'").toInt(), 3);
    const auto ordered = rows("SELECT name FROM T ORDER BY name");
    ASSERT_EQ(ordered.size(), 3);
    // Ordering ignores case, so Alpha sorts before beta.
    EXPECT_EQ(ordered[0][0].toString(), "Alpha");
    EXPECT_EQ(ordered[1][0].toString(), "beta");
    EXPECT_EQ(value("IF 'abc' = 'ABC' SELECT 1 ELSE SELECT 0").toInt(), 1);
    // LEN does not count trailing blanks.
    EXPECT_EQ(value("SELECT LEN('ab  ')").toInt(), 2);
}

TEST_F(Engine, DatesConvertAndCompareAsDatetimes)
{
    ok("CREATE TABLE T (id int, d datetime)");
    // Four date formats: ISO with dashes, compact with a time, month name with AM/PM, and a
    // slashed date read month first, as the style-104 check below shows.
    ok("INSERT INTO T VALUES (1, '2024-01-31') INSERT INTO T VALUES (2, '20240201 13:45:10') "
       "INSERT INTO T VALUES (3, 'Feb 5 2024 9:00PM') INSERT INTO T VALUES (4, '02/10/2024')");
    EXPECT_EQ(value("SELECT id FROM T WHERE d = '20240131'").toInt(), 1);
    // 1 Feb 13:45 and 5 Feb 21:00 lie between midnight of 1 Feb and of 6 Feb; 31 Jan and 10 Feb do
    // not, so 2.
    EXPECT_EQ(value("SELECT COUNT(*) FROM T WHERE d BETWEEN '2024-02-01' AND '2024-02-06'").toInt(), 2);
    EXPECT_EQ(value("SELECT CONVERT(varchar(19), d, 120) FROM T WHERE id = 3").toString(), "2024-02-05 21:00:00");
    EXPECT_EQ(value("SELECT CONVERT(varchar(10), d, 104) FROM T WHERE id = 4").toString(), "10.02.2024");
    // Style 100 pads both the one-digit day and the one-digit hour with a blank.
    EXPECT_EQ(value("SELECT CONVERT(varchar(30), d, 100) FROM T WHERE id = 2").toString(), "Feb  1 2024  1:45PM");
    // From 31 Jan to 10 Feb is 10 days.
    EXPECT_EQ(value("SELECT DATEDIFF(day, '20240131', d) FROM T WHERE id = 4").toInt(), 10);
    // DATEDIFF counts boundaries crossed: a single day apart, but across a month boundary, gives
    // 1.
    EXPECT_EQ(value("SELECT DATEDIFF(month, '20231231', '20240101')").toInt(), 1);
    // 31 Jan plus a month becomes the last day of February, which in 2024 is the 29th.
    EXPECT_EQ(value("SELECT DATEADD(month, 1, d) FROM T WHERE id = 1").toDateTime(),
              QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // Adding 1 to a datetime adds one day.
    EXPECT_EQ(value("SELECT d + 1 FROM T WHERE id = 1").toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    EXPECT_EQ(value("SELECT DATEPART(weekday, d) FROM T WHERE id = 1").toInt(), 4);  // a Wednesday
    EXPECT_EQ(value("SELECT DATENAME(month, d) FROM T WHERE id = 4").toString(), "February");
    // 30 February is no date.
    EXPECT_TRUE(value("SELECT ISDATE('2024-02-30')").toInt() == 0);
}

TEST_F(Engine, PlusConcatenatesTextAndAddsNumbers)
{
    ok("CREATE TABLE T (a varchar(10), n int, p decimal(6,2))");
    ok("INSERT INTO T VALUES ('x', 5, 2.50)");
    EXPECT_EQ(value("SELECT a + 'y' + a FROM T").toString(), "xyx");
    EXPECT_EQ(value("SELECT n + 1 FROM T").toInt(), 6);
    EXPECT_EQ(value("SELECT '5' + 1").toInt(), 6);  // text gives way to the number
    EXPECT_DOUBLE_EQ(value("SELECT p * n FROM T").toDouble(), 12.5);
    EXPECT_EQ(value("SELECT 7 / 2").toInt(), 3);     // integer division
    EXPECT_DOUBLE_EQ(value("SELECT 7 / 2.0").toDouble(), 3.5);
    EXPECT_EQ(error("SELECT n / 0 FROM T"), "Divide by zero error encountered.");
    EXPECT_TRUE(error("SELECT 'abc' + 1").startsWith("Conversion failed"));
    // CAST of 3.9 to int cuts it to 3, so 12 + 3 is 15.
    EXPECT_EQ(value("SELECT CAST('12' AS int) + CAST(3.9 AS int)").toInt(), 15);
    // Text holding a fraction does not convert to int, although a numeric 3.9 does.
    EXPECT_TRUE(error("SELECT CAST('2.5' AS int)").startsWith("Conversion failed"));
    // '000' + '7' gives '0007', and RIGHT keeps the last three characters.
    EXPECT_EQ(value("SELECT RIGHT('000' + CAST(7 AS varchar(3)), 3)").toString(), "007");
    // Start 0 with length 3 covers positions 0 to 2, of which only 1 and 2 exist, so 'ab'.
    EXPECT_EQ(value("SELECT SUBSTRING('abcdef', 0, 3)").toString(), "ab");
    // A negative length rounds left of the point, to hundreds.
    EXPECT_EQ(value("SELECT ROUND(1234.567, -2)").toDouble(), 1200.0);
    // Read left to right: 12 & 10 is 8, and 8 | 1 is 9.
    EXPECT_EQ(value("SELECT 12 & 10 | 1").toInt(), 9);
    // Results SQL Server would refuse are errors here too, never quietly different values.
    EXPECT_EQ(error("SELECT 2147483647 + n FROM T"), "Arithmetic overflow error converting expression to data type int.");
    ok("INSERT INTO T VALUES ('y', 6, 1)");
    // With a second row in T the subquery returns two values and is refused.
    EXPECT_TRUE(error("SELECT (SELECT n FROM T) + 1").startsWith("Subquery returned more than 1 value."));
    EXPECT_EQ(value("SELECT (SELECT n FROM T WHERE a = 'y') + 1").toInt(), 7);
    // A scalar subquery that finds no row gives NULL.
    EXPECT_TRUE(value("SELECT (SELECT n FROM T WHERE a = 'z')").isNull());
}

TEST_F(Engine, UnsupportedStatementsFailClearly)
{
    ok("CREATE TABLE T (i int)");
    // Each of these must give an error and no result set.
    const char *const refused[] = {
        "DECLARE c CURSOR FOR SELECT i FROM T",
        "WITH x AS (SELECT 1 AS a) SELECT * FROM x",
        "BEGIN TRY SELECT 1 END TRY BEGIN CATCH SELECT 2 END CATCH",
        "DBCC CHECKDB",
        "SELECT TOP 10 PERCENT * FROM T",
        "SELECT i FROM T COMPUTE SUM(i)",
        "SELECT * FROM T FOR XML AUTO",
        "SELECT * FROM T a, T b WHERE a.i *= b.i",
        "CREATE TRIGGER tr ON T INSTEAD OF INSERT AS SELECT 1",
        "SELECT * FROM OPENQUERY(srv, 'select 1')",
        "SELECT nosuchfunction(1)",
        "SET FMTONLY ON",
        "SELECT * FROM remote.db.dbo.T",
    };
    for (const char *sql : refused) {
        const ExecResult r = run(QString::fromLatin1(sql));
        EXPECT_FALSE(r.error.isEmpty()) << sql;
        EXPECT_TRUE(r.sets.isEmpty()) << sql;
    }
    // A syntax error anywhere in a batch means none of the batch runs.
    EXPECT_TRUE(error("INSERT INTO T VALUES (1)\r\nSELECT FROM WHERE").startsWith("Incorrect syntax near"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM T").toInt(), 0);
}

TEST_F(Engine, TransactionsCommitAndRollBack)
{
    ok("CREATE TABLE T (i int)");
    // The inner COMMIT only closes the nested level, so the ROLLBACK undoes both inserts and
    // leaves no transaction open.
    ok("BEGIN TRAN INSERT INTO T VALUES (1) BEGIN TRANSACTION INSERT INTO T VALUES (2) COMMIT ROLLBACK");
    EXPECT_EQ(value("SELECT COUNT(*) FROM T").toInt(), 0);
    EXPECT_EQ(value("SELECT @@TRANCOUNT").toInt(), 0);
    // Rolling back to s1 undoes only the insert of 4, so 3 is committed.
    ok("BEGIN TRAN INSERT INTO T VALUES (3) SAVE TRAN s1 INSERT INTO T VALUES (4) ROLLBACK TRAN s1 COMMIT TRAN");
    EXPECT_EQ(value("SELECT SUM(i) FROM T").toInt(), 3);
    // A transaction may span commands.
    ok("BEGIN TRANSACTION");
    ok("INSERT INTO T VALUES (10)");
    EXPECT_EQ(value("SELECT @@TRANCOUNT").toInt(), 1);
    ok("ROLLBACK TRANSACTION");
    // The rollback in its own command undoes the 10 inserted by the command before it.
    EXPECT_EQ(value("SELECT SUM(i) FROM T").toInt(), 3);
    EXPECT_EQ(error("COMMIT"), "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
}

TEST_F(Engine, TriggersSeeInsertedAndDeletedAsSets)
{
    ok("CREATE TABLE Stock (item int PRIMARY KEY, qty int)");
    ok("CREATE TABLE Line (id int IDENTITY PRIMARY KEY, item int, qty int, note varchar(20))");
    ok("CREATE TABLE Log (what varchar(30), n int)");
    ok("INSERT INTO Stock VALUES (1, 100) INSERT INTO Stock VALUES (2, 100)");
    // @@ROWCOUNT is logged first, while it still counts the firing statement's rows. If qty
    // changed, each item's stock drops by its inserted quantity and rises by its deleted quantity;
    // otherwise one more log row is written.
    ok("CREATE TRIGGER trLine ON Line FOR INSERT, UPDATE, DELETE AS\r\n"
       "INSERT INTO Log SELECT 'rows', @@ROWCOUNT\r\n"
       "IF UPDATE(qty)\r\n"
       "  UPDATE s SET qty = s.qty - ISNULL(i.n, 0) + ISNULL(d.n, 0) FROM Stock s\r\n"
       "  LEFT JOIN (SELECT item, SUM(qty) n FROM inserted GROUP BY item) i ON i.item = s.item\r\n"
       "  LEFT JOIN (SELECT item, SUM(qty) n FROM deleted GROUP BY item) d ON d.item = s.item\r\n"
       "ELSE INSERT INTO Log VALUES ('no qty change', 0)");
    // One statement of three rows fires the trigger once, with all three rows in inserted.
    ok("INSERT INTO Line (item, qty) SELECT 1, 5 UNION ALL SELECT 1, 7 UNION ALL SELECT 2, 1");
    // Item 1 lost 5 + 7 = 12, leaving 88; item 2 lost 1, leaving 99.
    auto stock = rows("SELECT qty FROM Stock ORDER BY item");
    EXPECT_EQ(stock[0][0].toInt(), 88);
    EXPECT_EQ(stock[1][0].toInt(), 99);
    // Two item-1 rows go from 12 to 14 in all, so stock becomes 88 - 14 + 12 = 86.
    ok("UPDATE Line SET qty = qty + 1 WHERE item = 1");
    stock = rows("SELECT qty FROM Stock ORDER BY item");
    EXPECT_EQ(stock[0][0].toInt(), 86);
    // Only note changes, so the trigger takes its ELSE branch and stock stays as it was.
    ok("UPDATE Line SET note = 'x'");
    // Deleting item 2's one row takes the qty branch and returns its 1, bringing stock to 100.
    ok("DELETE FROM Line WHERE item = 2");
    stock = rows("SELECT qty FROM Stock ORDER BY item");
    EXPECT_EQ(stock[1][0].toInt(), 100);
    const auto log = rows("SELECT what, n FROM Log");
    // The log holds rows 3, rows 2, rows 3, the 'no qty change' row, and rows 1 from the delete,
    // five in all.
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(log[0][1].toInt(), 3);
    EXPECT_EQ(log[1][1].toInt(), 2);
    EXPECT_EQ(log[3][0].toString(), "no qty change");
}

TEST_F(Engine, RollbackInATriggerUndoesTheStatement)
{
    ok("CREATE TABLE T (i int)");
    ok("CREATE TRIGGER trT ON T FOR INSERT AS\r\n"
       "IF EXISTS (SELECT * FROM inserted WHERE i < 0)\r\n"
       "BEGIN\r\n  RAISERROR('negative values are not allowed', 16, 1)\r\n  ROLLBACK TRANSACTION\r\nEND");
    ok("INSERT INTO T VALUES (1)");
    // The first INSERT's -1 fires the rollback, which undoes the statement.
    const ExecResult r = run("INSERT INTO T SELECT 2 UNION ALL SELECT -1\r\nINSERT INTO T VALUES (5)");
    EXPECT_EQ(r.error, "negative values are not allowed");
    EXPECT_EQ(value("SELECT COUNT(*) FROM T").toInt(), 1);  // neither row of the statement, nor what followed
    // An explicit transaction is opened and 7 inserted within it.
    ok("BEGIN TRAN INSERT INTO T VALUES (7)");
    EXPECT_FALSE(run("INSERT INTO T VALUES (-7)").error.isEmpty());
    // The trigger's rollback ends the open transaction as well, so the count falls to 0 and 7 is
    // undone too.
    EXPECT_EQ(value("SELECT @@TRANCOUNT").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM T").toInt(), 1);  // the whole transaction went
}

TEST_F(Engine, IdentityColumns)
{
    ok("CREATE TABLE T (id int IDENTITY(100, 1) PRIMARY KEY, v varchar(5))");
    ok("CREATE TABLE L (id int IDENTITY, t int)");
    ok("CREATE TRIGGER trT ON T FOR INSERT AS INSERT INTO L (t) SELECT id FROM inserted");
    // L's first row takes id 1, so the row the trigger adds on the next insert into T gets 2.
    ok("INSERT INTO L (t) VALUES (0)");
    const auto r = rows("INSERT INTO T (v) VALUES ('a')\r\nSELECT SCOPE_IDENTITY(), @@IDENTITY, IDENT_CURRENT('T')");
    EXPECT_EQ(r[0][0].toInt(), 100);  // this scope's row
    EXPECT_EQ(r[0][1].toInt(), 2);    // the trigger's row came last
    EXPECT_EQ(r[0][2].toInt(), 100);
    EXPECT_TRUE(error("INSERT INTO T (id, v) VALUES (5, 'b')").startsWith("Cannot insert explicit value for identity"));
    // An explicit id is allowed only inside IDENTITY_INSERT ON with a column list.
    ok("SET IDENTITY_INSERT T ON INSERT INTO T (id, v) VALUES (5, 'b') SET IDENTITY_INSERT T OFF");
    ok("INSERT INTO T VALUES ('c')");  // the identity column is left out of a list-less insert
    // The explicit 5 is below the current 100, so the next generated id is still 101.
    EXPECT_EQ(value("SELECT MAX(id) FROM T").toInt(), 101);
    EXPECT_TRUE(error("UPDATE T SET id = 1").startsWith("Cannot update identity column"));
}

TEST_F(Engine, ConstraintViolationsAreErrors)
{
    ok("CREATE TABLE P (id int PRIMARY KEY, name varchar(10) NOT NULL UNIQUE)");
    ok("CREATE TABLE C (id int PRIMARY KEY, p int REFERENCES P (id), qty int CHECK (qty > 0))");
    ok("INSERT INTO P VALUES (1, 'one')");
    struct Case {
        const char *sql;
        const char *starts;
    } const cases[] = {
        {"INSERT INTO P VALUES (1, 'again')", "Violation of PRIMARY KEY constraint"},
        {"INSERT INTO P VALUES (2, 'ONE')", "Violation of UNIQUE KEY constraint"},  // unique ignores case
        {"INSERT INTO P VALUES (3, NULL)", "Cannot insert the value NULL into column 'name'"},
        {"INSERT INTO C VALUES (2, 9, 1)", "The INSERT statement conflicted with the FOREIGN KEY constraint"},
        {"INSERT INTO C VALUES (2, 1, 0)", "The INSERT statement conflicted with the CHECK constraint"},
        {"DELETE FROM P", "The DELETE statement conflicted with the REFERENCE constraint"},
        {"INSERT INTO Nowhere VALUES (1)", "Invalid object name 'Nowhere'."},
        {"SELECT nocolumn FROM P", "Invalid column name 'nocolumn'."},
    };
    // This row of C references P's row 1, so the DELETE case below hits the reference.
    ok("INSERT INTO C VALUES (1, 1, 5)");
    for (const auto &c : cases)
        EXPECT_TRUE(error(QString::fromUtf8(c.sql)).startsWith(QString::fromUtf8(c.starts))) << c.sql;
    // None of the failing statements left a row behind in P.
    EXPECT_EQ(value("SELECT COUNT(*) FROM P").toInt(), 1);
}

TEST_F(Engine, ArgumentsAreValuesNotSql)
{
    ok("CREATE TABLE T (v varchar(60))");
    ok("CREATE PROCEDURE AddValue @v varchar(60) AS INSERT INTO T VALUES (@v)");
    // The doubled quote ends up inside the value; the whole text is stored as data and nothing
    // after it runs.
    ok("EXEC AddValue 'x''); DROP TABLE T --'");
    EXPECT_EQ(value("SELECT v FROM T").toString(), "x'); DROP TABLE T --");
    // The argument is looked up as an object name and not found; the DROP inside it never runs.
    EXPECT_TRUE(error("EXEC sp_helptext 'T''; DROP TABLE T --'").contains("does not exist"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM T").toInt(), 1);
    // sp_executesql binds its parameters too.
    const auto r = rows("EXEC sp_executesql N'SELECT COUNT(*) FROM T WHERE v = @p', N'@p varchar(60)', "
                        "@p = 'x''); DROP TABLE T --'");
    EXPECT_EQ(r[0][0].toInt(), 1);
}

TEST_F(Engine, ProceduresTakeParametersAndGiveOutputs)
{
    // @b defaults to 'dflt', @c is an OUTPUT parameter, and the procedure returns @a + 1.
    ok("CREATE PROCEDURE P @a int, @b varchar(10) = 'dflt', @c int = NULL OUTPUT AS\r\n"
       "SET @c = @a * 2\r\nSELECT @a AS a, @b AS b\r\nRETURN @a + 1");
    // P 4 sets @out to 8 and @rc to 5. There are two sets: the procedure's own SELECT and the
    // final one.
    const ExecResult r = ok("DECLARE @out int, @rc int\r\nEXEC @rc = P 4, @c = @out OUTPUT\r\nSELECT @out, @rc");
    ASSERT_EQ(r.sets.size(), 2);
    EXPECT_EQ(r.sets[0].rows[0][1].toString(), "dflt");
    EXPECT_EQ(r.sets[1].rows[0][0].toInt(), 8);
    EXPECT_EQ(r.sets[1].rows[0][1].toInt(), 5);
    EXPECT_TRUE(error("EXEC P").contains("expects parameter '@a'"));
    EXPECT_TRUE(error("EXEC P 1, 'x', 3, 4").contains("too many arguments"));
    EXPECT_TRUE(error("EXEC P @zz = 1").contains("is not a parameter"));
    EXPECT_EQ(error("EXEC NoSuchProc"), "Could not find stored procedure 'NoSuchProc'.");
    // A procedure name alone at the start of a batch runs it.
    EXPECT_EQ(ok("P 3").sets[0].rows[0][0].toInt(), 3);
}

TEST_F(Engine, LongLoopStopsAtTheTimeout)
{
    // The loop never ends; the second argument of 1 sets the limit at which run reports a timeout.
    const ExecResult r = run("DECLARE @i int SET @i = 0 WHILE 1 = 1 SET @i = @i + 1", 1);
    EXPECT_TRUE(r.error.startsWith("Timeout expired")) << r.error.toStdString();
    EXPECT_EQ(value("SELECT 1").toInt(), 1);  // the connection stays usable
}

TEST_F(Engine, DatabasesOfTheServer)
{
    // The server holds master and the Shop database of the test, in that order of dbid.
    const auto dbs = rows("SELECT name FROM master..sysdatabases ORDER BY dbid");
    ASSERT_EQ(dbs.size(), 2);
    EXPECT_EQ(dbs[0][0].toString(), "master");
    EXPECT_EQ(dbs[1][0].toString(), "Shop");
    EXPECT_EQ(value("SELECT db_name()").toString(), "Shop");
    EXPECT_EQ(db->currentDatabase(), "Shop");
    ok("CREATE TABLE T (i int) INSERT INTO T VALUES (42)");
    ok("USE master");
    EXPECT_EQ(db->currentDatabase(), "master");
    // From master, the three-part name and the Shop.. prefix still reach T, while a bare T does
    // not.
    EXPECT_EQ(value("SELECT i FROM Shop.dbo.T").toInt(), 42);
    EXPECT_FALSE(value("SELECT OBJECT_ID('Shop..T')").isNull());
    EXPECT_TRUE(value("SELECT OBJECT_ID('T')").isNull());
    EXPECT_TRUE(error("USE Nowhere").contains("Nowhere"));
    EXPECT_TRUE(error("CREATE DATABASE Shop").contains("already exists"));
    // setDatabase matches the name without case, returns an empty string on success and keeps the
    // stored spelling Shop.
    EXPECT_EQ(db->setDatabase("shop"), QString());
    EXPECT_EQ(db->currentDatabase(), "Shop");
    // A failed switch leaves the current database as it was.
    EXPECT_FALSE(db->setDatabase("Nowhere").isEmpty());
    EXPECT_EQ(db->currentDatabase(), "Shop");
}

TEST_F(Engine, TempTablesTableVariablesAndSelectInto)
{
    ok("CREATE TABLE T (id int, name varchar(20), price decimal(8,2))");
    ok("INSERT INTO T VALUES (1, 'a', 1.50) INSERT INTO T VALUES (2, 'b', 2.25) INSERT INTO T VALUES (3, 'c', 4.00)");
    // #copy takes rows 2 and 3 with twice at 4.50 and 8.00; @t gets (2,'b') and (3,'c'), each s
    // then gains a '!'; the join pairs them and the temp table is dropped at the end.
    const ExecResult r = ok("SELECT id, name, price * 2 AS twice INTO #copy FROM T WHERE id > 1\r\n"
                            "DECLARE @t TABLE (n int, s varchar(10))\r\n"
                            "INSERT INTO @t SELECT id, name FROM #copy\r\n"
                            "UPDATE @t SET s = s + '!'\r\n"
                            "SELECT t.n, t.s, c.twice FROM @t t JOIN #copy c ON c.id = t.n ORDER BY t.n\r\n"
                            "IF OBJECT_ID('tempdb..#copy') IS NOT NULL DROP TABLE #copy");
    ASSERT_EQ(r.sets.size(), 1);
    ASSERT_EQ(r.sets[0].rows.size(), 2);
    EXPECT_EQ(r.sets[0].rows[1][1].toString(), "c!");
    EXPECT_DOUBLE_EQ(r.sets[0].rows[1][2].toDouble(), 8.0);
    EXPECT_EQ(r.sets[0].columns[2].type, adNumeric);
    // #copy was dropped at the end of the batch, so reading it fails and names it.
    EXPECT_TRUE(error("SELECT * FROM #copy").contains("#copy"));
    // SELECT INTO a real table puts it in the catalogue with the columns' types.
    ok("SELECT * INTO Saved FROM T");
    // The copied decimal column keeps its type, and its xtype is 106.
    EXPECT_EQ(value("SELECT xtype FROM syscolumns WHERE id = OBJECT_ID('Saved') AND name = 'price'").toInt(), 106);
}

TEST_F(Engine, ScalarAndInlineFunctions)
{
    ok("CREATE TABLE T (id int, price decimal(8,2))");
    ok("INSERT INTO T VALUES (1, 10) INSERT INTO T VALUES (2, 20)");
    // Net gives p * (1 - rate): 20 at 0.25 is 15.
    ok("CREATE FUNCTION dbo.Net (@p decimal(8,2), @rate decimal(4,2)) RETURNS decimal(8,2) AS\r\n"
       "BEGIN\r\n  DECLARE @r decimal(8,2)\r\n  SET @r = @p * (1 - @rate)\r\n  RETURN @r\r\nEND");
    ok("CREATE FUNCTION dbo.Cheap (@max decimal(8,2)) RETURNS TABLE AS RETURN (SELECT id, price FROM T WHERE price <= @max)");
    EXPECT_DOUBLE_EQ(value("SELECT dbo.Net(price, 0.25) FROM T WHERE id = 2").toDouble(), 15.0);
    // Only the price 10 is at or below 15.
    EXPECT_EQ(value("SELECT COUNT(*) FROM dbo.Cheap(15) c").toInt(), 1);
    // With rate 0, Net gives back the price itself: 10 + 20 is 30.
    EXPECT_EQ(value("SELECT SUM(dbo.Net(c.price, 0)) FROM dbo.Cheap(100) AS c").toInt(), 30);
    // A user function called without its owner prefix is not found.
    EXPECT_TRUE(error("SELECT Net(1, 0)").contains("not a recognized built-in function"));
    // The function is created without complaint; the error comes only when it is called.
    ok("CREATE FUNCTION dbo.Bad () RETURNS int AS BEGIN SELECT * FROM T RETURN 1 END");
    EXPECT_TRUE(error("SELECT dbo.Bad()").contains("cannot return data"));
}

TEST_F(Engine, UpdateAndDeleteWithJoins)
{
    ok("CREATE TABLE O (id int, customer int, total decimal(8,2))");
    ok("CREATE TABLE C (id int, name varchar(10), spent decimal(8,2))");
    ok("INSERT INTO C VALUES (1, 'a', 0) INSERT INTO C VALUES (2, 'b', 0) INSERT INTO C VALUES (3, 'c', 0)");
    ok("INSERT INTO O VALUES (1, 1, 10) INSERT INTO O VALUES (2, 1, 5) INSERT INTO O VALUES (3, 2, 7)");
    // The derived table sums per customer, 15 for 1 and 7 for 2; customer 3 has no orders, no
    // match, and keeps 0.
    ok("UPDATE c SET spent = s.total FROM C c JOIN (SELECT customer, SUM(total) total FROM O GROUP BY customer) s "
       "ON s.customer = c.id");
    const auto spent = rows("SELECT spent FROM C ORDER BY id");
    EXPECT_DOUBLE_EQ(spent[0][0].toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(spent[1][0].toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(spent[2][0].toDouble(), 0.0);
    // Only order 3 belongs to customer 'b', so only its total doubles, 7 to 14.
    ok("UPDATE O SET total = total * 2 FROM C WHERE C.id = O.customer AND C.name = 'b'");
    EXPECT_DOUBLE_EQ(value("SELECT total FROM O WHERE id = 3").toDouble(), 14.0);
    // Customer 'a' has two orders, and both are deleted.
    EXPECT_EQ(ok("DELETE o FROM O o JOIN C c ON c.id = o.customer WHERE c.name = 'a'").rowsAffected, 2);
    // Only customer 2 has orders left, so ids 1 and 3 are deleted and one row remains.
    EXPECT_EQ(ok("DELETE FROM C WHERE id NOT IN (SELECT customer FROM O)").rowsAffected, 2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM C").toInt(), 1);
}
