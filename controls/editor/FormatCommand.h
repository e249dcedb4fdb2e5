// "Format Code", "Comment selected lines" and "Uncomment selected lines" over the editor's lines: the state's
// FormatMode chooses (0 format, 1 comment, 2 uncomment). The line rules are SqlFormatter's.
#pragma once

class ucEditor;

namespace editor {

void RunFormatter(ucEditor &ed);

} // namespace editor
