// The pane's small buttons and direct operations: copy and move wrappers with the other pane's refresh, the copy
// history, the disk report, properties, the directory-only scan, system information, print formats, and the
// path-to-clipboard button.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Process.h"
#include "platform/system/Shell.h"
#include "workbench/files/FilePanels.h"
#include "workbench/files/TreeText.h"
#include "workbench/files/ucFile.h"
#include "workbench/shell/RURereza.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QLocale>
#include <QStorageInfo>

namespace {

// Every report this file builds separates its lines with CR LF, whatever the platform.
const QString kCrLf = QStringLiteral("\r\n");

QString sizeText(qint64 bytes)
{
    // Uses two decimals and the traditional format, where units step by 1024 but carry the KB and
    // MB names; 1536 bytes gives "1.50 KB".
    return QLocale::system().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
}

} // namespace

void ucFile::ofRefresh()
{
    cmdRefresh_Click();
}

void ucFile::notifyOtherPane()
{
    // Acts only when iCopyKind is 100 and bLinked is 1. CopyFiles and MoveFiles set iCopyKind to 1
    // or 2, so the other pane is refreshed only if CopySelected has left it at 100.
    if (st.iCopyKind != 100 || st.bLinked != 1)
        return;
    // Climbs the parent chain and calls ofRefresh(qint32) on the nearest ancestor that declares
    // it, passing this pane's index. It stops at the first match and does nothing if no ancestor
    // has the method.
    for (QObject *p = parent(); p; p = p->parent()) {
        if (p->metaObject()->indexOfMethod("ofRefresh(qint32)") >= 0) {
            QMetaObject::invokeMethod(p, "ofRefresh", Q_ARG(qint32, iFileIndx));
            return;
        }
    }
}

void ucFile::CopyFiles()
{
    st.bMoveMode = false;
    st.iCopyKind = 1;
    CopySelected();
    notifyOtherPane();
    // Resets the kind so later operations are not treated as part of this copy.
    st.iCopyKind = 0;
}

void ucFile::MoveFiles()
{
    st.bMoveMode = true;
    st.iCopyKind = 2;
    st.bRefreshed = 0;
    CopySelected();
    // CopySelected may clear bMoveMode; if it does, the refresh and the other pane's notice are
    // both skipped.
    if (st.bMoveMode) {
        st.bMoveMode = false;
        // Refreshes only if the move did not already set bRefreshed to 1, so the list is not
        // rebuilt twice.
        if (st.bRefreshed != 1)
            cmdRefresh_Click();
        st.bRefreshed = 0;
        notifyOtherPane();
    }
    st.iCopyKind = 0;
}

void ucFile::CopyHistory()
{
    frm_LostFocus();
    Frame->hide();
    st.iActMode = 0;
    FileAction(ProgramFolder::file(QStringLiteral("CopyLinks.txt")));
}

void ucFile::NoteIcon(const QString &path)
{
    // Only names of five or more characters that end in .ico, .bmp or .gif, in any case, are
    // considered. For example, "/tmp/A.ICO" passes the extension test, and so does "a.gif".
    if (path.size() < 5)
        return;
    const QString ext = path.right(4).toLower();
    if (ext != QLatin1String(".ico") && ext != QLatin1String(".bmp") && ext != QLatin1String(".gif"))
        return;
    const QFileInfo fi(path);
    // Only existing regular files under 3500 bytes are passed to RememberClicked.
    if (fi.isFile() && fi.size() < 3500)
        RememberClicked(path, true);
}

QString ucFile::DiskReportOf(const QString &root)
{
    const QStorageInfo info(root);
    // An invalid or not-ready volume yields an empty string, and DiskReport then leaves that
    // volume out.
    if (!info.isValid() || !info.isReady())
        return QString();
    // "Used" is computed as total minus the space available to the current user, so any space
    // reserved for others counts as used.
    const qint64 total = info.bytesTotal(), free = info.bytesAvailable();
    return QStringLiteral("/+\\Disk/-\\ ") + info.rootPath() + kCrLf + QStringLiteral("  /+\\Total:/-\\ ")
           + sizeText(total) + kCrLf + QStringLiteral("  /+\\Used:/-\\ ") + sizeText(total - free) + kCrLf
           + QStringLiteral("  /+\\Free:/-\\ ") + sizeText(free) + kCrLf + QStringLiteral("  ") + info.name()
           + QStringLiteral("  ") + QString::fromLatin1(info.fileSystemType()) + QStringLiteral("  ")
           + QString::fromLatin1(info.device()) + kCrLf;
}

void ucFile::DiskReport()
{
    frm_LostFocus();
    QString result;
    for (const QString &drive : BrowsableDrives()) {
        const QString report = DiskReportOf(drive);
        // Each volume's block is followed by one extra CR LF, which leaves a blank line between
        // volumes.
        if (!report.isEmpty())
            result += report + kCrLf;
    }
    SetDetails(result);
    FitDetails();
}

void ucFile::FileProperties()
{
    QStringList mast;
    // The folder list is indexed from 1, so its items are gathered from 1 through ListCount. The
    // ListIndex() - 1 below turns the current index into a position in this 0-based list.
    for (int i = 1; i <= ucMast->ListCount(); ++i)
        mast << ucMast->List(i);
    const QString line = currentLeftLine();
    const QString dir = GetEntryDir(st.sCurDir, line, mast, ucMast->ListIndex() - 1);
    QString name = line;
    // Strips the emphasis markers and the "* " prefix from the line before trimming, so only the
    // bare entry name is joined to its folder.
    name.remove(QStringLiteral("/+\\")).remove(QStringLiteral("/-\\")).remove(QStringLiteral("* "));
    ShowProperties(dir + name.trimmed());
}

void ucFile::ShowProperties(const QString &path)
{
    frm_LostFocus();
    // A showProperties callback, when one is set, replaces the platform's properties dialog.
    if (showProperties)
        showProperties(path);
    else
        sys::ShowFileProperties(path);
}

void ucFile::ScanDirsOnly()
{
    chkAll->setChecked(true);
    // Applies the "/\/" filter text with every entry checked, then blanks the box so that filter
    // does not stay visible or get reused.
    cmbFilter->setEditText(QStringLiteral("/\\/"));
    ApplyFilter(0);
    cmbFilter->setEditText(QString());
}

void ucFile::SystemInfo()
{
    frm_LostFocus();
    StartFile(ProgramFolder::file(QStringLiteral("Brindlet")), {QStringLiteral("aa"), QStringLiteral("/SYS")});
}

void ucFile::PrintFormats(const QString &path)
{
    const QString a = menu(QStringLiteral("Size 15 x 10") + kCrLf + QStringLiteral("CD cover (12 x 12)") + kCrLf
                           + QStringLiteral("Format A4"));
    // Accepts only a one-character answer, which is the number of the chosen format.
    if (a.size() != 1)
        return;
    QStringList parts = sys::SplitCommandLine(RURereza::HelpViewerCmd);
    // The first word of the help viewer command is the program and the rest are its arguments.
    // When the command is empty, Nelgar is used instead. The path and "/pic:" plus the format
    // number are appended, so choosing A4 adds "/pic:3".
    const QString program = parts.isEmpty() ? ProgramFolder::file(QStringLiteral("Nelgar")) : parts.takeFirst();
    StartFile(program, parts << path << QStringLiteral("/pic:") + a);
}

void ucFile::lvDir_Click()
{
    frm_LostFocus();
    QString s = ucDet->getValue();
    // Drops the four-character prefix that starts with QChar(4).
    if (s.startsWith(QChar(4)))
        s = s.mid(4);
    const auto putDir = [](const QString &text) {
        // Copies the text up to and including its last slash, but only when that slash is not the
        // first character.
        const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
        if (slash >= 1)
            sys::SetClipboardText(text.left(slash + 1));
    };
    // When the details hold exactly one line, a line containing "*.*" gives its folder, and a
    // marked line gives its folder after the four-character marker is removed.
    if (s.count(kCrLf) == 1 && s.endsWith(kCrLf)) {
        if (s.contains(QLatin1String("*.*"))) {
            putDir(s);
            return;
        }
        if (s.contains(QLatin1String("/\\: "))) {
            putDir(s.mid(4).trimmed());
            return;
        }
    }
    s = txtInfo->text();
    const QString five(5, QLatin1Char(' '));
    // With no run of five spaces, the info line is taken as a whole path. If its last part is a
    // number and no such file exists, only the folder is kept, so "/home/u/12" becomes "/home/u/".
    if (!s.contains(five)) {
        const qsizetype slash = s.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0) {
            bool numeric = false;
            s.mid(slash + 1).toLongLong(&numeric);
            if (numeric && !QFileInfo::exists(s))
                s = s.left(slash + 1);
        }
        NoteIcon(s);
        sys::SetClipboardText(s);
        return;
    }
    // A slash plus a non-blank selection means the text before the last five-space run is the
    // path. Otherwise, the folder of the text before the first such run is copied.
    if (s.contains(QLatin1Char('/')) && !txtInfo->selectedText().trimmed().isEmpty()) {
        s = s.left(s.lastIndexOf(five)).trimmed();
        NoteIcon(s);
        sys::SetClipboardText(s);
        return;
    }
    putDir(s.left(s.indexOf(five)));
}

void ucFile::LvFavr_Click()
{
    frm_LostFocus();
    st.iActMode = 0;
    FileAction(ProgramFolder::file(QStringLiteral("Wizards/Favr_Dirs.txt")));
    FitDetails();
}
