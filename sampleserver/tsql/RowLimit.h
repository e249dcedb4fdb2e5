// SET ROWCOUNT for data changes: while a RowLimit lives, statements on one table change at most n rows; the
// rows past the limit are skipped, as the server stops there.
#pragma once
#include <QString>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace embedded {

class Session;

class RowLimit {
public:
    // action is INSERT, UPDATE or DELETE; n > 0.
    RowLimit(Session &s, const QString &schema, const QString &table, const QString &action, qint64 n);
    ~RowLimit();
    RowLimit(const RowLimit &) = delete;
    RowLimit &operator=(const RowLimit &) = delete;

private:
    Session &m_s;
    qint64 m_limit;
    qint64 m_seen = 0;
    bool m_active = false;
    static void next(sqlite3_context *ctx, int argc, sqlite3_value **argv);
};

} // namespace embedded
