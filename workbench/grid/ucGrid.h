// The record-set grid pane: an SQL box, a grid of the result below a row of buttons, a row label and a stop
// panel. The pane keeps its own connection and its query history; every run goes through RunQuery.
// The deferred command timer and the query timer are QTimers whose ticks are public members, so that a test
// fires them without waiting; the query timer reads the clock through a replaceable source.
#pragma once
#include "platform/data/Ado.h"
#include "workbench/grid/GridVariant.h"
#include "workbench/objedit/ObjectLists.h"

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QFrame;
class QListWidget;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;
class ucEditor;
class ucListBox;

namespace grid {
class RecordsetModel;
}
namespace objedit {
class OperationsPanel;
}

class ucGrid : public QWidget {
    Q_OBJECT

public:
    explicit ucGrid(QWidget *parent = nullptr, grid::GridVariant variant = grid::GridVariant::Workbench,
                    grid::LibraryHost *host = nullptr);
    ~ucGrid() override;

    grid::GridVariant Variant() const { return m_variant; }
    // The library's build: started once Start has run.
    bool bStart = false;
    // The library's build: puts the library's shared connection on the pane's connection when they differ.
    void SetDB();
    // The library's build: runs sParm (bOra: Oracle) on the library's connection.
    QString Start(QString &sParm, bool &bOra);

    // Public variables.
    QString sHist;
    qint32 nCol = 0;
    QString sSave;
    bool kvLock = false;
    bool bCtrl = false;
    QString uServer;
    QString uDB;
    QString uProfile;
    bool bLock = false;
    qint32 MaxRecordsValue = 0;
    QString TimerQuery;
    QString ColumnsSaved;
    QString ColumnsLast;
    // Gesture state of the grid: the cell tooltip's anchor, middle-button scrolling and zoom, the marked-row cursor.
    double TipAnchorX = 0, TipAnchorY = 0;
    double DragAnchorX = 0, DragAnchorY = 0;
    qint32 ZoomStartY = 0;
    qint32 MarkCursor = 0;
    qint32 bCancel = 0;
    // The row walk's request and result, the UPDATE maker's row, its mode flag and the server's date order.
    QString InsText;
    QString UpdList;
    bool SkipKeyPress = false;
    qint32 DateState = 0;
    // The database's tables and views, and its procedures, filled on demand from the pane's own connection.
    objedit::ObjectLists ObjLists;
    void RefreshObjLists();
    // Ctrl+Space in the SQL box: the code-insertion chooser; its answer goes in by the grid's own rules.
    void openChooser();
    // Saves the SQL box's text (or its selection, or the query history when asked through SkipKeyPress) to a file.
    void cmdgSave_Click();
    // runTemplate: a snippet of Ctrl+1..3 whose "?" took the whole selection runs at once instead.
    void InsertChooserAnswer(const QString &answer, bool runTemplate = false);

    Q_INVOKABLE bool isBusy() const;
    Q_INVOKABLE void SetDB(QString &cnStr);
    Q_INVOKABLE void SetText(QString &wrd);
    Q_INVOKABLE QString Start(QString &sParm);
    Q_INVOKABLE QString Text() const;
    Q_INVOKABLE void ofMenu(qint32 &indx);
    // The rows as text for the grid compare: 0 statements, 1 without the first column, 2 value lists of the
    // visible columns, 3 of the current column.
    Q_INVOKABLE QString of_Ins(qint32 &mode);

    // Statement makers, the compare and the grid search's walk.
    void MakeInserts();
    void MakeUpdate();
    void MakeUpdateRows(const QString &request);
    // "DefnTbl.kvz": CREATE TABLE; "Dfs": a typed SELECT list; any other name runs that wizard of the Wizards
    // folder with the grid's columns, query and the pane's connection lent.
    void MakeTableText(const QString &sName);
    // The grid's data printed, into the clipboard as a table, one row, an In-list or a sum: mode 0 and 1 through
    // the print dialog (1 presets the clipboard and the visible rows), 90 the selected columns into the
    // clipboard, 100 the current row in the lookup dialog.
    void PrintGridData(int mode);
    void ShowRecordsetHistory();
    // The visible columns of all rows (or the marked ones) into a new workbook in the documents folder, which
    // then opens with the desktop's program.
    void ExportToExcel();
    void MakeUnionSelect();
    void FillTemplate();
    void CompareGrids();
    // The grid search: the search dialog, then the walk over the current column; wrd preset as the text.
    void FindInPane(const QString &wrd);

    // The shell menu's column list and actions panel; each closes again when it loses the focus.
    void OpenColumnList();
    void OpenActionsPanel();
    // Runs one action of the panel by its code; the focus goes back to the SQL box.
    void RunAction(int code);
    // 0 saves the column-visibility state, 1 applies it, 2 remembers it quietly.
    void ColumnsState(int mode);
    // Arms the query timer for the selected query at a time asked for, or disarms it.
    void SetQueryTimer();
    // The current cell into the clipboard (quoted unless a short number), or the selected columns' table.
    void cmdCopy_Click();
    // The history dialog: the chosen entry runs again (outside the history) and goes to the clipboard.
    void ShowQueryHistory();
    // The guides button: help on a short selection, else the hot-key menu whose choice runs through tmr.
    void cmdUc_Click();
    // The help wizard on the pane's server and database, with the pane's connection lent for the run.
    void cmdHist_Click();
    // Ctrl+Q: the keywords of the SQL box re-spelt as the keyword file writes them.
    void SetKeywordCase();
    // The word at the SQL box's caret: the selection of 2 or more characters, else a word that starts at the caret
    // or holds it (none right after a word).
    QString GetCaretWord(bool oracleDots) const;
    // The grid's key handler, as far as the pane reaches it: F5 splits the grid in two or joins it again.
    void dtGrid_KeyDown(int &keyCode, int &shift);
    // "-" hides the current column, "=" shows its neighbours, letters and digits start the search.
    void dtGrid_KeyPress(int &keyAscii);
    // Double click on a cell: the column fits its value.
    void dtGrid_DblClick();
    // A header click opens the column list to jump to a column (not after a Ctrl press).
    void dtGrid_HeadClick(int column);
    // Mouse gestures in twips of the grid; button and shift as the system numbers them.
    void dtGrid_MouseDown(int button, int shift, double x, double y);
    void dtGrid_MouseMove(int button, int shift, double x, double y);
    void dtGrid_MouseUp(int button, int shift, double x, double y);
    // The column list: its text from the result, and the chosen line applied (jump or filter).
    void FillColumnList();
    void lstCol_DblClick();
    int Splits() const;

    // Runs a query text into the grid (or executes a data-changing one); bHist records it in sHist.
    void RunQuery(QString sText, bool bHist);
    void ShowStopPanel(bool allowStop);

    // Clicks and ticks.
    void cmdgRun_Click();
    void cmdCancel_Click() { bCancel = 1; }
    void cmdDB_Click();
    void cmdFont_Click();
    void cmdMax_Click();
    void cmdFind_Click();
    void tmr_Timer();
    void Tmr1_Timer();
    // Arms the query timer for tag (month, day, hour, minute) with the query to run then.
    void ArmQueryTimer(const QString &tag, const QString &query);

    // The clock the query timer reads (the system's local time unless replaced; nullptr restores it).
    static void setClock(std::function<QDateTime()> clock);

    // The statement of the last grid fill.
    QString LastSource() const { return m_lastSource; }
    ado::Connection Connection() const { return GridConn; }

    // Controls for the host and tests.
    ucEditor *txtSql() const { return m_txtSql; }
    QTableView *dtGrid() const { return m_dtGrid; }
    grid::RecordsetModel *Model() const { return m_model; }
    ucListBox *lstCol() const { return m_lstCol; }
    objedit::OperationsPanel *Frame1() const { return m_frame1; }
    QToolButton *cmdCopy() const { return m_cmdCopy; }
    QComboBox *cmbActions() const { return m_cmbActions; }
    // The library's build: the plain actions list that opens in place of the panel (nullptr in the workbench's).
    QListWidget *lst() const { return m_lst; }
    QComboBox *cmbCol() const { return m_cmbCol; }
    QTableView *dtSplit() const { return m_dtSplit; }
    QLabel *lblRows() const { return m_lblRows; }
    QGroupBox *Frame() const { return m_frame; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }
    QToolButton *cmdgRun() const { return m_cmdgRun; }
    QToolButton *cmdAbort() const { return m_cmdAbort; }
    QTimer *tmr() const { return m_tmr; }
    // Reads the rest of a result in blocks while the user looks at its first page; its tick reads one block.
    QTimer *ReadOnTimer() const { return m_readOn; }
    void ReadOn_Timer();
    QTimer *Tmr1() const { return m_tmr1; }
    QString tmrTag() const { return m_tmrTag; }
    QString Tmr1Tag() const { return m_tmr1Tag; }

signals:
    void ConSave();
    void ExecHelp(QString &wrd);
    void GetFunc(QString &sWrd);
    void CompareGrid(QString &sRes1, QString &sRes2, qint32 &iFirst);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildControls();
    // The library's build: its runner, database button and caption.
    void libRunQuery(const QString &sText, bool bHist);
    void libCmdDB();
    void libCaption();
    void layoutPane();
    void SetOraMode();
    void closeColumnList();
    void closeActionsPanel();
    void focusMoved(QWidget *now);
    bool openConnection(const QString &connText);
    void writeRunLog(const QString &text);
    bool askGuards(const QStringList &questions);
    void executeChanging(const QString &sql, const QString &tail);
    bool fillGrid(const QString &source, qint64 recordLimit);
    void bindOneRow();
    void showRowCount();
    void finishRun();
    void sqlKeyDown(int &keyCode, int &shift);
    // The pane's own keys (recode and case of the selection); true when the key was used.
    bool paneKeyDown(int keyCode);
    qint64 currentRow() const;
    void moveToRow(qint64 row);
    bool dateProbeFails();

    ado::Connection GridConn;
    bool m_hasConn = false;
    grid::GridVariant m_variant = grid::GridVariant::Workbench;
    grid::LibraryHost *m_host = nullptr;
    bool lib() const { return m_variant == grid::GridVariant::Library; }
    void closeActionsList();
    QListWidget *m_lst = nullptr;
    bool m_borrowed = false; // GridConn is the library's shared connection, not the pane's own
    bool m_lastRunFilled = false; // the last run filled the grid
    QString m_saveDir;            // the save dialog's folder and name, kept between uses
    QString m_saveName;
    void quickSelect(const QString &word);
    std::function<bool()> walkStop();
    void tablesDialog(const QString &word);
    void insertAtCaret(const QString &text, int caretStep);
    QString m_connServer; // server and database the open connection was opened for
    QString m_connDB;
    QString m_lastSource;
    QString m_tmrTag = QStringLiteral("0");
    QString m_tmr1Tag;
    int m_gridHeight = 2650; // twips
    qint64 m_runStart = -1;
    qint64 m_fillElapsed = -1; // of the last fill, while its label stands
    QMetaObject::Connection m_focusWatch;

    ucEditor *m_txtSql = nullptr;
    QTableView *m_dtGrid = nullptr;
    QTableView *m_dtSplit = nullptr; // the grid's second split, on the same rows
    objedit::OperationsPanel *m_frame1 = nullptr;
    grid::RecordsetModel *m_model = nullptr;
    ucListBox *m_lstCol = nullptr;
    QComboBox *m_cmbActions = nullptr;
    QComboBox *m_cmbCol = nullptr;
    QLabel *m_lblRows = nullptr;
    QGroupBox *m_frame = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QToolButton *m_cmdgRun = nullptr;
    QToolButton *m_cmdAbort = nullptr;
    QToolButton *m_cmdDB = nullptr;
    QToolButton *m_cmdMore = nullptr;
    QToolButton *m_cmdFont = nullptr;
    QToolButton *m_cmdMax = nullptr;
    QToolButton *m_cmdUc = nullptr;
    QToolButton *m_cmdFind = nullptr;
    QToolButton *m_cmdCopy = nullptr;
    QWidget *m_buttonRow = nullptr;
    QTimer *m_tmr = nullptr;
    QTimer *m_tmr1 = nullptr;
    QTimer *m_readOn = nullptr;
};
