// One seam for every modal interaction: message and input boxes, file, colour and font dialogs and modal forms.
// The application uses the interactive handler; tests install a ScriptedModal that answers from a queue. Where
// nobody can answer a dialog (the offscreen platform, or no widget application at all) every dialog is answered
// as cancelled at once instead of waiting for ever.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QWidget;

namespace modal {

// MsgBox button and icon sets, as the system writes them.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbSystemModal = 4096,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct FileDialogRequest {
    QString title;
    QString initialDir;
    QString fileName; // default name
    QString filter;   // "Text (*.txt)|*.txt|All (*.*)|*.*" as the system writes it, or a Qt filter
    int filterIndex = 1; // the filter shown first, counted from 1
    bool save = false;
    bool multiSelect = false;
};

class Handler {
public:
    virtual ~Handler() = default;
    virtual int msgBox(const QString &prompt, int buttons, const QString &title) = 0;
    // Returns false when the user cancelled (VB's InputBox then gives "").
    virtual bool inputBox(const QString &prompt, const QString &title, const QString &def, QString &answer) = 0;
    // "" when cancelled; several names joined by "\n" for a multi-select.
    virtual QString fileDialog(const FileDialogRequest &req) = 0;
    virtual bool chooseColor(QColor &colour) = 0;
    virtual bool chooseFont(QFont &font) = 0;
    // Shows a form modally until it closes; returns its result code.
    virtual int showModal(QWidget *form) = 0;
};

// The handler in force: the one installed, else the interactive one, or the cancelling one where nobody can
// answer a dialog.
Handler &handler();
// Replaces the handler; nullptr restores the default. The caller keeps ownership.
void setHandler(Handler *h);
// The real dialogs, for a test that drives them itself under the offscreen platform.
Handler &interactiveHandler();
// True where a dialog shown would wait for an answer nobody can give.
bool NobodyToAnswer();
// The answer of a message box closed without a choice: OK for an OK box, No for Yes/No, Abort for
// Abort/Retry/Ignore, otherwise Cancel.
int DismissedAnswer(int buttons);

// Convenience calls in the system's own shape.
int MsgBox(const QString &prompt, int buttons = vbOKOnly, const QString &title = QString());
QString InputBox(const QString &prompt, const QString &title = QString(), const QString &def = QString());
QString OpenFile(const FileDialogRequest &req);
QString SaveFile(FileDialogRequest req);
bool ChooseColor(QColor &colour);
bool ChooseFont(QFont &font);
int ShowModal(QWidget *form);

// A handler for tests: records every prompt and answers from queues; an unexpected dialog gets a default
// answer (OK/Cancel-ish) and is recorded, so a test can assert on it instead of hanging.
class ScriptedModal : public Handler {
public:
    struct Record {
        QString kind; // "MsgBox", "InputBox", "File", "Color", "Font", "Form"
        QString prompt;
        QString title;
        int buttons = 0;
    };

    std::deque<int> msgBoxAnswers;        // next MsgBox results; empty → first button of the set
    std::deque<QString> inputAnswers;     // next InputBox answers; a null QString means Cancel
    std::deque<QString> fileAnswers;      // next file-dialog answers ("" = cancel)
    std::deque<QColor> colourAnswers;     // invalid colour = cancel
    std::deque<QFont> fontAnswers;
    // Called with the form when a modal form is shown; returns the result code. Default: closes it, result 0.
    std::function<int(QWidget *)> onForm;
    std::vector<Record> records;

    int msgBox(const QString &prompt, int buttons, const QString &title) override;
    bool inputBox(const QString &prompt, const QString &title, const QString &def, QString &answer) override;
    QString fileDialog(const FileDialogRequest &req) override;
    bool chooseColor(QColor &colour) override;
    bool chooseFont(QFont &font) override;
    int showModal(QWidget *form) override;

    int count(const QString &kind) const;
    QString lastPrompt() const { return records.empty() ? QString() : records.back().prompt; }
};

// Installs a ScriptedModal for the lifetime of the guard.
class ScopedScript {
public:
    ScopedScript();
    ~ScopedScript();
    ScriptedModal &operator*() { return m_script; }
    ScriptedModal *operator->() { return &m_script; }

private:
    ScriptedModal m_script;
    Handler *m_previous;
};

} // namespace modal
