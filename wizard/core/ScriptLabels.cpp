#include "wizard/core/ScriptLabels.h"

#include <algorithm>

namespace orvane::script {

namespace {
const QChar kMark(1);
const QChar kColon(':');
} // namespace

bool LabelIndex::Indexed(const QString &target)
{
    // Then every place the target stands in a text is a character 1 whose text up to the next colon is the
    // target itself, which is what the index records.
    if (target.size() < 2 || target.size() > MaxLabel || target.front() != kMark || target.back() != kColon)
        return false;
    const QStringView inner = QStringView(target).mid(1, target.size() - 2);
    return !inner.contains(kColon) && !inner.contains(kMark);
}

void LabelIndex::clear()
{
    m_at.clear();
    m_built = false;
}

void LabelIndex::build(const QString &code)
{
    clear();
    m_built = true;
    qsizetype colon = -1;
    for (qsizetype p = code.indexOf(kMark); p >= 0; p = code.indexOf(kMark, p + 1)) {
        if (colon <= p) {
            colon = code.indexOf(kColon, p + 1);
            if (colon < 0)
                return; // no colon after this one, nor after any later one
        }
        if (colon - p + 1 <= MaxLabel)
            m_at[code.mid(p, colon - p + 1)].append(p);
    }
}

qsizetype LabelIndex::find(const QString &target, qsizetype from) const
{
    const auto it = m_at.constFind(target);
    if (it == m_at.cend())
        return -1;
    const auto at = std::lower_bound(it->cbegin(), it->cend(), from);
    return at == it->cend() ? -1 : *at;
}

} // namespace orvane::script
