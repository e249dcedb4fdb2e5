// The mouse on the drawing surface and the gutter: caret placement, Shift+click and drag selection with automatic
// scrolling, line marking, panning, the font-size drag, the gutter hint, the shake gesture, the double click, and the
// right-click step that opens the pop-up menu.
#pragma once

class ucEditor;

namespace editor {

class EditorMouse {
public:
    explicit EditorMouse(ucEditor &ed);

    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void DblClick();
    // The help viewer's build reacts to a click on a show-script line.
    void Click();
    void GutterMouseMove(int Button, int Shift, double X, double Y);
    // A font-size drag that the keyboard replays (Ctrl with minus or plus).
    void StartSizeDrag(int y) { SizeDragY = y; }

private:
    ucEditor &ed;
    int SizeDragY = 0;
};

} // namespace editor
