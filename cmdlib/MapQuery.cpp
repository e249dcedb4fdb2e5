/*
 * Writes one SELECT statement from a map's chosen fields and selected links. BuildSelect gathers
 * the field list from visible boxes, the join conditions and table list from selected links, and
 * extra fields or conditions from parameter boxes. With one table it drops the table prefix; with
 * several it asks for aliases through aliasPrompt, applies them with ApplyAlias, offers new ones
 * for keeping, and lets columnPicker choose and order the fields. While texts are built, the "."
 * between owner and table is held as kOwnerMark, and the finished statement gets real dots back,
 * blanks after commas and wrapped lines.
 */
#include "cmdlib/MapQuery.h"

#include <QSet>

namespace virmont::query {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// unmarked turns every owner mark back into "."; marked turns every "." into the mark, so a whole
// title such as "dbo.Orders" becomes one token.
QString unmarked(QString s) { return s.replace(kOwnerMark, QLatin1Char('.')); }
QString marked(QString s) { return s.replace(QLatin1Char('.'), kOwnerMark); }

// These are the characters after which "name." begins an item for ApplyAlias; any other preceding
// character means the match lies inside a longer name.
bool startsItem(QChar c)
{
    switch (c.unicode()) {
    case '\r': case '\n': case ',': case ' ': case '=': case '>': case '<': case '(': case '[':
        return true;
    default:
        return false;
    }
}

// A parameter prompt or answer reduced for comparing: "||" as "|", the heading before ":" dropped.
QString reduced(QString s)
{
    // Example: "||Aliases for: dbo.Orders=o|Items|" becomes "dbo.Orders=o|Items|", so prompt and
    // answer can be compared and walked item by item.
    s.replace(QStringLiteral("||"), QStringLiteral("|"));
    const qsizetype colon = s.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        s = s.mid(colon + 1).trimmed();
    return s;
}
} // namespace

QString MarkOwnerDot(const QString &endpoint)
{
    const qsizetype first = endpoint.indexOf(QLatin1Char('.'));
    // Only an endpoint with two dots, such as "dbo.Orders.Id", gets the mark; "Orders.Id" is
    // returned unchanged because its one dot separates table and field.
    if (first < 0 || endpoint.lastIndexOf(QLatin1Char('.')) <= first)
        return endpoint;
    QString s = endpoint;
    s[first] = kOwnerMark;
    return s;
}

QString DropLeadingAndOr(const QString &condition)
{
    // mid(4) of " AND x" keeps " x", so the condition still starts with a blank.
    if (condition.startsWith(QLatin1String(" AND "), Qt::CaseInsensitive))
        return condition.mid(4);
    if (condition.startsWith(QLatin1String(" OR "), Qt::CaseInsensitive))
        return condition.mid(3);
    return condition;
}

QString AliasPromptText(const QString &tables, const QString &tableAliases)
{
    // With no permanent aliases (under two characters) the list is returned as given.
    if (tableAliases.size() < 2)
        return tables;
    // A line is found after a CR LF; the first line has one put before it.
    const QString lines = kCrLf + tableAliases;
    QString out;
    qsizetype from = 0;
    while (from < tables.size()) {
        qsizetype comma = tables.indexOf(QLatin1Char(','), from);
        if (comma < 0)
            comma = tables.size();
        const QString table = tables.mid(from, comma - from);
        from = comma + 1;
        const qsizetype dot = table.indexOf(QLatin1Char('.'));
        // owner keeps its trailing ".", so "dbo.Orders" splits into "dbo." and "Orders", and a
        // found alias line comes back as "dbo.Orders=o".
        const QString owner = dot < 0 ? QString() : table.left(dot + 1);
        const QString n = dot < 0 ? table : table.mid(dot + 1);
        // The search is case-sensitive and needs the name right after a line break and right
        // before "=", so "Orders" does not match a line "BigOrders=b". Example: tables
        // "dbo.Orders,Items," with aliases "Orders=o" CR LF gives "dbo.Orders=o,Items,".
        const qsizetype at = lines.indexOf(kCrLf + n + QLatin1Char('='));
        if (at >= 0) {
            qsizetype end = lines.indexOf(kCrLf, at + 2);
            if (end < 0)
                end = lines.size();
            out += owner + lines.mid(at + 2, end - at - 2).trimmed() + QLatin1Char(',');
        } else {
            out += table + QLatin1Char(',');
        }
    }
    return out;
}

void ApplyAlias(const QString &name, const QString &alias, QString &text)
{
    // An empty name returns at once, as its key would be a lone "."; an empty alias instead turns
    // each item-starting "name." into a bare ".", which BuildSelect relies on for a single table.
    if (name.isEmpty())
        return;
    const QString key = name + QLatin1Char('.');
    QString out;
    qsizetype from = 0;
    while (true) {
        const qsizetype p = text.indexOf(key, from);
        if (p < 0)
            break;
        out += QStringView(text).mid(from, p - from);
        // Example with name "Orders" and alias "o": "Orders.Id=BigOrders.Id" becomes
        // "o.Id=BigOrders.Id", because the second match follows "g".
        if (p == 0 || startsItem(text.at(p - 1)))
            out += alias + QLatin1Char('.');
        else
            out += key;
        // Matches do not overlap: the search goes on after the whole key.
        from = p + key.size();
    }
    out += QStringView(text).mid(from);
    // This second pass catches the owner-qualified name written with a real dot after a blank,
    // which the marked key above cannot match.
    out.replace(QLatin1Char(' ') + unmarked(name) + QLatin1Char('.'), QLatin1Char(' ') + alias + QLatin1Char('.'));
    text = out;
}

void AddQueryTable(const QString &endpoint, QString &tables)
{
    const qsizetype dot = endpoint.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    const QString t = unmarked(endpoint.left(dot));
    // A comma is put before the list so that its first entry also matches as ",name,"; the check
    // is on exact text, so names differing only in case are both added.
    if (!(QLatin1Char(',') + tables).contains(QLatin1Char(',') + t + QLatin1Char(',')))
        tables += t + QLatin1Char(',');
}

QString WrapQueryLines(const QString &text)
{
    if (text.size() < 60)
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 20);
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf(kCrLf, from);
        end = end < 0 ? text.size() : end + 2; // the line with its CR LF
        qsizetype start = from;
        // Each line is measured with its CR LF; a piece longer than 50 is cut after the first
        // comma from its 30th character on, and a line with no such comma stays long. Example: an
        // 80-character line with commas at 10 and 40 is 82 long, breaks after 40, and the
        // remaining 41 characters stay whole.
        while (end - start > 50) {
            const qsizetype comma = text.indexOf(QLatin1Char(','), start + 29);
            if (comma < 0 || comma >= end)
                break;
            out += QStringView(text).mid(start, comma + 1 - start);
            out += kCrLf;
            start = comma + 1;
        }
        out += QStringView(text).mid(start, end - start);
        from = end;
    }
    return out;
}

void OfferPermanentAliases(const QString &prompt, const QString &answer, QString &tableAliases,
                           const QueryDialogs &dialogs)
{
    const QString p = reduced(prompt);
    const QString a = reduced(answer);
    // An answer equal to the prompt brings no new alias.
    if (p == a)
        return;
    qsizetype pFrom = 0;
    qsizetype aFrom = 0;
    // Prompt items and answer items are paired by position between their "|" separators.
    while (true) {
        const qsizetype pBar = p.indexOf(QLatin1Char('|'), pFrom);
        if (pBar < 0)
            break;
        if (aFrom > a.size())
            break; // no answer left for this table (the prompt shows nine)
        const qsizetype aBar = a.indexOf(QLatin1Char('|'), aFrom);
        const QString pItem = p.mid(pFrom, pBar - pFrom);
        const QString aItem = a.mid(aFrom, (aBar < 0 ? a.size() : aBar) - aFrom);
        pFrom = pBar + 1;
        // a.size() + 1 marks the answer as used up, so the check above ends the next round.
        aFrom = aBar < 0 ? a.size() + 1 : aBar + 1;
        const qsizetype eq = aItem.indexOf(QLatin1Char('='));
        // A prompt item already holding "=" had a permanent alias; an answer without a name before
        // "=" or with an empty alias is not offered.
        if (pItem.contains(QLatin1Char('=')) || eq < 1 || aItem.mid(eq + 1).trimmed().isEmpty())
            continue;
        if (!dialogs.keepAlias
            || !dialogs.keepAlias(QStringLiteral("Make new Table Alias as permanent?") + kCrLf + aItem))
            continue;
        QString line = aItem;
        // The owner before the first "." is dropped only when it comes before "=", so
        // "dbo.Orders=o" is kept as "Orders=o", the form AliasPromptText looks up.
        const qsizetype dot = line.indexOf(QLatin1Char('.'));
        if (dot >= 0 && dot < line.indexOf(QLatin1Char('=')))
            line = line.mid(dot + 1);
        tableAliases += line + kCrLf;
        // The aliases are stored after each kept line, so lines kept before a later refusal are
        // already stored.
        if (dialogs.storeAliases)
            dialogs.storeAliases(tableAliases);
    }
}

QueryResult BuildSelect(const QueryInput &input, QString &tableAliases, const QueryDialogs &dialogs)
{
    QueryResult result;
    // No boxes leaves the default NoTables status.
    if (input.boxes.isEmpty())
        return result;
    QString fields, joins, tables, extra;
    for (const QueryBox &b : input.boxes) {
        // Hidden boxes and boxes with no chosen items add neither fields nor tables.
        if (!b.visible || b.list.isEmpty())
            continue;
        tables += b.title + QLatin1Char(',');
        const QString t = marked(b.title) + QLatin1Char('.');
        QString l = b.list;
        if (l.endsWith(kCrLf))
            l.chop(2);
        // Example: title "Orders" with list "Id" CR LF "Name" CR LF gives "Orders.Id,Orders.Name";
        // the marked title keeps an owner's "." apart from the field's.
        l = t + l.replace(kCrLf, QLatin1Char(',') + t);
        if (!fields.isEmpty())
            fields += QLatin1Char(',');
        fields += l;
    }
    if (fields.isEmpty()) {
        result.status = QueryResult::NoFields;
        return result;
    }
    for (const QueryLink &link : input.links) {
        if (!link.selected)
            continue;
        const QString s = MarkOwnerDot(link.start);
        const QString e = MarkOwnerDot(link.end);
        // Links into a parameter box end in "_Param." and the box index, which picks the box's
        // text from paramTexts.
        if (e.startsWith(QLatin1String("_Param."))) {
            bool ok = false;
            const int n = e.mid(e.lastIndexOf(QLatin1Char('.')) + 1).toInt(&ok);
            if (!ok || n < 0 || n >= input.paramTexts.size())
                continue; // a link to no box adds nothing
            QString p = input.paramTexts.at(n);
            if (p.endsWith(kCrLf))
                p.chop(2);
            qsizetype lead = 0;
            while (lead < p.size() && p.at(lead) == QLatin1Char(' '))
                ++lead;
            // A text starting with "," after blanks adds fields to the SELECT list rather than a
            // condition.
            if (lead < p.size() && p.at(lead) == QLatin1Char(',')) {
                extra += p;
            } else {
                // Each condition is followed by CR LF and " AND "; chopping four characters
                // removes "AND " and leaves the line break and a blank.
                if (joins.size() > 3)
                    joins.chop(4); // the box's text brings its own AND or OR
                // When nothing came before, the text's own leading AND or OR is dropped so the
                // WHERE clause does not start with it.
                if (joins.size() < 2)
                    p = DropLeadingAndOr(p);
                joins += p + kCrLf + QStringLiteral(" AND ");
            }
            // Only the start's table is added, since the end is the parameter box.
            AddQueryTable(s, tables);
        } else {
            joins += s + QLatin1Char('=') + e + kCrLf + QStringLiteral(" AND ");
            AddQueryTable(s, tables);
            AddQueryTable(e, tables);
        }
    }
    // Removes the "AND " after the last condition.
    if (joins.size() > 3)
        joins.chop(4);

    // Exactly one table: its only comma is the last character.
    if (tables.indexOf(QLatin1Char(',')) == tables.size() - 1) {
        tables.chop(1);
        ApplyAlias(marked(tables), QString(), fields);
        // Every "." in the field list is removed here, leaving bare field names.
        fields.remove(QLatin1Char('.'));
    } else {
        const QString prompt =
            QStringLiteral("||Aliases for: ") + QString(AliasPromptText(tables, tableAliases)).replace(QLatin1Char(','), QLatin1Char('|'));
        QString answer = dialogs.aliasPrompt ? dialogs.aliasPrompt(prompt) : QString();
        if (!answer.isEmpty()) {
            if (tableAliases.size() > 1)
                OfferPermanentAliases(prompt, answer, tableAliases, dialogs);
            const QStringList collected = tables.split(QLatin1Char(','), Qt::SkipEmptyParts);
            QSet<QString> answered;
            tables.clear();
            // Each round takes the item between the "|" before the next "=" and the "|" after it,
            // then cuts the answer at that closing "|" so it opens the next item; the heading
            // before ":" stays in the first item, hence it is cut from the name below.
            while (true) {
                const qsizetype eq = answer.indexOf(QLatin1Char('='));
                if (eq < 0)
                    break;
                const qsizetype a = answer.lastIndexOf(QLatin1Char('|'), eq);
                if (a < 0)
                    break;
                const qsizetype b = answer.indexOf(QLatin1Char('|'), a + 1);
                if (b < 0)
                    break;
                const QString item = answer.mid(a + 1, b - a - 1);
                answer = answer.mid(b);
                const qsizetype at = item.indexOf(QLatin1Char('='));
                QString name = item.left(at);
                const QString alias = item.mid(at + 1).trimmed();
                const qsizetype colon = name.indexOf(QLatin1Char(':'));
                if (colon >= 0)
                    name = name.mid(colon + 1);
                name = name.trimmed();
                answered.insert(name);
                name = marked(name);
                if (alias.isEmpty()) {
                    tables += name + QLatin1Char(','); // an empty alias leaves the table as it is
                    continue;
                }
                ApplyAlias(name, alias, fields);
                ApplyAlias(name, alias, joins);
                if (extra.size() > 1)
                    ApplyAlias(name, alias, extra);
                // The FROM entry becomes the table followed by a blank and its alias, such as
                // "Orders o".
                tables += name + QLatin1Char(' ') + alias + QLatin1Char(',');
            }
            // Tables the prompt had no room for stay in the list, unaliased.
            for (const QString &t : collected)
                if (!answered.contains(t))
                    tables += t + QLatin1Char(',');
        }
        // Removes the trailing ",", whether or not aliases were given.
        tables.chop(1);
        // The picker gets the field list, aliases already applied, as "|"-separated items after a
        // QChar(1) lead.
        const QString picked = dialogs.columnPicker
                                   ? dialogs.columnPicker(QString(QChar(1)) + unmarked(fields).replace(QLatin1Char(','), QLatin1Char('|'))
                                                          + QLatin1Char('|'))
                                   : QString();
        // An answer under three characters counts as Cancel and ends the run with no statement.
        if (picked.size() < 3) {
            result.status = QueryResult::Cancelled;
            return result;
        }
        // The chosen fields are read after the first "|", without the last character, and joined
        // by ",".
        fields = picked.mid(picked.indexOf(QLatin1Char('|')) + 1);
        fields.chop(1);
        fields.replace(QLatin1Char('|'), QLatin1Char(','));
    }
    fields += extra;
    QString statement = QStringLiteral(" SELECT ") + fields + kCrLf + QStringLiteral(" FROM ") + tables + kCrLf
                        + QStringLiteral(" WHERE ") + joins;
    // Blanks after commas are put in before wrapping, so each break falls after a comma and the
    // next line starts with a blank.
    statement.replace(QLatin1Char(','), QStringLiteral(", "));
    statement.replace(kOwnerMark, QLatin1Char('.'));
    result.status = QueryResult::Built;
    result.statement = WrapQueryLines(statement);
    return result;
}

} // namespace virmont::query
