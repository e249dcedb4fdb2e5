// The pane's renaming rules (transliteration, find and replace, added substrings) and its file-information
// lines (attribute words, total, disk figures).
#pragma once
#include <QString>

namespace sys {
struct VolumeInfo;
}

namespace renames {

// The two tables: Russian letters with their Latin letter or a digit, and the digits' two-letter results.
extern const char16_t *const kTranslitTable;
extern const char16_t *const kTranslitPairs;
// Russian letters in Latin ones (upper-case letters give upper-case results, "Ш" gives "SH"); the rest stays.
QString Transliterate(const QString &name);

struct Replace {
    QString search;
    QString replacement;
    bool atStart = false; // the search began with "/" or "\"
};
// The replace prompt and the parse of its answer; false for a cancelled or malformed answer.
QString ReplacePrompt();
bool ParseReplaceAnswer(const QString &answer, Replace &r);
QString ApplyReplace(const QString &name, const Replace &r);

struct AddText {
    QString text;
    bool before = false;    // "+" given
    bool extension = false; // the text starts with "."
};
AddText ParseAddText(const QString &answer);
// The new name, or "" when the file is skipped (it already has the extension).
QString ApplyAdd(const QString &name, const AddText &a);

// "" when a rename may go ahead; else the message (an existing name is never replaced).
QString RenameRefusal(const QString &folder, const QString &oldName, const QString &newName);

// " Archive ", " Hidden ", " ReadOnly ", " System " for the set bits, with the mark-up and hex value; "" for none.
QString AttributeWords(int attributes);
// A file line of the information list.
QString InfoLine(const QString &path, double length, bool lengthKnown, int attributes);
// The total line with its size text (KB from 1 KB, MB from 1200 KB).
QString TotalLine(double total);
// The disk figures of a volume: free, total and used, each in MB or, from 1200 MB, GB; label, type and id.
QString DiskLine(const QString &root, const sys::VolumeInfo &v);

} // namespace renames
