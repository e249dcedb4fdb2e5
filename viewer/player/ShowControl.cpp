/*
 * Turns the viewer's keys, buttons, menu commands and two form timers into changes of ViewerState
 * and calls on ShowPlayer, the Renderer and the window callbacks held in m_host. tmr1 and tmr2
 * dispatch on their Tag strings: tmr1 runs queued commands, karaoke lines and the magnifier glass,
 * tmr2 the curtain, scrolling, stepped drawing and the zoom animation. pic_KeyDown checks modes in
 * a fixed order (pointer editor, fading, menu page, karaoke, glass, print layout) before taking a
 * key as navigation, and pic_KeyPress does the same for Escape, Return, digits and Space. Most
 * steps run inside contained(), so a failure is logged and the handler carries on, and callbacks
 * left empty in m_host are skipped.
 */
#include "viewer/player/ShowControl.h"

#include "platform/forms/Colors.h"
#include "platform/forms/Keys.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "viewer/Renderer.h"
#include "viewer/ViewerState.h"
#include "viewer/player/Effects.h"
#include "viewer/player/PageOptions.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/ShowText.h"

#include <QLoggingCategory>
#include <QPainter>
#include <exception>

Q_LOGGING_CATEGORY(lcControl, "nelgar.control")

using namespace vb;
using namespace forms;

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// One step of a key's or a tick's action: a failure is logged and the next step runs.
template <class F>
void contained(F &&f)
{
    // Catches every exception type, so no step lets one escape into the Qt event loop; a ShowError
    // has its code logged too.
    try {
        f();
    } catch (const ShowError &e) {
        qCDebug(lcControl) << "step failed:" << e.code << e.what;
    } catch (const std::exception &e) {
        qCDebug(lcControl) << "step failed:" << e.what();
    } catch (...) {
        qCDebug(lcControl) << "step failed";
    }
}

template <class F, class... A>
void call(const F &f, A &&...args)
{
    // An unset callback is skipped, so the host may leave any hook empty.
    if (f)
        contained([&] { f(std::forward<A>(args)...); });
}

int tagNumber(const QString &tag)
{
    // Tags are numeric strings read through Val and CLng.
    return CLng(Val(tag));
}

bool isPlus(int key)
{
    // Both the keypad and the main-row keys count as plus and minus.
    return key == vbKeyAdd || key == vbKeyEquals;
}

bool isMinus(int key)
{
    return key == vbKeySubtract || key == vbKeyMinus;
}
} // namespace

ShowControl::ShowControl(ViewerState &state, ShowPlayer &player, Renderer &renderer, QObject *parent)
    : QObject(parent), s(state), m_player(player), m_renderer(&renderer)
{
    // Both timers fire into this object; their Tag decides what each tick does.
    connect(&s.tmr1, &FormTimer::Timer, this, &ShowControl::tmr1_Timer);
    connect(&s.tmr2, &FormTimer::Timer, this, &ShowControl::tmr2_Timer);
}

void ShowControl::focusPic()
{
    call(m_host.focusPic);
}

void ShowControl::doEvents()
{
    call(m_host.doEvents);
}

double ShowControl::picScaleWidth() const
{
    PictureBox *pic = m_renderer->Pic();
    // Falls back to the stored box size while the renderer has no picture box.
    return pic ? pic->ScaleWidth() : s.PicBoxWidth;
}

double ShowControl::picScaleHeight() const
{
    PictureBox *pic = m_renderer->Pic();
    return pic ? pic->ScaleHeight() : s.PicBoxHeight;
}

bool ShowControl::showRunning() const
{
    // A show counts as running when the action menu is hidden or the show menu is shown.
    return !s.mnuAct.Visible || s.mnuPS.Visible;
}

// ---------------------------------------------------------------- tmr1: deferred actions, karaoke, glass

void ShowControl::tmr1_Timer()
{
    // The timer works one-shot: it is disabled first, and only branches that want another tick
    // enable it again.
    s.tmr1.setEnabled(false);
    contained([&] {
        const int code = tagNumber(s.tmr1.Tag());
        switch (code) {
        case 333:
            // The tag is set to 1 before cmdFirst_Click, so a later tick steps karaoke from
            // position 1.
            s.tmr1.setTag(QStringLiteral("1"));
            cmdFirst_Click();
            return;
        case -101: ToggleMenuBar(); return;
        case -102:
            // The tag is reset before the run, so the command is not repeated by a later tick.
            s.tmr1.setTag(QStringLiteral("0"));
            cmdRun_Click();
            return;
        case -105:
            s.mnuLupa1.Checked = true;
            s.pic5.Visible = true;
            call(m_host.glassChanged);
            return;
        case -100: glassStep(); return;
        case -103:
        case -104: glassPathStep(code); return;
        case -201:
        case -202: {
            // Replays an arrow key through pic_KeyDown; the tag is reset afterwards so it is not
            // replayed.
            int key = code == -201 ? vbKeyDown : vbKeyUp;
            pic_KeyDown(key, 0);
            s.tmr1.setTag(QStringLiteral("0"));
            return;
        }
        default:
            // Positive tags are karaoke positions; tags of 0 or below that match no case do
            // nothing.
            if (code >= 1)
                karaokeStep(code);
        }
    });
}

void ShowControl::karaokeStep(int t)
{
    // KaraokeStepAt reads the step at position t in KarBlock; an unshown step leaves the caption
    // as it was.
    const fx::KaraokeStep k = fx::KaraokeStepAt(s.KarBlock, t);
    if (!k.shown)
        return;
    s.KaraokeLine = k.caption;
    s.lblKara.Caption = k.caption;
    const double h = s.KarLineHeight * k.lineCount;
    const double formW = m_host.formScaleWidth ? m_host.formScaleWidth() : picScaleWidth();
    const double formH = m_host.formScaleHeight ? m_host.formScaleHeight() : picScaleHeight();
    s.KaraLeft = 150;
    // The label sits 150 from the left, 200 above the bottom and is 400 narrower than the form: a
    // 12000×9000 form with two lines of 400 gives top 9000 − 800 − 200 = 8000 and width 11600.
    s.KaraTop = formH - h - 200;
    s.KaraWidth = formW - 400;
    s.KaraHeight = h;
    call(m_host.karaokeLabelChanged);
    // Lets the window repaint the label before the next step is scheduled.
    doEvents();
    if (!k.parsed)
        return;
    // The next position is kept in the tag, so the next tick, a right arrow or a tap continues
    // from it.
    s.tmr1.setTag(QString::number(k.nextTag));
    if (!k.numeric)
        return;
    // The end marker stops the show timer and hides the tap button; if taps were recorded, the
    // user is told the new values went into the script.
    if (k.endMarker) {
        s.tmr.setEnabled(false);
        s.cmdTmr.Visible = false;
        if (!s.KarDelayLog.isEmpty()) {
            modal::MsgBox(QStringLiteral("New Timer values applied to script."), modal::vbOKOnly);
            s.cmdTmr.Tag = QStringLiteral("0");
        }
        return;
    }
    s.tmr1.setInterval(k.intervalMs);
    // While the tap button is shown, taps advance the lines instead, so the timer stays off.
    if (!s.cmdTmr.Visible)
        s.tmr1.setEnabled(true);
}

void ShowControl::glassStep()
{
    // A hidden glass ends the loop by clearing the tag; the timer is already disabled by
    // tmr1_Timer.
    if (!s.pic5.Visible) {
        s.tmr1.setTag(QStringLiteral("0"));
        return;
    }
    // Redraws only when GlassFollow returns true; a drawing failure is contained so the re-arm
    // below still happens.
    if (fx::GlassFollow(s.MagX, s.MagY, s.ZoomX, s.ZoomY))
        contained([&] { drawGlass(); });
    // Re-arms the one-shot timer on every step while the glass is visible.
    s.tmr1.setEnabled(true);
}

void ShowControl::glassPathStep(int code)
{
    s.tmr.setEnabled(false);
    // With no point left in LupPoints, tag -103 closes the glass and resumes the show, while -104
    // just stops.
    if (!fx::TakeLupPoint(s.LupPoints, s.ZoomX, s.ZoomY, s.PicLeft, s.PicTop, s.PicWidth, s.PicHeight)) {
        if (code == -103) {
            s.mnuLupa1.Checked = false;
            s.tmr1.setTag(QStringLiteral("0"));
            cmdRun_Click();
        }
        return;
    }
    // Each path point is held for 2.5 seconds.
    s.tmr1.setInterval(2500);
    glassStep();
}

void ShowControl::ToggleGlass()
{
    s.mnuLupa1.Checked = !s.mnuLupa1.Checked;
    s.pic5.Visible = s.mnuLupa1.Checked;
    if (s.pic5.Visible) {
        // PlaceMagnifier sizes and places the glass from the page size, MagSize and the previous
        // left edge.
        const QRectF box = fx::PlaceMagnifier(picScaleWidth(), picScaleHeight(), s.MagSize, s.Pic5Left);
        s.Pic5Left = box.left();
        s.Pic5Top = box.top();
        s.Pic5Width = box.width();
        // With no focus point yet, the glass starts on the picture's centre.
        if (s.ZoomX == 0 && s.ZoomY == 0) {
            s.ZoomX = s.PicLeft + s.PicWidth / 2;
            s.ZoomY = s.PicTop + s.PicHeight / 2;
        }
        s.MagX = s.ZoomX + 120; // far enough to draw at the first step
        s.MagY = s.ZoomY;
        // Tag -100 makes tmr1 run glassStep every 100 ms.
        s.tmr1.setTag(QStringLiteral("-100"));
        s.tmr1.setInterval(100);
        s.tmr1.setEnabled(true);
    } else if (tagNumber(s.tmr1.Tag()) <= -100 && tagNumber(s.tmr1.Tag()) >= -105) {
        s.tmr1.setTag(QStringLiteral("0"));
        s.tmr1.setEnabled(false);
    }
    call(m_host.glassChanged);
}

void ShowControl::drawGlass()
{
    // The glass is a square whose side is Pic5Width in pixels; under one pixel nothing is drawn.
    const int side = TwipsToPixels(s.Pic5Width);
    if (side < 1)
        return;
    m_glass = QImage(side, side, QImage::Format_RGB32);
    m_glass.fill(Qt::black);
    // The loaded picture is the source only when a page line and an image are present.
    const bool hasPage = !s.CurLine.isEmpty() && !s.ImgPicture.isNull();
    const fx::GlassSource src =
        fx::GlassSourceRect(hasPage, s.ZoomX, s.ZoomY, s.PicLeft, s.PicTop, s.PicWidth, s.PicHeight,
                            s.ImgPicture.width(), s.ImgPicture.height(), s.Pic5Width, s.MagnifierZoom);
    {
        QPainter p(&m_glass);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF target(0, 0, side, side);
        if (src.inside) {
            // Only the source square is read: the full picture is never copied.
            p.drawImage(target, s.ImgPicture, src.rect);
        } else if (PictureBox *pic = m_renderer->Pic()) {
            const QImage &page = pic->Image();
            // The source rectangle goes from twips to page pixels; only the left side is shifted
            // by the picture box's view offset.
            const QRectF r(src.rect.left() / TwipsPerPixel - pic->ViewLeft() / TwipsPerPixel,
                           src.rect.top() / TwipsPerPixel, src.rect.width() / TwipsPerPixel,
                           src.rect.height() / TwipsPerPixel);
            p.drawImage(target, page, r);
        }
    }
    // The frame is painted over the magnified image before the window is told to show it.
    DrawMagnifierFrame();
    call(m_host.glassChanged);
    focusPic();
}

void ShowControl::DrawMagnifierFrame()
{
    if (m_glass.isNull())
        return;
    QPainter p(&m_glass);
    // Rings are laid out in twips and converted to pixels: ring i starts 10·i in and is inner − 10
    // − 20·i wide, the first five light and the other five dark.
    const double inner = m_glass.width() * double(TwipsPerPixel);
    for (int i = 0; i <= 9; ++i) {
        p.setPen(QPen(i <= 4 ? QColor(214, 172, 99) : QColor(120, 89, 52), 1));
        const double wh = inner - 10 - 20 * i;
        p.drawRect(QRectF(10.0 * i / TwipsPerPixel, 10.0 * i / TwipsPerPixel, wh / TwipsPerPixel,
                          wh / TwipsPerPixel));
    }
}

// ---------------------------------------------------------------- run control

void ShowControl::cmdRun_Click()
{
    // Ignored while the pointer editor is open.
    if (s.freeText.Visible)
        return;
    s.FrameTools.Visible = false;
    s.pic5.Visible = false;
    call(m_host.glassChanged);
    s.tmr.setEnabled(false);
    // After closing tools and glass and stopping the show timer, the run continues as if Return
    // were pressed.
    pic_KeyPress(vbKeyReturn);
}

void ShowControl::cmdTmr_Click()
{
    const double now = MonotonicSeconds();
    // The time since the previous tap, from a monotonic clock so clock changes cannot skew it, is
    // recorded for the current karaoke line.
    const double elapsed = now - s.KarTapTime;
    s.KarTapTime = now;
    const fx::KaraokeTap tap = fx::RecordKaraokeTap(s.KarBlock, tagNumber(s.tmr1.Tag()), elapsed);
    s.KarDelayLog += tap.line;
    s.KarBlock = tap.block;
    s.tmr1.setTag(QString::number(tap.tag));
    // The tick runs at once, so the next line appears with the tap.
    tmr1_Timer();
}

void ShowControl::cmdWait_Click()
{
    s.fram.Visible = false;
    s.frMenu.Visible = false;
    if (s.mnuPS.Visible)
        m_player.AskShowDelay();
}

void ShowControl::mnuKar_Click()
{
    s.cmdTmr.Tag = QStringLiteral("1");
    cmdFirst_Click();
}

void ShowControl::ToggleMenuBar()
{
    // The new state is the opposite of mnuAct's; the show menu follows it and the picture box is
    // laid out again for the changed menu bar.
    const bool v = !s.mnuAct.Visible;
    s.mnuPS.Visible = v;
    SetMenuBarVisible(v);
    contained([&] { rend().ArrangePicBox(false); });
    doEvents();
}

void ShowControl::SetMenuBarVisible(bool visible)
{
    s.mnuAct.Visible = visible;
    s.mnuAbout.Visible = visible;
    s.mnFvr.Visible = visible;
    call(m_host.menuBarChanged);
}

// ---------------------------------------------------------------- tmr2: curtain, scroll, stepped drawing, zoom

void ShowControl::tmr2_Timer()
{
    // A tick that arrives while an effect step is busy is dropped, not queued.
    if (s.EffectBusy)
        return;
    // The curtain goes before any tag.
    if (s.pic3.Visible) {
        contained([&] { curtainStep(); });
        return;
    }
    const QString tag = s.tmr2.Tag();
    contained([&] {
        if (tag == QLatin1String("1") || tag == QLatin1String("2") || tag == QLatin1String("3") ||
            tag == QLatin1String("4")) {
            // A renderer that laid out a panned area moves its view itself; else the picture moves.
            if (s.PanWidth > 0 && !s.PanPage.isEmpty()) {
                if (rend().PanStep())
                    m_player.ScrollFinished();
            } else {
                scrollStep(tag.toInt());
            }
        } else if (tag == QLatin1String("5")) {
            // Tag 5 hands DrawPicture a single character of code 1 for stepped drawing.
            QString step(QChar(1));
            rend().DrawPicture(step);
        } else {
            // Any other tag is a zoom step; from 15 on the animation is over and auto-redraw comes
            // back.
            const int n = tagNumber(tag);
            if (n < 15) {
                zoomStep(n);
            } else {
                s.tmr2.setEnabled(false);
                if (PictureBox *pic = rend().Pic())
                    pic->setAutoRedraw(true);
            }
        }
    });
    // Cleared after each tick that gets this far, so a flag set by scrollStep or zoomStep lasts
    // only through that tick.
    s.EffectBusy = false;
}

void ShowControl::curtainStep()
{
    s.tmr.setEnabled(false);
    s.tmr2.setInterval(50);
    const double width = picScaleWidth();
    // The step is 1/110 of the width but at least 50: a width of 11000 gives 100 per tick.
    const double step = qMax(50, CLng(width / 110));
    s.Pic2Left -= step;
    s.Pic3Left += step;
    // Ends once the right half is within one step of the right edge; the show timer then resumes.
    if (width - step < s.Pic3Left) {
        s.pic2.Visible = false;
        s.pic3.Visible = false;
        focusPic();
        s.tmr2.setEnabled(false);
        s.tmr.setEnabled(true);
    }
    call(m_host.curtainChanged);
}

void ShowControl::scrollStep(int mode)
{
    // Modes 1 and 2 scroll across through PicLeft, 3 and 4 down through PicTop.
    const bool across = mode <= 2;
    const double pos = across ? s.PicLeft : s.PicTop;
    const double inner = across ? s.PicWidth : s.PicHeight;
    const double area = across ? s.PicBoxWidth : s.PicBoxHeight;
    const double screenHalf = (m_host.screenHeight ? m_host.screenHeight() : picScaleHeight()) / 2;
    const fx::ScrollTick r = fx::ScrollRule(mode, pos, inner, area, s.ScrollStep, screenHalf, s.ScrollFactor);
    s.tmr2.setInterval(r.intervalMs);
    (across ? s.PicLeft : s.PicTop) = r.pos;
    if (r.moving) {
        s.EffectBusy = true;
        rend().QuickRedraw(false);
        return;
    }
    s.tmr2.setEnabled(false);
    rend().QuickRedraw(false);
    // ScrollRule may ask for one more tick after the motion stops; otherwise the player is told
    // the scroll is done.
    if (r.extraTick)
        s.tmr2.setEnabled(true);
    else
        m_player.ScrollFinished();
}

void ShowControl::zoomStep(int tag)
{
    s.EffectBusy = true;
    // Steps past 6, or with no focus yet, zoom on the centre of the picture box.
    if (tag > 6 || s.ZoomX == 0) {
        s.ZoomX = picScaleWidth() / 2;
        s.ZoomY = picScaleHeight() / 2;
    }
    // A line holding " -0," shrinks by 0.943 per step; otherwise each step grows by 1.06, so steps
    // 6 to 14 give 1.06^9 ≈ 1.69 in all.
    const double factor = s.CurLine.contains(QLatin1String(" -0,")) ? 0.943 : 1.06;
    ZoomPicture(factor);
    if (tag == 13)
        if (PictureBox *pic = rend().Pic())
            pic->setAutoRedraw(true);
    // Advances the tag; tmr2_Timer ends the animation when it reaches 15.
    s.tmr2.setTag(QString::number(tag + 1));
}

void ShowControl::mnuAutoZoom_Click()
{
    s.tmr2.setEnabled(false);
    s.tmr2.setTag(QStringLiteral("6"));
    s.tmr2.setInterval(50);
    const double w = m_host.formScaleWidth ? m_host.formScaleWidth() : picScaleWidth();
    const double h = m_host.formScaleHeight ? m_host.formScaleHeight() : picScaleHeight();
    // A focus near the centre is cleared so zoomStep centres the zoom.
    if (fx::NearCentre(s.ZoomX, s.ZoomY, w, h)) {
        s.ZoomX = 0;
        s.ZoomY = 0;
    }
    // With auto-redraw off, ZoomPicture skips drawing on the quiet steps.
    if (PictureBox *pic = rend().Pic())
        pic->setAutoRedraw(false);
    s.tmr2.setInterval(50);
    s.tmr2.setEnabled(true);
    focusPic();
}

void ShowControl::mnuZoom_Click()
{
    ZoomPicture(1.21);
}

void ShowControl::ZoomPicture(double factor)
{
    contained([&] {
        // The old geometry is kept in MagX/MagY and RefPicW/RefPicH before it changes.
        s.MagX = s.PicLeft;
        s.MagY = s.PicTop;
        s.RefPicW = s.PicWidth;
        s.RefPicH = s.PicHeight;
        fx::ZoomGeometry g{s.PicLeft, s.PicTop, s.PicWidth, s.PicHeight, s.ZoomX, s.ZoomY};
        // When ApplyZoom returns false, only those saved reference values have changed.
        if (!fx::ApplyZoom(g, factor, picScaleWidth(), picScaleHeight()))
            return;
        // PointerZoom takes the same factor, so pointers scale with the picture.
        s.PointerZoom *= factor;
        s.PageTextShown = false;
        s.PicLeft = g.left;
        s.PicTop = g.top;
        s.PicWidth = g.w;
        s.PicHeight = g.h;
        s.ZoomX = g.zx;
        s.ZoomY = g.zy;
        PictureBox *pic = rend().Pic();
        const QString tag = s.tmr2.Tag();
        // With auto-redraw the box is cleared and drawn on each call; without it only the steps
        // outside the quiet list draw.
        if (pic && pic->AutoRedraw()) {
            pic->Cls();
        } else {
            // The animation computes every step but draws only at steps 9 and 14.
            static const QStringList quiet{QStringLiteral("6"),  QStringLiteral("7"),  QStringLiteral("8"),
                                           QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                                           QStringLiteral("13")};
            if (quiet.contains(tag))
                return;
        }
        // At the final step, pending page options longer than two characters are drawn once
        // through DrawPicture and then dropped.
        if (tag == QLatin1String("14") && s.ZoomPageOptions.size() > 2) {
            QString options = s.ZoomPageOptions;
            rend().DrawPicture(options);
            s.ZoomPageOptions.clear();
        } else if (pic) {
            pic->PaintPicture(s.ImgPicture, s.PicLeft, s.PicTop, s.PicWidth, s.PicHeight);
        }
        // Step 9 draws the picture alone; frame and pointers come with the other drawn steps.
        if (tag != QLatin1String("9")) {
            rend().PaintBaget();
            rend().ShowPointers(0);
        }
        focusPic();
    });
}

// ---------------------------------------------------------------- show control buttons

void ShowControl::ClearPageState()
{
    // Resets per-page state before another page is shown; callers clear further pending fields
    // themselves.
    s.MenuList.clear();
    s.MenuItemCount = 0;
    s.PendingAngle.clear();
    s.RefBlock.clear();
    s.PointerEditPos = 0;
    s.PictureOff = false;
    s.PagePainted = false;
    s.XRate = 0;
    s.HrefTarget.clear();
    s.BlackWhite = false;
}

void ShowControl::cmdFirst_Click()
{
    if (s.freeText.Visible)
        return;
    s.tmr.setEnabled(false);
    ClearPageState();
    s.PendingRefSteps.clear();
    s.FrameTools.Visible = false;
    s.pic5.Visible = false;
    call(m_host.glassChanged);
    // The print tool's visibility is read before it is closed, so its layout can be reset after
    // the restart.
    const bool printTool = s.Fram2.Visible;
    if (printTool)
        call(m_host.cmExitClick);
    // Restores the user's show interval if a page changed the timer.
    if (s.tmr.Interval() != s.ShowInterval)
        s.tmr.setInterval(s.ShowInterval);
    call(m_host.mnuLastShow);
    if (printTool)
        call(m_host.resetPrintLayout);
}

void ShowControl::cmdPrev_Click()
{
    if (s.freeText.Visible)
        return;
    s.Shape1.Visible = false;
    s.tmr.setEnabled(false);
    ClearPageState();
    s.PendingRefSteps.clear();
    s.PendingAngle.clear();
    s.PendingRefBlock.clear();
    s.BlackWhite = false;
    s.PagePainted = false;
    int key = vbKeyLeft;
    // Shift 1000 marks a button rather than a key, so pic_KeyDown skips karaoke and the print
    // layout's arrow handling and goes to page navigation.
    pic_KeyDown(key, 1000);
}

void ShowControl::cmdNext_Click()
{
    if (s.freeText.Visible)
        return;
    s.Shape1.Visible = false;
    // Pending pointers are shown first; the next press moves on.
    if (!s.PendingRefBlock.isEmpty()) {
        m_player.ShowPointersOnce();
        return;
    }
    s.tmr.setEnabled(false);
    ClearPageState();
    s.lblBgrColor.Caption = QStringLiteral(" Background Color...");
    int key = vbKeyRight;
    pic_KeyDown(key, 1000);
}

void ShowControl::cmdAllPict_Click()
{
    m_player.PauseShow();
    s.PendingRefBlock.clear();
    s.FrameTools.Visible = false;
    s.pic5.Visible = false;
    s.fram.Visible = false;
    call(m_host.glassChanged);
    // The strip is built only when pic1 is not already visible.
    if (s.pic1.Visible)
        return;
    s.cmdAllPict.Tag = QStringLiteral("1");
    call(m_host.buildThumbStrip);
}

void ShowControl::cmdParam_Click()
{
    EditShowParameters(QString());
}

void ShowControl::cmdbCol_Click()
{
    if (!m_host.getColor)
        return;
    const int colour = m_host.getColor();
    // −1 from the colour dialog means it was cancelled.
    if (colour == -1)
        return;
    s.tbCol.Caption = QString::number(colour);
    call(m_host.makePointerLine, false);
}

void ShowControl::cmdFile_Click()
{
    if (!m_host.chooseFont)
        return;
    const QString current = s.tSize.Tag;
    const QString chosen = m_host.chooseFont(current, s.PicFontName);
    // A cancelled dialog or the same font leaves the line alone.
    if (chosen.isEmpty() || chosen == current)
        return;
    s.tSize.Tag = chosen;
    call(m_host.makePointerLine, false);
}

void ShowControl::cmdOp1_Click()
{
    if (!m_host.getFileName)
        return;
    QString name = m_host.getFileName(s.CurLine);
    if (name.isEmpty())
        return;
    // The show folder is removed case-insensitively, so the name is stored relative to it.
    if (!s.ShowFolder.isEmpty())
        name.remove(s.ShowFolder, Qt::CaseInsensitive);
    s.txFree.Caption = name;
    call(m_host.makePointerLine, false);
}

void ShowControl::cmdGtf_Click()
{
    // With bold enabled, the button calls applyFavourite with 4 instead.
    if (s.chtBold.Enabled) {
        call(m_host.applyFavourite, 4);
        return;
    }
    QString path = m_host.parseGotoFile ? m_host.parseGotoFile(s.txFree.Caption) : s.txFree.Caption;
    // Everything from the last "(" on is dropped: "a.jpg (2)" gives "a.jpg".
    const int paren = InStrRev(path, QStringLiteral("("));
    if (paren > 0)
        path = Trim(path.left(paren - 1));
    if (path.isEmpty())
        return;
    // The path is one argument, whatever it holds.
    call(m_host.startViewer, QStringList{path, QStringLiteral("/pic")}, 2);
}

void ShowControl::cmDown_Click()
{
    PrintMoveDown(0);
}

void ShowControl::PrintMoveDown(int shift)
{
    // A caption of "00" makes this call drawPrintLayout with 2 instead of moving.
    if (s.cmDown.Caption == QLatin1String("00")) {
        call(m_host.drawPrintLayout, 2);
        return;
    }
    // Shift 1 moves by 20 instead of 40.
    s.PrintOffsetY += 40;
    if (shift == 1)
        s.PrintOffsetY -= 20;
    call(m_host.drawPrintLayout, 0);
}

// ---------------------------------------------------------------- page menu actions

void ShowControl::ResetBackground()
{
    s.BackSpec = QStringLiteral("def");
    // The reset is written into the current line before the page is redrawn without extra options.
    call(m_host.applyLineOption, QStringLiteral("$back="), s.BackSpec);
    QString none;
    contained([&] { rend().DrawPicture(none); });
}

void ShowControl::ResetBaget()
{
    s.BagetSpec.clear();
    call(m_host.putBagetIntoLine, false, false);
    QString none;
    contained([&] { rend().DrawPicture(none); });
}

void ShowControl::ResetTextBorder()
{
    s.TextFrameNo = 0;
    call(m_host.applyLineOption, QStringLiteral("$Frame="), QStringLiteral("0"));
    QString none;
    contained([&] { rend().DrawPicture(none); });
}

void ShowControl::mnuRfrPic_Click()
{
    m_player.PauseShow();
    int key = vbKeyR;
    // Goes through pic_KeyDown as Ctrl+R, so the hidden-key handler does the refresh.
    pic_KeyDown(key, vbCtrlMask);
}

void ShowControl::mnuRect1_Click()
{
    call(m_host.mnuRectClick);
    call(m_host.endProcess);
}

void ShowControl::mnuRtit_Click()
{
    // EditorPending is cleared during the rebuild and restored afterwards, also when
    // cmdAllPict_Click fails, since that failure is contained.
    const QString kept = s.EditorPending;
    s.EditorPending.clear();
    call(m_host.picGotFocus);
    doEvents();
    s.StripCount = 0;
    contained([&] { cmdAllPict_Click(); });
    s.EditorPending = kept;
}

// ---------------------------------------------------------------- parameters dialog

QString ShowControl::ParameterText() const
{
    // Five values, each followed by "|": 1 when movies are off, comments, fade tag or 0,
    // background tag or 0, and the delay in seconds, at least 1 (3200 ms gives 3).
    const int movies = s.mnuMovie.Checked ? 0 : 1;
    const int fade = s.mnuFade.Checked ? CLng(Val(s.mnuFade.Tag)) : 0;
    const int back = s.mnuRSR.Checked ? CLng(Val(s.mnuRSR.Tag)) : 0;
    const int delay = qMax(1, CLng(s.tmr.Interval() / 1000.0));
    return QStringLiteral("%1|%2|%3|%4|%5|").arg(movies).arg(s.ShowComments).arg(fade).arg(back).arg(delay);
}

void ShowControl::EditShowParameters(const QString &title)
{
    m_player.PauseShow();
    const QString params = ParameterText();
    // The show is paused even when no dialog opens, in screen saver mode or without a host dialog.
    if (s.ScreenSaverMode || !m_host.paramsDialog)
        return;
    ParamValues v;
    if (!m_host.paramsDialog(title, params, v))
        return;
    ApplyParameters(v);
}

void ShowControl::ApplyParameters(const ParamValues &v)
{
    s.ParamsOverride = true;
    s.ShowComments = v.chkCmnt;
    s.mnuOnOf.Checked = v.chkCmnt == 0;
    // A delay that is no number is passed over; the other settings still apply.
    if (const std::optional<int> ms = fx::DialogDelayMs(v.txtDelay)) {
        s.tmr.setInterval(*ms);
        s.ShowInterval = *ms;
    }
    s.mnuMovie.Checked = v.chkMovie != 1;
    // A fade choice below 1 turns fading off; otherwise it becomes the menu tag.
    if (v.cmbFade < 1) {
        s.mnuFade.Checked = false;
    } else {
        s.mnuFade.Checked = true;
        s.mnuFade.Tag = QString::number(v.cmbFade);
    }
    // The background menu is inverted: a choice below 1 checks mnuRSR, a positive one unchecks it
    // and stores the choice.
    if (v.cmbBgrnd < 1) {
        s.mnuRSR.Checked = true;
    } else {
        s.mnuRSR.Checked = false;
        const QString old = s.mnuRSR.Tag;
        s.mnuRSR.Tag = QString::number(v.cmbBgrnd);
        // The page is redrawn only when a page line is shown and the choice changed.
        if (s.CurLine.size() >= 2 && CLng(Val(old)) != v.cmbBgrnd) {
            s.BackSpec = GetBackgroundSpec(s, v.cmbBgrnd);
            contained([&] { rend().RedrawPage(); });
        }
    }
    // mnuRSR_Click then applies the final menu state.
    mnuRSR_Click(s);
}

// ---------------------------------------------------------------- keys

void ShowControl::pic_KeyDown(int &keyCode, int shift)
{
    // key is a copy for the tests; keyCode stays writable for handlers that change or clear it.
    const int key = keyCode;
    // 1. Pointer editor
    if (s.freeText.Visible) {
        // Keys reach the pointer mover only while bold is disabled; the editor swallows every key
        // either way.
        if (!s.chtBold.Enabled && m_host.movePointerByKey)
            contained([&] { m_host.movePointerByKey(keyCode, shift); });
        return;
    }
    // 2. A picture fading in
    if (s.BagetDrawing)
        return;
    // 3. Menu page
    if (!s.MenuList.isEmpty()) {
        // A menu page scrolls its list one row within 0..vs2Max; other keys are ignored.
        if (key == vbKeyDown && s.vs2Value + 1 <= s.vs2Max) {
            ++s.vs2Value;
            call(m_host.vs2Change);
        } else if (key == vbKeyUp && s.vs2Value > 0) {
            --s.vs2Value;
            call(m_host.vs2Change);
        }
        return;
    }
    // 4.
    s.fram.Visible = false;
    s.fram.Tag = QStringLiteral("2");
    s.ScrollFlag = false;
    s.ScrollFactor = 1.0;
    s.ThumbMode = false;
    // 5. Karaoke
    if (s.KarBlock.size() > 1 && shift != 1000 && karaokeKey(key))
        return;
    // 6. Magnifier
    if (s.pic5.Visible && tagNumber(s.tmr1.Tag()) == -100 && magnifierKey(key, shift))
        return;
    // 7. Pause
    contained([&] { m_player.PauseShow(); });
    // From here on the show is paused and the page redraws itself.
    if (PictureBox *pic = rend().Pic())
        pic->setAutoRedraw(true);
    if (s.tmr.Interval() != s.ShowInterval)
        s.tmr.setInterval(s.ShowInterval);
    call(m_host.glassChanged);
    // 8. Space
    if (key == vbKeySpace) {
        spaceKey(keyCode, shift);
        return;
    }
    // 9.
    const double step = picScaleWidth() / 20;
    // 10. Ctrl+Shift
    if (shift == 3 && !s.Fram2.Visible && !s.frMenu.Visible) {
        call(m_host.lvBagetToolsClick);
        return;
    }
    // 11.
    if (!s.Fram2.Visible && hiddenPrintKeys(key, shift))
        return;
    // 12.
    if (isPlus(key)) {
        // Plus and minus fall through to focusPic; every other handled key returns.
        zoomIn(shift);
    } else if (isMinus(key)) {
        zoomOut(shift);
    } else if (key == vbKeyF1) {
        f1Key(shift);
        return;
    } else if (key == vbKeyDelete) {
        deleteKey();
        return;
    } else if (key == vbKeyLeft) {
        leftKey(shift, step);
        return;
    } else if (key == vbKeyPageUp) {
        if (showRunning())
            previousPageAction();
        return;
    } else if (key == vbKeyPageDown) {
        if (showRunning())
            nextPageAction();
        return;
    } else if (key == vbKeyRight) {
        rightKey(shift, step);
        return;
    } else if (key == vbKeyUp) {
        upKey(shift, step);
        return;
    } else if (key == vbKeyDown) {
        downKey(shift, step);
        return;
    }
    // 13.
    focusPic();
}

bool ShowControl::karaokeKey(int key)
{
    if (key == vbKeyLeft) {
        const int n = tagNumber(s.tmr1.Tag());
        // At position 2 or less there is nothing to go back to; the key is swallowed.
        if (n <= 2)
            return true;
        s.tmr1.setEnabled(false);
        // KaraokeBackPosition gives the earlier position, and the tick replays it.
        s.tmr1.setTag(QString::number(fx::KaraokeBackPosition(s.KarBlock, n)));
        tmr1_Timer();
        return true;
    }
    if (key == vbKeyRight) {
        tmr1_Timer();
        return true;
    }
    return false;
}

bool ShowControl::magnifierKey(int key, int shift)
{
    // Escape and Ctrl are swallowed while the glass follows the focus.
    if (key == vbKeyEscape || key == vbKeyControl)
        return true;
    auto place = [&] {
        const QRectF box = fx::PlaceMagnifier(picScaleWidth(), picScaleHeight(), s.MagSize, s.Pic5Left);
        s.Pic5Left = box.left();
        s.Pic5Top = box.top();
        s.Pic5Width = box.width();
    };
    if (isPlus(key)) {
        // Plain plus and minus change magnification by 10%; with a modifier the glass itself grows
        // or shrinks by 5%.
        if (shift == 0) {
            s.MagnifierZoom *= 1.1;
        } else {
            // Growth stops once the glass is wider than 1/2.25 of the page width.
            if (picScaleWidth() / 2.25 < s.Pic5Width)
                return true;
            s.MagSize *= 1.05;
            place();
        }
    } else if (isMinus(key)) {
        if (shift == 0) {
            s.MagnifierZoom *= 1 / 1.1;
        } else {
            s.MagSize *= 1 / 1.05;
            place();
        }
    } else if (key == vbKeyDown) {
        // Arrows move the focus by 1% of the picture's size.
        s.ZoomY += s.PicHeight / 100;
    } else if (key == vbKeyUp) {
        s.ZoomY -= s.PicHeight / 100;
    } else if (key == vbKeyLeft) {
        s.ZoomX -= s.PicWidth / 100;
    } else if (key == vbKeyRight) {
        s.ZoomX += s.PicWidth / 100;
    } else {
        return false;
    }
    // Resets the follow point as ToggleGlass does and runs a glass step at once.
    s.MagX = s.ZoomX + 120;
    s.MagY = s.ZoomY;
    tmr1_Timer();
    return true;
}

void ShowControl::spaceKey(int &keyCode, int shift)
{
    if (s.Fram2.Visible)
        return;
    // Shift+Space opens the thumbnail strip and clears keyCode, so later handlers see no key.
    if (shift != 0) {
        keyCode = 0;
        cmdAllPict_Click();
        return;
    }
    // Tag 32 marks a paused show: a second Space advances one page and stays paused, while the
    // first only sets the mark.
    if (tagNumber(s.tmr.Tag()) == 32) {
        s.tmr.setEnabled(false);
        doEvents();
        s.PassedTitleLines.clear();
        contained([&] { m_player.NextPage(); });
        s.tmr.setTag(QStringLiteral("32"));
        m_player.PauseShow();
        focusPic();
        return;
    }
    s.tmr.setTag(QStringLiteral("32"));
}

bool ShowControl::hiddenPrintKeys(int key, int shift)
{
    // ctrl means Ctrl alone: the mask is exactly 2.
    const bool ctrl = shift == 2;
    if ((key == vbKeyL || key == vbKeyZ) && ctrl) {
        // The host's glass handler is preferred; without one the glass toggles here.
        if (m_host.mnuLupa1Click)
            call(m_host.mnuLupa1Click);
        else
            contained([&] { ToggleGlass(); });
    } else if (key == vbKeyE && ctrl) {
        call(m_host.lvCmnt1Click);
    } else if (key == vbKeyA && ctrl && s.mnuDesign.Checked) {
        call(m_host.mnuAddIntoClick);
    } else if (key == vbKeyF2) {
        call(m_host.lvSaveAsClick);
    } else if (key == vbKeyF4) {
        call(m_host.cmdShowEdt);
    } else if (key == vbKeyW && ctrl) {
        call(m_host.mnuGetWndClick);
    } else if (key == vbKeyV && ctrl) {
        call(m_host.mnuPastePicClick);
    } else if (key == vbKeyF && ctrl) {
        contained([&] { m_player.GotoPage(0, QString()); });
    } else if (key == vbKeyC && ctrl) {
        call(m_host.mnClpSavPicClick);
    } else if (key == vbKeyQ && ctrl) {
        call(m_host.quickSaveImage);
    } else if (key == vbKeyHome) {
        cmdFirst_Click();
        return true;
    } else if (key == vbKeyEnd) {
        // End jumps to the last "$SET" in the script and shows from there.
        const int p = InStrRev(s.ShowScript, QStringLiteral("$SET "), -1, vbTextCompare);
        if (p > 0) {
            s.ScriptPos = p;
            cmdNext_Click();
        }
        return true;
    } else if (key == vbKeyP && ctrl) {
        call(m_host.mnPoboClick);
    } else if (key == vbKeyX && ctrl && s.mnuCut.Enabled) {
        call(m_host.mnuCutClick);
    } else if (key == vbKeyR && shift == 4) {
        // Alt+R goes back to the last "$SET" before the current position and replays it, keeping
        // pending pointers to show afterwards.
        if (s.LastSetPos > 0 && s.LastSetPos < s.ScriptPos) {
            call(m_host.switchDesignMode);
            contained([&] { rend().ArrangePicBox(false); });
            s.ScriptPos = s.LastSetPos;
            const QString kept = s.PendingRefBlock;
            s.PendingRefBlock.clear();
            contained([&] { m_player.tmr_Timer(); });
            s.tmr.setEnabled(false);
            s.PendingRefBlock = kept;
            if (!kept.isEmpty())
                contained([&] { m_player.ShowPointersOnce(); });
        } else {
            call(m_host.mnuDesignClick);
        }
        return true;
    } else if (key == vbKeyR && ctrl) {
        if (!s.PendingRefBlock.isEmpty()) {
            contained([&] { m_player.ShowPointersOnce(); });
            contained([&] { rend().RedrawPage(); });
            return true;
        }
        // Ctrl+R toggles a leading character of code 1 on a RefBlock longer than two characters,
        // then redraws.
        if (s.RefBlock.size() > 2) {
            if (s.RefBlock.startsWith(QChar(1)))
                s.RefBlock.remove(0, 1);
            else
                s.RefBlock.prepend(QChar(1));
        }
        contained([&] { rend().RedrawPage(); });
    } else if (key == vbKeyF7) {
        call(m_host.buildThumbStrip);
        return true;
    } else {
        return false;
    }
    // A row that does not end the handler matches nothing further on.
    focusPic();
    return true;
}

void ShowControl::redrawAndRecord()
{
    contained([&] { rend().QuickRedraw(false); });
    call(m_host.putBagetIntoLine, true, false);
}

void ShowControl::previousPageAction()
{
    contained([&] { m_player.PreviousPage(); });
    // FolderAsked 1 and tag 32 leave the show paused on the previous page.
    s.FolderAsked = 1;
    m_player.PauseShow();
    s.tmr.setTag(QStringLiteral("32"));
    if (s.Fram2.Visible)
        call(m_host.resetPrintLayout);
}

void ShowControl::nextPageAction()
{
    contained([&] { m_player.NextPage(); });
    s.tmr.setEnabled(false);
    // tmr2 keeps running only with tag 6, the tag of a running auto-zoom.
    if (s.tmr2.Tag() != QLatin1String("6"))
        s.tmr2.setEnabled(false);
    // A scrolling page is ended by clearing the line and laying out the box again.
    if (s.CurLine.contains(QLatin1String("$scroll"), Qt::CaseInsensitive)) {
        s.CurLine.clear();
        contained([&] { rend().ArrangePicBox(false); });
        contained([&] { rend().QuickRedraw(false); });
    }
    s.tmr.setTag(QStringLiteral("32"));
    if (s.Fram2.Visible)
        call(m_host.resetPrintLayout);
}

void ShowControl::leftKey(int shift, double step)
{
    // In the print layout, arrows move the layout unless they came from a button (1000); Ctrl also
    // zeroes the offset.
    if (s.Fram2.Visible && shift != 1000) {
        if (shift == 2) {
            s.PrintOffsetX = 0;
            s.cmDown.Caption = QStringLiteral("00");
        }
        call(m_host.printMoveLeft, shift);
        return;
    }
    s.PassedTitleLines.clear();
    // Alt moves the picture itself through MovePicture.
    if (shift == 4) {
        contained([&] { rend().MovePicture(2); });
        return;
    }
    // Ctrl+Left or the Previous button changes page while a show runs.
    if ((shift == 1000 || shift == 2) && showRunning()) {
        previousPageAction();
        return;
    }
    if (s.CurLine.isEmpty() || s.PictureOff)
        return;
    if (shift == 1)
        step /= 20;
    // A picture bigger than the box pans until its left edge passes 100; a smaller one moves until
    // its left is within 100 of the right edge.
    if (rend().IsPictureBigger()) {
        if (s.PicLeft < 100) {
            s.PicLeft += step;
            contained([&] { rend().QuickRedraw(false); });
        }
    } else if (picScaleWidth() - 100 > s.PicLeft) {
        s.PageTextShown = false;
        s.PicLeft += step;
        redrawAndRecord();
    }
}

void ShowControl::rightKey(int shift, double step)
{
    if (s.Fram2.Visible && shift != 1000) {
        if (shift == 2) {
            s.PrintOffsetX = 0;
            s.cmDown.Caption = QStringLiteral("00");
        }
        call(m_host.printMoveRight, shift);
        return;
    }
    s.PassedTitleLines.clear();
    if (shift == 4) {
        contained([&] { rend().MovePicture(1); });
        return;
    }
    const bool pageKey = shift == 1000 || shift == 2;
    if (pageKey && showRunning()) {
        if (!s.PendingRefBlock.isEmpty())
            contained([&] { m_player.ShowPointersOnce(); });
        else
            nextPageAction();
        return;
    }
    if (s.CurLine.isEmpty() || s.PictureOff)
        return;
    // Without a running show, Ctrl+Right on a single picture makes its folder's picture list the
    // show.
    if (pageKey) {
        // Browsing a single picture: the pictures of its folder become the show.
        const QString list = m_host.getPictures ? m_host.getPictures(s.CurLine) : QString();
        const int p = InStr(list, s.CurLine + kCrLf, vbTextCompare);
        if (p > 0) {
            s.ShowScript = list;
            s.PendingRefBlock.clear();
            // ScriptPos counts from 1: p + length + 2 skips CurLine and its CR LF, so a
            // 10-character name at 1 gives 13.
            s.ScriptPos = p + int(s.CurLine.size()) + 2;
            s.mnuPS.Visible = true;
            call(m_host.menuBarChanged);
            nextPageAction();
            return;
        }
        // When the file is not in the list, the script is cleared and the key falls through to
        // moving the picture.
        s.ShowScript.clear();
    }
    if (shift == 1)
        step /= 20;
    if (rend().IsPictureBigger()) {
        // Pans left while the right edge lies beyond the box.
        if (s.PicWidth + s.PicLeft > s.PicBoxWidth) {
            s.PicLeft -= step;
            contained([&] { rend().QuickRedraw(false); });
        }
        return;
    }
    // The pointers' right edge, when set, counts instead of the picture's, so moving stops once
    // everything shown is within 100 of the left.
    const double e = (!s.RefBlock.isEmpty() && s.PointersRight > 0) ? s.PointersRight : CLng(s.PicWidth + s.PicLeft);
    if (e > 100) {
        s.PageTextShown = false;
        s.PicLeft -= step;
        redrawAndRecord();
    }
}

void ShowControl::upKey(int shift, double step)
{
    if (s.Fram2.Visible) {
        if (shift == 2) {
            s.PrintOffsetY = 0;
            s.cmDown.Caption = QStringLiteral("00");
        }
        call(m_host.printMoveUp, shift);
        return;
    }
    if (shift == 4) {
        contained([&] { rend().MovePicture(4); });
        return;
    }
    if (s.PictureOff)
        return;
    // With no picture line, Up steps back through title lines by passing code 3 to DrawPicture,
    // only while tmr2's tag is 0 or 5.
    if (s.CurLine.isEmpty()) {
        if (s.PassedTitleLines.isEmpty())
            return;
        if (s.tmr2.Tag() != QLatin1String("0") && s.tmr2.Tag() != QLatin1String("5"))
            return;
        QString back(QChar(3));
        contained([&] { rend().DrawPicture(back); });
        return;
    }
    if (shift == 1)
        step /= 20;
    if (rend().IsPictureBigger()) {
        if (s.PicTop < 100) {
            s.PicTop += step;
            contained([&] { rend().QuickRedraw(false); });
        }
    } else if (shift == 2) {
        zoomOut(shift);
    } else if (picScaleHeight() - 100 > s.PicTop) {
        s.PageTextShown = false;
        s.PicTop += step;
        redrawAndRecord();
    }
}

void ShowControl::downKey(int shift, double step)
{
    if (s.Fram2.Visible) {
        if (shift == 2) {
            s.PrintOffsetY = 0;
            s.cmDown.Caption = QStringLiteral("00");
        }
        PrintMoveDown(shift);
        return;
    }
    if (shift == 4) {
        contained([&] { rend().MovePicture(3); });
        return;
    }
    if (s.PictureOff)
        return;
    if (s.CurLine.isEmpty()) {
        if (s.tmr2.Tag() != QLatin1String("0") && s.tmr2.Tag() != QLatin1String("5"))
            return;
        // With no picture line, Down passes code 2 to DrawPicture under the same tmr2 condition as
        // Up.
        QString next(QChar(2));
        contained([&] { rend().DrawPicture(next); });
        return;
    }
    if (shift == 1)
        step /= 20;
    if (rend().IsPictureBigger()) {
        // Pans up while the bottom edge lies lower than 400 above the box's bottom.
        if (s.PicHeight + s.PicTop - s.PicBoxHeight + 400 > 0) {
            s.PicTop -= step;
            contained([&] { rend().QuickRedraw(false); });
        }
    } else if (shift == 2) {
        zoomIn(shift);
    } else {
        const double l = (!s.RefBlock.isEmpty() && s.PointersBottom > 0) ? s.PointersBottom : CLng(s.PicTop);
        // The box itself stays at the top of its area: its Top is 0.
        if (0 - s.PicHeight < l) {
            s.PageTextShown = false;
            s.PicTop -= step;
            redrawAndRecord();
        }
    }
}

void ShowControl::zoomIn(int shift)
{
    if (s.Fram2.Visible) {
        if (shift == 2)
            s.cmDown.Caption = QStringLiteral("00");
        call(m_host.printSizeUp, shift);
        return;
    }
    if (s.CurLine.isEmpty() || s.PictureOff)
        return;
    // Alt+plus starts the animated auto-zoom from the centre.
    if (shift == 4) {
        s.ZoomX = 0;
        contained([&] { mnuAutoZoom_Click(); });
        focusPic();
        return;
    }
    // Zooms about the box centre by 10% per key, 1% with Shift.
    call(m_host.savePicPosition);
    s.PageTextShown = false;
    s.ZoomX = picScaleWidth() / 2;
    s.ZoomY = picScaleHeight() / 2;
    ZoomPicture(shift == 1 ? 1.01 : 1.1);
    call(m_host.putBagetIntoLine, true, false);
}

void ShowControl::zoomOut(int shift)
{
    if (s.Fram2.Visible) {
        if (shift == 2)
            s.cmDown.Caption = QStringLiteral("00");
        call(m_host.printSizeDown, shift);
        return;
    }
    if (s.CurLine.isEmpty() || s.PictureOff)
        return;
    call(m_host.savePicPosition);
    s.ZoomX = picScaleWidth() / 2;
    s.ZoomY = picScaleHeight() / 2;
    // The inverse factors of zoomIn: 1/1.1, or 1/1.01 with Shift.
    ZoomPicture(shift == 1 ? 1 / 1.01 : 1 / 1.1);
    call(m_host.putBagetIntoLine, true, false);
}

void ShowControl::f1Key(int shift)
{
    if (shift == 2) {
        if (s.Fram2.Visible)
            return;
        // Ctrl+F1 calls setPrintSize15x10 when no paper width is set; otherwise it resets the
        // print background and layout.
        if (s.PaperWidth < 1) {
            call(m_host.setPrintSize15x10);
        } else {
            s.chkBck.Checked = false;
            if (PictureBox *pic = rend().Pic())
                pic->setBackColor(QBColor(7));
            call(m_host.resetPrintLayout);
        }
        return;
    }
    call(m_host.mnuHelp);
}

void ShowControl::deleteKey()
{
    if (s.Fram2.Visible) {
        call(m_host.handlePrintItems, 3);
        call(m_host.drawPrintLayout, 0);
        return;
    }
    // In design mode the point is set before mnPtrDelClick runs.
    if (s.mnuDesign.Checked) {
        setPointerPoint();
        call(m_host.mnPtrDelClick);
    }
}

void ShowControl::setPointerPoint()
{
    // For a command line or an empty one the last mouse-up point is used; for a picture line,
    // Shape1's corner.
    if (s.CurLine.startsWith(QLatin1Char('$')) || s.CurLine.size() < 2) {
        s.ZoomX = s.MouseUpX;
        s.ZoomY = s.MouseUpY;
    } else {
        s.ZoomX = s.Shape1Left;
        s.ZoomY = s.Shape1Top;
    }
}

void ShowControl::pic_KeyPress(int keyAscii)
{
    if (s.BagetDrawing)
        return;
    // An open menu or tool panel uses up the key just to close itself.
    if (s.frMenu.Visible) {
        s.frMenu.Visible = false;
        call(m_host.menuBarChanged); // the window hides the panel with the field
        return;
    }
    if (s.FrameTools.Visible) {
        s.FrameTools.Visible = false;
        s.pic5.Visible = false;
        call(m_host.glassChanged);
        return;
    }
    if (s.tmr.Interval() != s.ShowInterval)
        s.tmr.setInterval(s.ShowInterval);
    // Escape closes the print tool, the pointer editor or the glass, whichever is checked first;
    // with none open it quits.
    if (keyAscii == vbKeyEscape) {
        if (s.Fram2.Visible) {
            call(m_host.cmExitClick);
        } else if (s.freeText.Visible) {
            call(m_host.cmtCancelClick);
        } else if (s.pic5.Visible) {
            m_player.PauseShow();
            // A glass walking a path is closed too.
            s.pic5.Visible = false;
            s.mnuLupa1.Checked = false;
            if (tagNumber(s.tmr1.Tag()) <= -100 && tagNumber(s.tmr1.Tag()) >= -105) {
                s.tmr1.setEnabled(false);
                s.tmr1.setTag(QStringLiteral("0"));
            }
            call(m_host.glassChanged);
        } else {
            call(m_host.queryUnload);
            call(m_host.endProcess);
        }
        return;
    }
    if (keyAscii == vbKeyReturn) {
        if (s.Fram2.Visible)
            return;
        if (s.MenuList.size() > 1) {
            // On a menu page, Return acts as a left click at 2000, 800 through picMouseUp.
            call(m_host.picMouseUp, 1, 0, 2000.0, 800.0);
            return;
        }
        continueAction();
        return;
    }
    // 6.
    if (s.mnuDesign.Checked || s.Fram2.Visible) {
        if (keyAscii >= 65 && keyAscii != 95) {
            setPointerPoint();
            if (QStringLiteral("PpIi").contains(QChar(keyAscii)) && !s.Fram2.Visible)
                call(m_host.mnPtrAddPicClick);
            else
                call(m_host.mnPtrAddClick);
        }
    } else if (keyAscii >= '1' && keyAscii <= '9') {
        // A digit sets the show delay in seconds ('3' gives 3000 ms) and restarts the show 200 ms
        // later through tmr1 tag -102.
        s.tmr.setInterval((keyAscii - '0') * 1000);
        s.ShowInterval = s.tmr.Interval();
        s.tmr1.setTag(QStringLiteral("-102"));
        s.tmr1.setInterval(200);
        s.tmr1.setEnabled(true);
        return;
    }
    // 7. Space
    if (keyAscii != vbKeySpace || s.pic1.Visible || !s.mnuPS.Visible)
        return;
    // With the timer running or the pause mark set, Space only clears a tag other than 32.
    if (s.tmr.Enabled() || tagNumber(s.tmr.Tag()) == 32) {
        if (tagNumber(s.tmr.Tag()) != 32)
            s.tmr.setTag(QStringLiteral("0"));
        return;
    }
    // Space passes over pages that keep the show stopped, for at most one pass through the script.
    const int start = s.ScriptPos;
    bool wrapped = false;
    // guard caps the loop at the script length plus two passes.
    for (qsizetype guard = s.ShowScript.size() + 2; guard > 0; --guard) {
        const int before = s.ScriptPos;
        continueAction();
        if (s.tmr.Enabled() || tagNumber(s.tmr.Tag()) == 32)
            return;
        // A position that does not move ends the loop; moving backwards marks a wrap, and a second
        // backward move or passing the start ends it.
        if (s.ScriptPos <= before) {
            if (wrapped || s.ScriptPos == before)
                return;
            wrapped = true;
        }
        if (wrapped && s.ScriptPos >= start)
            return;
    }
}

void ShowControl::continueAction()
{
    // Pending pointers, then pending reference stages, come before the next script line; each
    // restarts the show timer.
    if (!s.PendingRefBlock.isEmpty()) {
        contained([&] { m_player.ShowPointersOnce(); });
        s.tmr.setEnabled(true);
        return;
    }
    if (s.PendingRefSteps.size() > 2) {
        contained([&] { m_player.NextRefStage(); });
        s.tmr.setEnabled(true);
        return;
    }
    // Nothing is played when at most two characters remain from ScriptPos on.
    if (s.ShowScript.size() - (s.ScriptPos - 1) <= 2)
        return;
    s.PendingRefBlock.clear();
    contained([&] { m_player.tmr_Timer(); });
    // The show timer restarts only if more than four characters remain, no tmr2 effect runs and no
    // menu page is shown.
    if (s.ShowScript.size() - (s.ScriptPos - 1) > 4 && !s.tmr2.Enabled() && s.MenuList.size() < 2)
        s.tmr.setEnabled(true);
}

} // namespace viewer
