// The pane's operations on chosen files that run through ExecOp: same-named files, renames, open with, the
// analyzer, concatenation, splitting, compare, view as, the sorts, the information lists and the recent folders.
#include "workbench/files/ucFile.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/FileCopy.h"
#include "platform/system/TempFiles.h"
#include "platform/system/Volume.h"
#include "platform/text/TextFiles.h"
#include "workbench/dialogs/frmSQLPr.h"
#include "workbench/files/CopyLinks.h"
#include "workbench/files/FileOps.h"
#include "workbench/files/FolderHistory.h"
#include "workbench/files/PaneUtils.h"
#include "workbench/files/RenameRules.h"
#include "workbench/files/TargetCandidates.h"
#include "workbench/files/TreeText.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/ProcHeader.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStorageInfo>
#include <QTimer>
#include <QToolButton>

namespace {

// Separator for every multi-line value in this file: list selections from getValue, menu texts,
// details text and the file lists all split or join on it.
const QString kCrLf = QStringLiteral("\r\n");
// Prefix of a details-list line that holds a full path; opCompare strips it before using the path.
const QString kMark = QStringLiteral("/\\: ");

// Reads line numbers from a marked-selection value: splits on CRLF, drops empty pieces and keeps
// only pieces that parse as integers after trimming. For example, " 3\r\nx\r\n7\r\n" gives [3, 7].
QList<int> numbersOf(const QString &lines)
{
    QList<int> out;
    for (const QString &l : lines.split(kCrLf, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = l.trimmed().toInt(&ok);
        if (ok)
            out << n;
    }
    return out;
}

// Removes the "/+\" and "/-\" highlight marks that list and menu lines carry around a word;
// surrounding spaces stay, so callers trim afterwards.
QString plainLine(QString line)
{
    line.remove(QStringLiteral("/+\\")).remove(QStringLiteral("/-\\"));
    return line;
}

// Splits on CRLF, strips a leading kMark from each piece and keeps non-empty results; for example
// "/\: a\r\nb" gives [a, b].
QStringList pathsOf(const QString &passed)
{
    QStringList out;
    for (QString l : passed.split(kCrLf, Qt::SkipEmptyParts)) {
        if (l.startsWith(kMark))
            l.remove(0, kMark.size());
        if (!l.isEmpty())
            out << l;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- members the files window calls

QString ucFile::GetFileName()
{
    // txtInfo shows a name followed by a run of five spaces; the text before the last such run,
    // trimmed, is the name. Without that run, the current folder is returned instead.
    const QString t = txtInfo->text();
    const qsizetype gap = t.lastIndexOf(QStringLiteral("     "));
    return gap < 0 ? st.sCurDir : t.left(gap).trimmed();
}

QString ucFile::GetPanDir()
{
    // Asks for target folders built from CopyLinks.txt alone, since linksOnly is set. A result of
    // three characters or fewer counts as nothing and is returned as an empty string.
    targets::CandidateSource s;
    s.paneDir = st.sCurDir;
    s.linksText = textfiles::GetFileText(ProgramFolder::file(QStringLiteral("CopyLinks.txt")));
    s.linksOnly = true;
    const QString links = targets::Candidates(s);
    return links.size() > 3 ? links : QString();
}

// ---------------------------------------------------------------- helpers

QString ucFile::itemFolder()
{
    // The master list is 1-based, so items 1..ListCount are copied in order. Its index is passed
    // to GetEntryDir 0-based, which is why one is subtracted.
    QStringList mast;
    for (int i = 1; i <= ucMast->ListCount(); ++i)
        mast << ucMast->List(i);
    return GetEntryDir(st.sCurDir, currentLeftLine(), mast, ucMast->ListIndex() - 1);
}

// An installed paramPrompt answers instead of the frmSQLPr dialog, so no dialog opens when it is
// set.
QString ucFile::askParams(const QString &prompt)
{
    if (paramPrompt)
        return paramPrompt(prompt);
    frmSQLPr dialog(frmSQLPr::Variant::Workbench, this);
    return dialog.Display(prompt);
}

// Resolves a left-list line to its full path by selecting line n and running the double-click
// handler with st.iActMode 6, then reading what the handler left in st.sOpFile. sOpFile is cleared
// first so a stale value cannot be returned, and the mode and sOpFile are reset afterwards so
// later double clicks behave normally. As a side effect, the left list's selection moves to line
// n.
QString ucFile::fullPathOfLine(int n)
{
    ucLeft->SetStrPos(n);
    st.sOpFile.clear();
    st.iActMode = 6;
    ucLeft_DblClick();
    st.iActMode = 0;
    const QString path = st.sOpFile;
    st.sOpFile.clear();
    return path;
}

bool ucFile::CopyFileChecked(const QString &src, const QString &dst)
{
    // A copied file over 300000 bytes is announced only while the cancel frame is visible; the
    // name is cut after the last '/' and prefixed with QChar(1).
    const sys::CopyResult r = paneutils::CopyFileChecked(src, dst);
    if (r.ok()) {
        if (!frmCancel->isHidden() && QFileInfo(dst).size() > 300000)
            ShowCopyItem(QChar(1) + src.mid(src.lastIndexOf(QLatin1Char('/')) + 1));
        return true;
    }
    // On failure the message is shown and st.bCancel is set, which callers looping over several
    // files can read to stop.
    modal::MsgBox(r.message, modal::vbCritical);
    st.bCancel = true;
    return false;
}

// ---------------------------------------------------------------- the operations

void ucFile::opSameNamed()
{
    // Item 1 of the left list is skipped; items from 2 on, together with the tree text, go to
    // SameNamed.
    QStringList items;
    for (int i = 2; i <= ucLeft->ListCount(); ++i)
        items << ucLeft->List(i);
    const QString found = fileops::SameNamed(items, st.sTreeText);
    if (found.isEmpty())
        modal::MsgBox(QStringLiteral("Files not found."));
    else
        SetDetails(found);
}

// st.iActList 1 means the master list, whose entries are renamed as directories; any other value
// works on the left file list.
void ucFile::opRename(bool fromKeyboard)
{
    if (st.iActList == 1) {
        // A keyboard rename with more than one marked master line turns into a move of the marked
        // items.
        if (fromKeyboard && ucMast->getValue(false).contains(kCrLf)) {
            MoveFiles();
            return;
        }
        const int idx = ucMast->ListIndex();
        // In current-folder mode, item 1 and a missing selection are never renamed; in
        // all-subfolders mode index 1 is allowed.
        if (idx < 2 && !st.bAllSub)
            return;
        const QString item = ucMast->List(idx);
        QString parent = st.sCurDir, name;
        // For "* " items the name comes from the path in txtInfo. A trailing '/' is dropped and
        // the path is split at the last '/'; for example "/a/b/" gives parent "/a/" and name "b".
        // A path whose last slash sits at 0, or that has no slash, is left alone.
        if (item.contains(QLatin1String("* "))) {
            const QString t = txtInfo->text();
            QString trimmed = t;
            if (trimmed.endsWith(QLatin1Char('/')))
                trimmed.chop(1);
            const qsizetype p = trimmed.lastIndexOf(QLatin1Char('/'));
            if (p < 1)
                return;
            parent = trimmed.left(p + 1);
            name = trimmed.mid(p + 1);
        } else if (item.startsWith(QChar(4))) {
            name = item.mid(4);
        } else {
            name = plainLine(item).trimmed();
        }
        if (name.isEmpty() || name == QLatin1String(".."))
            return;
        const QString fresh = modal::InputBox(QStringLiteral("Input new Directory name:"),
                                              QStringLiteral("Rename Directory"), name);
        // An empty answer is treated as a cancel: focus returns to the master list and nothing is
        // renamed.
        if (fresh.isEmpty()) {
            ucMast->setFocus();
            return;
        }
        renameOne(parent, name, fresh);
        cmdRefresh_Click();
        // The refresh rebuilds the list, so the cursor is restored by position, not by name.
        ucMast->SetStrPos(idx);
        ucMast->setFocus();
        return;
    }
    const QString sel = ucLeft->getValue(true);
    // Several marked lines bring up a menu. Answer 5 moves the files; answers 1, 3 and 4 pass
    // modes 0, 3 and 5 to CollectSelection; answer 2 falls through to rename only the current
    // file; any other answer returns.
    if (sel.contains(kCrLf)) {
        const QString answer = menu(RURereza::GetScript(8));
        if (answer == QLatin1String("5")) {
            MoveFiles();
            return;
        }
        if (answer == QLatin1String("1") || answer == QLatin1String("3") || answer == QLatin1String("4")) {
            CollectSelection(sel, answer == QLatin1String("1") ? 0 : answer == QLatin1String("3") ? 3 : 5);
            return;
        }
        if (answer != QLatin1String("2"))
            return;
    }
    const int idx = ucLeft->ListIndex();
    if (idx < 1)
        return;
    const QString old = plainLine(ucLeft->List(idx)).trimmed();
    // Lines containing "* " are not file entries that this dialog renames.
    if (old.contains(QLatin1String("* ")))
        return;
    const QString fresh = modal::InputBox(QStringLiteral("Input new file name:"), QStringLiteral("Rename file"), old);
    if (fresh.isEmpty())
        return;
    const QString folder = itemFolder();
    // The list is refreshed and the position restored only after a successful rename; focus
    // returns either way.
    if (renameOne(folder, old, fresh)) {
        cmdRefresh_Click();
        ucLeft->SetStrPos(idx);
    }
    ucLeft->setFocus();
}

// folder is joined directly to the names, so it must end with '/'. An unchanged name returns false
// with no message. A non-empty RenameRefusal text blocks the rename and is shown to the user.
// QFile::rename also fails when the new name already exists, and the error text is shown. The
// function returns true only when the file system rename succeeded.
bool ucFile::renameOne(const QString &folder, const QString &oldName, const QString &newName)
{
    if (newName == oldName)
        return false;
    const QString refusal = renames::RenameRefusal(folder, oldName, newName);
    if (!refusal.isEmpty()) {
        modal::MsgBox(refusal, modal::vbExclamation);
        return false;
    }
    QFile f(folder + oldName);
    if (!f.rename(folder + newName)) {
        modal::MsgBox(QStringLiteral("Can't rename ") + folder + oldName + kCrLf + f.errorString(), modal::vbExclamation);
        return false;
    }
    return true;
}

void ucFile::opOpenWith(const QString &path)
{
    // The path is recorded before the wizard check, so it is remembered even when no wizardCommand
    // is installed.
    RememberClicked(path, false);
    if (!wizardCommand)
        return;
    // The library's folder first: asking for it runs a script of its own, which would take the parameters.
    const QString script = RURereza::GetLvPath() + QStringLiteral("/WorkShop/Openfile.txt");
    // PutParams must come before RUN, because the script reads the path from the wizard's
    // parameters.
    wizardCommand(QStringLiteral("PutParams:") + path);
    wizardCommand(QStringLiteral("RUN:") + script);
}

void ucFile::opConcatenate(bool analyzer)
{
    // The selection is read before the wizardCommand check. The picker script gets the selected
    // text as its parameters and returns the chosen names through GetParams.
    QString sel = fileops::TrimLineEnds(ucLeft->getValue(false));
    if (!wizardCommand)
        return;
    wizardCommand(QStringLiteral("PutParams:") + sel);
    wizardCommand(QStringLiteral("RUNSCRIPT:") + fileops::PickerScript());
    const QString answer = wizardCommand(QStringLiteral("GetParams:"));
    // Answers shorter than five characters count as a cancel.
    if (answer.size() < 5)
        return;
    // The analyzer path keeps AnalyzerParams unchanged; only plain concatenation asks for output
    // name and options, and an unparsable answer stops it.
    fileops::ConcatParams params = fileops::AnalyzerParams();
    if (!analyzer && !fileops::ParseConcatAnswer(askParams(fileops::ConcatPrompt()), params))
        return;
    const QString marked = ucLeft->getValue(true);
    bool ok = false;
    // The first marked line number is the text before the first CRLF. If there is no CRLF,
    // left(-1) returns the whole string, so a one-line value still parses. For example,
    // "4\r\n9\r\n" gives 4.
    const int first = marked.left(marked.indexOf(kCrLf)).trimmed().toInt(&ok);
    const QString firstPath = ok ? fullPathOfLine(first) : QString();
    // The folder is the path up to and including its last '/'; an empty path yields an empty
    // folder, which ends the operation.
    const QString folder = firstPath.left(firstPath.lastIndexOf(QLatin1Char('/')) + 1);
    if (params.out.isEmpty() || folder.isEmpty())
        return;
    const QStringList names = fileops::PickedNames(answer);
    if (names.isEmpty())
        return;
    if (analyzer) {
        RURereza::RunAnalyzer(fileops::UseHeader(RURereza::CurDatabase) + fileops::ConcatBody(folder, names, params),
                              RURereza::CurServer, RURereza::CurDatabase);
        return;
    }
    // Rejecting '/' and ".." keeps the output file inside the first file's folder.
    if (params.out.contains(QLatin1Char('/')) || params.out == QLatin1String("..")) {
        modal::MsgBox(QStringLiteral("Wrong file name: ") + params.out, modal::vbExclamation);
        return;
    }
    const QString target = folder + params.out;
    // An existing target is overwritten only after an explicit OK.
    if (QFileInfo::exists(target)
        && modal::MsgBox(QStringLiteral("File ") + target + QStringLiteral(" exists.") + kCrLf + kCrLf
                             + QStringLiteral("Are you sure you want to overwrite it?"),
                         modal::vbOKCancel, QStringLiteral("Attention"))
               != modal::vbOK)
        return;
    QString error;
    if (!fileops::WriteConcat(target, folder, names, params, &error)) {
        modal::MsgBox(error, modal::vbExclamation);
        return;
    }
    modal::MsgBox(QStringLiteral("Files successfully concatenated."), modal::vbInformation);
    cmdRefresh_Click();
}

void ucFile::opAnalyzer()
{
    const QString sel = ucLeft->getValue(false);
    const qsizetype br = sel.indexOf(kCrLf);
    // A CRLF at index 1 or later means more than one line is marked; the user then chooses between
    // the current file alone and concatenating all selected files into the analyzer.
    if (br >= 1) {
        const QString answer = menu(QStringLiteral("Only file:       ") + plainLine(currentLeftLine()).trimmed() + kCrLf
                                    + QStringLiteral("/+\\All/-\\ selected files"));
        if (answer == QLatin1String("2")) {
            opConcatenate(true);
            return;
        }
        // Any other one-character answer continues with the single file; empty or longer answers
        // cancel.
        if (answer.size() != 1)
            return;
    }
    // The file is read as text and prefixed with the database header before it goes to the
    // analyzer on the current server and database.
    const QString text = textfiles::GetFileText(itemFolder() + plainLine(currentLeftLine()).trimmed());
    RURereza::RunAnalyzer(fileops::UseHeader(RURereza::CurDatabase) + text, RURereza::CurServer,
                          RURereza::CurDatabase);
}

void ucFile::opSplit()
{
    const QString item = currentLeftLine();
    // Empty lines and "* " lines have no file to split.
    if (item.isEmpty() || item.contains(QLatin1String("* ")))
        return;
    StartFile(ProgramFolder::file(QStringLiteral("Vazi")), {itemFolder() + plainLine(item).trimmed()});
}

void ucFile::opCompare()
{
    // An incoming st.iOpMode 5 is the same value the three-or-more branch sets before
    // MoreFunctions. It is read once into fromPartner and reset here.
    const bool fromPartner = st.iOpMode == 5;
    st.iOpMode = 0;
    const QString sel = ucLeft->getValue(true);
    // n counts CRLFs in the marked value, so two marked lines give n == 2 and take the first
    // branch, and three or more hand over to MoreFunctions.
    const int n = int(sel.count(kCrLf));
    if (n >= 3) {
        st.iOpMode = 5;
        MoreFunctions();
        return;
    }
    // B is built as "ucFiles" plus ":path" entries; for example, two marked lines give A = first
    // path and B = "ucFiles:" followed by the second path.
    QString a, b = QStringLiteral("ucFiles");
    if (n == 2) {
        QStringList paths;
        for (int line : numbersOf(sel))
            paths << fullPathOfLine(line);
        if (paths.size() < 2)
            return;
        a = paths.at(0);
        b += QLatin1Char(':') + paths.at(1);
    } else {
        a = currentLeftLine();
        bool ready = false;
        // Files named in the details list: the first chosen one is the other side; a second one replaces A.
        if (ucDet->ListCount() >= 2) {
            QString d = ucDet->getValue(false);
            bool two = false;
            const qsizetype br = d.indexOf(kCrLf);
            // With no CRLF in the details selection, the current details line is used as B.
            // Otherwise the first line is B, and a second marked line, kept with its line break,
            // becomes A.
            if (br < 0) {
                d = ucDet->List(ucDet->ListIndex());
            } else {
                const QString rest = d.mid(br + 2);
                if (rest.startsWith(kMark))
                    a = rest;
                d = d.left(br);
                two = true;
            }
            if (d.startsWith(kMark)) {
                d = d.mid(kMark.size());
                // A details path is taken only when it is an existing file and either two lines
                // were chosen or it contains the current name, ignoring case.
                if (QFileInfo(d).isFile() && (two || d.contains(plainLine(a).trimmed(), Qt::CaseInsensitive))) {
                    b += QLatin1Char(':') + d;
                    if (a.startsWith(kMark)) {
                        // ready is set only when A also came from the details list; its CR and LF
                        // are removed here.
                        a = a.mid(kMark.size()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
                        ready = true;
                    }
                }
            }
        }
        // Without details paths, A must be a non-empty left-list line that is not a "* " entry.
        if (!ready && (a.contains(QLatin1String("* ")) || a.isEmpty()))
            return;
        if (!ready)
            a = itemFolder() + plainLine(a).trimmed();
        // When the mode was set on entry, the other side is picked with ChooseTargetDir; an empty
        // choice cancels.
        if (!ready && fromPartner) {
            QString o = ChooseTargetDir(false, QString(), 3);
            if (o.isEmpty())
                return;
            b += QLatin1Char(':') + o;
        }
    }
    if (!wizardCommand)
        return;
    // The library's folder first: asking for it runs a script of its own, which would take the parameters.
    const QString script = RURereza::GetLvPath() + QStringLiteral("/WorkShop/DBsProc/CmpFiles.txt");
    wizardCommand(QStringLiteral("PutParams:")
                  + fileops::CompareParams(RURereza::CurServer, RURereza::CurDatabase, a, b, RURereza::ProfileKind));
    // The script reads a lone file's database object on the explorer's connection, lent for the run only.
    RURereza::ConnectionLoan loan(DataEnv::ConOra);
    wizardCommand(QStringLiteral("RUN:") + script);
}

void ucFile::opViewAs()
{
    // A current folder shorter than two characters, such as an empty one, shows the folder history
    // instead of the view menu.
    if (st.sCurDir.size() < 2) {
        cmdHist_Click();
        return;
    }
    const bool oem = st.iActMode == 99 || bOemMode; // 99: the OEM button asked for the menu
    // Mode 99 is consumed here, so the next call reads the stored bOemMode again.
    if (st.iActMode == 99)
        st.iActMode = 0;
    const QString answer = menu(fileops::ViewMenu(RURereza::GetScript(9), oem));
    ucLeft->setFocus();
    // ViewAs turns the menu answer into a choice kind plus a viewer switch; only the Switch kind
    // goes on to pick a file below.
    const fileops::ViewChoice c = fileops::ViewAs(answer, oem);
    const QString brindlet = ProgramFolder::file(QStringLiteral("Brindlet"));
    switch (c.kind) {
    case fileops::ViewChoice::None:
        return;
    case fileops::ViewChoice::OemToggle:
        SwitchOemMode();
        return;
    case fileops::ViewChoice::OpenWith:
        ExecOp(5, false);
        return;
    case fileops::ViewChoice::Mp3Info:
        CommentFiles(1, QString());
        return;
    case fileops::ViewChoice::ClipboardBytes: {
        const QString text = sys::ClipboardText();
        if (text.isEmpty())
            return;
        // The clipboard text is written to a private temp file in RURereza::TempDir. If that
        // fails, nothing is shown.
        const QString file = sys::WritePrivateTempFile(RURereza::TempDir, QStringLiteral("tmp2XXXXXX.txt"), text);
        if (!file.isEmpty())
            StartFile(brindlet, fileops::ViewArguments(file, c.viewSwitch));
        return;
    }
    case fileops::ViewChoice::Switch:
        break;
    }
    QString file;
    // st.iOpMode 11 means the caller has already placed the file in st.sOpFile; the mode is
    // consumed.
    if (st.iOpMode == 11) {
        file = st.sOpFile;
        st.iOpMode = 0;
    } else {
        const QString lines = ucLeft->getValue(true);
        bool selected = false;
        // Two or more CRLFs mean at least two marked lines, so the user chooses between the
        // current file and all marked files; an empty pick cancels.
        if (lines.count(kCrLf) >= 2) {
            const QString pick = menu(QStringLiteral("View /+\\current/-\\ file") + kCrLf
                                      + QStringLiteral("View /+\\selected/-\\ files"));
            if (pick.isEmpty())
                return;
            selected = pick == QLatin1String("2");
        }
        if (selected) {
            ucLeft->setFocus();
            QStringList paths;
            // fullPathOfLine moves the left selection with each line. The joined contents are
            // viewed through one temporary .BAT file.
            for (int line : numbersOf(lines))
                paths << fullPathOfLine(line);
            file = sys::WritePrivateTempFile(RURereza::TempDir, QStringLiteral("TMPXXXXXX.BAT"),
                                             fileops::JoinedFiles(paths));
            if (file.isEmpty())
                return;
        } else {
            file = itemFolder() + plainLine(currentLeftLine()).trimmed();
        }
    }
    RememberClicked(file, false);
    StartFile(brindlet, fileops::ViewArguments(file, c.viewSwitch));
}

void ucFile::SwitchOemMode()
{
    bOemMode = !bOemMode;
    // cmdOEM is painted green while OEM mode is on, and its style is cleared when the mode is off.
    cmdOEM->setStyleSheet(bOemMode ? QStringLiteral("background-color: #00FF00;") : QString());
    ucLeft->setFocus();
}

void ucFile::opSort(int code)
{
    // Code 101 sorts by name and 102 reverses the list without a menu; code 18 asks through the
    // script-10 menu, whose one-character answer is the mode number.
    int mode = code == 101 ? fileops::ByName : code == 102 ? fileops::Reverse : 0;
    if (code == 18) {
        // Only the menu path checks all-subfolders mode and needs at least two lines.
        if (st.bAllSub) {
            modal::MsgBox(QStringLiteral("Sort operations are enabled only in Current Directory mode."),
                          modal::vbInformation);
            return;
        }
        if (ucLeft->ListCount() < 2)
            return;
        const QString answer = menu(RURereza::GetScript(10));
        ucLeft->setFocus();
        if (answer.size() != 1)
            return;
        mode = answer.toInt();
    }
    if (mode == fileops::Unsorted) {
        // Unsorted sets a one-shot flag and refreshes, so the next listing is read in directory
        // order.
        st.bUnsortedOnce = true;
        cmdRefresh_Click();
        return;
    }
    // Modes outside ByName..BySize are ignored.
    if (mode < fileops::ByName || mode > fileops::BySize)
        return;
    QStringList names;
    for (int i = 1; i <= ucLeft->ListCount(); ++i)
        names << ucLeft->List(i);
    // Reverse only reorders the shown lines and reads nothing from disk.
    if (mode == fileops::Reverse) {
        ucLeft->Text(fileops::ReversedText(names));
        return;
    }
    const fileops::SortResult r = fileops::SortListing(fileops::ReadSortEntries(st.sCurDir, names, mode), mode);
    // A trailing CRLF is added only to a non-empty result, so an empty sort leaves the list text
    // empty.
    ucLeft->Text(r.names.join(kCrLf) + (r.names.isEmpty() ? QString() : kCrLf));
    if (mode == fileops::ByTimeReport)
        SetDetails(r.report);
}

void ucFile::opMeasure()
{
    // The byte total starts at zero for each measurement.
    st.dByteTotal = 0;
    if (st.iActList == 1) { // the marked folders, or the current one
        // cmdDel_Click sees mode 6 only for this call, since the mode is reset immediately after.
        st.iOpMode = 6;
        cmdDel_Click();
        st.iOpMode = 0;
        ucMast->setFocus();
        return;
    }
    QString sel = ucLeft->getValue(true);
    // With no second marked line, the current line alone is measured, for example "5\r\n" for
    // index 5.
    if (sel.indexOf(kCrLf) < 1)
        sel = QString::number(ucLeft->ListIndex()) + kCrLf;
    CollectSelection(sel, 1);
    FitDetails();
}

// ---------------------------------------------------------------- renames and information of chosen files

void ucFile::processChosen(const QString &lines, int mode)
{
    // In mode 4, lines is treated as a path: its volume line is stored in st.sOpFile and nothing
    // is listed.
    if (mode == 4) {
        st.sOpFile = renames::DiskLine(lines, sys::Volume(lines));
        return;
    }
    renames::Replace rep;
    renames::AddText add;
    // Replace mode needs a parsable answer, and add mode a non-empty one; both checks happen
    // before the wait cursor is set, so every override below is matched by a restore.
    if (mode == 3 && !renames::ParseReplaceAnswer(askParams(renames::ReplacePrompt()), rep))
        return;
    if (mode == 5) {
        const QString answer = modal::InputBox(QStringLiteral("Input substring") + kCrLf
                                                   + QStringLiteral("(Use <+Substr> syntax to add substring before FileNames):"),
                                               QStringLiteral("Add substring to FileName"), QStringLiteral(".jpg"));
        if (answer.isEmpty())
            return;
        add = renames::ParseAddText(answer);
    }
    const int keep = ucLeft->ListIndex();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString out;
    double total = 0;
    bool renamed = false;
    // Numbers outside 1..ListCount and "* " lines are skipped. Mode 1 collects information; modes
    // 3 and 5 replace or add text; any other mode transliterates.
    for (int n : numbersOf(lines)) {
        if (n < 1 || n > ucLeft->ListCount())
            continue;
        ucLeft->SetStrPos(n);
        const QString line = plainLine(ucLeft->List(n));
        if (line.contains(QLatin1String("* ")))
            continue;
        if (mode == 1) {
            const QString path = fullPathOfLine(n);
            const QFileInfo fi(path);
            // Only existing regular files add to the total; the information line is written for
            // every path either way.
            const bool known = fi.exists() && fi.isFile();
            if (known)
                total += double(fi.size());
            out += renames::InfoLine(path, double(fi.size()), known, sys::FileAttributes(path));
            continue;
        }
        const QString name = line.trimmed();
        QString fresh = mode == 3 ? renames::ApplyReplace(name, rep)
                        : mode == 5 ? renames::ApplyAdd(name, add)
                                    : renames::Transliterate(name);
        // Empty or unchanged new names are not renamed, so repeated runs do nothing.
        if (fresh.isEmpty() || fresh == name)
            continue;
        const QString path = fullPathOfLine(n);
        // The folder comes from each line's own full path, so in all-subfolders mode a file is
        // renamed where it lives.
        const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (renameOne(folder, name, fresh))
            renamed = true;
    }
    QApplication::restoreOverrideCursor();
    if (mode == 1) {
        const QString root = QStorageInfo(st.sCurDir).rootPath();
        // The output is laid out as the total first, then one line per file, then the disk line
        // for the volume root, or the current folder when no root is known.
        out = renames::TotalLine(total) + out + renames::DiskLine(root.isEmpty() ? st.sCurDir : root, sys::Volume(st.sCurDir));
        SetDetails(out);
    }
    if (renamed)
        cmdRefresh_Click();
    // The original cursor is restored only if that index still exists after a refresh.
    if (keep > 0 && keep <= ucLeft->ListCount())
        ucLeft->SetStrPos(keep);
}

// ---------------------------------------------------------------- recent folders

void ucFile::ShowRecentFolders(const QString &kind)
{
    history::RecentSources s;
    s.programFolder = ProgramFolder::path();
    s.clicked = textfiles::GetFileText(st.sClickedFile);
    s.lastDirs = textfiles::GetFileText(st.sLastDirsFile);
    s.recent = textfiles::GetFileText(ProgramFolder::file(QStringLiteral("RecentFiles.txt")));
    s.userFiles = textfiles::GetFileText(ProgramFolder::file(QStringLiteral("Wizards/User_Files.txt")));
    s.comments = textfiles::GetFileText(ProgramFolder::file(QStringLiteral("Cmnt_Files.txt")));
    // RecentFolders filters the remembered and listed files by kind; an empty result changes
    // nothing on screen.
    QString found = history::RecentFolders(kind, s);
    if (found.isEmpty())
        return;
    Frame->hide();
    QString marked;
    for (const QString &l : found.split(kCrLf, Qt::SkipEmptyParts))
        marked += (l.endsWith(QLatin1String("/*.*")) ? QString(QChar(4)) + QLatin1Char('1') + QChar(4) + QLatin1Char(' ')
                                                      : QString())
                  + l + kCrLf;
    SetDetails(marked);
    bDetTrusted = true;
    ucDet->setFocus();
}

// ---------------------------------------------------------------- music list and picture show menus

void ucFile::opListMenu(int code)
{
    // Code 10 builds the music-list menu and any other code the picture-list menu. Music items are
    // 1 Start, 2 Rename, 3 Exec, 4 Edit, 5 Directories and 6 Open with. Picture items are 1 Start,
    // 2 Rename, 3 Exec, 4 View, 5 Edit, 6 Directories and, only for a current .q7m line, 7 View
    // current.
    const bool music = code == 10;
    const QString program = ProgramFolder::path();
    const QString name = music ? QStringLiteral("List.m3u") : QStringLiteral("pictdb.q7m");
    const QString ext = music ? QStringLiteral(".m3u") : QStringLiteral(".q7m");
    const QString last = music ? program + QStringLiteral("/list.m3u") : program + QStringLiteral("/ShowPold/pictdb.q7m");
    QString items = QStringLiteral(">/+\\Start/-\\ last played ") + name + kCrLf + QStringLiteral("/+\\Rename/-\\ last played ")
                    + name + kCrLf + QStringLiteral("/+\\Exec/-\\ any *") + ext + QStringLiteral(" file.") + kCrLf;
    if (!music)
        items += QStringLiteral("/+\\View as Pictures list/-\\ any *.q7m file.") + kCrLf;
    items += QStringLiteral("/+\\Edit/-\\ any *") + ext + QStringLiteral(" file.") + kCrLf
             + QStringLiteral("Used /+\\Directories/-\\ list");
    const QString current = plainLine(currentLeftLine()).trimmed();
    if (music)
        items += kCrLf + QStringLiteral("Open last played ") + name + QStringLiteral(" with...");
    else if (current.contains(QLatin1String(".q7m"), Qt::CaseInsensitive))
        items += kCrLf + QStringLiteral("View as Pictures List /+\\") + current + QStringLiteral("/-\\");
    const QString answer = menu(items);
    if (answer.size() != 1)
        return;
    const int n = answer.toInt();
    if (music && n == 6) {
        opOpenWith(last);
        return;
    }
    if ((music && n == 5) || (!music && n == 6)) {
        ShowRecentFolders(ext);
        return;
    }
    if (!music && n == 7) {
        sPassedPaths = itemFolder() + current;
        ShowPictureSheet(2, QString());
        return;
    }
    if (n == 2) {
        // The new name is entered without extension; ext is appended, and the file stays in its
        // folder.
        const QString fresh = modal::InputBox(QStringLiteral("Input file name without extension:"), ext);
        if (fresh.isEmpty())
            return;
        const QString folder = music ? program + QLatin1Char('/') : program + QStringLiteral("/ShowPold/");
        const QString lastName = last.mid(last.lastIndexOf(QLatin1Char('/')) + 1);
        if (renameOne(folder, lastName, fresh + ext))
            modal::MsgBox(QStringLiteral("File ") + name + QStringLiteral(" renamed successfully."));
        return;
    }
    QString file = last;
    if (n != 1) {
        // Music lists have no view item, so view is set to 0; edit is item 4 for music and 5 for
        // pictures.
        const int view = music ? 0 : 4, edit = music ? 4 : 5;
        if (n != 3 && n != view && n != edit)
            return;
        file = PickFileByDialog(music ? program : program + QStringLiteral("/ShowPold"), ext);
        if (file.isEmpty())
            return;
        if (n == view) {
            sPassedPaths = file;
            ShowPictureSheet(2, QString());
            return;
        }
        if (n == edit) {
            tmr2Tag = QChar(3) + file; // the object editor opens it after this event
            tmr2->start();
            return;
        }
        // Paths of three characters or fewer are ignored.
        if (file.size() <= 3)
            return;
    }
    if (!QFileInfo::exists(file))
        return;
    if (!music) {
        StartViewer({file, QStringLiteral("/show:") + st.sShowSec});
        return;
    }
    playMusicList(file);
}

void ucFile::playMusicList(const QString &list)
{
    QString text = textfiles::GetFileText(list);
    const qsizetype end = text.indexOf(kCrLf);
    // Only a first line longer than three characters is taken as the first entry; a second
    // character of ':' marks a drive-letter path.
    const QString first = end > 3 ? text.left(end) : QString();
    const bool drive = first.size() > 1 && first.at(1) == QLatin1Char(':');
    if (drive) {
        if (!QFileInfo::exists(first)) {
            const QString letter = modal::InputBox(QStringLiteral("Music file not found. Input disk name:"),
                                                   QStringLiteral("Disk name"), first.left(1));
            if (!letter.isEmpty()) {
                // When the first entry is missing, the entries' drive is changed to the typed
                // letter; for example "E:" becomes "F" plus ':' if F is entered, and the list file
                // is rewritten.
                text = fileops::ChangeListDrive(text, first.left(2), letter.left(1));
                QString error;
                if (!textfiles::PutFileText(list, text, &error))
                    modal::MsgBox(QStringLiteral("Can't write file ") + list + kCrLf + error, modal::vbExclamation);
            }
        }
        // The first entry of the list, as possibly rewritten, is remembered; a text without CRLF
        // gives left(-1), the whole text.
        RememberClicked(text.left(text.indexOf(kCrLf)), false);
        const QString words = fileops::SongWordsFile(list, ProgramFolder::path());
        if (!words.isEmpty())
            StartViewer({words});
    }
    // The list is opened by the shell in every case, after any drive change and words file.
    ShellOpenFile(list, false);
}
