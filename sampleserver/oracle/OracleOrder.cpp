#include "sampleserver/oracle/OracleOrder.h"
#include "sampleserver/oracle/OracleValues.h"

#include <QByteArrayView>
#include <cstring>
#include <deque>
#include <sqlite3.h>
#include <string>

using embedded::Decimal;

namespace oracle {

namespace {

// Oracle keeps no empty strings: '' is NULL.
bool isOracleNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL || (sqlite3_value_type(v) == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

void resultError(sqlite3_context *ctx, const char *text) { sqlite3_result_error(ctx, text, -1); }

QByteArrayView bytesOf(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_BLOB)
        return {static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)};
    return {reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v)};
}

int compareBytes(QByteArrayView a, QByteArrayView b)
{
    const int c = std::memcmp(a.data(), b.data(), size_t(qMin(a.size(), b.size())));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The key of a whole number, built without a Decimal: the same text Decimal::key() gives.
void appendIntegerKey(qint64 v, std::string *out)
{
    out->push_back('\x01');
    if (v == 0) {
        out->push_back('O');
        return;
    }
    const bool neg = v < 0;
    quint64 m = neg ? quint64(0) - quint64(v) : quint64(v);
    char digits[20];
    int n = 0;
    for (; m > 0; m /= 10)
        digits[n++] = char('0' + m % 10);  // backwards
    const int exponent = n;
    int last = 0;
    while (digits[last] == '0')
        ++last;
    const int e = neg ? 499 - exponent : exponent + 500;
    out->push_back(neg ? 'N' : 'P');
    out->push_back(char('0' + e / 100));
    out->push_back(char('0' + e / 10 % 10));
    out->push_back(char('0' + e % 10));
    for (int k = n - 1; k >= last; --k)
        out->push_back(neg ? char('9' - (digits[k] - '0')) : digits[k]);
    if (neg)
        out->push_back('~');
}

// The bytes that order v among values of its kind: a number's key, so that its three forms order as numbers;
// any other value as it stands. True for a number.
bool appendSortKey(sqlite3_value *v, std::string *out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        appendIntegerKey(sqlite3_value_int64(v), out);
        return true;
    case SQLITE_FLOAT: {
        Decimal d;
        if (NumberOf(v, &d)) {
            out->append(d.key().toStdString());
            return true;
        }
        break;
    }
    default:
        break;
    }
    const QByteArrayView b = bytesOf(v);
    out->append(b.data(), size_t(b.size()));
    return IsNumberKey(v);
}

// The order of a and b as Oracle compares them: numbers as numbers (text beside a number is read as one),
// anything else byte by byte. False with an ORA- error where Oracle refuses the comparison.
bool compareValues(sqlite3_value *a, sqlite3_value *b, int *order, const char **error)
{
    const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
        const qint64 x = sqlite3_value_int64(a), y = sqlite3_value_int64(b);
        *order = x < y ? -1 : x > y ? 1 : 0;
        return true;
    }
    if (ta == SQLITE_FLOAT && tb == SQLITE_FLOAT) {
        const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
        *order = x < y ? -1 : x > y ? 1 : 0;
        return true;
    }
    Decimal x, y;
    const bool na = NumberValue(a, &x), nb = NumberValue(b, &y);
    if (!na && !nb) {
        *order = compareBytes(bytesOf(a), bytesOf(b));
        return true;
    }
    // Text beside a number is converted to a number, as Oracle does.
    sqlite3_value *text = na ? b : a;
    if (!(na && nb)) {
        QDateTime when;
        if (DateOf(text, &when)) {
            *error = "ORA-00932: inconsistent datatypes: expected NUMBER got DATE";
            return false;
        }
        if (sqlite3_value_type(text) == SQLITE_BLOB || !NumberOf(text, na ? &y : &x)) {
            *error = "ORA-01722: invalid number";
            return false;
        }
    }
    *order = x.compare(y);
    *order = *order < 0 ? -1 : *order > 0 ? 1 : 0;
    return true;
}

// ORA$CMP(a, b): -1, 0 or 1; NULL when either is NULL.
void compare(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isOracleNull(argv[0]) || isOracleNull(argv[1]))
        return sqlite3_result_null(ctx);
    int order = 0;
    const char *error = nullptr;
    if (!compareValues(argv[0], argv[1], &order, &error))
        return resultError(ctx, error);
    sqlite3_result_int(ctx, order);
}

// ORA$SORT(x): what ORDER BY sorts x by.
void sortKey(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    const int type = sqlite3_value_type(v);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return sqlite3_result_value(ctx, v);
    std::string key;
    appendSortKey(v, &key);
    sqlite3_result_text(ctx, key.data(), int(key.size()), SQLITE_TRANSIENT);
}

// A value kept by MIN or MAX: its sort key, and whether it is a number or a blob, to give it back as it was.
struct Kept {
    std::string key;
    int type = SQLITE_TEXT;  // SQLITE_INTEGER for any number
    qint64 index = 0;
};

void resultKept(sqlite3_context *ctx, const Kept &k)
{
    Decimal d;
    if (k.type == SQLITE_INTEGER && Decimal::fromKey(QString::fromLatin1(k.key.data(), qsizetype(k.key.size())), &d))
        return ResultNumber(ctx, d);
    if (k.type == SQLITE_BLOB)
        return sqlite3_result_blob(ctx, k.key.data(), int(k.key.size()), SQLITE_TRANSIENT);
    sqlite3_result_text(ctx, k.key.data(), int(k.key.size()), SQLITE_TRANSIENT);
}

bool keep(sqlite3_value *v, Kept *k)
{
    if (isOracleNull(v))
        return false;
    k->key.clear();
    const bool number = appendSortKey(v, &k->key);
    k->type = number ? SQLITE_INTEGER : sqlite3_value_type(v);
    return true;
}

// MIN and MAX: the best value so far.
template <bool Max>
struct Best {
    Kept *best = nullptr;
};

template <bool Max>
void bestStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<Best<Max> *>(sqlite3_aggregate_context(ctx, sizeof(Best<Max>)));
    Kept k;
    if (!s || !keep(argv[0], &k))
        return;
    if (!s->best) {
        s->best = new Kept(std::move(k));
        return;
    }
    const int c = compareBytes(QByteArrayView(k.key.data(), qsizetype(k.key.size())),
                               QByteArrayView(s->best->key.data(), qsizetype(s->best->key.size())));
    if (Max ? c > 0 : c < 0)
        *s->best = std::move(k);
}

template <bool Max>
void bestFinal(sqlite3_context *ctx)
{
    auto *s = static_cast<Best<Max> *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->best)
        return sqlite3_result_null(ctx);
    resultKept(ctx, *s->best);
    delete s->best;
    s->best = nullptr;
}

// ORA$WMIN and ORA$WMAX, over a window: the values that can still become the best as the frame moves on, in
// the order they came (rows leave a frame in the order they entered it).
struct Frame {
    std::deque<Kept> candidates;
    qint64 added = 0, removed = 0;
};

template <bool Max>
Frame *frameOf(sqlite3_context *ctx, bool make)
{
    auto **slot = static_cast<Frame **>(sqlite3_aggregate_context(ctx, make ? int(sizeof(Frame *)) : 0));
    if (!slot)
        return nullptr;
    if (!*slot && make)
        *slot = new Frame;
    return *slot;
}

template <bool Max>
void frameStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Frame *f = frameOf<Max>(ctx, true);
    if (!f)
        return;
    const qint64 index = f->added++;
    Kept k;
    if (!keep(argv[0], &k))
        return;
    k.index = index;
    auto view = [](const Kept &x) { return QByteArrayView(x.key.data(), qsizetype(x.key.size())); };
    while (!f->candidates.empty()) {
        const int c = compareBytes(view(f->candidates.back()), view(k));
        if (Max ? c > 0 : c < 0)
            break;
        f->candidates.pop_back();  // never the best again while k is in the frame
    }
    f->candidates.push_back(std::move(k));
}

template <bool Max>
void frameInverse(sqlite3_context *ctx, int, sqlite3_value **)
{
    Frame *f = frameOf<Max>(ctx, true);
    if (!f)
        return;
    const qint64 index = f->removed++;
    if (!f->candidates.empty() && f->candidates.front().index == index)
        f->candidates.pop_front();
}

template <bool Max>
void frameValue(sqlite3_context *ctx)
{
    Frame *f = frameOf<Max>(ctx, false);
    if (!f || f->candidates.empty())
        return sqlite3_result_null(ctx);
    resultKept(ctx, f->candidates.front());
}

template <bool Max>
void frameFinal(sqlite3_context *ctx)
{
    frameValue<Max>(ctx);
    Frame *f = frameOf<Max>(ctx, false);
    delete f;
    if (auto **slot = static_cast<Frame **>(sqlite3_aggregate_context(ctx, 0)))
        *slot = nullptr;
}

} // namespace

bool RegisterOrderFunctions(sqlite3 *db)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function(db, "ORA$CMP", 2, flags, nullptr, compare, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "ORA$SORT", 1, flags, nullptr, sortKey, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "MIN", 1, flags, nullptr, nullptr, bestStep<false>, bestFinal<false>) == SQLITE_OK &&
           sqlite3_create_function(db, "MAX", 1, flags, nullptr, nullptr, bestStep<true>, bestFinal<true>) == SQLITE_OK &&
           sqlite3_create_window_function(db, "ORA$WMIN", 1, flags, nullptr, frameStep<false>, frameFinal<false>,
                                          frameValue<false>, frameInverse<false>, nullptr) == SQLITE_OK &&
           sqlite3_create_window_function(db, "ORA$WMAX", 1, flags, nullptr, frameStep<true>, frameFinal<true>,
                                          frameValue<true>, frameInverse<true>, nullptr) == SQLITE_OK;
}

} // namespace oracle
