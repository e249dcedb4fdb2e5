// Nelgar's page drawing: pages of 1, 4 and 16 megapixel pictures on a gradient, a tiled and a framed
// background, beside QImage's own load, smooth scale and paint of the same pictures; and a generated show of
// 2,000 / 4,000 / 8,000 large-picture pages opened, jumped to near its end and paged through ten pages.
#include "benchmarks/Scenery.h"
#include "benchmarks/WidgetBenchMain.h"
#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/StartUp.h"
#include "viewer/render/PageDrawing.h"
#include "viewer/render/PageRenderer.h"
#include "viewer/render/PageSurfaces.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QImage scenery(int w, int h) { return Scenery(w, h, 7, 400); }

// Pictures p1, p4, p16 (megapixels at 4:3), a tile texture and a frame with its Baget.ini.
QString program()
{
    const QString prog = folder().filePath(QStringLiteral("prog"));
    // The program folder is built once per process; later calls find it and return at once.
    if (QFileInfo::exists(prog))
        return prog;
    QDir().mkpath(prog + QStringLiteral("/BackGrnd/Baget"));
    for (int mp : {1, 4, 16}) {
        // Size from megapixels at 4:3: w = sqrt(mp*1e6*4/3) and h = w*3/4, so 4 gives 2309x1731
        // and 1 gives 1154x865.
        const int w = int(std::sqrt(mp * 1e6 * 4 / 3)), h = w * 3 / 4;
        scenery(w, h).save(prog + QStringLiteral("/p%1.jpg").arg(mp), "JPEG", 85);
    }
    scenery(64, 64).save(prog + QStringLiteral("/BackGrnd/Tile.jpg"), "JPEG");
    scenery(400, 300).save(prog + QStringLiteral("/BackGrnd/Baget/Frame.jpg"), "JPEG");
    QFile ini(prog + QStringLiteral("/BackGrnd/Baget/Baget.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("\\Frame.jpg{0.1,0.1,0.12,0.12}\r\n");
    return prog;
}

// Chosen by the back argument: index 0 for the gradient run, 1 for the tile and 2 for the framed
// run, the only one that also sets BagetSpec.
const char *const kBacks[] = {"(F40|90|120|4)", "\\Tile.jpg", "7"};

void BM_PageDraw(benchmark::State &state)
{
    const QString prog = program();
    const QString path = prog + QStringLiteral("/p%1.jpg").arg(state.range(0));
    QWidget window;
    window.resize(1280, 800);
    forms::PictureBox pic(&window);
    viewer::ViewerState s;
    viewer::render::PageSurfaces p;
    p.pic = &pic;
    p.programFolder = prog;
    // Window size in units at 15 per pixel, so 1280x800 pixels give 19200x12000.
    p.windowWidth = 1280 * 15;
    p.windowHeight = 800 * 15;
    s.CurLine = path;
    s.ShowFile = prog + QStringLiteral("/show.q7m");
    s.fram.Tag = QStringLiteral("2");
    for (auto _ : state) {
        s.BackSpec = QString::fromLatin1(kBacks[state.range(1)]);
        s.BagetSpec = state.range(1) == 2 ? QStringLiteral("\\Frame.jpg") : QString();
        pic.setBackColor(forms::vbBlack); // so that every page draws its background
        // Loading happens inside the loop, so each iteration includes reading and decoding the
        // JPEG, as the QImage comparison does.
        p.img = viewer::render::LoadPicture(path);
        QString none;
        viewer::render::DrawPicture(s, p, none);
        benchmark::DoNotOptimize(pic.Image().constBits());
    }
}
// ArgsProduct runs all nine pairs of picture size and background.
BENCHMARK(BM_PageDraw)
    ->ArgsProduct({{1, 4, 16}, {0, 1, 2}})
    ->ArgNames({"MP", "back"})
    ->Unit(benchmark::kMillisecond);

void BM_QImageLoadScalePaint(benchmark::State &state)
{
    const QString path = program() + QStringLiteral("/p%1.jpg").arg(state.range(0));
    QImage canvas(1280, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        const QImage img(path);
        // KeepAspectRatio fits the 4:3 picture into 1280x800 with the height as the limit, so the
        // scaled image is 800 high and narrower than the canvas.
        const QImage scaled = img.scaled(1280, 800, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter(&canvas).drawImage(0, 0, scaled);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_QImageLoadScalePaint)->Arg(1)->Arg(4)->Arg(16)->ArgName("MP")->Unit(benchmark::kMillisecond);

QString showFile(int pages)
{
    const QString prog = program();
    const QString path = prog + QStringLiteral("/show%1.q7m").arg(pages);
    // A show file that already exists is reused across runs and sizes.
    if (QFile::exists(path))
        return path;
    QString s = QStringLiteral("$PATH:\\\r\n$BACKGROUND \\Tile.jpg\r\n");
    for (int i = 0; i < pages; ++i)
        s += QStringLiteral("\\p4.jpg {%1}\r\n").arg(i % 3 == 0 ? QStringLiteral("\\!3") : QString());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(s.toUtf8());
    return path;
}

void BM_ShowOpenAndPage(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const QString path = showFile(pages);
    QWidget window;
    window.resize(1280, 800);
    // Parented to the window, so it is deleted along with it.
    forms::PictureBox *pic = new forms::PictureBox(&window);
    for (auto _ : state) {
        viewer::ViewerState s;
        // State, renderer and player are all new in each iteration, so opening the show is timed
        // every time.
        viewer::render::PageRenderer r(s, *pic);
        int drawn = 0;
        // The trace hook counts the steps named "pointers", and that count is reported as the
        // pages counter.
        r.surfaces().trace = [&drawn](const QString &step) { drawn += step == QLatin1String("pointers"); };
        viewer::ShowPlayer player(s, r);
        viewer::LoadShowScript(s, path);
        // Jumps to page -(pages-10), for example -1990 for 2000 pages; the nine NextPage calls
        // that follow make ten pages in all.
        player.GotoPage(-(pages - 10));
        for (int i = 0; i < 9; ++i)
            player.NextPage();
        benchmark::DoNotOptimize(s.ScriptPos);
        state.counters["pages"] = drawn;
    }
    state.SetComplexityN(pages);
}
BENCHMARK(BM_ShowOpenAndPage)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
