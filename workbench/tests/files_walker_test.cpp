/*
 * Tests for the file-walking workbench code: DirWalker::ScanDir in its listing, tree, date, copy,
 * delete, measuring and collecting modes, then the scan-pattern grammar, the tree-text readers,
 * the per-file copy choices and the typed filter patterns. Each directory test builds a fresh
 * folder whose files get fixed modification times through put(), so that sort order and copied
 * times can be compared exactly. A Walk couples one FileState with a RecordingHost and builds a
 * new DirWalker for every scan, so fields such as the folder history and the one-shot unsorted
 * flag carry over between scans of the same Walk. RecordingHost stores every host callback in
 * lists and can raise bCancel on the shared FileState after a set number of DoEvents calls.
 */
#include "platform/modal/Modal.h"
#include "workbench/files/CopyOneFile.h"
#include "workbench/files/DirWalker.h"
#include "workbench/files/FileFilters.h"
#include "workbench/files/ScanPattern.h"
#include "workbench/files/TreeText.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "tests/support/QtPrinters.h"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::freshFolder;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Line end used by every expected listing here; lines() appends it after each entry, including the
// last.
const QString CRLF = QStringLiteral("\r\n");

void setTime(const QString &path, time_t secs)
{
    // Access and modification times both get the same whole second; with AT_SYMLINK_NOFOLLOW a
    // link would get its own times, not its target's.
    const struct timespec t[2] = {{secs, 0}, {secs, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, AT_SYMLINK_NOFOLLOW), 0);
}

time_t mtimeOf(const QString &path)
{
    // Zero-initialised and the stat result is ignored, so a missing file reads as time 0.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim.tv_sec;
}

// A file with its modification time.
QString put(const QString &path, time_t secs, const QByteArray &body = "x")
{
    // The time is set after writing, since writing the body would otherwise move the modification
    // time to now.
    writeFile(path, body);
    setTime(path, secs);
    return path;
}

// lines({"a","b"}) gives "a\r\nb\r\n": the text always ends with CRLF, and an empty list gives an
// empty string.
QString lines(std::initializer_list<const char *> ls)
{
    QString s;
    for (const char *l : ls)
        s += QString::fromUtf8(l) + CRLF;
    return s;
}

class RecordingHost : public WalkHost {
public:
    void ShowInfoLine(const QString &t) override { info << t; }
    void DoEvents() override
    {
        ++events;
        // Cancellation only happens once state is set; with cancelAfter = 1 the first DoEvents
        // call already raises bCancel.
        if (cancelAfter >= 0 && events >= cancelAfter && state)
            state->bCancel = true;
    }
    void SetMastText(const QString &t) override { mast = t; }
    void CountHit() override { ++hits; }
    bool CancelPanelVisible() const override { return panel; }
    void Message(const QString &t) override { messages << t; }
    void ShowError(const QString &t) override { errors << t; }
    // Fixed text that the history test expects as the first line of sDirHist.
    QString BuiltinLinks() override { return QStringLiteral("<HREF=DIR:$PATH>Program folder"); }
    QString PopupMenu(const QString &items) override
    {
        menus << items;
        // Queued menu answers are handed out in order; when they run out the empty string stands
        // for a closed menu, which ends a copy run in the CopyOneFile table.
        return menuAnswers.empty() ? QString() : menuAnswers.takeFirst();
    }

    QStringList info, messages, errors, menus, menuAnswers;
    QString mast;
    int events = 0, hits = 0, cancelAfter = -1;
    bool panel = false;
    // Not owned; Walk points it at its own FileState.
    FileState *state = nullptr;
};

// A small tree:  root/ b.txt a.TXT c.log .cfg/ Zeta/ (z1.txt, Deep/ (d.sql)) alpha/ (a1.log)
QString fixtureTree()
{
    // Times: c.log 3000 is newest, b.txt and a.TXT tie at 2000, the rest 1000. c.log and d.sql are
    // 10 bytes, every other file 1 byte.
    const QString root = freshFolder("tree") + "/";
    put(root + "b.txt", 2000);
    put(root + "a.TXT", 2000);
    put(root + "c.log", 3000, "0123456789");
    put(root + ".cfg/hidden.txt", 1000);
    put(root + "Zeta/z1.txt", 1000);
    put(root + "Zeta/Deep/d.sql", 1000, "0123456789");
    put(root + "alpha/a1.log", 1000);
    return root;
}

struct Walk {
    FileState s;
    RecordingHost host;
    Walk() { host.state = &s; }
    // Sets mode, recursion and rule on the shared state, then scans with a new walker; the second
    // ScanDir argument is always 0 here.
    QString scan(const QString &dir, int mode = 0, bool allSub = false, const QString &rule = QString())
    {
        s.iOpMode = mode;
        s.bAllSub = allSub;
        s.sScanSpec = rule;
        return DirWalker(s, host).ScanDir(dir, 0);
    }
};

} // namespace

TEST(ScanDirListing, PlainListingSortsNewestFirstAndTiesInReverseNameOrder)
{
    const QString root = fixtureTree();
    Walk w;
    const QString files = w.scan(root);
    // c.log (3000) first, then the 2000-second tie broken in reverse name order: b.txt before
    // a.TXT. Folders never appear in the file list.
    EXPECT_EQ(files, lines({"c.log", "b.txt", "a.TXT"}));
    // Folders go into the mast text instead: the parent entry and the two visible subfolders, each
    // number framed by QChar(4); the dot-named .cfg is left out.
    EXPECT_EQ(w.host.mast, QChar(4) + QString("1") + QChar(4) + " .." + CRLF + QChar(4) + "2" + QChar(4) + " alpha" + CRLF
                               + QChar(4) + "2" + QChar(4) + " Zeta" + CRLF); // .cfg is skipped
    EXPECT_EQ(w.s.sCurDir, root);

    // "Unsorted" keeps the directory's (name) order once; the next listing sorts again.
    w.s.bUnsortedOnce = true;
    // With the flag set the same files come in ascending name order.
    EXPECT_EQ(w.scan(root), lines({"a.TXT", "b.txt", "c.log"}));
    // The flag is consumed by that one listing.
    EXPECT_FALSE(w.s.bUnsortedOnce);
    EXPECT_EQ(w.scan(root), lines({"c.log", "b.txt", "a.TXT"}));
}

TEST(ScanDirListing, TheFileSystemRootHasNoParentEntry)
{
    Walk w;
    w.s.bDirsOnly = true;
    w.scan("/");
    // With folders only, the listing of "/" starts with a "*" line rather than a parent entry.
    EXPECT_TRUE(w.host.mast.startsWith("*" + CRLF)) << w.host.mast.left(20).toStdString();
}

TEST(ScanDirListing, RemembersVisitedDirectoriesNewestFirstAndShort)
{
    Walk w;
    const QString a = freshFolder("ha") + "/", b = freshFolder("hb") + "/";
    w.scan(a);
    w.scan(b);
    w.scan(a);
    // Rescanning a moves it back to the front instead of adding a second entry; each folder is
    // stored with "*.*".
    EXPECT_EQ(w.s.sDirHist, a + "*.*" + CRLF + b + "*.*" + CRLF);
    for (int i = 0; i < 30; ++i)
        w.scan(freshFolder(QString("many%1").arg(i)) + "/");
    // Thirty more folders keep the history within 500 characters beyond the built-in links line it
    // starts with.
    EXPECT_LE(w.s.sDirHist.size(), 500 + w.host.BuiltinLinks().size());
    EXPECT_TRUE(w.s.sDirHist.startsWith(w.host.BuiltinLinks() + CRLF));
    EXPECT_TRUE(w.s.sDirHist.endsWith(CRLF));
}

TEST(ScanDirTree, TextsPerMode)
{
    const QString root = fixtureTree();
    // Tree text: folder lines framed as "/+\* name/-\", children indented three spaces per level,
    // folders before files, and files in name order, unlike the time order of a plain listing.
    const QString tree = lines({"/+\\* alpha/-\\", "   a1.log", "/+\\* Zeta/-\\", "   /+\\* Deep/-\\", "      d.sql",
                                "   z1.txt", "a.TXT", "b.txt", "c.log"});
    // The cases below show that folder lines stay whatever the rule, a two-character rule lists
    // everything, ";"-separated substrings and ":" extension lists match case-insensitively,
    // QChar(3) selects by exact size, and mode 56 collects only the files of the top folder.
    const struct {
        const char *what;
        int mode;
        QString rule;
        QString want;
    } cases[] = {
        {"tree", 0, "", tree},
        {"short pattern lists all", 0, "ab", tree},
        {"wildcard", 0, "*.log", lines({"/+\\* alpha/-\\", "   a1.log", "/+\\* Zeta/-\\", "   /+\\* Deep/-\\", "c.log"})},
        {"substring list", 0, "Z1;D.S;", lines({"/+\\* alpha/-\\", "/+\\* Zeta/-\\", "   /+\\* Deep/-\\", "      d.sql", "   z1.txt"})},
        {"extension list", 0, ":sql;LOG;", lines({"/+\\* alpha/-\\", "   a1.log", "/+\\* Zeta/-\\", "   /+\\* Deep/-\\", "      d.sql", "c.log"})},
        {"exact size", 0, QChar(3) + QString("10"), lines({"/+\\* alpha/-\\", "/+\\* Zeta/-\\", "   /+\\* Deep/-\\", "      d.sql", "c.log"})},
        {"file count", 0, QChar(2) + QString("02"), lines({"/+\\* alpha/-\\", "/+\\* Zeta/-\\", "   /+\\* Deep/-\\", "3"})},
        {"directories only", 0, "/\\/", lines({"/+\\* alpha/-\\", "/+\\* Zeta/-\\", "   /+\\* Deep/-\\"})},
        {"collect one directory", 56, "x", lines({"a.TXT", "b.txt", "c.log"})},
        {"delete list", 2, "", "" },
    };
    for (const auto &c : cases) {
        // Mode 2 would delete the fixture files, so its row is skipped here.
        if (c.mode == 2)
            continue; // deletions have their own test
        Walk w;
        w.s.sCurDir = root;
        EXPECT_EQ(w.scan(root, c.mode, true, c.rule), c.want) << c.what;
    }
}

TEST(ScanDirTree, DateListAndMeasureSeeEveryFile)
{
    const QString root = fixtureTree();
    Walk w;
    const QString text = w.scan(root, 1, true);
    // Mode 1 writes each file as full path, tab, ListTime of its time, tab, size in bytes.
    EXPECT_TRUE(text.contains(root + "Zeta/Deep/d.sql\t" + DirWalker::ListTime(1000) + "\t10" + CRLF));
    // Three folder lines and six files; hidden.txt under .cfg is not counted.
    EXPECT_EQ(text.count(CRLF), 3 + 6); // the folder lines lead as in every tree
    EXPECT_TRUE(text.startsWith("/+\\* alpha/-\\" + CRLF + root + "alpha/a1.log\t"));
    // A sparse 5 GB file adds 5 GB, not a wrapped 32-bit length.
    const QString big = root + "alpha/sparse.bin";
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(5LL << 30));
    f.close();
    EXPECT_EQ(FileSize(big), double(5LL << 30));
    Walk m;
    m.scan(root, 6, true);
    // The sparse file plus the six visible files: a1.log 1, z1.txt 1, d.sql 10, a.TXT 1, c.log 10,
    // b.txt 1.
    EXPECT_EQ(m.s.dByteTotal, double(5LL << 30) + 1 + 1 + 10 + 1 + 10 + 1);
}

TEST(ScanDirCaps, ListingsAreCutSearchesAndMeasuresAreNot)
{
    const QString root = freshFolder("caps") + "/";
    QDir().mkpath(root + "big");
    // Five-digit names f00000 to f10049 make name order equal numeric order, so the cut point is
    // predictable.
    for (int i = 0; i < 10050; ++i)
        QFile(root + QString("big/f%1.txt").arg(i, 5, 10, QChar('0'))).open(QIODevice::WriteOnly);
    Walk w;
    const QString tree = w.scan(root, 0, true);
    // The folder line counts too: the 10001st entry is the cut mark.
    EXPECT_EQ(tree.count(CRLF), 1 + 9999 + 1);
    EXPECT_TRUE(tree.endsWith("   f09998.txt" + CRLF + "   ..." + CRLF));
    // The counter restarts with each walk: a second walk gives the same text.
    EXPECT_EQ(w.scan(root, 0, true), tree);
    // A search is never cut.
    EXPECT_EQ(w.scan(root, 0, true, "*.TXT").count(CRLF), 1 + 10050);
    // Copy-style and measuring walks see every file.
    EXPECT_EQ(w.scan(root, 1, true).count(CRLF), 1 + 10050);
}

TEST(ScanDirCancel, ACancelledWalkReturnsNothingAndStopsEarly)
{
    const QString root = fixtureTree();
    Walk w;
    // The very first DoEvents call cancels the walk.
    w.host.cancelAfter = 1;
    w.s.iOpMode = 0;
    w.s.bAllSub = true;
    DirWalker walker(w.s, w.host);
    EXPECT_EQ(walker.ScanDir(root), QString());
    EXPECT_TRUE(w.s.bCancel);
    // Exactly one DoEvents call: after bCancel the walker makes no further call and returns an
    // empty string.
    EXPECT_EQ(w.host.events, 1);
}

TEST(ScanDirBadInput, AwkwardNamesLinksAndFifos)
{
    const QString root = freshFolder("bad") + "/";
    // Quotes, brackets, a semicolon, a leading double dot and non-ASCII UTF-8 names, each expected
    // back verbatim on its own line.
    const char *names[] = {"quote\"d'.txt", "br]acket.txt", "semi;colon.txt", "..dots", "emoji \xF0\x9F\x98\x80.txt",
                           "\xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0.txt"};
    for (const char *n : names)
        put(root + QString::fromUtf8(n), 1000);
    // A newline inside a file name.
    put(root + "line\nbreak.txt", 1000);
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "pipe").constData(), 0600), 0);
    QDir().mkpath(root + "sub");
    // sub/loop points back at sub's parent, so following it would loop forever.
    ASSERT_EQ(::symlink("..", QFile::encodeName(root + "sub/loop").constData()), 0); // a link loop
    // Bytes 0xFF 0xFE are not valid UTF-8 in the name.
    const QByteArray bad = QFile::encodeName(root) + "bad\xff\xfename";
    ::close(::open(bad.constData(), O_CREAT | O_WRONLY, 0600));

    Walk w;
    const QString tree = w.scan(root, 0, true);
    for (const char *n : names)
        EXPECT_TRUE(tree.contains(CRLF + QString::fromUtf8(n) + CRLF) || tree.startsWith(QString::fromUtf8(n)))
            << n;
    // The newline is shown as U+2424 so the entry stays a single line.
    EXPECT_TRUE(tree.contains(QString("line") + QChar(0x2424) + "break.txt" + CRLF)); // one line, not two
    EXPECT_TRUE(tree.contains("pipe" + CRLF));
    EXPECT_TRUE(tree.contains("   loop" + CRLF)); // listed as an entry, never entered
    // Only the folder line for sub contains "* ", so loop is listed as a plain entry.
    EXPECT_EQ(tree.count("* "), 1);

    // A tree copy passes the fifo over with a note instead of waiting on it.
    const QString dst = freshFolder("baddst") + "/";
    Walk c;
    c.s.sCurDir = root;
    c.s.sDstRoot = dst;
    c.scan(root, 3, true);
    // Mode 3 copies the tree, recording the fifo in sWalkErrors and not creating it at the
    // destination, while ordinary awkward names are copied.
    EXPECT_TRUE(c.s.sWalkErrors.contains("pipe")) << c.s.sWalkErrors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dst + "semi;colon.txt"));
    EXPECT_FALSE(QFileInfo::exists(dst + "pipe"));
    ::unlink(bad.constData()); // its name cannot be spelt back by the temporary folder's clean-up
}

TEST(ScanDirBadInput, AVanishedFolderSaysSo)
{
    Walk w;
    const QString gone = freshFolder("gone") + "/";
    // The folder is removed before the scan, so ScanDir gets a path that no longer exists.
    QDir(gone).removeRecursively();
    EXPECT_EQ(w.scan(gone), QString());
    ASSERT_EQ(w.host.messages.size(), 1);
    // The single message starts with the folder path; anything after it is not checked.
    EXPECT_TRUE(w.host.messages[0].startsWith("Can't read directory " + gone));
}

TEST(ScanDirCopy, CopiesATreeKeepingTimes)
{
    const QString root = fixtureTree();
    const QString dst = freshFolder("copy") + "/";
    Walk w;
    w.s.sCurDir = root;
    w.s.sDstRoot = dst;
    // Mode 3 copies from sCurDir to sDstRoot, keeping contents and the 1000-second modification
    // time.
    w.scan(root, 3, true);
    EXPECT_EQ(readFile(dst + "Zeta/Deep/d.sql"), "0123456789");
    EXPECT_EQ(mtimeOf(dst + "Zeta/Deep/d.sql"), 1000);
    EXPECT_TRUE(w.s.sWalkErrors.isEmpty());

    // Folders only.
    const QString bare = freshFolder("bare") + "/";
    Walk b;
    b.s.sCurDir = root;
    b.s.sDstRoot = bare;
    // With iCopyOpt 10 only the folder structure is created.
    b.s.iCopyOpt = 10;
    b.scan(root, 3, true);
    EXPECT_TRUE(QFileInfo(bare + "Zeta/Deep").isDir());
    EXPECT_FALSE(QFileInfo::exists(bare + "Zeta/z1.txt"));
}

TEST(ScanDirCopy, ADestinationInsideTheSourceIsRefused)
{
    const QString root = fixtureTree();
    const struct {
        QString dstRoot;
    } cases[] = {{root}, {root + "alpha/"}, {root + "new/inner/"}};
    for (const auto &c : cases) {
        Walk w;
        w.s.sCurDir = root;
        w.s.sDstRoot = c.dstRoot;
        // A refused copy returns empty text with exactly one message.
        EXPECT_EQ(w.scan(root, 3, true), QString());
        EXPECT_EQ(w.host.messages, QStringList({"Can't copy directory into itself."})) << c.dstRoot.toStdString();
        // Nothing may appear at the new destinations; root is excluded because it holds
        // alpha/a1.log already.
        EXPECT_FALSE(QFileInfo::exists(c.dstRoot + "alpha/a1.log") && c.dstRoot != root);
    }
}

TEST(ScanDirDelete, DeletesFilesAndWithMode4TheFolders)
{
    const QString root = fixtureTree();
    Walk w;
    // Mode 2 deletes files but leaves the folders, here Zeta/Deep, in place.
    w.scan(root + "Zeta/", 2, true);
    EXPECT_FALSE(QFileInfo::exists(root + "Zeta/Deep/d.sql"));
    EXPECT_TRUE(QFileInfo(root + "Zeta/Deep").isDir());
    Walk w4;
    // Mode 4 also removes subfolders; the scanned folder alpha itself stays, empty.
    w4.scan(root + "alpha/", 4, true);
    EXPECT_TRUE(QDir(root + "alpha").isEmpty());
    w4.scan(root + "Zeta/", 4, true);
    EXPECT_FALSE(QFileInfo::exists(root + "Zeta/Deep"));
}

TEST(ScanPatternGrammar, Table)
{
    // Fixed time that every file in the table is given for the date rules.
    const QDateTime t0 = QDateTime(QDate(2020, 5, 1), QTime(12, 0));
    const struct {
        QString rule, name;
        qint64 size;
        bool want;
    } cases[] = {
        {"*.TXT*", "a.txt", 1, true},
        {"*.TXT*", "a.txt.bak", 1, true},
        {"*.TXT*", "a.log", 1, false},
        {"A?C*", "abc.sql", 1, true},
        {"F##.*", "f12.x", 1, true},
        {"F##.*", "f1a.x", 1, false},
        {"[AB]*", "b.x", 1, true},
        {"[!AB]*", "b.x", 1, false},
        {"[A-C]X*", "bx", 1, true},
        {":TXT;LOG;", "a.txt", 1, true},
        {":TXT;LOG;", "b.log", 1, true},
        {":TXT;LOG;", "x.txt.bak", 1, true},
        {":TXT;LOG", "b.log", 1, false}, // LOG is not ended by ";"
        {":.TXT;", "a.TXT", 1, true},    // a doubled dot becomes one
        {":abc", "xabcx", 1, true},      // no ";": one substring, no dot added
        {"foo;bar;", "xBARx", 1, true},
        {"foo;bar;", "baz", 1, false},
        {QString(QChar(3)) + "10", "a", 10, true},
        {QString(QChar(3)) + "10", "a", 11, false},
        {QString(QChar(3)) + "1", "a", 5, true}, // two characters: every file
        {QString(QChar(1)) + "2020-05-01", "a", 1, true},
        {QString(QChar(1)) + "2020-05-02", "a", 1, false},
        {QString(QChar(2)) + "50", "a", 1, false},
    };
    // The table covers ? for one character, # for a digit, [..], [!..] and ranges,
    // case-insensitive extension and substring lists, a ";" needed after each list item, and the
    // QChar(1) date, QChar(2) and QChar(3) size rules.
    for (const auto &c : cases)
        EXPECT_EQ(ScanPattern(c.rule).matches(c.name, c.size, t0), c.want) << c.rule.toStdString() << " " << c.name.toStdString();
}

TEST(ScanPatternGrammar, WildcardsStayLinearOnLongNames)
{
    // A name of 100000 'A's against a pattern with many stars; a matcher that backtracks at each
    // star would take far too long here.
    const QString name = QString(100000, 'A');
    EXPECT_FALSE(WildcardMatch(name, QString("*A*A*A*A*B")));
    EXPECT_TRUE(WildcardMatch(name + "B", QString("*A*A*A*A*B")));
}

TEST(TreeReaders, GetTreeDirLinesAndEntryDir)
{
    const QString tree = lines({"/+\\* alpha/-\\", "   a1.log", "/+\\* Zeta/-\\", "   /+\\* Deep/-\\", "      d.sql", "   z1.txt", "a.txt"});
    // Only folder lines are kept, with their indentation.
    const QString dirs = GetTreeDirLines(tree);
    EXPECT_EQ(dirs, lines({"/+\\* alpha/-\\", "/+\\* Zeta/-\\", "   /+\\* Deep/-\\"}));
    // Folder lines whose indentation gives nesting: one and side under alpha, two under one, leaf
    // under side.
    const QStringList mast = QStringList({"/+\\* alpha/-\\", "   /+\\* one/-\\", "      /+\\* two/-\\", "   /+\\* side/-\\", "      /+\\* leaf/-\\"});
    const struct {
        QString left;
        int index;
        QString want;
    } cases[] = {
        {"a.txt", 2, "/r/"},
        {"   z1.txt", 0, "/r/alpha/"},
        {"   x", 2, "/r/alpha/one/two/"},
        {"   x", 4, "/r/alpha/side/leaf/"},
        {"   x", 3, "/r/alpha/side/"},
    };
    // GetEntryDir joins the root with the folders that enclose the given index, following
    // indentation; an unindented entry yields the root itself.
    for (const auto &c : cases)
        EXPECT_EQ(GetEntryDir("/r/", c.left, mast, c.index), c.want) << c.index;
}

TEST(TreeReaders, RefineEmptyDirs)
{
    // Bare "* name" folder lines; empty and hollow have no files inside.
    const QString tree = lines({"* empty", "* full", "   * inner", "      x.txt", "   * hollow", "top.log"});
    // Empty folders are dropped and the rest get the framed folder form.
    EXPECT_EQ(RefineEmptyDirs(tree, false),
              lines({"/+\\* full/-\\", "   /+\\* inner/-\\", "      x.txt", "top.log"}));
    // With ".log" only top.log remains, since no folder holds a .log file.
    EXPECT_EQ(RefineEmptyDirs(tree, false, ".log"), lines({"top.log"}));
    // When every folder is empty the result is the empty string.
    EXPECT_EQ(RefineEmptyDirs(lines({"* a", "* b"}), false), QString());
    // From a saved state nested folders stay, and a selected top-level one.
    EXPECT_EQ(RefineEmptyDirs(tree, true, QString(), "/r/empty"),
              lines({"/+\\* empty/-\\", "/+\\* full/-\\", "   /+\\* inner/-\\", "      x.txt", "   /+\\* hollow/-\\", "top.log"}));
    // Extensions are lowercased, each listed once in first-seen order; folder lines and names
    // without a dot add nothing.
    EXPECT_EQ(ListExtensions(lines({"a.txt", "* d.x", "b.TXT", "c.sql", "noext"})), QStringList({".txt", ".sql"}));
}

TEST(CopyOneFileChoices, Table)
{
    // Sources at times 5000, 1000 and 3000; each case resets the target to time 3000 with body
    // "dst".
    const QString src = freshFolder("src") + "/";
    const QString dst = freshFolder("dst") + "/";
    put(src + "new.txt", 5000, "new");
    put(src + "old.txt", 1000, "old");
    put(src + "same.txt", 3000, "src");
    const struct {
        const char *what;
        QString file;
        int mode;
        QStringList menu;
        QString want; // target content after
        // Mode 7 asks through PopupMenu: "1" overwrites, "2" overwrites and switches to 70, "4"
        // skips, no answer sets mode 0; mode 71 copies only a strictly newer source.
        int modeAfter;
    } cases[] = {
        {"ask, overwrite", "new.txt", 7, {"1"}, "new", 7},
        {"ask, all", "new.txt", 7, {"2"}, "new", 70},
        {"ask, skip", "new.txt", 7, {"4"}, "dst", 7},
        {"ask, closed menu ends the run", "new.txt", 7, {}, "dst", 0},
        {"all overwrites a newer-source target", "new.txt", 70, {}, "new", 70},
        {"old only skips an equal time", "same.txt", 71, {}, "dst", 71},
        {"old only copies a newer source", "new.txt", 71, {}, "new", 71},
        {"old only skips an older source", "old.txt", 71, {}, "dst", 71},
    };
    for (const auto &c : cases) {
        put(dst + c.file, 3000, "dst");
        FileState st;
        RecordingHost host;
        host.menuAnswers = c.menu;
        // sOpFile holds the destination folder.
        st.sOpFile = dst;
        st.iActMode = c.mode;
        CopyOneFile(st, host, src + c.file);
        EXPECT_EQ(readFile(dst + c.file), c.want.toUtf8()) << c.what;
        EXPECT_EQ(st.iActMode, c.modeAfter) << c.what;
        // An overwrite is logged with the source's time.
        if (c.want == "new")
            EXPECT_TRUE(st.sCopyLog.contains("/-\\Overwritten/+\\ (" + DirWalker::ListTime(5000) + ")")) << c.what;
    }
}

TEST(CopyOneFileChoices, OlderSourceAsksFirstAndSelfCopyAsksForAName)
{
    // The script supplies answers to modal prompts in order and records each prompt.
    modal::ScopedScript script;
    const QString dir = freshFolder("self") + "/";
    put(dir + "a.txt", 1000, "A");
    FileState st;
    RecordingHost host;
    st.sOpFile = dir;
    st.iActMode = 7;
    script->inputAnswers = {QStringLiteral("b.txt")};
    // Copying a file into its own folder asks for a new name; "b.txt" receives the copy.
    CopyOneFile(st, host, dir + "a.txt");
    EXPECT_EQ(script->records.at(0).prompt, QString("Can't copy file into himself. Input new name:"));
    EXPECT_EQ(readFile(dir + "b.txt"), "A");
    EXPECT_TRUE(st.sCopyLog.startsWith(QChar(2) + QString("a.txt/-\\/+\\   Copied (")));

    // An older source: the question first, then the menu; Cancel copies nothing.
    put(dir + "c.txt", 9000, "C");
    // The source at 1000 is older than the target c.txt at 9000.
    put(dir + "sub/c.txt", 1000, "old");
    st.sOpFile = dir;
    // Cancelling the older-source question leaves the target untouched and bOverNewer unset.
    script->msgBoxAnswers = {modal::vbCancel};
    CopyOneFile(st, host, dir + "sub/c.txt");
    EXPECT_TRUE(script->lastPrompt().contains(" exists and copied file is older."));
    EXPECT_EQ(readFile(dir + "c.txt"), "C");
    EXPECT_FALSE(st.bOverNewer);
}

TEST(FilterPatterns, TypedPatternsAndAnswers)
{
    // As the cases show, "*.txt" gains a trailing star, while a pattern already ending in one, or
    // "a*.txt", is left as is.
    EXPECT_EQ(CompleteWildcard("*.txt"), "*.txt*");
    EXPECT_EQ(CompleteWildcard("*.txt*"), "*.txt*");
    EXPECT_EQ(CompleteWildcard("a*.txt"), "a*.txt");
    const FilterSpec two = ParseFilterPattern("txt, sql");
    EXPECT_EQ(two.kind, FilterSpec::Extensions);
    // A comma list becomes uppercase extensions, each bounded by ";"; the "Ext:" prefix and
    // leading dots are dropped.
    EXPECT_EQ(two.pattern, ";TXT;SQL;");
    EXPECT_EQ(ParseFilterPattern("Ext: .log,txt").pattern, ";LOG;TXT;");
    EXPECT_EQ(ParseFilterPattern("File attribute: ReadOnly").attribute, 1);
    EXPECT_EQ(ParseFilterPattern("File attribute: Archive").attribute, 32);
    // "-++" marks a content search for the text after it.
    const FilterSpec content = ParseFilterPattern("-++word");
    EXPECT_EQ(content.kind, FilterSpec::Content);
    EXPECT_EQ(content.pattern, "word");

    const struct {
        const char *line;
        const char *pattern;
        bool want;
    } lines[] = {
        {"   a.TXT", "*.txt*", true}, {"a.txt.bak", "*.txt*", true}, {"a.sql", "*.txt*", false},
        {"notes.sql", "txt, sql", true}, {"notes.sqlx", "txt, sql", false}, {"readme", "txt, sql", false},
        {"Report.doc", "port", true},
    };
    // Leading indentation is ignored; an extension list needs the whole extension, so .sqlx and a
    // name without extension fail; plain text is a substring test.
    for (const auto &c : lines)
        EXPECT_EQ(LinePasses(ParseFilterPattern(c.pattern), c.line), c.want) << c.line << " " << c.pattern;

    FilterSpec size;
    // "> 1000" sets greater, "= 1000" sets equal; text without a size is rejected.
    ASSERT_TRUE(ParseSizeAnswer("> 1000", size));
    EXPECT_TRUE(size.greater);
    ASSERT_TRUE(ParseSizeAnswer("= 1000", size));
    EXPECT_TRUE(size.equal);
    EXPECT_FALSE(ParseSizeAnswer("big", size));

    const QDate today(2024, 3, 10);
    FilterSpec date;
    // "1" means today and "7" goes back six days, 10 March to 4 March: a count of days including
    // today.
    ASSERT_TRUE(ParseDateAnswer("1", today, date));
    EXPECT_EQ(date.start.date(), today);
    ASSERT_TRUE(ParseDateAnswer("7", today, date));
    EXPECT_EQ(date.start.date(), QDate(2024, 3, 4));
    EXPECT_FALSE(ParseDateAnswer("100", today, date)); // three digits
    ASSERT_TRUE(ParseDateAnswer("2024-01-31", today, date));
    EXPECT_EQ(date.start.date(), QDate(2024, 1, 31));
    QString error;
    // A failed conversion returns false and fills the optional error text.
    EXPECT_FALSE(ParseDateAnswer("not a date", today, date, &error));
    EXPECT_TRUE(error.startsWith("Error convert function. "));
}

TEST(FilterPatterns, FileTestsReadHugeFilesInPiecesAndNeverOpenFifos)
{
    const QString dir = freshFolder("ftest") + "/";
    QFile big(dir + "big.txt");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Five 1 MiB blocks of 'q', then the needle at the very end of the file.
    const QByteArray block(1 << 20, 'q');
    for (int i = 0; i < 5; ++i)
        big.write(block);
    big.write("The Needle"); // past every whole read, across nothing
    big.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "pipe").constData(), 0600), 0);
    // "Needle" is found by the lowercase pattern, so the content test ignores case.
    FilterSpec content = ParseFilterPattern("-+-needle");
    EXPECT_TRUE(FilePasses(content, dir + "big.txt"));
    // A fifo is refused without opening it, which would otherwise wait for a writer.
    EXPECT_FALSE(FilePasses(content, dir + "pipe")); // returns at once
    content.pattern = "absent";
    EXPECT_FALSE(FilePasses(content, dir + "big.txt"));
    // A hit that straddles two reads.
    QFile edge(dir + "edge.txt");
    ASSERT_TRUE(edge.open(QIODevice::WriteOnly));
    // The needle starts three bytes before the 1 MiB mark, so "nee" and "dle" fall in different
    // reads.
    edge.write(QByteArray((1 << 20) - 3, 'q'));
    edge.write("needle");
    edge.close();
    content.pattern = "needle";
    EXPECT_TRUE(FilePasses(content, dir + "edge.txt"));
}
