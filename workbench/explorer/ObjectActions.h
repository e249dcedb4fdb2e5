// The texts of the explorer's object commands that need no window: the drop and rename statements, the kind a
// procedure-list marker stands for, the help word and the hand-over of the Oracle test script.
#pragma once
#include <QString>

namespace explorer {

// A procedure-list line read for a drop: the kind word, the name without its marker, and whether it names a
// package or type (whose cached list goes too).
struct ProcTarget {
    QString kindWord = QStringLiteral("PROCEDURE ");
    QString name;
    bool packageOrType = false;
};
// Oracle lines carry "f() ", "p() ", "pb() ", "t() " or "tb() " before the name; SQL Server lines none.
ProcTarget ReadProcTarget(const QString &line, bool oracle);

// The name as one identifier for DROP and sp_rename: "[...]" with "]" doubled on SQL Server ("6" servers keep
// a plain identifier bare), "owner"."name" with '"' doubled on Oracle.
QString DropName(const QString &name, bool oracle, const QString &version);

// "Drop Table [x]", "Drop View ...", "Drop Sequence ...", or for the procedure list "Drop Procedure [x]" on
// SQL Server and "Drop " kind word and name on Oracle. kind: "TABLE", "VIEW", "SEQUENCE" or "" for procedures.
QString DropStatement(const QString &kind, const ProcTarget &target, bool oracle, const QString &version);

// exec sp_rename with both names as escaped literals: the old one quoted as an identifier, the new one as typed.
QString RenameStatement(const QString &quotedName, const QString &newName);

// The confirmation before a drop.
QString DropQuestion(const QString &kindWord, const QString &quotedName);

// The parameter text of the Oracle test script: server, schema, the three list selections and the kind, joined
// by Chr(2).
QString DebugParams(const QString &server, const QString &database, const QString &procSel, const QString &tableSel,
                    const QString &textSel, const QString &kind);

} // namespace explorer
