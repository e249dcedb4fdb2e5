// The package list's text: header and one row per package version, the name filter, the date text of the
// system locale and the date order found from it.
#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace dts {
class PackageInfos;
struct PackageInfo;
} // namespace dts

namespace brindlet {

enum DateOrderValue { DateOrderNever = 0, DateOrderFinding = 1, DateOrderDayFirst = 2, DateOrderYearFirst = 3,
                      DateOrderMonthFirst = 4 };

// The grid layout of the package list and of the detail list.
QString PackageListLayout();
QString DetailLayout();
// The header line (ends with CRLF).
QString PackageListHeader();

// A date and time as the system locale orders its short date, with two-digit day and month and a four-digit
// year, then the time as HH:mm:ss; an invalid value gives "".
QString DateText(const QDateTime &value, const QLocale &locale = QLocale::system());
// One step of the date-order finding while it is 1 (being found).
int NextDateOrder(int dateOrder, const QString &dateText);

// One row (ends with CRLF).
QString PackageRow(const dts::PackageInfo &info, const QLocale &locale = QLocale::system());

// The list text for the records: header, then the rows whose name contains nameFilter (ignoring case); dateOrder
// is found on the way while it is 1 and becomes 4 when nothing told.
QString PackageListText(dts::PackageInfos &infos, const QString &nameFilter, int *dateOrder,
                        const QLocale &locale = QLocale::system());

// The cells of a row: name (up to the first character 1) and version identifier (after the last).
QString RowName(const QString &row);
QString RowVersion(const QString &row);

} // namespace brindlet
