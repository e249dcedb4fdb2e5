/*
 * Finds library items and script lines for the workshop's search box. The library copy is one
 * string of CR LF lines in which an item starts with a line holding only its label "{NAME}" and
 * runs to the next line beginning with "{". TitleLabel pulls that label out of a title line,
 * FindLabelLine and itemTextAt locate the item, and SearchLibrary tests each title's item text for
 * the search string. SearchScript works on the editor's text instead and yields each matching line
 * with its start offset.
 */
#include "wizard/service/WorkshopSearch.h"

#include <QHash>

namespace orvane::workshop {

namespace {
const QLatin1String kCrLf("\r\n");
}

QString TitleLabel(const QString &titleLine, qsizetype minOpen)
{
    const qsizetype open = titleLine.indexOf(QLatin1Char('{'));
    // A "{" standing before minOpen, or no "{" at all (-1), gives no label.
    if (open < minOpen)
        return {};
    const qsizetype close = titleLine.indexOf(QLatin1Char('}'), open + 1);
    // Rules out a missing "}" (-1) and an empty "{}", whose "}" sits at open + 1.
    if (close < open + 2)
        return {};
    return QLatin1Char('{') + titleLine.mid(open + 1, close - open - 1).trimmed() + QLatin1Char('}');
}

qsizetype FindLabelLine(const QString &code, const QString &label)
{
    if (label.isEmpty())
        return -1;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = code.indexOf(label, from);
        if (at < 0)
            return -1;
        const qsizetype end = at + label.size();
        // A hit counts only with CR LF or the text's start right before it, and CR LF or the
        // text's end right after it. Otherwise the search goes on one character later, so a "{A}"
        // inside a script line is passed over.
        const bool lineStart = at == 0 || (at >= 2 && QStringView(code).mid(at - 2, 2) == kCrLf);
        const bool lineEnd = end == code.size() || QStringView(code).mid(end, 2) == kCrLf;
        if (lineStart && lineEnd)
            return at;
        from = at + 1;
    }
}

namespace {

// The item's text behind the label line that starts at position at.
QString itemTextAt(const QString &code, qsizetype at, qsizetype labelSize)
{
    const qsizetype end = at + labelSize;
    // Steps over the label line's CR LF, clamped for a label on the last line that has none.
    const qsizetype start = qMin(end + 2, code.size());
    // Searching from the label line's own end finds an empty item, whose label is followed by the next one.
    const qsizetype next = code.indexOf(QLatin1String("\r\n{"), end);
    if (next < 0)
        return code.mid(start);
    // Example: in "{A}\r\n{B}" the next "\r\n{" is found at 3 and start is 5, so the negative
    // length is held at 0 and the item is empty.
    return code.mid(start, qMax<qsizetype>(0, next - start));
}

} // namespace

QString ItemText(const QString &code, const QString &label)
{
    const qsizetype at = FindLabelLine(code, label);
    if (at < 0)
        return {};
    return itemTextAt(code, at, label.size());
}

QStringList SearchLibrary(const QStringList &titleLines, const QString &code, const QString &searchText)
{
    const QString s = searchText.trimmed().toUpper();
    QStringList found;
    if (s.size() < 2)
        return found;
    // One pass over the label lines, so a big library is not scanned again for every title.
    QHash<QStringView, qsizetype> labels;
    for (qsizetype at = 0; at < code.size();) {
        qsizetype end = code.indexOf(QLatin1String("\r\n"), at);
        if (end < 0)
            end = code.size();
        const QStringView line = QStringView(code).mid(at, end - at);
        // Only the first line with a given text is kept, as FindLabelLine also stops at the first.
        // The key is the whole line, so "{A} x" does not match the label "{A}". The views point
        // into code, which outlives the hash.
        if (line.startsWith(QLatin1Char('{')) && !labels.contains(line))
            labels.insert(line, at);
        at = end + 2;
    }
    for (const QString &line : titleLines) {
        // 9 is the lowest position at which a label's "{" may stand on a title line.
        const QString label = TitleLabel(line, 9);
        const auto it = labels.constFind(QStringView(label));
        if (label.isEmpty() || it == labels.constEnd())
            continue;
        if (itemTextAt(code, it.value(), label.size()).contains(s, Qt::CaseInsensitive))
            found << line;
    }
    return found;
}

QList<FindHit> SearchScript(const QString &script, const QString &searchText)
{
    QList<FindHit> hits;
    if (script.isEmpty() || searchText.isEmpty())
        return hits;
    qsizetype start = 0;
    while (start < script.size()) {
        const qsizetype p = script.indexOf(searchText, start, Qt::CaseInsensitive);
        if (p < 0)
            break;
        // a and e bound the line holding the match: back to just after the previous CR or LF, and
        // forward to the next one.
        qsizetype a = 0;
        for (qsizetype i = p - 1; i >= 0; --i) {
            const QChar c = script.at(i);
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                a = i + 1;
                break;
            }
        }
        qsizetype e = -1;
        for (qsizetype i = p; i < script.size(); ++i) {
            const QChar c = script.at(i);
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                e = i;
                break;
            }
        }
        if (e < 0) {
            // No line end follows, so the entry stops 10 characters past the match start. It is
            // stretched by one character when it would split a surrogate pair.
            e = qMin(p + 10, script.size());
            if (e < script.size() && script.at(e).isLowSurrogate())
                ++e;
        }
        hits.append({script.mid(a, e - a), a});
        // The next search starts past this line's end character, so the same line is not listed
        // twice. For CR LF it resumes on the LF.
        start = e + 1;
    }
    return hits;
}

} // namespace orvane::workshop
