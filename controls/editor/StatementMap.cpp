#include "controls/editor/StatementMap.h"


#include <QStringList>

#include <algorithm>
#include <vector>

namespace editor {

namespace {

// "0".."9", then "A", "B", … upward in code order, so that deeper levels still compare greater.
QChar levelChar(int d)
{
    return d <= 9 ? QChar(u'0' + d) : QChar(char16_t(std::min(u'A' + (d - 10), 0xD7FF)));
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

    // A group without a comma is no level of its own: when it closes, every character at its inner level is
    // counted one level lower. Done at the end for all groups at once, so deep nesting costs no more than flat
    // text: a character's level drops by the number of comma-less groups closed around it, counted outward from
    // its own group up to the first group that keeps its level.
    struct Group {
        qsizetype parent = -1;
        bool comma = false;
        bool collapses = false; // closed without a comma
    };
    std::vector<Group> groups{Group{}}; // 0: the text outside every group
    std::vector<qsizetype> open;        // open groups, innermost last
    std::vector<qsizetype> owner;       // per level character: its group; -1 for "," and "="
    std::vector<int> written;           // per character: the level written
    owner.reserve(size_t(text.size()));
    written.reserve(size_t(text.size()));
    int d = 0;
    bool commaSeen = false;
    const auto current = [&] { return open.empty() ? qsizetype(0) : open.back(); };
    for (const QChar c : std::as_const(text)) {
        if (c == QLatin1Char('(')) {
            owner.push_back(current());
            written.push_back(d);
            ++d;
            groups.push_back(Group{current()});
            open.push_back(qsizetype(groups.size()) - 1);
        } else if (c == QLatin1Char(')')) {
            if (d > 0) {
                --d;
                const qsizetype g = open.back();
                open.pop_back();
                groups[size_t(g)].collapses = !groups[size_t(g)].comma;
            }
            owner.push_back(current());
            written.push_back(d);
        } else if (c == QLatin1Char(',')) {
            owner.push_back(-1);
            written.push_back(-1);
            commaSeen = true;
            if (!open.empty())
                groups[size_t(open.back())].comma = true;
        } else if (c == QLatin1Char('=') && !commaSeen) {
            owner.push_back(-1);
            written.push_back(-2);
        } else {
            owner.push_back(current());
            written.push_back(d);
        }
    }
    std::vector<int> drop(groups.size(), 0);
    for (size_t g = 1; g < groups.size(); ++g)
        drop[g] = groups[g].collapses ? 1 + drop[size_t(groups[g].parent)] : 0;
    QString map;
    map.reserve(text.size());
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] == -1)
            map += QLatin1Char(',');
        else if (written[i] == -2)
            map += QLatin1Char('=');
        else
            map += levelChar(written[i] - drop[size_t(owner[i])]);
    }
    return map;
}

} // namespace editor
