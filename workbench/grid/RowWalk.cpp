/*
 * Turns grid rows read through a RowSource into text. Run chooses the start row: the first
 * selected row, the current row, or row 0 for a kind-2 search without a selection. For each row it
 * either asks searchRow to test the current column's cell and write a search item, or asks rowText
 * for an INSERT statement, an UPDATE maker row or a value list. Run places the identity and "--
 * GO" lines between statements. The parsed search request and the previous value hold state across
 * the rows of one Run.
 */
#include "workbench/grid/RowWalk.h"

#include <algorithm>

namespace grid {

namespace {
const QString CRLF = QStringLiteral("\r\n");

// The identity lines are always written commented out.
QString identityLine(const QString &table, const char *state)
{
    return QStringLiteral("-- SET IDENTITY_INSERT ") + table + QLatin1Char(' ') + QLatin1String(state);
}
} // namespace

// Serves sources that hold only texts: the cell text becomes a string QVariant, and NULL becomes a
// null one.
QVariant RowSource::Value(qint64 row, int column)
{
    bool isNull = false;
    const QString text = Cell(row, column, isNull);
    return isNull ? QVariant() : QVariant(text);
}

QString TableFromSource(const QString &recordSource, const QString &history, bool cutAtParenthesis)
{
    QString text = recordSource;
    // The last SELECT in the uppercased text is used, so text before it, such as a preceding
    // statement, is skipped.
    const qsizetype select = text.toUpper().lastIndexOf(QLatin1String("SELECT"));
    if (select >= 0) {
        text = text.mid(select);
    } else {
        // Without any SELECT, up to 200 characters of the history after its first line break stand
        // in for the record source.
        const qsizetype lineBreak = history.indexOf(QLatin1Char('\n'));
        if (lineBreak >= 0)
            text = history.mid(lineBreak + 1, 200);
    }
    // CR LF becomes two blanks so a " FROM " at a line end is still found; a bare LF is left in
    // place and ends the name scan.
    text.replace(CRLF, QStringLiteral("  "));
    const qsizetype from = text.toUpper().indexOf(QLatin1String(" FROM "));
    if (from < 0)
        return QStringLiteral("?");
    // A bracketed part may hold blanks and is taken whole, however long: [Two Words], dbo.[Order Details].
    const QString rest = text.mid(from + 6);
    qsizetype start = 0;
    while (start < rest.size() && rest.at(start).isSpace())
        ++start;
    qsizetype end = start;
    qsizetype paren = -1;
    // Outside brackets the name takes at most 40 characters; a bracketed part is always taken up
    // to its closing bracket.
    while (end < rest.size() && end - start < 40) {
        const QChar c = rest.at(end);
        if (c == QLatin1Char('[')) {
            qsizetype close = end + 1;
            while (close < rest.size()) {
                if (rest.at(close) == QLatin1Char(']')) {
                    // "]]" inside brackets is an escaped bracket, so [a]]b] is read as one name.
                    if (close + 1 < rest.size() && rest.at(close + 1) == QLatin1Char(']')) {
                        close += 2;
                        continue;
                    }
                    break;
                }
                ++close;
            }
            // An unclosed bracket takes the rest of the text.
            end = std::min(close + 1, rest.size());
            continue;
        }
        // Only a quote at the name's start counts. If it does not close within 40 characters, the
        // scan goes on as for ordinary characters.
        if (c == QLatin1Char('"') && end == start) {
            // A name in double quotes runs to the closing quote.
            const qsizetype close = rest.indexOf(QLatin1Char('"'), end + 1);
            if (close >= 0 && close - start < 40) {
                end = close + 1;
                break;
            }
        }
        // Keeps the offset of the first "(". Example: "dbo.fn(1) x" scans to "dbo.fn(1) ", which
        // is cut to "dbo.fn" when cutAtParenthesis is set.
        if (c == QLatin1Char('(') && paren < 0)
            paren = end - start;
        // The blank stays part of the returned name: "FROM Orders WHERE" gives "Orders ".
        if (c == QLatin1Char(' ')) {
            ++end; // a name followed by a blank keeps the blank
            break;
        }
        if (c.isSpace())
            break;
        ++end;
    }
    QString name = rest.mid(start, end - start);
    if (cutAtParenthesis && paren >= 0)
        name = name.left(paren).trimmed();
    return name;
}

QString RowWalk::rowText(const WalkOptions &o, qint64 row, int currentColumn, const QString &table, bool identity)
{
    // The trailing cut below searches for this separator, so Update rows and the other modes each
    // lose their own last one.
    const QString separator = o.mode == WalkMode::Update ? QStringLiteral("\x02") : QStringLiteral(",");
    QString header;
    QString values;
    // Value lists carry no header and no " Values (", only the values, each followed by the
    // separator.
    if (!o.valuesOnly) {
        header = CRLF + CRLF;
        if (identity)
            header += identityLine(table, "ON") + CRLF + CRLF;
        if (o.commented)
            header += QStringLiteral("/*");
        header += QStringLiteral("  Insert into ") + table + QStringLiteral(" (");
        values = CRLF + QStringLiteral(" Values (");
    }
    bool any = false;
    for (int c = o.firstColumn; c < m_source.ColumnCount(); ++c) {
        // Mode 2 takes the current column whether or not it is visible; the other modes skip
        // hidden columns.
        const bool used = o.valuesOnly == 2 ? c == currentColumn : m_source.Visible(c);
        if (!used)
            continue;
        any = true;
        header += m_source.Caption(c) + QStringLiteral(", ");
        if (o.valuesOnly) {
            bool isNull = false;
            const QString cell = m_source.Cell(row, c, isNull);
            // Value lists use the cell's shown text unquoted.
            values += isNull ? QStringLiteral("Null") : cell;
        } else {
            // Statements are made from the typed value, so they read the same on every locale.
            const QVariant value = m_source.Value(row, c);
            values += value.isNull() ? QStringLiteral("Null") : ValueLiteral(value, m_source.Type(c), 1, m_literals);
        }
        values += separator + QLatin1Char(' ');
    }
    if (any) {
        // Drops the last separator with its blank and the last ", " of the column list. Example:
        // columns a and b holding 1 and 'x' give "(a, b)" and " Values (1, 'x')". With no column
        // used nothing is cut.
        values.truncate(values.lastIndexOf(separator));
        header.truncate(header.lastIndexOf(QLatin1Char(',')));
    }
    if (o.valuesOnly)
        return values + QChar(1);
    return header + QLatin1Char(')') + values + QStringLiteral(")  ") + (o.commented ? QStringLiteral("*/") : QString());
}

QString RowWalk::searchRow(const WalkOptions &o, qint64 row, int currentColumn, bool &found)
{
    bool isNull = false;
    QString cell = m_source.Cell(row, currentColumn, isNull);
    // A NULL cell is matched as the text "NULL".
    if (isNull)
        cell = QStringLiteral("NULL");
    const int type = m_source.Type(currentColumn);
    // Kind 4 tests repeated values against m_previous, which Run clears at its start.
    if (m_search.kind == 4 && !o.library)
        found = RepeatedValue(cell, m_previous);
    else
        found = SearchMatches(m_search, cell, ValueLiteral(cell, type, 1, m_literals));
    if (!found)
        return {};
    QString values;
    // A hit lists every visible column, not only the searched one.
    for (int c = 0; c < m_source.ColumnCount(); ++c) {
        if (!m_source.Visible(c))
            continue;
        bool null = false;
        const QString text = m_source.Cell(row, c, null);
        if (!values.isEmpty())
            values += QStringLiteral(", ");
        values += null ? QStringLiteral("Null") : ValueLiteral(text, m_source.Type(c), 1, m_literals);
    }
    return SearchItem(ValueLiteral(cell, type, 1, m_literals), values) + CRLF;
}

WalkResult RowWalk::Run(const WalkOptions &options, qint64 currentRow, int currentColumn, const QList<qint64> &selection)
{
    WalkOptions o = options;
    if (o.library) {
        // The library pane always writes full statements.
        o.valuesOnly = 0;
    }
    m_search = ParseSearchRequest(o.search, !o.library);
    // In the library pane, kinds above 3 become 3.
    if (o.library && m_search.kind > 3)
        m_search.kind = 3;
    WalkResult result;
    m_previous.clear();
    const bool search = o.mode == WalkMode::Search;
    const bool selected = !selection.isEmpty();
    qint64 row = selected ? selection.first() : currentRow;
    if (search && m_search.kind == 2 && !selected)
        row = 0;
    result.table = TableFromSource(o.recordSource, o.history, !o.library);
    // Update mode always handles the current row only.
    if (o.walk == 0 || o.mode == WalkMode::Update)
        o.walk = 0;
    bool goDone = false;
    qsizetype selIndex = 0;
    QString collected;
    while (row >= 0 && m_source.HasRow(row)) {
        result.row = row;
        if (search) {
            bool found = false;
            collected += searchRow(o, row, currentColumn, found);
            // Kinds 3 and above, with no selection, stop at the first hit and leave result.row on
            // it.
            if (found && !selected && m_search.kind >= 3)
                break;
        } else {
            // Identity is asked for in the library pane on every row, and elsewhere until goDone
            // is set. It is never asked for with Oracle, in quiet mode, or when the first column
            // is left out.
            const bool identity = !o.oracle && !o.quiet && o.firstColumn == 0 && (o.library || !goDone);
            const QString text = rowText(o, row, currentColumn, result.table, identity);
            if (o.walk == 0) {
                result.identity = identity;
                result.text = text;
                // Of the single-row results, only Insert mode gets the OFF line appended.
                if (identity && o.mode == WalkMode::Insert)
                    result.text += CRLF + identityLine(result.table, "OFF") + CRLF;
                return result;
            }
            if (identity)
                collected += text + CRLF + identityLine(result.table, "OFF") + CRLF;
            else
                collected += text + CRLF;
            // Quiet and library walks mark every statement for "-- GO"; other walks mark only the
            // first. The line itself is left out for Oracle unless the walk is quiet.
            if (!o.valuesOnly && (o.quiet || o.library || (!o.oracle && !goDone))) {
                if (!o.oracle || o.quiet)
                    collected += QStringLiteral("-- GO") + CRLF;
                goDone = true;
            }
        }
        // Checked after the row's text is collected, so a cancelled walk keeps the rows it has
        // already written.
        if (stopRequested && stopRequested()) {
            result.cancelled = true;
            break;
        }
        if (selected) {
            if (++selIndex >= selection.size())
                break;
            row = selection.at(selIndex);
        } else {
            ++row;
            // At the end of the grid, result.row is one past the last row; a selection walk leaves
            // it on the last row walked.
            result.row = row;
        }
    }
    // A cancelled quiet walk returns no text.
    if (result.cancelled && o.quiet)
        collected.clear();
    result.text = collected;
    return result;
}

} // namespace grid
