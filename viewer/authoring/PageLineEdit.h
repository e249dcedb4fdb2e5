// Design-mode edits of the page line in memory: the one writer of page options, the background and border
// specs the design panel builds, the frame alignment marks and the recent-use lists of one run.
#pragma once
#include <QString>

namespace viewer {

struct ViewerState;

enum class OptionWrite {
    Written,
    Protected,  // design mode is off
    Refused,    // the value would break the line: "}", CR or LF
    NotWritten, // no value, no current line, a line over 248 characters or a group without "}"
};

// Sets or replaces the option key (e.g. "$back=") on the line at PageLinePos, matching the key without case and
// writing it as given. ScriptPos moves by the change of length when it lies behind the line; PageLinePos stays.
// Outside design mode (and with a script loaded) and for a refused value a message is shown.
OptionWrite ApplyLineOption(ViewerState &s, const QString &key, const QString &value);

// Puts entry in front of a CR LF list, dropping an equal entry (without case); a list over 2000 characters is
// cut after the first line end at or after character 1500.
void PushRecent(QString &list, const QString &entry);
// Push the current background, the border and text colour pair, and the frame picture onto their lists.
void RememberBack(ViewerState &s);
void RememberColors(ViewerState &s);
void RememberBaget(ViewerState &s);

// The background setting of a colour: the number, or "(F" r "|" g "|" b "|" style "+)" when a gradient style of the
// colour box (1 or more) is chosen. colour is &H00BBGGRR.
QString BackSpecForColor(qint64 colour, int styleIndex);

enum class BagetAlign { Original, ToPicture, ToWindow };
// The frame setting with the mark of the alignment: "|" unscaled, "!" fitted to the picture, none fitted to the
// window, right after the last "\". A built-in frame ("\!" and a digit) keeps its "!"; an empty setting stays empty.
QString AlignBagetSpec(const QString &bagetSpec, BagetAlign align);

} // namespace viewer
