/*
 * Filters a text box's text after each change down to the characters a date or number box accepts,
 * and moves the caret back by the characters dropped before it. The date mask also fills a box
 * holding one character with the rest of today's date, and makes a character typed into a full
 * date overwrite a digit.
 */
#include "wizard/pages/PageMasks.h"

#include <algorithm>

namespace orvane::pages {

namespace {
bool Digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

MaskedText ApplyDateMask(const QString &text, int caret, const QDate &today)
{
    MaskedText out;
    out.caret = std::clamp(caret, 0, int(text.size()));
    out.text.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Each character dropped before the original caret moves the caret one place left.
        if (Digit(c) || c == QLatin1Char('.') || c == QLatin1Char('\\') || c == QLatin1Char('/'))
            out.text += c;
        else if (i < caret)
            --out.caret;
    }
    QString &t = out.text;
    if (t.size() == 1) {
        // The one kept character takes the place of today's first character; the rest of today's
        // date follows it, and the caret stays after it.
        t += today.toString(QStringLiteral("dd.MM.yyyy")).mid(1);
        out.caret = 1;
    } else if (t.size() == 11 || t.size() == 9) {
        const int p = out.caret;
        // A digit at the caret is the old digit that the typed character overwrites.
        if (p < t.size() && Digit(t.at(p))) {
            t.remove(p, 1);
            const bool separator = p < t.size()
                                   && (t.at(p) == QLatin1Char('.') || t.at(p) == QLatin1Char(':') || t.at(p) == QLatin1Char(' '));
            out.caret = separator ? p + 1 : p;
        } else if (!(t.size() == 9 && p == 9) && p >= 2) {
            // The typed digit ends its field: the one before it goes.
            t.remove(p - 2, 1);
            out.caret = std::min(p, int(t.size()));
        }
    }
    return out;
}

MaskedText ApplyNumberMask(const QString &text, int caret)
{
    // One pass over the text is the fixed point of removing the first refused character again and again:
    // the caret stays where the last refused character stood.
    MaskedText out;
    out.caret = std::clamp(caret, 0, int(text.size()));
    out.text.reserve(text.size());
    bool removed = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A minus sign passes only while nothing has been kept yet, so it can only lead.
        if (Digit(c) || c == QLatin1Char('.') || (c == QLatin1Char('-') && out.text.isEmpty())) {
            out.text += c;
        } else {
            removed = true;
            out.caret = int(out.text.size());
        }
    }
    const qsizetype dot = out.text.lastIndexOf(QLatin1Char('.'));
    // Example: 1.123456789 becomes 1.12345678, and the caret goes to the end.
    if (dot >= 0 && out.text.size() - dot - 1 > 8) {
        out.text.truncate(dot + 1 + 8);
        out.caret = int(out.text.size());
    } else if (!removed) {
        out.caret = std::min(out.caret, int(out.text.size()));
    }
    return out;
}

} // namespace orvane::pages
