/*
 * Defines the shared variables the header declares, plus the helpers around them: reading the
 * settings file, starting the help viewer, the error report, and wrappers that turn text-file
 * errors into log lines. A static object gives the text-file layer its log context when the
 * program loads. PublishControlSettings pushes the current colour scheme, picture folder and
 * dialog hooks to the controls.
 */
#include "workbench/shell/RURereza.h"

#include "controls/editor/HostSettings.h"
#include "controls/listbox/Interaction.h"
#include "controls/ucListBox.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/dialogs/frmTag.h"
#include "controls/editor/TagAssist.h"

#include "platform/ProgramFolder.h"
#include "workbench/shell/clFunc.h"
#include "platform/data/ConnectionString.h"
#include "platform/modal/Modal.h"
#include "platform/system/Process.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"

#include <QApplication>
#include <QFileInfo>

Q_LOGGING_CATEGORY(lcShell, "talvo.shell")

using namespace vb;

namespace RURereza {

QString ErrStage;
QString CommandLine;
QString UserName;
QString AnalyzerMode;
QString PicturesDir;
QString TsqlFunctions;
QString BreakWidth;
QString SavedLogins;
QString ColorScheme;
QString TempDir;
QString HelpViewerCmd;
bool StartMaximized = false;
bool StartupDone = false;
QString EditorFont;
QString LvPathCache;
qint64 LoadedCursor = 0;
qint64 SavedClassCursor = 0;

QString ConnectString;
QString CurServer;
QString CurDatabase;
QString ServerVersion;
QString ProfileText;
QString ProfileKind;
QString ProfileKey;
QString StartProfile;
QString OwnerFilter;
QString ConnPassword;
QString ExplorerServer;
QString ExplorerDatabase;
QString CatalogResult;
bool ListNoCount = false;
QString ProcListText;
QString TableListText;
QString ProcListCache;
bool ListsReloaded = false;
qint64 BatchSaveMode = 0;

QString PendingParam;
bool TabSwitching = false;
qint64 ExplorerStartCode = 0;
QString OpenObjectKind;
QString NotesText;
QString RecentChoices;
bool ChooserActive = false;
QString ChooserListText;
QString SearchHistory;
QString HelpPageFile;
QString QueryFile;
QString FileDirList;
QString PickedFiles;
QObject *LangObj = nullptr;
QVariant LangCtx;

QString GalleryIndex;
QString GalleryIndexCopy;
qint32 GalleryMode = 0;
QString GalleryList[3];
qint32 GalleryPos[3] = {0, 0, 0};
qint64 GalleryShuffled = 0;
bool DefaultPictureShown = false;
qint64 ChooserLeft = 0;
qint64 ChooserTop = 0;
qint64 ChooserState = 0;
qint64 ChooserWidth = 0;
qint64 ChooserHeight = 0;
bool WrapInsert = false;

namespace {

// The log names the current server and reports through the common error report.
struct LogContextInstaller {
    // This runs during static initialisation, before main. Both lambdas read the shared state at
    // each call, so a log entry names the server current when it is written, and errors go through
    // ShowError with ErrStage in front.
    LogContextInstaller()
    {
        textfiles::SetLogContext({[] { return CurServer; }, [](const QString &d) { ShowError(d); }});
    }
} logContextInstaller;

} // namespace

void ResetSharedState()
{
    // A variable added to the shared set must also be added to one of these lists, or it survives
    // a reset.
    for (QString *s : {&ErrStage, &CommandLine, &UserName, &AnalyzerMode, &PicturesDir, &TsqlFunctions,
                       &BreakWidth, &SavedLogins, &ColorScheme, &TempDir, &HelpViewerCmd, &EditorFont,
                       &LvPathCache, &ConnectString, &CurServer, &CurDatabase, &ServerVersion, &ProfileText,
                       &ProfileKind, &ProfileKey, &StartProfile, &OwnerFilter, &ConnPassword, &ExplorerServer,
                       &ExplorerDatabase, &CatalogResult, &ProcListText, &TableListText, &ProcListCache,
                       &PendingParam, &OpenObjectKind, &NotesText, &RecentChoices, &ChooserListText,
                       &SearchHistory, &HelpPageFile, &QueryFile, &FileDirList, &PickedFiles, &GalleryIndex,
                       &GalleryIndexCopy, &GalleryList[0], &GalleryList[1], &GalleryList[2]})
        s->clear();
    for (bool *b : {&StartMaximized, &StartupDone, &ListNoCount, &ListsReloaded, &TabSwitching, &ChooserActive,
                    &DefaultPictureShown, &WrapInsert})
        *b = false;
    for (qint64 *n : {&LoadedCursor, &SavedClassCursor, &BatchSaveMode, &ExplorerStartCode, &GalleryShuffled,
                      &ChooserLeft, &ChooserTop, &ChooserState, &ChooserWidth, &ChooserHeight})
        *n = 0;
    GalleryMode = 0;
    GalleryPos[0] = GalleryPos[1] = GalleryPos[2] = 0;
    LangObj = nullptr;
    LangCtx = QVariant();
}

QStringList HelpViewerCommand(const QStringList &arguments)
{
    QStringList command = sys::SplitCommandLine(HelpViewerCmd);
    if (command.isEmpty())
        return command;
    return command + arguments;
}

bool StartHelpViewer(const QStringList &arguments)
{
    const QStringList command = HelpViewerCommand(arguments);
    if (command.isEmpty())
        return false;
    QString error;
    // StartProgram returns a process id; any value above 0 counts as started, and the reason for a
    // failure is dropped.
    return sys::StartProgram(command.first(), command.mid(1), sys::vbMinimizedFocus, &error) > 0;
}

QString ReadSetting(const QString &key)
{
    const QString path = ProgramFolder::file(QStringLiteral("Settings/Settings.txt"));
    if (!QFileInfo(path).isFile())
        return QString();
    QString text;
    QString error;
    if (!textfiles::GetFileText(path, text, &error)) {
        qCWarning(lcShell) << "settings file not read:" << error;
        return QString();
    }
    if (Len(text) < 4)
        return QString();
    // The extra CR LF gives a key on the last line a break to stop at; without it InStr would find
    // none.
    text += vbCrLf;

    // This runs on every call while EditorFont is short, whatever key is asked for; 12 is the
    // length of "EDITOR_FONT:".
    if (Len(EditorFont) < 3) {
        const int p = InStr(text, QStringLiteral("EDITOR_FONT:"), vbTextCompare);
        if (p > 0) {
            QString font = Trim(Mid(text, p + 12));
            font = Left(font, InStr(font, vbCrLf) - 1);
            EditorFont = Trim(font);
        }
    }

    // First occurrence anywhere, also inside another line; compared without regard to case.
    const int p = InStr(text, key, vbTextCompare);
    if (p == 0)
        return QString();
    // Only leading blanks are removed; trailing ones stay. With "CSCHEMA: Dark\r\n" and key
    // "CSCHEMA:", p is 1, the rest from 9 is " Dark\r\n", and the result is "Dark".
    const QString rest = LTrim(Mid(text, p + Len(key)));
    return Left(rest, InStr(rest, vbCrLf) - 1);
}

QString TmpFile(const QString &name)
{
    return TempDir + name;
}

void ShowError(const QString &description)
{
    // Masking happens after joining, so a password in ErrStage is hidden as well as one in the
    // description; the log gets the same masked text.
    const QString text = ado::MaskPasswords(ErrStage + QLatin1Char(' ') + description);
    qCWarning(lcShell) << "error:" << text;
    modal::MsgBox(text, modal::vbOKOnly, QStringLiteral("Talvo"));
}

bool IsWin98()
{
    return false;
}

bool IsWinNT()
{
    return true;
}

// Errors are only logged, and text is left as the text-file routine leaves it on failure.
void GetFileText(const QString &path, QString &text)
{
    QString error;
    if (!textfiles::GetFileText(path, text, &error))
        qCWarning(lcShell) << "file not read:" << path << error;
}

void PutFileText(const QString &path, const QString &text)
{
    QString error;
    if (!textfiles::PutFileText(path, text, &error))
        qCWarning(lcShell) << "file not written:" << path << error;
}

void DelFile(const QString &path)
{
    textfiles::DelFile(path);
}

QString NormalizeCRLF(const QString &text)
{
    return textfiles::NormalizeCRLF(text);
}

void WriteLog(const QString &entry, const QString &detail, const QString &extra)
{
    // Each of the three texts is masked on its own before the text-file log writes it.
    textfiles::WriteLog(ado::MaskPasswords(entry), ado::MaskPasswords(detail), ado::MaskPasswords(extra));
}

void PublishControlSettings()
{
    editor::SetColorSchemeSetting(ColorScheme);
    editor::SetPicturesDir(PicturesDir);
    ucListBox::setPicturesDir(PicturesDir);
    // Each conversion runs through a new clFunc.
    ucListBox::setHtmlConverter([](const QString &html) { return clFunc().ofHtml(html); });
    // The list's look-up of a whole text opens the workbench's detail dialog.
    listbox::Services().showDetail = &ShowWholeText;
    // The editor's tag key opens the workbench's tag form.
    editor::TagDialogService() = [](QString &sParm, QString &sDef, QString &sDir) {
        // The form is parented to whichever window is active when the key is pressed, and Display
        // works on the three strings the editor passes by reference.
        frmTag form(QApplication::activeWindow());
        form.Display(sParm, sDef, sDir);
    };
}

} // namespace RURereza
