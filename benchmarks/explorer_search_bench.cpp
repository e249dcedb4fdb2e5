// The explorer's search in object texts (Find, no report) over 2,000, 4,000 and 8,000 procedures of a fresh
// embedded server, each text fetched from the server, stripped of nothing and searched, beside one QSQLITE
// LIKE query over the same texts in one table: what a user would otherwise run. One procedure in ten names
// ORDERS.
#include "WidgetBenchMain.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/modal/Modal.h"
#include "workbench/explorer/ucExplore.h"
#include "workbench/shell/RURereza.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <map>

namespace {

// Each text has a header, SET NOCOUNT ON and 12 SELECT lines; only when i is a multiple of ten
// does an UPDATE Orders line follow. The name is padded to five digits, so i = 42 gives
// spBench00042.
QString procText(int i)
{
    QString t = QStringLiteral("CREATE PROCEDURE spBench%1 @Id int AS\r\nSET NOCOUNT ON\r\n").arg(i, 5, 10, QLatin1Char('0'));
    for (int line = 0; line < 12; ++line)
        t += QStringLiteral("SELECT c.CustomerID, c.CompanyName, %1 AS n FROM Customers c WHERE c.CustomerID = @Id\r\n")
                 .arg(line);
    if (i % 10 == 0)
        t += QStringLiteral("UPDATE Orders SET Freight = Freight WHERE OrderID = @Id\r\n");
    return t;
}

// A program folder with the shipped profiles and one database of n procedures per size, made once.
QString database(int n, QString *error)
{
    // Both statics live for the whole process: each size's database is built once, on first use,
    // and reused by later runs of the same size.
    static QTemporaryDir home;
    static std::map<int, QString> made;
    if (made.count(n))
        return made[n];
    // The program folder is pointed at the temporary folder before the profiles and settings are
    // copied into it.
    ProgramFolder::setPath(home.path());
    // Copies only the plain files of Profiles and Settings from TALVO_BIN_DIR; subfolders are not
    // copied.
    for (const char *sub : {"Profiles", "Settings"}) {
        const QString from = QStringLiteral(TALVO_BIN_DIR "/") + QLatin1String(sub);
        const QString to = home.path() + QLatin1Char('/') + QLatin1String(sub);
        QDir().mkpath(to);
        for (const QString &f : QDir(from).entryList(QDir::Files))
            QFile::copy(from + QLatin1Char('/') + f, to + QLatin1Char('/') + f);
    }
    // The Data/BENCH folder matches the Data Source named in the connection string below.
    QDir().mkpath(home.path() + QStringLiteral("/Data/BENCH"));
    const QString db = QStringLiteral("Search%1").arg(n);
    ado::Connection c;
    // The connection goes to master so the benchmark database can be created. On failure the error
    // is handed back and nothing is recorded for n, so the next call tries again.
    if (!c.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=BENCH;Initial Catalog=master"))) {
        *error = c.Errors();
        return {};
    }
    c.Execute(QStringLiteral("CREATE DATABASE ") + db);
    c.Execute(QStringLiteral("USE ") + db);
    c.Execute(QStringLiteral("CREATE TABLE Customers (CustomerID int, CompanyName varchar(40))"));
    c.Execute(QStringLiteral("CREATE TABLE Orders (OrderID int, Freight money)"));
    for (int i = 0; i < n; ++i) {
        c.Execute(procText(i));
        // The first procedure that fails stops the build; its errors go back to the caller and the
        // size is not recorded.
        if (!c.Errors().isEmpty()) {
            *error = c.Errors();
            return {};
        }
    }
    // A size is recorded only after all n procedures were created.
    made[n] = db;
    return db;
}

void BM_ExplorerSearch(benchmark::State &state)
{
    const int n = int(state.range(0));
    QString error;
    // An empty name means the database could not be built, and error then says why.
    const QString db = database(n, &error);
    if (db.isEmpty()) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    modal::ScopedScript script;
    RURereza::ResetSharedState();
    ucExplore ex;
    ex.resize(1000, 700);
    ex.Start();
    ex.ChangeConnection(QStringLiteral("SERVER=BENCH,DATABASE=%1,PROFILE=MSSQL").arg(db));
    ex.ConnectOnShow();
    if (!ex.Connected()) {
        state.SkipWithError("no connection to the benchmark's server");
        return;
    }
    // Holds the hit count of the last search, read from the procedure list after each one.
    int found = 0;
    for (auto _ : state) {
        ex.SearchTexts(QString(QChar(1)) + QStringLiteral("ORDERS"), 0, true);
        found = ex.ucProc->ListCount();
    }
    // Every tenth procedure holds the UPDATE Orders line, so 2,000 procedures must give 200 hits;
    // any other count marks the run as failed after it was timed.
    if (found != n / 10)
        state.SkipWithError(qPrintable(QStringLiteral("found %1 of %2").arg(found).arg(n / 10)));
    state.counters["found"] = found;
}
BENCHMARK(BM_ExplorerSearch)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same texts in one in-memory SQLite table, here with unpadded names (spBench42), searched by
// a single LIKE query.
void BM_SqliteLikeAnchor(benchmark::State &state)
{
    const int n = int(state.range(0));
    bool sqlFilled = false;
    const QString name = QStringLiteral("like%1").arg(n);
    // Google Benchmark calls this more than once per size; the table is filled the first time.
    if (QSqlDatabase::contains(name))
        sqlFilled = true;
    // One connection per size, named like2000 and so on, so later calls reuse the filled table.
    QSqlDatabase sql = sqlFilled ? QSqlDatabase::database(name) : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (!sqlFilled) {
        sql.setDatabaseName(QStringLiteral(":memory:"));
        sql.open();
        QSqlQuery q(sql);
        q.exec(QStringLiteral("CREATE TABLE texts (name text, body text)"));
        // One transaction around all n inserts, so they are committed once.
        sql.transaction();
        // Prepared once; each row binds name and text by position and runs the statement again.
        q.prepare(QStringLiteral("INSERT INTO texts VALUES (?, ?)"));
        for (int i = 0; i < n; ++i) {
            q.addBindValue(QStringLiteral("spBench%1").arg(i));
            q.addBindValue(procText(i));
            q.exec();
        }
        sql.commit();
    }
    int found = 0;
    for (auto _ : state) {
        QSqlQuery q(sql);
        // SQLite's LIKE ignores ASCII case by default, so the pattern matches the "Orders" of the
        // UPDATE lines and should also find n / 10 rows.
        q.exec(QStringLiteral("SELECT name FROM texts WHERE body LIKE '%ORDERS%'"));
        found = 0;
        while (q.next())
            ++found;
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_SqliteLikeAnchor)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
