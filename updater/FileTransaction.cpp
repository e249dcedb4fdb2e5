/*
 * Keeps file changes undoable by recording each one as a Step in m_steps. MakeFolders records
 * every folder it creates. CopyFile writes a temporary beside the target, renames the old target
 * to a backup, and then renames the temporary in. RemoveFile only makes the backup. Rollback
 * undoes the steps newest first, Commit deletes the backups, and either one clears the steps and
 * marks the transaction done; the destructor rolls back one that is not done.
 */
#include "updater/FileTransaction.h"

#include "updater/SafeFs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcVaziFiles, "vazi.files")

namespace vazi {

FileTransaction::~FileTransaction()
{
    if (!m_done)
        Rollback();
}

bool FileTransaction::MakeFolders(const QString &folder, QString *error)
{
    QStringList missing;
    QString f = QDir::cleanPath(folder);
    // Walks up from the folder, gathering missing ancestors outermost first. For "/a/b/c" with
    // only "/a" present, missing becomes ["/a/b", "/a/b/c"]. A cut at 0 or -1 stops the walk at
    // the top.
    while (!f.isEmpty() && !QFileInfo(f).exists()) {
        missing.prepend(f);
        const qsizetype cut = f.lastIndexOf(QLatin1Char('/'));
        if (cut <= 0)
            break;
        f = f.left(cut);
    }
    // Parents are made before children, and each one is recorded at once, so a later failure lets
    // Rollback remove the folders already made.
    for (const QString &m : std::as_const(missing)) {
        if (!QDir().mkdir(m)) {
            if (error)
                *error = QStringLiteral("Cannot create the folder %1.").arg(m);
            return false;
        }
        m_steps.push_back({Step::NewFolder, m, QString()});
    }
    // Checked even when nothing was missing, so an existing file at that path is refused.
    if (!QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("%1 is no folder.").arg(folder);
        return false;
    }
    return true;
}

bool FileTransaction::BackUp(const QString &target, QString *error)
{
    QFileInfo fi(target);
    // QFileInfo follows links, so a dangling link reports that it does not exist. isSymLink still
    // catches it, so the link is backed up too. A target that is truly missing records nothing.
    if (!fi.exists() && !fi.isSymLink())
        return true;
    // A link to a folder is renamed like a file; only a real folder is refused.
    if (fi.isDir() && !fi.isSymLink()) {
        if (error)
            *error = QStringLiteral("%1 is a folder.").arg(target);
        return false;
    }
    QString backup;
    // Draws a new tag until no file or link holds the backup name.
    do
        backup = target + QStringLiteral(".vazi-old-") + RunTag();
    while (QFileInfo::exists(backup) || QFileInfo(backup).isSymLink());
    if (!QFile::rename(target, backup)) {
        if (error)
            *error = QStringLiteral("Cannot replace %1.").arg(target);
        return false;
    }
    m_steps.push_back({Step::Backup, target, backup});
    return true;
}

bool FileTransaction::CopyFile(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    // The copy is written beside the target and renamed in, so the target is never half written.
    const QString temp = target + QStringLiteral(".vazi-new-") + RunTag();
    {
        QFile out(temp);
        // NewOnly makes the open fail if a file already exists at the temporary name.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (error)
                *error = out.errorString();
            return false;
        }
        char buf[65536];
        for (;;) {
            const qint64 n = in.read(buf, sizeof buf);
            // A read error or a short write removes the temporary and gives up before the target
            // is touched.
            if (n < 0 || (n > 0 && out.write(buf, n) != n)) {
                if (error)
                    *error = n < 0 ? in.errorString() : out.errorString();
                out.close();
                QFile::remove(temp);
                return false;
            }
            if (n == 0)
                break;
        }
        // The copy takes the source's permission bits.
        out.setPermissions(in.permissions());
        if (!out.flush()) {
            if (error)
                *error = out.errorString();
            out.close();
            QFile::remove(temp);
            return false;
        }
    }
    // If the backup succeeded but the rename fails, the Backup step stays recorded, so Rollback
    // still puts the old target back.
    if (!BackUp(target, error) || !QFile::rename(temp, target)) {
        if (error && error->isEmpty())
            *error = QStringLiteral("Cannot write %1.").arg(target);
        QFile::remove(temp);
        return false;
    }
    // Recorded after its Backup step, so a reverse Rollback removes the new file first and then
    // renames the backup back.
    m_steps.push_back({Step::NewFile, target, QString()});
    return true;
}

bool FileTransaction::RemoveFile(const QString &target, QString *error)
{
    const QFileInfo fi(target);
    // A real folder records no step, so Commit and Rollback leave it alone.
    if (fi.isDir() && !fi.isSymLink())
        return true; // only files are deleted; a folder of that name stays
    return BackUp(target, error);
}

void FileTransaction::Commit()
{
    for (const Step &s : m_steps)
        if (s.kind == Step::Backup) {
            QFile f(s.backup);
            // A backup that cannot be removed is only logged and stays on disk; Commit still
            // completes.
            f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
            if (!f.remove())
                qCWarning(lcVaziFiles) << "backup left behind:" << s.backup;
        }
    m_steps.clear();
    m_done = true;
}

void FileTransaction::Rollback()
{
    // Newest first: for MakeFolders followed by CopyFile, the new file goes, then the old one
    // returns, then the folders are removed. QDir::rmdir removes only empty folders.
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
        switch (it->kind) {
        case Step::NewFile:
            QFile::remove(it->path);
            break;
        case Step::Backup:
            if (!QFile::rename(it->backup, it->path))
                qCWarning(lcVaziFiles) << "could not restore" << it->path << "from" << it->backup;
            break;
        case Step::NewFolder:
            QDir().rmdir(it->path);
            break;
        }
    }
    m_steps.clear();
    m_done = true;
}

} // namespace vazi
