// The editing core: every change that a user makes goes through InsertAtCaret, TypeChar and DeleteSelection, which
// record undo steps; undo and redo replay them. Also the typing entry of the key-press path.
#pragma once
#include "controls/editor/UndoLog.h"

#include <QChar>
#include <QString>

class ucEditor;

namespace editor {

struct EditorState;
class LineStore;

class EditCore {
public:
    explicit EditCore(ucEditor &ed);

    // Inserts text at the caret, replacing the selection; an empty text pastes the clipboard's text (and hands it
    // back in text). The caret stays at the insertion point; CaretToInsertEnd moves it after the text.
    void InsertAtCaret(QString &text);
    // Replaces the selection (if any) by text at the caret; an empty text only removes the selection.
    void ReplaceSelection(const QString &text);
    // One keystroke at the caret: 0 Delete, 8 Backspace, 13 Enter, anything else types the character.
    void TypeChar(int &KeyAscii);
    // Typing codes (below 15000) of the drawing surface's key-press entry.
    void KeyPress(int &KeyAscii);
    // Appends a record (its scroll position is taken here); nothing while a replay runs.
    void RecordUndo(UndoRecord r);
    void UndoEdit();
    void RedoEdit();
    void CaretToInsertEnd();
    void SelectCurrentLine();
    void DeleteCurrentLine();
    // Removes the character selection from the text; copyFirst: copy it first (cut). Refused while Locked.
    void DeleteSelection(bool copyFirst);
    // Sets the text to one empty line (a paste or Delete over a fully marked text), recording the old text as a
    // deletion so that undo brings it back.
    void EmptyTextUndoable();
    // The control was cleared: the undo history goes.
    void Reset();

    const UndoLog &Log() const { return log; }
    bool Replaying() const { return UndoReplaying; }

    qint32 InsertEndLine = 0;
    qint32 InsertEndCol = 0;

private:
    enum class Key { Delete, Backspace, Enter, Char };

    EditorState &st();
    LineStore &lines();
    // raw: the text was taken out of this editor (undo, redo) and goes back exactly, split at CR LF only.
    // pasteWhenEmpty: an empty text means the clipboard's text.
    void insert(QString &text, bool raw, bool pasteWhenEmpty);
    void loadWhole(const QString &text);
    // c: the character for Key::Char (one code unit, or both halves of a pair), put in as it is whatever its code.
    void type(Key key, const QString &c = QString());
    void typeEnter(int col, const QString &cur);
    // The selection is removed before an insertion or keystroke; the caret goes to where it began.
    void removeSelectionForEdit();
    // Start before end and both inside the text; false when nothing of it is left.
    bool normaliseSelection();
    void storeLine(int line, const QString &text);
    // After the current line changed: when the next line's start state no longer fits, every line below is
    // coloured again.
    void propagateBelow();
    void raiseHMax(int n);
    void syncVRange();
    bool noUnmarkedLine();
    // Makes line current: moved within the rows shown, or brought into view (true).
    bool showLine(int line);
    // Replay position of a record: scroll, line and column; false when the line is gone.
    bool restorePosition(const UndoRecord &r, bool &broughtIntoView);
    void selectSpan(int line, int col, int endLine, int endCol);

    ucEditor &ed;
    UndoLog log;
    bool UndoReplaying = false;
};

} // namespace editor
