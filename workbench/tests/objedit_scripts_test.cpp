// The texts of the save into the database: route choice, object recognition, the version 6 and 7 scripts, the
// check script, the analyzer's argument vector and the error marks of its output.
#include "workbench/objedit/SaveScripts.h"

#include <QString>
#include <gtest/gtest.h>

using namespace objedit;

namespace {
// Checks the text functions of SaveScripts without a server or analyzer: save route choice, object
// recognition and naming, the version rule, the version 6 drop and grant texts, the check script,
// error marks, the analyzer's argument vector and the Oracle helpers. Most tests are case tables
// run in a loop, with the input in the failure message or in SCOPED_TRACE so a failing row can be
// found. S builds a QString from UTF-8 so names in other scripts, such as the Cyrillic procedure
// name, compare as written, and CRLF is the line end the scripts use.
const QString CRLF = QStringLiteral("\r\n");
QString S(const char *s)
{
    return QString::fromUtf8(s);
}
} // namespace

TEST(ObjEditRoute, ChoosesFileOracleOrSqlServer)
{
    // pad puts any mark after it at index 300 or later.
    const QString pad = QString(300, QLatin1Char(' '));
    struct Case {
        QString text, server, version;
        SaveRoute want;
    } cases[] = {
        {S("CREATE PROCEDURE p AS SELECT 1"), S(""), S("7"), SaveRoute::File},
        {S("CREATE PROCEDURE p AS SELECT 1"), S("SAMPLE"), S("7"), SaveRoute::SqlServer},
        {S("FORM{ x"), S("SAMPLE"), S("7"), SaveRoute::File},
        {S("code{ x"), S("SAMPLE"), S("7"), SaveRoute::File},
        // a script mark at position 300 or later is an ordinary text
        {QString(299, QLatin1Char(' ')) + S("FORM{"), S("SAMPLE"), S("7"), SaveRoute::SqlServer},
        {QString(298, QLatin1Char(' ')) + S("FORM{"), S("SAMPLE"), S("7"), SaveRoute::File},
        // only when FORM{ is absent does CODE{ count
        {pad + S("FORM{ ") + S("CODE{"), S("SAMPLE"), S("7"), SaveRoute::SqlServer},
        {S("package body x is"), S("ORCL"), S("ORACLE"), SaveRoute::Oracle},
        {S("create view v as select 1 from dual"), S("ORCL"), S("ORACLE"), SaveRoute::Oracle},
        {S("procedure p is begin null; end;"), S("ORCL"), S("ORACLE"), SaveRoute::Oracle},
        {S("select 1 from dual"), S("ORCL"), S("ORACLE"), SaveRoute::File},
        {S("procedure p is begin null;"), S("ORCL"), S("ORACLE"), SaveRoute::File},
    };
    // With no server the text goes to a file. A FORM{ or CODE{ mark early in the text also goes to
    // a file: with 298 blanks before it the mark still counts, with 299 it is ordinary text. On
    // Oracle, only a unit ending with end; goes to the Oracle route, and a plain query or an
    // unfinished unit goes to a file.
    for (const Case &c : cases)
        EXPECT_EQ(ChooseSaveRoute(c.text, c.server, c.version), c.want) << c.text.left(60).toStdString();
}

// Kind codes are 0 for a procedure, 1 for a view or function and 2 for a trigger. The name drops
// an owner before a dot, keeps brackets and quotes, and stops at a parameter list. logText is the
// kind, a colon, three blanks and the name.
TEST(ObjEditKinds, RecognisesKindAndName)
{
    struct Case {
        QString text;
        QString kind; // "" = no kind found
        int code;
        QString name;
    } cases[] = {
        {S("CREATE PROCEDURE dbo.OrdersUpd AS SELECT 1"), S("Procedure"), 0, S("OrdersUpd")},
        {S("create proc dbo.OrdersUpd\r\nas select 1"), S("Procedure"), 0, S("OrdersUpd")},
        {S("CREATE\tVIEW [Orders Upd] AS SELECT 1"), S("View"), 1, S("[Orders Upd]")},
        {S("CREATE FUNCTION Upd(x int) RETURNS int AS BEGIN RETURN 1 END"), S("Function"), 1, S("Upd")},
        {S("CREATE TRIGGER trOrders ON Orders FOR INSERT AS SELECT 1"), S("Trigger"), 2, S("trOrders")},
        {S("CREATE TABLE t (a int)"), S(""), 0, S("")},
        {S("/* CREATE PROCEDURE old */ CREATE PROCEDURE fresh AS SELECT 1"), S("Procedure"), 0, S("fresh")},
        {S("CREATE PROCEDURE \"Quoted Name\" AS SELECT 1"), S("Procedure"), 0, S("\"Quoted Name\"")},
        {S("CREATE PROCEDURE Процедура AS SELECT 1"), S("Procedure"), 0, S("Процедура")},
        // comments before the statement word, whatever they say
        {S("-- Create the procedure\r\n/* create view x */\r\nCREATE PROCEDURE p1 AS SELECT 1"), S("Procedure"), 0,
         S("p1")},
        {S("-- Create: first\r\n-- Create: second\r\nCREATE VIEW v1 AS SELECT 1"), S("View"), 1, S("v1")},
        // a tab, several blanks or a line break after the word
        {S("CREATE\tPROCEDURE\tdbo.p2\tAS SELECT 1"), S("Procedure"), 0, S("p2")},
        {S("CREATE\r\n  PROCEDURE\r\n    p3\r\nAS SELECT 1"), S("Procedure"), 0, S("p3")},
        {S("create     proc p4 as select 1"), S("Procedure"), 0, S("p4")},
        // ALTER makes the object as CREATE does
        {S("/* v2 */\r\nALTER PROCEDURE dbo.p5 AS SELECT 1"), S("Procedure"), 0, S("p5")},
        {S("ALTER\tVIEW v6 AS SELECT 1"), S("View"), 1, S("v6")},
        // the first CREATE or ALTER decides; one in a literal is no word
        {S("ALTER TABLE t ADD c int\r\nGO\r\nCREATE PROCEDURE p7 AS SELECT 1"), S(""), 0, S("")},
        {S("SELECT 'CREATE PROCEDURE x AS'"), S(""), 0, S("")},
    };
    for (const Case &c : cases) {
        const SqlObject o = RecogniseSqlObject(c.text);
        SCOPED_TRACE(c.text.toStdString());
        // An empty kind marks rows where no object may be found; their other fields are not
        // compared.
        if (c.kind.isEmpty()) {
            EXPECT_FALSE(o.found());
            continue;
        }
        ASSERT_TRUE(o.found());
        EXPECT_EQ(o.kind->name, c.kind);
        EXPECT_EQ(o.kind->code, c.code);
        EXPECT_EQ(o.name, c.name);
        EXPECT_EQ(o.logText(), c.kind + S(":   ") + c.name);
    }
}

// WithStatementWord swaps only the recognised statement word and keeps the leading comment and the
// line break after it; alter records whether the text had ALTER.
TEST(ObjEditKinds, StatementWordIsReplacedAndTheRestKept)
{
    const QString text = S("-- Create it\r\nCREATE\r\nPROCEDURE p AS SELECT 1");
    const SqlObject o = RecogniseSqlObject(text);
    ASSERT_TRUE(o.found());
    EXPECT_FALSE(o.alter);
    EXPECT_EQ(WithStatementWord(text, o, S("ALTER")), S("-- Create it\r\nALTER\r\nPROCEDURE p AS SELECT 1"));
    const QString altered = S("ALTER\tVIEW v AS SELECT 1");
    const SqlObject a = RecogniseSqlObject(altered);
    ASSERT_TRUE(a.found());
    EXPECT_TRUE(a.alter);
    EXPECT_EQ(WithStatementWord(altered, a, S("CREATE")), S("CREATE\tVIEW v AS SELECT 1"));
    // a text of many comment lines and a long line is read in one pass
    QString big;
    // Every filler line has the word create inside a line comment, so recognition must pass all
    // 20000 of them before reaching the real statement.
    for (int i = 0; i < 20000; ++i)
        big += S("-- create nothing here\r\n");
    big += S("CREATE PROCEDURE big AS SELECT '") + QString(100000, QLatin1Char('x')) + S("'");
    EXPECT_EQ(RecogniseSqlObject(big).name, S("big"));
}

// A CREATE inside a comment gives -1 and no object, yet with a server named and version 7 the
// route is still SqlServer rather than File.
TEST(ObjEditKinds, CreateOnlyInsideLeadingCommentIsNoObject)
{
    EXPECT_EQ(FindCreateWord(S("/* CREATE PROCEDURE x */ select 1")), -1);
    EXPECT_FALSE(RecogniseSqlObject(S("/* CREATE PROCEDURE x */ select 1")).found());
    EXPECT_EQ(ChooseSaveRoute(S("/* CREATE PROCEDURE x */ select 1"), S("S"), S("7")), SaveRoute::SqlServer);
    EXPECT_EQ(FindCreateWord(S("select 1")), -1);
}

// The input is the text right after the kind word. A name needs an end mark after it, such as a
// blank, a line break or an opening parenthesis, and the owner before a dot is dropped. In the
// long case, " x " followed by 100000 y's gives x.
TEST(ObjEditKinds, ObjectNameAfterKind)
{
    struct Case {
        const char *in, *out;
    } cases[] = {
        {" dbo.OrdersUpd AS", "OrdersUpd"},
        {" [Orders Upd] AS", "[Orders Upd]"},
        {" Upd(x int) AS", "Upd"},
        {" Upd", ""},                     // no end mark
        {"\r\n  owner.Name\r\nAS", "Name"},
        {" a.b AS", "b"},                 // dot too early for an owner; the name part after it
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ObjectNameAfterKind(S(c.in)), S(c.out)) << c.in;
    // a long line is walked without trouble
    EXPECT_EQ(ObjectNameAfterKind(S(" x ") + QString(100000, QLatin1Char('y'))), S("x"));
}

// A pane version of 7 or 6.5 counts as newer, while 6 or empty does not. A non-empty target
// overrides the pane's version, so ORACLE with target 7 is newer.
TEST(ObjEditScripts, VersionRule)
{
    struct Case {
        const char *pane, *target;
        bool newer;
    } cases[] = {
        {"7", "", true}, {"6", "", false}, {"", "", false}, {"6.5", "", true},
        // a target version alone decides
        {"6", "7", true}, {"7", "6", false}, {"ORACLE", "7", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NewerThanVersion6(S(c.pane), S(c.target)), c.newer) << c.pane << "/" << c.target;
}

TEST(ObjEditScripts, AlterDropsGrantsAndCheckScript)
{
    const QString text = S("-- head\r\nCREATE PROCEDURE p AS SELECT 1");
    // AlterText replaces CREATE at the position FindCreateWord returns and keeps the leading
    // comment.
    EXPECT_EQ(AlterText(text, FindCreateWord(text)), S("-- head\r\nALTER PROCEDURE p AS SELECT 1"));

    // The first argument is the kind code from RecognisesKindAndName. Each drop statement is
    // guarded by an existence check on the dbo-owned name and ends with a GO line.
    EXPECT_EQ(DropStatements(0, S("p")),
              S("if exists (select * from sysobjects where id = object_id('dbo.p') and sysstat & 0xf = 4)\r\n"
                "    drop procedure dbo.p\r\nGO\r\n"));
    EXPECT_EQ(DropStatements(1, S("v")),
              S("if exists (select * from sysobjects where id = object_id('dbo.v') and sysstat & 0xf = 2)\r\n"
                "    drop view dbo.v\r\nGO\r\n"));
    EXPECT_EQ(DropStatements(2, S("t")),
              S("if exists (select * from sysobjects where id = object_id('dbo.t') and sysstat & 0xf = 8)\r\n"
                "    drop trigger dbo.t\r\nGO\r\n"));

    EXPECT_EQ(GrantQuery(S("p")), S("Exec sp_MSobjectprivs 'dbo.p'"));
    // A quote in a bracketed name stays inside the literals.
    EXPECT_EQ(GrantQuery(S("[o'p]")), S("Exec sp_MSobjectprivs 'dbo.[o''p]'"));
    EXPECT_EQ(DropStatements(0, S("[o'p]")),
              S("if exists (select * from sysobjects where id = object_id('dbo.[o''p]') and sysstat & 0xf = 4)\r\n"
                "    drop procedure dbo.[o'p]\r\nGO\r\n"));
    // Each pair of right code and user becomes its own GRANT block on the dbo-owned name; the
    // expected text shows 193 giving Select and 224 giving Execute. An empty list still yields one
    // CRLF.
    const QString grants = GrantText({{193, S("public")}, {224, S("clerk")}}, S("p"));
    EXPECT_EQ(grants, S("\r\nGRANT  Select  ON dbo.p TO public\r\nGO\r\n\r\n"
                        "GRANT  Execute  ON dbo.p TO clerk\r\nGO\r\n\r\n"));
    EXPECT_EQ(GrantRight(195), S("Insert"));
    EXPECT_EQ(GrantRight(196), S("Delete"));
    EXPECT_EQ(GrantRight(197), S("Update"));
    EXPECT_EQ(GrantText({}, S("p")), CRLF);

    const QString drops = DropStatements(1, S("v"));
    const QString view = S("CREATE VIEW v AS SELECT 1\r\nGO\r\n");
    // CheckScript puts SET NOEXEC ON and GO first, then the drops and the object text, a second
    // SET NOEXEC ON block, and the grants last; WithoutGoLines removes each GO line from such a
    // text.
    EXPECT_EQ(CheckScript(drops, view, grants),
              S("SET NOEXEC ON\r\nGO\r\n") + drops + view + S("\r\nSET NOEXEC ON\r\nGO\r\n") + grants);
    EXPECT_EQ(WithoutGoLines(view), S("CREATE VIEW v AS SELECT 1\r\n"));
    EXPECT_FALSE(WithoutGoLines(drops).contains(S("GO")));
}

TEST(ObjEditScripts, ErrorMarks)
{
    struct Case {
        QString out;
        int at;
    } cases[] = {
        {S("(1 row affected)\r\n"), -1},
        {S(""), -1},
        {S("Msg 102, Level 15, State 1, Line 3\r\nIncorrect syntax near 'FROMM'.\r\n"), 27},
        {S("x\r\nLine 4: bad"), 1},
        {S("Invalid object name 'q'."), 0},
        {S("There is already an object named 'p' in the database, it exists already"), 56},
        {S("DB-Library: Unable to connect"), 11},
        // " Line 0" followed later by " 2> " is skipped for the next " Line "
        {S("Msg 1, Level 1, Line 0\r\n 2> Msg 2, Level 16, Line 7\r\nbad"), 44},
        // skipped with no further " Line ": the other marks are tried
        {S("Msg 1, Line 0\r\n 2> Invalid column"), 19},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindErrorMark(c.out), c.at) << c.out.toStdString();
}

TEST(ObjEditScripts, AnalyzerCommandIsAnArgumentVector)
{
    AnalyzerArgs a;
    a.input = S("/tmp/Talvo-x/tmp a.sql");
    a.server = S("SAMPLE -d master");
    a.database = S("Sales;x");
    a.output = S("/tmp/Talvo-x/out.err");
    bool stdinPw = true;
    // Each @ placeholder becomes one whole argument, so a server value containing a blank and a
    // -d, or a database containing a semicolon, stays a single element and adds no flags.
    const QStringList argv =
        AnalyzerCommand(S("sqlrun -S @Server -d @Database -i @Input -o @Output"), a, &stdinPw);
    EXPECT_EQ(argv, (QStringList{S("sqlrun"), S("-S"), S("SAMPLE -d master"), S("-d"), S("Sales;x"), S("-i"),
                                 a.input, S("-o"), a.output}));
    EXPECT_FALSE(stdinPw);

    // a password never goes on the command line: it is read from standard input
    const QStringList withPw =
        AnalyzerCommand(S("sqlrun -S @Server -d @Database -U sa -P @Password -i @Input"), a, &stdinPw);
    // The -P flag and its value are dropped and stdinPw is set. The remaining 9 are sqlrun, -S,
    // server, -d, database, -U, sa, -i, input.
    EXPECT_TRUE(stdinPw);
    EXPECT_FALSE(withPw.contains(S("-P")));
    EXPECT_EQ(withPw.size(), 9);

    // version 6 rules strip brackets
    a.newerThan6 = false;
    a.server = S("[SRV]");
    // When newerThan6 is false, brackets are stripped from the server, so [SRV] becomes SRV; a
    // null flag pointer is accepted.
    EXPECT_EQ(AnalyzerCommand(S("isql -S @Server"), a, nullptr), (QStringList{S("isql"), S("-S"), S("SRV")}));

    // the Oracle template: user and server in one argument, no password
    AnalyzerArgs o;
    o.input = S("/t/a.sql");
    o.server = S("ORCL");
    o.database = S("scott");
    // @@ writes a literal @ before the next placeholder's value: @Database@@Server gives
    // scott@ORCL, and @@Input gives an @ before the input path.
    EXPECT_EQ(AnalyzerCommand(S("sqlplus -S -L @Database@@Server @@Input"), o, nullptr),
              (QStringList{S("sqlplus"), S("-S"), S("-L"), S("scott@ORCL"), S("@/t/a.sql")}));
}

TEST(ObjEditScripts, OracleTexts)
{
    // OracleDeclaration returns the unit kind in capitals followed by a colon and three blanks,
    // plus the unit name, and it skips leading comments.
    QString kind, name;
    OracleDeclaration(S("PACKAGE BODY pk_orders IS\r\nBEGIN NULL; END;"), kind, name);
    EXPECT_EQ(kind, S("PACKAGE BODY:   "));
    EXPECT_EQ(name, S("pk_orders"));
    OracleDeclaration(S("FUNCTION f(x NUMBER) RETURN NUMBER IS BEGIN RETURN 1; END;"), kind, name);
    EXPECT_EQ(kind, S("FUNCTION:   "));
    EXPECT_EQ(name, S("f"));

    // OracleSourceText prefixes Create or Replace only when the first word after leading comments
    // is not CREATE, and it inserts the prefix after those comments.
    EXPECT_EQ(OracleSourceText(S("VIEW v AS SELECT 1 FROM dual")), S("Create or Replace VIEW v AS SELECT 1 FROM dual"));
    EXPECT_EQ(OracleSourceText(S("CREATE OR REPLACE VIEW v AS SELECT 1 FROM dual")),
              S("CREATE OR REPLACE VIEW v AS SELECT 1 FROM dual"));
    // the first word after leading comments decides, whatever follows it
    EXPECT_EQ(OracleSourceText(S("-- a long comment before the unit itself\r\nCREATE\tVIEW v AS SELECT 1 FROM dual")),
              S("-- a long comment before the unit itself\r\nCREATE\tVIEW v AS SELECT 1 FROM dual"));
    EXPECT_EQ(OracleSourceText(S("/* v2 */\r\nPROCEDURE p IS BEGIN NULL; END;")),
              S("/* v2 */\r\nCreate or Replace PROCEDURE p IS BEGIN NULL; END;"));
    OracleDeclaration(S("-- note\r\nPROCEDURE p IS BEGIN NULL; END;"), kind, name);
    EXPECT_EQ(kind, S("PROCEDURE:   "));
    EXPECT_EQ(name, S("p"));
    // OracleScript spools output to the error file, runs the unit with a / line, asks for Show
    // Errors, then ends the spool and exits.
    EXPECT_EQ(OracleScript(S("/t/e.err"), S("X")), S("Spool /t/e.err\r\nX\r\n/\r\nShow Errors\r\nSpool off\r\nexit\r\n"));
}
