// Drops the lines of the file manager's history lists whose file or folder no longer exists.
#pragma once
#include <QString>

namespace vazi {

// The cleaned text of a list: lines "/\: path", "prefix\=path" and plain paths; paths of 4 characters or
// fewer and those beginning with A or B (the floppy drives) are kept untested.
QString CleanHistoryText(const QString &text);

// Cleans the list file in place; a missing file is left alone. False when it could not be written.
bool CleanHistoryList(const QString &path);

// The whole "/check" run in folder: the four lists, and the second copy "LastDirs.txt_".
bool CleanHistoryLists(const QString &folder, QString *error);

} // namespace vazi
