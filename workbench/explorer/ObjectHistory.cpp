/*
 * Keeps a most-recent-first history of shown captions and their lines in two parallel arrays
 * indexed from 1, with slot 0 never filled by Add. m_pos is the browsing position, where 0 means
 * not browsing. Add shifts every entry one slot down and ends browsing. Previous records the
 * object on show before its first step back, and Next walks toward slot 1; callers open the
 * returned slot through Caption and Line.
 */
#include "workbench/explorer/ObjectHistory.h"

#include "platform/text/TextHelpers.h"

using namespace vb;

namespace explorer {

ObjectHistory::Recorded ObjectHistory::Add(const QString &caption, int line, int textLineCount, int pendingKind)
{
    if (pendingKind != 0)
        return Recorded::Nothing;
    if (line < 1 || textLineCount < 3 || InStr(caption, QStringLiteral(":")) < 2)
        return Recorded::Nothing;
    // Only the newest entry is compared, so the same caption can stand further down the list.
    if (caption == m_caption[1]) {
        m_line[1] = line;
        return Recorded::LineUpdated;
    }
    // The shift runs from slot 19 into slot 20, so the oldest entry survives in slot 20 while the
    // count stays capped at 19.
    for (int i = MaxEntries; i >= 1; --i) {
        m_caption[i + 1] = m_caption[i];
        m_line[i + 1] = m_line[i];
    }
    if (m_count < MaxEntries)
        ++m_count;
    m_caption[1] = caption;
    m_line[1] = line;
    m_pos = 0;
    return Recorded::Added;
}

QString ObjectHistory::Caption(int slot) const
{
    return slot >= 0 && slot <= 20 ? m_caption[size_t(slot)] : QString();
}

int ObjectHistory::Line(int slot) const
{
    return slot >= 0 && slot <= 20 ? m_line[size_t(slot)] : 0;
}

void ObjectHistory::Clear()
{
    // The arrays keep their contents; only the count and the position go back to zero.
    m_count = 0;
    m_pos = 0;
}

int ObjectHistory::Previous(const QString &shownCaption, int shownLine, int textLineCount, bool unclamped,
                            bool &leftEnabled)
{
    leftEnabled = true;
    // On the first step the shown object is recorded and pos becomes 1, so the step below lands on
    // slot 2, the entry before it. This holds even when Add records nothing or only updates the
    // line.
    if (m_pos == 0) {
        Add(shownCaption, shownLine, textLineCount, 0);
        ++m_pos;
    }
    ++m_pos;
    // For example, with 3 entries and pos 3, a further step is clamped back to 3; unclamped lets
    // pos pass the count, bounded at 20.
    if (m_pos > m_count && !unclamped)
        m_pos = m_count;
    m_pos = qBound(0, m_pos, 20);
    if (m_pos == m_count)
        leftEnabled = false;
    return m_pos >= 1 && !m_caption[size_t(m_pos)].isEmpty() ? m_pos : 0;
}

int ObjectHistory::Next(bool &rightEnabled)
{
    rightEnabled = true;
    int slot = 0;
    // For example, from pos 3 the step returns slot 2 and keeps the right button on. From pos 2 it
    // returns slot 1, turns the button off and resets pos to 0, ending browsing.
    --m_pos;
    if (m_pos >= 1)
        slot = m_pos;
    if (m_pos < 2) {
        rightEnabled = false;
        m_pos = 0;
    }
    return slot;
}

} // namespace explorer
