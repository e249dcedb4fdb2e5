/*
 * The base ScriptHost gives do-nothing defaults for the calls a host may skip: empty edit text,
 * caret 0, no page value, and EditScriptFile passing the text on to SetEditText. HeadlessHost
 * records every call in its public lists and answers ShowPage, ShowResult and ShowDebugger by
 * popping the front of a queue. When a queue is empty it answers "2", true, or a Cancel answer, in
 * that order.
 */
#include "wizard/core/ScriptHost.h"

namespace orvane {

ScriptHost::~ScriptHost() = default;

void ScriptHost::Attach(ScriptInterpreter &) {}

void ScriptHost::Detach(ScriptInterpreter &) {}

void ScriptHost::ShowRunResult(const QString &, bool) {}

void ScriptHost::FocusEditor() {}

QString ScriptHost::EditText()
{
    return QString();
}

int ScriptHost::EditSelStart()
{
    return 0;
}

void ScriptHost::EditScriptFile(const QString &, const QString &text)
{
    SetEditText(text);
}

void ScriptHost::SetLastPage(bool) {}

bool ScriptHost::PageValue(const QString &, QString &, int &, QString &)
{
    return false;
}

void HeadlessHost::ShowRunResult(const QString &text, bool)
{
    runResults << text;
}

void HeadlessHost::FocusEditor()
{
    ++editorFocus;
}

QString HeadlessHost::ShowPage(const QString &pageText, bool noShow, bool)
{
    // The page is recorded before the answer is taken, so pages keeps one entry per call even
    // after the queue runs dry.
    pages << (noShow ? QStringLiteral("NOSHOW:") : QStringLiteral("SHOW:")) + pageText;
    if (pageAnswers.empty())
        return QStringLiteral("2");
    const QString word = pageAnswers.front();
    pageAnswers.pop_front();
    return word;
}

void HeadlessHost::ClosePage(const QString &word)
{
    closedPages << word;
}

bool HeadlessHost::ShowResult(const QString &text, bool listMode)
{
    results << (listMode ? QStringLiteral("LIST:") : QStringLiteral("TEXT:")) + text;
    if (resultAnswers.empty())
        return true;
    const bool ok = resultAnswers.front();
    resultAnswers.pop_front();
    return ok;
}

ScriptHost::TraceAnswer HeadlessHost::ShowDebugger(const TraceView &view)
{
    traces << view;
    // The default answer is TraceCancel with the window's own position copied in, so an empty
    // queue leaves the debugger where it was. A queued answer replaces everything, its left and
    // top included.
    TraceAnswer answer;
    answer.left = view.left;
    answer.top = view.top;
    if (!traceAnswers.empty()) {
        answer = traceAnswers.front();
        traceAnswers.pop_front();
    }
    return answer;
}

void HeadlessHost::SetEditText(const QString &text)
{
    editText = text;
}

void HeadlessHost::SelectEditText(int start, int length)
{
    selStart = start;
    selLength = length;
}

void HeadlessHost::SetBusyPointer(bool busy)
{
    pointer << busy;
}

bool HeadlessHost::IdeStatement(const QString &name, const QString &argument)
{
    // Character 2 joins the name and the argument, so a test can split each entry back into its
    // two parts.
    ideCalls << name + QChar(2) + argument;
    return ideAnswer;
}

} // namespace orvane
