// Reports of the EXCEL word over 10,000 and 100,000 records of a fresh embedded server (a formula in the data row,
// two group lines), the simple export of the same query, beside QSQLITE reading the same rows into a CSV file.
#include "benchmarks/CoreApp.h"
#include "cmdlib/report/ExcelReport.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/office/Workbook.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

namespace {

// Shared by all three benchmarks: the temporary home, the database file path, the first setup
// error and one open connection.
struct Bench {
    QString home, file, error;
    ado::Connection conn;
};

Bench &bench()
{
    static QTemporaryDir home;
    static Bench b;
    // home is set right after app(), so every later call returns at once, even when an error has
    // been stored.
    if (!b.home.isEmpty())
        return b;
    // The offscreen platform is set before app() creates the application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app();
    b.home = home.path();
    ProgramFolder::setPath(b.home);
    QDir().mkpath(b.home + QStringLiteral("/Data/BENCH"));
    // Reports without a save file go to the documents folder the desktop names.
    QDir().mkpath(b.home + QStringLiteral("/config"));
    QDir().mkpath(b.home + QStringLiteral("/docs"));
    // XDG_CONFIG_HOME points at the temporary config, and user-dirs.dirs there names the temporary
    // docs folder, which BM_Export empties after each run.
    qputenv("XDG_CONFIG_HOME", (b.home + QStringLiteral("/config")).toUtf8());
    QFile dirs(b.home + QStringLiteral("/config/user-dirs.dirs"));
    if (dirs.open(QIODevice::WriteOnly))
        dirs.write("XDG_DOCUMENTS_DIR=\"" + (b.home + QStringLiteral("/docs")).toUtf8() + "\"\n");
    dirs.close();
    ado::Connection c;
    QStringList setup = {QStringLiteral("CREATE DATABASE Bench"), QStringLiteral("USE Bench"),
                         QStringLiteral("CREATE TABLE digits (d int)")};
    for (int d = 0; d < 10; ++d)
        setup << QStringLiteral("INSERT INTO digits VALUES (%1)").arg(d);
    // Five cross joins of digits give 100,000 sales rows with ids 1 to 100000. Region follows the
    // ten-thousands digit and city the thousands digit, so each region and city group spans 1000
    // consecutive ids.
    setup << QStringLiteral("CREATE TABLE sales (id int, region varchar(20), city varchar(20), amount decimal(10,2))")
          << QStringLiteral("INSERT INTO sales SELECT a.d + 10*b.d + 100*c.d + 1000*e.d + 10000*f.d + 1, "
                            "'Region ' + CONVERT(varchar(5), f.d), 'City ' + CONVERT(varchar(5), e.d), "
                            "(a.d + 10*b.d) * 1.25 FROM digits a CROSS JOIN digits b CROSS JOIN digits c "
                            "CROSS JOIN digits e CROSS JOIN digits f");
    if (!c.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=BENCH;Initial Catalog=master"))) {
        b.error = c.Errors();
        return b;
    }
    for (const QString &sql : setup) {
        c.Execute(sql);
        if (!c.Errors().isEmpty()) {
            b.error = sql + QStringLiteral(": ") + c.Errors();
            return b;
        }
    }
    // The setup connection is closed; the benchmarks use b.conn, opened on the Bench catalogue
    // below.
    c.Close();
    // BM_QSqliteCsv opens this path directly with QSQLITE.
    b.file = b.home + QStringLiteral("/Data/BENCH/Bench.db");
    if (!b.conn.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=BENCH;Initial Catalog=Bench")))
        b.error = b.conn.Errors();
    // The template: heading, data row with a formula, group row, total row.
    office::Workbook wb;
    office::Worksheet &s = wb.sheet();
    s.setText(1, 1, QStringLiteral("'Sales"));
    // Row 2 is the data row named by START=2; column D computes from the amount that the
    // description maps to column C.
    s.setText(2, 4, QStringLiteral("=C2*0.2"));
    s.format(3, 1, 4, office::CellFormat{std::nullopt, 42, true});
    s.format(4, 1, 4, office::CellFormat{std::nullopt, 44, true});
    QString err;
    if (!wb.save(b.home + QStringLiteral("/Sales.xlsx"), &err))
        b.error = err;
    return b;
}

QString query(int rows)
{
    return QStringLiteral("select region, city, id, amount from sales where id <= %1 order by region, city, id").arg(rows);
}

void BM_Report(benchmark::State &state)
{
    Bench &b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toUtf8().constData());
        return;
    }
    const QString out = b.home + QStringLiteral("/report.xlsx");
    // START, GROUPROW and TOTAL point at template rows 2, 3 and 4, the formula row and the two
    // formatted rows.
    const QString description = QStringLiteral(
        "SAVEFILE=%1\r\nQUERY=%2\r\nSTART=2\r\nGROUPROW=3\r\nTOTAL=4\r\n"
        "FIELD NAME=region, EXCELCOL=A\r\nFIELD NAME=city, EXCELCOL=B\r\nFIELD NAME=amount, EXCELCOL=C, TYPE=N\r\n"
        "GROUP SUM(amount) BY (region, city) EXCELCOL=C, TEXTCOL=B, TEXT=City total\r\n"
        "GROUP SUM(amount) BY (region) EXCELCOL=C, TEXTCOL=A, TEXT=Region total, TOTAL=All, ROW=3\r\n")
                                    .arg(out, query(int(state.range(0))));
    // Character code 2 separates the fields: an empty one, the template path, another empty one,
    // then the description.
    const QString argument = QChar(2) + b.home + QStringLiteral("/Sales.xlsx") + QChar(2) + QChar(2) + description;
    for (auto _ : state) {
        // Any answer other than OK marks the run as errored.
        const QString answer = virmont::report::ExcelReport(argument, &b.conn);
        if (answer != QLatin1String("OK"))
            state.SkipWithError(answer.toUtf8().constData());
        // The report is removed in each iteration so the next one writes a new file.
        QFile::remove(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Export(benchmark::State &state)
{
    Bench &b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        // Only the query is passed, with no description; the files this produces land in docs,
        // which is emptied after each iteration.
        const QString answer = virmont::report::ExcelReport(query(int(state.range(0))), &b.conn);
        if (answer != QLatin1String("OK"))
            state.SkipWithError(answer.toUtf8().constData());
        QDir docs(b.home + QStringLiteral("/docs"));
        for (const QString &f : docs.entryList(QDir::Files))
            docs.remove(f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_QSqliteCsv(benchmark::State &state)
{
    Bench &b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toUtf8().constData());
        return;
    }
    // Opened once per process under the connection name csv; later calls get it back by that name.
    static const bool opened = [&] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("csv"));
        db.setDatabaseName(b.file);
        return db.open();
    }();
    if (!opened) {
        state.SkipWithError("QSQLITE does not open the file");
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("csv"));
    const QString out = b.home + QStringLiteral("/rows.csv");
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // SQLite does not know the server's collation; the binary one gives the same order here.
        QString sql = query(int(state.range(0)));
        sql.replace(QLatin1String("order by region, city"), QLatin1String("order by region collate binary, city collate binary"));
        if (!q.exec(sql)) {
            state.SkipWithError(q.lastError().text().toUtf8().constData());
            break;
        }
        // QSaveFile writes to a temporary file and replaces rows.csv only when commit is called.
        QSaveFile f(out);
        f.open(QIODevice::WriteOnly);
        QTextStream ts(&f);
        while (q.next())
            ts << q.value(0).toString() << ',' << q.value(1).toString() << ',' << q.value(2).toString() << ','
               << q.value(3).toString() << '\n';
        ts.flush();
        f.commit();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// MeasureProcessCPUTime counts CPU time across the whole process rather than only the benchmark
// thread.
BENCHMARK(BM_Report)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Export)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_QSqliteCsv)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
