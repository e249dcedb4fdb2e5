/*
 * Compares two grid exports and yields the difference as clipboard text. A text holds either rows,
 * each ended by ValueEnd on its own line, or INSERT statements, each closed by a "-- GO" line.
 * CompareTexts walks text 1 in order while RowPool cuts each exact match out of text 2, one
 * occurrence per match. The leftovers of both are then tidied. In mode 0, a leftover statement
 * whose key also appears in text 2's leftovers becomes an UPDATE through InsertToUpdate; otherwise
 * the leftovers are joined under a "-- Grid2 -> Grid1" line.
 */
#include "workbench/grid/GridCompare.h"

#include <QHash>
#include <QList>
#include <QVector>
#include <utility>

namespace grid {

namespace {
const QString CRLF = QStringLiteral("\r\n");
const QString GoMark = QStringLiteral("\r\n-- GO\r\n");
const QString InsertWord = QStringLiteral("Insert ");
// Ends a row's values; TidyRows strips it from any text it returns.
const QChar ValueEnd(1);

// The statements of a text: each runs from its "Insert " to the end of its "-- GO" line.
struct Piece {
    qsizetype start;
    qsizetype length;
};

QList<Piece> statementRows(const QString &text)
{
    QList<Piece> rows;
    qsizetype at = 0;
    qsizetype ins = text.indexOf(InsertWord);
    while (at < text.size()) {
        // Without a further "-- GO" mark, the rest of the text forms one last piece.
        const qsizetype go = text.indexOf(GoMark, at);
        const qsizetype end = go < 0 ? text.size() : go + GoMark.size();
        // The next "Insert " is looked for again only once it is behind us, so the scan stays linear.
        if (ins >= 0 && ins < at)
            ins = text.indexOf(InsertWord, at);
        // A piece with no "Insert " inside it, such as a heading, is skipped.
        if (ins >= 0 && ins < end)
            rows.append({ins, end - ins});
        at = end;
    }
    return rows;
}

// Text 2 with rows cut out of it as they are matched.
class RowPool {
public:
    // m_removed holds one flag per character of text 2; rest() skips the flagged spans.
    explicit RowPool(const QString &text) : m_text(text), m_removed(text.size(), false) {}

    bool takeLine(const QString &row)
    {
        // The index is built lazily, once, on the first lookup.
        if (!m_linesBuilt)
            buildLines();
        return take(m_lines, row);
    }
    bool takeStatement(const QString &row)
    {
        if (!m_statementsBuilt) {
            m_statementsBuilt = true;
            // Each statement text maps to all its start positions, so duplicates in text 2 are
            // matched one for one.
            for (const Piece &p : statementRows(m_text))
                m_statements[QStringView(m_text).mid(p.start, p.length).toString()].append(p.start);
        }
        return take(m_statements, row);
    }
    QString rest() const
    {
        QString out;
        out.reserve(m_text.size());
        qsizetype i = 0;
        while (i < m_text.size()) {
            qsizetype j = i;
            // Each run of equal flags is copied or skipped as a whole.
            while (j < m_text.size() && m_removed[j] == m_removed[i])
                ++j;
            if (!m_removed[i])
                out += QStringView(m_text).mid(i, j - i);
            i = j;
        }
        return out;
    }

private:
    using Index = QHash<QString, QList<qsizetype>>;

    void buildLines()
    {
        m_linesBuilt = true;
        qsizetype start = 0;
        qsizetype end = m_text.indexOf(ValueEnd);
        while (start < m_text.size()) {
            // A line is indexed only when a ValueEnd falls before its line feed; the key runs
            // through that ValueEnd, matching the row text CompareTexts cuts from text 1.
            if (end >= 0 && end < start)
                end = m_text.indexOf(ValueEnd, start);
            const qsizetype lf = m_text.indexOf(QLatin1Char('\n'), start);
            if (end >= 0 && (lf < 0 || end < lf))
                m_lines[QStringView(m_text).mid(start, end + 1 - start).toString()].append(start);
            if (lf < 0)
                break;
            start = lf + 1;
        }
    }
    bool take(Index &index, const QString &row)
    {
        auto it = index.find(row);
        if (it == index.end())
            return false;
        // The first position still present is taken and spent by setting it to -1, so a later
        // match of the same text takes the next one.
        for (qsizetype &pos : *it) {
            if (pos < 0 || m_removed[pos])
                continue;
            for (qsizetype k = pos; k < pos + row.size(); ++k)
                m_removed[k] = true;
            pos = -1;
            return true;
        }
        return false;
    }

    QString m_text;
    QVector<bool> m_removed;
    Index m_lines;
    Index m_statements;
    bool m_linesBuilt = false;
    bool m_statementsBuilt = false;
};

QString dropLeadingBlanks(QString text)
{
    // Each pass strips one blank after every line break, so three passes remove up to three
    // leading blanks.
    for (int i = 0; i < 3; ++i)
        text.replace(QStringLiteral("\r\n "), CRLF);
    return text;
}

// The key of a statement: from its start to the first "," of its values.
QString statementKey(QStringView statement)
{
    // Example: "Insert into T (id, a)\r\nValues (7, 'x')" gives the key "Insert into T (id,
    // a)\r\nValues (7,", so statements with the same table, columns and first value pair up.
    const qsizetype values = statement.indexOf(QLatin1String("\r\nValues ("));
    if (values < 0)
        return {};
    const qsizetype comma = statement.indexOf(QLatin1Char(','), values);
    if (comma < 0)
        return {};
    return statement.left(comma + 1).toString();
}
} // namespace

QString TidyRows(QString text)
{
    // ValueEnd marks go first, so leftover rows read as plain lines.
    text.remove(ValueEnd);
    text = dropLeadingBlanks(std::move(text));
    const QString six = CRLF.repeated(6);
    const QString two = CRLF.repeated(2);
    qsizetype before = -1;
    // Repeats until the length stops changing, so any run of line breaks shrinks to a single one.
    while (before != text.size()) {
        before = text.size();
        text.replace(six, CRLF);
        text.replace(two, CRLF);
    }
    return text;
}

// Example: "Insert into T (id, a, b)\r\nValues (7, 'x', 2)  \r\n" against a statement with 'y' for
// a gives "Update T set a='x'\r\nWhere id=7\r\n-- GO\r\n"; the first column is the key, and only
// differing columns are set.
QString InsertToUpdate(const QString &statement1, const QString &statement2)
{
    const QString &s1 = statement1;
    const qsizetype open = s1.indexOf(QLatin1Char('('));
    if (open < 0)
        return s1;
    QString assign = s1.left(open);
    assign.replace(QLatin1String("Insert into"), QLatin1String("Update"));
    assign += QStringLiteral("set ");
    const qsizetype comma = s1.indexOf(QLatin1Char(','));
    // The first "," must follow the "(", since it separates the key column from the others.
    if (comma < open)
        return s1;
    const QString keyColumn = s1.mid(open + 1, comma - open - 1);
    const QString valuesWord = QStringLiteral("Values (");
    // The other values of a statement: after its first value, up to its line end less ")  ".
    auto valuesOf = [&](const QString &s, QString &first, QString &others) {
        const qsizetype v = s.indexOf(valuesWord);
        if (v < 0)
            return false;
        const qsizetype c = s.indexOf(QLatin1Char(','), v);
        if (c < 0)
            return false;
        const qsizetype lineEnd = s.indexOf(CRLF, c);
        if (lineEnd < 0 || lineEnd - c - 1 < 3)
            return false;
        first = s.mid(v + valuesWord.size(), c - v - valuesWord.size());
        others = s.mid(c + 1, lineEnd - c - 1 - 3).trimmed() + QStringLiteral(", ");
        return true;
    };
    QString keyValue;
    QString values1;
    QString ignored;
    QString values2;
    if (!valuesOf(s1, keyValue, values1) || !valuesOf(statement2, ignored, values2))
        return s1;
    const qsizetype close = s1.indexOf(QLatin1Char(')'), comma);
    if (close < 0)
        return s1;
    const QString condition = CRLF + QStringLiteral("Where ") + keyColumn + QLatin1Char('=') + keyValue;
    // The added "," leaves an empty last entry, which the loop below never reaches.
    const QStringList columns = (s1.mid(comma + 1, close - comma - 1).trimmed() + QLatin1Char(',')).split(QLatin1Char(','));
    qsizetype at1 = 0;
    qsizetype at2 = 0;
    bool changed = false;
    const QString sep = QStringLiteral(", ");
    auto next = [&](const QString &values, qsizetype &at) {
        qsizetype end = values.indexOf(sep, at);
        if (end < 0)
            end = values.size();
        const QString v = values.mid(at, end - at);
        at = std::min(values.size(), end + sep.size());
        return v;
    };
    for (qsizetype i = 0; i + 1 < columns.size(); ++i) {
        const QString column = columns.at(i).trimmed();
        const QString v1 = next(values1, at1);
        const QString v2 = next(values2, at2);
        if (v1 != v2) {
            assign += column + QLatin1Char('=') + v1 + sep;
            changed = true;
        }
    }
    // A pair with no differing column stays the INSERT statement it was.
    if (!changed)
        return s1;
    // Drops the final ", " separator.
    assign.chop(2);
    return assign + condition + CRLF + QStringLiteral("-- GO") + CRLF;
}

CompareOutcome CompareTexts(const QString &text1, const QString &text2, int mode)
{
    CompareOutcome out;
    // Identical texts count as equal without building any index.
    if (text1 == text2) {
        out.equal = true;
        return out;
    }
    RowPool pool(text2);
    QString rest;
    qsizetype at = 0;
    qsizetype end1 = text1.indexOf(ValueEnd);
    qsizetype ins = text1.indexOf(InsertWord);
    while (at < text1.size()) {
        if (end1 >= 0 && end1 < at)
            end1 = text1.indexOf(ValueEnd, at);
        // A row is cut at each ValueEnd, taking a CRLF right after it along; an unmatched row
        // keeps its line but loses the mark.
        if (end1 >= 0) {
            const QString row = text1.mid(at, end1 + 1 - at);
            at = end1 + 1;
            if (text1.mid(at, 2) == CRLF)
                at += 2;
            if (!pool.takeLine(row))
                rest += row.chopped(1) + CRLF;
            continue;
        }
        const qsizetype go = text1.indexOf(GoMark, at);
        const qsizetype end = go < 0 ? text1.size() : go + GoMark.size();
        // Statement pieces are found as in statementRows, so they match the texts RowPool indexed.
        if (ins >= 0 && ins < at)
            ins = text1.indexOf(InsertWord, at);
        if (ins >= 0 && ins < end) {
            const QString row = text1.mid(ins, end - ins);
            if (!pool.takeStatement(row))
                rest += row;
        }
        at = end;
    }
    const QString t2 = TidyRows(pool.rest());
    // Leftovers this short count as nothing: fewer than 5 characters from text 1 and fewer than 6
    // from text 2 after tidying.
    if (rest.size() < 5 && t2.size() < 6) {
        out.equal = true;
        return out;
    }
    // Any mode but 0 returns both leftovers as they are, text 1's first.
    if (mode != 0) {
        out.text = rest + CRLF + QStringLiteral("-- Grid2 -> Grid1") + CRLF + t2;
        out.note = QStringLiteral("INSERT statements placed into ClipBoard.");
        return out;
    }
    out.note = QStringLiteral("Statements placed into ClipBoard.");
    // With nothing left of text 2, text 1's leftover is returned only when it is at least 21
    // characters long.
    if (t2.size() < 6) {
        if (rest.size() >= 21)
            out.text = rest;
        return out;
    }
    rest = dropLeadingBlanks(rest);
    QHash<QString, qsizetype> keys;
    // Only the first statement of text 2 is kept for each key.
    for (const Piece &p : statementRows(t2)) {
        const QString key = statementKey(QStringView(t2).mid(p.start, p.length));
        if (!key.isEmpty() && !keys.contains(key))
            keys.insert(key, p.start);
    }
    QString output;
    for (const Piece &p : statementRows(rest)) {
        const QString statement = rest.mid(p.start, p.length);
        const QString key = statementKey(statement);
        const auto found = key.isEmpty() ? keys.cend() : keys.constFind(key);
        if (found != keys.cend())
            output += InsertToUpdate(statement, t2.mid(*found, 1000));
        else
            output += statement;
    }
    // An output under 5 characters leaves text empty, though the note is still set.
    if (output.size() >= 5)
        out.text = output;
    return out;
}

} // namespace grid
