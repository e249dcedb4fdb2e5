/*
 * Starts a tool from the build folder with a copy of this process's environment, changed as asked,
 * and feeds it the given bytes on standard input. It then gathers the exit code and the output. A
 * tool that does not start within 10 s leaves exitCode -1 and empty texts.
 */
#include "tests/support/ToolRun.h"

#include "tests/support/TestHome.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace testsupport {

ToolRun runTool(const QString &tool, const QStringList &args, const QByteArray &input, const std::vector<EnvChange> &env,
                int seconds)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const EnvChange &c : env)
        c.value ? e.insert(QString::fromLatin1(c.name), QString::fromLatin1(c.value))
                : e.remove(QString::fromLatin1(c.name));
    p.setProcessEnvironment(e);
    p.start(binFolder() + QLatin1Char('/') + tool, args);
    ToolRun r;
    if (!p.waitForStarted(10000))
        return r;
    p.write(input);
    // Closing the channel sends end of file, so a tool that reads stdin to its end can finish.
    p.closeWriteChannel();
    if (!p.waitForFinished(seconds * 1000)) {
        // A run past the limit is killed; its output is dropped and err only notes the timeout.
        p.kill();
        p.waitForFinished(5000);
        r.err = QStringLiteral("still running after %1 s").arg(seconds);
        return r;
    }
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace testsupport
