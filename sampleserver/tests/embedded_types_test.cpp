// Values of the embedded server as SQL Server gives them: exact decimal and money arithmetic, bigint's range,
// binary constants and conversions, CONVERT styles, datetime ticks, DATALENGTH and LIKE.
#include "platform/data/Ado.h"
#include "platform/data/Provider.h"
#include "platform/data/RecordsetCriteria.h"
#include "platform/data/SqlRun.h"
#include "platform/data/Decimal.h"
#include "sampleserver/tsql/SqlFunctions.h"
#include "sampleserver/tests/embedded_fixture.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace ado;

namespace {

// Runs statements on the embedded shop fixture and compares what a query tool would show with the
// expected text.
class Types : public EmbeddedShopTest {
protected:
    // The value of a one-value query as a query tool shows it: exact numbers with their scale.
    QString shown(const QString &sql)
    {
        // value() gives the one value the statement selects.
        const QVariant v = value(sql);
        // A Decimal is shown by its own text, which keeps the scale, as in "1.10". ValueText, used
        // for everything else, drops the trailing zeros of exact numbers, turning 9.50 into 9.5 as
        // the recordset test shows.
        return v.metaType() == QMetaType::fromType<embedded::Decimal>() ? v.toString() : ado::ValueText(v);
    }

    // One statement, paired with the text it must show or with the start of its error message.
    struct Case {
        const char *sql;
        const char *want;  // as shown, or the start of the error when error is true
        bool error = false;
    };

    // An error case passes when the error text merely starts with want, so any text after that may
    // vary. Other cases need the shown text to match exactly.
    void check(const QList<Case> &cases)
    {
        for (const auto &c : cases) {
            const QString sql = QString::fromUtf8(c.sql);
            if (c.error) {
                const ExecResult r = run(sql);
                EXPECT_TRUE(r.error.startsWith(QString::fromUtf8(c.want)))
                    << c.sql << "\n  got error: " << r.error.toStdString();
            } else {
                EXPECT_EQ(shown(sql), QString::fromUtf8(c.want)) << c.sql;
            }
        }
    }
};

} // namespace

// Exact arithmetic: each operation sets the scale of its result, the last kept digit rounds half
// away from zero, and casts to int truncate toward zero.
TEST_F(Types, DecimalsKeepEveryDigitAndTheirScale)
{
    // The decimal(38,9) value times 10 keeps six places, so .23456789 rounds up to .234568. 1.005
    // and -1.005 both round away from zero. ROUND keeps the scale (1.2400) and truncates when its
    // third argument is 1 (1.2300). decimal(10,2) divided by a literal 3 gives six places, divided
    // by CAST(3 AS int) thirteen.
    check({
        {"SELECT CAST(1.10 AS decimal(10,2))", "1.10"},
        {"SELECT CAST(12345678901234567890.123456789 AS decimal(38,9))", "12345678901234567890.123456789"},
        {"SELECT CAST(12345678901234567890.123456789 AS decimal(38,9)) * 10", "123456789012345678901.234568"},
        {"SELECT CAST(99999999999999999999999999999999999999 AS decimal(38,0))",
         "99999999999999999999999999999999999999"},
        {"SELECT CAST(-99999999999999999999999999999999999999 AS decimal(38,0))",
         "-99999999999999999999999999999999999999"},
        {"SELECT 0.1 + 0.2", "0.3"},
        {"SELECT 1.0 / 3", "0.333333"},
        {"SELECT 2.0 / 3", "0.666666"},
        {"SELECT CAST(1 AS decimal(10,2)) / 3", "0.333333"},
        {"SELECT CAST(1 AS decimal(10,2)) / CAST(3 AS int)", "0.3333333333333"},
        {"SELECT 10.5 % 3", "1.5"},
        {"SELECT -CAST(2.50 AS decimal(5,2))", "-2.50"},
        {"SELECT CAST(1.005 AS decimal(10,2))", "1.01"},
        {"SELECT CAST(-1.005 AS decimal(10,2))", "-1.01"},
        {"SELECT CAST('  12.345 ' AS decimal(6,2))", "12.35"},
        {"SELECT CAST(2.5 AS int)", "2"},
        {"SELECT CAST(-2.9 AS int)", "-2"},
        {"SELECT CAST(1.5 AS float)", "1.5"},
        {"SELECT ROUND(CAST(1.2355 AS decimal(10,4)), 2)", "1.2400"},
        {"SELECT ROUND(CAST(1.2355 AS decimal(10,4)), 2, 1)", "1.2300"},
        {"SELECT ROUND(CAST(1234.5 AS decimal(10,1)), -2)", "1200.0"},
        {"SELECT CEILING(CAST(-1.5 AS decimal(5,1)))", "-1"},
        {"SELECT FLOOR(CAST(-1.5 AS decimal(5,1)))", "-2"},
        {"SELECT ABS(CAST(-12345678901234567890.5 AS decimal(38,1)))", "12345678901234567890.5"},
        {"SELECT CAST(CAST(12345678901234567890.123456789 AS decimal(38,9)) AS varchar(40))",
         "12345678901234567890.123456789"},
        {"SELECT CAST(99999999999999999999999999999999999999 AS decimal(38,0)) + 1",
         "Arithmetic overflow error converting expression to data type numeric.", true},
        {"SELECT CAST(123.45 AS decimal(4,2))", "Arithmetic overflow error converting numeric to data type numeric.",
         true},
        {"SELECT CAST('abc' AS decimal(10,2))", "Error converting data type varchar to numeric.", true},
        {"SELECT CAST(1 AS decimal(10,2)) / 0", "Divide by zero error encountered.", true},
    });
}

// Stored decimal(38,9) values must sort, compare and aggregate exactly. The two largest differ
// only in their ninth decimal place, which a double of that size could not keep apart.
TEST_F(Types, StoredDecimalsSortCompareAndAggregateExactly)
{
    ok("CREATE TABLE D (id int, d decimal(38,9))");
    ok("CREATE INDEX ix_d ON D (d)");
    ok("INSERT INTO D VALUES (1, 12345678901234567890.123456789)");
    ok("INSERT INTO D VALUES (2, 12345678901234567890.123456788)");
    ok("INSERT INTO D VALUES (3, -0.5)");
    ok("INSERT INTO D VALUES (4, 2)");
    ok("INSERT INTO D VALUES (5, -100)");
    // The NULL row is excluded from the ORDER BY by its WHERE, and the aggregates and
    // COUNT(DISTINCT) ignore it.
    ok("INSERT INTO D VALUES (6, NULL)");
    QStringList order;
    for (const auto &r : rows("SELECT id FROM D WHERE d IS NOT NULL ORDER BY d"))
        order << r[0].toString();
    // Ascending: -100 (id 5), -0.5 (3), 2 (4), then ...788 (2) and ...789 (1).
    EXPECT_EQ(order.join(QLatin1Char(',')), QStringLiteral("5,3,4,2,1"));
    // For SUM, the two large values make 24691357802469135780.246913577, and -0.5 + 2 - 100 =
    // -98.5 brings that to ...681.746913577. MIN shows -100 at scale 9, COUNT(DISTINCT d) gives 5
    // without the NULL, and d * 2 for id 4 shows as 4.0000000.
    check({
        {"SELECT id FROM D WHERE d = 12345678901234567890.123456789", "1"},
        {"SELECT id FROM D WHERE d > 12345678901234567890.123456788", "1"},
        {"SELECT COUNT(*) FROM D WHERE d > 1", "3"},
        {"SELECT COUNT(*) FROM D WHERE d BETWEEN -1 AND 2", "2"},
        {"SELECT COUNT(*) FROM D WHERE d IN (2, -0.5, 7)", "2"},
        {"SELECT MAX(d) FROM D", "12345678901234567890.123456789"},
        {"SELECT MIN(d) FROM D", "-100.000000000"},
        {"SELECT SUM(d) FROM D", "24691357802469135681.746913577"},
        {"SELECT SUM(d) FROM D WHERE id > 2", "-98.500000000"},
        {"SELECT AVG(d) FROM D WHERE id IN (3, 4)", "0.750000000"},
        {"SELECT d + 1 FROM D WHERE id = 1", "12345678901234567891.123456789"},
        {"SELECT COUNT(DISTINCT d) FROM D", "5"},
        {"SELECT x FROM (SELECT d * 2 AS x FROM D WHERE id = 4) AS t WHERE x > 3", "4.0000000"},
        {"SELECT COUNT(*) FROM (SELECT d * 2 AS x FROM D WHERE id = 4) AS t WHERE x > 5", "0"},
    });
    // Equal values of different scales meet in joins and GROUP BY.
    ok("CREATE TABLE E (e decimal(10,2))");
    // E's 2.00 and -0.50 equal D's 2 and -0.5 despite their other scale. The join therefore finds
    // two rows, and UNION leaves two distinct values.
    ok("INSERT INTO E VALUES (2.00)");
    ok("INSERT INTO E VALUES (-0.50)");
    check({
        {"SELECT COUNT(*) FROM D JOIN E ON D.d = E.e", "2"},
        {"SELECT COUNT(*) FROM (SELECT e FROM E UNION SELECT d FROM D WHERE id IN (3, 4)) AS u", "2"},
    });
    // The client gets every digit, and the column's type.
    const ExecResult r = ok("SELECT d FROM D WHERE id = 1");
    ASSERT_EQ(r.sets.size(), 1);
    EXPECT_EQ(r.sets[0].columns[0].type, adNumeric);
    EXPECT_EQ(r.sets[0].columns[0].precision, 38);
    EXPECT_EQ(r.sets[0].columns[0].numericScale, 9);
    EXPECT_EQ(r.sets[0].rows[0][0].toString(), QStringLiteral("12345678901234567890.123456789"));
}

// money keeps four places within a fixed range, so ten sums of 0.1 come to exactly 1 and overflow
// sits at the range ends.
TEST_F(Types, MoneyKeepsFourPlacesItsRangeAndItsStyles)
{
    ok("CREATE TABLE M (id int, m money, s smallmoney)");
    ok("INSERT INTO M VALUES (1, 1234567890.12, 1.5)");
    ok("INSERT INTO M VALUES (2, 1234567890.12, 2.25)");
    ok("INSERT INTO M VALUES (3, 1234567890.12, -0.0001)");
    ok("INSERT INTO M VALUES (4, 0.01, NULL)");
    for (int i = 0; i < 10; ++i)
        ok("INSERT INTO M VALUES (10, 0.1, 0.1)");
    // For ids 1 to 4, SUM(m) is 3 × 1234567890.12 + 0.01 = 3703703670.37. SUM(s) is 1.5 + 2.25 -
    // 0.0001 = 3.7499, with the NULL ignored. AVG for ids 3 and 4 is (1234567890.12 + 0.01) / 2 =
    // 617283945.065. CONVERT style 1 adds thousands separators with two places, and style 2 keeps
    // four.
    check({
        {"SELECT SUM(m) FROM M WHERE id < 10", "3703703670.3700"},
        {"SELECT SUM(m) FROM M WHERE id = 10", "1.0000"},
        {"SELECT SUM(s) FROM M WHERE id < 10", "3.7499"},
        {"SELECT AVG(m) FROM M WHERE id IN (3, 4)", "617283945.0650"},
        {"SELECT CAST(922337203685477.5807 AS money)", "922337203685477.5807"},
        {"SELECT CAST(-922337203685477.5808 AS money)", "-922337203685477.5808"},
        {"SELECT CAST(922337203685477.5807 AS money) + CAST(0.0001 AS money)",
         "Arithmetic overflow error converting expression to data type money.", true},
        {"SELECT CAST(922337203685477.5808 AS money)",
         "Arithmetic overflow error converting expression to data type money.", true},
        {"SELECT CAST(214748.3647 AS smallmoney)", "214748.3647"},
        {"SELECT CAST(214748.3648 AS smallmoney)",
         "Arithmetic overflow error converting expression to data type smallmoney.", true},
        {"SELECT CAST(1.5 AS money) * 2", "3.0000"},
        {"SELECT CAST(10 AS money) / 3", "3.3333"},
        {"SELECT CAST('$1,234.56' AS money)", "1234.5600"},
        {"SELECT CONVERT(varchar(30), CAST(1234567.891 AS money), 1)", "1,234,567.89"},
        {"SELECT CONVERT(varchar(30), CAST(-1234567.891 AS money), 1)", "-1,234,567.89"},
        {"SELECT CONVERT(varchar(30), CAST(1234567.891 AS money), 0)", "1234567.89"},
        {"SELECT CONVERT(varchar(30), CAST(1234567.891 AS money), 2)", "1234567.8910"},
        {"SELECT CONVERT(varchar(30), CAST(12.5 AS money))", "12.50"},
    });
    // A money column reports adCurrency, and its value text shows four places.
    const ExecResult r = ok("SELECT m FROM M WHERE id = 1");
    EXPECT_EQ(r.sets[0].columns[0].type, adCurrency);
    EXPECT_EQ(r.sets[0].rows[0][0].toString(), QStringLiteral("1234567890.1200"));
    // Callers reading the value as a number get it too.
    const QVariant sum = value("SELECT SUM(m) FROM M WHERE id = 10");
    EXPECT_EQ(sum.toInt(), 1);
    EXPECT_EQ(sum.toLongLong(), 1);
    EXPECT_DOUBLE_EQ(sum.toDouble(), 1.0);
}

// Sorting and filtering recordset rows must compare decimal(30,2) values as numbers, including one
// with 26 digits.
TEST_F(Types, RecordsetsSortAndFilterExactNumbersByValue)
{
    ok("CREATE TABLE P (id int, price decimal(30,2))");
    ok("INSERT INTO P VALUES (1, 9.50) INSERT INTO P VALUES (2, 10.25) INSERT INTO P VALUES (3, -3) "
       "INSERT INTO P VALUES (4, 123456789012345678901234.56)");
    const ExecResult r = ok("SELECT id, price FROM P");
    ASSERT_EQ(r.sets.size(), 1);
    QList<QVariantList> sorted = r.sets[0].rows;
    // Using CompareColumnValues > 0 as the ordering puts larger values first, and stable_sort
    // keeps equal ones in their original order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QVariantList &a, const QVariantList &b) {
        return ado::detail::CompareColumnValues(a[1], b[1], r.sets[0].columns[1].type) > 0;
    });
    QStringList order;
    for (const auto &row : sorted)
        order << ado::ValueText(row[1]);
    // A client's text of an exact number drops trailing zeros but keeps every other digit.
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("123456789012345678901234.56 10.25 9.5 -3"));
    QString why;
    // CompileFilter returns nothing and fills why when it cannot use the filter text.
    const auto filter = ado::detail::CompileFilter(QStringLiteral("price > 9.6"), r.sets[0].columns, &why);
    ASSERT_TRUE(filter) << why.toStdString();
    int matched = 0;
    for (const auto &row : r.sets[0].rows)
        matched += ado::detail::MatchesFilter(*filter, row) ? 1 : 0;
    // price > 9.6 matches 10.25 and the 26-digit value, but not 9.50 or -3.
    EXPECT_EQ(matched, 2);
}

// bigint's extremes are stored, compared and converted exactly, and every step past either end is
// an overflow error.
TEST_F(Types, BigintCoversItsWholeRangeAndOverflows)
{
    ok("CREATE TABLE B (b bigint)");
    ok("INSERT INTO B VALUES (9223372036854775807)");
    ok("INSERT INTO B VALUES (-9223372036854775808)");
    // 4611686018427387904 is 2^62, so doubling it reaches 2^63, one above the maximum.
    // 9200000000000000001 lies where doubles are 2,048 apart, so its last digit survives only if
    // no double is involved. Negating the minimum has no positive counterpart.
    check({
        {"SELECT MAX(b) FROM B", "9223372036854775807"},
        {"SELECT MIN(b) FROM B", "-9223372036854775808"},
        {"SELECT COUNT(*) FROM B WHERE b = 9223372036854775807", "1"},
        {"SELECT CAST(9223372036854775807 AS bigint)", "9223372036854775807"},
        {"SELECT CAST('-9223372036854775808' AS bigint)", "-9223372036854775808"},
        {"SELECT CAST(9223372036854775807 AS bigint) - 1", "9223372036854775806"},
        {"SELECT CAST(9223372036854775807 AS bigint) + 1",
         "Arithmetic overflow error converting expression to data type bigint.", true},
        {"SELECT CAST(-9223372036854775808 AS bigint) - 1",
         "Arithmetic overflow error converting expression to data type bigint.", true},
        {"SELECT CAST(4611686018427387904 AS bigint) * 2",
         "Arithmetic overflow error converting expression to data type bigint.", true},
        {"SELECT CAST(9223372036854775808 AS bigint)",
         "Arithmetic overflow error converting expression to data type bigint.", true},
        {"SELECT CAST(9200000000000000001 AS bigint)", "9200000000000000001"},
        {"SELECT -CAST(-9223372036854775808 AS bigint)",
         "Arithmetic overflow error converting expression to data type bigint.", true},
        {"SELECT 9223372036854775807", "9223372036854775807"},
    });
    // In ascending order the minimum comes first.
    const ExecResult r = ok("SELECT b FROM B ORDER BY b");
    EXPECT_EQ(r.sets[0].rows[0][0].toLongLong(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(r.sets[0].rows[1][0].toLongLong(), std::numeric_limits<qint64>::max());
}

// Binary constants are byte strings: + concatenates them, an odd count of hex digits gains a
// leading zero, and casts pad or cut on the right.
TEST_F(Types, BinaryConstantsAreTheirBytes)
{
    // 0x0102 + 0x03 joins to 0x010203, and binary(4) pads 0x0102 with two zero bytes. 258 is
    // 0x0102, so as varbinary(4) it is 0x00000102, while binary(1) keeps only 0x02. 0xFFFFFFFF as
    // an int is -1. N'A' gives its UTF-16 bytes low byte first, 0x4100. With a number, + and &
    // treat the binary as an integer.
    check({
        {"SELECT 0x0102 + 0x03", "0x010203"},
        {"SELECT 0x01", "0x01"},
        {"SELECT DATALENGTH(0x01)", "1"},
        {"SELECT DATALENGTH(0x)", "0"},
        {"SELECT DATALENGTH(0x000000000000000000000001)", "12"},
        {"SELECT 0x102", "0x0102"},
        {"SELECT CAST(0x0102 AS binary(4))", "0x01020000"},
        {"SELECT CAST(0x010203 AS varbinary(2))", "0x0102"},
        {"SELECT CAST(258 AS varbinary(4))", "0x00000102"},
        {"SELECT CAST(1 AS binary(8))", "0x0000000000000001"},
        {"SELECT CAST(258 AS binary(1))", "0x02"},
        {"SELECT CONVERT(int, 0x0102)", "258"},
        {"SELECT CAST(0xFFFFFFFF AS int)", "-1"},
        {"SELECT CAST('AB' AS varbinary(2))", "0x4142"},
        {"SELECT CAST(N'A' AS varbinary(2))", "0x4100"},
        {"SELECT 6 & 0x02", "2"},
        {"SELECT 1 + 0x01", "2"},
        {"SELECT CASE WHEN 0x01 < 0x02 THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN 0x0102 = 0x0102 THEN 1 ELSE 0 END", "1"},
    });
    ok("CREATE TABLE V (id int, vb varbinary(8))");
    ok("INSERT INTO V VALUES (1, 0x0A0B)");
    ok("INSERT INTO V VALUES (2, 0x)");
    ok("INSERT INTO V VALUES (3, 0x0A)");
    // 0x0A0B is greater than its prefix 0x0A, and the empty value is smaller, so one row matches.
    // Nine bytes inserted into varbinary(8) are refused, although the varbinary(2) CAST above cuts
    // 0x010203 without an error.
    check({
        {"SELECT id FROM V WHERE vb = 0x0A0B", "1"},
        {"SELECT DATALENGTH(vb) FROM V WHERE id = 2", "0"},
        {"SELECT COUNT(*) FROM V WHERE vb > 0x0A", "1"},
        {"INSERT INTO V VALUES (4, 0x010203040506070809)", "String or binary data would be truncated.", true},
    });
    // The stored bytes reach the client as a QByteArray.
    const QVariant v = value("SELECT vb FROM V WHERE id = 1");
    EXPECT_EQ(v.toByteArray(), QByteArray("\x0a\x0b", 2));
}

// CONVERT with a style number both parses text into a datetime and formats one back. Style 112
// turns each parsed date into yyyymmdd so the results can be compared.
TEST_F(Types, ConvertReadsAndWritesDatesInEachStyle)
{
    // The date is 2026-12-25 10:07:05.123 through every input style it can be written in.
    check({
        {"SELECT CONVERT(varchar(10), CONVERT(datetime, '25/12/2026', 103), 112)", "20261225"},
        {"SELECT CONVERT(varchar(10), CONVERT(datetime, '12/25/2026', 101), 112)", "20261225"},
        {"SELECT CONVERT(varchar(10), CONVERT(datetime, '25.12.2026', 104), 112)", "20261225"},
        {"SELECT CONVERT(varchar(10), CONVERT(datetime, '25-12-2026', 105), 112)", "20261225"},
        {"SELECT CONVERT(varchar(10), CONVERT(datetime, '25/12/26', 3), 112)", "20261225"},
        {"SELECT CONVERT(varchar(10), CONVERT(datetime, '26.12.25', 2), 112)", "20261225"},
        {"SELECT CONVERT(varchar(10), CONVERT(datetime, '26/12/25', 11), 112)", "20261225"},
        {"SELECT CONVERT(varchar(10), CONVERT(datetime, '261225', 12), 112)", "20261225"},
        {"SELECT CONVERT(varchar(10), CONVERT(datetime, '2026.12.25', 102), 112)", "20261225"},
        {"SELECT CONVERT(varchar(10), CONVERT(datetime, '25 Dec 2026', 106), 112)", "20261225"},
        {"SELECT CONVERT(varchar(10), CONVERT(datetime, '32/12/2026', 103), 112)",
         "Conversion failed when converting datetime from character string.", true},
        {"SELECT CONVERT(varchar(30), CONVERT(datetime, '2026-12-25T10:07:05.123', 126), 126)",
         "2026-12-25T10:07:05.123"},
        {"SELECT CONVERT(varchar(30), CONVERT(datetime, '2026-12-25 10:07:05', 120), 126)", "2026-12-25T10:07:05"},
    });
    // One batch writes @d in every style into S, one row per style. In the expected texts, styles
    // below 100 use two-digit years and those from 100 up use four, except that 0/100, 13/113,
    // 14/114, 20/120 and 21/121 give the same text.
    ok("DECLARE @d datetime SET @d = '2026-12-25 10:07:05.123' "
       "CREATE TABLE S (style int, txt varchar(40)) "
       "INSERT INTO S VALUES (0, CONVERT(varchar(40), @d, 0)) INSERT INTO S VALUES (100, CONVERT(varchar(40), @d, 100)) "
       "INSERT INTO S VALUES (1, CONVERT(varchar(40), @d, 1)) INSERT INTO S VALUES (101, CONVERT(varchar(40), @d, 101)) "
       "INSERT INTO S VALUES (2, CONVERT(varchar(40), @d, 2)) INSERT INTO S VALUES (102, CONVERT(varchar(40), @d, 102)) "
       "INSERT INTO S VALUES (3, CONVERT(varchar(40), @d, 3)) INSERT INTO S VALUES (103, CONVERT(varchar(40), @d, 103)) "
       "INSERT INTO S VALUES (4, CONVERT(varchar(40), @d, 4)) INSERT INTO S VALUES (104, CONVERT(varchar(40), @d, 104)) "
       "INSERT INTO S VALUES (5, CONVERT(varchar(40), @d, 5)) INSERT INTO S VALUES (105, CONVERT(varchar(40), @d, 105)) "
       "INSERT INTO S VALUES (10, CONVERT(varchar(40), @d, 10)) INSERT INTO S VALUES (110, CONVERT(varchar(40), @d, 110)) "
       "INSERT INTO S VALUES (11, CONVERT(varchar(40), @d, 11)) INSERT INTO S VALUES (111, CONVERT(varchar(40), @d, 111)) "
       "INSERT INTO S VALUES (12, CONVERT(varchar(40), @d, 12)) INSERT INTO S VALUES (112, CONVERT(varchar(40), @d, 112)) "
       "INSERT INTO S VALUES (13, CONVERT(varchar(40), @d, 13)) INSERT INTO S VALUES (113, CONVERT(varchar(40), @d, 113)) "
       "INSERT INTO S VALUES (14, CONVERT(varchar(40), @d, 14)) INSERT INTO S VALUES (114, CONVERT(varchar(40), @d, 114)) "
       "INSERT INTO S VALUES (20, CONVERT(varchar(40), @d, 20)) INSERT INTO S VALUES (120, CONVERT(varchar(40), @d, 120)) "
       "INSERT INTO S VALUES (21, CONVERT(varchar(40), @d, 21)) INSERT INTO S VALUES (121, CONVERT(varchar(40), @d, 121)) "
       "INSERT INTO S VALUES (126, CONVERT(varchar(40), @d, 126))");
    const QHash<int, QString> want = {
        {0, "Dec 25 2026 10:07AM"},   {100, "Dec 25 2026 10:07AM"}, {1, "12/25/26"},
        {101, "12/25/2026"},          {2, "26.12.25"},              {102, "2026.12.25"},
        {3, "25/12/26"},              {103, "25/12/2026"},          {4, "25.12.26"},
        {104, "25.12.2026"},          {5, "25-12-26"},              {105, "25-12-2026"},
        {10, "12-25-26"},             {110, "12-25-2026"},          {11, "26/12/25"},
        {111, "2026/12/25"},          {12, "261225"},               {112, "20261225"},
        {13, "25 Dec 2026 10:07:05:123"}, {113, "25 Dec 2026 10:07:05:123"}, {14, "10:07:05:123"},
        {114, "10:07:05:123"},        {20, "2026-12-25 10:07:05"},  {120, "2026-12-25 10:07:05"},
        {21, "2026-12-25 10:07:05.123"}, {121, "2026-12-25 10:07:05.123"}, {126, "2026-12-25T10:07:05.123"},
    };
    const auto got = rows("SELECT style, txt FROM S");
    // The row count must match as well, so no style is missing or repeated.
    ASSERT_EQ(got.size(), want.size());
    for (const auto &r : got)
        EXPECT_EQ(r[1].toString(), want.value(r[0].toInt())) << "style " << r[0].toInt();
    // Style 99 is rejected.
    EXPECT_TRUE(error("SELECT CONVERT(varchar(30), GETDATE(), 99)").contains(QLatin1String("not a valid style")));
}

// datetime keeps times in steps whose milliseconds end in 0, 3 or 7. So .991 goes down to .990,
// .992 up to .993, .995 up to .997, and .999 up to midnight of the next day.
TEST_F(Types, DatetimeKeepsTicksOfAThreeHundredthSecond)
{
    const struct {
        const char *in, *out;
    } cases[] = {
        {"2026-01-01 23:59:59.990", "2026-01-01 23:59:59.990"},
        {"2026-01-01 23:59:59.991", "2026-01-01 23:59:59.990"},
        {"2026-01-01 23:59:59.992", "2026-01-01 23:59:59.993"},
        {"2026-01-01 23:59:59.994", "2026-01-01 23:59:59.993"},
        {"2026-01-01 23:59:59.995", "2026-01-01 23:59:59.997"},
        {"2026-01-01 23:59:59.998", "2026-01-01 23:59:59.997"},
        {"2026-01-01 23:59:59.999", "2026-01-02 00:00:00.000"},
        {"2026-01-01 10:00:00.001", "2026-01-01 10:00:00.000"},
        {"2026-01-01 10:00:00.005", "2026-01-01 10:00:00.007"},
    };
    ok("CREATE TABLE T (d datetime)");
    // Each case is checked three ways: on a cast literal, on a stored value, and by comparing the
    // stored value with the unrounded literal.
    for (const auto &c : cases) {
        EXPECT_EQ(shown(QStringLiteral("SELECT CONVERT(varchar(23), CAST('%1' AS datetime), 121)").arg(QLatin1String(c.in))),
                  QLatin1String(c.out))
            << c.in;
        // The DELETE leaves only this case's row in T.
        ok(QStringLiteral("DELETE FROM T INSERT INTO T VALUES ('%1')").arg(QLatin1String(c.in)));
        EXPECT_EQ(shown(QStringLiteral("SELECT CONVERT(varchar(23), d, 121) FROM T")), QLatin1String(c.out)) << c.in;
        // A literal compared with the column is rounded the same way.
        EXPECT_EQ(shown(QStringLiteral("SELECT COUNT(*) FROM T WHERE d = '%1'").arg(QLatin1String(c.in))),
                  QStringLiteral("1"))
            << c.in;
    }
}

// DATALENGTH gives the stored byte count: nvarchar takes two bytes per UTF-16 unit, char and nchar
// count their full declared width, and NULL gives NULL.
TEST_F(Types, DatalengthCountsBytesOfTheType)
{
    ok("CREATE TABLE L (v varchar(20), nv nvarchar(20), c char(10), nc nchar(4), i int, bi bigint, d decimal(20,2), "
       "m money, dt datetime, f float)");
    ok("INSERT INTO L VALUES ('abc', N'h\u00e9llo', 'ab', N'\u0416', 1, 2, 3.5, 4, '2026-01-01', 1.5)");
    // 'héllo' is 5 units, so 10 bytes, or 12 with N'x' added. char(10) holding 'ab' counts 10,
    // nchar(4) counts 8 and decimal(20,2) takes 13. A character beyond the basic plane is two
    // UTF-16 units, so 4 bytes. NULL shows as empty text.
    check({
        {"SELECT DATALENGTH(v) FROM L", "3"},
        {"SELECT DATALENGTH(nv) FROM L", "10"},
        {"SELECT DATALENGTH(c) FROM L", "10"},
        {"SELECT DATALENGTH(nc) FROM L", "8"},
        {"SELECT DATALENGTH(i) FROM L", "4"},
        {"SELECT DATALENGTH(bi) FROM L", "8"},
        {"SELECT DATALENGTH(d) FROM L", "13"},
        {"SELECT DATALENGTH(m) FROM L", "8"},
        {"SELECT DATALENGTH(dt) FROM L", "8"},
        {"SELECT DATALENGTH(f) FROM L", "8"},
        {"SELECT DATALENGTH(N'abc')", "6"},
        {"SELECT DATALENGTH('abc')", "3"},
        {"SELECT DATALENGTH(N'\U0001F600')", "4"},
        {"SELECT DATALENGTH(nv + N'x') FROM L", "12"},
        {"SELECT DATALENGTH(CAST(NULL AS nvarchar(5)))", ""},
        {"SELECT DATALENGTH('')", "0"},
    });
}

// In LIKE, _ is one character, [..] is a set or range and [^..] its complement. ESCAPE makes the
// next wildcard literal and must be a single character. Matching ignores case, in ASCII and beyond
// it.
TEST_F(Types, LikeMatchesSetsEscapesAndWildcards)
{
    check({
        {"SELECT CASE WHEN 'abc' LIKE 'a%' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN 'abc' LIKE '_b_' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN 'abc' LIKE '__' THEN 1 ELSE 0 END", "0"},
        {"SELECT CASE WHEN 'abc' LIKE '[a-b]bc' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN 'abc' LIKE '[^a]bc' THEN 1 ELSE 0 END", "0"},
        {"SELECT CASE WHEN 'xbc' LIKE '[^a]bc' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN '10%' LIKE '10!%' ESCAPE '!' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN '100' LIKE '10!%' ESCAPE '!' THEN 1 ELSE 0 END", "0"},
        {"SELECT CASE WHEN 'a_c' LIKE 'a[_]c' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN 'abc' LIKE 'a[_]c' THEN 1 ELSE 0 END", "0"},
        {"SELECT CASE WHEN 'ABC' LIKE 'abc' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN N'\u0416\u0443\u043a' LIKE N'\u0436%' THEN 1 ELSE 0 END", "1"},
        {"SELECT CASE WHEN 'abc' LIKE 'a%' ESCAPE 'xy' THEN 1 ELSE 0 END",
         "The invalid escape character \"xy\" was specified in a LIKE predicate.", true},
    });
}

TEST_F(Types, LikeCompilesAConstantPatternOncePerStatement)
{
    ok("CREATE TABLE N (name varchar(20))");
    // Fills N with the names n0 to n499.
    ok("DECLARE @i int SET @i = 0 WHILE @i < 500 BEGIN INSERT INTO N VALUES ('n' + CAST(@i AS varchar(10))) "
       "SET @i = @i + 1 END");
    // The test reads the counter before and after each statement and compares the difference.
    const qint64 before = embedded::likePatternCompilations();
    // 'n[1-2]_' matches n10 to n29, which is 20 names, and its constant pattern is compiled once
    // for all 500 rows.
    EXPECT_EQ(shown("SELECT COUNT(*) FROM N WHERE name LIKE 'n[1-2]_'"), QStringLiteral("20"));
    EXPECT_EQ(embedded::likePatternCompilations() - before, 1);
    const qint64 mid = embedded::likePatternCompilations();
    // No name has an underscore after n, and 'n4_9' matches n409, n419 and so on up to n499, which
    // is 10 names. Two constant patterns allow at most two compilations.
    EXPECT_EQ(shown("SELECT COUNT(*) FROM N WHERE name LIKE 'n!_%' ESCAPE '!' OR name LIKE 'n4_9'"),
              QStringLiteral("10"));
    EXPECT_LE(embedded::likePatternCompilations() - mid, 2);
    // A pattern taken from each row is compiled for each row, and still matches.
    EXPECT_EQ(shown("SELECT COUNT(*) FROM N WHERE name LIKE name + '%'"), QStringLiteral("500"));
}

// Checks that the INFORMATION_SCHEMA views list their columns in a fixed order and describe the
// table, view, procedure and function created here.
TEST_F(Types, InformationSchemaViewsDescribeTheCatalogue)
{
    ok("CREATE TABLE Orders (OrderID int NOT NULL, Amount decimal(10,2) DEFAULT 0, Note nvarchar(40) NULL)");
    ok("CREATE VIEW vOrders AS SELECT OrderID FROM Orders");
    ok("CREATE PROCEDURE pGet @id int, @total money OUTPUT AS SELECT @id");
    ok("CREATE FUNCTION fTwice (@x int) RETURNS int AS BEGIN RETURN @x * 2 END");
    auto names = [&](const QString &view) {
        // WHERE 1 = 0 returns no rows but still the column list; value(0) yields an empty set if
        // the result has none.
        const ExecResult r = ok(QStringLiteral("SELECT * FROM INFORMATION_SCHEMA.%1 WHERE 1 = 0").arg(view));
        QStringList out;
        for (const auto &c : r.sets.value(0).columns)
            out << c.name;
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(names("TABLES"), QStringLiteral("TABLE_CATALOG,TABLE_SCHEMA,TABLE_NAME,TABLE_TYPE"));
    EXPECT_EQ(names("VIEWS"),
              QStringLiteral("TABLE_CATALOG,TABLE_SCHEMA,TABLE_NAME,VIEW_DEFINITION,CHECK_OPTION,IS_UPDATABLE"));
    EXPECT_EQ(names("COLUMNS"),
              QStringLiteral("TABLE_CATALOG,TABLE_SCHEMA,TABLE_NAME,COLUMN_NAME,ORDINAL_POSITION,COLUMN_DEFAULT,"
                             "IS_NULLABLE,DATA_TYPE,CHARACTER_MAXIMUM_LENGTH,CHARACTER_OCTET_LENGTH,NUMERIC_PRECISION,"
                             "NUMERIC_PRECISION_RADIX,NUMERIC_SCALE,DATETIME_PRECISION,CHARACTER_SET_CATALOG,"
                             "CHARACTER_SET_SCHEMA,CHARACTER_SET_NAME,COLLATION_CATALOG,COLLATION_SCHEMA,"
                             "COLLATION_NAME,DOMAIN_CATALOG,DOMAIN_SCHEMA,DOMAIN_NAME"));
    EXPECT_EQ(names("PARAMETERS"),
              QStringLiteral("SPECIFIC_CATALOG,SPECIFIC_SCHEMA,SPECIFIC_NAME,ORDINAL_POSITION,PARAMETER_MODE,IS_RESULT,"
                             "AS_LOCATOR,PARAMETER_NAME,DATA_TYPE,CHARACTER_MAXIMUM_LENGTH,CHARACTER_OCTET_LENGTH,"
                             "COLLATION_CATALOG,COLLATION_SCHEMA,COLLATION_NAME,CHARACTER_SET_CATALOG,"
                             "CHARACTER_SET_SCHEMA,CHARACTER_SET_NAME,NUMERIC_PRECISION,NUMERIC_PRECISION_RADIX,"
                             "NUMERIC_SCALE,DATETIME_PRECISION,INTERVAL_TYPE,INTERVAL_PRECISION,"
                             "USER_DEFINED_TYPE_CATALOG,USER_DEFINED_TYPE_SCHEMA,USER_DEFINED_TYPE_NAME,"
                             "SCOPE_CATALOG,SCOPE_SCHEMA,SCOPE_NAME"));
    EXPECT_TRUE(names("ROUTINES").startsWith(
        QStringLiteral("SPECIFIC_CATALOG,SPECIFIC_SCHEMA,SPECIFIC_NAME,ROUTINE_CATALOG,ROUTINE_SCHEMA,ROUTINE_NAME,"
                       "ROUTINE_TYPE,")));
    EXPECT_TRUE(names("ROUTINES").contains(QStringLiteral(",ROUTINE_BODY,ROUTINE_DEFINITION,")));

    // Turns rows into text, with cells joined by | and rows by newlines; NULL cells show as empty.
    auto joined = [&](const QString &sql) {
        QStringList out;
        for (const auto &r : rows(sql)) {
            QStringList cells;
            for (const auto &v : r)
                cells << ado::ValueText(v);
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n'));
    };
    EXPECT_EQ(joined("SELECT TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE FROM INFORMATION_SCHEMA.TABLES "
                     "ORDER BY TABLE_NAME"),
              QStringLiteral("Shop|dbo|Orders|BASE TABLE\nShop|dbo|vOrders|VIEW"));
    // int reports precision 10 and scale 0, with no character lengths. nvarchar(40) reports 40
    // characters in 80 bytes and the character set UNICODE. Only the NOT NULL column reports NO.
    EXPECT_EQ(joined("SELECT COLUMN_NAME, ORDINAL_POSITION, IS_NULLABLE, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, "
                     "CHARACTER_OCTET_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE, CHARACTER_SET_NAME "
                     "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'Orders' ORDER BY ORDINAL_POSITION"),
              QStringLiteral("OrderID|1|NO|int|||10|0|\n"
                             "Amount|2|YES|decimal|||10|2|\n"
                             "Note|3|YES|nvarchar|40|80|||UNICODE"));
    // The check only requires the default's text to contain 0, not to have an exact form.
    EXPECT_TRUE(value("SELECT COLUMN_DEFAULT FROM INFORMATION_SCHEMA.COLUMNS WHERE COLUMN_NAME = 'Amount'")
                    .toString()
                    .contains(QLatin1Char('0')));
    EXPECT_EQ(joined("SELECT ROUTINE_NAME, ROUTINE_TYPE, ROUTINE_BODY FROM INFORMATION_SCHEMA.ROUTINES "
                     "ORDER BY ROUTINE_NAME"),
              QStringLiteral("fTwice|FUNCTION|SQL\npGet|PROCEDURE|SQL"));
    // The definition is the CREATE text exactly as written.
    EXPECT_EQ(value("SELECT ROUTINE_DEFINITION FROM INFORMATION_SCHEMA.ROUTINES WHERE ROUTINE_NAME = 'pGet'")
                  .toString(),
              QStringLiteral("CREATE PROCEDURE pGet @id int, @total money OUTPUT AS SELECT @id"));
    EXPECT_EQ(joined("SELECT TABLE_NAME, CHECK_OPTION, IS_UPDATABLE FROM INFORMATION_SCHEMA.VIEWS"),
              QStringLiteral("vOrders|NONE|NO"));
    // The OUTPUT parameter is listed as INOUT, and money reports precision 19.
    EXPECT_EQ(joined("SELECT SPECIFIC_NAME, ORDINAL_POSITION, PARAMETER_MODE, PARAMETER_NAME, DATA_TYPE, "
                     "NUMERIC_PRECISION FROM INFORMATION_SCHEMA.PARAMETERS ORDER BY SPECIFIC_NAME, ORDINAL_POSITION"),
              QStringLiteral("fTwice|1|IN|@x|int|10\npGet|1|IN|@id|int|10\npGet|2|INOUT|@total|money|19"));
    EXPECT_TRUE(error("SELECT * FROM INFORMATION_SCHEMA.NOPE").contains(QLatin1String("Invalid object name")));
}

// Rows written as plain SQLite reals, with no __exactkeys table, must still sort, compare,
// aggregate and show with their column's scale.
TEST_F(Types, NumbersStoredBeforeKeysStillReadCompareAndSort)
{
    ok("CREATE TABLE Old (id int, d decimal(10,2), m money)");
    ok("INSERT INTO Old VALUES (1, 10.50, 3)");
    ok("INSERT INTO Old VALUES (2, -2.25, 1.5)");
    ok("INSERT INTO Old VALUES (3, 7, 2.75)");
    // The embedded database is closed before the file is edited directly through Qt's SQLite
    // driver.
    db.reset();
    {
        // Rewrite the values as plain SQLite numbers, the way the server stored them before.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old-values"));
        raw.setDatabaseName(QDir(folder).filePath(QStringLiteral("Shop.db")));
        ASSERT_TRUE(raw.open());
        QSqlQuery q(raw);
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE Old SET d = CASE id WHEN 1 THEN 10.5 WHEN 2 THEN -2.25 ELSE 7 END, "
                                          "m = CASE id WHEN 1 THEN 3 WHEN 2 THEN 1.5 ELSE 2.75 END")))
            << q.lastError().text().toStdString();
        // The __exactkeys table is dropped, so the file keeps no record of it.
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE __exactkeys")));
        // typeof confirms that d now holds a SQLite real.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT typeof(d) FROM Old WHERE id = 1")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("real"));
        q.finish();
        raw.close();
    }
    // The query and the database are finished, closed and out of scope by this point, as Qt
    // expects before a connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("old-values"));
    QString err;
    // Reopens the embedded server on the edited file.
    db = testsupport::openEmbedded(folder, QStringLiteral("Shop"), &err);
    ASSERT_TRUE(db) << err.toStdString();
    QStringList order;
    for (const auto &r : rows("SELECT id FROM Old ORDER BY d DESC"))
        order << r[0].toString();
    // In descending order: 10.5 (id 1), 7 (3), -2.25 (2).
    EXPECT_EQ(order.join(QLatin1Char(',')), QStringLiteral("1,3,2"));
    // The stored real 10.5 shows as 10.50 at the column's scale, and the money sum is 3 + 1.5 +
    // 2.75 = 7.2500.
    check({
        {"SELECT d FROM Old WHERE id = 1", "10.50"},
        {"SELECT COUNT(*) FROM Old WHERE d > 0", "2"},
        {"SELECT SUM(m) FROM Old", "7.2500"},
        {"SELECT MIN(d) FROM Old", "-2.25"},
    });
}

// The formatted batch text must show exact numbers with their scale: 1.10 rather than 1.1, and
// 2.0000 for money.
TEST_F(Types, QueryOutputShowsExactNumbersWithTheirScale)
{
    const QString out = ado::FormatBatchResult(
        ok("SELECT CAST(1.10 AS decimal(10,2)) AS d, CAST(12345678901234567890.5 AS decimal(38,1)) AS big, "
           "CAST(2 AS money) AS m"),
        1);
    EXPECT_TRUE(out.contains(QLatin1String("1.10"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("12345678901234567890.5"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("2.0000"))) << out.toStdString();
}
