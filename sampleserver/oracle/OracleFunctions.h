// The Oracle functions SQLite lacks, registered on a connection: NVL, NVL2, DECODE, TO_CHAR, TO_DATE, TO_NUMBER
// and SYSDATE, ORA$CONCAT for ||, and SUBSTR, REPLACE, TRIM, LTRIM, RTRIM, UPPER, LOWER as Oracle has them (an empty result is
// NULL), INITCAP, ADD_MONTHS, MONTHS_BETWEEN and TRUNC. Dates are stored as text "YYYY-MM-DD HH24:MI:SS".
#pragma once
#include <QHash>

struct sqlite3;

namespace oracle {

// false when SQLite refused a registration.
bool RegisterFunctions(sqlite3 *db);

// The rows each query block has counted for ROWNUM in the running statement (see RewriteRownum).
struct RownumCounters {
    QHash<quint32, qint64> taken;
};

// ROWNUM$PEEK(block) the number the next row would get, ROWNUM$TAKE(block, passes) counts a row that passes,
// ROWNUM$NOW(block) the number of the row just counted, ROWNUM$RESET(block) starts the block again and gives -1
// (no limit). counters outlives the connection.
bool RegisterRownum(sqlite3 *db, RownumCounters *counters);

} // namespace oracle
