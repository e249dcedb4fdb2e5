// The data path beside SQLite's own clients, in one run, at 10,000, 100,000 and 1,000,000 rows of one table of a
// fresh embedded server: a forward-only Recordset (and the default client cursor) fetched and walked beside Qt's
// QSQLITE driver reading the same file forward-only (and scrollable, keeping the rows it read); the sqlrun tool (to standard output and with -o to a file)
// beside the sqlite3 shell, each as a whole process (wall time), with its peak memory. Compare each pair of the
// same argument; the README lists the ratios.
#include "benchmarks/CoreApp.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>
#include <fcntl.h>

extern char **environ;

namespace {

constexpr int kMaxRows = 1000000;

struct Server {
    QString home;
    QString connect;   // connection string of the embedded server
    QString file;      // its SQLite file
    QString error;
};

// A table of 1,000,000 rows (int, varchar, decimal, datetime, NULLs) in a fresh embedded server, made once.
const Server &server()
{
    static QTemporaryDir home;
    static Server s;
    if (!s.connect.isEmpty() || !s.error.isEmpty())
        return s;
    app();
    s.home = home.path();
    ProgramFolder::setPath(home.path());
    QDir().mkpath(home.path() + QStringLiteral("/Data/BENCH"));
    ado::Connection c;
    QStringList setup = {
        QStringLiteral("CREATE DATABASE Bench"),
        QStringLiteral("USE Bench"),
        QStringLiteral("CREATE TABLE digits (d int)"),
    };
    for (int d = 0; d < 10; ++d)
        setup << QStringLiteral("INSERT INTO digits VALUES (%1)").arg(d);
    setup << QStringLiteral("CREATE TABLE big (id int, name varchar(50), amount decimal(10,2), created datetime, "
                            "note varchar(20))")
          << QStringLiteral("INSERT INTO big (id, name, amount, created, note) SELECT a.d + 10*b.d + 100*c.d + "
                            "1000*e.d + 10000*f.d + 100000*g.d + 1, 'Customer ' + CONVERT(varchar(10), a.d + 10*b.d), "
                            "(a.d + 10*b.d) * 1.25, '2024-01-31 10:00:00', CASE WHEN a.d = 0 THEN NULL ELSE 'note' END "
                            "FROM digits a CROSS JOIN digits b CROSS JOIN digits c CROSS JOIN digits e "
                            "CROSS JOIN digits f CROSS JOIN digits g")
;
    if (!c.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=BENCH;Initial Catalog=master"))) {
        s.error = c.Errors();
        return s;
    }
    for (const QString &sql : setup) {
        c.Execute(sql);
        if (!c.Errors().isEmpty()) {
            s.error = sql + QStringLiteral(": ") + c.Errors();
            return s;
        }
    }
    c.Close();
    s.connect = QStringLiteral("Provider=SQLOLEDB.1;Data Source=BENCH;Initial Catalog=Bench");
    s.file = home.path() + QStringLiteral("/Data/BENCH/Bench.db");
    if (!QFile::exists(s.file))
        s.error = QStringLiteral("no database file ") + s.file;
    return s;
}

// The first rows of the table, in the server's dialect and in SQLite's: the same plan, a scan that stops early.
QString select(qint64 rows) { return QStringLiteral("SELECT TOP %1 * FROM big").arg(rows); }
QString sqliteSelect(qint64 rows) { return QStringLiteral("SELECT * FROM big LIMIT %1").arg(rows); }

// Reads every value of every record, as a caller showing them would.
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

// A connection to the benchmark's server; false (and the benchmark skipped) when there is none.
bool openServer(benchmark::State &state, ado::Connection *conn)
{
    const Server &s = server();
    if (s.error.isEmpty() && conn->Open(s.connect))
        return true;
    state.SkipWithError(qPrintable(s.error.isEmpty() ? conn->Errors() : s.error));
    return false;
}

void BM_RecordsetForwardOnly(benchmark::State &state)
{
    ado::Connection conn;
    if (!openServer(state, &conn))
        return;
    for (auto _ : state) {
        ado::Recordset rs;
        rs.Open(select(state.range(0)), conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        if (walk(rs) != state.range(0)) {
            state.SkipWithError(qPrintable(rs.Error() + conn.Errors()));
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The default: a client cursor holding every row, as Sort, Filter and bookmarks need.
void BM_RecordsetClientCursor(benchmark::State &state)
{
    ado::Connection conn;
    if (!openServer(state, &conn))
        return;
    for (auto _ : state) {
        ado::Recordset rs = conn.Execute(select(state.range(0)));
        if (walk(rs) != state.range(0)) {
            state.SkipWithError(qPrintable(conn.Errors()));
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// QSQLITE forward-only, or scrollable (every row kept as it is read, as the client cursor keeps them).
void qsqliteQuery(benchmark::State &state, bool forwardOnly)
{
    const Server &s = server();
    if (!s.error.isEmpty()) {
        state.SkipWithError(qPrintable(s.error));
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(s.file);
        if (!db.open()) {
            state.SkipWithError("QSQLITE does not open the file");
            return;
        }
        for (auto _ : state) {
            QSqlQuery q(db);
            q.setForwardOnly(forwardOnly);
            q.exec(sqliteSelect(state.range(0)));
            qint64 n = 0;
            while (q.next()) {
                for (int c = 0; c < 5; ++c)
                    benchmark::DoNotOptimize(q.value(c));
                ++n;
            }
            if (n != state.range(0)) {
                state.SkipWithError("QSQLITE read too few rows");
                break;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_QSqliteForwardOnly(benchmark::State &state) { qsqliteQuery(state, true); }
void BM_QSqliteScrollable(benchmark::State &state) { qsqliteQuery(state, false); }

// The high-water mark of a process's resident memory in kB, 0 when it cannot be read (it has ended).
long residentPeakKb(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Runs a program to its end with its output thrown away; its peak resident memory in MB, -1 when it failed.
// The peak is read from the running process: the kernel's own figure for a finished child would count this
// process's memory too, which the child shared until its exec.
double runProcess(const QList<QByteArray> &args, const QList<QByteArray> &extraEnv)
{
    std::vector<char *> argv;
    for (const QByteArray &a : args)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const QByteArray &e : extraEnv)
        envp.push_back(const_cast<char *>(e.constData()));
    for (char **e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    long peak = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0)
            return -1;
        peak = std::max(peak, residentPeakKb(pid));
        usleep(2000);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(peak) / 1024.0;
}

// sqlrun writing to a file (-o) rather than to standard output, when toFile.
void sqlrunProcess(benchmark::State &state, bool toFile)
{
    const Server &s = server();
    if (!s.error.isEmpty()) {
        state.SkipWithError(qPrintable(s.error));
        return;
    }
    const QString script = s.home + QStringLiteral("/select%1.sql").arg(state.range(0));
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly) || f.write(select(state.range(0)).toUtf8()) < 0) {
        state.SkipWithError("cannot write the script");
        return;
    }
    f.close();
    QList<QByteArray> args = {QByteArrayLiteral(TALVO_BIN_DIR "/sqlrun"), "-S", "BENCH", "-d", "Bench", "-i",
                              script.toUtf8()};
    if (toFile)
        args << "-o" << (s.home + QStringLiteral("/out%1.txt").arg(state.range(0))).toUtf8();
    double peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, runProcess(args, {"TALVO_HOME=" + s.home.toUtf8(), "QT_QPA_PLATFORM=offscreen"}));
        if (peak < 0) {
            state.SkipWithError("sqlrun failed");
            return;
        }
    }
    state.counters["peak_MB"] = peak;
}

void BM_SqlrunProcess(benchmark::State &state) { sqlrunProcess(state, false); }
void BM_SqlrunFileProcess(benchmark::State &state) { sqlrunProcess(state, true); }

void BM_Sqlite3ShellProcess(benchmark::State &state)
{
    const Server &s = server();
    if (!s.error.isEmpty()) {
        state.SkipWithError(qPrintable(s.error));
        return;
    }
    // The shell's own output form (values separated by "|"), as a user would run it.
    const QList<QByteArray> args = {"/usr/bin/sqlite3", s.file.toUtf8(), sqliteSelect(state.range(0)).toUtf8()};
    double peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, runProcess(args, {}));
        if (peak < 0) {
            state.SkipWithError("the sqlite3 shell failed (is it installed?)");
            return;
        }
    }
    state.counters["peak_MB"] = peak;
}

} // namespace

// The pairs side by side, size by size, so that a drift of the machine's speed touches both of a pair alike.
int main(int argc, char **argv)
{
    for (const int rows : {10000, 100000, kMaxRows}) {
        const auto ms = benchmark::kMillisecond;
        benchmark::RegisterBenchmark("RecordsetForwardOnly", BM_RecordsetForwardOnly)->Arg(rows)->Unit(ms);
        benchmark::RegisterBenchmark("QSqliteForwardOnly", BM_QSqliteForwardOnly)->Arg(rows)->Unit(ms);
        benchmark::RegisterBenchmark("RecordsetClientCursor", BM_RecordsetClientCursor)->Arg(rows)->Unit(ms);
        benchmark::RegisterBenchmark("QSqliteScrollable", BM_QSqliteScrollable)->Arg(rows)->Unit(ms);
        benchmark::RegisterBenchmark("SqlrunProcess", BM_SqlrunProcess)->Arg(rows)->Unit(ms)->UseRealTime();
        benchmark::RegisterBenchmark("SqlrunFileProcess", BM_SqlrunFileProcess)->Arg(rows)->Unit(ms)->UseRealTime();
        benchmark::RegisterBenchmark("Sqlite3ShellProcess", BM_Sqlite3ShellProcess)->Arg(rows)->Unit(ms)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
