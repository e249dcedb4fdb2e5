/*
 * Turns moves of the page box's scroll bar vs2 into keypad plus and minus presses for the zooming
 * glass, while ViewerState::vs2Glass is set. GlassBarRules decides the key and updates the tag and
 * magnification. GlassBar wires the bar's signals, resets the bar in Show and moves it along the
 * glass's right edge after a size change.
 */
#include "viewer/player/GlassBar.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "viewer/ViewerState.h"
#include "viewer/player/ShowControl.h"

#include <QScrollBar>
#include <cmath>

namespace viewer {

namespace GlassBarRules {

constexpr int kPlus = 107, kMinus = 109;

// Example: with picInnerWidth 9000 the growth limit is 4000. If tag is 150 and value is 149, d is
// -1. A glass of 3900 grows: magSize goes from 1.0 to 1.05 and the result is {107, 1}. The tag
// follows the bar even when no key is returned.
Key Change(int value, int &tag, double &magSize, double picInnerWidth, double glassInnerWidth)
{
    if (value == tag)
        return {};
    const long d = std::lround(double(value) - tag);
    tag = value;
    if (d < 1) {
        if (picInnerWidth / 2.25 <= glassInnerWidth)
            return {};
        magSize *= 1.05;
        return {kPlus, 1};
    }
    if (glassInnerWidth < 2000)
        return {};
    magSize /= 1.05;
    return {kMinus, 1};
}

Key Scroll(int value, int &tag)
{
    // Example: with tag 150, a drag to 152 is dropped and the tag becomes 152. A further drag to
    // 156 gives d = 4, so the result is {109, 0}.
    const long d = std::lround(double(value) - tag);
    tag = value;
    if (std::abs(d) < 3)
        return {};
    return {d <= 0 ? kPlus : kMinus, 0};
}

} // namespace GlassBarRules

GlassBar::GlassBar(ViewerState &state, ShowControl &control, forms::PictureBox &pic, QScrollBar &vs2, QObject *parent)
    : QObject(parent), s(state), m_control(control), m_pic(pic), m_vs2(vs2)
{
    // Changes made while the thumb is held are left to sliderMoved, so one drag step is not
    // handled twice. Both handlers do nothing in scrolling mode.
    connect(&vs2, &QScrollBar::valueChanged, this, [this](int value) {
        if (s.vs2Glass && !m_vs2.isSliderDown())
            vs2_Change(value);
    });
    connect(&vs2, &QScrollBar::sliderMoved, this, [this](int value) {
        if (s.vs2Glass)
            vs2_Scroll(value);
    });
}

void GlassBar::Show(double leftTwips, double topTwips, double heightTwips)
{
    s.vs2Glass = true;
    m_tag = 150;
    {
        // The reset to 150 is silent, so it does not count as a move that would resize the glass.
        const QSignalBlocker quiet(&m_vs2);
        m_vs2.setSingleStep(1);
        m_vs2.setMinimum(0);
        m_vs2.setMaximum(300);
        m_vs2.setValue(150);
    }
    const QPoint at = m_pic.pos() + QPoint(forms::TwipsToPixels(leftTwips), forms::TwipsToPixels(topTwips));
    m_vs2.setGeometry(at.x(), at.y(), forms::TwipsToPixels(200), std::max(1, forms::TwipsToPixels(heightTwips)));
    m_vs2.show();
    m_vs2.raise();
}

void GlassBar::send(GlassBarRules::Key key)
{
    if (key.keyCode == 0)
        return;
    int code = key.keyCode;
    m_control.pic_KeyDown(code, key.shift);
}

void GlassBar::followGlass()
{
    const QPoint at = m_pic.pos() + QPoint(forms::TwipsToPixels(s.Pic5Left + s.Pic5Width), forms::TwipsToPixels(s.Pic5Top));
    m_vs2.move(at);
}

void GlassBar::vs2_Change(int value)
{
    // While an effect runs the move is dropped without updating the tag, so the next change is
    // measured from the value seen before it.
    if (s.EffectBusy)
        return;
    // A change back to the value already seen only returns keyboard focus to the picture.
    if (value == m_tag) {
        m_pic.setFocus();
        return;
    }
    const GlassBarRules::Key key =
        GlassBarRules::Change(value, m_tag, s.MagSize, m_pic.width() * double(forms::TwipsPerPixel), s.Pic5Width);
    send(key);
    if (key.keyCode != 0)
        followGlass();
}

void GlassBar::vs2_Scroll(int value)
{
    send(GlassBarRules::Scroll(value, m_tag));
}

} // namespace viewer
