// The database explorer (tool kind 0, "Talvo.ucExplore"): one connection of its own, the procedure list, the
// table list (tables and views, views, triggers or sequences) and the text pane with the details of the object
// opened last, a toolbar, the list snapshots and the object history. The rules it follows live in the
// window-free modules beside it (ExplorerConnect, ExplorerWizard, ExplorerLists, ExplorerDetails,
// ObjectHistory, ListSnapshots); this class wires them to its controls.
#pragma once
#include "platform/data/Ado.h"
#include "workbench/explorer/ListSnapshots.h"
#include "workbench/explorer/ObjectHistory.h"
#include "workbench/explorer/TextSearch.h"

#include <QLoggingCategory>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolBar;
class QToolButton;
class ucListBox;

Q_DECLARE_LOGGING_CATEGORY(lcExplorer)

class ucExplore : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint32 gWdt READ gWdtValue)

public:
    explicit ucExplore(QWidget *parent = nullptr);
    ~ucExplore() override;

    // ---- members the shell calls by name
    qint32 gWdtValue() const { return gWdt; }
    Q_INVOKABLE void Start();
    Q_INVOKABLE void Set_Focus();
    Q_INVOKABLE void FindObject(QString &name);
    Q_INVOKABLE void ofWnd(qint32 &w);
    Q_INVOKABLE void PutDBParams();
    Q_INVOKABLE void SetCaption(QString &server, QString &database);
    Q_INVOKABLE void ofMenu(qint32 &n);
    void Tmr1_Timer();

    // Where the explorer opens other tool windows: the object editor, the grid, the text viewer, the help-page
    // and the application-queries panes. The main window's RunDBEdit, RunDBGrid, RunVwCode, RunNelgar and RunFavr
    // unless replaced.
    enum class Tool { Editor, Grid, Viewer, Help, Favr };
    using Opener = std::function<void(Tool tool, const QString &text)>;
    static void setOpener(Opener opener);

    // ---- connection
    void ChangeConnection(const QString &text);
    void ConnectOnShow();
    void SaveRecentConnection();
    void LoadConnectionIcon();

    // ---- wizard hooks
    void RunRunnerWizard(const QString &extra);
    // The Check command: the naming-convention checker on this database; its answer finds an object or runs.
    void CheckObjectNames();
    void RunFavouritesWizard();
    void CheckClipboardProject(const QString &previous);
    void RunSaveProcHook();

    // ---- lists
    void LoadProcList(QString &filter);
    void LoadBothLists();
    void LoadTriggerList(bool show);
    void RefreshProcList();
    void SnapshotLists(int &stepBack);
    void SetTextPaneMode();
    void optTables_Click();
    void optViews_Click();
    void optTriggers_Click();
    void optSeq_Click();
    void cmdTbls_Click();

    // ---- navigation and toolbar
    void ToolbarClick(const QString &key);
    void ToolbarDropDown(const QString &key);
    void ToolbarMenuClick(const QString &buttonKey, int index, const QString &itemKey);
    void AddToHistory(bool &added);
    void HistoryPrevious();
    void HistoryNext();
    void RestoreSnapshot();
    void cmdPrev_Click();
    void cmdBack_Click();
    void ShowInFileViewer(bool check);
    void ToggleListHeight();

    // ---- details
    void ucProc_DblClick();
    void ucTable_DblClick();
    bool IsViewName(const QString &name) const;
    void GoToObject(const QString &word);
    void cmdOpen_Click();
    void lblOpen_DblClick();
    void chkMax_Click();
    void LogOpenedObject();

    // ---- acting on the selected object
    void OpenObject();
    void OpenNewEditor();
    void OpenNewGrid();
    void OpenAppQueries();
    void ViewObjectCode();
    void ShowObjectHelp();
    void DebugObject();
    // False drops, True renames; a failing statement is reported and the lists stay as they are.
    void DropOrRename(bool rename);

    // ---- search in object texts
    // The Find command: the find dialog, then the search of its answer.
    void FindInTexts();
    // Searches the object texts for query (Chr(1) first when it comes from the find dialog, "*" then searches
    // the clipboard's words); options: 10 for a report plus 1 for whole words.
    void SearchTexts(QString query, qint32 options, bool keepComments);
    // A list's request to search the texts for one word: whole words, no report, comments skipped.
    void searchWord(const QString &word);

    // ---- state read by the shell's neighbours and the tests
    QString Server() const { return mServer; }
    QString DataBase() const { return mDataBase; }
    QString Connect() const { return mConnect; }
    QString Kind() const { return mKind; }
    QString Version() const { return mVersion; }
    bool Connected() const { return mConn.State() == 1; }
    // The explorer's connection (a handle on the same connection).
    ado::Connection Conn() const { return mConn; }
    bool Unloaded() const { return m_unloaded; }
    QString ParentCaption() const;
    QString TableListCache() const { return mTableList; }
    QString ProcListCacheText() const { return mProcList; }
    const explorer::ObjectHistory &History() const { return m_history; }
    const explorer::ListSnapshots &Snapshots() const { return m_snaps; }
    int QueryCount() const { return m_queries; }

    ucListBox *ucProc = nullptr;
    ucListBox *ucTable = nullptr;
    ucListBox *ucText = nullptr;
    QLabel *lblProc = nullptr;
    QLabel *lblOpen = nullptr;
    QPushButton *cmdOpen = nullptr;
    QPushButton *cmdSeq = nullptr;
    QPushButton *cmdTrig = nullptr;
    QPushButton *cmdViews = nullptr;
    QPushButton *cmdTbls = nullptr;
    QRadioButton *optTables = nullptr;
    QRadioButton *optViews = nullptr;
    QRadioButton *optTriggers = nullptr;
    QRadioButton *optSeq = nullptr;
    QFrame *frm = nullptr;
    QRadioButton *optProc = nullptr;
    QRadioButton *optPack = nullptr;
    QCheckBox *chkMax = nullptr;
    QPushButton *cmdBack = nullptr;
    QPushButton *cmdPrev = nullptr;
    QFrame *Frame = nullptr;
    QPushButton *cmdCancel = nullptr;
    QToolBar *tlbr = nullptr;
    QTimer *Tmr1 = nullptr;
    QTimer *tmr = nullptr;
    QToolButton *ToolButton(const QString &key) const;
    QMenu *ToolMenu(const QString &key) const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildToolbar();
    void wireLists();
    void Initialize();
    void Resize();
    void SetButtonColors();
    void ShowPanePicture();
    void UnloadParent();
    QWidget *ParentForm() const;
    void setToolEnabled(const QString &key, bool enabled);
    bool toolEnabled(const QString &key) const;
    void openIn(Tool tool, const QString &text);
    // Runs a catalogue query; counts queries for the caching rules.
    bool queryToList(const QString &sql, QString *error = nullptr);
    bool tableList(const QString &type, QString *error = nullptr);
    bool readTablesKind();
    void showProcList();
    QString wizard(const QString &command);
    void showDetailsText(const QString &text);
    void OpenHistoryEntry(const QString &caption, int line);
    int snapshotMode() const;
    QString listText(const ucListBox *list) const;
    QString currentLine(const ucListBox *list) const;
    ucListBox *activeList() const;
    QString selectedObject(ucListBox *list) const;
    QString shownObjectName() const;
    bool runStatement(const QString &sql);
    void setListHeights(double h);
    void showKindOption(QRadioButton *kind);
    enum class SearchPhase { Procedures, Triggers, Views };
    // What one search carries from list to list.
    struct SearchRun {
        explorer::SearchQuery query;
        bool whole = false;
        bool report = false;
        bool keepComments = true;
        bool clipboard = false;
        bool selection = false;
        QStringList words;
        QString caption;
        QString reportText;
        int hits = 0;
    };
    void scanNames(const QString &names, SearchPhase phase, SearchRun &run);

    // module variables
    qint32 gWdt = 0;
    QString mConnect;
    QString mServer;
    QString mDataBase;
    QString mVersion;
    QString mKind;
    ado::Connection mConn;
    int mShown = 0;
    bool mHosted = false;
    bool mBusy = false;
    bool mInWizard = false;
    bool mSkipDblClick = false;
    bool mFoundView = false;
    int mPendingKind = 0;
    QString mPendingName;
    int mPendingLine = 0;
    double mSavedTextTop = 0;
    explorer::ObjectHistory m_history;
    explorer::ListSnapshots m_snaps;
    bool mSearchRunning = false;
    QString mFindHistory;
    QString mOwnerList;
    QString mProcList;
    QString mTableList;

    QPixmap m_texture;
    bool m_unloaded = false;
    bool m_started = false;     // the container has called Start
    bool m_showPending = false; // shown inside a container before its Start
    bool m_showSeen = false;    // the first Show (the one that connects) has come
    QRadioButton *m_shownKind = nullptr; // the kind of the table list as shown
    bool m_inResize = false;
    int m_queries = 0;
    QString m_parentCaption;
};
