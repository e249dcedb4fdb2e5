// The steps of the unclosed-tag check, for the check itself and its tests.
#pragma once
#include <QString>

namespace RURereza::htmlcheck {

// The page's tag list: a CR LF, then one entry "Line" Chr(2) line Chr(1) tag CR LF per tag, with blanks removed,
// comments emptied, the closing BASE and META tags marked as errors and the tags that need no closing tag removed.
QString TagList(const QString &page);

// Removes matching opening and closing entries by whole passes over the list until a pass matches nothing.
void MatchByPasses(QString &list);

// The same in one walk with a stack per tag; false (list untouched) for lists it cannot walk that way (conditional
// comments, entries broken by line breaks inside tags).
bool MatchByStack(QString &list);

} // namespace RURereza::htmlcheck
