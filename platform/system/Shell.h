// The shell: opening a file or link with the program the desktop gives it, moving files to the trash, and the
// properties window of a file.
#pragma once
#include <QString>

class QDialog;

namespace sys {

// Opens a file (by path, "\" separators allowed) or a link ("http:", "https:", "ftp:", "mailto:", "file:",
// or "www." …) with the desktop's program for it. False, with the reason in *error, when nothing was opened.
bool ShellOpen(const QString &fileOrLink, QString *error = nullptr);

// Opens a file in the desktop's text editor: the program TALVO_EDITOR names, else the first text editor of the
// desktop found on PATH, else the desktop's program for the file. The path is one argument of the program,
// quotes, blanks and ";" included; no shell sees it. False, with the reason in *error, when nothing started.
bool OpenInTextEditor(const QString &path, QString *error = nullptr);

// Moves a file or folder to the trash. False, with the reason in *error, when it could not be moved.
bool MoveToTrash(const QString &path, QString *error = nullptr);

// Builds the properties window of a file or folder (nullptr when the path does not exist). Caller owns it.
QDialog *CreatePropertiesDialog(const QString &path);
// Shows it modally; false when the path does not exist.
bool ShowFileProperties(const QString &path);

} // namespace sys
