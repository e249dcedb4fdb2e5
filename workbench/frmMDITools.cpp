// The main window's side of the tool windows: opening a kind or raising its open window, the request wrappers,
// tabs, the editors' text information, and the click debounce of the command buttons.
#include "workbench/frmMDI.h"

#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"
#include "workbench/frmContainer.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"
#include "workbench/toolwin/ToolKinds.h"
#include "workbench/toolwin/clLoadedObjCollection.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

using namespace vb;

namespace {
std::function<quint32()> &tickSource()
{
    static std::function<quint32()> source = [] { return forms::GetTickCount(); };
    return source;
}
} // namespace

void frmMDI::setTickSource(std::function<quint32()> source)
{
    tickSource() = source ? std::move(source) : std::function<quint32()>([] { return forms::GetTickCount(); });
}

bool frmMDI::ClickAllowed()
{
    const quint32 now = tickSource()();
    const qint64 gap = qAbs(qint64(qint32(now - LastClickTick)));
    const bool allowed = !m_clickSeen || gap >= 1000;
    m_clickSeen = true;
    LastClickTick = now;
    return allowed;
}

frmContainer *frmMDI::ContainerOf(int kind) const
{
    if (!m_registry)
        return nullptr;
    const int idx = m_registry->FindByID(qint16(kind));
    const clsLoadedObject *entry = idx == -1 ? nullptr : m_registry->Item(idx);
    return entry ? qobject_cast<frmContainer *>(entry->objLoadedForm()) : nullptr;
}

void frmMDI::raiseContainer(frmContainer *container)
{
    if (!container)
        return;
    if (m_mdiArea->activeSubWindow() == container) {
        // Already in front: the window still gets the activation that hands it its request.
        container->raise();
        container->Form_Activate();
        return;
    }
    m_mdiArea->setActiveSubWindow(container);
}

void frmMDI::onSubWindowActivated(QMdiSubWindow *window)
{
    auto *container = qobject_cast<frmContainer *>(window);
    if (!container || container == m_lastActivated)
        return; // the frame losing and regaining the focus is no new activation
    m_lastActivated = container;
    showContainerMenus(container);
    container->Form_Activate();
}

// Where a new window of the given size goes: cascaded down and right from the top left of the visible part of
// the workspace, the first place where it fits whole and no other window has its corner; a new cascade starts one
// step further right when a column runs out. A window too large to fit keeps its title bar in view.
QPoint frmMDI::newWindowPosition(const QSize &size) const
{
    const QRect area = m_mdiArea->viewport()->rect();
    const int step = qMax(16, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    QList<QPoint> taken;
    for (QMdiSubWindow *w : m_mdiArea->subWindowList())
        if (w->isVisible() && !w->isMaximized() && !w->isMinimized())
            taken << w->pos();
    for (int lane = 0; lane * step + size.width() <= area.width(); ++lane) {
        for (int i = 0;; ++i) {
            const QPoint p = area.topLeft() + QPoint((lane + i) * step, i * step);
            if (!area.contains(QRect(p, size)))
                break;
            if (!taken.contains(p))
                return p;
        }
    }
    for (int lane = 0; lane * step < qMax(step, area.width() - 4 * step); ++lane) {
        const QPoint p = area.topLeft() + QPoint(lane * step, 0);
        if (!taken.contains(p))
            return p;
    }
    return area.topLeft();
}

void frmMDI::OpenKind(int kind)
{
    const toolwin::ToolKindInfo *info = toolwin::KindInfo(kind);
    if (!info)
        return;
    MDIAddForm(qint16(kind), QString::fromLatin1(info->menuCaption), true, true);
}

void frmMDI::MDIAddForm(qint16 kind, const QString &caption, bool open, bool raise)
{
    Q_UNUSED(caption)
    Q_UNUSED(open)
    Q_UNUSED(raise)
    using namespace RURereza;
    const toolwin::ToolKindInfo *info = toolwin::KindInfo(kind);
    if (!info || !m_registry)
        return;

    const int idx = m_registry->FindByID(kind);
    if (idx != -1) {
        TabSwitching = true;
        raiseContainer(ContainerOf(kind));
        TabSwitching = false;
        return;
    }

    QString why;
    QWidget *control = toolwin::CreateToolControl(kind, &why);
    if (!control) {
        ShowError(why);
        return;
    }
    auto *container = new frmContainer;
    container->AddControl(control, QStringLiteral("AUTLOADED"));
    // Sized before it is shown: a window that opens maximised keeps this as its normal size.
    container->setHeight(forms::PixelsToTwips(control->height()) + 400);
    container->setWidth(forms::PixelsToTwips(control->width()) + 200);
    m_mdiArea->addSubWindow(container);
    if (m_mdiArea->isVisible())
        container->move(newWindowPosition(container->size()));
    QPointer<frmContainer> guard(container);
    QPointer<QWidget> ctl(control);
    // Showing the new window activates and deactivates others; the request is meant for this one, so no other
    // window may take it meanwhile: it is kept here until Start.
    const QString request = PendingParam;
    PendingParam.clear();
    container->show();
    m_mdiArea->setActiveSubWindow(container);
    if (!guard || !ctl)
        return;

    container->setCaption(QString::fromLatin1(info->initialCaption));
    container->mLngID = kind;
    container->mColReference = m_registry.get();
    control->move(0, 0);
    control->setProperty("Tag", QStringLiteral("A_LOAD"));
    m_registry->Add(container, container->hWnd(), kind, QStringLiteral("NAME"), control);
    UpdateControlState();

    if (*info->containerMenu)
        container->ShowKindMenu(QString::fromLatin1(info->containerMenu));
    PendingParam = request;
    toolwin::CallMember(control, QStringLiteral("Start"));
    if (kind == 0 && CommandLine.isEmpty() && ConnectString.isEmpty()) {
        RunVwCode(QStringLiteral("UseClipBoard"));
        OpenKind(9);
    }
    if (!guard || !ctl)
        return;

    if (container->WindowState() == 2) {
        const qint32 w = forms::CLng(container->Width() - 200);
        control->resize(forms::TwipsToPixels(w), forms::TwipsToPixels(container->Height() - 400));
        QVariantList none;
        QVariant wanted;
        if (toolwin::CallMember(control, QStringLiteral("gWdt"), none, &wanted) && w - wanted.toLongLong() > 100) {
            QVariantList args{w};
            toolwin::CallMember(control, QStringLiteral("ofWnd"), args);
        }
    }
    if (ctl)
        control->show();

    // The registered window's first activation: a request its Start left (the explorer leaves it) reaches it
    // here, not whichever window happens to be activated next.
    if (guard && m_mdiArea->activeSubWindow() == container)
        container->Form_Activate();
}

void frmMDI::RunFavr(const QString &text)
{
    RURereza::PendingParam = text;
    OpenKind(3);
}

void frmMDI::RunNelgar(const QString &text)
{
    RURereza::PendingParam = text;
    OpenKind(5);
}

void frmMDI::RunDBGrid(const QString &text)
{
    RURereza::PendingParam = text;
    OpenKind(1);
}

void frmMDI::RunVwCode(const QString &text)
{
    RURereza::PendingParam = text;
    OpenKind(8);
}

void frmMDI::RunFiles(const QString &text)
{
    RURereza::PendingParam = text;
    OpenKind(9);
}

void frmMDI::RunDBEdit(const QString &text)
{
    RURereza::PendingParam = text;
    OpenKind(2);
}

void frmMDI::MoreEdit()
{
    OpenKind(6);
}

void frmMDI::MoreGrid()
{
    OpenKind(7);
}

void frmMDI::RunExplore(const QString &text)
{
    RURereza::PendingParam = text;
    // A path (a drive, a share, or this platform's absolute path) opens the file manager.
    const QString drive = Mid(text, 2, 2);
    const bool isPath = drive == QLatin1String(":\\") || drive == QLatin1String(":/") ||
                        text.startsWith(QLatin1String("\\\\")) || text.startsWith(QLatin1Char('/'));
    if (isPath) {
        RURereza::PendingParam = Space(13) + text;
        OpenKind(9);
    } else {
        OpenKind(0);
    }
}

void frmMDI::Set_Tab(qint16 kind, qint32 n)
{
    using namespace RURereza;
    frmContainer *container = ContainerOf(kind);
    if (!container) {
        TabSwitching = false;
        return;
    }
    QPointer<frmContainer> guard(container);
    forms::DoEvents();
    TabSwitching = true;
    if (guard)
        raiseContainer(container);
    forms::DoEvents();
    if (guard) {
        const QList<QWidget *> controls = container->Controls();
        if (!controls.isEmpty()) {
            QVariantList args{qint32(n - 1)};
            toolwin::CallMember(controls.first(), QStringLiteral("Set_Tab"), args);
        }
    }
    TabSwitching = false;
}

QString frmMDI::EnumObj()
{
    QString result;
    if (!m_registry)
        return result;
    QList<QPointer<QObject>> forms;
    for (clsLoadedObject *entry : *m_registry)
        forms << entry->objLoadedForm();
    for (const QPointer<QObject> &form : forms) {
        auto *container = qobject_cast<frmContainer *>(form.data());
        if (!container)
            continue;
        qint32 id = container->mLngID;
        const QString s = container->GetInfo(id);
        if (!s.isEmpty())
            result += s;
    }
    return result;
}

void frmMDI::UpdateControlState()
{
    for (int k = 0; k <= 10; ++k) {
        const bool open = m_registry && m_registry->FindByID(qint16(k)) != -1;
        if (k < m_kindItems.size())
            m_kindItems.at(k)->setChecked(open);
        if (k < m_bands.size())
            m_bands.at(k)->setVisible(open);
    }
}
