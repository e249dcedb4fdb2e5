// The pane's copy, move, delete and measure commands: the copy menu's first rows, the executor behind the delete
// button, one directory tree at a time, and the cancel panel that serves them.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/FileCopy.h"
#include "platform/system/Shell.h"
#include "platform/text/TextFiles.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/files/CopyLinks.h"
#include "workbench/files/CopyOneFile.h"
#include "workbench/files/FilePanels.h"
#include "workbench/files/TreeText.h"
#include "workbench/files/ucFile.h"
#include "workbench/files/PaneUtils.h"
#include "workbench/files/TargetCandidates.h"
#include "workbench/files/ucFiles.h"
#include "workbench/shell/WizardBridge.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMovie>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// Lines of the list values, the menus and the logs are separated by CRLF; every split here skips
// empty parts, so a trailing CRLF adds no empty line.
const QString kCrLf = QStringLiteral("\r\n");
// Appended after an entry in sCopyLog whose copy, move or delete failed, by TreeOperation for the
// walker's errors and by CopyKeepingPath for its own.
const QString kErrorMark = QStringLiteral("/+\\/+\\/+\\***Error***/-\\/-\\/-\\");
// A message box lists at most this many error lines, while its heading still counts all of them.
constexpr int kMaxErrorLines = 20;

// The cancel panel's layout is written in twips; every position and size goes through this
// conversion.
int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

// A multi-selection: a CRLF at the second character or later.
bool isMulti(const QString &value)
{
    // For example "3\r\n7\r\n" gives 1 and counts, while a value that starts with CRLF gives 0 and
    // does not.
    return value.indexOf(kCrLf) >= 1;
}

// Strips a four-character prefix whose first and third characters have code 4; any other line
// comes back unchanged, so it is harmless on names without the prefix.
QString cutIcon(const QString &line)
{
    if (line.size() >= 4 && line.at(0) == QChar(4) && line.at(2) == QChar(4))
        return line.mid(4);
    return line;
}

// Exactly the test cutIcon applies, so it is true only for lines that cutIcon would shorten.
bool hasIcon(const QString &line)
{
    return line.size() >= 4 && line.at(0) == QChar(4) && line.at(2) == QChar(4);
}

// Turns a selection value into its line numbers in the given order, duplicates kept; lines that
// are not numbers after trimming are dropped, e.g. "3\r\n7\r\nx\r\n" gives 3 and 7.
QList<int> lineNumbers(const QString &value)
{
    QList<int> out;
    for (const QString &l : value.split(kCrLf, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = l.trimmed().toInt(&ok);
        if (ok)
            out << n;
    }
    return out;
}

// Keeps the text up to and including its last "/" when that stands at the second character or later.
QString reduced(const QString &text)
{
    const qsizetype p = text.lastIndexOf(QLatin1Char('/'));
    return p >= 1 ? text.left(p + 1) : QString();
}

QString plainDir(QString line)
{
    line.remove(QStringLiteral("/+\\")).remove(QStringLiteral("/-\\"));
    line.remove(QStringLiteral("* "));
    return line.trimmed();
}

// Removes the folders of a tree bottom-up that are empty after a move; a folder that still holds anything stays.
void removeEmptyDirs(const QString &dir)
{
    // When the folder can't be read it is left as it is; a folder is removed only after its
    // subfolders had their turn.
    QList<DirEntry> entries;
    if (!ReadDirectory(dir, entries))
        return;
    for (const DirEntry &e : entries)
        if (e.isDir)
            removeEmptyDirs(dir + QLatin1Char('/') + e.name);
    // rmdir refuses a folder that still holds entries, and that refusal is what keeps non-empty
    // folders, so its result is not checked.
    QDir().rmdir(dir);
}

// Starts at the parent, not at the object itself, and returns the nearest ancestor whose
// meta-object declares the given signature; it returns null for a null start or when no ancestor
// matches.
QObject *paneHost(QObject *from, const char *signature)
{
    for (QObject *p = from ? from->parent() : nullptr; p; p = p->parent())
        if (p->metaObject()->indexOfMethod(signature) >= 0)
            return p;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- copy and move

void ucFile::SaveCopyLink(const QString &src, const QString &dst)
{
    // The pair goes into CopyLinks.txt, which ChooseTargetDir reads back as candidates; a write
    // failure is only reported and never stops the copy.
    QString error;
    const QString file = ProgramFolder::file(QStringLiteral("CopyLinks.txt"));
    if (!copylinks::SaveCopyLink(file, src, dst, &error))
        modal::MsgBox(QStringLiteral("Error file ") + file + kCrLf + error);
}

void ucFile::CopySelected()
{
    // Both flags start false on every call; the auto-copy case below sets bAutoCopy again.
    st.bAutoCopy = false;
    st.bOverNewer = false;
    frm_LostFocus();
    // With no current directory (fewer than two characters) there is nothing to copy from, so the
    // history command runs instead.
    if (st.sCurDir.size() < 2) {
        cmdHist_Click();
        return;
    }
    const QString files = ucLeft->getValue();
    bool dirsToo = false;
    bool plainCopy = false;
    bool dirPart = false;
    // Files selected as several lines, no all-subfolders view, copy kind 1 and several directories
    // selected: the directories are copied first and the files then follow into the same
    // destination.
    if (files.contains(kCrLf) && !st.bAllSub && st.iCopyKind == 1 && isMulti(ucMast->getValue())) {
        st.bAutoCopy = true;
        dirsToo = true;
        dirPart = true;
    } else if (!files.contains(kCrLf)) {
        plainCopy = !st.bMoveMode && st.iCopyKind == 1;
        if (st.iActList == 1)
            dirPart = true;
        else if (isMulti(cutIcon(ucDet->getValue())))
            plainCopy = false;
    }

    // The directory part runs as executor mode 3; the flags are reset afterwards because
    // cmdDel_Click and TreeOperation read them.
    if (dirPart) {
        st.iOpMode = 3;
        cmdDel_Click();
        st.iOpMode = 0;
        st.iCopyOpt = 0;
        st.bAutoCopy = false;
        // The file part follows only in the combined case, and only when TreeOperation set
        // iCopyKind to 100, which it does once a destination has been chosen; a cancelled choice
        // ends here.
        if (!(dirsToo && st.iCopyKind == 100)) {
            if (st.iActList == 1)
                ucMast->setFocus();
            return;
        }
        // Put back to 1 so that the file part's proposal below takes the directory list's
        // selection into account again.
        st.iCopyKind = 1;
    }

    // The file part: destinations proposed by the details list and the directory list.
    if (currentLeftLine().isEmpty())
        return;
    QString proposal;
    bool detailsExamined = true;
    // In the all-subfolders view the directory list's selected path (txtInfo) is the proposal and
    // the details list is skipped.
    if (st.iActList == 1 && st.bAllSub) {
        plainCopy = false;
        if (ucMast->ListIndex() > 1) {
            proposal = txtInfo->text() + QLatin1Char('/');
            detailsExamined = false;
        }
    }
    if (detailsExamined) {
        const QString det = cutIcon(ucDet->List(ucDet->ListIndex()));
        if (det.endsWith(QLatin1String("/*.*"))) {
            proposal = reduced(det);
        } else if (det.contains(QLatin1String("/\\: "))) {
            proposal = reduced(det.mid(4));
        } else {
            const qsizetype eq = det.indexOf(QLatin1String("/="));
            if (eq >= 0 && det.left(eq + 1) == st.sCurDir)
                proposal = det.mid(eq + 2) + QStringLiteral("*.*");
        }
        if (!proposal.isEmpty())
            proposal += kCrLf;
    }
    if (st.iCopyKind == 1 && !st.bAllSub && ucMast->ListIndex() >= 2)
        proposal = st.sCurDir + cutIcon(ucMast->List(ucMast->ListIndex())) + QStringLiteral("/*.*") + kCrLf + proposal;

    QString target = dirsToo ? st.sDstRoot + QStringLiteral("a") : ChooseTargetDir(true, proposal);
    if (target.isEmpty() && plainCopy)
        target = st.sCurDir + QStringLiteral("a"); // into its own folder: the rename question follows
    if (target.isEmpty()) {
        st.bMoveMode = false;
        return;
    }
    // Mode 7 marks the executor's run as a copy (act 7, 70 or 71), so it skips the delete
    // questions and uses sOpFile as the destination.
    st.iActMode = 7;
    st.sOpFile = target.left(target.lastIndexOf(QLatin1Char('/')) + 1);
    SaveCopyLink(st.sCurDir, st.sOpFile);
    st.sCopyLog = QStringLiteral("::Copy Files LOG into Directory  ") + st.sOpFile + kCrLf;
    // The log's length after its heading; any later growth means at least one entry was logged and
    // the log is shown.
    const qsizetype started = st.sCopyLog.size();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cmdDel_Click();
    QApplication::restoreOverrideCursor();
    // The host's showCopyLog callback takes the log when one is set; otherwise the details form
    // shows it.
    if (st.sCopyLog.size() > started) {
        if (showCopyLog) {
            showCopyLog(st.sCopyLog);
        } else {
            QString log = st.sCopyLog;
            QString sep = QStringLiteral("+::+");
            frmMsDet form;
            form.Display(log, 3, sep, nullptr);
        }
        RURereza::SetCurDir(QString());
    }
    // Any "(" after the first character of the log moves copy kind 1 or more to 100, which is the
    // same value the directory copy sets.
    if (st.sCopyLog.indexOf(QLatin1Char('('), 1) >= 1 && st.iCopyKind > 0)
        st.iCopyKind = 100;
    st.iActMode = 0;
    st.bAutoCopy = false;
}

QString ucFile::ChooseTargetDir(bool filesMode, const QString &proposal, int transfer)
{
    // Without an explicit transfer: copy kind 3 gives 3, a move gives 2, any other case gives 1.
    if (transfer == 0)
        transfer = st.iCopyKind == 3 ? 3 : st.bMoveMode ? 2 : 1;
    // The containing ucFiles widget is found by its GetTabDirs() slot; without one the partner
    // offer and the tab directories are left out.
    auto *files = qobject_cast<ucFiles *>(paneHost(this, "GetTabDirs()"));
    // A linked pane offers its partner's folder first.
    if (st.sCurDir.size() > 1 && st.bLinked == 1 && files) {
        // Filled by GetHalf and passed on with the menu's answer.
        QString partnerFile;
        const QString half = files->GetHalf(iFileIndx, partnerFile);
        if (!half.isEmpty()) {
            QString result;
            switch (targets::PartnerAnswer(menu(targets::PartnerMenu(half, transfer)), half, partnerFile, transfer,
                                           &result)) {
            case targets::PartnerPick::Cancelled:
                return QString();
            case targets::PartnerPick::Taken:
                return result;
            case targets::PartnerPick::Others:
                break;
            }
        }
    }
    targets::CandidateSource source;
    source.paneDir = st.sCurDir;
    source.tabDirs = files ? files->GetTabDirs() : QString();
    source.withLinks = true;
    source.linksText = textfiles::GetFileText(ProgramFolder::file(QStringLiteral("CopyLinks.txt")));
    source.fileDirs = StartDirsTextRef();
    // A start-directory text that has no closing CRLF gets one, so its last line stays a line of
    // its own.
    if (source.fileDirs.size() > 2 && !source.fileDirs.endsWith(kCrLf))
        source.fileDirs += kCrLf;
    QString preset;
    // Each proposal line is trimmed and marked ">> " so that it heads the candidate list.
    for (const QString &l : proposal.split(kCrLf, Qt::SkipEmptyParts))
        preset += QStringLiteral(">> ") + l.trimmed() + kCrLf;
    // With no proposal in files mode, the selected subfolder of the directory list is offered
    // instead.
    if (preset.isEmpty() && filesMode && !st.bAllSub && ucMast->ListIndex() >= 2)
        preset = QStringLiteral(">> ") + st.sCurDir + cutIcon(ucMast->List(ucMast->ListIndex())) + QStringLiteral("/*.*")
                 + kCrLf;
    const QString list = preset + targets::Candidates(source);
    // The host's pickTarget callback is used when set; otherwise the wizard script, and then the
    // pane's own menu.
    const QString chosen = pickTarget ? pickTarget(list) : pickTargetByScript(list);
    if (chosen.isEmpty())
        return QString();
    RURereza::SetCurDir(QString());
    // The chosen line is turned back into a folder by CandidateFolder, which also covers the ">> "
    // lines.
    QString dir = targets::CandidateFolder(chosen);
    // A single-character folder is left without an added slash; e.g. "/x/y" becomes "/x/y/".
    if (dir.size() > 1 && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // A typed or stale folder that does not exist is reported and treated as a cancel.
    if (!QFileInfo(dir).isDir()) {
        modal::MsgBox(QStringLiteral("Directory ") + dir + QStringLiteral(" not found."));
        return QString();
    }
    return dir + QStringLiteral("*.*");
}

QString ucFile::pickTargetByScript(const QString &list)
{
    // Without the wizard bridge there is no picker at all, and the empty answer counts as
    // cancelled.
    if (!wizardCommand)
        return QString();
    // The library's folder first: asking for it runs a script of its own, which would take the parameters.
    const QString script = RURereza::GetLvPath() + QStringLiteral("/WorkShop/kvFiles.txt");
    // Parameters are passed only when the list holds more than two characters.
    if (list.size() > 2)
        wizardCommand(QStringLiteral("PutParams:") + QChar(2) + list);
    const QString run = wizardCommand(QStringLiteral("RUN:") + script);
    // Without the wizard library (or its script) the pane's own picker offers the same lines.
    if (run.startsWith(QLatin1String("Error")))
        return PickTargetFromMenu(list);
    // The script's answer is read back through GetParams, with the characters of code 1 removed.
    return wizardCommand(QStringLiteral("GetParams:")).remove(QChar(1));
}

QString ucFile::PickTargetFromMenu(const QString &list)
{
    // Empty lines are dropped, so the menu numbers match the indexes of lines.
    QStringList lines = list.split(kCrLf, Qt::SkipEmptyParts);
    bool ok = false;
    // The menu answers a 1-based number as text; a non-number or 0 means cancelled.
    const int n = menu(lines.join(kCrLf) + kCrLf + QStringLiteral("/+\\Others.../-\\") + kCrLf).toInt(&ok);
    if (!ok || n < 1)
        return QString();
    // With three candidates, answers 1 to 3 return that line, 4 opens the input box and anything
    // higher gives nothing.
    if (n <= lines.size())
        return lines.at(n - 1);
    // The typed folder starts as the current directory and is trimmed.
    if (n == lines.size() + 1)
        return modal::InputBox(QStringLiteral("Input destination directory:"), QStringLiteral("Others..."),
                               st.sCurDir)
            .trimmed();
    return QString();
}

void ucFile::CollectSelection(const QString &lines, int mode)
{
    // Only mode 2 is handled here; every other mode goes to processChosen.
    if (mode != 2) {
        processChosen(lines, mode);
        return;
    }
    QString out;
    // For each listed line the double-click handler runs in action mode 6 and is expected to leave
    // a path in sOpFile.
    for (int n : lineNumbers(lines)) {
        // Numbers outside 1 to ListCount are skipped, so stale selections do no harm.
        if (n < 1 || n > ucLeft->ListCount())
            continue;
        ucLeft->SetStrPos(n);
        st.sOpFile.clear();
        // Mode 6 is set only around the one call so the handler's normal behaviour returns right
        // after.
        st.iActMode = 6;
        ucLeft_DblClick();
        st.iActMode = 0;
        // Each path gets the four-character "/\: " prefix, which the structure copy in
        // cmdDel_Click cuts off again with mid(4).
        if (!st.sOpFile.isEmpty())
            out += QStringLiteral("/\\: ") + st.sOpFile + kCrLf;
    }
    // The collected list replaces sOpFile; a caller that needs its old value must save it first.
    st.sOpFile = out;
}

// ---------------------------------------------------------------- the executor

void ucFile::cmdDel_Click()
{
    // A local copy of the action mode, so that size mode 10 can treat the run as no action without
    // touching iActMode.
    int act = st.iActMode;
    // Any of these action modes makes the run a copy or move rather than a delete.
    const bool copying = act == 7 || act == 70 || act == 71;
    st.iCopyOpt = 0;
    // The extension filter's index is taken before focus is dropped; finishDel hands it on to the
    // refresh.
    const int extPos = cmbExt->currentIndex();
    frm_LostFocus();
    // Errors are collected per run; reportRunErrors and finishDel read them at the end.
    m_runErrors.clear();
    // Op mode 7 only reports the whole size of the selection and ends the run.
    if (st.iOpMode == 7) {
        sizeReport();
        finishDel(false, {}, 0, extPos);
        return;
    }
    // Mode 10 collects directory paths; forcing no action sends it into the directory part.
    if (st.iOpMode == 10)
        act = 0;
    QString question = QStringLiteral("Do you really want to DELETE Directory:") + kCrLf + kCrLf;
    // Every mode except 3 runs as op code "0", a delete, unless the directory part switches it to
    // "6" for sizing.
    QString opCode = QString::number(st.iOpMode);
    // Set for a plain delete with several directories and several files selected; both parts then
    // run one after the other.
    bool both = false;
    if (st.iOpMode != 3) {
        opCode = QStringLiteral("0");
        if (act == 0 && st.iOpMode == 0 && !st.bAutoCopy && isMulti(ucMast->getValue(true))
            && isMulti(ucLeft->getValue(true))) {
            both = true;
            question = QStringLiteral("Do you really want to DELETE all selected /+\\/+\\Files and Directories/-\\/-\\:")
                       + kCrLf + kCrLf;
        }
    } else {
        st.sDstRoot.clear();
        question = QStringLiteral("Do you really want to Copy Directory:") + kCrLf + kCrLf;
        if (st.bMoveMode)
            question.replace(QStringLiteral("Copy"), QStringLiteral("Move"));
    }
    bool refresh = false;

    // The directory part runs for an active directory list with no action, for the auto copy and
    // for the combined delete.
    if ((st.iActList == 1 && act == 0) || st.bAutoCopy || both) {
        // ---- directory part
        QString sel = ucMast->getValue(true);
        const int mode = st.iOpMode;
        // In mode 10 a single selection is turned into a one-line number list so that the loop
        // below collects it.
        if (mode == 10 && !sel.contains(kCrLf))
            sel = QString::number(ucMast->ListIndex()) + kCrLf;
        if (mode == 6)
            opCode = QStringLiteral("6");
        // Sizing (mode 6) asks nothing; every other mode asks before it touches a tree.
        const bool ask = mode != 6;
        if (!sel.contains(kCrLf)) {
            const int cur = ucMast->ListIndex();
            const QString line = ucMast->List(cur);
            // A line holding "* " takes its full path from txtInfo; any other line must have an
            // index above 1 and the four-character prefix, and is joined to the current directory.
            if (line.contains(QLatin1String("* "))) {
                const QString path = txtInfo->text();
                if (ask && modal::MsgBox(question + path, modal::vbOKCancel) != modal::vbOK) {
                    cleanUpDel();
                    return;
                }
                // TreeOperation reads iOpMode and resets it to 0 when it ends, so it is set right
                // before each call.
                st.iOpMode = opCode.toInt();
                TreeOperation(path);
                refresh = true;
            } else {
                // Index 1 and lines without the prefix are not trees to work on; the run ends
                // without a question.
                if (cur <= 1 || !hasIcon(line)) {
                    cleanUpDel();
                    return;
                }
                const QString name = cutIcon(line);
                QString q = question;
                // The double CRLF becomes two spaces so that the question and the name stand on
                // one line.
                q.replace(kCrLf + kCrLf, QStringLiteral("  "));
                if (ask && modal::MsgBox(q + name, modal::vbOKCancel) != modal::vbOK) {
                    st.bMoveMode = false;
                    if (st.iActList == 1)
                        ucMast->setFocus();
                    cleanUpDel();
                    return;
                }
                // Counter on the cancel panel: one tree to go.
                lblCan->setText(QStringLiteral(" 1"));
                st.iOpMode = opCode.toInt();
                TreeOperation(st.sCurDir + name);
                refresh = true;
            }
            // Sizing ends with the size message; a copy or move ends with its result and errors.
            if (opCode == QLatin1String("6")) {
                sizeReport();
            } else if (opCode == QLatin1String("3")) {
                StopAnimation();
                reportRunErrors();
            }
            finishDel(refresh, {}, 0, extPos);
            return;
        }
        // Multi-selection: the counter counts down one tree per directory, starting from at least
        // 1.
        const QList<int> numbers = lineNumbers(sel);
        // Never below 1, so the counter is not shown as 0 before the first tree.
        int count = qMax(1, int(numbers.size()));
        lblCan->setText(QLatin1Char(' ') + QString::number(count));
        QString collected;
        bool first = true;
        for (int n : numbers) {
            // Lines below 2 are skipped unless the all-subfolders view lists every line as a real
            // path.
            if (n < 2 && !st.bAllSub)
                continue;
            QString dir;
            // In that view, selecting the line and ShowDirPath put its full path into txtInfo;
            // DoEvents lets the box update before it is read.
            if (st.bAllSub) {
                ucMast->SetStrPos(n);
                ShowDirPath();
                DoEvents();
                dir = txtInfo->text();
            } else {
                dir = st.sCurDir + cutIcon(ucMast->List(n));
            }
            // Mode 10 only collects the paths, with no question and no tree operation.
            if (mode == 10) {
                collected += dir + kCrLf;
                continue;
            }
            // The confirmation is asked once, before the first tree, for the whole selection.
            if (first) {
                first = false;
                // A delete or a move lists every selected directory in one menu; an empty answer
                // cancels all of them.
                if (mode != 3 || st.bMoveMode) {
                    if (mode != 6) {
                        QString q = question;
                        // Pluralises the question, e.g. "DELETE Directory:" becomes "DELETE
                        // Directories:".
                        q.replace(QStringLiteral("ory"), QStringLiteral("ories"));
                        QString items = QStringLiteral("/+\\   ") + q + QStringLiteral("/-\\");
                        for (int m : numbers)
                            items += kCrLf + cutIcon(ucMast->List(m));
                        if (menu(items).isEmpty()) {
                            st.bMoveMode = false;
                            cleanUpDel();
                            return;
                        }
                    }
                } else {
                    // A copy asks whether files come along; the auto copy takes answer 1 without
                    // asking.
                    const QString a = st.bAutoCopy
                                          ? QStringLiteral("1")
                                          : menu(QStringLiteral("Copy /+\\All/-\\ selected Directories with files") + kCrLf
                                                 + QStringLiteral("Copy /+\\only directory(ies)/-\\ without files"));
                    if (a.isEmpty()) {
                        cleanUpDel();
                        return;
                    }
                    // Answer 2 copies the folders only; iCopyOpt 10 is read while the trees are
                    // walked.
                    if (a == QLatin1String("2"))
                        st.iCopyOpt = 10;
                }
            }
            // Set again for every tree, because TreeOperation resets it to 0.
            st.iOpMode = opCode.toInt();
            TreeOperation(dir);
            // Only deleting changes the listing, so only op code "0" asks for a refresh.
            if (opCode == QLatin1String("0"))
                refresh = true;
            // A cancel (also set by a full disk or a declined destination) stops after the current
            // tree.
            if (st.bCancel)
                break;
            --count;
            lblCan->setText(QLatin1Char(' ') + QString::number(count));
            DoEvents();
        }
        // The collected paths, one per line, are the result of mode 10; no cleanup runs.
        if (mode == 10) {
            st.sOpFile = collected;
            return;
        }
        if (opCode == QLatin1String("6")) {
            sizeReport();
            finishDel(refresh, {}, 0, extPos);
            return;
        }
        if (opCode == QLatin1String("3")) {
            StopAnimation();
            reportRunErrors();
        }
        // In the combined delete the code falls through to the file part.
        if (!both) {
            finishDel(refresh, {}, 0, extPos);
            return;
        }
    }

    // ---- file part
    const QString sel = ucLeft->getValue(true).trimmed();
    // Nothing selected: the run ends without touching the cancel panel.
    if (sel.isEmpty())
        return;
    if (sel.contains(kCrLf)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DoEvents();
        // The list position before the run; finishDel returns to it when no line was removed.
        const int top = ucLeft->ListIndex();
        const QList<int> numbers = lineNumbers(sel);
        int count = int(numbers.size());
        lblCan->setText(QLatin1Char(' ') + QString::number(count));
        // Progress kind 5 for a move, 4 for a copy, 3 for a delete.
        ShowProgress(copying ? (st.bMoveMode ? 5 : 4) : 3);
        // Up to 20 selected lines go to the trash; DeleteFile removes the files directly once
        // bRecycle is false, e.g. with 21 lines selected.
        st.bRecycle = count <= 20;
        QList<int> removals;
        bool all = false;
        bool sawFile = false;
        for (int idx = 0; idx < numbers.size(); ++idx) {
            const int n = numbers.at(idx);
            const QString line = ucLeft->List(n);
            // Unless "All" was chosen or this is a copy, each file is asked for: 1 deletes it, 2
            // deletes all, 3 skips it, and 4 or any answer that is not a single character cancels.
            if (!all && !copying) {
                QString a = menu(QStringLiteral("Delete file:       /+\\") + line.trimmed() + QStringLiteral("/-\\") + kCrLf
                                 + QStringLiteral("Delete /+\\All/-\\ selected") + kCrLf + QStringLiteral("Skip") + kCrLf
                                 + QStringLiteral("Cancel") + kCrLf);
                if (a.size() != 1)
                    a = QStringLiteral("4");
                if (a == QLatin1String("3"))
                    continue;
                if (a == QLatin1String("4"))
                    break;
                if (a == QLatin1String("2"))
                    all = true;
            }
            // Lines without "* " are files: each one is selected and handed to the double-click
            // handler.
            if (!line.contains(QLatin1String("* "))) {
                sawFile = true;
                ucLeft->SetStrPos(n);
                // 2 is set before the handler; a value of 1 after it means the line leaves the
                // list.
                st.bRefreshed = 2;
                if (!copying)
                    st.iActMode = 5;
                ucLeft_DblClick();
                if (!copying)
                    st.iActMode = 0;
                // Prepending puts later lines first, so with ascending numbers the removals in
                // finishDel do not shift the lines still to be removed.
                if (st.bRefreshed == 1)
                    removals.prepend(n);
                // When the handler drops the action mode to 0 during a copy, the copy has ended
                // and no further file is tried.
                if (copying && st.iActMode == 0)
                    break;
            } else if (copying && !sawFile) {
                // A directory line before any file, in a copy: on OK, the files selected after it
                // are copied with their paths kept; on Cancel the loop goes on as before.
                if (modal::MsgBox(QStringLiteral("Do you want to Copy files with Directory structure?"), modal::vbOKCancel)
                    == modal::vbOK) {
                    // The selected entries after the directory line keep their paths below the destination.
                    const QString dest = st.sOpFile;
                    // Only the lines after this one are collected.
                    QString rest;
                    for (int k = idx + 1; k < numbers.size(); ++k)
                        rest += QString::number(numbers.at(k)) + kCrLf;
                    st.sOpFile.clear();
                    // CollectSelection overwrites sOpFile, which is why the destination is saved
                    // first and then restored.
                    CollectSelection(rest, 2);
                    const QString paths = st.sOpFile;
                    st.sOpFile = dest;
                    // Fewer than three characters cannot hold a path line, so nothing is copied.
                    if (paths.size() >= 3) {
                        ucLeft->SetStrPos(n);
                        // Each line loses its four-character "/\: " prefix before the copy.
                        for (const QString &p : paths.split(kCrLf, Qt::SkipEmptyParts))
                            if (p.size() > 4)
                                CopyKeepingPath(p.mid(4), dest, QString());
                    }
                    QApplication::restoreOverrideCursor();
                    finishDel(false, removals, top, extPos);
                    return;
                }
            }
            --count;
            lblCan->setText(QLatin1Char(' ') + QString::number(count));
            DoEvents();
            if (st.bCancel)
                break;
        }
        QApplication::restoreOverrideCursor();
        finishDel(false, removals, top, extPos);
        return;
    }
    // A single copy or move hands the current line to the handler directly.
    if (copying) {
        ShowProgress(st.bMoveMode ? 5 : 4);
        // Only a move can remove the line, so only a move starts with the marker 2.
        st.bRefreshed = st.bMoveMode ? 2 : 0;
        ucLeft_DblClick();
        if (st.bRefreshed == 1)
            ucLeft->RemoveItem(ucLeft->ListIndex());
        cleanUpDel();
        return;
    }
    // A single file is deleted after a warning, and it always goes to the trash.
    if (!sel.contains(QLatin1String("* "))) {
        if (modal::MsgBox(QStringLiteral("Do you really want to DELETE file: ") + sel, modal::vbOKCancel + modal::vbExclamation)
            != modal::vbOK) {
            cleanUpDel();
            return;
        }
        // bRecycle is cleared again right after the handler, so later deletes are not affected.
        st.bRecycle = true;
        st.bRefreshed = 2;
        st.iActMode = 5;
        ucLeft_DblClick();
        st.iActMode = 0;
        if (st.bRefreshed == 1)
            ucLeft->RemoveItem(ucLeft->ListIndex());
        st.bRecycle = false;
        finishDel(false, {}, 0, extPos);
        return;
    }
    // A single directory line in the file list is deleted as a whole tree after the question.
    const QString name = plainDir(sel);
    if (modal::MsgBox(question + name, modal::vbOKCancel) != modal::vbOK) {
        cleanUpDel();
        return;
    }
    st.iOpMode = opCode.toInt();
    QStringList mast;
    for (int i = 1; i <= ucMast->ListCount(); ++i)
        mast << ucMast->List(i);
    // In the all-subfolders view GetEntryDir gives the folder from the directory list's lines; the
    // trailing slash is cut because TreeOperation adds its own.
    QString dir = GetEntryDir(st.sCurDir, currentLeftLine(), mast, ucMast->ListIndex() - 1);
    if (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    // Outside that view the folder is the current directory plus the bare name.
    if (!st.bAllSub)
        dir = st.sCurDir + name;
    TreeOperation(dir);
    finishDel(true, {}, 0, extPos);
}

void ucFile::sizeReport()
{
    // Bytes to KB; above 1040 KB to MB, e.g. 1,536,000 bytes are 1500 KB and 1.46484375 MB,
    // rounded and shown as 1.46 MB; 1040 KB itself stays in KB.
    double v = st.dByteTotal / 1024;
    QString unit = QStringLiteral(" KB");
    if (v > 1040) {
        v /= 1024;
        unit = QStringLiteral(" MB");
    }
    // Op mode 7 sizes the selected files; sizing a directory tree uses the other heading.
    const QString head = st.iOpMode == 7 ? QStringLiteral("Selected file(s) whole size: ")
                                         : QStringLiteral("Directory(ries) whole size: ");
    // Rounded to two decimals and written without trailing zeros, in the user's number format.
    modal::MsgBox(head + QLocale::system().toString(std::round(v * 100) / 100, 'g', 15) + unit);
}

// The end of a directory copy or move: success only when every file arrived; else what failed, also after a
// cancel that the failure caused (a full disk).
void ucFile::reportRunErrors()
{
    // No errors: success is announced only outside the auto copy and only when no cancel happened.
    if (m_runErrors.isEmpty()) {
        // The auto copy and a cancelled run end without a message.
        if (!st.bAutoCopy && !st.bCancel) {
            QString done = QStringLiteral("Directory(ries) copied successfully.");
            if (st.bMoveMode)
                done.replace(QStringLiteral("copi"), QStringLiteral("mov"));
            modal::MsgBox(done);
        }
        return;
    }
    // e.g. 25 errors: the heading says 25 and the first 20 are listed.
    QStringList lines = m_runErrors.split(kCrLf, Qt::SkipEmptyParts);
    const qsizetype total = lines.size();
    if (lines.size() > kMaxErrorLines)
        lines = lines.mid(0, kMaxErrorLines);
    QString text = (st.bMoveMode ? QStringLiteral("Directory(ries) moved with errors (%1):")
                                 : QStringLiteral("Directory(ries) copied with errors (%1):"))
                       .arg(total)
                   + kCrLf + lines.join(kCrLf);
    // A move adds that failed items were left in place, as the walker's move only releases files
    // it has copied.
    if (st.bMoveMode)
        text += kCrLf + kCrLf + QStringLiteral("What was not moved stays in its place.");
    modal::MsgBox(text, modal::vbOKOnly + modal::vbCritical);
}

void ucFile::finishDel(bool refresh, const QList<int> &removals, int keepLine, int extPos)
{
    st.bRecycle = false;
    // Without removals the list returns to keepLine; 0 leaves the position as it is.
    int current = keepLine;
    // Removals arrive newest first from cmdDel_Click's prepend.
    if (!removals.isEmpty()) {
        // The false argument is passed to RemoveItem for each removal.
        for (int n : removals) // newest first: from the bottom of the list up
            ucLeft->RemoveItem(n, false);
        const int last = removals.last();
        current = last > 1 ? last - 1 : 0;
        // After a move that removed lines, bRefreshed is set to 1.
        if (st.bMoveMode)
            st.bRefreshed = 1;
    }
    if (current > 0)
        ucLeft->SetStrPos(current);
    st.iOpMode = 0;
    st.iCopyOpt = 0;
    // Delete failures are listed only after a refreshing delete, not during a move or while an
    // action mode is still set.
    if (!st.bMoveMode && st.iActMode == 0 && !m_runErrors.isEmpty() && refresh) {
        QStringList lines = m_runErrors.split(kCrLf, Qt::SkipEmptyParts);
        modal::MsgBox(QStringLiteral("Not deleted (%1):").arg(lines.size()) + kCrLf
                          + lines.mid(0, kMaxErrorLines).join(kCrLf),
                      modal::vbOKOnly + modal::vbCritical);
    }
    if (refresh) {
        // tmrTag carries the filter position to the refresh: "0" for an index below 1, else the
        // negated index plus one, e.g. index 2 gives "-3".
        tmrTag = extPos < 1 ? QStringLiteral("0") : QString::number(-(extPos + 1));
        st.bCancel = false;
        StopAnimation();
        cmdRefresh_Click();
    }
    cleanUpDel();
}

void ucFile::cleanUpDel()
{
    // Runs at the end of every path that shows the cancel panel, so its flags do not carry into
    // the next command.
    st.bRecycle = false;
    st.bCancel = false;
    StopAnimation();
}

// ---------------------------------------------------------------- one tree

void ucFile::TreeOperation(const QString &dir)
{
    // Busy cursor for the whole walk; done() restores it on every exit.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowProgress(st.iOpMode == 0 ? 3 : 0);
    // The walk needs the all-subfolders flag; the user's setting is put back in done().
    const bool saved = st.bAllSub;
    st.bAllSub = true;
    // Every exit also resets iOpMode to 0, so a caller must set it again before the next tree.
    const auto done = [&] {
        QApplication::restoreOverrideCursor();
        st.bAllSub = saved;
        st.iOpMode = 0;
    };
    // The walker leaves its failures as lines in sWalkErrors; each goes to the run's errors and,
    // marked, to the log.
    const auto collect = [&] {
        for (const QString &l : st.sWalkErrors.split(kCrLf, Qt::SkipEmptyParts)) {
            m_runErrors += l + kCrLf;
            st.sCopyLog += l + QStringLiteral("  ") + kErrorMark + kCrLf;
        }
    };
    // Sizing walks the tree only, without touching it.
    if (st.iOpMode == 6) {
        ScanDir(dir + QLatin1Char('/'), 0);
        done();
        return;
    }
    // Copy or move: the first tree of a run asks for the destination (cmdDel_Click cleared
    // sDstRoot); later trees reuse it.
    if (st.iOpMode == 3) {
        bool remember = false;
        QString target;
        // An empty sDstRoot means this is the first tree, whose choice is saved as a copy link.
        if (st.sDstRoot.isEmpty()) {
            remember = true;
            StopAnimation();
            target = ChooseTargetDir(false, QString());
            // A declined choice cancels and sets bCancel, so cmdDel_Click's loop stops too.
            if (target.size() < 2) {
                st.bMoveMode = false;
                st.bCancel = true;
                done();
                return;
            }
            ShowProgress(st.bMoveMode ? 5 : 4);
        } else {
            target = st.sDstRoot + QStringLiteral("*.*");
        }
        // Marks that a destination was chosen, which CopySelected checks before it copies the
        // files as well.
        if (st.iCopyKind > 0)
            st.iCopyKind = 100;
        st.sDstRoot = target.left(target.lastIndexOf(QLatin1Char('/')) + 1);
        // A tree equal to the destination, ignoring case, is refused, e.g. "/a/b" copied to
        // "/a/b/".
        if ((dir + QLatin1Char('/')).compare(st.sDstRoot, Qt::CaseInsensitive) == 0) {
            modal::MsgBox(QStringLiteral("Can't Copy\\Move directory into itself."), modal::vbOKOnly + modal::vbCritical);
            st.bCancel = true;
            done();
            return;
        }
        // Only a freshly chosen destination is saved as a link.
        if (remember)
            SaveCopyLink(dir + QLatin1Char('/'), st.sDstRoot);
        ScanDir(dir + QLatin1Char('/'), 0);
        collect();
        DoEvents();
        // A copy, or a cancelled move, ends after the walk.
        if (!st.bMoveMode || st.bCancel) {
            done();
            return;
        }
        // A move let each file go only once it stood checked at the target (the walker's move); what remains
        // are folders, removed where empty. Anything that failed stays where it was.
        ShowCopyItem(QChar(1) + dir);
        // Folders the walker's move has emptied are removed bottom-up.
        removeEmptyDirs(dir);
        done();
        return;
    }
    // Delete: every file, then the folders, then the tree's own folder.
    ShowCopyItem(QChar(1) + dir);
    // The first walk, mode 2, deletes the files and the second, mode 4, the folders; a cancel
    // skips the rest.
    st.iOpMode = 2;
    ScanDir(dir + QLatin1Char('/'), 0);
    collect();
    // A cancel during the file walk keeps the folders.
    if (!st.bCancel) {
        st.iOpMode = 4;
        ScanDir(dir + QLatin1Char('/'), 0);
        collect();
    }
    // The tree's own folder goes last, after owner write permission is added, since rmdir may
    // refuse a read-only folder.
    if (!st.bCancel && QFileInfo::exists(dir)) {
        DoEvents();
        // The permission is added on top of the existing ones.
        QFile::setPermissions(dir, QFile::permissions(dir) | QFileDevice::WriteOwner);
        if (!QDir().rmdir(dir))
            m_runErrors += QStringLiteral("Can't remove directory %1").arg(dir) + kCrLf;
    }
    done();
}

void ucFile::CopyKeepingPath(const QString &src, const QString &dstRoot, const QString &hint)
{
    Q_UNUSED(hint)
    const QString target = dstRoot + src.mid(st.sCurDir.size());
    // The target's folder, created below when it is missing.
    const QString folder = target.left(target.lastIndexOf(QLatin1Char('/')) + 1);
    const auto failed = [&](const QString &why) {
        st.sCopyLog += src + QStringLiteral("  ") + kErrorMark + kCrLf;
        m_runErrors += why + kCrLf;
    };
    // A source outside the current directory or with a ".." step is refused, so the target can't
    // leave the destination.
    if (!src.startsWith(st.sCurDir) || src.mid(st.sCurDir.size()).split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        failed(QStringLiteral("Can't copy file %1: outside the current directory").arg(src));
        return;
    }
    // The folder is created with all its missing parents.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        failed(QStringLiteral("Can't create directory %1").arg(folder));
        return;
    }
    // A move goes through MoveFileChecked, which leaves the source when the check fails.
    const sys::CopyResult r = st.bMoveMode ? sys::MoveFileChecked(src, target) : sys::CopyFileChecked(src, target);
    if (!r.ok()) {
        failed(r.message);
        // A full disk cancels the run, so the remaining files are not tried.
        if (r.error == sys::CopyDiskFull)
            st.bCancel = true;
        return;
    }
    // Success is logged as "Copied." for a move too.
    st.sCopyLog += src + QStringLiteral("   /+\\Copied./-\\") + kCrLf;
}

// ---------------------------------------------------------------- deleting one file

bool ucFile::DeleteFile(const QString &path)
{
    // In trash mode a failure is reported with the trash's reason and there is no direct delete.
    if (st.bRecycle) {
        QString error;
        if (sys::MoveToTrash(path, &error))
            return true;
        m_runErrors += error + kCrLf;
        return false;
    }
    // A direct delete that fails gets one more try after owner write permission is added, which
    // covers read-only files.
    if (QFile::remove(path))
        return true;
    // Only the retry's result counts; a failure here adds no error text.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return QFile::remove(path);
}

bool ucFile::RecycleFile(const QString &path)
{
    // An empty refusal means the file went to the recycle bin; any other text is a reason and is
    // collected as an error.
    const QString refusal = paneutils::RecycleFile(path);
    if (refusal.isEmpty())
        return true;
    m_runErrors += refusal + kCrLf;
    return false;
}

// ---------------------------------------------------------------- the cancel panel

void ucFile::ShowCopyItem(const QString &text)
{
    // Nothing is shown while the panel is hidden, so callers may call it at any time.
    if (frmCancel->isHidden())
        return;
    QString shown = text;
    // A leading character of code 1, as TreeOperation sends it, is cut.
    if (shown.startsWith(QChar(1)))
        shown = shown.mid(1);
    lblItem->setText(shown);
    // The tooltip shows the whole text when the label is too narrow.
    lblItem->setToolTip(shown);
}

void ucFile::ShowProgress(int kind)
{
    // Kind 6 is shown as kind 1 with the caption "Comparing...".
    const bool comparing = kind == 6;
    if (kind == 6)
        kind = 1;
    // An open panel keeps its layout, so nested calls do not resize or move it.
    if (!frmCancel->isHidden())
        return;
    lblCaption->clear();
    lblItem->clear();
    int width;
    // Kinds 3 to 5 (delete, copy, move) get the wide panel with the counter and button low; the
    // others get the narrow one.
    if (kind >= 3 && kind <= 5) {
        width = 4180;
        lblCan->move(px(2430), px(1125));
        cmdCncl->move(px(1030), px(1140));
    } else {
        width = 2270;
        lblCan->move(px(1530), px(225));
        cmdCncl->move(px(130), px(240));
    }
    // Height in twips: 1680 with an animation kind, 680 for kind 0.
    const int height = kind > 0 ? 1680 : 680;
    frmCancel->resize(px(width), px(height));
    lblCaption->setGeometry(px(60), px(20), px(width - 120), px(260));
    lblItem->setGeometry(px(60), px(height - 300), px(width - 120), px(260));
    const double innerW = forms::PixelsToTwips(this->width());
    const double innerH = forms::PixelsToTwips(this->height());
    // Centred across the pane and placed 300 twips above its middle.
    frmCancel->move(px((innerW - width) / 2), px(innerH / 2 - 300));
    frmCancel->show();
    frmCancel->raise();
    // A still running animation is stopped; StopAnimation hides the panel, so it is shown again.
    if (hAnim != 0) {
        StopAnimation();
        frmCancel->show();
    }
    struct Kind {
        const char *caption;
        const char *clip;
        int x, y;
    };
    // Indexed by kind: caption, clip and the clip's offset; entry 0 is never used.
    static const Kind kinds[6] = {{"", "", 0, 0},
                                  {"Scanning...", "search.avi", 35, 15},
                                  {"Searching...", "findfile.avi", 50, 15},
                                  {"Deleting...", "FILEDEL.avi", 5, 14},
                                  {"Copying...", "FILECOPY.avi", 5, 15},
                                  {"Moving...", "FILEMOVE.avi", 5, 15}};
    // Kind 0 shows an empty panel with no caption and no clip.
    if (kind >= 1 && kind <= 5) {
        lblCaption->setText(comparing ? QStringLiteral("Comparing...") : QString::fromLatin1(kinds[kind].caption));
        StartAnimation(QString::fromLatin1(kinds[kind].clip), kinds[kind].x, kinds[kind].y);
        // Scanning and searching use the narrow panel but move its counter and button down below
        // the clip.
        if (kind == 1 || kind == 2) {
            lblCan->move(lblCan->x(), px(1125));
            cmdCncl->move(cmdCncl->x(), px(1140));
        }
        // Searching starts its counter at 0 and also sets the counter's "tag" property to 0.
        if (kind == 2) {
            lblCan->setText(QStringLiteral(" 0"));
            lblCan->setProperty("tag", 0);
        }
    }
    DoEvents();
}

void ucFile::StartAnimation(const QString &aviFile, int x, int y)
{
    // One animation at a time; a running one is kept.
    if (hAnim != 0)
        return;
    // The clips are animations Qt reads (an animated picture beside the clip's name where the clip is a video).
    const QString file = paneutils::BusyClipFile(ProgramFolder::path(), aviFile);
    // No clip file found means no animation, and the panel still works.
    if (file.isEmpty())
        return;
    m_movie = new QMovie(file, QByteArray(), this);
    // A file that QMovie can't read is freed and hAnim stays 0.
    if (!m_movie->isValid()) {
        delete m_movie;
        m_movie = nullptr;
        return;
    }
    // The clip stands 280 twips below the caption.
    lblAnim->move(x, y + px(280));
    lblAnim->setMovie(m_movie);
    lblAnim->adjustSize();
    lblAnim->show();
    m_movie->start();
    // Marks the running clip so that StopAnimation frees it and StartAnimation does not start a
    // second one.
    hAnim = 1;
    frmCancel->update();
}

void ucFile::StopAnimation()
{
    // The panel is hidden even when no clip runs, which is how cleanUpDel closes it.
    frmCancel->hide();
    if (hAnim > 0 && m_movie) {
        m_movie->stop();
        lblAnim->setMovie(nullptr);
        lblAnim->hide();
        delete m_movie;
        m_movie = nullptr;
    }
    // Always back to 0, so the next StartAnimation may start a clip.
    hAnim = 0;
}
