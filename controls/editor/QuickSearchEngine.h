// The editor's quick search as a pure engine: a search text (with " && " / " || " operators, a trailing "=" for
// assignments, "EXEC " also finding "EXECUTE ", "::" also taking the caret line) is matched line by line, and the
// hits (in logical and heading modes with the PROCEDURE and FUNCTION headings as context) become the entries of
// the line list. One read of each line; linear in the size of the text.
#pragma once
#include <QString>
#include <functional>
#include <vector>

namespace editor {

struct SearchQuery {
    int mode = 0;  // 0 plain, 1 logical (code 15002), 2 heading mode (the text is part of "/P/F\P\F")
    QString s;     // the search text in capitals
    bool hasOperator = false;
    bool orMode = false;
    QString left, right;
    bool assignment = false; // the line must also hold "="
    bool execute = false;    // "EXEC " also finds "EXECUTE "

    // The text to look for once the query is complete (an empty s is asked of the user first).
    static SearchQuery parse(const QString &findText, bool logical);
    // The user's answer for an empty search text: searched as it stands, without operators.
    void answer(const QString &text);
    // Fixes the assignment and EXECUTE switches; run once s is final.
    void finish();
};

// What the engine reads of the editor. Lines are 1-based.
struct SearchLines {
    int count = 0;
    std::function<QString(int)> plain;  // the line as the list shows it (GetLineText, analysis off)
    std::function<QString(int)> stored; // the stored line with its colour marks
    std::function<bool(int)> hidden;    // folded away: not searched
};

struct SearchEntry {
    QString text;
    int line = 0;
};

// The whole-word test: the first occurrence of word in text (both in capitals) that has a separator (or the line's
// edge) on each side; 0 when there is none.
int WholeWordAt(const QString &text, const QString &word);

// Runs a complete query. curLine gets "<->  " in front and menuLine "(-)  ".
std::vector<SearchEntry> RunQuickSearch(const SearchQuery &q, const SearchLines &lines, int curLine, int menuLine,
                                        bool wholeWord);

} // namespace editor
