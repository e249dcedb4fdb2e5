// Re-spells keywords as a keyword file writes them, leaving comments and quoted strings alone, and hands every
// word to VbToSql in the same pass. The editor pane, the grid pane and the command library's reduced grid run the
// same scanner with their own variant value.
#pragma once
#include "workbench/objedit/VbToSql.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace objedit {

// The keyword file as a case-folded map of whole lines; the first line that matches wins.
class KeywordMap {
public:
    KeywordMap() = default;
    explicit KeywordMap(const QString &fileText);
    // A file that is missing or shorter than 4 characters disables the pass.
    bool usable() const { return m_usable; }
    // The spelling of the line that equals token (any case), or a null string.
    QString spelling(const QString &token) const;

private:
    QHash<QString, QString> m_lines;
    bool m_usable = false;
};

struct KeywordCaseVariant {
    QString separators;     // besides CR, LF and Tab
    QSet<QString> typeWords; // looked up even when a comma follows
    bool oracleSpacing;     // a blank after "," and around ":=" on Oracle texts
    bool commentIsNoOperator; // "/*" after a word is no operator
    const VbToSqlVariant *vb;
};
const KeywordCaseVariant &EditorKeywordCase();
const KeywordCaseVariant &GridKeywordCase();
const KeywordCaseVariant &LibraryGridKeywordCase();

// The pass over a whole text; the text comes back with its trailing blanks removed. A map that is not usable
// gives the text back unchanged.
QString SetKeywordCase(const QString &text, const KeywordMap &map, const KeywordCaseVariant &variant, bool oracle);

// The keyword file for a pane's kind ("\Settings\KeywordsOra.txt" for "ORACLE", else "\Settings\Keywords.txt"),
// read on every call.
KeywordMap LoadKeywords(bool oracle);

} // namespace objedit
