// Nelgar's show authoring on scripts of 10,000 / 20,000 / 40,000 lines: an option write, a zoom step, a menu item
// and a title page on the middle page, and a show built from a picture list as long, each beside one QString
// replace over the same text (the least any edit of the whole script costs).
#include "viewer/ViewerState.h"
#include "viewer/authoring/NewShow.h"
#include "viewer/authoring/PageLineEdit.h"
#include "viewer/authoring/ShowInsert.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
// This is the line ending of every script here. BM_EditMiddlePage searches for it to find a line's
// end, and BM_OneReplace anchors its pattern on it.
const QString kCrLf = QStringLiteral("\r\n");

// Each line is one absolute path. For lines = 2 the list holds picture0.jpg and picture1.jpg under
// C:\Album\Pics, each followed by CRLF.
QString pictureList(int lines)
{
    QString s;
    for (int i = 0; i < lines; ++i)
        s += QStringLiteral("C:\\Album\\Pics\\picture%1.jpg\r\n").arg(i);
    return s;
}

// The script has two header lines, then lines / 2 pairs of a $SET line and a picture line, so it
// is about lines + 2 lines long.
QString formattedShow(int lines)
{
    QString s = QStringLiteral("$PATH:\r\n::Album {$pic=\\a.jpg}\r\n");
    for (int i = 0; i < lines / 2; ++i)
        s += QStringLiteral("$SET {$back=default} {$Color=default} {$Frame=def}\r\n\\picture%1.jpg\r\n").arg(i);
    return s;
}

void BM_EditMiddlePage(benchmark::State &state)
{
    const QString script = formattedShow(int(state.range(0)));
    const int page = int(script.indexOf(QStringLiteral("\\picture%1.jpg").arg(state.range(0) / 4))) + 1;
    viewer::ViewerState s;
    for (auto _ : state) {
        // The state is reset from the same script at the start of every iteration, so each round
        // of the four edits starts from identical text and their cost does not compound.
        s.ShowScript = script;
        s.PageLinePos = page;
        // The script position is set to 3 past the first CRLF found from the page position onward.
        s.ScriptPos = int(script.indexOf(kCrLf, page)) + 3;
        s.CurLine = QStringLiteral("\\picture.jpg");
        s.mnuDesign.Checked = true;
        viewer::ApplyLineOption(s, QStringLiteral("$back="), QStringLiteral("255"));
        viewer::InsertScriptLine(s, QStringLiteral("$Zoom 0,0"));
        viewer::AddMenuItem(s, QStringLiteral("Caption"));
        viewer::AddTitlePage(s, 0);
        benchmark::DoNotOptimize(s.ShowScript.size());
    }
}

void BM_BuildShowFromList(benchmark::State &state)
{
    const QString list = pictureList(int(state.range(0)));
    viewer::NewShowChoice c;
    c.showDir = QStringLiteral("C:\\Album");
    c.fileName = QStringLiteral("show.q7m");
    c.relative = true;
    c.menu = c.final = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(viewer::BuildNewShow(list, c, [](const QString &) { return true; }).script.size());
}

void BM_OneReplace(benchmark::State &state)
{
    const QString list = pictureList(int(state.range(0)));
    for (auto _ : state) {
        // The leading CRLF lets the first line match the pattern too. The copy is made inside the
        // loop, so its cost is counted.
        QString copy = kCrLf + list;
        copy.replace(QStringLiteral("\r\nC:\\Album\\"), QStringLiteral("\r\n\\"));
        benchmark::DoNotOptimize(copy.size());
    }
}

BENCHMARK(BM_EditMiddlePage)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildShowFromList)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneReplace)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
