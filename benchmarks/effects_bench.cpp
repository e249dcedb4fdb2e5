// Nelgar's effect timers on a 24-megapixel picture: one zoom step (persistent image on), one scroll step and one
// zooming-glass repaint, each beside a single QPainter::drawImage of the same rectangle.
#include "benchmarks/WidgetBenchMain.h"
#include "platform/forms/PictureBox.h"
#include "viewer/PlainRenderer.h"
#include "viewer/ViewerState.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

const QImage &photo()
{
    static const QImage img = [] {
        QImage i(6000, 4000, QImage::Format_RGB32);
        QPainter p(&i);
        for (int y = 0; y < 4000; y += 40)
            p.fillRect(0, y, 6000, 40, QColor::fromHsv((y / 40) * 3 % 360, 160, 200));
        return i;
    }();
    return img;
}

// A show page holding the picture at its own size (in twips), centred on a 1280 x 800 box.
struct Page {
    viewer::ViewerState s;
    forms::PictureBox pic;
    viewer::PlainRenderer plain{s, pic};
    viewer::ShowPlayer player{s, plain};
    viewer::ShowControl control{s, player, plain};
    Page()
    {
        pic.resize(1280, 800);
        s.ImgPicture = photo();
        s.CurLine = QStringLiteral("\\big.jpg");
        plain.ArrangePicBox(false);
        reset();
        pic.setAutoRedraw(true);
    }
    void reset()
    {
        s.PicWidth = 6000 * 15;
        s.PicHeight = 4000 * 15;
        s.PicLeft = -(s.PicWidth - pic.ScaleWidth()) / 2;
        s.PicTop = -(s.PicHeight - pic.ScaleHeight()) / 2;
    }
};

void BM_ZoomStep24MP(benchmark::State &state)
{
    Page page;
    for (auto _ : state) {
        page.reset();
        page.s.ZoomX = page.pic.ScaleWidth() / 2;
        page.s.ZoomY = page.pic.ScaleHeight() / 2;
        page.control.ZoomPicture(1.1);
    }
}
BENCHMARK(BM_ZoomStep24MP)->Unit(benchmark::kMillisecond);

void BM_ScrollStep24MP(benchmark::State &state)
{
    Page page;
    page.s.ScrollStep = 300;
    page.s.tmr2.setTag(QStringLiteral("1"));
    for (auto _ : state) {
        page.reset();
        page.s.tmr2.Tick();
    }
}
BENCHMARK(BM_ScrollStep24MP)->Unit(benchmark::kMillisecond);

void BM_GlassRepaint24MP(benchmark::State &state)
{
    Page page;
    page.s.Pic5Width = 4000;
    page.s.pic5.Visible = true;
    page.s.ZoomY = 6000;
    double x = 3000;
    for (auto _ : state) {
        x = x > 15000 ? 3000 : x + 500; // moved more than 100 twips: every tick repaints
        page.s.ZoomX = x;
        page.s.tmr1.setTag(QStringLiteral("-100"));
        page.s.tmr1.Tick();
        benchmark::DoNotOptimize(page.control.Glass().constBits());
    }
}
BENCHMARK(BM_GlassRepaint24MP)->Unit(benchmark::kMillisecond);

// The same rectangles with one plain drawImage each: the page at 1.1 times into the box, the glass square.
void BM_DrawImagePage24MP(benchmark::State &state)
{
    QImage target(1280, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        p.drawImage(QRectF(-2700, -1800, 6600, 4400), photo());
    }
}
BENCHMARK(BM_DrawImagePage24MP)->Unit(benchmark::kMillisecond);

void BM_DrawImageGlass24MP(benchmark::State &state)
{
    QImage target(267, 267, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, 267, 267), photo(), QRectF(500, 1000, 178, 178));
    }
}
BENCHMARK(BM_DrawImageGlass24MP)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
