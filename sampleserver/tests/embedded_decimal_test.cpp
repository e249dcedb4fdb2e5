// The exact decimal numbers of the embedded server: reading text, rounding to a scale, arithmetic at 38 digits
// and beyond, and the sort keys they are stored as.
#include "platform/data/Decimal.h"

#include <QList>
#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

using embedded::Decimal;

namespace {

// Parses text into a Decimal, recording a test failure that shows the text when parsing fails; the
// default Decimal is returned then.
Decimal dec(const char *text)
{
    Decimal d;
    EXPECT_TRUE(Decimal::parse(QString::fromLatin1(text), &d)) << text;
    return d;
}

std::string str(const Decimal &d) { return d.toString().toStdString(); }

} // namespace

// Trailing zeros stay in the scale, as with 1.10. Negative zero is written without its sign but
// with its three decimals. Blanks and a plus sign are accepted, exponents are expanded, leading
// zeros dropped, and 38 nines and the lowest qint64 come back unchanged.
TEST(Decimal, ReadsTextAndWritesItBackWithItsScale)
{
    struct Case {
        const char *in, *out;
    } const cases[] = {
        {"0", "0"},
        {"1.10", "1.10"},
        {"-0.000", "0.000"},
        {"  +12.5 ", "12.5"},
        {".5", "0.5"},
        {"-.05", "-0.05"},
        {"1E3", "1000"},
        {"1.5e-2", "0.015"},
        {"00012345678901234567890.123456789", "12345678901234567890.123456789"},
        {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
        {"-9223372036854775808", "-9223372036854775808"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(str(dec(c.in)), c.out) << c.in;
    Decimal d;
    // Refused are empty text, a lone sign or point, two points, trailing letters, an exponent
    // without digits, hexadecimal and a blank inside the number.
    for (const char *bad : {"", "-", ".", "1.2.3", "12a", "1e", "0x10", "1 2"})
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(bad), &d)) << bad;
}

// fitTo rounds to the scale and fails when the integer digits exceed precision minus scale. For
// example 9.995 at (3,2) rounds to 10.00, two integer digits where one is allowed, while
// 922337203685477.58075 at (19,4) keeps its 15 integer digits and rounds to .5808.
TEST(Decimal, RoundsHalfAwayFromZeroAndChecksPrecision)
{
    struct Case {
        const char *in;
        int precision, scale;
        const char *out;  // nullptr: does not fit
    } const cases[] = {
        {"1.005", 10, 2, "1.01"},
        {"-1.005", 10, 2, "-1.01"},
        {"1.004", 10, 2, "1.00"},
        {"2.5", 1, 0, "3"},
        {"-2.5", 1, 0, "-3"},
        {"9.995", 3, 2, nullptr},
        {"9.994", 3, 2, "9.99"},
        {"0.0004", 5, 3, "0.000"},
        {"12345678901234567890.123456789", 38, 9, "12345678901234567890.123456789"},
        {"123456789012345678901234567890.123456789", 38, 9, nullptr},
        {"922337203685477.58075", 19, 4, "922337203685477.5808"},
    };
    for (const auto &c : cases) {
        Decimal d = dec(c.in);
        const bool fits = d.fitTo(c.precision, c.scale);
        EXPECT_EQ(fits, c.out != nullptr) << c.in;
        // The text is compared only when the value fits, since a failed fit leaves nothing to
        // compare.
        if (fits && c.out)
            EXPECT_EQ(str(d), c.out) << c.in;
    }
}

TEST(Decimal, ArithmeticKeepsEveryDigit)
{
    Decimal r;
    ASSERT_TRUE(Decimal::add(dec("0.1"), dec("0.2"), &r));
    EXPECT_EQ(str(r), "0.3");
    ASSERT_TRUE(Decimal::sub(dec("1"), dec("1.000000000000000000000000000000000001"), &r));
    EXPECT_EQ(str(r), "-0.000000000000000000000000000000000001");
    ASSERT_TRUE(Decimal::mul(dec("12345678901234567890.123456789"), dec("10"), &r));
    EXPECT_EQ(str(r), "123456789012345678901.234567890");
    // The product of two 38-digit numbers has 76 digits, and all of them are kept.
    ASSERT_TRUE(Decimal::mul(dec("99999999999999999999999999999999999999"),
                             dec("99999999999999999999999999999999999999"), &r));
    EXPECT_EQ(str(r), "9999999999999999999999999999999999999800000000000000000000000000000000000001");
    // Division stops at the given scale: 2.0 / 3 at 6 gives 0.666666, not 0.666667.
    ASSERT_TRUE(Decimal::div(dec("2.0"), dec("3"), 6, &r));
    EXPECT_EQ(str(r), "0.666666");  // truncated, as the server divides
    ASSERT_TRUE(Decimal::div(dec("-1"), dec("3"), 4, &r));
    EXPECT_EQ(str(r), "-0.3333");
    ASSERT_TRUE(Decimal::div(dec("99999999999999999999999999999999999999"), dec("0.00000000000000000000000000000000000001"),
                             0, &r));
    EXPECT_EQ(str(r), "9999999999999999999999999999999999999900000000000000000000000000000000000000");
    // Division by zero fails even when the zero has a scale.
    EXPECT_FALSE(Decimal::div(dec("1"), dec("0.00"), 2, &r));
    // The remainder takes the sign of the dividend: -7.5 mod 2 is -1.5.
    ASSERT_TRUE(Decimal::mod(dec("-7.5"), dec("2"), &r));
    EXPECT_EQ(str(r), "-1.5");
    qint64 i = 0;
    // toInt64 drops the fraction, so .9 does not push the value past the qint64 maximum, while
    // 2^63 itself fails.
    EXPECT_TRUE(dec("9223372036854775807.9").toInt64(&i));
    EXPECT_EQ(i, std::numeric_limits<qint64>::max());
    EXPECT_FALSE(dec("9223372036854775808").toInt64(&i));
    EXPECT_TRUE(dec("-9223372036854775808").toInt64(&i));
    EXPECT_EQ(i, std::numeric_limits<qint64>::min());
}

TEST(Decimal, KeysSortInNumericOrderAndIgnoreTrailingZeros)
{
    // Equal values give equal keys, whatever their scale or the sign of zero.
    EXPECT_EQ(dec("1.10").key(), dec("1.1").key());
    EXPECT_EQ(dec("-0.00").key(), dec("0").key());
    QList<Decimal> values;
    for (const char *t : {"-99999999999999999999999999999999999999", "-100", "-99.99", "-1.5", "-1.05", "-1",
                          "-0.5", "-0.05", "-0.000000000000000000000000000000000001", "0", "0.001", "0.01", "0.1",
                          "1", "1.05", "1.5", "9.99", "10", "99.5", "100", "12345678901234567890.123456789",
                          "99999999999999999999999999999999999999"})
        values << dec(t);
    // Random extra values, so that neighbours of every length meet.
    QRandomGenerator gen(7);
    for (int k = 0; k < 120; ++k) {
        const qint64 m = qint64(gen.generate64() % 2000001) - 1000000;
        Decimal d = Decimal::fromInt(m);
        Decimal scaled;
        ASSERT_TRUE(Decimal::div(d, Decimal::fromInt(qint64(1) << (k % 7)), k % 5, &scaled));
        values << scaled;
    }
    // Each key decodes back to an equal value, and the decoded value carries no trailing zeros.
    for (const auto &v : values) {
        Decimal back;
        ASSERT_TRUE(Decimal::fromKey(v.key(), &back)) << str(v);
        EXPECT_EQ(back.compare(v), 0) << str(v);
        EXPECT_EQ(back.toString(), back.toShortString()) << str(v);  // read back without trailing zeros
    }
    // For every pair, the sign of the key strings' comparison must match the numeric comparison.
    for (int a = 0; a < values.size(); ++a)
        for (int b = 0; b < values.size(); ++b) {
            const int byKey = values[a].key().compare(values[b].key());
            const int byValue = values[a].compare(values[b]);
            ASSERT_EQ(byKey < 0 ? -1 : byKey > 0 ? 1 : 0, byValue) << str(values[a]) << " vs " << str(values[b]);
        }
    Decimal d;
    // A malformed key and an ordinary word are both rejected.
    EXPECT_FALSE(Decimal::fromKey(QStringLiteral("P500"), &d));
    EXPECT_FALSE(Decimal::isKey(QStringLiteral("Price")));
}

TEST(Decimal, HugeTextIsRefusedOrRoundedWithoutCost)
{
    Decimal d;
    // A 100001-digit integer is refused; a fraction whose only nonzero digit lies 100001 places
    // down reads as zero.
    EXPECT_FALSE(Decimal::parse(QStringLiteral("1") + QString(100000, QLatin1Char('0')), &d));
    ASSERT_TRUE(Decimal::parse(QStringLiteral("0.") + QString(100000, QLatin1Char('0')) + QStringLiteral("1"), &d));
    EXPECT_TRUE(d.isZero());
    ASSERT_TRUE(Decimal::parse(QStringLiteral("1.") + QString(100000, QLatin1Char('9')), &d));
    // One point followed by 100000 nines rounds up to exactly 2.
    EXPECT_EQ(d.compare(Decimal::fromInt(2)), 0);
    EXPECT_FALSE(Decimal::parse(QStringLiteral("1e99999"), &d));
    // An exponent or a key with too many digits is refused.
    EXPECT_FALSE(Decimal::fromKey(QString(QChar(0x01)) + QStringLiteral("P5") + QString(100000, QLatin1Char('9')), &d));
}
