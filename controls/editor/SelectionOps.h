// The character selection grown and shrunk from the keyboard: one character at a time, or a whole unit (word, rest
// of the line, line, and around the caret: word, list item, quoted or bracketed text), and the exchange of two
// neighbouring list items.
#pragma once
#include <QChar>
#include <QString>

class ucEditor;

namespace editor {

class SelectionOps {
public:
    explicit SelectionOps(ucEditor &ed);

    // step -1 / +1 moves the active end one character; 0 only repaints.
    void ExtendSelectionByChar(int &step);
    // -1/+1 word, -2/+2 line start/end, -3/+3 previous line's end / next line's start, 4 the unit around the caret
    // (WordSelMode of the state decides which).
    void SelectByUnit(int &step);
    // Drops the selection; the caret goes to its start unless keepCaret (to its active end after a statement
    // selection).
    void CancelSelection(bool keepCaret = false);

    // How often a step ran into an end of the text (each such step beeps).
    int BeepCount() const { return beeps; }

private:
    // One unit scan: what a step collects while it runs.
    struct Scan {
        bool dblClick = false;
        int mode = 0;   // word selection mode of the scan (0 word, 1 list item, 2 quoted, 3 bracketed)
        QString t;      // the line as scanned; the statement map for list items
        QString plain;  // the line's text, where a pair of code units is one character
        QChar lv;       // list items: the level at the scan column
        int words = 0;  // characters taken that were not stops
        int taken = 0;  // steps taken, stops included
        int line = 0;   // line scanned
    };

    // A single step; without a selection it starts at (fromLine, fromCol). False when the step could not move.
    bool extend(int step, int fromLine, int fromCol);
    // A step of a scan: continues from where the previous one left the active end, even when that step dropped
    // the selection.
    bool take(Scan &s, int step);
    // The code unit at column col is the second of a pair: the step over the first took both.
    static bool secondHalf(const Scan &s, int col);
    bool isStop(const Scan &s, const QString &part, int i) const;
    // Reads the scan line; false when there is nothing to scan (list items: a map of fewer than 2 characters).
    bool prepare(Scan &s, int line, int &col);
    void scanForward(Scan &s, int step, int col);
    void scanBackward(Scan &s, int step, int col);
    // Steps 4 to 7 of a unit: the forward scan, in double-click manner followed by the backward one from the
    // caret, and the extra step of Shift+Down and Shift+Up across the line break.
    void runUnit(Scan &s, int step, int col);
    // The double-click clean-up of stray quotes and a leading blank.
    void cleanUp(int mode);
    // Exchanges the selected list item with its neighbour before (dir -1) or after (dir +1) it.
    void exchange(Scan &s, int dir);

    int rowOf(int line) const;
    void repaintLine(int line);
    void beep();

    ucEditor &ed;
    int beeps = 0;
    int anchorLine = 0, anchorCol = 0; // where a scan's next step starts when no selection is left
};

} // namespace editor
