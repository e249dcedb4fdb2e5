// The Oracle functions SQLite lacks, registered on a connection: NVL, NVL2, DECODE and SYSDATE.
#pragma once

struct sqlite3;

namespace oracle {

// false when SQLite refused a registration.
bool RegisterFunctions(sqlite3 *db);

} // namespace oracle
