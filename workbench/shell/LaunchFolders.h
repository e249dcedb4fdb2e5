// The private temporary folder of one run of the workbench ("Talvo-XXXXXX" inside a base folder). Each holds a
// small file with the owning process's id, so that a later run can clear the folders of runs that ended without
// cleaning up (a crash, a signal).
#pragma once
#include <QString>

namespace launchfolders {

// The name of the file inside a launch folder that holds the owning process's id.
inline constexpr const char *OwnerFileName = "Talvo.pid";

// This run's folder inside base, made once per base (folders of ended runs are cleared first) and removed when
// the program ends normally. Ends in "/"; "" when it cannot be made.
QString LaunchFolderIn(const QString &base);

// Removes the launch folders directly inside base whose owner no longer runs. A folder is removed only when it is
// a real folder (not a link) of this user, named like a launch folder, and its owner file names a process that is
// gone; anything else is left alone. Returns how many were removed.
int RemoveAbandoned(const QString &base);

} // namespace launchfolders
