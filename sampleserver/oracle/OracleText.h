// Splitting of Oracle scripts into statements and the rewrites that let SQLite run them.
#pragma once
#include <QString>
#include <QStringList>

namespace oracle {

// Statements of a script: split at ";" and at lines holding only "/", outside strings, quoted names and
// comments; a PL/SQL unit (CREATE PROCEDURE, FUNCTION, PACKAGE, TRIGGER, TYPE, or a block) ends only at "/" or
// at the end. The blanks and comments before a statement are left out, and so are blank statements.
QStringList SplitStatements(const QString &script);

// Whether a statement starting so is a PL/SQL unit, whose ";" do not end it.
bool IsPlsqlUnit(QStringView statementStart);

// The statement with SYSDATE, USER and [owner.]sequence.NEXTVAL / CURRVAL (bare words outside strings, quoted names and
// comments) written as the calls the engine registers: SYSDATE(), ORA$USER(), NEXTVAL('OWNER', 'SEQ', n) with '' for no owner
// and n the number of times the statement names that NEXTVAL, CURRVAL('OWNER', 'SEQ').
QString RewriteStatement(const QString &statement);

// The login's own owner naming its objects (SALES.ORDERS logged on as SALES) as the connection's main schema, where
// they live; left as written when the statement also uses the owner's name alone, as an alias.
QString RewriteOwnPrefix(const QString &statement, const QString &owner);

} // namespace oracle
