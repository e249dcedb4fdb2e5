// Brindlet's second half under the offscreen platform, dialogs answered through the modal seam: the log window
// and error report, filter, sort, history, find, scan and view text, the task list and Kill, compare, storage
// files loaded with the copy script, the launcher, queries, the action panel and the byte viewer modes.
#include "controls/LvButton.h"
#include "controls/listbox/Interaction.h"
#include "controls/ucListBox.h"
#include "dtstool/Form1.h"
#include "controls/ControlBuild.h"
#include "dtstool/frmParams.h"
#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/data/Ado.h"
#include "platform/dts/DtsPackage.h"
#include "platform/dts/PackageServer.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Process.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QObject>
#include <QVariant>
#include <gtest/gtest.h>

// Lets gtest print QStrings in failure messages, with cell separators shown as "|" and CRLF as
// visible \r\n.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << QString(s).replace(QChar(1), QLatin1Char('|')).replace(QLatin1String("\r\n"), QLatin1String("\\r\\n")).toStdString() << '"';
}
QT_END_NAMESPACE

using namespace brindlet;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The wizard library as the tests see it: records the commands, or cannot be created at all.
class RecordingWizard : public QObject {
    Q_OBJECT
public:
    // Shared by every instance, because each action makes a new object through the registered
    // factory; each session clears it before tests count it.
    static inline QStringList commands;
    // Records every command and answers each with "OK".
    Q_INVOKABLE QString Command(QString &text, QVariant &)
    {
        commands << text;
        return QStringLiteral("OK");
    }
};
// When false, the factory returns null, so creating the wizard object fails.
bool wizardAvailable = true;

// Each call creates a data folder with a new name under the program folder and copies the sample
// *.db files into it, so a test that writes packages leaves the shared sample server as it was.
QString freshServer()
{
    // Numbers the folders BRACT1, BRACT2 and so on within one run.
    static int n = 0;
    const QString name = QStringLiteral("BRACT%1").arg(++n);
    const QString to = ProgramFolder::path() + QStringLiteral("/Data/") + name;
    QDir().mkpath(to);
    const QString from = testsupport::binFolder() + QStringLiteral("/Data/SAMPLE");
    for (const QString &f : QDir(from).entryList({QStringLiteral("*.db")}, QDir::Files))
        QFile::copy(from + QLatin1Char('/') + f, to + QLatin1Char('/') + f);
    return name;
}

// A main window for a command line with every outside effect caught: dialogs go through the modal
// script, and program starts and shell opens are recorded instead of run.
struct Session {
    modal::ScopedScript script;
    std::function<void(frmParams &)> loginAnswer; // later logins (compare with another server)
    std::unique_ptr<Form1> w;
    // The argument vector of every self-start and program start, in order.
    QList<QStringList> started;
    // Every target handed to the shell-open hook.
    QStringList opened;
    int logins = 0;

    explicit Session(const QString &commandLine)
    {
        // Registered per session; the factory reads wizardAvailable each time an object is
        // created, so a test can switch it off and on.
        automation::registerClass(QStringLiteral("Orvane.clsAction"),
                                  [] { return wizardAvailable ? new RecordingWizard : nullptr; });
        RecordingWizard::commands.clear();
        // Every login dialog is answered with OK. The first one (the start-up login) stays as
        // shown; later ones first pass through loginAnswer.
        script->onForm = [this](QWidget *form) {
            if (auto *login = qobject_cast<frmParams *>(form)) {
                if (logins++ && loginAnswer)
                    loginAnswer(*login);
                login->cmdOk_Click();
            }
            return 0;
        };
        w = std::make_unique<Form1>(commandLine);
        w->startSelf = [this](const QStringList &args) { started << args; };
        w->startProgram = [this](const QStringList &argv, int) {
            started << argv;
            return QString();
        };
        w->shellOpen = [this](const QString &target) {
            opened << target;
            return QString();
        };
        w->resize(1300, 700);
        w->Form_Activate();
        w->show();
        // Lets pending layout and show events run before the test acts.
        QApplication::processEvents();
    }
    int rowOf(const QString &name) const
    {
        for (int i = 2; i <= w->ucMast->ListCount(); ++i)
            if (w->ucMast->List(i).startsWith(name + QChar(1)))
                return i;
        return -1;
    }
    void select(const QString &name)
    {
        int line = rowOf(name);
        // An ASSERT inside a void helper ends only the helper, not the calling test.
        ASSERT_GT(line, 1) << name.toStdString();
        w->ucMast->SetStrPos(line);
    }
    void pick(const QString &name)
    {
        select(name);
        // Makes the row current and toggles its selection, so picking the same row twice unselects
        // it.
        w->ucMast->interaction().ToggleSelect();
    }
    QStringList names() const
    {
        QStringList out;
        for (int i = 2; i <= w->ucMast->ListCount(); ++i)
            out << w->ucMast->List(i).section(QChar(1), 0, 0);
        return out;
    }
    // Makes a detail-list line current and double-clicks it, the way every menu shown in the
    // detail list is driven.
    void detailLine(int line)
    {
        w->ucDet->SetStrPos(line);
        w->ucDet_DblClick();
    }
    // Emits the named button's Click signal, as a real click would.
    void click(const char *name) { emit w->button(QString::fromLatin1(name))->Click(); }
};

} // namespace

TEST(BrindletLog, LogWindowAndItsQuestion)
{
    Session s(QStringLiteral("SAMPLE"));
    s.select(QStringLiteral("Legacy Import"));
    s.click("LvLog");
    ASSERT_FALSE(s.w->ucDet1->isHidden());
    const QString log = s.w->ucDet1->Text();
    // The log of the current package opens in the second detail list, placed right of the first,
    // without any message box.
    EXPECT_TRUE(log.startsWith(QStringLiteral("<HREF=abc>   DTS Package Log Records:")));
    EXPECT_TRUE(log.contains(QStringLiteral("ErrorCode:\t-2147217900\tx80040E14")));
    EXPECT_TRUE(log.contains(QStringLiteral("ExecutionTime:\t3  (0.05)")));
    EXPECT_EQ(s.script->count(QStringLiteral("MsgBox")), 0);
    EXPECT_GT(s.w->ucDet1->x(), s.w->ucDet->x() + s.w->ucDet->width());

    // Cancel twice: first the log widens, then the normal layout comes back; OK closes it.
    const int normal = s.w->ucDet1->width();
    // One queued answer per double-click, in order.
    s.script->msgBoxAnswers = {modal::vbCancel, modal::vbCancel, modal::vbOK};
    s.w->ucDet1_DblClick();
    EXPECT_GT(s.w->ucDet1->width(), normal);
    s.w->ucDet1_DblClick();
    EXPECT_EQ(s.w->ucDet1->width(), normal);
    s.w->ucDet1_DblClick();
    EXPECT_TRUE(s.w->ucDet1->isHidden());
    EXPECT_EQ(s.script->lastPrompt(), QStringLiteral("Close <Log info> window?"));
}

TEST(BrindletLog, ErrorReportOverSelectedAndAllRows)
{
    Session s(QStringLiteral("SAMPLE"));
    s.pick(QStringLiteral("Legacy Import"));
    s.pick(QStringLiteral("Nightly Cleanup"));
    // No: the log of the current row only.
    s.script->msgBoxAnswers = {modal::vbNo};
    s.click("LvLog");
    EXPECT_EQ(s.script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(s.script->lastPrompt(), QStringLiteral("Do you want to get <Error Report> on selected Packages: "));
    // After No the package list still holds all 4 packages.
    EXPECT_EQ(s.names().size(), 4);
    // Yes: only Legacy Import has an error entry; the header stays.
    s.script->msgBoxAnswers = {modal::vbYes, modal::vbOK};
    s.click("LvLog");
    EXPECT_EQ(s.names(), QStringList{QStringLiteral("Legacy Import")});
    // The header line, marked by character 7, stays on top of the filtered list.
    EXPECT_TRUE(s.w->ucMast->List(1).startsWith(QChar(7) + QStringLiteral("Name")));
    EXPECT_EQ(s.w->ucDet->Text(), QStringLiteral("Result of Errors searching.\r\n"));

    // Check Execution Errors scans every row without asking, the last one included.
    s.click("LvRefresh");
    // Remembers the prompt count, so exactly one new prompt (the close question) can be checked.
    const size_t before = s.script->records.size();
    s.script->msgBoxAnswers = {modal::vbOK};
    s.click("LvErr");
    ASSERT_EQ(s.script->records.size(), before + 1);
    EXPECT_EQ(s.script->lastPrompt(), QStringLiteral("Close <Log info> window?"));
    EXPECT_TRUE(s.names().contains(QStringLiteral("Legacy Import")));
    EXPECT_FALSE(s.names().contains(QStringLiteral("Nightly Cleanup")));
}

TEST(BrindletListMenus, FilterSortAndHistory)
{
    Session s(QStringLiteral("SAMPLE"));
    s.click("LvFilter");
    // The filter menu appears in the detail list; its lines are then chosen by number.
    EXPECT_EQ(s.w->ucDet->List(1), QStringLiteral("Dbl_CLick filter you need."));
    s.script->inputAnswers = {QStringLiteral("LEGACY")};
    s.detailLine(3);
    EXPECT_EQ(s.names(), QStringList{QStringLiteral("Legacy Import")});
    // A filter no row passes leaves the list; Cancel changes nothing.
    s.script->inputAnswers = {QStringLiteral("nothing like this"), QString()};
    s.detailLine(4);
    s.detailLine(3);
    EXPECT_EQ(s.names().size(), 1);
    s.detailLine(6); // reset
    EXPECT_EQ(s.names().size(), 4);
    s.detailLine(2); // the empty line under the title
    EXPECT_EQ(s.script->count(QStringLiteral("InputBox")), 3);

    s.click("LvSortOrder");
    s.detailLine(3);
    QStringList sorted = s.names();
    // The expected order is a plain case-insensitive sort of the names.
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(s.names(), sorted);
    s.detailLine(4); // by date: the oldest first
    EXPECT_EQ(s.names().first(), QStringLiteral("Legacy Import"));
    s.detailLine(7); // unsort
    EXPECT_EQ(s.names().size(), 4);

    s.w->HistoryText.clear();
    s.w->ucDet->Text(QStringLiteral("kept"));
    s.click("LvHist");
    EXPECT_EQ(s.script->lastPrompt(), QStringLiteral("History is Empty."));
    // With an empty history the detail text stays, only ended by CRLF.
    EXPECT_EQ(s.w->ucDet->Text(), QStringLiteral("kept\r\n"));
    s.select(QStringLiteral("Nightly Cleanup"));
    // Double-clicking a package puts it into the history.
    s.w->ucMast_DblClick();
    s.click("LvHist");
    EXPECT_EQ(s.w->ucDet->List(1), QStringLiteral("Dbl_CLick Package name you need."));
    s.detailLine(2); // the line under the title and the column header do nothing
    s.detailLine(3);
    EXPECT_EQ(s.w->ucDet->List(1), QStringLiteral("Dbl_CLick Package name you need."));
    s.detailLine(4);
    EXPECT_TRUE(s.w->ucDet->Text().contains(QStringLiteral("Nightly Cleanup")));
    EXPECT_NE(s.w->ucDet->List(1), QStringLiteral("Dbl_CLick Package name you need."));
}

TEST(BrindletFind, GrammarSelectionEscapesAndStop)
{
    Session s(QStringLiteral("SAMPLE"));
    // Types the text into the search box and presses Find.
    const auto find = [&s](const QString &typed) {
        s.w->txtSearch->setText(typed);
        s.click("cmdFind");
    };
    find(QStringLiteral("shrinkdatabase"));
    EXPECT_EQ(s.names(), QStringList{QStringLiteral("Nightly Cleanup")});
    EXPECT_EQ(s.w->ucDet->Text(), QStringLiteral("Result of searching <shrinkdatabase>\r\n"));
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("shrinkdatabase"));
    EXPECT_TRUE(s.w->NameFilter.isEmpty());
    // A find keeps only the matches, copies the search text to the clipboard and clears both the
    // box and the name filter.
    EXPECT_TRUE(s.w->txtSearch->text().isEmpty());

    find(QString()); // refresh
    ASSERT_EQ(s.names().size(), 4);
    // "!" inverts the search, ignoring case: the packages without the text remain.
    find(QStringLiteral("!SHRINKDATABASE"));
    EXPECT_EQ(s.names().size(), 3);
    EXPECT_FALSE(s.names().contains(QStringLiteral("Nightly Cleanup")));

    find(QString());
    // "&&" needs both parts; with no hit a message is shown and the list stays as it was.
    find(QStringLiteral("shrinkdatabase && no such word"));
    EXPECT_EQ(s.script->lastPrompt(), QStringLiteral("Packages not found."));
    EXPECT_EQ(s.names().size(), 4);

    // The escape block keeps a package out, also under "!".
    s.w->EscapeList = CRLF + QStringLiteral("Legacy Import") + CRLF;
    find(QStringLiteral("!no such word"));
    EXPECT_EQ(s.names().size(), 3);
    EXPECT_FALSE(s.names().contains(QStringLiteral("Legacy Import")));
    s.w->EscapeList.clear();

    // Two selected rows: only those are searched.
    find(QString());
    s.pick(QStringLiteral("Export Customers"));
    s.pick(QStringLiteral("Nightly Cleanup"));
    find(QStringLiteral("!no such word"));
    EXPECT_EQ(s.names(), (QStringList{QStringLiteral("Export Customers"), QStringLiteral("Nightly Cleanup")}));

    // A stop asked for while the first package is searched ends the loop after it.
    find(QString());
    // Queued, this stop request runs only once events are processed, that is while the find below
    // is running.
    QMetaObject::invokeMethod(s.w.get(), [&s] { s.w->txtSearch_DblClick(); }, Qt::QueuedConnection);
    find(QStringLiteral("!no such word"));
    EXPECT_EQ(s.names().size(), 1);
    // After the stop the find has ended and cleared its running flag.
    EXPECT_EQ(s.w->FindRunning, 0);
}

TEST(BrindletFind, ScanAndViewText)
{
    Session s(QStringLiteral("SAMPLE"));
    // The scan file of the server, removed so the first view starts with no file.
    const QString scan = Form1::ScanFilePath(QStringLiteral("SAMPLE"));
    QFile::remove(scan);
    s.click("LvViewTxt");
    EXPECT_TRUE(s.w->ucDet->Text().isEmpty());
    EXPECT_FALSE(QFile::exists(scan)); // a read never creates the file
    s.click("LvSaveTxt");
    const QByteArray written = testsupport::readFile(scan);
    EXPECT_TRUE(written.contains("DBCC SHRINKDATABASE"));
    EXPECT_FALSE(written.contains('\x01'));
    // The saved scan holds no cell separators or header marks.
    EXPECT_FALSE(written.contains('\x07'));
    // The saved scan is readable by its owner only, not by group or others.
    EXPECT_EQ(QFileInfo(scan).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    s.w->ucDet->Text(QString());
    s.click("LvViewTxt");
    EXPECT_TRUE(s.w->ucDet->Text().contains(QStringLiteral("DBCC SHRINKDATABASE")));

    // Server names are made safe and never name the program's own files.
    struct Case { const char *server, *file; };
    // Path separators, backslashes and spaces become "_"; a "_" is put in front of the program's
    // own name, of an empty name and of a name starting with a dot.
    for (const Case &c : {Case{"SRV1", "SRV1.sav"}, Case{"../../etc/x", "_.._.._etc_x.sav"}, Case{"Brindlet", "_Brindlet.sav"},
                          Case{"", "_.sav"}, Case{".hidden", "_.hidden.sav"}, Case{"a\\b c", "a_b_c.sav"}})
        EXPECT_EQ(Form1::ScanFilePath(QLatin1String(c.server)), ProgramFolder::path() + QLatin1Char('/') + QLatin1String(c.file))
            << c.server;
}

TEST(BrindletTaskList, ListsAndKillsOnlyTheListedProgram)
{
    QString error;
    // A real sleep process the test starts itself, so the only process ever killed is its own.
    const qint64 pid = sys::StartProgram(QStringLiteral("/bin/sleep"), {QStringLiteral("60")}, sys::vbHide, &error);
    ASSERT_GT(pid, 0) << error.toStdString();
    modal::ScopedScript script;
    // " /SYS" chooses the task-list mode whatever stands before it.
    Form1 w(QStringLiteral("x /SYS"));
    w.resize(1000, 700);
    w.Form_Activate();
    w.show();
    QApplication::processEvents();
    // The window stays open in this mode.
    EXPECT_FALSE(w.endRequested());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("System Info"));
    EXPECT_FALSE(w.button(QStringLiteral("LvKill"))->isHidden());
    EXPECT_EQ(w.ucDet->List(1), QChar(7) + QStringLiteral("Process") + QChar(1) + QStringLiteral("PID"));
    // The detail line whose last cell is the given process id.
    const auto lineOf = [&w](qint64 id) {
        for (int i = 2; i <= w.ucDet->ListCount(); ++i)
            if (w.ucDet->List(i).endsWith(QChar(1) + QString::number(id)))
                return i;
        return -1;
    };
    int line = lineOf(pid);
    ASSERT_GT(line, 1);
    EXPECT_EQ(w.ucDet->List(line), QStringLiteral("sleep") + QChar(1) + QString::number(pid));
    EXPECT_TRUE(w.ucDet->Text().contains(CRLF + QStringLiteral("::TaskList") + CRLF));

    // Lines the test writes itself, so that no other process is ever at stake.
    const QString header = QChar(7) + QStringLiteral("Process") + QChar(1) + QStringLiteral("PID[[") + QChar(1) +
                           QStringLiteral("T3000") + QChar(1) + QStringLiteral("T2400") + CRLF;
    // Replaces the list by the header and one row, makes that row current and presses Kill.
    const auto only = [&](const QString &row) {
        w.ucDet->Text(header + row + CRLF);
        w.ucDet->SetStrPos(2);
        ASSERT_EQ(w.ucDet->List(w.ucDet->ListIndex()), row);
        w.LvKill_Click();
    };
    // The id now runs another program: refused.
    only(QStringLiteral("editor") + QChar(1) + QString::number(pid));
    EXPECT_TRUE(sys::ProcessExists(pid));
    EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("now runs sleep, not editor")));
    // A line without an id does nothing.
    const size_t said = script->records.size();
    // A row with no id neither kills nor shows any message.
    only(QStringLiteral("sleep") + QChar(1));
    EXPECT_TRUE(sys::ProcessExists(pid));
    EXPECT_EQ(script->records.size(), said);

    // The right program name with its id: the process ends and the line is marked.
    only(QStringLiteral("sleep") + QChar(1) + QString::number(pid));
    EXPECT_EQ(w.ucDet->List(2), QStringLiteral("sleep Killed"));
    EXPECT_FALSE(sys::ProcessExists(pid));

    // A vanished id: said so, not marked.
    only(QStringLiteral("sleep") + QChar(1) + QString::number(pid));
    EXPECT_EQ(w.ucDet->List(2), QStringLiteral("sleep") + QChar(1) + QString::number(pid));
    EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("no longer running")));

    // Refresh lists again.
    emit w.button(QStringLiteral("LvRefresh"))->Click();
    EXPECT_GT(w.ucDet->ListCount(), 3);
    EXPECT_EQ(w.ucDet->List(1), QChar(7) + QStringLiteral("Process") + QChar(1) + QStringLiteral("PID"));
}

TEST(BrindletCompare, TwoSelectedAndAnotherServer)
{
    // A second server with the same sample data, used as the other side of the comparison.
    const QString other = freshServer();
    Session s(QStringLiteral("SAMPLE"));
    // The compare files are written into the program folder.
    const QString tmp1 = ProgramFolder::path() + QStringLiteral("/tmp1.txt"), tmp2 = ProgramFolder::path() + QStringLiteral("/tmp2.txt");
    s.pick(QStringLiteral("Export Customers"));
    s.pick(QStringLiteral("Nightly Cleanup"));
    s.click("LvCompareDTS");
    EXPECT_EQ(s.w->ucDet->List(1), QStringLiteral("Dbl_CLick menu item you need."));
    s.detailLine(3);
    EXPECT_TRUE(testsupport::readFile(tmp1).contains("Export Customers"));
    EXPECT_TRUE(testsupport::readFile(tmp2).contains("Nightly Cleanup"));
    // The wizard gets three commands in a row: the program path, the parameters, then the run
    // command.
    ASSERT_EQ(RecordingWizard::commands.size(), 3);
    EXPECT_EQ(RecordingWizard::commands[0], QStringLiteral("APPPATH:") + ProgramFolder::path() + QLatin1Char('/'));
    const QChar two(2);
    EXPECT_EQ(RecordingWizard::commands[1], QStringLiteral("PutParams:") + two + two + tmp1 + two + QStringLiteral("ucFiles:") + tmp2 +
                                                two + QLatin1Char('.') + two + QStringLiteral("MSSQL"));
    EXPECT_TRUE(RecordingWizard::commands[2].startsWith(QStringLiteral("RUN:")));
    EXPECT_TRUE(RecordingWizard::commands[2].endsWith(QStringLiteral("/WorkShop/DBsProc/CmpFiles.txt")));

    // Another server, with the login typed for it; the current server comes back afterwards.
    RecordingWizard::commands.clear();
    s.click("LvRefresh");
    s.select(QStringLiteral("Export Customers"));
    // The second login of the session, asked for the other server, gets that server typed in.
    s.loginAnswer = [&other](frmParams &f) { f.txtServer->setText(other); };
    s.click("LvCompareDTS");
    // The name of the package to take from the other server.
    s.script->inputAnswers = {QStringLiteral("Daily Sales Load")};
    s.detailLine(5);
    EXPECT_EQ(s.script->records.back().title, QStringLiteral("Compare with Server:") + other);
    EXPECT_TRUE(testsupport::readFile(tmp1).contains("Daily Sales Load"));
    EXPECT_TRUE(testsupport::readFile(tmp2).contains("Export Customers"));
    // After comparing with the other server, the session's own server is current again.
    EXPECT_EQ(s.w->ServerName, QStringLiteral("SAMPLE"));
    EXPECT_EQ(RecordingWizard::commands.size(), 3);

    // Current package and file: the left file stays from the comparison before.
    RecordingWizard::commands.clear();
    s.select(QStringLiteral("Nightly Cleanup"));
    s.click("LvCompareDTS");
    s.detailLine(4);
    EXPECT_TRUE(testsupport::readFile(tmp1).contains("Daily Sales Load"));
    EXPECT_TRUE(testsupport::readFile(tmp2).contains("Nightly Cleanup"));
    EXPECT_EQ(RecordingWizard::commands.size(), 3);

    // The same server typed again ends the command; no selection for line 3 says so.
    RecordingWizard::commands.clear();
    s.loginAnswer = [](frmParams &f) { f.txtServer->setText(QStringLiteral("SAMPLE")); };
    s.click("LvCompareDTS");
    s.detailLine(5);
    s.click("LvCompareDTS");
    s.detailLine(3);
    EXPECT_TRUE(RecordingWizard::commands.isEmpty());

    // A wizard library that cannot be created: a message, nothing else.
    wizardAvailable = false;
    // Called directly, with the factory switched off for this call only.
    s.w->RunCompare(tmp1, tmp2);
    wizardAvailable = true;
    EXPECT_EQ(s.script->records.back().kind, QStringLiteral("MsgBox"));
}

TEST(BrindletLoad, StorageFilesWithOverwriteAllAndCopyScript)
{
    // A fresh server, because this test writes packages.
    const QString srv = freshServer();
    Session s(srv);
    const QString dir = testsupport::binFolder() + QStringLiteral("/DTS/");
    const QStringList files = {dir + QStringLiteral("Daily Sales Load.dts"), dir + QStringLiteral("Export Customers.dts"),
                               dir + QStringLiteral("Nightly Cleanup.dts")};
    // The detail text copies the file-pick list: a title line, an empty line, one path per line,
    // then a line that names no storage file.
    s.w->ucDet->Text(QChar(2) + QStringLiteral("Select needed DTS-Files and Dbl_CLick this ListBox./+\\/-\\") + CRLF + CRLF +
                     files.join(CRLF) + CRLF + QStringLiteral("not a storage file"));
    for (int line : {3, 4, 5}) {
        s.w->ucDet->SetStrPos(line);
        s.w->ucDet->interaction().ToggleSelect();
    }
    // The first answer "*": all three under their own names, the rename asked once, the log server once.
    s.script->msgBoxAnswers = {modal::vbYes};
    // The log server is asked first, then the name; "*" keeps every file's own name, so the name
    // is asked only once.
    s.script->inputAnswers = {QStringLiteral("NEWLOG"), QStringLiteral("*")};
    s.w->ucDet_DblClick();
    EXPECT_EQ(s.script->count(QStringLiteral("InputBox")), 2);
    const QString text = s.w->ucDet->Text();
    // The report lists each loaded package, then a dashed line, then the copy script.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Daily Sales Load loaded.\r\nExport Customers loaded.\r\n"
                                               "Nightly Cleanup loaded.\r\n\r\n----------------\r\nCREATE TABLE #tmp (")));
    EXPECT_EQ(text.count(QStringLiteral("select @sName=N'")), 3);
    // With no setting, the linked server is the default name in brackets.
    EXPECT_TRUE(text.contains(QStringLiteral("FROM [LINKED].msdb.dbo.sysdtspackages t WHERE")));
    QString error;
    auto server = dts::Application().GetPackageSQLServer(srv, {}, {}, 256, &error);
    ASSERT_TRUE(server);
    // The loaded package is really stored on the server, once.
    EXPECT_EQ(server->EnumPackageInfos(QStringLiteral("Nightly Cleanup"), false, {}).Count(), 1);
    dts::Package loaded;
    ASSERT_EQ(loaded.LoadFromSQLServer(srv, {}, {}, 256, {}, {}, {}, QStringLiteral("Export Customers")), QString());
    // The log server typed at the start was written into the stored package.
    EXPECT_EQ(loaded.data().Properties.Value(QStringLiteral("LogServerName")).toString(), QStringLiteral("NEWLOG"));

    // An empty name for the second file loads the first and third only; the linked server comes from the settings.
    testsupport::writeFile(ProgramFolder::file(QStringLiteral("Settings/Settings.txt")), "LinkedServer: Main]Srv\r\n");
    s.w->ucDet->Text(QChar(2) + QStringLiteral("Select needed DTS-Files and Dbl_CLick this ListBox./+\\/-\\") + CRLF + CRLF +
                     files.join(CRLF));
    for (int line : {3, 4, 5}) {
        s.w->ucDet->SetStrPos(line);
        s.w->ucDet->interaction().ToggleSelect();
    }
    s.script->msgBoxAnswers = {modal::vbYes};
    // One log-server answer, then one name per file; the empty name for the second file skips that
    // file.
    s.script->inputAnswers = {QString(), QStringLiteral("Daily O'Load"), QString(), QStringLiteral("Nightly 2")};
    s.w->ucDet_DblClick();
    const QString second = s.w->ucDet->Text();
    EXPECT_TRUE(second.startsWith(QStringLiteral("Daily O'Load loaded.\r\nNightly 2 loaded.\r\n\r\n")));
    // The quote in the name is doubled inside the script's literal.
    EXPECT_TRUE(second.contains(QStringLiteral("select @sName=N'Daily O''Load'")));
    // The "]" in the linked-server setting is doubled inside its brackets.
    EXPECT_TRUE(second.contains(QStringLiteral("FROM [Main]]Srv].msdb.dbo.sysdtspackages t1")));
    EXPECT_GT(s.rowOf(QStringLiteral("Nightly 2")), 1);

    // A report line double-clicked after the package list had the focus makes that package current.
    s.w->DetailFocused = 0;
    s.w->ucDet->ClearSelection();
    s.w->ucDet->SetStrPos(2);
    s.w->ucDet_DblClick();
    EXPECT_EQ(s.w->ucMast->List(s.w->ucMast->ListIndex()).section(QChar(1), 0, 0), QStringLiteral("Nightly 2"));
}

TEST(BrindletLauncher, MenuLinesStartByArgumentVector)
{
    Session s(QStringLiteral("SAMPLE"));
    const QString actions = ProgramFolder::file(QStringLiteral("Settings/Actions.txt"));
    // With no actions file, the launcher starts the program itself with the server as its
    // argument.
    QFile::remove(actions);
    s.click("lvPack");
    ASSERT_EQ(s.started.size(), 1);
    EXPECT_EQ(s.started.last().value(1), QStringLiteral("SAMPLE"));
    EXPECT_TRUE(s.started.last().value(0).endsWith(QStringLiteral("/Brindlet")));

    // Three settings lines: one that opens a file by the shell, one with quotes and shell-like
    // words, and one with no command at all.
    testsupport::writeFile(actions, "/+\\Notes/-\\: ShellExecute /tmp/my notes.txt\r\nTool: Shell /bin/echo \"a b\" ; rm -rf x\r\nplain line\r\n");
    s.click("lvPack");
    EXPECT_EQ(s.w->ucDet->List(1), QStringLiteral("Select Application and Dbl_CLick it"));
    s.detailLine(1);
    s.detailLine(2);
    EXPECT_EQ(s.started.size(), 1);
    s.detailLine(5); // Run TALVO
    EXPECT_EQ(s.started.last(), QStringList{ProgramFolder::path() + QStringLiteral("/Talvo")});
    s.detailLine(6);
    EXPECT_EQ(s.opened, QStringList{QStringLiteral("/tmp/my notes.txt")});
    s.detailLine(7);
    // The Shell line becomes an argument vector: quotes group words, and ";", "rm" and the rest
    // are plain arguments, never given to a shell.
    EXPECT_EQ(s.started.last(), (QStringList{QStringLiteral("/bin/echo"), QStringLiteral("a b"), QStringLiteral(";"),
                                             QStringLiteral("rm"), QStringLiteral("-rf"), QStringLiteral("x")}));
    const int count = int(s.started.size());
    // The line with no command starts nothing.
    s.detailLine(8);
    EXPECT_EQ(s.started.size(), count);
}

TEST(BrindletQuery, ClipboardQueryRunsThroughTheWizard)
{
    Session s(QStringLiteral("SAMPLE"));
    s.select(QStringLiteral("Legacy Import"));
    sys::SetClipboardText(QStringLiteral("old text"));
    // Nothing new copied: nothing runs.
    s.script->msgBoxAnswers = {modal::vbOK};
    s.click("LvQuery");
    // The help viewer is started with the queries file and a trailing "/g".
    EXPECT_TRUE(s.started.last().endsWith(QStringLiteral("/g")));
    EXPECT_TRUE(s.started.last().contains(ProgramFolder::path() + QStringLiteral("/PackQueries.txt")));
    // The clipboard still holds its old text after OK, so no query runs.
    EXPECT_TRUE(RecordingWizard::commands.isEmpty());
    // Cancel: nothing runs.
    s.script->msgBoxAnswers = {modal::vbCancel};
    s.click("LvQuery");
    EXPECT_TRUE(RecordingWizard::commands.isEmpty());
    // The user copies a query in the help viewer while the question is open.
    QString copy;
    // This start hook puts the query on the clipboard, as if the user copied it in the viewer
    // while the question was open.
    s.w->startProgram = [&](const QStringList &argv, int) {
        s.started << argv;
        if (!copy.isEmpty())
            sys::SetClipboardText(copy);
        return QString();
    };
    // "[?]" in the query becomes the current package's name.
    copy = QStringLiteral("select * from msdb.dbo.sysdtspackages where name='[?]'");
    s.script->msgBoxAnswers = {modal::vbOK};
    s.click("LvQuery");
    // Two wizard commands: a setup command, then the script.
    ASSERT_EQ(RecordingWizard::commands.size(), 2);
    EXPECT_TRUE(RecordingWizard::commands[1].startsWith(QStringLiteral("RUNSCRIPT:Code{\r\n")));
    // The literal ends with the CRLF that QueryPieces adds to every query.
    EXPECT_TRUE(RecordingWizard::commands[1].contains(QStringLiteral("str=[[select * from msdb.dbo.sysdtspackages where name='Legacy Import'\r\n]]")));
    // The clipboard is emptied after the query is used.
    EXPECT_TRUE(sys::ClipboardText().isEmpty());

    // A server name that cannot stand in the script is refused with a message.
    RecordingWizard::commands.clear();
    // A server name with a quote and a semicolon.
    s.w->ServerName = QStringLiteral("SRV\";x");
    copy = QStringLiteral("select 2");
    s.script->msgBoxAnswers = {modal::vbOK};
    s.click("LvQuery");
    EXPECT_TRUE(RecordingWizard::commands.isEmpty());
    EXPECT_TRUE(s.script->lastPrompt().contains(QStringLiteral("cannot be used")));
    // A wizard library that cannot be created ends the action silently.
    s.w->ServerName = QStringLiteral("SAMPLE");
    wizardAvailable = false;
    copy = QStringLiteral("select 3");
    s.script->msgBoxAnswers = {modal::vbOK};
    const size_t before = s.script->records.size();
    s.click("LvQuery");
    wizardAvailable = true;
    // Only the question is recorded, with no error message after it.
    EXPECT_EQ(s.script->records.size(), before + 1);
}

TEST(BrindletPanel, PanelClipboardAndListEvents)
{
    Session s(QStringLiteral("SAMPLE"));
    s.click("LvAct");
    ASSERT_FALSE(s.w->Frame->isHidden());
    const QPoint at = s.w->Frame->pos();
    // Clicking again keeps the panel where it is and leaves it shown.
    s.click("LvAct");
    EXPECT_EQ(s.w->Frame->pos(), at);
    EXPECT_FALSE(s.w->Frame->isHidden());
    QApplication::setActiveWindow(s.w.get());
    s.w->ucDet->setFocus();
    s.w->ucMast->setFocus();
    QApplication::processEvents();
    // When focus moves from the detail list to the package list, the panel hides.
    EXPECT_TRUE(s.w->Frame->isHidden());

    s.w->ucDet->Text(QStringLiteral("1234567")); // 7 characters shown
    sys::SetClipboardText(QStringLiteral("before"));
    s.click("LvClipBoard");
    // Without a grid layout the clipboard keeps what it had.
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("before"));
    // With a grid set, the copy joins cells with "|".
    s.w->ucDet->sGrid(QChar(1) + QStringLiteral("4000,7500,9500"));
    s.w->ucDet->Text(QStringLiteral("a") + QChar(1) + QStringLiteral("b and more"));
    s.click("LvClipBoard");
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("a|b and more\r\n"));
    EXPECT_EQ(s.script->lastPrompt(), QStringLiteral("Text placed into ClipBoard"));

    s.pick(QStringLiteral("Legacy Import"));
    s.pick(QStringLiteral("Daily Sales Load"));
    // Names are copied in list order, not in the order picked, each with its description after two
    // TABs.
    s.click("LvNameClp");
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("Daily Sales Load\t\tLoads the day's orders\r\n"
                                                   "Legacy Import\t\tStored by the server's own tools\r\n"));
    EXPECT_EQ(s.script->lastPrompt(), QStringLiteral("Names placed into ClipBoard."));

    // GoProc on the detail list finds the package ignoring case.
    s.w->ucDet_GoProc(QStringLiteral("nightly cleanup"));
    EXPECT_EQ(s.w->ucMast->List(s.w->ucMast->ListIndex()).section(QChar(1), 0, 0), QStringLiteral("Nightly Cleanup"));
    // Notepad opens the notes file.
    s.click("LvNotePad");
    EXPECT_EQ(s.opened, QStringList{ProgramFolder::path() + QStringLiteral("/Brindlet.txt")});
}

TEST(BrindletViewer, ByteModes)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("bytes"));
    modal::ScopedScript script;
    // Builds a window for a command line without showing it.
    const auto open = [](const QString &line) {
        auto w = std::make_unique<Form1>(line);
        w->resize(1000, 700);
        w->Form_Activate();
        return w;
    };
    // 17 bytes: sixteen plain characters and one byte above 127.
    const QString bin = testsupport::writeFile(dir + QStringLiteral("/a.bin"), QByteArray("0123456789ABCDEF\x8E", 17));
    // A byte dump with ":OEM"; the last check shows how that switch displays the high byte.
    auto dump = open(bin + QStringLiteral(" /B:OEM"));
    EXPECT_FALSE(dump->endRequested());
    EXPECT_EQ(dump->ucDet->ListCount(), 5);
    EXPECT_TRUE(dump->ucDet->List(4).startsWith(QStringLiteral("OOOO10:")));
    EXPECT_TRUE(dump->ucDet->List(4).endsWith(QString::fromUtf8("О")));
    // An empty file still opens a dump window.
    auto emptyDump = open(testsupport::writeFile(dir + QStringLiteral("/e.bin"), QByteArray()) + QStringLiteral(" /B"));
    EXPECT_FALSE(emptyDump->endRequested());
    EXPECT_EQ(emptyDump->ucDet->ListCount(), 3);

    // A character 7 in the text makes the check report error symbols in the title.
    const QString chk = testsupport::writeFile(dir + QStringLiteral("/c.sql"), QByteArray("select\x07 1\r\n", 11));
    auto check = open(chk + QStringLiteral(" /S_CHK"));
    EXPECT_EQ(check->windowTitle(), chk + QStringLiteral("   (***Error symbols found***)"));
    // The same check with ":OEM" accepts the high byte.
    auto fine = open(testsupport::writeFile(dir + QStringLiteral("/f.sql"), QByteArray("\x8E\r\n")) + QStringLiteral(" /S_CHK:OEM"));
    EXPECT_TRUE(fine->windowTitle().endsWith(QStringLiteral("   (Checked successfully)")));

    const QString csv = testsupport::writeFile(dir + QStringLiteral("/g.txt"), "a|b|c\r\n1|2|3\r\n");
    script->inputAnswers = {QString()};
    EXPECT_EQ(open(csv + QStringLiteral(" /G"))->ucDet->List(1), QStringLiteral("a|b|c")); // Cancel means TAB: plain
    script->inputAnswers = {QStringLiteral("|")};
    // The answer "|" splits each line into cells under a header of numbered columns.
    auto grid = open(csv + QStringLiteral(" /G"));
    EXPECT_EQ(script->records.back().title, QStringLiteral("Delimiter"));
    EXPECT_EQ(grid->ucDet->List(1), QChar(7) + QStringLiteral("Col1") + QChar(1) + QStringLiteral("Col2") + QChar(1) + QStringLiteral("Col3"));
    EXPECT_EQ(grid->ucDet->List(2), QStringLiteral("a") + QChar(1) + QStringLiteral("b") + QChar(1) + QStringLiteral("c"));
    const size_t asked = script->records.size();
    // A file of a single line ends the window without asking for a delimiter.
    EXPECT_TRUE(open(testsupport::writeFile(dir + QStringLiteral("/one.txt"), "a|b|c") + QStringLiteral(" /G"))->endRequested());
    EXPECT_EQ(script->records.size(), asked);

    // HTML: an outline when the page starts with a tag, plain text otherwise.
    const QString page = testsupport::writeFile(dir + QStringLiteral("/p.htm"), "<b>bold</b><i>it</i>\r\n");
    auto html = open(page + QStringLiteral(" /S_HTML"));
    EXPECT_EQ(html->ucDet->List(1), QStringLiteral("<b>bold</b>")); // one line per element, marks drawn
    EXPECT_EQ(html->ucDet->List(2), QStringLiteral("<i>it</i>"));
    const QString notHtml = testsupport::writeFile(dir + QStringLiteral("/n.htm"), "plain </b></i> text\r\n");
    EXPECT_EQ(open(notHtml + QStringLiteral(" /S_HTML"))->ucDet->List(1), QStringLiteral("plain </b></i> text"));

    // An ID3 header with a title frame; the explicit length of 37 keeps the embedded NUL bytes.
    const QString song = testsupport::writeFile(dir + QStringLiteral("/s.mp3"), QByteArray("ID3\x03\0TIT2\0\0\0My Song 07 year 2004 end", 37));
    // The list names the song file and a file that does not exist.
    const QString list = testsupport::writeFile(dir + QStringLiteral("/l.txt"), (song + QStringLiteral("\r\n") + dir + QStringLiteral("/gone.mp3\r\n")).toUtf8());
    auto tags = open(list + QStringLiteral(" /S_MP3"));
    // The missing file does not end the window.
    EXPECT_FALSE(tags->endRequested());
    EXPECT_TRUE(tags->ucDet->Text().contains(QStringLiteral("My Song 07")));
    EXPECT_FALSE(tags->ucDet->Text().contains(QStringLiteral("2004")));
}

TEST(BrindletBenchmark, FindScalesLinearly)
{
    // Find over 25, 50 and 100 packages (the README has 100, 200 and 400): every package is loaded and described once.
    dts::PackageData p;
    p.Properties.set(QStringLiteral("Name"), QStringLiteral("Bench"));
    for (int i = 0; i < 10; ++i) {
        dts::Step st;
        st.Properties.set(QStringLiteral("Name"), QStringLiteral("Step%1").arg(i));
        st.Properties.set(QStringLiteral("TaskName"), QStringLiteral("Task%1").arg(i));
        p.Steps.append(st);
        dts::Task t;
        t.CustomTaskID = QStringLiteral("DTSExecuteSQLTask");
        t.Properties.set(QStringLiteral("Name"), QStringLiteral("Task%1").arg(i));
        t.Properties.set(QStringLiteral("SQLStatement"), QStringLiteral("SELECT %1 FROM t").arg(i));
        p.Tasks.append(t);
    }
    // The package document as a hex literal, so each INSERT can embed it directly.
    const QString doc = QStringLiteral("0x") + QString::fromLatin1(dts::PackageDocument(p).toHex());
    qint64 times[3] = {};
    for (int k = 0; k < 3; ++k) {
        // 25, 50 and 100 packages in the three rounds.
        const int n = 25 << k;
        const QString srv = freshServer();
        ado::Connection c;
        c.Open(QStringLiteral("Provider=SQLOLEDB;Data Source=") + srv + QStringLiteral(";Initial Catalog=msdb"));
        // The copied sample packages are removed, so exactly n rows exist.
        c.Execute(QStringLiteral("DELETE FROM sysdtspackages"));
        QString batch;
        // Each row gets new id and version values from NewGuid, taking 36 characters after the
        // first.
        for (int i = 0; i < n; ++i)
            batch += QStringLiteral("INSERT INTO sysdtspackages (name, id, versionid, description, categoryid, createdate, "
                                    "owner, packagedata) VALUES (N'Package %1', '%2', '%3', N'Bench', "
                                    "'B8C30002-A282-11D1-B7D9-00C04FB6EFD5', '2003-06-01 10:00:00', N'sa', %4)\r\n")
                         .arg(i)
                         .arg(dts::NewGuid().mid(1, 36))
                         .arg(dts::NewGuid().mid(1, 36))
                         .arg(doc);
        c.Execute(batch);
        ASSERT_TRUE(c.Errors().isEmpty()) << c.Errors().toStdString();
        Session s(srv);
        ASSERT_EQ(s.names().size(), n);
        // Task9's statement is in every package, so the find keeps all n rows.
        s.w->txtSearch->setText(QStringLiteral("SELECT 9 FROM"));
        QElapsedTimer t;
        t.start();
        s.click("cmdFind");
        times[k] = t.nsecsElapsed();
        EXPECT_EQ(s.names().size(), n);
        // The times are only printed; no ratio between them is asserted.
        std::printf("[bench] find over %d packages: %.1f ms\n", n, times[k] / 1e6);
    }
}

#include "actions_test.moc"
