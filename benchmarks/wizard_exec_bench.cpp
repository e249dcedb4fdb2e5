// The statement executor on a long-running loop: the time per executed statement must not grow with the number
// of statements run (1,000,000 statements is a long wizard run). Beside it, the same counting and summing done
// by SQLite's recursive query through QSQLITE, the in-process engine a user could run such a loop in instead.
#include "platform/modal/Modal.h"
#include "wizard/core/ScriptInterpreter.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <benchmark/benchmark.h>

namespace {

// Each pass of the loop runs five statement records: the WHILE test, its jump, the two assignments and the
// jump back.
constexpr int kStatementsPerPass = 5;

// Runs the script in a new interpreter each iteration; the value of its variable total.
QString runForTotal(benchmark::State &state, const QString &script)
{
    QString total;
    for (auto _ : state) {
        orvane::ScriptInterpreter run;
        run.StartRun();
        run.RunScript(script);
        run.LookupVariable(QStringLiteral("total"), total);
        benchmark::DoNotOptimize(total);
    }
    return total;
}

void BM_ExecuteLoop(benchmark::State &state)
{
    modal::ScopedScript boxes;
    const qint64 statements = state.range(0);
    const qint64 passes = statements / kStatementsPerPass;
    const QString script = QStringLiteral("DIM i, total\ni = 0\nWHILE i < %1\ni = i + 1\ntotal = total + i\nWEND").arg(passes);
    const QString total = runForTotal(state, script);
    if (total.toDouble() != double(passes * (passes + 1) / 2))
        state.SkipWithError("the loop gave a wrong sum");
    state.SetItemsProcessed(state.iterations() * statements);
    state.SetComplexityN(statements);
}
BENCHMARK(BM_ExecuteLoop)->Arg(125000)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The same loop at the top of its section and behind 8,000 statements: a jump back finds its label through
// the section's label index, so where the loop stands must not change its time.
void BM_LoopPlacement(benchmark::State &state)
{
    modal::ScopedScript boxes;
    const bool behind = state.range(0) != 0;
    QStringList filler;
    for (int i = 0; i < 8000; ++i)
        filler << QStringLiteral("x = 1");
    const QString loop = QStringLiteral("i = 0\nWHILE i < 20000\ni = i + 1\ntotal = total + i\nWEND");
    // The 8,000 statements are passed over once, so that the figures are the loop's.
    const QString skipped = QStringLiteral("IF 1 = 2 THEN\n") + filler.join(QLatin1Char('\n')) + QStringLiteral("\nEND IF");
    const QString script = QStringLiteral("DIM i, total, x\n") + (behind ? skipped + u'\n' + loop : loop + u'\n' + skipped);
    const QString total = runForTotal(state, script);
    if (total != QLatin1String("200010000"))
        state.SkipWithError("the loop gave a wrong sum");
    state.SetLabel(behind ? "behind 8,000 statements" : "at the top");
}
BENCHMARK(BM_LoopPlacement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
