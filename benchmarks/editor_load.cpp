// Colouring and loading SQL scripts into the code editor: both must grow linearly with the number of lines.
#include "benchmarks/SqlScript.h"
#include "benchmarks/WidgetBenchMain.h"
#include "controls/editor/Colouriser.h"
#include "controls/ucEditor.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ColourLines(benchmark::State &state)
{
    // Lines are split on CRLF, the line end the script uses; the other benchmarks turn CRLF into
    // LF before handing the script to QPlainTextEdit.
    const QStringList lines = script(int(state.range(0))).split(QStringLiteral("\r\n"));
    editor::ColourOptions opt;
    for (auto _ : state) {
        // The first line starts from state 33, and every later line starts from the state the line
        // before it ended in.
        int lex = 33;
        for (const QString &l : lines) {
            const editor::ColouredLine r = editor::ColourLine(l, lex, opt);
            // Carrying the end state forward makes a construct left open on one line change the
            // colours of the lines after it, as when a whole script is coloured in order.
            lex = r.endState;
            benchmark::DoNotOptimize(r.text.size());
        }
    }
    // N is the line count given as the argument, so the oN fit is per line.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ColourLines)->RangeMultiplier(2)->Range(12500, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_LoadText(benchmark::State &state)
{
    const QString text = script(int(state.range(0)));
    // The editor is resized but never shown, so unlike BM_EditorLoadFirstPage this times the load
    // without a first paint.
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
