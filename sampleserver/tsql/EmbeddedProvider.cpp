/*
 * Adapts the embedded T-SQL session to the ado::Provider interface, so the rest of the program can
 * drive the embedded server like any other provider. Each provider owns one Session rooted at a
 * server folder and forwards opening, execution, streaming, cursors and database switches to it.
 * The only logic of its own is choosing the login name and refusing a database switch while the
 * session is closed. Two factory functions build it: one returns a unique_ptr, the other a
 * released raw pointer that the caller must delete.
 */
#include "sampleserver/core/EmbeddedProvider.h"
#include "sampleserver/tsql/Session.h"

namespace {

class EmbeddedProvider : public ado::Provider {
public:
    explicit EmbeddedProvider(const QString &folder) : m_session(folder) {}

    QString open(const ado::ConnectionParams &params) override
    {
        // With integrated security or an empty user id, the login is the USER environment
        // variable, or dbo when that is unset; otherwise the given user id is used.
        const QString login = params.integratedSecurity || params.userId.isEmpty()
                                  ? qEnvironmentVariable("USER", QStringLiteral("dbo"))
                                  : params.userId;
        return m_session.open(params.initialCatalog, login);
    }
    void close() override { m_session.close(); }
    bool isOpen() const override { return m_session.isOpen(); }
    ado::ExecResult execute(const QString &commandText, int timeoutSeconds) override
    {
        return m_session.execute(commandText, timeoutSeconds);
    }
    ado::ExecResult executeStreaming(const QString &commandText, int timeoutSeconds, ado::RowSink *sink) override
    {
        return m_session.execute(commandText, timeoutSeconds, sink);
    }
    // The timeout is dropped here; the cursor is opened from the command text alone.
    std::unique_ptr<ado::RowCursor> openCursor(const QString &commandText, int) override
    {
        return m_session.openCursor(commandText);
    }
    QString currentDatabase() const override { return m_session.currentDatabase(); }
    QString setDatabase(const QString &name) override
    {
        // A closed session never reaches useDatabase; the returned text is the error the caller
        // reports.
        if (!m_session.isOpen())
            return QStringLiteral("The connection is closed.");
        return m_session.useDatabase(name);
    }

private:
    embedded::Session m_session;
};

} // namespace

std::unique_ptr<ado::Provider> makeEmbeddedProvider(const QString &serverFolder)
{
    return std::make_unique<EmbeddedProvider>(serverFolder);
}

ado::Provider *talvoSampleServerProvider(const QString &serverFolder)
{
    // Ownership passes to the caller, who must delete the provider.
    return makeEmbeddedProvider(serverFolder).release();
}
