// The pane's command runner, attribute dialog, further-functions menu (directory comparison, snapshots, substring
// search, archive, HTML checks) and the info line's expression box.
#include "workbench/files/FileCompare.h"
#include "workbench/files/FileSnapshots.h"
#include "workbench/files/InfoLineRunner.h"
#include "workbench/files/ListSearch.h"
#include "workbench/files/TreeText.h"
#include "workbench/files/ucFile.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/FileCopy.h"
#include "platform/system/Process.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextUtils.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/shell/ProgramStarts.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"
#include "workbench/shell/clFunc.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Line separator used to split list text, menu answers and wizard answers, and to join report
// lines and menu items.
const QString kCrLf = QStringLiteral("\r\n");

// The info line's keys, clicks and focus.
class InfoLineFilter : public QObject {
public:
    explicit InfoLineFilter(ucFile *pane) : QObject(pane), m_pane(pane) {}
    // Printable keys without Ctrl or Alt go to txtInfo_KeyPress and are consumed, so they seed the
    // expression box instead of being typed into the line. A double click sends 32, a press first
    // runs frm_LostFocus and then still reaches the line, and losing focus clears st.iActList.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(event);
            const QString text = k->text();
            // Returning false leaves Ctrl/Alt shortcuts and keys that produce no text to the line
            // edit's own handling.
            if (text.isEmpty() || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return false;
            // The same range, codes 0 to 19, that txtInfo_KeyPress ignores, so passing them on
            // here changes nothing there.
            if (text.at(0).unicode() < 20)
                return false; // Enter, Backspace, Tab and the control letters
            m_pane->txtInfo_KeyPress(text.at(0).unicode(), text);
            return true;
        }
        case QEvent::MouseButtonDblClick:
            // 32 tells txtInfo_KeyPress to open the expression box with an empty default instead
            // of typed text.
            m_pane->txtInfo_KeyPress(32);
            return true;
        case QEvent::MouseButtonPress:
            m_pane->frm_LostFocus();
            return false;
        case QEvent::FocusOut:
            m_pane->st.iActList = 0;
            return false;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    ucFile *m_pane;
};

// Sets the wait cursor for the lifetime of a scope and restores it on every exit path, early
// returns included; each instance pushes and pops exactly one override.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Every wizard call in this file goes through wizardCommand, so they reach RURereza::LangCommand
// only after this has run. The filter is parented to the pane, so it lives exactly as long as the
// pane.
void ucFile::wireMore()
{
    wizardCommand = [](const QString &text) { return RURereza::LangCommand(text); };
    auto *filter = new InfoLineFilter(this);
    filter->setObjectName(QStringLiteral("infoLineFilter"));
    txtInfo->installEventFilter(filter);
}

QString ucFile::entryDir()
{
    // The master list's index is passed less one, together with its lines split at CRLF, the
    // current folder and the current left line.
    return GetEntryDir(st.sCurDir, currentLeftLine(), ucMast->Text().split(kCrLf), ucMast->ListIndex() - 1);
}

// The full paths of the selected file lines (the current one when none is selected); directory lines are skipped.
QStringList ucFile::selectedPaths()
{
    // Marked lines come as their numbers, one a line; without marks the list answers the current line's text.
    const QString marked = ucLeft->getValue(true);
    QStringList numbers = marked.contains(kCrLf) ? marked.split(kCrLf, Qt::SkipEmptyParts) : QStringList();
    // A current index below 1 means there is no current line, so the result stays empty.
    if (numbers.isEmpty() && ucLeft->ListIndex() >= 1)
        numbers << QString::number(ucLeft->ListIndex());
    QStringList paths;
    for (const QString &n : numbers) {
        const int line = n.trimmed().toInt();
        if (line < 1 || line > ucLeft->ListCount())
            continue;
        QString plain = ucLeft->List(line);
        // The markers are stripped first so they cannot split or hide the "* " that marks a
        // directory line.
        plain.remove(QStringLiteral("/+\\")).remove(QStringLiteral("/-\\"));
        if (plain.contains(QLatin1String("* ")))
            continue;
        // The double-click handler is run with st.iActMode at 6 and the resolved path is read back
        // from st.sOpFile. Clearing sOpFile first keeps a line that resolves nothing from
        // repeating the previous path, and resetting iActMode to 0 lets later real double-clicks
        // behave normally.
        ucLeft->SetStrPos(line, false, true);
        st.sOpFile.clear();
        st.iActMode = 6;
        ucLeft_DblClick();
        st.iActMode = 0;
        if (!st.sOpFile.isEmpty())
            paths << st.sOpFile;
    }
    return paths;
}

// ---------------------------------------------------------------- command runner

void ucFile::showPath(const QString &path, bool modeOne)
{
    // Clears st.bAllSub and st.bCancel and resets the command button's palette to the pane's own
    // before opening the rule built from the path.
    const QString rule = ShowPathSpec(path, modeOne);
    st.bAllSub = false;
    cmdUc->setPalette(palette());
    st.bCancel = false;
    OpenPath(rule);
    FileSelected(false);
}

// cmd is written back only by a "?" query when the parsed command asks for a give-back. A parsed
// mode below 0 or from 3 to 8 does nothing, 1 shows a path, 2 opens a file, and every other mode,
// those above 8 included, takes the mode 0 path.
void ucFile::RunCommand(QString &cmd)
{
    QString text = cmd;
    // For an empty or one-character command, the PoldExec script gets the entry's full path and
    // its answer becomes the command; an answer shorter than 5 characters ends the call.
    if (text.size() < 2) {
        const QString path = entryDir() + currentLeftLine().trimmed();
        // The library's folder before the parameters: asking for it runs a script that would take them.
        const QString script = RURereza::GetLvPath() + QStringLiteral("/WorkShop/PoldExec.txt");
        wizardCommand(QStringLiteral("PutParams:") + path);
        wizardCommand(QStringLiteral("RUN:") + script);
        text = wizardCommand(QStringLiteral("GetParams:"));
        ucLeft->setFocus();
        if (text.size() < 5)
            return;
    }
    const CommandText c = ParseCommandText(text);
    if (c.mode < 0 || (c.mode >= 3 && c.mode <= 8))
        return;
    if (c.mode == 1) {
        showPath(c.command, true);
        return;
    }
    const QString dir = entryDir();
    QString command = c.command;
    if (c.mode == 2) {
        QString target = command.trimmed();
        // A relative name is made absolute only when it exists in the entry folder; otherwise it
        // is handed on as typed.
        if (!target.startsWith(QLatin1Char('/')) && QFileInfo::exists(dir + target))
            target = dir + target;
        QString error;
        if (!commandEnv.open(target, &error))
            modal::MsgBox(error.isEmpty() ? QStringLiteral("Can't open ") + target : error);
        return;
    }
    // mode 0
    QString ext;
    bool query = false;
    // Three forms name an extension: "?txt" queries the associated program, ".txt" runs it, and
    // "x==txt" takes the text after the first "==". Example: "report==.pdf" yields "pdf" once the
    // dots are removed below.
    if (command.startsWith(QLatin1Char('?'))) {
        query = true;
        ext = command.mid(1);
    } else if (command.startsWith(QLatin1Char('.'))) {
        ext = command.mid(1);
    } else if (command.contains(QLatin1String("=="))) {
        ext = command.mid(command.indexOf(QLatin1String("==")) + 2);
    }
    bool associated = false;
    // ext stays null when none of the three forms matched, so an ordinary command skips the
    // association lookup.
    if (query || !ext.isNull()) {
        // Every dot is removed, so ".pdf" and "pdf" look up the same entry.
        ext = ext.remove(QLatin1Char('.')).trimmed();
        const QString program = commandEnv.associatedProgram(ext);
        if (query) {
            // With give-back the program reaches the caller through cmd; otherwise it is shown in
            // the details pane.
            if (c.giveBack)
                cmd = program;
            else
                SetDetails(program);
            return;
        }
        if (program.isEmpty()) {
            modal::MsgBox(QStringLiteral("No program is associated with .") + ext);
            return;
        }
        // The associated program replaces the command and is started with no arguments, since args
        // stays empty on this path.
        command = program;
        associated = true;
    }
    // The "CD " prefix is matched in any case; the target is resolved against the current folder
    // and opened with modeOne false.
    if (command.toUpper().startsWith(QLatin1String("CD "))) {
        showPath(CdTarget(st.sCurDir, command.mid(3)), false);
        return;
    }
    QString program;
    QStringList args;
    if (associated) {
        program = command;
    } else {
        args = sys::SplitCommandLine(command);
        if (!args.isEmpty()) {
            const QString first = args.takeFirst();
            // A relative first word containing a slash is used only if it names a file under the
            // entry folder, otherwise the program stays empty. Example: "bin/tool -x" in
            // "/home/a/" gives "/home/a/bin/tool". Bare names and absolute paths go to
            // commandEnv.resolve.
            program = first.contains(QLatin1Char('/')) && !first.startsWith(QLatin1Char('/'))
                          ? (QFileInfo(dir + first).isFile() ? dir + first : QString())
                          : commandEnv.resolve(first);
        }
    }
    // This message applies when no program was resolved; a failed start replaces it with the
    // start's own error.
    QString error = QStringLiteral("File not found");
    if (!program.isEmpty()) {
        const ProcessOutcome r = commandEnv.start({program, args, dir, QString()});
        if (r.started)
            return;
        error = r.error;
    }
    // Both a missing program and a failed start end in the fallback.
    commandFailed(command, error);
}

// The fallback for a command that could not start: the batch file, run by the shell in the entry's folder.
void ucFile::commandFailed(const QString &command, const QString &error)
{
    const QString dir = entryDir();
    // The first word, cut at the first space, decides whether the command is a batch file.
    const QString exe = command.section(QLatin1Char(' '), 0, 0).trimmed();
    // A .BAT command is not wrapped in another script: its error is shown, and iActMode is reset.
    if (exe.toUpper().endsWith(QLatin1String(".BAT"))) {
        modal::MsgBox(error);
        st.iActMode = 0;
        return;
    }
    // Commands that are not directory listings but pass the picture test are opened as a file in
    // the entry folder instead of being run.
    const bool dirForm = IsDirCommand(command);
    if (!dirForm && IsPictureCommand(command)) {
        QString target = command.trimmed();
        if (!target.startsWith(QLatin1Char('/')))
            target = dir + target;
        commandEnv.open(target, nullptr);
        return;
    }
    // Both files live in the program folder under fixed names, so each call overwrites the
    // previous script and output.
    const QString bat = ProgramFolder::file(QStringLiteral("TMP.BAT"));
    const QString out = ProgramFolder::file(QStringLiteral("TMP.TXT"));
    // The old output is removed so a listing from an earlier run is not left where this run's
    // result is read.
    if (dirForm)
        QFile::remove(out);
    QString werror;
    // The script is written with owner-only access and with its line ends left as BatchScript
    // produced them.
    if (!textfiles::PutFileText(bat, BatchScript(command), &werror, textfiles::LineEnds::AsGiven,
                                textfiles::FileAccess::OwnerOnly)) {
        st.iActMode = 0;
        modal::MsgBox(werror);
        return;
    }
    ProcessRequest req{QStringLiteral("/bin/sh"), {bat}, dir, QString()};
    if (dirForm) {
        req.outputFile = out;
    } else if (const QString term = commandEnv.terminal ? commandEnv.terminal() : QString(); !term.isEmpty()) {
        req = {term, {QStringLiteral("-e"), QStringLiteral("/bin/sh"), bat}, dir, QString()};
    }
    const ProcessOutcome r = commandEnv.start(req);
    if (!r.started) {
        st.iActMode = 0;
        modal::MsgBox(r.error);
        return;
    }
    // The message box comes before the output file is read; iActMode is 99 only for that
    // FileAction call.
    if (dirForm) {
        modal::MsgBox(QStringLiteral("Press button to view DIR result."));
        st.iActMode = 99;
        FileAction(out);
        st.iActMode = 0;
    }
}

// ---------------------------------------------------------------- attributes

void ucFile::ChangeAttributes()
{
    // With no folder loaded (a current folder shorter than 2 characters) the history action runs
    // instead. Otherwise wizard script 1 picks the change, and an answer of 4 characters or fewer
    // ends the call.
    frm_LostFocus();
    if (st.sCurDir.size() < 2) {
        cmdHist_Click();
        return;
    }
    wizardCommand(QStringLiteral("RUNSCRIPT:") + RURereza::GetScript(1));
    QString answer = wizardCommand(QStringLiteral("GetParams:"));
    if (answer.size() <= 4)
        return;
    const AttributeAnswer a = ParseAttributeAnswer(answer);
    if (a.comments) {
        CommentFiles(2, QString());
        return;
    }
    int changed = 0;
    for (const QString &path : selectedPaths()) {
        const int bits = sys::FileAttributes(path);
        // The loop stops at the first file whose attributes can't be read; later files stay
        // untouched.
        if (bits < 0)
            break;
        // Example: bits 0101 with a.bit 0001 and set false give 0100; with set true the bits stay
        // 0101.
        const int wanted = a.set ? (bits | a.bit) : (bits & ~a.bit);
        // A file already in the wanted state still counts, so the refresh below runs for it.
        if (wanted == bits) {
            ++changed;
            continue;
        }
        if ((wanted ^ bits) & sys::AttrHidden) {
            // Hidden is a leading dot here: changing it would rename the file.
            modal::MsgBox(QStringLiteral("The Hidden attribute is the name's leading dot here; rename the file instead: ")
                          + path);
            break;
        }
        // Stops at the first failure; files changed before it keep their new attributes.
        if (!sys::SetFileAttributes(path, wanted))
            break;
        ++changed;
    }
    if (changed > 0)
        ExecOp(12, false);
    ucLeft->setFocus();
}

// ---------------------------------------------------------------- further functions

void ucFile::moreFailed()
{
    // Resets after a failed function: the list goes back to its first line, the cancel frame
    // hides, and the cancel flag and operation mode are cleared.
    if (ucLeft->ListCount() > 0)
        ucLeft->SetStrPos(1);
    frmCancel->hide();
    st.bCancel = false;
    st.iOpMode = 0;
}

void ucFile::MoreFunctions()
{
    frm_LostFocus();
    // st.iOpMode is read and cleared before anything else. Mode 5 goes straight to the directory
    // comparison without showing the menu.
    const int mode = st.iOpMode;
    st.iOpMode = 0;
    if (mode == 5) {
        compareWithDir();
        return;
    }
    // The menu comes from script 13; an empty choice ends the call, and any number without a case
    // does nothing.
    const QString choice = menu(RURereza::GetScript(13), false);
    if (choice.isEmpty())
        return;
    // A neighbour program that fails to start leaves the pane in moreFailed's reset state.
    auto startNeighbour = [this](const QString &program, const QStringList &args) {
        if (!RURereza::StartNeighbour(program, args, sys::vbNormalFocus))
            moreFailed();
    };
    switch (choice.toInt()) {
    case 11:
        zipCurrentFile();
        break;
    case 10:
        searchList(true);
        break;
    case 9:
        searchList(false);
        break;
    case 12:
        FileAction(ProgramFolder::file(QStringLiteral("DBFiles.nlg")));
        break;
    case 8: {
        const QString path = entryDir() + currentLeftLine();
        WaitCursor wait;
        // ChooserListText is shared, so it is cleared before GetHTMLFiles fills it and again after
        // it is shown.
        RURereza::ChooserListText.clear();
        RURereza::clFunc().GetHTMLFiles(path, false, QString());
        SetDetails(RURereza::ChooserListText);
        RURereza::ChooserListText.clear();
        break;
    }
    case 7:
        checkHtmlTags();
        break;
    case 6:
        // The combo's edit text holds the directory-only filter only for this ApplyFilter call and
        // is emptied afterwards.
        cmbFilter->setEditText(QStringLiteral("Scan only Directories"));
        ApplyFilter(0);
        cmbFilter->setEditText(QString());
        break;
    case 5:
        startNeighbour(QStringLiteral("Vazi"), {QStringLiteral("/check")});
        break;
    case 4: {
        // A second menu picks the style. Without a word nothing changes, and the detail text is
        // saved and put back around sGrid.
        const QString word = StyleWord(menu(StyleMenu(), false).toInt());
        if (word.isEmpty())
            return;
        const QString text = ucDet->Text();
        ucDet->sGrid(word);
        ucDet->Text(text);
        break;
    }
    case 1:
        startNeighbour(QStringLiteral("Nelgar"), {ProgramFolder::file(QStringLiteral("Wizards/adHocScript.nlg"))});
        break;
    case 3:
        snapshot(true);
        break;
    case 2:
        snapshot(false);
        break;
    default:
        break;
    }
}

void ucFile::zipCurrentFile()
{
    const QString name = currentLeftLine().trimmed();
    // An empty line or a directory line ("* ") is not archived.
    if (name.isEmpty() || name.contains(QLatin1String("* ")))
        return;
    const QString dir = entryDir();
    const QString path = dir + name;
    // The archive name depends on whether the full path contains a space; the archive is written
    // in the entry folder.
    const QString archive = ArchiveName(name, path.contains(QLatin1Char(' ')));
    const QString error = WriteArchive(dir + archive, path);
    if (!error.isEmpty()) {
        modal::MsgBox(QStringLiteral("Can't create ") + dir + archive + kCrLf + error);
        moreFailed();
        return;
    }
    // The refresh runs only when subfolders are not listed.
    if (!st.bAllSub)
        cmdRefresh_Click();
}

void ucFile::checkHtmlTags()
{
    // Each selected file adds one line: its path, then either the tag check between single markers
    // or "Unchecked" between triple markers when the text is not HTML.
    QString report;
    const RURereza::clFunc func;
    for (const QString &path : selectedPaths()) {
        report += path + QLatin1Char(' ');
        const QString text = textfiles::GetFileText(path);
        if (textutils::IsHtmlText(text))
            report += QStringLiteral("/+\\") + func.CheckHtml(text) + QStringLiteral("/-\\") + kCrLf;
        else
            report += QStringLiteral("/+\\/+\\/+\\Unchecked/-\\/-\\/-\\") + kCrLf;
    }
    // selectedPaths leaves the last resolved path in st.sOpFile, so it is cleared here.
    st.sOpFile.clear();
    SetDetails(report);
}

// ---------------------------------------------------------------- comparison with another directory

QString ucFile::compareTargetDir()
{
    QStringList dirs;
    // Walks up to the first ancestor with a GetTabDirs() method. Its lines, with "> " removed and
    // trimmed, are kept when longer than 1 character and not seen before.
    for (QObject *p = parent(); p; p = p->parent()) {
        if (p->metaObject()->indexOfMethod("GetTabDirs()") >= 0) {
            QString tabs;
            QMetaObject::invokeMethod(p, "GetTabDirs", Q_RETURN_ARG(QString, tabs));
            for (QString line : tabs.split(kCrLf, Qt::SkipEmptyParts)) {
                line.remove(QStringLiteral("> "));
                if (line.trimmed().size() > 1 && !dirs.contains(line.trimmed()))
                    dirs << line.trimmed();
            }
            break;
        }
    }
    QString items = QStringLiteral("/+\\Compare/-\\ selected files with files in directory:") + kCrLf;
    for (const QString &d : dirs)
        items += d + kCrLf;
    items += QStringLiteral("/+\\Others.../-\\") + kCrLf;
    // Item 1 is the header, the folders follow, and Others comes last. Example: with folders "/a/"
    // and "/b/", choice 3 gives "/b/a" and choice 4 asks the wizard.
    const int n = menu(items, false).toInt();
    if (n >= 2 && n - 2 < dirs.size()) {
        QString d = dirs.at(n - 2);
        d.remove(QStringLiteral("*.*"));
        // "*.*" is removed and a placeholder name "a" is appended, so the caller's split at the
        // last slash gives the folder and "a".
        return d.endsWith(QLatin1Char('/')) ? d + QStringLiteral("a") : d + QStringLiteral("/a");
    }
    // Any other answer, the header and 0 included, cancels.
    if (n != dirs.size() + 2)
        return QString();
    // The library's folder before the parameters: asking for it runs a script that would take them.
    const QString script = RURereza::GetLvPath() + QStringLiteral("/WorkShop/kvFiles.txt");
    wizardCommand(QStringLiteral("PutParams:") + st.sCurDir);
    wizardCommand(QStringLiteral("RUN:") + script);
    // Character 1 is removed before the check. A picked folder ending in a slash gets the
    // placeholder name; any other answer keeps its last part as the name.
    QString picked = wizardCommand(QStringLiteral("GetParams:")).remove(QChar(1)).trimmed();
    if (picked.isEmpty() || picked.startsWith(QLatin1String("Error:")))
        return QString();
    return picked.endsWith(QLatin1Char('/')) ? picked + QStringLiteral("a") : picked;
}

void ucFile::compareWithDir()
{
    // The marked line numbers are used, or the current line when none are marked; an empty list or
    // no current line ends the call.
    QStringList numbers = ucLeft->getValue(true).split(kCrLf, Qt::SkipEmptyParts);
    if (numbers.isEmpty()) {
        if (ucLeft->ListIndex() < 1 || ucLeft->ListCount() == 0)
            return;
        numbers << QString::number(ucLeft->ListIndex());
    }
    const int count = int(numbers.size());
    bool twoFiles = false;
    // Exactly two lines offer a direct comparison of the two files with each other.
    if (count == 2)
        twoFiles = modal::MsgBox(QStringLiteral("Compare two selected files?"), modal::vbYesNo, QStringLiteral("Compare"))
                   == modal::vbYes;
    QString otherDir, otherName;
    int kind = 0;
    if (!twoFiles) {
        const QString answer = compareTargetDir();
        if (answer.isEmpty())
            return;
        // Example: "/b/a" splits into otherDir "/b/" and otherName "a".
        const qsizetype slash = answer.lastIndexOf(QLatin1Char('/'));
        otherDir = answer.left(slash + 1);
        otherName = answer.mid(slash + 1);
        kind = menu(CompareKindsMenu(count), false).toInt();
        // Kinds 1 to 4 are accepted, and kind 4 only when a single line is chosen.
        if (kind < 1 || kind > 4 || (kind == 4 && count != 1))
            return;
        // The cancel frame is shown only for kinds 1 to 3.
        if (kind <= 3) {
            lblCan->setText(QStringLiteral("Comparing..."));
            frmCancel->show();
            frmCancel->raise();
        }
    }
    QString report, first;
    int last = 0;
    for (const QString &number : numbers) {
        const int n = number.trimmed().toInt();
        if (n < 1 || n > ucLeft->ListCount())
            continue;
        // last remembers the last valid line so the list can return to it after the loop.
        last = n;
        ucLeft->SetStrPos(n, false, true);
        QString plain = ucLeft->List(n);
        plain.remove(QStringLiteral("/+\\")).remove(QStringLiteral("/-\\"));
        if (plain.contains(QLatin1String("* ")))
            continue;
        // Each line resolves its own folder, so lines of different folders never share one.
        st.sOpFile.clear();
        st.iActMode = 6;
        ucLeft_DblClick();
        const QString own = st.sOpFile;
        if (own.isEmpty())
            continue;
        ShowInfoLine(own);
        // Events are processed so the info line repaints and the cancel button can set st.bCancel.
        QCoreApplication::processEvents();
        QString result;
        if (twoFiles) {
            // The first valid path is kept, and every later one is compared with it.
            if (first.size() <= 1) {
                first = own;
                continue;
            }
            result = CompareTwoFiles(first, own);
        } else {
            QString name = own.mid(own.lastIndexOf(QLatin1Char('/')) + 1);
            QString base = otherDir;
            bool typed = false;
            // The name box defaults to otherName when it is longer than 2 characters, else the
            // file's own name. A typed name with a slash that names an existing file empties base,
            // so that name is used as given. The comparison then runs as kind 2.
            if (kind == 4) {
                if (otherName.size() > 2)
                    name = otherName;
                QString answer = modal::InputBox(QStringLiteral("Input file name:"), QStringLiteral("Compare two files"), name);
                if (!answer.isEmpty()) {
                    if (answer.contains(QLatin1Char('/'))) {
                        answer.remove(QStringLiteral("/\\: "));
                        if (QFileInfo(answer).isFile())
                            base.clear();
                    }
                    name = answer;
                    typed = true;
                }
                kind = 2;
            }
            QString other = base + name;
            // With subfolders listed, the path below the current folder is kept under base.
            // Example: current folder "/x/", file "/x/s/f.txt" and base "/y/" give "/y/s/f.txt";
            // with "g.txt" typed they give "/y/s/g.txt".
            if (st.bAllSub && !base.isEmpty()) {
                QString rel = own.mid(st.sCurDir.size());
                if (typed) // the typed name takes the place of the file's own name
                    rel = rel.left(rel.lastIndexOf(QLatin1Char('/')) + 1) + name;
                other = base + rel;
            }
            // A missing counterpart adds a line with the list number, and cancel is still checked
            // before the next line.
            if (!CounterpartExists(other)) {
                report += NotFoundLine(own, n);
                if (st.bCancel)
                    break;
                continue;
            }
            result = CompareWithCounterpart(own, other, kind);
        }
        // An empty result adds nothing, so only findings are listed.
        if (!result.isEmpty())
            report += FindingLine(own, result, n);
        if (st.bCancel)
            break;
    }
    if (last > 0)
        ucLeft->SetStrPos(last, false, true);
    frmCancel->hide();
    st.bCancel = false;
    // A report under 2 characters shows the success box instead of the details pane.
    if (report.size() < 2) {
        QString text = QStringLiteral("  All files compared successfully.") + kCrLf;
        QString word = QStringLiteral("+::+");
        frmMsDet dlg(this);
        dlg.Display(text, 3, word, nullptr);
    } else {
        SetDetails(report);
    }
}

// ---------------------------------------------------------------- snapshots

void ucFile::snapshot(bool compare)
{
    if (st.sCurDir.isEmpty())
        return; // no folder loaded: nothing to list
    // Snapshots are kept in the Queries folder; compare mode first reads an earlier one, with the
    // *.snq filter preselected.
    const QString queries = ProgramFolder::file(QStringLiteral("Queries"));
    QString oldText;
    if (compare) {
        modal::FileDialogRequest req;
        req.initialDir = queries;
        req.filter = QStringLiteral("All Files (*.*)|*.*|Type Files (*.snq)|*.snq");
        req.filterIndex = 2;
        req.fileName = QStringLiteral("a");
        const QString path = modal::OpenFile(req).remove(QChar(1));
        if (path.isEmpty())
            return;
        oldText = textfiles::GetFileText(path);
    }
    // The scan lists every subfolder under op mode 1; bAllSub, iOpMode and sCurDir are restored
    // from copies taken before it.
    const QString curDir = st.sCurDir;
    const bool keep = st.bAllSub;
    QString listing;
    {
        WaitCursor wait;
        st.bAllSub = true;
        st.iOpMode = 1;
        st.bCancel = false;
        listing = ScanDir(curDir + QStringLiteral("a"), 0);
        st.bAllSub = keep;
        st.iOpMode = 0;
        st.sCurDir = curDir;
    }
    // The cancel state is read before it is cleared so the check below still sees it.
    const bool cancelled = st.bCancel;
    st.bCancel = false;
    const QString text = SnapshotText(listing, curDir);
    if (cancelled || listing.trimmed().isEmpty()) {
        modal::MsgBox(cancelled ? QStringLiteral("The listing was cancelled; no snapshot taken.")
                                : QStringLiteral("The directory lists no files; no snapshot taken."));
        return;
    }
    // Compare mode shows the changes against the old file and saves nothing.
    if (compare) {
        QCoreApplication::processEvents();
        SetDetails(SnapshotChanges(oldText, text, curDir));
        return;
    }
    const QString name = modal::InputBox(QStringLiteral("Input FileName to store data:"), QStringLiteral("Save SnapShot"),
                                         DefaultSnapshotName(QDate::currentDate(), curDir));
    if (name.isEmpty())
        return;
    // The Queries folder is created when missing; an existing file is overwritten only after OK.
    QDir().mkpath(queries);
    const QString path = queries + QLatin1Char('/') + name;
    if (QFileInfo(path).isFile()
        && modal::MsgBox(QStringLiteral("File ") + path + QStringLiteral(" exists.") + kCrLf
                             + QStringLiteral("Do you really want to overwrite it?"),
                         modal::vbOKCancel)
               != modal::vbOK)
        return;
    QString error;
    if (!textfiles::PutFileText(path, text, &error)) {
        modal::MsgBox(QStringLiteral("Error file ") + path + kCrLf + error, modal::vbCritical);
        return;
    }
    modal::MsgBox(path + kCrLf + QStringLiteral("Data saved sucessfully."), modal::vbExclamation);
}

// ---------------------------------------------------------------- substring search

void ucFile::searchList(bool fromClipboard)
{
    QString list, report;
    // In file mode the report starts with the chosen path, even an empty one.
    if (fromClipboard) {
        list = sys::ClipboardText();
    } else {
        QString path = ProgramFolder::path();
        modal::FileDialogRequest req;
        req.initialDir = path;
        req.filter = QStringLiteral("All Files (*.*)|*.*");
        req.fileName = QStringLiteral("a");
        path = modal::OpenFile(req).remove(QChar(1));
        if (!path.isEmpty())
            list = textfiles::GetFileText(path);
        report = path;
    }
    QStringList items;
    // A list of 2 characters or fewer searches nothing, and the not-found text is then built from
    // no items.
    if (list.size() > 2) {
        items = SearchItems(list);
        WaitCursor wait;
        const QStringList files = ListedFilePaths(st.sCurDir, ucLeft->Text());
        // The search processes events through the callback and stops when st.bCancel is set, which
        // is cleared afterwards.
        report = SearchHits(items, files, [] { QCoreApplication::processEvents(); }, &st.bCancel);
        st.bCancel = false;
    }
    SetDetails(report + NotFoundText(items, report));
}

// ---------------------------------------------------------------- info line

void ucFile::txtInfo_KeyPress(int keyAscii, const QString &typed)
{
    // Codes 0 to 19 open nothing, matching the filter that passes them to the line.
    if (keyAscii >= 0 && keyAscii <= 19)
        return;
    const QString answer = modal::InputBox(QStringLiteral("Input Expression (Use symbols A,B,C... to change drive):"),
                                           QStringLiteral("Expression to Execute"), keyAscii == 32 ? QString() : typed);
    // An empty argument runs nothing. RunCommand may write back into arg, but the value is not
    // used afterwards.
    QString arg = ExpressionArgument(answer, BrowsableDrives());
    if (!arg.isEmpty())
        RunCommand(arg);
}
