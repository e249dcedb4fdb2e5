// CommentReturn over test scripts of many RETURN lines: the time must grow with the text, not its square.
#include "workbench/shell/ProcHeader.h"

#include <benchmark/benchmark.h>

namespace {

// n lines of a procedure body, each with a RETURN that begins a word (and, every other line, one that does not).
QString makeBody(int n)
{
    static const QString lines[] = {
        QStringLiteral("  IF @x = 1 RETURN 5\r\n"),
        QStringLiteral("\tIF @y IS NULL RETURN(-1) -- XRETURN is left alone\r\n"),
    };
    QString out;
    out.reserve(n * 44);
    for (int i = 0; i < n; ++i)
        out += lines[i % 2];
    return out;
}

void BM_CommentReturn(benchmark::State &state)
{
    const QString body = makeBody(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(RURereza::CommentReturn(body).size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CommentReturn)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
