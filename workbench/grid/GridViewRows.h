// The pane's grid as the row walk reads it: captions, hidden columns and field types of the view's model.
#pragma once
#include "workbench/grid/RowWalk.h"

class QTableView;

namespace grid {

class RecordsetModel;

class GridViewRows : public RowSource {
public:
    GridViewRows(QTableView *view, RecordsetModel *model) : m_view(view), m_model(model) {}

    int ColumnCount() const override;
    QString Caption(int column) const override;
    bool Visible(int column) const override;
    int Type(int column) const override;
    bool HasRow(qint64 row) override;
    QString Cell(qint64 row, int column, bool &isNull) override;
    QVariant Value(qint64 row, int column) override;

    // The marked rows in the order they were marked.
    QList<qint64> MarkedRows() const;

private:
    QTableView *m_view;
    RecordsetModel *m_model;
};

// The UPDATE statements of MakeUpdateRows: request is table, set column + flag, key column + flag, each ended by
// the character 0; "" when a part is missing. lastRow receives the row the walk ended on. Values are written as
// their typed literals (quoted when the flag asks for quotes or the type needs them), so dates keep day and month
// in place whatever the locale shows.
QString UpdateRowsText(RowSource &rows, const QString &request, qint64 currentRow, const QList<qint64> &selection,
                       qint64 *lastRow = nullptr, bool oracle = false);

} // namespace grid
