// Rows read once, straight into the values a client gets: the streamed conversion must give exactly what the
// kept result gives, for every type, and a sink must see the rows in the order the server produced them.
#include "sampleserver/tests/embedded_fixture.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/data/SqlRun.h"
#include "platform/data/Decimal.h"

#include <QDateTime>
#include <QDir>
#include <cmath>
#include <functional>

using namespace ado;

namespace {

// Keeps what a sink receives, and what the command had produced when each set began.
class CollectingSink : public RowSink {
public:
    // Called when a result set starts. It records how many events and which messages soFar already
    // holds, then takes the columns from the set that the last event names. It therefore needs
    // soFar.events to hold at least one event whose set index points into soFar.sets.
    void beginSet(const ExecResult &soFar) override
    {
        // The count includes the event that announces this set, since that event is read two steps
        // below.
        eventsBefore.append(int(soFar.events.size()));
        // A copy of every message printed so far, so a test can tell which PRINT output came
        // before which set.
        messagesBefore.append(soFar.messages);
        columns.append(soFar.sets.at(soFar.events.last().set).columns);
        // Each set gets a new, empty row list, which keeps the rows of two sets apart; row()
        // always appends to the last list.
        rows.append(QList<QVariantList>());
        open = true;
    }
    void row(const QVariantList &values) override
    {
        // A row arriving outside a beginSet/endSet pair fails the test.
        EXPECT_TRUE(open);
        rows.last().append(values);
    }
    void endSet() override { open = false; }

    // These four lists run in parallel: entry i of each belongs to the i-th set the sink was told
    // about.
    QList<int> eventsBefore;
    QList<QStringList> messagesBefore;
    QList<QList<ColumnInfo>> columns;
    QList<QList<QVariantList>> rows;
    bool open = false;
};

// Uses the embedded shop fixture's db and its ok() and run() helpers.
class Streamed : public EmbeddedShopTest {};

} // namespace

// Reads the same SELECT twice, once kept and once through a sink. The cells must agree in
// nullness, Qt meta type and text, and row id 1 is then checked value by value.
TEST_F(Streamed, EveryTypeConvertsAsTheKeptResultDoes)
{
    ok("CREATE TABLE t (id int, b bigint, s smallint, ti tinyint, f float, r real, d decimal(38,10), "
       "m money, sm smallmoney, dt datetime, sdt smalldatetime, bin varbinary(8), c char(4), v varchar(20), "
       "nv nvarchar(20), bit1 bit, g uniqueidentifier)");
    // Each value sits at an edge of its type: 9007199254740993 is 2^53 + 1, then the smallint
    // minimum, the tinyint maximum, 38 decimal digits, the money maximum, the smallmoney minimum,
    // and non-ASCII text including a character beyond the basic plane.
    ok("INSERT INTO t VALUES (1, 9007199254740993, -32768, 255, 0.1, 0.5, 1234567890123456789012345678.0123456789, "
       "922337203685477.5807, -214748.3648, '2024-03-31 02:30:00.123', '1999-12-31 23:59:00', 0x00FF10, 'ab', "
       "N'Привет', N'日本 😀 ü', 1, '6F9619FF-8B86-D011-B42D-00C04FC964FF')");
    ok("INSERT INTO t (id) VALUES (2)");
    // Row 3 holds the double nearest 0.1 + 0.2 and an empty varchar, to tell an empty string from
    // NULL.
    ok("INSERT INTO t (id, f, v) VALUES (3, 0.30000000000000004, '')");
    const QString select = "SELECT * FROM t ORDER BY id";
    const ExecResult kept = ok(select);
    ASSERT_EQ(kept.sets.size(), 1);
    CollectingSink sink;
    // The rows go to the sink instead of into the returned result.
    const ExecResult streamed = db->executeStreaming(select, 30, &sink);
    ASSERT_EQ(streamed.error, QString());
    ASSERT_EQ(sink.rows.size(), 1);
    ASSERT_EQ(streamed.sets.size(), 1);
    // The streamed result still carries its one set, just with no rows in it.
    EXPECT_TRUE(streamed.sets[0].rows.isEmpty()) << "streamed rows must not be kept as well";
    const QList<QVariantList> &got = sink.rows[0];
    ASSERT_EQ(got.size(), 3);
    // Row r of the sink is compared with row r of the kept result, so both reads must agree on row
    // order, which ORDER BY id fixes.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < got[r].size(); ++c) {
            const QVariant &a = kept.sets[0].rows[r][c];
            const QVariant &b = got[r][c];
            EXPECT_EQ(a.isNull(), b.isNull()) << r << "," << c;
            EXPECT_EQ(a.metaType(), b.metaType()) << r << "," << c;
            EXPECT_EQ(a.toString(), b.toString()) << r << "," << c;
        }
    // The columns the sink was given in beginSet must carry the same name, type and defined size
    // as those of the kept set.
    for (int c = 0; c < sink.columns[0].size(); ++c) {
        EXPECT_EQ(sink.columns[0][c].name, kept.sets[0].columns[c].name);
        EXPECT_EQ(sink.columns[0][c].type, kept.sets[0].columns[c].type);
        EXPECT_EQ(sink.columns[0][c].definedSize, kept.sets[0].columns[c].definedSize);
    }

    const QVariantList &v = got[0];
    EXPECT_EQ(v[0], QVariant(1));
    // toLongLong can only be exact here if the value never passed through a double, which would
    // turn 2^53 + 1 into 2^53.
    EXPECT_EQ(v[1].toLongLong(), 9007199254740993LL);  // beyond a double's exact range
    EXPECT_EQ(v[2], QVariant(-32768));
    EXPECT_EQ(v[3], QVariant(255));
    EXPECT_EQ(v[4].toDouble(), 0.1);
    EXPECT_EQ(v[5].toDouble(), 0.5);
    // The decimal stays an embedded::Decimal, and its text keeps all 28 integer and 10 fractional
    // digits.
    EXPECT_EQ(v[6].metaType(), QMetaType::fromType<embedded::Decimal>());
    EXPECT_EQ(v[6].toString(), "1234567890123456789012345678.0123456789");
    EXPECT_EQ(v[7].toString(), "922337203685477.5807");
    EXPECT_EQ(v[8].toString(), "-214748.3648");
    EXPECT_EQ(v[9].toDateTime(), QDateTime(QDate(2024, 3, 31), QTime(2, 30, 0, 123)));
    // The time of day is compared on its own as well, with its milliseconds.
    EXPECT_EQ(v[9].toDateTime().time(), QTime(2, 30, 0, 123));
    EXPECT_EQ(v[10].toDateTime().date(), QDate(1999, 12, 31));
    EXPECT_EQ(v[11].toByteArray(), QByteArray::fromHex("00ff10"));
    // char(4) pads 'ab' with two trailing spaces to its declared width.
    EXPECT_EQ(v[12].toString(), "ab  ");
    EXPECT_EQ(v[13].toString(), QString::fromUtf8("Привет"));
    EXPECT_EQ(v[14].toString(), QString::fromUtf8("日本 😀 ü"));
    EXPECT_EQ(v[15], QVariant(true));
    // A uniqueidentifier comes back in braces, in upper case.
    EXPECT_EQ(v[16].toString(), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    // Row 2 was inserted with only its id. Column 0 is that id, so the check starts at column 1.
    for (int c = 1; c < got[1].size(); ++c)
        EXPECT_TRUE(got[1][c].isNull()) << c;
    EXPECT_EQ(got[2][4].toDouble(), 0.30000000000000004);
    // The empty varchar of row 3 is an empty string, not NULL.
    EXPECT_FALSE(got[2][13].isNull());
    EXPECT_EQ(got[2][13].toString(), "");
}

// 3000000000 is above the int maximum of 2147483647, so the cast fails on the second row. The
// first row fits, so in the streamed pass the error comes only after one row has been read.
TEST_F(Streamed, OverflowOfAnIntegerColumnIsAnError)
{
    ok("CREATE TABLE w (n bigint)");
    ok("INSERT INTO w VALUES (1)");
    ok("INSERT INTO w VALUES (3000000000)");
    // The same query runs once kept and once streamed, and both runs must report an overflow.
    for (const bool stream : {false, true}) {
        CollectingSink sink;
        const ExecResult r = stream ? db->executeStreaming("SELECT CAST(n AS int) AS n FROM w", 30, &sink)
                                    : run("SELECT CAST(n AS int) AS n FROM w");
        EXPECT_TRUE(r.error.contains("overflow", Qt::CaseInsensitive)) << stream << r.error.toStdString();
    }
}

// Two SELECTs with PRINTs before, between and after them. The sink must see each set after exactly
// the messages that precede it, and the events must interleave messages, rows and counts in script
// order.
TEST_F(Streamed, SinkSeesRowsInTheOrderOfMessagesAndCounts)
{
    ok("CREATE TABLE n (k int, label nvarchar(10))");
    ok("INSERT INTO n VALUES (1, N'один')");
    ok("INSERT INTO n VALUES (2, N'два')");
    CollectingSink sink;
    const ExecResult r = db->executeStreaming("PRINT 'before'\nSELECT k, label FROM n ORDER BY k\nPRINT 'between'\n"
                                              "SELECT COUNT(*) AS c FROM n\nPRINT 'after'",
                                              30, &sink);
    ASSERT_EQ(r.error, QString());
    ASSERT_EQ(sink.rows.size(), 2);
    // Only "before" has been printed when the first set begins, and "between" has been added by
    // the second.
    EXPECT_EQ(sink.messagesBefore[0], QStringList{"before"});
    EXPECT_EQ(sink.messagesBefore[1], (QStringList{"before", "between"}));
    EXPECT_EQ(sink.rows[0].size(), 2);
    // Ordered by k, row 1 of the first set is k = 2, and column 1 is its label.
    EXPECT_EQ(sink.rows[0][1][1].toString(), QString::fromUtf8("два"));
    // The second set is the one-row COUNT(*), which is 2 for the two rows inserted.
    EXPECT_EQ(sink.rows[1][0][0].toInt(), 2);
    // The counts follow their sets in the events.
    QStringList kinds;
    // Each event becomes a short token. Any kind other than Rows, RowCount and Message shows as
    // "error", so an error event would break the expected string.
    for (const ExecEvent &e : r.events)
        kinds << (e.kind == ExecEvent::Rows       ? "rows"
                  : e.kind == ExecEvent::RowCount ? QString("count %1").arg(e.count)
                  : e.kind == ExecEvent::Message  ? e.text
                                                  : "error");
    EXPECT_EQ(kinds.join('|'), "before|rows|count 2|between|rows|count 1|after");
}

// sqlrun through its tool-facing call, on this fixture's server folder.
class StreamedSqlRun : public ::testing::Test {
protected:
    // Creates the StreamRun folder under the program folder and connects to master. It then makes
    // sure database Shop exists and gives it a new, empty table p, so each test starts with no
    // rows.
    void SetUp() override
    {
        QDir().mkpath(ProgramFolder::path() + "/Data/StreamRun");
        Connection c;
        ASSERT_TRUE(c.Open("Provider=SQLOLEDB.1;Data Source=StreamRun;Initial Catalog=master")) << c.Errors().toStdString();
        // The statements run in order: USE Shop must precede the DROP and CREATE so that p is made
        // in Shop. Errors() is checked after each one.
        for (const char *sql : {"IF DB_ID('Shop') IS NULL CREATE DATABASE Shop", "USE Shop",
                                "IF OBJECT_ID('p') IS NOT NULL DROP TABLE p",
                                "CREATE TABLE p (id int, name varchar(8), price decimal(6,2), at datetime, ratio float)"}) {
            c.Execute(QString::fromLatin1(sql));
            ASSERT_EQ(c.Errors(), QString()) << sql;
        }
        conn = c;
    }
    // Writes the script to s.sql in a fresh folder and runs it through RunSqlScript against
    // StreamRun/Shop. The exit code goes into *code, and the printed text is returned.
    QString sqlrun(const QByteArray &script, int *code)
    {
        SqlRunOptions o;
        o.server = "StreamRun";
        o.database = "Shop";
        o.input = testsupport::writeFile(testsupport::freshFolder() + "/s.sql", script);
        QString out;
        *code = RunSqlScript(o, &out);
        return out;
    }
    Connection conn;
};

// With three rows, each width is measured from the values: id is three wide for -12, name is five
// (the UTF-16 length of its longest value) and ratio is nineteen for 0.30000000000000004. Numbers
// are right-aligned and text left-aligned.
TEST_F(StreamedSqlRun, ShortResultsKeepTheirFormat)
{
    conn.Execute("INSERT INTO p VALUES (7, 'Ёж 😀', 12.5, '2024-01-31 10:00:00', 0.1)");
    conn.Execute("INSERT INTO p VALUES (-12, NULL, NULL, NULL, 1e300)");
    conn.Execute("INSERT INTO p VALUES (3, 'x', 0, '1999-12-31 23:59:59.997', 0.30000000000000004)");
    int code = -1;
    // GO splits the script into two batches. The second selects no rows, yet it still prints its
    // header, its dashes and a zero count.
    const QString out = sqlrun("PRINT 'go'\nSELECT * FROM p ORDER BY id DESC\nGO\nSELECT name FROM p WHERE id = 0\n",
                               &code);
    EXPECT_EQ(code, 0);
    // Lines end in CRLF, and each set is followed by a blank line, its count and another blank
    // line.
    EXPECT_EQ(out, QString::fromUtf8("go\r\n"
                                     " id name  price at                                    ratio\r\n"
                                     "--- ----- ----- ----------------------- -------------------\r\n"
                                     "  7 Ёж 😀 12.50 2024-01-31 10:00:00.000                 0.1\r\n"
                                     "  3 x      0.00 1999-12-31 23:59:59.997 0.30000000000000004\r\n"
                                     "-12 NULL   NULL NULL                                 1e+300\r\n"
                                     "\r\n"
                                     "(3 rows affected)\r\n"
                                     "\r\n"
                                     "name\r\n"
                                     "----\r\n"
                                     "\r\n"
                                     "(0 rows affected)\r\n"
                                     "\r\n"))
        << out.toStdString();
}

// With 2,048 rows the widths come from the declared column types instead: eleven for int, eight
// for varchar(8) and decimal(6,2), twenty-three for datetime and twenty-four for float.
TEST_F(StreamedSqlRun, LongResultsArePaddedToTheDeclaredWidths)
{
    conn.Execute("INSERT INTO p VALUES (1, 'Ёж 😀', 2.5, '2024-01-31 10:00:00', 0.1)");
    // Each insert doubles the table by adding MAX(id) to every id, so eleven passes turn id 1 into
    // ids 1 to 2,048 with no gaps.
    for (int i = 0; i < 11; ++i)
        conn.Execute("INSERT INTO p SELECT id + (SELECT MAX(id) FROM p), name, price, at, ratio FROM p");
    int code = -1;
    const QString out = sqlrun("SELECT * FROM p ORDER BY id", &code);
    EXPECT_EQ(code, 0);
    const QStringList lines = out.split("\r\n");
    // Header and dashes, 2,048 rows, then a blank line, the count line, a blank line and the empty
    // piece after the last CRLF.
    ASSERT_EQ(lines.size(), 2048 + 2 + 4) << out.left(500).toStdString();
    EXPECT_EQ(lines[0], "         id name        price at                                         ratio");
    EXPECT_EQ(lines[1], "----------- -------- -------- ----------------------- ------------------------");
    // The name is padded from its five UTF-16 units to eight, and 2.5 shows with the column's two
    // places.
    EXPECT_EQ(lines[2], QString::fromUtf8("          1 Ёж 😀        2.50 2024-01-31 10:00:00.000                      0.1"));
    EXPECT_EQ(lines[2049], QString::fromUtf8("       2048 Ёж 😀        2.50 2024-01-31 10:00:00.000                      0.1"));
    EXPECT_EQ(lines[2050], "");
    EXPECT_EQ(lines[2051], "(2048 rows affected)");
}

// Forward-only record sets read as the rows come; a client cursor keeps what moving back, sorting and
// filtering need.
class ForwardOnly : public StreamedSqlRun {
protected:
    // Adds 4,096 rows to p on top of the base setup. Adding id to price makes the prices differ:
    // ids 1, 2 and 3 get 2.5, 3.5 and 3.5.
    void SetUp() override
    {
        StreamedSqlRun::SetUp();
        // A failed ASSERT in the base SetUp leaves conn unusable, so nothing more is done.
        if (HasFatalFailure())
            return;
        conn.Execute("INSERT INTO p VALUES (1, 'Ёж 😀', 2.5, '2024-01-31 10:00:00', 0.1)");
        for (int i = 0; i < 12; ++i)  // 4,096 rows
            conn.Execute("INSERT INTO p SELECT id + (SELECT MAX(id) FROM p), name, price + id, at, ratio FROM p");
        ASSERT_EQ(conn.Errors(), QString());
    }
};

// Reads all 4,096 rows forward only. The count is unknown until the end, and AbsolutePosition
// follows the row number. Once past the end, MoveNext fails with an error and the fields read
// NULL.
TEST_F(ForwardOnly, ReadsALargeResultRowByRow)
{
    Recordset rs;
    ASSERT_TRUE(rs.Open("SELECT id, name, price FROM p ORDER BY id", conn, adOpenForwardOnly, adLockReadOnly))
        << rs.Error().toStdString();
    EXPECT_EQ(rs.RecordCount(), -1);  // not known before the end
    EXPECT_FALSE(rs.BOF());
    EXPECT_EQ(rs.Fields().Count(), 3);
    EXPECT_EQ(rs.Fields("price").Type(), adNumeric);
    qint64 n = 0;
    while (!rs.EOF_()) {
        ++n;
        ASSERT_EQ(rs.Fields("id").Value().toLongLong(), n);
        ASSERT_EQ(rs.AbsolutePosition(), n);
        // MoveNext from the last row still succeeds, and it is this move that makes EOF_ true.
        ASSERT_TRUE(rs.MoveNext());
    }
    EXPECT_EQ(n, 4096);
    EXPECT_EQ(rs.RecordCount(), 4096);
    EXPECT_FALSE(rs.MoveNext());
    EXPECT_FALSE(rs.Error().isEmpty());
    EXPECT_TRUE(rs.Fields(0).Value().isNull());
}

// The loop counts each row it lands on and stops when a move fails. It therefore ends at 2,999,
// the last row before the failing one.
TEST_F(ForwardOnly, RowsComeBeforeTheWholeResultIsRead)
{
    // Row 3,000 divides by zero: a client cursor fails at once, a forward-only set on reaching that row (the
    // rows come in the order they were added).
    const QString sql = "SELECT id, 1 / (id - 3000) AS q FROM p";
    Recordset all;
    // The full read meets the division before Open returns, so the set is not left open.
    EXPECT_FALSE(all.Open(sql, conn) && all.State() == adStateOpen);
    Recordset rs;
    ASSERT_TRUE(rs.Open(sql, conn, adOpenForwardOnly)) << rs.Error().toStdString();
    qint64 n = 0;
    while (!rs.EOF_()) {
        ++n;
        ASSERT_EQ(rs.Fields("id").Value().toLongLong(), n);
        if (!rs.MoveNext())
            break;
    }
    EXPECT_EQ(n, 2999);
    EXPECT_TRUE(rs.Error().contains("Divide by zero", Qt::CaseInsensitive)) << rs.Error().toStdString();
}

// The loop counts only successful moves, from row 1 up to row 2,999, which gives 2,998.
TEST_F(ForwardOnly, SetOptionsAroundTheSelectStillStream)
{
    // The grid's form of a query: options before and after one SELECT. The rows still come one by one (the
    // division by zero shows only at row 3,000), the row limit set before holds, the one set after does not.
    Recordset rs;
    ASSERT_TRUE(rs.Open("set nocount on SELECT id, 1 / (id - 3000) AS q FROM p\r\nSet RowCount 0", conn,
                        adOpenForwardOnly))
        << rs.Error().toStdString();
    qint64 n = 0;
    while (!rs.EOF_() && rs.MoveNext())
        ++n;
    EXPECT_EQ(n, 2998);
    EXPECT_TRUE(rs.Error().contains("Divide by zero", Qt::CaseInsensitive)) << rs.Error().toStdString();

    Recordset limited;
    // The limit set before the SELECT stops the streamed set at 5 rows.
    ASSERT_TRUE(limited.Open("Set RowCount 5\r\nSELECT id FROM p ORDER BY id\r\nSet RowCount 0", conn,
                             adOpenForwardOnly));
    int rows = 0;
    while (!limited.EOF_()) {
        ++rows;
        limited.MoveNext();
    }
    EXPECT_EQ(rows, 5);
    Recordset after;
    ASSERT_TRUE(after.Open("SELECT COUNT(*) FROM (SELECT TOP 10 id FROM p) x", conn, adOpenForwardOnly));
    EXPECT_EQ(after.Fields(0).Value().toInt(), 10);  // the trailing option took effect for what follows
}

// Every backward or whole-set operation is refused on a forward-only set: it returns false, sets
// Error and leaves the current row where it was. Forward moves still work afterwards.
TEST_F(ForwardOnly, RefusesToMoveBackAndKeepsItsPlace)
{
    Recordset rs;
    ASSERT_TRUE(rs.Open("SELECT id FROM p ORDER BY id", conn, adOpenForwardOnly));
    // MoveFirst succeeds on the first row because it needs no step back.
    EXPECT_TRUE(rs.MoveFirst());  // already there
    // Move(4) from row 1 lands on id 5.
    ASSERT_TRUE(rs.Move(4));
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 5);
    struct Refused {
        const char *what;
        std::function<bool()> call;
    } refused[] = {
        {"MovePrevious", [&] { return rs.MovePrevious(); }},
        {"MoveFirst", [&] { return rs.MoveFirst(); }},
        {"MoveLast", [&] { return rs.MoveLast(); }},
        {"Move -1", [&] { return rs.Move(-1); }},
        {"AbsolutePosition", [&] { return rs.setAbsolutePosition(1); }},
        {"Bookmark", [&] { return !rs.Bookmark().isNull(); }},
        {"setBookmark", [&] { return rs.setBookmark(1.0); }},
        {"Filter", [&] { return rs.setFilter("id > 2"); }},
        {"Sort", [&] { return rs.setSort("id DESC"); }},
    };
    for (const auto &r : refused) {
        EXPECT_FALSE(r.call()) << r.what;
        EXPECT_FALSE(rs.Error().isEmpty()) << r.what;
        EXPECT_EQ(rs.Fields(0).Value().toInt(), 5) << r.what;
    }
    EXPECT_TRUE(rs.MoveNext());
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 6);
    // GetString reads three rows starting at the current one, ending each with the row delimiter
    // ";". It leaves the set on the row after them, id 9.
    EXPECT_EQ(rs.GetString(adClipString, 3, ",", ";"), "6;7;8;");
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 9);
}

// A static client cursor on the same table still allows the operations that the forward-only set
// refuses.
TEST_F(ForwardOnly, ClientCursorStillSortsFiltersAndCounts)
{
    Recordset rs;
    ASSERT_TRUE(rs.Open("SELECT id, price FROM p", conn, adOpenStatic, adLockReadOnly));
    EXPECT_EQ(rs.RecordCount(), 4096);
    ASSERT_TRUE(rs.setSort("id DESC"));
    // Sorting by id DESC puts id 4,096 first.
    EXPECT_EQ(rs.Fields("id").Value().toInt(), 4096);
    ASSERT_TRUE(rs.setFilter("id <= 3"));
    EXPECT_EQ(rs.RecordCount(), 3);
    // The filtered rows keep the descending sort: id 3 with 3.5, id 2 with 3.5 and id 1 with 2.5.
    // The prices lose their trailing zero in this text.
    EXPECT_EQ(rs.GetString(adClipString, -1, ",", ";"), "3,3.5;2,3.5;1,2.5;");
    ASSERT_TRUE(rs.MoveFirst());
    // The bookmark of id 3, the first row under the sort and filter. After MoveLast, setting it
    // brings the set back to that row.
    const QVariant mark = rs.Bookmark();
    ASSERT_TRUE(rs.MoveLast());
    ASSERT_TRUE(rs.setBookmark(mark));
    EXPECT_EQ(rs.Fields("id").Value().toInt(), 3);
}

TEST_F(ForwardOnly, GivesTheValuesOfTheClientCursorAndSurvivesItsConnection)
{
    const QString sql = "SELECT * FROM p WHERE id <= 40 ORDER BY id";
    Recordset fo, all;
    ASSERT_TRUE(fo.Open(sql, conn, adOpenForwardOnly));
    ASSERT_TRUE(all.Open(sql, conn));
    // Both reads of the same 40 rows must give the same text, with NULL shown as "NULL".
    EXPECT_EQ(fo.GetString(adClipString, -1, "|", "\n", "NULL"), all.GetString(adClipString, -1, "|", "\n", "NULL"));
    // Not one query: read the usual way, whatever cursor was asked for.
    Recordset two;
    // Two SELECTs in one command are read whole, so RecordCount is 1 at once and NextRecordset
    // reaches the second SELECT.
    ASSERT_TRUE(two.Open("SELECT 1 AS a SELECT 2 AS b", conn, adOpenForwardOnly));
    EXPECT_EQ(two.RecordCount(), 1);
    EXPECT_EQ(two.NextRecordset().Fields(0).Value().toInt(), 2);
    // The connection closes under an open set: the set ends with an error, nothing crashes.
    Recordset open;
    ASSERT_TRUE(open.Open("SELECT id FROM p", conn, adOpenForwardOnly));
    // The connection is closed while the forward-only set is still open. The next move must fail
    // with an error and leave the set at EOF.
    conn.Close();
    EXPECT_FALSE(open.MoveNext());
    EXPECT_TRUE(open.EOF_());
    EXPECT_FALSE(open.Error().isEmpty());
}
