/*
 * Routes each modal dialog a script asks for (message box, input box, file, colour and font
 * choosers, modal forms) through one Handler, chosen anew at each call. handler() prefers a
 * handler installed with setHandler. Without one, it uses the Cancelling handler when there is no
 * GUI application or the platform is offscreen or minimal; in every other case it uses
 * Interactive, which shows real Qt dialogs. ScriptedModal records each request and answers it from
 * queued answers. ScopedScript installs a ScriptedModal for its lifetime and puts the earlier
 * handler back when destroyed, so scopes must end in reverse order of their creation.
 */
#include "platform/modal/Modal.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace modal {

namespace {

// The window title used when a caller passes none: the application's name, or a fixed fallback
// name when that is empty.
QString appTitle()
{
    const QString n = QCoreApplication::applicationName();
    return n.isEmpty() ? QStringLiteral("Talvo") : n;
}

// "Desc|*.a;*.b|Desc2|*.c" → "Desc (*.a *.b);;Desc2 (*.c)"; Qt filters pass through.
QString qtFilter(const QString &filter)
{
    // A filter without "|" is taken to be a Qt filter already.
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList p = filter.split(QLatin1Char('|'));
    QStringList out;
    // The parts are read in description and pattern pairs, and an odd trailing part is dropped;
    // for example, "Text|*.txt;*.log|All" runs only i=0 and gives "Text (*.txt *.log)".
    for (int i = 0; i + 1 < p.size(); i += 2) {
        QString pat = p.at(i + 1);
        pat.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString desc = p.at(i);
        // A description that already holds "(" gets its patterns in square brackets rather than a
        // second pair of parentheses.
        out << (desc.contains(QLatin1Char('(')) ? desc + QStringLiteral(" [") + pat + QLatin1Char(']')
                                                 : desc + QStringLiteral(" (") + pat + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

class Interactive : public Handler {
public:
    int msgBox(const QString &prompt, int buttons, const QString &title) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title.isEmpty() ? appTitle() : title);
        box.setText(prompt);
        // Bits 0x70 select the icon; any other value there shows no icon.
        switch (buttons & 0x70) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct B { QString caption; int result; QMessageBox::ButtonRole role; };
        std::vector<B> set;
        // The low three bits pick the button set, and unknown values fall back to OK alone; each
        // button carries the result it returns when clicked.
        switch (buttons & 7) {
        case vbOKCancel: set = {{"OK", vbOK, QMessageBox::AcceptRole}, {"Cancel", vbCancel, QMessageBox::RejectRole}}; break;
        case vbAbortRetryIgnore:
            set = {{"Abort", vbAbort, QMessageBox::RejectRole}, {"Retry", vbRetry, QMessageBox::AcceptRole}, {"Ignore", vbIgnore, QMessageBox::AcceptRole}};
            break;
        case vbYesNoCancel:
            set = {{"Yes", vbYes, QMessageBox::YesRole}, {"No", vbNo, QMessageBox::NoRole}, {"Cancel", vbCancel, QMessageBox::RejectRole}};
            break;
        case vbYesNo: set = {{"Yes", vbYes, QMessageBox::YesRole}, {"No", vbNo, QMessageBox::NoRole}}; break;
        case vbRetryCancel: set = {{"Retry", vbRetry, QMessageBox::AcceptRole}, {"Cancel", vbCancel, QMessageBox::RejectRole}}; break;
        default: set = {{"OK", vbOK, QMessageBox::AcceptRole}}; break;
        }
        std::vector<QPushButton *> made;
        for (const B &b : set)
            made.push_back(box.addButton(b.caption, b.role));
        // Bits 0x300 give the default button's position, counting from 0; for example, 0x100 with
        // Yes/No/Cancel makes No the default. A position beyond the set leaves Qt's own default.
        const int def = (buttons & 0x300) >> 8;
        if (def < int(made.size()))
            box.setDefaultButton(made[def]);
        box.exec();
        // When no button of the set was clicked, the answer is the one a dismissed box gives.
        for (size_t i = 0; i < made.size(); ++i)
            if (box.clickedButton() == made[i])
                return set[i].result;
        return DismissedAnswer(buttons);
    }

    bool inputBox(const QString &prompt, const QString &title, const QString &def, QString &answer) override
    {
        bool ok = false;
        answer = QInputDialog::getText(QApplication::activeWindow(), title.isEmpty() ? appTitle() : title, prompt,
                                       QLineEdit::Normal, def, &ok);
        // A cancelled dialog always leaves an empty answer, whatever text QInputDialog returned.
        if (!ok)
            answer.clear();
        return ok;
    }

    QString fileDialog(const FileDialogRequest &req) override
    {
        // The file name is joined to the initial folder with "/", or used alone when there is no
        // folder.
        QString start = req.initialDir;
        if (!req.fileName.isEmpty())
            start = start.isEmpty() ? req.fileName : start + QLatin1Char('/') + req.fileName;
        const QString filter = qtFilter(req.filter);
        const QStringList filters = filter.split(QStringLiteral(";;"));
        // filterIndex counts from 1; a value outside the list preselects no filter.
        QString selected = req.filterIndex >= 1 && req.filterIndex <= filters.size() ? filters.at(req.filterIndex - 1)
                                                                                     : QString();
        QWidget *owner = QApplication::activeWindow();
        if (req.save)
            return QFileDialog::getSaveFileName(owner, req.title, start, filter, &selected);
        if (req.multiSelect)
            return QFileDialog::getOpenFileNames(owner, req.title, start, filter, &selected).join(QLatin1Char('\n'));
        return QFileDialog::getOpenFileName(owner, req.title, start, filter, &selected);
    }

    bool chooseColor(QColor &colour) override
    {
        // QColorDialog gives an invalid colour on cancel, so in that case the caller's colour is
        // left unchanged.
        const QColor c = QColorDialog::getColor(colour, QApplication::activeWindow());
        if (!c.isValid())
            return false;
        colour = c;
        return true;
    }

    bool chooseFont(QFont &font) override
    {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
        if (ok)
            font = f;
        return ok;
    }

    int showModal(QWidget *form) override
    {
        // A QDialog runs its own loop and returns its result code. Any other widget is shown
        // application-modal, and events are pumped until it hides; delete-on-close is cleared so
        // that the loop never checks a deleted widget.
        if (auto *dlg = qobject_cast<QDialog *>(form))
            return dlg->exec();
        form->setWindowModality(Qt::ApplicationModal);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        while (form->isVisible())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return 0;
    }
};

// Answers every dialog as its user would by cancelling it; nothing is shown.
class Cancelling : public Handler {
public:
    int msgBox(const QString &, int buttons, const QString &) override { return DismissedAnswer(buttons); }
    bool inputBox(const QString &, const QString &, const QString &, QString &answer) override
    {
        answer.clear();
        return false;
    }
    QString fileDialog(const FileDialogRequest &) override { return QString(); }
    bool chooseColor(QColor &) override { return false; }
    bool chooseFont(QFont &) override { return false; }
    int showModal(QWidget *form) override
    {
        if (form)
            form->hide();
        // Gives Rejected for a dialog and 0 for a plain widget, which is the value Interactive
        // returns for plain widgets.
        return qobject_cast<QDialog *>(form) ? int(QDialog::Rejected) : 0;
    }
};

// Function-local statics are created on first use and shared by every later call.
Cancelling &cancelling()
{
    static Cancelling c;
    return c;
}

Interactive &interactive()
{
    static Interactive i;
    return i;
}

// Returns a reference so that setHandler can assign through it; null means no handler is
// installed.
Handler *&current()
{
    static Handler *h = nullptr;
    return h;
}

} // namespace

// True when there is no QApplication, or when the platform is offscreen or minimal, where no one
// can see a dialog.
bool NobodyToAnswer()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// The result for a box closed without a choice: OK for OK-only, No for Yes/No, Abort for
// Abort/Retry/Ignore, and Cancel otherwise.
int DismissedAnswer(int buttons)
{
    switch (buttons & 7) {
    case vbOKOnly: return vbOK;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbCancel;
    }
}

// An installed handler wins even when nobody can answer, so scripted answers also work headless.
Handler &handler()
{
    if (current())
        return *current();
    if (NobodyToAnswer())
        return cancelling();
    return interactive();
}

Handler &interactiveHandler()
{
    return interactive();
}

void setHandler(Handler *h)
{
    current() = h;
}

int MsgBox(const QString &prompt, int buttons, const QString &title)
{
    return handler().msgBox(prompt, buttons, title);
}

// A cancelled input box gives a null string to the caller.
QString InputBox(const QString &prompt, const QString &title, const QString &def)
{
    QString answer;
    if (!handler().inputBox(prompt, title, def, answer))
        return QString();
    return answer;
}

QString OpenFile(const FileDialogRequest &req)
{
    return handler().fileDialog(req);
}

// req is taken by value, so setting save leaves the caller's request untouched.
QString SaveFile(FileDialogRequest req)
{
    req.save = true;
    return handler().fileDialog(req);
}

bool ChooseColor(QColor &colour)
{
    return handler().chooseColor(colour);
}

bool ChooseFont(QFont &font)
{
    return handler().chooseFont(font);
}

int ShowModal(QWidget *form)
{
    return handler().showModal(form);
}

// ---- ScriptedModal

static int firstButton(int buttons)
{
    // The answer a scripted message box gives when no answers are queued: the first button of its
    // set.
    switch (buttons & 7) {
    case vbOKCancel: return vbOK;
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNoCancel:
    case vbYesNo: return vbYes;
    case vbRetryCancel: return vbRetry;
    default: return vbOK;
    }
}

int ScriptedModal::msgBox(const QString &prompt, int buttons, const QString &title)
{
    // Every request is recorded before it is answered, so count() also sees calls made after the
    // queue ran empty.
    records.push_back({QStringLiteral("MsgBox"), prompt, title, buttons});
    if (msgBoxAnswers.empty())
        return firstButton(buttons);
    const int a = msgBoxAnswers.front();
    msgBoxAnswers.pop_front();
    return a;
}

bool ScriptedModal::inputBox(const QString &prompt, const QString &title, const QString &def, QString &answer)
{
    records.push_back({QStringLiteral("InputBox"), prompt, title, 0});
    // An empty queue accepts the default text, while a queued null string stands for a cancel.
    if (inputAnswers.empty()) {
        answer = def;
        return true;
    }
    const QString a = inputAnswers.front();
    inputAnswers.pop_front();
    if (a.isNull()) {
        answer.clear();
        return false;
    }
    answer = a;
    return true;
}

QString ScriptedModal::fileDialog(const FileDialogRequest &req)
{
    // For file dialogs, a record holds the title and the filter, plus 1 for a save dialog and 0
    // for an open dialog.
    records.push_back({QStringLiteral("File"), req.title, req.filter, req.save ? 1 : 0});
    if (fileAnswers.empty())
        return QString();
    const QString a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

bool ScriptedModal::chooseColor(QColor &colour)
{
    records.push_back({QStringLiteral("Color"), QString(), QString(), 0});
    if (colourAnswers.empty())
        return false;
    const QColor c = colourAnswers.front();
    colourAnswers.pop_front();
    // A queued invalid colour stands for a cancel.
    if (!c.isValid())
        return false;
    colour = c;
    return true;
}

bool ScriptedModal::chooseFont(QFont &font)
{
    records.push_back({QStringLiteral("Font"), QString(), QString(), 0});
    if (fontAnswers.empty())
        return false;
    font = fontAnswers.front();
    fontAnswers.pop_front();
    return true;
}

int ScriptedModal::showModal(QWidget *form)
{
    // When onForm is set, it decides the result; otherwise the form counts as closed with 0.
    records.push_back({QStringLiteral("Form"), form ? form->objectName() : QString(),
                       form ? form->windowTitle() : QString(), 0});
    if (onForm)
        return onForm(form);
    return 0;
}

int ScriptedModal::count(const QString &kind) const
{
    int n = 0;
    for (const Record &r : records)
        if (r.kind == kind)
            ++n;
    return n;
}

// Keeps the handler installed before, which may be null, so that the destructor can restore it.
ScopedScript::ScopedScript() : m_previous(current())
{
    setHandler(&m_script);
}

ScopedScript::~ScopedScript()
{
    setHandler(m_previous);
}

} // namespace modal
