// The script round trip's rules as functions of the script text and the viewer state.
#pragma once
#include <QString>

namespace viewer {

struct ViewerState;

// The 1-based position just after the k-th CR LF of the script (the start of line k + 1); 0 when k < 1 or the
// script has fewer line breaks.
int LineStartAfter(const QString &script, int k);
// Where the page at or before scriptPos starts: the last "$SET" within the first scriptPos characters, else the
// start of the line after their last CR LF, else their last "::", else 1.
int PageStartBefore(const QString &script, int scriptPos);
// The text the script editor opens with: the kept resume text, or the script with its "$Notes" tail.
QString EditorScriptText(const ViewerState &s);

} // namespace viewer
