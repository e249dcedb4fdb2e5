// A script that uses every kind of statement, run end to end without windows against a fresh copy of the
// sample server through DBTASK( and the real command library.
#include "platform/data/Ado.h"
#include "sampleserver/core/EmbeddedProvider.h"
#include "platform/system/Clipboard.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"
#include "wizard/tests/ScriptExecFixture.h"

#include <QDir>
#include <QFile>

using orvane::testing::ScriptExec;

namespace {

// Line break the interpreter puts between joined lines: inside the two-line [[ ]] literal, after
// each PRINT, and after the SHOW page text.
const QString CRLF = QStringLiteral("\r\n");

// Only the CODE{ block runs, one entry per line. Several variables are reused, so the final values
// come from their last use. s ends empty because the region split loop consumes it. i ends at 6
// after the last FOR i = 1 TO 5. n is 4 at PRINT(n), from the GOTO loop, because GOTO skipped
// jumps over n = 100. The region count later replaces it with 5. STOPEX ends the run, so log never
// becomes "not reached".
const char *const kFixture = R"kvz(Fixture script: everything outside CODE{ blocks is not run.
CODE{
DIM i, j, n, s, t, total, word, parity, answer, regions, table, rows, closed
' ---------------------------------------------------------------- declarations
DIM vFact, vFib, list(), names(), count, sq, log, ok, lit, steps, down, grade
DIM inner, outer, letters, hits, callName, sumSub, clip, kind, extra

' ---------------------------------------------------------------- assignments
n = 10
n += 5
n -= 3
n *= 2
n /= 4
s = "Ab"
s &= "cd"
i = 0
i++
i++
i--
lit = [[first line
second line]]
VAR("extra") = "named"

' ---------------------------------------------------------------- FOR with STEP
total = 0
FOR i = 1 TO 100
  total = total + i
NEXT
steps = ""
FOR i = 10 TO 1 STEP -3
  steps = steps & i & ","
NEXT
down = ""
FOR i = 2 TO 12 STEP 5
  down = down & i
NEXT

' ---------------------------------------------------------------- nested loops, EXIT FOR
count = 0
FOR i = 1 TO 5
  FOR j = 1 TO 5
    IF j > i THEN
      EXIT FOR
    END IF
    count = count + 1
  NEXT
NEXT

' ---------------------------------------------------------------- WHILE
t = 1
WHILE t < 1000
  t = t * 3
WEND
inner = 0
outer = 0
WHILE outer < 3
  outer = outer + 1
  j = 0
  WHILE j < outer
    j = j + 1
    inner = inner + 1
  WEND
WEND

' ---------------------------------------------------------------- SELECT CASE
word = ""
FOR i = 1 TO 4
  SELECT CASE i
  CASE 1
    word = word & "one "
  CASE 2, 3
    word = word & "few "
  CASE ELSE
    word = word & "many"
  END SELECT
NEXT
parity = ""
SELECT CASE "b"
CASE ("a")
  parity = "a"
CASE ("b")
  parity = "b"
END SELECT
kind = ""
SELECT CASE "A"
CASE "a"
  kind = "lower"
CASE ELSE
  kind = "case matters"
END SELECT

' ---------------------------------------------------------------- IF, ELSEIF, ELSE, one-line IF
ok = 0
IF total = 5050 THEN ok = ok + 1
IF total = 1 THEN ok = ok + 100
grade = ""
FOR i = 1 TO 3
  IF i = 1 THEN
    grade = grade & "A"
  ELSEIF i = 2 THEN
    grade = grade & "B"
  ELSE
    grade = grade & "C"
  END IF
NEXT
IF (count = 15) AND (t = 2187) THEN
  ok = ok + 1
END IF

' ---------------------------------------------------------------- GOTO
n = 0
again:
n = n + 1
IF n < 4 THEN GOTO again
GOTO skipped
n = 100
skipped:

' ---------------------------------------------------------------- SUB and FUNCTION
FUNCTION Fact(k)
  IF k <= 1 THEN
    Fact = 1
  ELSE
    Fact = k * Fact(k - 1)
  END IF
END FUNCTION

FUNCTION Fib(k)
  DIM a, b, c, m
  a = 0
  b = 1
  FOR m = 1 TO k
    c = a + b
    a = b
    b = c
  NEXT
  Fib = a
END FUNCTION

FUNCTION Sign(v)
  Sign = "zero"
  IF v > 0 THEN
    Sign = "plus"
    EXIT FUNCTION
  END IF
  IF v < 0 THEN
    Sign = "minus"
  END IF
END FUNCTION

log = ""
SUB AddLog(text)
  log = log & text & ";"
END SUB

SUB CountTo(limit)
  DIM c
  c = 0
  loop1:
  c = c + 1
  IF c < limit THEN GOTO loop1
  CALL AddLog("counted " & c)
END SUB

SUB Early(v)
  IF v = 0 THEN
    EXIT SUB
  END IF
  CALL AddLog("early " & v)
END SUB

vFact = Fact(7)
vFib = Fib(20)
CALL AddLog("start")
CALL AddLog(vFact)
CALL CountTo(3)
CALL Early(0)
CALL Early(2)
sumSub = Sign(5) & "," & Sign(-2) & "," & Sign(0)

' ---------------------------------------------------------------- arrays
FOR i = 1 TO 5
  list(i) = i * i
NEXT
sq = UBOUND(list) & ":" & list(3) & ":" & list(5)
ERASE(list)
sq = sq & ":" & UBOUND(list)

' ---------------------------------------------------------------- statements in function form
PUSH(7, "pushed")
PRINT("printed " & 1)
PRINT(n)
MSGBOX("Fixture says hi")
SETCLIPBOARD("clip " & n)
clip = GETCLIPBOARD()
PUTPARAMS("p1", vFact)
SCRIPTFILE("fixture.kvz")
MOUSEPOINTER(True)
MOUSEPOINTER(False)
answer = INPUTBOX("Name?", "Fixture", "nobody")
SHOW("PageOne")
PUTCODE("edited " & answer)

' ---------------------------------------------------------------- the sample server through DBTASK
closed = DBTASK("SETDB:SAMPLE,Sales")
closed = DBTASK("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;")
regions = DBTASK("RS:select RegionName from Regions order by RegionID")
table = DBTASK("TABLE:Regions")
rows = DBTASK("RS:select count(*) from Shippers")
closed = DBTASK("CONNECT:CLOSE")

' split the region list "5|North|...|" into an array
n = 0
s = MID(regions, INSTR(regions, "|") + 1)
WHILE LEN(s) > 0
  n = n + 1
  names(n) = LEFT(s, INSTR(s, "|") - 1)
  s = MID(s, INSTR(s, "|") + 1)
WEND
letters = ""
FOR i = 1 TO UBOUND(names)
  letters = letters & LEFT(names(i), 1)
NEXT
hits = 0
FOR i = 1 TO n
  SELECT CASE names(i)
  CASE "North", "South"
    hits = hits + 1
  CASE "Central"
    hits = hits + 10
  END SELECT
NEXT

' ---------------------------------------------------------------- the result
RESULT = "total=" & total
= ";regions=", n, ";letters=", letters
STOPEX
log = "not reached"
}

Text after the block is not run either.
)kvz";

// Sends every connection the script or host opens to an embedded provider over a fresh copy of the
// sample server.
class Fixture : public ScriptExec {
protected:
    void SetUp() override
    {
        // Each test gets its own copy, so rows changed by one test are never seen by the next.
        folder = testsupport::freshSampleServer();
        if (folder.isEmpty())
            GTEST_SKIP() << "the sample server is not in this build";
        // The factory ignores the connection parameters, so any connection string, including the
        // provider named in the second test, reaches this folder.
        ado::setProviderFactory([f = folder](const ado::ConnectionParams &, QString *) { return makeEmbeddedProvider(f); });
    }
    // Clears the factory so later tests in the process do not reach this test's folder.
    void TearDown() override { ado::setProviderFactory({}); }
    QString folder;
};

TEST_F(Fixture, EveryStatementKindGivesTheDocumentedResults)
{
    // The single INPUTBOX takes this queued answer; it comes back in answer and in the PUTCODE
    // text.
    boxes->inputAnswers = {QStringLiteral("Zoe")};
    // Splitting on '\n' gives the interpreter one entry per line, including the prose around the
    // block.
    go(QString::fromUtf8(kFixture).split(QLatin1Char('\n')));
    // The joined errors are printed only on failure, so any unexpected box shows its text.
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();

    // Each value is traced through kFixture. total is 1+...+100=5050. steps visits 10,7,4,1 and
    // stops before -2. down visits 2,7,12. count adds 1+2+3+4+5, because EXIT FOR leaves the inner
    // loop once j passes i. t triples up to 3^7=2187, the first power not below 1000. inner adds
    // 1+2+3. ok gets 1 from total and 1 from the AND test. sq is UBOUND 5, 3*3, 5*5, then -1 after
    // ERASE. hits is 1 each for North and South plus 10 for Central.
    const struct {
        const char *name;
        QString value;
    } expected[] = {
        {"s", ""},
        {"i", "6"},
        {"lit", "first line" + CRLF + "second line"},
        {"extra", "named"},
        {"total", "5050"},
        {"steps", "10,7,4,1,"},
        {"down", "2712"},
        {"count", "15"},
        {"t", "2187"},
        {"inner", "6"},
        {"word", "one few few many"},
        {"parity", "b"},
        {"kind", "case matters"},
        {"ok", "2"},
        {"grade", "ABC"},
        {"vFact", "5040"},
        {"vFib", "6765"},
        {"log", "start;5040;counted 3;early 2;"},
        {"sumSub", "plus,minus,zero"},
        {"sq", "5:9:25:-1"},
        {"clip", "clip 4"},
        {"answer", "Zoe"},
        {"regions", "5|North|South|East|West|Central|"},
        {"rows", "1|3|"},
        {"closed", "OK"},
        {"n", "5"},
        {"letters", "NSEWC"},
        {"hits", "12"},
    };
    // The name is streamed so a failing entry says which variable differed.
    for (const auto &e : expected)
        EXPECT_EQ(var(e.name), e.value) << e.name;
    // TABLE: answers the field count first, then an entry per field starting with its name; only
    // two field names are checked.
    EXPECT_TRUE(var("table").startsWith("2|RegionID,")) << var("table").toStdString();
    EXPECT_TRUE(var("table").contains("|RegionName,")) << var("table").toStdString();

    // PUSH stores its value under the key given as its first argument, 7.
    EXPECT_EQ(run.PushValues[7].toString(), "pushed");
    // Each PRINT adds its text and CRLF; the second prints n as 4, its value after the GOTO loop.
    EXPECT_EQ(run.PrintText, "printed 1" + CRLF + "4" + CRLF);
    // PUTPARAMS puts QChar(1) before, between and after the name and the value.
    EXPECT_EQ(run.RunTransferBuffer, QChar(1) + QStringLiteral("p1") + QChar(1) + "5040" + QChar(1));
    EXPECT_EQ(run.ScriptFileName, "fixture.kvz");
    // MOUSEPOINTER calls are recorded in the order made.
    EXPECT_EQ(host.pointer, (QList<bool>{true, false}));
    EXPECT_EQ(host.pages, QStringList{"SHOW:PageOne" + CRLF});
    EXPECT_EQ(host.editText, "edited Zoe");
    // The line starting with "=" continues the RESULT assignment, appending its comma-separated
    // parts; the host receives the whole result with a LIST: prefix.
    EXPECT_EQ(host.results, QStringList{"LIST:total=5050;regions=5;letters=NSEWC"});
    EXPECT_EQ(run.ResultVar, "total=5050;regions=5;letters=NSEWC");
    // Exactly one MsgBox is recorded, and the first record holds the MSGBOX prompt.
    EXPECT_EQ(boxes->count("MsgBox"), 1);
    EXPECT_EQ(boxes->records.front().prompt, "Fixture says hi");
}

TEST_F(Fixture, ALentConnectionStaysOpenAfterTheScriptClosesIt)
{
    // Opened by the test as the host, not by the script; it still goes through the provider
    // factory above.
    ado::Connection lent;
    ASSERT_TRUE(lent.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=SAMPLE;Initial Catalog=Sales;")));
    // Handed to the run as the host connection; DBTASK("PassConnect") passes it to the command
    // library.
    run.HostConnection = QVariant::fromValue(lent);
    // After PassConnect, the queries run on the lent connection. Connect:Close answers OK, and the
    // next query fails with a message starting "Error:", so c is "OK" joined to that message.
    go(QStringList{"DIM a, b, c", "a = DBTASK(\"PassConnect\")", "b = DBTASK(\"RS:select count(*) from Regions\")",
                   "c = DBTASK(\"Connect:Close\")", "c = c & DBTASK(\"RS:select 1\")"});
    EXPECT_EQ(var("a"), "OK");
    EXPECT_EQ(var("b"), "1|5|");
    EXPECT_TRUE(var("c").startsWith("OKError:")) << var("c").toStdString();
    EXPECT_EQ(lent.State(), ado::adStateOpen) << "the host's connection stays open";
    // The lent connection still answers queries; three shippers, matching the fixture's "1|3|".
    ado::Recordset rs = lent.Execute(QStringLiteral("select count(*) from Shippers"));
    EXPECT_EQ(rs.Fields(0).Value().toString(), "3");
}

} // namespace
