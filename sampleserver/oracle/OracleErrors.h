// SQLite's error messages told the way an Oracle client reads them: ORA- numbers and texts.
#pragma once
#include <QString>

namespace oracle {

class Dictionary;

// The ORA- error for a message of SQLite; a message that already is one stays as it is, and one with no Oracle
// counterpart too. The dictionary names the keys and owners that SQLite's messages leave out.
QString OracleError(const QString &message, const Dictionary &dictionary);

} // namespace oracle
