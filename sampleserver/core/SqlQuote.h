// Names and texts written into SQL that SQLite runs: a name in double quotes and a text in single quotes, the
// quote doubled inside, so that no name or text changes what the statement does.
#pragma once
#include <QString>

namespace embedded {

QString sqlIdent(const QString &name);
QString sqlString(const QString &text);

} // namespace embedded
