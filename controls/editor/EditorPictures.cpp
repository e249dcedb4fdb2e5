/*
 * Builds the editor's three built-in pictures in code with QPainter: a right-pointing arrow for
 * the current-line marker, a sheet with a folded corner for the default end picture, and a
 * paper-grain texture tile. Each call returns a new image. The first two are drawn antialiased on
 * a transparent background. The tile is opaque and its grain comes from a generator with a fixed
 * seed, so every call gives the same pixels.
 */
#include "controls/editor/EditorPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace editor {

QImage CurrentLineMarker()
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, so without this fill the area around the arrow
    // would show garbage instead of being transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    // The shaft runs from x 4 to 16 between y 10 and 22, and the head runs from (16,3) through the
    // tip at (29,16) to (16,29), so the arrow is centred on y 16 of the 32-pixel square.
    arrow.moveTo(4, 10);
    arrow.lineTo(16, 10);
    arrow.lineTo(16, 3);
    arrow.lineTo(29, 16);
    arrow.lineTo(16, 29);
    arrow.lineTo(16, 22);
    arrow.lineTo(4, 22);
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(255, 214, 0));
    p.setPen(QPen(QColor(120, 90, 0), 2));
    p.drawPath(arrow);
    return img;
}

QImage DefaultEndPicture()
{
    QImage img(69, 50, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet with a folded corner and a few text lines: the end of the text.
    QPainterPath sheet;
    sheet.moveTo(18, 4);
    sheet.lineTo(44, 4);
    sheet.lineTo(52, 12);
    sheet.lineTo(52, 46);
    sheet.lineTo(18, 46);
    sheet.closeSubpath();
    p.fillPath(sheet, QColor(250, 250, 240));
    p.setPen(QPen(QColor(110, 110, 130), 1.5));
    p.drawPath(sheet);
    // The crease of the folded corner runs from the cut at (44,4) down to (44,12) and across to
    // (52,12).
    p.drawPolyline(QPolygonF({QPointF(44, 4), QPointF(44, 12), QPointF(52, 12)}));
    p.setPen(QPen(QColor(70, 110, 200), 2));
    for (int i = 0; i < 4; ++i)
        p.drawLine(23, 18 + i * 6, i == 3 ? 36 : 47, 18 + i * 6);
    return img;
}

QImage TextureTile()
{
    // Opaque format with no fill, because the loop below sets every pixel.
    QImage img(119, 63, QImage::Format_RGB32);
    // A light paper grain, the same on every run.
    QRandomGenerator rng(1997);
    for (int y = 0; y < img.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // bounded(9) gives 0..8, so n is -4..4, and red moves by n / 2 (truncated) while green
            // and blue move by n; for example n = -3 gives (245, 240, 229).
            const int n = int(rng.bounded(9)) - 4;
            row[x] = qRgb(246 + n / 2, 243 + n, 232 + n);
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(228, 222, 205), 1));
    // Seven fibres drawn with the same generator, so they are fixed as well; each starts at a
    // random point and runs up to 12 pixels sideways and 4 up or down, and any part past the edge
    // is clipped.
    for (int i = 0; i < 7; ++i) {
        const double x = rng.bounded(119.0), y = rng.bounded(63.0);
        p.drawLine(QPointF(x, y), QPointF(x + rng.bounded(24.0) - 12, y + rng.bounded(8.0) - 4));
    }
    return img;
}

} // namespace editor
