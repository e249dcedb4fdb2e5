// The Oracle functions SQLite lacks, registered on a connection: NVL, NVL2, DECODE, TO_CHAR, TO_DATE, TO_NUMBER
// and SYSDATE, ORA$CONCAT for ||, and SUBSTR, REPLACE, TRIM, LTRIM, RTRIM, UPPER, LOWER as Oracle has them (an empty result is
// NULL), INITCAP, ADD_MONTHS, MONTHS_BETWEEN and TRUNC. Dates are stored as text "YYYY-MM-DD HH24:MI:SS".
#pragma once
#include <QList>
#include <QPair>

struct sqlite3;

namespace oracle {

// false when SQLite refused a registration.
bool RegisterFunctions(sqlite3 *db);

// The rows each query block has counted for ROWNUM in the running statement (see RewriteRownum).
// A statement has a few blocks, and each row asks for one: a short list searched from its newest end costs less
// than a hash.
class RownumCounters {
public:
    qint64 value(quint32 block) const
    {
        for (qsizetype i = m_counts.size() - 1; i >= 0; --i)
            if (m_counts[i].first == block)
                return m_counts[i].second;
        return 0;
    }
    qint64 &count(quint32 block)
    {
        for (qsizetype i = m_counts.size() - 1; i >= 0; --i)
            if (m_counts[i].first == block)
                return m_counts[i].second;
        m_counts.append({block, 0});
        return m_counts.last().second;
    }
    void remove(quint32 block)
    {
        m_counts.removeIf([block](const QPair<quint32, qint64> &c) { return c.first == block; });
    }
    void clear() { m_counts.clear(); }

private:
    QList<QPair<quint32, qint64>> m_counts;
};

// ROWNUM$PEEK(block) the number the next row would get, ROWNUM$TAKE(block, passes) counts a row that passes,
// ROWNUM$NOW(block) the number of the row just counted, ROWNUM$RESET(block) starts the block again and gives -1
// (no limit). counters outlives the connection.
bool RegisterRownum(sqlite3 *db, RownumCounters *counters);

} // namespace oracle
