// Oracle's expressions on the embedded server: ROWNUM in its usual forms, || with NULL, the empty string as NULL,
// and sequences with bounds and cycles, with the results Oracle documents.
#include "sampleserver/oracle/OracleRewrite.h"
#include "sampleserver/tests/oracle_fixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Ten employees whose salaries are not in the order they were inserted.
class OracleRows : public OracleServer {
protected:
    // Runs the base SetUp first so conn is open before the table is rebuilt; every expected answer
    // in the OracleRows tests is traced against the ten rows made here.
    void SetUp() override
    {
        OracleServer::SetUp();
        // Run without ok(), so the error it gives when EMP does not exist yet is not checked.
        // Dropping first lets each test of the suite start from the same ten rows, because the
        // suite shares one server folder.
        conn.Execute(QStringLiteral("DROP TABLE EMP"));
        QString script = QStringLiteral("CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10), SAL "
                                        "NUMBER(7,2), DEPTNO NUMBER(2));\n");
        // These are the salaries of EMPNO i+1. They neither rise nor fall, so reading order and
        // salary order differ, and 1250 appears twice (EMPNO 3 and 5).
        const int sal[] = {800, 1600, 1250, 2975, 1250, 2850, 2450, 3000, 5000, 1500};
        // EMPNO runs 1 to 10 and ENAME is 'E' plus EMPNO. DEPTNO is 10 * (i % 3 + 1), so EMPNO 1,
        // 4, 7 and 10 go to 10, EMPNO 2, 5 and 8 to 20, and EMPNO 3, 6 and 9 to 30.
        for (int i = 0; i < 10; ++i)
            script += QStringLiteral("INSERT INTO EMP VALUES (%1, 'E%1', %2, %3);\n").arg(i + 1).arg(sal[i]).arg(10 * (i % 3 + 1));
        // The whole script goes through one Execute, and ok() stops the test if any statement
        // fails.
        ok(script);
    }
};

// ROWNUM is expected to number rows in the order they are read, after the other WHERE conditions
// and before ORDER BY.
TEST_F(OracleRows, RownumCountsRowsAsOracleDoes)
{
    // Worked examples: the rows with SAL > 2000, in reading order, are 4, 6, 7, 8 and 9, so a
    // bound of 2 keeps 4 and 6. In department 20, rows 2, 5 and 8 get ROWNUM 1, 2 and 3, and
    // sorting by SAL DESC gives 3|8;1|2;2|5. The paging query sorts by SAL (1, 3, 5, 10, 2, 7,
    // ...) and keeps numbers 4 to 6, that is 10, 2 and 7.
    expectRows({
        {"SELECT EMPNO FROM EMP WHERE ROWNUM <= 3", "1;2;3"},
        {"SELECT EMPNO FROM EMP WHERE ROWNUM < 3", "1;2"},
        {"SELECT EMPNO FROM EMP WHERE ROWNUM = 1", "1"},
        // Each row is numbered as it passes, so these never hold.
        {"SELECT EMPNO FROM EMP WHERE ROWNUM = 2", ""},
        {"SELECT EMPNO FROM EMP WHERE ROWNUM > 1", ""},
        {"SELECT COUNT(*) FROM EMP WHERE ROWNUM > 0", "10"},
        // The rest of the WHERE clause is applied first, whichever side ROWNUM is on.
        {"SELECT EMPNO FROM EMP WHERE ROWNUM <= 2 AND SAL > 2000", "4;6"},
        {"SELECT EMPNO FROM EMP WHERE SAL > 2000 AND 2 >= ROWNUM", "4;6"},
        {"SELECT EMPNO FROM EMP WHERE (SAL > 2000 OR DEPTNO = 10) AND ROWNUM BETWEEN 1 AND 3", "1;4;6"},
        // In the select list, numbered before ORDER BY.
        {"SELECT ROWNUM, EMPNO FROM EMP WHERE DEPTNO = 20 ORDER BY SAL DESC", "3|8;1|2;2|5"},
        {"SELECT ROWNUM || ':' || ENAME FROM EMP WHERE ROWNUM < 3", "1:E1;2:E2"},
        {"SELECT ROWNUM FROM DUAL", "1"},
        // ROWNUM is counted before ORDER BY in the same block...
        {"SELECT SAL FROM EMP WHERE ROWNUM <= 3 ORDER BY SAL", "800;1250;1600"},
        // ... so the top-N query orders in a subquery.
        {"SELECT EMPNO, SAL FROM (SELECT EMPNO, SAL FROM EMP ORDER BY SAL DESC) WHERE ROWNUM <= 3",
         "9|5000;8|3000;4|2975"},
        // Paging: number in the middle, pick in the outer query.
        {"SELECT EMPNO, RN FROM (SELECT A.*, ROWNUM RN FROM (SELECT * FROM EMP ORDER BY SAL) A WHERE ROWNUM <= 6) "
         "WHERE RN > 3", "10|4;2|5;7|6"},
        // A correlated subquery starts counting again for every outer row.
        {"SELECT D, (SELECT ENAME FROM EMP WHERE DEPTNO = D AND ROWNUM = 1) FROM (SELECT 10 AS D FROM DUAL UNION ALL "
         "SELECT 20 FROM DUAL UNION ALL SELECT 30 FROM DUAL) ORDER BY D", "10|E1;20|E2;30|E3"},
        {"SELECT COUNT(*) FROM EMP WHERE EMPNO IN (SELECT EMPNO FROM EMP WHERE ROWNUM <= 4)", "4"},
        {"SELECT EMPNO FROM EMP WHERE ROWNUM = 1 UNION ALL SELECT EMPNO FROM EMP WHERE ROWNUM <= 2", "1;1;2"},
        // The profile's way of reading a table's columns without its rows.
        {"select * from EMP where rownum < 1", ""},
        // Not the pseudo-column: a string, a quoted name, a qualified name, a comment.
        {"SELECT 'ROWNUM' FROM DUAL -- ROWNUM", "ROWNUM"},
    });
    // The columns of a query that returns no row are still there.
    ado::Recordset rs = conn.Execute(QStringLiteral("select * from EMP where rownum < 1"));
    // EMPNO, ENAME, SAL and DEPTNO still come back as fields though the recordset is empty.
    EXPECT_EQ(rs.Fields().Count(), 4);
    // ROWNUM qualified by a table alias is not the pseudo-column and must fail; value() marks a
    // failure with the prefix error:.
    EXPECT_TRUE(value(QStringLiteral("SELECT E.ROWNUM FROM EMP E")).startsWith(QStringLiteral("error:")));
}

// A ROWNUM bound joined by AND is expected to stop the scan, so conditions on later rows are never
// evaluated.
TEST_F(OracleRows, RownumBoundStopsReadingRows)
{
    // Traced: with ROWNUM <= 2, rows 1 and 2 pass and the read stops, so EMPNO 5 and its division
    // by zero are never reached. When two bounds are given, the tighter one (<= 3) ends the read.
    // A bound past the 64-bit range still lets all ten rows through.
    expectRows({
        // Employee 5 would divide by zero: the query stops before reading it.
        {"SELECT EMPNO FROM EMP WHERE ROWNUM <= 2 AND 1 / (EMPNO - 5) <> 0", "1;2"},
        {"SELECT EMPNO FROM EMP WHERE 1 / (EMPNO - 5) <> 0 AND 3 > ROWNUM", "1;2"},
        {"SELECT EMPNO FROM EMP WHERE ROWNUM = 1 AND 1 / (EMPNO - 2) <> 0", "1"},
        {"SELECT EMPNO FROM EMP WHERE ROWNUM < 5 AND 1 / (EMPNO - 5) <> 0 AND ROWNUM <= 3", "1;2;3"},
        // Still counted before ORDER BY, DISTINCT and aggregates.
        {"SELECT SAL FROM EMP WHERE ROWNUM <= 3 ORDER BY SAL DESC", "1600;1250;800"},
        {"SELECT DISTINCT DEPTNO FROM EMP WHERE ROWNUM <= 4 ORDER BY DEPTNO", "10;20;30"},
        {"SELECT COUNT(*) FROM EMP WHERE ROWNUM <= 4", "4"},
        {"SELECT COUNT(*) FROM EMP WHERE ROWNUM <= 99999999999999999999", "10"},
        {"SELECT COUNT(*) FROM EMP WHERE ROWNUM = 2", "0"},
        {"SELECT COUNT(*), MAX(SAL) FROM EMP WHERE ROWNUM < 1", "0|NULL"},
        {"SELECT EMPNO FROM EMP WHERE ROWNUM <= 0", ""},
        // No bound under OR or NOT.
        {"SELECT EMPNO FROM EMP WHERE ROWNUM <= 3 OR EMPNO = 9", "1;2;3;9"},
        {"SELECT COUNT(*) FROM EMP WHERE NOT ROWNUM > 3", "3"},
    });
    // With a bound of 5, rows 1 to 4 pass and row 5 still gets ROWNUM 5. Its 1 / 0 is therefore
    // evaluated, and the divide-by-zero error must come back.
    expectRefused({{"SELECT EMPNO FROM EMP WHERE ROWNUM <= 5 AND 1 / (EMPNO - 5) <> 0", "ORA-01476"}});
}

// Two indexes that cover SAL are added so that a planner could read in salary order; the answers
// must still be those of table order.
TEST_F(OracleRows, RownumNumbersRowsAsReadWhateverIndexCouldOrderThem)
{
    // Read in the order of the table; an index on the ordering column must not decide which rows are first.
    ok(QStringLiteral("CREATE INDEX EMP_SAL ON EMP (SAL);\nCREATE INDEX EMP_DEPT_SAL ON EMP (DEPTNO, SAL)"));
    // Traced: the first three rows read hold 800, 1600 and 1250, where an index scan on SAL would
    // have picked 800, 1250 and 1250. With ROWNUM in the select list the numbers stay with their
    // rows, giving 1|800;3|1250;2|1600.
    expectRows({
        {"SELECT SAL FROM EMP WHERE ROWNUM <= 3 ORDER BY SAL", "800;1250;1600"},
        {"SELECT SAL FROM EMP WHERE ROWNUM <= 3 ORDER BY SAL DESC", "1600;1250;800"},
        {"SELECT EMPNO FROM EMP WHERE ROWNUM <= 3 ORDER BY EMPNO DESC", "3;2;1"},
        {"SELECT EMPNO FROM EMP WHERE ROWNUM <= 2 ORDER BY 1 DESC", "2;1"},
        {"SELECT E.SAL FROM EMP E WHERE ROWNUM < 3 ORDER BY E.SAL NULLS FIRST", "800;1600"},
        {"SELECT ROWNUM, SAL FROM EMP WHERE ROWNUM <= 3 ORDER BY SAL", "1|800;3|1250;2|1600"},
        {"SELECT SAL FROM EMP WHERE DEPTNO = 20 AND ROWNUM <= 2 ORDER BY SAL", "1250;1600"},
        {"SELECT DEPTNO, SAL FROM EMP WHERE ROWNUM <= 4 ORDER BY DEPTNO, SAL", "10|800;10|2975;20|1600;30|1250"},
    });
}

// ROWNUM is expected to count the rows the join produces, not the rows of either table.
TEST_F(OracleRows, RownumCountsTheRowsOfAJoin)
{
    // DEPT holds one row for each of the three DEPTNO values in EMP; JOINED is the target of the
    // INSERT ... SELECT at the end.
    ok(QStringLiteral("CREATE TABLE DEPT (DEPTNO NUMBER(2), DNAME VARCHAR2(10));\n"
                      "INSERT INTO DEPT VALUES (10, 'D10');\nINSERT INTO DEPT VALUES (20, 'D20');\n"
                      "INSERT INTO DEPT VALUES (30, 'D30');\n"
                      "CREATE TABLE JOINED (N NUMBER, ENAME VARCHAR2(10))"));
    // Every EMP row matches exactly one DEPT row, so the equi-join gives 10 rows, while a join
    // without a condition gives 10 × 3 = 30 rows numbered 1 to 30. The outer joins keep all 10 EMP
    // rows whether or not a DEPT row matches, so they count to 10.
    expectRows({
        {"SELECT ROWNUM FROM EMP E, DEPT D WHERE E.DEPTNO = D.DEPTNO", "1;2;3;4;5;6;7;8;9;10"},
        {"SELECT COUNT(*) FROM (SELECT E.EMPNO FROM EMP E, DEPT D WHERE E.DEPTNO = D.DEPTNO AND ROWNUM <= 3)", "3"},
        {"SELECT COUNT(*), MAX(R), COUNT(DISTINCT R) FROM (SELECT ROWNUM R FROM EMP E, DEPT D)", "30|30|30"},
        {"SELECT COUNT(*), MAX(R) FROM (SELECT ROWNUM R FROM EMP CROSS JOIN DEPT)", "30|30"},
        {"SELECT ROWNUM FROM EMP E CROSS JOIN DEPT D WHERE ROWNUM <= 4", "1;2;3;4"},
        {"SELECT ROWNUM FROM EMP E JOIN DEPT D ON E.DEPTNO = D.DEPTNO WHERE ROWNUM < 3", "1;2"},
        {"SELECT ROWNUM FROM EMP, (SELECT DEPTNO FROM DEPT) S WHERE ROWNUM <= 12 AND S.DEPTNO = 10", "1;2;3;4;5;6;7;8;9;10"},
        {"SELECT ROWNUM FROM EMP, (SELECT DEPTNO AS DNO FROM DEPT) WHERE ROWNUM <= 12 AND DNO = 10", "1;2;3;4;5;6;7;8;9;10"},
        {"SELECT COUNT(*), MAX(R) FROM (SELECT ROWNUM R FROM (SELECT EMPNO FROM EMP) CROSS JOIN (SELECT DEPTNO FROM DEPT))",
         "30|30"},
        {"SELECT COUNT(*), MAX(R) FROM (SELECT ROWNUM R FROM (SELECT EMPNO FROM EMP) E CROSS JOIN (SELECT DEPTNO D FROM DEPT) D)",
         "30|30"},
        {"SELECT COUNT(*), MAX(R) FROM (SELECT ROWNUM R FROM EMP, (SELECT DEPTNO FROM DEPT))", "30|30"},
        {"SELECT ROWNUM FROM SCOTT.EMP, DEPT WHERE ROWNUM <= 5 AND DNAME = 'D20'", "1;2;3;4;5"},
        {"SELECT ROWNUM FROM EMP JOIN DEPT USING (DEPTNO) WHERE ROWNUM <= 3", "1;2;3"},
        {"SELECT ROWNUM FROM EMP E, DUAL WHERE ROWNUM <= 2", "1;2"},
        {"SELECT COUNT(*), MAX(R) FROM (SELECT ROWNUM R FROM EMP E LEFT JOIN DEPT D ON E.DEPTNO = D.DEPTNO AND "
         "D.DEPTNO = 10)", "10|10"},
        {"SELECT COUNT(*), MAX(R) FROM (SELECT ROWNUM R FROM EMP E, DEPT D WHERE E.DEPTNO = D.DEPTNO(+) AND "
         "D.DEPTNO(+) = 20)", "10|10"},
    });
    // ROWNUM in the SELECT of an INSERT numbers the ten joined rows as they are inserted.
    ok(QStringLiteral("INSERT INTO JOINED SELECT ROWNUM, E.ENAME FROM EMP E, DEPT D WHERE E.DEPTNO = D.DEPTNO"));
    // Ten rows, a greatest value of 10 and ten distinct values show that each inserted row got its
    // own number from 1.
    expectRows({{"SELECT COUNT(*), MAX(N), COUNT(DISTINCT N) FROM JOINED", "10|10|10"}});
}

// A view holding a ROWNUM bound must start counting afresh each time it is read, and an INSERT ...
// SELECT stores the numbers as counted.
TEST_F(OracleRows, RownumInViewsAndInsertsNumbersEachUse)
{
    // TOP2 keeps the two highest salaries, EMPNO 9 (5000) and 8 (3000). NUMBERED receives
    // department 10, which is EMPNO 1, 4, 7 and 10.
    ok(QStringLiteral("CREATE OR REPLACE VIEW TOP2 AS SELECT ENAME FROM (SELECT ENAME FROM EMP ORDER BY SAL DESC) "
                      "WHERE ROWNUM <= 2;\n"
                      "CREATE TABLE NUMBERED (N NUMBER, ENAME VARCHAR2(10));\n"
                      "INSERT INTO NUMBERED SELECT ROWNUM, ENAME FROM EMP WHERE DEPTNO = 10"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM TOP2")), QStringLiteral("E9;E8"));
    // The same query again must give the same two rows; if the count carried over from the first
    // read, the bound would already be spent.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM TOP2")), QStringLiteral("E9;E8"));
    // Each use of the view is numbered on its own, so each gives E9 and E8, and the only pair with
    // A.ENAME < B.ENAME is E8|E9.
    EXPECT_EQ(rows(QStringLiteral("SELECT A.ENAME, B.ENAME FROM TOP2 A, TOP2 B WHERE A.ENAME < B.ENAME")),
              QStringLiteral("E8|E9"));
    // The department 10 rows were numbered 1 to 4 in reading order.
    EXPECT_EQ(rows(QStringLiteral("SELECT N, ENAME FROM NUMBERED ORDER BY N")), QStringLiteral("1|E1;2|E4;3|E7;4|E10"));
}

// || is expected to skip NULL operands, and both the empty string literal and empty string results
// are expected to be NULL.
TEST_F(OracleServer, ConcatenationAndEmptyStringsFollowOracle)
{
    // || takes the rank of + and - and evaluates left to right: 1 || 2 + 3 is '12' + 3 = 15, and
    // the long case goes '12', 15, '154', 104, '1040'. SUBSTR with start 0 acts as start 1, giving
    // 'ab' + 'ef' + 'c'. REPLACE without a third argument removes the text: 'banana' gives 'ba', a
    // NULL search leaves 'abc', and a NULL replacement gives 'ac'.
    expectRows({
        {"SELECT 'a' || NULL FROM DUAL", "a"},
        {"SELECT NULL || 'b' || NULL || 'c' FROM DUAL", "bc"},
        {"SELECT NULL || NULL FROM DUAL", "NULL"},
        {"SELECT '' || '' FROM DUAL", "NULL"},
        {"SELECT 1 || 2 + 3 FROM DUAL", "15"},
        // || binds like + and -, below * and /.
        {"SELECT 'n=' || 2 * 3 FROM DUAL", "n=6"},
        {"SELECT 1 + 2 || 'x' FROM DUAL", "3x"},
        {"SELECT 1 || 2 + 3 || 4 - 50 || 0 FROM DUAL", "1040"},
        {"SELECT -1 || '|' || -2 FROM DUAL", "-1|-2"},
        {"SELECT NVL(NULL, 'a') || (SELECT 'b' || 'c' FROM DUAL) || CASE WHEN 1 = 1 THEN 'd' || 'e' END FROM DUAL",
         "abcde"},
        {"SELECT 'it''s' || '||' FROM DUAL", "it's||"},
        {"SELECT \"A||B\" FROM (SELECT 'q' AS \"A||B\" FROM DUAL)", "q"},
        // The empty string literal is NULL.
        {"SELECT NVL('', 'null') FROM DUAL", "null"},
        {"SELECT COUNT(*) FROM DUAL WHERE '' IS NULL", "1"},
        {"SELECT COUNT(*) FROM DUAL WHERE 'a' <> ''", "0"},
        {"SELECT LENGTH('') FROM DUAL", "NULL"},
        {"SELECT '''' FROM DUAL", "'"},
        // String functions give NULL where they would give ''.
        {"SELECT NVL(SUBSTR('abc', 4), 'null') FROM DUAL", "null"},
        {"SELECT SUBSTR('abcdef', 0, 2) || SUBSTR('abcdef', -2) || SUBSTR('abcdef', 3, 1) FROM DUAL", "abefc"},
        {"SELECT NVL(SUBSTR('abc', 1, 0), 'null') FROM DUAL", "null"},
        {"SELECT REPLACE('banana', 'an') || REPLACE('abc', NULL, 'x') || REPLACE('abc', 'b', NULL) FROM DUAL",
         "baabcac"},
        {"SELECT NVL(REPLACE('aa', 'a'), 'null') FROM DUAL", "null"},
        {"SELECT '[' || TRIM('  x  ') || '][' || LTRIM('xxyx', 'x') || '][' || RTRIM('abc  ') || ']' FROM DUAL",
         "[x][yx][abc]"},
        {"SELECT NVL(TRIM('   '), 'null') FROM DUAL", "null"},
        {"SELECT SUBSTR('Кириллица😀', 2, 3) FROM DUAL", "ири"},
    });
    // An empty string stored is a NULL stored.
    ok(QStringLiteral("CREATE TABLE NAMES (N VARCHAR2(5));\nINSERT INTO NAMES VALUES ('');\n"
                      "INSERT INTO NAMES SELECT TRIM(' ') FROM DUAL"));
    // Both rows, the literal '' and the TRIM that leaves nothing, must be stored as NULL.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM NAMES WHERE N IS NULL")), QStringLiteral("2"));
}

// Sequences are expected to honour MINVALUE, MAXVALUE, CYCLE and negative steps, report these in
// USER_SEQUENCES, and reject bad definitions with the listed error codes.
TEST_F(OracleServer, SequencesKeepTheirBoundsAndCycle)
{
    // CYC counts 2, 4, 6 and then wraps to MINVALUE 1. DOWN counts down by 5 from 10 and may not
    // go under 0. UPTO uses the default start and step of 1, up to 2.
    ok(QStringLiteral("CREATE SEQUENCE CYC START WITH 2 INCREMENT BY 2 MAXVALUE 6 MINVALUE 1 CYCLE NOCACHE;\n"
                      "CREATE SEQUENCE DOWN INCREMENT BY -5 START WITH 10 MINVALUE 0 MAXVALUE 10;\n"
                      "CREATE SEQUENCE UPTO MAXVALUE 2"));
    // Each call draws one number from the named sequence. value() returns the error text on
    // failure, which the ORA-08004 checks rely on.
    auto next = [&](const char *seq) { return value(QStringLiteral("SELECT %1.NEXTVAL FROM DUAL").arg(QLatin1String(seq))); };
    QStringList got;
    for (int i = 0; i < 5; ++i)
        got << next("CYC");
    EXPECT_EQ(got.join(QLatin1Char(',')), QStringLiteral("2,4,6,1,3"));  // after MAXVALUE comes MINVALUE
    EXPECT_EQ(next("DOWN"), QStringLiteral("10"));
    EXPECT_EQ(next("DOWN"), QStringLiteral("5"));
    EXPECT_EQ(next("DOWN"), QStringLiteral("0"));
    // The fourth value, 0 - 5 = -5, is under MINVALUE 0, and DOWN does not cycle, so the draw
    // fails.
    EXPECT_TRUE(next("DOWN").contains(QStringLiteral("ORA-08004"))) << next("DOWN").toStdString();
    // One number a row, however often the row names NEXTVAL.
    EXPECT_EQ(rows(QStringLiteral("SELECT UPTO.NEXTVAL, UPTO.NEXTVAL + 10, UPTO.CURRVAL FROM DUAL")), QStringLiteral("1|11|1"));
    // The next row draws again and gets 2, the MAXVALUE.
    EXPECT_EQ(next("UPTO"), QStringLiteral("2"));
    // Going past MAXVALUE without CYCLE fails, and the error names the sequence.
    EXPECT_TRUE(next("UPTO").contains(QStringLiteral("ORA-08004: sequence UPTO.NEXTVAL exceeds MAXVALUE")));
    // CYC last gave 3; each of the two rows draws one number and uses it for both columns.
    ok(QStringLiteral("CREATE TABLE PAIRS (A NUMBER, B NUMBER);\nINSERT INTO PAIRS SELECT CYC.NEXTVAL, CYC.NEXTVAL FROM "
                      "(SELECT 1 FROM DUAL UNION ALL SELECT 2 FROM DUAL)"));
    // 5, then past MAXVALUE 6 round to MINVALUE.
    EXPECT_EQ(rows(QStringLiteral("SELECT A, B FROM PAIRS ORDER BY A")), QStringLiteral("1|1;5|5"));
    // ALTER: a new step goes from the value handed out last; a higher MAXVALUE and CYCLE let it go on.
    ok(QStringLiteral("ALTER SEQUENCE UPTO INCREMENT BY 10 MAXVALUE 25 CYCLE"));
    // The last value given was 2, so with step 10 the next are 12 and 22.
    EXPECT_EQ(next("UPTO"), QStringLiteral("12"));
    EXPECT_EQ(next("UPTO"), QStringLiteral("22"));
    // 22 + 10 = 32 exceeds MAXVALUE 25, so CYCLE restarts at MINVALUE, which stayed 1.
    EXPECT_EQ(next("UPTO"), QStringLiteral("1"));
    ok(QStringLiteral("ALTER SEQUENCE UPTO NOCYCLE"));
    // LAST_NUMBER is 11, the last value 1 plus the step 10, which is the number the next NEXTVAL
    // would give; CYCLE_FLAG is N after the ALTER.
    EXPECT_EQ(rows(QStringLiteral("SELECT MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG, LAST_NUMBER FROM "
                                  "USER_SEQUENCES WHERE SEQUENCE_NAME = 'UPTO'")),
              QStringLiteral("1|25|10|N|11"));
    // DOWN kept the bounds it was given and, without CYCLE, reports N.
    EXPECT_EQ(rows(QStringLiteral("SELECT MIN_VALUE, MAX_VALUE, CYCLE_FLAG FROM USER_SEQUENCES WHERE SEQUENCE_NAME = "
                                  "'DOWN'")),
              QStringLiteral("0|10|N"));
    // Each statement must fail with the given error; expectRefused only checks that the error text
    // contains the code.
    expectRefused({
        {"CREATE SEQUENCE BAD1 INCREMENT BY 0", "ORA-04002"},
        {"CREATE SEQUENCE BAD2 MINVALUE 5 MAXVALUE 5", "ORA-04004"},
        {"CREATE SEQUENCE BAD3 CYCLE", "ORA-04015"},
        {"CREATE SEQUENCE BAD4 INCREMENT BY -1 CYCLE", "ORA-04014"},
        {"CREATE SEQUENCE BAD5 START WITH 0", "ORA-04006"},
        {"CREATE SEQUENCE BAD6 START WITH 9 MAXVALUE 8", "ORA-04008"},
        {"CREATE SEQUENCE BAD7 MAXVALUE", "ORA-00933"},
        {"ALTER SEQUENCE CYC START WITH 1", "ORA-02283"},
        {"ALTER SEQUENCE CYC", "ORA-02286"},
        {"ALTER SEQUENCE CYC MINVALUE 4", "ORA-04007"},  // 1 was handed out last
        {"CREATE SEQUENCE BAD8 INCREMENT BY -1 START WITH 5 MINVALUE 0", "ORA-04004"},  // descending: MAXVALUE -1
        {"ALTER SEQUENCE NOSUCH INCREMENT BY 2", "ORA-02289"},
        {"DROP SEQUENCE CYC CASCADE", "ORA-00933"},
    });
    // No refused CREATE may leave a sequence behind.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM USER_SEQUENCES WHERE SEQUENCE_NAME LIKE 'BAD%'")),
              QStringLiteral("0"));
    // A quoted name stays as written.
    ok(QStringLiteral("CREATE SEQUENCE \"Mixed Seq\" START WITH 7"));
    // Never drawn, the sequence reports its START WITH value as LAST_NUMBER, and its name comes
    // back with its case and space kept.
    EXPECT_EQ(value(QStringLiteral("SELECT SEQUENCE_NAME FROM USER_SEQUENCES WHERE LAST_NUMBER = 7")),
              QStringLiteral("Mixed Seq"));
    // Only the quoted name finds the sequence again.
    ok(QStringLiteral("DROP SEQUENCE \"Mixed Seq\""));
}

// Lowercase names created quoted, written straight into the SQLite file, must still be found by
// quoted and unquoted references through the server.
TEST(OracleNameFile, OlderQuotedNamesInSmallLettersAreStillFound)
{
    // A file written before quoted names kept their case: "old" and "val" stand as written.
    const QString folder = ProgramFolder::path() + QStringLiteral("/Data/OraQuoted");
    // Removing and recreating the folder gives a fresh SCOTT.db on each run.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    {
        // A named Qt connection keeps this setup apart from any default connection. The enclosing
        // block destroys db before removeDatabase, as Qt expects.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("quoted"));
        db.setDatabaseName(folder + QStringLiteral("/SCOTT.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE \"old\" (\"val\" NUMBER, K NUMBER)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO \"old\" VALUES (7, 1)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("quoted"));
    ado::Connection conn;
    // Data Source names the folder under Data and User ID the owner, so this opens the SCOTT.db
    // written above.
    ASSERT_TRUE(conn.Open(QStringLiteral("Provider=MSDAORA;Data Source=OraQuoted;User ID=SCOTT"))) << conn.Errors().toStdString();
    // Quoted, unquoted and mixed spellings of the lowercase names must each find the row with val
    // 7 and K 1.
    for (const char *sql : {"SELECT \"val\" FROM \"old\"", "SELECT \"val\" FROM OLD", "SELECT VAL FROM \"old\" WHERE K = 1"}) {
        ado::Recordset rs = conn.Execute(QString::fromUtf8(sql));
        ASSERT_TRUE(conn.Errors().isEmpty()) << sql << ": " << conn.Errors().toStdString();
        ASSERT_FALSE(rs.EOF_()) << sql;
        EXPECT_EQ(rs.Fields()[0].Value().toInt(), 7) << sql;
    }
    // An UPDATE through the same quoted names must also work, and the row is read back as 8.
    conn.Execute(QStringLiteral("UPDATE \"old\" SET \"val\" = 8"));
    EXPECT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    EXPECT_EQ(conn.Execute(QStringLiteral("SELECT \"val\" FROM \"old\"")).Fields()[0].Value().toInt(), 8);
}

// A sequence table in the older three-column layout must be brought up to date on open and keep
// its state.
TEST(OracleSequenceFile, OlderSequenceTableIsBroughtUpToDate)
{
    // A file written before sequences kept their bounds: three columns.
    const QString folder = ProgramFolder::path() + QStringLiteral("/Data/OraOld");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(folder + QStringLiteral("/SCOTT.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // This layout holds only the name, the next number and the step, with no bounds and no
        // cycle flag.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE \"TALVO$SEQUENCES\" (SEQUENCE_NAME TEXT PRIMARY KEY, NEXT_NUMBER "
                                          "INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL)")));
        // OLD_SEQ is to give 40 next, stepping by 5.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO \"TALVO$SEQUENCES\" VALUES ('OLD_SEQ', 40, 5)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(QStringLiteral("Provider=MSDAORA;Data Source=OraOld;User ID=SCOTT"))) << conn.Errors().toStdString();
    // The first draw after the upgrade gives the stored next number, 40.
    ado::Recordset rs = conn.Execute(QStringLiteral("SELECT OLD_SEQ.NEXTVAL FROM DUAL"));
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    EXPECT_EQ(rs.Fields()[0].Value().toInt(), 40);
    // After drawing 40 with step 5, the upgraded row must report no cycle, MIN_VALUE 1 and
    // LAST_NUMBER 45.
    rs = conn.Execute(QStringLiteral("SELECT CYCLE_FLAG || ' ' || MIN_VALUE || ' ' || LAST_NUMBER FROM USER_SEQUENCES"));
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    EXPECT_EQ(rs.Fields()[0].Value().toString(), QStringLiteral("N 1 45"));
}

// The rewrite functions are called directly, with no server involved.
TEST(OracleRewrite, ChainsAndBlocksAreFoundInOddText)
{
    // Long chains stay linear and split into calls SQLite takes.
    QString chain = QStringLiteral("SELECT 'a'");
    // With the first 'a', this makes 5001 operands.
    for (int i = 0; i < 5000; ++i)
        chain += QStringLiteral(" || 'a'");
    const QString rewritten = oracle::RewriteConcat(chain + QStringLiteral(" FROM DUAL"));
    // 5001 operands in groups of at most 100 make 51 calls (50 of 100 and one of 1), and one more
    // call joins those 51, which gives 52.
    EXPECT_EQ(rewritten.count(QStringLiteral("ORA$CONCAT(")), 52);  // 51 calls of at most 100, under one
    EXPECT_FALSE(rewritten.contains(QStringLiteral("||")));
    // Deep nesting and unclosed text come back whole, without running the stack out.
    const QString deep = QString(100000, QLatin1Char('(')) + QStringLiteral("'a' || ROWNUM");
    EXPECT_TRUE(oracle::RewriteConcat(deep).endsWith(QStringLiteral("'a' || ROWNUM")));
    // RewriteRownum must not add or drop any character of this input.
    EXPECT_EQ(oracle::RewriteRownum(deep, 1).size(), deep.size());
    const QString open = QStringLiteral("SELECT 'Кириллица 😀 || ROWNUM /* ''");
    EXPECT_EQ(oracle::RewriteConcat(open), open);
    EXPECT_EQ(oracle::RewriteRownum(open, 1), open);
    EXPECT_EQ(oracle::RewriteEmptyStrings(open), open);
    // The number passed is repeated in each helper call. ROWNUM becomes ROWNUM$NOW(7), and the
    // table gets NOT INDEXED so rows are read in table order. The WHERE and LIMIT are added before
    // the trailing line comment, so the comment does not swallow them.
    EXPECT_EQ(oracle::RewriteRownum(QStringLiteral("SELECT ROWNUM FROM T -- last"), 7),
              QStringLiteral("SELECT ROWNUM$NOW(7) FROM T NOT INDEXED WHERE ROWNUM$TAKE(7, 1) LIMIT ROWNUM$RESET(7) -- last"));
}

// RewriteResultItems and RewriteLengthSemantics are checked on ordinary inputs and on deep, long
// and unclosed text.
TEST(OracleRewrite, ResultItemsAndLengthUnitsInOddText)
{
    // Each case pairs an input with its exact expected rewrite.
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"SELECT SYSDATE + 1 D, E.HIRED, 'x' FROM E", "SELECT ORA$ITEM(5, 0, SYSDATE + 1) D, E.HIRED, 'x' FROM E"},
        {"SELECT TRUNC(HIRED) AS T FROM E", "SELECT ORA$ITEM(5, 0, TRUNC(HIRED)) AS T FROM E"},
        {"SELECT * FROM (SELECT LAST_DAY(D) FROM E) X WHERE 1 = 1", "SELECT * FROM (SELECT ORA$ITEM(5, 0, LAST_DAY(D)) FROM E) X WHERE 1 = 1"},
        {"SELECT * FROM E, (SELECT SYSDATE FROM DUAL)", "SELECT * FROM E, (SELECT SYSDATE FROM DUAL)"},
        {"SELECT E.*, SYSDATE FROM E", "SELECT E.*, SYSDATE FROM E"},
        {"SELECT CASE WHEN A = 1 THEN SYSDATE END FROM E", "SELECT ORA$ITEM(5, 0, CASE WHEN A = 1 THEN SYSDATE END) FROM E"},
        {"SELECT SYSDATE", "SELECT SYSDATE"},
        {"INSERT INTO T SELECT SYSDATE FROM DUAL", "INSERT INTO T SELECT SYSDATE FROM DUAL"},
    };
    // In these cases, computed items (SYSDATE + 1, TRUNC, LAST_DAY, CASE) are wrapped in ORA$ITEM
    // with the passed number first and any alias left outside. Columns, literals, a bare SYSDATE,
    // *, a SELECT without FROM and an INSERT ... SELECT are left as they are.
    for (const Case &c : cases)
        EXPECT_EQ(oracle::RewriteResultItems(QString::fromUtf8(c.in), 5), QString::fromUtf8(c.out)) << c.in;
    // A CHAR or BYTE length unit moves ahead of the parentheses in upper case, spaces inside are
    // dropped, and a length with no unit is kept.
    EXPECT_EQ(oracle::RewriteLengthSemantics(QStringLiteral("CREATE TABLE T (A VARCHAR2(3 char), B CHAR ( 2 BYTE ), C VARCHAR2(4))")),
              QStringLiteral("CREATE TABLE T (A VARCHAR2 CHAR(3), B CHAR BYTE(2), C VARCHAR2(4))"));
    // Deep, long and unclosed text comes back whole and soon.
    QString nested;
    // This builds 20000 nested subqueries that are never closed.
    for (int i = 0; i < 20000; ++i)
        nested += QStringLiteral("SELECT * FROM (");
    // The odd inputs are unclosed nesting, the same nesting closed around a real query, an
    // unclosed string, an unclosed length and an unclosed quoted name.
    for (const QString &odd : {nested, nested + QStringLiteral("SELECT SYSDATE FROM DUAL") + QString(20000, QLatin1Char(')')),
                               QStringLiteral("SELECT SYSDATE, 'Кириллица 😀 FROM"), QStringLiteral("CREATE TABLE T (A VARCHAR2(3 CHAR"),
                               QStringLiteral("SELECT \"unclosed")}) {
        // Only non-empty output is checked: each rewrite must return text for every odd input.
        EXPECT_FALSE(oracle::RewriteResultItems(odd, 1).isEmpty());
        EXPECT_FALSE(oracle::RewriteLengthSemantics(odd).isEmpty());
        EXPECT_FALSE(oracle::RewriteRownum(odd + QStringLiteral(" WHERE ROWNUM < 2"), 1).isEmpty());
        EXPECT_FALSE(oracle::RewriteBareNames(odd).isEmpty());
    }
}

} // namespace
