// The step trace (what the debugger window shows and how its answers steer the run) and the script arrays.
#include "wizard/tests/ScriptExecFixture.h"

using orvane::HeadlessHost;
using orvane::ScriptHost;
using orvane::testing::ScriptExec;

namespace {

// left and top are fixed at 100 and 200 so tests can check that the run keeps the position the
// window reports back.
ScriptHost::TraceAnswer answer(int button, int line = 0, const QString &skip = {}, const QString &watch = {})
{
    ScriptHost::TraceAnswer a;
    a.button = button;
    a.currentLine = line;
    a.skipText = skip;
    a.watchText = watch;
    a.left = 100;
    a.top = 200;
    return a;
}

// The statement each shown window was opened for: the first of its lines, or empty for a window
// with none.
QStringList shownStatements(const HeadlessHost &host)
{
    QStringList out;
    for (const auto &t : host.traces)
        out << (t.lines.isEmpty() ? QString() : t.lines.first());
    return out;
}

class Trace : public ScriptExec {};

// With 3 in the skip box at x=1, x=2 and x=3 run unseen and the window returns at x=4. Go there
// stops at x=5, and Cancel lets x=6 run without the window.
TEST_F(Trace, SkipCountsAndLineChoice)
{
    const QStringList code{"DIM x", "DEBUG", "x=1", "x=2", "x=3", "x=4", "x=5", "x=6"};
    // Go with 3 in the skip box: two statements run without the window.
    host.traceAnswers = {answer(ScriptHost::TraceGo, 0, "3"), answer(ScriptHost::TraceGo), answer(ScriptHost::TraceCancel)};
    go(code);
    EXPECT_EQ(shownStatements(host), (QStringList{"x=1:", "x=4:", "x=5:"}));
    EXPECT_EQ(var("x"), "6");
    EXPECT_FALSE(run.StepTrace) << "Cancel ends tracing, the run goes on";
    // The left position from the answers is kept on the run.
    EXPECT_EQ(run.TraceLeft, 100);

    // The third line chosen (line number 2), empty skip box: stops again at the second statement from now.
    host.traces.clear();
    // currentLine 2 picks the third listed line, x=3, so x=2 runs unseen before the window
    // returns.
    host.traceAnswers = {answer(ScriptHost::TraceGo, 2), answer(ScriptHost::TraceCancel)};
    go(code);
    EXPECT_EQ(shownStatements(host), (QStringList{"x=1:", "x=3:"}));
    ASSERT_GE(host.traces.first().lines.size(), 3);
    EXPECT_EQ(host.traces.first().lines.at(1), "x=2:") << "the code behind the statement follows it";
    // The first window of this second run is placed at 2600, not at the 100 reported by the
    // previous run's answers.
    EXPECT_EQ(host.traces.first().left, 2600);
}

TEST_F(Trace, AbortEndsTheRun)
{
    // Abort in the first window: x=1 never runs, so x keeps its initial 0 and StopRun is set.
    host.traceAnswers = {answer(ScriptHost::TraceAbort)};
    go(QStringList{"DIM x", "DEBUG", "x=1", "x=2"});
    EXPECT_EQ(var("x"), "0");
    EXPECT_TRUE(run.StopRun);
}

TEST_F(Trace, SubOutRunsTheRestOfTheSubWithoutTheWindow)
{
    // Go at CALL S() shows the sub's first x=x+1. Sub Out there runs all three increments unseen,
    // and the window returns at x=x*10, so Cancel gives 3*10=30.
    host.traceAnswers = {answer(ScriptHost::TraceGo), answer(ScriptHost::TraceSubOut), answer(ScriptHost::TraceCancel)};
    go(QStringList{"DIM x", "SUB S()", "x=x+1", "x=x+1", "x=x+1", "END SUB", "DEBUG", "CALL S()", "x=x*10"});
    EXPECT_EQ(shownStatements(host), (QStringList{"CALL S():", "x=x+1:", "x=x*10:"}));
    EXPECT_EQ(var("x"), "30");

    // At the top level Sub Out is Go.
    host.traces.clear();
    host.traceAnswers = {answer(ScriptHost::TraceSubOut, 2), answer(ScriptHost::TraceCancel)};
    go(QStringList{"DIM x", "DEBUG", "x=1", "x=2", "x=3"});
    EXPECT_EQ(shownStatements(host), (QStringList{"x=1:", "x=3:"}));
}

TEST_F(Trace, WatchListAndWatchedExpression)
{
    // The watch text is evaluated and listed first, and the window shows again for the same
    // statement before it runs, so a is still 1.
    host.traceAnswers = {answer(ScriptHost::TraceGo, 0, {}, "a & \"!\""), answer(ScriptHost::TraceCancel)};
    go(QStringList{"DIM a, b", "a=1:b=\"x\"", "DEBUG(a,b,nosuch)", "a=2"});
    ASSERT_EQ(host.traces.size(), 2);
    // The DEBUG( arguments become the watch list, shown as one "name = value" line each, ending in
    // CRLF.
    EXPECT_EQ(host.traces.at(0).result, "a = 1\r\nb = x\r\nnosuch = \r\n");
    EXPECT_EQ(host.traces.at(1).lines.first(), "a=2:") << "the window comes back for the same statement";
    EXPECT_EQ(host.traces.at(1).result, "a & \"!\" = 1!\r\na = 1\r\nb = x\r\nnosuch = \r\n");
    EXPECT_EQ(run.TraceWatch, "a,b,nosuch");
    EXPECT_TRUE(errors().isEmpty()) << "a watched name that is no variable is shown empty";
}

TEST_F(Trace, ErrorBoxOkStartsTracingUnlessNoDebug)
{
    // nope is not declared, so its line raises an error box; accepting it starts tracing at the
    // next statement.
    go(QStringList{"DIM x", "nope=1", "x=1"});
    EXPECT_EQ(shownStatements(host), QStringList{"x=1:"});
    host.traces.clear();
    // NoDebug suppresses both the tracing after an error box and DEBUG( itself.
    run.NoDebug = true;
    go(QStringList{"DIM x", "nope=1", "x=1", "DEBUG(x)"});
    EXPECT_TRUE(host.traces.isEmpty());
}

TEST_F(Trace, ArraysGrowAndReportBadUse)
{
    // UBOUND of an array never stored to is -1. Storing at index 3 grows it to 3, leaving index 1
    // empty.
    go(QStringList{"DIM list(), n, e, u", "n = UBOUND(list)", "list(3)=\"c\"", "u = UBOUND(list)", "e = list(3) & list(1)"});
    EXPECT_EQ(var("n"), "-1");
    EXPECT_EQ(var("u"), "3");
    EXPECT_EQ(var("e"), "c");
    // Slots 0 to 3 exist after the store at index 3.
    EXPECT_EQ(run.ArraySlots[1].size(), 4);

    go(QStringList{"DIM arr(), u", "arr(1)=1:arr(2)=2:arr(3)=3", "ERASE(arr)", "u = UBOUND(arr)"});
    EXPECT_EQ(var("u"), "-1");
    EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();

    // Reading from an array with nothing stored raises an index error.
    go(QStringList{"DIM arr(), v", "v = arr(0)"});
    EXPECT_EQ(errors(), QStringList{"Array's Index Error."});
    boxes->records.clear();
    // Reading past the end of a filled array gives empty text with no error.
    go(QStringList{"DIM arr(), v", "arr(1)=1", "v = arr(9)"});
    EXPECT_EQ(var("v"), "");
    EXPECT_TRUE(errors().isEmpty());

    // The twenty-first array of a run cannot store.
    QStringList many{"DIM x"};
    // 21 arrays are declared, but only the first 20 can hold values. Storing to a21 raises the
    // error while a20 works.
    for (int i = 1; i <= 21; ++i)
        many << QStringLiteral("DIM a%1()").arg(i);
    many << "a21(1)=5" << "a20(1)=6" << "x=a20(1)";
    go(many);
    EXPECT_EQ(errors(), QStringList{"You can use only 20 arrays."});
    EXPECT_EQ(var("x"), "6");
}

} // namespace
