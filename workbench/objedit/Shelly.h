// Starting an outside program (the query analyzer, the Oracle command line) and waiting for it to end, at most
// 90 seconds. The program is named by an argument vector, never by a shell line; a password travels through
// its standard input. Tests replace the runner so that no test waits on the clock.
#pragma once
#include <QByteArray>
#include <QLoggingCategory>
#include <QStringList>

#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcObjEdit)

namespace objedit {

struct ShellyResult {
    bool started = false;
    bool finished = false; // false when the wait ran out (the program is left running) or it did not start
    int exitCode = -1;
};

class Shelly {
public:
    static constexpr int WaitMs = 90000;

    using Runner = std::function<ShellyResult(const QStringList &argv, const QByteArray &input, int timeoutMs)>;

    // Starts argv[0] (looked for in the program folder, then on PATH) hidden, writes input to it, and waits.
    static ShellyResult Run(const QStringList &argv, const QByteArray &input = QByteArray(), int timeoutMs = WaitMs);

    // Replaces the runner for every later Run; an empty function restores the real one.
    static void setRunner(Runner runner);

    // The real runner, for tests of it.
    static ShellyResult RunProcess(const QStringList &argv, const QByteArray &input, int timeoutMs);
};

// The query analyzer of the profile's "Analyzer" item, started on a script without waiting: the script goes to a
// private temporary file. Tests replace the starter.
using AnalyzerStarter = std::function<void(const QString &script, const QString &server, const QString &database)>;
void RunAnalyzer(const QString &script, const QString &server, const QString &database);
void SetAnalyzerStarter(AnalyzerStarter starter);

} // namespace objedit
