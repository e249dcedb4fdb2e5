/*
 * Turns grid rows into text for printing, the clipboard, a single row, or an In-list with its sum.
 * WalkGridData picks the columns once, then passes each row it takes to one closure. Depending on
 * the request, that closure writes the tab table, the In-list lines or the printed lines.
 * literalOf makes each cell's literal through ValueLiteral and the shared LiteralContext.
 */
#include "workbench/grid/GridPrint.h"

namespace grid {

namespace {
const QString CRLF = QStringLiteral("\r\n");

QString literalOf(RowSource &rows, qint64 row, int column, int dateFlag, LiteralContext &literals,
                  bool nullWord = false)
{
    bool isNull = false;
    QString text = rows.Cell(row, column, isNull);
    // An In-list names a NULL as NULL: an empty entry would not be SQL.
    if (isNull && nullWord)
        return QStringLiteral("NULL");
    // Without the NULL word, a NULL cell is given to ValueLiteral as empty text.
    if (isNull)
        text.clear();
    QString literal = ValueLiteral(text, rows.Type(column), dateFlag, literals);
    // Line breaks become blanks, so each row stays on one printed or clipboard line.
    literal.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return literal;
}
} // namespace

QString OneRowText(RowSource &rows, qint64 row, LiteralContext &literals)
{
    QString text;
    if (!rows.HasRow(row))
        return text;
    for (int c = 0; c < rows.ColumnCount(); ++c)
        if (rows.Visible(c))
            text += rows.Caption(c) + QLatin1Char('=') + literalOf(rows, row, c, 0, literals) + CRLF;
    return text;
}

PrintOutput WalkGridData(RowSource &rows, const PrintRequest &request, const QList<qint64> &marked,
                         LiteralContext &literals, const std::function<bool()> &stop)
{
    PrintOutput out;
    QList<int> columns;
    for (int c = 0; c < rows.ColumnCount(); ++c) {
        // The filters combine: a column must pass each one that is set, and an In-list keeps only
        // the current column.
        if (request.selectedColumns && (!rows.Visible(c) || c < request.firstColumn || c > request.lastColumn))
            continue;
        if (request.visibleCols && !rows.Visible(c))
            continue;
        if (request.inList && c != request.currentColumn)
            continue;
        columns << c;
    }
    QStringList captions;
    for (int c : columns)
        captions << rows.Caption(c);
    out.header = captions.join(QStringLiteral(" , "));
    double total = 0;
    QString clip;
    const bool tabTable = request.clip && !request.inList;
    if (tabTable) {
        // The tab table is made from the cells, so a value holding " , " or a tab keeps its column.
        QStringList heads = captions;
        for (QString &h : heads)
            h.replace(QLatin1Char('\t'), QLatin1Char(' '));
        clip = heads.join(QLatin1Char('\t')) + CRLF;
    } else if (request.inList && request.clip) {
        clip = QStringLiteral(" Where ") + out.header + QStringLiteral(" In(") + CRLF;
    }
    QString line;
    auto take = [&](qint64 row) {
        line.clear();
        for (qsizetype k = 0; k < columns.size(); ++k) {
            QString literal = literalOf(rows, row, columns.at(k), request.dateFlag, literals,
                                        request.inList && !request.sum);
            if (request.inList && request.sum && !literal.startsWith(QLatin1Char('\'')))
                total += literal.toDouble();
            if (tabTable) {
                if (k > 0)
                    clip += QLatin1Char('\t');
                if (literal.contains(QLatin1Char('\t')))
                    literal.replace(QLatin1Char('\t'), QLatin1Char(' '));
                clip += literal;
            } else {
                if (k > 0)
                    line += QStringLiteral(" , ");
                line += literal;
            }
        }
        if (tabTable)
            clip += CRLF;
        else if (request.inList && request.clip)
            clip += line + QLatin1Char(',') + CRLF;
        else if (!request.clip)
            out.rowLines << line;
        // Each taken row counts, including the one after which stop ends the walk.
        ++out.rows;
    };
    if (!marked.isEmpty()) {
        for (qint64 row : marked) {
            if (!rows.HasRow(row))
                continue;
            take(row);
            if (stop && stop()) {
                out.cancelled = true;
                break;
            }
        }
    } else {
        // A negative firstRow starts at 0; the range ends at lastRow or at the first missing row,
        // whichever comes first.
        for (qint64 row = std::max<qint64>(0, request.firstRow); row <= request.lastRow && rows.HasRow(row); ++row) {
            take(row);
            if (stop && stop()) {
                out.cancelled = true;
                break;
            }
        }
    }
    if (request.inList && request.clip && out.rows > 0) {
        // Drops the comma and CR LF of the last entry: values 1 and 2 of column ID give " Where ID
        // In(", CR LF, "1,", CR LF and "2)".
        clip.chop(3);
        clip += QLatin1Char(')');
    }
    // Nothing taken: nothing to put anywhere.
    out.clipText = out.rows > 0 ? clip : QString();
    out.total = QString::number(total, 'g', 15);
    return out;
}

QStringList PrintPieces(const QString &line, int width)
{
    QStringList pieces;
    // A width below 1 leaves the line whole; "abcdefg" at width 3 gives "abc", "def" and "g".
    if (width < 1 || line.size() <= width)
        return {line};
    for (qsizetype at = 0; at < line.size(); at += width)
        pieces << line.mid(at, width);
    return pieces;
}

} // namespace grid
