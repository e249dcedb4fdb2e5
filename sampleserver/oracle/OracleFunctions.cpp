#include "sampleserver/oracle/OracleFunctions.h"
#include "sampleserver/oracle/OracleFormats.h"
#include "sampleserver/oracle/OracleValues.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sqlite3.h>

namespace oracle {

namespace {

bool isNull(sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// Oracle keeps no empty strings: '' is NULL.
bool isOracleNull(sqlite3_value *v)
{
    return isNull(v) || (sqlite3_value_type(v) == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

// The result chosen among the possible results of NVL, NVL2 or DECODE: a date where any of them is a computed
// date (NVL(HIRED, SYSDATE) gives dates on every row).
void resultChosen(sqlite3_context *ctx, sqlite3_value *chosen, std::initializer_list<sqlite3_value *> results)
{
    QDateTime when;
    if (!IsComputedDate(chosen) && DateOf(chosen, &when) &&
        std::any_of(results.begin(), results.end(), [](sqlite3_value *v) { return IsComputedDate(v); }))
        return ResultDateValue(ctx, chosen);
    sqlite3_result_value(ctx, chosen);
}

void nvl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    resultChosen(ctx, isOracleNull(argv[0]) ? argv[1] : argv[0], {argv[0], argv[1]});
}

void nvl2(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    resultChosen(ctx, isOracleNull(argv[0]) ? argv[2] : argv[1], {argv[1], argv[2]});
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
            embedded::Decimal x, y;
            const int te = sqlite3_value_numeric_type(expr);
            const int ts = sqlite3_value_numeric_type(search);
            if (NumberValue(expr, &x) && NumberValue(search, &y))
                same = x.compare(y) == 0;
            else if ((te == SQLITE_INTEGER || te == SQLITE_FLOAT) && (ts == SQLITE_INTEGER || ts == SQLITE_FLOAT))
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

// Text as Oracle converts a value to it: a number as Oracle writes it.
QString valueText(sqlite3_value *v) { return ValueText(v); }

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

// TO_CHAR(date [, format]), TO_CHAR(number [, format]), TO_CHAR(text).
void toChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isOracleNull(argv[0]) || (argc > 1 && isOracleNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    QString out, error;
    QDateTime when;
    embedded::Decimal n;
    if (DateOf(argv[0], &when)) {
        if (!FormatDate(when, argc > 1 ? valueText(argv[1]) : QStringLiteral("DD-MON-RR"), &out, &error))
            return resultError(ctx, error);
        return resultText(ctx, out);
    }
    const int type = sqlite3_value_type(argv[0]);
    if (argc == 1) {
        const QString number = NumberValueText(argv[0]);
        return resultText(ctx, number.isEmpty() ? valueText(argv[0]) : number);
    }
    if ((type != SQLITE_INTEGER && type != SQLITE_FLOAT && type != SQLITE_TEXT) || !NumberOf(argv[0], &n))
        return resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
    if (!FormatNumber(n, valueText(argv[1]), &out, &error))
        return resultError(ctx, error);
    resultText(ctx, out);
}

void toDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isOracleNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QDateTime when;
    if (argc == 1 && DateOf(argv[0], &when))
        return ResultDateValue(ctx, argv[0]);
    QString error;
    const QString format = argc > 1 ? valueText(argv[1]) : QStringLiteral("DD-MON-RR");
    if (!ParseDate(valueText(argv[0]).trimmed(), format, &when, &error))
        return resultError(ctx, error);
    ResultDate(ctx, when);
}

void toNumber(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isOracleNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    embedded::Decimal n;
    if (!NumberOf(argv[0], &n))
        return resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
    ResultNumber(ctx, n);
}

// a || b || …: NULL counts as the empty string; when all are empty the result is NULL.
void concat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QByteArray out;
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            continue;
        const int type = sqlite3_value_type(argv[i]);
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT || IsNumberKey(argv[i]))
            out.append(NumberValueText(argv[i]).toUtf8());  // 0.5 joins as .5
        else
            out.append(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
    }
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
    QDateTime when;
    return DateOf(v, &when) ? when : QDateTime();
}

void resultDate(sqlite3_context *ctx, const QDateTime &when) { ResultDate(ctx, when); }

// GREATEST and LEAST: NULL when any argument is; numbers compare as numbers, dates as dates, the rest as text,
// by the type of the first argument.
template <bool Greatest>
void extreme(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 1)
        return resultError(ctx, QStringLiteral("ORA-00938: not enough arguments for function"));
    for (int i = 0; i < argc; ++i)
        if (isOracleNull(argv[i]))
            return sqlite3_result_null(ctx);
    int best = 0;
    embedded::Decimal bestNumber, n;
    const bool numeric = NumberValue(argv[0], &bestNumber);
    for (int i = 1; i < argc; ++i) {
        int cmp = 0;
        if (numeric) {
            if (!NumberOf(argv[i], &n))
                return resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
            cmp = n.compare(bestNumber);
        } else {
            cmp = valueText(argv[i]).compare(valueText(argv[best]));
        }
        if (Greatest ? cmp > 0 : cmp < 0) {
            best = i;
            bestNumber = n;
        }
    }
    if (numeric)
        return ResultNumber(ctx, bestNumber);
    QDateTime when;
    if (DateOf(argv[0], &when))
        return ResultDateValue(ctx, argv[best]);
    sqlite3_result_value(ctx, argv[best]);
}

// LAST_DAY(d): the last day of d's month, at d's time.
void lastDay(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isOracleNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QDateTime when = storedDate(argv[0]);
    if (!when.isValid())
        return resultError(ctx, QStringLiteral("ORA-01858: a non-numeric character was found where a numeric was expected"));
    const QDate d = when.date();
    resultDate(ctx, QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), when.time(), Qt::UTC));
}

// NEXT_DAY(d, 'MONDAY'): the first such weekday after d, at d's time.
void nextDay(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isOracleNull(argv[0]) || isOracleNull(argv[1]))
        return sqlite3_result_null(ctx);
    const QDateTime when = storedDate(argv[0]);
    if (!when.isValid())
        return resultError(ctx, QStringLiteral("ORA-01858: a non-numeric character was found where a numeric was expected"));
    const QString name = valueText(argv[1]).trimmed();
    int weekday = 0;
    for (int k = 1; k <= 7 && name.size() >= 2; ++k)
        if (QLocale::c().dayName(k).startsWith(name, Qt::CaseInsensitive))
            weekday = k;
    if (weekday == 0)
        return resultError(ctx, QStringLiteral("ORA-01846: not a valid day of the week"));
    int ahead = (weekday - when.date().dayOfWeek() + 7) % 7;
    resultDate(ctx, when.addDays(ahead == 0 ? 7 : ahead));
}

// EXTRACT(part FROM d), written by the rewrite as ORA$EXTRACT('part', d).
void extract(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isOracleNull(argv[1]))
        return sqlite3_result_null(ctx);
    const QDateTime when = storedDate(argv[1]);
    if (!when.isValid())
        return resultError(ctx, QStringLiteral("ORA-30076: invalid extract field for extract source"));
    const QString part = valueText(argv[0]).toUpper();
    const QDate d = when.date();
    const QTime t = when.time();
    const int v = part == QLatin1String("YEAR") ? d.year() : part == QLatin1String("MONTH") ? d.month()
                : part == QLatin1String("DAY") ? d.day() : part == QLatin1String("HOUR") ? t.hour()
                : part == QLatin1String("MINUTE") ? t.minute() : part == QLatin1String("SECOND") ? t.second() : -1;
    if (v < 0)
        return resultError(ctx, QStringLiteral("ORA-30076: invalid extract field for extract source"));
    sqlite3_result_int(ctx, v);
}

// A whole-number argument; false when it is no number.
bool intArg(sqlite3_value *v, qint64 *out)
{
    embedded::Decimal d;
    if (!NumberOf(v, &d))
        return false;
    d.rescale(0, true);
    return d.toInt64(out);
}

// INSTR(s, search [, position [, occurrence]]): where the occurrence-th match starts, 1-based; a negative position
// searches backward from that far from the end; 0 when there is none.
void instr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (isOracleNull(argv[i]))
            return sqlite3_result_null(ctx);
    const QString s = valueText(argv[0]);
    const QString search = valueText(argv[1]);
    qint64 position = 1, occurrence = 1;
    if ((argc > 2 && !intArg(argv[2], &position)) || (argc > 3 && !intArg(argv[3], &occurrence)))
        return resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
    if (position == 0)
        return sqlite3_result_int(ctx, 0);
    if (occurrence < 1)
        return resultError(ctx, QStringLiteral("ORA-01428: argument '%1' is out of range").arg(occurrence));
    qsizetype at = -1;
    if (position > 0) {
        qsizetype from = position - 1;
        for (qint64 k = 0; k < occurrence && from <= s.size(); ++k) {
            at = s.indexOf(search, from);
            if (at < 0)
                break;
            from = at + 1;
        }
    } else {
        qsizetype from = s.size() + position;
        for (qint64 k = 0; k < occurrence && from >= 0; ++k) {
            at = s.lastIndexOf(search, from);
            if (at < 0)
                break;
            from = at - 1;
        }
    }
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

// LPAD and RPAD(s, n [, pad]): s cut or padded (with blanks by default) to n characters.
template <bool Left>
void pad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (isOracleNull(argv[i]))
            return sqlite3_result_null(ctx);
    QString s = valueText(argv[0]);
    qint64 n = 0;
    if (!intArg(argv[1], &n))
        return resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
    n = qMin<qint64>(n, 32767);
    if (n < 1)
        return sqlite3_result_null(ctx);
    const QString with = argc > 2 ? valueText(argv[2]) : QStringLiteral(" ");
    if (s.size() >= n)
        return resultText(ctx, s.left(n));
    QString fill;
    while (fill.size() < n - s.size())
        fill += with;
    fill.truncate(n - s.size());
    resultText(ctx, Left ? fill + s : s + fill);
}

// TRANSLATE(s, from, to): each character of from becomes the one at its place in to, or goes when to is shorter.
void translate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    for (int i = 0; i < 3; ++i)
        if (isOracleNull(argv[i]))
            return sqlite3_result_null(ctx);
    const QString s = valueText(argv[0]), from = valueText(argv[1]), to = valueText(argv[2]);
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const qsizetype k = from.indexOf(c);
        if (k < 0)
            out += c;
        else if (k < to.size())
            out += to[k];
    }
    resultOracleText(ctx, out);
}

// A DATE or TIMESTAMP literal that names no date.
void badDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultError(ctx, QStringLiteral("ORA-01861: literal does not match format string"));
}

// CHR(n): the character of code n.
void chr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isOracleNull(argv[0]))
        return sqlite3_result_null(ctx);
    qint64 n = 0;
    if (!intArg(argv[0], &n) || n < 0 || n > 0x10FFFF)
        return resultError(ctx, QStringLiteral("ORA-01722: invalid number"));
    const char32_t c = char32_t(n);
    resultText(ctx, QString::fromUcs4(&c, 1));
}

// ASCII(s): the code of the first character.
void ascii(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isOracleNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString s = valueText(argv[0]);
    sqlite3_result_int64(ctx, s.toUcs4().value(0));
}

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
    sqlite3_result_int64(ctx, counters(ctx)->value(block(argv[0])) + 1);
}

void rownumTake(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 2) {
        sqlite3_result_error(ctx, "ROWNUM$TAKE needs a block and a condition", -1);
        return;
    }
    const bool passes = !isNull(argv[1]) && sqlite3_value_int64(argv[1]) != 0;
    if (passes)
        ++counters(ctx)->count(block(argv[0]));
    sqlite3_result_int(ctx, passes ? 1 : 0);
}

void rownumNow(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int64(ctx, counters(ctx)->value(block(argv[0])));
}

void rownumReset(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    counters(ctx)->remove(block(argv[0]));
    sqlite3_result_int(ctx, -1);
}

void sysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    sqlite3_result_text(ctx, now.constData(), int(now.size()), SQLITE_TRANSIENT);
    sqlite3_result_subtype(ctx, kDateSubtype);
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
           sqlite3_create_function(db, "UPPER", 1, flags, nullptr, mapCase<QChar::toUpper>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "LOWER", 1, flags, nullptr, mapCase<QChar::toLower>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "INITCAP", 1, flags, nullptr, initcap, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "GREATEST", -1, flags, nullptr, extreme<true>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "LEAST", -1, flags, nullptr, extreme<false>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "LAST_DAY", 1, flags, nullptr, lastDay, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "NEXT_DAY", 2, flags, nullptr, nextDay, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "ORA$EXTRACT", 2, flags, nullptr, extract, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "INSTR", 2, flags, nullptr, instr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "INSTR", 3, flags, nullptr, instr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "INSTR", 4, flags, nullptr, instr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "LPAD", 2, flags, nullptr, pad<true>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "LPAD", 3, flags, nullptr, pad<true>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "RPAD", 2, flags, nullptr, pad<false>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "RPAD", 3, flags, nullptr, pad<false>, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "TRANSLATE", 3, flags, nullptr, translate, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "CONCAT", 2, flags, nullptr, concat, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "CHR", 1, flags, nullptr, chr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "ASCII", 1, flags, nullptr, ascii, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "ORA$BAD_DATE", 1, flags, nullptr, badDate, nullptr, nullptr) == SQLITE_OK;
}

bool RegisterRownum(sqlite3 *db, RownumCounters *c)
{
    // Not deterministic: SQLite must call them row by row, in the order the rewrite puts them. ROWNUM$TAKE takes
    // the rowids of a join's tables after its two arguments, only so that it is called once per joined row.
    return sqlite3_create_function(db, "ROWNUM$PEEK", 1, SQLITE_UTF8, c, rownumPeek, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "ROWNUM$TAKE", -1, SQLITE_UTF8, c, rownumTake, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "ROWNUM$NOW", 1, SQLITE_UTF8, c, rownumNow, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "ROWNUM$RESET", 1, SQLITE_UTF8, c, rownumReset, nullptr, nullptr) == SQLITE_OK;
}

} // namespace oracle
