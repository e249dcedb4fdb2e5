// The texts of the explorer's object details that need no window: the shown-object caption, the detail queries,
// the sequence statement, the grid query, the view test and the protocol of opened objects.
#pragma once
#include <QString>

namespace explorer {

// "Procedure: name" read back: kind and name trimmed around the first colon. False without a colon.
bool ParseShownCaption(const QString &caption, QString &kind, QString &name);
// The name a caption points the lists at: after the first dot, the quotes of a quoted name dropped. "" when the
// caption names no object (no colon at position 2 or later).
QString CaptionFindName(const QString &caption);

// True when "CR LF name CR LF" stands in the tables-kind text under the "::Views" heading.
bool IsViewName(const QString &tableList, const QString &name);

// A table name with a blank in double quotes: the form the shown-object caption gives it.
QString QuotedTableName(const QString &name);
// The name a caption's quoting stands for (the inverse of QuotedTableName).
QString CaptionName(const QString &name);
// A list's object name as the server's SQL takes it: quoted as one identifier (on Oracle, owner and name each).
QString SqlName(const QString &name, bool oracle);

// The index and dependency queries of a table or view (the name as listed). SQL Server's procedures get the
// quoted name as an escaped literal, Oracle's dictionary the name itself as an escaped literal.
QString IndexSql(bool oracle, const QString &name);
QString DependencySql(bool oracle, const QString &name);
// A section result beginning with "Error" gives a lone line break.
QString SectionText(const QString &result);

// The Oracle sequence query (owner from "owner.name").
QString SequenceSql(const QString &name);
// The CREATE SEQUENCE statement made from the query's result row.
QString SequenceStatement(const QString &result);
// The whole sequence details: headings, the result and the statement.
QString SequenceDetails(const QString &result);

// The query that opens a table in the grid (the name as listed, quoted here): the first 1500 rows.
QString GridQuery(const QString &name, bool oracle);

// The protocol of opened objects: newest first, each caption once, cut to whole entries within 4500
// characters once it is over 5000.
QString ProtocolPath(bool oracle);
QString AddToProtocol(const QString &oldText, const QString &caption);

} // namespace explorer
