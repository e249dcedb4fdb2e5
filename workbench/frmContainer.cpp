/*
 * An MDI child window that hosts a tool control on a surface widget, which also paints an optional
 * background picture. The window reaches its control only by name through toolwin::CallMember,
 * finding it among the surface's direct children. On activation it does one of three things: shows
 * the default picture once before the registry is set, passes on the shared pending request, or
 * gives the control the focus. On resize it places controls tagged as loaded and offers them a
 * wider width. On close it first asks QueryUnload, then Form_Unload removes the control and the
 * registry entry.
 */
#include "workbench/frmContainer.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "workbench/frmMDI.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"
#include "workbench/toolwin/ToolKinds.h"
#include "workbench/toolwin/clLoadedObjCollection.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

// The window's own surface: the background picture, drawn at the top left as loaded.
class ContainerSurface : public QWidget {
public:
    explicit ContainerSurface(QWidget *parent) : QWidget(parent)
    {
        setMouseTracking(true);
        setAutoFillBackground(true);
    }
    void setPicture(const QPixmap &p)
    {
        m_picture = p;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

// A counter shared by all windows and stepped by 4 before use: the first window gets 0x1004, the
// next 0x1008.
qint32 nextHandle()
{
    static qint32 n = 0x1000;
    return n += 4;
}

// Pictures are measured the way the system measures them: HiMetric units (0.01 mm) at 96 pixels an inch.
double pixelsToHiMetric(int px)
{
    // Example: 960 pixels, ten inches, give 25400 HiMetric units.
    return px * 2540.0 / 96.0;
}

constexpr const char *kControlName = "AUTLOADED";
constexpr const char *kLoadedTag = "A_LOAD";

} // namespace

frmContainer::frmContainer(QWidget *parent) : QMdiSubWindow(parent), m_hwnd(nextHandle())
{
    // The window is freed once closeEvent accepts. The filter lets mouse moves on the surface mark
    // the layout as changed.
    setAttribute(Qt::WA_DeleteOnClose);
    m_surface = new ContainerSurface(this);
    m_surface->installEventFilter(this);
    setWidget(m_surface);
    buildMenus();
    Form_Load();
}

frmContainer::~frmContainer() = default;

void frmContainer::Form_Load()
{
    mColReference = nullptr;
}

double frmContainer::Width() const
{
    return forms::PixelsToTwips(width());
}

double frmContainer::Height() const
{
    return forms::PixelsToTwips(height());
}

// A maximised or minimised window keeps its size: resizing it would leave a frame that no longer fills (or
// fits) its place and spoil the size it is restored to.
void frmContainer::setWidth(double twips)
{
    if (WindowState() != 0)
        return;
    resize(qMax(0, forms::TwipsToPixels(twips)), height());
}

void frmContainer::setHeight(double twips)
{
    if (WindowState() != 0)
        return;
    resize(width(), qMax(0, forms::TwipsToPixels(twips)));
}

int frmContainer::WindowState() const
{
    if (isMinimized())
        return 1;
    if (isMaximized())
        return 2;
    return 0;
}

void frmContainer::AddControl(QWidget *control, const QString &name)
{
    control->hide(); // added controls start invisible; the main window shows it when it is set up
    control->setParent(m_surface);
    control->setObjectName(name);
}

QWidget *frmContainer::Control(const QString &name) const
{
    // Names match without regard to case; the first child in the surface's child order wins.
    for (QWidget *c : Controls())
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

QList<QWidget *> frmContainer::Controls() const
{
    return m_surface->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

bool frmContainer::RemoveControl(const QString &name)
{
    QWidget *c = Control(name);
    if (!c)
        return false;
    // The control may be the caller (a control that closes its own window): it goes when control returns.
    c->hide();
    // Clearing the parent takes the control out of Controls() at once, so a name lookup no longer
    // finds it while deletion waits.
    c->setParent(nullptr);
    c->deleteLater();
    return true;
}

void frmContainer::ShowKindMenu(const QString &menuName)
{
    m_kindMenu = menuName;
    if (auto *menu = findChild<QMenu *>(menuName))
        menu->menuAction()->setVisible(true);
}

QString frmContainer::GetInfo(qint32 &kind)
{
    // Only kinds 2 and 6 are asked; a failed call also gives an empty string.
    if (kind != 2 && kind != 6)
        return QString();
    QVariantList args{kind};
    QVariant result;
    if (!toolwin::CallMember(Control(QLatin1String(kControlName)), QStringLiteral("ofText"), args, &result))
        return QString();
    return result.toString();
}

void frmContainer::Form_Activate()
{
    using namespace RURereza;
    // Without a registry only the first activation of the run does anything. The shared flag is
    // set before the gallery and file checks, so a failed try is not repeated.
    if (!mColReference) {
        // Still being created: the first such activation of the run shows the default picture.
        if (DefaultPictureShown)
            return;
        DefaultPictureShown = true;
        if (GalleryIndex.size() <= 1)
            return;
        const QPixmap picture(ProgramFolder::file(QStringLiteral("\\Pictures\\default.jpg")));
        if (picture.isNull())
            return;
        m_picture = picture;
        static_cast<ContainerSurface *>(m_surface)->setPicture(picture);
        // Example: an 800 x 600 picture is about 21167 x 15875 HiMetric, so the window becomes
        // about 12488 x 9684 twips. Pictures 7 pixels wide or narrower leave the size alone.
        const double hmWidth = pixelsToHiMetric(picture.width());
        const double hmHeight = pixelsToHiMetric(picture.height());
        if (hmWidth > 200) {
            setWidth(0.59 * hmWidth);
            setHeight(0.61 * hmHeight);
        }
        return;
    }

    // With fewer than 2 characters pending there is no request, so the control only takes the
    // focus when its kind asks for it.
    if (PendingParam.size() < 2) {
        const int idx = mColReference->FindByHWND(m_hwnd);
        if (idx == -1)
            return;
        const clsLoadedObject *entry = mColReference->Item(idx);
        const toolwin::ToolKindInfo *info = entry ? toolwin::KindInfo(entry->ID()) : nullptr;
        if (info && info->focusOnActivate)
            toolwin::CallMember(Control(QLatin1String(kControlName)), QStringLiteral("Set_Focus"));
        return;
    }

    // Taken before anything else runs, so that the request reaches one window only.
    const QString request = PendingParam;
    PendingParam.clear();
    const int idx = mColReference->FindByHWND(m_hwnd);
    if (idx == -1)
        return;
    const clsLoadedObject *entry = mColReference->Item(idx);
    if (!entry)
        return;
    const qint16 kind = entry->ID();
    QPointer<frmContainer> self(this);
    // DoEvents can run any pending event, this window's close among them; the QPointer tells
    // whether the window still exists.
    forms::DoEvents();
    if (!self)
        return;
    const toolwin::ToolKindInfo *info = toolwin::KindInfo(kind);
    if (!info || !*info->requestMember)
        return; // queries and debugger take no requests
    QVariantList args{request};
    toolwin::CallMember(Control(QLatin1String(kControlName)), QString::fromLatin1(info->requestMember), args);
}

void frmContainer::Form_Resize()
{
    QPointer<frmContainer> self(this);
    forms::DoEvents();
    if (!self)
        return;
    // The controls are held by QPointer because the calls and DoEvents below may destroy any of
    // them.
    QList<QPointer<QWidget>> controls;
    for (QWidget *c : Controls())
        controls << c;
    for (const QPointer<QWidget> &c : controls) {
        if (!c || !self || c->property("Tag").toString() != QLatin1String(kLoadedTag))
            continue;
        c->move(0, 0);
        // During tab switching, a normal window only moves its controls to the corner.
        if (WindowState() == 0 && RURereza::TabSwitching)
            continue;
        // Example: a window 9200 twips wide gives w 9000. A control reporting gWdt 8800 falls
        // short by 200, more than 100, so it gets ofWnd(9000). Heights lose 400 twips.
        const qint32 w = forms::CLng(Width() - 200);
        c->resize(qMax(0, forms::TwipsToPixels(w)), qMax(0, forms::TwipsToPixels(Height() - 400)));
        QVariantList none;
        QVariant wanted;
        if (toolwin::CallMember(c, QStringLiteral("gWdt"), none, &wanted) && w - wanted.toLongLong() > 100) {
            QVariantList args{w};
            toolwin::CallMember(c, QStringLiteral("ofWnd"), args);
        }
    }
    if (!self)
        return;
    forms::DoEvents();
    if (!self)
        return;
    // Any completed resize marks the registry's settings for saving.
    markLayoutChanged();
}

void frmContainer::markLayoutChanged()
{
    if (mColReference)
        mColReference->setblnSaveSetting(true);
}

void frmContainer::Form_Unload()
{
    // Both closeEvent and other callers may reach here; the flag makes the second call do nothing.
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (!mColReference)
        return;
    const int idx = mColReference->FindByHWND(m_hwnd);
    if (idx != -1) {
        // The control goes before the window, and the entry before the main window recounts its windows.
        clsLoadedObject *entry = mColReference->Item(idx);
        // The entry's form may be this window or another container. Either one loses its control,
        // and another container is also closed.
        QObject *form = entry ? entry->objLoadedForm() : nullptr;
        if (auto *container = qobject_cast<frmContainer *>(form)) {
            container->RemoveControl(QLatin1String(kControlName));
            if (container != this)
                container->close();
        }
        mColReference->Remove(idx);
        if (frmMDI *main = frmMDI::Instance())
            main->UpdateControlState();
        mColReference = nullptr;
    }
}

void frmContainer::resizeEvent(QResizeEvent *event)
{
    // The base class runs first so that Width() and Height() already give the new size.
    QMdiSubWindow::resizeEvent(event);
    Form_Resize();
}

bool frmContainer::QueryUnload()
{
    // After unload, or when there is no control or it has no argument-free QueryUnload, closing is
    // allowed. A failed call also allows it.
    QWidget *control = m_unloaded ? nullptr : Control(QLatin1String(kControlName));
    if (!control || control->metaObject()->indexOfMethod("QueryUnload()") < 0)
        return true;
    QVariantList none;
    QVariant mayClose;
    return !toolwin::CallMember(control, QStringLiteral("QueryUnload"), none, &mayClose) || mayClose.toBool();
}

void frmContainer::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open, and Form_Unload does not run.
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    QMdiSubWindow::closeEvent(event);
}

bool frmContainer::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse moves on the surface mark the layout for saving; the event still goes on to the base
    // filter.
    if (watched == m_surface && event->type() == QEvent::MouseMove)
        markLayoutChanged();
    return QMdiSubWindow::eventFilter(watched, event);
}
