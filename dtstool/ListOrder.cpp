/*
 * Text functions behind the package list's filter, sort and history views. The menus list the
 * choices whose numbers FilterRows and SortRows take, and both read cells through RowCell and
 * compare dates after NormalizeDate. ParseFindText splits the search box's text into a FindQuery,
 * whose matches tests one text.
 */
#include "dtstool/ListOrder.h"
#include "dtstool/PackageList.h"

#include <algorithm>
#include <numeric>

namespace brindlet {

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString menu(const char *title, const QStringList &items)
{
    // Character 2 starts the title line, and the items are joined with no CRLF after the last.
    return QChar(2) + QLatin1String(title) + QStringLiteral("/+\\/-\\") + CRLF + CRLF + items.join(CRLF);
}

} // namespace

QString FilterMenuText()
{
    return menu("Dbl_CLick filter you need.", {QStringLiteral(" - Filter by Substring"), QStringLiteral(" - Filter by date"),
                                                QStringLiteral(" - Filter by Owner"), QStringLiteral(" - Reset all Filters")});
}

QString SortMenuText()
{
    return menu("Dbl_CLick SortOrder you need.",
                {QStringLiteral(" - Sort by Name"), QStringLiteral(" - Sort by Date"), QStringLiteral(" - Sort by Date, Name"),
                 QStringLiteral(" - Sort by Date, Owner"), QStringLiteral(" - UnSort")});
}

QString HistoryViewText(const QString &historyText)
{
    // The header starts with character 7 and lists the column titles, then after "[[" the column
    // widths, all separated by character 1. Each double TAB in the history becomes a cell
    // separator.
    return QChar(2) + QStringLiteral("Dbl_CLick Package name you need./+\\/-\\") + CRLF + CRLF + QChar(7) +
           QStringLiteral("Package Name") + QChar(1) + QStringLiteral("Package version[[") + QChar(1) +
           QStringLiteral("T6000") + QChar(1) + QStringLiteral("T6500") + CRLF +
           QString(historyText).replace(QStringLiteral("\t\t"), QString(QChar(1)));
}

QString NormalizeDate(const QString &cell, int dateOrder)
{
    // Day first, "dd.mm.yyyy rest" becomes "yyyy.mm.dd rest", because mid(2, 4) is ".mm.". Month
    // first, "mm.dd.yyyy rest" becomes "yyyy.mm.dd rest". Any other order returns the cell
    // unchanged.
    if (dateOrder == DateOrderDayFirst)
        return cell.mid(6, 4) + cell.mid(2, 4) + cell.left(2) + cell.mid(10);
    if (dateOrder == DateOrderMonthFirst)
        return cell.mid(6, 4) + QLatin1Char('.') + cell.left(5) + cell.mid(10);
    return cell;
}

QString RowCell(const QString &row, int k)
{
    qsizetype from = 0;
    // A k of 1 or less gives the first cell; the last cell runs to the end of the row.
    for (int i = 1; i < k; ++i) {
        const qsizetype at = row.indexOf(QChar(1), from);
        if (at < 0)
            return QString();
        from = at + 1;
    }
    const qsizetype end = row.indexOf(QChar(1), from);
    return row.mid(from, end < 0 ? -1 : end - from);
}

QStringList FilterRows(const QStringList &rows, int k, QString answer, int dateOrder)
{
    QString op;
    if (k == 2) {
        // Only the date filter reads a comparison prefix, with ">=" and "<=" tried before the
        // one-character forms. "=" is dropped, and the rest is then matched as a substring, as
        // with no prefix.
        if (answer.startsWith(QLatin1String(">=")) || answer.startsWith(QLatin1String("<=")))
            op = answer.left(2);
        else if (answer.startsWith(QLatin1Char('>')) || answer.startsWith(QLatin1Char('<')) ||
                 answer.startsWith(QLatin1Char('=')))
            op = answer.left(1);
        answer = answer.mid(op.size());
        if (op == QLatin1String("="))
            op.clear();
        if (!op.isEmpty())
            answer = NormalizeDate(answer, dateOrder);
    }
    QStringList out;
    for (const QString &row : rows) {
        // Filter 1 searches the whole row; any other k reads cell k + 1, so the date filter reads
        // cell 3.
        const QString field = k == 1 ? row : RowCell(row, k + 1);
        bool pass;
        if (!op.isEmpty()) {
            // Only the first 10 characters of the normalized cell are compared, ordinally and with
            // case; "<=" is the remaining case.
            const QString key = NormalizeDate(field, dateOrder).left(10);
            const int c = key.compare(answer);
            pass = op == QLatin1String(">") ? c > 0 : op == QLatin1String("<") ? c < 0
                 : op == QLatin1String(">=") ? c >= 0 : c <= 0;
        } else {
            // An empty answer passes every row.
            pass = field.contains(answer, Qt::CaseInsensitive);
        }
        if (pass)
            out << row;
    }
    return out;
}

QStringList SortRows(const QStringList &rows, int n, int dateOrder)
{
    QStringList keys;
    keys.reserve(rows.size());
    for (const QString &row : rows) {
        const QString date = NormalizeDate(RowCell(row, 3), dateOrder);
        // Any n other than 1 to 3 sorts by owner, then date.
        keys << (n == 1 ? RowCell(row, 1) : n == 2 ? date : n == 3 ? date + RowCell(row, 1) : RowCell(row, 4) + date);
    }
    std::vector<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Each key is built once, and sorting indices with stable_sort keeps rows with equal keys in
    // input order.
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys.at(a).compare(keys.at(b), Qt::CaseInsensitive) < 0;
    });
    QStringList out;
    out.reserve(rows.size());
    for (const qsizetype i : order)
        out << rows.at(i);
    return out;
}

FindQuery ParseFindText(const QString &typed)
{
    FindQuery q;
    QString t = typed;
    // The "!" must come before character 1: character 1 followed by "!x" sets collect and leaves
    // "!x" as term1.
    if (t.startsWith(QLatin1Char('!'))) {
        q.negate = true;
        t = t.mid(1);
    }
    if (t.startsWith(QChar(1))) {
        q.collect = true;
        t = t.mid(1);
    }
    // Only the first " && " splits: "a && b && c" gives term1 "a" and term2 "b && c".
    const qsizetype and_ = t.indexOf(QLatin1String(" && "));
    if (and_ >= 0) {
        q.term2 = t.mid(and_ + 4);
        t = t.left(and_);
    }
    q.term1 = t;
    return q;
}

bool FindQuery::matches(const QString &text) const
{
    // negate and collect are not read here, and an empty term1 matches any text.
    return text.contains(term1, Qt::CaseInsensitive) &&
           (term2.isEmpty() || text.contains(term2, Qt::CaseInsensitive));
}

} // namespace brindlet
