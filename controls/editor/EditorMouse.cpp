#include "controls/editor/EditorMouse.h"

#include "controls/ucEditor.h"

namespace editor {

EditorMouse::EditorMouse(ucEditor &e)
    : ed(e)
{
}

void EditorMouse::MouseDown(int, int, double, double) {}
void EditorMouse::MouseMove(int, int, double, double) {}
void EditorMouse::MouseUp(int, int, double, double) {}
void EditorMouse::DblClick() {}
void EditorMouse::Click() {}
void EditorMouse::GutterMouseMove(int, int, double, double) {}

} // namespace editor
