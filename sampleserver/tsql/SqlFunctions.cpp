/*
 * Registers the T-SQL built-in functions on a SQLite connection as SQL functions named ts_*,
 * replaces SQLite's like, and adds the exact aggregates ts_sum and ts_avg and the TSQL collation.
 * Each scalar function reads its sqlite3_value arguments as QVariants through valueFromSqlite,
 * applies T-SQL conversion and NULL rules, and hands its result back through resultToSqlite.
 * Failures are thrown as FnError (or SqlError from the Session) and become SQLite errors carrying
 * the T-SQL message, so the statement that called the function fails with that text. The catalogue
 * functions reach the owning Session through the user data given at registration and query the
 * system tables through it. registerFunctions has to run on a connection before SQL that names
 * these functions is prepared there.
 */
#include "sampleserver/tsql/SqlFunctions.h"
#include "sampleserver/tsql/Session.h"
#include "sampleserver/core/SqlTypes.h"
#include "sampleserver/core/SqliteUtil.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QUuid>
#include <cmath>
#include <atomic>
#include <memory>
#include <sqlite3.h>

namespace embedded {

namespace {

using Args = sqlite3_value **;

// The Session passed as user data in registerFunctions; the ts_sum and ts_avg aggregates are
// registered with null user data, so only the scalar functions may call this.
Session *sess(sqlite3_context *c) { return static_cast<Session *>(sqlite3_user_data(c)); }
// Argument i as a QVariant; callers read only indexes below the arity they were registered with,
// or check n first.
QVariant arg(Args a, int i) { return valueFromSqlite(a[i]); }

// A failure carrying the T-SQL message text, caught by guarded or exactSumStepGuarded so that it
// never unwinds through SQLite's C frames.
struct FnError {
    QString message;
};

// Marked noreturn so that helpers returning a value can end on it with no return statement.
[[noreturn]] void fnFail(const QString &msg) { throw FnError{msg}; }

QString text(const QVariant &v) { return valueText(v); }

// Tests the raw SQLite type of the first n arguments, so an empty string or a zero is not NULL;
// most functions return NULL at once when this holds.
bool anyNull(int n, Args a)
{
    for (int i = 0; i < n; ++i)
        if (sqlite3_value_type(a[i]) == SQLITE_NULL)
            return true;
    return false;
}

// Integers pass as they are, while floats and numeric text are truncated toward zero, so 3.9 gives
// 3 and -3.9 gives -3. A blob or text that numberFromText can't read ends in the int conversion
// error.
qint64 intArg(Args a, int i)
{
    const QVariant v = arg(a, i);
    if (isIntegerValue(v))
        return v.toLongLong();
    if (isRealValue(v))
        return qint64(std::trunc(v.toDouble()));
    QVariant n;
    if (isTextValue(v) && numberFromText(v.toString(), &n))
        return qint64(std::trunc(n.toDouble()));
    fnFail(QStringLiteral("Conversion failed when converting the value '%1' to data type int.").arg(text(v)));
}

// A length argument of function: a negative length is an error, as on the server.
qint64 lengthArg(Args a, int i, const char *function)
{
    const qint64 n = intArg(a, i);
    // A length of zero is allowed and gives an empty string in LEFT, RIGHT and SUBSTRING.
    if (n < 0)
        fnFail(QStringLiteral("Invalid length parameter passed to the %1 function.").arg(QLatin1String(function)));
    return n;
}

// A number from an operand, as T-SQL converts text in arithmetic.
QVariant numeric(const QVariant &v)
{
    // Integers and floats pass unchanged, so callers can still tell integer from float arithmetic;
    // text becomes the number numberFromText reads, and anything else fails.
    if (isIntegerValue(v) || isRealValue(v))
        return v;
    QVariant n;
    if (isTextValue(v) && numberFromText(v.toString(), &n))
        return n;
    fnFail(QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(text(v)));
}

QDateTime dateArg(const QVariant &v)
{
    QDateTime dt;
    // Any value that dateTimeFromValue can't read, text or not, fails with the datetime conversion
    // message.
    if (!dateTimeFromValue(v, &dt))
        fnFail(QStringLiteral("Conversion failed when converting datetime from character string."));
    return dt;
}

// Registers f so that every failure becomes a SQLite error with the T-SQL text.
template <void (*F)(sqlite3_context *, int, Args)>
void guarded(sqlite3_context *c, int n, Args a)
{
    // F is a template argument, so each wrapped function becomes a separate plain function pointer
    // that SQLite can store. The length -1 makes SQLite read each message up to its terminating
    // zero.
    try {
        F(c, n, a);
    } catch (const FnError &e) {
        sqlite3_result_error(c, e.message.toUtf8().constData(), -1);
    } catch (const SqlError &e) {
        sqlite3_result_error(c, e.message.toUtf8().constData(), -1);
    } catch (const std::exception &e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

void result(sqlite3_context *c, const QVariant &v) { resultToSqlite(c, v); }

// ---- arithmetic ----

// Exact arithmetic when either operand is an exact number (a key); false when neither is.
bool exactOperands(sqlite3_context *c, QChar op, const QVariant &x, const QVariant &y)
{
    // Neither operand is an exact key, so the caller goes on with plain arithmetic.
    if (!isDecimalValue(x) && !isDecimalValue(y))
        return false;
    // A float on either side makes the whole operation float, even with an exact key on the other
    // side.
    if (isRealValue(x) || isRealValue(y))
        return false;
    QVariant out;
    QString err;
    // The default TType leaves the result type to exactArithmetic, and its error text becomes the
    // function's error.
    if (!exactArithmetic(op, x, y, TType(), &out, &err))
        fnFail(err);
    result(c, out);
    return true;
}

// T-SQL +: the order of the tests decides the meaning. After the NULL check come exact keys, then
// the concatenation of two texts or two blobs, then a datetime with a number of days, and last
// numeric addition.
void fnAdd(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    const QVariant x = arg(a, 0), y = arg(a, 1);
    if (exactOperands(c, QLatin1Char('+'), x, y))
        return;
    // Two texts concatenate even when both look numeric: '1' + '2' gives '12'.
    if (isTextValue(x) && isTextValue(y))
        return result(c, QVariant(x.toString() + y.toString()));
    if (isBlobValue(x) && isBlobValue(y))
        return result(c, QVariant(x.toByteArray() + y.toByteArray()));
    // A datetime and a number of days.
    if (isTextValue(x) && isCanonicalDateTime(x.toString()) && !isTextValue(y)) {
        // The number counts days, so adding 1.5 moves the datetime by one day and twelve hours,
        // through the day-number form and back.
        QDateTime dt = dateArg(x);
        return result(c, QVariant(canonicalDateTime(dateTimeFromNumber(numberFromDateTime(dt) + numeric(y).toDouble()))));
    }
    if (isTextValue(y) && isCanonicalDateTime(y.toString()) && !isTextValue(x)) {
        QDateTime dt = dateArg(y);
        return result(c, QVariant(canonicalDateTime(dateTimeFromNumber(numberFromDateTime(dt) + numeric(x).toDouble()))));
    }
    // What is left mixes numbers and numeric text. The text converts through numeric, and a pair
    // of integers stays integer.
    const QVariant nx = numeric(x), ny = numeric(y);
    if (isIntegerValue(nx) && isIntegerValue(ny))
        return result(c, QVariant(nx.toLongLong() + ny.toLongLong()));
    result(c, QVariant(nx.toDouble() + ny.toDouble()));
}

void fnSub(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    const QVariant x = arg(a, 0), y = arg(a, 1);
    if (exactOperands(c, QLatin1Char('-'), x, y))
        return;
    // Only a datetime on the left starts date arithmetic; a datetime to the right of a number goes
    // to the numeric path.
    if (isTextValue(x) && isCanonicalDateTime(x.toString())) {
        const double base = numberFromDateTime(dateArg(x));
        // A datetime minus a datetime subtracts the two day numbers, and the difference is turned
        // back into a datetime counted from day zero.
        const double other = isTextValue(y) && isCanonicalDateTime(y.toString()) ? numberFromDateTime(dateArg(y))
                                                                                 : numeric(y).toDouble();
        return result(c, QVariant(canonicalDateTime(dateTimeFromNumber(base - other))));
    }
    const QVariant nx = numeric(x), ny = numeric(y);
    if (isIntegerValue(nx) && isIntegerValue(ny))
        return result(c, QVariant(nx.toLongLong() - ny.toLongLong()));
    result(c, QVariant(nx.toDouble() - ny.toDouble()));
}

void fnMul(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    if (exactOperands(c, QLatin1Char('*'), arg(a, 0), arg(a, 1)))
        return;
    const QVariant nx = numeric(arg(a, 0)), ny = numeric(arg(a, 1));
    if (isIntegerValue(nx) && isIntegerValue(ny)) {
        qint64 r = 0;
        // __builtin_mul_overflow returns true when the 64-bit product doesn't fit. The product is
        // then computed as a double instead of failing: 2^40 times 2^40 gives about 1.2e24 as a
        // float.
        if (!__builtin_mul_overflow(nx.toLongLong(), ny.toLongLong(), &r))
            return result(c, QVariant(r));
    }
    result(c, QVariant(nx.toDouble() * ny.toDouble()));
}

void fnNeg(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    const QVariant v = arg(a, 0);
    Decimal d;
    // Exact keys are negated exactly and keep their form.
    if (isDecimalValue(v) && decimalFromValue(v, &d))
        return result(c, decimalValue(d.negated()));
    const QVariant n = numeric(v);
    if (isIntegerValue(n)) {
        // The smallest bigint has no positive counterpart, so negating it is the bigint overflow
        // error rather than a wrap-around.
        if (n.toLongLong() == std::numeric_limits<qint64>::min())
            fnFail(QStringLiteral("Arithmetic overflow error converting expression to data type bigint."));
        return result(c, QVariant(-n.toLongLong()));
    }
    result(c, QVariant(-n.toDouble()));
}

// ts_dec(op, a, b, type): decimal, money and bigint arithmetic with the type the parser worked out.
void fnDec(sqlite3_context *c, int, Args a)
{
    // Only the operands are checked for NULL; the operator and the type text come from the parser.
    if (sqlite3_value_type(a[1]) == SQLITE_NULL || sqlite3_value_type(a[2]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    const QString op = text(arg(a, 0));
    const TType type = TType::parse(text(arg(a, 3)));
    QVariant out;
    QString err;
    // An operator text of any length other than one character fails as well, with whatever err
    // holds.
    if (op.size() != 1 || !exactArithmetic(op[0], arg(a, 1), arg(a, 2), type, &out, &err))
        fnFail(err);
    result(c, out);
}

// The key of an exact number, so that it compares with stored exact values.
void fnDKey(sqlite3_context *c, int, Args a)
{
    // Exact keys pass through unchanged. Integers, floats and text are rebuilt as keys through
    // decimalFromValue, and blobs that aren't keys, or unreadable text, fail.
    const QVariant v = arg(a, 0);
    if (isNullValue(v))
        return sqlite3_result_null(c);
    if (isDecimalValue(v))
        return result(c, v);
    Decimal d;
    if (isBlobValue(v) || !decimalFromValue(v, &d))
        fnFail(QStringLiteral("Error converting data type varchar to numeric."));
    result(c, decimalValue(d));
}

void fnAbs(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    const QVariant v = arg(a, 0);
    Decimal d;
    // Exact keys keep their form; only a negative key is negated.
    if (isDecimalValue(v) && decimalFromValue(v, &d))
        return result(c, decimalValue(d.isNegative() ? d.negated() : d));
    const QVariant n = numeric(v);
    if (isIntegerValue(n)) {
        // Like fnNeg, the smallest bigint has no absolute value in range.
        if (n.toLongLong() == std::numeric_limits<qint64>::min())
            fnFail(QStringLiteral("Arithmetic overflow error converting expression to data type bigint."));
        return result(c, QVariant(qAbs(n.toLongLong())));
    }
    result(c, QVariant(std::fabs(n.toDouble())));
}

// SUM and AVG over exact numbers keep every digit; the second argument is the result type.
struct ExactSum {
    // Running exact total while no float has been seen.
    Decimal sum;
    // Number of non-NULL values, the divisor of the average.
    qint64 count = 0;
    // Set by the first float value; from then on only realSum is used.
    bool real = false;
    double realSum = 0;
    // The first error seen; it is kept until final so that the aggregate fails as a whole.
    QString error;
    // The result type parsed from the second argument of the first row.
    TType type;
    bool typeRead = false;
    // Stays true only while every value is a SQLite integer, which allows a plain integer result
    // when no type is known.
    bool allIntegers = true;
};

void exactSumStep(sqlite3_context *c, int, Args a)
{
    // The aggregate context holds only a pointer, which SQLite zero-fills on the first call. The
    // accumulator is therefore allocated here and deleted in exactSumFinal.
    auto *acc = static_cast<ExactSum **>(sqlite3_aggregate_context(c, sizeof(ExactSum *)));
    if (!acc)
        return;
    if (!*acc)
        *acc = new ExactSum;
    ExactSum &s = **acc;
    // The type argument is read once for each group, from its first row.
    if (!s.typeRead) {
        s.type = TType::parse(text(arg(a, 1)));
        s.typeRead = true;
    }
    const QVariant v = arg(a, 0);
    // NULLs are not counted, as SUM and AVG ignore them. After an error the remaining rows are
    // skipped, so the first error is the one reported.
    if (isNullValue(v) || !s.error.isEmpty())
        return;
    ++s.count;
    if (!isIntegerValue(v))
        s.allIntegers = false;
    // Switches to float: the exact sum so far becomes a double, and every later value, integer or
    // exact, is added as a double through numeric.
    if (isRealValue(v) && !s.real) {
        // Floats make the sum a float, as the server's SUM of float is.
        s.real = true;
        s.realSum = s.sum.toDouble();
    }
    if (s.real) {
        s.realSum += numeric(v).toDouble();
        return;
    }
    Decimal d;
    // An unreadable value and an add that Decimal::add refuses both record the same conversion
    // message.
    if (!decimalFromValue(v, &d) || !Decimal::add(s.sum, d, &s.sum))
        s.error = QStringLiteral("Error converting data type varchar to numeric.");
}

void exactSumFinal(sqlite3_context *c, bool average)
{
    // A size of 0 fetches the context without allocating one. It is null when step never ran, as
    // for an empty group, and the result is then NULL.
    auto *acc = static_cast<ExactSum **>(sqlite3_aggregate_context(c, 0));
    ExactSum *s = acc ? *acc : nullptr;
    // A group whose values were all NULL also ends here with count 0; delete of a null pointer
    // does nothing.
    if (!s || s->count == 0) {
        delete s;
        return sqlite3_result_null(c);
    }
    // From here the accumulator is freed on every return path, error or not.
    const std::unique_ptr<ExactSum> owner(s);
    if (!s->error.isEmpty())
        return sqlite3_result_error(c, s->error.toUtf8().constData(), -1);
    if (s->real)
        return result(c, QVariant(average ? s->realSum / double(s->count) : s->realSum));
    QVariant out;
    QString err;
    bool ok = true;
    // Example: integers 1 and 2 with no known type give SUM 3 and AVG 3 / 2 = 1, by integer
    // division as for int.
    if (!s->type.known() && s->allIntegers) {
        // Integers of unknown type add up to an integer, as SUM and AVG of int give.
        qint64 total = 0;
        if (!s->sum.toInt64(&total))
            return sqlite3_result_error(c, "Arithmetic overflow error converting expression to data type bigint.", -1);
        // The average uses C++ integer division, so it truncates toward zero.
        out = QVariant(average ? total / s->count : total);
    } else if (average) {
        // The average keeps the type of the sum; the quotient is cut at its scale, as division is.
        ok = exactArithmetic(QLatin1Char('/'), decimalValue(s->sum), QVariant(s->count), s->type, &out, &err);
    } else if (s->type.known()) {
        // The sum is fitted to the declared type; a value that doesn't fit makes fitExact fail
        // with its error text.
        ok = fitExact(s->sum, s->type, &out, &err);
    } else {
        // With no known type and mixed values, the full exact sum is returned as a key.
        out = decimalValue(s->sum);
    }
    if (!ok)
        return sqlite3_result_error(c, err.toUtf8().constData(), -1);
    result(c, out);
}

// Only FnError is caught here; it comes from numeric on unreadable text in float mode.
void exactSumStepGuarded(sqlite3_context *c, int n, Args a)
{
    try {
        exactSumStep(c, n, a);
    } catch (const FnError &e) {
        sqlite3_result_error(c, e.message.toUtf8().constData(), -1);
    }
}
void exactSumDone(sqlite3_context *c) { exactSumFinal(c, false); }
void exactAvgDone(sqlite3_context *c) { exactSumFinal(c, true); }

void fnDiv(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    if (exactOperands(c, QLatin1Char('/'), arg(a, 0), arg(a, 1)))
        return;
    const QVariant nx = numeric(arg(a, 0)), ny = numeric(arg(a, 1));
    // The zero test is done on the double, so both 0 and 0.0 count as zero.
    if (ny.toDouble() == 0.0)
        fnFail(QStringLiteral("Divide by zero error encountered."));
    // A pair of integers divides with truncation toward zero: 7 / 2 gives 3 and -7 / 2 gives -3.
    if (isIntegerValue(nx) && isIntegerValue(ny))
        return result(c, QVariant(nx.toLongLong() / ny.toLongLong()));
    result(c, QVariant(nx.toDouble() / ny.toDouble()));
}

void fnMod(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    if (exactOperands(c, QLatin1Char('%'), arg(a, 0), arg(a, 1)))
        return;
    const QVariant nx = numeric(arg(a, 0)), ny = numeric(arg(a, 1));
    if (ny.toDouble() == 0.0)
        fnFail(QStringLiteral("Divide by zero error encountered."));
    // C++ % and fmod both keep the sign of the dividend, so -7 % 3 gives -1.
    if (isIntegerValue(nx) && isIntegerValue(ny))
        return result(c, QVariant(nx.toLongLong() % ny.toLongLong()));
    result(c, QVariant(std::fmod(nx.toDouble(), ny.toDouble())));
}

void fnXor(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    // Both operands go through intArg, so 5.7 ^ 1 works on 5.
    result(c, QVariant(intArg(a, 0) ^ intArg(a, 1)));
}

void fnScalar(sqlite3_context *c, int, Args a)
{
    // a[0] is the number of rows the subquery gave and a[1] its value. More than one row is the
    // T-SQL error; a count of 0 or 1 returns the value as it is.
    if (sqlite3_value_int64(a[0]) > 1)
        fnFail(QStringLiteral("Subquery returned more than 1 value. This is not permitted when the subquery follows =, "
                              "!=, <, <= , >, >= or when the subquery is used as an expression."));
    result(c, arg(a, 1));
}

// ---- conversion ----

void fnConvert(sqlite3_context *c, int n, Args a)
{
    // The target type is the text of the first argument and the value is the second.
    const TType to = TType::parse(text(arg(a, 0)));
    // The style is taken only when a third argument exists and isn't NULL; otherwise it is 0.
    const int style = n > 2 && sqlite3_value_type(a[2]) != SQLITE_NULL ? int(intArg(a, 2)) : 0;
    // The source type exists only in the four-argument form.
    const TType source = n > 3 ? TType::parse(text(arg(a, 3))) : TType();
    QVariant out;
    QString err;
    if (!convertValue(arg(a, 1), to, style, &out, &err, false, source))
        fnFail(err);
    result(c, out);
}

void fnNorm(sqlite3_context *c, int, Args a)
{
    const QVariant v = arg(a, 0);
    // NULL passes through before any conversion; the value is then converted with style 0 and the
    // true flag, unlike ts_convert.
    if (isNullValue(v))
        return sqlite3_result_null(c);
    const TType to = TType::parse(text(arg(a, 1)));
    QVariant out;
    QString err;
    if (!convertValue(v, to, 0, &out, &err, true))
        fnFail(err);
    result(c, out);
}

// ---- LIKE ----

struct PatternItem {
    // Any is %, One is _, Set is a bracket class, and Literal is one character to compare.
    enum Kind { Any, One, Set, Literal } kind;
    QChar ch;
    QString set;        // pairs of range bounds
    bool negated = false;
};

// Literals and set bounds are case folded here and the text is folded in itemMatches, so matching
// ignores case. A run of % collapses into one Any item.
QList<PatternItem> compilePattern(const QString &p, QChar escape, bool hasEscape)
{
    QList<PatternItem> out;
    for (int i = 0; i < p.size(); ++i) {
        const QChar ch = p[i];
        // An escape as the last character of the pattern isn't taken as an escape and goes through
        // the other branches.
        if (hasEscape && ch == escape && i + 1 < p.size()) {
            out.append({PatternItem::Literal, p[++i].toCaseFolded(), {}, false});
        } else if (ch == QLatin1Char('%')) {
            if (out.isEmpty() || out.last().kind != PatternItem::Any)
                out.append({PatternItem::Any, {}, {}, false});
        } else if (ch == QLatin1Char('_')) {
            out.append({PatternItem::One, {}, {}, false});
        } else if (ch == QLatin1Char('[')) {
            // Searching from i + 2 lets the character right after '[' be ']' itself, so '[]]' is a
            // set holding ']'. With no closing bracket the '[' becomes a literal.
            const int close = p.indexOf(QLatin1Char(']'), i + 2);
            if (close < 0) {
                out.append({PatternItem::Literal, ch, {}, false});
                continue;
            }
            PatternItem it{PatternItem::Set, {}, {}, false};
            int k = i + 1;
            // A '^' right after '[' negates the set; in any other place it is a member.
            if (p[k] == QLatin1Char('^')) {
                it.negated = true;
                ++k;
            }
            for (; k < close; ++k) {
                const QChar lo = p[k].toCaseFolded();
                // A range needs a character after the '-' inside the brackets, and single
                // characters become a pair with equal bounds. Example: "[a-cx]" gives the set
                // "acxx".
                if (k + 2 < close && p[k + 1] == QLatin1Char('-')) {
                    it.set += lo;
                    it.set += p[k + 2].toCaseFolded();
                    k += 2;
                } else {
                    it.set += lo;
                    it.set += lo;
                }
            }
            out.append(it);
            i = close;
        } else {
            out.append({PatternItem::Literal, ch.toCaseFolded(), {}, false});
        }
    }
    return out;
}

bool itemMatches(const PatternItem &it, QChar ch)
{
    const QChar f = ch.toCaseFolded();
    switch (it.kind) {
    case PatternItem::One: return true;
    case PatternItem::Literal: return f == it.ch;
    case PatternItem::Set: {
        bool in = false;
        // Every pair is checked as an inclusive range of folded characters, and negation then
        // flips the answer.
        for (int k = 0; k + 1 < it.set.size(); k += 2)
            if (f >= it.set[k] && f <= it.set[k + 1])
                in = true;
        return in != it.negated;
    }
    default: return false;
    }
}

// The whole text must be consumed, since there is no implicit trailing %. On a mismatch the
// matcher goes back to just after the last Any and lets it absorb one more character. Example:
// "abcbd" against "a%bd" first fails at 'c', retries with % covering "bc", then matches "bd".
bool likeMatch(const QString &s, const QList<PatternItem> &p, int si = 0, int pi = 0)
{
    // Backtracking on the last % seen.
    int starP = -1, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi].kind == PatternItem::Any) {
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && itemMatches(p[pi], s[si])) {
            ++si;
            ++pi;
        } else if (starP >= 0) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    // Any % left at the end of the pattern matches the empty rest.
    while (pi < p.size() && p[pi].kind == PatternItem::Any)
        ++pi;
    return pi == p.size();
}

// Only the space character is removed, not tabs or other white space.
QString rtrimmed(const QString &s)
{
    int n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// Counts the times a LIKE pattern is compiled, over all connections; it is read through
// likePatternCompilations.
std::atomic<qint64> likeCompilations{0};

struct CompiledLike {
    QList<PatternItem> items;
    QChar escape;
    bool hasEscape = false;
};

void fnLike(sqlite3_context *c, int n, Args a)
{
    if (anyNull(n, a))
        return sqlite3_result_null(c);
    // Trailing spaces are removed from the value but not from the pattern, so 'abc  ' LIKE 'abc'
    // is true.
    const QString value = rtrimmed(text(arg(a, 1)));
    QChar esc;
    bool hasEsc = false;
    if (n > 2) {
        const QString e = text(arg(a, 2));
        // The escape argument must be exactly one character.
        if (e.size() != 1)
            fnFail(QStringLiteral("The invalid escape character \"%1\" was specified in a LIKE predicate.").arg(e));
        esc = e[0];
        hasEsc = true;
    }
    // A constant pattern is compiled once for the statement: SQLite keeps the compiled form beside it.
    auto *cached = static_cast<CompiledLike *>(sqlite3_get_auxdata(c, 0));
    // The escape is compared because the cached items were compiled with it. The pattern text
    // itself isn't compared, since SQLite keeps auxiliary data of argument 0 only while it is
    // constant.
    if (cached && cached->hasEscape == hasEsc && cached->escape == esc)
        return sqlite3_result_int(c, likeMatch(value, cached->items) ? 1 : 0);
    auto *fresh = new CompiledLike{compilePattern(text(arg(a, 0)), esc, hasEsc), esc, hasEsc};
    // The match is done before sqlite3_set_auxdata because SQLite may call the deleter inside that
    // call, freeing fresh.
    const bool matched = likeMatch(value, fresh->items);
    ++likeCompilations;
    // From here SQLite owns fresh and deletes it through the lambda when it drops the data.
    sqlite3_set_auxdata(c, 0, fresh, [](void *p) { delete static_cast<CompiledLike *>(p); });
    sqlite3_result_int(c, matched ? 1 : 0);
}

// ---- strings ----

void fnLen(sqlite3_context *c, int, Args a)
{
    const QVariant v = arg(a, 0);
    if (isNullValue(v))
        return sqlite3_result_null(c);
    // Blobs count bytes, while text counts characters after trailing spaces are removed, so
    // LEN('ab  ') gives 2.
    if (isBlobValue(v))
        return result(c, QVariant(qint64(v.toByteArray().size())));
    result(c, QVariant(qint64(rtrimmed(text(v)).size())));
}

void fnDataLength(sqlite3_context *c, int n, Args a)
{
    const QVariant v = arg(a, 0);
    if (isNullValue(v))
        return sqlite3_result_null(c);
    // The bytes the value takes in its type: two a character for Unicode text, one for other text, the fixed
    // size of numbers and dates.
    const TType type = n > 1 ? TType::parse(text(arg(a, 1))) : TType();
    // Strings measure the text as valueText renders it in that type, two bytes for each Unicode
    // character: an nvarchar 'abc' gives 6.
    if (type.isString())
        return result(c, QVariant(qint64(valueText(v, type).size() * (type.isUnicode() ? 2 : 1))));
    if (type.isNumeric() || type.isDate() || type.base == TBase::UniqueIdentifier)
        return result(c, QVariant(qint64(type.storageLength())));
    if (isDecimalValue(v)) {
        Decimal d;
        decimalFromValue(v, &d);
        const int p = d.precision();
        // Exact keys with no type take the storage of their precision: 1 to 9 gives 5, up to 19
        // gives 9, up to 28 gives 13, above that 17. Precision 12 gives 9.
        return result(c, QVariant(qint64(p <= 9 ? 5 : p <= 19 ? 9 : p <= 28 ? 13 : 17)));
    }
    if (isBlobValue(v))
        return result(c, QVariant(qint64(v.toByteArray().size())));
    // Without a type an integer reports 4 and a float 8; any other value counts its characters.
    if (isIntegerValue(v))
        return result(c, QVariant(qint64(4)));
    if (isRealValue(v))
        return result(c, QVariant(qint64(8)));
    result(c, QVariant(qint64(v.toString().size())));
}

void fnCharIndex(sqlite3_context *c, int n, Args a)
{
    // Only the first two arguments are checked for NULL; a NULL start means 1.
    if (anyNull(qMin(n, 2), a))
        return sqlite3_result_null(c);
    const QString find = text(arg(a, 0));
    const QString s = text(arg(a, 1));
    qint64 start = n > 2 && sqlite3_value_type(a[2]) != SQLITE_NULL ? intArg(a, 2) : 1;
    // A start below 1 is treated as 1.
    if (start < 1)
        start = 1;
    if (find.isEmpty())
        return result(c, QVariant(qint64(0)));
    // The search ignores case, and indexOf gives -1 when nothing is found, which becomes 0.
    // Example: CHARINDEX('b', 'abcb', 3) searches from index 2, finds 3 and returns 4.
    const int pos = s.indexOf(find, int(start - 1), Qt::CaseInsensitive);
    result(c, QVariant(qint64(pos + 1)));
}

void fnPatIndex(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    QString pattern = text(arg(a, 0));
    const QString s = text(arg(a, 1));
    // A leading % means the match may begin at any position. It is dropped and each start offset
    // is tried in turn, which finds the first position; without it only offset 0 is tried.
    const bool anywhere = pattern.startsWith(QLatin1Char('%'));
    const QList<PatternItem> p = compilePattern(pattern, QChar(), false);
    QList<PatternItem> rest = p;
    if (anywhere)
        rest.removeFirst();
    // The match must reach the end of the text, as the pattern's trailing % allows.
    for (int i = 0; i <= s.size(); ++i) {
        // Example: '%b%' in 'abc' tries "abc" with [b, Any], which fails, then "bc", which
        // matches, so the result is 2.
        if (likeMatch(s.mid(i), rest))
            return result(c, QVariant(qint64(i + 1)));
        if (!anywhere)
            break;
    }
    result(c, QVariant(qint64(0)));
}

void fnSubstring(sqlite3_context *c, int, Args a)
{
    if (anyNull(3, a))
        return sqlite3_result_null(c);
    // Example: SUBSTRING('abcdef', 0, 3) gives from 1 and to 3, so 'ab': positions before 1 use up
    // part of the length.
    const qint64 start = intArg(a, 1);
    const qint64 len = lengthArg(a, 2, "substring");
    const qint64 from = qMax<qint64>(start, 1);
    const qint64 to = start + len;  // exclusive
    const QVariant v = arg(a, 0);
    // Nothing of the range is left, when the length is 0 or the range lies wholly before position
    // 1, and the result is empty of the same kind as the input.
    if (to <= from)
        return result(c, isBlobValue(v) ? QVariant(QByteArray()) : QVariant(QString()));
    if (isBlobValue(v))
        return result(c, QVariant(v.toByteArray().mid(int(from - 1), int(to - from))));
    result(c, QVariant(text(v).mid(int(from - 1), int(to - from))));
}

void fnLeft(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    const qint64 n = lengthArg(a, 1, "left");
    // A count past the end returns the whole text.
    result(c, QVariant(text(arg(a, 0)).left(int(n))));
}

void fnRight(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    const qint64 n = lengthArg(a, 1, "right");
    result(c, QVariant(text(arg(a, 0)).right(int(n))));
}

void fnUpper(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    result(c, QVariant(text(arg(a, 0)).toUpper()));
}

void fnLower(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    result(c, QVariant(text(arg(a, 0)).toLower()));
}

void fnLtrim(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    const QString s = text(arg(a, 0));
    int i = 0;
    // Only spaces are removed, like rtrimmed.
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    result(c, QVariant(s.mid(i)));
}

void fnRtrim(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    result(c, QVariant(rtrimmed(text(arg(a, 0)))));
}

void fnReplace(sqlite3_context *c, int, Args a)
{
    if (anyNull(3, a))
        return sqlite3_result_null(c);
    QString s = text(arg(a, 0));
    const QString find = text(arg(a, 1));
    // An empty search text returns the input unchanged instead of matching between characters.
    if (find.isEmpty())
        return result(c, QVariant(s));
    // Occurrences are found regardless of case.
    s.replace(find, text(arg(a, 2)), Qt::CaseInsensitive);
    result(c, QVariant(s));
}

void fnReverse(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    QString s = text(arg(a, 0));
    std::reverse(s.begin(), s.end());
    result(c, QVariant(s));
}

void fnReplicate(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    const qint64 n = intArg(a, 1);
    // A negative count gives NULL rather than an error.
    if (n < 0)
        return sqlite3_result_null(c);
    const QString s = text(arg(a, 0));
    // The result stops at 8000 characters by repeating only whole copies: 'abc' asked 5000 times
    // gives 2666 copies, 7998 characters. An empty text never reaches the cap.
    if (s.size() * n > 8000)
        return result(c, QVariant(s.repeated(int(8000 / qMax<qint64>(1, s.size())))));
    result(c, QVariant(s.repeated(int(n))));
}

void fnSpace(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    const qint64 n = intArg(a, 0);
    if (n < 0)
        return sqlite3_result_null(c);
    // At most 8000 spaces are given.
    result(c, QVariant(QString(int(qMin<qint64>(n, 8000)), QLatin1Char(' '))));
}

void fnStuff(sqlite3_context *c, int, Args a)
{
    // Only the first three arguments are checked for NULL; a NULL replacement just deletes.
    if (anyNull(3, a))
        return sqlite3_result_null(c);
    QString s = text(arg(a, 0));
    const qint64 start = intArg(a, 1), len = intArg(a, 2);
    // A start outside 1 to the length of the text, or a negative length, gives NULL.
    if (start < 1 || start > s.size() || len < 0)
        return sqlite3_result_null(c);
    s.replace(int(start - 1), int(len), sqlite3_value_type(a[3]) == SQLITE_NULL ? QString() : text(arg(a, 3)));
    result(c, QVariant(s));
}

void fnStr(sqlite3_context *c, int n, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    const double v = numeric(arg(a, 0)).toDouble();
    // The length defaults to 10, and the decimals default to 0 and are clamped to the range 0 to
    // 16.
    const int length = n > 1 ? int(intArg(a, 1)) : 10;
    const int decimals = n > 2 ? int(qBound<qint64>(qint64(0), intArg(a, 2), qint64(16))) : 0;
    QString s = QString::number(v, 'f', decimals);
    if (s.size() > length) {
        // Fewer decimals first, then stars, as STR does.
        s = QString::number(v, 'f', qMax(0, decimals - int(s.size() - length)));
        if (s.size() > length)
            s = QString(length, QLatin1Char('*'));
    }
    // The text is padded on the left to the full length.
    result(c, QVariant(s.rightJustified(length, QLatin1Char(' '))));
}

void fnChar(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    const qint64 n = intArg(a, 0);
    // Only one UTF-16 code unit can be made; codes outside 0 to 65535 give NULL.
    if (n < 0 || n > 65535)
        return sqlite3_result_null(c);
    result(c, QVariant(QString(QChar(ushort(n)))));
}

void fnAscii(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    const QString s = text(arg(a, 0));
    if (s.isEmpty())
        return sqlite3_result_null(c);
    // Returns the first UTF-16 code unit; an empty text gives NULL.
    result(c, QVariant(qint64(s[0].unicode())));
}

void fnQuoteName(sqlite3_context *c, int n, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    const QString s = text(arg(a, 0));
    const QString q = n > 1 ? text(arg(a, 1)) : QStringLiteral("[");
    // Names longer than 128 characters give NULL.
    if (s.size() > 128)
        return sqlite3_result_null(c);
    QString out;
    // The closing quote character is doubled inside the text: QUOTENAME('a]b') gives '[a]]b]'. A
    // quote argument other than bracket, double or single quote gives NULL.
    if (q == QLatin1String("[") || q == QLatin1String("]"))
        out = QLatin1Char('[') + QString(s).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
    else if (q == QLatin1String("\""))
        out = QLatin1Char('"') + QString(s).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    else if (q == QLatin1String("'"))
        out = QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    else
        return sqlite3_result_null(c);
    result(c, QVariant(out));
}

void fnSoundex(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    // The text is upper-cased first, so the table lookup below only sees 'A' to 'Z'.
    const QString s = text(arg(a, 0)).toUpper();
    static const char codes[] = "01230120022455012623010202";  // A..Z
    QString out;
    char last = 0;
    for (const QChar ch : s) {
        // Characters before the first letter are skipped, and the code ends at the first
        // non-letter after it.
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z')) {
            if (out.isEmpty())
                continue;
            break;
        }
        const char code = codes[ch.unicode() - 'A'];
        // The first letter is kept as it is, and its code only seeds last.
        if (out.isEmpty()) {
            out += ch;
            last = code;
            continue;
        }
        // A letter adds its code unless that code is '0' or repeats the last code.
        if (code != '0' && code != last)
            out += QLatin1Char(code);
        // H and W don't change last, so letters on both sides of them that share a code count
        // once.
        if (ch != QLatin1Char('H') && ch != QLatin1Char('W'))
            last = code;
        if (out.size() == 4)
            break;
    }
    // A text with no letter gives "0000"; shorter codes are padded with '0' to four characters.
    if (out.isEmpty())
        out = QStringLiteral("0000");
    result(c, QVariant(out.leftJustified(4, QLatin1Char('0'))));
}

// ---- dates ----

void fnGetDate(sqlite3_context *c, int, Args) { result(c, QVariant(canonicalDateTime(QDateTime::currentDateTime()))); }

void fnGetUtcDate(sqlite3_context *c, int, Args)
{
    const QDateTime u = QDateTime::currentDateTimeUtc();
    // Rebuilt from the date and time alone, so the UTC wall-clock values are formatted without
    // being shifted to local time.
    result(c, QVariant(canonicalDateTime(QDateTime(u.date(), u.time()))));
}

void fnDay(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    result(c, QVariant(qint64(dateArg(arg(a, 0)).date().day())));
}

void fnMonth(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    result(c, QVariant(qint64(dateArg(arg(a, 0)).date().month())));
}

void fnYear(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    result(c, QVariant(qint64(dateArg(arg(a, 0)).date().year())));
}

void fnIsDate(sqlite3_context *c, int, Args a)
{
    const QVariant v = arg(a, 0);
    QDateTime dt;
    // Only text can be a date, and years before 1753 are rejected.
    sqlite3_result_int(c, isTextValue(v) && parseDateTime(v.toString(), &dt) && dt.date().year() >= 1753 ? 1 : 0);
}

void fnIsNumeric(sqlite3_context *c, int, Args a)
{
    const QVariant v = arg(a, 0);
    QVariant n;
    if (isIntegerValue(v) || isRealValue(v))
        return sqlite3_result_int(c, 1);
    // Blank text isn't numeric even if numberFromText would accept it; values that aren't text,
    // integer or float give 0.
    sqlite3_result_int(c, isTextValue(v) && !v.toString().trimmed().isEmpty() && numberFromText(v.toString(), &n) ? 1 : 0);
}

// Qt numbers Monday 1 to Sunday 7; % 7 + 1 gives Sunday 1, Monday 2 and Saturday 7.
int weekdayOf(const QDate &d) { return d.dayOfWeek() % 7 + 1; }  // Sunday is 1

qint64 weekNumber(const QDate &d)
{
    const QDate jan1(d.year(), 1, 1);
    // Weeks start on Sunday and week 1 holds January 1. When January 1 is a Sunday, day 7 gives (7
    // + 1 - 2) / 7 + 1 = 1 and day 8 gives (8 + 1 - 2) / 7 + 1 = 2.
    return (d.dayOfYear() + weekdayOf(jan1) - 2) / 7 + 1;
}

qint64 datePart(const QString &part, const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    if (part == QLatin1String("year")) return d.year();
    if (part == QLatin1String("quarter")) return (d.month() - 1) / 3 + 1;
    if (part == QLatin1String("month")) return d.month();
    if (part == QLatin1String("dayofyear")) return d.dayOfYear();
    if (part == QLatin1String("day")) return d.day();
    if (part == QLatin1String("week")) return weekNumber(d);
    if (part == QLatin1String("weekday")) return weekdayOf(d);
    if (part == QLatin1String("hour")) return t.hour();
    if (part == QLatin1String("minute")) return t.minute();
    if (part == QLatin1String("second")) return t.second();
    // Any part name not matched above gives milliseconds.
    return t.msec();
}

void fnDatePart(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    result(c, QVariant(datePart(text(arg(a, 0)), dateArg(arg(a, 1)))));
}

void fnDateName(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    const QString part = text(arg(a, 0));
    const QDateTime dt = dateArg(arg(a, 1));
    static const char *const months[] = {"January", "February", "March", "April", "May", "June", "July",
                                         "August", "September", "October", "November", "December"};
    static const char *const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // Only month and weekday have names; every other part gives its DATEPART number as text.
    if (part == QLatin1String("month"))
        return result(c, QVariant(QString::fromLatin1(months[dt.date().month() - 1])));
    if (part == QLatin1String("weekday"))
        return result(c, QVariant(QString::fromLatin1(days[weekdayOf(dt.date()) - 1])));
    result(c, QVariant(QString::number(datePart(part, dt))));
}

void fnDateAdd(sqlite3_context *c, int, Args a)
{
    if (anyNull(3, a))
        return sqlite3_result_null(c);
    const QString part = text(arg(a, 0));
    const qint64 n = intArg(a, 1);
    const QDateTime dt = dateArg(arg(a, 2));
    QDateTime r;
    // Years and months use Qt's addYears and addMonths, which clamp to the last day of a shorter
    // month. The counts are cut to int.
    if (part == QLatin1String("year")) r = dt.addYears(int(n));
    else if (part == QLatin1String("quarter")) r = dt.addMonths(int(n * 3));
    else if (part == QLatin1String("month")) r = dt.addMonths(int(n));
    else if (part == QLatin1String("dayofyear") || part == QLatin1String("day") || part == QLatin1String("weekday"))
        r = dt.addDays(n);
    else if (part == QLatin1String("week")) r = dt.addDays(n * 7);
    else if (part == QLatin1String("hour")) r = dt.addSecs(n * 3600);
    else if (part == QLatin1String("minute")) r = dt.addSecs(n * 60);
    else if (part == QLatin1String("second")) r = dt.addSecs(n);
    else r = dt.addMSecs(n);
    // The result must stay within years 1753 to 9999.
    if (r.date().year() < 1753 || r.date().year() > 9999)
        fnFail(QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
    result(c, QVariant(canonicalDateTime(r)));
}

void fnDateDiff(sqlite3_context *c, int, Args a)
{
    if (anyNull(3, a))
        return sqlite3_result_null(c);
    const QString part = text(arg(a, 0));
    const QDateTime x = dateArg(arg(a, 1)), y = dateArg(arg(a, 2));
    const QDate dx = x.date(), dy = y.date();
    // Whole calendar days between the dates, ignoring the time of day.
    const qint64 days = dx.daysTo(dy);
    qint64 r = 0;
    // Boundaries crossed, not full units: from December 31 to January 1 of the next year gives
    // year 1 and day 1.
    if (part == QLatin1String("year")) r = dy.year() - dx.year();
    else if (part == QLatin1String("quarter")) r = (dy.year() - dx.year()) * 4 + (dy.month() - 1) / 3 - (dx.month() - 1) / 3;
    else if (part == QLatin1String("month")) r = (dy.year() - dx.year()) * 12 + dy.month() - dx.month();
    else if (part == QLatin1String("dayofyear") || part == QLatin1String("day") || part == QLatin1String("weekday")) r = days;
    else if (part == QLatin1String("week")) {
        // Sunday boundaries crossed.
        const QDate base(1900, 1, 7);  // a Sunday
        // Floor division of the days from a Sunday base, so a date one day before base gives (-1 -
        // 6) / 7 = -1 and counts as an earlier week.
        auto weeks = [&](const QDate &d) {
            const qint64 k = base.daysTo(d);
            return k >= 0 ? k / 7 : (k - 6) / 7;
        };
        r = weeks(dy) - weeks(dx);
    } else if (part == QLatin1String("hour")) r = days * 24 + y.time().hour() - x.time().hour();
    else if (part == QLatin1String("minute"))
        r = (days * 24 + y.time().hour() - x.time().hour()) * 60 + y.time().minute() - x.time().minute();
    else if (part == QLatin1String("second"))
        r = ((days * 24 + y.time().hour() - x.time().hour()) * 60 + y.time().minute() - x.time().minute()) * 60 +
            y.time().second() - x.time().second();
    else
        r = x.msecsTo(y);
    result(c, QVariant(r));
}

// ---- mathematics ----

// CEILING and FLOOR of an exact number: the integer part, moved one up or down when a fraction was cut.
bool exactWhole(sqlite3_context *c, const QVariant &v, bool up)
{
    Decimal d;
    // Only exact keys take this path; anything else falls back to the caller's numeric code.
    if (!isDecimalValue(v) || !decimalFromValue(v, &d))
        return false;
    Decimal whole = d;
    // The true flag truncates toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
    whole.rescale(0, true);
    const int cmp = d.compare(whole);
    // Example: CEILING(2.3) becomes 2 and then 3; FLOOR(-2.3) becomes -2, which is above -2.3, and
    // then -3.
    if ((up && cmp > 0) || (!up && cmp < 0))
        Decimal::add(whole, Decimal::fromInt(up ? 1 : -1), &whole);
    result(c, decimalValue(whole));
    return true;
}

void fnCeiling(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    if (exactWhole(c, arg(a, 0), true))
        return;
    const QVariant v = numeric(arg(a, 0));
    // An integer has nothing to round and is returned unchanged.
    if (isIntegerValue(v))
        return result(c, v);
    result(c, QVariant(std::ceil(v.toDouble())));
}

void fnFloor(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    if (exactWhole(c, arg(a, 0), false))
        return;
    const QVariant v = numeric(arg(a, 0));
    if (isIntegerValue(v))
        return result(c, v);
    result(c, QVariant(std::floor(v.toDouble())));
}

void fnRound(sqlite3_context *c, int n, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    const QVariant v = numeric(arg(a, 0));
    const qint64 digits = intArg(a, 1);
    // A non-zero, non-NULL third argument truncates instead of rounding.
    const bool truncate = n > 2 && sqlite3_value_type(a[2]) != SQLITE_NULL && intArg(a, 2) != 0;
    Decimal exact;
    if (isDecimalValue(arg(a, 0)) && decimalFromValue(arg(a, 0), &exact)) {
        // Rounded at the place asked for; the type, and so the scale shown, stays that of the argument.
        if (digits >= 0) {
            // Rounds at that many decimals; the digits are capped at 100.
            exact.rescale(int(qMin<qint64>(digits, 100)), truncate);
        } else {
            const int k = int(qMin<qint64>(-digits, 100));
            Decimal shifted, unit;
            // Negative digits round left of the point: ROUND(1234.5, -2) divides by 100 to 12.345,
            // rounds to 12 and multiplies back to 1200.
            Decimal::parse(QStringLiteral("1e%1").arg(k), &unit);
            Decimal::div(exact, unit, exact.scale() + k, &shifted);
            shifted.rescale(0, truncate);
            Decimal::mul(shifted, unit, &exact);
        }
        return result(c, decimalValue(exact));
    }
    const double f = std::pow(10.0, double(digits));
    const double d = v.toDouble();
    double r = std::fabs(d) * f;
    // Rounds half away from zero on the absolute value; the 1e-9 nudge keeps binary inexactness
    // from turning 2.5 into 2. Example: 2.5 gives 3 and -2.5 gives -3.
    r = truncate ? std::trunc(r + 1e-9) : std::floor(r + 0.5 + 1e-9);
    r = (d < 0 ? -r : r) / f;
    // An integer argument gives an integer: ROUND(1234, -2) gives 12.34, rounded to 12, divided by
    // 0.01 to 1200.
    if (isIntegerValue(v))
        return result(c, QVariant(qint64(std::llround(r))));
    result(c, QVariant(r));
}

void fnPower(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    const QVariant x = numeric(arg(a, 0)), y = numeric(arg(a, 1));
    const double r = std::pow(x.toDouble(), y.toDouble());
    // An integer base gives a truncated integer, so POWER(2, -1) gives 0.
    if (isIntegerValue(x))
        return result(c, QVariant(qint64(std::trunc(r))));
    result(c, QVariant(r));
}

template <double (*F)(double)>
void fnMath(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    const double v = numeric(arg(a, 0)).toDouble();
    const double r = F(v);
    // A NaN or infinite result is the domain error: SQRT(-1), LOG(0) and an EXP too large for a
    // double all fail.
    if (std::isnan(r) || std::isinf(r))
        fnFail(QStringLiteral("A domain error occurred."));
    result(c, QVariant(r));
}

// Plain one-argument wrappers, so each can be a template argument of fnMath with the exact type
// double(double).
double square(double v) { return v * v; }
double sqrtChecked(double v) { return std::sqrt(v); }
double logChecked(double v) { return std::log(v); }
double log10Checked(double v) { return std::log10(v); }
double expChecked(double v) { return std::exp(v); }
double sinF(double v) { return std::sin(v); }
double cosF(double v) { return std::cos(v); }
double tanF(double v) { return std::tan(v); }
double atanF(double v) { return std::atan(v); }

void fnSign(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    const QVariant v = numeric(arg(a, 0));
    const double d = v.toDouble();
    const int s = d > 0 ? 1 : d < 0 ? -1 : 0;
    // An integer argument gives an integer sign, anything else a float.
    if (isIntegerValue(v))
        return result(c, QVariant(qint64(s)));
    result(c, QVariant(double(s)));
}

void fnPi(sqlite3_context *c, int, Args) { result(c, QVariant(M_PI)); }

void fnRand(sqlite3_context *c, int n, Args a)
{
    if (n > 0 && sqlite3_value_type(a[0]) != SQLITE_NULL) {
        // A seed makes a fresh generator for each call, so the same seed always gives the same
        // value.
        QRandomGenerator g(quint32(intArg(a, 0)));
        return result(c, QVariant(g.generateDouble()));
    }
    result(c, QVariant(QRandomGenerator::global()->generateDouble()));
}

void fnNewId(sqlite3_context *c, int, Args)
{
    // Upper case without braces.
    result(c, QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
}

// ---- catalogue ----

void fnObjectId(sqlite3_context *c, int n, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    // The name is resolved in the current database through Session::findObject.
    const ObjectRow o = sess(c)->findObject(text(arg(a, 0)));
    if (!o.valid())
        return sqlite3_result_null(c);
    // An optional type must equal the object's xtype, ignoring case and surrounding spaces, or the
    // result is NULL.
    if (n > 1 && sqlite3_value_type(a[1]) != SQLITE_NULL &&
        o.xtype.compare(text(arg(a, 1)).trimmed(), Qt::CaseInsensitive) != 0)
        return sqlite3_result_null(c);
    result(c, QVariant(o.id));
}

void fnObjectName(sqlite3_context *c, int n, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    const qint64 id = intArg(a, 0);
    Session *s = sess(c);
    // With a database id, the name is looked up in master's sysdatabases and the object in that
    // database's sysobjects, each through a connection of its own.
    if (n > 1 && sqlite3_value_type(a[1]) != SQLITE_NULL) {
        const auto db = s->queryDatabase(QStringLiteral("master"), QStringLiteral("SELECT name FROM sysdatabases WHERE dbid = ?"),
                                         {intArg(a, 1)});
        if (db.isEmpty())
            return sqlite3_result_null(c);
        const auto rows = s->queryDatabase(db[0][0].toString(), QStringLiteral("SELECT name FROM sysobjects WHERE id = ?"), {id});
        if (rows.isEmpty())
            return sqlite3_result_null(c);
        return result(c, rows[0][0]);
    }
    const ObjectRow o = s->objectById(id);
    if (!o.valid())
        return sqlite3_result_null(c);
    result(c, QVariant(o.name));
}

void fnDbName(sqlite3_context *c, int n, Args a)
{
    Session *s = sess(c);
    // No argument, or NULL, gives the current database.
    if (n == 0 || sqlite3_value_type(a[0]) == SQLITE_NULL)
        return result(c, QVariant(s->currentDatabase()));
    const auto rows = s->queryDatabase(QStringLiteral("master"), QStringLiteral("SELECT name FROM sysdatabases WHERE dbid = ?"),
                                       {intArg(a, 0)});
    if (rows.isEmpty())
        return sqlite3_result_null(c);
    result(c, rows[0][0]);
}

void fnDbId(sqlite3_context *c, int n, Args a)
{
    Session *s = sess(c);
    const QString name = n == 0 || sqlite3_value_type(a[0]) == SQLITE_NULL ? s->currentDatabase() : text(arg(a, 0));
    const auto rows = s->queryDatabase(QStringLiteral("master"), QStringLiteral("SELECT dbid FROM sysdatabases WHERE name = ?"),
                                       {name});
    if (rows.isEmpty())
        return sqlite3_result_null(c);
    result(c, rows[0][0]);
}

void fnUserName(sqlite3_context *c, int n, Args a)
{
    // No argument gives "dbo", and a uid goes through sysusers.
    if (n == 0 || sqlite3_value_type(a[0]) == SQLITE_NULL)
        return result(c, QVariant(QStringLiteral("dbo")));
    const QVariant v = sess(c)->scalar(QStringLiteral("SELECT name FROM sysusers WHERE uid = ?"), {intArg(a, 0)});
    result(c, v);
}

void fnUserId(sqlite3_context *c, int n, Args a)
{
    // No argument gives uid 1.
    if (n == 0 || sqlite3_value_type(a[0]) == SQLITE_NULL)
        return result(c, QVariant(qint64(1)));
    result(c, sess(c)->scalar(QStringLiteral("SELECT uid FROM sysusers WHERE name = ?"), {text(arg(a, 0))}));
}

void fnSuserName(sqlite3_context *c, int, Args) { result(c, QVariant(sess(c)->login())); }
void fnHostName(sqlite3_context *c, int, Args) { result(c, QVariant(QSysInfo::machineHostName())); }
void fnAppName(sqlite3_context *c, int, Args) { result(c, QVariant(QCoreApplication::applicationName())); }

void fnColName(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    // Only rows with number 0 are read.
    result(c, sess(c)->scalar(QStringLiteral("SELECT name FROM syscolumns WHERE id = ? AND colid = ? AND number = 0"),
                              {intArg(a, 0), intArg(a, 1)}));
}

void fnColLength(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    Session *s = sess(c);
    const ObjectRow o = s->findObject(text(arg(a, 0)));
    if (!o.valid())
        return sqlite3_result_null(c);
    result(c, s->scalar(QStringLiteral("SELECT length FROM syscolumns WHERE id = ? AND name = ? AND number = 0"),
                        {o.id, text(arg(a, 1))}));
}

void fnObjectProperty(sqlite3_context *c, int, Args a)
{
    if (anyNull(2, a))
        return sqlite3_result_null(c);
    Session *s = sess(c);
    const qint64 id = intArg(a, 0);
    const QString prop = text(arg(a, 1)).toLower();
    // The LEFT JOIN keeps objects that have no __objinfo row; their option columns are then NULL
    // and count as on below.
    const auto rows = s->query(QStringLiteral("SELECT o.xtype, o.uid, o.category, o.parent_obj, i.quoted_ident, "
                                              "i.ansi_nulls, i.trig_insert, i.trig_update, i.trig_delete FROM sysobjects o "
                                              "LEFT JOIN __objinfo i ON i.id = o.id WHERE o.id = ?"),
                               {id});
    if (rows.isEmpty())
        return sqlite3_result_null(c);
    // xtype is trimmed before comparing, so padded values still match.
    const QString x = rows[0][0].toString().trimmed();
    auto is = [&](std::initializer_list<const char *> kinds) {
        for (const char *k : kinds)
            if (x == QLatin1String(k))
                return true;
        return false;
    };
    qint64 v = 0;
    // Each type property is 1 when xtype is one of the listed codes. ismsshipped reads bit 2 of
    // category, the trigger kinds need a trigger with its flag set, execistriggerdisabled is
    // always 0, and an unknown property gives NULL.
    if (prop == QLatin1String("isusertable")) v = is({"U"});
    else if (prop == QLatin1String("issystemtable")) v = is({"S"});
    else if (prop == QLatin1String("istable")) v = is({"U", "S"});
    else if (prop == QLatin1String("isview")) v = is({"V"});
    else if (prop == QLatin1String("isprocedure")) v = is({"P"});
    else if (prop == QLatin1String("istrigger")) v = is({"TR"});
    else if (prop == QLatin1String("isscalarfunction")) v = is({"FN"});
    else if (prop == QLatin1String("isinlinefunction")) v = is({"IF"});
    else if (prop == QLatin1String("istablefunction")) v = is({"TF", "IF"});
    else if (prop == QLatin1String("isconstraint")) v = is({"PK", "UQ", "F", "C", "D"});
    else if (prop == QLatin1String("isprimarykey")) v = is({"PK"});
    else if (prop == QLatin1String("isforeignkey")) v = is({"F"});
    else if (prop == QLatin1String("isuniquecnst")) v = is({"UQ"});
    else if (prop == QLatin1String("ischeckcnst")) v = is({"C"});
    else if (prop == QLatin1String("isdefaultcnst") || prop == QLatin1String("isdefault")) v = is({"D"});
    else if (prop == QLatin1String("ismsshipped")) v = (rows[0][2].toInt() & 2) ? 1 : 0;
    else if (prop == QLatin1String("ownerid")) v = rows[0][1].toInt();
    else if (prop == QLatin1String("isquotedidenton") || prop == QLatin1String("execisquotedidenton"))
        v = rows[0][4].isNull() ? 1 : rows[0][4].toInt();
    else if (prop == QLatin1String("isansinullson") || prop == QLatin1String("execisansinullson"))
        v = rows[0][5].isNull() ? 1 : rows[0][5].toInt();
    else if (prop == QLatin1String("execisinserttrigger")) v = is({"TR"}) && rows[0][6].toInt();
    else if (prop == QLatin1String("execisupdatetrigger")) v = is({"TR"}) && rows[0][7].toInt();
    else if (prop == QLatin1String("execisdeletetrigger")) v = is({"TR"}) && rows[0][8].toInt();
    else if (prop == QLatin1String("execisaftertrigger") || prop == QLatin1String("execistriggerdisabled"))
        v = prop == QLatin1String("execisaftertrigger") && is({"TR"});
    else if (prop == QLatin1String("tablehasprimarykey"))
        v = !s->query(QStringLiteral("SELECT 1 FROM sysobjects WHERE parent_obj = ? AND xtype = 'PK'"), {id}).isEmpty();
    else if (prop == QLatin1String("tablehasidentity"))
        v = !s->query(QStringLiteral("SELECT 1 FROM syscolumns WHERE id = ? AND colstat & 1 = 1"), {id}).isEmpty();
    else if (prop == QLatin1String("isexecuted")) v = is({"P", "TR", "FN", "IF", "TF", "V"});
    else if (prop == QLatin1String("isindexable")) v = is({"U", "V"});
    else
        return sqlite3_result_null(c);
    result(c, QVariant(v));
}

void fnColumnProperty(sqlite3_context *c, int, Args a)
{
    if (anyNull(3, a))
        return sqlite3_result_null(c);
    Session *s = sess(c);
    // The column is found by table id and name; no matching row gives NULL.
    const auto rows = s->query(QStringLiteral("SELECT isnullable, colstat, iscomputed, prec, scale, colid, isoutparam, "
                                              "length FROM syscolumns WHERE id = ? AND name = ?"),
                               {intArg(a, 0), text(arg(a, 1))});
    if (rows.isEmpty())
        return sqlite3_result_null(c);
    const QString prop = text(arg(a, 2)).toLower();
    const auto &r = rows[0];
    qint64 v;
    // Only bit 1 of colstat marks identity. scale is returned as stored, NULL included, and an
    // unknown property gives NULL.
    if (prop == QLatin1String("allowsnull")) v = r[0].toInt();
    else if (prop == QLatin1String("isidentity")) v = r[1].toInt() & 1;
    else if (prop == QLatin1String("iscomputed")) v = r[2].toInt();
    else if (prop == QLatin1String("precision")) v = r[3].toInt();
    else if (prop == QLatin1String("scale")) return result(c, r[4]);
    else if (prop == QLatin1String("columnid")) v = r[5].toInt();
    else if (prop == QLatin1String("isoutparam")) v = r[6].toInt();
    else if (prop == QLatin1String("charmaxlen")) v = r[7].toInt();
    else
        return sqlite3_result_null(c);
    result(c, QVariant(v));
}

void fnTypeName(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    result(c, sess(c)->scalar(QStringLiteral("SELECT name FROM systypes WHERE xusertype = ?"), {intArg(a, 0)}));
}

void fnIdentCurrent(sqlite3_context *c, int, Args a)
{
    if (anyNull(1, a))
        return sqlite3_result_null(c);
    Session *s = sess(c);
    const ObjectRow o = s->findObject(text(arg(a, 0)));
    // Only user tables with an identity column, that is colstat bit 1, give a value.
    if (!o.valid() || o.xtype != QLatin1String("U"))
        return sqlite3_result_null(c);
    if (s->query(QStringLiteral("SELECT 1 FROM syscolumns WHERE id = ? AND colstat & 1 = 1"), {o.id}).isEmpty())
        return sqlite3_result_null(c);
    QVariant v;
    // sqlite_sequence exists only once SQLite has created it, so it is looked for first, because
    // querying it when missing would fail.
    if (!s->query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isEmpty())
        v = s->scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {o.name});
    if (isNullValue(v))
        v = s->scalar(QStringLiteral("SELECT ident_seed FROM __objinfo WHERE id = ?"), {o.id});
    result(c, v);
}

void fnIsMember(sqlite3_context *c, int, Args a)
{
    const QString role = text(arg(a, 0)).toLower();
    // A fixed set of role names gives 1, whatever the login.
    const bool yes = role == QLatin1String("db_owner") || role == QLatin1String("public") ||
                     role == QLatin1String("sysadmin") || role.startsWith(QLatin1String("db_data"));
    sqlite3_result_int(c, yes && !role.startsWith(QLatin1String("db_deny")) ? 1 : 0);
}

// Every permission bit is reported as granted.
void fnPermissions(sqlite3_context *c, int, Args) { result(c, QVariant(qint64(0x7fffffff))); }

void fnUdf(sqlite3_context *c, int n, Args a)
{
    QList<QVariant> args;
    // The arguments from index 2 on are the function's arguments; indexes 0 and 1 are the schema
    // and the name.
    for (int i = 2; i < n; ++i)
        args << arg(a, i);
    result(c, sess(c)->callScalarFunction(text(arg(a, 0)), text(arg(a, 1)), args));
}

// ---- collation ----

int tsqlCollate(void *, int n1, const void *p1, int n2, const void *p2)
{
    const auto *a = static_cast<const unsigned char *>(p1);
    const auto *b = static_cast<const unsigned char *>(p2);
    // Trailing spaces are ignored on both sides, so 'abc ' equals 'ABC'.
    while (n1 > 0 && a[n1 - 1] == ' ')
        --n1;
    while (n2 > 0 && b[n2 - 1] == ' ')
        --n2;
    int i = 0;
    for (; i < n1 && i < n2; ++i) {
        unsigned ca = a[i], cb = b[i];
        // Any byte of 0x80 or more within the common prefix switches to the Unicode comparison of
        // the whole trimmed texts.
        if (ca >= 0x80 || cb >= 0x80)
            goto slow;
        // ASCII letters are folded to lower case before comparing.
        if (ca >= 'A' && ca <= 'Z')
            ca += 32;
        if (cb >= 'A' && cb <= 'Z')
            cb += 32;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // Equal lengths with a matching ASCII prefix means the texts are equal.
    if (n1 == n2)
        return 0;
    // The longer text's tail is checked for non-ASCII bytes too; a pure ASCII prefix is shorter,
    // so 'ab' sorts before 'abc'.
    for (int k = i; k < n1; ++k)
        if (a[k] >= 0x80)
            goto slow;
    for (int k = i; k < n2; ++k)
        if (b[k] >= 0x80)
            goto slow;
    return n1 < n2 ? -1 : 1;
slow: {
    const QString sa = QString::fromUtf8(reinterpret_cast<const char *>(a), n1);
    const QString sb = QString::fromUtf8(reinterpret_cast<const char *>(b), n2);
    // Qt's case-insensitive compare, reduced to -1, 0 or 1.
    const int r = sa.compare(sb, Qt::CaseInsensitive);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}
}

struct Registration {
    const char *name;
    int nargs;
    // Sets SQLITE_DETERMINISTIC, which lets SQLite treat equal arguments as an equal result. It is
    // false for time, random and catalogue functions, whose results depend on the clock, the
    // generator or the session's database.
    bool deterministic;
    void (*fn)(sqlite3_context *, int, Args);
};

} // namespace

// Number of LIKE pattern compilations so far.
qint64 likePatternCompilations() { return likeCompilations.load(); }

// The session is stored as user data for every scalar function and is dereferenced when they run,
// so it must stay valid while db can run them.
void registerFunctions(sqlite3 *db, Session *session)
{
    // Several names are registered once for each arity; SQLite picks the entry whose argument
    // count matches the call, and -1 for ts_udf takes any count.
    static const Registration regs[] = {
        {"ts_add", 2, true, guarded<fnAdd>},
        {"ts_sub", 2, true, guarded<fnSub>},
        {"ts_div", 2, true, guarded<fnDiv>},
        {"ts_mul", 2, true, guarded<fnMul>},
        {"ts_neg", 1, true, guarded<fnNeg>},
        {"ts_dec", 4, true, guarded<fnDec>},
        {"ts_dkey", 1, true, guarded<fnDKey>},
        {"ts_abs", 1, true, guarded<fnAbs>},
        {"ts_mod", 2, true, guarded<fnMod>},
        {"ts_xor", 2, true, guarded<fnXor>},
        {"ts_scalar", 2, true, guarded<fnScalar>},
        {"ts_convert", 4, true, guarded<fnConvert>},
        {"ts_convert", 3, true, guarded<fnConvert>},
        {"ts_norm", 2, true, guarded<fnNorm>},
        {"like", 2, true, guarded<fnLike>},
        {"like", 3, true, guarded<fnLike>},
        {"ts_len", 1, true, guarded<fnLen>},
        {"ts_datalength", 1, true, guarded<fnDataLength>},
        {"ts_datalength", 2, true, guarded<fnDataLength>},
        {"ts_charindex", 2, true, guarded<fnCharIndex>},
        {"ts_charindex", 3, true, guarded<fnCharIndex>},
        {"ts_patindex", 2, true, guarded<fnPatIndex>},
        {"ts_substring", 3, true, guarded<fnSubstring>},
        {"ts_left", 2, true, guarded<fnLeft>},
        {"ts_right", 2, true, guarded<fnRight>},
        {"ts_upper", 1, true, guarded<fnUpper>},
        {"ts_lower", 1, true, guarded<fnLower>},
        {"ts_ltrim", 1, true, guarded<fnLtrim>},
        {"ts_rtrim", 1, true, guarded<fnRtrim>},
        {"ts_replace", 3, true, guarded<fnReplace>},
        {"ts_reverse", 1, true, guarded<fnReverse>},
        {"ts_replicate", 2, true, guarded<fnReplicate>},
        {"ts_space", 1, true, guarded<fnSpace>},
        {"ts_stuff", 4, true, guarded<fnStuff>},
        {"ts_str", 1, true, guarded<fnStr>},
        {"ts_str", 2, true, guarded<fnStr>},
        {"ts_str", 3, true, guarded<fnStr>},
        {"ts_char", 1, true, guarded<fnChar>},
        {"ts_ascii", 1, true, guarded<fnAscii>},
        {"ts_quotename", 1, true, guarded<fnQuoteName>},
        {"ts_quotename", 2, true, guarded<fnQuoteName>},
        {"ts_soundex", 1, true, guarded<fnSoundex>},
        {"ts_getdate", 0, false, guarded<fnGetDate>},
        {"ts_getutcdate", 0, false, guarded<fnGetUtcDate>},
        {"ts_day", 1, true, guarded<fnDay>},
        {"ts_month", 1, true, guarded<fnMonth>},
        {"ts_year", 1, true, guarded<fnYear>},
        {"ts_isdate", 1, true, guarded<fnIsDate>},
        {"ts_isnumeric", 1, true, guarded<fnIsNumeric>},
        {"ts_datepart", 2, true, guarded<fnDatePart>},
        {"ts_datename", 2, true, guarded<fnDateName>},
        {"ts_dateadd", 3, true, guarded<fnDateAdd>},
        {"ts_datediff", 3, true, guarded<fnDateDiff>},
        {"ts_ceiling", 1, true, guarded<fnCeiling>},
        {"ts_floor", 1, true, guarded<fnFloor>},
        {"ts_round", 2, true, guarded<fnRound>},
        {"ts_round", 3, true, guarded<fnRound>},
        {"ts_power", 2, true, guarded<fnPower>},
        {"ts_sqrt", 1, true, guarded<fnMath<sqrtChecked>>},
        {"ts_square", 1, true, guarded<fnMath<square>>},
        {"ts_exp", 1, true, guarded<fnMath<expChecked>>},
        {"ts_log", 1, true, guarded<fnMath<logChecked>>},
        {"ts_log10", 1, true, guarded<fnMath<log10Checked>>},
        {"ts_sin", 1, true, guarded<fnMath<sinF>>},
        {"ts_cos", 1, true, guarded<fnMath<cosF>>},
        {"ts_tan", 1, true, guarded<fnMath<tanF>>},
        {"ts_atan", 1, true, guarded<fnMath<atanF>>},
        {"ts_sign", 1, true, guarded<fnSign>},
        {"ts_pi", 0, true, guarded<fnPi>},
        {"ts_rand", 0, false, guarded<fnRand>},
        {"ts_rand", 1, false, guarded<fnRand>},
        {"ts_newid", 0, false, guarded<fnNewId>},
        {"ts_object_id", 1, false, guarded<fnObjectId>},
        {"ts_object_id", 2, false, guarded<fnObjectId>},
        {"ts_object_name", 1, false, guarded<fnObjectName>},
        {"ts_object_name", 2, false, guarded<fnObjectName>},
        {"ts_db_name", 0, false, guarded<fnDbName>},
        {"ts_db_name", 1, false, guarded<fnDbName>},
        {"ts_db_id", 0, false, guarded<fnDbId>},
        {"ts_db_id", 1, false, guarded<fnDbId>},
        {"ts_user_name", 0, false, guarded<fnUserName>},
        {"ts_user_name", 1, false, guarded<fnUserName>},
        {"ts_user_id", 0, false, guarded<fnUserId>},
        {"ts_user_id", 1, false, guarded<fnUserId>},
        {"ts_suser_sname", 0, false, guarded<fnSuserName>},
        {"ts_suser_sname", 1, false, guarded<fnSuserName>},
        {"ts_host_name", 0, false, guarded<fnHostName>},
        {"ts_app_name", 0, false, guarded<fnAppName>},
        {"ts_col_name", 2, false, guarded<fnColName>},
        {"ts_col_length", 2, false, guarded<fnColLength>},
        {"ts_objectproperty", 2, false, guarded<fnObjectProperty>},
        {"ts_columnproperty", 3, false, guarded<fnColumnProperty>},
        {"ts_type_name", 1, false, guarded<fnTypeName>},
        {"ts_ident_current", 1, false, guarded<fnIdentCurrent>},
        {"ts_is_member", 1, false, guarded<fnIsMember>},
        {"ts_is_member", 2, false, guarded<fnIsMember>},
        {"ts_permissions", 0, false, guarded<fnPermissions>},
        {"ts_permissions", 1, false, guarded<fnPermissions>},
        {"ts_permissions", 2, false, guarded<fnPermissions>},
        {"ts_udf", -1, false, guarded<fnUdf>},
    };
    // Every scalar function is registered through its guarded wrapper, so each thrown failure
    // becomes a SQLite error.
    for (const auto &r : regs)
        sqlite3_create_function_v2(db, r.name, r.nargs, SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   session, r.fn, nullptr, nullptr, nullptr);
    // The aggregates take no user data; the step catches FnError itself, and the final functions
    // report stored errors.
    sqlite3_create_function_v2(db, "ts_sum", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                               exactSumStepGuarded, exactSumDone, nullptr);
    sqlite3_create_function_v2(db, "ts_avg", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                               exactSumStepGuarded, exactAvgDone, nullptr);
    // Registers the TSQL collation: case-insensitive and blind to trailing spaces.
    sqlite3_create_collation_v2(db, "TSQL", SQLITE_UTF8, nullptr, tsqlCollate, nullptr);
}

} // namespace embedded
