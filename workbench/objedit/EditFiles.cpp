/*
 * Opens and saves the pane's text as files, keeps a recent-files list, and picks the editor's
 * dialect from a file's extension. OpenTextFile takes a path from the recent-files popup or an
 * open dialog, loads it and records it. SaveTextToFile writes either the whole text or a selection
 * of 3 or more characters. It proposes a file name from the object named in the SQL (NameFromText)
 * and a folder from the recent files (FolderForFile). Both share the pane's DlgFolder,
 * DlgFileName, TextFileName and SaveNameKey. A SaveNameKey starting with character 1 marks a name
 * that came from a file; any other key is the object name last proposed.
 */
#include "workbench/objedit/EditFiles.h"

#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/System.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "workbench/objedit/ucEdit.h"
#include "workbench/shell/PopupMenu.h"
#include "workbench/shell/RURereza.h"

#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QPushButton>

namespace objedit {

using namespace vb;

namespace {
const QString kFilter = QStringLiteral("All Files (*.*)|*.*|SQL Files (*.sql)|*.sql");

// Gives an empty string when the file is absent, so a missing list reads the same as an empty one.
QString fileText(const QString &path)
{
    QString t;
    if (QFileInfo::exists(path))
        RURereza::GetFileText(path, t);
    return t;
}

QString queriesFolder()
{
    return ProgramFolder::path() + QStringLiteral("/Queries");
}

// The name of a procedure header: the word after PROCEDURE (or PROC), "" when it holds a character no name has.
QString procName(const QString &text)
{
    const QString upper = text.toUpper();
    // PROCEDURE is tried first; the fallback "PROC " uses length 4 and leaves its space to
    // trimmed(). For example, "create proc dbo.GetX (@a int)" yields "dbo.GetX".
    int p = upper.indexOf(QStringLiteral("PROCEDURE"));
    int len = 9;
    if (p < 0) {
        p = upper.indexOf(QStringLiteral("PROC "));
        len = 4;
    }
    if (p < 0)
        return QString();
    QString rest = text.mid(p + len).trimmed();
    int end = 0;
    while (end < rest.size() && !rest.at(end).isSpace() && rest.at(end) != QLatin1Char('('))
        ++end;
    const QString name = rest.left(end);
    // Any of these characters makes the whole result empty rather than cutting the name at it.
    for (const QChar c : {u'=', u',', u':', u'+', u'\\', u'/'})
        if (name.contains(c))
            return QString();
    return name;
}
} // namespace

QString EditFiles::RecentFilesPath()
{
    return ProgramFolder::path() + QStringLiteral("/RecentFiles.txt");
}

QString EditFiles::LastDirsPath()
{
    return ProgramFolder::path() + QStringLiteral("/LastDirs.txt");
}

void EditFiles::AddRecentFile(const QString &path)
{
    const QString old = fileText(RecentFilesPath());
    // Every earlier copy of the path's line is removed and the path goes first. The list is then
    // cut to RecentFilesLimit characters, not lines, so the oldest entries drop off the end and
    // the last kept line may be partial.
    QString text = path + vbCrLf + QString(old).remove(path + vbCrLf);
    RURereza::PutFileText(RecentFilesPath(), text.left(RecentFilesLimit));
}

QString EditFiles::NameFromText(const QString &text, bool oracle)
{
    QString name = Trim(Left(text, 3000));
    if (!oracle) {
        // Views, triggers and functions are renamed to procedures so one header parser serves all
        // four; "CREATE VIEW v_Orders AS" becomes "CREATE PROCEDURE v_Orders AS" and yields
        // "v_Orders".
        for (const QString &k : {QStringLiteral(" view"), QStringLiteral(" TRIGGER"), QStringLiteral(" FUNCTION")})
            name.replace(k, QStringLiteral(" PROCEDURE"), Qt::CaseInsensitive);
        name = procName(name);
    } else {
        // InStr is 1-based and "CREATE OR REPLACE " is 18 characters long, so at+17 lands on its
        // trailing space, which Trim drops. "CREATE OR REPLACE PACKAGE BODY pkg.calc IS" leaves
        // "PACKAGE BODY pkg.calc IS".
        const int at = InStr(UCase(Left(name, 500)), QStringLiteral("CREATE OR REPLACE "));
        if (at > 0)
            name = Trim(Mid(name, at + 17, 200));
        int q = InStr(name, QStringLiteral(" "));
        if (q > 0) {
            // The object kind is skipped, along with BODY when present, so "PACKAGE BODY pkg.calc
            // IS" gives "pkg.calc IS" and the blank cut below gives "pkg.calc".
            if (UCase(Mid(name, q, 5)) == QLatin1String(" BODY"))
                q += 5;
            name = Trim(Mid(name, q + 1));
        }
        name.replace(QLatin1Char('('), QLatin1Char(' '));
        name.replace(vbCrLf, QStringLiteral(" "));
        const int blank = InStr(name, QStringLiteral(" "));
        if (blank > 0)
            name = Trim(Left(name, blank - 1));
        const int dot = InStr(name, QStringLiteral("."));
        // The Oracle path keeps only the part after the first dot, so "pkg.calc" becomes "calc".
        if (dot > 0)
            name = Trim(Mid(name, dot + 1));
    }
    for (const QString &s : {QStringLiteral(":"), QStringLiteral("*"), QStringLiteral("--"), QStringLiteral("("),
                             QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("+"), QStringLiteral("/"),
                             QStringLiteral("["), QStringLiteral("]"), QStringLiteral("\\")})
        name.remove(s);
    name = Trim(name);
    const int dot = InStr(name, QStringLiteral("."));
    // A short prefix before a dot within the first four characters is dropped from names longer
    // than 8. "dbo.GetOrders" (dot at 4) becomes "GetOrders", while "dbo.GetX" (length 8) stays as
    // it is.
    if (Len(name) > 8 && dot >= 1 && dot <= 4)
        name = Mid(name, dot + 1);
    return name;
}

QString EditFiles::FolderForFile(const QString &fileName)
{
    QString answer = queriesFolder();
    if (!fileName.contains(QLatin1Char('*'))) {
        const QString s = fileText(RecentFilesPath());
        if (Len(s) >= 2) {
            // For s = "C:/q/a.sql\r\nD:/w/b.sql\r\n" and "b.sql", the hit is the slash at 17 and
            // the break before it is at 11. The answer is the 4 characters from 13, "D:/w", with
            // no trailing slash.
            const int p = InStr(s, QStringLiteral("/") + fileName + vbCrLf);
            if (p >= 2) {
                const int lineStart = InStrRev(s, vbCrLf, p) ; // 0 when the hit is on the first line
                answer = Mid(s, lineStart == 0 ? 1 : lineStart + 2, p - (lineStart == 0 ? 1 : lineStart + 2));
            } else {
                // The name is in no recent line, so the folder of the first recent file is used,
                // up to and including its last slash.
                const int firstBreak = InStr(s, vbCrLf);
                if (firstBreak >= 4) {
                    const QString first = Left(s, firstBreak - 1);
                    answer = Left(first, InStrRev(first, QStringLiteral("/")));
                }
            }
        }
    } else {
        // A wildcard name has no recent file to match, so the folder comes from the first line of
        // the last-directories list.
        const QString dirs = fileText(LastDirsPath());
        const QString first = dirs.section(vbCrLf, 0, 0);
        const int b = InStrRev(first, QStringLiteral("/"));
        if (b > 0)
            answer = Left(first, b - 1);
    }
    return answer;
}

void EditFiles::SetDialectByExtension(const QString &fileName)
{
    const int dot = InStrRev(fileName, QStringLiteral("."));
    if (dot == 0)
        return;
    // The extension keeps its dot and is upper-cased, so ".c", ".cpp" and ".cs" all start with
    // ".C".
    const QString ext = UCase(Mid(fileName, dot));
    QString mode;
    ucEditor *ed = p.txtEdit();
    if (ext.startsWith(QStringLiteral(".C"))) {
        ed->bOra = true;
        mode = QStringLiteral("C");
    } else if (p.us_Ver != QLatin1String("ORACLE")) {
        ed->bOra = false;
        mode = QStringLiteral("SQL");
    } else {
        ed->bOra = true;
        mode = QStringLiteral("ORA");
    }
    ed->noColor = false;
    // The text is assigned back after bOra and noColor change, so the editor takes it in again
    // under the new flags.
    ed->Text(ed->Text());
    p.ucCode()->sGrid(mode);
}

void EditFiles::OpenTextFile()
{
    // A DlgTag of 0 means the recent-files popup comes first; its answer is a 1-based line number,
    // and anything out of range falls through to the dialog.
    const bool fromList = Val(p.DlgTag) == 0;
    QString path;
    if (fromList) {
        const QString recent = fileText(RecentFilesPath());
        const QStringList lines = recent.split(vbCrLf, Qt::SkipEmptyParts);
        if (!lines.isEmpty()) {
            const QString answer = RURereza::ShowPopupMenu(lines.join(vbCrLf), false);
            const int n = answer.toInt();
            if (n >= 1 && n <= lines.size())
                path = lines.at(n - 1);
        }
    }
    // A chosen line starting with character 1 names a folder, not a file: the dialog opens there
    // instead.
    if (path.startsWith(QChar(1))) {
        p.DlgFolder = path.mid(1);
        path.clear();
    }
    if (path.isEmpty()) {
        if (Len(p.DlgFolder) < 2)
            p.DlgFolder = queriesFolder();
        modal::FileDialogRequest req;
        req.initialDir = p.DlgFolder;
        req.fileName = p.DlgFileName;
        req.filter = kFilter;
        path = modal::OpenFile(req);
        if (path.isEmpty())
            return;
    }
    const int b = InStrRev(path, QStringLiteral("/"));
    if (b == 0) {
        p.TextFileName = path;
    } else {
        p.DlgFolder = Left(path, b - 1);
        p.TextFileName = Mid(path, b + 1);
    }
    p.DlgFileName = p.TextFileName;
    // Character 1 before the name tells SaveTextToFile that this text belongs to a file, so it
    // reuses TextFileName instead of naming the file after the object.
    p.SaveNameKey = Chr(1) + p.TextFileName;
    const QString text = fileText(path);
    p.txtEdit()->Text(text);
    p.MarkSaved();
    if (Len(text) >= 2)
        AddRecentFile(path);
    emit p.SetTabName(p.TextFileName);
    if (fromList)
        SetDialectByExtension(p.TextFileName);
    // Small texts holding a "CODE{" line switch to the VB grid and are loaded again uncoloured.
    if (Len(text) < 40000 && InStr(text, QStringLiteral("CODE{") + vbCrLf, vbTextCompare) > 0) {
        p.ucCode()->sGrid(QStringLiteral("VB"));
        p.txtEdit()->noColor = true;
        p.txtEdit()->Text(text);
    }
}

void EditFiles::SaveTextToFile()
{
    // What names the text's file, as it was before: a save that cannot be written leaves it so.
    const QString keptName = p.TextFileName, keptKey = p.SaveNameKey, keptDlgName = p.DlgFileName;
    QString text = p.txtEdit()->Text();
    forms::DoEvents();
    // A selection of 3 or more characters is saved instead of the whole text.
    if (Len(p.txtEdit()->SelText()) >= 3)
        text = p.txtEdit()->SelText();

    int filterIndex = 2;
    const QString old = p.DlgFileName;
    QString fileName = old;
    if (Len(old) >= 2 && InStr(old, QStringLiteral(".sql"), vbTextCompare) == 0)
        filterIndex = 1;
    if (Len(old) < 2)
        fileName = QStringLiteral("*.sql");

    const QString objectName = NameFromText(text, p.us_Ver == QLatin1String("ORACLE"));
    // Names are chosen in this order: a file name already set, then the object last proposed, then
    // a new object name (1 to 49 characters) plus ".sql", then any earlier file name.
    if (p.SaveNameKey.startsWith(QChar(1))) {
        fileName = p.TextFileName;
        filterIndex = 1;
    } else if (Len(objectName) >= 1 && Len(objectName) <= 49) {
        if (!p.TextFileName.isEmpty() && objectName == p.SaveNameKey) {
            fileName = p.TextFileName;
            filterIndex = 1;
        } else {
            p.TextFileName.clear();
            p.SaveNameKey = objectName;
            fileName = objectName + QStringLiteral(".sql");
        }
    } else {
        p.SaveNameKey.clear();
        if (!p.TextFileName.isEmpty()) {
            fileName = p.TextFileName;
            filterIndex = 1;
        }
    }

    QString path;
    bool showDialog = true;
    // A pane with no folder yet shows the dialog in the folder FolderForFile picks. With a folder,
    // a known file name and DbAndFile set, the file is written directly and no question is asked.
    if (Len(p.DlgFolder) < 2) {
        p.DlgFolder = FolderForFile(fileName);
    } else if (!p.TextFileName.isEmpty() && p.DbAndFile) {
        path = p.DlgFolder + QStringLiteral("/") + fileName;
        showDialog = false;
    }
    if (showDialog) {
        modal::FileDialogRequest req;
        req.initialDir = p.DlgFolder;
        req.fileName = fileName;
        req.filter = kFilter;
        req.save = true;
        const int fi = filterIndex;
        path = modal::SaveFile(req);
        const QString base = path.section(QLatin1Char('/'), -1);
        // A name typed without an extension while the old one was not .sql takes the old
        // extension, so "report.txt" then "report2" gives "report2.txt".
        if (!path.isEmpty() && !base.contains(QLatin1Char('.')) && fi == 1) {
            const int dot = InStrRev(old, QStringLiteral("."));
            if (dot >= 2)
                path += Mid(old, dot);
        }
    }
    if (path.isEmpty() || path.contains(QLatin1Char('*')))
        return;

    const int b = InStrRev(path, QStringLiteral("/"));
    if (b > 0) {
        p.DlgFolder = Left(path, b - 1);
        p.TextFileName = Mid(path, b + 1);
        p.DlgFileName = p.TextFileName;
        // Saving a file-backed text under another name drops the file mark, so the next save
        // proposes names from the text again.
        if (p.SaveNameKey.startsWith(QChar(1)) && p.SaveNameKey.mid(1) != p.TextFileName)
            p.SaveNameKey.clear();
    }
    if (QFileInfo::exists(path)) {
        if (!p.DbAndFile
            && modal::MsgBox(QStringLiteral("File ") + path.section(QLatin1Char('/'), -1) + QStringLiteral(" exists.")
                                 + vbCrLf + QStringLiteral("Do you want to overwrite it ?"),
                             modal::vbOKCancel)
                   != modal::vbOK)
            return;
    }
    // DbAndFile is cleared before the write, so a failed write still needs the dialog next time.
    p.DbAndFile = false;
    // Written in one piece through a save file: the old file stays whole until the new one is complete.
    QString why;
    if (!textfiles::PutFileText(path, text, &why)) {
        p.TextFileName = keptName;
        p.SaveNameKey = keptKey;
        p.DlgFileName = keptDlgName;
        modal::MsgBox(QStringLiteral("File ") + path + QStringLiteral(" cannot be written.") + vbCrLf + why,
                      modal::vbOKOnly | modal::vbExclamation);
        return;
    }
    p.MarkSaved();
    p.cmdgSave()->setPalette(QPalette());
    if (Len(text) >= 2)
        AddRecentFile(path);
    if (b >= 2)
        emit p.SetTabName(Mid(path, b + 1));
}

} // namespace objedit
