// Turns a VB string, conversion or date function call into its T-SQL expression (Mid$ into SubString, CLng into a
// Cast). The keyword pass hands it every word it ends; the editor pane and the grid pane know different function
// lists, chosen by a variant value.
#pragma once
#include <QSet>
#include <QString>

#include <functional>

namespace objedit {

struct VbToSqlVariant {
    QSet<QString> functions; // names with their "(", as held: only upper-case entries can ever match
};
const VbToSqlVariant &EditorVbFunctions();
// The grid pane's list (also the command library's reduced grid): fewer names, some held in mixed case.
const VbToSqlVariant &GridVbFunctions();

struct VbCall {
    int length = 0;      // characters replaced, from the word's first letter to the closing parenthesis
    QString replacement; // empty: nothing translated
};

// word: as the keyword pass ended it (a call ends with "("); charAt(p) gives the text's character at 1-based
// position p, or a null character past its end; start: the word's 1-based position. Oracle texts are never
// translated.
VbCall VbToSql(const QString &word, const std::function<QChar(int)> &charAt, int start, bool oracle,
               const VbToSqlVariant &variant);
// The same over a plain text.
VbCall VbToSql(const QString &word, const QString &text, int start, bool oracle, const VbToSqlVariant &variant);

} // namespace objedit
