// The program folder: the running executable's folder, or TALVO_HOME when set.
#pragma once
#include <QString>

namespace ProgramFolder {

// Absolute path without a trailing slash.
QString path();
// Folder of the binaries (programs and automation libraries): TALVO_BIN, else the executable's folder.
QString binPath();
// A path the system's texts write as "\Settings\Settings.txt": backslashes become "/", it is put under the
// program folder, and every existing segment is matched case-insensitively.
QString file(const QString &relative);
// Turns a system path with "\" into a native one and resolves segment case on disk.
QString nativePath(const QString &path);
// For tests and tools: overrides the folder for this process.
void setPath(const QString &folder);

} // namespace ProgramFolder
