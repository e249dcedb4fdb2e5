#include "controls/editor/EditorMenu.h"

#include "controls/ucEditor.h"

#include <QMenu>

namespace editor {

EditorMenu::EditorMenu(ucEditor &e)
    : ed(e)
    , menu(new QMenu(QStringLiteral("<->"), &e))
{
}

EditorMenu::~EditorMenu() = default;

} // namespace editor
