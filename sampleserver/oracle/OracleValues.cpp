/*
 * Implements Oracle NUMBER and DATE semantics as SQLite scalar and window functions. Each function
 * reads its arguments with DateOf or NumberOf into a QDateTime or an exact Decimal. It computes on
 * those, then writes back through ResultNumber, which rounds to Oracle's digits and picks the
 * integer, double or key-text form, or through ResultDate, which writes stored date text marked
 * with the date subtype. Failures become ORA- messages through sqlite3_result_error.
 * RegisterValueFunctions must run on a connection before SQL there can call these names. SUM and
 * AVG keep one Sum record per group, shared by their step, inverse and value callbacks.
 */
#include "sampleserver/oracle/OracleValues.h"

#include <QStringList>
#include <cmath>
#include <sqlite3.h>

using embedded::Decimal;

namespace oracle {

namespace {

// A double holds 15 significant digits exactly; Oracle keeps 40 of a computed value.
constexpr int kDoubleDigits = 15;
// The most digits ResultNumber keeps; it keeps one fewer when the leading digit pair holds a
// single digit.
constexpr int kResultDigits = 40;

// Digits from the first to the last that is not zero.
int significantDigits(const Decimal &d)
{
    // Zero is answered before its key is read.
    if (d.isZero())
        return 0;
    const QString key = d.key();  // its digits without leading or trailing zeros
    return int(key.size()) - 5 - (d.isNegative() ? 1 : 0);
}

// Empty text counts as NULL, so '' yields NULL through every function that checks it first, as
// NULL does.
bool isNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL || (sqlite3_value_type(v) == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

void resultError(sqlite3_context *ctx, const QString &text)
{
    const QByteArray t = text.toUtf8();
    // The explicit byte length lets a message with any UTF-8 content through, and SQLite keeps its
    // own copy of the message.
    sqlite3_result_error(ctx, t.constData(), int(t.size()));
}

void resultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray t = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the local QByteArray is freed.
    sqlite3_result_text(ctx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

const QString &invalidNumber()
{
    // Built once, on the first call.
    static const QString e = QStringLiteral("ORA-01722: invalid number");
    return e;
}

// Reads n decimal digits of s from at, e.g. "0042" gives 42. A non-digit clears *ok and gives 0;
// *ok is never set back to true, so several calls can share one flag and be checked once.
int digitsAt(QStringView s, qsizetype at, qsizetype n, bool *ok)
{
    int v = 0;
    for (qsizetype i = at; i < at + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') {
            *ok = false;
            return 0;
        }
        v = v * 10 + (c - u'0');
    }
    return v;
}

// What a value is to arithmetic: a number, a date, or neither (an ORA- error in *error).
struct Operand {
    // Starts as Invalid, so a value that is neither a date nor a number stays Invalid.
    enum Kind { Number, Date, Invalid } kind = Invalid;
    Decimal number;
    QDateTime date;
};

Operand operand(sqlite3_value *v)
{
    Operand o;
    // A date is tried first; only a value that is not a date is read as a number.
    if (DateOf(v, &o.date))
        o.kind = Operand::Date;
    else if (NumberOf(v, &o.number))
        o.kind = Operand::Number;
    return o;
}

// Days as whole seconds, rounded as Oracle keeps a date to the second.
bool secondsOf(const Decimal &days, qint64 *out)
{
    Decimal s;
    // 0.5 days gives 43200 seconds; rescale(0) drops the fraction of a second. Fails on overflow
    // or when the seconds do not fit in 64 bits.
    if (!Decimal::mul(days, Decimal::fromInt(86400), &s) || !s.rescale(0))
        return false;
    return s.toInt64(out);
}

void resultDateOrError(sqlite3_context *ctx, const QDateTime &when)
{
    const int year = when.date().year();
    // Also catches an invalid result, e.g. one pushed out of range by addSecs.
    if (!when.isValid() || year < -4712 || year > 9999 || year == 0)
        resultError(ctx, QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
    else
        ResultDate(ctx, when);
}

bool divide(const Decimal &a, const Decimal &b, Decimal *out)
{
    // Enough places for Oracle's 40 significant digits whatever the sizes of a and b, and two more for
    // ResultNumber to round the last of them.
    const int scale = qBound(42, 42 + b.integerDigits() - a.integerDigits(), 122);
    return Decimal::div(a, b, scale, out);
}

template <char Op>
void arithmetic(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // NULL wins before any type check, so NULL + 'abc' is NULL, not ORA-01722.
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const Operand a = operand(argv[0]), b = operand(argv[1]);
    if (a.kind == Operand::Invalid || b.kind == Operand::Invalid) {
        resultError(ctx, invalidNumber());
        return;
    }
    if (a.kind == Operand::Date || b.kind == Operand::Date) {
        qint64 seconds = 0;
        // For + the date may be either operand: date + days and days + date both move the date.
        if (Op == '+' && a.kind != b.kind) {
            const Operand &date = a.kind == Operand::Date ? a : b;
            const Operand &days = a.kind == Operand::Date ? b : a;
            if (!secondsOf(days.number, &seconds))
                return resultError(ctx, QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
            return resultDateOrError(ctx, date.date.addSecs(seconds));
        }
        if (Op == '-' && a.kind == Operand::Date && b.kind == Operand::Number) {
            if (!secondsOf(b.number, &seconds))
                return resultError(ctx, QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
            return resultDateOrError(ctx, a.date.addSecs(-seconds));
        }
        // Date minus date gives fractional days: 36 hours apart gives 129600 / 86400 = 1.5.
        if (Op == '-' && a.kind == Operand::Date && b.kind == Operand::Date) {
            Decimal days;
            divide(Decimal::fromInt(b.date.secsTo(a.date)), Decimal::fromInt(86400), &days);
            return ResultNumber(ctx, days);
        }
        if (Op == '+' && a.kind == Operand::Date && b.kind == Operand::Date)
            return resultError(ctx, QStringLiteral("ORA-00975: date + date not allowed"));
        // What is left: number − date, and * or / with a date on either side.
        return resultError(ctx, QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER got DATE"));
    }
    Decimal r;
    bool ok = true;
    // Op is a template constant; the default branch is '/'.
    switch (Op) {
    case '+': ok = Decimal::add(a.number, b.number, &r); break;
    case '-': ok = Decimal::sub(a.number, b.number, &r); break;
    case '*': ok = Decimal::mul(a.number, b.number, &r); break;
    default:
        // Checked before dividing, so a zero divisor gives ORA-01476 rather than the overflow
        // error.
        if (b.number.isZero())
            return resultError(ctx, QStringLiteral("ORA-01476: divisor is equal to zero"));
        ok = divide(a.number, b.number, &r);
        break;
    }
    // An add, sub, mul or divide that fails gives ORA-01426.
    if (!ok)
        return resultError(ctx, QStringLiteral("ORA-01426: numeric overflow"));
    ResultNumber(ctx, r);
}

// The places argument of ROUND and TRUNC of a number; false when it is not a number.
bool placesOf(int argc, sqlite3_value **argv, int *places)
{
    *places = 0;
    // Without a second argument a number rounds to whole units.
    if (argc < 2)
        return true;
    Decimal p;
    if (!NumberOf(argv[1], &p))
        return false;
    // The places are held to -60..60 before use.
    qint64 v = 0;
    p.toInt64(&v);
    *places = int(qBound(qint64(-60), v, qint64(60)));
    return true;
}

} // namespace

// Places of zero or more only rescale when n has more places than asked, so 2.5 at three places
// stays 2.5. Negative places divide by 10^-places, round to a whole number and multiply back. For
// 1250 at -2: 1250 / 100 = 12.5 rounds to 13, giving 1300, or cuts to 12, giving 1200.
bool RoundNumber(Decimal n, int places, bool cut, Decimal *out)
{
    if (places >= 0) {
        if (places < n.scale() && !n.rescale(places, cut))
            return false;
        *out = n;
        return true;
    }
    Decimal unit, shifted;
    if (!Decimal::parse(QStringLiteral("1e%1").arg(-places), &unit) || !Decimal::div(n, unit, n.scale() + 1, &shifted) ||
        !shifted.rescale(0, cut))
        return false;
    return Decimal::mul(shifted, unit, out);
}

namespace {

// The start of the period a date format names, or the nearer of its start and the next one's; false for a
// format Oracle does not take.
bool datePeriod(const QDateTime &when, QString f, bool round, QDateTime *out)
{
    // Trimmed and upper-cased, so 'mm' and ' Mon' are accepted.
    f = f.trimmed().toUpper();
    const QDate d = when.date();
    const QTime t = when.time();
    QDateTime start, next;
    // Day formats fall through to the halfway rule below: a time from noon on rounds to the next
    // day.
    if (f == QLatin1String("DD") || f == QLatin1String("DDD") || f == QLatin1String("J")) {
        start = QDateTime(d, QTime(0, 0), Qt::UTC);
        next = start.addDays(1);
    } else if (QStringList({"MM", "MON", "MONTH", "RM"}).contains(f)) {
        start = QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0), Qt::UTC);
        next = start.addMonths(1);
        // A month rounds up from its sixteenth day.
        if (round) {
            *out = d.day() >= 16 ? next : start;
            return true;
        }
    } else if (QStringList({"YYYY", "SYYYY", "YYY", "YY", "Y", "YEAR", "SYEAR"}).contains(f)) {
        start = QDateTime(QDate(d.year(), 1, 1), QTime(0, 0), Qt::UTC);
        next = start.addYears(1);
        if (round) {
            *out = d.month() >= 7 ? next : start;
            return true;
        }
    } else if (f == QLatin1String("Q")) {
        // The quarter's first month is (month − 1) / 3 * 3 + 1. Rounding goes up in its third
        // month, or in its second from the 16th. Month 5, day 20 gives (5 − 1) % 3 = 1 with day ≥
        // 16, so the result is the start of month 7.
        start = QDateTime(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1), QTime(0, 0), Qt::UTC);
        next = start.addMonths(3);
        if (round) {
            *out = (d.month() - 1) % 3 == 2 || ((d.month() - 1) % 3 == 1 && d.day() >= 16) ? next : start;
            return true;
        }
    } else if (f == QLatin1String("IW")) {
        // dayOfWeek counts Monday as 1, so this steps back to Monday.
        start = QDateTime(d.addDays(1 - d.dayOfWeek()), QTime(0, 0), Qt::UTC);
        next = start.addDays(7);
    } else if (f == QLatin1String("D") || f == QLatin1String("DY") || f == QLatin1String("DAY")) {
        // dayOfWeek % 7 makes Sunday 0.
        start = QDateTime(d.addDays(-(d.dayOfWeek() % 7)), QTime(0, 0), Qt::UTC);  // weeks start on Sunday
        next = start.addDays(7);
    } else if (f == QLatin1String("HH") || f == QLatin1String("HH12") || f == QLatin1String("HH24")) {
        start = QDateTime(d, QTime(t.hour(), 0), Qt::UTC);
        next = start.addSecs(3600);
    } else if (f == QLatin1String("MI")) {
        start = QDateTime(d, QTime(t.hour(), t.minute()), Qt::UTC);
        next = start.addSecs(60);
    } else {
        return false;
    }
    *out = round && start.secsTo(when) * 2 >= start.secsTo(next) ? next : start;
    return true;
}

// ROUND and TRUNC of a date by format (the day by default) or of a number to places.
template <bool Cut>
void roundOrTrunc(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A NULL date or number, or a NULL format or places, gives NULL.
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    QDateTime when;
    // A date is tried first; a second argument is then read as a format. Without one the format is
    // DD, so TRUNC(date) is the day's midnight.
    if (DateOf(argv[0], &when)) {
        const QString f = argc > 1 ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])))
                                   : QStringLiteral("DD");
        QDateTime r;
        // Cut is TRUNC; ROUND passes round = true.
        if (!datePeriod(when, f, !Cut, &r))
            return resultError(ctx, QStringLiteral("ORA-01899: bad precision specifier"));
        return ResultDate(ctx, r);
    }
    Decimal n, r;
    int places = 0;
    // A value that is neither date nor number, or places that are no number, gives ORA-01722.
    if (!NumberOf(argv[0], &n) || !placesOf(argc, argv, &places))
        return resultError(ctx, invalidNumber());
    if (!RoundNumber(n, places, Cut, &r))
        return resultError(ctx, QStringLiteral("ORA-01426: numeric overflow"));
    ResultNumber(ctx, r);
}

// MOD(m, n): the remainder with the sign of m; m itself when n is 0.
void mod(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    Decimal m, n, r;
    if (!NumberOf(argv[0], &m) || !NumberOf(argv[1], &n))
        return resultError(ctx, invalidNumber());
    // Checked before Decimal::mod: MOD(m, 0) is m.
    if (n.isZero())
        return ResultNumber(ctx, m);
    if (!Decimal::mod(m, n, &r))
        return resultError(ctx, QStringLiteral("ORA-01426: numeric overflow"));
    ResultNumber(ctx, r);
}

// ORA$NUM('digits'): a number literal with more digits than SQLite's own forms hold.
void numberLiteral(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Text is parsed with full precision; ResultNumber then stores it, rounding past Oracle's
    // digits.
    Decimal d;
    if (!NumberOf(argv[0], &d))
        return resultError(ctx, invalidNumber());
    ResultNumber(ctx, d);
}

// ORA$TEXT(x): a number as the text Oracle writes for it, anything else as it is.
void oracleText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    // Plain text and blobs pass through unchanged; only integers, doubles and key texts are
    // rewritten.
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT && !IsNumberKey(argv[0]))
        return sqlite3_result_value(ctx, argv[0]);
    resultText(ctx, NumberValueText(argv[0]));
}

// One number argument, or NULL (true) for a NULL; an ORA- error (false) when it is no number.
bool numberArg(sqlite3_context *ctx, sqlite3_value *v, Decimal *out, bool *null)
{
    *null = isNull(v);
    // Sets the NULL or error result itself, so a caller only returns on false; *null tells NULL
    // from error.
    if (*null) {
        sqlite3_result_null(ctx);
        return false;
    }
    QDateTime when;
    // A date gives the datatype error, not ORA-01722.
    if (DateOf(v, &when))
        resultError(ctx, QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER got DATE"));
    else if (NumberOf(v, out))
        return true;
    else
        resultError(ctx, invalidNumber());
    return false;
}

// ABS, CEIL, FLOOR and SIGN, exact.
template <char Op>
void exactUnary(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Decimal n, r;
    bool null = false;
    if (!numberArg(ctx, argv[0], &n, &null))
        return;
    switch (Op) {
    case 'a': return ResultNumber(ctx, n.isNegative() ? n.negated() : n);
    // SIGN is a plain integer: −1, 0 or 1.
    case 's': return sqlite3_result_int(ctx, n.isZero() ? 0 : n.isNegative() ? -1 : 1);
    default: {
        // CEIL rounds toward +infinity, FLOOR toward -infinity: cut toward zero, then step away where a fraction went.
        RoundNumber(n, 0, true, &r);
        const bool cutSomething = r.compare(n) != 0;
        if (cutSomething && (Op == 'c') != n.isNegative())
            Decimal::add(r, Decimal::fromInt(Op == 'c' ? 1 : -1), &r);
        return ResultNumber(ctx, r);
    }
    }
}

void resultDouble(sqlite3_context *ctx, double v)
{
    // EXP or POWER that overflows a double becomes inf, which is reported as ORA-01426.
    if (!std::isfinite(v))
        return resultError(ctx, QStringLiteral("ORA-01426: numeric overflow"));
    Decimal d;
    if (Decimal::fromDouble(v, &d))
        ResultNumber(ctx, d);
}

QString outOfRange(const Decimal &n)
{
    return QStringLiteral("ORA-01428: argument '%1' is out of range").arg(NumberText(n));
}

// SQRT, EXP and LN: as precise as a double.
template <char Op>
void transcendental(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Decimal n;
    bool null = false;
    if (!numberArg(ctx, argv[0], &n, &null))
        return;
    // The double limits the result to about 15 significant digits.
    const double x = n.toDouble();
    // SQRT takes zero or more, LN only more than zero; EXP has no domain check here.
    if ((Op == 'q' && n.isNegative()) || (Op == 'l' && (n.isNegative() || n.isZero())))
        return resultError(ctx, outOfRange(n));
    resultDouble(ctx, Op == 'q' ? std::sqrt(x) : Op == 'e' ? std::exp(x) : std::log(x));
}

// LOG(base, n).
void logarithm(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Decimal b, n;
    bool null = false;
    // The second argument is read only after the first gave a number.
    if (!numberArg(ctx, argv[0], &b, &null) || !numberArg(ctx, argv[1], &n, &null))
        return;
    // The base must be positive and not 1, since ln(1) is zero.
    if (b.isNegative() || b.isZero() || b.compare(Decimal::fromInt(1)) == 0)
        return resultError(ctx, outOfRange(b));
    if (n.isNegative() || n.isZero())
        return resultError(ctx, outOfRange(n));
    resultDouble(ctx, std::log(n.toDouble()) / std::log(b.toDouble()));
}

// POWER(m, n): exact for a whole exponent while the result stays within Oracle's digits, else as a double.
void power(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Decimal m, n;
    bool null = false;
    if (!numberArg(ctx, argv[0], &m, &null) || !numberArg(ctx, argv[1], &n, &null))
        return;
    qint64 e = 0;
    // Square-and-multiply over the exponent's bits. For e = 5 (binary 101): r = m, base = m²; then
    // base = m⁴; then r = m·m⁴ = m⁵.
    if (n.isIntegral() && n.toInt64(&e) && e >= -1000 && e <= 1000) {
        Decimal r = Decimal::fromInt(1), base = m;
        bool ok = true;
        for (qint64 k = e < 0 ? -e : e; k > 0 && ok; k >>= 1) {
            if (k & 1)
                ok = Decimal::mul(r, base, &r) && r.precision() <= 120;
            if (ok && k > 1)
                ok = Decimal::mul(base, base, &base) && base.precision() <= 120;
        }
        if (ok && e < 0) {
            // A zero base with a negative exponent divides by zero.
            if (r.isZero())
                return resultError(ctx, QStringLiteral("ORA-01476: divisor is equal to zero"));
            ok = divide(Decimal::fromInt(1), r, &r);
        }
        if (ok)
            return ResultNumber(ctx, r);
    } else if (m.isNegative()) {
        // A negative base with a fractional or too-large exponent is refused, naming the exponent.
        return resultError(ctx, outOfRange(n));
    }
    // Also reached when the exact path overflowed.
    resultDouble(ctx, std::pow(m.toDouble(), n.toDouble()));
}

// LENGTH(x): characters of its text, a number's as Oracle writes it.
void length(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    // A blob counts bytes.
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB)
        return sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
    // Numbers count Oracle's text, so 0.5 is ".5", length 2.
    const QString text = ValueText(argv[0]);
    qint64 n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        n += text[i].isLowSurrogate() ? 0 : 1;
    sqlite3_result_int64(ctx, n);
}

// SUM and AVG, also as window functions: an exact running sum and a count of the values that are not NULL.
struct Sum {
    Decimal sum;
    qint64 count;
    bool failed;
};

void sumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<Sum *>(sqlite3_aggregate_context(ctx, sizeof(Sum)));
    // After an error the group adds nothing more.
    if (!s || isNull(argv[0]) || s->failed)
        return;
    Decimal d;
    if (!NumberOf(argv[0], &d)) {
        s->failed = true;
        return resultError(ctx, invalidNumber());
    }
    if (!Decimal::add(s->sum, d, &s->sum)) {
        s->failed = true;
        return resultError(ctx, QStringLiteral("ORA-01426: numeric overflow"));
    }
    ++s->count;
}

void sumInverse(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<Sum *>(sqlite3_aggregate_context(ctx, sizeof(Sum)));
    Decimal d;
    // A value that step could not read never reached the sum, so it is not taken out.
    if (!s || isNull(argv[0]) || s->failed || !NumberOf(argv[0], &d))
        return;
    Decimal::sub(s->sum, d, &s->sum);
    --s->count;
}

template <bool Average>
void sumValue(sqlite3_context *ctx)
{
    // A size of 0 gives no record when no step ran; that case and a group of only NULLs both give
    // NULL.
    auto *s = static_cast<Sum *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!Average)
        return ResultNumber(ctx, s->sum);
    Decimal avg;
    // AVG divides the exact sum with divide's extra places, and ResultNumber rounds the quotient.
    divide(s->sum, Decimal::fromInt(s->count), &avg);
    ResultNumber(ctx, avg);
}

} // namespace

bool DateFromText(QStringView s, QDateTime *out)
{
    // Only the exact stored layout "YYYY-MM-DD HH24:MI:SS" is a date.
    if (s.size() != 19 || s[4] != u'-' || s[7] != u'-' || s[10] != u' ' || s[13] != u':' || s[16] != u':')
        return false;
    bool ok = true;
    // All six fields share ok and are checked once; QDate and QTime then reject out-of-range parts
    // such as month 13.
    const QDate d(digitsAt(s, 0, 4, &ok), digitsAt(s, 5, 2, &ok), digitsAt(s, 8, 2, &ok));
    const QTime t(digitsAt(s, 11, 2, &ok), digitsAt(s, 14, 2, &ok), digitsAt(s, 17, 2, &ok));
    if (!ok || !d.isValid() || !t.isValid())
        return false;
    *out = QDateTime(d, t, Qt::UTC);
    return true;
}

bool DateOf(sqlite3_value *v, QDateTime *out)
{
    // Checks type and byte length before any conversion; only 19-byte text can be a date.
    if (sqlite3_value_type(v) != SQLITE_TEXT || sqlite3_value_bytes(v) != 19)
        return false;
    return DateFromText(QString::fromLatin1(reinterpret_cast<const char *>(sqlite3_value_text(v)), 19), out);
}

void ResultDate(sqlite3_context *ctx, const QDateTime &when)
{
    resultText(ctx, DateText(when));
    // The subtype marks the text as a computed date.
    sqlite3_result_subtype(ctx, kDateSubtype);
}

void ResultDateValue(sqlite3_context *ctx, sqlite3_value *v)
{
    sqlite3_result_value(ctx, v);
    sqlite3_result_subtype(ctx, kDateSubtype);
}

// Only results from ResultDate or ResultDateValue carry the subtype; stored column text does not.
bool IsComputedDate(sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_TEXT && sqlite3_value_subtype(v) == kDateSubtype; }

QString DateText(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // Every field is zero-padded, so the text has the fixed layout DateFromText reads back.
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

bool NumberOf(sqlite3_value *v, Decimal *out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        *out = Decimal::fromInt(sqlite3_value_int64(v));
        return true;
    case SQLITE_FLOAT:
        return Decimal::fromDouble(sqlite3_value_double(v), out);
    case SQLITE_TEXT: {
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        // A key is decoded exactly; other text is parsed as a number literal.
        return Decimal::isKey(text) ? Decimal::fromKey(text, out) : Decimal::parse(text, out);
    }
    default:
        return false;
    }
}

bool IsNumberKey(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_TEXT &&
           Decimal::isKey(QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
}

// Numeric-looking text such as '12' is not taken.
bool NumberValue(sqlite3_value *v, Decimal *out)
{
    const int type = sqlite3_value_type(v);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT && !IsNumberKey(v))
        return false;
    return NumberOf(v, out);
}

void ResultNumber(sqlite3_context *ctx, const Decimal &d)
{
    Decimal r = d;
    // Oracle keeps 20 base-100 digits, paired from the decimal point: 40 decimal digits when the leading pair is
    // full (1/3, 100/3), 39 when it holds one digit (10/3, 1/30).
    const int exponent = d.precision() - d.scale();  // the place of the leading digit
    const int kept = (exponent & 1) ? kResultDigits - 1 : kResultDigits;
    // Places to keep are scale − (precision − kept): precision 45 and scale 43 keep 38 places, 40
    // digits. If rounding fails the value is stored unrounded.
    if (r.precision() > kept && !RoundNumber(d, d.scale() - (d.precision() - kept), false, &r))
        r = d;
    qint64 whole = 0;
    // The forms are tried in order, whole integer, then double, then key text, so each number has
    // one form.
    if (r.isIntegral() && r.toInt64(&whole))
        return sqlite3_result_int64(ctx, whole);
    if (r.precision() <= kDoubleDigits || significantDigits(r) <= kDoubleDigits)
        return sqlite3_result_double(ctx, r.toDouble());
    const QByteArray key = r.key().toUtf8();
    sqlite3_result_text(ctx, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

QString NumberText(const Decimal &d)
{
    QString s = d.toShortString();
    // 0.5 becomes ".5", −0.25 becomes "−.25".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

QString NumberValueText(sqlite3_value *v)
{
    const int type = sqlite3_value_type(v);
    // Integers are written directly, with no Decimal.
    if (type == SQLITE_INTEGER)
        return QString::number(sqlite3_value_int64(v));
    Decimal d;
    if ((type == SQLITE_FLOAT || IsNumberKey(v)) && NumberOf(v, &d))
        return NumberText(d);
    return {};
}

QString ValueText(sqlite3_value *v)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT || IsNumberKey(v)) {
        const QString n = NumberValueText(v);
        if (!n.isEmpty())
            return n;
    }
    // Anything else is SQLite's own text of the value.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

bool RegisterValueFunctions(sqlite3 *db)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Deterministic lets SQLite reuse results and use these in indexes. Registering under built-in
    // names such as ROUND, SUM and LENGTH replaces SQLite's own on this connection.
    auto scalar = [&](const char *name, int args, void (*fn)(sqlite3_context *, int, sqlite3_value **)) {
        return sqlite3_create_function(db, name, args, flags, nullptr, fn, nullptr, nullptr) == SQLITE_OK;
    };
    auto window = [&](const char *name, void (*value)(sqlite3_context *)) {
        // The same value callback serves as both xValue and xFinal.
        return sqlite3_create_window_function(db, name, 1, flags, nullptr, sumStep, value, value, sumInverse,
                                              nullptr) == SQLITE_OK;
    };
    // The && chain stops at the first refusal, leaving the later names unregistered.
    return scalar("ORA$ADD", 2, arithmetic<'+'>) && scalar("ORA$SUB", 2, arithmetic<'-'>) &&
           scalar("ORA$MUL", 2, arithmetic<'*'>) && scalar("ORA$DIV", 2, arithmetic<'/'>) &&
           scalar("ROUND", 1, roundOrTrunc<false>) && scalar("ROUND", 2, roundOrTrunc<false>) &&
           scalar("TRUNC", 1, roundOrTrunc<true>) && scalar("TRUNC", 2, roundOrTrunc<true>) && scalar("MOD", 2, mod) &&
           window("SUM", sumValue<false>) && window("AVG", sumValue<true>) && scalar("ORA$NUM", 1, numberLiteral) && scalar("ORA$TEXT", 1, oracleText) &&
           scalar("ABS", 1, exactUnary<'a'>) && scalar("SIGN", 1, exactUnary<'s'>) &&
           scalar("CEIL", 1, exactUnary<'c'>) && scalar("FLOOR", 1, exactUnary<'f'>) &&
           scalar("SQRT", 1, transcendental<'q'>) && scalar("EXP", 1, transcendental<'e'>) &&
           scalar("LN", 1, transcendental<'l'>) && scalar("LOG", 2, logarithm) && scalar("POWER", 2, power) &&
           scalar("LENGTH", 1, length);
}

} // namespace oracle
