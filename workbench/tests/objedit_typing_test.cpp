// The editor's typing help: the keyword pass and the VB-to-SQL translation of both panes, the object lists, run
// over texts and over the real panes.
#include "controls/ucEditor.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextFiles.h"
#include "tests/support/SampleServer.h"
#include "workbench/grid/ucGrid.h"
#include "workbench/objedit/EditKeys.h"
#include "workbench/objedit/FindReplace.h"
#include "workbench/objedit/KeywordCase.h"
#include "workbench/objedit/RunDebug.h"
#include "workbench/objedit/ObjectLists.h"
#include "workbench/objedit/VbToSql.h"
#include "workbench/objedit/ucEdit.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

using namespace objedit;

namespace {
QString S(const char *s)
{
    return QString::fromUtf8(s);
}
const KeywordMap &keywords()
{
    static const KeywordMap map(S("Select\r\nFROM\r\nwhere\r\nint\r\nVarChar\r\nIsNull(\r\nUpper(\r\nSubString(\r\nSELECT\r\nCount(\r\nNumber\r\nNull"));
    return map;
}
} // namespace

TEST(KeywordCase, RespellsPlainWordsOnly)
{
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"select * from t", "Select * FROM t"},
        // the first line of the file wins over a later SELECT
        {"SELECT a from t", "Select a FROM t"},
        // comments and strings keep their spelling
        {"select 'select from' -- from where\r\nfrom /* where */ t", "Select 'select from' -- from where\r\nFROM /* where */ t"},
        {"select \"from\" from t", "Select \"from\" FROM t"},
        // a word followed by an operator is not a plain word; a type word before a comma is
        {"where int = 1", "where int = 1"},
        {"a int, b varchar", "a int, b VarChar"},
        // a function name is looked up with its parenthesis
        {"isnull(a,0) count(*) upper (x)", "IsNull(a,0) Count(*) upper (x)"},
        // "*" after a blank is no operator, "--" is no operator
        {"select --x\r\nfrom t", "Select --x\r\nFROM t"},
        // trailing blanks go
        {"from   ", "FROM"},
        // a text that begins with a separator or an empty line
        {"(select a from t)", "(Select a FROM t)"},
        {"\r\nselect a", "\r\nSelect a"},
        {"", ""},
        // an unterminated string or comment keeps the rest as it is
        {"select 'from where", "Select 'from where"},
        {"select /* from", "Select /* from"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SetKeywordCase(S(c.in), keywords(), EditorKeywordCase(), false), S(c.out)) << c.in;
}

TEST(KeywordCase, OracleSpacingOnlyInTheEditor)
{
    const QString in = S("select a,b from t where x:=1");
    EXPECT_EQ(SetKeywordCase(in, keywords(), EditorKeywordCase(), true), S("Select a, b FROM t where x := 1"));
    EXPECT_EQ(SetKeywordCase(in, keywords(), GridKeywordCase(), true), S("Select a,b FROM t where x:=1"));
    // Oracle texts are never translated
    EXPECT_EQ(SetKeywordCase(S("x mid$(a,1,2)"), keywords(), EditorKeywordCase(), true), S("x mid$(a, 1, 2)"));
}

TEST(KeywordCase, GridSeparatorsLackTheBar)
{
    EXPECT_EQ(SetKeywordCase(S("a|from"), keywords(), EditorKeywordCase(), false), S("a|FROM"));
    EXPECT_EQ(SetKeywordCase(S("a|from"), keywords(), GridKeywordCase(), false), S("a|from"));
}

TEST(KeywordCase, LibraryGridVariantHasFewerTypeWordsAndNoCommentException)
{
    // nchar before a comma is a type word in the grid, not in the command library's grid
    EXPECT_TRUE(GridKeywordCase().typeWords.contains(S("NCHAR")));
    EXPECT_FALSE(LibraryGridKeywordCase().typeWords.contains(S("NCHAR")));
    EXPECT_EQ(LibraryGridKeywordCase().typeWords.size(), 16);
    EXPECT_EQ(GridKeywordCase().typeWords.size(), 21);
    const KeywordMap map(S("Select\r\nFrom"));
    EXPECT_EQ(SetKeywordCase(S("select /*x*/ a"), map, GridKeywordCase(), false), S("Select /*x*/ a"));
    EXPECT_EQ(SetKeywordCase(S("select /*x*/ a"), map, LibraryGridKeywordCase(), false), S("select /*x*/ a"));
}

TEST(KeywordCase, MissingOrShortFileLeavesTheText)
{
    for (const QString &file : {QString(), S("abc")}) {
        const KeywordMap map(file);
        EXPECT_FALSE(map.usable());
        EXPECT_EQ(SetKeywordCase(S("select  "), map, EditorKeywordCase(), false), S("select  "));
    }
}

TEST(KeywordCase, TranslatesVbCallsInThePass)
{
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"x = mid$(s, 3)", "x = SubString(s, 3, 2000)"},
        // the translation is scanned again: the keyword file re-spells inside it and nested calls go too
        {"ucase$(ucase$(a))", "Upper(Upper(a))"},
        {"select trim(a)", "Select LTrim(RTrim(a))"},
        {"clng (x)", "clng (x)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SetKeywordCase(S(c.in), keywords(), EditorKeywordCase(), false), S(c.out)) << c.in;
    // the grid knows fewer names: its mixed-case entries never match
    EXPECT_EQ(SetKeywordCase(S("mid$(s,1,2) cint(x)"), keywords(), GridKeywordCase(), false), S("mid$(s,1,2) Cast(x As int)")); // the file spells int
}

TEST(KeywordCase, BadInputStaysLinear)
{
    // 100,000-character lines, unbalanced parentheses, emoji and Cyrillic, many Oracle commas
    QString longLine;
    for (int i = 0; i < 10000; ++i)
        longLine += S("mid$(a,");
    QString commas;
    for (int i = 0; i < 50000; ++i)
        commas += S("a,b,");
    const QString mixed = S("select 😀 from Таблица where Поле = 'х' ") + QString(100000, QLatin1Char('x'));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(SetKeywordCase(longLine, keywords(), EditorKeywordCase(), false), longLine);
    EXPECT_EQ(SetKeywordCase(commas, keywords(), EditorKeywordCase(), true).size(), commas.size() + 100000 - 1);
    EXPECT_TRUE(SetKeywordCase(mixed, keywords(), EditorKeywordCase(), false).startsWith(S("Select 😀 FROM Таблица")));
    // A guard against a quadratic walk, which takes minutes over these texts; not a speed figure: a sanitizer
    // build on a loaded machine takes several times the seconds a plain one does.
    EXPECT_LT(clock.elapsed(), 60000);
}

TEST(VbToSql, Translations)
{
    struct Case {
        const char *word, *text;
        const char *out; // "" = untranslated
        int length;
    } cases[] = {
        {"Mid$(", "Mid$(s, 3)", "SubString(s, 3, 2000)", 10},
        {"Mid(", "Mid(s,1,2) + 1", "SubString(s,1,2)", 10},
        {"InStr(", "InStr(s, 'x')", "CharIndex( 'x',s)", 13},
        {"InStr(", "InStr(1, s, 'x')", "CharIndex( 'x', s,1)", 16},
        {"InStr(", "InStr(s)", "", 0},
        {"String(", "String(3, '-')", "Replicate( '-',3)", 14},
        {"String(", "String('-')", "", 0},
        {"UCase$(", "UCase$(Left(a, 2))", "Upper(Left(a, 2))", 18},
        {"lcase(", "lcase(x)", "Lower(x)", 8},
        {"Chr(", "Chr(65)", "Char(65)", 7},
        {"asc$(", "asc$(c)", "Ascii(c)", 7},
        {"CStr(", "CStr(n)", "Cast(n As VarChar)", 7},
        {"CSng(", "CSng(n)", "Cast(n As Float)", 7},
        {"CDate(", "CDate(d)", "Cast(d As DateTime)", 8},
        {"CDec(", "CDec(d)", "Cast(d As Decimal)", 7},
        {"CInt(", "CInt(d)", "Cast(d As Int)", 7},
        {"Space(", "Space(4)", "Replicate(' ',4)", 8},
        {"Trim$(", "Trim$(s)", "LTrim(RTrim(s))", 8},
        {"Now(", "Now()", "GetDate()", 5},
        // unbalanced: the text ends inside the call
        {"Mid$(", "Mid$(s, (1", "", 0},
        // ten separators are taken, an eleventh ends the call untranslated
        {"Mid$(", "Mid$(a,b,c,d,e,f,g,h,i,j,k)", "SubString(a,b,c,d,e,f,g,h,i,j,k, 2000)", 27},
        {"Mid$(", "Mid$(a,b,c,d,e,f,g,h,i,j,k,l)", "", 0},
        {"Left(", "Left(a, 2)", "", 0},
        {"CLng", "CLng (x)", "", 0},
    };
    for (const Case &c : cases) {
        const VbCall call = VbToSql(S(c.word), S(c.text), 1, false, EditorVbFunctions());
        EXPECT_EQ(call.replacement, S(c.out)) << c.text;
        EXPECT_EQ(call.length, c.length) << c.text;
    }
    EXPECT_TRUE(VbToSql(S("Mid$("), S("Mid$(s, 3)"), 1, true, EditorVbFunctions()).replacement.isEmpty());
}

TEST(VbToSql, GridListKnowsFewerNames)
{
    struct Case {
        const char *word, *text;
        bool translated;
    } cases[] = {
        {"Mid$(", "Mid$(s,1,2)", false},  {"UCase$(", "UCase$(a)", false}, {"Chr$(", "Chr$(1)", false},
        {"Trim$(", "Trim$(a)", false},     {"Trim(", "Trim(a)", false},     {"Space(", "Space(1)", false},
        {"lcase(", "lcase(a)", true},      {"instr(", "instr(a,b)", true},   {"now(", "now()", true},
        {"space$(", "space$(2)", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(!VbToSql(S(c.word), S(c.text), 1, false, GridVbFunctions()).replacement.isEmpty(), c.translated)
            << c.text;
}

namespace {
const QString kSales = QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;"
                                      "Initial Catalog=Sales;Data Source=SAMPLE;");
} // namespace

TEST(ObjectLists, CopiesTheExplorersListsOnItsDatabaseAndQueriesOtherwise)
{
    using namespace RURereza;
    ResetSharedState();
    ASSERT_TRUE(LoadProfile(QStringLiteral("MSSQL")));
    ExplorerServer = QStringLiteral("SAMPLE");
    ExplorerDatabase = QStringLiteral("Sales");
    ProcListCache = QStringLiteral("cachedProc");
    TableListText = QStringLiteral("cachedTable");
    // the explorer's database: copied, no query (the connection is not even open)
    ado::Connection closed;
    ObjectLists lists;
    RefreshObjLists(lists, QStringLiteral("SAMPLE"), QStringLiteral("Sales"), closed);
    EXPECT_EQ(lists.sPrcList, QStringLiteral("cachedProc"));
    EXPECT_EQ(lists.sTblList, QStringLiteral("cachedTable"));

    // another database: asked of the connection, tables before views; the shared lists stay
    ado::Connection conn;
    ASSERT_TRUE(conn.Open(kSales)) << conn.Errors().toStdString();
    RefreshObjLists(lists, QStringLiteral("SAMPLE"), QStringLiteral("Other"), conn);
    EXPECT_TRUE(lists.sTblList.contains(QStringLiteral("Orders")));
    EXPECT_NE(lists.sPrcList, QStringLiteral("cachedProc"));
    EXPECT_EQ(ProcListCache, QStringLiteral("cachedProc"));
    EXPECT_EQ(TableListText, QStringLiteral("cachedTable"));
    ResetSharedState();
}

class PaneKeywords : public ::testing::Test {
protected:
    void SetUp() override { RURereza::ResetSharedState(); }
    void TearDown() override
    {
        // the shipped files come back for the next test
        for (const char *name : {"Keywords.txt", "KeywordsOra.txt"}) {
            const QString path = ProgramFolder::path() + QStringLiteral("/Settings/") + QLatin1String(name);
            if (saved.contains(QLatin1String(name)))
                textfiles::PutFileText(path, saved.value(QLatin1String(name)));
        }
    }
    void writeKeywords(const char *name, const QString &text)
    {
        const QString path = ProgramFolder::path() + QStringLiteral("/Settings/") + QLatin1String(name);
        if (!saved.contains(QLatin1String(name)))
            saved.insert(QLatin1String(name), textfiles::GetFileText(path));
        if (text.isNull())
            QFile::remove(path);
        else
            ASSERT_TRUE(textfiles::PutFileText(path, text));
    }
    QHash<QString, QString> saved;
};

TEST_F(PaneKeywords, CtrlQRespellsTheEditorAndTheGridBox)
{
    writeKeywords("Keywords.txt", QStringLiteral("SELECT\r\nFrom\r\nWhere\r\nint"));
    writeKeywords("KeywordsOra.txt", QStringLiteral("select\r\nFROM"));
    ucEdit pane;
    pane.resize(700, 400);
    pane.show();
    pane.Text(QStringLiteral("select a from t where a = mid$(b,1,2)"));
    QWidget *surface = pane.txtEdit()->Surface();
    surface->setFocus();
    pane.txtEdit()->SelStart(5);
    QTest::keyClick(surface, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(pane.Text(), QStringLiteral("SELECT a From t Where a = SubString(b,1,2)") + QStringLiteral("\r\n"));
    EXPECT_EQ(pane.txtEdit()->SelStart(), 5);
    // Ctrl+Shift+Q is another key
    pane.Text(QStringLiteral("select 1"));
    QTest::keyClick(surface, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pane.Text(), QStringLiteral("select 1") + QStringLiteral("\r\n"));

    // an Oracle pane reads the Oracle file and spaces its commas
    pane.SetVer(QStringLiteral("ORACLE"));
    pane.Text(QStringLiteral("SELECT a,b from dual"));
    QTest::keyClick(surface, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(pane.Text(), QStringLiteral("select a, b FROM dual") + QStringLiteral("\r\n"));

    ucGrid grid;
    grid.resize(700, 500);
    grid.show();
    grid.txtSql()->Text(QStringLiteral("select a,b from t"));
    grid.txtSql()->Surface()->setFocus();
    QTest::keyClick(grid.txtSql()->Surface(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(grid.Text(), QStringLiteral("SELECT a,b From t") + QStringLiteral("\r\n"));
}

TEST_F(PaneKeywords, NoKeywordFileLeavesTheTextAsItWas)
{
    writeKeywords("Keywords.txt", QString());
    ucEdit pane;
    pane.resize(700, 400);
    pane.show();
    pane.Text(QStringLiteral("select a from t   "));
    pane.SetKeywordCase();
    EXPECT_EQ(pane.Text(), QStringLiteral("select a from t   ") + QStringLiteral("\r\n"));
    EXPECT_FALSE(pane.cmdgSave()->isEnabled());
}

TEST(RunChain, ChoosesTheRoute)
{
    const QString call = QStringLiteral("Exec dbo.p @a, @b");
    QString threePictures, fourPictures;
    for (int i = 0; i < 4; ++i) {
        if (i < 3)
            threePictures += QStringLiteral("pic%1.JPG\r\n").arg(i);
        fourPictures += QStringLiteral("pic%1.jpg\r\n").arg(i);
    }
    struct Case {
        QString first, selection, text, call;
        RunRoute want;
    } cases[] = {
        {S("$path: /x"), S("abc"), S("x"), call, RunRoute::PicturePreview},
        {S("x"), S("abc"), S("x"), call, RunRoute::Selection},
        {S("x"), S("ab"), S("-- note\r\nCODE{ x }"), call, RunRoute::WizardScript},
        // a marker far down the text or inside a literal is no wizard script
        {S("x"), S(""), QString(400, QLatin1Char(' ')) + S("select 1\r\nCODE{"), S(""), RunRoute::Analyzer},
        {S("x"), S(""), S("select 'FORM{'"), S(""), RunRoute::Analyzer},
        // three picture lines remove 18 characters: still a script; a fourth makes a picture show
        {S("x"), S(""), threePictures, S(""), RunRoute::Analyzer},
        {S("x"), S(""), fourPictures, S(""), RunRoute::PictureList},
        {S("x"), S(""), S("create procedure p"), call, RunRoute::TestScript},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChooseRunRoute(c.first, c.selection, c.text, c.call), c.want) << c.text.left(40).toStdString();
}

TEST(RunChain, TestScriptOfAProcedure)
{
    // a commented-out default keeps the parameter's comma outside its comment
    EXPECT_EQ(RunTestScript(S("Declare @a int = 5, @b varchar(10)"), S("Exec p @a, @b")),
              S("Declare @a int, -- = 5\r\n @b varchar(10)\r\n\r\n-- Select @a=\r\n-- Select @b=\r\n\r\n\r\nExec p @a, @b"));
    // "Declare " alone counts as empty; the closing parenthesis of the list goes
    EXPECT_EQ(RunTestScript(S("Declare "), S("Exec p")), S("\r\n\r\n\r\n\r\nExec p"));
    EXPECT_EQ(RunTestScript(S("(@a char(2)) as"), S("Exec p @a")), S("(@a char(2)\r\n\r\n-- Select @a=\r\n\r\n\r\nExec p @a"));
    EXPECT_EQ(RunTestScript(S("@a int) as"), S("Exec p @a")), S("@a int as\r\n\r\n-- Select @a=\r\n\r\n\r\nExec p @a"));
}

TEST(DebugInfo, BuildsTheStatement)
{
    EXPECT_EQ(BuildDebugInfo(S("a, @n = b+1, 'lit', \"q\",  FROM t"), S("spX"), 42),
              S("\r\n-- Start Debug Info\r\nINSERT INTO Debug_Tbl(sName,sDescr,sInfo) SELECT 'spX', 'SID=42',"
                "\r\n'a='+IsNull(Convert(VarChar(255),a),'Null')+' || '+"
                "\r\n'@n='+IsNull(Convert(VarChar(255),b+1),'Null') FROM t\r\n-- Stop Debug Info\r\n"));
    // a label that does not begin with @ gives way to the expression
    EXPECT_TRUE(BuildDebugInfo(S("x = y"), S("p"), 1).contains(S("'y='+IsNull(Convert(VarChar(255),y)")));
    // all items quoted or empty: no statement
    EXPECT_EQ(BuildDebugInfo(S("'a', \"b\", ,"), S("p"), 1), QString());
    EXPECT_EQ(BuildDebugInfo(QString(), S("p"), 1), QString());
}

TEST(DebugInfo, RemovesBlocks)
{
    const QString block = S("-- Start Debug Info\r\nINSERT INTO Debug_Tbl SELECT 1\r\n-- Stop Debug Info\r\n");
    struct Case {
        QString in, out;
    } cases[] = {
        // two blocks go, an empty line before a block goes with it
        {S("a\r\n\r\n") + block + S("b\r\n") + block + S("c"), S("a\r\nb\r\nc")},
        // a block at the end without a line break after its stop mark
        {S("a\r\n") + block.left(block.size() - 2), S("a\r\n")},
        // a start mark without a stop mark changes nothing
        {S("a\r\n-- Start Debug Info\r\nx"), S("a\r\n-- Start Debug Info\r\nx")},
        // a stray stop mark before the start mark: no cut backwards, nothing lost
        {S("-- Stop Debug Info\r\nkeep\r\n-- Start Debug Info\r\nx"), S("-- Stop Debug Info\r\nkeep\r\n-- Start Debug Info\r\nx")},
        // one complete block, then a dangling start: the block goes, the rest stays
        {block + S("-- Start Debug Info\r\ny"), S("-- Start Debug Info\r\ny")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RemoveDebugInfo(c.in), c.out) << c.in.toStdString();
}

TEST(FindReplace, WholeWordAndPlain)
{
    struct Case {
        const char *line, *find, *repl;
        bool whole;
        const char *out;
    } cases[] = {
        {"abc,abcd abc", "abc", "x", true, "x,abcd x"},
        {"abc,abcd abc", "abc", "x", false, "x,xd x"},
        {"(abc)[abc].abc", "abc", "xyz", true, "(xyz)[xyz].xyz"},
        {"abcabc abc", "abc", "abc abc", true, "abcabc abc abc"},
        {"xabc abcx", "abc", "y", true, "xabc abcx"},
        {"", "abc", "y", true, ""},
        {"ABC abc", "abc", "y", true, "ABC y"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceInLine(S(c.line), S(c.find), S(c.repl), c.whole), S(c.out)) << c.line;
}

TEST(FindReplace, ReportLineTargets)
{
    struct Case {
        const char *line;
        bool oracle;
        int target, column;
    } cases[] = {
        {"Msg 102, Level 15, State 1, Line 12", false, 12, 0},
        {"Server: Msg 170, Line 12: Incorrect syntax", false, 12, 0},
        {"Line 3 in Line 7", false, 7, 0},
        {"no line here", false, 0, 0},
        {"Line x", false, 0, 0},
        {"12/5 PLS-00103: Encountered", true, 12, 5},
        {"12/75 PLS-00103", true, 12, 0},
        {"123456/5 x", true, 0, 0},
        {"no slash", true, 0, 0},
    };
    for (const Case &c : cases) {
        const ReportTarget t = ReportLineTarget(S(c.line), c.oracle);
        EXPECT_EQ(t.line, c.target) << c.line;
        EXPECT_EQ(t.column, c.column) << c.line;
    }
}

TEST(EditKeys, ExactModifiers)
{
    struct Case {
        int key, shift;
        const KeyRow *want;
    };
    auto row = [](int key, int shift) { return FindKeyRow(key, shift); };
    EXPECT_EQ(row('T', 2)->action, KeyAction::Tables);
    EXPECT_EQ(row('T', 4)->action, KeyAction::Tables);
    EXPECT_EQ(row('T', 3), nullptr); // Ctrl+Shift+T
    EXPECT_EQ(row('D', 6), nullptr); // Ctrl+Alt+D
    EXPECT_EQ(row('D', 4)->action, KeyAction::DateLiteral);
    EXPECT_EQ(row('D', 2)->action, KeyAction::Declare);
    EXPECT_EQ(row(115, 7)->action, KeyAction::TextFunction); // F4 with any shift
    EXPECT_EQ(row(119, 0)->action, KeyAction::NotesDialog);
    EXPECT_EQ(row(119, 2), nullptr);
    EXPECT_EQ(row('E', kProgramShift)->action, KeyAction::PicturePreview);
    EXPECT_EQ(row('E', 1), nullptr);
    EXPECT_EQ(row(123, 4)->action, KeyAction::ShowPassword);
    EXPECT_EQ(row(32, 2)->action, KeyAction::Chooser);
    EXPECT_EQ(row(192, 2)->action, KeyAction::Snippets);
    EXPECT_EQ(row('A', 2), nullptr);
}

TEST(EditKeys, DateLiterals)
{
    const QDate d(2002, 8, 25);
    EXPECT_EQ(DateLiteral(d, false), S("'2002.08.25'"));
    EXPECT_EQ(DateLiteral(d, true), S("To_Date('25-08-2002' ,'DD-MM-YYYY' )"));
}

TEST(EditKeys, AnswerInsertion)
{
    AnswerContext plain;
    plain.selStart = 10;
    plain.caretCol = 3;
    plain.line = S("ab");
    struct Case {
        const char *name;
        QString answer;
        AnswerContext ctx;
        AnswerInsertion::Kind kind;
        QString text;
        int start, count;
    };
    AnswerContext sel = plain;
    sel.selText = S("a>=b");
    AnswerContext exec = plain;
    exec.line = S("x; exec dbo.old @a");
    exec.caretCol = 18;
    AnswerContext html = plain;
    html.html = true;
    const QList<Case> cases{
        {"empty", S(""), plain, AnswerInsertion::Nothing, S(""), 10, 0},
        {"object to open", S("\x01") + S("dbo.Orders"), plain, AnswerInsertion::OpenObject, S("dbo.Orders"), 10, 0},
        {"columns joined", S("OrderID int\r\nCustomerID nchar"), plain, AnswerInsertion::Insert, S("OrderID, CustomerID"), 10, 0},
        {"&From line kept whole", S("a int\r\n&From Orders o"), plain, AnswerInsertion::Insert, S("a, \r\nFrom Orders o"), 10, 0},
        {"declaration to clipboard", S("Declare") + QChar(11) + S("@a int"), plain, AnswerInsertion::Clipboard, S("Declare @a"), 10, 0},
        {"<<< with % to clipboard", S("<<<x%y"), plain, AnswerInsertion::Clipboard, S("x%y"), 10, 0},
        {"placeholder on both sides", S("Upper(?)"), sel, AnswerInsertion::Insert, S("Upper(a)>=Upper(b)"), 10, 0},
        {"placeholder whole selection", S("Upper(?)"), [&] { AnswerContext c = plain; c.selText = S("ab"); return c; }(),
         AnswerInsertion::Insert, S("Upper(ab)"), 10, 0},
        {"replaces typed text", QChar(0) + S("3") + QChar(0) + S("Select"), plain, AnswerInsertion::Insert, S("Select"), 7, 3},
        {"exec replaces the old call", S("Exec") + QChar(11) + S("dbo.p"), exec, AnswerInsertion::Insert, S("Exec dbo.p "), 10, 15},
        // a plain blank cuts: a name and its type give the name (and the automatic blank after it)
        {"name and type", S("Exec dbo.p"), exec, AnswerInsertion::Insert, S("Exec "), 10, 15},
        {"spacing", S("a=b,c"), plain, AnswerInsertion::Insert, S("a = b, c"), 10, 0},
        {"html spacing", S("a=b"), html, AnswerInsertion::Insert, S("a= b"), 10, 0},
        {"character 11 is a blank that never cuts", S("a") + QChar(11) + S("b"), plain, AnswerInsertion::Insert, S("a b"), 10, 0},
        {"character 3: no automatic blank", S("\x03") + S("X"), [&] { AnswerContext c = plain; c.line = S("abcd"); return c; }(),
         AnswerInsertion::Insert, S("X"), 10, 0},
        {"automatic blank before a word", S("X"), [&] { AnswerContext c = plain; c.line = S("abcd"); return c; }(),
         AnswerInsertion::Insert, S("X "), 10, 0},
    };
    for (const Case &c : cases) {
        const AnswerInsertion a = PrepareAnswer(c.answer, c.ctx);
        EXPECT_EQ(a.kind, c.kind) << c.name;
        EXPECT_EQ(a.text, c.text) << c.name;
        EXPECT_EQ(a.start, c.start) << c.name;
        EXPECT_EQ(a.count, c.count) << c.name;
    }
}

TEST(EditorKeys, InsertionsMoveTheCaretAndCombinedModifiersDoNothing)
{
    RURereza::ResetSharedState();
    modal::ScopedScript script;
    ucEdit pane;
    pane.resize(700, 400);
    pane.show();
    ucEditor *ed = pane.txtEdit();
    QWidget *surface = ed->Surface();
    surface->setFocus();
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *version;
        QString text; // the editor's text after the key, "|" standing for the caret
    } cases[] = {
        {"Ctrl+D on SQL Server", Qt::Key_D, Qt::ControlModifier, "7", S("DECLARE @|")},
        {"Ctrl+D on Oracle", Qt::Key_D, Qt::ControlModifier, "ORACLE", S("DELETE FROM |")},
        {"Ctrl+B", Qt::Key_B, Qt::ControlModifier, "7", S("BEGIN\r\n|\r\nEND")},
        {"Alt+S", Qt::Key_S, Qt::AltModifier, "7", S("SELECT * FROM |")},
        {"Alt+L", Qt::Key_L, Qt::AltModifier, "7", S(" LIKE '%|%'")},
        {"Alt+G", Qt::Key_G, Qt::AltModifier, "7", S(" GROUP BY |")},
        {"Alt+D", Qt::Key_D, Qt::AltModifier, "7", S("|'") + QDate::currentDate().toString(S("yyyy.MM.dd")) + S("'")},
    };
    for (const Case &c : cases) {
        pane.SetVer(QString::fromLatin1(c.version));
        pane.Text(QString());
        surface->setFocus();
        QTest::keyClick(surface, c.key, c.mods);
        QString shown = pane.Text();
        if (shown.endsWith(S("\r\n")))
            shown.chop(2);
        shown.insert(ed->SelStart(), QLatin1Char('|'));
        EXPECT_EQ(shown, c.text) << c.name;
    }
    EXPECT_EQ(script->count(S("Form")), 1) << "Alt+G goes on to the code-insertion chooser";
    script->records.clear();
    // Ctrl+Shift+T, Ctrl+Shift+D, Ctrl+Alt+D reach the pane's handler and match no row: the key stays for the editor
    for (auto [key, mods] : {std::pair{int('T'), 3}, std::pair{int('D'), 3}, std::pair{int('D'), 6}, std::pair{int('Q'), 3}}) {
        pane.Text(S("abc"));
        int code = key, shift = mods;
        pane.txtEdit_KeyDown(code, shift);
        EXPECT_EQ(code, key);
        EXPECT_EQ(pane.Text(), S("abc\r\n"));
        EXPECT_EQ(script->count(S("Form")), 0);
    }
}

TEST(EditorKeys, F6CopiesTheLineAndAltF12NeverShowsThePassword)
{
    RURereza::ResetSharedState();
    modal::ScopedScript script;
    ucEdit pane;
    pane.resize(700, 400);
    pane.show();
    QWidget *surface = pane.txtEdit()->Surface();
    surface->setFocus();
    pane.Text(S("select 1\r\nselect 2"));
    pane.txtEdit()->SetStrPos(1);
    QTest::keyClick(surface, Qt::Key_Home);
    QTest::keyClick(surface, Qt::Key_F6);
    EXPECT_EQ(pane.Text(), S("select 1\r\nselect 1\r\nselect 2\r\n"));

    // with two lines Alt+F12 does nothing; in an empty editor it only says whether there is a password
    RURereza::ConnPassword = S("s3cret");
    QTest::keyClick(surface, Qt::Key_F12, Qt::AltModifier);
    EXPECT_EQ(script->count(S("MsgBox")), 0);
    pane.Text(QString());
    QTest::keyClick(surface, Qt::Key_F12, Qt::AltModifier);
    ASSERT_EQ(script->count(S("MsgBox")), 1);
    EXPECT_FALSE(script->lastPrompt().contains(S("s3cret")));
    EXPECT_EQ(script->lastPrompt(), S("Password: ********"));
    RURereza::ResetSharedState();
}

TEST(EditorKeys, CtrlSpaceOnASelectMakesADebugStatement)
{
    RURereza::ResetSharedState();
    modal::ScopedScript script;
    ucEdit pane;
    pane.resize(700, 400);
    pane.show();
    QWidget *surface = pane.txtEdit()->Surface();
    surface->setFocus();
    pane.Text(S("CREATE PROCEDURE dbo.spDebug @Id int AS\r\nSELECT @n = count(*), 'x' FROM t"));
    pane.txtEdit()->SetStrPos(2);
    QTest::keyClick(surface, Qt::Key_Home);
    QTest::keyClick(surface, Qt::Key_End, Qt::ShiftModifier);
    sys::SetClipboardText(S("before"));
    QTest::keyClick(surface, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(script->lastPrompt(), S("Debug Info placed into ClipBoard"));
    const QString clip = sys::ClipboardText();
    EXPECT_TRUE(clip.contains(S("SELECT 'dbo.spDebug', 'SID="))) << clip.toStdString();
    EXPECT_TRUE(clip.contains(S("'@n='+IsNull(Convert(VarChar(255),count(*)),'Null') FROM t"))) << clip.toStdString();
    // the text itself is not changed
    EXPECT_EQ(pane.Text(), S("CREATE PROCEDURE dbo.spDebug @Id int AS\r\nSELECT @n = count(*), 'x' FROM t\r\n"));
    // the next character typed goes in
    QTest::keyClick(surface, Qt::Key_End);
    QTest::keyClick(surface, Qt::Key_X);
    EXPECT_EQ(pane.Text(), S("CREATE PROCEDURE dbo.spDebug @Id int AS\r\nSELECT @n = count(*), 'x' FROM tx\r\n"));
}
