// What a grid search looks for: the request "<kind digit><text>" with its markers, and the test of one cell.
#pragma once
#include <QString>

namespace grid {

struct SearchRequest {
    int kind = 0;           // 2 from the first row, 3 from the current row, 4 repeated values
    QString text;           // the search text without its markers
    bool negate = false;    // leading "NOT "
    bool notNumeric = false; // "NOT " followed by NUM, NUMBER, NUMERIC or nothing
    bool endsWith = false;  // last character "/" or "\"
    bool beginsWith = false; // first character "/" or "\"
};

// Without markers (the command library's pane) the text is looked for as it stands.
SearchRequest ParseSearchRequest(const QString &request, bool markers = true);

// True when value text reads as a number.
bool IsNumberText(const QString &text);

// The test of one cell (kinds 2 and 3, and kind 4 apart from its repeated-values test): cellText is the cell's
// text ("NULL" for NULL), literal its value literal.
bool SearchMatches(const SearchRequest &request, const QString &cellText, const QString &literal);

// The repeated-values test of kind 4 over successive cells; previous is kept for the whole walk.
bool RepeatedValue(const QString &cellText, QString &previous);

// One found row's item: "::" + literal, a line break, the row's values; cut to 140 characters with line
// breaks and tabs made blanks before the line break goes in.
QString SearchItem(const QString &literal, const QString &rowValues);

} // namespace grid
