// The word at the editor's caret, as the pane's key commands and dialogs take it: the selection when it has 2 or
// more characters, else the word that holds or touches the caret, or (with afterLt) the word after the nearest
// "<" before the caret, even on an earlier line.
#pragma once
#include <QString>

#include <functional>

class ucEditor;

namespace objedit {

struct CaretSpot {
    QString selection;                    // the selected text
    int line = 0;                         // the current line, 1-based
    int caret = 0;                        // characters before the caret on that line
    std::function<QString(int)> lineText; // the text of line i (1-based)
};

// The object editor finds the word that holds or touches the caret; the grid pane's SQL box only a word that
// stands right after the caret or around it (none just after a word), and knows no "<" rule.
enum class CaretWordVariant { Editor, Grid };

// oracleDots keeps "." inside a word when oracle is set (an owner-qualified name stays one word).
QString CaretWord(const CaretSpot &spot, bool oracleDots, bool afterLt, bool oracle,
                  CaretWordVariant variant = CaretWordVariant::Editor);

// The same on a live editor.
QString CaretWord(const ucEditor &ed, bool oracleDots, bool afterLt, bool oracle,
                  CaretWordVariant variant = CaretWordVariant::Editor);

} // namespace objedit
