// Nelgar's thumbnail strip in its window: a strip of 113 24-megapixel photos built with and without their
// "Thumbs/" copies, beside QImageReader decoding the photos at cell size; and generated shows of 2,000 / 4,000 /
// 8,000 large-picture pages with titles and pointers opened, paged near their end and the strip filled at the
// window of that page, beside QImage load, smooth scale and paint of the same pictures.
// The photos are made once at start in a temporary folder (one encoded, the others copies of its file).
#include "benchmarks/Scenery.h"
#include "benchmarks/WidgetBenchMain.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "viewer/ViewerState.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/StripRules.h"
#include "viewer/player/StripWindow.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kWindowW = 1280, kWindowH = 800;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QImage scenery(int w, int h, int seed) { return Scenery(w, h, seed, 600); }

// A folder of `count` copies of one photo of that many megapixels (4:3), with "Thumbs/" copies of 640 x 480.
QString photoFolder(const QString &name, int megapixels, int count)
{
    const QString dir = folder().filePath(name);
    if (QFileInfo::exists(dir))
        return dir;
    QDir().mkpath(dir + QStringLiteral("/Thumbs"));
    const int w = int(std::sqrt(megapixels * 1e6 * 4 / 3)), h = w * 3 / 4;
    const QImage photo = scenery(w, h, megapixels);
    photo.save(dir + QStringLiteral("/photo1.jpg"), "JPEG", 85);
    photo.scaled(640, 480, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(dir + QStringLiteral("/Thumbs/photo1.jpg"), "JPEG", 85);
    for (int i = 2; i <= count; ++i) {
        QFile::copy(dir + QStringLiteral("/photo1.jpg"), dir + QStringLiteral("/photo%1.jpg").arg(i));
        QFile::copy(dir + QStringLiteral("/Thumbs/photo1.jpg"), dir + QStringLiteral("/Thumbs/photo%1.jpg").arg(i));
    }
    return dir;
}

QString writeShow(const QString &path, const QString &text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return path;
}

struct Window {
    explicit Window(const QString &show)
        : w({show, QStringLiteral("/show:1000")})
    {
        w.resize(kWindowW, kWindowH);
        w.show();
        forms::DoEvents();
        w.Form_Activate();
        w.state().tmr.setEnabled(false);
        strip = w.findChild<viewer::StripWindow *>();
    }
    // A full build, as after "Refresh Title".
    void fillStrip()
    {
        strip->Close();
        w.state().StripCount = 0;
        strip->BuildThumbStrip();
    }
    viewer::frmHelp w;
    viewer::StripWindow *strip = nullptr;
};

// ---------------------------------------------------------------- 113 photos of 24 megapixels

QString photoShow(bool thumbs)
{
    const QString dir = photoFolder(QStringLiteral("photos24"), 24, 113);
    QString text = QStringLiteral("$PATH:\\\r\n");
    for (int i = 1; i <= 113; ++i)
        text += QStringLiteral("\\photo%1.jpg\r\n").arg(i);
    // The show without copies lives beside a folder whose "Thumbs/" is missing.
    const QString bare = folder().filePath(QStringLiteral("photos24bare"));
    if (!thumbs && !QFileInfo::exists(bare)) {
        QDir().mkpath(bare);
        for (int i = 1; i <= 113; ++i)
            QFile::link(dir + QStringLiteral("/photo%1.jpg").arg(i), bare + QStringLiteral("/photo%1.jpg").arg(i));
    }
    return writeShow((thumbs ? dir : bare) + QStringLiteral("/strip.q7m"), text);
}

void BM_Strip113Photos24MP(benchmark::State &state)
{
    const bool thumbs = state.range(0) == 1;
    Window win(photoShow(thumbs));
    for (auto _ : state) {
        win.fillStrip();
        benchmark::DoNotOptimize(win.w.state().StripCount);
    }
    state.counters["entries"] = win.w.state().StripCount;
}
BENCHMARK(BM_Strip113Photos24MP)->Arg(0)->Arg(1)->ArgName("thumbs")->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_QImageReader113AtCellSize(benchmark::State &state)
{
    const QString dir = photoFolder(QStringLiteral("photos24"), 24, 113);
    const int cell = int(viewer::StripRules::CellSize(kWindowW * 15.0)) / 15;
    for (auto _ : state) {
        for (int i = 1; i <= 113; ++i) {
            QImageReader reader(dir + QStringLiteral("/photo%1.jpg").arg(i));
            reader.setScaledSize(reader.size().scaled(cell, cell, Qt::KeepAspectRatio));
            const QImage img = reader.read();
            benchmark::DoNotOptimize(img.constBits());
        }
    }
}
BENCHMARK(BM_QImageReader113AtCellSize)->Iterations(2)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- shows of 2,000 / 4,000 / 8,000 pages

QString bigShow(int pages)
{
    const QString dir = photoFolder(QStringLiteral("photos4"), 4, 3);
    const QString path = dir + QStringLiteral("/show%1.q7m").arg(pages);
    if (QFileInfo::exists(path))
        return path;
    QString text = QStringLiteral("$PATH:\\\r\n$BACKGROUND 7\r\n");
    for (int i = 0; i < pages; ++i) {
        if (i % 50 == 0)
            text += QStringLiteral("::Part %1#of the generated show\r\n").arg(i / 50 + 1);
        if (i % 10 == 5)
            text += QStringLiteral("$REF {Group1}\r\n");
        text += QStringLiteral("\\photo%1.jpg\r\n").arg(i % 3 + 1);
    }
    text += QStringLiteral("$Notes\r\n/\\: Group1{\r\n$point (1200,1000) ($size=16) ($frame=14) ($color=1)\r\n"
                           "A pointer\r\n}\r\n");
    return writeShow(path, text);
}

void BM_ShowOpenPageAndFillStrip(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const QString path = bigShow(pages);
    int entries = 0;
    for (auto _ : state) {
        Window win(path);
        viewer::ViewerState &s = win.w.state();
        win.w.player().GotoPage(-(pages - 10));
        for (int i = 0; i < 3; ++i)
            win.w.player().NextPage();
        // The strip's window that holds the page shown: every page before it is passed over.
        s.StripFirst = (pages - 10) / viewer::StripRules::kWindow * viewer::StripRules::kWindow;
        win.fillStrip();
        entries = s.StripCount;
        benchmark::DoNotOptimize(s.ScriptPos);
    }
    state.counters["cells"] = entries;
    state.SetComplexityN(pages);
}
BENCHMARK(BM_ShowOpenPageAndFillStrip)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The linear part alone: a window past the show's end, so that every page is read in strip mode and passed over.
void BM_StripPassOverPages(benchmark::State &state)
{
    const int pages = int(state.range(0));
    Window win(bigShow(pages));
    viewer::ViewerState &s = win.w.state();
    for (auto _ : state) {
        s.StripFirst = (pages / viewer::StripRules::kWindow + 1) * viewer::StripRules::kWindow;
        win.fillStrip();
        benchmark::DoNotOptimize(s.StripCount);
    }
    state.SetComplexityN(pages);
}
BENCHMARK(BM_StripPassOverPages)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same pictures through QImage: the four pages shown at the window's size, then the cells at cell size.
void BM_QImageLoadScalePaint(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const QString dir = photoFolder(QStringLiteral("photos4"), 4, 3);
    const int first = (pages - 10) / viewer::StripRules::kWindow * viewer::StripRules::kWindow;
    const int cells = std::min(viewer::StripRules::kWindow, pages - first);
    const int cell = int(viewer::StripRules::CellSize(kWindowW * 15.0)) / 15;
    QImage canvas(kWindowW, kWindowH, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&canvas);
        for (int i = 0; i < 4; ++i) {
            const QImage img(dir + QStringLiteral("/photo%1.jpg").arg(i % 3 + 1));
            p.drawImage(0, 0, img.scaled(kWindowW, kWindowH, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        for (int i = 0; i < cells; ++i) {
            const QImage img(dir + QStringLiteral("/photo%1.jpg").arg(i % 3 + 1));
            p.drawImage((i % 6) * cell, 0, img.scaled(cell, cell, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_QImageLoadScalePaint)->Arg(2000)->Arg(4000)->Arg(8000)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
