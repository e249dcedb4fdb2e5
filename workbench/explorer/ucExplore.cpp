// The explorer's frame: controls, layout, the members the shell calls, keys, container-menu commands, captions.
#include "workbench/explorer/ucExplore.h"
#include "workbench/shell/clFunc.h"

#include "controls/ucListBox.h"
#include "platform/forms/Twips.h"
#include "platform/text/TextHelpers.h"
#include "workbench/frmContainer.h"
#include "workbench/frmMDI.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QTimer>
#include <QToolBar>
#include <cmath>

using namespace vb;

Q_LOGGING_CATEGORY(lcExplorer, "talvo.explorer")

namespace {
// The comma expression turns the registration into a bool initializer, so the factory for
// "Talvo.ucExplore" is registered during static initialization.
const bool registered = (toolwin::RegisterDefaultToolControl(QStringLiteral("Talvo.ucExplore"), [] { return new ucExplore; }), true);
}

using namespace RURereza;

namespace {

// SetButtonColors compares cmdOpen's button color with this value to tell whether the colors are
// already applied.
constexpr QRgb ButtonFace = 0xE9E9E9;

// A function-local static: one opener shared by every explorer, built on first use and empty until
// setOpener assigns one.
ucExplore::Opener &opener()
{
    static ucExplore::Opener o;
    return o;
}

int px(double twips)
{
    return forms::TwipsToPixels(twips);
}
double tw(int pixels)
{
    return forms::PixelsToTwips(pixels);
}
// Sizes are clamped to at least one pixel, so a window smaller than a control's offset still gives
// valid geometry.
void place(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(px(left), px(top), std::max(1, px(width)), std::max(1, px(height)));
}
double topOf(const QWidget *w)
{
    return tw(w->y());
}
double leftOf(const QWidget *w)
{
    return tw(w->x());
}

// The control's background: a small woven texture, tiled.
QPixmap makeTexture()
{
    // Lines run every 6 pixels in two diagonal directions. The first loop starts at -57 and the
    // second runs to 112, so lines that begin outside the 55 by 57 tile still cross its corners.
    QPixmap pm(55, 57);
    pm.fill(QColor(0xE4, 0xE6, 0xEA));
    QPainter p(&pm);
    p.setPen(QColor(0xD8, 0xDB, 0xE1));
    for (int i = -57; i < 55; i += 6)
        p.drawLine(i, 0, i + 57, 57);
    p.setPen(QColor(0xEC, 0xEE, 0xF1));
    for (int i = 0; i < 112; i += 6)
        p.drawLine(i, 0, i - 57, 57);
    return pm;
}

} // namespace

void ucExplore::setOpener(Opener o)
{
    opener() = std::move(o);
}

void ucExplore::openIn(Tool tool, const QString &text)
{
    // A set opener replaces the main window entirely; without either one, the request is only
    // logged and nothing opens.
    if (opener()) {
        opener()(tool, text);
        return;
    }
    frmMDI *main = frmMDI::Instance();
    if (!main) {
        qCInfo(lcExplorer) << "no main window to open a tool window in";
        return;
    }
    switch (tool) {
    case Tool::Editor: main->RunDBEdit(text); break;
    case Tool::Grid: main->RunDBGrid(text); break;
    case Tool::Viewer: main->RunVwCode(text); break;
    case Tool::Help: main->RunNelgar(text); break;
    case Tool::Favr: main->RunFavr(text); break;
    }
}

// Order matters: Initialize comes last because it sets the lists' menus and calls
// ChangeConnection, so the controls must already exist.
ucExplore::ucExplore(QWidget *parent) : QWidget(parent), m_texture(makeTexture())
{
    setObjectName(QStringLiteral("ucExplore"));
    resize(px(10500), px(7000));
    buildControls();
    buildToolbar();
    wireLists();
    Initialize();
}

ucExplore::~ucExplore()
{
    // The connection is closed only when State() reports 1, that is, open.
    if (mConn.State() == 1)
        mConn.Close();
}

void ucExplore::buildControls()
{
    ucProc = new ucListBox(this);
    ucProc->setObjectName(QStringLiteral("ucProc"));
    ucTable = new ucListBox(this);
    ucTable->setObjectName(QStringLiteral("ucTable"));
    ucText = new ucListBox(this);
    ucText->setObjectName(QStringLiteral("ucText"));

    lblProc = new QLabel(QStringLiteral("Procedures:"), this);
    lblOpen = new QLabel(QStringLiteral("Object"), this);
    lblOpen->installEventFilter(this);
    QFont bold = lblOpen->font();
    bold.setBold(true);
    lblProc->setFont(bold);
    lblOpen->setFont(bold);

    auto button = [this](const char *name, const QString &caption, const QString &tip = QString()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    cmdOpen = button("cmdOpen", QStringLiteral("Open"), QStringLiteral("Open the shown object in its window"));
    cmdSeq = button("cmdSeq", QStringLiteral("Sequences"));
    cmdTrig = button("cmdTrig", QStringLiteral("Triggers"));
    cmdViews = button("cmdViews", QStringLiteral("Views"));
    cmdTbls = button("cmdTbls", QStringLiteral("Tables"));
    cmdPrev = button("cmdPrev", QStringLiteral("<"), QStringLiteral("Previous procedures list"));
    cmdBack = button("cmdBack", QStringLiteral(">"), QStringLiteral("Next procedures list"));
    cmdPrev->setEnabled(false);
    cmdBack->setEnabled(false);

    // The four table-list kinds are exclusive through this group, while optProc and optPack are
    // exclusive as siblings inside frm.
    auto *kinds = new QButtonGroup(this);
    auto option = [this, kinds](const char *name, const QString &caption) {
        auto *o = new QRadioButton(caption, this);
        o->setObjectName(QLatin1String(name));
        kinds->addButton(o);
        return o;
    };
    optTables = option("optTables", QStringLiteral("Tables"));
    optViews = option("optViews", QStringLiteral("Views"));
    optTriggers = option("optTriggers", QStringLiteral("Triggers"));
    optSeq = option("optSeq", QStringLiteral("Sequences"));
    optTables->setChecked(true);
    // Tracks the kind the table list shows; it starts on tables to match the checked option.
    m_shownKind = optTables;

    frm = new QFrame(this);
    frm->setObjectName(QStringLiteral("frm"));
    frm->setAutoFillBackground(true);
    QPalette pal = frm->palette();
    pal.setColor(QPalette::Window, QColor(0xE9, 0xE9, 0xE9));
    frm->setPalette(pal);
    optProc = new QRadioButton(QStringLiteral("Procedures"), frm);
    optProc->setObjectName(QStringLiteral("optProc"));
    optPack = new QRadioButton(QStringLiteral("Packages,Types"), frm);
    optPack->setObjectName(QStringLiteral("optPack"));
    optProc->setChecked(true);
    optProc->setGeometry(px(30), 0, px(1500), px(250));
    optPack->setGeometry(px(1560), 0, px(1900), px(250));
    frm->hide();
    optSeq->hide();
    cmdSeq->hide();

    chkMax = new QCheckBox(QStringLiteral("MAX"), this);
    chkMax->setObjectName(QStringLiteral("chkMax"));

    Frame = new QFrame(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setFrameShape(QFrame::Box);
    auto *stopLabel = new QLabel(QStringLiteral("[ Press button to stop ]"), Frame);
    stopLabel->move(px(100), px(60));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), Frame);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->move(px(2600), px(20));
    Frame->hide();

    // Tmr1 gives a 200 ms delay and tmr a 1500 ms delay; each handler stops its timer, so every
    // start acts once.
    Tmr1 = new QTimer(this);
    Tmr1->setInterval(200);
    tmr = new QTimer(this);
    tmr->setInterval(1500);

    // The design-time places; Resize and ToggleListHeight move what depends on the size.
    place(lblProc, 60, 450, 3000, 255);
    place(optTables, 3760, 430, 900, 270);
    place(optViews, 4700, 430, 900, 270);
    place(optTriggers, 5640, 430, 1000, 270);
    place(optSeq, 6680, 430, 1200, 270);
    place(ucProc, 60, 720, 3600, 2400);
    place(ucTable, 3720, 720, 5240, 2400);
    // Must follow the placing of ucProc, because setListHeights reads ucProc's top to place the
    // row below the lists.
    setListHeights(2400);
    place(Frame, 60, 450, 3600, 400);

    // toggled fires for the option being unchecked as well; testing on runs each handler once per
    // change.
    connect(optTables, &QRadioButton::toggled, this, [this](bool on) { if (on) optTables_Click(); });
    connect(optViews, &QRadioButton::toggled, this, [this](bool on) { if (on) optViews_Click(); });
    connect(optTriggers, &QRadioButton::toggled, this, [this](bool on) { if (on) optTriggers_Click(); });
    connect(optSeq, &QRadioButton::toggled, this, [this](bool on) { if (on) optSeq_Click(); });
    // mBusy keeps a refresh from starting while the explorer is already working.
    connect(optProc, &QRadioButton::toggled, this, [this](bool on) { if (on && !mBusy) RefreshProcList(); });
    connect(optPack, &QRadioButton::toggled, this, [this](bool on) { if (on && !mBusy) RefreshProcList(); });
    connect(cmdTbls, &QPushButton::clicked, this, &ucExplore::cmdTbls_Click);
    // Setting a radio button that is already checked emits no toggled signal, so a click on an
    // already chosen kind calls the handler directly; otherwise checking the option runs it
    // through toggled.
    auto pictureButton = [this](QPushButton *b, QRadioButton *o, void (ucExplore::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, o, handler] {
            if (o->isChecked())
                (this->*handler)();
            else
                o->setChecked(true);
        });
    };
    pictureButton(cmdViews, optViews, &ucExplore::optViews_Click);
    pictureButton(cmdTrig, optTriggers, &ucExplore::optTriggers_Click);
    pictureButton(cmdSeq, optSeq, &ucExplore::optSeq_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &ucExplore::cmdPrev_Click);
    connect(cmdBack, &QPushButton::clicked, this, &ucExplore::cmdBack_Click);
    connect(cmdOpen, &QPushButton::clicked, this, &ucExplore::cmdOpen_Click);
    connect(chkMax, &QCheckBox::clicked, this, &ucExplore::chkMax_Click);
    // Cancel only clears mSearchRunning; it stops nothing by itself.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { mSearchRunning = false; });
    connect(Tmr1, &QTimer::timeout, this, &ucExplore::Tmr1_Timer);
    // Fires once, 1.5 s after a start, and checks the clipboard with no previous text.
    connect(tmr, &QTimer::timeout, this, [this] {
        tmr->stop();
        CheckClipboardProject(QString());
    });
}

// Initialize: the lists' menus, the wizard library, and the choice of the connection (opened by Show).
void ucExplore::Initialize()
{
    // ErrStage is updated before each step, naming the step in progress.
    ErrStage = QStringLiteral("Init Controls:");
    ucProc->OnOffMenu(QStringLiteral("List"), false);
    ucTable->OnOffMenu(QStringLiteral("List"), false);
    ucText->OnOffMenu(QStringLiteral("Text"), false);
    mSkipDblClick = false;
    // The connection fields are cleared before ChangeConnection with an empty text picks the
    // connection.
    mConnect.clear();
    mServer.clear();
    mDataBase.clear();
    mFindHistory.clear();
    mKind.clear();
    ErrStage = QStringLiteral("ChgDB:");
    ChangeConnection(QString());
}

void ucExplore::Start()
{
    ucProc->iColor = 13493739;
    ucTable->iColor = 13493739;
    // The container shows its control before it calls Start and names its window; the connect waits for both.
    m_started = true;
    // If showEvent came before Start and deferred the connect, it runs now; otherwise the show
    // will do it.
    if (m_showPending) {
        m_showPending = false;
        ConnectOnShow();
    }
}

void ucExplore::Set_Focus()
{
    // Focus is not set here; it is moved 200 ms later by Tmr1_Timer.
    Tmr1->start();
}

// The start timer's tick: the focus to the procedure list, then the start action a container menu left waiting.
void ucExplore::Tmr1_Timer()
{
    Tmr1->stop();
    ucProc->setFocus();
    const qint64 code = ExplorerStartCode;
    // The code is reset before it is checked, so it runs at most once and a code outside 1 to 5 is
    // dropped. For example, code 2 maps to commands[1] = 10, and ofMenu(10) runs the runner
    // wizard.
    ExplorerStartCode = 0;
    static const qint32 commands[] = {9, 10, 8, 1, 4}; // codes 1 to 5
    if (code < 1 || code > 5)
        return;
    qint32 n = commands[code - 1];
    ofMenu(n);
}

void ucExplore::ofWnd(qint32 &)
{
    mHosted = true;
    // The width is the host's width in twips less 200: a 10000-twip host gives 9800 twips.
    if (QWidget *parent = ParentForm())
        resize(px(tw(parent->width()) - 200), height());
}

void ucExplore::PutDBParams()
{
    // Copies the explorer's own connection into the shell's shared globals and clears
    // OpenObjectKind.
    ServerVersion = mVersion;
    ConnectString = mConnect;
    CurServer = mServer;
    CurDatabase = mDataBase;
    ProfileKind = mKind;
    OpenObjectKind.clear();
}

void ucExplore::SetCaption(QString &server, QString &database)
{
    if (frmMDI *main = frmMDI::Instance())
        main->setWindowTitle(mKind == QLatin1String("ORACLE") ? QStringLiteral("Ostrel") : QStringLiteral("Talvo"));
    m_parentCaption = QStringLiteral("DataBase Explorer  Server: ") + server + QStringLiteral("     DataBase: ") + database;
    if (QWidget *parent = ParentForm())
        parent->setWindowTitle(m_parentCaption);
    // Processing events lets the new titles show before the caller goes on.
    QCoreApplication::processEvents();
}

QString ucExplore::ParentCaption() const
{
    if (QWidget *parent = ParentForm())
        return parent->windowTitle();
    return m_parentCaption;
}

// Unknown codes do nothing. Code 6 empties three caches so the refresh queries the catalogue
// again; code 7 reconnects and returns the table list to tables.
void ucExplore::ofMenu(qint32 &n)
{
    switch (n) {
    case 0: ShowObjectHelp(); break;
    case 2: ViewObjectCode(); break;
    case 3: DebugObject(); break;
    case 5: DropOrRename(false); break;
    case 1: CheckObjectNames(); break;
    case 4: ToolbarClick(QStringLiteral("qAnalyzer")); break;
    case 6:
        mProcList.clear();
        ProcListCache.clear();
        mTableList.clear();
        RefreshProcList();
        break;
    case 7:
        ChangeConnection(QString());
        optTables->setChecked(true);
        break;
    case 8: RunFavouritesWizard(); break;
    case 9: FindInTexts(); break;
    case 10: RunRunnerWizard(QString()); break;
    default: break;
    }
}

QWidget *ucExplore::ParentForm() const
{
    // Null when there is no host or the host is not a widget.
    return qobject_cast<QWidget *>(toolwin::HostOf(this));
}

void ucExplore::UnloadParent()
{
    // m_unloaded is set at once, while the close is queued with a zero-delay timer so it runs
    // after the current call returns.
    m_unloaded = true;
    if (QWidget *parent = ParentForm())
        QTimer::singleShot(0, parent, &QWidget::close);
}

// ---------------------------------------------------------------------------------------------- layout

void ucExplore::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resize resizes this widget, which raises resizeEvent again; m_inResize stops that recursion.
    if (!m_inResize)
        Resize();
}

void ucExplore::Resize()
{
    m_inResize = true;
    // Set before the early return too, so gWdt is current even on the maximizing pass.
    gWdt = qint32(std::nearbyint(tw(width())));
    // StartMaximized is consumed once; that pass only maximizes the parent and lays nothing out.
    if (StartMaximized) {
        StartMaximized = false;
        if (QWidget *parent = ParentForm())
            parent->showMaximized();
        m_inResize = false;
        return;
    }
    SetButtonColors();
    if (QWidget *parent = ParentForm()) {
        // A container takes twips through Width and Height; any other host is resized in pixels to
        // the same 7000 by 5000 twip minimum.
        if (auto *container = qobject_cast<frmContainer *>(parent)) {
            if (container->Width() < 7000)
                container->setWidth(7000);
            if (container->Height() < 5000)
                container->setHeight(5000);
        } else {
            parent->resize(std::max(parent->width(), px(7000)), std::max(parent->height(), px(5000)));
        }
        // Hosted, the control is 100 twips wider and 400 twips shorter than its parent: a 9000 by
        // 6000 twip parent gives 9100 by 5600.
        if (mHosted)
            resize(px(tw(parent->width()) + 100), px(tw(parent->height()) - 400));
    }
    gWdt = qint32(std::nearbyint(tw(width())));
    const double W = tw(width());
    const double H = tw(height());
    // ucText ends 200 twips short of the right edge and 160 twips above the bottom; ucTable ends
    // 40 twips from the right.
    ucText->resize(std::max(1, px(W - 200)), std::max(1, px(H - topOf(ucText) - 160)));
    ucTable->resize(std::max(1, px(W - leftOf(ucTable) - 40)), ucTable->height());
    if (tlbr)
        tlbr->resize(width(), tlbr->sizeHint().height());
    m_inResize = false;
}

void ucExplore::SetButtonColors()
{
    // Once cmdOpen has the face color, the palettes are not set again on later resizes.
    if (cmdOpen->palette().color(QPalette::Button) == QColor(ButtonFace))
        return;
    for (QWidget *w : {static_cast<QWidget *>(cmdOpen), static_cast<QWidget *>(cmdSeq), static_cast<QWidget *>(cmdTbls),
                       static_cast<QWidget *>(cmdTrig), static_cast<QWidget *>(cmdViews)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Button, QColor(ButtonFace));
        w->setPalette(pal);
    }
    if (QWidget *parent = ParentForm()) {
        QPalette pal = parent->palette();
        pal.setColor(QPalette::Window, QColor(ButtonFace));
        parent->setPalette(pal);
    }
}

void ucExplore::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The texture is drawn every 600 twips, at most 200 tiles in each direction.
    const int step = px(600);
    for (int col = 0, x = 0; col < 200 && x < width(); ++col, x += step)
        for (int row = 0, y = 0; row < 200 && y < height(); ++row, y += step)
            p.drawPixmap(x, y, m_texture);
}

// The list heights and what stands below them.
void ucExplore::setListHeights(double h)
{
    // Everything below the lists is anchored at the lists' bottom, h + top: buttons 90 twips
    // lower, labels 120 lower, and ucText 435 lower. With top 720 and h 2400, the buttons sit at
    // 3210, and ucText starts at 3555 with a height of at least 300.
    ucProc->resize(ucProc->width(), px(h));
    ucTable->resize(ucTable->width(), px(h));
    const double top = topOf(ucProc);
    place(cmdOpen, 60, h + top + 90, 900, 330);
    place(cmdPrev, 1000, h + top + 90, 330, 330);
    place(cmdBack, 1360, h + top + 90, 330, 330);
    place(lblOpen, 1800, h + top + 120, 3000, 270);
    place(chkMax, 4850, h + top + 120, 900, 270);
    place(cmdTbls, 5750, h + top + 90, 900, 330);
    place(cmdViews, 6690, h + top + 90, 900, 330);
    place(cmdTrig, 7630, h + top + 90, 900, 330);
    place(cmdSeq, 8570, h + top + 90, 1100, 330);
    place(ucText, 60, h + top + 435, tw(width()) - 200, std::max(300.0, tw(height()) - (h + top + 435) - 160));
}

void ucExplore::ShowPanePicture()
{
    const QString picture = NextGalleryPicture();
    if (!picture.isEmpty())
        ucText->SetPicture(picture);
}

// ------------------------------------------------------------------------------------------------ keys

bool ucExplore::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the label is consumed and never reaches it.
    if (watched == lblOpen && event->type() == QEvent::MouseButtonDblClick) {
        lblOpen_DblClick();
        return true;
    }
    // The lists keep their keys; the explorer's own keys are seen on the way.
    if (event->type() == QEvent::KeyPress && watched != lblOpen) {
        const auto *ke = static_cast<QKeyEvent *>(event);
        const int key = ke->key();
        // A key from a child of either list counts as coming from that list.
        const bool inList = watched == ucProc || watched == ucTable || ucProc->isAncestorOf(qobject_cast<QWidget *>(watched)) ||
                            ucTable->isAncestorOf(qobject_cast<QWidget *>(watched));
        // F4 opens the object from anywhere; Ctrl+Enter opens it only from a list.
        if (key == Qt::Key_F4 || (inList && (ke->modifiers() & Qt::ControlModifier) &&
                                  (key == Qt::Key_Return || key == Qt::Key_Enter))) {
            OpenObject();
            return true;
        }
        if (key == Qt::Key_F1) {
            ShowObjectHelp();
            return true;
        }
        // Drop and rename keys act only inside the lists, while F1 works anywhere.
        if (inList && (key == Qt::Key_Delete || key == Qt::Key_F8)) {
            DropOrRename(false);
            return true;
        }
        if (inList && key == Qt::Key_F6) {
            DropOrRename(true);
            return true;
        }
        // F2, F3 and F7 act but are not consumed, so the watched object still receives the key.
        if (key == Qt::Key_F2)
            RunSaveProcHook();
        else if (key == Qt::Key_F3)
            ShowInFileViewer(false);
        else if (key == Qt::Key_F7)
            FindInTexts();
    }
    return QWidget::eventFilter(watched, event);
}


// -------------------------------------------------------------------------------------------- toolbar

QToolButton *ucExplore::ToolButton(const QString &key) const
{
    // Looks the button up by object name; null when there is no toolbar or no such button.
    return tlbr ? tlbr->findChild<QToolButton *>(key) : nullptr;
}
