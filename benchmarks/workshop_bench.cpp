// The workshop: filling the title tree from libraries of 5,000 / 10,000 / 20,000 items and searching them, and
// searching scripts of 50,000 / 100,000 / 200,000 lines in the editor, beside reading and splitting the same
// files with QFile and QString.
#include "benchmarks/WidgetBenchMain.h"
#include "controls/ucListBox.h"
#include "platform/text/TextFiles.h"
#include "wizard/service/frmLib.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

// One temporary folder per process; main sets TALVO_HOME to it before the benchmarks run.
QTemporaryDir &Home()
{
    static QTemporaryDir home;
    return home;
}

QString LibraryPath()
{
    return Home().path() + "/LibCode.txt";
}

// All header lines come first, then every body: 5,000 items give 5,000 header lines followed by
// 20,000 body lines.
void WriteLibrary(int items)
{
    QString header;
    QString body;
    for (int i = 0; i < items; ++i) {
        header += QStringLiteral("+Item number %1  {ITEM%1}\r\n").arg(i);
        body += QStringLiteral("{ITEM%1}\r\nCODE{\r\n<% RESULT = \"item number %1\" %>\r\n}\r\n").arg(i);
    }
    textfiles::PutFileText(LibraryPath(), header + body);
}

QString ScriptText(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += i % 100 == 0 ? QStringLiteral("x = NEEDLE(%1)\r\n").arg(i) : QStringLiteral("y = y + %1\r\n").arg(i);
    return text;
}

// What the anchor does: the file read whole and cut into lines.
qsizetype ReadAndSplit(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(f.readAll());
    // The text ends with CRLF, so the list has one empty item more than there are lines.
    return text.split(QStringLiteral("\r\n")).size();
}

// sendEvent delivers the key press at once, so the search has run by the time it returns.
void PressEnter(QWidget *w)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
}

void BM_FillTitleTree(benchmark::State &state)
{
    WriteLibrary(int(state.range(0)));
    orvane::frmLib w;
    for (auto _ : state) {
        // The flag is cleared before every fill, so each call starts from the same flag value.
        w.LibraryLoaded = false;
        w.FillLibraryLists();
        benchmark::DoNotOptimize(w.ucTit->ListCount());
    }
}

void BM_SearchLibrary(benchmark::State &state)
{
    WriteLibrary(int(state.range(0)));
    orvane::frmLib w;
    // Filled once before timing, so the first timed search finds the lists as the later ones do.
    w.FillLibraryLists();
    w.txtSearch->setText(QStringLiteral("number 123"));
    for (auto _ : state) {
        PressEnter(w.txtSearch);
        // Only the Enter press is timed.
        state.PauseTiming();
        w.FillLibraryLists(); // the full tree back (header only)
        state.ResumeTiming();
    }
}

void BM_ReadSplitLibrary(benchmark::State &state)
{
    WriteLibrary(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAndSplit(LibraryPath()));
}

void BM_SearchScript(benchmark::State &state)
{
    const QString path = Home().path() + "/script.txt";
    const QString text = ScriptText(int(state.range(0)));
    textfiles::PutFileText(path, text);
    orvane::frmLib w;
    // The script is opened in the editor once, and only the searches below are timed.
    w.EditFile(path, text, false);
    w.txtSearch->setText(QStringLiteral("needle"));
    for (auto _ : state) {
        PressEnter(w.txtSearch);
        // Reads the find list's size to keep the search's result in use.
        benchmark::DoNotOptimize(w.lstFind->count());
    }
}

void BM_ReadSplitScript(benchmark::State &state)
{
    const QString path = Home().path() + "/script.txt";
    textfiles::PutFileText(path, ScriptText(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAndSplit(path));
}

} // namespace

BENCHMARK(BM_FillTitleTree)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchLibrary)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSplitLibrary)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchScript)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSplitScript)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Set before RunWidgetBenchmarks, so it is in place for every benchmark.
    qputenv("TALVO_HOME", Home().path().toUtf8());
    return RunWidgetBenchmarks(argc, argv);
}
