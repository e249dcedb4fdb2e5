/*
 * Draws one page into pic and sends each page kind down its own path. drawPictureUnguarded resets
 * the per-page state, handles comment, title-step, title and strip pages through hooks, draws the
 * background, hands menu pages to their hook, and fits a picture page. It then applies the
 * placement option. placeAndPaint paints the picture, and its Next result tells finishPage where
 * to begin: frame, pointers and link comment, then black and white, caption, and the karaoke label
 * or comment box. All values of one call live in a DrawingContext, while lasting results go into
 * ViewerState.
 */
#include "viewer/render/PageDrawing.h"

#include "viewer/ViewerState.h"
#include "viewer/render/Background.h"
#include "viewer/render/Effects.h"
#include "viewer/render/Frames.h"
#include "viewer/render/PageRules.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/RenderMath.h"
#include "viewer/render/TextDrawing.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"

namespace viewer::render {

using namespace vb;

namespace {

// Finish runs the whole finishing, BlackWhite starts at the black-and-white step, and Done skips
// finishing (side panels).
enum class Next { Finish, BlackWhite, Done };

// Lets the window handle pending events in mid-drawing; without a pump set nothing happens.
void pump(const PageSurfaces &p)
{
    if (p.pumpEvents)
        p.pumpEvents();
}

// The step is recorded before the hook runs, so it is logged even when the hook is unset.
void runHook(const std::function<void(DrawingContext &)> &hook, DrawingContext &c, const PageSurfaces &p,
             const char *name)
{
    p.step(QString::fromLatin1(name));
    if (hook)
        hook(c);
}

// A side panel on the left (76) or right (82).
void sidePanel(ViewerState &s, PageSurfaces &p, DrawingContext &c)
{
    // The panel width is the box height times 1.44, scaled up to fill the area: height 5000 gives
    // 7200; an area 9000 wide gives sc 1.25, so the left panel is 4500 wide and the right one
    // starts at 4500. sc never drops below 1.
    ArrangePicBox(s, p, false);
    const double W = PicWidthOf(p), H = PicHeightOf(p);
    const double nominal = s.PicBoxHeight * 1.44;
    double sc = Divide(W, nominal);
    if (sc < 1)
        sc = 1;
    const bool left = c.fifthKind == 76;
    forms::PictureBox *panel = left ? p.pic2 : p.pic3;
    if (panel) {
        if (left)
            MovePic(*panel, 0, 0, nominal * sc / 2, H);
        else
            MovePic(*panel, nominal * sc / 2, 0, s.PicBoxWidth - nominal * sc / 2, H);
        panel->Cls();
        const double panelH = forms::PixelsToTwips(panel->height());
        // The picture's height is cut to what fits below picY in the panel.
        if (c.picY + c.picH > panelH)
            c.picH = Single(panelH - c.picY);
        panel->PaintPicture(p.img.image, left ? c.picX : c.picX * sc, c.picY, c.picW * sc, c.picH);
        if (panel->parentWidget()) {
            panel->show();
            panel->raise();
        }
    }
    p.step(left ? QStringLiteral("side panel left") : QStringLiteral("side panel right"));
    // The next DrawPicture call reads this as its menu item count at entry.
    s.MenuItemCount = 100;
}

// Paints the picture into a half-size canvas, then copies the canvas into the quarter of pic
// chosen by fifthKind. Only kind 1, or a local scratch box when pic2 is missing, sizes the canvas;
// later kinds reuse pic2 at the size kind 1 gave it.
void collageQuarter(ViewerState &s, PageSurfaces &p, DrawingContext &c)
{
    forms::PictureBox &pic = *p.pic;
    const double SW = pic.ScaleWidth(), SH = pic.ScaleHeight();
    forms::PictureBox scratch;
    forms::PictureBox &canvas = p.pic2 ? *p.pic2 : scratch;
    if (c.fifthKind == 1 || !p.pic2)
        MovePic(canvas, PicLeftOf(p), PicTopOf(p), PicWidthOf(p) / 2, PicHeightOf(p) / 2);
    canvas.Cls();
    canvas.PaintPicture(p.img.image, c.picX, c.picY, c.picW, c.picH);
    double qx = 0, qy = 0;
    QuarterOrigin(c.fifthKind, SW, SH, qx, qy);
    pic.PaintPicture(canvas.Image(), qx, qy, SW / 2, SH / 2);
    pic.setDrawWidth(10);
    // Drawn 10 wide in black and then 7 wide in palette colour 15, so a black rim shows around the
    // light line; kind 4 adds a cross at the quarter's corner.
    pic.Line(qx, qy, qx + SW / 2, qy + SH / 2, forms::vbBlack, true);
    pic.setDrawWidth(7);
    pic.Line(qx, qy, qx + SW / 2, qy + SH / 2, PaletteColor(15), true);
    if (c.fifthKind == 4) {
        pic.Line(qx - 100, qy, qx + 100, qy, PaletteColor(15));
        pic.Line(qx, qy - 100, qx, qy + 100, PaletteColor(15));
    }
    pic.setDrawWidth(1);
    p.step(QStringLiteral("collage quarter"));
}

// Placement and painting; tells where the finishing starts.
Next placeAndPaint(ViewerState &s, PageSurfaces &p, DrawingContext &c, QString &options, const Placement &place)
{
    forms::PictureBox &pic = *p.pic;
    // Kinds 76 and 82 go to a side panel and end there. Other kinds halve the rectangle for a
    // quarter: kinds below 4 set the caller's options to Chr(5), while the others save the show
    // interval and shorten the timer.
    if (place.path == Placement::Fifth) {
        if (c.fifthKind == 76 || c.fifthKind == 82) {
            sidePanel(s, p, c);
            return Next::Done;
        }
        c.picX = Single(c.picX / 2);
        c.picY = Single(c.picY / 2);
        c.picW = Single(c.picW / 2);
        c.picH = Single(c.picH / 2);
        if (c.fifthKind < 4) {
            options = Chr(5);
        } else {
            s.ShowInterval = s.tmr.Interval();
            s.tmr.setInterval(QuarterInterval(s.tmr.Interval()));
        }
    } else if (place.path == Placement::Adjust) {
        PicRect r{c.picX, c.picY, c.picW, c.picH};
        AdjustInput in;
        in.boxWidth = s.PicBoxWidth;
        in.H = PicHeightOf(p);
        in.SW = pic.ScaleWidth();
        in.SH = pic.ScaleHeight();
        // Three or more reference entries count as pointers for the adjustment.
        in.hasPointers = s.RefBlock.size() >= 3;
        in.design = s.mnuDesign.Checked;
        in.lockOpt = c.lockOpt;
        AdjustExplicitRect(r, c.scaleX, c.scaleY, in);
        c.picX = r.x;
        c.picY = r.y;
        c.picW = r.w;
        c.picH = r.h;
    }
    // The old width lets a moved picture rescale PointerZoom: a width going from 4000 to 6000
    // multiplies the zoom by 1.5. It is skipped at 1 or less.
    const double w0 = s.PicWidth;
    s.PicLeft = c.picX;
    s.PicTop = c.picY;
    s.PicWidth = c.picW;
    s.PicHeight = c.picH;
    if (c.fifthKind > 0) {
        collageQuarter(s, p, c);
        return Next::BlackWhite;
    }
    // A thumbnail shrinks pic to a third of the picture, centres it in the window, and paints the
    // picture to fill it.
    if (s.ThumbMode) {
        const double tw = c.picW / 3, th = c.picH / 3;
        MovePic(pic, (p.windowWidth - tw) / 2, (p.windowHeight - th) / 2, tw, th);
        pump(p);
        pic.PaintPicture(p.img.image, 0, 0, tw, th);
        p.step(QStringLiteral("thumbnail painting"));
        return Next::Finish;
    }
    if (s.PicMoving) {
        if (w0 > 1)
            s.PointerZoom = Single(s.PicWidth / w0 * s.PointerZoom);
        s.PicMoving = false;
    }
    if (!s.PictureOff) {
        const double W = PicWidthOf(p), H = PicHeightOf(p);
        PicRect r{c.picX, c.picY, c.picW, c.picH};
        // Locked, off-area or off-centre pictures are painted as placed. A centred one first gets
        // the margin, then shows page text, or the picture framed by a rounded border when the
        // frame option is under three characters.
        if (c.lockOpt || r.x < 0 || r.y < 0 || !IsCentred(r, W, H)) {
            pic.PaintPicture(p.img.image, r.x, r.y, r.w, r.h);
            p.step(QStringLiteral("picture"));
        } else {
            ApplyCentredMargin(r, W, H);
            c.picX = r.x;
            c.picY = r.y;
            c.picW = r.w;
            c.picH = r.h;
            if (!s.PageText.isEmpty()) {
                DrawPageText(s, p, r.x, r.y, r.w, r.h);
            } else {
                pic.PaintPicture(p.img.image, r.x, r.y, r.w, r.h);
                p.step(QStringLiteral("picture"));
                if (Len(c.optionFrame) < 3) {
                    s.PageTextShown = true;
                    DrawRoundedBorder(pic, r.x, r.y, r.w, r.h, BorderColourNo(s.BackSpec));
                    p.step(QStringLiteral("rounded border"));
                }
            }
            // The state follows the margined rectangle, so later steps use the shrunk place.
            s.PicLeft = r.x;
            s.PicTop = r.y;
            s.PicWidth = r.w;
            s.PicHeight = r.h;
        }
    }
    s.PagePainted = true;
    return Next::Finish;
}

void finishPage(ViewerState &s, PageSurfaces &p, DrawingContext &c, Next from)
{
    forms::PictureBox &pic = *p.pic;
    if (from == Next::Finish) {
        // An empty frame at entry plus a frame option clears a frame left over from before; an
        // empty BagetSpec then takes the option.
        if (c.entryBaget.isEmpty() && !c.optionFrame.isEmpty())
            s.BagetSpec.clear();
        if (s.BagetSpec.isEmpty())
            s.BagetSpec = c.optionFrame;
        // Each flag is set only around its call, so that drawing can tell it runs inside the
        // finishing.
        s.BagetDrawing = true;
        PaintBaget(s, p, QString());
        s.BagetDrawing = false;
        s.AnimatePointers = true;
        p.step(QStringLiteral("pointers"));
        if (p.showPointers)
            p.showPointers();
        s.AnimatePointers = false;
        // The window starts with an empty Tag where the panel's own starts with "0".
        if (WholeOf(s.fram.Tag.isEmpty() ? QStringLiteral("0") : s.fram.Tag) == 0) {
            s.fram.Tag = QStringLiteral("1");
            s.fram.Visible = true;
            pump(p);
        }
        // A target "page.txt {a#b}" is split: brace is 10, HrefTarget becomes "page.txt", and
        // PictComment becomes "a", CR LF, "b" once the closing brace is cut. A brace in first
        // place leaves an empty target.
        const int brace = InStr(s.HrefTarget, QStringLiteral("{"));
        if (!s.HrefTarget.isEmpty() && brace > 0) {
            s.PictComment = Mid(s.HrefTarget, brace + 1);
            s.HrefTarget = Trim(Left(s.HrefTarget, brace - 1));
            s.PictComment.replace(QLatin1Char('#'), vbCrLf);
            const int close = InStrRev(s.PictComment, QStringLiteral("}"));
            if (close > 0)
                s.PictComment = Left(s.PictComment, close - 1);
        }
    }
    if (s.BlackWhite) {
        MakeBlackWhite(s, pic);
        p.step(QStringLiteral("black and white"));
    }
    if (pic.parentWidget())
        pic.show();
    // The caption is the text after the last backslash or slash: "pics\a.jpg" gives "  a.jpg".
    // KeepOptions leaves the caption unchanged.
    const int sep = std::max(InStrRev(s.CurLine, QStringLiteral("\\")), InStrRev(s.CurLine, QStringLiteral("/")));
    if (sep > 0 && !s.KeepOptions)
        s.WindowCaption = QStringLiteral("  ") + Mid(s.CurLine, sep + 1);
    if (Len(s.KaraokeLine) > 1) {
        s.lblKaraForeColor = TextColour(s.TextColorNo);
        if (!s.lblKara.Visible) {
            s.lblKara.Visible = true;
            s.lblKara.Caption = s.KaraokeLine;
        }
        // TextFrameNo 0 gives dark grey, 1 to 16 palette entry n-1, and larger values are read as
        // a colour from their low 24 bits. Returning here skips the comment box.
        const qint64 n = s.TextFrameNo;
        s.lblKaraBackColor = n == 0 ? forms::RGB(0x40, 0x40, 0x40) : n < 17 ? PaletteColor(n - 1) : forms::Color(n & 0xFFFFFF);
        s.lblKaraOpaque = true;
        p.step(QStringLiteral("karaoke label"));
        pump(p);
        return;
    }
    DrawCommentBox(s, p);
}

void drawPictureUnguarded(ViewerState &s, PageSurfaces &p, QString &options, const PageKindHooks &hooks)
{
    forms::PictureBox &pic = *p.pic;
    DrawingContext c;
    c.mode = options;
    s.PendingRefBlock.clear();
    s.PagePainted = false;
    s.PageTextShown = false;
    c.entryBaget = s.BagetSpec;
    // The lock mark is taken off the mode first, so every comparison below sees the bare option.
    const LockedOption locked = StripLock(c.mode);
    c.mode = locked.mode;
    c.lockOpt = locked.lockOpt;
    ApplyPageDelay(s, IsPageLine(s.CurLine, s.img.Tag) && !s.StripMode && !s.ThumbMode);
    // The count is moved into the context and zeroed in the state, so it is read once. A menu
    // clears references, links and PictureOff left by the page before.
    c.menuItems = s.MenuItemCount;
    s.MenuItemCount = 0;
    if (c.menuItems > 0) {
        s.RefBlock.clear();
        s.PictureOff = false;
        s.PendingRefSteps.clear();
        s.HrefTarget.clear();
        c.menuItems = MenuItemsAtEntry(c.menuItems);
        // A long menu keeps pic the size of the page area: its rows further down are reached by scrolling.
        if (c.menuItems > 5)
            MovePic(pic, s.PicBoxLeft, 0, s.PicBoxWidth, s.PicBoxHeight);
    }
    s.MoreMarkX = 0;
    s.MoreMarkY = 0;
    // Title and text drawing step down a tenth of the page height per line.
    c.lineStep = PicHeightOf(p) / 10;
    s.fram.Visible = false;
    if (s.tmr2.Enabled())
        s.tmr2.setEnabled(false);
    pic.setAutoRedraw(true);
    // Chr(3) draws as Chr(2); the renderer has already read it as the backward title step.
    if (c.mode == Chr(3))
        c.mode = Chr(2);
    if (c.mode == Chr(10)) {
        DrawCommentBox(s, p);
        return;
    }
    if (c.mode == Chr(1) || c.mode == Chr(2)) {
        c.photoTitle = true;
        runHook(hooks.titleStep, c, p, "title step");
        return;
    }
    // An option with four commas keeps the background already drawn unless its last field starts
    // with a backslash: "1,2,3,4,\x" redraws it. Other options clear pic, except in strip mode.
    if (c.mode.count(QLatin1Char(',')) == 4) {
        c.keepBack = Left(Mid(c.mode, InStrRev(c.mode, QStringLiteral(",")) + 1), 1) != QLatin1String("\\");
    } else if (!s.StripMode) {
        pic.Cls();
    }
    s.tmr2.setTag(QString());
    if (s.CurLine.isEmpty()) {
        if (s.KeepOptions)
            runHook(hooks.stripBookkeeping, c, p, "strip bookkeeping");
        else
            runHook(hooks.titlePage, c, p, "title page");
        return;
    }
    // A picture page.
    if (!s.StripMode) {
        if (s.mnuRSR.Checked && (s.BackSpec == s.DefBackSpec || UCase(Left(s.BackSpec, 3)) == QLatin1String("DEF")))
            s.BackSpec = s.RandomBackSpec;
        // The background is drawn only when its setting differs from pic's back colour written as
        // a number, and not when the option keeps it.
        if (QString::number(pic.BackColor()) != s.BackSpec && !c.keepBack) {
            DrawBackground(s, p, s.BackSpec);
            c.backDrawn = true;
        }
    }
    if (s.KeepOptions) {
        runHook(hooks.stripBookkeeping, c, p, "strip bookkeeping");
        return;
    }
    // A page with neither picture nor menu goes straight to black and white, caption and comment.
    if (p.img.isNull() && c.menuItems == 0) {
        finishPage(s, p, c, Next::BlackWhite);
        return;
    }
    // A menu page may come without a page picture: then it has no aspect.
    if (!p.img.isNull() && p.img.Height > 0)
        c.aspect = PictureAspect(p.img.Width, p.img.Height, s.XRate);
    if (s.StripMode) {
        runHook(hooks.stripBookkeeping, c, p, "strip bookkeeping");
        runHook(hooks.stripCell, c, p, "strip cell");
        return;
    }
    // Long menus keep the size set above; shorter pages arrange the box and draw again the
    // background they drew.
    if (c.menuItems <= 5) {
        ArrangePicBox(s, p, false);
        if (c.backDrawn)
            DrawBackground(s, p, s.BackSpec);
    }
    if (c.menuItems > 0) {
        runHook(hooks.menuPage, c, p, "menu page");
        return;
    }
    FitInput fit;
    fit.W = PicWidthOf(p);
    fit.H = PicHeightOf(p);
    fit.boxWidth = s.PicBoxWidth;
    fit.boxHeight = s.PicBoxHeight;
    fit.iw = p.img.Width;
    fit.ih = p.img.Height;
    fit.xRate = s.XRate;
    fit.lockOpt = c.lockOpt;
    // Full screen here means the picture is never shrunk to the box.
    fit.fullScreen = s.mnuFScr.Checked || s.SaveForFullSize; // a page saved whole is never shrunk
    const Fit fitted = FitPicture(fit);
    c.aspect = fitted.aspect;
    c.zoom = fitted.zoom;
    c.picX = fitted.rect.x;
    c.picY = fitted.rect.y;
    c.picW = fitted.rect.w;
    c.picH = fitted.rect.h;
    const Placement place = ParsePlacement(c.mode, s.PicBoxHeight, s.mnuDesign.Checked);
    c.optionFrame = place.optionFrame;
    if (place.pictureOff)
        s.PictureOff = true;
    // Any placement other than Fitted replaces the fitted rectangle and brings its own scales and
    // fifth kind.
    if (place.path != Placement::Fitted) {
        c.picX = place.rect.x;
        c.picY = place.rect.y;
        c.picW = place.rect.w;
        c.picH = place.rect.h;
        c.scaleX = place.scaleX;
        c.scaleY = place.scaleY;
        c.fifthKind = place.fifthKind;
    }
    // The wide arrangement needs a window over 1.5 times as wide as high: 12000 by 7000 gives
    // 1.71.
    if (place.arrangeWide && s.RefBlock.isEmpty() && !s.mnuDesign.Checked
        && Divide(p.windowWidth, p.windowHeight) > 1.5)
        ArrangePicBox(s, p, true);
    if (place.clearPic)
        pic.Cls();
    const Next next = placeAndPaint(s, p, c, options, place);
    if (next != Next::Done)
        finishPage(s, p, c, next);
}

} // namespace

// A null pic draws nothing. Only RenderFault is caught here; other exceptions reach the caller.
void DrawPicture(ViewerState &s, PageSurfaces &p, QString &options, const PageKindHooks &hooks)
{
    if (!p.pic)
        return;
    try {
        drawPictureUnguarded(s, p, options, hooks);
    } catch (const RenderFault &e) {
        // The one exit: the drawing stays, the flags a half-drawn page would leave set are cleared.
        qCInfo(lcRender) << "page drawing ended:" << e.what();
        s.AnimatePointers = false;
        s.PicMoving = false;
        p.pic->setFontUnderline(false);
        p.step(QStringLiteral("error exit"));
        if (p.pic->isVisible())
            p.pic->setFocus();
    }
}

} // namespace viewer::render
