/*
 * Tests CopyFileChecked, MoveFileChecked and the attribute mapping on real files in fresh folders,
 * checking both the returned CopyResult and what is left on disk. The helpers set and read
 * modification times, and list a folder's entries including hidden and special files so a leftover
 * temporary file would show. Failures are forced with a hard link, a FIFO, a folder target, a
 * file-size limit, and, across two file systems, a fault hook set by SetCopyFaultForTests whose
 * returned errno the move reports.
 */
#include "platform/system/FileCopy.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace sys;
using testsupport::freshFolder;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Sets both access and modification time to secs with zero nanoseconds. The ASSERT inside this
// void helper only returns from the helper.
void setTime(const QString &path, time_t secs)
{
    const struct timespec t[2] = {{secs, 0}, {secs, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, 0), 0);
}

// A failed stat is not checked; the zeroed struct then gives 0.
time_t mtimeOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim.tv_sec;
}

QStringList leftovers(const QString &dir)
{
    // Hidden and System are included so dot-files and special files left behind are counted too.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST(CopyFileChecked, CopiesBytesAndKeepsTheTime)
{
    const QString dir = freshFolder();
    const QByteArray body(300000, 'x');
    const QString src = writeFile(dir + "/a.bin", body);
    setTime(src, 1000000000);
    const QString dst = dir + "/b.bin";
    writeFile(dst, "old");
    // The existing "old" target is replaced by the 300000-byte body, and the source's time of
    // 1000000000 is carried over.
    const CopyResult r = CopyFileChecked(src, dst);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(readFile(dst), body);
    EXPECT_EQ(mtimeOf(dst), 1000000000);
    EXPECT_EQ(leftovers(dir), QStringList({"a.bin", "b.bin"})); // no temporary file left
}

TEST(CopyFileChecked, RefusesWhatItMustNotCopy)
{
    const QString dir = freshFolder();
    const QString src = writeFile(dir + "/a.txt", "keep");
    // The hard link shares the source's inode, so copying onto it counts as the same file.
    ASSERT_EQ(::link(QFile::encodeName(src).constData(), QFile::encodeName(dir + "/hard.txt").constData()), 0);
    const QString fifo = dir + "/pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(dir).mkdir("sub");

    const struct {
        QString from, to;
        int error;
    } cases[] = {
        {src, src, CopySameFile},
        {src, dir + "/hard.txt", CopySameFile}, // same inode under another name
        {fifo, dir + "/out", CopyNotRegular},   // returns at once: a fifo is never read
        {dir + "/missing", dir + "/out", CopyNotFound},
        {src, dir + "/sub", CopyAccess},
        {src, dir + "/nofolder/x.txt", CopyNotFound},
    };
    for (const auto &c : cases) {
        const CopyResult r = CopyFileChecked(c.from, c.to);
        EXPECT_EQ(r.error, c.error) << c.from.toStdString() << " -> " << c.to.toStdString();
        EXPECT_FALSE(r.message.isEmpty());
    }
    // None of the refusals touched the source or created "out".
    EXPECT_EQ(readFile(src), "keep");
    EXPECT_FALSE(QFileInfo::exists(dir + "/out"));
}

TEST(CopyFileChecked, AFailedWriteLeavesTheTargetAsItWas)
{
    const QString dir = freshFolder();
    const QString src = writeFile(dir + "/big.bin", QByteArray(1 << 20, 'b'));
    const QString dst = writeFile(dir + "/target.bin", "precious");
    // A file-size limit makes the write fail half-way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    // 4096 bytes is far below the 1 MiB source, so the copy fails partway through. The old limit
    // is restored before the checks run.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const CopyResult r = CopyFileChecked(src, dst);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(readFile(dst), "precious");
    // The target keeps its old bytes and no temporary file remains beside it.
    EXPECT_EQ(leftovers(dir), QStringList({"big.bin", "target.bin"}));
}

namespace {

// A folder on another file system than the test area, when the machine has one (/dev/shm is a tmpfs).
QString otherFileSystem(const QString &than)
{
    struct stat a {}, b {};
    // Returns empty when /dev/shm is missing, the test area cannot be statted, or both are on the
    // same device; only a different st_dev counts as another file system.
    if (::stat("/dev/shm", &b) != 0 || ::stat(QFile::encodeName(than).constData(), &a) != 0 || a.st_dev == b.st_dev)
        return QString();
    // The process id keeps concurrent runs from sharing a folder.
    const QString dir = QStringLiteral("/dev/shm/talvo-move-%1").arg(::getpid());
    QDir().mkpath(dir);
    return dir;
}

int g_faultErrno = 0;
// The fault hook ignores both paths and returns whatever errno the test put in g_faultErrno.
int injected(const QString &, const QString &)
{
    return g_faultErrno;
}

} // namespace

TEST(MoveFileChecked, RenamesWithinOneFileSystemAndChecksCopiesAcrossTwo)
{
    const QString dir = freshFolder();
    const QString other = otherFileSystem(dir);
    QStringList targets = {dir + "/moved.txt"};
    if (!other.isEmpty())
        targets << other + "/moved.txt";
    // The source is rewritten on each pass because the previous move removed it. The first target
    // is on the same file system, the second, when present, on another one.
    for (const QString &dst : targets) {
        const QString src = writeFile(dir + "/src.txt", "payload \xd0\x96 ;$(x)");
        setTime(src, 1600000000);
        const CopyResult r = MoveFileChecked(src, dst);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(src)) << dst.toStdString();
        EXPECT_EQ(readFile(dst), "payload \xd0\x96 ;$(x)");
        EXPECT_EQ(mtimeOf(dst), 1600000000);
        // No name containing ".talvo-move" may be left in the target's folder after either kind of
        // move.
        EXPECT_EQ(leftovers(QFileInfo(dst).absolutePath()).filter(".talvo-move"), QStringList());
    }
    if (!other.isEmpty())
        QDir(other).removeRecursively();
}

TEST(MoveFileChecked, AFailureLeavesSourceAndTargetAsTheyWere)
{
    const QString dir = freshFolder();
    // Refused before anything moves: a missing source, a fifo, the same file, a folder as target.
    EXPECT_EQ(MoveFileChecked(dir + "/missing", dir + "/x").error, CopyNotFound);
    const QString fifo = dir + "/pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(MoveFileChecked(fifo, dir + "/x").error, CopyNotRegular);
    const QString src = writeFile(dir + "/src.txt", "source");
    EXPECT_EQ(MoveFileChecked(src, src).error, CopySameFile);
    QDir().mkpath(dir + "/folder");
    // These four refusals happen before anything moves, so the source still reads "source".
    EXPECT_EQ(MoveFileChecked(src, dir + "/folder").error, CopyAccess);
    EXPECT_EQ(readFile(src), "source");

    // Across file systems a full disk during the copy keeps both files whole and leaves no temporary file.
    const QString other = otherFileSystem(dir);
    if (other.isEmpty())
        GTEST_SKIP() << "one file system only";
    const QString dst = writeFile(other + "/dst.txt", "old target");
    // ENOSPC is injected only for this move and the hook is cleared straight after, so later
    // copies run normally. The move must report CopyDiskFull and leave both files and the target
    // folder as they were.
    g_faultErrno = ENOSPC;
    SetCopyFaultForTests(&injected);
    const CopyResult r = MoveFileChecked(src, dst);
    SetCopyFaultForTests(nullptr);
    EXPECT_EQ(r.error, CopyDiskFull);
    EXPECT_EQ(readFile(src), "source");
    EXPECT_EQ(readFile(dst), "old target");
    EXPECT_EQ(leftovers(other), QStringList({"dst.txt"}));
    QDir(other).removeRecursively();
}

TEST(FileAttributes, MapTheLinuxStandIns)
{
    const QString dir = freshFolder();
    const QString f = writeFile(dir + "/plain.txt", "x");
    const QString h = writeFile(dir + "/.hidden", "x");
    // A plain name has neither flag; a name starting with "." reports AttrHidden.
    EXPECT_EQ(FileAttributes(f) & (AttrReadOnly | AttrHidden), 0);
    EXPECT_EQ(FileAttributes(h) & AttrHidden, AttrHidden);
    ASSERT_TRUE(SetFileAttributes(f, AttrReadOnly));
    EXPECT_EQ(FileAttributes(f) & AttrReadOnly, AttrReadOnly);
    // AttrReadOnly is backed by removing the owner's write permission.
    EXPECT_FALSE(QFileInfo(f).permissions() & QFileDevice::WriteOwner);
    // Archive and System are only checked when setting them succeeds, and the expected value shows
    // that setting them drops ReadOnly.
    if (SetFileAttributes(f, AttrArchive | AttrSystem))
        EXPECT_EQ(FileAttributes(f) & (AttrArchive | AttrSystem | AttrReadOnly), AttrArchive | AttrSystem);
    // A missing path gives -1 rather than a set of flags.
    EXPECT_EQ(FileAttributes(dir + "/none"), -1);
}
