/*
 * Turns the background style box, the colour palette and the page colour pick into background
 * settings. Plain colours are decimal colour numbers; gradient settings read "(F" r|g|b|style ")",
 * which PickSpec builds and StyleSpec re-styles by replacing what follows the last bar.
 * PaletteHitAt and DrawColourPalette share one layout of pic5: five columns (W-350)/5 wide with
 * 50-twip gaps, in two rows holding the plain colour and then styles 1 to 9, and a 170-twip column
 * of the 15 standard colours, each 115 twips tall, on the right.
 */
#include "viewer/authoring/BackStyle.h"

#include "platform/forms/PictureBox.h"
#include "platform/text/TextHelpers.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/PageLineEdit.h"
#include "viewer/render/Background.h"
#include "viewer/render/Effects.h"
#include "viewer/render/RenderMath.h"

#include <cmath>

namespace viewer::authoring {

namespace {

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int roundEven(double v)
{
    return int(std::nearbyint(v));
}

bool isWholeNumber(const QString &text)
{
    bool ok = false;
    // A sign is accepted but a decimal point is not: "12.5" fails.
    text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

QString StyleItem(int index)
{
    static const QStringList items = {
        QStringLiteral("Color"), QStringLiteral("B1"), QStringLiteral("G1"), QStringLiteral("R1"),
        QStringLiteral("B2"), QStringLiteral("G2"), QStringLiteral("R2"), QStringLiteral("B3"),
        QStringLiteral("G3"), QStringLiteral("R3"), QStringLiteral("Axis Rate"), QStringLiteral("Bl & Wh")};
    // An index outside 0..11 gives "".
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

QString PickSpec(qint32 colour, int style)
{
    if (style < 1)
        return QString::number(colour);
    qint32 r = 0, g = 0, b = 0;
    render::SplitRGB(colour, r, g, b);
    // Red 10, green 20, blue 30 with style 4 give "(F10|20|30|4)".
    return QStringLiteral("(F%1|%2|%3|%4)").arg(r).arg(g).arg(b).arg(style);
}

QString GetBackColorText(const QString &backSpec)
{
    if (backSpec.isEmpty())
        return QString();
    if (backSpec.startsWith(QLatin1String("(F"), Qt::CaseInsensitive)) {
        const auto g = render::ParseGradientSpec(backSpec);
        // A setting the parser rejects, or one without its fForm flag, is returned as it stands.
        if (!g || !g->fForm)
            return backSpec;
        return QString::number(forms::RGB(int(g->a), int(g->b), int(g->c)));
    }
    return backSpec;
}

QString StyleSpec(const QString &backSpec, int style)
{
    if (style < 1 || style > 9)
        return QString();
    if (backSpec.startsWith(QLatin1String("(F"), Qt::CaseInsensitive)) {
        const int bar = int(backSpec.lastIndexOf(QLatin1Char('|')));
        if (bar < 0)
            return QString();
        // "(F10|20|30|4)" with style 7 keeps everything up to the last bar and gives
        // "(F10|20|30|7)".
        return backSpec.left(bar + 1) + QString::number(style) + QLatin1Char(')');
    }
    if (!isWholeNumber(backSpec))
        return QString();
    qint32 colour = qint32(backSpec.trimmed().toLongLong());
    // Numbers 0 to 15 are taken as standard colour numbers, so "12" means QBColor 12, not the
    // decimal colour 12.
    if (colour >= 0 && colour <= 15)
        colour = qint32(forms::QBColor(colour));
    return BackSpecForColor(colour, style);
}

double XRateAnswer(const QString &answer, double x)
{
    if (answer.isEmpty())
        return x;
    // A comma counts as the decimal point: "1,5" gives 1.5.
    const double v = vb::Val(QString(answer).replace(QLatin1Char(','), QLatin1Char('.')));
    // Values of 0.1 or less, zero and negatives included, become 1.
    return v <= 0.1 ? 1 : v;
}

QString BlackWhiteAnswer(const QString &answer)
{
    if (answer.size() != 1)
        return QString();
    // "y" counts as "Y"; any other single character gives "N".
    return answer.toUpper() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
}

PaletteHit PaletteHitAt(double x, double y, double innerWidth, double innerHeight, const QString &tag)
{
    PaletteHit hit;
    // Tag "0" or empty means no palette was drawn for a colour, so clicks are ignored.
    if (x <= 50 || y <= 50 || tag == QLatin1String("0") || tag.isEmpty())
        return hit;
    if (x <= innerWidth - 170) {
        // With inner width 1350, w is 200 and the bounds are 300, 550, 800, 1050; x 320 falls in
        // column 2, and the gap after each cell counts to that cell.
        const int w = roundEven((innerWidth - 350) / 5);
        int c = 5;
        for (int i = 1; i <= 5; ++i) {
            if (x < i * w + (i + 1) * 50) {
                c = i;
                break;
            }
        }
        // Upper row gives list indexes 0..4 (plain colour, styles 1..4); the lower row gives 5..9.
        const bool upper = y <= roundEven(innerHeight / 2);
        hit.kind = PaletteHit::Style;
        hit.index = upper ? c - 1 : c + 4;
        return hit;
    }
    // Each standard colour box is 115 twips tall from the top: y 240 gives colour 3.
    const int n = int(y / 115) + 1;
    if (n > 15)
        return hit;
    hit.kind = PaletteHit::Colour;
    hit.index = n;
    return hit;
}

QString DrawColourPalette(ViewerState &s, forms::PictureBox &pic5, qint32 colour)
{
    // The box is cleared first, so black leaves it empty and the "0" tag makes PaletteHitAt ignore
    // clicks.
    pic5.Cls();
    if (colour == 0)
        return QStringLiteral("0");
    const double W = pic5.ScaleWidth(), H = pic5.ScaleHeight();
    const int w = roundEven((W - 350) / 5);
    // Two rows with 50 twips above, between and below them.
    const int h = roundEven((H - 150) / 2);
    pic5.Line(50, 50, 50 + w, 50 + h, forms::Color(colour), true, true);
    qint32 red = 0, green = 0, blue = 0;
    render::SplitRGB(colour, red, green, blue);
    for (int style = 1; style <= 9; ++style) {
        const int row = style <= 4 ? 1 : 2;
        const int col = style <= 4 ? style + 1 : style - 4;
        // Fresh copies of the components are passed for each style, so every style starts from the
        // picked colour.
        qint32 r = red, g = green, b = blue;
        // A cell's corner is (col-1)*w + col*50 across: with w 200, column 2 starts at 250.
        render::FillGradient(s, pic5, r, g, b, style, (col - 1) * w + col * 50, (row - 1) * h + row * 50, w, h);
    }
    // The standard colours start at the top edge, not 50 twips down like the style cells.
    const int x = roundEven(W - 170);
    for (int i = 1; i <= 15; ++i)
        pic5.Line(x, (i - 1) * 115, x + 170, i * 115, forms::QBColor(i), true, true);
    return QString::number(colour);
}

forms::Color PickColour(const forms::PictureBox &pic, double x, double y, bool &ok)
{
    // Clicks within 30 twips of the left or top edge give ok false and colour 0.
    ok = x > 30 && y > 30;
    return ok ? pic.Point(x, y) : 0;
}

} // namespace viewer::authoring
