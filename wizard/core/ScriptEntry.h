// The script entry of the library: turns a text to run (a script text, a script file name, or the label of a
// library item) into one run of the block runner and makes the run's answer.
#pragma once
#include "wizard/core/ScriptRunner.h"

#include <QString>
#include <QVariant>

namespace orvane {

// The parameters between a host and its scripts, kept once per client thread.
struct RunBuffers {
    QString hostInput;   // PUTPARAMS of the host for the next run
    QString hostOutput;  // what the last run handed out (GETPARAMS of the host)
    QString runTransfer; // a character-3 input into the run; after it, the script's PUTPARAMS(
};

class ScriptEntry {
public:
    explicit ScriptEntry(ScriptHost *host = nullptr);

    // text: character 4 + a script text, character 1 + a file name (or "$" + an expression giving one), or
    // a label such as "{POPUPINI}". The answer: the RESULT text (2 characters or more, also put on the
    // clipboard), else the text of a "MENU{" script, else "OK"; "Error: " + the description when a run
    // error ended the run; "" for a text shorter than 3 characters or a label that is not in the library.
    QString Execute(QString text, const QVariant &hostIde, const QString &appFolder, const QVariant &connection,
                    RunBuffers &buffers);

    // A script text run from the workshop: step tracing on, the result shown in its code pane.
    void RunText(const QString &script);

    QString LibraryPath;
    ScriptInterpreter &interpreter() { return m_run; }
    // A run started by a script's SCRIPTRUN(: its code pane and editor are those of its own window, which is
    // never shown, so the host's stay as the calling run leaves them.
    void setNested(bool nested) { m_runner.HostPanes = !nested; }

private:
    ScriptInterpreter m_run;
    ScriptRunner m_runner{m_run};
};

} // namespace orvane
