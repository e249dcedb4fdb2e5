// The mouse on the page box while the show is held: the selection rectangle armed by a press, grown by the
// moves and acted on at the release (swipes and Shift drags turn pages and zoom, Ctrl and middle drags pan);
// a left release pauses a running show. On a menu page the item under the pointer is framed and a left release
// opens it.
#pragma once
#include "viewer/player/MouseRules.h"

#include <QStringList>
#include <functional>

namespace viewer {

class HoverGlass;
class PointerRectEdit;
class ShowControl;
class ShowPlayer;
class Renderer;
struct ViewerState;

// The authoring tools' side of a release and of an armed drag (the window's drag gestures).
class MouseTools {
public:
    virtual ~MouseTools() = default;
    // At every release that gets past the pointer editor: hides the tool panels and tells the release rules
    // whether the decorate tools were open, the side panel is shown and "From Screen" is checked. in.sel holds
    // the selection rectangle as it stands.
    virtual void atRelease(MouseRules::DragInput &in) = 0;
    // A drag released on a tool: pointer pick, print layout, side measure, cut, background, colour pick.
    virtual bool toolDrag(const MouseRules::DragResult &r, const MouseRules::Rect &sel, double x, double y) = 0;
    // A move while a drag is armed; true when a tool took it (nothing else of the move runs then).
    virtual bool armedMove(double x, double y) = 0;
};

class PictureMouse {
public:
    PictureMouse(ViewerState &state, ShowControl &control, ShowPlayer &player);
    void setRenderer(Renderer &renderer) { m_renderer = &renderer; }
    // The window's hover feedback (screen cursor, zooming glass) and the pointer editor's rectangle.
    void setHover(HoverGlass *glass, PointerRectEdit *rectEdit)
    {
        m_glass = glass;
        m_rectEdit = rectEdit;
    }
    // The window shows the cursors, the glass bar and the pointer rectangle the handlers left.
    void SyncWindow();
    // The box's inside size in twips, for the zoom's centre and factor.
    void setScale(double width, double height)
    {
        m_scaleWidth = width;
        m_scaleHeight = height;
    }

    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    // After every release: opens the page link when the pointer was over it.
    void Click();
    // Draws the page anew; with a modifier held at the press, redraws it as it stands. A document or movie page
    // shown by its icon opens through the desktop.
    void DblClick();

    // The page-line hint a left release shows; "" once the pointer moved away.
    const QString &hint() const { return m_hint; }
    // True while the pointer is over the page link (the window shows the link cursor).
    bool overLink() const { return m_overLink; }
    // How links leave the viewer: the desktop's handler (one path) and a second viewer (argument vector).
    std::function<bool(const QString &path)> shellOpen;
    std::function<void(const QStringList &arguments, int windowStyle)> startViewer;
    // A right click pops up the show's menu at the pointer.
    std::function<void()> popupMenu;

    // The selection rectangle, or on a menu page the highlight frame, while Shape1 is visible.
    const MouseRules::Rect &selection() const { return m_sel; }
    int selectionBorder() const { return m_border; }
    MouseRules::DragAction lastAction() const { return m_last; }
    MouseTools *tools = nullptr;

private:
    ViewerState &s;
    ShowControl &m_control;
    ShowPlayer &m_player;
    int m_border = 2;
    bool m_overLink = false;
    QString m_hint;
    double m_hintX = 0, m_hintY = 0;
    long m_pressY = 0;
    QString m_menuText; // the menu page whose items m_items holds
    QList<MouseRules::MenuItemBand> m_items;
    const QList<MouseRules::MenuItemBand> &menuItems();
    Renderer *m_renderer = nullptr;
    HoverGlass *m_glass = nullptr;
    PointerRectEdit *m_rectEdit = nullptr;
    MouseRules::Rect m_sel;
    int m_downShift = 0;
    double m_scaleWidth = 0, m_scaleHeight = 0;
    MouseRules::DragAction m_last = MouseRules::DragAction::None;
};

} // namespace viewer
