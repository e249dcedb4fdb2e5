// Small helpers of the show player: script paths (both separators), files found case-insensitively, and the
// whole-file read that reports a missing file to its caller.
#pragma once
#include <QString>

namespace viewer {

// A run-time error inside an interpreter tick; code 53 is "file not found".
struct ShowError {
    int code = 0;
    QString what;
};

// 1-based position of the last "\" or "/", 0 when none.
int LastSep(const QString &path);
// 1-based position of the first "\" or "/", 0 when none.
int FirstSep(const QString &path);
bool HasSep(const QString &text);
// A script path is relative when it starts with exactly one "\"; one starting with "/" or "\\" or holding ":"
// is absolute.
bool IsRelativeLine(const QString &line);
bool IsAbsolutePath(const QString &path);
// The folder part up to and including the last separator ("" when none).
QString FolderPart(const QString &path);
// The name after the last separator.
QString NamePart(const QString &path);
// The path on disk: separators made native, every segment found case-insensitively.
QString DiskPath(const QString &path);
bool FileExists(const QString &path);

// The whole file as text (encoding as the platform's text files detect it). A path holding "Empty.txt" in any case
// reads as two blanks without opening a file. A missing file throws ShowError 53; a read never creates a file.
QString GetFileText(const QString &path);

} // namespace viewer
