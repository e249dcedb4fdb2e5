/*
 * String helpers for script source text. VbString turns plain text into a quoted, "+"-joined
 * string expression with line continuations; in SQL mode it also splices ":name" parameters in as
 * variables. It then splits the result into pieces and runs cleanUp, which drops empty literals
 * and merges lone single-quote literals into their neighbours, and UnVbString reverses the
 * expression form. The other functions are stand-alone utilities: quote-aware splitting of
 * arguments and statement parameters, space tidying, number padding and sorting lines by an
 * optional key.
 */
#include "wizard/core/ScriptStrings.h"

#include "platform/text/TextHelpers.h"
#include "platform/text/ScriptValues.h"
#include "platform/text/VbFormat.h"

#include <QList>
#include <algorithm>

namespace orvane::script {

using namespace vb;

namespace {

// The pieces of a string expression: literals, "+" and everything else, so that the clean-up of VbString
// never touches the inside of a literal.
struct Piece {
    enum Kind { Literal, Plus, Other } kind;
    QString text;         // literal content (quotes undoubled) or the raw text
    bool implicitOpen = false; // literal whose opening quote the caller supplies
    // Set when the literal runs to the end of the text without a closing quote; joinPieces then
    // adds none.
    bool unclosed = false;
};

// Example: "a"+x+"b""c" gives Literal a, Plus, Other x, Plus, Literal b"c; doubled quotes inside a
// literal collapse to one, and runs of other characters, spaces included, merge into one Other
// piece.
QList<Piece> pieces(const QString &s, bool startsInside)
{
    QList<Piece> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto literal = [&](bool implicit) {
        // Starts as unclosed; the flag is cleared only when a single closing quote is found.
        Piece p{Piece::Literal, {}, implicit, true};
        while (i < n) {
            if (s.at(i) == QLatin1Char('"')) {
                if (i + 1 < n && s.at(i + 1) == QLatin1Char('"')) {
                    p.text += QLatin1Char('"');
                    i += 2;
                    continue;
                }
                ++i;
                p.unclosed = false;
                break;
            }
            p.text += s.at(i++);
        }
        out.append(p);
    };
    if (startsInside)
        literal(true);
    while (i < n) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('"')) {
            ++i;
            literal(false);
        } else if (c == QLatin1Char('+')) {
            out.append(Piece{Piece::Plus, QStringLiteral("+")});
            ++i;
        } else {
            if (out.isEmpty() || out.last().kind != Piece::Other)
                out.append(Piece{Piece::Other, {}});
            out.last().text += c;
            ++i;
        }
    }
    return out;
}

// Inverse of pieces: re-doubles quotes and adds the opening and closing quotes unless implicitOpen
// or unclosed says otherwise.
QString joinPieces(const QList<Piece> &ps)
{
    QString out;
    for (const Piece &p : ps) {
        if (p.kind != Piece::Literal) {
            out += p.text;
            continue;
        }
        if (!p.implicitOpen)
            out += QLatin1Char('"');
        QString body = p.text;
        body.replace(QLatin1String("\""), QLatin1String("\"\""));
        out += body;
        if (!p.unclosed)
            out += QLatin1Char('"');
    }
    return out;
}

// True only for a closed literal at a valid index, optionally with exactly the given content.
bool isLit(const QList<Piece> &ps, qsizetype i, const QString *content = nullptr)
{
    if (i < 0 || i >= ps.size() || ps[i].kind != Piece::Literal || ps[i].unclosed)
        return false;
    return !content || ps[i].text == *content;
}

bool isPlus(const QList<Piece> &ps, qsizetype i)
{
    return i >= 0 && i < ps.size() && ps[i].kind == Piece::Plus;
}

// Each rule restarts its scan after every change and repeats until a full pass changes nothing.
void cleanUp(QList<Piece> &ps)
{
    const QString empty, quote = QStringLiteral("'");
    // Empty literals joined with "+" go.
    for (bool changed = true; changed;) {
        changed = false;
        for (qsizetype i = 0; i + 1 < ps.size(); ++i)
            if (isPlus(ps, i) && isLit(ps, i + 1, &empty) && !ps[i + 1].implicitOpen) {
                ps.remove(i, 2);
                changed = true;
                break;
            }
    }
    // An opening SQL quote after "=" joins the literal before it.
    for (bool changed = true; changed;) {
        changed = false;
        for (qsizetype i = 0; i + 3 < ps.size(); ++i)
            if (isLit(ps, i) && ps[i].text.endsWith(QLatin1Char('=')) && isPlus(ps, i + 1) &&
                isLit(ps, i + 2, &quote) && isPlus(ps, i + 3)) {
                ps[i].text += QLatin1Char('\'');
                ps.remove(i + 1, 2);
                changed = true;
                break;
            }
    }
    // A closing SQL quote joins the literal after it.
    for (bool changed = true; changed;) {
        changed = false;
        for (qsizetype i = 0; i + 3 < ps.size(); ++i)
            if (isPlus(ps, i) && isLit(ps, i + 1, &quote) && isPlus(ps, i + 2) && isLit(ps, i + 3) &&
                !ps[i + 3].implicitOpen) {
                ps[i + 3].text.prepend(QLatin1Char('\''));
                ps.remove(i + 1, 2);
                changed = true;
                break;
            }
    }
}

// Case-insensitive: true for names containing ".TEXT", or starting with TXT or S without INDEX or
// .VALUE; e.g. sName is true, sIndex and nCount are false.
bool textLikeName(const QString &name)
{
    const QString u = name.toUpper();
    if (u.contains(QLatin1String(".TEXT")))
        return true;
    return (u.startsWith(QLatin1String("TXT")) || u.startsWith(QLatin1Char('S'))) && !u.contains(QLatin1String("INDEX")) &&
           !u.contains(QLatin1String(".VALUE"));
}

} // namespace

// col counts the output characters since the last break; a soft break follows one of " ,()=" once
// col passes 80, when at least six characters remain and the next CR LF is at least four
// characters ahead.
QString VbString(QString &text, bool sql)
{
    if (text.isEmpty())
        return QStringLiteral("\"\"");
    QString out = QStringLiteral("\"");
    int col = 0;
    QString src = text;
    qsizetype pos = 0;
    // Text starting with a quote is treated as already inside a literal: that quote is skipped,
    // and no opening quote is written.
    const bool startsInside = src.startsWith(QLatin1Char('"'));
    if (startsInside) {
        pos = 1;
        out.clear();
    }
    bool endedAtBreak = false;
    while (pos < src.size()) {
        bool brk = false, hard = false;
        if (src.at(pos) == QLatin1Char('\r') && pos + 1 < src.size() && src.at(pos + 1) == QLatin1Char('\n')) {
            pos += 2;
            brk = hard = true;
        } else {
            const QChar ch = src.at(pos++);
            bool param = false;
            // Trace: "WHERE n=:sName" gives "WHERE n="+"'"+sName+"'"+"", which cleanUp turns into
            // "WHERE n='"+sName+"'"; a name such as nId gives "WHERE id="+Cstr(nId) instead.
            if (sql && ch == QLatin1Char(':') && out.size() > 2) {
                // The added space guarantees that SplitFunctionArg finds a delimiter after a name
                // at the end of the text.
                QString rest = src.mid(pos) + QLatin1Char(' ');
                const QString name = SplitFunctionArg(rest);
                if (!name.isEmpty() && name.size() <= 16) {
                    rest = RTrim(rest);
                    if (textLikeName(name)) {
                        out += QStringLiteral("\"+\"'\"+") + name + QStringLiteral("+\"'\"+\"");
                        col += int(name.size()) + 10;
                    } else {
                        out += QStringLiteral("\"+Cstr(") + name + QStringLiteral(")+\"");
                        col += int(name.size()) + 9;
                    }
                    // The scan continues on the text after the name, with trailing blanks removed.
                    src = rest;
                    pos = 0;
                    param = true;
                }
            }
            if (!param) {
                out += ch == QLatin1Char('"') ? QStringLiteral("\"\"") : QString(ch);
                ++col;
                if (QStringLiteral(" ,()=").contains(ch) && col > 80 && src.size() - pos >= 6) {
                    const qsizetype br = src.indexOf(QLatin1String("\r\n"), pos);
                    if (br >= 0 && br - pos + 1 >= 5)
                        brk = true;
                }
            }
        }
        // Closes the literal; at the end of the text it stops, otherwise it writes a continuation
        // (with vbCrLf for a real line break) and opens a new literal, e.g. "a\r\nb" gives "a" +
        // vbCrLf _ then a new line starting +"b".
        if (brk) {
            col = 0;
            out += QLatin1Char('"');
            if (pos >= src.size()) {
                endedAtBreak = true;
                break;
            }
            out += hard ? QStringLiteral(" + vbCrLf _") : QStringLiteral(" _");
            out += QStringLiteral("\r\n+\"");
        }
    }
    if (!endedAtBreak)
        out += QLatin1Char('"');
    QList<Piece> ps = pieces(out, startsInside);
    cleanUp(ps);
    return joinPieces(ps);
}

// Outside literals, spaces, "+" and "&" are dropped, the word vbCrLf becomes CR LF, and "_" before
// CR LF is dropped together with it; e.g. "a" + vbCrLf _ (line break) +"b" gives "a\r\nb". Other
// characters, such as Cstr(x), are copied as they are.
QString UnVbString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool lit = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            if (!lit)
                lit = true;
            else if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                out += QLatin1Char('"');
                ++i;
            } else
                lit = false;
            continue;
        }
        if (lit) {
            out += c;
            continue;
        }
        if (text.mid(i, 6).compare(QLatin1String("vbCrLf"), Qt::CaseInsensitive) == 0) {
            out += vbCrLf;
            i += 5;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('+') || c == QLatin1Char('&')) {
            // joins of the expression
        } else if (c == QLatin1Char('_')) {
            if (text.mid(i + 1, 2) == vbCrLf)
                i += 2;
        } else
            out += c;
    }
    return out;
}

QString CommentLines(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // A text ending in CR LF would leave a final empty item, which is dropped so that no lone
    // apostrophe line is added.
    QStringList lines = Split(text, vbCrLf);
    if (text.endsWith(vbCrLf))
        lines.removeLast();
    QString out;
    for (const QString &l : lines)
        out += QLatin1Char('\'') + l + vbCrLf;
    return out;
}

// With a kChr2 character, returns what precedes it and leaves text starting at it (or, when it is
// the last character, leaves only the part and returns empty). Otherwise it splits at the first :
// , ) space CR or LF outside quotes, e.g. "nId AND" gives "nId" and leaves " AND"; without a
// delimiter it returns empty and leaves text unchanged.
QString SplitFunctionArg(QString &text)
{
    if (text.isEmpty())
        return QString();
    const qsizetype c2 = text.indexOf(QChar(kChr2));
    if (c2 >= 0) {
        const QString part = text.left(c2);
        if (c2 == text.size() - 1) {
            text = part;
            return QString();
        }
        text = text.mid(c2);
        return part;
    }
    bool q = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            q = !q;
            continue;
        }
        if (q)
            continue;
        if (c == QLatin1Char(':') || c == QLatin1Char(',') || c == QLatin1Char(')') || c == QLatin1Char(' ') ||
            c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            const QString part = text.left(i);
            text = text.mid(i);
            return part;
        }
    }
    return QString();
}

// Stops at ":" at any depth, at a ")" that closes past depth 0, or at a top-level "," (or "&" and
// "+" when operators is set). The delimiter is consumed, e.g. "f(a,b), c" gives "f(a,b)" and
// leaves " c"; with no delimiter, the whole trimmed text is returned and text is cleared.
QString SplitStatementParam(QString &text, bool operators)
{
    bool q = false;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            q = !q;
            continue;
        }
        if (q)
            continue;
        bool stop = false;
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            stop = --depth < 0;
        else if (c == QLatin1Char(':'))
            stop = true;
        else if (depth == 0 &&
                 (c == QLatin1Char(',') || (operators && (c == QLatin1Char('&') || c == QLatin1Char('+')))))
            stop = true;
        if (stop) {
            const QString part = Trim(text.left(i));
            text = text.mid(i + 1);
            return part;
        }
    }
    const QString all = Trim(text);
    text.clear();
    return all;
}

QString TightenEquals(QString &text)
{
    // Repeats because one replacement can leave another space next to "=", e.g. "a  =  b" takes
    // several passes to become "a=b".
    for (;;) {
        if (text.contains(QLatin1String(" =")))
            text.replace(QLatin1String(" ="), QLatin1String("="));
        else if (text.contains(QLatin1String("= ")))
            text.replace(QLatin1String("= "), QLatin1String("="));
        else
            break;
    }
    return text;
}

// Only plain spaces collapse; the argument is overwritten as well as returned.
QString CompactSpaces(QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ') && !out.isEmpty() && out.back() == QLatin1Char(' '))
            continue;
        out += c;
    }
    text = out;
    return out;
}

QString LinesToList(const QString &text)
{
    return Replace(text, vbCrLf, QStringLiteral("|"));
}

QString DecodeLineBreaks(const QString &text)
{
    return Replace(text, QString(QChar(kChr3)), vbCrLf);
}

// Pads only one-character results: 7 gives "07", -5 stays "-5".
QString TwoDigits(qint64 n)
{
    const QString s = QString::number(n);
    return s.size() < 2 ? QStringLiteral("0") + s : s;
}

// Pads the magnitude, then restores the sign: -7 gives "-007".
QString ThreeDigits(qint64 n)
{
    QString s = QString::number(n < 0 ? -n : n);
    while (s.size() < 3)
        s.prepend(QLatin1Char('0'));
    return n < 0 ? QStringLiteral("-") + s : s;
}

QString SortLines(const QString &argument)
{
    // The argument holds up to three kChr2-separated fields: the text, the order (descending when
    // it starts with "DES") and an optional key.
    const QStringList parts = argument.split(QChar(kChr2));
    const QString text = parts.value(0);
    const bool descending = parts.value(1).left(3).toUpper() == QLatin1String("DES");
    const QString key = parts.value(2).toUpper();

    QStringList items;
    auto add = [&](const QString &item) { items.append(item); };
    for (const QString &line : Split(text, vbCrLf)) {
        if (line.isEmpty())
            continue;
        if (key.isEmpty()) {
            add(line);
            continue;
        }
        const QString u = line.toUpper();
        int p = InStr(u, key);
        // InStr is 1-based; a match counts only at the line start or after a space or comma, e.g.
        // key "ID=" in "XID=3,ID=5" skips position 2 and accepts 7.
        while (p > 1 && u.at(p - 2) != QLatin1Char(' ') && u.at(p - 2) != QLatin1Char(','))
            p = InStr(p + 1, u, key);
        if (p < 1) {
            add(line);
            continue;
        }
        const QString rest = Mid(line, p + int(key.size()));
        QString value = rest;
        // The value ends at a blank found at position 2 or later, otherwise at such a comma;
        // numeric values go through FormatValue with a seven-zero pattern so they sort as padded
        // strings.
        const int blank = InStr(rest, QStringLiteral(" "));
        const int comma = InStr(rest, QStringLiteral(","));
        if (blank >= 2)
            value = Left(rest, blank - 1);
        else if (comma >= 2)
            value = Left(rest, comma - 1);
        if (IsNumeric(value))
            value = FormatValue(value, QStringLiteral("0000000"));
        // The sort key is placed in front of the line with a kChr2 separator, which put removes
        // again.
        add(value + QChar(kChr2) + line);
    }
    // Sorted like the list box: without regard to case, equal items in the order they came.
    std::stable_sort(items.begin(), items.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QString out;
    auto put = [&](const QString &item) {
        const qsizetype c2 = item.indexOf(QChar(kChr2));
        out += (c2 >= 0 ? item.mid(c2 + 1) : item) + vbCrLf;
    };
    // Reading the stable-sorted list backwards gives equal items in reverse order of arrival.
    if (descending)
        for (qsizetype i = items.size() - 1; i >= 0; --i)
            put(items.at(i));
    else
        for (const QString &item : items)
            put(item);
    return out;
}

} // namespace orvane::script
