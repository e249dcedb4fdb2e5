// The catalogue of the embedded server: sysobjects, syscolumns, syscomments, sysdepends and sysindexes kept in
// step with DDL; stored texts through create, alter, rename and drop; the system procedures and their columns.
#include "platform/data/Provider.h"
#include "sampleserver/tests/embedded_fixture.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace ado;

namespace {

// Each test gets a fresh server folder holding database Shop with Customer and Sale. Sale has a
// named nonclustered primary key, a named foreign key to Customer, a named default and two more
// indexes, one of them clustered. The tests below rely on these exact names, and on
// IX_Sale_customer being the one clustered index.
class Catalog : public EmbeddedSqlTest {
protected:
    void SetUp() override
    {
        QString err;
        // freshFolder gives every test an empty server folder, so catalogue rows never carry over
        // between tests; err receives the reason when opening fails and the assertion prints it.
        db = testsupport::openEmbedded(testsupport::freshFolder(QStringLiteral("server")), QString(), &err);
        ASSERT_TRUE(db) << err.toStdString();
        ok("CREATE DATABASE Shop");
        // Unqualified names and OBJECT_ID in every test resolve in the current database, so Shop
        // must be selected before the tables are made.
        ok("USE Shop");
        ok("CREATE TABLE Customer (id int IDENTITY PRIMARY KEY, name varchar(40) NOT NULL, city varchar(30) NULL)");
        // The primary key is declared NONCLUSTERED so that the clustered index can be
        // IX_Sale_customer. HelpIndexDescribesKeysAndIndexes expects that, and expects a
        // sysindexes row with indid 1.
        ok("CREATE TABLE Sale (id int IDENTITY CONSTRAINT PK_Sale PRIMARY KEY NONCLUSTERED, "
           "customer int NOT NULL CONSTRAINT FK_Sale_Customer REFERENCES Customer (id), "
           "made datetime NOT NULL CONSTRAINT DF_Sale_made DEFAULT (getdate()), amount decimal(10,2))");
        // The DESC key on made is what sp_helpindex later shows as "made(-)".
        ok("CREATE INDEX IX_Sale_made ON Sale (made DESC, customer)");
        ok("CREATE CLUSTERED INDEX IX_Sale_customer ON Sale (customer)");
    }

    // Joins the syscomments pieces of one object in number, colid order, so a text split over
    // several rows comes back whole. An object with no rows, such as a dropped one, gives an empty
    // string.
    QString text(const QString &name)
    {
        QString t;
        for (const auto &r : rows(QStringLiteral("SELECT text FROM syscomments WHERE id = OBJECT_ID('%1') ORDER BY "
                                                 "number, colid").arg(name)))
            t += r[0].toString();
        return t;
    }
    // Column names of a result set in their order, for comparing whole headers with QStringList
    // equality.
    static QStringList names(const ResultSet &rs)
    {
        QStringList out;
        for (const auto &c : rs.columns)
            out << c.name;
        return out;
    }
};

} // namespace

TEST_F(Catalog, ProcedureCreatedAlteredRenamedAndDroppedShowsInTheCatalogue)
{
    const QString created = QStringLiteral("-- lists customers\r\nCREATE PROCEDURE dbo.ListCustomers @city varchar(30) = "
                                           "NULL AS\r\nSELECT name FROM Customer WHERE city = @city OR @city IS NULL");
    // Blank lines before the text and a trailing GO batch separator are wrapped around it; the
    // check below expects only the CREATE text and its leading comment to be stored, without the
    // surrounding blank lines or the GO.
    ok(QStringLiteral("\r\n\r\n") + created + QStringLiteral("\r\n\r\nGO\r\n"));
    // sysstat & 0xf keeps the low four bits; the test expects 4 for this procedure, while the view
    // and trigger tests expect 2 and 8.
    const auto obj = rows("SELECT id, xtype, type, sysstat & 0xf, uid, crdate FROM sysobjects WHERE name = 'ListCustomers'");
    ASSERT_EQ(obj.size(), 1);
    // The id is kept so the test can show that ALTER and sp_rename keep it and that DROP clears
    // every catalogue table of it.
    const qint64 id = obj[0][0].toLongLong();
    EXPECT_EQ(obj[0][1].toString(), "P");
    EXPECT_EQ(obj[0][2].toString(), "P");
    EXPECT_EQ(obj[0][3].toInt(), 4);
    EXPECT_EQ(obj[0][4].toInt(), 1);
    EXPECT_TRUE(obj[0][5].toDateTime().isValid());
    EXPECT_EQ(text("ListCustomers"), created);  // the batch as written, its leading comment included
    // Procedure parameters appear in syscolumns under the procedure's id, the first with colid 1.
    EXPECT_EQ(value("SELECT name FROM syscolumns WHERE id = OBJECT_ID('ListCustomers') AND colid = 1").toString(), "@city");
    // The join on depid counts only rows whose referenced object is Customer, one row per
    // referenced column.
    EXPECT_EQ(value("SELECT COUNT(*) FROM sysdepends d JOIN sysobjects o ON o.id = d.depid WHERE d.id = OBJECT_ID("
                    "'ListCustomers') AND o.name = 'Customer'").toInt(), 2);  // the columns name and city

    // ALTER keeps the object's id and stores the text as a CREATE statement, as editors load and save it.
    ok("ALTER PROCEDURE ListCustomers @city varchar(30) AS SELECT name, city FROM Customer WHERE city = @city");
    EXPECT_EQ(value("SELECT id FROM sysobjects WHERE name = 'ListCustomers'").toLongLong(), id);
    // The text is stored with CREATE although ALTER ran, and without a dbo. prefix because the
    // ALTER text had none.
    EXPECT_EQ(text("ListCustomers"),
              "CREATE PROCEDURE ListCustomers @city varchar(30) AS SELECT name, city FROM Customer WHERE city = @city");
    ok("INSERT INTO Customer (name, city) VALUES ('Ada', 'Oslo')");
    // The altered body selects two columns, so a two-column result shows that the new text is the
    // one that runs.
    EXPECT_EQ(ok("EXEC ListCustomers 'Oslo'").sets[0].columns.size(), 2);

    // sp_rename: the catalogue and the stored header take the new name; the old name is gone.
    const ExecResult renamed = ok("EXEC sp_rename 'ListCustomers', 'CustomersOfCity'");
    // sp_rename succeeds but its first message is a caution.
    EXPECT_TRUE(renamed.messages.first().startsWith("Caution:"));
    EXPECT_TRUE(value("SELECT OBJECT_ID('ListCustomers')").isNull());
    EXPECT_EQ(value("SELECT id FROM sysobjects WHERE name = 'CustomersOfCity'").toLongLong(), id);
    EXPECT_TRUE(text("CustomersOfCity").startsWith("CREATE PROCEDURE CustomersOfCity @city"));
    EXPECT_EQ(ok("EXEC CustomersOfCity 'Oslo'").sets[0].rows.size(), 1);
    // The old name no longer resolves, so executing it fails.
    EXPECT_FALSE(run("EXEC ListCustomers 'Oslo'").error.isEmpty());

    ok("DROP PROCEDURE CustomersOfCity");
    // After the drop none of the four catalogue tables holds a row for the old id; the table name
    // is streamed so a failure says which one kept rows.
    for (const char *table : {"sysobjects", "syscomments", "syscolumns", "sysdepends"})
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = %2").arg(QLatin1String(table)).arg(id)).toInt(), 0)
            << table;
    // A second drop and an ALTER of the dropped procedure fail with different messages.
    EXPECT_TRUE(run("DROP PROCEDURE CustomersOfCity").error.startsWith("Cannot drop the procedure"));
    EXPECT_TRUE(run("ALTER PROCEDURE CustomersOfCity AS SELECT 1").error.startsWith("Invalid object name"));
    ok("CREATE PROCEDURE Twice AS SELECT 1");
    EXPECT_TRUE(run("CREATE PROCEDURE Twice AS SELECT 2").error.startsWith("There is already an object named 'Twice'"));
    // CREATE PROCEDURE after another statement in the same batch is refused.
    EXPECT_TRUE(run("SELECT 1\r\nCREATE PROCEDURE Later AS SELECT 2").error.contains("must be the first statement"));
}

TEST_F(Catalog, LongTextIsKeptIn4000CharacterPieces)
{
    // The header plus 400 lines of 56 characters plus their digits, plus "RETURN 0", add up to
    // 23524 characters.
    QString body = QStringLiteral("CREATE PROCEDURE Long AS\r\n");
    for (int i = 0; i < 400; ++i)
        body += QStringLiteral("SELECT %1 AS n -- a comment to make the text long enough\r\n").arg(i);
    body += QStringLiteral("RETURN 0");
    ok(body);
    const auto pieces = rows("SELECT colid, text FROM syscomments WHERE id = OBJECT_ID('Long') ORDER BY colid");
    // Ceiling division by 4000: (23524 + 3999) / 4000 is 6 pieces.
    ASSERT_EQ(pieces.size(), (body.size() + 3999) / 4000);
    // Every piece but the last has colid i + 1 and exactly 4000 characters; the last one holds the
    // remainder.
    for (int i = 0; i + 1 < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i][0].toInt(), i + 1);
        EXPECT_EQ(pieces[i][1].toString().size(), 4000);
    }
    EXPECT_EQ(text("Long"), body);
    // sp_helptext gives the same text line by line.
    QString joined;
    // Concatenating the rows gives back the body only if each row keeps its own line break.
    for (const auto &r : rows("EXEC sp_helptext Long"))
        joined += r[0].toString();
    EXPECT_EQ(joined, body);
    // Each of the 400 SELECTs gives its own result set; RETURN 0 gives none.
    EXPECT_EQ(ok("EXEC Long").sets.size(), 400);
}

TEST_F(Catalog, SystemProceduresAnswerWithDocumentedColumns)
{
    ok("CREATE PROCEDURE Report AS SELECT c.name, s.amount FROM Customer c JOIN Sale s ON s.customer = c.id");
    // The grant gives Report one permission row, which sp_MSobjectprivs reports at the end of the
    // test.
    ok("GRANT EXECUTE ON Report TO public");
    // Each case pairs a call with the exact header expected of its first result set. Calls without
    // EXEC rely on a procedure name at the start of a batch running it.
    struct Case {
        const char *call;
        QStringList columns;
    } const cases[] = {
        {"sp_helptext Report", {"Text"}},
        {"exec sp_helpindex Sale", {"index_name", "index_description", "index_keys"}},
        {"exec sp_depends Report", {"name", "type", "updated", "selected", "column"}},
        {"sp_depends Customer", {"name", "type"}},
        {"exec sp_MSobjectprivs 'dbo.Report'", {"action", "protecttype", "UserName", "GrantorName", "ObjectOwner",
                                                 "ObjectName"}},
        {"exec sp_columns Customer",
         {"TABLE_QUALIFIER", "TABLE_OWNER", "TABLE_NAME", "COLUMN_NAME", "DATA_TYPE", "TYPE_NAME", "PRECISION", "LENGTH",
          "SCALE", "RADIX", "NULLABLE", "REMARKS", "COLUMN_DEF", "SQL_DATA_TYPE", "SQL_DATETIME_SUB",
          "CHAR_OCTET_LENGTH", "ORDINAL_POSITION", "IS_NULLABLE", "SS_DATA_TYPE"}},
    };
    // Only the first result set is compared, since some calls give messages or further sets.
    for (const auto &c : cases) {
        const ExecResult r = ok(QString::fromLatin1(c.call));
        ASSERT_FALSE(r.sets.isEmpty()) << c.call;
        EXPECT_EQ(names(r.sets.first()), c.columns) << c.call;
    }
    // Sale is the referencing table, so 'both' finds its one foreign key to Customer.
    const ExecResult refs = ok("exec sp_MStablerefs 'Sale','actualtables', 'both', NULL");
    ASSERT_EQ(refs.sets.size(), 1);
    const QStringList cols = names(refs.sets[0]);
    // The header has 34 columns: PK_Table and FK_Table, then 16 key columns from cKeyCol1 at index
    // 2 and 16 referenced columns from cRefCol1 at index 18, so 2 + 16 + 16.
    ASSERT_EQ(cols.size(), 34);
    EXPECT_EQ(cols.mid(0, 4), QStringList({"PK_Table", "FK_Table", "cKeyCol1", "cKeyCol2"}));
    EXPECT_EQ(cols.indexOf("cRefCol1"), 18);
    ASSERT_EQ(refs.sets[0].rows.size(), 1);
    EXPECT_EQ(refs.sets[0].rows[0][0].toString(), "Customer");  // the referenced table
    EXPECT_EQ(refs.sets[0].rows[0][1].toString(), "Sale");      // the referencing one
    // Index 2 is the first key column of Sale and index 18 the first referenced column of
    // Customer.
    EXPECT_EQ(refs.sets[0].rows[0][2].toString(), "customer");
    EXPECT_EQ(refs.sets[0].rows[0][18].toString(), "id");
    // Customer holds no foreign key of its own, and the 'foreign' direction gives no row for it,
    // though Sale references it.
    EXPECT_EQ(ok("exec sp_MStablerefs 'Customer', 'actualtables', 'foreign', NULL").sets[0].rows.size(), 0);
    // The single row stands for the one GRANT: action 224 in the first column and the grantee
    // public in the third.
    const auto privs = rows("exec sp_MSobjectprivs 'dbo.Report'");
    ASSERT_EQ(privs.size(), 1);
    EXPECT_EQ(privs[0][0].toInt(), 224);
    EXPECT_EQ(privs[0][2].toString(), "public");
}

TEST_F(Catalog, HelpIndexDescribesKeysAndIndexes)
{
    // The three indexes of Sale come back in this order, which here is alphabetical: the clustered
    // one, the descending one, then the primary key.
    const auto idx = rows("sp_helpindex Sale");
    ASSERT_EQ(idx.size(), 3);
    EXPECT_EQ(idx[0][0].toString(), "IX_Sale_customer");
    EXPECT_EQ(idx[0][1].toString(), "clustered located on PRIMARY");
    EXPECT_EQ(idx[0][2].toString(), "customer");
    EXPECT_EQ(idx[1][0].toString(), "IX_Sale_made");
    EXPECT_EQ(idx[1][1].toString(), "nonclustered located on PRIMARY");
    EXPECT_EQ(idx[1][2].toString(), "made(-), customer");
    EXPECT_EQ(idx[2][0].toString(), "PK_Sale");
    EXPECT_EQ(idx[2][1].toString(), "nonclustered, unique, primary key located on PRIMARY");
    // The clustered index IX_Sale_customer is the one row with indid 1.
    EXPECT_EQ(value("SELECT COUNT(*) FROM sysindexes WHERE id = OBJECT_ID('Sale') AND indid = 1").toInt(), 1);
    // Three INSERTs in one batch; Customer gets id 1, so both Sale rows satisfy FK_Sale_Customer.
    ok("INSERT INTO Customer (name) VALUES ('a') INSERT INTO Sale (customer) VALUES (1) INSERT INTO Sale (customer) "
       "VALUES (1)");
    // The rows column follows the data: two inserted rows give 2.
    EXPECT_EQ(value("SELECT rows FROM sysindexes WHERE id = OBJECT_ID('Sale') AND indid = 1").toInt(), 2);
    ok("DELETE FROM Sale WHERE id = 1");
    // After deleting one of the two, indid < 2 finds the row count of 1 on the clustered row.
    EXPECT_EQ(value("SELECT rows FROM sysindexes WHERE id = OBJECT_ID('Sale') AND indid < 2").toInt(), 1);
    ok("DROP INDEX Sale.IX_Sale_made");
    EXPECT_EQ(rows("sp_helpindex Sale").size(), 2);
    // An index that backs a PRIMARY KEY constraint cannot be dropped with DROP INDEX.
    EXPECT_TRUE(run("DROP INDEX Sale.PK_Sale").error.contains("constraint"));
    ok("CREATE TABLE Bare (x int)");
    const ExecResult none = ok("sp_helpindex Bare");
    // A table without indexes gives no result set, only the message.
    EXPECT_TRUE(none.sets.isEmpty());
    EXPECT_EQ(none.messages, QStringList{"The object does not have any indexes."});
    EXPECT_TRUE(run("sp_helpindex Nothing").error.contains("does not exist"));
}

TEST_F(Catalog, DependsListsReferencesBothWays)
{
    // BigSales reads Sale; AddSale writes Sale and reads BigSales, so Sale is reached both
    // directly and through the view.
    ok("CREATE VIEW BigSales AS SELECT id, amount FROM Sale WHERE amount > 100");
    ok("CREATE PROCEDURE AddSale @c int, @a decimal(10,2) AS INSERT INTO Sale (customer, amount) VALUES (@c, @a) "
       "SELECT * FROM BigSales");
    const ExecResult r = ok("sp_depends AddSale");
    ASSERT_EQ(r.sets.size(), 1);
    EXPECT_EQ(r.messages.first(), "In the current database, the specified object references the following:");
    const auto refs = r.sets[0].rows;
    QStringList seen;
    for (const auto &row : refs)
        seen << row[0].toString() + QLatin1Char('|') + row[1].toString() + QLatin1Char('|') + row[2].toString() +
                    QLatin1Char('|') + row[4].toString();
    // Sale is updated through the column customer; BigSales is only read, through amount.
    EXPECT_TRUE(seen.contains("dbo.Sale|user table|yes|customer")) << seen.join(" ").toStdString();
    EXPECT_TRUE(seen.contains("dbo.BigSales|view|no|amount")) << seen.join(" ").toStdString();
    EXPECT_FALSE(seen.join(" ").contains("dbo.Customer")) << "a column named like a table is no reference";
    // The reverse direction lists the objects that use Sale, in this order.
    const auto by = rows("sp_depends Sale");
    QStringList users;
    for (const auto &row : by)
        users << row[0].toString() + QLatin1Char('|') + row[1].toString();
    EXPECT_EQ(users, QStringList({"dbo.AddSale|stored procedure", "dbo.BigSales|view"}));
    // GO puts sp_depends at the start of its own batch, where a procedure name alone runs it.
    const ExecResult alone = ok("CREATE TABLE Alone (x int)\r\nGO\r\nsp_depends Alone");
    EXPECT_TRUE(alone.sets.isEmpty());
    EXPECT_EQ(alone.messages, QStringList{"Object does not reference any object, and no objects reference it."});
}

TEST_F(Catalog, RenameTablesColumnsAndViews)
{
    ok("INSERT INTO Customer (name, city) VALUES ('Ada', 'Oslo')");
    ok("CREATE VIEW OsloCustomers AS SELECT name FROM Customer WHERE city = 'Oslo'");
    // With 'COLUMN' the rename reaches both syscolumns and the data, which is then read under the
    // new name.
    ok("EXEC sp_rename 'Customer.city', 'town', 'COLUMN'");
    EXPECT_EQ(value("SELECT COUNT(*) FROM syscolumns WHERE id = OBJECT_ID('Customer') AND name = 'town'").toInt(), 1);
    EXPECT_EQ(value("SELECT town FROM Customer").toString(), "Oslo");
    ok("EXEC sp_rename 'OsloCustomers', 'CustomersInOslo'");
    EXPECT_EQ(value("SELECT name FROM CustomersInOslo").toString(), "Ada");
    EXPECT_TRUE(run("SELECT * FROM OsloCustomers").error.startsWith("Invalid object name"));
    // Renaming onto the name of another object fails.
    EXPECT_TRUE(run("EXEC sp_rename 'Customer', 'Sale'").error.contains("already in use"));
    ok("EXEC sp_rename 'Customer', 'Client'");
    // The foreign key of Sale follows the table.
    EXPECT_EQ(value("SELECT o.name FROM sysforeignkeys k JOIN sysobjects o ON o.id = k.rkeyid").toString(), "Client");
    // The key still holds after the rename: customer 99 does not exist, while customer 1, Ada,
    // does.
    EXPECT_FALSE(run("INSERT INTO Sale (customer, amount) VALUES (99, 1)").error.isEmpty());
    ok("INSERT INTO Sale (customer, amount) VALUES (1, 1)");
}

TEST_F(Catalog, AlterTableKeepsRowsAndChecksNewKeys)
{
    ok("INSERT INTO Customer (name) VALUES ('Ada') INSERT INTO Customer (name) VALUES ('Bob')");
    ok("INSERT INTO Sale (customer, amount) VALUES (1, 5)");
    // Adding a NOT NULL column with a default fills both existing rows with 0; one ALTER adds two
    // columns.
    ok("ALTER TABLE Customer ADD vip bit NOT NULL CONSTRAINT DF_Customer_vip DEFAULT (0), note varchar(10) NULL");
    EXPECT_EQ(value("SELECT COUNT(*) FROM Customer WHERE vip = 0").toInt(), 2);
    // Three original columns plus vip and note give 5.
    EXPECT_EQ(value("SELECT COUNT(*) FROM syscolumns WHERE id = OBJECT_ID('Customer')").toInt(), 5);
    ok("ALTER TABLE Customer ADD CONSTRAINT UQ_Customer_name UNIQUE (name)");
    // 'ada' collides with 'Ada' because the unique check ignores case.
    EXPECT_FALSE(run("INSERT INTO Customer (name) VALUES ('ada')").error.isEmpty());
    ok("ALTER TABLE Customer ALTER COLUMN note varchar(20) NULL");
    ok("UPDATE Customer SET note = '12345678901234567890' WHERE id = 1");
    // Widening note to 20 allowed the 20-character value; shrinking to 5 would cut it and is
    // refused.
    EXPECT_TRUE(run("ALTER TABLE Customer ALTER COLUMN note varchar(5) NULL").error.contains("truncated"));
    ok("CREATE TABLE Tag (customer int, tag varchar(5))");
    ok("INSERT INTO Tag VALUES (7, 'x')");
    // Tag's row with customer 7 has no match in Customer, so the constraint is refused and, as the
    // next check shows, not left in the catalogue.
    EXPECT_TRUE(run("ALTER TABLE Tag ADD CONSTRAINT FK_Tag FOREIGN KEY (customer) REFERENCES Customer (id)")
                    .error.contains("FOREIGN KEY"));
    EXPECT_TRUE(value("SELECT OBJECT_ID('FK_Tag')").isNull());
    ok("ALTER TABLE Customer DROP CONSTRAINT UQ_Customer_name");
    // With UQ_Customer_name dropped, 'ada' goes in, making three customers.
    ok("INSERT INTO Customer (name) VALUES ('ada')");
    // vip still has its default constraint DF_Customer_vip, so it cannot be dropped.
    EXPECT_TRUE(run("ALTER TABLE Customer DROP COLUMN vip").error.contains("objects access this column"));
    ok("ALTER TABLE Customer DROP COLUMN note");
    EXPECT_EQ(value("SELECT COUNT(*) FROM Customer").toInt(), 3);
    EXPECT_EQ(value("SELECT SUM(amount) FROM Sale").toInt(), 5);
    // Customer is referenced by FK_Sale_Customer, so it cannot be dropped alone.
    EXPECT_TRUE(run("DROP TABLE Customer").error.contains("referenced by a FOREIGN KEY"));
    // Dropping Sale first in the same batch removes the reference, so Customer can follow.
    ok("DROP TABLE Sale DROP TABLE Customer");
    // No object is left whose parent_obj names a table that no longer exists, so constraints and
    // the like went with their tables.
    EXPECT_EQ(value("SELECT COUNT(*) FROM sysobjects WHERE parent_obj <> 0 AND parent_obj NOT IN (SELECT id FROM "
                    "sysobjects)").toInt(), 0);
}

TEST_F(Catalog, ViewsFunctionsAndTriggersAreStoredAndReal)
{
    // The column list names the view's columns; total is a SUM over a decimal, and its syscolumns
    // xtype is 106, the same value the engine test expects for a decimal column made by SELECT
    // INTO.
    ok("CREATE VIEW SaleTotals (customer, total) AS SELECT customer, SUM(amount) FROM Sale GROUP BY customer");
    EXPECT_EQ(value("SELECT xtype FROM sysobjects WHERE name = 'SaleTotals'").toString(), "V");
    EXPECT_EQ(value("SELECT sysstat & 0xf FROM sysobjects WHERE name = 'SaleTotals'").toInt(), 2);
    const auto cols = rows("SELECT name, xtype FROM syscolumns WHERE id = OBJECT_ID('SaleTotals') ORDER BY colid");
    ASSERT_EQ(cols.size(), 2);
    EXPECT_EQ(cols[1][0].toString(), "total");
    EXPECT_EQ(cols[1][1].toInt(), 106);
    ok("INSERT INTO Customer (name) VALUES ('Ada') INSERT INTO Sale (customer, amount) VALUES (1, 2.5)");
    // With one sale of 2.5 the view's total is 2.5.
    EXPECT_DOUBLE_EQ(value("SELECT total FROM SaleTotals").toDouble(), 2.5);
    ok("ALTER VIEW SaleTotals (customer, total) AS SELECT customer, COUNT(*) FROM Sale GROUP BY customer");
    // After ALTER VIEW the same column counts rows instead, giving 1.
    EXPECT_EQ(value("SELECT total FROM SaleTotals").toInt(), 1);
    // Every view column needs a name, and an unnamed expression has none.
    EXPECT_TRUE(run("CREATE VIEW Bad AS SELECT 1 + 1").error.contains("no column name"));

    // The trigger covers INSERT and DELETE but not UPDATE.
    ok("CREATE TRIGGER trSale ON Sale FOR INSERT, DELETE AS UPDATE Customer SET city = 'active'");
    // The comparisons in the select list give 1 or 0: the parent table's instrig and deltrig must
    // hold the trigger's id, and updtrig none.
    const auto tr = rows("SELECT o.xtype, o.sysstat & 0xf, OBJECT_NAME(o.parent_obj), t.instrig = o.id, "
                         "t.deltrig = o.id, t.updtrig FROM sysobjects o JOIN sysobjects t ON t.id = o.parent_obj "
                         "WHERE o.name = 'trSale'");
    ASSERT_EQ(tr.size(), 1);
    EXPECT_EQ(tr[0][0].toString(), "TR");
    EXPECT_EQ(tr[0][1].toInt(), 8);
    EXPECT_EQ(tr[0][2].toString(), "Sale");
    EXPECT_EQ(tr[0][3].toInt(), 1);
    EXPECT_EQ(tr[0][4].toInt(), 1);
    EXPECT_EQ(tr[0][5].toInt(), 0);
    ok("INSERT INTO Sale (customer, amount) VALUES (1, 1)");
    // The insert fires the trigger, which sets city for every customer, here Ada alone.
    EXPECT_EQ(value("SELECT city FROM Customer").toString(), "active");
    ok("DROP TRIGGER trSale");
    // Dropping the trigger resets the table's instrig to 0.
    EXPECT_EQ(value("SELECT instrig FROM sysobjects WHERE name = 'Sale'").toInt(), 0);

    ok("CREATE FUNCTION dbo.Double (@x int) RETURNS int AS BEGIN RETURN @x * 2 END");
    EXPECT_EQ(value("SELECT xtype FROM sysobjects WHERE name = 'Double'").toString(), "FN");
    EXPECT_EQ(value("SELECT dbo.Double(21)").toInt(), 42);
    EXPECT_EQ(value("SELECT OBJECTPROPERTY(OBJECT_ID('Double'), 'IsScalarFunction')").toInt(), 1);
}

TEST_F(Catalog, NoExecChecksWithoutCreating)
{
    // Under NOEXEC the batches are checked but not run, so no procedure is made, no row is
    // inserted and no result set comes back.
    const ExecResult check = ok("SET NOEXEC ON\r\nGO\r\nCREATE PROCEDURE Checked AS SELECT name FROM Customer\r\nGO\r\n"
                                "INSERT INTO Customer (name) VALUES ('x')\r\nSET NOEXEC ON\r\nGO");
    EXPECT_TRUE(check.sets.isEmpty());
    // The setting outlasts the command, so it is turned off before the checks below.
    ok("SET NOEXEC OFF");
    EXPECT_TRUE(value("SELECT OBJECT_ID('Checked')").isNull());
    EXPECT_EQ(value("SELECT COUNT(*) FROM Customer").toInt(), 0);
    // Errors are still found.
    EXPECT_FALSE(run("SET NOEXEC ON\r\nGO\r\nSELECT nothing FROM Customer\r\nGO\r\nSET NOEXEC OFF").error.isEmpty());
    // Turned off again in case the failing run left NOEXEC on.
    ok("SET NOEXEC OFF");
    EXPECT_FALSE(run("SET NOEXEC ON\r\nGO\r\nCREATE PROCEDURE Broken AS SELECT FROM\r\nGO\r\nSET NOEXEC OFF").error.isEmpty());
    ok("SET NOEXEC OFF");
}

TEST_F(Catalog, QuotedIdentifierSettingTravelsWithTheProcedure)
{
    ok("SET QUOTED_IDENTIFIER OFF");
    // With QUOTED_IDENTIFIER OFF, "hello" is a string literal in the stored body.
    ok("CREATE PROCEDURE Greeting AS SELECT \"hello\" AS g");
    ok("SET QUOTED_IDENTIFIER ON");
    // The procedure runs with the setting it was created under, not the current ON.
    EXPECT_EQ(value("EXEC Greeting").toString(), "hello");
    EXPECT_EQ(value("SELECT OBJECTPROPERTY(OBJECT_ID('Greeting'), 'ExecIsQuotedIdentOn')").toInt(), 0);
    EXPECT_TRUE(run("SELECT \"hello\"").error.contains("hello"));  // a name again now
}

// A view names its tables: once one is renamed or dropped, using the view is msg 208 for that name, as SQL Server
// answers; a table of that name brings it back.
TEST_F(Catalog, ViewOfARenamedOrDroppedTableIsAnInvalidObject)
{
    ok("INSERT INTO Customer (name, city) VALUES ('Ada', 'Oslo')");
    ok("CREATE VIEW CustomerNames AS SELECT name FROM Customer");
    ok("CREATE VIEW OsloNames AS SELECT name FROM CustomerNames WHERE name LIKE 'A%'");
    // Checks that a statement raises exactly one error event numbered 208, and that the command's
    // error names the missing table rather than the view.
    auto expectInvalid = [&](const char *sql, const char *name) {
        const ExecResult r = run(QString::fromUtf8(sql));
        const auto errors = std::count_if(r.events.cbegin(), r.events.cend(), [](const ExecEvent &e) {
            return e.kind == ExecEvent::Error && e.number == 208;
        });
        EXPECT_EQ(errors, 1) << sql << ": " << r.error.toStdString();
        EXPECT_EQ(r.error, QStringLiteral("Invalid object name '%1'.").arg(QString::fromUtf8(name))) << sql;
    };
    ok("EXEC sp_rename 'Customer', 'Client'");
    // The three statements use the view directly, through a second view, and inside a join.
    expectInvalid("SELECT * FROM CustomerNames", "Customer");
    expectInvalid("SELECT * FROM OsloNames", "Customer");
    expectInvalid("SELECT COUNT(*) FROM Sale s JOIN CustomerNames c ON c.name = s.id", "Customer");
    EXPECT_EQ(value("SELECT name FROM Client").toString(), "Ada");
    ok("EXEC sp_rename 'Client', 'Customer'");
    // Renaming the table back makes both views work again.
    EXPECT_EQ(value("SELECT name FROM OsloNames").toString(), "Ada");

    ok("CREATE TABLE Extra (x int)");
    ok("CREATE VIEW ExtraView AS SELECT x FROM Extra");
    ok("DROP TABLE Extra");
    // A dropped table gives the same error through its view; creating a table of the same name
    // brings the view back.
    expectInvalid("SELECT * FROM ExtraView", "Extra");
    ok("CREATE TABLE Extra (x int)");
    ok("INSERT INTO Extra VALUES (7)");
    EXPECT_EQ(value("SELECT x FROM ExtraView").toInt(), 7);

    // On the sample database: its views over a renamed table.
    const QString sample = testsupport::freshSampleServer();
    if (sample.isEmpty())
        GTEST_SKIP() << "the build has no sample server";
    QString err;
    // db is replaced, so the rest of the test runs against the sample server's Sales database, not
    // Shop.
    db = testsupport::openEmbedded(sample, QStringLiteral("Sales"), &err);
    ASSERT_TRUE(db) << err.toStdString();
    ok("EXEC sp_rename 'Orders', 'OldOrders'");
    expectInvalid("SELECT * FROM vwOrderTotals", "Orders");
    EXPECT_GT(value("SELECT COUNT(*) FROM OldOrders").toInt(), 0);
}
