/*
 * Adapts a QTableView and its RecordsetModel to the RowSource interface that the row walk reads.
 * UpdateRowsText builds one UPDATE statement per row on any RowSource, walking either the marked
 * rows in their order or forward from the current row. HasRow asks the model to fetch up to a row,
 * so a walk can run past the rows fetched so far.
 */
#include "workbench/grid/GridViewRows.h"

#include "platform/data/Ado.h"
#include "workbench/grid/RecordsetModel.h"

#include <QItemSelectionModel>
#include <QSet>
#include <QTableView>

namespace grid {

int GridViewRows::ColumnCount() const
{
    return m_model->columnCount();
}

QString GridViewRows::Caption(int column) const
{
    return m_model->headerData(column, Qt::Horizontal).toString();
}

bool GridViewRows::Visible(int column) const
{
    return !m_view->isColumnHidden(column);
}

int GridViewRows::Type(int column) const
{
    return m_model->Type(column);
}

bool GridViewRows::HasRow(qint64 row)
{
    // Fetching first lets a row that is not loaded yet count as present; without it a walk would
    // stop at the end of the fetched rows.
    m_model->FetchUpTo(row);
    return row >= 0 && row < m_model->FetchedRows();
}

QString GridViewRows::Cell(qint64 row, int column, bool &isNull)
{
    // The row is narrowed to int, the model's row type.
    const QVariant v = m_model->Value(int(row), column);
    isNull = v.isNull();
    return ado::ValueText(v);
}

QVariant GridViewRows::Value(qint64 row, int column)
{
    return m_model->Value(int(row), column);
}

QList<qint64> GridViewRows::MarkedRows() const
{
    QList<qint64> rows;
    const QItemSelectionModel *selection = m_view->selectionModel();
    if (!selection)
        return rows;
    // Ranges come in the order they were selected; a row marked twice counts where it was first marked.
    QSet<int> seen;
    for (const QItemSelectionRange &range : selection->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (!seen.contains(r) && selection->isRowSelected(r, QModelIndex())) {
                seen.insert(r);
                rows.append(r);
            }
    return rows;
}

QString UpdateRowsText(RowSource &rows, const QString &request, qint64 currentRow, const QList<qint64> &selection,
                       qint64 *lastRow, bool oracle)
{
    const QStringList parts = request.split(QChar(0));
    // For example, "Orders\0Freight'\0OrderID \0" splits into four parts, the last one empty. Each
    // column part needs at least two characters because its last one is the quote flag.
    if (parts.size() < 4 || parts.at(0).isEmpty() || parts.at(1).size() < 2 || parts.at(2).size() < 2)
        return {};
    const QString table = parts.at(0);
    // Each column name loses its flag character: "Freight'" becomes Freight with quotes asked, and
    // "OrderID " becomes OrderID without them.
    const QString setColumn = parts.at(1).chopped(1);
    const QString keyColumn = parts.at(2).chopped(1);
    const bool setQuoted = parts.at(1).back() == QLatin1Char('\'');
    const bool keyQuoted = parts.at(2).back() == QLatin1Char('\'');
    int setIndex = -1;
    int keyIndex = -1;
    for (int c = 0; c < rows.ColumnCount(); ++c) {
        // Captions match case-insensitively, and the first match wins when two columns share a
        // caption.
        if (setIndex < 0 && rows.Caption(c).compare(setColumn, Qt::CaseInsensitive) == 0)
            setIndex = c;
        if (keyIndex < 0 && rows.Caption(c).compare(keyColumn, Qt::CaseInsensitive) == 0)
            keyIndex = c;
    }
    if (setIndex < 0 || keyIndex < 0)
        return {};
    LiteralContext literals;
    literals.oracle = oracle;
    auto value = [&](qint64 row, int column, bool quoted) {
        const QVariant v = rows.Value(row, column);
        // A NULL value is written as the bare word NULL whatever the flag says.
        if (v.isNull())
            return QStringLiteral("NULL");
        const int type = rows.Type(column);
        // A bare flag leaves texts as they stand; numbers, bits, bytes and dates are always their literals, which
        // read the same on every locale.
        const int id = v.typeId();
        const bool typed = id == QMetaType::QDateTime || id == QMetaType::QDate || id == QMetaType::QTime
                           || id == QMetaType::Bool || id == QMetaType::QByteArray;
        if (typed || (!quoted && IsBareLiteral(type)))
            return ValueLiteral(v, type, 0, literals);
        if (!quoted)
            return ado::ValueText(v);
        // A numeric value with the quote flag is turned into text and quoted as a varchar.
        if (ClassOfType(type) == TypeClass::Numeric)
            return ValueLiteral(ado::ValueText(v), int(ado::adVarChar), 0, literals); // quoted as the flag asks
        return ValueLiteral(v, type, 0, literals);
    };
    QString out;
    qsizetype at = 0;
    // With no marked rows the walk starts at currentRow and runs until HasRow fails; a negative
    // start writes nothing.
    qint64 row = selection.isEmpty() ? currentRow : selection.first();
    while (row >= 0 && rows.HasRow(row)) {
        // lastRow is updated on every pass, so it ends on the last row written.
        if (lastRow)
            *lastRow = row;
        out += QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + setColumn + QLatin1Char('=')
               + value(row, setIndex, setQuoted) + QStringLiteral(" WHERE ") + keyColumn + QLatin1Char('=')
               + value(row, keyIndex, keyQuoted) + QStringLiteral("\r\n");
        if (selection.isEmpty()) {
            ++row;
        } else {
            if (++at >= selection.size())
                break;
            row = selection.at(at);
        }
    }
    return out;
}

} // namespace grid
