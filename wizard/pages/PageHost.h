// A script host whose pages are real page windows: each FORM{ block the runner hands over is built, sized
// and shown through the modal seam; the values of a closing page are recorded by page number, a page shown
// again gets them back, and the script reads them by naming the controls. Controls that raise events run the
// script's Form_Click while their page stays open. Everything else answers as the headless host does.
#pragma once
#include "wizard/core/ScriptHost.h"
#include "wizard/pages/PageBuilder.h"
#include "wizard/pages/PageEvents.h"

#include <QMap>
#include <QPointer>

namespace orvane::pages {

class frmDlg;

class PageHost : public HeadlessHost {
public:
    // The screen height in twips decides when a page scrolls; 0 takes the primary screen's.
    explicit PageHost(double screenHeightTwips = 0);
    ~PageHost() override;

    void Attach(ScriptInterpreter &run) override;
    void Detach(ScriptInterpreter &run) override;
    QString ShowPage(const QString &pageText, bool noShow, bool showCall) override;
    void SetLastPage(bool last) override { m_lastPage = last; }
    void ClosePage(const QString &word) override;
    bool PageValue(const QString &name, QString &value, int &listIndex, QString &listItem) override;
    // STOP: and STOPEX: in the result window, step tracing in the debugger window.
    bool ShowResult(const QString &text, bool listMode) override;
    TraceAnswer ShowDebugger(const TraceView &view) override;
    // MODIFY( changes the shown page in a page event, else a stored page; the rest as the headless host.
    bool IdeStatement(const QString &name, const QString &argument) override;

    PageRunState &runState() { return m_run; }
    PageEvents &events() { return m_events; }
    // The values of the page shown last, by control name.
    const QMap<QString, QString> &lastValues() const { return m_last; }

private:
    QString showPage(const QString &pageText, bool noShow);
    void warn(const QString &message);
    ScriptInterpreter *interpreter() const { return m_attached.isEmpty() ? nullptr : m_attached.last(); }

    PageRunState m_run;
    QList<PageRunState> m_outerRuns; // of the runs that a nested run interrupted, the latest last
    PageEvents m_events;
    QList<ScriptInterpreter *> m_attached; // the interpreters running through this host, the latest last
    QPointer<frmDlg> m_shown; // the page on the screen, whose events run
    double m_screenHeight;
    bool m_lastPage = true; // a page shown by SHOW has nothing after it
    QMap<QString, QString> m_last;
};

} // namespace orvane::pages
