// Loading SQL texts of 25,000 to 100,000 lines into the list control through `Text`: every line passes the
// outliner and the line store, then the first page is drawn. The range runs make the growth visible: loading
// must stay linear in the number of lines.
#include "benchmarks/WidgetBenchMain.h"
#include "controls/listbox/Outliner.h"
#include "controls/ucListBox.h"

#include <benchmark/benchmark.h>

namespace {

QString sqlText(int lines)
{
    static const char *const body[] = {
        "CREATE PROCEDURE dbo.Totals @Id int, @Total money OUTPUT",
        "AS",
        "BEGIN",
        "\tSELECT @Total = SUM(l.Quantity * l.Price) -- per customer",
        "\tFROM dbo.OrderLines l INNER JOIN dbo.Orders o ON o.OrderId = l.OrderId",
        "\tWHERE o.CustomerId = @Id AND o.State IN (1, 2, 3)",
        "\tIF @Total IS NULL",
        "\tBEGIN",
        "\t\tSET @Total = 0 /* nothing ordered */",
        "\tEND",
        "\tUPDATE dbo.Customers SET Total = @Total WHERE CustomerId = @Id",
        "END",
    };
    QString text;
    text.reserve(lines * 60);
    for (int i = 0; i < lines; ++i) {
        text += QString::fromLatin1(body[i % 12]);
        text += QStringLiteral("\r\n");
    }
    return text;
}

void BM_ListLoadSql(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const QString text = sqlText(lines);
    ucListBox list;
    list.resize(800, 600);
    list.sGrid(QStringLiteral("SQL"));
    for (auto _ : state) {
        list.Text(text);
        benchmark::DoNotOptimize(list.ListCount());
    }
    if (list.ListCount() != lines)
        state.SkipWithError("wrong line count");
    state.SetItemsProcessed(state.iterations() * lines);
    state.SetComplexityN(lines);
}
BENCHMARK(BM_ListLoadSql)->RangeMultiplier(2)->Range(25000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The outliner alone over the same lines, without the control.
void BM_OutlineSql(benchmark::State &state)
{
    const QStringList lines = sqlText(int(state.range(0))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (auto _ : state) {
        listbox::OutlineState st;
        qsizetype total = 0;
        for (const QString &l : lines)
            total += listbox::OutlineLine(l, listbox::StyleSQL, st).text.size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OutlineSql)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
