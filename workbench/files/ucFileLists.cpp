// The pane's listing, filters and the handling of its directory, file and details lists.
#include "workbench/files/FileFilters.h"
#include "workbench/files/SlideShow.h"
#include "workbench/files/TreeText.h"
#include "workbench/files/ucFile.h"

#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "workbench/frmMDI.h"
#include "workbench/shell/RURereza.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QLineEdit>
#include <QStorageInfo>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString iconMark(int n)
{
    // The mark is four characters only for a one-digit n, which is the only width stripIconMark
    // recognizes.
    return QChar(4) + QString::number(n) + QChar(4) + QLatin1Char(' ');
}

QString stripIconMark(const QString &line)
{
    // Lines without the mark are returned unchanged.
    if (line.size() >= 4 && line.at(0) == QChar(4) && line.at(2) == QChar(4))
        return line.mid(4);
    return line;
}

int indentOf(const QString &line)
{
    int n = 0;
    while (n < line.size() && line.at(n) == QLatin1Char(' '))
        ++n;
    return n;
}

QString plainDirName(QString line)
{
    line.remove(QStringLiteral("/+\\")).remove(QStringLiteral("/-\\"));
    // "* " marks a directory line of the tree text. Both it and the markup are removed to leave
    // the bare folder name.
    return line.remove(QStringLiteral("* ")).trimmed();
}

// The folder (relative, ending in "/") that holds each line of a tree text, in one pass.
QStringList lineFolders(const QStringList &lines)
{
    QStringList folders;
    folders.reserve(lines.size());
    QList<QPair<int, QString>> stack; // indentation, relative folder
    for (const QString &raw : lines) {
        QString line = raw;
        line.remove(QStringLiteral("/+\\")).remove(QStringLiteral("/-\\"));
        const int indent = indentOf(line);
        // Folders at the same or deeper indentation are closed before the line is placed. For
        // example, "* a", "  x", "  * b", "    y", "z" give "", "a/", "a/", "a/b/", "".
        while (!stack.isEmpty() && stack.last().first >= indent)
            stack.removeLast();
        folders << (stack.isEmpty() ? QString() : stack.last().second);
        if (line.contains(QLatin1String("* ")))
            stack.append({indent, folders.last() + plainDirName(line) + QLatin1Char('/')});
    }
    return folders;
}

// Mounts of these file system types are listed as drives wherever they are mounted.
const QStringList kNetworkTypes = {QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"),
                                   QStringLiteral("smb3"), QStringLiteral("smbfs"), QStringLiteral("fuse.sshfs"),
                                   QStringLiteral("9p")};

} // namespace

QStringList ucFile::BrowsableDrives()
{
    // The root always comes first and is never repeated. Other mounts follow sorted and
    // deduplicated, each with a trailing slash, but only under /media, /mnt, /run/media, at /home,
    // or of a network type. Volumes that are invalid or not ready are skipped.
    QStringList drives{QStringLiteral("/")};
    QStringList others;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady())
            continue;
        const QString root = v.rootPath();
        const QString type = QString::fromLatin1(v.fileSystemType());
        const bool userMount = root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/mnt/"))
                               || root.startsWith(QLatin1String("/run/media/")) || root == QLatin1String("/home");
        if (root != QLatin1String("/") && (userMount || kNetworkTypes.contains(type)))
            others << root + QLatin1Char('/');
    }
    others.sort();
    others.removeDuplicates();
    return drives + others;
}

void ucFile::resetExtCombo()
{
    cmbExt->clear();
    cmbExt->addItem(QStringLiteral(" All"));
    cmbExt->setCurrentIndex(0);
}

void ucFile::showMast(const QString &text)
{
    ucMast->Text(text);
}

void ucFile::rebuildMastFromTree()
{
    st.sDirText = GetTreeDirLines(st.sTreeText);
    showMast(st.sCurDir + kCrLf + st.sDirText);
}

QString ucFile::currentLeftLine() const
{
    const int i = ucLeft->ListIndex();
    // Empty when the file list has no current line.
    return i >= 1 ? ucLeft->List(i) : QString();
}

// ---------------------------------------------------------------- refresh, drives, extensions

void ucFile::cmdRefresh_Click()
{
    StopShow();
    // iActMode 100 marks a refresh already waiting for its timer, so further clicks do nothing. A
    // current folder shorter than two characters shows the history instead.
    if (st.iActMode == 100)
        return;
    if (st.sCurDir.size() < 2) {
        cmdHist_Click();
        return;
    }
    st.iActMode = 100;
    // tmrTag normally remembers the current file line. A value below -1 is an extension-filter
    // index, which is kept. A positive cmdUcTag overrides both.
    if (tmrTag.toInt() >= -1)
        tmrTag = QString::number(ucLeft->ListIndex());
    if (cmdUcTag.toInt() > 0)
        tmrTag = cmdUcTag;
    tmr->start();
}

void ucFile::tmr_Timer()
{
    tmr->stop();
    // While the slide show is busy the timer stops without re-listing.
    if (slideShow().bBusy)
        return;
    tmr->setInterval(600);
    const QString left = st.sDstRoot;
    slideShow().bShowStop = false; // a stop asked for before the re-listing is spent
    OpenPath(st.sCurDir + QStringLiteral("*.*"));
    // A negative tag is reset to "0" for the next refresh, but the local value still drives this
    // one. For example, "-3" selects combo item 2 below.
    const int line = tmrTag.toInt();
    if (line < 0)
        tmrTag = QStringLiteral("0");
    if (line == 1) {
        ucLeft->SetStrPos(line);
    } else if (line > 1 && line <= ucLeft->ListCount()) {
        // The line that was current is opened again (a picture comes back into the preview).
        ucLeft->SetStrPos(line);
        ucLeft_DblClick();
    } else if (line < -1) {
        // The extension filter the delete command left: it is chosen again in the combo.
        st.sScanSpec.clear();
        cmbExt_DropDown();
        st.iActMode = 0;
        if (-line - 1 < cmbExt->count()) {
            cmbExt->setCurrentIndex(-line - 1);
            cmbExt_Click();
        }
    }
    // sDstRoot holds the name of the folder just left when going up; it is selected in the
    // directory list and then cleared.
    if (!left.isEmpty() && !st.bAllSub) {
        // After going up: the folder that was left is the current one of the directory list.
        for (int i = 2; i <= ucMast->ListCount(); ++i) {
            if (stripIconMark(ucMast->List(i)) == left) {
                ucMast->SetStrPos(i);
                break;
            }
        }
        st.sDstRoot.clear();
    }
    st.iActMode = 0;
}

void ucFile::openInEditor(const QString &text)
{
    // An injected editor hook takes precedence. Without it the main window's editor is used, and
    // without a main window the text is only logged.
    if (runDBEdit) {
        runDBEdit(text);
        return;
    }
    if (frmMDI *main = frmMDI::Instance())
        main->RunDBEdit(text);
    else
        qCInfo(lcFilePane) << "no main window to open the editor in";
}

void ucFile::tmr2_Timer()
{
    tmr2->stop();
    // A tag of QChar(1) only gives the directory list focus. Any other non-empty tag is text for
    // the editor.
    if (tmr2Tag == QString(QChar(1)))
        ucMast->setFocus();
    else if (!tmr2Tag.isEmpty())
        openInEditor(tmr2Tag);
    tmr2Tag.clear();
}

void ucFile::cmbDrives_DropDown()
{
    // The combo is filled only once. It has no current item, so picking the first drive still
    // counts as a change.
    if (cmbDrives->count() > 0)
        return;
    cmbDrives->addItems(BrowsableDrives());
    cmbDrives->setCurrentIndex(-1);
}

void ucFile::cmbDrives_Click()
{
    frm_LostFocus();
    if (cmbDrives->count() == 0 || cmbDrives->currentIndex() < 0)
        return;
    const QString drive = cmbDrives->currentText();
    const QString key = kCrLf + drive;
    // Both the directory history and the last-dirs file are searched for lines that start with the
    // drive. For the root drive "/", that is every absolute line.
    const QString text = kCrLf + st.sDirHist + kCrLf + textfiles::GetFileText(st.sLastDirsFile);
    QString details = iconMark(1) + drive + QStringLiteral("*.*") + kCrLf;
    for (qsizetype p = text.indexOf(key); p >= 0; p = text.indexOf(key, p + key.size())) {
        const qsizetype start = p + 2;
        qsizetype end = text.indexOf(kCrLf, start);
        end = end < 0 ? text.size() : end;
        const QString line = text.mid(start, end - start);
        details += (line.contains(QLatin1String("/*.*")) ? iconMark(1) : QString()) + line + kCrLf;
    }
    SetDetPicture();
    SetDetails(details);
}

void ucFile::cmbExt_DropDown()
{
    // Item 0 is " All". The extensions of the loaded tree are added only while no others are
    // present.
    if (cmbExt->count() >= 2)
        return;
    cmbExt->addItems(ListExtensions(st.sTreeText));
}

void ucFile::cmbExt_Click()
{
    frm_LostFocus();
    ApplyFilter(1);
}

void ucFile::cmbExt_KeyPress(int key)
{
    if (key == 13) {
        cmbExt_Click();
        return;
    }
    if (key == 27)
        return;
    // Enter applies the current choice and Esc does nothing. Any other key opens a prompt that
    // starts with that character.
    QString answer = modal::InputBox(QStringLiteral("Input extention:"), QStringLiteral("Files extention"),
                                     QString(QChar(key)));
    if (answer.startsWith(QLatin1Char('.')))
        answer.remove(0, 1);
    if (answer.isEmpty())
        return;
    const QString ext = QLatin1Char('.') + answer;
    cmbExt_DropDown();
    // The first item from index 1 that contains ".ext", ignoring case, is chosen. ".c" also
    // matches ".cpp" if that comes first.
    for (int i = 1; i < cmbExt->count(); ++i) {
        if (cmbExt->itemText(i).contains(ext, Qt::CaseInsensitive)) {
            cmbExt->setCurrentIndex(i);
            cmbExt_Click();
            return;
        }
    }
}

// ---------------------------------------------------------------- filters

void ucFile::ApplyFilter(int mode)
{
    StopShow();
    QString pattern;
    FilterSpec rule;
    bool extCombo = false;
    auto restore = [this] {
        // Restoring brings back the unfiltered tree of an all-subfolders view, shows the tree
        // again and resets the extension combo.
        if (!st.sFullTree.isEmpty() && st.bAllSub) {
            st.sTreeText = st.sFullTree;
            rebuildMastFromTree();
        }
        ucLeft->Text(st.sTreeText);
        resetExtCombo();
        ucLeft->setFocus();
    };
    auto fullScan = [this](const QString &scanSpec) {
        // The scan spec encodes the filter: a name pattern as it is, QChar(1) with a date,
        // QChar(2) with a file count, QChar(3) with an exact size.
        st.sScanSpec = scanSpec;
        chkAll->setChecked(true);
        ToggleAllSub();
        chkAll->setChecked(false);
    };
    auto askDate = [&]() -> bool {
        // The default is seven days back, or the last date answer of at least eight characters; an
        // earlier "0" suggests "1".
        QString def = QDate::currentDate().addDays(-7).toString(QStringLiteral("yyyy-MM-dd"));
        if (st.sDateFilter.size() >= 8)
            def = st.sDateFilter;
        else if (st.sDateFilter == QLatin1String("0"))
            def = QStringLiteral("1");
        const QString answer = modal::InputBox(QStringLiteral("Input start date to filter files or number of days(1..99):"),
                                               QStringLiteral("Date filter"), def);
        if (answer.isEmpty())
            return false;
        QString error;
        if (!ParseDateAnswer(answer, QDate::currentDate(), rule, &error)) {
            if (!error.isEmpty())
                modal::MsgBox(error);
            return false;
        }
        st.sDateFilter = answer;
        pattern = rule.start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        return true;
    };

    if (mode == 3) {
        if (!askDate())
            return;
    } else if (mode == 1) {
        chkAll->setChecked(false);
        if (cmbExt->currentIndex() <= 0) {
            restore();
            return;
        }
        pattern = cmbExt->currentText();
        extCombo = true;
        rule.kind = FilterSpec::Name;
    } else {
        pattern = CompleteWildcard(cmbFilter->currentText());
        if (pattern == QLatin1String("Scan only Directories")) {
            st.bDirsOnly = true;
            fullScan(QString());
            return;
        }
        if (pattern == QLatin1String("*.*")) {
            restore();
            return;
        }
        if (pattern.startsWith(QLatin1String("Dirs wh"))) {
            const QString answer = modal::InputBox(QStringLiteral("Input minimum number of files to filter:"),
                                                   QStringLiteral("Files count"), QStringLiteral("1000"));
            bool ok = false;
            answer.trimmed().toLongLong(&ok);
            if (ok)
                fullScan(QChar(2) + answer.trimmed());
            return;
        }
        if (pattern.startsWith(QLatin1String("Maximum"))) {
            const QString answer = modal::InputBox(
                QStringLiteral("Input Maximum files size (You can use > NBytes operator):"), QStringLiteral("Size filter"));
            if (!ParseSizeAnswer(answer, rule))
                return;
            if (!rule.equal)
                chkAll->setChecked(false);
        } else if (pattern.startsWith(QLatin1String("Filter by"))) {
            if (!askDate())
                return;
        } else {
            rule = ParseFilterPattern(pattern);
        }
    }
    if (pattern.isEmpty() || rule.kind == FilterSpec::None)
        return;
    // With all subfolders checked, exact sizes, names and dates become a full rescan. Other rules
    // uncheck the box and filter the loaded text.
    if (chkAll->isChecked()) {
        if (rule.kind == FilterSpec::Size && rule.equal) {
            fullScan(QChar(3) + QString::number(rule.size));
            return;
        }
        if (rule.kind == FilterSpec::Name) {
            fullScan(rule.pattern);
            return;
        }
        if (rule.kind == FilterSpec::Date) {
            fullScan(QChar(1) + pattern);
            return;
        }
        chkAll->setChecked(false);
    }

    // Size and date rules read the file itself, so each line's folder is taken from the tree
    // through lineFolders.
    const bool needsFile = rule.kind != FilterSpec::Name && rule.kind != FilterSpec::Extensions;
    // These filters start from the whole loaded tree rather than the list already filtered on
    // screen.
    bool fromLoaded = extCombo || rule.kind == FilterSpec::Extensions || needsFile;
    if (fromLoaded && st.bAllSub && !st.sFullTree.isEmpty()) {
        st.sTreeText = st.sFullTree;
        rebuildMastFromTree();
    }
    const int remembered = ucLeft->ListIndex();
    auto run = [&](const QString &source) {
        const QStringList lines = source.split(kCrLf);
        const QStringList folders = needsFile ? lineFolders(lines) : QStringList();
        const QString ext = pattern;
        return FilterListText(source, [&](const QString &line, int i) {
            if (extCombo) {
                const QString name = line.trimmed();
                const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
                return dot >= 0 && name.mid(dot).compare(ext, Qt::CaseInsensitive) == 0;
            }
            if (!needsFile)
                return LinePasses(rule, line);
            return FilePasses(rule, st.sCurDir + folders.value(i) + line.trimmed());
        });
    };
    QString result = run(fromLoaded ? st.sTreeText : ucLeft->Text());
    // An empty result from the list on screen is tried once more on the whole tree.
    if (result.isEmpty() && !fromLoaded)
        result = run(st.sTreeText);
    ucLeft->setFocus();
    ucLeft->Text(result);
    // An empty result shows the current folder in the info line. Otherwise the earlier line index
    // is selected again, limited to the new line count.
    if (result.isEmpty())
        ShowInfoLine(st.sCurDir);
    else if (remembered > 0)
        ucLeft->SetStrPos(qMin(remembered, ucLeft->ListCount()));
}

void ucFile::RefineEmptyDirs(bool fromSaved)
{
    QString source, ext;
    if (!fromSaved) {
        if (!st.bAllSub)
            return;
        // Index 0 is " All"; only an extension from index 2 on narrows the result.
        if (cmbExt->currentIndex() >= 2)
            ext = cmbExt->currentText();
        source = ucLeft->Text() + kCrLf;
    } else {
        source = st.sTreeText;
    }
    const QString result = ::RefineEmptyDirs(source, fromSaved, ext, st.sSubDirSel);
    if (result.size() < 2)
        return;
    if (!fromSaved) {
        // The first refinement keeps the full tree, so restoring a filter can bring it back.
        // Results under two characters change nothing.
        if (st.sFullTree.isEmpty())
            st.sFullTree = st.sTreeText;
        st.sTreeText = result;
        rebuildMastFromTree();
        ucLeft->Text(result);
    } else {
        st.sTreeText = result;
    }
}

// ---------------------------------------------------------------- lists

void ucFile::FileSelected(bool)
{
    frm_LostFocus();
    // A running timer means a check is already waiting, so quick selection moves start no new one.
    if (Tmr1->isActive())
        return;
    tmr1Tag = QString::number(ucLeft->ListIndex());
    Tmr1->start();
}

void ucFile::Tmr1_Timer()
{
    const QString cur = QString::number(ucLeft->ListIndex());
    // The action waits until the selected line is unchanged for a whole timer tick.
    if (tmr1Tag != cur) {
        tmr1Tag = cur; // the selection is still moving
        return;
    }
    Tmr1->setInterval(st.bAllSub ? 700 : 100);
    // iActMode 3 makes a directory line only show its details through FileAction instead of
    // opening it.
    st.iActMode = 3;
    ucLeft_DblClick();
    st.iActMode = 0;
    Tmr1->stop();
}

void ucFile::ucLeft_DblClick()
{
    const int cur = ucLeft->ListIndex();
    if (ucLeft->ListCount() == 0 || cur < 1)
        return;
    const QString line = ucLeft->List(cur);
    QString plain = line;
    plain.remove(QStringLiteral("/+\\")).remove(QStringLiteral("/-\\"));
    const bool isDir = plain.contains(QLatin1String("* "));
    QString chain;
    // In an all-subfolders view, an indented line's folder chain is found by walking up to each
    // less-indented directory line. For example, "    y" under "  * b" under "* a" gives "a/b/".
    if (st.bAllSub && (plain.startsWith(QLatin1Char(' ')) || isDir)) {
        int indent = indentOf(plain);
        for (int i = cur - 1; i >= 1 && indent > 0; --i) {
            QString above = ucLeft->List(i);
            above.remove(QStringLiteral("/+\\")).remove(QStringLiteral("/-\\"));
            if (!above.contains(QLatin1String("* ")) || indentOf(above) >= indent)
                continue;
            chain.prepend(plainDirName(above) + QLatin1Char('/'));
            indent = indentOf(above);
        }
    }
    if (!isDir) {
        FileAction(st.sCurDir + chain + plain.trimmed());
        return;
    }
    const QString dir = st.sCurDir + chain + plainDirName(plain) + QLatin1Char('/');
    if (st.iActMode == 3) {
        FileAction(dir);
    } else if (st.iActMode == 0 && st.iScanCount > 7000) {
        if (modal::MsgBox(QStringLiteral("Do you really want to Open directory:") + kCrLf + kCrLf + dir,
                          modal::vbOKCancel)
            != modal::vbOK)
            return;
        st.bCancel = false;
        st.bAllSub = false;
        cmdUc->setPalette(palette());
        OpenPath(dir + QStringLiteral("*.*"));
        FileSelected(false);
    }
}

void ucFile::ucMast_DblClick()
{
    const int cur = ucMast->ListIndex();
    if (ucMast->ListCount() == 0 || cur < 1)
        return;
    if (!st.bAllSub) {
        if (cur > 1) {
            st.sCurDir += stripIconMark(ucMast->List(cur)) + QLatin1Char('/');
        } else if (ucMast->List(1).contains(QLatin1String(" .."))) {
            const qsizetype p = st.sCurDir.lastIndexOf(QLatin1Char('/'), st.sCurDir.size() - 2);
            if (p >= 0 && st.sCurDir.size() > 1) {
                st.sDstRoot = st.sCurDir.mid(p + 1).chopped(1);
                st.sCurDir = st.sCurDir.left(p + 1);
            }
        }
        tmr->setInterval(100);
        cmdRefresh_Click();
        // This runs after the refresh is queued but before its timer fires, so the new listing
        // selects no old file line.
        tmrTag = QStringLiteral("0");
        return;
    }
    if (cur == 1) {
        ucLeft->SetStrPos(1);
        return;
    }
    if (ucMast->List(cur).size() < 2)
        return;
    // The k-th directory line of the directory list is the k-th directory line of the tree.
    const int k = cur - 1;
    int seen = 0;
    for (int i = 1; i <= ucLeft->ListCount(); ++i) {
        if (ucLeft->List(i).contains(QLatin1String("* ")) && ++seen == k) {
            ucLeft->SetStrPos(i);
            break;
        }
    }
    ShowDirPath();
}

void ucFile::ShowDirPath()
{
    if (!st.bAllSub)
        return;
    const int cur = ucMast->ListIndex();
    if (ucMast->ListCount() == 0 || cur <= 1) {
        ShowInfoLine(st.sCurDir);
        return;
    }
    QStringList lines;
    for (int i = 2; i <= ucMast->ListCount(); ++i)
        lines << ucMast->List(i);
    const QString path = GetEntryDir(st.sCurDir, QStringLiteral(" "), lines, cur - 2);
    sMastChain = path.mid(st.sCurDir.size());
    ShowInfoLine(path);
}

