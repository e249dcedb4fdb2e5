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
    static constexpr qsizetype kSlotsPerBlock = 4096;
    static constexpr qsizetype kDataBlock = 64 * 1024;
    // A value's slot: its kind (a Cell::Kind, with kNullData for text or bytes whose pointer was null) and eight
    // bytes: the number, the double's bits, an index into m_others, a datetime (Julian day, msecs of the day and
    // an index into m_offsets), or where text, bytes or a decimal key (after a byte of scale) are kept.
    struct SlotBlock {
        quint8 kinds[kSlotsPerBlock];
        qint64 values[kSlotsPerBlock];
    };
    static constexpr quint8 kNullData = 0x80;

    void push(quint8 kind, qint64 value);
    // Copies prefix (when ≥ 0, one byte) and the bytes into the data blocks; where they are.
    qint64 keep(const char *data, qsizetype size, int prefix = -1);
    // The bytes kept at where: their start and length.
    const char *bytesAt(qint64 where, qsizetype *length) const;
    // A datetime's three parts in eight bytes; false when they do not fit.
    bool packDateTime(const Cell &cell, qint64 *value);
    qint64 addOther(const QVariant &value);

    int m_columns = 0;
    qsizetype m_rows = 0;  // rows of a store without columns
    qsizetype m_slotCount = 0;
    std::vector<std::unique_ptr<SlotBlock>> m_slotBlocks;
    std::vector<std::unique_ptr<char[]>> m_dataBlocks;
    qsizetype m_fillBlock = -1;  // the data block being filled; longer values have blocks of their own
    qsizetype m_fillUsed = 0;
    QList<int> m_offsets;        // the offsets from UTC the datetimes have (few)
    QList<QVariant> m_others;
};

} // namespace ado
