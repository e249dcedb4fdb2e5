// Rewrites that let SQLite answer Oracle's expressions as Oracle documents them. Each takes one statement (not a
// PL/SQL unit, whose text is kept as given) and leaves strings, quoted names and comments alone.
#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

namespace oracle {

// Oracle folds bare names to capitals, so that "create table emp" makes EMP; quoted names stay as written.
QString RewriteBareNames(const QString &statement);

// Oracle's clauses as SQLite takes them: MINUS as EXCEPT, DELETE without FROM, TRUNCATE TABLE as DELETE, FOR
// UPDATE left out, EXTRACT(part FROM d), DATE and TIMESTAMP literals as stored dates, and ORDER BY items with
// Oracle's place for NULLs (last ascending, first descending).
// Each ORDER BY item sorts by ORA$SORT, unless it is a column whose name is in *narrow (see OracleColumns.h); a
// string holding a wide number, inserted or set into a column named in *numbers, as ORA$NUM('…').
QString RewriteClauses(const QString &statement, const QSet<QString> *narrow = nullptr,
                       const QSet<QString> *numbers = nullptr);

// The headings Oracle gives the columns of a query: the expression as typed, without blanks and in capitals
// (quoted names as written), a column's name for a column, "" where the query names the column (an alias);
// empty when the select list holds a *.
QStringList ColumnHeadings(const QString &statement);

// The outermost query with each computed item of its select list as ORA$ITEM(block, position, item), which tells
// the connection which of them give dates; unchanged for a select list with * or for any other statement.
QString RewriteResultItems(const QString &statement, quint32 block, int depth = 0);

// For a query whose select list takes MIN or MAX of a column (a DATE column gives a date): the same query with
// each item that does so replaced by its column and every other item by NULL, to be prepared and not run, so that
// the columns tell their declared types; "" when there is none.
QString DateProbe(const QString &statement);

// Oracle's old outer joins: the terms of a WHERE clause that mark a table's columns with (+) become the ON of a
// LEFT JOIN of that table; "" with Oracle's error in *error where (+) stands where Oracle refuses it (with OR,
// beside ANSI joins, two tables in one term).
QString RewriteOuterJoins(const QString &statement, QString *error);

// The ORA-00900 error naming a feature the embedded server does not take (MERGE, CONNECT BY, PIVOT, UNPIVOT,
// INTERVAL literals, MATCH_RECOGNIZE); "" when the statement uses none.
QString RefusedFeature(const QString &statement);

// Oracle's error for a query whose select list names a column that is neither grouped nor aggregated (ORA-00979,
// or ORA-00937 without GROUP BY); "" otherwise. Only plain columns of the outermost query are checked.
QString GroupingError(const QString &statement);

// Oracle reads no select-list alias in the WHERE clause of its query, but SQLite does where no column has the
// name: the statement with each alias its WHERE clause names renamed (in the select list and ORDER BY), and those
// names in *aliases; "" when there is none. Preparing it fails on an alias the WHERE clause really reads.
QString HideWhereAliases(const QString &statement, QStringList *aliases);

// VARCHAR2(n CHAR), VARCHAR2(n BYTE) and CHAR(n …) as the type names "VARCHAR2 CHAR(n)" … that SQLite takes.
QString RewriteLengthSemantics(const QString &statement);

// Oracle keeps no empty strings: the literal '' is NULL.
QString RewriteEmptyStrings(const QString &statement);

// a || b as ORA$CONCAT(a, b): NULL counts as '' and || binds as tightly as + and -, left to right; + - * / as
// ORA$ADD, ORA$SUB, ORA$MUL and ORA$DIV calls (exact, true division, date arithmetic).
// <, <=, >, >= and BETWEEN as ORA$CMP calls, unless a column named in *narrow is compared with such columns,
// literals SQLite keeps exactly, or binds; a literal wider than SQLite's numbers as ORA$NUM('…'); a minus as
// ORA$SUB(0, …); MIN and MAX over a window as ORA$WMIN and ORA$WMAX.
QString RewriteConcat(const QString &statement, const QSet<QString> *narrow = nullptr);

// The names of narrow (see OracleColumns.h) that stand for narrow columns in the statement: none where a set
// operator or WITH is used (a column of such a query holds other columns' values), and none that a select list
// gives as an alias.
QSet<QString> NarrowNamesFor(const QString &statement, const QSet<QString> &narrow);

// ROWNUM: each query block that uses it counts the rows that pass its WHERE, in the order they come, before its
// ORDER BY, through the ROWNUM$ functions of the connection with block numbers from firstBlock on. An ordered
// subquery keeps its order for the block that counts its rows.
QString RewriteRownum(const QString &statement, quint32 firstBlock);

} // namespace oracle
