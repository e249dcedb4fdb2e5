// Schema-map drafts: writing and reading a draft of 250 / 500 / 1,000 boxes and as many links beside writing and
// splitting the same lines with QTextStream; Replace Draft in map files of 1,000 / 2,000 / 4,000 drafts beside
// copying the file.
#include "cmdlib/MapDrafts.h"
#include "platform/text/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

using namespace virmont::drafts;

namespace {

// Lays n tables out eight to a row: i = 9 gives left 250 + 1 * 1900 = 2150 and top 200 + 1 * 2300
// = 2500. Each table gets one link, and every third link is selected. There is one param per ten
// tables, so n below 10 gives none.
DraftBody body(int n)
{
    DraftBody b;
    for (int i = 0; i < n; ++i) {
        b.tables << DraftTable{QStringLiteral("Table%1").arg(i), 250.0 + i % 8 * 1900, 200.0 + i / 8 * 2300,
                               QStringLiteral("ID|Name|")};
        // The link's end is the next table's ID. (i + 1) % n wraps the last table's link round to
        // Table0, so every end names an existing table.
        b.links << DraftLink{1200, i % 3 == 0, QStringLiteral("Table%1.ParentID").arg(i),
                             QStringLiteral("Table%1.ID").arg((i + 1) % n)};
    }
    for (int i = 0; i < n / 10; ++i)
        b.params << DraftParam{QStringLiteral("Table%1.ID").arg(i), 400, 2600.0 + i * 400, false,
                               QStringLiteral(" AND Table%1.ID=@ID\r\n AND Table%1.Name LIKE @Name").arg(i)};
    return b;
}

// The body is built once, outside the timed loop, so only WriteBody is measured.
void BM_WriteDraft(benchmark::State &state)
{
    const DraftBody b = body(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteBody(b));
}

void BM_ReadDraft(benchmark::State &state)
{
    // Reads back exactly what WriteBody produced for the same size, so the write and read runs
    // cover the same text.
    const QString text = WriteBody(body(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadDraft(text));
}

// The anchor: the same values written as lines and split at their commas with a QTextStream.
void BM_QTextStreamWrite(benchmark::State &state)
{
    // One line per record, tables first, then links, then params. Each field ends in a comma and
    // each line in CRLF.
    const DraftBody b = body(int(state.range(0)));
    for (auto _ : state) {
        QString out;
        QTextStream s(&out);
        for (const DraftTable &t : b.tables)
            s << "Table Name=" << t.name << ",Left=" << qint64(t.left) << ",Top=" << qint64(t.top)
              << ",Selected=" << t.selected << ",\r\n";
        for (const DraftLink &l : b.links)
            s << "Link dx=" << qint64(l.dx) << ",Selected=" << (l.selected ? "True" : "False") << ",sStart=" << l.start
              << ",sEnd=" << l.end << ",\r\n";
        for (const DraftParam &p : b.params)
            s << "Param From=" << p.from << ",Left=" << qint64(p.left) << ",Top=" << qint64(p.top) << ",Text={{"
              << p.text << "}},\r\n";
        s.flush();
        benchmark::DoNotOptimize(out);
    }
}

void BM_QTextStreamSplit(benchmark::State &state)
{
    const QString text = WriteBody(body(int(state.range(0))));
    for (auto _ : state) {
        // QTextStream needs a non-const string, so each iteration reads a fresh copy and text
        // stays the same for every pass.
        QString copy = text;
        QTextStream s(&copy);
        qsizetype parts = 0;
        QString line;
        while (s.readLineInto(&line))
            parts += line.split(QLatin1Char(',')).size();
        benchmark::DoNotOptimize(parts);
    }
}

// Writes `drafts` copies of one ten-box draft (which yields one param), titled "Draft 1" to "Draft
// n", to SalesMap.txt inside dir. The file goes away with that directory.
QString mapFile(QTemporaryDir &dir, int drafts)
{
    QString text;
    const QString one = WriteBody(body(10));
    for (int i = 1; i <= drafts; ++i)
        text += TitledDraft(QStringLiteral("Draft %1").arg(i), QStringLiteral("Map{Table"), one);
    const QString path = dir.filePath(QStringLiteral("SalesMap.txt"));
    textfiles::PutFileText(path, text);
    return path;
}

void BM_ReplaceDraft(benchmark::State &state)
{
    QTemporaryDir dir;
    const int n = int(state.range(0));
    const QString path = mapFile(dir, n);
    // Each iteration replaces the same draft number, n / 2, with this same text. Aiming at the
    // middle means the text both before and after the target grows with the file.
    const QString draft = QStringLiteral("Map{Table\r\n") + WriteBody(body(10)) + QStringLiteral("}\r\n");
    QString error;
    for (auto _ : state)
        if (ReplaceDraft(path, n / 2, draft, nullptr, &error) != ReplaceResult::Replaced)
            state.SkipWithError("not replaced");
}

void BM_CopyMapFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = mapFile(dir, int(state.range(0)));
    const QString copy = dir.filePath(QStringLiteral("Copy.txt"));
    for (auto _ : state) {
        // QFile::copy does not overwrite an existing file, so the previous copy must be removed
        // first or later copies would fail.
        QFile::remove(copy);
        QFile::copy(path, copy);
    }
}

} // namespace

// The draft runs of a few hundred boxes are reported in microseconds, the whole-file runs in
// milliseconds.
BENCHMARK(BM_WriteDraft)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTextStreamWrite)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadDraft)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTextStreamSplit)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceDraft)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyMapFile)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
