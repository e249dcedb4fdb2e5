/*
 * Turns one stored cell into a QVariant by its kind, each kind reading its own members.
 */
#include "platform/data/Cell.h"
#include "platform/data/Decimal.h"

#include <QDateTime>

namespace ado {

QVariant Cell::toVariant() const
{
    switch (kind) {
    case Null:
        return {};
    case Int:
        return QVariant(int(number));
    case BigInt:
        return QVariant(qlonglong(number));
    case Bool:
        return QVariant(number != 0);
    case Double:
        return QVariant(real);
    case Text:
        return QVariant(QString::fromUtf8(data, size));
    case DateTime:
        // number is a Julian day, msecs the time since midnight, and extra the offset from UTC in
        // seconds.
        return QVariant(QDateTime(QDate::fromJulianDay(number), QTime::fromMSecsSinceStartOfDay(msecs),
                                  Qt::OffsetFromUTC, extra));
    case Decimal: {
        // As the server's general conversion: a key that does not read stays the stored text.
        const QString key = QString::fromUtf8(data, size);
        embedded::Decimal d;
        if (!embedded::Decimal::fromKey(key, &d))
            return QVariant(key);
        // The decoded value is rescaled by extra before it is converted.
        d.rescale(extra);
        return embedded::Decimal::toVariant(d);
    }
    case Bytes:
        return QVariant(QByteArray(data, size));
    case Variant:
        return value;
    }
    // Reached only for a kind outside the listed cases; it gives a null variant, as Null does.
    return {};
}

} // namespace ado
