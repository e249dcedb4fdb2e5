// The dictionary of the Oracle-flavoured server beyond tables and sources: constraints as declared and added,
// triggers' heads, and the arguments of procedures, functions and packages, kept as objects change.
#include "sampleserver/tests/oracle_fixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// DEPT and EMP of SCOTT with their keys, and an HR table referring to SCOTT's.
class OracleKeys : public OracleServer {
protected:
    // Each test starts from freshly made SCOTT.DEPT, SCOTT.EMP and HR.JOBS. Because of that,
    // constraint names, rows and dictionary counts are the same at the start of every test.
    void SetUp() override
    {
        // The base fixture's setup runs first, so conn is ready before any statement below is
        // sent.
        OracleServer::SetUp();
        // The drops go through conn.Execute rather than ok, so a table that does not exist yet
        // fails nothing. HR.JOBS and EMP both refer to DEPT, so they go first, and CASCADE
        // CONSTRAINTS takes their foreign keys along.
        conn.Execute(QStringLiteral("DROP TABLE HR.JOBS CASCADE CONSTRAINTS;"));
        conn.Execute(QStringLiteral("DROP TABLE EMP CASCADE CONSTRAINTS"));
        conn.Execute(QStringLiteral("DROP TABLE DEPT CASCADE CONSTRAINTS"));
        // DEPT is written in small letters to show that bare names fold to capitals. Both INSERTs
        // come before the two ALTER TABLEs, so UK_LOC and CK_ENAME are added to tables already
        // holding rows that satisfy them: one 'NEW YORK' and the upper-case 'KING'. The unnamed
        // NOT NULL and UNIQUE on dname, and JOBS's unnamed keys, get system names.
        ok(QStringLiteral(
            "create table dept (deptno number(2) constraint pk_dept primary key, dname varchar2(14) not null unique,\n"
            "  loc varchar2(13));\n"
            "CREATE TABLE EMP (EMPNO NUMBER(4) NOT NULL, ENAME VARCHAR2(10), MGR NUMBER(4), SAL NUMBER(7,2) DEFAULT 0,\n"
            "  DEPTNO NUMBER(2),\n"
            "  CONSTRAINT PK_EMP PRIMARY KEY (EMPNO),\n"
            "  CONSTRAINT FK_DEPTNO FOREIGN KEY (DEPTNO) REFERENCES DEPT ON DELETE CASCADE,\n"
            "  CONSTRAINT FK_MGR FOREIGN KEY (MGR) REFERENCES EMP (EMPNO),\n"
            "  CONSTRAINT CK_SAL CHECK (SAL >= 0));\n"
            "CREATE TABLE HR.JOBS (JOB_ID VARCHAR2(10) PRIMARY KEY, DEPTNO NUMBER(2) REFERENCES SCOTT.DEPT(DEPTNO));\n"
            "INSERT INTO DEPT VALUES (10, 'ACCOUNTING', 'NEW YORK');\n"
            "INSERT INTO EMP (EMPNO, ENAME, SAL, DEPTNO) VALUES (7839, 'KING', 5000, 10);\n"
            "ALTER TABLE DEPT ADD CONSTRAINT UK_LOC UNIQUE (LOC);\n"
            "ALTER TABLE EMP ADD (CONSTRAINT CK_ENAME CHECK (ENAME = UPPER(ename)))"));
    }
};

TEST_F(OracleKeys, ConstraintsAreKeptAsDeclaredAndAdded)
{
    // Each pair is a query and its expected answer. Rows are joined by ';', columns by '|', and
    // NULL is shown as NULL. FK_DEPTNO names no column, so it resolves to DEPT's primary key
    // PK_DEPT, and FK_MGR has no ON DELETE, so it reads NO ACTION. DEPT's 'CPUU' is the NOT NULL
    // check, PK_DEPT, the unique on dname and UK_LOC. The LIKE escapes the underscore and then
    // matches any seven characters. JOBS belongs to HR, so USER_CONSTRAINTS (SCOTT's) counts none
    // of it, while ALL_CONSTRAINTS shows it with owner HR.
    expectRows({
        {"SELECT CONSTRAINT_TYPE || ':' || TABLE_NAME || ':' || STATUS FROM USER_CONSTRAINTS WHERE CONSTRAINT_NAME = "
         "'PK_DEPT'", "P:DEPT:ENABLED"},
        {"SELECT CONSTRAINT_NAME, CONSTRAINT_TYPE, R_OWNER, R_CONSTRAINT_NAME, DELETE_RULE FROM USER_CONSTRAINTS WHERE "
         "TABLE_NAME = 'EMP' AND GENERATED = 'USER NAME' ORDER BY CONSTRAINT_NAME",
         "CK_ENAME|C|NULL|NULL|NULL;CK_SAL|C|NULL|NULL|NULL;FK_DEPTNO|R|SCOTT|PK_DEPT|CASCADE;FK_MGR|R|SCOTT|PK_EMP|NO "
         "ACTION;PK_EMP|P|NULL|NULL|NULL"},
        {"SELECT SEARCH_CONDITION FROM USER_CONSTRAINTS WHERE CONSTRAINT_NAME = 'CK_SAL'", "SAL >= 0"},
        // NOT NULL is a check with a name the system gives.
        {"SELECT CONSTRAINT_TYPE || ' ' || SEARCH_CONDITION FROM USER_CONSTRAINTS WHERE TABLE_NAME = 'EMP' AND "
         "GENERATED = 'GENERATED NAME' AND CONSTRAINT_NAME LIKE 'SYS\\_C_______' ESCAPE '\\'", "C \"EMPNO\" IS NOT NULL"},
        {"SELECT GROUP_CONCAT(CONSTRAINT_TYPE, '') FROM (SELECT CONSTRAINT_TYPE FROM USER_CONSTRAINTS WHERE TABLE_NAME "
         "= 'DEPT' ORDER BY CONSTRAINT_TYPE)", "CPUU"},
        {"SELECT COLUMN_NAME || POSITION FROM USER_CONS_COLUMNS WHERE CONSTRAINT_NAME = 'PK_EMP'", "EMPNO1"},
        {"SELECT COLUMN_NAME || ':' || NVL(TO_CHAR(POSITION), 'none') FROM ALL_CONS_COLUMNS WHERE CONSTRAINT_NAME = "
         "'FK_MGR' UNION ALL SELECT NVL(TO_CHAR(POSITION), 'none') FROM ALL_CONS_COLUMNS WHERE CONSTRAINT_NAME = 'CK_SAL'",
         "MGR:1"},
        {"SELECT OWNER || ' ' || R_OWNER || '.' || R_CONSTRAINT_NAME FROM ALL_CONSTRAINTS WHERE TABLE_NAME = 'JOBS' AND "
         "CONSTRAINT_TYPE = 'R'", "HR SCOTT.PK_DEPT"},
        {"SELECT COUNT(*) FROM USER_CONSTRAINTS WHERE TABLE_NAME = 'JOBS'", "0"},
        {"SELECT INDEX_NAME FROM USER_CONSTRAINTS WHERE CONSTRAINT_NAME = 'UK_LOC'", "UK_LOC"},
    });
    // What ALTER TABLE added holds from then on.
    conn.Execute(QStringLiteral("INSERT INTO DEPT VALUES (20, 'RESEARCH', 'NEW YORK')"));
    // Row 10 from the setup already holds 'NEW YORK', so this second 'NEW YORK' breaks UK_LOC,
    // which was added after the table was made.
    EXPECT_TRUE(conn.Errors().contains(QStringLiteral("ORA-00001: unique constraint (SCOTT.UK_LOC) violated")))
        << conn.Errors().toStdString();
    // 'smith' differs from UPPER('smith'), so the check added by ALTER TABLE refuses the insert.
    conn.Execute(QStringLiteral("INSERT INTO EMP (EMPNO, ENAME) VALUES (1, 'smith')"));
    EXPECT_TRUE(conn.Errors().contains(QStringLiteral("ORA-02290: check constraint (SCOTT.CK_ENAME) violated")))
        << conn.Errors().toStdString();
    // The added check binds on UPDATE as well as INSERT: KING's existing row cannot be turned into
    // 'king'.
    conn.Execute(QStringLiteral("UPDATE EMP SET ENAME = 'king' WHERE EMPNO = 7839"));
    EXPECT_TRUE(conn.Errors().contains(QStringLiteral("ORA-02290"))) << conn.Errors().toStdString();
    ok(QStringLiteral("INSERT INTO EMP (EMPNO, ENAME) VALUES (2, NULL)"));  // a check that is unknown holds
}

// expectRefused pairs a statement with text its error must carry. CK_SAL and PK_DEPT are already
// taken, because constraint names are unique across the schema, not per table. EMP already has
// PK_EMP. The existing 'NEW YORK' row breaks CK_LOC. LOC and DNAME are each unique alone, but no
// key covers the pair. DEPT cannot be dropped plainly while EMP and HR.JOBS refer to it.
TEST_F(OracleKeys, ConstraintsThatCannotBeAddedAreRefused)
{
    expectRefused({
        {"ALTER TABLE EMP ADD CONSTRAINT CK_SAL CHECK (SAL < 10)", "ORA-02264"},
        {"ALTER TABLE EMP ADD PRIMARY KEY (ENAME)", "ORA-02260"},
        {"ALTER TABLE DEPT ADD CONSTRAINT CK_LOC CHECK (LOC <> 'NEW YORK')", "ORA-02293: cannot validate (SCOTT.CK_LOC)"},
        {"ALTER TABLE DEPT ADD CONSTRAINT CK_SUB CHECK (LOC IN (SELECT 'X' FROM DUAL))", "ORA-02251"},
        {"ALTER TABLE EMP ADD CONSTRAINT FK_NOWHERE FOREIGN KEY (DEPTNO) REFERENCES NOWHERE", "ORA-00942"},
        {"ALTER TABLE EMP ADD CONSTRAINT FK_NOKEY FOREIGN KEY (DEPTNO) REFERENCES DEPT (LOC, DNAME)", "ORA-02270"},
        {"ALTER TABLE NOSUCH ADD CONSTRAINT U1 UNIQUE (A)", "ORA-00942"},
        {"ALTER TABLE DEPT DROP CONSTRAINT NOSUCH", "ORA-02443"},
        {"CREATE TABLE BAD (A NUMBER CONSTRAINT PK_DEPT PRIMARY KEY)", "ORA-02264"},
        {"DROP TABLE DEPT", "ORA-02449"},
    });
    // Each refused statement left nothing behind: no table, no constraint, no index.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_TABLES WHERE TABLE_NAME = 'BAD'")), QStringLiteral("0"));
    // These are exactly the names whose ALTER TABLE statements were refused above, so none of them
    // may have been recorded.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_CONSTRAINTS WHERE CONSTRAINT_NAME IN ('CK_LOC', 'CK_SUB', "
                                  "'FK_NOWHERE', 'FK_NOKEY', 'U1')")), QStringLiteral("0"));
    // The refused second primary key on ENAME neither replaced PK_EMP nor sat beside it.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_CONSTRAINTS WHERE TABLE_NAME = 'EMP' AND CONSTRAINT_TYPE = 'P'")),
              QStringLiteral("1"));
}

TEST_F(OracleKeys, DroppingConstraintsAndTablesForgetsThem)
{
    // With UK_LOC and CK_ENAME dropped, the two inserts that the earlier test saw refused now
    // succeed.
    ok(QStringLiteral("ALTER TABLE DEPT DROP CONSTRAINT UK_LOC;\n"
                      "INSERT INTO DEPT VALUES (20, 'RESEARCH', 'NEW YORK');\n"
                      "ALTER TABLE EMP DROP CONSTRAINT CK_ENAME;\n"
                      "INSERT INTO EMP (EMPNO, ENAME) VALUES (3, 'lower')"));
    // A dropped constraint disappears from the dictionary as well as from enforcement.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_CONSTRAINTS WHERE CONSTRAINT_NAME IN ('UK_LOC', 'CK_ENAME')")),
              QStringLiteral("0"));
    // CASCADE CONSTRAINTS also removes the foreign keys in other tables that refer to DEPT: EMP's
    // FK_DEPTNO and HR.JOBS's unnamed one. Only FK_MGR is left, which refers to EMP itself.
    ok(QStringLiteral("DROP TABLE DEPT CASCADE CONSTRAINTS"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CONSTRAINT_NAME FROM ALL_CONSTRAINTS WHERE CONSTRAINT_TYPE = 'R' ORDER BY 1")),
              QStringLiteral("FK_MGR"));
    // The column rows of the constraints removed with DEPT must go too, so no ALL_CONS_COLUMNS row
    // is left without its constraint.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ALL_CONS_COLUMNS WHERE TABLE_NAME IN ('DEPT', 'JOBS') AND "
                                  "CONSTRAINT_NAME NOT IN (SELECT CONSTRAINT_NAME FROM ALL_CONSTRAINTS)")),
              QStringLiteral("0"));
    // No CASCADE is needed here, because FK_MGR, the only remaining reference to EMP, comes from
    // EMP itself. Afterwards SCOTT owns no constraints and no constraint columns.
    ok(QStringLiteral("DROP TABLE EMP"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_CONSTRAINTS")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_CONS_COLUMNS")), QStringLiteral("0"));
}

TEST_F(OracleKeys, TriggersShowTheirHeadsAndBodies)
{
    // The '/' lines end each PL/SQL unit. emp_biu folds to EMP_BIU, while the quoted "Audit Dept"
    // keeps its case and is owned by HR although its table is SCOTT.DEPT.
    ok(QStringLiteral("CREATE OR REPLACE TRIGGER emp_biu BEFORE INSERT OR UPDATE OF SAL ON EMP\n"
                      "FOR EACH ROW WHEN (NEW.SAL > 1000)\n"
                      "BEGIN\n  :NEW.ENAME := UPPER(:NEW.ENAME);\nEND;\n/\n"
                      "CREATE TRIGGER HR.\"Audit Dept\" AFTER DELETE ON SCOTT.DEPT\nBEGIN\n  NULL;\nEND;\n/\n"));
    // USER_TRIGGERS shows one row because the other trigger belongs to HR. TRIGGERING_EVENT drops
    // the 'OF SAL' column list, and WHEN_CLAUSE is kept without its parentheses. TRIGGER_TYPE
    // joins the timing with the level: BEFORE EACH ROW, or AFTER STATEMENT when FOR EACH ROW is
    // absent.
    expectRows({
        {"SELECT TRIGGER_NAME, TABLE_NAME, TRIGGERING_EVENT, TRIGGER_TYPE, STATUS, WHEN_CLAUSE FROM USER_TRIGGERS",
         "EMP_BIU|EMP|INSERT OR UPDATE|BEFORE EACH ROW|ENABLED|NEW.SAL > 1000"},
        {"SELECT TRIGGER_BODY FROM USER_TRIGGERS", "BEGIN\n  :NEW.ENAME := UPPER(:NEW.ENAME);\nEND;"},
        {"SELECT OWNER, TABLE_OWNER, TRIGGER_TYPE, TRIGGERING_EVENT, BASE_OBJECT_TYPE FROM ALL_TRIGGERS WHERE TRIGGER_NAME "
         "= 'Audit Dept'", "HR|SCOTT|AFTER STATEMENT|DELETE|TABLE"},
        {"SELECT OBJECT_TYPE FROM ALL_OBJECTS WHERE OBJECT_NAME = 'EMP_BIU'", "TRIGGER"},
    });
    // Replacing keeps one row; dropping the trigger or its table forgets it.
    ok(QStringLiteral("CREATE OR REPLACE TRIGGER EMP_BIU AFTER DELETE ON EMP\nBEGIN\n  NULL;\nEND;"));
    // The replacement changes both the event and the type, and still leaves a single row.
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIGGERING_EVENT || ' ' || TRIGGER_TYPE FROM USER_TRIGGERS")),
              QStringLiteral("DELETE AFTER STATEMENT"));
    ok(QStringLiteral("DROP TRIGGER EMP_BIU"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_TRIGGERS")), QStringLiteral("0"));
    // Dropping a trigger removes its source text along with the trigger.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_SOURCE WHERE NAME = 'EMP_BIU'")), QStringLiteral("0"));
    // A second drop of the same trigger is refused with ORA-04080.
    conn.Execute(QStringLiteral("DROP TRIGGER EMP_BIU"));
    EXPECT_TRUE(conn.Errors().contains(QStringLiteral("ORA-04080"))) << conn.Errors().toStdString();
    // A trigger on a missing table is refused, and its source is not kept either.
    conn.Execute(QStringLiteral("CREATE TRIGGER T_NOWHERE BEFORE INSERT ON NOWHERE BEGIN NULL; END;"));
    EXPECT_TRUE(conn.Errors().contains(QStringLiteral("ORA-00942"))) << conn.Errors().toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_SOURCE WHERE NAME = 'T_NOWHERE'")), QStringLiteral("0"));
    // EMP goes first, and DEPT needs CASCADE CONSTRAINTS for HR.JOBS's reference. Dropping the
    // tables removes every trigger on them, HR's "Audit Dept" included.
    ok(QStringLiteral("DROP TABLE EMP;\nDROP TABLE DEPT CASCADE CONSTRAINTS"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ALL_TRIGGERS")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ALL_SOURCE WHERE TYPE = 'TRIGGER'")), QStringLiteral("0"));
}

TEST_F(OracleKeys, ArgumentsComeFromSpecifications)
{
    // In this script, an argument with no mode counts as IN, and IN OUT NOCOPY counts as IN/OUT.
    // DEFAULT and := both mark an argument defaulted. emp.empno%TYPE resolves to NUMBER. The
    // package body defines only FLAG, yet all arguments are taken from the specification.
    ok(QStringLiteral(
        "CREATE OR REPLACE PROCEDURE raise_sal (p_empno IN emp.empno%TYPE, p_pct NUMBER DEFAULT 10,\n"
        "  p_new OUT NUMBER) IS\nBEGIN\n  NULL;\nEND;\n/\n"
        "CREATE OR REPLACE FUNCTION NAME_OF (P_EMPNO IN NUMBER) RETURN VARCHAR2 IS\nBEGIN\n  RETURN NULL;\nEND;\n/\n"
        "CREATE OR REPLACE PACKAGE PAY AS\n"
        "  PROCEDURE SET_RATE (P_RATE IN OUT NOCOPY NUMBER, P_DAY DATE := SYSDATE);\n"
        "  FUNCTION RATE RETURN NUMBER;\n"
        "  FUNCTION RATE (P_DAY DATE) RETURN NUMBER;\n"
        "  PROCEDURE FLAG(P BOOLEAN);\n"
        "END PAY;\n/\n"
        "CREATE OR REPLACE PACKAGE BODY PAY AS\n  PROCEDURE FLAG(P BOOLEAN) IS BEGIN NULL; END;\nEND PAY;\n/\n"));
    // NVL(PACKAGE_NAME, ' ') sorts the standalone units, whose key is a blank, before PAY.
    const QString all = QStringLiteral(
        "SELECT OBJECT_NAME, NVL(PACKAGE_NAME, '-'), NVL(OVERLOAD, '-'), NVL(ARGUMENT_NAME, '-'), POSITION, SEQUENCE, "
        "DATA_TYPE, IN_OUT, DEFAULTED FROM USER_ARGUMENTS ORDER BY NVL(PACKAGE_NAME, ' '), OBJECT_NAME, OVERLOAD, SEQUENCE");
    // Splitting on ';' compares row by row, so a failure points at the differing row. A function's
    // return value is an unnamed OUT row at position 0, sequence 1, which pushes its first
    // argument to sequence 2. The two RATEs get OVERLOAD 1 and 2, while units that are not
    // overloaded show '-'.
    EXPECT_EQ(rows(all).split(QLatin1Char(';')),
              QStringList({"NAME_OF|-|-|-|0|1|VARCHAR2|OUT|N", "NAME_OF|-|-|P_EMPNO|1|2|NUMBER|IN|N",
                           "RAISE_SAL|-|-|P_EMPNO|1|1|NUMBER|IN|N", "RAISE_SAL|-|-|P_PCT|2|2|NUMBER|IN|Y",
                           "RAISE_SAL|-|-|P_NEW|3|3|NUMBER|OUT|N", "FLAG|PAY|-|P|1|1|PL/SQL BOOLEAN|IN|N",
                           "RATE|PAY|1|-|0|1|NUMBER|OUT|N", "RATE|PAY|2|-|0|1|NUMBER|OUT|N",
                           "RATE|PAY|2|P_DAY|1|2|DATE|IN|N", "SET_RATE|PAY|-|P_RATE|1|1|NUMBER|IN/OUT|N",
                           "SET_RATE|PAY|-|P_DAY|2|2|DATE|IN|Y"}));
    // A new package head replaces the package's arguments; a drop forgets them with the texts.
    ok(QStringLiteral("CREATE OR REPLACE PACKAGE PAY AS\n  PROCEDURE FLAG(P NUMBER);\nEND PAY;\n/\n"
                      "DROP PROCEDURE RAISE_SAL\n/\n"));
    // The new PAY head replaces every old PAY row: only FLAG is left, now with NUMBER.
    EXPECT_EQ(rows(QStringLiteral("SELECT OBJECT_NAME || ':' || DATA_TYPE FROM USER_ARGUMENTS WHERE PACKAGE_NAME = 'PAY'")),
              QStringLiteral("FLAG:NUMBER"));
    // DROP PROCEDURE takes away both the arguments and the source of RAISE_SAL.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_ARGUMENTS WHERE OBJECT_NAME = 'RAISE_SAL'")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_SOURCE WHERE NAME = 'RAISE_SAL'")), QStringLiteral("0"));
    ok(QStringLiteral("DROP PACKAGE PAY"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_SOURCE WHERE NAME = 'PAY'")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_ARGUMENTS WHERE PACKAGE_NAME = 'PAY'")), QStringLiteral("0"));
    // Dropping a function that does not exist is refused with ORA-04043, naming the object.
    conn.Execute(QStringLiteral("DROP FUNCTION NOSUCH"));
    EXPECT_TRUE(conn.Errors().contains(QStringLiteral("ORA-04043: object NOSUCH does not exist"))) << conn.Errors().toStdString();
    ok(QStringLiteral("DROP FUNCTION NAME_OF"));
    // NAME_OF was the last unit left, so nothing remains in USER_ARGUMENTS.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_ARGUMENTS")), QStringLiteral("0"));
}

TEST_F(OracleKeys, TheWorkbenchDictionaryQueriesAreAnswered)
{
    // The sequence sets only START WITH, MAXVALUE and CYCLE. The other figures expected below are
    // the server's defaults, and since nothing has been drawn yet, LAST_NUMBER is still 10.
    ok(QStringLiteral("CREATE SEQUENCE EMP_SEQ START WITH 10 MAXVALUE 99 CYCLE;\n"
                      "CREATE OR REPLACE TRIGGER EMP_TRG BEFORE INSERT ON EMP FOR EACH ROW\nBEGIN\n  NULL;\nEND;\n/\n"));
    // The explorer's indexes, dependencies, sequence and trigger lists, and the shell's trigger text, as it sends them.
    // System names are unique in the whole server, so that a join on the name alone finds one constraint.
    const QString indexes =
        rows(QStringLiteral("SELECT acl.CONSTRAINT_NAME,acl.COLUMN_NAME||'  '||decode(ac.CONSTRAINT_TYPE,'P','Primary "
                            "Key','R','FKey','U','Unique','C','Check',ac.CONSTRAINT_TYPE),acl.OWNER,acl.POSITION From "
                            "all_CONSTRAINTS ac,ALL_CONS_COLUMNS acl  where acl.TABLE_NAME='DEPT' and "
                            "acl.CONSTRAINT_NAME=ac.CONSTRAINT_NAME order by acl.COLUMN_NAME"));
    // System names carry seven varying digits, so they are masked as SYS_C#. DNAME has two such
    // constraints, the NOT NULL check with position NULL and the unique with position 1, and both
    // sort under the same column.
    QStringList found = QString(indexes).replace(QRegularExpression(QStringLiteral("SYS_C\\d{7}")), QStringLiteral("SYS_C#"))
                            .split(QLatin1Char(';'));
    found.sort();  // the two of DNAME come in either order
    EXPECT_EQ(found, QStringList({"PK_DEPT|DEPTNO  Primary Key|SCOTT|1", "SYS_C#|DNAME  Check|SCOTT|NULL",
                                  "SYS_C#|DNAME  Unique|SCOTT|1", "UK_LOC|LOC  Unique|SCOTT|1"}));
    // DESCRIPTION rebuilds the trigger's head as name, timing, event, table and FOR EACH ROW,
    // while TRIGGER_BODY starts at BEGIN.
    expectRows({
        {"Select TRIGGER_NAME, TRIGGER_TYPE, TRIGGERING_EVENT From ALL_TRIGGERS Where TABLE_NAME='EMP'",
         "EMP_TRG|BEFORE EACH ROW|INSERT"},
        {"Select TRIGGERING_EVENT,TABLE_NAME,TRIGGER_NAME From ALL_TRIGGERS where OWNER='SCOTT'", "INSERT|EMP|EMP_TRG"},
        {"Select DESCRIPTION,TRIGGER_BODY from ALL_TRIGGERS where TRIGGER_NAME='EMP_TRG'  and OWNER='SCOTT'",
         "EMP_TRG BEFORE INSERT ON EMP FOR EACH ROW|BEGIN\n  NULL;\nEND;"},
        {"Select  SEQUENCE_OWNER||'.'||SEQUENCE_NAME,MIN_VALUE,MAX_VALUE,INCREMENT_BY,CYCLE_FLAG,ORDER_FLAG,CACHE_SIZE,"
         "LAST_NUMBER from ALL_SEQUENCES where SEQUENCE_NAME='EMP_SEQ' and SEQUENCE_OWNER='SCOTT'",
         "SCOTT.EMP_SEQ|1|99|1|Y|N|20|10"},
    });
}

TEST_F(OracleKeys, ViewsShowTheirQueriesAsWritten)
{
    // In the view's query, '' is NULL, so sal > '' is unknown and the rownum <= 2 branch decides
    // each row. EMP holds only KING, which gives 'KING!|1'.
    const QString query = QStringLiteral("select ename || '!' as shout, rownum n\nfrom emp where sal > '' or rownum <= 2");
    ok(QStringLiteral("create or replace view loud as ") + query);
    // TEXT returns the query exactly as written, with its small letters and the newline.
    EXPECT_EQ(rows(QStringLiteral("SELECT TEXT FROM USER_VIEWS WHERE VIEW_NAME = 'LOUD'")), query);
    EXPECT_EQ(rows(QStringLiteral("SELECT SHOUT, N FROM LOUD")), QStringLiteral("KING!|1"));
    // The quoted "Loud" keeps its case, and the column list (A) is not part of TEXT.
    ok(QStringLiteral("DROP VIEW LOUD;\nCREATE VIEW \"Loud\" (A) AS SELECT 1 FROM DUAL"));
    EXPECT_EQ(rows(QStringLiteral("SELECT VIEW_NAME || ':' || TEXT FROM USER_VIEWS")), QStringLiteral("Loud:SELECT 1 FROM DUAL"));
    // Without OR REPLACE, reusing an existing view name is refused with ORA-00955, and that error
    // comes first.
    conn.Execute(QStringLiteral("CREATE VIEW \"Loud\" AS SELECT 2 FROM DUAL"));
    EXPECT_TRUE(conn.Errors().startsWith(QStringLiteral("ORA-00955"))) << conn.Errors().toStdString();
    ok(QStringLiteral("DROP VIEW \"Loud\""));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM USER_VIEWS")), QStringLiteral("0"));
}

// ALL_TAB_COLUMNS gives each column's sizes from its declared type, and a query's fields carry them with CHAR
// kept apart from VARCHAR2, so that the profile's field list shows the real sizes.
TEST_F(OracleKeys, ColumnsTellTheirDeclaredSizes)
{
    // This drop may fail when SIZED does not exist yet, so its error is not checked.
    conn.Execute(QStringLiteral("DROP TABLE SIZED"));
    ok(QStringLiteral("CREATE TABLE SIZED (CODE CHAR(3), FLAG CHAR, NAME VARCHAR2(40), NOTE NVARCHAR2(10), "
                      "AMOUNT NUMBER(12,2), QTY NUMBER(6), ANY_NUMBER NUMBER, DUE DATE)"));
    // NVARCHAR2(10) holds 20 bytes for 10 characters. Every NUMBER is 22 bytes long: NUMBER(6)
    // gets scale 0, and a bare NUMBER has no precision or scale. A CHAR with no length is 1, and
    // types that are not characters report CHAR_LENGTH 0.
    expectRows({
        {"SELECT COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, CHAR_LENGTH FROM USER_TAB_COLUMNS "
         "WHERE TABLE_NAME = 'SIZED' ORDER BY COLUMN_ID",
         "CODE|CHAR|3|NULL|NULL|3;FLAG|CHAR|1|NULL|NULL|1;NAME|VARCHAR2|40|NULL|NULL|40;"
         "NOTE|NVARCHAR2|20|NULL|NULL|10;AMOUNT|NUMBER|22|12|2|0;QTY|NUMBER|22|6|0|0;"
         "ANY_NUMBER|NUMBER|22|NULL|NULL|0;DUE|DATE|7|NULL|NULL|0"},
    });
    // rownum < 1 returns no rows, but the recordset still describes every field.
    ado::Recordset rs = conn.Execute(QStringLiteral("select * from SIZED where rownum < 1"));
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    // The expected fields follow SELECT * order. CHAR stays adChar, apart from VARCHAR2's
    // adVarChar. NVARCHAR2 is sized in characters (10). Every NUMBER has size 19, with a bare
    // NUMBER at precision 38. DATE comes back as a timestamp of size 16 and precision 19.
    const struct {
        const char *name;
        int type, size, precision, scale;
    } fields[] = {
        {"CODE", ado::adChar, 3, 0, 0},          {"FLAG", ado::adChar, 1, 0, 0},
        {"NAME", ado::adVarChar, 40, 0, 0},      {"NOTE", ado::adVarWChar, 10, 0, 0},
        {"AMOUNT", ado::adNumeric, 19, 12, 2},   {"QTY", ado::adNumeric, 19, 6, 0},
        {"ANY_NUMBER", ado::adNumeric, 19, 38, 0}, {"DUE", ado::adDBTimeStamp, 16, 19, 0},
    };
    // ASSERT, not EXPECT, so the loop never reads past the end of fields.
    ASSERT_EQ(rs.Fields().Count(), int(std::size(fields)));
    for (int i = 0; i < rs.Fields().Count(); ++i) {
        const ado::Field f = rs.Fields()[i];
        EXPECT_EQ(f.Name(), QLatin1String(fields[i].name));
        // Each EXPECT is tagged with the field name, so a failure says which column was wrong.
        EXPECT_EQ(f.Type(), fields[i].type) << fields[i].name;
        EXPECT_EQ(f.DefinedSize(), fields[i].size) << fields[i].name;
        EXPECT_EQ(f.Precision(), fields[i].precision) << fields[i].name;
        EXPECT_EQ(f.NumericScale(), fields[i].scale) << fields[i].name;
    }
}

} // namespace

