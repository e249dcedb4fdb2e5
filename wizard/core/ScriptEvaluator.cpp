// The expression evaluator works on the expression as text: it cuts out parenthesised groups, function
// arguments and operations written without blanks one at a time, evaluates each and puts its value back,
// and evaluates what is left strictly from left to right. Scripts rely on its exact results (2+3*4 is 14,
// 2 + 3 * 4 is 20), so it is kept as that text-rewriting algorithm.
#include "wizard/core/ScriptCore.h"

#include "platform/text/TextHelpers.h"
#include "platform/text/ScriptValues.h"

#include <algorithm>
#include <cmath>

namespace orvane {

using namespace vb;
using namespace script;

namespace {

const QChar kQ(QLatin1Char('"'));
const QChar k4(kChr4);

// These characters end an operand, the blank included, so a blank outside quotes splits operands;
// the scans below never take position 0 as one.
inline bool isOpChar(QChar c)
{
    switch (c.unicode()) {
    case '+': case '-': case '<': case '>': case '*': case '/': case '\\': case '=': case '&': case ',': case ' ':
        return true;
    default: return false;
    }
}

// Binding strength of an operator; 0 when it is none.
int precedence(const QString &op)
{
    // Each entry is the operator between '<' and '>' followed by one digit, read op.size()+2 after
    // the match: "+" finds "<+>" and reads 8, "*" reads 9, "," reads 1, and an unknown operator
    // reads 0.
    static const QString table = QStringLiteral("<*>9</>9<\\>9<+>8<&>8<->8<<>7<>>7<=>7< AND >6< OR >5<,>1");
    const qsizetype p = table.indexOf(QLatin1Char('<') + op + QLatin1Char('>'));
    if (p < 0)
        return 0;
    const qsizetype d = p + op.size() + 2;
    return d < table.size() ? table.at(d).digitValue() : 0;
}

bool ampOutsideQuotes(const QString &e)
{
    bool q = false;
    for (QChar c : e) {
        if (c == kQ)
            q = !q;
        else if (!q && c == QLatin1Char('&'))
            return true;
    }
    return false;
}

// Scanning forward: true when the character at i is in quotes or opens an inserted value, neither of which
// an operator can split. inQ follows the quotes; i moves onto the end mark of an inserted value.
bool skipQuotedOrInserted(const QString &e, int &i, bool &inQ)
{
    const QChar c = e.at(i);
    if (c == kQ) {
        inQ = !inQ;
        return true;
    }
    if (inQ)
        return true;
    if (c == k4) {
        const int j = int(e.indexOf(k4, i + 1));
        if (j >= 0) {
            i = j;
            return true;
        }
    }
    return false;
}

} // namespace

bool ScriptCore::IsPlainNumber(const QString &text)
{
    // A sign or an exponent ("-12", "1E+15") would be cut again as an operator: such values go back wrapped.
    if (!IsNumeric(text) || std::any_of(text.cbegin(), text.cend(), isOpChar))
        return false;
    // One character is always bare; longer numbers stay bare only when they end in 1 to 9, so "12"
    // and "1.5" go back bare while "10" and "2.50" are wrapped in character-4 marks.
    if (text.size() <= 1)
        return true;
    const QChar last = text.back();
    return last >= QLatin1Char('1') && last <= QLatin1Char('9');
}

// Cuts the next part to evaluate out of e, puts "{}" in its place and reports the spot through
// hole. With brackets, the first group of the deepest level is taken; without them, the operation
// around the first operator of the highest strength. An empty answer means nothing could be cut (e
// unchanged) or a bracket was left open (error shown, e emptied).
QString ScriptCore::NextSubExpression(QString &e, int *hole)
{
    if (hole)
        *hole = -1;
    if (e.isEmpty())
        return QString();
    const int n = int(e.size());
    bool inQ = false, sawParen = false;
    // open and close mark the first bracket pair of the deepest level, and inner the first
    // operator inside it; lowest, highest and highPos weigh operators and are used only when the
    // text has no brackets.
    int depth = 0, deepest = 0, open = -1, close = -1, inner = -1;
    int lowest = 1000, highest = -1, highPos = -1;
    for (int i = 0; i < n; ++i) {
        if (skipQuotedOrInserted(e, i, inQ))
            continue;
        const QChar c = e.at(i);
        if (c == QLatin1Char('(')) {
            sawParen = true;
            // Only a strictly deeper level moves open, so in "(a)+(b)" the group "(a)" is taken
            // first.
            if (++depth > deepest) {
                deepest = depth;
                open = i;
                close = -1;
                inner = -1;
            }
            continue;
        }
        if (c == QLatin1Char(')')) {
            if (--depth < 0)
                break;
            if (close < 0 && open >= 0 && depth == deepest - 1)
                close = i;
            continue;
        }
        if (!isOpChar(c))
            continue;
        // An operator right after the opening bracket is a sign, not a split: "(-3)" has no inner
        // operator.
        if (deepest > 0 && depth == deepest && close < 0 && inner < 0 && i > open + 1)
            inner = i;
        // A blank counts only as the start of " OR " or " AND ", so in "2 + 3" the '+' is the only
        // operator weighed.
        if (!sawParen && i >= 1) {
            QString op;
            if (c == QLatin1Char(' ')) {
                const QString four = e.mid(i, 4).toUpper();
                if (four == QLatin1String(" OR "))
                    op = four;
                else if (e.mid(i, 5).toUpper() == QLatin1String(" AND "))
                    op = QStringLiteral(" AND ");
            } else
                op = QString(c);
            const int pr = op.isEmpty() ? 0 : precedence(op);
            if (pr > 0) {
                lowest = std::min(lowest, pr);
                if (pr > highest) {
                    highest = pr;
                    highPos = i;
                }
            }
        }
    }

    if (sawParen) {
        if (close < 0 || close <= open) {
            ShowScriptError(QStringLiteral("Bad expression"));
            e.clear();
            return QString();
        }
        const QString result = Trim(e.mid(open + 1, close - open - 1));
        // A bracket at the start or after an operator is a plain group: "2*(3+4)" returns "3+4"
        // and leaves "2*{}" with hole 2.
        if (open == 0 || isOpChar(e.at(open - 1))) {
            e.replace(open, close - open + 1, QStringLiteral("{}"));
            if (hole)
                *hole = open;
            return result;
        }
        // A group after a name with an operator inside is an argument to work out first:
        // "LEN(a&b)" returns "a&b" and leaves "LEN({})" with hole 4, keeping the name for a later
        // step.
        if (inner > open && inner < close) {
            e.replace(open + 1, close - open - 1, QStringLiteral("{}"));
            if (hole)
                *hole = open + 1;
            return result;
        }
        // A call whose argument has no operator is cut whole with its name, found by walking back
        // to an operator or bracket: "1+LEN(x)" returns "LEN(x)" and leaves "1+{}".
        int s = open - 1;
        while (s >= 0 && !isOpChar(e.at(s)) && e.at(s) != QLatin1Char('(') && e.at(s) != QLatin1Char(')'))
            --s;
        const int start = s + 1;
        const QString piece = e.mid(start, close - start + 1);
        e.replace(start, close - start + 1, QStringLiteral("{}"));
        if (hole)
            *hole = start;
        return piece;
    }

    // With no operator, or with all operators of one strength, there is nothing to order, so the
    // whole text goes flat from left to right, as "2+12" does.
    if (highPos < 0 || lowest == highest) {
        const QString all = e;
        e.clear();
        return all;
    }
    // Back to the operator character before the operand, quotes and inserted values respected.
    int b = highPos - 1;
    bool q = false;
    while (b >= 0) {
        const QChar c = e.at(b);
        if (c == kQ)
            q = !q;
        else if (!q) {
            if (c == k4) {
                const int j = int(e.lastIndexOf(k4, b - 1));
                if (j >= 0) {
                    b = j - 1;
                    continue;
                }
            } else if (isOpChar(c))
                break;
        }
        --b;
    }
    // In "2+3*4" the '*' at 3 outranks '+', and the walk back stops at '+', so start is 2, the
    // piece is "3*4" and e becomes "2+{}".
    const int start = b + 1;
    int opEnd = highPos;
    const QChar oc = e.at(highPos);
    // opEnd is the operator's last character: the closing blank of " OR " or " AND ", or the '='
    // of "<=" and ">=".
    if (oc == QLatin1Char(' '))
        opEnd = e.mid(highPos, 4).toUpper() == QLatin1String(" OR ") ? highPos + 3 : highPos + 4;
    else if ((oc == QLatin1Char('<') || oc == QLatin1Char('>')) && highPos + 1 < n && e.at(highPos + 1) == QLatin1Char('='))
        opEnd = highPos + 1;
    int f = opEnd + 1;
    q = false;
    for (; f < n; ++f) {
        if (!skipQuotedOrInserted(e, f, q) && isOpChar(e.at(f)))
            break;
    }
    // Fewer than three characters cannot hold two operands and an operator. In "2 + 3 * 4" the cut
    // before '*' is only "*", so nothing is cut and the caller evaluates the text flat, giving 20.
    if (f - start >= 3) {
        const QString piece = e.mid(start, f - start);
        e.replace(start, f - start, QStringLiteral("{}"));
        if (hole)
            *hole = start;
        return piece;
    }
    return QString();
}

// Each round cuts a part with NextSubExpression, reduces that part the same way until it is flat,
// evaluates it with EvalFlat and writes the value back into the hole. For "2*(3+4)", "3+4" gives 7
// and "2*7" gives 14; the value ends in EvalResult, and the return is the truth of the last flat
// step.
bool ScriptCore::EvalExpr(const QString &expression)
{
    QString copy = expression;
    bool truth = true;
    bool boolSeen = false;
    // With a '&' outside quotes, True and False put back are not counted, so the final value is
    // not turned into a Boolean.
    const bool hasAmp = ampOutsideQuotes(expression);

    // The value as it goes back into the text: numbers and Booleans bare, anything else between
    // character-4 marks so that its blanks, quotes and operators are not scanned again.
    auto placeholder = [&]() {
        const QString t = ValueText(EvalResult);
        if (t == QLatin1String("True") || t == QLatin1String("False")) {
            if (!hasAmp)
                boolSeen = true;
            return t;
        }
        return IsPlainNumber(t) ? t : QString(k4) + t + k4;
    };

    // Every step takes at least one operator or bracket out of the text for good, so a sound text needs
    // fewer steps than twice its length. A step that leaves the text as it was, or running out of steps,
    // means a value put back was cut again: the evaluation ends there instead of going round for ever.
    int steps = 2 * int(expression.size()) + 4;
    bool stuck = false;
    auto progressed = [&](const QString &before, const QString &after) {
        if (--steps >= 0 && after != before)
            return true;
        ShowScriptError(QStringLiteral("Bad expression"));
        stuck = true;
        return false;
    };

    while (!copy.isEmpty() && !stuck) {
        const QString before = copy;
        int hole = -1;
        QString piece = NextSubExpression(copy, &hole);
        if (piece.isEmpty())
            break;
        QString sub;
        // The piece itself is reduced in place: an argument such as the one in "LEN({})", or a
        // stronger operation inside it, is cut, evaluated and written back until nothing more
        // comes out.
        for (;;) {
            int inner = -1;
            const QString pieceBefore = piece;
            const QString s = NextSubExpression(piece, &inner);
            if (s.isEmpty()) {
                // Nothing could be cut (operators written with blanks): the piece goes flat as it is.
                sub = piece;
                break;
            }
            sub = s;
            // When the piece was cut away whole ("{}") or came back whole with no hole, s is all
            // there is, so it is evaluated once below instead of being put back.
            if (piece == QLatin1String("{}") || inner < 0)
                break;
            truth = EvalFlat(sub);
            piece.replace(inner, 2, placeholder());
            if (!progressed(pieceBefore, piece))
                break;
        }
        if (stuck)
            break;
        truth = EvalFlat(sub);
        // A piece with no hole was the whole remaining text, so its flat value is the answer.
        if (hole < 0)
            break;
        // A text of just "{}" was one bracketed group or call whose value is already in
        // EvalResult: "(5)" ends with 5.
        if (copy.size() < 3) {
            copy.clear();
            break;
        }
        copy.replace(hole, 2, placeholder());
        if (!progressed(before, copy))
            break;
    }
    if (stuck)
        copy.clear();
    if (!copy.isEmpty())
        truth = EvalFlat(copy);
    // When a True or False went back into the text, the answer becomes the truth of the last step
    // as a Boolean rather than its text.
    if (boolSeen)
        EvalResult = truth;
    return truth;
}

// Evaluates a text without brackets strictly from left to right, one operand and the operator
// after it at a time. The kept value acc is combined with each new value by the operation waiting
// in pending. A comparison waits in pendingCmp until its right operand is known. The truth starts
// as true, and the value is left in EvalResult.
bool ScriptCore::EvalFlat(const QString &pieceIn)
{
    QString rest = Trim(pieceIn);
    if (rest.endsWith(QLatin1Char(':')))
        rest.chop(1);
    // The added blank ends the last operand as an operator would, so the loop handles it too; an
    // empty piece is then one character long and counts as true.
    rest += QLatin1Char(' ');
    if (rest.size() < 2)
        return true;

    QString acc, pending, pendingCmp, separator;
    bool truth = true;
    // Once a '+' has joined texts, every later '+' of the piece joins as well.
    bool joined = false;

    auto applyNot = [&]() {
        if (NotPending) {
            truth = !truth;
            EvalResult = truth;
            NotPending = false;
        }
    };
    auto takeBool = [&](const QString &v) {
        bool b = false;
        if (ToBool(v, b))
            truth = b;
    };

    while (!rest.isEmpty()) {
        // Walk to the next operator character outside quotes and inserted values.
        const int n = int(rest.size());
        bool inQ = false;
        int at = -1;
        for (int i = 0; i < n; ++i) {
            if (skipQuotedOrInserted(rest, i, inQ))
                continue;
            const QChar c = rest.at(i);
            // Position 0 is never an operator, so a leading sign stays with its operand ("-3+1"
            // starts with "-3"); the same holds for a sign right after '('.
            if (i == 0 || !isOpChar(c))
                continue;
            if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && rest.at(i - 1) == QLatin1Char('('))
                continue;
            at = i;
            break;
        }
        if (at < 0)
            break;

        QString operand = rest.left(at);
        // A value between character-4 marks becomes a quoted literal again, and a quoted literal
        // has its doubled quotes made single, before EvalOperand sees it.
        if (operand.startsWith(k4))
            operand = operand.size() >= 2 ? kQ + operand.mid(1, operand.size() - 2) + kQ : QString(kQ);
        else if (operand.size() >= 4 && operand.startsWith(kQ) && operand.endsWith(kQ))
            operand = kQ + operand.mid(1, operand.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")) + kQ;

        QString op(rest.at(at));
        int after = at + 1;
        if (op != QLatin1String(" ") && after < n && (rest.at(after) == QLatin1Char('=') || rest.at(after) == QLatin1Char('>')))
            op += rest.at(after++);
        rest = rest.mid(after);

        // AND and OR written with blanks arrive as operands of their own and only set the waiting
        // operation.
        const QString upOperand = operand.toUpper();
        if (upOperand == QLatin1String("AND") || upOperand == QLatin1String("OR")) {
            pending = upOperand;
        } else {
            const QString value = EvalOperand(operand);
            // An operator with blanks around it arrives as a blank followed by the operator; in "a
            // + b" the '+' is taken here, so the blank is not a separator.
            if (op == QLatin1String(" ") && !rest.isEmpty() && isOpChar(rest.at(0))) {
                op = QString(rest.at(0));
                int k = 1;
                if (op != QLatin1String(" ") && k < rest.size() && (rest.at(k) == QLatin1Char('=') || rest.at(k) == QLatin1Char('>')))
                    op += rest.at(k++);
                rest = rest.mid(k);
            }
            const bool atEnd = rest.isEmpty();
            const QChar first = op.at(0);
            const bool comparison = first == QLatin1Char('=') || first == QLatin1Char('>') || first == QLatin1Char('<');

            // On a comparison with no operation waiting, or on the last operand, the first value
            // is kept with its operator in pendingCmp, and a later value is compared with it.
            if ((comparison || atEnd) && pending.isEmpty()) {
                if (!acc.isEmpty() || !pendingCmp.isEmpty()) {
                    if (!pendingCmp.isEmpty()) {
                        // Equal lengths compare as texts, different lengths as numbers.
                        const QString &a = acc;
                        const QString &bv = value;
                        bool decided = true, r = false;
                        const bool sameLen = a.size() == bv.size();
                        auto numeric = [&](auto cmp) {
                            bool okA = false, okB = false;
                            const double x = ToDouble(a, &okA), y = ToDouble(bv, &okB);
                            return (okA && okB) ? cmp(x, y) : true;
                        };
                        const int textCmp = sameLen ? a.compare(bv) : 0;
                        // "b" > "a" is thus a text comparison and "9" < "10" a numeric one (true),
                        // while "=" and "<>" always compare texts, so "1.0" = "1" is false.
                        if (pendingCmp == QLatin1String("="))
                            r = a == bv;
                        else if (pendingCmp == QLatin1String("<>"))
                            r = a != bv;
                        else if (pendingCmp == QLatin1String(">"))
                            r = sameLen ? textCmp > 0 : numeric([](double x, double y) { return x > y; });
                        else if (pendingCmp == QLatin1String("<"))
                            r = sameLen ? textCmp < 0 : numeric([](double x, double y) { return x < y; });
                        else if (pendingCmp == QLatin1String(">="))
                            r = sameLen ? textCmp >= 0 : numeric([](double x, double y) { return x >= y; });
                        else if (pendingCmp == QLatin1String("<="))
                            r = sameLen ? textCmp <= 0 : numeric([](double x, double y) { return x <= y; });
                        else
                            decided = false;
                        if (decided) {
                            truth = r;
                            EvalResult = r;
                        }
                    } else {
                        // When a blank was the only separator, the value before it and the last
                        // value are joined with one blank.
                        if (separator == QLatin1String(" "))
                            EvalResult = acc + QLatin1Char(' ') + value;
                        separator.clear();
                    }
                } else {
                    acc = value;
                    pendingCmp = op;
                    EvalResult = value;
                    takeBool(value);
                }
                applyNot();
            } else {
                separator = op;
                const QString opText = Trim(op);
                // The operation waiting from the previous operator now gets its right operand, so
                // operations run in written order: flat "2+3*4" is (2+3)*4 = 20.
                if (!pending.isEmpty()) {
                    const QString &a = acc;
                    const QString &bv = value;
                    if (pending == QLatin1String("AND") || pending == QLatin1String("OR")) {
                        bool x = false, y = false;
                        if (ToBool(a, x) && ToBool(bv, y))
                            truth = pending == QLatin1String("AND") ? (x && y) : (x || y);
                        EvalResult = BoolText(truth);
                        acc = BoolText(truth);
                    } else if (pending == QLatin1String("&")) {
                        EvalResult = ValueText(EvalResult) + bv;
                        acc = a + bv;
                    } else if (pending == QLatin1String("+")) {
                        bool okA = false, okB = false;
                        const double x = ToDouble(a, &okA), y = ToDouble(bv, &okB);
                        // A '+' adds when both sides are numbers and joins them as texts
                        // otherwise: 2 and 3 give 5, while 2 and x give "2x".
                        if (okA && okB && !joined) {
                            // An overflowing sum fails like "-", "*" and "/": nothing changes.
                            const double sum = x + y;
                            if (std::isfinite(sum)) {
                                EvalResult = NumberText(sum);
                                acc = ValueText(EvalResult);
                            }
                        } else {
                            EvalResult = ValueText(EvalResult) + bv;
                            joined = true;
                            acc = ValueText(EvalResult);
                        }
                    } else if (pending == QLatin1String("-") || pending == QLatin1String("*") || pending == QLatin1String("/")) {
                        bool okA = false, okB = false;
                        const double x = ToDouble(a, &okA), y = ToDouble(bv, &okB);
                        // Subtraction, multiplication and division need two numbers; division by
                        // zero or a result that is not finite leaves acc and EvalResult as they
                        // were.
                        if (okA && okB) {
                            double r = 0;
                            bool good = true;
                            if (pending == QLatin1String("-"))
                                r = x - y;
                            else if (pending == QLatin1String("*"))
                                r = x * y;
                            else if (y != 0)
                                r = x / y;
                            else
                                good = false;
                            if (good && std::isfinite(r)) {
                                EvalResult = r;
                                acc = NumberText(r);
                            }
                        }
                    } else if (pending == QLatin1String(",")) {
                        // A comma appends the value to a list whose items are separated by
                        // character 2, so "1,2,3" gives three items in one text.
                        const QString list = a + QChar(kChr2) + bv;
                        EvalResult = list;
                        acc = list;
                    }
                    separator.clear();
                    // The current operator now waits for the next operand; it is trimmed, so a
                    // bare blank leaves no operation waiting.
                    pending = opText;
                    applyNot();
                } else {
                    pending = opText;
                    acc = value;
                    EvalResult = value;
                    takeBool(value);
                }
                // A comparison operator moves to pendingCmp, so the operations before it finish
                // first: in "a+b=c" the sum is compared with c.
                if (!pending.isEmpty()) {
                    const QChar p0 = pending.at(0);
                    if (p0 == QLatin1Char('=') || p0 == QLatin1Char('>') || p0 == QLatin1Char('<')) {
                        pendingCmp = pending;
                        pending.clear();
                    }
                }
            }
        }
        if (rest.startsWith(QLatin1Char(' ')))
            rest.remove(0, 1);
    }
    return truth;
}

} // namespace orvane
