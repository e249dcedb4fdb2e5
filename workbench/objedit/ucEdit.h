// ucEdit: the object editor pane. One code editor for the text of a database object, a file or a query, with
// the message list under it; it keeps the server, database and dialect its text belongs to, saves the text into
// the database (DbSave) or a file (EditFiles), runs the operations menu (EditOperations) and the batch save of
// several objects into another database, and reports to its host through five signals.
#pragma once
#include "platform/data/Ado.h"
#include "workbench/objedit/ObjectLists.h"

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class ucEditor;
class ucListBox;
namespace grid {
class LibraryHost;
}

namespace objedit {
// Which build of the pane a host makes: the workbench's, or the command library's reduced one (a plain text box,
// a plain operations list, one event).
enum class EditVariant {
    Workbench,
    Library,
};
class EditAssist;
class EditFiles;
class EditOperations;
class OperationsPanel;
} // namespace objedit

class ucEdit : public QWidget {
    Q_OBJECT

public:
    // The library's build reaches the library through host (its connection, profile, dialogs and grid window).
    explicit ucEdit(QWidget *parent = nullptr, objedit::EditVariant variant = objedit::EditVariant::Workbench,
                    grid::LibraryHost *host = nullptr);
    ~ucEdit() override;

    objedit::EditVariant Variant() const { return m_variant; }
    // ---- the library's build
    bool bOra = false; // its dialect, Oracle when true
    // The caret counted from 0 in the text with CR LF line ends; a position set is kept and applied when the text
    // box next gets the focus (until then it is what the getter gives).
    qint32 SelStart() const;
    void SelStart(qint32 pos);
    QPlainTextEdit *txtPlain() const { return m_plain; }
    QListWidget *lst() const { return m_lst; }
    void OpenOperationsList();
    // Runs the list's line of that index: 0 to 2 the procedures, tables and views dialogs, 3 the trigger list,
    // 4 raises GetFunc with "BACK:" and the word at the caret, 6 and 7 open and save a file, 8 saves into another
    // database.
    void lst_DblClick(int index);
    // The simple file open and save of the library's build; false when nothing was read or written.
    bool LibOpenFile();
    bool LibSaveFile();
    // The caret to the start of line n (from 1, by counting at most 1000 line breaks), one character selected.
    void LibGoToLine(int n);
    // The run button: a selection of 3 or more characters in the library's grid window, else the text through
    // both analyzer runs as it stands.
    void LibRun();
    // The search: a substring asked for, its lines in the look-up dialog, the caret on the chosen one.
    void LibFind();
    // The guide "Virmont.txt" of the program folder in the look-up dialog.
    void LibGuide();
    // Ctrl+P, Ctrl+T and Ctrl+W: the procedures, tables and views in the master-detail dialog.
    void LibObjectDialog(int key);
    void LibTriggerList();
    // The save into another database: a server and database asked for, the text saved there.
    void LibOtherDatabase();
    // The list view: the text in the list below the box, on the caret's line; a double click there selects the
    // line it names (a report's "Line n", else its own) in the box.
    void LibView();
    void LibListDblClick();
    // Ctrl+Space: the code-insertion chooser; a "Declare" answer goes to the clipboard, any other in at the caret.
    void LibChooser();
    // The word at the caret: letters, digits and "_.#@$" around it.
    QString LibCaretWord() const;

    // ---- public variables
    QString uServer;
    QString uDB;
    QString us_Ver; // "ORACLE" or the SQL Server version ("7", "6")

    // ---- public members
    Q_INVOKABLE void Save_Text();
    Q_INVOKABLE void Save_DBs(const QString &request);
    Q_INVOKABLE bool isBusy() const;
    Q_INVOKABLE void SetSelStart(qint32 pos, const QString &s);
    QString Text() const;
    void Text(const QString &text);
    void ColorSchema(qint32 n);
    Q_INVOKABLE void SetVer(const QString &v);
    Q_INVOKABLE void Shelly(const QString &command);
    Q_INVOKABLE void ofMenu(qint32 n);
    Q_INVOKABLE QString GetUsedDir() const;
    Q_INVOKABLE QString GetColors();

    // ---- pane state (the save, the operations and the file routines work on it)
    QString LastOtherServer, LastOtherDB;
    bool DbAndFile = false;
    bool FetchOtherText = false;
    bool NoHtmlDetect = false;
    QString NoCheckServer;
    QString SaveTarget, SaveItem, SaveReport;
    bool TargetUnreachable = false; // the save into another database could not connect
    QString TextFileName, SaveNameKey;
    ado::Connection TargetConn;
    QString TargetVersion;
    bool ErrorListShown = false;
    qint32 ListLayout = 0;
    bool SkipKeyPress = false;
    bool HelpRunning = false; // the help wizard runs; a second click is ignored meanwhile
    QString FindHistory;      // recent find texts, one a line
    qint32 CaretTarget = -1;  // where the timer's tag "0" puts the caret
    // The database's tables and views, and its procedures, for the object dialogs and the chooser.
    objedit::ObjectLists ObjLists;
    void RefreshObjLists(ado::Connection &conn);
    // The common dialog's remembered folder, file name, filter index and open mode ("0" recent list first).
    QString DlgFolder, DlgFileName, DlgTag;
    int DlgFilterIndex = 1;

    // ---- controls
    ucEditor *txtEdit() const { return m_txtEdit; }
    ucListBox *ucCode() const { return m_ucCode; }
    QPushButton *cmdgSave() const { return m_cmdgSave; }
    QPushButton *cmdExit() const { return m_cmdExit; }
    QComboBox *cmbOper() const { return m_cmbOper; }
    objedit::OperationsPanel *Frame() const { return m_frame; }
    QLineEdit *txtNum() const { return m_txtNum; }

    // Arms the deferred-action timer with a tag ("0" caret to CaretTarget, "2" to "7" deferred keys).
    void ArmTimer(const QString &tag);
    QString TimerTag() const { return m_tmrTag; }
    QTimer *tmr() const { return m_tmr; }
    void tmr_Timer();
    // The pane's change handling: the save button is enabled.
    void txtEdit_Change();

    // Buttons of the run, help, notes, guide and list-view Parts.
    QPushButton *cmdgRun() const { return m_cmdgRun; }
    QPushButton *cmdDebug() const { return m_cmdDebug; }
    QPushButton *cmdHelp() const { return m_cmdHelp; }
    QPushButton *cmdMax1() const { return m_cmdMax1; }
    QPushButton *cmdUc() const { return m_cmdUc; }
    QPushButton *cmdView() const { return m_cmdView; }
    QPushButton *cmdFind() const { return m_cmdFind; }
    objedit::EditAssist &Assist() { return *m_assist; }

    // The operations (0 to 26) and the file routines of the pane.
    void RunAction(qint32 op);
    objedit::EditFiles &Files() { return *m_files; }

    // Layout of the editor and the message list (0 to 3, see ListLayout), and back to the editor alone.
    void ShowMessageList();
    void HideMessageList();
    // Colouring by dialect: SQL for SQL Server, ORA for Oracle.
    void ApplyDialect();
    // The save button enabled (there are unsaved changes) or disabled, with its colour.
    void SetSaveEnabled(bool enabled, bool highlighted = false);
    // Server messages and reports into the message list, as they were written (no keyword spelling of code).
    void ShowMessageText(const QString &text);

    // True while the text holds an edit that no save into the database or a file has kept.
    bool HasUnsavedChanges() const { return m_unsaved; }
    void MarkSaved() { m_unsaved = false; }
    // Before the pane goes: with unsaved changes, asks whether to save them (Yes saves, No drops them, Cancel
    // keeps the pane). True when the pane may go; false after Cancel or a save that did not keep the text.
    bool QueryClose(const QString &name);

    // Clears the pane (the clear button).
    void cmdExit_Click();
    void cmdFont_Click();
    // Key handling of the pane's controls (previewed from the editor and the small controls).
    void PaneKeyDown(int keyCode, int shift);
    void PaneKeyUp(int keyCode, int shift);
    // The editor's keys that the control leaves to the pane (F8: the notes).
    void txtEdit_KeyDown(int &keyCode, int &shift);
    // The notes dialog for the word at the caret; a picked note is inserted there.
    void ShowNotes();
    // The keywords re-spelt as the keyword file of the pane's kind writes them (Ctrl+Q).
    void SetKeywordCase();

    // The 1.5 s guard of F2 reads this clock (the system's tick count unless replaced).
    std::function<quint32()> TickCount;

signals:
    void ExecProc(const QString &text);
    void ExecHelp(const QString &text);
    void SetAsCurrent();
    void SetTabName(const QString &text);
    void GetFunc(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void txtEdit_CtrlEnter();
    void txtEdit_Search(const QString &word);
    void txtEdit_OpenScript(const QString &path);
    void txtEdit_CodeGotFocus();
    void txtNum_Enter();
    void layoutPane();
    void buildLibrary();
    void libLayout();
    void applyPendingCaret();
    bool libKeyDown(int code, int shift);
    objedit::EditVariant m_variant = objedit::EditVariant::Workbench;
    grid::LibraryHost *m_host = nullptr;
    QPlainTextEdit *m_plain = nullptr;
    QListWidget *m_lst = nullptr;
    qint32 m_pendingCaret = -1;
    int heightTwips() const;

    ucEditor *m_txtEdit = nullptr;
    ucListBox *m_ucCode = nullptr;
    QComboBox *m_cmbOper = nullptr;
    objedit::OperationsPanel *m_frame = nullptr;
    QLineEdit *m_txtNum = nullptr;
    QLabel *m_label1 = nullptr;
    QPushButton *m_cmdExit = nullptr;
    QPushButton *m_cmdMore = nullptr;
    QPushButton *m_cmdFont = nullptr;
    QPushButton *m_cmdgSave = nullptr;
    QPushButton *m_cmdgRun = nullptr;
    QPushButton *m_cmdDebug = nullptr;
    QPushButton *m_cmdHelp = nullptr;
    QPushButton *m_cmdMax1 = nullptr;
    QPushButton *m_cmdUc = nullptr;
    QPushButton *m_cmdView = nullptr;
    QPushButton *m_cmdFind = nullptr;
    QString m_tmrTag;
    objedit::EditAssist *m_assist = nullptr;
    QTimer *m_tmr = nullptr;
    objedit::EditFiles *m_files = nullptr;
    objedit::EditOperations *m_ops = nullptr;
    int m_editorHeightTw = 0;
    bool m_unsaved = false;
};
