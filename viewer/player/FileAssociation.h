// Picture-show files (*.q7m) opened from the desktop with the viewer, per user, the way the desktop's own
// standards want it: a desktop entry in the user's applications folder, a MIME type for the extension and the
// user's default in mimeapps.list. The probe answers which program opens show files now.
#pragma once
#include <QString>

namespace viewer::FileAssociation {

QString MimeType();  // "application/x-nelgar-show"
QString DesktopId(); // "nelgar-show.desktop"

// The user's data and configuration folders ($XDG_DATA_HOME, $XDG_CONFIG_HOME; relative values are ignored).
QString DataHome();
QString ConfigHome();

// One argument of an Exec line: quoted when it needs it, with the escapes a desktop entry's value needs.
QString QuoteExecArgument(const QString &arg);
// The program part of an Exec line (unescaped, unquoted); "" when there is none.
QString ExecProgram(const QString &execValue);
QString DesktopEntryText(const QString &program);
QString MimeTypeXml();
// mimeapps.list text with the show type's default set to the viewer's entry; other lines stay as they were.
QString WithDefault(const QString &mimeAppsText, const QString &mimeType, const QString &desktopId);

struct Probe {
    QString desktopId; // the default entry for show files, "" when none
    QString program;   // the program its Exec starts, "" when the entry is not found
};
// The default program for show files, as the user's and the system's mimeapps.list name it.
Probe ProbeDefault();
// True when the default entry starts this program.
bool IsAssignedTo(const Probe &probe, const QString &program);

// Writes entry, type and default for the program. False, with the reason in *error, when any step failed.
bool Assign(const QString &program, QString *error);

// The menu command: says when the viewer already opens show files, asks before taking them from another
// program, assigns and reports the result (the reason on failure). True when the association was written.
bool AssignShowFiles(const QString &program);

} // namespace viewer::FileAssociation
