// The expression evaluator, its operands and the variable store.
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/ScriptValues.h"
#include "wizard/tests/ScriptTestCore.h"

#include <gtest/gtest.h>

using orvane::testing::RecordingCore;
namespace s = orvane::script;

namespace {

const QString C2 = QString(QChar(2));

struct EvalCase {
    const char *expression;
    const char *value;
};

class Evaluator : public ::testing::Test {
protected:
    modal::ScopedScript boxes;
    RecordingCore core;

    void SetUp() override
    {
        core.declare("a,b,c,s,t,n,x");
        core.set("a", "1");
        core.set("b", "2");
        core.set("c", "3");
        core.set("s", "ab");
        core.set("t", "cd");
        core.set("n", "a");
        core.set("x", "hello world");
    }

    // Each expression gives its value, and none of them opens the error box.
    template <size_t N>
    void expectValues(const EvalCase (&cases)[N])
    {
        for (const EvalCase &c : cases) {
            core.NotPending = false;
            EXPECT_EQ(core.eval(QString::fromUtf8(c.expression)), QString::fromUtf8(c.value)) << c.expression;
        }
        EXPECT_EQ(boxes->count("MsgBox"), 0) << boxes->lastPrompt().toStdString();
    }
};

TEST_F(Evaluator, ValuesAsTheTextRewritingGivesThem)
{
    const EvalCase cases[] = {
        {"2+3*4", "14"},                  // the product is cut out first
        {"2 + 3 * 4", "20"},              // with blanks nothing can be cut: strictly left to right
        {"(2+3)*4", "20"},
        {"(2 + 3) * 4", "20"},
        {"(2 + 3 * 4)", "20"},            // a group that cannot be cut further is evaluated flat
        {"a = b + c", "5"},               // the pending "=" is never applied
        {"a=b+c", "False"},               // the sum is cut out first, then compared
        {"10>9", "True"},                 // different lengths: numbers
        {"9<10", "True"},
        {"\"abc\">\"de\"", "True"},       // no number: an ordering comparison is then true
        {"\"b\">\"a\"", "True"},          // same length: texts
        {"\"abc\"=\"ABC\"", "False"},     // case matters
        {"\"abc\"<>\"ABC\"", "True"},
        {"\"b\">=\"b\"", "True"},
        {"a=1 AND b=2", "True"},
        {"a=1 AND b=3", "False"},
        {"a=2 OR b=2", "True"},
        {"\"x\" \"y\"", "x y"},           // two operands and only a blank between them
        {"5-3", "2"},
        {"7/2", "3.5"},
        {"1.5*2", "3"},
        {"1/0", "1"},                     // a failing division leaves the value as it was
        {"7\\2", "7"},                    // the backslash has no operation
        {"\"10\"+\"9\"", "19"},
        {"\"x\"+1+2", "x12"},             // once "+" joined texts, every later "+" joins
        {"1+2+\"x\"", "3x"},
        {"s&t", "abcd"},
        {"s & t & 1", "abcd1"},
        {"LEN(s&t)", "4"},                // the join is evaluated first, then the call
        {"\"a\"\"b\"", "a\"b"},           // doubled quotes in a literal
        {"-a", "-1"},
        {"5--3", "8"},
        {"LEN(x)", "11"},
        {"UCASE(x) & \"!\"", "HELLO WORLD!"},
        {"\"q: \" & x", "q: hello world"},
        {"(a=1) AND (b=2)", "True"},
        {"NOT(a=1)", "False"},
        {"NOT a=1", "True"},              // NOT on a first operand is lost when a comparison follows
        {"a:", "1"},                      // a statement's closing colon changes nothing
        {"2+3*4:", "14"},
    };
    expectValues(cases);
}

// a=1, b=2, c=3: a signed number cut out and put back must not be cut again.
TEST_F(Evaluator, SignedNumbersInConditionsAndLists)
{
    const EvalCase cases[] = {
        {"a=-12", "False"},
        {"a<>-12", "True"},
        {"a>=-25", "True"},              // different lengths: 1 >= -25 as numbers
        {"a=+12", "False"},              // "1" and "+12" are different texts
        {"a=-1.5", "False"},
        {"a=1 AND b=-12", "False"},
        {"a,-12", "1\x02-12"},
        {"a=b-14", "False"},             // 1 against the difference -12
        {"c>a-20", "True"},              // 3 > -19
        {"-1=a-2", "True"},              // the same text on both sides
        {"(0-12)*2", "-24"},
        {"5-(0-3)", "8"},
        {"b*-3", "-6"},
    };
    expectValues(cases);
}

// Intermediate values written with an exponent ("1E+15", "1E-05") go back whole.
TEST_F(Evaluator, ExponentValuesRoundTrip)
{
    const EvalCase cases[] = {
        {"1000000*1000000000-1", "999999999999999"},
        {"0.0001*0.1+1", "1.00001"},
        {"1000000*1000000000*1000", "1E+18"},
        {"(1000000*1000000000)>999", "True"},
        {"0.0001*0.1=0.00001", "False"},  // "1E-05" and "0.00001" are different texts
        {"1E308+1E308", "1E308"},         // an overflowing sum fails: the value stays
        {"1E308+1E308+1", "1E+308"},      // and is not joined as text afterwards
        {"1E308*10", "1E308"},
        {"-1E308-1E308", "-1E+308"},
    };
    expectValues(cases);
}

// Whatever the text, the evaluation ends, and no placeholder or marker leaks into the value.
TEST_F(Evaluator, EveryInputFinishes)
{
    const QString m4(QChar(4));
    core.pageValues["P"] = m4 + "-1";
    QStringList inputs = {
        "-", "+", "--1", "a=-", "=-1", "a=--12", "a=-(-12)", "-(-(-1))", "a=+-1", "1E+", "1E+1E+1", "1E-5-1E-5",
        "a=-12=-12", "((a=-12))", "NOT(a=-12)", "LEN(-12)", "LEFT(\"x\",-1)", "a,-1,-2,-3", "1-1-1-1", "-a=-a",
        m4 + "-1" + m4 + "=-1", m4, "a=" + m4 + "-12", "\"-\"=-1", "a=-1E+15", "1e308*1e308-1", "p=-1", "p&p=p",
        "(p)-(p)", "a=-12 OR b=+2", "a<-1<-2", "{}-1", "a={}", "-{}=-1", QString::fromUtf8("\"Привет 😀\"=-1"),
        "a" + QString(2000, QLatin1Char('-')) + "1", QString(300, QLatin1Char('(')) + "a=-1" + QString(300, QLatin1Char(')')),
    };
    QString chain = "a";
    for (int i = 0; i < 500; ++i)
        chain += "=-1";
    inputs << chain;
    // Unanswered error boxes take OK: the run goes on, so every input is evaluated to its end.
    for (const QString &input : inputs) {
        core.NotPending = false;
        core.EvalExpr(input);
        const QString value = core.ResultText();
        EXPECT_FALSE(value.contains("{}") && !input.contains("{}")) << input.left(60).toStdString();
        if (!input.contains(m4) && !input.contains('p'))
            EXPECT_FALSE(value.contains(m4)) << input.left(60).toStdString();
    }
    EXPECT_FALSE(core.StopRun);
}

// A value that holds the marker itself can still come back as the same text; that step ends the evaluation.
TEST_F(Evaluator, AStepThatChangesNothingEndsTheEvaluation)
{
    const QString m4(QChar(4));
    // The operand pv followed by a lone marker reads this page value, which wraps back into the same text.
    core.pageValues["PV\""] = m4 + "&pv";
    core.EvalResult = QStringLiteral("before");
    boxes->msgBoxAnswers = {modal::vbOK};
    core.EvalExpr(m4 + m4 + "&pv" + m4 + "=1");
    ASSERT_EQ(boxes->count("MsgBox"), 1);
    EXPECT_EQ(boxes->lastPrompt().section("\r\n", 0, 0), "Bad expression");
    EXPECT_EQ(boxes->records.back().title, "Vexmoor");
    EXPECT_FALSE(core.StopRun);

    // Cancel stops the run as with every other script error.
    boxes->msgBoxAnswers = {modal::vbCancel};
    core.EvalExpr("(" + m4 + m4 + "&pv" + m4 + "=1)");
    EXPECT_EQ(boxes->count("MsgBox"), 2);
    EXPECT_TRUE(core.StopRun);
}

TEST_F(Evaluator, TruthAndTheTypeOfTheResult)
{
    EXPECT_TRUE(core.EvalExpr("a=1 AND b=2"));
    EXPECT_EQ(core.EvalResult.typeId(), QMetaType::Bool);
    EXPECT_FALSE(core.EvalExpr("a=1 AND b=3"));
    EXPECT_EQ(core.EvalResult.typeId(), QMetaType::Bool);

    // "&" in the expression keeps the joined text a text.
    core.EvalExpr("\"r: \" & (a=1)");
    EXPECT_EQ(core.EvalResult.typeId(), QMetaType::QString);
    EXPECT_EQ(core.ResultText(), "r: True");

    EXPECT_FALSE(core.EvalExpr("0"));
    EXPECT_TRUE(core.EvalExpr("\"abc\"")); // not a Boolean: the truth stays as it was
    core.EvalExpr("5-3");
    EXPECT_EQ(core.EvalResult.typeId(), QMetaType::Double);
}

TEST_F(Evaluator, CommaListsJoinWithCharacterTwo)
{
    EXPECT_EQ(core.eval("1,2,3"), "1" + C2 + "2" + C2 + "3");
    EXPECT_EQ(core.eval("a, s, \"x y\""), "1" + C2 + "ab" + C2 + "x y");
}

TEST_F(Evaluator, EmptyExpressionAndBadExpression)
{
    core.EvalResult = QStringLiteral("kept");
    EXPECT_TRUE(core.EvalExpr(""));
    EXPECT_EQ(core.ResultText(), "kept");
    EXPECT_EQ(boxes->count("MsgBox"), 0);

    boxes->msgBoxAnswers = {modal::vbOK};
    EXPECT_TRUE(core.EvalExpr("(1+2"));
    EXPECT_EQ(core.ResultText(), "kept");
    ASSERT_EQ(boxes->count("MsgBox"), 1);
    EXPECT_TRUE(boxes->records.back().prompt.startsWith("Bad expression\r\n"));
    EXPECT_EQ(boxes->records.back().title, "Vexmoor");
    EXPECT_EQ(boxes->records.back().buttons, modal::vbOKCancel);
    EXPECT_TRUE(core.StepTrace); // OK goes on in the step debugger
}

TEST_F(Evaluator, ErrorBoxCancelStopsTheRun)
{
    boxes->msgBoxAnswers = {modal::vbCancel};
    EXPECT_EQ(core.eval("nosuch"), "");
    EXPECT_EQ(boxes->lastPrompt().section("\r\n", 0, 0), "Variable nosuch is not found");
    EXPECT_TRUE(core.StopRun);
    EXPECT_FALSE(core.StepTrace);
    // A stopped run evaluates every operand to nothing.
    EXPECT_EQ(core.eval("a"), "");
}

TEST_F(Evaluator, QuietRunDoesNotStartTheDebugger)
{
    core.QuietRun = true;
    core.eval("nosuch");
    EXPECT_FALSE(core.StepTrace);
    core.QuietRun = false;
    core.QuietLookup = true;
    EXPECT_EQ(core.eval("nosuch"), "");
    EXPECT_EQ(boxes->count("MsgBox"), 1); // only the first, not the quiet look-up
}

TEST_F(Evaluator, PlaceholdersWrapValuesThatAreNotPlainNumbers)
{
    EXPECT_TRUE(RecordingCore::IsPlainNumber("7"));
    EXPECT_TRUE(RecordingCore::IsPlainNumber("0"));
    EXPECT_TRUE(RecordingCore::IsPlainNumber("2.5"));
    EXPECT_FALSE(RecordingCore::IsPlainNumber("10"));
    EXPECT_FALSE(RecordingCore::IsPlainNumber("2.50"));
    EXPECT_FALSE(RecordingCore::IsPlainNumber("a1"));
    EXPECT_FALSE(RecordingCore::IsPlainNumber("-12"));   // a sign would be cut as an operator
    EXPECT_FALSE(RecordingCore::IsPlainNumber("+3"));
    EXPECT_FALSE(RecordingCore::IsPlainNumber("1E+15")); // so would an exponent's sign
    EXPECT_FALSE(RecordingCore::IsPlainNumber(" 5"));
    // A cut-out value with blanks, quotes and operators stays one operand.
    core.set("x", "a \"q\" + b");
    EXPECT_EQ(core.eval("LEFT(x,3)&\"|\"&x"), "a \"|a \"q\" + b");
    EXPECT_EQ(core.eval("(10)*2"), "20");
}

TEST_F(Evaluator, StatementTextStaysAsGiven)
{
    QString expression = "2+3*4";
    core.EvalExpr(expression);
    EXPECT_EQ(expression, "2+3*4");
    // "{}" inside a literal is text, not the place of a cut-out piece.
    EXPECT_EQ(core.eval("\"{}\"&(a+1)"), "{}2");
}

TEST_F(Evaluator, NextSubExpressionPieces)
{
    struct Case { const char *in, *piece, *rest; } cases[] = {
        {"2+3*4", "3*4", "2+{}"},
        {"2 + 3 * 4", "", "2 + 3 * 4"},
        {"(a+b)*2", "a+b", "{}*2"},
        {"LEFT(s,2)", "s,2", "LEFT({})"},
        {"LEN(s)+1", "LEN(s)", "{}+1"},
        {"a=1 AND b=2", "a=1", "{} AND b=2"},
        {"x AND y OR z", "x AND y", "{} OR z"},
        {"a<=b+1", "b+1", "a<={}"},
        {"1,2", "1,2", ""},
    };
    for (const auto &c : cases) {
        QString e = c.in;
        EXPECT_EQ(core.NextSubExpression(e), c.piece) << c.in;
        EXPECT_EQ(e, c.rest) << c.in;
    }
}

TEST_F(Evaluator, Operands)
{
    core.ResultVar = "res";
    core.HostAppFolder = "/host/app/";
    core.pageValues["CMBCITY"] = "Paris";
    core.ListIndexValue = 4;
    core.ListItemValue = "item";
    const EvalCase cases[] = {
        {"007", "007"},
        {"&H10", "16"},
        {"&O17", "15"},
        {"1e3", "1e3"},
        {"TRUE", "True"},
        {"false", "False"},
        {"Me", "Me"},
        {"KVCANCEL", "0"},
        {"KVPREV", "1"},
        {"KVNEXT", "2"},
        {"KVFIN", "2"},
        {"RESULT", "res"},
        {"VBCRLF", "\r\n"},
        {"A", "1"},                // names are not case-sensitive
        {"cmbCity", "Paris"},      // a page value when no variable has the name
        {"cmbCity.Index", "4"},
        {"cmbCity.item", "item"},
        {"$APPPATH", "/host/app/"},
        {"VAR(n)", "1"},           // n holds the name a
        {"-LEN(\"ab\")", "2"},     // a minus in front of a call is lost
        {"&H1000", "4096"},
        {"&HFFFFFFFFFFFFFFFF", ""}, // beyond a 64-bit whole number: no value
        {"&O777777777777777777777", ""},
    };
    for (const EvalCase &c : cases) {
        QString op = c.expression;
        EXPECT_EQ(core.EvalOperand(op), QString::fromUtf8(c.value)) << c.expression;
    }
    QString path = "$PATH";
    EXPECT_EQ(core.EvalOperand(path), ProgramFolder::path() + "/WorkShop");
    QString lv = "$LVPATH";
    EXPECT_EQ(core.EvalOperand(lv), ProgramFolder::path());
    core.HostAppFolder.clear();
    QString app = "$APPPATH";
    EXPECT_TRUE(core.EvalOperand(app).startsWith(ProgramFolder::path() + "/")) << app.toStdString();
    core.projectFile = "/src/proj/Demo.vbp";
    app = "$APPPATH";
    EXPECT_EQ(core.EvalOperand(app), "/src/proj/");
    EXPECT_EQ(boxes->count("MsgBox"), 0);

    QString unknown = "VAR(\"nosuch\")";
    EXPECT_EQ(core.EvalOperand(unknown), "");
    EXPECT_EQ(boxes->lastPrompt().section("\r\n", 0, 0), "Variable nosuch is not found");
}

TEST_F(Evaluator, ScriptFunctionsObjectFunctionsAndArrays)
{
    core.functionValue = "42";
    EXPECT_EQ(core.eval("Twice(a)+1"), "43");
    ASSERT_EQ(core.statements.size(), 1);
    EXPECT_EQ(core.statements.at(0), "Call TWICE(a):");

    core.objectAnswers["XL"] = "sent";
    EXPECT_EQ(core.eval("xl(\"Open:a\")"), "sent|\"Open:a\")");

    core.declare("list()");
    EXPECT_EQ(core.eval("UBOUND(list)"), "-1");
    for (int i = 1; i <= 3; ++i)
        core.StoreArrayElement(core.ArraySlot("list"), i, QStringLiteral("v%1").arg(i));
    EXPECT_EQ(core.eval("UBOUND(list)"), "3");
    EXPECT_EQ(core.eval("list(2)"), "v2");
    EXPECT_EQ(core.eval("list(b)"), "v2");
    EXPECT_EQ(core.eval("list(9)"), ""); // beyond the end: nothing, and no message
    EXPECT_EQ(boxes->count("MsgBox"), 0);
    EXPECT_EQ(core.eval("list(0)"), "");
    EXPECT_EQ(boxes->lastPrompt().section("\r\n", 0, 0), "Array's Index Error.");
    core.eval("ERASE(list)");
    EXPECT_EQ(core.eval("UBOUND(list)"), "-1");
    EXPECT_EQ(core.eval("UBOUND(nolist)"), "");
    EXPECT_EQ(boxes->lastPrompt().section("\r\n", 0, 0), "Undeclared array.");
    EXPECT_EQ(core.statements.size(), 1); // none of these ran a script FUNCTION
}

TEST_F(Evaluator, TwentyArraysAtMost)
{
    core.declare("a1(),a2(),a3(),a4(),a5(),a6(),a7(),a8(),a9(),a10(),a11(),a12(),a13(),a14(),a15(),a16(),a17(),"
                 "a18(),a19(),a20(),a21()");
    EXPECT_EQ(core.ArraySlot("a20"), 20);
    EXPECT_EQ(core.ArraySlot("a21"), 21);
    core.StoreArrayElement(21, 1, "x");
    EXPECT_EQ(boxes->lastPrompt().section("\r\n", 0, 0), "You can use only 20 arrays.");
    EXPECT_EQ(core.eval("a21(1)"), "");
    EXPECT_EQ(boxes->lastPrompt().section("\r\n", 0, 0), "Index is out of bounds.");
}

// ---- variable store

TEST(ScriptStore, LocalsShadowGlobalsAndGoWithTheirCall)
{
    modal::ScopedScript boxes;
    RecordingCore core;
    core.declare("x,y");
    core.set("x", "global");
    core.set("y", "outer y");
    core.CallDepth = 2;
    QString dim = "DIMMx";
    core.DeclareVariables(dim);
    EXPECT_TRUE(core.VariableDirectory.contains("<(_X__2=" + QString(QChar(2)) + "003"));
    core.set("x", "local");
    EXPECT_EQ(core.eval("x"), "local");
    EXPECT_EQ(core.eval("y"), "outer y"); // not declared in the call: the outer one
    // The executor cuts the directory back when the call returns.
    core.VariableDirectory.truncate(core.VariableDirectory.indexOf("<(_X__2="));
    core.CallDepth = 0;
    EXPECT_EQ(core.eval("x"), "global");
    core.CallDepth = 2;
    EXPECT_EQ(core.eval("x"), "global");

    // A variable that only the call declared is gone with it.
    core.CallDepth = 1;
    const qsizetype mark = core.VariableDirectory.size();
    core.declare("onlyhere");
    EXPECT_EQ(core.eval("onlyhere"), "0");
    core.VariableDirectory.truncate(mark);
    core.CallDepth = 0;
    EXPECT_EQ(boxes->count("MsgBox"), 0);
    EXPECT_EQ(core.eval("onlyhere"), "");
    EXPECT_EQ(boxes->lastPrompt().section("\r\n", 0, 0), "Variable onlyhere is not found");
}

TEST(ScriptStore, DeclarationsConstantsAndTheirTextForms)
{
    modal::ScopedScript boxes;
    RecordingCore core;
    core.declare("Alpha, beta");
    const QString c2(QChar(2));
    EXPECT_EQ(core.VariableDirectory, "<(_ALPHA=" + c2 + "001<(_BETA=" + c2 + "002");
    EXPECT_EQ(core.eval("alpha"), "0"); // a fresh variable reads as 0
    core.set("alpha", "7");
    core.declare("ALPHA");
    EXPECT_EQ(core.ValueCount, 2); // the same name again: one entry, value reset
    EXPECT_EQ(core.eval("alpha"), "0");

    core.AddConstant("$DATA", "/srv/data/");
    core.AddConstant("Pi", "3.14000");
    EXPECT_EQ(core.eval("$data"), "/srv/data/");
    EXPECT_EQ(core.eval("PI"), "3.14000"); // a constant is never converted

    core.declare("list()");
    EXPECT_TRUE(core.VariableDirectory.endsWith("<(_LIST(=" + c2 + "003"));
    core.declare("list()");
    EXPECT_TRUE(core.VariableDirectory.endsWith("<(_LIST(=" + c2 + "004")); // a second array entry
    EXPECT_EQ(core.ArrayCount, 2);
    EXPECT_EQ(core.ArraySlot("list"), 1); // the first entry is found

    core.CallDepth = 2;
    core.declare("a()");
    EXPECT_TRUE(core.VariableDirectory.endsWith("<(_A(__2=" + c2 + "005"));
    EXPECT_EQ(boxes->count("MsgBox"), 0);

    QString shortText = "DIM";
    core.DeclareVariables(shortText);
    EXPECT_EQ(boxes->lastPrompt().section("\r\n", 0, 0), "DIM Operator DIM Error");
}

TEST(ScriptStore, MoreThan999VariablesAreRefused)
{
    modal::ScopedScript boxes;
    RecordingCore core;
    QStringList names;
    for (int i = 1; i <= 999; ++i)
        names << QStringLiteral("v%1").arg(i);
    core.declare(names.join(','));
    EXPECT_EQ(core.ValueCount, 999);
    EXPECT_EQ(boxes->count("MsgBox"), 0);
    core.set("v999", "last");
    EXPECT_EQ(core.eval("v999"), "last");
    core.declare("one_more");
    EXPECT_EQ(core.ValueCount, 999);
    EXPECT_TRUE(boxes->lastPrompt().startsWith("Too many variables"));
    EXPECT_FALSE(core.VariableDirectory.contains("ONE_MORE"));
    core.declare("v5"); // a declared name is still reset
    EXPECT_EQ(boxes->count("MsgBox"), 1);
}

TEST(ScriptStore, CommonConstantsOfTheLibrary)
{
    RecordingCore core;
    core.LoadCommonConstants("Title\r\n{COMMON}\r\n$DATA=/srv/data/\r\n$Who = me \r\nno dollar=1\r\n$=x\r\n}\r\n$LATER=1\r\n");
    QString v;
    EXPECT_TRUE(core.LookupVariable("$DATA", v));
    EXPECT_EQ(v, "/srv/data/");
    EXPECT_TRUE(core.LookupVariable("$who", v));
    EXPECT_EQ(v, " me ");
    EXPECT_FALSE(core.LookupVariable("NO DOLLAR", v));
    EXPECT_FALSE(core.LookupVariable("$LATER", v));
}

TEST(ScriptStore, GetParamsStatement)
{
    modal::ScopedScript boxes;
    RecordingCore core;
    core.declare("a,b,c,d");
    core.set("d", "keep");
    core.HostParams = QStringLiteral("1") + QChar(1) + "2" + QChar(2) + QChar(2) + "4";
    core.GetParamsStatement("a, b, undeclared, c, d");
    EXPECT_EQ(core.eval("a"), "1");
    EXPECT_EQ(core.eval("b"), "2");
    EXPECT_EQ(core.eval("c"), "4"); // the undeclared name took the empty value
    EXPECT_EQ(core.eval("d"), "keep"); // no value left
    core.set("a", "x");
    core.HostParams = QString(QChar(1)) + "first";
    core.GetParamsStatement("a");
    EXPECT_EQ(core.eval("a"), "first"); // a leading separator is dropped
}

TEST(ScriptStore, StatementListingOfTheErrorBox)
{
    const QString c1(QChar(1));
    EXPECT_EQ(RecordingCore::StatementListing("0200004x=1:-100009GOTF _F1:" + c1 + "LBL:0000005STOP:"),
              "x=1:\r\n" + c1 + "LBL:\r\nSTOP:\r\n");
    EXPECT_EQ(RecordingCore::StatementListing(c1 + "BROKEN"), c1 + "BROKEN Syntax Error\r\n");
    EXPECT_EQ(RecordingCore::StatementListing(""), "");
}

} // namespace
