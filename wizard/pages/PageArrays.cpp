/*
 * Records, for each array name, which element indexes a window has loaded, so loading the same
 * index a second time fails.
 */
#include "wizard/pages/PageArrays.h"

namespace orvane::pages {

bool PageArrays::Load(const QString &array, int index)
{
    if (index < 1)
        return false;
    QSet<int> &loaded = m_loaded[array];
    if (loaded.contains(index))
        return false;
    loaded.insert(index);
    return true;
}

bool PageArrays::Has(const QString &array, int index) const
{
    // Element 0 counts as present in every array without ever being recorded.
    return index == 0 || m_loaded.value(array).contains(index);
}

int PageArrays::Take(const QString &array, int &next)
{
    if (next > 0 && !Load(array, next))
        return -1;
    return next++;
}

} // namespace orvane::pages
