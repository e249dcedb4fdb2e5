// EXECUTE and the catalogue words on objects the test creates, each test on a fresh copy of the sample server:
// long object texts kept in several catalogue rows, names with blanks and quotes, the profile's skip lists.
#include "cmdlib/clsAction.h"
#include "cmdlib/tests/virmont_test_support.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "sampleserver/core/EmbeddedProvider.h"
#include "platform/modal/Modal.h"
#include "tests/support/SampleServer.h"

#include <gtest/gtest.h>

using namespace virmont;

namespace {

// Each test gets its own fixture. SetUp points ado's provider factory at the copied folder, so
// every connection that clsAction opens uses the embedded provider on that copy. TearDown undoes
// this so that later tests start without it.
class SampleWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = testsupport::freshSampleServer();
        // An empty folder means the sample server could not be copied, so the test is skipped
        // instead of failing.
        if (folder.isEmpty())
            GTEST_SKIP() << "the sample server is not in this build";
        // The factory ignores the connection parameters and the error pointer. Whatever the
        // CONNECT line names, the provider opens this test's folder.
        ado::setProviderFactory([folder](const ado::ConnectionParams &, QString *) {
            return makeEmbeddedProvider(folder);
        });
        ASSERT_EQ(send(a, QStringLiteral("SETDB:SAMPLE,Sales")), QStringLiteral("OK"));
        // Only the absence of an "Error" prefix is required of the connect answer; its exact
        // success text is not checked.
        const QString answer = send(a, QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;"));
        ASSERT_FALSE(answer.startsWith(QLatin1String("Error"))) << answer.toStdString();
    }
    void TearDown() override
    {
        // The connection is closed first, while the provider factory is still set, and only then
        // is the factory cleared.
        send(a, QStringLiteral("CONNECT:CLOSE"));
        ado::setProviderFactory({});
    }
    modal::ScopedScript script;
    clsAction a;
};

// A procedure text longer than two catalogue rows (4000 characters each) whose first row ends between CR and LF.
QString longProcedureText(const QString &name)
{
    // Example: the header and the Cyrillic comment are padded with dots to 3999 characters, so the
    // CR falls at index 3999, the last place of the first 4000-character row, and the LF starts
    // the second row.
    QString text = QStringLiteral("CREATE PROCEDURE [") + name + QStringLiteral("]") + CRLF + QStringLiteral("AS") + CRLF
                   + QStringLiteral("-- Отчёт по заказам ");
    // The dot count is whatever brings the text to exactly 3999 characters, so it shrinks as the
    // name grows.
    text += QString(3999 - text.size(), QLatin1Char('.'));
    text += CRLF;
    // Numbered SELECT lines are appended until the text holds at least 9500 characters, which
    // needs a third 4000-character row.
    for (int i = 1; text.size() < 9500; ++i)
        text += QStringLiteral("SELECT %1 AS Line%1").arg(i) + CRLF;
    text += QStringLiteral("RETURN 0");
    return text;
}

} // namespace

TEST_F(SampleWriteTest, ProcedureAnswersALongTextOfAnOddNameWhole)
{
    // The name has blanks and a single quote, so it must be bracketed in the statement and the
    // quote doubled inside SQL literals.
    const QString name = QStringLiteral("sp O'Brien Report");
    const QString text = longProcedureText(name);
    // Both preconditions are asserted so that the test really covers a split CR LF and more than
    // two rows.
    ASSERT_EQ(text.mid(3999, 2), CRLF);
    ASSERT_GT(text.size(), 8000);
    ASSERT_EQ(send(a, QStringLiteral("EXECUTE:") + text), QStringLiteral("OK"));

    // The RS answer is the row count followed by each value, each ended by '|'. "1|3|" is one
    // result row holding 3, the number of catalogue rows for the procedure.
    EXPECT_EQ(send(a, QStringLiteral("RS:select count(*) from syscomments where id = object_id('[sp O''Brien Report]')")),
              QStringLiteral("1|3|"));
    // The rows must be joined back character for character, including the CR and LF split across
    // rows. The dbo-qualified name answers the same text, and a name that is only a prefix answers
    // empty.
    EXPECT_EQ(send(a, QStringLiteral("PROCEDURE:") + name), text);
    EXPECT_EQ(send(a, QStringLiteral("PROCEDURE:dbo.") + name), text);
    EXPECT_EQ(send(a, QStringLiteral("PROCEDURE:sp O'Brien")), QString());
}

TEST_F(SampleWriteTest, CatalogueListsFollowTheDatabaseAndLeaveOutTheProfilesSkipLists)
{
    // dtproperties and dt_verstamp006 are objects that the profile's skip lists leave out. The
    // other objects must appear in the lists.
    const struct {
        const char *statement;
    } statements[] = {
        {"CREATE TABLE [Price List] (Code char(4) NOT NULL, Label nvarchar(30) NULL, Price money NULL, "
         "Since datetime NULL)"},
        {"CREATE TABLE dtproperties (id int NOT NULL, property varchar(64) NOT NULL)"},
        {"CREATE VIEW vwPriceList AS SELECT Code, Price FROM [Price List]"},
        {"CREATE PROCEDURE dt_verstamp006 AS SELECT 6"},
        {"CREATE PROCEDURE [sp Price List] AS SELECT * FROM [Price List]"},
        {"INSERT INTO [Price List] (Code, Label, Price) VALUES ('A1', N'Чай', 9.5)"},
        {"INSERT INTO [Price List] (Code, Label, Price, Since) VALUES ('B2', NULL, 0, '20240131')"},
    };
    // Each statement must answer OK, and a failure message names the statement.
    for (const auto &s : statements)
        ASSERT_EQ(send(a, QStringLiteral("EXECUTE:") + QString::fromUtf8(s.statement)), QStringLiteral("OK"))
            << s.statement;

    // TABLES lists names in this order, each ended by '|'. A name with a blank sorts before a
    // longer name sharing its prefix, as in "Order Details" before "Orders" and "Price List"
    // before "PriceHistory".
    EXPECT_EQ(send(a, QStringLiteral("TABLES:TABLE")),
              QStringLiteral("Categories|Customers|Employees|Order Details|Orders|Payments|Price List|PriceHistory|"
                             "Products|Regions|Shippers|StockMovements|Suppliers|"));
    EXPECT_EQ(send(a, QStringLiteral("TABLES:VIEW")),
              QStringLiteral("vwCustomerSales|vwEmployeeSales|vwOpenOrders|vwOrderTotals|vwPriceList|vwProductStock|"));
    // PROCEDURES includes the fn functions and "sp Price List" but not dt_verstamp006.
    EXPECT_EQ(send(a, QStringLiteral("PROCEDURES:")),
              QStringLiteral("fnCustomerName|fnCustomerOrders|fnNetPrice|fnOrderTotal|sp Price List|spAddOrder|"
                             "spAddOrderLine|spCancelOrder|spCustomerBalance|spCustomerOrders|spEmployeeSales|"
                             "spFindCustomers|spGetCustomer|spLowStock|spOrderDetails|spPlaceOrder|spRecordPayment|"
                             "spRestock|spSalesByCategory|spSalesByYear|spShipOrder|spTopProducts|spUpdatePrice|"));
    // Skipped from the lists only: the objects are there.
    EXPECT_EQ(send(a, QStringLiteral("TABLE:dtproperties")), QStringLiteral("2|id,int,4|property,varchar,64|"));
    EXPECT_EQ(send(a, QStringLiteral("PROCEDURE:dt_verstamp006")),
              QStringLiteral("CREATE PROCEDURE dt_verstamp006 AS SELECT 6"));

    // TABLE answers the column count, then name, type and size for each column.
    EXPECT_EQ(send(a, QStringLiteral("TABLE:Price List")),
              QStringLiteral("4|Code,char,4|Label,nvarchar,30|Price,money,8|Since,datetime,16|"));
    EXPECT_EQ(send(a, QStringLiteral("PROCEDURE:sp Price List")),
              QStringLiteral("CREATE PROCEDURE [sp Price List] AS SELECT * FROM [Price List]"));
    // char pads with blanks; a NULL is empty.
    EXPECT_EQ(send(a, QStringLiteral("RS:select Code, Label, Price from [Price List] order by Code")),
              QStringLiteral("2|A1  ,Чай,9.5|B2  ,,0|"));
}

// The test reads product 5's stock first, so that its changes are checked against that starting
// value.
TEST_F(SampleWriteTest, ExecuteChangesDataOrAnswersTheServersError)
{
    const QString stock = QStringLiteral("RS:select UnitsInStock from Products where ProductID = 5");
    // section(1, 1) takes the first value after the row count.
    const int before = send(a, stock).section(QLatin1Char('|'), 1, 1).toInt();
    ASSERT_GT(before, 0);

    EXPECT_EQ(send(a, QStringLiteral("EXECUTE:insert into Regions (RegionID, RegionName) values (6, 'Polar')")),
              QStringLiteral("OK"));
    // spRestock 5, 10 must raise product 5's stock by exactly 10, as the next check shows.
    EXPECT_EQ(send(a, QStringLiteral("EXECUTE:exec spRestock 5, 10")), QStringLiteral("OK"));
    EXPECT_EQ(send(a, stock), QStringLiteral("1|%1|").arg(before + 10));
    // An error raised by a procedure comes back as "Error: " followed by the server's message, in
    // place of OK.
    EXPECT_EQ(send(a, QStringLiteral("EXECUTE:exec spRestock 5, 0")),
              QStringLiteral("Error: Restock quantity must be positive."));
    EXPECT_EQ(send(a, QStringLiteral("EXECUTE:exec spUpdatePrice 3, -1")),
              QStringLiteral("Error: A price cannot be negative."));
    // RegionID 1 already exists. Only the "Error: " prefix is required here, not the message text.
    const QString duplicate =
        send(a, QStringLiteral("EXECUTE:insert into Regions (RegionID, RegionName) values (1, 'Again')"));
    EXPECT_TRUE(duplicate.startsWith(QLatin1String("Error: "))) << duplicate.toStdString();
    // The failed calls changed nothing: the stock is still before + 10, and region 1 keeps its
    // name beside the new region 6.
    EXPECT_EQ(send(a, stock), QStringLiteral("1|%1|").arg(before + 10));
    EXPECT_EQ(send(a, QStringLiteral("RS:select RegionName from Regions where RegionID in (1, 6) order by RegionID")),
              QStringLiteral("2|North|Polar|"));
}
