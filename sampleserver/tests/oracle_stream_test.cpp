// The Oracle-flavoured server hands rows over as it reads them, as the T-SQL one does: to a sink as typed cells and
// to a forward-only cursor row by row, with the same values the kept result has. Readers of one connection go on
// while another writes, and see only what it committed.
#include "sampleserver/oracle/OracleProvider.h"
#include "sampleserver/tests/oracle_fixture.h"

#include <sqlite3.h>

using namespace ado;

namespace {

// Keeps what a sink receives.
class CollectingSink : public RowSink {
public:
    void beginSet(const ExecResult &soFar) override
    {
        columns.append(soFar.sets.at(soFar.events.last().set).columns);
        rows.append(QList<QVariantList>());
        open = true;
    }
    void row(const QVariantList &values) override
    {
        EXPECT_TRUE(open);
        rows.last().append(values);
    }
    void endSet() override { open = false; }
    void failSet() override
    {
        open = false;
        ++failed;
    }

    QList<QList<ColumnInfo>> columns;
    QList<QList<QVariantList>> rows;
    bool open = false;
    int failed = 0;
};

// A provider of its own on the test's server, as SCOTT.
class OracleStream : public OracleServer {
protected:
    void SetUp() override
    {
        OracleServer::SetUp();
        ok("CREATE TABLE T (ID NUMBER(6) PRIMARY KEY, N NUMBER(7,2), F FLOAT, V VARCHAR2(20), C CHAR(4), D DATE)");
        ok("INSERT INTO T VALUES (1, 12.5, 0.1, 'Ёж 😀', 'ab', TO_DATE('2024-03-31 02:30:00', 'YYYY-MM-DD HH24:MI:SS'))");
        ok("INSERT INTO T (ID) VALUES (2)");
        ok("INSERT INTO T VALUES (3, -7, 1e100, 'x', 'abcd', TO_DATE('1999-12-31 23:59:59', 'YYYY-MM-DD HH24:MI:SS'))");
        provider = makeOracleProvider(ProgramFolder::path() + QStringLiteral("/Data/OraTest"));
        ConnectionParams params;
        params.userId = QStringLiteral("scott");
        ASSERT_EQ(provider->open(params), QString());
    }
    void TearDown() override { conn.Execute("DROP TABLE T"); }

    // Every row of a cursor; the cursor's error after the last.
    static QList<QVariantList> fetchAll(RowCursor &cursor)
    {
        QList<QVariantList> out;
        QVariantList row;
        while (cursor.fetch(&row))
            out << row;
        return out;
    }

    std::unique_ptr<Provider> provider;
};

void expectSameRows(const QList<QVariantList> &kept, const QList<QVariantList> &got, const char *how)
{
    ASSERT_EQ(kept.size(), got.size()) << how;
    for (qsizetype r = 0; r < kept.size(); ++r) {
        ASSERT_EQ(kept[r].size(), got[r].size()) << how;
        for (qsizetype c = 0; c < kept[r].size(); ++c) {
            const QVariant &a = kept[r][c];
            const QVariant &b = got[r][c];
            EXPECT_EQ(a.isNull(), b.isNull()) << how << " " << r << "," << c;
            EXPECT_EQ(a.metaType(), b.metaType()) << how << " " << r << "," << c;
            EXPECT_EQ(a.toString(), b.toString()) << how << " " << r << "," << c;
        }
    }
}

} // namespace

TEST_F(OracleStream, SinkAndCursorGiveTheValuesOfTheKeptResult)
{
    for (const char *sql : {"SELECT * FROM T ORDER BY ID", "SELECT ID, N * 2, V || '!', D FROM T WHERE ROWNUM <= 5 ORDER BY ID",
                            "SELECT COUNT(*), MAX(D) FROM T", "SELECT * FROM T WHERE 1 = 0",
                            "SELECT TABLE_NAME FROM USER_TABLES WHERE TABLE_NAME = 'T'"}) {
        const ExecResult kept = provider->execute(QString::fromUtf8(sql), 30);
        ASSERT_EQ(kept.error, QString()) << sql;
        ASSERT_EQ(kept.sets.size(), 1) << sql;

        CollectingSink sink;
        const ExecResult streamed = provider->executeStreaming(QString::fromUtf8(sql), 30, &sink);
        ASSERT_EQ(streamed.error, QString()) << sql;
        ASSERT_EQ(sink.rows.size(), 1) << sql;
        ASSERT_EQ(streamed.sets.size(), 1) << sql;
        EXPECT_TRUE(streamed.sets[0].rows.isEmpty()) << "streamed rows must not be kept as well: " << sql;
        expectSameRows(kept.sets[0].rows, sink.rows[0], sql);

        const auto cursor = provider->openCursor(QString::fromUtf8(sql), 30);
        ASSERT_TRUE(cursor) << sql;
        expectSameRows(kept.sets[0].rows, fetchAll(*cursor), sql);
        EXPECT_EQ(cursor->error(), QString()) << sql;

        for (const QList<ColumnInfo> &columns : {sink.columns[0], cursor->columns()}) {
            ASSERT_EQ(columns.size(), kept.sets[0].columns.size()) << sql;
            for (qsizetype c = 0; c < columns.size(); ++c) {
                EXPECT_EQ(columns[c].name, kept.sets[0].columns[c].name) << sql;
                EXPECT_EQ(columns[c].type, kept.sets[0].columns[c].type) << sql;
                EXPECT_EQ(columns[c].definedSize, kept.sets[0].columns[c].definedSize) << sql;
            }
        }
    }
    // A date is the wall time stored, as a date.
    const auto cursor = provider->openCursor("SELECT D FROM T WHERE ID = 1", 30);
    ASSERT_TRUE(cursor);
    QVariantList row;
    ASSERT_TRUE(cursor->fetch(&row));
    EXPECT_EQ(row[0].toDateTime().toLocalTime(), QDateTime(QDate(2024, 3, 31), QTime(2, 30)).toLocalTime());
}

TEST_F(OracleStream, OnlyASingleQueryOpensACursor)
{
    struct Case {
        const char *text;
        bool cursor;
    };
    const Case cases[] = {
        {"SELECT ID FROM T", true},
        {"  select id from t;", true},
        {"SELECT * FROM (SELECT ID FROM T) WHERE ID > 1", true},
        {"SELECT ID FROM T UNION SELECT 9 FROM DUAL", true},
        {"SELECT ID FROM T; SELECT 1 FROM DUAL", false},
        {"INSERT INTO T (ID) VALUES (9)", false},
        {"DELETE FROM T WHERE ID = 9", false},
        {"CREATE SEQUENCE S1", false},
        {"SELECT NO_SUCH FROM T", false},  // execute reports its error
        {"BEGIN NULL; END;", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(provider->openCursor(QString::fromUtf8(c.text), 30) != nullptr, c.cursor) << c.text;
    // None of them ran.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T WHERE ID = 9"), "0");
}

TEST_F(OracleStream, SinkDropsASetThatFailsPartWay)
{
    CollectingSink sink;
    const ExecResult r = provider->executeStreaming(
        "SELECT ID FROM T ORDER BY ID; SELECT TO_NUMBER(CASE WHEN ID = 3 THEN 'x' ELSE '1' END) FROM T ORDER BY ID", 30,
        &sink);
    EXPECT_TRUE(r.error.contains("ORA-01722")) << r.error.toStdString();
    ASSERT_EQ(sink.rows.size(), 2);
    EXPECT_EQ(sink.rows[0].size(), 3);
    EXPECT_EQ(sink.rows[1].size(), 2);  // the rows before the failing one came
    EXPECT_EQ(sink.failed, 1);
    EXPECT_FALSE(sink.open);
}

TEST_F(OracleStream, ForwardOnlyRowsComeBeforeTheWholeResultIsRead)
{
    ok("CREATE TABLE P (ID NUMBER(6))");
    ok("INSERT INTO P VALUES (1)");
    for (int i = 0; i < 12; ++i)  // 4,096 rows
        ok("INSERT INTO P SELECT ID + (SELECT MAX(ID) FROM P) FROM P");
    // Row 3,000 is not a number: a client cursor fails at once, a forward-only set on reaching that row (the rows
    // come in the order they were added).
    const QString sql = "SELECT ID, TO_NUMBER(CASE WHEN ID = 3000 THEN 'x' ELSE '1' END) AS Q FROM P";
    Recordset all;
    EXPECT_FALSE(all.Open(sql, conn) && all.State() == adStateOpen);
    Recordset rs;
    ASSERT_TRUE(rs.Open(sql, conn, adOpenForwardOnly)) << rs.Error().toStdString();
    EXPECT_EQ(rs.RecordCount(), -1);  // not known before the end
    qint64 n = 0;
    while (!rs.EOF_()) {
        ++n;
        ASSERT_EQ(rs.Fields("ID").Value().toLongLong(), n);
        if (!rs.MoveNext())
            break;
    }
    EXPECT_EQ(n, 2999);
    EXPECT_TRUE(rs.Error().contains("ORA-01722")) << rs.Error().toStdString();
    rs.Close();
    ok("DROP TABLE P");
}

TEST_F(OracleStream, StatementsBetweenTheRowsOfACursorLeaveItsRownumAlone)
{
    const auto cursor = provider->openCursor("SELECT ROWNUM, ID FROM T WHERE ROWNUM <= 3 ORDER BY ID", 30);
    ASSERT_TRUE(cursor);
    QVariantList row;
    QStringList seen;
    while (cursor->fetch(&row)) {
        seen << row[0].toString() + ":" + row[1].toString();
        // Other statements of the same connection, counting ROWNUM and changing rows, in between.
        const ExecResult r = provider->execute("SELECT ROWNUM FROM T WHERE ROWNUM <= 2; UPDATE T SET V = V WHERE ID = 2", 30);
        ASSERT_EQ(r.error, QString());
        ASSERT_EQ(r.sets.size(), 1);
        EXPECT_EQ(r.sets[0].rows.size(), 2);
    }
    EXPECT_EQ(cursor->error(), QString());
    EXPECT_EQ(seen.join(' '), "1:1 2:2 3:3");
}

TEST_F(OracleStream, ACursorEndsWithItsConnection)
{
    const auto cursor = provider->openCursor("SELECT ID FROM T ORDER BY ID", 30);
    ASSERT_TRUE(cursor);
    QVariantList row;
    ASSERT_TRUE(cursor->fetch(&row));
    provider->close();
    EXPECT_FALSE(cursor->fetch(&row));
    EXPECT_EQ(cursor->error(), "The connection is closed.");
    EXPECT_FALSE(cursor->fetch(&row));
}

// Readers never wait for a writer and never see what it has not committed; a writer does not wait for a reader.
TEST_F(OracleStream, ReadersGoOnWhileAnotherConnectionWrites)
{
    // A writer holding its transaction open, with a row not yet committed.
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(ProgramFolder::path() + "/Data/OraTest/SCOTT.db").constData(), &writer,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // The table's store rules call the server's own function; this plain connection passes values through.
    sqlite3_create_function(writer, "ORA$STORED", -1, SQLITE_UTF8, nullptr,
                            [](sqlite3_context *ctx, int, sqlite3_value **argv) { sqlite3_result_value(ctx, argv[0]); },
                            nullptr, nullptr);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE; INSERT INTO T (ID) VALUES (50)", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(writer);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T"), "3");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T WHERE ID = 50"), "0");
    ASSERT_EQ(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(writer);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T WHERE ID = 50"), "1");

    // One connection reads a query row by row while another changes the table: the change is made at once and
    // the reader goes on with the rows as they were when it began.
    const auto cursor = provider->openCursor("SELECT ID FROM T ORDER BY ID", 30);
    ASSERT_TRUE(cursor);
    QVariantList row;
    ASSERT_TRUE(cursor->fetch(&row));
    ok("INSERT INTO T (ID) VALUES (60)");
    ok("DELETE FROM T WHERE ID = 3");
    QStringList ids{row[0].toString()};
    while (cursor->fetch(&row))
        ids << row[0].toString();
    EXPECT_EQ(cursor->error(), QString());
    EXPECT_EQ(ids.join(' '), "1 2 3 50");
    EXPECT_EQ(rows("SELECT ID FROM T ORDER BY ID"), "1;2;50;60");
}
