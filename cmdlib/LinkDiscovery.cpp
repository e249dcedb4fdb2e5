/*
 * Finds the links of one map box in the database catalogue and hands them to the map through the
 * context's callbacks. DiscoverLinks removes the "Relations To" marker and takes one path:
 * procedure calls from sysdepends, Oracle constraints from ALL_CONSTRAINTS and ALL_CONS_COLUMNS,
 * or SQL Server keys from sp_MStablerefs. Each path reads a whole result through readRows on the
 * module's shared connection and filters its rows. It then calls addBox, unless refreshing, and
 * drawLink for each link it keeps. A failed or refused query simply yields no links for that step.
 */
#include "cmdlib/LinkDiscovery.h"

#include "cmdlib/LibRoutines.h"
#include "cmdlib/ModuleState.h"
#include "platform/data/Ado.h"

#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLinks, "virmont.map.links")

namespace virmont {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString literal(const QString &text)
{
    // Puts single quotes around whatever SqlLiteralBody returns, so callers can paste the result
    // straight into a statement as a string literal.
    return QLatin1Char('\'') + SqlLiteralBody(text) + QLatin1Char('\'');
}

// A result read whole, its values as text (null counts as empty), its columns findable by name.
struct Rows {
    QStringList columns;
    QList<QStringList> rows;
    // Linear, case-insensitive search where the first match wins; -1 means the result has no such
    // column, and callers must check for it before indexing rows.
    int column(const QString &name) const
    {
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

// Nothing when there is no connection or the statement fails: discovery then finds no link there.
std::optional<Rows> readRows(const QString &sql)
{
    const std::optional<ado::Connection> &conn = Module().SharedConn;
    if (!conn)
        return std::nullopt;
    ado::Connection c = *conn;
    ado::Recordset rs = c.Execute(sql);
    // A connection error and a recordset that did not open both count as failure.
    if (!c.Errors().isEmpty() || rs.State() != ado::adStateOpen) {
        qCDebug(lcLinks) << "catalogue query refused";
        return std::nullopt;
    }
    Rows out;
    const ado::Fields flds = rs.Fields();
    for (int i = 0; i < flds.Count(); ++i)
        out.columns << flds.Item(i).Name();
    // Each row is stored in column order, so row.value(i) lines up with columns.at(i); callers
    // that read row.value(0) rely on the statement's select order.
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < flds.Count(); ++i)
            row << ado::ValueText(flds.Item(i).Value());
        out.rows << row;
    }
    // An error raised while stepping through the rows discards everything read so far, so no
    // partial result is returned.
    if (!rs.Error().isEmpty())
        return std::nullopt;
    rs.Close();
    return out;
}

void addBox(const LinkDiscoveryContext &ctx, const QString &name)
{
    // An unset callback is skipped, so a context may ask only for links or only for boxes.
    if (ctx.addBox)
        ctx.addBox(name);
}

void drawLink(const LinkDiscoveryContext &ctx, const QString &from, const QString &to)
{
    if (ctx.drawLink)
        ctx.drawLink(from, to);
}

// Calls between procedures; a row counts only when it is one of the map's objects.
void procedureLinks(const QString &name, bool relationsTo, const LinkDiscoveryContext &ctx)
{
    // The empty piece after the final CR LF does no harm, because usable rejects empty names.
    const QStringList objects = ctx.objectList.split(kCrLf);
    const auto usable = [&](const QString &r) { return !r.isEmpty() && objects.contains(r); };
    if (!relationsTo) {
        if (const auto rows = readRows(ProcedureCalleesSql(name)))
            for (const QStringList &row : rows->rows) {
                const QString r = row.value(0);
                if (!usable(r))
                    continue;
                addBox(ctx, r); // a callee gets its box even while refreshing
                // Both ends repeat the procedure name and add a role word. For P1 calling P2, the
                // link runs from "P1.P1 calls" to "P2.P2 called".
                drawLink(ctx, name + QLatin1Char('.') + name + QStringLiteral(" calls"),
                         r + QLatin1Char('.') + r + QStringLiteral(" called"));
            }
    }
    // Callers are read in both modes; each link runs from the caller's "calls" item to this
    // procedure's "called" item.
    if (const auto rows = readRows(ProcedureCallersSql(name)))
        for (const QStringList &row : rows->rows) {
            const QString r = row.value(0);
            if (!usable(r))
                continue;
            if (!ctx.refreshing)
                addBox(ctx, r);
            drawLink(ctx, r + QLatin1Char('.') + r + QStringLiteral(" calls"),
                     name + QLatin1Char('.') + name + QStringLiteral(" called"));
        }
}

void sqlServerKeys(const QString &name, const QString &field, bool relationsTo, const LinkDiscoveryContext &ctx)
{
    const auto rows = readRows(TableRefsSql(name));
    if (!rows)
        return;
    const int pkT = rows->column(QStringLiteral("PK_Table"));
    const int fkT = rows->column(QStringLiteral("FK_Table"));
    const int keyC = rows->column(QStringLiteral("cKeyCol1"));
    const int refC = rows->column(QStringLiteral("cRefCol1"));
    // If any of the four named columns is missing, no link is drawn at all.
    if (pkT < 0 || fkT < 0 || keyC < 0 || refC < 0)
        return;
    for (const QStringList &row : rows->rows) {
        const QString pk = row.value(pkT), fk = row.value(fkT), key = row.value(keyC), ref = row.value(refC);
        if (pk.isEmpty() || fk.isEmpty() || key.isEmpty() || ref.isEmpty())
            continue; // never borrow the previous row's values
        // Given a field, a row is kept only when that field is the referenced column on the
        // primary side (not in "Relations To") or the referencing column on the foreign side;
        // comparisons are case-sensitive. For example, with name Orders and field CustomerID, the
        // row PK_Table=Customers, FK_Table=Orders, cKeyCol1=CustomerID, cRefCol1=CustomerID passes
        // as refersOut.
        if (!field.isEmpty()) {
            const bool referredTo = !relationsTo && field == ref && name == pk;
            const bool refersOut = field == key && name == fk;
            if (!referredTo && !refersOut)
                continue;
        }
        if (!ctx.refreshing) {
            addBox(ctx, pk);
            addBox(ctx, fk);
        }
        // Links run from the referenced column to the referencing one: in the example, from
        // "Customers.CustomerID" to "Orders.CustomerID".
        drawLink(ctx, pk + QLatin1Char('.') + ref, fk + QLatin1Char('.') + key);
    }
}

QString literalList(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << literal(n);
    // An empty list gives an empty string, which is why callers check for emptiness before
    // building an IN (...) list.
    return out.join(QLatin1Char(','));
}

} // namespace

QString ProcedureCalleesSql(const QString &name)
{
    // Names of the objects the named object depends on: sysdepends rows whose id is the named
    // object, mapped through depid to sysobjects. The callers statement below reverses the join.
    return QStringLiteral("select distinct o1.name\r\nfrom sysobjects o1,sysdepends d3\r\nwhere o1.id=d3.depid\r\n"
                          "and d3.id=object_id(")
        + literal(name) + QLatin1Char(')');
}

QString ProcedureCallersSql(const QString &name)
{
    return QStringLiteral("select distinct o1.name\r\nfrom sysobjects o1,sysdepends d3\r\nwhere o1.id=d3.id\r\n"
                          "and d3.depid=object_id(")
        + literal(name) + QLatin1Char(')');
}

QString TableRefsSql(const QString &name)
{
    return QStringLiteral("exec sp_MStablerefs ") + literal(name) + QStringLiteral(",'actualtables', 'both', NULL");
}

void DiscoverLinks(const QString &title, const QString &field, const LinkDiscoveryContext &ctx)
{
    QString f = field;
    const bool relationsTo = f.startsWith(QChar(1));
    if (relationsTo)
        f.remove(0, 1);
    // The procedures flag takes precedence over isOracle; SQL Server keys are read only when
    // neither is set.
    if (ctx.procedures)
        procedureLinks(title, relationsTo, ctx);
    else if (ctx.isOracle)
        OracleLinks(title, QString(), ctx);
    else
        sqlServerKeys(title, f, relationsTo, ctx);
}

void OracleLinks(const QString &table, const QString &field, const LinkDiscoveryContext &ctx)
{
    QString f = field;
    const bool relationsTo = f.startsWith(QChar(1));
    if (relationsTo)
        f.remove(0, 1);
    QString ownerCond;
    QString t = table;
    // The last dot separates the owner from the table: "HR.EMP" adds an OWNER condition with the
    // quoted "HR" and searches for the bare name EMP. A name without a dot searches every owner.
    if (const qsizetype dot = table.lastIndexOf(QLatin1Char('.')); dot >= 0) {
        ownerCond = QStringLiteral(" AND OWNER=") + literal(table.left(dot));
        t = table.mid(dot + 1);
    }
    // "Relations To" keeps only the field's own reference: no key constraints, so nothing refers back.
    const QString types = relationsTo ? QStringLiteral("('R')") : QStringLiteral("('P','R')");
    QString sql;
    // Without a field, all of the table's constraints of the chosen types are read; with a field,
    // only the constraints that include that column.
    if (f.isEmpty())
        sql = QStringLiteral("SELECT CONSTRAINT_NAME, CONSTRAINT_TYPE, R_CONSTRAINT_NAME \r\n From ALL_CONSTRAINTS\r\n"
                             "where TABLE_NAME=")
            + literal(t) + QStringLiteral(" and CONSTRAINT_TYPE in ") + types + ownerCond;
    else
        sql = QStringLiteral("Select  CONSTRAINT_NAME, CONSTRAINT_TYPE,   R_CONSTRAINT_NAME\r\n from ALL_CONSTRAINTS\r\n"
                             "Where CONSTRAINT_NAME in (SELECT CONSTRAINT_NAME  From ALL_CONS_COLUMNS where\r\n"
                             " TABLE_NAME=")
            + literal(t) + QStringLiteral(" and COLUMN_NAME=") + literal(f) + QStringLiteral(")\r\nand CONSTRAINT_TYPE in ")
            + types + ownerCond;
    const auto cons = readRows(sql);
    if (!cons)
        return;

    QStringList keys, constraints, referenced;
    QList<QPair<QString, QString>> pairs; // (referenced constraint, referencing constraint)
    for (const QStringList &row : cons->rows) {
        const QString c = row.value(0), type = row.value(1), r = row.value(2);
        if (c.isEmpty())
            continue;
        // A primary key is added to keys once. Any other row that names a referenced constraint is
        // a foreign key, recorded as a pair from the constraint it points at to itself.
        if (type == QLatin1String("P")) {
            if (!keys.contains(c))
                keys << c;
        } else if (!r.isEmpty()) {
            constraints << c;
            if (!referenced.contains(r))
                referenced << r;
            pairs.append({r, c});
        }
    }
    // A second query fetches the foreign keys anywhere that point at this table's primary keys;
    // their pairs run from the key to the referencing constraint.
    if (!keys.isEmpty()) {
        const QString refSql = QStringLiteral("SELECT CONSTRAINT_NAME, CONSTRAINT_TYPE, R_CONSTRAINT_NAME \r\n"
                                              " From ALL_CONSTRAINTS\r\nwhere  CONSTRAINT_TYPE ='R' \r\n"
                                              "and  R_CONSTRAINT_NAME in (")
            + literalList(keys) + QLatin1Char(')');
        QStringList incoming;
        if (const auto refs = readRows(refSql))
            for (const QStringList &row : refs->rows)
                if (!row.value(0).isEmpty() && !row.value(2).isEmpty()) {
                    incoming << row.value(0);
                    pairs.append({row.value(2), row.value(0)});
                }
        constraints = keys + constraints + incoming;
    }
    // Every constraint named so far goes into one column query; duplicates only repeat values
    // inside the IN list.
    constraints += referenced;
    if (constraints.isEmpty())
        return;

    const auto cols = readRows(QStringLiteral("SELECT OWNER||'.'||TABLE_NAME,COLUMN_NAME,CONSTRAINT_NAME \r\n"
                                              " From ALL_CONS_COLUMNS\r\nwhere CONSTRAINT_NAME in (")
                               + literalList(constraints) + QLatin1Char(')'));
    if (!cols)
        return;
    // The first row of a constraint decides its column: a key of several columns links its first ones.
    QHash<QString, QPair<QString, QString>> place;
    QStringList tables;
    for (const QStringList &row : cols->rows) {
        const QString q = row.value(0), k = row.value(1), n = row.value(2);
        if (!place.contains(n))
            place.insert(n, {q, k});
        if (!tables.contains(q))
            tables << q;
    }
    std::optional<QStringList> chosen;
    // Up to three tables are drawn without asking. With more, the user must choose, and a missing
    // chooseTables callback cancels just as nullopt does.
    if (tables.size() > 3) {
        chosen = ctx.chooseTables ? ctx.chooseTables(tables) : std::optional<QStringList>();
        if (!chosen)
            return;
    }
    // Each pair becomes one link from the referenced constraint's first column to the referencing
    // constraint's first column, for example "HR.DEPT.DEPT_ID" to "HR.EMP.DEPT_ID".
    for (const auto &[r, c] : pairs) {
        if (!place.contains(r) || !place.contains(c))
            continue; // a constraint whose columns were not found
        const auto [a, aCol] = place.value(r);
        const auto [b, bCol] = place.value(c);
        // Once the user has chosen, both ends must be chosen tables or the table that was asked
        // about.
        if (chosen && !((chosen->contains(a) || a == table) && (chosen->contains(b) || b == table)))
            continue;
        if (!ctx.refreshing) {
            addBox(ctx, a);
            addBox(ctx, b);
        }
        drawLink(ctx, a + QLatin1Char('.') + aCol, b + QLatin1Char('.') + bCol);
    }
}

} // namespace virmont
