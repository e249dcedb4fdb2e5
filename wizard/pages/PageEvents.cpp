/*
 * Runs page events one at a time by handing a Form_Click call to the run hook, and keeps the page
 * values as they stood when each event began.
 */
#include "wizard/pages/PageEvents.h"

namespace orvane::pages {

QString PageEvents::EventStatement(const QString &pageName, const QString &name)
{
    const QChar q(u'"');
    return QStringLiteral("Call Form_Click(") + q + pageName + q + QLatin1Char(',') + q + name + q + QStringLiteral("):");
}

void PageEvents::FormEvent(const QString &name)
{
    // While an event runs, only a double click is kept, and a later one overwrites an earlier one.
    if (m_inPageEvent) {
        if (name.startsWith(QLatin1String("DBL_")))
            m_queued = name;
        return;
    }
    QString current = name;
    for (;;) {
        m_inPageEvent = true;
        if (m_hooks.eventState)
            m_hooks.eventState(true);
        m_eventValues.clear();
        m_queued.clear();
        const std::optional<QString> entries = m_hooks.saveValues ? m_hooks.saveValues() : std::nullopt;
        // An entry text of one character or less leaves the event values empty.
        if (entries && entries->size() > 1)
            m_eventValues = QStringLiteral("<(1|") + *entries;
        QString statement = EventStatement(m_hooks.pageName ? m_hooks.pageName() : QString(), current);
        if (m_hooks.run)
            m_hooks.run(statement);
        // The loop runs again while a double click was queued during the statement.
        if (m_queued.isEmpty())
            break;
        current = m_queued;
    }
    m_inPageEvent = false;
    if (m_hooks.eventState)
        m_hooks.eventState(false);
}

} // namespace orvane::pages
