// The keyword pass and the VB-to-SQL translation of both panes, run over texts and over the real panes.
#include "workbench/objedit/KeywordCase.h"
#include "workbench/objedit/VbToSql.h"

#include <QElapsedTimer>
#include <QString>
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
    // generous bound: a quadratic walk over these texts takes minutes
    EXPECT_LT(clock.elapsed(), 20000);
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
