#include "sampleserver/tsql/ColumnValues.h"
#include "platform/data/Decimal.h"
#include "sampleserver/tsql/Interpreter.h"
#include "sampleserver/core/SqliteUtil.h"

#include <QHash>
#include <sqlite3.h>

namespace embedded {

namespace {

// "yyyy-MM-dd HH:mm:ss.zzz" or without the milliseconds, as the server stores datetimes.
bool parseStoredDateTime(const unsigned char *s, int n, QDate *date, QTime *time)
{
    if (n != 23 && n != 19)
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
    if (h > 23 || mi > 59 || sec > 59)
        return false;
    *date = QDate(num(0, 4), num(5, 2), num(8, 2));
    *time = QTime(h, mi, sec, n == 23 ? num(20, 3) : 0);
    return date->isValid();
}

} // namespace

QDateTime LocalDateTime(QDate date, QTime time)
{
    // One session reads on one thread; the cache is the thread's own.
    thread_local QHash<qint64, int> offsets;
    const qint64 key = date.toJulianDay() * 24 + time.hour();
    auto it = offsets.constFind(key);
    if (it == offsets.constEnd()) {
        if (offsets.size() > 100000)
            offsets.clear();
        const QDateTime local(date, QTime(time.hour(), 0));
        // A wall time the zone skips (a change to summer time) is left to Qt.
        if (!local.isValid() || local.time().hour() != time.hour())
            return QDateTime(date, time);
        it = offsets.insert(key, local.offsetFromUtc());
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, *it);
}

void CheckIntegerRange(qint64 value, const TType &type)
{
    const TBase b = type.base;
    if (b != TBase::Int && b != TBase::SmallInt && b != TBase::TinyInt)
        return;
    const qint64 lo = b == TBase::Int ? -2147483648LL : b == TBase::SmallInt ? -32768 : 0;
    const qint64 hi = b == TBase::Int ? 2147483647LL : b == TBase::SmallInt ? 32767 : 255;
    if (value < lo || value > hi)
        throw SqlError{QStringLiteral("Arithmetic overflow error converting expression to data type %1.")
                           .arg(type.typeName()), 0};
}

QVariant ColumnOutputValue(sqlite3_stmt *stmt, int col, const TType &type)
{
    const int storage = sqlite3_column_type(stmt, col);
    if (storage == SQLITE_NULL)
        return QVariant();
    switch (type.base) {
    case TBase::TinyInt: case TBase::SmallInt: case TBase::Int:
        if (storage == SQLITE_INTEGER) {
            const qint64 v = sqlite3_column_int64(stmt, col);
            CheckIntegerRange(v, type);
            return QVariant(int(v));
        }
        break;
    case TBase::BigInt:
        if (storage == SQLITE_INTEGER)
            return QVariant(qlonglong(sqlite3_column_int64(stmt, col)));
        break;
    case TBase::Bit:
        if (storage == SQLITE_INTEGER)
            return QVariant(sqlite3_column_int64(stmt, col) != 0);
        break;
    case TBase::Float: case TBase::Real:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return QVariant(sqlite3_column_double(stmt, col));
        break;
    case TBase::DateTime: case TBase::SmallDateTime:
        if (storage == SQLITE_TEXT) {
            QDate date;
            QTime time;
            if (parseStoredDateTime(sqlite3_column_text(stmt, col), sqlite3_column_bytes(stmt, col), &date, &time))
                return LocalDateTime(date, time);
        }
        break;
    case TBase::Char: case TBase::VarChar: case TBase::Text: case TBase::NChar: case TBase::NVarChar:
    case TBase::NText:
        if (storage == SQLITE_TEXT) {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, col));
            const int n = sqlite3_column_bytes(stmt, col);
            // Exact numbers are kept in a marked text form; those go the long way.
            QString s = QString::fromUtf8(text, n);
            if (!Decimal::isKey(s))
                return QVariant(std::move(s));
        }
        break;
    case TBase::Binary: case TBase::VarBinary: case TBase::Image: case TBase::Timestamp:
        if (storage == SQLITE_BLOB)
            return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, col)),
                                       sqlite3_column_bytes(stmt, col)));
        break;
    default:
        break;
    }
    // Everything else (exact numbers, stored text of other types): the general conversion.
    QVariant raw;
    switch (storage) {
    case SQLITE_INTEGER: raw = QVariant(qint64(sqlite3_column_int64(stmt, col))); break;
    case SQLITE_FLOAT: raw = QVariant(sqlite3_column_double(stmt, col)); break;
    case SQLITE_TEXT:
        raw = QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                                         sqlite3_column_bytes(stmt, col)));
        break;
    default:
        raw = QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, col)),
                                  sqlite3_column_bytes(stmt, col)));
        break;
    }
    if (isIntegerValue(raw))
        CheckIntegerRange(raw.toLongLong(), type);
    return Interpreter::outputValue(raw, type);
}

} // namespace embedded
