/*
 * VB-style string helpers over QString: each 1-based position is turned into Qt's 0-based index on
 * the way in (start - 1) and back on the way out (index + 1), 0 stands for "not found", and starts
 * or counts out of range are clamped or answered with "". The column helpers share SplitsPair,
 * which tests the code units on both sides of a column, so NextCol, PrevCol and SnapCol never
 * leave a caret inside a surrogate pair. Text comparison maps to Qt's case-insensitive matching
 * through cs.
 */
#include "platform/text/TextHelpers.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <cmath>

namespace vb {

// Column col sits before code unit col-1, so it splits a pair when unit col-2 is a high and unit
// col-1 a low surrogate. In "a" followed by a pair (units 0 to 2), column 3 splits it.
bool SplitsPair(const QString &s, int col)
{
    return col >= 2 && col <= s.size() && s.at(col - 2).isHighSurrogate() && s.at(col - 1).isLowSurrogate();
}

int CharUnitsAt(const QString &s, int col)
{
    return col >= 1 && col < s.size() && s.at(col - 1).isHighSurrogate() && s.at(col).isLowSurrogate() ? 2 : 1;
}

// From inside a pair one step reaches the column after it; otherwise the step is the width of the
// character at col. In "a" plus a pair, NextCol(2) is 4.
int NextCol(const QString &s, int col)
{
    return SplitsPair(s, col) ? col + 1 : col + CharUnitsAt(s, col);
}

int PrevCol(const QString &s, int col)
{
    if (col <= 1)
        return 1;
    if (SplitsPair(s, col))
        return col - 1;
    // Stepping back over a whole pair: in "a" plus a pair, PrevCol(4) finds column 3 splitting it
    // and gives 2.
    return SplitsPair(s, col - 1) ? col - 2 : col - 1;
}

int SnapCol(const QString &s, int col)
{
    return SplitsPair(s, col) ? col - 1 : col;
}

QString ChrW(int code)
{
    if (code < 0 || code > 0x10FFFF)
        return QString();
    if (code <= 0xFFFF)
        return QString(QChar(char16_t(code)));
    const char32_t c = char32_t(code);
    // A code above U+FFFF comes back as its two surrogate units.
    return QString::fromUcs4(&c, 1);
}

QString Mid(const QString &s, int start, int length)
{
    if (start < 1)
        start = 1;
    if (start > s.size() || length == 0)
        return QString();
    // A negative length means "to the end".
    if (length < 0)
        return s.mid(start - 1);
    return s.mid(start - 1, length);
}

void MidAssign(QString &s, int start, const QString &r, int length)
{
    if (start < 1 || start > s.size())
        return;
    int n = int(r.size());
    // The count written is the smallest of r's length, a given length and the room left in s: s
    // "abcdef", start 5, r "XYZ" gives "abcdXY".
    if (length >= 0 && length < n)
        n = length;
    n = std::min<int>(n, int(s.size()) - (start - 1));
    for (int i = 0; i < n; ++i)
        s[start - 1 + i] = r.at(i);
}

QString Left(const QString &s, int n)
{
    return n <= 0 ? QString() : s.left(n);
}

QString Right(const QString &s, int n)
{
    return n <= 0 ? QString() : s.right(n);
}

static Qt::CaseSensitivity cs(CompareMethod cmp)
{
    return cmp == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

int InStr(int start, const QString &s, const QString &find, CompareMethod cmp)
{
    if (start < 1)
        start = 1;
    // Start may be Len+1, one past the end, where only an empty find matches.
    if (start > s.size() + 1)
        return 0;
    if (find.isEmpty())
        return start;
    const qsizetype p = s.indexOf(find, start - 1, cs(cmp));
    return p < 0 ? 0 : int(p) + 1;
}

int InStrRev(const QString &s, const QString &find, int start, CompareMethod cmp)
{
    if (start == -1)
        start = int(s.size());
    if (start < 1 || start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // The match must lie wholly at or before start.
    const qsizetype from = qsizetype(start) - find.size();
    // s "abcabc", find "bc", start 5: from is 3, so the "bc" at column 5 (ending at 6) is passed
    // over and 2 comes back; start 6 gives 5.
    if (from < 0)
        return 0;
    const qsizetype p = s.lastIndexOf(find, from, cs(cmp));
    return p < 0 ? 0 : int(p) + 1;
}

QString Replace(const QString &s, const QString &find, const QString &with, int start, int count,
                CompareMethod cmp)
{
    if (start < 1)
        start = 1;
    // The text before start is dropped from the result, not kept.
    QString src = Mid(s, start);
    if (find.isEmpty() || count == 0)
        return src;
    QString out;
    out.reserve(src.size());
    qsizetype pos = 0;
    int done = 0;
    // Searching resumes after each inserted replacement, so the with text is never searched again;
    // a negative count replaces all.
    while (count < 0 || done < count) {
        const qsizetype p = src.indexOf(find, pos, cs(cmp));
        if (p < 0)
            break;
        out += QStringView(src).mid(pos, p - pos);
        out += with;
        pos = p + find.size();
        ++done;
    }
    out += QStringView(src).mid(pos);
    return out;
}

QStringList CompleteLines(const QString &text)
{
    QStringList out = text.split(QStringLiteral("\r\n"));
    // split always leaves the piece after the last CR LF ("" when the text ends with one), and
    // that piece is dropped.
    out.removeLast();
    return out;
}

QStringList Split(const QString &s, const QString &delim, int limit)
{
    if (s.isEmpty())
        return {};
    if (delim.isEmpty())
        return {s};
    QStringList parts;
    qsizetype pos = 0;
    // limit - 1 pieces are cut and the rest becomes the last one: Split("a,b,c", ",", 2) gives "a"
    // and "b,c". A limit of 0 or 1 gives the whole text as one item.
    while (limit < 0 || parts.size() < limit - 1) {
        const qsizetype p = s.indexOf(delim, pos);
        if (p < 0)
            break;
        parts << s.mid(pos, p - pos);
        pos = p + delim.size();
    }
    parts << s.mid(pos);
    return parts;
}

QString Join(const QStringList &parts, const QString &delim)
{
    return parts.join(delim);
}

QString LTrim(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString Trim(const QString &s)
{
    return LTrim(RTrim(s));
}

int Asc(const QString &s)
{
    if (s.isEmpty())
        return 0;
    const QChar c = s.at(0);
    if (c.unicode() < 0x80)
        return c.unicode();
    // Outside ASCII the character is encoded as Windows-1251; when that gives no single byte, a
    // code below 0x100 is returned as it is, any other as 63.
    QStringEncoder enc("windows-1251");
    if (enc.isValid()) {
        const QByteArray b = enc.encode(QString(c));
        if (b.size() == 1 && !enc.hasError())
            return static_cast<unsigned char>(b.at(0));
    }
    return c.unicode() < 0x100 ? c.unicode() : 63;
}

double Val(const QString &s)
{
    QString t;
    t.reserve(s.size());
    // Blanks, tabs and line breaks are removed everywhere, not only in front, so "1 2" reads as
    // 12.
    for (QChar c : s)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            t += c;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+"));
        const auto m = hex.match(t.mid(2));
        return m.hasMatch() ? double(m.captured(0).toLongLong(nullptr, 16)) : 0.0;
    }
    if (t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        static const QRegularExpression oct(QStringLiteral("^[0-7]+"));
        const auto m = oct.match(t.mid(2));
        return m.hasMatch() ? double(m.captured(0).toLongLong(nullptr, 8)) : 0.0;
    }
    static const QRegularExpression num(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const auto m = num.match(t);
    if (!m.hasMatch())
        return 0.0;
    QString n = m.captured(0);
    // A D exponent is read as E: "1.5D2" gives 150.
    n.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    return n.toDouble();
}

QString NumStr(double v)
{
    // Whole numbers below 1e15 are printed through qint64, without point or exponent; others get
    // 15 significant digits, with "." as QString::number writes it.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

bool Like(const QString &s, const QString &pattern)
{
    QString re;
    re.reserve(pattern.size() * 2 + 2);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('?'))
            re += QLatin1Char('.');
        else if (c == QLatin1Char('*'))
            re += QLatin1String(".*");
        else if (c == QLatin1Char('#'))
            re += QLatin1String("\\d");
        else if (c == QLatin1Char('[')) {
            // An unclosed "[" is matched literally.
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                re += QLatin1String("\\[");
                continue;
            }
            QString body = pattern.mid(i + 1, close - i - 1);
            QString cls = QStringLiteral("[");
            if (body.startsWith(QLatin1Char('!'))) {
                cls += QLatin1Char('^');
                body = body.mid(1);
            }
            for (QChar b : body) {
                // Backslash, "^" and "[" are escaped so they stay ordinary members of the class; a
                // leading "!" has already become "^".
                if (b == QLatin1Char('\\') || b == QLatin1Char('^') || b == QLatin1Char('['))
                    cls += QLatin1Char('\\');
                cls += b;
            }
            cls += QLatin1Char(']');
            re += cls;
            i = close;
        } else
            re += QRegularExpression::escape(QString(c));
    }
    // anchoredPattern makes the whole text match; DotMatchesEverythingOption lets ? and * cover
    // line breaks too. Matching is case-sensitive.
    const QRegularExpression rx(QRegularExpression::anchoredPattern(re),
                                QRegularExpression::DotMatchesEverythingOption);
    return rx.match(s).hasMatch();
}

} // namespace vb
