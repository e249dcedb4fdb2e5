// The two-pane compare: the column compare of two N-row tables (lower rows in reverse order, tolerance reached in
// every row, full report of none) and the text compare of two texts of N characters that match to the end,
// beside sorting both texts' lines, what a user would do instead.
#include "cmdlib/SravnCompare.h"

#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// Rows have three tab-separated columns: the id, a quoted name numbered id%977, and id*3 with ,25
// appended. The reversed table counts ids down, so with n=4 row 0 is id 3 with 9,25 in column 3.
QStringList rows(int n, bool reversed)
{
    QStringList out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int id = reversed ? n - 1 - i : i;
        out << QStringLiteral("%1\t'Имя %2'\t%3,25").arg(id).arg(id % 977).arg(id * 3);
    }
    return out;
}

void BM_ColumnCompare(benchmark::State &state)
{
    const QStringList upper = rows(int(state.range(0)), false);
    // The lower table holds the same rows in the opposite order, so each key must be found away
    // from its own position.
    const QStringList lower = rows(int(state.range(0)), true);
    virmont::sravn::Settings s;
    s.sKeyCol1 = QStringLiteral("1");
    s.sCmpCol1 = s.sCmpCol2 = QStringLiteral("3");
    s.sFullReport = QStringLiteral("Y");
    for (auto _ : state)
        benchmark::DoNotOptimize(virmont::sravn::ColumnCompare(upper, 1, lower, s).report);
    state.SetComplexityN(state.range(0));
}

// Whole pieces are added until the size reaches chars, which overshoots by less than one piece;
// the extra 64 reserved covers this. The first piece is 22 characters with blanks and 19 without.
// The two kinds differ only in the blanks around = and in the line end.
QString text(qsizetype chars, bool blanks)
{
    QString t;
    t.reserve(chars + 64);
    int i = 0;
    while (t.size() < chars)
        t += blanks ? QStringLiteral("select a = b from T%1\r\n").arg(i++) : QStringLiteral("select a=b from T%1 ").arg(i++);
    return t;
}

void BM_TextCompare(benchmark::State &state)
{
    const QString one = text(state.range(0), true);
    const QString two = text(state.range(0), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(virmont::sravn::TextCompare(one, two, 0, 0, true, false).caret1);
    state.SetComplexityN(state.range(0));
}

void BM_SortLines(benchmark::State &state)
{
    const QString one = rows(int(state.range(0)), false).join(QStringLiteral("\r\n"));
    const QString two = rows(int(state.range(0)), true).join(QStringLiteral("\r\n"));
    for (auto _ : state) {
        // The splitting is inside the timed loop, because a user sorting lines also starts from
        // the texts.
        QStringList a = one.split(QStringLiteral("\r\n"));
        QStringList b = two.split(QStringLiteral("\r\n"));
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
    state.SetComplexityN(state.range(0));
}

void BM_SortTextLines(benchmark::State &state)
{
    const QString one = text(state.range(0), true);
    const QString two = text(state.range(0), false);
    for (auto _ : state) {
        QStringList a = one.split(QStringLiteral("\r\n"));
        // The second text has no CRLF, so it is split on single spaces into words such as select
        // and a=b.
        QStringList b = two.split(QLatin1Char(' '));
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

// RangeMultiplier(2) with Range(25000, 100000) runs 25000, 32768, 65536 and 100000. Complexity()
// with no argument lets the library fit the order.
BENCHMARK(BM_ColumnCompare)->RangeMultiplier(2)->Range(25000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SortLines)->RangeMultiplier(2)->Range(25000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
// The sizes are 1<<18, 1<<19 and 1<<20 characters.
BENCHMARK(BM_TextCompare)->RangeMultiplier(2)->Range(1 << 18, 1 << 20)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SortTextLines)->RangeMultiplier(2)->Range(1 << 18, 1 << 20)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
