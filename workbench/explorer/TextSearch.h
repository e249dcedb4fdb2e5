// The explorer's search in object texts, without its window: the query forms (a term; two terms joined by
// " && ", " || " or " &| " / " with "; the statement form INSERT/DELETE/UPDATE && name), the whole-word rule, the
// report lines with the text around a match, and the comment remover.
#pragma once
#include <QString>
#include <QStringList>

namespace explorer {

struct SearchQuery {
    QString term1;     // the whole query when there is no operator
    QString term2;     // "" without an operator
    QString op;        // "", "&&", "||" or "&|"
    bool dml = false;  // term1 starts with INSERT, DELETE or UPDATE
    int window = 350;  // how far term2 may stand from term1 (plus its own length) in the windowed forms
};

// Reads an upper-cased query: " with " (any case) becomes " &| "; the first " && " at character 2 or later, else
// the first " || ", else the first " &| " splits it.
SearchQuery ParseQuery(const QString &query);

// The found state of one object's text.
struct TextMatch {
    bool found = false;
    QString report; // report lines, when asked for
};

// Searches one object's text (comments already removed when so chosen). name heads the report lines.
TextMatch SearchOneText(const SearchQuery &q, const QString &text, const QString &name, bool wholeWord, bool report);

// The clipboard words: CR LF lines of the clipboard text; words shorter than 3 characters trimmed, words under 2
// characters dropped.
QStringList ClipboardWords(const QString &clipboard);

// The lines "word<Tab>name" for every clipboard word the text holds (any case), and how many there were.
int SearchClipboardWords(const QStringList &words, const QString &text, const QString &name, QString &report);

// The text without /* */ and -- comments (a "--{" … "--}" block stays), line breaks and tabs made blanks, runs
// of blanks made one, trimmed. Quotes are not looked at.
QString StripComments(const QString &text);

} // namespace explorer
