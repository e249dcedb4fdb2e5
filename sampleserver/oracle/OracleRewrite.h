// Rewrites that let SQLite answer Oracle's expressions as Oracle documents them. Each takes one statement (not a
// PL/SQL unit, whose text is kept as given) and leaves strings, quoted names and comments alone.
#pragma once
#include <QString>

namespace oracle {

// Oracle folds bare names to capitals, so that "create table emp" makes EMP; quoted names stay as written.
QString RewriteBareNames(const QString &statement);

// Oracle keeps no empty strings: the literal '' is NULL.
QString RewriteEmptyStrings(const QString &statement);

// a || b as ORA$CONCAT(a, b): NULL counts as '' and || binds as tightly as + and -, left to right.
QString RewriteConcat(const QString &statement);

// ROWNUM: each query block that uses it counts the rows that pass its WHERE, in the order they come, before its
// ORDER BY, through the ROWNUM$ functions of the connection with block numbers from firstBlock on. An ordered
// subquery keeps its order for the block that counts its rows.
QString RewriteRownum(const QString &statement, quint32 firstBlock);

} // namespace oracle
