// The pane's command runner, attribute dialog, further functions, comparison with another folder, snapshots,
// substring search and info line: the rules as tables, and the pane acting on fixture trees.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/FileCopy.h"
#include "platform/text/TextFiles.h"
#include "workbench/files/FileCommandRunner.h"
#include "workbench/files/FileCompare.h"
#include "workbench/files/FileSnapshots.h"
#include "workbench/files/InfoLineRunner.h"
#include "workbench/files/ListSearch.h"
#include "workbench/files/ucFile.h"
#include "workbench/shell/ProgramStarts.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include "tests/support/QtPrinters.h"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using testsupport::freshFolder;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Exercises the files pane's further functions in two layers. First come the pure rules as tables
// of inputs and expected outputs: the command runner, attribute answers, archive and snapshot
// names, style words, info-line expressions, file comparison, snapshot changes and list search.
// Then a live ucFile, opened on fresh fixture trees, runs commands, changes attributes, zips,
// compares with another folder, takes and compares snapshots, and searches. The Pane fixture
// replaces the popup menu, wizard and command environment with recorders fed from answer queues,
// so no process starts unless a test puts DefaultCommandEnv back. Fixture files get fixed
// modification times through put, which keeps date comparisons exact.
const QString CRLF = QStringLiteral("\r\n");

// Sets both the access and modification time of path to secs, following symbolic links; a failure
// is ignored.
void setTime(const QString &path, time_t secs)
{
    const struct timespec t[2] = {{secs, 0}, {secs, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, 0);
}

// Writes body, stamps it with secs and returns the path, so a fixture file can be made inline
// where its path is needed.
QString put(const QString &path, time_t secs, const QByteArray &body)
{
    writeFile(path, body);
    setTime(path, secs);
    return path;
}

// Holds what the fake command environment saw: each start request, each desktop open, whether
// starts report success, and the program names the fake resolve can find.
struct Recorder {
    QList<ProcessRequest> starts;
    QStringList opened;
    bool startOk = true;
    // Only "ls" and "notepad" resolve, each to /usr/bin/<name>; any other name is treated as not
    // found.
    QSet<QString> programs{"ls", "notepad"};
};

// The scripted modal layer is declared first, so it is built before the pane and destroyed after
// it.
struct Pane {
    modal::ScopedScript script;
    ucFile pane;
    QStringList menus, menuAnswers;
    QStringList wizardCalls, wizardAnswers;
    Recorder rec;
    Pane()
    {
        pane.popupMenu = [this](const QString &items, bool) {
            menus << items;
            return menuAnswers.isEmpty() ? QString() : menuAnswers.takeFirst();
        };
        pane.tickCount = [] { return qint64(100000); };
        // Every wizard call is recorded, but only a "GetParams:" call takes the next queued
        // answer; any other call, or an empty queue, gives an empty string.
        pane.wizardCommand = [this](const QString &text) {
            wizardCalls << text;
            return text.startsWith("GetParams:") && !wizardAnswers.isEmpty() ? wizardAnswers.takeFirst() : QString();
        };
        // Nothing is run. A start reported as failed carries the error "Can't start <program>",
        // which the runner then shows in its message box.
        pane.commandEnv.start = [this](const ProcessRequest &r) {
            rec.starts << r;
            ProcessOutcome o;
            o.started = rec.startOk;
            if (!o.started)
                o.error = "Can't start " + r.program;
            return o;
        };
        pane.commandEnv.open = [this](const QString &t, QString *) {
            rec.opened << t;
            return true;
        };
        // Only the extension txt, in any letter case, has an associated program.
        pane.commandEnv.associatedProgram = [](const QString &ext) {
            return ext.compare("txt", Qt::CaseInsensitive) == 0 ? QString("/usr/bin/editor") : QString();
        };
        pane.commandEnv.resolve = [this](const QString &p) { return rec.programs.contains(p) ? "/usr/bin/" + p : QString(); };
        // The terminal callback returns an empty name on every call.
        pane.commandEnv.terminal = [] { return QString(); };
        pane.resize(900, 700);
        pane.Start();
        pane.show();
        QApplication::processEvents();
    }
    // dir must end with a slash, since the *.* mask is appended as it is.
    void open(const QString &dir) { pane.OpenPath(dir + "*.*"); }
    // RunCommand takes the command by non-const reference and can write a result back into it, so
    // a copy is passed.
    void run(const QString &cmd)
    {
        QString c = cmd;
        pane.RunCommand(c);
    }
    // Returns the 1-based row of the file list whose trimmed text is name, so the indent of nested
    // rows is ignored, or 0 when no row matches.
    int line(const QString &name) const
    {
        for (int i = 1; i <= pane.ucLeft->ListCount(); ++i)
            if (pane.ucLeft->List(i).trimmed() == name)
                return i;
        return 0;
    }
    // The details text as handed to the list, mark-up included (the newest entry of the details history).
    QString details() const
    {
        const QString h = pane.st.sDetHist;
        if (!h.startsWith(QChar(1)))
            return QString();
        const qsizetype next = h.indexOf(QChar(1), 1);
        return h.mid(1, (next < 0 ? h.size() : next) - 1 - 2);
    }
    // The selection is rebuilt from scratch and the cursor moved to the first name; every name
    // must be listed, since a missing one maps to row 0.
    void select(const QStringList &names)
    {
        pane.ucLeft->ClearSelection();
        for (const QString &n : names)
            pane.ucLeft->SetPocket(line(n), true);
        pane.ucLeft->SetStrPos(line(names.first()));
    }
};

} // namespace

// ---------------------------------------------------------------- rules as tables

TEST(FileCommandRules, CommandTextsCdTargetsAndShownPaths)
{
    // A command text is "mode|command". Mode 9 parses as mode 0 with giveBack set, and a trailing
    // QChar(1) is dropped from the command. A non-numeric or empty text gives mode -1, whose other
    // fields are not checked.
    struct Case {
        QString text;
        int mode;
        bool back;
        QString command;
    } cases[] = {
        {"0|notepad", 0, false, "notepad"}, {"9|?txt", 0, true, "?txt"}, {QString("1|/a") + QChar(1), 1, false, "/a"},
        {"5|x", 5, false, "x"},           {"x|dir", -1, false, ""},     {"", -1, false, ""},
    };
    for (const Case &c : cases) {
        const CommandText t = ParseCommandText(c.text);
        EXPECT_EQ(t.mode, c.mode) << c.text.toStdString();
        if (c.mode >= 0) {
            EXPECT_EQ(t.giveBack, c.back);
            EXPECT_EQ(t.command, c.command);
        }
    }
    // ".." climbs one folder and keeps the slash, and the root stays the root. A relative name is
    // joined with no slash added, an absolute path replaces the folder, and "~" becomes the home
    // folder.
    EXPECT_EQ(CdTarget("/A/B/", ".."), "/A/");
    EXPECT_EQ(CdTarget("/A/B/", "sub"), "/A/B/sub");
    EXPECT_EQ(CdTarget("/A/B/", "/etc"), "/etc");
    EXPECT_EQ(CdTarget("/A/B/", "~/x"), QDir::homePath() + "/x");
    EXPECT_EQ(CdTarget("/", ".."), "/");
    // With false the path is a folder and gets *.* after a slash; with true a file gives its own
    // folder and a folder stays itself. In "/file.txt" the only slash is at position 0, so nothing
    // is cut off and the path is treated like a folder.
    EXPECT_EQ(ShowPathSpec("/A/B/", false), "/A/B/*.*");
    EXPECT_EQ(ShowPathSpec("/A/sub", false), "/A/sub/*.*");
    EXPECT_EQ(ShowPathSpec("/A/file.txt", true), "/A/*.*");
    EXPECT_EQ(ShowPathSpec("/A/dir", true), "/A/dir/*.*");
    EXPECT_EQ(ShowPathSpec("/file.txt", true), "/file.txt/*.*"); // the "/" must be past the first character

    // Only a DIR with arguments and no redirection counts, in any letter case.
    EXPECT_TRUE(IsDirCommand("dir /W"));
    EXPECT_FALSE(IsDirCommand("DIR /W > x.txt"));
    EXPECT_FALSE(IsDirCommand("DIR"));
    EXPECT_TRUE(IsPictureCommand("a.JPEG"));
    EXPECT_TRUE(IsPictureCommand("x.gif"));
    EXPECT_FALSE(IsPictureCommand("x.txt"));
    // The plain DIR listing becomes ls -l plus an empty line; any other command is kept as typed,
    // followed by a pause for Enter.
    EXPECT_EQ(BatchScript("DIR /W"), "ls -l\n\n");
    EXPECT_EQ(BatchScript("COPY a b"), "COPY a b\nprintf 'Press Enter to continue . . . '; read _\n");
}

TEST(FileCommandRules, AttributeAnswersArchiveNamesAndStyleWords)
{
    // The first character of an answer picks set (1), clear (0) or comments (2), and the rest
    // names the attribute. An unknown name is still valid with bit 0, while a lone digit is
    // invalid; "S\1ystem" with QChar(1) inside still maps to the System bit 4.
    struct A {
        QString answer;
        bool valid, comments, set;
        int bit;
    } answers[] = {{"1Archive", true, false, true, 32}, {"0ReadOnly", true, false, false, 1},
                   {"1Hidden", true, false, true, 2},   {QString("0S") + QChar(1) + "ystem", true, false, false, 4},
                   {"2Comments", true, true, false, 0}, {"1Xyz", true, false, true, 0},
                   {"1", false, false, false, 0}};
    for (const A &a : answers) {
        const AttributeAnswer r = ParseAttributeAnswer(a.answer);
        EXPECT_EQ(r.valid, a.valid) << a.answer.toStdString();
        EXPECT_EQ(r.comments, a.comments) << a.answer.toStdString();
        EXPECT_EQ(r.set, a.set) << a.answer.toStdString();
        EXPECT_EQ(r.bit, a.bit) << a.answer.toStdString();
    }
    // The last extension becomes .zip, and true also turns spaces into underscores. A name that
    // starts with a dot or has no dot keeps all of it, while "a.b.c" loses only ".c".
    EXPECT_EQ(ArchiveName("my file.txt", true), "my_file.zip");
    EXPECT_EQ(ArchiveName("my file.txt", false), "my file.zip");
    EXPECT_EQ(ArchiveName(".profile", false), ".profile.zip");
    EXPECT_EQ(ArchiveName("data", false), "data.zip");
    EXPECT_EQ(ArchiveName("a.b.c", false), "a.b.zip");
    // Indexes 1 to 6 name the styles; index 0 and index 7, just past them, give an empty word.
    const QStringList words = {"", "TEXT", "SQL", "ORA", "VB", "C", "PWS", ""};
    for (int i = 0; i < words.size(); ++i)
        EXPECT_EQ(StyleWord(i), words.at(i)) << i;
    // The labels run in the same order as StyleWord, which the style test below relies on when
    // menu answer 3 picks ORA.
    EXPECT_EQ(StyleMenu(), "Simple Text\r\nTSQL\r\nPL-SQL\r\nVB\r\nC\r\nPowerScript\r\n");
}

TEST(FileInfoLine, ExpressionsBecomeRunnerArguments)
{
    // A single letter picks a drive by its alphabet position, in any case: "c" is the third entry
    // /media/c/ and "A" the first, /. "d" and "m" fall past the three drives and give an empty
    // argument.
    const QStringList drives = {"/", "/mnt/a/", "/media/c/"};
    struct Case {
        QString answer, arg;
    } cases[] = {
        {"c", "1|/media/c/"},
        {"A", "1|/"},
        {"d", ""}, // no fourth drive
        {"m", ""},
        {"", ""},
        {"/Music/*.*", "1|/Music"},
        {"/Music/song.mp3", "2|/Music/song.mp3"},
        {"/Pics/a.jpeg", "1|/Pics/a.jpeg"},
        {"/Tools/app.EXE", "0|/Tools/app.EXE"},
        {"notepad readme.txt", "0|notepad readme.txt"},
        {"www.example.org", "2|www.example.org"},
        {"see http://x", "2|see http://x"},
        {"  ~/notes  ", "1|~/notes"},
        {QString(QChar(4)) + "1" + QChar(4) + " /srv/data/", "1|/srv/data/"},
        {"D:\\Music\\song.mp3", "2|D:\\Music\\song.mp3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpressionArgument(c.answer, drives), c.arg) << c.answer.toStdString();
}

TEST(FileCompareRules, KindsOnFilesWithTimesAndBytes)
{
    // Each case writes the same name into both folders, with the other copy stamped later by apart
    // seconds, so every verdict comes from times and bytes alone.
    const QString own = freshFolder("own") + "/", other = freshFolder("other") + "/";
    const time_t t0 = 1700000000;
    struct Case {
        const char *name;
        QByteArray mine, theirs;
        time_t apart;
        int kind;
        QString result;
    } cases[] = {
        {"same3s", "abc", "abc", 3, 1, ""},
        {"near2d", "abc", "abc", 2 * 86400, 1, ""},
        {"near2dBytes", "abc", "abd", 2 * 86400, 1, " Bytes differ"},
        {"far10d", "abc", "abc", 10 * 86400, 1, " Date differ=" + DateSpanText(10)},
        {"far10dSize", "abc", "abcd", 10 * 86400, 1, " Size differ Date differ=" + DateSpanText(10)},
        {"sizeNear", "abc", "abcd", 0, 1, " Size differ"},
        {"bytesSameTime", "abc", "abd", 0, 2, " Bytes differ"},
        {"kind3", "abc", "xyzzy", 99 * 86400, 3, ""},
        {"emptyBoth", "", "", 3 * 86400, 2, ""},
    };
    // In kind 1, equal bytes two days apart are no difference, while ten days apart report the
    // date span, and with near times kind 1 still reads bytes, as near2dBytes shows. Kind 2
    // reports differing bytes even at the same time. Kind 3 gives nothing even for different
    // contents and sizes.
    for (const Case &c : cases) {
        put(own + c.name, t0, c.mine);
        put(other + c.name, t0 + c.apart, c.theirs);
        EXPECT_EQ(CompareWithCounterpart(own + c.name, other + c.name, c.kind), c.result) << c.name;
    }
    // A span of 10 days is shown as the date 1900-01-09 in the system's short date format, and a
    // half day adds 12:00:00.
    EXPECT_EQ(DateSpanText(10), QLocale::system().toString(QDate(1900, 1, 9), QLocale::ShortFormat));
    EXPECT_EQ(DateSpanText(10.5), QLocale::system().toString(QDate(1900, 1, 9), QLocale::ShortFormat) + " 12:00:00");

    // Blocks: a difference in the last byte of a file of several blocks; an empty file reads as one zero byte.
    QByteArray big(3 * (1 << 20) + 17, 'q');
    writeFile(own + "big", big);
    big[big.size() - 1] = 'r';
    writeFile(other + "big", big);
    EXPECT_EQ(CompareBytes(own + "big", other + "big"), BytesResult::Differ);
    // Copying one file over the other makes the pair equal again.
    writeFile(other + "big", readFile(own + "big"));
    EXPECT_EQ(CompareBytes(own + "big", other + "big"), BytesResult::Equal);
    writeFile(own + "zero", "");
    writeFile(own + "nul", QByteArray(1, '\0'));
    // An empty file reads like a single NUL byte; a missing file is an open error rather than a
    // difference.
    EXPECT_EQ(CompareBytes(own + "zero", own + "nul"), BytesResult::Equal);
    EXPECT_EQ(CompareBytes(own + "zero", own + "gone"), BytesResult::OpenError);
    EXPECT_EQ(CompareTwoFiles(own + "big", other + "big"), "");
    // Different lengths are reported as a size difference.
    EXPECT_EQ(CompareTwoFiles(own + "big", own + "nul"), " Size differ");

    writeFile(other + ".hidden", "x");
    // A dot-name counts as no counterpart, and so does a folder.
    EXPECT_FALSE(CounterpartExists(other + ".hidden"));
    EXPECT_FALSE(CounterpartExists(other));
    EXPECT_TRUE(CounterpartExists(other + "big"));
    EXPECT_EQ(FindingLine("/p/a", " Size differ", 7), "/p/a   /+\\/+\\/+\\***Error*** Size differ/-\\/-\\/-\\   Line=7" + CRLF);
    EXPECT_EQ(NotFoundLine("/p/a", 2), "/p/a   /+\\***File not found***/-\\   Line=2" + CRLF);
    // Kind 1's menu ends with the other-named choice, while kind 3's menu has three lines and
    // leaves it out.
    EXPECT_TRUE(CompareKindsMenu(1).endsWith("Compare with /+\\other named/-\\ file"));
    EXPECT_EQ(CompareKindsMenu(3).count(CRLF), 3);
    EXPECT_FALSE(CompareKindsMenu(3).contains("other named"));
}

TEST(FileSnapshotRules, NamesTextsAndChanges)
{
    // Day and month come first, then the folder with its slashes turned into underscores and the
    // trailing one dropped. The root adds nothing, and quotes, semicolons and $( ) stay as they
    // are.
    EXPECT_EQ(DefaultSnapshotName(QDate(2026, 1, 5), "/"), "0501.snq");
    EXPECT_EQ(DefaultSnapshotName(QDate(2026, 3, 12), "/Work/Data/"), "1203_Work_Data.snq");
    EXPECT_EQ(DefaultSnapshotName(QDate(2026, 3, 12), "/a b/\"q\";$(x)/"), "1203_a b_\"q\";$(x).snq");

    const QString root = "/r/";
    // A folder heading line keeps only its indent, and the root prefix is taken off each file
    // path.
    const QString listing = "   /+\\* sub/-\\" + CRLF + "/r/sub/x.txt\t2026/01/01 10:00:00\t5" + CRLF
                            + "/r/a.txt\t2026/01/01 10:00:00\t3" + CRLF;
    const QString text = SnapshotText(listing, root);
    EXPECT_EQ(text, "   " + CRLF + "/sub/x.txt\t2026/01/01 10:00:00\t5" + CRLF + "/a.txt\t2026/01/01 10:00:00\t3" + CRLF);
    // Comparing a text with itself yields nothing.
    EXPECT_EQ(SnapshotChanges(text, text, root), "");

    const QString now = "   " + CRLF + "/sub/x.txt\t2026/01/02 10:00:00\t5" + CRLF + "/b.txt\t2026/01/01 10:00:00\t1" + CRLF;
    // x.txt changed, a.txt deleted (not reported), b.txt new.
    EXPECT_EQ(SnapshotChanges(text, now, root),
              "/r/sub/x.txt\t2026/01/02 10:00:00\t5" + CRLF + "/r/b.txt\t2026/01/01 10:00:00\t1" + CRLF);
    // Short lines never take anything away; each old line takes away one equal line only.
    EXPECT_EQ(SnapshotChanges("/a" + CRLF, "/a" + CRLF, root), "/r/a" + CRLF);
    const QString dup = "/dup.txt\t1\t1" + CRLF;
    // The single old line cancels one of the two new copies, so the other copy is reported.
    EXPECT_EQ(SnapshotChanges(dup, dup + dup, root), "/r/dup.txt\t1\t1" + CRLF);
    // A last old line without its CRLF is not read.
    EXPECT_EQ(SnapshotChanges("/dup.txt\t1\t1", dup, root), "/r/dup.txt\t1\t1" + CRLF);
    // Deep nesting leaves no blank line behind.
    EXPECT_EQ(SnapshotChanges("", QString(90, ' ') + CRLF + QString(3, ' ') + CRLF, root), "");
}

TEST(FileSearchRules, HitsInFileOrderThenItemsFoundNowhere)
{
    const QString dir = freshFolder("search") + "/";
    writeFile(dir + "one.txt", "say Alpha and x\r\n");
    writeFile(dir + "two.txt", "ALPHA\r\nКириллица 🙂 here");
    writeFile(dir + "bin.dat", QByteArray("\0\0alpha\0\xff", 9));
    writeFile(dir + "locked.txt", "alpha");
    ::chmod(QFile::encodeName(dir + "locked.txt").constData(), 0);
    // Items are the list's lines: empty ones are kept in place, and a final CRLF adds one empty
    // item at the end.
    const QStringList items = SearchItems("ALPHA\r\nbeta\r\n\r\nx\r\nкириллица");
    EXPECT_EQ(items, QStringList({"ALPHA", "beta", "", "x", "кириллица"}));
    EXPECT_EQ(SearchItems("a\r\n"), QStringList({"a", ""}));
    // gone.txt does not exist and locked.txt has mode 0, so a non-root run skips both without
    // ending the search.
    const QStringList files = {dir + "one.txt", dir + "two.txt", dir + "bin.dat", dir + "locked.txt", dir + "gone.txt"};
    const QString hits = SearchHits(items, files);
    // Hits are grouped by file in the order given and, within a file, follow the item order. Each
    // hit shows the item as written in the list, while the match ignores letter case, Cyrillic
    // included, and goes on past NUL bytes in bin.dat. The empty item never hits.
    QString expected = "ALPHA\t" + dir + "one.txt" + CRLF + "x\t" + dir + "one.txt" + CRLF + "ALPHA\t" + dir
                       + "two.txt" + CRLF + "кириллица\t" + dir + "two.txt" + CRLF + "ALPHA\t" + dir + "bin.dat" + CRLF;
    if (::geteuid() == 0) // root reads the locked file too
        expected += "ALPHA\t" + dir + "locked.txt" + CRLF;
    EXPECT_EQ(hits, expected);
    // Only beta has no hit; the empty item is never listed as not found.
    EXPECT_EQ(NotFoundText(items, hits), CRLF + "/+\\/+\\/+\\Not Found:/-\\/-\\/-\\" + CRLF + "beta" + CRLF);
    EXPECT_EQ(NotFoundText({"a", "", "zz"}, "zz"), "");

    // Items inside, across and at the end of one another, twice listed, found in one pass.
    writeFile(dir + "ushers.txt", "USHERS");
    // Items that overlap inside USHERS are all found, and his is not there; she and She are each
    // reported once, in item order.
    EXPECT_EQ(SearchHits({"he", "she", "hers", "his", "She", "s"}, {dir + "ushers.txt"}),
              "he\t" + dir + "ushers.txt" + CRLF + "she\t" + dir + "ushers.txt" + CRLF + "hers\t" + dir + "ushers.txt" + CRLF
                  + "She\t" + dir + "ushers.txt" + CRLF + "s\t" + dir + "ushers.txt" + CRLF);
    // A list line of 100,000 characters is an item like any other.
    EXPECT_EQ(SearchHits({QString(100000, 'q')}, {dir + "one.txt"}), "");

    // An empty listing is only called; its result is not checked.
    ListedFilePaths("/r/", "");
    // A heading line opens a subfolder for the lines below it at three more spaces of indent, and
    // a shallower line returns to the enclosing folder. So "      d.txt" is in A/B, "   e.txt"
    // after B's lines is back in A, and "f.txt" is in the root.
    EXPECT_EQ(ListedFilePaths("/r/", "a.txt" + CRLF + "/+\\* A/-\\" + CRLF + "   c.txt" + CRLF + "   /+\\* B/-\\" + CRLF
                                         + "      d.txt" + CRLF + "   e.txt" + CRLF + "f.txt" + CRLF),
              QStringList({"/r/a.txt", "/r/A/c.txt", "/r/A/B/d.txt", "/r/A/e.txt", "/r/f.txt"}));
}

TEST(FileSearchRules, HugeFileHitAcrossAChunkBorder)
{
    const QString path = freshFolder("huge") + "/huge.log";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Resizing fills the file with zero bytes up to 65 MiB plus 10; NeedleX is then written
    // starting three bytes before the 8 MiB offset, so it lies across that offset.
    const qint64 border = qint64(8) << 20;
    ASSERT_TRUE(f.resize((qint64(65) << 20) + 10));
    f.seek(border - 3);
    f.write("NeedleX");
    f.close();
    // The lower-case item still finds the mixed-case text, and an absent item adds no line.
    EXPECT_EQ(SearchHits({"needlex", "absent"}, {path}), "needlex\t" + path + CRLF);
}

// ---------------------------------------------------------------- the command runner in the pane

TEST(FileCommandRunner, StartsInTheEntryFolderOrFallsBackToTheBatchFile)
{
    const QString root = freshFolder("run") + "/";
    writeFile(root + "a.txt", "a");
    Pane p;
    p.open(root);
    p.pane.ucLeft->SetStrPos(1);

    // notepad resolves through the fake to /usr/bin/notepad; the rest of the text becomes the
    // argument vector, and the opened folder becomes the working folder.
    p.run("0|notepad readme.txt");
    ASSERT_EQ(p.rec.starts.size(), 1);
    EXPECT_EQ(p.rec.starts[0].program, "/usr/bin/notepad");
    EXPECT_EQ(p.rec.starts[0].arguments, QStringList({"readme.txt"}));
    EXPECT_EQ(p.rec.starts[0].workDir, root);
    // The batch file is removed so the next checks read what this run writes.
    const QString bat = ProgramFolder::file("TMP.BAT");
    QFile::remove(bat);

    // DIR cannot start: the listing form runs by the shell in the folder, output to TMP.TXT.
    p.rec.starts.clear();
    p.run("0|DIR /W");
    ASSERT_EQ(p.rec.starts.size(), 1);
    EXPECT_EQ(p.rec.starts[0].program, "/bin/sh");
    EXPECT_EQ(p.rec.starts[0].arguments, QStringList({bat}));
    EXPECT_EQ(p.rec.starts[0].workDir, root);
    EXPECT_EQ(p.rec.starts[0].outputFile, ProgramFolder::file("TMP.TXT"));
    EXPECT_EQ(readFile(bat), "ls -l\n\n");
    // The group and other permission bits are all clear, so only the owner may read or write the
    // batch file.
    EXPECT_EQ(QFileInfo(bat).permissions() & 0x0077, 0);
    EXPECT_EQ(p.script->count("MsgBox"), 1); // the prompt; TMP.TXT then opens through the file action
    EXPECT_EQ(p.script->records[0].prompt, "Press button to view DIR result.");
    EXPECT_EQ(p.pane.st.iActMode, 0);

    struct Case {
        QString cmd, script;
    } cases[] = {{"0|DIR /W > x.txt", "DIR /W > x.txt\nprintf 'Press Enter to continue . . . '; read _\n"},
                  {"0|COPY a b", "COPY a b\nprintf 'Press Enter to continue . . . '; read _\n"}};
    // A redirected DIR and a COPY both run from a batch with a pause line, and their output goes
    // to no file.
    for (const Case &c : cases) {
        p.rec.starts.clear();
        p.run(c.cmd);
        ASSERT_EQ(p.rec.starts.size(), 1);
        EXPECT_EQ(p.rec.starts[0].outputFile, "");
        EXPECT_EQ(readFile(bat), c.script.toUtf8());
    }

    // A failing .bat says why once and writes no batch file; a picture opens with the desktop.
    QFile::remove(bat);
    p.rec.starts.clear();
    const int before = p.script->count("MsgBox");
    p.run("0|Setup.Bat /q");
    EXPECT_EQ(p.script->count("MsgBox"), before + 1);
    EXPECT_FALSE(QFileInfo::exists(bat));
    EXPECT_TRUE(p.rec.starts.isEmpty());
    // The picture name is taken relative to the opened folder and handed to the desktop.
    p.run("0|photo.jpg");
    EXPECT_EQ(p.rec.opened, QStringList({root + "photo.jpg"}));
    EXPECT_FALSE(QFileInfo::exists(bat));

    // A program that will not start takes the fallback too.
    p.rec.startOk = false;
    p.rec.starts.clear();
    p.run("0|ls -a");
    // Two requests are recorded, ls first and then /bin/sh with the batch file, and both are
    // refused; the last message names /bin/sh.
    EXPECT_EQ(p.rec.starts.size(), 2);
    EXPECT_EQ(p.script->lastPrompt(), "Can't start /bin/sh");
}

TEST(FileCommandRunner, AssociationsCdModesAndTheWizard)
{
    const QString root = freshFolder("assoc") + "/";
    writeFile(root + "A/B/f.txt", "f");
    writeFile(root + "A/B/sub/g.txt", "g");
    Pane p;
    p.open(root + "A/B/");

    // A "?" before an extension only shows the associated program in the details list.
    p.run("0|?txt");
    EXPECT_EQ(p.pane.ucDet->Text(), "/usr/bin/editor" + CRLF);
    // Mode 9 writes the program back into the string instead; the dot, the trailing space and
    // upper case make no difference.
    QString back = "9|?.TXT ";
    p.pane.RunCommand(back);
    EXPECT_EQ(back, "/usr/bin/editor");
    // A bare extension starts its program with no arguments, and "==txt" after any word starts it
    // too.
    p.run("0|.txt");
    ASSERT_EQ(p.rec.starts.size(), 1);
    EXPECT_EQ(p.rec.starts[0].program, "/usr/bin/editor");
    EXPECT_TRUE(p.rec.starts[0].arguments.isEmpty());
    p.run("0|anything==txt");
    EXPECT_EQ(p.rec.starts.size(), 2);
    p.run("0|.zzz"); // nothing associated: said, nothing started
    EXPECT_EQ(p.rec.starts.size(), 2);
    EXPECT_EQ(p.script->lastPrompt(), "No program is associated with .zzz");

    // CD works relative to the current folder in any case, and each result ends with a slash.
    p.run("0|CD ..");
    EXPECT_EQ(p.pane.st.sCurDir, root + "A/");
    p.run("0|cd B/sub");
    EXPECT_EQ(p.pane.st.sCurDir, root + "A/B/sub/");
    // Mode 1 opens a file's own folder, or a folder itself.
    p.run("1|" + root + "A/B/f.txt");
    EXPECT_EQ(p.pane.st.sCurDir, root + "A/B/");
    p.run("1|" + root + "A");
    EXPECT_EQ(p.pane.st.sCurDir, root + "A/");
    // Mode 5 with a folder leaves the current folder unchanged.
    p.run("5|" + root);
    EXPECT_EQ(p.pane.st.sCurDir, root + "A/");
    // Mode 2 opens a relative path from the current folder, here A/, so B/f.txt resolves to
    // A/B/f.txt.
    p.run("2|B/f.txt");
    EXPECT_EQ(p.rec.opened, QStringList({root + "A/B/f.txt"}));

    // The command wizard: asked with the current file; an answer under 5 characters does nothing.
    p.open(root + "A/B/");
    p.pane.ucLeft->SetStrPos(p.line("f.txt"));
    p.wizardAnswers = {"0|ls"};
    p.rec.starts.clear();
    // An empty command hands the current file to the wizard, runs its command script and then asks
    // for the result.
    p.run("");
    EXPECT_EQ(p.wizardCalls.mid(0, 3), QStringList({"PutParams:" + root + "A/B/f.txt",
                                                    "RUN:" + RURereza::GetLvPath() + "/WorkShop/PoldExec.txt",
                                                    "GetParams:"}));
    // "0|ls" has four characters, under the five needed, so nothing starts.
    EXPECT_TRUE(p.rec.starts.isEmpty());
    // With QChar(1) added the answer is long enough, and ls runs with -l as its only argument.
    p.wizardAnswers = {QString("0|") + QChar(1) + "ls -l"};
    p.run("");
    ASSERT_EQ(p.rec.starts.size(), 1);
    EXPECT_EQ(p.rec.starts[0].arguments, QStringList({"-l"}));
}

TEST(FileCommandRunner, FoldersWithShellCharactersInjectNothing)
{
    const QString root = freshFolder("inj") + "/";
    // The folder name holds a double quote, a semicolon, $( ), backquotes and single quotes; any
    // of them run by a shell would create a PWNED file.
    const QString odd = root + "q\"x; $(touch PWNED) `touch PWNED2` 'y'/";
    writeFile(odd + "file.txt", "content");
    Pane p;
    // The real process layer runs here, and only the terminal stays faked.
    p.pane.commandEnv = DefaultCommandEnv(); // the real process layer and shell
    p.pane.commandEnv.terminal = [] { return QString(); };
    p.open(odd);
    p.pane.ucLeft->SetStrPos(1);
    p.run("0|DIR /W");
    // The listing was made inside the odd folder, yet the batch file holds only ls -l, so the
    // folder name never enters the shell text.
    const QString listing = QString::fromUtf8(readFile(ProgramFolder::file("TMP.TXT")));
    EXPECT_TRUE(listing.contains("file.txt")) << listing.toStdString();
    EXPECT_EQ(readFile(ProgramFolder::file("TMP.BAT")), "ls -l\n\n");
    EXPECT_EQ(QFileInfo(ProgramFolder::file("TMP.TXT")).permissions() & 0x0077, 0);
    // No PWNED file may exist in the test folders, the program folder or the working folder.
    for (const QString &d : {root, odd, ProgramFolder::path() + "/", QDir::currentPath() + "/"}) {
        EXPECT_FALSE(QFileInfo::exists(d + "PWNED")) << d.toStdString();
        EXPECT_FALSE(QFileInfo::exists(d + "PWNED2")) << d.toStdString();
    }
    // A command naming no program: the batch file holds it as typed, to be run by the shell.
    p.pane.commandEnv.start = [](const ProcessRequest &) { return ProcessOutcome{true, QString()}; };
    p.run("0|no-such-program-here $(touch PWNED)");
    EXPECT_EQ(readFile(ProgramFolder::file("TMP.BAT")),
              "no-such-program-here $(touch PWNED)\nprintf 'Press Enter to continue . . . '; read _\n");
}

// ---------------------------------------------------------------- attributes

TEST(FileAttributesDialog, SetsAndClearsReadOnlyRefusesHidden)
{
    const QString root = freshFolder("attr") + "/";
    writeFile(root + "a.txt", "a");
    writeFile(root + "b.txt", "b");
    Pane p;
    p.open(root);
    // Both files are selected, and the answer sets read-only on each of them.
    p.select({"a.txt", "b.txt"});
    p.wizardAnswers = {"1ReadOnly"};
    p.pane.ChangeAttributes();
    // The attribute form is run as a wizard script before the answer is read.
    EXPECT_TRUE(p.wizardCalls.at(0).startsWith("RUNSCRIPT:"));
    EXPECT_TRUE(sys::FileAttributes(root + "a.txt") & sys::AttrReadOnly);
    EXPECT_TRUE(sys::FileAttributes(root + "b.txt") & sys::AttrReadOnly);

    p.select({"a.txt"});
    p.wizardAnswers = {"0ReadOnly"};
    p.pane.ChangeAttributes();
    EXPECT_FALSE(sys::FileAttributes(root + "a.txt") & sys::AttrReadOnly);
    EXPECT_TRUE(sys::FileAttributes(root + "b.txt") & sys::AttrReadOnly);
    const int bits = sys::FileAttributes(root + "a.txt");
    p.wizardAnswers = {"0ReadOnly"};
    p.pane.ChangeAttributes(); // clearing what is not set leaves it as it was
    EXPECT_EQ(sys::FileAttributes(root + "a.txt"), bits);

    const int msgs = p.script->count("MsgBox");
    // Hidden is not set: the file stays under its name, and a message naming Hidden appears.
    p.wizardAnswers = {"1Hidden"};
    p.pane.ChangeAttributes();
    EXPECT_TRUE(QFileInfo::exists(root + "a.txt"));
    EXPECT_GT(p.script->count("MsgBox"), msgs);
    EXPECT_TRUE(p.script->lastPrompt().contains("Hidden")) << p.script->lastPrompt().toStdString();

    // A cancelled form does nothing.
    p.wizardAnswers = {"1R"};
    p.pane.ChangeAttributes();
    // a.txt is still writable; after this, b.txt is made writable again with mode 0644.
    EXPECT_FALSE(sys::FileAttributes(root + "a.txt") & sys::AttrReadOnly);
    ::chmod(QFile::encodeName(root + "b.txt").constData(), 0644);
}

// ---------------------------------------------------------------- further functions

TEST(FileMoreFunctions, MenuArchiveStyleAndHtmlCheck)
{
    const QString root = freshFolder("more") + "/";
    const QString dir = root + "A B/";
    writeFile(dir + "my file.txt", "hello zip");
    writeFile(dir + "page.html", "<html><body><b>x</body></html>");
    Pane p;
    p.open(dir);

    // An empty choice does nothing else.
    p.pane.st.iOpMode = 7;
    p.pane.MoreFunctions();
    EXPECT_EQ(p.menus.last(), RURereza::GetScript(13));
    EXPECT_EQ(p.pane.st.iOpMode, 0);
    // The menu has twelve non-empty items; 1-based answer 11 is the ZIP item at 0-based index 10,
    // and answer 4 is the style item at index 3.
    const QStringList items = p.menus.last().split(CRLF, Qt::SkipEmptyParts);
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items.at(10), "/+\\/+\\/+\\ZIP/-\\/-\\/-\\ current file.");
    EXPECT_EQ(items.at(3), "Set /+\\Detail ListBox/+\\ style.../-\\/-\\");

    p.pane.ucLeft->SetStrPos(p.line("my file.txt"));
    p.menuAnswers = {"11"};
    p.pane.MoreFunctions();
    // The archive is named with underscores, starts with the PK signature of a zip file, and
    // stores the entry under its bare name without the A B folder.
    const QByteArray zip = readFile(dir + "my_file.zip");
    ASSERT_FALSE(zip.isEmpty());
    EXPECT_TRUE(zip.startsWith("PK"));
    EXPECT_TRUE(zip.contains("my file.txt"));
    EXPECT_FALSE(zip.contains("A B/"));

    // Style: the same text reloaded in the chosen style.
    p.pane.SetDetails("line one" + CRLF);
    // A list box styled ORA directly gives the expected code style.
    ucListBox ora;
    ora.sGrid("ORA");
    // Answer 4 opens the style menu, where 3 picks PL-SQL, whose StyleWord(3) is ORA; the text
    // stays as it was.
    p.menuAnswers = {"4", "3"};
    p.pane.MoreFunctions();
    EXPECT_EQ(p.menus.last(), StyleMenu());
    EXPECT_EQ(p.pane.ucDet->CodeStyle(), ora.CodeStyle());
    EXPECT_EQ(p.pane.ucDet->Text(), "line one" + CRLF);

    // HTML check of the selection; a file that is no HTML is marked unchecked.
    p.select({"page.html", "my file.txt"});
    // Answer 7 runs the HTML check on both selected files; my file.txt is marked Unchecked and
    // page.html is not.
    p.menuAnswers = {"7"};
    p.pane.MoreFunctions();
    const QString det = p.details();
    EXPECT_TRUE(det.contains(dir + "my file.txt /+\\/+\\/+\\Unchecked/-\\/-\\/-\\")) << det.toStdString();
    EXPECT_TRUE(det.contains(dir + "page.html /+\\")) << det.toStdString();
    EXPECT_FALSE(det.contains(dir + "page.html /+\\/+\\/+\\Unchecked"));

    // The updater's history check starts with an argument vector.
    QStringList started;
    // The neighbour starter is replaced for this check and then reset with an empty function; each
    // start is recorded as its file name and joined arguments.
    RURereza::SetNeighbourStarter([&](const QString &program, const QStringList &args, int) {
        started << QFileInfo(program).fileName() + " " + args.join(' ');
        return true;
    });
    // Answer 5 starts Vazi with /check, and answer 1 starts Nelgar with the ad hoc script.
    p.menuAnswers = {"5"};
    p.pane.MoreFunctions();
    p.menuAnswers = {"1"};
    p.pane.MoreFunctions();
    RURereza::SetNeighbourStarter({});
    EXPECT_EQ(started, QStringList({"Vazi /check", "Nelgar " + ProgramFolder::file("Wizards/adHocScript.nlg")}));
}

TEST(FileCompareDirs, KindsReportsAndEachLinesOwnFolder)
{
    const QString mine = freshFolder("mine") + "/", theirs = freshFolder("theirs") + "/";
    const time_t t0 = 1700000000;
    // same.txt differs by two seconds only. diff.txt has the same size but other bytes, one day
    // apart. new.txt has no counterpart, and hid.txt's counterpart exists only as a dot-name.
    put(mine + "same.txt", t0, "same");
    put(theirs + "same.txt", t0 + 2, "same");
    put(mine + "diff.txt", t0, "abcd");
    put(theirs + "diff.txt", t0 + 86400, "abce");
    put(mine + "new.txt", t0, "n");
    put(mine + "hid.txt", t0, "h");
    put(theirs + ".hid.txt", t0, "h");
    Pane p;
    p.open(mine);
    // Sets the selection, queues the menu answers and the other folder as the wizard's answer,
    // then sets mode 5 before MoreFunctions.
    auto runCompare = [&](const QStringList &names, const QString &kind) {
        p.select(names);
        p.menuAnswers = {"2", kind}; // "Others...", then the kind
        p.wizardAnswers = {theirs};
        p.pane.st.iOpMode = 5;
        p.pane.MoreFunctions();
    };
    // Three selected lines: the dispatcher's compare goes to the comparison with another folder.
    p.select({"same.txt", "diff.txt", "new.txt"});
    p.menuAnswers = {"2", "1"};
    p.wizardAnswers = {theirs};
    // Operation 13 runs on the three selected lines.
    p.pane.ExecOp(13, false);
    const QString report = p.details();
    EXPECT_FALSE(report.contains("same.txt"));
    // The finding ends with the row number of diff.txt in the file list.
    EXPECT_TRUE(report.contains(mine + "diff.txt   /+\\/+\\/+\\***Error*** Bytes differ/-\\/-\\/-\\   Line=" + QString::number(p.line("diff.txt"))));
    EXPECT_TRUE(report.contains(mine + "new.txt   /+\\***File not found***/-\\"));
    // The cancel form is hidden again when the run ends.
    EXPECT_TRUE(p.pane.frmCancel->isHidden());
    EXPECT_TRUE(p.menus.last().contains("Show only /+\\new/-\\ files"));

    p.select({"same.txt", "diff.txt", "hid.txt"});
    p.menuAnswers = {"2", "3"};
    p.wizardAnswers = {theirs};
    // Kind 3 does not look at content, so only the hidden counterpart is reported.
    p.pane.RunOperItem(16); // "Compare dirs/files"
    EXPECT_EQ(p.pane.ucDet->Text().count("File not found"), 1); // a hidden counterpart counts as missing
    EXPECT_TRUE(p.pane.ucDet->Text().contains("hid.txt"));

    // Everything equal: the success text in the master-detail dialog.
    int forms = 0;
    // Counts each form shown and closes it with 0.
    p.script->onForm = [&](QWidget *) {
        ++forms;
        return 0;
    };
    runCompare({"same.txt"}, "2");
    EXPECT_EQ(forms, 1);

    // Kind 4: the typed path names the counterpart wherever it lies.
    const QString elsewhere = put(freshFolder("else") + "/other name.txt", t0, "abcd");
    p.select({"diff.txt"});
    p.menuAnswers = {"2", "4"};
    p.wizardAnswers = {theirs};
    p.script->inputAnswers = {elsewhere};
    p.pane.st.iOpMode = 5;
    p.pane.MoreFunctions();
    EXPECT_EQ(forms, 2);

    // Two selected lines and Yes: the two files with each other.
    p.select({"diff.txt", "new.txt"});
    // With two selected lines, the question to compare them with each other is answered Yes.
    p.script->msgBoxAnswers = {modal::vbYes};
    p.pane.st.iOpMode = 5;
    p.pane.MoreFunctions();
    // The finding names the second file of the two.
    const QString second = p.line("diff.txt") > p.line("new.txt") ? "diff.txt" : "new.txt";
    // diff.txt has four bytes and new.txt one, so the single line reports a size difference.
    EXPECT_TRUE(p.details().startsWith(mine + second + "   /+\\/+\\/+\\***Error*** Size differ")) << p.details().toStdString();
    EXPECT_EQ(p.details().count(CRLF), 1);
}

TEST(FileCompareDirs, AllSubdirectoriesLinesKeepTheirOwnFolders)
{
    const QString mine = freshFolder("deep") + "/", theirs = freshFolder("deepo") + "/";
    const time_t t0 = 1700000000;
    put(mine + "X/f.txt", t0, "x1");
    put(mine + "Y/f.txt", t0, "y1");
    put(theirs + "X/f.txt", t0, "x1");
    put(theirs + "Y/f.txt", t0, "yZ");
    Pane p;
    p.open(mine);
    // The button click followed by a direct timer call turns on all-subdirectories mode.
    p.pane.cmdUc_Click();
    p.pane.tmr_Timer();
    ASSERT_TRUE(p.pane.st.bAllSub);
    p.pane.ucLeft->ClearSelection();
    int first = 0, second = 0;
    // The two f.txt rows are found in list order; the conditional fills first while it is 0 and
    // second after that.
    for (int i = 1; i <= p.pane.ucLeft->ListCount(); ++i)
        if (p.pane.ucLeft->List(i).trimmed() == "f.txt")
            (first ? second : first) = i;
    ASSERT_TRUE(first && second);
    p.pane.ucLeft->SetPocket(first, true);
    p.pane.ucLeft->SetPocket(second, true);
    p.pane.ucLeft->SetPocket(1, true); // a directory line: skipped
    p.menuAnswers = {"2", "2"};
    p.wizardAnswers = {theirs};
    // No message-box answers are queued.
    p.script->msgBoxAnswers = {};
    p.pane.st.iOpMode = 5;
    p.pane.MoreFunctions();
    const QString report = p.details();
    // X/f.txt matches its counterpart, so Y/f.txt is the only finding and comes first.
    EXPECT_EQ(report.count("***Error***"), 1) << report.toStdString();
    EXPECT_TRUE(report.startsWith(mine + "Y/f.txt   /+\\/+\\/+\\***Error*** Bytes differ")) << report.toStdString();

    // Kind 4 in this mode: the typed name, in the line's own folder of the other tree.
    put(theirs + "Y/g.txt", t0, "y1");
    // The cursor goes to the second f.txt row, and the typed g.txt is looked up in that row's
    // folder of the other tree; the run ends in one form.
    p.pane.ucLeft->ClearSelection();
    p.pane.ucLeft->SetStrPos(second);
    int forms = 0;
    p.script->onForm = [&](QWidget *) {
        ++forms;
        return 0;
    };
    p.menuAnswers = {"2", "4"};
    p.wizardAnswers = {theirs};
    p.script->inputAnswers = {"g.txt"};
    p.pane.st.iOpMode = 5;
    p.pane.MoreFunctions();
    EXPECT_EQ(forms, 1) << p.details().toStdString();
}

TEST(FileSnapshots, SnapshotChangeCompareAndFailures)
{
    const QString root = freshFolder("snap") + "/";
    put(root + "a.txt", 1700000000, "a");
    put(root + "S/b.txt", 1700000000, "b");
    Pane p;
    p.open(root);
    // Queries is removed so the snapshot goes into a new folder.
    QDir(ProgramFolder::file("Queries")).removeRecursively();
    const QString name = DefaultSnapshotName(QDate::currentDate(), root);
    p.menuAnswers = {"2"};
    p.script->inputAnswers = {name};
    // Answer 2 takes the snapshot under the name given in the input box.
    p.pane.MoreFunctions();
    const QString saved = ProgramFolder::file("Queries/") + name;
    EXPECT_EQ(p.script->lastPrompt(), saved + CRLF + "Data saved sucessfully.");
    // The file starts with an empty line, then lists each file by its path below the root, local
    // time and size, with S/b.txt before a.txt.
    EXPECT_EQ(textfiles::GetFileText(saved), CRLF + "/S/b.txt\t" + QDateTime::fromSecsSinceEpoch(1700000000).toString("yyyy/MM/dd hh:mm:ss")
                                                 + "\t1" + CRLF + "/a.txt\t" + QDateTime::fromSecsSinceEpoch(1700000000).toString("yyyy/MM/dd hh:mm:ss") + "\t1" + CRLF);
    // The snapshot includes the subfolder, yet the mode, the all-subdirectories flag and the
    // current folder are left as they were.
    EXPECT_EQ(p.pane.st.iOpMode, 0);
    EXPECT_FALSE(p.pane.st.bAllSub);
    EXPECT_EQ(p.pane.st.sCurDir, root);

    // Compared at once: nothing. After a change: that file, with its full path.
    p.menuAnswers = {"3"};
    p.script->fileAnswers = {saved};
    p.pane.MoreFunctions();
    EXPECT_EQ(p.pane.ucDet->Text(), "");
    // b.txt now has two bytes, so its line differs and it is the only one listed.
    put(root + "S/b.txt", 1700000000, "bb");
    p.menuAnswers = {"3"};
    p.script->fileAnswers = {saved};
    p.pane.MoreFunctions();
    EXPECT_TRUE(p.pane.ucDet->Text().startsWith(root + "S/b.txt\t")) << p.pane.ucDet->Text().toStdString();
    EXPECT_EQ(p.pane.ucDet->Text().count(CRLF), 1);

    // Overwrite question: Cancel keeps the file.
    p.menuAnswers = {"2"};
    p.script->inputAnswers = {name};
    p.script->msgBoxAnswers = {modal::vbCancel};
    p.pane.MoreFunctions();
    // The old snapshot, with b.txt at size 1 before a.txt, is still there.
    EXPECT_TRUE(textfiles::GetFileText(saved).contains("\t1" + CRLF + "/a.txt"));

    // A read-only Queries folder: the failure is said, not the success.
    if (::geteuid() != 0) {
        ::chmod(QFile::encodeName(ProgramFolder::file("Queries")).constData(), 0500);
        // Mode 0500 leaves the folder unwritable to its owner, but root could still write to it,
        // hence the check; the mode goes back to 0700 afterwards.
        p.menuAnswers = {"2"};
        p.script->inputAnswers = {"other.snq"};
        p.pane.MoreFunctions();
        EXPECT_TRUE(p.script->lastPrompt().startsWith("Error file " + ProgramFolder::file("Queries/other.snq")));
        ::chmod(QFile::encodeName(ProgramFolder::file("Queries")).constData(), 0700);
    }

    // An empty folder saves nothing and says so.
    const QString empty = freshFolder("emptysnap") + "/";
    p.open(empty);
    p.menuAnswers = {"2"};
    p.script->inputAnswers = {"empty.snq"};
    // The empty folder gives no file and a message instead.
    p.pane.MoreFunctions();
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder::file("Queries/empty.snq")));
    EXPECT_EQ(p.script->lastPrompt(), "The directory lists no files; no snapshot taken.");
}

TEST(FileSearchList, FromFileAndClipboard)
{
    const QString root = freshFolder("srch") + "/";
    writeFile(root + "one.txt", "alpha gamma");
    writeFile(root + "two.txt", "nothing");
    const QString list = writeFile(freshFolder("lists") + "/list.txt", "ALPHA\r\nbeta\r\n");
    Pane p;
    p.open(root);
    // Answer 9 reads the item list from the chosen file; the details hold the hits, an empty line
    // and the not-found list.
    p.menuAnswers = {"9"};
    p.script->fileAnswers = {list};
    p.pane.MoreFunctions();
    EXPECT_EQ(p.details(), "ALPHA\t" + root + "one.txt" + CRLF + CRLF + "/+\\/+\\/+\\Not Found:/-\\/-\\/-\\" + CRLF
                                        + "beta" + CRLF);
    // No file chosen: no search, nothing shown.
    p.menuAnswers = {"9"};
    p.pane.MoreFunctions();
    EXPECT_EQ(p.pane.ucDet->Text(), "");

    sys::SetClipboardText("gamma");
    // Answer 10 searches for the clipboard text.
    p.menuAnswers = {"10"};
    p.pane.MoreFunctions();
    EXPECT_EQ(p.pane.ucDet->Text(), "gamma\t" + root + "one.txt" + CRLF);
    sys::SetClipboardText("ab"); // two characters: no search
    p.menuAnswers = {"10"};
    p.pane.MoreFunctions();
    EXPECT_EQ(p.pane.ucDet->Text(), "");
    // An empty clipboard shows nothing as well.
    sys::SetClipboardText("");
    p.menuAnswers = {"10"};
    p.pane.MoreFunctions();
    EXPECT_EQ(p.pane.ucDet->Text(), "");
}

// ---------------------------------------------------------------- the info line

TEST(FileInfoLine, TypedKeyOpensTheBoxWithItDoubleClickEmpty)
{
    // Records the default text of each input box, then answers from the queue as usual.
    struct Defaults : modal::ScriptedModal {
        QStringList defs;
        bool inputBox(const QString &prompt, const QString &title, const QString &def, QString &answer) override
        {
            defs << def;
            return ScriptedModal::inputBox(prompt, title, def, answer);
        }
    } script;
    const QString root = freshFolder("info") + "/";
    writeFile(root + "S/x.txt", "x");
    Pane p;
    // The handler is installed after the pane is built and reset at the end.
    modal::setHandler(&script);
    p.open(root);
    p.pane.txtInfo->setFocus();
    script.inputAnswers = {QString()};
    // Return and Backspace open no box; a printable key opens it with that key as the default.
    QTest::keyClick(p.pane.txtInfo, Qt::Key_Return);
    QTest::keyClick(p.pane.txtInfo, Qt::Key_Backspace);
    EXPECT_EQ(script.count("InputBox"), 0);
    QTest::keyClick(p.pane.txtInfo, Qt::Key_Q);
    ASSERT_EQ(script.count("InputBox"), 1);
    EXPECT_EQ(script.defs, QStringList({"q"}));
    EXPECT_EQ(script.records.back().prompt, "Input Expression (Use symbols A,B,C... to change drive):");
    EXPECT_EQ(script.records.back().title, "Expression to Execute");

    script.inputAnswers = {root + "S"};
    // A double click opens the box with an empty default, and answering with a folder makes it
    // current, with a trailing slash.
    QTest::mouseDClick(p.pane.txtInfo, Qt::LeftButton);
    EXPECT_EQ(script.count("InputBox"), 2);
    EXPECT_EQ(script.defs.last(), "");
    EXPECT_EQ(p.pane.st.sCurDir, root + "S/");
    modal::setHandler(nullptr);
}
