/*
 * Plays a page transition. FadePage picks the next effect number from a running count and the fade
 * menu's Tag. FadeFrames turns that number and the box geometry into frames of drawing operations,
 * each with a pause. FadePage replays every operation on the page box, pumping events after each
 * frame and then pausing. The builders produce only data; the drawing, sheet loading and
 * window-colour changes all happen in FadePage. A RenderFault — a hidden box, a width more than
 * 200 off PicBoxWidth, an unchecked menu or a missing sheet — ends the transition early, and
 * auto-redraw is then switched back on.
 */
#include "viewer/render/Transition.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "viewer/ViewerState.h"
#include "viewer/render/Effects.h"
#include "viewer/render/Frames.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/RenderMath.h"
#include "viewer/render/TextDrawing.h"

#include <algorithm>
#include <cmath>

namespace viewer::render {

namespace {

constexpr forms::Color kDarkRed = forms::RGB(128, 64, 64); // &H404080

forms::Color toggled(forms::Color c)
{
    // Any colour below 1 becomes kDarkRed; every other becomes 0.
    return c < 1 ? kDarkRed : 0;
}

FadeOp op(FadeOp::Kind kind, double x, double y, double dx, double dy, forms::Color colour = 0)
{
    FadeOp o;
    o.kind = kind;
    o.x = x;
    o.y = y;
    o.dx = dx;
    o.dy = dy;
    o.colour = colour;
    return o;
}

void bars(QList<FadeFrame> &frames, bool alternate, double w, double h)
{
    // Twenty bars at spacing s = w/20 widen by 3 per frame. For example, w 12000 gives s 600 and i
    // = 1, 4, ... 199: 67 frames, each paused 3, with a last width of 597. With alternate, every
    // frame restarts its colours at 0.
    const qint32 s = RoundLong(w / 20);
    const qint32 n = RoundLong(s / 3.0);
    for (qint32 i = 1; i <= n; i += 3) {
        FadeFrame f;
        forms::Color c = 0;
        for (int j = 1; j <= 20; ++j) {
            f.ops << op(FadeOp::Box, double(j - 1) * s, 0, 3.0 * i, h, c);
            if (alternate)
                c = toggled(c);
        }
        f.pause = 3;
        frames << f;
    }
}

void diagonals(QList<FadeFrame> &frames, bool rising, bool alternate, double w, double h)
{
    // Twenty diagonals 2s apart, each three one-unit lines, shift 2 right per frame. They start h
    // to the left, so their far ends sweep the box. Rising lines run up from the bottom. Frames
    // pause 1 while i is below 260 (rising) or 160 (falling).
    const qint32 s = RoundLong((h + w) / 40);
    forms::Color c = 0;
    for (qint32 i = 1; i <= s; i += 3) {
        FadeFrame f;
        for (int j = 1; j <= 20; ++j) {
            const double x = double(j - 1) * s * 2 + i * 2.0 - h;
            for (int k = 0; k < 3; ++k)
                f.ops << op(FadeOp::Line, x + k, rising ? h : 0, h, rising ? -h : h, c);
            if (alternate)
                c = toggled(c);
        }
        f.pause = (rising ? i < 260 : i < 160) ? 1 : 0;
        frames << f;
    }
}

void slide(QList<FadeFrame> &frames, double w, double left)
{
    frames << FadeFrame{{op(FadeOp::Frame, 0, 0, 0, 0)}, 0};
    // The box first gets a frame, then moves right faster each frame. For example, w 12000 gives a
    // 67, step 6 and a first dx of 17. Pauses fall from 100 by 5 down to 5. The frame where left
    // passes w ends the slide with no pause, and Arrange puts the box back.
    const qint32 a = RoundLong(w / 180);
    const qint32 step = std::max(1, RoundLong(a / 90.0)) * 6;
    qint32 dx = RoundLong(a / 4.0);
    int d = 100;
    for (int i = 1; i <= 180; ++i) {
        left += dx;
        dx += step;
        FadeFrame f{{op(FadeOp::MoveLeft, left, 0, 0, 0)}, 0};
        if (left > w) {
            frames << f;
            break;
        }
        f.pause = d;
        d = std::max(5, d - 5);
        frames << f;
    }
    frames << FadeFrame{{op(FadeOp::Arrange, 0, 0, 0, 0)}, 0};
}

void framedSheet(QList<FadeFrame> &frames, double w, double h)
{
    // First come side boxes in palette 2 and 3. For i below 15, bottom and top bars grow by s/2,
    // pausing 50. For i 15 to 31, a sheet grows from the top-right corner, its width scaled to the
    // inner box's shape, pausing 6, and the loop jumps to 32 once it would reach the inner box. At
    // 32 the whole sheet is shown with a rounded border and held 900. Frames whose ops were moved
    // out add only the pause 50.
    const qint32 s = RoundLong(w / 8);
    FadeFrame first{{op(FadeOp::Box, 0, 0, s, h - s, PaletteColor(2)),
                     op(FadeOp::Box, w - s, s, s, h - s, PaletteColor(3))},
                    0};
    frames << first;
    for (int i = 1; i <= 32; ++i) {
        FadeFrame f;
        if (i < 15) {
            const double x = RoundLong(s / 2.0 * i);
            f.ops << op(FadeOp::Box, 0, h - s, x, s, PaletteColor(4)) << op(FadeOp::Box, w, 0, -x, s, PaletteColor(4));
        }
        if (i == 32) {
            const double x = w - 2.0 * s - 400, y = h - 2.0 * s - 400;
            f.ops << op(FadeOp::Sheet, s + 200, s + 200, x, y) << op(FadeOp::Border, s + 200, s + 200, x, y);
            frames << FadeFrame{f.ops, 900};
            f.ops.clear();
        }
        if (i >= 15 && i < 32) {
            const double y = RoundLong(s / 4.0 * (i - 14) - 400);
            if (y + 200 >= h - 2.0 * s) {
                i = 31;
                continue;
            }
            if (y > 400) {
                const double wx = RoundLong(Divide(w - 2.0 * s, h - 2.0 * s) * y);
                f.ops << op(FadeOp::Sheet, w - s - wx, s, wx, y);
            }
            frames << FadeFrame{f.ops, 6};
            f.ops.clear();
        }
        f.pause = 50;
        frames << f;
    }
}

void cornerSheets(QList<FadeFrame> &frames, double w, double h)
{
    // Two sheets grow down from the top corners to u*i, each at most w/2 wide, one with a negative
    // width from x. Pauses run from 78 down to 3.
    const qint32 u = RoundLong(h / 29);
    for (int i = 4; i <= 29; ++i) {
        const double y = double(u) * i;
        double x = double(u) * i;
        if (w / 2 < x)
            x = RoundLong(w / 2);
        frames << FadeFrame{{op(FadeOp::Sheet, w - x, 0, x, y), op(FadeOp::Sheet, x, 0, -x, y)}, 90 - 3 * i};
    }
}

void sideSheets(QList<FadeFrame> &frames, double w, double h)
{
    // Sheets close in from both sides to w/2, each with a 3u strip at its edge, pausing from 81
    // down to 30.
    const qint32 u = RoundLong(w / 40);
    for (int i = 3; i <= 20; ++i) {
        const double x = double(u) * i;
        frames << FadeFrame{{op(FadeOp::Sheet, w - x, 0, x, h), op(FadeOp::Sheet, x, 0, -x, h),
                             op(FadeOp::Sheet, w - x, 0, 3.0 * u, h), op(FadeOp::Sheet, x, 0, -3.0 * u, h)},
                            90 - 3 * i};
    }
}

} // namespace

int NextFade(int fadeNo, const QString &tag)
{
    int next = fadeNo + 1;
    // Tag values 1 to 4 fix effects 1, 6, 8 and 9; past 10 the count wraps, so fadeNo 10 with Tag
    // "7" gives 1.
    switch (WholeOf(tag)) {
    case 1: next = 1; break;
    case 2: next = 6; break;
    case 3: next = 8; break;
    case 4: next = 9; break;
    default: break;
    }
    return next > 10 ? 1 : next;
}

QString SheetOf(int effect)
{
    // Only effects 7, 8 and 10 paint a sheet picture.
    if (effect == 7 || effect == 8)
        return QStringLiteral("List.jpg");
    if (effect == 10)
        return QStringLiteral("List1.jpg");
    return QString();
}

QList<FadeFrame> FadeFrames(int effect, const FadeGeometry &g)
{
    QList<FadeFrame> frames;
    // Numbers outside 1 to 10 give no frames, so nothing is drawn.
    switch (effect) {
    case 1: bars(frames, false, g.w, g.h); break;
    case 4: bars(frames, true, g.w, g.h); break;
    case 2: diagonals(frames, true, false, g.w, g.h); break;
    case 5: diagonals(frames, true, true, g.w, g.h); break;
    case 3: diagonals(frames, false, false, g.w, g.h); break;
    case 6: slide(frames, g.w, g.left); break;
    case 7: framedSheet(frames, g.w, g.h); break;
    case 8: cornerSheets(frames, g.w, g.h); break;
    case 9: frames << FadeFrame{{op(FadeOp::Filter, 0, 0, 0, 0)}, 3500}; break;
    case 10: sideSheets(frames, g.w, g.h); break;
    default: break;
    }
    return frames;
}

void FadePage(ViewerState &s, PageSurfaces &p, const std::function<void(int ms)> &pause)
{
    // PagePainted is cleared, so a later call does nothing until the page is painted again.
    if (s.StripMode || s.ThumbMode || s.KeepOptions || !s.PagePainted || !p.pic)
        return;
    forms::PictureBox &pic = *p.pic;
    s.PagePainted = false;
    s.FadeRunning = true;
    try {
        if (!pic.isVisible())
            throw RenderFault("page box hidden");
        const double w = RoundLong(PicWidthOf(p));
        const double h = RoundLong(PicHeightOf(p));
        pic.setAutoRedraw(false);
        if (std::abs(w - s.PicBoxWidth) > 200 || !s.mnuFade.Checked)
            throw RenderFault("no effect");
        // The count goes on even when the Tag then turns out to be no number.
        s.FadeNo += 1;
        // NextFade gets the count before the increment, so FadeNo ends as NextFade of its old
        // value.
        s.FadeNo = NextFade(s.FadeNo - 1, s.mnuFade.Tag);
        FadeGeometry g;
        g.w = w;
        g.h = h;
        g.left = PicLeftOf(p);
        LoadedPicture sheet;
        const QString sheetName = SheetOf(s.FadeNo);
        if (!sheetName.isEmpty()) {
            // The sheet is also kept in img1.
            const QString folder = p.programFolder.isEmpty() ? ProgramFolder::path() : p.programFolder;
            sheet = LoadPicture(ProgramFolder::nativePath(folder + QStringLiteral("/BackGrnd/Baget/") + sheetName));
            if (sheet.isNull())
                throw RenderFault("sheet picture missing");
            p.img1 = sheet;
        }
        bool windowDark = false;
        // The window's black state before Frame darkens it, restored by Arrange.
        bool keptBlack = p.windowBlack;
        for (const FadeFrame &f : FadeFrames(s.FadeNo, g)) {
            for (const FadeOp &o : f.ops) {
                switch (o.kind) {
                case FadeOp::Box: pic.Line(o.x, o.y, o.x + o.dx, o.y + o.dy, o.colour, true, true); break;
                case FadeOp::Line: pic.Line(o.x, o.y, o.x + o.dx, o.y + o.dy, o.colour); break;
                case FadeOp::Sheet: pic.PaintPicture(sheet.image, o.x, o.y, o.dx, o.dy); break;
                case FadeOp::Border: DrawRoundedBorder(pic, o.x, o.y, o.dx, o.dy, 0); break;
                case FadeOp::Frame: {
                    // BagetSpec is swapped only for this paint and then restored.
                    const QString kept = s.BagetSpec;
                    s.BagetSpec = QStringLiteral("\\Frame.jpg");
                    PaintBaget(s, p, QString());
                    s.BagetSpec = kept;
                    if (p.windowColour) {
                        keptBlack = p.windowBlack;
                        p.windowColour(true);
                        windowDark = true;
                    }
                    break;
                }
                // The op's x is in twips; only the box's left edge moves.
                case FadeOp::MoveLeft: pic.move(forms::TwipsToPixels(o.x), pic.y()); break;
                case FadeOp::Filter: {
                    pic.setAutoRedraw(true);
                    // MakeBlackWhite runs without changing the viewer's BlackWhite setting.
                    const bool kept = s.BlackWhite;
                    MakeBlackWhite(s, pic);
                    s.BlackWhite = kept;
                    pic.Refresh();
                    break;
                }
                case FadeOp::Arrange:
                    ArrangePicBox(s, p, false);
                    // The window colour is put back only when Frame changed it.
                    if (windowDark && p.windowColour) {
                        p.windowColour(keptBlack);
                        p.windowBlack = keptBlack;
                    }
                    break;
                }
            }
            if (p.pumpEvents)
                p.pumpEvents();
            if (f.pause > 0 && pause)
                pause(f.pause);
        }
    } catch (const RenderFault &e) {
        // The transition stops where the fault arose; the frames already drawn stay.
        qCDebug(lcRender) << "page transition ended:" << e.what();
    }
    pic.setAutoRedraw(true);
    s.FadeRunning = false;
}

} // namespace viewer::render
