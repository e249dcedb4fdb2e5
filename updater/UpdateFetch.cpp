/*
 * Receives one update into the session's update folder. DravoDir.txt in the update root gives the
 * store folder on its first line and the identifiers already received on the lines after it. Among
 * the store's sub-folders, FetchUpdate picks the one with the earliest modification time whose
 * Dravo.lst first line is not yet listed. UpdateCopier copies that folder flat, turning
 * sub-folders into name prefixes, refusing the whole update on any link or untrusted entry, and
 * holding the top-level Dravo.lst back until every other file is in. Only after a full copy is the
 * identifier appended; a refusal or incomplete copy removes what this run copied.
 */
#include "updater/UpdateFetch.h"

#include "platform/text/TextFiles.h"
#include "updater/SafeFs.h"
#include "updater/UpdatePaths.h"
#include "updater/UpdateSession.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace vazi {

namespace {

QString CollapseBlankLines(QString text)
{
    // Repeats until no doubled line break is left, so "a\r\n\r\n\r\nb" becomes "a\r\nb" and empty
    // lines between identifiers vanish.
    while (text.contains(QLatin1String("\r\n\r\n")))
        text.replace(QLatin1String("\r\n\r\n"), QLatin1String("\r\n"));
    return text;
}

QStringList Entries(int dir)
{
    QStringList names;
    // Reads a duplicate because closedir closes the descriptor fdopendir took; once fdopendir
    // succeeds the DIR owns it, hence the release.
    Fd dup(::fcntl(dir, F_DUPFD_CLOEXEC, 0));
    DIR *d = dup.valid() ? ::fdopendir(dup.get()) : nullptr;
    if (!d)
        return names;
    dup.release();
    while (const dirent *e = ::readdir(d)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    }
    ::closedir(d);
    // Sorting fixes the order of entries, so tie-breaking in FetchUpdate and the order of copies
    // do not depend on the folder's on-disk order.
    std::sort(names.begin(), names.end());
    return names;
}

// Only the first 65536 bytes are read, in one read call; a missing, refused or empty list gives an
// empty string.
QString FirstLine(int folder)
{
    Fd list = OpenRegularAt(folder, QStringLiteral("Dravo.lst"), QString(), nullptr);
    if (!list.valid())
        return QString();
    QByteArray head(65536, Qt::Uninitialized);
    const ssize_t n = ::read(list.get(), head.data(), size_t(head.size()));
    head.truncate(n > 0 ? n : 0);
    const qsizetype eol = head.indexOf('\n');
    return textfiles::DecodeText(eol < 0 ? head : head.left(eol)).trimmed();
}

// Copies one update's folder into the update folder, flat; every entry is checked before it is used.
class UpdateCopier {
public:
    // m_progress keeps a reference to the caller's function, so the copier must not outlive it;
    // the folder mode read here sets the modes of all copied files.
    UpdateCopier(UpdateSession &session, FetchResult &result, const std::function<void(const QString &)> &progress)
        : m_session(session), m_result(result), m_progress(progress), m_tag(RunTag())
    {
        struct stat st {};
        ::fstat(session.updateFd(), &st);
        m_folderMode = st.st_mode;
    }

    // False when the update was refused (m_refusal says why); copy failures only clear m_complete.
    bool CopyFolder(int folder, const QString &shown, const QString &prefix)
    {
        QStringList subFolders;
        // Files are handled before sub-folders, and sub-folders are opened only after the whole
        // listing.
        for (const QString &name : Entries(folder)) {
            const QString path = shown + QLatin1Char('/') + name;
            struct stat st {};
            // An entry that vanished since the listing is skipped.
            if (!ExistsAt(folder, name, &st))
                continue;
            if (S_ISLNK(st.st_mode))
                return Refuse(QStringLiteral("%1 is a link; an update follows no links.").arg(path));
            if (S_ISDIR(st.st_mode)) {
                subFolders << name;
                continue;
            }
            QString why;
            // Opened before TrustedStat, so the status checked belongs to the open file itself,
            // not to a name that could be swapped afterwards.
            Fd in = OpenRegularAt(folder, name, path, &why, &st);
            if (!in.valid())
                return Refuse(why);
            if (!TrustedStat(st, path, &why))
                return Refuse(why);
            // Flattening example: "doc/img/p.png" below the update's folder becomes
            // "doc_img_p.png".
            const QString target = prefix.isEmpty() ? name : prefix + QLatin1Char('_') + name;
            if (prefix.isEmpty() && target == QLatin1String("Dravo.lst")) {
                // The list comes last: a half-received update is never offered for applying.
                m_list = std::move(in);
                m_listShown = path;
                m_listMode = st.st_mode;
                continue;
            }
            // A copy failure is not returned here: it clears m_complete and the walk goes on, so
            // the lines report every file that could not be written.
            CopyOne(in.get(), path, target, st.st_mode);
        }
        for (const QString &sub : std::as_const(subFolders)) {
            const QString path = shown + QLatin1Char('/') + sub;
            QString why;
            Fd dir = OpenFolderAt(folder, sub, &why, path);
            struct stat st {};
            if (!dir.valid() || ::fstat(dir.get(), &st) != 0 || !TrustedStat(st, path, &why))
                return Refuse(why);
            // A refusal anywhere in the tree stops the whole walk at once.
            if (!CopyFolder(dir.get(), path, prefix.isEmpty() ? sub : prefix + QLatin1Char('_') + sub))
                return false;
        }
        return true;
    }

    // Called once the rest is in; with no top-level list there is nothing to do and it succeeds.
    bool CopyList()
    {
        if (!m_list.valid())
            return true;
        return CopyOne(m_list.get(), m_listShown, QStringLiteral("Dravo.lst"), m_listMode);
    }

    // Takes back what this run copied.
    void Undo()
    {
        for (const QString &name : std::as_const(m_copied))
            UnlinkAt(m_session.updateFd(), name);
    }

    bool complete() const { return m_complete; }
    const QString &refusal() const { return m_refusal; }

private:
    void Note(const QString &line)
    {
        m_result.lines << line;
        if (m_progress)
            m_progress(line);
    }

    bool Refuse(const QString &why)
    {
        m_refusal = why;
        return false;
    }

    // Data goes to a temporary name with the run's tag and is renamed over target, so target is
    // either the old file or the whole new one; only renamed targets enter m_copied for Undo.
    bool CopyOne(int in, const QString &shown, const QString &target, mode_t payloadMode)
    {
        // The line is noted before the copy, so a failure message follows its own "Copied" line.
        Note(QStringLiteral("Copied ") + shown);
        const QString temp = target + QStringLiteral(".vazi-new-") + m_tag;
        QString why;
        const int update = m_session.updateFd();
        if (!CopyInto(in, update, temp, InstallMode(m_folderMode, payloadMode), &why)
            || !RenameAt(update, temp, target, &why)) {
            UnlinkAt(update, temp);
            Note(QStringLiteral("Cannot write %1: %2").arg(m_session.Shown(target), why));
            m_complete = false;
            return false;
        }
        m_copied << target;
        return true;
    }

    UpdateSession &m_session;
    FetchResult &m_result;
    const std::function<void(const QString &)> &m_progress;
    QString m_tag;
    mode_t m_folderMode = 0755;
    QStringList m_copied;
    Fd m_list;
    QString m_listShown;
    mode_t m_listMode = 0644;
    bool m_complete = true;
    QString m_refusal;
};

} // namespace

FetchResult FetchUpdate(UpdateSession &session, const std::function<void(const QString &)> &progress)
{
    FetchResult result;
    const QString root = session.root();
    const QString dirFile = ChildOf(root, QStringLiteral("DravoDir.txt"));
    // A missing DravoDir.txt is created empty, which then ends in NoStoreFile below.
    if (!QFileInfo::exists(dirFile))
        textfiles::PutFileText(dirFile, QString());
    QString text = textfiles::GetFileText(dirFile);
    // Fewer than 3 characters cannot hold a store path.
    if (text.size() < 3) {
        result.status = FetchResult::NoStoreFile;
        result.message = QStringLiteral("File ") + dirFile + QStringLiteral(" is absent or empty.");
        return result;
    }
    // The appended "\r\n" guarantees that indexOf below finds a line end even in one-line text.
    text = textfiles::NormalizeCRLF(text) + QLatin1String("\r\n");
    const qsizetype eol = text.indexOf(QLatin1String("\r\n"));
    QString store = text.left(eol).trimmed();
    const QString received = CollapseBlankLines(text.mid(eol + 2) + QLatin1String("\r\n"));
    if (store.size() < 2) {
        result.status = FetchResult::NoStore;
        return result;
    }
    // A trailing separator is added so the store path and an entry name join by plain
    // concatenation.
    if (!store.endsWith(QLatin1Char('\\')) && !store.endsWith(QLatin1Char('/')))
        store += QLatin1Char('/');
    const QString storeDir = NativeSlashes(store);

    auto refuse = [&](const QString &why) {
        result.status = FetchResult::Refused;
        result.message = why;
        return result;
    };
    QString why;
    Fd storeFd = OpenFolder(storeDir, &why);
    struct stat st {};
    if (!storeFd.valid() || ::fstat(storeFd.get(), &st) != 0 || !TrustedStat(st, storeDir, &why))
        return refuse(why);

    QString candidate;
    QString candidateId;
    struct timespec candidateTime {};
    for (const QString &name : Entries(storeFd.get())) {
        struct stat est {};
        if (!ExistsAt(storeFd.get(), name, &est) || !S_ISDIR(est.st_mode))
            continue; // files and links in the store are no updates
        Fd entry = OpenFolderAt(storeFd.get(), name, nullptr);
        if (!entry.valid())
            continue;
        const QString id = FirstLine(entry.get());
        if (id.size() <= 2)
            continue;
        // Prefixing "\r\n" lets the first received line match too and makes the test whole-line:
        // with received "A12\r\nB34\r\n", id "B34" is skipped but "B3" is not.
        if ((QLatin1String("\r\n") + received).contains(QLatin1String("\r\n") + id + QLatin1String("\r\n")))
            continue;
        // Equal times are not earlier, so among ties the first name in sorted order stays; the
        // zero start time never matters since the first qualifying entry is taken unconditionally.
        const bool earlier = est.st_mtim.tv_sec < candidateTime.tv_sec
                             || (est.st_mtim.tv_sec == candidateTime.tv_sec && est.st_mtim.tv_nsec < candidateTime.tv_nsec);
        if (!candidateId.isEmpty()) {
            // Set whenever a second qualifying entry is seen, whether or not it replaces the
            // candidate.
            result.othersFound = true;
            if (!earlier)
                continue;
        }
        candidate = name;
        candidateId = id;
        candidateTime = est.st_mtim;
    }
    if (candidateId.isEmpty()) {
        result.status = FetchResult::NothingNew;
        return result;
    }
    const QString shown = storeDir + candidate;
    // The chosen folder is opened and checked again, since the status in the loop was taken by
    // name.
    Fd update = OpenFolderAt(storeFd.get(), candidate, &why, shown);
    if (!update.valid() || ::fstat(update.get(), &st) != 0 || !TrustedStat(st, shown, &why))
        return refuse(why);

    result.identifier = candidateId;
    UpdateCopier copier(session, result, progress);
    if (!copier.CopyFolder(update.get(), shown, QString())) {
        copier.Undo();
        return refuse(copier.refusal());
    }
    // CopyList runs only when everything else arrived, so Dravo.lst never sits in the update
    // folder with files missing.
    if (!copier.complete() || !copier.CopyList()) {
        copier.Undo();
        result.status = FetchResult::Incomplete;
        return result;
    }
    // received already ends with "\r\n", so the new identifier becomes its own line after the
    // earlier ones; the store line is written back with the separator added above.
    const QString newText = CollapseBlankLines(store + QLatin1String("\r\n") + received + candidateId + QLatin1String("\r\n"));
    QString error;
    // A failure here leaves the copied files in place; they are not undone.
    if (!textfiles::PutFileText(dirFile, newText, &error)) {
        result.lines << error;
        result.status = FetchResult::Incomplete;
        return result;
    }
    result.status = FetchResult::Received;
    return result;
}

} // namespace vazi
