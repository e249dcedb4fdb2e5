// Design mode on the state record: the switch, the title line of the page on show, the background picture size
// and the page comment written through "$text=".
#pragma once
#include <QString>

namespace viewer {

struct ViewerState;

// Flips mnuDesign; switching on drops the cached all-pictures view. Returns the new mode.
bool SwitchDesignMode(ViewerState &s);
// Sets the mode a show starts in: a plain picture list (no "$PATH:") in design mode, a formatted show outside it.
void SetStartDesignMode(ViewerState &s);

struct TitleLine {
    int pos = 0;   // 1-based start of the "::" line, 0 for none
    QString text;  // from "::" up to the line in play
};
// The "::" title line of the page on show.
TitleLine GetTitleLine(const ViewerState &s);

// The background setting with its picture part scaled by factor ("(0.2|0.3|0.5|0.4|1)" by 1.1 gives "...|1.1)");
// "" when the setting has no such part.
QString ScaledBackSpec(const QString &backSpec, double factor);

// The "$text=" value of an edited page comment: lines joined by "#", one trailing "#" dropped; a single blank
// clears the comment.
QString PageTextValue(const QString &edited);

} // namespace viewer
