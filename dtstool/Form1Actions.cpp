// Brindlet's main window, second half: the log window, filter, sort, history, find, the task list, compare, the
// detail list's menus and loads, the launcher, queries and the action panel.
#include "dtstool/FileViews.h"
#include "dtstool/Form1.h"
#include "dtstool/Launcher.h"
#include "dtstool/ListOrder.h"
#include "dtstool/LogText.h"
#include "dtstool/PackageList.h"
#include "dtstool/Scripts.h"
#include "dtstool/frmParams.h"
#include "controls/LvButton.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/dts/DtsPackage.h"
#include "platform/dts/PackageServer.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Process.h"
#include "platform/system/WindowList.h"
#include "platform/text/TextFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcBrindlet)

namespace brindlet {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Converts twips to whole pixels at 15 twips per pixel, rounding half up: 370 twips gives 24.67 +
// 0.5, so 25 pixels.
int px(double twips)
{
    return int(twips / 15.0 + 0.5);
}

// The inverse of px without rounding, so positions read back from widgets can be mixed with twip
// sizes.
double tw(int pixels)
{
    return pixels * 15.0;
}

// Places a widget by twip values; width and height are held to at least one pixel so a small
// window never gives a zero size.
void placeTw(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(px(left), px(top), qMax(1, px(width)), qMax(1, px(height)));
}

void setSearchColour(QLineEdit *box, const char *colour)
{
    box->setStyleSheet(QStringLiteral("background-color: %1").arg(QLatin1String(colour)));
}

// Calls Command of a wizard library object; the answer is not used.
void wizardCommand(QObject *lib, const QString &text)
{
    // The second, empty argument is the slot for the answer, which wizardCommand drops; a failed
    // call is only logged.
    QVariantList args{text, QVariant()};
    const QString error = automation::CallByName(lib, QStringLiteral("Command"), args);
    if (!error.isEmpty())
        qCWarning(lcBrindlet) << "wizard library:" << error;
}

} // namespace

// Keeps letters, digits, '-', '_' and '.' and turns every other character into '_': "srv\inst"
// gives "srv_inst.sav".
QString Form1::ScanFilePath(const QString &serverName)
{
    QString safe;
    for (const QChar c : serverName)
        safe += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.'))
                    ? c : QLatin1Char('_');
    // An empty name or one starting with '.' gets a leading '_', so "" gives "_.sav" and ".x"
    // gives "_.x.sav", never a hidden or nameless file.
    if (safe.isEmpty() || safe.startsWith(QLatin1Char('.')))
        safe.prepend(QLatin1Char('_'));
    // The login dialog keeps its server history in Brindlet.sav.
    if (safe.compare(QLatin1String("Brindlet"), Qt::CaseInsensitive) == 0)
        safe.prepend(QLatin1Char('_'));
    return ProgramFolder::path() + QLatin1Char('/') + safe + QStringLiteral(".sav");
}

// Opens the package server once and reuses it afterwards; ComparePackages resets PackageServer to
// make the next call open another server.
bool Form1::OpenPackageServer()
{
    if (PackageServer)
        return true;
    QString error;
    auto server = dts::Application().GetPackageSQLServer(ServerName, LoginName, LoginPassword, ServerFlags, &error);
    // The error text is not shown; callers only see false, and PackageServer stays empty so the
    // next call tries again.
    if (!server)
        return false;
    PackageServer = std::move(server);
    return true;
}

// Row 1 of ucMast is the header, so the package rows are rows 2 through ListCount.
QStringList Form1::PackageRows() const
{
    QStringList rows;
    for (int i = 2; i <= ucMast->ListCount(); ++i)
        rows << ucMast->List(i);
    return rows;
}

void Form1::SetPackageRows(const QStringList &rows)
{
    // Rebuilds the whole list text as header plus rows, each ending in CR LF, the same shape
    // PackageRows reads back.
    ucMast->Text(PackageListHeader() + rows.join(CRLF) + CRLF);
}

// ---------------------------------------------------------------- log window

QString Form1::ShowPackageLog(const QString &versionId)
{
    // Gives "" with no server call when there is no version id, and "" when the server cannot be
    // opened.
    if (versionId.isEmpty() || !OpenPackageServer())
        return QString();
    const QList<dts::PackageLogRecord> records = PackageServer->EnumPackageLogRecords(QString(), versionId, QString());
    if (!PackageServer->Error().isEmpty())
        return QString();
    QList<dts::StepLogRecord> steps;
    // Step records are read only for the last lineage of the log records; with no lineage the text
    // is built from the package records alone.
    const QString lineage = LastLineage(records);
    if (!lineage.isEmpty()) {
        steps = PackageServer->EnumStepLogRecords(lineage);
        if (!PackageServer->Error().isEmpty())
            return QString();
    }
    const QString text = PackageLogText(records, steps);
    ucDet1->show();
    ucDet1->Text(text);
    Form_Resize();
    return text;
}

void Form1::LvLog_Click()
{
    Frame->hide();
    // The mode is taken and reset first, so a value of 50 applies to this one click only; with 50
    // the whole list is used instead of the selection.
    const int mode = ActionMode;
    ActionMode = 0;
    ucDet1->Text(QString());
    QString rows = mode == 50 ? ucMast->Text() : ucMast->getValue();
    // A line break in the rows means more than one row, which leads to the error report rather
    // than the log of one package.
    if (rows.contains(CRLF)) {
        if (mode == 50 || modal::MsgBox(QStringLiteral("Do you want to get <Error Report> on selected Packages: "),
                                        modal::vbYesNo) == modal::vbYes) {
            // The whole list may end without a line break; its last row is a package too.
            if (!rows.endsWith(CRLF))
                rows += CRLF;
            ErrorReport(rows);
            return;
        }
    }
    const QString row = ucMast->List(ucMast->ListIndex());
    // The version id is the text after the last \x01 cell mark; a row with no mark, or one only at
    // position 0, is ignored.
    const qsizetype last = row.lastIndexOf(QChar(1));
    if (last < 1)
        return;
    if (ucDet->isHidden())
        Form_Resize();
    // Pointer 11 stays on while the server is read and is set back to 0 after.
    setMousePointer(11);
    ShowPackageLog(row.mid(last + 1).trimmed());
    setMousePointer(0);
}

void Form1::ErrorReport(const QString &rows)
{
    setMousePointer(11);
    QStringList found;
    qsizetype from = 0;
    // Walks the rows one CR LF at a time, so only rows ending in a line break are read;
    // LvLog_Click adds the last one for this reason.
    for (qsizetype brk; (brk = rows.indexOf(CRLF, from)) >= 0; from = brk + 2) {
        const QString row = rows.mid(from, brk - from);
        const qsizetype last = row.lastIndexOf(QChar(1));
        if (last < 2)
            continue;
        const QString id = row.mid(last + 1).trimmed();
        ucDet1->Text(QString());
        // The header row carries the text VerID in place of an id and is skipped.
        if (id == QLatin1String("VerID"))
            continue;
        // Each package log is written into ucDet1 in turn; a row counts as failed when its log
        // text contains ErrorCode in any case.
        if (ShowPackageLog(id).contains(QLatin1String("ErrorCode"), Qt::CaseInsensitive))
            found << row;
    }
    setMousePointer(0);
    // Once the scan ends, the user is asked whether to close the log window or rearrange it.
    ucDet1_DblClick();
    if (ucDet->isHidden())
        Form_Resize();
    if (found.isEmpty()) {
        modal::MsgBox(QStringLiteral("Packages with Errors not found."));
        return;
    }
    // The rows with errors stay listed below the list's header.
    SetPackageRows(found);
    ucDet->Text(QStringLiteral("Result of Errors searching."));
}

void Form1::ucDet1_DblClick()
{
    // W is the window width in twips, the unit all the geometry below is computed in.
    const double W = tw(width());
    if (modal::MsgBox(QStringLiteral("Close <Log info> window?"), modal::vbOKCancel) == modal::vbOK) {
        ucDet1->hide();
        placeTw(ucDet, tw(ucDet->x()), tw(ucDet->y()), W - 200, tw(ucDet->height()));
        return;
    }
    // Cancel toggles the split: a narrow log gets 80% of the width, e.g. at 900 px W is 13500 so
    // ucDet gets 2700 twips (180 px) and ucDet1 10600 twips (707 px) beside it; a wide log goes
    // back to the Form_Resize layout.
    if (tw(ucDet1->width()) < W / 1.5) {
        placeTw(ucDet, tw(ucDet->x()), tw(ucDet->y()), W / 5, tw(ucDet->height()));
        placeTw(ucDet1, tw(ucDet->x() + ucDet->width()) + 30, tw(ucDet->y()), W * 0.8 - 200, tw(ucDet->height()));
    } else {
        Form_Resize();
    }
}

// ---------------------------------------------------------------- filter, sort, history

void Form1::FilterPackages(int run)
{
    // Run 0 only shows the menu; a later double-click on it calls back with run 1.
    if (run == 0) {
        ucDet->Text(FilterMenuText());
        return;
    }
    // Menu items sit from row 3 on, so row 3 gives k 1 and row 6 gives k 4; k 4 drops the filter
    // and lists everything again.
    const int k = ucDet->ListIndex() - 2;
    if (k < 1 || k > 4)
        return;
    if (k == 4) {
        NameFilter.clear();
        if (chkAll->isChecked()) {
            chkAll->setChecked(false);
            chkAll_Click();
        } else {
            ListPackages();
        }
        return;
    }
    const QString answer = modal::InputBox(QStringLiteral("Input Substring to filter:"), QStringLiteral("Filter"));
    // An empty answer, or a filter that leaves no rows, keeps the current list as it is.
    if (answer.isEmpty())
        return;
    const QStringList rows = FilterRows(PackageRows(), k, answer, DateOrder);
    if (rows.isEmpty())
        return;
    SetPackageRows(rows);
    if (ucMast->isHidden())
        Form_Resize();
}

void Form1::SortPackages(int run, int order)
{
    if (run == 0) {
        ucDet->Text(SortMenuText());
        return;
    }
    // A positive order picks sort n directly without the menu; otherwise the current menu row
    // gives it as in FilterPackages, with 5 meaning reset.
    const int n = order > 0 ? order : ucDet->ListIndex() - 2;
    if (n < 1 || n > 5)
        return;
    if (n == 5) {
        NameFilter.clear();
        if (chkAll->isChecked()) {
            chkAll->setChecked(false);
            chkAll_Click();
        } else {
            ListPackages();
        }
        return;
    }
    const QStringList rows = SortRows(PackageRows(), n, DateOrder);
    if (rows.isEmpty())
        return;
    SetPackageRows(rows);
    if (ucMast->isHidden())
        Form_Resize();
}

void Form1::ShowHistory()
{
    // Texts shorter than three characters count as no history.
    if (HistoryText.size() >= 3) {
        ucDet->Text(HistoryViewText(HistoryText));
        if (ucDet->isHidden())
            Form_Resize();
        else
            ucDet->setFocus();
    } else {
        modal::MsgBox(QStringLiteral("History is Empty."));
    }
    if (!ucMast->isHidden())
        ucMast->setFocus();
}

// ---------------------------------------------------------------- find

void Form1::cmdFind_Click()
{
    Frame->hide();
    // The loop below lets events run, so a second click while a find runs must not start another.
    if (FindRunning == 1)
        return;
    const QString typed = txtSearch->text();
    // An empty search box ends filtering and lists everything, sorted by date when chkAll is
    // checked.
    if (typed.isEmpty()) {
        NameFilter.clear();
        ListPackages(chkAll->isChecked());
        ucMast->setFocus();
        return;
    }
    NameFilter = typed;
    txtSearch->clear();
    const FindQuery q = ParseFindText(typed);
    // getValue(true) gives the numbers of the selected rows; only a line break in it, meaning more
    // than one row, restricts the find to the selection.
    const QString numbers = ucMast->getValue(true);
    const bool selection = numbers.contains(QLatin1Char('\n'));
    // The leading CR LF lets each number be matched between line breaks, so row 2 is not found
    // inside 12.
    const QString selected = CRLF + numbers;
    FindRunning = 1;
    txtSearch->setText(QStringLiteral("Dbl_Click here to Stop"));
    setSearchColour(txtSearch, "#ffff00");
    QString collected;
    QStringList result;
    int hits = 0;
    for (int i = 2; i <= ucMast->ListCount(); ++i) {
        if (selection && !selected.contains(CRLF + QString::number(i) + CRLF))
            continue;
        int line = i;
        ucMast->SetStrPos(line);
        // Cleared so a package that produces no text is not matched against the previous package's
        // text.
        PackageText.clear();
        const QString row = ucMast->List(i);
        // The name is the text before the first \x01 searched from position 1; without a mark the
        // whole row is used.
        const qsizetype cell = row.indexOf(QChar(1), 1);
        const QString name = cell >= 1 ? row.left(cell) : row;
        // Names listed in EscapeList, one per line between line breaks, are neither opened nor
        // added to the result.
        const bool escaped = cell >= 1 && EscapeList.contains(CRLF + name + CRLF);
        if (!escaped) {
            // Opening the current row fills PackageText with the package's description, which the
            // query is matched against.
            ucMast_DblClick();
            if (q.collect) {
                collected += PackageText + CRLF;
                txtSearch->setText(name);
            } else {
                const bool hit = q.matches(PackageText);
                if (hit) {
                    ++hits;
                    // The box changes colour on each hit, cyan for odd counts and yellow for even,
                    // so progress stays visible.
                    setSearchColour(txtSearch, hits % 2 ? "#00ffff" : "#ffff00");
                    txtSearch->setText(QStringLiteral("Fnd:  ") + QString::number(hits) +
                                       QStringLiteral("    Dbl_Click to Stop"));
                }
                // A row is kept when it matches, or when it does not match and the query is
                // negated.
                if (hit != q.negate)
                    result << row;
            }
        }
        // FindRunning is checked before and after events run, so a stop from txtSearch_DblClick
        // ends the loop at the next package.
        if (FindRunning == 0)
            break;
        QApplication::processEvents();
        // A stop asked for while this package was searched ends the find here.
        if (FindRunning == 0)
            break;
    }
    FindRunning = 0;
    txtSearch->clear();
    setSearchColour(txtSearch, "#ffffff");
    NameFilter.clear();
    if (q.collect) {
        ucDet->Text(collected);
        // Collect mode puts all descriptions into ucDet and writes them to the server's scan file
        // instead of filtering the list.
        if (!ExportDetailText(ScanFilePath(ServerName), collected))
            modal::MsgBox(QStringLiteral("Cannot write ") + ScanFilePath(ServerName));
        return;
    }
    sys::ClearClipboard();
    // The first search term is left on the clipboard.
    sys::SetClipboardText(q.term1);
    ucDet->Text(QString());
    if (result.isEmpty()) {
        modal::MsgBox(QStringLiteral("Packages not found."));
        return;
    }
    SetPackageRows(result);
    ucDet->Text(QStringLiteral("Result of searching <") + typed + QLatin1Char('>'));
    if (ucMast->isHidden())
        Form_Resize();
}

void Form1::txtSearch_DblClick()
{
    // Only clears the flag; cmdFind_Click notices it after its next event pass and finishes its
    // own clean-up.
    if (FindRunning == 1)
        FindRunning = 0;
}

// ---------------------------------------------------------------- task list

void Form1::ShowTaskList()
{
    QString rows;
    // Each process row is its name, a \x01 cell mark and its id.
    for (const sys::ProcessInfo &p : sys::ListProcesses())
        rows += p.name + QChar(1) + QString::number(p.pid) + CRLF;
    ListWindows();
    // The grid text gives two column widths in twips for the process list.
    ucDet->sGrid(QChar(1) + QStringLiteral("3000,7500"));
    // The \x07 row is the column header; the process rows come first, then a ::TaskList line, then
    // one line per window title from ListWindows.
    ucDet->Text(QChar(7) + QStringLiteral("Process") + QChar(1) + QStringLiteral("PID[[") + QChar(1) +
                QStringLiteral("T3000") + QChar(1) + QStringLiteral("T2400") + CRLF + rows + CRLF +
                QStringLiteral("::TaskList") + CRLF + WindowList);
}

void Form1::ListWindows()
{
    WindowList.clear();
    for (const QString &title : sys::TopLevelWindowTitles())
        WindowList += title + CRLF;
}

void Form1::LvKill_Click()
{
    const int line = ucDet->ListIndex();
    const QString row = ucDet->List(line);
    const qsizetype cell = row.indexOf(QChar(1));
    if (cell < 0)
        return;
    const QString name = row.left(cell);
    bool ok = false;
    // Rows without a cell mark or a positive numeric id, such as the header or the window titles,
    // do nothing.
    const qint64 pid = row.mid(cell + 1).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0)
        return;
    // The listed program must still run under that id: an id may have been given to another program since.
    QString now;
    if (sys::ProcessExists(pid))
        for (const sys::ProcessInfo &p : sys::ListProcesses())
            if (p.pid == pid)
                now = p.name.isEmpty() ? QStringLiteral("?") : p.name;
    if (now.isEmpty()) {
        modal::MsgBox(QStringLiteral("Process %1 (%2) is no longer running.").arg(pid).arg(name));
        return;
    }
    if (now != name) {
        modal::MsgBox(QStringLiteral("Process %1 now runs %2, not %3. Refresh the list.").arg(pid).arg(now, name));
        return;
    }
    QString error;
    // The end request is given 2000 ms; on failure the row is left unchanged.
    if (!sys::EndProcess(pid, 2000, &error)) {
        modal::MsgBox(QStringLiteral("Process %1 (%2) was not ended: %3").arg(pid).arg(name, error));
        return;
    }
    // The row is replaced so the list shows what was ended without being read again.
    ucDet->ReplaceItem(line, name + QStringLiteral(" Killed"));
}

// ---------------------------------------------------------------- compare

void Form1::ComparePackages(int run)
{
    if (run == 0) {
        ucDet->sGrid(DetailLayout());
        // Row 1 is the title, row 2 is blank and the three choices are rows 3 to 5, which is what
        // the run 1 branch checks.
        ucDet->Text(QChar(2) + QStringLiteral("Dbl_CLick menu item you need./+\\/-\\") + CRLF + CRLF +
                    QStringLiteral(" - Compare two selected DTS") + CRLF + QStringLiteral(" - Compare current DTS and file.") +
                    CRLF + QStringLiteral(" - Compare current DTS with DTS in other Server."));
        return;
    }
    const int item = ucDet->ListIndex();
    if (item < 3 || item > 5)
        return;
    const QString p = ProgramFolder::path();
    const QString path1 = p + QStringLiteral("/tmp1.txt"), path2 = p + QStringLiteral("/tmp2.txt");
    int left = 0, right = 0;
    QString otherServer, otherLogin, otherPassword, otherName;
    if (item == 3) {
        // Compare two selected needs more than one selected row; the first selected row goes on
        // the left, the second, if any, on the right.
        const QStringList numbers = ucMast->getValue(true).split(CRLF, Qt::SkipEmptyParts);
        bool ok = numbers.size() >= 1 && ucMast->getValue(true).contains(QLatin1Char('\n'));
        if (ok)
            left = numbers.at(0).toInt(&ok);
        if (!ok) {
            modal::MsgBox(QStringLiteral("Select the packages to compare."));
            return;
        }
        if (numbers.size() >= 2)
            right = numbers.at(1).toInt();
    } else {
        // The other two choices compare the current row, placed on the right.
        right = ucMast->ListIndex();
        if (right < 2)
            return;
    }
    if (item == 5) {
        int result = 0;
        QString server = ServerName;
        {
            frmParams dlg(this);
            dlg.Display(server, otherLogin, otherPassword, result);
        }
        // A cancelled dialog, or the same server as the current one, ends the compare.
        if (!result || server == ServerName)
            return;
        otherServer = server;
        otherName = modal::InputBox(QStringLiteral("Input DTS name"), QStringLiteral("Compare with Server:") + otherServer,
                                    RowName(ucMast->List(right)));
        if (otherName.isEmpty())
            return;
    }
    const auto describeInto = [this](const QString &path) {
        if (ucDet->Text().isEmpty() || !ExportDetailText(path, ucDet->Text())) {
            modal::MsgBox(QStringLiteral("The package could not be described for the comparison."));
            return false;
        }
        return true;
    };
    if (!otherName.isEmpty()) {
        // The other server is read with the login typed for it.
        const QString server = ServerName, login = LoginName, password = LoginPassword;
        const int flags = ServerFlags;
        // The current server object and login are kept and put back after the other package is
        // described, so the window keeps its own connection.
        auto keep = PackageServer;
        ServerName = otherServer;
        LoginName = otherLogin;
        LoginPassword = otherPassword;
        // Flag 256 is used when no login is given for the other server, 0 when one is.
        ServerFlags = otherLogin.isEmpty() ? 256 : 0;
        // Resetting the pointer makes OpenPackageServer open the other server during
        // ucMast_DblClick.
        PackageServer.reset();
        // The pending name is given in the tab-separated form ucDet_DblClick also builds from a
        // row.
        PendingItem = otherName + QStringLiteral("\t\t");
        ucMast_DblClick();
        ServerName = server;
        LoginName = login;
        LoginPassword = password;
        ServerFlags = flags;
        PackageServer = keep;
        // The copy of the typed password is overwritten with spaces once it is no longer needed.
        otherPassword.fill(QLatin1Char(' '));
        if (!describeInto(path1))
            return;
    } else if (left >= 2) {
        ucMast->SetStrPos(left);
        if (!ucMast_DblClick() || !describeInto(path1))
            return;
    }
    // Each side is described by opening its row, which leaves the description in ucDet, and that
    // text is then written to its temporary file.
    if (right >= 2) {
        ucMast->SetStrPos(right);
        if (!ucMast_DblClick() || !describeInto(path2))
            return;
    }
    RunCompare(path1, path2);
}

void Form1::RunCompare(const QString &path1, const QString &path2)
{
    QString error;
    // The library object is owned here and deleted when the function returns.
    std::unique_ptr<QObject> lib(automation::CreateObject(QStringLiteral("Orvane.clsAction"), &error));
    if (!lib) {
        modal::MsgBox(error.isEmpty() ? QStringLiteral("The wizard library cannot be created.") : error);
        return;
    }
    const QString p = ProgramFolder::path();
    const QChar two(2);
    // The three commands go in this order: program folder, then the two files and options
    // separated by \x02, then the comparison script to run.
    wizardCommand(lib.get(), QStringLiteral("APPPATH:") + p + QLatin1Char('/'));
    wizardCommand(lib.get(), QStringLiteral("PutParams:") + two + two + path1 + two + QStringLiteral("ucFiles:") + path2 +
                                 two + QLatin1Char('.') + two + QStringLiteral("MSSQL"));
    wizardCommand(lib.get(), QStringLiteral("RUN:") + ProgramFolder::file(QStringLiteral("WorkShop/DBsProc/CmpFiles.txt")));
}

// ---------------------------------------------------------------- detail-list commands

void Form1::ucDet_DblClick()
{
    const QString title = ucDet->List(1);
    const int index = ucDet->ListIndex();
    // Row 1 of ucDet tells what the list holds, and each title sends the double-click to its own
    // handler.
    if (title == QLatin1String("Dbl_CLick Package name you need.")) {
        QString line = ucDet->List(index);
        // The title, the line under it and the column header do nothing.
        if (index <= 2 || line.startsWith(QChar(7)))
            return;
        // Cell marks become double tabs; a line naming a .DTS file is opened as a storage file,
        // any other line as a package by name.
        line.replace(QChar(1), QStringLiteral("\t\t"));
        if (QString(line).remove(QLatin1Char('\t')).endsWith(QLatin1String(".DTS"), Qt::CaseInsensitive)) {
            OpenStorageFiles(2, line);
        } else {
            PendingItem = line;
            ucMast_DblClick();
        }
        return;
    }
    if (title == QLatin1String("Dbl_CLick menu item you need.")) {
        ComparePackages(1);
        return;
    }
    if (title == QLatin1String("Dbl_CLick filter you need.")) {
        FilterPackages(1);
        return;
    }
    if (title == QLatin1String("Dbl_CLick SortOrder you need.")) {
        SortPackages(1, 0);
        return;
    }
    // Launcher lists start with this title; their rows from 3 on are commands for RunItemCommand.
    if (title.left(23) == QLatin1String("Select Application and ")) {
        if (index <= 2)
            return;
        QString line = ucDet->List(index);
        RunItemCommand(line);
        return;
    }
    const QString chosen = ucDet->getValue();
    bool found = false;
    // Several selected lines in a storage file list load those files, after confirmation when the
    // current line names a package already in ucMast.
    if (chosen.contains(QLatin1Char('\n'))) {
        if (!title.startsWith(QLatin1String("Select needed DTS-Files")))
            return;
        SelectLoadedPackage(ucDet->List(index), found);
        if (found && modal::MsgBox(QStringLiteral("Load selected files?"), modal::vbYesNo) != modal::vbYes)
            return;
        LoadStorageFiles(chosen);
        return;
    }
    // A single line longer than five characters first tries to select its package in ucMast;
    // otherwise, and always once DetailFocused is 1, the detail list is maximised.
    if (DetailFocused == 0 && chosen.size() > 5) {
        SelectLoadedPackage(chosen, found);
        if (found)
            return;
    }
    DetailFocused = 1;
    cmdMax_Click();
}

// Reads the name either from a report line ending in " loaded." or from a path starting with '/',
// whose file name loses its .dts; other text leaves found false.
void Form1::SelectLoadedPackage(const QString &text, bool &found)
{
    found = false;
    QString name;
    const qsizetype loaded = text.indexOf(QLatin1String(" loaded."));
    if (loaded >= 2) {
        name = text.left(loaded);
    } else if (text.startsWith(QLatin1Char('/'))) {
        name = text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
        name.remove(QStringLiteral(".dts"), Qt::CaseInsensitive);
    } else {
        return;
    }
    // The name must be followed by a cell mark, so it matches the name cell rather than any text;
    // the first matching row becomes current.
    const QString needle = name + QChar(1);
    for (int i = 1; i <= ucMast->ListCount(); ++i)
        if (ucMast->List(i).contains(needle, Qt::CaseInsensitive)) {
            ucMast->SetStrPos(i);
            found = true;
            return;
        }
}

void Form1::LoadStorageFiles(const QString &lines)
{
    // report lists each loaded package, script collects a copy-script block for each, and
    // logServer is asked for once for the whole load.
    QString report, script = CopyScriptHead(), logServer;
    bool overwriteAll = false;
    const QString linked = LinkedServerSetting();
    for (const QString &line : lines.split(CRLF)) {
        // Lines not naming a .dts file, in any case, are skipped.
        if (!line.contains(QLatin1String(".dts"), Qt::CaseInsensitive))
            continue;
        dts::Package package;
        // A file that fails ends the load; what was loaded so far is reported.
        QString error = package.LoadFromStorageFile(line.trimmed(), QString());
        if (!error.isEmpty()) {
            modal::MsgBox(error + QStringLiteral("  ") + line.trimmed());
            break;
        }
        // The first file's LogServerName is offered as the default; Escape gives "0", which is too
        // short to be applied below.
        if (logServer.isEmpty()) {
            logServer = modal::InputBox(QStringLiteral("Input new LogServerName or press ESC"),
                                        QStringLiteral("New LogServerName"),
                                        package.data().Properties.Value(QStringLiteral("LogServerName")).toString());
            if (logServer.isEmpty())
                logServer = QStringLiteral("0");
        }
        // An empty name skips the file; "*" loads this file and all later ones under their own
        // names, removing each existing package first.
        QString name = overwriteAll ? QStringLiteral("*")
                                    : modal::InputBox(RenamePrompt, QStringLiteral("Load StorageFile to Server"), package.Name());
        if (name.isEmpty())
            continue;
        if (name == QLatin1String("*")) {
            overwriteAll = true;
            name = package.Name();
        }
        if (overwriteAll)
            package.RemoveFromSQLServer(ServerName, LoginName, LoginPassword, ServerFlags, QString(), QString(), name);
        // The new LogServerName is set only when it is longer than one character.
        if (logServer.size() > 1)
            package.data().Properties.set(QStringLiteral("LogServerName"), logServer);
        error = package.SaveToSQLServerAs(name, ServerName, LoginName, LoginPassword, ServerFlags);
        if (!error.isEmpty()) {
            modal::MsgBox(error + QStringLiteral("  ") + name);
            break;
        }
        NameFilter.clear();
        report += QStringLiteral("/+\\") + name + QStringLiteral("/-\\ loaded.") + CRLF;
        script += CopyScriptBlock(name, linked);
        package.UnInitialize();
    }
    // After a break the tail is still added, so the report and script cover the packages loaded
    // before the failure, and the list is read again.
    script += CopyScriptTail();
    ucDet->Text(report + CRLF + QStringLiteral("----------------") + CRLF + script);
    ListPackages();
}

// ---------------------------------------------------------------- launcher and query

void Form1::lvPack_Click()
{
    Frame->hide();
    const QString actions = ProgramFolder::file(QStringLiteral("Settings/Actions.txt"));
    // With an Actions.txt file in Settings the launcher list is shown; without it a second copy of
    // Brindlet is started for the same server, minimised.
    if (QFile::exists(actions)) {
        ucDet->Text(LauncherText(ProgramFolder::path(), ServerName, textfiles::GetFileText(actions)));
        return;
    }
    const QString error = startProgram({ProgramFolder::binPath() + QStringLiteral("/Brindlet"), ServerName},
                                       sys::vbMinimizedFocus);
    if (!error.isEmpty())
        qCWarning(lcBrindlet) << error;
}

void Form1::RunItemCommand(QString &text)
{
    // The caller's text is replaced by the parsed command; only Shell and Open kinds start
    // anything.
    const LauncherCommand c = ParseLauncherLine(text);
    text = c.command;
    if (c.kind == LauncherCommand::Shell) {
        // Shell commands are split into an argument vector; an empty command starts nothing.
        const QStringList argv = sys::SplitCommandLine(c.command);
        if (!argv.isEmpty()) {
            const QString error = startProgram(argv, sys::vbNormalFocus);
            if (!error.isEmpty())
                qCWarning(lcBrindlet) << error;
        }
    } else if (c.kind == LauncherCommand::Open) {
        // The result of opening is not checked.
        shellOpen(c.command);
    }
}

void Form1::LvQuery_Click()
{
    Frame->hide();
    const QString package = RowName(ucMast->List(ucMast->ListIndex()));
    // The first 50 characters of the clipboard are kept so a new query copied from Nelgar can be
    // told from what was there before.
    const QString before = sys::ClipboardText().left(50);
    const QString p = ProgramFolder::path();
    startProgram({ProgramFolder::binPath() + QStringLiteral("/Nelgar"), p + QStringLiteral("/PackQueries.txt"),
                  QStringLiteral("/g")},
                 sys::vbMinimizedFocus);
    if (modal::MsgBox(QStringLiteral("Execute query?"), modal::vbOKCancel) != modal::vbOK)
        return;
    const QString query = sys::ClipboardText();
    // When the clipboard still starts the same way, no new query was copied and nothing is run.
    if (query.left(50) == before)
        return;
    sys::ClearClipboard();
    QString error;
    const QString script = QueryScript(ServerName, query, package, &error);
    // An empty script means the query could not be built; the error text is shown.
    if (script.isEmpty()) {
        modal::MsgBox(error);
        return;
    }
    std::unique_ptr<QObject> lib(automation::CreateObject(QStringLiteral("Orvane.clsAction"), &error));
    if (!lib)
        return;
    wizardCommand(lib.get(), QStringLiteral("APPPATH:") + p + QLatin1Char('/'));
    wizardCommand(lib.get(), QStringLiteral("RUNSCRIPT:") + script);
    QApplication::processEvents();
}

// ---------------------------------------------------------------- action panel and small buttons

void Form1::LvAct_Click()
{
    LvButton *act = button(QStringLiteral("LvAct"));
    // The panel is centred under the LvAct button, 370 twips (25 pixels) below its top edge.
    Frame->move(act->x() - Frame->width() / 2, act->y() + px(370));
    Frame->raise();
    Frame->show();
}

void Form1::LvClipBoard_Click()
{
    Frame->hide();
    const QString text = ucDet->Text();
    // The list ends its text with a line break; what counts is what it shows.
    if (text.size() - (text.endsWith(CRLF) ? 2 : 0) < 8)
        return;
    sys::ClearClipboard();
    sys::SetClipboardText(ExportText(text));
    modal::MsgBox(QStringLiteral("Text placed into ClipBoard"));
}

void Form1::LvNameClp_Click()
{
    Frame->hide();
    // More than one selected row gives those rows; otherwise every row of the list is used.
    QString rows = ucMast->getValue();
    if (!rows.contains(CRLF))
        rows = ucMast->Text();
    if (!rows.endsWith(CRLF))
        rows += CRLF;
    QString out;
    qsizetype from = 0;
    for (qsizetype brk; (brk = rows.indexOf(CRLF, from)) >= 0; from = brk + 2) {
        const QString row = rows.mid(from, brk - from);
        // Rows without a cell mark and header rows starting with \x07 are skipped.
        if (!row.contains(QChar(1)) || row.startsWith(QChar(7)))
            continue;
        out += RowName(row);
        // The second cell, when present, follows the name after two tabs.
        const QString descr = RowCell(row, 2);
        if (!descr.isEmpty())
            out += QStringLiteral("\t\t") + descr;
        out += CRLF;
    }
    sys::ClearClipboard();
    sys::SetClipboardText(out);
    modal::MsgBox(QStringLiteral("Names placed into ClipBoard."), modal::vbInformation);
}

void Form1::LvViewTxt_Click()
{
    Frame->hide();
    // DblClickMode 2 shows the first comparison file, otherwise the server's scan file.
    const QString path = DblClickMode == 2 ? ProgramFolder::path() + QStringLiteral("/tmp1.txt") : ScanFilePath(ServerName);
    // A missing file shows an empty list; reading never creates it.
    const QString text = QFile::exists(path) ? textfiles::GetFileText(path) : QString();
    if (DblClickMode == 2) {
        ucDet->sGrid(DetailLayout());
        // In mode 2 the text between the Connections marker and the next "/-\)" becomes the window
        // title; without both markers the title stays.
        const QString mark = QStringLiteral("Connections:/-\\/+\\ (/+\\");
        const qsizetype at = text.indexOf(mark);
        if (at >= 0) {
            const qsizetype end = text.indexOf(QStringLiteral("/-\\)"), at + mark.size());
            if (end >= 0)
                setWindowTitle(text.mid(at + mark.size(), end - at - mark.size()));
        }
    }
    ucDet->Text(text);
}

void Form1::LvSaveTxt_Click()
{
    Frame->hide();
    // The search box gets a query starting with \x01, and the normal find runs on it.
    txtSearch->setText(QChar(1) + QStringLiteral("abc"));
    cmdFind_Click();
}

void Form1::LvNotePad_Click()
{
    Frame->hide();
    const QString notes = ProgramFolder::path() + QStringLiteral("/Brindlet.txt");
    const QString error = shellOpen(notes);
    if (!error.isEmpty())
        modal::MsgBox(error);
}

void Form1::ucDet_GoProc(const QString &word)
{
    // Jumps to the first package whose name equals the word in any case, starting below the
    // header.
    for (int i = 2; i <= ucMast->ListCount(); ++i)
        if (RowName(ucMast->List(i)).compare(word, Qt::CaseInsensitive) == 0) {
            ucMast->SetStrPos(i);
            if (!ucMast->isHidden())
                ucMast->setFocus();
            return;
        }
}

void Form1::ucDet1_GoProc(const QString &word)
{
    ucDet->DoFind(word);
}

void Form1::ucDet1_Search(const QString &text)
{
    // Only text starting with a NUL character is searched for, without that character, in ucDet.
    if (text.startsWith(QChar(0)))
        ucDet->DoFind(text.mid(1));
}

} // namespace brindlet
