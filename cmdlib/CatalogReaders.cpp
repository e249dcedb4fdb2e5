/*
 * Builds catalogue statements from the profile's "Procedure" and "Table" items and reads their
 * answers over ADO. A name passes FixDots, may lose a kind mark (ProcedureStatement only) and an
 * owner split at its first dot, then goes into the statement at "?" through fillNameMark; the
 * owner becomes an OWNER literal before " order by ". ReadProcText and ReadFieldLines run a
 * statement and fill a CatalogRead. GetProcSource and GetTableFieldList use the module's
 * SharedConn and report through an error pointer, while Get_Proc and GetTableFields take a
 * connection and leave their answer in the module's CatalogResult.
 */
#include "cmdlib/CatalogReaders.h"
#include "cmdlib/frmGrid.h"

#include "cmdlib/LibRoutines.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/SqlText.h"
#include "platform/forms/System.h"
#include "platform/text/TextHelpers.h"
#include "workbench/dialogs/frmMsDet.h"

using namespace vb;

namespace virmont {

namespace {

// Inserts a condition before the first " order by " of the SQL; false when there is none.
bool insertBeforeOrderBy(QString &sql, const QString &condition)
{
    // Positions are 1-based and the search ignores case. For "select x from t order by y" and "
    // and OWNER='A'" the result is "select x from t and OWNER='A' order by y", since Left drops
    // the blank before "order" and Mid keeps it.
    const int at = InStr(1, sql, QStringLiteral(" order by "), vbTextCompare);
    // Without " order by " the statement stays as it was; no caller here checks the returned flag.
    if (at == 0)
        return false;
    sql = Left(sql, at - 1) + condition + Mid(sql, at);
    return true;
}

// Puts the name at "?": inside a string literal a name with a blank is written in double quotes, as the
// catalogue functions expect it; AddOwnerFilter then escapes it for the place it stands in.
QString fillNameMark(const QString &sql, const QString &name, bool isOracle)
{
    QString value = name;
    // mark is 0 when there is no "?", and the loop then counts nothing. An odd count of quotes
    // before the mark means "?" stands inside a literal, as in "where name='?'".
    const int mark = InStr(sql, QStringLiteral("?"));
    bool literal = false;
    for (int i = 1; i < mark; ++i)
        if (sql.at(i - 1) == QLatin1Char('\''))
            literal = !literal;
    // Inside a literal, Order Details becomes "Order Details" with double quotes. A name that
    // already starts with a double quote is left as is, so quotedName's output is not wrapped
    // twice.
    if (literal && value.contains(QLatin1Char(' ')) && !value.startsWith(QLatin1Char('"')))
        value = QStringLiteral("\"") + value + QStringLiteral("\"");
    return AddOwnerFilter(sql, value, isOracle);
}

// The readers' form of a name: dots fixed, in double quotes when it holds a blank.
QString quotedName(const QString &name)
{
    // Callers apply this before fillNameMark, whose own check then sees the leading double quote;
    // outside a literal SqlIdentifier keeps such a part as one already quoted.
    if (name.contains(QLatin1Char(' ')) && !name.startsWith(QLatin1Char('"')))
        return QStringLiteral("\"") + name + QStringLiteral("\"");
    return name;
}

// Splits "owner.name" at the first point; the owner part goes to the statement as a literal.
QString splitOwner(QString &name)
{
    // Only the first dot splits: "dbo.P.x" gives owner "dbo" and leaves "P.x". A name without a
    // dot stays whole, and the owner is empty.
    const int dot = InStr(name, QStringLiteral("."));
    if (dot == 0)
        return QString();
    const QString owner = Left(name, dot - 1);
    name = Mid(name, dot + 1);
    return owner;
}

QString ownerCondition(const QString &owner)
{
    // The owner keeps its case and only has its single quotes doubled, so o'n gives " and
    // OWNER='o''n'".
    return QStringLiteral(" and OWNER='") + SqlLiteralBody(owner) + QStringLiteral("'");
}

} // namespace

QString ProcedureStatement(const QString &nameIn, bool isOracle)
{
    QString name = FixDots(nameIn);
    QString typeCondition;
    // The kind mark is read from the first four characters. The one-letter marks drop four
    // characters, and "pb()" and "tb()" drop five, counting the blank after them: "pb() scott.PKG"
    // leaves "scott.PKG" with TYPE='PACKAGE BODY'.
    const QString mark = Left(name, 4);
    if (mark == QLatin1String("f() ")) {
        typeCondition = QStringLiteral(" AND TYPE='FUNCTION'");
        name = Mid(name, 5);
    } else if (mark == QLatin1String("p() ")) {
        typeCondition = QStringLiteral(" AND TYPE='PACKAGE'");
        name = Mid(name, 5);
    } else if (mark == QLatin1String("t() ")) {
        typeCondition = QStringLiteral(" AND TYPE='TYPE'");
        name = Mid(name, 5);
    } else if (mark == QLatin1String("pb()")) {
        typeCondition = QStringLiteral(" AND TYPE='PACKAGE BODY'");
        name = Mid(name, 6);
    } else if (mark == QLatin1String("tb()")) {
        typeCondition = QStringLiteral(" AND TYPE='TYPE BODY'");
        name = Mid(name, 6);
    }
    // A missing item gives an empty statement, in which no later step finds anything to fill.
    QString sql = GetProfileItem(QStringLiteral("Procedure"), QString());
    const QString owner = splitOwner(name);
    // The owner condition goes in before the name fills "?", and the type condition only after;
    // both land before the first " order by ".
    if (!owner.isEmpty())
        insertBeforeOrderBy(sql, ownerCondition(owner));
    // fillNameMark also replaces each "..." of the statement with the module's OwnerFilter
    // condition, which is separate from the owner taken from the name.
    sql = fillNameMark(sql, name, isOracle);
    if (!typeCondition.isEmpty())
        insertBeforeOrderBy(sql, typeCondition);
    return sql;
}

QString TableStatement(const QString &name, bool isOracle)
{
    // The whole dotted name goes to "?"; no owner is split off here.
    return fillNameMark(GetProfileItem(QStringLiteral("Table"), QString()), FixDots(name), isOracle);
}

CatalogRead ReadProcText(ado::Connection conn, const QString &sql, int maxRows, bool pump)
{
    CatalogRead r;
    r.sql = sql;
    // Errors are read straight after Execute. Any text there ends the read with hasRecordset still
    // false.
    ado::Recordset rs = conn.Execute(sql);
    r.error = conn.Errors();
    if (!r.error.isEmpty())
        return r;
    // A statement that gives no open recordset also returns with hasRecordset false, which callers
    // turn into "Error: in statement".
    if (rs.State() != ado::adStateOpen)
        return r;
    // The retry runs only when the first answer has no rows. " name=" is replaced
    // case-sensitively, while " order by " is found ignoring case. Everything from " order by " on
    // is cut; without it no retry runs and the empty first answer is read. r.sql then holds the
    // view statement, so messages show what ran.
    if (rs.EOF_() && sql.contains(QStringLiteral(" all_source "))) {
        // Oracle keeps a view's text in its own catalogue.
        QString views = sql;
        views.replace(QStringLiteral(" all_source "), QStringLiteral(" all_views "));
        views.replace(QStringLiteral(" name="), QStringLiteral(" view_name="));
        const int order = InStr(1, views, QStringLiteral(" order by "), vbTextCompare);
        if (order > 0) {
            rs.Close();
            r.sql = Left(views, order - 1);
            rs = conn.Execute(r.sql);
            r.error = conn.Errors();
            if (!r.error.isEmpty() || rs.State() != ado::adStateOpen)
                return r;
        }
    }
    r.hasRecordset = true;
    if (pump)
        forms::DoEvents();
    // Rows gather in a short chunk so a long text is not copied for every row.
    QString chunk;
    int rows = 0;
    // Every 21st row moves the chunk into r.text: 50 rows flush after rows 21 and 42, and the last
    // 8 join after the loop. With maxRows 10 the loop breaks once the tenth row is added, before
    // MoveNext. With pump, DoEvents runs every tenth row.
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QVariant v = rs.Fields(0).Value();
        // Once a row is Null the flag stays set for the rest of the read.
        r.nullRow = r.nullRow || v.isNull();
        chunk += ado::ValueText(v);
        if (++rows % 21 == 0) {
            r.text += chunk;
            chunk.clear();
        }
        if (maxRows > 0 && rows >= maxRows)
            break;
        if (pump && rows % 10 == 0)
            forms::DoEvents();
    }
    r.text += chunk;
    r.count = rows;
    // A recordset error found after the rows replaces the connection's. The text read so far and
    // hasRecordset true are kept.
    if (!rs.Error().isEmpty())
        r.error = rs.Error();
    rs.Close();
    // Line ends are normalized once over the whole text, so a CR ending one row and an LF starting
    // the next count as one pair.
    r.text = NormalizeCRLF(r.text);
    return r;
}

CatalogRead ReadFieldLines(ado::Connection conn, const QString &sql, bool full, const QString &end, bool pump)
{
    CatalogRead r;
    r.sql = sql;
    ado::Recordset rs = conn.Execute(sql);
    r.error = conn.Errors();
    if (!r.error.isEmpty() || rs.State() != ado::adStateOpen)
        return r;
    if (pump)
        forms::DoEvents();
    r.hasRecordset = true;
    // Only the columns are looked at; no row is read. With full, a column gives e.g.
    // "CustomerID,<type name>,5" followed by end. The type name comes from the "FieldTypes" item.
    const ado::Fields flds = rs.Fields();
    for (int i = 0; i < flds.Count(); ++i) {
        const ado::Field f = flds.Item(i);
        r.text += f.Name();
        if (full)
            r.text += QStringLiteral(",") + GetFieldTypeName(f.Type()) + QStringLiteral(",")
                      + QString::number(f.DefinedSize());
        r.text += end;
    }
    r.count = flds.Count();
    rs.Close();
    return r;
}

namespace {

const QString kNoConnection = QStringLiteral("Connection is not established.");

// Writes the cause only when the caller passed a pointer. It returns "" so a reader can end with
// return failed(...).
QString failed(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return QString();
}

bool sharedOracle()
{
    // An exact, case-sensitive comparison; any other ServerKind gives the non-Oracle quoting.
    return Module().ServerKind == QLatin1String("ORACLE");
}

} // namespace

QString GetProcSource(QString &sName, QString *error)
{
    const std::optional<ado::Connection> &conn = Module().SharedConn;
    // sName is changed in place before the connection check, so the caller gets the normalized
    // name even when there is no connection.
    sName = FixDots(sName);
    QString sql = GetProfileItem(QStringLiteral("Procedure"), QString());
    const QString owner = splitOwner(sName);
    if (!owner.isEmpty())
        insertBeforeOrderBy(sql, ownerCondition(owner));
    sName = quotedName(sName);
    if (!conn)
        return failed(error, kNoConnection);
    sql = fillNameMark(sql, sName, sharedOracle());
    const CatalogRead r = ReadProcText(*conn, sql);
    // A Null row counts as a failure. As with a missing recordset, r.error can then be empty, so
    // *error is set to "".
    if (!r.error.isEmpty() || !r.hasRecordset || r.nullRow)
        return failed(error, r.error);
    return r.text;
}

QString GetTableFieldList(QString &sName, QString *error)
{
    const std::optional<ado::Connection> &conn = Module().SharedConn;
    sName = quotedName(FixDots(sName));
    if (!conn)
        return failed(error, kNoConnection);
    const QString sql = fillNameMark(GetProfileItem(QStringLiteral("Table"), QString()), sName, sharedOracle());
    const CatalogRead r = ReadFieldLines(*conn, sql, true, vbCrLf);
    if (!r.error.isEmpty())
        return failed(error, r.error);
    // A statement without an open recordset is not treated as a failure here: the message text is
    // returned and *error is left untouched.
    if (!r.hasRecordset)
        return QStringLiteral("Error: in statement ") + sql;
    return r.text;
}

bool Get_Proc(const QString &sParm, ado::Connection cnSQL)
{
    ModuleState &m = Module();
    QString name = FixDots(sParm);
    // The leading character 1 only selects the preview; it is removed before the owner split.
    const bool preview = name.startsWith(QChar(1));
    if (preview)
        name = Mid(name, 2);
    m.CatalogResult.clear();
    QString sql = GetProfileItem(QStringLiteral("Procedure"), QString());
    const QString owner = splitOwner(name);
    name = quotedName(name);
    // The owner condition stands where the master-detail reader puts it: a ")" of the statement may belong to
    // a sub-query or a function call.
    if (!owner.isEmpty())
        insertBeforeOrderBy(sql, ownerCondition(owner));
    sql = fillNameMark(sql, name, m.ServerKind == QLatin1String("ORACLE"));
    // A preview reads at most 10 rows; pump lets window messages through during the read.
    const CatalogRead r = ReadProcText(cnSQL, sql, preview ? 10 : 0, true);
    if (!r.error.isEmpty()) {
        m.CatalogResult = QStringLiteral("Error: ") + r.error;
        return false;
    }
    // The answer is written even when rows were Null, and true is returned also when no recordset
    // opened. r.sql is the view statement if ReadProcText retried.
    m.CatalogResult = r.hasRecordset ? r.text : QStringLiteral("Error: in statement ") + r.sql;
    return true;
}

bool GetTableFields(QString &sName, ado::Connection cnSQL, bool bFull)
{
    ModuleState &m = Module();
    // sName is changed in place for the caller; no owner is split from a table name.
    sName = quotedName(FixDots(sName));
    const QString sql = fillNameMark(GetProfileItem(QStringLiteral("Table"), QString()), sName,
                                     m.ServerKind == QLatin1String("ORACLE"));
    const CatalogRead r = ReadFieldLines(cnSQL, sql, bFull, vbCrLf, true);
    if (!r.error.isEmpty()) {
        m.CatalogResult = QStringLiteral("Error: ") + r.error;
        return false;
    }
    // true is also returned when no recordset opened, with the message in CatalogResult.
    m.CatalogResult = r.hasRecordset ? r.text : QStringLiteral("Error: in statement ") + sql;
    return true;
}

MsDetReaders MasterDetailReaders()
{
    MsDetReaders readers;
    // The lambdas capture nothing, so the readers use the module state current when they are
    // called, not when they were built.
    readers.procSource = [](QString &name, QString *error) { return GetProcSource(name, error); };
    readers.tableFields = [](QString &name, QString *error) { return GetTableFieldList(name, error); };
    readers.alias = [](const QString &table) { return MakeAlias(table); };
    readers.gridOnScreen = [] { return frmGrid::OnScreen(); };
    // The grid lives on the stack, so it is destroyed when Display returns and the lambda ends.
    // Display gets local copies of the statement and flag.
    readers.openGrid = [](const QString &sql, bool ora) {
        QString statement = sql;
        bool b = ora;
        frmGrid grid;
        grid.Display(statement, b);
    };
    return readers;
}

} // namespace virmont
