// The mouse on the page box while the show is held: the selection rectangle armed by a press, grown by the
// moves and acted on at the release (swipes and Shift drags turn pages and zoom, Ctrl and middle drags pan);
// a left release pauses a running show.
#pragma once
#include "viewer/player/MouseRules.h"

namespace viewer {

class ShowControl;
class Renderer;
struct ViewerState;

class PictureMouse {
public:
    PictureMouse(ViewerState &state, ShowControl &control);
    void setRenderer(Renderer &renderer) { m_renderer = &renderer; }
    // The box's inside size in twips, for the zoom's centre and factor.
    void setScale(double width, double height)
    {
        m_scaleWidth = width;
        m_scaleHeight = height;
    }

    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

    const MouseRules::Rect &selection() const { return m_sel; }
    MouseRules::DragAction lastAction() const { return m_last; }

private:
    ViewerState &s;
    ShowControl &m_control;
    Renderer *m_renderer = nullptr;
    MouseRules::Rect m_sel;
    int m_downShift = 0;
    double m_scaleWidth = 0, m_scaleHeight = 0;
    MouseRules::DragAction m_last = MouseRules::DragAction::None;
};

} // namespace viewer
