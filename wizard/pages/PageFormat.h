// The text format of a wizard page: the lines of a FORM{ block, the type code and keys of a control line,
// and the decoding of one key's value.
#pragma once
#include <QString>
#include <QtGlobal>

namespace orvane::pages {

// Runs of blanks to one blank and no blank beside "=", so "name = x" reads as "name=x".
QString NormaliseControlLine(const QString &line);
// The first four characters, upper-cased: "TextBox" and "Text" are both "TEXT".
QString TypeCode(const QString &line);
// A "}" among the first nine characters closes the page.
bool EndsPage(const QString &line);
// "LABE", "LINE", "FORM", "SHAP", "HREF" and "IMAG" lines are built without a NAME=.
bool NeedsName(const QString &typeCode);

// The decoded value of a key ("NAME=", "?=", …) in a control line, or empty when the key is absent. A key
// counts only at the start of the line or after a comma or blank. Quoted values lose their quotes, text
// between two characters 6 stands raw, and a bare word that names an outermost script constant in the
// directory text ("<(_NAME=value…") gives that entry's text (never for "TYPE="); a word that names a declared
// variable stays as written.
QString GetKeyValue(const QString &line, const QString &key, const QString &variableDirectory = {});

// Only the first character counts: T (any case) is on.
bool FlagOn(const QString &value);

// A colour key's value: 0..15 the palette colour, another whole number unchanged (hexadecimal values from
// &H80000000 on are the negative system colours), no number -1. A number beyond 32 bits does not fit:
// fits is set false and -1 returned.
qint32 ColorValue(const QString &value, bool *fits = nullptr);

// LEN=: up to 200 counts characters of 105 twips, more is twips; 20 characters when missing or no number.
int LengthTwips(const QString &value);

} // namespace orvane::pages
