// Datetimes as both servers store them ("yyyy-MM-dd HH:mm:ss[.zzz]"), read straight into typed cells.
#pragma once
#include "platform/data/Cell.h"

#include <QDateTime>

namespace embedded {

// A stored datetime's parts; false for any other text.
bool ParseStoredDateTime(const unsigned char *s, int n, QDate *date, QTime *time);

// The local zone's offset from UTC at a wall-clock date and time; false for a wall time the zone skips. The offset
// is looked up once per hour of a day and kept, so that a column of datetimes does not ask the zone for every value.
bool LocalOffset(QDate date, QTime time, int *offsetSeconds);

// A stored datetime as the local wall time it is; false (cell untouched) when the text is not one.
bool StoredDateTimeCell(const unsigned char *s, int n, ado::Cell *cell);

} // namespace embedded
