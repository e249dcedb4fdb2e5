/*
 * Runs the updater's single window. Form_Activate turns the command line into a mode (0 split, 1
 * apply, 2 fetch, 3 collect), or handles the one-off "\Talvo" and "/check" commands and ends. For
 * apply and fetch it first takes an UpdateSession on BaseDir. The one-shot timer then calls
 * tmr_Timer, which does the mode's work, and the button runs the shown list (modes 1 and 3) or
 * splits. End releases the session, stops the timer, emits Finished and closes the window.
 */
#include "updater/Form1.h"

#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "platform/system/Shell.h"
#include "platform/text/TextFiles.h"
#include "updater/FileSplitter.h"
#include "updater/FileTransaction.h"
#include "updater/HistoryClean.h"
#include "updater/SafeFs.h"
#include "updater/UpdateFetch.h"
#include "updater/UpdateList.h"
#include "updater/UpdatePaths.h"
#include "updater/UpdateRunner.h"
#include "updater/UpdateSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

Q_LOGGING_CATEGORY(lcVazi, "vazi")

namespace vazi {

using forms::TwipsToPixels;

namespace {
const QString kTitle = QStringLiteral("Dizezov Avurud");
}

// Works in four steps: check that Talvo.new is a file; back up Talvo through RemoveFile; rename
// Talvo.new into place, rolling back to restore Talvo if that fails; then Commit, which drops the
// backup.
bool ReplaceMainProgram(const QString &folder, QString *error)
{
    const QString main = folder + QStringLiteral("/Talvo");
    const QString fresh = folder + QStringLiteral("/Talvo.new");
    if (!QFileInfo(fresh).isFile()) {
        if (error)
            *error = QStringLiteral("File not found: %1").arg(fresh);
        return false;
    }
    FileTransaction tx;
    if (!tx.RemoveFile(main, error))
        return false;
    if (!QFile::rename(fresh, main)) {
        if (error)
            *error = QStringLiteral("Cannot put %1 in place.").arg(fresh);
        tx.Rollback();
        return false;
    }
    // Adds the owner and user execute bits to the file that was renamed in.
    QFile(main).setPermissions(QFile(main).permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    tx.Commit();
    return true;
}

Form1::Form1(const QString &commandLine, QWidget *parent)
    : QWidget(parent), m_commandLine(commandLine), m_lst(new QListWidget(this)), m_btn(new QPushButton(this)),
      m_tmr(new QTimer(this))
{
    setObjectName(QStringLiteral("Form1"));
    m_lst->setObjectName(QStringLiteral("lst"));
    m_btn->setObjectName(QStringLiteral("btn"));
    m_btn->setText(QStringLiteral("Vazi file"));
    resize(TwipsToPixels(6000), TwipsToPixels(4500));
    m_lst->setGeometry(TwipsToPixels(100), TwipsToPixels(100), TwipsToPixels(5700), TwipsToPixels(3200));
    m_btn->setGeometry(TwipsToPixels(2000), TwipsToPixels(3500), TwipsToPixels(1800), TwipsToPixels(500));
    // One shot of 500 ms, so the mode's work starts half a second after Form_Activate starts the
    // timer.
    m_tmr->setInterval(500);
    m_tmr->setSingleShot(true);
    connect(m_tmr, &QTimer::timeout, this, &Form1::tmr_Timer);
    connect(m_btn, &QPushButton::clicked, this, &Form1::btn_Click);
    // Default actions; a caller may replace either function before the window is shown.
    startProgram = [](const QString &program) {
        QString error;
        if (!sys::StartProgram(program, QStringList(), sys::vbNormalFocus, &error))
            qCWarning(lcVazi) << "could not start" << program << error;
    };
    openTarget = [](const QString &target) { sys::ShellOpen(target); };
}

Form1::~Form1() = default;

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show runs start-up, because Form_Activate sets m_activated.
    if (!m_activated)
        Form_Activate();
}

QStringList Form1::ListLines() const
{
    QStringList lines;
    for (int i = 0; i < m_lst->count(); ++i)
        lines << m_lst->item(i)->text();
    return lines;
}

void Form1::AddLine(const QString &line)
{
    m_lst->addItem(line);
    // Handles pending events apart from user input, so each line appears while long work runs
    // without a click being able to re-enter.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Form1::End()
{
    // The session is released before Finished is emitted; m_ended makes a timer that is still
    // pending do nothing.
    m_session.reset();
    m_ended = true;
    m_tmr->stop();
    emit Finished();
    close();
}

void Form1::Restart()
{
    // NoRestart is set by collect mode and by a fetch that finds a list already waiting.
    if (!NoRestart && startProgram)
        startProgram(ProgramFolder::path() + QStringLiteral("/Talvo"));
}

void Form1::Form_Activate()
{
    m_activated = true;
    setWindowTitle(QStringLiteral("Vazi file"));
    const QString cmd = m_commandLine;
    // BaseDir starts as the whole command line and the mode as 0. An empty command line returns
    // without the timer, so only a click on the button splits the fixed archive.
    BaseDir = cmd;
    UpdMode = 0;
    NoRestart = false;
    if (cmd.isEmpty())
        return;
    // Ends the run whatever the answer; the main program is started only when the replacement
    // succeeded.
    if (cmd.endsWith(QLatin1String("\\Talvo"))) {
        if (modal::MsgBox(QStringLiteral("Talvo.new file found. Do you want to apply Talvo.new ?"), modal::vbYesNo)
            == modal::vbYes) {
            QString error;
            if (vazi::ReplaceMainProgram(ProgramFolder::path(), &error)) {
                if (startProgram)
                    startProgram(ProgramFolder::path() + QStringLiteral("/Talvo"));
            } else {
                modal::MsgBox(error);
            }
        }
        End();
        return;
    }
    if (cmd.endsWith(QLatin1String("/check"))) {
        QString error;
        if (CleanHistoryLists(ProgramFolder::path(), &error))
            modal::MsgBox(QStringLiteral("Directories and Files checked successfuly."), modal::vbOKOnly,
                          QStringLiteral("Checking existance"));
        else
            modal::MsgBox(error);
        End();
        return;
    }
    if (cmd.endsWith(QLatin1String(" \\COPY"))) {
        showNormal();
        // The suffixes " \COPY", " \CHK" and " \U" are 6, 5 and 3 characters long. "D:\Upd \U"
        // gives "D:\Upd", which then gets "/" appended at step 600.
        BaseDir = cmd.left(cmd.size() - 6).trimmed();
        ListPath = BaseDir;
        // In collect mode the rest of the line is the list file itself; it must exist, or the run
        // ends.
        if (!QFileInfo(NativeSlashes(ListPath)).isFile()) {
            modal::MsgBox(QStringLiteral("File  ") + ListPath + QStringLiteral("  not found."));
            End();
            return;
        }
        UpdMode = 3;
    } else if (cmd.endsWith(QLatin1String(" \\CHK"))) {
        BaseDir = cmd.left(cmd.size() - 5).trimmed();
        UpdMode = 2;
    } else if (cmd.endsWith(QLatin1String(" \\U"))) {
        BaseDir = cmd.left(cmd.size() - 3).trimmed();
        UpdMode = 1;
    }
    if (UpdMode >= 1) {
        LayOutForLists();
        // Collect mode keeps BaseDir unchanged because it names a file, not a folder.
        if (UpdMode != 3 && !BaseDir.endsWith(QLatin1Char('\\')) && !BaseDir.endsWith(QLatin1Char('/')))
            BaseDir += QLatin1Char('/');
    }
    // A failed OpenSession has already ended the run, so the timer is not started.
    if ((UpdMode == 1 || UpdMode == 2) && !OpenSession())
        return;
    m_tmr->start();
}

// Takes the update folder's lock (a second updater is refused) and recovers a run that was cut off.
bool Form1::OpenSession()
{
    QString why;
    // The second argument is true only in fetch mode.
    m_session = UpdateSession::Open(BaseDir, UpdMode == 2, &why);
    if (m_session)
        return true;
    modal::MsgBox(why, modal::vbExclamation);
    End();
    return false;
}

QString Form1::ListName() const
{
    // The list's leaf name: the text after the last "/" of the path ChildOf gives.
    const QString list = ChildOf(m_session->updatePath(), QStringLiteral("Dravo.lst"));
    return list.mid(list.lastIndexOf(QLatin1Char('/')) + 1);
}

void Form1::LayOutForLists()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Falls back to 400 pixels without a screen; the top edge sits 4300 twips above mid-screen and
    // is never negative.
    const int half = screen ? screen->geometry().height() / 2 : 400;
    setGeometry(TwipsToPixels(500), qMax(0, half - TwipsToPixels(4300)), TwipsToPixels(10000), TwipsToPixels(8000));
    m_lst->setGeometry(TwipsToPixels(100), TwipsToPixels(100), TwipsToPixels(9600), TwipsToPixels(6800));
    m_btn->move(TwipsToPixels(4500), TwipsToPixels(6950));
    setWindowTitle(QStringLiteral("Talvo's Dravo-Master"));
    m_btn->setText(QStringLiteral("Upgrade"));
}

void Form1::tmr_Timer()
{
    m_tmr->stop();
    if (m_ended)
        return;
    switch (UpdMode) {
    case 3:
        PrepareCollect();
        break;
    case 2:
        Fetch();
        break;
    case 1:
        ShowList(m_session->Shown(ListName()));
        break;
    default:
        Split();
        break;
    }
}

void Form1::PrepareCollect()
{
    // Collect never restarts the main program; the copies go to the Dravo folder in the program
    // folder. If that folder cannot be made, only "Done." is shown and the window stays open.
    NoRestart = true;
    m_btn->setText(QStringLiteral("Copy"));
    SrcDir = CollectSourceFolder(ListPath);
    BaseDir = ProgramFolder::path() + QStringLiteral("/Dravo/");
    if (!QDir().mkpath(BaseDir)) {
        AddLine(QStringLiteral("Done."));
        return;
    }
    ShowList(NativeSlashes(ListPath));
}

void Form1::ShowList(const QString &path)
{
    QString text;
    QString error;
    // A list that someone else could have written is not shown at all.
    if (UpdMode == 1 && m_session && ExistsAt(m_session->updateFd(), ListName())
        && !CheckListTrust(*m_session, ListName(), &error)) {
        m_session.reset();
        modal::MsgBox(error, modal::vbExclamation);
        return;
    }
    // An empty error means the file is missing or was not read without giving a reason.
    if (!QFileInfo(path).isFile() || !textfiles::GetFileText(path, text, &error)) {
        m_session.reset();
        modal::MsgBox(error.isEmpty() ? QStringLiteral("File not found: %1").arg(path) : error);
        return;
    }
    QFont f = m_lst->font();
    f.setPointSize(10);
    m_lst->setFont(f);
    const UpdateList list = ParseUpdateList(text);
    for (const QString &line : list.shownLines)
        AddLine(line);
    // The lines after the marker are shown only in collect mode.
    if (UpdMode == 3)
        for (const QString &line : list.afterMarker)
            AddLine(line);
    CmdLines.clear();
    // Joined with CR LF; RunList splits them again.
    for (const QString &line : list.cmdLines)
        CmdLines += line + QLatin1String("\r\n");
}

void Form1::btn_Click()
{
    if (UpdMode == 1 || UpdMode == 3)
        RunList();
    else
        Split();
}

void Form1::RunList()
{
    // The button is disabled first, so a second click cannot run the list twice. With no commands
    // the window simply stays open.
    m_btn->setEnabled(false);
    if (CmdLines.size() < 2)
        return;
    // Empty lines are dropped and each command is trimmed before it runs.
    QStringList lines = CmdLines.split(QLatin1String("\r\n"), Qt::SkipEmptyParts);
    for (QString &l : lines)
        l = l.trimmed();
    auto progress = [this](const QString &line) { AddLine(line); };
    RunResult result;
    if (UpdMode == 3)
        result = CollectCommands(BaseDir, SrcDir, lines, progress);
    else if (m_session)
        result = ApplyCommands(*m_session, ListName(), lines, progress);
    else
        result.refused = QStringLiteral("The update folder is not held; nothing was done.");
    if (result.ok()) {
        // EXEC targets are opened only after every command has succeeded.
        for (const QString &target : result.toOpen)
            if (openTarget)
                openTarget(target);
        QString error;
        if (UpdMode == 3) {
            const QString target = BaseDir + QStringLiteral("Dravo.lst");
            // The old copy is removed first because QFile::copy does not overwrite. If the copy
            // fails, the function returns before Restart and End, so the window stays open.
            QFile::remove(target);
            if (!QFile::copy(NativeSlashes(ListPath), target)) {
                modal::MsgBox(QStringLiteral("Cannot copy %1 to %2.").arg(ListPath, target));
                return;
            }
            modal::MsgBox(QStringLiteral("DRAVO files copied successully into directory:\r\n\r\n") + BaseDir,
                          modal::vbExclamation, kTitle);
        } else {
            // After a successful apply, Update/Dravo.lst under BaseDir is deleted; if it cannot
            // be, the window stays open and there is no restart.
            if (!MyKill(ChildOf(ChildOf(BaseDir, QStringLiteral("Update")), QStringLiteral("Dravo.lst")), &error)) {
                modal::MsgBox(error);
                return;
            }
            modal::MsgBox(QStringLiteral("Congratulations. Upgrade's done successully."), modal::vbExclamation, kTitle);
        }
    } else if (!result.refused.isEmpty()) {
        modal::MsgBox(result.refused, modal::vbExclamation);
    } else {
        modal::MsgBox(result.errors.join(QLatin1String("\r\n")) + QLatin1String("\r\n"), modal::vbExclamation);
    }
    // Reached after success or after a reported failure: the main program restarts unless
    // NoRestart is set, and the run ends.
    Restart();
    End();
}

void Form1::Fetch()
{
    // A list that was already fetched is shown for applying instead of fetching again, and the
    // session is kept for that.
    if (ExistsAt(m_session->updateFd(), ListName())) {
        NoRestart = true;
        UpdMode = 1;
        ShowList(m_session->Shown(ListName()));
        return;
    }
    // One update per run: the folder is free for others once this fetch has ended.
    const auto release = qScopeGuard([this] { m_session.reset(); });
    m_btn->setEnabled(false);
    QFont f = m_lst->font();
    f.setPointSize(10);
    m_lst->setFont(f);
    const FetchResult r = FetchUpdate(*m_session, [this](const QString &line) { AddLine(line); });
    switch (r.status) {
    case FetchResult::Refused:
    case FetchResult::NoStoreFile:
        modal::MsgBox(r.message);
        return;
    case FetchResult::NoStore:
        return;
    case FetchResult::NothingNew:
        AddLine(QStringLiteral(" New Updates not found. Good luck."));
        AddLine(QString());
        AddLine(QStringLiteral("Dizezov Avurud supports commands: COPY, DEL, EXEC"));
        return;
    case FetchResult::Incomplete:
        modal::MsgBox(QStringLiteral("Not all files of the update were received; it will be fetched again next time."),
                      modal::vbExclamation, QStringLiteral("Dravo-Master"));
        return;
    case FetchResult::Received:
        break;
    }
    modal::MsgBox(QStringLiteral("All files received."), modal::vbInformation, QStringLiteral("Dravo-Master"));
    // Inserted at the top, above the progress lines the fetch added.
    m_lst->insertItem(0, QStringLiteral(" New Updates received. Now you can exit all Talvo(s) instances and run Talvo anew."));
    m_lst->insertItem(1, QString());
    if (r.othersFound)
        m_lst->insertItem(2, QStringLiteral("!!! Dravo-Master found other Updates. Check it later."));
}

void Form1::Split()
{
    QString source;
    QString sizeText;
    std::function<QString(int)> name;
    if (UpdMode == 0 && !m_commandLine.isEmpty()) {
        m_btn->setEnabled(false);
        const QString cmd = m_commandLine;
        const qsizetype comma = cmd.indexOf(QLatin1Char(','));
        // "C:\x.zip,500000" gives the source "C:\x.zip" and the size "500000"; without a comma the
        // size is asked for.
        if (comma > 0) {
            source = cmd.left(comma);
            sizeText = cmd.mid(comma + 1);
        } else {
            source = cmd;
            sizeText = modal::InputBox(QStringLiteral("Input max size of file parts:"), QStringLiteral("Max bytes"),
                                       QStringLiteral("1000000"));
        }
        sizeText = sizeText.trimmed();
        // Fewer than two characters, a cancelled or empty input included and a one-digit size such
        // as "9" too, ends the run.
        if (sizeText.size() < 2) {
            End();
            return;
        }
        source = NativeSlashes(source);
        name = [source](int n) { return PartName(source, n); };
    } else {
        // Reached with no command line and also from the button in fetch mode: Tolmak.zip is cut
        // into parts of 199000 bytes named tolmak00.zip, tolmak01.zip and so on.
        source = ProgramFolder::file(QStringLiteral("Tolmak.zip"));
        sizeText = QStringLiteral("199000");
        const QString stem = ProgramFolder::path() + QStringLiteral("/tolmak");
        name = [stem](int n) { return stem + QStringLiteral("%1.zip").arg(n, 2, 10, QLatin1Char('0')); };
        if (!QFileInfo(source).isFile()) {
            modal::MsgBox(QStringLiteral("File not found: %1").arg(source));
            return;
        }
    }
    bool ok = false;
    // A size that is not a number is refused here; zero and negative sizes are refused by
    // SplitFile.
    const qint64 size = sizeText.toLongLong(&ok);
    if (!ok) {
        modal::MsgBox(QStringLiteral("The part size \"%1\" is not a whole number.").arg(sizeText));
        AddLine(QStringLiteral("Done."));
        return;
    }
    const SplitResult r = SplitFile(source, size, name, [this](const QString &part) { AddLine(part); });
    // Parts written before an error stay on disk, and "Done." is added either way.
    if (!r.error.isEmpty())
        modal::MsgBox(r.error);
    AddLine(QStringLiteral("Done."));
}

} // namespace vazi
