/*
 * Carries out an update list's commands. ApplyCommands re-reads the list through a handle and
 * compares it with the lines shown. It then plans every command into a Journal of Dir, Copy and
 * Del steps, opening each payload, and writes the journal before changing anything. Each step then
 * runs: a copy is written to a temporary name, an existing target is renamed to a backup, and the
 * temporary file is renamed onto the target. On a failure the steps done so far are undone in
 * reverse. On success the journal is marked committed, backups and temporaries are dropped, and
 * the payloads, list and journal are removed. CollectCommands copies files line by line into a
 * package folder.
 */
#include "updater/UpdateRunner.h"

#include "platform/text/TextFiles.h"
#include "updater/FileTransaction.h"
#include "updater/SafeFs.h"
#include "updater/UpdateJournal.h"
#include "updater/UpdateList.h"
#include "updater/UpdatePaths.h"
#include "updater/UpdateSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <cerrno>
#include <fcntl.h>

namespace vazi {

namespace {

QString ErrorLine(const QString &line, const QString &reason)
{
    return QStringLiteral("***Error ") + line + QLatin1Char(' ') + reason;
}

QString FolderOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// Reaching the folders of a target from the root: which exist, which the plan makes, and no link on the way.
struct FolderPlan {
    bool missing = false; // the target's folder does not exist yet (the plan makes it)
};

// Walks the target's folders from the root one at a time. Once a folder is missing, or is already
// planned by an earlier command, every deeper folder counts as missing. When make is set, each
// missing folder is added as a Dir step, parents first. planned is shared across commands so that
// each folder is made only once. Example: with "a" present and "a/b" absent, "a" is opened and
// "a/b" becomes a Dir step.
bool PlanFolders(int root, const QStringList &folders, bool make, QSet<QString> &planned, Journal &journal,
                 FolderPlan *out, const QString &rootPath, QString *why)
{
    // The duplicate lets cur be replaced as the walk descends without closing the session's root
    // handle.
    Fd cur(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    QString rel;
    bool missing = false;
    for (const QString &part : folders) {
        rel = rel.isEmpty() ? part : rel + QLatin1Char('/') + part;
        const QString shown = rootPath + QLatin1Char('/') + rel;
        // A folder planned by an earlier command is not on disk yet, so its own stat is skipped
        // and it counts as missing.
        if (!missing && !planned.contains(rel)) {
            struct stat st {};
            if (!ExistsAt(cur.get(), part, &st)) {
                missing = true;
            } else if (S_ISLNK(st.st_mode)) {
                *why = QStringLiteral("%1 is a link; an update follows no links.").arg(shown);
                return false;
            } else if (!S_ISDIR(st.st_mode)) {
                *why = QStringLiteral("%1 is no folder.").arg(shown);
                return false;
            } else {
                Fd next = OpenFolderAt(cur.get(), part, why, shown);
                if (!next.valid())
                    return false;
                cur = std::move(next);
                continue;
            }
        }
        missing = true;
        // DEL passes make as false: missing folders are noted, not planned.
        if (make && !planned.contains(rel)) {
            planned.insert(rel);
            journal.steps.push_back({JournalStep::Dir, rel, QString(), false});
        }
    }
    out->missing = missing;
    return true;
}

QStringList ParentParts(const QString &rel)
{
    QStringList parts = rel.split(QLatin1Char('/'));
    // A target directly under the root, such as "x", gives an empty list.
    parts.removeLast();
    return parts;
}

QString LeafOf(const QString &rel)
{
    // With no "/", lastIndexOf gives -1 and mid(0) returns the whole name.
    return rel.mid(rel.lastIndexOf(QLatin1Char('/')) + 1);
}

// Adapts the std::function hook to the plain function-and-context pair that CopyInto takes.
struct CopyHook {
    const ApplyHooks *hooks;
    QString target;
    static void Call(void *self)
    {
        auto *h = static_cast<CopyHook *>(self);
        if (h->hooks->duringCopy)
            h->hooks->duringCopy(h->target);
    }
};

} // namespace

RunResult ApplyCommands(UpdateSession &session, const QString &listName, const QStringList &cmdLines,
                        const Progress &progress, const ApplyHooks &hooks)
{
    RunResult result;
    const int root = session.rootFd();
    const int update = session.updateFd();
    const QString rootPath = session.root();

    // The list and its payloads are checked and read through the handles that are used below.
    if (!CheckListTrust(session, listName, &result.refused))
        return result;
    {
        QByteArray bytes;
        Fd list = OpenRegularAt(update, listName, session.Shown(listName), &result.refused);
        if (!list.valid() || !ReadAll(list.get(), &bytes, &result.refused))
            return result;
        // ParseUpdateList stores trimmed lines, so the shown lines are trimmed too before
        // comparing. A list edited after it was shown is refused.
        QStringList shown = cmdLines;
        for (QString &l : shown)
            l = l.trimmed();
        if (ParseUpdateList(textfiles::DecodeText(bytes)).cmdLines != shown) {
            result.refused = QStringLiteral("The update list %1 has changed since it was shown; nothing was done.")
                                 .arg(session.Shown(listName));
            return result;
        }
    }

    Journal journal;
    journal.tag = RunTag();
    journal.list = listName;
    std::vector<Fd> payloads; // by step, Copy steps only
    QSet<QString> plannedFolders;
    QHash<QString, bool> present; // targets as the plan leaves them
    std::vector<QString> stepLines; // the command line each step comes from
    for (const QString &line : cmdLines) {
        const UpdateCommand cmd = ParseCommand(line);
        if (cmd.kind == CommandKind::None || (cmd.kind == CommandKind::Copy && !cmd.hasSeparator))
            continue;
        // Whichever way this iteration ends, stepLines and payloads grow to journal.steps.size().
        // Each step index, including Dir steps added by PlanFolders, then maps to its command line
        // and to a payload slot, which is empty unless the step is a Copy.
        const auto keepInStep = qScopeGuard([&] {
            stepLines.resize(journal.steps.size(), line);
            payloads.resize(journal.steps.size());
        });
        QString why;
        // EXEC targets are only resolved and handed back; nothing is run here.
        if (cmd.kind == CommandKind::Exec) {
            const QString target = ResolveUnderRoot(rootPath, cmd.destination, &why);
            if (target.isEmpty())
                result.errors << ErrorLine(line, why);
            else
                result.toOpen << target;
            continue;
        }
        QStringList parts;
        if (!SplitUnderRoot(cmd.destination, &parts, &why)) {
            result.errors << ErrorLine(line, why);
            continue;
        }
        const QString rel = parts.join(QLatin1Char('/'));
        Fd payload;
        if (cmd.kind == CommandKind::Copy) {
            const QString flat = FlatSource(cmd.source);
            struct stat pst {};
            payload = OpenRegularAt(update, flat, session.Shown(flat), &why, &pst);
            if (!payload.valid()) {
                // A missing payload is an error of this line; any other open failure refuses the
                // whole list.
                if (errno == ENOENT)
                    result.errors << ErrorLine(line, QStringLiteral(" File not found."));
                else
                    result.refused = why;
                continue;
            }
            if (!TrustedStat(pst, session.Shown(flat), &result.refused))
                continue;
        }
        FolderPlan fp;
        if (!PlanFolders(root, ParentParts(rel), cmd.kind == CommandKind::Copy, plannedFolders, journal, &fp, rootPath,
                         &why)) {
            result.errors << ErrorLine(line, why);
            continue;
        }
        bool existed = false;
        // present holds the effect of earlier steps: after "COPY x>a", a later "DEL a" treats "a"
        // as existing even though it is not on disk yet.
        if (present.contains(rel)) {
            existed = present.value(rel);
        } else if (!fp.missing) {
            QString ignored;
            Fd parent = WalkFolders(root, ParentParts(rel), false, 0, nullptr, &ignored);
            struct stat tst {};
            existed = parent.valid() && ExistsAt(parent.get(), LeafOf(rel), &tst);
            if (existed && S_ISDIR(tst.st_mode)) {
                if (cmd.kind == CommandKind::Copy)
                    result.errors << ErrorLine(line, QStringLiteral("%1/%2 is a folder.").arg(rootPath, rel));
                continue; // DEL deletes files only; a folder of that name stays
            }
        }
        if (cmd.kind == CommandKind::Del) {
            // Deleting a file that is absent plans nothing.
            if (!existed)
                continue;
            present.insert(rel, false);
            journal.steps.push_back({JournalStep::Del, rel, QString(), true});
        } else {
            present.insert(rel, true);
            journal.steps.push_back({JournalStep::Copy, rel, FlatSource(cmd.source), existed});
            payloads.resize(journal.steps.size());
            payloads.back() = std::move(payload);
        }
    }
    // A refusal outranks line errors, and only the refusal is reported. Nothing under the root has
    // changed yet.
    if (!result.refused.isEmpty()) {
        result.errors.clear();
        result.toOpen.clear();
        return result;
    }
    if (!result.errors.isEmpty()) {
        result.toOpen.clear();
        return result;
    }

    QString why;
    // The journal is written before the first change, so a crash from here on can be rolled back
    // by the next start.
    if (!WriteJournal(update, journal, &why)) {
        result.refused = why;
        result.toOpen.clear();
        return result;
    }
    CrashPoint();

    // Each step's folder stays open, so undoing and finishing act where the step acted even when a folder
    // was moved or swapped for a link meanwhile.
    std::vector<Fd> parents(journal.steps.size());
    size_t done = 0;
    for (; done < journal.steps.size(); ++done) {
        const JournalStep &step = journal.steps[done];
        const QString leaf = LeafOf(step.target);
        const QString shown = rootPath + QLatin1Char('/') + step.target;
        // The folders are walked again for every step; earlier Dir steps have already made the
        // parents of later steps.
        Fd parent = WalkFolders(root, ParentParts(step.target), false, 0, nullptr, &why, rootPath);
        if (!parent.valid())
            break;
        struct stat pst {};
        ::fstat(parent.get(), &pst);
        if (step.kind == JournalStep::Dir) {
            // A new folder takes its parent's bits within 0755, plus owner rwx. A parent of 0775
            // gives 0755, and a parent of 0750 gives 0750. fchmodat sets the mode again after
            // mkdirat, whose mode the umask can narrow.
            const mode_t mode = (pst.st_mode & 0755) | S_IRWXU;
            if (::mkdirat(parent.get(), QFile::encodeName(leaf).constData(), mode) != 0) {
                why = QStringLiteral("Cannot create the folder %1: %2").arg(shown, SysError(errno));
                break;
            }
            ::fchmodat(parent.get(), QFile::encodeName(leaf).constData(), mode, 0);
            parents[done] = std::move(parent);
            CrashPoint();
            continue;
        }
        parents[done] = std::move(parent);
        const int dir = parents[done].get();
        if (step.kind == JournalStep::Copy) {
            struct stat payloadSt {};
            ::fstat(payloads[done].get(), &payloadSt);
            struct stat old {};
            // A replaced regular file keeps its old mode; otherwise InstallMode derives one from
            // the parent folder and the payload.
            const mode_t mode = step.existed && ExistsAt(dir, leaf, &old) && S_ISREG(old.st_mode)
                                    ? mode_t(old.st_mode & 07777)
                                    : InstallMode(pst.st_mode, payloadSt.st_mode);
            CopyHook hook{&hooks, step.target};
            if (!CopyInto(payloads[done].get(), dir, journal.TempName(done), mode, &why, &CopyHook::Call, &hook)) {
                why = QStringLiteral("Cannot write %1: %2").arg(shown, why);
                break;
            }
            CrashPoint();
        }
        // Both a Copy over an existing file and a Del move the target to its backup name. A Del
        // ends here, and its backup is dropped when the run finishes.
        if (step.existed) {
            if (!RenameAt(dir, leaf, journal.BackupName(done), &why))
                break;
            CrashPoint();
        }
        if (step.kind == JournalStep::Copy) {
            if (!RenameAt(dir, journal.TempName(done), leaf, &why))
                break;
            CrashPoint();
        }
        // The folder is synced so this step's renames are on disk before the next step starts.
        SyncFolder(dir);
    }

    if (done < journal.steps.size()) {
        // A Dir step that failed made nothing; a failed file step may have left its temporary file.
        size_t undo = journal.steps[done].kind == JournalStep::Dir ? done : done + 1;
        while (undo-- > 0)
            if (parents[undo].valid())
                UndoStepAt(parents[undo].get(), journal, undo);
        // The tree is back as it was, so the journal is dropped and a later start will not recover
        // this run.
        RemoveJournal(update);
        const QString &line = stepLines[done];
        result.errors << ErrorLine(line, why);
        result.toOpen.clear();
        return result;
    }

    // Once this journal is written, a crash is finished by the next start instead of rolled back.
    journal.committed = true;
    if (!WriteJournal(update, journal, &why)) {
        // If the commit cannot be recorded, every step is undone.
        for (size_t undo = journal.steps.size(); undo-- > 0;)
            UndoStepAt(parents[undo].get(), journal, undo);
        RemoveJournal(update);
        result.refused = why;
        result.toOpen.clear();
        return result;
    }
    CrashPoint();
    // Backups and temporaries go first, then the payloads and the list, then the journal. A crash
    // in between leaves a committed journal, which the next start finishes.
    for (size_t i = 0; i < journal.steps.size(); ++i)
        FinishStepAt(parents[i].get(), journal, i);
    CrashPoint();
    for (const JournalStep &step : journal.steps)
        if (step.kind == JournalStep::Copy)
            UnlinkAt(update, step.source);
    UnlinkAt(update, listName);
    CrashPoint();
    RemoveJournal(update);

    // Only Copy targets are listed, in step order.
    for (const JournalStep &step : journal.steps)
        if (step.kind == JournalStep::Copy) {
            const QString w = rootPath + QLatin1Char('/') + step.target;
            result.listed << w;
            if (progress)
                progress(w);
        }
    return result;
}

QString CollectSourceFolder(const QString &listPath)
{
    const QString path = NativeSlashes(listPath);
    // The trailing "/" is kept. "/m/pkg/VIRMONT/x/Dravo.lst" gives "/m/pkg/VIRMONT/x/", which is
    // then cut to "/m/pkg/".
    QString src = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype at = src.toUpper().indexOf(QLatin1String("/VIRMONT/"));
    if (at >= 0)
        src = src.left(at + 1);
    return src;
}

RunResult CollectCommands(const QString &packageDir, const QString &srcDir, const QStringList &cmdLines,
                          const Progress &progress)
{
    RunResult result;
    for (const QString &line : cmdLines) {
        const UpdateCommand cmd = ParseCommand(line);
        if (cmd.kind == CommandKind::None || (cmd.kind == CommandKind::Copy && !cmd.hasSeparator))
            continue;
        QString why;
        if (cmd.kind == CommandKind::Copy) {
            QString dest = cmd.destination;
            QString source;
            dest.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // A drive or a leading slash marks the destination as absolute. "C:/App/bin/x.dll"
            // becomes "App/bin/x.dll", and "//srv/share/x" becomes "share/x", since the cut is the
            // first "/" from index 2.
            const bool absolute = (dest.size() >= 2 && dest.at(1) == QLatin1Char(':')) || dest.startsWith(QLatin1Char('/'));
            if (absolute) {
                // The drive or server name goes; the rest lands in the package.
                source = NativeSlashes(cmd.source);
                const qsizetype cut = dest.indexOf(QLatin1Char('/'), 2);
                dest = cut < 0 ? QString() : dest.mid(cut + 1);
            } else {
                source = NativeSlashes(srcDir + QLatin1Char('/') + cmd.source);
            }
            const QString target = ResolveUnderRoot(packageDir, dest, &why);
            if (target.isEmpty()) {
                result.errors << ErrorLine(line, why);
                continue;
            }
            if (!QFileInfo(source).isFile()) {
                result.errors << ErrorLine(line, QStringLiteral(" File not found."));
                continue;
            }
            // Commit is reached only when both making the folders and copying the file succeed for
            // this line.
            FileTransaction tx;
            if (!tx.MakeFolders(FolderOf(target), &why) || !tx.CopyFile(source, target, &why)) {
                result.errors << ErrorLine(line, why);
                continue;
            }
            tx.Commit();
            result.listed << target;
            if (progress)
                progress(target);
        } else {
            // In collect mode, DEL deletes from the package and EXEC only hands back the package
            // path.
            const QString target = ResolveUnderRoot(packageDir, cmd.destination, &why);
            if (target.isEmpty())
                result.errors << ErrorLine(line, why);
            else if (cmd.kind == CommandKind::Del && !MyKill(target, &why))
                result.errors << ErrorLine(line, why);
            else if (cmd.kind == CommandKind::Exec)
                result.toOpen << target;
        }
    }
    return result;
}

} // namespace vazi
