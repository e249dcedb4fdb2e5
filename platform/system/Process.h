// Programs and processes: starting a command line with a window style (without or with waiting), listing and
// ending processes. Programs are always started with an argument vector, never through a shell.
//
// A command line is split the way the system's programs split theirs (blanks separate, double quotes group,
// backslashes are literal except before a quote). Its program part is mapped to this platform: "\" becomes "/",
// an ".exe" suffix is dropped, folder and file names are matched case-insensitively, and a program of the
// program folder that is not there is looked for in the binaries' folder; a bare name is looked for in the
// binaries' folder, then on PATH.
//
// The window style reaches the started program in the environment variable TALVO_WINDOW_STYLE; our programs
// read it with StartupWindowStyle() and show their main window with ApplyWindowStyle().
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace sys {

enum WindowStyle : int {
    vbHide = 0,
    vbNormalFocus = 1,
    vbMinimizedFocus = 2,
    vbMaximizedFocus = 3,
    vbNormalNoFocus = 4,
    vbMinimizedNoFocus = 6,
};

QStringList SplitCommandLine(const QString &commandLine);
// The executable a command line's program part names on this platform ("" when none is found).
QString ResolveProgram(const QString &program);

// Starts the program and returns at once: its process id, or 0 with the reason in *error.
qint64 StartProgram(const QString &commandLine, int windowStyle = vbNormalFocus, QString *error = nullptr);
qint64 StartProgram(const QString &program, const QStringList &arguments, int windowStyle = vbNormalFocus,
                    QString *error = nullptr);

struct RunResult {
    bool started = false;
    bool finished = false; // false when the wait timed out (the program is left running) or it did not start
    bool crashed = false;
    int exitCode = -1;
    qint64 pid = 0;        // the program's process id once started
    QString error;
};
// Starts the program and waits for it to end, at most timeoutMs (-1: no limit). Blocks the calling thread.
// The program's output goes to this process's standard output and error.
RunResult StartAndWait(const QString &commandLine, int windowStyle = vbHide, int timeoutMs = -1);
RunResult StartAndWait(const QString &program, const QStringList &arguments, int windowStyle = vbHide,
                       int timeoutMs = -1);

struct ProcessInfo {
    qint64 pid = 0;
    QString name;        // the executable's file name
    QString path;        // the executable's full path, "" when it cannot be read
    QStringList arguments; // the command line, program first
};
QList<ProcessInfo> ListProcesses();
bool ProcessExists(qint64 pid);
// Asks the process to end, and ends it by force when it has not ended within graceMs. Refuses the process
// itself, pid 1 and ids below 1. Returns true when the process is gone.
bool EndProcess(qint64 pid, int graceMs = 2000, QString *error = nullptr);

// The window style this program was started with (-1 when none was given). Read once.
int StartupWindowStyle();
// Shows a top-level window in the given style (-1: normal).
void ApplyWindowStyle(QWidget *window, int windowStyle);

} // namespace sys
