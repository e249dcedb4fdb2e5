/*
 * Makes a statement on one table change at most m_limit rows. It adds a zero-argument SQL function
 * that counts the rows it is asked about, and a temporary BEFORE trigger that skips every row once
 * that count passes the limit. The constructor registers the function before it creates the
 * trigger; the destructor drops the trigger first and then removes the function.
 */
#include "sampleserver/tsql/RowLimit.h"
#include "sampleserver/tsql/Session.h"
#include "sampleserver/core/SqliteUtil.h"

#include <sqlite3.h>

namespace embedded {

namespace {
const char *kFunction = "__row_limit_next";
const QString kTrigger = QStringLiteral("__row_limit");
} // namespace

void RowLimit::next(sqlite3_context *ctx, int, sqlite3_value **)
{
    auto *self = static_cast<RowLimit *>(sqlite3_user_data(ctx));
    // Counts each row the trigger checks. With n = 3, the first three calls give 0 and the fourth
    // gives 1, so every row from the fourth on is ignored.
    sqlite3_result_int(ctx, ++self->m_seen > self->m_limit ? 1 : 0);
}

RowLimit::RowLimit(Session &s, const QString &schema, const QString &table, const QString &action, qint64 n)
    : m_s(s), m_limit(n)
{
    if (sqlite3_create_function_v2(s.db(), kFunction, 0, SQLITE_UTF8, this, &RowLimit::next, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
        throw SqlError{QStringLiteral("SET ROWCOUNT cannot limit this statement on the embedded server.")};
    m_active = true;
    try {
        // RAISE(IGNORE) in a BEFORE trigger leaves the row alone and goes on with the next one.
        s.exec(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE %2 ON %3.%4 WHEN %5() BEGIN SELECT RAISE(IGNORE); END")
                   .arg(sqlIdent(kTrigger), action, sqlIdent(schema), sqlIdent(table), QLatin1String(kFunction)));
    } catch (...) {
        // Unregisters the function so the connection keeps no pointer to this object once the
        // constructor has failed.
        sqlite3_create_function_v2(s.db(), kFunction, 0, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
        throw;
    }
}

RowLimit::~RowLimit()
{
    if (!m_active)
        return;
    try {
        m_s.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(sqlIdent(kTrigger)));
    } catch (const SqlError &) {
    }
    sqlite3_create_function_v2(m_s.db(), kFunction, 0, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace embedded
