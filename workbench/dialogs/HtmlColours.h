// The 140 colour keywords of HTML with their hexadecimal values, as the tag editor and the colour chooser use
// them, and the conversions between a value typed into a page and a colour.
#pragma once
#include <QColor>
#include <QString>

namespace htmlcolours {

// "|name,RRGGBB" for each of the 140 keywords, in alphabetical order.
const QString &Table();

// Six hexadecimal digits for a value: "#" and six characters, or a keyword (any case, quotes ignored); "" when it
// is neither.
QString ColorHex(const QString &value);

// The colour of six hexadecimal digits ("#" and case ignored, padded with "0" on the right); black when empty.
QColor HexToColor(const QString &hex);

} // namespace htmlcolours
