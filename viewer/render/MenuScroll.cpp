/*
 * Keeps a vertical scroll bar beside a long menu page and turns its value into a view offset on
 * pic. Show places and arms the bar after the rows are drawn and saves the state and surfaces;
 * every value change stores the value in the state and calls ScrollTo; Hide takes the bar down for
 * the next page. ScrollTo returns at once until Show has run, and again after Hide. The rows
 * vector is filled by the menu drawing and read on each scroll.
 */
#include "viewer/render/MenuScroll.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "viewer/ViewerState.h"
#include "viewer/render/Background.h"
#include "viewer/render/PageSurfaces.h"

#include <QScrollBar>
#include <algorithm>

namespace viewer::render {

MenuScroll::MenuScroll(forms::PictureBox &pic)
    : m_pic(pic)
{
    // With a parent the bar belongs to Qt's parent tree; without one m_own keeps it and frees it
    // with this object.
    if (QWidget *parent = pic.parentWidget()) {
        m_vs2 = new QScrollBar(Qt::Vertical, parent);
    } else {
        m_own = std::make_unique<QScrollBar>(Qt::Vertical);
        m_vs2 = m_own.get();
    }
    m_vs2->hide();
    QObject::connect(m_vs2, &QScrollBar::valueChanged, &m_pic, [this](int value) {
        if (m_state)
            m_state->vs2Value = value;
        ScrollTo(value);
    });
}

MenuScroll::~MenuScroll() = default;

void MenuScroll::Show(ViewerState &s, PageSurfaces &p, int menuItems, double rowHeight)
{
    m_state = &s;
    m_page = &p;
    // Each step moves one row plus its 300-twip gap: rows 900 high give a pitch of 1200.
    m_pitch = rowHeight + 300;
    const QPoint at = m_pic.pos() + QPoint(forms::TwipsToPixels(s.PicBoxWidth - 340), 0);
    m_vs2->setGeometry(at.x(), at.y(), forms::TwipsToPixels(300), std::max(1, forms::TwipsToPixels(s.PicBoxHeight - 50)));
    {
        // The blocker keeps these settings from emitting valueChanged, which would already run
        // ScrollTo. With 8 items the values run from 0 to 4.
        const QSignalBlocker quiet(m_vs2);
        m_vs2->setSingleStep(1);
        m_vs2->setMinimum(0);
        m_vs2->setMaximum(menuItems - 4);
        m_vs2->setValue(0);
    }
    s.vs2Max = menuItems - 4;
    s.vs2Value = 0;
    m_vs2->show();
    m_vs2->raise();
}

void MenuScroll::ScrollTo(int value)
{
    if (!m_state || !m_page)
        return;
    // A value from outside is clamped to the bar's range; the bar is set only when it differs, and
    // quietly, so setting it cannot re-enter ScrollTo.
    value = std::clamp(value, 0, m_vs2->maximum());
    if (m_vs2->value() != value) {
        const QSignalBlocker quiet(m_vs2);
        m_vs2->setValue(value);
    }
    m_state->vs2Value = value;
    // The background belongs to the window, not to the rows: drawn at the top, then laid under the moved view.
    m_pic.setViewTop(0);
    DrawBackground(*m_state, *m_page, m_state->BackSpec);
    const QImage background = m_pic.Image().copy();
    // Value 3 at pitch 1200 puts the view top 3600 twips down; the background copy is painted
    // there so it lies behind the rows in view.
    const double top = value * m_pitch;
    m_pic.setViewTop(top);
    m_pic.PaintPicture(background, 0, top, forms::PixelsToTwips(background.width()),
                       forms::PixelsToTwips(background.height()));
    PaintMenuRows(*m_state, m_pic, rows);
    m_pic.setFocus();
}

void MenuScroll::Hide(ViewerState &s)
{
    m_vs2->hide();
    if (m_pic.ViewTop() != 0)
        m_pic.setViewTop(0);
    rows.clear();
    m_state = nullptr;
    m_page = nullptr;
    s.vs2Max = 0;
    s.vs2Value = 0;
}

} // namespace viewer::render
