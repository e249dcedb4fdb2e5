// The Oracle sample server ORASAMPLE (owners HR and SALES) as the build loads it, and the catalogue layer on a
// fresh copy of it through the shipped ORACLE profile. Object texts are expected as the owners' scripts write
// them.
#include "platform/data/Ado.h"
#include "platform/data/SqlRun.h"
#include "platform/modal/Modal.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "workbench/tests/shell_test_support.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {

QString unitText(const QString &owner, const QString &head) { return testsupport::oracleSampleUnit(owner, head); }

class OracleSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSharedState();
        server = testsupport::freshOracleSampleServer();
        ASSERT_FALSE(server.isEmpty()) << "no Oracle sample server in " << testsupport::binFolder().toStdString();
        ASSERT_TRUE(conn.Open(testsupport::oracleConnectString(server))) << conn.Errors().toStdString();
        ASSERT_TRUE(LoadProfile(QStringLiteral("ORACLE")));
    }
    void TearDown() override
    {
        conn.Close();
        ResetSharedState();
    }

    // The rows of a query, fields joined by "|", one a line; "error: " and the text when it fails.
    QStringList rows(const QString &sql)
    {
        ado::Recordset rs = conn.Execute(sql);
        if (!conn.Errors().isEmpty())
            return {QStringLiteral("error: ") + conn.Errors()};
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                fields << ado::ValueText(rs.Fields(i).Value());
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }

    QString server;
    ado::Connection conn;
    modal::ScopedScript script;
};

} // namespace

TEST_F(OracleSample, TwoOwnersWithTheirObjectsAndRows)
{
    EXPECT_EQ(rows(QStringLiteral("select USERNAME from ALL_USERS order by USERNAME")),
              QStringList({"HR", "SALES"}));
    EXPECT_EQ(rows(QStringLiteral("select USERNAME from USER_USERS")), QStringList({"SALES"}));

    // Every kind of object the workbench lists, by owner.
    EXPECT_EQ(rows(QStringLiteral("select OWNER, OBJECT_TYPE, count(*) from ALL_OBJECTS where OBJECT_TYPE <> 'INDEX' "
                                  "group by OWNER, OBJECT_TYPE order by OWNER, OBJECT_TYPE")),
              QStringList({"HR|FUNCTION|1", "HR|PROCEDURE|1", "HR|SEQUENCE|2", "HR|TABLE|5", "HR|TRIGGER|2",
                           "HR|TYPE|1", "HR|TYPE BODY|1", "HR|VIEW|2", "SALES|FUNCTION|1", "SALES|PACKAGE|1",
                           "SALES|PACKAGE BODY|1", "SALES|PROCEDURE|1", "SALES|SEQUENCE|3", "SALES|TABLE|6",
                           "SALES|TRIGGER|2", "SALES|VIEW|2"}));

    // A few thousand rows, the same in every build; the connection's own owner needs no prefix.
    EXPECT_EQ(rows(QStringLiteral("select (select count(*) from CUSTOMERS), (select count(*) from PRODUCTS), "
                                  "(select count(*) from ORDERS), (select count(*) from ORDER_ITEMS), "
                                  "(select count(*) from PAYMENTS), (select count(*) from HR.EMPLOYEES), "
                                  "(select count(*) from HR.JOB_HISTORY) from DUAL")),
              QStringList({"202|100|2000|4000|1620|151|60"}));
    EXPECT_EQ(rows(QStringLiteral("select sum(TOTAL) from ORDER_TOTALS where STATUS = 'S'")),
              rows(QStringLiteral("select sum(AMOUNT) from PAYMENTS")));
    EXPECT_EQ(rows(QStringLiteral("select CUSTOMER_NAME, CITY from CUSTOMERS where CUSTOMER_ID in (1, 200, 201, 202) "
                                  "order by CUSTOMER_ID")),
              QStringList({"Alpine Foods Ltd|London", "Jade Delis GmbH|Dublin", "ООО «Ромашка»|Москва",
                           "O'Brien & Sons|Cork"}));
    EXPECT_EQ(rows(QStringLiteral("select to_char(ORDER_DATE, 'YYYY-MM-DD'), STATUS from ORDERS where ORDER_ID = 1235")),
              QStringList({"2023-03-08|S"}));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from HR.EMP_DETAILS_VIEW")), QStringList({"151"}));

    // The sequences go on where the generated keys stop.
    EXPECT_EQ(rows(QStringLiteral("select ORDERS_SEQ.NEXTVAL, HR.EMPLOYEES_SEQ.NEXTVAL from DUAL")),
              QStringList({"2001|250"}));
}

TEST_F(OracleSample, SqlrunTalksToItAsAnOwner)
{
    const QString input = testsupport::writeFile(testsupport::freshFolder() + QStringLiteral("/q.sql"),
                                                 "select count(*) AS N from ORDERS;\n"
                                                 "select DEPARTMENT_NAME from HR.DEPARTMENTS where DEPARTMENT_ID = 80;\n");
    ado::SqlRunOptions options;
    ASSERT_TRUE(ado::ParseSqlRunArgs({QStringLiteral("-S"), server, QStringLiteral("-d"), QStringLiteral("SALES"),
                                      QStringLiteral("-U"), QStringLiteral("SALES"), QStringLiteral("-P"),
                                      QStringLiteral("x"), QStringLiteral("-i"), input},
                                     &options, nullptr));
    EXPECT_TRUE(ado::SqlRunConnectionString(options).startsWith(QLatin1String("Provider=MSDAORA")));
    QString output;
    EXPECT_EQ(ado::RunSqlScript(options, &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("2000"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Отдел продаж"))) << output.toStdString();
}

namespace {

// One SQL item of the shipped profile, filled as the program fills it, and what the program reads of its result.
struct ItemCase {
    QString item;        // profile item; "" when sql is the statement itself (snippets, in-line functions)
    QString sql;         // the statement, or the parameter put at the item's "?"
    QString owner;       // OwnerFilter while the item is filled
    QStringList columns; // the columns read, in order ("" for a column read by its place only); empty: any
    QStringList rows;    // fields joined by "|"; with joined set, the one text of all rows' first fields
    bool joined = false;
};

} // namespace

// Each catalogue item, snippet and in-line function of ORACLE.TXT runs on the sample with its markers or
// parameters filled.
TEST_F(OracleSample, EveryProfileItemRunsOnTheSample)
{
    const QString packageSpec = unitText(QStringLiteral("SALES"), QStringLiteral("PACKAGE ORDER_PKG"));
    const QString packageBody = unitText(QStringLiteral("SALES"), QStringLiteral("PACKAGE BODY ORDER_PKG"));
    ASSERT_FALSE(packageSpec.isEmpty());
    ASSERT_FALSE(packageBody.isEmpty());
    // The owner and name are read by their place: the first column's name is the server's own choice.
    const QStringList procColumns = {QString(), QStringLiteral("OBJECT_TYPE"), QStringLiteral("STATUS")};
    const QStringList tableColumns = {QString()};

    const std::vector<ItemCase> cases = {
        {"Procedures", "", "", procColumns,
         {"HR.  GET_DEPT_NAME|FUNCTION|VALID", "HR.  RAISE_SALARY|PROCEDURE|VALID",
          "SALES.  CUSTOMER_BALANCE|FUNCTION|VALID", "SALES.  NEW_ORDER|PROCEDURE|VALID"}},
        {"Procedures", "", "hr", procColumns,
         {"HR.  GET_DEPT_NAME|FUNCTION|VALID", "HR.  RAISE_SALARY|PROCEDURE|VALID"}},
        {"Tables", "TABLE", "", tableColumns,
         {"HR.  DEPARTMENTS", "HR.  EMPLOYEES", "HR.  JOBS", "HR.  JOB_HISTORY", "HR.  REGIONS", "SALES.  CATEGORIES",
          "SALES.  CUSTOMERS", "SALES.  ORDERS", "SALES.  ORDER_ITEMS", "SALES.  PAYMENTS", "SALES.  PRODUCTS"}},
        {"Tables", "VIEW", "SALES", tableColumns, {"SALES.  CUSTOMER_SALES", "SALES.  ORDER_TOTALS"}},
        {"Tables", "SEQUENCE", "", tableColumns,
         {"HR.  DEPARTMENTS_SEQ", "HR.  EMPLOYEES_SEQ", "SALES.  CUSTOMERS_SEQ", "SALES.  ORDERS_SEQ",
          "SALES.  PAYMENTS_SEQ"}},
        {"Tables", "TRIGGER", "", tableColumns,
         {"HR.  EMPLOYEES_BI", "HR.  JOB_HISTORY_AU", "SALES.  CUSTOMERS_BIU", "SALES.  ORDERS_BI"}},
        {"Procedure", "ORDER_PKG", "", {"TEXT"}, {packageSpec + packageBody}, true},
        {"Procedure", "GET_DEPT_NAME", "", {"TEXT"},
         {unitText(QStringLiteral("HR"), QStringLiteral("FUNCTION GET_DEPT_NAME"))}, true},
        {"Procedure", "NO_SUCH_UNIT", "", {"TEXT"}, {}},
        {"Table", "ORDERS", "", {"ORDER_ID", "CUSTOMER_ID", "ORDER_DATE", "STATUS", "SALES_REP_ID", "NOTE"}, {}},
        {"Table", "SALES.ORDERS", "", {"ORDER_ID", "CUSTOMER_ID", "ORDER_DATE", "STATUS", "SALES_REP_ID", "NOTE"},
         {}},
        {"Table", "HR.EMPLOYEES", "",
         {"EMPLOYEE_ID", "FIRST_NAME", "LAST_NAME", "EMAIL", "HIRE_DATE", "JOB_ID", "SALARY", "COMMISSION_PCT",
          "MANAGER_ID", "DEPARTMENT_ID"},
         {}},
        // ShiftSpace snippets, completed as a user would complete them.
        {"", "select * from PAYMENTS where ORDER_ID = 0", "", {"PAYMENT_ID", "ORDER_ID", "PAID_ON", "AMOUNT"}, {}},
        {"", "select count(*) from ORDER_ITEMS", "", {}, {"4000"}},
        {"", "select to_char(sysdate, 'YYYY') - to_char(sysdate, 'YYYY') from dual", "", {}, {"0"}},
        {"", "select OBJECT_TYPE from all_objects where object_name = 'ORDER_TOTALS'", "", {"OBJECT_TYPE"}, {"VIEW"}},
        {"", "select text from all_source where name = 'ADDRESS_T' and type = 'TYPE' order by line", "", {"TEXT"},
         {unitText(QStringLiteral("HR"), QStringLiteral("TYPE ADDRESS_T"))}, true},
        {"", "select * from all_errors where name = 'ORDER_PKG'", "",
         {"OWNER", "NAME", "TYPE", "SEQUENCE", "LINE", "POSITION", "TEXT", "ATTRIBUTE", "MESSAGE_NUMBER"}, {}},
        {"", "select TABLE_NAME from user_tables order by TABLE_NAME", "", {"TABLE_NAME"},
         {"CATEGORIES", "CUSTOMERS", "ORDERS", "ORDER_ITEMS", "PAYMENTS", "PRODUCTS"}},
        {"", "commit", "", {}, {}},
        {"", "rollback", "", {}, {}},
        // InLine functions with their parameters filled.
        {"", "select nvl(NOTE, 'none') from ORDERS where ORDER_ID in (6, 7) order by ORDER_ID", "", {}, {"none",
                                                                                     "Deliver to the back door"}},
        {"", "select decode(STATUS, 'S', 'shipped', 'C', 'cancelled', 'new') from ORDERS where ORDER_ID in (1, 2, 91) "
             "order by ORDER_ID", "", {}, {"new", "shipped", "cancelled"}},
        {"", "select to_char(ORDER_DATE, 'YYYY-MM-DD HH24:MI:SS') from ORDERS where ORDER_ID = 2", "", {},
         {"2022-01-02 00:00:00"}},
        {"", "select count(*) from ORDERS where ORDER_DATE >= to_date('2023-01-01', 'YYYY-MM-DD')", "", {}, {"1000"}},
        {"", "select to_number('12.50') * 2 from dual", "", {}, {"25"}},
        {"", "select to_char(add_months(to_date('2024-01-31', 'YYYY-MM-DD'), 1), 'YYYY-MM-DD') from dual", "", {},
         {"2024-02-29"}},
        {"", "select months_between(to_date('2024-03-15', 'YYYY-MM-DD'), to_date('2024-01-15', 'YYYY-MM-DD')) "
             "from dual", "", {}, {"2"}},
        {"", "select substr(CUSTOMER_NAME, 1, 5), instr(CUSTOMER_NAME, 'Foods'), length(CUSTOMER_NAME) from CUSTOMERS "
             "where CUSTOMER_ID = 1", "", {}, {"Alpin|8|16"}},
        {"", "select replace(CUSTOMER_NAME, '&', 'and'), trim('  x  '), upper(CITY), lower(COUNTRY) from CUSTOMERS "
             "where CUSTOMER_ID = 202", "", {}, {"O'Brien and Sons|x|CORK|ireland"}},
        {"", "select user from dual", "", {}, {"SALES"}},
        // ROWNUM takes the first three rows read, in the order the script inserted them, and then they are sorted.
        {"", "select ORDER_ID from ORDERS where rownum < 4 order by ORDER_ID", "", {}, {"1", "101", "1001"}},
    };

    for (const ItemCase &c : cases) {
        OwnerFilter = c.owner;
        const QString sql = c.item.isEmpty() ? c.sql : FillSqlParams(GetProfileItem(c.item), c.sql);
        SCOPED_TRACE(sql.toStdString());
        ado::Recordset rs = conn.Execute(sql);
        const QString error = conn.Errors();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        if (c.columns.isEmpty() && c.rows.isEmpty() && rs.State() != ado::adStateOpen)
            continue; // a statement without rows
        ASSERT_EQ(rs.State(), ado::adStateOpen);
        if (!c.columns.isEmpty()) {
            QStringList names;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                names << (c.columns.value(i).isEmpty() ? QString() : rs.Fields(i).Name());
            EXPECT_EQ(names, c.columns);
        }
        QStringList got;
        QString text;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                fields << ado::ValueText(rs.Fields(i).Value());
            got << fields.join(QLatin1Char('|'));
            text += fields.value(0);
        }
        if (c.joined)
            EXPECT_EQ(text.replace(QStringLiteral("\n"), CRLF), c.rows.value(0));
        else
            EXPECT_EQ(got, c.rows);
    }
}

namespace {

// The text up to and including its n-th line break.
QString firstLines(const QString &text, int n)
{
    qsizetype at = -1;
    for (int i = 0; i < n; ++i) {
        at = text.indexOf(CRLF, at + 1);
        if (at < 0)
            return text;
    }
    return text.left(at + 2);
}

} // namespace

// The procedure list marks functions, and the chooser's package query marks packages and types, with owners in
// front of the names; an owner filter keeps one owner's objects.
TEST_F(OracleSample, ListsCarryOracleMarksAndOwners)
{
    QString error;
    ASSERT_TRUE(GetProcList(conn, &error)) << error.toStdString();
    EXPECT_EQ(CatalogResult, QStringLiteral("/+\\f()/-\\ HR.  GET_DEPT_NAME\r\nHR.  RAISE_SALARY\r\n"
                                            "/+\\f()/-\\ SALES.  CUSTOMER_BALANCE\r\nSALES.  NEW_ORDER\r\n"));
    OwnerFilter = QStringLiteral("sales");
    ASSERT_TRUE(GetProcList(conn, &error)) << error.toStdString();
    EXPECT_EQ(CatalogResult, QStringLiteral("/+\\f()/-\\ SALES.  CUSTOMER_BALANCE\r\nSALES.  NEW_ORDER\r\n"));

    OwnerFilter = QStringLiteral("hr");
    ASSERT_TRUE(GetTableList(QStringLiteral("TABLE"), conn, &error)) << error.toStdString();
    EXPECT_EQ(CatalogResult,
              QStringLiteral("HR.  DEPARTMENTS\r\nHR.  EMPLOYEES\r\nHR.  JOBS\r\nHR.  JOB_HISTORY\r\nHR.  REGIONS\r\n"));
    ASSERT_TRUE(GetTableList(QStringLiteral("VIEW"), conn, &error)) << error.toStdString();
    EXPECT_EQ(CatalogResult, QStringLiteral("HR.  DEPT_SALARIES\r\nHR.  EMP_DETAILS_VIEW\r\n"));
    OwnerFilter = QStringLiteral("NOBODY");
    ASSERT_TRUE(GetTableList(QStringLiteral("TABLE"), conn, &error)) << error.toStdString();
    EXPECT_EQ(CatalogResult, QString());

    OwnerFilter.clear();
    ListNoCount = false;
    ASSERT_TRUE(QueryToList(QStringLiteral("select OWNER||'.  ' || OBJECT_NAME,OBJECT_TYPE,STATUS from all_objects "
                                           "where OBJECT_TYPE in ('PACKAGE','PACKAGE BODY','TYPE','TYPE BODY')"),
                            conn, QStringLiteral(","), &error))
        << error.toStdString();
    QStringList lines = CatalogResult.split(CRLF);
    ASSERT_EQ(lines.takeFirst(), QStringLiteral("4"));
    ASSERT_EQ(lines.takeLast(), QString());
    lines.sort();
    EXPECT_EQ(lines, QStringList({"/+\\p()/-\\ SALES.  ORDER_PKG", "/+\\pb()/-\\ SALES.  ORDER_PKG",
                                  "/+\\t()/-\\ HR.  ADDRESS_T", "/+\\tb()/-\\ HR.  ADDRESS_T"}));
}

// Source texts by name, owner and type mark, as the explorer asks for them: a package's head and body
// together or apart, a view's text from the second try, and a preview of the first 40 lines.
TEST_F(OracleSample, ObjectTextsByMarkAndOwner)
{
    const QString head = unitText(QStringLiteral("SALES"), QStringLiteral("PACKAGE ORDER_PKG"));
    const QString body = unitText(QStringLiteral("SALES"), QStringLiteral("PACKAGE BODY ORDER_PKG"));
    const QString function = unitText(QStringLiteral("HR"), QStringLiteral("FUNCTION GET_DEPT_NAME"));
    ASSERT_TRUE(head.contains(QStringLiteral("PROCEDURE PAY")));
    // The body names a sequence and SYSDATE: the kept text is the text as written, not the server's rewrite.
    ASSERT_TRUE(body.contains(QStringLiteral("VALUES (PAYMENTS_SEQ.NEXTVAL, p_order_id, SYSDATE, p_amount);")));
    ASSERT_GT(body.count(CRLF), 40);

    QList<testsupport::NamedText> cases = testsupport::oracleSampleTextCases();
    cases += {
        {"pf() GET_DEPT_NAME", function},
        {"t() ADDRESS_T", unitText(QStringLiteral("HR"), QStringLiteral("TYPE ADDRESS_T"))},
        {"NEW_ORDER", unitText(QStringLiteral("SALES"), QStringLiteral("PROCEDURE NEW_ORDER"))},
        {"pf() ORDER_TOTALS", ""},
        {QChar(1) + QStringLiteral("pb() ORDER_PKG"), firstLines(body, 40)},
        {QChar(1) + QStringLiteral("p() ORDER_PKG"), head},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_TRUE(GetProcText(c.name, conn, QString(), &error)) << error.toStdString();
        EXPECT_EQ(CatalogResult, c.text) << c.name.toStdString();
    }

    // A view has no source lines: its query comes from ALL_VIEWS, for its owner only.
    const QString query = testsupport::oracleSampleViewQuery(QStringLiteral("SALES"), QStringLiteral("ORDER_TOTALS"));
    ASSERT_TRUE(query.startsWith(QStringLiteral("SELECT o.ORDER_ID")));
    QString error;
    ASSERT_TRUE(GetProcText(QStringLiteral("SALES.ORDER_TOTALS"), conn, QString(), &error)) << error.toStdString();
    EXPECT_EQ(CatalogResult, query);
    ASSERT_TRUE(GetProcText(QStringLiteral("HR.ORDER_TOTALS"), conn, QString(), &error)) << error.toStdString();
    EXPECT_EQ(CatalogResult, QString());
}

// The fields of a table, named as the dictionary names them and typed by the profile's FieldTypes.
TEST_F(OracleSample, FieldListOfATable)
{
    QString table = QStringLiteral("HR.  JOBS");
    QString error;
    ASSERT_TRUE(GetFieldList(table, conn, true, &error)) << error.toStdString();
    EXPECT_EQ(table, QStringLiteral("HR.JOBS"));
    QStringList namesAndTypes;
    for (const QString &line : CatalogResult.split(CRLF, Qt::SkipEmptyParts))
        namesAndTypes << line.section(QLatin1Char(','), 0, 1);
    EXPECT_EQ(namesAndTypes,
              QStringList({"JOB_ID,VARCHAR2", "JOB_TITLE,VARCHAR2", "MIN_SALARY,NUMBER", "MAX_SALARY,NUMBER"}));
    ASSERT_TRUE(GetFieldList(table = QStringLiteral("ORDERS"), conn, false, &error)) << error.toStdString();
    EXPECT_EQ(CatalogResult, QStringLiteral("ORDER_ID\r\nCUSTOMER_ID\r\nORDER_DATE\r\nSTATUS\r\nSALES_REP_ID\r\nNOTE\r\n"));
}

// A trigger's text from ALL_TRIGGERS: "TRIGGER ", its description and its body.
TEST_F(OracleSample, TriggerText)
{
    OwnerFilter = QStringLiteral("SALES");
    GetTriggerText(QStringLiteral("ORDERS_BI"), conn);
    EXPECT_TRUE(CatalogResult.startsWith(QStringLiteral("TRIGGER ORDERS_BI"))) << CatalogResult.toStdString();
    EXPECT_TRUE(CatalogResult.contains(QStringLiteral("SELECT ORDERS_SEQ.NEXTVAL INTO :NEW.ORDER_ID FROM DUAL;")))
        << CatalogResult.toStdString();
    OwnerFilter = QStringLiteral("HR");
    GetTriggerText(QStringLiteral("ORDERS_BI"), conn);
    EXPECT_EQ(CatalogResult, QString());
}
