// The page box's scroll bar vs2 in its second mode: the zooming glass's size bar. Which mode the bar is in is a
// flag (ViewerState::vs2Glass) set by whoever shows it, so a menu page whose bar happens to reach 300 still scrolls.
#pragma once
#include <QObject>
#include <functional>

class QScrollBar;
namespace forms {
class PictureBox;
}

namespace viewer {

struct ViewerState;
class ShowControl;

namespace GlassBarRules {
// A key the picture's key handler is given for a move of the bar: keypad plus (107) or minus (109) with its shift;
// keyCode 0 when the move does nothing.
struct Key {
    int keyCode = 0;
    int shift = 0;
    bool operator==(const Key &) const = default;
};
// A change of the bar (click or arrow). tag is the value seen last and follows the bar; the glass grows while it
// stays under picInnerWidth / 2.25 and shrinks while it is at least 2000 twips (magSize changes by 1.05).
Key Change(int value, int &tag, double &magSize, double picInnerWidth, double glassInnerWidth);
// A drag of the thumb: moves under three steps per event are dropped.
Key Scroll(int value, int &tag);
} // namespace GlassBarRules

class GlassBar : public QObject {
    Q_OBJECT
public:
    GlassBar(ViewerState &state, ShowControl &control, forms::PictureBox &pic, QScrollBar &vs2, QObject *parent);

    // The bar beside the glass: maximum 300, value 150 (its last value), the glass mode flag set.
    void Show(double leftTwips, double topTwips, double heightTwips);
    void vs2_Change(int value);
    void vs2_Scroll(int value);

private:
    void send(GlassBarRules::Key key);
    void followGlass();

    ViewerState &s;
    ShowControl &m_control;
    forms::PictureBox &m_pic;
    QScrollBar &m_vs2;
    int m_tag = 150;
};

} // namespace viewer
