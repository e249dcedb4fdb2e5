// The explorer listing a catalogue of 20,000 procedures, 20,000 tables and 20,000 views (a refresh: both lists read
// from the server and shown), beside the same names put into a QListWidget, what a user would otherwise look at.
// The catalogue comes from a provider that answers every query with generated names, so the figures are the
// explorer's own cost.
#include "WidgetBenchMain.h"

#include "controls/ucListBox.h"
#include "platform/data/Ado.h"
#include "platform/data/Provider.h"
#include "platform/modal/Modal.h"
#include "workbench/explorer/ucExplore.h"
#include "workbench/shell/RURereza.h"

#include <QListWidget>

namespace {

// Row count that CatalogueProvider::execute returns for every query; each benchmark sets it from
// its argument before the explorer connects.
int g_rows = 20000;

// Stands in for the server: a connection opens without error, and every query, whatever its text,
// gets one result set with one varchar(128) column named "name".
class CatalogueProvider : public ado::Provider {
public:
    QString open(const ado::ConnectionParams &) override
    {
        m_open = true;
        return {};
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    // Neither the query text nor the second argument is read: with g_rows at 5000 the rows are
    // object_000000 to object_004999, the number padded with zeros to six digits.
    ado::ExecResult execute(const QString &, int) override
    {
        ado::ExecResult r;
        ado::ResultSet set;
        ado::ColumnInfo c;
        c.name = QStringLiteral("name");
        c.type = ado::adVarChar;
        c.definedSize = 128;
        set.columns = {c};
        set.rows.reserve(g_rows);
        for (int i = 0; i < g_rows; ++i)
            set.rows.append(QVariantList{QStringLiteral("object_%1").arg(i, 6, 10, QLatin1Char('0'))});
        r.sets.append(std::move(set));
        return r;
    }
    // Matches DATABASE=Big in the connection string the benchmark passes.
    QString currentDatabase() const override { return QStringLiteral("Big"); }
    QString setDatabase(const QString &) override { return {}; }

private:
    bool m_open = false;
};

void BM_ExplorerRefresh(benchmark::State &state)
{
    g_rows = int(state.range(0));
    modal::ScopedScript script;
    // Every connection opened from here on gets a new CatalogueProvider; the factory is cleared
    // again after the timed loop.
    ado::setProviderFactory([](const ado::ConnectionParams &, QString *) { return std::make_unique<CatalogueProvider>(); });
    // Shared state is reset before the explorer is built, so each run of this benchmark starts
    // from the same state.
    RURereza::ResetSharedState();
    ucExplore ex;
    ex.resize(1000, 700);
    ex.Start();
    ex.ChangeConnection(QStringLiteral("SERVER=BIG,DATABASE=Big,PROFILE=MSSQL"));
    ex.ConnectOnShow();
    // Connecting needs the MSSQL profile, which is read from the program folder named by
    // TALVO_HOME.
    if (!ex.Connected()) {
        state.SkipWithError("no connection: run with TALVO_HOME naming a program folder that holds Profiles/");
        return;
    }
    // Only the Refresh is timed; building, starting and connecting the explorer stay outside the
    // loop.
    for (auto _ : state)
        ex.ToolbarClick(QStringLiteral("Refresh"));
    // Counts the lines of both lists after the last refresh.
    state.counters["lines"] = ex.ucProc->ListCount() + ex.ucTable->ListCount();
    ado::setProviderFactory({});
}
BENCHMARK(BM_ExplorerRefresh)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Builds by hand what a refresh shows: n procedure names in one list; in the other, n table names,
// one "::Views" row and n view names.
void BM_QListWidgetAnchor(benchmark::State &state)
{
    const int n = int(state.range(0));
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << QStringLiteral("object_%1").arg(i, 6, 10, QLatin1Char('0'));
    QListWidget procs;
    QListWidget tables;
    procs.resize(300, 500);
    tables.resize(300, 500);
    for (auto _ : state) {
        procs.clear();
        tables.clear();
        procs.addItems(names);
        tables.addItems(names);
        // With the separator row the second list holds 2n + 1 items, 40,001 at 20,000.
        tables.addItem(QStringLiteral("::Views"));
        tables.addItems(names);
        benchmark::DoNotOptimize(procs.count() + tables.count());
    }
}
BENCHMARK(BM_QListWidgetAnchor)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
