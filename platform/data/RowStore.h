// The rows of a result a client cursor keeps: a fixed slot of typed value per column, text, bytes and decimal keys
// beside them, both in blocks of 64 kB, QVariants made only when a value is read. A million rows are then a few
// thousand equal blocks instead of several small allocations per row, and nothing is copied as they grow.
#pragma once
#include "platform/data/Cell.h"

#include <QList>
#include <QVariant>
#include <memory>
#include <vector>

namespace ado {

class RowStore {
public:
    explicit RowStore(int columns = 0) : m_columns(columns) {}

    int columnCount() const { return m_columns; }
    qsizetype size() const { return m_columns > 0 ? m_slotCount / m_columns : m_rows; }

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
        quint32 length = 0;   // Text, Decimal, Bytes: bytes kept; DateTime: msecs of the day
        qint64 payload = 0;   // the number, the double's bits, where the bytes are (block, high half; offset, low
                              // half), an index into m_others, or a datetime's Julian day (high half) and offset
                              // from UTC (low half)
    };
    static_assert(sizeof(Slot) == 16);
    static constexpr qsizetype kSlotsPerBlock = 4096;
    static constexpr qsizetype kDataBlock = 64 * 1024;

    void push(const Slot &slot);
    const Slot &slotAt(qsizetype index) const
    {
        return m_slotBlocks[size_t(index / kSlotsPerBlock)][size_t(index % kSlotsPerBlock)];
    }
    // Copies bytes into the data blocks; where they are.
    qint64 keep(const char *data, qsizetype size);
    const char *bytesAt(qint64 where) const
    {
        return m_dataBlocks[size_t(where >> 32)].get() + (where & 0xffffffff);
    }

    int m_columns = 0;
    qsizetype m_rows = 0;  // rows of a store without columns
    qsizetype m_slotCount = 0;
    std::vector<std::unique_ptr<Slot[]>> m_slotBlocks;
    std::vector<std::unique_ptr<char[]>> m_dataBlocks;
    qsizetype m_fillBlock = -1;  // the data block being filled; longer values have blocks of their own
    qsizetype m_fillUsed = 0;
    QList<QVariant> m_others;
};

} // namespace ado
