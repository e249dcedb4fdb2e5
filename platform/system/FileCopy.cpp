/*
 * Copies and moves single regular files with POSIX calls, mapping errno values to CopyError codes
 * with a readable message. copyOnce checks the source, pumps its bytes into an mkostemp file in
 * the target's folder, copies mode and times, and renames that file over the target, unlinking it
 * on any failure; CopyFileChecked retries copyOnce. MoveFileChecked tries a plain rename and,
 * across file systems, copies to a hidden temporary, compares size and time, renames it into place
 * and only then unlinks the source. Attribute bits map read-only to the owner write bit, hidden to
 * a leading dot, and system and archive to a user extended attribute holding a decimal number.
 */
#include "platform/system/FileCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFileCopy, "talvo.platform.filecopy")

namespace sys {
namespace {

constexpr const char *kAttrName = "user.talvo.attrib";

// Owns one descriptor, closing it on destruction or reset; it cannot be copied.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Any errno not listed becomes CopyOther, which CopyFileChecked retries.
int errorOf(int err)
{
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return CopyDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return CopyAccess;
    case ENOENT:
        return CopyNotFound;
    default:
        return CopyOther;
    }
}

CopyResult fail(int code, const QString &path, const QString &why)
{
    CopyResult r;
    r.error = code;
    r.message = QStringLiteral("Can't copy file %1: %2").arg(path, why);
    return r;
}

CopyResult failErrno(int err, const QString &path)
{
    return fail(errorOf(err), path, QString::fromLocal8Bit(std::strerror(err)));
}

// Bytes from one descriptor to another: copy_file_range where the kernel offers it, else read and write.
int pump(int in, int out, off_t size)
{
    // Returns 0 on success or the errno of the failing call.
    off_t done = 0;
    bool ranged = true;
    while (ranged && done < size) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(size - done), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // These errors mean copy_file_range cannot serve this pair. With null offsets it
            // advanced both file positions, so the read loop resumes where it stopped.
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
                ranged = false;
                break;
            }
            return errno;
        }
        if (n == 0)
            break; // the source shrank under us: whatever is there has been copied
        done += n;
    }
    if (ranged)
        return 0;
    // The read loop runs to end of file, not to size, so bytes added to a growing source are
    // copied too.
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        // write may be partial; the loop repeats until the whole chunk is out, retrying on EINTR.
        for (ssize_t off = 0; off < n;) {
            const ssize_t w = ::write(out, buf + off, size_t(n - off));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            off += w;
        }
    }
}

// Process-wide; set only through SetCopyFaultForTests.
CopyFaultHook g_fault = nullptr;

CopyResult copyOnce(const QString &src, const QString &dst)
{
    const QByteArray s = QFile::encodeName(src);
    const QByteArray d = QFile::encodeName(dst);
    // Non-blocking open: a fifo would otherwise wait for a writer before fstat could refuse it.
    Fd in(::open(s.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0)
        return failErrno(errno, src);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        return failErrno(errno, src);
    if (!S_ISREG(st.st_mode))
        return fail(CopyNotRegular, src, QStringLiteral("not a regular file"));
    struct stat dt {};
    // stat follows links, so a link to the source also counts as the same file. A missing target
    // skips these checks.
    if (::stat(d.constData(), &dt) == 0) {
        if (dt.st_dev == st.st_dev && dt.st_ino == st.st_ino)
            return fail(CopySameFile, src, QStringLiteral("source and target are the same file"));
        if (S_ISDIR(dt.st_mode))
            return fail(CopyAccess, src, QStringLiteral("the target %1 is a folder").arg(dst));
    }
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);

    const QFileInfo target(dst);
    // Hidden temporary in the target's own folder, so the final rename stays on one file system;
    // the name is cut to 40 characters. For /d/report.xlsx this gives /d/.report.xlsx.XXXXXX, with
    // the X's filled in by mkostemp.
    QByteArray tmpl = QFile::encodeName(target.absolutePath() + QLatin1String("/.") + target.fileName().left(40)
                                        + QLatin1String(".XXXXXX"));
    const int out = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (out < 0)
        return failErrno(errno, dst);
    int err = pump(in.get(), out, st.st_size);
    // The test hook runs after the bytes are written and before metadata and rename, so its error
    // takes the normal cleanup path.
    if (!err && g_fault)
        err = g_fault(src, dst);
    // Access and modification times, with nanoseconds.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    // Copies permissions plus the setuid, setgid and sticky bits onto the temporary before it
    // becomes visible.
    if (!err && (::fchmod(out, st.st_mode & 07777) != 0 || ::futimens(out, times) != 0))
        err = errno;
    // A failing close counts as a failed copy, unless an earlier error is already recorded.
    if (::close(out) != 0 && !err)
        err = errno;
    // rename replaces dst in one step; on any earlier failure dst is never touched and only the
    // temporary is unlinked.
    if (!err && ::rename(tmpl.constData(), d.constData()) != 0)
        err = errno;
    if (err) {
        ::unlink(tmpl.constData());
        return failErrno(err, dst);
    }
    return CopyResult();
}

} // namespace

CopyResult CopyFileChecked(const QString &src, const QString &dst)
{
    CopyResult r;
    // At most three attempts. Disk-full, same-file, non-regular and missing-source errors stop at
    // once; access and other errors are tried again.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        r = copyOnce(src, dst);
        if (r.ok())
            break;
        if (r.error == CopyDiskFull || r.error == CopySameFile || r.error == CopyNotRegular
            || r.error == CopyNotFound)
            break;
        qCInfo(lcFileCopy) << "copy attempt" << attempt << "failed:" << r.message;
    }
    return r;
}

void SetCopyFaultForTests(CopyFaultHook hook)
{
    g_fault = hook;
}

bool SameSizeAndTime(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // Only whole seconds of the modification time are compared; nanoseconds are ignored.
    return sa.st_size == sb.st_size && sa.st_mtim.tv_sec == sb.st_mtim.tv_sec;
}

CopyResult MoveFileChecked(const QString &src, const QString &dst)
{
    const QByteArray s = QFile::encodeName(src);
    const QByteArray d = QFile::encodeName(dst);
    struct stat st {}, dt {};
    // lstat, so a symbolic link as source is refused as not regular rather than moved.
    if (::lstat(s.constData(), &st) != 0)
        return failErrno(errno, src);
    if (!S_ISREG(st.st_mode))
        return fail(CopyNotRegular, src, QStringLiteral("not a regular file"));
    if (::stat(d.constData(), &dt) == 0) {
        if (dt.st_dev == st.st_dev && dt.st_ino == st.st_ino)
            return fail(CopySameFile, src, QStringLiteral("source and target are the same file"));
        if (S_ISDIR(dt.st_mode))
            return fail(CopyAccess, src, QStringLiteral("the target %1 is a folder").arg(dst));
    }
    // Within one file system, a single rename replaces dst.
    if (::rename(s.constData(), d.constData()) == 0)
        return CopyResult();
    if (errno != EXDEV)
        return failErrno(errno, src);

    // Another file system: the copy goes in beside the target under a hidden name and replaces it only checked.
    const QFileInfo target(dst);
    // A fixed hidden name beside the target; CopyFileChecked then writes its own temporary beside
    // it and renames that onto this name.
    const QString tmp = target.absolutePath() + QLatin1String("/.") + target.fileName().left(40)
                        + QLatin1String(".talvo-move");
    CopyResult r = CopyFileChecked(src, tmp);
    if (!r.ok()) {
        QFile::remove(tmp);
        return r;
    }
    // The copy's size and time must match the source before it replaces dst; a mismatch removes it
    // and keeps both originals.
    if (!SameSizeAndTime(src, tmp)) {
        QFile::remove(tmp);
        return fail(CopyOther, src, QStringLiteral("the copy differs in size or time"));
    }
    if (::rename(QFile::encodeName(tmp).constData(), d.constData()) != 0) {
        const int err = errno;
        QFile::remove(tmp);
        return failErrno(err, dst);
    }
    // dst now holds the data; a failed unlink is reported with errno's code but a message saying
    // the copy succeeded.
    if (::unlink(s.constData()) != 0) {
        const int err = errno;
        CopyResult kept = failErrno(err, src);
        kept.message = QStringLiteral("Copied %1 to %2 but can't delete the source: %3")
                           .arg(src, dst, QString::fromLocal8Bit(std::strerror(err)));
        return kept;
    }
    return CopyResult();
}

// Uses lstat, so a link reports its own bits. Example: a file ".cfg" with mode 0444 and stored
// "36" gives 1 | 2 | 36 = 39.
int FileAttributes(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0)
        return -1;
    int bits = 0;
    if (!(st.st_mode & S_IWUSR))
        bits |= AttrReadOnly;
    if (QFileInfo(path).fileName().startsWith(QLatin1Char('.')))
        bits |= AttrHidden;
    char buf[16] = {};
    // At most 15 bytes are read into a zeroed buffer, so the text stays terminated; a non-number
    // parses as 0 and adds no bits.
    const ssize_t n = ::lgetxattr(p.constData(), kAttrName, buf, sizeof buf - 1);
    if (n > 0)
        bits |= (std::atoi(buf) & (AttrSystem | AttrArchive));
    return bits;
}

bool SetFileAttributes(const QString &path, int bits)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    // Links are refused, since chmod and setxattr would act on the file they point to.
    if (::lstat(p.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return false;
    // Only the owner write bit changes: 0644 becomes 0444 when setting read-only, and 0444 becomes
    // 0644 when clearing it. The hidden bit is ignored.
    const mode_t mode = (bits & AttrReadOnly) ? (st.st_mode & ~S_IWUSR) : (st.st_mode | S_IWUSR);
    if (::chmod(p.constData(), mode & 07777) != 0)
        return false;
    // Stored as decimal text of the system and archive bits only: bits 37 store "36".
    const QByteArray extra = QByteArray::number(bits & (AttrSystem | AttrArchive));
    if (::setxattr(p.constData(), kAttrName, extra.constData(), size_t(extra.size()), 0) != 0) {
        // A file system without user attributes keeps only what it can: read-only.
        if (errno == ENOTSUP)
            return (bits & (AttrSystem | AttrArchive)) == 0;
        return false;
    }
    return true;
}

} // namespace sys
