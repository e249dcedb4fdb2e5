// The drawing surface's KeyDown handler: the key table decides which editing operation, selection step, caret
// movement, command or host event a key runs.
#pragma once

class ucEditor;

namespace editor {

class KeyHandler {
public:
    explicit KeyHandler(ucEditor &ed);

    void SurfaceKeyDown(int &KeyCode, int &Shift);

private:
    ucEditor &ed;
};

} // namespace editor
