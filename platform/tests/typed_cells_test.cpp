// Typed cells between the server and its clients: sqlrun formats them as it formats the QVariants they stand
// for, byte for byte; a record set stores them and gives back the same values; decimal keys are written as
// their values without the arithmetic.
#include "ado_fake_provider.h"
#include "platform/data/Cell.h"
#include "platform/data/Decimal.h"
#include "platform/data/RowStore.h"
#include "platform/data/SqlRun.h"
#include "tests/support/TestHome.h"

#include <QBuffer>
#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace ado;
using adotest::col;
using embedded::Decimal;

namespace {

// Parses the literal into a Decimal and returns its key as UTF-8 bytes; a literal that does not
// parse is recorded as a failure naming the text, and the key of whatever d then holds is
// returned.
QByteArray keyOf(const char *text)
{
    Decimal d;
    EXPECT_TRUE(Decimal::parse(QString::fromLatin1(text), &d)) << text;
    return d.key().toUtf8();
}

// One value of the table: its column and the cell the server hands over. Text, bytes and keys live in bytes.
struct Case {
    ColumnInfo column;
    Cell cell;
    // Holds the text, key or binary bytes; everyKind points cell.data and cell.size at this
    // buffer, so the cell is read through it.
    QByteArray bytes;
};

// Every integer kind gets the same column shape and keeps its value in cell.number; Cell::Null
// with 0 gives a NULL cell in an integer column.
Case number(const char *name, int type, Cell::Kind kind, qint64 n)
{
    Case c{col(name, type, 8, 19, 0), {}, {}};
    c.cell.kind = kind;
    c.cell.number = n;
    return c;
}

// The value goes into cell.real, with a double column.
Case real(const char *name, double d)
{
    Case c{col(name, adDouble, 8), {}, {}};
    c.cell.kind = Cell::Double;
    c.cell.real = d;
    return c;
}

// The UTF-8 goes into bytes, not into the cell, until everyKind points the cell at it; the column
// size stays 20 even for the long text.
Case text(const char *name, QByteArray utf8, int size = 20)
{
    Case c{col(name, adVarWChar, size), {}, std::move(utf8)};
    c.cell.kind = Cell::Text;
    return c;
}

// The scale is both the column's scale and cell.extra, and the key travels through bytes like
// text.
Case decimal(const char *name, QByteArray key, int scale, int precision = 38)
{
    Case c{col(name, adNumeric, 19, precision, scale), {}, std::move(key)};
    c.cell.kind = Cell::Decimal;
    c.cell.extra = scale;
    return c;
}

Case dateTime(const char *name, QDate date, QTime time, int offset)
{
    Case c{col(name, adDBTimeStamp, 16), {}, {}};
    c.cell.kind = Cell::DateTime;
    c.cell.number = date.toJulianDay();
    c.cell.msecs = time.msecsSinceStartOfDay();
    c.cell.extra = offset;
    return c;
}

// The bytes go into bytes; noBytes passes a null QByteArray, unlike the empty text's non-null one.
Case bytes(const char *name, QByteArray b)
{
    Case c{col(name, adVarBinary, 8), {}, std::move(b)};
    c.cell.kind = Cell::Bytes;
    return c;
}

// Builds the whole table afresh on each call, one Case per column, in the order the output test
// expects its fragments.
QList<Case> everyKind()
{
    QByteArray longText;
    for (int i = 0; i < 20000; ++i)
        longText += i % 3 ? "abcd" : "жёлт";  // 100,000 characters, a third Cyrillic
    longText += "x";
    // Integer extremes, a BigInt of 2^53 + 1 that a double cannot hold exactly, negative zero and
    // doubles whose shortest form is long, text that is empty, multi-byte, malformed or cut short,
    // decimals that need rounding at their scale, and dates in 1753 and 9999.
    QList<Case> cases = {
        number("nothing", adInteger, Cell::Null, 0),
        number("zero", adInteger, Cell::Int, 0),
        number("intMin", adInteger, Cell::Int, std::numeric_limits<qint32>::min()),
        number("intMax", adInteger, Cell::Int, std::numeric_limits<qint32>::max()),
        number("big", adBigInt, Cell::BigInt, 9007199254740993LL),
        number("bigMin", adBigInt, Cell::BigInt, std::numeric_limits<qint64>::min()),
        number("yes", adBoolean, Cell::Bool, 1),
        number("no", adBoolean, Cell::Bool, 0),
        real("tenth", 0.1),
        real("huge", 1e300),
        real("tiny", -1e-7),
        real("sum", 0.30000000000000004),
        real("negZero", -0.0),
        real("third", 1.0 / 3),
        text("empty", ""),
        text("ascii", "Smith & Sons"),
        text("cyrillic", "Привет, мир"),
        text("emoji", "日本 😀 ü"),
        text("long", longText),
        text("bom", "\xEF\xBB\xBFstart"),                        // QString drops a leading BOM
        text("broken", "a\xFF\xFE b \xC0\xAF \xED\xA0\x80 z"),  // invalid bytes, an overlong form, a surrogate
        text("cut", "end \xE2\x82"),                           // a sequence cut short
        text("lines", "one\ntwo\r\nthree"),
        decimal("d12_50", keyOf("12.5"), 2, 10),
        decimal("dNeg", keyOf("-0.05"), 4),
        decimal("dZero", keyOf("0"), 2),
        decimal("dZeroInt", keyOf("0"), 0),
        decimal("dWide", keyOf("1234567890123456789012345678.0123456789"), 10),
        decimal("dInt", keyOf("100"), 0),
        decimal("dThousand", keyOf("1E3"), 2),
        decimal("dRounds", keyOf("0.125"), 2),         // needs rounding: the general way
        decimal("dRoundsNeg", keyOf("-2.5"), 0),
        decimal("money", keyOf("922337203685477.5807"), 4),
        decimal("smallMoney", keyOf("-214748.3648"), 4),
        decimal("dSmall", keyOf("0.000001"), 8),
        decimal("dBadKey", QByteArray("\x01Pxyz"), 2),  // not a key that reads: its text, as before
        dateTime("at", QDate(2024, 1, 31), QTime(10, 0), 3600),
        dateTime("first", QDate(1753, 1, 1), QTime(0, 0), 0),
        dateTime("last", QDate(9999, 12, 31), QTime(23, 59, 59, 997), -18000),
        bytes("bin", QByteArray::fromHex("00ff10")),
        bytes("noBytes", QByteArray()),
    };
    // A Variant cell carries a ready QVariant instead of typed fields; 2024-02-29 is a leap day.
    Case other{col("day", adDBDate, 8), {}, {}};
    other.cell.kind = Cell::Variant;
    other.cell.value = QVariant(QDate(2024, 2, 29));
    cases.append(other);
    // Points each text, decimal and byte cell at its case's bytes; a null array gives a null data
    // pointer, so noBytes stays apart from an empty non-null value.
    for (Case &c : cases) {
        if (c.cell.kind == Cell::Text || c.cell.kind == Cell::Decimal || c.cell.kind == Cell::Bytes) {
            c.cell.data = c.bytes.isNull() ? nullptr : c.bytes.constData();
            c.cell.size = c.bytes.size();
        }
    }
    return cases;
}

// Hands one result set to a sink: 1,000 rows of NULLs (the rows sqlrun holds to size its columns), then the
// table's row, as typed cells or as the QVariants they stand for.
class CellProvider : public Provider {
public:
    // typed chooses whether the table's row reaches the sink as cells or as QVariants; the NULL
    // rows go as cells either way.
    CellProvider(QList<Case> cases, bool typed) : m_cases(std::move(cases)), m_typed(typed) {}
    QString open(const ConnectionParams &) override { return {}; }
    void close() override {}
    bool isOpen() const override { return true; }
    ExecResult execute(const QString &, int) override { return {}; }
    // Describes one set with a column per case and a Rows event for set 0, feeds the rows between
    // beginSet and endSet, and adds the RowCount event only after the set has ended.
    ExecResult executeStreaming(const QString &, int, RowSink *sink) override
    {
        ExecResult r;
        ResultSet set;
        for (const Case &c : std::as_const(m_cases))
            set.columns.append(c.column);
        r.sets.append(set);
        ExecEvent rows;
        rows.kind = ExecEvent::Rows;
        rows.set = 0;
        r.events.append(rows);
        sink->beginSet(r);
        const int n = int(m_cases.size());
        // Default-constructed cells stand for NULL here; the check on the last NULL row's text
        // confirms they print as NULL.
        std::vector<Cell> nulls(m_cases.size());
        for (int i = 0; i < 1000; ++i)
            sink->rowCells(nulls.data(), n);
        std::vector<Cell> cells;
        QVariantList values;
        for (const Case &c : std::as_const(m_cases)) {
            cells.push_back(c.cell);
            // Both forms come from the same cells, so the two runs test the typed path against
            // whatever Cell::toVariant makes of each cell.
            values.append(c.cell.toVariant());
        }
        if (m_typed)
            sink->rowCells(cells.data(), n);
        else
            sink->row(values);
        sink->endSet();
        ExecEvent count;
        count.kind = ExecEvent::RowCount;
        // The 1,000 NULL rows plus the table's row.
        count.count = 1001;
        r.events.append(count);
        return r;
    }
    QString currentDatabase() const override { return {}; }
    QString setDatabase(const QString &) override { return {}; }

private:
    QList<Case> m_cases;
    bool m_typed;
};

// Installs a factory that gives the connection a CellProvider over a fresh table, runs the script
// into a memory buffer, expects exit code 0, and clears the factory so later tests do not reach
// this provider.
QByteArray sqlrunOutput(bool typed, const QString &script)
{
    setProviderFactory([typed](const ConnectionParams &, QString *) {
        return std::make_unique<CellProvider>(everyKind(), typed);
    });
    SqlRunOptions o;
    o.server = "far";
    o.input = script;
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(RunSqlScript(o, &buffer), 0);
    setProviderFactory({});
    return out;
}

} // namespace

TEST(TypedCells, SqlrunWritesThemAsTheValuesTheyStandFor)
{
    // The script only has to be accepted: executeStreaming ignores the query text and returns the
    // same table.
    const QString script = testsupport::writeFile(testsupport::freshFolder() + "/s.sql", "select *");
    const QByteArray typed = sqlrunOutput(true, script);
    const QByteArray variants = sqlrunOutput(false, script);
    // Sizes are compared first, so a mismatch reports both lengths before the byte comparison.
    ASSERT_EQ(typed.size(), variants.size());
    EXPECT_TRUE(typed == variants);
    // The row itself, so that both ways cannot agree on something wrong: it follows the header, the rule and
    // the 1,000 rows of NULLs.
    qsizetype at = 0, lastNulls = 0;
    // Skips 1,002 CR LF lines; lastNulls keeps the start of the last line skipped, the 1,000th
    // NULL row, and at ends at the table's row.
    for (int line = 0; line < 1002; ++line) {
        lastNulls = at;
        const qsizetype end = typed.indexOf("\r\n", at);
        ASSERT_GE(end, 0) << line;
        at = end + 2;
    }
    // The row is searched as text, not split into columns; the spaces around short numbers keep
    // them from matching inside longer values.
    const QString row = QString::fromUtf8(typed.mid(at));
    // Decimals appear at their column's scale: 12.5 at scale 2 is 12.50, 1E3 is 1000.00, 0.125
    // rounds to 0.13 and -2.5 to -3; the invalid bytes show as U+FFFD after the a, and the empty
    // binary as 0x alone.
    for (const char *expected :
         {" 0 -2147483648  2147483647 ", " 9007199254740993 ", "-9223372036854775808", " 0.1 ", " 1e+300 ",
          " -1e-07 ", " 0.30000000000000004 ", " -0 ", " 0.3333333333333333 ", "Smith & Sons", "Привет, мир",
          "日本 😀 ü", "жёлтabcdabcdжёлт", "x start", "a\uFFFD", "one\ntwo\r\nthree", " 12.50 ", " -0.0500 ",
          " 0.00 ", "1234567890123456789012345678.0123456789", " 100 ", " 1000.00 ", " 0.13 ", " -3 ",
          "922337203685477.5807", "-214748.3648", " 0.00000100 ", "2024-01-31 10:00:00.000",
          "1753-01-01 00:00:00.000", "9999-12-31 23:59:59.997", "0x00FF10", "0x ", "2024-02-29"})
        EXPECT_TRUE(row.contains(QString::fromUtf8(expected))) << expected;
    // The last NULL row's first column is padded to 11 characters, the length of -2147483648 in
    // the same column.
    EXPECT_TRUE(typed.mid(lastNulls).startsWith("       NULL ")) << typed.mid(lastNulls, 40).toStdString();
}

TEST(TypedCells, DecimalKeysAreWrittenAsTheirValues)
{
    // Each row pairs a literal and a scale with the text appendKeyText must write; nullptr marks
    // scales shorter than the digits after the point, as 12.5 at 0 or 0.05 at 1.
    struct Row {
        const char *value;
        int scale;
        const char *text;  // nullptr: needs rounding, left to the general way
    } rows[] = {
        {"0", 0, "0"},
        {"0", 3, "0.000"},
        {"7", 0, "7"},
        {"7", 2, "7.00"},
        {"-7", 1, "-7.0"},
        {"12.5", 2, "12.50"},
        {"12.5", 1, "12.5"},
        {"12.5", 0, nullptr},
        {"-0.05", 4, "-0.0500"},
        {"0.05", 2, "0.05"},
        {"0.05", 1, nullptr},
        {"1E3", 0, "1000"},
        {"1E3", 2, "1000.00"},
        {"100.10", 2, "100.10"},
        {"-100.1", 3, "-100.100"},
        {"99999999999999999999999999999999999999", 0, "99999999999999999999999999999999999999"},
        {"-0.00000000000000000000000000000000000001", 38, "-0.00000000000000000000000000000000000001"},
        {"922337203685477.5807", 4, "922337203685477.5807"},
    };
    for (const Row &r : rows) {
        Decimal d;
        ASSERT_TRUE(Decimal::parse(QString::fromLatin1(r.value), &d)) << r.value;
        // The leading x shows that appendKeyText appends instead of replacing, and that a refusal
        // leaves the buffer as it was.
        QByteArray out = "x";
        const bool fast = Decimal::appendKeyText(d.key().toUtf8(), r.scale, &out);
        EXPECT_EQ(fast, r.text != nullptr) << r.value << " " << r.scale;
        if (!fast) {
            EXPECT_EQ(out, "x");
            continue;
        }
        // The fast text must match the general way, rescaling the same Decimal and formatting it.
        Decimal scaled = d;
        scaled.rescale(r.scale);
        EXPECT_EQ(out, "x" + scaled.toString().toLatin1()) << r.value << " " << r.scale;
        // It must also match the literal text, so fast and general cannot both be wrong in the
        // same way.
        EXPECT_EQ(out, QByteArray("x") + r.text);
    }
    QByteArray out;
    // Empty, truncated and malformed keys are all refused, and out staying empty across them shows
    // none of these refusals writes partial text.
    for (const char *bad : {"", "\x01", "\x01X", "\x01P50", "\x01P5a01", "\x01N49899", "\x01O0", "\x01P50100"})
        EXPECT_FALSE(Decimal::appendKeyText(QByteArrayView(bad), 2, &out)) << bad;
    EXPECT_TRUE(out.isEmpty());
}

TEST(TypedCells, RowStoreGivesBackWhatItWasGiven)
{
    const QList<Case> cases = everyKind();
    // The store is given its column count up front.
    RowStore store(int(cases.size()));
    std::vector<Cell> cells;
    QVariantList variants;
    for (const Case &c : cases) {
        cells.push_back(c.cell);
        variants.append(c.cell.toVariant());
    }
    // As cells, as the QVariants a provider gives, a short row, and typed NULLs that must stay typed.
    store.append(cells.data(), int(cells.size()));
    store.append(variants);
    // A short row of two cells; its later columns read back as invalid, as the checks on row 2
    // show.
    store.append(cells.data(), 2);
    // An int-typed null, a null QString and an empty QString, checked below to keep their type,
    // their nullness and their emptiness.
    store.append(QVariantList{QVariant(QMetaType::fromType<int>()), QVariant(QString()), QVariant(QString(""))});
    ASSERT_EQ(store.size(), 4);
    // Rows 0 and 1, from cells and from QVariants, must both read back as toVariant made them:
    // same type and nullness, the sign of -0.0, null against empty strings and byte arrays, and
    // the date-time offset.
    for (int row = 0; row < 2; ++row) {
        for (int c = 0; c < cases.size(); ++c) {
            const QVariant want = variants[c];
            const QVariant got = store.value(row, c);
            EXPECT_EQ(got.metaType(), want.metaType()) << row << " " << c;
            EXPECT_EQ(got.isNull(), want.isNull()) << row << " " << c;
            if (want.typeId() == QMetaType::Double)
                EXPECT_EQ(std::signbit(got.toDouble()), std::signbit(want.toDouble())) << c;
            if (want.typeId() == QMetaType::QString)
                EXPECT_EQ(got.toString().isNull(), want.toString().isNull()) << c;
            if (want.typeId() == QMetaType::QByteArray)
                EXPECT_EQ(got.toByteArray().isNull(), want.toByteArray().isNull()) << c;
            if (want.typeId() == QMetaType::QDateTime)
                EXPECT_EQ(got.toDateTime().offsetFromUtc(), want.toDateTime().offsetFromUtc()) << c;
            // Decimals are compared through their text; every other value uses QVariant equality.
            if (want.metaType() == QMetaType::fromType<Decimal>())
                EXPECT_EQ(got.toString(), want.toString()) << c;
            else
                EXPECT_EQ(got, want) << row << " " << c;
        }
    }
    // Column 1 of the short row is the zero int cell.
    EXPECT_EQ(store.value(2, 1), QVariant(0));
    EXPECT_FALSE(store.value(2, 2).isValid());
    EXPECT_EQ(store.value(3, 0).metaType(), QMetaType::fromType<int>());
    EXPECT_TRUE(store.value(3, 0).isNull());
    EXPECT_TRUE(store.value(3, 1).toString().isNull());
    EXPECT_FALSE(store.value(3, 2).toString().isNull());
    // A row past the end or a negative column gives an invalid QVariant.
    EXPECT_FALSE(store.value(4, 0).isValid());
    EXPECT_FALSE(store.value(0, -1).isValid());
    // row() gives the full column count for a row that came in as QVariants.
    EXPECT_EQ(store.row(1).size(), cases.size());
}
