// The editor's pop-up menu: its entries in order, their captions and enabled states as the right click sets them,
// and the command each entry runs.
#pragma once
#include <QString>

class QMenu;
class QAction;
class ucEditor;

namespace editor {

class EditorMenu {
public:
    explicit EditorMenu(ucEditor &ed);
    ~EditorMenu();

    QMenu *mnuPopUp() const { return menu; }

private:
    ucEditor &ed;
    QMenu *menu = nullptr;
};

} // namespace editor
