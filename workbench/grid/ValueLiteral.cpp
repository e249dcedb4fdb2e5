#include "workbench/grid/ValueLiteral.h"

namespace grid {

TypeClass ClassOfType(int typeCode)
{
    const QString code = QLatin1Char('|') + QString::number(typeCode) + QLatin1Char('|');
    if (QStringLiteral("|2|3|4|5|6|11|17|131|").contains(code))
        return TypeClass::Numeric;
    if (code == QLatin1String("|135|"))
        return TypeClass::DateTime;
    return TypeClass::Text;
}

int ClientDateOrder(const QLocale &locale)
{
    // Where the short format puts the day against the month is what reading "08.25.02" would reveal.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    return day >= 0 && month >= 0 && day < month ? 1 : 2;
}

QString FitDateOrder(const QString &value, qint32 &state, const DateProbe &probe, int clientOrder)
{
    if (state == 0) {
        state = 1;
        if (probe && probe())
            state = 2;
    }
    if (clientOrder == state || value.size() < 6)
        return value;
    return value.mid(3, 3) + value.left(3) + value.mid(6);
}

QString ValueLiteral(const QString &value, int typeCode, int dateFlag, LiteralContext &context)
{
    if (typeCode < 0)
        return value;
    QString text = value;
    switch (ClassOfType(typeCode)) {
    case TypeClass::Numeric:
        return text.replace(QLatin1Char(','), QLatin1Char('.'));
    case TypeClass::DateTime:
        if ((context.anyProfile || !context.oracle) && dateFlag == 1 && text.size() >= 6
            && text.at(2) == QLatin1Char('.') && text.at(5) == QLatin1Char('.')) {
            if (context.clientOrder == 0)
                context.clientOrder = ClientDateOrder();
            qint32 scratch = 0;
            text = FitDateOrder(text, context.dateState ? *context.dateState : scratch, context.probe,
                                context.clientOrder);
        }
        break;
    case TypeClass::Text:
        break;
    }
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace grid
