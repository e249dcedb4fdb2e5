// Re-spelling keywords (Ctrl+Q) over long texts: the editor's one-pass scanner, which also leaves comments and
// strings alone and translates VB calls, beside one case-insensitive QRegularExpression pass over the same
// keywords (which knows nothing of comments or strings), as the anchor the ratio is taken against.
#include "platform/text/TextFiles.h"
#include "workbench/objedit/KeywordCase.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

QString keywordFile()
{
    static const QString text = textfiles::GetFileText(QStringLiteral(TALVO_BIN_DIR "/Settings/Keywords.txt"));
    return text;
}

// n lines of a procedure body in lower case, with comments, strings and a VB call now and then.
QString makeText(int n)
{
    static const QString lines[] = {
        QStringLiteral("select o.OrderID, c.CompanyName, isnull(o.Freight, 0) as freight"),
        QStringLiteral("  from Orders o inner join Customers c on c.CustomerID = o.CustomerID -- join the customer"),
        QStringLiteral(" where o.OrderDate between @from and @to and o.Status = 'select from where'"),
        QStringLiteral("/* group by a block comment */ group by o.OrderID order by o.OrderID desc"),
        QStringLiteral("declare @n int, @s varchar(20) set @s = ucase$(@s) if @n is null begin return end"),
    };
    QString out;
    out.reserve(n * 80);
    for (int i = 0; i < n; ++i)
        out += lines[i % 5] + QStringLiteral("\r\n");
    return out;
}

void BM_SetKeywordCase(benchmark::State &state)
{
    const objedit::KeywordMap map(keywordFile());
    const QString text = makeText(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(objedit::SetKeywordCase(text, map, objedit::EditorKeywordCase(), false).size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SetKeywordCase)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_RegexPass(benchmark::State &state)
{
    // One alternation of every entry: a plain word between word boundaries, a function name before its "(".
    QStringList parts;
    QHash<QString, QString> spelling;
    for (const QString &line : keywordFile().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const bool call = line.endsWith(QLatin1Char('('));
        const QString word = call ? line.chopped(1) : line;
        parts << QStringLiteral("\\b") + QRegularExpression::escape(word) + (call ? QStringLiteral("(?=\\()") : QStringLiteral("\\b"));
        spelling.insert(word.toUpper(), word);
    }
    const QRegularExpression re(parts.join(QLatin1Char('|')), QRegularExpression::CaseInsensitiveOption);
    const QString text = makeText(int(state.range(0)));
    for (auto _ : state) {
        QString out;
        out.reserve(text.size());
        qsizetype last = 0;
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(text).mid(last, m.capturedStart() - last);
            out += spelling.value(m.captured().toUpper(), m.captured());
            last = m.capturedEnd();
        }
        out += QStringView(text).mid(last);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RegexPass)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
