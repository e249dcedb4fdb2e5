// Text import of the list control: rewrites one program or SQL line on its way into the store, writing each
// recognised keyword in a fixed spelling behind character 2 and placing the block marks "/+\" and "/-\" that
// give the outline its levels. A pure function of the line, the code style and the state carried between lines.
#pragma once
#include <QString>

namespace listbox {

// Code styles (iCodeStyle).
enum CodeStyle : int {
    StyleTree = 0, // TREE, and before any sGrid call
    StyleVB = 1,
    StyleGrid = 2, // any other sGrid value
    StyleSQL = 3,
    StyleText = 4, // TEXT, TXT, HTML, FILE
    StyleOra = 5,
    StyleC = 6,
    StylePWS = 7,
};

// Carried from line to line (fields of the control).
struct OutlineState {
    bool inBlockComment = false; // a "/*" comment is open
    bool inQuote = false;        // an apostrophe-quoted string is open (SQL-family styles)
    bool inCase = false;         // an SQL CASE is open
    int pascal = 0;              // DTS tool's build only: 0 none, 1 after BEGIN, 2 after USES
};

struct OutlineResult {
    QString text;
    // The DTS tool's build starts some words (PROCEDURE, TYPE, UNIT ...) at the top level again.
    bool restartLevel = false;
};

// Every tab becomes two blanks, character 5 and two blanks (PlainText turns them back).
QString ExpandTabs(const QString &str);

// One line through the outline rules of style. dtsWords selects the DTS tool's larger word set.
// The control calls it only when neither noColor nor yesColor is set.
OutlineResult OutlineLine(const QString &str, int style, OutlineState &state, bool dtsWords = false);

} // namespace listbox
