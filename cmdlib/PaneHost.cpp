#include "cmdlib/PaneHost.h"

#include "cmdlib/LibRoutines.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/frmMenu.h"
#include "platform/data/ConnectionString.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcVirmont)

namespace virmont {

void ReopenSharedConnection(const QString &connText)
{
    ModuleState &m = Module();
    if (!m.SharedConn)
        m.SharedConn = ado::Connection();
    if (m.SharedConn->State() == ado::adStateOpen)
        m.SharedConn->Close();
    m.SharedConn->setConnectionString(connText);
    m.SharedConn->setCommandTimeout(300);
    if (!m.SharedConn->Open())
        qCWarning(lcVirmont) << "shared connection not reopened:" << m.SharedConn->Errors();
}

std::optional<ado::Connection> PaneHost::SharedConnection() const
{
    return Module().SharedConn;
}

void PaneHost::ReopenShared(const QString &connText)
{
    ReopenSharedConnection(connText);
}

QString PaneHost::CallerFolder() const
{
    return Module().CallerFolder;
}

QString PaneHost::PickMenu(const QString &items)
{
    frmMenu menu;
    return menu.Display(items);
}

QString PaneHost::ConnectText(const QString &server, const QString &database)
{
    // Markers go through the template's substitution list, which a value holding ";" would break; the quoted
    // values replace them afterwards.
    const QString db = QStringLiteral("\x01" "DB\x01");
    const QString srv = QStringLiteral("\x01" "SRV\x01");
    QString text = GetProfileItem(QStringLiteral("Connect"),
                                  QStringLiteral("Initial Catalog=") + db + QStringLiteral(";Data Source=") + srv
                                      + QStringLiteral(";"));
    text.replace(db, ado::QuoteConnectionValue(database));
    text.replace(srv, ado::QuoteConnectionValue(server));
    ModuleState &m = Module();
    m.CurServer = server;
    m.CurDatabase = database;
    return text;
}

} // namespace virmont
