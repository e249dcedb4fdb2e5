// Values of a stepped statement turned straight into what a client receives for the column's SQL Server type.
#pragma once
#include "platform/data/Cell.h"
#include "sampleserver/core/SqlTypes.h"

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

} // namespace embedded
