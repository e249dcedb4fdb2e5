// The statement map of one SQL line: one character per character of the line giving its nesting level, which the
// selection of list items walks. Levels are "0".."9", then "A", "B", … for deeper nesting, so that the map keeps
// the length of the line and levels still compare in order; "," stands for a comma, "=" for a separator before
// the first comma.
#pragma once
#include <QString>

namespace editor {

// text: a line as GetLineText gives it with analysis on. It is normalised in place (length kept).
QString GetStatementMap(QString &text);

} // namespace editor
