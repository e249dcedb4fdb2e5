// The colouriser as a pure function: each rule, each start state and the build variants, as tables.
#include "controls/editor/ColourMarks.h"
#include "controls/editor/Colouriser.h"

#include <gtest/gtest.h>

using namespace editor;

// Failed EXPECT_EQ checks on QString values are printed through this overload, so gtest shows the
// text in quotes.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Marks shown readably: {k: opens a run of class k, } closes it.
QString show(const QString &stored)
{
    // EmptyMark is shown as "{}"; the tables expect it there, for instance after a Chr(5) taken
    // from the input.
    QString s = stored;
    s.replace(EmptyMark(), QStringLiteral("{}"));
    // Classes 1 to 6 become "{k:", so a keyword run of class 1 around "select" reads "{1:select}"
    // once EndMark has been turned into "}".
    for (int k = 1; k <= 6; ++k)
        s.replace(ClassMark(k), QStringLiteral("{%1:").arg(k));
    return s.replace(EndMark(), QStringLiteral("}"));
}

// One table row: a name for failure messages, the input line, the state the line starts in, the
// expected marks as show() prints them, and the expected end state.
struct Case {
    const char *name;
    const char *in;
    // By the tables' own names, 33 means nothing is open, 36 an apostrophe string, 39 a block
    // comment and 35 an HTML double-quoted string.
    int start;
    const char *out;
    int end;
};

void runTable(const std::vector<Case> &cases, const ColourOptions &opt)
{
    for (const Case &c : cases) {
        // ColourLine returns the marked text together with the state that carries over to the next
        // line.
        const ColouredLine r = ColourLine(QString::fromUtf8(c.in), c.start, opt);
        EXPECT_EQ(show(r.text), QString::fromUtf8(c.out)) << c.name;
        EXPECT_EQ(r.endState, c.end) << c.name;
        // Stripping the marks gives the text back, also where the text held Chr(5) itself.
        // The script rules write command words in capitals.
        const QString in = QString::fromUtf8(c.in);
        // Removing the marks must give the input back; script rules capitalise command words, so
        // that comparison ignores case.
        EXPECT_EQ(StripMarks(r.text).compare(in, opt.rules == RuleSet::Script ? Qt::CaseInsensitive
                                                                                : Qt::CaseSensitive),
                  0)
            << c.name;
    }
}

// Only ora is set here; every other option keeps its default.
ColourOptions sql(bool ora = false)
{
    ColourOptions o;
    o.ora = ora;
    return o;
}

} // namespace

TEST(EditorColouriser, StartStates)
{
    // An empty line passes its start state through unchanged, and 40 behaves like 33, with nothing
    // open.
    runTable(
        {
            {"empty line keeps any state", "", 39, "", 39},
            {"empty line in a string", "", 36, "", 36},
            {"comment without end", "select still comment", 39, "select still comment", 39},
            {"comment ends", "x */ select a", 39, "x */} {1:select} a", 33},
            {"string goes on", "abc", 36, "abc", 36},
            {"string ends", "abc' + 'x'", 36, "abc'} + {3:'x'}", 33},
            {"string ends, another opens", "a' 'b", 36, "a'} {3:'b", 36},
            {"other states read as nothing open", "select 1", 40, "{1:select} 1", 33},
            {"double-quote state only in HTML", "a\" select ", 35, "a\" select ", 35},
        },
        sql());
}

TEST(EditorColouriser, SqlRules)
{
    // Most rows start and end in 33; only the unclosed string ends in 36 and the unclosed block
    // comments end in 39.
    runTable(
        {
            {"keywords keep their case", "select * from t -- x", 33, "{1:select} * {1:from} t {4:-- x}", 33},
            {"open string carries", "x = 'abc", 33, "x {2:=} {3:'abc", 36},
            {"INTO after INT fails", "insert into t", 33, "{1:insert} {1:into} t", 33},
            {"IN followed by a letter", "a inx b", 33, "a inx b", 33},
            {"IN followed by blank and paren", "in (1) in(2)", 33, "{5:in} (1) {5:in}(2)", 33},
            {"operator lets a word follow", "a=null", 33, "a{2:=}{5:null}", 33},
            {"operators", "a<>b!c%d,e", 33, "a{2:<}{2:>}b{2:!}c{2:%}d{2:,}e", 33},
            {"bracketed type", "[int]", 33, "[{1:int}]", 33},
            {"bracketed name", "[name]", 33, "[name]", 33},
            {"bracket not after separator", "x[int]", 33, "x[int]", 33},
            {"@@ROWCOUNT one run", "@@ROWCOUNT", 33, "{2:@@ROWCOUNT}", 33},
            {"@x colours the @", "@x", 33, "{2:@}x", 33},
            {"@ after paren is an operator", "(@x", 33, "({2:@}x", 33},
            {"other @@", " @@foo", 33, " {2:@@}foo", 33},
            {"double-quoted identifier", "\"Select\" x", 33, "\"Select\" x", 33},
            {"block comment closed", "a /* b */ c", 33, "a {6:/* b */} c", 33},
            {"block comment open", "a /* b", 33, "a {6:/* b", 39},
            {"comment end may not share the slash", "/*/", 33, "{6:/*/", 39},
            {"word glued to text", "xselect a", 33, "xselect a", 33},
            {"word after paren", "(select a)", 33, "({1:select} a)", 33},
            {"no trailing blank", "SELECTED", 33, "SELECTED", 33},
            {"keyword at end of line", "begin", 33, "{1:begin}", 33},
            {"function before type", "charindex(x)", 33, "{2:charindex}(x)", 33},
            {"type with paren", "char(10)", 33, "{1:char}(10)", 33},
            {"type failing set A", "chars", 33, "chars", 33},
            {"LEFT function", "left(a,1)", 33, "{2:left}(a{2:,}1)", 33},
            {"LEFT join", "left join t", 33, "{5:left} {5:join} t", 33},
            {"RIGHT failing set B", "rightx", 33, "rightx", 33},
            {"END variants", "end if; end loop end,", 33, "{1:end if}; {1:end loop} {1:end}{2:,}", 33},
            {"END glued", "endx", 33, "endx", 33},
            {"EXISTS needs a separator", "exists(select 1) existsx", 33,
             "{5:exists}({1:select} 1) existsx", 33},
            {"ON and OR", "on x or(y) one", 33, "{5:on} x {5:or}(y) one", 33},
            {"COMMIT", "commit; committed", 33, "{1:commit}; committed", 33},
            {"IF", "if(x) ifx", 33, "{1:if}(x) ifx", 33},
            {"BEGIN TRAN", "begin tran x", 33, "{1:begin tran} x", 33},
            {"BEGIN then TRANSACTION", "begin transaction", 33, "{1:begin} {1:transaction}", 33},
            {"ORDER BY", "order by a", 33, "{1:order by} a", 33},
            {"tab separates", "\tselect\tx", 33, "\t{1:select}\tx", 33},
            {"tab before @", "\t@x", 33, "\t{2:@}x", 33},
            {"SYS tables", "from sysobjects o", 33, "{1:from} {2:sysobjects} o", 33},
            {"CONSTRAINT has no follow check", "constraints", 33, "{1:constraint}s", 33},
            {"Oracle words off", "nvl(x) varchar2", 33, "nvl(x) varchar2", 33},
            {"semicolon plain without Oracle", "x;", 33, "x;", 33},
            {"apostrophe string", "'a''b'", 33, "{3:'a'}{3:'b'}", 33},
            {"minus comment after string", "'x' -- c", 33, "{3:'x'} {4:-- c}", 33},
            {"WITH and INDEX=", "with(index=ix)", 33, "{1:with}({1:index}{2:=}ix)", 33},
            {"VALUES needs blank or paren", "values(1) valuesx", 33, "{1:values}(1) valuesx", 33},
        },
        sql());
}

TEST(EditorColouriser, OracleRules)
{
    // With ora on, ":=" and ";" become operators and nvl and varchar2 are coloured, while the SQL
    // table shows them plain without it.
    runTable(
        {
            {"assignment and semicolon", "x := 1;", 33, "x {2::=} 1{2:;}", 33},
            {"Oracle words", "nvl(x) varchar2(3)", 33, "{2:nvl}(x) {1:varchar2}(3)", 33},
            {"END IF and ELSIF", "elsif x then", 33, "{1:elsif} x {1:then}", 33},
            {"paren is a separator", ")loop", 33, "){1:loop}", 33},
            {"DATE and DUAL", "select sysdate from dual", 33, "{1:select} sysdate {1:from} {1:dual}", 33},
        },
        sql(true));
}

TEST(EditorColouriser, NoColorMode)
{
    ColourOptions o = sql();
    o.noColor = true;
    runTable(
        {
            {"apostrophe comments the rest", "x = 1 ' rest -- of it", 33, "x = 1 {4:' rest -- of it}", 33},
            {"no minus comment", "a -- b", 33, "a -- b", 33},
            {"words still coloured", "if x then", 33, "{1:if} x {1:then}", 33},
            {"no block comment", "/* a", 33, "/* a", 33},
        },
        o);
}

TEST(EditorColouriser, HtmlRules)
{
    // State 35 carries an open double-quoted string to the next line; a "<" ends it unless a
    // closing quote follows later on the same line.
    ColourOptions o = sql();
    o.html = true;
    runTable(
        {
            {"tag, attribute and string", "<div class=\"x\">", 33, "{1:<div} class{2:=}{2:\"x\"}{1:>}", 33},
            {"closing tag", "</div>", 33, "{1:</div}{1:>}", 33},
            {"slash inside a tag name", "<br/>", 33, "{1:<br/}{1:>}", 33},
            {"self-closing after attribute", "<a x/>", 33, "{1:<a} x{1:/>}", 33},
            {"comment tag", "<!-- c --> x", 33, "{5:<!-- c -->} x", 33},
            {"comment tag to end", "<!DOCTYPE html", 33, "{5:<!DOCTYPE html}", 33},
            {"brackets and closer", "(a) -->", 33, "{5:(}a{5:)} {5:-->}", 33},
            {"no words in HTML", "select from", 33, "select from", 33},
            {"lone < before other", "<'x'", 33, "{1:<}{3:'x'}", 33},
            {"string left open", "a=\"bc", 33, "a{2:=}{2:\"bc", 35},
            {"string ends on next line", "bc\" d", 35, "bc\"} d", 33},
            {"tag ends an open string", "ab<c", 35, "ab<}c", 33},
            {"tag inside a string that goes on", "ab<c\"", 35, "ab<c\"}", 33},
        },
        o);
}

TEST(EditorColouriser, ReducedRules)
{
    // Reduced rules leave operators plain, drop the bracket rule, list fewer words and let VALUES
    // match even when a letter follows.
    ColourOptions o;
    o.rules = RuleSet::Reduced;
    runTable(
        {
            {"operators plain", "a=b, c", 33, "a=b, c", 33},
            {"keywords", "select a from t -- c", 33, "{1:select} a {1:from} t {4:-- c}", 33},
            {"absent entries", "print x drop table t", 33, "print x drop {1:table} t", 33},
            {"@@ entries stay, plain @@ absent", " @@error @@foo", 33, " {2:@@error} @@foo", 33},
            {"no bracket rule", "[int]", 33, "[int]", 33},
            {"fewer separators", "x-int x(int", 33, "x-int x({1:int}", 33},
            {"VALUES needs nothing after", "valuesx", 33, "{1:values}x", 33},
            {"strings and comments", "'a' /* b", 33, "{3:'a'} {6:/* b", 39},
        },
        o);
}

TEST(EditorColouriser, ScriptRules)
{
    // Script rules write "$" commands in capitals and leave quoted text plain; a Chr(5) already in
    // the input stops colouring there, gets an empty mark "{}" after it and stays as text.
    ColourOptions o;
    o.rules = RuleSet::Script;
    runTable(
        {
            {"command upper-cased", "$set x=1", 33, "{1:$SET} x{2:=}1", 33},
            {"remark", "$REM a \"b\" c", 33, "{4:$REM a \"b\" c}", 33},
            {"quoted text plain", "\"$SET (x)\"", 33, "\"$SET (x)\"", 33},
            {"not after a letter", "a$SET x", 33, "a$SET x", 33},
            {"DEF and DEFAULT", "DEF x DEFAULT}", 33, "{1:DEF} x {1:DEFAULT}{2:}}", 33},
            {"long words", "$MENUITEM a $BACKGROUND b", 33, "{1:$MENUITEM} a {1:$BACKGROUND} b", 33},
            {"class 5 words", "$PIC=a $FRAME=2 $FRAME 3", 33, "{5:$PIC}{2:=}a {5:$FRAME}{2:=}2 {1:$FRAME} 3", 33},
            {"no strings or comments", "'x' -- /*", 33, "{2:'}x{2:'} -- /*", 33},
            {"a Chr(5) in the input stops colouring and stays text", "(a\x05#1b (", 33, "{2:(}a\x05{}#1b (", 33},
            {"a Chr(5) before an end mark's letters", "x\x05~# y", 33, "x\x05{}~# y", 33},
        },
        o);
}
