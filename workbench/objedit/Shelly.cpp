/*
 * Runs outside programs through replaceable hooks. Shelly::Run calls an installed Runner when one
 * is set; otherwise RunProcess resolves the program, starts it with forwarded channels, writes the
 * input, closes its standard input and waits. RunAnalyzer likewise defers to an installed starter;
 * otherwise it writes the script to a private temporary file and starts the profile's analyzer
 * without waiting. Both hooks are function-local statics shared by every caller.
 */
#include "workbench/objedit/Shelly.h"

#include "platform/system/Process.h"
#include "workbench/objedit/DbSave.h"
#include "workbench/objedit/SaveScripts.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"

#include <QProcess>

Q_LOGGING_CATEGORY(lcObjEdit, "talvo.objedit")

namespace objedit {

namespace {
Shelly::Runner &runner()
{
    // Built on first use and empty until setRunner installs a function.
    static Shelly::Runner r;
    return r;
}
} // namespace

void Shelly::setRunner(Runner r)
{
    runner() = std::move(r);
}

ShellyResult Shelly::Run(const QStringList &argv, const QByteArray &input, int timeoutMs)
{
    if (runner())
        return runner()(argv, input, timeoutMs);
    return RunProcess(argv, input, timeoutMs);
}

ShellyResult Shelly::RunProcess(const QStringList &argv, const QByteArray &input, int timeoutMs)
{
    ShellyResult r;
    if (argv.isEmpty())
        return r;
    // An unresolved program returns the default result: started false, finished false, exitCode
    // -1.
    const QString program = sys::ResolveProgram(argv.first());
    if (program.isEmpty()) {
        qCWarning(lcObjEdit) << "program not found:" << argv.first();
        return r;
    }
    // Left running after a timed-out wait, as the analyzer may still finish its work.
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments(argv.mid(1));
    // The child's output goes straight to this process's own stdout and stderr, so nothing is read
    // back.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted(10000)) {
        qCWarning(lcObjEdit) << "program did not start:" << program << process->errorString();
        delete process;
        return r;
    }
    r.started = true;
    if (!input.isEmpty())
        process->write(input);
    // Closing the write channel gives the child end-of-input, so a program reading its password
    // from stdin does not wait for more.
    process->closeWriteChannel();
    if (process->waitForFinished(timeoutMs)) {
        r.finished = process->exitStatus() == QProcess::NormalExit;
        r.exitCode = process->exitCode();
        delete process;
    } else {
        qCWarning(lcObjEdit) << "no end of" << program << "within" << timeoutMs << "ms";
        // The QProcess frees itself when the program finally ends; if the program never ends, it
        // is never freed.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    }
    return r;
}

namespace {
AnalyzerStarter &analyzerStarter()
{
    static AnalyzerStarter f;
    return f;
}
} // namespace

void SetAnalyzerStarter(AnalyzerStarter starter)
{
    analyzerStarter() = std::move(starter);
}

void RunAnalyzer(const QString &script, const QString &server, const QString &database)
{
    if (analyzerStarter()) {
        analyzerStarter()(script, server, database);
        return;
    }
    const QString file = PrivateTempFile(QStringLiteral(".sql"));
    if (file.isEmpty())
        return;
    RURereza::PutFileText(file, script);
    AnalyzerArgs a;
    a.input = file;
    a.server = server;
    a.database = database;
    // A null passwordOnStdin means a @Password argument is dropped and no password is sent.
    const QStringList argv = AnalyzerCommand(RURereza::GetProfileItem(QStringLiteral("Analyzer")), a, nullptr);
    if (!argv.isEmpty())
        sys::StartProgram(argv.first(), argv.mid(1), sys::vbMinimizedFocus);
}

} // namespace objedit
