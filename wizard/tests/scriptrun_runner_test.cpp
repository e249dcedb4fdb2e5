// The block runner: the script queue, file references, pages, the code template and the end of a run.
#include "wizard/tests/ScriptRunFixture.h"

using namespace orvane::testing;

namespace {

TEST_F(ScriptRun, TemplateTextAndSectionsFillResult)
{
    // "Hello <% DIM x %> World" keeps the text on both sides of the section, which gives "Hello
    // World" with two blanks. The line "<% x=1 %>" adds only an empty line.
    go("CODE{\r\nHello <% DIM x %> World\r\n<% x=1 %>\r\n}\r\n");
    EXPECT_EQ(run.ResultVar, "Hello  World" + CRLF + CRLF) << "a line of only a section adds an empty line";
    // Each section's code is recorded with " :" appended.
    EXPECT_EQ(run.codes, (QStringList{" DIM x :", " x=1 :"}));
    // The host receives the collected result once, at the end of the run.
    EXPECT_EQ(host.runResults, QStringList{run.ResultVar});
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('|').toStdString();
}

TEST_F(ScriptRun, CommonValuesAreLoadedAtTheStart)
{
    go("CODE{\r\n<% DIM s\r\ns = $GREETING %>\r\n}\r\n");
    QString value;
    ASSERT_TRUE(run.LookupVariable("$GREETING", value));
    EXPECT_EQ(value, "Hi there");
    EXPECT_EQ(run.ResultVar, "") << "a section over several lines whose %> ends its last line adds nothing";
}

TEST_F(ScriptRun, CommonSectionLines)
{
    // "  $A=1" loses its leading blanks. "$=1" has no name and "X=1" has no $, so neither is
    // stored. "$B=x=y" splits at the first "=". The line "  }" ends the section before "$C=3" is
    // read.
    setLibrary("+Title\r\n{common} values\r\n  $A=1\r\n$=1\r\nX=1\r\n$B=x=y\r\n  }\r\n$C=3\r\n");
    go("CODE{\r\n}\r\n");
    QString value;
    EXPECT_TRUE(run.LookupVariable("$A", value) && value == "1") << "leading blanks go";
    EXPECT_TRUE(run.LookupVariable("$B", value) && value == "x=y");
    EXPECT_FALSE(run.LookupVariable("$C", value)) << "a line } ends the section";
    EXPECT_FALSE(run.VariableDirectory.contains("X=1"));
    EXPECT_FALSE(run.VariableDirectory.contains("$=1"));
}

TEST_F(ScriptRun, MissingLibraryIsARunError)
{
    // With the library file gone, the run fails before any text is collected.
    QFile::remove(library);
    go("CODE{\r\ntext\r\n}\r\n");
    EXPECT_FALSE(runner.RunError.isEmpty());
    EXPECT_EQ(run.ResultVar, "");
}

TEST_F(ScriptRun, SectionsOverSeveralLines)
{
    // Lines of one section are joined with tabs. After the first apostrophe outside a string, the
    // rest of the line is dropped but its tab stays. A line starting with REM or an apostrophe is
    // dropped whole. Lines inside "[[ ]]" are kept unchanged.
    struct Case {
        QString body;
        QString code;
    } cases[] = {
        {"<% DIM a\r\nDIM b %>", " DIM a\tDIM b :"},
        {"<% DIM x\r\nx=1 ' note\r\n%>", " DIM x\tx=1 \t:"},
        {"<% DIM t\r\nt=\"it's\" ' c\r\n%>", " DIM t\tt=\"it's\" ' c\t:"}, // the first apostrophe decides
        {"<% DIM t\r\nt=\"a'b\r\n%>", " DIM t\tt=\"a'b\t:"},           // odd quotes: the apostrophe is in a string
        {"<% DIM t\r\nREM note\r\n'whole\r\n%>", " DIM t\t:"},
        {"<% DIM t\r\n REM note\r\n%>", " DIM t\t REM note\t:"},   // with a leading blank it is code
        {"<% DIM t\r\nt=[[a ' x\r\n} b ' c\r\nREM y\r\n]] %>", " DIM t\tt=[[a ' x\t} b ' c\tREM y\t]] :"}, // a literal's lines stand
    };
    for (const Case &c : cases) {
        // The list is cleared so that first() is this case's section, not one left over from the
        // previous case.
        run.codes.clear();
        go("CODE{\r\n" + c.body + "\r\n}\r\n");
        ASSERT_FALSE(run.codes.isEmpty()) << c.body.toStdString();
        EXPECT_EQ(run.codes.first(), c.code) << c.body.toStdString();
    }
}

TEST_F(ScriptRun, CommentsAndClosingLines)
{
    // "REM note" and "rem" are comments. "REMARK" is collected as text.
    go("CODE{\r\nREM note\r\nrem\r\nREMARK\r\n}\r\n");
    EXPECT_EQ(run.ResultVar, "REMARK" + CRLF);

    // The first "}" does not end the block because a later line holds "]]", so both lines are
    // collected.
    go("CODE{\r\n}\r\nx=[[a]]\r\n}\r\n");
    EXPECT_EQ(run.ResultVar, "}" + CRLF + "x=[[a]]" + CRLF) << "a } with ]] later is text";

    run.codes.clear();
    go("CODE{\r\nbefore\r\n<% DIM x\r\n}\r\nafter\r\n");
    EXPECT_TRUE(run.codes.isEmpty()) << "a } inside an open section ends the run unrun";
    EXPECT_EQ(run.ResultVar, "before" + CRLF);

    run.codes.clear();
    go("CODE{\r\n<% DIM x\r\nx=1");
    EXPECT_TRUE(run.codes.isEmpty()) << "a section without %> is not run";
}

TEST_F(ScriptRun, LabelNotFoundIsReportedOnce)
{
    // The GOTO target is searched for once, and the text after the section is skipped during the
    // search.
    go("CODE{\r\n<% GOTO nowhere %>\r\ntext\r\n}\r\n");
    EXPECT_EQ(errorBoxes(), QStringList{"Label NOWHERE: not found"});
    EXPECT_EQ(run.ResultVar, "") << "text is not collected while the target is searched";
}

TEST_F(ScriptRun, JumpBackToAnEarlierSectionRestartsTheSearch)
{
    // Trace: n becomes 1, 2 and then 3. GOTO again fires twice, so "line" is collected three
    // times.
    go("CODE{\r\n<% DIM n\r\nagain: %>\r\nline\r\n<% n=n+1\r\nIF n<3 THEN GOTO again\r\n%>\r\n}\r\n");
    EXPECT_EQ(var("n"), "3");
    EXPECT_EQ(run.ResultVar, "line" + CRLF + "line" + CRLF + "line" + CRLF);
    EXPECT_TRUE(errorBoxes().isEmpty()) << errorBoxes().join('|').toStdString();
}

TEST_F(ScriptRun, FileReferences)
{
    // a.kvz refers to b.kvz, so B comes first, then A, then C. CurrentScriptFile ends as the last
    // file opened.
    script("a.kvz", "FILE:b.kvz\r\nA");
    script("b.kvz", "CODE{\r\nB");
    go("FILE:a.kvz\r\nC\r\n}\r\n");
    EXPECT_EQ(run.ResultVar, "B" + CRLF + "A" + CRLF + "C" + CRLF) << "the referenced text runs before the rest";
    EXPECT_EQ(run.CurrentScriptFile, workshop + "b.kvz");

    // Character 4 right after "FILE:" splices the rest of the line in as script text. With leading
    // blanks the character sits elsewhere, and the line yields nothing.
    go("  file:" + QString(QChar(4)) + "CODE{\r\nZ\r\n}\r\n");
    EXPECT_EQ(run.ResultVar, "") << "character 4 is only taken at the sixth position";
    go("FILE:" + QString(QChar(4)) + "CODE{\r\nZ\r\n}\r\n");
    EXPECT_EQ(run.ResultVar, "Z" + CRLF);

    // script returns an absolute path, and FILE: accepts it as it stands.
    const QString abs = script("abs.kvz", "CODE{\r\nAbs\r\n}");
    go("FILE:" + abs + "\r\n");
    EXPECT_EQ(run.ResultVar, "Abs" + CRLF);
    go("FILE:$PATH+a.kvz\r\n}\r\n");
    EXPECT_EQ(run.ResultVar, "B" + CRLF + "A" + CRLF);

    boxes->records.clear();
    // The missing file gives an empty text. Without a block, the only box is the Use Form message.
    go("FILE:missing.kvz\r\n");
    EXPECT_EQ(errorBoxes(), QStringList{kUseForm}) << "a missing file runs as an empty text";
}

TEST_F(ScriptRun, FileThatComesBackToItselfIsARunError)
{
    // self.kvz refers to itself, while loop1.kvz and loop2.kvz refer to each other. Each run error
    // names the file that came back.
    const QString self = script("self.kvz", "text\r\nFILE:self.kvz");
    script("loop1.kvz", "FILE:loop2.kvz\r\n");
    const QString loop2 = script("loop2.kvz", "FILE:loop1.kvz\r\n");
    go("FILE:self.kvz\r\n");
    EXPECT_TRUE(runner.RunError.contains(self)) << runner.RunError.toStdString();
    EXPECT_EQ(errorBoxes().size(), 2) << "the run error, then the Use Form message";
    go("FILE:loop2.kvz\r\n");
    EXPECT_TRUE(runner.RunError.contains(loop2)) << runner.RunError.toStdString();

    script("twice.kvz", "CODE{\r\nT\r\n}");
    // twice.kvz is referenced again only after its first pass has ended, so no loop is reported.
    go("FILE:twice.kvz\r\nFILE:twice.kvz\r\n");
    EXPECT_EQ(runner.RunError, "") << "the same file again after its end is no loop";
}

TEST_F(ScriptRun, PathWithoutCommonSectionIsTheWorkshop)
{
    // This library has no common section, yet w.kvz is still found in the workshop.
    setLibrary("{OTHER}\r\n}\r\n");
    script("w.kvz", "CODE{\r\nW\r\n}");
    go("FILE:w.kvz\r\n");
    EXPECT_EQ(run.ResultVar, "W" + CRLF);
}

TEST_F(ScriptRun, MenuAndScriptsWithoutBlocks)
{
    // The MENU block is handed back as MenuText with a line break added. Nothing reaches the host
    // and no box appears.
    go("MENU{\r\nitem\r\n}");
    EXPECT_EQ(runner.MenuText, "MENU{\r\nitem\r\n}" + CRLF);
    EXPECT_TRUE(host.runResults.isEmpty());
    EXPECT_TRUE(boxes->records.empty());

    go(" MENU{\r\nEXEC{\r\n");
    EXPECT_EQ(runner.MenuText, "");
    EXPECT_EQ(errorBoxes(), QStringList{kUseForm});
}

TEST_F(ScriptRun, PageEndsAtABraceEarlyInItsLineAndPreviousReadsTheScriptAgain)
{
    // A short label line whose caption is "}" closes the page; a "}" from the tenth character on does not.
    host.pageAnswers = {"2", "2"};
    // In "Labe ?=}" the "}" is the eighth character, so the first page ends on that line. In
    // "Label ?=abc}" it is the twelfth, so the page runs on to the next "}" line.
    go("FORM{\r\nLabe ?=}\r\nFORM{\r\nLabel ?=abc}\r\n}\r\n");
    EXPECT_EQ(host.pages, (QStringList{"SHOW:FORM{\r\nLabe ?=}\r\n", "SHOW:FORM{\r\nLabel ?=abc}\r\n}\r\n"}));

    // Previous: the script is read again from its start, so the first page comes to the host once more.
    host.pages.clear();
    // Answers: "2" moves on and "1" goes back. Trace: page a, then page b, then Previous, which
    // rereads the script, so a and b are shown again.
    host.pageAnswers = {"2", "1", "2", "2"};
    go("FORM{\r\nText Name=a\r\n}\r\nFORM{\r\nText Name=b\r\n}\r\n");
    ASSERT_EQ(host.pages.size(), 4);
    EXPECT_TRUE(host.pages[2].contains("Name=a"));
    EXPECT_TRUE(host.pages[3].contains("Name=b"));
}

TEST_F(ScriptRun, PagesGoToTheHost)
{
    host.pageAnswers = {"2"};
    // A lower-case "form{" with leading blanks still opens a page. The host gets "SHOW:" followed
    // by the page text.
    go("  form{ first\r\nLabel caption=One\r\n}\r\nCODE{\r\ndone\r\n}\r\n");
    EXPECT_EQ(host.pages, QStringList{"SHOW:  form{ first\r\nLabel caption=One\r\n}\r\n"});
    EXPECT_EQ(run.ResultVar, "done" + CRLF);

    // Answer "0" cancels the page.
    host.pageAnswers = {"0"};
    host.runResults.clear();
    boxes->records.clear();
    // One Print Box shows that the CODE block ran to its end before the FORM page was shown.
    go("CODE{\r\n<% PRINT(\"p\") %>\r\n<% SHOW(\"x\") %>\r\n}\r\nFORM{\r\n}\r\n");
    EXPECT_TRUE(boxesTitled("Print Box").size() == 1) << "the code block ran to its end before the page";
    host.pageAnswers = {"0"};
    host.runResults.clear();
    boxes->records.clear();
    go("FORM{\r\n}\r\nCODE{\r\nnever\r\n}\r\n");
    EXPECT_EQ(run.ResultVar, "");
    EXPECT_TRUE(host.runResults.isEmpty()) << "Cancel skips the code pane";
    EXPECT_TRUE(boxes->records.empty());
}

TEST_F(ScriptRun, PrintBoxExitAndChainedRuns)
{
    go("CODE{\r\n<% PRINT(\"\") %>\r\n}\r\n");
    EXPECT_EQ(boxesTitled("Print Box"), QStringList{""}) << "an empty PRINT still shows the box";

    boxes->records.clear();
    go("CODE{\r\ntext\r\n<% EXIT %>\r\nafter\r\n}\r\n");
    EXPECT_EQ(run.ResultVar, "");
    EXPECT_EQ(host.runResults.size(), 1) << "EXIT leaves the code pane untouched";
    run.QuietRun = false;

    script("other.kvz", "CODE{\r\nOther\r\n}");
    host.runResults.clear();
    // RUN starts other.kvz. The host gets "First" and then "Other", and "never" is not collected.
    go("CODE{\r\nFirst\r\n<% RUN(\"other.kvz\") %>\r\nnever\r\n}\r\n");
    EXPECT_EQ(host.runResults, (QStringList{"First" + CRLF, "Other" + CRLF}));
    EXPECT_EQ(run.ResultVar, "Other" + CRLF);

    // $NEXT holds a file name, and RUN evaluates "$NEXT" once more to reach other.kvz.
    setLibrary("{COMMON}\r\n$NEXT=other.kvz\r\n}\r\n");
    go("CODE{\r\n<% RUN(\"$NEXT\") %>\r\n}\r\n");
    EXPECT_EQ(run.ResultVar, "Other" + CRLF) << "a $ name is evaluated once more";

    // SETSELSTART makes the editor take the focus. The next run leaves the count at 1 because the
    // flag starts false each time.
    go("CODE{\r\n<% SETSELSTART(3) %>\r\n}\r\n");
    EXPECT_EQ(host.editorFocus, 1) << "the editor takes the focus at the end";
    go("CODE{\r\n}\r\n");
    EXPECT_EQ(host.editorFocus, 1) << "the flag starts False on every run";

    boxes->records.clear();
    go("CODE{\r\n<% RUN(\"nothing.kvz\") %>\r\n}\r\n");
    EXPECT_EQ(errorBoxes(), QStringList{kUseForm});
}

TEST_F(ScriptRun, HostileTextsEndQuickly)
{
    // A 100,000-character line ending in an unclosed "<%" must not stall the run. Its text is
    // still collected.
    const QString longLine = QString(100000, QChar(0x0416)) + "<%";
    go("CODE{\r\n" + longLine + "\r\n" + QString(20000, '}') + "\r\n😀 <% DIM e %> я\r\n}\r\n");
    EXPECT_TRUE(run.ResultVar.startsWith(QString(100000, QChar(0x0416))));
    run.codes.clear();
    QString sections;
    // Trace: each "<%%>x" gives one empty section and one "x", which makes 20,000 codes and 20,000
    // x on one line.
    for (int i = 0; i < 20000; ++i)
        sections += "<%%>x";
    go("CODE{\r\n" + sections + "\r\n}\r\n");
    EXPECT_EQ(run.codes.size(), 20000);
    EXPECT_EQ(run.ResultVar, QString(20000, 'x') + CRLF);

    QString refs;
    // Each reference splices in the line "rem", which is dropped as a comment.
    for (int i = 0; i < 50000; ++i)
        refs += "FILE:" + QString(QChar(4)) + "rem\r\n"; // each splices one ignored line
    go(refs + "CODE{\r\nend\r\n}\r\n");
    EXPECT_EQ(run.ResultVar, "end" + CRLF);

    QString many = "CODE{\r\n";
    // Each "}]]" line is text because a later line holds "]]", except the last one, which ends the
    // block: 19,999 lines of 5 characters with their line breaks.
    for (int i = 0; i < 20000; ++i)
        many += "}]]\r\n";
    go(many);
    EXPECT_EQ(run.ResultVar.size(), 19999 * 5);
}

} // namespace
