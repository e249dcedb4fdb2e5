// The two embedded server flavours side by side, each beside QSQLITE doing the same work on the same file, in one
// run: 10,000 single-row INSERTs (one Execute each), and fetching 10,000, 100,000 and 1,000,000 rows of five
// columns (integer, text, exact number, date, text with NULLs) into a forward-only Recordset and into the default
// client cursor, every value read. Each fetch reports peak_MB, the most memory the process took above what it held
// before the fetch. Compare the T-SQL and Oracle figures of one size, and each with its QSQLITE line.
#include "benchmarks/CoreApp.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr int kMaxRows = 1000000;
constexpr int kInserts = 10000;

struct Flavour {
    const char *name;
    QString connect;  // connection string of the server's database or owner
    QString file;     // its SQLite file, for QSQLITE
    QString select;   // the first n rows of the big table: %1 is n
    QString sqliteSelect;
    QString insert;   // one row of the insert table: %1 is its number
    QString clear;    // empties the insert table
    QString error;
};

QString runAll(ado::Connection &c, const QStringList &script)
{
    for (const QString &sql : script) {
        c.Execute(sql);
        if (!c.Errors().isEmpty())
            return sql.left(200) + QStringLiteral(": ") + c.Errors();
    }
    return {};
}

QTemporaryDir &home()
{
    static QTemporaryDir dir;
    static const bool set = [] {
        app();
        ProgramFolder::setPath(dir.path());
        return true;
    }();
    (void)set;
    return dir;
}

// The T-SQL flavour: database Bench of server TSQLBENCH.
const Flavour &tsql()
{
    static Flavour f;
    static bool made = false;
    if (made)
        return f;
    made = true;
    f.name = "tsql";
    const QString folder = home().path() + QStringLiteral("/Data/TSQLBENCH");
    QDir().mkpath(folder);
    ado::Connection c;
    if (!c.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=TSQLBENCH;Initial Catalog=master"))) {
        f.error = c.Errors();
        return f;
    }
    QStringList script = {QStringLiteral("CREATE DATABASE Bench"), QStringLiteral("USE Bench"),
                          QStringLiteral("CREATE TABLE digits (d int)")};
    for (int d = 0; d < 10; ++d)
        script << QStringLiteral("INSERT INTO digits VALUES (%1)").arg(d);
    script << QStringLiteral("CREATE TABLE big (id int, name varchar(50), amount decimal(10,2), created datetime, "
                             "note varchar(20))")
           << QStringLiteral("INSERT INTO big SELECT a.d + 10*b.d + 100*c.d + 1000*e.d + 10000*g.d + 100000*h.d + 1, "
                             "'Customer ' + CONVERT(varchar(10), a.d + 10*b.d), (a.d + 10*b.d) * 1.25, "
                             "'2024-01-31 10:00:00', CASE WHEN a.d = 0 THEN NULL ELSE 'note' END FROM digits a "
                             "CROSS JOIN digits b CROSS JOIN digits c CROSS JOIN digits e CROSS JOIN digits g "
                             "CROSS JOIN digits h")
           << QStringLiteral("CREATE TABLE ins (id int PRIMARY KEY, name varchar(50), amount decimal(10,2), "
                             "created datetime)");
    f.error = runAll(c, script);
    f.connect = QStringLiteral("Provider=SQLOLEDB.1;Data Source=TSQLBENCH;Initial Catalog=Bench");
    f.file = folder + QStringLiteral("/Bench.db");
    f.select = QStringLiteral("SELECT TOP %1 * FROM big");
    f.sqliteSelect = QStringLiteral("SELECT * FROM big LIMIT %1");
    f.insert = QStringLiteral("INSERT INTO ins (id, name, amount, created) VALUES (%1, 'Customer %1', 12.5, "
                              "'2024-01-31 10:00:00')");
    f.clear = QStringLiteral("DELETE FROM ins");
    return f;
}

// The Oracle flavour: owner BENCH of server ORABENCH.
const Flavour &oracle()
{
    static Flavour f;
    static bool made = false;
    if (made)
        return f;
    made = true;
    f.name = "oracle";
    const QString folder = home().path() + QStringLiteral("/Data/ORABENCH");
    QDir().mkpath(folder);
    QFile owner(folder + QStringLiteral("/BENCH.db"));
    owner.open(QIODevice::WriteOnly);
    owner.close();
    f.connect = QStringLiteral("Provider=MSDAORA.1;Data Source=ORABENCH;User ID=BENCH;Password=x");
    ado::Connection c;
    if (!c.Open(f.connect)) {
        f.error = c.Errors();
        return f;
    }
    QStringList script = {QStringLiteral("CREATE TABLE DIGITS (D NUMBER(1))")};
    for (int d = 0; d < 10; ++d)
        script << QStringLiteral("INSERT INTO DIGITS VALUES (%1)").arg(d);
    script << QStringLiteral("CREATE TABLE BIG (ID NUMBER(10), NAME VARCHAR2(50), AMOUNT NUMBER(10,2), CREATED DATE, "
                             "NOTE VARCHAR2(20))")
           << QStringLiteral("INSERT INTO BIG SELECT A.D + 10*B.D + 100*C.D + 1000*E.D + 10000*G.D + 100000*H.D + 1, "
                             "'Customer ' || TO_CHAR(A.D + 10*B.D), (A.D + 10*B.D) * 1.25, "
                             "TO_DATE('2024-01-31 10:00:00', 'YYYY-MM-DD HH24:MI:SS'), "
                             "CASE WHEN A.D = 0 THEN NULL ELSE 'note' END FROM DIGITS A, DIGITS B, DIGITS C, "
                             "DIGITS E, DIGITS G, DIGITS H")
           << QStringLiteral("CREATE TABLE INS (ID NUMBER(10) PRIMARY KEY, NAME VARCHAR2(50), AMOUNT NUMBER(10,2), "
                             "CREATED DATE)");
    f.error = runAll(c, script);
    f.file = folder + QStringLiteral("/BENCH.db");
    f.select = QStringLiteral("SELECT * FROM BIG WHERE ROWNUM <= %1");
    f.sqliteSelect = QStringLiteral("SELECT * FROM BIG LIMIT %1");
    f.insert = QStringLiteral("INSERT INTO INS (ID, NAME, AMOUNT, CREATED) VALUES (%1, 'Customer %1', 12.5, "
                              "TO_DATE('2024-01-31 10:00:00', 'YYYY-MM-DD HH24:MI:SS'))");
    f.clear = QStringLiteral("DELETE FROM INS");
    return f;
}

const Flavour &flavour(int which) { return which == 0 ? tsql() : oracle(); }

long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Measures the memory a piece of work takes: the resident high-water mark is reset to what the process holds now
// (freed memory given back first), and read again after the work.
class PeakMemory {
public:
    PeakMemory()
    {
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        m_before = statusKb("VmRSS:");
    }
    double megabytes() const { return double(std::max(0L, statusKb("VmHWM:") - m_before)) / 1024.0; }

private:
    long m_before = 0;
};

bool open(benchmark::State &state, const Flavour &f, ado::Connection *conn)
{
    if (f.error.isEmpty() && conn->Open(f.connect))
        return true;
    state.SkipWithError(qPrintable(f.error.isEmpty() ? conn->Errors() : f.error));
    return false;
}

qint64 walk(ado::Recordset &rs)
{
    qint64 n = 0;
    ado::Fields f = rs.Fields();
    const int cols = f.Count();
    while (!rs.EOF_()) {
        for (int c = 0; c < cols; ++c)
            benchmark::DoNotOptimize(f.Item(c).Value());
        ++n;
        rs.MoveNext();
    }
    return n;
}

// args: flavour (0 T-SQL, 1 Oracle), rows.
void BM_ForwardOnly(benchmark::State &state)
{
    const Flavour &f = flavour(int(state.range(0)));
    ado::Connection conn;
    if (!open(state, f, &conn))
        return;
    double peak = 0;
    for (auto _ : state) {
        const PeakMemory memory;
        ado::Recordset rs;
        rs.Open(f.select.arg(state.range(1)), conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        if (walk(rs) != state.range(1)) {
            state.SkipWithError(qPrintable(rs.Error() + conn.Errors()));
            return;
        }
        peak = std::max(peak, memory.megabytes());
    }
    state.counters["peak_MB"] = peak;
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

void BM_ClientCursor(benchmark::State &state)
{
    const Flavour &f = flavour(int(state.range(0)));
    ado::Connection conn;
    if (!open(state, f, &conn))
        return;
    double peak = 0;
    for (auto _ : state) {
        const PeakMemory memory;
        ado::Recordset rs = conn.Execute(f.select.arg(state.range(1)));
        if (walk(rs) != state.range(1)) {
            state.SkipWithError(qPrintable(conn.Errors()));
            return;
        }
        peak = std::max(peak, memory.megabytes());
    }
    state.counters["peak_MB"] = peak;
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

// QSQLITE reading the flavour's own file forward-only.
void BM_QSqliteForwardOnly(benchmark::State &state)
{
    const Flavour &f = flavour(int(state.range(0)));
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    double peak = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(f.file);
        if (!db.open()) {
            state.SkipWithError("QSQLITE does not open the file");
            return;
        }
        for (auto _ : state) {
            const PeakMemory memory;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(f.sqliteSelect.arg(state.range(1)));
            qint64 n = 0;
            while (q.next()) {
                for (int c = 0; c < 5; ++c)
                    benchmark::DoNotOptimize(q.value(c));
                ++n;
            }
            if (n != state.range(1)) {
                state.SkipWithError("QSQLITE read too few rows");
                break;
            }
            peak = std::max(peak, memory.megabytes());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    state.counters["peak_MB"] = peak;
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

void BM_Inserts(benchmark::State &state)
{
    const Flavour &f = flavour(int(state.range(0)));
    ado::Connection conn;
    if (!open(state, f, &conn))
        return;
    for (auto _ : state) {
        for (int i = 1; i <= kInserts; ++i) {
            conn.Execute(f.insert.arg(i));
            if (!conn.Errors().isEmpty()) {
                state.SkipWithError(qPrintable(conn.Errors()));
                return;
            }
        }
        state.PauseTiming();
        conn.Execute(f.clear);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

// The same INSERT texts through QSQLITE, on the flavour's file and in its journal mode (write-ahead log, a
// commit not waiting for the disk), each statement committed by itself.
void BM_QSqliteInserts(benchmark::State &state)
{
    const Flavour &f = flavour(int(state.range(0)));
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(f.file);
        if (!db.open()) {
            state.SkipWithError("QSQLITE does not open the file");
            return;
        }
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        // SQLite's own forms of the values: its date text, and a plain number.
        const QString insert = qstrcmp(f.name, "tsql") == 0
                                   ? QStringLiteral("INSERT INTO ins (id, name, amount, created) VALUES (%1, "
                                                    "'Customer %1', 12.5, '2024-01-31 10:00:00')")
                                   : QStringLiteral("INSERT INTO INS (ID, NAME, AMOUNT, CREATED) VALUES (%1, "
                                                    "'Customer %1', 12.5, '2024-01-31 10:00:00')");
        for (auto _ : state) {
            for (int i = 1; i <= kInserts; ++i)
                if (!q.exec(insert.arg(i))) {
                    state.SkipWithError(qPrintable(q.lastError().text()));
                    return;
                }
            state.PauseTiming();
            q.exec(f.clear);
            state.ResumeTiming();
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    state.SetItemsProcessed(state.iterations() * kInserts);
}

} // namespace

// Flavour by flavour and size by size, each beside its QSQLITE line, so that a drift of the machine's speed
// touches both of a pair alike.
int main(int argc, char **argv)
{
    const auto ms = benchmark::kMillisecond;
    for (const int which : {0, 1}) {
        benchmark::RegisterBenchmark("Inserts", BM_Inserts)->Args({which, kInserts})->Unit(ms);
        benchmark::RegisterBenchmark("QSqliteInserts", BM_QSqliteInserts)->Args({which, kInserts})->Unit(ms);
    }
    for (const int rows : {10000, 100000, kMaxRows})
        for (const int which : {0, 1}) {
            benchmark::RegisterBenchmark("ForwardOnly", BM_ForwardOnly)->Args({which, rows})->Unit(ms);
            benchmark::RegisterBenchmark("QSqliteForwardOnly", BM_QSqliteForwardOnly)->Args({which, rows})->Unit(ms);
            benchmark::RegisterBenchmark("ClientCursor", BM_ClientCursor)->Args({which, rows})->Unit(ms);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
