/*
 * Works out new texts for the Format, Comment and Uncomment commands and gathers a mark-up
 * element's attributes, reading the store without changing it. ProposeLine picks one of three
 * rules by mode. Comment puts an apostrophe before a selected line. Uncomment drops an apostrophe
 * that only blanks precede, when the rest looks like code. Format re-indents every line by its
 * block level. ElementAttributes walks up from the current line to an opening "<", down to the
 * closing ">", then splits the element into one attribute per line.
 */
#include "controls/listbox/LineFormat.h"

#include "platform/text/TextHelpers.h"

namespace listbox {

namespace {

// A commented-out statement, as opposed to a real comment: what follows the apostrophe starts with nothing,
// a dot, an apostrophe, a Latin capital after upper-casing, "+" or "&".
bool LooksLikeCode(const QString &rest)
{
    // The test looks only at the first character left after trimming, and upper-casing lets
    // lower-case letters pass too. A rest of " x = 1" gives "X", which is code; " -- note" gives
    // "-", which is not; an empty rest counts as code.
    const QString c = vb::Left(vb::UCase(vb::Trim(rest)), 1);
    if (c.isEmpty())
        return true;
    const char16_t u = c.at(0).unicode();
    return u == u'.' || u == u'\'' || (u >= u'A' && u <= u'Z') || u == u'+' || u == u'&';
}

// Text of line i for the element walk: tabs as blanks, trimmed.
QString WalkText(const LineStore &lines, int i)
{
    QString s = lines.plainText(i);
    s.replace(u'\t', u' ');
    return vb::Trim(s);
}

} // namespace

int BlockLevel(int code, const QString &s)
{
    // A line cannot start with both marks, so at most one of the two adjustments applies. Code 35
    // with s "/-\End" gives 35 % 11 = 2, then 1.
    int level = code % 11;
    if (s.startsWith(CloseMark))
        level -= 1;
    if (s.startsWith(OpenMark))
        level += 1;
    // Code 22 with a closing mark would give -1; it is held at 0.
    return std::max(level, 0);
}

FormatMode FormatModeOf(int menuState)
{
    if (menuState == 1)
        return FormatMode::Comment;
    if (menuState == 2)
        return FormatMode::Uncomment;
    return FormatMode::Format;
}

int FormatIndentWidth(int codeStyle)
{
    return codeStyle >= 5 ? 4 : 3;
}

std::optional<QString> ProposeLine(const LineStore &lines, int i, FormatMode mode, int indentWidth)
{
    // The selection only matters to Comment and Uncomment; Format proposes a text for every line.
    const bool selected = lines.word(i) & SelectedFlag;
    switch (mode) {
    case FormatMode::Comment:
        if (!selected)
            return std::nullopt;
        return QStringLiteral("'") + lines.plainText(i);
    case FormatMode::Uncomment: {
        if (!selected)
            return std::nullopt;
        const QString t = lines.plainText(i);
        // InStr is 1-based, and 0 means there is no apostrophe.
        const int p = vb::InStr(t, QStringLiteral("'"));
        if (p == 0)
            return std::nullopt;
        // Text before the apostrophe means a trailing comment, as in "x = 1 ' note", so the line
        // is left alone.
        if (p > 1 && !vb::Trim(vb::Left(t, p - 1)).isEmpty())
            return std::nullopt;
        // The blanks before the apostrophe go as well, so "  'Dim a" becomes "Dim a".
        const QString rest = vb::Mid(t, p + 1);
        if (!LooksLikeCode(rest))
            return std::nullopt;
        return rest;
    }
    case FormatMode::Format: {
        // The level and the comment test read the stored text, with its marks; the output is built
        // from the plain text.
        const QString s = vb::LTrim(lines.line(i));
        const int level = BlockLevel(lines.lineCode(i), s);
        if (s.startsWith(QStringLiteral("--")) || s.startsWith(u'\''))
            return std::nullopt;
        // Level 3 with width 4 puts 12 blanks before the plain text, which has its own leading
        // blanks removed.
        return vb::Space(level * indentWidth) + vb::LTrim(lines.plainText(i));
    }
    }
    // Reached only for a value outside the three modes.
    return std::nullopt;
}

QString ElementAttributes(const LineStore &lines, int cur)
{
    const int n = lines.count();
    if (!lines.contains(cur))
        return QString();
    int i = cur;
    QString s;
    int p = 0;
    for (;;) {
        s = WalkText(lines, i);
        p = vb::InStrRev(s, QStringLiteral("<"));
        // On the current line, a ">" before the first "<" means the line continues an element
        // begun above. The walk then moves upward, but only when the last "<" lies past column 3.
        if (i == cur && p > 3) {
            const int gt = vb::InStr(s, QStringLiteral(">"));
            const int lt = vb::InStr(s, QStringLiteral("<"));
            if (gt > 0 && gt < lt)
                p = 0;
        }
        if (p >= 1)
            break;
        if (i > 1) {
            --i;
            continue;
        }
        p = 1;
        break;
    }
    s = vb::Mid(s, p);
    int q = 0;
    for (;;) {
        q = vb::InStr(s, QStringLiteral(">"));
        if (q > 0)
            break;
        // No ">" before the end of the store: everything gathered is kept.
        if (i >= n) {
            q = int(s.size());
            break;
        }
        ++i;
        s += vb::vbCrLf + WalkText(lines, i);
    }
    s = vb::Left(s, q);
    // Runs of blanks shrink step by step: 5 blanks become 2 and then 1. Each remaining blank then
    // becomes a line break.
    s.replace(QStringLiteral("    "), QStringLiteral(" "));
    s.replace(QStringLiteral("   "), QStringLiteral(" "));
    s.replace(QStringLiteral("  "), QStringLiteral(" "));
    s.replace(QStringLiteral(" "), vb::vbCrLf);
    s.replace(QStringLiteral(";"), QStringLiteral(";") + vb::vbCrLf);
    s.replace(QStringLiteral(">"), vb::vbCrLf + QStringLiteral(">"));
    s += vb::vbCrLf;
    QString out;
    for (const QString &raw : s.split(vb::vbCrLf)) {
        QString piece = vb::Trim(raw);
        if (piece.isEmpty())
            continue;
        // A "=" at position 1 or missing makes ":" the separator. For <td width="10" class="x">
        // the pieces are "<td", "/+\width=/-\"10"", "/+\class=/-\"x"" and ">".
        int e = vb::InStr(piece, QStringLiteral("="));
        if (e < 2)
            e = vb::InStr(piece, QStringLiteral(":"));
        if (e > 1)
            piece = OpenMark + vb::Left(piece, e) + CloseMark + vb::Mid(piece, e + 1);
        out += piece + vb::vbCrLf;
    }
    return out;
}

} // namespace listbox
