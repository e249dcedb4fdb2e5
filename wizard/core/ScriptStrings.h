// Text routines of the script language that need no run state: the string-expression conversions behind
// VBSTR(, VBSQL(, UNVBSTR( and COMMENT(, the argument and parameter splitters, the blank normalisers and
// the small list helpers of the built-ins.
#pragma once
#include <QString>

namespace orvane::script {

// VBSTR( (sql false) and VBSQL( (sql true): the text as a string expression of the host language.
QString VbString(QString &text, bool sql);
// UNVBSTR(: a string expression turned back into its text.
QString UnVbString(const QString &text);
// COMMENT(: every line with "'" in front, each ended by CR LF.
QString CommentLines(const QString &text);

// The leading argument of a list: before the first character 2, or, without one, before the first ":", ",",
// ")", blank, CR or LF outside double quotes. The text keeps the rest (from the separator on).
QString SplitFunctionArg(QString &text);
// The first parameter of a statement, trimmed; the text keeps what follows its separator.
QString SplitStatementParam(QString &text, bool operators);
// Removes the blanks around every "=".
QString TightenEquals(QString &text);
// Reduces every run of blanks to one blank.
QString CompactSpaces(QString &text);

// CLST(: lines joined by "|".
QString LinesToList(const QString &text);
// Character 3 (a line break inside a one-line key value) to CR LF.
QString DecodeLineBreaks(const QString &text);
// A number with at least two digits ("05", "12", "-1", "123").
QString TwoDigits(qint64 n);
// A number with at least three digits ("007", "123", "1234").
QString ThreeDigits(qint64 n);
// SORT(: text, optionally character 2 and an order word ("DES…" for descending), optionally character 2 and
// a key; lines sorted without regard to case, each followed by CR LF.
QString SortLines(const QString &argument);

} // namespace orvane::script
