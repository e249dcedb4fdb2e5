/*
 * Measures text in one font from a table of printable ASCII advances, shaping other characters
 * with QFontMetricsF. The table is used only when the summed advances of all printable ASCII and
 * some commonly kerned pairs match the shaped width within 1/128 pixel; otherwise every character
 * but a tab is shaped. advance and fitting move a pen from x, and tabs go to tabStop, so results
 * depend on x as well as on the text.
 */
#include "controls/editor/TextAdvance.h"

#include <QString>
#include <cmath>

namespace editor {

TextAdvance::TextAdvance(const QFont &font)
    : m_font(font)
    , m_fm(font)
{
    QString all;
    double sum = 0;
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        m_ascii[c] = m_fm.horizontalAdvance(QChar(c));
        all += QChar(c);
        sum += m_ascii[c];
    }
    // Pairs that proportional fonts kern; a font that kerns them is measured by shaping instead.
    for (const char *pair : {"AV", "To", "Ta", "LT", "Yo", "WA", "ff", "fi", "--", "=="}) {
        all += QLatin1String(pair);
        sum += m_ascii[uchar(pair[0])] + m_ascii[uchar(pair[1])];
    }
    m_asciiExact = std::abs(m_fm.horizontalAdvance(all) - sum) < 1.0 / 128;
    const double tab = m_fm.horizontalAdvance(QStringLiteral("\t"));
    // A tab the font measures as zero keeps the default of 80.
    if (tab > 0)
        m_tab = tab;
}

// The next stop strictly right of x: with tab 80, x = 100 gives 160 and x = 160 gives 240; the
// 1e-9 makes an x a rounding step below a stop, such as 159.9999999999, count as on it, giving
// 240.
double TextAdvance::tabStop(double x) const
{
    return (std::floor(x / m_tab + 1e-9) + 1) * m_tab;
}

double TextAdvance::shaped(QStringView text) const
{
    return m_fm.horizontalAdvance(text.toString());
}

double TextAdvance::advance(QStringView text, double x) const
{
    double pen = x;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\t') {
            pen = tabStop(pen);
            ++i;
        } else if (simple(c)) {
            pen += m_ascii[c.unicode()];
            ++i;
        } else {
            // A run of non-simple characters is shaped as a whole, so kerning and combining within
            // it count.
            qsizetype j = i + 1;
            while (j < n && text[j] != u'\t' && !simple(text[j]))
                ++j;
            pen += shaped(text.mid(i, j - i));
            i = j;
        }
    }
    return pen - x;
}

qsizetype TextAdvance::fitting(QStringView text, double x, double limit, double &pen) const
{
    pen = x;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        qsizetype step = 1;
        double next;
        if (c == u'\t') {
            next = tabStop(pen);
        } else if (simple(c)) {
            next = pen + m_ascii[c.unicode()];
        } else {
            // Characters are shaped one at a time here, a surrogate pair as one; the first that
            // would pass limit stops the walk, and pen stays before it.
            if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate())
                step = 2;
            next = pen + shaped(text.mid(i, step));
        }
        if (next > limit)
            break;
        pen = next;
        i += step;
    }
    return i;
}

} // namespace editor
