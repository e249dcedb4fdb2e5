// Procedure headers: call and declaration texts, test scripts, names, and the analyser's command line.
#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"
#include "tests/support/TestHome.h"
#include "workbench/shell/ProcHeader.h"
#include "workbench/shell/RURereza.h"
#include "workbench/tests/shell_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {

// Tests the procedure-header routines against hand-written SQL Server and Oracle headers and
// against procedures cut from the sample Sales.sql script. ParseProcHeader gives a call text when
// passed true and a declaration text when passed false. MakeExecScript turns a procedure into a
// test script, CommentReturn marks RETURN words, and GetProcName reads the procedure's name.
// AnalyzerArguments and RunAnalyzer build and start the profile's analyser command. The fixture
// resets shared state before and after each test and selects the MSSQL profile, because parsing
// follows ProfileKind and tests also set TempDir and ProfileText.
class ProcHeader : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSharedState();
        // MSSQL is the profile for every test here except OracleHeaders, which switches to ORACLE
        // itself.
        ProfileKind = QStringLiteral("MSSQL");
    }
    void TearDown() override { ResetSharedState(); }
};

// The source of one procedure of the sample database's script.
QString sampleProcedure(const QString &name)
{
    // Reads the sample script and splits it into batches at lines holding only GO, with CRLF line
    // ends.
    const QString script = textfiles::GetFileText(ProgramFolder::file(QStringLiteral("Data/SAMPLE/Sales.sql")));
    for (const QString &batch : script.split(QRegularExpression(QStringLiteral("\\r\\nGO\\r\\n")))) {
        // The name must be followed directly by CRLF. So looking up spAddOrder does not match the
        // batch of spAddOrderLine, whose name carries on with "Line".
        const int at = int(batch.indexOf(QStringLiteral("CREATE PROCEDURE ") + name + CRLF));
        if (at >= 0)
            return batch.mid(at).trimmed();
    }
    // Empty when no batch holds the procedure; callers assert on this before parsing.
    return QString();
}

} // namespace

TEST_F(ProcHeader, CallAndDeclarationTextsOfSqlServerHeaders)
{
    // Each case gives a header, its expected call text (ParseProcHeader true) and its expected
    // declaration text (false); what names the case when it fails.
    struct Case {
        const char *what;
        QString proc;
        QString call;
        QString decl;
    } cases[] = {
        {"defaults and OUTPUT", QStringLiteral("CREATE PROCEDURE dbo.P @a int = 5, @b varchar(10) OUTPUT AS SELECT 1"),
         QStringLiteral("Exec dbo.P ") + CRLF + QStringLiteral("@a,") + CRLF + QStringLiteral("@b"),
         QStringLiteral("Declare @a int = 5,") + CRLF + QStringLiteral(" @b varchar(10) OUTPUT ")},
        {"AS inside parentheses", QStringLiteral("CREATE PROC P @a int = CAST(x AS int), @b int AS SELECT 1"),
         QStringLiteral("Exec P ") + CRLF + QStringLiteral("@a,") + CRLF + QStringLiteral("@b"),
         QStringLiteral("Declare @a int = CAST(x AS int),") + CRLF + QStringLiteral(" @b int ")},
        {"@@ROWCOUNT is no parameter", QStringLiteral("CREATE PROC P @a int = @@ROWCOUNT, @b int AS SELECT 1"),
         QStringLiteral("Exec P ") + CRLF + QStringLiteral("@a,") + CRLF + QStringLiteral("@b"),
         QStringLiteral("Declare @a int = @@ROWCOUNT,") + CRLF + QStringLiteral(" @b int ")},
        {"a word beginning with A", QStringLiteral("CREATE PROC P @a int = ASCII('x'), @b int AS SELECT 1"),
         QStringLiteral("Exec P ") + CRLF + QStringLiteral("@a,") + CRLF + QStringLiteral("@b"),
         QStringLiteral("Declare @a int = ASCII(),") + CRLF + QStringLiteral(" @b int ")},
        {"no parameters", QStringLiteral("CREATE PROCEDURE dbo.Q") + CRLF + QStringLiteral("AS") + CRLF + QStringLiteral("SELECT 1"),
         QStringLiteral("Exec dbo.Q ") + CRLF, QStringLiteral("Declare ")},
        {"comments and literals", QStringLiteral("CREATE PROC P /* @x int */ @a int = '@y AS', -- @z") + CRLF
                                      + QStringLiteral("@b int AS SELECT 1"),
         QStringLiteral("Exec P ") + CRLF + QStringLiteral("@a,") + CRLF + QStringLiteral("@b"),
         QStringLiteral("Declare @a int = ,") + CRLF + QStringLiteral(" \n@b int ")},
        {"a function has no header", QStringLiteral("CREATE FUNCTION f(@a int) RETURNS int AS BEGIN RETURN 1 END"),
         QStringLiteral("Exec "), QStringLiteral("Exec ")},
        {"a quoted name", QStringLiteral("CREATE PROCEDURE \"My Proc\" @a int AS SELECT 1"),
         QStringLiteral("Exec \"My Proc\" ") + CRLF + QStringLiteral("@a"), QStringLiteral("Declare @a int ")},
        {"empty text", QString(), QStringLiteral("Exec "), QStringLiteral("Exec ")},
    };
    // The cases show several rules. String literals are dropped from defaults, so ASCII('x')
    // becomes ASCII(). AS ends the list only outside parentheses. @@ROWCOUNT and parameters inside
    // comments are not taken. A function, or empty text, gives just "Exec " for both forms.
    // Without parameters the call text ends in CRLF, and the declaration is "Declare ".
    for (const Case &c : cases) {
        EXPECT_EQ(ParseProcHeader(c.proc, true), c.call) << c.what;
        EXPECT_EQ(ParseProcHeader(c.proc, false), c.decl) << c.what;
    }
}

TEST_F(ProcHeader, OracleHeaders)
{
    // Oracle headers carry a parenthesised list. The call text opens with "Exec P(" and puts each
    // parameter on its own line.
    ProfileKind = QStringLiteral("ORACLE");
    const QString proc = QStringLiteral("PROCEDURE P(a IN NUMBER, b IN VARCHAR2)");
    EXPECT_EQ(ParseProcHeader(proc, true),
              QStringLiteral("Exec P(") + CRLF + QStringLiteral("a NUMBER,") + CRLF + QStringLiteral("b IN VARCHAR2"));
    EXPECT_EQ(ParseProcHeader(proc, false), QStringLiteral("Declare a NUMBER,") + CRLF + QStringLiteral("b IN VARCHAR2"));

    // A parenthesis in a comment or literal does not close the list; line breaks and comments go.
    const QString commented = QStringLiteral("FUNCTION F(a IN NUMBER -- (x)") + CRLF
        + QStringLiteral("  , b VARCHAR2 DEFAULT ')') RETURN NUMBER IS") + CRLF + QStringLiteral("BEGIN RETURN 1; END;");
    // The ')' inside the DEFAULT literal and the '(' in the line comment do not end the list. The
    // comment text is gone, and the list ends at the real ')' before RETURN.
    EXPECT_EQ(ParseProcHeader(commented, true),
              QStringLiteral("Exec F(") + CRLF + QStringLiteral("a NUMBER ,") + CRLF + QStringLiteral("b VARCHAR2 ')'"));
    // A procedure with no parameter list gives just "Exec ".
    EXPECT_EQ(ParseProcHeader(QStringLiteral("PROCEDURE P IS BEGIN NULL; END;"), true), QStringLiteral("Exec "));
}

TEST_F(ProcHeader, SampleDatabaseProcedures)
{
    // Expected texts for four procedures of the sample script. Declarations keep the script's own
    // spacing and line layout, such as the aligned types.
    struct Case {
        const char *name;
        QString call;
        QString decl;
    } cases[] = {
        {"spGetCustomer", QStringLiteral("Exec spGetCustomer ") + CRLF + QStringLiteral("@CustomerID"),
         QStringLiteral("Declare @CustomerID int")},
        {"spFindCustomers", QStringLiteral("Exec spFindCustomers ") + CRLF + QStringLiteral("@Name,") + CRLF + QStringLiteral("@City"),
         QStringLiteral("Declare @Name varchar(40) = NULL,") + CRLF + QStringLiteral("    @City varchar(40) = NULL")},
        {"spAddOrder",
         QStringLiteral("Exec spAddOrder ") + CRLF + QStringLiteral("@CustomerID,") + CRLF + QStringLiteral("@EmployeeID,") + CRLF
             + QStringLiteral("@ShipperID,") + CRLF + QStringLiteral("@OrderID"),
         QStringLiteral("Declare @CustomerID int,") + CRLF + QStringLiteral("    @EmployeeID int,") + CRLF
             + QStringLiteral("    @ShipperID  int = NULL,") + CRLF + QStringLiteral("    @OrderID    int OUTPUT")},
        {"spAddOrderLine",
         QStringLiteral("Exec spAddOrderLine ") + CRLF + QStringLiteral("@OrderID,") + CRLF + QStringLiteral("@ProductID,") + CRLF
             + QStringLiteral("@Quantity,") + CRLF + QStringLiteral("@Discount"),
         QStringLiteral("Declare @OrderID   int,") + CRLF + QStringLiteral("    @ProductID int,") + CRLF
             + QStringLiteral("    @Quantity  smallint,") + CRLF + QStringLiteral("    @Discount  decimal(4,") + CRLF
             + QStringLiteral("2) = 0")},
    };
    // spAddOrderLine's decimal(4,2) shows the declaration split at every comma, even inside
    // parentheses, while the call text lists only the names. The last check reads each name back
    // with GetProcName.
    for (const Case &c : cases) {
        const QString proc = sampleProcedure(QString::fromLatin1(c.name));
        ASSERT_FALSE(proc.isEmpty()) << c.name;
        EXPECT_EQ(ParseProcHeader(proc, true), c.call) << c.name;
        EXPECT_EQ(ParseProcHeader(proc, false), c.decl) << c.name;
        EXPECT_EQ(GetProcName(proc), QString::fromLatin1(c.name));
    }
}

TEST_F(ProcHeader, TestScriptOfASampleProcedure)
{
    const QString proc = sampleProcedure(QStringLiteral("spFindCustomers"));
    ASSERT_FALSE(proc.isEmpty());
    const int as = int(proc.indexOf(CRLF + QStringLiteral("AS") + CRLF));
    // Expected layout: declarations with each default moved behind "--", one Select per parameter
    // giving it its default, blank lines, then the procedure itself with its header commented out.
    const QString want = QStringLiteral("Declare @Name varchar(40)  ,-- = NULL,") + CRLF
        + QStringLiteral("     @City varchar(40)   -- = NULL") + CRLF + CRLF
        + QStringLiteral("   Select @Name=NULL") + CRLF + QStringLiteral("   Select @City=NULL") + CRLF + CRLF + CRLF
        + CRLF + QStringLiteral("/* ") + proc.left(as + 4) + QStringLiteral(" */ ") + proc.mid(as + 4);
    EXPECT_EQ(MakeExecScript(proc), want);

    // RETURN values of the body are commented out.
    const QString withReturn = sampleProcedure(QStringLiteral("spOrderDetails"));
    ASSERT_FALSE(withReturn.isEmpty());
    const QString script = MakeExecScript(withReturn);
    EXPECT_TRUE(script.contains(QStringLiteral("    RETURN --  1") + CRLF)) << script.toStdString();
    // A parameter without a default gets an empty assignment, "Select @OrderID=" followed by CRLF.
    EXPECT_TRUE(script.startsWith(QStringLiteral("Declare @OrderID int") + CRLF + CRLF + QStringLiteral("   Select @OrderID=") + CRLF))
        << script.toStdString();
}

TEST_F(ProcHeader, TestScriptEdges)
{
    const QString proc = QStringLiteral("CREATE PROCEDURE dbo.P @a int = 5, @b varchar(10) OUTPUT AS SELECT 1");
    // @a's default 5 moves into "Select @a=5". @b loses OUTPUT in the declaration and gets an
    // empty "Select @b=". The header, up to and including AS, is commented out.
    EXPECT_EQ(MakeExecScript(proc), QStringLiteral("Declare @a int  ,-- = 5 ") + CRLF + QStringLiteral("  @b varchar(10)  ")
                                        + CRLF + CRLF + QStringLiteral("   Select @a=5") + CRLF + QStringLiteral("   Select @b=")
                                        + CRLF + CRLF + CRLF + CRLF
                                        + QStringLiteral("/* CREATE PROCEDURE dbo.P @a int = 5, @b varchar(10) OUTPUT AS */  SELECT 1"));

    // The parameter list's own closing parenthesis is cut off.
    const QString listed = MakeExecScript(QStringLiteral("CREATE PROC P (@a int, @b decimal(10,2)) AS") + CRLF + QStringLiteral("SELECT @a"));
    // decimal(10,2) is still split at its comma, leaving "@b decimal(10 " and " 2)" on separate
    // lines.
    EXPECT_TRUE(listed.startsWith(QStringLiteral("Declare @a int,") + CRLF + QStringLiteral("  @b decimal(10 ") + CRLF
                                  + QStringLiteral(" 2)") + CRLF + CRLF))
        << listed.toStdString();

    // Without CREATE the call text ends the script; without a header the text comes back as it was.
    EXPECT_EQ(MakeExecScript(QStringLiteral("PROC P @a int AS SELECT 1")),
              QStringLiteral("Declare @a int ") + CRLF + CRLF + QStringLiteral("   Select @a=") + CRLF + CRLF + CRLF
                  + QStringLiteral("Exec P ") + CRLF + QStringLiteral("@a"));
    // A function has no header, so the script is the input unchanged and the name is empty.
    const QString function = QStringLiteral("CREATE FUNCTION f(@a int) RETURNS int AS BEGIN RETURN 1 END");
    EXPECT_EQ(MakeExecScript(function), function);
    EXPECT_EQ(GetProcName(function), QString());
}

TEST_F(ProcHeader, CommentReturnAndNames)
{
    // A value after RETURN is commented out by inserting " -- " after the word. In XRETURN the
    // RETURN follows a letter, so it is left alone.
    EXPECT_EQ(CommentReturn(QStringLiteral("IF @x=1 RETURN 5")), QStringLiteral("IF @x=1 RETURN --  5"));
    EXPECT_EQ(CommentReturn(QStringLiteral("XRETURN 5")), QStringLiteral("XRETURN 5"));
    // RETURNS is treated as RETURN followed by S. Matching ignores case and keeps the original
    // letters, so lowercase "return(" becomes "return -- (".
    EXPECT_EQ(CommentReturn(QStringLiteral("RETURNS int") + CRLF + QStringLiteral("return(1)")),
              QStringLiteral("RETURN -- S int") + CRLF + QStringLiteral("return -- (1)"));
    // A RETURN right after a marked one follows the mark's blank, as when marks are inserted in place.
    struct Mark {
        QString in;
        QString out;
    } marks[] = {
        {QStringLiteral("RETURNRETURN"), QStringLiteral("RETURN -- RETURN -- ")},
        {QStringLiteral("xRETURNRETURN"), QStringLiteral("xRETURNRETURN")},
        {QStringLiteral("(RETURN)RETURN"), QStringLiteral("(RETURN)RETURN -- ")},
        {QStringLiteral("\tReTuRn"), QStringLiteral("\tReTuRn -- ")},
        {QStringLiteral("Отчёт RETURN 😀\nreturn"), QStringLiteral("Отчёт RETURN --  😀\nreturn -- ")},
        {QStringLiteral("RETUR"), QStringLiteral("RETUR")},
        {QString(), QString()},
    };
    // From the table: RETUR is not a match, and empty text stays empty. A RETURN at the end of the
    // text gets a trailing " -- ". In xRETURNRETURN neither is marked, while in (RETURN)RETURN
    // only the one after ')' is.
    for (const Mark &m : marks)
        EXPECT_EQ(CommentReturn(m.in), m.out) << m.in.toStdString();

    // Long texts: 8,000 RETURN lines, a 100,000-character line without one, 20,000 RETURNs in a row.
    QString lines;
    QString marked;
    // 8,000 copies of the one-line case must give 8,000 marked lines, in the same order.
    for (int i = 0; i < 8000; ++i) {
        lines += QStringLiteral("IF @x=1 RETURN 5") + CRLF;
        marked += QStringLiteral("IF @x=1 RETURN --  5") + CRLF;
    }
    EXPECT_EQ(CommentReturn(lines), marked);
    const QString plain(100000, u'r');
    EXPECT_EQ(CommentReturn(plain), plain);
    // 20,000 RETURNs with nothing between them: each one is marked, the next matching after the
    // blank the previous mark ends in.
    EXPECT_EQ(CommentReturn(QStringLiteral("RETURN").repeated(20000)), QStringLiteral("RETURN -- ").repeated(20000));

    struct Case {
        QString proc;
        QString name;
    } cases[] = {
        {QStringLiteral("CREATE PROCEDURE dbo.Q") + CRLF + QStringLiteral("AS SELECT 1"), QStringLiteral("dbo.Q")},
        {QStringLiteral("CREATE PROCEDURE \"My Proc\" @a int AS SELECT 1"), QStringLiteral("\"My Proc\"")},
        {QStringLiteral("CREATE PROCEDURE \"a/b\" AS SELECT 1"), QString()},
        {QStringLiteral("CREATE PROCEDURE a\\b AS SELECT 1"), QString()},
        {QStringLiteral("CREATE PROCEDURE a=b AS SELECT 1"), QString()},
        {QStringLiteral("CREATE PROCEDURE x:y AS SELECT 1"), QString()},
        {QStringLiteral("CREATE PROCEDURE"), QString()},
    };
    // Names holding '/', '\', '=' or ':' give an empty name, as does CREATE PROCEDURE with nothing
    // after it. A quoted name keeps its quotes.
    for (const Case &c : cases)
        EXPECT_EQ(GetProcName(c.proc), c.name) << c.proc.toStdString();
}

TEST_F(ProcHeader, BadInputNeitherHangsNorCrashes)
{
    // 100,000 '(' in a default never close, yet the call text still lists @a alone.
    const QString longLine = QStringLiteral("CREATE PROC P @a int = ") + QString(100000, u'(') + QStringLiteral(" AS x");
    EXPECT_EQ(ParseProcHeader(longLine, true), QStringLiteral("Exec P ") + CRLF + QStringLiteral("@a"));
    const QString cyrillic = QStringLiteral("CREATE PROC dbo.Отчёт @дата datetime, @😀 int AS SELECT 1");
    // Cyrillic names and a parameter named by an emoji outside the basic plane come through whole
    // in the call text and the name.
    EXPECT_EQ(ParseProcHeader(cyrillic, true), QStringLiteral("Exec dbo.Отчёт ") + CRLF + QStringLiteral("@дата,") + CRLF
                                                   + QStringLiteral("@😀"));
    EXPECT_EQ(GetProcName(cyrillic), QStringLiteral("dbo.Отчёт"));
    EXPECT_FALSE(MakeExecScript(QStringLiteral("CREATE PROC P ") + QString(100000, u'@') + QStringLiteral(" AS x")).isEmpty());
    // An unclosed quote runs to the end of the text, so no parameter is found and only "Exec P " +
    // CRLF comes back.
    EXPECT_EQ(ParseProcHeader(QStringLiteral("CREATE PROC P '") + QString(5000, u'x'), true), QStringLiteral("Exec P ") + CRLF);
}

TEST_F(ProcHeader, AnalyzerArgumentsKeepTheirShape)
{
    // Placeholders are replaced inside the word holding them, so "-S@Server" becomes "-SMain".
    // Each blank-separated word is one list element.
    EXPECT_EQ(AnalyzerArguments(QStringLiteral("qa -S@Server -d@Database -i@Input"), QStringLiteral("/tmp/t/tmp.sql"),
                                QStringLiteral("Main"), QStringLiteral("Sales")),
              (QStringList{QStringLiteral("qa"), QStringLiteral("-SMain"), QStringLiteral("-dSales"),
                           QStringLiteral("-i/tmp/t/tmp.sql")}));
    // Quotes, blanks, ";" and "]]" in names stay inside the argument they were put in.
    const QString server = QStringLiteral("Ma\"in; rm -rf x");
    const QString database = QStringLiteral("Sa les]] 'x' $(id)");
    const QString input = QStringLiteral("/tmp/a b/t\"q.sql");
    // Values with quotes, blanks, ';', "]]" or "$(" come back unchanged, each as one list element
    // of its own.
    EXPECT_EQ(AnalyzerArguments(QStringLiteral("sqlrun -S @Server -d @Database -i @Input"), input, server, database),
              (QStringList{QStringLiteral("sqlrun"), QStringLiteral("-S"), server, QStringLiteral("-d"), database,
                           QStringLiteral("-i"), input}));
    // The Oracle profile's form: names joined into one argument.
    EXPECT_EQ(AnalyzerArguments(QStringLiteral("sqlplus @Database@@Server @@Input"), QStringLiteral("/t/f.sql"),
                                QStringLiteral("orcl"), QStringLiteral("scott")),
              (QStringList{QStringLiteral("sqlplus"), QStringLiteral("scott@orcl"), QStringLiteral("@/t/f.sql")}));
}

TEST_F(ProcHeader, RunAnalyzerStartsTheProfileCommandOnAFileOfItsOwn)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("analyser"));
    // TempDir gets a trailing slash; the tmp*.sql files checked below are looked for in this
    // folder.
    TempDir = folder + QLatin1Char('/');
    const QString outDir = testsupport::freshFolder(QStringLiteral("analyser out"));
    // The profile's Analyzer item copies @Input to "outDir/@Server @Database.sql". The quotes keep
    // the blank between server and database inside that one argument, so each call gets a file
    // named after its server and database.
    ProfileText = QStringLiteral("test profile") + CRLF + QStringLiteral("Analyzer{cp @Input \"") + outDir + QStringLiteral("/@Server @Database.sql\"") + CRLF
        + QStringLiteral("}") + CRLF;

    const QString server = QStringLiteral("srv;\"x");
    // A nonzero result means a command was started; the last check expects 0 when there is no
    // Analyzer item.
    ASSERT_NE(RunAnalyzer(QStringLiteral("SELECT 1"), server, QStringLiteral("db one")), 0);
    ASSERT_NE(RunAnalyzer(QStringLiteral("SELECT 2"), server, QStringLiteral("db two")), 0);
    const QString first = outDir + QStringLiteral("/srv;\"x db one.sql");
    const QString second = outDir + QStringLiteral("/srv;\"x db two.sql");
    // The copies finish on their own, so the test waits up to 20 seconds for both target files to
    // be non-empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(first).size() > 0 && QFileInfo(second).size() > 0; }, 20000));
    EXPECT_EQ(testsupport::readFile(first), QByteArray("SELECT 1"));
    EXPECT_EQ(testsupport::readFile(second), QByteArray("SELECT 2"));

    // Each launch wrote its own file, readable by its owner alone.
    const QStringList written = QDir(folder).entryList({QStringLiteral("tmp*.sql")}, QDir::Files);
    ASSERT_EQ(written.size(), 2) << written.join(QLatin1Char(',')).toStdString();
    for (const QString &name : written)
        EXPECT_EQ(QFile::permissions(folder + QLatin1Char('/') + name),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    ProfileText.clear();
    EXPECT_EQ(RunAnalyzer(QStringLiteral("SELECT 3"), server, QStringLiteral("db")), 0) << "no Analyzer item, nothing started";
}
