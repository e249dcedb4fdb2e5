// The T-SQL functions, the LIKE operator and the case-insensitive collation, registered on each SQLite
// connection of the embedded server.
#pragma once

struct sqlite3;

namespace embedded {

class Session;

void registerFunctions(sqlite3 *db, Session *session);

} // namespace embedded
