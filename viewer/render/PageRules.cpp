/*
 * Window-free layout and parsing rules of a picture page, working in twips with intermediate
 * values rounded through Single. ArrangeLayout places the picture box. StripLock and
 * ParsePlacement turn an option text into a Placement whose path picks one of four outcomes:
 * FitPicture's fitted rectangle, an explicit rectangle passed through AdjustExplicitRect, a
 * rectangle used as given, or a fifth-element panel or quarter. ApplyPageDelay is the only rule
 * here that writes ViewerState. takeField and ParsePlacement raise RenderFault on malformed
 * options.
 */
#include "viewer/render/PageRules.h"

#include "viewer/ViewerState.h"
#include "viewer/render/RenderMath.h"

#include "platform/text/TextHelpers.h"

#include <QRegularExpression>
#include <algorithm>

namespace viewer::render {

using namespace vb;

// Example: W=14400 and H=7200 give a ratio of 2. Without wideWindow or pointers, pic fills the
// window and the box is 14400x7200. With either one, the window turns black and the box is centred
// at 10368x7200 with boxLeft=2016.
BoxLayout ArrangeLayout(const LayoutInput &in)
{
    BoxLayout out;
    bool black = in.windowBlack;
    double w = in.W, h = in.H;
    bool centred = in.pathShow && in.design;
    if (!centred) {
        const double ratio = Single(Divide(in.W, in.H));
        // A window narrower than 1.44:1 keeps pic full-size but shortens the box. For example,
        // W=H=9000 gives a box height of 6250.
        if (ratio < 1.44)
            h = Single(in.W / 1.44);
        out.left = 0;
        out.top = 0;
        out.width = RoundLong(in.W);
        out.height = RoundLong(in.H);
        if ((in.wideWindow || in.hasPointers) && ratio >= 1.5) {
            out.colour = BoxLayout::Black;
            black = true;
            centred = true;
        }
    }
    if (centred) {
        h = in.H;
        w = Single(in.H * 1.44);
        // When 1.44 times H is wider than the window, the width limits the box instead and the
        // height follows from it.
        if (w > in.W) {
            w = in.W;
            h = Single(in.W / 1.44);
        }
        out.boxLeft = RoundLong((in.W - w) / 2);
        // A side margin under 20 twips is dropped, so the box sits at the left edge.
        if (out.boxLeft < 20)
            out.boxLeft = 0;
        out.left = out.boxLeft;
        out.top = 0;
        out.width = RoundLong(w);
        out.height = RoundLong(h);
        // black covers both a window that was already black and one just turned black above.
        if (in.design && black)
            out.colour = BoxLayout::ButtonFace;
    }
    // On the uncentred path this is W, and H or its shortened value.
    out.boxWidth = RoundLong(w);
    out.boxHeight = RoundLong(h);
    return out;
}

bool IsPathShow(const QString &showScript)
{
    // The search is case-insensitive and covers only the first 100 characters.
    return InStr(Left(showScript, 100), QStringLiteral("$PATH:"), vbTextCompare) > 0;
}

bool IsPageLine(const QString &curLine, const QString &imgTag)
{
    // A line of two or more characters is a page line unless it starts with "$". A shorter line
    // counts only when the Tag ends in ".TXT", in any case.
    if (Len(curLine) >= 2)
        return Left(curLine, 1) != QLatin1String("$");
    return UCase(Right(imgTag, 4)) == QLatin1String(".TXT");
}

bool IsPictureBigger(double picWidth, double picHeight, int boxWidth, double windowHeight)
{
    // Each dimension gets a 100-twip tolerance before the picture counts as bigger.
    return picWidth - 100 > boxWidth || picHeight - 100 > windowHeight;
}

LockedOption StripLock(const QString &options)
{
    LockedOption out;
    out.mode = options;
    // Without LOCK, the option is returned untouched.
    if (InStr(options, QStringLiteral("LOCK"), vbTextCompare) == 0)
        return out;
    out.lockOpt = true;
    static const QRegularExpression commaLock(QStringLiteral(",LOCK"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lock(QStringLiteral("LOCK"), QRegularExpression::CaseInsensitiveOption);
    // ",LOCK" is removed first so that no stray comma remains. For example, "0,0,5000,4000,lock"
    // becomes "0,0,5000,4000".
    out.mode.remove(commaLock);
    out.mode.remove(lock);
    out.mode = Trim(out.mode);
    return out;
}

// Example: RefBlock "{pg,5}" becomes "{pg}". The delay 5 is then read as seconds, the interval
// becomes 5000 ms, and the block moves to PendingRefBlock.
void ApplyPageDelay(ViewerState &s, bool allowed)
{
    const int n = InStr(s.RefBlock, QStringLiteral(","));
    if (n == 0)
        return;
    QString delay = Mid(s.RefBlock, n + 1);
    delay.remove(QLatin1Char('}'));
    // The block is cut at its comma even when the delay is not applied afterwards.
    s.RefBlock = Trim(Left(s.RefBlock, n - 1)) + QLatin1Char('}');
    if (!allowed || !IsNumberText(delay))
        return;
    qint32 d = WholeOf(delay);
    // A zero delay keeps the current interval but still holds the pointers back.
    if (d == 0)
        d = s.tmr.Interval();
    if (d <= 0)
        return;
    // The old interval is kept in ShowInterval before tmr is changed.
    s.ShowInterval = s.tmr.Interval();
    // Values under 20 are seconds; larger values are taken as milliseconds.
    if (d < 20)
        d *= 1000;
    s.tmr.setInterval(d);
    s.PendingRefBlock = s.RefBlock;
    s.RefBlock.clear();
}

int MenuItemsAtEntry(int menuItemCount)
{
    // Zero and negative counts pass through unchanged.
    return (menuItemCount > 0 && menuItemCount < 3) ? 3 : menuItemCount;
}

double PictureAspect(double iw, double ih, double xRate)
{
    double aspect = Divide(iw, ih);
    // An xRate of 0.1 or less counts as no rate.
    if (xRate > 0.1)
        aspect *= xRate;
    return aspect;
}

Fit FitPicture(const FitInput &in)
{
    Fit f;
    f.aspect = PictureAspect(in.iw, in.ih, in.xRate);
    const double m = double(in.boxWidth) / 480;
    PicRect &r = f.rect;
    // A picture with an aspect of 1.44 or more is fitted to the width, less a margin of
    // boxWidth/480. A narrower picture is fitted to the height.
    if (f.aspect >= 1.44) {
        r.w = Single(in.W - m);
        r.h = Single(Divide(r.w, f.aspect));
        // If the height overshoots by more than 10 twips, the width shrinks by the relative
        // overshoot. For H=7000 and r.h=7700, t=0.1, and the result is about 6930 high.
        if (in.H + 10 < r.h) {
            const double t = Divide(r.h - in.H, in.H);
            r.w = Single(r.w - r.w * t);
            r.h = Single(r.w / f.aspect);
        }
    } else {
        r.h = Single(in.H - m);
        // Only with LOCK, and a window more than 10 twips taller than the box, is the extra height
        // taken off as well.
        if (in.H > in.boxHeight + 10 && in.lockOpt)
            r.h = Single(r.h - (in.H - in.boxHeight));
        r.w = Single(r.h * f.aspect);
    }
    // zoom is measured against the natural width, with xRate divided back out.
    f.zoom = Single(Divide(r.w, in.iw));
    if (in.xRate > 0.1)
        f.zoom = Single(f.zoom / in.xRate);
    // Unless full screen is ticked, a zoom over 2 halves the rectangle and a zoom over 5 quarters
    // it. zoom itself keeps the value from before the halving.
    if (f.zoom > 2 && !in.fullScreen) {
        r.w = Single(r.w / 2);
        r.h = Single(r.h / 2);
        if (f.zoom > 5) {
            r.w = Single(r.w / 2);
            r.h = Single(r.h / 2);
        }
    }
    r.x = Single((in.W - r.w) / 2);
    r.y = Single((in.H - r.h) / 2);
    return f;
}

namespace {

// One field up to the next comma; the rest stays in mode. No comma left is a fault, as cutting at it fails.
double takeField(QString &mode)
{
    const int c = InStr(mode, QStringLiteral(","));
    if (c == 0)
        throw RenderFault("placement option lacks a field");
    const double v = ValDot(Left(mode, c - 1));
    mode = Mid(mode, c + 1);
    return v;
}

} // namespace

// Example: "R0.1,0.2,0.5,0.4" with boxHeight 7200 scales every field by 7200. That gives x=720,
// y=1440, w=3600 and, with no comma left, the Adjust path with h=2880.
Placement ParsePlacement(const QString &option, int boxHeight, bool design)
{
    Placement p;
    QString mode = option;
    // An option starting with a backslash is a frame setting alone. The rectangle stays on the
    // Fitted path.
    if (Left(mode, 1) == QLatin1String("\\")) {
        p.optionFrame = mode;
        p.arrangeWide = true;
        mode.clear();
    }
    if (UCase(mode) == QLatin1String("OFF")) {
        mode.clear();
        p.pictureOff = true;
    }
    if (mode.isEmpty())
        return p;
    // A leading "R" makes the fields fractions of the box height. Otherwise they are plain twips,
    // with scale 1.
    if (UCase(Left(mode, 1)) == QLatin1String("R")) {
        p.scaleX = p.scaleY = boxHeight;
        mode = Mid(mode, 2);
    }
    PicRect &r = p.rect;
    r.x = Single(takeField(mode) * p.scaleX);
    r.y = Single(takeField(mode) * p.scaleY);
    r.w = Single(takeField(mode) * p.scaleX);
    const int c = InStr(mode, QStringLiteral(","));
    // With no comma left, or one in first place, the whole rest is the height and the rectangle
    // goes to adjustment.
    if (c <= 1) {
        p.path = Placement::Adjust;
        r.h = Single(ValDot(mode) * p.scaleY);
        return p;
    }
    const QString rest = Mid(mode, c + 1);
    const QString ch = UCase(Left(rest, 1));
    const QString height = Left(mode, c - 1);
    // A backslash fifth element is a frame setting. A three-character one outside design mode with
    // x under 100 is still adjusted; any other is used as given, and the wide-window arrangement
    // is due.
    if (ch == QLatin1String("\\")) {
        p.optionFrame = rest;
        r.h = Single(ValDot(height) * p.scaleY);
        if (Len(p.optionFrame) == 3 && !design && r.x < 100) {
            p.path = Placement::Adjust;
        } else {
            p.path = Placement::Direct;
            p.arrangeWide = true;
        }
        return p;
    }
    // "L" or "R" is stored as its character code, 76 or 82. Any other text is read as a whole
    // number, and a blank one raises RenderFault.
    if (ch == QLatin1String("L") || ch == QLatin1String("R"))
        p.fifthKind = ch.at(0).unicode();
    else if (rest.trimmed().isEmpty())
        throw RenderFault("empty fifth element");
    else
        p.fifthKind = WholeOf(rest);
    p.clearPic = p.fifthKind == 1;
    r.h = Single(ValDot(height) * p.scaleY);
    p.path = Placement::Fifth;
    return p;
}

void AdjustExplicitRect(PicRect &r, double &scaleX, double &scaleY, const AdjustInput &in)
{
    if (in.design || in.lockOpt)
        return;
    // scaleX and scaleY are also handed back to the caller.
    scaleX = Single(Divide(in.boxWidth, r.w));
    if (scaleX > 1) {
        scaleY = Single(Divide(in.H, r.h));
        // The rectangle is enlarged only when both axes have room and not both exceed 1.2. It
        // scales by the smaller factor. Example: box 10000, H=7000 and a 9000x6000 rectangle give
        // f=1.111, so it becomes 10000x6667 at x=0, y=0.
        if (scaleY > 1 && !(scaleX > 1.2 && scaleY > 1.2)) {
            const double f = std::min(scaleX, scaleY);
            r.w = Single(r.w * f);
            r.h = Single(r.h * f);
            if (Divide(in.boxWidth, r.w) <= 1.2)
                r.x = 0;
            if (scaleY <= 1.2)
                r.y = 0;
        }
    }
    // dx is the free space to the right of the rectangle, less a 100-twip margin.
    qint32 dx = RoundLong(in.boxWidth - (r.x + r.w + 100));
    if (!in.hasPointers) {
        // Without pointers, a rectangle near the left edge with room (x<450), or fairly near it
        // with over 2000 twips spare (x<2000), is moved right.
        if ((r.x < 450 && dx > 0) || (r.x < 2000 && dx > 2000)) {
            if (r.x > -dx) {
                // It moves by half the spare space. If that still leaves over 100 twips free in
                // SW, it is centred in SW instead.
                dx = RoundLong(dx / 2.0);
                if (in.SW - (r.x + dx + r.w) > 100)
                    dx = RoundLong((in.SW - r.w) / 2 - r.x);
            }
            r.x = Single(r.x + dx);
        }
        qint32 dy = RoundLong(in.H - (r.y + r.h + 50));
        // The vertical move uses a 50-twip margin and applies only to a top under 50.
        if (r.y < 50 && dy > 0) {
            if (r.y > -dy)
                dy = RoundLong(dy / 2.0);
            r.y = Single(r.y + dy);
        }
        return;
    }
    // With pointers, a rectangle lifted by 10 to 860 twips is moved down to end 5 twips above H.
    // If its top then falls below 0, it is centred in SH.
    if (r.y > -860 && r.y < -10) {
        const qint32 dy = RoundLong(in.H - (r.y + r.h + 5));
        if (dy > 10) {
            r.y = Single(r.y + dy);
            if (r.y > 0)
                r.y = Single((in.SH - r.h) / 2);
        }
    }
    // The same rule is applied horizontally, for x between -460 and 0.
    if (r.x > -460 && r.x <= 0) {
        dx = RoundLong(in.boxWidth - (r.x + r.w + 5));
        if (dx > 10) {
            r.x = Single(r.x + dx);
            if (r.x > 0)
                r.x = Single((in.SW - r.w) / 2);
        }
    }
}

bool IsCentred(const PicRect &r, double W, double H)
{
    // The values are compared as float, so the Single rounding in the rectangle does not break the
    // equality.
    return float((W - r.w) / 2) == float(r.x) && float((H - r.h) / 2) == float(r.y);
}

void ApplyCentredMargin(PicRect &r, double W, double H)
{
    // Both dimensions shrink by the same factor so that each side margin becomes 300. Example:
    // W=12000 with x=100 and w=11800 gives w=11400 and x=300.
    if (r.x < 300) {
        const double f = Divide(r.w - 2 * (300 - r.x), r.w);
        r.w = Single(r.w * f);
        r.h = Single(r.h * f);
        r.x = Single((W - r.w) / 2);
    }
    if (r.y < 300) {
        const double f = Divide(r.h - 2 * (300 - r.y), r.h);
        r.w = Single(r.w * f);
        r.h = Single(r.h * f);
        // After the vertical margin step, the picture sits 50 twips above the centre.
        r.y = Single((H - r.h) / 2 - 50);
        r.x = Single((W - r.w) / 2);
    }
}

int BorderColourNo(const QString &backSpec)
{
    // The match ignores case; any other texture gives 0.
    const QString s = UCase(backSpec);
    if (s == QLatin1String("\\BLKTXTR1.JPG"))
        return 2;
    if (s == QLatin1String("\\SHTUKATUR.JPG"))
        return 3;
    if (s == QLatin1String("\\SACK.GIF"))
        return 5;
    if (s == QLatin1String("\\BLUE.JPG"))
        return 7;
    return 0;
}

void QuarterOrigin(int fifthKind, double SW, double SH, double &qx, double &qy)
{
    // Kinds 1 to 4 give the top-left, top-right, bottom-left and bottom-right quarters. Any kind
    // of 3 or more lands in the bottom half.
    qx = (fifthKind == 2 || fifthKind == 4) ? SW / 2 : 0;
    qy = fifthKind >= 3 ? SH / 2 : 0;
}

int QuarterInterval(int interval)
{
    if (interval >= 7000)
        return interval;
    // Intervals under 3000 become 5000, those from 3000 to 6999 become 7000, and longer ones are
    // kept.
    return interval < 3000 ? 5000 : 7000;
}

} // namespace viewer::render
