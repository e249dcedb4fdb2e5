// Hover feedback of the page box that needs the window: the screen-wide I-beam the page drawing sets, dropped
// once the pointer has moved away; the zooming glass that follows the pointer and keeps out of its way, with
// its magnification bar; the next-comment icon; the box's cursor.
#pragma once
#include <QObject>

class QScrollBar;

namespace forms {
class PictureBox;
}

namespace viewer {

struct ViewerState;
class ShowControl;
class ShowPlayer;

namespace HoverRules {

// Where the glass goes for a move to (x, y) while it follows the pointer. The glass sits in the bottom-left
// corner (left below 200) or the bottom-right one; side is its side in twips.
struct GlassMove {
    enum Kind {
        Stay,    // nothing moves
        ShowBar, // the magnification bar beside the glass's upper right third
        ToRight, // the glass jumps to the bottom-right corner (left = glassLeft)
        ToLeft,  // the glass comes back to the left (left = glassLeft)
    } kind = Stay;
    double glassLeft = 0;
    double barLeft = 0, barTop = 0, barWidth = 0, barHeight = 0;
};
// following: the glass's delay timer runs its follow step (tag -100).
GlassMove GlassStep(double x, double y, double scaleWidth, double scaleHeight, double magSize, double glassLeft,
                    double glassTop, double glassWidth, bool following);
// The glass's side for the box height: height / 2.65 x magSize, a whole number.
long GlassSide(double scaleHeight, double magSize);
// The point lies strictly inside the 200-twip next-comment icon at (markX, markY); no icon when either is 0.
bool OnCommentIcon(double markX, double markY, double x, double y);
// The screen-wide I-beam stays while the pointer is within 100 twips of where it was first seen.
bool IBeamStays(double x, double y, long anchorX, long anchorY);

} // namespace HoverRules

class HoverGlass : public QObject {
    Q_OBJECT
public:
    HoverGlass(ViewerState &state, forms::PictureBox &pic, ShowControl &control, ShowPlayer &player);

    // A press while the glass follows the pointer closes it and holds the show; true: the press ends there.
    bool PressClosesGlass();
    // The first step of every move: the I-beam the page drawing set is dropped once the pointer left its spot.
    void ScreenCursorStep(double x, double y);
    // The glass follows the pointer: its timer repaints it from the point, it leaves the bottom-left corner when
    // the pointer comes there, or shows its bar when the pointer is over its upper right third.
    void Follow(double x, double y);
    // The window shows what the state says: the box's cursor and the glass bar.
    void Sync();

    QScrollBar *glassBar() const { return m_bar; }

private:
    void barChange(int value);
    void barScroll(int value);
    void placeBar(double left, double top, double height);
    void glassMoved();

    ViewerState &s;
    forms::PictureBox &m_pic;
    ShowControl &m_control;
    ShowPlayer &m_player;
    QScrollBar *m_bar;     // the glass's own bar; a menu page's scroll bar is another one
    int m_barTag = 150;    // the bar's last value
    long m_anchorX = 0, m_anchorY = 0;
};

} // namespace viewer
