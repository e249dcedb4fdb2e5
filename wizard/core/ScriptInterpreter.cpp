/*
 * Builds an interpreter around a window host, creating and owning a headless one when none is
 * given, and registers it with that host for the interpreter's lifetime. StartRun puts the whole
 * run state back to its starting values. RunScript then cuts a script text into its CODE{ sections
 * and hands each to the statement executor in order, stopping early once StopRun is set. Page
 * display and page values go through to the host, with the list index and item the host reports.
 */
#include "wizard/core/ScriptInterpreter.h"

#include "platform/text/TextHelpers.h"
#include "platform/text/ScriptValues.h"

namespace orvane {

using namespace vb;
using namespace script;

ScriptInterpreter::ScriptInterpreter(ScriptHost *host) : m_host(host)
{
    // With no host given, the interpreter owns a headless one, so m_host is set after construction
    // and host() can dereference it.
    if (!m_host) {
        m_ownHost = std::make_unique<HeadlessHost>();
        m_host = m_ownHost.get();
    }
    m_host->Attach(*this);
}

ScriptInterpreter::~ScriptInterpreter()
{
    // This body runs before the members are destroyed, so an owned headless host is still alive
    // when the interpreter detaches from it.
    m_host->Detach(*this);
}

void ScriptInterpreter::StartRun()
{
    ClearStore();
    ResetTranslator();
    TraceLeft = TraceTop = 2600;
    TraceSkip = 0;
    TraceWatch.clear();
    CallStack.clear();
    JumpTarget.clear();
    SubCode.clear();
    SubTable.clear();
    SubPos = 0;
    LabelSearchMode = 0;
    SavedDirLen.clear();
    SavedVarCount.clear();
    NoShowMode = false;
    StepTrace = false;
    ShowPlanMode = false;
    RunRequested = false;
    LastCondition = true;
    for (QVariant &v : PushValues)
        v = QVariant();
    ObjectTable.clear();
    ObjectRegistry.clear();
    DBTaskObject.reset(); // every run creates the command library anew
    LoadCommonConstants(LibraryText);
}

void ScriptInterpreter::RunScript(const QString &script)
{
    // The code sections: the lines after each "CODE{" line up to a line that begins with "}".
    QStringList sections;
    // Windows line ends become single line feeds first, so a CR LF script splits into the same
    // lines as an LF one. For example, the four lines CODE{, A=1, B=2, } yield one section: "A=1",
    // a tab, "B=2".
    const QStringList lines = QString(script).replace(vbCrLf, QStringLiteral("\n")).split(QLatin1Char('\n'));
    QStringList current;
    bool inCode = false;
    for (const QString &line : lines) {
        if (!inCode) {
            // The opening line is matched trimmed and in any letter case, but the closing brace
            // must stand in the first column.
            if (line.trimmed().toUpper().startsWith(QLatin1String("CODE{"))) {
                inCode = true;
                current.clear();
            }
            continue;
        }
        if (line.startsWith(QLatin1Char('}'))) {
            sections << current.join(QLatin1Char('\t'));
            inCode = false;
            continue;
        }
        current << line;
    }
    // A section still open at the end of the text runs anyway, up to the last line.
    if (inCode)
        sections << current.join(QLatin1Char('\t'));
    if (sections.isEmpty())
        sections << lines.join(QLatin1Char('\t'));
    for (QString &section : sections) {
        if (StopRun)
            break;
        RunStatements(section);
        // Each section is translated on its own, because the translator is reset after every one.
        ResetTranslator();
    }
    // A jump-target search still active after the last section means no section held the label.
    // The message drops the first character of JumpTarget.
    if (LabelSearchMode > 0 && !StopRun) {
        LabelSearchMode = 0;
        ShowScriptError(QStringLiteral("Label ") + JumpTarget.mid(1) + QStringLiteral(" not found"));
    }
}

void ScriptInterpreter::ShowPage(const QString &pageText)
{
    EvalResult = host().ShowPage(pageText, NoShowMode, true);
}

bool ScriptInterpreter::PageValue(const QString &name, QString &value)
{
    return m_host && host().PageValue(name, value, ListIndexValue, ListItemValue);
}

} // namespace orvane
