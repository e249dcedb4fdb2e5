// What the Oracle-flavoured server refuses, it refuses with Oracle's numbers and texts; a refused statement
// leaves nothing behind, and quoted names stay names wherever they go.
#include "sampleserver/tests/oracle_fixture.h"

#include <gtest/gtest.h>

namespace {

class OracleErrors : public OracleServer {
protected:
    // PARENTS gets a named key, a NOT NULL column and a named check. KIDS has no keys and
    // deliberately holds the row (1, 1) twice.
    void SetUp() override
    {
        OracleServer::SetUp();
        // These drops may fail on a first run, so they bypass ok; KIDS is dropped before PARENTS.
        conn.Execute(QStringLiteral("DROP TABLE KIDS"));
        conn.Execute(QStringLiteral("DROP TABLE PARENTS"));
        ok(QStringLiteral("CREATE TABLE PARENTS (ID NUMBER CONSTRAINT PK_PARENTS PRIMARY KEY, NAME VARCHAR2(10) NOT NULL,\n"
                          "  AGE NUMBER CONSTRAINT CK_AGE CHECK (AGE >= 0));\n"
                          "CREATE TABLE KIDS (ID NUMBER, PARENT NUMBER);\n"
                          "INSERT INTO PARENTS VALUES (1, 'ANN', 40);\n"
                          "INSERT INTO KIDS VALUES (1, 1);\nINSERT INTO KIDS VALUES (1, 1)"));
    }
};

TEST_F(OracleErrors, RefusalsCarryOracleNumbers)
{
    // ID exists in both PARENTS and KIDS, which makes it ambiguous, and NVL is given one argument
    // where it needs two. No savepoint was ever set, so rolling back to one is refused. KIDS's
    // duplicate rows make both the key and the unique constraint fail validation, with the
    // constraint's name in the text.
    expectRefused({
        {"SELECT * FROM NO_SUCH_TABLE", "ORA-00942: table or view does not exist"},
        {"SELECT * FROM HR.NO_SUCH_TABLE", "ORA-00942: table or view does not exist"},
        {"SELECT NOPE FROM PARENTS", "ORA-00904: \"NOPE\": invalid identifier"},
        {"SELECT no_such_function(1) FROM DUAL", "ORA-00904: \"NO_SUCH_FUNCTION\": invalid identifier"},
        {"INSERT INTO PARENTS VALUES (1, 'BOB', 1)", "ORA-00001: unique constraint (SCOTT.PK_PARENTS) violated"},
        {"INSERT INTO PARENTS (ID) VALUES (2)", "ORA-01400: cannot insert NULL into (\"SCOTT\".\"PARENTS\".\"NAME\")"},
        {"INSERT INTO PARENTS VALUES (3, 'CY', -1)", "ORA-02290: check constraint (SCOTT.CK_AGE) violated"},
        {"INSERT INTO PARENTS VALUES (4, 'DI')", "ORA-00947: not enough values"},
        {"INSERT INTO PARENTS VALUES (4, 'DI', 1, 2)", "ORA-00913: too many values"},
        {"SELECT ID FROM PARENTS, KIDS", "ORA-00918: column ambiguously defined"},
        {"SELECT NVL(1) FROM DUAL", "ORA-00909: invalid number of arguments"},
        {"CREATE TABLE PARENTS (X NUMBER)", "ORA-00955: name is already used by an existing object"},
        {"MERGE INTO PARENTS P USING KIDS K ON (P.ID = K.ID) WHEN MATCHED THEN UPDATE SET P.AGE = 1",
         "ORA-00900: invalid SQL statement"},
        {"SELECT * FROM PARENTS CONNECT BY PRIOR ID = AGE", "ORA-00900: invalid SQL statement"},
        {"PRAGMA writable_schema = ON", "ORA-00900: invalid SQL statement"},
        {"ATTACH DATABASE 'x.db' AS X", "ORA-00900: invalid SQL statement"},
        {"ROLLBACK TO SAVEPOINT BEFORE_KIDS", "ORA-01086: savepoint never established"},
        {"DECLARE X NUMBER; BEGIN NULL; END;", "ORA-06550"},
        {"ALTER TABLE KIDS ADD CONSTRAINT PK_KIDS PRIMARY KEY (ID)", "ORA-02437: cannot validate (SCOTT.PK_KIDS) - primary key violated"},
        {"ALTER TABLE KIDS ADD CONSTRAINT UK_KIDS UNIQUE (PARENT)", "ORA-02299: cannot validate (SCOTT.UK_KIDS) - duplicate keys found"},
        {"DROP PACKAGE NO_SUCH", "ORA-04043: object NO_SUCH does not exist"},
    });
    // Each statement is committed as it runs: COMMIT and ROLLBACK have nothing to do, and ROLLBACK says so.
    ok(QStringLiteral("COMMIT;\ncommit work;\nrollback;\nROLLBACK WORK"));
    // A bare ROLLBACK is not an error. It only sends an informational message.
    conn.Execute(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    EXPECT_TRUE(conn.InfoMessages().join(QLatin1Char(' ')).contains(QStringLiteral("nothing to undo")));
    // Row 1 survives the rollbacks and the refused duplicate insert of ID 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PARENTS WHERE ID = 1")), QStringLiteral("1"));
    // No refused key left an index behind.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_OBJECTS WHERE OBJECT_NAME IN ('PK_KIDS', 'UK_KIDS')")),
              QStringLiteral("0"));
}

TEST_F(OracleErrors, ScriptStopsAtTheFailingStatementWhichChangesNothing)
{
    const struct {
        const char *failing;  // the middle statement of a three-statement script
        const char *state;    // what the script leaves
    } cases[] = {
        // A statement of many rows fails whole.
        {"INSERT INTO PARENTS SELECT 10, 'X', 1 FROM DUAL UNION ALL SELECT 1, 'DUP', 1 FROM DUAL", "1,2"},
        {"UPDATE PARENTS SET AGE = 50 - ID * 30", "1,2"},
        // A table with a constraint that cannot be kept is not made at all.
        {"CREATE TABLE T_HALF (A NUMBER CONSTRAINT PK_PARENTS PRIMARY KEY)", "1,2"},
        // A constraint that existing rows break is not added, nor its index.
        {"ALTER TABLE PARENTS ADD CONSTRAINT CK_OLD CHECK (AGE > 45)", "1,2"},
        // A view whose query fails does not replace the old one.
        {"CREATE OR REPLACE VIEW V_PARENTS AS SELECT NOPE FROM PARENTS", "1,2"},
    };
    // Each case starts from the same state: only row 1 in PARENTS and a working V_PARENTS.
    for (const auto &c : cases) {
        ok(QStringLiteral("DELETE FROM PARENTS WHERE ID <> 1;\nCREATE OR REPLACE VIEW V_PARENTS AS SELECT ID FROM PARENTS"));
        // The middle statement fails, so the script stops there. Row 2 stays, because each
        // statement commits on its own, and row 3 is never inserted. For example, the UPDATE gives
        // ID 1 an AGE of 20 but ID 2 an AGE of -10, which breaks CK_AGE, so neither row changes.
        conn.Execute(QStringLiteral("INSERT INTO PARENTS VALUES (2, 'BEN', 30);\n%1;\nINSERT INTO PARENTS VALUES (3, 'CAL', 20)")
                         .arg(QString::fromUtf8(c.failing)));
        EXPECT_FALSE(conn.Errors().isEmpty()) << c.failing;
        // The IDs are read through V_PARENTS, so a view case that replaced or broke the view would
        // show here.
        EXPECT_EQ(rows(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM (SELECT ID FROM V_PARENTS ORDER BY ID)")).toStdString(),
                  c.state) << c.failing;
        // Ages stay 40 and 30, proving the failed UPDATE changed no row at all.
        EXPECT_EQ(rows(QStringLiteral("SELECT GROUP_CONCAT(AGE) FROM (SELECT AGE FROM PARENTS ORDER BY ID)")).toStdString(),
                  "40,30") << c.failing;
    }
    // After all the cases, neither the refused table nor the refused check left any object behind.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_OBJECTS WHERE OBJECT_NAME IN ('T_HALF', 'CK_OLD')")),
              QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_CONSTRAINTS WHERE CONSTRAINT_NAME = 'CK_OLD'")),
              QStringLiteral("0"));
}

TEST_F(OracleErrors, QuotedNamesStayNames)
{
    // Names holding quotes, blanks, keywords, small letters and Cyrillic, through tables, keys, checks, sequences,
    // triggers and units: each kept as written and never read as SQL.
    ok(QStringLiteral(
        "CREATE TABLE \"it's \"\"odd\"\"\" (\"select\" NUMBER CONSTRAINT \"Pk 'x'\" PRIMARY KEY, \"Имя\" VARCHAR2(10),\n"
        "  CONSTRAINT \"ck'); DROP TABLE PARENTS; --\" CHECK (\"select\" > 0));\n"
        "INSERT INTO \"it's \"\"odd\"\"\" VALUES (1, 'один');\n"
        "CREATE SEQUENCE \"seq'1\";\n"
        "ALTER TABLE \"it's \"\"odd\"\"\" ADD CONSTRAINT \"uk'\" UNIQUE (\"Имя\")"));
    // The trigger is created in its own script, after its table exists.
    ok(QStringLiteral("CREATE OR REPLACE TRIGGER \"trg'1\" BEFORE INSERT ON \"it's \"\"odd\"\"\" FOR EACH ROW\nBEGIN\n  NULL;\nEND;"));
    // Inside a quoted name, "" stands for one quote, and inside a literal, '' stands for one. In
    // the same row, NEXTVAL and the owner-qualified CURRVAL both give 1. PARENTS still having one
    // row shows the check's name never ran as SQL.
    expectRows({
        {"SELECT TABLE_NAME FROM USER_TABLES WHERE TABLE_NAME LIKE 'it%'", "it's \"odd\""},
        {"SELECT CONSTRAINT_NAME FROM USER_CONSTRAINTS WHERE TABLE_NAME LIKE 'it%' ORDER BY CONSTRAINT_TYPE, CONSTRAINT_NAME",
         "ck'); DROP TABLE PARENTS; --;Pk 'x';uk'"},
        {"SELECT COLUMN_NAME FROM USER_CONS_COLUMNS WHERE CONSTRAINT_NAME = 'uk'''", "Имя"},
        {"SELECT SEQUENCE_NAME FROM USER_SEQUENCES WHERE SEQUENCE_NAME LIKE 'seq%'", "seq'1"},
        {"SELECT \"seq'1\".NEXTVAL, SCOTT.\"seq'1\".CURRVAL FROM DUAL", "1|1"},
        {"SELECT TRIGGER_NAME || '|' || TABLE_NAME FROM USER_TRIGGERS WHERE TRIGGER_NAME LIKE 'trg%'", "trg'1|it's \"odd\""},
        {"SELECT COUNT(*) FROM PARENTS", "1"},
    });
    // Column headings: a quoted alias as written, a bare one in capitals.
    ado::Recordset heads = conn.Execute(QStringLiteral("SELECT 1 AS \"mixed Case\", 2 AS plain, \"Имя\" FROM \"it's \"\"odd\"\"\""));
    // ASSERT, so that indexing fields 0 to 2 below stays in range.
    ASSERT_EQ(heads.Fields().Count(), 3) << conn.Errors().toStdString();
    EXPECT_EQ(heads.Fields()[0].Name(), QStringLiteral("mixed Case"));
    // The bare alias plain comes back in capitals.
    EXPECT_EQ(heads.Fields()[1].Name(), QStringLiteral("PLAIN"));
    EXPECT_EQ(heads.Fields()[2].Name(), QStringLiteral("Имя"));
    // The same 'один' again breaks the unique constraint, and the message carries its name exactly
    // as written.
    conn.Execute(QStringLiteral("INSERT INTO \"it's \"\"odd\"\"\" VALUES (2, 'один')"));
    EXPECT_TRUE(conn.Errors().startsWith(QStringLiteral("ORA-00001: unique constraint (SCOTT.uk') violated")))
        << conn.Errors().toStdString();
    // -1 breaks the check, and the new name 'два' keeps the unique constraint out of the way.
    conn.Execute(QStringLiteral("INSERT INTO \"it's \"\"odd\"\"\" VALUES (-1, 'два')"));
    EXPECT_TRUE(conn.Errors().startsWith(QStringLiteral("ORA-02290: check constraint (SCOTT.ck'); DROP TABLE PARENTS; --) violated")))
        << conn.Errors().toStdString();
    // Dropping the trigger, the sequence and the table leaves none of the table's constraints
    // behind.
    ok(QStringLiteral("DROP TRIGGER \"trg'1\";\nDROP SEQUENCE \"seq'1\";\nDROP TABLE \"it's \"\"odd\"\"\""));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_CONSTRAINTS WHERE TABLE_NAME LIKE 'it%'")), QStringLiteral("0"));
}

TEST_F(OracleErrors, OddInputIsAnsweredNotCrashedOn)
{
    // Each is answered, with rows or with an error, and the connection goes on.
    const QString deep = QStringLiteral("SELECT ") + QString(20000, QLatin1Char('(')) + QStringLiteral("1 || ROWNUM") +
                         QString(20000, QLatin1Char(')')) + QStringLiteral(" FROM DUAL");
    // Each of these statements is sent once with its result ignored: the deep nesting, the long
    // literal, the long chain, unclosed quotes and comments, truncated DDL, an empty string and
    // bare separators.
    const QString wide = QStringLiteral("SELECT '") + QString(100000, QChar(0x416)) + QStringLiteral("😀' || '' AS W FROM DUAL");
    const QString chain = QStringLiteral("SELECT 1") + QStringLiteral(" || 'я'").repeated(3000) + QStringLiteral(" FROM DUAL");
    for (const QString &sql : {deep, wide, chain, QStringLiteral("SELECT 'open FROM DUAL"), QStringLiteral("/* open"),
                               QStringLiteral("CREATE TABLE ("), QStringLiteral("ALTER TABLE PARENTS ADD CONSTRAINT"),
                               QStringLiteral("CREATE OR REPLACE PACKAGE P AS PROCEDURE (((;"),
                               QStringLiteral("CREATE TRIGGER T BEFORE ON"), QStringLiteral("SELECT ROWNUM ROWNUM ROWNUM"),
                               QString(), QStringLiteral(";;;\n/\n")})
        conn.Execute(sql);
    // 100000 units plus an emoji that takes two UTF-16 units make 100002; the || '' adds nothing,
    // since '' is NULL.
    EXPECT_EQ(rows(wide).size(), 100002);
    // '1' followed by 3000 single-unit characters gives 3001.
    EXPECT_EQ(rows(chain).size(), 3001) << rows(chain).toStdString();
    // After all the odd input, PARENTS still holds its one row and the connection still answers
    // queries.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PARENTS")), QStringLiteral("1"));
}

} // namespace
