/*
 * A single caret for the whole program lives in one function-local state: Create builds a hidden
 * CaretWidget as a child of the given window, SetPos stores a position in surface pixels and moves
 * the widget if there is one, Show makes it visible and starts blinking, and Destroy deletes it.
 * Positions are stored unshifted and shifted left by the surface's scroll only when the widget is
 * placed, so Geometry adds the shift back. The stored position survives Destroy, so a position set
 * before Create still places the new caret.
 */
#include "controls/editor/EditorCaret.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>

namespace editor {

namespace {
struct CaretState {
    // QPointer turns null if the parent window deletes the widget with itself, so the other
    // functions then see no caret instead of a dangling one.
    QPointer<CaretWidget> widget;
    QPoint pos;
    bool shown = false;
};
CaretState &caret()
{
    // Function-local static: built on first use and shared by every EditorCaret call.
    static CaretState c;
    return c;
}

// Caret positions are surface pixels; a drawing surface scrolled to the right shows them further left.
int viewLeftOf(const QWidget *window)
{
    // A window that is not a PictureBox has no horizontal scroll, so the offset is 0.
    const auto *pb = qobject_cast<const forms::PictureBox *>(window);
    return pb ? forms::TwipsToPixels(pb->ViewLeft()) : 0;
}
} // namespace

CaretWidget::CaretWidget(QWidget *parent, forms::Color colour)
    : QWidget(parent)
    , m_colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The flash time is a whole on-off cycle, so each toggle takes half of it: 1000 ms gives a
    // toggle every 500 ms.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    m_blink.setInterval(flash > 0 ? flash / 2 : 500);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_on = !m_on;
        update();
    });
}

void CaretWidget::startBlinking()
{
    m_on = true;
    update();
    // With a flash time of 0 or less the timer never starts and the bar stays steadily on.
    if (QGuiApplication::styleHints()->cursorFlashTime() > 0)
        m_blink.start();
}

void CaretWidget::paintEvent(QPaintEvent *)
{
    if (!m_on)
        return;
    QPainter p(this);
    p.fillRect(rect(), forms::ToQColor(m_colour));
}

void EditorCaret::Create(QWidget *window, int width, int height, forms::Color colour)
{
    // Destroying first keeps at most one caret, taking it away from any other window.
    Destroy();
    if (!window)
        return;
    CaretState &c = caret();
    c.widget = new CaretWidget(window, colour);
    c.widget->resize(std::max(1, width), std::max(1, height));
    // Example: a stored x of 300 on a surface scrolled by 100 pixels puts the widget at x 200.
    c.widget->move(c.pos - QPoint(viewLeftOf(window), 0));
    c.widget->hide();
    c.shown = false;
}

void EditorCaret::Destroy()
{
    CaretState &c = caret();
    delete c.widget.data();
    c.widget = nullptr;
    c.shown = false;
}

void EditorCaret::SetPos(int x, int y)
{
    CaretState &c = caret();
    c.pos = QPoint(x, y);
    if (c.widget)
        c.widget->move(c.pos - QPoint(viewLeftOf(c.widget->parentWidget()), 0));
}

bool EditorCaret::Show(QWidget *window)
{
    CaretState &c = caret();
    // A caret created for another window, or none at all, is refused.
    if (!c.widget || c.widget->parentWidget() != window)
        return false;
    c.widget->show();
    c.widget->raise();
    c.widget->startBlinking();
    c.shown = true;
    return true;
}

QWidget *EditorCaret::Owner()
{
    CaretState &c = caret();
    return c.widget ? c.widget->parentWidget() : nullptr;
}

QRect EditorCaret::Geometry()
{
    CaretState &c = caret();
    // Without a widget the result is an empty rectangle at the stored position.
    return c.widget ? c.widget->geometry().translated(viewLeftOf(c.widget->parentWidget()), 0) : QRect(c.pos, QSize());
}

bool EditorCaret::IsShown()
{
    CaretState &c = caret();
    return c.widget && c.shown;
}

} // namespace editor
