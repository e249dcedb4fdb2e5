// The workshop window's rules that need no window: what a double-click on a title shows, the F1 word,
// help topic and link lines, the caret's line, the splitter's snap heights and the font switch.
#pragma once
#include <QString>

namespace orvane::workshop {

// A header line of the library as the title tree shows it: caption, then 200 blanks and the label
// upper-cased, so the label stays in the line but beyond the visible width.
struct TitleEntry {
    QString text;
    int level = 33; // 33 + the number of leading "+"
    bool subItem = false;
};
TitleEntry TitleFor(const QString &headerLine);
// The tree's first line, from which the colour table opens.
QString ColourTableTitle();

// The library body with the item edited in place replaced by the editor's text (start, length: OpenItem).
QString SpliceItem(const QString &body, qsizetype start, qsizetype length, const QString &text);

// The file name a result is saved under: an empty answer or one beginning with "*" is "temp.txt".
QString ResultFileName(const QString &answer);

// What a double-click on a title line (1-based line number) asks for.
struct ShownItem {
    enum class Action { Nothing, ColourTable, Show };
    Action action = Action::Nothing;
    bool askRun = false; // a "}!" title whose item starts with a block: "Execute template dialog"
    QString text;        // the item's text without its "FIND:" line
    QString fileName;    // a "FILE:" item: the script file whose text is shown instead
};
ShownItem ShowItem(const QString &code, int line, const QString &titleLine);

// The word F1 looks up: letters A to Z and digits around the caret (0-based position), upper-cased;
// an opening bracket right after the word, or right before the caret, is stepped over.
QString F1Word(const QString &text, qsizetype caret);

// The 1-based line of the help text holding "[topic]" (any case, first occurrence); 0 when none.
int TopicLine(const QString &helpText, const QString &topic);

// The target of a help link line "<HREF=target>"; empty for any other line.
QString LinkTarget(const QString &line);

// The 1-based line the caret stands on; 0 with the caret at the very start (nothing to position).
int CaretLine(const QString &text, qsizetype caret);

// 0-based position of the first character of 1-based line n (the text's end when it has fewer lines).
qsizetype LineStart(const QString &text, int n);

// The splitter snaps the upper pane to one of two heights (twips); the lower pane follows below it.
struct SplitLayout {
    bool changed = false;
    int upperHeight = 0;
    int lowerTop = 0;
    int lowerHeight = 0;
};
SplitLayout SplitterStep(int upperTop, int upperHeight, int windowHeight, int dragDelta);

// The editor's font size after the font button: 12 below 11 points, otherwise 10.
int NextEditorFontSize(int points);

} // namespace orvane::workshop
