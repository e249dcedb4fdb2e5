// Start-up and shutdown of the main window, driven headless with a scripted modal seam: the command line, the
// update hand-over to the updater, the update folder and its question, the updater's replacement, the settings,
// the action list and saved logins, the gallery's theme list, the failure path, and the main window with its
// stand-in explorer.
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "tests/support/TestHome.h"
#include "workbench/ActionBox.h"
#include "workbench/frmContainer.h"
#include "workbench/explorer/ucViewTxt.h"
#include "workbench/frmMDI.h"
#include "workbench/shell/LaunchFolders.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolKinds.h"
#include "workbench/toolwin/clLoadedObjCollection.h"
#include "workbench/explorer/ucExplore.h"
#include "workbench/toolwin/ToolControls.h"
#include "workbench/toolwin/ucToolPlaceholder.h"
#include "controls/ucListBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Every file the tests create or check lives in the program folder, where the start-up looks for
// it.
QString home()
{
    return ProgramFolder::path();
}

QString homeFile(const QString &name)
{
    return home() + QLatin1Char('/') + name;
}

// The folder beside the program folder that holds the update list.
QString updateFolder()
{
    return QFileInfo(home()).absolutePath() + QStringLiteral("/UpDate");
}

// A stand-in program that writes the arguments it was started with, one a line, beside itself.
void writeRecorder(const QString &path, const QString &outFile)
{
    // The script writes to a .tmp name and renames the file when done, so waitForLines never sees
    // it half written.
    testsupport::writeFile(path, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n")
                                     .arg(outFile)
                                     .toUtf8());
    // Without the owner's execute bit the start-up could not launch the script.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
}

// Polls every 20 ms for up to ten seconds for the file to appear, then splits it into lines. The
// final newline is chopped first, so "one\ntwo\n" gives {"one","two"} with no trailing empty
// entry.
QStringList waitForLines(const QString &file)
{
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(file) && t.elapsed() < 10000)
        QThread::msleep(20);
    QString text = QString::fromUtf8(testsupport::readFile(file));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// Restores a file of the program folder after the test changed it.
class KeepFile {
public:
    // Reads the file's bytes at construction if it exists. The destructor then writes them back
    // or, when there was no file, removes whatever the test made.
    explicit KeepFile(QString path) : m_path(std::move(path)), m_existed(QFileInfo::exists(m_path))
    {
        if (m_existed)
            m_bytes = testsupport::readFile(m_path);
    }
    ~KeepFile()
    {
        if (m_existed)
            testsupport::writeFile(m_path, m_bytes);
        else
            QFile::remove(m_path);
    }

private:
    QString m_path;
    bool m_existed;
    QByteArray m_bytes;
};

// The shell's own reading of the start-up, seen through the explorer's stand-in: the real explorer connects at once
// and uses up the start profile and the maximised state, as it should.
class ExplorerStandIn {
public:
    // For as long as the object lives, Talvo.ucExplore builds a ucToolPlaceholder; the destructor
    // registers the ucExplore factory again.
    ExplorerStandIn()
    {
        toolwin::RegisterToolControl(QStringLiteral("Talvo.ucExplore"),
                                     [] { return new ucToolPlaceholder(QStringLiteral("Talvo.ucExplore")); });
    }
    ~ExplorerStandIn()
    {
        toolwin::RegisterToolControl(QStringLiteral("Talvo.ucExplore"), [] { return new ucExplore; });
    }
    // Copying is forbidden, so the ucExplore factory is put back once for each registration.
    ExplorerStandIn(const ExplorerStandIn &) = delete;
    ExplorerStandIn &operator=(const ExplorerStandIn &) = delete;
};

class Startup : public ::testing::Test {
protected:
    // Shared state and the saved-login reader are reset before each test, since start-up and some
    // tests change both.
    void SetUp() override
    {
        RURereza::ResetSharedState();
        frmMDI::setSavedLoginReader(nullptr);
    }
    void TearDown() override
    {
        // The main window is destroyed before the program folder's files are removed.
        main.reset();
        frmMDI::setSavedLoginReader(nullptr);
        // Vazi is a folder in one test and a file in others, so each name is removed as a whole
        // folder or as a file, depending on what is found.
        for (const QString &f : {QStringLiteral("Talvo.new"), QStringLiteral("Vazi"), QStringLiteral("Vazi.dvo"),
                                 QStringLiteral("Talvo.sav"), QStringLiteral("vazi-args.txt")})
            QFileInfo(homeFile(f)).isDir() ? void(QDir(homeFile(f)).removeRecursively()) : void(QFile::remove(homeFile(f)));
        QDir(updateFolder()).removeRecursively();
        // Objects queued with deleteLater are destroyed now, so none lives into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmMDI::LoadResult start(const QString &commandLine)
    {
        // The new window is built before the assignment destroys any earlier one.
        main = std::make_unique<frmMDI>();
        main->setCommandLineText(commandLine);
        return main->Form_Load();
    }

    void settings(const QString &text)
    {
        // Overwrites Settings.txt; keepSettings restores the original after the test.
        testsupport::writeFile(homeFile(QStringLiteral("Settings/Settings.txt")), text.toUtf8());
    }

    modal::ScopedScript script;
    KeepFile keepSettings{homeFile(QStringLiteral("Settings/Settings.txt"))};
    std::unique_ptr<frmMDI> main;
};

TEST_F(Startup, CommandLineSetsTheConnectionAndProfile)
{
    struct Case {
        QString line, server, database, profile;
    };
    // Each case is a command line with the server, database and start profile it should give.
    // Spaces around the parts are trimmed, an empty third part gives no profile, and a
    // one-character one is dropped. A server with a backslash and a profile holding a colon are
    // kept as written.
    const Case cases[] = {
        {QStringLiteral("SRV1,Sales"), QStringLiteral("SRV1"), QStringLiteral("Sales"), QString()},
        {QStringLiteral("SRV1, Sales , ORACLE"), QStringLiteral("SRV1"), QStringLiteral("Sales"), QStringLiteral("ORACLE")},
        {QStringLiteral("SRV1,Sales,"), QStringLiteral("SRV1"), QStringLiteral("Sales"), QString()},
        {QStringLiteral("SRV,Sales,x"), QStringLiteral("SRV"), QStringLiteral("Sales"), QString()},
        {QStringLiteral("SRV\\INST,Sales,DBSave:all"), QStringLiteral("SRV\\INST"), QStringLiteral("Sales"),
         QStringLiteral("DBSave:all")},
        // A comma first takes nothing, yet the default connection of the settings is skipped too.
        {QStringLiteral(",Sales"), QString(), QString(), QString()},
    };
    // The settings name a default connection, so each case shows the command line winning over it,
    // even ",Sales", which yields empty names.
    settings(QStringLiteral("CURDB: SERVER=OTHER,DATABASE=Other,PROFILE=MSSQL\r\n"));
    ExplorerStandIn standIn;
    for (const Case &c : cases) {
        // start replaces the window but not the shared state, so the state is reset for every
        // case.
        RURereza::ResetSharedState();
        ASSERT_EQ(start(c.line), frmMDI::LoadResult::Running);
        EXPECT_EQ(RURereza::CurServer, c.server) << c.line.toStdString();
        EXPECT_EQ(RURereza::CurDatabase, c.database) << c.line.toStdString();
        EXPECT_EQ(RURereza::StartProfile, c.profile) << c.line.toStdString();
        EXPECT_EQ(RURereza::CommandLine, c.line);
        EXPECT_FALSE(QFileInfo::exists(updateFolder())) << "no update check with a command line";
    }
}

TEST_F(Startup, ShortCommandLineCountsAsNoneForTheConnection)
{
    settings(QStringLiteral("CURDB: SERVER=SAMPLE,DATABASE=Sales,PROFILE=MSSQL\r\n"));
    // A command line as short as "a,b" gives way to the CURDB line of the settings. The update
    // check then runs, creating the update folder, and shows no message.
    ASSERT_EQ(start(QStringLiteral("a,b")), frmMDI::LoadResult::Running);
    EXPECT_EQ(RURereza::CurServer, QStringLiteral("SAMPLE"));
    EXPECT_EQ(RURereza::CurDatabase, QStringLiteral("Sales"));
    EXPECT_EQ(RURereza::CommandLine, QStringLiteral("a,b"));
    EXPECT_TRUE(QFileInfo(updateFolder()).isDir()) << "the update folder is created on a fresh machine";
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0) << script->lastPrompt().toStdString();
    // It still counts as a command line for the windows opened at start: only the explorer.
    EXPECT_EQ(main->Registry()->Count(), 1);
}

TEST_F(Startup, WaitingNewVersionStartsTheUpdaterAndEnds)
{
    // With Talvo.new waiting, the start-up launches Vazi from the program folder with the single
    // argument \Talvo. It returns EndProgram without building the registry or showing the window.
    testsupport::writeFile(homeFile(QStringLiteral("Talvo.new")), "new");
    const QString out = homeFile(QStringLiteral("vazi-args.txt"));
    writeRecorder(homeFile(QStringLiteral("Vazi")), out);
    EXPECT_EQ(start(QStringLiteral("SRV1,Sales")), frmMDI::LoadResult::EndProgram);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(main->Registry(), nullptr);
    EXPECT_EQ(waitForLines(out), QStringList{QStringLiteral("\\Talvo")});
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
}

TEST_F(Startup, UpdateListAsksAndYesStartsTheUpdaterOnTheParentFolder)
{
    QDir().mkpath(updateFolder());
    testsupport::writeFile(updateFolder() + QStringLiteral("/Dravo.lst"), "list");
    const QString out = homeFile(QStringLiteral("vazi-args.txt"));
    writeRecorder(homeFile(QStringLiteral("Vazi")), out);
    // Answered yes, the updater gets the parent of the program folder with a trailing slash, then
    // \U, and the program ends.
    script->msgBoxAnswers.push_back(modal::vbYes);
    EXPECT_EQ(start(QString()), frmMDI::LoadResult::EndProgram);
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(script->records.front().prompt, QStringLiteral("Talvo found UpGrade info. Do you want to make Update?"));
    EXPECT_EQ(script->records.front().buttons, modal::vbYesNo);
    EXPECT_EQ(waitForLines(out), (QStringList{QFileInfo(home()).absolutePath() + QLatin1Char('/'), QStringLiteral("\\U")}));
    EXPECT_FALSE(main->isVisible());
}

TEST_F(Startup, UpdateListAnsweredNoGoesOnWithTheStartUp)
{
    QDir().mkpath(updateFolder());
    testsupport::writeFile(updateFolder() + QStringLiteral("/Dravo.lst"), "list");
    // Answered no, the start-up carries on: the window shows and the registry exists.
    script->msgBoxAnswers.push_back(modal::vbNo);
    EXPECT_EQ(start(QString()), frmMDI::LoadResult::Running);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_TRUE(main->isVisible());
    EXPECT_NE(main->Registry(), nullptr);
}

TEST_F(Startup, UpdateListOthersCouldWriteIsRefusedWithoutTheQuestion)
{
    QDir().mkpath(updateFolder());
    const QString list = testsupport::writeFile(updateFolder() + QStringLiteral("/Dravo.lst"), "list");
    // A list that other users may write brings a notice naming the file. Since that is the only
    // message box, the yes/no question is never asked, and the start-up then carries on.
    QFile::setPermissions(list, QFile::permissions(list) | QFileDevice::WriteOther);
    EXPECT_EQ(start(QString()), frmMDI::LoadResult::Running);
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_TRUE(script->records.front().prompt.startsWith(list + QStringLiteral(" can be written by other users")))
        << script->records.front().prompt.toStdString();
    EXPECT_TRUE(main->isVisible());
    QFile::remove(list);
}

TEST_F(Startup, WaitingUpdaterReplacesTheOldOneOnlyWithoutACommandLine)
{
    // Vazi.dvo waits beside the old Vazi. A run with a command line leaves both as they are, while
    // a run without one moves the new file into Vazi's place and makes it executable.
    testsupport::writeFile(homeFile(QStringLiteral("Vazi")), "old updater");
    testsupport::writeFile(homeFile(QStringLiteral("Vazi.dvo")), "new updater");
    ASSERT_EQ(start(QStringLiteral("SRV1,Sales")), frmMDI::LoadResult::Running);
    EXPECT_TRUE(QFileInfo::exists(homeFile(QStringLiteral("Vazi.dvo")))) << "a command line leaves it for later";
    EXPECT_EQ(testsupport::readFile(homeFile(QStringLiteral("Vazi"))), QByteArray("old updater"));

    main.reset();
    // Resetting the shared state as well as the window means the second start sees no command
    // line.
    RURereza::ResetSharedState();
    ASSERT_EQ(start(QString()), frmMDI::LoadResult::Running);
    EXPECT_FALSE(QFileInfo::exists(homeFile(QStringLiteral("Vazi.dvo"))));
    EXPECT_EQ(testsupport::readFile(homeFile(QStringLiteral("Vazi"))), QByteArray("new updater"));
    EXPECT_TRUE(QFileInfo(homeFile(QStringLiteral("Vazi"))).isExecutable());
}

TEST_F(Startup, UpdaterThatCannotBeReplacedStaysAndTheStartUpStopsWithTheStepText)
{
    // A folder in the updater's place cannot be renamed over.
    QDir().mkpath(homeFile(QStringLiteral("Vazi/keep")));
    testsupport::writeFile(homeFile(QStringLiteral("Vazi.dvo")), "new updater");
    // Form_Load still reports Running here; the stop shows as a missing registry after the message
    // prefixed with GetLstMenu.
    EXPECT_EQ(start(QString()), frmMDI::LoadResult::Running);
    EXPECT_TRUE(QFileInfo(homeFile(QStringLiteral("Vazi/keep"))).isDir());
    EXPECT_EQ(testsupport::readFile(homeFile(QStringLiteral("Vazi.dvo"))), QByteArray("new updater"));
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("GetLstMenu: Vazi.dvo cannot replace")))
        << script->lastPrompt().toStdString();
    // The failure path: no explorer, and the window is not left refusing to close.
    EXPECT_EQ(main->Registry(), nullptr);
    EXPECT_FALSE(main->Loading());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Startup, BreakWidthIsNormalised)
{
    struct Case {
        QString value, expected;
    };
    // BREAKWIDTH is read as a number: 12 is kept, 1 and -1 are raised to 5, and 120, letters or an
    // empty value become 30.
    const Case cases[] = {{QStringLiteral("120"), QStringLiteral("30")}, {QStringLiteral("ab"), QStringLiteral("30")},
                          {QStringLiteral("1"), QStringLiteral("5")},    {QStringLiteral("12"), QStringLiteral("12")},
                          {QString(), QStringLiteral("30")},             {QStringLiteral("-1"), QStringLiteral("5")}};
    for (const Case &c : cases) {
        RURereza::ResetSharedState();
        // An empty value is written as the bare key. The ANALYZER and CSCHEMA lines around it are
        // checked to be read all the same.
        settings(QStringLiteral("ANALYZER: Auto\r\nBREAKWIDTH:") + (c.value.isEmpty() ? QString() : QLatin1Char(' ') + c.value) +
                 QStringLiteral("\r\nCSCHEMA: BLACK\r\n"));
        start(QStringLiteral("SRV,DB"));
        EXPECT_EQ(RURereza::BreakWidth, c.expected) << c.value.toStdString();
        EXPECT_EQ(RURereza::AnalyzerMode, QStringLiteral("Auto"));
        EXPECT_EQ(RURereza::ColorScheme, QStringLiteral("BLACK"));
    }
}

TEST_F(Startup, MaximizedStateIsCaseSensitive)
{
    // ExplorerStandIn is needed for StartMaximized to still hold what the settings gave when it is
    // read after start-up.
    ExplorerStandIn standIn;
    settings(QStringLiteral("WSTATE: maximized\r\n"));
    start(QStringLiteral("SRV,DB"));
    EXPECT_FALSE(RURereza::StartMaximized);
    main.reset();
    RURereza::ResetSharedState();
    settings(QStringLiteral("WSTATE: Maximized\r\n"));
    start(QStringLiteral("SRV,DB"));
    EXPECT_TRUE(RURereza::StartMaximized);
}

TEST_F(Startup, TemporaryFilesGetAFolderOfTheirOwnForTheLaunch)
{
    // "Temp" gives a fresh folder under the system temp path, named Talvo- plus a suffix and
    // ending in a slash, never the temp root itself.
    settings(QStringLiteral("TMPDIR: Temp\r\n"));
    start(QStringLiteral("SRV,DB"));
    const QString first = RURereza::TempDir;
    EXPECT_TRUE(first.startsWith(QDir::tempPath() + QStringLiteral("/Talvo-"))) << first.toStdString();
    EXPECT_TRUE(first.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(first).isDir());
    EXPECT_NE(first, QDir::tempPath() + QLatin1Char('/'));

    // A folder of the user's choice that exists holds this launch's folder.
    main.reset();
    RURereza::ResetSharedState();
    const QString chosen = testsupport::freshFolder(QStringLiteral("tmpdir"));
    settings(QStringLiteral("TMPDIR: ") + chosen + QStringLiteral("\r\n"));
    start(QStringLiteral("SRV,DB"));
    EXPECT_TRUE(RURereza::TempDir.startsWith(chosen + QStringLiteral("/Talvo-"))) << RURereza::TempDir.toStdString();
    EXPECT_TRUE(QFileInfo(RURereza::TempDir).isDir());
    // TmpFile appends the name straight to TempDir, so the trailing slash is what separates them.
    EXPECT_EQ(RURereza::TmpFile(QStringLiteral("tmp.sql")), RURereza::TempDir + QStringLiteral("tmp.sql"));

    // A missing folder keeps the default place.
    main.reset();
    RURereza::ResetSharedState();
    settings(QStringLiteral("TMPDIR: ") + chosen + QStringLiteral("/missing\r\n"));
    start(QStringLiteral("SRV,DB"));
    EXPECT_TRUE(RURereza::TempDir.startsWith(QDir::tempPath() + QStringLiteral("/Talvo-")));
}

// The id of a process that has ended (and been reaped).
qint64 endedProcessId()
{
    QProcess p;
    p.start(QStringLiteral("/bin/true"), {});
    // 0 is returned when /bin/true does not start within ten seconds, and the test refuses that
    // value.
    if (!p.waitForStarted(10000))
        return 0;
    const qint64 pid = p.processId();
    p.waitForFinished(10000);
    return pid;
}

QString makeLaunchFolder(const QString &base, const QString &name, const QByteArray &owner)
{
    const QString path = base + QLatin1Char('/') + name;
    QDir().mkpath(path);
    // A null owner writes no owner file; any other value is written as the file's whole content.
    if (!owner.isNull())
        testsupport::writeFile(path + QLatin1Char('/') + QLatin1String(launchfolders::OwnerFileName), owner);
    return path;
}

TEST(LaunchFolders, OnlyFoldersOfEndedRunsOfThisUserAreRemoved)
{
    const QByteArray dead = QByteArray::number(endedProcessId());
    ASSERT_NE(dead, "0");
    const QString base = testsupport::freshFolder(QStringLiteral("launch"));
    const QString outside = testsupport::freshFolder(QStringLiteral("outside"));
    const QString keepMe = testsupport::writeFile(outside + QStringLiteral("/keep.txt"), "kept");

    struct Case {
        const char *name;
        QByteArray owner; // null: no owner file
        bool removed;
    };
    // Each case is a folder name, its owner file's content and whether RemoveAbandoned should
    // delete it. Only Talvo- followed by exactly six characters is considered. A folder goes only
    // when its owner file holds the id of an ended process, optionally with a newline; the test's
    // own id, 1, a missing file, letters, 0, -1 and a number too large for 64 bits all keep the
    // folder.
    const Case cases[] = {
        {"Talvo-aB3dE9", dead + '\n', true},
        {"Talvo-Ended2", dead, true},
        {"Talvo-live01", QByteArray::number(qint64(getpid())), false},
        {"Talvo-init01", "1", false},
        {"Talvo-nopid1", QByteArray(), false},
        {"Talvo-junk01", "abc", false},
        {"Talvo-zero01", "0", false},
        {"Talvo-neg001", "-1", false},
        {"Talvo-huge01", "99999999999999999999", false},
        {"Talvo-long001", dead, false},
        {"Talvo-", dead, false},
        {"Other-abcdef", dead, false},
    };
    for (const Case &c : cases)
        makeLaunchFolder(base, QString::fromLatin1(c.name), c.owner);
    // An ended run's folder goes with everything in it, without following its links.
    const QString full = base + QStringLiteral("/Talvo-aB3dE9");
    testsupport::writeFile(full + QStringLiteral("/sub/deeper/file.sql"), "select 1");
    // One link inside points at a file outside and one at the outside folder, so removal must
    // delete the links themselves and leave keep.txt and outside intact.
    ASSERT_TRUE(QFile::link(keepMe, full + QStringLiteral("/sub/link.txt")));
    ASSERT_TRUE(QFile::link(outside, full + QStringLiteral("/dirlink")));
    // A link named like a launch folder is not followed, whatever it points at.
    const QString target = makeLaunchFolder(outside, QStringLiteral("Talvo-target"), dead);
    ASSERT_TRUE(QFile::link(target, base + QStringLiteral("/Talvo-link01")));
    // A plain file with a launch folder's name and an ended id is left alone, since it is not a
    // folder.
    testsupport::writeFile(base + QStringLiteral("/Talvo-file01"), dead);
    // Another user's folder stays (made only where this user may give a folder away).
    const QString foreign = makeLaunchFolder(base, QStringLiteral("Talvo-other1"), dead);
    // Giving a folder to another user needs privileges, so without them the foreign case is not
    // checked.
    const bool foreignMade = chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0;

    // Exactly the two ended-run folders, Talvo-aB3dE9 and Talvo-Ended2, are counted as removed.
    EXPECT_EQ(launchfolders::RemoveAbandoned(base), 2);
    for (const Case &c : cases)
        EXPECT_EQ(QFileInfo::exists(base + QLatin1Char('/') + QLatin1String(c.name)), !c.removed) << c.name;
    EXPECT_EQ(testsupport::readFile(keepMe), QByteArray("kept"));
    EXPECT_TRUE(QFileInfo(outside).isDir());
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/Talvo-link01")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target + QLatin1Char('/') + QLatin1String(launchfolders::OwnerFileName)));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/Talvo-file01")).isFile());
    if (foreignMade)
        EXPECT_TRUE(QFileInfo(foreign).isDir());
    // A second run finds nothing left, and a base that does not exist counts as zero removed.
    EXPECT_EQ(launchfolders::RemoveAbandoned(base), 0);
    EXPECT_EQ(launchfolders::RemoveAbandoned(base + QStringLiteral("/missing")), 0);
}

TEST_F(Startup, StartUpClearsTheTemporaryFoldersOfEndedRunsAndRecordsItsOwn)
{
    const QString chosen = testsupport::freshFolder(QStringLiteral("tmpruns"));
    // Start-up applies the same rule to the TMPDIR folder. The ended run's folder goes with its
    // contents, the folder owned by id 1 stays, and the new launch folder gets an owner file with
    // this process's id.
    const QString ended = makeLaunchFolder(chosen, QStringLiteral("Talvo-Q1w2E3"), QByteArray::number(endedProcessId()));
    testsupport::writeFile(ended + QStringLiteral("/tmp.sql"), "select 1");
    const QString alive = makeLaunchFolder(chosen, QStringLiteral("Talvo-R4t5Y6"), "1");
    settings(QStringLiteral("TMPDIR: ") + chosen + QStringLiteral("\r\n"));
    start(QStringLiteral("SRV,DB"));
    EXPECT_FALSE(QFileInfo::exists(ended));
    EXPECT_TRUE(QFileInfo(alive).isDir());
    ASSERT_TRUE(RURereza::TempDir.startsWith(chosen + QStringLiteral("/Talvo-"))) << RURereza::TempDir.toStdString();
    EXPECT_EQ(testsupport::readFile(RURereza::TempDir + QLatin1String(launchfolders::OwnerFileName)).trimmed(),
              QByteArray::number(qint64(getpid())));
    // No group or other read or write bit may be set on the launch folder.
    const QFile::Permissions others = QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup;
    EXPECT_EQ((QFileInfo(RURereza::TempDir).permissions() & others).toInt(), 0) << "the folder is the user's alone";
}

TEST_F(Startup, ActionListFillsTheActionBoxAndItsCommandsRun)
{
    KeepFile keep(homeFile(QStringLiteral("Settings/Actions.txt")));
    const QString marker = homeFile(QStringLiteral("action-ran.txt"));
    writeRecorder(homeFile(QStringLiteral("action.sh")), marker);
    // "ab" and "no colon here" produce no entry, leaving Actions... and two entries. Each entry
    // shows the caption, 100 spaces, then the colon and command, which pushes the command out of
    // sight.
    testsupport::writeFile(homeFile(QStringLiteral("Settings/Actions.txt")),
                           (QStringLiteral("Run it:SHELL ") + homeFile(QStringLiteral("action.sh")) +
                            QStringLiteral(" one two\r\nab\r\nno colon here\r\nTitle:nothing\r\n"))
                               .toUtf8());
    start(QStringLiteral("SRV,DB"));
    QComboBox *box = main->ActionBox();
    ASSERT_EQ(box->count(), 3);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->itemText(0), QStringLiteral("Actions..."));
    EXPECT_EQ(box->itemText(1), QStringLiteral("Run it") + vb::Space(100) + QStringLiteral(":SHELL ") +
                                    homeFile(QStringLiteral("action.sh")) + QStringLiteral(" one two"));
    EXPECT_EQ(box->itemText(2), QStringLiteral("Title") + vb::Space(100) + QStringLiteral(":nothing"));

    // Picking Title, whose text after the colon runs nothing, keeps the selection. Picking the
    // SHELL entry runs action.sh with one and two, and the box falls back to Actions....
    box->setCurrentIndex(2);
    EXPECT_EQ(box->currentIndex(), 2) << "an entry without a command keeps its selection";
    box->setCurrentIndex(1);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(waitForLines(marker), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    QFile::remove(marker);
    QFile::remove(homeFile(QStringLiteral("action.sh")));
}

TEST_F(Startup, ActionBoxDropDownIsAsWideAsItsCaptionsAndKeepsTheCommandsOutOfSight)
{
    KeepFile keep(homeFile(QStringLiteral("Settings/Actions.txt")));
    // A 300-character command and a caption with Cyrillic, a dash and an emoji check that the
    // popup is sized by the visible caption, measured in the view's font.
    const QString longCommand = QStringLiteral("SHELL /usr/bin/env ") + QString(300, QLatin1Char('x'));
    const QString widest = QStringLiteral("Заметки — a longer caption 🙂");
    testsupport::writeFile(homeFile(QStringLiteral("Settings/Actions.txt")),
                           (QStringLiteral("Notes:") + longCommand + QStringLiteral("\r\nReadme:SHELLEXECUTE /docs/readme.txt\r\n") +
                            widest + QStringLiteral(":SHELL a\r\n"))
                               .toUtf8());
    start(QStringLiteral("SRV,DB"));
    auto *box = qobject_cast<ActionBox *>(main->ActionBox());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 4);
    // VisibleCaption drops the padding and the command, and gives Actions... back unchanged.
    EXPECT_EQ(ActionBox::VisibleCaption(box->itemText(1)), QStringLiteral("Notes"));
    EXPECT_EQ(ActionBox::VisibleCaption(box->itemText(0)), QStringLiteral("Actions..."));
    box->showPopup();
    QAbstractItemView *view = box->view();
    ASSERT_TRUE(view->isVisible());
    const QFontMetrics fm(view->font());
    const int shown = view->viewport()->width();
    // For every row the viewport must hold the whole caption yet stay narrower than the caption
    // with the padding spaces after it, so no part of the command shows.
    for (int i = 0; i < box->count(); ++i) {
        const QString caption = ActionBox::VisibleCaption(box->itemText(i));
        EXPECT_GE(shown, fm.horizontalAdvance(caption)) << i << ": the caption is cut";
        EXPECT_LT(shown, fm.horizontalAdvance(caption + vb::Space(ActionBox::Padding))) << i << ": the command shows";
    }
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    // The popup window may be no wider than the box or the widest caption plus 100 pixels,
    // whichever is larger.
    EXPECT_LE(view->window()->width(), qMax(box->width(), fm.horizontalAdvance(widest) + 100));

    // What each row draws ends where its caption ends: no elided tail of the command, no cut caption.
    const QImage shot = view->viewport()->grab().toImage();
    for (int i = 0; i < box->count(); ++i) {
        const QRect row = view->visualRect(view->model()->index(i, 0));
        const int y0 = qMax(0, row.top()), y1 = qMin(shot.height() - 1, row.bottom());
        // The background is sampled two pixels in from the right edge at the row's middle. Any
        // pixel whose lightness differs from it by more than 60 counts as drawn.
        const int background = shot.pixelColor(shot.width() - 2, (y0 + y1) / 2).lightness();
        int rightmost = -1;
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qAbs(shot.pixelColor(x, y).lightness() - background) > 60)
                    rightmost = qMax(rightmost, x);
        const int caption = fm.horizontalAdvance(ActionBox::VisibleCaption(box->itemText(i)));
        // The rightmost drawn pixel must lie between 10 pixels short of and 16 pixels beyond the
        // caption's width.
        EXPECT_GE(rightmost, caption - 10) << i << ": the caption is cut";
        EXPECT_LE(rightmost, caption + 16) << i << ": more than the caption is drawn";
    }
    box->hidePopup();
}

TEST_F(Startup, MissingActionListSwitchesTheActionBoxOff)
{
    KeepFile keep(homeFile(QStringLiteral("Settings/Actions.txt")));
    // Without Actions.txt only the Actions... entry remains and the box is disabled.
    QFile::remove(homeFile(QStringLiteral("Settings/Actions.txt")));
    start(QStringLiteral("SRV,DB"));
    EXPECT_FALSE(main->ActionBox()->isEnabled());
    EXPECT_EQ(main->ActionBox()->count(), 1);
}

TEST_F(Startup, SavedLoginsAreReadFromTheStoreBetweenZeroCharacters)
{
    QString seen;
    // The reader is asked only when Talvo.sav exists. Its records are stored between Chr(0)
    // characters, so two records A and B give Chr(0) A Chr(0) B Chr(0), and no store gives a lone
    // Chr(0).
    frmMDI::setSavedLoginReader([&seen](const QString &store) {
        seen = store;
        return QStringList{QStringLiteral("SCOTT|ORA1|tiger"), QStringLiteral("SA|SRV|pw")};
    });
    start(QStringLiteral("SRV,DB"));
    EXPECT_EQ(RURereza::SavedLogins, vb::Chr(0)) << "no store, no records";
    EXPECT_TRUE(seen.isEmpty());

    main.reset();
    RURereza::ResetSharedState();
    testsupport::writeFile(homeFile(QStringLiteral("Talvo.sav")), "store");
    start(QStringLiteral("SRV,DB"));
    EXPECT_EQ(seen, homeFile(QStringLiteral("Talvo.sav")));
    EXPECT_EQ(RURereza::SavedLogins, vb::Chr(0) + QStringLiteral("SCOTT|ORA1|tiger") + vb::Chr(0) +
                                         QStringLiteral("SA|SRV|pw") + vb::Chr(0));
}

TEST_F(Startup, ThemeListChoosesTheThemeAndLearnsNewFolders)
{
    const QString pictures = homeFile(QStringLiteral("Pictures"));
    KeepFile keep(pictures + QStringLiteral("/Talvo.art"));
    for (const char *d : {"Nature", "Gallery", "NewOne"})
        QDir().mkpath(pictures + QLatin1Char('/') + QLatin1String(d));
    // The first line, Current!Nature, picks Nature, and PicturesDir takes the backslashed form
    // \Pictures\Nature\. The index file is copied with a CR LF added after its last line.
    testsupport::writeFile(pictures + QStringLiteral("/Talvo.art"), "Current!Nature\r\nNature\r\n");
    testsupport::writeFile(pictures + QStringLiteral("/Nature/index.TXT"), "a.jpg\r\nb.jpg");
    start(QStringLiteral("SRV,DB"));
    EXPECT_EQ(RURereza::PicturesDir, QStringLiteral("\\Pictures\\Nature\\"));
    EXPECT_EQ(RURereza::GalleryIndexCopy, QStringLiteral("a.jpg\r\nb.jpg\r\n"));
    // The explorer's text pane has taken a picture of the list: the rest of the list is left for the next.
    EXPECT_LT(RURereza::GalleryIndex.size(), RURereza::GalleryIndexCopy.size());
    EXPECT_TRUE(RURereza::GalleryIndexCopy.endsWith(RURereza::GalleryIndex));
    // The shipped sample folder is learned too; the test's own new folder must be there, the gallery never.
    const QString art = QString::fromUtf8(testsupport::readFile(pictures + QStringLiteral("/Talvo.art")));
    EXPECT_TRUE(art.startsWith(QStringLiteral("Current!Nature\r\nNature\r\n"))) << art.toStdString();
    // The first two lines are the ones the test wrote; the learned folders follow them.
    const QStringList learned = art.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(2);
    EXPECT_TRUE(learned.contains(QStringLiteral("NewOne"))) << art.toStdString();
    EXPECT_FALSE(learned.contains(QStringLiteral("Gallery"))) << art.toStdString();
    EXPECT_TRUE(art.endsWith(QStringLiteral("\r\n")));
    for (const char *d : {"Nature", "Gallery", "NewOne"})
        QDir(pictures + QLatin1Char('/') + QLatin1String(d)).removeRecursively();
}

TEST_F(Startup, FirstContainerOfTheRunShowsTheDefaultPicture)
{
    const QString pictures = homeFile(QStringLiteral("Pictures"));
    KeepFile keepArt(pictures + QStringLiteral("/Talvo.art"));
    QDir().mkpath(pictures + QStringLiteral("/Theme"));
    testsupport::writeFile(pictures + QStringLiteral("/Talvo.art"), "Theme\r\n");
    testsupport::writeFile(pictures + QStringLiteral("/Theme/index.TXT"), "x.jpg");
    // default.jpg is a 160 by 120 picture, and the container at id 0 shows it at that size.
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    ASSERT_TRUE(picture.save(pictures + QStringLiteral("/default.jpg"), "JPG"));
    start(QStringLiteral("SRV,DB"));
    EXPECT_TRUE(RURereza::DefaultPictureShown);
    frmContainer *explorer = main->ContainerOf(0);
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->Picture().size(), QSize(160, 120));
    QFile::remove(pictures + QStringLiteral("/default.jpg"));
    QDir(pictures + QStringLiteral("/Theme")).removeRecursively();
}

TEST_F(Startup, WithoutConnectionTheViewerAndFileManagerOpenBesideTheExplorer)
{
    settings(QStringLiteral("ANALYZER: Auto\r\n"));
    // With no command line, three windows open: ids 0, 8 and 9 hold registry positions 1, 2 and 3.
    // The container at id 8 holds the viewer, which served UseClipBoard straight away and cleared
    // PendingParam.
    ASSERT_EQ(start(QString()), frmMDI::LoadResult::Running);
    ASSERT_EQ(main->Registry()->Count(), 3);
    EXPECT_EQ(main->Registry()->FindByID(0), 1);
    EXPECT_EQ(main->Registry()->FindByID(8), 2);
    EXPECT_EQ(main->Registry()->FindByID(9), 3);
    auto *viewer = qobject_cast<ucViewTxt *>(main->ContainerOf(8)->Control(QStringLiteral("AUTLOADED")));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->mRequest, QStringLiteral("UseClipBoard"));
    EXPECT_FALSE(viewer->tmr->isActive()); // the clipboard is served at once
    EXPECT_EQ(RURereza::PendingParam, QString());
}

TEST_F(Startup, MainWindowShowsTheToolBarAndTheExplorer)
{
    ASSERT_EQ(start(QStringLiteral("SAMPLE,Sales")), frmMDI::LoadResult::Running);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Talvo"));
    EXPECT_FALSE(main->Loading());
    EXPECT_FALSE(main->Registry()->blnSaveSetting());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(RURereza::UserName.isEmpty());
    EXPECT_TRUE(RURereza::HelpViewerCmd.contains(QStringLiteral("Nelgar.exe ")));
    ASSERT_EQ(main->Registry()->Count(), 1);
    frmContainer *explorer = main->ContainerOf(0);
    ASSERT_NE(explorer, nullptr);
    // The explorer connected to the database of the command line and names it.
    EXPECT_EQ(explorer->Caption(), QStringLiteral("DataBase Explorer  Server: SAMPLE     DataBase: Sales"));
    auto *control = qobject_cast<ucExplore *>(explorer->Control(QStringLiteral("AUTLOADED")));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->Connected());
    // On the sample server the procedure list holds 22 names. All eight toolbar buttons must be
    // visible, with band 1 shown and band 2 hidden.
    EXPECT_EQ(control->ucProc->ListCount(), 22);
    for (const char *name : {"cmdNew", "cmdExplorer", "cmdEditor", "cmdGrid", "cmdRun", "cmdNelgar", "cmdView", "cmdDebug"}) {
        QToolButton *b = main->Button(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->isVisible()) << name;
    }
    EXPECT_EQ(main->Button(QStringLiteral("cmdNew"))->toolTip(), QStringLiteral("New App instance"));
    EXPECT_TRUE(main->BandVisible(1));
    EXPECT_FALSE(main->BandVisible(2));

    // What the window draws: the procedure names in dark text on the list's face.
    const QImage shot = main->grab().toImage();
    const QRect face(control->ucProc->mapTo(main.get(), QPoint(0, 0)), control->ucProc->size());
    ASSERT_TRUE(shot.rect().intersects(face));
    int dark = 0;
    const QRect seen = face.intersected(shot.rect());
    // Pixels darker than lightness 100 are counted over at most 150 by 60 pixels of the list's
    // top-left corner; more than 50 means names were drawn.
    for (int y = seen.top(); y < std::min(seen.bottom(), seen.top() + 60); ++y)
        for (int x = seen.left(); x < std::min(seen.right(), seen.left() + 150); ++x)
            dark += shot.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 50) << "the list draws its names";
}

TEST_F(Startup, NewInstanceButtonStartsTheProgramOnTheCurrentConnection)
{
    // The program's own name in the program folder: here a stand-in that records its command line.
    const QString self = homeFile(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    const QString out = homeFile(QStringLiteral("vazi-args.txt"));
    writeRecorder(self, out);
    start(QStringLiteral("SRV1,Sales"));
    // cmdNew starts the file in the program folder named after the test binary's base name, here
    // the recorder script. Its single argument is built from the current values, so changing
    // CurDatabase after start shows they are read at the click.
    RURereza::CurDatabase = QStringLiteral("Other DB");
    QTest::mouseClick(main->Button(QStringLiteral("cmdNew")), Qt::LeftButton);
    EXPECT_EQ(waitForLines(out), QStringList{QStringLiteral("SRV1,Other DB,")});
    QFile::remove(self);
}

TEST_F(Startup, FaultlessStartUpShowsNoMessagesAndTheViewerTakesItsRequests)
{
    start(QStringLiteral("SAMPLE,Sales"));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0) << script->lastPrompt().toStdString();
    // RunVwCode hands the name to the viewer in the container at id 8 and arms its timer.
    main->RunVwCode(QStringLiteral("spGetCustomer"));
    auto *viewer = qobject_cast<ucViewTxt *>(main->ContainerOf(8)->Control(QStringLiteral("AUTLOADED")));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->mRequest, QStringLiteral("spGetCustomer"));
    EXPECT_TRUE(viewer->tmr->isActive());
    // After OpenKind(0) a second request still replaces mRequest, and one timer tick loads it into
    // index 0.
    main->OpenKind(0);
    main->RunVwCode(QStringLiteral("spCustomerOrders"));
    EXPECT_EQ(viewer->mRequest, QStringLiteral("spCustomerOrders")); // handed over on activation
    viewer->tmr_Timer();
    EXPECT_TRUE(viewer->uc[0]->Text().contains(QStringLiteral("spCustomerOrders"))) << viewer->uc[0]->Text().left(200).toStdString();
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0) << script->lastPrompt().toStdString();
}

} // namespace
