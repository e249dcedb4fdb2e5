#include "controls/editor/KeyHandler.h"

#include "controls/ucEditor.h"

namespace editor {

KeyHandler::KeyHandler(ucEditor &e)
    : ed(e)
{
}

void KeyHandler::SurfaceKeyDown(int &KeyCode, int &Shift)
{
    if (KeyCode != 0)
        emit ed.KeyDown(KeyCode, Shift);
}

} // namespace editor
