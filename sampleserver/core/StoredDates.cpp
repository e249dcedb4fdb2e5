/*
 * Turns the datetime text both servers store into a typed cell. ParseStoredDateTime checks the
 * text against one fixed pattern and splits it into a QDate and QTime. LocalOffset finds the local
 * zone's UTC offset for that hour, through a cache owned by each thread. StoredDateTimeCell joins
 * the two: a DateTime cell when the offset is known, or a Variant cell holding a QDateTime when
 * the zone skips that wall time.
 */
#include "sampleserver/core/StoredDates.h"

#include <QHash>

namespace embedded {

bool ParseStoredDateTime(const unsigned char *s, int n, QDate *date, QTime *time)
{
    // Only the two lengths with and without milliseconds pass; for 19 characters the loop stops
    // before ".ddd", so the pattern's tail is never compared.
    if (!s || (n != 23 && n != 19))
        return false;
    static const char pattern[] = "dddd-dd-dd dd:dd:dd.ddd";
    for (int i = 0; i < n; ++i) {
        const bool digit = s[i] >= '0' && s[i] <= '9';
        if (pattern[i] == 'd' ? !digit : s[i] != pattern[i])
            return false;
    }
    auto num = [s](int from, int len) {
        int v = 0;
        for (int i = from; i < from + len; ++i)
            v = v * 10 + (s[i] - '0');
        return v;
    };
    const int h = num(11, 2), mi = num(14, 2), sec = num(17, 2);
    // Only the time parts are range-checked here; a bad date such as month 13 or 31 February is
    // caught by QDate::isValid at the end.
    if (h > 23 || mi > 59 || sec > 59)
        return false;
    *date = QDate(num(0, 4), num(5, 2), num(8, 2));
    *time = QTime(h, mi, sec, n == 23 ? num(20, 3) : 0);
    return date->isValid();
}

bool LocalOffset(QDate date, QTime time, int *offsetSeconds)
{
    // One session reads on one thread; the cache is the thread's own.
    thread_local QHash<qint64, int> offsets;
    // All times within one hour of one day share a key, for example Julian day 2460000 at 14:xx
    // gives 2460000 * 24 + 14 = 59040014.
    const qint64 key = date.toJulianDay() * 24 + time.hour();
    auto it = offsets.constFind(key);
    if (it == offsets.constEnd()) {
        // Dropping the whole cache past 100000 entries keeps its size bounded without tracking
        // which entries are old.
        if (offsets.size() > 100000)
            offsets.clear();
        const QDateTime local(date, QTime(time.hour(), 0));
        // When the local time is invalid or Qt moves it to another hour, as it may for a wall time
        // in a gap, nothing is cached and false goes back.
        if (!local.isValid() || local.time().hour() != time.hour())
            return false;
        it = offsets.insert(key, local.offsetFromUtc());
    }
    *offsetSeconds = *it;
    return true;
}

bool StoredDateTimeCell(const unsigned char *s, int n, ado::Cell *cell)
{
    QDate date;
    QTime time;
    if (!ParseStoredDateTime(s, n, &date, &time))
        return false;
    int offset = 0;
    if (!LocalOffset(date, time, &offset)) {
        // A wall time the zone skips (a change to summer time) is left to Qt.
        cell->value = QVariant(QDateTime(date, time));
        cell->kind = ado::Cell::Variant;
        return true;
    }
    // The cell holds the Julian day in number, the milliseconds since midnight in msecs and the
    // UTC offset in seconds in extra.
    cell->number = date.toJulianDay();
    cell->msecs = time.msecsSinceStartOfDay();
    cell->extra = offset;
    cell->kind = ado::Cell::DateTime;
    return true;
}

} // namespace embedded
