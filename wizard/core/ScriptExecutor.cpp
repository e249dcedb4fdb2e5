// The statement executor: runs the translated records of one code text from front to back. Jumps search
// their label records in the code text; a SUB call puts the SUB's stored records in front of the code still
// to run (no stack frame), so only FUNCTIONs used in expressions and page events nest executor calls.
#include "wizard/core/ScriptCall.h"

#include "platform/text/TextHelpers.h"
#include "wizard/core/ScriptStrings.h"
#include "platform/text/ScriptValues.h"

#include <QCoreApplication>
#include <QLoggingCategory>

// Runs the translated records of a script text. RunStatements caps the nesting depth, compacts and
// translates the text, then runLoop reads each record's header and picks a handler from the
// statement's leading keyword, its "=" position and its "(" position. Jumps store JumpTarget and
// look it up through findInCode. Backward jumps restart from the whole code at top level, or from
// the current SUB body inside a call. SUB lines at top level are copied into SubCode and listed in
// SubTable by start position. CALL saves VariableDirectory's length and ValueCount for the new
// CallDepth, declares the parameters and pushes the body, and returnFromSub restores both and pops
// CallStack.
Q_DECLARE_LOGGING_CATEGORY(lcScript)

namespace orvane {

using namespace vb;
using namespace script;

namespace {
// Counts the RunStatements calls active on this thread; being thread_local, each thread keeps its
// own depth.
thread_local int t_nesting = 0;

// The destructor runs on every return path of RunStatements, so the count falls back after early
// returns as well.
struct NestingGuard {
    NestingGuard() { ++t_nesting; }
    ~NestingGuard() { --t_nesting; }
};

// True as soon as one character of text appears in chars; an empty text gives false.
bool hasAny(const QString &text, const QString &chars)
{
    for (QChar c : text)
        if (chars.contains(c))
            return true;
    return false;
}
} // namespace

void ScriptInterpreter::RunStatements(QString &text)
{
    // Past MaxNesting the run is refused and StopRun is set, so the outer calls stop too instead
    // of going on.
    if (t_nesting >= MaxNesting) {
        qCWarning(lcScript) << "script recursion refused at depth" << t_nesting;
        ShowScriptError(QStringLiteral("Out of stack space"));
        StopRun = true;
        return;
    }
    NestingGuard guard;
    QuietLookup = false;
    CompactCode(text);
    // After compaction, fewer than 3 characters cannot hold a record, and the text runs nothing.
    if (text.size() < 3)
        return;
    Call call;
    call.full = TranslateCode(text);
    call.code.reset(call.full);
    // A jump left open when this text starts (LabelSearchMode above 0) is searched here first. If
    // its label is absent, searchJump marks the call ended and no statement of this text runs.
    if (LabelSearchMode > 0) {
        call.jumpPending = true;
        if (!searchJump(call) && call.ended)
            return;
    }
    runLoop(call);
}

// Returns the target's offset from the cursor, or -1. JumpScanned grows by the characters
// examined: the whole searched size on a miss, up to the end of the target on a hit, and the full
// code once when the index is built.
qsizetype ScriptInterpreter::findInCode(Call &call, const QString &target)
{
    CodeCursor &code = call.code;
    if (!LabelIndex::Indexed(target)) {
        const qsizetype x = code.indexOf(target);
        JumpScanned += x < 0 ? code.size() : x + target.size();
        return x;
    }
    // Text put back in front (a SUB body, a one-line IF) is not in the index: it is short and read as text.
    const qsizetype front = code.frontSize();
    if (front > 0) {
        const qsizetype x = code.indexInFront(target);
        JumpScanned += x < 0 ? front : x + target.size();
        if (x >= 0)
            return x;
    }
    // The label index is built lazily, at most once per Call, from call.full, and is cleared when
    // call.full is replaced.
    if (!call.labels.built()) {
        call.labels.build(call.full);
        JumpScanned += call.full.size();
    }
    // The index gives a position in call.full, which is turned back into a cursor offset. Example:
    // front 40, tailPos 100, label at 130 gives 130 - 100 + 40 = 70.
    const qsizetype at = call.labels.find(target, code.tailPos());
    return at < 0 ? -1 : at - code.tailPos() + front;
}

// On a hit the cursor moves past the label and every jump field is cleared. On a miss with
// LabelSearchMode set, the call ends quietly. Otherwise an error is shown and jumpPending stays
// set, so runLoop skips records.
bool ScriptInterpreter::searchJump(Call &call)
{
    const qsizetype x = findInCode(call, JumpTarget);
    if (x >= 0) {
        call.code.advance(x + JumpTarget.size());
        JumpTarget.clear();
        call.jumpPending = false;
        LabelSearchMode = 0;
        return true;
    }
    if (LabelSearchMode > 0) {
        call.ended = true;
        return false;
    }
    ShowScriptError(QStringLiteral("There is not exists End if or Next operator"));
    return false;
}

// Stores the target and searches forward from the cursor. No result is returned: after a hit the
// cursor already stands past the label.
void ScriptInterpreter::jumpForward(Call &call, const QString &target)
{
    JumpTarget = target;
    call.jumpPending = true;
    // At the top level a target beyond this code may stand in a later section of the script.
    if (CallDepth == 0)
        LabelSearchMode = 1;
    searchJump(call);
}

void ScriptInterpreter::runLoop(Call &call)
{
    CodeCursor &code = call.code;
    for (;;) {
        if (StopRun || call.ended)
            return;
        // The counter is local to this Call and is reset after each yield, so events are handled
        // once per 151 records read.
        if (call.counter > 150) {
            // Keeps the windows answering and lets a stop request reach the run.
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
            ++EventYields;
            call.counter = 0;
        }
        ++call.counter;
        // Under 2 characters nothing more can be read; breaking here still reaches the END SUB
        // check after the loop.
        if (code.size() < 2)
            break;
        // Colons and spaces left between records are skipped before the header is read.
        while (!code.atEnd() && (code.at(0) == QLatin1Char(':') || code.at(0) == QLatin1Char(' ')))
            code.advance(1);
        if (code.size() < 2)
            break;
        // Holds up to 60 characters of code starting at the statement about to run.
        CurrentStatement = code.mid(0, 60);

        // A label record runs to its first colon, and a colon at offset 0 or none at all is a
        // syntax error. While a SUB is being collected, the label is copied into SubCode too, so
        // jumps inside the SUB body can find it.
        if (code.at(0) == QChar(kChr1)) {
            const qsizetype colon = code.indexOf(QStringLiteral(":"));
            if (colon < 1) {
                ShowScriptError(QStringLiteral("Syntax Error"));
                StopRun = true;
                return;
            }
            if (ShowPlanMode)
                ResultVar += code.mid(1, colon - 1) + QStringLiteral("  ");
            if (call.collecting)
                SubCode += code.mid(0, colon + 1);
            code.advance(colon + 1);
            continue;
        }

        // A record: "=" position, "(" position, length, text. A damaged header ends the call.
        bool okA = false, okP = false, okL = false;
        // Example: "0200004X=5:" gives a=2, p=0 and len=4, so st is "X=5:" and the cursor moves 11
        // characters.
        const int a = code.mid(0, 2).toInt(&okA);
        const int p = code.mid(2, 2).toInt(&okP);
        const int len = code.mid(4, 3).toInt(&okL);
        // A header that does not parse, or a length running past the code, ends this call without
        // an error.
        if (!okA || !okP || !okL || len < 0 || code.size() < 7 + len)
            return;
        const QString st = code.mid(7, len);
        code.advance(7 + len);

        // Plan mode only lists each statement into ResultVar and runs none of them.
        if (ShowPlanMode) {
            ResultVar += st + vbCrLf;
            continue;
        }
        if (StepTrace) {
            // Under tracing, CurrentStatement is widened to 160 characters of the code after the
            // statement. TraceStep may set StopRun, which ends the call before the statement runs.
            CurrentStatement = code.mid(0, 160);
            TraceStep(st);
            if (StopRun)
                return;
        }

        const QString U = st.toUpper();
        const QString W = U.left(5);
        if (call.collecting) {
            // The header is re-encoded from a, p and len, so SubCode holds records in the layout
            // this loop reads.
            collect(TwoDigits(a) + TwoDigits(p) + ThreeDigits(len) + st);
            // "END SUB" anywhere in the statement ends the collection, and any open IF or loop
            // count is reported.
            if (U.contains(QLatin1String("END SUB"))) {
                call.collecting = false;
                if (IfLevel != 0)
                    ShowScriptError(QStringLiteral("End If operator is not found."));
                if (LoopLevel != 0)
                    ShowScriptError(QStringLiteral("Next or Wend operators are not found."));
                // A later backward jump does not reach in front of the definition.
                call.full = code.rest();
                code.reset(call.full);
                // Index positions referred to the old call.full and would be wrong for the new
                // one.
                call.labels.clear();
            }
            continue;
        }
        // SUB definitions are recorded only at top level; inside a call, a SUB line is skipped.
        if (W.left(4) == QLatin1String("SUB ")) {
            if (CallDepth == 0) {
                defineSub(st);
                call.collecting = true;
            }
            continue;
        }
        // END SUB leaves a SUB only inside a call; at top level it falls through to the later
        // checks.
        if (U.startsWith(QLatin1String("END SUB")) && CallDepth > 0) {
            returnFromSub();
            continue;
        }
        // These checks come after the SUB and END SUB handling, so collection and returns still
        // act while records are skipped up to the one equal to JumpTarget.
        if (call.jumpPending) {
            if (U == JumpTarget)
                call.jumpPending = false;
            continue;
        }
        if (W == QLatin1String("GOTF ") || W == QLatin1String("GOTN ")) {
            // GOTN puts "END IF:" in front of the label name, and GOTF uses the label alone.
            jumpForward(call, (W == QLatin1String("GOTN ") ? QStringLiteral("END IF:") : QString()) + QChar(kChr1) + st.mid(5));
            continue;
        }
        if (W == QLatin1String("CASE ")) {
            // A false result from caseTest ends the whole call.
            if (!caseTest(st))
                return;
            continue;
        }
        if (W == QLatin1String("GOTB ")) {
            JumpTarget = QChar(kChr1) + st.mid(5);
            call.jumpPending = true;
            jumpBack(call, false);
            continue;
        }
        if (W.left(3) == QLatin1String("GO ")) {
            // GO jumps only when the last IF condition was false. The reset to 0 matters inside a
            // SUB, where a missing label then shows an error; at top level jumpForward sets the
            // mode to 1 again.
            if (LastCondition)
                continue;
            LabelSearchMode = 0;
            jumpForward(call, QChar(kChr1) + st.mid(3));
            continue;
        }
        if (W == QLatin1String("GOTO ")) {
            const QString target = QChar(kChr1) + st.mid(5);
            // A target under 3 characters, the label mark plus fewer than 2 characters, has no
            // usable name.
            if (target.size() < 3) {
                ShowScriptError(QStringLiteral("GoTo Operator Error"));
                continue;
            }
            JumpTarget = target.toUpper();
            call.jumpPending = true;
            const qsizetype x = findInCode(call, JumpTarget);
            const qsizetype subEnd = CallDepth > 0 ? code.indexOf(kEndSubRecord) : -1;
            // Inside a SUB, a hit past the first END SUB record lies outside the body and is not
            // taken; any miss goes on to jumpBack.
            if (x >= 0 && !(subEnd >= 0 && x > subEnd)) {
                code.advance(x + JumpTarget.size());
                JumpTarget.clear();
                call.jumpPending = false;
                continue;
            }
            jumpBack(call, true);
            continue;
        }
        if (U.startsWith(QLatin1String("EXIT SUB")) && CallDepth > 0) {
            // The cursor stops at the END SUB record, not past it, so that record is read next and
            // ends the SUB through returnFromSub. If no such record follows, the statement does
            // nothing.
            const qsizetype x = code.indexOf(kEndSubRecord);
            if (x >= 0)
                code.advance(x);
            continue;
        }
        // An "=" at position 1 marks a result statement; resultStatement drops that first
        // character.
        if (a == 1) {
            resultStatement(st);
            continue;
        }
        if (U.left(4) == QLatin1String("DIM ")) {
            // DeclareVariables is handed the statement with "DIM" replaced by "DIMM".
            QString dim = QStringLiteral("DIMM") + st.mid(4);
            DeclareVariables(dim);
            continue;
        }
        if (U.left(5) == QLatin1String("CALL ")) {
            callSub(call, st);
            continue;
        }
        // With no "(" in the statement, keyword statements are matched as whole texts, trailing
        // colon included.
        if (p < 1) {
            if (U == QLatin1String("END CODE:")) {
                StopRun = true;
                return;
            }
            if (U == QLatin1String("EXIT:")) {
                StopRun = true;
                NoDebug = true;
                QuietRun = true; // the run ends without touching the code pane
                // EXIT also drops any collected result, and because NoDebug is set, a later DEBUG:
                // does not start tracing.
                ResultVar.clear();
                return;
            }
            // EXIT FOR and EXIT WHILE are skipped here.
            if (U == QLatin1String("EXIT FOR:") || U == QLatin1String("EXIT WHILE:"))
                continue;
            if (U == QLatin1String("DEBUG:")) {
                if (!NoDebug) {
                    TraceWatch.clear();
                    StepTrace = true;
                }
                continue;
            }
            if (U == QLatin1String("STOPEX:") || U == QLatin1String("STOP:")) {
                // STOPEX: shows the result as a list and STOP: does not; either one ends the run
                // through resultWindow.
                resultWindow(U == QLatin1String("STOPEX:"));
                return;
            }
            // Since a == 1 was handled above, this branch covers statements with no "=" position:
            // ELSE, ELSEIF and END IF are only markers here, and IF goes to ifCondition.
            if (a < 2) {
                if (U == QLatin1String("ELSE:") || U.startsWith(QLatin1String("ELSEIF ")) || U == QLatin1String("END IF:"))
                    continue;
                if (U.startsWith(QLatin1String("IF ")) || U.startsWith(QLatin1String("IF(")))
                    ifCondition(call, st.mid(2));
                else
                    otherStatement(call, st);
                continue;
            }
            // Here a is 2 or more and p is below 1: a plain assignment.
            assignment(st, a);
            continue;
        }
        // Statements with "(" are tried as array assignments first. If catalogue returns false,
        // the call ends.
        if (arrayAssignment(st))
            continue;
        if (!catalogue(call, st))
            return;
    }
    // Reaching the end of the code while still collecting means the SUB had no END SUB.
    if (call.collecting)
        ShowScriptError(QStringLiteral("End Sub not found."));
}

void ScriptInterpreter::collect(const QString &record)
{
    // The statement starts after the 7-character header, so a nested SUB line is reported but
    // still appended.
    if (record.mid(7, 4).toUpper() == QLatin1String("SUB "))
        ShowScriptError(QStringLiteral("Sub Declaration without previous End Sub."));
    SubCode += record;
}

// Writes a SubTable entry of the mark, the name with its "(", the 1-based start in SubCode and
// ")". Example: "SUB ADD(A,B):" with SubCode 40 long adds "ADD(41)" after the mark, then appends
// the header line "SUB ADD(A,B)" plus CRLF.
void ScriptInterpreter::defineSub(const QString &statement)
{
    QString up = statement.toUpper();
    const qsizetype open = up.indexOf(QLatin1Char('('));
    if (open >= 1)
        SubTable += QChar(kChr2) + up.mid(4, open - 4 + 1) + QString::number(SubCode.size() + 1) + QLatin1Char(')');
    else
        ShowScriptError(QStringLiteral("Sub Declaration error."));
    if (up.endsWith(QLatin1Char(':')))
        up.chop(1);
    SubCode += up + vbCrLf;
}

// Finds the SUB through SubTable, reads its parameter list from the header line in SubCode, and
// evaluates the arguments as one expression whose result holds values separated by the second
// mark. Then it opens a new CallDepth level, declares and sets each parameter, pushes the position
// onto CallStack and enters the body.
void ScriptInterpreter::callSub(Call &call, const QString &statement)
{
    const QString s = statement.mid(5);
    // The directory length is taken before the arguments are evaluated, and returnFromSub
    // truncates back to it.
    const qsizetype dirLen = VariableDirectory.size();
    const qsizetype open = s.indexOf(QLatin1Char('('));
    if (open < 0) {
        ShowScriptError(QStringLiteral("Calling Sub Error."));
        return;
    }
    const QString name = s.left(open + 1).toUpper().trimmed();
    // The whole name: character 2 starts every entry, so FUNC( never finds MYFUNC(.
    const qsizetype entry = SubTable.indexOf(QChar(kChr2) + name);
    if (entry < 0) {
        ShowScriptError(QStringLiteral("Calling Sub Error."));
        return;
    }
    const qsizetype digits = entry + 1 + name.size();
    const qsizetype close = SubTable.indexOf(QLatin1Char(')'), digits);
    bool ok = false;
    // The start position comes from the digits between the name and the next ")"; a missing ")" or
    // a value below 1 is an error.
    const int position = close < 0 ? 0 : SubTable.mid(digits, close - digits).toInt(&ok);
    if (!ok || position < 1) {
        ShowScriptError(QStringLiteral("Calling Sub Error."));
        return;
    }
    // The position stays local: a FUNCTION called by the arguments below enters its own SUB meanwhile.
    SubPos = position;
    const qsizetype headerEnd = SubCode.indexOf(vbCrLf, position - 1);
    if (headerEnd < 0) {
        ShowScriptError(QStringLiteral("Calling Sub Error."));
        return;
    }
    const QString header = SubCode.mid(position - 1, headerEnd - position + 1);
    const qsizetype hOpen = header.indexOf(QLatin1Char('('));
    const qsizetype hClose = header.indexOf(QLatin1Char(')'), hOpen);
    const QString params = (hOpen >= 0 && hClose > hOpen ? header.mid(hOpen + 1, hClose - hOpen - 1) : QString()) +
                           QLatin1Char(',');
    const qsizetype aClose = s.lastIndexOf(QLatin1Char(')'));
    const QString args = aClose > open ? s.mid(open + 1, aClose - open - 1) : QString();
    QString values;
    if (params != QLatin1String(",")) {
        EvalExpr(args);
        if (StopRun)
            return;
        // A second mark is added after the last value, so each value, the last included, ends at a
        // mark.
        values = ResultText() + QChar(kChr2);
    }
    if (CallDepth >= MaxCallLevel) {
        qCWarning(lcScript) << "SUB calls nested deeper than" << MaxCallLevel;
        ShowScriptError(QStringLiteral("Out of stack space"));
        StopRun = true;
        return;
    }
    ++CallDepth;
    // Both vectors are grown so that the index CallDepth exists; value() gives 0 for an index that
    // does not.
    SavedDirLen.resize(CallDepth + 1);
    SavedVarCount.resize(CallDepth + 1);
    SavedDirLen[CallDepth] = int(dirLen);
    SavedVarCount[CallDepth] = ValueCount;
    qsizetype from = 0, vpos = 0;
    for (;;) {
        const qsizetype comma = params.indexOf(QLatin1Char(','), from);
        // Stops at the end of the list or at an empty parameter. Example: "A,B," yields A and B,
        // after which no comma is left.
        if (comma <= from)
            break;
        const QString param = params.mid(from, comma - from).trimmed();
        from = comma + 1;
        QString dim = QStringLiteral("DIMM") + param;
        DeclareVariables(dim);
        const qsizetype end = values.indexOf(QChar(kChr2), vpos);
        // Fewer values than parameters: the parameters declared so far and the new level are
        // dropped again.
        if (end < 0) {
            ShowScriptError(QStringLiteral("Calling Sub Error."));
            // The call did not start: its parameters and its level go.
            VariableDirectory.truncate(SavedDirLen.value(CallDepth));
            ValueCount = SavedVarCount.value(CallDepth);
            --CallDepth;
            return;
        }
        const QString value = values.mid(vpos, end - vpos);
        vpos = end + 1;
        const int index = VariableIndex(param);
        if (index < 1)
            ShowScriptError(value + QStringLiteral(" Error operation"));
        else
            SetVariable(index, value);
    }
    // The newest position sits at the front of CallStack, where jumpBack and returnFromSub read
    // it.
    CallStack = QString::number(position) + QChar(kChr2) + CallStack;
    // If the body cannot be found, the level opened above is closed again at once.
    if (!enterSub(call, position))
        returnFromSub();
}

// Pushes the SUB body in front of the code still to run: from just after the header's CRLF up to
// and including the first END SUB record after it. A pending jump is then searched in the pushed
// code.
bool ScriptInterpreter::enterSub(Call &call, int position)
{
    SubPos = position;
    const qsizetype headerEnd = SubCode.indexOf(vbCrLf, position - 1);
    if (headerEnd < 0) {
        ShowScriptError(QStringLiteral("Unknown Sub"));
        return false;
    }
    const qsizetype bodyStart = headerEnd + 2;
    const qsizetype end = SubCode.indexOf(kEndSubRecord, bodyStart);
    if (end < 0) {
        ShowScriptError(QStringLiteral("Sub definition Error"));
        return false;
    }
    SubPos = int(end + 1);
    call.code.pushFront(SubCode.mid(bodyStart, end + kEndSubRecord.size() - bodyStart));
    if (call.jumpPending)
        searchJump(call);
    return true;
}

void ScriptInterpreter::returnFromSub()
{
    // Outside any call there is no saved level, and nothing changes.
    if (CallDepth <= 0)
        return;
    VariableDirectory.truncate(SavedDirLen.value(CallDepth));
    ValueCount = SavedVarCount.value(CallDepth);
    --CallDepth;
    if (TraceSkip < 0)
        TraceSkip = 0;
    const qsizetype mark = CallStack.indexOf(QChar(kChr2));
    // Drops the front CallStack entry through its mark; with no mark, mark + 1 is 0 and nothing is
    // removed.
    CallStack.remove(0, mark + 1);
}

// At top level the cursor goes back to the whole code and searches from its start, with mode 3 for
// GOTO and 2 otherwise. Inside a SUB, the rest of the current body is skipped past its END SUB
// record and the SUB at the front of CallStack is pushed again, keeping the same CallDepth and
// variables.
void ScriptInterpreter::jumpBack(Call &call, bool gotoJump)
{
    if (CallDepth == 0) {
        call.code.reset(call.full);
        LabelSearchMode = gotoJump ? 3 : 2;
        searchJump(call);
        return;
    }
    const qsizetype mark = CallStack.indexOf(QChar(kChr2));
    // An empty CallStack, or one whose front entry has no digits, cannot name a SUB to search.
    if (mark < 1) {
        call.jumpPending = false;
        ShowScriptError(QStringLiteral("Script Error"));
        return;
    }
    const int position = CallStack.left(mark).toInt();
    const qsizetype end = call.code.indexOf(kEndSubRecord);
    if (end >= 0)
        call.code.advance(end + kEndSubRecord.size());
    enterSub(call, position);
}

// Each item split off the statement is evaluated and its text appended to ResultVar. The loop
// stops on an empty item, on StopRun, on an empty remainder, or when splitting no longer shortens
// the text.
void ScriptInterpreter::resultStatement(const QString &statement)
{
    QString s = statement.mid(1);
    for (;;) {
        if (StopRun)
            return;
        const qsizetype before = s.size();
        const QString item = SplitStatementParam(s, true);
        if (item.isEmpty())
            return;
        EvalExpr(item);
        if (StopRun)
            return;
        ResultVar += ResultText();
        if (s.isEmpty() || s.size() >= before)
            return;
    }
}

void ScriptInterpreter::assignment(const QString &statement, int assignPos)
{
    QString st = statement;
    int a = assignPos;
    // Compound operators are rewritten as plain assignments. Example: "X+=1:" with a=3 becomes
    // "X=X+1:" with a=2.
    if (a >= 2 && QStringLiteral("+-*/&").contains(st.at(a - 2))) {
        const QString lhs = st.left(a - 2);
        st = lhs + QLatin1Char('=') + lhs + st.at(a - 2) + st.mid(a);
        --a;
    }
    QString key = QLatin1Char('_') + st.left(a).toUpper();
    // VAR(...) names the variable indirectly: the operand between "VAR(" and ")=" is evaluated,
    // and its upper-cased value becomes the name.
    if (key.startsWith(QLatin1String("_VAR("))) {
        const qsizetype close = key.lastIndexOf(QStringLiteral(")="));
        QString operand = close > 5 ? key.mid(5, close - 5) : QString();
        key = QLatin1Char('_') + EvalOperand(operand).toUpper() + QLatin1Char('=');
    }
    QString member;
    int index = 0;
    // A dotted target becomes a property set. The object part is evaluated with lookup errors
    // silenced, falling back to the literal object name when the result is empty. Example:
    // "F.T=5:" gives member = value of F + ".T".
    if (key.contains(QLatin1Char('.'))) {
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        QString object = key.mid(1, dot - 1);
        const bool quiet = QuietLookup;
        QuietLookup = true;
        QString value = EvalOperand(object);
        QuietLookup = quiet;
        if (value.isEmpty())
            value = key.mid(1, dot - 1);
        const qsizetype stDot = st.indexOf(QLatin1Char('.'));
        member = value + st.mid(stDot, a - 1 - stDot);
    } else if (key != QLatin1String("_RESULT=")) {
        // The name is the key without its leading "_" and trailing "="; an index below 1 means no
        // such variable.
        index = VariableIndex(key.mid(1, key.size() - 2));
        if (index < 1) {
            ShowScriptError(statement + QStringLiteral(" Unknown Variable"));
            return;
        }
    }
    const QString rhs = st.mid(a);
    // The right side must have at least 2 characters, for example "5:", or nothing is evaluated.
    if (rhs.size() < 2) {
        ShowScriptError(st + QStringLiteral(" Error operation"));
        return;
    }
    // Text between "[[" and "]]" is stored unevaluated, with each tab turned into CRLF.
    if (rhs.startsWith(QLatin1String("[["))) {
        const qsizetype close = rhs.indexOf(QLatin1String("]]"));
        if (close < 0) {
            ShowScriptError(QStringLiteral("There are not ]] brackets"));
            return;
        }
        EvalResult = rhs.mid(2, close - 2).replace(QLatin1Char('\t'), vbCrLf);
    } else {
        EvalResult = 0;
        EvalExpr(rhs);
        if (StopRun)
            return;
    }
    if (!member.isEmpty())
        IdeStatement(QStringLiteral("SETPROPERTY"), member + QChar(kChr2) + ResultText());
    else if (key == QLatin1String("_RESULT="))
        ResultVar = ResultText();
    else
        SetVariable(index, EvalResult);
}

// Returns false when the statement is not NAME(index)=value with a declared array: no "(", no
// ")=", a quote before ")=", or no NAME( entry. Once the array is known it returns true, even
// after an error, so the statement counts as handled.
bool ScriptInterpreter::arrayAssignment(const QString &statement)
{
    const qsizetype open = statement.indexOf(QLatin1Char('('));
    const qsizetype eq = statement.indexOf(QLatin1String(")="), open);
    if (open < 0 || eq < 0 || statement.left(eq).contains(QLatin1Char('"')))
        return false;
    const QString name = statement.left(open).toUpper();
    const int entry = VariableIndex(name + QLatin1Char('('));
    if (entry < 1)
        return false;
    // For an array entry, ValueTable holds the array's number.
    const int arrayNumber = ValueTable.at(entry).toInt();
    const QString indexText = statement.mid(open + 1, eq - open - 1).trimmed();
    const QString valueText = statement.mid(eq + 2).trimmed();
    EvalExpr(indexText);
    if (StopRun)
        return true;
    qint64 index = 0;
    if (!IsNumeric(ResultText()) || !ToWhole(ResultText(), index)) {
        ShowScriptError(name + QStringLiteral(" Array index is not numeric."));
        return true;
    }
    QString bare = valueText;
    while (bare.endsWith(QLatin1Char(':')))
        bare.chop(1);
    // A value made only of colons, or an index below 1, is rejected before the value is evaluated.
    if (bare.trimmed().isEmpty() || index < 1) {
        ShowScriptError(name + QStringLiteral(" Bad expression."));
        return true;
    }
    EvalExpr(valueText);
    if (!StopRun)
        SetArrayItem(arrayNumber, index);
    return true;
}

void ScriptInterpreter::ifCondition(Call &call, const QString &text)
{
    if (text.isEmpty()) {
        otherStatement(call, QStringLiteral("IF"));
        return;
    }
    const QString up = text.toUpper();
    // InStr positions are 1-based. With ")THEN", the ")" stays in the condition: "(X>1)THEN:"
    // gives q=5, condition "(X>1)" and then part ":".
    int q = InStr(up, QStringLiteral(")THEN"));
    int condLength = q - 1 + 1; // the closing parenthesis stays with the condition
    if (q < 2) {
        // Example: " X>1 THEN Y=2:" gives q=5, condition "X>1" and then part "Y=2:". A q below 2
        // means no THEN was found, or no condition stands before it.
        q = InStr(up, QStringLiteral(" THEN"));
        condLength = q - 1;
    }
    if (q < 2) {
        ShowScriptError(QStringLiteral("Syntax Error: ") + text);
        return;
    }
    const QString condition = Trim(Left(text, condLength));
    const QString thenPart = Trim(Mid(text, q + 5));
    LastCondition = EvalExpr(condition);
    if (thenPart.isEmpty() || thenPart.startsWith(QLatin1Char(':')))
        return; // the head of a block: the following GO jump acts on the outcome
    // For a one-line IF, a true condition pushes the then part in front of the code, and
    // LastCondition is cleared afterwards.
    if (LastCondition)
        call.code.pushFront(thenPart);
    LastCondition = false;
}

// The value text is a selector slot number followed by values, each after the second mark. With no
// mark, nothing is tested.
bool ScriptInterpreter::caseTest(const QString &statement)
{
    EvalExpr(Trim(statement.mid(5)));
    const QString v = ResultText();
    const qsizetype k = v.indexOf(QChar(kChr2));
    if (k < 0)
        return true;
    bool ok = false;
    const int slot = v.left(k).toInt(&ok);
    LastCondition = false;
    // Slots 0 to 20 are accepted; any other slot or a non-number ends the call.
    if (!ok || slot < 0 || slot > 20)
        return false; // no such selector slot: the call ends
    const QString needle = QChar(kChr2) + ValueText(PushValues[slot]) + QChar(kChr2);
    // Marks around both the needle and the list let only whole values match. Example: list "A" "B"
    // contains mark B mark, and "AB" would not match "A".
    LastCondition = (v.mid(k) + QChar(kChr2)).contains(needle);
    return true;
}

void ScriptInterpreter::otherStatement(Call &call, const QString &statement)
{
    // A statement without any operator, parenthesis, comma or space is ignored without an error.
    if (!hasAny(statement, QStringLiteral("+-=()*/ ,")))
        return;
    if (statement.size() > 3) {
        const QString tail = statement.right(3);
        // Example: "I++:" becomes "I=I+1:", which is translated and run next. "--:" works the same
        // with minus.
        if (tail == QLatin1String("++:") || tail == QLatin1String("--:")) {
            const QString name = statement.left(statement.size() - 3);
            QString step = name + QLatin1Char('=') + name + tail.at(0) + QStringLiteral("1:");
            call.code.pushFront(TranslateCode(step));
            return;
        }
    }
    ShowScriptError(statement + QStringLiteral(" *** Unknown function ***"));
}

void ScriptInterpreter::resultWindow(bool listMode)
{
    // If the host does not show the result, ResultVar is cleared; the run stops either way.
    if (!host().ShowResult(ResultVar, listMode))
        ResultVar.clear();
    StopRun = true;
}

} // namespace orvane
