#include "wizard/pages/PageHost.h"

#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "wizard/pages/PageLayout.h"
#include "wizard/pages/PageValues.h"
#include "wizard/pages/frmDlg.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>

namespace orvane::pages {

PageHost::PageHost(double screenHeightTwips)
    : m_screenHeight(screenHeightTwips)
{
    if (m_screenHeight <= 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        m_screenHeight = forms::PixelsToTwips(screen ? screen->geometry().height() : 768);
    }
}

QString PageHost::ShowPage(const QString &pageText, bool noShow)
{
    pages << (noShow ? QStringLiteral("NOSHOW:") : QStringLiteral("SHOW:")) + pageText;
    PageBuilder builder(m_run);
    builder.setDuplicateAnswer([](const QString &message) {
        return modal::MsgBox(message, modal::vbOKCancel) == modal::vbOK;
    });
    const BuiltPage page = builder.build(pageText.split(QStringLiteral("\r\n")));
    if (m_run.stop || page.named)
        return m_run.stop ? QStringLiteral("0") : QStringLiteral("2");
    const int number = ++m_run.pagesDone;
    m_run.furthestPage = std::max(m_run.furthestPage, number);
    if (number < m_run.returnPage)
        return QStringLiteral("2"); // passed over on the way back to the page before
    m_run.returnPage = 0;
    BuiltPage shown = page;
    if (!shown.previousGiven)
        shown.previousEnabled = number >= 2;
    const PageLayout layout = LayOutPage(page.pageRight, page.pageBottom, m_screenHeight);
    auto dlg = std::make_unique<frmDlg>(shown, layout, m_lastPage);
    m_lastPage = true;
    if (!m_run.showCall) {
        for (const PageValueEntry &e : PageValues(m_run.pageValueStore, number))
            dlg->setValue(e.name, e.value);
        CutPageValues(m_run.pageValueStore, number);
    }
    QString word = QStringLiteral("2");
    if (!noShow) {
        modal::ShowModal(dlg.get());
        word = dlg->answer();
    }
    m_last.clear();
    QString entries;
    for (const QString &entry : page.controlList.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString name = entry.mid(5);
        const QString value = dlg->value(name);
        m_last.insert(name, value);
        entries += EncodePageValue(entry.left(4), name, value);
    }
    if (word != QLatin1String("0"))
        StorePageValues(m_run.pageValueStore, number, entries);
    if (word == QLatin1String("1")) {
        // The runner reads the script again from its start; the pages before this one are passed over.
        m_run.returnPage = number - 1;
        m_run.pagesDone = 0;
    }
    return word;
}

bool PageHost::PageValue(const QString &name, QString &value, int &listIndex, QString &listItem)
{
    return LookupPageValue(m_run.pageValueStore, name, value, listIndex, listItem);
}

} // namespace orvane::pages
