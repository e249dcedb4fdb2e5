// The step trace that runs before every statement while tracing is on, and the store of the script arrays.
#include "wizard/core/ScriptInterpreter.h"

#include "platform/text/TextHelpers.h"
#include "platform/text/ScriptValues.h"

namespace orvane {

using namespace vb;
using namespace script;

namespace {
// The value of a watched item, a name that is no variable giving the empty text.
QString quietValue(ScriptCore &core, const QString &item)
{
    const bool quiet = core.QuietLookup;
    core.QuietLookup = true;
    core.EvalExpr(item);
    core.QuietLookup = quiet;
    return core.ResultText();
}
} // namespace

void ScriptInterpreter::TraceStep(const QString &statement)
{
    if (TraceSkip > 0) {
        --TraceSkip;
        return;
    }
    if (TraceSkip < 0)
        return;
    const QString savedCode = CurrentStatement;
    QString watch;
    if (!TraceWatch.isEmpty()) {
        // DEBUG( stored the list with its ")" and ":"; they go for good at the first step.
        if (TraceWatch.lastIndexOf(QLatin1Char(')')) == TraceWatch.size() - 2)
            TraceWatch.chop(2);
        for (const QString &item : (TraceWatch + QLatin1Char(',')).split(QLatin1Char(','))) {
            if (item.isEmpty())
                continue;
            watch += item + QStringLiteral(" = ") + quietValue(*this, item) + vbCrLf;
        }
    }
    QString result = watch;
    for (;;) {
        ScriptHost::TraceView view;
        const QString listing = statement + vbCrLf + StatementListing(savedCode);
        // Every part ended by CR LF is a line; a last part without one is not shown.
        const QStringList parts = listing.split(vbCrLf);
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            view.lines << parts.at(i);
        view.result = result;
        view.left = TraceLeft;
        view.top = TraceTop;
        const ScriptHost::TraceAnswer answer = host().ShowDebugger(view);
        TraceLeft = answer.left;
        TraceTop = answer.top;
        CurrentStatement = savedCode;
        int button = answer.button;
        if (button == ScriptHost::TraceSubOut) {
            if (CallDepth >= 1) {
                TraceSkip = -1;
                return;
            }
            button = ScriptHost::TraceGo;
        }
        if (button == ScriptHost::TraceCancel || button == ScriptHost::TraceAbort) {
            StepTrace = false;
            TraceSkip = 0;
            if (button == ScriptHost::TraceAbort)
                StopRun = true;
            return;
        }
        if (button != ScriptHost::TraceGo)
            return;
        if (answer.watchText.isEmpty()) {
            qint64 n = answer.currentLine;
            if (!answer.skipText.isEmpty() && !ToWhole(answer.skipText, n))
                return;
            if (n > 1)
                TraceSkip = int(std::min<qint64>(n - 1, INT_MAX));
            return;
        }
        // An expression to watch: the window comes back for the same statement with its value first.
        result = answer.watchText + QStringLiteral(" = ") + quietValue(*this, answer.watchText) + vbCrLf + watch;
    }
}

void ScriptInterpreter::SetArrayItem(int arrayNumber, qint64 index)
{
    StoreArrayElement(arrayNumber, index, EvalResult);
}

} // namespace orvane
