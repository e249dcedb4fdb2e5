// The mouse on the drawing surface and the gutter: caret placement, Shift+click and drag selection with automatic
// scrolling, line marking, panning, the font-size drag, the gutter hint, the shake gesture, the double click, and the
// right-click step that opens the pop-up menu.
#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class ucEditor;

namespace editor {

class EditorMouse {
public:
    explicit EditorMouse(ucEditor &ed);

    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void DblClick();
    // The double click's selection of the unit that WordSelMode names around the caret, without the picture
    // test (the keys that select around the caret run this).
    void SelectAtCaret();
    // The help viewer's build reacts to a click on a show-script line.
    void Click();
    void GutterMouseMove(int Button, int Shift, double X, double Y);
    // A font-size drag that the keyboard replays (Ctrl with minus or plus).
    void StartSizeDrag(int y) { SizeDragY = y; }

    // Column hit tests on a line's plain text at X (twips of the drawing surface): the click puts the caret
    // before or after a character by the half that was hit; the drag takes the column after the character
    // under the pointer.
    int ClickColumn(const QString &lineText, double X) const;
    int DragColumn(const QString &lineText, double X) const;

    // Starts a program with its arguments and a window style, without waiting; a failure is only logged.
    // Replaceable so that hosts' tests can observe the tips start.
    std::function<void(const QString &program, const QStringList &arguments, int windowStyle)> StartProgram;

    // Pointer state.
    bool PointerBusy = false; // mouse moves are ignored (also while the line list handles a click)
    quint32 DownTime = 0;     // tick count at the last left press on a line
    qint32 DownRow = 0;       // 0: no drag in progress
    qint32 DownLine = 0;
    qint32 DownCol = 0;
    qint32 MarkLine = 0; // line whose mark a Ctrl-drag toggled last
    qint32 MarkDir = 0;  // 1 down, 2 up
    qint32 DragLastLine = 0;
    double HoverX = 0, HoverY = 0; // reference point of the shake gesture and the gutter hint
    double PanX = 0, PanY = 0;
    qint32 SizeDragY = 0; // where a font-size drag began; 0 = none
    qint32 UpX = 0, UpY = 0;

private:
    void dragStep(int Shift, double X, double Y);
    void rowStep(int Shift, int delta, int row);
    void markStep(int delta);
    void pan(double X, double Y);
    void shake(double X, double Y);
    void shiftClickSnap();
    bool onEndPicture() const;
    void toggleMark(int line);
    quint32 sinceDown() const;

    ucEditor &ed;
};

} // namespace editor
