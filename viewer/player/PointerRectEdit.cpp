/*
 * Lets the mouse move or resize the pointer editor's text rectangle, held in ViewerState's Shape2
 * fields, and writes the result back into the editor. Press asks MouseRules for a grab and marks
 * the rectangle held through Shape2.Visible. Drag applies deltas measured from ZoomX/ZoomY, which
 * serve as the last accepted point. Release turns the final rectangle into either a text size or a
 * place in the editor fields and rebuilds the pointer line, while Sync mirrors the held state onto
 * a dashed QFrame child of the picture box. An event filter on the editor panel keeps
 * freeText.Visible in step with it and drops any hold when the editor closes.
 */
#include "viewer/player/PointerRectEdit.h"

#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "viewer/Renderer.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/PointerPanel.h"
#include "viewer/player/MouseRules.h"

#include <QEvent>
#include <QFrame>

namespace viewer {

using namespace MouseRules;

namespace {

// Reads the four Shape2 fields as one Rect so the MouseRules functions can work on a copy; results
// go back field by field.
Rect shape2(const ViewerState &s)
{
    return {s.Shape2Left, s.Shape2Top, s.Shape2Width, s.Shape2Height};
}

Cursor cursorOf(int pointer)
{
    // Only the two sizing cursors pass through; any other pointer value collapses to
    // DefaultCursor.
    return pointer == SizeNS ? SizeNS : pointer == SizeWE ? SizeWE : DefaultCursor;
}

} // namespace

PointerRectEdit::PointerRectEdit(ViewerState &state, forms::PictureBox &pic, std::function<Renderer &()> renderer)
    : QObject(&pic), s(state), m_pic(pic), m_renderer(std::move(renderer))
{
    // The editor frame is looked up at once so its event filter is in place and freeText.Visible
    // starts from the frame's current visibility.
    panel();
}

authoring::PointerPanelFrame *PointerRectEdit::panel()
{
    if (!m_panel) {
        // The lookup repeats on each call until a PointerPanelFrame child exists; once found, the
        // pointer is kept and the filter is installed a single time.
        m_panel = m_pic.findChild<authoring::PointerPanelFrame *>();
        // The mouse edits the rectangle exactly while the editor is shown.
        if (m_panel) {
            m_panel->installEventFilter(this);
            // Visibility is judged relative to the picture box, so a hidden top-level window does
            // not count as a closed editor.
            s.freeText.Visible = m_panel->isVisibleTo(&m_pic);
        }
    }
    return m_panel;
}

bool PointerRectEdit::eventFilter(QObject *watched, QEvent *event)
{
    // ShowToParent and HideToParent follow the panel's own show and hide, not the window being
    // minimised.
    if (watched == m_panel && event->type() == QEvent::ShowToParent) {
        s.freeText.Visible = true;
    } else if (watched == m_panel && event->type() == QEvent::HideToParent) {
        // Closing the editor ends any hold, clears a sizing cursor left by Hover and hides the
        // dashed frame at once through Sync.
        s.freeText.Visible = false;
        s.Shape2.Visible = false;
        if (s.PicMousePointer == SizeNS || s.PicMousePointer == SizeWE)
            s.PicMousePointer = DefaultCursor;
        Sync();
    }
    // Returns false so the panel still receives every event.
    return false;
}

bool PointerRectEdit::Held() const
{
    // The held state has no field of its own: it is the visibility flag of Shape2.
    return s.Shape2.Visible;
}

void PointerRectEdit::Press(int button, double x, double y)
{
    // Any earlier hold is cleared first, so a press that grabs nothing leaves the rectangle
    // released.
    s.Shape2.Visible = false;
    const Rect r = shape2(s);
    const Grab grab = PressGrab(r, button, x, y);
    if (grab == Grab::None)
        return;
    s.Shape2.Visible = true;
    // The press point becomes the reference from which Drag measures its first step.
    s.ZoomX = x;
    s.ZoomY = y;
    // Stores the width for a Width grab and the height otherwise; it reaches ReleasePointerRect as
    // the size at the press.
    m_pressSize = float(grab == Grab::Width ? r.width : r.height);
}

void PointerRectEdit::Drag(int button, double x, double y)
{
    // Anything but the left button alone drops the hold without touching the Shape2 fields.
    if (button != 1) {
        s.Shape2.Visible = false; // dropped: nothing is written
        return;
    }
    Rect r = shape2(s);
    // A step that would turn the rectangle inside out is refused; the next one measures from the same point.
    if (!DragPointerRect(r, cursorOf(s.PicMousePointer), x - s.ZoomX, y - s.ZoomY))
        return;
    // Only an accepted step writes back and moves the reference point, so a refused step's motion
    // is carried into the next delta.
    s.Shape2Left = r.left;
    s.Shape2Top = r.top;
    s.Shape2Width = r.width;
    s.Shape2Height = r.height;
    // Example: reference x 1000, mouse at 1040 gives a delta of 40; after the write, 1040 is the
    // new reference.
    s.ZoomX = x;
    s.ZoomY = y;
}

bool PointerRectEdit::Hover(int button, double x, double y)
{
    // Sizing cursors are offered only with no button down; in every other case the pointer is
    // reset and false lets the caller's move handling go on.
    if (button == 0) {
        const Cursor c = HoverCursor(shape2(s), x, y);
        if (c != DefaultCursor) {
            s.PicMousePointer = c;
            return true;
        }
    }
    s.PicMousePointer = DefaultCursor;
    return false;
}

void PointerRectEdit::Release()
{
    // Taken before the pointer is reset, so the release still knows whether the drag was sizing.
    const Cursor cursor = cursorOf(s.PicMousePointer);
    if (cursor != DefaultCursor)
        s.PicMousePointer = DefaultCursor;
    // A release without a hold only resets the cursor.
    if (!s.Shape2.Visible)
        return;
    s.Shape2.Visible = false;
    authoring::PointerPanelFrame *p = panel();
    if (!p)
        return;
    // Works on a copy of the editor fields and writes it back with setFields only after an outcome
    // has changed it.
    authoring::PointerPanel fields = p->fields();
    const PointerRelease out = ReleasePointerRect(shape2(s), cursor, m_pressSize, fields.tSize);
    switch (out.kind) {
    case PointerRelease::Nothing:
        // A rectangle of no width or height at the press: nothing to scale by, the line stays.
        return;
    case PointerRelease::Size:
        // Size keeps the width and takes the new height and text size from ReleasePointerRect.
        s.Shape2Height = out.rect.height;
        fields.tSize = out.sizeText;
        break;
    case PointerRelease::Place: {
        Renderer &r = m_renderer();
        // EffectBusy stays true while the place is computed, which makes tmr2_Timer skip its ticks
        // meanwhile.
        s.EffectBusy = true;
        // The rectangle's top-left corner is passed in as the mouse position, so the place written
        // is that of the corner.
        s.ZoomX = s.Shape2Left;
        s.ZoomY = s.Shape2Top;
        // The picture box height is converted from pixels to twips by TwipsPerPixel.
        authoring::PlaceInput in = authoring::PlaceOf(s, m_pic.height() * double(forms::TwipsPerPixel),
                                                      authoring::PageNaturalSize(s, r));
        in.mouseX = s.ZoomX;
        in.mouseY = s.ZoomY;
        authoring::FillPointerPlace(in, fields.tLeft, fields.tTop);
        s.EffectBusy = false;
        break;
    }
    }
    p->setFields(fields);
    // Rebuilds the line from the fields just written; the renderer getter is called again here
    // rather than reusing the one from the Place branch.
    authoring::MakePointerLine(s, m_renderer(), m_pic, *p, false);
}

void PointerRectEdit::Sync()
{
    // Released: the frame, if any, is hidden but kept for the next hold.
    if (!s.Shape2.Visible) {
        if (m_frame)
            m_frame->hide();
        return;
    }
    // One Shape2 on the page: the drag tools may have made it already.
    if (!m_frame)
        m_frame = m_pic.findChild<QFrame *>(QStringLiteral("Shape2"), Qt::FindDirectChildrenOnly);
    // An existing direct child named Shape2 is reused before a new one is created, so the picture
    // box has a single frame.
    if (!m_frame) {
        m_frame = new QFrame(&m_pic);
        m_frame->setObjectName(QStringLiteral("Shape2"));
        // Transparent to mouse events, so presses over the frame still reach the picture box.
        m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QString look = QStringLiteral("QFrame { border: 2px dashed rgb(255, 0, 0); background: transparent; }");
    // The style is set only when it differs, which avoids a restyle on every sync.
    if (m_frame->styleSheet() != look)
        m_frame->setStyleSheet(look);
    const QPoint at = m_pic.ToWidget(s.Shape2Left, s.Shape2Top);
    // Width and height are at least 2 pixels, so a rectangle of zero size still shows as a mark.
    m_frame->setGeometry(at.x(), at.y(), std::max(2, forms::TwipsToPixels(s.Shape2Width)),
                         std::max(2, forms::TwipsToPixels(s.Shape2Height)));
    m_frame->show();
    // Raising keeps the frame above the other children of the picture box.
    m_frame->raise();
}

} // namespace viewer
