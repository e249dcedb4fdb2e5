// Values of a stepped statement turned straight into what a client receives for the column's SQL Server type.
#pragma once
#include "sampleserver/core/SqlTypes.h"

#include <QDateTime>
#include <QVariant>

struct sqlite3_stmt;

namespace embedded {

// The value of column col of the current row, converted for type (a known type). Integers that do not fit an
// int, smallint or tinyint column throw SqlError, as SQL Server reports the overflow.
QVariant ColumnOutputValue(sqlite3_stmt *stmt, int col, const TType &type);

// The range check of an integer column; throws SqlError when value does not fit.
void CheckIntegerRange(qint64 value, const TType &type);

// A wall-clock date and time in the local zone. The zone's offset is looked up once per hour of a day and
// kept, so that a column of datetimes does not ask the zone for every value.
QDateTime LocalDateTime(QDate date, QTime time);

} // namespace embedded
