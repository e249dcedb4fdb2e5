#include "controls/editor/StatementMap.h"


#include <vector>

namespace editor {

namespace {

QChar levelChar(int d)
{
    return d <= 9 ? QChar(u'0' + d) : QChar(char16_t(u'A' + (d - 10)));
}

} // namespace

QString GetStatementMap(QString &text)
{
    const Qt::CaseSensitivity ci = Qt::CaseInsensitive;
    text.replace(QStringLiteral(" in("), QStringLiteral("=in="), ci);
    text.replace(QLatin1Char('>'), QLatin1Char('='));
    text.replace(QLatin1Char('<'), QLatin1Char('='));
    text.replace(QStringLiteral("/*"), QStringLiteral("=="));
    text.replace(QStringLiteral("--"), QStringLiteral("=="));

    static const QStringList words = QStringLiteral(
        "JOIN|ON|AND|OR|IS|BEGIN|END|INSERT|DELETE|RAISERROR|FUNCTION|PROC|PROCEDURE|AS|DATETIME|INT|DECLARE|CREATE|"
        "SELECT|EXEC|CASE|UPDATE|FROM|WHERE|UPDATE|SET|TABLE|IF|LIKE|INTO|NOT|IN|BREAK")
                                         .split(QLatin1Char('|'));
    for (const QString &w : words) {
        const QString marked = QLatin1Char('=') + w + QLatin1Char('=');
        text.replace(QLatin1Char(' ') + w + QLatin1Char(' '), marked, ci);
        text.replace(QLatin1Char('=') + w + QLatin1Char(' '), marked, ci);
        text.replace(QLatin1Char(' ') + w + QLatin1Char('='), marked, ci);
    }

    // The column list of an INSERT or CREATE TABLE is not a nesting.
    qsizetype at = text.indexOf(QStringLiteral("=INTO="), 0, ci);
    if (at < 0)
        at = text.indexOf(QStringLiteral("=TABLE="), 0, ci);
    if (at >= 0) {
        const qsizetype open = text.indexOf(QLatin1Char('('), at);
        if (open >= 0)
            text[open] = QLatin1Char('=');
    }

    QString map;
    map.reserve(text.size());
    int d = 0;
    bool commaSeen = false;
    // Open groups: their position in the map, negated once the group holds a comma.
    std::vector<qsizetype> open;
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char('(')) {
            map += levelChar(d);
            ++d;
            open.push_back(map.size());
        } else if (c == QLatin1Char(')')) {
            if (d > 0) {
                --d;
                map += levelChar(d);
                const qsizetype p = open.empty() ? 0 : open.back();
                if (!open.empty())
                    open.pop_back();
                // A group without a comma is no level of its own.
                if (p > 0) {
                    const QChar inner = levelChar(d + 1);
                    for (qsizetype i = p; i < map.size(); ++i)
                        if (map[i] == inner)
                            map[i] = levelChar(d);
                }
            } else {
                map += QLatin1Char('0');
            }
        } else if (c == QLatin1Char(',')) {
            map += QLatin1Char(',');
            commaSeen = true;
            if (!open.empty() && open.back() > 0)
                open.back() = -open.back();
        } else if (c == QLatin1Char('=')) {
            map += commaSeen ? levelChar(d) : QChar(u'=');
        } else {
            map += levelChar(d);
        }
    }
    return map;
}

} // namespace editor
