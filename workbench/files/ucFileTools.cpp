// The pane's toolbar, panels, keys and menus.
#include "workbench/files/FilePanels.h"
#include "workbench/files/SlideShow.h"
#include "workbench/files/TreeText.h"
#include "workbench/files/ucFile.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "workbench/dialogs/frmFind.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Upper limit, in characters, of a clicked-history file.
constexpr int kClickedMax = 25000;

int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

double tw(int pixels)
{
    return forms::PixelsToTwips(pixels);
}

} // namespace

// Moves the entry to the top of its history file. Every earlier copy is removed first, so each
// path appears once. Icon entries go without the "/\: " prefix to ClickedIcons.q7m, and list
// entries go with it to st.sClickedFile. The file is written for the owner only.
void ucFile::RememberClicked(const QString &path, bool toIcons)
{
    if (path.isEmpty())
        return;
    const QString entry = (toIcons ? QString() : QStringLiteral("/\\: ")) + path + kCrLf;
    const QString file = toIcons ? ProgramFolder::file(QStringLiteral("ShowPold/ClickedIcons.q7m")) : st.sClickedFile;
    QString text = textfiles::GetFileText(file);
    text.remove(entry);
    text.prepend(entry);
    text = text.left(kClickedMax);
    // Only text that reached the cap is cut back to just after the last line break before cap - 6,
    // so no partial line is kept.
    if (text.size() == kClickedMax)
        text = text.left(text.lastIndexOf(kCrLf, kClickedMax - 6) + 2);
    QString error;
    if (!textfiles::PutFileText(file, text, &error, textfiles::FileAccess::OwnerOnly))
        modal::MsgBox(QStringLiteral("Error file ") + file + kCrLf + error);
}

void ucFile::ToggleAllSub()
{
    st.sSubDirSel.clear();
    frm_LostFocus();
    // A switch less than 2000 ms after the last one is ignored. Without a tickCount callback, now
    // is 0.
    const qint64 now = tickCount ? tickCount() : 0;
    if (qAbs(now - iSwitchTick) < 2000)
        return;
    iSwitchTick = now;
    bool wasOn = st.bAllSub;
    // A checked chkAll always turns the mode on.
    if (chkAll->isChecked())
        wasOn = false;
    chkAll->setChecked(false);
    if (wasOn) {
        st.sScanSpec.clear();
        QStringList mast;
        for (int i = 2; i <= ucMast->ListCount(); ++i)
            mast << ucMast->List(i);
        const QString dir = GetEntryDir(st.sCurDir, currentLeftLine(), mast, ucMast->ListIndex() - 2);
        // The directory taken from the current entry is adopted only if it is longer than 3
        // characters.
        if (dir.size() > 3)
            st.sCurDir = dir;
        st.bAllSub = false;
        cmdUc->setPalette(palette());
    } else {
        st.bAllSub = true;
        QPalette yellow = cmdUc->palette();
        yellow.setColor(QPalette::Button, QColor(255, 255, 0));
        yellow.setColor(QPalette::Window, QColor(255, 255, 0));
        cmdUc->setPalette(yellow);
        const QString sel = ucMast->getValue(false);
        // Several selected master lines become the subdirectory selection, with the
        // QChar(4)"2"QChar(4)" " marker replaced by the current directory.
        if (sel.contains(kCrLf)) {
            QString dirs = sel;
            dirs.replace(QChar(4) + QStringLiteral("2") + QChar(4) + QLatin1Char(' '), st.sCurDir);
            st.sSubDirSel = dirs + kCrLf;
        }
    }
    cmdRefresh_Click();
}

void ucFile::cmdUc_Click()
{
    // With no current directory, the button shows the directory history instead.
    if (st.sCurDir.size() >= 2) {
        chkAll->setChecked(false);
        ToggleAllSub();
    } else {
        cmdHist_Click();
    }
}

void ucFile::cmdOpen_Click()
{
    StopShow();
    // The work is deferred to tmr's handler, with copy option 1.
    st.iCopyOpt = 1;
    tmr->start();
}

void ucFile::cmdHist_Click()
{
    frm_LostFocus();
    const QString text = st.sDirHist + kCrLf + kCrLf + textfiles::GetFileText(st.sLastDirsFile);
    if (!text.trimmed().isEmpty()) {
        QString marked;
        for (const QString &line : text.split(kCrLf)) {
            if (line.endsWith(QLatin1String("/*.*")))
                marked += QChar(4) + QStringLiteral("1") + QChar(4) + QLatin1Char(' ');
            marked += line + kCrLf;
        }
        SetDetPicture();
        ucDet->Text(marked);
    }
    ucDet->setFocus();
}

void ucFile::cmdHistory_Click()
{
    frm_LostFocus();
    const QString text = textfiles::GetFileText(st.sClickedFile);
    // A history text under 2 characters counts as no history.
    if (text.size() < 2) {
        modal::MsgBox(QStringLiteral("There is no history yet."));
        return;
    }
    ucDet->Text(text);
}

void ucFile::cmdFind_Click()
{
    frm_LostFocus();
    auto *find = new frmFind;
    find->chkReport->setChecked(true);
    // The checkbox states are read before the dialog is deleted. Empty text means cancel.
    const QString text = find->Display(QString(QChar(2)), st.sFindHist);
    const bool whole = find->chkWhole->isChecked();
    const bool report = find->chkReport->isChecked();
    delete find;
    if (text.isEmpty())
        return;
    if (report) {
        ShowRecentFolders(text + QLatin1Char('*'));
        return;
    }
    // The filter text gets "-++" when chkWhole is checked, otherwise "-+-". It is applied with
    // mode 2, then the edit text is cleared again.
    cmbFilter->setEditText((whole ? QStringLiteral("-++") : QStringLiteral("-+-")) + text);
    ApplyFilter(2);
    cmbFilter->setEditText(QString());
}

void ucFile::cmdCopy_Click()
{
    frm_LostFocus();
    st.bCancel = false;
    // With no current directory there is nothing to copy from, so only the copy history is shown.
    if (st.sCurDir.isEmpty()) {
        CopyHistory();
        return;
    }
    Frame2->move(Image1->x() + cmdCopy->x(), px(500));
    Frame2->show();
    Frame2->raise();
}

void ucFile::cmdShow_Click()
{
    slideShow().bShowStop = false;
    frm_LostFocus();
    Frame3->setGeometry(Image1->x() + cmdShow->x() - px(300), Image1->y() + cmdShow->y() + px(450), px(3450), px(1900));
    Frame3->show();
    Frame3->raise();
}

void ucFile::showFilterPanel()
{
    frm_LostFocus();
    st.bCancel = false;
    if (st.sCurDir.size() < 2) {
        cmdHist_Click();
        return;
    }
    Frame1->move(LvFlt->x(), px(500));
    Frame1->show();
    Frame1->raise();
    cmbFilter->setFocus();
}

void ucFile::showDirPanel()
{
    frm_LostFocus();
    Frame4->move(qMax(0, LvDir1->x() + LvDir1->width() - Frame4->width()), px(500));
    Frame4->show();
    Frame4->raise();
}

// x is unused. Moving over a row highlights it and shows its tip, and releasing runs it. Rows 2 to
// 4, and any row outside the handled ones, report that the item is not in this build.
void ucFile::CopyPanelRow(bool release, double, double y)
{
    const int row = Frame2->rowAt(y);
    Frame2->highlight(row);
    if (!release) {
        Frame2->setInfo(Frame2->tipOf(row));
        return;
    }
    switch (row) {
    case 0:
        frm_LostFocus();
        CopyFiles();
        return;
    case 1:
        frm_LostFocus();
        MoveFiles();
        return;
    case 5:
        ExecOp(15, false);
        return;
    case 6:
        CopyHistory();
        return;
    default:
        break;
    }
    frm_LostFocus();
    notInThisBuild(Frame2->tipOf(row));
}

// Works like CopyPanelRow. Row 0 plans a picture show or music from the file list.
void ucFile::ShowPanelRow(bool release, double, double y)
{
    const int row = Frame3->rowAt(y);
    Frame3->highlight(row);
    if (!release) {
        Frame3->setInfo(Frame3->tipOf(row));
        return;
    }
    switch (row) {
    case 0:
        PlayShowOrMusic();
        break;
    case 1:
        ExecOp(10, false);
        break;
    case 2:
        ExecOp(11, false);
        break;
    case 3:
        ExecOp(6, false);
        break;
    default:
        frm_LostFocus();
        notInThisBuild(Frame3->tipOf(row));
    }
}

void ucFile::LvOper_Click()
{
    // The four drop-down panels are always closed. The operations panel is opened only if it is
    // not already showing.
    for (QWidget *w : {static_cast<QWidget *>(Frame1), static_cast<QWidget *>(Frame2), static_cast<QWidget *>(Frame3),
                       static_cast<QWidget *>(Frame4)})
        w->hide();
    st.bCancel = false;
    if (frm->isVisible())
        return;
    double left = tw(LvOper->x());
    // The panel is 5750 twips wide. When it does not fit from LvOper's left, it goes to 50 twips.
    // For example, a width of 7000 with LvOper at 2000 gives 6950 < 7750, so left is 50.
    if (tw(width()) - 50 < 5750 + left)
        left = 50;
    frm->setGeometry(px(left), px(tw(LvOper->y()) + 350), px(5750), px(3800));
    frm->moveHighlight(OperHit());
    frm->show();
    frm->raise();
}

void ucFile::OperPanelHit(int button, double x, double y)
{
    const OperHit hit = OperPanelHitTest(x, y);
    frm->moveHighlight(hit);
    // Button 1 runs the item. Any other value only highlights it and shows its description.
    if (button != 1) {
        frm->setInfo(QString::fromLatin1(OperItemAt(hit.item).description));
        QCoreApplication::processEvents();
        return;
    }
    RunOperItem(hit.item);
}

void ucFile::RunOperItem(int k)
{
    // Maps item numbers 1 to 27 to ExecOp codes, where -1 means no code. Items handled by the
    // switch below never reach the table. For example, k = 4 gives codes[4] = 9, so ExecOp(9)
    // runs.
    static const int codes[28] = {-1, 2, 8, 5, 9, 14, -1, -1, 12, -1, 0, 3, 1, -1, 13, 13, -1, -1, 18, 16, 15, 4, 7, 17, -1, -1, -1, -1};
    frm_LostFocus();
    switch (k) {
    case 14:
        st.iOpMode = 5;
        ExecOp(13, false);
        st.iOpMode = 0;
        return;
    case 17:
        RefineEmptyDirs(false);
        return;
    case 6:
        ChangeAttributes();
        return;
    case 16:
        st.iOpMode = 5;
        MoreFunctions();
        return;
    case 26:
        MoreFunctions();
        return;
    case 7:
        FileProperties();
        return;
    case 9:
        DiskReport();
        return;
    case 13:
        LatestFile();
        return;
    case 25:
        PanelState();
        return;
    case 24:
        SystemInfo();
        return;
    case 27:
        chkAll->setChecked(false);
        st.sDateFilter = QStringLiteral("0");
        ApplyFilter(3);
        return;
    default:
        break;
    }
    // Numbers outside 1 to 27 never index the table. They, and items without a code, report that
    // the item is not in this build.
    if (k >= 1 && k <= 27 && codes[k] >= 0)
        ExecOp(codes[k], false);
    else
        notInThisBuild(QString::fromLatin1(OperItemAt(k).title));
}

// ---------------------------------------------------------------- keys and menus

void ucFile::KeyDown(int keyCode, int shift)
{
    st.bMoveMode = false;
    QWidget *focus = QApplication::focusWidget();
    // While the filter combo or one of its children has focus, panels stay open and Delete or F8
    // is left to the text.
    const bool filterActive = focus && (focus == cmbFilter || cmbFilter->isAncestorOf(focus));
    if (!filterActive) {
        frm_LostFocus();
        if (st.iActList == 1)
            ucMast->setFocus();
    }
    const bool ctrl = shift & forms::vbCtrlMask, alt = shift & forms::vbAltMask;
    // Takes the selected details line and strips a 4-character QChar(4) marker and the "/\: "
    // history prefix, the same prefixes added by cmdHist_Click and RememberClicked.
    auto detailsLine = [this] {
        QString line = ucDet->List(ucDet->ListIndex());
        if (line.size() >= 4 && line.at(0) == QChar(4) && line.at(2) == QChar(4))
            line = line.mid(4);
        return line.remove(QStringLiteral("/\\: "));
    };
    switch (keyCode) {
    case forms::vbKeyF1:
        if (ctrl) {
            frm_LostFocus();
            emit SwitchPan();
        } else if (alt) {
            DriveMenu();
        } else {
            HelpMenu();
        }
        break;
    case forms::vbKeyF2:
        // Alt opens the drive menu and Ctrl switches panes. Both can happen on one press. Plain F2
        // refreshes, and Shift+F2 does nothing.
        if (alt)
            DriveMenu();
        if (ctrl)
            emit SwitchPan();
        else if (!alt && !(shift & forms::vbShiftMask))
            cmdRefresh_Click();
        break;
    case forms::vbKeyF3:
        if (st.iActList != 3) {
            ExecOp(17, false);
        } else {
            st.sOpFile = detailsLine();
            st.iOpMode = 11;
            ExecOp(17, false);
            st.iOpMode = 0;
        }
        break;
    case forms::vbKeyF4:
        if (ctrl || alt) {
            ExecOp(5, false);
        } else if (st.iActList != 3) {
            notInThisBuild(QStringLiteral("TSQL Editor"));
        } else {
            // In the details list, the line is remembered and then handed to tmr2 with a QChar(3)
            // tag.
            const QString line = detailsLine();
            RememberClicked(line, false);
            tmr2Tag = QChar(3) + line;
            tmr2->start();
        }
        break;
    case forms::vbKeyF5:
        CopyFiles();
        break;
    case forms::vbKeyF6:
        ExecOp(2, true);
        break;
    case forms::vbKeyF7:
        if (ctrl || alt)
            cmdFind_Click();
        else
            ExecOp(3, false);
        break;
    case forms::vbKeyF8:
    case forms::vbKeyDelete:
        if (filterActive)
            break;
        st.iOpMode = 0;
        st.iActMode = 0;
        cmdDel_Click();
        // After a delete in list 1, tmr2 runs with a QChar(1) tag.
        if (st.iActList == 1) {
            tmr2Tag = QString(QChar(1));
            tmr2->start();
        }
        break;
    case forms::vbKeyF9:
        LvOper_Click();
        break;
    case forms::vbKeyF10:
        if (modal::MsgBox(QStringLiteral("Do you really want to Close files window:"), modal::vbOKCancel) == modal::vbOK) {
            // Walks up the parents to the first one that has an ucExit() method and calls it. If
            // there is none, nothing closes.
            for (QObject *p = parent(); p; p = p->parent()) {
                if (p->metaObject()->indexOfMethod("ucExit()") >= 0) {
                    QMetaObject::invokeMethod(p, "ucExit");
                    break;
                }
            }
        }
        break;
    case forms::vbKeyInsert:
        ExecOp(0, false);
        break;
    default:
        break;
    }
}

void ucFile::HelpMenu()
{
    bool ok = false;
    // The menu text comes from RURereza script 11. An answer that is not a number cancels.
    const int n = menu(RURereza::GetScript(11), false).toInt(&ok);
    if (!ok)
        return;
    switch (n) {
    case 1:
        ExecOp(18, false);
        break;
    case 3:
        RURereza::ShowWizList();
        break;
    case 5:
        ExecOp(14, false);
        break;
    case 6:
        RefineEmptyDirs(false);
        break;
    case 7:
        chkAll->setChecked(false);
        ApplyFilter(3);
        break;
    case 8:
        cmbFilter->setEditText(QStringLiteral("Scan only Directories"));
        ApplyFilter(0);
        cmbFilter->setEditText(QString());
        break;
    case 2:
        notInThisBuild(QStringLiteral("User defined Files list"));
        break;
    case 4:
        CartOperations(0);
        break;
    case 9:
        CommentFiles(2, QString());
        break;
    case 10:
        FileAction(ProgramFolder::file(QStringLiteral("DBFiles.nlg")));
        break;
    default:
        break;
    }
}

void ucFile::DriveMenu()
{
    // The drive list is refreshed first. Menu answers are 1-based and map to combo index n - 1.
    // Out-of-range answers are ignored.
    cmbDrives_DropDown();
    QString text;
    for (int i = 0; i < cmbDrives->count(); ++i)
        text += cmbDrives->itemText(i) + kCrLf;
    bool ok = false;
    const int n = menu(text, true).toInt(&ok);
    if (ok && n >= 1 && n <= cmbDrives->count()) {
        cmbDrives->setCurrentIndex(n - 1);
        cmbDrives_Click();
    }
}
