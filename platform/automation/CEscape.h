// C-style escapes so that any text fits on one line: \r \n \t \\ \xNN (and \uNNNN beyond Latin-1).
#pragma once
#include <QString>

namespace automation {
QString cEscape(const QString &s);
QString cUnescape(const QString &s);
} // namespace automation
