// The page window's control arrays ("achk", "arbtn", "lblRef", "arCmb", "btn", "m_lst", "tbx"): element 0 is
// in the window's design, further elements are loaded under any index not yet present (the indexes of one
// window need not be consecutive). A fresh window holds element 0 only.
#pragma once
#include <QHash>
#include <QSet>
#include <QString>

namespace orvane::pages {

class PageArrays {
public:
    // Loads an element; false when it is present already or the index is below 1.
    bool Load(const QString &array, int index);
    bool Has(const QString &array, int index) const;
    // The element a control line takes: element `next` (loaded first when above 0), after which `next` moves
    // on; -1 when it cannot be loaded (the line is then abandoned and `next` stays).
    int Take(const QString &array, int &next);

private:
    QHash<QString, QSet<int>> m_loaded;
};

// The counters of the next element of each array. They run on over the pages of a run, so a later page goes
// on from the number reached before, except the text-box array's, which every page starts again at 0.
struct PageArrayCounters {
    QHash<QString, int> next;
    int &operator[](const QString &array) { return next[array]; }
};

} // namespace orvane::pages
