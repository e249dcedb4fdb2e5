/*
 * Builds and reads the bookmark text, whose entries are a line number, character 1, the line's
 * plain text and character 2. AddBookmark puts the new entry first and drops an identical older
 * one; LocateBookmarks turns each entry back into a search item with the line its text is found
 * on.
 */
#include "controls/listbox/Bookmarks.h"

#include "controls/listbox/LineStore.h"
#include "platform/text/TextHelpers.h"

namespace listbox {

namespace {
const QChar NumberEnd(1);
const QChar EntryEnd(2);
} // namespace

QString AddBookmark(const QString &bookmarks, int line, const QString &plainText)
{
    const QString entry = QString::number(line) + NumberEnd + plainText + EntryEnd;
    // Whole entries are compared: a plain text search could cut into a longer number ("12" inside "112").
    QString out = entry;
    qsizetype from = 0;
    while (from < bookmarks.size()) {
        qsizetype end = bookmarks.indexOf(EntryEnd, from);
        // A last entry without character 2 runs to the end of the text.
        end = end < 0 ? bookmarks.size() : end + 1;
        const QStringView old = QStringView(bookmarks).mid(from, end - from);
        if (old != entry)
            out += old;
        from = end;
    }
    // Over 800 characters, the text is cut after the last character 2 at or before position 600;
    // with none there, it stays whole.
    if (out.size() > BookmarkLimit) {
        const int p = vb::InStrRev(out, QString(EntryEnd), BookmarkKeep);
        if (p > 0)
            out = vb::Left(out, p);
    }
    return out;
}

QList<SearchItem> LocateBookmarks(const QString &bookmarks, const LineStore &lines)
{
    QList<SearchItem> items;
    if (bookmarks.size() < 4)
        return items;
    const int n = lines.count();
    for (const QString &entry : bookmarks.split(EntryEnd, Qt::SkipEmptyParts)) {
        const qsizetype sep = entry.indexOf(NumberEnd);
        if (sep < 0)
            continue;
        const int stored = int(vb::Val(entry.left(sep)));
        const QString text = entry.mid(sep + 1);
        int found = 0;
        // Searches from the stored line down to 30 lines after it, then upwards from the line
        // above to 30 lines before it, so a match below wins over a nearer one above. Without a
        // match the stored number is kept, even beyond the last line.
        for (int j = std::max(stored, 1); j <= n && j - stored <= BookmarkReach; ++j) {
            if (lines.plainText(j) == text) {
                found = j;
                break;
            }
        }
        for (int j = std::min(stored - 1, n); !found && j >= 1 && stored - j <= BookmarkReach; --j) {
            if (lines.plainText(j) == text)
                found = j;
        }
        items.append({text, found ? found : stored});
    }
    return items;
}

} // namespace listbox
