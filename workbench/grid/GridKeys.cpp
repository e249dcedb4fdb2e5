/*
 * Turns the caret's place in the SQL box into the text to run. CollectStatement reads lines
 * through a callback and finds the statement's first and last lines; on SQL Server it falls back
 * to QuickSelect for a bare name.
 */
#include "workbench/grid/GridKeys.h"

#include <QStringList>

namespace grid {

namespace {

// Trims spaces only; tabs at either end stay.
QString trimBlanks(const QString &s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

// True when the line, cut before its first clause marks, still holds a statement word.
bool beginsStatement(const QString &line)
{
    static const char *marks[] = {" AND ", " OR ", " FROM", " WHERE ", " WHEN", " INTO", " JOIN", ",", "(",
                                  ".",     "'",    " CASE", " VALUES"};
    static const char *words[] = {" SELECT ", " UPDATE ", " DELETE ", " CREATE ", " INSERT ", " EXEC"};
    // Padding with spaces lets marks and words match at either end. Each mark found cuts the text,
    // so the check covers only what comes before the earliest mark: " x IN (SELECT y" is cut at
    // "(" and holds no statement word.
    QString t = QLatin1Char(' ') + QString(line).replace(QLatin1Char('\t'), QLatin1Char(' ')) + QLatin1Char(' ');
    for (const char *m : marks) {
        const qsizetype at = t.indexOf(QLatin1String(m), 0, Qt::CaseInsensitive);
        if (at >= 0)
            t = t.left(at);
    }
    for (const char *w : words)
        if (t.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QString QuickSelect(const QString &name, bool oracle, bool noLock)
{
    if (name.trimmed().isEmpty())
        return QString();
    if (oracle)
        return QStringLiteral("SELECT * FROM ") + name + QStringLiteral(" WHERE RowNum<1501");
    return QStringLiteral("Set RowCount 1500\r\nSELECT * FROM ") + name + (noLock ? QStringLiteral("(NoLock)") : QString());
}

CollectedRun CollectStatement(const std::function<QString(int)> &lineText, int lineCount, int line, bool altR,
                              bool oracle)
{
    CollectedRun run;
    // A line outside 1..lineCount runs nothing.
    if (line < 1 || line > lineCount)
        return run;
    QString s;
    int i = line;
    if (altR) {
        // Up to the line that begins the statement; a blank line ends the search.
        while (i > 1) {
            const QString t = lineText(i);
            if (trimBlanks(QString(t).replace(QLatin1Char('\t'), QLatin1Char(' '))).isEmpty() || beginsStatement(t))
                break;
            --i;
        }
    }
    for (; i <= lineCount; ++i) {
        const QString raw = lineText(i);
        const QString l = trimBlanks(raw);
        // Ctrl+R continues while a line ends with " _", which chopped(2) removes. Alt+R continues
        // while lines are non-blank. The first line that does not continue is still added,
        // trimmed.
        const bool continues = altR ? !trimBlanks(QString(raw).replace(QLatin1Char('\t'), QLatin1Char(' '))).isEmpty()
                                    : l.endsWith(QLatin1String(" _"));
        if (!continues) {
            s += l;
            break;
        }
        s += (altR ? l : l.chopped(2)) + QStringLiteral("\r\n");
    }
    const QString bare = s.trimmed();
    if (bare.isEmpty())
        return run;
    // A text with no blank, tab or line break is a single name; its quick select is not recorded
    // in the history.
    if (!oracle && !bare.contains(QLatin1Char(' ')) && !bare.contains(QLatin1Char('\r')) &&
        !bare.contains(QLatin1Char('\n')) && !bare.contains(QLatin1Char('\t'))) {
        run.sql = QuickSelect(bare, false);
        return run;
    }
    run.sql = s;
    run.history = true;
    return run;
}

} // namespace grid
