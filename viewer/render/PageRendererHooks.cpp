// The page renderer's redraw, pointers, panning and page-change effects: the pointer surfaces follow the page box and the page
// picture; the effects pause with timed waits.
#include "viewer/render/PageRenderer.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "viewer/ViewerState.h"
#include "viewer/render/Panning.h"
#include "viewer/render/PointerDrawing.h"
#include "viewer/render/Redraw.h"
#include "viewer/render/Transition.h"

#include <QGuiApplication>
#include <QScreen>

namespace viewer::render {

// Made at first use, with its own hidden pic4 when pic has a parent. Each call then copies the
// picture, folder and widths from surfaces(), so the pointers see the page as it is now. Without a
// primary screen, pic's width stands in.
PointerSurfaces &PageRenderer::pointers()
{
    if (!m_pointers) {
        m_pointers = std::make_unique<PointerSurfaces>();
        m_pointers->pic = &m_pic;
        if (QWidget *parent = m_pic.parentWidget()) {
            m_pointers->pic4 = new forms::PictureBox(parent);
            m_pointers->pic4->hide();
        }
        m_pointers->pause = [](int ms) { TimedWait(ms); };
    }
    PointerSurfaces &p = *m_pointers;
    const PageSurfaces &page = surfaces();
    p.img = &page.img;
    p.programFolder = page.programFolder;
    p.formWidth = page.windowWidth;
    const QScreen *screen = QGuiApplication::primaryScreen();
    p.screenWidth = forms::PixelsToTwips(screen ? screen->geometry().width() : m_pic.width());
    return p;
}

void PageRenderer::ShowPointers(int selectMode)
{
    render::ShowPointers(s, pointers(), selectMode != 0);
}

// The comment is redrawn with Chr(10) options: DrawPicture draws only the comment box, and since a
// one-character option of 10 or less is a step, side panels and the menu bar stay.
void PageRenderer::RedrawPage()
{
    RedrawHooks hooks;
    hooks.drawComment = [this] {
        QString comment(QChar(10));
        DrawPicture(comment);
    };
    hooks.focusPic = [this] { m_pic.setFocus(); };
    hooks.printLayoutShown = printLayoutShown;
    hooks.drawPrintLayout = drawPrintLayout;
    render::RedrawPage(s, surfaces(), hooks);
}

void PageRenderer::QuickRedraw(bool keepImage)
{
    render::QuickRedraw(s, surfaces(), keepImage);
}

void PageRenderer::FadePage()
{
    render::FadePage(s, surfaces(), [](int ms) { TimedWait(ms); });
}

} // namespace viewer::render

namespace viewer::render {

namespace {

// The visible part of the panned area: the page picture at the area's place, then the pointers from its corner.
void paintPan(ViewerState &s, PageSurfaces &p, PageRenderer &r)
{
    // The pointers are drawn against the panned place by setting PicLeft, PicTop and PicMoving for
    // ShowPointers. These values are restored afterwards, so the page's own placement stays
    // unchanged.
    forms::PictureBox &pic = *p.pic;
    pic.Cls();
    const double x = s.PanLeft + s.PanPictureX, y = s.PanTop + s.PanPictureY;
    pic.PaintPicture(p.img.image, x, y, s.PanScale * s.PicWidth, s.PanScale * s.PicHeight);
    const double left = s.PicLeft, top = s.PicTop;
    const bool moving = s.PicMoving;
    s.PicLeft = x;
    s.PicTop = y;
    s.PicMoving = true;
    r.ShowPointers(0);
    s.PicLeft = left;
    s.PicTop = top;
    s.PicMoving = moving;
}

QString panPage(const ViewerState &s)
{
    // Identifies the page and its placement; a pan stays valid only while the line and the
    // rectangle both match.
    return s.CurLine + QStringLiteral("|%1|%2|%3|%4").arg(s.PicLeft).arg(s.PicTop).arg(s.PicWidth).arg(s.PicHeight);
}

} // namespace

void PageRenderer::MovePicture(int direction)
{
    s.tmr2.setEnabled(false);
    PageSurfaces &p = surfaces();
    if (s.PictureOff || s.CurLine.size() < 2 || p.img.isNull()) {
        // Nothing to pan: a "$SCROLL" line must not hold the show.
        if (onMoveDone)
            onMoveDone();
        return;
    }
    PanInput in;
    in.picLeft = s.PicLeft;
    in.picTop = s.PicTop;
    in.picWidth = s.PicWidth;
    in.picHeight = s.PicHeight;
    in.big = IsPictureBigger();
    in.hasPointers = !s.RefBlock.isEmpty();
    // Pointers reaching past the right or bottom mark the picture as moving. When the picture is
    // not bigger than the area, they are drawn at once.
    if (in.hasPointers && (s.PointersRight > 0 || s.PointersBottom > 0)) {
        s.PicMoving = true;
        if (!in.big)
            ShowPointers(0);
    }
    in.pointersRight = s.PointersRight;
    in.pointersBottom = s.PointersBottom;
    // A pan of the same page keeps its area; otherwise pic's scale size is the area to pan.
    const bool panned = s.PanWidth > 0 && s.PanPage == panPage(s);
    in.innerWidth = panned ? s.PanWidth : m_pic.ScaleWidth();
    in.innerHeight = panned ? s.PanHeight : m_pic.ScaleHeight();
    const PanPlan plan = PlanMovePicture(in);
    if (plan.repaint) {
        s.PanLeft = plan.view.left;
        s.PanTop = plan.view.top;
        s.PanWidth = plan.view.width;
        s.PanHeight = plan.view.height;
        s.PanScale = plan.view.scale;
        s.PanPictureX = 0;
        s.PanPictureY = 0;
        s.PanPage = panPage(s);
        paintPan(s, p, *this);
    } else if (!panned) {
        s.PanLeft = 0;
        s.PanTop = 0;
        s.PanWidth = in.innerWidth;
        s.PanHeight = in.innerHeight;
        s.PanScale = 1;
        s.PanPictureX = s.PicLeft;
        s.PanPictureY = s.PicTop;
        s.PanPage = panPage(s);
    }
    s.PicMoving = false;
    // PanStep hands the direction in tmr2's Tag to PanTick; the first tick comes after 1700 ms.
    s.tmr2.setTag(QString::number(direction));
    s.tmr2.setInterval(1700);
    s.tmr2.setEnabled(true);
    m_pic.setFocus();
}

bool PageRenderer::PanStep()
{
    PageSurfaces &p = surfaces();
    // A missing or stale pan stops the timer and reports the move ended; true always means
    // stopped.
    if (s.PanWidth <= 0 || s.PanPage != panPage(s)) {
        s.tmr2.setEnabled(false);
        return true;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double screenHeight = forms::PixelsToTwips(screen ? screen->geometry().height() : m_pic.height());
    const PanView view{s.PanLeft, s.PanTop, s.PanWidth, s.PanHeight, s.PanScale};
    const PanTickResult r = PanTick(s.tmr2.Tag(), view, s.PicBoxWidth, s.PicBoxHeight, s.ScrollStep,
                                    s.ScrollFactor, screenHeight);
    s.tmr2.setInterval(r.interval);
    s.PanLeft = r.left;
    s.PanTop = r.top;
    if (!p.img.isNull())
        paintPan(s, p, *this);
    // The pan goes on unless PanTick says stop and not again.
    if (!r.stop || r.again)
        return false;
    s.tmr2.setEnabled(false);
    return true;
}

} // namespace viewer::render
