// The catalogue layer on a fresh copy of the embedded sample server, through the shipped MSSQL profile.
#include "platform/data/Ado.h"
#include "sampleserver/core/EmbeddedProvider.h"
#include "platform/modal/Modal.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "tests/support/SampleServer.h"
#include "workbench/tests/shell_test_support.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {

// The batch of the sample script that holds head (between its GO lines), as the server keeps it.
QString scriptBatch(const QString &head)
{
    // TALVO_SOURCE_DIR is joined to the literal at compile time, so the script is read from the
    // source tree. If it can't be opened, the result is empty and the caller's ASSERT fails.
    QFile f(QStringLiteral(TALVO_SOURCE_DIR "/dist/tree/Data/SAMPLE/Sales.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // Line breaks are normalised to LF so the per-line GO pattern matches. The caller turns them
    // back into CRLF for the comparison.
    const QString script = QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int from = script.indexOf(head);
    if (from < 0)
        return QString();
    // A batch separator is "GO" alone on its line, optionally followed by blanks or tabs.
    // MultilineOption makes ^ and $ apply to each line.
    static const QRegularExpression go(QStringLiteral("^GO[ \\t]*$"), QRegularExpression::MultilineOption);
    QRegularExpressionMatch before;
    // The search runs backwards from head to the previous GO. capturedEnd points just after "GO",
    // so the batch begins with that line's break, which the caller trims. With no earlier GO, the
    // batch starts at 0.
    const int start = script.lastIndexOf(go, from, &before) < 0 ? 0 : before.capturedEnd();
    // If no GO follows, to is -1, the length is negative, and QString::mid returns the rest of the
    // script.
    const int to = script.indexOf(go, from);
    return script.mid(start, to - start);
}

// Each test gets a fresh copy of the sample server, so its changes don't carry over. The provider
// factory must be set before Open, and the MSSQL profile from the program folder must be loaded
// before the catalogue calls.
class SampleCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSharedState();
        folder = testsupport::freshSampleServer();
        ASSERT_FALSE(folder.isEmpty()) << "no sample server in " << testsupport::sampleServerSource().toStdString();
        // The folder is captured by value, and the connection parameters are ignored, so every
        // connection opened during the test reaches the embedded provider on this copy.
        ado::setProviderFactory([f = folder](const ado::ConnectionParams &, QString *) {
            return makeEmbeddedProvider(f);
        });
        ASSERT_TRUE(conn.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=SAMPLE;Initial Catalog=Sales")))
            << conn.Errors().toStdString();
        ASSERT_TRUE(LoadProfile(QStringLiteral("MSSQL")));
    }
    void TearDown() override
    {
        conn.Close();
        // Clearing the factory keeps later tests from reaching a server folder that belongs to
        // this fixture.
        ado::setProviderFactory({});
        ResetSharedState();
    }

    QString folder;
    ado::Connection conn;
    modal::ScopedScript script;
};

} // namespace

TEST_F(SampleCatalogue, ProcedureAndTableLists)
{
    QString error;
    ASSERT_TRUE(GetProcList(conn, &error)) << error.toStdString();
    // CatalogResult holds the sorted names joined by CRLF. The trailing empty entry makes the
    // expected text end with CRLF too.
    EXPECT_EQ(CatalogResult,
              QStringList({"fnCustomerName", "fnCustomerOrders", "fnNetPrice", "fnOrderTotal", "spAddOrder",
                           "spAddOrderLine", "spCancelOrder", "spCustomerBalance", "spCustomerOrders",
                           "spEmployeeSales", "spFindCustomers", "spGetCustomer", "spLowStock", "spOrderDetails",
                           "spPlaceOrder", "spRecordPayment", "spRestock", "spSalesByCategory", "spSalesByYear",
                           "spShipOrder", "spTopProducts", "spUpdatePrice", ""})
                  .join(CRLF));

    ASSERT_TRUE(GetTableList(QStringLiteral("TABLE"), conn, &error)) << error.toStdString();
    EXPECT_EQ(CatalogResult,
              QStringList({"Categories", "Customers", "Employees", "Order Details", "Orders", "Payments",
                           "PriceHistory", "Products", "Regions", "Shippers", "StockMovements", "Suppliers", ""})
                  .join(CRLF));

    ASSERT_TRUE(GetTableList(QStringLiteral("VIEW"), conn, &error)) << error.toStdString();
    EXPECT_EQ(CatalogResult, QStringList({"vwCustomerSales", "vwEmployeeSales", "vwOpenOrders", "vwOrderTotals",
                                          "vwProductStock", ""})
                                 .join(CRLF));

    // The count line of a plain query, and an option the server never sees.
    GetListText(QStringLiteral("select RegionID, RegionName from Regions order by RegionID FIELDS:RegionName"), conn);
    EXPECT_FALSE(CatalogResult.startsWith(QLatin1String("Error"))) << CatalogResult.toStdString();
    EXPECT_FALSE(CatalogResult.contains(QLatin1Char(',')));
    // A plain query's result would start with a count line. Once a list has been loaded, the first
    // character is not a digit.
    EXPECT_FALSE(CatalogResult.front().isDigit()) << "no count line once a list has been loaded";
}

TEST_F(SampleCatalogue, ObjectTexts)
{
    for (const QString &head : {QStringLiteral("CREATE PROCEDURE spGetCustomer"), QStringLiteral("CREATE VIEW vwOpenOrders"),
                                QStringLiteral("CREATE TRIGGER trOrders_Shipped"),
                                QStringLiteral("CREATE FUNCTION dbo.fnOrderTotal")}) {
        // The expected text is the object's batch from the script with CRLF line breaks. Both
        // sides are trimmed because the batch carries the line breaks around it.
        const QString want = scriptBatch(head).replace(QStringLiteral("\n"), CRLF);
        ASSERT_FALSE(want.isEmpty()) << head.toStdString();
        // The object name is the third word of head, e.g. "spGetCustomer", or "dbo.fnOrderTotal"
        // for the function.
        QString name = head.section(QLatin1Char(' '), 2, 2);
        QString error;
        ASSERT_TRUE(GetProcText(name, conn, QString(), &error)) << error.toStdString();
        EXPECT_EQ(CatalogResult.trimmed(), want.trimmed()) << head.toStdString();
    }

    // An owner limits the text to that owner's object.
    QString error;
    ASSERT_TRUE(GetProcText(QStringLiteral("spGetCustomer"), conn, QString(), &error)) << error.toStdString();
    const QString plain = CatalogResult;
    ASSERT_TRUE(GetProcText(QStringLiteral("dbo.spGetCustomer"), conn, QString(), &error)) << error.toStdString();
    EXPECT_EQ(CatalogResult, plain);
    EXPECT_TRUE(CatalogResult.contains(QStringLiteral("CREATE PROCEDURE spGetCustomer")));
    // An owner that has no such object is not an error: the call succeeds and the text is empty.
    ASSERT_TRUE(GetProcText(QStringLiteral("nobody.spGetCustomer"), conn, QString(), &error)) << error.toStdString();
    EXPECT_EQ(CatalogResult, QString());
}

TEST_F(SampleCatalogue, FieldLists)
{
    QString table = QStringLiteral("Order Details");
    QString error;
    // With types, a field is "name,type,size", and decimal sizes are precision.scale, e.g. 10.2. A
    // table name with a blank is returned quoted.
    ASSERT_TRUE(GetFieldList(table, conn, true, &error)) << error.toStdString();
    EXPECT_EQ(table, QStringLiteral("\"Order Details\""));
    EXPECT_EQ(CatalogResult, QStringLiteral("OrderID,int,4\r\nProductID,int,4\r\nUnitPrice,decimal,10.2\r\n"
                                            "Quantity,smallint,2\r\nDiscount,decimal,4.2\r\n"));

    table = QStringLiteral("dbo.  Customers");
    // Without types, only the names are listed, and blanks after the owner's dot are removed from
    // the name passed back.
    ASSERT_TRUE(GetFieldList(table, conn, false, &error)) << error.toStdString();
    EXPECT_EQ(table, QStringLiteral("dbo.Customers"));
    EXPECT_EQ(CatalogResult, QStringLiteral("CustomerID\r\nCompanyName\r\nContactName\r\nCity\r\nCountry\r\nPhone\r\n"
                                            "RegionID\r\nCreditLimit\r\nCreatedAt\r\nIsActive\r\n"));
}

TEST_F(SampleCatalogue, NamesCannotChangeTheStatement)
{
    QString error;
    QString table = QStringLiteral("Regions;delete from Payments");
    // A name containing ";" is refused outright, and the call returns false.
    EXPECT_FALSE(GetFieldList(table, conn, false, &error));
    for (const QString &name : {QStringLiteral("x'),0) delete from Payments --"),
                                QStringLiteral("o') delete from Payments --.spGetCustomer")}) {
        // Quotes and comment marks inside these names are treated as part of an object name, so
        // the call succeeds and finds nothing.
        EXPECT_TRUE(GetProcText(name, conn, QString(), &error)) << error.toStdString();
        EXPECT_EQ(CatalogResult, QString()) << name.toStdString();
    }

    // A non-zero Payments count shows that no delete ran during the calls above.
    ado::Recordset rs = conn.Execute(QStringLiteral("select count(*) from Payments"));
    ASSERT_EQ(rs.State(), ado::adStateOpen) << conn.Errors().toStdString();
    EXPECT_GT(rs.Fields(0).Value().toInt(), 0) << "the payments are all there";
}
