// The statement executor: assignments and result statements, the structured statements as the translator
// hands them over, SUBs and FUNCTIONs, jumps, the words that end a run, and the executor's messages.
#include "wizard/tests/ScriptExecFixture.h"

#include <cstdlib>

using orvane::testing::ScriptExec;

namespace {

// CRLF is what a tab inside a [[ ]] literal turns into, as the s=[[a + b\tc]] case shows.
const QString CRLF = QStringLiteral("\r\n");

class Executor : public ScriptExec {};

TEST_F(Executor, AssignmentsStoreTheirValues)
{
    struct Case {
        QStringList code;
        const char *name;
        QString value;
    } cases[] = {
        {{"DIM x, y", "x=1:y=x+1"}, "y", "2"},
        {{"DIM x", "x = 3", "x += 5"}, "x", "8"},
        {{"DIM s, t", "s=\"ab\"", "t=\"cd\"", "s &= t"}, "s", "abcd"},
        {{"DIM x", "x=10", "x -= 4", "x *= 3", "x /= 2"}, "x", "9"},
        {{"DIM s", "s=[[a + b\tc]]"}, "s", "a + b" + CRLF + "c"},
        {{"DIM i", "i=4", "i++"}, "i", "5"},
        {{"DIM i", "i=4", "i--"}, "i", "3"},
        {{"DIM name, abc", "name=\"abc\"", "VAR(name)=7"}, "abc", "7"},
        {{"DIM s", "s=\"Привет 🙂\""}, "s", QStringLiteral("Привет 🙂")},
    };
    // Each case runs as its own go() call. The records are cleared afterwards so the next case's
    // error check sees only its own boxes. Example: x=10, x-=4 gives 6, x*=3 gives 18 and x/=2
    // gives 9.
    for (const auto &c : cases) {
        go(c.code);
        EXPECT_EQ(var(c.name), c.value) << c.code.join(" | ").toStdString();
        EXPECT_TRUE(errors().isEmpty()) << c.code.join(" | ").toStdString() << errors().join("; ").toStdString();
        boxes->records.clear();
    }
}

TEST_F(Executor, ResultStatementsAppendEachItem)
{
    // RESULT=abc sets the result to "v", and "=1,2" appends each comma-separated item, which gives
    // "v12".
    go(QStringList{"DIM abc", "abc=\"v\"", "RESULT=abc", "=1,2"});
    EXPECT_EQ(run.ResultVar, "v12");
    // "=1+2" gives "12", not 3: the + splits the statement into the items 1 and 2, which are
    // appended one after the other.
    go(QStringList{"=1+2"});
    EXPECT_EQ(run.ResultVar, "12") << "a + separates items of a result statement";
    go(QStringList{"DIM a, b", "a=\"x\":b=\"y\"", "=a & b"});
    EXPECT_EQ(run.ResultVar, "xy");
}

TEST_F(Executor, StructuredStatements)
{
    struct Case {
        QStringList code;
        const char *name;
        const char *value;
    } cases[] = {
        {{"DIM x, y", "x=2", "IF x=1 THEN", "y=\"one\"", "ELSEIF x=2 THEN", "y=\"two\"", "ELSE", "y=\"many\"", "END IF"}, "y", "two"},
        {{"DIM x, y", "x=5", "IF x=1 THEN", "y=\"one\"", "ELSE", "y=\"many\"", "END IF"}, "y", "many"},
        {{"DIM x, y", "x=1", "IF x=1 THEN y=7"}, "y", "7"},
        {{"DIM x, y", "x=0", "IF x=1 THEN y=7"}, "y", "0"},
        {{"DIM i, s", "FOR i = 1 TO 10", "s = s + i", "NEXT"}, "s", "55"},
        {{"DIM i, s", "s=\"\"", "FOR i = 1 TO 10 STEP 3", "s = s & i", "NEXT"}, "s", "14710"},
        {{"DIM i, s", "s=\"\"", "FOR i = 5 TO 1 STEP -2", "s = s & i", "NEXT"}, "s", "531"},
        {{"DIM i, s", "s=\"\"", "FOR i = 1 TO 10", "IF i=4 THEN", "EXIT FOR", "END IF", "s = s & i", "NEXT"}, "s", "123"},
        {{"DIM i, j, s", "s=\"\"", "FOR i = 1 TO 3", "FOR j = 1 TO 2", "s = s & i & j", "NEXT", "NEXT"}, "s", "111221223132"},
        {{"DIM i", "WHILE i < 7", "i = i + 2", "WEND"}, "i", "8"},
        {{"DIM x, y", "x=\"a\"", "SELECT CASE x", "CASE \"b\", \"a\"", "y=1", "CASE ELSE", "y=2", "END SELECT"}, "y", "1"},
        {{"DIM x, y", "x=\"A\"", "SELECT CASE x", "CASE \"a\"", "y=1", "CASE ELSE", "y=2", "END SELECT"}, "y", "2"},
        {{"DIM x, y", "x=3", "SELECT CASE x", "CASE (3)", "y=\"paren\"", "END SELECT"}, "y", "paren"},
        {{"DIM x, y", "x=4", "SELECT CASE x", "CASE (3), (4)", "y=\"second\"", "END SELECT"}, "y", "second"},
        {{"DIM x", "GOTO done", "x=1", "done:", "x=x+10"}, "x", "10"},
        {{"DIM n", "again:", "n=n+1", "IF n<3 THEN GOTO again"}, "n", "3"},
        {{"DIM x", "x=1", "STEP", "x=2"}, "x", "2"},
    };
    // Worked cases: STEP 3 visits 1, 4, 7, 10, giving "14710"; 5 TO 1 STEP -2 gives "531"; WHILE
    // goes 2, 4, 6, 8 and stops at 8; CASE "a" does not match "A"; GOTO done skips x=1, so x=0+10;
    // a lone STEP does not stop the run.
    for (const auto &c : cases) {
        go(c.code);
        EXPECT_EQ(var(c.name), QString::fromUtf8(c.value)) << c.code.join(" | ").toStdString();
        EXPECT_TRUE(errors().isEmpty()) << c.code.join(" | ").toStdString() << errors().join("; ").toStdString();
        boxes->records.clear();
    }
}

TEST_F(Executor, SubsAndFunctions)
{
    // The parameter p is also readable as the local "P__1", and VAR reads it by that name; after
    // the call returns, the local is gone and the call depth is back to 0.
    go(QStringList{"DIM seen", "SUB A(p)", "seen = p & \"/\" & VAR(\"P__1\")", "END SUB", "CALL A(5)"});
    EXPECT_EQ(var("seen"), "5/5");
    EXPECT_EQ(run.CallDepth, 0);
    EXPECT_EQ(var("P__1"), "<undeclared>") << "the parameter's local goes with the call";

    // A FUNCTION returns what was assigned to its own name: Twice(21) gives 42, plus 1 is 43; Fact
    // recurses ten levels deep to 3628800.
    go(QStringList{"DIM r", "FUNCTION Twice(v)", "Twice = v * 2", "END FUNCTION", "r = Twice(21) + 1"});
    EXPECT_EQ(var("r"), "43");

    go(QStringList{"DIM r", "FUNCTION Fact(n)", "IF n <= 1 THEN", "Fact = 1", "ELSE", "Fact = n * Fact(n - 1)",
                   "END IF", "END FUNCTION", "r = Fact(10)"});
    EXPECT_EQ(var("r"), "3628800");

    // Walk(1,2) appends "1" and leaves through EXIT SUB; Walk(3,4) appends "34"; then "!" follows,
    // giving "134!".
    go(QStringList{"DIM s", "s=\"\"", "SUB Walk(a, b)", "s = s & a", "IF a = 1 THEN", "EXIT SUB", "END IF", "s = s & b",
                   "END SUB", "CALL Walk(1, 2)", "CALL Walk(3, 4)", "s = s & \"!\""});
    EXPECT_EQ(var("s"), "134!") << "EXIT SUB goes on behind the call";

    go(QStringList{"DIM g", "g=\"\"", "SUB Loop3()", "DIM i", "FOR i = 1 TO 3", "g = g & i", "NEXT", "END SUB", "CALL Loop3()",
                   "CALL Loop3()"});
    EXPECT_EQ(var("g"), "123123") << "a loop inside a SUB jumps back within the SUB's body";
    EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
}

// A FUNCTION used in an expression is called with its argument values as they are, whatever quotes, colons
// and parentheses they hold.
TEST_F(Executor, FunctionArgumentsHoldingQuotesAndColons)
{
    // y holds a"b:( because the doubled quote in the literal stands for one quote; the cases check
    // that such characters reach the FUNCTION unchanged.
    const QStringList functions{"DIM r, y", "y = \"a\"\"b:(\"",
                                "FUNCTION Tag(a)", "Tag = \"[\" & a & \"]\"", "END FUNCTION",
                                "FUNCTION Two(a, b)", "Two = a & \"|\" & b", "END FUNCTION"};
    struct Case {
        const char *call, *value;
    } cases[] = {
        {"r = Tag(\"q\"\"uote: \")", "[q\"uote: ]"},
        {"r = Tag(\"a\"\"b\")", "[a\"b]"},
        {"r = Tag(\"\"\"\")", "[\"]"},
        {"r = Tag(\"with:\")", "[with:]"},
        {"r = Tag(y)", "[a\"b:(]"},
        {"r = Tag(y & \"c\")", "[a\"b:(c]"},
        {"r = Two(\"q\"\"u:ote\", \"b:\"\"\")", "q\"u:ote|b:\""},
        {"r = Tag(Tag(\"x:\"\"y)\"))", "[[x:\"y)]]"},
        {"r = \"quote: \" & Tag(y) & \":\"", "quote: [a\"b:(]:"},
    };
    for (const auto &c : cases) {
        go(functions + QStringList{c.call});
        EXPECT_EQ(var("r"), c.value) << c.call;
        EXPECT_TRUE(errors().isEmpty()) << c.call << ": " << errors().join("; ").toStdString();
        boxes->records.clear();
    }
}

// The called SUB's position is the call's own: a FUNCTION that the arguments call enters its SUB meanwhile.
TEST_F(Executor, CallWhoseArgumentCallsAFunction)
{
    // Show, Twice and Other are declared in this order, and each case appends its calls to these
    // declarations.
    const QStringList subs{"DIM seen", "seen=\"\"", "SUB Show(a, b)", "seen = seen & a & \"/\" & b & \";\"", "END SUB",
                           "FUNCTION Twice(v)", "Twice = v * 2", "END FUNCTION",
                           "SUB Other(a, b)", "seen = seen & \"other;\"", "END SUB"};
    struct Case {
        QStringList calls;
        const char *seen;
    } cases[] = {
        {{"CALL Show(Twice(4), 1)"}, "8/1;"},
        {{"CALL Show(1, Twice(Twice(2)))", "CALL Show(2, 3)"}, "1/8;2/3;"},
        {{"DIM i", "FOR i = 1 TO 2", "CALL Show(Twice(i), i)", "NEXT"}, "2/1;4/2;"},
    };
    // Show(Twice(4),1) records "8/1;", and Twice(Twice(2)) is 8. After every case the call depth
    // is 0 and the call stack is empty, so nested calls made from arguments are fully unwound.
    for (const auto &c : cases) {
        go(subs + c.calls);
        EXPECT_EQ(var("seen"), c.seen) << c.calls.join(" | ").toStdString();
        EXPECT_EQ(run.CallDepth, 0);
        EXPECT_TRUE(run.CallStack.isEmpty());
        EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
        boxes->records.clear();
    }
}

TEST_F(Executor, CallMatchesTheWholeSubName)
{
    // FUNC is only the tail of MYFUNC and does not match it, so the call fails and x keeps 0.
    go(QStringList{"DIM x", "SUB MYFUNC(a)", "x = a", "END SUB", "CALL FUNC(1)"});
    EXPECT_EQ(var("x"), "0");
    EXPECT_EQ(errors(), QStringList{"Calling Sub Error."});
}

TEST_F(Executor, BadScriptsEndWithTheirMessages)
{
    struct Case {
        QStringList code;
        const char *message;
    } cases[] = {
        {{"y=1"}, "y=1: Unknown Variable"},
        {{"CALL Nope(1)"}, "Calling Sub Error."},
        {{"CALL Later()", "SUB Later()", "END SUB"}, "Calling Sub Error."},
        {{"CALL NoParens"}, "Calling Sub Error."},
        {{"FOO(1)"}, "FOO(1): Unknown Function"},
        {{"a b"}, "a b: *** Unknown function ***"},
        {{"EXIT SUB"}, "EXIT SUB: *** Unknown function ***"},
        {{"SUB Broken", "END SUB"}, "Sub Declaration error."},
        {{"SUB Open()", "x=1"}, "End Sub not found."},
        {{"SUB One()", "SUB Two()", "END SUB"}, "Sub Declaration without previous End Sub."},
        {{"DIM list()", "list(0)=\"x\""}, "LIST Bad expression."},
        {{"DIM list(), x", "x=\"a\"", "list(x)=1"}, "LIST Array index is not numeric."},
        {{"DIM list()", "list(\"a\")=1"}, "list(\"a\")=1: Unknown Function"}, // a quote before ")=": no assignment
        {{"GOTO nowhere"}, "Label NOWHERE: not found"},
        {{"DIM x", "IF x=1 THEN", "x=2"}, "Label _I1: not found"},
        {{"DIM i", "FOR i = 5 TO 1", "i=0"}, "Label _I1: not found"},
        {{"END IF"}, "End If operator error."},
        {{"NEXT"}, "NEXT: without For or While operators"},
        {{"DIM x", "SUB A()", "IF x=1 THEN", "END SUB"}, "End If operator is not found."},
        {{"DIM x", "SUB A()", "WHILE x<1", "END SUB"}, "Next or Wend operators are not found."},
        {{"DIM x", "x="}, "x=: Error operation"},
    };
    // The check asks only that the expected message be among the reported ones, not that it be the
    // only one. "_I1" is the end label of an unfinished IF or FOR block, which the search cannot
    // find.
    for (const auto &c : cases) {
        go(c.code);
        const QStringList e = errors();
        EXPECT_TRUE(e.contains(QString::fromUtf8(c.message)))
            << c.code.join(" | ").toStdString() << " gave: " << e.join("; ").toStdString();
        boxes->records.clear();
    }
}

TEST_F(Executor, JumpTargetsInOtherSections)
{
    // A backward jump whose label is in no earlier part of this code ends the call and is looked for in the
    // next code handed over; so is a forward jump that runs past the end.
    run.StartRun();
    // The backward jump to LATER finds no label in this code, so the executor stores character 1
    // plus "LATER:" as the target and switches to label search mode 2.
    QString first = "DIM x\tGOTB LATER"; // generated jumps carry upper-case labels
    run.RunStatements(first);
    EXPECT_EQ(run.LabelSearchMode, 2);
    EXPECT_EQ(run.JumpTarget, QChar(1) + QStringLiteral("LATER:"));
    QString second = "x=1\tlater:\tx=x+10";
    // In the second code the search passes over x=1, finds "later:" regardless of case, returns to
    // mode 0 and runs x=x+10 on 0.
    run.RunStatements(second);
    EXPECT_EQ(run.LabelSearchMode, 0);
    EXPECT_EQ(var("x"), "10");

    // Inside a SUB a missing target is reported, and the records behind it are passed over.
    go(QStringList{"DIM x", "SUB S()", "GOTO gone", "x=1", "END SUB", "CALL S()", "x=x+5"});
    // Inside a SUB the missing label is reported with this message, and the call unwinds to depth
    // 0.
    EXPECT_EQ(errors(), QStringList{"There is not exists End if or Next operator"});
    EXPECT_EQ(run.CallDepth, 0);
}

TEST_F(Executor, EndlessRecursionIsStoppedThroughTheErrorBox)
{
    // Unbounded recursion ends with one "Out of stack space" box and a stopped run.
    go(QStringList{"DIM r", "FUNCTION Down(n)", "Down = Down(n + 1)", "END FUNCTION", "r = Down(1)"});
    EXPECT_EQ(errors(), QStringList{"Out of stack space"});
    EXPECT_TRUE(run.StopRun);

    boxes->records.clear();
    go(QStringList{"SUB Again()", "CALL Again()", "END SUB", "CALL Again()"});
    EXPECT_EQ(errors(), QStringList{"Out of stack space"});

    // The interpreter is usable again for the next run.
    boxes->records.clear();
    // A plain assignment succeeds right after the stopped run, so neither the stop flag nor the
    // call state is carried over.
    go(QStringList{"DIM x", "x=1"});
    EXPECT_EQ(var("x"), "1");
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(Executor, WordsThatEndTheRun)
{
    // END CODE ends the run, so x=2 never runs.
    go(QStringList{"DIM x", "x=1", "END CODE", "x=2"});
    EXPECT_EQ(var("x"), "1");

    // EXIT empties the result and sets NoDebug; in a later run DEBUG then has no effect. NoDebug
    // is cleared by hand before the next runs.
    go(QStringList{"RESULT=\"r\"", "EXIT", "RESULT=\"no\""});
    EXPECT_EQ(run.ResultVar, "");
    EXPECT_TRUE(run.NoDebug);
    go(QStringList{"DEBUG", "DEBUG(x)"});
    EXPECT_FALSE(run.StepTrace) << "after EXIT: DEBUG does nothing";
    run.NoDebug = false;

    // The false answer is Cancel in the result window. STOP shows the result as text, and "after"
    // is never assigned.
    host.resultAnswers = {false};
    go(QStringList{"RESULT=\"x\"", "STOP", "RESULT=\"after\""});
    EXPECT_EQ(host.results, QStringList{"TEXT:x"});
    EXPECT_EQ(run.ResultVar, "") << "Cancel in the result window empties the result";

    // STOPEX shows the result as a list and keeps it.
    go(QStringList{"RESULT=\"y\"", "STOPEX"});
    EXPECT_EQ(host.results.last(), "LIST:y");
    EXPECT_EQ(run.ResultVar, "y");
}

TEST_F(Executor, ErrorBoxCancelStopsTheRun)
{
    // Cancel on the unknown-variable box stops the run, so x=1 never runs.
    boxes->msgBoxAnswers = {modal::vbCancel};
    go(QStringList{"DIM x", "nope=1", "x=1"});
    EXPECT_EQ(var("x"), "0");
}

TEST_F(Executor, PlanModeListsInsteadOfRunning)
{
    // After SHOWPLAN(1) the statements behind it are listed into the result, each with a colon and
    // CRLF, instead of running.
    go(QStringList{"DIM x", "SHOWPLAN(1)", "x=1"});
    EXPECT_EQ(var("x"), "0");
    EXPECT_EQ(run.ResultVar, "x=1:" + CRLF);
}

TEST_F(Executor, EventsRunEvery151Passes)
{
    QStringList code{"DIM x"};
    for (int i = 0; i < 399; ++i)
        code << "x=1";
    go(code);
    // DIM plus 399 assignments make 400 records; a yield every 151 records gives two, before
    // record 152 and record 303.
    EXPECT_EQ(run.EventYields, 2) << "before the 152nd and the 303rd record";
}

// A jump finds its label through an index of the section's labels: a loop behind 8,000 statements reads no
// more code per pass than the same loop at the top, where the search used to start at the section's front.
TEST_F(Executor, JumpsDoNotReadTheSectionAgain)
{
    const QStringList filler = QStringList(8000, QStringLiteral("x=1"));
    // The FOR loop sums 1 to 200, giving 20100, and counts n to 200; the GOTO loop counts j to 200
    // by jumping back to "again".
    const QStringList loops{"n = 0", "FOR i = 1 TO 200", "s = s + i", "IF i = 3 THEN s = s + 0", "n++", "NEXT",
                            "j = 0", "again:", "j = j + 1", "IF j < 200 THEN GOTO again"};
    struct Case {
        const char *where;
        QStringList code;
    } cases[] = {
        {"at the top", QStringList{"DIM i, j, n, s, x"} + loops + filler},
        {"behind 8,000 statements", QStringList{"DIM i, j, n, s, x"} + filler + loops},
    };
    qint64 scanned[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        // JumpScanned is reset before each case, so it counts only how much code that case's jumps
        // read.
        run.JumpScanned = 0;
        go(cases[k].code);
        EXPECT_EQ(var("s"), "20100") << cases[k].where;
        EXPECT_EQ(var("n"), "200") << cases[k].where;
        EXPECT_EQ(var("j"), "200") << cases[k].where;
        EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
        scanned[k] = run.JumpScanned;
    }
    // 400 jumps back: reading the 8,000 statements in front of them once per jump would be millions.
    const qint64 section = 8000 * 10;
    // The section has about 80,000 units (8,000 statements times 10). The loops placed behind the
    // filler must read less than twice that, and within 10,000 of the same loops placed at the
    // top.
    EXPECT_LT(scanned[1], 2 * section) << "the section is indexed once, not searched per jump";
    EXPECT_LT(std::abs(scanned[1] - scanned[0]), 10000) << scanned[0] << " vs " << scanned[1];
}

// Labels in text put back in front of the code (a SUB's body, a one-line IF) are found before the section's,
// as a search of the code still to run finds them.
TEST_F(Executor, JumpsInsideSubsAndRepeatedLabels)
{
    // Both the SUB and the main code use the label "redo"; the SUB's own label is found first. k =
    // 1, 2, 3 then gives "1|", "12|" and "123|".
    go(QStringList{"DIM s, k", "s=\"\"", "SUB Count(n)", "DIM c", "c = 0", "redo:", "c = c + 1", "s = s & c",
                   "IF c < n THEN GOTO redo", "END SUB", "redo:", "k = k + 1", "CALL Count(k)", "s = s & \"|\"",
                   "IF k < 3 THEN GOTO redo"});
    EXPECT_EQ(var("s"), "1|12|123|");
    EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();

    // Two IF blocks of one level share their label: every forward jump lands on the next one.
    go(QStringList{"DIM a, r", "r=\"\"", "FOR a = 1 TO 3", "IF a = 2 THEN", "r = r & \"two\"", "ELSE", "r = r & a",
                   "END IF", "IF a > 1 THEN", "r = r & \"+\"", "END IF", "NEXT"});
    // Both IF blocks share one end label and each forward jump lands on the nearest one: a=1 gives
    // "1", a=2 gives "two+", a=3 gives "3+".
    EXPECT_EQ(var("r"), "1two+3+");
    EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
}

TEST_F(Executor, LongAndOddInputDoesNotBreakTheRun)
{
    // A 100,000-character literal, deep nesting of IF blocks and an empty script.
    // A 100,000-character line is refused as one statement; the run goes on behind it.
    const QString big(100000, QChar(u'ж'));
    // The over-long statement is refused with "Statement is too long", and the x=1 behind it still
    // runs.
    go(QStringList{"DIM s, x", "s=[[" + big + "]]", "x=1"});
    EXPECT_EQ(var("x"), "1");
    ASSERT_FALSE(errors().isEmpty());
    EXPECT_TRUE(errors().first().startsWith("Statement is too long")) << errors().first().toStdString();
    boxes->records.clear();
    QStringList nested{"DIM d"};
    for (int i = 0; i < 200; ++i)
        nested << "IF 1=1 THEN";
    nested << "d=1";
    for (int i = 0; i < 200; ++i)
        nested << "END IF";
    // 200 nested IF levels, each true, still reach d=1 and close without an error.
    go(nested);
    EXPECT_EQ(var("d"), "1");
    // An empty script and statements that are blank, only a colon or only spaces report nothing.
    go(QStringList{});
    go(QStringList{"", ":", "   "});
    EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
}

} // namespace
