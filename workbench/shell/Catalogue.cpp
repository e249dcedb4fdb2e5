/*
 * Builds catalogue lists, procedure source, field lists and trigger text from SQL kept in profile
 * items, writing to the shared CatalogResult or, for the command library, to a LibraryLists. A
 * profile query first has its first ? filled by FillSqlParams, escaped for where that marker
 * stands, and its ... owner marker filled from OwnerFilter; SKIP:, FIELDS: and FILTER: tails may
 * follow. RunList executes list statements and turns each kept row into a line joined by a
 * separator. OwnerFilter, ProfileKind and ListNoCount are read as shared settings, and the shell's
 * GetProcList and GetTableList also set ListNoCount.
 */
#include "workbench/shell/Catalogue.h"

#include "platform/data/ConnectionString.h"
#include "platform/forms/System.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"

#include <QRegularExpression>
#include <QSet>

#include <optional>

using namespace vb;

namespace DataEnv {
ado::Connection ConOra;
}

namespace RURereza {

namespace {

// Error text used when a list query gives back a record set that is not open.
const QString kClosedRecordset = QStringLiteral("Operation is not allowed when the object is closed.");
const QString kOrderBy = QStringLiteral(" order by ");
// The leading space makes the Oracle mark-up test and the object-name-only replacement match this
// column list only after a blank.
const QString kOracleObjects = QStringLiteral(" OBJECT_NAME,OBJECT_TYPE,STATUS");

// A null pointer discards the error.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// How one list is made: the shell's own lists, the trigger reader's internal one, or the command library's.
struct ListRun {
    bool options = true;     // FIELDS:, FILTER: and " SKIP:" are read from the text
    bool countLine = true;   // a count line unless ListNoCount
    bool oracleMarks = true; // Oracle object lines get their mark-up
    // Cuts the select list down to OBJECT_NAME, which also turns the mark-up off because the
    // column list is then no longer found.
    bool objectNameOnly = false;
};

// Gives the mark-up put in front of an Oracle object's line for its type, each ending in a blank.
// Any other value, TABLE for example, gets none.
QString MarkFor(const QString &value)
{
    if (value == QLatin1String("FUNCTION"))
        return QStringLiteral("/+\\f()/-\\ ");
    if (value == QLatin1String("PACKAGE BODY"))
        return QStringLiteral("/+\\pb()/-\\ ");
    if (value == QLatin1String("PACKAGE"))
        return QStringLiteral("/+\\p()/-\\ ");
    if (value == QLatin1String("TYPE"))
        return QStringLiteral("/+\\t()/-\\ ");
    if (value == QLatin1String("TYPE BODY"))
        return QStringLiteral("/+\\tb()/-\\ ");
    return QString();
}

// Cuts the trailing options off sql.
void SplitOptions(QString &sql, QString &fields, QString &filter, QSet<QString> &skip)
{
    // The search ignores case, and Mid starts just past the six-character marker. Example: a query
    // ending in SKIP:, CR LF, A, CR LF, B gives the skip set {A, B} and cuts sql before the
    // marker.
    const int ps = InStr(sql, QStringLiteral(" SKIP:"), vbTextCompare);
    if (ps > 0) {
        // Only the listed names count: the line break after " SKIP:" does not make empty values skipped.
        for (const QString &line : Mid(sql, ps + 6).split(vbCrLf))
            if (!line.isEmpty())
                skip.insert(line);
        sql = Left(sql, ps - 1);
    }
    // FIELDS: and FILTER: are looked for only in the text before SKIP:, so they must come ahead of
    // it.
    SplitFieldsAndFilter(sql, fields, filter);
}

// Runs sql and writes one line per kept row into out, the chosen fields' values joined by
// separator. A leading row count is added when how asks for it and ListNoCount is false. On
// failure it returns false with the server errors, the closed-set text or the filter error, and
// leaves out untouched.
bool RunList(QString sql, ado::Connection &conn, const QString &separator, const ListRun &how, QString &out,
             QString *error)
{
    QString fields;
    QString filter;
    QSet<QString> skip;
    if (how.options)
        SplitOptions(sql, fields, filter, skip);
    sql = Trim(sql);
    filter = Trim(filter);
    // Listed names are compared whole, so a listed OBJECT_ID does not select a field ID.
    QSet<QString> chosen;
    for (const QString &f : UCase(Trim(fields)).split(QLatin1Char(',')))
        if (!Trim(f).isEmpty())
            chosen.insert(Trim(f));
    // An empty FIELDS: keeps every field.
    const bool selecting = !Trim(fields).isEmpty();

    // For SP_HELPINDEX, rows whose first column starts with _WA_Sys are dropped.
    const bool helpIndex = UCase(sql).startsWith(QLatin1String("SP_HELPINDEX"));
    if (how.objectNameOnly)
        sql.replace(kOracleObjects + QLatin1Char(' '), QStringLiteral(" OBJECT_NAME "));
    const bool oracleMarks = how.oracleMarks && sql.contains(kOracleObjects);

    ado::Recordset rs = conn.Execute(sql);
    if (!conn.Errors().isEmpty()) {
        setError(error, conn.Errors());
        return false;
    }
    if (rs.State() != ado::adStateOpen) {
        setError(error, kClosedRecordset);
        return false;
    }
    if (!filter.isEmpty() && !rs.setFilter(filter)) {
        setError(error, rs.Error());
        rs.Close();
        return false;
    }

    const ado::Fields flds = rs.Fields();
    const int count = flds.Count();
    QList<bool> selected;
    for (int i = 0; i < count; ++i)
        selected << (!selecting || chosen.contains(UCase(flds.Item(i).Name())));

    QString lines;
    qint64 rows = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QString line;
        bool dropped = false;
        for (int i = 0; i < count && !dropped; ++i) {
            if (!selected.at(i))
                continue;
            const QString value = ado::ValueText(flds.Item(i).Value());
            if (helpIndex && i == 0 && value.startsWith(QLatin1String("_WA_Sys"))) {
                dropped = true;
                break;
            }
            // The row is dropped on the first selected value found in the skip set, so it adds no
            // line and is not counted.
            if (skip.contains(value)) {
                dropped = true;
                break;
            }
            if (!oracleMarks || i == 0) {
                line += value + separator;
            } else if (value == QLatin1String("INVALID")) {
                // Left(line, Len(line) - 1) removes one character, a one-character separator such
                // as ','.
                line = QStringLiteral("/+\\/+\\/+\\") + Left(line, Len(line) - 1) + QStringLiteral("/-\\/-\\/-\\,");
            } else {
                line = MarkFor(value) + line;
            }
        }
        if (dropped)
            continue;
        // Drops the last character: the separator after the last value, or the comma added by the
        // INVALID wrap. A row with no selected fields still adds an empty line and is counted.
        if (!line.isEmpty())
            line.chop(1);
        lines += line + vbCrLf;
        ++rows;
    }
    rs.Close();
    // Example: three kept rows with counting on give 3, CR LF, then three lines, each ending in CR
    // LF.
    out = (how.countLine && !ListNoCount) ? QString::number(rows) + vbCrLf + lines : lines;
    return true;
}

// The state a "?" marker stands in: 0 plain text, or the quote character it is inside.
QChar QuoteStateAt(const QString &sql, int position)
{
    QChar open;
    for (int i = 0; i < position - 1 && i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (open.isNull()) {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('['))
                open = c;
        } else if ((open == QLatin1Char('[') && c == QLatin1Char(']')) || (open != QLatin1Char('[') && c == open)) {
            open = QChar();
        }
    }
    return open;
}

// With OwnerFilter set, each ... becomes an OWNER condition holding the filter upper-cased with
// its quotes doubled, and OWNER<>'SYS' AND is removed. Without a filter, each ... is simply
// removed.
QString FillOwner(QString sql)
{
    if (!OwnerFilter.isEmpty()) {
        sql.replace(QStringLiteral("..."),
                    QStringLiteral(" and OWNER='") + SqlLiteralText(UCase(OwnerFilter)) + QLatin1Char('\''));
        sql.replace(QStringLiteral("OWNER<>'SYS' AND"), QString());
    } else {
        sql.replace(QStringLiteral("..."), QString());
    }
    return sql;
}

// Puts text before the first " order by " of the query; false when there is none.
bool InsertBeforeOrderBy(QString &query, const QString &text)
{
    // InStr is 1-based, so inserting at p - 1 places the text just before the blank that starts
    // the order by clause.
    const int p = InStr(query, kOrderBy);
    if (p == 0)
        return false;
    query.insert(p - 1, text);
    return true;
}

// Splits a possibly qualified name at the points outside quotes and brackets.
QStringList NameParts(const QString &name)
{
    QStringList parts;
    QString cur;
    QChar open;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        cur += c;
        if (open.isNull()) {
            if (c == QLatin1Char('"') || c == QLatin1Char('['))
                open = c;
            else if (c == QLatin1Char('.')) {
                cur.chop(1);
                parts << cur;
                cur.clear();
            }
        } else {
            const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
            if (c == close) {
                if (i + 1 < name.size() && name.at(i + 1) == close)
                    cur += name.at(++i);
                else
                    open = QChar();
            }
        }
    }
    parts << cur;
    return parts;
}

bool QuotedWhole(const QString &part);

// The name inside a part quoted whole, its doubled closing quotes made single.
QString UnquotedPart(const QString &part)
{
    const QChar close = part.front() == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
    return part.mid(1, part.size() - 2).replace(QString(2, close), QString(close));
}

// Example: [a]]b] is quoted whole, while [a]b] is not, since its inner ] is single.
bool QuotedWhole(const QString &part)
{
    if (part.size() < 2)
        return false;
    const QChar first = part.front();
    if (first != QLatin1Char('[') && first != QLatin1Char('"'))
        return false;
    const QChar close = first == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
    if (part.back() != close)
        return false;
    const QString inner = part.mid(1, part.size() - 2);
    for (int i = 0; i < inner.size(); ++i) {
        if (inner.at(i) == close) {
            if (i + 1 < inner.size() && inner.at(i + 1) == close)
                ++i;
            else
                return false;
        }
    }
    return true;
}

// Runs a catalogue query into rs. Without an open record set the answer is what the caller returns: false with
// the server's errors in *error, or true with CatalogResult naming the statement.
std::optional<bool> openCatalogQuery(ado::Connection &conn, const QString &query, ado::Recordset &rs, QString *error)
{
    rs = conn.Execute(query);
    if (!conn.Errors().isEmpty()) {
        setError(error, conn.Errors());
        return false;
    }
    if (rs.State() != ado::adStateOpen) {
        CatalogResult = QStringLiteral("Error: in statement ") + query;
        return true;
    }
    return std::nullopt;
}

} // namespace

// Cuts the FIELDS: and FILTER: values off sql in either order, ignoring case; a marker at position
// 1 is not taken as an option. Example: select * from T FIELDS:A,B FILTER:X=1 leaves sql select *
// from T, fields A,B and filter X=1, with trailing blanks left in.
void SplitFieldsAndFilter(QString &sql, QString &fields, QString &filter)
{
    fields.clear();
    filter.clear();
    int pf = InStr(sql, QStringLiteral("FIELDS:"), vbTextCompare);
    int pt = InStr(sql, QStringLiteral("FILTER:"), vbTextCompare);
    if (pf == 1)
        pf = 0;
    if (pt == 1)
        pt = 0;
    if (pf == 0 && pt == 0)
        return;
    const bool fieldsFirst = pf > 0 && (pt == 0 || pf < pt);
    const int cut = fieldsFirst ? pf : pt;
    QString first = Mid(sql, cut + 7);
    sql = Left(sql, cut - 1);
    QString second;
    // The second marker is looked for only after the first, so everything after it belongs to the
    // other option.
    const int other = InStr(first, fieldsFirst ? QStringLiteral("FILTER:") : QStringLiteral("FIELDS:"), vbTextCompare);
    if (other > 0) {
        second = Mid(first, other + 7);
        first = Left(first, other - 1);
    }
    fields = fieldsFirst ? first : second;
    filter = fieldsFirst ? second : first;
}

// Doubles each single quote for use inside a '...' literal; it adds no quotes of its own.
QString SqlLiteralText(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

namespace {
// A name must start with a letter, _, @ or # and go on with letters, digits, _, @, # or $ to need
// no quoting; letters and digits of any script count.
bool PlainIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral(R"(^[\p{L}_@#][\p{L}\p{N}_@#$]*$)"));
    return plain.match(name).hasMatch();
}

// Oracle names go in double quotes with inner double quotes doubled; others go in brackets with
// inner ] doubled, so a]b becomes [a]]b].
QString QuotePart(const QString &part, bool oracle)
{
    if (oracle)
        return QLatin1Char('"') + QString(part).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return QLatin1Char('[') + QString(part).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}

// A catalogue routine's name with a blank goes in double quotes, as the profiles' queries expect; one already
// quoted whole stays as it is.
QString QuotedWhenBlank(const QString &name)
{
    if (!name.contains(QLatin1Char(' ')))
        return name;
    for (const QString &part : NameParts(name))
        if (part.contains(QLatin1Char(' ')) && !QuotedWhole(Trim(part)))
            return QuotePart(name, true);
    return name;
}
} // namespace

// Trims each dotted part and quotes it unless it is empty, quoted whole or plain. Example on a
// non-Oracle profile: dbo . my table gives dbo.[my table].
QString SqlIdentifier(const QString &name, bool oracle)
{
    QStringList parts = NameParts(name);
    for (QString &part : parts) {
        const QString p = Trim(part);
        part = p.isEmpty() || QuotedWhole(p) || PlainIdentifier(p) ? p : QuotePart(p, oracle);
    }
    return parts.join(QLatin1Char('.'));
}

// Unlike SqlIdentifier it does not split at dots, so a.b is quoted as a single name.
QString SqlQuotedName(const QString &name, bool oracle)
{
    return PlainIdentifier(name) ? name : QuotePart(name, oracle);
}

// Fills only the first ?, escaped for where it stands: ' doubled inside a literal, double quotes
// doubled inside double quotes, ] doubled inside brackets, and in plain text quoted as an
// identifier for the profile's dialect. Example: NAME='?' with O'Hara gives NAME='O''Hara'.
QString FillSqlParams(const QString &sql, const QString &param)
{
    const int p = InStr(sql, QStringLiteral("?"));
    if (p == 0)
        return FillOwner(sql);
    QString value;
    const QChar state = QuoteStateAt(sql, p);
    if (state == QLatin1Char('\''))
        value = SqlLiteralText(param);
    else if (state == QLatin1Char('"'))
        value = QString(param).replace(QLatin1Char('"'), QStringLiteral("\"\""));
    else if (state == QLatin1Char('['))
        value = QString(param).replace(QLatin1Char(']'), QStringLiteral("]]"));
    else
        value = SqlIdentifier(param, ProfileKind == QLatin1String("ORACLE"));
    // The owner markers are filled around the value, never inside it.
    return FillOwner(Left(sql, p - 1)) + value + FillOwner(Mid(sql, p + 1));
}

// Without a dot the name comes back untrimmed.
QString NameAfterDot(const QString &name)
{
    const int p = InStr(name, QStringLiteral("."));
    return p > 0 ? Trim(Mid(name, p + 1)) : name;
}

// Closes up a dot followed by exactly two blanks; a dot with one blank stays.
QString FixDots(const QString &text)
{
    return QString(text).replace(QStringLiteral(".  "), QStringLiteral("."));
}

// Uses the default run: options read, count line unless ListNoCount, and Oracle mark-up.
// CatalogResult keeps its old value on failure.
bool QueryToList(const QString &sql, ado::Connection &conn, const QString &separator, QString *error)
{
    QString out;
    if (!RunList(sql, conn, separator, ListRun{}, out, error))
        return false;
    CatalogResult = out;
    return true;
}

// Failures are shown in CatalogResult itself, prefixed Error: and passed through
// ado::MaskPasswords.
void GetListText(const QString &sql, ado::Connection &conn)
{
    QString error;
    if (!QueryToList(sql, conn, QStringLiteral(","), &error))
        CatalogResult = QStringLiteral("Error: ") + ado::MaskPasswords(error);
}

bool GetProcList(ado::Connection &conn, QString *error)
{
    // ListNoCount is set here and never reset, so later default-run lists also lack the count
    // line.
    ListNoCount = true;
    CatalogResult.clear();
    QString query = FillSqlParams(GetProfileItem(QStringLiteral("Procedures")), QString());
    const QString skip = GetProfileItem(QStringLiteral("SkipProcs"));
    // SkipProcs values under 2 characters are ignored; a longer value is read by SplitOptions as
    // names on separate CR LF lines.
    if (Len(skip) >= 2)
        query += QStringLiteral(" SKIP:") + skip;
    return QueryToList(query, conn, QStringLiteral(","), error);
}

bool GetTableList(const QString &tableType, ado::Connection &conn, QString *error)
{
    ListNoCount = true;
    CatalogResult.clear();
    const QString item = GetProfileItem(QStringLiteral("Tables"));
    QString systemTables;
    if (UCase(tableType) == QLatin1String("TABLE") && item.contains(QLatin1String("??"))) {
        if (!GetTableList(QStringLiteral("SYSTEM TABLE"), conn, error))
            return false;
        systemTables = CatalogResult;
    }
    QString query = FillSqlParams(QString(item).replace(QStringLiteral("??"), QStringLiteral("?")), tableType);
    const QString skip = GetProfileItem(QStringLiteral("SkipTables"));
    if (Len(skip) >= 2)
        query += QStringLiteral(" SKIP:") + skip;
    // Cleared again because the nested call left the system list in CatalogResult.
    CatalogResult.clear();
    if (!QueryToList(query, conn, QStringLiteral(","), error))
        return false;
    CatalogResult = systemTables + CatalogResult;
    return true;
}

bool GetProcText(const QString &nameIn, ado::Connection &conn, const QString &typeCondition, QString *error)
{
    QString name = nameIn;
    // A leading Chr(1) asks for a preview that reads only the first 40 rows of source.
    const bool preview = name.startsWith(QChar(1));
    if (preview)
        name.remove(0, 1);

    // head is matched exactly against the first four characters, and from is the 1-based start of
    // the name after the mark and its blank. Example: f() SCOTT.CALC gives the FUNCTION condition
    // and the name SCOTT.CALC.
    struct Mark {
        const char *head;
        const char *condition;
        int from;
    };
    static const Mark marks[] = {
        {"pf()", " AND TYPE IN('PROCEDURE','FUNCTION')", 6}, {"f() ", " AND TYPE='FUNCTION'", 5},
        {"p() ", " AND TYPE='PACKAGE'", 5},                   {"t() ", " AND TYPE='TYPE'", 5},
        {"pb()", " AND TYPE='PACKAGE BODY'", 6},              {"tb()", " AND TYPE='TYPE BODY'", 6},
    };
    QString condition = typeCondition;
    bool noRetry = false;
    const QString head = Left(name, 4);
    for (const Mark &m : marks) {
        if (head == QLatin1String(m.head)) {
            condition = QString::fromLatin1(m.condition);
            // The pf() form never falls back to the views query.
            noRetry = head == QLatin1String("pf()");
            name = Mid(name, m.from);
            break;
        }
    }

    QString query = GetProfileItem(QStringLiteral("Procedure"));
    CatalogResult.clear();
    // The owner is split off at the first dot outside quotes and brackets: a quoted name may hold dots.
    const QStringList parts = NameParts(name);
    // The owner goes in only when the query has an order by clause. Example: [my schema].PROC
    // gives owner my schema as a literal and name PROC.
    if (parts.size() > 1) {
        QString owner = parts.first();
        name = Trim(Mid(name, int(owner.size()) + 2));
        if (QuotedWhole(owner))
            owner = UnquotedPart(owner);
        if (!owner.isEmpty())
            InsertBeforeOrderBy(query, QStringLiteral(" and OWNER='") + SqlLiteralText(owner) + QLatin1Char('\''));
    }
    name = QuotedWhenBlank(name);
    query = FillSqlParams(query, name);
    if (!condition.isEmpty())
        InsertBeforeOrderBy(query, condition);

    ado::Recordset rs;
    if (const auto done = openCatalogQuery(conn, query, rs, error))
        return *done;
    // An empty source result is retried on the views catalogue with the order by clause and all
    // after it cut; conditions inserted before that clause stay. Without that clause there is no
    // retry, and the result stays empty.
    if (rs.EOF_() && !noRetry && query.contains(QLatin1String(" all_source "))) {
        query.replace(QStringLiteral(" all_source "), QStringLiteral(" all_views "));
        query.replace(QStringLiteral(" name="), QStringLiteral(" view_name="));
        const int p = InStr(query, kOrderBy);
        if (p > 0) {
            query = Left(query, p - 1);
            rs.Close();
            if (const auto done = openCatalogQuery(conn, query, rs, error))
                return *done;
        }
    }

    forms::DoEvents();
    QString text;
    QString block;
    int rows = 0;
    // A record set without columns yields empty text rather than reading Fields(0).
    const bool hasField = rs.Fields().Count() > 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        // A NULL row of the source is an empty piece of it.
        if (hasField)
            block += ado::ValueText(rs.Fields(0).Value());
        // Source is gathered in blocks of 40 rows with DoEvents between blocks; a preview stops
        // after the first block.
        if (++rows % 40 == 0) {
            text += block;
            block.clear();
            if (preview)
                break;
            forms::DoEvents();
        }
    }
    text += block;
    rs.Close();
    CatalogResult = textfiles::NormalizeCRLF(text);
    return true;
}

// Looks typeCode up in FieldTypes lines of the form code=name, and returns the number itself when
// absent. Framing with CR LF anchors whole codes: with 3=int and 131=decimal, 131 gives decimal
// and 3 cannot match 131's line.
QString GetFieldTypeName(int typeCode)
{
    const QString list = vbCrLf + GetProfileItem(QStringLiteral("FieldTypes")) + vbCrLf;
    const QString key = vbCrLf + QString::number(typeCode) + QLatin1Char('=');
    const int p = InStr(list, key);
    if (p == 0)
        return QString::number(typeCode);
    const int start = p + Len(key);
    return Mid(list, start, InStr(start, list, vbCrLf) - start);
}

// Reads only the column metadata of the Table query's record set, not its rows. Each column gives
// a line ending in CR LF: its name, or name,type,size, or for a decimal with scale
// name,decimal,precision.scale, such as Price,decimal,10.2. table is rewritten in place.
bool GetFieldList(QString &table, ado::Connection &conn, bool withTypes, QString *error)
{
    CatalogResult.clear();
    QString query = GetProfileItem(QStringLiteral("Table"));
    table = QuotedWhenBlank(FixDots(table));
    query = FillSqlParams(query, table);

    ado::Recordset rs;
    if (const auto done = openCatalogQuery(conn, query, rs, error))
        return *done;
    forms::DoEvents();
    QString lines;
    const ado::Fields flds = rs.Fields();
    for (int i = 0; i < flds.Count(); ++i) {
        const ado::Field f = flds.Item(i);
        const QString typeName = GetFieldTypeName(f.Type());
        if (!withTypes)
            lines += f.Name();
        else if (typeName == QLatin1String("decimal") && f.NumericScale() != 0)
            lines += f.Name() + QStringLiteral(",decimal,") + QString::number(f.Precision()) + QLatin1Char('.')
                + QString::number(f.NumericScale());
        else
            lines += f.Name() + QLatin1Char(',') + typeName + QLatin1Char(',') + QString::number(f.DefinedSize());
        lines += vbCrLf;
    }
    rs.Close();
    CatalogResult = lines;
    return true;
}

// Writes TRIGGER, the description cut before REFERENCING, CR LF and the body into CatalogResult.
// Chr(1) joins the two columns, so its first occurrence marks the split. A failed query is only
// logged, leaving CatalogResult empty.
void GetTriggerText(const QString &trigger, ado::Connection &conn)
{
    CatalogResult.clear();
    QString statement = QStringLiteral("Select DESCRIPTION,TRIGGER_BODY from ALL_TRIGGERS where TRIGGER_NAME='")
        + SqlLiteralText(trigger) + QStringLiteral("' ");
    // The owner filter is used as given here, not upper-cased as FillOwner does.
    if (!OwnerFilter.isEmpty())
        statement += QStringLiteral(" and OWNER='") + SqlLiteralText(OwnerFilter) + QLatin1Char('\'');
    // The name is not read for list options, and the text never starts with a count line.
    ListRun how;
    how.options = false;
    how.countLine = false;
    how.oracleMarks = false;
    QString result;
    QString error;
    if (!RunList(statement, conn, Chr(1), how, result, &error)) {
        qCInfo(lcShell) << "trigger text not read:" << error;
        return;
    }
    const int p = InStr(result, Chr(1));
    // No row gives an empty result, passed on as is.
    if (p == 0) {
        CatalogResult = result;
        return;
    }
    QString description = Left(result, p - 1);
    const int ref = InStr(description, QStringLiteral("REFERENCING "));
    if (ref > 0)
        description = Left(description, ref - 1);
    description = textfiles::NormalizeCRLF(description);
    // Two passes turn runs of up to four CR LFs into one; longer runs keep some blank lines.
    for (int i = 0; i < 2; ++i)
        description.replace(vbCrLf + vbCrLf, vbCrLf);
    QString body = Mid(result, p + 1);
    body.replace(QChar(0), QLatin1Char(' '));
    CatalogResult = textfiles::NormalizeCRLF(QStringLiteral("TRIGGER ") + description + vbCrLf + body);
}

// ---- the command library's grid

bool QueryToList(const QString &sql, ado::Connection &conn, const QString &separator, LibraryLists &lib,
                 QString *error)
{
    // Library lists carry no count line and no mark-up whatever ListNoCount holds, take the
    // object-name-only setting from lib, and write to lib.result instead of CatalogResult.
    ListRun how;
    how.countLine = false;
    how.oracleMarks = false;
    how.objectNameOnly = lib.objectNameOnly;
    QString out;
    if (!RunList(sql, conn, separator, how, out, error))
        return false;
    lib.result = out;
    return true;
}

bool GetProcList(ado::Connection &conn, LibraryLists &lib, QString *error)
{
    // A cached procList of at least 2 characters is returned without a query; nothing here fills
    // that cache.
    if (Len(lib.procList) >= 2) {
        lib.result = lib.procList;
        return true;
    }
    lib.result.clear();
    QString query = FillSqlParams(GetProfileItem(QStringLiteral("Procedures")), QString());
    const QString skip = GetProfileItem(QStringLiteral("SkipProcs"));
    if (Len(skip) >= 2)
        query += QStringLiteral(" SKIP:") + skip;
    return QueryToList(query, conn, QStringLiteral(","), lib, error);
}

bool GetTableList(const QString &tableType, ado::Connection &conn, LibraryLists &lib, QString *error)
{
    if (Len(lib.tableList) >= 2) {
        lib.result = lib.tableList;
        return true;
    }
    lib.result.clear();
    QString query = FillSqlParams(GetProfileItem(QStringLiteral("Tables")), tableType);
    const QString skip = GetProfileItem(QStringLiteral("SkipTables"));
    if (Len(skip) >= 2)
        query += QStringLiteral(" SKIP:") + skip;
    return QueryToList(query, conn, QStringLiteral(","), lib, error);
}

} // namespace RURereza
