// The page event handler: a control of a shown page that raises events makes the script's Form_Click run
// with the page's name and the control's name, while the page stays open. During the event the script reads
// the page's values as they stand. An event that arrives while another runs: a double click ("DBL_" + name)
// waits and runs after it (only the last one waits), any other event is dropped.
#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace orvane::pages {

class PageEvents {
public:
    struct Hooks {
        std::function<std::optional<QString>()> saveValues; // the entries of the shown page as it stands
        std::function<QString()> pageName;                  // the page's name; empty for an ordinary page
        std::function<void(QString &statement)> run;        // the statement executor
        std::function<void(bool running)> eventState;       // told when an event starts and when all have ended
    };

    explicit PageEvents(Hooks hooks) : m_hooks(std::move(hooks)) {}

    // The event of a control name (the plain name of a click, "DBL_" + name of a double click).
    void FormEvent(const QString &name);

    bool InPageEvent() const { return m_inPageEvent; }
    // "<(1|" and the entries of the page as it stood when the running event began.
    const QString &EventPageValues() const { return m_eventValues; }
    const QString &QueuedEvent() const { return m_queued; }

    // The statement that runs an event.
    static QString EventStatement(const QString &pageName, const QString &name);

private:
    Hooks m_hooks;
    bool m_inPageEvent = false;
    QString m_eventValues;
    QString m_queued;
};

} // namespace orvane::pages
