/*
 * Draws a vertical gradient on a picture box and turns a box's image to pure black and white.
 * FillGradient gets the axis, variant and start value from GradientOf and one value per twip row
 * from GradientValues. It then collapses those values onto pixel rows and draws each row as a
 * horizontal line.
 */
#include "viewer/render/Effects.h"

#include "viewer/ViewerState.h"
#include "viewer/render/RenderMath.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"

#include <QImage>
#include <cstdlib>

namespace viewer::render {

GradientKind GradientOf(qint32 kind)
{
    GradientKind g;
    if (kind > 3) {
        // Example: kind 7 gives times 2, so variant 3 and axis 1 (blue); kind 5 gives variant 2
        // and axis 2. Kinds up to 3, including zero and negatives, keep variant 1.
        const qint32 times = (kind - 1) / 3;
        g.variant = 1 + times;
        g.axis = kind - 3 * times;
    } else {
        g.axis = kind;
    }
    g.C = g.variant == 2 ? 150 : g.variant == 3 ? -150 : 200;
    return g;
}

std::vector<int> GradientValues(const GradientKind &g, qint32 top, qint32 y1)
{
    std::vector<int> values;
    const qint64 L = qint64(y1) - top;
    if (L <= 0)
        return values;
    values.reserve(size_t(L + 1));
    qint64 k = 0;
    const double half = double(L) / 2;
    for (qint64 y = top; y <= y1; ++y) {
        const qint64 d = y - top;
        // Variant 2 climbs over the whole height; the others climb to the middle and then retrace
        // k downward. For L = 4, k runs 0, 1, 1, 0, -1.
        if (double(d) < half || g.variant == 2) {
            k = d;
            values.push_back(std::abs(g.C) - IntDiv(double(k) * g.C, double(L)));
        } else {
            values.push_back(std::abs(g.C) - IntDiv(double(k) * g.C, double(L)));
            --k;
        }
    }
    return values;
}

namespace {

int clampByte(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

} // namespace

void FillGradient(ViewerState &s, forms::PictureBox &box, qint32 &red, qint32 &green, qint32 &blue, qint32 kind,
                  qint32 left, qint32 top, qint32 width, qint32 height)
{
    // Stored first, so the state keeps the request even when the fill ends early.
    s.GradRed = red;
    s.GradGreen = green;
    s.GradBlue = blue;
    s.GradKind = kind;
    try {
        const GradientKind g = GradientOf(kind);
        double x0 = left, x1 = double(left) + width;
        qint32 y1 = 0;
        if (width > 0) {
            y1 = RoundLong(double(top) + height);
        } else {
            // Width 0 fills the whole box, but it still starts at the given top.
            x0 = -10;
            x1 = RoundLong(box.ScaleWidth());
            y1 = RoundLong(box.ScaleHeight());
        }
        qint32 &varying = g.axis == 2 ? green : g.axis == 3 ? red : blue;
        // Writes through the caller's reference.
        varying = g.C;
        const std::vector<int> values = GradientValues(g, top, y1);
        if (values.empty())
            return;
        // Band y covers (y - 1 .. y + 1) twips; the last band over a pixel row gives that row its colour.
        const int firstRow = forms::TwipsToPixels(double(top) - 1);
        const int lastRow = forms::TwipsToPixels(double(y1) + 1);
        // Rows that no band reaches stay -1, which clamps to 0.
        std::vector<int> rowValue(size_t(lastRow - firstRow + 1), -1);
        for (size_t i = 0; i < values.size(); ++i) {
            const double y = double(top) + double(i);
            for (int r = forms::TwipsToPixels(y - 1); r <= forms::TwipsToPixels(y + 1); ++r)
                rowValue[size_t(r - firstRow)] = values[i];
        }
        for (size_t i = 0; i < rowValue.size(); ++i) {
            const int v = clampByte(rowValue[i]);
            // The other two components are clamped from the arguments, so out-of-range inputs
            // still give a valid colour.
            int r = clampByte(red), gr = clampByte(green), b = clampByte(blue);
            (g.axis == 2 ? gr : g.axis == 3 ? r : b) = v;
            const double y = double(firstRow + int(i)) * forms::TwipsPerPixel;
            box.Line(x0, y, x1, y, forms::RGB(r, gr, b), true, true);
        }
    } catch (const RenderFault &e) {
        qCInfo(lcRender) << "gradient fill ended:" << e.what();
    }
}

void MakeBlackWhite(ViewerState &s, forms::PictureBox &pic)
{
    s.BlackWhite = false;
    pic.TransformImage([](QImage &img) {
        // RGB32 lets each scan line be read as QRgb values below.
        if (img.format() != QImage::Format_RGB32)
            img = img.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                // Nearer to black than to white in RGB distance: the sum of the components below 382.5.
                const QRgb c = row[x];
                row[x] = qRed(c) + qGreen(c) + qBlue(c) <= 382 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            }
        }
    });
}

} // namespace viewer::render
