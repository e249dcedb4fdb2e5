// The shipped sample server and profiles: every profile item is present with the markers the catalogue code
// relies on, the MSSQL items run unchanged on a fresh copy of SAMPLE, and the sample database behaves as its
// procedures and triggers say.
#include "platform/data/Provider.h"
#include "sampleserver/tests/embedded_fixture.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ado;

namespace {

// Reads Profiles/<name>.TXT under the program folder as Latin-1. An absent or unreadable file
// gives an empty string, which the callers' size and emptiness checks then reject.
QString profileText(const QString &name)
{
    QFile f(testsupport::programFolder() + QStringLiteral("/Profiles/") + name + QStringLiteral(".TXT"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readAll());
}

// An item as the profile reader finds it: after a line break, the name and "{", up to a line break and "}".
QString item(const QString &profile, const QString &name)
{
    // The search needs a CR LF before the name and "{" right after it, so looking for "Table"
    // never lands on "Tables{". An item on the very first line of a file, with no line break
    // before it, is not found.
    const int at = profile.indexOf(QStringLiteral("\r\n") + name + QLatin1Char('{'));
    if (at < 0)
        return QString();
    // Skips the CR LF, the name and the "{". For "\r\nTable{" found at 0, body is 2 + 5 + 1 = 8. A
    // value that starts on the next line therefore begins with its own CR LF.
    const int body = at + 2 + name.size() + 1;
    // The end is the first CR LF followed by "}" after the match. A value that itself holds a line
    // starting with "}" would be cut there.
    const int end = profile.indexOf(QStringLiteral("\r\n}"), at + 2);
    return end < 0 ? QString() : profile.mid(body, end - body);
}

// The markers filled as the catalogue routines fill them without an owner filter.
QString fill(QString sql, const QString &param)
{
    // Only the first "?" is replaced, while every "..." is removed. With param "X", the text "a ?
    // b ? ..." becomes "a X b ? ".
    const int q = sql.indexOf(QLatin1Char('?'));
    if (q >= 0)
        sql.replace(q, 1, param);
    sql.remove(QStringLiteral("..."));
    return sql;
}

// The twelve item names that each profile must carry with a value of at least two characters.
const char *const kItems[] = {"Connect", "Procedures", "SkipProcs", "Tables", "SkipTables", "Procedure",
                              "Table", "FieldTypes", "Analyzer", "Editor", "ShiftSpace", "InLine"};

// Works on a fresh copy of the sample server opened on Sales, and also loads the MSSQL profile
// text that the tests fill and run. A missing sample server fails SetUp instead of skipping the
// test.
class Sample : public EmbeddedSqlTest {
protected:
    void SetUp() override
    {
        const QString folder = testsupport::freshSampleServer();
        ASSERT_FALSE(folder.isEmpty()) << "the build has no sample server in "
                                       << testsupport::sampleServerSource().toStdString();
        // Gives each command of these tests up to 60 seconds, set before the database is opened.
        timeoutSeconds = 60;
        QString err;
        db = testsupport::openEmbedded(folder, QStringLiteral("Sales"), &err);
        ASSERT_TRUE(db) << err.toStdString();
        mssql = profileText(QStringLiteral("MSSQL"));
        ASSERT_FALSE(mssql.isEmpty());
    }

    // Turns one column, the first by default, of every row that rows returns into a list of
    // strings.
    QStringList column(const QString &sql, int col = 0)
    {
        QStringList out;
        for (const auto &r : rows(sql))
            out << r[col].toString();
        return out;
    }
    // GetFieldTypeName: the profile's name of an ADO type code, else the code.
    QString typeName(int code)
    {
        // Wrapping FieldTypes in CR LF on both sides lets the first and last lines be found by the
        // same "\r\ncode=" key. The leading CR LF also keeps code 31 from matching inside "131=".
        const QString list = QStringLiteral("\r\n") + item(mssql, QStringLiteral("FieldTypes")) + QStringLiteral("\r\n");
        const QString key = QStringLiteral("\r\n%1=").arg(code);
        // With code 131 and the line "131=decimal", the key "\r\n131=" is found, and the name runs
        // from after "=" to the next CR LF, giving "decimal".
        const int at = list.indexOf(key);
        // An unknown code comes back as its own number, which
        // FieldTypesNameEveryColumnTypeOfTheSample treats as the sign of a missing name.
        if (at < 0)
            return QString::number(code);
        const int from = at + key.size();
        return list.mid(from, list.indexOf(QStringLiteral("\r\n"), from) - from);
    }

    QString mssql;
};

} // namespace

TEST(SampleProfiles, EveryItemIsThereWithTheMarkersTheCatalogueUses)
{
    for (const QString name : {QStringLiteral("MSSQL"), QStringLiteral("ORACLE")}) {
        SCOPED_TRACE(name.toStdString());
        const QString p = profileText(name);
        // At least two characters, so that the later item searches run on a file that was actually
        // read.
        ASSERT_GE(p.size(), 2);
        // Matches any LF preceded by a character other than CR. A lone LF as the very first
        // character is not caught, because the class needs one character before it.
        EXPECT_FALSE(p.contains(QRegularExpression(QStringLiteral("[^\\r]\\n")))) << "line breaks are CR LF";
        for (const char *n : kItems)
            EXPECT_GE(item(p, QLatin1String(n)).size(), 2) << n;
        // Values used as command lines or connection strings start on the item's own line.
        for (const char *n : {"Connect", "Analyzer", "Editor"}) {
            // These values must sit on the same line as "{": a leading CR or any LF anywhere would
            // end up inside a command line or connection string.
            const QString v = item(p, QLatin1String(n));
            EXPECT_FALSE(v.startsWith(QLatin1Char('\r'))) << n;
            EXPECT_FALSE(v.contains(QLatin1Char('\n'))) << n;
        }
        for (const char *n : {"Analyzer", "Editor"})
            for (const char *marker : {"@Input", "@Server", "@Database"})
                EXPECT_TRUE(item(p, QLatin1String(n)).contains(QLatin1String(marker))) << n << " " << marker;
        EXPECT_TRUE(item(p, QStringLiteral("Procedure")).contains(QStringLiteral(" order by ")));
        const QString tables = item(p, QStringLiteral("Tables"));
        // Tables has exactly one "?", which fill replaces with the object type. Procedures has
        // none, so fill changes it only by removing "...".
        EXPECT_EQ(tables.count(QLatin1Char('?')), 1);
        EXPECT_FALSE(item(p, QStringLiteral("Procedures")).contains(QLatin1Char('?')));
        // Every non-empty FieldTypes line must be digits, "=", then a non-blank character, the
        // form that typeName splits.
        for (const QString &line : item(p, QStringLiteral("FieldTypes")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+=\\S")).match(line).hasMatch()) << line.toStdString();
        const QStringList snippets = item(p, QStringLiteral("ShiftSpace")).split(QStringLiteral("\r\n"));
        // At least two ShiftSpace lines must start with a blank and then "select", compared
        // without regard to case.
        EXPECT_GE(snippets.filter(QRegularExpression(QStringLiteral("^ select"), QRegularExpression::CaseInsensitiveOption)).size(), 2);
    }
    const QString m = profileText(QStringLiteral("MSSQL"));
    EXPECT_TRUE(item(m, QStringLiteral("Analyzer")).startsWith(QStringLiteral("sqlrun -S @Server -d @Database -i @Input")));
    EXPECT_TRUE(item(m, QStringLiteral("Editor")).contains(QStringLiteral("@Output")));
    EXPECT_TRUE(item(m, QStringLiteral("Connect")).contains(QStringLiteral("Initial Catalog=")));
    EXPECT_TRUE(item(m, QStringLiteral("Connect")).contains(QStringLiteral("Data Source=")));
    // filter matches substrings, so this counts the lines that contain "131=decimal"; exactly one
    // is required.
    EXPECT_EQ(item(m, QStringLiteral("FieldTypes")).split(QStringLiteral("\r\n")).filter(QStringLiteral("131=decimal")).size(), 1);
    // Item names are told apart by case and by length: Table is not Tables.
    EXPECT_NE(item(m, QStringLiteral("Table")), item(m, QStringLiteral("Tables")));

    const QString o = profileText(QStringLiteral("ORACLE"));
    const QString procs = item(o, QStringLiteral("Procedures"));
    // The three checks that follow are on substrings of the Oracle Procedures item exactly as the
    // profile spells them, blanks and quotes included.
    EXPECT_TRUE(procs.contains(QStringLiteral(" OBJECT_NAME,OBJECT_TYPE,STATUS ")));  // the mark mode and its removal
    EXPECT_TRUE(procs.contains(QStringLiteral("in ('PROCEDURE','FUNCTION')")));       // package mode replaces it
    EXPECT_TRUE(procs.contains(QStringLiteral("...")));
    EXPECT_TRUE(procs.contains(QStringLiteral("OWNER<>'SYS' AND")));
    EXPECT_TRUE(procs.contains(QStringLiteral("'.  '")));  // owner, a point and two blanks, then the name
    const QString text = item(o, QStringLiteral("Procedure"));
    EXPECT_TRUE(text.contains(QStringLiteral(" all_source ")));
    EXPECT_TRUE(text.contains(QStringLiteral(" name=")));
    EXPECT_TRUE(item(o, QStringLiteral("Connect")).contains(QStringLiteral("MSDAORA")));
    // The Oracle connect string must carry no password.
    EXPECT_FALSE(item(o, QStringLiteral("Connect")).contains(QStringLiteral("Password=")));
}

TEST_F(Sample, MssqlItemsRunUnchangedOnTheSampleServer)
{
    // An empty param only strips "..." from Procedures. The result must list 22 routines,
    // including the named procedures and functions but not the trigger.
    const QStringList procs = column(fill(item(mssql, QStringLiteral("Procedures")), QString()));
    EXPECT_EQ(procs.size(), 22);
    for (const char *n : {"spPlaceOrder", "spGetCustomer", "spCustomerBalance", "fnOrderTotal", "fnCustomerOrders"})
        EXPECT_TRUE(procs.contains(QLatin1String(n))) << n;
    EXPECT_FALSE(procs.contains(QStringLiteral("trOrders_Shipped")));
    QStringList sorted = procs;
    // Sorting a copy without regard to case and comparing it with the original shows the query
    // already returns names in that order.
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(procs, sorted);

    const QString tables = item(mssql, QStringLiteral("Tables"));
    // The same Tables item, filled with TABLE, VIEW or SYSTEM TABLE, lists the 12 tables, the 5
    // views and the catalogue tables.
    EXPECT_EQ(column(fill(tables, QStringLiteral("TABLE"))),
              QStringList({"Categories", "Customers", "Employees", "Order Details", "Orders", "Payments", "PriceHistory",
                           "Products", "Regions", "Shippers", "StockMovements", "Suppliers"}));
    EXPECT_EQ(column(fill(tables, QStringLiteral("VIEW"))),
              QStringList({"vwCustomerSales", "vwEmployeeSales", "vwOpenOrders", "vwOrderTotals", "vwProductStock"}));
    const QStringList system = column(fill(tables, QStringLiteral("SYSTEM TABLE")));
    for (const char *n : {"sysobjects", "syscolumns", "syscomments", "sysdepends", "sysindexes"})
        EXPECT_TRUE(system.contains(QLatin1String(n))) << n;

    // Procedure: the rows of the text in order; with the owner condition put before " order by ".
    const QString procedure = item(mssql, QStringLiteral("Procedure"));
    QString helptext;
    // The rows of sp_helptext, joined, are the reference text. The Procedure item filled with the
    // same name must give that text when its rows are joined in order.
    for (const auto &r : rows(QStringLiteral("sp_helptext spLowStock")))
        helptext += r[0].toString();
    EXPECT_EQ(column(fill(procedure, QStringLiteral("spLowStock"))).join(QString()), helptext);
    EXPECT_TRUE(helptext.startsWith(QStringLiteral("CREATE PROCEDURE spLowStock")));
    QString owned = fill(procedure, QStringLiteral("vwOpenOrders"));
    // The owner condition goes in before the first " order by ". With dbo the view's text comes
    // back, and with guest nothing does.
    owned.insert(owned.indexOf(QStringLiteral(" order by ")), QStringLiteral(" and OWNER='dbo'"));
    EXPECT_TRUE(column(owned).join(QString()).startsWith(QStringLiteral("CREATE VIEW vwOpenOrders")));
    QString other = fill(procedure, QStringLiteral("vwOpenOrders"));
    other.insert(other.indexOf(QStringLiteral(" order by ")), QStringLiteral(" and OWNER='guest'"));
    EXPECT_TRUE(column(other).isEmpty());
    // The Procedure item also gives a trigger's text, here the part that checks whether UnitPrice
    // was updated.
    EXPECT_TRUE(column(fill(procedure, QStringLiteral("trProducts_Price"))).join(QString()).contains(QStringLiteral("IF UPDATE(UnitPrice)")));

    // Table: the result's columns are the table's fields; a name with a blank comes in double quotes.
    const ExecResult fields = ok(fill(item(mssql, QStringLiteral("Table")), QStringLiteral("\"Order Details\"")));
    // One result set with no rows: only the column descriptions of the Table item's result are
    // used.
    ASSERT_EQ(fields.sets.size(), 1);
    EXPECT_TRUE(fields.sets[0].rows.isEmpty());
    QStringList lines;
    for (const auto &c : fields.sets[0].columns) {
        // Each column becomes name,type,size, except a decimal with a non-zero scale, which shows
        // precision.scale. UnitPrice with precision 10 and scale 2 gives "UnitPrice,decimal,10.2",
        // and an int with definedSize 4 gives "OrderID,int,4".
        const QString type = typeName(c.type);
        lines << (type == QLatin1String("decimal") && c.numericScale != 0
                      ? QStringLiteral("%1,decimal,%2.%3").arg(c.name).arg(c.precision).arg(c.numericScale)
                      : QStringLiteral("%1,%2,%3").arg(c.name, type).arg(c.definedSize));
    }
    EXPECT_EQ(lines, QStringList({"OrderID,int,4", "ProductID,int,4", "UnitPrice,decimal,10.2", "Quantity,smallint,2",
                                  "Discount,decimal,4.2"}));
}

TEST_F(Sample, FieldTypesNameEveryColumnTypeOfTheSample)
{
    const QString tables = item(mssql, QStringLiteral("Tables"));
    QStringList names = column(fill(tables, QStringLiteral("TABLE"))) + column(fill(tables, QStringLiteral("VIEW")));
    // 12 tables and 5 views, as listed in MssqlItemsRunUnchangedOnTheSampleServer.
    ASSERT_EQ(names.size(), 17);
    for (const QString &t : names) {
        // Names with a blank go in double quotes, as "Order Details" does above.
        const QString quoted = t.contains(QLatin1Char(' ')) ? QLatin1Char('"') + t + QLatin1Char('"') : t;
        const ExecResult r = ok(fill(item(mssql, QStringLiteral("Table")), quoted));
        ASSERT_EQ(r.sets.size(), 1) << t.toStdString();
        // typeName returns the bare code only when FieldTypes has no entry for it, so inequality
        // means each column type of every table and view is named.
        for (const auto &c : r.sets[0].columns)
            EXPECT_NE(typeName(c.type), QString::number(c.type)) << t.toStdString() << "." << c.name.toStdString();
    }
}

TEST_F(Sample, TheSampleDatabaseIsComplete)
{
    // Counts objects per xtype into a hash. A kind with no objects reads as 0 through
    // QHash::value.
    const auto kinds = rows("SELECT xtype, COUNT(*) FROM sysobjects WHERE category & 2 = 0 GROUP BY xtype");
    QHash<QString, int> count;
    for (const auto &r : kinds)
        count.insert(r[0].toString(), r[1].toInt());
    // U, V, P, FN or IF, TR and F are the user tables, views, procedures, functions, triggers and
    // foreign keys, counted by their sysobjects xtype.
    EXPECT_EQ(count.value("U"), 12);
    EXPECT_EQ(count.value("V"), 5);
    EXPECT_GE(count.value("P"), 15);
    EXPECT_EQ(count.value("FN") + count.value("IF"), 4);
    EXPECT_EQ(count.value("TR"), 4);
    EXPECT_GE(count.value("F"), 13);
    // sysindexes rows with indid from 2 to 250 are the nonclustered indexes.
    EXPECT_GE(value("SELECT COUNT(*) FROM sysindexes WHERE indid BETWEEN 2 AND 250").toInt(), 10);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Customers").toInt(), 250);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Products").toInt(), 80);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Orders").toInt(), 1500);
    const int lines = value("SELECT COUNT(*) FROM [Order Details]").toInt();
    EXPECT_GT(lines, 3000);
    const int total = value("SELECT (SELECT COUNT(*) FROM Customers) + (SELECT COUNT(*) FROM Orders) + "
                            "(SELECT COUNT(*) FROM [Order Details]) + (SELECT COUNT(*) FROM Payments) + "
                            "(SELECT COUNT(*) FROM StockMovements)").toInt();
    EXPECT_GT(total, 5000);
    // The triggers ran while the rows were loaded: every sale left a movement, the cancelled order gave its goods back.
    const int sales = value("SELECT COUNT(*) FROM StockMovements WHERE Reason = 'Sale'").toInt();
    const int returns = value("SELECT COUNT(*) FROM StockMovements WHERE Reason = 'Return'").toInt();
    // Each loaded order line left one Sale movement. Cancelling an order deletes its lines and
    // adds one Return per line, as CancellingReturnsTheGoodsAndPriceChangesKeepHistory shows, so
    // Sale movements equal the remaining lines plus the Returns.
    EXPECT_EQ(sales, lines + returns);
    EXPECT_GT(returns, 0);
    // Order 1499 is the cancelled one in the loaded data.
    EXPECT_EQ(value("SELECT Status FROM Orders WHERE OrderID = 1499").toString(), "C");
    EXPECT_EQ(value("SELECT COUNT(*) FROM PriceHistory").toInt(), 3);
    // sysindexes knows each table's row count, as the usual row-count query reads it.
    const auto counted = rows("SELECT o.name, i.rows FROM sysobjects o JOIN sysindexes i ON i.id = o.id AND i.indid < 2 "
                              "WHERE o.xtype = 'U'");
    // Exactly the 12 user tables have an indid 0 or 1 row. Its rows column must match COUNT(*),
    // with brackets so that "Order Details" can be named.
    ASSERT_EQ(counted.size(), 12);
    for (const auto &r : counted)
        EXPECT_EQ(r[1].toInt(), value(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(r[0].toString())).toInt())
            << r[0].toString().toStdString();
    // Stock equals what came in less what went out.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Products p WHERE p.UnitsInStock <> (SELECT 1000 + (p.CategoryID * 97 + "
                    "((p.ProductID - 1) % 10) * 53) % 500 + ISNULL(SUM(m.Quantity), 0) FROM StockMovements m WHERE "
                    "m.ProductID = p.ProductID)").toInt(), 0);
}

TEST_F(Sample, PlacingAnOrderMovesStockThroughTheTrigger)
{
    // Stock and price are read first so that the order's effects can be measured against them.
    const int stock = value("SELECT UnitsInStock FROM Products WHERE ProductID = 10").toInt();
    const double price = value("SELECT UnitPrice FROM Products WHERE ProductID = 10").toDouble();
    // Places an order for customer 3 and 5 units of product 10. The new order id comes back
    // through the OUTPUT parameter and the return code through @rc, and the SELECT returns both as
    // one row.
    const auto placed = rows("DECLARE @id int, @rc int\r\nEXEC @rc = spPlaceOrder 3, 2, 10, 5, @id OUTPUT\r\n"
                             "SELECT @id, @rc");
    const int id = placed[0][0].toInt();
    // 1501 is one past the 1500 orders loaded into the sample.
    EXPECT_EQ(id, 1501);
    EXPECT_EQ(placed[0][1].toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT CustomerID FROM Orders WHERE OrderID = %1").arg(id)).toInt(), 3);
    EXPECT_EQ(value("SELECT UnitsInStock FROM Products WHERE ProductID = 10").toInt(), stock - 5);
    const auto moved = rows(QStringLiteral("SELECT Quantity, Reason FROM StockMovements WHERE OrderID = %1").arg(id));
    ASSERT_EQ(moved.size(), 1);
    // A sale is recorded as a negative movement of the quantity sold, -5 here.
    EXPECT_EQ(moved[0][0].toInt(), -5);
    EXPECT_EQ(moved[0][1].toString(), "Sale");
    const ExecResult details = ok(QStringLiteral("EXEC spOrderDetails %1").arg(id));
    ASSERT_EQ(details.sets.size(), 2);
    // spOrderDetails returns two sets. The sixth column of the first and the first column of the
    // second both equal price × 5 for this one-line order.
    EXPECT_DOUBLE_EQ(details.sets[0].rows[0][5].toDouble(), price * 5);
    EXPECT_DOUBLE_EQ(details.sets[1].rows[0][0].toDouble(), price * 5);
    EXPECT_EQ(run("EXEC spOrderDetails 99999").error, "Order 99999 does not exist.");
}

TEST_F(Sample, AnOrderBeyondTheStockIsRefusedAndRolledBack)
{
    const int orders = value("SELECT COUNT(*) FROM Orders").toInt();
    const int stock = value("SELECT UnitsInStock FROM Products WHERE ProductID = 10").toInt();
    // 30000 units is beyond the stock of product 10. The error message names the stock left, @id
    // stays NULL and @rc is 2.
    const ExecResult r = run("DECLARE @id int, @rc int\r\nEXEC @rc = spPlaceOrder 3, 2, 10, 30000, @id OUTPUT\r\n"
                             "SELECT @id, @rc");
    EXPECT_EQ(r.error, QStringLiteral("Not enough stock for product 10: %1 left.").arg(stock));
    ASSERT_EQ(r.sets.size(), 1);
    EXPECT_TRUE(r.sets[0].rows[0][0].isNull());
    EXPECT_EQ(r.sets[0].rows[0][1].toInt(), 2);
    // The order count is unchanged and @@TRANCOUNT is 0, so the procedure left no order behind and
    // no transaction open.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Orders").toInt(), orders);
    EXPECT_EQ(value("SELECT @@TRANCOUNT").toInt(), 0);
}

TEST_F(Sample, CancellingReturnsTheGoodsAndPriceChangesKeepHistory)
{
    // Records each line's product, quantity and current stock before cancelling. Afterwards each
    // stock must have grown by its quantity, for example 900 plus 4 gives 904.
    const auto lines = rows("SELECT d.ProductID, d.Quantity, p.UnitsInStock FROM [Order Details] d JOIN Products p ON "
                            "p.ProductID = d.ProductID WHERE d.OrderID = 10");
    ASSERT_FALSE(lines.isEmpty());
    ok("EXEC spCancelOrder 10");
    EXPECT_EQ(value("SELECT Status FROM Orders WHERE OrderID = 10").toString(), "C");
    EXPECT_EQ(value("SELECT COUNT(*) FROM [Order Details] WHERE OrderID = 10").toInt(), 0);
    for (const auto &l : lines)
        EXPECT_EQ(value(QStringLiteral("SELECT UnitsInStock FROM Products WHERE ProductID = %1").arg(l[0].toInt())).toInt(),
                  l[2].toInt() + l[1].toInt());

    const double old = value("SELECT UnitPrice FROM Products WHERE ProductID = 1").toDouble();
    ok("EXEC spUpdatePrice 1, 99.99");
    // The newest PriceHistory row, by HistoryID, holds product 1, its old price and 99.99.
    const auto last = rows("SELECT TOP 1 ProductID, OldPrice, NewPrice FROM PriceHistory ORDER BY HistoryID DESC");
    EXPECT_EQ(last[0][0].toInt(), 1);
    EXPECT_DOUBLE_EQ(last[0][1].toDouble(), old);
    EXPECT_DOUBLE_EQ(last[0][2].toDouble(), 99.99);
    const int history = value("SELECT COUNT(*) FROM PriceHistory").toInt();
    // Setting the same price and changing another column must both leave the history count where
    // it was.
    ok("EXEC spUpdatePrice 1, 99.99");  // no change of price, no history
    ok("UPDATE Products SET ReorderLevel = 11 WHERE ProductID = 1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM PriceHistory").toInt(), history);
    EXPECT_EQ(run("EXEC spUpdatePrice 1, -1").error, "A price cannot be negative.");
}

TEST_F(Sample, BalancesAndShipping)
{
    // The balance is the total of customer 5's orders that are not cancelled, less all of that
    // customer's payments. The tolerance is half a cent because @b is decimal(12,2).
    const double billed = value("SELECT SUM(Total) FROM vwOrderTotals WHERE CustomerID = 5 AND Status <> 'C'").toDouble();
    const double paid = value("SELECT SUM(p.Amount) FROM Payments p JOIN Orders o ON o.OrderID = p.OrderID WHERE "
                              "o.CustomerID = 5").toDouble();
    EXPECT_NEAR(value("DECLARE @b decimal(12,2) EXEC spCustomerBalance 5, @b OUTPUT SELECT @b").toDouble(),
                billed - paid, 0.005);
    // The lowest order with status N is shipped by shipper 2 on the given date. A second shipping
    // of the same order is refused because it is no longer open.
    const int open = value("SELECT MIN(OrderID) FROM Orders WHERE Status = 'N'").toInt();
    ok(QStringLiteral("EXEC spShipOrder %1, 2, '20240105'").arg(open));
    const auto shipped = rows(QStringLiteral("SELECT Status, ShippedDate, ShipperID FROM Orders WHERE OrderID = %1").arg(open));
    EXPECT_EQ(shipped[0][0].toString(), "S");  // set by the trigger on Orders
    EXPECT_EQ(shipped[0][1].toDateTime(), QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
    EXPECT_EQ(run(QStringLiteral("EXEC spShipOrder %1, 2").arg(open)).error, QStringLiteral("Order %1 is not open.").arg(open));
    // Lower-case search values still find "Berger" in column 1 and "Helsinki" in column 3, so the
    // search does not depend on case.
    const auto found = rows("EXEC spFindCustomers @Name = 'berger', @City = 'helsinki'");
    ASSERT_FALSE(found.isEmpty());
    for (const auto &r : found) {
        EXPECT_TRUE(r[1].toString().contains(QStringLiteral("Berger")));
        EXPECT_EQ(r[3].toString(), "Helsinki");
    }
    EXPECT_EQ(rows("EXEC spTopProducts 3").size(), 3);
    EXPECT_EQ(rows("EXEC spSalesByYear 2023").size(), 12);
}

TEST_F(Sample, SchemaMapAndExplorerQueries)
{
    // sysdepends rows with id set to spPlaceOrder list what it uses through depid. The reverse
    // query lists who uses spAddOrder.
    EXPECT_EQ(column("select distinct o1.name\r\nfrom sysobjects o1,sysdepends d3\r\nwhere o1.id=d3.depid\r\n"
                     "and d3.id=object_id('spPlaceOrder') order by o1.name"),
              QStringList({"spAddOrder", "spAddOrderLine"}));
    EXPECT_EQ(column("select distinct o1.name\r\nfrom sysobjects o1,sysdepends d3\r\nwhere o1.id=d3.id\r\n"
                     "and d3.depid=object_id('spAddOrder')"),
              QStringList({"spPlaceOrder"}));
    // Each row is written as r0.r18>r1.r2. The two expected links, and five links in all, are
    // checked.
    const ExecResult refs = ok("exec sp_MStablerefs 'Orders','actualtables', 'both', NULL");
    QStringList links;
    for (const auto &r : refs.sets[0].rows)
        links << QStringLiteral("%1.%2>%3.%4").arg(r[0].toString(), r[18].toString(), r[1].toString(), r[2].toString());
    EXPECT_TRUE(links.contains("Customers.CustomerID>Orders.CustomerID")) << links.join(" ").toStdString();
    EXPECT_TRUE(links.contains("Orders.OrderID>Order Details.OrderID")) << links.join(" ").toStdString();
    EXPECT_EQ(links.size(), 5);

    EXPECT_EQ(rows("SELECT object_name(parent_obj) tblname,name FROM sysobjects WHERE type='TR'").size(), 4);
    // Tables with at least one insert, update or delete trigger, sorted by name. Three qualify,
    // and Order Details has an insert and a delete trigger but no update trigger.
    const auto v6 = rows("select name,\r\n\"insert trigger\" = object_name(instrig),\r\n\"update trigger\" = "
                         "object_name(updtrig),\r\n\"delete trigger\" = object_name(deltrig)\r\nfrom sysobjects\r\n"
                         "where type='U'\r\nand not (object_name(instrig) is null \r\nand  object_name(updtrig) is null\r\n"
                         "and object_name(deltrig) is null)\r\norder by name");
    ASSERT_EQ(v6.size(), 3);
    EXPECT_EQ(v6[0][0].toString(), "Order Details");
    EXPECT_EQ(v6[0][1].toString(), "trOrderDetails_Insert");
    EXPECT_TRUE(v6[0][2].isNull());
    EXPECT_EQ(v6[0][3].toString(), "trOrderDetails_Delete");

    // Each index is written as name|description|keys. The "(-)" after OrderDate is how
    // sp_helpindex marks a descending key.
    const auto idx = rows("sp_helpindex Orders");
    QStringList described;
    for (const auto &r : idx)
        described << r[0].toString() + QLatin1Char('|') + r[1].toString() + QLatin1Char('|') + r[2].toString();
    EXPECT_TRUE(described.contains("PK_Orders|clustered, unique, primary key located on PRIMARY|OrderID"));
    EXPECT_TRUE(described.contains("IX_Orders_OrderDate|nonclustered located on PRIMARY|OrderDate(-)"));
    EXPECT_EQ(rows("sp_helpindex \"Order Details\"").size(), 2);
    // sp_depends gives owner-qualified names, so the trigger and the view that use Products come
    // back with dbo in front.
    const QStringList users = column("sp_depends Products");
    EXPECT_TRUE(users.contains("dbo.trOrderDetails_Insert"));
    EXPECT_TRUE(users.contains("dbo.vwProductStock"));
    // The version string must not contain " 6.".
    EXPECT_EQ(value("select @@version").toString().contains(QStringLiteral(" 6.")), false);
    EXPECT_EQ(value("SELECT db_name()").toString(), "Sales");
}
