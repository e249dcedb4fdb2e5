/*
 * Reads a report description, one directive per line, into a ReportPlan. IF lines become colour
 * rules and GROUP ... BY lines group lines; LABEL, FIELD and COPYC lines become their entries, and
 * keyword lines set rows, visibility, query, filter and save file. Values come from KEY=value
 * pairs read by GetKeyValue. Parameters given as "/\@name=value" items are filled into "[@name]"
 * placeholders by FillParams. Bad numbers and ranges throw ReportError, and ReadDescription keeps
 * stage set to the line being read.
 */
#include "cmdlib/report/ReportPlan.h"

#include "platform/text/TextHelpers.h"

namespace virmont::report {

using vb::InStr;
using vb::InStrRev;
using vb::Left;
using vb::Mid;
using vb::Trim;

// Upper-cases char by char, so the result has the same length as s and positions found in it hold
// for s. GetKeyValue, midWords and conditionParts rely on this.
QString upper(const QString &s)
{
    QString u = s;
    for (QChar &c : u)
        c = c.toUpper();
    return u;
}

// Rounds through std::nearbyint, so "3.7" gives 4. Empty text, text that is no number, and values
// outside the int range throw.
int toWhole(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || t.isEmpty() || d > 2147483647.0 || d < -2147483648.0)
        throw ReportError{QStringLiteral("Type mismatch: \"%1\" is no number.").arg(t.left(60))};
    return int(std::nearbyint(d));
}

// A single letter becomes the column number as a digit: 'A' minus 16 is '1', so "A" to "I" give
// "1" to "9". Longer values pass unchanged.
QString columnText(const QString &value)
{
    if (value.size() == 1 && value.at(0).toUpper() >= u'A')
        return QString(QChar(char16_t(value.at(0).toUpper().unicode() - 16)));
    return value;
}

// Accepts column numbers 1 to 26 only and returns the number itself.
int lettered(const QString &columnValue)
{
    const int col = toWhole(columnValue);
    if (col < 1 || col > 26)
        throw ReportError{QStringLiteral("Column %1 has no cell letter (A to Z).").arg(col)};
    return col;
}

// The key is searched in the upper-cased line, so keys are given in upper case. Positions are
// 1-based, and 0 means not found. A key starting with a comma also matches after a blank, and the
// earlier match wins, so ",COLOR=" does not match inside "BACKCOLOR=". The value reads at most 140
// characters and ends at the first comma, unless it starts with "{": then it ends at "}". For
// example "TEXT={a, b}" gives "a, b", and a missing key gives an empty value.
QString GetKeyValue(const QString &line, const QString &key, bool keepBlanks)
{
    const QString u = upper(line);
    int at = 0;
    if (key.startsWith(QLatin1Char(','))) {
        const int a = InStr(u, key);
        const int b = InStr(u, QLatin1Char(' ') + key.mid(1));
        at = a == 0 ? b : b == 0 ? a : std::min(a, b);
    } else {
        at = InStr(u, key);
    }
    if (at == 0)
        return QString();
    QString value = Mid(line, at + int(key.size()), 140);
    if (value.startsWith(QLatin1Char('{'))) {
        value = value.mid(1);
        const int close = InStr(value, QStringLiteral("}"));
        if (close > 0)
            value = Left(value, close - 1);
    } else {
        const int comma = InStr(value, QStringLiteral(","));
        if (comma > 0)
            value = Left(value, comma - 1);
    }
    return keepBlanks ? value : Trim(value);
}

namespace {

// Whether positions of a text lie inside a quoted SQL literal, asked at positions that only grow.
struct LiteralScan {
    qsizetype pos = 0;
    bool in = false;
    bool at(const QString &text, qsizetype target)
    {
        for (; pos < target && pos < text.size(); ++pos)
            if (text.at(pos) == u'\'')
                in = !in;
        return in;
    }
};

// "mid(" and "Substring(" in any case become "MID(", in one pass.
QString midWords(const QString &s)
{
    const QString u = upper(s);
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        if (QStringView(u).mid(i, 4) == QLatin1String("MID(")) {
            out += QStringLiteral("MID(");
            i += 4;
        } else if (QStringView(u).mid(i, 10) == QLatin1String("SUBSTRING(")) {
            out += QStringLiteral("MID(");
            i += 10;
        } else {
            out += s.at(i++);
        }
    }
    return out;
}

} // namespace

// With params shorter than five characters the text comes back unchanged. Each "[@name]" is looked
// up case-sensitively as "/\@name=" in params, and its value runs to the next "/\" or to the end.
// An unknown name stays in the text and the search moves one character on. An empty value with
// dropWhenEmpty empties the whole text.
QString FillParams(const QString &textIn, const QString &params, bool dropWhenEmpty, bool quoteLiterals)
{
    if (params.size() < 5)
        return textIn;
    QString text = textIn;
    qsizetype from = 0;
    LiteralScan scan;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1String("[@"), from);
        if (open < 0)
            return text;
        const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            return text;
        const QString name = text.mid(open + 2, close - open - 2);
        const QString item = QStringLiteral("/\\@") + name + QLatin1Char('=');
        const qsizetype found = params.indexOf(item);
        if (found < 0) {
            from = open + 1;
            continue;
        }
        const qsizetype start = found + item.size();
        const qsizetype end = params.indexOf(QLatin1String("/\\"), start);
        QString value = params.mid(start, end < 0 ? -1 : end - start);
        if (value.isEmpty() && dropWhenEmpty)
            return QString();
        // With quoteLiterals, a value placed inside a quoted literal has its quotes doubled. For
        // example "x = '[@N]'" with "/\@N=O'Brien/\" gives "x = 'O''Brien'".
        const bool inside = scan.at(text, open);
        if (quoteLiterals && inside)
            value.replace(QLatin1Char('\''), QLatin1String("''"));
        text.replace(open, close - open + 1, value);
        from = open + value.size();
        // The scan goes on after the value, with the quotes it brought.
        scan.pos = from;
        // A value bringing an odd number of quotes flips the literal state for the text after it.
        scan.in = inside != bool(value.count(QLatin1Char('\'')) % 2);
    }
}

// The extension after the last dot is replaced by "ini" only when that dot comes after the last
// slash or backslash. So "reports/Sales.xlsx" gives "reports/Sales.ini", while "dir.v2/report"
// gives "dir.v2/reportini".
QString DescriptionPath(const QString &templatePath)
{
    const int slash = std::max(InStrRev(templatePath, QStringLiteral("/")), InStrRev(templatePath, QStringLiteral("\\")));
    const int dot = InStrRev(templatePath, QStringLiteral("."));
    if (dot > slash)
        return Left(templatePath, dot) + QStringLiteral("ini");
    return templatePath + QStringLiteral("ini");
}

namespace {

QString trimBlanks(const QString &s)
{
    return Trim(s);
}

// The whole number after the line's last "=", when that "=" stands at minPos or later; nullopt otherwise.
std::optional<int> numberAfterLastEquals(const QString &line, int minPos)
{
    const int eq = InStrRev(line, QStringLiteral("="));
    if (eq < minPos)
        return std::nullopt;
    return toWhole(Mid(line, eq + 1));
}

// Flags are read by their first letter only, so "True", "t" and "T" all count as T.
QChar firstLetter(const QString &value, QChar fallback)
{
    return value.isEmpty() ? fallback : value.at(0).toUpper();
}

// Reads "GROUP agg(field) BY (list) keys"; the aggregate text starts at position 6, just after
// "GROUP". A COUNT( aggregate counts values, and exactly COUNT(*) counts records. AVG( averages,
// and any other aggregate keeps the kind GroupLine starts with. An aggregate without "(" adds no
// line.
void readGroup(ReportPlan &plan, const QString &line, const QString &params)
{
    const QString u = upper(line);
    const int by = InStr(u, QStringLiteral(" BY "));
    const QString aggregate = Trim(Mid(line, 6, by - 6));
    const QString ua = upper(aggregate);
    GroupLine g;
    if (ua.contains(QLatin1String("COUNT(")))
        g.kind = GroupLine::CountValues;
    if (ua == QLatin1String("COUNT(*)"))
        g.kind = GroupLine::CountRecords;
    if (ua.contains(QLatin1String("AVG(")))
        g.kind = GroupLine::Average;
    const int open = InStr(aggregate, QStringLiteral("("));
    if (open == 0)
        return;
    const int closeAgg = InStr(open + 1, aggregate, QStringLiteral(")"));
    g.field = Trim(closeAgg > 0 ? Mid(aggregate, open + 1, closeAgg - open - 1) : Mid(aggregate, open + 1));

    const QString rest = Trim(Mid(line, by + 4));
    const int eq = InStr(rest, QStringLiteral("="));
    // When keys follow, the list ends at the last ")" before the first "=", so MID( parentheses
    // inside the list are kept. Without an "=" the list ends at the first ")".
    const int close = eq > 0 ? InStrRev(rest, QStringLiteral(")"), eq) : InStr(rest, QStringLiteral(")"));
    if (close == 0)
        return;
    // Drops the first character of rest, which is the list's opening parenthesis.
    QString list = Mid(rest, 2, close - 2);
    const QString keys = Mid(rest, close + 1);
    // MID( in any case, and Substring( for it; commas inside parentheses become blanks.
    list = midWords(list);
    // For example "(Region, MID(Code,1,2))" becomes the items "Region" and "MID(Code 1 2)", which
    // keyOf splits at blanks.
    int depth = 0;
    for (QChar &c : list) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            depth = std::max(0, depth - 1);
        else if (c == u',' && depth > 0)
            c = u' ';
    }
    // "*" marks a line that shares the previous line's key and total row. An empty list gives the
    // single item "$$$", one group for the whole report.
    if (Trim(list) == QLatin1String("*")) {
        g.star = true;
    } else if (Trim(list).isEmpty()) {
        g.items = {QStringLiteral("$$$")};
    } else {
        for (const QString &item : list.split(QLatin1Char(',')))
            g.items.append(Trim(item));
    }
    g.skip = GetKeyValue(keys, QStringLiteral("SKIP="));
    if (g.skip.isEmpty())
        g.skip = QStringLiteral("0");
    // "EXCELCOL=C" gives the value column "3"; without EXCELCOL the value goes to column 1, and
    // the text goes to the value column unless TEXTCOL is given.
    g.valueCol = columnText(GetKeyValue(keys, QStringLiteral("EXCELCOL=")));
    if (g.valueCol.isEmpty())
        g.valueCol = QStringLiteral("1");
    g.textCol = columnText(GetKeyValue(keys, QStringLiteral("TEXTCOL=")));
    if (g.textCol.isEmpty())
        g.textCol = g.valueCol;
    g.text = FillParams(GetKeyValue(keys, QStringLiteral("TEXT="), true), params, false);
    g.total = FillParams(GetKeyValue(keys, QStringLiteral("TOTAL="), true), params, false);
    const QString row = GetKeyValue(keys, QStringLiteral("ROW="));
    // A negative ROW means 99, and a ROW above 99 throws.
    g.row = row.isEmpty() ? 0 : toWhole(row);
    if (g.row < 0)
        g.row = 99;
    if (g.row > 99)
        throw ReportError{QStringLiteral("ROW=%1 lies beyond the template rows 0 to 99.").arg(g.row)};
    g.collapse = firstLetter(GetKeyValue(keys, QStringLiteral("COLLAPSE=")), u'F') == u'T';
    // 99 marks a line without total rows: it names no template row.
    if (g.row != 99)
        plan.highestGroupRow = std::max(plan.highestGroupRow, g.row);
    plan.groups.append(g);
}

void readLabel(ReportPlan &plan, const QString &line, const QString &params)
{
    Label l;
    l.row = GetKeyValue(line, QStringLiteral("ROW="));
    l.col = columnText(GetKeyValue(line, QStringLiteral("COL=")));
    if (l.col.isEmpty())
        l.col = QStringLiteral("0");
    // Read with a leading comma so that BACKCOLOR is not taken for it.
    l.color = GetKeyValue(line, QStringLiteral(",COLOR="));
    l.type = firstLetter(GetKeyValue(line, QStringLiteral("TYPE=")), u'S');
    l.value = FillParams(GetKeyValue(line, QStringLiteral("VALUE=")), params, false);
    if (upper(GetKeyValue(line, QStringLiteral("CRLF="))) == QLatin1String("FALSE"))
        l.value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    const bool before = firstLetter(GetKeyValue(line, QStringLiteral("BEFORE=")), u' ') == u'T';
    const QChar visible = firstLetter(GetKeyValue(line, QStringLiteral("VISIBLE=")), u' ');
    l.hidden = visible == u'F' || visible == u'N';
    l.relative = firstLetter(GetKeyValue(line, QStringLiteral("REL=")), u' ') == u'T';
    l.skip = GetKeyValue(line, QStringLiteral("SKIP="));
    if (l.skip.isEmpty())
        l.skip = QStringLiteral("1");
    // Types E, X and P all become E with the value "_". They always go into the before list, even
    // without a VALUE.
    if (l.type == u'E' || l.type == u'X' || l.type == u'P') {
        l.type = u'E';
        l.value = QStringLiteral("_");
        plan.before.append(l);
        return;
    }
    if (l.value.isEmpty())
        return;
    // A G label becomes the heading, and a later one replaces an earlier one.
    if (l.type == u'G') {
        l.value = midWords(l.value);
        plan.heading = l;
        return;
    }
    (before ? plan.before : plan.after).append(l);
}

void readField(ReportPlan &plan, const QString &line)
{
    FieldPlace f;
    f.name = GetKeyValue(line, QStringLiteral("NAME="));
    QString col = GetKeyValue(line, QStringLiteral("EXCELCOL="));
    // A letter column is cut to its first letter and turned into a digit; a number stays as given,
    // and a missing column is "0".
    if (!col.isEmpty() && col.at(0).toUpper() >= u'A')
        col = columnText(col.left(1));
    f.col = col.isEmpty() ? QStringLiteral("0") : col;
    f.type = firstLetter(GetKeyValue(line, QStringLiteral("TYPE=")), u'S');
    if (f.type == u'S' && firstLetter(GetKeyValue(line, QStringLiteral("TRIM=")), u' ') == u'T')
        f.type = u'T';
    f.zeroAsEmpty = firstLetter(GetKeyValue(line, QStringLiteral("NULL=")), u'N') == u'T';
    f.format = GetKeyValue(line, QStringLiteral("FORMAT="));
    f.noApostrophe = firstLetter(GetKeyValue(line, QStringLiteral("BRACKETS=")), u' ') == u'F';
    // Every FIELD line widens the first and last field column, even one without a NAME; a column
    // that is no number throws here.
    const int c = toWhole(f.col);
    plan.firstFieldCol = plan.firstFieldCol ? std::min(*plan.firstFieldCol, c) : c;
    plan.lastFieldCol = plan.lastFieldCol ? std::max(*plan.lastFieldCol, c) : c;
    if (!f.name.isEmpty())
        plan.fields.append(f);
}

void readCopy(ReportPlan &plan, const QString &line, const QString &params)
{
    CopyEntry c;
    // Row and column keys fall back to source row 1, column 1 and destination row 2, column 1;
    // only the column keys go through columnText.
    const auto key = [&](const char *k, const QString &fallback, bool column) {
        QString v = GetKeyValue(line, QLatin1String(k));
        if (column)
            v = columnText(v);
        return v.isEmpty() ? fallback : v;
    };
    c.srcRow = key("SRCROW=", QStringLiteral("1"), false);
    c.srcCol = key("SRCCOL=", QStringLiteral("1"), true);
    c.destRow = key("DESTROW=", QStringLiteral("2"), false);
    c.destCol = key("DESTCOL=", QStringLiteral("1"), true);
    c.text = FillParams(GetKeyValue(line, QStringLiteral("TEXT=")), params, false);
    plan.copies.append(c);
}

// Cuts a condition at " AND ", keeping the " AND " that joins the bounds of a BETWEEN.
QStringList conditionParts(const QString &cond)
{
    const QString u = upper(cond);
    QStringList parts;
    qsizetype start = 0, from = 0;
    while (true) {
        const qsizetype at = u.indexOf(QLatin1String(" AND "), from);
        if (at < 0)
            break;
        const QString seg = u.mid(start, at - start);
        const qsizetype between = seg.indexOf(QLatin1String(" BETWEEN "));
        if (between >= 0 && seg.indexOf(QLatin1String(" AND "), between) < 0) {
            from = at + 1;
            continue;
        }
        parts.append(cond.mid(start, at - start));
        start = from = at + 5;
    }
    parts.append(cond.mid(start));
    return parts;
}

void readRule(ReportPlan &plan, const QString &lineIn, const QString &params)
{
    // Parameters are filled before the condition is read, so they can supply operators and values.
    const QString line = FillParams(lineIn, params, false);
    const int then = InStr(upper(line), QStringLiteral(" THEN "));
    if (then == 0)
        return;
    const QString cond = Trim(Mid(line, 3, then - 3));
    const QString action = Mid(line, then + 6);
    Rule base;
    base.col = columnText(GetKeyValue(action, QStringLiteral("COL=")));
    if (base.col.isEmpty())
        base.col = QStringLiteral("0");
    base.color = GetKeyValue(QLatin1Char(' ') + action, QStringLiteral(",COLOR="));
    base.backColor = GetKeyValue(action, QStringLiteral("BACKCOLOR="));
    base.bold = GetKeyValue(action, QStringLiteral("BOLD="));

    const QStringList parts = conditionParts(cond);
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        const QString up = upper(part);
        qsizetype at = -1;
        QString op, stored;
        // Operators are tried in list order, two-character ones before "=", "<" and ">", so "<="
        // is not read as "<".
        for (const char *o : {"<=", ">=", "<>", "=", "<", ">", " LIKE ", " MOD ", " BETWEEN "}) {
            at = up.indexOf(QLatin1String(o));
            if (at >= 0) {
                op = QLatin1String(o);
                break;
            }
        }
        if (at < 0) {
            for (const char *o : {" IN", " IS"}) {
                at = up.indexOf(QLatin1String(o));
                if (at >= 0) {
                    op = QLatin1String(o);
                    const qsizetype after = at + op.size();
                    // " IN" and " IS" count only when followed by a blank, "(" or the end, so "Qty
                    // ISNULL" is not read as IS.
                    if (after < up.size() && up.at(after) != u' ' && up.at(after) != u'(')
                        at = -1;
                    break;
                }
            }
        }
        // A part with no operator, or one at its very start, ends the loop, so it and the parts
        // after it add no rule.
        if (at < 1)
            break;
        stored = Trim(op);
        if (stored == QLatin1String("LIKE"))
            stored = QStringLiteral("LK");
        else if (stored == QLatin1String("MOD"))
            stored = QStringLiteral("MD");
        else if (stored == QLatin1String("BETWEEN"))
            stored = QStringLiteral("BT");
        Rule r = base;
        r.op = stored;
        r.left = Trim(part.left(at));
        r.right = Trim(part.mid(at + op.size()));
        // The BETWEEN bounds become one text joined by a comma; for example "1 AND 5" gives "1,5".
        if (stored == QLatin1String("BT")) {
            const qsizetype a = upper(r.right).indexOf(QLatin1String(" AND "));
            if (a >= 0)
                r.right = Trim(r.right.left(a)) + QLatin1Char(',') + Trim(r.right.mid(a + 5));
        }
        // Each part gets the same action. A single condition is None; with several, every part but
        // the last is More and the last is Last.
        r.chain = parts.size() == 1 ? Rule::None : i + 1 < parts.size() ? Rule::More : Rule::Last;
        plan.rules.append(r);
    }
}

} // namespace

ReportPlan ReadDescription(const QString &description, const QString &params, const QString &callerQuery,
                           QString &stage)
{
    ReportPlan plan;
    plan.query = callerQuery;
    QStringList lines;
    // Lines are split at CRLF and trimmed, and blank lines are dropped.
    for (const QString &piece : (description + QStringLiteral("\r\n")).split(QStringLiteral("\r\n"))) {
        const QString t = trimBlanks(piece);
        if (!t.isEmpty())
            lines.append(t);
    }
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // Set before each line is read, so after a throw it holds the line that failed.
        stage = line;
        const QString u = upper(line);
        if (u.startsWith(QLatin1String("IF "))) {
            readRule(plan, line, params);
            continue;
        }
        // A directive is picked by its first five letters, and lines matching none of them are
        // ignored.
        const QString kind = u.left(5);
        if (kind == QLatin1String("GROUP")) {
            if (u.contains(QLatin1String(" BY ")))
                readGroup(plan, line, params);
            else if (u.startsWith(QLatin1String("GROUPRO")))
                if (const auto n = numberAfterLastEquals(line, 8))
                    plan.groupRow = *n;
        } else if (kind == QLatin1String("TOTAL")) {
            if (const auto n = numberAfterLastEquals(line, 6))
                plan.totalRow = *n;
        } else if (kind == QLatin1String("TITLE")) {
            if (const auto n = numberAfterLastEquals(line, 6))
                plan.titleRow = *n;
        } else if (kind == QLatin1String("START")) {
            if (const auto n = numberAfterLastEquals(line, 6))
                plan.startRow = *n;
        } else if (kind == QLatin1String("VISIB")) {
            // Any FALSE from position 6 on hides the report.
            if (InStrRev(u, QStringLiteral("FALSE")) >= 6)
                plan.visible = false;
        } else if (kind == QLatin1String("QUERY")) {
            const int eq = InStr(line, QStringLiteral("="));
            if (eq == 0)
                continue;
            QString q = Trim(Mid(line, eq + 1));
            // A leading "!" drops the caller's query, so this one is used.
            if (q.startsWith(QLatin1Char('!'))) {
                q = q.mid(1);
                plan.query.clear();
            }
            QString piece = q;
            // A line ending in " _" continues on the next line. The joined lines are consumed here
            // and are not read as directives.
            while (piece.endsWith(QLatin1String(" _")) && i + 1 < lines.size()) {
                piece = lines[++i];
                q += QLatin1Char(' ') + piece;
            }
            q.replace(QLatin1String(" _"), QLatin1String(" "));
            q = FillParams(q, params, false, true);
            // The first QUERY line is used only when there is no caller's query, or the caller's
            // query was dropped by "!"; later QUERY lines are ignored.
            if (plan.query.size() < 3)
                plan.query = q;
        } else if (kind == QLatin1String("FILTE")) {
            // The separator is "=", else the first blank, else ":". It must stand at position 6 or
            // later, past "FILTE".
            int sep = InStr(line, QStringLiteral("="));
            if (sep == 0)
                sep = InStr(line, QStringLiteral(" "));
            if (sep == 0)
                sep = InStr(line, QStringLiteral(":"));
            // dropWhenEmpty makes a filter whose parameter is empty an empty filter.
            if (sep >= 6)
                plan.filter = FillParams(Trim(Mid(line, sep + 1)), params, true, true);
        } else if (kind == QLatin1String("SAVEF")) {
            const int eq = InStr(line, QStringLiteral("="));
            // The save file is taken as it stands after the "=", blanks included.
            if (eq >= 6)
                plan.saveFile = Mid(line, eq + 1);
        } else if (kind == QLatin1String("COPYC")) {
            readCopy(plan, line, params);
        } else if (kind == QLatin1String("LABEL")) {
            readLabel(plan, line, params);
        } else if (kind == QLatin1String("FIELD")) {
            readField(plan, line);
        }
    }
    return plan;
}

} // namespace virmont::report
