/*
 * Computes the photo and print tool's layout without any window. PhotoLayout holds the paper,
 * offsets, scale and pointer items; step changes them or asks for an align mode, and
 * DrawLayoutGeometry runs FitLayout, applies that mode and answers the screen rectangles.
 * PrintLayoutPage and ComposeSavedPage map the same offsets, taken relative to the page, onto the
 * printer and the saved bitmap. The remaining functions parse the Chr(1) item list, name the saved
 * page and plan the zoomed prints.
 */
#include "viewer/authoring/PhotoLayout.h"

#include "platform/text/TextHelpers.h"
#include "viewer/authoring/SpecNumber.h"

#include <QChar>
#include <QLineF>
#include <algorithm>
#include <cmath>

namespace viewer {

namespace {
const QString CRLF = QStringLiteral("\r\n");
// Chr(1) ends each pointer item in printItems.
const QChar ItemEnd(1);

// The leading whole number of a text; 0 when none.
long WholeNumber(const QString &text)
{
    // The cast truncates toward zero.
    return static_cast<long>(vb::Val(text));
}
} // namespace

void PhotoLayout::setPreset(PaperPreset preset)
{
    switch (preset) {
    case PaperPreset::Photo15x10:
        paperWidth = 15, paperHeight = 10, printZoom = 1, paperName = QStringLiteral("15x10");
        break;
    case PaperPreset::Cover12x12:
        paperWidth = 12, paperHeight = 12, printZoom = 1, paperName = QStringLiteral("12x12");
        break;
    case PaperPreset::A4:
        // A4's sizes are kept small for the screen layout; printZoom scales them back up when
        // printing, as PrintLayoutPage multiplies W and H by it.
        paperWidth = 210.0 / 25, paperHeight = 295.0 / 25, printZoom = 210.0 / 88, paperName = QStringLiteral("A4");
        break;
    }
    background = false;
    reset();
}

void PhotoLayout::reset()
{
    offsetX = offsetY = 0;
    scale = 1;
    printItems.clear();
    // The first step after a reset only aligns, without moving or scaling.
    alignOnNextPress = true;
}

void PhotoLayout::exitTool()
{
    offsetX = offsetY = 0;
    scale = 1;
    background = false;
}

int PhotoLayout::step(LayoutStep kind, bool shift)
{
    // Indexed in LayoutStep order: both size steps ask for the fit (5), left 3, right 4, up 1,
    // down 2, the modes DrawLayoutGeometry handles.
    static constexpr int alignMode[] = {5, 5, 3, 4, 1, 2};
    const int index = static_cast<int>(kind);
    if (alignOnNextPress) {
        alignOnNextPress = false;
        return alignMode[index];
    }
    // Shift halves the step: 0.5% and 20 twips instead of 1% and 40.
    const double factor = shift ? 1.005 : 1.01;
    const double move = shift ? 20 : 40;
    switch (kind) {
    case LayoutStep::SizeDown: scale /= factor; break;
    case LayoutStep::SizeUp: scale *= factor; break;
    case LayoutStep::MoveLeft: offsetX -= move; break;
    case LayoutStep::MoveRight: offsetX += move; break;
    case LayoutStep::MoveUp: offsetY -= move; break;
    case LayoutStep::MoveDown: offsetY += move; break;
    }
    return 0;
}

QString PhotoLayout::tip(LayoutStep kind) const
{
    switch (kind) {
    case LayoutStep::SizeDown:
    case LayoutStep::SizeUp: return SpecNumber(scale, 6);
    case LayoutStep::MoveLeft:
    case LayoutStep::MoveRight: return SpecNumber(offsetX, 6);
    case LayoutStep::MoveUp: return SpecNumber(offsetY, 6);
    case LayoutStep::MoveDown: return alignOnNextPress ? QStringLiteral("00") : SpecNumber(offsetY, 6);
    }
    return {};
}

LayoutGeometry FitLayout(const PhotoLayout &layout, const PhotoLayoutInput &in)
{
    LayoutGeometry g;
    g.W = layout.paperWidth * TwipsPerCm;
    g.H = layout.paperHeight * TwipsPerCm;
    const bool measurable = in.imgWidth > 0 && in.imgHeight > 0;
    if (measurable) {
        // The picture is first fitted to the page width, keeping its ratio: paper 15x10 gives W
        // 8505 and H 5670, and a 3000 x 2000 picture then becomes 8505 x 5670.
        const double r = in.imgWidth / g.W;
        g.picW = in.imgWidth / r;
        g.picH = in.imgHeight / r;
    }
    g.margin = layout.paperName == QLatin1String("A4") ? 0 : 500;
    // On paper 14 or 15 wide, a picture that is not wider than tall by over 200 twips turns the
    // page upright and is refitted to the page height.
    if ((layout.paperWidth == 14 || layout.paperWidth == 15) && in.imgWidth - 200 < in.imgHeight) {
        g.W = layout.paperHeight * TwipsPerCm;
        g.H = layout.paperWidth * TwipsPerCm;
        g.turned = true;
        // The turned page shrinks by 0.89 when it is taller than the window height less 900.
        if (in.windowHeight - 900 < g.H) {
            g.W *= 0.89;
            g.H *= 0.89;
        }
        if (measurable) {
            const double r = in.imgHeight / g.H;
            g.picW = in.imgWidth / r;
            g.picH = in.imgHeight / r;
        }
    }
    // x0 centres the page in the box; y0 also keeps 1200 twips free at the bottom, and drops to
    // 150 when under 200.
    g.x0 = (std::floor(in.boxWidth) - g.W) / 2;
    g.y0 = (std::floor(in.boxHeight) - 1200 - g.H) / 2;
    if (g.y0 < 200)
        g.y0 = 150;
    // dx and dy place the page inside the fitted picture's box, so the page's left edge is x0 +
    // dx.
    g.dx = (g.picW - g.W) / 2;
    g.dy = (g.picH - g.H) / 2;
    return g;
}

long MarginMarkInset(const QString &paperName, const QString &marginText, double W, double H)
{
    const double mm = vb::Val(marginText);
    if (!(mm > 0))
        return 0;
    // n is the larger number of an "AxB" paper name, 30 when the name has no such form, and a
    // value over 100 is divided by 10: "210x297" gives 30.
    const double L = std::max(W, H);
    long n = 30;
    const int x = paperName.indexOf(QLatin1Char('x'));
    if (x > 0)
        n = std::max(WholeNumber(paperName.left(x)), WholeNumber(paperName.mid(x + 1)));
    if (n > 100)
        n = std::lround(n / 10.0);
    if (n <= 0)
        return 0; // "0x0": no length to measure against
    // Example: paper 15x10 with W 8505 and a 5 mm margin gives n 15 and 8505 / (150 / 5) = 283.5,
    // rounded to 284.
    return std::lround(L / ((n * 10.0) / mm));
}

LayoutGeometry DrawLayoutGeometry(PhotoLayout &layout, const PhotoLayoutInput &in, int mode)
{
    // An empty margin text is written back as "0".
    if (layout.marginText.isEmpty())
        layout.marginText = QStringLiteral("0");
    LayoutGeometry g = FitLayout(layout, in);
    const double W = g.W, H = g.H, picW = g.picW, picH = g.picH;
    switch (mode) {
    // Modes 1 to 4 put an edge of the picture on the page's: 1 top (offsetY = dy), 2 bottom, 3
    // left, 4 right; 2 and 4 subtract the scaled picture's overhang so its far edge meets the
    // page's.
    case 1: layout.offsetY = (picH - H) / 2; break;
    case 2: layout.offsetY = (picH - H) / 2 - (picH * layout.scale - H); break;
    case 3: layout.offsetX = (picW - W) / 2; break;
    case 4: layout.offsetX = (picW - W) / 2 - (picW * layout.scale - W); break;
    case 5:
        // The fit is skipped with a background or without a measured picture.
        if (layout.background || picW <= 0 || picH <= 0)
            break;
        // A page that is not turned fits by height when the paper is 15 wide or the picture is not
        // landscape; otherwise the picture fits by width.
        if ((layout.paperWidth == 15 || picW <= picH) && !g.turned) {
            layout.scale = H / picH;
            layout.offsetY = (picH - H) / 2;
            layout.offsetX = (W - layout.scale * picW) / 2;
        } else {
            layout.scale = W / picW;
            layout.offsetX = (picW - W) / 2;
            layout.offsetY = (H - layout.scale * picH) / 2;
        }
        break;
    default: break;
    }
    // The page's corner is first kept at least 100 twips into the box.
    if (g.x0 + g.dx < 100)
        g.x0 = 100 - g.dx;
    if (g.y0 + g.dy < 100)
        g.y0 = 100 - g.dy;
    const double excess = (g.y0 + g.dy + H) - in.scaleHeight + 200;
    if (excess > 0)
        g.y0 = -excess;
    // With a background, the fit centres the picture on the page at its current scale instead of
    // rescaling it.
    if (layout.background && mode == 5) {
        layout.offsetX = (W - picW * layout.scale) / 2 + g.dx;
        layout.offsetY = (H - picH * layout.scale) / 2 + g.dy;
    }
    g.picture = QRectF(g.x0 + layout.offsetX, g.y0 + layout.offsetY, picW * layout.scale, picH * layout.scale);
    g.pageLeft = std::lround(g.x0 + g.dx);
    g.pageTop = std::lround(g.y0 + g.dy);
    g.page = QRectF(g.pageLeft, g.pageTop, W, H);
    // The outline starts 25 twips out and is 70 wider and 50 taller than the page.
    g.outline = QRectF(g.pageLeft - 25, g.pageTop - 25, W + 70, H + 50);
    if (const long d = MarginMarkInset(layout.paperName, layout.marginText, W, H); d > 0)
        g.marginMark = QRectF(g.pageLeft + d, g.pageTop + d, W - 2 * d, H - 2 * d);
    // Any drawing ends the align state, so the next step moves or scales.
    layout.alignOnNextPress = false;
    return g;
}

PrintedPage PrintLayoutPage(const PhotoLayout &layout, const LayoutGeometry &g)
{
    PrintedPage p;
    p.W = g.W * layout.printZoom;
    p.H = g.H * layout.printZoom;
    p.margin = g.margin;
    const double m = g.margin, W = p.W, H = p.H, z = layout.printZoom;
    p.page = QRectF(m, m, W, H);
    // Offsets are taken relative to the page (offsetX - dx) before the zoom, and the margin shifts
    // everything in from the printable origin.
    p.picture = QRectF((layout.offsetX - g.dx) * z + m, (layout.offsetY - g.dy) * z + m, g.picW * layout.scale * z,
                       g.picH * layout.scale * z);
    p.pointerWidth = g.picW * layout.scale * z;
    // Four white strips around the page hide whatever part of the picture reaches past it.
    p.whiteCovers = {QRectF(0, 0, m, H + 2000), QRectF(W + m, 0, 4000, H + 2000), QRectF(0, 0, W + 3500, m),
                     QRectF(0, H + m, W + 4000, 2500)};
    // Corner marks are drawn at 500, the non-A4 margin, with 80-twip ticks; A4, 8.4 wide with
    // margin 0, gets none.
    if (layout.paperWidth >= 9 && m > 0) {
        const double r = W + 500, b = H + 500;
        p.cornerMarks = {QLineF(500, 500, 580, 500), QLineF(500, 500, 500, 580), QLineF(r, 500, r - 80, 500),
                         QLineF(r, 500, r, 580),     QLineF(500, b, 580, b),     QLineF(500, b, 500, b - 80),
                         QLineF(r, b, r - 80, b),    QLineF(r, b, r, b - 80)};
    }
    return p;
}

ComposedPage ComposeSavedPage(const PhotoLayout &layout, const LayoutGeometry &g, double boxHeight, double imgPixelWidth)
{
    ComposedPage c;
    const double drawnW = g.picW * layout.scale, drawnH = g.picH * layout.scale;
    if (drawnW <= 0 || drawnH <= 0)
        return c;
    // factor first maps the drawn height onto boxHeight, then rises when that would render the
    // picture at fewer pixels than its own width: drawn 8505 x 5670 in a 400 box gives about
    // 0.0705 and 600 pixels wide, and a 3000-pixel picture raises the factor fivefold.
    c.factor = boxHeight / drawnH;
    const double k = imgPixelWidth / (drawnW * c.factor);
    if (k > 1)
        c.factor *= k; // never coarser than the picture itself
    c.size = QSizeF(g.W * c.factor, g.H * c.factor);
    c.picture = QRectF((layout.offsetX - g.dx) * c.factor, (layout.offsetY - g.dy) * c.factor, drawnW * c.factor,
                       drawnH * c.factor);
    return c;
}

QStringList PrintItemList(const QString &printItems)
{
    QStringList items;
    qsizetype from = 0;
    while (from < printItems.size()) {
        const qsizetype end = printItems.indexOf(ItemEnd, from);
        // The walk also ends at an item with no Chr(1) after it; items past the end are never
        // returned.
        if (end < 0 || end - from + 1 <= 3)
            break;
        items << printItems.mid(from, end - from);
        from = end + 1;
    }
    return items;
}

PrintItemParts SplitPrintItem(const QString &item)
{
    const qsizetype crlf = item.indexOf(CRLF);
    // An options line shorter than 3 characters counts as no head.
    if (crlf < 3)
        return {};
    return {item.left(crlf + 2), item.mid(crlf + 2)};
}

QString PrintItemRemovalList(const QString &printItems)
{
    QString list;
    for (const QString &item : PrintItemList(printItems)) {
        const PrintItemParts parts = SplitPrintItem(item);
        if (parts.head.isEmpty())
            continue;
        // CR LF inside the text turns into blanks so each item fits on one popup line.
        list += QString(parts.text).replace(CRLF, QStringLiteral(" ")).trimmed() + CRLF;
    }
    return list.size() < 2 ? QString() : list;
}

QString RemovePrintItem(const QString &printItems, const QString &answer)
{
    if (answer.size() < 3)
        return printItems;
    // The first two characters without "|" must compare above "0" as text; "0|..." or an empty
    // number leaves the list as it is.
    const QString number = answer.left(2).remove(QLatin1Char('|'));
    if (!(number > QLatin1String("0")))
        return printItems;
    // Without "|", indexOf gives -1 and left takes the whole answer.
    const long n = WholeNumber(answer.left(answer.indexOf(QLatin1Char('|'))));
    QString kept;
    long count = 0;
    // Items are counted from 1 and only the n-th is dropped; a number past the end keeps them all.
    // The rebuilt list holds just the items the walk reached, each ended with Chr(1).
    for (const QString &item : PrintItemList(printItems))
        if (++count != n)
            kept += item + ItemEnd;
    return kept;
}

QString ProposedSaveName(const QString &pageLine, const QString &paperName)
{
    QString name = pageLine;
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot counts as the extension only after the last separator; slash stays valid after the
    // change, which only touches text behind it. "C:\Pics\a.jpg" on 15x10 gives
    // "C:\Pics\15x10_a.BMP".
    if (dot >= 1 && dot > slash)
        name = name.left(dot + 1) + QStringLiteral("BMP");
    else
        name += QStringLiteral(".BMP");
    if (slash >= 2)
        name = name.left(slash + 1) + paperName + QLatin1Char('_') + name.mid(slash + 1);
    return name;
}

SaveName FreeSaveName(const QString &answered, const std::function<bool(const QString &)> &exists)
{
    SaveName out{answered, false};
    // Trace: when answered exists, "_1.BMP" is tried, then "_2" up to "_8"; when "_8" exists too
    // the loop stops with that name and askOverwrite set. The last four characters of answered are
    // replaced each time.
    for (int count = 1; exists(out.name); ++count) {
        if (count >= 9) {
            out.askOverwrite = true;
            break;
        }
        out.name = answered.left(std::max<qsizetype>(0, answered.size() - 4)) + QLatin1Char('_') +
                   QString::number(count) + QStringLiteral(".BMP");
    }
    return out;
}

QRectF FittedPrintRect(int w, int h)
{
    if (w <= 0 || h <= 0)
        return {};
    const double ratio = double(w) / h;
    // Upright or square pictures get a 9600-tall rect at (1300, 900); wider ones a 10200-wide rect
    // at (1100, 900).
    if (ratio <= 1)
        return QRectF(1300, 900, ratio * 9600, 9600);
    return QRectF(1100, 900, 10200, 10200 / ratio);
}

ZoomedPrint ZoomedPrintPlan(int w, int h, double zoom)
{
    ZoomedPrint plan;
    if (w <= 0 || h <= 0 || !(zoom > 0) || !std::isfinite(zoom))
        return plan;
    const double ratio = double(w) / h;
    double width, height;
    if (ratio > 1) {
        width = zoom * 11200;
        height = width / ratio;
    } else {
        // An upright picture is first fitted to 16000 tall, then capped at 11200 wide, and zoomed
        // last.
        height = 16000;
        width = ratio * 16000;
        if (width > 11200) {
            const double k = width / 11200;
            width = 11200;
            height = 16000 / k;
        }
        width *= zoom;
        height *= zoom;
    }
    plan.size = QSizeF(width, height);
    plan.origins << QPointF(100, 100);
    // Each size past one page adds an origin shifted back by a page, tiling up to 2 x 2: zoom 1.5
    // on 2000 x 1000 gives 16800 x 8400 and two origins.
    if (width > 11300)
        plan.origins << QPointF(-11100, 100);
    if (height > 16100)
        plan.origins << QPointF(100, -15900);
    if (width > 11300 && height > 16100)
        plan.origins << QPointF(-11100, -15900);
    return plan;
}

int PrintCountFromAnswer(const QString &answer)
{
    if (answer.trimmed().isEmpty())
        return 0;
    const double n = vb::Val(answer);
    if (n < 1)
        return 1000; // the whole show: the loop ends when the show stops moving on
    // Larger answers are capped at 1e9, and the cast truncates toward zero.
    return n > 1e9 ? 1000000000 : static_cast<int>(n);
}

} // namespace viewer
