/*
 * Keeps a result's rows as fixed slots, one kind byte and eight value bytes per cell, laid out row
 * after row in blocks of 4096, so cell (row, column) is slot row * columns + column. Numbers,
 * booleans and double bits sit in the slot itself. Text, bytes and decimal keys are copied into
 * shared 64 kB data blocks, and the slot holds their packed position for bytesAt. Other values go
 * to m_others by index, and value builds a Cell from the slot and converts it only when read.
 */
#include "platform/data/RowStore.h"

#include <bit>
#include <cstring>

namespace ado {

namespace {

// Where kept bytes are: data block (24 bits), offset in it (16 bits), length (24 bits). Longer values have a block
// of their own, their length in its first eight bytes and kLongLength here.
constexpr qint64 kLongLength = 0xffffff;
// Values larger than this get a block of their own instead of space in the shared fill block.
constexpr qsizetype kOwnBlock = 16 * 1024;

// Block 2, offset 100, length 5 packs as 2 << 40 | 100 << 24 | 5; the length takes the low 24
// bits.
qint64 where(qint64 block, qint64 offset, qint64 length) { return block << 40 | offset << 24 | length; }

} // namespace

void RowStore::push(quint8 kind, qint64 value)
{
    // A new block is started each time the count reaches a multiple of kSlotsPerBlock; its slots
    // are left unset until pushed.
    const qsizetype i = m_slotCount % kSlotsPerBlock;
    if (i == 0)
        m_slotBlocks.push_back(std::make_unique_for_overwrite<SlotBlock>());
    SlotBlock &block = *m_slotBlocks.back();
    block.kinds[i] = kind;
    block.values[i] = value;
    ++m_slotCount;
}

qint64 RowStore::keep(const char *data, qsizetype size, int prefix)
{
    // The prefix byte counts in the kept length, so a 10-byte decimal key with scale 2 keeps 11
    // bytes.
    const qsizetype total = size + (prefix >= 0 ? 1 : 0);
    auto copy = [&](char *to) {
        if (prefix >= 0)
            *to++ = char(prefix);
        if (size > 0)
            std::memcpy(to, data, size_t(size));
    };
    if (total > kOwnBlock) {
        // A length of 0xffffff or more does not fit the 24-bit field, so it goes in an eight-byte
        // header and the field holds the marker kLongLength instead.
        const bool longValue = total >= kLongLength;
        const qsizetype header = longValue ? qsizetype(sizeof(qint64)) : 0;
        auto block = std::make_unique_for_overwrite<char[]>(size_t(header + total));
        if (longValue) {
            const qint64 n = total;
            std::memcpy(block.get(), &n, sizeof n);
        }
        copy(block.get() + header);
        m_dataBlocks.push_back(std::move(block));
        return where(qint64(m_dataBlocks.size()) - 1, 0, longValue ? kLongLength : total);
    }
    // A value is never split across blocks: when it does not fit what is left of the fill block, a
    // fresh block is started and the old one's tail stays unused.
    if (m_fillBlock < 0 || m_fillUsed + total > kDataBlock) {
        m_dataBlocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(kDataBlock)));
        m_fillBlock = qsizetype(m_dataBlocks.size()) - 1;
        m_fillUsed = 0;
    }
    copy(m_dataBlocks[size_t(m_fillBlock)].get() + m_fillUsed);
    const qint64 at = where(m_fillBlock, m_fillUsed, total);
    m_fillUsed += total;
    return at;
}

const char *RowStore::bytesAt(qint64 at, qsizetype *length) const
{
    const char *block = m_dataBlocks[size_t(at >> 40)].get();
    // Unless the low 24 bits are the marker, they are the length and the middle 16 bits the
    // offset; a long value starts just after its header in its own block.
    const qint64 n = at & kLongLength;
    if (n != kLongLength) {
        *length = n;
        return block + ((at >> 24) & 0xffff);
    }
    qint64 longLength = 0;
    std::memcpy(&longLength, block, sizeof longLength);
    *length = longLength;
    return block + sizeof longLength;
}

bool RowStore::packDateTime(const Cell &cell, qint64 *value)
{
    // Julian day (24 bits: beyond the year 9999), msecs of the day (27 bits), which offset (13 bits).
    if (cell.number < 0 || cell.number >= (1 << 24) || cell.msecs < 0 || cell.msecs >= (1 << 27))
        return false;
    // Each distinct offset is kept once and found by linear search; after 8192 distinct ones, a
    // datetime with a new offset does not pack.
    qsizetype offset = m_offsets.indexOf(cell.extra);
    if (offset < 0) {
        if (m_offsets.size() >= (1 << 13))
            return false;
        offset = m_offsets.size();
        m_offsets.append(cell.extra);
    }
    *value = cell.number << 40 | qint64(cell.msecs) << 13 | offset;
    return true;
}

qint64 RowStore::addOther(const QVariant &value)
{
    m_others.append(value);
    return m_others.size() - 1;
}

void RowStore::append(const Cell *cells, int count)
{
    // Without columns there are no slots, so only a row count is kept for size().
    if (m_columns == 0) {
        ++m_rows;
        return;
    }
    static const Cell kNull;
    for (int c = 0; c < m_columns; ++c) {
        const Cell &cell = c < count ? cells[c] : kNull;
        qint64 value = 0;
        switch (cell.kind) {
        case Cell::Null:
            push(cell.kind, 0);
            continue;
        case Cell::Int:
        case Cell::BigInt:
        case Cell::Bool:
            push(cell.kind, cell.number);
            continue;
        case Cell::Double:
            push(cell.kind, std::bit_cast<qint64>(cell.real));
            continue;
        case Cell::Decimal:
            // The scale is stored as the one prefix byte, so only 0 to 255 fit; other scales, like
            // datetimes that do not pack, fall through to a QVariant in m_others.
            if (cell.extra >= 0 && cell.extra <= 255) {
                push(cell.kind, keep(cell.data, cell.size, cell.extra));
                continue;
            }
            break;
        case Cell::Text:
        case Cell::Bytes:
            // A null pointer (SQLite's empty blob) reads back as a null QByteArray, "" as an empty one.
            push(cell.kind | (cell.data ? 0 : kNullData), keep(cell.data, cell.size));
            continue;
        case Cell::DateTime:
            if (packDateTime(cell, &value)) {
                push(cell.kind, value);
                continue;
            }
            break;
        case Cell::Variant:
            break;
        }
        push(Cell::Variant, addOther(cell.toVariant()));
    }
}

void RowStore::append(const QVariantList &values)
{
    if (m_columns == 0) {
        ++m_rows;
        return;
    }
    for (int c = 0; c < m_columns; ++c) {
        const QVariant v = values.value(c);
        // Only what reads back exactly the same takes a typed slot.
        switch (v.isValid() ? (v.isNull() ? -1 : v.typeId()) : QMetaType::UnknownType) {
        case QMetaType::UnknownType:
            push(Cell::Null, 0);
            break;
        case QMetaType::Int:
            push(Cell::Int, v.toInt());
            break;
        case QMetaType::LongLong:
            push(Cell::BigInt, v.toLongLong());
            break;
        case QMetaType::Bool:
            push(Cell::Bool, v.toBool());
            break;
        case QMetaType::Double:
            push(Cell::Double, std::bit_cast<qint64>(v.toDouble()));
            break;
        default:
            push(Cell::Variant, addOther(v));
            break;
        }
    }
}

QVariant RowStore::value(qsizetype row, int column) const
{
    // Out of range reads give an invalid QVariant rather than touching a block.
    if (row < 0 || column < 0 || column >= m_columns || row >= size())
        return {};
    const qsizetype index = row * m_columns + column;
    const SlotBlock &block = *m_slotBlocks[size_t(index / kSlotsPerBlock)];
    const quint8 kind = block.kinds[index % kSlotsPerBlock];
    const qint64 v = block.values[index % kSlotsPerBlock];
    Cell cell;
    // The null-pointer flag is masked off to get the kind and checked again below for text and
    // bytes of no length.
    cell.kind = Cell::Kind(kind & ~kNullData);
    switch (cell.kind) {
    case Cell::Null:
        return {};
    case Cell::Int:
        return QVariant(int(v));
    case Cell::BigInt:
        return QVariant(qlonglong(v));
    case Cell::Bool:
        return QVariant(v != 0);
    case Cell::Double:
        return QVariant(std::bit_cast<double>(v));
    case Cell::Variant:
        return m_others.at(qsizetype(v));
    case Cell::DateTime:
        cell.number = v >> 40;
        cell.msecs = int((v >> 13) & ((1 << 27) - 1));
        cell.extra = m_offsets.at(qsizetype(v & ((1 << 13) - 1)));
        break;
    case Cell::Decimal:
        cell.data = bytesAt(v, &cell.size);
        // The first kept byte is the scale append wrote as prefix; the key is the bytes after it.
        cell.extra = quint8(cell.data[0]);
        ++cell.data;
        --cell.size;
        break;
    case Cell::Text:
    case Cell::Bytes:
        // The rest reads as the cell it came from would: "" for text of no bytes, not a null pointer.
        cell.data = bytesAt(v, &cell.size);
        if (cell.size == 0)
            cell.data = kind & kNullData ? nullptr : "";
        break;
    }
    return cell.toVariant();
}

QVariantList RowStore::row(qsizetype row) const
{
    QVariantList out;
    out.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c)
        out.append(value(row, c));
    return out;
}

} // namespace ado
