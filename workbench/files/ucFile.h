// One file-manager pane: the directory list, the file list and the details list, the toolbar, the filter and
// directory panels and the drop-down panels, all working on one state record (FileState). The rules live in
// the window-free modules beside it (DirWalker, ScanPattern, FileFilters, TreeText, CopyOneFile); this class
// wires them to its controls.
#pragma once
#include "workbench/files/DirWalker.h"
#include "workbench/files/FileCommandRunner.h"
#include "workbench/files/FileState.h"

#include <QLoggingCategory>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolButton;
class OperPanel;
class RowPanel;
class ucListBox;

Q_DECLARE_LOGGING_CATEGORY(lcFilePane)

namespace pictsheet {
class PictSheetView;
struct Thumb;
}
namespace showlaunch {
class SlideShow;
}

namespace panelstate {
// A panel-state file's text: the current directory, a line break, the listing unchanged.
QString Text(const QString &curDir, const QString &tree);
// False for a text without a line break (not a panel state).
bool Parse(const QString &text, QString &curDir, QString &tree);
} // namespace panelstate

// True for a file inside the program folder (links followed).
bool UnderProgramFolder(const QString &path);

class ucFile : public QWidget, private WalkHost {
    Q_OBJECT
public:
    explicit ucFile(QWidget *parent = nullptr);
    ~ucFile() override;

    qint32 iFileIndx = 0;
    FileState st;

    // ---- members the files window calls
    Q_INVOKABLE void Start();
    Q_INVOKABLE void SetDir(QString &text);
    Q_INVOKABLE void btnLin(bool on);

    // ---- pane services
    void OpenPath(const QString &rule);
    void AddLastDir(const QString &entry);
    void SetDetails(const QString &text);
    void SetDetPicture();
    void ShowInfoLine(const QString &text) override;
    void ExecOp(int op, bool flag);
    void FileAction(const QString &path);
    void OpenByType(const QString &path);
    void FitDetails();
    void frm_LostFocus();
    QString ScanDir(const QString &dir, int level);

    // ---- listing and filters
    void ApplyFilter(int mode);
    void RefineEmptyDirs(bool fromSaved);
    void cmdRefresh_Click();
    void cmbDrives_DropDown();
    void cmbDrives_Click();
    void cmbExt_DropDown();
    void cmbExt_Click();
    void cmbExt_KeyPress(int key);
    // The mounted file systems a user browses, each ending in "/": the root first.
    static QStringList BrowsableDrives();

    // ---- lists
    void FileSelected(bool fromClick);
    void Tmr1_Timer();
    void ucLeft_DblClick();
    void ucMast_DblClick();
    void ucDet_DblClick();
    void ucDet_Click();
    // The enlarged details view over the lists, or back.
    void ToggleDetails();
    // Copy (1), move (2) or delete (3) of the selected details lines, with its log.
    void DetailsCopyRun(int mode, const QString &proposal);
    // The details list's text came from the program itself (its own pages under the program folder): only such
    // text runs programs from its links without asking.
    bool bDetTrusted = true;
    void ShowDirPath();

    // ---- copy, move, delete and measure
    void CopyFiles();
    void MoveFiles();
    void CopySelected();
    void cmdDel_Click();
    void TreeOperation(const QString &dir);
    void CopyKeepingPath(const QString &src, const QString &dstRoot, const QString &hint);
    void ShowProgress(int kind);
    void StartAnimation(const QString &aviFile, int x, int y);
    void StopAnimation();
    // Sends a file or folder to the trash; false (the reason among the run's errors) when nothing went.
    bool RecycleFile(const QString &path);
    void ShowCopyItem(const QString &text);
    // The target folder of a copy (1), move (2) or compare (3; 0: the pane's copy state says which): the linked
    // partner's folder first, then the candidates; "" when nothing was chosen.
    QString ChooseTargetDir(bool filesMode, const QString &proposal, int transfer = 0);
    // Picks one of the candidate lines; the folder-choice script unless replaced.
    std::function<QString(const QString &candidates)> pickTarget;
    // The pane's own picker: the candidates and "Others..." in the pop-up menu.
    QString PickTargetFromMenu(const QString &candidates);
    // The chosen file lines: 0 transliterated names, 1 lengths and attributes with the disk figures, 2 full paths
    // (left in st.sOpFile), 3 find and replace in names, 4 the disk figures of a folder (left in st.sOpFile),
    // 5 added text.
    void CollectSelection(const QString &lines, int mode);
    void SaveCopyLink(const QString &src, const QString &dst);
    void CopyHistory();
    // ---- file comments
    // Mode 2 edits the comment of the given files (the selection when empty); any other mode hands them to the
    // DTS tool's MP3 information view.
    void CommentFiles(int mode, const QString &fileList);
    // ---- panel state, latest file, enlarged layout
    void PanelState();
    void LatestFile();
    void ToggleLayout();
    // ---- operations on chosen files (ucFileOps.cpp)
    Q_INVOKABLE QString GetFileName();
    Q_INVOKABLE QString GetPanDir();
    bool CopyFileChecked(const QString &src, const QString &dst);
    void ShowRecentFolders(const QString &kind);
    void SwitchOemMode();
    bool bOemMode = false;
    // The parameter prompt (frmSQLPr unless replaced): the "|label=value|" answer, "" when cancelled.
    std::function<QString(const QString &prompt)> paramPrompt;
    // ---- pane buttons and direct operations
    Q_INVOKABLE void ofRefresh();
    void NoteIcon(const QString &path);
    void DiskReport();
    // The report of one mounted file system: total, used and free space and its volume information.
    static QString DiskReportOf(const QString &root);
    void FileProperties();
    void ShowProperties(const QString &path);
    void ScanDirsOnly();
    void SystemInfo();
    void PrintFormats(const QString &path);
    void lvDir_Click();
    void LvFavr_Click();
    // Seams: starting a program (argument vector), the desktop's opening of a document, the text editor, the
    // properties window. Each defaults to the platform's.
    std::function<bool(const QString &program, const QStringList &arguments)> startProgram;
    std::function<bool(const QString &path)> shellOpen;
    std::function<bool(const QString &path)> textEditor;
    std::function<void(const QString &path)> showProperties;
    // Shows the log of a copy run (the master-detail dialog unless replaced).
    std::function<void(const QString &log)> showCopyLog;

    // ---- toolbar and panels
    void ToggleAllSub();
    void cmdUc_Click();
    // Opens a directory the user picks from the target candidates, at the refresh timer's next tick.
    void cmdOpen_Click();
    void cmdHist_Click();
    void cmdHistory_Click();
    void cmdFind_Click();
    void cmdCopy_Click();
    void cmdShow_Click();
    void RememberClicked(const QString &path, bool toIcons);
    void CopyPanelRow(bool release, double x, double y);
    void ShowPanelRow(bool release, double x, double y);
    void LvOper_Click();
    void OperPanelHit(int button, double x, double y);
    void RunOperItem(int k);

    // ---- keys and menus
    void KeyDown(int keyCode, int shift);
    void HelpMenu();
    void DriveMenu();

    // ---- commands, attributes and further functions (ucFileMore.cpp)
    void RunCommand(QString &cmd);
    void ChangeAttributes();
    void MoreFunctions();
    void txtInfo_KeyPress(int keyAscii, const QString &typed = QString());
    CommandEnv commandEnv = DefaultCommandEnv();
    // The wizard library's Command (LangObj); tests replace it.
    std::function<QString(const QString &)> wizardCommand;

    // ---- timers
    void tmr_Timer();
    void tmr2_Timer();
    // Opens a text (Chr(3) + path: a file) in the object editor tool window; the main window's unless replaced.
    std::function<void(const QString &text)> runDBEdit;

    // ---- picture sheet, preview, slide show and launcher (ucFilePict.cpp)
    // The picture cart shared by every pane: "/\: " + path + CR LF a file, newest last.
    static QString &FileCart();
    // Lays the sheet builder's sheet over the lists: its thumbnail list, one "path|left|top|width|height" line
    // (twips) with CR LF a picture.
    void ShowSheet(const QString &thumbList);
    void Pict_DblClick(int code); // iPictAct := code, then the sheet's action routine
    void Pict_KeyPress(int keyAscii);
    void cmdEnd_Click();
    void pic_DblClick();
    void tmrShow_Timer();
    void StopShow();
    void RunCollectedShow();
    void PlayShowOrMusic();
    void ShowCompanionText(const QString &path);
    // Starts the viewer with an argument vector after HelpViewerCmd's program and options.
    bool StartViewer(const QStringList &arguments);
    showlaunch::SlideShow &slideShow() { return *m_show; }
    // The show's parameter dialog (the parameter prompt unless replaced): its answer, "" for Cancel.
    std::function<QString(const QString &params)> showParams;

    // ---- clipboard, recode, cart, picture sheet builder and equal files (ucFileClip.cpp)
    // The clipboard menu for the list (paths one a line), or for the pane's chosen items when it is empty.
    void CopySelectedToClipboard(const QString &list);
    // Pastes the clipboard's files (or its text, one path a line) into the pane's folder; listOnly only lists
    // them into sPassedPaths.
    void PasteFilesFromClipboard(bool listOnly);
    // The open-file dialog of the command library in folder for files of extension (".crt"); "" when none.
    QString PickFileByDialog(const QString &folder, const QString &extension);
    void ClipboardActions(); // copy, paste or view the clipboard's files
    void RecodeFiles();
    // Mode 0 the cart menu, 1 add, 2 show the cart folders and the cart.
    void CartOperations(int mode);
    QString CartDirsPath() const;
    // Mode 0 the chosen files, 1 the details list's chosen lines under prefix, 2 the show script in sPassedPaths.
    void ShowPictureSheet(int mode, const QString &prefix);
    // Equal files among the details list's chosen lines under prefix.
    void CompareFiles(const QString &prefix);
    QString sPassedPaths; // the paths an operation works on, one a line
    QString sSheetMap;    // the last picture sheet's map
    bool bCartShown = false;

    // Seams: the pop-up menu (the shared menu dialog unless replaced) and the millisecond tick count.
    std::function<QString(const QString &items, bool mode)> popupMenu;
    std::function<qint64()> tickCount;
    // What the pane said "not in this build" for, newest last.
    QStringList unserved;

    // ---- controls
    ucListBox *ucMast = nullptr, *ucLeft = nullptr, *ucDet = nullptr;
    QLineEdit *txtInfo = nullptr;
    QToolButton *lvDir = nullptr, *lvRun = nullptr;
    QWidget *Image1 = nullptr;
    QToolButton *cmdPanel = nullptr, *cmdFind = nullptr, *lvUpHist = nullptr, *cmdDel = nullptr, *cmdRefresh = nullptr,
                *cmdCopy = nullptr, *cmdOEM = nullptr, *cmdShow = nullptr, *cmdUc = nullptr, *cmdRun = nullptr,
                *cmdEditor = nullptr;
    QToolButton *LvOper = nullptr, *LvFlt = nullptr, *LvDir1 = nullptr;
    QComboBox *cmbExt = nullptr;
    QFrame *Frame4 = nullptr;
    QPushButton *cmdOpen = nullptr, *cmdFvr = nullptr, *LvFavr = nullptr, *cmdHist = nullptr, *cmdHistory = nullptr,
                *LvProject = nullptr;
    QComboBox *cmbDrives = nullptr;
    QFrame *Frame1 = nullptr;
    QComboBox *cmbFilter = nullptr;
    QCheckBox *chkAll = nullptr;
    QPushButton *LvFilter = nullptr;
    OperPanel *frm = nullptr;
    RowPanel *Frame2 = nullptr, *Frame3 = nullptr;
    QFrame *Frame = nullptr; // picture preview over the details list
    QLabel *pic = nullptr, *img = nullptr;
    QFrame *frmCancel = nullptr;
    QPushButton *cmdCncl = nullptr;
    QLabel *lblCan = nullptr;
    QLabel *lblCaption = nullptr, *lblAnim = nullptr, *lblItem = nullptr;
    qint32 hAnim = 0;
    QTimer *tmr = nullptr, *Tmr1 = nullptr, *tmr2 = nullptr, *tmrShow = nullptr;
    pictsheet::PictSheetView *Pict = nullptr;
    QScrollBar *vs = nullptr;
    QPushButton *cmdEnd = nullptr;
    QString cmdEndTag = QStringLiteral("0");
    QLabel *img1 = nullptr; // covers the preview while it is enlarged
    QLabel *Pict1 = nullptr; // a picture being worked on: a sheet's newest one, a web picture
    QMenu *mnuPicUp = nullptr;
    QString tmrTag = QStringLiteral("0"), tmr1Tag, tmr2Tag, cmdUcTag = QStringLiteral("0");
    qint64 iSwitchTick = 0;
    QString sMastChain;

signals:
    void ChgDir(QString &dir);
    void SwitchPan();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ucFileClip.cpp
    QString wizard(const QString &command);
    QStringList chosenFolders();
    bool MakeWebPicture(const QString &src, const QImage &drawn, int count);
    void showCart(const QString &text);
    void addToCart();
    void extendSheet(const QString &map);
    // The sheet's newest picture in the preview box on the cancel frame, its thumbnail handed to the sheet.
    void showPreview(const pictsheet::Thumb &thumb, double ratio, const QString &placeholder, bool first);
    void buildControls();
    void layoutControls();
    void notInThisBuild(const QString &what);
    QString menu(const QString &items, bool mode = false);
    void setActiveList(int n);
    void showMast(const QString &text);
    void rebuildMastFromTree();
    void openCurrentLeftLine();
    QString currentLeftLine() const;
    void resetExtCombo();
    void showFilterPanel();
    void showDirPanel();
    // WalkHost
    void DoEvents() override;
    void SetMastText(const QString &text) override;
    void CountHit() override;
    bool CancelPanelVisible() const override;
    void Message(const QString &text) override;
    void ShowError(const QString &text) override;
    QString BuiltinLinks() override;
    QString PopupMenu(const QString &items) override;
    bool DeleteFile(const QString &path) override;
    void sizeReport();
    void notifyOtherPane();
    void followLink(const QString &target);
    void openDetailsFolder(const QString &line, const QString &noted = QString());
    void detailsFileMenu(const QString &path, const QString &base);
    void detailsQuestion(const QString &line);
    bool confirmRun(const QString &command);
    QString detailsBase() const;
    bool StartFile(const QString &program, const QStringList &arguments);
    void ShellOpenFile(const QString &path, bool fromProgram);
    void ShowFile(const QString &path, int mode);
    void ShowPreview(const QString &path);
    QImage m_preview;
    void finishDel(bool refresh, const QList<int> &removals, int keepLine, int extPos);
    void cleanUpDel();
    void reportRunErrors();
    QString m_runErrors; // failures of the current copy, move or delete run, one line each
    class QMovie *m_movie = nullptr;

    void openInEditor(const QString &text);
    // ucFilePict.cpp
    void buildPict();
    void placeSheet(); // the sheet, its bar and the close button over the lists
    bool pictEvent(QObject *watched, QEvent *event);
    void barMoved(int value);
    void startShow(int c, const QString &extension);
    void playMusic(const QString &numbers);
    std::unique_ptr<showlaunch::SlideShow> m_show;

    // ucFileOps.cpp
    QString itemFolder();
    QString askParams(const QString &prompt);
    QString fullPathOfLine(int n);
    QString pickTargetByScript(const QString &list);
    bool renameOne(const QString &folder, const QString &oldName, const QString &newName);
    void opSameNamed();
    void opRename(bool fromKeyboard);
    void opOpenWith(const QString &path);
    void opConcatenate(bool analyzer);
    void opAnalyzer();
    void opSplit();
    void opCompare();
    void opViewAs();
    void opSort(int code);
    void opMeasure();
    void opListMenu(int code);
    void playMusicList(const QString &list);
    void processChosen(const QString &lines, int mode);

    // ucFileMore.cpp
    void wireMore();
    QString entryDir();
    QStringList selectedPaths();
    void showPath(const QString &path, bool modeOne);
    void commandFailed(const QString &command, const QString &error);
    void moreFailed();
    QString compareTargetDir();
    void compareWithDir();
    void snapshot(bool compare);
    void searchList(bool fromClipboard);
    void zipCurrentFile();
    void checkHtmlTags();

    bool m_extFilled = false;
};
