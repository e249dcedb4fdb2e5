// A shipped wizard run end to end by the automate tool: Orvane.clsAction shows its pages as real page windows,
// a stand-in user (automate --answers) fills and leaves them, and the run answers the text the script made.
#include <QFileInfo>
#include "platform/ProgramFolder.h"
#include "tests/support/TestHome.h"
#include "tests/support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using testsupport::ToolRun;

ToolRun Automate(const QByteArray &answers, const QByteArray &calls)
{
    const QString answerFile = testsupport::writeFile(testsupport::freshFolder("answers") + "/answers.txt", answers);
    return testsupport::runTool(QStringLiteral("automate"),
                                {QStringLiteral("--offscreen"), QStringLiteral("--answers"), answerFile,
                                 QStringLiteral("Orvane.clsAction")},
                                calls, {}, 60);
}

class ShippedWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(testsupport::binFolder() + "/automate").isExecutable()) << "build the automate tool first";
        const QString lib = ProgramFolder::path() + "/LibCode.txt";
        QFile::remove(lib);
        ASSERT_TRUE(QFile::copy(testsupport::binFolder() + "/LibCode.txt", lib));
        ASSERT_TRUE(QFile::exists(ProgramFolder::path() + "/WorkShop/ProcHeader.kvz"));
    }
};

TEST_F(ShippedWizard, PagesAnsweredByAStandInUser)
{
    // Page 1, page 2, back from page 3 to page 2 (its values come back unanswered), page 3 again.
    const ToolRun r = Automate("PROCNAME=dbo.GetOrders\tAUTHOR=Ann\tcmdNext\n"
                               "PURPOSE=Lists orders\\r\\nof one customer  \tWITHGRANT=1\tcmdNext\n"
                               "cmdPrev\n"
                               "cmdNext\n"
                               "ROLE=sales\tcmdNext\n",
                               "Command\tRUN:ProcHeader.kvz\t\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.section('\t', 0, 0),
              "-- Procedure: dbo.GetOrders\\r\\n-- Author: Ann\\r\\n-- Purpose: Lists orders\\r\\nof one customer\\r\\n\\r\\n"
              "-- Grant: True to sales\\r\\n")
        << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("no control")) << r.err.toStdString();
}

TEST_F(ShippedWizard, RequiredFieldKeepsThePageAndCancelEndsTheRun)
{
    // Next on an empty required name keeps the page open: the stand-in has nothing more and cancels it.
    const ToolRun empty = Automate("cmdNext\n", "Command\tRUN:ProcHeader.kvz\t\n");
    EXPECT_EQ(empty.exitCode, 0) << empty.err.toStdString();
    EXPECT_EQ(empty.out.section('\t', 0, 0), "OK") << empty.out.toStdString();

    const ToolRun cancel = Automate("PROCNAME=p\tcmdNext\ncmdCancel\n", "Command\tRUN:ProcHeader.kvz\t\n");
    EXPECT_EQ(cancel.out.section('\t', 0, 0), "OK") << "Cancel ends the run before its code";
}

// Combo boxes, a list box and a page button answered by name: the button leads on as Next does, the values
// come back after Previous, and the code reads them, a numbered combo as its item's number.
TEST_F(ShippedWizard, ListsCombosAndAPageButtonAnsweredByName)
{
    testsupport::writeFile(ProgramFolder::path() + "/WorkShop/PageKinds.kvz",
                           "FORM{\r\nForm ?=Kinds\r\nText Name=t\r\n"
                           "Combo Name=colour,list=red|green|blue,index=0\r\n"
                           "Combo Name=size,type=N,list=10=S|20=M|30=L,index=0\r\n"
                           "List Name=days,list=Mon|Tue|Wed,index=0\r\n"
                           "Button Name=go,?=Go\r\n}\r\n"
                           "FORM{\r\nForm ?=Last\r\nText Name=d\r\n}\r\n"
                           "CODE{\r\n<%=T%>/<%=COLOUR%>:<%=COLOUR.INDEX%>/<%=SIZE%>/<%=DAYS%>:<%=DAYS.INDEX%>/<%=D%>\r\n}\r\n");
    const ToolRun r = Automate("T=Ann\tCOLOUR=blue\tSIZE=M\tDAYS=Wed\tGO\n"
                               "cmdPrev\n"
                               "cmdNext\n"
                               "D=Дом\tcmdNext\n",
                               "Command\tRUN:PageKinds.kvz\t\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.section('\t', 0, 0), "Ann/blue:2/20/Wed:2/Дом\\r\\n") << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("automate:")) << r.err.toStdString();
}

// The shipped options page: a picture, a label and a link, a separator, option buttons in two frames, check
// boxes and a shape. The stand-in chooses in both frames and ticks, and the code lists what it read.
TEST_F(ShippedWizard, OptionsInTwoFramesChosenAndTicked)
{
    ASSERT_TRUE(QFile::exists(ProgramFolder::path() + "/WorkShop/ScriptOptions.kvz"));
    ASSERT_TRUE(QFile::exists(ProgramFolder::path() + "/Pictures/Wizard.png"));
    const ToolRun r = Automate("VIEWS=True\tTOFILE=True\tDROPS=1\tGRANTS=0\tcmdNext\n", "Command\tRUN:ScriptOptions.kvz\t\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.section('\t', 0, 0), "Procedures=False;Views=True;Clipboard=False;File=True;Drops=True;Grants=False\\r\\n")
        << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("automate:")) << r.err.toStdString();

    // The defaults as the page offers them.
    const ToolRun defaults = Automate("cmdNext\n", "Command\tRUN:ScriptOptions.kvz\t\n");
    EXPECT_EQ(defaults.out.section('\t', 0, 0), "Procedures=True;Views=False;Clipboard=True;File=False;Drops=False;Grants=True\\r\\n")
        << defaults.out.toStdString() << defaults.err.toStdString();

    const ToolRun cancel = Automate("cmdCancel\n", "Command\tRUN:ScriptOptions.kvz\t\n");
    EXPECT_EQ(cancel.out.section('\t', 0, 0), "OK") << "Cancel ends the run without its text";
}

// KVMENU: the stand-in picks in the shipped chooser by group and title, and the choice runs; the Result
// sample stops with STOP: and its text is confirmed in the result window.
TEST_F(ShippedWizard, ChooserRunsTheChoiceAndStopShowsItsResult)
{
    const ToolRun library = Automate("lstRun=Procedures\tlstTempl=Procedure header\tOKButton\n"
                                     "PROCNAME=dbo.X\tAUTHOR=Ann\tcmdNext\ncmdNext\nROLE=r\tcmdNext\n",
                                     "Command\tKVMENU:\t\n");
    EXPECT_EQ(library.out.section('\t', 0, 0), "-- Procedure: dbo.X\\r\\n-- Author: Ann\\r\\n-- Purpose: \\r\\n-- Grant: False to r\\r\\n")
        << library.out.toStdString() << library.err.toStdString();

    const ToolRun stop = Automate("lstTempl=Result of a run\tOKButton\nOKButton\n", "Command\tKVMENU:\t\n");
    EXPECT_EQ(stop.out.section('\t', 0, 0), "Lines of a result:\\r\\nline 1\\r\\nline 2\\r\\nline 3\\r\\n") << stop.err.toStdString();
    const ToolRun cancelled = Automate("lstTempl=Result of a run\tOKButton\nCancelButton\n", "Command\tKVMENU:\t\n");
    EXPECT_EQ(cancelled.out.section('\t', 0, 0), "OK") << "Cancel in the result window drops the result";

    // Edit picks the file for editing: nothing runs, and the result window never comes.
    const ToolRun edit = Automate("lstTempl=Result of a run\tcmdEdit\nOKButton\n", "Command\tKVMENU:\t\n");
    EXPECT_EQ(edit.out.section('\t', 0, 0), "OK") << edit.err.toStdString();
    const ToolRun none = Automate("CancelButton\n", "Command\tRUN:\t\n");
    EXPECT_EQ(none.out.section('\t', 0, 0), "OK");
    for (const ToolRun *r : {&library, &stop, &cancelled, &edit, &none})
        EXPECT_FALSE(r->err.contains("automate:")) << r->err.toStdString();
}

// The shipped trace sample under the debugger: Go, Go into the SUB, Sub Out, a skip, then Abort ends the run;
// Cancel instead lets it run to its end.
TEST_F(ShippedWizard, DebuggerStepsSkipsLeavesASubAndAborts)
{
    const ToolRun abort = Automate("lstTempl=Step through\tOKButton\ncmdOk\ncmdOk\ncmdOut\ntxtSkip=2\tcmdOk\ncmdAbort\n",
                                   "Command\tKVMENU:\t\n");
    EXPECT_EQ(abort.out.section('\t', 0, 0), "OK") << abort.err.toStdString();
    const ToolRun watch = Automate("lstTempl=Step through\tOKButton\ntxtEdit=x*2\tcmdOk\ncmdOk\ncmdCancel\n", "Command\tKVMENU:\t\n");
    EXPECT_EQ(watch.out.section('\t', 0, 0), "x=1111 y=3") << watch.err.toStdString();
    for (const ToolRun *r : {&abort, &watch})
        EXPECT_FALSE(r->err.contains("automate:")) << r->err.toStdString();
}

// automate --ide on a copy of the shipped sample project: the Subfunc.kvz wizard reads, finds, replaces and
// inserts code, adds a text box to the selected form and sets its caption, and the files show it.
TEST_F(ShippedWizard, IdeWizardChangesTheSampleProject)
{
    const QString project = testsupport::freshFolder("project");
    for (const QString &name : QDir(testsupport::binFolder() + "/Projects/Sample").entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(testsupport::binFolder() + "/Projects/Sample/" + name, project + "/" + name));
    const QString answers = testsupport::writeFile(testsupport::freshFolder("answers") + "/answers.txt", "PROCNAME=Farewell\tcmdNext\n");
    const ToolRun r = testsupport::runTool(QStringLiteral("automate"),
                                           {"--offscreen", "--answers", answers, "--ide", project, "Orvane.clsAction"},
                                           "Command\tRUN:Subfunc.kvz\t@IDE\n", {{"TALVO_EDITOR", "/bin/true"}}, 60);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Lines before: 12; greeting on line 3; Farewell at 14|2; first line: Option Explicit; Greeting from Farewell; "
                     "Label.lblName|TextBox.txtName|CommandButton.cmdOK|TextBox.txtLine!0|TextBox.txtLine!1|TextBox.txtFarewell|"
                     "\tRUN:Subfunc.kvz\t@IDE\n")
        << r.out.toStdString() << r.err.toStdString();
    const QString module = QString::fromUtf8(testsupport::readFile(project + "/Module1.txt"));
    EXPECT_TRUE(module.contains("Public Const Greeting = \"Good day\"\r\n")) << module.toStdString();
    EXPECT_TRUE(module.endsWith("End Function\r\n\r\nPublic Sub Farewell()\r\nEnd Sub\r\n")) << module.toStdString();
    const QString projectFile = QString::fromUtf8(testsupport::readFile(project + "/Project.ide"));
    EXPECT_TRUE(projectFile.contains("Control=Form1|VB.TextBox|txtFarewell|-1|Form1|\r\n")) << projectFile.toStdString();
    EXPECT_TRUE(projectFile.contains("Property=Form1|Caption=Greeting from Farewell\r\n")) << projectFile.toStdString();

    // A missing project is refused before any call.
    const ToolRun missing = testsupport::runTool(QStringLiteral("automate"),
                                                 {"--offscreen", "--ide", project + "/nothing", "Orvane.clsAction"},
                                                 "Command\tRUN:Subfunc.kvz\t@IDE\n", {}, 30);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains("Project not found")) << missing.err.toStdString();
}

} // namespace
