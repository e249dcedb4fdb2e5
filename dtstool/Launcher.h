// The launcher menu of the detail list and the command of one of its lines.
#pragma once
#include <QString>

namespace brindlet {

// An argument as the command-line splitter reads it back: quoted when it holds a blank or a quote.
QString QuoteArgument(const QString &argument);

// The menu: title, empty line, the three fixed starts (program folder programFolder), then the actions file.
QString LauncherText(const QString &programFolder, const QString &serverName, const QString &actions);

struct LauncherCommand {
    enum Kind { None, Shell, Open };
    Kind kind = None;
    QString command; // the command line to start, or the file or link to open
};
// The command of a launcher line: after its first ":", "SHELL " (looked for first) or "SHELLEXECUTE ".
LauncherCommand ParseLauncherLine(const QString &line);

} // namespace brindlet
