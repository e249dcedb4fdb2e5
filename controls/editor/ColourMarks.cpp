/*
 * Builds the mark strings once and either removes the marks from a stored line or walks them.
 * StripMarks gives the visible text, and EndStateOf gives the colouring state the line leaves for
 * the next one.
 */
#include "controls/editor/ColourMarks.h"

#include <array>

namespace editor {

const QString &ClassMark(int k)
{
    // Marks 0 to 9 are built once and shared for the life of the program.
    static const std::array<QString, 10> marks = [] {
        std::array<QString, 10> m;
        for (int d = 0; d < 10; ++d)
            m[size_t(d)] = QString(QChar(5)) + QLatin1Char('#') + QChar(u'0' + d);
        return m;
    }();
    if (k >= 0 && k <= 9)
        return marks[size_t(k)];
    // Outside 0 to 9, one string per thread is rebuilt on each call, so the returned reference
    // holds only until the next such call on that thread. For example, k 10 gives ':' after the
    // '#'.
    static thread_local QString other;
    other = QString(QChar(5)) + QLatin1Char('#') + QChar(u'0' + k);
    return other;
}

const QString &EndMark()
{
    static const QString m = QString(QChar(5)) + QStringLiteral("~#");
    return m;
}

const QString &MarkPrefix()
{
    static const QString m = QString(QChar(5)) + QLatin1Char('#');
    return m;
}

const QString &EmptyMark()
{
    return ClassMark(0);
}

QString StripMarks(const QString &stored)
{
    return StripMarks(stored, nullptr);
}

QString StripMarks(const QString &stored, std::vector<qsizetype> *endMarksAt)
{
    // Lines without any Chr(5) are returned as they are, with no copy built.
    if (!stored.contains(QChar(5)))
        return stored;
    QString out;
    out.reserve(stored.size());
    const qsizetype n = stored.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = stored.at(i);
        // A Chr(5) as the last character, or one followed by anything other than "#" or "~#", is
        // kept as text.
        if (c == QChar(5) && i + 1 < n) {
            if (stored.at(i + 1) == u'#') {
                // Example: Chr(5) "#3abc" moves i to 2, and the loop's increment to 3, leaving
                // "abc". The character after "#" goes whether or not it is a digit.
                i += 2; // the prefix and the character after it
                continue;
            }
            if (i + 2 < n && stored.at(i + 1) == u'~' && stored.at(i + 2) == u'#') {
                // The position is counted in the stripped text, so it marks where the run closes
                // in the visible line.
                if (endMarksAt)
                    endMarksAt->push_back(out.size());
                i += 2;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

int EndStateOf(const QString &stored, int startState)
{
    // One pass: every mark begins with Chr(5); one that begins neither kind is text.
    int state = startState;
    const qsizetype n = stored.size();
    for (qsizetype p = stored.indexOf(QChar(5)); p >= 0; p = stored.indexOf(QChar(5), p)) {
        if (p + 1 < n && stored.at(p + 1) == QLatin1Char('#')) {
            const QChar d = p + 2 < n ? stored.at(p + 2) : QChar();
            // Example: from 33, Chr(5) "#3x" Chr(5) "~#" goes to 36 and then back to 33. A "#" at
            // the end, or one followed by a non-digit, adds 0.
            state += d.isDigit() ? d.digitValue() : 0;
            p += 3;
        } else if (p + 2 < n && stored.at(p + 1) == QLatin1Char('~') && stored.at(p + 2) == QLatin1Char('#')) {
            state = StateNone;
            p += 3;
        } else {
            // A Chr(5) that starts no mark is stepped over by one character.
            ++p;
        }
        if (p >= n)
            break;
    }
    return state;
}

} // namespace editor
