/*
 * Execute resets the run's host links and flags, takes its parameters from the caller's
 * RunBuffers, and turns the text into block-runner code (a "FILE:" block or a library item's
 * code). It then runs that code and builds the answer from the run's RESULT, menu text or error.
 * RunText hands a text straight to the runner.
 */
#include "wizard/core/ScriptEntry.h"

#include "platform/system/Clipboard.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "wizard/core/ScriptLibrary.h"
#include "platform/text/ScriptValues.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcScript)

namespace orvane {

using namespace vb;
using namespace script;

ScriptEntry::ScriptEntry(ScriptHost *host) : LibraryPath(ScriptLibrary::DefaultPath()), m_run(host) {}

QString ScriptEntry::Execute(QString text, const QVariant &hostIde, const QString &appFolder,
                             const QVariant &connection, RunBuffers &buffers)
{
    // The object tables and host links are replaced before the length check, so even a too-short
    // text drops the previous run's objects.
    m_run.ObjectTable.clear();
    m_run.ObjectRegistry.clear();
    m_run.HostAppFolder = appFolder;
    m_run.HostIde = hostIde;
    m_run.HostConnection = connection;
    if (text.size() < 3)
        return QString();
    m_run.NoDebug = false;
    m_run.QuietRun = false;
    text = Trim(text);

    const ScriptLibrary::Item item = ScriptLibrary::Find(LibraryPath, text);
    if (item.found) {
        // A library item runs without step tracing and leaves the code pane alone.
        m_run.NoDebug = true;
        m_run.QuietRun = true;
    }

    QString params;
    if (!buffers.hostInput.isEmpty())
        params = buffers.hostInput;
    // A character-3 transfer wins over the host's PUTPARAMS: with hostInput "a" and runTransfer of
    // character 3 + "b", the run gets "b".
    if (buffers.runTransfer.startsWith(QChar(kChr3)))
        params = buffers.runTransfer.mid(1);
    buffers.hostInput.clear();

    QString code;
    const QString tail = vbCrLf + QStringLiteral("}") + vbCrLf;
    if (text.startsWith(QChar(kChr4))) {
        code = QStringLiteral("FILE:") + text + tail;
    } else if (text.startsWith(QChar(kChr1))) {
        QString name = text.mid(1);
        if (name.startsWith(QLatin1Char('$'))) {
            QString library;
            textfiles::GetFileText(LibraryPath, library);
            m_run.LibraryText = textfiles::NormalizeCRLF(library);
            m_run.StartRun();
            // The "$" expression is evaluated with the library text already in place, and its
            // result text becomes the file name.
            m_run.EvalExpr(name);
            name = m_run.ResultText();
        }
        code = QStringLiteral("FILE:") + name + tail;
        // For a file run, a transfer text that does not start with character 3 becomes the
        // parameters instead.
        if (!buffers.runTransfer.isEmpty() && !buffers.runTransfer.startsWith(QChar(kChr3)))
            params = buffers.runTransfer;
    } else if (item.found) {
        code = item.code;
    }
    buffers.runTransfer.clear();
    m_run.RunTransferBuffer.clear();
    m_run.HostParams = params;

    // A text that matched no branch leaves code empty, so an unknown label ends here with "".
    if (code.size() <= 5)
        return QString();
    m_runner.LibraryPath = LibraryPath;
    m_runner.RunBlocks(code);
    // The run's PUTPARAMS text is handed out even when the run ended in an error.
    buffers.hostOutput = m_run.RunTransferBuffer;
    if (!m_runner.RunError.isEmpty())
        return QStringLiteral("Error: ") + m_runner.RunError;
    // A one-character RESULT does not count; only two characters or more replace the clipboard and
    // become the answer.
    if (m_run.ResultVar.size() >= 2) {
        sys::ClearClipboard();
        sys::SetClipboardText(m_run.ResultVar);
        return m_run.ResultVar;
    }
    if (m_runner.MenuText.size() > 5)
        return m_runner.MenuText;
    return QStringLiteral("OK");
}

void ScriptEntry::RunText(const QString &script)
{
    m_run.NoDebug = false;
    m_run.QuietRun = false;
    m_runner.LibraryPath = LibraryPath;
    m_runner.RunBlocks(script);
}

} // namespace orvane
