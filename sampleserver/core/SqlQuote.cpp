/*
 * Quotes a name or text for SQLite by wrapping it and doubling each quote inside, so ab"c becomes
 * "ab""c".
 */
#include "sampleserver/core/SqlQuote.h"

namespace embedded {

QString sqlIdent(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString sqlString(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace embedded
