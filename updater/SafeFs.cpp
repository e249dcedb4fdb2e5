/*
 * Wraps POSIX calls so that updater file work happens relative to folder descriptors that are
 * already open, with links refused at each step. Fd owns one descriptor and closes it when
 * destroyed or reassigned. The open helpers return an invalid Fd on failure and put the reason
 * into *why through Fail. The helpers build on one another: a folder is opened, WalkFolders
 * descends below it, and OpenRegularAt and TrustedStat open and judge a file. CopyInto, RenameAt
 * and SyncFolder then write and settle the result. Errors carry the system's errno text.
 */
#include "updater/SafeFs.h"

#include <QFile>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace vazi {

// Closes the descriptor held now before taking o's, so none leaks; the self-check keeps a
// self-move from closing the one it would keep.
Fd &Fd::operator=(Fd &&o) noexcept
{
    if (this != &o) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = o.release();
    }
    return *this;
}

Fd::~Fd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Hands the descriptor to the caller and leaves this Fd invalid, so the destructor will not close
// it.
int Fd::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

QString SysError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

namespace {

QByteArray Name(const QString &name)
{
    return QFile::encodeName(name);
}

// Always returns false so callers can write "return Fail(...)"; a null why simply drops the text.
bool Fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

// Example: base "/u" and "a/b" give "/u/a/b", base "/u/" gives the same, and an empty base gives
// "a/b" alone.
QString Joined(const QString &base, const QString &name)
{
    if (base.isEmpty())
        return name;
    return base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name;
}

} // namespace

// Root-owned files pass as well as the user's own; a file with mode 0664 is refused for its group
// write bit even when its owner is right.
bool TrustedStat(const struct stat &st, const QString &path, QString *why)
{
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return Fail(why, QStringLiteral("%1 belongs to another user; updates are taken only from files that other users cannot change.")
                             .arg(path));
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return Fail(why, QStringLiteral("%1 can be written by other users; updates are taken only from files that other users cannot change.")
                             .arg(path));
    return true;
}

Fd OpenFolder(const QString &path, QString *why)
{
    Fd fd(::open(Name(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        Fail(why, QStringLiteral("Cannot open %1: %2").arg(path, SysError(errno)));
    return fd;
}

Fd OpenFolderAt(int dir, const QString &name, QString *why, const QString &shownPath)
{
    // O_NOFOLLOW covers only this last name; dir itself was opened earlier by the caller.
    Fd fd(::openat(dir, Name(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        const int err = errno;
        const QString shown = shownPath.isEmpty() ? name : shownPath;
        struct stat st {};
        // A link opened with O_NOFOLLOW and O_DIRECTORY fails with ELOOP or ENOTDIR depending on
        // the system; the stat tells a link apart from a plain file so the message names the real
        // cause.
        if ((err == ELOOP || err == ENOTDIR)
            && ::fstatat(dir, Name(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            Fail(why, QStringLiteral("%1 is a link; an update follows no links.").arg(shown));
        else
            Fail(why, QStringLiteral("Cannot open %1: %2").arg(shown, SysError(err)));
    }
    return fd;
}

Fd WalkFolders(int dir, const QStringList &parts, bool create, mode_t mode, QStringList *made, QString *why,
               const QString &shownBase)
{
    // Works on a duplicate so the caller's dir stays open while cur is replaced at each step; with
    // no parts the duplicate itself is returned.
    Fd cur(::fcntl(dir, F_DUPFD_CLOEXEC, 0));
    if (!cur.valid()) {
        Fail(why, SysError(errno));
        return cur;
    }
    QString rel;
    for (const QString &part : parts) {
        // rel grows one part at a time, e.g. "a", then "a/b", for messages and for *made.
        rel = rel.isEmpty() ? part : rel + QLatin1Char('/') + part;
        // Only a folder this call actually made goes into *made; EEXIST falls through to the open
        // below, which still refuses a link or file of that name.
        if (create && ::mkdirat(cur.get(), Name(part).constData(), mode) == 0) {
            ::fchmodat(cur.get(), Name(part).constData(), mode, 0); // the umask must not narrow it
            if (made)
                made->append(rel);
        } else if (create && errno != EEXIST) {
            Fail(why, QStringLiteral("Cannot create the folder %1: %2").arg(Joined(shownBase, rel), SysError(errno)));
            return Fd();
        }
        Fd next = OpenFolderAt(cur.get(), part, why, Joined(shownBase, rel));
        if (!next.valid())
            return Fd();
        cur = std::move(next);
    }
    return cur;
}

namespace {

// Takes the Fd by value so a refused file is closed on return.
Fd CheckRegular(Fd fd, const QString &shownPath, QString *why, struct stat *out)
{
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        Fail(why, QStringLiteral("Cannot read %1: %2").arg(shownPath, SysError(errno)));
        return Fd();
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(why, QStringLiteral("%1 is not a regular file (a folder, pipe or device); it is not read.").arg(shownPath));
        return Fd();
    }
    // Reads of a regular file never block; the flag only kept the open from waiting on a pipe.
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    if (out)
        *out = st;
    return fd;
}

} // namespace

Fd OpenRegularAt(int dir, const QString &name, const QString &shownPath, QString *why, struct stat *st)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer and O_NOCTTY keeps a terminal
    // from becoming the controlling one; CheckRegular clears the non-blocking flag again.
    Fd fd(::openat(dir, Name(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        const int err = errno;
        if (err == ELOOP)
            Fail(why, QStringLiteral("%1 is a link; an update follows no links.").arg(shownPath));
        else
            Fail(why, QStringLiteral("Cannot open %1: %2").arg(shownPath, SysError(err)));
        // errno is restored because building the message may change it, and callers can still read
        // it.
        errno = err;
        return fd;
    }
    return CheckRegular(std::move(fd), shownPath, why, st);
}

Fd OpenRegular(const QString &path, QString *why, struct stat *st)
{
    Fd fd(::open(Name(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        Fail(why, QStringLiteral("Cannot open %1: %2").arg(path, SysError(errno)));
        return fd;
    }
    return CheckRegular(std::move(fd), path, why, st);
}

bool CopyInto(int in, int dir, const QString &name, mode_t mode, QString *why, void (*onChunk)(void *), void *hookData)
{
    // O_EXCL with O_NOFOLLOW fails if anything, a link included, already has the name, so data
    // never goes through an existing file; mode 0600 holds until the content is complete.
    Fd out(::openat(dir, Name(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.valid())
        return Fail(why, SysError(errno));
    // Closes before unlinking so no descriptor stays open on the removed partial file.
    auto failed = [&](int err) {
        out = Fd();
        ::unlinkat(dir, Name(name).constData(), 0);
        return Fail(why, SysError(err));
    };
    // The input may have been read before, so copying starts from offset 0.
    if (::lseek(in, 0, SEEK_SET) < 0)
        return failed(errno);
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(errno);
        }
        if (n == 0)
            break;
        // write may take less than asked; the inner loop resumes at done until all n bytes are
        // out.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.get(), buf.data() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return failed(errno);
            }
            done += w;
        }
        if (onChunk)
            onChunk(hookData);
    }
    // The final mode is set only after all data is written, and fsync makes the content durable
    // before the caller renames it into place.
    if (::fchmod(out.get(), mode) != 0 || ::fsync(out.get()) != 0)
        return failed(errno);
    // release hands the descriptor to close so the Fd does not close it a second time; a close
    // error still removes the file.
    if (::close(out.release()) != 0) {
        const int err = errno;
        ::unlinkat(dir, Name(name).constData(), 0);
        return Fail(why, SysError(err));
    }
    return true;
}

bool ReadAll(int fd, QByteArray *out, QString *why)
{
    // out is cleared first, so after a read error it holds only the bytes read so far.
    out->clear();
    if (::lseek(fd, 0, SEEK_SET) < 0)
        return Fail(why, SysError(errno));
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail(why, SysError(errno));
        }
        if (n == 0)
            return true;
        out->append(buf, n);
    }
}

mode_t InstallMode(mode_t folderMode, mode_t payloadMode)
{
    // Example: folder 0775 with payload 0644 gives 0755, then loses all execute bits for 0644;
    // folder 0700 with payload 0755 gives 0700.
    mode_t m = (folderMode & 0755) | S_IRUSR | S_IWUSR;
    if (!(payloadMode & S_IXUSR))
        m &= ~mode_t(S_IXUSR | S_IXGRP | S_IXOTH);
    return m;
}

// The counter makes repeated calls in one process differ and the pid separates processes, e.g.
// "4021-2-" followed by eight hex digits of a random number.
QString RunTag()
{
    static std::atomic<int> n{0};
    return QStringLiteral("%1-%2-%3")
        .arg(::getpid())
        .arg(++n)
        .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

bool RenameAt(int dir, const QString &from, const QString &to, QString *why)
{
    if (::renameat(dir, Name(from).constData(), dir, Name(to).constData()) == 0)
        return true;
    return Fail(why, QStringLiteral("Cannot rename %1 to %2: %3").arg(from, to, SysError(errno)));
}

bool UnlinkAt(int dir, const QString &name, QString *why)
{
    // ENOENT counts as success, so removing twice, or removing a name never made, is harmless.
    if (::unlinkat(dir, Name(name).constData(), 0) == 0 || errno == ENOENT)
        return true;
    return Fail(why, QStringLiteral("Cannot delete %1: %2").arg(name, SysError(errno)));
}

bool ExistsAt(int dir, const QString &name, struct stat *st)
{
    struct stat s {};
    const bool ok = ::fstatat(dir, Name(name).constData(), &s, AT_SYMLINK_NOFOLLOW) == 0;
    if (ok && st)
        *st = s;
    return ok;
}

// Makes creations, renames and removals in the folder durable; its result is not checked.
void SyncFolder(int dir)
{
    ::fsync(dir);
}

} // namespace vazi
