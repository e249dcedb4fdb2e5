/*
 * Splits the bookmark list string into entries and moves each one to the nearby line that still
 * holds its text.
 */
#include "controls/editor/Bookmarks.h"

#include "platform/text/TextHelpers.h"

using namespace vb;

namespace editor {

namespace {
const QChar Sep(1);
const QChar End(2);
constexpr int Near = 30;
} // namespace

std::vector<BookmarkEntry> ListBookmarks(const QString &list, int lineCount,
                                         const std::function<QString(int)> &lineText)
{
    std::vector<BookmarkEntry> out;
    for (const QString &entry : list.split(End, Qt::SkipEmptyParts)) {
        const qsizetype p = entry.indexOf(Sep);
        if (p < 0)
            continue;
        const int n = int(Val(entry.left(p)));
        const QString s = entry.mid(p + 1);
        int found = 0;
        // Example: n 40 with 100 lines searches 40 up to 70, then 39 down to 10, and the first
        // exact match wins. A number below 1 starts the first search at 1.
        for (int k = std::max(n, 1); k <= std::min(n + Near, lineCount) && found == 0; ++k)
            if (lineText(k) == s)
                found = k;
        for (int k = std::min(n - 1, lineCount); k >= std::max(n - Near, 1) && found == 0; --k)
            if (lineText(k) == s)
                found = k;
        // When no line matches, the stored number is kept even if it lies past lineCount.
        out.push_back({s, found > 0 ? found : n});
    }
    return out;
}

} // namespace editor
