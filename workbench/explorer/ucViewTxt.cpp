/*
 * Five list panes of code share the pane. Pane 0 is always on, and panes 1 to 4 are switched on
 * and off by their checkboxes. Start or OpenText stores a request and shows a wait cursor. The
 * 1200 ms timer then serves it: either the clipboard goes into pane 0 and its settings lines are
 * read, or an object's text is fetched into the first free pane. Relayout gets every pane's
 * geometry from viewtxt::LayoutPanes and may resize the host. ZoomPane spreads one pane over the
 * others, and mHold stops Relayout and ZoomPane from acting while that is in progress.
 */
#include "workbench/explorer/ucViewTxt.h"

#include "controls/LvButton.h"
#include "controls/ucListBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Shell.h"
#include "workbench/dialogs/frmChoose.h"
#include "workbench/explorer/ViewTxtRules.h"
#include "workbench/frmMDI.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTimer>

Q_LOGGING_CATEGORY(lcViewer, "talvo.viewtxt")

using namespace RURereza;

namespace {

// The factory is registered during static initialization, so the tool window can create this pane
// by name.
[[maybe_unused]] const bool registered =
    (toolwin::RegisterDefaultToolControl(QStringLiteral("Talvo.ucViewTxt"), [] { return new ucViewTxt; }), true);

const QString kUse = QStringLiteral("Use Paste item from PopUp Menu to fill ListBox");

int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

double tw(int pixels)
{
    return forms::PixelsToTwips(pixels);
}

ucViewTxt::Actions &viewActions()
{
    // The hooks live in a function-level static shared by every pane; an empty hook falls back to
    // the main window or the desktop.
    static ucViewTxt::Actions a;
    return a;
}

void restorePointer()
{
    // Every override cursor is popped, however many Start and OpenText pushed.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

void ucViewTxt::setActions(Actions a)
{
    viewActions() = std::move(a);
}

ucViewTxt::ucViewTxt(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ucViewTxt"));
    resize(px(10140), px(5415));
    // The checkbox left edges are in twips, one per pane.
    const double lefts[5] = {135, 780, 1425, 2085, 2715};
    for (int k = 0; k < 5; ++k) {
        uc[k] = new ucListBox(this);
        uc[k]->setObjectName(QStringLiteral("uc%1").arg(k + 1));
        chk[k] = new QCheckBox(k == 0 ? QStringLiteral("Off") : QStringLiteral("ON"), this);
        chk[k]->setGeometry(px(lefts[k]), px(45), px(600), px(285));
        chk[k]->setToolTip(kUse);
        // Pane 0's checkbox starts checked and is never connected, so pane 0 cannot be switched
        // off.
        if (k == 0) {
            chk[k]->setChecked(true);
        } else {
            connect(chk[k], &QCheckBox::clicked, this, [this, k] { switchClicked(k); });
            uc[k]->hide();
        }
        connect(uc[k], &ucListBox::CtrlEnter, this, [this, k] { FollowLine(k); });
        connect(uc[k], &ucListBox::DblClick, this, [this, k] { PaneDblClick(k); });
        connect(uc[k], &ucListBox::Search, this, [this](const QString &w) { OpenTarget(w); });
        connect(uc[k], &ucListBox::EscapeClicked, this, [this, k] { EscapeClicked(k); });
        connect(uc[k], &ucListBox::TextDone, this, [this, k] { TextDone(k); });
        // A click on a pane shows that pane's title, which TextDone keeps in its checkbox tooltip.
        connect(uc[k], &ucListBox::Click, this, [this, k] { lblTit->setText(chk[k]->toolTip()); });
    }
    chkTile = new QCheckBox(QStringLiteral("Tile vertical"), this);
    chkTile->setGeometry(px(3405), px(45), px(1440), px(255));
    connect(chkTile, &QCheckBox::clicked, this, &ucViewTxt::Relayout);
    cmdMore = new LvButton(this);
    cmdMore->Caption(QStringLiteral("More..."));
    cmdMore->setGeometry(px(5020), px(45), px(1035), px(285));
    connect(cmdMore, &LvButton::Click, this, &ucViewTxt::cmdMore_Click);
    cmdQ = new QPushButton(QStringLiteral("?"), this);
    cmdQ->resize(px(315), px(285));
    connect(cmdQ, &QPushButton::clicked, this, &ucViewTxt::cmdQ_Click);
    lblTit = new QLabel(kUse, this);
    lblTit->setGeometry(px(6145), px(45), px(3015), px(285));
    tmr = new QTimer(this);
    tmr->setInterval(1200);
    connect(tmr, &QTimer::timeout, this, &ucViewTxt::tmr_Timer);
}

QWidget *ucViewTxt::container() const
{
    return qobject_cast<QWidget *>(toolwin::HostOf(this));
}

void ucViewTxt::SetPaneMode()
{
    for (ucListBox *p : uc) {
        // An ORACLE profile gets the ORA grid; every other profile gets the SQL grid.
        p->sGrid(ProfileKind == QLatin1String("ORACLE") ? QStringLiteral("ORA") : QStringLiteral("SQL"));
        p->bVaziStr = true;
    }
}

void ucViewTxt::Start()
{
    mRequest = PendingParam;
    // The request is taken once; clearing PendingParam keeps a later Start from serving it again.
    PendingParam.clear();
    SetPaneMode();
    if (mRequest == QLatin1String("UseClipBoard")) {
        ServeClipboard();
        return;
    }
    if (ProfileKind == QLatin1String("ORACLE")) {
        // An ORACLE profile shares DataEnv::ConOra; other profiles open their own connection with
        // a 300-second command timeout.
        mViewConn = DataEnv::ConOra;
        mHasConn = true;
    } else if (!ConnectString.isEmpty()) {
        mViewConn.setConnectionString(ConnectString);
        mViewConn.setCommandTimeout(300);
        mHasConn = mViewConn.Open();
        if (!mHasConn)
            qCInfo(lcViewer) << "viewer connection not opened";
    }
    // Requests of two or more characters are deferred to the timer, so the pane can appear before
    // the query runs.
    if (mRequest.size() > 1) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        tmr->start();
    }
}

void ucViewTxt::OpenText(QString &sWrd)
{
    mRequest = sWrd;
    if (mRequest.size() > 1) {
        // A wait cursor is pushed only when none is showing.
        if (!QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
        tmr->start();
    }
}

void ucViewTxt::tmr_Timer()
{
    // Stopping the timer makes each request run once.
    tmr->stop();
    if (mRequest == QLatin1String("UseClipBoard"))
        ServeClipboard();
    else
        ServeObject();
}

QStringList ucViewTxt::linesOf(int k) const
{
    // Slot 0 is left empty, so lines[i] matches the list box's 1-based List(i).
    QStringList lines{QString()};
    for (int i = 1; i <= uc[k]->ListCount(); ++i)
        lines << uc[k]->List(i);
    return lines;
}

void ucViewTxt::ServeObject()
{
    const QString request = viewtxt::CutRequest(mRequest);
    CatalogResult.clear();
    if (mHasConn) {
        // Qualified names, and every non-Oracle request, are looked up once. A bare Oracle name is
        // tried in several forms until one returns at least ten characters.
        if (request.contains(QLatin1Char('.')) || ProfileKind != QLatin1String("ORACLE")) {
            GetProcText(request, mViewConn);
        } else {
            for (const QString &attempt : viewtxt::OracleTries(request, CurDatabase)) {
                GetProcText(attempt, mViewConn);
                if (CatalogResult.size() >= 10)
                    break;
            }
        }
    }
    restorePointer();
    // The first free pane among 0 to 3 gets the text. When none is free, pane 4 is overwritten.
    int target = 4;
    for (int k = 0; k < 4; ++k) {
        if (viewtxt::PaneFree(linesOf(k), k == 0)) {
            target = k;
            break;
        }
    }
    uc[target]->Text(CatalogResult);
    // A hidden target pane is switched on and laid out so its text can be seen.
    if (target > 0 && !chk[target]->isChecked()) {
        chk[target]->setChecked(true);
        switchClicked(target);
    }
}

void ucViewTxt::ServeClipboard()
{
    FileDirList.clear();
    CatalogResult = sys::ClipboardText();
    // The clipboard is emptied after it is read.
    sys::ClearClipboard();
    const viewtxt::ProjectSettings s = viewtxt::ReadSetLines(CatalogResult);
    if (!s.nelgar.isEmpty())
        HelpPageFile = s.nelgar;
    if (!s.dbquery.isEmpty())
        QueryFile = s.dbquery;
    // The folder list is replaced even when the text names no folders.
    FileDirList = s.filedirs;
    uc[0]->Text(CatalogResult);
    restorePointer();
}

void ucViewTxt::FollowLine(int k)
{
    const int i = uc[k]->ListIndex();
    // An out-of-range selection is followed as an empty line.
    const viewtxt::Follow f = viewtxt::FollowLine(i >= 1 && i <= uc[k]->ListCount() ? uc[k]->List(i) : QString());
    if (f.kind == viewtxt::Follow::Web) {
        if (viewActions().web) {
            viewActions().web(f.text);
        } else {
            QString why;
            if (!sys::ShellOpen(f.text, &why))
                qCInfo(lcViewer) << "address not opened:" << why;
        }
        return;
    }
    if (f.kind == viewtxt::Follow::Target) {
        // mHold is set before the target opens, so the double-click that led here does not also
        // zoom the pane.
        mHold = true;
        OpenTarget(QChar(0) + f.text);
    }
}

void ucViewTxt::OpenTarget(const QString &text)
{
    // Only text beginning with QChar(0) is acted on; FollowLine adds that mark.
    if (!text.startsWith(QChar(0)))
        return;
    QString t = text;
    t.remove(QChar(0));
    // A "SET FILEDIR=" prefix, in any case, goes to the files tool; anything else goes to the
    // explorer.
    const bool folder = t.left(12).toUpper() == QLatin1String("SET FILEDIR=");
    if (folder) {
        if (viewActions().files)
            return viewActions().files(t);
        if (frmMDI *main = frmMDI::Instance())
            main->RunFiles(t);
    } else {
        if (viewActions().explore)
            return viewActions().explore(t);
        if (frmMDI *main = frmMDI::Instance())
            main->RunExplore(t);
    }
}

void ucViewTxt::PaneDblClick(int k)
{
    if (k == 0) {
        bool anyOn = false;
        for (int j = 1; j < 5; ++j)
            anyOn = anyOn || chk[j]->isChecked();
        // Pane 0 follows its line only while it is alone; with any other pane on, a double-click
        // zooms it instead.
        if (!anyOn)
            FollowLine(0);
        else
            ZoomPane(0);
    } else {
        ZoomPane(k);
    }
    // Whatever happened, the hold ends here, so the next double-click zooms.
    mHold = false;
}

void ucViewTxt::ZoomPane(int k)
{
    // A pending hold is used up, and this call does nothing.
    if (mHold) {
        mHold = false;
        return;
    }
    QWidget *host = container();
    const double W = host ? tw(host->width()) : tw(width());
    const double H = host ? tw(host->height()) : tw(height());
    // The zoomed size is the host less 270 twips wide and 830 twips tall. For example, a
    // 10000×6000 host gives 9730×5170.
    const double w = W - 270;
    const double h = H - 360 - 470;
    ucListBox *pane = uc[k];
    // A pane more than 1000 twips off that size in either direction is zoomed over pane 0's place,
    // with the others hidden. A pane already near it is put back by Relayout.
    if (std::abs(tw(pane->width()) - w) > 1000 || std::abs(tw(pane->height()) - h) > 1000) {
        // The hold makes any Relayout during the geometry change return at once, so the zoom is
        // not undone.
        mHold = true;
        pane->setGeometry(uc[0]->x(), uc[0]->y(), px(w), px(h));
        pane->show();
        for (int j = 0; j < 5; ++j)
            if (j != k)
                uc[j]->hide();
    } else {
        Relayout();
    }
    mHold = false;
}

void ucViewTxt::EscapeClicked(int k)
{
    const int answer = modal::MsgBox(QStringLiteral("Clear TextBox?"), modal::vbYesNo);
    // Pane 0 is only emptied; another pane is emptied and also switched off, which hides it.
    if (k == 0) {
        if (answer == modal::vbYes)
            uc[0]->Text(QString());
        uc[0]->setFocus();
        return;
    }
    if (answer == modal::vbYes) {
        uc[k]->Text(QString());
        chk[k]->setChecked(false);
        switchClicked(k);
    } else {
        uc[k]->setFocus();
    }
}

void ucViewTxt::TextDone(int k)
{
    chk[k]->setToolTip(viewtxt::PaneTitle(linesOf(k)));
}

void ucViewTxt::switchClicked(int k)
{
    // The layout follows the new checkbox state before the caption changes to match.
    Relayout();
    chk[k]->setText(chk[k]->isChecked() ? QStringLiteral("Off") : QStringLiteral("ON"));
}

void ucViewTxt::cmdMore_Click()
{
    frmChoose chooser(this);
    // The chooser gets the connection only when it is open.
    chooser.Display(QString(), 1, TableListText, ProcListText, mHasConn ? &mViewConn : nullptr, CurServer, CurDatabase, ProfileKind);
}

void ucViewTxt::cmdQ_Click()
{
    const QString br = QStringLiteral("\r\n");
    modal::MsgBox(QStringLiteral("DblClick to Expand\\Collapse current Listbox window") + br + br +
                      QStringLiteral("Use Paste item of PopUp menu to put code into ListBox") + br + br +
                      QStringLiteral("Use More... button to get code and then paste it into ListBox.") + br + br +
                      QStringLiteral("Use <Esc> to clear ListBox."),
                  modal::vbOKOnly, QStringLiteral(" "));
}

void ucViewTxt::ofWnd(qint32 &)
{
    // Once hosted, Relayout sizes this pane from the host on every pass.
    mHosted = true;
    if (QWidget *host = container())
        resize(std::max(1, host->width() - px(200)), height());
}

void ucViewTxt::ofMenu(qint32 &indx)
{
    // Menu index 0 runs More... and index 1 shows the help; other indices do nothing.
    if (indx == 0)
        cmdMore_Click();
    else if (indx == 1)
        cmdQ_Click();
}

void ucViewTxt::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void ucViewTxt::Relayout()
{
    // A zoom in progress keeps its geometry.
    if (mHold)
        return;
    QWidget *host = container();
    double W = host ? tw(host->width()) : tw(width());
    double H = host ? tw(host->height()) : tw(height());
    // Pane 0 is always laid out; panes 1 to 4 follow their checkboxes.
    std::array<bool, 5> on{true, false, false, false, false};
    for (int k = 1; k < 5; ++k)
        on[k] = chk[k]->isChecked();
    const viewtxt::Layout l = viewtxt::LayoutPanes(W, H, on, chkTile->isChecked());
    // The layout may need a different host size, and the host is resized to it.
    if (host && (l.W != W || l.H != H))
        host->resize(px(l.W), px(l.H));
    if (mHosted && host)
        resize(host->width() + px(200), host->height());
    // gWdt exposes this pane's width in twips through the gWdt property.
    gWdt = qint32(std::lround(tw(width())));
    cmdQ->move(px(l.cmdQLeft), px(40));
    lblTit->resize(std::max(1, px(l.lblTitWidth)), lblTit->height());
    for (int k = 0; k < 5; ++k) {
        const viewtxt::Rect &r = l.panes[k];
        if (!r.visible) {
            uc[k]->hide();
            continue;
        }
        uc[k]->setGeometry(px(r.left), px(r.top), std::max(1, px(r.width)), std::max(1, px(r.height)));
        uc[k]->show();
    }
}
