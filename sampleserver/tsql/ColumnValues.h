// Values of a stepped statement turned straight into what a client receives for the column's SQL Server type.
#pragma once
#include "platform/data/Cell.h"
#include "sampleserver/core/SqlTypes.h"

#include <QDateTime>
#include <QVariant>

struct sqlite3_stmt;

namespace embedded {

// The value of column col of the current row, converted for type (a known type). Integers that do not fit an
// int, smallint or tinyint column throw SqlError, as SQL Server reports the overflow.
QVariant ColumnOutputValue(sqlite3_stmt *stmt, int col, const TType &type);
// The same value as a typed cell, without a QVariant for the common types: cell->toVariant() equals
// ColumnOutputValue. Text, bytes and keys point into the statement's row. Throws as ColumnOutputValue does.
void ColumnOutputCell(sqlite3_stmt *stmt, int col, const TType &type, ado::Cell *cell);

// The range check of an integer column; throws SqlError when value does not fit.
void CheckIntegerRange(qint64 value, const TType &type);

// The local zone's offset from UTC at a wall-clock date and time; false for a wall time the zone skips. The offset
// is looked up once per hour of a day and kept, so that a column of datetimes does not ask the zone for every value.
bool LocalOffset(QDate date, QTime time, int *offsetSeconds);

} // namespace embedded
