/*
 * Draws the pointers of the current page onto the picture box pic. ShowPointers finds the block
 * named by the page's reference, walks its numbered entries and hands each to DrawPointer, then
 * puts back pic's pen and font. DrawPointer reads a pointer with ReadPointer and places it with
 * PlacePointer. A text label gets a measuring pass, which sizes its rows and may compute a shift
 * to keep it on screen, and then a drawing pass; a picture pointer goes straight to
 * drawPicturePointer. In select mode the walk also tests the mouse against each box and records
 * the hit in PointerHit, SelPointerNo and shape2, and every drawn box widens PointersRight and
 * PointersBottom.
 */
#include "viewer/render/PointerDrawing.h"

#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/render/PointerBlocks.h"
#include "viewer/render/PointerReading.h"
#include "viewer/render/PointerSource.h"
#include "viewer/render/RenderMath.h"

#include <cmath>

namespace viewer::render {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// True when the point lies within the box grown by 50 on every side; for a box at x 1000 of width
// 200, mx from 950 to 1250 hits.
bool inside(double mx, double my, double x, double y, double w, double h)
{
    return x - 50 <= mx && mx <= x + w + 50 && y - 50 <= my && my <= y + h + 50;
}

// Only ever grows the extents, to the box's right and bottom edges rounded; ShowPointers sets them
// back to 0 before each walk.
void raiseExtents(ViewerState &s, double x, double y, double w, double h)
{
    if (x + w > s.PointersRight)
        s.PointersRight = RoundLong(x + w);
    if (y + h > s.PointersBottom)
        s.PointersBottom = RoundLong(y + h);
}

// The picture of a picture pointer in img1, Width wide; the height follows.
qint32 loadPointerPicture(ViewerState &s, PointerSurfaces &p, const QString &textRest, qint32 width)
{
    const PictureRef ref = SplitPictureRef(ParseGotoFile(textRest, s.ShowFolder));
    if (ref.frameHint)
        qCInfo(lcRender) << "Use <Get Frame rectangle> to get needed window.";
    // ChoosePointerPicture decides whether img1 is copied from the page picture, loaded from a
    // file or kept as it is; img1Tag carries that choice on to the next picture pointer.
    const PictureChoice c = ChoosePointerPicture(ref, p.img1Tag, s.CurLine, width, p.programFolder);
    if (c.source == PictureChoice::PagePicture && p.img)
        p.img1 = *p.img;
    else if (c.source == PictureChoice::File)
        p.img1 = LoadPicture(c.path);
    p.img1Tag = c.newTag;
    // The crop values are shares of the picture: 0.5, 0, 0.5, 1 on an 800 by 600 image keeps the
    // pixels at 400, 0 sized 400 by 600, and Width and Height shrink by the same shares.
    if (c.crop && !p.img1.isNull()) {
        const auto v = ReadCropSpec(ref.cropSpec);
        const QRectF share(v[0], v[1], v[2], v[3]);
        const QRect px = QRectF(share.x() * p.img1.image.width(), share.y() * p.img1.image.height(),
                                share.width() * p.img1.image.width(), share.height() * p.img1.image.height())
                             .toRect();
        p.img1.image = p.img1.image.copy(px);
        p.img1.Width = share.width() * p.img1.Width;
        p.img1.Height = share.height() * p.img1.Height;
        // The tag goes back to " ", the value ShowPointers starts each walk with, since img1 now
        // holds only part of its file.
        p.img1Tag = QStringLiteral(" ");
    }
    // The throw reaches DrawPointer, which leaves just this pointer undrawn.
    if (p.img1.isNull())
        throw RenderFault("pointer picture not readable");
    return PointerPictureHeight(width, p.img1.Width, p.img1.Height);
}

void drawPicturePointer(ViewerState &s, PointerSurfaces &p, const PointerSpec &setting, const QString &text,
                        const QString &line, double x, double y, qint32 w, qint32 h, bool selectMode,
                        bool highlight)
{
    forms::PictureBox &pic = *p.pic;
    // A framed picture's marker covers the frame, which reaches 50 beyond the picture on each
    // side.
    const QRectF marker = setting.frameSpec.isEmpty() ? QRectF(x, y, w, h) : QRectF(x - 50, y - 50, w + 100, h + 100);
    // On a hit the select walk records the pointer's line and text joined by character 1 and marks
    // it, painting nothing.
    if (selectMode && inside(s.PicMouseX, s.PicMouseY, x, y, w, h)) {
        s.PointerHit = line + QChar(1) + text;
        p.shape2 = marker;
        return;
    }
    // The frame is a filled box drawn before the picture, so only its 50-wide rim stays visible.
    if (!setting.frameSpec.isEmpty()) {
        const forms::Color frame = TextColour(WholeOf(setting.frameSpec));
        pic.Line(x - 50, y - 50, x + w + 50, y + h + 50, frame, true, true);
    }
    pic.PaintPicture(p.img1.image, x, y, double(w), double(h));
    // Extents are raised for the first copy only, not for the tiles.
    raiseExtents(s, x, y, w, h);
    if (!setting.tileSpec.isEmpty()) {
        qint64 columns = 0, rows = 0;
        if (ReadTileCount(setting.tileSpec, columns, rows)) {
            // Copy (c, r) sits at x + (c - 1)(w - 20), y + (r - 1)(h - 20); when the visible span
            // starts at 1, copy (1, 1) is painted again over the first.
            const TileSpan cs = VisibleTiles(x, w, columns, pic.ScaleWidth());
            const TileSpan rs = VisibleTiles(y, h, rows, pic.ScaleHeight());
            for (qint64 c = cs.first; c <= cs.last; ++c)
                for (qint64 r = rs.first; r <= rs.last; ++r)
                    pic.PaintPicture(p.img1.image, x + double(c - 1) * (w - 20), y + double(r - 1) * (h - 20),
                                     double(w), double(h));
        }
    }
    if (highlight)
        p.shape2 = marker;
}

// The label box slides in from one side in nine timed steps, then is parked out of sight.
void flyIn(PointerSurfaces &p, const PointerSpec &setting, forms::Color frameColour, double x, double y, double w,
           double h, qint32 fontSize)
{
    // Without a fly-in box the label simply appears in place.
    forms::PictureBox *box = p.pic4;
    if (!box)
        return;
    forms::PictureBox &pic = *p.pic;
    box->Cls();
    double left = pic.width() * 15.0 + 10;
    double top = y;
    MovePic(*box, left, top, w + 200, h + 200);
    // Frame colour 16 fills the flying box with palette colour 7 instead.
    box->Line(0, 0, w + 200, h + 200, frameColour == 16 ? PaletteColor(7) : frameColour, true, true);
    box->show();
    box->raise();
    box->setCurrentX(100);
    box->setCurrentY(100);
    box->setFontSize(fontSize);
    box->setForeColor(setting.textColor);
    // Only the label's first row is shown in flight.
    box->Print(setting.textRest.left(setting.textRest.indexOf(kCrLf)));
    double dx = 0, dy = 0;
    // flyIn is only called with a non-empty moveSpec, so at(0) exists; any letter other than L, R
    // or D flies the box up from below pic.
    const QChar how = setting.moveSpec.left(1).toUpper().at(0);
    if (how == QLatin1Char('L')) {
        // Each step is a tenth of the distance, so after nine steps the box stops one step short
        // of the label: from 9010 towards x 1010, dx is 800 and the box ends at 1810.
        dx = RoundLong((left - x) / 10);
    } else if (how == QLatin1Char('R')) {
        left = -w - 210;
        // dx is negative here, so left -= dx moves the box to the right.
        dx = RoundLong(-(x + w) / 10);
    } else if (how == QLatin1Char('D')) {
        left = x;
        top = -210 - h;
        dy = RoundLong((y - top) / 10);
    } else {
        left = x;
        top = pic.height() * 15.0 + 10;
        dy = RoundLong((y - top) / 10);
    }
    // When dx rounds to 0 the loop moves top instead, by the dy of 0 set above, so the box stays
    // put. Each step lets events run and waits 40 ms.
    for (int i = 0; i < 9; ++i) {
        if (dx != 0)
            left -= dx;
        else
            top += dy;
        MovePic(*box, left, top, w + 200, h + 200);
        if (p.pumpEvents)
            p.pumpEvents();
        if (p.pause)
            p.pause(40);
    }
    // The box is then hidden and parked beyond the window's inner width; the label itself is drawn
    // by the caller.
    box->hide();
    MovePic(*box, p.formWidth + 100, top, w + 200, h + 200);
}

} // namespace

// "*" counts as the separator too, and the "x" needs at least one character before it: "3 x 2"
// gives 3 columns and 2 rows, "x2" is refused.
bool ReadTileCount(const QString &tileSpec, qint64 &columns, qint64 &rows)
{
    QString t = tileSpec;
    t.replace(QLatin1Char('*'), QLatin1Char('x'));
    const int at = t.indexOf(QLatin1Char('x'), 0, Qt::CaseInsensitive);
    if (at < 1)
        return false;
    columns = WholeOf(t.left(at).trimmed());
    rows = WholeOf(t.mid(at + 1).trimmed());
    return true;
}

// Copy k spans origin + (k - 1)d up to that plus size, with d = size - 20. For origin 100, size
// 520, limit 2000 and count 10, first is clamped from 0 to 1 and last is ceil(1900 / 500) = 4,
// since copy 5 starts at 2100.
TileSpan VisibleTiles(double origin, double size, qint64 count, double limit)
{
    TileSpan span;
    if (count < 1)
        return span;
    const double d = size - 20;
    auto clamp = [&](double lo, double hi) {
        span.first = qint64(std::max(1.0, lo));
        span.last = qint64(std::min(double(count), hi));
    };
    // A step of 0 draws copy 1 alone, and only if it overlaps the box.
    if (d == 0) {
        if (origin + size > 0 && origin < limit)
            span.last = 1; // every copy lies on the first
    } else if (d > 0) {
        clamp(std::floor((-size - origin) / d) + 2, std::ceil((limit - origin) / d));
    } else {
        clamp(std::floor((limit - origin) / d) + 2, std::ceil((-size - origin) / d));
    }
    if (span.last < span.first)
        span = TileSpan();
    return span;
}

void DrawPointer(ViewerState &s, PointerSurfaces &p, QString &text, const QString &line, bool selectMode,
                 bool highlight)
{
    if (!p.pic)
        return;
    forms::PictureBox &pic = *p.pic;
    try {
        const double canvasHeight = RoundLong(pic.height() * 15.0);
        const PointerPrefix prefix = TakePointerPrefix(text);
        if (text.size() < 3 || line.size() < 3)
            return;
        // Outside select mode each pointer that gets this far overwrites PointerHit with its line
        // and text joined by CR LF, unlike the character 1 of a select hit.
        if (!selectMode)
            s.PointerHit = line + kCrLf + text;
        // The printer page is the photo tool's; its items are not drawn here.
        if (prefix.printMode)
            return;
        PointerContext ctx;
        ctx.defaultFontName = s.DefaultFontName;
        ctx.pointerZoom = s.PointerZoom;
        ctx.printPointerScale = s.PrintPointerScale;
        ctx.picBoxHeight = s.PicBoxHeight;
        PointerPlacement at;
        at.noPageLine = NoPageLine(s.CurLine);
        at.printLayout = p.printLayout;
        at.design = s.mnuDesign.Checked;
        at.animate = s.AnimatePointers;
        at.picLeft = s.PicLeft;
        at.picTop = s.PicTop;
        at.picWidth = s.PicWidth;
        at.picHeight = s.PicHeight;
        at.imgWidth = p.img ? p.img->Width : 0;
        at.imgHeight = p.img ? p.img->Height : 0;
        at.canvasHeight = int(canvasHeight);
        at.picHeightExact = pic.height() * 15.0;
        at.printOriginX = s.PageLeft;
        at.printOriginY = s.PageTop;
        at.printPointerScale = s.PrintPointerScale;
        at.paperName = s.PaperName;

        // A text label takes two passes of this loop, measuring and then drawing, and each pass
        // reads the pointer afresh; a picture pointer takes one.
        bool measuring = true;
        double width = 0, height = 0, rightShift = 0;
        for (;;) {
            const PointerSpec setting = ReadPointer(text, line, prefix, ctx);
            if (!setting.ok)
                return;
            // A pointer more than 200 beyond the screen's right edge is skipped, except in the
            // print layout, without a page line, in select mode or while the picture moves.
            if (!at.printLayout && !at.noPageLine && !selectMode && !s.PicMoving
                && PointerOffScreen(setting.x, at, p.screenWidth))
                return;
            qint32 fontSize = setting.fontSize;
            if (setting.scaleFont)
                fontSize = ScaleFontSize(QString::number(fontSize), s.PicBoxHeight);
            // A picture pointer's width comes from its line and its height from the picture, so it
            // needs no measuring.
            if (setting.pictureMode) {
                measuring = false;
                width = RoundLong(setting.w);
                height = loadPointerPicture(s, p, setting.textRest, qint32(width));
            }
            // rightShift is 0 in the measuring pass and holds the measured overflow in the drawing
            // pass.
            at.rightShift = rightShift;
            const PointerPosition pos = PlacePointer(setting, prefix, at);
            double x = pos.x;
            double y = pos.y;
            if (!measuring) {
                // The place mark, a small circle at the place plus a line or elbow to the label,
                // is drawn only in the drawing pass.
                const PlaceMark mark = PlaceMarkLines(pos, width, height, !setting.frameSpec.isEmpty(), setting.pictureMode);
                if (!mark.lines.isEmpty()) {
                    pic.Circle(mark.centre.x(), mark.centre.y(), 30, setting.textColor);
                    for (const QLineF &l : mark.lines)
                        pic.Line(l.x1(), l.y1(), l.x2(), l.y2(), setting.textColor);
                }
            }
            if (setting.pictureMode) {
                drawPicturePointer(s, p, setting, text, line, x, y, qint32(width), qint32(height), selectMode, highlight);
                return;
            }
            if (!measuring && !setting.frameSpec.isEmpty()) {
                const forms::Color frame = TextColour(WholeOf(setting.frameSpec));
                if (!setting.moveSpec.isEmpty() && !selectMode && !highlight && s.AnimatePointers)
                    flyIn(p, setting, frame, x, y, width, height, fontSize);
                // Frame 16, also what a moving label gets without a frame of its own, paints no
                // box, yet the text is still set in by 100.
                if (frame != 16) {
                    // A round frame around ordinary text is a filled ellipse of radius 1.2 times
                    // the framed box's half diagonal plus 100: width 1000 and height 400 make a
                    // 1200 by 600 box and a radius of about 905.
                    if (prefix.ellipseFrame && !setting.shapeLabel) {
                        const double w = width + 200, h = height + 200;
                        const double radius = 1.2 * std::sqrt((w / 2) * (w / 2) + (h / 2) * (h / 2)) + 100;
                        pic.setFillStyle(forms::vbFSSolid);
                        pic.setFillColor(frame);
                        pic.Circle(x + w / 2 - 120, y + h / 2, radius, setting.textColor, {}, {}, h / w);
                        pic.setFillStyle(forms::vbFSTransparent);
                    } else if (prefix.ellipseFrame) {
                        pic.setDrawWidth(3);
                        pic.Circle(x, y, width / 2, frame, {}, {}, Divide(height, width));
                        pic.setDrawWidth(1);
                        pic.setFillStyle(forms::vbFSTransparent);
                    } else {
                        pic.Line(x, y, x + width + 200, y + height + 200, frame, true, true);
                        pic.Line(x, y, x + width + 200, y + height + 200, setting.textColor, true);
                    }
                }
                if (highlight)
                    p.shape2 = QRectF(x, y, width + 200, height + 200);
                x += 100;
                y += 100;
            }
            const double startY = y;
            const int n = int(setting.textRest.size());
            // Texts longer than 40, 60 or 80 characters raise the timer interval to at least 3000,
            // 4000 or 6000; it is never lowered here.
            int interval = s.tmr.Interval();
            if (n > 40 && interval < 3000)
                interval = 3000;
            if (n > 60 && interval < 4000)
                interval = 4000;
            if (n > 80 && interval < 6000)
                interval = 6000;
            if (interval != s.tmr.Interval())
                s.tmr.setInterval(interval);
            QString rest = setting.textRest;
            // Only rows ended by CR LF are measured or drawn; text after the last CR LF is
            // ignored.
            for (int cut = int(rest.indexOf(kCrLf)); cut >= 0; cut = int(rest.indexOf(kCrLf))) {
                const QString row = rest.left(cut);
                rest = rest.mid(cut + 2);
                pic.setCurrentX(x);
                pic.setCurrentY(y);
                pic.setFontSize(fontSize);
                pic.setForeColor(setting.textColor);
                pic.setFontBold(setting.bold);
                pic.setFontItalic(setting.italic);
                if (!setting.fontName.isEmpty())
                    pic.setFontName(setting.fontName);
                if (measuring) {
                    const double w = pic.TextWidth(row);
                    if (w > width)
                        width = RoundLong(w);
                } else {
                    if (selectMode) {
                        // A shape label's text is the single two-space row set by ReadPointer, so
                        // its box moves back by half its size once, making x, y its centre.
                        if (setting.shapeLabel) {
                            x -= width / 2;
                            y -= height / 2;
                        }
                        if (inside(s.PicMouseX, s.PicMouseY, x, y, width, height)) {
                            s.PointerHit = line + QChar(1) + text;
                            p.shape2 = setting.frameSpec.isEmpty() ? QRectF(x, y, width, height)
                                                                : QRectF(x - 100, y - 100, width + 200, height + 200);
                        }
                    }
                    raiseExtents(s, x, y, width, height);
                    pic.setCurrentX(x);
                    pic.setCurrentY(y);
                    pic.PrintInline(row);
                }
                // Each row advances by the height of "A" in the current font.
                y += pic.TextHeight(QStringLiteral("A"));
            }
            if (!measuring)
                return;
            // A shape label takes its size from n and m in 400ths of PicWidth, so 40 on a PicWidth
            // of 8000 gives 800.
            height = RoundLong(y - startY);
            if (setting.shapeLabel) {
                width = RoundLong(setting.shapeN * s.PicWidth / 400);
                height = RoundLong(setting.shapeM * s.PicWidth / 400);
            }
            measuring = false;
            // y has passed the last row, so y - height is the label's top; a highlighted label is
            // redrawn without a right shift.
            if (highlight) {
                p.shape2 = QRectF(x, y - height, width, height);
                continue;
            }
            if (setting.shapeLabel || s.mnuDesign.Checked)
                continue;
            // A framed label's text starts 100 further right in the drawing pass, and right allows
            // for that.
            const double right = setting.frameSpec.isEmpty() ? x : x + 100;
            const double edge = pic.ScaleWidth() - 50;
            // An overflow beyond the right edge less 50 moves the label left by it plus 100: right
            // 9000, width 1200 and an edge of 9950 give 250 and a shift of 350; an overflow over
            // 400 gets no shift.
            if (edge < right + width) {
                rightShift = RoundLong(right + width - edge);
                if (rightShift > 400)
                    rightShift = 0;
                if (rightShift > 1)
                    rightShift += 100;
            }
        }
    } catch (const RenderFault &e) {
        qCDebug(lcRender) << "pointer left undrawn:" << e.what();
    }
}

void ShowPointers(ViewerState &s, PointerSurfaces &p, bool selectMode)
{
    // Extents start at 0 even when nothing is drawn.
    s.PointersRight = 0;
    s.PointersBottom = 0;
    const QString name = PointerBlockName(s.RefBlock);
    if (name.size() < 3)
        return;
    p.img1Tag = QStringLiteral(" ");
    if (name.startsWith(QChar(1)) || s.ThumbMode || s.StripMode || s.KeepOptions || !p.pic)
        return;
    forms::PictureBox &pic = *p.pic;
    // A normal draw leaves out the entry numbered SelPointerNo; select mode skips 0, which no
    // entry has, as numbers start at 1.
    const int skip = selectMode ? 0 : s.SelPointerNo;
    // pic's pen position, font size and colour are saved so they can be put back after the
    // pointers change them.
    const double cx = pic.CurrentX(), cy = pic.CurrentY();
    const double size = RoundLong(pic.FontSize());
    const forms::Color colour = pic.ForeColor();
    const BlockSpan block = FindPointerBlock(s.NotesTail, name);
    if (block.found) {
        // In split mode the block is split instead of drawn, and pic's state is not put back.
        if (s.SplitPointers) {
            SplitPointerBlock(s, block);
            return;
        }
        const QList<PointerEntry> entries =
            PointerEntries(s.NotesTail.mid(block.bodyStart, block.bodyEnd - block.bodyStart));
        for (const PointerEntry &e : entries) {
            const QString before = s.PointerHit;
            QString text = e.text;
            if (e.number != skip)
                DrawPointer(s, p, text, e.line, selectMode, false);
            // An entry that changed PointerHit in select mode becomes the selection; later entries
            // overwrite it, so the last one hit wins.
            if (!s.PointerHit.isEmpty() && selectMode && s.PointerHit != before)
                s.SelPointerNo = e.number;
        }
    }
    // The saved state is put back only when a default font name is set, and bold and italic are
    // cleared with it.
    if (!s.DefaultFontName.isEmpty()) {
        pic.setCurrentX(cx);
        pic.setCurrentY(cy);
        pic.setFontSize(size);
        pic.setForeColor(colour);
        pic.setFontBold(false);
        pic.setFontItalic(false);
        pic.setFontName(s.DefaultFontName);
    }
}

} // namespace viewer::render

#include <QEventLoop>
#include <QTimer>

namespace viewer::render {

// The nested loop ends when the single-shot timer fires after ms, and serves events until then.
void TimedWait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace viewer::render
