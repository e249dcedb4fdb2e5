// A query of 100,000 rows into a Recordset and a walk over it. The rows come from a generating provider (the
// cost of the record set itself) and from a table of a fresh embedded server
// (the cost of a real fetch). The range runs make the growth visible: fetching must stay linear.
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/data/Provider.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Answers "rows N" with N generated rows of five columns, as a server's fetch would hand them over.
class GeneratingProvider : public ado::Provider {
public:
    // Accepts any connection parameters and only records that it is open.
    QString open(const ado::ConnectionParams &) override
    {
        openFlag = true;
        return {};
    }
    void close() override { openFlag = false; }
    bool isOpen() const override { return openFlag; }
    ado::ExecResult execute(const QString &commandText, int) override
    {
        ado::ExecResult r;
        // The row count is the second space-separated word of the command, so "rows 12500" gives
        // 12500; a command without a number there gives 0 rows.
        const qint64 n = commandText.section(QLatin1Char(' '), 1, 1).toLongLong();
        ado::ResultSet set;
        auto column = [](const char *name, int type, int size) {
            ado::ColumnInfo c;
            c.name = QString::fromLatin1(name);
            c.type = type;
            c.definedSize = size;
            return c;
        };
        // Five columns of integer, text, double, timestamp and text types, one value of each per
        // row.
        set.columns = {column("ID", ado::adInteger, 4), column("Name", ado::adVarChar, 50),
                       column("Amount", ado::adDouble, 8), column("Created", ado::adDBTimeStamp, 16),
                       column("Note", ado::adVarChar, 20)};
        // Timestamps advance by one second per row from a fixed UTC base.
        const QDateTime base(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        set.rows.reserve(n);
        for (qint64 i = 0; i < n; ++i) {
            // Rows where i%7==0 (i = 0, 7, 14, ...) get a null Note, so the walk meets some null
            // fields.
            set.rows.append(QVariantList{int(i + 1), QStringLiteral("Customer %1").arg(i), double(i) * 1.25,
                                         base.addSecs(i), (i % 7 == 0) ? QVariant() : QVariant(QStringLiteral("note"))});
        }
        r.sets.append(std::move(set));
        return r;
    }
    QString currentDatabase() const override { return {}; }
    QString setDatabase(const QString &) override { return {}; }

private:
    bool openFlag = false;
};

// Creates the single QCoreApplication on the first call, with a static argv that outlives it;
// later calls skip the construction.
int app()
{
    static int argc = 1;
    static char name[] = "bench_recordset";
    static char *argv[] = {name, nullptr};
    static QCoreApplication a(argc, argv);
    return 0;
}

// Walks every record and reads every field, as a grid filling or an export does.
qint64 walk(ado::Recordset &rs)
{
    qint64 sum = 0;
    // The fields are looked up by index once, before the record loop, so the loop itself only
    // reads values.
    const int cols = rs.Fields().Count();
    std::vector<ado::Field> fields;
    for (int c = 0; c < cols; ++c)
        fields.push_back(rs.Fields(c));
    while (!rs.EOF_()) {
        for (const ado::Field &f : fields)
            sum += f.Value().isNull() ? 0 : 1;
        rs.MoveNext();
    }
    return sum;
}

bool openGenerated(ado::Connection &conn, benchmark::State &state)
{
    app();
    // The factory is installed only for this Open and cleared right after, so later connections do
    // not pick up the generating provider.
    ado::setProviderFactory([](const ado::ConnectionParams &, QString *) { return std::make_unique<GeneratingProvider>(); });
    const bool ok = conn.Open(QStringLiteral("Data Source=bench"));
    ado::setProviderFactory({});
    if (!ok)
        state.SkipWithError(qPrintable(conn.Errors()));
    return ok;
}

// The query into a record set and the walk, as one.
void BM_RecordsetQueryAndWalk(benchmark::State &state)
{
    ado::Connection conn;
    if (!openGenerated(conn, state))
        return;
    const QString sql = QStringLiteral("rows %1").arg(state.range(0));
    for (auto _ : state) {
        // Executing inside the loop times both the fetch into a new Recordset and the walk over
        // it.
        ado::Recordset rs = conn.Execute(sql);
        benchmark::DoNotOptimize(walk(rs));
    }
    state.SetComplexityN(state.range(0));
    // Items processed is rows times iterations, so the report shows rows per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Runs sizes from 12500 to 100000, with the library's power-of-two steps in between, and fits the
// times to linear growth.
BENCHMARK(BM_RecordsetQueryAndWalk)->RangeMultiplier(2)->Range(12500, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// The record set's own share: a walk over 100,000 fetched records.
void BM_RecordsetWalk(benchmark::State &state)
{
    ado::Connection conn;
    if (!openGenerated(conn, state))
        return;
    ado::Recordset rs = conn.Execute(QStringLiteral("rows %1").arg(state.range(0)));
    for (auto _ : state) {
        // The record set is fetched once, outside the loop; MoveFirst rewinds it so every
        // iteration walks all the rows.
        rs.MoveFirst();
        benchmark::DoNotOptimize(walk(rs));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordsetWalk)->Arg(100000)->Unit(benchmark::kMillisecond);

// A filter and a sort over 100,000 records.
void BM_RecordsetFilterSort(benchmark::State &state)
{
    ado::Connection conn;
    if (!openGenerated(conn, state))
        return;
    ado::Recordset rs = conn.Execute(QStringLiteral("rows %1").arg(state.range(0)));
    for (auto _ : state) {
        // The filter and sort are applied, then both cleared at the end of each iteration, so
        // every pass starts from the whole unsorted set.
        rs.setFilter(QStringLiteral("Amount > 1000 AND Note <> NULL"));
        rs.setSort(QStringLiteral("Name DESC"));
        benchmark::DoNotOptimize(rs.RecordCount());
        rs.setFilter(ado::adFilterNone);
        rs.setSort(QString());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordsetFilterSort)->Arg(100000)->Unit(benchmark::kMillisecond);

// A table of 100,000 rows in a fresh embedded server, made once.
QString embeddedServer(QString *error)
{
    // These statics keep the folder, the connect string and any failure for the whole process, so
    // setup runs once and later calls return the cached string or error.
    static QTemporaryDir home;
    static QString made;
    static QString failure;
    if (!made.isEmpty() || !failure.isEmpty()) {
        *error = failure;
        return made;
    }
    // The program folder is pointed at the temporary directory, and Data/BENCH is created under it
    // before the first connection.
    ProgramFolder::setPath(home.path());
    QDir().mkpath(home.path() + QStringLiteral("/Data/BENCH"));
    ado::Connection c;
    // The digits table holds 0 to 9; five cross joins of it give 100,000 rows with ids 1 to
    // 100000. For example, a=3, b=2, c=0, e=0 and f=1 give 3+20+0+0+10000+1 = 10024. The name uses
    // only a.d+10*b.d, and note is null when a.d is 0.
    const char *const setup[] = {
        "CREATE DATABASE Bench",
        "USE Bench",
        "CREATE TABLE digits (d int)",
        "INSERT INTO digits VALUES (0)\nINSERT INTO digits VALUES (1)\nINSERT INTO digits VALUES (2)\n"
        "INSERT INTO digits VALUES (3)\nINSERT INTO digits VALUES (4)\nINSERT INTO digits VALUES (5)\n"
        "INSERT INTO digits VALUES (6)\nINSERT INTO digits VALUES (7)\nINSERT INTO digits VALUES (8)\n"
        "INSERT INTO digits VALUES (9)",
        "CREATE TABLE big (id int, name varchar(50), amount decimal(10,2), created datetime, note varchar(20))",
        "INSERT INTO big (id, name, amount, created, note) SELECT a.d + 10*b.d + 100*c.d + 1000*e.d + 10000*f.d + 1, "
        "'Customer ' + CONVERT(varchar(10), a.d + 10*b.d), (a.d + 10*b.d) * 1.25, '2024-01-31 10:00:00', "
        "CASE WHEN a.d = 0 THEN NULL ELSE 'note' END "
        "FROM digits a CROSS JOIN digits b CROSS JOIN digits c CROSS JOIN digits e CROSS JOIN digits f",
    };
    if (!c.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=BENCH;Initial Catalog=master"))) {
        failure = c.Errors();
    } else {
        for (const char *sql : setup) {
            c.Execute(QString::fromLatin1(sql));
            // Setup stops at the first statement that leaves an error; made then stays empty, so
            // the benchmark skips with that failure.
            if (!c.Errors().isEmpty()) {
                failure = c.Errors();
                break;
            }
        }
    }
    if (failure.isEmpty())
        made = QStringLiteral("Provider=SQLOLEDB.1;Data Source=BENCH;Initial Catalog=Bench");
    *error = failure;
    return made;
}

// The same query and walk with the rows fetched from the embedded server.
void BM_RecordsetEmbeddedQueryAndWalk(benchmark::State &state)
{
    app();
    QString error;
    const QString connect = embeddedServer(&error);
    ado::Connection conn;
    // If the server could not be set up, the cached setup error is reported; otherwise the error
    // comes from this Open.
    if (connect.isEmpty() || !conn.Open(connect)) {
        state.SkipWithError(qPrintable(error.isEmpty() ? conn.Errors() : error));
        return;
    }
    const QString sql = QStringLiteral("SELECT * FROM big WHERE id <= %1").arg(state.range(0));
    for (auto _ : state) {
        ado::Recordset rs = conn.Execute(sql);
        // Each fetch must return exactly range rows, ids 1 to range; any other count stops the
        // benchmark with an error.
        if (rs.RecordCount() != state.range(0)) {
            state.SkipWithError(qPrintable(conn.Errors()));
            return;
        }
        benchmark::DoNotOptimize(walk(rs));
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordsetEmbeddedQueryAndWalk)->RangeMultiplier(2)->Range(12500, 100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
