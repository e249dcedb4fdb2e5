// The journal of an update run, written into the update folder before the tree is touched: the folders to
// make, the files to replace or delete and the names of their temporary and backup files. After a crash it
// tells the next start how to roll the run back (not yet committed) or finish it (committed).
#pragma once
#include "updater/SafeFs.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vazi {

inline const QString kJournalName = QStringLiteral("Vazi.journal");

struct JournalStep {
    enum Kind { Dir, Copy, Del } kind = Copy;
    QString target;      // relative to the update root, "/" separated
    QString source;      // Copy: the payload's name in the update folder
    bool existed = false; // Copy and Del: the target was there before this step
};

struct Journal {
    QString tag;  // makes this run's temporary and backup names unique
    QString list; // the list's name in the update folder, deleted when the run is finished
    std::vector<JournalStep> steps;
    bool committed = false;

    // The temporary and backup names of step i, beside its target.
    QString TempName(size_t i) const;
    QString BackupName(size_t i) const;

    QByteArray Encode() const;
    static bool Decode(const QByteArray &text, Journal *out);
};

// Writes the journal into the update folder through a new file renamed over the old one, synced.
bool WriteJournal(int updateFolder, const Journal &journal, QString *why);
bool RemoveJournal(int updateFolder, QString *why = nullptr);

// Undoes step i, whose target's folder is open as parent: puts back the backup, removes the new file or the
// made folder.
void UndoStepAt(int parent, const Journal &journal, size_t i);
// Drops the backup and temporary files of step i.
void FinishStepAt(int parent, const Journal &journal, size_t i);
// The folder of step i's target, opened from root without following links; invalid when it cannot be.
Fd OpenStepFolder(int root, const Journal &journal, size_t i);
// Rolls back (not committed) or finishes (committed) a journal left by a run that did not end, and removes
// the journal and stray temporary files of earlier runs from the update folder. The caller holds the lock.
void RecoverJournal(int root, int updateFolder);

// Tests make the updater kill itself at the n-th step that changes files ("VAZI_KILL_AT_STEP"=n), to show
// that a crash at any point is recovered.
void CrashPoint();

} // namespace vazi
