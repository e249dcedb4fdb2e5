// Filter, sort and history of the package list, and the grammar of the search box: text functions over the
// list's rows (each row as the list gives it, cells separated by character 1).
#pragma once
#include <QString>
#include <QStringList>

namespace brindlet {

QString FilterMenuText();
QString SortMenuText();
QString HistoryViewText(const QString &historyText);

// The date cell as a key whose text order is the date order, per the list's date order.
QString NormalizeDate(const QString &cell, int dateOrder);
// The k-th cell of a row from 1 ("" past the last).
QString RowCell(const QString &row, int k);

// Filter item k (1 substring, 2 date, 3 owner) with the typed answer: the rows that pass.
QStringList FilterRows(const QStringList &rows, int k, QString answer, int dateOrder);
// Sort order n (1 name, 2 date, 3 date and name, 4 owner and date): the rows, stable, ignoring case.
QStringList SortRows(const QStringList &rows, int n, int dateOrder);

// The search box's text, taken apart: "!" first, then a leading character 1, then the first " && ".
struct FindQuery {
    bool negate = false;
    bool collect = false;
    QString term1, term2;
    bool matches(const QString &text) const;
};
FindQuery ParseFindText(const QString &typed);

} // namespace brindlet
