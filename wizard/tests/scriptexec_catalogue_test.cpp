// The statement catalogue: the statements written like function calls, their argument and their effects.
#include "platform/ProgramFolder.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextFiles.h"
#include "tests/support/TestHome.h"
#include "wizard/tests/ScriptExecFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using orvane::testing::ScriptExec;

namespace {

// Character 1 is what PUTPARAMS writes before each value and once more at the end; character 2
// joins the parts of a MSGBOX prompt and the fields of a call that reaches the IDE host.
const QString C1 = QString(QChar(1));
const QString C2 = QString(QChar(2));
const QString CRLF = QStringLiteral("\r\n");

// Each test gets a freshly made folder, and file() writes a text file into it and returns the full
// path, so KILL, SCRIPTRUN and the wildcard cases act only on files this test made.
class Catalogue : public ScriptExec {
protected:
    QString folder = testsupport::freshFolder(QStringLiteral("catalogue"));
    QString file(const QString &name, const QString &text = QStringLiteral("x"))
    {
        const QString path = QDir(folder).filePath(name);
        textfiles::PutFileText(path, text);
        return path;
    }
};

TEST_F(Catalogue, MessagesPrintAndValues)
{
    // Two MSGBOX arguments end up in one prompt joined by character 2, with the exclamation icon
    // and an empty title.
    go(QStringList{"MSGBOX(\"a\",\"b\")"});
    ASSERT_EQ(boxes->count("MsgBox"), 1);
    EXPECT_EQ(boxes->records.back().prompt, "a" + C2 + "b");
    EXPECT_EQ(boxes->records.back().buttons, modal::vbExclamation);
    EXPECT_EQ(boxes->records.back().title, "");

    go(QStringList{"PRINT(1):PRINT(2)"});
    EXPECT_EQ(run.PrintText, "1" + CRLF + "2" + CRLF);

    boxes->records.clear();
    run.PrintText.clear();
    // The records and the print text are cleared first, so the checks see only this run: a PRINT
    // without an argument reports "Must be parameter" and still prints 0 and a line break.
    go(QStringList{"PRINT()"});
    EXPECT_EQ(errors(), QStringList{"Must be parameter"});
    EXPECT_EQ(run.PrintText, "0" + CRLF);

    boxes->records.clear();
    // The message quotes the statement with its blanks removed, so "FOO(x + 1)" is shown as
    // "FOO(x+1)".
    go(QStringList{"DIM x", "FOO(x + 1)"});
    EXPECT_EQ(errors(), QStringList{"FOO(x+1): Unknown Function"});
}

TEST_F(Catalogue, PushAndItsSlots)
{
    // The slot gets the second argument and the run goes on, so x=1 is stored; with slot 25 the
    // later x=1 never runs and x keeps the 0 of a fresh variable.
    go(QStringList{"DIM x", "PUSH(3, \"x\")", "x=1"});
    EXPECT_EQ(run.PushValues[3].toString(), "x");
    EXPECT_EQ(var("x"), "1");
    go(QStringList{"DIM x", "PUSH(25, \"x\")", "x=1"});
    EXPECT_EQ(var("x"), "0") << "a slot outside 0 to 20 ends the executor's call";
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(Catalogue, ParametersAndScriptRun)
{
    go(QStringList{"PUTPARAMS(\"x\", \"y\")"});
    EXPECT_EQ(run.RunTransferBuffer, C1 + "x" + C1 + "y" + C1);

    // The called script reads its parameters and hands two values back; the caller reads them with GETPARAMS(.
    // It is a run of its own, which reads the script library as every run does.
    ASSERT_TRUE(textfiles::PutFileText(ProgramFolder::path() + "/LibCode.txt", "{COMMON}\r\n}\r\n"));
    // The called script reads 5 into p and hands back q = 10 and "back"; GETPARAMS in the caller
    // then takes them in order and leaves the transfer buffer empty.
    const QString other = file(QStringLiteral("other.kvz"),
                               "CODE{\r\n<% DIM p, q\r\nGETPARAMS(p)\r\nq = p * 2\r\nPUTPARAMS(q, \"back\") %>\r\n}\r\n");
    go(QStringList{"DIM a, b", "SCRIPTRUN(\"" + other + "\", 5)", "GETPARAMS(a, b)"});
    EXPECT_EQ(var("a"), "10");
    EXPECT_EQ(var("b"), "back");
    EXPECT_EQ(run.RunTransferBuffer, "");
    EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();

    // A script that runs itself is stopped by the nesting limit; the caller goes on.
    const QString self = QDir(folder).filePath(QStringLiteral("self.kvz"));
    textfiles::PutFileText(self, "CODE{\r\n<% SCRIPTRUN(\"" + self + "\") %>\r\n}\r\n");
    // The self-call runs until the nesting limit raises "Out of stack space"; the caller's next
    // statement, x=1, still runs.
    go(QStringList{"DIM x", "SCRIPTRUN(\"" + self + "\")", "x=1"});
    EXPECT_EQ(errors(), QStringList{"Out of stack space"});
    EXPECT_EQ(var("x"), "1");
}

TEST_F(Catalogue, WorkshopPageAndRunWords)
{
    // SETSELSTART sets a one-character selection at the given start, asks for focus on the edit
    // box and ends the run, so x=1 is never reached.
    go(QStringList{"DIM x", "PUTCODE(\"text\")", "SETSELSTART(10)", "x=1"});
    EXPECT_EQ(host.editText, "text");
    EXPECT_EQ(host.selStart, 10);
    EXPECT_EQ(host.selLength, 1);
    EXPECT_TRUE(run.FocusEditBox);
    EXPECT_EQ(var("x"), "0") << "the run ends after SETSELSTART(";

    go(QStringList{"SCRIPTFILE(\"a.kvz\")"});
    EXPECT_EQ(run.ScriptFileName, "a.kvz");
    EXPECT_EQ(run.EditItemStart, 1);

    // RUN( puts its argument into the result and asks for a run; the statements behind it are
    // skipped, so x stays 0.
    go(QStringList{"DIM x", "RUN(\"MSGBOX(1)\")", "x=1"});
    EXPECT_TRUE(run.RunRequested);
    EXPECT_EQ(run.ResultText(), "MSGBOX(1)");
    EXPECT_EQ(var("x"), "0");

    host.pageAnswers = {"1"};
    // The queued answer "1" is what the host gives back for SHOW; after both calls the run is not
    // left in NoShow mode.
    go(QStringList{"SHOW(\"Page2\")", "NOSHOW(\"Page3\")"});
    EXPECT_EQ(host.pages, (QStringList{"SHOW:Page2" + CRLF, "NOSHOW:Page3" + CRLF}));
    EXPECT_FALSE(run.NoShowMode);

    go(QStringList{"MOUSEPOINTER(True)", "MOUSEPOINTER(0)"});
    EXPECT_EQ(host.pointer, (QList<bool>{true, false}));

    // Only REPLACE appears in the host's IDE calls, as the word and its two arguments joined by
    // character 2.
    go(QStringList{"INSERTCODE(Me, \"x\", 10)", "REPLACE(\"a\", \"b\")", "CREATE(\"Form\")"});
    // Without an IDE project the code statements fail in the error box; the project statements reach the host.
    EXPECT_EQ(host.ideCalls, (QStringList{"REPLACE" + C2 + "a" + C2 + "b"}));
    EXPECT_EQ(errors(), (QStringList{"Object variable or With block variable not set", "CREATE(\"Form\"): Function parameters error"}));
}

TEST_F(Catalogue, UnloadActsOnlyInsideAPageEvent)
{
    go(QStringList{"DIM x", "UNLOAD(\"2\")", "x=1"});
    EXPECT_TRUE(host.closedPages.isEmpty());
    EXPECT_EQ(var("x"), "1");

    run.StartRun();
    // Tabs separate the statements. This first part declares the SUB and sets x=5; then the event
    // call runs with InPageEvent set, UNLOAD closes page "2" and skips the x=1 behind it, so x
    // stays 5.
    QString code = "DIM x\tSUB Form_Click(page, btn)\tUNLOAD(\"2\")\tx=1\tEND SUB\tx=5";
    run.RunStatements(code);
    run.InPageEvent = true;
    QString event = "CALL Form_Click(\"P\", \"OK\")";
    run.RunStatements(event);
    EXPECT_EQ(host.closedPages, QStringList{"2"});
    EXPECT_EQ(var("x"), "5") << "the rest of the event SUB is skipped";
    EXPECT_EQ(run.CallDepth, 0);
}

TEST_F(Catalogue, ClipboardAndFiles)
{
    // Cyrillic and emoji text goes to the system clipboard unchanged.
    go(QStringList{"SETCLIPBOARD(\"копия 🙂\")"});
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("копия 🙂"));

    const QString a = file("a.tmp"), b = file("b.tmp"), keep = file("keep.txt");
    // The wildcard removes both .tmp files and leaves keep.txt.
    go(QStringList{"KILL(\"" + folder + "/*.tmp\")"});
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_TRUE(QFileInfo::exists(keep));

    go(QStringList{"DIM x", "KILL(\"" + folder + "/missing.txt\")", "x=1"});
    EXPECT_EQ(var("x"), "0") << "KILL of a missing file ends the call without a message";
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(Catalogue, ShellStartsAProgramWithoutAShell)
{
    // The result is a positive task number, taken as the sign that the program started.
    go(QStringList{"SHELL(\"true\")"});
    EXPECT_GT(run.EvalResult.toDouble(), 0) << "the task number of the started program";

    // Shell syntax is no part of a command line: nothing after ";" or "&&" runs.
    const QString marker = QDir(folder).filePath("made");
    // If a shell read ";" or "&&", "touch" would make the marker file; both command lines run
    // without one.
    go(QStringList{"DIM x", "SHELL(\"true; touch " + marker + "\")", "x=1"});
    go(QStringList{"SHELL(\"true && touch " + marker + "\")"});
    EXPECT_FALSE(QFileInfo::exists(marker));
}

} // namespace
