// The file pane's copy, move, delete and measure commands on real trees in temporary folders, driven through the
// pane's keys, buttons and menus under the offscreen platform; the copy-link file.
#include "controls/listbox/LineStore.h"
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Keys.h"
#include "platform/modal/Modal.h"
#include "platform/system/FileCopy.h"
#include "platform/text/TextFiles.h"
#include "workbench/files/CopyLinks.h"
#include "workbench/files/FileClip.h"
#include "workbench/files/FilePanels.h"
#include "workbench/files/PictSheetView.h"
#include "workbench/files/ucFile.h"
#include "sampleserver/core/EmbeddedProvider.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QTest>
#include <QPushButton>
#include <QToolButton>
#include "tests/support/QtPrinters.h"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using testsupport::freshFolder;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Builds real file trees in fresh folders with fixed modification times, then drives one ucFile
// pane through its keys, buttons, menus and ExecOp codes and checks what landed on disk, in the
// copy log and in the recorded prompts. Pane replaces the pane's popup menu, copy-log display and
// tick count with recorders, so each test scripts its menu answers in advance and reads back every
// menu text it was shown. A single global Fault, installed by ScopedFault through the copy hook,
// makes chosen copies fail with an errno or sets the pane's cancel flag after a number of copies.
// Pane must be constructed before ScopedFault, because Pane's constructor registers the pane's
// state in the global that ScopedFault keeps. OpsPane adds recorders for the wizard commands, the
// parameter prompt and program starts, so no outside program ever runs.
const QString CRLF = QStringLiteral("\r\n");

// Stamps a whole-second time on a path so tests can later check that copies and moves carry it
// over.
void setTime(const QString &path, time_t secs)
{
    // utimensat reads index 0 as the access time and index 1 as the modification time; both get
    // the same value, and any failure is ignored.
    const struct timespec t[2] = {{secs, 0}, {secs, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, 0);
}

// Seconds part of the modification time; st starts zeroed, so a path that cannot be stat'ed reads
// as 0 rather than a leftover value.
time_t mtimeOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim.tv_sec;
}

// Writes the body and then the time, in that order, because writing would otherwise reset the
// time; returns the path so callers can collect names from it.
QString put(const QString &path, time_t secs, const QByteArray &body = "x")
{
    writeFile(path, body);
    setTime(path, secs);
    return path;
}

// Every file below dir, relative, with its bytes: what a tree holds.
QMap<QString, QByteArray> contents(const QString &dir)
{
    // Keys are paths relative to dir joined with "/", so two trees compare equal only if every
    // file and every byte matches; an empty folder adds no key.
    QMap<QString, QByteArray> out;
    QDir d(dir);
    // The lambda takes itself as a parameter because a lambda cannot name itself for recursion.
    const auto walk = [&](auto &&self, const QString &rel) -> void {
        const QDir here(dir + "/" + rel);
        // Hidden entries are included, so a leftover dot-named file in a target would also make
        // the maps differ.
        for (const QFileInfo &fi : here.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            // At the top level rel is empty, so a file directly in dir is keyed by its bare name,
            // e.g. "d1.txt", and one below by "E/e1.txt".
            const QString r = rel.isEmpty() ? fi.fileName() : rel + "/" + fi.fileName();
            if (fi.isDir())
                self(self, r);
            else
                out.insert(r, readFile(fi.filePath()));
        }
    };
    // The walk starts at dir itself with an empty relative path.
    walk(walk, QString());
    return out;
}

// The injected copy failure: errno to return for sources whose name contains `failOn`, and a cancel request set
// on the pane after `cancelAfter` copies.
struct Fault {
    // errno handed back for a matching source; with err 0 the copy reports success even when the
    // name matches.
    int err = 0;
    // Substring of the source path that fails; an empty string fails nothing.
    QString failOn;
    // Number of the copy on which cancel is requested; -1 never requests it.
    int cancelAfter = -1;
    // Counts every call of the hook, whether it fails or not.
    int copies = 0;
    // The pane whose bCancel gets set; filled in by Pane's constructor, not by the tests' Fault
    // values.
    FileState *state = nullptr;
};
// The hook receives the plain function injected, which captures nothing, so its settings and
// counter live in this global.
Fault g_fault;
// Called for each copy: counts it, may request cancel, then returns the errno or 0. With
// cancelAfter 5 the fifth call sets bCancel, yet that fifth copy itself still returns 0 and
// completes.
int injected(const QString &src, const QString &)
{
    ++g_fault.copies;
    // The >= makes every call from the cancel point on keep setting the flag, and a null state
    // skips the request altogether.
    if (g_fault.cancelAfter >= 0 && g_fault.copies >= g_fault.cancelAfter && g_fault.state)
        g_fault.state->bCancel = true;
    // && binds tighter than ?:, so this reads as (failOn set and found in src) ? err : 0; the
    // destination argument is ignored.
    return !g_fault.failOn.isEmpty() && src.contains(g_fault.failOn) ? g_fault.err : 0;
}
// Installs the hook for one scope and removes it on destruction, so a fault never leaks into later
// tests.
struct ScopedFault {
    explicit ScopedFault(Fault f)
    {
        // A Fault built from braces, such as {ENOSPC, "e1.txt"}, has a null state and a zero
        // counter; keeping the old state stops the assignment below from erasing the pane
        // registration while the counter starts over.
        FileState *keep = g_fault.state;
        g_fault = f;
        g_fault.state = keep;
        sys::SetCopyFaultForTests(&injected);
    }
    ~ScopedFault() { sys::SetCopyFaultForTests(nullptr); }
};

// Members are built in declaration order, so the modal script exists before the pane and outlives
// it.
struct Pane {
    modal::ScopedScript script;
    ucFile pane;
    QStringList menus;
    QStringList menuAnswers;
    QStringList logs;
    Pane()
    {
        // Each menu text is kept, and the answer is the next scripted one; once the list runs out
        // the answer is an empty string, which the tests use for a closed menu.
        pane.popupMenu = [this](const QString &items, bool) {
            menus << items;
            return menuAnswers.isEmpty() ? QString() : menuAnswers.takeFirst();
        };
        // Collects each copy log instead of showing it, so a test can count runs and search the
        // log text.
        pane.showCopyLog = [this](const QString &log) { logs << log; };
        // A constant tick count: every reading the pane takes returns the same number.
        pane.tickCount = [] { return qint64(100000); };
        // The size is set before Start and show; the cancel-panel test centres its expected x on
        // this width.
        pane.resize(900, 700);
        pane.Start();
        pane.show();
        // Lets the show settle before any test acts on the widgets.
        QApplication::processEvents();
        // Points the fault's cancel request at this pane; the most recently constructed Pane wins.
        g_fault.state = &pane.st;
    }
    // dir must end with "/", since the "*.*" mask is appended directly.
    void open(const QString &dir) { pane.OpenPath(dir + "*.*"); }
    // Finds a name in the file list, 1-based, comparing trimmed text; 0 means not listed, which
    // the move tests use to prove a line left the list.
    int leftLine(const QString &text) const
    {
        for (int i = 1; i <= pane.ucLeft->ListCount(); ++i)
            if (pane.ucLeft->List(i).trimmed() == text)
                return i;
        return 0;
    }
    int mastLine(const QString &name) const
    {
        for (int i = 2; i <= pane.ucMast->ListCount(); ++i)
            if (pane.ucMast->List(i).endsWith(" " + name))
                return i;
        return 0;
    }
    // Marks lines by OR-ing the selection flag into their stored word without clearing other
    // marks, then makes the first given line current; lines must not be empty, since first() is
    // read.
    static void select(ucListBox *list, const QList<int> &lines)
    {
        auto &store = list->state().lines;
        for (int n : lines)
            store.setWord(n, store.word(n) | listbox::SelectedFlag);
        list->SetStrPos(lines.first());
    }
    void selectFiles(const QStringList &names)
    {
        QList<int> lines;
        for (const QString &n : names)
            lines << leftLine(n);
        select(pane.ucLeft, lines);
        // Makes the file list the active one; currentDir sets 1 for the directory list.
        pane.st.iActList = 2;
    }
    void currentFile(const QString &name)
    {
        // Only moves the cursor, leaving marks as they are; tests clear earlier marks themselves
        // where it matters.
        pane.ucLeft->SetStrPos(leftLine(name));
        pane.st.iActList = 2;
    }
    void currentDir(const QString &name)
    {
        pane.ucMast->SetStrPos(mastLine(name));
        pane.st.iActList = 1;
    }
    // The copy destinations proposed for the current folder: one copy link to dst.
    void linkTo(const QString &dst)
    {
        // Replaces the whole link file with one link from the current folder, so open must come
        // first to set sCurDir; the menu then offers dst first, which the answer "1" picks.
        writeFile(ProgramFolder::file("CopyLinks.txt"), (CRLF + pane.st.sCurDir + "=" + dst + CRLF).toUtf8());
    }
    // Sends the key with no shift state.
    void key(int code) { pane.KeyDown(code, 0); }
};

// src/ a.txt b.txt c.txt  D/ (d1.txt, E/ (e1.txt))
QString fixture(const QString &hint)
{
    // Each file gets a rising time, so c.txt is the newest and a.txt the oldest; the failure cases
    // rely on that order.
    const QString root = freshFolder(hint) + "/src/";
    put(root + "a.txt", 1000000, "alpha");
    put(root + "b.txt", 2000000, "bravo");
    put(root + "c.txt", 3000000, "charlie");
    put(root + "D/d1.txt", 4000000, "delta");
    put(root + "D/E/e1.txt", 5000000, "echo");
    return root;
}

// Returns a fresh folder under /dev/shm only if it sits on a different device than the given path;
// otherwise an empty string, which tests read as "no second file system".
QString otherFileSystem(const QString &than)
{
    struct stat a {}, b {};
    // A failed stat of either path also gives the empty answer.
    if (::stat("/dev/shm", &b) != 0 || ::stat(QFile::encodeName(than).constData(), &a) != 0 || a.st_dev == b.st_dev)
        return QString();
    // The process id keeps concurrent test runs apart; any leftover from an earlier run is removed
    // before the folder is made.
    const QString dir = QStringLiteral("/dev/shm/talvo-pane-%1/").arg(::getpid());
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

} // namespace

// ---------------------------------------------------------------- copy and move of files

TEST(FileCopyCommands, F5CopiesTheSelectedFilesIntoTheChosenFolderAndLogsEach)
{
    // Destination is a sibling of src; absolutePath resolves the "..", so the compared strings
    // have no dot segments.
    const QString src = fixture("copy");
    const QString dst = QFileInfo(src + "../dst/").absolutePath() + "/";
    QDir().mkpath(dst);
    Pane p;
    p.open(src);
    p.linkTo(dst);
    p.selectFiles({"a.txt", "c.txt"});
    // "1" picks the first destination line, which the check below shows is the linked folder with
    // its mask.
    p.menuAnswers = {"1"};
    p.key(forms::vbKeyF5);
    EXPECT_TRUE(p.menus.value(0).startsWith(dst + "*.*" + CRLF)) << p.menus.value(0).toStdString();
    EXPECT_EQ(readFile(dst + "a.txt"), "alpha");
    EXPECT_EQ(readFile(dst + "c.txt"), "charlie");
    EXPECT_FALSE(QFileInfo::exists(dst + "b.txt"));
    // c.txt kept its time of 3000000 seconds: the copy carries the modification time over.
    EXPECT_EQ(mtimeOf(dst + "c.txt"), 3000000);
    ASSERT_EQ(p.logs.size(), 1);
    const QString log = p.logs.at(0);
    EXPECT_TRUE(log.startsWith("::Copy Files LOG into Directory  " + dst + CRLF)) << log.toStdString();
    // QChar(2) opens each entry in the log, followed by the name and the outcome.
    EXPECT_TRUE(log.contains(QChar(2) + QString("a.txt/-\\/+\\   Copied (")));
    EXPECT_TRUE(log.contains(QChar(2) + QString("c.txt/-\\/+\\   Copied (")));
    // The link of this copy stands first in the history, once.
    const QString links = textfiles::GetFileText(ProgramFolder::file("CopyLinks.txt"));
    EXPECT_TRUE(links.startsWith(CRLF + src + "=" + dst + CRLF)) << links.toStdString();
    // Copying along an existing link does not add a second copy of it.
    EXPECT_EQ(links.count(src + "=" + dst), 1);
    // The pane is back in mode 0 when the run ends.
    EXPECT_EQ(p.pane.st.iActMode, 0);
}

TEST(FileCopyCommands, ASingleFileWithNoDestinationChosenAsksForANewName)
{
    const QString src = fixture("self");
    Pane p;
    p.open(src);
    p.currentFile("b.txt");
    // The answer goes to the input box that appears when the target would be the file itself.
    p.script->inputAnswers = {"b copy.txt"};
    // No menu answer is scripted, so the menu returns empty and the file's own folder becomes the
    // target.
    p.pane.CopyFiles(); // the menu is closed: the file's own folder
    EXPECT_EQ(p.script->records.at(0).prompt, "Can't copy file into himself. Input new name:");
    EXPECT_EQ(readFile(src + "b copy.txt"), "bravo");
    EXPECT_EQ(readFile(src + "b.txt"), "bravo");
}

TEST(FileCopyCommands, MoveLeavesNothingBehindAndTheMovedLinesLeaveTheList)
{
    const QString src = fixture("move");
    const QString other = otherFileSystem(src);
    // The folder is always tried; a second file system is added only when /dev/shm is a different
    // device.
    QStringList targets = {QFileInfo(src + "../dst").absoluteFilePath() + "/"};
    if (!other.isEmpty())
        targets << other; // across two file systems: copied, checked, then the source deleted
    for (const QString &dst : targets) {
        QDir().mkpath(dst);
        // The files are written again each round because the previous round moved them away.
        put(src + "a.txt", 1000000, "alpha");
        put(src + "b.txt", 2000000, "bravo");
        Pane p;
        p.open(src);
        p.linkTo(dst);
        p.selectFiles({"a.txt", "b.txt"});
        p.menuAnswers = {"1"};
        p.pane.MoveFiles();
        EXPECT_EQ(readFile(dst + "a.txt"), "alpha") << dst.toStdString();
        EXPECT_EQ(readFile(dst + "b.txt"), "bravo");
        EXPECT_EQ(mtimeOf(dst + "b.txt"), 2000000);
        EXPECT_FALSE(QFileInfo::exists(src + "a.txt"));
        EXPECT_FALSE(QFileInfo::exists(src + "b.txt"));
        // 0 from leftLine means the moved names are gone from the file list while c.txt stays
        // listed.
        EXPECT_EQ(p.leftLine("a.txt"), 0);
        EXPECT_EQ(p.leftLine("b.txt"), 0);
        EXPECT_EQ(p.leftLine("c.txt") > 0, true);
        ASSERT_EQ(p.logs.size(), 1);
        // One log for the run with one "Moved" entry per file.
        EXPECT_EQ(p.logs.at(0).count("   Moved ("), 2) << p.logs.at(0).toStdString();
        EXPECT_FALSE(p.pane.st.bMoveMode);
        // Empties the target so the next round starts the same way.
        QFile::remove(dst + "a.txt");
        QFile::remove(dst + "b.txt");
    }
    if (!other.isEmpty())
        QDir(other).removeRecursively();
}

// A failing copy, a vanished source: the file stays, the target stays as it was, the log and a message tell.
TEST(FileCopyCommands, FailuresLoseNothingAndTheLogTells)
{
    struct Case {
        const char *name;
        int err;          // injected at the copy seam
        bool vanish;      // the source is deleted after it was listed
        bool move;
        bool secondTried; // the run goes on after the failure
    };
    // ENOSPC stops the run at the first file, while EACCES and a vanished source let it go on;
    // none of the four cases is a move that goes on, so a.txt stays in src in every case.
    const Case cases[] = {
        {"full disk", ENOSPC, false, false, false},
        {"read-only target", EACCES, false, false, true},
        {"vanished source", 0, true, false, true},
        {"full disk in a move", ENOSPC, false, true, false},
    };
    for (const Case &c : cases) {
        const QString src = fixture("fail");
        const QString other = otherFileSystem(src);
        // A move case needs a second file system, so it is skipped when there is none.
        if (c.move && other.isEmpty())
            continue;
        // A move only copies across file systems; within one it renames and cannot fail half-way.
        const QString dst = c.move && !other.isEmpty() ? other : QFileInfo(src + "../dst").absoluteFilePath() + "/";
        // The target c.txt is newer than the source's 3000000, so a second menu asks about
        // overwriting, answered by the second "1".
        put(dst + "c.txt", 9000000, "old target");
        Pane p;
        p.open(src);
        p.linkTo(dst);
        p.selectFiles({"a.txt", "c.txt"});
        p.menuAnswers = {"1", "1"}; // the destination; overwrite the newer target
        // The list runs newest first: c.txt, then a.txt.
        ScopedFault fault({c.err, "c.txt"});
        // Removed after open, so the list still shows it when the run reaches it.
        if (c.vanish)
            QFile::remove(src + "c.txt");
        // The answer for the error message box.
        p.script->msgBoxAnswers = {modal::vbOK};
        if (c.move)
            p.pane.MoveFiles();
        else
            p.pane.CopyFiles();
        // The old target keeps its bytes in every case, so no failure leaves a half-written target
        // in its place.
        EXPECT_EQ(readFile(dst + "c.txt"), "old target") << c.name;
        if (!c.vanish)
            EXPECT_EQ(readFile(src + "c.txt"), "charlie") << c.name;
        EXPECT_EQ(QFileInfo::exists(dst + "a.txt"), c.secondTried) << c.name;
        EXPECT_EQ(readFile(src + "a.txt"), c.move && c.secondTried ? QByteArray() : QByteArray("alpha")) << c.name;
        ASSERT_EQ(p.logs.size(), 1) << c.name;
        EXPECT_TRUE(p.logs.at(0).contains(QChar(2) + QString("c.txt/-\\/+\\   /+\\/+\\/+\\***Error***")))
            << c.name << p.logs.at(0).toStdString();
        // No entry whose name contains ".c.txt" is left in the target folder.
        EXPECT_EQ(QDir(dst).entryList(QDir::Files | QDir::Hidden).filter(".c.txt"), QStringList()) << c.name;
        // A failure does not leave the cancel flag set for the next command.
        EXPECT_FALSE(p.pane.st.bCancel) << c.name;
        if (!other.isEmpty())
            QDir(other).removeRecursively();
    }
}

// ---------------------------------------------------------------- trees

TEST(FileTreeCommands, CopyAndMoveADirectoryTree)
{
    // The same tree is copied in one round and moved in the other, each from a fresh fixture.
    for (const bool move : {false, true}) {
        const QString src = fixture("tree");
        const QString dst = QFileInfo(src + "../dst").absoluteFilePath() + "/";
        QDir().mkpath(dst);
        // Snapshot before the run, since a move empties the source.
        const auto before = contents(src + "D");
        Pane p;
        p.open(src);
        p.linkTo(dst);
        p.currentDir("D");
        p.menuAnswers = {"1"};
        if (move)
            p.pane.MoveFiles();
        else
            p.pane.CopyFiles();
        EXPECT_EQ(contents(dst + "D"), before) << move;
        EXPECT_EQ(QFileInfo::exists(src + "D"), !move);
        // The time of a file two levels down survives, not only that of top-level files.
        EXPECT_EQ(mtimeOf(dst + "D/E/e1.txt"), 5000000);
        // The first recorded prompt is the confirmation, the last the result message.
        EXPECT_EQ(p.script->records.at(0).prompt, QString(move ? "Do you really want to Move Directory:  D"
                                                              : "Do you really want to Copy Directory:  D"));
        EXPECT_EQ(p.script->lastPrompt(), QString(move ? "Directory(ries) moved successfully."
                                                       : "Directory(ries) copied successfully."));
        const QString links = textfiles::GetFileText(ProgramFolder::file("CopyLinks.txt"));
        // For a directory the link's source is the directory itself with a trailing "/".
        EXPECT_TRUE(links.startsWith(CRLF + src + "D/=" + dst + CRLF)) << links.toStdString();
    }
}

// A tree move that fails on one file keeps that file and its folders; a cancelled copy leaves whole files only.
TEST(FileTreeCommands, AFailedOrCancelledTreeRunLosesNothing)
{
    {
        const QString src = fixture("tmove");
        const QString other = otherFileSystem(src);
        // GTEST_SKIP returns from the whole test, so on a single file system the cancel block
        // below does not run either.
        if (other.isEmpty())
            GTEST_SKIP() << "one file system only";
        Pane p;
        p.open(src);
        p.linkTo(other);
        p.currentDir("D");
        p.menuAnswers = {"1"};
        // Fails only e1.txt, the file in D/E.
        ScopedFault fault({ENOSPC, "e1.txt"});
        p.pane.MoveFiles();
        EXPECT_EQ(readFile(src + "D/E/e1.txt"), "echo");
        EXPECT_FALSE(QFileInfo::exists(other + "D/E/e1.txt"));
        // d1.txt moved across and its source is gone, while the failed file and its folders stay
        // in src.
        EXPECT_EQ(readFile(other + "D/d1.txt"), "delta");
        EXPECT_FALSE(QFileInfo::exists(src + "D/d1.txt"));
        EXPECT_TRUE(p.script->lastPrompt().startsWith("Directory(ries) moved with errors (1):")) << p.script->lastPrompt().toStdString();
        QDir(other).removeRecursively();
    }
    {
        const QString src = fixture("tcancel");
        // Thirty extra files under D/many, so D holds 32 files with d1.txt and e1.txt.
        for (int i = 0; i < 30; ++i)
            put(src + QString("D/many/f%1.txt").arg(i, 2, 10, QChar('0')), 100, QByteArray(100, 'm'));
        const QString dst = QFileInfo(src + "../dst").absoluteFilePath() + "/";
        QDir().mkpath(dst);
        Pane p;
        p.open(src);
        p.linkTo(dst);
        p.currentDir("D");
        p.menuAnswers = {"1"};
        // Cancel is requested on the fifth copy; the run must stop between files.
        ScopedFault fault({0, QString(), 5});
        p.pane.CopyFiles();
        const auto copied = contents(dst + "D");
        // At least one file but not all 32 arrived.
        EXPECT_GE(copied.size(), 1);
        EXPECT_LT(copied.size(), 32);
        const auto source = contents(src + "D");
        EXPECT_EQ(source.size(), 32);
        // Every file that arrived has the source's exact bytes, so none was cut short.
        for (auto it = copied.begin(); it != copied.end(); ++it)
            EXPECT_EQ(it.value(), source.value(it.key())) << it.key().toStdString();
        // After the run the flag is cleared and the cancel panel hidden.
        EXPECT_FALSE(p.pane.st.bCancel);
        EXPECT_TRUE(p.pane.frmCancel->isHidden());
    }
}

TEST(FileTreeCommands, ADirectoryIsNeverCopiedIntoItself)
{
    const QString src = fixture("itself");
    Pane p;
    p.open(src);
    // The only destination is D itself.
    p.linkTo(src + "D/");
    p.currentDir("D");
    p.menuAnswers = {"1"};
    p.pane.CopyFiles();
    EXPECT_EQ(p.script->lastPrompt(), "Can't Copy\\Move directory into itself.");
    // D still holds exactly its own two entries: nothing was copied into it.
    EXPECT_EQ(QDir(src + "D").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"d1.txt", "E"}));
}

// ---------------------------------------------------------------- delete

TEST(FileDeleteCommands, UpToTwentyFilesGoToTheTrashMoreAreDeletedForGood)
{
    // Twenty selected files go to the trash; twenty-one are deleted outright with no trash
    // entries.
    for (const int n : {20, 21}) {
        const QString home = freshFolder("home");
        // The trash lives under XDG_DATA_HOME/Trash per the freedesktop trash layout, so each
        // round gets its own empty trash to count.
        qputenv("XDG_DATA_HOME", home.toUtf8());
        const QString dir = freshFolder("del") + "/";
        QStringList names;
        for (int i = 0; i < n; ++i)
            names << put(dir + QString("f%1.txt").arg(i, 2, 10, QChar('0')), 1000 + i).mid(dir.size());
        Pane p;
        p.open(dir);
        p.selectFiles(names);
        // The first and only menu is answered for all marked files at once.
        p.menuAnswers = {"2"}; // "Delete All selected"
        p.key(forms::vbKeyDelete);
        EXPECT_EQ(p.menus.size(), 1);
        EXPECT_TRUE(p.menus.value(0).startsWith("Delete file:       /+\\"));
        EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList()) << n;
        const QStringList trashed = QDir(home + "/Trash/files").entryList(QDir::Files);
        EXPECT_EQ(trashed.size(), n == 20 ? 20 : 0) << n;
        // At most one line remains in the file list.
        EXPECT_EQ(p.pane.ucLeft->ListCount() <= 1, true) << p.pane.ucLeft->Text().toStdString();
        // Later tests must not inherit the redirected trash.
        qunsetenv("XDG_DATA_HOME");
    }
}

TEST(FileDeleteCommands, SkipAndCancelAnswers)
{
    const QString dir = freshFolder("skip") + "/";
    for (const char *f : {"a.txt", "b.txt", "c.txt"})
        put(dir + f, 1000);
    qputenv("XDG_DATA_HOME", freshFolder("home").toUtf8());
    Pane p;
    p.open(dir);
    p.selectFiles({"a.txt", "b.txt", "c.txt"});
    // The three answers are consumed one per file, so three menus appear and two files remain.
    p.menuAnswers = {"1", "3", "4"}; // delete this one, skip the next, cancel the rest
    p.pane.cmdDel->click();
    EXPECT_EQ(p.menus.size(), 3);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 2);
    // Only the deleted file's line leaves the list.
    EXPECT_EQ(p.pane.ucLeft->ListCount(), 2);
    qunsetenv("XDG_DATA_HOME");
}

TEST(FileDeleteCommands, ASingleFileAsksAndGoesToTheTrashATreeIsDeletedForGood)
{
    const QString home = freshFolder("home");
    qputenv("XDG_DATA_HOME", home.toUtf8());
    const QString src = fixture("deltree");
    // A read-only file inside the tree; the tree is still removed whole.
    QFile::setPermissions(src + "D/E/e1.txt", QFileDevice::ReadOwner);
    Pane p;
    p.open(src);
    p.currentFile("b.txt");
    // Cancel keeps the file; the second F8 has no scripted answer left, and the test expects it to
    // delete.
    p.script->msgBoxAnswers = {modal::vbCancel};
    p.key(forms::vbKeyF8);
    EXPECT_EQ(p.script->lastPrompt(), "Do you really want to DELETE file: b.txt");
    EXPECT_TRUE(QFileInfo::exists(src + "b.txt"));
    p.key(forms::vbKeyF8);
    EXPECT_FALSE(QFileInfo::exists(src + "b.txt"));
    EXPECT_EQ(QDir(home + "/Trash/files").entryList(QDir::Files), QStringList({"b.txt"}));

    p.currentDir("D");
    p.key(forms::vbKeyDelete);
    EXPECT_EQ(p.script->lastPrompt(), "Do you really want to DELETE Directory:  D");
    EXPECT_FALSE(QFileInfo::exists(src + "D"));
    // The trash holds only b.txt, so the directory did not go to the trash.
    EXPECT_EQ(QDir(home + "/Trash/files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"b.txt"}));
    qunsetenv("XDG_DATA_HOME");
}

// ---------------------------------------------------------------- measure

TEST(FileMeasureCommands, SizeReportOfDirectoriesAndFiles)
{
    const QString src = freshFolder("measure") + "/";
    // X holds 600 KB plus 300 KB and Y 200 KB, 1100 KB in all; 1100 / 1024 = 1.074, shown as "1.07
    // MB".
    writeFile(src + "X/one.bin", QByteArray(600 * 1024, 'x'));
    writeFile(src + "X/sub/two.bin", QByteArray(300 * 1024, 'x'));
    writeFile(src + "Y/three.bin", QByteArray(200 * 1024, 'x'));
    writeFile(src + "small.bin", QByteArray(1536, 's'));
    writeFile(src + "tiny.bin", QByteArray(512, 't'));
    Pane p;
    p.open(src);
    p.select(p.pane.ucMast, {p.mastLine("X"), p.mastLine("Y")});
    p.pane.st.iActList = 1;
    // Code 12 measures; with the directory list active it sums the marked folders.
    p.pane.ExecOp(12, false);
    EXPECT_EQ(p.script->lastPrompt(), "Directory(ries) whole size: 1.07 MB");
    EXPECT_TRUE(p.menus.isEmpty()); // measuring asks nothing

    // With the marks cleared only the current folder Y counts: 200 KB.
    p.pane.ucMast->ClearSelection();
    p.currentDir("Y");
    p.pane.ExecOp(12, false);
    EXPECT_EQ(p.script->lastPrompt(), "Directory(ries) whole size: 200 KB");

    // Files: 1536 + 512 = 2048 bytes, shown as 2 KB.
    p.selectFiles({"small.bin", "tiny.bin"});
    p.pane.ExecOp(12, false);
    // Files: each with its length, the total first and the disk figures of the folder's file system last.
    const QString info = p.pane.ucDet->Text();
    EXPECT_TRUE(info.startsWith("Total bytes: 2048 ( 2 KB )\r\n\r\n")) << info.toStdString();
    EXPECT_TRUE(info.contains(src + "small.bin    Length=1536"));
    EXPECT_TRUE(info.contains(src + "tiny.bin    Length=512"));
    EXPECT_TRUE(info.contains(CRLF + "Disk "));
}

// ---------------------------------------------------------------- the cancel panel

TEST(FileCancelPanel, ProgressKindsPlaceThePanelAndItsCaption)
{
    struct Case {
        int kind;
        const char *caption;
        int width;
        int height;
    };
    // Sizes are in fifteenths of a pixel, so 2270 is about 151 px and 4180 about 279 px wide; kind
    // 0 gets no caption and the short height, 680 / 15 = 45 px.
    const Case cases[] = {{0, "", 2270, 680}, {1, "Scanning...", 2270, 1680}, {2, "Searching...", 2270, 1680},
                          {3, "Deleting...", 4180, 1680}, {4, "Copying...", 4180, 1680}, {5, "Moving...", 4180, 1680},
                          {6, "Comparing...", 2270, 1680}};
    Pane p;
    for (const Case &c : cases) {
        p.pane.ShowProgress(c.kind);
        EXPECT_FALSE(p.pane.frmCancel->isHidden());
        EXPECT_EQ(p.pane.lblCaption->text(), c.caption);
        EXPECT_NEAR(p.pane.frmCancel->width(), c.width / 15.0, 1);
        EXPECT_NEAR(p.pane.frmCancel->height(), c.height / 15.0, 1);
        // The panel is centred: for 2270 in a 900 px pane, x = (900 - 151.3) / 2, about 374.
        EXPECT_NEAR(p.pane.frmCancel->x(), (p.pane.width() - c.width / 15.0) / 2, 1) << c.kind;
        // A second call while the panel shows leaves its caption and size unchanged.
        p.pane.ShowProgress(3); // already shown: stays as it is
        EXPECT_EQ(p.pane.lblCaption->text(), c.caption);
        // The cancel button only sets the flag; the test clears it and StopAnimation hides the
        // panel.
        QTest::mouseClick(p.pane.cmdCncl, Qt::LeftButton);
        EXPECT_TRUE(p.pane.st.bCancel);
        p.pane.st.bCancel = false;
        p.pane.StopAnimation();
        EXPECT_TRUE(p.pane.frmCancel->isHidden());
    }
}

// ---------------------------------------------------------------- the copy-link file

TEST(CopyLinkFile, NewestFirstOnceAndCutAtALineEnd)
{
    using copylinks::WithLink;
    // Into an empty text the first link goes between two line ends.
    QString t = WithLink(QString(), "/a/", "/b/");
    EXPECT_EQ(t, CRLF + "/a/=/b/" + CRLF);
    t = WithLink(t, "/c/", "/d/");
    // Adding an existing link moves it to the front instead of repeating it.
    t = WithLink(t, "/a/", "/b/");
    EXPECT_EQ(t, CRLF + "/a/=/b/" + CRLF + "/c/=/d/" + CRLF);
    // A link from a folder to itself changes nothing.
    EXPECT_EQ(WithLink(t, "/same/", "/same/"), t);
    EXPECT_EQ(copylinks::DestinationsOf(t, "/a/"), QStringList({"/b/"}));

    // Builds well over 30000 characters of links.
    QString huge = CRLF;
    for (int i = 0; huge.size() < 30000; ++i)
        huge += QString("/src%1/=/dst/").arg(i) + CRLF;
    t = WithLink(huge, "/new/", "/x/");
    // Adding to the huge text trims it to near kMaxChars, ending on a line end, and every kept
    // line is whole, starting and ending with "/".
    EXPECT_LE(t.size(), copylinks::kMaxChars + 20);
    EXPECT_TRUE(t.endsWith(CRLF));
    for (const QString &line : t.split(CRLF, Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith("/") && line.endsWith("/")) << line.toStdString();

    // Names with quotes, ";", "$(" and a line break are stored as they are and found again.
    const QString file = freshFolder("links") + "/CopyLinks.txt";
    // The link is stored with its quote, semicolon and "$(" unchanged and found again by an exact
    // match.
    EXPECT_TRUE(copylinks::SaveCopyLink(file, "/q\"u;o$(te)/", "/t/"));
    EXPECT_TRUE(copylinks::SaveCopyLink(file, "/missing-file-first/", "/t/"));
    EXPECT_EQ(copylinks::DestinationsOf(textfiles::GetFileText(file), "/q\"u;o$(te)/"), QStringList({"/t/"}));
    // The saved file has neither group nor other read permission.
    EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

// Names with quotes, "]", ";", "$(", a leading "-", blanks and Cyrillic are copied as they are, one path each; a
// name with a line break is copied whole by the tree copy, which reads names from the folder itself.
TEST(FileCopyCommands, AwkwardNamesArriveAsTheyAre)
{
    const QString root = freshFolder("awkward") + "/";
    const QStringList names = {"q\"uote'.txt", "br]ack[et.txt", "semi;colon.txt", "$(rm -rf x).txt", "-leading.txt",
                               QString::fromUtf8("кириллица 😀.txt"), "..dots.txt"};
    for (const QString &n : names)
        put(root + "src/" + n, 1000, n.toUtf8());
    // This name, with its line break, lives in folder T and reaches the target only through the
    // tree copy.
    put(root + "src/T/line\nbreak.txt", 1000, "lb");
    const QString dst = root + "dst/";
    QDir().mkpath(dst);
    Pane p;
    p.open(root + "src/");
    p.linkTo(dst);
    p.selectFiles(names);
    p.menuAnswers = {"1"};
    p.pane.CopyFiles();
    for (const QString &n : names)
        EXPECT_EQ(readFile(dst + n), n.toUtf8()) << n.toStdString();
    ASSERT_EQ(p.logs.size(), 1);
    // One log with one "Copied" entry for each of the seven names.
    EXPECT_EQ(p.logs[0].count("   Copied ("), names.size()) << p.logs[0].toStdString();

    // Marks are cleared so the current folder T is copied, not the earlier files.
    p.pane.ucLeft->ClearSelection();
    p.currentDir("T");
    p.menuAnswers = {"1"};
    p.pane.CopyFiles();
    EXPECT_EQ(readFile(dst + "T/line\nbreak.txt"), "lb");
}

// The file list's line menu deletes through the same questions as the delete key.
TEST(FileDeleteCommands, TheLineMenusDeleteToo)
{
    const QString dir = freshFolder("menu") + "/";
    put(dir + "a.txt", 1000);
    put(dir + "Sub/b.txt", 1000);
    qputenv("XDG_DATA_HOME", freshFolder("home").toUtf8());
    Pane p;
    p.open(dir);
    p.currentFile("a.txt");
    p.menuAnswers = {"5"};
    int line = 1;
    QString text;
    emit p.pane.ucLeft->UpdateString(line, text);
    EXPECT_EQ(p.script->lastPrompt(), "Do you really want to DELETE file: a.txt");
    EXPECT_FALSE(QFileInfo::exists(dir + "a.txt"));
    p.currentDir("Sub");
    // In the directory list's menu the delete line is "6".
    p.menuAnswers = {"6"};
    emit p.pane.ucMast->UpdateString(line, text);
    EXPECT_EQ(p.script->lastPrompt(), "Do you really want to DELETE Directory:  Sub");
    EXPECT_FALSE(QFileInfo::exists(dir + "Sub"));
    qunsetenv("XDG_DATA_HOME");
}

// ---------------------------------------------------------------- operations on chosen files

namespace {

// Records the extra hooks the operations use; nothing outside the test is started.
struct OpsPane : Pane {
    QStringList wizard;
    QString pickerAnswer;
    QStringList prompts;
    QString promptAnswer;
    QList<QPair<QString, QStringList>> started;
    OpsPane()
    {
        // Only commands beginning "GetParams:" get the scripted picker answer; every other command
        // gets an empty string.
        pane.wizardCommand = [this](const QString &c) {
            wizard << c;
            return c.startsWith("GetParams:") ? pickerAnswer : QString();
        };
        pane.paramPrompt = [this](const QString &p) {
            prompts << p;
            return promptAnswer;
        };
        // Records program and arguments and reports success without starting anything.
        pane.startProgram = [this](const QString &program, const QStringList &args) {
            started.append({program, args});
            return true;
        };
    }
};

// Answer to the concatenation form, pipe-separated fields: output Concat.txt, the strings "#",
// type s and no commented file names.
const QString kConcatAnswer = "|FileName for concatination:=Concat.txt||Strings to add at the end (str1#str2#...)=#||"
                              "Type (s-text or b-binary):=s||Include commented FileName (Y \\ N):=N|";

} // namespace

TEST(FileOpsPane, RenamesTransliterateReplaceAndAddButNeverReplaceAFile)
{
    const QString dir = freshFolder("renames") + "/";
    writeFile(dir + "Привет.txt", "1");
    // Privet.txt already exists, so Привет.txt keeps its name and the one message box reports it.
    writeFile(dir + "Privet.txt", "taken"); // the transliterated name is taken: both stay
    writeFile(dir + "Щука.jpg", "2");
    writeFile(dir + "-x; \"q\" ].sql", "3");
    OpsPane p;
    p.open(dir);
    p.selectFiles({"Привет.txt", "Щука.jpg", "-x; \"q\" ].sql"});
    p.menuAnswers = {"1"};
    // Code 2 renames; the answer "1" picks the transliteration line, which turns Щука.jpg into
    // SHuka.jpg.
    p.pane.ExecOp(2, false);
    // The timer is called by hand so the list is read again before the next check.
    p.pane.tmr_Timer(); // the re-listing
    EXPECT_TRUE(p.menus.value(0).startsWith("/+\\Rename Russian/-\\ FileNames in English"));
    EXPECT_TRUE(QFileInfo::exists(dir + "SHuka.jpg"));
    EXPECT_EQ(readFile(dir + "Privet.txt"), "taken");
    EXPECT_EQ(readFile(dir + "Привет.txt"), "1");
    EXPECT_EQ(p.script->count("MsgBox"), 1);
    EXPECT_TRUE(p.script->records.at(0).prompt.startsWith("File already exists."));

    // Find and replace at the start of names; a replacement that would make a path is refused.
    p.selectFiles({"SHuka.jpg", "-x; \"q\" ].sql"});
    p.menuAnswers = {"3"};
    // Answers the form offered by the prompt checked below; the leading "-x" of the name becomes
    // "y" and SHuka.jpg stays as it was.
    p.promptAnswer = "|Find what (* - add prefix):=/-x||Repalce with (* - nothing):=y|";
    p.pane.ExecOp(2, false);
    p.pane.tmr_Timer(); // the re-listing
    EXPECT_EQ(p.prompts.value(0), "||Find what (* - add prefix):=|Repalce with (* - nothing):=|");
    EXPECT_TRUE(QFileInfo::exists(dir + "y; \"q\" ].sql"));
    EXPECT_TRUE(QFileInfo::exists(dir + "SHuka.jpg"));
    p.selectFiles({"SHuka.jpg", "y; \"q\" ].sql"});
    p.menuAnswers = {"3"};
    // "*" means add a prefix, and the prefix "../" would make a path, so both files keep their
    // names and the error names the bad value.
    p.promptAnswer = "|Find what (* - add prefix):=*||Repalce with (* - nothing):=../|";
    p.pane.ExecOp(2, false);
    p.pane.tmr_Timer(); // the re-listing
    EXPECT_TRUE(QFileInfo::exists(dir + "SHuka.jpg"));
    EXPECT_TRUE(p.script->lastPrompt().startsWith("Wrong file name: ../"));

    // Added text before the names; an extension the name has already is skipped.
    p.selectFiles({"SHuka.jpg", "y; \"q\" ].sql"});
    p.menuAnswers = {"4"};
    // "+2020_" is put in front of both names.
    p.script->inputAnswers = {"+2020_"};
    p.pane.ExecOp(2, false);
    p.pane.tmr_Timer(); // the re-listing
    EXPECT_TRUE(QFileInfo::exists(dir + "2020_SHuka.jpg"));
    p.selectFiles({"2020_SHuka.jpg", "2020_y; \"q\" ].sql"});
    p.menuAnswers = {"4"};
    // SHuka's ".jpg" already matches ".JPG" and is skipped; the other file gets ".JPG" appended.
    p.script->inputAnswers = {".JPG"};
    p.pane.ExecOp(2, false);
    p.pane.tmr_Timer(); // the re-listing
    EXPECT_TRUE(QFileInfo::exists(dir + "2020_SHuka.jpg"));
    EXPECT_TRUE(QFileInfo::exists(dir + "2020_y; \"q\" ].sql.JPG"));

    // One file by its own prompt; an existing name is refused.
    p.currentFile("Privet.txt");
    // A single current file is renamed through its own input box; an existing target name is
    // refused.
    p.script->inputAnswers = {"2020_SHuka.jpg"};
    p.pane.ExecOp(2, false);
    p.pane.tmr_Timer(); // the re-listing
    EXPECT_TRUE(p.script->lastPrompt().startsWith("File already exists."));
    EXPECT_EQ(readFile(dir + "Privet.txt"), "taken");
}

TEST(FileOpsPane, ConcatenateChosenFilesInTheChosenOrder)
{
    const QString dir = freshFolder("concat") + "/";
    writeFile(dir + "a.sql", "select 1");
    writeFile(dir + "b.sql", "select 2");
    writeFile(dir + "c.sql", "select 3");
    OpsPane p;
    p.open(dir);
    p.currentFile("a.sql");
    // Code 8 concatenates; with no marked files it only asks for a selection.
    p.pane.ExecOp(8, false);
    EXPECT_EQ(p.script->lastPrompt(), "Select some files to concatenate.");
    p.selectFiles({"a.sql", "b.sql", "c.sql"});
    // The picker answer is a count, then the names in the order wanted: c.sql first, then a.sql.
    p.pickerAnswer = "2|c.sql|a.sql|";
    p.promptAnswer = kConcatAnswer;
    p.pane.ExecOp(8, false);
    ASSERT_GE(p.wizard.size(), 3);
    // The marked names in list order, one a line, for the picker.
    EXPECT_EQ(p.wizard[0].count(CRLF), 2);
    for (const char *n : {"a.sql", "b.sql", "c.sql"})
        EXPECT_TRUE(p.wizard[0].contains(n));
    EXPECT_TRUE(p.wizard[1].startsWith("RUNSCRIPT:CODE{"));
    // Each part is followed by four line ends, in the order picked.
    EXPECT_EQ(readFile(dir + "Concat.txt"), "select 3\r\n\r\n\r\n\r\nselect 1\r\n\r\n\r\n\r\n");
    EXPECT_EQ(p.script->lastPrompt(), "Files successfully concatenated.");

    // An existing target is kept on Cancel; with OK a target that is one of the sources is read first.
    p.pickerAnswer = "2|a.sql|b.sql|";
    // The target a.sql is also a source; type b adds no separators, so OK gives "select 1"
    // followed by "select 2".
    p.promptAnswer = "|FileName for concatination:=a.sql||Strings=GO||Type:=b||C:=N|";
    p.script->msgBoxAnswers = {modal::vbCancel};
    p.pane.ExecOp(8, false);
    EXPECT_EQ(readFile(dir + "a.sql"), "select 1");
    p.script->msgBoxAnswers = {modal::vbOK};
    p.pane.ExecOp(8, false);
    EXPECT_EQ(readFile(dir + "a.sql"), "select 1select 2");

    // A picker closed without a choice, or an output path outside the folder, writes nothing.
    p.pickerAnswer = "0|";
    p.pane.ExecOp(8, false);
    p.pickerAnswer = "1|b.sql|";
    // An output name leading out of the folder is refused before writing.
    p.promptAnswer = "|FileName for concatination:=../out.txt||Strings=#||Type:=s||C:=N|";
    p.pane.ExecOp(8, false);
    EXPECT_TRUE(p.script->lastPrompt().startsWith("Wrong file name: ../out.txt"));
    EXPECT_FALSE(QFileInfo::exists(dir + "../out.txt"));
}

TEST(FileOpsPane, SortsByMenuAndAutomaticallyForMusicAndCameraFolders)
{
    const QString dir = freshFolder("sorts") + "/";
    // Sizes 10, 300 and 20 bytes and times 3000, 1000 and 2000 give the orders below different
    // results per menu answer.
    writeFile(dir + "b.txt", QByteArray(10, 'x'));
    writeFile(dir + "a.sql", QByteArray(300, 'x'));
    writeFile(dir + "c", QByteArray(20, 'x'));
    setTime(dir + "b.txt", 3000);
    setTime(dir + "a.sql", 1000);
    setTime(dir + "c", 2000);
    OpsPane p;
    p.open(dir);
    struct Row {
        QString answer;
        QString order;
    } rows[] = {
        {"7", "b.txt" + CRLF + "c" + CRLF + "a.sql" + CRLF},
        {"3", "b.txt" + CRLF + "c" + CRLF + "a.sql" + CRLF},
        {"2", "c" + CRLF + "a.sql" + CRLF + "b.txt" + CRLF},
        {"1", "a.sql" + CRLF + "b.txt" + CRLF + "c" + CRLF},
        {"6", "c" + CRLF + "b.txt" + CRLF + "a.sql" + CRLF},
    };
    for (const Row &r : rows) {
        p.menuAnswers = {r.answer};
        // Code 18 opens the sort menu; the row's text is the file list it should leave.
        p.pane.ExecOp(18, false);
        EXPECT_EQ(p.pane.ucLeft->Text(), r.order) << r.answer.toStdString();
    }
    // Answer "4" writes a report to the details list, in which b.txt appears indented by six
    // blanks.
    p.menuAnswers = {"4"};
    p.pane.ExecOp(18, false);
    EXPECT_TRUE(p.pane.ucDet->Text().contains("      b.txt" + CRLF));
    // A closed menu leaves the previous order in place.
    p.menuAnswers = {""};
    p.pane.ExecOp(18, false); // closed menu: the order stays
    EXPECT_TRUE(p.pane.ucLeft->Text().startsWith("b.txt"));

    const QString music = freshFolder("music") + "/";
    for (const char *n : {"d.mp3", "b.mp3", "a.mp3", "c.mp3"})
        writeFile(music + n, "m");
    const QString camera = freshFolder("camera") + "/";
    for (const char *n : {"DSCN1.jpg", "DSCN2.jpg", "DSCN3.jpg", "DSCN4.jpg"})
        writeFile(camera + n, "c");
    // Folders of music or camera files are sorted on opening without any menu.
    p.open(music);
    EXPECT_EQ(p.pane.ucLeft->Text(), "a.mp3" + CRLF + "b.mp3" + CRLF + "c.mp3" + CRLF + "d.mp3" + CRLF);
    p.open(camera);
    EXPECT_TRUE(p.pane.ucLeft->Text().startsWith("DSCN4.jpg")) << p.pane.ucLeft->Text().toStdString();
}

TEST(FileOpsPane, ViewAsStartsTheToolWithItsSwitchAndOddNamesStayOneArgument)
{
    const QString dir = freshFolder("view") + "/";
    writeFile(dir + "-a; 'b' ].sql", "select 1");
    writeFile(dir + "two.txt", "two");
    OpsPane p;
    p.open(dir);
    p.currentFile("-a; 'b' ].sql");
    p.menuAnswers = {"1"};
    // Code 17 views the current file; the odd name arrives as one argument, followed by the switch
    // for its type.
    p.pane.ExecOp(17, false);
    ASSERT_EQ(p.started.size(), 1);
    EXPECT_TRUE(p.started[0].first.endsWith("/Brindlet"));
    EXPECT_EQ(p.started[0].second, QStringList({dir + "-a; 'b' ].sql", "/S_SQL"}));
    // Without the OEM button the menu has no OEM line.
    EXPECT_FALSE(p.menus.last().contains("OEM mode"));

    // The OEM button: the menu gains its line and the switch its ":OEM"; the line switches the mode on.
    p.menuAnswers = {"7"};
    // The OEM button opens the same menu with an extra last line, and the switch gains ":OEM".
    p.pane.cmdOEM->click();
    EXPECT_TRUE(p.menus.last().endsWith("/+\\Switch ON\\OFF/-\\ OEM mode"));
    EXPECT_EQ(p.started.last().second.value(1), "/G:OEM");
    // "14" is that extra line; it turns the OEM mode on.
    p.menuAnswers = {"14"};
    p.pane.cmdOEM->click();
    EXPECT_TRUE(p.pane.bOemMode);
    // Opening a folder, even the same one, switches the mode off.
    p.open(dir); // another folder switches it off
    EXPECT_FALSE(p.pane.bOemMode);

    // Selected files are viewed joined in a private temporary file.
    p.selectFiles({"-a; 'b' ].sql", "two.txt"});
    // With marked files, the chosen answers view them joined in one temporary file.
    p.menuAnswers = {"10", "2"};
    p.pane.ExecOp(17, false);
    const QString joined = p.started.last().second.value(0);
    EXPECT_EQ(p.started.last().second.value(1), "/S_TEXT");
    // 0x0077 covers every group and other permission bit, so the joined file is readable by its
    // owner only.
    EXPECT_EQ(QFileInfo(joined).permissions() & 0x0077, 0);
    const QString text = QString::fromUtf8(readFile(joined));
    EXPECT_TRUE(text.contains("::" + dir + "-a; 'b' ].sql" + CRLF + "select 1" + CRLF)) << text.toStdString();
    EXPECT_TRUE(text.contains("::" + dir + "two.txt" + CRLF + "two" + CRLF));
    // Each file's text is headed by "::" and its full path, once per file.
    EXPECT_EQ(text.count("::"), 2);
}

TEST(FileOpsPane, SplitCompareSameNamedAndInformation)
{
    const QString dir = freshFolder("misc") + "/";
    writeFile(dir + "big.bin", QByteArray(1536, 'b'));
    writeFile(dir + "other.bin", "o");
    OpsPane p;
    p.open(dir);
    p.currentFile("big.bin");
    // Code 9 starts an outside program with the current file's path as its only argument.
    p.pane.ExecOp(9, false);
    ASSERT_EQ(p.started.size(), 1);
    EXPECT_TRUE(p.started[0].first.endsWith("/Vazi"));
    EXPECT_EQ(p.started[0].second, QStringList({dir + "big.bin"}));

    // Code 1 with this folder reports that no files were found.
    p.pane.ExecOp(1, false);
    EXPECT_EQ(p.script->lastPrompt(), "Files not found.");

    p.selectFiles({"big.bin", "other.bin"});
    // Code 13 compares; the marked files are passed in either order, the second as "ucFiles:" plus
    // its path.
    p.pane.ExecOp(13, false);
    const QString params = p.wizard.value(0);
    // A marked file and "ucFiles:" with the other one.
    EXPECT_TRUE(params.contains(QChar(2) + dir + "big.bin" + QChar(2) + "ucFiles:" + dir + "other.bin" + QChar(2) + ".")
                || params.contains(QChar(2) + dir + "other.bin" + QChar(2) + "ucFiles:" + dir + "big.bin" + QChar(2) + "."))
        << params.toStdString();
    // The second wizard command runs the compare script from the workshop folder.
    EXPECT_TRUE(p.wizard.value(1).endsWith("/WorkShop/DBsProc/CmpFiles.txt"));

    // A folder removed while listed: the information list says what it could not read and goes on.
    p.selectFiles({"big.bin", "other.bin"});
    // The file vanishes after listing: its entry shows an empty Length and the total counts only
    // big.bin, 1536 bytes or 1.5 KB.
    QFile::remove(dir + "other.bin");
    p.pane.ExecOp(12, false);
    const QString info = p.pane.ucDet->Text();
    EXPECT_TRUE(info.startsWith("Total bytes: 1536 ( 1.5 KB )")) << info.toStdString();
    EXPECT_TRUE(info.contains(dir + "other.bin    Length=" + CRLF));
}

TEST(FileOpsPane, ProjectButtonListsFoldersOfRecentFilesThatStillExist)
{
    const QString root = freshFolder("proj") + "/";
    QDir().mkpath(root + "app");
    OpsPane p;
    // The clicked-files history holds two projects with the extension asked for below; the one in
    // the missing folder and the readme are left out.
    writeFile(p.pane.st.sClickedFile, ("/\\: " + root + "app/main.vbp\r\n/\\: " + root + "gone/old.vbp\r\n/\\: " + root
                                       + "app/readme.txt\r\n")
                                          .toUtf8());
    p.script->inputAnswers = {"vbp"};
    p.pane.LvProject->click();
    EXPECT_EQ(p.script->records.back().prompt, "Input Project File's extention [or substr*]:");
    // One result line, numbered 1 between QChar(4) marks, naming the existing folder with its
    // mask.
    EXPECT_EQ(p.pane.ucDet->Text(), QChar(4) + QString("1") + QChar(4) + " " + root + "app/*.*" + CRLF);
    QFile::remove(p.pane.st.sClickedFile);
}

TEST(FileOpsPane, MusicListMenuFixesTheDriveAtLineStartsAndShowsStartInTheViewer)
{
    const QString program = ProgramFolder::path();
    const QString list = program + "/list.m3u";
    // Two lines start with a drive letter in either case; the third has "Q:" only in the middle.
    writeFile(list, "Q:\\Music\\a.mp3\r\nq:\\Music\\b.mp3\r\nD:\\from Q:\\c.mp3\r\n");
    OpsPane p;
    QStringList opened;
    p.pane.shellOpen = [&opened](const QString &path) {
        opened << path;
        return true;
    };
    p.open(freshFolder("musicmenu") + "/");
    p.menuAnswers = {"1"};
    p.script->inputAnswers = {"e"};
    // Code 10 opens the music menu; "1" starts the last list, and when its music is not found the
    // drive is asked for.
    p.pane.ExecOp(10, false);
    EXPECT_TRUE(p.menus.value(0).startsWith(">/+\\Start/-\\ last played List.m3u"));
    EXPECT_TRUE(p.menus.value(0).endsWith("Open last played List.m3u with..."));
    EXPECT_EQ(p.script->records.back().prompt, "Music file not found. Input disk name:");
    // Only the drive letters at line starts become "E:"; the "Q:" inside the third line stays.
    EXPECT_EQ(textfiles::GetFileText(list), "E:\\Music\\a.mp3\r\nE:\\Music\\b.mp3\r\nD:\\from Q:\\c.mp3\r\n");
    EXPECT_EQ(opened, QStringList({list}));

    // The picture show starts in the viewer with the pane's seconds; the used folders come from the history.
    writeFile(program + "/ShowPold/pictdb.q7m", "show");
    p.menuAnswers = {"1"};
    // Code 11 with "1" plays the show database; its last two arguments are its path and the pane's
    // seconds.
    p.pane.ExecOp(11, false);
    ASSERT_FALSE(p.started.isEmpty());
    EXPECT_EQ(p.started.last().second.mid(p.started.last().second.size() - 2),
              QStringList({program + "/ShowPold/pictdb.q7m", "/show:" + p.pane.st.sShowSec}));
    p.menuAnswers = {"2"};
    // "../x" is refused and the show database stays.
    p.script->inputAnswers = {"../x"};
    p.pane.ExecOp(11, false);
    EXPECT_TRUE(p.script->lastPrompt().startsWith("Wrong file name"));
    EXPECT_TRUE(QFileInfo::exists(program + "/ShowPold/pictdb.q7m"));
    QFile::remove(list);
    QFile::remove(program + "/ShowPold/pictdb.q7m");
}

TEST(FileOpsPane, ShowAndMusicPanelsPickFilesThroughTheDialog)
{
    const QString program = ProgramFolder::path();
    const QString pics = freshFolder("pickshow") + "/";
    for (const char *name : {"a.jpg", "b.jpg"}) {
        QImage image(60, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(pics + name));
    }
    // Any show of the show folder, its pictures relative to its $Path line; a show beside the pane's files.
    const QString show = program + "/ShowPold/trip; 'x' ].q7m";
    // The show's pictures are relative to its $Path line; the ":note" line is not a picture.
    writeFile(show, ("$Path:" + pics + CRLF + "\\a.jpg" + CRLF + ":note" + CRLF + "\\b.jpg" + CRLF).toUtf8());
    // A show beside the pane's files that names its picture by full path.
    writeFile(pics + "here.q7m", (pics + "b.jpg" + CRLF).toUtf8());
    const QString list = pics + "songs.m3u";
    writeFile(list, "/m/a.mp3\r\n");

    OpsPane p;
    QStringList opened, edited;
    p.pane.shellOpen = [&opened](const QString &path) {
        opened << path;
        return true;
    };
    p.pane.runDBEdit = [&edited](const QString &text) { edited << text; };
    p.open(pics);
    // Opens the panel and clicks a row's centre: rows are 387 fifteenths of a pixel high, so row 2
    // is clicked at y = 2.5 × 387 / 15 ≈ 64.
    const auto panelRow = [&p](int row) {
        QTest::mouseClick(p.pane.cmdShow, Qt::LeftButton);
        // A fatal assertion in the lambda ends the lambda only, not the test.
        ASSERT_TRUE(p.pane.Frame3->isVisible());
        QTest::mouseClick(p.pane.Frame3, Qt::LeftButton, {}, QPoint(20, int((row + 0.5) * 387 / 15)));
    };

    // "Picture functions...", "View as Pictures list": the dialog in the show folder for *.q7m, then the sheet.
    p.menuAnswers = {"4", "2"};
    // The picker answer starts with QChar(1) before the chosen show's path.
    p.pickerAnswer = QChar(1) + show;
    panelRow(2);
    ASSERT_EQ(p.wizard.size(), 3);
    EXPECT_EQ(p.wizard[0], "PutParams:" + fileclip::DialogCommand(program + "/ShowPold", ".q7m"));
    EXPECT_TRUE(p.menus.value(0).contains("/+\\View as Pictures list/-\\ any *.q7m file."));
    EXPECT_TRUE(p.menus.value(1).startsWith("Show pictures as /+\\Large/-\\ sized"));
    // Each sheet entry starts with the picture's full path resolved from $Path, then 200 and 50.
    EXPECT_TRUE(p.pane.sSheetMap.startsWith(pics + "a.jpg|200|50|")) << p.pane.sSheetMap.toStdString();
    EXPECT_TRUE(p.pane.sSheetMap.contains(CRLF + pics + "b.jpg|"));
    EXPECT_TRUE(p.pane.Pict->isVisible());
    // Closes the sheet before the next step.
    p.pane.cmdEnd_Click();

    // Exec: the chosen show plays in the viewer; a cancelled dialog starts nothing.
    p.menuAnswers = {"3"};
    panelRow(2);
    ASSERT_FALSE(p.started.isEmpty());
    EXPECT_EQ(p.started.last().second.mid(p.started.last().second.size() - 2),
              QStringList({show, "/show:" + p.pane.st.sShowSec}));
    const auto startedBefore = p.started.size();
    // A cleared picker answer stands for a cancelled dialog, so nothing starts.
    p.pickerAnswer.clear();
    p.menuAnswers = {"3"};
    panelRow(2);
    EXPECT_EQ(p.started.size(), startedBefore);

    // Edit: the object editor opens the chosen file after the event.
    p.pickerAnswer = show;
    p.menuAnswers = {"5"};
    panelRow(2);
    // Editing is deferred to the second timer; nothing reaches the editor until it fires.
    EXPECT_TRUE(p.pane.tmr2->isActive());
    EXPECT_TRUE(edited.isEmpty());
    p.pane.tmr2_Timer();
    EXPECT_EQ(edited, QStringList({QChar(3) + show}));

    // The current file-list item, a show, is the seventh line and shows as a sheet without the dialog.
    p.currentFile("here.q7m");
    p.wizard.clear();
    p.menus.clear();
    // "7" is the current show's own line; it skips the dialog, so no wizard command is sent.
    p.menuAnswers = {"7", "3"};
    panelRow(2);
    EXPECT_TRUE(p.menus.value(0).endsWith(CRLF + "View as Pictures List /+\\here.q7m/-\\"))
        << p.menus.value(0).toStdString();
    EXPECT_TRUE(p.wizard.isEmpty());
    EXPECT_TRUE(p.pane.sSheetMap.startsWith(pics + "b.jpg|200|50|")) << p.pane.sSheetMap.toStdString();
    p.pane.cmdEnd_Click();

    // "Music functions...": exec opens the chosen list with the desktop's program, edit hands it to the editor.
    p.wizard.clear();
    p.pickerAnswer = list;
    p.menuAnswers = {"3"};
    // Row 1 is the music panel; its dialog opens in the program folder for .m3u files.
    panelRow(1);
    EXPECT_EQ(p.wizard.value(0), "PutParams:" + fileclip::DialogCommand(program, ".m3u"));
    EXPECT_EQ(opened, QStringList({list}));
    p.menuAnswers = {"4"};
    panelRow(1);
    p.pane.tmr2_Timer();
    EXPECT_EQ(edited.last(), QChar(3) + list);
    // Editing the list does not open it a second time.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(p.script->count("MsgBox"), 0) << p.script->lastPrompt().toStdString();
    QFile::remove(show);
}

TEST(FileOpsPane, AFolderRemovedWhileListedOrAFullDiskLosesNothingAndSaysSo)
{
    const QString dir = freshFolder("vanish") + "/";
    writeFile(dir + "a.txt", "a");
    writeFile(dir + "b.txt", "b");
    OpsPane p;
    p.open(dir);
    // A full disk: the checked copy fails, says so, cancels the run and leaves no half target.
    {
        Fault f;
        f.failOn = "a.txt";
        f.err = ENOSPC;
        ScopedFault fault(f);
        // The checked copy returns false, sets cancel for the run, shows one message and leaves no
        // target.
        EXPECT_FALSE(p.pane.CopyFileChecked(dir + "a.txt", dir + "copy.txt"));
        EXPECT_TRUE(p.pane.st.bCancel);
        EXPECT_FALSE(QFileInfo::exists(dir + "copy.txt"));
        EXPECT_EQ(p.script->count("MsgBox"), 1);
    }
    // Cleared by hand so the next copy is not treated as cancelled.
    p.pane.st.bCancel = false;
    EXPECT_TRUE(p.pane.CopyFileChecked(dir + "b.txt", dir + "copy.txt"));
    EXPECT_EQ(readFile(dir + "copy.txt"), "b");

    p.currentFile("a.txt");
    // The whole listed folder disappears; each command below must report and not recreate it.
    QDir(dir).removeRecursively();
    p.script->inputAnswers = {"new.txt"};
    // Code 0 creates a new file, code 2 renames and code 8 concatenates.
    p.pane.ExecOp(0, false);
    EXPECT_TRUE(p.script->lastPrompt().startsWith("Can't create file " + dir + "new.txt"));
    p.script->inputAnswers = {"renamed.txt"};
    p.pane.ExecOp(2, false);
    EXPECT_TRUE(p.script->lastPrompt().startsWith("Can't rename " + dir + "a.txt"));
    p.selectFiles({"a.txt", "b.txt"});
    p.pickerAnswer = "2|a.txt|b.txt|";
    p.promptAnswer = kConcatAnswer;
    p.pane.ExecOp(8, false);
    // Either message is accepted for the concatenation, depending on which step meets the missing
    // folder first.
    EXPECT_TRUE(p.script->lastPrompt().startsWith("Can't write file " + dir + "Concat.txt")
                || p.script->lastPrompt().startsWith("Can't read file "))
        << p.script->lastPrompt().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir));
}

TEST(FileOpsPane, CompareTakesItsOtherSideFromTheDetailsList)
{
    const QString dir = freshFolder("cmpdet") + "/";
    writeFile(dir + "one.sql", "1");
    writeFile(dir + "two.sql", "2");
    OpsPane p;
    p.open(dir);
    p.currentFile("one.sql");
    // One file and no details line naming a file: B is "ucFiles" alone (the database object of the same name).
    p.pane.ucDet->Text("nothing here" + CRLF + "x" + CRLF);
    p.pane.ExecOp(13, false);
    EXPECT_TRUE(p.wizard.value(0).contains(dir + "one.sql" + QChar(2) + "ucFiles" + QChar(2))) << p.wizard.value(0).toStdString();
    // Two chosen details lines: the second is A, the first B.
    p.wizard.clear();
    // Details lines with the "/\\: " prefix name files; both lines are marked.
    p.pane.ucDet->Text("/\\: " + dir + "one.sql" + CRLF + "/\\: " + dir + "two.sql" + CRLF);
    Pane::select(p.pane.ucDet, {1, 2});
    p.pane.ExecOp(13, false);
    EXPECT_TRUE(p.wizard.value(0).contains(QChar(2) + dir + "two.sql" + QChar(2) + "ucFiles:" + dir + "one.sql" + QChar(2)))
        << p.wizard.value(0).toStdString();
}

TEST(FileOpsPane, CompareRunsTheShippedScriptOnTwoFilesOrAFileAndItsDatabaseObject)
{
    const QString server = testsupport::freshSampleServer();
    ASSERT_FALSE(server.isEmpty());
    // Every connection the program opens gets the embedded sample server.
    ado::setProviderFactory(
        [server](const ado::ConnectionParams &, QString *) { return makeEmbeddedProvider(server); });
    RURereza::ProfileKind = "MSSQL";
    RURereza::CurServer = "SAMPLE";
    RURereza::CurDatabase = "Sales";
    ASSERT_TRUE(DataEnv::ConOra.Open("Provider=SQLOLEDB.1;Initial Catalog=Sales;Data Source=SAMPLE;"))
        << DataEnv::ConOra.Errors().toStdString();
    // The language library is copied into the program folder once if missing; InitLangObject then
    // returns an empty string on success.
    const QString lib = testsupport::programFolder() + "/LibCode.txt";
    if (!QFileInfo::exists(lib))
        QFile::copy(testsupport::binFolder() + "/LibCode.txt", lib);
    ASSERT_EQ(RURereza::InitLangObject(), QString());

    const QString dir = freshFolder("cmpdb") + "/";
    writeFile(dir + "spLowStock.sql", "CREATE PROCEDURE spLowStock -- edited here\r\n");
    writeFile(dir + "gone'; x.sql", "select 1\r\n");
    // A plain Pane, so the pane's own wizard library runs instead of the recorder.
    Pane p; // the pane's own wizard library and the shipped compare script
    struct Shown {
        QString upper, lower, cap1, cap2;
    };
    QList<Shown> shown;
    // Stands in for the compare window: records its two editors' texts and the first two direct
    // labels as captions, then returns 0.
    p.script->onForm = [&shown](QWidget *f) {
        EXPECT_EQ(f->objectName(), "frmSravn");
        const auto labels = f->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        shown.append({f->findChild<ucEditor *>("txt1")->Text(), f->findChild<ucEditor *>("txt2")->Text(),
                      labels.value(0) ? labels.value(0)->text() : QString(),
                      labels.value(1) ? labels.value(1)->text() : QString()});
        return 0;
    };
    p.open(dir);

    // One file and no details line: B is "ucFiles" alone, the other side the database object of the file's name.
    p.currentFile("spLowStock.sql");
    p.pane.ExecOp(13, false);
    ASSERT_EQ(shown.size(), 1) << p.script->lastPrompt().toStdString();
    EXPECT_EQ(shown[0].upper, "CREATE PROCEDURE spLowStock -- edited here\r\n");
    EXPECT_TRUE(shown[0].lower.startsWith("CREATE PROCEDURE spLowStock")) << shown[0].lower.toStdString();
    // The file's text and the database object's differ only after their shared first words.
    EXPECT_NE(shown[0].lower, shown[0].upper);
    EXPECT_EQ(shown[0].cap1, dir + "spLowStock.sql");
    EXPECT_EQ(shown[0].cap2, "Sales: spLowStock");
    // The connection was only lent: the explorer keeps it.
    EXPECT_EQ(DataEnv::ConOra.State(), ado::adStateOpen);

    // No object of that name (the name goes into the catalogue query as a literal): said, and no window.
    p.currentFile("gone'; x.sql");
    // The quote in the name reaches the message unchanged and no window opens.
    p.pane.ExecOp(13, false);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(p.script->lastPrompt(), "Object gone'; x not found in database Sales.");

    // Two marked files: one above the other.
    p.selectFiles({"spLowStock.sql", "gone'; x.sql"});
    p.pane.ExecOp(13, false);
    ASSERT_EQ(shown.size(), 2);
    // Each of the two files shows exactly once, and both captions hold the folder.
    EXPECT_EQ(QStringList({shown[1].upper, shown[1].lower}).join("|").count("select 1"), 1);
    EXPECT_EQ(QStringList({shown[1].upper, shown[1].lower}).join("|").count("edited here"), 1);
    EXPECT_EQ(QStringList({shown[1].cap1, shown[1].cap2}).join("|").count(dir), 2);

    // Run without parameters (the viewer's compare command): the window opens empty, its captions its own.
    RURereza::LangCommand("RUN:" + RURereza::GetLvPath() + "/WorkShop/DBsProc/CmpFiles.txt");
    ASSERT_EQ(shown.size(), 3);
    // Run without parameters the captions are the window's own and both editors are empty.
    EXPECT_EQ(shown[2].cap1 + shown[2].cap2, "....");
    EXPECT_EQ(shown[2].upper.trimmed() + shown[2].lower.trimmed(), QString());

    // Closes the connection and resets the factory and shared state so later tests start without
    // this server.
    DataEnv::ConOra.Close();
    ado::setProviderFactory({});
    RURereza::LangObj = nullptr;
    RURereza::ResetSharedState();
}

TEST(FileOpsPane, FolderRenameFromTheDirectoryList)
{
    const QString dir = freshFolder("dirren") + "/";
    QDir().mkpath(dir + "Sub");
    QDir().mkpath(dir + "Taken");
    OpsPane p;
    p.open(dir);
    p.currentDir("Sub");
    p.script->inputAnswers = {"Taken"};
    // Code 2 with the directory list active renames the current folder; an existing name is
    // refused and Sub remains.
    p.pane.ExecOp(2, false);
    EXPECT_EQ(p.script->records.front().prompt, "Input new Directory name:");
    EXPECT_TRUE(p.script->lastPrompt().startsWith("File already exists."));
    EXPECT_TRUE(QFileInfo(dir + "Sub").isDir());
    // A name with Cyrillic, "]", ";" and a leading "-" after a blank is taken as it is.
    p.script->inputAnswers = {"Новая ]; -x"};
    p.pane.ExecOp(2, false);
    EXPECT_TRUE(QFileInfo(dir + "Новая ]; -x").isDir());
    EXPECT_FALSE(QFileInfo::exists(dir + "Sub"));
}
