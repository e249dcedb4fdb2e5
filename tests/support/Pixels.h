// Counting the pixels a control drew in one colour.
#pragma once
#include <QColor>
#include <QImage>
#include <QRect>

namespace testsupport {

// Pixels of exactly colour within area (clipped to the image).
inline int CountColour(const QImage &img, const QRect &area, const QColor &colour)
{
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixelColor(x, y) == colour;
    return n;
}

} // namespace testsupport
