/*
 * Gives panes the library's services through the calling thread's module state: the shared
 * connection, the caller's folder, the last password, profile items and connection texts, object
 * lists read with QueryToList, and the library's menu, master-detail, prompt and grid windows.
 * Each call reads or writes that state through Module(), so a PaneHost works on whatever belongs
 * to the thread that calls it.
 */
#include "cmdlib/PaneHost.h"

#include "cmdlib/CatalogReaders.h"
#include "cmdlib/LibRoutines.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/frmGrid.h"
#include "cmdlib/frmMenu.h"
#include "platform/data/ConnectionString.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/dialogs/frmSQLPr.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcVirmont)

namespace virmont {

void ReopenSharedConnection(const QString &connText)
{
    ModuleState &m = Module();
    // The connection is made on first use and closed before its text changes, so reopening works
    // whether or not it was open.
    if (!m.SharedConn)
        m.SharedConn = ado::Connection();
    if (m.SharedConn->State() == ado::adStateOpen)
        m.SharedConn->Close();
    m.SharedConn->setConnectionString(connText);
    m.SharedConn->setCommandTimeout(300);
    // A failed open is only logged; the caller gets no result.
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
    const QString text = ConnectionText(server, database);
    // Server and database are recorded as current only here, after the text is built;
    // ConnectionText alone leaves them unchanged.
    ModuleState &m = Module();
    m.CurServer = server;
    m.CurDatabase = database;
    return text;
}

QString PaneHost::ConnectionText(const QString &server, const QString &database)
{
    // Markers go through the template's substitution list, which a value holding ";" would break; the quoted
    // values replace them afterwards.
    ModuleState &m = Module();
    // CurServer and CurDatabase are saved here and put back after the profile lookup, so
    // ConnectionText ends with them as they were.
    const QString keptServer = m.CurServer;
    const QString keptDatabase = m.CurDatabase;
    const QString db = QStringLiteral("\x01" "DB\x01");
    const QString srv = QStringLiteral("\x01" "SRV\x01");
    QString text = GetProfileItem(QStringLiteral("Connect"),
                                  QStringLiteral("Initial Catalog=") + db + QStringLiteral(";Data Source=") + srv
                                      + QStringLiteral(";"));
    m.CurServer = keptServer;
    m.CurDatabase = keptDatabase;
    text.replace(db, ado::QuoteConnectionValue(database));
    text.replace(srv, ado::QuoteConnectionValue(server));
    return text;
}

QString PaneHost::ProfileItem(const QString &name)
{
    return GetProfileItem(name, QString());
}

QString PaneHost::Password() const
{
    return Module().LastPassword;
}

QString PaneHost::ObjectNames(const QString &kind)
{
    const bool ora = Module().ServerKind == QLatin1String("ORACLE");
    const bool procedures = kind == QLatin1String("PROCEDURE");
    // Procedures come from the "Procedures" profile statement with the owner kind "All"; any other
    // kind reads "Tables" and passes the kind on.
    const QString sql = GetProfileItem(procedures ? QStringLiteral("Procedures") : QStringLiteral("Tables"), QString());
    const QString rows = QueryToList(AddOwnerFilter(sql, procedures ? QStringLiteral("All") : kind, ora));
    // The first field of each row is the name.
    QString names;
    for (const QString &row : rows.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        names += row.section(QLatin1Char(','), 0, 0) + QStringLiteral("\r\n");
    return names;
}

QString PaneHost::ListText(ado::Connection &conn, const QString &sql, QString *error)
{
    ado::Recordset rs = conn.Execute(sql);
    // Both a reported error and an unopened recordset fail; without a connection error the message
    // names the statement.
    if (!conn.Errors().isEmpty() || rs.State() != ado::adStateOpen) {
        if (error)
            *error = conn.Errors().isEmpty() ? QStringLiteral("No rows in statement ") + sql : conn.Errors();
        return QString();
    }
    QString out;
    // Each row becomes its field values joined by "," and ended by CR LF; an open set with no rows
    // gives "" and leaves error untouched.
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            row << ado::ValueText(rs.Fields().Item(i).Value());
        out += row.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    rs.Close();
    return out;
}

bool PaneHost::ObjectExists(ado::Connection &conn, const QString &name)
{
    const CatalogRead r = ReadProcText(conn, ProcedureStatement(name, Module().ServerKind == QLatin1String("ORACLE")), 1);
    // The object counts as present only when the read gave an open recordset with at least one row
    // and at least three characters of text.
    return r.error.isEmpty() && r.hasRecordset && r.count > 0 && r.text.size() >= 3;
}

long PaneHost::MasterDetail(QString &text, long mode, QString &word, bool ora)
{
    frmMsDet form(nullptr, MsDetBuild::Library, MasterDetailReaders());
    return form.Display(text, mode, word, ora, 0);
}

QString PaneHost::Prompt(const QString &items)
{
    frmSQLPr form(frmSQLPr::Variant::Library);
    return form.Display(items);
}

void PaneHost::ShowGrid(const QString &sql, bool ora)
{
    QString statement = sql;
    // The window works on copies, so the caller's statement and flag stay as passed.
    bool b = ora;
    frmGrid form;
    form.Display(statement, b);
}

} // namespace virmont
