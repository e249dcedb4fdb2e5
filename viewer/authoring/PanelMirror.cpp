/*
 * Ties an ItemState's Visible flag to a widget: the event filter copies show and hide events into
 * the field, and Apply pushes a cleared field back onto the widget.
 */
#include "viewer/authoring/PanelMirror.h"

#include "viewer/ViewerState.h"

#include <QEvent>
#include <QWidget>

namespace viewer {

PanelMirror::PanelMirror(QWidget &panel, ItemState &field) : QObject(&panel), m_panel(panel), m_field(field)
{
    // isVisibleTo the parent reads the panel's own flag, even while the parent is hidden.
    m_field.Visible = panel.parentWidget() ? panel.isVisibleTo(panel.parentWidget()) : panel.isVisible();
    panel.installEventFilter(this);
}

void PanelMirror::Apply()
{
    if (!m_field.Visible && !m_panel.isHidden())
        m_panel.hide();
}

bool PanelMirror::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_panel) {
        if (event->type() == QEvent::ShowToParent)
            m_field.Visible = true;
        else if (event->type() == QEvent::HideToParent)
            m_field.Visible = false;
    }
    // Returning false lets the panel receive every event as usual.
    return false;
}

} // namespace viewer
