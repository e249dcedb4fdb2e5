/*
 * Reads a grid search request, a kind digit followed by the text with optional "NOT " and slash
 * markers, into a SearchRequest, then tests single cells against it with SearchMatches.
 * RepeatedValue keeps its state in the caller's previous string across a whole walk of cells.
 * SearchItem formats one found row for the result list.
 */
#include "workbench/grid/GridSearch.h"

#include <QLocale>

namespace grid {

namespace {
bool isSlash(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}
} // namespace

SearchRequest ParseSearchRequest(const QString &request, bool markers)
{
    SearchRequest r;
    if (request.isEmpty())
        return r;
    // digitValue gives -1 when the first character is not a digit, and the rest is still read as
    // text.
    r.kind = request.at(0).digitValue();
    QString t = request.mid(1);
    if (!markers) {
        r.text = t;
        return r;
    }
    if (t.left(4).compare(QLatin1String("NOT "), Qt::CaseInsensitive) == 0) {
        r.negate = true;
        t = t.mid(4);
        // This holds when what follows "NOT " is NUM, NUMBER, NUMERIC or empty; an empty rest
        // becomes " ", which the list contains. For example, "2NOT NUMBER" gives kind 2, negate,
        // notNumeric and the text "NUMBER".
        r.notNumeric = QStringLiteral("NUM NUMBER NUMERIC ").contains(t.toUpper() + QLatin1Char(' '));
    }
    if (!t.isEmpty() && isSlash(t.back())) {
        t.chop(1);
        r.endsWith = true;
    }
    // A leading slash overrides a trailing one: "/abc/" loses both slashes and ends with
    // beginsWith set, endsWith clear and the text "abc".
    if (!t.isEmpty() && isSlash(t.front())) {
        t.remove(0, 1);
        r.beginsWith = true;
        r.endsWith = false;
    }
    r.text = t;
    return r;
}

bool IsNumberText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    // The C locale is tried first and the system locale second, so "1.5" always passes and "1,5"
    // passes on a comma-decimal locale.
    QLocale::c().toDouble(t, &ok);
    if (!ok)
        QLocale::system().toDouble(t, &ok);
    return ok;
}

bool SearchMatches(const SearchRequest &request, const QString &cellText, const QString &literal)
{
    const QString L = literal.toUpper();
    const QString T = request.text.toUpper();
    const QChar quote(QLatin1Char('\''));
    if (request.endsWith) {
        QString l = L;
        // Only the closing quote is dropped, so the literal "'SMITH'" ends with the request "ITH".
        if (l.size() >= 2 && l.front() == quote && l.back() == quote)
            l.chop(1);
        return l.endsWith(T);
    }
    if (request.negate) {
        // An empty cell compares as "''", so "NOT ''" rejects empty cells.
        const QString cell = cellText.isEmpty() ? QStringLiteral("''") : cellText;
        if (request.notNumeric)
            return !IsNumberText(cell);
        return cell.compare(request.text, Qt::CaseInsensitive) != 0;
    }
    if (request.beginsWith)
        return L.startsWith(T) || (L.startsWith(quote) && QStringView(L).mid(1).startsWith(T));
    return L.contains(T);
}

bool RepeatedValue(const QString &cellText, QString &previous)
{
    // NULL is never a repeat and leaves previous unchanged, so the values on either side of a NULL
    // are still compared.
    if (cellText == QLatin1String("NULL"))
        return false;
    if (previous.isEmpty() || cellText != previous) {
        previous = cellText;
        return false;
    }
    return true;
}

QString SearchItem(const QString &literal, const QString &rowValues)
{
    const QString head = QStringLiteral("::") + literal;
    // The text is cut to 140 characters before the line break goes in, so an item can reach 142
    // characters.
    QString item = (head + rowValues).left(140);
    for (QChar &c : item)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    if (head.size() < item.size())
        item.insert(head.size(), QStringLiteral("\r\n"));
    return item;
}

} // namespace grid
