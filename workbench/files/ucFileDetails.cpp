// The details list's double click: each line form leads to its action (a drive, a file-list line, a link, a web
// address, a folder, a file's action menu, a database connection), and copy, move or delete runs over the
// selected details lines. Links that run programs run unasked only from the program's own pages.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/FileCopy.h"
#include "platform/system/Process.h"
#include "platform/system/Shell.h"
#include "platform/text/TextFiles.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/files/DetailsLines.h"
#include "workbench/files/FileTypes.h"
#include "workbench/files/TreeText.h"
#include "workbench/files/ucFile.h"
#include "workbench/frmMDI.h"
#include "workbench/shell/ProcHeader.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Four-character prefix of marked details lines. Such a line already holds its own path, so no
// base folder is put in front of it, and the prefix is cut off (mid(4) or remove) before the path
// is used.
const QString kMarked = QStringLiteral("/\\: ");

int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

double tw(int pixels)
{
    return forms::PixelsToTwips(pixels);
}

// Removes the "/+\" and "/-\" markup pairs, so prefixes, '=' positions and paths are read from the
// bare text.
QString plainLine(QString line)
{
    line.remove(QStringLiteral("/+\\")).remove(QStringLiteral("/-\\"));
    return line;
}

bool isDir(const QString &path)
{
    // An empty path is never taken as a folder, whatever QFileInfo would make of it.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool isFile(const QString &path)
{
    const QFileInfo fi(path);
    // Any existing entry that is not a directory counts as a file here.
    return fi.exists() && !fi.isDir();
}

} // namespace

QString ucFile::detailsBase() const
{
    const QString first = ucDet->ListCount() >= 1 ? plainLine(ucDet->List(1)) : QString();
    if (!first.startsWith(QLatin1String("$PATH::")))
        return QString();
    // For example, "$PATH:: /home/a" gives " /home/a", which is trimmed and gets its slash:
    // "/home/a/". Without a "$PATH::" first line the base is empty and relative lines stay
    // relative.
    QString base = first.mid(7).trimmed();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

bool ucFile::confirmRun(const QString &command)
{
    // bDetTrusted is set only by an Opn link whose file lies under the program folder, and cleared
    // when the details history is shown. Any other text can run a command only after OK in the
    // dialog.
    if (bDetTrusted)
        return true;
    // A link of a text the program did not write runs nothing before the user has read the whole command.
    return modal::MsgBox(QStringLiteral("Do you really want to run:") + kCrLf + kCrLf + command, modal::vbOKCancel,
                         QStringLiteral("Attention"))
           == modal::vbOK;
}

void ucFile::ucDet_Click()
{
    // A click refits the details list to its content and keeps the keyboard focus on it.
    frm_LostFocus();
    FitDetails();
    ucDet->setFocus();
}

void ucFile::ToggleDetails()
{
    const double W = tw(width()), H = tw(height());
    // The details list counts as docked below the lists while the directory list is shorter than
    // the gap from its top to the details top. With at least three lines it is then spread over
    // the directory list's place. For example, with H = 6000 twips and the directory list at y =
    // 500 twips, the height is 6000 - 900 = 5100 twips, but never less than 300.
    if (tw(ucMast->height()) < tw(ucDet->y()) - tw(ucMast->y()) && ucDet->ListCount() >= 3) {
        ucDet->setGeometry(ucMast->x(), ucMast->y(), px(W - 190), px(qMax(300.0, H - (tw(ucMast->y()) + 400))));
    } else {
        layoutControls(); // back below the lists, in the pane's own proportions
    }
    // Every call also ends any wait state (cursor, cancel flag, animation). This is why the
    // double-click handler falls back on it whenever a line leads nowhere.
    ucDet->raise();
    QApplication::restoreOverrideCursor();
    st.bCancel = false;
    StopAnimation();
}

void ucFile::ucDet_DblClick()
{
    StopShow();
    // A leading QChar(0) in sOpFile marks a pending copy into the folder that follows it. It is
    // cleared before the copy, so a second double click runs the normal line handling instead of
    // repeating the copy.
    if (st.sOpFile.startsWith(QChar(0))) {
        QString dest = st.sOpFile.mid(1);
        dest.remove(QStringLiteral("*.*"));
        st.sOpFile.clear();
        DetailsCopyRun(1, dest);
        return;
    }
    const int cur = ucDet->ListIndex();
    // With no lines or no current line, the double click only toggles the pane size.
    if (ucDet->ListCount() == 0 || cur < 1) {
        ToggleDetails();
        return;
    }
    QString line = plainLine(ucDet->List(cur));
    // FormOf may look up file-list lines; an index outside 1..ListCount yields an empty string
    // rather than a bad access.
    const auto fileListLine = [this](int n) { return n >= 1 && n <= ucLeft->ListCount() ? ucLeft->List(n) : QString(); };
    details::Form form = details::FormOf(line, cur, fileListLine, isDir);
    // A file heading drops its first ten characters and a disk line keeps the first word after its
    // fifth character. Both are classified again below, from the text that is left.
    if (form == details::FileHeading) {
        line = line.mid(10).trimmed();
    } else if (form == details::DiskLine) {
        line = line.mid(5).section(QLatin1Char(' '), 0, 0);
    } else if (form == details::IconLine) {
        // The first four characters are the icon mark (QChar(4), digit, QChar(4), space) that the
        // drive click writes.
        const QString rest = line.mid(4);
        if (rest.startsWith(QLatin1Char('/')) && rest.endsWith(QLatin1String("..."))) {
            // A file system of the drive list.
            const QString drive = rest.chopped(3);
            // The drive combo is filled first, so the match can be found. A drive that is not in
            // the combo does nothing.
            cmbDrives_DropDown();
            for (int i = 0; i < cmbDrives->count(); ++i) {
                if (cmbDrives->itemText(i) == drive) {
                    cmbDrives->setCurrentIndex(i);
                    cmbDrives_Click();
                    break;
                }
            }
            return;
        }
        // A folder line ending in "/" gets "*.*". Any other path is passed as it is, and
        // openDetailsFolder keeps only the part up to its last slash.
        openDetailsFolder(rest.endsWith(QLatin1Char('/')) ? rest + QStringLiteral("*.*") : rest);
        return;
    }
    if (form == details::FileHeading || form == details::DiskLine)
        form = details::FormOf(line, cur, fileListLine, isDir);

    switch (form) {
    case details::ReportLine: {
        if (tw(ucDet->y()) > 1000) {
            bool ok = false;
            int n = line.mid(line.lastIndexOf(QLatin1Char('=')) + 1).trimmed().toInt(&ok);
            if (ok) {
                const QString sel = ucDet->getValue(true);
                // getValue(true) gives the selected line numbers, CRLF-separated. Each selected
                // report line pockets its file-list line, and the last one parsed becomes current.
                if (sel.contains(kCrLf)) {
                    for (const QString &num : sel.split(kCrLf, Qt::SkipEmptyParts)) {
                        const QString l = plainLine(ucDet->List(num.toInt()));
                        bool k = false;
                        const int m = l.mid(l.lastIndexOf(QLatin1Char('=')) + 1).trimmed().toInt(&k);
                        if (k) {
                            ucLeft->SetPocket(m, true);
                            n = m;
                        }
                    }
                } else {
                    ucLeft->SetPocket(n, true);
                }
                ucLeft->SetStrPos(n);
                FileSelected(false);
                return;
            }
        }
        break;
    }
    case details::DatedView:
        // In a single-folder view the dated details line number equals the file-list line number.
        // A view of all subfolders goes on to the generic handling below.
        if (!st.bAllSub) {
            ucLeft->SetStrPos(cur);
            FileSelected(false);
            return;
        }
        break;
    default:
        break;
    }

    switch (form) {
    case details::Link: {
        const qsizetype close = line.indexOf(QLatin1Char('>'));
        // The target lies between character 6 and the first '>'; a '>' before character 7 leaves
        // no target.
        if (close < 7)
            return;
        followLink(details::RewriteTarget(line.mid(6, close - 6), txtInfo->text(), ProgramFolder::path()));
        return;
    }
    case details::WebAddress: {
        const QString address = details::WebAddressOf(line);
        if (!address.isEmpty())
            ShellOpenFile(address, false);
        return;
    }
    case details::DirPair: {
        const qsizetype eq = line.indexOf(QLatin1String("/="));
        // The text has the form "first/=second". left(eq + 1) keeps the slash on the first folder.
        // When that first part is not a folder, the line falls through to the file handling below.
        const QString first = line.left(eq + 1), second = line.mid(eq + 2);
        if (isDir(first)) {
            // The menu answers with the chosen item's number as text; any other answer does
            // nothing.
            const QString a = menu(first + QStringLiteral("*.*") + kCrLf + second + QStringLiteral("*.*"));
            if (a == QLatin1String("1"))
                openDetailsFolder(first + QStringLiteral("*.*"));
            else if (a == QLatin1String("2"))
                openDetailsFolder(second + QStringLiteral("*.*"));
            return;
        }
        break;
    }
    case details::Folder:
        if (line.contains(QLatin1String("/*.*"))) {
            openDetailsFolder(line);
            return;
        }
        if (line.endsWith(QLatin1Char('/')) && isDir(line)) {
            openDetailsFolder(line + QStringLiteral("*.*"));
            return;
        }
        if (isDir(line)) {
            openDetailsFolder(line + QStringLiteral("/*.*"));
            return;
        }
        break;
    default:
        break;
    }

    const QString base = detailsBase();
    // Absolute and marked lines keep their own path; only relative lines are placed under the
    // "$PATH::" base.
    if (!base.isEmpty() && !line.startsWith(QLatin1Char('/')) && !line.startsWith(kMarked))
        line = base + line;
    switch (form) {
    case details::FileName:
    case details::Folder:
    case details::DirPair:
        // An existing file gets the action menu and a folder is opened. Anything else goes to the
        // question, which may be a database connection line.
        if (isFile(line))
            detailsFileMenu(line, base);
        else if (isDir(line))
            openDetailsFolder(line + QStringLiteral("/*.*"));
        else
            detailsQuestion(line);
        return;
    case details::Marked: {
        QString rest = line.mid(4);
        if (rest.startsWith(QLatin1String("Previous details..."))) {
            QString hist = st.sDetHist;
            // The history holds earlier details texts separated by QChar(1). Each separator
            // becomes a "::Detail" line. A result of five characters or less is not shown. The
            // trust flag is dropped, so links in the history ask before they run.
            hist.replace(QChar(1), QStringLiteral("::Detail") + kCrLf);
            if (hist.size() > 5) {
                ucDet->Text(hist);
                bDetTrusted = false;
            }
            return;
        }
        // Marked lines skipped the prefixing above, so a relative rest gets the base here.
        if (!base.isEmpty() && !rest.startsWith(QLatin1Char('/')))
            rest = base + rest;
        if (isFile(rest))
            detailsFileMenu(rest, base);
        else if (isDir(rest))
            openDetailsFolder(rest + QStringLiteral("/*.*"));
        else
            detailsQuestion(rest);
        return;
    }
    case details::PathLine: {
        if (isDir(line)) {
            openDetailsFolder(line + QStringLiteral("/*.*"));
            return;
        }
        const qsizetype slash = line.lastIndexOf(QLatin1Char('/'));
        // For a file path, its parent folder is opened instead. slash >= 1 keeps a path whose only
        // slash is the leading one from opening the root.
        if (slash >= 1 && isDir(line.left(slash + 1))) {
            openDetailsFolder(line.left(slash + 1) + QStringLiteral("*.*"));
            return;
        }
        ToggleDetails();
        return;
    }
    default:
        ToggleDetails();
    }
}

void ucFile::followLink(const QString &target)
{
    const details::Verb v = details::VerbOf(target);
    switch (v.kind) {
    case details::Verb::Shell: {
        QStringList mast;
        for (int i = 1; i <= ucMast->ListCount(); ++i)
            mast << ucMast->List(i);
        // The working folder is the folder of the current directory-list entry and file-list line.
        // A relative command is run from there.
        const QString dir = GetEntryDir(st.sCurDir, currentLeftLine(), mast, ucMast->ListIndex() - 1);
        const QString command = v.arg.trimmed();
        const QString line = command.startsWith(QLatin1Char('/')) ? command : dir + command;
        if (!confirmRun(line))
            return;
        QStringList parts = sys::SplitCommandLine(line);
        if (parts.isEmpty())
            return;
        const QString program = parts.takeFirst();
        // A GAMES.EXE command that fails to start is tried once more one folder up. For example,
        // dir "/a/b/" gives "/a/", because lastIndexOf starts before the trailing slash.
        if (!StartFile(program, parts) && command.startsWith(QLatin1String("GAMES.EXE /"), Qt::CaseInsensitive)) {
            const QString up = dir.left(dir.lastIndexOf(QLatin1Char('/'), dir.size() - 2) + 1);
            QStringList again = sys::SplitCommandLine(up + command);
            if (!again.isEmpty()) {
                const QString p = again.takeFirst();
                StartFile(p, again);
            }
        }
        return;
    }
    case details::Verb::Dir: {
        QString path = v.arg;
        // Backslashes become slashes and a trailing slash is added. A folder that does not exist
        // is ignored.
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        if (!isDir(path))
            return;
        AddLastDir(path + QStringLiteral("*.*"));
        st.bAllSub = false;
        cmdUc->setPalette(palette());
        OpenPath(path + QStringLiteral("*.*"));
        return;
    }
    case details::Verb::Opn: {
        QString path = v.arg;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QString text = isFile(path) ? textfiles::GetFileText(path) : QString();
        // A WizList.txt file is shown after script 4. A text of three characters or less is not
        // shown, and the trust state then stays as it was.
        if (path.contains(QLatin1String("/WizList.txt"), Qt::CaseInsensitive))
            text = RURereza::GetScript(4) + kCrLf + text;
        if (text.size() > 3) {
            ucDet->Text(text);
            bDetTrusted = UnderProgramFolder(path);
        }
        return;
    }
    case details::Verb::Fnd:
        notInThisBuild(QStringLiteral("Find files of the server"));
        return;
    case details::Verb::Nelgar: {
        QString page = v.arg;
        // The current server and database are appended as ",server,database" unless the page
        // already asks for a picture or a show, found from index 1 on.
        if (!RURereza::CurServer.isEmpty() && page.indexOf(QLatin1String(" /pic"), 1, Qt::CaseInsensitive) < 0
            && page.indexOf(QLatin1String(" /show:"), 1, Qt::CaseInsensitive) < 0)
            page += QLatin1Char(',') + RURereza::CurServer + QLatin1Char(',') + RURereza::CurDatabase;
        QStringList parts = sys::SplitCommandLine(RURereza::HelpViewerCmd + page);
        if (parts.isEmpty())
            return;
        const QString program = parts.takeFirst();
        StartFile(program, parts);
        return;
    }
    case details::Verb::Other:
        // Only targets that RunsAProgram reports as runnable need the confirmation; anything else
        // is handed to the shell directly.
        if (details::RunsAProgram(v) && !confirmRun(v.arg))
            return;
        ShellOpenFile(v.arg, false);
        return;
    }
}

void ucFile::openDetailsFolder(const QString &line, const QString &noted)
{
    const qsizetype slash = line.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return;
    const QString folder = line.left(slash + 1);
    if (!isDir(folder))
        return;
    AddLastDir(folder + QStringLiteral("*.*"));
    st.bAllSub = false;
    cmdUc->setPalette(palette());
    st.bCancel = false;
    OpenPath(folder + QStringLiteral("*.*"));
    if (!noted.isEmpty()) {
        const QString name = noted.mid(noted.lastIndexOf(QLatin1Char('/')) + 1);
        const qsizetype at = (kCrLf + st.sTreeText).indexOf(kCrLf + name + kCrLf, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            const int n = int(st.sTreeText.left(at).count(kCrLf)) + 1;
            if (n > 1)
                ucLeft->SetStrPos(n);
        }
    }
    FileSelected(false);
}

void ucFile::detailsQuestion(const QString &line)
{
    const qsizetype serverAt = line.indexOf(QLatin1String("Server="), 0, Qt::CaseInsensitive);
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // A connection line has the form "file=...Server=..." with its '=' at index 3 or later. It is
    // treated as a database only when the file's folder equals the current folder, ignoring case.
    if (serverAt >= 0 && eq >= 3) {
        const QString file = line.left(eq);
        if (file.left(file.lastIndexOf(QLatin1Char('/')) + 1).toUpper() == st.sCurDir.toUpper()) {
            // The connection opens only after its question, which never shows the password.
            if (modal::MsgBox(QStringLiteral("Do you really want to open DataBase:") + kCrLf + kCrLf
                                  + details::MaskPassword(line),
                              modal::vbOKCancel + modal::vbExclamation)
                == modal::vbOK) {
                const QString before = (RURereza::CurServer + RURereza::CurDatabase).toUpper();
                if (frmMDI *mdi = frmMDI::Instance())
                    mdi->RunExplore(QChar(3) + line.mid(serverAt));
                // Only a change of server or database refreshes the caption, through the nearest
                // parent that has an ofCaption() slot.
                if ((RURereza::CurServer + RURereza::CurDatabase).toUpper() != before) {
                    for (QObject *p = parent(); p; p = p->parent()) {
                        if (p->metaObject()->indexOfMethod("ofCaption()") >= 0) {
                            QMetaObject::invokeMethod(p, "ofCaption");
                            break;
                        }
                    }
                }
                return;
            }
        }
    }
    // A cancelled database question also ends up here, at the folder question. Cancel here shrinks
    // the details list back.
    if (modal::MsgBox(QStringLiteral("Do you really want to open file's directory:") + kCrLf + kCrLf
                          + details::MaskPassword(line),
                      modal::vbOKCancel)
        != modal::vbOK) {
        ToggleDetails();
        return;
    }
    // For "file=..." lines the file part is both the folder to open and the name to select in the
    // new listing.
    const QString noted = eq >= 3 ? line.left(eq) : QString();
    openDetailsFolder(noted.isEmpty() ? line : noted, noted);
}

void ucFile::detailsFileMenu(const QString &path, const QString &base)
{
    QString items = RURereza::GetScript(12);
    // Script 12 holds the menu items, with "||" standing for the path. The menu returns the item's
    // number, and a non-number answer closes it without action.
    items.replace(QStringLiteral("||"), path);
    bool ok = false;
    const int n = menu(items).toInt(&ok);
    if (!ok)
        return;
    // The selected details lines become full paths: the base goes in front of relative lines,
    // empty lines are collapsed, and the marked prefix is removed.
    const auto selectedPaths = [&] {
        QString text = details::PrefixLines(base, ucDet->getValue() + kCrLf);
        text.replace(kCrLf + kCrLf, kCrLf);
        QStringList out;
        for (QString l : text.split(kCrLf, Qt::SkipEmptyParts)) {
            l.remove(kMarked);
            out << l;
        }
        return out;
    };
    switch (n) {
    case 1: {
        const QString ext = path.right(4).toUpper();
        QStringList viewer = sys::SplitCommandLine(RURereza::HelpViewerCmd);
        // The first word of the help viewer command is the program and the rest are leading
        // arguments. Without such a command, Nelgar from the program folder is used with no extra
        // arguments.
        const QString program = viewer.isEmpty() ? ProgramFolder::file(QStringLiteral("Nelgar")) : viewer.takeFirst();
        if (filetypes::IsOfType(path, filetypes::kPictures)) {
            const QStringList pics = selectedPaths();
            // A single picture opens with "/pic". Several selected pictures are written, one per
            // line, to pictdb.q7m (owner-only), and the viewer is given that list. A write failure
            // shows the error and starts nothing.
            if (pics.size() <= 1) {
                StartFile(program, viewer << path << QStringLiteral("/pic"));
            } else {
                const QString list = ProgramFolder::file(QStringLiteral("pictdb.q7m"));
                QString error;
                if (!textfiles::PutFileText(list, pics.join(kCrLf) + kCrLf, &error, textfiles::FileAccess::OwnerOnly)) {
                    modal::MsgBox(QStringLiteral("Error file ") + list + kCrLf + error);
                    return;
                }
                StartFile(program, viewer << list);
            }
        } else if (ext == QLatin1String(".NLG") || ext == QLatin1String(".Q7M")) {
            StartFile(program, viewer << path);
            RememberClicked(path, false);
        } else if (ext == QLatin1String(".DTS")) {
            StartFile(ProgramFolder::file(QStringLiteral("Brindlet")), {path});
            RememberClicked(path, false);
        } else {
            QString error;
            // An injected shellOpen hook replaces the system open. If opening fails, the file goes
            // to the text editor, through the hook when one is set.
            const bool opened = shellOpen ? shellOpen(path) : sys::ShellOpen(path, &error);
            if (!opened) {
                if (textEditor)
                    textEditor(path);
                else
                    sys::OpenInTextEditor(path, &error);
            }
            RememberClicked(path, false);
        }
        return;
    }
    case 2:
        openDetailsFolder(path, path);
        return;
    case 3: {
        const QString sel = ucDet->getValue(true);
        // Two or more CRLFs in the selected line numbers mean a multi-selection. If the user
        // declines deleting all of them, the question falls back to this one file.
        if (sel.count(kCrLf) >= 2
            && modal::MsgBox(QStringLiteral("Do you really want to DELETE all selected files: ") + kCrLf + kCrLf + path
                                 + QStringLiteral("..."),
                             modal::vbOKCancel)
                   == modal::vbOK) {
            DetailsCopyRun(3, QString());
            return;
        }
        if (modal::MsgBox(QStringLiteral("Do you really want to DELETE File: ") + path,
                          modal::vbOKCancel + modal::vbExclamation)
            == modal::vbOK)
            RecycleFile(path);
        return;
    }
    case 5:
        RURereza::RunAnalyzer(details::AnalyzerText(RURereza::CurDatabase, textfiles::GetFileText(path)),
                              RURereza::CurServer, RURereza::CurDatabase);
        return;
    case 7: {
        const QString a = menu(QStringLiteral("Copy file(s)...") + kCrLf + QStringLiteral("Move file(s)..."));
        if (a != QLatin1String("1") && a != QLatin1String("2"))
            return;
        QStringList mast;
        for (int i = 1; i <= ucMast->ListCount(); ++i)
            mast << ucMast->List(i);
        // The proposed target is the folder of the current directory-list entry; DetailsCopyRun
        // still asks before using it.
        DetailsCopyRun(a.toInt(), GetEntryDir(st.sCurDir, currentLeftLine(), mast, ucMast->ListIndex() - 1));
        return;
    }
    case 9: {
        // The total covers the selected files that exist. Only when nothing is selected is it the
        // clicked file's size. iOpMode 7 holds only for the cmdDel_Click call.
        st.dByteTotal = 0;
        for (const QString &p : selectedPaths())
            if (isFile(p))
                st.dByteTotal += FileSize(p);
        if (selectedPaths().isEmpty() && isFile(path))
            st.dByteTotal = FileSize(path);
        st.iOpMode = 7;
        cmdDel_Click();
        st.iOpMode = 0;
        return;
    }
    case 8:
        ShowPictureSheet(1, base);
        return;
    case 10: {
        const QStringList chosen = selectedPaths();
        CopySelectedToClipboard((chosen.isEmpty() ? QStringList{path} : chosen).join(kCrLf) + kCrLf);
        return;
    }
    case 12:
        CompareFiles(base);
        return;
    case 13:
        RememberClicked(path, false);
        // The editor is opened by tmr2_Timer after the menu has closed, with QChar(3) in front of
        // the path.
        tmr2Tag = QChar(3) + path;
        tmr2->start();
        return;
    default: {
        // Any other number shows the chosen item's text, without markup. A number outside the list
        // yields an empty name.
        const QStringList names = items.split(kCrLf);
        notInThisBuild(plainLine(names.value(n - 1)).trimmed());
        return;
    }
    }
}

void ucFile::DetailsCopyRun(int mode, const QString &proposal)
{
    QString dest;
    // Modes: 1 copy, 2 move, 3 delete; only copy and move need a target. A proposal of at least
    // two characters is offered first, and declining it opens the folder chooser.
    if (mode != 3) {
        QString q = QStringLiteral("Do you really want to Copy file(s) into directory:");
        if (mode == 2)
            q.replace(QStringLiteral("Copy"), QStringLiteral("move"), Qt::CaseInsensitive);
        if (proposal.size() >= 2
            && modal::MsgBox(q + kCrLf + kCrLf + proposal, modal::vbOKCancel) == modal::vbOK) {
            dest = proposal;
        } else {
            const QString chosen = ChooseTargetDir(false, QString());
            if (chosen.isEmpty()) {
                ToggleDetails();
                return;
            }
            const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
            // A chosen path whose only slash is the leading one ends the run without copying.
            if (slash < 1)
                return;
            dest = chosen.left(slash + 1);
        }
        if (!dest.endsWith(QLatin1Char('/')))
            dest += QLatin1Char('/');
    }
    // All selected details lines are read at once, with the base before relative ones.
    const QString lines = details::PrefixLines(detailsBase(), ucDet->getValue() + kCrLf);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    st.sCopyLog = mode == 3 ? QStringLiteral("/+\\Delete files LOG:/-\\") + kCrLf + kCrLf
                            : QStringLiteral("::Copy Files LOG into Directory  ") + dest + kCrLf;
    ShowProgress(mode == 1 ? 4 : mode == 2 ? 5 : 3);
    for (QString src : lines.split(kCrLf, Qt::SkipEmptyParts)) {
        // Marked lines lose their prefix. Other lines count only as absolute paths, and lines that
        // are not existing files are skipped.
        if (src.startsWith(kMarked))
            src = src.mid(4);
        else if (!src.startsWith(QLatin1Char('/')) || src.startsWith(QLatin1String("$PATH::")))
            continue;
        if (!isFile(src))
            continue;
        const QString name = src.mid(src.lastIndexOf(QLatin1Char('/')) + 1);
        if (mode == 3) {
            if (textfiles::DelFile(src))
                st.sCopyLog += QStringLiteral("Deleted ") + QChar(2) + name + QStringLiteral("/-\\/+\\") + kCrLf;
        } else {
            // A file already in the target folder is left alone; the folder comparison is exact
            // and case-sensitive.
            if (src.left(src.lastIndexOf(QLatin1Char('/')) + 1) == dest)
                continue;
            QString target = dest + name;
            if (QFileInfo::exists(target)) {
                const QString a = menu(QStringLiteral("File ") + target + QStringLiteral(" exists./+\\     OverWrite/-\\ it")
                                       + kCrLf + QStringLiteral("/+\\Rename/-\\ copied file"));
                if (a == QLatin1String("2")) {
                    const QString renamed = modal::InputBox(QStringLiteral("Input new file name:"),
                                                            QStringLiteral("Rename"), name);
                    // An empty name or one with a slash skips the file, and so does any answer
                    // other than overwrite or rename.
                    if (renamed.isEmpty() || renamed.contains(QLatin1Char('/')))
                        continue;
                    target = dest + renamed;
                } else if (a != QLatin1String("1")) {
                    continue;
                }
            }
            const sys::CopyResult r = mode == 2 ? sys::MoveFileChecked(src, target) : sys::CopyFileChecked(src, target);
            if (!r.ok()) {
                ShowError(r.message);
                st.sCopyLog += QChar(2) + name + QStringLiteral("/-\\/+\\   /+\\/+\\/+\\***Error***/-\\/-\\/-\\") + kCrLf;
                // A full disk stops the remaining files; other errors only log this one and go on.
                if (r.error == sys::CopyDiskFull)
                    st.bCancel = true;
            } else {
                DoEvents();
                // A copy is logged as done only when size and time match. A move also counts as
                // done once its source is gone.
                if (sys::SameSizeAndTime(src, target) || (mode == 2 && !QFileInfo::exists(src)))
                    st.sCopyLog += QChar(2) + name + QStringLiteral("/-\\/+\\   Copied (")
                                   + DirWalker::ListTime(QFileInfo(target).lastModified().toSecsSinceEpoch())
                                   + QStringLiteral(")") + kCrLf;
                else
                    st.sCopyLog += QChar(2) + name + QStringLiteral("/-\\/+\\   /+\\/+\\/+\\***Error***/-\\/-\\/-\\") + kCrLf;
            }
        }
        if (st.bCancel)
            break;
    }
    QApplication::restoreOverrideCursor();
    if (mode == 2)
        st.sCopyLog.replace(QStringLiteral(" Copied "), QStringLiteral(" Moved "));
    if (showCopyLog) {
        showCopyLog(st.sCopyLog);
    } else {
        QString log = st.sCopyLog;
        QString sep = QStringLiteral("+::+");
        frmMsDet form;
        form.Display(log, 3, sep, nullptr);
    }
    // Only copy and move re-list the pane; a delete run does not.
    if (mode != 3)
        cmdRefresh_Click();
    st.bCancel = false;
    StopAnimation();
}
