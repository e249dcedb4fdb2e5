#include "controls/editor/ColourMarks.h"

#include <array>

namespace editor {

const QString &ClassMark(int k)
{
    static const std::array<QString, 10> marks = [] {
        std::array<QString, 10> m;
        for (int d = 0; d < 10; ++d)
            m[size_t(d)] = QString(QChar(5)) + QLatin1Char('#') + QChar(u'0' + d);
        return m;
    }();
    if (k >= 0 && k <= 9)
        return marks[size_t(k)];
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

QString StripMarks(const QString &stored)
{
    if (!stored.contains(QChar(5)))
        return stored;
    QString out;
    out.reserve(stored.size());
    // Class marks first (prefix and the character after it), then end marks, as two passes do.
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored.at(i) == QChar(5) && i + 1 < stored.size() && stored.at(i + 1) == QLatin1Char('#')) {
            i += 2; // skips the prefix and the digit
            continue;
        }
        out.append(stored.at(i));
    }
    return out.remove(EndMark());
}

int EndStateOf(const QString &stored, int startState)
{
    // One pass: every mark begins with Chr(5); one that begins neither kind is text.
    int state = startState;
    const qsizetype n = stored.size();
    for (qsizetype p = stored.indexOf(QChar(5)); p >= 0; p = stored.indexOf(QChar(5), p)) {
        if (p + 1 < n && stored.at(p + 1) == QLatin1Char('#')) {
            const QChar d = p + 2 < n ? stored.at(p + 2) : QChar();
            state += d.isDigit() ? d.digitValue() : 0;
            p += 3;
        } else if (p + 2 < n && stored.at(p + 1) == QLatin1Char('~') && stored.at(p + 2) == QLatin1Char('#')) {
            state = StateNone;
            p += 3;
        } else {
            ++p;
        }
        if (p >= n)
            break;
    }
    return state;
}

} // namespace editor
