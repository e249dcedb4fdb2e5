/*
 * Builds and escapes pieces of catalogue SQL and reads profile items, working on the state
 * Module() returns: GetProfileItem reads ProfileText and records CurServer and CurDatabase, and
 * AddOwnerFilter reads OwnerFilter. A value put into a statement is escaped by where it stands:
 * with SqlLiteralBody inside a string literal, and elsewhere with SqlIdentifier. SqlIdentifier
 * splits the name at dots with splitName and quotes each part that is neither plain nor already
 * quoted. Positions follow the 1-based InStr, Left and Mid helpers, with 0 meaning not found.
 */
#include "cmdlib/LibRoutines.h"

#include "cmdlib/ModuleState.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "workbench/shell/Profiles.h"

using namespace vb;

namespace virmont {

QString GetProfileItem(const QString &name, const QString &substitutions)
{
    ModuleState &m = Module();
    // A connection template's catalogue or user and its server become the library's current ones.
    return RURereza::ProfileItemOf(m.ProfileText, name, substitutions, [&m](const QString &key, const QString &value) {
        if (key == QLatin1String("Initial Catalog=") || key == QLatin1String("User ID="))
            m.CurDatabase = value;
        else if (key == QLatin1String("Data Source="))
            m.CurServer = value;
    });
}

QString SqlLiteralBody(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return s;
}

namespace {

bool isPlainPart(const QString &part)
{
    // An empty part is not plain, so "a..b" gives "a.[].b". Letters of any script count, so a
    // Cyrillic name stays unquoted.
    if (part.isEmpty())
        return false;
    for (QChar c : part) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#')
              || c == QLatin1Char('$')))
            return false;
    }
    return true;
}

// Splits a name at the dots that stand outside "[...]" and "\"...\"" parts; false when a quoted part is not
// closed properly.
bool splitName(const QString &name, QStringList &parts)
{
    QString cur;
    int i = 0;
    const int n = int(name.size());
    while (i < n) {
        const QChar c = name.at(i);
        // A bracket or double quote opens a quoted part only at the start of a part. "a[b]" is
        // read as plain text and later quoted whole as "[a[b]]]".
        if ((c == QLatin1Char('[') || c == QLatin1Char('"')) && cur.isEmpty()) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            cur += c;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar d = name.at(i);
                cur += d;
                ++i;
                if (d == close) {
                    // "[a]]b]" stays one part, with its doubled "]" kept.
                    if (i < n && name.at(i) == close) { // doubled: part of the name
                        cur += close;
                        ++i;
                        continue;
                    }
                    closed = true;
                    break;
                }
            }
            // After the closing mark only a dot or the end may follow. "[a]x" fails, and
            // SqlIdentifier then quotes the whole name as "[[a]]x]".
            if (!closed || (i < n && name.at(i) != QLatin1Char('.')))
                return false;
            // The dot after a closed part is handled by the dot branch on the next pass, which
            // pushes the part.
            continue;
        }
        if (c == QLatin1Char('.')) {
            parts << cur;
            cur.clear();
            ++i;
            continue;
        }
        cur += c;
        ++i;
    }
    parts << cur;
    return true;
}

QString quotePart(const QString &part, bool isOracle)
{
    if (isOracle) {
        QString s = part;
        // For Oracle, a part my"x becomes "my""x" in double quotes.
        s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QStringLiteral("\"") + s + QStringLiteral("\"");
    }
    QString s = part;
    s.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return QStringLiteral("[") + s + QStringLiteral("]");
}

// Whether position `pos` (1-based) of the SQL stands inside a string literal.
bool insideLiteral(const QString &sql, int pos)
{
    bool inside = false;
    // This is the same quote count fillNameMark uses. A doubled quote toggles twice and leaves the
    // state unchanged.
    for (int i = 0; i < pos - 1 && i < sql.size(); ++i)
        if (sql.at(i) == QLatin1Char('\''))
            inside = !inside;
    return inside;
}

} // namespace

QString SqlIdentifier(const QString &name, bool isOracle)
{
    QStringList parts;
    if (!splitName(name, parts))
        return quotePart(name, isOracle);
    QStringList out;
    for (const QString &p : parts) {
        // Only the first and last characters are checked, so "[a]" is kept as written.
        const bool quoted = p.size() >= 2
                            && ((p.startsWith(QLatin1Char('[')) && p.endsWith(QLatin1Char(']')))
                                || (p.startsWith(QLatin1Char('"')) && p.endsWith(QLatin1Char('"'))));
        if (quoted || isPlainPart(p))
            out << p;
        else
            out << quotePart(p, isOracle);
    }
    return out.join(QLatin1Char('.'));
}

QString AddOwnerFilter(const QString &sql, const QString &kind, bool isOracle)
{
    QString s = sql;
    const int q = InStr(s, QStringLiteral("?"));
    if (q > 0) {
        // Only the first "?" is filled. For "where name='?'" and kind O'Neil the result is "where
        // name='O''Neil'". An empty kind outside a literal puts nothing there.
        const QString value = insideLiteral(s, q) ? SqlLiteralBody(kind)
                              : kind.isEmpty()    ? kind
                                                  : SqlIdentifier(kind, isOracle);
        s = Left(s, q - 1) + value + Mid(s, q + 1);
    }
    const QString &owner = Module().OwnerFilter;
    // The owner filter is upper-cased before escaping. With an empty filter, every "..." is simply
    // removed.
    const QString cond = owner.isEmpty()
                             ? QString()
                             : QStringLiteral(" and OWNER='") + SqlLiteralBody(UCase(owner)) + QStringLiteral("'");
    // The marks are filled from the left so that a "..." inside the owner is not taken for another mark.
    QString out;
    int from = 1;
    int dots;
    // For "a...b...c" and condition C the result is "aCbCc".
    while ((dots = InStr(from, s, QStringLiteral("..."))) > 0) {
        out += Mid(s, from, dots - from) + cond;
        from = dots + 3;
    }
    out += Mid(s, from);
    return out;
}

QString NormalizeCRLF(const QString &text)
{
    return textfiles::NormalizeCRLF(text);
}

QString GetFieldTypeName(int typeNumber)
{
    const QString number = QString::number(typeNumber);
    // Wrapping the item in CR LF lets the first and last lines match the same pattern. For type 3
    // and an item starting "3=Integer", at is 1 and start is 1+2+1+1 = 5, so "Integer" up to the
    // next CR LF is returned.
    const QString list = vbCrLf + GetProfileItem(QStringLiteral("FieldTypes"), QString()) + vbCrLf;
    const int at = InStr(list, vbCrLf + number + QStringLiteral("="));
    if (at == 0)
        return number;
    const int start = at + 2 + Len(number) + 1;
    const int eol = InStr(start, list, vbCrLf);
    return Mid(list, start, eol - start);
}

QString FixDots(const QString &text)
{
    QString s = text;
    // The order matters: ".  " first turns "a.  b" into "a.b", while ". " first would leave "a.
    // b". Up to three blanks after a dot vanish; four leave one.
    s.replace(QStringLiteral(".  "), QStringLiteral("."));
    s.replace(QStringLiteral(". "), QStringLiteral("."));
    return s;
}

QString FormatQuotedList(const QString &text, int width)
{
    // For widths other than 65, a text holding a single quote is returned unchanged.
    const QString sep = width == 65 ? QString() : QStringLiteral(",");
    if (!sep.isEmpty() && text.contains(QLatin1Char('\'')))
        return text;
    // A width below 1 would find the same comma again and never end.
    const int step = std::max(width, 1);
    QString s = text;
    int breakPos = 1;
    // The first break is searched for from column width + 1 on. With width 10 and
    // "aaaa,bbbb,cccc,dddd" (19 characters, over 15), the comma at 15 is replaced, giving
    // "aaaa,bbbb,cccc," CR LF and four blanks before "dddd". The rest from position 15 is then 11
    // characters, so the loop stops.
    int searchPos = step + 1;
    for (;;) {
        if (Len(Mid(s, breakPos)) <= width + 5)
            break;
        const int comma = InStr(searchPos, s, QStringLiteral(","));
        if (comma == 0)
            break;
        s = Left(s, comma - 1) + sep + vbCrLf + QStringLiteral("    ") + Mid(s, comma + 1);
        breakPos = comma;
        searchPos = step + comma;
    }
    return s;
}

} // namespace virmont
