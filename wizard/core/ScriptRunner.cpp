/*
 * Runs a script as a stack of text segments read line by line. RunBlocks drives one run after
 * another while the interpreter asks for RUN. runOnce loads the library, starts the interpreter
 * and sends each line to outsideLine, formLine or codeLine, depending on whether a FORM{ or CODE{
 * block is open. FILE: lines push a file's text on top of the queue so that it is read before the
 * rest; m_resume and m_start are queue snapshots restored by label searches and by the Previous
 * page answer. Code-block text is appended to ResultVar, "<% … %>" sections go to RunStatements,
 * and every run except MENU{ finishes through endSequence.
 */
#include "wizard/core/ScriptRunner.h"

#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/ScriptValues.h"

#include <QFile>
#include <QLoggingCategory>
#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcScript)

namespace orvane {

using namespace vb;
using namespace script;

namespace {

// codeLine compares a line's remaining text with this and, on a match, returns without appending
// anything to ResultVar.
const QString kMarker = QString(QChar(0)); // a section line already handled
const QString kBoxTitle = QStringLiteral("Vexmoor");

// Upper-cases the first five characters after left-trimming, e.g. "  file:a.txt" gives "FILE:"; a
// shorter line gives fewer characters and so matches no keyword.
QString head5(const QString &line)
{
    return LTrim(line).left(5).toUpper();
}

} // namespace

ScriptRunner::ScriptRunner(ScriptInterpreter &run) : m_run(run) {}

// thread_local: each thread has its own flag, false at first; spliceFile clears it once it has
// acted on it.
bool &ScriptRunner::EditRequested()
{
    thread_local bool requested = false;
    return requested;
}

// Each pass is one runOnce; when a run leaves RunRequested set, its result text becomes the script
// of the next pass.
void ScriptRunner::RunBlocks(const QString &script)
{
    m_run.FocusEditBox = false;
    RunError.clear();
    MenuText.clear();
    QString next = script;
    for (;;) {
        if (runOnce(next) == Flow::Return)
            return;
        if (!m_run.RunRequested)
            break;
        // RUN: another script follows as a new normal run.
        m_run.RunRequested = false;
        // The appended CR LF guarantees that indexOf finds a break, so left() keeps exactly the
        // first line, e.g. "$X\r\nmore" gives "$X".
        QString t = Trim(m_run.ResultText()) + vbCrLf;
        // A leading "$" makes the first line an expression; StopRun is cleared so the evaluation
        // is not cut off by the previous run's stop, and its result replaces the text.
        if (t.startsWith(QLatin1Char('$'))) {
            t = t.left(t.indexOf(vbCrLf));
            m_run.StopRun = false;
            m_run.EvalExpr(t);
            t = m_run.ResultText();
        }
        // Anything not already a reference is wrapped into one, e.g. "a.txt\r\n" becomes
        // "FILE:a.txt\r\n\r\n", so the next run's outsideLine splices that file.
        if (t.left(5).toUpper() != QLatin1String("FILE:"))
            t = QStringLiteral("FILE:") + t + vbCrLf;
        next = t;
    }
    // Runs only after the whole chain has finished, and is skipped when a MENU{ text returned
    // early.
    if (m_run.FocusEditBox && HostPanes)
        m_run.host().FocusEditor();
}

// Resets all per-run state and returns End, UseForm or Return; Go never leaves the loop.
ScriptRunner::Flow ScriptRunner::runOnce(QString script)
{
    m_inLiteral = false;
    m_inCode = m_inForm = m_blockSeen = false;
    m_pageText.clear();
    m_resume.clear();
    m_queue.clear();
    Flow flow = Flow::End;
    try {
        m_run.PrintText.clear();
        m_run.RunRequested = false;
        MenuText.clear();
        // The busy pointer spans library loading and StartRun; if either throws, runError turns
        // the pointer off.
        m_run.host().SetBusyPointer(true);
        loadLibrary();
        m_run.StartRun();
        m_run.host().SetBusyPointer(false);
        // Guarantees that the last line ends with CR LF, which takeLine needs in order to return
        // it.
        script += vbCrLf;
        if (script.left(5).toUpper() == QLatin1String("MENU{")) {
            MenuText = Trim(script);
            // Returning from inside the try skips endSequence, so a menu text shows no print box,
            // no result and no missing-block warning.
            return Flow::Return;
        }
        splice(script);
        // Snapshot for Previous, taken before any line is read.
        m_start = m_queue;
        for (;;) {
            QString line;
            if (!takeLine(line)) {
                flow = closeOrRestart();
                if (flow == Flow::Go)
                    continue;
                break;
            }
            // outsideLine sets a block flag only while neither is set, and restartSearch clears
            // m_inForm, so at most one branch applies.
            flow = m_inCode ? codeLine(line) : m_inForm ? formLine(line) : outsideLine(line);
            if (flow != Flow::Go)
                break;
        }
    } catch (const RunFailure &failure) {
        runError(failure.description);
        flow = Flow::End;
    } catch (const std::exception &e) {
        runError(QString::fromLocal8Bit(e.what()));
        flow = Flow::End;
    }
    // When a page answered 0 or less, the print box and result pane are skipped, but the
    // missing-block warning and the NoShowMode reset still happen.
    endSequence(flow != Flow::UseForm);
    m_queue.clear();
    m_resume.clear();
    m_start.clear();
    return flow;
}

// Used for every failure caught in runOnce; it logs the error, shows it in a box and keeps it in
// RunError.
void ScriptRunner::runError(const QString &description)
{
    qCInfo(lcScript) << "run error:" << description;
    m_run.host().SetBusyPointer(false);
    modal::MsgBox(description, modal::vbOKOnly, kBoxTitle);
    RunError = description;
    m_run.RunRequested = false; // a chained run that was asked for is dropped
}

void ScriptRunner::endSequence(bool full)
{
    if (full) {
        // A print box appears only when PrintText holds more than one character.
        if (m_run.PrintText.size() > 1)
            modal::MsgBox(m_run.PrintText, modal::vbOKOnly, QStringLiteral("Print Box"));
        if (!m_run.QuietRun && HostPanes)
            m_run.host().ShowRunResult(m_run.ResultVar, !m_run.RunRequested);
    }
    if (!m_blockSeen)
        modal::MsgBox(QStringLiteral("Use Form{...} or CODE{...} blocks for execution.") + vbCrLf
                          + QStringLiteral("May be current script file is empty."),
                      modal::vbOKOnly, kBoxTitle);
    m_run.NoShowMode = false;
}

// An unreadable library throws RunFailure, which ends the run before StartRun is reached.
void ScriptRunner::loadLibrary()
{
    const QString path = LibraryPath.isEmpty() ? ScriptCore::LibraryFolder() + QStringLiteral("/LibCode.txt") : LibraryPath;
    m_run.LibraryFile = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RunFailure{file.errorString()};
    m_run.LibraryText = textfiles::NormalizeCRLF(textfiles::DecodeText(file.readAll()));
}

// ---- the queue

void ScriptRunner::splice(const QString &text, const QString &path)
{
    // Appending puts the text on top of the stack, so it is read first; the position of its last
    // "]]" is stored for restHasLiteralEnd.
    m_queue.append({text, 0, text.lastIndexOf(QLatin1String("]]")), path});
}

// Example: with "a\r\nb\r\n" on top, the first call gives "a" (pos 3), the second gives "b" (pos
// 6), and the third pops the segment and reads from the one below.
bool ScriptRunner::takeLine(QString &line)
{
    // A text is left only when its last line has been handled: a reference on that line still sees it.
    while (!m_queue.isEmpty()) {
        Segment &top = m_queue.last();
        // The pos check keeps indexOf from searching past the end of the text.
        const qsizetype end = top.pos < top.text.size() ? top.text.indexOf(vbCrLf, top.pos) : -1;
        if (end < 0) {
            m_queue.removeLast();
            continue;
        }
        line = top.text.mid(top.pos, end - top.pos);
        top.pos = end + 2;
        return true;
    }
    return false;
}

// Looks through every segment, not only the top one, because a line may still be waiting beneath a
// finished text.
bool ScriptRunner::hasLine() const
{
    for (const Segment &s : m_queue)
        if (s.text.indexOf(vbCrLf, s.pos) >= 0)
            return true;
    return false;
}

// True while an unread part of any segment still holds that segment's last "]]"; codeLine then
// treats a leading "}" as text, not as the block's end.
bool ScriptRunner::restHasLiteralEnd() const
{
    for (const Segment &s : m_queue)
        if (s.lastLiteralEnd >= s.pos)
            return true;
    return false;
}

// Walks from the top segment downward and joins unread text until count characters are gathered.
QString ScriptRunner::peek(qsizetype count) const
{
    QString out;
    for (qsizetype i = m_queue.size() - 1; i >= 0 && out.size() < count; --i)
        out += QStringView(m_queue.at(i).text).mid(m_queue.at(i).pos, count - out.size());
    return out;
}

// ---- outside blocks

ScriptRunner::Flow ScriptRunner::outsideLine(const QString &line)
{
    // Lines outside any block other than FILE:, CODE{ and FORM{ are skipped.
    const QString head = head5(line);
    if (head == QLatin1String("FILE:")) {
        spliceFile(line);
        return Flow::Go;
    }
    if (head == QLatin1String("CODE{")) {
        m_inCode = m_blockSeen = true;
        // A restarted label search re-reads the block from its first line.
        m_resume = m_queue;
    } else if (head == QLatin1String("FORM{")) {
        m_inForm = m_blockSeen = true;
        // The page text begins with the FORM{ line itself.
        m_pageText = line + vbCrLf;
    }
    return Flow::Go;
}

void ScriptRunner::spliceFile(const QString &line)
{
    // When the sixth character is kChr4, the rest of the line is spliced in as script text and no
    // file is read.
    if (line.size() > 5 && line.at(5) == QChar(kChr4)) {
        splice(line.mid(6) + vbCrLf);
        return;
    }
    QString name = Trim(line.mid(line.indexOf(QLatin1Char(':')) + 1));
    QString path;
    // InStr is 1-based, so this holds when a "+" appears at the second character or later; the
    // name is then expanded as a path macro.
    if (InStr(name, QStringLiteral("+")) >= 2) {
        path = m_run.ExpandPathMacros(name);
    } else if ((name.contains(QLatin1Char(':')) && name.contains(QLatin1Char('\\'))) || name.startsWith(QLatin1Char('/'))) {
        path = ProgramFolder::nativePath(name);
    } else {
        // A relative name is tried under $PATH first, then expanded alone.
        QString macro = QStringLiteral("$PATH+") + name;
        path = m_run.ExpandPathMacros(macro);
        if (path.isEmpty())
            path = m_run.ExpandPathMacros(name);
    }
    // A path shorter than two characters counts as not found.
    if (path.size() < 2)
        throw RunFailure{QStringLiteral("Script file doesn't exists in specified directory.") + vbCrLf
                         + QStringLiteral("May be you have not saved Project yet.")};
    // Any segment still in the queue with the same path means the file would splice itself again
    // without end.
    for (const Segment &s : std::as_const(m_queue))
        if (s.path == path)
            throw RunFailure{QStringLiteral("Script file ") + path + QStringLiteral(" refers back to itself.")};
    m_run.CurrentScriptFile = path;
    QString text;
    textfiles::GetFileText(path, text); // a missing file runs as an empty text
    // Clearing the queue makes the next takeLine fail, so the run ends through closeOrRestart.
    if (EditRequested()) {
        // Opened for editing instead: nothing more of this run is read.
        EditRequested() = false;
        m_run.host().EditScriptFile(path, textfiles::NormalizeCRLF(text));
        m_queue.clear();
        return;
    }
    splice(textfiles::NormalizeCRLF(text) + vbCrLf, path);
}

// ---- pages

ScriptRunner::Flow ScriptRunner::formLine(const QString &line)
{
    // The closing line is kept in the page text too.
    m_pageText += line + vbCrLf;
    // A "}" among the first nine characters closes the page, so no control line may carry one that early.
    if (!Trim(line).left(9).contains(QLatin1Char('}')))
        return Flow::Go;
    m_inForm = false;
    // The page counts as the last when "FORM{" does not occur in the next 40 unread characters.
    m_run.host().SetLastPage(!peek(40).toUpper().contains(QLatin1String("FORM{")));
    const QString answer = m_run.host().ShowPage(m_pageText, m_run.NoShowMode, false);
    m_pageText.clear();
    // A word that is no number (a page button's name) goes on as Next does.
    qint64 pageAnswer = 2;
    if (!ToWhole(answer, pageAnswer))
        pageAnswer = 2;
    // The answer 1 means Previous; 0 or less ends the run with UseForm; anything else, including a
    // button name mapped to 2, goes on.
    if (pageAnswer == 1) {
        m_queue = m_start; // Previous: the script is read again and the host passes over the earlier pages
        return Flow::Go;
    }
    return pageAnswer <= 0 ? Flow::UseForm : Flow::Go;
}

// ---- the code block

ScriptRunner::Flow ScriptRunner::closeOrRestart()
{
    // Mode 3 restarts the search, modes 1 and 2 mean a label search reached the end without
    // success, and either way the block then closes with End.
    if (m_run.LabelSearchMode == 3) {
        restartSearch();
        return Flow::Go;
    }
    if (m_run.LabelSearchMode == 1 || m_run.LabelSearchMode == 2) {
        m_run.LabelSearchMode = 0;
        m_run.ShowScriptError(QStringLiteral("Label ") + m_run.JumpTarget.mid(1) + QStringLiteral(" not found"));
    }
    return Flow::End;
}

void ScriptRunner::restartSearch()
{
    // Clears the call stack, resets the translator and re-reads the code block from m_resume with
    // label search mode 1.
    m_run.CallDepth = 0;
    m_run.CallStack.clear();
    m_run.ResetTranslator();
    m_run.LabelSearchMode = 1;
    m_queue = m_resume;
    m_inCode = true;
    m_inForm = false;
}

ScriptRunner::Flow ScriptRunner::codeLine(QString line)
{
    // A "}" at the start of a line closes the block unless a literal's "]]" still lies ahead.
    if (line.startsWith(QLatin1Char('}')) && !restHasLiteralEnd())
        return closeOrRestart();
    const QString up = Trim(line).toUpper();
    // Matches "REM" alone or followed by a space, after trimming and upper-casing.
    if (up == QLatin1String("REM") || (up.startsWith(QLatin1String("REM")) && up.size() > 3 && up.at(3) == QLatin1Char(' ')))
        return Flow::Go;
    // Sections of one line are taken from an offset, so a line of many sections is walked once.
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = line.indexOf(QLatin1String("<%"), from);
        if (open < 0) {
            QString rest = line.mid(from);
            if (rest == kMarker)
                return Flow::Go;
            if (!rest.contains(vbCrLf))
                rest += vbCrLf;
            // Text reaches ResultVar only when no label search is running (mode 0).
            if (m_run.LabelSearchMode == 0)
                m_run.ResultVar += rest;
            return Flow::Go;
        }
        if (m_run.LabelSearchMode == 0)
            m_run.ResultVar += QStringView(line).mid(from, open - from);
        const qsizetype close = line.indexOf(QLatin1String("%>"), open + 2);
        if (close >= 0) {
            // One-line section with ":" appended; e.g. "x<%a=1%>y" adds "x", runs "a=1:", then
            // adds "y\r\n".
            QString code = line.mid(open + 2, close - open - 2) + QLatin1Char(':');
            from = close + 2;
            m_run.RunStatements(code);
            if (m_run.StopRun)
                return Flow::End;
            continue;
        }
        // An unclosed section: multiLineSection gathers the following lines and replaces line with
        // what follows "%>", which is then scanned from its start.
        QString section = line.mid(open + 2);
        const Flow flow = multiLineSection(section, line);
        if (flow != Flow::Go)
            return flow;
        from = 0;
    }
}

ScriptRunner::Flow ScriptRunner::multiLineSection(QString &sectionText, QString &line)
{
    for (;;) {
        // The script ended inside the section, which is dropped unrun.
        if (!hasLine()) {
            // The script ended inside the section: it is dropped unrun.
            line = kMarker;
            return closeOrRestart();
        }
        QString next;
        takeLine(next);
        // Inside a "[[" literal, lines are kept unchanged until one contains "]]".
        if (m_inLiteral) {
            if (next.contains(QLatin1String("]]")))
                m_inLiteral = false;
        } else {
            if (next.startsWith(QLatin1Char('}')))
                return Flow::End;
            if (next.left(4).toUpper() == QLatin1String("REM ") || next.startsWith(QLatin1Char('\'')))
                continue;
            // InStr is 1-based. A trailing ' comment is cut only when the quote is past column 1,
            // no "=[[" comes before it, and an even number of double quotes lies before it; e.g.
            // "x = 1 ' note" becomes "x = 1 ".
            const int q = InStr(next, QStringLiteral("'"));
            const int r = InStr(next, QStringLiteral("=[["));
            if (!((r > 0 && r < q) || q <= 1)) {
                const qsizetype quotes = next.left(q - 1).count(QLatin1Char('"'));
                if (quotes % 2 == 0)
                    next = next.left(q - 1);
            }
            if (r > 0)
                m_inLiteral = true;
        }
        const qsizetype from = sectionText.size();
        // Lines of a section are joined with tabs.
        sectionText += QLatin1Char('\t') + next;
        // After an END SUB outside quotes, m_resume points just past that line, so a restarted
        // search resumes after the last finished sub.
        if (m_run.LabelSearchMode == 0 && Trim(next).toUpper().contains(QLatin1String("END SUB"))
            && !next.contains(QLatin1Char('"')))
            m_resume = m_queue;
        // The search starts where the new line was added, so earlier lines are not scanned again.
        const qsizetype close = sectionText.indexOf(QLatin1String("%>"), from);
        if (close < 0)
            continue;
        QString code = sectionText.left(close) + QLatin1Char(':');
        const QString rest = Trim(sectionText.mid(close + 2));
        // The trimmed text after "%>" becomes the line codeLine continues with, or kMarker when
        // nothing follows.
        line = rest.isEmpty() ? kMarker : rest + vbCrLf;
        m_run.RunStatements(code);
        if (m_run.StopRun)
            return Flow::End;
        // Mode 2 after the statements restarts the label search and drops the remainder of the
        // line.
        if (m_run.LabelSearchMode == 2) {
            restartSearch();
            line = kMarker;
        }
        return Flow::Go;
    }
}

} // namespace orvane
