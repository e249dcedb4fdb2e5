// SQL text services of the command library: they work on SQL source text without a database.
#pragma once
#include <QString>

namespace virmont {

// The text without comments, trimmed. `text` is replaced by its line-normalised form. With keepLines false the
// line breaks and tabs become single blanks and "--{ ... --}" parts are kept.
QString RefineSql(QString &text, bool keepLines);
// "0" when the two texts (first, character 2, second) mean the same, "1" otherwise.
QString CompareTexts(const QString &text);
// Drops most lower-case vowels after the third character, keeping the last one.
QString DropVowels(const QString &text);
// A short alias for a table name.
QString MakeAlias(const QString &name);
// A call text ("Exec " …), a declaration text ("Declare " …), or, when the text begins with character 1, the
// parameter declarations alone.
QString ProcParamsText(const QString &text, bool execMode);
// The first line of the call text without its "Exec ".
QString ProcCallFirstLine(const QString &text);

} // namespace virmont
