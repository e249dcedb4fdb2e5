// The Oracle-flavoured embedded server through the ADO stand-in: chosen by Provider=MSDAORA on a folder under
// Data/, owners as schemas, DUAL and the Oracle functions, quoted names, and a script failing halfway.
#include "platform/data/SqlRun.h"
#include "sampleserver/oracle/OracleText.h"
#include "sampleserver/tests/oracle_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace ado;

namespace {

// Tests of the Oracle-flavoured server, each statement's single value or row set compared with
// expected text; a failure comes back as text starting "error:" or carrying an ORA code. The
// OracleServer fixture provides conn, logged on as SCOTT, and the helpers value, ok, expectRows
// and expectRefused, so a table or sequence a test creates is read back later in that same test.
// Order inside a test matters, as with CURRVAL, which fails until NEXTVAL has run. The OracleLogin
// and OracleScript tests need no fixture: one opens its own Connection, and the others call
// oracle::SplitStatements, RewriteStatement and RewriteOwnPrefix directly on strings.
TEST_F(OracleServer, FunctionsAnswerAsOracleDocumentsThem)
{
    // Each case pairs a statement with the exact text value() must give: SQL NULL reads as "NULL"
    // and a refused statement as "error: " plus its ORA message. Format traces: HH is the
    // twelve-hour clock, so 13:05:09 prints as 01:05:09; DY gives the weekday; "at" in double
    // quotes is copied into the output; and MONTH pads "MAY" with six spaces to nine characters.
    const struct {
        const char *sql;
        const char *expected;
    } cases[] = {
        {"SELECT DUMMY FROM DUAL", "X"},
        {"SELECT COUNT(*) FROM dual", "1"},
        {"SELECT NVL(NULL, 'b') FROM DUAL", "b"},
        {"SELECT NVL('a', 'b') FROM DUAL", "a"},
        {"SELECT NVL('', 'empty is null') FROM DUAL", "empty is null"},
        {"SELECT NVL2(NULL, 'set', 'unset') FROM DUAL", "unset"},
        {"SELECT NVL2(0, 'set', 'unset') FROM DUAL", "set"},
        {"SELECT DECODE(2, 1, 'one', 2, 'two', 'other') FROM DUAL", "two"},
        {"SELECT DECODE(3, 1, 'one', 2, 'two', 'other') FROM DUAL", "other"},
        {"SELECT DECODE(3, 1, 'one') FROM DUAL", "NULL"},
        {"SELECT DECODE(NULL, NULL, 'nulls match', 'no') FROM DUAL", "nulls match"},
        {"SELECT DECODE(2, 2.0, 'numbers compare as numbers', 'no') FROM DUAL", "numbers compare as numbers"},
        {"SELECT 'a' || 'b' || 1 FROM DUAL", "ab1"},
        {"SELECT 'SYSDATE' FROM DUAL", "SYSDATE"},  // a string stays a string
        {"SELECT TO_CHAR(TO_DATE('2024-02-29 13:05:09', 'YYYY-MM-DD HH24:MI:SS'), 'DD.MM.YY HH:MI:SS') FROM DUAL",
         "29.02.24 01:05:09"},
        {"SELECT TO_CHAR(TO_DATE('07-MAR-2023', 'DD-MON-YYYY'), 'DY DD MON YYYY \"at\" HH24:MI') FROM DUAL",
         "TUE 07 MAR 2023 at 00:00"},
        {"SELECT TO_CHAR(TO_DATE('05/01/2024', 'MM/DD/YYYY'), 'MONTH') FROM DUAL", "MAY      "},
        {"SELECT TO_DATE('2023-02-29', 'YYYY-MM-DD') FROM DUAL", "error: ORA-01839: date not valid for month specified"},
        {"SELECT TO_DATE('2023-01-01x', 'YYYY-MM-DD') FROM DUAL",
         "error: ORA-01830: date format picture ends before converting entire input string"},
        {"SELECT TO_CHAR(SYSDATE, 'YYYY XQ') FROM DUAL", "error: ORA-01821: date format not recognized"},
        {"SELECT TO_CHAR(NULL) FROM DUAL", "NULL"},
        {"SELECT TO_CHAR(42) FROM DUAL", "42"},
        {"SELECT TO_NUMBER(' 12 ') + TO_NUMBER('0.5') FROM DUAL", "12.5"},
        {"SELECT TO_NUMBER('12a') FROM DUAL", "error: ORA-01722: invalid number"},
    };
    // Streaming c.sql names the failing statement, since all cases share this one assertion.
    for (const auto &c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.sql)).toStdString(), c.expected) << c.sql;
    // Only the first ten characters, the ISO day, are compared, so the time of day SYSDATE carries
    // does not enter the check.
    EXPECT_EQ(value(QStringLiteral("SELECT SYSDATE FROM DUAL")).left(10).toStdString(),
              QDate::currentDate().toString(Qt::ISODate).toStdString());
    // SYSDATE as a column's default.
    conn.Execute(QStringLiteral("CREATE TABLE STAMPED (A NUMBER, D DATE DEFAULT SYSDATE);\nINSERT INTO STAMPED (A) VALUES (1)"));
    // The two statements go through one Execute call, split at the semicolon, and Errors() covers
    // both of them.
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    // The INSERT names only A, so D can only come from the SYSDATE default, filled in when the row
    // is stored.
    EXPECT_EQ(value(QStringLiteral("SELECT TO_CHAR(D, 'YYYY-MM-DD') FROM STAMPED")).toStdString(),
              QDate::currentDate().toString(Qt::ISODate).toStdString());
}

// Also checks the login reported by USER, the empty error views and which inputs these functions
// refuse.
TEST_F(OracleServer, DateFunctionsAndTheLoginAnswerAsOracleDocumentsThem)
{
    // Expected rows are written with "|" between columns and ";" between rows, and an empty string
    // means no row. Worked numbers: from the first of one month to the second of the next is 1
    // month plus 1/31, which is 1.03225806; noon of the next day is 1.5 days, 1.5/31 of a month,
    // and times 62 that gives 3.
    expectRows({
        {"SELECT USER FROM DUAL", "SCOTT"},
        {"select user, 'USER', USERNAME from user_users", "SCOTT|USER|SCOTT"},
        // ADD_MONTHS keeps the day and the time; a last day, or a day the month lacks, gives the last day.
        {"SELECT TO_CHAR(ADD_MONTHS(TO_DATE('2024-01-31', 'YYYY-MM-DD'), 1), 'YYYY-MM-DD') FROM DUAL", "2024-02-29"},
        {"SELECT TO_CHAR(ADD_MONTHS(TO_DATE('2023-02-28', 'YYYY-MM-DD'), 1), 'YYYY-MM-DD') FROM DUAL", "2023-03-31"},
        {"SELECT TO_CHAR(ADD_MONTHS(TO_DATE('2024-02-29', 'YYYY-MM-DD'), 12), 'YYYY-MM-DD') FROM DUAL", "2025-02-28"},
        {"SELECT TO_CHAR(ADD_MONTHS(TO_DATE('2024-03-15 10:30', 'YYYY-MM-DD HH24:MI'), -14), 'YYYY-MM-DD HH24:MI') "
         "FROM DUAL", "2023-01-15 10:30"},
        {"SELECT ADD_MONTHS(NULL, 1) FROM DUAL", "NULL"},
        // MONTHS_BETWEEN: whole for the same day or two last days, else the rest in 31-day months.
        {"SELECT MONTHS_BETWEEN(TO_DATE('2024-03-15', 'YYYY-MM-DD'), TO_DATE('2024-01-15', 'YYYY-MM-DD')) FROM DUAL", "2"},
        {"SELECT MONTHS_BETWEEN(TO_DATE('2024-01-15', 'YYYY-MM-DD'), TO_DATE('2024-03-15', 'YYYY-MM-DD')) FROM DUAL", "-2"},
        {"SELECT MONTHS_BETWEEN(TO_DATE('2024-02-29', 'YYYY-MM-DD'), TO_DATE('2023-11-30', 'YYYY-MM-DD')) FROM DUAL", "3"},
        {"SELECT ROUND(MONTHS_BETWEEN(TO_DATE('02-02-1995', 'MM-DD-YYYY'), TO_DATE('01-01-1995', 'MM-DD-YYYY')), 8) "
         "FROM DUAL", "1.03225806"},
        {"SELECT ROUND(MONTHS_BETWEEN(TO_DATE('2024-01-02 12:00', 'YYYY-MM-DD HH24:MI'), TO_DATE('2024-01-01', "
         "'YYYY-MM-DD')) * 62) FROM DUAL", "3"},
        // TRUNC of a date: to the day, or to the month or year the format names.
        {"SELECT TO_CHAR(TRUNC(TO_DATE('2024-05-17 13:45:10', 'YYYY-MM-DD HH24:MI:SS')), 'YYYY-MM-DD HH24:MI:SS') "
         "FROM DUAL", "2024-05-17 00:00:00"},
        {"SELECT TO_CHAR(TRUNC(TO_DATE('2024-05-17 13:45', 'YYYY-MM-DD HH24:MI'), 'MM'), 'YYYY-MM-DD HH24:MI') FROM DUAL",
         "2024-05-01 00:00"},
        {"SELECT TO_CHAR(TRUNC(TO_DATE('2024-05-17', 'YYYY-MM-DD'), 'yyyy'), 'YYYY-MM-DD') FROM DUAL", "2024-01-01"},
        {"SELECT TO_CHAR(TRUNC(TO_DATE('2024-05-17 13:45', 'YYYY-MM-DD HH24:MI'), 'HH24'), 'HH24:MI') FROM DUAL",
         "13:00"},
        // TRUNC of a number cuts toward zero.
        {"SELECT TRUNC(15.79, 1), TRUNC(15.79, -1), TRUNC(-2.5), TRUNC(7) FROM DUAL", "15.7|10|-2|7"},
        {"SELECT TRUNC(NULL) FROM DUAL", "NULL"},
        // No unit has errors: the views are empty, with Oracle's columns.
        {"SELECT COUNT(*) FROM ALL_ERRORS", "0"},
        {"select * from user_errors where name = 'X'", ""},
    });
    // expectRefused needs only the ORA code to appear in the error. 'QQ' is not a known truncation
    // unit, TRUNC reads a string as a number and so rejects 'abc', and a string that is not a date
    // makes ADD_MONTHS fail.
    expectRefused({
        {"SELECT TRUNC(SYSDATE, 'QQ') FROM DUAL", "ORA-01899"},
        {"SELECT TRUNC('abc') FROM DUAL", "ORA-01722"},
        {"SELECT ADD_MONTHS('not a date', 1) FROM DUAL", "ORA-01861"},
    });
    // Both error views must list these nine columns in this order even though they hold no rows.
    for (const char *view : {"ALL_ERRORS", "USER_ERRORS"}) {
        Recordset rs = conn.Execute(QStringLiteral("SELECT * FROM ") + QLatin1String(view));
        ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
        QStringList names;
        // Column names are read by position up to Fields().Count(), so the order counts as much as
        // the names.
        for (int i = 0; i < rs.Fields().Count(); ++i)
            names << rs.Fields()[i].Name();
        EXPECT_EQ(names, QStringList({"OWNER", "NAME", "TYPE", "SEQUENCE", "LINE", "POSITION", "TEXT", "ATTRIBUTE",
                                      "MESSAGE_NUMBER"})) << view;
    }
}

// UPPER, LOWER and INITCAP must handle letters beyond ASCII, not only A to Z.
TEST_F(OracleServer, CaseFunctionsKnowEveryAlphabet)
{
    // Traces: ß has no one-letter capital and stays as it is; the title-case Ǆ lowers to ǆ.
    // INITCAP begins a word after a space, hyphen, apostrophe or underscore, but "2nd" stays
    // lowercase after the digit. A character outside the Basic Multilingual Plane passes through
    // unchanged. An empty string gives NULL like a real NULL, and the WHERE case shows that the
    // uppercased Ё takes part in comparisons.
    expectRows({
        {"SELECT UPPER('Отдел продаж'), LOWER('МОСКВА'), INITCAP('санкт-петербург') FROM DUAL",
         "ОТДЕЛ ПРОДАЖ|москва|Санкт-Петербург"},
        {"SELECT UPPER('große'), LOWER('ÉLAN Ǆ'), INITCAP('the SOUND of music, 2nd time') FROM DUAL",
         "GROßE|élan ǆ|The Sound Of Music, 2nd Time"},
        {"SELECT INITCAP('o''brien mcdonald_x') FROM DUAL", "O'Brien Mcdonald_X"},
        {"SELECT UPPER(NULL), LOWER(''), INITCAP(NULL) FROM DUAL", "NULL|NULL|NULL"},
        {"SELECT UPPER('😀 ok') FROM DUAL", "😀 OK"},
        {"SELECT COUNT(*) FROM DUAL WHERE UPPER('ёж') = 'ЁЖ'", "1"},
    });
}

// The owner before a dot selects a schema, and double-quoted names keep their case and may be
// reserved words.
TEST_F(OracleServer, OwnersAreSchemasAndQuotedNamesStayNames)
{
    // The doubled quote inside "Odd ""Name" makes a table whose name contains one double quote,
    // and its column is named by the reserved word select.
    conn.Execute(QStringLiteral("CREATE TABLE HR.DEPT (DEPTNO NUMBER(2) PRIMARY KEY, DNAME VARCHAR2(14));\n"
                                "INSERT INTO HR.DEPT VALUES (10, 'ACCOUNTING');\n"
                                "CREATE TABLE \"Odd \"\"Name\" (\"select\" VARCHAR2(5));\n"
                                "INSERT INTO \"Odd \"\"Name\" VALUES ('kept')"));
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    // The lowercase hr.dept reaches HR.DEPT, because unquoted names fold to upper case.
    EXPECT_EQ(value(QStringLiteral("SELECT DNAME FROM hr.dept WHERE DEPTNO = 10")), QStringLiteral("ACCOUNTING"));
    // The quoted reserved word is read as the column, not as the keyword.
    EXPECT_EQ(value(QStringLiteral("SELECT \"select\" FROM \"Odd \"\"Name\"")), QStringLiteral("kept"));
    // A double-quoted word naming no column is an error, not the string it spells.
    EXPECT_TRUE(value(QStringLiteral("SELECT \"nothing\" FROM DUAL")).startsWith(QStringLiteral("error:")));
    // The login's own tables need no owner; another login sees them through it.
    Connection hr;
    // A second login, HR, on Data Source OraTest; the unprefixed DEPT must resolve to the HR table
    // that was created through SCOTT's connection.
    ASSERT_TRUE(hr.Open(QStringLiteral("Provider=MSDAORA;Data Source=OraTest;User ID=HR;Password=x")));
    Recordset rs = hr.Execute(QStringLiteral("SELECT DNAME FROM DEPT"));
    ASSERT_TRUE(hr.Errors().isEmpty()) << hr.Errors().toStdString();
    // The first field of the first row is enough, since DEPTNO 10 is the only row.
    EXPECT_EQ(rs.Fields()[0].Value().toString(), QStringLiteral("ACCOUNTING"));
}

// Logged on as SCOTT, SCOTT.X is the login's own X in every kind of statement, quoted or not.
TEST_F(OracleServer, AnOwnerNamesItsOwnObjects)
{
    // The script names the owner in CREATE TABLE, INSERT with VALUES, INSERT with SELECT from
    // SCOTT.DUAL, an UPDATE with a three-part column name, and CREATE VIEW, mixing quoted,
    // unquoted and lowercase forms.
    ok(QStringLiteral("CREATE TABLE SCOTT.OWNED (ID NUMBER(4) PRIMARY KEY, NAME VARCHAR2(10));\n"
                      "INSERT INTO SCOTT.OWNED VALUES (1, 'one');\n"
                      "INSERT INTO \"SCOTT\".OWNED (ID, NAME) SELECT 2, 'two' FROM SCOTT.DUAL;\n"
                      "UPDATE scott.owned SET NAME = 'uno' WHERE SCOTT.OWNED.ID = 1;\n"
                      "CREATE VIEW SCOTT.OWNED_V AS SELECT NAME FROM SCOTT.OWNED WHERE ID = 2"));
    // The comma join of scott.OWNED and bare OWNED counts 2 only if both names reach the same
    // two-row table. ROWNUM < 1 must give no row at all.
    expectRows({
        {"SELECT ID, NAME FROM SCOTT.OWNED ORDER BY ID", "1|uno;2|two"},
        {"select count(*) from scott.OWNED o, OWNED p where o.ID = p.ID", "2"},
        {"SELECT * FROM SCOTT.OWNED_V", "two"},
        {"select * from SCOTT.OWNED where rownum < 1", ""},
        {"SELECT 'SCOTT.OWNED' FROM DUAL", "SCOTT.OWNED"},
        // A table aliased by the owner's name keeps the alias.
        {"SELECT SCOTT.NAME FROM OWNED SCOTT WHERE SCOTT.ID = 2", "two"},
        // Another owner's prefix still names that owner.
        {"SELECT COUNT(*) FROM HR.DUAL", "1"},
    });
    // The quoted "scott" keeps its lowercase and so names no owner, giving ORA-00942 just as a
    // missing table does.
    expectRefused({
        {"SELECT * FROM SCOTT.NO_SUCH_TABLE", "ORA-00942"},
        {"SELECT * FROM \"scott\".OWNED", "ORA-00942"},
    });
    // With login SCOTT, a leading SCOTT or "SCOTT" part of a dotted name becomes main, SQLite's
    // name for the main database. The string literal is left as written, and so is X.SCOTT.Z,
    // where SCOTT is not the first part.
    EXPECT_EQ(oracle::RewriteOwnPrefix(QStringLiteral("SELECT SCOTT.A.B, 'SCOTT.X', \"SCOTT\".Y, X.SCOTT.Z FROM SCOTT.A"),
                                       QStringLiteral("SCOTT")),
              QStringLiteral("SELECT main.A.B, 'SCOTT.X', main.Y, X.SCOTT.Z FROM main.A"));
}

// After an error, statements that already ran stay applied and the rest of the script is skipped.
TEST_F(OracleServer, ScriptFailingHalfwayKeepsWhatRanBefore)
{
    // The primary key on N is what makes the second INSERT below fail.
    conn.Execute(QStringLiteral("CREATE TABLE T1 (N NUMBER PRIMARY KEY)"));
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    // The middle INSERT adds 2 and then a second 1, which breaks the key; the result shows its 2
    // is not kept either, so the statement counts as one unit.
    conn.Execute(QStringLiteral("INSERT INTO T1 VALUES (1);\nINSERT INTO T1 SELECT 2 FROM DUAL UNION ALL SELECT 1 FROM "
                                "DUAL;\nINSERT INTO T1 VALUES (3);"));
    // Only the presence of an error is checked here; the row contents are checked next.
    EXPECT_FALSE(conn.Errors().isEmpty());
    // The first statement stays; the failing one changed nothing; the one after it did not run.
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(N) FROM (SELECT N FROM T1 ORDER BY N)")), QStringLiteral("1"));
}

// Sequences are kept per owner, together with the errors and dictionary rows they produce.
TEST_F(OracleServer, SequencesHandOutNumbersPerOwner)
{
    // EMP_SEQ starts at 100 and steps by 10; hr.dept_seq gives no options, and its first value
    // below is 1.
    conn.Execute(QStringLiteral("CREATE SEQUENCE EMP_SEQ START WITH 100 INCREMENT BY 10 NOCACHE;\n"
                                "CREATE SEQUENCE hr.dept_seq"));
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    // CURRVAL before any NEXTVAL on the sequence fails with ORA-08002.
    EXPECT_TRUE(value(QStringLiteral("SELECT EMP_SEQ.CURRVAL FROM DUAL")).contains(QStringLiteral("ORA-08002")));
    // The lowercase and owner-prefixed forms reach the same sequence, handing out 100 and then
    // 110.
    EXPECT_EQ(value(QStringLiteral("SELECT emp_seq.nextval FROM DUAL")), QStringLiteral("100"));
    EXPECT_EQ(value(QStringLiteral("SELECT SCOTT.EMP_SEQ.NEXTVAL FROM DUAL")), QStringLiteral("110"));
    // CURRVAL repeats the last value, 110, without moving the sequence on.
    EXPECT_EQ(value(QStringLiteral("SELECT EMP_SEQ.CURRVAL FROM DUAL")), QStringLiteral("110"));
    EXPECT_EQ(value(QStringLiteral("SELECT HR.DEPT_SEQ.NEXTVAL FROM DUAL")), QStringLiteral("1"));
    // NEXTVAL inside a string literal is left as text and does not advance anything.
    EXPECT_EQ(value(QStringLiteral("SELECT 'EMP_SEQ.NEXTVAL' FROM DUAL")), QStringLiteral("EMP_SEQ.NEXTVAL"));
    EXPECT_TRUE(value(QStringLiteral("SELECT NOSUCH.NEXTVAL FROM DUAL")).contains(QStringLiteral("ORA-02289")));
    // A second EMP_SEQ for the same owner is refused with ORA-00955.
    conn.Execute(QStringLiteral("CREATE SEQUENCE EMP_SEQ"));
    EXPECT_TRUE(conn.Errors().contains(QStringLiteral("ORA-00955"))) << conn.Errors().toStdString();
    // An owner that does not exist gives ORA-01918, both for a sequence and for a PL/SQL unit.
    conn.Execute(QStringLiteral("CREATE SEQUENCE NOBODY.S3"));
    EXPECT_TRUE(conn.Errors().contains(QStringLiteral("ORA-01918"))) << conn.Errors().toStdString();
    conn.Execute(QStringLiteral("CREATE OR REPLACE PROCEDURE NOBODY.P IS BEGIN NULL; END;"));
    EXPECT_TRUE(conn.Errors().contains(QStringLiteral("ORA-01918"))) << conn.Errors().toStdString();
    // SESSION is not accepted as a sequence option, so the statement fails with ORA-00933.
    conn.Execute(QStringLiteral("CREATE SEQUENCE S2 SESSION"));
    EXPECT_TRUE(conn.Errors().contains(QStringLiteral("ORA-00933"))) << conn.Errors().toStdString();
    // LAST_NUMBER is the next value to hand out: 110 plus the increment of 10 is 120.
    EXPECT_EQ(value(QStringLiteral("SELECT LAST_NUMBER FROM USER_SEQUENCES WHERE SEQUENCE_NAME = 'EMP_SEQ'")),
              QStringLiteral("120"));
    conn.Execute(QStringLiteral("DROP SEQUENCE EMP_SEQ"));
    EXPECT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    // ALL_SEQUENCES covers every owner, so after the drop only HR's DEPT_SEQ remains, giving a
    // count of 1.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ALL_SEQUENCES")), QStringLiteral("1"));
}

// The Oracle dictionary views must match the tables and views actually created, with their owners.
TEST_F(OracleServer, DictionaryFollowsTheObjects)
{
    // LOC belongs to HR and has one NOT NULL column; SITE and CITIES have no owner prefix and so
    // belong to SCOTT.
    conn.Execute(QStringLiteral("CREATE TABLE HR.LOC (LOC_ID NUMBER(4) PRIMARY KEY, CITY VARCHAR2(30) NOT NULL, "
                                "NOTE VARCHAR2(10));\n"
                                "CREATE TABLE SITE (CITY VARCHAR2(30));\n"
                                "CREATE VIEW CITIES AS SELECT CITY FROM SITE"));
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    // USER_ views show only the login's objects, so HR's LOC counts 0 there but shows under
    // ALL_TABLES. COLUMN_ID starts at 1, so CITY is 2, and NULLABLE is N only for NOT NULL
    // columns. The last case keeps SQLite's own sqlite_ tables out of ALL_OBJECTS.
    const struct {
        const char *sql;
        const char *expected;
    } cases[] = {
        {"SELECT COUNT(*) FROM ALL_USERS WHERE USERNAME IN ('SCOTT', 'HR')", "2"},
        {"SELECT OWNER FROM ALL_TABLES WHERE TABLE_NAME = 'LOC'", "HR"},
        {"SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME = 'LOC'", "0"},
        {"SELECT COUNT(*) FROM ALL_TABLES WHERE TABLE_NAME LIKE 'TALVO%'", "0"},
        {"SELECT DATA_TYPE || ':' || COLUMN_ID || ':' || NULLABLE FROM ALL_TAB_COLUMNS WHERE OWNER = 'HR' AND "
         "TABLE_NAME = 'LOC' AND COLUMN_NAME = 'CITY'", "VARCHAR2:2:N"},
        {"SELECT NULLABLE FROM ALL_TAB_COLUMNS WHERE TABLE_NAME = 'LOC' AND COLUMN_NAME = 'NOTE'", "Y"},
        {"SELECT OWNER || '.' || VIEW_NAME FROM ALL_VIEWS WHERE VIEW_NAME = 'CITIES'", "SCOTT.CITIES"},
        {"SELECT OBJECT_TYPE FROM USER_OBJECTS WHERE OBJECT_NAME = 'CITIES'", "VIEW"},
        {"SELECT COUNT(*) FROM ALL_OBJECTS WHERE OBJECT_NAME LIKE 'SQLITE%'", "0"},
    };
    // value() takes the first field of the first row, so each query here is written to return
    // exactly one value.
    for (const auto &c : cases)
        EXPECT_EQ(value(QString::fromUtf8(c.sql)).toStdString(), c.expected) << c.sql;
    // A view over another owner's tables is refused, not stored half-working.
    conn.Execute(QStringLiteral("CREATE VIEW HR_CITIES AS SELECT CITY FROM HR.LOC"));
    // The refusal is checked only through a non-empty Errors().
    EXPECT_FALSE(conn.Errors().isEmpty());
}

// PL/SQL units are stored as text, one USER_SOURCE row per line, and are not compiled.
TEST_F(OracleServer, PlsqlUnitsKeepTheirTextsLineByLine)
{
    const QString header = QStringLiteral("PACKAGE pay AS\n  PROCEDURE raise(p NUMBER);\nEND pay;");
    const QString body = QStringLiteral("PACKAGE BODY pay AS\n  PROCEDURE raise(p NUMBER) IS\n  BEGIN\n    NULL;\n"
                                        "  END;\nEND pay;");
    // A line holding only "/" ends each unit, so the semicolons inside them do not split the
    // script; the sequence created last shows the script goes on after the units.
    conn.Execute(QStringLiteral("CREATE OR REPLACE ") + header + QStringLiteral("\n/\nCREATE OR REPLACE ") + body +
                 QStringLiteral("\n/\nCREATE SEQUENCE AFTER_UNITS\n/\n"));
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    // Each TEXT row keeps its own newline, so joining the rows in LINE order with nothing between
    // them rebuilds the unit exactly as written. NAME is the uppercase PAY although the script
    // wrote pay.
    auto text = [&](const char *type) {
        Recordset rs = conn.Execute(QStringLiteral("SELECT TEXT FROM USER_SOURCE WHERE NAME = 'PAY' AND TYPE = '%1' "
                                                   "ORDER BY LINE").arg(QLatin1String(type)));
        QString all;
        for (; !rs.EOF_(); rs.MoveNext())
            all += rs.Fields()[0].Value().toString();
        return all;
    };
    // The stored text begins at PACKAGE: the "CREATE OR REPLACE " before it is not part of the
    // unit.
    EXPECT_EQ(text("PACKAGE"), header);
    EXPECT_EQ(text("PACKAGE BODY"), body);
    // Header and body count as two objects with the same name.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ALL_OBJECTS WHERE OBJECT_NAME = 'PAY'")), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ALL_SEQUENCES WHERE SEQUENCE_NAME = 'AFTER_UNITS'")),
              QStringLiteral("1"));
    // Replacing keeps one text; creating again without OR REPLACE is refused and keeps the old one.
    conn.Execute(QStringLiteral("CREATE OR REPLACE PACKAGE pay AS\nEND;"));
    // OR REPLACE leaves only the new lines; no line of the longer old header remains.
    EXPECT_EQ(text("PACKAGE"), QStringLiteral("PACKAGE pay AS\nEND;"));
    // Creating without OR REPLACE fails with ORA-00955, and the text check after it confirms the
    // old header was kept.
    conn.Execute(QStringLiteral("CREATE PACKAGE pay AS\n  x NUMBER;\nEND;"));
    EXPECT_TRUE(conn.Errors().contains(QStringLiteral("ORA-00955"))) << conn.Errors().toStdString();
    EXPECT_EQ(text("PACKAGE"), QStringLiteral("PACKAGE pay AS\nEND;"));
    // The text is kept as written: no word of it is turned into what SQLite runs.
    const QString stamp = QStringLiteral("FUNCTION stamp RETURN VARCHAR2 IS\nBEGIN\n  RETURN TO_CHAR(SYSDATE) || '' || "
                                         "seq.NEXTVAL || ROWNUM;\nEND;");
    // SYSDATE, NEXTVAL and ROWNUM inside a unit must not be rewritten the way they are in a plain
    // statement.
    conn.Execute(QStringLiteral("CREATE OR REPLACE ") + stamp);
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    // The same line-by-line join as the text lambda, for a unit of type FUNCTION.
    Recordset src = conn.Execute(QStringLiteral("SELECT TEXT FROM USER_SOURCE WHERE NAME = 'STAMP' ORDER BY LINE"));
    QString kept;
    for (; !src.EOF_(); src.MoveNext())
        kept += src.Fields()[0].Value().toString();
    EXPECT_EQ(kept, stamp);
    // An anonymous block is not run; the error says "not run" instead of running it.
    conn.Execute(QStringLiteral("BEGIN pay.raise(1); END;"));
    EXPECT_TRUE(conn.Errors().contains(QStringLiteral("not run"))) << conn.Errors().toStdString();
}

// The sample scripts' way of writing: a comment above each statement, PL/SQL units among them.
TEST_F(OracleServer, CommentsBeforeStatementsLeaveThemWhole)
{
    // Block and line comments sit before statements, and the function's inner semicolons are held
    // together only by the "/" line that follows it.
    ok(QStringLiteral("-- the noted table\n"
                      "CREATE TABLE NOTED (ID NUMBER(4) PRIMARY KEY);\n"
                      "/* its view,\n   replaced */\n"
                      "CREATE OR REPLACE VIEW NOTED_V AS SELECT ID FROM NOTED;\n"
                      "-- a function with semicolons inside\n"
                      "CREATE OR REPLACE FUNCTION NOTED_COUNT RETURN NUMBER IS\n"
                      "  n NUMBER;\n"
                      "BEGIN\n"
                      "  SELECT COUNT(*) INTO n FROM NOTED;\n"
                      "  RETURN n;\n"
                      "END;\n"
                      "/\n"
                      "-- and a row\n"
                      "INSERT INTO NOTED VALUES (1);\n"));
    expectRows({
        {"SELECT ID FROM NOTED_V", "1"},
        {"SELECT TEXT FROM USER_VIEWS WHERE VIEW_NAME = 'NOTED_V'", "SELECT ID FROM NOTED"},
        {"SELECT LINE || ':' || TEXT FROM USER_SOURCE WHERE NAME = 'NOTED_COUNT' AND LINE IN (1, 6) ORDER BY LINE",
         "1:FUNCTION NOTED_COUNT RETURN NUMBER IS\n;6:END;"},
        {"SELECT OBJECT_TYPE FROM USER_OBJECTS WHERE OBJECT_NAME = 'NOTED_COUNT'", "FUNCTION"},
    });
}

// CREATE OR REPLACE VIEW replaces the view definition, and a failed replacement keeps the old one.
TEST_F(OracleServer, CreateOrReplaceViewSwapsTheView)
{
    // OR REPLACE also works when no view of that name exists yet.
    conn.Execute(QStringLiteral("CREATE OR REPLACE VIEW V1 AS SELECT 1 AS A FROM DUAL"));
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    conn.Execute(QStringLiteral("CREATE OR REPLACE VIEW V1 AS SELECT 2 AS A FROM DUAL"));
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT A FROM V1")), QStringLiteral("2"));
    // A replacement that fails leaves the old view.
    conn.Execute(QStringLiteral("CREATE OR REPLACE VIEW V1 AS SELECT NOPE FROM NOWHERE"));
    // The bad query must be refused while V1 still answers with 2, its last good definition.
    EXPECT_FALSE(conn.Errors().isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT A FROM V1")), QStringLiteral("2"));
}

// The script runner picks the same Oracle provider when given a server name and a user.
TEST_F(OracleServer, SqlrunTakesTheSameSwitches)
{
    // The script goes in the program folder, holding one statement that succeeds and one that
    // fails.
    const QString script = ProgramFolder::path() + QStringLiteral("/ora_script.sql");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SELECT NVL(NULL, 'from sqlrun') AS WHO FROM DUAL;\nSELECT COUNT(*) AS N FROM HR.NO_SUCH_TABLE;\n");
    f.close();
    SqlRunOptions options;
    // Server and user are given in a case different from the folder and the login names.
    options.server = QStringLiteral("ORATEST");
    options.user = QStringLiteral("scott");
    options.input = script;
    // The connection string built from these options must start with the MSDAORA provider.
    EXPECT_TRUE(SqlRunConnectionString(options).startsWith(QStringLiteral("Provider=MSDAORA;")));
    QString output;
    // Here, where one of two statements fails, the call must return 1 and still print both the
    // first result and the error.
    EXPECT_EQ(RunSqlScript(options, &output), 1) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("from sqlrun"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("ORA-00942: table or view does not exist"))) << output.toStdString();
}

// A login with no owner of that name in the data folder cannot open a connection.
TEST(OracleLogin, UnknownOwnerIsRefused)
{
    // Only SCOTT.db exists in the folder; its empty file is enough for the folder to be found
    // through the lowercase Data Source oralogin.
    QDir().mkpath(ProgramFolder::path() + QStringLiteral("/Data/OraLogin"));
    QFile f(ProgramFolder::path() + QStringLiteral("/Data/OraLogin/SCOTT.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Connection c;
    // The login nobody matches no owner, so Open returns false and Errors() carries ORA-01017.
    EXPECT_FALSE(c.Open(QStringLiteral("Provider=MSDAORA;Data Source=oralogin;User ID=nobody;Password=x")));
    EXPECT_TRUE(c.Errors().contains(QStringLiteral("ORA-01017"))) << c.Errors().toStdString();
}

// Statement splitting: semicolons and "/" lines count only outside quotes and comments.
TEST(OracleScript, SplitsAtSemicolonsAndSlashLinesOutsideQuotes)
{
    // Traces: a "/" line may have spaces around it, but "4 / 2" is division. An unterminated quote
    // keeps everything as one statement, while an unterminated block comment yields none. A plain
    // statement loses its final semicolon; a PL/SQL unit keeps END; and ends only at "/", so
    // "begin x; y; end;" with no "/" stays whole. Leading comments are dropped and trailing ones
    // kept, and a trailing CR is removed.
    const struct {
        const char *script;
        QStringList expected;
    } cases[] = {
        {"SELECT 1 FROM DUAL; SELECT 2 FROM DUAL;", {"SELECT 1 FROM DUAL", "SELECT 2 FROM DUAL"}},
        {"SELECT 'a;b' FROM DUAL", {"SELECT 'a;b' FROM DUAL"}},
        {"SELECT \"x;\" FROM T -- c;\n", {"SELECT \"x;\" FROM T -- c;"}},
        {"SELECT 1 /* ; */ FROM DUAL", {"SELECT 1 /* ; */ FROM DUAL"}},
        {"SELECT 1 FROM DUAL\n/\nSELECT 2 FROM DUAL\n  /  \n", {"SELECT 1 FROM DUAL", "SELECT 2 FROM DUAL"}},
        {"SELECT 4 / 2 FROM DUAL", {"SELECT 4 / 2 FROM DUAL"}},
        {"SELECT 'it''s; here' FROM DUAL", {"SELECT 'it''s; here' FROM DUAL"}},
        {"SELECT 'unterminated; FROM DUAL", {"SELECT 'unterminated; FROM DUAL"}},
        {"", {}},
        {" ;; \n/\n", {}},
        {"CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;\n/\nSELECT 1 FROM DUAL;",
         {"CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;", "SELECT 1 FROM DUAL"}},
        {"begin x; y; end;", {"begin x; y; end;"}},
        // Comments before a statement are not part of it, and a PL/SQL unit after them still ends only at "/".
        {"-- the procedure\n/* made; again */\nCREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;\n/\n",
         {"CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;"}},
        {"SELECT 1 FROM DUAL; -- a note\n-- another\n;", {"SELECT 1 FROM DUAL"}},
        {"/* unterminated; CREATE", {}},
        {"--x\r\nSELECT 1 FROM DUAL -- kept\r\n", {"SELECT 1 FROM DUAL -- kept"}},
    };
    // Each script's text is printed when its split differs.
    for (const auto &c : cases)
        EXPECT_EQ(oracle::SplitStatements(QString::fromUtf8(c.script)), c.expected) << c.script;
}

// SYSDATE and sequence calls are rewritten only where they stand as bare words.
TEST(OracleScript, SysdateAndSequenceCallsAreRewrittenOnlyAsBareWords)
{
    // Only the bare sysdate becomes SYSDATE(). The string, the quoted name, the qualified
    // T.SYSDATE, the longer word SYSDATE_X and the word in the comment stay as they are.
    EXPECT_EQ(oracle::RewriteStatement(QStringLiteral("SELECT sysdate, 'SYSDATE', \"SYSDATE\", T.SYSDATE, SYSDATE_X "
                                                      "FROM T -- SYSDATE")),
              QStringLiteral("SELECT SYSDATE(), 'SYSDATE', \"SYSDATE\", T.SYSDATE, SYSDATE_X FROM T -- SYSDATE"));
    // s.nextval becomes NEXTVAL with an empty owner and the uppercased name S; hr.s.CurrVal gives
    // owner HR. A four-part name and an ordinary column are left untouched.
    EXPECT_EQ(oracle::RewriteStatement(QStringLiteral("SELECT s.nextval, hr.s.CurrVal, a.b.c.NEXTVAL, T.COL FROM T")),
              QStringLiteral("SELECT NEXTVAL('', 'S', 1), CURRVAL('HR', 'S'), a.b.c.NEXTVAL, T.COL FROM T"));
}

// A 100000-character line with Cyrillic, an emoji and an unterminated block comment must still
// come through intact.
TEST(OracleScript, LongAndOddInputStaysLinear)
{
    const QString line = QString(100000, QLatin1Char('x')) + QStringLiteral(" 'Кириллица 😀' /* open");
    // The open comment takes the rest of the line, so the line is one statement and
    // RewriteStatement returns it unchanged.
    EXPECT_EQ(oracle::SplitStatements(line).size(), 1);
    EXPECT_EQ(oracle::RewriteStatement(line), line);
    QString many;
    for (int i = 0; i < 20000; ++i)
        many += QStringLiteral("SELECT %1 FROM DUAL;\n").arg(i);
    // Twenty thousand short statements must each come out as a statement of their own.
    EXPECT_EQ(oracle::SplitStatements(many).size(), 20000);
}

} // namespace
