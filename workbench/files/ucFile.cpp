/*
 * Implements a file-browser pane: a directory list (ucMast), a file list (ucLeft) and a details
 * list (ucDet), with a toolbar, pop-up panels and timers. The constructor builds and wires the
 * controls, and Start resets the shared state st, fills the filter combo and puts start folders or
 * drives into ucDet. OpenPath records the previous folder, scans the new one through ScanDir and
 * fills the lists, emitting ChgDir at the end. ScanDir hands st and the pane to a DirWalker, and
 * the methods in the walker-host section supply its event pumping, progress count, cancel state,
 * messages and menus. ExecOp dispatches numbered operations, and it sends operations this build
 * lacks to notInThisBuild, which records them.
 */
#include "workbench/files/ucFile.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/text/TextFiles.h"
#include "workbench/files/CopyOneFile.h"
#include "workbench/files/FilePanels.h"
#include "workbench/files/PictSheetView.h"
#include "workbench/files/SlideShow.h"
#include "workbench/files/TreeText.h"
#include "workbench/files/FolderHistory.h"
#include "workbench/files/PaneUtils.h"
#include "workbench/files/ucFiles.h"
#include "workbench/shell/PopupMenu.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"
#include "workbench/toolwin/ToolControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

Q_LOGGING_CATEGORY(lcFilePane, "talvo.files.pane")

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Layout sizes in this file are written in twips and converted here to pixels.
int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

// Builds a four-character prefix: char 4, a one-digit icon number, char 4 and a space. That is why
// the directory menu takes the name with mid(4).
QString iconMark(int n)
{
    return QChar(4) + QString::number(n) + QChar(4) + QLatin1Char(' ');
}

// Tool buttons take no focus, so clicking them leaves focus, and with it st.iActList, on the list
// in use.
QToolButton *toolButton(QWidget *parent, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton *panelButton(QWidget *parent, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

ucFile::ucFile(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    popupMenu = [](const QString &items, bool mode) { return RURereza::ShowPopupMenu(items, mode); };
    // One static clock is shared by every pane and starts on its first call.
    tickCount = [] {
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        return clock.elapsed() + 1000000; // far from 0, so the first switch is taken
    };
    buildControls();
    wireMore();
    resize(px(9000), px(7000));
}

ucFile::~ucFile()
{
    // The info line loses its focus while the children go; its filter must not reach this pane then.
    delete findChild<QObject *>(QStringLiteral("infoLineFilter"), Qt::FindDirectChildrenOnly);
}

void ucFile::buildControls()
{
    ucMast = new ucListBox(this);
    ucLeft = new ucListBox(this);
    ucDet = new ucListBox(this);
    ucMast->setObjectName(QStringLiteral("ucMast"));
    ucLeft->setObjectName(QStringLiteral("ucLeft"));
    ucDet->setObjectName(QStringLiteral("ucDet"));
    txtInfo = new QLineEdit(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setReadOnly(true);
    lvDir = toolButton(this, QStringLiteral("D"),
                       QStringLiteral("Put into ClipBoard Directory or FileName ( when some symbols selected)"));
    lvRun = toolButton(this, QStringLiteral("\u25B6"), QStringLiteral("Execute file"));

    Image1 = new QWidget(this);
    cmdPanel = toolButton(Image1, QStringLiteral("\u25EB"), QStringLiteral("Two panels mode (Ctrl-F1)"));
    cmdFind = toolButton(Image1, QStringLiteral("Fnd"), QStringLiteral("Search substring within files (Alt-F7)"));
    cmbExt = new QComboBox(Image1);
    cmbExt->setObjectName(QStringLiteral("cmbExt"));
    cmbExt->setFocusPolicy(Qt::ClickFocus);
    lvUpHist = toolButton(Image1, QStringLiteral("\u2191"), QStringLiteral("Directories history"));
    cmdDel = toolButton(Image1, QStringLiteral("\u2715"), QStringLiteral("Delete file"));
    cmdRefresh = toolButton(Image1, QStringLiteral("\u21BB"), QStringLiteral("Refresh (F2)"));
    cmdCopy = toolButton(Image1, QStringLiteral("Cp"), QStringLiteral("Copy files and others operations (F5)"));
    cmdOEM = toolButton(Image1, QStringLiteral("OEM"), QStringLiteral("View like OEM"));
    cmdShow = toolButton(Image1, QStringLiteral("\u25A3"), QStringLiteral("Exec Picture Show or play music files"));
    cmdUc = toolButton(Image1, QStringLiteral("\u2261"), QStringLiteral("Switch All subdirectories \\ Only current subdirectory"));
    cmdUc->setAutoFillBackground(true);
    cmdRun = toolButton(Image1, QStringLiteral("\u25B7"), QStringLiteral("Execute file"));
    cmdEditor = toolButton(Image1, QStringLiteral("\u270E"), QStringLiteral("TSQL Editor (F4)"));
    LvOper = toolButton(this, QStringLiteral("Operations"), QStringLiteral("Operations (F9)"));
    LvFlt = toolButton(this, QStringLiteral("Filter"), QStringLiteral("Filter parameters"));
    LvDir1 = toolButton(this, QStringLiteral("Dirs"), QStringLiteral("Directories"));

    Frame4 = new QFrame(this);
    Frame4->setFrameShape(QFrame::Box);
    Frame4->setAutoFillBackground(true);
    cmdOpen = panelButton(Frame4, QStringLiteral("Open Directory..."));
    cmbDrives = new QComboBox(Frame4);
    cmdFvr = panelButton(Frame4, QStringLiteral("User defined directories"));
    LvFavr = panelButton(Frame4, QStringLiteral("Favourite directories"));
    cmdHist = panelButton(Frame4, QStringLiteral("Directories History"));
    cmdHistory = panelButton(Frame4, QStringLiteral("Files History"));
    LvProject = panelButton(Frame4, QStringLiteral("Find Project\\Directory..."));
    {
        // Frame4 controls stack 380 twips apart from y 60. After the seven controls y is 2720, so
        // the frame is 2780 twips high.
        int y = 60;
        for (QWidget *w : {static_cast<QWidget *>(cmdOpen), static_cast<QWidget *>(cmbDrives),
                           static_cast<QWidget *>(cmdFvr), static_cast<QWidget *>(LvFavr), static_cast<QWidget *>(cmdHist),
                           static_cast<QWidget *>(cmdHistory), static_cast<QWidget *>(LvProject)}) {
            w->setGeometry(px(60), px(y), px(2880), px(330));
            y += 380;
        }
        Frame4->resize(px(3000), px(y + 60));
    }

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setAutoFillBackground(true);
    auto *label1 = new QLabel(QStringLiteral("Filter parameters:"), Frame1);
    label1->setGeometry(px(60), px(40), px(2500), px(260));
    cmbFilter = new QComboBox(Frame1);
    cmbFilter->setObjectName(QStringLiteral("cmbFilter"));
    cmbFilter->setEditable(true);
    cmbFilter->setToolTip(QStringLiteral("Double click an item or Input Value1,...,ValueN"));
    cmbFilter->setGeometry(px(60), px(320), px(3800), px(330));
    chkAll = new QCheckBox(QStringLiteral("With full Refresh"), Frame1);
    chkAll->setToolTip(QStringLiteral("Scan all files anew \\ Filter only from current files list"));
    chkAll->setGeometry(px(60), px(700), px(2600), px(300));
    LvFilter = panelButton(Frame1, QStringLiteral("Filter"));
    LvFilter->setGeometry(px(2800), px(680), px(1060), px(330));
    Frame1->resize(px(3960), px(1100));

    frm = new OperPanel(this);
    Frame2 = new RowPanel(
        {QStringLiteral("Copy..."), QStringLiteral("Move..."), QStringLiteral("To ClipBoard"), QStringLiteral("Paste"),
         QStringLiteral("Attributes..."), QStringLiteral("Cart..."), QStringLiteral("Copy history")},
        {QStringLiteral("Copy current\\selected file(s) or directory(ies)"),
         QStringLiteral("Move current\\selected file(s) or directory(ies)"),
         QStringLiteral("Copy current\\selected file(s) to ClipBoard"), QStringLiteral("Paste files from ClipBoard"),
         QStringLiteral("Set current\\selected file(s) Attributes"),
         QStringLiteral("Add files to Cart and other operations"),
         QStringLiteral("Whole directories history of files copiyng")},
        this);
    Frame3 = new RowPanel({QStringLiteral("Play Picture show or music..."), QStringLiteral("Music functions..."),
                           QStringLiteral("Picture functions..."), QStringLiteral("Scan list of pictures")},
                          {QStringLiteral("Play all\\selected jpg,bmp,mp3,m3u..."),
                           QStringLiteral("Music file directories and others..."),
                           QStringLiteral("Picture file directories and others..."),
                           QStringLiteral("Scan and show All\\Selected pictures")},
                          this);

    Frame = new QFrame(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setFrameShape(QFrame::Box);
    Frame->setAutoFillBackground(true);
    pic = new QLabel(Frame);
    pic->setObjectName(QStringLiteral("pic"));
    img = new QLabel(Frame);
    img->setObjectName(QStringLiteral("img"));
    img->hide();
    Frame->hide();
    Frame->installEventFilter(this);

    frmCancel = new QFrame(this);
    frmCancel->setFrameShape(QFrame::Box);
    frmCancel->setAutoFillBackground(true);
    frmCancel->setToolTip(QStringLiteral("Execute dialog"));
    cmdCncl = panelButton(frmCancel, QStringLiteral("Cancel"));
    lblCan = new QLabel(frmCancel);
    lblCan->setProperty("tag", 0);
    lblCaption = new QLabel(frmCancel);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblItem = new QLabel(frmCancel);
    lblItem->setObjectName(QStringLiteral("lblItem"));
    lblAnim = new QLabel(frmCancel);
    lblAnim->hide();
    cmdCncl->setGeometry(px(60), px(60), px(1200), px(360));
    lblCan->setGeometry(px(1320), px(60), px(1500), px(360));
    frmCancel->resize(px(2900), px(480));

    // Every pop-up panel starts hidden. frm_LostFocus later hides all of them except frmCancel.
    for (QWidget *w : {static_cast<QWidget *>(Frame4), static_cast<QWidget *>(Frame1), static_cast<QWidget *>(frm),
                       static_cast<QWidget *>(Frame2), static_cast<QWidget *>(Frame3), static_cast<QWidget *>(frmCancel)})
        w->hide();

    // The timers are only created and connected here; nothing in this constructor starts them.
    tmr = new QTimer(this);
    tmr->setInterval(600);
    Tmr1 = new QTimer(this);
    Tmr1->setInterval(700);
    tmr2 = new QTimer(this);
    tmr2->setInterval(200);
    connect(tmr, &QTimer::timeout, this, &ucFile::tmr_Timer);
    connect(Tmr1, &QTimer::timeout, this, &ucFile::Tmr1_Timer);
    connect(tmr2, &QTimer::timeout, this, &ucFile::tmr2_Timer);

    connect(cmdPanel, &QToolButton::clicked, this, [this] {
        frm_LostFocus();
        emit SwitchPan();
    });
    connect(cmdFind, &QToolButton::clicked, this, &ucFile::cmdFind_Click);
    connect(lvUpHist, &QToolButton::clicked, this, &ucFile::cmdHist_Click);
    // Both mode fields are cleared so the delete is not read as part of an operation left in
    // progress.
    connect(cmdDel, &QToolButton::clicked, this, [this] {
        st.iOpMode = 0;
        st.iActMode = 0;
        cmdDel_Click();
    });
    connect(cmdRefresh, &QToolButton::clicked, this, &ucFile::cmdRefresh_Click);
    connect(cmdCopy, &QToolButton::clicked, this, &ucFile::cmdCopy_Click);
    // Mode 99 is set only for the duration of the view call and then restored to 0.
    connect(cmdOEM, &QToolButton::clicked, this, [this] {
        st.iActMode = 99;
        ExecOp(17, false);
        st.iActMode = 0;
    });
    connect(cmdShow, &QToolButton::clicked, this, &ucFile::cmdShow_Click);
    connect(cmdUc, &QToolButton::clicked, this, &ucFile::cmdUc_Click);
    connect(cmdRun, &QToolButton::clicked, this, [this] {
        if (Pict->isVisible())
            Pict_DblClick(1);
        else
            notInThisBuild(QStringLiteral("Execute file"));
    });
    connect(lvRun, &QToolButton::clicked, this, [this] {
        StopShow();
        QString none;
        RunCommand(none);
    });
    connect(cmdEditor, &QToolButton::clicked, this, [this] {
        StopShow();
        notInThisBuild(QStringLiteral("TSQL Editor"));
    });
    connect(lvDir, &QToolButton::clicked, this, &ucFile::lvDir_Click);
    connect(LvOper, &QToolButton::clicked, this, &ucFile::LvOper_Click);
    connect(LvFlt, &QToolButton::clicked, this, &ucFile::showFilterPanel);
    connect(LvDir1, &QToolButton::clicked, this, &ucFile::showDirPanel);
    connect(cmdOpen, &QPushButton::clicked, this, &ucFile::cmdOpen_Click);
    connect(cmdFvr, &QPushButton::clicked, this, [this] { notInThisBuild(QStringLiteral("User defined directories")); });
    connect(LvFavr, &QPushButton::clicked, this, &ucFile::LvFavr_Click);
    connect(LvProject, &QPushButton::clicked, this, [this] {
        frm_LostFocus();
        const QString kind = modal::InputBox(QStringLiteral("Input Project File's extention [or substr*]:"),
                                             QStringLiteral("File's extention"), QStringLiteral("vbp"));
        if (!kind.isEmpty())
            ShowRecentFolders(kind);
    });
    connect(cmdHist, &QPushButton::clicked, this, &ucFile::cmdHist_Click);
    connect(cmdHistory, &QPushButton::clicked, this, &ucFile::cmdHistory_Click);
    connect(cmbDrives, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbDrives_Click(); });
    connect(cmbExt, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbExt_Click(); });
    connect(LvFilter, &QPushButton::clicked, this, [this] { ApplyFilter(0); });
    connect(chkAll, &QCheckBox::clicked, this, [this] {
        if (Frame1->isVisible())
            cmbFilter->setFocus();
    });
    connect(cmdCncl, &QPushButton::clicked, this, [this] {
        st.bCancel = true;
        // The panel stands over a running show too: its Cancel ends the show at the next tick.
        if (m_show->enabled)
            m_show->bShowStop = true;
    });
    // frm hover and click both go to OperPanelHit, with 0 for a move and 1 for a click. Only
    // button 1 counts as a click, the same as in the two row panels.
    connect(frm, &OperPanel::MouseMove, this, [this](int, double x, double y) { OperPanelHit(0, x, y); });
    connect(frm, &OperPanel::MouseUp, this, [this](int button, double x, double y) {
        if (button == 1)
            OperPanelHit(1, x, y);
    });
    connect(Frame2, &RowPanel::MouseMove, this, [this](double x, double y) { CopyPanelRow(false, x, y); });
    connect(Frame2, &RowPanel::MouseUp, this, [this](int b, double x, double y) {
        if (b == 1)
            CopyPanelRow(true, x, y);
    });
    connect(Frame3, &RowPanel::MouseMove, this, [this](double x, double y) { ShowPanelRow(false, x, y); });
    connect(Frame3, &RowPanel::MouseUp, this, [this](int b, double x, double y) {
        if (b == 1)
            ShowPanelRow(true, x, y);
    });

    connect(ucLeft, &ucListBox::Click, this, [this] {
        StopShow();
        FileSelected(true);
    });
    connect(ucLeft, &ucListBox::DblClick, this, &ucFile::ucLeft_DblClick);
    connect(ucMast, &ucListBox::DblClick, this, &ucFile::ucMast_DblClick);
    connect(ucMast, &ucListBox::Click, this, [this] {
        ShowDirPath();
    });
    connect(ucDet, &ucListBox::DblClick, this, &ucFile::ucDet_DblClick);
    connect(ucDet, &ucListBox::Click, this, &ucFile::ucDet_Click);
    // The file list's UpdateString opens the file menu from script 17. The answers map as follows:
    // 1 properties, 3 comments, 5 delete, 9 an action driven by DBFiles.nlg, 4 rename via ExecOp
    // 2, 7 open-with via ExecOp 5, and 8 the operations panel. Another non-empty answer is
    // reported, and an empty answer, meaning the menu was cancelled, does nothing.
    connect(ucLeft, &ucListBox::UpdateString, this, [this](int, const QString &) {
        const QString a = menu(RURereza::GetScript(17));
        if (a == QLatin1String("1")) {
            FileProperties();
        } else if (a == QLatin1String("3")) {
            CommentFiles(2, QString());
        } else if (a == QLatin1String("5")) {
            st.iOpMode = 0;
            st.iActMode = 0;
            cmdDel_Click();
        } else if (a == QLatin1String("9")) {
            st.iActMode = 0;
            FileAction(ProgramFolder::file(QStringLiteral("DBFiles.nlg")));
        } else if (a == QLatin1String("4"))
            ExecOp(2, false);
        else if (a == QLatin1String("7"))
            ExecOp(5, false);
        else if (a == QLatin1String("8"))
            LvOper_Click();
        else if (!a.isEmpty())
            notInThisBuild(QStringLiteral("File menu item ") + a);
    });
    connect(ucMast, &ucListBox::UpdateString, this, [this](int, const QString &) {
        const QString a = menu(RURereza::GetScript(18));
        const QString line = ucMast->List(ucMast->ListIndex());
        // Only lines carrying an icon mark name an entry. For example, an iconMark(1) line "\x04"
        // "1" "\x04" " sub" gives st.sCurDir + "sub".
        const QString entry = line.startsWith(QChar(4)) ? st.sCurDir + line.mid(4) : QString();
        if (a == QLatin1String("1")) {
            if (!entry.isEmpty())
                ShowProperties(entry);
        } else if (a == QLatin1String("2")) {
            // Answer 2 uses the root of the current folder, up to and including its first "/". For
            // example, "C:/a/b/" gives "C:/".
            ShowProperties(st.sCurDir.left(st.sCurDir.indexOf(QLatin1Char('/')) + 1));
        } else if (a == QLatin1String("3")) {
            if (!entry.isEmpty())
                CommentFiles(2, entry + QStringLiteral("/*.*"));
        } else if (a == QLatin1String("6")) {
            st.iOpMode = 0;
            st.iActMode = 0;
            // iActList 1 points the delete at the directory list rather than at the file list.
            st.iActList = 1;
            cmdDel_Click();
        } else if (a == QLatin1String("4"))
            ExecOp(2, false);
        else if (a == QLatin1String("5"))
            ExecOp(3, false);
        else if (!a.isEmpty())
            notInThisBuild(QStringLiteral("Directory menu item ") + a);
    });
    for (QWidget *w : {static_cast<QWidget *>(ucMast), static_cast<QWidget *>(ucLeft), static_cast<QWidget *>(ucDet),
                       static_cast<QWidget *>(cmbFilter), static_cast<QWidget *>(cmbExt)})
        w->installEventFilter(this);
    buildPict();
    // The inner widgets of the three lists also get the filter, so focus and keys arriving at them
    // reach eventFilter. This runs after buildPict, so the picture sheet exists by then.
    const auto children = findChildren<QWidget *>();
    for (QWidget *w : children)
        if (w->parent() == ucMast || w->parent() == ucLeft || w->parent() == ucDet)
            w->installEventFilter(this);
}

// The directory list takes 35% of the width and the file list the rest, both 35% of the height
// from 550 twips, with the details list below. For example, at H 7000 the lists are 2450 high,
// ucDet starts at 3050 and is max(300, 3510) = 3510 high.
void ucFile::layoutControls()
{
    const double W = forms::PixelsToTwips(width());
    const double H = forms::PixelsToTwips(height());
    ucMast->setGeometry(px(100), px(550), px(W * 0.35), px(H * 0.35));
    ucLeft->setGeometry(px(W * 0.35 + 110), px(550), px(W * 0.65 - 200), px(H * 0.35));
    const double top = 550 + H * 0.35 + 50;
    ucDet->setGeometry(px(100), px(top), px(W - 190), px(qMax(300.0, H - (550 + H * 0.35 + 490))));
    txtInfo->setGeometry(px(400), px(H - 320), px(qMax(300.0, W - 850)), px(290));
    lvDir->setGeometry(px(100), txtInfo->y(), px(280), px(290));
    lvRun->setGeometry(txtInfo->x() + txtInfo->width() + px(50), txtInfo->y(), px(280), px(290));
    // The toolbar band above 550 twips.
    Image1->setGeometry(px(100), px(60), px(6300), px(420));
    // Toolbar items are placed left to right inside Image1 by a running x. cmbExt follows the
    // first two buttons, and the OEM button is 600 twips wide rather than 420.
    int x = 0;
    for (QWidget *b : {static_cast<QWidget *>(cmdPanel), static_cast<QWidget *>(cmdFind)}) {
        b->setGeometry(x, 0, px(420), px(420));
        x += px(440);
    }
    cmbExt->setGeometry(x, px(30), px(1100), px(360));
    x += px(1140);
    for (QWidget *b : {static_cast<QWidget *>(lvUpHist), static_cast<QWidget *>(cmdDel), static_cast<QWidget *>(cmdRefresh),
                       static_cast<QWidget *>(cmdCopy), static_cast<QWidget *>(cmdOEM), static_cast<QWidget *>(cmdShow),
                       static_cast<QWidget *>(cmdUc), static_cast<QWidget *>(cmdRun), static_cast<QWidget *>(cmdEditor)}) {
        b->setGeometry(x, 0, px(b == cmdOEM ? 600 : 420), px(420));
        x += b->width() + px(20);
    }
    // The three caption buttons are placed to the right of Image1, each after the one before.
    LvOper->setGeometry(Image1->x() + Image1->width() + px(60), px(60), px(1200), px(420));
    LvFlt->setGeometry(LvOper->x() + LvOper->width() + px(40), px(60), px(800), px(420));
    LvDir1->setGeometry(LvFlt->x() + LvFlt->width() + px(40), px(60), px(700), px(420));
}

void ucFile::resizeEvent(QResizeEvent *)
{
    layoutControls();
    // The picture sheet is re-placed only when it exists and is showing.
    if (Pict && Pict->isVisible())
        placeSheet();
}

void ucFile::showEvent(QShowEvent *)
{
    // Grids are set only while the directory list holds fewer than two items, so later shows keep
    // the lists' content.
    if (ucMast->ListCount() < 2) {
        ucMast->sGrid(QStringLiteral("FILE"));
        ucLeft->sGrid(QStringLiteral("FILE"));
        ucDet->sGrid(QStringLiteral("TXT"));
        cmdUcTag = QStringLiteral("0");
    }
}

void ucFile::mousePressEvent(QMouseEvent *event)
{
    frm_LostFocus();
    QWidget::mousePressEvent(event);
}

bool ucFile::eventFilter(QObject *watched, QEvent *event)
{
    // Picture-sheet events are handled first. Whatever pictEvent takes is consumed before the
    // pane's own handling.
    if (pictEvent(watched, event))
        return true;
    if (watched == Frame && event->type() == QEvent::MouseButtonDblClick) {
        ToggleLayout();
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        // Focus can land on an inner widget, so the parent chain is climbed to find the owning
        // list. Mast gives 1, the file list 2 and details 3, and only the first two close the
        // pop-up panels.
        QObject *o = watched;
        while (o && o != ucMast && o != ucLeft && o != ucDet)
            o = o->parent();
        if (o == ucMast || o == ucLeft) {
            setActiveList(o == ucMast ? 1 : 2);
            frm_LostFocus();
        } else if (o == ucDet) {
            setActiveList(3);
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const int code = forms::KeyCode(*k);
        // F1 to F10, Insert and Delete are taken from any filtered widget and sent to KeyDown, so
        // the lists never act on them themselves.
        const bool paneKey = (code >= forms::vbKeyF1 && code <= forms::vbKeyF10) || code == forms::vbKeyInsert
                             || code == forms::vbKeyDelete;
        if (paneKey) {
            KeyDown(code, forms::KeyShift(*k));
            return true;
        }
        if (watched == cmbFilter && (code == forms::vbKeyReturn)) {
            ApplyFilter(0);
            return true;
        }
        // Typed text in cmbExt is consumed, so the combo's own type-ahead never runs.
        if (watched == cmbExt && !k->text().isEmpty()) {
            cmbExt_KeyPress(k->text().at(0).unicode());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ucFile::keyPressEvent(QKeyEvent *event)
{
    KeyDown(forms::KeyCode(*event), forms::KeyShift(*event));
}

void ucFile::setActiveList(int n)
{
    st.iActList = n;
}

QString ucFile::menu(const QString &items, bool mode)
{
    // Without a menu function the answer is empty, which every caller treats as a cancelled menu.
    return popupMenu ? popupMenu(items, mode) : QString();
}

void ucFile::notInThisBuild(const QString &what)
{
    // Each unserved request is kept in unserved, logged and shown to the user.
    unserved << what;
    qCInfo(lcFilePane) << "not in this build:" << what;
    modal::MsgBox(what + QStringLiteral(": not in this build."));
}

// ---------------------------------------------------------------- start-up

QString &StartDirsTextRef()
{
    // A function-local static shared by all panes. When Start finds more than two characters here,
    // it shows this text in place of the drive list.
    static QString text;
    return text;
}

void ucFile::Start()
{
    st.iActMode = 0;
    st.bAllSub = false;
    st.iActList = 0;
    st.sFullTree.clear();
    st.sFindHist.clear();
    st.sShowSec = QStringLiteral("5");
    st.iOpMode = 0;
    st.sScanSpec.clear();
    st.iCopyOpt = 0;
    st.sDstRoot.clear();
    st.sLastDirsFile = ProgramFolder::file(QStringLiteral("LastDirs.txt"));
    st.sClickedFile = ProgramFolder::file(QStringLiteral("ClickedFiles.txt"));
    st.sCartFile = ProgramFolder::file(QStringLiteral("CartDirs.txt"));
    QDir().mkpath(ProgramFolder::file(QStringLiteral("ShowPold")));

    // The filter combo is filled only once. Lines of FilesFlt.txt with at least two characters
    // after trimming come first, then the fixed entries, and no item is selected.
    if (cmbFilter->count() == 0) {
        const QString text = textfiles::GetFileText(ProgramFolder::file(QStringLiteral("FilesFlt.txt"))) + kCrLf;
        for (const QString &line : text.split(kCrLf)) {
            const QString t = line.trimmed();
            if (t.size() > 1)
                cmbFilter->addItem(t);
        }
        for (const char *fixed : {"Scan only Directories", "---------------", "File attribute: Archive",
                                  "File attribute: Hidden", "File attribute: ReadOnly", "File attribute: System"})
            cmbFilter->addItem(QString::fromLatin1(fixed));
        cmbFilter->setCurrentIndex(-1);
    }
    // The wizard library's folder is the program folder in this build; asking the library at every pane start
    // would run a script before any window is up.
    const QString icons = ProgramFolder::path();
    ucMast->AddIcon(icons + QStringLiteral("/WorkShop/ICONS/BOOKMARK.BMP"));
    ucMast->AddIcon(icons + QStringLiteral("/WorkShop/ICONS/FOLDER.BMP"));
    ucDet->AddIcon(icons + QStringLiteral("/WorkShop/ICONS/FOLDER.BMP"));

    const QString &startDirs = StartDirsTextRef();
    // Given start folders replace the drive list. Otherwise each browsable drive gets icon 1 and
    // "...", followed by a link line.
    if (startDirs.size() > 2) {
        ucDet->Text(startDirs + kCrLf);
    } else {
        QString lines;
        for (const QString &drive : BrowsableDrives())
            lines += iconMark(1) + drive + QStringLiteral("...") + kCrLf;
        SetDetPicture();
        ucDet->Text(lines + QStringLiteral("<HREF=FND:>DataBase Assoc directories") + kCrLf);
    }
    // bDetTrusted is true only when the pane built the details text itself.
    bDetTrusted = startDirs.size() <= 2;
    st.sDirHist = RURereza::GetScript(3);
    layoutControls();
}

void ucFile::SetDir(QString &text)
{
    // This goes through SetDetails, so the text is added to the details history and bDetTrusted is
    // cleared.
    SetDetails(text);
}

void ucFile::btnLin(bool on)
{
    st.bLinked = on ? 1 : 0;
}

// ---------------------------------------------------------------- services

QString ucFile::ScanDir(const QString &dir, int level)
{
    // A new walker is built for each scan over the pane's shared state, so a scan leaves its
    // results in st.
    DirWalker walker(st, *this);
    return walker.ScanDir(dir, level);
}

void ucFile::OpenPath(const QString &rule)
{
    QString dir = rule;
    if (dir.endsWith(QLatin1String("*.*")))
        dir.chop(3);
    else if (!QFileInfo(dir).isDir())
        dir = dir.left(dir.lastIndexOf(QLatin1Char('/')) + 1);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    const QString previous = st.sCurDir;
    // The folder being left is written to the last-folders history before st.sCurDir is cleared
    // for the scan.
    if (!previous.isEmpty())
        AddLastDir(previous + QStringLiteral("*.*"));
    st.sCurDir.clear();
    st.sFullTree.clear();
    if (bOemMode)
        SwitchOemMode();
    st.iOpMode = 0;
    st.bCancel = false;
    // The cancel panel, with its counter reset to 0, is shown only for all-subdirectory scans.
    if (st.bAllSub) {
        lblCan->setProperty("tag", 0);
        lblCan->setText(QString());
        frmCancel->move(px(2000), px(1500));
        frmCancel->show();
        frmCancel->raise();
    }
    const QString text = ScanDir(dir, 0);
    st.bDirsOnly = false; // one scan only
    frmCancel->hide();
    // When the walk could not read the folder, st.sCurDir is set back to the previous folder and
    // the file list is not replaced.
    if (st.sWalkErrors.startsWith(QStringLiteral("Can't read directory ") + dir)) {
        st.sCurDir = previous; // the pane stays where it was
        return;
    }
    st.sTreeText = text;
    ucLeft->Text(st.sTreeText);
    resetExtCombo();
    // All-subdirectory scans rebuild the directory list from the tree. Single-folder scans show
    // the folder and may apply a sort code history derives from the listing.
    if (st.bAllSub) {
        rebuildMastFromTree();
    } else {
        ShowInfoLine(st.sCurDir);
        // Music folders list by name, camera folders newest first.
        if (const int code = history::AutoSortCode(st.sTreeText))
            ExecOp(code, false);
    }
    // A copy is emitted, so a receiver that changes its argument does not touch st.sCurDir.
    QString cur = st.sCurDir;
    emit ChgDir(cur);
}

void ucFile::AddLastDir(const QString &entry)
{
    // Before Start sets st.sLastDirsFile, the default LastDirs.txt in the program folder is used.
    const QString path = st.sLastDirsFile.isEmpty() ? ProgramFolder::file(QStringLiteral("LastDirs.txt")) : st.sLastDirsFile;
    const history::AddResult r = history::AddLastDir(path, entry);
    // On a failed write, the history text goes to the clipboard so it is not lost. A kept backup
    // is only reported.
    if (!r.written) {
        sys::SetClipboardText(r.text);
        modal::MsgBox(r.message + kCrLf + QStringLiteral("Error writing history. Info saved to ClipBoard or ") + path
                      + QLatin1Char('_'));
    } else if (r.backupKept) {
        modal::MsgBox(r.message);
    }
}

void ucFile::SetDetails(const QString &text)
{
    bDetTrusted = false; // until the caller says the text is the program's own
    ucDet->Text(text);
    st.sDetHist = paneutils::WithDetails(st.sDetHist, text);
}

void ucFile::SetDetPicture()
{
    const QString pictures = RURereza::GetScript(16);
    if (!pictures.isEmpty())
        ucDet->SetPicture(pictures);
}

void ucFile::ShowInfoLine(const QString &text)
{
    txtInfo->setText(text);
    txtInfo->setToolTip(text);
}

// frmCancel is not in this list, so a running scan's cancel panel stays up.
void ucFile::frm_LostFocus()
{
    for (QWidget *w : {static_cast<QWidget *>(frm), static_cast<QWidget *>(Frame1), static_cast<QWidget *>(Frame2),
                       static_cast<QWidget *>(Frame3), static_cast<QWidget *>(Frame4)})
        w->hide();
}

void ucFile::ExecOp(int op, bool flag)
{
    frm_LostFocus();
    // Every operation except 10, 11 and 14 needs a current folder. Without one the folder history
    // opens instead.
    if (st.sCurDir.isEmpty() && op != 10 && op != 11 && op != 14) {
        cmdHist_Click();
        return;
    }
    switch (op) {
    case 6:
        ShowPictureSheet(0, QString());
        return;
    case 14:
        ClipboardActions();
        return;
    case 15:
        CartOperations(0);
        return;
    case 16:
        RecodeFiles();
        return;
    case 0: {
        // ListIndex is one-based against the zero-based split of Text(), hence the -1. The new
        // file goes into the folder of the current entry.
        const QString dir = GetEntryDir(st.sCurDir, currentLeftLine(), ucMast->Text().split(kCrLf), ucMast->ListIndex() - 1);
        const QString name = modal::InputBox(QStringLiteral("Input file name"), dir, QStringLiteral("ReadMe.txt"));
        if (name.isEmpty())
            return;
        const QString path = dir + name;
        if (QFileInfo::exists(path)
            && modal::MsgBox(QStringLiteral("File ") + path + QStringLiteral(" exists.") + kCrLf + kCrLf
                                 + QStringLiteral("Are you sure you want to overwrite it?"),
                             modal::vbOKCancel, QStringLiteral("Attention"))
                   != modal::vbOK)
            return;
        QString error;
        if (!textfiles::WriteWholeFile(path, QByteArray(), textfiles::FileAccess::KeepExisting, &error)) {
            modal::MsgBox(QStringLiteral("Can't create file ") + path + kCrLf + error);
            return;
        }
        cmdRefresh_Click();
        return;
    }
    case 3: {
        const QString name = modal::InputBox(QStringLiteral("Input new subdirectory name:"),
                                             QStringLiteral("Subdirectory name"));
        if (name.isEmpty())
            return;
        const QString dir = GetEntryDir(st.sCurDir, currentLeftLine(), ucMast->Text().split(kCrLf), ucMast->ListIndex() - 1);
        // mkpath also creates intermediate folders, so a name like "x/y" makes both.
        if (!QDir().mkpath(dir + name)) {
            modal::MsgBox(QStringLiteral("Can't create directory ") + dir + name);
            return;
        }
        cmdRefresh_Click();
        return;
    }
    case 1:
        opSameNamed();
        return;
    case 2:
        opRename(flag);
        return;
    case 7:
        opAnalyzer();
        return;
    case 8:
        // Concatenation needs a value with more than one line from the file list.
        if (!ucLeft->getValue(false).contains(kCrLf)) {
            modal::MsgBox(QStringLiteral("Select some files to concatenate."), modal::vbExclamation);
            return;
        }
        opConcatenate(false);
        return;
    case 9:
        opSplit();
        return;
    case 10:
    case 11:
        opListMenu(op);
        return;
    case 12:
        opMeasure();
        return;
    case 13:
        opCompare();
        return;
    case 17:
        opViewAs();
        return;
    case 18:
    case 101:
    case 102:
        opSort(op);
        return;
    case 4: {
        if (Pict->isVisible()) {
            Pict_DblClick(2);
            return;
        }
        const QString line = currentLeftLine();
        if (line.isEmpty())
            return;
        QStringList mast;
        for (int i = 1; i <= ucMast->ListCount(); ++i)
            mast << ucMast->List(i);
        PrintFormats(GetEntryDir(st.sCurDir, line, mast, ucMast->ListIndex() - 1) + line.trimmed());
        return;
    }
    case 5:
        if (Pict->isVisible()) {
            Pict_DblClick(3);
            Pict->setFocus();
            return;
        }
        // In mode 11 the file kept in st.sOpFile is opened instead of the current line, and the
        // mode is cleared first.
        if (st.iOpMode == 11) {
            st.iOpMode = 0;
            opOpenWith(st.sOpFile);
        } else {
            QString item = currentLeftLine();
            item.remove(QStringLiteral("/+\\")).remove(QStringLiteral("/-\\"));
            opOpenWith(itemFolder() + item.trimmed());
        }
        return;
    default:
        // Every number from 0 to 18, plus 101 and 102, has its own case. Larger numbers return
        // silently, and only negative numbers reach the report below.
        if (op > 18 && op != 101 && op != 102)
            return;
        break;
    }
    notInThisBuild(QStringLiteral("Operation %1").arg(op));
}

// ---------------------------------------------------------------- walker host

void ucFile::DoEvents()
{
    // Pending events are processed during a walk, so a Cancel click and repaints get through.
    // Handlers may run re-entrantly here.
    QCoreApplication::processEvents();
}

void ucFile::SetMastText(const QString &text)
{
    showMast(text);
}

void ucFile::CountHit()
{
    // The hit count lives in the label's "tag" property, which OpenPath resets to 0, and is shown
    // as " n".
    const int n = lblCan->property("tag").toInt() + 1;
    lblCan->setProperty("tag", n);
    lblCan->setText(QLatin1Char(' ') + QString::number(n));
}

bool ucFile::CancelPanelVisible() const
{
    // isHidden reports the panel's own state, so it reads as shown even while the pane itself is
    // not visible.
    return !frmCancel->isHidden();
}

void ucFile::Message(const QString &text)
{
    modal::MsgBox(text);
}

void ucFile::ShowError(const QString &text)
{
    RURereza::ShowError(text);
}

QString ucFile::BuiltinLinks()
{
    // This is the same script 3 that Start stores in st.sDirHist.
    return RURereza::GetScript(3);
}

QString ucFile::PopupMenu(const QString &items)
{
    return menu(items, false);
}

