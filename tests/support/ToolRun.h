// Runs one of the program folder's tools as a child process with its standard input, and what it answered.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

struct ToolRun {
    int exitCode = -1;
    bool crashed = false;
    QString out, err;
};

struct EnvChange {
    const char *name;
    const char *value; // nullptr: removed
};

// The tool (a file name in the build's program folder) with its arguments; a run that outlasts the seconds is
// ended and says so in err.
ToolRun runTool(const QString &tool, const QStringList &args, const QByteArray &input,
                const std::vector<EnvChange> &env = {}, int seconds = 30);

} // namespace testsupport
