// One SQLite statement run to its end with bound values, for the engine's own bookkeeping.
#pragma once
#include <QList>
#include <QString>
#include <QVariant>

struct sqlite3;

namespace embedded {

// "" or SQLite's error. Strings bind as text, byte arrays as blobs, null values as NULL, the rest as integers;
// rows, when given, receives what the statement returns.
QString Run(sqlite3 *db, const QString &sql, const QVariantList &binds = {}, QList<QVariantList> *rows = nullptr);

} // namespace embedded
