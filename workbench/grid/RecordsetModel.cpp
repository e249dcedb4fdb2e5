/*
 * Presents an open ADO record set as a Qt table. setRecordset reads the column names, numeric
 * flags, type codes and field shapes once. Rows are then copied out of the record set in blocks of
 * BlockRows as the view calls canFetchMore and fetchMore. Reading moves the record set's cursor
 * forward, so m_rows is the only store of rows already read. Value and FetchUpTo serve other
 * callers from that same buffer.
 */
#include "workbench/grid/RecordsetModel.h"

namespace grid {

RecordsetModel::RecordsetModel(QObject *parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(const ado::Recordset &rs, qint64 recordLimit)
{
    // The reset wraps every member change so that attached views drop the old rows and columns
    // before they see the new ones.
    beginResetModel();
    m_rs = rs;
    m_limit = recordLimit;
    m_rows.clear();
    m_captions.clear();
    m_numeric.clear();
    m_types.clear();
    m_shapes.clear();
    // A closed record set, such as the default one that clear passes, leaves no columns and no
    // rows, and canFetchMore is then false.
    m_open = rs.State() == ado::adStateOpen;
    if (m_open) {
        const ado::Fields fields = m_rs.Fields();
        for (int c = 0; c < fields.Count(); ++c) {
            m_captions.append(fields.Item(c).Name());
            m_numeric.append(ado::IsNumericDataType(fields.Item(c).Type()));
            m_types.append(fields.Item(c).Type());
            m_shapes.append({fields.Item(c).DefinedSize(), fields.Item(c).Precision(), fields.Item(c).NumericScale()});
        }
    }
    endResetModel();
    // Reads the first block after the reset so the view's first paint already has rows.
    if (canFetchMore())
        fetchMore();
}

void RecordsetModel::clear()
{
    setRecordset(ado::Recordset(), 0);
}

qint64 RecordsetModel::RecordCount() const
{
    if (!m_open)
        return 0;
    // A negative count means the provider cannot tell the total, so only the rows read so far are
    // counted. Example: a limit of 500 with a reported count of 1200 gives 500.
    const qint64 n = m_rs.RecordCount();
    if (n < 0)
        return m_rows.size();
    return m_limit > 0 ? std::min(n, m_limit) : n;
}

QVariant RecordsetModel::Value(int row, int column) const
{
    // Rows not read yet give a null QVariant, the same as a NULL cell.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_captions.size())
        return {};
    return m_rows.at(row).at(column);
}

void RecordsetModel::FetchUpTo(qint64 row)
{
    // Stops at the row, at the limit or at the end of the result; a row past the result leaves
    // every row read.
    while (row >= m_rows.size() && canFetchMore())
        fetchMore();
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        const QVariant v = Value(index.row(), index.column());
        return v.isNull() ? QVariant() : QVariant(ado::ValueText(v));
    }
    if (role == Qt::TextAlignmentRole && index.column() < m_numeric.size())
        return int((m_numeric.at(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_captions.size() ? QVariant(m_captions.at(section)) : QVariant();
    // Row headers count from 1.
    return section + 1;
}

bool RecordsetModel::atLimit() const
{
    return m_limit > 0 && m_rows.size() >= m_limit;
}

bool RecordsetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_open && !atLimit() && !m_rs.EOF_();
}

void RecordsetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    qint64 take = BlockRows;
    // Example: a limit of 300 after 256 rows gives a block of 44, so reading stops exactly at the
    // limit.
    if (m_limit > 0)
        take = std::min<qint64>(take, m_limit - m_rows.size());
    const ado::Fields fields = m_rs.Fields();
    const int columns = int(m_captions.size());
    // An ADO field reports the value of the cursor's current record, so the same field objects
    // serve each row as MoveNext advances.
    QVector<ado::Field> cells;
    for (int c = 0; c < columns; ++c)
        cells.append(fields.Item(c));
    QVector<QVector<QVariant>> block;
    block.reserve(int(take));
    while (block.size() < take && !m_rs.EOF_()) {
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = cells.at(c).Value();
        block.append(std::move(row));
        m_rs.MoveNext();
    }
    // An empty block would give beginInsertRows a last row below its first, so nothing is
    // signalled.
    if (block.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(block.size()) - 1);
    m_rows.append(std::move(block));
    endInsertRows();
}

} // namespace grid
