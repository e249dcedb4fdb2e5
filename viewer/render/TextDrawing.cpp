/*
 * Draws the text parts of a page on a PictureBox: rounded borders, a picture with its
 * "#"-separated text, font fitting and choice, and the comment box. DrawPageText and
 * DrawCommentBox also write results back to ViewerState, such as PageTextShown, the link area and
 * the window caption. The comment box runs commentPass once to measure and once to print when it
 * has a frame, with the pixel row y shared between the passes.
 */
#include "viewer/render/TextDrawing.h"

#include "viewer/ViewerState.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/RenderMath.h"

#include "platform/forms/PictureBox.h"
#include "platform/text/TextHelpers.h"

namespace viewer::render {

using namespace vb;

void DrawRoundedBorder(forms::PictureBox &pic, double x, double y, double width, double height, int colourNo)
{
    try {
        // The rectangle is drawn one twip in from its edge on every side, so width and height each
        // lose 2.
        const qint32 X = RoundLong(x + 1), Y = RoundLong(y + 1);
        const qint32 W = RoundLong(width - 2), H = RoundLong(height - 2);
        const forms::Color c = GetIndexColor(QString::number(colourNo));
        // Four filled 200-twip bars lie outside the edges. The corners are then filled by quarter
        // arcs whose radius runs from 198 down to 0 in steps of 2.
        pic.Line(X - 200, Y, X, Y + H, c, true, true);
        pic.Line(X + W, Y, X + W + 200, Y + H, c, true, true);
        pic.Line(X, Y - 200, X + W, Y, c, true, true);
        pic.Line(X, Y + H, X + W, Y + H + 200, c, true, true);
        pic.setDrawWidth(2);
        constexpr double pi = 3.1415f;
        for (int i = 1; i <= 100; ++i) {
            const double r = 200 - 2 * i;
            pic.Circle(X, Y, r, c, pi / 2, pi);
            pic.Circle(X + W, Y, r, c, 0.0, pi / 2);
            pic.Circle(X, Y + H, r, c, pi, 3 * pi / 2);
            pic.Circle(X + W, Y + H, r, c, 3 * pi / 2, 0.0);
        }
    } catch (const RenderFault &e) {
        qCInfo(lcRender) << "border ended:" << e.what();
    }
    pic.setDrawWidth(1);
}

int PageTextBreaks(const QString &pageText)
{
    // Example: "a#b#c#" has 3 hashes and ends in one, giving 2; "a#b" gives 1; an empty text gives
    // 0.
    int n = int(pageText.count(QLatin1Char('#')));
    if (pageText.endsWith(QLatin1Char('#')))
        --n;
    return n;
}

void DrawPageText(ViewerState &s, PageSurfaces &p, double x, double y, double width, double height)
{
    forms::PictureBox &pic = *p.pic;
    QString t = s.PageText;
    double left = 0, top = 0;
    // Texts with fewer than three breaks go in a white band under the picture; longer texts go in
    // a panel to its right.
    if (PageTextBreaks(t) < 3) {
        // The side inset m is x scaled by 700 / height. Example: x 1000 and height 7000 give m
        // 100.
        const double m = Divide(700, height) * x;
        // The picture stops 700 twips short of the bottom, leaving room for the white band drawn
        // just after.
        pic.PaintPicture(p.img.image, x + m, y, width - 2 * m, height - 700);
        s.PageTextShown = true;
        DrawRoundedBorder(pic, x + m, y, width - 2 * m, height, 0);
        pic.Line(x + m, y + height - 700, x + m + width - 2 * m, y + height, forms::vbWhite, true, true);
        pic.setFontSize(9);
        const double lh = pic.TextHeight(QStringLiteral("A"));
        left = x + m + lh + 150;
        top = RoundLong(y + height - 600);
    } else {
        // In the panel layout the picture starts at 500. The light panel runs from its right edge
        // R to 500 twips before the page width, with a 150-twip white strip at R.
        const double W = PicWidthOf(p);
        pic.PaintPicture(p.img.image, 500, y, width, height);
        s.PageTextShown = true;
        DrawRoundedBorder(pic, 500, y, W - 1000, height, 0);
        const qint32 R = RoundLong(500 + width);
        pic.Line(R, y, W - 500, y + height, forms::RGB(220, 213, 203), true, true);
        pic.Line(R, y - 200, R + 150, y + height + 200, forms::vbWhite, true, true);
        pic.setFontSize(12);
        left = R + 250;
        top = RoundLong(y + 50);
    }
    p.step(QStringLiteral("page text"));
    pic.setFontBold(true);
    pic.setForeColor(forms::vbBlack);
    // InStr is 1-based and returns 0 when there is no "#". Each segment before a "#" is printed,
    // and the next line starts one letter height plus 100 twips lower.
    for (;;) {
        pic.setCurrentX(left);
        pic.setCurrentY(top);
        const int hash = InStr(t, QStringLiteral("#"));
        if (hash == 0) {
            pic.Print(t);
            break;
        }
        pic.Print(Left(t, hash - 1));
        t = Mid(t, hash + 1);
        top += RoundLong(pic.TextHeight(QStringLiteral("A")) + 100);
    }
}

void FitTextFont(const ViewerState &s, forms::PictureBox &pic, const QString &text)
{
    const double limit = s.PicBoxWidth - 100;
    // The font size is only ever lowered, and stays lowered for the following lines. A line that
    // is still too wide at size 7 leaves the font at 7.
    for (const QString &line : text.split(QLatin1Char('#'))) {
        if (pic.TextWidth(line) <= limit)
            continue;
        for (int size = RoundLong(pic.FontSize()); size >= 7; --size) {
            pic.setFontSize(size);
            if (pic.TextWidth(line) <= limit)
                break;
        }
    }
}

void SetShowFont(const ViewerState &s, forms::PictureBox &pic, const QString &specText)
{
    QString setting = specText;
    // Only the part up to the first CRLF is trimmed. A setting with no line break is used as it
    // stands.
    const int br = InStr(setting, vbCrLf);
    if (br > 0)
        setting = Trim(Left(setting, br - 1));
    // The "DEF" test ignores letter case and looks only at the first three characters.
    pic.setFontName(UCase(Left(setting, 3)) == QLatin1String("DEF") ? s.DefaultFontName : setting);
}

int ScaleFontSize(const ViewerState &s, const QString &sizeText)
{
    try {
        if (!IsNumberText(sizeText))
            return 16;
        // Example: "14" gives 14 with PicBoxHeight 10530 and 7 with PicBoxHeight 5265. A text that
        // is not a number gives 16.
        return RoundLong(ValDot(sizeText) * s.PicBoxHeight / 10530);
    } catch (const RenderFault &) {
        return 16;
    }
}

namespace {

// One pass of the comment lines: measuring (frameColour not 0) or printing.
void commentPass(ViewerState &s, forms::PictureBox &pic, double H, qint64 frameColour, double &y, double &maxW)
{
    QString text = s.PictComment;
    // Each CRLF becomes one Chr(1), so every turn of the loop takes one comment line.
    text.replace(vbCrLf, Chr(1));
    for (;;) {
        pic.setForeColor(PaletteColor(0));
        pic.setFontBold(true);
        pic.setFontSize(ScaleFontSize(s, QStringLiteral("14")));
        pic.setCurrentX(150);
        // y is measured up from the bottom edge H, so a larger y places the line higher.
        pic.setCurrentY(H - y);
        QString line;
        bool last = false;
        const int cut = InStr(text, Chr(1));
        if (cut > 0) {
            line = Left(text, cut - 1);
            text = Mid(text, cut + 1);
        } else {
            line = text;
            last = true;
        }
        // The measuring pass only records the widest line, and puts it in HrefRight after the last
        // line.
        if (frameColour != 0) {
            maxW = std::max(maxW, pic.TextWidth(line));
            if (last)
                s.HrefRight = RoundLong(maxW);
        } else {
            // Without a frame, a shadow in palette colour 0 is printed first. The coloured text is
            // then printed 30 twips left of and 50 twips below it.
            if (s.TextFrameNo == 0)
                pic.Print(line); // the black shadow
            if (last && !s.HrefTarget.isEmpty())
                s.HrefRight = std::max(s.HrefRight, double(RoundLong(pic.TextWidth(line))));
            pic.setCurrentX(120);
            pic.setCurrentY(H - y + 50);
            pic.setForeColor(TextColour(s.TextColorNo));
            pic.Print(line);
        }
        // The measuring pass steps down 310 after every line, but the printing pass does not step
        // after the last line. The frame height therefore covers every line.
        if (frameColour != 0 || !last)
            y -= 310;
        // A comment ending in CRLF leaves an empty remainder, which also ends the loop.
        if (last || text.isEmpty())
            break;
    }
}

} // namespace

void DrawCommentBox(ViewerState &s, PageSurfaces &p)
{
    forms::PictureBox &pic = *p.pic;
    if (Len(s.PictComment) > 1 && s.ShowComments == 1) {
        if (UCase(Left(s.PictComment, 2)) == QLatin1String("T:")) {
            const QString part = QStringLiteral(" (") + Mid(s.PictComment, 3) + QLatin1Char(')');
            if (!s.WindowCaption.endsWith(part))
                s.WindowCaption += part;
        } else {
            QString flat = s.PictComment;
            flat.replace(vbCrLf, Chr(1));
            // Each CRLF shrinks the text by one character, so n counts the line breaks. Example:
            // "a\r\nb" gives n 1 and a top of 1020.
            const qint64 n = Len(s.PictComment) - Len(flat);
            const qint32 top = RoundLong(double(n) * 370 + 650);
            const double H = PicHeightOf(p);
            double y = top, maxW = 5;
            qint64 frameColour = s.TextFrameNo;
            pic.setFontUnderline(!s.HrefTarget.isEmpty());
            if (!s.HrefTarget.isEmpty()) {
                s.HrefTop = RoundLong(H - top);
                s.HrefRight = 500;
            }
            commentPass(s, pic, H, frameColour, y, maxW);
            if (frameColour != 0) {
                // Frame numbers below 17 are palette indexes counted from 1; larger values are
                // used as RGB in their low 24 bits.
                const forms::Color box = frameColour < 17 ? PaletteColor(frameColour - 1) : forms::Color(frameColour & 0xFFFFFF);
                // The box's height is the distance the measuring pass moved y, plus 120.
                const double h = (top - y) + 120;
                pic.Line(40, H - top, 40 + maxW + 168, H - top + h, box, true, true);
                pic.Line(40, H - top, 40 + maxW + 160, H - top + h, forms::vbWhite, true);
                pic.Line(32, H - top - 8, 32 + maxW + 176, H - top - 8 + (top - y) + 142, forms::vbBlack, true);
                // The printing pass starts from the top again, after the box is drawn, so the text
                // lies over the box.
                y = top;
                commentPass(s, pic, H, 0, y, maxW);
            }
            p.step(QStringLiteral("comment box"));
        }
    }
    pic.setFontUnderline(false);
}

} // namespace viewer::render
