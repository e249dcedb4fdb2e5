// The shared module of Talvo: the state every window of the main program reads and writes directly, the settings
// file, temporary file names, the common error report, and the shell's names for the text-file routines.
// One user-interface thread uses all of it; nothing is locked.
#pragma once
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

Q_DECLARE_LOGGING_CATEGORY(lcShell)

namespace RURereza {

// ---- settings and the environment
extern QString ErrStage;         // step in progress, put before the error description by ShowError
extern QString CommandLine;      // the program's command line as received
extern QString UserName;         // the logged-on user's name
extern QString AnalyzerMode;     // setting ANALYZER:
extern QString PicturesDir;      // "\Pictures\" or a gallery theme folder under it
extern QString TsqlFunctions;    // function names, one a line, from a template file
extern QString BreakWidth;       // setting BREAKWIDTH:, normalised at start-up
extern QString SavedLogins;      // saved-connection list as read from the saved-login store
extern QString ColorScheme;      // setting CSCHEMA:
extern QString TempDir;          // folder for temporary files, ending in a separator
extern QString HelpViewerCmd;    // command prefix of every start of the help viewer
extern bool StartMaximized;      // setting WSTATE: is "Maximized"
extern bool StartupDone;         // the one-time start-up steps have begun
extern QString EditorFont;       // setting EDITOR_FONT:, cached by ReadSetting
extern QString LvPathCache;      // the wizard library's program folder, cached
extern qint64 LoadedCursor;      // cursor loaded by SetAniCursor, 0 when none
extern qint64 SavedClassCursor;  // the window's cursor before the first SetAniCursor

// ---- the connection and the catalogue
extern QString ConnectString;    // connection string of the explorer's connection
extern QString CurServer;
extern QString CurDatabase;      // for Oracle: the user or schema
extern QString ServerVersion;    // "7" after every LoadProfile; the explorer's version text
extern QString ProfileText;      // whole text of the loaded profile
extern QString ProfileKind;      // name of the loaded profile; "ORACLE" or "MSSQL" for a connection
extern QString ProfileKey;       // connection for which SetConnectParams last chose a profile
extern QString StartProfile;     // profile named on the command line
extern QString OwnerFilter;      // Oracle owner the catalogue queries are limited to; "" for none
extern QString ConnPassword;     // password typed when the explorer connected (never logged or shown)
extern QString ExplorerServer;   // server of the explorer's last successful connect
extern QString ExplorerDatabase; // database of the explorer's last successful connect
extern QString CatalogResult;    // result text of the catalogue routines; a general text buffer
extern bool ListNoCount;         // QueryToList writes no count line once this is set
extern QString ProcListText;     // the explorer's procedure list without its Oracle mark-up
extern QString TableListText;    // the explorer's table list
extern QString ProcListCache;    // cached procedure list shared by the explorer and the chooser
extern bool ListsReloaded;       // the explorer reloaded its procedure or table list
extern qint64 BatchSaveMode;     // 1 for a save-and-stop run started by "DBSave:"

// ---- hand-overs between windows
extern QString PendingParam;     // text for the tool window opened or raised next
extern bool TabSwitching;        // the main window is raising a tool window by its tab
extern qint64 ExplorerStartCode; // what the explorer's start timer does next (1 to 5)
extern QString OpenObjectKind;   // "Trigger" or a view's CREATE header for the editor to open
extern QString NotesText;        // the user's notes, newest first, one a line
extern QString RecentChoices;    // recent picks of the chooser, one a line
extern bool ChooserActive;       // the chooser dialog is choosing
extern QString ChooserListText;  // text of the chooser's detail list
extern QString SearchHistory;    // search texts of the search dialog, one a line
extern QString HelpPageFile;     // help page to open next
extern QString QueryFile;        // query file to open next
extern QString FileDirList;      // folders for the file manager, one a line
extern QString PickedFiles;      // the file manager's picked picture entries
extern QObject *LangObj;         // the wizard library's clsAction, created once at first use
extern QVariant LangCtx;         // second argument of every LangObj Command call; stays empty

// ---- the picture gallery and window positions
extern QString GalleryIndex;
extern QString GalleryIndexCopy;
extern qint32 GalleryMode;       // 1 music, 2 pictures
extern QString GalleryList[3];   // per medium (1, 2): items of the current folder, one a line
extern qint32 GalleryPos[3];     // per medium (1, 2): position of the next item in GalleryList
extern qint64 GalleryShuffled;   // 1 once the built-in picture picker made its random skip
extern bool DefaultPictureShown;
extern qint64 ChooserLeft;       // the chooser dialog's window position (twips) and state
extern qint64 ChooserTop;
extern qint64 ChooserState;     // 1 normal, 3 maximized, 0 never placed
extern qint64 ChooserWidth;     // the chooser's normal size (twips), kept for the program's life
extern qint64 ChooserHeight;
extern bool WrapInsert;         // the editor wraps a comma list the chooser hands back

// Puts every variable back to its start value (empty, 0, False, nothing). LangObj is only forgotten, not
// deleted: its owner releases it.
void ResetSharedState();

// ---- settings
// The value of key in "\Settings\Settings.txt": the text after the first occurrence of the key anywhere in the
// file (any case), leading blanks removed, up to the line break. "" when the file or the key is missing. Fills
// EditorFont on the way while it holds fewer than 3 characters.
QString ReadSetting(const QString &key);

// The help viewer's program and arguments: HelpViewerCmd read as a command line, then the given arguments, each
// one argument whatever it holds. Empty when no viewer is set.
QStringList HelpViewerCommand(const QStringList &arguments);
// Starts the help viewer on those arguments (minimized with focus); false when there is none or it cannot start.
bool StartHelpViewer(const QStringList &arguments);

// TempDir & name.
QString TmpFile(const QString &name);

// The common error report: ErrStage, a blank and the description, with an OK button and the program's title.
void ShowError(const QString &description);

// Hands the settings the shared controls read (colour scheme, picture folder) to the list and editor controls;
// called whenever the shell changes them.
void PublishControlSettings();

// Windows family tests, answered for this platform: it is of the NT family, never Windows 98 or ME.
bool IsWin98();
bool IsWinNT();

// ---- the shell's names for the text-file routines (platform/text/TextFiles.h)
void GetFileText(const QString &path, QString &text);
void PutFileText(const QString &path, const QString &text);
void DelFile(const QString &path);
QString NormalizeCRLF(const QString &text);
// One log entry; the server field is CurServer. Passwords in the three texts are not written.
void WriteLog(const QString &entry, const QString &detail, const QString &extra);

} // namespace RURereza
