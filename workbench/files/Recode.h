// The pane's text conversions without a window: the code-page recodings of whole files (ANSI is Windows-1251, OEM
// is CP866), inserting a line or replacing text in a file's text, and transliterating between the Cyrillic and the
// Latin alphabet with the user's "Recode.txt" rules.
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace recode {

// The transliteration table: "|" Cyrillic "-" Latin entries, lower case then upper case; the first entry wins.
QString Table();

// Cyrillic to Latin: each character found as "|c-" takes the (one or two) letters after it.
QString ToLatin(const QString &text);
// Latin to Cyrillic: "sh", "Sh", "ch", "Ch" first, then each character found as "-c|" takes the letter before it.
// Apostrophes stay.
QString ToCyrillic(const QString &text);

// The rules of a "Recode.txt" text ("from=to" separated by "|", line breaks ignored) with the word-boundary
// variants a blank stands for, in the order they apply.
QStringList ExpandRules(const QString &rulesText);
// The text with every rule applied in order (case-sensitive, each rule once over the whole text). A rule that
// would grow the text past maxLength is passed over, so rules that feed themselves always end.
QString ApplyRules(const QString &text, const QString &rulesText, qsizetype maxLength = 16 * 1024 * 1024);

// Answers 1 to 3 of the recode menu.
enum class Page { Ascii = 1, Oem = 2, Win = 3 };
// The new file beside path: "_ASCII", "_OEM" or "_WIN" before the name's extension (at the end of a name
// without one; a dot in a folder name does not count).
QString RecodedPath(const QString &path, Page page);
// The new file's bytes from the old file's: 1 and 2 read the text as the system reads text files and write it in
// Windows-1251 or CP866; 3 reads CP866 bytes (a zero byte becomes character 1) and writes Windows-1251. A
// character the target page lacks becomes "?". Empty when the file's text is empty.
QByteArray RecodeBytes(const QByteArray &bytes, Page page);
// Text in one of the two single-byte pages, through Qt's converters.
QByteArray ToCp1251(const QString &text);
QByteArray ToCp866(const QString &text);

// The insert and replace dialog's answer: find "|<|" what "|<|" the "Insert before" option.
struct EditAnswer {
    QString find;
    QString what;
    bool before = false;
};
std::optional<EditAnswer> ParseEditAnswer(const QString &answer);
// The dialog script for replacing, made from the insert dialog's script.
QString ReplaceScript(const QString &insertScript);

// Answer 4: what and a line break inserted before the line that holds find first (ignoring case), or after it.
// nullopt when find is not in the text.
std::optional<QString> InsertLine(const QString &text, const QString &find, const QString &what, bool before);
// Answer 5: each occurrence of find (ignoring case) offered to confirm with the 400 characters from it; a confirmed
// one becomes what. The next search starts two characters past the occurrence's start, or past the end of what
// when it was replaced. nullopt when nothing was replaced.
using ConfirmReplace = std::function<bool(const QString &shownText)>;
std::optional<QString> ReplaceText(QString text, const QString &find, const QString &what, const ConfirmReplace &confirm);

} // namespace recode
