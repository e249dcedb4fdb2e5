// The steps of the unclosed-tag check and of the list mark-up, for the routines themselves and their tests.
#pragma once
#include <QString>
#include <QStringList>

namespace RURereza::htmlcheck {

// The page's tag list: a CR LF, then one entry "Line" Chr(2) line Chr(1) tag CR LF per tag, with blanks removed,
// comments emptied, the closing BASE and META tags marked as errors and the tags that need no closing tag removed.
QString TagList(const QString &page);

// Removes matching opening and closing entries by whole passes over the list until a pass matches nothing.
void MatchByPasses(QString &list);

// The same in one walk with a stack per tag; false (list untouched) for lists it cannot walk that way (conditional
// comments, entries broken by line breaks inside tags).
bool MatchByStack(QString &list);

// The distinct closing tags of the text in order of first appearance, up to a tag "</>"; false when together
// they are shorter than 7 characters. A tag counts as seen when the tags before it hold it.
bool DistinctClosers(const QString &text, QStringList &tags);

// Puts every closing tag of the list, and every opening tag of the same names (followed by a blank, tab, ">" or CR),
// on a line of its own with its marks: as if each tag's replacements ran over the whole text in turn, in one walk.
QString BreakAtTags(const QString &text, const QStringList &closers);

} // namespace RURereza::htmlcheck
