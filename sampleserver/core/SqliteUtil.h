// A small RAII layer over prepared SQLite statements, and the turn of SQLite's error texts into the messages a
// SQL Server client expects.
#pragma once
#include "sampleserver/core/SqlError.h"

#include <QList>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace embedded {

class SqlStatement {
public:
    // Throws SqlError when the statement cannot be prepared.
    SqlStatement(sqlite3 *db, const QString &sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    void bind(int index, const QVariant &value);  // 1-based
    void bindAll(const QList<QVariant> &values);
    int parameterCount() const;
    // True while rows come; throws SqlError on failure.
    bool step();
    int columnCount() const;
    QVariant value(int col) const;
    QString columnName(int col) const;
    QString declType(int col) const;
    QString originTable(int col) const;
    QString originColumn(int col) const;
    QString originDatabase(int col) const;
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

QString sqliteMessage(sqlite3 *db);
// T-SQL flavoured text for a SQLite error message.
QString mapSqliteError(const QString &message);
QVariant valueFromSqlite(sqlite3_value *v);
void resultToSqlite(sqlite3_context *ctx, const QVariant &v);

} // namespace embedded
