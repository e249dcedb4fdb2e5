// The texts of the explorer's two object lists that need no window: mark-up removal, the Oracle package query,
// the trigger and sequence queries, the trigger lines and the tables-kind text.
#pragma once
#include <QString>

namespace explorer {

// Heading line between tables and views in the tables-kind text.
inline const QString ViewsHeading = QStringLiteral("::Views");

// The list text without "/+\f()/-\ ", "/+\/+\/+\" and "/-\/-\/-\".
QString StripProcMarks(const QString &text);

// The Oracle Procedures query widened to packages and types: with procedures and functions too (all = true) or
// packages and types alone.
QString PackageSql(const QString &sql, bool withProcedures);

// Tables, the "::Views" line and views; the tables' own last line break separates.
QString TablesKindText(const QString &tables, const QString &views);

// The query of the trigger list; the owner goes in as an escaped literal.
QString TriggerListSql(bool oracle, bool version6, const QString &owner);
// The trigger-list lines built from the query's rows (fields joined by ","). False with the reason in *error
// when a row has fewer fields than the form needs.
bool BuildTriggerLines(const QString &rows, bool oracle, bool version6, QString &lines, QString *error);

// The query of the Oracle sequences kind; the owner as typed, escaped.
QString SequenceListSql(const QString &owner);

} // namespace explorer
