// The pointers of a page drawn on pic: the walk over the page's block, text labels in a measuring and a drawing
// pass (frame, fly-in, lines, hit test, extents), picture pointers with their frame and tiles, the place mark
// and the highlight rectangle.
#pragma once
#include "viewer/render/PageSurfaces.h"

#include <QRectF>
#include <QString>
#include <functional>

namespace forms {
class PictureBox;
}
namespace viewer {
struct ViewerState;
}

namespace viewer::render {

struct PointerSurfaces {
    forms::PictureBox *pic = nullptr;
    forms::PictureBox *pic4 = nullptr; // the fly-in box; none: no flight
    const LoadedPicture *img = nullptr; // the page picture at its natural size
    LoadedPicture img1;                 // the picture of picture pointers
    QString img1Tag = QStringLiteral(" ");
    QRectF shape2; // the highlight and selection marker
    double formWidth = 0;   // the window's inner width (the fly-in box is parked beyond it)
    double screenWidth = 0; // twips
    bool printLayout = false; // the photo and print panel is shown
    QString programFolder;
    // A timed wait of the fly-in: the window keeps painting and serving ticks and clicks meanwhile.
    std::function<void(int ms)> pause;
    std::function<void()> pumpEvents;
};

// Tiles "C x R" ("*" or "X" too) of a picture pointer: the columns and rows whose copies touch the box
// [0, limit); copies step size - 20 so neighbours overlap by 20. Empty (first > last) when none does.
struct TileSpan {
    qint64 first = 1, last = 0;
};
bool ReadTileCount(const QString &tileSpec, qint64 &columns, qint64 &rows);
TileSpan VisibleTiles(double origin, double size, qint64 count, double limit);

void ShowPointers(ViewerState &s, PointerSurfaces &p, bool selectMode);
// text loses a leading character 2 and then character 1.
void DrawPointer(ViewerState &s, PointerSurfaces &p, QString &text, const QString &line, bool selectMode,
                 bool highlight);

} // namespace viewer::render

namespace viewer::render {
// A pause of ms milliseconds in which the window paints and serves its ticks and clicks (no blocking sleep).
void TimedWait(int ms);
} // namespace viewer::render
