// Where an update may write: targets of COPY, DEL and EXEC resolved under the update root, and the updater's
// file deletion.
#pragma once
#include <QString>

namespace vazi {

// Joins a list's relative path ("\" or "/" separators) to root. Refuses, with the reason in *error, a path
// that is absolute, names a drive or server, climbs with "..", or lands outside root through a link.
// Returns "" when refused.
QString ResolveUnderRoot(const QString &root, const QString &relative, QString *error);

// The folders and name of a list's relative path ("\" or "/" separators), checked as ResolveUnderRoot checks
// it but without looking at the disk: the caller walks the parts without following links.
bool SplitUnderRoot(const QString &relative, QStringList *parts, QString *error);

// Deletes a file, clearing a read-only mark first; a missing file is no error. False and the reason in
// *error when the file stays.
bool MyKill(const QString &path, QString *error = nullptr);

// An entry of folder matched without regard to case ("Update" finds "UpDate"); the name as given when none.
QString ChildOf(const QString &folder, const QString &name);

// The path with "\" turned into "/" and doubled separators collapsed.
QString NativeSlashes(const QString &path);

} // namespace vazi
