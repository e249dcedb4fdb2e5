// The chooser's scan of an editor text against the catalogue lists, beside the plain alternative of splitting the
// same text into words and looking each up in a QSet. Both must grow with the text, not its square.
#include "workbench/dialogs/ChooserScan.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

QStringList names(int n, const char *stem)
{
    QStringList out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out << QString::fromLatin1(stem) + QString::number(i);
    return out;
}

// lines of a script that declares variables, reads tables and calls procedures, with comments and literals.
QString script(int lines, int tables)
{
    QString out;
    out.reserve(lines * 60);
    for (int i = 0; i < lines; ++i) {
        switch (i % 4) {
        case 0: out += QStringLiteral("declare @v%1 int, @w%1 varchar(20)\r\n").arg(i); break;
        case 1: out += QStringLiteral("select a.x, b.y from Table%1 a join Table%2 b on 1=1\r\n").arg(i % tables).arg((i * 7) % tables); break;
        case 2: out += QStringLiteral("exec Proc%1 @v%2 -- note 'quoted'\r\n").arg(i % tables).arg(i); break;
        default: out += QStringLiteral("/* block */ set @w%1 = 'from Table1'\r\n").arg(i); break;
        }
    }
    return out;
}

void BM_ChooserScan(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const int catalogue = int(state.range(1));
    const QString tables = names(catalogue, "Table").join(QStringLiteral("\r\n"));
    const QString procs = names(catalogue, "Proc").join(QStringLiteral("\r\n"));
    const QString text = script(lines, catalogue);
    for (auto _ : state) {
        chooser::Fields f;
        f.mText = text;
        f.mCaret = text.size() / 2;
        f.mTables = QStringLiteral("\r\n") + tables + QStringLiteral("\r\n");
        f.mProcs = QStringLiteral("\r\n") + procs + QStringLiteral("\r\n");
        chooser::ScanSqlText(f, {});
        benchmark::DoNotOptimize(f.mFoundTables.size() + f.mVarList.size());
    }
    state.SetComplexityN(lines);
}

void BM_WordsInQSet(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const int catalogue = int(state.range(1));
    const QStringList all = names(catalogue, "Table") + names(catalogue, "Proc");
    const QString text = script(lines, catalogue);
    static const QRegularExpression separators(QStringLiteral("[\\s+\\-=()<>/:.'*\\\\?,%!]+"));
    for (auto _ : state) {
        const QSet<QString> set(all.cbegin(), all.cend());
        int found = 0;
        for (const QString &w : text.split(separators, Qt::SkipEmptyParts))
            found += set.contains(w);
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(lines);
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (int lines : {25000, 50000, 100000})
        for (int catalogue : {5000, 20000})
            b->Args({lines, catalogue});
}

BENCHMARK(BM_ChooserScan)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordsInQSet)->Apply(sizes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
