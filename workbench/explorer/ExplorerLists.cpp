/*
 * Pure text functions for the explorer's object lists. They strip the list mark-up, widen the
 * Oracle procedure query and join tables and views under the "::Views" heading. They build the
 * trigger and sequence queries for Oracle and both SQL Server forms, and turn trigger-query rows
 * into list lines that start with Chr(2) and end with "/-\" CR LF.
 */
#include "workbench/explorer/ExplorerLists.h"

#include "platform/text/TextHelpers.h"
#include "workbench/shell/Catalogue.h"

#include <QStringList>

using namespace vb;

namespace explorer {

QString StripProcMarks(const QString &text)
{
    QString out = text;
    for (const char *mark : {"/+\\f()/-\\ ", "/+\\/+\\/+\\", "/-\\/-\\/-\\"})
        out.remove(QLatin1String(mark));
    return out;
}

QString PackageSql(const QString &sql, bool withProcedures)
{
    QString out = sql;
    // Only an exact occurrence of this list is replaced; a query without it comes back unchanged.
    out.replace(QStringLiteral("in ('PROCEDURE','FUNCTION')"),
                withProcedures ? QStringLiteral("in ('PROCEDURE','FUNCTION','PACKAGE','PACKAGE BODY','TYPE','TYPE BODY')")
                               : QStringLiteral("in ('PACKAGE','PACKAGE BODY','TYPE','TYPE BODY')"));
    return out;
}

QString TablesKindText(const QString &tables, const QString &views)
{
    // tables must end with its own CR LF, or the heading would run on from its last name.
    return tables + ViewsHeading + vbCrLf + views;
}

QString TriggerListSql(bool oracle, bool version6, const QString &owner)
{
    if (oracle) {
        QString sql = QStringLiteral("Select TRIGGERING_EVENT,TABLE_NAME,TRIGGER_NAME From ALL_TRIGGERS ");
        if (!owner.isEmpty())
            sql += QStringLiteral("where OWNER='") + RURereza::SqlLiteralText(owner) + QLatin1Char('\'');
        return sql;
    }
    // Version 6 lists each user table that has an insert, update or delete trigger, read from
    // sysobjects' own columns; later versions list trigger objects with their parent table.
    if (version6)
        return QStringList{QStringLiteral("select name,"),
                           QStringLiteral("\"insert trigger\" = object_name(instrig),"),
                           QStringLiteral("\"update trigger\" = object_name(updtrig),"),
                           QStringLiteral("\"delete trigger\" = object_name(deltrig)"),
                           QStringLiteral("from sysobjects"),
                           QStringLiteral("where type='U'"),
                           QStringLiteral("and not (object_name(instrig) is null "),
                           QStringLiteral("and  object_name(updtrig) is null"),
                           QStringLiteral("and object_name(deltrig) is null)"),
                           QStringLiteral("order by name")}
            .join(vbCrLf);
    return QStringLiteral("SELECT object_name(parent_obj) tblname,name FROM sysobjects WHERE type='TR'");
}

bool BuildTriggerLines(const QString &rows, bool oracle, bool version6, QString &lines, QString *error)
{
    lines.clear();
    const QString lineEnd = QStringLiteral("/-\\") + vbCrLf;
    int from = 1;
    while (true) {
        const int br = InStr(from, rows, vbCrLf);
        // A row ends at the next CR LF. When none is left, or the next line is empty, the loop
        // stops, so rows after an empty line are not read.
        if (br < from + 1)
            break;
        const QString row = Mid(rows, from, br - from);
        from = br + 2;
        if (oracle) {
            // Oracle rows are event, table and trigger name, in that order.
            const QStringList f = row.split(QLatin1Char(','));
            if (f.size() < 3) {
                if (error)
                    *error = QStringLiteral("Subscript out of range");
                return false;
            }
            lines += Chr(2) + f[0] + QStringLiteral("/+\\/-\\  on table: ") + f[1] + QStringLiteral("/+\\   ") + f[2] +
                     lineEnd;
            continue;
        }
        // The four extra commas make f[1] to f[3] exist even on short rows; empty fields get no
        // line. Example (version 6): "T,ti,,td" gives an Insert line for ti and a Delete line for
        // td, both on table T.
        const QStringList f = (row + QStringLiteral(",,,,")).split(QLatin1Char(','));
        static const char *labels6[] = {"Insert/+\\/-\\ on table: ", "Update/+\\/-\\ on table: ",
                                        "Delete/+\\/-\\ on table: "};
        for (int k = 1; k <= 3; ++k) {
            const QString label = version6 ? QLatin1String(labels6[k - 1]) : QStringLiteral("Trigger/+\\/-\\ on table: ");
            if (!f[k].isEmpty())
                lines += Chr(2) + label + f[0] + QStringLiteral("/+\\   ") + f[k] + lineEnd;
            // A later-version row holds one table name and one trigger name, so only k = 1 is
            // used.
            if (!version6)
                break;
        }
    }
    return true;
}

QString SequenceListSql(const QString &owner)
{
    QString sql = QStringLiteral("select OWNER||'.  '||OBJECT_NAME from all_objects where OBJECT_TYPE = 'SEQUENCE'");
    if (!owner.isEmpty())
        sql += QStringLiteral(" and OWNER='") + RURereza::SqlLiteralText(owner) + QLatin1Char('\'');
    return sql;
}

} // namespace explorer
