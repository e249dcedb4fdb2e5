/*
 * Holds up to five list snapshots in slots 1 to 5; m_pos is the slot the buttons work from and
 * m_shown the slot last restored. PrevRestore reads a slot and PrevDone then steps back;
 * BackRestore steps forward and BackDone clamps to the newest.
 */
#include "workbench/explorer/ListSnapshots.h"

namespace explorer {

bool ListSnapshots::Push(const ListSnapshot &snap)
{
    if (m_count > 0 && m_pos == m_count && m_slots[size_t(m_count)].procText == snap.procText)
        return false;
    m_prevEnabled = true;
    if (m_count >= MaxSnapshots) {
        // When full, slots 2 to 5 move down one, dropping slot 1, and the new snapshot takes slot
        // 5.
        for (int i = 2; i <= MaxSnapshots; ++i)
            m_slots[size_t(i - 1)] = m_slots[size_t(i)];
        m_count = MaxSnapshots;
    } else {
        ++m_count;
    }
    m_pos = m_count;
    m_backEnabled = false;
    m_slots[size_t(m_count)] = snap;
    // The mode array has one slot fewer than the others; slot 6 is never written, as slots stop at 5.
    return true;
}

void ListSnapshots::Reset()
{
    m_count = m_pos = m_shown = 0;
    m_prevEnabled = m_backEnabled = false;
}

void ListSnapshots::AfterPrevPush(int stepBack)
{
    m_backEnabled = true;
    m_pos -= stepBack;
}

int ListSnapshots::PrevRestore()
{
    m_shown = m_pos;
    return m_pos;
}

void ListSnapshots::PrevDone()
{
    if (m_pos <= 1) {
        m_prevEnabled = false;
        m_pos = 1;
    } else {
        --m_pos;
    }
}

int ListSnapshots::BackRestore()
{
    ++m_pos;
    // After Prev restored slot k above 1, pos is k-1, so Back steps to k and, when a newer slot
    // exists, on to k+1 instead of showing k again.
    if (m_pos == m_shown && m_pos < m_count)
        ++m_pos;
    m_shown = m_pos;
    return m_pos;
}

void ListSnapshots::BackDone()
{
    m_prevEnabled = true;
    if (m_pos >= m_count) {
        m_backEnabled = false;
        m_pos = m_count;
    }
}

} // namespace explorer
