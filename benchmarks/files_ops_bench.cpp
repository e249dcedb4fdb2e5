// The file pane's sorts (by name, extension and size) and its same-named search over listings of 10,000 / 20,000 /
// 40,000 names, beside std::sort of the same keys and a QHash count of the lines.
#include "workbench/files/FileOps.h"

#include <QHash>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

QList<fileops::SortEntry> entries(int n)
{
    QList<fileops::SortEntry> out;
    out.reserve(n);
    static const char *const exts[] = {"txt", "sql", "jpg", "MP3", "log"};
    for (int i = 0; i < n; ++i) {
        // 7919 shares no factor with 10,000, 20,000 or 40,000, so k takes every value from 0 to
        // n-1 once, in scattered order: for n = 10,000, i = 1 and 2 give k = 7919 and 5838.
        const int k = (i * 7919) % n; // names out of order
        // The extension cycles with k % 5 and mixes upper and lower case; the last value, k * 37
        // mod 100,000, puts sizes out of name order, e.g. k = 3000 gives 11000.
        out.append({QStringLiteral("File_%1.%2").arg(k, 6, 10, QLatin1Char('0')).arg(QLatin1String(exts[k % 5])),
                    1600000000 + k, qint64(k) * 37 % 100000});
    }
    return out;
}

// A scanned tree: the same names in two folders, indented.
QString listing(int n, QStringList *items)
{
    QString text;
    items->clear();
    for (int i = 0; i < n; ++i) {
        if (i % 1000 == 0)
            text += QStringLiteral("/+\\* Folder%1/-\\\r\n").arg(i / 1000);
        const QString line = QStringLiteral("   name_%1.txt").arg(i % (n / 2));
        text += line + QStringLiteral("\r\n");
        *items << line;
    }
    return text;
}

void BM_PaneSort(benchmark::State &state)
{
    const auto e = entries(int(state.range(0)));
    const int mode = int(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(fileops::SortListing(e, mode).names.size());
    state.SetLabel(mode == fileops::ByName ? "name" : mode == fileops::ByExtension ? "extension" : "size");
}

void BM_StdSortOfKeys(benchmark::State &state)
{
    const auto e = entries(int(state.range(0)));
    const int mode = int(state.range(1));
    QStringList keys;
    // Keys are made once outside the timed loop, and each iteration sorts a fresh copy, since a
    // list sorted in place would hand later iterations input already in order.
    for (const auto &x : e)
        keys << fileops::SortKey(mode, x);
    for (auto _ : state) {
        QStringList k = keys;
        std::sort(k.begin(), k.end());
        benchmark::DoNotOptimize(k.size());
    }
}

void BM_PaneSameNamed(benchmark::State &state)
{
    QStringList items;
    const QString text = listing(int(state.range(0)), &items);
    for (auto _ : state)
        benchmark::DoNotOptimize(fileops::SameNamed(items, text).size());
}

void BM_QHashCountOfLines(benchmark::State &state)
{
    QStringList items;
    const QString text = listing(int(state.range(0)), &items);
    for (auto _ : state) {
        QHash<QString, int> count;
        for (const QString &l : text.split(QStringLiteral("\r\n")))
            ++count[l.trimmed()];
        int twice = 0;
        for (const QString &i : items)
            twice += count.value(i.trimmed()) >= 2;
        benchmark::DoNotOptimize(twice);
    }
}

} // namespace

// ArgsProduct runs each of the three sizes with each of the three modes, nine cases in all.
BENCHMARK(BM_PaneSort)->ArgsProduct({{10000, 20000, 40000}, {1, 2, 7}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSortOfKeys)->ArgsProduct({{10000, 20000, 40000}, {1, 2, 7}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaneSameNamed)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QHashCountOfLines)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
