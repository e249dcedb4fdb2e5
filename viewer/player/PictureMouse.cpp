/*
 * Turns press, move, release, click and double-click events on the page box into show actions,
 * using the MouseRules functions for the geometry. A press arms the selection rectangle (Shape1,
 * m_sel), moves grow it or frame a menu item, and the release passes it to ReleaseDrag and
 * dispatches the result. Handlers share state in ViewerState and in members set by earlier events.
 * Click relies on m_overLink from the last move. DblClick relies on m_downShift from the press and
 * on the hint point from the left release.
 */
#include "viewer/player/PictureMouse.h"

#include "viewer/Renderer.h"
#include "viewer/ViewerState.h"
#include "viewer/player/HoverGlass.h"
#include "viewer/player/PointerRectEdit.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMouse, "nelgar.mouse")

namespace viewer {

using namespace MouseRules;

PictureMouse::PictureMouse(ViewerState &state, ShowControl &control, ShowPlayer &player)
    : s(state), m_control(control), m_player(player)
{
}

const QList<MenuItemBand> &PictureMouse::menuItems()
{
    // The menu text is parsed again only when MenuList has changed, so repeated moves over the
    // same menu reuse m_items.
    if (m_menuText != s.MenuList) {
        m_menuText = s.MenuList;
        m_items = ParseMenuList(m_menuText);
    }
    return m_items;
}

void PictureMouse::SyncWindow()
{
    if (m_glass)
        m_glass->Sync();
    if (m_rectEdit)
        m_rectEdit->Sync();
}

void PictureMouse::MouseDown(int button, int shift, double x, double y)
{
    if (s.BagetDrawing)
        return;
    if (m_glass && m_glass->PressClosesGlass())
        return;
    // m_downShift is cleared first so DblClick sees 0 unless this press arms a selection below.
    m_downShift = 0;
    if (s.freeText.Visible) {
        if (m_rectEdit)
            m_rectEdit->Press(button, x, y);
        return;
    }
    // Tag "2" removes the one-move grace that Tag "1" gives the button bar in MouseMove.
    s.fram.Visible = false;
    s.fram.Tag = QStringLiteral("2");
    if ((button != 1 && button != 4) || s.tmr.Enabled())
        return;
    // Menu pages take their clicks as item choices, not drags.
    if (s.MenuList.size() > 2) {
        // The press row is the base for MenuScrollStep. Tag "0" marks no pending action, which
        // MouseMove reads as actionPending.
        m_pressY = RoundHalfEven(y);
        s.tmr1.setTag(QStringLiteral("0"));
        return;
    }
    if (s.PicWidth == 0 && s.mnuDesign.Checked)
        return;
    // A middle press arms the selection with no modifiers, whatever keys are held.
    m_downShift = button == 4 ? 0 : shift;
    // The 2 x 2 rectangle starts at the press point; ReleaseDrag reads its left/top as that point.
    m_sel = {x, y, 2, 2};
    m_border = 2;
    s.Shape1Left = x;
    s.Shape1Top = y;
    s.Shape1.Visible = true;
}

void PictureMouse::MouseMove(int button, int shift, double x, double y)
{
    // The glass cursor step runs on every move, before any early return.
    if (m_glass)
        m_glass->ScreenCursorStep(x, y);
    if (s.BagetDrawing || s.pic3.Visible)
        return;
    if (m_rectEdit && m_rectEdit->Held()) {
        m_rectEdit->Drag(button, x, y);
        return;
    }
    if (tools && s.Shape1.Visible && !s.tmr.Enabled() && tools->armedMove(x, y))
        return;
    if (m_hint.size() > 2 && !HintStays(x, y, m_hintX, m_hintY))
        m_hint.clear();
    // The pointer is checked against the link on every move. The link pointer 99 is reset only if
    // it is the one shown, so pointers set elsewhere stay.
    m_overLink = OverLink(s.HrefTarget, x, y, long(s.HrefTop), long(s.HrefRight), s.pic5.Visible);
    if (m_overLink)
        s.PicMousePointer = 99;
    else if (s.PicMousePointer == 99)
        s.PicMousePointer = 0;
    if (s.tmr.Enabled()) {
        // While the show runs the button bar the renderer just showed gets one move of grace.
        if (s.fram.Visible) {
            if (s.fram.Tag.toDouble() == 1)
                s.fram.Tag = QStringLiteral("2");
            else
                s.fram.Visible = false;
            return;
        }
        if (s.pic5.Visible || s.MenuList.size() > 3)
            return;
        s.fram.Visible = ToolPanelShown(false, s.mnuDesign.Checked, x, y);
        return;
    }
    if (s.pic5.Visible && s.mnuLupa1.Checked && m_glass) {
        m_glass->Follow(x, y);
        return;
    }
    if (!s.pic5.Visible && s.freeText.Visible && m_rectEdit && m_rectEdit->Hover(button, x, y))
        return;
    s.fram.Tag = QStringLiteral("2");
    if (s.MenuList.size() > 3) {
        // A middle-button drag over the framed menu moves the selection a row per frame height and a half.
        if (button == 4 && s.Shape1.Visible) {
            // The step is measured from the last step's row, because m_pressY moves with each
            // step. The tmr1 Tag encodes the direction for the timer, which fires after 100 ms.
            const int step = MenuScrollStep(y, m_pressY, m_sel.height, s.tmr1.Tag().toDouble() != 0);
            if (step != 0) {
                s.tmr1.setTag(step > 0 ? QStringLiteral("-201") : QStringLiteral("-202"));
                s.tmr1.setInterval(100);
                s.tmr1.setEnabled(true);
                m_pressY = RoundHalfEven(y);
            }
            return;
        }
        const QList<MenuItemBand> &items = menuItems();
        const int i = MenuItemAt(items, y);
        // A middle button held without a frame frames the item; the next drag steps then scroll.
        if (i >= 0) {
            // The menu item frame uses border 3; the drag selection uses 2.
            m_sel = HighlightFrame(items[i]);
            m_border = 3;
            s.Shape1Left = m_sel.left;
            s.Shape1Top = m_sel.top;
            s.Shape1.Visible = true;
        }
        return;
    }
    s.fram.Visible = ToolPanelShown(s.fram.Visible, s.mnuDesign.Checked, x, y);
    if (s.Shape1.Visible)
        GrowSelection(m_sel, button, shift, x, y);
}

void PictureMouse::MouseUp(int button, int shift, double x, double y)
{
    m_last = DragAction::None;
    if (s.BagetDrawing)
        return;
    // A right or middle release on a framed menu does nothing, leaving the frame for further
    // middle-drag steps.
    if (s.MenuList.size() > 3 && (button == 2 || button == 4))
        return;
    if (s.freeText.Visible) {
        if (m_rectEdit)
            m_rectEdit->Release();
        return;
    }
    DragInput in;
    in.sel = m_sel;
    // atRelease runs before the menu branch too, so the tool panels close on every release that
    // gets this far.
    if (tools)
        tools->atRelease(in);
    if (s.Shape1.Visible && s.MenuList.size() > 2) {
        s.Shape1.Visible = false;
        if (button == 2)
            return;
        const QList<MenuItemBand> &items = menuItems();
        const int i = MenuItemAt(items, y);
        if (i < 0)
            return;
        const QString target = items[i].target;
        s.MenuList.clear();
        s.MenuItemCount = 0;
        m_player.GotoPage(0, target);
        return;
    }
    if (s.Shape1.Visible) {
        s.Shape1.Visible = false;
        // These fields are filled after atRelease, so the tool fields it set (toolsWereOpen,
        // frameSideShown, fromScreen) carry into ReleaseDrag.
        in.button = button;
        in.shift = shift;
        in.x = x;
        in.y = y;
        in.sel = m_sel;
        in.picWidth = s.PicWidth;
        in.scaleWidth = m_scaleWidth;
        in.scaleHeight = m_scaleHeight;
        in.designMode = s.mnuDesign.Checked;
        in.printToolShown = s.Fram2.Visible;
        const DragResult r = ReleaseDrag(in);
        // Only the page turns, zooms and pans act here; the decorate and print tools take theirs elsewhere.
        switch (r.action) {
        case DragAction::NextPage:
            m_control.cmdNext_Click();
            break;
        case DragAction::PrevPage:
            m_control.cmdPrev_Click();
            break;
        case DragAction::Zoom:
            s.ZoomX = r.zoomX;
            s.ZoomY = r.zoomY;
            m_control.ZoomPicture(r.factor);
            break;
        case DragAction::Pan:
            s.PicLeft += r.panLeft;
            s.PicTop += r.panTop;
            s.PageTextShown = false;
            if (m_renderer)
                m_renderer->QuickRedraw(false);
            // The box takes the focus back, so the keys act on the moved page (and an open strip closes).
            if (m_control.host().focusPic)
                m_control.host().focusPic();
            break;
        // Tool actions and None reach this branch. m_last is set only when a tool takes the drag,
        // and the page line is not updated.
        default:
            if (tools && tools->toolDrag(r, m_sel, x, y))
                m_last = r.action;
            return;
        }
        // In design mode the page line keeps the new place and size.
        if ((r.action == DragAction::Zoom || r.action == DragAction::Pan) && m_control.host().putBagetIntoLine)
            m_control.host().putBagetIntoLine(true, false);
        m_last = r.action;
        return;
    }
    // A right click without a selection puts the zoom point at the pointer. It forgets a
    // whole-picture link (HrefTop 0) before the menu opens.
    if (button == 2) {
        if (s.Fram2.Visible)
            return;
        if (s.HrefTop == 0)
            s.HrefTarget.clear();
        s.fram.Visible = false;
        s.ZoomX = x;
        s.ZoomY = y;
        // The menu's point items ("Get AutoZoom Point") read the point of the click that opened it.
        s.PicMouseX = x;
        s.PicMouseY = y;
        s.pic5.Visible = false;
        if (popupMenu)
            popupMenu();
        return;
    }
    if (s.MenuList.size() > 2)
        return;
    // A left release pauses a running show; nothing else of the show changes. The page line shows as the hint.
    s.tmr.setEnabled(false);
    m_hint = s.CurLine;
    m_hintX = x;
    m_hintY = y;
    // A release on the comment icon draws the picture with the same one-character mode that
    // DblClick uses for the icon.
    if (HoverRules::OnCommentIcon(s.MoreMarkX, s.MoreMarkY, x, y) && m_renderer) {
        QString next(QChar(2));
        m_renderer->DrawPicture(next);
    }
}

void PictureMouse::DblClick()
{
    // The press modifiers are consumed, so a later double-click without a new armed press counts
    // as unmodified.
    const int shiftAtPress = m_downShift;
    m_downShift = 0;
    if (s.freeText.Visible || s.Fram2.Visible || !m_renderer)
        return;
    // The next part of the picture comment, when the last release was on its icon.
    if (s.MoreMarkX >= 1 && s.MoreMarkY >= 1 && HoverRules::OnCommentIcon(s.MoreMarkX, s.MoreMarkY, m_hintX, m_hintY)) {
        QString next(QChar(2));
        m_renderer->DrawPicture(next);
        return;
    }
    if (!s.CurLine.isEmpty()) {
        // With a picture drawn and a modifier held at the press, the page is redrawn as it stands.
        // Otherwise it is drawn anew, with PicMoving true while RefBlock is set; PicMoving is
        // cleared again at the end.
        if (s.PicWidth != 0 && shiftAtPress != 0) {
            m_renderer->RedrawPage();
        } else {
            s.PicMoving = !s.RefBlock.isEmpty();
            QString mode;
            m_renderer->DrawPicture(mode);
            if (m_control.host().putBagetIntoLine)
                m_control.host().putBagetIntoLine(true, true);
        }
    } else if (!s.img.Tag.isEmpty() && shellOpen) {
        if (!shellOpen(s.img.Tag))
            qCInfo(lcMouse) << "not opened:" << s.img.Tag;
    }
    s.PicMoving = false;
}

void PictureMouse::Click()
{
    // Both must hold: the last move was over the link and the link pointer is still shown.
    if (!m_overLink || s.PicMousePointer != 99)
        return;
    m_overLink = false;
    s.PicMousePointer = 0;
    QString target = s.HrefTarget;
    if (target.startsWith(QChar(1)))
        target.remove(0, 1);
    if (target.size() <= 1)
        return;
    const LinkOpen link = ResolveLink(target, s.ShowFolder);
    // A whole-picture link is used once.
    if (s.HrefTop < 1)
        s.HrefTarget.clear();
    switch (link.kind) {
    case LinkOpen::SecondViewer:
        // The path goes to the second viewer as one list element and is never split.
        if (startViewer)
            startViewer({link.path}, 2);
        break;
    case LinkOpen::Desktop:
        if (shellOpen && !shellOpen(link.path))
            qCInfo(lcMouse) << "link not opened:" << link.path;
        break;
    case LinkOpen::Nothing:
        qCWarning(lcMouse) << link.reason;
        break;
    }
}

} // namespace viewer
