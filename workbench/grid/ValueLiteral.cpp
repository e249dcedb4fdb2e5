/*
 * Writes one cell as an SQL literal. The QString overload works from the shown text: it turns
 * decimal commas into points, reorders the day and month of dotted dates to the server's order,
 * and quotes the rest. The QVariant overload writes typed dates, times, bytes and bits in fixed
 * forms, and hands other values to the text overload. The date order is settled once per pane,
 * because FitDateOrder runs the probe only while the state it is given is 0.
 */
#include "workbench/grid/ValueLiteral.h"

#include "platform/data/Ado.h"

#include <QDateTime>
#include <cctype>

namespace grid {

namespace {

bool isBinaryType(int typeCode)
{
    return typeCode == ado::adBinary || typeCode == ado::adVarBinary || typeCode == ado::adLongVarBinary;
}

bool isUnicodeText(int typeCode)
{
    return typeCode == ado::adBSTR || typeCode == ado::adWChar || typeCode == ado::adVarWChar
           || typeCode == ado::adLongVarWChar;
}

bool isHexConstant(const QString &text)
{
    // Needs "0x" and an even length, so "0x1" or "0xZZ" falls back to the quoted text rule.
    if (!text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) || text.size() % 2 != 0)
        return false;
    for (qsizetype i = 2; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text.at(i).toLatin1())))
            return false;
    return true;
}

QString quoted(QString text, bool national)
{
    // Doubling the quote keeps the text one literal: O'Brien becomes 'O''Brien'.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return (national ? QStringLiteral("N'") : QStringLiteral("'")) + text + QLatin1Char('\'');
}

// A point in time in the one form both servers read alike whatever their language or date order.
QString dateTimeLiteral(const QDateTime &when, bool oracle)
{
    if (oracle)
        return QStringLiteral("TO_DATE('") + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
               + QStringLiteral("', 'YYYY-MM-DD HH24:MI:SS')");
    // The non-Oracle form keeps milliseconds after a "T"; the Oracle form has none.
    return QLatin1Char('\'') + when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('\'');
}

} // namespace

TypeClass ClassOfType(int typeCode)
{
    // Bars around the code make the contains test match whole codes only, so 13 as "|13|" is not
    // found inside "|131|".
    const QString code = QLatin1Char('|') + QString::number(typeCode) + QLatin1Char('|');
    if (QStringLiteral("|2|3|4|5|6|11|17|131|").contains(code))
        return TypeClass::Numeric;
    if (code == QLatin1String("|135|"))
        return TypeClass::DateTime;
    return TypeClass::Text;
}

bool IsBareLiteral(int typeCode)
{
    return ClassOfType(typeCode) == TypeClass::Numeric || isBinaryType(typeCode);
}

int ClientDateOrder(const QLocale &locale)
{
    // Where the short format puts the day against the month is what reading "08.25.02" would reveal.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    // "dd.MM.yy" gives day 0 before month 3, so 1; "M/d/yy" gives 2, as does a format that lacks
    // either letter.
    return day >= 0 && month >= 0 && day < month ? 1 : 2;
}

QString FitDateOrder(const QString &value, qint32 &state, const DateProbe &probe, int clientOrder)
{
    if (state == 0) {
        // Without a probe, the state settles to 1.
        state = 1;
        if (probe && probe())
            state = 2;
    }
    if (clientOrder == state || value.size() < 6)
        return value;
    // Swaps the first two three-character parts: "25.08.02" becomes "08.25.02".
    return value.mid(3, 3) + value.left(3) + value.mid(6);
}

QString ValueLiteral(const QString &value, int typeCode, int dateFlag, LiteralContext &context)
{
    if (typeCode < 0)
        return value;
    QString text = value;
    switch (ClassOfType(typeCode)) {
    case TypeClass::Numeric:
        // Numbers stay unquoted, with a decimal comma made a point: "3,5" becomes 3.5.
        return text.replace(QLatin1Char(','), QLatin1Char('.'));
    case TypeClass::DateTime:
        // Only texts with dots at positions 2 and 5 are reordered, and an Oracle pane skips this
        // unless anyProfile is set.
        if ((context.anyProfile || !context.oracle) && dateFlag == 1 && text.size() >= 6
            && text.at(2) == QLatin1Char('.') && text.at(5) == QLatin1Char('.')) {
            if (context.clientOrder == 0)
                context.clientOrder = ClientDateOrder();
            // Without a dateState pointer the state lives only in scratch, so the probe runs again
            // for each such date.
            qint32 scratch = 0;
            text = FitDateOrder(text, context.dateState ? *context.dateState : scratch, context.probe,
                                context.clientOrder);
        }
        break;
    case TypeClass::Text:
        break;
    }
    return quoted(text, false);
}

QString ValueLiteral(const QVariant &value, int typeCode, int dateFlag, LiteralContext &context)
{
    // For an unreadable type, the value's plain text comes back unquoted.
    if (typeCode < 0)
        return ado::ValueText(value);
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return dateTimeLiteral(value.toDateTime(), context.oracle);
    case QMetaType::QDate:
        return dateTimeLiteral(QDateTime(value.toDate(), QTime(0, 0)), context.oracle);
    case QMetaType::QTime:
        return quoted(value.toTime().toString(context.oracle ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm:ss.zzz")),
                      false);
    case QMetaType::QByteArray: {
        const QString hex = QString::fromLatin1(value.toByteArray().toHex().toUpper());
        if (context.oracle)
            return QStringLiteral("HEXTORAW('") + hex + QStringLiteral("')");
        return QStringLiteral("0x") + hex;
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    // A value that came as text is written by its field's type.
    const QString text = ado::ValueText(value);
    // Bit text "True" or "False", in any case, becomes 1 or 0; any other text is returned trimmed.
    if (typeCode == ado::adBoolean) {
        // A bit is a number to the server; the words a grid shows for it are not.
        const QString t = text.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("1");
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("0");
        return t;
    }
    // A binary field's hex text stays bare outside Oracle; any other text goes on to the text rule
    // and is quoted.
    if (isBinaryType(typeCode) && !context.oracle && isHexConstant(text))
        return text;
    if (isUnicodeText(typeCode) && !context.oracle)
        return quoted(text, true);
    return ValueLiteral(text, typeCode, dateFlag, context);
}

} // namespace grid
