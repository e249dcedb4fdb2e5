/*
 * Works on SQL source text with the 1-based Left, Mid and InStr helpers, so positions below count
 * from 1 and 0 means not found. RefineSql strips comments, optionally flattens the lines and drops
 * the first " DBO."; CompareTexts refines both halves of its argument before comparing them.
 * DropVowels shortens a name, which MakeAlias then turns into an alias from its capitals and
 * digits. ProcParamsText scans a procedure header with a small state machine to build a call or
 * declaration text, and ProcCallFirstLine keeps the first line of that call.
 */
#include "cmdlib/SqlText.h"

#include "cmdlib/LibRoutines.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"

using namespace vb;

namespace virmont {

namespace {

const QChar kCR = QLatin1Char('\r');
const QChar kLF = QLatin1Char('\n');

bool isLatinCapital(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool isCyrillicCapital(QChar c)
{
    return c.unicode() >= 0x0410 && c.unicode() <= 0x042F; // А .. Я
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Characters that may stand inside a name, so that an "AS" inside one does not end the header.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#')
           || c == QLatin1Char('$');
}

} // namespace

QString RefineSql(QString &text, bool keepLines)
{
    // The caller's text is overwritten here with its normalised form, before any comment is
    // removed.
    text = NormalizeCRLF(text);
    textutils::SqlCommentRules rules;
    // Braced "--{ ... --}" parts survive only when the lines are flattened.
    rules.keepBracedParts = !keepLines;
    QString t = textutils::RemoveSqlComments(text, rules);
    if (!keepLines)
        t = textutils::FlattenSqlLines(t);
    // Only the first " DBO." goes, in any letter case. For "select * from dbo.T", dbo is 14, the
    // blank before "dbo": Left keeps "select * from " and the Mid from 19 keeps "T".
    const int dbo = InStr(1, t, QStringLiteral(" DBO."), vbTextCompare);
    if (dbo > 0)
        t = Left(t, dbo) + Mid(t, dbo + 5);
    return Trim(t);
}

QString CompareTexts(const QString &text)
{
    const QString two = Chr(2);
    const int p = InStr(text, two);
    if (p == 0)
        return QStringLiteral("1");
    QString first = Left(text, p - 1);
    QString second = Mid(text, p + 1);
    const int q = InStr(second, two);
    if (q > 0)
        second = Left(second, q - 1);
    // All blanks go after refining, so "a = b" and "a=b" count as the same; the first test ignores
    // letter case.
    first = RefineSql(first, false).remove(QLatin1Char(' '));
    second = RefineSql(second, false).remove(QLatin1Char(' '));
    if (UCase(first) == UCase(second))
        return QStringLiteral("0");
    // Lists of "|"-ended items match when they hold the same items in any order.
    QString rest = QStringLiteral("|") + second;
    int bar;
    // Each "|"-ended item of the first text must be found as "|item|" in rest and is cut out of
    // it. For first "a|b|" and second "b|a|", rest "|b|a|" becomes "|b|" after "a" and "|" after
    // "b", and its length 1 gives "0". Text after the first text's last bar is not checked.
    while ((bar = InStr(first, QStringLiteral("|"))) > 0) {
        const QString item = Left(first, bar - 1);
        first = Mid(first, bar + 1);
        const int at = InStr(rest, QStringLiteral("|") + item + QStringLiteral("|"));
        if (at == 0)
            return QStringLiteral("1");
        // Left(rest, at) keeps the bar before the item and the Mid skips the item and its closing
        // bar, so the next item still finds a leading bar.
        rest = Left(rest, at) + Mid(rest, at + 1 + Len(item) + 1);
    }
    // A rest longer than one character still holds items of the second text that the first lacked.
    return Len(rest) <= 1 ? QStringLiteral("0") : QStringLiteral("1");
}

QString DropVowels(const QString &text)
{
    const int n = Len(text);
    // Texts of 4 characters or fewer come back unchanged.
    if (n <= 4)
        return text;
    // Only lower-case vowels and the blank are dropped; upper-case vowels stay.
    static const QString vowels = QStringLiteral("aoeiu \u0430\u044F\u043E\u0435\u0438\u0443");
    QString out = Left(text, 3);
    // Positions 4 to n - 1 are filtered, while the first three and the last always stay:
    // "OrderDetails" gives "Ord", then "rDtl" from "erDetail", then "s", so "OrdrDtls".
    for (int i = 4; i < n; ++i) {
        const QChar c = text.at(i - 1);
        if (!vowels.contains(c))
            out += c;
    }
    out += text.at(n - 1);
    return out;
}

QString MakeAlias(const QString &name)
{
    const QString t = DropVowels(name);
    const int n = Len(t);
    // Three characters or fewer after shortening give just the first one.
    if (n <= 3)
        return Left(t, 1);
    QString alias;
    int i;
    // A Latin capital as third character starts a new word, so only two characters are taken and
    // the scan begins at that capital.
    if (isLatinCapital(t.at(2))) {
        alias = Left(t, 2);
        i = 3;
    } else {
        alias = Left(t, 3);
        i = 4;
    }
    // Lower-case characters are skipped and digits copied; a Latin capital brings its next
    // character, and also the one after that when it is no capital. "OrdrDtls" gives "Ord", then
    // "Dtl" from the "D", so "OrdDtl".
    while (i <= n) {
        const QChar c = t.at(i - 1);
        // A Cyrillic capital ends the alias: it adds that capital and its next character, then
        // three characters from the first "_" after them, if there is one.
        if (isCyrillicCapital(c)) {
            alias += Mid(t, i, 2);
            const int under = InStr(i + 2, t, QStringLiteral("_"));
            if (under > 0)
                alias += Mid(t, under, 3);
            break;
        }
        if (isDigit(c)) {
            alias += c;
            ++i;
        } else if (isLatinCapital(c)) {
            alias += Mid(t, i, 2);
            if (i + 2 <= n && !isLatinCapital(t.at(i + 1))) {
                alias += t.at(i + 1);
                i += 3;
            } else {
                i += 2;
            }
        } else {
            ++i;
        }
    }
    return alias;
}

QString ProcParamsText(const QString &source, bool execMode)
{
    QString text = source;
    // A leading character 1 asks for the parameter declarations alone; it is dropped before the
    // scan.
    bool paramsOnly = false;
    if (Left(text, 1) == Chr(1)) {
        paramsOnly = true;
        text = Mid(text, 2);
    }
    QString out = QStringLiteral("Exec ");
    const QString t = NormalizeCRLF(text);
    const int n = Len(t);

    enum Mode { None, LineComment, BlockComment, Quote };
    Mode mode = None;
    QChar quote;
    int state = 0;
    bool copy = false;
    auto isSeparator = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('/') || c == kCR || c == kLF
               || c == QLatin1Char('\t');
    };

    // The last character is never examined, which is why next always exists.
    for (int i = 1; i <= n - 1; ++i) {
        const QChar c = t.at(i - 1);
        const QChar next = t.at(i); // i <= n - 1, so there is one
        if (mode == LineComment) {
            if (c != kCR && c != kLF)
                continue;
            // The line break falls through to the checks below, so it can still end a name being
            // copied.
            mode = None; // the line break itself is scanned like any other character
        } else if (mode == BlockComment) {
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                mode = None;
                ++i;
            }
            continue;
        } else if (mode == Quote) {
            if (c == quote)
                mode = None;
            continue;
        }
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            mode = LineComment;
            ++i;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            mode = BlockComment;
            ++i;
            continue;
        }
        // In state 1 a double-quoted procedure name is copied whole, quotes included.
        if (c == QLatin1Char('"') && state == 1) {
            const int close = InStr(i + 1, t, QStringLiteral("\""));
            if (close > 0) {
                // The separator after the quoted name ends it like any other name, so the parameters that
                // follow are still told apart.
                out += Mid(t, i, close - i + 1);
                copy = true;
                i = close;
                continue;
            }
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            mode = Quote;
            quote = c;
            continue;
        }
        const QChar prev = i > 1 ? t.at(i - 2) : QChar();
        // A character is acted on only at the start of a word, or on every character while copy is
        // set, that is while a name or parameter is being copied.
        const bool examine = i == 1 || prev == QLatin1Char(' ') || prev == QLatin1Char('(')
                             || prev == QLatin1Char(',') || prev == kCR || prev == kLF || prev == QLatin1Char('\t')
                             || copy;
        if (!examine)
            continue;
        const QChar u = c.toUpper();
        // State 0 looks for a word starting "PROC"; 1 copies the procedure name; 2 and 4 wait for
        // a parameter; 3 copies a parameter name in call mode; 5 copies whole declarations. An
        // "AS" keyword in states 2, 4 and 5 ends the scan.
        switch (state) {
        case 0:
            if (u == QLatin1Char('P') && UCase(Mid(t, i, 4)) == QLatin1String("PROC"))
                state = 1;
            break;
        case 1:
            if (!isSeparator(c)) {
                out += c;
                copy = true;
            } else if (out != QLatin1String("Exec ")) {
                state = 2;
                out += QStringLiteral(" ") + vbCrLf;
                if (!execMode)
                    out = QStringLiteral("Declare ");
                if (paramsOnly)
                    out.clear();
                copy = false;
            }
            break;
        case 3:
            if (!isSeparator(c)) {
                out += c;
            } else {
                state = 4;
                copy = false;
            }
            break;
        default: { // 2, 4, 5
            if (u == QLatin1Char('A')) {
                if (next.toUpper() == QLatin1Char('S')) {
                    const QChar after = i + 1 < n ? t.at(i + 1) : QChar();
                    const bool ends = after.isNull() || after == QLatin1Char(' ') || after == QLatin1Char('-')
                                      || after == QLatin1Char('/') || after == QLatin1Char('\\') || after == kCR
                                      || after == kLF || after == QLatin1Char('\t');
                    // "AS" inside a name ("@alias") is not the keyword.
                    if (ends && (i == 1 || !isNameChar(prev)))
                        goto done;
                    if (state == 5)
                        out += c;
                } else {
                    out += c;
                }
            } else if (state == 5) {
                out += c;
            } else if (c == QLatin1Char('@') && next != QLatin1Char('@')) {
                if (state == 4)
                    out += QStringLiteral(",");
                out += c;
                copy = true;
                // Call mode keeps only each parameter's name (state 3, then state 4, which puts a
                // comma before the next); declare and parameters-only mode stay in state 5 and
                // copy everything up to "AS".
                state = (!execMode || paramsOnly) ? 5 : 3;
            }
            break;
        }
        }
    }
done:
    // In call mode, "create proc P @a int, @b int as select 1" builds "Exec P ", a line break and
    // "@a,@b", which the two steps below turn into "Exec P @a," plus a line break plus "@b".
    if (execMode)
        out.remove(vbCrLf);
    out.replace(QStringLiteral(","), QStringLiteral(",") + vbCrLf);
    return out;
}

QString ProcCallFirstLine(const QString &text)
{
    const QString call = ProcParamsText(text, true);
    // Six characters or fewer are "Exec " with at most one more, so there is no call line to give.
    if (Len(call) <= 6)
        return QString();
    const QString rest = Mid(call, 6);
    // Line breaks in a call text follow only commas, so the first line ends after the first
    // parameter; with no parameters the first blank ends the name, and "Exec P " gives "P". A cut
    // below 2 means no break, or one at the very start.
    int cut = InStr(rest, vbCrLf);
    if (cut < 2)
        cut = InStr(rest, QStringLiteral(" "));
    if (cut == 0)
        return QString();
    return Trim(Left(rest, cut - 1));
}

} // namespace virmont
