// Editing in the code editor: a paste of many lines into a long text, and a keystroke that re-colours every line
// below it. Each iteration makes the edit and undoes it, so the text stays the same; both must grow linearly.
#include "benchmarks/WidgetBenchMain.h"
#include "controls/ucEditor.h"
#include "platform/system/Clipboard.h"

#include <benchmark/benchmark.h>

namespace {

QString lines(int n, const QString &text)
{
    QString s;
    s.reserve(n * (text.size() + 2));
    for (int i = 0; i < n; ++i)
        s += text + QStringLiteral("\r\n");
    return s;
}

const QString kLine = QStringLiteral("SELECT o.Id, o.Total FROM Orders o WHERE o.CustomerId = @id -- one customer");

// Pasting n lines into the middle of a 10,000-line text, then undoing the paste.
void BM_PasteLines(benchmark::State &state)
{
    ucEditor editor;
    editor.resize(800, 600);
    editor.Text(lines(10000, kLine));
    sys::SetClipboardText(lines(int(state.range(0)), kLine));
    for (auto _ : state) {
        editor.SetStrPos(5000);
        editor.State().CaretCol = 8;
        QString paste;
        editor.InsertAtCaret(paste);
        editor.Core().UndoEdit();
        benchmark::DoNotOptimize(editor.ListCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PasteLines)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Typing "/*" on the first line of an n-line text colours every line below as comment; undo colours them back.
void BM_CommentOpenerRecolours(benchmark::State &state)
{
    ucEditor editor;
    editor.resize(800, 600);
    editor.Text(lines(int(state.range(0)), kLine));
    for (auto _ : state) {
        editor.SetStrPos(1);
        editor.State().CaretCol = 1;
        for (int key : {'/', '*'})
            editor.TypeChar(key);
        editor.Core().UndoEdit();
        editor.Core().UndoEdit();
        benchmark::DoNotOptimize(editor.ListCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CommentOpenerRecolours)->RangeMultiplier(2)->Range(2500, 20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
