// The statements written like function calls (MSGBOX(, PRINT(, SHOW(, SHELL(, SCRIPTRUN(, …). Their argument
// is one expression whose comma operator joins several values with character 2. Programs and files are
// reached through the platform layer: a command line becomes an argument vector, never a shell's input.
#include "wizard/core/ScriptCall.h"
#include "wizard/core/ScriptEntry.h"

#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Process.h"
#include "platform/system/Shell.h"
#include "platform/text/TextHelpers.h"
#include "wizard/core/ScriptStrings.h"
#include "platform/text/ScriptValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

// lcScript is defined in ScriptCore.cpp; KILL, SHELL and EXECUTE failures are logged to it.
Q_DECLARE_LOGGING_CATEGORY(lcScript)

namespace orvane {

using namespace vb;
using namespace script;

namespace {


// KILL(: the file, or the files that a "*" or "?" in the file name matches; false when nothing was deleted.
bool killFiles(const QString &pathText)
{
    // Wildcards count only in the file-name part, not in folders. Hidden and system files are
    // matched too.
    const QString path = ProgramFolder::nativePath(pathText);
    const QFileInfo info(path);
    const QString mask = info.fileName();
    if (mask.contains(QLatin1Char('*')) || mask.contains(QLatin1Char('?'))) {
        const QDir dir(info.absolutePath());
        const QStringList names = dir.entryList({mask}, QDir::Files | QDir::Hidden | QDir::System);
        if (names.isEmpty())
            return false;
        bool all = true;
        for (const QString &name : names)
            all = QFile::remove(dir.filePath(name)) && all;
        return all;
    }
    // Without wildcards only a regular file counts; a folder or a missing path gives false.
    return info.isFile() && QFile::remove(path);
}

} // namespace

// name is the uppercased text before "("; with no "(" it is the whole statement. Returns false
// when the run stops or the statements below fail; after an error box it still returns true.
bool ScriptInterpreter::catalogue(Call &call, const QString &statement)
{
    const qsizetype open = statement.indexOf(QLatin1Char('('));
    const QString name = statement.left(open).toUpper();
    if (name == QLatin1String("IF")) {
        // Drops the two letters of "IF" and hands the rest on as the condition.
        ifCondition(call, statement.mid(2));
        return true;
    }
    if (name == QLatin1String("ERASE")) {
        // ERASE is the only statement whose whole text, name included, goes to the evaluator.
        EvalExpr(statement);
        return !StopRun;
    }
    if (name == QLatin1String("REPLACE") || name == QLatin1String("CREATE"))
        return twoArgumentStatement(statement, int(open) + 1, name);
    if (name == QLatin1String("SHOWPLAN")) {
        ShowPlanMode = true;
        return true;
    }
    if (name == QLatin1String("DEBUG")) {
        if (!NoDebug) {
            // Skips the six characters of "DEBUG(".
            TraceWatch = statement.mid(6);
            StepTrace = true;
        }
        return true;
    }
    if (name == QLatin1String("WRITE") && statement.mid(open) == QLatin1String("():")) {
        IdeStatement(QStringLiteral("WRITE"), QString());
        return true;
    }

    QString argument = statement.mid(open + 1);
    if (argument.size() < 2)
        return true;
    EvalResult = 0;
    // Statements end in "):". For example "MSGBOX(x):" gives argument "x):", and chopping two
    // characters leaves "x".
    if (argument.at(argument.size() - 2) == QLatin1Char(')'))
        argument.chop(2);
    // An empty argument such as "MSGBOX():" shows the error but still goes on to evaluate.
    if (argument.isEmpty())
        ShowScriptError(QStringLiteral("Must be parameter"));
    // Gets the raw name list, not an evaluated value.
    if (name == QLatin1String("GETPARAMS")) {
        GetParamsStatement(argument);
        return true;
    }
    EvalExpr(argument);
    if (StopRun)
        return false;
    const QString v = ResultText();

    if (name == QLatin1String("PUSH")) {
        // A value of "3", character 2, "text" stores "text" in slot 3. Without a separator nothing
        // happens, and a slot outside 0..20 fails.
        const qsizetype k = v.indexOf(QChar(kChr2));
        if (k < 0)
            return true;
        bool ok = false;
        const int slot = v.left(k).trimmed().toInt(&ok);
        if (!ok || slot < 0 || slot > 20)
            return false;
        PushValues[slot] = v.mid(k + 1);
        return true;
    }
    if (name == QLatin1String("KILL")) {
        if (!killFiles(v)) {
            qCInfo(lcScript) << "KILL found nothing to delete:" << v;
            return false;
        }
        return true;
    }
    if (name == QLatin1String("SHOW") || name == QLatin1String("NOSHOW")) {
        const bool noShow = name == QLatin1String("NOSHOW");
        // NoShowMode is on only while ShowPage runs; the page's result becomes EvalResult.
        NoShowMode = noShow;
        EvalResult = host().ShowPage(v + vbCrLf, noShow, true);
        NoShowMode = false;
        return !StopRun;
    }
    if (name == QLatin1String("SETCLIPBOARD")) {
        sys::ClearClipboard();
        sys::SetClipboardText(v);
        return true;
    }
    if (name == QLatin1String("MOUSEPOINTER")) {
        bool busy = false;
        if (!ToBool(v, busy))
            return false;
        host().SetBusyPointer(busy);
        return true;
    }
    if (name == QLatin1String("GOCODELINE")) {
        // When IdeStatement reports true, the run ends here.
        if (IdeStatement(name, v)) {
            StopRun = true;
            return false;
        }
        return true;
    }
    if (name == QLatin1String("MODIFY") || name == QLatin1String("REMOVE") || name == QLatin1String("REPLACELINE") ||
        name == QLatin1String("DELETECODE") || name == QLatin1String("WRITE") || name == QLatin1String("INSERTCODE") ||
        name == QLatin1String("OPEN")) {
        IdeStatement(name, v);
        return true;
    }
    if (name == QLatin1String("PRINT")) {
        PrintText += v + vbCrLf;
        return true;
    }
    if (name == QLatin1String("CSTR")) {
        EvalResult = v;
        return true;
    }
    if (name == QLatin1String("SHELL")) {
        QString error;
        const qint64 pid = sys::StartProgram(v, sys::vbMinimizedFocus, &error);
        if (pid <= 0) {
            qCInfo(lcScript) << "SHELL could not start a program:" << error;
            return false;
        }
        // The started program's process id becomes the expression result.
        EvalResult = double(pid);
        return true;
    }
    if (name == QLatin1String("SCRIPTFILE")) {
        ScriptFileName = v;
        EditItemStart = 1;
        return true;
    }
    if (name == QLatin1String("PUTPARAMS")) {
        putParams(v);
        return true;
    }
    if (name == QLatin1String("SCRIPTRUN")) {
        scriptRun(v);
        return !StopRun;
    }
    // Ends this run and only flags RunRequested; whoever reads the flag starts the next run.
    if (name == QLatin1String("RUN")) {
        RunRequested = true;
        StopRun = true;
        return false;
    }
    if (name == QLatin1String("EXECUTE")) {
        QString error;
        if (!sys::ShellOpen(v, &error))
            qCInfo(lcScript) << "EXECUTE opened nothing:" << error;
        return true;
    }
    if (name == QLatin1String("MSGBOX")) {
        modal::MsgBox(v, modal::vbExclamation);
        return true;
    }
    if (name == QLatin1String("PUTCODE")) {
        host().SetEditText(v);
        return true;
    }
    if (name == QLatin1String("SETSELSTART")) {
        // The run stops before the value is even parsed, so SETSELSTART always ends the run. The
        // position is clamped to the int range.
        StopRun = true;
        qint64 start = 0;
        if (!ToWhole(v, start))
            return false;
        host().SelectEditText(int(std::clamp<qint64>(start, 0, INT_MAX)), 1);
        FocusEditBox = true;
        return false;
    }
    if (name == QLatin1String("UNLOAD")) {
        // Only inside a page event sub. The code is skipped up to the start of the END SUB record,
        // so that record still runs, and then the page is closed.
        if (!InPageEvent || CallDepth < 1)
            return true;
        const qsizetype end = call.code.indexOf(kEndSubRecord);
        if (end < 0)
            return true;
        call.code.advance(end);
        host().ClosePage(v);
        return true;
    }
    // Returns true: the run goes on unless the user pressed Cancel in the error box.
    ShowScriptError(statement + QStringLiteral(" Unknown Function"));
    return true;
}

// start is the position after "(". After SplitStatementParam takes the first parameter, argument
// holds the second. Both are evaluated and passed joined by character 2.
bool ScriptInterpreter::twoArgumentStatement(const QString &statement, int start, const QString &name)
{
    QString argument = statement.mid(start);
    if (argument.isEmpty())
        return true;
    EvalResult = 0;
    if (argument.size() >= 2 && argument.at(argument.size() - 2) == QLatin1Char(')'))
        argument.chop(2);
    const QString first = SplitStatementParam(argument, false);
    const QString second = argument.trimmed();
    if (first.isEmpty() || second.isEmpty()) {
        ShowScriptError(statement + QStringLiteral(" Function parameters error"));
        return true;
    }
    EvalExpr(first);
    if (StopRun)
        return false;
    const QString a = ResultText();
    EvalExpr(second);
    if (StopRun)
        return false;
    IdeStatement(name, a + QChar(kChr2) + ResultText());
    return true;
}

void ScriptInterpreter::putParams(const QString &value)
{
    // Same conversion as PUTPARAMS in clsAction::Command. HostParams keeps the raw value for
    // GETPARAMS.
    RunTransferBuffer = QChar(kChr1) + QString(value).replace(QChar(kChr2), QChar(kChr1)) + QChar(kChr1);
    HostParams = value;
}

void ScriptInterpreter::scriptRun(const QString &value)
{
    RunTransferBuffer.clear();
    QString name = value;
    // Example: "name", character 2, "a", character 2, "b" gives the name "name" and a transfer of
    // character 1, a, character 1, b, character 1. Without character 2 the transfer stays empty.
    const qsizetype k = value.indexOf(QChar(kChr2));
    if (k >= 0) {
        name = value.left(k);
        RunTransferBuffer = value.mid(k) + QChar(kChr1);
        RunTransferBuffer.replace(QChar(kChr2), QChar(kChr1));
    }
    // The called script is a run of its own, as the host starts one (templates, pages, file references), in a
    // second interpreter: it shares nothing with this one but the parameters and the windows.
    auto entry = std::make_unique<ScriptEntry>(m_host);
    if (!LibraryFile.isEmpty())
        entry->LibraryPath = LibraryFile;
    entry->setNested(true);
    RunBuffers buffers;
    buffers.runTransfer = RunTransferBuffer;
    // The name is marked with character 1 as a file reference, as RunWizard does.
    entry->Execute(QChar(kChr1) + name.trimmed(), HostIde, HostAppFolder, HostConnection, buffers);
    // The nested entry is destroyed before its output is read from the local buffers.
    entry.reset();
    RunTransferBuffer = buffers.hostOutput;
    // The nested run's output replaces HostParams for a following GETPARAMS. If it left nothing,
    // HostParams keeps its old value.
    if (!RunTransferBuffer.isEmpty()) {
        HostParams = RunTransferBuffer;
        RunTransferBuffer.clear();
    }
}

} // namespace orvane
