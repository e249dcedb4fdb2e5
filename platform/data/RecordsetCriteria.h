// Filter criteria and sort orders of the client-side record set: parsed once, then applied row by row.
#pragma once
#include "platform/data/Provider.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace ado::detail {

struct FilterNode;

// Compiles ADO filter criteria against the columns; nullptr and *error on a bad text.
std::shared_ptr<const FilterNode> CompileFilter(const QString &criteria, const QList<ColumnInfo> &columns,
                                                QString *error);
bool MatchesFilter(const FilterNode &filter, const QVariantList &row);

struct SortKey {
    int column = 0;
    bool descending = false;
};
// "a ASC, [b c] DESC"; false and *error on a bad text or an unknown field.
bool ParseSort(const QString &sort, const QList<ColumnInfo> &columns, QList<SortKey> *keys, QString *error);

// Order of two values: NULL first, then numbers by value, dates by time, everything else as text without
// regard to case. Negative, 0 or positive.
int CompareValues(const QVariant &a, const QVariant &b);
// As CompareValues, for the values of a column of the given ADO type: exact numbers that arrive as text compare
// by their value.
int CompareColumnValues(const QVariant &a, const QVariant &b, int adoType);

// The column of a name (any case), -1 when none.
int ColumnIndex(const QList<ColumnInfo> &columns, const QString &name);

// A date or date and time written as the system writes them: ISO (2024-01-31, 2024-01-31 13:05:00) or US
// (1/31/2024, 1/31/2024 1:05:00 PM). Invalid when it is neither.
QDateTime ParseDateText(const QString &text);

} // namespace ado::detail
