// The windows a running script reaches: the run-time page, the result window, the step debugger and the
// workshop's edit box. The interpreter talks to them through this interface only; HeadlessHost answers
// from queues and records what it was asked, for runs without windows and for tests.
#pragma once
#include <QString>
#include <QStringList>
#include <deque>

namespace orvane {

class ScriptInterpreter;

class ScriptHost {
public:
    virtual ~ScriptHost();

    // Told by each interpreter that runs through this host when it starts and when it ends (page events
    // run statements on the latest one still there).
    virtual void Attach(ScriptInterpreter &run);
    virtual void Detach(ScriptInterpreter &run);
    // A FORM{ page of the script (showCall false), or SHOW( and NOSHOW( (showCall true: a page call, whose
    // text describes the page or names one): shows (or only builds) the page; the closing word.
    virtual QString ShowPage(const QString &pageText, bool noShow, bool showCall) = 0;
    // Told before a FORM{ page is shown: no further page follows soon after it, so Next reads "Finish".
    virtual void SetLastPage(bool last);
    // UNLOAD( inside a page's event SUB: closes the shown page with the word.
    virtual void ClosePage(const QString &word) = 0;
    // STOP: (text mode) and STOPEX: (list mode); false when the user cancelled.
    virtual bool ShowResult(const QString &text, bool listMode) = 0;

    // The step debugger: what the window shows and what the user left in it.
    enum TraceButton { TraceCancel = 0, TraceGo = 1, TraceAbort = 2, TraceSubOut = 3 };
    struct TraceView {
        QStringList lines;  // the statement about to run first, then the code behind it
        QString result;     // the watch box
        double left = 0, top = 0;
    };
    struct TraceAnswer {
        int button = TraceCancel;
        int currentLine = 0; // 0 for the first line
        QString watchText;   // the expression typed to watch
        QString skipText;    // the skip count typed
        double left = 0, top = 0;
    };
    virtual TraceAnswer ShowDebugger(const TraceView &view) = 0;

    // PUTCODE( and SETSELSTART(: the workshop's edit box.
    virtual void SetEditText(const QString &text) = 0;
    virtual void SelectEditText(int start, int length) = 0;
    // The chooser's Edit request: the script file a run was about to load goes to the workshop's editor
    // instead of running. By default its text goes to the edit box as PUTCODE( would put it.
    virtual void EditScriptFile(const QString &path, const QString &text);
    // GETCODE( and GETSELSTART(: the edit box's text and caret position ("" and 0 without a workshop).
    virtual QString EditText();
    virtual int EditSelStart();
    // MOUSEPOINTER(: the hourglass or the default pointer.
    virtual void SetBusyPointer(bool busy) = 0;
    // The statements that act on the host IDE's project (INSERTCODE(, OPEN(, MODIFY(, …): the upper-case name
    // and the argument value. GOCODELINE( stops the run when this answers true.
    virtual bool IdeStatement(const QString &name, const QString &argument) = 0;
    // The end of a run that is not quiet: the workshop's code pane shows the RESULT text (and takes the
    // focus unless another script follows).
    virtual void ShowRunResult(const QString &text, bool focus);
    // The end of a run that asked for it: the workshop's editor takes the focus.
    virtual void FocusEditor();
    // The recorded value of a page control by name (list index and item for lists); false when none.
    virtual bool PageValue(const QString &name, QString &value, int &listIndex, QString &listItem);
};

// A host without windows: pages close at once with the next queued word ("2" when none), the result window
// and the debugger answer from their queues (OK, and Cancel for the debugger, when empty).
class HeadlessHost : public ScriptHost {
public:
    std::deque<QString> pageAnswers;
    std::deque<bool> resultAnswers;
    std::deque<TraceAnswer> traceAnswers;

    QStringList pages;         // "SHOW:" or "NOSHOW:" and the page text
    QStringList closedPages;   // the words of UNLOAD(
    QStringList results;       // "TEXT:" or "LIST:" and the text shown
    QList<TraceView> traces;   // every debugger display
    QString editText;
    int selStart = -1, selLength = 0;
    QList<bool> pointer;       // every MOUSEPOINTER( call
    QStringList ideCalls;      // name, character 2 and argument
    bool ideAnswer = false;
    QStringList runResults;    // every code-pane text at a run's end
    int editorFocus = 0;       // FocusEditor calls

    QString ShowPage(const QString &pageText, bool noShow, bool showCall) override;
    void ClosePage(const QString &word) override;
    bool ShowResult(const QString &text, bool listMode) override;
    TraceAnswer ShowDebugger(const TraceView &view) override;
    void SetEditText(const QString &text) override;
    void SelectEditText(int start, int length) override;
    void SetBusyPointer(bool busy) override;
    bool IdeStatement(const QString &name, const QString &argument) override;
    void ShowRunResult(const QString &text, bool focus) override;
    void FocusEditor() override;
};

} // namespace orvane
