// The editor's bookmark list as one string, newest first: each entry is the line number in decimal, Chr(1), the
// line's text, Chr(2), the same form as the list control's (whose AddBookmark the editor uses to add an entry).
// Lines may move after a bookmark is set; listing looks for the text near the stored number.
#pragma once
#include <QString>
#include <functional>
#include <vector>

namespace editor {

struct BookmarkEntry {
    QString text;
    int line = 0;
};

// The entries in order, each at the line within 30 lines of its number (looking down first) that holds its text
// exactly, else at its stored number. Entries without Chr(1) are skipped.
std::vector<BookmarkEntry> ListBookmarks(const QString &list, int lineCount,
                                         const std::function<QString(int)> &lineText);

} // namespace editor
