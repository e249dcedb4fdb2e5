// Bookmarks of the list control: a text of entries "number, character 1, plain text, character 2", newest first,
// cut to whole entries within 600 characters once it grows beyond 800; and finding each entry's line again after
// the text has changed (the same text within 30 lines of the old number).
#pragma once
#include "controls/listbox/QuickSearch.h"

#include <QList>
#include <QString>

namespace listbox {

class LineStore;

constexpr int BookmarkKeep = 600;
constexpr int BookmarkLimit = 800;
constexpr int BookmarkReach = 30;

// The list with a bookmark of line (with its plain text) put first; an equal older entry goes.
QString AddBookmark(const QString &bookmarks, int line, const QString &plainText);

// The entries as search-list items, each with the line its text stands on now.
QList<SearchItem> LocateBookmarks(const QString &bookmarks, const LineStore &lines);

} // namespace listbox
