// The statement executor on a long-running loop: the time per executed statement must not grow with the number
// of statements run (1,000,000 statements is a long wizard run). Beside it, the same counting and summing done
// by SQLite's recursive query through QSQLITE, the in-process engine a user could run such a loop in instead.
#include "platform/modal/Modal.h"
#include "wizard/core/ScriptInterpreter.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <benchmark/benchmark.h>

namespace {

// Each pass of the loop runs five statement records: the WHILE test, its jump, the two assignments and the
// jump back.
constexpr int kStatementsPerPass = 5;

void BM_ExecuteLoop(benchmark::State &state)
{
    modal::ScopedScript boxes;
    const qint64 statements = state.range(0);
    const qint64 passes = statements / kStatementsPerPass;
    const QString script = QStringLiteral("DIM i, total\ni = 0\nWHILE i < %1\ni = i + 1\ntotal = total + i\nWEND").arg(passes);
    QString total;
    for (auto _ : state) {
        orvane::ScriptInterpreter run;
        run.StartRun();
        run.RunScript(script);
        run.LookupVariable(QStringLiteral("total"), total);
        benchmark::DoNotOptimize(total);
    }
    if (total.toDouble() != double(passes * (passes + 1) / 2))
        state.SkipWithError("the loop gave a wrong sum");
    state.SetItemsProcessed(state.iterations() * statements);
    state.SetComplexityN(statements);
}
BENCHMARK(BM_ExecuteLoop)->Arg(125000)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_SqliteLoop(benchmark::State &state)
{
    const qint64 passes = state.range(0) / kStatementsPerPass;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        for (auto _ : state) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("WITH RECURSIVE c(i, total) AS (SELECT 0, 0 UNION ALL SELECT i + 1, total + i + 1 FROM c "
                                  "WHERE i < %1) SELECT max(total) FROM c").arg(passes));
            q.next();
            benchmark::DoNotOptimize(q.value(0));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SqliteLoop)->Arg(125000)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
