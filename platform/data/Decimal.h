// Exact decimal numbers for decimal, numeric, money and smallmoney values: a sign, a binary magnitude wide enough
// for the product of two 38-digit numbers scaled once more, and a count of decimal places.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMetaType>
#include <QVariant>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <cstdint>

namespace embedded {

// Unsigned 512-bit integer, limbs little-endian. Only what decimal arithmetic needs.
struct Wide {
    std::array<quint64, 8> limb{};

    static Wide of(quint64 v);
    static const Wide &pow10(int n);  // 0 ≤ n ≤ 150
    bool isZero() const;
    int bitLength() const;
    int compare(const Wide &o) const;
    bool add(const Wide &o);          // false on overflow
    void sub(const Wide &o);          // requires *this ≥ o
    bool mulSmall(quint64 m);         // false on overflow
    bool mul(const Wide &o);          // false on overflow
    quint64 divSmall(quint64 d);      // returns the remainder
    Wide divMod(const Wide &d, Wide *rem) const;  // d ≠ 0
    int digits() const;               // decimal digits; 0 has 1
    QString toDecimalText() const;
};

class Decimal {
public:
    static constexpr int kMaxPrecision = 38;

    Decimal() = default;
    static Decimal fromInt(qint64 v);
    // Plain decimal text, with an optional exponent ("-12.50", ".5", "1E3"); blanks around it are allowed.
    static bool parse(QStringView text, Decimal *out);
    // A double as the 15 significant digits it stands for.
    static bool fromDouble(double d, Decimal *out);

    bool isNegative() const { return m_neg; }
    bool isZero() const { return m_mag.isZero(); }
    int scale() const { return m_scale; }
    int precision() const;       // digits of the coefficient
    int integerDigits() const;   // digits before the point, 0 for |x| < 1

    // Rounded half away from zero (or truncated) to the scale; false when the coefficient would not fit.
    bool rescale(int scale, bool truncate = false);
    // True when the value fits decimal(precision, scale) once rounded to scale (and leaves it so rounded).
    bool fitTo(int precision, int scale);

    int compare(const Decimal &o) const;
    // Exact sums and products; false on overflow of the working width.
    static bool add(const Decimal &a, const Decimal &b, Decimal *out);
    static bool sub(const Decimal &a, const Decimal &b, Decimal *out);
    static bool mul(const Decimal &a, const Decimal &b, Decimal *out);
    // a / b to the given scale, truncated; b must not be zero.
    static bool div(const Decimal &a, const Decimal &b, int scale, Decimal *out);
    // a % b, sign of a; b must not be zero.
    static bool mod(const Decimal &a, const Decimal &b, Decimal *out);
    Decimal negated() const;

    QString toString() const;    // with exactly scale() places
    QString toShortString() const;  // without trailing fractional zeros, as a client's CStr writes it
    double toDouble() const;
    // The integral part; false when it does not fit 64 bits.
    bool toInt64(qint64 *out) const;
    bool isIntegral() const;

    // A text that sorts, byte by byte, in numeric order and is the same for equal values whatever their scale.
    QString key() const;
    static bool fromKey(QStringView key, Decimal *out);
    static bool isKey(QStringView text);
    static bool isKey(QByteArrayView utf8);
    // What toString gives for the key's value rescaled to scale, appended to *out without building a Decimal;
    // false (and *out untouched) when the value needs rounding to that scale or the key is not in its plain form.
    static bool appendKeyText(QByteArrayView key, int scale, QByteArray *out);

    // Exact numbers reach clients as a QVariant of this type; it converts to QString (every digit and the
    // scale), double, int and qlonglong, so that callers reading text or numbers both get what they expect.
    static QVariant toVariant(const Decimal &d);

private:
    void trimZeros();            // drops trailing fractional zeros
    // The digits of a key after its sign and exponent; false when they are not the plain form.
    static bool fromKeyDigits(QStringView stored, bool neg, int exponent, Decimal *out);
    bool m_neg = false;
    Wide m_mag;
    int m_scale = 0;
};

} // namespace embedded

Q_DECLARE_METATYPE(embedded::Decimal)
