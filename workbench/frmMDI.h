// The main window of Talvo: a multiple-document frame whose children are the tool-window containers. Its Load
// runs the start-up of the workbench (update hand-over, gallery, saved logins and actions, the connection from the
// command line or the settings, the update folder, the settings, the tool bar and the explorer); closing it closes
// every tool window. It opens tool windows of the ten kinds, raises open ones, and hands them requests through the
// shared PendingParam.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;
class clLoadedObjCollection;
class frmContainer;

class frmMDI : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMDI(QWidget *parent = nullptr);
    ~frmMDI() override;

    // The program's main window, nullptr while there is none.
    static frmMDI *Instance();

    // ---- start-up and shutdown
    // The command line as the program received it (its arguments joined by blanks). Set before Form_Load.
    void setCommandLineText(const QString &commandLine) { m_commandLine = commandLine; }
    enum class LoadResult { Running, EndProgram };
    // The start-up sequence. EndProgram: an update was handed to the updater and the program is to end at once,
    // without showing its window.
    LoadResult Form_Load();
    // True while the start-up runs; the window then refuses to close.
    bool Loading() const { return m_loading; }

    // ---- tool windows
    void MDIAddForm(qint16 kind, const QString &caption, bool open, bool raise);
    void RunFavr(const QString &text);
    void RunNelgar(const QString &text);
    void RunDBGrid(const QString &text);
    void RunVwCode(const QString &text);
    void RunFiles(const QString &text);
    void RunExplore(const QString &text);
    void RunDBEdit(const QString &text);
    void MoreEdit();
    void MoreGrid();
    // Brings the kind's window to the front and shows its inner tab n (counted from 1).
    void Set_Tab(qint16 kind, qint32 n);
    // The text information of every open tool window, in registry order.
    QString EnumObj();
    // Check marks of the pop-up menu and task-bar bands follow the open tool windows.
    void UpdateControlState();
    // Opens or raises kind k the way its menu item does.
    void OpenKind(int kind);

    // The registry of open tool windows (nullptr before start-up creates it).
    clLoadedObjCollection *Registry() const { return m_registry.get(); }
    frmContainer *ContainerOf(int kind) const;
    QMdiArea *MdiArea() const { return m_mdiArea; }

    // Debounce of the command buttons: false for a click within one second of the previous one.
    bool ClickAllowed();
    // The millisecond clock ClickAllowed reads (the system's tick count unless replaced).
    static void setTickSource(std::function<quint32()> source);

    // How the records of the saved-login store are read: each record is appended to SavedLogins followed by
    // Chr(0). The store's own reader unless replaced.
    using SavedLoginReader = std::function<QStringList(const QString &storePath)>;
    static void setSavedLoginReader(SavedLoginReader reader);

    // Controls other windows and tests reach.
    QComboBox *ActionBox() const { return m_cboEvent; }
    QMenu *PopupMenu() const { return m_mnuPopUp; }
    QAction *KindMenuItem(int kind) const;
    QLabel *TaskLabel(int index) const;
    bool BandVisible(int band) const;
    QToolButton *Button(const QString &name) const;

    // Starts a second Talvo on the current connection.
    void cmdNew_Click();

    // ---- command surface
    // One numbered shell command of the container menus (1 to 17; any other does nothing).
    void mnu_Executer(qint32 index);
    // Writes the window layout of the open tool windows to the registry stand-in ("Talvo", "Setting").
    void SaveAdminSetting();
    void cmdMap_Click();
    void cmdLang_Click();
    void cmdScript_Click();
    void cmdProp_Click();
    void cmdAbout_Click();
    void cmdInet_Click();
    void cmdMusic_Click();
    void cmdPict_Click();
    void cmdMusList_Click();
    // The gallery command: the next item of the current medium, or the play-list menu.
    void GalleryCommand();
    bool PictureRequest = false;
    qint32 PlayListRequest = 0;
    // A folder the user chose for a medium (1 music, 2 pictures), in place of the theme's own.
    QString &ChosenFolder(int medium) { return LastDir[medium]; }
    // Shows the container's menus in the menu bar while it is the active child.
    void showContainerMenus(frmContainer *container);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct StartupError {
        QString description;
    };

    void buildWindow();
    void loadSteps();
    bool oneTimeSteps();
    void parseCommandLine(const QString &commandLine);
    bool updateCheck();
    void replaceUpdater();
    void applySettings();
    void InitCommonVars();
    void GetLstMenu();
    void PrepareGallery();
    void CoolBarPrepare();
    void prepareTempDir();
    void Form_Unload();
    void showMainWindow();

    void onSubWindowActivated(QMdiSubWindow *window);
    void raiseContainer(frmContainer *container);
    QPoint newWindowPosition(const QSize &size) const;
    void laCmd_Click(int index);
    void cboEvent_Click();
    void showPopup(const QPoint &globalPos);
    void kindButton_Click(int kind);
    void buildCommandButtons();
    void buildFileAndVersionMenus();
    void galleryPlay(const QString &base, int skip);
    void galleryMenu(const QString &base);
    void galleryThemeWizard(const QString &base);
    void gallerySaveList(const QString &base);

    QString m_commandLine;
    bool m_loading = false;
    std::unique_ptr<clLoadedObjCollection> m_registry;
    QString LastDir[3];
    quint32 LastClickTick = 0;
    bool m_clickSeen = false;
    QPointer<frmContainer> m_lastActivated;
    bool m_coolbarPrepared = false;
    bool m_waitCursor = false;

    QMdiArea *m_mdiArea = nullptr;
    QToolBar *m_toolBar = nullptr;
    QComboBox *m_cboEvent = nullptr;
    QFrame *m_fraEvent = nullptr;
    QFrame *m_cbCoolbar = nullptr;
    QList<QFrame *> m_bands;
    QList<QLabel *> m_laCmd;
    QMenu *m_mnuPopUp = nullptr;
    QList<QAction *> m_kindItems;
    QMenu *m_mWindow = nullptr;
    QList<QPointer<QAction>> m_containerMenus; // the active container's menus, shown in the menu bar
};
