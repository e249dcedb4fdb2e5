/*
 * Rules behind the workshop window: tree entries from header lines, splicing an edited item, the
 * result file name, what showing a title does, the word F1 looks up and its help line, link
 * targets, caret lines, splitter layout and the font toggle. Each helper reads only its arguments
 * and keeps no state, and ShowItem builds on the library lookups.
 */
#include "wizard/service/WorkshopRules.h"

#include "wizard/service/LibraryEdit.h"
#include "wizard/service/WorkshopSearch.h"

namespace orvane::workshop {

namespace {

// Only ASCII letters and digits count; an underscore or a non-Latin letter ends a word.
bool isWordChar(QChar c)
{
    const QChar u = c.toUpper();
    return (u >= QLatin1Char('A') && u <= QLatin1Char('Z')) || (u >= QLatin1Char('0') && u <= QLatin1Char('9'));
}

} // namespace

TitleEntry TitleFor(const QString &headerLine)
{
    TitleEntry entry;
    qsizetype depth = 0;
    while (depth < headerLine.size() && headerLine.at(depth) == QLatin1Char('+'))
        ++depth;
    // "++Orders{orders}" gives level 35, a sub-item, and "Orders" followed by 200 spaces and
    // "{ORDERS}".
    entry.level = 33 + int(depth);
    entry.subItem = depth >= 2;
    const QString title = headerLine.mid(depth).trimmed();
    const qsizetype open = title.indexOf(QLatin1Char('{'));
    entry.text = open >= 1 ? title.left(open) + QString(200, QLatin1Char(' ')) + title.mid(open).toUpper() : title;
    return entry;
}

QString ColourTableTitle()
{
    return QStringLiteral("     Using QBColor function");
}

QString SpliceItem(const QString &body, qsizetype start, qsizetype length, const QString &text)
{
    // Positions are clamped: with a 10-character body, start 12 becomes start 10 with length 0, so
    // the text is appended.
    start = qBound<qsizetype>(0, start, body.size());
    length = qBound<qsizetype>(0, length, body.size() - start);
    return body.left(start) + text + body.mid(start + length);
}

QString ResultFileName(const QString &answer)
{
    const QString name = answer.trimmed();
    return name.isEmpty() || name.startsWith(QLatin1Char('*')) ? QStringLiteral("temp.txt") : name;
}

ShownItem ShowItem(const QString &code, int line, const QString &titleLine)
{
    ShownItem shown;
    if (line < 1)
        return shown;
    if (line == 1 && !titleLine.contains(QLatin1Char('{'))) {
        shown.action = ShownItem::Action::ColourTable;
        return shown;
    }
    const QString label = TitleLabel(titleLine, 9);
    if (label.isEmpty() || FindLabelLine(code, label) < 0)
        return shown;
    const OpenedItem item = OpenItem(code, titleLine, false);
    shown.action = ShownItem::Action::Show;
    shown.text = item.text;
    shown.fileName = item.fileName;
    const qsizetype open = titleLine.indexOf(QLatin1Char('{'));
    // Running is offered only when "}!" follows the title's "{" and the item opens with an EXEC,
    // FORM or CODE block.
    const bool runRequested = titleLine.indexOf(QLatin1String("}!"), open) > open;
    const QString head = item.text.left(5).toUpper();
    shown.askRun = runRequested
        && (head == QLatin1String("EXEC{") || head == QLatin1String("FORM{") || head == QLatin1String("CODE{"));
    return shown;
}

QString F1Word(const QString &text, qsizetype caret)
{
    // 1-based positions, as the caret counts the characters before it.
    qsizetype p = qBound<qsizetype>(1, caret, text.size());
    // For "LEN(CITY" with caret 6, the walk passes "CI", skips one "(" and reaches the start, so
    // the result is "LEN". A "(" right after the caret uses up that skip.
    bool used = p < text.size() && text.at(p) == QLatin1Char('(');
    while (p >= 1) {
        const QChar c = text.at(p - 1);
        if (c == QLatin1Char('(') && !used) {
            used = true;
            --p;
        } else if (!isWordChar(c)) {
            break;
        } else {
            --p;
        }
    }
    qsizetype end = p;
    while (end < text.size() && isWordChar(text.at(end)))
        ++end;
    return text.mid(p, end - p).toUpper();
}

int TopicLine(const QString &helpText, const QString &topic)
{
    if (topic.isEmpty())
        return 0;
    const QString marker = QLatin1Char('[') + topic.toUpper() + QLatin1Char(']');
    const qsizetype at = helpText.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return 0;
    // The count of LF before "[TOPIC]" plus one; no marker gives 0.
    return 1 + int(QStringView(helpText).left(at).count(QLatin1Char('\n')));
}

QString LinkTarget(const QString &line)
{
    if (!line.startsWith(QLatin1String("<HREF="), Qt::CaseInsensitive))
        return {};
    // Searching from 7 needs one target character: "<HREF=>x" gives an empty string.
    const qsizetype close = line.indexOf(QLatin1Char('>'), 7);
    if (close < 0)
        return {};
    return line.mid(6, close - 6);
}

int CaretLine(const QString &text, qsizetype caret)
{
    if (caret < 1)
        return 0;
    // Each line end before the caret starts a new line; a CR LF pair counts once, at its LF.
    int n = 1;
    const qsizetype end = qMin(caret, text.size());
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        const bool loneCr = c == QLatin1Char('\r') && (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n'));
        if (c == QLatin1Char('\n') || loneCr)
            ++n;
    }
    return n;
}

qsizetype LineStart(const QString &text, int n)
{
    qsizetype at = 0;
    for (int line = 1; line < n; ++line) {
        const qsizetype next = text.indexOf(QLatin1Char('\n'), at);
        if (next < 0)
            return text.size();
        at = next + 1;
    }
    return at;
}

SplitLayout SplitterStep(int upperTop, int upperHeight, int windowHeight, int dragDelta)
{
    SplitLayout layout;
    // For example, top 500 with a downward drag in a 9000 window gives a lower pane from 6300 with
    // height 2250.
    layout.upperHeight = dragDelta < 0 ? 1000 : dragDelta > 0 ? 5700 : upperHeight;
    layout.changed = layout.upperHeight != upperHeight;
    const int bottom = upperTop + layout.upperHeight;
    layout.lowerTop = bottom + 100;
    layout.lowerHeight = windowHeight - bottom - 550;
    return layout;
}

int NextEditorFontSize(int points)
{
    // Each call toggles between 12 and 10 points.
    return points < 11 ? 12 : 10;
}

} // namespace orvane::workshop
