// The file pane's picture shows: the collecting pass over a list of 2,500 / 5,000 / 10,000 pictures, its ticks run
// back to back until it writes the show file, beside writing the same paths in a plain loop; and the comment of
// the last picture looked up in a comment file of as many blocks, beside a plain search for its key.
#include "CoreApp.h"

#include "platform/text/TextFiles.h"
#include "workbench/files/PictSheet.h"
#include "workbench/files/SlideShow.h"

#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QStringList listOf(int n)
{
    QStringList lines;
    lines.reserve(n);
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("picture%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
    return lines;
}

const QString &folder()
{
    // The folder only prefixes strings here and is never created on disk; pathOfLine and the plain
    // writer build their paths with the same prefix.
    static const QString f = QStringLiteral("/photos/holiday/");
    return f;
}

void BM_CollectingPass(benchmark::State &state)
{
    app();
    const QStringList lines = listOf(int(state.range(0)));
    int current = 1;
    showlaunch::ShowHost h;
    h.lineCount = [&] { return int(lines.size()); };
    // Line numbers passed to the host are one-based; QList::value returns an empty string for any
    // number outside 1 to n instead of failing.
    h.lineText = [&](int n) { return lines.value(n - 1); };
    h.currentLine = [&] { return current; };
    h.setCurrentLine = [&](int n) { current = n; };
    h.openLine = [](int) {};
    h.pathOfLine = [&](int n) { return folder() + lines.value(n - 1); };
    h.rememberClicked = [](const QString &) {};
    h.stopAnimation = [] {};
    h.stopped = [] {};
    // The hooks that would open, remember, stop or report do nothing and the viewer start reports
    // success, so the timed work is the collecting pass alone.
    h.startViewer = [](const QStringList &) { return true; };
    h.message = [](const QString &) {};
    h.programFolder = scratch().path();
    showlaunch::SlideShow show(h);
    qint64 ticks = 0;
    for (auto _ : state) {
        current = 1;
        show.tag = QStringLiteral("JPG");
        show.interval = 50;
        show.enabled = true;
        // tick is called back to back, without any timer, until the show clears enabled or sets
        // its tag to "(", the two states this loop takes as the pass being over.
        while (show.enabled && show.tag != QLatin1String("(")) {
            show.tick();
            ++ticks;
        }
    }
    // ticks accumulates over all iterations, so dividing by the iteration count gives the ticks
    // one pass took.
    state.counters["ticks"] = double(ticks) / double(state.iterations());
}

void BM_PlainPathWrite(benchmark::State &state)
{
    app();
    const QStringList lines = listOf(int(state.range(0)));
    const QString file = scratch().path() + QStringLiteral("/plain.q7m");
    for (auto _ : state) {
        QString text;
        for (const QString &l : lines)
            text += folder() + l + QStringLiteral("\r\n");
        // QSaveFile writes to a temporary file and replaces the target only when commit is called.
        QSaveFile f(file);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(text.toUtf8());
            f.commit();
        }
    }
}

QString commentFile(int n)
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("/\\: picture%1.jpg{A comment on picture %1, a few words long}\r\n").arg(i, 5, 10, QLatin1Char('0'));
    return text;
}

void BM_CommentLookUp(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString text = commentFile(n);
    // The last picture's block is at the very end of the text, so a lookup that reads blocks in
    // order has to pass all n of them.
    const QString last = QStringLiteral("picture%1.jpg").arg(n - 1, 5, 10, QLatin1Char('0'));
    for (auto _ : state)
        benchmark::DoNotOptimize(pictsheet::FindComment(text, last));
}

void BM_PlainKeySearch(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString text = commentFile(n);
    // The key carries the block's leading marker and its opening brace, so it matches only the
    // head of that one block.
    const QString key = QStringLiteral("/\\: picture%1.jpg{").arg(n - 1, 5, 10, QLatin1Char('0'));
    for (auto _ : state) {
        const qsizetype at = text.indexOf(key);
        benchmark::DoNotOptimize(text.indexOf(QStringLiteral("}\r\n"), at));
    }
}

} // namespace

BENCHMARK(BM_CollectingPass)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPathWrite)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommentLookUp)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainKeySearch)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
