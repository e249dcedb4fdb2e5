// Stripping comments from long SQL texts: StripSqlComments and the command library's RefineSql must grow linearly
// with the text (a whole script of 200,000 lines is a large input). Beside them, the regular expression a developer
// would write for the same job, as the anchor the ratio is taken against.
#include "cmdlib/SqlText.h"
#include "platform/text/TextUtils.h"

#include <QRegularExpression>
#include <benchmark/benchmark.h>

namespace {

// n lines of SQL with a line comment, a block comment, literals holding comment marks and a hint part.
QString makeSql(int n)
{
    static const QString lines[] = {
        QStringLiteral("select a, b, 'it''s -- no comment' as c -- trailing note"),
        QStringLiteral("  from dbo.t /* a block comment */ join u on u.id = t.id"),
        QStringLiteral("where x = '/* not a comment */' --{ hint --} and more"),
        QStringLiteral("/* a comment over"),
        QStringLiteral("   two lines */ group by a, b\t-- \u0436\u0443\u0440\u043D\u0430\u043B \U0001F600"),
    };
    QString out;
    out.reserve(n * 56);
    for (int i = 0; i < n; ++i)
        out += lines[i % 5] + QStringLiteral("\r\n");
    return out;
}

void BM_StripSqlComments(benchmark::State &state)
{
    const QString sql = makeSql(int(state.range(0)));
    for (auto _ : state) {
        QString text = sql;
        benchmark::DoNotOptimize(textutils::StripSqlComments(text, state.range(1) != 0).size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StripSqlComments)
    ->ArgsProduct({{25000, 50000, 100000, 200000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_RefineSql(benchmark::State &state)
{
    const QString sql = makeSql(int(state.range(0)));
    for (auto _ : state) {
        QString text = sql;
        benchmark::DoNotOptimize(virmont::RefineSql(text, state.range(1) != 0).size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RefineSql)->ArgsProduct({{25000, 50000, 100000, 200000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The anchor: one regular expression over literals and both comment kinds, keeping the literals.
void BM_RegexAnchor(benchmark::State &state)
{
    static const QRegularExpression re(QStringLiteral(R"(('[^']*')|/\*[\s\S]*?\*/|--[^\r\n]*)"));
    const QString sql = makeSql(int(state.range(0)));
    for (auto _ : state) {
        QString out;
        out.reserve(sql.size());
        qsizetype last = 0;
        for (auto it = re.globalMatch(sql); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(sql).sliced(last, m.capturedStart() - last);
            if (m.capturedLength(1) > 0)
                out += m.capturedView(1);
            last = m.capturedEnd();
        }
        out += QStringView(sql).sliced(last);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RegexAnchor)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
