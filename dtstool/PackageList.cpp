/*
 * Builds the package list's text: a header line, then one row per package, with cells split by
 * character 1 and every line ended by CRLF. PackageListText reads the records once and drops rows
 * whose name misses the filter. While the caller's date order is 1, it also guesses that order
 * from each row's date text through NextDateOrder, and settles on 4 when no row decides. DateText
 * writes every date with fixed-width parts in the locale's order, so the guess can read fixed
 * character positions. RowName and RowVersion read the first and last cells back out of a row.
 */
#include "dtstool/PackageList.h"
#include "platform/dts/PackageServer.h"

namespace brindlet {

QString PackageListLayout()
{
    return QChar(1) + QStringLiteral("4000,7500,9500,12000,13000,14000,18500,20500");
}

QString DetailLayout()
{
    return QChar(1) + QStringLiteral("4000,7500,9500");
}

QString PackageListHeader()
{
    QString h = QStringLiteral("Name,Descr,Date,Owner,Size,Type,PkgID,VerID");
    // Commas become the cell separator, so the header splits into cells exactly as a data row
    // does.
    h.replace(QLatin1Char(','), QChar(1));
    // A leading character 7 marks this line as the header; rows from PackageRow never carry it.
    return QChar(7) + h + QStringLiteral("\r\n");
}

QString DateText(const QDateTime &value, const QLocale &locale)
{
    if (!value.isValid())
        return QString();
    // The order and separator of the locale's short date; the parts themselves at fixed widths.
    const QString fmt = locale.dateFormat(QLocale::ShortFormat);
    QString order, sep;
    // Collects d, m and y in the order they first appear, ignoring case. The separator is the
    // first non-letter seen after the first part and before the third, e.g. "dd.MM.yyyy" gives
    // order "dmy" and separator ".".
    for (const QChar c : fmt) {
        const QChar l = c.toLower();
        if ((l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y')) && !order.contains(l))
            order += l;
        else if (sep.isEmpty() && !c.isLetter() && !order.isEmpty() && order.size() < 3)
            sep = c;
    }
    // A format whose letters do not give all three parts falls back to month, day, year.
    if (order.size() != 3)
        order = QStringLiteral("mdy");
    // A missing separator, or a space, becomes "/".
    if (sep.isEmpty() || sep == QLatin1String(" "))
        sep = QStringLiteral("/");
    QStringList parts;
    for (const QChar c : order)
        parts << (c == QLatin1Char('d')   ? value.toString(QStringLiteral("dd"))
                  : c == QLatin1Char('m') ? value.toString(QStringLiteral("MM"))
                                          : value.toString(QStringLiteral("yyyy")));
    // With order "dmy" and separator ".", 25 March 2003 at 10:00 gives "25.03.2003 10:00:00".
    return parts.join(sep) + QLatin1Char(' ') + value.toString(QStringLiteral("HH:mm:ss"));
}

int NextDateOrder(int dateOrder, const QString &dateText)
{
    // Works only while the order is being found; a text of 9 or fewer characters, such as the ""
    // of an invalid date, tells nothing.
    if (dateOrder != DateOrderFinding || dateText.size() <= 9)
        return dateOrder;
    // With the year first, the third character is still a digit of the four-digit year; after a
    // two-digit first part it is the separator.
    if (dateText.at(2).isDigit())
        return DateOrderYearFirst;
    bool ok = false;
    const int first = dateText.left(2).toInt(&ok);
    // A first part above 12 can only be a day, so "25/03/2003" gives day first, while "03/04/2003"
    // tells nothing and the search goes on.
    return ok && first > 12 ? DateOrderDayFirst : dateOrder;
}

QString PackageRow(const dts::PackageInfo &i, const QLocale &locale)
{
    const QChar d(1);
    return i.Name + d + i.Description + d + DateText(i.CreationDate, locale) + d + i.Owner + d +
           QString::number(i.PackageSize) + d + QString::number(i.PackageType) + d + i.PackageID + d + i.VersionID +
           QStringLiteral("\r\n");
}

QString PackageListText(dts::PackageInfos &infos, const QString &nameFilter, int *dateOrder, const QLocale &locale)
{
    QString text = PackageListHeader();
    while (!infos.EOF_()) {
        const dts::PackageInfo i = infos.Next();
        // The name test ignores case, and an empty filter keeps every row.
        if (!nameFilter.isEmpty() && !i.Name.contains(nameFilter, Qt::CaseInsensitive))
            continue;
        // Rows dropped by the filter take no part in the date-order guess.
        if (*dateOrder == DateOrderFinding)
            *dateOrder = NextDateOrder(*dateOrder, DateText(i.CreationDate, locale));
        text += PackageRow(i, locale);
    }
    // No row decided, or there were no rows, so month first is taken.
    if (*dateOrder == DateOrderFinding)
        *dateOrder = DateOrderMonthFirst;
    return text;
}

QString RowName(const QString &row)
{
    const qsizetype at = row.indexOf(QChar(1));
    // A row without any separator is all name.
    return at < 0 ? row : row.left(at);
}

QString RowVersion(const QString &row)
{
    const qsizetype at = row.lastIndexOf(QChar(1));
    // The version is the last cell; trimming removes the row's CRLF.
    return at < 0 ? QString() : row.mid(at + 1).trimmed();
}

} // namespace brindlet
