// The drawing surface's KeyDown handler: the key table decides which editing operation, selection step, caret
// movement, command or host event a key runs.
#pragma once
#include <QString>

class ucEditor;

namespace editor {

class KeyHandler {
public:
    explicit KeyHandler(ucEditor &ed);

    void SurfaceKeyDown(int &KeyCode, int &Shift);

    // The message shown when find next reaches the end of the text.
    static QString FinishedSearching();

private:
    void passToHost(int &KeyCode, int &Shift);
    void collapse();
    bool html() const;

    // Commands of single rows.
    void altInsert(const QString &text);
    void commaToAnd();
    void alignIndent();
    void trimTrailing();
    void deleteKey();
    void assignShortcut();
    void findNext();
    void deleteLines();
    void paste();
    void cut();
    void cutLine();
    void copy();
    void unitAtCaret(int mode);
    void fontDrag(int from, int to);
    void undoRedo(bool redo);

    // Caret movement and keyboard selection.
    void left(int shift);
    void right(int shift);
    void up(int &Shift, int oldPref);
    void down(int &KeyCode, int &Shift, int oldPref);
    void home(int shift);
    void end(int shift);
    void leftStep(bool selecting);
    void rightStep(bool selecting);
    void afterMove();
    void upMove(bool selecting, bool keepColumnVisible);
    void downMove(bool selecting);
    void wordLeft();
    void wordRight();
    void pageMove(bool down);

    // Helpers.
    QString lineText(int line) const;
    // Replaces a line's text as one undoable step (nothing when it is already that text); the caret column stays.
    void rewriteLine(int line, const QString &plain);
    void exchangeLines(int a, int b);
    void activeEndAtCaret();
    void toggleCurrentMark();
    void repaintCurrentLine();
    void setSelection(int startLine, int startCol, int endLine, int endCol, int activeLine, int activeCol);

    ucEditor &ed;
};

} // namespace editor
