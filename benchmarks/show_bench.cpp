// Nelgar: loading a show script of 25,000 / 50,000 / 100,000 lines and jumping to its last page, beside reading
// and splitting the same file into lines (the least any player must do); turning a 12-megapixel picture with
// bilinear smoothing, beside QImage::transformed with smooth transformation.
#include "benchmarks/WidgetBenchMain.h"
#include "viewer/ModBas.h"
#include "viewer/Renderer.h"
#include "viewer/ViewerState.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/StartUp.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTransform>
#include <benchmark/benchmark.h>

namespace {

// Every drawing call is empty and the queries answer false or nullptr. ShowPlayer can therefore be
// built and paged with no window, and the time measured is script work alone.
class NullRenderer : public viewer::Renderer {
public:
    void DrawPicture(QString &) override {}
    void RedrawPage() override {}
    void QuickRedraw(bool) override {}
    void DrawBackground(const QString &) override {}
    void PaintBaget() override {}
    void ShowPointers(int) override {}
    void ArrangePicBox(bool) override {}
    bool IsPictureBigger() override { return false; }
    void SetShowFont(const QString &) override {}
    void MovePicture(int) override {}
    void ClearPicture() override {}
    forms::PictureBox *Pic() override { return nullptr; }
};

// One folder serves the whole process, so each script size is written once and reused by both
// benchmarks that ask for it.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A script of about n lines: every fourth line a page, the others commands and titles.
QString scriptFile(int lines)
{
    const QString path = folder().filePath(QStringLiteral("show%1.q7m").arg(lines));
    if (QFile::exists(path))
        return path;
    QImage pic(64, 48, QImage::Format_RGB32);
    pic.fill(Qt::darkCyan);
    pic.save(folder().filePath(QStringLiteral("p.png")));
    // Each pass adds four lines, so there are lines/4 passes. For 25000 that is 6250 pages, and
    // the 125 pages at i=0,50,...,6200 carry a ::Part line in place of $DELAY.
    QString s = QStringLiteral("$PATH:\\\r\n");
    for (int i = 0; i < lines / 4; ++i) {
        s += QStringLiteral("$SET {$color=%1}\r\n").arg(i % 15);
        s += QStringLiteral("$REM page %1\r\n").arg(i);
        s += (i % 50 == 0) ? QStringLiteral("::Part %1\r\n").arg(i) : QStringLiteral("$DELAY 2\r\n");
        // Every page names p.png, which was written above into the same folder, so the picture
        // lines point at a file that exists.
        s += QStringLiteral("\\p.png {$back=%1}\r\n").arg(i % 7);
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(s.toUtf8());
    return path;
}

void BM_LoadAndJumpToLastPage(benchmark::State &state)
{
    const QString path = scriptFile(int(state.range(0)));
    for (auto _ : state) {
        viewer::ViewerState s;
        NullRenderer r;
        viewer::ShowPlayer p(s, r);
        viewer::LoadShowScript(s, path);
        // The magnitude is the page count plus the ::Part count, n/4 + n/200. For 25000 that is
        // 6250 + 125, so GotoPage gets -6375.
        p.GotoPage(-(int(state.range(0)) / 4 + int(state.range(0)) / 200));
        benchmark::DoNotOptimize(s.ScriptPos);
    }
    // Feeds the script length to the oN fit requested in the registration.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadAndJumpToLastPage)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The anchor: the file read, decoded and split into its lines.
void BM_ReadAndSplit(benchmark::State &state)
{
    const QString path = scriptFile(int(state.range(0)));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QStringDecoder utf8(QStringDecoder::Utf8);
        // Reads, decodes and splits with no parsing, giving the floor against which the load above
        // is judged.
        const QString text = utf8(f.readAll());
        benchmark::DoNotOptimize(text.split(QStringLiteral("\r\n")).size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadAndSplit)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

QImage photo()
{
    // 4000 by 3000 gives the 12,000,000 pixels of the names. The gradient gives the smoothing
    // varied colours to blend.
    QImage img(4000, 3000, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 4000, 3000);
    g.setColorAt(0, Qt::darkBlue);
    g.setColorAt(1, Qt::yellow);
    p.fillRect(img.rect(), g);
    return img;
}

void BM_RotatePoints12MP(benchmark::State &state)
{
    const QImage src = photo();
    for (auto _ : state) {
        // A fresh target of the source's size is made in each run and written by RotatePoints.
        // QImage::transformed below instead returns an image grown to hold the rotated corners.
        QImage target(4000, 3000, QImage::Format_RGB32);
        viewer::RotatePoints(src, target, 30, true);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_RotatePoints12MP)->Unit(benchmark::kMillisecond);

void BM_QImageTransformedSmooth12MP(benchmark::State &state)
{
    const QImage src = photo();
    for (auto _ : state) {
        const QImage out = src.transformed(QTransform().rotate(30), Qt::SmoothTransformation);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_QImageTransformedSmooth12MP)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
