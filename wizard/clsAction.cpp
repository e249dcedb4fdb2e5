/*
 * Takes one "WORD:argument" line from an automation client and either opens the workshop, runs a
 * wizard script, or moves parameters between the client and the thread's run buffers. Connect
 * keeps or drops the host connection, and Command stores the VBI value as HostIde on every call;
 * both are passed on to every run and workshop window. RunWizard gets a script name in one of
 * three ways: from a chooser dialog, from script text marked with character 4, or from a "{" key
 * or file reference. It then hands that name to ScriptEntry::Execute together with the buffers.
 * Because the buffers are per thread, a PUTPARAMS on one object is consumed by the next run on the
 * same thread.
 */
#include "wizard/clsAction.h"

#include "platform/automation/Automation.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "wizard/core/ScriptEntry.h"
#include "platform/text/ScriptValues.h"
#include "controls/ucListBox.h"
#include "wizard/pages/PageHost.h"
#include "wizard/service/frmLib.h"
#include "wizard/service/frmResult.h"

#include <atomic>


namespace orvane {

using namespace vb;
using namespace script;

namespace {

// Number of clsAction objects alive in the process. It is atomic because objects on different
// client threads change it.
std::atomic<int> g_live{0};

// The parameters are the client thread's, shared by its objects.
struct ThreadState {
    RunBuffers buffers;
};
// Each client thread gets its own buffers, and every clsAction on that thread shares them.
// Parameters put by one object are therefore seen by a run started through another object.
thread_local ThreadState t_state;

// A run from the chooser: its Edit request hands the script file to the workshop instead of running it.
class ChooserRunHost : public pages::PageHost {
public:
    // Only records the request. RunWizard reads editAsked after Execute has returned and opens the
    // workshop then.
    void EditScriptFile(const QString &path, const QString &text) override
    {
        editPath = path;
        editText = text;
        editAsked = true;
    }
    QString editPath;
    QString editText;
    bool editAsked = false;
};

const QString kWorkshopBusy = QStringLiteral("Close Vexmoor Workshop window and then run script");

} // namespace

clsAction::clsAction(QObject *parent) : QObject(parent)
{
    ++g_live;
}

clsAction::~clsAction()
{
    --g_live;
}

int clsAction::liveCount()
{
    return g_live;
}

// colon < 1 rejects both a line without ":" (-1) and one starting with it (0). Only the first
// colon splits, so "run:a:b" gives word "RUN" and argument "a:b". AnswerText is reset to "OK",
// which is what Command returns for words that set no answer.
bool clsAction::splitLine(const QString &cmdLine, QString &word, QString &argument)
{
    ErrorText.clear();
    AnswerText = QStringLiteral("OK");
    const qsizetype colon = cmdLine.indexOf(QLatin1Char(':'));
    if (colon < 1) {
        ErrorText = QStringLiteral("Syntax Error. Use next syntax: Command_Name:Command_String") + vbCrLf;
        return false;
    }
    word = cmdLine.left(colon).toUpper();
    argument = cmdLine.mid(colon + 1);
    return true;
}

// Returns an empty string on success. Any word other than SET or RESET is accepted and ignored.
QString clsAction::Connect(QString &cmdLine, QVariant &cnSQ1)
{
    QString word, argument;
    if (!splitLine(cmdLine, word, argument))
        return QStringLiteral("Error: ") + ErrorText;
    if (word == QLatin1String("SET"))
        HostConnection = cnSQ1;
    else if (word == QLatin1String("RESET"))
        HostConnection = QVariant();
    return QString();
}

QString clsAction::Command(QString &cmdLine, QVariant &VBI)
{
    QString word, argument;
    // Stored before the syntax check, so even a malformed line replaces HostIde.
    HostIde = VBI;
    if (!splitLine(cmdLine, word, argument))
        return QStringLiteral("Error: ") + ErrorText;
    RunBuffers &buffers = t_state.buffers;
    if (word == QLatin1String("KVIDE")) {
        OpenWorkshop();
    } else if (word == QLatin1String("KVMENU")) {
        RunWizard(QString());
    } else if (word == QLatin1String("RUN")) {
        // Cleared so that a GETPARAMS after this run returns only what this run left.
        buffers.hostOutput.clear();
        RunWizard(argument);
    } else if (word == QLatin1String("RUNSCRIPT")) {
        buffers.hostOutput.clear();
        // The character-4 prefix makes RunWizard pass the argument through unchanged as script
        // text instead of a key or file.
        RunWizard(QChar(kChr4) + argument);
    } else if (word == QLatin1String("PUTPARAMS")) {
        // Argument "a", character 2, "b" becomes character 1, "a", character 1, "b", character 1:
        // separators on both ends.
        buffers.hostInput = QChar(kChr1) + QString(argument).replace(QChar(kChr2), QChar(kChr1)) + QChar(kChr1);
    } else if (word == QLatin1String("GETPARAMS")) {
        AnswerText = buffers.hostOutput;
    } else if (word == QLatin1String("APPPATH")) {
        AppFolder = argument;
    } else {
        ErrorText = word + QStringLiteral(": Error. Unknown Command_Name") + vbCrLf;
        return QStringLiteral("Error: ") + ErrorText;
    }
    // RunWizard may have replaced this with the run's answer or an error text.
    return AnswerText;
}

void clsAction::OpenWorkshop()
{
    if (frmLib::IsOpen()) {
        modal::MsgBox(kWorkshopBusy, modal::vbExclamation);
        return;
    }
    frmLib::Open(HostIde, HostConnection);
}

void clsAction::RunWizard(const QString &text)
{
    if (frmLib::IsOpen()) {
        modal::MsgBox(kWorkshopBusy, modal::vbExclamation);
        return;
    }
    RunBuffers &buffers = t_state.buffers;
    QString name;
    // An empty text (KVMENU) or a one-character RUN argument opens the chooser.
    if (text.size() < 2) {
        QString choice, failure;
        {
            // Scoped so the dialog is destroyed before the chosen script runs.
            frmResult chooser;
            const bool chosen = chooser.StartTemplate(QStringLiteral("Choose Wizard for executing"), QStringLiteral("Start Wizard"), &failure);
            if (chosen && chooser.lstTempl->ListCount() >= 1)
                choice = chooser.lstTempl->List(chooser.lstTempl->ListIndex());
        }
        if (!failure.isEmpty()) {
            AnswerText = QStringLiteral("Error: ") + failure;
            return;
        }
        if (choice.size() < 2)
            return;
        // Example: "Title  {KEY}!3" gives key 5, so name is "{KEY}!3" and then "{KEY}". Without "
        // {", a character 1 at position 3 or later starts a file reference instead.
        const qsizetype key = choice.indexOf(QStringLiteral("  {"));
        const qsizetype file = choice.indexOf(QChar(kChr1));
        if (key == 0)
            return;
        if (key > 0)
            name = choice.mid(key + 2);
        else if (file >= 3)
            name = choice.mid(file);
        else
            return;
        // The group number goes; a file path may hold a "!" of its own, so it is cut at the last one.
        const qsizetype bang = name.lastIndexOf(QLatin1Char('!'));
        if (bang >= 0)
            name.truncate(bang);
        // A chosen script runs with whatever PUTPARAMS left, since the chooser adds no parameters.
        buffers.runTransfer = buffers.hostInput;
    } else if (text.startsWith(QChar(kChr4))) {
        name = text;
    } else {
        // Example: "My {abc}!2" gives brace 3, so name is "{ABC}!2" and then "{ABC}". Without a
        // "{" past position 0, the text becomes a file reference marked with character 1.
        const qsizetype brace = text.lastIndexOf(QLatin1Char('{'));
        QString tail;
        if (brace >= 1) {
            name = text.mid(brace).toUpper();
            tail = text.mid(brace);
        } else {
            name = QChar(kChr1) + text;
        }
        const qsizetype bang = name.indexOf(QLatin1Char('!'));
        if (bang >= 0)
            name.truncate(bang);
        // Character 3 in the original-case tail starts inline parameters, which replace PUTPARAMS
        // input. With no brace the tail is empty, so hostInput is used.
        const qsizetype input = tail.indexOf(QChar(kChr3));
        if (input >= 0)
            buffers.runTransfer = tail.mid(input);
        else
            buffers.runTransfer = buffers.hostInput;
    }
    // The run's pages are real page windows, shown through the modal seam.
    ChooserRunHost pageHost;
    ScriptEntry entry(&pageHost);
    AnswerText = entry.Execute(name, HostIde, AppFolder, HostConnection, buffers);
    // Parameters serve one run only. The early returns above skip this, so they survive to the
    // next run.
    buffers.hostInput.clear();
    // The workshop is opened only after Execute has returned, so no page of the run is still
    // showing.
    if (pageHost.editAsked) {
        // Opened by the Edit request: leaving the editor closes the workshop again.
        frmLib::Open(HostIde, HostConnection)->EditFile(pageHost.editPath, pageHost.editText, true);
    }
}

} // namespace orvane

TALVO_AUTOMATION_SERVER("Orvane.clsAction", orvane::clsAction)
