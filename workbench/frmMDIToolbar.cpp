// The main window's command surface: command buttons, the action box, the task bar of open tool windows (one
// band per kind), the pop-up menu of the ten kinds and the Window menu.
#include "workbench/frmMDI.h"

#include "platform/forms/System.h"
#include "platform/forms/Twips.h"
#include "platform/system/Process.h"
#include "platform/system/Shell.h"
#include "platform/text/TextHelpers.h"
#include "workbench/ActionBox.h"
#include "workbench/FlowLayout.h"
#include "workbench/frmContainer.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"
#include "workbench/toolwin/ToolKinds.h"
#include "workbench/toolwin/clLoadedObjCollection.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace vb;

namespace {

// One toolbar button. A kind of -1 routes the click to cmdNew_Click; any other value is the tool
// kind passed to kindButton_Click, so the table order need not follow kind numbers (Editor is 2,
// Grid is 1).
struct ButtonDef {
    const char *name;
    const char *text;
    const char *toolTip;
    int kind; // -1: not a tool kind
};

// clang-format off
const ButtonDef kButtons[] = {
    {"cmdNew",      "New",      "New App instance", -1},
    {"cmdExplorer", "Explorer", "DB Explorer",       0},
    {"cmdEditor",   "Editor",   "TSQL Editor",       2},
    {"cmdGrid",     "Grid",     "Grid",              1},
    {"cmdRun",      "Queries",  "Queries",           3},
    {"cmdNelgar",   "Nelgar",   "Nelgar",            5},
    {"cmdView",     "View",     "View",              8},
    {"cmdDebug",    "Files",    "Files",             9},
};
// clang-format on

constexpr int kBandWidth = 1800; // twips
// In twips, like kBandWidth. It sets each task label's height; the band adds 6 pixels and the
// task-bar frame's minimum height adds 10.
constexpr int kBandHeight = 210;

} // namespace

void frmMDI::buildWindow()
{
    setWindowTitle(QStringLiteral("Talvo"));
    resize(1100, 760);

    // The task strip above the workspace: it wraps its bands into rows, so it never widens the window.
    auto *central = new QWidget(this);
    auto *centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    setCentralWidget(central);

    // The workspace takes all extra height (stretch 1) below the task bar.
    m_mdiArea = new QMdiArea(central);
    m_mdiArea->setObjectName(QStringLiteral("MDIClient"));
    m_mdiArea->setBackground(QColor(0x80, 0x80, 0x80));
    // Windows moved or opened beyond the visible part stay reachable.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Activation here drives onSubWindowActivated, which shows the window's menus and hands it its
    // request.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &frmMDI::onSubWindowActivated);
    // The viewport filter lets a right click on empty workspace open the kind pop-up in
    // eventFilter.
    m_mdiArea->viewport()->installEventFilter(this);

    m_toolBar = new QToolBar(QStringLiteral("Tools"), this);
    m_toolBar->setObjectName(QStringLiteral("tbTools"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    // A right click on the toolbar would otherwise show Qt's toolbar menu.
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    for (const ButtonDef &def : kButtons) {
        auto *button = new QToolButton(m_toolBar);
        button->setObjectName(QString::fromLatin1(def.name));
        button->setText(QString::fromLatin1(def.text));
        button->setToolTip(QString::fromLatin1(def.toolTip));
        button->setAutoRaise(false);
        button->setMinimumWidth(64);
        m_toolBar->addWidget(button);
        // kind is copied into the lambda, so each button keeps its own value after the loop moves
        // on.
        const int kind = def.kind;
        if (kind < 0)
            connect(button, &QToolButton::clicked, this, &frmMDI::cmdNew_Click);
        else
            connect(button, &QToolButton::clicked, this, [this, kind] { kindButton_Click(kind); });
    }
    m_toolBar->addSeparator();

    // Item 0, "Actions...", is a placeholder: cboEvent_Click ignores index 0 and returns to it
    // after running an action.
    m_cboEvent = new ::ActionBox(m_toolBar);
    m_cboEvent->setObjectName(QStringLiteral("cboEvent"));
    m_cboEvent->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cboEvent->setMinimumContentsLength(22);
    m_cboEvent->addItem(QStringLiteral("Actions..."));
    m_toolBar->addWidget(m_cboEvent);
    connect(m_cboEvent, &QComboBox::currentIndexChanged, this, &frmMDI::cboEvent_Click);
    buildCommandButtons();

    // The task bar: one band per kind, shown while a window of that kind is open.
    m_fraEvent = new QFrame(central);
    m_fraEvent->setObjectName(QStringLiteral("fraEvent"));
    m_fraEvent->setMinimumHeight(forms::TwipsToPixels(kBandHeight) + 10);
    // The frame, the band strip and each task label are filtered for mouse presses; see
    // eventFilter.
    m_fraEvent->installEventFilter(this);
    auto *fraLayout = new QHBoxLayout(m_fraEvent);
    fraLayout->setContentsMargins(2, 2, 2, 2);
    m_cbCoolbar = new QFrame(m_fraEvent);
    m_cbCoolbar->setObjectName(QStringLiteral("cbCoolbar"));
    m_cbCoolbar->installEventFilter(this);
    auto *bandLayout = new FlowLayout(m_cbCoolbar, 4);
    bandLayout->setContentsMargins(0, 0, 0, 0);
    fraLayout->addWidget(m_cbCoolbar, 1);
    centralLayout->addWidget(m_fraEvent);
    centralLayout->addWidget(m_mdiArea, 1);
    // label0 is the model whose font and alignment CoolBarPrepare copies to the other labels, so
    // buildWindow must run before it.
    auto *label0 = new QLabel(m_cbCoolbar);
    label0->setObjectName(QStringLiteral("laCmd_0"));
    m_laCmd << label0;

    // The pop-up menu of the ten kinds; its items are the kinds' menu items.
    m_mnuPopUp = new QMenu(QStringLiteral("<->"), this);
    m_mnuPopUp->setObjectName(QStringLiteral("mnu_PopUp"));
    // Item k opens kind k; its check mark is set by UpdateControlState to whether a window of that
    // kind is open.
    for (int k = 0; k < toolwin::ToolKindCount; ++k) {
        const toolwin::ToolKindInfo *info = toolwin::KindInfo(k);
        QAction *item = m_mnuPopUp->addAction(QString::fromLatin1(info->menuCaption));
        item->setObjectName(QString::fromLatin1(info->menuName));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, k] {
            OpenKind(k);
            UpdateControlState();
        });
        m_kindItems << item;
    }

    buildFileAndVersionMenus();
    m_mWindow = menuBar()->addMenu(QStringLiteral("Window"));
    m_mWindow->setObjectName(QStringLiteral("m_Window"));
    // The menu is cleared and refilled each time it opens: the Arrange submenu, then one checkable
    // item per workspace window, with the active one checked.
    connect(m_mWindow, &QMenu::aboutToShow, this, [this] {
        m_mWindow->clear();
        QMenu *arrange = m_mWindow->addMenu(QStringLiteral("&Arrange by "));
        arrange->setObjectName(QStringLiteral("m_Arrange"));
        QAction *cascade = arrange->addAction(QStringLiteral("&Cascade"));
        cascade->setObjectName(QStringLiteral("m_Cascade"));
        connect(cascade, &QAction::triggered, m_mdiArea, &QMdiArea::cascadeSubWindows);
        QAction *tile = arrange->addAction(QStringLiteral("&Tile"));
        tile->setObjectName(QStringLiteral("m_Tile"));
        connect(tile, &QAction::triggered, m_mdiArea, &QMdiArea::tileSubWindows);
        const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList();
        if (!windows.isEmpty())
            m_mWindow->addSeparator();
        for (QMdiSubWindow *w : windows) {
            QAction *a = m_mWindow->addAction(w->windowTitle());
            a->setCheckable(true);
            a->setChecked(w == m_mdiArea->activeSubWindow());
            // The guarded pointer turns into null if the window is closed while the menu is open;
            // a stale item then does nothing.
            QPointer<QMdiSubWindow> target(w);
            connect(a, &QAction::triggered, this, [this, target] {
                if (target)
                    m_mdiArea->setActiveSubWindow(target);
            });
        }
    });
    // The menu is rebuilt when shown; its items exist from the start for keyboard access.
    Q_EMIT m_mWindow->aboutToShow();
    QAction *version = menuBar()->addAction(QStringLiteral("Version"));
    version->setObjectName(QStringLiteral("m_Version"));
}

// Runs once, guarded by m_coolbarPrepared. It makes one band and one label per kind and puts label
// i into band i. Every band starts hidden until UpdateControlState shows the bands of open kinds.
void frmMDI::CoolBarPrepare()
{
    if (m_coolbarPrepared)
        return;
    QLayout *bandLayout = m_cbCoolbar->layout();
    while (m_bands.size() < toolwin::ToolKindCount) {
        auto *band = new QFrame(m_cbCoolbar);
        // Band names count from 1 (band_1), label names from 0 (laCmd_0); both lists are indexed
        // by kind.
        band->setObjectName(QStringLiteral("band_%1").arg(m_bands.size() + 1));
        band->setFrameShape(QFrame::Panel);
        band->setFrameShadow(QFrame::Raised);
        auto *l = new QHBoxLayout(band);
        l->setContentsMargins(2, 1, 2, 1);
        bandLayout->addWidget(band);
        m_bands << band;
    }
    const QLabel *model = m_laCmd.first();
    while (m_laCmd.size() < toolwin::ToolKindCount) {
        auto *label = new QLabel(m_cbCoolbar);
        label->setObjectName(QStringLiteral("laCmd_%1").arg(m_laCmd.size()));
        label->setFont(model->font());
        label->setAlignment(model->alignment());
        m_laCmd << label;
    }
    for (int i = 1; i <= m_bands.size(); ++i) {
        QFrame *band = m_bands.at(i - 1);
        QLabel *label = m_laCmd.at(i - 1);
        band->hide();
        // Reparenting moves each label, label0 included, from the strip into its band.
        label->setParent(band);
        band->layout()->addWidget(label);
        // Each band is 6 pixels larger than its label in both directions, leaving room for the
        // frame and the layout margins.
        band->setFixedSize(forms::TwipsToPixels(kBandWidth) + 6, forms::TwipsToPixels(kBandHeight) + 6);
        label->setFixedSize(forms::TwipsToPixels(kBandWidth), forms::TwipsToPixels(kBandHeight));
        label->setText(toolwin::KindCaption(i - 1));
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        label->show();
    }
    m_coolbarPrepared = true;
}

QAction *frmMDI::KindMenuItem(int kind) const
{
    // An index out of range gives nullptr instead of asserting.
    return kind >= 0 && kind < m_kindItems.size() ? m_kindItems.at(kind) : nullptr;
}

QLabel *frmMDI::TaskLabel(int index) const
{
    return index >= 0 && index < m_laCmd.size() ? m_laCmd.at(index) : nullptr;
}

// Bands are numbered from 1 here: band 1 is kind 0. isHidden reports only an explicit hide, so a
// band shown for an open kind counts as visible even before the main window appears.
bool frmMDI::BandVisible(int band) const
{
    return band >= 1 && band <= m_bands.size() && !m_bands.at(band - 1)->isHidden();
}

QToolButton *frmMDI::Button(const QString &name) const
{
    // The search is by object name, such as "cmdEditor", and goes through all descendants.
    return findChild<QToolButton *>(name);
}

void frmMDI::kindButton_Click(int kind)
{
    // ClickAllowed ignores a click that comes within 1000 ticks of the previous one.
    if (!ClickAllowed())
        return;
    OpenKind(kind);
    forms::DoEvents();
}

void frmMDI::laCmd_Click(int index)
{
    // A label's index is its kind, so this finds the open window of that kind; without one,
    // nothing happens.
    frmContainer *container = ContainerOf(index);
    if (!container)
        return;
    // TabSwitching is set only while the window is raised, so activation code can tell a tab
    // switch apart.
    RURereza::TabSwitching = true;
    raiseContainer(container);
    RURereza::TabSwitching = false;
}

void frmMDI::showPopup(const QPoint &globalPos)
{
    // Check marks are refreshed first, so the menu shows the windows open at this moment.
    UpdateControlState();
    m_mnuPopUp->popup(globalPos);
}

void frmMDI::cboEvent_Click()
{
    const int index = m_cboEvent->currentIndex();
    // Resetting the box to index 0 below calls this method again; the index check makes that call
    // do nothing.
    if (index <= 0)
        return;
    QString t = m_cboEvent->currentText();
    // The command is the text after the first ":"; an entry without ":" is ignored.
    const int p = InStr(t, QStringLiteral(":"));
    if (p == 0)
        return;
    t = Mid(t, p + 1);
    bool done = false;
    // The keyword is matched case-insensitively anywhere in the command. For "Run:SHELL
    // notepad.exe", t is "SHELL notepad.exe", q is 1, and Mid(t, 7) is "notepad.exe".
    if (const int q = InStr(1, t, QStringLiteral("SHELL "), vbTextCompare); q > 0) {
        QString why;
        if (!sys::StartProgram(Mid(t, q + 6), sys::vbNormalFocus, &why))
            qCInfo(lcToolWin) << "action not started:" << why;
        done = true;
    } else if (const int q2 = InStr(1, t, QStringLiteral("SHELLEXECUTE "), vbTextCompare); q2 > 0) {
        QString why;
        if (!sys::ShellOpen(Mid(t, q2 + 13), &why))
            qCInfo(lcToolWin) << "action not opened:" << why;
        done = true;
    }
    // An entry with neither keyword stays selected.
    if (done)
        m_cboEvent->setCurrentIndex(0);
}

bool frmMDI::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        // qobject_cast gives null for anything that is not a label, so only the task labels match
        // the list.
        const bool onTaskBar = watched == m_fraEvent || watched == m_cbCoolbar ||
                               m_laCmd.contains(qobject_cast<QLabel *>(watched));
        // A right click on the task bar or on empty workspace opens the kind pop-up and is
        // consumed.
        if (me->button() == Qt::RightButton && (onTaskBar || watched == m_mdiArea->viewport())) {
            showPopup(me->globalPosition().toPoint());
            return true;
        }
        if (me->button() == Qt::LeftButton) {
            // A left click on a task label activates that kind's window; every other press goes on
            // to the base class.
            const int index = int(m_laCmd.indexOf(qobject_cast<QLabel *>(watched)));
            if (index >= 0) {
                laCmd_Click(index);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
