// The updater against someone else's files and against crashes: the trust rule for lists, update folders and
// payloads, links and swapped folders, two updaters at once, a kill at every step, and the splitter on files
// that are not plain files.
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "updater/FileSplitter.h"
#include "updater/Form1.h"
#include "updater/SafeFs.h"
#include "updater/UpdateFetch.h"
#include "updater/UpdateList.h"
#include "updater/UpdateRunner.h"
#include "updater/UpdateSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::readFile;
using testsupport::writeFile;
using vazi::Form1;

namespace {

// A uid that takes the part of another user when the test runs as root.
constexpr uid_t kNobody = 65534;

// Paths in the file system's encoding, for the raw system calls below.
QByteArray Enc(const QString &p)
{
    return QFile::encodeName(p);
}

// chmod applies the octal mode exactly as given; the umask plays no part.
void Chmod(const QString &path, mode_t mode)
{
    ASSERT_EQ(::chmod(Enc(path).constData(), mode), 0) << path.toStdString();
}

// Every entry under dir with its content ("name/" for folders, "name -> target" for links). The update
// folder's lock file is left out: it stays from the first run on and holds nothing.
QMap<QString, QByteArray> Tree(const QString &dir)
{
    QMap<QString, QByteArray> t;
    const QDir base(dir);
    std::function<void(const QString &)> walk = [&](const QString &d) {
        // System adds pipes and other special files, which the splitter test creates.
        for (const QFileInfo &fi : QDir(d).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            const QString rel = base.relativeFilePath(fi.filePath());
            if (fi.fileName() == vazi::kLockName)
                continue;
            // Links are checked first, because isDir and reading would follow them; a link is
            // recorded by its target and not entered.
            if (fi.isSymLink())
                t.insert(rel + QStringLiteral(" -> ") + fi.symLinkTarget(), QByteArray());
            else if (fi.isDir())
                t.insert(rel + QLatin1Char('/'), QByteArray()), walk(fi.filePath());
            else if (struct stat st {}; ::lstat(Enc(fi.filePath()).constData(), &st) == 0 && S_ISREG(st.st_mode))
                t.insert(rel, readFile(fi.filePath()));
            else
                t.insert(rel + QStringLiteral(" (special)"), QByteArray()); // a pipe is not opened: that would wait
        }
    };
    walk(dir);
    return t;
}

// Names that only a run in progress may leave: backups, temporary files, a journal.
QStringList Strays(const QString &dir)
{
    QStringList found;
    // A key containing .vazi- or Vazi.journal is what a run in progress leaves behind; a finished
    // or recovered run is expected to leave none.
    for (const QString &name : Tree(dir).keys())
        if (name.contains(QLatin1String(".vazi-")) || name.contains(QLatin1String("Vazi.journal")))
            found << name;
    return found;
}

// Fixture for the safety cases: root and Update at 0755, so only the owner may write them and the
// trust rule passes, plus an outside folder with victim.txt that no update may touch.
class Apply : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = testsupport::freshFolder(QStringLiteral("root"));
        Chmod(root, 0755);
        update = root + QStringLiteral("/Update");
        QDir().mkpath(update);
        Chmod(update, 0755);
        outside = testsupport::freshFolder(QStringLiteral("outside"));
        writeFile(outside + QStringLiteral("/victim.txt"), "keep me");
    }

    void StageStandard();
    void StageList(const QByteArray &list) { writeFile(update + QStringLiteral("/Dravo.lst"), list); }
    void Stage(const QString &name, const QByteArray &bytes) { writeFile(update + QLatin1Char('/') + name, bytes); }

    // The window's own start-up order: the timer step runs only if Form_Activate did not end the
    // run; started programs and opened files are dropped.
    std::unique_ptr<Form1> Run()
    {
        auto w = std::make_unique<Form1>(root + QStringLiteral(" \\U"));
        w->startProgram = [](const QString &) {};
        w->openTarget = [](const QString &) {};
        w->Form_Activate();
        if (!w->Ended())
            w->tmr_Timer();
        return w;
    }

    QString root;
    QString update;
    QString outside;
    modal::ScopedScript script;
};

// Four commands; the last also creates the folders new and new/deep for its target.
const QByteArray kList = "UPD-9\r\n::DRAVO\r\nCOPY a\\b.txt > bin\\b.txt\r\nCOPY top.txt > top.txt\r\n"
                         "DEL old.txt\r\nCOPY x.txt > new\\deep\\x.txt\r\n";

// Stages the list, its three payloads and the two root files it changes; it is called again to
// restore the old state after a run.
void Apply::StageStandard()
{
    StageList(kList);
    Stage(QStringLiteral("a_b.txt"), "new b");
    Stage(QStringLiteral("top.txt"), "new top");
    Stage(QStringLiteral("x.txt"), "new x");
    writeFile(root + QStringLiteral("/top.txt"), "old top");
    writeFile(root + QStringLiteral("/old.txt"), "old");
}

} // namespace

TEST(TrustRule, OwnerModeBitsAndGroup)
{
    const uid_t me = ::geteuid();
    // A uid other than the test's own: nobody when running as root, otherwise 4321, or 4322 should
    // the test itself run as 4321.
    const uid_t other = me == 0 ? kNobody : (me == 4321 ? 4322 : 4321);
    struct Case {
        const char *what;
        uid_t uid;
        gid_t gid;
        mode_t mode;
        // The cases lay out the rule: the owner must be this user or root; any group or other
        // write bit refuses, whatever the group and even with the sticky bit; a foreign group that
        // may only read is allowed.
        bool trusted;
        const char *reason;
    } cases[] = {
        {"mine, 0644", me, ::getegid(), S_IFREG | 0644, true, ""},
        {"mine, 0600", me, ::getegid(), S_IFREG | 0600, true, ""},
        {"root's, 0755 folder", 0, 0, S_IFDIR | 0755, true, ""},
        {"root's, read for a foreign group", 0, 4321, S_IFREG | 0640, true, ""},
        {"mine, group may write", me, ::getegid(), S_IFREG | 0664, false, "written by other users"},
        {"mine, foreign group may write", me, 4321, S_IFREG | 0660, false, "written by other users"},
        {"mine, others may write", me, ::getegid(), S_IFREG | 0646, false, "written by other users"},
        {"root's, world-writable folder", 0, 0, S_IFDIR | 0777, false, "written by other users"},
        {"sticky world-writable folder", 0, 0, S_IFDIR | 01777, false, "written by other users"},
        {"another user's, 0644", other, ::getegid(), S_IFREG | 0644, false, "belongs to another user"},
        {"another user's, 0600", other, other, S_IFREG | 0600, false, "belongs to another user"},
    };
    // TrustedStat is given hand-built stat records, so no real files or owners are needed.
    for (const Case &c : cases) {
        struct stat st {};
        st.st_uid = c.uid;
        st.st_gid = c.gid;
        st.st_mode = c.mode;
        QString why;
        EXPECT_EQ(vazi::TrustedStat(st, QStringLiteral("/some/path"), &why), c.trusted) << c.what;
        if (!c.trusted) {
            EXPECT_TRUE(why.startsWith(QStringLiteral("/some/path "))) << c.what << ": the path is named";
            EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << c.what << ": " << why.toStdString();
        }
    }
}

TEST_F(Apply, ListFolderOrPayloadOthersCouldWriteRefusesTheWholeList)
{
    struct Case {
        const char *what;
        QString path; // what is spoiled
        bool chownToNobody;
        mode_t mode;
    } cases[] = {
        {"list writable by the group", update + QStringLiteral("/Dravo.lst"), false, 0664},
        {"list writable by others", update + QStringLiteral("/Dravo.lst"), false, 0646},
        {"update folder writable by others", update, false, 0757},
        {"update folder writable by the group", update, false, 0775},
        {"payload writable by others", update + QStringLiteral("/x.txt"), false, 0666},
        {"list of another user", update + QStringLiteral("/Dravo.lst"), true, 0644},
        {"update folder of another user", update, true, 0755},
        {"payload of another user", update + QStringLiteral("/top.txt"), true, 0644},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Giving a file to another user needs root; otherwise such cases are skipped and reported.
        if (c.chownToNobody && ::geteuid() != 0) {
            std::cout << "[ skipped  ] " << c.what << ": only root can give a file to another user\n";
            continue;
        }
        // Each case restages, so it starts from the same list and files.
        StageStandard();
        const auto before = Tree(root);
        // The path's owner and mode are saved so they can be restored after the case.
        const struct stat saved = [&] { struct stat s {}; ::stat(Enc(c.path).constData(), &s); return s; }();
        if (c.chownToNobody) {
            ASSERT_EQ(::chown(Enc(c.path).constData(), kNobody, kNobody), 0);
        }
        // The mode is set in the chown cases too, so it is exactly the case's.
        Chmod(c.path, c.mode);

        auto w = Run();
        // A refusal can end the window at start-up; the click is tried only when it did not.
        if (!w->Ended())
            w->btn_Click();
        EXPECT_EQ(Tree(root), before) << "nothing is applied";
        // CmdLines is empty: nothing was offered to the button.
        EXPECT_TRUE(w->CmdLines.isEmpty()) << "the list is not offered";
        EXPECT_TRUE(script->lastPrompt().startsWith(c.path + QLatin1Char(' '))) << script->lastPrompt().toStdString();

        // The main program's start-up check refuses it the same way.
        QString why;
        // The main program's check on the same root must refuse, naming the same path.
        EXPECT_FALSE(vazi::CheckPendingUpdate(root, &why));
        EXPECT_TRUE(why.startsWith(c.path + QLatin1Char(' '))) << why.toStdString();

        ASSERT_EQ(::chown(Enc(c.path).constData(), saved.st_uid, saved.st_gid), 0);
        // & 07777 drops the file-type bits that st_mode also carries.
        Chmod(c.path, saved.st_mode & 07777);
    }
    // Mended, the same list is applied.
    QString why;
    // With every case mended, the list passes the check, applies, and leaves no backup, temporary
    // file or journal.
    EXPECT_TRUE(vazi::CheckPendingUpdate(root, &why)) << why.toStdString();
    auto w = Run();
    w->btn_Click();
    EXPECT_EQ(readFile(root + QStringLiteral("/new/deep/x.txt")), QByteArray("new x"));
    EXPECT_TRUE(Strays(root).isEmpty()) << Strays(root).join(QLatin1Char(' ')).toStdString();
}

TEST_F(Apply, LinksAreNeverFollowed)
{
    // A payload that is a link leading out of the update folder: the whole list is refused.
    StageStandard();
    QFile::remove(update + QStringLiteral("/top.txt"));
    // top.txt in Update becomes a link to victim.txt outside; the whole list is refused, naming
    // the link.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/victim.txt"), update + QStringLiteral("/top.txt")));
    auto before = Tree(root);
    auto w = Run();
    if (!w->Ended())
        w->btn_Click();
    EXPECT_EQ(Tree(root), before);
    EXPECT_TRUE(script->lastPrompt().contains(update + QStringLiteral("/top.txt is a link")))
        << script->lastPrompt().toStdString();

    // A target folder that is a link leading out: the command fails and nothing changes, outside neither.
    QFile::remove(update + QStringLiteral("/top.txt"));
    Stage(QStringLiteral("top.txt"), "new top");
    // The payload is restored, and root/bin becomes a link to outside, the first command's target
    // folder.
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/bin")));
    const auto outsideBefore = Tree(outside);
    before = Tree(root);
    auto again = Run();
    again->btn_Click();
    // Neither root, with its top.txt and old.txt, nor outside changes.
    EXPECT_EQ(Tree(root), before);
    EXPECT_EQ(Tree(outside), outsideBefore);
    EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("bin is a link"))) << script->lastPrompt().toStdString();
}

TEST_F(Apply, FolderSwappedForALinkDuringACopyChangesNothingOutside)
{
    // While the first COPY writes into bin, bin is moved aside and a link to a folder outside takes its name.
    const QByteArray big(3 << 20, 'b');
    // Two commands into bin; the old big.bin already there lets the test check the undo.
    StageList("UPD-S\r\n::DRAVO\r\nCOPY big.bin > bin\\big.bin\r\nCOPY small.txt > bin\\small.txt\r\n");
    Stage(QStringLiteral("big.bin"), big);
    Stage(QStringLiteral("small.txt"), "small");
    writeFile(root + QStringLiteral("/bin/big.bin"), "old big");
    const auto outsideBefore = Tree(outside);

    QString why;
    // The session and ApplyCommands are used directly so the copy can be hooked; the session holds
    // root and Update open as handles.
    auto session = vazi::UpdateSession::Open(root, false, &why);
    ASSERT_TRUE(session) << why.toStdString();
    const QStringList lines = vazi::ParseUpdateList(QString::fromUtf8(readFile(update + QStringLiteral("/Dravo.lst")))).cmdLines;
    bool swapped = false;
    vazi::ApplyHooks hooks;
    // duringCopy is called with the target while it is being written; the hook acts once, on
    // bin/big.bin only.
    hooks.duringCopy = [&](const QString &target) {
        if (swapped || target != QLatin1String("bin/big.bin"))
            return;
        swapped = true;
        // While the copy is in progress, bin is renamed to bin-moved and a link to outside takes
        // its name.
        ASSERT_TRUE(QDir().rename(root + QStringLiteral("/bin"), root + QStringLiteral("/bin-moved")));
        ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/bin")));
    };
    const vazi::RunResult r = vazi::ApplyCommands(*session, QStringLiteral("Dravo.lst"), lines, {}, hooks);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(Tree(outside), outsideBefore) << "nothing was written through the link";
    // Only the second COPY fails, meeting the link now named bin, and the failure undoes the
    // first.
    EXPECT_FALSE(r.ok());
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(r.errors[0].startsWith(QStringLiteral("***Error COPY small.txt > bin\\small.txt"))) << r.errors[0].toStdString();
    // The copy that had landed in the moved folder was undone there.
    EXPECT_EQ(readFile(root + QStringLiteral("/bin-moved/big.bin")), QByteArray("old big"));
    EXPECT_TRUE(Strays(root).isEmpty()) << Strays(root).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(update + QStringLiteral("/Dravo.lst"))) << "the list stays for the next start";
}

TEST_F(Apply, SecondUpdaterIsRefusedAndTheUpdateIsAppliedOnce)
{
    StageStandard();
    // The first window stays open after start-up and holds the update folder's lock until it ends.
    auto first = Run();
    ASSERT_FALSE(first->Ended());
    ASSERT_FALSE(first->CmdLines.isEmpty());
    const auto before = Tree(root);

    // Another Vazi process on the same root while this one holds the update folder.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // Root and \U arrive as two arguments; runVazi joins them with a space into one command line.
    p.start(testsupport::binFolder() + QStringLiteral("/Vazi"), {root, QStringLiteral("\\U")});
    ASSERT_TRUE(p.waitForFinished(60000)) << p.errorString().toStdString();
    // The refused process still exits with code 0.
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(Tree(root), before) << "the second updater changed nothing";

    // A second window in this process is refused too, with a message.
    auto second = Run();
    EXPECT_TRUE(second->Ended());
    EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("Another Vazi is updating"))) << script->lastPrompt().toStdString();
    EXPECT_EQ(Tree(root), before);

    first->btn_Click();
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Congratulations. Upgrade's done successully."));
    EXPECT_EQ(readFile(root + QStringLiteral("/bin/b.txt")), QByteArray("new b"));
    EXPECT_FALSE(QFileInfo::exists(update + QStringLiteral("/Dravo.lst")));
    const auto applied = Tree(root);

    // Started again now, there is nothing left to apply.
    auto third = Run();
    if (!third->Ended())
        third->btn_Click();
    EXPECT_EQ(Tree(root), applied);
    EXPECT_TRUE(Strays(root).isEmpty()) << Strays(root).join(QLatin1Char(' ')).toStdString();
}

TEST_F(Apply, KillAtEveryStepLeavesTheOldOrTheNewTree)
{
    StageStandard();
    const auto oldTree = Tree(root);
    // The tree a finished run leaves: files in place, the update folder emptied of the list and payloads.
    QMap<QString, QByteArray> newTree;
    {
        const QString probe = testsupport::freshFolder(QStringLiteral("probe"));
        QDir().rename(root, probe + QStringLiteral("/r"));
        const QString saved = root;
        root = probe + QStringLiteral("/r");
        update = root + QStringLiteral("/Update");
        QString why;
        // create is false because Update already exists.
        auto s = vazi::UpdateSession::Open(root, false, &why);
        ASSERT_TRUE(s) << why.toStdString();
        const QStringList lines = vazi::ParseUpdateList(QString::fromUtf8(kList)).cmdLines;
        ASSERT_TRUE(vazi::ApplyCommands(*s, QStringLiteral("Dravo.lst"), lines).ok());
        // Closing the session ends the run before its tree is recorded.
        s.reset();
        newTree = Tree(root);
        root = saved;
        update = root + QStringLiteral("/Update");
        // Update is made again at the original path, since root moved away with everything in it.
        QDir().mkpath(update);
        StageStandard();
    }
    ASSERT_EQ(Tree(root), oldTree);
    ASSERT_NE(newTree, oldTree);
    EXPECT_TRUE(newTree.contains(QStringLiteral("new/deep/x.txt")));

    const QStringList lines = vazi::ParseUpdateList(QString::fromUtf8(kList)).cmdLines;
    int killed = 0;
    // Each step cuts the child off one point later: the child is expected to die by SIGKILL at
    // step number step, and once step passes the last one the child finishes and the loop ends.
    for (int step = 1; step < 200; ++step) {
        SCOPED_TRACE(step);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setenv("VAZI_KILL_AT_STEP", QByteArray::number(step).constData(), 1);
            QString why;
            auto s = vazi::UpdateSession::Open(root, false, &why);
            // _exit skips exit handlers and static destructors, so the child does not run the test
            // framework's shutdown on its copy of the parent's state.
            const bool ok = s && vazi::ApplyCommands(*s, QStringLiteral("Dravo.lst"), lines).ok();
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A normal exit means the run went through uncut: it must have succeeded and left the new
        // tree.
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(Tree(root), newTree);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ++killed;
        // The next start: of Vazi (odd steps) or of the main program's update check (even steps).
        QString why;
        // Odd steps recover through a new session, even steps through CheckPendingUpdate, so both
        // ways in must finish or undo a cut-off run.
        if (step % 2)
            ASSERT_TRUE(vazi::UpdateSession::Open(root, false, &why)) << why.toStdString();
        else
            vazi::CheckPendingUpdate(root, &why);
        const auto now = Tree(root);
        // After recovery only the old tree or the new tree is allowed, not a mix.
        EXPECT_TRUE(now == oldTree || now == newTree) << "step " << step << ": "
                                                      << QStringList(now.keys()).join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(Strays(root).isEmpty()) << Strays(root).join(QLatin1Char(' ')).toStdString();
        // Back to the staged update for the next step.
        if (now == newTree) {
            // When recovery finished the update, root is rebuilt from scratch and restaged, so the
            // next step again starts from oldTree.
            QDir(root).removeRecursively();
            QDir().mkpath(update);
            StageStandard();
        }
        ASSERT_EQ(Tree(root), oldTree);
    }
    EXPECT_GE(killed, 8) << "every command was cut off at least once";
}

TEST_F(Apply, InstalledFilesTakeTheFolderModesAndFullDiskSaysSo)
{
    StageList("UPD-M\r\n::DRAVO\r\nCOPY w.txt > bin\\w.txt\r\nCOPY run.sh > bin\\run.sh\r\nCOPY keep.txt > keep.txt\r\n");
    Stage(QStringLiteral("w.txt"), "w");
    Stage(QStringLiteral("run.sh"), "#!/bin/sh\n");
    Stage(QStringLiteral("keep.txt"), "k");
    writeFile(root + QStringLiteral("/keep.txt"), "old k");
    // The existing keep.txt is 0640, a mode the replacement is expected to keep.
    Chmod(root + QStringLiteral("/keep.txt"), 0640);
    // Payload modes are the packer's, not the installation's: private, or set-user-ID.
    Chmod(update + QStringLiteral("/w.txt"), 0600);
    Chmod(update + QStringLiteral("/run.sh"), 04755);
    auto w = Run();
    w->btn_Click();
    // Permission bits, set-user-ID included, of a path under root.
    auto mode = [&](const QString &rel) {
        struct stat st {};
        ::stat(Enc(root + QLatin1Char('/') + rel).constData(), &st);
        return st.st_mode & 07777;
    };
    EXPECT_EQ(mode(QStringLiteral("bin")), 0755u);
    // Installed files take the expected modes whatever the payload had: w.txt goes from 0600 to
    // 0644, and run.sh from 04755 to 0755, losing the set-user-ID bit.
    EXPECT_EQ(mode(QStringLiteral("bin/w.txt")), 0644u);
    EXPECT_EQ(mode(QStringLiteral("bin/run.sh")), 0755u);
    EXPECT_EQ(mode(QStringLiteral("keep.txt")), 0640u) << "a replaced file keeps its mode";

    // A write the system refuses for lack of room names the system's cause; nothing changes.
    StageList("UPD-F\r\n::DRAVO\r\nCOPY small.txt > small.txt\r\nCOPY big.bin > big.bin\r\n");
    Stage(QStringLiteral("small.txt"), "s");
    // 256 KiB, four times the 64 KiB file-size limit set below; small.txt fits.
    Stage(QStringLiteral("big.bin"), QByteArray(256 * 1024, 'x'));
    const auto before = Tree(root);
    // The window starts before the limit is lowered; only the click runs under it.
    auto full = Run();
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of the signal ending
    // the test process.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    // Limit and handler are restored straight after the click, before any check runs.
    full->btn_Click();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(script->lastPrompt().contains(vazi::SysError(EFBIG))) << script->lastPrompt().toStdString();
    EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("***Error COPY big.bin > big.bin Cannot write ")));
    // small.txt, copied first, is undone as well: the tree is as before.
    EXPECT_EQ(Tree(root), before);
}

// --- fetch

TEST(FetchTrust, EveryPayloadAndSubFolderOfTheUpdateIsChecked)
{
    const QString root = testsupport::freshFolder(QStringLiteral("froot"));
    const QString store = testsupport::freshFolder(QStringLiteral("fstore"));
    Chmod(store, 0755);
    // The directory file names only the store, with no ids, so u1 counts as new.
    writeFile(root + QStringLiteral("/DravoDir.txt"), (store + QStringLiteral("\r\n")).toUtf8());
    const QString u = store + QStringLiteral("/u1");
    writeFile(u + QStringLiteral("/Dravo.lst"), "UPD-F1\r\n::DRAVO\r\n");
    writeFile(u + QStringLiteral("/X/Y/f.txt"), "f");
    writeFile(u + QStringLiteral("/loose.txt"), "private in the store");
    // A private payload is within the rule: only write access for the group or others, or a
    // foreign owner, refuses.
    Chmod(u + QStringLiteral("/loose.txt"), 0600);
    // The update and its sub-folders are set to 0755, so each case spoils exactly one thing.
    for (const QString &d : {u, u + QStringLiteral("/X"), u + QStringLiteral("/X/Y")})
        Chmod(d, 0755);
    struct Case {
        const char *what;
        QString path;
        bool chownToNobody;
        mode_t mode;
    } cases[] = {
        {"payload writable by others", u + QStringLiteral("/X/Y/f.txt"), false, 0666},
        {"sub-folder writable by the group", u + QStringLiteral("/X"), false, 0775},
        {"payload of another user", u + QStringLiteral("/X/Y/f.txt"), true, 0644},
        {"sub-folder of another user", u + QStringLiteral("/X/Y"), true, 0755},
        {"list of another user", u + QStringLiteral("/Dravo.lst"), true, 0644},
    };
    const QString update = root + QStringLiteral("/Update");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.chownToNobody && ::geteuid() != 0)
            continue; // only root can give a file to another user
        struct stat saved {};
        ::stat(Enc(c.path).constData(), &saved);
        if (c.chownToNobody) {
            ASSERT_EQ(::chown(Enc(c.path).constData(), kNobody, kNobody), 0);
        }
        Chmod(c.path, c.mode);
        QString why;
        {
            // create is true, so the first Open makes Update; the block ends the session before
            // the folder is inspected.
            auto s = vazi::UpdateSession::Open(root, true, &why);
            ASSERT_TRUE(s) << why.toStdString();
            const vazi::FetchResult r = vazi::FetchUpdate(*s);
            EXPECT_EQ(r.status, vazi::FetchResult::Refused);
            EXPECT_TRUE(r.message.startsWith(c.path + QLatin1Char(' '))) << r.message.toStdString();
        }
        // Only the lock file the session made remains: no list or payload arrived.
        EXPECT_EQ(QDir(update).entryList(QDir::Files), QStringList{QStringLiteral("Vazi.lock")}) << "nothing arrived";
        // The store's entry in DravoDir.txt is untouched.
        EXPECT_EQ(readFile(root + QStringLiteral("/DravoDir.txt")), (store + QStringLiteral("\r\n")).toUtf8());
        ASSERT_EQ(::chown(Enc(c.path).constData(), saved.st_uid, saved.st_gid), 0);
        Chmod(c.path, saved.st_mode & 07777);
    }
    // A link to a file outside, among the payloads, refuses the update too.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), u + QStringLiteral("/X/link.txt")));
    {
        QString why;
        auto s = vazi::UpdateSession::Open(root, true, &why);
        const vazi::FetchResult r = vazi::FetchUpdate(*s);
        EXPECT_EQ(r.status, vazi::FetchResult::Refused);
        // The exact refusal names the link's full path in the store.
        EXPECT_EQ(r.message, u + QStringLiteral("/X/link.txt is a link; an update follows no links."));
    }
    QFile::remove(u + QStringLiteral("/X/link.txt"));

    // Mended, it arrives, with the update folder's modes whatever the store's were.
    QString why;
    auto s = vazi::UpdateSession::Open(root, true, &why);
    const vazi::FetchResult r = vazi::FetchUpdate(*s);
    EXPECT_EQ(r.status, vazi::FetchResult::Received) << r.message.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(Enc(update + QStringLiteral("/X_Y_f.txt")).constData(), &st), 0);
    // Arrived files get 0644 in Update, even loose.txt, which was 0600 in the store.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ASSERT_EQ(::stat(Enc(update + QStringLiteral("/loose.txt")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_TRUE(QFileInfo::exists(update + QStringLiteral("/Dravo.lst")));
    EXPECT_TRUE(Strays(update).isEmpty());
}

// --- splitter

TEST(SplitterFiles, OnlyRegularFilesAreSplitAndPartsAreOwnFiles)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("odd"));
    const QString fifo = dir + QStringLiteral("/pipe");
    // A pipe with no writer: opening it for reading would block.
    ASSERT_EQ(::mkfifo(Enc(fifo).constData(), 0600), 0);
    QDir().mkpath(dir + QStringLiteral("/folder"));
    const auto before = Tree(dir);
    // Nobody writes to the pipe: a split that opened it for reading and waited would never return.
    for (const QString &source : {fifo, QStringLiteral("/dev/zero"), dir + QStringLiteral("/folder")}) {
        // Each source is refused by its type before it is read: a pipe, a character device and a
        // folder.
        const vazi::SplitResult r = vazi::SplitFile(source, 1000, [&](int n) { return vazi::PartName(source, n); });
        EXPECT_TRUE(r.parts.isEmpty()) << source.toStdString();
        EXPECT_EQ(r.error, source + QStringLiteral(" is not a regular file (a folder, pipe or device); it is not read."));
    }
    EXPECT_EQ(Tree(dir), before);
    // No part is created next to the device.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/dev/zero.00")));

    // Through the window, the refusal is told and "Done." listed.
    {
        modal::ScopedScript script;
        // Through the window, with the size after a comma on the command line.
        Form1 w(fifo + QStringLiteral(",1000"));
        w.Form_Activate();
        w.tmr_Timer();
        EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("not a regular file")));
        EXPECT_EQ(w.ListLines(), QStringList{QStringLiteral("Done.")});
    }

    // A link planted at a part's name is replaced by the part, not written through.
    const QString outside = testsupport::freshFolder(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/victim"), "keep me");
    const QString src = dir + QStringLiteral("/data");
    writeFile(src, QByteArray(2500, 'd'));
    // data.01 is a link to an existing file outside, data.02 a link to a file that does not exist
    // there.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/victim"), src + QStringLiteral(".01")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/absent"), src + QStringLiteral(".02")));
    // 2500 bytes in 1000-byte parts: three parts, the last of 500.
    const vazi::SplitResult r = vazi::SplitFile(src, 1000, [&](int n) { return vazi::PartName(src, n); });
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.parts.size(), 3);
    EXPECT_EQ(readFile(outside + QStringLiteral("/victim")), QByteArray("keep me"));
    // The dangling link is not followed to create absent.
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/absent")));
    for (const QString &part : r.parts)
        EXPECT_FALSE(QFileInfo(part).isSymLink()) << part.toStdString();
    EXPECT_EQ(QFileInfo(src + QStringLiteral(".02")).size(), 500);
    EXPECT_TRUE(Strays(dir).isEmpty());
}

TEST(SplitterFiles, FailuresSayTheSystemsCause)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("cause"));
    const QString src = dir + QStringLiteral("/big");
    writeFile(src, QByteArray(300 * 1024, 'b'));

    // No room for the second part.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // A 150 KiB file-size limit against 200 KiB parts, so the first part, number 0, cannot be
    // written in full and the write fails with EFBIG.
    small.rlim_cur = 150 * 1024;
    // Ignoring SIGXFSZ turns the oversized write into an EFBIG error instead of ending the test
    // process.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    const vazi::SplitResult r = vazi::SplitFile(src, 200 * 1024, [&](int n) { return vazi::PartName(src, n); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(r.error, QStringLiteral("Cannot write %1: %2").arg(vazi::PartName(src, 0), vazi::SysError(EFBIG)));
    EXPECT_TRUE(Strays(dir).isEmpty()) << "the half-written part is removed";

    // A folder the user may not write into.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the permission case runs a child as another user, which needs root";
    // In the system's temporary folder, which the other user can reach; the folder itself is root's, 0755.
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/vazi-locked-XXXXXX"));
    ASSERT_TRUE(tmp.isValid());
    const QString locked = tmp.path();
    // At 0755, nobody can read src but cannot create files beside it.
    Chmod(locked, 0755);
    writeFile(locked + QStringLiteral("/src"), "abc");
    Chmod(locked + QStringLiteral("/src"), 0644);
    // The child's error text comes back through a pipe, since its result exists only in its own
    // process.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        // The group is dropped before the user, because after setuid a non-root process can no
        // longer change its group; exit code 2 marks a failed drop.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        const QString s = locked + QStringLiteral("/src");
        // 3 bytes at 10 per part need one part, src.00, which the child may not create.
        const vazi::SplitResult child = vazi::SplitFile(s, 10, [&](int n) { return vazi::PartName(s, n); });
        const QByteArray msg = child.error.toUtf8();
        (void)!::write(fds[1], msg.constData(), size_t(msg.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent closed its write end first, so read returns 0 once the child exits and its end
    // closes.
    QByteArray msg;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        msg.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Exit code 0 means the drop to nobody worked and the message was sent.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(QString::fromUtf8(msg),
              QStringLiteral("Cannot create %1: %2").arg(vazi::PartName(locked + QStringLiteral("/src"), 0), vazi::SysError(EACCES)));
}
