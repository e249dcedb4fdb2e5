// Loading and filtering help pages of 10,000 to 40,000 topics with the page rules, beside filling a QListWidget
// with the same titles (what a user's list would cost at least). Both must stay linear in the topics.
#include "benchmarks/WidgetBenchMain.h"
#include "workbench/explorer/NelgarPage.h"

#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

QString page(int topics)
{
    QString text;
    text.reserve(topics * 90);
    for (int i = 0; i < topics; ++i) {
        text += QStringLiteral(":: Topic %1 [Table%2]\r\n").arg(i).arg(i % 97);
        text += QStringLiteral("select * from dbo.Table%1 where Id = Id\r\nVAR Id=Key\r\n").arg(i % 97);
    }
    return text;
}

void BM_LoadTopics(benchmark::State &state)
{
    const QString text = page(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(nelgarpage::LoadTopics(text).size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadTopics)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_FilterTopics(benchmark::State &state)
{
    QStringList titles;
    for (const nelgarpage::Topic &t : nelgarpage::LoadTopics(page(int(state.range(0)))))
        titles << t.title;
    for (auto _ : state)
        benchmark::DoNotOptimize(nelgarpage::FilterTitles(titles, QStringLiteral("table4")).size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FilterTopics)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The anchor: the titles into a plain QListWidget.
void BM_QListWidgetFill(benchmark::State &state)
{
    QStringList titles;
    for (const nelgarpage::Topic &t : nelgarpage::LoadTopics(page(int(state.range(0)))))
        titles << t.title;
    QListWidget list;
    for (auto _ : state) {
        list.clear();
        list.addItems(titles);
        benchmark::DoNotOptimize(list.count());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_QListWidgetFill)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
