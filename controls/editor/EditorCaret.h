// The text caret, as the window system offers it: one caret for the whole program, created for one window with
// a size, moved in pixels, shown, and destroyed. Creating it for a window takes it from any other window.
#pragma once
#include "platform/forms/Colors.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace editor {

class CaretWidget;

class EditorCaret {
public:
    // CreateCaret: destroys the caret wherever it is and creates one of width x height pixels for window.
    static void Create(QWidget *window, int width, int height, forms::Color colour);
    // DestroyCaret: the caret disappears (whichever window holds it).
    static void Destroy();
    // SetCaretPos: pixels of the window that holds the caret; kept when there is no caret yet.
    static void SetPos(int x, int y);
    // ShowCaret: false when window holds no caret.
    static bool Show(QWidget *window);

    // For tests and painters: the window holding the caret (nullptr: none), its place and size, and whether shown.
    static QWidget *Owner();
    static QRect Geometry();
    static bool IsShown();
};

// The blinking bar itself, a child of the window that holds the caret.
class CaretWidget : public QWidget {
    Q_OBJECT
public:
    CaretWidget(QWidget *parent, forms::Color colour);
    void startBlinking();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QTimer m_blink;
    bool m_on = true;
    forms::Color m_colour;
};

} // namespace editor
