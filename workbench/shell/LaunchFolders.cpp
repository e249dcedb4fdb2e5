/*
 * Gives each run a private temporary folder per base folder and clears the folders left behind by
 * runs whose process has ended. LaunchFolderIn keeps one QTemporaryDir per base in a static map.
 * Before making a new folder it calls RemoveAbandoned, then writes this process's id into the
 * owner file. RemoveAbandoned removes a folder only if it has a launch name, is a real folder
 * owned by this user according to lstat, and names an owner process that kill(pid, 0) reports as
 * not existing.
 */
#include "workbench/shell/LaunchFolders.h"
#include "platform/text/TextFiles.h"

#include "workbench/shell/RURereza.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace launchfolders {

namespace {

const QString kPrefix = QStringLiteral("Talvo-");

QString withSeparator(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool writeOwner(const QString &folder)
{
    // QSaveFile writes to a side file and renames it on commit, so a later run never reads a
    // half-written id.
    QSaveFile file(withSeparator(folder) + QLatin1String(OwnerFileName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::number(qint64(getpid())) + '\n');
    return textfiles::CommitWhole(file);
}

// The owner's id as written, 0 when the file is missing or holds anything else.
pid_t ownerOf(const QString &folder)
{
    QFile file(withSeparator(folder) + QLatin1String(OwnerFileName));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    // Reading at most 32 bytes and trimming drops the newline that writeOwner adds; any other text
    // makes toLongLong fail.
    const qint64 pid = file.read(32).trimmed().toLongLong(&ok);
    // kill() reads 0 and negative ids as process groups: never one of ours.
    if (!ok || pid <= 0 || pid != qint64(pid_t(pid)))
        return 0;
    return pid_t(pid);
}

// Only a process that surely does not exist counts as gone; one of another user answers EPERM and lives.
bool processGone(pid_t pid)
{
    return kill(pid, 0) == -1 && errno == ESRCH;
}

bool ownedRealFolder(const QString &path)
{
    struct stat st {};
    // lstat does not follow links, so a link named like a launch folder is not a folder here and
    // is skipped.
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

} // namespace

int RemoveAbandoned(const QString &base)
{
    // The entryList glob only narrows the names; this pattern requires exactly the six characters
    // that the XXXXXX template fills in.
    static const QRegularExpression launchName(QStringLiteral("^Talvo-[A-Za-z0-9]{6}$"));
    const QDir dir(base);
    int removed = 0;
    const QStringList names =
        dir.entryList({kPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : names) {
        if (!launchName.match(name).hasMatch())
            continue;
        const QString path = dir.filePath(name);
        if (!ownedRealFolder(path))
            continue;
        const pid_t owner = ownerOf(path);
        // A folder with no readable owner, or with this run's own id, is never removed.
        if (owner == 0 || owner == getpid() || !processGone(owner))
            continue;
        if (QDir(path).removeRecursively()) {
            ++removed;
            qCInfo(lcShell) << "removed the temporary folder of an ended run:" << path;
        } else {
            qCWarning(lcShell) << "cannot remove the temporary folder of an ended run:" << path;
        }
    }
    return removed;
}

QString LaunchFolderIn(const QString &base)
{
    // The map lives until the program ends, so each base gets one folder per run; its
    // QTemporaryDir is destroyed, and by default removes the folder, only at exit.
    static QHash<QString, std::shared_ptr<QTemporaryDir>> folders;
    std::shared_ptr<QTemporaryDir> &dir = folders[base];
    // A folder that could not be made last time is attempted again on the next call.
    if (!dir || !dir->isValid()) {
        RemoveAbandoned(base);
        dir = std::make_shared<QTemporaryDir>(withSeparator(base) + kPrefix + QStringLiteral("XXXXXX"));
        // Without the owner file, ownerOf answers 0 for this folder, so later runs leave it alone.
        if (dir->isValid() && !writeOwner(dir->path()))
            qCWarning(lcShell) << "cannot record the owner of" << dir->path();
    }
    return dir->isValid() ? withSeparator(dir->path()) : QString();
}

} // namespace launchfolders
