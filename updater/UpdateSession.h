// One updater's hold on an update root: the root and its update folder open as handles, the update folder's
// lock held for the whole run (one update at a time), and a crashed earlier run recovered first.
#pragma once
#include "updater/SafeFs.h"

#include <QString>
#include <memory>

namespace vazi {

inline const QString kLockName = QStringLiteral("Vazi.lock");

class UpdateSession {
public:
    // Opens root and its update folder (made when create is set and it is missing), checks that the update
    // folder is trusted, takes the lock and recovers an unfinished run. Null with the reason in *why; *busy is
    // set when another updater holds the lock.
    static std::unique_ptr<UpdateSession> Open(const QString &root, bool create, QString *why,
                                               bool *busy = nullptr);

    int rootFd() const { return m_root.get(); }
    int updateFd() const { return m_update.get(); }
    const QString &root() const { return m_rootPath; }
    // The update folder's path as shown in messages.
    const QString &updatePath() const { return m_updatePath; }
    QString Shown(const QString &nameInUpdateFolder) const { return m_updatePath + QLatin1Char('/') + nameInUpdateFolder; }

private:
    UpdateSession() = default;
    QString m_rootPath;
    QString m_updatePath;
    Fd m_root;
    Fd m_update;
    Fd m_lock;
};

// The check the main program makes before it offers a waiting update: recovers an unfinished run (unless an
// updater is running) and applies the trust rule to the list, the update folder and the list's payloads.
// False with the refusal, naming the offending path, in *why; true when there is nothing wrong (or no list).
bool CheckPendingUpdate(const QString &root, QString *why);

// The trust rule for a waiting list, on open handles: the list and every payload its COPY lines name are
// regular files, reached without a link, owned by this user or root and writable by nobody else.
bool CheckListTrust(const UpdateSession &session, const QString &listName, QString *why);

} // namespace vazi
