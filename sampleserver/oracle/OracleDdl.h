// What the dictionary keeps from DDL texts: the constraints of CREATE TABLE and ALTER TABLE … ADD, the head of a
// trigger, and the arguments of procedures, functions and package specifications. Names are as Oracle keeps
// them: bare names in capitals, quoted ones as written.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace oracle {

struct Constraint {
    QString name;  // "" when the system names it
    QChar type;    // P primary key, U unique, R foreign key, C check (NOT NULL too)
    QStringList columns;
    QString condition;  // of a check, as written
    QString refOwner;   // "" for the table's own owner
    QString refTable;
    QStringList refColumns;  // empty: the primary key
    QString deleteRule = QStringLiteral("NO ACTION");
};

struct TableDdl {
    bool matched = false;  // the statement is a CREATE TABLE or an ALTER TABLE … ADD constraint
    bool asSelect = false; // CREATE TABLE … AS query
    QString owner;         // "" for the connection's own
    QString table;
    QList<Constraint> constraints;
    QString sqliteSql;  // the statement as SQLite takes it (CREATE TABLE), "" when SQLite does not run it
    QString error;      // an ORA- error for a statement the engine cannot take
};

// CREATE TABLE [owner.]name ( … ): the columns' and the table's constraints; REFERENCES owner.table is given to
// SQLite without its owner, which SQLite does not take there.
TableDdl ParseCreateTable(const QString &sql);
// ALTER TABLE [owner.]name ADD [(] [CONSTRAINT n] PRIMARY KEY | UNIQUE | FOREIGN KEY … | CHECK … [)].
TableDdl ParseAddConstraint(const QString &sql);
// ALTER TABLE [owner.]name DROP CONSTRAINT n | DROP PRIMARY KEY; matched with the constraint's name in
// constraints[0] (type P and no name for DROP PRIMARY KEY).
TableDdl ParseDropConstraint(const QString &sql);

struct AddColumns {
    bool matched = false;  // ALTER TABLE … ADD of columns
    QString owner, table;
    QStringList definitions;  // each column as written
};
// ALTER TABLE [owner.]name ADD [(] column type …[, column type …] [)].
AddColumns ParseAddColumns(const QString &sql);

struct TriggerHead {
    bool ok = false;
    QString owner, name;  // the trigger's
    QString type;         // BEFORE EACH ROW, AFTER STATEMENT, INSTEAD OF, …
    QString event;        // INSERT OR UPDATE, …
    QString tableOwner, table;
    QString referencing;
    QString whenClause;
    QString description;  // from the name to the body
    QString body;         // from DECLARE or BEGIN on
};
// The head of "TRIGGER [owner.]name …" (the unit's text from its kind on).
TriggerHead ParseTriggerHead(const QString &unit);

struct Argument {
    QString object;   // the procedure or function
    QString overload; // "" unless the package declares the name more than once
    QString name;     // "" for a function's result
    int position = 0; // 0 for the result
    int sequence = 0;
    QString dataType;
    QString inOut;    // IN, OUT, IN/OUT
    bool defaulted = false;
    QString anchor;   // table.column of a %TYPE, whose type the caller fills in
};
// The arguments of "PROCEDURE …", "FUNCTION …" or "PACKAGE …" (the unit's text from its kind on); a package body
// or any other unit has none.
QList<Argument> ParseArguments(const QString &unit);

// The query of CREATE [OR REPLACE] VIEW … AS query, as written; "" when there is none.
QString ViewQuery(const QString &createView);

// Bare names in capitals, quoted ones as written (as stored: see StoredName).
QString NameOf(QStringView token);

} // namespace oracle
