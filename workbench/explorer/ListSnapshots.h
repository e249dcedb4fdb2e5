// The stack of list snapshots behind the explorer's "Previous procedures list" and "Next procedures list"
// buttons: at most five, slot 0 never used, the same procedure list not pushed twice while it is the newest.
#pragma once
#include <QString>
#include <array>

namespace explorer {

struct ListSnapshot {
    QString caption;   // heading of the procedure list
    QString procText;  // every line of the procedure list followed by CR LF
    int procIndex = 0;
    QString tableText;
    int tableIndex = 0;
    int mode = 0;      // table-list kind: 0 tables (or sequences), 1 views, 2 triggers
};

class ListSnapshots {
public:
    static constexpr int MaxSnapshots = 5;

    // Pushes snap; false when it equals the newest snapshot while that one is current (nothing stored).
    // A push makes the newest current: Back is disabled, Prev enabled.
    bool Push(const ListSnapshot &snap);

    int Count() const { return m_count; }
    int Pos() const { return m_pos; }
    int Shown() const { return m_shown; }
    const ListSnapshot &At(int slot) const { return m_slots[size_t(qBound(0, slot, 6))]; }
    void Reset();

    bool prevEnabled() const { return m_prevEnabled; }
    bool backEnabled() const { return m_backEnabled; }

    // The Prev button: the snapshot to restore (0 for none). needPush asks the caller to push the lists as
    // they are first (they show the newest state); the caller calls Push and then AfterPrevPush.
    bool PrevNeedsPush() const { return m_count >= 1 && !m_backEnabled; }
    void AfterPrevPush(int stepBack);
    int PrevRestore();
    void PrevDone();
    // The Back button ("Next procedures list"): the snapshot to restore.
    int BackRestore();
    void BackDone();

private:
    std::array<ListSnapshot, 7> m_slots{};
    int m_count = 0;
    int m_pos = 0;
    int m_shown = 0;
    bool m_prevEnabled = false;
    bool m_backEnabled = false;
};

} // namespace explorer
