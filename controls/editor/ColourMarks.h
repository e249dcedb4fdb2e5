// The colour marks that the editor writes into its stored lines: a class mark opens a coloured run, the end mark
// closes it. Every part of the editor that writes or looks for marks uses these strings.
#pragma once
#include <QString>
#include <vector>

namespace editor {

// Start state of a line when no coloured run is open; 33 + k while a run of class k is open.
constexpr int StateNone = 33;
// Bits of the line state word.
constexpr qint32 StateKindMask = 0x2FF;
constexpr qint32 LineMarkBit = 0x100000;

// Chr(5) & "#" & k, k = 1..6 (built once: colouring writes one for every run).
const QString &ClassMark(int k);
// Chr(5) & "~#".
const QString &EndMark();
// Chr(5) & "#": the two characters that begin every class mark.
const QString &MarkPrefix();
// Chr(5) & "#0": a class mark of no class. It opens nothing and changes no state; the colouriser writes it after
// a Chr(5) of the text that "#" or "~" follows, so that the pair does not read as a mark.
const QString &EmptyMark();

// The line without marks: each MarkPrefix with the character after it removed, and every EndMark, in one pass
// from the left (removing one kind first would join a Chr(5) of the text with the "~#" after an empty mark).
QString StripMarks(const QString &stored);
// The same, also giving the positions in the result where end marks stood, in order.
QString StripMarks(const QString &stored, std::vector<qsizetype> *endMarksAt);

// Walks the marks of a stored line from a start state: a class mark adds its digit, the end mark sets 33.
// This is the state the painter leaves after drawing the line, and the start state of the next line.
int EndStateOf(const QString &stored, int startState);

// A state value as it is stored as a line's start state: itself when not negative, else 200 - value.
inline qint32 NormaliseState(qint32 s) { return s >= 0 ? s : 200 - s; }

} // namespace editor
