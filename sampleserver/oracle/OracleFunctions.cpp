#include "sampleserver/oracle/OracleFunctions.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>
#include <sqlite3.h>

namespace oracle {

namespace {

bool isNull(sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// Oracle keeps no empty strings: '' is NULL.
bool isOracleNull(sqlite3_value *v)
{
    return isNull(v) || (sqlite3_value_type(v) == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

void nvl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, isOracleNull(argv[0]) ? argv[1] : argv[0]);
}

void nvl2(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, isOracleNull(argv[0]) ? argv[2] : argv[1]);
}

// DECODE(expr, search, result [, search, result]… [, default]): the first search equal to expr, where two
// NULLs are equal; else the default, else NULL.
void decode(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 3) {
        sqlite3_result_error(ctx, "ORA-00938: not enough arguments for function", -1);
        return;
    }
    sqlite3_value *expr = argv[0];
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        sqlite3_value *search = argv[i];
        bool same = false;
        if (isOracleNull(expr) || isOracleNull(search)) {
            same = isOracleNull(expr) && isOracleNull(search);
        } else {
            const int te = sqlite3_value_numeric_type(expr);
            const int ts = sqlite3_value_numeric_type(search);
            if ((te == SQLITE_INTEGER || te == SQLITE_FLOAT) && (ts == SQLITE_INTEGER || ts == SQLITE_FLOAT))
                same = sqlite3_value_double(expr) == sqlite3_value_double(search);
            else
                same = QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(expr))) ==
                       QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(search)));
        }
        if (same) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    if (i < argc)
        sqlite3_result_value(ctx, argv[i]);
    else
        sqlite3_result_null(ctx);
}

QString valueText(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray t = text.toUtf8();
    sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context *ctx, const QString &text)
{
    const QByteArray t = text.toUtf8();
    sqlite3_result_error(ctx, t.constData(), int(t.size()));
}

// One element of a date format: its Oracle name and its width in TO_DATE input (0: letters, read as a word).
struct DateElement {
    const char *name;
    int digits;
};
// Longest names first, so that HH24 is not read as HH then 24.
constexpr DateElement kElements[] = {{"YYYY", 4}, {"MONTH", 0}, {"HH24", 2}, {"HH12", 2}, {"MON", 0}, {"DAY", 0},
                                     {"YY", 2},   {"MM", 2},     {"DD", 2},   {"HH", 2},   {"MI", 2},  {"SS", 2},
                                     {"DY", 0}};

const DateElement *elementAt(QStringView format, qsizetype i)
{
    for (const DateElement &e : kElements)
        if (format.sliced(i).startsWith(QLatin1String(e.name), Qt::CaseInsensitive))
            return &e;
    return nullptr;
}

bool isLiteral(QChar c) { return !c.isLetterOrNumber() && c != QLatin1Char('"'); }

// TO_CHAR of a date with an Oracle format; false for an element it does not know.
bool formatDate(const QDateTime &when, QStringView format, QString *out)
{
    const QLocale c = QLocale::c();
    for (qsizetype i = 0; i < format.size();) {
        if (format[i] == QLatin1Char('"')) {
            const qsizetype end = format.indexOf(QLatin1Char('"'), i + 1);
            *out += format.sliced(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        if (isLiteral(format[i])) {
            *out += format[i++];
            continue;
        }
        const DateElement *e = elementAt(format, i);
        if (!e)
            return false;
        const QString name = QLatin1String(e->name);
        const QDate d = when.date();
        const QTime t = when.time();
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        if (name == QLatin1String("YYYY"))
            *out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        else if (name == QLatin1String("YY"))
            *out += two(d.year() % 100);
        else if (name == QLatin1String("MM"))
            *out += two(d.month());
        else if (name == QLatin1String("DD"))
            *out += two(d.day());
        else if (name == QLatin1String("HH24"))
            *out += two(t.hour());
        else if (name == QLatin1String("HH") || name == QLatin1String("HH12"))
            *out += two(t.hour() % 12 == 0 ? 12 : t.hour() % 12);
        else if (name == QLatin1String("MI"))
            *out += two(t.minute());
        else if (name == QLatin1String("SS"))
            *out += two(t.second());
        else if (name == QLatin1String("MON"))
            *out += c.monthName(d.month(), QLocale::ShortFormat).toUpper();
        else if (name == QLatin1String("MONTH"))
            *out += c.monthName(d.month()).toUpper().leftJustified(9);
        else if (name == QLatin1String("DY"))
            *out += c.dayName(d.dayOfWeek(), QLocale::ShortFormat).toUpper();
        else
            *out += c.dayName(d.dayOfWeek()).toUpper().leftJustified(9);
        i += name.size();
    }
    return true;
}

// TO_DATE of text with an Oracle format (numbers and MON); an invalid QDateTime when the text does not fit.
QDateTime parseDate(QStringView text, QStringView format)
{
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool twelve = false;
    qsizetype p = 0;
    for (qsizetype i = 0; i < format.size();) {
        if (isLiteral(format[i])) {
            if (p >= text.size() || text[p] != format[i])
                return {};
            ++p;
            ++i;
            continue;
        }
        const DateElement *e = elementAt(format, i);
        if (!e)
            return {};
        const QString name = QLatin1String(e->name);
        i += name.size();
        if (name == QLatin1String("MON")) {
            const QStringView word = text.sliced(p).left(3);
            month = 0;
            for (int m = 1; m <= 12; ++m)
                if (word.compare(QLocale::c().monthName(m, QLocale::ShortFormat), Qt::CaseInsensitive) == 0)
                    month = m;
            if (month == 0)
                return {};
            p += 3;
            continue;
        }
        if (e->digits == 0)
            return {};
        qsizetype q = p;
        while (q < text.size() && q - p < e->digits && text[q].isDigit())
            ++q;
        if (q == p)
            return {};
        const int v = text.sliced(p, q - p).toInt();
        p = q;
        if (name == QLatin1String("YYYY"))
            year = v;
        else if (name == QLatin1String("YY"))
            year = 2000 + v;
        else if (name == QLatin1String("MM"))
            month = v;
        else if (name == QLatin1String("DD"))
            day = v;
        else if (name == QLatin1String("HH24"))
            hour = v;
        else if (name == QLatin1String("HH") || name == QLatin1String("HH12"))
            hour = v, twelve = true;
        else if (name == QLatin1String("MI"))
            minute = v;
        else if (name == QLatin1String("SS"))
            second = v;
    }
    if (p != text.size())
        return {};
    if (twelve && (hour < 1 || hour > 12))
        return {};
    const QDateTime when(QDate(year, month, day), QTime(hour, minute, second));
    return when.isValid() ? when : QDateTime();
}

constexpr auto kStored = "yyyy-MM-dd HH:mm:ss";

void toChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1 || sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        resultText(ctx, valueText(argv[0]));
        return;
    }
    const QDateTime when = QDateTime::fromString(valueText(argv[0]), QLatin1String(kStored));
    if (!when.isValid()) {
        resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
        return;
    }
    QString out;
    if (!formatDate(when, valueText(argv[1]), &out)) {
        resultError(ctx, QStringLiteral("ORA-01821: date format not recognized"));
        return;
    }
    resultText(ctx, out);
}

void toDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isOracleNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString format = argc > 1 ? valueText(argv[1]) : QStringLiteral("DD-MON-YY");
    const QDateTime when = parseDate(valueText(argv[0]), format);
    if (!when.isValid()) {
        resultError(ctx, QStringLiteral("ORA-01861: literal does not match format string"));
        return;
    }
    resultText(ctx, when.toString(QLatin1String(kStored)));
}

void toNumber(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isOracleNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = valueText(argv[0]).trimmed();
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) {
        sqlite3_result_int64(ctx, whole);
        return;
    }
    const double real = text.toDouble(&ok);
    if (!ok) {
        resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
        return;
    }
    sqlite3_result_double(ctx, real);
}

// a || b || …: NULL counts as the empty string; when all are empty the result is NULL.
void concat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QByteArray out;
    for (int i = 0; i < argc; ++i)
        if (!isNull(argv[i]))
            out.append(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
    if (out.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// A text result, NULL when empty: Oracle has no empty strings.
void resultOracleText(sqlite3_context *ctx, const QString &text)
{
    if (text.isEmpty())
        sqlite3_result_null(ctx);
    else
        resultText(ctx, text);
}

// SUBSTR(s, position [, length]): position 0 counts as 1, a negative one counts back from the end; a length below
// 1 or a start past the end gives NULL.
void substr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (isOracleNull(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    const QString s = valueText(argv[0]);
    const qint64 position = qint64(sqlite3_value_double(argv[1]));
    const qint64 start = position > 0 ? position - 1 : position == 0 ? 0 : s.size() + position;
    if (start < 0 || start >= s.size()) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 length = s.size() - start;
    if (argc > 2)
        length = qMin(length, qint64(sqlite3_value_double(argv[2])));
    resultOracleText(ctx, length < 1 ? QString() : s.mid(start, length));
}

// REPLACE(s, search [, replacement]): no search leaves s; no replacement removes what is found.
void replace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isOracleNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = valueText(argv[0]);
    if (!isOracleNull(argv[1]))
        s.replace(valueText(argv[1]), argc > 2 && !isNull(argv[2]) ? valueText(argv[2]) : QString());
    resultOracleText(ctx, s);
}

// LTRIM, RTRIM (s [, set]) and TRIM(s): the characters of set (a blank by default) off one end or both.
template <bool Left, bool Right>
void trim(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isOracleNull(argv[0]) || (argc > 1 && isOracleNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = valueText(argv[0]);
    const QString set = argc > 1 ? valueText(argv[1]) : QStringLiteral(" ");
    qsizetype b = 0, e = s.size();
    while (Left && b < e && set.contains(s[b]))
        ++b;
    while (Right && e > b && set.contains(s[e - 1]))
        --e;
    resultOracleText(ctx, s.mid(b, e - b));
}

// The stored date a value holds; invalid when it holds none.
QDateTime storedDate(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_TEXT ? QDateTime::fromString(valueText(v), QLatin1String(kStored)) : QDateTime();
}

void resultDate(sqlite3_context *ctx, const QDateTime &when) { resultText(ctx, when.toString(QLatin1String(kStored))); }

bool isLastDay(QDate d) { return d.day() == d.daysInMonth(); }

// ADD_MONTHS(d, n): the same day n months on; the last day of a month, or a day the new month lacks, gives the
// new month's last day.
void addMonths(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isOracleNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime when = storedDate(argv[0]);
    if (!when.isValid()) {
        resultError(ctx, QStringLiteral("ORA-01861: literal does not match format string"));
        return;
    }
    const QDate d = when.date();
    const QDate first = QDate(d.year(), d.month(), 1).addMonths(int(sqlite3_value_int64(argv[1])));
    const int day = isLastDay(d) ? first.daysInMonth() : qMin(d.day(), first.daysInMonth());
    resultDate(ctx, QDateTime(QDate(first.year(), first.month(), day), when.time()));
}

// MONTHS_BETWEEN(d1, d2): whole months when both days are the same or both the last of their months, else with
// the rest counted in 31-day months, time of day included.
void monthsBetween(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isOracleNull(argv[0]) || isOracleNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime a = storedDate(argv[0]), b = storedDate(argv[1]);
    if (!a.isValid() || !b.isValid()) {
        resultError(ctx, QStringLiteral("ORA-01861: literal does not match format string"));
        return;
    }
    const int months = (a.date().year() - b.date().year()) * 12 + a.date().month() - b.date().month();
    if (a.date().day() == b.date().day() || (isLastDay(a.date()) && isLastDay(b.date()))) {
        sqlite3_result_int64(ctx, months);
        return;
    }
    const double seconds = (a.date().day() - b.date().day()) * 86400.0 + b.time().secsTo(a.time());
    sqlite3_result_double(ctx, months + seconds / (31 * 86400.0));
}

// TRUNC(date [, format]) to the day, or to the month, year, hour or minute the format names; TRUNC(n [, places])
// of a number toward zero.
void truncate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isOracleNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime when = storedDate(argv[0]);
    if (when.isValid()) {
        const QString f = argc > 1 ? valueText(argv[1]).trimmed().toUpper() : QStringLiteral("DD");
        const QDate d = when.date();
        const QTime t = when.time();
        if (f == QLatin1String("DD") || f == QLatin1String("DDD") || f == QLatin1String("J"))
            resultDate(ctx, QDateTime(d, QTime(0, 0)));
        else if (f == QLatin1String("MM") || f == QLatin1String("MON") || f == QLatin1String("MONTH"))
            resultDate(ctx, QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0)));
        else if (QStringList({"YYYY", "YYY", "YY", "Y", "YEAR", "SYYYY"}).contains(f))
            resultDate(ctx, QDateTime(QDate(d.year(), 1, 1), QTime(0, 0)));
        else if (f == QLatin1String("HH") || f == QLatin1String("HH24") || f == QLatin1String("HH12"))
            resultDate(ctx, QDateTime(d, QTime(t.hour(), 0)));
        else if (f == QLatin1String("MI"))
            resultDate(ctx, QDateTime(d, QTime(t.hour(), t.minute())));
        else
            resultError(ctx, QStringLiteral("ORA-01821: date format not recognized"));
        return;
    }
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
        resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
        return;
    }
    const int places = argc > 1 ? int(qBound(qint64(-30), qint64(sqlite3_value_int64(argv[1])), qint64(30))) : 0;
    if (type == SQLITE_INTEGER && places >= 0) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
    const double scale = std::pow(10.0, places);
    const double cut = std::trunc(sqlite3_value_double(argv[0]) * scale) / scale;
    if (places <= 0 && std::abs(cut) < 9e15)
        sqlite3_result_int64(ctx, qint64(cut));
    else
        sqlite3_result_double(ctx, cut);
}

// UPPER and LOWER of every alphabet, not only of ASCII letters as SQLite's own; one letter gives one letter, so
// that ß stays ß as in Oracle.
template <char32_t (*Map)(char32_t)>
void mapCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QList<uint> points = valueText(argv[0]).toUcs4();
    for (uint &c : points)
        c = Map(c);
    resultOracleText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size()));
}

// INITCAP: the first letter of each word in capitals, the rest in small letters; words are runs of letters and
// digits.
void initcap(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = valueText(argv[0]).toLower();
    bool inWord = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isSurrogate())
            continue;
        const bool letter = s[i].isLetterOrNumber();
        if (letter && !inWord)
            s[i] = s[i].toUpper();
        inWord = letter;
    }
    resultOracleText(ctx, s);
}

RownumCounters *counters(sqlite3_context *ctx) { return static_cast<RownumCounters *>(sqlite3_user_data(ctx)); }
quint32 block(sqlite3_value *v) { return quint32(sqlite3_value_int64(v)); }

void rownumPeek(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int64(ctx, counters(ctx)->taken.value(block(argv[0])) + 1);
}

void rownumTake(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const bool passes = !isNull(argv[1]) && sqlite3_value_int64(argv[1]) != 0;
    if (passes)
        ++counters(ctx)->taken[block(argv[0])];
    sqlite3_result_int(ctx, passes ? 1 : 0);
}

void rownumNow(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int64(ctx, counters(ctx)->taken.value(block(argv[0])));
}

void rownumReset(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    counters(ctx)->taken.remove(block(argv[0]));
    sqlite3_result_int(ctx, -1);
}

void sysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    sqlite3_result_text(ctx, now.constData(), int(now.size()), SQLITE_TRANSIENT);
}

} // namespace

bool RegisterFunctions(sqlite3 *db)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function(db, "NVL", 2, flags, nullptr, nvl, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "NVL2", 3, flags, nullptr, nvl2, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "DECODE", -1, flags, nullptr, decode, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "TO_CHAR", 1, flags, nullptr, toChar, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "TO_CHAR", 2, flags, nullptr, toChar, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "TO_DATE", 1, flags, nullptr, toDate, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "TO_DATE", 2, flags, nullptr, toDate, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "TO_NUMBER", 1, flags, nullptr, toNumber, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "SYSDATE", 0, SQLITE_UTF8, nullptr, sysdate, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "ORA$CONCAT", -1, flags, nullptr, concat, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "SUBSTR", 2, flags, nullptr, substr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "SUBSTR", 3, flags, nullptr, substr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "REPLACE", 2, flags, nullptr, replace, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "REPLACE", 3, flags, nullptr, replace, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "TRIM", 1, flags, nullptr, trim<true, true>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "LTRIM", 1, flags, nullptr, trim<true, false>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "LTRIM", 2, flags, nullptr, trim<true, false>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "RTRIM", 1, flags, nullptr, trim<false, true>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "RTRIM", 2, flags, nullptr, trim<false, true>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "ADD_MONTHS", 2, flags, nullptr, addMonths, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "MONTHS_BETWEEN", 2, flags, nullptr, monthsBetween, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "TRUNC", 1, flags, nullptr, truncate, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "TRUNC", 2, flags, nullptr, truncate, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "UPPER", 1, flags, nullptr, mapCase<QChar::toUpper>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "LOWER", 1, flags, nullptr, mapCase<QChar::toLower>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "INITCAP", 1, flags, nullptr, initcap, nullptr, nullptr) == SQLITE_OK;
}

bool RegisterRownum(sqlite3 *db, RownumCounters *c)
{
    // Not deterministic: SQLite must call them row by row, in the order the rewrite puts them.
    return sqlite3_create_function(db, "ROWNUM$PEEK", 1, SQLITE_UTF8, c, rownumPeek, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "ROWNUM$TAKE", 2, SQLITE_UTF8, c, rownumTake, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "ROWNUM$NOW", 1, SQLITE_UTF8, c, rownumNow, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "ROWNUM$RESET", 1, SQLITE_UTF8, c, rownumReset, nullptr, nullptr) == SQLITE_OK;
}

} // namespace oracle
