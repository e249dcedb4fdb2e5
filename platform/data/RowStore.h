// The rows of a result a client cursor keeps: a fixed slot of typed value per column in one block for all rows,
// text, bytes and decimal keys in a second block, QVariants made only when a value is read. A million rows are
// then two large allocations instead of several small ones per row.
#pragma once
#include "platform/data/Cell.h"

#include <QList>
#include <QVariant>
#include <vector>

namespace ado {

class RowStore {
public:
    explicit RowStore(int columns = 0) : m_columns(columns) {}

    int columnCount() const { return m_columns; }
    qsizetype size() const { return m_columns > 0 ? qsizetype(m_slots.size()) / m_columns : m_rows; }

    // A row of typed cells (text, bytes and keys are copied); missing columns are NULL.
    void append(const Cell *cells, int count);
    // A row of values as a provider gave them; those without an exact typed form are kept as they are.
    void append(const QVariantList &values);

    // As Cell::toVariant, or the QVariant appended.
    QVariant value(qsizetype row, int column) const;
    QVariantList row(qsizetype row) const;

private:
    struct Slot {
        quint8 kind = Cell::Null;
        quint8 scale = 0;     // Decimal
        quint32 length = 0;   // Text, Decimal, Bytes: bytes in m_data; DateTime: msecs of the day
        qint64 payload = 0;   // the number, the double's bits, an offset into m_data or m_others, or a datetime's
                              // Julian day (high half) and offset from UTC (low half)
    };
    static_assert(sizeof(Slot) == 16);

    qint64 keep(const char *data, qsizetype size);

    int m_columns = 0;
    qsizetype m_rows = 0;  // rows of a store without columns
    std::vector<Slot> m_slots;
    std::vector<char> m_data;
    QList<QVariant> m_others;
};

} // namespace ado
