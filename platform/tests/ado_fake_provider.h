// A provider for record-set tests: answers command texts with prepared results and records what it was asked.
#pragma once
#include "platform/data/Ado.h"
#include "platform/data/Provider.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace adotest {

// Shared through a shared_ptr between the factory and every provider it makes, so a test can read
// what was asked even after the record set that owned the provider has closed.
struct FakeLog {
    QStringList commands;
    QList<int> timeouts;
    QStringList databases; // setDatabase calls
    ado::ConnectionParams opened;
    int opens = 0;
    int closes = 0;
};

class FakeProvider : public ado::Provider {
public:
    // Answers are looked up by command text; a non-empty openError makes every open fail with that
    // text.
    FakeProvider(std::shared_ptr<FakeLog> log, QHash<QString, ado::ExecResult> answers, QString openError = {})
        : log(std::move(log)), answers(std::move(answers)), openError(std::move(openError))
    {
    }
    QString open(const ado::ConnectionParams &params) override
    {
        log->opened = params;
        ++log->opens;
        // The parameters and the open count are logged before the error check, so a failed open
        // still counts as an open.
        if (!openError.isEmpty())
            return openError;
        database = params.initialCatalog;
        isOpenFlag = true;
        return {};
    }
    void close() override
    {
        // Only closing an open provider is counted, so a second close call leaves closes
        // unchanged.
        if (isOpenFlag)
            ++log->closes;
        isOpenFlag = false;
    }
    bool isOpen() const override { return isOpenFlag; }
    ado::ExecResult execute(const QString &commandText, int timeoutSeconds) override
    {
        log->commands.append(commandText);
        log->timeouts.append(timeoutSeconds);
        auto it = answers.constFind(commandText);
        // The exact text is tried first, then the trimmed text: a batch "select 1\r\n" still finds
        // the key "select 1".
        if (it == answers.constEnd())
            it = answers.constFind(commandText.trimmed()); // a batch of a script keeps its line breaks
        if (it != answers.constEnd())
            return *it;
        // Unknown text yields a result with no sets and an error in the wording of a missing
        // procedure; the record-set tests check that prefix.
        ado::ExecResult r;
        r.error = QStringLiteral("Could not find stored procedure '%1'.").arg(commandText);
        return r;
    }
    QString currentDatabase() const override { return database; }
    QString setDatabase(const QString &name) override
    {
        log->databases.append(name);
        // "missing" is the one name that fails; it is still logged, and the current database stays
        // as it was.
        if (name == QLatin1String("missing"))
            return QStringLiteral("Database 'missing' does not exist.");
        database = name;
        return {};
    }

private:
    std::shared_ptr<FakeLog> log;
    QHash<QString, ado::ExecResult> answers;
    QString openError;
    QString database;
    bool isOpenFlag = false;
};

// Installs a factory of fake providers for the life of the object.
class FakeFactory {
public:
    explicit FakeFactory(QHash<QString, ado::ExecResult> answers = {}, QString openError = {})
        : log(std::make_shared<FakeLog>())
    {
        // The lambda holds its own copy of the log pointer, so every provider it makes writes into
        // this object's log.
        auto l = log;
        ado::setProviderFactory([l, answers, openError](const ado::ConnectionParams &, QString *) {
            return std::make_unique<FakeProvider>(l, answers, openError);
        });
    }
    // Installs an empty factory when this object ends, so later connections no longer get
    // providers built from these answers.
    ~FakeFactory() { ado::setProviderFactory({}); }
    std::shared_ptr<FakeLog> log;
};

// Precision and scale default to 255, the value the ODBC type table expects for columns without
// precision or scale.
inline ado::ColumnInfo col(const char *name, int type, int size, int precision = 255, int scale = 255)
{
    ado::ColumnInfo c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.definedSize = size;
    c.precision = precision;
    c.numericScale = scale;
    return c;
}

} // namespace adotest
