// The grid compare of two results of N rows (INSERT statements, mode 0, with one row in a hundred changed, and
// value lists, mode 2, of the same rows in reverse order), beside what a user would do instead: sort the lines of
// both texts and take the set difference. Both sides start from the texts of_Ins makes; making them is measured
// apart.
#include "workbench/grid/GridCompare.h"
#include "workbench/grid/RowWalk.h"

#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <optional>
#include <vector>

namespace {

// An in-memory row source of n rows and four columns, every cell text and none null, which the row
// walk reads to make the texts.
class Rows : public grid::RowSource {
public:
    explicit Rows(int n, bool changed, bool reversed)
    {
        for (int i = 0; i < n; ++i) {
            // reversed makes ids run from n - 1 down to 0, so the same rows arrive in the opposite
            // order.
            const int id = reversed ? n - 1 - i : i;
            // id % 977 makes names repeat across rows and adds non-ASCII text; with changed, every
            // id divisible by 100 gets a suffix, e.g. 125 rows out of 12,500.
            QString name = QStringLiteral("Name %1 Имя").arg(id % 977);
            if (changed && id % 100 == 0)
                name += QStringLiteral(" changed");
            cells.push_back({QString::number(id), name, QStringLiteral("%1,25").arg(id * 3), QStringLiteral("01.02.2003")});
        }
    }
    int ColumnCount() const override { return 4; }
    QString Caption(int c) const override { return QStringList{"ID", "Name", "Amount", "Created"}.value(c); }
    bool Visible(int) const override { return true; }
    int Type(int c) const override { return c == 0 ? 3 : c == 2 ? 6 : 200; }
    bool HasRow(qint64 r) override { return r >= 0 && r < qint64(cells.size()); }
    QString Cell(qint64 r, int c, bool &isNull) override
    {
        isNull = false;
        return cells[r][c];
    }
    std::vector<std::vector<QString>> cells;
};

QString ofIns(grid::RowSource &rows, int mode)
{
    grid::LiteralContext literals;
    grid::RowWalk walk(rows, literals);
    grid::WalkOptions o;
    o.quiet = true;
    // Mode 2 asks the walk for value lists alone; mode 0 leaves it making full statements, and
    // quiet is set on every run.
    o.valuesOnly = mode == 2 ? 1 : 0;
    o.recordSource = QStringLiteral("select * from Orders");
    return walk.Run(o, 0, 0, {}).text;
}

struct Texts {
    QString one;
    QString two;
};

Texts texts(int n, int mode)
{
    Rows a(n, false, false);
    // The second text differs by mode: in mode 0 it keeps the order and changes one row in a
    // hundred, in mode 2 it keeps every value and reverses the order.
    Rows b(n, mode == 0, mode != 0);
    return {ofIns(a, mode), ofIns(b, mode)};
}

void BM_Compare(benchmark::State &state, int mode)
{
    // Texts are made before the timed loop, so only the comparison is measured; BM_OfIns times
    // making them.
    const Texts t = texts(int(state.range(0)), mode);
    for (auto _ : state) {
        grid::CompareOutcome out = grid::CompareTexts(t.one, t.two, mode);
        benchmark::DoNotOptimize(out.text);
    }
    // SetComplexityN hands n to Complexity(), which fits the times of the three sizes to a growth
    // curve.
    state.SetComplexityN(state.range(0));
}

void BM_SortedLineDiff(benchmark::State &state, int mode)
{
    const Texts t = texts(int(state.range(0)), mode);
    for (auto _ : state) {
        QStringList a = t.one.split(QStringLiteral("\r\n"));
        QStringList b = t.two.split(QStringLiteral("\r\n"));
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        QStringList onlyA;
        QStringList onlyB;
        // set_difference needs both ranges sorted; a line that occurs more times in one text than
        // in the other is kept as many times as the surplus.
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
        benchmark::DoNotOptimize(onlyA);
        benchmark::DoNotOptimize(onlyB);
    }
    state.SetComplexityN(state.range(0));
}

void BM_OfIns(benchmark::State &state)
{
    Rows a(int(state.range(0)), false, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(ofIns(a, 0));
    state.SetComplexityN(state.range(0));
}

} // namespace

// A multiplier of 2 over 12,500 to 50,000 gives the sizes 12,500, 25,000 and 50,000.
BENCHMARK_CAPTURE(BM_Compare, statements, 0)->RangeMultiplier(2)->Range(12500, 50000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_CAPTURE(BM_SortedLineDiff, statements, 0)->RangeMultiplier(2)->Range(12500, 50000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_CAPTURE(BM_Compare, values, 2)->RangeMultiplier(2)->Range(12500, 50000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_CAPTURE(BM_SortedLineDiff, values, 2)->RangeMultiplier(2)->Range(12500, 50000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OfIns)->RangeMultiplier(2)->Range(12500, 50000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
