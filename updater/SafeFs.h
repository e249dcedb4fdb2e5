// File work below an open folder handle: every name is opened relative to a folder that is already open and
// no link is followed, so what was checked is what is used. Failures carry the system's own cause.
#pragma once
#include <QString>
#include <QStringList>
#include <sys/stat.h>
#include <sys/types.h>

namespace vazi {

// An owned file descriptor.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(Fd &&o) noexcept : m_fd(o.release()) {}
    Fd &operator=(Fd &&o) noexcept;
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd();
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release();

private:
    int m_fd = -1;
};

// The system's text for an errno value ("No space left on device").
QString SysError(int err);

// The trust rule for files an update comes from: owned by the running user or root, and writable by nobody
// else (neither group nor others may write). Otherwise false and the reason, naming path, in *why.
bool TrustedStat(const struct stat &st, const QString &path, QString *why);

// Opens a folder by its full path (links in that path are the caller's choice).
Fd OpenFolder(const QString &path, QString *why);
// Opens the folder name inside dir without following a link.
Fd OpenFolderAt(int dir, const QString &name, QString *why, const QString &shownPath = {});
// Walks parts below dir without following links; missing folders are made with mode when create is set, and
// their relative paths (joined with "/" from base) appended to *made.
Fd WalkFolders(int dir, const QStringList &parts, bool create, mode_t mode, QStringList *made, QString *why,
               const QString &shownBase = {});
// Opens a regular file inside dir for reading, without following a link and without blocking on a pipe or
// device; anything else is refused with a message naming shownPath.
Fd OpenRegularAt(int dir, const QString &name, const QString &shownPath, QString *why, struct stat *st = nullptr);
// Opens a regular file by path for reading without blocking; pipes, devices and folders are refused.
Fd OpenRegular(const QString &path, QString *why, struct stat *st = nullptr);

// Writes everything read from in (from its start) into a new file name inside dir, created exclusively with
// mode; the file is synced. onChunk runs after each block written (tests step in there). *why gets the
// system's cause alone.
bool CopyInto(int in, int dir, const QString &name, mode_t mode, QString *why, void (*onChunk)(void *) = nullptr,
              void *hookData = nullptr);

// The whole content of an open file, read from its start; false with the cause on a read error.
bool ReadAll(int fd, QByteArray *out, QString *why);

// The mode a new file gets in a folder of folderMode: the folder's read and execute bits, never write for group
// or others, and execute only when the payload is executable by its owner.
mode_t InstallMode(mode_t folderMode, mode_t payloadMode);

// A name unique to this run, for temporary and backup files.
QString RunTag();

bool RenameAt(int dir, const QString &from, const QString &to, QString *why);
// Removes a file (not a folder) inside dir; a missing one is no error.
bool UnlinkAt(int dir, const QString &name, QString *why = nullptr);
// True when name exists inside dir (a link counts as itself); *st gets its status.
bool ExistsAt(int dir, const QString &name, struct stat *st = nullptr);
void SyncFolder(int dir);

} // namespace vazi
