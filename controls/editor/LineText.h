// Reading a stored line back as text: the editor's GetLineText and GetLineKind.
#pragma once
#include "controls/editor/EditorState.h"
#include "controls/editor/LineStore.h"

namespace editor {

// The stored line without marks; "" outside 1..count. forAnalysis: tabs become blanks and the first keyword's
// blank and "distinct "/" into " become "=" (for statement analysis). While FindSkipComments is set, comments
// are left out.
QString GetLineText(const LineStore &store, const EditorState &st, int line, bool forAnalysis);

} // namespace editor
