// The connection, catalogue and record-set words against the shipped sample server (Sales) and the shipped
// MSSQL profile. Expected answers are what the Sales script creates and inserts; the object texts are taken
// from the script itself, so the library must hand back exactly what the server keeps.
#include <QFileInfo>
#include "cmdlib/CatalogReaders.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/clsAction.h"
#include "controls/ucListBox.h"
#include "workbench/dialogs/frmMsDet.h"
#include "cmdlib/tests/virmont_test_support.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "tests/support/SampleServer.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace virmont;

namespace {

const QString kSalesConnect = QStringLiteral(
    "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=Sales;Data Source=SAMPLE;");

// The batch of the sample script (batches end at a line "GO") that creates the object, as the server keeps it.
QString scriptText(const QString &objectName)
{
    const QString script = textfiles::GetFileText(ProgramFolder::file(QStringLiteral("\\Data\\SAMPLE\\Sales.sql")));
    const QStringList batches = script.split(QRegularExpression(QStringLiteral("\r\n[ \t]*GO[ \t]*(?=\r\n|$)"),
                                                                QRegularExpression::CaseInsensitiveOption));
    const QRegularExpression create(QStringLiteral("CREATE\\s+(PROCEDURE|FUNCTION|VIEW|TRIGGER)\\s+(dbo\\.)?")
                                    + QRegularExpression::escape(objectName) + QStringLiteral("\\b"));
    for (const QString &b : batches)
        if (b.contains(create))
            return b.trimmed();
    return QString();
}

class SampleServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\Data\\SAMPLE\\Sales.db")))
            || !QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\Profiles\\MSSQL.txt"))))
            GTEST_SKIP() << "the sample server and its profile are not in this build";
        ASSERT_EQ(send(a, QStringLiteral("INIT:") + ProgramFolder::path()), QStringLiteral("OK"));
        ASSERT_EQ(send(a, QStringLiteral("SETDB:SAMPLE,Sales")), QStringLiteral("OK"));
        ASSERT_EQ(send(a, QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;")), kSalesConnect);
    }
    modal::ScopedScript script;
    clsAction a;
};

struct Case {
    const char *command;
    const char *answer;
};

void expectAnswers(clsAction &a, std::initializer_list<Case> cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(send(a, QString::fromUtf8(c.command)), QString::fromUtf8(c.answer)) << c.command;
}

} // namespace

TEST_F(SampleServerTest, ConnectAndSetdbAnswerTheConnectionInUse)
{
    expectAnswers(a, {
        {"CONNECT:STATE", "1"},
        {"RS:select db_name()", "1|Sales|"},
        // SETDB names another database of the server; CONNECT fills the profile's login with it.
        {"SETDB:SAMPLE,master", "OK"},
        {"CONNECT:Initial Catalog=master;Data Source=SAMPLE;",
         "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=master;"
         "Data Source=SAMPLE;"},
        {"RS:select db_name()", "1|master|"},
        {"RS:select name from sysdatabases order by name", "3|master|msdb|Sales|"},
        {"TABLES:TABLE", ""},
        {"CONNECT:  close ", "OK"},
        {"CONNECT:STATE", "Error: There is no connection."},
        {"RS:select 1", kNoConnection.toUtf8().constData()},
        {"TABLES:TABLE", kNoConnection.toUtf8().constData()},
        {"PROCEDURE:spGetCustomer", kNoConnection.toUtf8().constData()},
        {"TABLE:Regions", kNoConnection.toUtf8().constData()},
        {"SETDB:SAMPLE,Sales", "OK"},
        {"CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;", kSalesConnect.toUtf8().constData()},
        {"RS:select count(*) from Orders", "1|1500|"},
    });
    // The login is recorded for the thread; the embedded server is no old 6.x server.
    EXPECT_EQ(Module().CurServer, QStringLiteral("SAMPLE"));
    EXPECT_EQ(Module().CurDatabase, QStringLiteral("Sales"));
    EXPECT_EQ(Module().CurConnectString, kSalesConnect);
    EXPECT_EQ(Module().ServerKind, QStringLiteral("7"));
}

TEST_F(SampleServerTest, CatalogueListsNameTheScriptsObjects)
{
    expectAnswers(a, {
        {"TABLES:TABLE",
         "Categories|Customers|Employees|Order Details|Orders|Payments|PriceHistory|Products|Regions|Shippers|"
         "StockMovements|Suppliers|"},
        {"TABLES:table",
         "Categories|Customers|Employees|Order Details|Orders|Payments|PriceHistory|Products|Regions|Shippers|"
         "StockMovements|Suppliers|"},
        {"TABLES:VIEW", "vwCustomerSales|vwEmployeeSales|vwOpenOrders|vwOrderTotals|vwProductStock|"},
        {"TABLES:NOTHING", ""},
        {"PROCEDURES:",
         "fnCustomerName|fnCustomerOrders|fnNetPrice|fnOrderTotal|spAddOrder|spAddOrderLine|spCancelOrder|"
         "spCustomerBalance|spCustomerOrders|spEmployeeSales|spFindCustomers|spGetCustomer|spLowStock|spOrderDetails|"
         "spPlaceOrder|spRecordPayment|spRestock|spSalesByCategory|spSalesByYear|spShipOrder|spTopProducts|"
         "spUpdatePrice|"},
    });
}

TEST_F(SampleServerTest, ProcedureAnswersTheTextTheScriptCreated)
{
    const struct {
        const char *argument;
        const char *object;
    } cases[] = {
        {"spGetCustomer", "spGetCustomer"},       // first of its batch: the comment before it is kept
        {"spPlaceOrder", "spPlaceOrder"},
        {"dbo.spCancelOrder", "spCancelOrder"},   // owner condition
        {"dbo. spCancelOrder", "spCancelOrder"},  // a blank after the dot is dropped
        {"fnNetPrice", "fnNetPrice"},             // scalar function
        {"fnCustomerOrders", "fnCustomerOrders"}, // inline table function
        {"vwOpenOrders", "vwOpenOrders"},         // view
        {"trOrders_Shipped", "trOrders_Shipped"}, // trigger
    };
    for (const auto &c : cases) {
        const QString expected = scriptText(QString::fromUtf8(c.object));
        ASSERT_FALSE(expected.isEmpty()) << c.object;
        EXPECT_EQ(send(a, QStringLiteral("PROCEDURE:") + QString::fromUtf8(c.argument)), expected) << c.argument;
    }
    EXPECT_TRUE(scriptText(QStringLiteral("spGetCustomer")).startsWith(QLatin1String("/* ---")));

    // Nothing of that name or owner: no text. Names and owners stay values, never SQL.
    expectAnswers(a, {
        {"PROCEDURE:no_such_procedure", ""},
        {"PROCEDURE:guest.spCancelOrder", ""},
        {"PROCEDURE:spGetCustomer') or 1=1 --", ""},
        {"PROCEDURE:dbo' or 'a'='a.spGetCustomer", ""},
        // The type marks are the Oracle profile's; this server has no TYPE column to filter on.
        {"PROCEDURE:f() fnNetPrice", "Error: Invalid column name 'TYPE'."},
    });
}

TEST_F(SampleServerTest, TableAnswersTheFieldsTheScriptDeclared)
{
    const char *orderDetails =
        "5|OrderID,int,4|ProductID,int,4|UnitPrice,decimal,19|Quantity,smallint,2|Discount,decimal,19|";
    expectAnswers(a, {
        {"TABLE:Regions", "2|RegionID,int,4|RegionName,varchar,50|"},
        {"TABLE:Customers",
         "10|CustomerID,int,4|CompanyName,varchar,80|ContactName,varchar,60|City,varchar,40|Country,varchar,40|"
         "Phone,varchar,24|RegionID,int,4|CreditLimit,decimal,19|CreatedAt,datetime,16|IsActive,bit,2|"},
        {"TABLE:Categories", "3|CategoryID,int,4|CategoryName,varchar,40|Description,text,2147483647|"},
        {"TABLE:PriceHistory",
         "6|HistoryID,int,4|ProductID,int,4|OldPrice,decimal,19|NewPrice,decimal,19|ChangedOn,datetime,16|"
         "ChangedBy,nvarchar,128|"},
        {"TABLE:Shippers", "3|ShipperID,int,4|CompanyName,varchar,40|Phone,varchar,24|"},
        {"TABLE:Order Details", orderDetails},
        {"TABLE:[Order Details]", orderDetails},
        {"TABLE:dbo.Order Details", orderDetails},
        {"TABLE:dbo. Order Details", orderDetails},
        {"TABLE:vwOpenOrders",
         "5|OrderID,int,4|CompanyName,varchar,80|OrderDate,datetime,16|RequiredDate,datetime,16|DaysAllowed,int,4|"},
        {"TABLE:NoSuchTable", "Error: Invalid object name 'NoSuchTable'."},
    });
    // A name that tries to end the statement is taken as one (unknown) name.
    const QString hostile = send(a, QStringLiteral("TABLE:Shippers where 1=0; delete from Shippers --"));
    EXPECT_TRUE(hostile.startsWith(QLatin1String("Error: Invalid object name"))) << hostile.toStdString();
    EXPECT_EQ(send(a, QStringLiteral("RS:select count(*) from Shippers")), QStringLiteral("1|3|"));
}

TEST_F(SampleServerTest, RecordSetOptionsOnTheSampleRows)
{
    expectAnswers(a, {
        {"RS:select RegionID, RegionName from Regions order by RegionID", "5|1,North|2,South|3,East|4,West|5,Central|"},
        {"RS:select RegionID, RegionName from Regions where 1=0", "0|"},
        {"RS:select RegionID, RegionName from Regions where 1=0 !NONUM", ""},
        {"RS:select RegionID, RegionName from Regions order by RegionID !nonum", "1,North|2,South|3,East|4,West|5,Central|"},
        // FIELDS: picks by name, in the record set's order; a longer name does not choose a shorter one.
        {"RS:select RegionID, RegionName from Regions order by RegionID FIELDS:RegionName", "5|North|South|East|West|Central|"},
        {"RS:select RegionName, RegionID from Regions order by RegionID fields: regionid , regionname",
         "5|North,1|South,2|East,3|West,4|Central,5|"},
        {"RS:select RegionID, RegionID * 10 as RegionIDX from Regions order by RegionID FIELDS:RegionIDX",
         "5|10|20|30|40|50|"},
        // FILTER: on the record set, before or after FIELDS:.
        {"RS:select RegionID, RegionName from Regions order by RegionID FILTER:RegionID > 2 FIELDS:RegionName",
         "3|East|West|Central|"},
        {"RS:select RegionID, RegionName from Regions order by RegionID FIELDS:RegionName FILTER:RegionName LIKE 'N*'",
         "1|North|"},
        {"RS:select RegionID, RegionName from Regions order by RegionID filter:RegionName = 'East' OR RegionName = 'West'",
         "2|3,East|4,West|"},
        {"RS:select RegionID, RegionName from Regions order by RegionID FILTER:RegionID > 9", "0|"},
        {"RS:select OrderID, ShippedDate, Status from Orders where OrderID <= 12 order by OrderID "
         "FILTER:ShippedDate = NULL",
         "2|8,,N|9,,N|"},
        {"RS:select OrderID, OrderDate from Orders where OrderID <= 12 order by OrderID "
         "FILTER:OrderDate < #2022-03-01# FIELDS:OrderID",
         "5|1|2|3|4|5|"},
        {"RS:select OrderID, Freight from Orders where OrderID <= 12 order by OrderID FILTER:Freight > 1.2",
         "3|10,1.3|11,1.43|12,1.56|"},
        {"RS:select CompanyName from Suppliers order by 1 "
         "FILTER:(CompanyName = 'Casa Verde' OR CompanyName = 'Tokai Trading') AND CompanyName <> 'Tokai Trading'",
         "1|Casa Verde|"},
        // SKIP: leaves out rows whose chosen values are listed; the count counts what is answered.
        {"RS:select RegionID, RegionName from Regions order by RegionID SKIP:North\r\n3\r\nWest", "2|2,South|5,Central|"},
        {"RS:select RegionID, RegionName from Regions order by RegionID FIELDS:RegionID FILTER:RegionID >= 2 SKIP:3",
         "3|2|4|5|"},
        {"RS:select RegionID, RegionName from Regions order by RegionID FIELDS:RegionName SKIP:1\r\n2", "5|North|South|East|West|Central|"},
        // Column names, also of an empty record set; character 1 between fields; NULL is empty.
        {"RS:select * from Shippers !COLNAMES", "ShipperID,CompanyName,Phone|"},
        {"RS:select * from Shippers where 1=0 !COLNAMES", "ShipperID,CompanyName,Phone|"},
        {"RS:select CompanyName, Phone from Shippers order by 1 !CHR",
         "3|Federal Shipping\x01(503) 555-9931|Speedy Express\x01(503) 555-9831|United Package\x01(503) 555-3199|"},
        {"RS:select FirstName, Title, ManagerID from Employees where EmployeeID < 3 order by EmployeeID",
         "2|Helen,Sales Director,|Peter,Regional Manager,1|"},
        {"RS:select count(*), sum(Quantity) from [Order Details] where OrderID = 4", "1|1,5|"},
        // Errors of the server come back as its description.
        {"RS:select bogus from nowhere", "Error: Invalid object name 'nowhere'."},
        {"RS:select ContactName from Employees", "Error: Invalid column name 'ContactName'."},
    });
    const QString badFilter = send(a, QStringLiteral("RS:select CompanyName from Suppliers FILTER:nosuch = 1"));
    EXPECT_TRUE(badFilter.startsWith(QLatin1String("Error: ")) && badFilter.contains(QLatin1String("nosuch")))
        << badFilter.toStdString();

    // More rows than one block of the answer.
    QString expected = QStringLiteral("70|");
    for (int i = 1; i <= 70; ++i)
        expected += QString::number(i) + QLatin1Char('|');
    EXPECT_EQ(send(a, QStringLiteral("RS:select CustomerID from Customers where CustomerID <= 70 order by CustomerID")),
              expected);
}

TEST_F(SampleServerTest, ALentConnectionSurvivesClose)
{
    ado::Connection host;
    ASSERT_TRUE(host.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=SAMPLE;Initial Catalog=Sales;")))
        << host.Errors().toStdString();
    // A temporary table lives in the host's session only: seeing it proves the library uses that very connection.
    host.Execute(QStringLiteral("create table #lent (n int not null) insert into #lent (n) values (42)"));
    ASSERT_TRUE(host.Errors().isEmpty()) << host.Errors().toStdString();

    {
        clsAction b;
        QVariant lent = QVariant::fromValue(host);
        ASSERT_EQ(b.SetConnection(lent), QStringLiteral("OK"));
        EXPECT_TRUE(b.GetConnection().value<ado::Connection>() == host);
        EXPECT_EQ(Module().CurConnectString, host.ConnectionString());
        expectAnswers(b, {
            {"CONNECT:STATE", "1"},
            {"RS:select n from #lent", "1|42|"},
            {"TABLE:Regions", "2|RegionID,int,4|RegionName,varchar,50|"},
            {"EXECUTE:insert into #lent (n) values (43)", "OK"},
            {"CONNECT:CLOSE", "OK"},
            {"CONNECT:STATE", "Error: There is no connection."},
            {"RS:select n from #lent", kNoConnection.toUtf8().constData()},
        });
        EXPECT_TRUE(b.GetConnection().isNull());
    }
    EXPECT_EQ(host.State(), ado::adStateOpen);
    ado::Recordset rs = host.Execute(QStringLiteral("select sum(n) from #lent"));
    ASSERT_TRUE(host.Errors().isEmpty()) << host.Errors().toStdString();
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(ado::ValueText(rs.Fields(0).Value()), QStringLiteral("85"));
    rs.Close();

    // An object that ends while holding the lent connection leaves it open too.
    {
        clsAction c;
        QVariant lent = QVariant::fromValue(host);
        ASSERT_EQ(c.SetConnection(lent), QStringLiteral("OK"));
        EXPECT_EQ(send(c, QStringLiteral("RS:select count(*) from Regions")), QStringLiteral("1|5|"));
    }
    EXPECT_EQ(host.State(), ado::adStateOpen);
    rs = host.Execute(QStringLiteral("select count(*) from Regions"));
    ASSERT_TRUE(host.Errors().isEmpty()) << host.Errors().toStdString();
    EXPECT_EQ(ado::ValueText(rs.Fields(0).Value()), QStringLiteral("5"));
    host.Close();
}

// The master-detail readers on the shared connection and the chooser's readers on a given one: the same texts
// as the PROCEDURE and TABLE words, the caller's name normalised, hostile names kept values.
TEST_F(SampleServerTest, CatalogueReadersShareTheWordsTexts)
{
    ModuleState &m = Module();
    m.SharedConn = a.connection();
    const ado::Connection conn = *a.connection();
    const QString cancel = scriptText(QStringLiteral("spCancelOrder"));
    ASSERT_FALSE(cancel.isEmpty());

    const struct {
        QString name;
        QString text;
        QString normalised;
    } procs[] = {
        {"dbo.spCancelOrder", cancel, "spCancelOrder"},
        {"dbo. spCancelOrder", cancel, "spCancelOrder"},
        {"guest.spCancelOrder", "", "spCancelOrder"},
        {"spGetCustomer') or 1=1 --", "", "\"spGetCustomer') or 1=1 --\""},
        {"x'; drop table Regions; --.spCancelOrder", "", "spCancelOrder"},
        {"no such proc", "", "\"no such proc\""},
        {"\"no such proc\"", "", "\"no such proc\""},
    };
    for (const auto &c : procs) {
        QString name = c.name;
        EXPECT_EQ(GetProcSource(name), c.text) << c.name.toStdString();
        EXPECT_EQ(name, c.normalised) << c.name.toStdString();
    }
    EXPECT_EQ(send(a, QStringLiteral("TABLE:Regions")), QStringLiteral("2|RegionID,int,4|RegionName,varchar,50|"))
        << "the hostile owner dropped nothing";

    QString regions = QStringLiteral("dbo.Regions");
    EXPECT_EQ(GetTableFieldList(regions), QStringLiteral("RegionID,int,4\r\nRegionName,varchar,50\r\n"));
    QString bad = QStringLiteral("Regions]; drop table Regions; --");
    EXPECT_EQ(GetTableFieldList(bad), QString()) << "a failing statement gives the empty text";
    EXPECT_EQ(send(a, QStringLiteral("TABLE:Regions")), QStringLiteral("2|RegionID,int,4|RegionName,varchar,50|"));

    QString fields = QStringLiteral("Regions");
    ASSERT_TRUE(GetTableFields(fields, conn, false));
    EXPECT_EQ(m.CatalogResult, QStringLiteral("RegionID\r\nRegionName\r\n"));
    ASSERT_TRUE(GetTableFields(fields, conn, true));
    EXPECT_EQ(m.CatalogResult, QStringLiteral("RegionID,int,4\r\nRegionName,varchar,50\r\n"));

    // The chooser's reader: the owner condition stands before " order by " like the dialog's, so the profile's
    // sub-query keeps its parentheses.
    ASSERT_TRUE(Get_Proc(QStringLiteral("dbo.spCancelOrder"), conn));
    EXPECT_EQ(m.CatalogResult, cancel);
    ASSERT_TRUE(Get_Proc(QStringLiteral("spCancelOrder"), conn));
    EXPECT_EQ(m.CatalogResult, cancel);
    // A preview stops after ten rows: a text of more rows than that is cut.
    const QString longText = send(a, QStringLiteral("PROCEDURE:spPlaceOrder"));
    ASSERT_TRUE(Get_Proc(C(1) + QStringLiteral("dbo.spPlaceOrder"), conn));
    EXPECT_TRUE(longText.startsWith(m.CatalogResult));
    m.SharedConn.reset();
}

// MASTERDETAIL on the library's connection: the fields of the preselected table come from the sample server,
// and a look-up over a text needs no connection at all.
TEST_F(SampleServerTest, MasterDetailWordShowsTablesAndLooksUp)
{
    QString fields;
    QString title;
    script->onForm = [&](QWidget *w) {
        auto *d = qobject_cast<frmMsDet *>(w);
        if (!d)
            return 0;
        title = d->windowTitle();
        fields = d->ucDet->Text();
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("MASTERDETAIL:Customers\r\ndbo.Regions\r\n") + C(2) + QStringLiteral("1") + C(2)
                          + QStringLiteral("regions")),
              QStringLiteral("0"));
    EXPECT_EQ(title, QStringLiteral("Show Tables and fields"));
    EXPECT_EQ(fields, QStringLiteral("RegionID,int,4\r\nRegionName,varchar,50\r\n"));

    // Mode 3 by default with "::": double-clicking the second head answers its position.
    script->onForm = [&](QWidget *w) {
        auto *d = qobject_cast<frmMsDet *>(w);
        d->show();
        QApplication::processEvents();
        d->ucMast->SetStrPos(2);
        d->ucMast_DblClick();
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("MASTERDETAIL:::A\r\na\r\n::B\r\nb")), QStringLiteral("9"));
    EXPECT_EQ(send(a, QStringLiteral("MASTERDETAIL:no heads here")), QStringLiteral("0"));

    // The connection drops while the dialog is open: the detail shows why and the dialog still closes.
    script->onForm = [&](QWidget *w) {
        auto *d = qobject_cast<frmMsDet *>(w);
        d->show();
        QApplication::processEvents();
        ado::Connection(*a.connection()).Close();
        d->ucMast->SetStrPos(1);
        d->ucMast_DblClick();
        fields = d->ucDet->Text();
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("MASTERDETAIL:Regions\r\nCustomers") + C(2) + QStringLiteral("1") + C(2)
                          + QStringLiteral("Customers")),
              QStringLiteral("0"));
    EXPECT_TRUE(fields.startsWith(QStringLiteral("Error: "))) << fields.toStdString();
}
