/*
 * Fixed-point decimal arithmetic of wide precision. Wide is an unsigned integer of eight 64-bit
 * limbs (512 bits), kept least significant limb first. Decimal pairs a Wide magnitude with a sign
 * and a scale, so its value is ±mag / 10^scale. Operations bring scales into line through rescale,
 * which multiplies or divides by cached powers of ten, and they report overflow by returning false
 * instead of wrapping. key() encodes a value as text whose string order follows numeric order;
 * fromKey reads it back, and appendKeyText writes it straight out as plain UTF-8 digits.
 * Operations clear the sign of a zero result.
 */
#include "platform/data/Decimal.h"

#include <cmath>

namespace embedded {

namespace {

// Eight limbs of 64 bits: 512 bits of magnitude.
constexpr int kLimbs = 8;
// The largest cached power of ten and the most digits parse accepts; 10^150 needs about 499 bits,
// so it fits in 512.
constexpr int kMaxPow = 150;
// Scales beyond this are rounded away when text is read: nothing the server stores needs them.
constexpr int kMaxScale = 100;
// First character of every key, checked by isKey.
constexpr QChar kKeyMark = QChar(0x01);
// Digits of the widest exact type, with room: keys beyond it take the general way.
constexpr int kMaxDigits = 40;

} // namespace

// ---- Wide ----

Wide Wide::of(quint64 v)
{
    Wide w;
    w.limb[0] = v;
    return w;
}

// The table is built once on first use. n is clamped to 0..150, so callers must check the range
// themselves when a larger power would matter.
const Wide &Wide::pow10(int n)
{
    static const std::array<Wide, kMaxPow + 1> table = [] {
        std::array<Wide, kMaxPow + 1> t;
        t[0] = of(1);
        for (int i = 1; i <= kMaxPow; ++i) {
            t[i] = t[i - 1];
            t[i].mulSmall(10);
        }
        return t;
    }();
    return table[qBound(0, n, kMaxPow)];
}

bool Wide::isZero() const
{
    for (quint64 l : limb)
        if (l)
            return false;
    return true;
}

// Position of the highest set bit plus one: 5 gives 3, zero gives 0.
int Wide::bitLength() const
{
    for (int i = kLimbs - 1; i >= 0; --i)
        if (limb[i])
            return i * 64 + (64 - __builtin_clzll(limb[i]));
    return 0;
}

int Wide::compare(const Wide &o) const
{
    for (int i = kLimbs - 1; i >= 0; --i)
        if (limb[i] != o.limb[i])
            return limb[i] < o.limb[i] ? -1 : 1;
    return 0;
}

// Returns false when a carry leaves the top limb; the stored result has then wrapped.
bool Wide::add(const Wide &o)
{
    unsigned __int128 carry = 0;
    for (int i = 0; i < kLimbs; ++i) {
        const unsigned __int128 s = (unsigned __int128)limb[i] + o.limb[i] + carry;
        limb[i] = quint64(s);
        carry = s >> 64;
    }
    return carry == 0;
}

// Assumes this >= o; callers compare first, since a larger o would wrap.
void Wide::sub(const Wide &o)
{
    quint64 borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
        const unsigned __int128 d = (unsigned __int128)limb[i] - o.limb[i] - borrow;
        limb[i] = quint64(d);
        borrow = (d >> 64) ? 1 : 0;
    }
}

bool Wide::mulSmall(quint64 m)
{
    unsigned __int128 carry = 0;
    for (int i = 0; i < kLimbs; ++i) {
        const unsigned __int128 p = (unsigned __int128)limb[i] * m + carry;
        limb[i] = quint64(p);
        carry = p >> 64;
    }
    return carry == 0;
}

bool Wide::mul(const Wide &o)
{
    // Refuses whenever the two bit lengths sum past 512, which guarantees the schoolbook loop
    // below never drops a carry beyond the top limb.
    if (bitLength() + o.bitLength() > kLimbs * 64)
        return false;
    Wide r;
    for (int i = 0; i < kLimbs; ++i) {
        if (!limb[i])
            continue;
        unsigned __int128 carry = 0;
        for (int j = 0; i + j < kLimbs; ++j) {
            const unsigned __int128 p = (unsigned __int128)limb[i] * o.limb[j] + r.limb[i + j] + carry;
            r.limb[i + j] = quint64(p);
            carry = p >> 64;
        }
    }
    *this = r;
    return true;
}

// Long division from the top limb through a 128-bit intermediate; d must not be zero. Returns the
// remainder and leaves the quotient in place.
quint64 Wide::divSmall(quint64 d)
{
    unsigned __int128 rem = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        const unsigned __int128 cur = (rem << 64) | limb[i];
        limb[i] = quint64(cur / d);
        rem = cur % d;
    }
    return quint64(rem);
}

// A divisor that fits one limb takes the fast path; larger ones use restoring division, bringing
// in one dividend bit at a time and subtracting d whenever the running remainder reaches it.
Wide Wide::divMod(const Wide &d, Wide *remOut) const
{
    Wide q, r;
    if (d.bitLength() <= 64) {
        r = *this;
        const quint64 rem = r.divSmall(d.limb[0]);
        if (remOut)
            *remOut = of(rem);
        return r;
    }
    for (int i = bitLength() - 1; i >= 0; --i) {
        // r = r * 2 + bit i
        for (int k = kLimbs - 1; k > 0; --k)
            r.limb[k] = (r.limb[k] << 1) | (r.limb[k - 1] >> 63);
        r.limb[0] = (r.limb[0] << 1) | ((limb[i / 64] >> (i % 64)) & 1);
        if (r.compare(d) >= 0) {
            r.sub(d);
            q.limb[i / 64] |= quint64(1) << (i % 64);
        }
    }
    if (remOut)
        *remOut = r;
    return q;
}

// Counts n while the value is at least 10^n: 999 gives 3, 1000 gives 4, zero gives 1.
int Wide::digits() const
{
    int n = 1;
    while (n <= kMaxPow && compare(pow10(n)) >= 0)
        ++n;
    return n;
}

// Peels off base-10^19 chunks from the low end, padding every chunk but the most significant to 19
// digits: 10^19 + 5 gives "1" and "0000000000000000005".
QString Wide::toDecimalText() const
{
    if (isZero())
        return QStringLiteral("0");
    if (std::all_of(limb.cbegin() + 1, limb.cend(), [](quint64 l) { return l == 0; }))
        return QString::number(limb[0]);
    Wide w = *this;
    QString out;
    constexpr quint64 kChunk = 10000000000000000000ULL;  // 10^19
    while (!w.isZero()) {
        const quint64 part = w.divSmall(kChunk);
        QString s = QString::number(part);
        if (!w.isZero())
            s = QString(19 - s.size(), QLatin1Char('0')) + s;
        out.prepend(s);
    }
    return out;
}

// ---- Decimal ----

Decimal Decimal::fromInt(qint64 v)
{
    Decimal d;
    d.m_neg = v < 0;
    // Negating through unsigned arithmetic keeps the minimum qint64 from overflowing.
    d.m_mag = Wide::of(v < 0 ? quint64(0) - quint64(v) : quint64(v));
    return d;
}

// Accepts an optional sign, ASCII digits with at most one point, and an optional exponent, with
// nothing else after trimming. Leading zeros are not stored, but those after the point still raise
// the scale: "-0012.340" gives mag 12340 with scale 3, and "0.05" gives mag 5 with scale 2.
bool Decimal::parse(QStringView textIn, Decimal *out)
{
    const QStringView text = textIn.trimmed();
    int i = 0;
    const int n = int(text.size());
    bool neg = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        neg = text[i++] == QLatin1Char('-');
    QString digits;
    int scale = 0;
    bool seenPoint = false, anyDigit = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            if (digits.isEmpty() && c == QLatin1Char('0')) {
                if (seenPoint)
                    ++scale;
                continue;
            }
            digits += c;
            if (seenPoint)
                ++scale;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        bool ok = false;
        const int e = text.mid(i + 1).toInt(&ok);
        // An exponent that is not a number or lies beyond ±400 refuses the whole text.
        if (!ok || e > 400 || e < -400)
            return false;
        // The exponent moves the point: "1.5e2" has scale 1 - 2 = -1, and padding below turns it
        // into 150 with scale 0.
        scale -= e;
        i = n;
    }
    if (i != n)
        return false;
    // All-zero text keeps its scale, so "0.000" is zero with scale 3.
    if (digits.isEmpty()) {
        *out = Decimal();
        out->m_scale = qBound(0, scale, kMaxScale);
        return true;
    }
    if (scale < 0) {
        digits += QString(-scale, QLatin1Char('0'));
        scale = 0;
    }
    // Places beyond what any type keeps are rounded away before the digits are read.
    bool roundUp = false;
    if (scale > kMaxScale) {
        const int drop = scale - kMaxScale;
        if (drop >= digits.size()) {
            // When every digit is dropped, the result rounds up only if the first dropped digit is
            // the leading one: "5e-101" becomes mag 1 at scale 100.
            roundUp = drop == digits.size() && digits[0] >= QLatin1Char('5');
            digits.clear();
        } else {
            roundUp = digits[digits.size() - drop] >= QLatin1Char('5');
            digits.chop(drop);
        }
        scale = kMaxScale;
    }
    // More than 150 digits would overflow the table of powers and the magnitude, so such text is
    // refused.
    if (digits.size() > kMaxPow)
        return false;
    Decimal d;
    d.m_neg = neg;
    d.m_scale = scale;
    // Reads 18 digits at a time, each fitting in a quint64: mag = mag × 10^len + chunk.
    for (int k = 0; k < digits.size(); k += 18) {
        const QStringView chunk = QStringView(digits).mid(k, 18);
        d.m_mag.mulSmall(quint64(Wide::pow10(int(chunk.size())).limb[0]));
        d.m_mag.add(Wide::of(chunk.toULongLong()));
    }
    if (roundUp)
        d.m_mag.add(Wide::of(1));
    if (d.m_mag.isZero())
        d.m_neg = false;
    *out = d;
    return true;
}

bool Decimal::fromDouble(double v, Decimal *out)
{
    if (!std::isfinite(v))
        return false;
    // Formatting with 15 significant digits makes 0.1 read as exactly 0.1, not as the binary
    // value's long expansion.
    return parse(QString::number(v, 'g', 15), out);
}

int Decimal::precision() const { return m_mag.digits(); }

// Example: 12.34 (mag 1234, scale 2) gives 2; 0.05 gives max(0, 1 - 2) = 0.
int Decimal::integerDigits() const
{
    if (m_mag.isZero())
        return 0;
    return qMax(0, m_mag.digits() - m_scale);
}

// Raising the scale multiplies and fails on overflow or on a gap above 150. Lowering it divides
// and, unless truncate is set, rounds half away from zero: 1.235 to scale 2 is 123 remainder 5,
// and 2 × 5 >= 10, so the result is 1.24. A drop beyond 150 digits gives zero.
bool Decimal::rescale(int scale, bool truncate)
{
    if (scale == m_scale)
        return true;
    if (scale > m_scale) {
        if (scale - m_scale > kMaxPow || !m_mag.mul(Wide::pow10(scale - m_scale)))
            return false;
        m_scale = scale;
        return true;
    }
    const int drop = m_scale - scale;
    if (drop > kMaxPow) {
        m_mag = Wide();
    } else {
        Wide rem;
        m_mag = m_mag.divMod(Wide::pow10(drop), &rem);
        if (!truncate) {
            rem.mulSmall(2);
            if (rem.compare(Wide::pow10(drop)) >= 0)
                m_mag.add(Wide::of(1));
        }
    }
    m_scale = scale;
    if (m_mag.isZero())
        m_neg = false;
    return true;
}

// Rounds to the column's scale first, then checks the digit count; zero always fits.
bool Decimal::fitTo(int precision, int scale)
{
    if (!rescale(scale))
        return false;
    return m_mag.isZero() || m_mag.digits() <= precision;
}

int Decimal::compare(const Decimal &o) const
{
    // Relies on zero never being negative, so a sign difference alone settles the order.
    if (m_neg != o.m_neg)
        return m_neg ? -1 : 1;
    Decimal a = *this, b = o;
    const int s = qMax(a.m_scale, b.m_scale);
    if (!a.rescale(s) || !b.rescale(s)) {
        // Too wide to align: the one with more integer digits is larger in magnitude.
        const int ia = a.integerDigits(), ib = b.integerDigits();
        // Example: when 10^200 and 0.5 cannot share a scale, 201 integer digits against 0 decide.
        const int m = ia < ib ? -1 : ia > ib ? 1 : 0;
        return m_neg ? -m : m;
    }
    const int m = a.m_mag.compare(b.m_mag);
    return m_neg ? -m : m;
}

// Example: 1.5 + -2.25 aligns to scale 2, giving 150 against 225. The larger magnitude, 225, gives
// its sign, so the result is -0.75.
bool Decimal::add(const Decimal &a0, const Decimal &b0, Decimal *out)
{
    Decimal a = a0, b = b0;
    const int s = qMax(a.m_scale, b.m_scale);
    if (!a.rescale(s) || !b.rescale(s))
        return false;
    Decimal r;
    r.m_scale = s;
    if (a.m_neg == b.m_neg) {
        r.m_mag = a.m_mag;
        if (!r.m_mag.add(b.m_mag))
            return false;
        r.m_neg = a.m_neg;
    } else if (a.m_mag.compare(b.m_mag) >= 0) {
        r.m_mag = a.m_mag;
        r.m_mag.sub(b.m_mag);
        r.m_neg = a.m_neg;
    } else {
        r.m_mag = b.m_mag;
        r.m_mag.sub(a.m_mag);
        r.m_neg = b.m_neg;
    }
    if (r.m_mag.isZero())
        r.m_neg = false;
    *out = r;
    return true;
}

bool Decimal::sub(const Decimal &a, const Decimal &b, Decimal *out) { return add(a, b.negated(), out); }

// Magnitudes multiply and scales add: 1.5 × 0.25 is 15 × 25 = 375 at scale 3, that is 0.375. A
// scale above 100 is rounded back to 100.
bool Decimal::mul(const Decimal &a, const Decimal &b, Decimal *out)
{
    Decimal r;
    r.m_mag = a.m_mag;
    if (!r.m_mag.mul(b.m_mag))
        return false;
    r.m_scale = a.m_scale + b.m_scale;
    r.m_neg = a.m_neg != b.m_neg && !r.m_mag.isZero();
    if (r.m_scale > kMaxScale && !r.rescale(kMaxScale))
        return false;
    *out = r;
    return true;
}

bool Decimal::div(const Decimal &a, const Decimal &b, int scale, Decimal *out)
{
    if (b.m_mag.isZero())
        return false;
    // a/b = (ma / 10^sa) / (mb / 10^sb); the quotient's coefficient at scale s is ma * 10^(s + sb - sa) / mb.
    Wide num = a.m_mag, den = b.m_mag;
    // Example: 1 / 3 at scale 2 gives k = 2, so 100 / 3 = 33, that is 0.33. The quotient is
    // truncated, not rounded.
    const int k = scale + b.m_scale - a.m_scale;
    if (k > 0) {
        if (k > kMaxPow || !num.mul(Wide::pow10(k)))
            return false;
    } else if (k < 0) {
        if (-k > kMaxPow || !den.mul(Wide::pow10(-k)))
            return false;
    }
    Decimal r;
    r.m_mag = num.divMod(den, nullptr);
    r.m_scale = scale;
    r.m_neg = a.m_neg != b.m_neg && !r.m_mag.isZero();
    *out = r;
    return true;
}

bool Decimal::mod(const Decimal &a0, const Decimal &b0, Decimal *out)
{
    if (b0.m_mag.isZero())
        return false;
    Decimal a = a0, b = b0;
    const int s = qMax(a.m_scale, b.m_scale);
    if (!a.rescale(s) || !b.rescale(s))
        return false;
    Decimal r;
    a.m_mag.divMod(b.m_mag, &r.m_mag);
    r.m_scale = s;
    // The remainder takes the dividend's sign: -7 mod 3 gives -1.
    r.m_neg = a.m_neg && !r.m_mag.isZero();
    *out = r;
    return true;
}

Decimal Decimal::negated() const
{
    Decimal r = *this;
    r.m_neg = !m_neg && !m_mag.isZero();
    return r;
}

// Pads with zeros so that at least one digit stands before the point: mag 5 at scale 3 gives
// "0.005". Trailing zeros within the scale are kept.
QString Decimal::toString() const
{
    QString digits = m_mag.toDecimalText();
    if (m_scale > 0) {
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - m_scale, QLatin1Char('.'));
    }
    return m_neg ? QLatin1Char('-') + digits : digits;
}

QString Decimal::toShortString() const
{
    Decimal t = *this;
    t.trimZeros();
    return t.toString();
}

double Decimal::toDouble() const { return toString().toDouble(); }

bool Decimal::isIntegral() const
{
    // Integral when the magnitude divided by 10^scale leaves no remainder.
    if (m_scale == 0 || m_mag.isZero())
        return true;
    Wide rem;
    m_mag.divMod(Wide::pow10(m_scale), &rem);
    return rem.isZero();
}

bool Decimal::toInt64(qint64 *out) const
{
    Decimal t = *this;
    // Truncates toward zero before checking the range.
    t.rescale(0, true);
    if (t.m_mag.bitLength() > 64)
        return false;
    const quint64 m = t.m_mag.limb[0];
    if (t.m_neg) {
        // A magnitude of exactly 2^63 is allowed for negatives, giving the minimum qint64.
        if (m > quint64(1) << 63)
            return false;
        *out = qint64(quint64(0) - m);
    } else {
        if (m > quint64(std::numeric_limits<qint64>::max()))
            return false;
        *out = qint64(m);
    }
    return true;
}

void Decimal::trimZeros()
{
    // Removes trailing fractional zeros: 1.500 becomes 1.5. Zero ends with scale 0.
    while (m_scale > 0 && !m_mag.isZero()) {
        Wide w = m_mag;
        if (w.divSmall(10) != 0)
            break;
        m_mag = w;
        --m_scale;
    }
    if (m_mag.isZero())
        m_scale = 0;
}

QString Decimal::key() const
{
    // Mark, sign class (N < O < P), a three-digit exponent, then the digits; negatives store nines' complements
    // and a closing "~" so that a longer one sorts first.
    if (m_mag.isZero())
        return QString(kKeyMark) + QLatin1Char('O');
    // Example: 12.5 gives digits "125" and exponent 3 - 1 = 2, so the key is "P502125" after the
    // mark. 1200 gives "12" with exponent 4.
    Decimal t = *this;
    t.trimZeros();
    QString digits = t.m_mag.toDecimalText();
    const int exponent = int(digits.size()) - t.m_scale;
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString out(kKeyMark);
    if (!m_neg) {
        out += QLatin1Char('P');
        out += QStringLiteral("%1").arg(exponent + 500, 3, 10, QLatin1Char('0'));
        out += digits;
    } else {
        out += QLatin1Char('N');
        // Negative exponents are stored as 499 - exponent, so larger magnitudes sort lower,
        // matching their lower value.
        out += QStringLiteral("%1").arg(499 - exponent, 3, 10, QLatin1Char('0'));
        for (QChar &c : digits)
            c = QChar(u'9' - (c.unicode() - u'0'));
        out += digits;
        out += QLatin1Char('~');
    }
    return out;
}

bool Decimal::isKey(QStringView text)
{
    return text.size() >= 2 && text[0] == kKeyMark &&
           (text[1] == QLatin1Char('O') || text[1] == QLatin1Char('P') || text[1] == QLatin1Char('N'));
}

bool Decimal::isKey(QByteArrayView utf8)
{
    return utf8.size() >= 2 && utf8[0] == char(kKeyMark.unicode()) &&
           (utf8[1] == 'O' || utf8[1] == 'P' || utf8[1] == 'N');
}

// Writes the key's value with exactly scale decimals. It refuses keys that would need rounding
// (len - exponent > scale) or exceed 40 digits, so the caller can take the general way. Example:
// "P50115" at scale 2 gives "1.50".
bool Decimal::appendKeyText(QByteArrayView key, int scale, QByteArray *out)
{
    if (!isKey(key) || scale < 0 || scale > kMaxDigits)
        return false;
    if (key[1] == 'O') {
        if (key.size() != 2)
            return false;
        out->append('0');
        if (scale > 0) {
            out->append('.');
            out->append(QByteArray(scale, '0'));
        }
        return true;
    }
    const bool neg = key[1] == 'N';
    // Shortest valid key: mark, sign, three exponent digits and at least one digit, plus "~" for
    // negatives.
    if (key.size() < 6 + (neg ? 1 : 0) || (neg && key[key.size() - 1] != '~'))
        return false;
    int e = 0;
    for (int i = 2; i < 5; ++i) {
        if (key[i] < '0' || key[i] > '9')
            return false;
        e = e * 10 + (key[i] - '0');
    }
    const int exponent = neg ? 499 - e : e - 500;
    const QByteArrayView stored = key.sliced(5, key.size() - 5 - (neg ? 1 : 0));
    const int len = int(stored.size());
    // The plain form only: 0.d1d2…dn × 10^exponent, no leading or trailing zero digit, within the widest type.
    if (len > kMaxDigits || exponent > kMaxDigits || exponent < -kMaxDigits || len - exponent > scale)
        return false;
    auto digit = [&](int i) { return char(neg ? '9' - (stored[i] - '0') : stored[i]); };
    for (int i = 0; i < len; ++i)
        if (stored[i] < '0' || stored[i] > '9')
            return false;
    if (digit(0) == '0' || digit(len - 1) == '0')
        return false;
    if (neg)
        out->append('-');
    if (exponent <= 0) {
        out->append('0');
    } else {
        for (int i = 0; i < exponent; ++i)
            out->append(i < len ? digit(i) : '0');
    }
    if (scale > 0) {
        out->append('.');
        int written = 0;
        // Leading fractional zeros for a negative exponent: digits "5" with exponent -1 at scale 2
        // give "0.05".
        for (int i = exponent; i < 0; ++i, ++written)
            out->append('0');
        for (int i = std::max(exponent, 0); i < len; ++i, ++written)
            out->append(digit(i));
        for (; written < scale; ++written)
            out->append('0');
    }
    return true;
}

// Example: "15" with exponent 1 gives scale 1, that is 1.5. "1" with exponent 3 gives scale -2,
// which becomes two extra zeros: 100 at scale 0.
bool Decimal::fromKeyDigits(QStringView stored, bool neg, int exponent, Decimal *out)
{
    qsizetype len = stored.size();
    if (neg) {
        if (len == 0 || stored[len - 1] != QLatin1Char('~'))
            return false;
        --len;
    }
    // A negative number's digits are stored as their nines' complement.
    auto digit = [&](qsizetype i) {
        const int c = stored[i].unicode() - u'0';
        return neg ? 9 - c : c;
    };
    for (qsizetype i = 0; i < len; ++i)
        if (stored[i].unicode() < u'0' || stored[i].unicode() > u'9')
            return false;
    int scale = int(len) - exponent;
    // Only zeros after the point are trimmed, since the scale stops the loop at 0.
    while (len > 0 && scale > 0 && digit(len - 1) == 0) {
        --len;
        --scale;
    }
    qsizetype first = 0;
    while (first < len && digit(first) == 0)
        ++first;
    const int extra = scale < 0 ? -scale : 0;
    if (scale < 0)
        scale = 0;
    // Refuses results whose scale or digit count exceeds what parse allows; fromKey then tries the
    // text way.
    if (scale > kMaxScale || len - first + extra > kMaxPow)
        return false;
    Decimal d;
    for (qsizetype k = first; k < len; k += 18) {
        const qsizetype end = std::min(len, k + 18);
        quint64 chunk = 0;
        for (qsizetype i = k; i < end; ++i)
            chunk = chunk * 10 + quint64(digit(i));
        d.m_mag.mulSmall(Wide::pow10(int(end - k)).limb[0]);
        d.m_mag.add(Wide::of(chunk));
    }
    for (int left = extra; left > 0; left -= 18)
        d.m_mag.mulSmall(Wide::pow10(std::min(left, 18)).limb[0]);
    d.m_scale = d.m_mag.isZero() ? 0 : scale;
    d.m_neg = neg && !d.m_mag.isZero();
    *out = d;
    return true;
}

bool Decimal::fromKey(QStringView key, Decimal *out)
{
    if (!isKey(key))
        return false;
    if (key[1] == QLatin1Char('O')) {
        *out = Decimal();
        return key.size() == 2;
    }
    const bool neg = key[1] == QLatin1Char('N');
    if (key.size() < 6)
        return false;
    bool ok = false;
    const int e = key.mid(2, 3).toInt(&ok);
    if (!ok)
        return false;
    const int exponent = neg ? 499 - e : e - 500;
    // Stored values are read often: their digits go straight into the magnitude, without a text to parse.
    if (fromKeyDigits(key.mid(5), neg, exponent, out))
        return true;
    // The general way undoes the complement and rebuilds the value as "0.<digits>e<exponent>" for
    // parse.
    QString digits = key.mid(5).toString();
    if (neg) {
        if (!digits.endsWith(QLatin1Char('~')))
            return false;
        digits.chop(1);
        for (QChar &c : digits)
            c = QChar(u'9' - (c.unicode() - u'0'));
    }
    const QString text = QStringLiteral("0.") + digits + QStringLiteral("e") + QString::number(exponent);
    if (!parse(text, out))
        return false;
    out->trimZeros();
    // The digits were read as a magnitude, so the sign is applied afterwards.
    if (neg)
        *out = out->negated();
    return true;
}

QVariant Decimal::toVariant(const Decimal &d)
{
    // Converters are registered once, on the first call, so that QVariant conversions to text,
    // double and integers work.
    static const bool registered = [] {
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        QMetaType::registerConverter<Decimal, qlonglong>([](const Decimal &x) {
            qint64 v = 0;
            Decimal r = x;
            // Rounds before converting; a value out of range leaves v at 0.
            r.rescale(0);
            r.toInt64(&v);
            return qlonglong(v);
        });
        QMetaType::registerConverter<Decimal, int>([](const Decimal &x) {
            qint64 v = 0;
            Decimal r = x;
            r.rescale(0);
            r.toInt64(&v);
            // Clamps to the int range rather than wrapping.
            return int(qBound(qint64(std::numeric_limits<int>::min()), v, qint64(std::numeric_limits<int>::max())));
        });
        return true;
    }();
    Q_UNUSED(registered);
    return QVariant::fromValue(d);
}

} // namespace embedded
