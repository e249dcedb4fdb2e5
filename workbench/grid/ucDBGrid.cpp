#include "workbench/grid/ucDBGrid.h"

#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "workbench/frmContainer.h"
#include "workbench/frmMDI.h"
#include "workbench/grid/ConnectionChooser.h"
#include "workbench/grid/QueryPlan.h"
#include "workbench/grid/ucGrid.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"

#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <QTimer>

namespace {

int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

double twips(int pixels)
{
    return forms::PixelsToTwips(pixels);
}

} // namespace

ucDBGrid::ucDBGrid(QWidget *parent) : QWidget(parent)
{
    m_tab = new QTabBar(this);
    m_tab->setObjectName(QStringLiteral("sTab"));
    for (int n = 1; n <= 3; ++n) {
        m_tab->addTab(QStringLiteral("Grid %1").arg(n));
        auto *pane = new ucGrid(this);
        pane->setObjectName(QStringLiteral("ucGrid%1").arg(n));
        pane->setVisible(n == 1);
        m_panes[n - 1] = pane;
        connect(pane, &ucGrid::ConSave, this, [this, pane] {
            QString server = pane->uServer, database = pane->uDB;
            SetCaption(server, database);
        });
        connect(pane, &ucGrid::ExecHelp, this, [](QString &wrd) {
            if (frmMDI *mdi = frmMDI::Instance())
                mdi->RunNelgar(QLatin1Char('[') + wrd + QLatin1Char(']'));
        });
        connect(pane, &ucGrid::CompareGrid, this, [this, n](QString &sRes1, QString &sRes2, qint32 &iFirst) {
            // Grids 1 and 2 are partners; the third grid has none.
            if (n > 2)
                return;
            sRes1 = m_panes[n - 1]->of_Ins(iFirst);
            if (sRes1.size() <= 1)
                return;
            const int other = n == 1 ? 2 : 1;
            m_tab->setCurrentIndex(other - 1);
            sRes2 = m_panes[other - 1]->of_Ins(iFirst);
        });
        connect(pane, &ucGrid::GetFunc, this, [](QString &sWrd) {
            if (frmMDI *mdi = frmMDI::Instance())
                mdi->RunExplore(sWrd);
        });
    }
    connect(m_tab, &QTabBar::currentChanged, this, &ucDBGrid::tabSwitch);

    m_tmr = new QTimer(this);
    m_tmr->setInterval(200);
    m_tmr2 = new QTimer(this);
    m_tmr2->setInterval(500);
    connect(m_tmr, &QTimer::timeout, this, &ucDBGrid::tmr_Timer);
    connect(m_tmr2, &QTimer::timeout, this, &ucDBGrid::tmr2_Timer);

    // The connection of the new window: the shell's current one, else the user's choice.
    if (hasShellConnection()) {
        sConn = RURereza::ConnectString;
        sServer = RURereza::CurServer;
        sDB = RURereza::CurDatabase;
    } else if (const auto picked = grid::PickConnection()) {
        sServer = picked->server;
        sDB = picked->database;
        sConn = picked->connText;
    }
}

ucDBGrid::~ucDBGrid() = default;

void ucDBGrid::Register()
{
    toolwin::RegisterDefaultToolControl(QStringLiteral("Talvo.ucDBGrid"), [] { return new ucDBGrid; });
}

bool ucDBGrid::hasShellConnection() const
{
    return !RURereza::CurServer.isEmpty() && !RURereza::ConnectString.isEmpty();
}

ucGrid *ucDBGrid::Pane(int n) const
{
    return n >= 1 && n <= 3 ? m_panes[n - 1] : nullptr;
}

QString ucDBGrid::Caption() const
{
    const QObject *host = toolwin::HostOf(this);
    if (const auto *w = qobject_cast<const QWidget *>(host))
        return w->windowTitle();
    return windowTitle();
}

// ---- protocol

void ucDBGrid::Start()
{
    sStart = RURereza::PendingParam;
    RURereza::PendingParam.clear();
}

void ucDBGrid::Set_Focus()
{
    m_tmr->setProperty("Tag", QStringLiteral("0"));
    m_tmr->start();
}

void ucDBGrid::OpenGrid(QString &sWrd)
{
    if (sConn.size() < 2)
        return;
    int chosen = 3;
    if (!m_panes[0]->isBusy()) {
        chosen = 1;
    } else if (!m_panes[1]->isBusy()) {
        chosen = 2;
    } else if (m_panes[2]->isBusy() && toolwin::HostKind(this) != 7) {
        // The main window is full: a further grid window takes the text shortly. The text waits here, not in the
        // shared request, which any window activated meanwhile would take for its own.
        m_overflow = sWrd;
        m_tmr2->start();
        return;
    }
    ucGrid *pane = m_panes[chosen - 1];
    if (hasShellConnection()) {
        sConn = RURereza::ConnectString;
        sServer = RURereza::CurServer;
        sDB = RURereza::CurDatabase;
        SetCaption(sServer, sDB);
        pane->uDB = sDB;
        pane->uServer = sServer;
    }
    pane->SetDB(sConn);
    pane->Start(sWrd);
    m_tab->setCurrentIndex(chosen - 1);
}

void ucDBGrid::ofWnd(qint32 &jw)
{
    iExcess = jw;
    if (auto *host = qobject_cast<frmContainer *>(toolwin::HostOf(this)))
        resize(std::max(0, px(host->Width() - 200)), height());
}

void ucDBGrid::SetCaption(QString &sServ, QString &ssdb)
{
    const QString caption = grid::GridCaption(sServ, ssdb);
    if (auto *host = qobject_cast<QWidget *>(toolwin::HostOf(this)))
        host->setWindowTitle(caption);
    else
        setWindowTitle(caption);
    forms::DoEvents();
}

void ucDBGrid::ofMenu(qint32 &indx)
{
    if (ucGrid *pane = Pane(m_tab->currentIndex() + 1))
        pane->ofMenu(indx);
}

// ---- events

void ucDBGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    firstShow();
}

void ucDBGrid::firstShow()
{
    if (sConn.size() < 3) {
        // A grid window without a connection closes itself.
        if (auto *host = qobject_cast<QWidget *>(toolwin::HostOf(this)))
            QMetaObject::invokeMethod(host, [host] { host->close(); }, Qt::QueuedConnection);
        return;
    }
    for (ucGrid *pane : m_panes) {
        pane->uDB = sDB;
        pane->uServer = sServer;
        pane->uProfile = RURereza::ProfileKind;
    }
    SetCaption(sServer, sDB);
    m_panes[0]->SetDB(sConn);
    if (!sStart.isEmpty())
        m_panes[0]->Start(sStart);
}

void ucDBGrid::tabSwitch(int tab)
{
    ucGrid *pane = Pane(tab + 1);
    if (!pane)
        return;
    for (ucGrid *p : m_panes)
        p->setVisible(p == pane);
    // A pane without a connection of its own takes the window's, and with it the window's names.
    if (pane->Connection().State() != ado::adStateOpen && sConn.size() >= 11) {
        pane->uServer = sServer;
        pane->uDB = sDB;
    }
    pane->SetDB(sConn);
    SetCaption(pane->uServer, pane->uDB);
    pane->setFocus();
}

void ucDBGrid::tmr_Timer()
{
    if (ucGrid *pane = Pane(m_tab->currentIndex() + 1))
        pane->setFocus();
    m_tmr->stop();
    m_tmr->setProperty("Tag", QStringLiteral("0"));
}

void ucDBGrid::tmr2_Timer()
{
    m_tmr2->stop();
    QPointer<ucDBGrid> self(this);
    forms::DoEvents();
    if (!self)
        return;
    const QString request = m_overflow;
    m_overflow.clear();
    if (frmMDI *mdi = frmMDI::Instance()) {
        // Handed over only now, when the new window takes it at once.
        RURereza::PendingParam = request;
        mdi->MoreGrid();
    }
}

void ucDBGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutWindow();
}

bool ucDBGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        // Hosted in a window, the control follows the size of the surface it was put on.
        if (m_watchedParent)
            m_watchedParent->removeEventFilter(this);
        m_watchedParent = parentWidget();
        if (m_watchedParent)
            m_watchedParent->installEventFilter(this);
        layoutWindow();
    }
    return QWidget::event(event);
}

bool ucDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedParent && event->type() == QEvent::Resize)
        layoutWindow();
    return QWidget::eventFilter(watched, event);
}

void ucDBGrid::layoutWindow()
{
    if (m_inLayout)
        return;
    m_inLayout = true;
    auto *host = qobject_cast<frmContainer *>(toolwin::HostOf(this));
    if (host) {
        if (host->Width() < 7000)
            host->setWidth(7000);
        if (host->Height() < 5000)
            host->setHeight(5000);
        // Whatever size the window was given (created, maximized, restored or dragged), the control fills the
        // window's surface: a size the control kept from before would hide the panes or leave them tiny.
        if (QWidget *surface = parentWidget(); surface && geometry() != surface->rect())
            setGeometry(surface->rect());
    }
    const double w = twips(width());
    gWdt = qint32(w);
    // The tab strip runs across the top; the panes take the rest but for a small margin on three sides.
    const int tabHeight = m_tab->sizeHint().height();
    m_tab->setGeometry(0, 0, std::max(0, width() - px(20)), tabHeight);
    const int margin = px(60);
    for (ucGrid *pane : m_panes)
        pane->setGeometry(margin, tabHeight, std::max(0, width() - 2 * margin),
                          std::max(0, height() - tabHeight - margin));
    m_inLayout = false;
}
