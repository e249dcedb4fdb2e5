#include "controls/editor/EditCore.h"

#include "controls/ucEditor.h"

namespace editor {

EditCore::EditCore(ucEditor &e)
    : ed(e)
{
}

void EditCore::InsertAtCaret(QString &) {}
void EditCore::TypeChar(int &) {}
void EditCore::KeyPress(int &) {}
void EditCore::RecordUndo(UndoRecord) {}
void EditCore::UndoEdit() {}
void EditCore::RedoEdit() {}
void EditCore::CaretToInsertEnd() {}
void EditCore::SelectCurrentLine() {}
void EditCore::DeleteCurrentLine() {}
void EditCore::DeleteSelection(bool) {}
void EditCore::EmptyTextUndoable() {}

void EditCore::Reset()
{
    log.clear();
    UndoReplaying = false;
    InsertEndLine = InsertEndCol = 0;
}

} // namespace editor
