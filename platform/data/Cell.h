// One value of a row as a server read it, typed, so that a writer can format it without a QVariant in between
// and a record set can keep it compactly. Text, bytes and decimal keys point into the server's current row: they
// stay valid only until the next row is read.
#pragma once
#include <QByteArrayView>
#include <QVariant>

namespace ado {

struct Cell {
    enum Kind : quint8 {
        Null,
        Int,       // number (an int column)
        BigInt,    // number
        Bool,      // number, 0 or 1
        Double,    // real
        Text,      // data/size: UTF-8
        DateTime,  // number: Julian day, msecs: of the day, extra: offset from UTC in seconds
        Decimal,   // data/size: the stored key (UTF-8), extra: the column's scale
        Bytes,     // data/size
        Variant,   // value: anything else, already converted
    };

    Kind kind = Null;
    int msecs = 0;
    int extra = 0;
    qint64 number = 0;
    double real = 0;
    const char *data = nullptr;
    qsizetype size = 0;
    QVariant value;

    QByteArrayView bytes() const { return QByteArrayView(data, size); }
    // The value a client gets: the QVariant the server's general conversion gives for the same column.
    QVariant toVariant() const;
};

// Text that starts with a byte order mark, which QString::fromUtf8 drops.
inline bool StartsWithByteOrderMark(QByteArrayView utf8)
{
    return utf8.size() >= 3 && uchar(utf8[0]) == 0xEF && uchar(utf8[1]) == 0xBB && uchar(utf8[2]) == 0xBF;
}

} // namespace ado
