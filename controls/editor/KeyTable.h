// The editor's key table: which command a key code and shift state run on the drawing surface. The rows are data,
// tried in order; the first that matches decides.
#pragma once

namespace editor {

enum class KeyAction {
    None,           // the key ends the handler without effect (letters and digits are then typed by KeyPress)
    Host,           // passed to the host as KeyDown
    AltComma,       // types "," and steps right
    AltQuote,       // types "'" and steps right
    TagAssist,      // HTML tag assistance (Ctrl+G in HTML mode)
    ClearMarks,     // "Clear Selection"
    CloseTag,       // bracket and tag assistance, closing the HTML tag before the caret
    CommaToAnd,     // "," → " AND " in the selection; without one the tag around the caret
    AlignIndent,    // indentation alignment
    SelectBrackets, // the bracketed text around the caret (WordSelMode 3)
    SelectQuoted,   // the quoted text around the caret (WordSelMode 2)
    DeleteLines,
    SelectUnit,     // F10: word, list item (Ctrl) or quoted text (Alt) around the caret
    Copy,           // copy, then collapse
    Paste,          // the paste part of Ctrl+V
    TrimTrailing,
    Cut,
    DeleteKey,
    CtrlEnter,
    CtrlTab,
    SelectParens,   // the text between the parentheses around the caret
    FontSmaller,
    FontLarger,
    Assign,         // assignment shortcut
    Undo,
    QuickSearchLabels, // Ctrl+F7: the quick search for "::"
    Find,           // "Find... (Ctrl-F)"
    QuickViewOrFind,
    FindNext,
    Redo,
    CutLine,        // Ctrl+X: a marked current line is cut whole
    SelectAll,
    QuickInfo,
    PasteOrScript,  // Ctrl+V
    Left,
    Right,
    Up,
    Down,
    PageDown,
    PageUp,
    Home,
    End,
    GotoBookmarks,
    CreateBookmark,
};

// The command of a key; html: the control is in HTML mode.
KeyAction MatchKey(int keyCode, int shift, bool html);

} // namespace editor
