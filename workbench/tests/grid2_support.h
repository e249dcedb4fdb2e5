// A grid for the row-walk tests: a table of captions, ADO types, hidden columns and cells (nullopt is NULL).
#pragma once
#include "workbench/grid/RowWalk.h"

#include <QStringList>
#include <optional>
#include <vector>

class TableRows : public grid::RowSource {
public:
    QStringList captions;
    std::vector<int> types;
    std::vector<bool> hidden;
    std::vector<std::vector<std::optional<QString>>> rows;

    int ColumnCount() const override { return int(captions.size()); }
    QString Caption(int c) const override { return captions.value(c); }
    bool Visible(int c) const override { return c >= int(hidden.size()) || !hidden[c]; }
    int Type(int c) const override { return c < int(types.size()) ? types[c] : -1; }
    bool HasRow(qint64 r) override { return r >= 0 && r < qint64(rows.size()); }
    QString Cell(qint64 r, int c, bool &isNull) override
    {
        const std::optional<QString> &v = rows[r][c];
        isNull = !v.has_value();
        return v.value_or(QString());
    }
};

// Orders (ID int, Name varchar) with the rows given as (id, name) pairs.
inline TableRows Orders(const std::vector<std::pair<int, std::optional<QString>>> &data)
{
    TableRows t;
    t.captions = {QStringLiteral("ID"), QStringLiteral("Name")};
    t.types = {3, 200};
    for (const auto &[id, name] : data)
        t.rows.push_back({QString::number(id), name});
    return t;
}

// The walk's text for a source with the options, from the first row, no selection.
inline grid::WalkResult Walk(grid::RowSource &rows, grid::WalkOptions o, const QList<qint64> &selection = {},
                             qint64 current = 0, int column = 0)
{
    grid::LiteralContext literals;
    grid::RowWalk walk(rows, literals);
    if (o.recordSource.isEmpty())
        o.recordSource = QStringLiteral("select * from Orders");
    return walk.Run(o, current, column, selection);
}
