// The schema map's link discovery on the two sample servers, through their catalogues: foreign keys on Sales and
// on ORASAMPLE, calls between the Sales procedures, field filters, the Oracle table choice, and names that try to
// break out of their literal.
#include "cmdlib/LinkDiscovery.h"
#include "cmdlib/frmMap.h"
#include "cmdlib/ucTable.h"
#include <QMenu>
#include "cmdlib/ModuleState.h"
#include "cmdlib/clsAction.h"
#include "cmdlib/tests/virmont_test_support.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/modal/Modal.h"
#include "tests/support/SampleServer.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace virmont;

namespace {

// What the map would be told: boxes in order, links as "from>to" (sorted where the catalogue leaves order open).
struct Recorder {
    QStringList boxes;
    QStringList links;
    QStringList offered;
    std::optional<QStringList> choice;
    bool procedures = false;
    bool isOracle = false;
    bool refreshing = false;
    QString objectList;

    LinkDiscoveryContext context()
    {
        LinkDiscoveryContext c;
        c.procedures = procedures;
        c.isOracle = isOracle;
        c.refreshing = refreshing;
        c.objectList = objectList;
        c.addBox = [this](const QString &n) { boxes << n; };
        c.drawLink = [this](const QString &f, const QString &t) { links << f + QLatin1Char('>') + t; };
        c.chooseTables = [this](const QStringList &tables) {
            offered = tables;
            return choice;
        };
        return c;
    }
    QStringList sortedLinks() const
    {
        QStringList l = links;
        l.sort();
        return l;
    }
};

class SalesDiscovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sample database and its profile are looked up through ProgramFolder::file. When
        // either is absent, the whole fixture is skipped rather than failed.
        if (!QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\Data\\SAMPLE\\Sales.db")))
            || !QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\Profiles\\MSSQL.txt"))))
            GTEST_SKIP() << "the sample server and its profile are not in this build";
        // The module is set up in order: INIT with the program folder, then SETDB naming server
        // and database, then CONNECT. Each ASSERT ends SetUp at the first step that does not
        // answer as expected.
        ASSERT_EQ(send(a, QStringLiteral("INIT:") + ProgramFolder::path()), QStringLiteral("OK"));
        ASSERT_EQ(send(a, QStringLiteral("SETDB:SAMPLE,Sales")), QStringLiteral("OK"));
        // The CONNECT reply is only checked for not starting with "Error". Any other answer counts
        // as connected.
        ASSERT_FALSE(send(a, QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;")).startsWith("Error"));
        // The connection that clsAction opened is placed in the module's SharedConn. The
        // DiscoverLinks calls below are then run with it set, and the dropped-connection test
        // shows they find nothing once it is closed or reset.
        Module().SharedConn = a.connection();
        ASSERT_TRUE(Module().SharedConn.has_value());
    }
    // SharedConn is reset after each test, so no later test starts with a connection left over
    // from this one.
    void TearDown() override { Module().SharedConn.reset(); }
    // Through script->onForm a test can act on each form opened during a send, as
    // MapWordOnTheOracleSample does with the map window.
    modal::ScopedScript script;
    clsAction a;
};

} // namespace

TEST_F(SalesDiscovery, TableKeysAndFieldFilters)
{
    // These are all five keys of Orders, both those it refers to and those that refer to it. They
    // are listed in sorted order, so they can be compared directly with sortedLinks().
    const QStringList ordersLinks = {
        "Customers.CustomerID>Orders.CustomerID", "Employees.EmployeeID>Orders.EmployeeID",
        "Orders.OrderID>Order Details.OrderID",   "Orders.OrderID>Payments.OrderID",
        "Shippers.ShipperID>Orders.ShipperID",
    };
    // An empty field means the run is for the whole table. Each case gives the links expected for
    // one title and field pair.
    const struct {
        const char *title;
        QString field;
        QStringList links;
    } cases[] = {
        {"Orders", "", ordersLinks},
        // "All Relations" on the key: every table that refers to it.
        {"Orders", "OrderID", {"Orders.OrderID>Order Details.OrderID", "Orders.OrderID>Payments.OrderID"}},
        // "Relations To" on the key: it refers nowhere.
        {"Orders", C(1) + "OrderID", {}},
        {"Orders", C(1) + "CustomerID", {"Customers.CustomerID>Orders.CustomerID"}},
        {"Orders", "Freight", {}},
        // A self reference draws from the table to itself.
        {"Employees", C(1) + "ManagerID", {"Employees.EmployeeID>Employees.ManagerID"}},
        {"Order Details", C(1) + "ProductID", {"Products.ProductID>Order Details.ProductID"}},
        {"NoSuchTable", "", {}},
    };
    // A fresh Recorder per case keeps links and boxes from one case out of the next.
    for (const auto &c : cases) {
        Recorder r;
        DiscoverLinks(QString::fromUtf8(c.title), c.field, r.context());
        QStringList want = c.links;
        want.sort();
        // Both sides are sorted, because the catalogue gives no fixed order for these links. The
        // field is printed so that a failing case can be told apart.
        EXPECT_EQ(r.sortedLinks(), want) << c.title << " / " << c.field.toStdString();
        // Both ends get their box, the referenced one first.
        EXPECT_EQ(r.boxes.size(), 2 * r.links.size()) << c.title;
    }

    // The refreshing run is checked separately. It still reports all of Orders' links, but addBox
    // is never called.
    Recorder refresh;
    refresh.refreshing = true;
    DiscoverLinks(QStringLiteral("Orders"), QString(), refresh.context());
    EXPECT_EQ(refresh.sortedLinks(), ordersLinks);
    EXPECT_TRUE(refresh.boxes.isEmpty()) << "refreshing places no boxes";
}

TEST_F(SalesDiscovery, ProcedureCallsKeepToTheObjectList)
{
    Recorder r;
    r.procedures = true;
    // The object list is CRLF-separated. A call is drawn only when the callee is in the list, so
    // spPlaceOrder's call to the missing spAddOrderLine gives no link.
    r.objectList = "spAddOrder\r\nspPlaceOrder\r\nspGetCustomer\r\n"; // spAddOrderLine left out
    DiscoverLinks(QStringLiteral("spPlaceOrder"), QString(), r.context());
    // A procedure link is written as "caller.caller calls>callee.callee called". Only the callee
    // gets a box here, since the caller is the object being discovered.
    EXPECT_EQ(r.links, QStringList({"spPlaceOrder.spPlaceOrder calls>spAddOrder.spAddOrder called"}));
    EXPECT_EQ(r.boxes, QStringList({"spAddOrder"}));

    // From the callee: "Relations To" draws only the callers; refreshing places no caller box.
    Recorder c;
    c.procedures = true;
    c.refreshing = true;
    c.objectList = r.objectList;
    // Starting from the callee with a C(1)-prefixed field, the same caller link is found. Because
    // this run is refreshing, the caller gets no box.
    DiscoverLinks(QStringLiteral("spAddOrder"), C(1) + "anything", c.context());
    EXPECT_EQ(c.links, QStringList({"spPlaceOrder.spPlaceOrder calls>spAddOrder.spAddOrder called"}));
    EXPECT_TRUE(c.boxes.isEmpty());

    // Refreshing still gives a callee its box.
    Recorder callee;
    callee.procedures = true;
    callee.refreshing = true;
    callee.objectList = r.objectList;
    DiscoverLinks(QStringLiteral("spPlaceOrder"), QString(), callee.context());
    EXPECT_EQ(callee.boxes, QStringList({"spAddOrder"}));
}

// TableRefsSql doubles each single quote inside the name. For example, "x'; drop table Orders --"
// becomes 'x''; drop table Orders --', one literal argument to sp_MStablerefs.
TEST_F(SalesDiscovery, HostileNamesStayInsideTheirLiteral)
{
    // The statements carry the name only as a literal body.
    EXPECT_EQ(TableRefsSql("x'; drop table Orders --"),
              "exec sp_MStablerefs 'x''; drop table Orders --','actualtables', 'both', NULL");
    // ProcedureCallersSql quotes its name the same way: "a')--" ends up as object_id('a'')--').
    EXPECT_TRUE(ProcedureCallersSql("a')--").endsWith("object_id('a'')--')"));
    // Every odd name is tried both as a table and as a procedure, with an object list that names
    // only spAddOrder. Neither mode may draw a link.
    for (const QString name : {"x'; drop table Orders --", "Orders]", "a;b", "dbo..Orders", "O'Brien"}) {
        Recorder r;
        DiscoverLinks(name, QString(), r.context());
        EXPECT_TRUE(r.links.isEmpty()) << name.toStdString();
        Recorder p;
        p.procedures = true;
        p.objectList = "spAddOrder\r\n";
        DiscoverLinks(name, QString(), p.context());
        EXPECT_TRUE(p.links.isEmpty()) << name.toStdString();
    }
    // A normal lookup of Payments runs after the loop. If it still finds its key from Orders, none
    // of the names above changed the database.
    Recorder after;
    DiscoverLinks(QStringLiteral("Payments"), QString(), after.context());
    EXPECT_EQ(after.links, QStringList({"Orders.OrderID>Payments.OrderID"})) << "the tables are all still there";
}

TEST_F(SalesDiscovery, ADroppedConnectionFindsNothing)
{
    // Closing the connection while it is still held in SharedConn must give no links.
    Module().SharedConn->Close();
    Recorder r;
    DiscoverLinks(QStringLiteral("Orders"), QString(), r.context());
    EXPECT_TRUE(r.links.isEmpty());
    // Then SharedConn is emptied altogether, and the same Recorder must still hold no links after
    // a second call.
    Module().SharedConn.reset();
    DiscoverLinks(QStringLiteral("Orders"), QString(), r.context());
    EXPECT_TRUE(r.links.isEmpty());
}

namespace {

// The Oracle fixture fails, rather than skips, when freshOracleSampleServer gives an empty name.
// SETDB carries "oracle" as a third part. The shared Recorder rec is marked isOracle for every
// test that uses it.
class OracleDiscovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = testsupport::freshOracleSampleServer();
        ASSERT_FALSE(server.isEmpty()) << "no Oracle sample server in this build";
        ASSERT_EQ(send(a, QStringLiteral("INIT:") + ProgramFolder::path()), QStringLiteral("OK"));
        ASSERT_EQ(send(a, QStringLiteral("SETDB:%1,SALES,oracle").arg(server)), QStringLiteral("OK"));
        ASSERT_FALSE(send(a, QStringLiteral("CONNECT:Data Source=%1;User ID=SALES;").arg(server)).startsWith("Error"));
        Module().SharedConn = a.connection();
        rec.isOracle = true;
    }
    void TearDown() override { Module().SharedConn.reset(); }
    modal::ScopedScript script;
    clsAction a;
    QString server;
    Recorder rec;
};

} // namespace

TEST_F(OracleDiscovery, KeysOfATableWithFewNeighbours)
{
    // CUSTOMERS has one neighbour, so chooseTables is never called and offered stays empty.
    DiscoverLinks(QStringLiteral("SALES.CUSTOMERS"), QString(), rec.context());
    EXPECT_EQ(rec.sortedLinks(), QStringList({"SALES.CUSTOMERS.CUSTOMER_ID>SALES.ORDERS.CUSTOMER_ID"}));
    EXPECT_TRUE(rec.offered.isEmpty());
    const QStringList first = rec.links;
    // rec is reused without clearing. The second run appends to links, so the expected list is the
    // first result twice.
    DiscoverLinks(QStringLiteral("SALES.CUSTOMERS"), QString(), rec.context());
    EXPECT_EQ(rec.links, first + first) << "a second run finds the same links (the map keeps one copy)";
}

TEST_F(OracleDiscovery, ManyNeighboursAskWhichToShow)
{
    // The table picker is answered with CUSTOMERS only. The offered list holds ORDERS itself and
    // its three neighbours, and only the link touching the chosen table is drawn.
    rec.choice = QStringList({"SALES.CUSTOMERS"});
    DiscoverLinks(QStringLiteral("SALES.ORDERS"), QString(), rec.context());
    QStringList offered = rec.offered;
    offered.sort();
    EXPECT_EQ(offered, QStringList({"SALES.CUSTOMERS", "SALES.ORDERS", "SALES.ORDER_ITEMS", "SALES.PAYMENTS"}));
    EXPECT_EQ(rec.links, QStringList({"SALES.CUSTOMERS.CUSTOMER_ID>SALES.ORDERS.CUSTOMER_ID"}));

    // choice is left empty here, which the discovery treats as a cancelled pick. The tables are
    // still offered, but no link or box follows.
    Recorder cancel;
    cancel.isOracle = true;
    DiscoverLinks(QStringLiteral("SALES.ORDERS"), QString(), cancel.context());
    EXPECT_FALSE(cancel.offered.isEmpty());
    EXPECT_TRUE(cancel.links.isEmpty()) << "cancelling draws nothing";
    EXPECT_TRUE(cancel.boxes.isEmpty());
}

TEST_F(OracleDiscovery, FieldRunsOfTheTableBox)
{
    const struct {
        QString field;
        QStringList links;
    } cases[] = {
        // "All Relations" on the key: the tables that refer to it.
        {"ORDER_ID", {"SALES.ORDERS.ORDER_ID>SALES.ORDER_ITEMS.ORDER_ID", "SALES.ORDERS.ORDER_ID>SALES.PAYMENTS.ORDER_ID"}},
        {"CUSTOMER_ID", {"SALES.CUSTOMERS.CUSTOMER_ID>SALES.ORDERS.CUSTOMER_ID"}},
        // "Relations To": only the field's outgoing reference, as on SQL Server.
        {C(1) + "CUSTOMER_ID", {"SALES.CUSTOMERS.CUSTOMER_ID>SALES.ORDERS.CUSTOMER_ID"}},
        {C(1) + "ORDER_ID", {}},
        {"NO_SUCH_COLUMN", {}},
        {"X' OR '1'='1", {}},
    };
    for (const auto &c : cases) {
        Recorder r;
        r.isOracle = true;
        // OracleLinks is called directly on SALES.ORDERS with each field. The last case puts a
        // quote and an always-true condition in the field name, and it must match nothing.
        OracleLinks(QStringLiteral("SALES.ORDERS"), c.field, r.context());
        QStringList want = c.links;
        want.sort();
        EXPECT_EQ(r.sortedLinks(), want) << c.field.toStdString();
    }
}

TEST_F(OracleDiscovery, OwnerAndHostileNames)
{
    // Owners or tables carrying quotes, comment marks or an empty part between dots must all give
    // no links.
    for (const QString name : {"SALES'.ORDERS", "SALES.ORDERS'--", "x'; drop table ORDERS --", "HR..EMPLOYEES"}) {
        Recorder r;
        r.isOracle = true;
        OracleLinks(name, QString(), r.context());
        EXPECT_TRUE(r.links.isEmpty()) << name.toStdString();
    }
    // Without an owner the table is found in any schema.
    OracleLinks(QStringLiteral("CUSTOMERS"), QString(), rec.context());
    // This uses the fixture's rec, which is already marked isOracle. The unowned CUSTOMERS
    // resolves to SALES.CUSTOMERS.
    EXPECT_EQ(rec.links, QStringList({"SALES.CUSTOMERS.CUSTOMER_ID>SALES.ORDERS.CUSTOMER_ID"}));
}

TEST_F(OracleDiscovery, MapWordOnTheOracleSample)
{
    // links starts at -1, so the final check fails if the hook never reached a map with one box.
    int links = -1;
    QString firstField;
    script->onForm = [&](QWidget *w) {
        auto *m = qobject_cast<frmMap *>(w);
        // The hook acts only on a map form holding exactly one table box. It returns 0 for every
        // other form.
        if (!m || m->TableBoxCount() != 1)
            return 0;
        // This reads the text of the first entry in the box's field list, or an empty string if
        // the list is empty.
        firstField = m->Box(0)->fieldList()->count() ? m->Box(0)->fieldList()->item(0)->text() : QString();
        // CurBox is set to 1 before Links() is called. The count of the map's link table is then
        // read.
        m->CurBox = 1;
        m->Links();
        links = m->LinkTable().LinkCount();
        // Action index 1 of the box's popup menu is triggered. Its effect is what makes the MAP
        // command answer "Open:SALES.CUSTOMERS".
        m->Box(0)->popupMenu()->actions().at(1)->trigger(); // "Open object"
        return 0;
    };
    EXPECT_EQ(send(a, "MAP:Table=SALES.CUSTOMERS"), "Open:SALES.CUSTOMERS");
    EXPECT_EQ(firstField, "CUSTOMER_ID");
    EXPECT_EQ(links, 1);
}
