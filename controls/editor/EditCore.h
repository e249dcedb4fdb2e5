// The editing core: every change that a user makes goes through InsertAtCaret, TypeChar and DeleteSelection, which
// record undo steps; undo and redo replay them. Also the typing entry of the key-press path.
#pragma once
#include "controls/editor/UndoLog.h"

#include <QString>

class ucEditor;

namespace editor {

class EditCore {
public:
    explicit EditCore(ucEditor &ed);

    // Inserts text at the caret, replacing the selection; an empty text pastes the clipboard's text.
    void InsertAtCaret(QString &text);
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
    ucEditor &ed;
    UndoLog log;
    bool UndoReplaying = false;
};

} // namespace editor
