/*
 * Replaces a search text inside one line, and reads the line and column that a line of a save or
 * check report points to. ReplaceInLine either hands the whole line to QString::replace, or walks
 * the matches from left to right and keeps only those with a word separator on both sides.
 * ReportLineTarget reads the number after the last "Line " in SQL Server texts, or the
 * "line/column" pair at the start of an Oracle line. Both functions are pure and share only the
 * separator test.
 */
#include "workbench/objedit/FindReplace.h"

namespace objedit {

namespace {

bool isWordSeparator(QChar c)
{
    // Characters not in this set count as word characters, among them letters, digits, "_", "@"
    // and the tab, so a tab next to a match blocks a whole-word replace.
    static const QString separators = QStringLiteral(" ,:+-=/\\'\"*&!#()[];<>%^?|.");
    return separators.contains(c);
}

int leadingNumber(const QString &s, bool *ok)
{
    // ok turns false for empty or non-numeric text such as "12a", and the result is then 0.
    return s.trimmed().toInt(ok);
}

} // namespace

QString ReplaceInLine(const QString &lineIn, const QString &find, const QString &repl, bool whole)
{
    // An empty search text gives the line back unchanged before either path runs.
    if (find.isEmpty())
        return lineIn;
    QString s = lineIn;
    if (!whole)
        return s.replace(find, repl);
    qsizetype pos = 0;
    // Each search resumes at pos, so after a replacement it starts behind the inserted text; with
    // find "a" and repl "aa", pos moves two places and the new "a"s are never matched again.
    for (qsizetype q = s.indexOf(find, pos); q >= 0; q = s.indexOf(find, pos)) {
        // At q 0 there is no character before the match, so the start of the line counts as a
        // separator.
        if (q >= 1 && !isWordSeparator(s.at(q - 1))) {
            pos = q + 1;
            continue;
        }
        const qsizetype after = q + find.size();
        // A match that ends the line is treated as if a blank followed it.
        const QChar next = after < s.size() ? s.at(after) : QLatin1Char(' ');
        if (isWordSeparator(next)) {
            s = s.left(q) + repl + s.mid(after);
            pos = q + repl.size();
        } else {
            // Moving on by one character keeps matches that overlap this one in play.
            pos = q + 1;
        }
    }
    return s;
}

ReportTarget ReportLineTarget(const QString &reportLine, bool oracle)
{
    ReportTarget t;
    // The appended blank gives a number at the very end of the line a terminating blank.
    const QString line = reportLine + QLatin1Char(' ');
    bool ok = false;
    if (!oracle) {
        const qsizetype p = line.lastIndexOf(QLatin1String("Line "));
        if (p < 0)
            return t;
        QString s = line.mid(p + 5, 4).trimmed();
        const qsizetype blank = s.indexOf(QLatin1Char(' '));
        const qsizetype colon = s.indexOf(QLatin1Char(':'));
        qsizetype end = blank;
        // A colon at index 0 is ignored; the nearer of blank and colon ends the number.
        if (colon >= 1 && (end < 0 || colon < end))
            end = colon;
        if (end >= 1)
            s = s.left(end);
        const int n = leadingNumber(s, &ok);
        if (ok)
            t.line = n;
        return t;
    }
    const qsizetype slash = line.indexOf(QLatin1Char('/'));
    // An Oracle line must have its "/" at index 0 to 4, so "12/5 PLS-..." qualifies and a slash
    // deeper in the message does not.
    if (slash < 0 || slash > 4)
        return t;
    const int n = leadingNumber(line.left(slash), &ok);
    if (!ok)
        return t;
    t.line = n;
    const QString after = line.mid(slash + 1);
    // Thanks to the blank appended above, "12/5" alone still finds a blank after the column.
    const qsizetype blank = after.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        bool colOk = false;
        const int col = after.left(blank).toInt(&colOk);
        // A column outside 1..49 is dropped, while the line number found before it stays set.
        if (colOk && col >= 1 && col <= 49)
            t.column = col;
    }
    return t;
}

} // namespace objedit
