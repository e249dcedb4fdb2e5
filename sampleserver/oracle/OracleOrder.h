// How the Oracle-flavoured server orders values. A NUMBER comes in three forms (integer, double, key text; see
// OracleValues.h) which SQLite would order by form before value, so every ordering goes through these functions:
// ORA$CMP(a, b) for <, <=, >, >= and BETWEEN, ORA$SORT(x) for ORDER BY, and MIN and MAX (ORA$WMIN and ORA$WMAX
// over a window).
#pragma once

struct sqlite3;

namespace oracle {

bool RegisterOrderFunctions(sqlite3 *db);

} // namespace oracle
