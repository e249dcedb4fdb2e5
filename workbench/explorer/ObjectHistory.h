// The history of objects shown in the explorer's text pane: 19 entries, newest in slot 1, each a shown-object
// caption with its text line. Slot 20 only receives the entry pushed out of slot 19.
#pragma once
#include <QString>
#include <array>

namespace explorer {

class ObjectHistory {
public:
    static constexpr int MaxEntries = 19;

    enum class Recorded { Nothing, LineUpdated, Added };
    // Records caption at line: nothing while an open is driven (pendingKind), without a current line, with
    // fewer than 3 text lines or a caption without a colon at position 2 or later; the line only when the
    // caption is the newest entry.
    Recorded Add(const QString &caption, int line, int textLineCount, int pendingKind);

    int Count() const { return m_count; }
    int Pos() const { return m_pos; }
    void setPos(int pos) { m_pos = pos; }
    QString Caption(int slot) const;
    int Line(int slot) const;
    void Clear();

    // One entry older (HistoryPrevious): the slot to open, or 0 for none. unclamped lets the position reach
    // slot 20 (a history pick with a full list). leftEnabled/rightEnabled give the buttons' new states.
    int Previous(const QString &shownCaption, int shownLine, int textLineCount, bool unclamped, bool &leftEnabled);
    // One entry newer (HistoryNext): the slot to open, or 0 for none; rightEnabled false at the newest.
    int Next(bool &rightEnabled);

    // The item keys of the History menu: "History1" … in entry order.
    static QString MenuKey(int entry) { return QStringLiteral("History") + QString::number(entry); }

private:
    std::array<QString, 21> m_caption{};
    std::array<int, 21> m_line{};
    int m_count = 0;
    int m_pos = 0;
};

} // namespace explorer
