/*
 * Supplies the shared record helpers and the text and number conversions that the report steps
 * use. ReportRecord::text goes through isNull, which looks the field up through the virtual
 * hasField, so an unknown name stops the report with ReportError before any value is read.
 * valueText turns a QVariant into the text the report writes, and reportNumber reads a number back
 * either in the user's format or as a plain "." decimal.
 */
#include "cmdlib/report/ReportSheet.h"

#include "cmdlib/report/ReportPlan.h"
#include "platform/office/Worksheet.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace virmont::report {

// An invalid QVariant and a null one both count as empty; only a name that is no field throws.
bool ReportRecord::isNull(const QString &name) const
{
    if (!hasField(name))
        throw ReportError{QStringLiteral("Item cannot be found in the collection: there is no field %1.").arg(name)};
    const QVariant v = value(name);
    return !v.isValid() || v.isNull();
}

QString ReportRecord::text(const QString &name) const
{
    return isNull(name) ? QString() : valueText(value(name));
}

// Doubles and floats go through the user's number format, and a date-time at exactly midnight
// keeps only its ISO date. Strings and byte arrays come back unchanged, so the decimal-point swap
// below applies only to other types, such as exact decimals.
QString valueText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return office::userNumberText(v.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        break;
    }
    QString s = v.toString();
    if (v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QByteArray)
        return s;
    // Exact decimals keep their digits and take the user's decimal point.
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    // For example, "12.50" becomes "12,50" when the default locale's decimal point is ","; "12"
    // and "1e5" do not match and stay as they are.
    if (decimal.match(s).hasMatch())
        s.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return s;
}

// The user's format is tried first. Only when that fails does the pattern accept a "." decimal
// with an optional sign, exponent and surrounding blanks: " -1.5e3 " gives -1500.
bool reportNumber(const QString &text, double &value)
{
    if (office::userTextNumber(text, value))
        return true;
    static const QRegularExpression rx(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!rx.match(text).hasMatch())
        return false;
    value = text.trimmed().toDouble();
    return true;
}

} // namespace virmont::report
