/*
 * Holds undo records in a vector with a position: undo and redo move the position, and a new
 * record cuts off everything after it.
 */
#include "controls/editor/UndoLog.h"

namespace editor {

void UndoLog::clear()
{
    m_records.clear();
    m_index = 0;
}

void UndoLog::record(const UndoRecord &r)
{
    // At index 101 the 10 oldest records go, leaving 91; the new record makes 92.
    if (m_index > Capacity) {
        m_records.erase(m_records.begin(), m_records.begin() + DropCount);
        m_index -= DropCount;
    }
    m_records.resize(size_t(m_index));
    m_records.push_back(r);
    ++m_index;
}

UndoRecord *UndoLog::stepBack()
{
    if (!canUndo())
        return nullptr;
    --m_index;
    return &m_records[size_t(m_index)];
}

UndoRecord *UndoLog::stepForward()
{
    if (!canRedo())
        return nullptr;
    return &m_records[size_t(m_index++)];
}

} // namespace editor
