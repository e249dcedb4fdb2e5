// The word under the pointer at a right click: which characters of the current line the pointer stands on, the
// word around them (with one member dot, the With prefix of the enclosing block, without "Me."), its member part,
// the character after it and the level at that place. Pure: the text widths come from a function.
#pragma once
#include <QString>
#include <functional>

namespace listbox {

class LineStore;

struct PointerWordInput {
    const LineStore &lines;
    int line = 0;            // the current line
    double x = 0;            // pointer x on the surface (twips)
    double textLeft = 0;
    int hScrollChars = 0;
    int codeStyle = 0;
    std::function<double(const QString &)> textWidth;
};

struct PointerWord {
    QString word;       // e.g. "rs.Name"
    QString shortWord;  // the part after the first ".", or the whole word
    QString next;       // the character after the word on its line
    int level = 0;      // the line's level code with the block marks before the pointer counted in
    bool gotoLabel = false; // the line holds "GOTO " (in any letter case)
    // A word of two or more characters, or a single brace.
    bool usable() const { return word.size() >= 2 || word == QStringLiteral("{") || word == QStringLiteral("}"); }
};

PointerWord WordAtPointer(const PointerWordInput &in);

} // namespace listbox
