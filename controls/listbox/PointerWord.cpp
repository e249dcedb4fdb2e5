/*
 * Finds the word a right click points at by walking the stored line one character at a time until
 * the measured width reaches the pointer x. Key marks and block marks passed on the way are
 * removed, and the block marks are counted into the level. From that character it scans forward
 * and back to delimiters, letting one dot through. A word that starts with a dot gets the object
 * of the nearest With line above, and a leading "Me." is stripped. Without textWidth every width
 * is zero, so only textLeft against x decides.
 */
#include "controls/listbox/PointerWord.h"

#include "controls/listbox/LineStore.h"
#include "controls/listbox/Outliner.h"
#include "controls/listbox/QuickSearch.h"
#include "platform/text/TextHelpers.h"

namespace listbox {

PointerWord WordAtPointer(const PointerWordInput &in)
{
    PointerWord out;
    const QString plain = in.lines.plainText(in.line);
    auto width = [&in](const QString &t) { return in.textWidth ? in.textWidth(t) : 0.0; };

    // A scrolled row starts hScrollChars characters into the line.
    int hsc = 0;
    double hsw = 0;
    // Scrolling counts only when the plain line is longer than the scrolled-off part. hsw, the
    // width of those hidden characters, is subtracted from every width measured below.
    if (in.hScrollChars > 0 && plain.size() > in.hScrollChars) {
        hsc = in.hScrollChars;
        hsw = width(plain.left(hsc));
    }

    QString raw = in.lines.line(in.line);
    raw.remove(QChar(5));
    raw.remove(QChar(6));
    out.level = in.lines.lineCode(in.line);
    out.gotoLabel = raw.toUpper().contains(QStringLiteral("GOTO "));

    // The character under the pointer; marks before it are taken out and counted.
    int k = 0;
    for (;;) {
        ++k;
        // k is 1-based. After each removal k is stepped back so the same position is looked at
        // again. Each key mark left of the scrolled-off part shrinks hsc by one.
        if (k <= raw.size() && raw.at(k - 1) == QChar(2)) {
            raw.remove(k - 1, 1);
            if (k < hsc) {
                --hsc;
                hsw = width(plain.left(hsc));
            }
            --k;
            continue;
        }
        const QStringView at = QStringView(raw).mid(std::min<qsizetype>(k - 1, raw.size()), 3);
        if (at == OpenMark) {
            raw.remove(k - 1, 3);
            ++out.level;
            --k;
            continue;
        }
        if (at == CloseMark) {
            raw.remove(k - 1, 3);
            --out.level;
            --k;
            continue;
        }
        // Stops at the first character whose right edge reaches x. Example: textLeft 100, hsw 0, x
        // 250, widths 100 for "a" and 200 for "ab": k 1 gives 200 and k 2 gives 300, so k is 2.
        if (k > raw.size() || width(raw.left(k)) - hsw + in.textLeft >= in.x)
            break;
    }
    // The pointer is right of the text: no word, but level has every block mark of the line
    // counted in.
    if (k > raw.size())
        return out;

    raw += u' ';
    // e ends as the 1-based position of the first delimiter at or after k, and that character
    // becomes next.
    int e = k;
    while (e <= raw.size() && !IsWordDelimiter(raw.at(e - 1)))
        ++e;
    out.next = raw.at(e - 1);

    int s = 1;
    if (k > 1) {
        bool crossedDot = false;
        // In SQL style '@' counts as a word character. The first dot is passed over once, so
        // "a.b.c" clicked on c yields "b.c". s stays 1 when no delimiter stops the scan.
        for (int j = k; j >= 1; --j) {
            const QChar c = raw.at(j - 1);
            if (in.codeStyle == StyleSQL && c == u'@')
                continue;
            if (!IsWordDelimiter(c))
                continue;
            if (c == u'.' && !crossedDot) {
                crossedDot = true;
                continue;
            }
            s = j + 1;
            break;
        }
    }
    if (e > s)
        out.word = raw.mid(s - 1, e - s);
    if (!out.usable())
        return out;

    // A member of a With block: the object of the nearest "With " above.
    if (out.word.startsWith(u'.')) {
        for (int l = in.line; l >= 2; --l) {
            QString t = in.lines.plainText(l);
            t.replace(u'\t', QStringLiteral("    "));
            const int quote = vb::InStr(t, QStringLiteral("'"));
            if (quote > 0)
                t = vb::Left(t, quote - 1);
            const int p = vb::InStr(t, QStringLiteral("With "));
            if (p < 1)
                continue;
            // The object ends at the first colon or blank within 40 characters after "With ".
            // Example: "  With rs ' x" gives "rs", so ".Name" becomes "rs.Name".
            QString prefix = vb::Mid(t, p + 5) + u' ';
            const QString head = prefix.left(40);
            for (int c = 0; c < head.size(); ++c) {
                if (head.at(c) == u':' || head.at(c) == u' ') {
                    prefix = prefix.left(c);
                    break;
                }
            }
            out.word = prefix + out.word;
            break;
        }
    }
    if (out.word.startsWith(QStringLiteral("Me.")))
        out.word = out.word.mid(3);
    const int dot = vb::InStr(out.word, QStringLiteral("."));
    out.shortWord = dot > 0 ? vb::Mid(out.word, dot + 1) : out.word;
    return out;
}

} // namespace listbox
