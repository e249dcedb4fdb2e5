/*
 * Rewrites a SQLite constraint failure raised by a DML statement into the message, number,
 * severity and state that SQL Server reports. describeConstraintError matches SQLite's error text:
 * NOT NULL and CHECK failures are worded from that text alone. UNIQUE and FOREIGN KEY failures
 * look up the key in the system tables, then use runProbe to find the row or the key at fault.
 * runProbe registers a SQL function, creates a temporary trigger inside a savepoint, steps the
 * failed statement once and rolls all of it back. Errors raised while describing are logged, not
 * passed on.
 */
#include "sampleserver/tsql/ConstraintErrors.h"
#include "sampleserver/tsql/Session.h"
#include "sampleserver/core/SqliteUtil.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <sqlite3.h>

Q_DECLARE_LOGGING_CATEGORY(lcEmbedded)

namespace embedded {

namespace {

// Name under which probeHit is registered, and the error text it stops the statement with; the
// probe's own catch swallows that error.
const char *kProbeFunction = "__probe_hit";
const char *kProbeError = "__probe_hit";

// What the probe saw: hit is set on its first call, and values hold the arguments of that call
// only.
struct Probe {
    bool hit = false;
    QVariantList values;
};

// The Probe comes from the user data given at registration in runProbe. Later calls record
// nothing, and every call raises an error so the statement stops at the first row the trigger
// fires for.
void probeHit(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *p = static_cast<Probe *>(sqlite3_user_data(ctx));
    if (!p->hit) {
        p->hit = true;
        for (int i = 0; i < argc; ++i)
            p->values.append(valueFromSqlite(argv[i]));
    }
    // Stop the statement at the first row at fault.
    sqlite3_result_error(ctx, kProbeError, -1);
}

QString actionWord(const DmlPlan &plan)
{
    return plan.action == DmlPlan::Insert ? QStringLiteral("INSERT")
           : plan.action == DmlPlan::Update ? QStringLiteral("UPDATE") : QStringLiteral("DELETE");
}

// The session is not consulted; "Orders" always becomes "dbo.Orders".
QString ownerName(Session &s, const QString &table)
{
    Q_UNUSED(s);
    return QStringLiteral("dbo.") + table;
}

// Runs the failed statement again with a temporary trigger that calls the probe function for the first row at
// fault; everything it did is rolled back.
Probe runProbe(Session &s, const DmlPlan &plan, const QList<QVariant> &binds, const QString &when,
               const QString &timing, const QString &arguments)
{
    // If registration fails, the returned probe is not hit, so callers give a message without a
    // key value, or with the first candidate key.
    Probe p;
    sqlite3 *db = s.db();
    if (sqlite3_create_function_v2(db, kProbeFunction, -1, SQLITE_UTF8, &p, &probeHit, nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return p;
    const QString trigger = QStringLiteral("__probe_trigger");
    // For example "BEFORE INSERT" or "AFTER DELETE".
    const QString event = timing + QLatin1Char(' ') + actionWord(plan);
    try {
        // The trigger and the statement's changes both happen after the savepoint, so ROLLBACK TO
        // undoes both, and RELEASE then ends the savepoint.
        s.exec(QStringLiteral("SAVEPOINT \"__probe\""));
        try {
            // SQLite triggers fire once per row, and the WHEN clause limits firing to rows that
            // break the constraint. The SELECT passes the chosen expressions to the probe
            // function.
            s.exec(QStringLiteral("CREATE TEMP TRIGGER %1 %2 ON %3.%4 WHEN %5 BEGIN SELECT %6(%7); END")
                       .arg(sqlIdent(trigger), event, sqlIdent(plan.schema), sqlIdent(plan.table), when,
                            QLatin1String(kProbeFunction), arguments));
            // The same SQL and binds as the statement that failed.
            SqlStatement st(db, plan.t.sql);
            st.bindAll(binds);
            st.step();
        } catch (const SqlError &) {
            // The probe's own stop, or the constraint again.
        }
        // Reached whether or not the step threw, because the inner catch takes both outcomes.
        s.exec(QStringLiteral("ROLLBACK TO \"__probe\""));
        s.exec(QStringLiteral("RELEASE \"__probe\""));
    } catch (const SqlError &e) {
        // A failure of the savepoint or of the rollback ends up here; the function is still
        // unregistered below.
        qCWarning(lcEmbedded) << "constraint probe failed:" << e.message;
    }
    // Registering the name with no function removes it, so the connection no longer holds a
    // pointer to the local Probe once it goes out of scope.
    sqlite3_create_function_v2(db, kProbeFunction, -1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    return p;
}

// Values are joined with ", ", and a NULL is written as <NULL>, so a two-part key holding 7 and
// NULL reads "7, <NULL>".
QString keyValueText(const QVariantList &values)
{
    QStringList parts;
    for (const QVariant &v : values)
        parts << (isNullValue(v) ? QStringLiteral("<NULL>") : valueText(v));
    return parts.join(QStringLiteral(", "));
}

// constraint is set when a PK or UQ object of sysobjects has the index's name, and primary when
// that object is a PK.
struct KeyIndex {
    QString name;
    bool constraint = false;
    bool primary = false;
    QStringList columns;
};

// The key constraints and unique indexes of a table, with their columns in key order.
QList<KeyIndex> uniqueKeys(Session &s, qint64 tableId)
{
    QList<KeyIndex> out;
    // A row qualifies when it backs a PK or UQ constraint or has bit 2 of its status set.
    const auto rows = s.query(QStringLiteral("SELECT i.indid, i.name, o.xtype FROM sysindexes i LEFT JOIN sysobjects o ON "
                                             "o.parent_obj = i.id AND o.name = i.name AND o.xtype IN ('PK', 'UQ') WHERE "
                                             "i.id = ? AND i.indid BETWEEN 1 AND 250 AND (o.id IS NOT NULL OR (i.status & 2) "
                                             "<> 0)"),
                              {tableId});
    for (const auto &r : rows) {
        KeyIndex k;
        k.name = r[1].toString();
        const QString xtype = r[2].toString().trimmed();
        k.constraint = !xtype.isEmpty();
        k.primary = xtype == QLatin1String("PK");
        // Columns come in keyno order, so the reported key value follows the key's order.
        for (const auto &c : s.query(QStringLiteral("SELECT c.name FROM sysindexkeys k JOIN syscolumns c ON c.id = k.id AND "
                                                    "c.colid = k.colid WHERE k.id = ? AND k.indid = ? ORDER BY k.keyno"),
                                     {tableId, r[0]}))
            k.columns << c[0].toString();
        out.append(k);
    }
    return out;
}

// Order and case do not matter: (Id, Code) equals (code, id).
bool sameColumns(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (const QString &x : a)
        if (!b.contains(x, Qt::CaseInsensitive))
            return false;
    return true;
}

void describeUnique(Session &s, const DmlPlan &plan, const QList<QVariant> &binds, const QStringList &columns,
                    SqlError &e)
{
    // If the table is not found, e keeps SQLite's wording.
    const ObjectRow table = s.objectByName(plan.table, plan.schema);
    if (!table.valid())
        return;
    KeyIndex key;
    // The first key whose columns are the ones SQLite named is the one reported.
    for (const KeyIndex &k : uniqueKeys(s, table.id))
        if (sameColumns(k.columns, columns)) {
            key = k;
            break;
        }
    if (key.name.isEmpty())
        return;
    // The key value at fault: the first row whose key another row already holds.
    QStringList match, args;
    // For a key on Id and Code, the condition matches a stored row equal on both columns to the
    // new row, and the probe receives the new Id and Code.
    for (const QString &c : key.columns) {
        match << QStringLiteral("t.%1 = NEW.%1").arg(sqlIdent(c));
        args << QStringLiteral("NEW.") + sqlIdent(c);
    }
    // On UPDATE the row being changed is excluded by rowid, since it would otherwise match its own
    // key. The trigger runs BEFORE the change, so any match is a row that already holds the key.
    const QString when = QStringLiteral("EXISTS (SELECT 1 FROM %1.%2 t WHERE %3%4)")
                             .arg(sqlIdent(plan.schema), sqlIdent(plan.table), match.join(QStringLiteral(" AND ")),
                                  plan.action == DmlPlan::Update ? QStringLiteral(" AND t.rowid <> OLD.rowid") : QString());
    const Probe p = runProbe(s, plan, binds, when, QStringLiteral("BEFORE"), args.join(QStringLiteral(", ")));
    const QString value = p.hit ? QStringLiteral(" The duplicate key value is (%1).").arg(keyValueText(p.values)) : QString();
    const QString object = ownerName(s, table.name);
    // A PK or UQ constraint is reported as error 2627, and a plain unique index as 2601; both use
    // severity 14 and state 1.
    if (key.constraint) {
        e.message = QStringLiteral("Violation of %1 constraint '%2'. Cannot insert duplicate key in object '%3'.%4")
                        .arg(key.primary ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE KEY"), key.name,
                             object, value);
        e.number = 2627;
    } else {
        e.message = QStringLiteral("Cannot insert duplicate key row in object '%1' with unique index '%2'.%3")
                        .arg(object, key.name, value);
        e.number = 2601;
    }
    e.severity = 14;
    e.state = 1;
}

struct ForeignKey {
    QString name;
    QString child, parent;           // table names
    QStringList childCols, parentCols;
    bool cascadeDelete = false, cascadeUpdate = false;
};

QList<ForeignKey> foreignKeys(Session &s, const QString &condition, qint64 tableId)
{
    QList<ForeignKey> out;
    // condition is the sysforeignkeys column to match: fkeyid finds keys where the table is the
    // child, rkeyid where it is the parent. A key without an __objinfo row reads as not cascading.
    const auto fks = s.query(QStringLiteral("SELECT DISTINCT o.id, o.name, i.fk_delete, i.fk_update FROM sysforeignkeys k "
                                            "JOIN sysobjects o ON o.id = k.constid LEFT JOIN __objinfo i ON i.id = o.id "
                                            "WHERE k.%1 = ? ORDER BY o.id").arg(condition),
                             {tableId});
    for (const auto &f : fks) {
        ForeignKey fk;
        fk.name = f[1].toString();
        fk.cascadeDelete = f[2].toString() == QLatin1String("CASCADE");
        fk.cascadeUpdate = f[3].toString() == QLatin1String("CASCADE");
        // Child and parent columns are appended in pairs in keyno order, so childCols[i] refers to
        // parentCols[i].
        for (const auto &r : s.query(QStringLiteral("SELECT fo.name, c1.name, ro.name, c2.name FROM sysforeignkeys k JOIN "
                                                    "sysobjects fo ON fo.id = k.fkeyid JOIN syscolumns c1 ON c1.id = "
                                                    "k.fkeyid AND c1.colid = k.fkey JOIN sysobjects ro ON ro.id = k.rkeyid "
                                                    "JOIN syscolumns c2 ON c2.id = k.rkeyid AND c2.colid = k.rkey WHERE "
                                                    "k.constid = ? AND c1.number = 0 AND c2.number = 0 ORDER BY k.keyno"),
                                     {f[0]})) {
            fk.child = r[0].toString();
            fk.childCols << r[1].toString();
            fk.parent = r[2].toString();
            fk.parentCols << r[3].toString();
        }
        // Keys for which the join found no columns are left out.
        if (!fk.childCols.isEmpty())
            out.append(fk);
    }
    return out;
}

// The condition under which a row of the statement breaks fk: a child row without its parent, or a parent row
// that children still point to.
QString brokenWhen(const ForeignKey &fk, bool childSide)
{
    QStringList match, present;
    // A child row breaks the key only when all its key columns are non-NULL and no parent row has
    // those values; one NULL column satisfies the key.
    if (childSide) {
        for (int i = 0; i < fk.childCols.size(); ++i) {
            match << QStringLiteral("p.%1 = NEW.%2").arg(sqlIdent(fk.parentCols[i]), sqlIdent(fk.childCols[i]));
            present << QStringLiteral("NEW.%1 IS NOT NULL").arg(sqlIdent(fk.childCols[i]));
        }
        return QStringLiteral("(%1 AND NOT EXISTS (SELECT 1 FROM main.%2 p WHERE %3))")
            .arg(present.join(QStringLiteral(" AND ")), sqlIdent(fk.parent), match.join(QStringLiteral(" AND ")));
    }
    // A parent row breaks the key when a child row still holds its old key values.
    for (int i = 0; i < fk.childCols.size(); ++i)
        match << QStringLiteral("c.%1 = OLD.%2").arg(sqlIdent(fk.childCols[i]), sqlIdent(fk.parentCols[i]));
    return QStringLiteral("EXISTS (SELECT 1 FROM main.%1 c WHERE %2)")
        .arg(sqlIdent(fk.child), match.join(QStringLiteral(" AND ")));
}

void describeForeignKey(Session &s, const DmlPlan &plan, const QList<QVariant> &binds, SqlError &e)
{
    const ObjectRow table = s.objectByName(plan.table, plan.schema);
    if (!table.valid())
        return;
    // Candidates with the side of the key the statement's rows are on.
    QList<QPair<ForeignKey, bool>> candidates;
    // Inserts and updates can break a key as the child. Updates and deletes can break one as the
    // parent, except where that action cascades.
    if (plan.action != DmlPlan::Delete)
        for (const ForeignKey &fk : foreignKeys(s, QStringLiteral("fkeyid"), table.id))
            candidates.append({fk, true});
    if (plan.action != DmlPlan::Insert)
        for (const ForeignKey &fk : foreignKeys(s, QStringLiteral("rkeyid"), table.id))
            if (!(plan.action == DmlPlan::Delete ? fk.cascadeDelete : fk.cascadeUpdate))
                candidates.append({fk, false});
    if (candidates.isEmpty())
        return;
    int found = 0;
    // With a single candidate no probe is run. Otherwise the CASE gives the index of the first
    // broken candidate, qBound keeps it in range, and a probe that is not hit leaves index 0.
    if (candidates.size() > 1) {
        // Which key: the probe reports the index of the first one a row breaks.
        QString which = QStringLiteral("CASE");
        QStringList any;
        for (int i = 0; i < candidates.size(); ++i) {
            const QString w = brokenWhen(candidates[i].first, candidates[i].second);
            which += QStringLiteral(" WHEN %1 THEN %2").arg(w).arg(i);
            any << w;
        }
        which += QStringLiteral(" END");
        const Probe p = runProbe(s, plan, binds, any.join(QStringLiteral(" OR ")), QStringLiteral("AFTER"), which);
        if (p.hit)
            found = qBound(0, p.values.value(0).toInt(), int(candidates.size()) - 1);
    }
    const ForeignKey &fk = candidates[found].first;
    const bool childSide = candidates[found].second;
    // On the child side the parent table and its first key column are named with FOREIGN KEY; on
    // the parent side the child table and its first column are named with REFERENCE. Error 547,
    // severity 16.
    e.message = QStringLiteral("The %1 statement conflicted with the %2 constraint \"%3\". The conflict occurred in "
                               "database \"%4\", table \"%5\", column '%6'.")
                    .arg(actionWord(plan), childSide ? QStringLiteral("FOREIGN KEY") : QStringLiteral("REFERENCE"),
                         fk.name, s.currentDatabase(), ownerName(s, childSide ? fk.parent : fk.child),
                         childSide ? fk.parentCols.first() : fk.childCols.first());
    e.number = 547;
    e.severity = 16;
    e.state = 0;
}

} // namespace

void describeConstraintError(Session &s, const DmlPlan &plan, const QList<QVariant> &binds, SqlError &e)
{
    // A UNIQUE failure lists "table.column" parts separated by ", ", and section keeps only the
    // part after the last dot. The NOT NULL pattern takes the column after the table, and the
    // CHECK pattern takes whatever follows the colon as the constraint name.
    static const QRegularExpression unique(QStringLiteral(R"(^UNIQUE constraint failed: (.+)$)"));
    static const QRegularExpression notNull(QStringLiteral(R"(^NOT NULL constraint failed: [^.]+\.(.+)$)"));
    static const QRegularExpression check(QStringLiteral(R"(^CHECK constraint failed: (.+)$)"));
    const QString &raw = e.detail;
    QRegularExpressionMatch m;
    try {
        if ((m = unique.match(raw)).hasMatch()) {
            QStringList columns;
            for (const QString &c : m.captured(1).split(QStringLiteral(", ")))
                columns << c.section(QLatin1Char('.'), -1);
            describeUnique(s, plan, binds, columns, e);
        } else if ((m = notNull.match(raw)).hasMatch()) {
            // The target's name is preferred over the plan's table when the plan has one.
            const QString table = plan.target.name.isEmpty() ? plan.table : plan.target.name;
            e.message = QStringLiteral("Cannot insert the value NULL into column '%1', table '%2.dbo.%3'; column does "
                                       "not allow nulls. %4 fails.")
                            .arg(m.captured(1), s.currentDatabase(), table, actionWord(plan));
        } else if ((m = check.match(raw)).hasMatch()) {
            e.message = QStringLiteral("The %1 statement conflicted with the CHECK constraint \"%2\". The conflict "
                                       "occurred in database \"%3\", table \"%4\".")
                            .arg(actionWord(plan), m.captured(1), s.currentDatabase(), ownerName(s, plan.table));
        } else if (raw.startsWith(QLatin1String("FOREIGN KEY constraint failed"))) {
            describeForeignKey(s, plan, binds, e);
        }
    } catch (const SqlError &inner) {
        qCWarning(lcEmbedded) << "cannot describe a constraint failure:" << inner.message;
    }
}

} // namespace embedded
