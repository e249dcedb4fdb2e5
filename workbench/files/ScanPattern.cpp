/*
 * Turns a rule's text into a file filter and tests a file's name, length and modification time
 * against it. The constructor picks a Kind from the rule's length, its wildcard characters and its
 * first character. It fills only the field that kind reads: m_text for wildcards, m_number for
 * count and size, m_date for dates, and m_items for extension and substring lists. matches then
 * switches on that kind, with WildcardMatch and ReadUserDate doing the matching and date reading
 * it needs.
 */
#include "workbench/files/ScanPattern.h"

#include <QLocale>

bool WildcardMatch(QStringView name, QStringView pat)
{
    // p and n walk the pattern and the name; starP is the pattern position just after the last "*"
    // (-1 when none was seen) and starN the name position that star has absorbed up to.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    // The caller hands in a copy of p, so a token that fails leaves p where it was.
    auto one = [&](qsizetype &pi, QChar c) -> int { // 1 matched, 0 not, pi advanced past the token
        const QChar t = pat[pi];
        if (t == QLatin1Char('?')) {
            ++pi;
            return 1;
        }
        if (t == QLatin1Char('#')) {
            ++pi;
            return c.isDigit() ? 1 : 0;
        }
        if (t == QLatin1Char('[')) {
            const qsizetype close = pat.indexOf(QLatin1Char(']'), pi + 1);
            if (close < 0) { // an unclosed bracket is a plain character
                ++pi;
                return c == t ? 1 : 0;
            }
            qsizetype i = pi + 1;
            bool negate = false;
            if (i < close && pat[i] == QLatin1Char('!')) {
                negate = true;
                ++i;
            }
            bool hit = false;
            for (; i < close; ++i) {
                // A range needs its end before the "]": "[a-z]" tests 'a' <= c <= 'z', while in
                // "[a-]" the "-" is a plain member.
                if (i + 2 < close && pat[i + 1] == QLatin1Char('-')) {
                    if (c >= pat[i] && c <= pat[i + 2])
                        hit = true;
                    i += 2;
                } else if (pat[i] == c) {
                    hit = true;
                }
            }
            pi = close + 1;
            // Negation flips the result: with "[!0-9]" a digit sets hit and negate both, so it
            // does not match.
            return hit != negate ? 1 : 0;
        }
        ++pi;
        return c == t ? 1 : 0;
    };
    while (n < name.size()) {
        if (p < pat.size() && pat[p] == QLatin1Char('*')) {
            starP = ++p;
            starN = n;
            continue;
        }
        qsizetype pi = p;
        if (p < pat.size() && one(pi, name[n])) {
            p = pi;
            ++n;
            continue;
        }
        // When no token fits, the last star takes one more name character and the pattern restarts
        // after it. For "AB1" against "*#", "#" fails on A and B, starN becomes 1, then 2, and "1"
        // then matches, so the result is true; with no star the match fails at once.
        if (starP < 0)
            return false;
        p = starP;
        n = ++starN;
    }
    // Trailing stars match the empty rest, so "A*" and "A**" both accept "A".
    while (p < pat.size() && pat[p] == QLatin1Char('*'))
        ++p;
    return p == pat.size();
}

QDateTime ReadUserDate(const QString &text)
{
    const QString t = text.trimmed();
    // QDateTime::fromString needs the whole text to fit a form, so the first form that fits
    // exactly wins; the locale's short forms are tried only after all nine fail.
    static const char *const forms[] = {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd",
                                        "yyyy/MM/dd hh:mm:ss", "yyyy/MM/dd hh:mm", "yyyy/MM/dd",
                                        "dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm", "dd.MM.yyyy"};
    for (const char *f : forms) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    const QLocale loc = QLocale::system();
    QDateTime d = loc.toDateTime(t, QLocale::ShortFormat);
    if (!d.isValid()) {
        // A date with no time reads as that day's midnight; if neither locale form fits, d stays
        // invalid.
        const QDate day = loc.toDate(t, QLocale::ShortFormat);
        if (day.isValid())
            d = day.startOfDay();
    }
    return d;
}

namespace {

// The parts of a list that a ";" ends, trimmed; empty parts are dropped (they would match every name). A text
// without any ";" is one item, whole.
QStringList listItems(const QString &text)
{
    QStringList items;
    // The single item keeps its spaces, unlike the items that a ";" ends.
    if (!text.contains(QLatin1Char(';'))) {
        if (!text.isEmpty())
            items << text;
        return items;
    }
    // For example, "a; b;c" gives "a" and "b", and the unended "c" is dropped.
    const QStringList parts = text.split(QLatin1Char(';'));
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) { // the text after the last ";" is not ended
        const QString item = parts[i].trimmed();
        if (!item.isEmpty())
            items << item;
    }
    return items;
}

} // namespace

ScanPattern::ScanPattern(const QString &rule)
{
    // Rules of two characters or fewer keep the All kind and match every file.
    if (rule.size() <= 2)
        return;
    // Only "*" or "?" select a wildcard; the upper-casing here pairs with the upper-cased name in
    // matches.
    if (rule.contains(QLatin1Char('*')) || rule.contains(QLatin1Char('?'))) {
        m_kind = Wildcard;
        m_text = rule.toUpper();
        return;
    }
    const QChar first = rule.at(0);
    const QString rest = rule.mid(1);
    if (first == QChar(2) || first == QChar(3)) {
        bool ok = false;
        // A number that does not parse leaves Count at 0 and Size at -1.
        m_number = rest.trimmed().toLongLong(&ok);
        m_kind = first == QChar(2) ? Count : Size;
        if (!ok)
            m_number = first == QChar(2) ? 0 : -1;
    } else if (first == QChar(1)) {
        m_kind = Date;
        m_date = ReadUserDate(rest);
    } else if (first == QLatin1Char(':')) {
        m_kind = Extensions;
        // One extension without ";" is kept as typed; in a ";" list each item is dotted once, so
        // ":jpg;.png;" yields ".jpg" and ".png".
        if (!rest.contains(QLatin1Char(';'))) {
            m_items = listItems(rest);
            return;
        }
        for (QString item : listItems(rest)) {
            item.prepend(QLatin1Char('.'));
            if (item.startsWith(QLatin1String("..")))
                item.remove(0, 1);
            m_items << item;
        }
    } else {
        m_kind = Substrings;
        m_items = listItems(rule);
    }
}

bool ScanPattern::matches(const QString &name, qint64 size, const QDateTime &modified) const
{
    switch (m_kind) {
    case All:
        return true;
    case Wildcard:
        return WildcardMatch(name.toUpper(), m_text);
    case Count:
        return false;
    case Size:
        return size == m_number;
    case Date:
        // An unread date matches nothing; otherwise files modified at or after it pass.
        return m_date.isValid() && modified >= m_date;
    case Extensions:
    case Substrings:
        // Items are found anywhere in the name, ignoring case, so ".jpg" also accepts "a.JPG.txt".
        for (const QString &item : m_items)
            if (name.contains(item, Qt::CaseInsensitive))
                return true;
        return false;
    }
    // Reached only for a value outside the enum's listed kinds.
    return false;
}
