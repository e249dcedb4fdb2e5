// "Vexmoor Workshop": the script library's title tree and item view (list mode), the script editor with its
// buttons (editor mode), the search box and its find list, the quick help. The window holds its own run state, so
// a script started from it runs in it; it is opened once per client thread and refuses wizard runs while open.
#pragma once
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class LvButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolButton;
class ucListBox;

namespace orvane {

class ScriptEntry;
class ScriptInterpreter;
class WorkshopHost;

class frmLib : public QWidget {
    Q_OBJECT
public:
    explicit frmLib(QWidget *parent = nullptr);
    ~frmLib() override;

    // The thread's workshop window while it is open; nullptr otherwise.
    static frmLib *Current();
    static bool IsOpen();
    // KVIDE: opens the thread's workshop (creating it when there is none) and shows it, not modal.
    static frmLib *Open(const QVariant &vbi1, const QVariant &cn);

    // Reads the library on the first display, clears the chooser's edit request and shows the window.
    QString Display(const QVariant &vbi1, const QVariant &cn);
    // Title tree from the library header; the whole library is read when LibraryLoaded is false.
    void FillLibraryLists();
    // The close button: leaves the editor, saving what was edited, or closes the window in list mode.
    void CloseEditor();
    // Writes the whole library; false (and a message saying why) when the old file had to stay.
    bool SaveLibrary(const QString &text);
    // The quick help file of the workshop folder in the lower pane, at HelpTopic's line.
    void ShowHelpFile(const QString &name);
    // Ends the script running in this window at its next test of the stop flag.
    void StopMe();
    // A script file opened for editing by the chooser's Edit (closeAfter: leaving the editor closes the window).
    void EditFile(const QString &path, const QString &text, bool closeAfter);

    // The title menu's commands (0 menu text, 1 new script, 2 edit script, 3 add, 4 delete, 5 edit item, 6 rename).
    void QuickReminder(int code);
    bool EditorMode() const;

    // The editor's text with CR LF line ends, and setting it.
    QString EditorText() const;
    void SetEditorText(const QString &text);

    ScriptInterpreter &interpreter();

    // Where a help link goes; the shell by default.
    std::function<bool(const QString &)> openLink;

    int WorkshopOpen = 0;
    bool LibraryLoaded = false;
    QString LibraryHeader;
    QString txtCode; // the window's copy of the library body
    QString LibraryPath;
    QString ScriptFileName;
    qsizetype EditItemStart = 0;
    qsizetype EditItemLength = 0;
    bool EditChanged = false;
    bool CloseAfterEdit = false;
    QString HelpTopic;
    double SplitterDragY = 0;

    QLabel *Label1;
    QLineEdit *txtSearch;
    LvButton *cmdTitle;
    QToolButton *cmdgRun;
    QToolButton *cmdgSave;
    QToolButton *cmdHelp;
    QToolButton *cmdView;
    QToolButton *cmdFont;
    QToolButton *cmdFunc;
    LvButton *cmdCancel;
    ucListBox *ucTit;
    ucListBox *ucCode;
    QPlainTextEdit *txtEdit;
    QListWidget *lstFind;
    QLabel *Image1;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    friend class WorkshopHost;

    void place(QWidget *w, double left, double top, double width, double height);
    double twipsTop(const QWidget *w) const;
    double twipsHeight(const QWidget *w) const;
    double outerHeight() const;
    void editorLayout();
    void listLayout();
    void uncoverLowerPane();
    void runScript(const QString &script);

    // Buttons and panes.
    void cmdTitle_Click();
    void runEditor();
    void saveScript();
    void colouredView();
    void switchFont();
    void runFunctions();
    void showSelectedItem();
    void codeDoubleClick();
    void f1Help();
    void splitter(bool leftDown, double x, double y);

    // Title menu.
    void openEditor(int code);
    // False when the editor was left instead (the quick help file).
    bool openScriptFile(const QString &name);
    void editLibraryItem(int mode);
    void editMenu();
    QString selectedLabel() const;
    bool writeFile(const QString &path, const QString &text);
    bool saveEdit();

    // Search box and find list.
    void searchLibrary();
    void searchScript();
    void jumpToFind();
    void hideFind(bool focusEditor);

    std::unique_ptr<WorkshopHost> m_host;
    std::unique_ptr<ScriptEntry> m_entry;
    int m_running = 0;
    bool m_deleteAfterRun = false;
    bool m_closed = false;
    bool m_narrowed = false; // the title tree shows search hits only
};

} // namespace orvane
