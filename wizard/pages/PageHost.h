// A script host whose pages are real page windows: each FORM{ block the runner hands over is built, sized
// and shown through the modal seam, and its values are kept by page so a page shown again gets them back.
// Everything else answers as the headless host does.
#pragma once
#include "wizard/core/ScriptHost.h"
#include "wizard/pages/PageBuilder.h"

#include <QMap>

namespace orvane::pages {

class PageHost : public HeadlessHost {
public:
    // The screen height in twips decides when a page scrolls; 0 takes the primary screen's.
    explicit PageHost(double screenHeightTwips = 0);

    QString ShowPage(const QString &pageText, bool noShow) override;
    void SetLastPage(bool last) override { m_lastPage = last; }
    bool PageValue(const QString &name, QString &value, int &listIndex, QString &listItem) override;

    PageRunState &runState() { return m_run; }
    // The values of the page shown last, by control name.
    const QMap<QString, QString> &lastValues() const { return m_last; }

private:
    PageRunState m_run;
    double m_screenHeight;
    bool m_lastPage = true; // a page shown by SHOW has nothing after it
    QMap<QString, QString> m_last;
};

} // namespace orvane::pages
