// Nelgar's photo tool and script sorting: composing the saved page for 6, 12 and 24-megapixel pictures (plain, and
// with a gradient and a pointer text) beside one QPainter::drawImage of that size; F12's sort of 10,000 / 20,000 /
// 40,000 picture lines, alone and pressed in the script editor window, beside std::stable_sort of the same keys.
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/forms/Keys.h"
#include "platform/modal/Modal.h"
#include "viewer/authoring/EditorWindowKeys.h"
#include "viewer/authoring/MoveSort.h"
#include "viewer/authoring/frmEdit.h"
#include "viewer/frmFont.h"
#include "viewer/authoring/PhotoLayout.h"
#include "viewer/authoring/PicturePrinting.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/LayoutBackground.h"
#include "viewer/authoring/PrintItems.h"
#include "viewer/render/PointerDrawing.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

QImage picture(int megapixels)
{
    // Width is picked per size and the height follows from the pixel count: 6 gives 3000x2000, 12
    // gives 4000x3000 and 24 gives 6000x4000. Any other argument falls through to the 6000 width.
    const int w = megapixels == 6 ? 3000 : megapixels == 12 ? 4000 : 6000;
    QImage image(w, megapixels * 1000000 / w, QImage::Format_RGB32); // 3:2, 4:3, 3:2
    image.fill(Qt::darkCyan);
    return image;
}

// The saved 15x10 page of a picture laid out in a 16000 x 13000 box, and the layout's geometry.
viewer::ComposedPage savedPage(const QImage &pic, viewer::LayoutGeometry *geometry = nullptr)
{
    viewer::PhotoLayout layout;
    layout.setPreset(viewer::PaperPreset::Photo15x10);
    viewer::PhotoLayoutInput in;
    // The picture is laid out at a fixed width of 8000 with its own aspect ratio; for 6 megapixels
    // the height is 8000*2000/3000, about 5333.3.
    in.imgWidth = 8000, in.imgHeight = 8000.0 * pic.height() / pic.width();
    in.boxWidth = 16000, in.boxHeight = 13000, in.scaleHeight = 13000, in.windowHeight = 14000;
    const viewer::LayoutGeometry g = viewer::DrawLayoutGeometry(layout, in, 0);
    // Copied out only when the caller asks; the gradient benchmark needs the page position and
    // picture width from it.
    if (geometry)
        *geometry = g;
    return viewer::ComposeSavedPage(layout, g, 600, pic.width());
}

void BM_ComposeSavedPage(benchmark::State &state)
{
    const QImage pic = picture(int(state.range(0)));
    // The page layout is worked out once, outside the loop, so only ComposePage is timed.
    const viewer::ComposedPage page = savedPage(pic);
    for (auto _ : state)
        benchmark::DoNotOptimize(viewer::ComposePage(page, pic, {QColor(Qt::white), {}}));
}
BENCHMARK(BM_ComposeSavedPage)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

// The same page with the kept gradient filled at the page's size and one framed pointer text drawn in.
void BM_ComposeSavedPageGradientAndText(benchmark::State &state)
{
    const QImage pic = picture(int(state.range(0)));
    viewer::LayoutGeometry g;
    const viewer::ComposedPage page = savedPage(pic, &g);
    viewer::ViewerState s;
    // The spec string and the separate gradient fields carry the same numbers (40, 60, 200 and
    // kind 2), so the two agree.
    s.PrintBackSpec = QStringLiteral("(F40|60|200|2)");
    s.GradRed = 40, s.GradGreen = 60, s.GradBlue = 200, s.GradKind = 2;
    // Page position and picture width come from savedPage's geometry, so the pointer and
    // background line up with the composed page.
    s.PageLeft = g.pageLeft, s.PageTop = g.pageTop, s.PrintPicW = g.picture.width();
    s.CurLine = QStringLiteral("/album/photo.jpg");
    // The pointer is placed 600 units right of and below the page's top-left corner.
    s.PrintItems = viewer::AppendPrintItem({}, QStringLiteral("$point (%1,%2) ($size=20) ($frame=15)")
                                                   .arg(g.pageLeft + 600).arg(g.pageTop + 600),
                                           QStringLiteral("Harbour at dawn\r\n"));
    viewer::render::LoadedPicture natural;
    natural.image = pic;
    // The loaded picture's size is given in units at 15 per pixel, the same factor passed to
    // ComposeItems below.
    natural.Width = pic.width() * 15.0, natural.Height = pic.height() * 15.0;
    viewer::render::PointerSurfaces surfaces;
    surfaces.img = &natural;
    surfaces.pause = [](int) {};
    // Rounds the page size to the nearest whole pixel by adding 0.5 before truncating; for
    // example, 1771.6 becomes 1772.
    const QSize size(int(page.size.width() + 0.5), int(page.size.height() + 0.5));
    for (auto _ : state) {
        // Background, composition and item drawing all run inside the loop, so the timing includes
        // the gradient fill and the pointer text.
        const viewer::PageBackground bg = viewer::LayoutPageBackground(s, size, QString());
        const QImage composed = viewer::ComposePage(page, pic, bg);
        benchmark::DoNotOptimize(viewer::ComposeItems(s, composed, page.picture.width() * 15, surfaces));
    }
}
BENCHMARK(BM_ComposeSavedPageGradientAndText)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_DrawImageOfThatSize(benchmark::State &state)
{
    const QImage pic = picture(int(state.range(0)));
    QImage target(pic.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // A new painter is made in each iteration and ended before the bits are read, so each
        // measurement covers one complete paint.
        QPainter painter(&target);
        painter.drawImage(QPointF(0, 0), pic);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_DrawImageOfThatSize)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

// Picture lines under sub-folders of the show's folder, in no order.
QString relativeList(int lines)
{
    QString s;
    for (int i = 0; i < lines; ++i)
        s += QStringLiteral("\\F%1\\picture%2.jpg\r\n").arg(i % 97).arg((i * 7919) % lines);
    return s;
}

QString pictureList(int lines)
{
    // Copies the relative list and roots every \F folder under an absolute album folder, keeping
    // the same scrambled order.
    return QString(relativeList(lines)).replace(QStringLiteral("\\F"), QStringLiteral("C:\\Album\\F"));
}

void BM_SortPictures(benchmark::State &state)
{
    const QString text = pictureList(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(viewer::SortPicturesByName(text));
}
BENCHMARK(BM_SortPictures)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_StableSortKeys(benchmark::State &state)
{
    const QStringList lines = pictureList(int(state.range(0))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    std::vector<QString> keys;
    for (const QString &l : lines)
        keys.push_back(l.mid(l.lastIndexOf(QLatin1Char('\\'))));
    for (auto _ : state) {
        // The keys are copied in each iteration so every sort starts from the same unsorted order;
        // the copy is timed along with the sort.
        std::vector<QString> copy = keys;
        std::stable_sort(copy.begin(), copy.end(),
                         [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        benchmark::DoNotOptimize(copy.data());
    }
}
// F12 pressed in the script editor window: the chooser answered, the sorted text loaded back into the editor.
void BM_F12SortInEditor(benchmark::State &state)
{
    // A $PATH: header plus the relative lines gives range+1 lines, which the check after the loop
    // depends on.
    const QString text = QStringLiteral("$PATH:\r\n") + relativeList(int(state.range(0)));
    modal::ScopedScript answers;
    // The scripted answer acts only when the opened form is the chooser: it selects position 2 and
    // double-clicks it, returning 1. For any other form it returns 0.
    answers->onForm = [](QWidget *form) {
        auto *list = qobject_cast<viewer::frmFont *>(form);
        if (!list)
            return 0;
        list->list()->SetStrPos(2); // "Sort pictures"
        list->ucList_DblClick();
        return 1;
    };
    viewer::frmEdit editor;
    editor.PrepareDisplay(true, QStringLiteral("/shows/album.q7m"), text, 0);
    editor.setWindowState(Qt::WindowNoState);
    editor.resize(1000, 700);
    editor.show();
    for (auto _ : state) {
        // Reloading the unsorted text is left out of the timing, so every F12 press sorts the same
        // input.
        state.PauseTiming();
        editor.ucEdit->Text(text);
        state.ResumeTiming();
        int key = forms::vbKeyF12;
        editor.keys->KeyDown(key, 0);
        benchmark::DoNotOptimize(editor.ucEdit->ListCount());
    }
    // After the last iteration the text must differ from the input and still hold range+1 lines,
    // the header plus every picture; otherwise the run is marked as failed.
    if (editor.ucEdit->Text() == text || editor.ucEdit->ListCount() != int(state.range(0)) + 1)
        state.SkipWithError("F12 did not sort the script");
}
// Iterations(3) fixes the repetition count instead of letting the library choose it.
BENCHMARK(BM_F12SortInEditor)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_StableSortKeys)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, because Qt picks the platform plugin at that point;
    // offscreen lets widgets be created without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the pointer texts are drawn on a picture box, a widget
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
