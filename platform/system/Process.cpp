/*
 * Implements the process functions on Linux with QProcess, /proc and POSIX signals. To start a
 * program, SplitCommandLine splits the command line and ResolveProgram finds the executable.
 * prepare then sets the program, its arguments and an environment carrying the window style.
 * StartProgram runs the program detached, while StartAndWait blocks until it ends. ListProcesses
 * and ProcessExists read /proc, and EndProcess sends SIGTERM, then SIGKILL, polling ProcessExists
 * between them. The window style is read once from this process's environment and applied to a
 * QWidget.
 */
#include "platform/system/Process.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QLayout>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/types.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcProcess, "talvo.process")

namespace sys {

namespace {

// The same name is written into the child's environment by environmentFor and read in this process
// by StartupWindowStyle.
const char *const kStyleVariable = "TALVO_WINDOW_STYLE";

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isRunnable(const QString &path)
{
    const QFileInfo fi(path);
    return fi.isFile() && fi.isExecutable();
}

// Returns the native path when it is runnable. Otherwise a path under the program folder is tried
// at the same place under the binaries' folder: with the folder "/opt/x" and binaries in
// "/opt/x/bin", "/opt/x/tools/run" becomes "/opt/x/bin/tools/run". Returns "" when neither is
// found.
QString resolvePath(const QString &p)
{
    const QString native = ProgramFolder::nativePath(p);
    if (isRunnable(native))
        return native;
    // The data tree may be a copy of the program folder without the binaries.
    const QString root = ProgramFolder::path() + QLatin1Char('/');
    const QString bin = ProgramFolder::binPath();
    if (native.startsWith(root) && bin != ProgramFolder::path()) {
        const QString alt = ProgramFolder::nativePath(bin + QLatin1Char('/') + native.mid(root.size()));
        if (isRunnable(alt))
            return alt;
    }
    return QString();
}

QProcessEnvironment environmentFor(int windowStyle)
{
    // The child inherits this process's whole environment, with the style variable added or
    // replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kStyleVariable), QString::number(windowStyle));
    return env;
}

// error is written only when the program cannot be resolved.
bool prepare(QProcess &p, const QString &program, const QStringList &arguments, int windowStyle, QString &error)
{
    const QString exe = ResolveProgram(program);
    if (exe.isEmpty()) {
        error = QStringLiteral("File not found: %1").arg(program);
        return false;
    }
    p.setProgram(exe);
    p.setArguments(arguments);
    p.setProcessEnvironment(environmentFor(windowStyle));
    return true;
}

// The stat line reads "pid (comm) state ..."; comm may itself hold ')' and blanks, so the last ')'
// is used, and the state letter sits two characters after it. An unreadable file counts as not a
// zombie.
bool isZombie(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && close + 2 < stat.size() && stat.at(close + 2) == 'Z';
}

// Polls every 10 ms; returns true once the process is gone, false when ms have passed first. With
// ms 0 it checks only once.
bool waitGone(qint64 pid, int ms)
{
    QElapsedTimer t;
    t.start();
    while (ProcessExists(pid)) {
        if (t.elapsed() >= ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace

QStringList SplitCommandLine(const QString &commandLine)
{
    QStringList args;
    const QString &s = commandLine;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Leading blanks are skipped; an empty or all-blank line gives an empty list.
    while (i < n && isBlank(s.at(i)))
        ++i;
    if (i >= n)
        return args;
    // The program part: a quoted run is taken as it is, without escapes.
    QString program;
    // A quoted program name is taken literally up to the next quote, or to the end when none
    // follows; any text right after the closing quote is joined on, so "\"my prog\"x arg" gives
    // the program "my progx".
    if (s.at(i) == QLatin1Char('"')) {
        const qsizetype close = s.indexOf(QLatin1Char('"'), i + 1);
        program = s.mid(i + 1, (close < 0 ? n : close) - i - 1);
        i = close < 0 ? n : close + 1;
        while (i < n && !isBlank(s.at(i)))
            program += s.at(i++);
    } else {
        while (i < n && !isBlank(s.at(i)))
            program += s.at(i++);
    }
    args << program;
    for (;;) {
        while (i < n && isBlank(s.at(i)))
            ++i;
        if (i >= n)
            break;
        QString arg;
        bool quoted = false;
        while (i < n) {
            const QChar c = s.at(i);
            if (isBlank(c) && !quoted)
                break;
            // Before a quote, 2n backslashes give n backslashes and the quote then toggles
            // grouping, while 2n+1 give n backslashes and a literal quote; elsewhere, all
            // backslashes are kept. So a\\\"b (three backslashes, then a quote) gives a\"b.
            if (c == QLatin1Char('\\')) {
                qsizetype k = 0;
                while (i + k < n && s.at(i + k) == QLatin1Char('\\'))
                    ++k;
                if (i + k < n && s.at(i + k) == QLatin1Char('"')) {
                    arg += QString(k / 2, QLatin1Char('\\'));
                    if (k % 2) {
                        arg += QLatin1Char('"');
                        i += k + 1;
                    } else {
                        i += k;
                    }
                } else {
                    arg += QString(k, QLatin1Char('\\'));
                    i += k;
                }
                continue;
            }
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote gives one literal quote and grouping stays on, so
                // "a""b" gives a"b.
                if (quoted && i + 1 < n && s.at(i + 1) == QLatin1Char('"')) {
                    arg += QLatin1Char('"');
                    i += 2;
                    continue;
                }
                // Any other quote toggles grouping and is not kept, so a" "b is one argument, "a
                // b".
                quoted = !quoted;
                ++i;
                continue;
            }
            arg += c;
            ++i;
        }
        args << arg;
    }
    return args;
}

QString ResolveProgram(const QString &program)
{
    QString p = program.trimmed();
    if (p.isEmpty())
        return QString();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList names{p};
    // For a name ending in ".exe", the name without the suffix is tried first, then the full name:
    // "tools\conv.exe" tries "tools/conv", then "tools/conv.exe".
    if (p.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        names.prepend(p.left(p.size() - 4));
    for (const QString &name : names) {
        // A name with a folder part is resolved only as a path and is never looked up on PATH.
        if (name.contains(QLatin1Char('/'))) {
            const QString found = resolvePath(name);
            if (!found.isEmpty())
                return found;
            continue;
        }
        // A bare name is tried in the binaries' folder, then in the program folder, and finally on
        // PATH.
        for (const QString &dir : {ProgramFolder::binPath(), ProgramFolder::path()}) {
            const QString candidate = ProgramFolder::nativePath(dir + QLatin1Char('/') + name);
            if (isRunnable(candidate))
                return candidate;
        }
        const QString onPath = QStandardPaths::findExecutable(name);
        if (!onPath.isEmpty())
            return onPath;
    }
    return QString();
}

qint64 StartProgram(const QString &commandLine, int windowStyle, QString *error)
{
    QStringList args = SplitCommandLine(commandLine);
    if (args.isEmpty()) {
        if (error)
            *error = QStringLiteral("No program given");
        return 0;
    }
    const QString program = args.takeFirst();
    return StartProgram(program, args, windowStyle, error);
}

qint64 StartProgram(const QString &program, const QStringList &arguments, int windowStyle, QString *error)
{
    // The QProcess only carries the settings; startDetached runs the child independently of it, so
    // the object can be destroyed on return.
    QProcess p;
    QString why;
    qint64 pid = 0;
    if (prepare(p, program, arguments, windowStyle, why)) {
        if (p.startDetached(&pid) && pid > 0)
            return pid;
        why = p.errorString();
    }
    qCWarning(lcProcess) << "cannot start" << program << why;
    if (error)
        *error = why;
    return 0;
}

RunResult StartAndWait(const QString &commandLine, int windowStyle, int timeoutMs)
{
    QStringList args = SplitCommandLine(commandLine);
    if (args.isEmpty()) {
        RunResult r;
        r.error = QStringLiteral("No program given");
        return r;
    }
    const QString program = args.takeFirst();
    return StartAndWait(program, args, windowStyle, timeoutMs);
}

RunResult StartAndWait(const QString &program, const QStringList &arguments, int windowStyle, int timeoutMs)
{
    RunResult r;
    // Allocated on the heap because, on a timeout, it must outlive this call.
    auto *p = new QProcess;
    if (!prepare(*p, program, arguments, windowStyle, r.error)) {
        delete p;
        return r;
    }
    // The child writes straight to this process's standard output and error, so nothing needs to
    // be read from it.
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start(QIODevice::ReadWrite);
    if (!p->waitForStarted(-1)) {
        r.error = p->errorString();
        qCWarning(lcProcess) << "cannot start" << program << r.error;
        delete p;
        return r;
    }
    r.started = true;
    r.pid = p->processId();
    // The write channel is closed, so a child reading standard input sees the end of input instead
    // of waiting.
    p->closeWriteChannel();
    // When waitForFinished fails but the process is no longer running, it has ended anyway and
    // counts as finished.
    if (!p->waitForFinished(timeoutMs < 0 ? -1 : timeoutMs) && p->state() != QProcess::NotRunning) {
        // Left running, as the caller asked for a bounded wait; the object goes when the program ends.
        r.error = QStringLiteral("Timed out");
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        return r;
    }
    r.finished = true;
    r.crashed = p->exitStatus() == QProcess::CrashExit;
    // After a crash the exit code has no meaning, so -1 is reported.
    r.exitCode = r.crashed ? -1 : p->exitCode();
    delete p;
    return r;
}

QList<ProcessInfo> ListProcesses()
{
    QList<ProcessInfo> list;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        const QString dir = proc.filePath(entry);
        ProcessInfo info;
        info.pid = pid;
        // The link cannot be read for other users' processes, which leaves the path empty; the "
        // (deleted)" suffix the kernel adds for a removed executable is cut off.
        QString exe = QFile::symLinkTarget(dir + QStringLiteral("/exe"));
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        info.path = exe;
        QFile cmd(dir + QStringLiteral("/cmdline"));
        if (cmd.open(QIODevice::ReadOnly)) {
            // The arguments are separated by NULs and end with one; that last NUL is removed
            // first, so "ls\0-l\0" gives ["ls", "-l"] with no empty argument at the end. An empty
            // file gives no arguments.
            QByteArray raw = cmd.readAll();
            if (raw.endsWith('\0'))
                raw.chop(1);
            if (!raw.isEmpty())
                for (const QByteArray &a : raw.split('\0'))
                    info.arguments << QString::fromLocal8Bit(a);
        }
        if (!exe.isEmpty()) {
            info.name = QFileInfo(exe).fileName();
        } else {
            // Without an executable path, the short name from comm is used, with its line break
            // trimmed.
            QFile comm(dir + QStringLiteral("/comm"));
            if (comm.open(QIODevice::ReadOnly))
                info.name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        }
        if (info.name.isEmpty() && !ProcessExists(pid))
            continue; // ended while being read
        list << info;
    }
    return list;
}

bool ProcessExists(qint64 pid)
{
    if (pid <= 0)
        return false;
    // Signal 0 only tests for the process; EPERM means it exists but belongs to another user.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // A zombie has already ended, so it counts as gone.
    return !isZombie(pid);
}

bool EndProcess(qint64 pid, int graceMs, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // kill() with 0 or a negative id signals whole process groups: never.
    if (pid <= 1 || pid == qint64(::getpid()))
        return fail(QStringLiteral("This process cannot be ended"));
    if (!ProcessExists(pid))
        return true;
    // SIGTERM comes first, so the process gets a chance to end on its own.
    if (::kill(pid_t(pid), SIGTERM) != 0)
        return fail(QString::fromLocal8Bit(strerror(errno)));
    if (waitGone(pid, std::max(graceMs, 0)))
        return true;
    // ESRCH means the process vanished in between; waitGone then confirms it is gone.
    if (::kill(pid_t(pid), SIGKILL) != 0 && errno != ESRCH)
        return fail(QString::fromLocal8Bit(strerror(errno)));
    return waitGone(pid, 2000) || fail(QStringLiteral("The process did not end"));
}

int StartupWindowStyle()
{
    // Computed once, on the first call, by the thread-safe initialization of a function-local
    // static.
    static const int style = [] {
        const QByteArray v = qgetenv(kStyleVariable);
        // Not passed on to programs this one starts in other ways.
        qunsetenv(kStyleVariable);
        bool ok = false;
        const int s = v.toInt(&ok);
        // An unset variable or a value that is not a number, such as "abc", gives -1.
        return ok ? s : -1;
    }();
    return style;
}

void ApplyWindowStyle(QWidget *window, int windowStyle)
{
    if (!window)
        return;
    // The layout settles the window's size limits before the window exists, so they go along with its creation
    // instead of being pushed to a platform window afterwards (which some platforms cannot take).
    if (!window->isVisible()) {
        window->ensurePolished();
        if (QLayout *layout = window->layout())
            layout->activate();
    }
    // Values not listed, -1 among them, fall to a plain show(); the styles without focus set
    // WA_ShowWithoutActivating before showing.
    switch (windowStyle) {
    case vbHide:
        window->hide();
        break;
    case vbMinimizedFocus:
        window->showMinimized();
        window->activateWindow();
        break;
    case vbMaximizedFocus:
        window->showMaximized();
        window->activateWindow();
        break;
    case vbNormalNoFocus:
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->showNormal();
        break;
    case vbMinimizedNoFocus:
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->showMinimized();
        break;
    case vbNormalFocus:
        window->showNormal();
        window->activateWindow();
        break;
    default:
        window->show();
        break;
    }
}

} // namespace sys
