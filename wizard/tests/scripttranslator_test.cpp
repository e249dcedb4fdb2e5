// The statement translator: compaction, the record format, structured statements and their messages.
#include "platform/modal/Modal.h"
#include "wizard/tests/ScriptTestCore.h"

#include <gtest/gtest.h>

using orvane::testing::RecordingCore;

namespace {

const QString L = QString(QChar(1)); // label records begin with character 1
const QString T = QStringLiteral("\t");

class Translator : public ::testing::Test {
protected:
    modal::ScopedScript boxes;
    RecordingCore core;

    // Compacts and translates a code text, as the executor does.
    QString translate(const QString &code)
    {
        QString text = code;
        core.CompactCode(text);
        return core.TranslateCode(text);
    }
    QString firstMessage() { return boxes->lastPrompt().section("\r\n", 0, 0); }
};

TEST_F(Translator, Compaction)
{
    struct Case { const char *in, *out; } cases[] = {
        {"x = 1 : y = 2", "x=1:y=2:"},
        {"IF a OR (b) THEN", "IF a OR (b) THEN:"},
        {"IF (x) THEN", "IF(x) THEN:"},
        {"NOT (x)", "NOT(x):"},
        {"x AND (y)", "x AND (y):"},
        {"a  b   c", "a b c:"},
        {"s = \"a  +  b\"", "s=\"a  +  b\":"},
        {"x=1 ' note\ty=2", "x=1 \ty=2:"},     // a comment goes up to the line end
        {"x=1 ' note", "x=1 ' note:"},         // on the last line it stays
        {"s = [[a + b]]", "s=[[a + b]]:"},     // a literal keeps its blanks
        {"f( a , b )", "f(a , b):"},   // a comma is no operator here
        {"ab", "ab"},                          // shorter than 3: trimmed only
    };
    for (const auto &c : cases) {
        QString code = c.in;
        EXPECT_EQ(core.CompactCode(code), QString::fromLatin1(c.out)) << c.in;
    }
    QString code = "x=1 : y=2";
    core.CompactCode(code);
    EXPECT_EQ(code, "x=1:y=2"); // the argument keeps the text without the colon
    EXPECT_EQ(boxes->count("MsgBox"), 0);
    code = "s=[[open";
    core.CompactCode(code);
    EXPECT_EQ(firstMessage(), "There are not ']]' symbols.");
}

TEST_F(Translator, StatementRecords)
{
    struct Case { const char *code, *records; } cases[] = {
        {"x = 1 : y = 2", "0200004x=1:0200004y=2:::"},
        {"x+=1", "0300005x+=1:::"},
        {"s&=t", "0300005s&=t:::"},
        {"f(1)", "-102005f(1):::"},
        {"CALL f(1)", "-100010CALL f(1):::"},
        {"STOP", "0000005STOP:::"},
        {"EXIT", "0000005EXIT:::"},
        {"STEP", "0000005STEP:::"},
        {"VAR(n)=5", "0700009VAR(n)=5:::"},
        {"=a,b", "0100005=a,b:::"},
        {"DIM a,b", "-100008DIM a,b:::"},
        {"x", "::"},                         // shorter than 2 with its colon: dropped
    };
    for (const auto &c : cases)
        EXPECT_EQ(translate(c.code), QString::fromLatin1(c.records)) << c.code;
    EXPECT_EQ(translate("Label1:"), L + "LABEL1:::");
    EXPECT_EQ(translate("ab"), L + "AB:::");
    EXPECT_EQ(translate("Done:" + T + "x=1"), L + "DONE:0200004x=1:::");
    EXPECT_EQ(translate("s = [[one" + T + "two]]"), "0200014s=[[one\ttwo]]:::");
    EXPECT_EQ(translate("msg = \"a:b\" + _" + T + "\"c\""), "0400014msg=\"a:b\"+\"c\":::");
    EXPECT_EQ(translate("msg = \"a\" _" + T + "& x"), "0400010msg=\"a\"&x:::");
    EXPECT_EQ(boxes->count("MsgBox"), 0) << boxes->lastPrompt().toStdString();
}

// A ":" or ")" inside a string is text: only the separators outside strings end a statement.
TEST_F(Translator, StringsKeepTheirColons)
{
    struct Case { QString code, records; } cases[] = {
        {"x = \":start\"", "0200011x=\":start\":::"},
        {"x = \"mid:dle\"", "0200012x=\"mid:dle\":::"},
        {"x = \"...with:\"", "0200013x=\"...with:\":::"},
        {"x = \"a\"\"b:c\"", "0200011x=\"a\"\"b:c\":::"},           // a doubled quote stays inside
        {"x = \"\"\":\"\"\"", "0200010x=\"\"\":\"\"\":::"},
        {"MSGBOX(\"quote: \" & x)", "-107020MSGBOX(\"quote: \"&x):::"},
        {"x = \"a:b\" : y = \":\"", "0200008x=\"a:b\":0200006y=\":\":::"},  // the real separator still cuts
        {"x = \"a:\"" + T + "Done:", "0200007x=\"a:\":" + L + "DONE:::"},
        {"IF a THEN x = \"b:c\"", "-100027IF a THEN 0200008x=\"b:c\":::::"},
        {"VAR(\"x)\" & n) = 5 : y = 1", "1200014VAR(\"x)\"&n)=5:0200004y=1:::"},   // VAR( ends at a ")" outside strings
        {QString::fromUtf8("s = \"Привет: 🙂\""), QString::fromUtf8("0200015s=\"Привет: 🙂\":::")},
    };
    for (const auto &c : cases) {
        core.ResetTranslator();
        EXPECT_EQ(translate(c.code), c.records) << c.code.toStdString();
    }
    EXPECT_EQ(boxes->count("MsgBox"), 0) << boxes->lastPrompt().toStdString();
}

// A string left open is reported, at a line end and at the end of the text alike, and the statements around it
// are kept; nothing hangs or goes quadratic on a line of 100,000 characters.
TEST_F(Translator, OpenStringsAndHugeLines)
{
    struct Case { QString code, records; int messages; } cases[] = {
        {"s = \"open:" + T + "y = 2", "0200004y=2:::", 1},
        {"x = 1 : s = \"open:", "0200004x=1:::", 1},
        {"x = 1 : s = \"a\"\"", "0200004x=1:::", 1},
        {"s = \"a\"\"" + T + "y = \"b:\"", "0200007y=\"b:\":::", 1},
        {"s = \"a\"\"\"" + T + "y = \"b:\"", "0200008s=\"a\"\"\":0200007y=\"b:\":::", 0}, // "a""" is closed
    };
    for (const auto &c : cases) {
        core.ResetTranslator();
        const int before = boxes->count("MsgBox");
        EXPECT_EQ(translate(c.code), c.records) << c.code.toStdString();
        EXPECT_EQ(boxes->count("MsgBox"), before + c.messages) << c.code.toStdString();
        if (c.messages > 0)
            EXPECT_EQ(firstMessage(), "There is not a pair for \" symbol.") << c.code.toStdString();
    }

    // Many short statements on one line: every one is cut at its own separator.
    QString many;
    for (int i = 0; i < 12500; ++i)
        many += "x=\"a:b\":";
    ASSERT_GE(many.size(), 100000);
    core.ResetTranslator();
    const int before = boxes->count("MsgBox");
    EXPECT_EQ(translate(many).count("0200008x=\"a:b\":"), 12500);
    EXPECT_EQ(boxes->count("MsgBox"), before);

    // One string of 100,000 characters full of colons: refused as too long, not split.
    const QString huge = "x = \"" + QString(100000, ':') + "\"";
    EXPECT_EQ(translate(huge), "::");
    EXPECT_TRUE(firstMessage().startsWith("Statement is too long")) << firstMessage().toStdString();

    // 100,001 quotes: the last string stays open.
    EXPECT_EQ(translate("x = " + QString(100001, '"') + T + "y = 2"), "0200004y=2:::");
    EXPECT_EQ(firstMessage(), "There is not a pair for \" symbol.");
}

TEST_F(Translator, IfBlocks)
{
    EXPECT_EQ(translate("IF a=1 THEN b=2"), "-100025IF a=1 THEN 0200004b=2:::::");
    EXPECT_EQ(core.IfLevel, 0);

    const QString block = translate("IF a=1 THEN" + T + "x=1" + T + "ELSE" + T + "x=2" + T + "END IF");
    EXPECT_EQ(block, "0000012IF a=1 THEN:-100007GO _I1:::0200004x=1:-100009GOTN _I1:::0000005ELSE:" + L +
                         "_I1:0200004x=2:0000007END IF:" + L + "_I1:::");
    EXPECT_EQ(core.IfLevel, 0);

    const QString chain = translate("IF a THEN" + T + "x=1" + T + "ELSEIF b THEN" + T + "x=2" + T + "END IF");
    EXPECT_EQ(chain, "0000010IF a THEN:-100007GO _I1:::0200004x=1:-100009GOTN _I1:::" + L +
                         "_I1:0000010IF b THEN:-100007GO _I1:::0200004x=2:0000007END IF:" + L + "_I1:::");

    // Inside a FUNCTION, a one-line IF that exits the function becomes a block.
    const QString fn = translate("FUNCTION f(a)" + T + "IF a THEN EXIT FUNCTION" + T + "f=1" + T + "END FUNCTION");
    EXPECT_EQ(fn, "-100009SUB f(a):-100006DIM F:0000010IF a THEN:-100007GO _I1:::-105008CSTR(F):-100009EXIT SUB:"
                  "0000007END IF:" + L + "_I1:0200004f=1:-105008CStr(F):::0000008END SUB:::");
    EXPECT_EQ(boxes->count("MsgBox"), 0) << boxes->lastPrompt().toStdString();
}

TEST_F(Translator, Loops)
{
    const QString forLoop = translate("FOR i=1 TO 3" + T + "x=x+i" + T + "NEXT");
    EXPECT_EQ(forLoop, "0200004i=1:-100012GOTF _F_1_1:" + L + "_F1_1:0200012i=i+STEP(1):" + L +
                           "_F_1_1:0000013IF i<=3 THEN:-100007GO _I1:::0200006x=x+i:-100011GOTB _F1_1:"
                           "0000007END IF:" + L + "_I1:" + L + "_F0_1:::");
    EXPECT_EQ(core.LoopLevel, 0);
    EXPECT_EQ(core.LoopSerial, 1);

    const QString down = translate("FOR i=10 TO 1 STEP -1" + T + "NEXT i");
    EXPECT_TRUE(down.contains("0200013i=i+STEP(-1):")) << down.toStdString();
    EXPECT_TRUE(down.contains("0000013IF i>=1 THEN:")) << down.toStdString();
    EXPECT_TRUE(down.contains(L + "_F1_2:")); // the second outermost loop of the run

    const QString whileLoop = translate("WHILE n<3" + T + "IF n=1 THEN CONTINUE" + T + "n=n+1" + T + "EXIT WHILE" + T + "WEND");
    EXPECT_EQ(whileLoop, L + "_F1_3:0000012IF n<3 THEN:-100007GO _I1:::-100032IF n=1 THEN -100011GOTB _F1_3:::"
                             "0200006n=n+1:-100011GOTF _F0_3:::-100011GOTB _F1_3:0000007END IF:" + L + "_I1:" + L +
                             "_F0_3:::");
    EXPECT_EQ(boxes->count("MsgBox"), 0) << boxes->lastPrompt().toStdString();
}

TEST_F(Translator, SelectCase)
{
    const QString sel = translate("SELECT CASE x" + T + "CASE 1, 2" + T + "y=1" + T + "CASE ELSE" + T + "y=0" + T +
                                  "END SELECT");
    EXPECT_EQ(sel, "-105010PUSH(1,x):0000012CASE 1,1, 2:-100007GO _S1:::0200004y=1:-100009GOTN _S1:::" + L +
                       "_S1:0200004y=0:0000007END IF:" + L + "_S1:::");
    EXPECT_EQ(core.SelectSerial, 0);

    // An inner SELECT ending inside a CASE branch writes _S1 again; the outer CASE then writes no GOTN _S1.
    const QString nested = translate("SELECT CASE a" + T + "CASE 1" + T + "SELECT CASE b" + T + "CASE 2" + T +
                                     "y=2" + T + "END SELECT" + T + "CASE 3" + T + "y=3" + T + "END SELECT");
    EXPECT_EQ(nested, "-105010PUSH(1,a):0000009CASE 1,1:-100007GO _S1:::-105010PUSH(2,b):0000009CASE 2,2:"
                      "-100007GO _S2:::0200004y=2:0000007END IF:" + L + "_S2:" + L + "_S1:0000009CASE 1,3:"
                      "-100007GO _S1:::0200004y=3:0000007END IF:" + L + "_S1:::");
    EXPECT_EQ(boxes->count("MsgBox"), 0) << boxes->lastPrompt().toStdString();
}

TEST_F(Translator, Messages)
{
    struct Case { const char *code, *message; } cases[] = {
        {"x=(1", "Brackets Error."},
        {"END IF", "End If operator error."},
        {"NEXT", "NEXT: without For or While operators"},
        {"WEND", "WEND: without For or While operators"},
        {"CASE 1", "Select Case: error"},
        {"CASE ELSE", "Select Case: error"},
        {"END SELECT", "Select Case: error"},
        {"EXIT FUNCTION", "There is no Function for Exit Function operator."},
        {"END FUNCTION", "There is no Function for End Function operator."},
        {"FUNCTION x", "Error Function definition"},
        {"FOR i=1", "Syntax Error Use:For i=1 to 12 [step=-1]"},
        {"FOR i TO 3", "Syntax Error Use:For i=1 to 12 [step=-1]"},
        {"FOR i=1 TO ", "Syntax Error Use:For i=1 to 12 [step=-1]"},
    };
    for (const auto &c : cases) {
        core.ResetTranslator();
        const int before = boxes->count("MsgBox");
        translate(c.code);
        EXPECT_EQ(boxes->count("MsgBox"), before + 1) << c.code;
        EXPECT_EQ(firstMessage(), c.message) << c.code;
        EXPECT_EQ(boxes->records.back().title, "Vexmoor");
    }
    core.ResetTranslator();
    translate("s=\"open" + T + "y=2");
    EXPECT_EQ(firstMessage(), "There is not a pair for \" symbol.");
}

TEST_F(Translator, ErrorsShowTheStatementAndWhatFollows)
{
    const QString out = translate("x=(1" + T + "y=2");
    EXPECT_EQ(boxes->lastPrompt(), "Brackets Error.\r\nx=(1:\r\ny=2\r\n");
    EXPECT_EQ(out, "0200004y=2:::"); // the faulty statement is left out, the next one is kept
    EXPECT_TRUE(core.CurrentStatement.isEmpty());

    boxes->msgBoxAnswers = {modal::vbCancel};
    const QString stopped = translate("x=(1" + T + "y=2");
    EXPECT_TRUE(core.StopRun);
    EXPECT_EQ(stopped, "::"); // Cancel stops the translation at once
}

TEST_F(Translator, Comments)
{
    // A text that ends inside a block comment gives what was translated, without the end mark.
    EXPECT_EQ(translate("x=1" + T + "/* open"), "0200004x=1:");
    EXPECT_EQ(translate("/* note */" + T + "x=1"), "0200004x=1:::");
    EXPECT_EQ(translate("/* two" + T + "lines */x=1"), "0200004x=1:::");
    // Code in front of a comment on the same line stays code.
    EXPECT_EQ(translate("x=1 /* why */" + T + "y=2"), "0200004x=1:0200004y=2:::");
    // A quote inside a comment does not open a string.
    EXPECT_EQ(translate("/* say \" */" + T + "y=2"), "0200004y=2:::");
    EXPECT_EQ(boxes->count("MsgBox"), 0) << boxes->lastPrompt().toStdString();
}

TEST_F(Translator, FixedWidthFieldsAreNeverOverrun)
{
    const QString longText = QString(995, 'a');
    const QString fits = translate("s=\"" + longText.left(994) + "\"");
    EXPECT_TRUE(fits.startsWith("0200999s=\"")) << fits.left(20).toStdString();
    EXPECT_EQ(boxes->count("MsgBox"), 0);

    const QString tooLong = translate("s=\"" + longText + "\"");
    EXPECT_EQ(tooLong, "::");
    EXPECT_TRUE(firstMessage().startsWith("Statement is too long (1000 characters; 999 at most)"));

    const QString longName = QString(100, 'n');
    EXPECT_EQ(translate(longName + "=1"), "::");
    EXPECT_TRUE(firstMessage().startsWith("Statement is too long before its first"));
    EXPECT_EQ(boxes->count("MsgBox"), 2);
}

TEST_F(Translator, TwoDigitsAndStatementListingReadRecordsBack)
{
    const QString records = translate("x = 1" + T + "GOTO done" + T + "done:");
    EXPECT_EQ(RecordingCore::StatementListing(records), "x=1:\r\nGOTO done:\r\n" + L + "DONE:\r\n");
}

} // namespace
