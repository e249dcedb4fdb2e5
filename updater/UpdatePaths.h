// Where an update may write: targets of COPY, DEL and EXEC resolved under the update root, the store's
// ownership check, and the updater's file deletion.
#pragma once
#include <QString>

namespace vazi {

// Joins a list's relative path ("\" or "/" separators) to root. Refuses, with the reason in *error, a path
// that is absolute, names a drive or server, climbs with "..", or lands outside root through a link.
// Returns "" when refused.
QString ResolveUnderRoot(const QString &root, const QString &relative, QString *error);

// True when the folder or file can be trusted as a source of updates: it belongs to this user (or to the
// system) and neither the group nor others may write it. Otherwise false and the reason in *error.
bool TrustedByOwner(const QString &path, QString *error);

// Deletes a file, clearing a read-only mark first; a missing file is no error. False and the reason in
// *error when the file stays.
bool MyKill(const QString &path, QString *error = nullptr);

// An entry of folder matched without regard to case ("Update" finds "UpDate"); the name as given when none.
QString ChildOf(const QString &folder, const QString &name);

// The path with "\" turned into "/" and doubled separators collapsed.
QString NativeSlashes(const QString &path);

} // namespace vazi
