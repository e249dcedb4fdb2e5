// The text rules of the master-detail dialog, kept apart from the window so they can be checked on their own:
// the look-up items (a line, 200 blanks, Chr(1) and the line's 1-based start position), the name match that
// preselects an item, the positions a detail line stands for, the compare answer and the SELECT builder.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace msdet {

// The look-up master text of sMaster for the search word (any case): one item per line holding the word, each
// line listed once, items joined by CR LF without a trailing one. With "::" only lines whose first "::" starts
// at character 1 or 2 are listed. "" when no line holds the word.
QString LookUpItems(const QString &sMaster, const QString &sWrd);

// The number after an item's Chr(1); 0 when it has none.
int ItemPosition(const QString &item);

// Whether list item names the object sWrd: upper case, "F() " removed, dots fixed; a dotted item matches the
// whole name or the part after its first ".".
bool NameMatches(const QString &item, const QString &sWrd);

// The start position in the text of detail line `current` (1-based) when the detail list shows the text from
// masterPos on: masterPos plus the length + 2 of every earlier detail line.
int DetailPosition(int masterPos, const QStringList &detailLines, int current);

// The compare answer: for each position in "p1|p2|", the two characters after a line's leading "::", trimmed.
QString CompareResult(const QString &sMaster, const QString &positions);

// The table name of a master item for SQL: dots fixed; wrapped in double quotes when it holds a blank after its
// first character and does not start with '"', '[' or "'".
QString SelectTable(const QString &item);

// The SELECT statement for the table of the master item and the detail list's getValue answer (selected lines
// each followed by CR LF; no CR LF when none is selected). askAlias is asked only when lines are selected and
// gets the proposed alias; it returns the alias ("" for none).
QString MakeSelect(const QString &masterItem, const QString &selectedFields, bool oracle,
                   const std::function<QString(const QString &proposal)> &askAlias);

// A detail line's link target: the text after "<HREF=" up to the first ">" with " +" and "+ " closed up and
// "$PATH+" replaced by programFolder. "" when the line is no link or its ">" comes too early.
QString LinkTarget(const QString &line, const QString &programFolder);

} // namespace msdet

namespace msdet {

// The command library's form of the dialog's texts.
// The parameter lines "Params" copies from a procedure's text lines: comments dropped, from the line holding
// " PROCEDURE " up to the one holding " AS ", each with a blank at both ends and CR LF; "Exec " when no line
// holds " PROCEDURE ".
QString LibParams(const QStringList &detailLines);
// Whether an alias can stand after a table name as it is: letters, digits and "_", not starting with a digit.
bool IsAlias(const QString &alias);
// The table of a master row for the library's SELECT: dots fixed; with a blank, in "[...]" with "]" doubled
// (Oracle: in double quotes with '"' doubled).
QString LibTable(const QString &item, bool oracle);
// The library's SELECT: "Set RowCount 1500" (SQL Server) or an empty line (Oracle) first, then "Select " and
// the fields, CR LF, "From " and the table; Oracle without an alias also " where RowNum<=1500". askAlias gets
// the proposal and is asked again while its answer is no alias; "" means none.
QString LibSelect(const QString &masterItem, const QString &selectedFields, bool oracle, const QString &proposal,
                  const std::function<QString(const QString &proposal)> &askAlias);
// The section under the title of detail line 1: lines 2 on, each with CR LF, up to a line that begins "::".
QString SectionText(const QStringList &detailLines);
// A text without its first line (up to and including its first CR LF); unchanged when it has none.
QString DropFirstLine(const QString &text);

} // namespace msdet
