// The grid's table model over an open record set: rows are read from the record set in blocks as the view asks
// for them (canFetchMore/fetchMore), so a large result shows its first page at once and memory follows what has
// been shown. A record limit stops the reading there.
#pragma once
#include "platform/data/Ado.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace grid {

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RecordsetModel(QObject *parent = nullptr);

    static constexpr int BlockRows = 256;

    // Takes up a record set (closed for none) with a record limit (0: none) and reads its first block.
    void setRecordset(const ado::Recordset &rs, qint64 recordLimit);
    void clear();

    // The rows of the result (within the limit), whether read yet or not.
    qint64 RecordCount() const;
    qint64 FetchedRows() const { return m_rows.size(); }
    QStringList Captions() const { return m_captions; }
    // The ADO type code of a column's field; -1 outside.
    int Type(int column) const { return column >= 0 && column < m_types.size() ? m_types.at(column) : -1; }
    // The defined size, precision and numeric scale of a column's field; zeros outside.
    struct FieldShape {
        int definedSize = 0;
        int precision = 0;
        int numericScale = 0;
    };
    FieldShape Shape(int column) const { return column >= 0 && column < m_shapes.size() ? m_shapes.at(column) : FieldShape(); }
    // The value of a read row and column (0-based); a null QVariant for NULL or outside.
    QVariant Value(int row, int column) const;
    // Reads on until row (0-based) is read or the result ends.
    void FetchUpTo(qint64 row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

private:
    bool atLimit() const;

    ado::Recordset m_rs;
    qint64 m_limit = 0;
    bool m_open = false;
    QStringList m_captions;
    QVector<bool> m_numeric; // per column: shown right-aligned
    QVector<int> m_types;
    QVector<FieldShape> m_shapes;
    QVector<QVector<QVariant>> m_rows;
};

} // namespace grid
