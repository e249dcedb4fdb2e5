// Page options ("$back=", "$color=", …) read into the show state, and the numbered backgrounds.
#pragma once
#include <QString>

namespace viewer {

struct ViewerState;

// The value of one option: the text after the key (found in any case) up to the next "}", trimmed; "" when the
// key is missing or no "}" follows.
QString GetOptionValue(const QString &line, const QString &key);
// Reads "$blkwht=", "$Angle=", "$xrate=", "$back=", "$color=", "$frame=" and "$text=" of the line (the part before
// its first CR LF). Angle, stretch and black-and-white are cleared first, also while KeepOptions is set.
void ParseShowOptions(ViewerState &s, const QString &line);
// The setting of background number n; 13 also sets CurBackSpec from LastBackSpec (and a line-border frame).
QString GetBackgroundSpec(ViewerState &s, int n);
// The random-background menu: unchecks it (default background) or checks it with the number in its Tag.
void mnuRSR_Click(ViewerState &s);

} // namespace viewer
