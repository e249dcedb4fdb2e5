// Pointer blocks in the notes tail: finding the block a reference names, walking its entries with their numbers,
// the reference line before the page, and the split of a block into steps shown one by one.
#pragma once
#include <QList>
#include <QString>

namespace viewer {
struct ViewerState;
}

namespace viewer::render {

// The block name of a reference "{name,delay}": the text before its first ",".
QString PointerBlockName(const QString &refBlock);

// Where a block's body lies in the notes: from just after the header's "{" to its closing "}" (a "}" directly
// followed by CR LF). found is false when the header or the closing line is missing.
struct BlockSpan {
    bool found = false;
    int bodyStart = 0; // 0-based
    int bodyEnd = 0;   // 0-based position of the closing "}"
    QString name;      // without braces, trimmed
};
BlockSpan FindPointerBlock(const QString &notes, const QString &name);

// One finished entry of a walk: its pointer line (trimmed, empty for the lines before the first pointer line)
// and its text lines, each ended by CR LF. Numbers run from 1; the entry at the first pointer line is 1 and
// draws nothing.
struct PointerEntry {
    int number = 0;
    QString line;
    QString text;
};
QList<PointerEntry> PointerEntries(QString body);

// 1-based start of the "$REF" line directly before the line that ends just before scriptPos, else 0.
int FindRefLine(const QString &showScript, int scriptPos);

// Ctrl-P: splits the block (found by FindPointerBlock) so that each pointer after the first gets a block of its
// own, named by the next free "name_k", and rewrites only the block's own step of the reference line before
// the page. Without such a reference line nothing changes. Clears SplitPointers.
void SplitPointerBlock(ViewerState &s, const BlockSpan &block);

} // namespace viewer::render
