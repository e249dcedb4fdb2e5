// The character selection grown and shrunk from the keyboard: one character at a time, or a whole unit (word, rest
// of the line, line, and around the caret: word, list item, quoted or bracketed text), and the exchange of two
// neighbouring list items.
#pragma once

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

private:
    ucEditor &ed;
};

} // namespace editor
