// The show-script editor's F12, Ctrl+Space and template list on the code editor control: each asks through
// the viewer's popup list and edits the editor's text.
#pragma once

class ucEditor;

namespace viewer {

// F12 "Move or Sort": refused for a locked editor or a script with "$SET"; the whole text is replaced.
void MoveOrSort(ucEditor &editor);
// Ctrl+Space: the chooser filtered by the current line, then the line completed or the template inserted.
void CompleteTemplate(ucEditor &editor);
// A click on the side panel's template list item index.
void TemplateListClick(ucEditor &editor, int index);

} // namespace viewer
