#include "controls/editor/ColourMarks.h"

namespace editor {

QString ClassMark(int k)
{
    return QString(QChar(5)) + QLatin1Char('#') + QChar(u'0' + k);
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
    int state = startState;
    const QString &pre = MarkPrefix();
    const QString &end = EndMark();
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = stored.indexOf(pre, from);
        const qsizetype q = stored.indexOf(end, from);
        if (p < 0 && q < 0)
            break;
        if (p >= 0 && (q < 0 || p < q)) {
            const QChar d = p + 2 < stored.size() ? stored.at(p + 2) : QChar();
            state += d.isDigit() ? d.digitValue() : 0;
            from = p + 3;
        } else {
            state = StateNone;
            from = q + 3;
        }
    }
    return state;
}

} // namespace editor
