// The statement translator: code text becomes a flat stream of statement records and label records in
// which IF, SELECT CASE, WHILE, FOR and FUNCTION have turned into plain statements, generated labels and
// jumps. Record layout: two characters "=" position, two characters "(" position, three digits length, then
// the statement text ("0200004x=1:"); a label record is character 1, the label in upper case and ":".
#include "wizard/core/ScriptCore.h"

#include "platform/text/TextHelpers.h"
#include "wizard/core/ScriptCodeCursor.h"
#include "wizard/core/ScriptStrings.h"
#include "platform/text/ScriptValues.h"

#include <cstdlib>

namespace orvane {

using namespace vb;
using namespace script;

namespace {

// Characters next to which CompactCode drops a blank, and which end the search for an assignment
// "=" while a statement is cut. The blank and ":" are members, the comma is not.
const QString kOperatorSet = QStringLiteral("+-<>*/\\()|:& =");

// Any of these characters sets opFlag for the statement, so a statement with even one blank counts
// as having an operator. Parentheses are not members.
inline bool isOpChar(QChar c)
{
    switch (c.unicode()) {
    case '+': case '-': case '<': case '>': case '*': case '/': case '\\': case '=': case '&': case ',': case ' ':
        return true;
    default: return false;
    }
}

// A label record, e.g. "_f1_2" gives character 1 followed by "_F1_2:".
QString label(const QString &name)
{
    return QChar(kChr1) + name.toUpper() + QLatin1Char(':');
}

} // namespace

// Drops the blanks around operators and removes "'" comments up to the next TAB, leaving strings
// and "=[[ … ]]" literals as written. The compacted text is written back into code, and the
// returned copy gets a closing ":" so the last statement is ended.
QString ScriptCore::CompactCode(QString &code)
{
    // Texts under three characters come back only trimmed, with no ":" added, and code is left
    // unchanged.
    if (code.size() < 3)
        return Trim(code);
    const QString in = code;
    const qsizetype n = in.size();
    QString out;
    out.reserve(n + 1);
    // The first character is copied unconditionally, so out.back() always has a character to look
    // at further down.
    out += in.at(0);
    bool inStr = false, inLit = false;
    qsizetype i = 1;
    // The first and the last character are never looked at.
    while (i < n - 1) {
        const QChar c = in.at(i);
        if (inLit) {
            // Inside a literal only "]]" ends it. The loop bound i < n - 1 makes the look at i + 1
            // valid.
            if (c == QLatin1Char(']') && in.at(i + 1) == QLatin1Char(']')) {
                out += QStringLiteral("]]");
                i += 2;
                inLit = false;
                continue;
            }
            out += c;
            ++i;
            continue;
        }
        if (!inStr && c == QLatin1Char('[') && in.at(i + 1) == QLatin1Char('[') && out.endsWith(QLatin1Char('='))) {
            // "=[[" literal (also when a blank stood between "=" and "[["): kept as written.
            inLit = true;
            out += QStringLiteral("[[");
            i += 2;
            continue;
        }
        // A doubled quote toggles twice, so the text stays inside the string.
        if (c == QLatin1Char('"')) {
            inStr = !inStr;
            out += c;
            ++i;
            continue;
        }
        if (inStr) {
            // A string never runs over a line end: an unclosed one must not keep the next lines from compaction.
            if (c == QLatin1Char('\t'))
                inStr = false;
            out += c;
            ++i;
            continue;
        }
        // The comment is cut up to the TAB but not through it, so the TAB still ends the
        // statement. Without a later TAB, the "'" is kept as an ordinary character.
        if (c == QLatin1Char('\'')) {
            const qsizetype tab = in.indexOf(QLatin1Char('\t'), i + 1);
            if (tab >= 0) {
                i = tab;
                continue;
            }
        } else if (c == QLatin1Char(' ')) {
            // The blank goes when it follows an operator character other than ")", or when it
            // precedes one. For example, "x = a + (b)" becomes "x=a+(b)", while ") THEN" keeps its
            // blank.
            const QChar before = out.back();
            const QChar after = in.at(i + 1);
            bool remove = false;
            if (before != QLatin1Char(')') && kOperatorSet.contains(before))
                remove = true;
            else if (kOperatorSet.contains(after)) {
                remove = true;
                // "a OR (b" and "x AND (y" keep their blank.
                if (after == QLatin1Char('(') && out.size() + 1 >= 5 &&
                    QStringLiteral(" OR AND").contains(out.right(3).toUpper()))
                    remove = false;
            }
            if (remove) {
                ++i;
                continue;
            }
        }
        out += c;
        ++i;
    }
    // Copies the last character, which the loop never examines.
    if (i < n)
        out += in.mid(i);
    // An unclosed literal is reported, but the compacted text is still stored and returned.
    if (inLit)
        ShowScriptError(QStringLiteral("There are not ']]' symbols."));
    code = out;
    return out + QLatin1Char(':');
}

// Dresses the failing statement and the following text as records: "0000", three-digit length and
// statement, then "0000030" and up to 30 following characters. It sets CurrentStatement so
// ShowScriptError shows that context, and clears it afterwards.
void ScriptCore::reportTranslateError(const QString &message, const QString &statement, const QString &following)
{
    QString context;
    if (!statement.isEmpty())
        context = QStringLiteral("0000") + ThreeDigits(std::min<qsizetype>(statement.size(), 999)) + statement.left(999);
    context += QStringLiteral("0000030") + following;
    CurrentStatement = context;
    ShowScriptError(message);
    CurrentStatement.clear();
}

// Cuts statements off the cursor one at a time and rewrites control structures into labels and
// jumps. Some rewrites push generated text back onto the cursor, so it passes through this same
// loop. Others translate a snippet recursively through nested and append its records. IfLevel,
// SelectSerial, LoopLevel and LoopSerial are members, so they are shared by the recursion and kept
// between calls.
QString ScriptCore::TranslateCode(QString &code)
{
    CodeCursor cur(code);
    QString out;
    QString openFunction;
    bool endMark = true;

    // The recursive call gets its own copy of the snippet and appends its records, including its
    // own "::" end mark. It shares every level and serial counter with the caller.
    auto nested = [this](const QString &text) {
        QString t = text;
        return TranslateCode(t);
    };
    // A statement record; texts that do not fit the fixed-width header are refused, never misread.
    auto record = [&](int a, int p, const QString &text) {
        // A refused statement is reported and left out of the output. Translation goes on with the
        // next statement.
        if (text.size() > 999 || a > 99 || p > 99) {
            CurrentStatement.clear();
            ShowScriptError(text.size() > 999
                                ? QStringLiteral("Statement is too long (%1 characters; 999 at most): ").arg(text.size()) + text.left(60)
                                : QStringLiteral("Statement is too long before its first \"=\" or \"(\" (99 characters at most): ") + text.left(60));
            return;
        }
        out += TwoDigits(a) + TwoDigits(p) + ThreeDigits(text.size()) + text;
    };

    while (!cur.atEnd() && !StopRun) {
        // Blanks, TABs and ":" between statements carry no content and are skipped.
        while (!cur.atEnd() && (cur.at(0) == QLatin1Char('\t') || cur.at(0) == QLatin1Char(' ') || cur.at(0) == QLatin1Char(':')))
            cur.advance(1);
        if (cur.atEnd())
            break;

        // ---- cut one statement
        QString stmt;
        // assignPos is the 1-based position of an "=" seen before any other operator, and -1 once
        // another operator came first. parenPos is the position of a "(" that ended that search.
        // restart means a comment was consumed, and broken means an error was already reported.
        bool inStr = false, opFlag = false, restart = false, broken = false;
        int nOpen = 0, nClose = 0, assignPos = 0, parenPos = 0;
        const qsizetype size = cur.size();
        qsizetype i = 0;
        // A statement ends at the first ":" or TAB outside a string. The separator is consumed but
        // not kept.
        while (i < size) {
            const QChar c = cur.at(i);
            if (c == QLatin1Char('"')) {
                inStr = !inStr;
                stmt += c;
                ++i;
                continue;
            }
            if (inStr) {
                // The unclosed string is reported and the statement is dropped; cutting resumes
                // after the TAB.
                if (c == QLatin1Char('\t')) {
                    reportTranslateError(QStringLiteral("There is not a pair for \" symbol."), Trim(stmt) + QLatin1Char(':'),
                                         cur.mid(i + 1, 30));
                    broken = true;
                    ++i;
                    break;
                }
                stmt += c;
                ++i;
                continue;
            }
            if (c == QLatin1Char('/') && i + 1 < size && cur.at(i + 1) == QLatin1Char('*')) {
                const qsizetype close = cur.indexOf(QStringLiteral("*/"), i + 2);
                if (close < 0) {
                    // The text ends inside a comment: what was translated so far, without the end mark.
                    cur.advance(size);
                    endMark = false;
                    restart = true;
                    break;
                }
                i = close + 2;
                // A comment standing alone is skipped together with one TAB or ":" after it. Then
                // the next statement is cut afresh.
                if (Trim(stmt).isEmpty()) {
                    if (i < size && (cur.at(i) == QLatin1Char('\t') || cur.at(i) == QLatin1Char(':')))
                        ++i;
                    cur.advance(i);
                    restart = true;
                    break;
                }
                continue; // a comment behind code: the code stays, the statement goes on
            }
            if (isOpChar(c))
                opFlag = true;
            if (c == QLatin1Char(':') || c == QLatin1Char('\t')) {
                ++i;
                break;
            }
            // The name's characters go straight into stmt without the counters, so a later "=" is
            // still found. For example, "VAR(n)=5:" gives assignPos 7 and the record
            // "0700009VAR(n)=5:".
            if (c == QLatin1Char('(') && stmt.size() >= 3 && stmt.right(3).toUpper() == QLatin1String("VAR")) {
                // VAR(expression) names a variable: its parentheses are not counted. A ")" inside a string of the
                // expression does not close it.
                qsizetype close = i;
                for (bool quoted = false; close < size; ++close) {
                    const QChar v = cur.at(close);
                    if (v == QLatin1Char('"'))
                        quoted = !quoted;
                    else if (v == QLatin1Char('\t'))
                        quoted = false; // no string runs over a line end
                    else if (!quoted && v == QLatin1Char(')'))
                        break;
                }
                // Without a closing ")", the rest of the text is taken.
                if (close >= size)
                    close = size - 1;
                stmt += cur.mid(i, close - i + 1);
                i = close + 1;
                continue;
            }
            if (c == QLatin1Char('('))
                ++nOpen;
            else if (c == QLatin1Char(')'))
                ++nClose;
            // For example, "a=b+ _" followed by a TAB and "c" becomes "a=b+c". The three
            // characters (sign, "_" and TAB) are stepped over, and the sign is kept unless it is
            // the blank.
            if ((c == QLatin1Char('+') || c == QLatin1Char('&') || c == QLatin1Char(' ')) && i + 2 < size &&
                cur.at(i + 1) == QLatin1Char('_') && cur.at(i + 2) == QLatin1Char('\t')) {
                // Line continued: "_" and the TAB go (with a blank, the blank too).
                if (c == QLatin1Char(' ')) {
                    i += 3;
                    continue;
                }
                // A continuation sign counts as an operator seen before any "=".
                if (assignPos == 0)
                    assignPos = -1;
                stmt += c;
                i += 3;
                continue;
            }
            if (assignPos == 0) {
                const int here = int(stmt.size()) + 1;
                if (c == QLatin1Char('=')) {
                    assignPos = here;
                    // A "=[[" literal is copied whole through its "]]", or to the end of the text
                    // if there is none. Its content therefore touches neither the bracket counts
                    // nor the separators.
                    if (cur.mid(i + 1, 2) == QLatin1String("[[")) {
                        qsizetype close = cur.indexOf(QStringLiteral("]]"), i + 3);
                        const qsizetype stop = close < 0 ? size : close + 2;
                        stmt += cur.mid(i, stop - i);
                        i = stop;
                        continue;
                    }
                } else if (kOperatorSet.contains(c)) {
                    // Compound assignments such as "x+=1" do not end the search, so the "=" is
                    // found at position 3.
                    const bool compound = QStringLiteral("+-*/&").contains(c) && i + 1 < size && cur.at(i + 1) == QLatin1Char('=');
                    if (!compound) {
                        if (c == QLatin1Char('('))
                            parenPos = here;
                        assignPos = -1;
                    }
                }
            }
            stmt += c;
            ++i;
        }
        // An unterminated comment ends the whole translation. A consumed comment only leads to the
        // next statement.
        if (restart) {
            if (!endMark)
                break;
            continue;
        }
        if (inStr && !broken) {
            // The text ended inside a string: the same fault as a string that runs into a line end.
            reportTranslateError(QStringLiteral("There is not a pair for \" symbol."), Trim(stmt) + QLatin1Char(':'), QString());
            broken = true;
        }
        cur.advance(i);
        if (broken)
            continue;
        QString st = Trim(stmt) + QLatin1Char(':');
        // Only the counts of "(" and ")" are compared, not their order. A mismatched statement is
        // reported and dropped.
        if (nOpen != nClose) {
            reportTranslateError(QStringLiteral("Brackets Error."), st, cur.mid(0, 30));
            continue;
        }

        // ---- classify and rewrite
        QString up = st.toUpper();
        bool elseIf = false;
        // A statement that is only ":" is dropped.
        if (st.size() < 2)
            continue;
        // ELSEIF closes the branch before it with a GOTN to _In and the label _In. The rest, from
        // "IF" on (Mid from position 5), is handled below as an IF that does not raise IfLevel.
        if (up.startsWith(QLatin1String("ELSEIF"))) {
            out += nested(QStringLiteral("GOTN _I%1:").arg(IfLevel));
            out += label(QStringLiteral("_I%1").arg(IfLevel));
            st = Mid(st, 5);
            up = st.toUpper();
            elseIf = true;
        }
        // The statement becomes a PUSH( record carrying the select number, e.g. "SELECT CASE x"
        // gives "PUSH(1,x):". SelectSerial turns positive, meaning no CASE has been written yet.
        if (up.startsWith(QLatin1String("SELECT CASE"))) {
            SelectSerial = std::abs(SelectSerial) + 1;
            QString e = Trim(Mid(st, 12));
            if (e.endsWith(QLatin1Char(':')))
                e.chop(1);
            st = QStringLiteral("PUSH(%1,").arg(SelectSerial) + Trim(e) + QStringLiteral("):");
            up = st.toUpper();
            parenPos = 5;
        }
        // SelectSerial's sign shows whether a CASE of the current select has already been written
        // (negative) or not (positive). Its size n is the select number.
        const int n = std::abs(SelectSerial);
        // Writes an "END IF" record and the label _Sn, plus the label of the enclosing number when
        // there is one. Then it steps SelectSerial down to n - 1.
        if (up.startsWith(QLatin1String("END SELECT:"))) {
            if (n < 1) {
                ShowScriptError(QStringLiteral("Select Case: error"));
                continue;
            }
            // "END IF:" is seven characters, hence the fixed header.
            out += QStringLiteral("0000007END IF:");
            out += label(QStringLiteral("_S%1").arg(n));
            if (n - 1 > 0)
                out += label(QStringLiteral("_S%1").arg(n - 1));
            SelectSerial = n - 1;
            continue;
        }
        // CASE ELSE writes no record of its own. After an earlier CASE it only adds a GOTN to _Sn
        // and the label _Sn.
        if (up.startsWith(QLatin1String("CASE ELSE:"))) {
            if (n < 1) {
                ShowScriptError(QStringLiteral("Select Case: error"));
                continue;
            }
            if (SelectSerial < 0) {
                out += nested(QStringLiteral("GOTN _S%1:").arg(n));
                out += label(QStringLiteral("_S%1").arg(n));
            }
            continue;
        }
        // For example, the second "CASE 2" of select 1 first adds the GOTN _S1 record and the
        // label _S1. It then writes "0000009CASE 1,2:" and a GO to _S1, and marks SelectSerial
        // negative.
        if (up.startsWith(QLatin1String("CASE ")) || up.startsWith(QLatin1String("CASE("))) {
            if (n < 1) {
                ShowScriptError(QStringLiteral("Select Case: error"));
                continue;
            }
            if (SelectSerial < 0)
                out += nested(QStringLiteral("GOTN _S%1:_S%1:").arg(n));
            // "CASE (x)" is a CASE with the value list (x), not a call of a function CASE.
            const QString text = up.startsWith(QLatin1String("CASE("))
                                     ? QStringLiteral("CASE %1,(").arg(n) + Mid(st, 6)
                                     : QStringLiteral("CASE %1,").arg(n) + Trim(Mid(st, 6));
            record(0, 0, text);
            out += nested(QStringLiteral("GO _S%1:").arg(n));
            SelectSerial = -n;
            continue;
        }
        // The jump targets _F(level-1)_serial, the label that NEXT, WEND or LOOP writes after the
        // loop. Outside a loop the statement is dropped.
        if (up.startsWith(QLatin1String("EXIT WHILE:")) || up.startsWith(QLatin1String("EXIT FOR:"))) {
            if (LoopLevel >= 1)
                out += nested(QStringLiteral("GOTF _F%1_%2:").arg(LoopLevel - 1).arg(LoopSerial));
            continue;
        }
        if (up.startsWith(QLatin1String("END SUB:"))) {
            out += QStringLiteral("0000008END SUB:");
            continue;
        }
        // The statement is replaced by a CSTR( statement of the open function's name followed by
        // EXIT SUB. The replacement is pushed back and cut normally.
        if (up.startsWith(QLatin1String("EXIT FUNCTION"))) {
            if (openFunction.isEmpty()) {
                ShowScriptError(QStringLiteral("There is no Function for Exit Function operator."));
                continue;
            }
            cur.pushFront(QStringLiteral("CSTR(") + openFunction + QStringLiteral("):EXIT SUB:"));
            continue;
        }
        // For example, "FUNCTION Add(a,b):" pushes back "SUB Add(a,b)::DIM ADD:" and records ADD
        // as the open function. Without a name before "(", the error is shown and the statement
        // falls through to the checks below.
        if (up.startsWith(QLatin1String("FUNCTION "))) {
            const QString r = Mid(st, 10);
            const int p = InStr(r, QStringLiteral("("));
            if (p >= 2) {
                openFunction = Trim(Left(r, p - 1)).toUpper();
                cur.pushFront(QStringLiteral("SUB ") + r + QStringLiteral(":DIM ") + openFunction + QLatin1Char(':'));
                continue;
            }
            ShowScriptError(QStringLiteral("Error Function definition"));
        }
        // Writes a CStr( record of the function's name and then a fixed "END SUB" record (eight
        // characters).
        if (up.startsWith(QLatin1String("END FUNCTION:"))) {
            if (openFunction.isEmpty()) {
                ShowScriptError(QStringLiteral("There is no Function for End Function operator."));
                continue;
            }
            out += nested(QStringLiteral("CStr(") + openFunction + QLatin1Char(')'));
            out += QStringLiteral("0000008END SUB:");
            continue;
        }
        // Writes a GOTN to _In, a fixed ELSE record and the label _In.
        if (up.left(5) == QLatin1String("ELSE:")) {
            out += nested(QStringLiteral("GOTN _I%1:").arg(IfLevel));
            out += QStringLiteral("0000005ELSE:");
            out += label(QStringLiteral("_I%1").arg(IfLevel));
            continue;
        }
        // The label uses the level before the decrement. An END IF at level 0 is reported and the
        // level is kept at 0.
        if (up.startsWith(QLatin1String("END IF"))) {
            const int k = IfLevel--;
            if (IfLevel < 0) {
                IfLevel = 0;
                reportTranslateError(QStringLiteral("End If operator error."), st, cur.mid(0, 30));
                continue;
            }
            out += QStringLiteral("0000007END IF:");
            out += label(QStringLiteral("_I%1").arg(k));
            continue;
        }
        // p is the 1-based position of ")THEN" or " THEN". Position 5 is the least possible value,
        // as in "IF x THEN". Mid(st, p + 5) is whatever follows THEN.
        if (up.startsWith(QLatin1String("IF ")) || up.startsWith(QLatin1String("IF("))) {
            int p = InStr(up, QStringLiteral(")THEN"));
            if (p < 5)
                p = InStr(up, QStringLiteral(" THEN"));
            if (p >= 5) {
                QString thenPart = Mid(st, p + 5);
                // "THEN EXIT FUNCTION" is turned into a block IF: the EXIT FUNCTION and an "End
                // If" are pushed back, and the statement is cut to "IF … THEN:".
                if (thenPart.toUpper().startsWith(QLatin1String(" EXIT FUNCTION"))) {
                    cur.pushFront(thenPart + QStringLiteral(":End If:"));
                    st = Left(st, p + 4) + QLatin1Char(':');
                    up = st.toUpper();
                    thenPart = QStringLiteral(":");
                }
                if (thenPart.size() < 2) {
                    if (!elseIf)
                        ++IfLevel;
                    // An over-long IF goes through record only so that it is refused with the
                    // usual message.
                    if (st.size() > 999) {
                        record(0, 0, st);
                        continue;
                    }
                    // The IF is written with both positions 0, followed by a GO to _In of the
                    // current level.
                    out += QStringLiteral("0000") + ThreeDigits(st.size()) + st;
                    out += nested(QStringLiteral("GO _I%1:").arg(IfLevel));
                    continue;
                }
                // One-line IF: its then-part is translated into the statement's own text.
                const bool blank = thenPart.startsWith(QLatin1Char(' '));
                const QString head = Left(st, p + 4 + (blank ? 1 : 0));
                // For example, "IF a THEN x=1:" becomes "IF a THEN " followed by "0200004x=1:" and
                // the nested end mark. That text is then written as an ordinary record below.
                st = head + nested(Mid(st, p + 5 + (blank ? 1 : 0)));
                up = st.toUpper();
            }
        }
        // The pushed GOTB targets _Fl_s, the loop's top label.
        if (up.startsWith(QLatin1String("CONTINUE:"))) {
            if (LoopLevel >= 1)
                cur.pushFront(QStringLiteral("GOTB _F%1_%2:").arg(LoopLevel).arg(LoopSerial));
            continue;
        }
        // Pushes back a GOTB to the loop top, an "END IF" and the exit label _F(l-1)_s. The exit
        // label has no operator, so it later becomes a label record.
        const QString w5 = up.left(5);
        if (w5 == QLatin1String("NEXT ") || w5 == QLatin1String("NEXT:") || w5 == QLatin1String("WEND:") ||
            w5 == QLatin1String("LOOP:")) {
            if (LoopLevel < 1) {
                reportTranslateError(w5 + QStringLiteral(" without For or While operators"), st, cur.mid(0, 30));
                continue;
            }
            const int l = LoopLevel--;
            cur.pushFront(QStringLiteral("GOTB _F%1_%2:END IF:_F%3_%2:").arg(l).arg(LoopSerial).arg(l - 1));
            continue;
        }
        // Pushes back the top label _Fl_s and a block IF on the condition. LoopSerial rises only
        // for an outermost loop, so the loops of one nest share a serial and differ by level.
        if (up.startsWith(QLatin1String("WHILE "))) {
            QString cond = Trim(Mid(st, 7));
            if (cond.size() < 2) {
                ShowScriptError(QStringLiteral("Syntax Error Use: While Expression...Wend"));
                continue;
            }
            if (cond.endsWith(QLatin1Char(':')))
                cond.chop(1);
            if (++LoopLevel == 1)
                ++LoopSerial;
            cur.pushFront(QStringLiteral("_F%1_%2:IF ").arg(LoopLevel).arg(LoopSerial) + cond + QStringLiteral(" THEN:"));
            continue;
        }
        // For example, "FOR i=1 TO 10 STEP 2:" at serial 1 pushes back "i=1:GOTF
        // _F_1_1:_F1_1:i=i+STEP(2):_F_1_1:IF i<=10 THEN:".
        if (up.startsWith(QLatin1String("FOR "))) {
            const QString forError = QStringLiteral("Syntax Error Use:For i=1 to 12 [step=-1]");
            const QString t = Trim(Mid(st, 5));
            const int to = InStr(t.toUpper(), QStringLiteral(" TO "));
            if (to < 2) {
                ShowScriptError(forError);
                continue;
            }
            const QString start = Trim(Left(t, to - 1));
            QString end = Trim(Mid(t, to + 4));
            const int eq = InStr(start, QStringLiteral("="));
            if (eq < 2) {
                ShowScriptError(forError);
                continue;
            }
            QString step = QStringLiteral("1");
            const int sp = InStr(end.toUpper(), QStringLiteral(" STEP"));
            if (sp >= 2) {
                step = Trim(Mid(end, sp + 5));
                end = Trim(Left(end, sp - 1));
                while (step.endsWith(QLatin1Char(':')))
                    step.chop(1);
            }
            while (end.endsWith(QLatin1Char(':')))
                end.chop(1);
            if (end.isEmpty()) {
                ShowScriptError(forError);
                continue;
            }
            if (++LoopLevel == 1)
                ++LoopSerial;
            const QString v = Trim(Left(start, eq - 1));
            const QString l = QString::number(LoopLevel), s = QString::number(LoopSerial);
            // Only a step written with a leading "-" selects ">=".
            const QString op = step.startsWith(QLatin1Char('-')) ? QStringLiteral(">=") : QStringLiteral("<=");
            cur.pushFront(start + QStringLiteral(":GOTF _F_") + l + QLatin1Char('_') + s + QStringLiteral(":_F") + l +
                          QLatin1Char('_') + s + QLatin1Char(':') + v + QLatin1Char('=') + v + QStringLiteral("+STEP(") + step +
                          QStringLiteral("):_F_") + l + QLatin1Char('_') + s + QStringLiteral(":IF ") + v + op + end +
                          QStringLiteral(" THEN:"));
            continue;
        }
        // Statements of one character plus ":" are dropped.
        if (st.size() < 3)
            continue;
        // Text that already starts with character 1 is a label record and is copied unchanged.
        if (st.at(0) == QChar(kChr1)) {
            out += st;
            continue;
        }
        // A statement with no "=", "(", blank or operator becomes a label, e.g. "_F0_1:". The
        // exceptions are the listed keywords, which become statements.
        if (assignPos < 1 && parenPos == 0 && !opFlag &&
            !QStringLiteral("STOPEX:STOP:END CODE:EXIT:EXIT FOR:EXIT WHILE:DEBUG:STEP:").contains(up)) {
            out += QChar(kChr1) + up;
            continue;
        }
        // Everything else, such as assignments, calls and IF headers, becomes a statement record.
        record(assignPos, parenPos, st);
    }
    // code keeps what was not read. That is empty unless StopRun ended the loop early.
    code = cur.rest();
    if (endMark)
        out += QStringLiteral("::");
    return out;
}

} // namespace orvane
