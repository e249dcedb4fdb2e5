// Folding and block navigation on the flag words of the line store: collapsing a block or a colour level into
// its first line, unfolding, hiding by selection, and finding the next block boundary, a label, a procedure name
// or a declaration. Pure: the control redraws and jumps as the results say.
#pragma once
#include "controls/listbox/LineStore.h"

#include <QString>
#include <functional>

namespace listbox {

// Collapse commands of the pop-up menu.
enum CollapseMode : int { CollapseHere = 0, CollapseColorLevel = 1, CollapseLogical = 2 };

// Follows the level through the marks of one stored line from level v. At each mark its test (when given) gets
// the level after the mark; the open test also gets the scan position before the mark (1, or 3 past the previous
// mark) and the position past it. A test that returns true ends the walk with true.
struct MarkWalkTests {
    std::function<bool(int v)> close;
    std::function<bool(int v, int before, int after)> open;
};
bool MarkWalk(const QString &stored, int v, const MarkWalkTests &tests);

// The level at the clicked x of a line: its level code with the marks before the click counted in. The width is
// measured from the start of the line.
int ClickLevel(const QString &stored, int lineCode, double x, double textLeft,
               const std::function<double(const QString &)> &textWidth);

enum class CollapseResult { Nothing, TooSmall, Usable, Changed };
// CollapseBlock of the current line. With probe, only the size check is made (Usable or TooSmall).
CollapseResult Collapse(LineStore &lines, int currentLine, CollapseMode mode, int target, bool probe = false);

// Unfolds the run after the current line; true when the page must be redrawn.
bool ExpandBlock(LineStore &lines, int currentLine);
// Every line shown, every selection and mark dropped.
void ResetFolds(LineStore &lines);
// Folds the selected lines (the first and last line stay); false when the list is too short to do anything.
bool CollapseSelected(LineStore &lines);
// Hides every line from the second on that is not selected.
void FilterSelected(LineStore &lines);
// Whether "Expand" applies to the current line: a folded head whose next line is hidden.
bool CanExpand(const LineStore &lines, int currentLine);

// "Go Down" / "Go Up": the line at which the search stops (possibly beyond the list, then nothing moves).
int BlockDownLine(const LineStore &lines, int currentLine, int target);
int BlockUpLine(const LineStore &lines, int currentLine, int target);
// "GoTo Label": the first shown line (line 1 always examined) holding word and ":"; 0 when there is none.
int LabelLine(const LineStore &lines, const QString &word);
// "Previous": where the jump back goes.
int BackLine(const LineStore &lines, int backLine);

// "Goto Procedure": object.member becomes type.member when the object is declared above the current line.
QString ResolveProcedure(const LineStore &lines, int currentLine, const QString &word);

// "Goto Declaration of": a line that declares the word, or the name to hand to the host.
struct DeclarationResult {
    bool nothing = false; // no usable word
    int line = 0;         // above 0: the declaration line
    QString hostWord;     // the word as the search took it; GoProc's argument when no line was found
};
// reducedBuild: the help viewer's, command library's and wizard library's builds search in every style.
DeclarationResult FindDeclaration(const LineStore &lines, int currentLine, const QString &word,
                                  const QString &next, int codeStyle, bool reducedBuild);

} // namespace listbox
