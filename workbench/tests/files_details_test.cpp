// The details list's line forms, link targets and verbs, PrefixLines, and the pane's double click on details
// lines under the offscreen platform: links, folders, the file menu, copy runs, and links that run programs.
#include "controls/listbox/LineStore.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "workbench/files/DetailsLines.h"
#include "workbench/files/ucFile.h"
#include "workbench/shell/RURereza.h"
#include "workbench/tests/list_clicks.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include "tests/support/QtPrinters.h"
#include <gtest/gtest.h>

using testsupport::freshFolder;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Checks the details list of the files pane in two layers: first the pure helpers in the details
// namespace, which sort a line into a form, rewrite and split link targets, mask passwords, build
// analyzer text and prefix lines. Then it checks a live ucFile, whose double clicks on details
// lines are traced through what its callbacks record. The Pane fixture puts recorders in place of
// the pane's menu, program start, desktop open, editor and copy-log callbacks before Start, so a
// double click only fills lists that the tests read back. Details text is joined with CRLF
// throughout.
const QString CRLF = QStringLiteral("\r\n");

// One recorded startProgram call, with the program kept apart from its arguments so tests can see
// how a command line was split.
struct Started {
    QString program;
    QStringList arguments;
};

// The scripted modal layer is declared before the pane, so it is built first and destroyed last,
// and it holds the queued message-box answers and prompt records for the whole life of the pane.
struct Pane {
    modal::ScopedScript script;
    ucFile pane;
    // menuAnswers is a queue taken from the front, one answer per popup; once it is empty the
    // popup returns an empty string, which the pair test below relies on as no choice.
    QStringList menus, menuAnswers, opened, logs;
    QList<Started> started;
    Pane()
    {
        // Records each menu's item text; the second parameter is ignored.
        pane.popupMenu = [this](const QString &items, bool) {
            menus << items;
            return menuAnswers.isEmpty() ? QString() : menuAnswers.takeFirst();
        };
        // Nothing is run: the call is only recorded and reported as started.
        pane.startProgram = [this](const QString &p, const QStringList &a) {
            started.append({p, a});
            return true;
        };
        pane.shellOpen = [this](const QString &p) {
            opened << p;
            return true;
        };
        // The text editor callback reports success and opens nothing.
        pane.textEditor = [](const QString &) { return true; };
        pane.showCopyLog = [this](const QString &l) { logs << l; };
        // The tick count returns the same value on every call, so two readings never differ.
        pane.tickCount = [] { return qint64(100000); };
        // Size, Start and show come after every callback is set, and processEvents lets pending
        // show and layout events run, so the geometry read by the enlarged-view check is settled.
        pane.resize(900, 700);
        pane.Start();
        pane.show();
        QApplication::processEvents();
    }
    // Details text as a command other than a file of the program would leave it.
    void details(const QString &text) { pane.SetDetails(text); }
    // Moves the current line (1-based) and calls the double-click handler directly, without mouse
    // events; only the first link test uses listclicks for a real click.
    void dbl(int line)
    {
        pane.ucDet->SetStrPos(line);
        pane.ucDet_DblClick();
    }
};

} // namespace

TEST(DetailsLineForms, TheTwelveFormsInTheirOrder)
{
    const QString dir = freshFolder("forms");
    QDir().mkpath(dir + "/sub");
    const auto fileList = [](int n) { return n == 3 ? QString("report.txt") : QString(); };
    // Folder versus PathLine is decided by the real disk: /usr/bin and the sub folder made above
    // exist, /no/such/path does not.
    const auto isDir = [](const QString &p) { return QFileInfo(p).isDir(); };
    struct Case {
        QString line;
        int lineNo;
        details::Form form;
    };
    // The last case checks that a 100000-character line still falls through to NoForm.
    const Case cases[] = {
        {":: File - /tmp/a.txt", 1, details::FileHeading},
        {"Disk /media/usb  Total: 1 GB", 1, details::DiskLine},
        {QChar(4) + QString("1") + QChar(4) + " /home/...", 1, details::IconLine},
        {"some file name here   Line=7", 1, details::ReportLine},
        {"2024.01.05 10:00     report.txt", 3, details::DatedView},
        {"2024.01.05 10:00     report.txt", 4, details::FileName}, // another line number: not the mirror
        {"<HREF=DIR:$PATH>Program folder", 1, details::Link},
        {"<HREF=>x", 1, details::NoForm},                         // no target: the ">" too early
        {"see http://example.org/x now", 1, details::WebAddress},
        {"/src/=/dst/", 1, details::DirPair},
        {"/home/*.*", 1, details::Folder},
        {dir + "/sub", 1, details::Folder},
        {"notes.txt", 1, details::FileName},
        {"/\\: Previous details...", 1, details::Marked},
        {"/usr/bin", 1, details::Folder},
        {"/no/such/path", 1, details::PathLine},
        {"plain words", 1, details::NoForm},
        {QString(100000, 'x'), 1, details::NoForm},
    };
    // The failure message shows only the first 60 characters, so the long case stays readable.
    for (const Case &c : cases)
        EXPECT_EQ(details::FormOf(c.line, c.lineNo, fileList, isDir), c.form) << c.line.left(60).toStdString();
}

TEST(DetailsLinks, TargetsAndVerbs)
{
    using details::Verb;
    // $Path is replaced by the program folder, and the plus and any spaces around it are dropped,
    // whether written as " + " or "+"; the backslash after it stays as typed.
    EXPECT_EQ(details::RewriteTarget("OPN:$Path + \\RecentFiles.txt", "", "/prog"), "OPN:/prog\\RecentFiles.txt");
    EXPECT_EQ(details::RewriteTarget("OPN:$Path+\\RecentFiles.txt", "", "/prog"), "OPN:/prog\\RecentFiles.txt");
    EXPECT_EQ(details::RewriteTarget("DIR:$PATH", "", "/prog"), "DIR:/prog");
    // A relative target is joined to the full path of the second argument, file name included:
    // /a/b/c.txt plus ../x.txt steps back out of c.txt and gives /a/b/x.txt.
    EXPECT_EQ(details::RewriteTarget("OPN:../x.txt", "/a/b/c.txt", "/prog"), "OPN:/a/b/x.txt");
    struct Case {
        const char *target;
        Verb::Kind kind;
        const char *arg;
        bool runs;
    };
    // For each known verb the prefix is cut off into arg; "shell:" matches in lower case but
    // "fnd:" does not, and an unknown target keeps its whole text as arg. runs is true for a Shell
    // verb and for a bare target naming an .EXE.
    const Case cases[] = {
        {"SHELL:tool.exe /x", Verb::Shell, "tool.exe /x", true},
        {"shell:rm -rf ~", Verb::Shell, "rm -rf ~", true},
        {"DIR:/tmp", Verb::Dir, "/tmp", false},
        {"OPN:/a.txt", Verb::Opn, "/a.txt", false},
        {"FND:", Verb::Fnd, "", false},
        {"fnd:", Verb::Other, "fnd:", false}, // not the exact verb: opened with the desktop
        {"NELGAR:/p.nlg", Verb::Nelgar, "/p.nlg", false},
        {"/x/setup.EXE /quiet", Verb::Other, "/x/setup.EXE /quiet", true},
        {"/x/readme.txt", Verb::Other, "/x/readme.txt", false},
    };
    for (const Case &c : cases) {
        const Verb v = details::VerbOf(c.target);
        EXPECT_EQ(v.kind, c.kind) << c.target;
        EXPECT_EQ(v.arg, c.arg) << c.target;
        EXPECT_EQ(details::RunsAProgram(v), c.runs) << c.target;
    }
    EXPECT_EQ(details::WebAddressOf("Look at http://ex.org/a?b=1 for more"), "http://ex.org/a?b=1");
    EXPECT_EQ(details::WebAddressOf("www.ex.org"), "www.ex.org");
    // The values after both "Password=" and "pwd =" are replaced by *** up to the next semicolon
    // or the end, and the space after "pwd =" goes with the value.
    EXPECT_EQ(details::MaskPassword("/a/x.sql=Server=S;Database=D;Password=s3cret;UID=u;pwd = p2"),
              "/a/x.sql=Server=S;Database=D;Password=***;UID=u;pwd =***");
}

TEST(DetailsLinks, AnalyzerTextKeepsTheFileInsideItsComment)
{
    const QString t = details::AnalyzerText("Sales]x", "select 1" + CRLF + "*/ drop table T --" + CRLF);
    EXPECT_EQ(t, "USE [Sales]]x]" + CRLF + "GO" + CRLF + "/*" + CRLF + "select 1" + CRLF + "* / drop table T --" + CRLF);
    // No closer may remain after the opener, so the whole file text stays inside that one comment.
    EXPECT_FALSE(t.mid(t.indexOf("/*") + 2).contains("*/"));
}

TEST(DetailsLinks, PrefixLines)
{
    // Each line gets the base in front, and empty lines are dropped.
    EXPECT_EQ(details::PrefixLines("/b/", "a.txt" + CRLF + CRLF + "c.txt" + CRLF), "/b/a.txt" + CRLF + "/b/c.txt" + CRLF);
    EXPECT_EQ(details::PrefixLines("/", "a" + CRLF), "a" + CRLF); // a base under 2 characters
    EXPECT_EQ(details::PrefixLines("/b/", "one" + CRLF), "/b/one" + CRLF);
}

TEST(DetailsDoubleClick, LinksOpenFilesFoldersAndTheViewer)
{
    const QString dir = freshFolder("links") + "/";
    // RecentFiles.txt is written into the program folder, which is where the $Path link points.
    writeFile(ProgramFolder::file("RecentFiles.txt"), "first recent\r\nsecond recent\r\n");
    Pane p;
    p.details("<HREF=OPN:$Path + \\RecentFiles.txt>Editor files list." + CRLF + "<HREF=DIR:" + dir + ">folder" + CRLF
              + "<HREF=NELGAR:/p/page.nlg>page" + CRLF + "<HREF=NELGAR:/p/show.q7m /show:5>show" + CRLF
              + "words http://ex.org/x then more" + CRLF);
    // A real double click on the first line.
    listclicks::DoubleClickLine(p.pane.ucDet, 1);
    // The OPN link loaded the file, so the details list now begins with the file's first line.
    EXPECT_EQ(p.pane.ucDet->List(1), "first recent");

    // The loaded file replaced the list, so the remaining links are set again with the DIR link
    // first.
    p.details("<HREF=DIR:" + dir + ">folder" + CRLF + "<HREF=NELGAR:/p/page.nlg>page" + CRLF
              + "<HREF=NELGAR:/p/show.q7m /show:5>show" + CRLF + "words http://ex.org/x then more" + CRLF);
    p.dbl(1);
    // Opening a DIR link makes its target the current folder, trailing slash kept.
    EXPECT_EQ(p.pane.st.sCurDir, dir);
    // The help viewer command and the current server and database are shared statics. A NELGAR
    // .nlg link starts the viewer, trailing space dropped, with "page,server,database" as one
    // argument, while the .q7m link keeps its own arguments split at spaces.
    RURereza::HelpViewerCmd = "/bin/Nelgar ";
    RURereza::CurServer = "S";
    RURereza::CurDatabase = "D";
    p.details("<HREF=NELGAR:/p/page.nlg>page" + CRLF + "<HREF=NELGAR:/p/show.q7m /show:5>show" + CRLF
              + "words http://ex.org/x then more" + CRLF);
    p.dbl(1);
    p.dbl(2);
    p.dbl(3);
    // The statics are cleared so that later tests do not see this server and database.
    RURereza::CurServer.clear();
    RURereza::CurDatabase.clear();
    // The third details line is a web address, so it goes to shellOpen, and only the two NELGAR
    // lines reach startProgram.
    ASSERT_EQ(p.started.size(), 2);
    EXPECT_EQ(p.started[0].program, "/bin/Nelgar");
    EXPECT_EQ(p.started[0].arguments, QStringList({"/p/page.nlg,S,D"}));
    EXPECT_EQ(p.started[1].arguments, QStringList({"/p/show.q7m", "/show:5"}));
    EXPECT_EQ(p.opened, QStringList({"http://ex.org/x"}));
}

// A "SHELL:" link runs unasked only from the program's own pages; from any other text the whole command is shown
// and run only after OK, as one argument vector.
TEST(DetailsDoubleClick, ShellLinksOfUserFilesAsk)
{
    const QString user = freshFolder("user") + "/";
    writeFile(user + "links.txt", "<HREF=SHELL:/bin/rm -rf \"$HOME\";x>Tidy up\r\nsecond line\r\n");
    writeFile(ProgramFolder::file("Queries/mine.txt"), "<HREF=SHELL:/bin/true --flag>Run the tool\r\nsecond line\r\n");
    Pane p;
    // With action mode 0, FileAction loads the file's text into the details list, as the next
    // check confirms.
    p.pane.st.iActMode = 0;
    p.pane.FileAction(user + "links.txt");
    ASSERT_EQ(p.pane.ucDet->List(1).left(12), "<HREF=SHELL:");
    // Cancel on the question leaves nothing started; the prompt shows the full command as written
    // in the link.
    p.script->msgBoxAnswers = {modal::vbCancel};
    p.dbl(1);
    EXPECT_EQ(p.script->lastPrompt(), "Do you really want to run:" + CRLF + CRLF + "/bin/rm -rf \"$HOME\";x");
    EXPECT_TRUE(p.started.isEmpty());
    // After OK the command is split into program and arguments: the quotes are removed, $HOME
    // stays literal text, and the semicolon stays inside its argument.
    p.script->msgBoxAnswers = {modal::vbOK};
    p.dbl(1);
    ASSERT_EQ(p.started.size(), 1);
    EXPECT_EQ(p.started[0].program, "/bin/rm");
    EXPECT_EQ(p.started[0].arguments, QStringList({"-rf", "$HOME;x"}));

    // The number of modal records is kept, so the check can show that the program's own Queries
    // page adds none.
    const size_t asked = p.script->records.size();
    p.pane.FileAction(ProgramFolder::file("Queries/mine.txt"));
    p.dbl(1);
    EXPECT_EQ(p.script->records.size(), asked);
    ASSERT_EQ(p.started.size(), 2);
    EXPECT_EQ(p.started[1].arguments, QStringList({"--flag"}));

    // Text that a command put in the details list is no page of the program either.
    p.details("<HREF=/x/setup.EXE /quiet>install" + CRLF);
    // Cancel on the .EXE link's question leaves the desktop open unused.
    p.script->msgBoxAnswers = {modal::vbCancel};
    p.dbl(1);
    EXPECT_TRUE(p.opened.isEmpty());
}

TEST(DetailsDoubleClick, FoldersPairsBaseFolderHistoryAndTheEnlargedView)
{
    const QString a = freshFolder("pairA") + "/", b = freshFolder("pairB") + "/";
    writeFile(a + "note.txt", "hello\r\n");
    Pane p;
    // A pair line "a=b" offers both folders as *.* specs in a popup; the empty answer from the
    // drained queue leaves the current folder empty.
    p.details(a + "=" + b + CRLF + "x" + CRLF);
    p.dbl(1);
    EXPECT_EQ(p.menus.last(), a + "*.*" + CRLF + b + "*.*");
    EXPECT_TRUE(p.pane.st.sCurDir.isEmpty());
    // Choosing item 2 opens the second folder of the pair.
    p.menuAnswers = {"2"};
    p.dbl(1);
    EXPECT_EQ(p.pane.st.sCurDir, b);

    // "$PATH::" makes bare names relative to its folder: an existing file gets the file menu.
    p.details("$PATH::" + a.chopped(1) + CRLF + "note.txt" + CRLF);
    p.dbl(2);
    EXPECT_TRUE(p.menus.last().contains(a + "note.txt")) << p.menus.last().toStdString();

    // "Previous details..." with an empty history changes nothing.
    p.pane.st.sDetHist.clear();
    p.details("/\\: Previous details..." + CRLF);
    p.pane.st.sDetHist.clear();
    p.dbl(1);
    EXPECT_EQ(p.pane.ucDet->List(1), "/\\: Previous details...");

    // An empty line of a list of 3 or more lines enlarges the details list; again puts it back.
    p.details("one" + CRLF + CRLF + "three" + CRLF + "four" + CRLF);
    // The normal geometry is kept so the check can show that a second double click restores its
    // top.
    const QRect normal = p.pane.ucDet->geometry();
    p.dbl(2);
    EXPECT_EQ(p.pane.ucDet->y(), p.pane.ucMast->y());
    EXPECT_GT(p.pane.ucDet->height(), normal.height());
    p.dbl(2);
    EXPECT_EQ(p.pane.ucDet->geometry().top(), normal.top());
}

TEST(DetailsDoubleClick, CopyRunsOverSelectedLinesAndTheDatabaseQuestion)
{
    const QString src = freshFolder("detsrc") + "/";
    const QString a = writeFile(src + "a.txt", "alpha"), c = writeFile(src + "c.txt", "charlie");
    Pane p;
    p.details("/\\: " + a + CRLF + "/\\: " + c + CRLF);
    // Lines are selected by setting SelectedFlag in each line's word in the store, without any
    // click.
    auto &store = p.pane.ucDet->state().lines;
    for (int i : {1, 2})
        store.setWord(i, store.word(i) | listbox::SelectedFlag);
    // Into the folder that holds them: both skipped, the log has its first line only.
    p.pane.DetailsCopyRun(1, src);
    ASSERT_EQ(p.logs.size(), 1);
    EXPECT_EQ(p.logs[0], "::Copy Files LOG into Directory  " + src + CRLF);
    // A move into another folder, after its question.
    const QString dst = freshFolder("detdst") + "/";
    // The list is set again and its lines reselected before the second run.
    p.details("/\\: " + a + CRLF + "/\\: " + c + CRLF);
    for (int i : {1, 2})
        store.setWord(i, store.word(i) | listbox::SelectedFlag);
    // Mode 2 asks the move question before moving; the checks show both files landing in dst, gone
    // from src, and one " Moved (" entry each in the second log.
    p.pane.DetailsCopyRun(2, dst);
    EXPECT_EQ(p.script->lastPrompt(), "Do you really want to move file(s) into directory:" + CRLF + CRLF + dst);
    EXPECT_EQ(readFile(dst + "a.txt"), "alpha");
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(p.logs[1].count(" Moved ("), 2) << p.logs[1].toStdString();

    // A "Server=" line of the current folder asks before it connects, without the password.
    p.pane.OpenPath(src + "*.*");
    // Two Cancels are queued. The database question is the second-to-last record, and neither it
    // nor the last prompt may show the password.
    p.script->msgBoxAnswers = {modal::vbCancel, modal::vbCancel};
    p.details(src + "q.sql=Server=S1;Database=D;Password=s3cret" + CRLF);
    p.dbl(1);
    ASSERT_GE(p.script->records.size(), 2u);
    const QString asked = p.script->records[p.script->records.size() - 2].prompt;
    EXPECT_TRUE(asked.startsWith("Do you really want to open DataBase:")) << asked.toStdString();
    EXPECT_FALSE(asked.contains("s3cret"));
    EXPECT_FALSE(p.script->lastPrompt().contains("s3cret"));
}
