// The mouse on the page while the pointer editor is open: the text rectangle of the edited pointer is grabbed by
// a left press, moved by a drag, or sized from its right or bottom edge; the release writes the new place or text
// size into the editor and rebuilds the pointer's line. The rectangle is drawn only while it is held.
#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QFrame;

namespace forms {
class PictureBox;
}

namespace viewer {

struct ViewerState;
class Renderer;

namespace authoring {
class PointerPanelFrame;
}

class PointerRectEdit : public QObject {
    Q_OBJECT
public:
    PointerRectEdit(ViewerState &state, forms::PictureBox &pic, std::function<Renderer &()> renderer);

    // A left press in the right grip keeps the width, elsewhere inside the height; other presses do nothing.
    void Press(int button, double x, double y);
    bool Held() const;
    // A drag step of the held rectangle; any button but the left drops it.
    void Drag(int button, double x, double y);
    // Sizing cursors over the right and bottom edge bands; true when the move handler ends here.
    bool Hover(int button, double x, double y);
    // The release: a sizing cursor goes back to the default; a held rectangle writes its new place, or its new
    // text size, into the editor and rebuilds the pointer's line.
    void Release();
    // The window shows the held rectangle.
    void Sync();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    authoring::PointerPanelFrame *panel();

    ViewerState &s;
    forms::PictureBox &m_pic;
    std::function<Renderer &()> m_renderer;
    authoring::PointerPanelFrame *m_panel = nullptr;
    QPointer<QFrame> m_frame;
    float m_pressSize = 0; // the width or height at the press, as a single-precision number
    double m_lastX = 0, m_lastY = 0;
};

} // namespace viewer
