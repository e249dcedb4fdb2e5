#include "platform/data/RowStore.h"

#include <bit>
#include <cstring>
#include <limits>

namespace ado {

void RowStore::push(const Slot &slot)
{
    if (m_slotCount % kSlotsPerBlock == 0)
        m_slotBlocks.push_back(std::make_unique_for_overwrite<Slot[]>(size_t(kSlotsPerBlock)));
    m_slotBlocks.back()[size_t(m_slotCount % kSlotsPerBlock)] = slot;
    ++m_slotCount;
}

qint64 RowStore::keep(const char *data, qsizetype size)
{
    if (size <= 0)
        return 0;
    if (size > kDataBlock / 4) {
        m_dataBlocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(size)));
        std::memcpy(m_dataBlocks.back().get(), data, size_t(size));
        return qint64(m_dataBlocks.size() - 1) << 32;
    }
    if (m_fillBlock < 0 || m_fillUsed + size > kDataBlock) {
        m_dataBlocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(kDataBlock)));
        m_fillBlock = qsizetype(m_dataBlocks.size()) - 1;
        m_fillUsed = 0;
    }
    std::memcpy(m_dataBlocks[size_t(m_fillBlock)].get() + m_fillUsed, data, size_t(size));
    const qint64 where = (qint64(m_fillBlock) << 32) | m_fillUsed;
    m_fillUsed += size;
    return where;
}

void RowStore::append(const Cell *cells, int count)
{
    if (m_columns == 0) {
        ++m_rows;
        return;
    }
    static const Cell kNull;
    for (int c = 0; c < m_columns; ++c) {
        Slot s;
        const Cell &cell = c < count ? cells[c] : kNull;
        s.kind = cell.kind;
        switch (cell.kind) {
        case Cell::Null:
            break;
        case Cell::Int:
        case Cell::BigInt:
        case Cell::Bool:
            s.payload = cell.number;
            break;
        case Cell::Double:
            s.payload = std::bit_cast<qint64>(cell.real);
            break;
        case Cell::Decimal:
            if (cell.extra < 0 || cell.extra > 255 || cell.size > std::numeric_limits<quint32>::max()) {
                s.kind = Cell::Variant;
                break;
            }
            s.scale = quint8(cell.extra);
            s.length = quint32(cell.size);
            s.payload = keep(cell.data, cell.size);
            break;
        case Cell::Text:
        case Cell::Bytes:
            if (cell.size > std::numeric_limits<quint32>::max()) {
                s.kind = Cell::Variant;
                break;
            }
            // A null pointer (SQLite's empty blob) reads back as a null QByteArray, "" as an empty one.
            s.scale = cell.data == nullptr ? 1 : 0;
            s.length = quint32(cell.size);
            s.payload = keep(cell.data, cell.size);
            break;
        case Cell::DateTime:
            if (cell.number < 0 || cell.number > std::numeric_limits<qint32>::max()) {
                s.kind = Cell::Variant;
                break;
            }
            s.length = quint32(cell.msecs);
            s.payload = (cell.number << 32) | quint32(cell.extra);
            break;
        case Cell::Variant:
            break;
        }
        if (s.kind == Cell::Variant) {
            s.payload = m_others.size();
            m_others.append(cell.toVariant());
        }
        push(s);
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
        Slot s;
        // Only what reads back exactly the same takes a typed slot.
        switch (v.isValid() ? (v.isNull() ? -1 : v.typeId()) : QMetaType::UnknownType) {
        case QMetaType::UnknownType:
            break;
        case QMetaType::Int:
            s.kind = Cell::Int;
            s.payload = v.toInt();
            break;
        case QMetaType::LongLong:
            s.kind = Cell::BigInt;
            s.payload = v.toLongLong();
            break;
        case QMetaType::Bool:
            s.kind = Cell::Bool;
            s.payload = v.toBool();
            break;
        case QMetaType::Double:
            s.kind = Cell::Double;
            s.payload = std::bit_cast<qint64>(v.toDouble());
            break;
        default:
            s.kind = Cell::Variant;
            s.payload = m_others.size();
            m_others.append(v);
            break;
        }
        push(s);
    }
}

QVariant RowStore::value(qsizetype row, int column) const
{
    if (row < 0 || column < 0 || column >= m_columns || row >= size())
        return {};
    const Slot &s = slotAt(row * m_columns + column);
    switch (Cell::Kind(s.kind)) {
    case Cell::Null:
        return {};
    case Cell::Int:
        return QVariant(int(s.payload));
    case Cell::BigInt:
        return QVariant(qlonglong(s.payload));
    case Cell::Bool:
        return QVariant(s.payload != 0);
    case Cell::Double:
        return QVariant(std::bit_cast<double>(s.payload));
    case Cell::Variant:
        return m_others.at(qsizetype(s.payload));
    default:
        break;
    }
    // The rest reads as the cell it came from would.
    Cell cell;
    cell.kind = Cell::Kind(s.kind);
    switch (cell.kind) {
    case Cell::DateTime:
        cell.number = s.payload >> 32;
        cell.extra = qint32(quint32(s.payload & 0xffffffff));
        cell.msecs = int(s.length);
        break;
    case Cell::Decimal:
        cell.extra = s.scale;
        cell.data = bytesAt(s.payload);
        cell.size = s.length;
        break;
    default:
        cell.data = s.scale ? nullptr : s.length > 0 ? bytesAt(s.payload) : "";
        cell.size = s.length;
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
