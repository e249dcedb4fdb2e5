// The grid's data dialog and export over N rows of five columns: the clipboard table and the In-list of a column
// (the walk the print dialog runs), beside the same rows read through QSQLITE and joined with tabs; and the .xlsx
// export beside writing the same cells as CSV.
#include "workbench/grid/GridExport.h"
#include "workbench/grid/GridPrint.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Builds the text of one cell from its row and column alone, so Rows and sqliteWith hold the same
// values. For row 30 it gives "30", "Name 30 Имя", "90.25", "2003-02-03" (1 + 30 % 28 = 3, padded
// to two digits with '0') and "Note 4". Column 1 always carries Cyrillic letters, so every path is
// also timed on non-Latin-1 text.
QString cell(int r, int c)
{
    switch (c) {
    case 0: return QString::number(r);
    case 1: return QStringLiteral("Name %1 Имя").arg(r % 977);
    case 2: return QStringLiteral("%1.25").arg(r * 3);
    case 3: return QStringLiteral("2003-02-%1").arg(1 + r % 28, 2, 10, QLatin1Char('0'));
    default: return QStringLiteral("Note %1").arg(r % 13);
    }
}

// Holds every cell in memory, built in the constructor before any timed loop, so the timings cover
// only the walk or the export. All five columns are visible and no cell is ever null.
class Rows : public grid::RowSource {
public:
    explicit Rows(int n)
    {
        cells.reserve(n);
        for (int r = 0; r < n; ++r)
            cells.push_back({cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 4)});
    }
    int ColumnCount() const override { return 5; }
    QString Caption(int c) const override { return QStringList{"ID", "Name", "Amount", "Created", "Note"}.value(c); }
    bool Visible(int) const override { return true; }
    int Type(int c) const override { return c == 0 ? 3 : c == 2 ? 5 : 200; }
    bool HasRow(qint64 r) override { return r >= 0 && r < qint64(cells.size()); }
    QString Cell(qint64 r, int c, bool &isNull) override
    {
        isNull = false;
        // Indexes without any check: callers must keep r inside HasRow and c below 5.
        return cells[r][c];
    }
    std::vector<std::vector<QString>> cells;
};

// Each row count gets its own connection name, for example "bench100000", and a later call with
// the same n returns the open connection, so the in-memory table is filled only once per size and
// lives as long as that connection.
QSqlDatabase sqliteWith(int n)
{
    const QString name = QStringLiteral("bench%1").arg(n);
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("create table T (ID int, Name text, Amount real, Created text, Note text)"));
    // Without one explicit transaction SQLite would commit every insert on its own; here all n
    // rows are committed once.
    db.transaction();
    q.prepare(QStringLiteral("insert into T values (?, ?, ?, ?, ?)"));
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < 5; ++c)
            q.bindValue(c, cell(r, c));
        q.exec();
    }
    db.commit();
    return db;
}

// The same request runs twice, once as the plain table and once as the In-list of column 1 (Name).
// The rows are built outside the loop.
void BM_ClipboardTable(benchmark::State &state, bool inList)
{
    Rows rows(int(state.range(0)));
    grid::PrintRequest r;
    r.clip = true;
    r.inList = inList;
    r.currentColumn = 1;
    // The largest size is 400,000 rows, so this limit never cuts off any of the benchmark's sizes.
    r.lastRow = 500000;
    for (auto _ : state) {
        // Made anew in each iteration, so no literal state carries over from the previous walk.
        grid::LiteralContext literals;
        grid::PrintOutput out = grid::WalkGridData(rows, r, {}, literals, [] { return false; });
        benchmark::DoNotOptimize(out.clipText);
    }
}

void BM_SqliteJoinedWithTabs(benchmark::State &state)
{
    QSqlDatabase db = sqliteWith(int(state.range(0)));
    for (auto _ : state) {
        QSqlQuery q(db);
        // Only next() is used, so forward-only lets the driver drop rows already read instead of
        // caching them.
        q.setForwardOnly(true);
        q.exec(QStringLiteral("select ID, Name, Amount, Created, Note from T"));
        QString text = QStringLiteral("ID\tName\tAmount\tCreated\tNote\r\n");
        while (q.next()) {
            QStringList line;
            for (int c = 0; c < 5; ++c)
                line << q.value(c).toString();
            text += line.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        }
        benchmark::DoNotOptimize(text);
    }
}

// Every iteration writes the same x.xlsx path in a temporary directory, which is removed when the
// function returns.
void BM_Export(benchmark::State &state)
{
    Rows rows(int(state.range(0)));
    QTemporaryDir dir;
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(grid::ExportToWorkbook(rows, {}, dir.filePath(QStringLiteral("x.xlsx")), &error));
    }
}

void BM_Csv(benchmark::State &state)
{
    Rows rows(int(state.range(0)));
    QTemporaryDir dir;
    for (auto _ : state) {
        // QSaveFile writes to a temporary file and renames it on commit, so each iteration
        // replaces x.csv as a whole. The text is built in memory first and written in one call.
        QSaveFile f(dir.filePath(QStringLiteral("x.csv")));
        f.open(QIODevice::WriteOnly);
        QString text;
        for (const auto &line : rows.cells) {
            QStringList quoted;
            for (const QString &v : line)
                quoted << QLatin1Char('"') + QString(v).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            text += quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        }
        f.write(text.toUtf8());
        f.commit();
    }
}

BENCHMARK_CAPTURE(BM_ClipboardTable, table, false)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClipboardTable, inlist, true)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteJoinedWithTabs)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);
// The workbook export and the CSV baseline run on a quarter of the row counts used for the
// clipboard runs.
BENCHMARK(BM_Export)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Csv)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Created before any benchmark runs, so Qt's SQL drivers and file classes have an application
    // object. It lives until main returns.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
