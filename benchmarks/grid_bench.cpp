// A 100,000-row result in the grid: the first page, and a scroll to the last row, in the grid's model and view
// over a record set of the embedded server, beside QSqlQueryModel over QSQLITE holding the same rows (what a Qt
// developer would pick). Counter: the rows the model had read when the first page showed.
#include "benchmarks/WidgetBenchMain.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "workbench/grid/RecordsetModel.h"

#include <QDir>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>

namespace {

constexpr int Rows = 100000;

QTemporaryDir &home()
{
    static QTemporaryDir dir;
    return dir;
}

// The rows of the result in the embedded server, made once: id, name, amount, created, note.
QString embeddedConnection(QString *error)
{
    static QString made;
    static QString failure;
    if (!made.isEmpty() || !failure.isEmpty()) {
        *error = failure;
        return made;
    }
    ProgramFolder::setPath(home().path());
    QDir().mkpath(home().path() + QStringLiteral("/Data/GRIDB"));
    ado::Connection c;
    const QStringList setup = {
        QStringLiteral("CREATE DATABASE GridBench"),
        QStringLiteral("USE GridBench"),
        QStringLiteral("CREATE TABLE tens (d int)"),
        QStringLiteral("INSERT INTO tens SELECT 0 UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL "
                       "SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL "
                       "SELECT 9"),
        QStringLiteral("CREATE TABLE rows100k (id int, name varchar(50), amount decimal(10,2), created datetime, "
                       "note varchar(20))"),
        QStringLiteral("INSERT INTO rows100k SELECT a.d + 10*b.d + 100*c.d + 1000*e.d + 10000*f.d + 1, "
                       "'Row ' + CONVERT(varchar(10), a.d + 10*b.d + 100*c.d), (a.d + b.d) * 1.5, "
                       "'2025-03-01 09:30:00', CASE WHEN b.d = 0 THEN NULL ELSE 'n' END "
                       "FROM tens a, tens b, tens c, tens e, tens f"),
    };
    if (!c.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=GRIDB;Initial Catalog=master"))) {
        failure = c.Errors();
    } else {
        for (const QString &sql : setup) {
            c.Execute(sql);
            if (!c.Errors().isEmpty()) {
                failure = c.Errors();
                break;
            }
        }
    }
    if (failure.isEmpty())
        made = QStringLiteral("Provider=SQLOLEDB.1;Data Source=GRIDB;Initial Catalog=GridBench");
    *error = failure;
    return made;
}

// The same rows in a plain SQLite file for QSQLITE, made once.
bool sqliteRows(QString *error)
{
    static int state = 0; // 1 made, -1 failed
    if (state != 0)
        return state > 0;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("anchor"));
    db.setDatabaseName(home().path() + QStringLiteral("/anchor.db"));
    if (!db.open()) {
        *error = db.lastError().text();
        state = -1;
        return false;
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE rows100k (id int, name text, amount real, created text, note text)"));
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO rows100k VALUES (?, ?, ?, ?, ?)"));
    for (int i = 0; i < Rows; ++i) {
        q.addBindValue(i + 1);
        q.addBindValue(QStringLiteral("Row %1").arg(i % 1000));
        q.addBindValue((i % 10 + (i / 10) % 10) * 1.5);
        q.addBindValue(QStringLiteral("2025-03-01 09:30:00"));
        q.addBindValue((i / 10) % 10 == 0 ? QVariant() : QVariant(QStringLiteral("n")));
        q.exec();
    }
    db.commit();
    state = 1;
    return true;
}

const QString Query = QStringLiteral("SELECT * FROM rows100k ORDER BY id");

// Scrolls the view down a page at a time until the last row shows, as a user holding Page Down would.
void scrollToEnd(QTableView &view, QAbstractItemModel &model)
{
    QScrollBar *bar = view.verticalScrollBar();
    while (model.canFetchMore(QModelIndex()) || bar->value() < bar->maximum()) {
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        if (model.canFetchMore(QModelIndex()))
            model.fetchMore(QModelIndex());
    }
}

// Shows a model's first page in a view, or scrolls it to the last row; counts the rows read for the first page.
template <typename MakeModel>
void showRows(benchmark::State &state, bool toEnd, MakeModel makeModel)
{
    QTableView view;
    view.resize(900, 600);
    view.show();
    double fetched = 0;
    for (auto _ : state) {
        std::unique_ptr<QAbstractItemModel> model = makeModel();
        view.setModel(model.get());
        QCoreApplication::processEvents();
        fetched = model->rowCount();
        if (toEnd) {
            scrollToEnd(view, *model);
            if (model->rowCount() != Rows)
                state.SkipWithError("not every row was read");
        }
        view.setModel(nullptr);
    }
    state.counters["rows_read_at_first_page"] = fetched;
}

// The grid's model over a forward-only record set of the embedded server, opened as the pane opens its fill.
void BM_Grid(benchmark::State &state, bool toEnd)
{
    QString error;
    const QString connect = embeddedConnection(&error);
    ado::Connection conn;
    if (connect.isEmpty() || !conn.Open(connect)) {
        state.SkipWithError(qPrintable(error.isEmpty() ? conn.Errors() : error));
        return;
    }
    showRows(state, toEnd, [&conn] {
        auto model = std::make_unique<grid::RecordsetModel>();
        ado::Recordset rs;
        rs.Open(Query, conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        model->setRecordset(rs, 0);
        return model;
    });
}
BENCHMARK_CAPTURE(BM_Grid, first_page, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Grid, scroll_to_end, true)->Unit(benchmark::kMillisecond)->Iterations(3);

// The anchor: QSqlQueryModel over QSQLITE.
void BM_QSqlQueryModel(benchmark::State &state, bool toEnd)
{
    QString error;
    if (!sqliteRows(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    showRows(state, toEnd, [] {
        auto model = std::make_unique<QSqlQueryModel>();
        model->setQuery(Query, QSqlDatabase::database(QStringLiteral("anchor")));
        return model;
    });
}
BENCHMARK_CAPTURE(BM_QSqlQueryModel, first_page, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QSqlQueryModel, scroll_to_end, true)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
