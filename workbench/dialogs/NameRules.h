// The naming rules of a database and the checks behind the naming-convention checker: a rules page (a help page
// whose "::1." to "::6." topics hold variable prefixes, table prefixes, name words and column prefixes), the
// splitting of a name into the page's words, the spelling of names by the page's dictionary, and the check of
// tables, columns, procedures and the variables of a procedure. Output is list mark-up, one message a line.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace namerules {

// The sections of a rules page. A page of 10 characters or fewer counts as none.
struct RulesPage {
    bool loaded = false;
    QString section[7]; // 1 to 6; 0 unused

    QString varPrefixes() const;    // section 1 with a CR LF in front
    QString columnPrefixes() const; // section 6 with a CR LF in front
    QString list(int n) const;      // the name list of section 2 to 5
    QString dictionary() const;     // "," and every line of sections 2 to 5 holding "=", each with CR LF
};

RulesPage ReadRulesPage(const QString &pageText);
// The text after the line holding the first "::n.", up to the next "::" or the end; "" when there is none.
QString Section(const QString &page, int n);
// Names of a section as a comma list: a line's text before its "=", or the whole line.
QString NameList(const QString &section);

// A name with the words of three comma (or CR LF) lists taken out.
struct SplitResult {
    QString rest;     // what stays, trimmed, "_" kept
    QString found;    // the words taken out, each followed by ","
    bool accepted = false;
    QString output;   // mode 0: "" or the rest; mode 1: the found words, or the rest, "," and the found words
};
// The words of the three lists, prepared once for many names.
class WordList {
public:
    WordList(const QString &list1, const QString &list2, const QString &list3);
    SplitResult split(const QString &name, int mode) const;

private:
    QStringList m_words;
    QHash<QString, QList<int>> m_index; // word -> its places in the list
    int m_longest = 0;
};
SplitResult SplitName(const QString &name, const QString &list1, const QString &list2, const QString &list3, int mode);

// The descriptions of the words of a split, then the input itself: "Customer,Order, (/+\/+\/+\Customer,Order,/-\/-\/-\)".
QString SpellName(const QString &words, const QString &dictionary);

// The prefixes an upper-cased type must have by a prefix section (section 1 or 6 with a CR LF in front), found
// without regard to case; isNull when no line names the type.
QString PrefixesForType(const QString &upperSection, const QString &upperType);

// The names, each followed by ",", as one message part: wrapped at 65 when longer than 70 characters.
QString WrongNames(const QStringList &names);

// Tables of a list (one a line, CR LF after each), modes 0 (breaches) and 1 (spelled). fieldList gives a
// table's columns with types ("name,type,size" lines); without it columns are not checked.
using FieldList = std::function<bool(const QString &table, QString &fields)>;
QString CheckTables(const RulesPage &page, const QString &tableList, int mode, const FieldList &fieldList = {});
// Procedures of a list, by the table names, section 4 and section 5.
QString CheckProcedures(const RulesPage &page, const QString &tableList, const QString &procList, int mode);
// The variables a procedure text declares: "@name type" lines.
QString ProcVariables(const QString &procText);
// The variable check of one procedure against the prefix section (section 1 with a CR LF in front).
QString CheckProcVariables(const QString &procName, const QString &procText, const QString &varPrefixes);

// The dictionary's descriptions, sorted, duplicates kept.
QStringList DictionaryEntries(const QString &dictionary);
// The lines of a text that hold a description, each with CR LF.
QString LinesWith(const QString &text, const QString &description);

} // namespace namerules
