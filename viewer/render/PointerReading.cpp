/*
 * Reads a pointer's line and text into a PointerSpec and turns its coordinates into positions on
 * pic. DrawPointer first strips the prefix characters with TakePointerPrefix, passes the prefix to
 * ReadPointer and then to PlacePointer with a PointerPlacement of the page's picture and print
 * values, and finally calls PlaceMarkLines for the line to a marked place. Coordinates are page
 * picture pixels when the page has a picture line, 10000ths of the canvas otherwise, and are moved
 * and scaled from the print origin in the print layout.
 */
#include "viewer/render/PointerReading.h"

#include "viewer/player/PageOptions.h"
#include "viewer/render/RenderMath.h"

#include <cmath>

namespace viewer::render {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// px "," py of a place; a place without "," is a fault, as the line cannot be read.
QPointF readPlace(const QString &placeSpec)
{
    // The fault reaches DrawPointer, which leaves the pointer undrawn.
    const int comma = placeSpec.indexOf(QLatin1Char(','));
    if (comma < 0)
        throw RenderFault("pointer place without a comma");
    return {ValDot(placeSpec.left(comma).trimmed()), ValDot(placeSpec.mid(comma + 1).trimmed())};
}

} // namespace

// The size is meant for a box 10530 high and scaled to boxHeight: "16" on a box of 5265 gives 8;
// text that is no number, or a fault while reading it, gives 16.
qint32 ScaleFontSize(const QString &sizeText, int boxHeight)
{
    if (!IsNumberText(sizeText))
        return 16;
    try {
        return RoundLong(ValDot(sizeText) * boxHeight / 10530.0);
    } catch (const RenderFault &) {
        return 16;
    }
}

PointerPrefix TakePointerPrefix(QString &text)
{
    PointerPrefix p;
    // Character 2 is taken before character 1, so a text carries both only in that order.
    if (text.startsWith(QChar(2))) {
        p.printMode = true;
        text.remove(0, 1);
    }
    if (text.startsWith(QChar(1))) {
        p.scaledItem = true;
        text.remove(0, 1);
    }
    // "CR:" matches in any case and stays in the text; ReadPointer drops it.
    p.ellipseFrame = text.left(3).toUpper() == QStringLiteral("CR:");
    return p;
}

PointerSpec ReadPointer(const QString &pointerText, const QString &pointerLine, const PointerPrefix &prefix,
                        const PointerContext &ctx)
{
    PointerSpec p;
    // The first six characters of the line are skipped, and parentheses count as braces, so
    // "(x,y)" reads like "{x,y}".
    QString options = pointerLine.mid(6).trimmed();
    options.replace(QLatin1Char('('), QLatin1Char('{')).replace(QLatin1Char(')'), QLatin1Char('}'));
    p.textRest = pointerText;
    if (prefix.ellipseFrame) {
        p.textRest = p.textRest.mid(3);
        // star is 1-based, so one to four characters must come before "*": "40*20" followed by CR
        // LF gives n 40 and m 20, and the text becomes one row of two spaces.
        const int star = p.textRest.indexOf(QLatin1Char('*')) + 1;
        if (star > 1 && star < 6) {
            QString mText = p.textRest.mid(star);
            mText.remove(kCrLf);
            const QString nText = p.textRest.left(star - 1);
            if (IsNumberText(mText) && IsNumberText(nText)) {
                p.shapeN = WholeOf(nText);
                p.shapeM = WholeOf(mText);
                p.textRest = QStringLiteral("  ") + kCrLf;
                p.shapeLabel = true;
            }
        }
    }
    // Trailing empty lines are cut back to one CR LF, so they add no rows.
    while (p.textRest.endsWith(kCrLf + kCrLf))
        p.textRest.chop(2);

    const int open = options.indexOf(QLatin1Char('{'));
    // Without "{", or without a "}" after at least one character, the pointer stays not ok and
    // DrawPointer stops.
    if (open < 0)
        return p;
    QString c = options.mid(open + 1).trimmed();
    if (c.indexOf(QLatin1Char('}')) < 1)
        return p;

    p.fontSize = 16;
    p.textColor = PaletteColor(12);
    p.moveSpec = GetOptionValue(options, QStringLiteral("$move="));
    p.fontName = GetOptionValue(options, QStringLiteral("$name="));
    // Any part of "DEFAULT" in any case, such as "def", picks the default font.
    if (QStringLiteral("DEFAULT").contains(p.fontName, Qt::CaseInsensitive))
        p.fontName = ctx.defaultFontName;
    const QString place = GetOptionValue(options, QStringLiteral("$place="));
    // A place starting with N means none; otherwise its first character is dropped before the
    // coordinates.
    if (!place.left(1).toUpper().startsWith(QLatin1Char('N')))
        p.placeSpec = place.mid(1);
    p.bold = GetOptionValue(options, QStringLiteral("$bold=")).startsWith(QLatin1Char('T'), Qt::CaseInsensitive);
    p.italic = GetOptionValue(options, QStringLiteral("$italic=")).startsWith(QLatin1Char('T'), Qt::CaseInsensitive);
    p.tileSpec = GetOptionValue(options, QStringLiteral("$RECT="));
    // A tile value shorter than three characters, as in "3x2", is ignored.
    if (p.tileSpec.size() < 3)
        p.tileSpec.clear();
    const QString size = GetOptionValue(options, QStringLiteral("$size="));
    if (!size.isEmpty())
        p.fontSize = WholeOf(size);
    if (p.shapeLabel)
        p.fontSize = 4;
    if (prefix.scaledItem)
        p.fontSize = RoundLong(p.fontSize * ctx.printPointerScale);
    const QString frame = GetOptionValue(options, QStringLiteral("$frame="));
    p.frameSpec = IsNumberText(frame) ? frame : QString();
    // A moving label without a numeric frame gets frame 16, for which DrawPointer paints no box
    // but still indents and flies the label in.
    if (!p.moveSpec.isEmpty() && p.frameSpec.isEmpty())
        p.frameSpec = QStringLiteral("16");
    const QString colour = GetOptionValue(options, QStringLiteral("$color="));
    if (!colour.isEmpty())
        p.textColor = TextColour(WholeOf(colour));

    c = c.left(c.indexOf(QLatin1Char('}')));
    const int comma = c.indexOf(QLatin1Char(','));
    if (comma < 0)
        return p;
    p.x = ValDot(c.left(comma).trimmed());
    const QString rest = c.mid(comma + 1).trimmed();
    const int second = rest.indexOf(QLatin1Char(','));
    p.ok = true;
    // Two values make a text label whose font scales with the box; a third value gives a picture
    // pointer's width.
    if (second < 0) {
        p.y = ValDot(rest);
        p.scaleFont = true;
        return p;
    }
    p.y = ValDot(rest.left(second).trimmed());
    // The width is zoomed, then taken in 1000ths of picBoxHeight: 200 at zoom 1 on a box of 6000
    // gives 1200; zero or less leaves a text label without font scaling.
    const double w = ValDot(rest.mid(second + 1).trimmed()) * ctx.pointerZoom;
    if (w > 0) {
        p.w = w * ctx.picBoxHeight / 1000.0;
        p.pictureMode = true;
    }
    return p;
}

bool NoPageLine(const QString &curLine)
{
    return curLine.size() < 2 || curLine.startsWith(QLatin1Char('$'));
}

bool PointerOffScreen(double x, const PointerPlacement &at, double screenWidth)
{
    if (at.printLayout || at.noPageLine)
        return false;
    // x is mapped into the shown picture as PlacePointer does, and counts as off screen past the
    // screen width plus 200.
    return Divide(x * at.picWidth, at.imgWidth) + at.picLeft > screenWidth + 200;
}

PointerPosition PlacePointer(const PointerSpec &setting, const PointerPrefix &prefix, const PointerPlacement &at)
{
    PointerPosition pos;
    pos.placeSpec = setting.placeSpec;
    pos.x = setting.x;
    pos.y = setting.y;
    // Without a page line x is in 10000ths of canvasHeight and y of pic's exact height, so x 5000
    // on a canvas of 9000 gives 4500.
    if (at.noPageLine) {
        pos.x = at.canvasHeight * setting.x / 10000.0;
        pos.y = at.picHeightExact * setting.y / 10000.0;
        if (pos.placeSpec.size() > 2) {
            const QPointF pl = readPlace(pos.placeSpec);
            pos.placeX = at.canvasHeight * pl.x() / 10000.0;
            pos.placeY = at.picHeightExact * pl.y() / 10000.0;
        }
    } else {
        if (!at.printLayout) {
            // Page picture pixels scale by the shown size over the natural size and shift by the
            // picture's offset; x also moves left by the measured right shift.
            pos.y = Divide(setting.y * at.picHeight, at.imgHeight) + at.picTop;
            pos.x = Divide(setting.x * at.picWidth, at.imgWidth) + at.picLeft - at.rightShift;
        } else {
            // Printed items move from the print origin and scale, with a margin of 500 unless the
            // paper is A4; scaled items do the same without the margin.
            if (prefix.printMode) {
                const double margin = at.paperName == QStringLiteral("A4") ? 0 : 500;
                pos.x = (pos.x - at.printOriginX) * at.printPointerScale + margin;
                pos.y = (pos.y - at.printOriginY) * at.printPointerScale + margin;
            }
            if (prefix.scaledItem) {
                pos.x = (pos.x - at.printOriginX) * at.printPointerScale;
                pos.y = (pos.y - at.printOriginY) * at.printPointerScale;
            }
        }
        // While animating outside design, a pointer up to 200 past the left or top edge is pulled
        // in to 30 or 10.
        if (!at.design && at.animate) {
            if (pos.x > -200 && pos.x < 10)
                pos.x = 30;
            if (pos.y > -200 && pos.y < 5)
                pos.y = 10;
        }
        if (pos.placeSpec.size() > 2) {
            const QPointF pl = readPlace(pos.placeSpec);
            pos.placeX = Divide(pl.x() * at.picWidth, at.imgWidth) + at.picLeft;
            pos.placeY = Divide(pl.y() * at.picHeight, at.imgHeight) + at.picTop;
        }
    }
    // A place within 100 of the pointer on both axes gets no mark.
    if (std::abs(pos.placeX - pos.x) < 100 && std::abs(pos.placeY - pos.y) < 100)
        pos.placeSpec.clear();
    return pos;
}

PlaceMark PlaceMarkLines(const PointerPosition &pos, double width, double height, bool framed, bool pictureMode)
{
    PlaceMark mark;
    if (pos.placeSpec.isEmpty())
        return mark;
    const QPointF place(pos.placeX, pos.placeY);
    mark.centre = place;
    // m matches the frame's extra size: 200 for framed text, 100 for a framed picture.
    const double m = framed ? (pictureMode ? 100 : 200) : 0;
    const double w = RoundLong(width);
    const double h = RoundLong(height);
    const double midY = pos.y + (h + m) / 2;
    // For x 1000, width 800, m 0 and placeX 3000, the elbow sits at 2100 at mid height and the
    // second line ends at 1800, the label's right edge.
    if (pos.x + w + 300 + m < pos.placeX) {
        const QPointF elbow(pos.x + w + 300 + m, midY);
        mark.lines = {QLineF(place, elbow), QLineF(elbow, elbow - QPointF(300 + m, 0))};
    } else if (pos.x - 300 - m > pos.placeX) {
        const QPointF elbow(pos.x - 300 - m, midY);
        mark.lines = {QLineF(place, elbow), QLineF(elbow, elbow + QPointF(300 + m, 0))};
    } else if (pos.y > pos.placeY) {
        mark.lines = {QLineF(place, QPointF(pos.x + (w + m) / 2, pos.y))};
    } else {
        mark.lines = {QLineF(place, QPointF(pos.x + (w + m) / 2, pos.y + h))};
    }
    return mark;
}

} // namespace viewer::render
