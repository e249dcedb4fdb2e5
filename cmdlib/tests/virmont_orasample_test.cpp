// The catalogue and record-set words on a fresh copy of the Oracle sample server ORASAMPLE through the shipped
// ORACLE profile: owners in front of names, the package and type marks, package texts by mark and owner.
#include "cmdlib/CatalogReaders.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/clsAction.h"
#include "cmdlib/frmEdit.h"
#include "controls/ucListBox.h"
#include "workbench/objedit/ucEdit.h"
#include "cmdlib/tests/virmont_test_support.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "tests/support/SampleServer.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace virmont;

namespace {

class OracleSampleCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = testsupport::freshOracleSampleServer();
        ASSERT_FALSE(server.isEmpty()) << "no Oracle sample server in this build";
        ASSERT_EQ(send(a, QStringLiteral("INIT:") + ProgramFolder::path()), QStringLiteral("OK"));
        ASSERT_EQ(send(a, QStringLiteral("SETDB:%1,SALES,oracle").arg(server)), QStringLiteral("OK"));
        // No saved password: the password window is cancelled, and the sample takes the login without one.
        ASSERT_EQ(send(a, QStringLiteral("CONNECT:Data Source=%1;User ID=SALES;").arg(server)),
                  QStringLiteral("Provider=MSDAORA;Data Source=%1;User ID=SALES;Persist Security Info=False;").arg(server));
    }

    // The rows of a list answer ("a|b|"), sorted: for rows whose order the query leaves open.
    static QStringList sortedRows(const QString &answer)
    {
        QStringList rows = answer.split(QLatin1Char('|'));
        EXPECT_EQ(rows.takeLast(), QString()) << answer.toStdString();
        rows.sort();
        return rows;
    }

    modal::ScopedScript script;
    clsAction a;
    QString server;
};

} // namespace

TEST_F(OracleSampleCommands, RecordSetsAndListsNameTheirOwners)
{
    const struct {
        QString command;
        QString answer;
    } cases[] = {
        // The login's own owner, which the profile's connection text names.
        {"RS:select USERNAME from USER_USERS", "1|SALES|"},
        {"RS:select CUSTOMER_ID, CUSTOMER_NAME from CUSTOMERS where CUSTOMER_ID > 200 order by 1 FIELDS:customer_name",
         "2|ООО «Ромашка»|O'Brien & Sons|"},
        {"RS:select DEPARTMENT_NAME, LOCATION from HR.DEPARTMENTS where DEPARTMENT_ID >= 70 order by 1!CHR",
         "2|Sales" + C(1) + "Oxford|Отдел продаж" + C(1) + "Москва|"},
        {"RS:select OWNER||'.  '|| OBJECT_NAME,OBJECT_TYPE,STATUS from all_objects where OBJECT_TYPE like 'PACKAGE%' "
         "order by OBJECT_TYPE",
         "2|p() SALES.  ORDER_PKG|pb() SALES.  ORDER_PKG|"},
        {"TABLES:view",
         "HR.  DEPT_SALARIES|HR.  EMP_DETAILS_VIEW|SALES.  CUSTOMER_SALES|SALES.  ORDER_TOTALS|"},
        {"TABLES:Sequence", "HR.  DEPARTMENTS_SEQ|HR.  EMPLOYEES_SEQ|SALES.  CUSTOMERS_SEQ|SALES.  ORDERS_SEQ|"
                            "SALES.  PAYMENTS_SEQ|"},
        // Functions carry no mark in the library's lists.
        {"PROCEDURES:", "HR.  GET_DEPT_NAME|HR.  RAISE_SALARY|SALES.  CUSTOMER_BALANCE|SALES.  NEW_ORDER|"},
        {"SETOWNER:hr", "OK"},
        {"TABLES:TABLE", "HR.  DEPARTMENTS|HR.  EMPLOYEES|HR.  JOBS|HR.  JOB_HISTORY|HR.  REGIONS|"},
        {"PROCEDURES:", "HR.  GET_DEPT_NAME|HR.  RAISE_SALARY|"},
        {"SETOWNER:", "OK"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(send(a, c.command), c.answer) << c.command.toStdString();

    EXPECT_EQ(sortedRows(send(a, QStringLiteral("PROCEDURES:packages"))),
              QStringList({"p() SALES.  ORDER_PKG", "pb() SALES.  ORDER_PKG", "t() HR.  ADDRESS_T", "tb() HR.  ADDRESS_T"}));
    EXPECT_EQ(sortedRows(send(a, QStringLiteral("PROCEDURES:TYPES"))), sortedRows(send(a, QStringLiteral("PROCEDURES:packages"))));
}

TEST_F(OracleSampleCommands, ProcedureTextsByMarkAndOwner)
{
    const QString head = testsupport::oracleSampleUnit(QStringLiteral("SALES"), QStringLiteral("PACKAGE ORDER_PKG"));
    const QString body = testsupport::oracleSampleUnit(QStringLiteral("SALES"), QStringLiteral("PACKAGE BODY ORDER_PKG"));
    ASSERT_FALSE(head.isEmpty());
    ASSERT_FALSE(body.isEmpty());
    QList<testsupport::NamedText> cases = testsupport::oracleSampleTextCases();
    // The library's FixDots also takes a single blank after the point.
    cases += {
        {"SALES. ORDER_PKG", head + body},
        {"CUSTOMERS_BIU", testsupport::oracleSampleUnit(QStringLiteral("SALES"), QStringLiteral("TRIGGER CUSTOMERS_BIU"))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(send(a, QStringLiteral("PROCEDURE:") + c.name), c.text) << c.name.toStdString();

    // A view's query comes from ALL_VIEWS once ALL_SOURCE has none.
    const QString query = testsupport::oracleSampleViewQuery(QStringLiteral("HR"), QStringLiteral("EMP_DETAILS_VIEW"));
    ASSERT_TRUE(query.contains(QStringLiteral("FROM EMPLOYEES e, JOBS j, DEPARTMENTS d, REGIONS r\r\n")));
    EXPECT_EQ(send(a, QStringLiteral("PROCEDURE:HR.EMP_DETAILS_VIEW")), query);
}

// TABLE names each field with the profile's type name and its declared size; CHAR stays CHAR.
TEST_F(OracleSampleCommands, TableDescribesItsFields)
{
    EXPECT_EQ(send(a, QStringLiteral("TABLE:HR.  JOBS")),
              QStringLiteral("4|JOB_ID,VARCHAR2,10|JOB_TITLE,VARCHAR2,35|MIN_SALARY,NUMBER,19|MAX_SALARY,NUMBER,19|"));
    EXPECT_EQ(send(a, QStringLiteral("TABLE:SALES.CUSTOMERS")),
              QStringLiteral("7|CUSTOMER_ID,NUMBER,19|CUSTOMER_NAME,VARCHAR2,60|CITY,VARCHAR2,30|COUNTRY,VARCHAR2,30|"
                             "CREDIT_LIMIT,NUMBER,19|CREATED_ON,DATE,16|STATUS,CHAR,1|"));
}

// The dialogs' readers work on the shared connection and give what the words give, with their own name forms.
TEST_F(OracleSampleCommands, CatalogueReadersOnTheSharedConnection)
{
    Module().SharedConn = a.connection();
    QString name = QStringLiteral("HR.EMP_DETAILS_VIEW");
    EXPECT_EQ(GetProcSource(name), send(a, QStringLiteral("PROCEDURE:HR.EMP_DETAILS_VIEW")));
    EXPECT_EQ(name, QStringLiteral("EMP_DETAILS_VIEW")) << "the owner part is cut from the caller's name";
    name = QStringLiteral("HR.  JOBS");
    EXPECT_EQ(GetTableFieldList(name), QStringLiteral("JOB_ID,VARCHAR2,10\r\nJOB_TITLE,VARCHAR2,35\r\n"
                                                      "MIN_SALARY,NUMBER,19\r\nMAX_SALARY,NUMBER,19\r\n"));
    QString jobs = QStringLiteral("HR.JOBS");
    ASSERT_TRUE(GetTableFields(jobs, *a.connection(), false));
    EXPECT_EQ(Module().CatalogResult, QStringLiteral("JOB_ID\r\nJOB_TITLE\r\nMIN_SALARY\r\nMAX_SALARY\r\n"));
    ASSERT_TRUE(Get_Proc(QStringLiteral("SALES.ORDER_PKG"), *a.connection()));
    EXPECT_EQ(Module().CatalogResult, send(a, QStringLiteral("PROCEDURE:p() SALES.ORDER_PKG"))
                                          + send(a, QStringLiteral("PROCEDURE:pb() SALES.ORDER_PKG")));
    Module().SharedConn.reset();
}

// The library's editor saves an Oracle text over the library's own connection: a bare declaration gets
// "Create or Replace" in front, and the unit is there afterwards.
TEST_F(OracleSampleCommands, EditorSavesOverTheLibrarysConnection)
{
    bool saved = false;
    bool listShown = true;
    script->onForm = [&](QWidget *w) {
        auto *f = qobject_cast<frmEdit *>(w);
        if (!f)
            return 0;
        EXPECT_TRUE(f->ucEdits[0]->bOra);
        QTest::mouseClick(f->ucEdits[0]->cmdgSave(), Qt::LeftButton);
        saved = !f->ucEdits[0]->cmdgSave()->isEnabled();
        listShown = f->ucEdits[0]->ucCode()->isVisible();
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("EDITOR:PROCEDURE LIB_SAVED IS\r\nBEGIN\r\n  NULL;\r\nEND;")), QStringLiteral("OK"));
    EXPECT_TRUE(saved);
    EXPECT_FALSE(listShown);
    const QString stored = send(a, QStringLiteral("PROCEDURE:LIB_SAVED"));
    EXPECT_TRUE(stored.contains(QStringLiteral("NULL;"))) << qPrintable(stored);
}
