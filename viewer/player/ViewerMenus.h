// The viewer window's menu tree: every item's name, caption and state at start. The five top menus start
// hidden, so the window starts without a menu bar; "Picture Line" only ever pops up over the thumbnail strip.
#pragma once
#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace viewer {

struct MenuItemSpec {
    enum Flag : unsigned { None = 0, Hidden = 1, Disabled = 2, Checkable = 4, Checked = 8 | Checkable };
    const char *name;
    const char *caption; // "-" is a separator line
    const char *parent;  // top menu or submenu the item belongs to
    unsigned flags = None;
};

// Top menus in menu-bar order, then every item in display order under its parent.
const QList<MenuItemSpec> &ViewerMenuTree();

// The built tree: actions and menus by their names.
class ViewerMenus {
public:
    // Builds the tree into the bar ("Picture Line" as a pop-up menu owned by the bar's window).
    explicit ViewerMenus(QMenuBar *bar);

    QAction *action(const QString &name) const { return m_actions.value(name); }
    QMenu *menu(const QString &name) const { return m_menus.value(name); }

private:
    QHash<QString, QAction *> m_actions; // items, submenus and top menus (their menu actions)
    QHash<QString, QMenu *> m_menus;
};

} // namespace viewer
