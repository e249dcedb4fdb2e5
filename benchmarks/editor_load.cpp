// Colouring and loading SQL scripts into the code editor: both must grow linearly with the number of lines.
#include "benchmarks/WidgetBenchMain.h"
#include "controls/editor/Colouriser.h"
#include "controls/ucEditor.h"

#include <benchmark/benchmark.h>

namespace {

// A T-SQL script of n lines mixing keywords, functions, strings, comments and a block comment.
QString script(int n)
{
    static const QStringList pattern = {
        QStringLiteral("SELECT o.Id, o.Placed, CONVERT(varchar(10), o.Placed, 104) AS Day -- order day"),
        QStringLiteral("  FROM Orders o WITH (NOLOCK) WHERE o.CustomerId = @CustomerId AND o.Total > 0"),
        QStringLiteral("/* totals of one customer,"),
        QStringLiteral("   newest first */ SET @n = @@ROWCOUNT"),
        QStringLiteral("IF @name IS NULL PRINT 'Customer ' + LTRIM(STR(@id)) + ' not found'"),
        QStringLiteral("INSERT INTO #t (a, b) VALUES (1, 'x'), (2, 'y')"),
        QString(),
    };
    QString s;
    s.reserve(n * 70);
    for (int i = 0; i < n; ++i) {
        s += pattern.at(i % pattern.size());
        s += QStringLiteral("\r\n");
    }
    return s;
}

void BM_ColourLines(benchmark::State &state)
{
    const QStringList lines = script(int(state.range(0))).split(QStringLiteral("\r\n"));
    editor::ColourOptions opt;
    for (auto _ : state) {
        int lex = 33;
        for (const QString &l : lines) {
            const editor::ColouredLine r = editor::ColourLine(l, lex, opt);
            lex = r.endState;
            benchmark::DoNotOptimize(r.text.size());
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ColourLines)->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_LoadText(benchmark::State &state)
{
    const QString text = script(int(state.range(0)));
    ucEditor editor;
    editor.resize(800, 600);
    for (auto _ : state) {
        editor.Text(text);
        benchmark::DoNotOptimize(editor.ListCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadText)->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
