// Nelgar's pointers: a page of 100, 1,000 and 10,000 pointers (framed labels, labels with place lines, picture
// pointers of one cached picture) read from the notes and drawn, beside QPainter drawing the same texts and
// rectangles straight onto an image of the same size.
#include "benchmarks/WidgetBenchMain.h"
#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/render/PointerDrawing.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// One temporary folder kept for the whole process; the saved picture and the show folder both
// point into it.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString notesOf(int count)
{
    // The notes hold one block named Bench, matching the RefBlock set in BM_ShowPointers.
    QString notes = QStringLiteral("/\\: Bench{\r\n");
    for (int i = 0; i < count; ++i) {
        // Positions are spread by multiplying by 37 and 53 inside 9000 x 6000; i=100 gives (3700,
        // 5300).
        const int x = (i * 37) % 9000, y = (i * 53) % 6000;
        // The three pointer kinds rotate by i%3, so each kind makes up about a third of the count.
        switch (i % 3) {
        case 0:
            notes += QStringLiteral("$point (%1,%2) ($size=12) ($frame=14) ($color=1)\r\nLabel %3\r\n").arg(x).arg(y).arg(i);
            break;
        case 1:
            notes += QStringLiteral("$point (%1,%2) ($size=10) ($frame=No) ($place=Y%3,%4)\r\nPlace %5\r\n")
                         .arg(x).arg(y).arg((x + 2000) % 9000).arg((y + 1500) % 6000).arg(i);
            break;
        default:
            // The third kind names Pic.png, which BM_ShowPointers saves into the shared folder
            // before drawing.
            notes += QStringLiteral("$point (%1,%2,40) ($frame=15)\r\nPic.png\r\n").arg(x).arg(y);
        }
    }
    return notes + QStringLiteral("}\r\n");
}

void BM_ShowPointers(benchmark::State &state)
{
    const int count = int(state.range(0));
    QImage pic(200, 150, QImage::Format_RGB32);
    pic.fill(Qt::darkGreen);
    // Saved before timing starts; every picture pointer in the notes names this file.
    pic.save(folder().filePath(QStringLiteral("Pic.png")));
    forms::PictureBox box;
    box.resize(640, 450);
    box.setFontName(QStringLiteral("DejaVu Sans"));
    viewer::render::LoadedPicture page;
    page.image = QImage(640, 450, QImage::Format_RGB32);
    // The page is sized at 15 units per pixel, so 640x450 pixels give 9600x6750.
    page.Width = 9600;
    page.Height = 6750;
    viewer::ViewerState s;
    s.ShowFolder = folder().path();
    s.CurLine = s.ShowFolder + QStringLiteral("/Page.jpg");
    s.PicWidth = 9600;
    s.PicHeight = 6750;
    s.PicBoxHeight = 6750;
    s.RefBlock = QStringLiteral("{Bench}");
    s.NotesTail = notesOf(count);
    viewer::render::PointerSurfaces p;
    p.pic = &box;
    p.img = &page;
    p.screenWidth = 19200;
    for (auto _ : state) {
        // The box is cleared in each iteration so drawings from earlier passes do not pile up.
        box.Cls();
        viewer::render::ShowPointers(s, p, false);
        benchmark::DoNotOptimize(s.PointersRight);
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_ShowPointers)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_QPainterSameShapes(benchmark::State &state)
{
    const int count = int(state.range(0));
    QImage target(640, 450, QImage::Format_RGB32);
    QImage pic(200, 150, QImage::Format_RGB32);
    pic.fill(Qt::darkGreen);
    QFont font(QStringLiteral("DejaVu Sans"), 12);
    for (auto _ : state) {
        target.fill(Qt::white);
        QPainter painter(&target);
        painter.setFont(font);
        for (int i = 0; i < count; ++i) {
            // Uses the same positions as notesOf, divided by 15 to give pixels on the 640x450
            // image; i=100 gives (246, 353).
            const int x = (i * 37) % 9000 / 15, y = (i * 53) % 6000 / 15;
            // i%3==2 matches notesOf's picture pointers; the other two kinds are drawn as a filled
            // rectangle with its text.
            if (i % 3 == 2) {
                painter.drawImage(QRect(x, y, 18, 13), pic);
            } else {
                painter.fillRect(QRect(x, y, 80, 30), Qt::yellow);
                painter.drawText(x + 6, y + 20, QStringLiteral("Label %1").arg(i));
            }
        }
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_QPainterSameShapes)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
