// The Oracle functions SQLite lacks, registered on a connection: NVL, NVL2, DECODE, TO_CHAR, TO_DATE, TO_NUMBER
// and SYSDATE. Dates are stored as text "YYYY-MM-DD HH24:MI:SS".
#pragma once

struct sqlite3;

namespace oracle {

// false when SQLite refused a registration.
bool RegisterFunctions(sqlite3 *db);

} // namespace oracle
