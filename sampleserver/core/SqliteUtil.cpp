/*
 * Wraps SQLite statements so engine code deals in QVariant values and SQL Server error messages.
 * SqlStatement prepares in its constructor and finalizes in its destructor. Callers bind values,
 * call step until it returns false, and read columns while a row is current. Failures in prepare
 * and step are thrown as SqlError, with SQLite's message reworded by mapSqliteError.
 * valueFromSqlite and resultToSqlite carry values into and out of SQLite function callbacks by the
 * same type rules as binding.
 */
#include "sampleserver/core/SqliteUtil.h"
#include "sampleserver/core/SqlTypes.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace embedded {

// A constructor that throws never runs the destructor, so a partly prepared statement is finalized
// here before SqlError is thrown. The message is read first, while it still belongs to this
// prepare.
SqlStatement::SqlStatement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = sqliteMessage(db);
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw SqlError{mapSqliteError(msg), 0};
    }
}

SqlStatement::~SqlStatement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

// Indexes are 1-based. Tests run in the order null, integer, real, blob, so a value binds as the
// first engine kind it matches. A QDateTime reaching the later branch becomes canonical text,
// which sorts in time order; anything else binds as its toString text.
void SqlStatement::bind(int index, const QVariant &v)
{
    if (!m_stmt)
        return;
    if (isNullValue(v)) {
        sqlite3_bind_null(m_stmt, index);
    } else if (isIntegerValue(v)) {
        sqlite3_bind_int64(m_stmt, index, v.toLongLong());
    } else if (isRealValue(v)) {
        sqlite3_bind_double(m_stmt, index, v.toDouble());
    } else if (isBlobValue(v)) {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes before the local QByteArray is destroyed.
        sqlite3_bind_blob(m_stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    } else if (v.metaType().id() == QMetaType::QDateTime) {
        const QByteArray t = canonicalDateTime(v.toDateTime()).toUtf8();
        sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
}

// values[0] goes to parameter 1. Parameters beyond values.size() keep what was bound before, NULL
// on a fresh statement.
void SqlStatement::bindAll(const QList<QVariant> &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

int SqlStatement::parameterCount() const { return m_stmt ? sqlite3_bind_parameter_count(m_stmt) : 0; }

// Returns true while a row is current, and false at the end or when no statement was prepared. An
// interrupted step is reported as the server's timeout text. Any other error keeps SQLite's raw
// message in detail beside the mapped one.
bool SqlStatement::step()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString msg = sqliteMessage(m_db);
    if (rc == SQLITE_INTERRUPT)
        throw SqlError{QStringLiteral("Timeout expired. The timeout period elapsed prior to completion of the "
                                      "operation."), 0};
    SqlError e{mapSqliteError(msg), 0};
    e.detail = msg;
    throw e;
}

int SqlStatement::columnCount() const { return m_stmt ? sqlite3_column_count(m_stmt) : 0; }

// Converts by the storage class of the current cell, not by the declared column type. Only
// meaningful after step returned true.
QVariant SqlStatement::value(int col) const
{
    switch (sqlite3_column_type(m_stmt, col)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, col));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col)),
                                          sqlite3_column_bytes(m_stmt, col)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, col)),
                                   sqlite3_column_bytes(m_stmt, col)));
    default:
        return QVariant();
    }
}

QString SqlStatement::columnName(int col) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, col)); }

// This and the origin lookups below return a null QString when SQLite gives no name, as for
// expression columns.
QString SqlStatement::declType(int col) const
{
    const char *d = sqlite3_column_decltype(m_stmt, col);
    return d ? QString::fromUtf8(d) : QString();
}

QString SqlStatement::originTable(int col) const
{
    const char *d = sqlite3_column_table_name(m_stmt, col);
    return d ? QString::fromUtf8(d) : QString();
}

QString SqlStatement::originColumn(int col) const
{
    const char *d = sqlite3_column_origin_name(m_stmt, col);
    return d ? QString::fromUtf8(d) : QString();
}

QString SqlStatement::originDatabase(int col) const
{
    const char *d = sqlite3_column_database_name(m_stmt, col);
    return d ? QString::fromUtf8(d) : QString();
}

QString sqliteMessage(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// Patterns are tried in order, and a message none matches is returned unchanged. For example, "no
// such table: main.Orders" drops the one-word schema prefix and becomes "Invalid object name
// 'Orders'.".
QString mapSqliteError(const QString &m)
{
    static const QRegularExpression noTable(QStringLiteral(R"(^no such table: (?:\w+\.)?(.+)$)"));
    // The greedy prefix removes everything up to the last dot, so "no such column: t.Name" yields
    // 'Name'.
    static const QRegularExpression noColumn(QStringLiteral(R"(^no such column: (?:.*\.)?(.+)$)"));
    // Only the table before the first dot is kept: "UNIQUE constraint failed: Orders.Id" names
    // object 'Orders'.
    static const QRegularExpression unique(QStringLiteral(R"(^UNIQUE constraint failed: ([^.]+)\.)"));
    // Captures table then column; the server text names the column first, so the captures are
    // swapped in arg.
    static const QRegularExpression notNull(QStringLiteral(R"(^NOT NULL constraint failed: ([^.]+)\.(.+)$)"));
    static const QRegularExpression check(QStringLiteral(R"(^CHECK constraint failed: (.+)$)"));
    static const QRegularExpression ambiguous(QStringLiteral(R"(^ambiguous column name: (?:.*\.)?(.+)$)"));
    static const QRegularExpression values(QStringLiteral(R"(^table .* has \d+ values for \d+ columns$)"));
    static const QRegularExpression syntax(QStringLiteral(R"x(^near "(.*)": syntax error$)x"));
    static const QRegularExpression noFunction(QStringLiteral(R"(^no such function: (.+)$)"));
    QRegularExpressionMatch x;
    QString out = m;
    if ((x = noTable.match(m)).hasMatch())
        out = QStringLiteral("Invalid object name '%1'.").arg(x.captured(1));
    else if ((x = noColumn.match(m)).hasMatch())
        out = QStringLiteral("Invalid column name '%1'.").arg(x.captured(1));
    else if ((x = unique.match(m)).hasMatch())
        out = QStringLiteral("Violation of PRIMARY KEY or UNIQUE constraint. Cannot insert duplicate key in object "
                             "'%1'. The statement has been terminated.").arg(x.captured(1));
    else if ((x = notNull.match(m)).hasMatch())
        out = QStringLiteral("Cannot insert the value NULL into column '%1', table '%2'; column does not allow "
                             "nulls. The statement has been terminated.").arg(x.captured(2), x.captured(1));
    else if ((x = check.match(m)).hasMatch())
        out = QStringLiteral("The statement conflicted with the CHECK constraint \"%1\". The statement has been "
                             "terminated.").arg(x.captured(1));
    else if (m.startsWith(QLatin1String("FOREIGN KEY constraint failed")))
        out = QStringLiteral("The statement conflicted with a FOREIGN KEY constraint. The statement has been "
                             "terminated.");
    else if ((x = ambiguous.match(m)).hasMatch())
        out = QStringLiteral("Ambiguous column name '%1'.").arg(x.captured(1));
    else if (values.match(m).hasMatch())
        out = QStringLiteral("Insert Error: Column name or number of supplied values does not match table "
                             "definition.");
    else if ((x = syntax.match(m)).hasMatch())
        out = QStringLiteral("Incorrect syntax near '%1'.").arg(x.captured(1));
    else if ((x = noFunction.match(m)).hasMatch())
        out = QStringLiteral("'%1' is not a recognized function name.").arg(x.captured(1));
    else if (m == QLatin1String("parser stack overflow") || m.startsWith(QLatin1String("Expression tree is too large")))
        out = QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query or break it up "
                             "into smaller queries.");
    else if (m.startsWith(QLatin1String("database is locked")) || m.startsWith(QLatin1String("database table is locked")))
        out = QStringLiteral("The database is in use by another connection; try again.");
    return out;
}

// Reads an argument of a SQLite function callback by the same storage-class mapping as
// SqlStatement::value.
QVariant valueFromSqlite(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                          sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant();
    }
}

// Uses the same rules as SqlStatement::bind, so a function's result is stored and compared like a
// bound parameter.
void resultToSqlite(sqlite3_context *ctx, const QVariant &v)
{
    if (isNullValue(v)) {
        sqlite3_result_null(ctx);
    } else if (isIntegerValue(v)) {
        sqlite3_result_int64(ctx, v.toLongLong());
    } else if (isRealValue(v)) {
        sqlite3_result_double(ctx, v.toDouble());
    } else if (isBlobValue(v)) {
        const QByteArray b = v.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray t = v.metaType().id() == QMetaType::QDateTime ? canonicalDateTime(v.toDateTime()).toUtf8()
                                                                       : v.toString().toUtf8();
        sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
}

} // namespace embedded
