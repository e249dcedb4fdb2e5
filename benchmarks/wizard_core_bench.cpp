// The wizard language core on long scripts: translating and evaluating must grow linearly with the number of
// statements (10,000 statements is a large generated script).
#include "platform/modal/Modal.h"
#include "wizard/core/ScriptCore.h"

#include <benchmark/benchmark.h>

namespace {

// A script of about n statements mixing the structured statements the translator rewrites.
QString makeScript(int n)
{
    // The DIM line is the first statement, so the count starts at 1.
    QStringList lines{QStringLiteral("DIM x, y, z, i, s")};
    int count = 1;
    // Each pass appends 16 lines but adds 14 to the count. For n = 1250 the loop stops after 90
    // passes (count 1261), which gives 1,441 lines including the DIM.
    for (int k = 0; count < n; ++k) {
        lines << QStringLiteral("x = x + %1").arg(k % 7) << QStringLiteral("' step %1").arg(k)
              << QStringLiteral("IF x > 5 THEN") << QStringLiteral("  y = y & \"a\"") << QStringLiteral("ELSE")
              << QStringLiteral("  y = LEFT(y, 3)") << QStringLiteral("END IF")
              << QStringLiteral("FOR i = 1 TO 3") << QStringLiteral("  z = z + i * 2") << QStringLiteral("NEXT")
              << QStringLiteral("SELECT CASE x") << QStringLiteral("CASE 1, 2") << QStringLiteral("  s = \"one\"")
              << QStringLiteral("CASE ELSE") << QStringLiteral("  s = MID(\"abcdef\", 2, 3)")
              << QStringLiteral("END SELECT");
        count += 14;
    }
    // The lines are joined with tabs into the one string that CompactCode receives.
    return lines.join(QLatin1Char('\t'));
}

void BM_TranslateScript(benchmark::State &state)
{
    modal::ScopedScript boxes;
    const QString script = makeScript(int(state.range(0)));
    for (auto _ : state) {
        // A new core and a fresh copy of the script are made each iteration, so construction is
        // timed and CompactCode never gets the shared script.
        orvane::ScriptCore core;
        QString code = script;
        core.CompactCode(code);
        const QString records = core.TranslateCode(code);
        benchmark::DoNotOptimize(records.size());
    }
    state.SetComplexityN(state.range(0));
}
// Multiplier 2 from 1250 to 20000 gives 1250, 2048, 4096, 8192, 16384 and 20000; Arg adds 10000 as
// a run of its own.
BENCHMARK(BM_TranslateScript)->RangeMultiplier(2)->Range(1250, 20000)->Arg(10000)->Complexity(benchmark::oN);

// Every expression of the translated records evaluated once, the way the executor hands them over.
void BM_EvaluateScript(benchmark::State &state)
{
    modal::ScopedScript boxes;
    orvane::ScriptCore core;
    // The script's variables are declared on this core before anything is evaluated.
    QString dim = QStringLiteral("DIMMx,y,z,i,s");
    core.DeclareVariables(dim);
    QString code = makeScript(int(state.range(0)));
    core.CompactCode(code);
    const QString records = core.TranslateCode(code);
    QStringList expressions;
    // Records are split by hand. Two digits at p give the offset where the expression starts,
    // three digits at p + 4 give the text length, and the text follows the 7-character header: for
    // "03" and "010" the text is the next 10 characters and the expression starts at its fourth. A
    // ':' is skipped alone, a QChar(1) through the next ':'.
    for (qsizetype p = 0; p + 7 <= records.size();) {
        if (records.at(p) == QLatin1Char(':') || records.at(p) == QChar(1)) {
            const qsizetype colon = records.at(p) == QChar(1) ? records.indexOf(QLatin1Char(':'), p) : p;
            p = colon + 1;
            continue;
        }
        const int assign = records.mid(p, 2).toInt();
        const int len = records.mid(p + 4, 3).toInt();
        const QString text = records.mid(p + 7, len);
        // Assignments give the text past the offset, IF records give the condition between "IF "
        // and " THEN", and other records add nothing.
        if (assign > 1)
            expressions << text.mid(assign);
        else if (text.startsWith(QLatin1String("IF ")))
            expressions << text.mid(3, text.indexOf(QLatin1String(" THEN")) - 3);
        p += 7 + len;
    }
    // Only EvalExpr is timed; declaring, translating and splitting ran once above.
    for (auto _ : state) {
        for (const QString &e : expressions)
            benchmark::DoNotOptimize(core.EvalExpr(e));
    }
    state.counters["expressions"] = double(expressions.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EvaluateScript)->RangeMultiplier(2)->Range(1250, 20000)->Arg(10000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
