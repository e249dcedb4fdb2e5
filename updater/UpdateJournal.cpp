/*
 * Keeps a crash-safe record of an update being applied. A Journal holds the run's tag, steps
 * (folders made, files copied over or deleted) and a committed flag. Encode and Decode turn it
 * into line-based text, WriteJournal replaces the journal file atomically and durably, and
 * RemoveJournal ends it. Each step's temporary and backup files are named from the target's leaf,
 * the tag and the step index. RecoverJournal clears stray temporaries, then finishes a committed
 * journal or rolls an uncommitted one back step by step; CrashPoint is a test hook that kills the
 * process at a chosen call.
 */
#include "updater/UpdateJournal.h"

#include <QFile>
#include <QLoggingCategory>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcVaziJournal, "vazi.journal")

namespace vazi {

namespace {

// First line of every journal; Decode rejects text that does not start with it.
const QByteArray kHead = "VAZI-JOURNAL 1";

// Percent-encoding keeps tabs and newlines inside names from splitting fields or lines.
QByteArray Enc(const QString &s)
{
    return s.toUtf8().toPercentEncoding();
}

QString Dec(const QByteArray &b)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(b));
}

// Example: "a/b/c" gives "c"; a name without a slash comes back whole, since lastIndexOf gives -1.
QString Leaf(const QString &rel)
{
    return rel.mid(rel.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

// Example: target "bin/tool", tag "T" and step 3 give "tool.vazi-new-T-3"; the index keeps two
// steps on the same leaf apart.
QString Journal::TempName(size_t i) const
{
    return Leaf(steps[i].target) + QStringLiteral(".vazi-new-%1-%2").arg(tag).arg(i);
}

QString Journal::BackupName(size_t i) const
{
    return Leaf(steps[i].target) + QStringLiteral(".vazi-old-%1-%2").arg(tag).arg(i);
}

// A copy line reads "copy\t1\ttarget\tsource"; the 1 or 0 says whether the target existed before,
// which decides whether undo restores a backup.
QByteArray Journal::Encode() const
{
    QByteArray out = kHead + '\n';
    out += "tag\t" + Enc(tag) + '\n';
    out += "list\t" + Enc(list) + '\n';
    for (const JournalStep &s : steps) {
        switch (s.kind) {
        case JournalStep::Dir:
            out += "dir\t" + Enc(s.target) + '\n';
            break;
        case JournalStep::Copy:
            out += "copy\t" + QByteArray(s.existed ? "1" : "0") + '\t' + Enc(s.target) + '\t' + Enc(s.source) + '\n';
            break;
        case JournalStep::Del:
            out += "del\t" + QByteArray(s.existed ? "1" : "0") + '\t' + Enc(s.target) + '\n';
            break;
        }
    }
    out += QByteArray("state\t") + (committed ? "commit" : "apply") + '\n';
    out += "end\n";
    return out;
}

bool Journal::Decode(const QByteArray &text, Journal *out)
{
    // A line with an unknown key or wrong field count rejects the whole text; lines after "end",
    // including the empty one after the final newline, are never read.
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != kHead)
        return false;
    Journal j;
    bool ended = false;
    for (qsizetype i = 1; i < lines.size() && !ended; ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        const QByteArray &key = f.first();
        if (key == "tag" && f.size() == 2)
            j.tag = Dec(f[1]);
        else if (key == "list" && f.size() == 2)
            j.list = Dec(f[1]);
        else if (key == "dir" && f.size() == 2)
            j.steps.push_back({JournalStep::Dir, Dec(f[1]), QString(), false});
        else if (key == "copy" && f.size() == 4)
            j.steps.push_back({JournalStep::Copy, Dec(f[2]), Dec(f[3]), f[1] == "1"});
        else if (key == "del" && f.size() == 3)
            j.steps.push_back({JournalStep::Del, Dec(f[2]), QString(), f[1] == "1"});
        else if (key == "state" && f.size() == 2)
            j.committed = f[1] == "commit";
        else if (key == "end")
            ended = true;
        else
            return false;
    }
    // A tag is part of every temporary name: without one nothing could be matched safely.
    if (!ended || j.tag.isEmpty())
        return false;
    *out = j;
    return true;
}

bool WriteJournal(int updateFolder, const Journal &journal, QString *why)
{
    // The tag keeps this temporary apart from other runs'; a leftover with the same tag is removed
    // first so the O_EXCL open can succeed.
    const QString temp = kJournalName + QStringLiteral(".new-") + journal.tag;
    const QByteArray bytes = journal.Encode();
    UnlinkAt(updateFolder, temp);
    Fd out(::openat(updateFolder, QFile::encodeName(temp).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.valid()) {
        if (why)
            *why = QStringLiteral("Cannot write the update journal: %1").arg(SysError(errno));
        return false;
    }
    qsizetype done = 0;
    // Short writes resume at done, and EINTR retries the same write.
    while (done < bytes.size()) {
        const ssize_t w = ::write(out.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0) {
            const int err = errno;
            UnlinkAt(updateFolder, temp);
            if (why)
                *why = QStringLiteral("Cannot write the update journal: %1").arg(SysError(err));
            return false;
        }
        done += w;
    }
    // Syncing before the rename means the file under kJournalName is always complete; the folder
    // sync after it makes the rename itself durable.
    if (::fsync(out.get()) != 0 || !RenameAt(updateFolder, temp, kJournalName, why)) {
        const int err = errno;
        UnlinkAt(updateFolder, temp);
        if (why)
            *why = QStringLiteral("Cannot write the update journal: %1").arg(SysError(err));
        return false;
    }
    SyncFolder(updateFolder);
    return true;
}

bool RemoveJournal(int updateFolder, QString *why)
{
    // A missing journal counts as removed.
    const bool ok = UnlinkAt(updateFolder, kJournalName, why);
    SyncFolder(updateFolder);
    return ok;
}

Fd OpenStepFolder(int root, const Journal &journal, size_t i)
{
    // Example: target "a/b/c" walks "a" then "b" below root and returns the folder holding c; a
    // bare name yields a copy of root.
    QStringList parts = journal.steps[i].target.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        parts.removeLast();
    QString why;
    // Without create no folder is made, and links on the way are refused.
    Fd fd = WalkFolders(root, parts, false, 0, nullptr, &why);
    if (!fd.valid())
        qCWarning(lcVaziJournal) << "cannot reach" << journal.steps[i].target << why;
    return fd;
}

void UndoStepAt(int parent, const Journal &journal, size_t i)
{
    const JournalStep &s = journal.steps[i];
    const QString leaf = Leaf(s.target);
    QString why;
    switch (s.kind) {
    case JournalStep::Dir:
        // Only an empty folder goes: one that holds anything was not made by this run alone.
        ::unlinkat(parent, QFile::encodeName(leaf).constData(), AT_REMOVEDIR);
        break;
    case JournalStep::Copy:
        // The temporary exists or not depending on how far the step got; UnlinkAt ignores its
        // absence.
        UnlinkAt(parent, journal.TempName(i));
        if (s.existed) {
            // An absent backup means the step never moved the old file aside, so the original is
            // still in place.
            if (ExistsAt(parent, journal.BackupName(i)) && !RenameAt(parent, journal.BackupName(i), leaf, &why))
                qCWarning(lcVaziJournal) << "cannot restore" << s.target << why;
        } else {
            // The target did not exist before the run, so what stands there now was put there by
            // it.
            UnlinkAt(parent, leaf);
        }
        break;
    case JournalStep::Del:
        // A deleted file comes back from its backup; a target that did not exist has nothing to
        // restore.
        if (s.existed && ExistsAt(parent, journal.BackupName(i)) && !RenameAt(parent, journal.BackupName(i), leaf, &why))
            qCWarning(lcVaziJournal) << "cannot restore" << s.target << why;
        break;
    }
    SyncFolder(parent);
}

// Once committed, new files are in place and their backups are no longer needed.
void FinishStepAt(int parent, const Journal &journal, size_t i)
{
    if (journal.steps[i].kind == JournalStep::Dir)
        return;
    UnlinkAt(parent, journal.TempName(i));
    UnlinkAt(parent, journal.BackupName(i));
    SyncFolder(parent);
}

namespace {

// Temporary files of runs that never finished; the lock shows that no run is going on.
void RemoveStrays(int updateFolder)
{
    Fd dup(::fcntl(updateFolder, F_DUPFD_CLOEXEC, 0));
    DIR *d = dup.valid() ? ::fdopendir(dup.get()) : nullptr;
    if (!d)
        return;
    dup.release();
    QStringList strays;
    while (const dirent *e = ::readdir(d)) {
        const QString name = QFile::decodeName(e->d_name);
        // Backups (".vazi-old-") are not matched, since a journal may still need them to restore;
        // names are gathered first and removed after closedir, so the folder is not changed while
        // being read.
        if (name.startsWith(kJournalName + QStringLiteral(".new-")) || name.contains(QLatin1String(".vazi-new-")))
            strays << name;
    }
    ::closedir(d);
    for (const QString &name : std::as_const(strays))
        UnlinkAt(updateFolder, name);
}

} // namespace

void RecoverJournal(int root, int updateFolder)
{
    RemoveStrays(updateFolder);
    Fd in(::openat(updateFolder, QFile::encodeName(kJournalName).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in.valid())
        return;
    QByteArray text;
    QString why;
    Journal j;
    // An unreadable or incomplete journal is left in place and no step is touched.
    if (!ReadAll(in.get(), &text, &why) || !Journal::Decode(text, &j)) {
        qCWarning(lcVaziJournal) << "unreadable update journal left as it is" << why;
        return;
    }
    qCInfo(lcVaziJournal) << (j.committed ? "finishing" : "rolling back") << "an update that did not end";
    if (j.committed) {
        // Forward order; each step's parent is reached again from root without following links,
        // and a step whose folder cannot be reached is skipped with a warning.
        for (size_t i = 0; i < j.steps.size(); ++i) {
            Fd parent = OpenStepFolder(root, j, i);
            if (parent.valid())
                FinishStepAt(parent.get(), j, i);
        }
        // The copied sources and the list in the update folder are removed, as the update has been
        // applied.
        for (const JournalStep &s : j.steps)
            if (s.kind == JournalStep::Copy)
                UnlinkAt(updateFolder, s.source);
        if (!j.list.isEmpty())
            UnlinkAt(updateFolder, j.list);
    } else {
        // Reverse order undoes later steps first: a file copied into a folder made by an earlier
        // Dir step is removed before that folder, so the folder is empty when its turn comes.
        for (size_t i = j.steps.size(); i-- > 0;) {
            Fd parent = OpenStepFolder(root, j, i);
            if (parent.valid())
                UndoStepAt(parent.get(), j, i);
        }
    }
    // The journal goes even when some steps could not be reached, so the recovery is not repeated.
    RemoveJournal(updateFolder);
}

// Each call counts one step and SIGKILL is raised at the call numbered by VAZI_KILL_AT_STEP; an
// unset, zero or non-numeric value never kills.
void CrashPoint()
{
    static int step = 0;
    const int at = qEnvironmentVariableIntValue("VAZI_KILL_AT_STEP");
    if (at > 0 && ++step == at)
        ::raise(SIGKILL);
}

} // namespace vazi
