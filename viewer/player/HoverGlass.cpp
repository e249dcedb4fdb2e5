/*
 * The zooming glass as the pointer moves over the page box, plus the box's cursors. HoverRules
 * holds the pure geometry: the glass's side, where it jumps, and the I-beam and comment-icon hit
 * tests. HoverGlass applies it to the state. Follow starts the glass's timer with tag -100, which
 * marks the glass as following; PressClosesGlass checks that tag. The glass's own scroll bar turns
 * moves into add and subtract key presses to the page's key handler, the same way the page scroll
 * bar does in glass mode.
 */
#include "viewer/player/HoverGlass.h"

#include "platform/forms/Keys.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "viewer/ViewerState.h"
#include "viewer/player/MouseRules.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScrollBar>
#include <cmath>

namespace viewer {

namespace HoverRules {

// Example: a box height of 8000 with magSize 1 gives 8000 / 2.65 = 3018.87, which rounds to a side
// of 3019.
long GlassSide(double scaleHeight, double magSize)
{
    return MouseRules::RoundHalfEven(scaleHeight / 2.65 * magSize);
}

GlassMove GlassStep(double x, double y, double scaleWidth, double scaleHeight, double magSize, double glassLeft,
                    double glassTop, double glassWidth, bool following)
{
    GlassMove m;
    const double n = double(GlassSide(scaleHeight, magSize));
    // With scaleHeight 8000 and n 3019, the corner is x < 3219 and y > 4481. Inside it the glass
    // only moves when it is on the left and following.
    if (x < n + 200 && y > scaleHeight - (n + 500)) {
        // The pointer came into the corner where the glass sits on the left.
        if (glassLeft < 200 && following) {
            // The pointer is over the glass's right part and within the top third of its side, so
            // the bar opens beside the glass instead of the glass moving away.
            if (x > n - 300 && y < glassTop + n / 3) {
                m.kind = GlassMove::ShowBar;
                m.barLeft = glassWidth + 50;
                m.barTop = glassTop;
                m.barWidth = 200;
                m.barHeight = n / 3;
            } else {
                m.kind = GlassMove::ToRight;
                m.glassLeft = scaleWidth - (n + 200);
            }
        }
        return m;
    }
    // Outside the corner, a glass on the right returns to left 50. A glass already on the left
    // stays.
    if (glassLeft > 200) {
        m.kind = GlassMove::ToLeft;
        m.glassLeft = 50;
    }
    return m;
}

bool OnCommentIcon(double markX, double markY, double x, double y)
{
    return markX > 0 && markY > 0 && markX < x && x < markX + 200 && markY < y && y < markY + 200;
}

bool IBeamStays(double x, double y, long anchorX, long anchorY)
{
    return std::abs(x - anchorX) <= 100 && std::abs(y - anchorY) <= 100;
}

} // namespace HoverRules

using namespace HoverRules;

HoverGlass::HoverGlass(ViewerState &state, forms::PictureBox &pic, ShowControl &control, ShowPlayer &player)
    : QObject(&pic), s(state), m_pic(pic), m_control(control), m_player(player),
      m_bar(new QScrollBar(Qt::Vertical, &pic))
{
    m_bar->setObjectName(QStringLiteral("glassBar"));
    m_bar->setFocusPolicy(Qt::NoFocus);
    m_bar->hide();
    connect(m_bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_bar->isSliderDown())
            barChange(value);
    });
    connect(m_bar, &QScrollBar::sliderMoved, this, &HoverGlass::barScroll);
}

bool HoverGlass::PressClosesGlass()
{
    // Only a glass that is following (timer tag -100) is closed here; other presses go on to the
    // caller.
    if (s.tmr1.Tag().toDouble() != -100)
        return false;
    m_player.PauseShow();
    s.tmr1.setEnabled(false);
    s.pic5.Visible = false;
    s.mnuLupa1.Checked = false;
    glassMoved();
    return true;
}

void HoverGlass::ScreenCursorStep(double x, double y)
{
    const QCursor *screen = QGuiApplication::overrideCursor();
    // Nothing is done unless the screen-wide override cursor is the I-beam.
    if (!screen || screen->shape() != Qt::IBeamCursor)
        return;
    // Where the pointer is on the window: a scrolled page moves under a resting pointer.
    const double fx = x - m_pic.ViewLeft(), fy = y - m_pic.ViewTop();
    // An anchor of 0 counts as unset, so the first move records the spot and later moves test
    // against it.
    if (m_anchorX >= 1) {
        if (!IBeamStays(fx, fy, m_anchorX, m_anchorY)) {
            // Override cursors stack, so every one is popped; a single restore could leave the
            // I-beam in place.
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
            m_anchorX = m_anchorY = 0;
        }
        return;
    }
    m_anchorX = MouseRules::RoundHalfEven(fx);
    m_anchorY = MouseRules::RoundHalfEven(fy);
}

void HoverGlass::Follow(double x, double y)
{
    s.ZoomX = x;
    s.ZoomY = y;
    s.MagX = x;
    s.MagY = y;
    // The timer is set up only on the first follow, so later moves just update the point for it to
    // repaint.
    if (!s.tmr1.Enabled()) {
        // The glass's timer repaints it from the point; nothing is drawn here.
        s.MagnifierZoom = 1.5;
        s.tmr1.setTag(QStringLiteral("-100"));
        s.tmr1.setInterval(100);
        s.tmr1.setEnabled(true);
    }
    // The bar is hidden on every move and shown again only while the pointer is over its spot.
    m_bar->hide();
    // following is read after the tag is set above, so even the first move counts as following.
    const GlassMove m = GlassStep(x, y, m_pic.ScaleWidth(), m_pic.ScaleHeight(), s.MagSize, s.Pic5Left, s.Pic5Top,
                                  s.Pic5Width, s.tmr1.Tag().toDouble() == -100);
    switch (m.kind) {
    case GlassMove::ShowBar: {
        const QSignalBlocker quiet(m_bar);
        m_bar->setRange(0, 300);
        m_bar->setSingleStep(1);
        m_bar->setValue(150);
        m_barTag = 150;
        placeBar(m.barLeft, m.barTop, m.barHeight);
        m_bar->show();
        m_bar->raise();
        break;
    }
    case GlassMove::ToRight:
    case GlassMove::ToLeft:
        s.Pic5Left = m.glassLeft;
        glassMoved();
        break;
    case GlassMove::Stay:
        break;
    }
}

void HoverGlass::Sync()
{
    switch (s.PicMousePointer) {
    // The state's pointer numbers 99, 9 and 7 map to a hand and the horizontal and vertical resize
    // cursors; any other value uses the default cursor.
    case 99: m_pic.setCursor(Qt::PointingHandCursor); break;
    case 9: m_pic.setCursor(Qt::SizeHorCursor); break;
    case 7: m_pic.setCursor(Qt::SizeVerCursor); break;
    default: m_pic.unsetCursor(); break;
    }
    if (!s.pic5.Visible)
        m_bar->hide();
}

void HoverGlass::placeBar(double left, double top, double height)
{
    const QPoint at = m_pic.ToWidget(left, top);
    // Position and height are in twips, and the width is a fixed 200 twips. The height is at least
    // 1 pixel.
    m_bar->setGeometry(at.x(), at.y(), forms::TwipsToPixels(200), std::max(1, forms::TwipsToPixels(height)));
}

void HoverGlass::glassMoved()
{
    // The host callback is optional; with none set, a moved glass is not reported.
    if (m_control.host().glassChanged)
        m_control.host().glassChanged();
}

void HoverGlass::barChange(int value)
{
    if (s.EffectBusy)
        return;
    if (value == m_barTag) {
        m_pic.setFocus();
        return;
    }
    const int d = value - m_barTag;
    m_barTag = value;
    int key = 0;
    // Up enlarges the glass until it is a little under half the box wide; down shrinks it to 2000 twips.
    if (d < 1) {
        // Example: with a box 9000 wide the glass grows only while it is narrower than 4000,
        // multiplying MagSize by 1.05 at each step.
        if (m_pic.ScaleWidth() / 2.25 > s.Pic5Width) {
            s.MagSize *= 1.05;
            key = forms::vbKeyAdd;
        }
    } else if (s.Pic5Width >= 2000) {
        s.MagSize /= 1.05;
        key = forms::vbKeySubtract;
    }
    if (key == 0)
        return;
    m_control.pic_KeyDown(key, 1);
    // The bar follows the glass's right edge.
    placeBar(s.Pic5Left + s.Pic5Width, s.Pic5Top, m_bar->height() * double(forms::TwipsPerPixel));
}

void HoverGlass::barScroll(int value)
{
    const int d = value - m_barTag;
    m_barTag = value;
    // Slow drags are dropped: the tag follows the bar at every step.
    if (std::abs(d) < 3)
        return;
    int key = d <= 0 ? forms::vbKeyAdd : forms::vbKeySubtract;
    m_control.pic_KeyDown(key, 0);
}

} // namespace viewer
