// The T-SQL functions, the LIKE operator and the case-insensitive collation, registered on each SQLite
// connection of the embedded server.
#pragma once
#include <QtGlobal>

struct sqlite3;

namespace embedded {

class Session;

void registerFunctions(sqlite3 *db, Session *session);
// How many LIKE patterns have been compiled in this process: a constant pattern is compiled once a statement.
qint64 likePatternCompilations();

} // namespace embedded
