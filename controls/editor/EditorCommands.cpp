#include "controls/editor/EditorCommands.h"

#include "controls/ucEditor.h"

namespace editor {

EditorCommands::EditorCommands(ucEditor &e)
    : ed(e)
{
}

void EditorCommands::CopySelection() {}
void EditorCommands::AddSelection() {}
void EditorCommands::Paste() {}
void EditorCommands::ClearSelection() {}
void EditorCommands::SelectAll() {}
void EditorCommands::CommentLines(bool) {}
void EditorCommands::PrintCode() {}

} // namespace editor
