// The editor's undo history: one record per change, kept as structured records so that any text (commas, control
// characters) round-trips. At most 101 records are kept before the position; the next change drops the 10 oldest.
#pragma once
#include <QString>
#include <vector>

namespace editor {

enum class UndoKind {
    Typed,     // text (one character, Chr(13) for Enter) was typed at (line, col)
    Backspace, // text (one character) was removed by Backspace; empty: the line was joined to the one above
    Delete,    // text (one character) was removed by Delete; empty: the next line was joined to this one
    Inserted,  // a text was inserted from (line, col) to (endLine, endCol)
    Deleted,   // text was deleted at (line, col)
};

struct UndoRecord {
    int line = 0;
    int col = 0;
    int hscroll = 0; // horizontal scroll position when recorded
    UndoKind kind = UndoKind::Typed;
    QString text;
    int endLine = 0;
    int endCol = 0;
    QString redoText; // Inserted: the text the last undo removed, which redo puts back
};

class UndoLog {
public:
    // Records held before the position once the log is full; the next record then drops DropCount of them.
    static constexpr int Capacity = 100;
    static constexpr int DropCount = 10;

    void clear();
    // Appends a record at the position; the records after it (the redo part) are discarded.
    void record(const UndoRecord &r);
    // Moves the position back over one record and returns it; nullptr when there is nothing to undo.
    UndoRecord *stepBack();
    // Moves the position forward over one record and returns it; nullptr when there is nothing to redo.
    UndoRecord *stepForward();

    int index() const { return m_index; }        // records before the position
    int count() const { return int(m_records.size()); }
    bool canUndo() const { return m_index >= 1; }
    bool canRedo() const { return m_index < count(); }
    const UndoRecord &at(int i) const { return m_records[size_t(i)]; }

private:
    std::vector<UndoRecord> m_records;
    int m_index = 0;
};

} // namespace editor
