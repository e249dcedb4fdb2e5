/*
 * Runs the main window's start-up and shutdown. Form_Load clears per-launch state and, until
 * StartupDone is set, runs oneTimeSteps: a hand-over to a waiting update, the temp folder, the
 * gallery, saved logins and the action box, and the connection taken from the command line or from
 * the update check and the CURDB setting. Then loadSteps reads the settings, creates the registry
 * and the tool bar, and shows the window. A StartupError thrown by any step stops the sequence at
 * that point and is shown to the user, and the program keeps running. Closing asks every open
 * container first and closes them only when all agree.
 */
#include "workbench/frmMDI.h"

#include "platform/system/SavedLogins.h"

#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"
#include "updater/UpdateSession.h"
#include "workbench/ActionBox.h"
#include "workbench/frmContainer.h"
#include "workbench/grid/ucDBGrid.h"
#include "workbench/shell/LaunchFolders.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"
#include "workbench/toolwin/clLoadedObjCollection.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

using namespace vb;

namespace {

// Set by the constructor and cleared by the destructor only while it still points at the window
// being destroyed, so a newer window is not forgotten.
frmMDI *g_instance = nullptr;

// A function-local static, so the default reader is in place on first use and setSavedLoginReader
// can replace it for every later GetLstMenu; it may hold an empty function, which GetLstMenu
// checks for.
frmMDI::SavedLoginReader &savedLoginReader()
{
    static frmMDI::SavedLoginReader reader = savedlogins::ReadRecords;
    return reader;
}

// "/tmp" becomes "/tmp/", while "/tmp/" stays as it is.
QString withSeparator(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// A program path as the start of a command line that other code extends with blanks and arguments.
QString commandPrefix(const QString &program)
{
    // Quotes only a path holding a blank: "/opt/my app/Nelgar.exe" becomes the quoted path plus
    // one blank, and "/opt/app/Nelgar.exe" becomes "/opt/app/Nelgar.exe " with the blank outside.
    return program.contains(QLatin1Char(' ')) ? QLatin1Char('"') + program + QStringLiteral("\" ")
                                              : program + QLatin1Char(' ');
}

QString loggedOnUser()
{
    // Takes the effective user's account name from the password database and falls back to the
    // USER variable when the lookup fails; either result is cut to 99 characters.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name).left(99);
    return qEnvironmentVariable("USER").left(99);
}

} // namespace

frmMDI::frmMDI(QWidget *parent) : QMainWindow(parent)
{
    // Instance() returns this window from here on, including while buildWindow runs.
    g_instance = this;
    ucDBGrid::Register();
    setObjectName(QStringLiteral("frmMDI"));
    buildWindow();
}

frmMDI::~frmMDI()
{
    if (g_instance == this)
        g_instance = nullptr;
    // Child windows go after this object's own parts: nothing may reach back into it meanwhile.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    // A wait cursor still pushed by an interrupted start-up would otherwise stay on the
    // application after the window is gone.
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

frmMDI *frmMDI::Instance()
{
    return g_instance;
}

void frmMDI::setSavedLoginReader(SavedLoginReader reader)
{
    // The reader is one static shared by all windows, so the replacement affects every later
    // GetLstMenu.
    savedLoginReader() = std::move(reader);
}

// ---------------------------------------------------------------------------------------------------- start-up

frmMDI::LoadResult frmMDI::Form_Load()
{
    // Only StartupError is caught: the sequence stops at the failing step, the loading flag and
    // wait cursor are reset, the description is shown, and the result is still Running.
    try {
        // Forgets the user-chosen folders of media 1 and 2 on every load.
        LastDir[1].clear();
        LastDir[2].clear();
        RURereza::ErrStage.clear();
        // commandPrefix leaves a trailing blank so later code can append arguments directly.
        RURereza::HelpViewerCmd = commandPrefix(ProgramFolder::path() + QStringLiteral("/Nelgar.exe"));
        // A false result means an update was handed over; loadSteps is then skipped and the caller
        // is told to end.
        if (!RURereza::StartupDone && !oneTimeSteps())
            return LoadResult::EndProgram;
        loadSteps();
    } catch (const StartupError &e) {
        m_loading = false;
        if (m_waitCursor) {
            QApplication::restoreOverrideCursor();
            m_waitCursor = false;
        }
        RURereza::ShowError(e.description);
    }
    return LoadResult::Running;
}

// Steps run once per run of the program. False when the program is to end.
bool frmMDI::oneTimeSteps()
{
    using namespace RURereza;
    // A Talvo.new in the program folder means an update waits: Vazi.exe is started with "\Talvo"
    // and Form_Load reports EndProgram. If Vazi.exe cannot start, its reason becomes a
    // StartupError and the program keeps running instead.
    if (QFileInfo(ProgramFolder::file(QStringLiteral("\\Talvo.new"))).isFile()) {
        QString why;
        if (!sys::StartProgram(ProgramFolder::path() + QStringLiteral("/Vazi.exe"), {QStringLiteral("\\Talvo")},
                               sys::vbNormalFocus, &why))
            throw StartupError{why};
        return false;
    }

    // Set here first; applySettings may later move the temp folder into the user's TMPDIR folder.
    prepareTempDir();
    PicturesDir = QStringLiteral("\\Pictures\\");
    GalleryIndex.clear();
    GalleryIndexCopy.clear();

    // ErrStage is set to the name of each step before it runs.
    ErrStage = QStringLiteral("Getting pictures:");
    PrepareGallery();
    // Set before the remaining steps, so even when one of them throws, a later Form_Load skips all
    // of oneTimeSteps.
    StartupDone = true;

    CurServer.clear();
    CurDatabase.clear();
    StartProfile.clear();
    const QString commandLine = m_commandLine;
    // Selects the fixed title entry when the action box already has items.
    if (m_cboEvent->count() > 0)
        m_cboEvent->setCurrentIndex(0);

    ErrStage = QStringLiteral("GetLstMenu:");
    GetLstMenu();
    CommandLine = commandLine;

    // More than three characters counts as a connection given on the command line; the update
    // check and the CURDB setting are then both skipped.
    if (Len(commandLine) > 3) {
        parseCommandLine(commandLine);
        return true;
    }
    if (!updateCheck())
        return false;

    // CURDB holds server and database separated by a comma, which becomes a line break for
    // SetConnectParams; values shorter than four characters are ignored.
    const QString curDb = ReadSetting(QStringLiteral("CURDB:"));
    if (Len(curDb) >= 4)
        SetConnectParams(Replace(curDb, QStringLiteral(","), vbCrLf), CurServer, CurDatabase);
    return true;
}

// Temporary files go to a folder of their own for this launch, in the user's temporary folder.
void frmMDI::prepareTempDir()
{
    // When LaunchFolderIn yields no folder, the temp path itself, ending in a slash, is used.
    const QString folder = launchfolders::LaunchFolderIn(QDir::tempPath());
    RURereza::TempDir = folder.isEmpty() ? withSeparator(QDir::tempPath()) : folder;
}

void frmMDI::parseCommandLine(const QString &commandLine)
{
    using namespace RURereza;
    // Positions are 1-based. For "srv1, db1, prof" the comma is at 5, so CurServer is "srv1" and
    // CurDatabase "db1, prof"; its comma at 4 splits off "prof" as StartProfile, kept only when
    // longer than one character. No comma, or one in the first position, changes nothing.
    const int p = InStr(commandLine, QStringLiteral(","));
    if (p <= 1)
        return;
    CurServer = Trim(Left(commandLine, p - 1));
    CurDatabase = Trim(Mid(commandLine, p + 1));
    const int q = InStr(CurDatabase, QStringLiteral(","));
    if (q > 1) {
        const QString profile = Trim(Mid(CurDatabase, q + 1));
        CurDatabase = Trim(Left(CurDatabase, q - 1));
        if (Len(profile) > 1)
            StartProfile = profile;
    }
}

// The update folder beside the program folder. False when the user chose to update and the program is to end.
bool frmMDI::updateCheck()
{
    const QString program = ProgramFolder::path();
    // For "/opt/talvo/bin" the last slash is at 11, so the parent is "/opt/talvo" and the update
    // folder "/opt/talvo/UpDate/"; a path without a slash is its own parent.
    const int last = InStrRev(program, QStringLiteral("/"));
    const QString parent = last > 0 ? Left(program, last - 1) : program;
    const QString updateDir = ProgramFolder::nativePath(parent + QStringLiteral("/UpDate/"));
    // A missing update folder is created and the check skipped for this run; an existing one is
    // first checked by CheckPendingUpdate, and only when that passes is a Dravo.lst in it offered.
    if (!QFileInfo(updateDir).isDir()) {
        QDir().mkpath(updateDir); // a failure here only skips the check
    } else if (QString why; !vazi::CheckPendingUpdate(parent, &why)) {
        // A list or payload that another user could have written is not offered (an unfinished run was
        // finished or undone by the check).
        modal::MsgBox(why, modal::vbExclamation);
    } else if (QFileInfo(ProgramFolder::nativePath(updateDir + QStringLiteral("Dravo.lst"))).isFile()) {
        if (modal::MsgBox(QStringLiteral("Talvo found UpGrade info. Do you want to make Update?"), modal::vbYesNo) ==
            modal::vbYes) {
            QString why;
            // Vazi.exe gets the parent folder with a trailing slash and "\U"; a start failure
            // becomes a StartupError, and a successful start ends the program.
            if (!sys::StartProgram(program + QStringLiteral("/Vazi.exe"), {parent + QStringLiteral("/"),
                                   QStringLiteral("\\U")}, sys::vbNormalFocus, &why))
                throw StartupError{why};
            return false;
        }
    }
    // Reached on every path except an accepted update.
    replaceUpdater();
    return true;
}

// A waiting Vazi.dvo takes the place of the updater in one rename, so that a failure leaves the old one working.
void frmMDI::replaceUpdater()
{
    const QString fresh = ProgramFolder::file(QStringLiteral("\\Vazi.dvo"));
    if (!QFileInfo(fresh).isFile())
        return;
    const QString target = ProgramFolder::file(QStringLiteral("\\Vazi"));
    // Execute bits are added before the rename so that the renamed file can be started at once.
    QFile::setPermissions(fresh, QFile::permissions(fresh) | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup |
                                     QFile::ExeOther);
    // errno is read in the same statement as the failing call, before anything else can change it.
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0)
        throw StartupError{QStringLiteral("Vazi.dvo cannot replace %1: %2")
                               .arg(target, QString::fromLocal8Bit(std::strerror(errno)))};
}

void frmMDI::loadSteps()
{
    using namespace RURereza;
    TsqlFunctions = textutils::LoadTemplateFunctions(QStringLiteral("Template.nlg"));
    AnalyzerMode = ReadSetting(QStringLiteral("ANALYZER:"));
    BreakWidth = ReadSetting(QStringLiteral("BREAKWIDTH:"));
    applySettings();

    ErrStage = QStringLiteral("InitCommonVars:");
    InitCommonVars();

    // From here the window refuses to close until the flag is cleared below or by Form_Load's
    // error handler.
    m_loading = true;
    setWindowTitle(QStringLiteral("Talvo"));
    // The override cursor is pushed only once; m_waitCursor records it so exactly one restore
    // follows, here, in Form_Load's handler or in the destructor.
    if (!m_waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_waitCursor = true;
    }
    // Until this step Registry() returns nullptr, and closeEvent and Form_Unload skip the forms.
    m_registry = std::make_unique<clLoadedObjCollection>();

    ErrStage = QStringLiteral("CoolBarPrepare:");
    CoolBarPrepare();

    showMainWindow();
    OpenKind(0);

    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
    m_registry->setblnSaveSetting(false);
    m_loading = false;
}

void frmMDI::applySettings()
{
    using namespace RURereza;
    bool numeric = false;
    // A length other than 1 or 2, or text that is not a number, gives "30"; a number below 2 gives
    // "5". So "1" becomes "5", "abc" and "120" become "30", and "12" stays. The length check
    // counts blanks, while the number is parsed trimmed in the C locale.
    const double width = QLocale::c().toDouble(BreakWidth.trimmed(), &numeric);
    if (Len(BreakWidth) != 1 && Len(BreakWidth) != 2)
        BreakWidth = QStringLiteral("30");
    else if (!numeric)
        BreakWidth = QStringLiteral("30");
    else if (width < 2)
        BreakWidth = QStringLiteral("5");

    if (ReadSetting(QStringLiteral("WSTATE:")) == QLatin1String("Maximized"))
        StartMaximized = true;

    // A folder of the user's choice: an absolute path of an existing folder (the system's form held a drive
    // letter and a colon). The files of this launch still get a folder of their own inside it.
    QString tmp = ReadSetting(QStringLiteral("TMPDIR:"));
    ErrStage = QStringLiteral("TmpDir: ") + tmp;
    tmp = Trim(tmp);
    const QString native = ProgramFolder::nativePath(tmp);
    // Relative paths, paths to missing folders and drive-letter forms all leave TempDir as
    // prepareTempDir set it, as does an empty result from LaunchFolderIn.
    if (tmp.contains(QLatin1Char(':')) || QDir::isAbsolutePath(native)) {
        if (QDir::isAbsolutePath(native) && QFileInfo(native).isDir()) {
            const QString folder = launchfolders::LaunchFolderIn(native);
            if (!folder.isEmpty())
                TempDir = folder;
        }
    }

    ColorScheme = ReadSetting(QStringLiteral("CSCHEMA:"));
    PublishControlSettings();
}

void frmMDI::InitCommonVars()
{
    RURereza::UserName = loggedOnUser();
    RURereza::LoadProfile(QStringLiteral("MSSQL"));
}

void frmMDI::GetLstMenu()
{
    using namespace RURereza;
    // SavedLogins starts with a Chr(0) and each record adds its own, so every record sits between
    // two separators.
    SavedLogins = Chr(0);
    const QString store = ProgramFolder::file(QStringLiteral("\\Talvo.sav"));
    if (QFileInfo(store).isFile() && savedLoginReader()) {
        for (const QString &record : savedLoginReader()(store))
            SavedLogins += record + Chr(0);
    }

    // Entry 0 is the fixed title; each action's command is pushed out of sight behind its caption.
    while (m_cboEvent->count() > 1)
        m_cboEvent->removeItem(1);
    // Without Actions.txt the box is disabled and holds only the title.
    const QString actions = ProgramFolder::file(QStringLiteral("\\Settings\\Actions.txt"));
    if (!QFileInfo(actions).isFile()) {
        m_cboEvent->setEnabled(false);
        return;
    }
    m_cboEvent->setEnabled(true);
    QString text;
    // An unreadable file leaves the box enabled with just the title.
    if (!textfiles::GetFileText(actions, text))
        return;
    for (const QString &line : Split(text, vbCrLf)) {
        // Lines shorter than three characters or without a colon are skipped. For "Run:cmd x" the
        // colon is at 4, so the item is "Run", then Padding blanks, then ":cmd x", colon included.
        if (Len(line) < 3)
            continue;
        const int colon = InStr(line, QStringLiteral(":"));
        if (colon == 0)
            continue;
        m_cboEvent->addItem(Left(line, colon - 1) + Space(::ActionBox::Padding) + Mid(line, colon));
    }
    m_cboEvent->setCurrentIndex(0);
}

void frmMDI::showMainWindow()
{
    // The window style is applied only once; a window already visible keeps its state.
    if (isVisible())
        return;
    sys::ApplyWindowStyle(this, sys::StartupWindowStyle());
}

void frmMDI::cmdNew_Click()
{
    if (!ClickAllowed())
        return;
    QString why;
    // Starts this program's own executable name plus ".exe" from the program folder, passing
    // "server,database," as its only argument; parseCommandLine splits that with an empty profile.
    // With both values empty the argument is a lone comma, too short to be parsed.
    const QString self = ProgramFolder::path() + QLatin1Char('/') +
                         QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".exe");
    if (!sys::StartProgram(self,
                           {RURereza::CurServer + QLatin1Char(',') + RURereza::CurDatabase + QLatin1Char(',')},
                           sys::vbNormalFocus, &why))
        qCWarning(lcToolWin) << "second instance not started:" << why;
}

// ---------------------------------------------------------------------------------------------------- shutdown

void frmMDI::closeEvent(QCloseEvent *event)
{
    // While start-up runs, closing is refused outright.
    if (m_loading) {
        event->ignore();
        return;
    }
    // Every window with unsaved changes asks first; Cancel in any keeps the program and all its windows.
    if (m_registry) {
        // The forms are collected into guarded pointers before any QueryUnload, so a container
        // deleted while being asked is skipped rather than reached through a dangling pointer.
        QList<QPointer<QObject>> forms;
        for (clsLoadedObject *entry : *m_registry)
            forms << entry->objLoadedForm();
        for (const QPointer<QObject> &form : forms) {
            auto *container = qobject_cast<frmContainer *>(form.data());
            if (container && !container->QueryUnload()) {
                event->ignore();
                return;
            }
        }
    }
    // Reached only after every container agreed.
    Form_Unload();
    event->accept();
}

void frmMDI::Form_Unload()
{
    if (!m_registry)
        return;
    QList<QPointer<QObject>> forms;
    for (clsLoadedObject *entry : *m_registry)
        forms << entry->objLoadedForm();
    for (const QPointer<QObject> &form : forms)
        if (auto *container = qobject_cast<frmContainer *>(form.data()))
            container->close();
}
