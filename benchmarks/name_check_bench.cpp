// The naming checks over n tables (each with its columns) and n procedures (each with its text), beside handing
// over the same column lists and texts alone: the checks must stay linear and little above the reading.
#include "workbench/dialogs/NameRules.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// Every generated list is joined with this separator, and BM_ReadingAlone splits on it, so both
// benchmarks walk the same lines.
const QString CrLf = QStringLiteral("\r\n");

// Input shared by both benchmarks: tables and procs hold one name per line, while fields and texts
// hold one entry per table and per procedure, so all four grow with n.
struct Catalogue {
    QString tables;
    QString procs;
    QStringList fields; // per table
    QStringList texts;  // per procedure
};

// Builds the same catalogue for a given n, so the check benchmark and its reading-only baseline
// get identical input.
Catalogue makeCatalogue(int n)
{
    static const char *words[] = {"Customer", "Order", "Product", "Detail", "Stock", "Price"};
    Catalogue c;
    for (int i = 0; i < n; ++i) {
        const QString a = QString::fromLatin1(words[i % 6]);
        const QString b = QString::fromLatin1(words[(i / 6) % 6]);
        // The first word changes with every name and the second with every six, so names repeat
        // after 36 pairs. Only when i%7==0 is a number appended: for i=7, a and b are both
        // words[1] and number(7).left(3) adds "7". For i=8, number(0).left(0) adds nothing.
        c.tables += QStringLiteral("tbl") + a + b + QString::number(i % 7 == 0 ? i : 0).left(i % 7 == 0 ? 3 : 0) + CrLf;
        c.procs += QStringLiteral("Get") + a + b + CrLf;
        // Every table gets the same five columns and every procedure the same text, so the work
        // per item stays constant and total time should grow linearly with n.
        c.fields << QStringLiteral("nID,int,4\r\nsName,varchar,40\r\nAmount,decimal,10.2\r\nQty,int,4\r\nsNote,varchar,200\r\n");
        c.texts << QStringLiteral("create proc p @nID int, @sName varchar(40), @Total int as\r\nselect @Total = count(*) from x\r\n");
    }
    return c;
}

// Parsed on the first call only, as a function-local static; later iterations reuse the same page.
const namerules::RulesPage &page()
{
    static const namerules::RulesPage p = namerules::ReadRulesPage(QStringLiteral(
        "::Rules\r\n::1. vars\r\nn,i=INT\r\ns=VARCHAR\r\n::2. prefixes\r\ntbl=Table\r\n::3. words\r\nCustomer=Customer\r\n"
        "Order=Order\r\nProduct=Product\r\n::4. both\r\nDetail=Detail\r\nStock=Stock\r\n::5. procedures\r\nGet=Read\r\n"
        "::6. columns\r\nn,i=INT\r\ns=VARCHAR\r\n::"));
    return p;
}

void BM_NameChecks(benchmark::State &state)
{
    const Catalogue c = makeCatalogue(int(state.range(0)));
    for (auto _ : state) {
        int t = 0;
        // The callback ignores the table name and hands out the column lists in turn, wrapping
        // with the modulo, and returns true for every table. t is declared inside the loop, so
        // each iteration starts again from the first list.
        const namerules::FieldList fields = [&](const QString &, QString &out) {
            out = c.fields.at(t++ % c.fields.size());
            return true;
        };
        QString out = namerules::CheckTables(page(), c.tables, 0, fields) + namerules::CheckProcedures(page(), c.tables, c.procs, 0);
        for (const QString &text : c.texts)
            out += namerules::CheckProcVariables(QStringLiteral("p"), text, page().varPrefixes());
        benchmark::DoNotOptimize(out.size());
    }
    // Paired with Complexity() at registration, this lets the library fit the growth over the
    // three sizes, which shows whether the checks stay linear.
    state.SetComplexityN(state.range(0));
}

void BM_ReadingAlone(benchmark::State &state)
{
    const Catalogue c = makeCatalogue(int(state.range(0)));
    for (auto _ : state) {
        qsizetype total = 0;
        // The baseline touches the data the checks read: each table line, the first
        // comma-separated item of each column line, and each '@' in each procedure text.
        for (const QString &line : c.tables.split(CrLf))
            total += line.size();
        for (const QString &f : c.fields)
            for (const QString &line : f.split(CrLf))
                total += line.section(u',', 0, 0).size();
        for (const QString &text : c.texts)
            total += text.count(u'@');
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_NameChecks)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReadingAlone)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
