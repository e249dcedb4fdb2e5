/*
 * Opens an update session. It gets a handle to the root, finds the "Update" child without regard
 * to case (creating it when asked), checks that folder by the trust rule, and takes an exclusive
 * non-blocking lock on the lock file inside it. Before returning it runs RecoverJournal, so a run
 * that was cut off is settled before anything else happens. CheckListTrust applies the trust rule
 * to the list and to each COPY payload present. CheckPendingUpdate runs that check at start when
 * an update folder exists.
 */
#include "updater/UpdateSession.h"

#include "platform/text/TextFiles.h"
#include "updater/UpdateJournal.h"
#include "updater/UpdateList.h"
#include "updater/UpdatePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vazi {

std::unique_ptr<UpdateSession> UpdateSession::Open(const QString &root, bool create, QString *why, bool *busy)
{
    if (busy)
        *busy = false;
    std::unique_ptr<UpdateSession> s(new UpdateSession);
    s->m_rootPath = QDir::cleanPath(NativeSlashes(root));
    s->m_root = OpenFolder(s->m_rootPath, why);
    if (!s->m_root.valid())
        return nullptr;
    const QString updatePath = ChildOf(s->m_rootPath, QStringLiteral("Update"));
    const QString updateName = updatePath.mid(updatePath.lastIndexOf(QLatin1Char('/')) + 1);
    s->m_updatePath = updatePath;
    // EEXIST is accepted, so an existing folder is reused.
    if (create && ::mkdirat(s->m_root.get(), QFile::encodeName(updateName).constData(), 0755) != 0 && errno != EEXIST) {
        if (why)
            *why = QStringLiteral("Cannot create the folder %1: %2").arg(updatePath, SysError(errno));
        return nullptr;
    }
    s->m_update = OpenFolderAt(s->m_root.get(), updateName, why, updatePath);
    if (!s->m_update.valid())
        return nullptr;
    struct stat st {};
    if (::fstat(s->m_update.get(), &st) != 0 || !TrustedStat(st, updatePath, why))
        return nullptr;
    // O_NOFOLLOW makes the open fail if a link stands where the lock file should be.
    s->m_lock = Fd(::openat(s->m_update.get(), QFile::encodeName(kLockName).constData(),
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!s->m_lock.valid()) {
        if (why)
            *why = QStringLiteral("Cannot open the lock file %1: %2").arg(s->Shown(kLockName), SysError(errno));
        return nullptr;
    }
    // LOCK_NB makes a second updater fail at once with busy set instead of waiting.
    if (::flock(s->m_lock.get(), LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            if (busy)
                *busy = true;
            if (why)
                *why = QStringLiteral("Another Vazi is updating %1 now. Try again when it has finished.").arg(root);
        } else if (why) {
            *why = QStringLiteral("Cannot lock %1: %2").arg(s->Shown(kLockName), SysError(err));
        }
        return nullptr;
    }
    // Recovery runs only while the lock is held, as RecoverJournal requires.
    RecoverJournal(s->m_root.get(), s->m_update.get());
    return s;
}

bool CheckListTrust(const UpdateSession &session, const QString &listName, QString *why)
{
    struct stat st {};
    Fd list = OpenRegularAt(session.updateFd(), listName, session.Shown(listName), why, &st);
    if (!list.valid() || !TrustedStat(st, session.Shown(listName), why))
        return false;
    QByteArray bytes;
    if (!ReadAll(list.get(), &bytes, why))
        return false;
    const UpdateList parsed = ParseUpdateList(textfiles::DecodeText(bytes));
    for (const QString &line : parsed.cmdLines) {
        const UpdateCommand cmd = ParseCommand(line);
        if (cmd.kind != CommandKind::Copy || !cmd.hasSeparator)
            continue;
        const QString payload = FlatSource(cmd.source);
        // A missing payload is skipped here and reported when the list runs.
        if (!ExistsAt(session.updateFd(), payload))
            continue; // reported as not found when the list runs
        Fd fd = OpenRegularAt(session.updateFd(), payload, session.Shown(payload), why, &st);
        if (!fd.valid() || !TrustedStat(st, session.Shown(payload), why))
            return false;
    }
    return true;
}

bool CheckPendingUpdate(const QString &root, QString *why)
{
    const QString update = ChildOf(QDir::cleanPath(NativeSlashes(root)), QStringLiteral("Update"));
    const QFileInfo fi(update);
    // A dangling link still counts as present, so it goes through Open and its checks.
    if (!fi.exists() && !fi.isSymLink())
        return true;
    bool busy = false;
    const auto session = UpdateSession::Open(root, false, why, &busy);
    if (!session)
        return busy; // a running updater checks the list itself
    const QString list = ChildOf(update, QStringLiteral("Dravo.lst"));
    const QString listName = list.mid(list.lastIndexOf(QLatin1Char('/')) + 1);
    // Without a list there is nothing to check.
    if (!ExistsAt(session->updateFd(), listName))
        return true;
    return CheckListTrust(*session, listName, why);
}

} // namespace vazi
