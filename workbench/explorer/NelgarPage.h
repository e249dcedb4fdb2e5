// The rules of a help page (*.nlg) that need no window: its topics, word lookup, the topic filter, what a run of
// a topic collects, the object-list cut, whole-word substitution, file references, links and the edit script.
// The help pane, its query twin and the viewer's build call these; tests call them directly.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace nelgarpage {

struct Topic {
    QString title; // the topic line from its third character
    int pos = 0;   // 1-based position of the topic line's first character in the page text
};

// One entry per line holding "::" with more than 3 characters; a line with two "::" gives one entry. Linear in
// the page's length.
QList<Topic> LoadTopics(const QString &pageText);

// The pending word as Start takes it: a comma at position 2 or later cuts it there and closes it with "]".
QString PendingWord(const QString &param);

// Result of a word lookup against the page.
struct Lookup {
    enum Kind { Nothing, Select, Add } kind = Nothing;
    int index = -1;   // Select: the entry that matched
    QString title;    // Add: the new entry's title
    int pos = 0;      // Add: its position in the page
};
// Steps 4 to 7 of a lookup for a word that has had its "[[", "]]" and chr(2) handled: titles are the entries as
// shown (blanked ones included).
Lookup FindWord(const QString &pageText, const QStringList &titles, QString word);
// "[[" → "[" and "]]" → "]".
QString UnDoubleBrackets(const QString &word);

// Filtered titles: each trimmed; a title that does not contain filter (upper case) gets 100 blanks in front.
QStringList FilterTitles(const QStringList &titles, const QString &filter);

// What a run of a topic gathers from the detail lines startLine..end (1-based, lines[0] unused).
struct TopicText {
    QString text;            // the topic's text, each line ended by CR LF
    bool script = false;     // a FORM{ or CODE{ line was met
    QString labels = QStringLiteral("|"); // "label:|" per VAR line
    QString names;           // "name=" per VAR line
    bool map = false;        // query files: a MAP{ line asks for the schema map
};
// queryFile: MAP{ lines count (query files); help pages treat them as text.
TopicText CollectTopic(const QStringList &lines, int startLine, bool queryFile = false);

// The object name of a line of an object-list page ("" when the trimmed line is empty).
QString ObjectNameOfLine(const QString &line);

// Replaces whole-word, case-sensitive occurrences of name by value; names of fewer than 2 characters change
// nothing. Linear in the text's length.
QString ReplaceWholeWord(const QString &text, const QString &name, const QString &value);

// Puts the prompt's answer ("label=value|" per box) into text, name by name of the "name=" list.
QString ApplyAnswer(const QString &text, const QString &names, const QString &answer);

// The file of a file reference ("DATABASE=db,File=name"), "" when it names another database or no file.
QString GetFile(const QString &text, const QString &database);

// A link line's meaning.
struct Link {
    enum Kind { None, Nelgar, Program, Open } kind = None;
    QString target; // Nelgar: the page request (with ",server,database" when a server is set)
};
// programFolder replaces "$PATH+".
Link ParseLink(const QString &line, const QString &programFolder, const QString &server, const QString &database);
bool IsLinkLine(const QString &line);
bool IsTopicLine(const QString &line); // trimmed text begins with "::"

// The wizard script that shows the page in the library's text box and hands the edited text back with
// putparams; the path enters as an escaped literal.
QString EditScript(const QString &pagePath);
// An answer of the edit that may replace the page: not empty, not "Cancel" or "OK", no "Error:".
bool IsEditedText(const QString &answer);

// The viewer's topic tree: entries of level marks ("+" per colon), the title, 350 blanks, a line's "[" key and the
// topic's position; "::TITLE=" lines set the page title instead.
struct TopicTree {
    QStringList entries;
    QString title;
    bool lesson = false; // "/@1," and a line end in the first 1000 characters
};
TopicTree LoadTopicTree(const QString &pageText, const QString &filter);
// The position (the number after the last blank) of a tree entry; 0 when there is none.
int TreeEntryPos(const QString &entry);

// Back and forward over followed internal links: entries "tree,detail|" in one text with a position in it.
class LinkHistory {
public:
    void clear();
    // Stores where the user was before following a link; the position moves to the end.
    void push(int treeLine, int detailLine);
    // The entry before the position; false at the start. atStart tells that no entry is left before.
    bool back(int &treeLine, int &detailLine, bool &atStart);
    // The entry after the one at the position; false at the end. atEnd tells that none is left after.
    bool next(int &treeLine, int &detailLine, bool &atEnd);
    const QString &text() const { return m_text; }
    int position() const { return m_pos; }

private:
    QString m_text;
    int m_pos = 0;
};

} // namespace nelgarpage
