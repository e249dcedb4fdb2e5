// Nelgar's show authoring on disk: thumbnails of 100, 200 and 400 photos beside QImageReader (scaled decode) and
// QImageWriter alone, and CD-image copies of shows of such photos beside cp.
#include "benchmarks/WidgetBenchMain.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/modal/Modal.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/ShowCopy.h"
#include "viewer/authoring/Thumbs.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/StartUp.h"
#include "viewer/render/PageRenderer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// One temporary folder for the whole run, made at the first call as a function-local static. Every
// photo set and every copy goes under it, so all of them are removed together when the program
// ends.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// n photos of 1600 x 1200 (about 300 KB each) and a show naming them.
QString photos(int n)
{
    // There is one folder per photo count, such as photos100. If it already exists, this run made
    // it earlier and it is reused, so all four benchmarks with the same argument read the same
    // files.
    const QString dir = folder().filePath(QStringLiteral("photos%1").arg(n));
    if (QFileInfo::exists(dir))
        return dir;
    QDir().mkpath(dir);
    QImage img(1600, 1200, QImage::Format_RGB32);
    // The fixed seed 3 gives the same picture on every run. Only p0.jpg is encoded; the other
    // photos are file copies of it, so every photo in a set has the same bytes.
    QRandomGenerator gen(3);
    QPainter p(&img);
    for (int i = 0; i < 3000; ++i)
        p.fillRect(int(gen.bounded(1600)), int(gen.bounded(1200)), 40, 30, QColor::fromRgb(gen.generate()));
    // The painter must be ended before the image is saved, so that the image holds the finished
    // drawing.
    p.end();
    const QString first = dir + QStringLiteral("/p0.jpg");
    img.save(first, "JPEG", 90);
    // The show script is a path line followed by one line per photo, each ending in CRLF. For n =
    // 2 the photo lines are \p0.jpg and \p1.jpg.
    QString script = QStringLiteral("$PATH:\\\r\n");
    for (int i = 0; i < n; ++i) {
        // Index 0 is skipped because p0.jpg is the source of the copies.
        if (i > 0)
            QFile::copy(first, dir + QStringLiteral("/p%1.jpg").arg(i));
        script += QStringLiteral("\\p%1.jpg\r\n").arg(i);
    }
    // BM_ShowCopy later loads this file through LoadShowScript.
    QFile f(dir + QStringLiteral("/show.q7m"));
    f.open(QIODevice::WriteOnly);
    f.write(script.toUtf8());
    return dir;
}

void BM_Thumbnails(benchmark::State &state)
{
    const QString dir = photos(int(state.range(0)));
    viewer::ViewerState s;
    s.ThumbsForAll = true;
    // Each iteration makes one 640 x 480 thumbnail per photo. SetComplexityN lets the library fit
    // the oN curve across the arguments 100, 200 and 400.
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            viewer::authoring::MakeThumb(s, dir + QStringLiteral("/p%1.jpg").arg(i), QSize(640, 480));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Thumbnails)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_QImageReaderWriter(benchmark::State &state)
{
    const QString dir = photos(int(state.range(0)));
    // Output goes to a Plain subfolder, so the photos being read are never overwritten.
    QDir().mkpath(dir + QStringLiteral("/Plain"));
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            QImageReader r(dir + QStringLiteral("/p%1.jpg").arg(i));
            // The reader decodes straight to 640 x 480, which is the scaled decode the thumbnails
            // are measured against.
            r.setScaledSize(QSize(640, 480));
            QImageWriter w(dir + QStringLiteral("/Plain/p%1.jpg").arg(i), "jpg");
            w.write(r.read());
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_QImageReaderWriter)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ShowCopy(benchmark::State &state)
{
    const QString dir = photos(int(state.range(0)));
    QWidget window;
    // The PictureBox is parented to window, so window deletes it. The renderer built in each
    // iteration draws into it.
    auto *pic = new forms::PictureBox(&window);
    int run = 0;
    for (auto _ : state) {
        // The destination name, state, renderer, player and loaded script are all made with timing
        // paused, so only CopyShow is measured.
        state.PauseTiming();
        // The run counter gives each iteration a fresh destination, such as cd100_0 and then
        // cd100_1.
        const QString cd = folder().filePath(QStringLiteral("cd%1_%2").arg(state.range(0)).arg(run++));
        viewer::ViewerState s;
        viewer::render::PageRenderer r(s, *pic);
        viewer::ShowPlayer player(s, r);
        viewer::LoadShowScript(s, dir + QStringLiteral("/show.q7m"));
        state.ResumeTiming();
        viewer::authoring::CopyShow(s, player, cd + QStringLiteral("/Album.q7m"), false, false);
        // This counts the files written to the Album folder beside Album.q7m, as a check of what
        // the copy produced. The count is taken while timing runs.
        state.counters["pictures"] = double(QDir(cd + QStringLiteral("/Album")).entryList(QDir::Files).size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ShowCopy)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_cp(benchmark::State &state)
{
    const QString dir = photos(int(state.range(0)));
    int run = 0;
    for (auto _ : state) {
        // The destination is fresh for each iteration, as in BM_ShowCopy, so cp -r makes cd a new
        // copy of the whole photo folder. QProcess::execute waits for cp to end, so the whole
        // process is timed.
        const QString cd = folder().filePath(QStringLiteral("cp%1_%2").arg(state.range(0)).arg(run++));
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), dir, cd});
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_cp)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The copy's messages are answered at once.
struct Quiet : modal::ScriptedModal {
} quiet;

} // namespace

int main(int argc, char **argv)
{
    // The handler is installed before RunWidgetBenchmarks creates the QApplication and runs any
    // benchmark, so it is in place for every CopyShow.
    modal::setHandler(&quiet);
    return RunWidgetBenchmarks(argc, argv);
}
