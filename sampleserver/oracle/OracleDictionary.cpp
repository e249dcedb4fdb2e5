/*
 * Keeps an Oracle data dictionary on top of SQLite. For each schema it creates tables recording
 * constraints, their columns, triggers, arguments and view texts. It builds TEMP views ALL_… and
 * USER_… that join every owner's rows by UNION ALL. The add, drop, record and forget methods keep
 * those tables in step with DDL, and enforce adds unique indexes and RAISE triggers for
 * constraints added to existing tables. m_owners and m_schemas are parallel lists, entry i of one
 * belonging to entry i of the other.
 */
#include "sampleserver/oracle/OracleDictionary.h"
#include "sampleserver/oracle/OracleRewrite.h"
#include "sampleserver/oracle/OracleNames.h"
#include "sampleserver/oracle/OracleSequences.h"
#include "sampleserver/oracle/OracleTokens.h"
#include "sampleserver/core/SqlQuote.h"
#include "sampleserver/core/SqliteRun.h"

#include <algorithm>
#include <sqlite3.h>

namespace oracle {

namespace {

// Names starting with TALVO$ are left out of the TABLES, TAB_COLUMNS and OBJECTS views by their
// NOT LIKE 'TALVO$%' tests.
constexpr auto kConstraints = "TALVO$CONSTRAINTS";
constexpr auto kConsColumns = "TALVO$CONS_COLUMNS";
constexpr auto kTriggers = "TALVO$TRIGGERS";
constexpr auto kArguments = "TALVO$ARGUMENTS";
constexpr auto kViews = "TALVO$VIEWS";


// The first value of the first row, or an invalid QVariant.
QVariant scalar(sqlite3 *db, const QString &sql, const QVariantList &binds, QString *err = nullptr)
{
    QList<QVariantList> rows;
    const QString e = embedded::Run(db, sql, binds, &rows);
    if (err)
        *err = e;
    // Both no row and an empty row give an invalid QVariant; callers test isValid() to ask whether
    // a row exists.
    return rows.isEmpty() || rows[0].isEmpty() ? QVariant() : rows[0][0];
}

// Empty strings are stored as SQL NULL rather than as "".
QVariant orNull(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }

} // namespace

Dictionary::Dictionary(sqlite3 *db, const QStringList &owners, const QStringList &schemas, const QString &login)
    : m_db(db), m_owners(owners), m_schemas(schemas), m_login(login)
{
}

QString Dictionary::table(const QString &schema, const char *name) const
{
    return embedded::sqlIdent(schema) + QLatin1Char('.') + QLatin1String(name);
}

QString Dictionary::schemaOf(const QString &owner) const
{
    // An owner not in m_owners gives an empty schema. addConstraints, dropConstraint and dropUnit
    // report that as ORA-01918, and resolveReference reports it as ORA-00942.
    const qsizetype i = m_owners.indexOf(ownerOf(owner));
    return i < 0 ? QString() : m_schemas[i];
}

QString Dictionary::setUp()
{
    QStringList setup;
    for (const QString &schema : m_schemas) {
        // DUAL is a one-row view in every schema; the dictionary views leave it out by name.
        setup << QStringLiteral("CREATE VIEW IF NOT EXISTS %1.DUAL AS SELECT 'X' AS DUMMY").arg(embedded::sqlIdent(schema));
        // The source table keeps one row per line of each unit, keyed on name, type and line.
        setup << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (NAME TEXT NOT NULL, TYPE TEXT NOT NULL, LINE INTEGER NOT "
                                "NULL, TEXT TEXT, PRIMARY KEY (NAME, TYPE, LINE))").arg(table(schema, kSourceTable));
        setup << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (CONSTRAINT_NAME TEXT PRIMARY KEY, CONSTRAINT_TYPE TEXT NOT "
                                "NULL, TABLE_NAME TEXT NOT NULL, SEARCH_CONDITION TEXT, R_OWNER TEXT, R_CONSTRAINT_NAME TEXT, "
                                "DELETE_RULE TEXT, GENERATED TEXT NOT NULL, INDEX_NAME TEXT)").arg(table(schema, kConstraints));
        setup << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (CONSTRAINT_NAME TEXT NOT NULL, TABLE_NAME TEXT NOT NULL, "
                                "COLUMN_NAME TEXT NOT NULL, POSITION INTEGER)").arg(table(schema, kConsColumns));
        setup << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (TRIGGER_NAME TEXT PRIMARY KEY, TRIGGER_TYPE TEXT, "
                                "TRIGGERING_EVENT TEXT, TABLE_OWNER TEXT, BASE_OBJECT_TYPE TEXT, TABLE_NAME TEXT, "
                                "REFERENCING_NAMES TEXT, WHEN_CLAUSE TEXT, STATUS TEXT, DESCRIPTION TEXT, TRIGGER_BODY "
                                "TEXT)").arg(table(schema, kTriggers));
        setup << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (OBJECT_NAME TEXT NOT NULL, PACKAGE_NAME TEXT, OVERLOAD TEXT, "
                                "ARGUMENT_NAME TEXT, POSITION INTEGER NOT NULL, SEQUENCE INTEGER NOT NULL, DATA_TYPE TEXT, "
                                "IN_OUT TEXT, DEFAULTED TEXT)").arg(table(schema, kArguments));
        setup << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (VIEW_NAME TEXT PRIMARY KEY, TEXT TEXT)").arg(table(schema, kViews));
    }
    for (const QString &schema : m_schemas) {
        // Any failure ends setUp at once with that error text, and no later statement runs.
        const QString err = SetUpSequenceTable(m_db, schema);
        if (!err.isEmpty())
            return err;
    }
    // The views read the tables, so that these come first.
    for (const QStringList &batch : {setup, views()})
        for (const QString &sql : batch) {
            const QString err = embedded::Run(m_db, sql);
            if (!err.isEmpty())
                return err;
        }
    return {};
}

QStringList Dictionary::views() const
{
    QStringList users, tables, columns, views, sequences, objects, source, constraints, consColumns, triggers, arguments,
        indexes;
    // Each dictionary view gets one SELECT per owner, all joined by UNION ALL below.
    for (qsizetype i = 0; i < m_owners.size(); ++i) {
        const QString o = embedded::sqlString(m_owners[i]);
        const QString &schema = m_schemas[i];
        const QString m = embedded::sqlIdent(schema) + QStringLiteral(".sqlite_master");
        const QString seq = table(schema, kSequenceTable);
        const QString src = table(schema, kSourceTable);
        users << QStringLiteral("SELECT %1 AS USERNAME").arg(o);
        source << QStringLiteral("SELECT %1 AS OWNER, NAME, TYPE, LINE, TEXT FROM %2").arg(o, src);
        // Only user tables are listed, without SQLite's own tables, the TALVO$ tables and DUAL.
        tables << QStringLiteral("SELECT %1 AS OWNER, name AS TABLE_NAME FROM %2 WHERE type = 'table' AND name "
                                 "NOT LIKE 'sqlite\\_%%' ESCAPE '\\' AND name NOT LIKE 'TALVO$%%' AND name <> 'DUAL'").arg(o, m);
        // COLUMN_ID is SQLite's zero-based cid plus one. NULLABLE is 'N' for a NOT NULL or primary
        // key column and 'Y' otherwise.
        columns << QStringLiteral("SELECT %1 AS OWNER, t.name AS TABLE_NAME, c.name AS COLUMN_NAME, ORA$COLUMN_SIZE(c.type, 'TYPE') AS DATA_TYPE, ORA$COLUMN_SIZE(c.type, 'LENGTH') AS DATA_LENGTH, ORA$COLUMN_SIZE(c.type, "
                                  "'PRECISION') AS DATA_PRECISION, ORA$COLUMN_SIZE(c.type, 'SCALE') AS DATA_SCALE, "
                                  "c.cid + 1 AS COLUMN_ID, CASE WHEN c.\"notnull\" OR c.pk THEN 'N' ELSE 'Y' END AS "
                                  "NULLABLE, ORA$COLUMN_SIZE(c.type, 'CHAR') AS CHAR_LENGTH, ORA$COLUMN_SIZE(c.type, 'USED') AS CHAR_USED FROM %2 t, pragma_table_info(t.name, %3) c WHERE t.type IN "
                                  "('table', 'view') AND t.name NOT LIKE 'TALVO$%%' AND t.name <> 'DUAL'")
                       .arg(o, m, embedded::sqlString(schema));
        // The text recorded by recordView is preferred, and SQLite's stored CREATE VIEW text is
        // the fallback. TEXT_LENGTH measures the same text.
        views << QStringLiteral("SELECT %1 AS OWNER, m.name AS VIEW_NAME, length(COALESCE(v.TEXT, m.sql)) AS TEXT_LENGTH, "
                                "COALESCE(v.TEXT, m.sql) AS TEXT FROM %2 m LEFT JOIN %3 v ON v.VIEW_NAME = m.name WHERE "
                                "m.type = 'view' AND m.name <> 'DUAL'").arg(o, m, table(schema, kViews));
        sequences << QStringLiteral("SELECT %1 AS SEQUENCE_OWNER, %2 FROM %3").arg(o, SequenceDictionaryColumns(), seq);
        // Objects come from four places: sqlite_master, the sequence table, the stored units
        // (DISTINCT, since source has one row per line) and the index names recorded for keys.
        objects << QStringLiteral("SELECT %1 AS OWNER, name AS OBJECT_NAME, upper(type) AS OBJECT_TYPE, 'VALID' AS "
                                  "STATUS FROM %2 WHERE type IN ('table', 'view', 'trigger', 'index') AND name NOT "
                                  "LIKE 'sqlite\\_%%' ESCAPE '\\' AND name NOT LIKE 'TALVO$%%' AND name <> 'DUAL' UNION ALL SELECT %1, SEQUENCE_NAME, "
                                  "'SEQUENCE', 'VALID' FROM %3 UNION ALL SELECT DISTINCT %1, NAME, TYPE, 'VALID' FROM %4 UNION ALL "
                                  "SELECT %1, INDEX_NAME, 'INDEX', 'VALID' FROM %5 WHERE INDEX_NAME IS NOT NULL")
                       .arg(o, m, seq, src, table(schema, kConstraints));
        // A key's index is named as its constraint, as Oracle names the index it makes for it.
        indexes << QStringLiteral("SELECT %1 AS OWNER, INDEX_NAME, 'NORMAL' AS INDEX_TYPE, %1 AS TABLE_OWNER, TABLE_NAME, "
                                  "'TABLE' AS TABLE_TYPE, 'UNIQUE' AS UNIQUENESS, 'VALID' AS STATUS FROM %2 WHERE INDEX_NAME IS "
                                  "NOT NULL UNION ALL SELECT %1, i.name, 'NORMAL', %1, i.tbl_name, 'TABLE', CASE WHEN i.sql LIKE "
                                  "'CREATE UNIQUE%%' THEN 'UNIQUE' ELSE 'NONUNIQUE' END, 'VALID' FROM %3 i WHERE i.type = 'index' "
                                  "AND i.sql IS NOT NULL AND i.name NOT LIKE 'TALVO$%%'")
                       .arg(o, table(schema, kConstraints), m);
        // Status, deferrability and validation are fixed texts; only the name, type, table,
        // condition, reference, delete rule, GENERATED and index columns come from the recorded
        // rows.
        constraints << QStringLiteral("SELECT %1 AS OWNER, CONSTRAINT_NAME, CONSTRAINT_TYPE, TABLE_NAME, SEARCH_CONDITION, "
                                      "R_OWNER, R_CONSTRAINT_NAME, DELETE_RULE, 'ENABLED' AS STATUS, "
                                      "'NOT DEFERRABLE' AS \"DEFERRABLE\", 'IMMEDIATE' AS \"DEFERRED\", 'VALIDATED' AS VALIDATED, GENERATED, INDEX_NAME "
                                      "FROM %2").arg(o, table(schema, kConstraints));
        consColumns << QStringLiteral("SELECT %1 AS OWNER, CONSTRAINT_NAME, TABLE_NAME, COLUMN_NAME, POSITION FROM %2")
                           .arg(o, table(schema, kConsColumns));
        triggers << QStringLiteral("SELECT %1 AS OWNER, TRIGGER_NAME, TRIGGER_TYPE, TRIGGERING_EVENT, TABLE_OWNER, "
                                   "BASE_OBJECT_TYPE, TABLE_NAME, NULL AS COLUMN_NAME, REFERENCING_NAMES, WHEN_CLAUSE, STATUS, "
                                   "DESCRIPTION, 'PL/SQL' AS ACTION_TYPE, TRIGGER_BODY FROM %2").arg(o, table(schema, kTriggers));
        arguments << QStringLiteral("SELECT %1 AS OWNER, OBJECT_NAME, PACKAGE_NAME, OVERLOAD, ARGUMENT_NAME, POSITION, "
                                    "SEQUENCE, 0 AS DATA_LEVEL, DATA_TYPE, DEFAULTED, IN_OUT FROM %2")
                         .arg(o, table(schema, kArguments));
    }
    const QString union_ = QStringLiteral(" UNION ALL ");
    const QString me = embedded::sqlString(m_login);
    // ownerColumn names the column that the USER_ view filters on; it differs for USERS and
    // SEQUENCES.
    const struct {
        const char *name;
        QString body;
        const char *ownerColumn;
    } all[] = {
        {"USERS", users.join(union_), "USERNAME"},
        {"TABLES", tables.join(union_), "OWNER"},
        {"TAB_COLUMNS", columns.join(union_), "OWNER"},
        {"VIEWS", views.join(union_), "OWNER"},
        {"SEQUENCES", sequences.join(union_), "SEQUENCE_OWNER"},
        {"OBJECTS", objects.join(union_), "OWNER"},
        {"SOURCE", source.join(union_), "OWNER"},
        {"CONSTRAINTS", constraints.join(union_), "OWNER"},
        {"CONS_COLUMNS", consColumns.join(union_), "OWNER"},
        {"TRIGGERS", triggers.join(union_), "OWNER"},
        {"ARGUMENTS", arguments.join(union_), "OWNER"},
        {"INDEXES", indexes.join(union_), "OWNER"},
        // Units are kept as written and never compiled, so every one is valid and none has errors.
        {"ERRORS", QStringLiteral("SELECT NULL AS OWNER, NULL AS NAME, NULL AS TYPE, NULL AS SEQUENCE, NULL AS LINE, "
                                  "NULL AS POSITION, NULL AS TEXT, NULL AS ATTRIBUTE, NULL AS MESSAGE_NUMBER WHERE 0"),
         "OWNER"},
    };
    QStringList out;
    for (const auto &v : all) {
        // USER_TABLES, for example, is ALL_TABLES restricted to rows whose OWNER equals the login,
        // compared with what shownNames makes of the owner column.
        out << QStringLiteral("CREATE TEMP VIEW ALL_%1 AS %2").arg(QLatin1String(v.name), shownNames(v.body));
        out << QStringLiteral("CREATE TEMP VIEW USER_%1 AS SELECT * FROM ALL_%1 WHERE %2 = %3")
                   .arg(QLatin1String(v.name), QLatin1String(v.ownerColumn), me);
    }
    return out;
}

// A dictionary view's query with its names as written: the columns OWNER, NAME and …_NAME are stored names.
QString Dictionary::shownNames(const QString &body) const
{
    sqlite3_stmt *st = nullptr;
    const QByteArray text = body.toUtf8();
    // The body is prepared only to learn its column names. On a failed prepare it is returned
    // untouched.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return body;  // creating the view reports the error
    }
    QStringList columns;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(st, i));
        const QString column = embedded::sqlIdent(name);
        // NAME, columns ending in _NAME and columns ending in OWNER (TABLE_OWNER, R_OWNER, …) are
        // wrapped by ShownNameSql and keep their names through AS. USERNAME matches neither test
        // and passes as is.
        columns << (name == QLatin1String("NAME") || name.endsWith(QLatin1String("_NAME")) || name.endsWith(QLatin1String("OWNER"))
                        ? ShownNameSql(column) + QLatin1String(" AS ") + column
                        : column);
    }
    sqlite3_finalize(st);
    return QStringLiteral("SELECT %1 FROM (%2)").arg(columns.join(QLatin1String(", ")), body);
}

QString Dictionary::constraintName(const QString &, const Constraint &c)
{
    if (!c.name.isEmpty())
        return c.name;
    // SYS_C and seven digits, the next free in the whole server, as Oracle's are.
    qint64 last = 0;
    // The highest SYS_C number is taken over all schemas, so generated names are unique across the
    // server. substr from 6 skips the five characters of "SYS_C". With no such name, MAX is NULL
    // and read as 0.
    for (const QString &schema : m_schemas)
        last = qMax(last, scalar(m_db, QStringLiteral("SELECT MAX(CAST(substr(CONSTRAINT_NAME, 6) AS INTEGER)) FROM %1 "
                                                      "WHERE CONSTRAINT_NAME GLOB 'SYS_C[0-9]*'").arg(table(schema, kConstraints)),
                                  {}).toLongLong());
    // The number is zero-padded to at least seven digits: a highest SYS_C0000041 gives
    // SYS_C0000042, and an empty dictionary gives SYS_C0000001.
    return QStringLiteral("SYS_C%1").arg(last + 1, 7, 10, QLatin1Char('0'));
}

// The key a foreign key refers to: the primary key of the table named, or its key on the columns named, among
// the keys recorded and those of the same statement.
QString Dictionary::resolveReference(const QString &owner, Constraint *c, const QList<Constraint> &pending, QString *refName)
{
    // An empty refOwner means the referring table's own owner.
    const QString refOwner = c->refOwner.isEmpty() ? ownerOf(owner) : c->refOwner;
    const QString schema = schemaOf(refOwner);
    const QString noTable = QStringLiteral("ORA-00942: table or view does not exist");
    if (schema.isEmpty())
        return noTable;
    // The owner is written back, so that the row inserted later records it even when the DDL left
    // it out.
    c->refOwner = refOwner;
    // A key of the same statement counts only for a reference to the same owner and the same
    // table. With no columns named it must be a primary key; otherwise its column list must equal
    // the referenced one, order included.
    for (const Constraint &p : pending)
        if (ownerOf(owner) == refOwner && (p.type == QLatin1Char('P') || p.type == QLatin1Char('U')) &&
            (c->refColumns.isEmpty() ? p.type == QLatin1Char('P') : p.columns == c->refColumns) && !p.name.isEmpty() &&
            p.refTable == c->refTable) {
            *refName = p.name;
            return {};
        }
    QList<QVariantList> keys;
    // Each P or U key of the referenced table comes back with its columns joined by '|', read from
    // the POSITION-ordered subquery.
    embedded::Run(m_db, QStringLiteral("SELECT k.CONSTRAINT_NAME, k.CONSTRAINT_TYPE, group_concat(c.COLUMN_NAME, '|') FROM (SELECT * "
                             "FROM %1 WHERE TABLE_NAME = ?1 AND CONSTRAINT_TYPE IN ('P', 'U')) k JOIN (SELECT * FROM %2 "
                             "ORDER BY POSITION) c ON c.CONSTRAINT_NAME = k.CONSTRAINT_NAME GROUP BY k.CONSTRAINT_NAME")
                  .arg(table(schema, kConstraints), table(schema, kConsColumns)),
        {c->refTable}, &keys);
    for (const QVariantList &k : keys) {
        const QStringList columns = k[2].toString().split(QLatin1Char('|'));
        // Column lists compare in order, so a reference to (A, B) does not find a key on (B, A).
        if (c->refColumns.isEmpty() ? k[1].toString() == QLatin1String("P") : columns == c->refColumns) {
            // The count also holds when the key is found implicitly: a one-column foreign key
            // against a two-column primary key gives ORA-02256.
            if (columns.size() != c->columns.size())
                return QStringLiteral("ORA-02256: number of referencing columns must match referenced columns");
            *refName = k[0].toString();
            return {};
        }
    }
    const QVariant exists = scalar(m_db, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?1")
                                             .arg(embedded::sqlIdent(schema)), {c->refTable});
    // ORA-02270 means the table exists but has no matching key; otherwise the table itself is
    // missing.
    return exists.isValid() ? QStringLiteral("ORA-02270: no matching unique or primary key for this column-list") : noTable;
}

QString Dictionary::addConstraints(const QString &owner, const QString &tableName, QList<Constraint> constraints, bool enforce)
{
    const QString schema = schemaOf(owner);
    if (schema.isEmpty())
        return QStringLiteral("ORA-01918: user '%1' does not exist").arg(owner);
    // Keys first, so that a foreign key may refer to a key of the same statement.
    std::stable_sort(constraints.begin(), constraints.end(), [](const Constraint &a, const Constraint &b) {
        // P ranks 0, U 1, C 2 and R 3, so keys precede the foreign keys that may use them. Because
        // the sort is stable, constraints of one type keep their written order.
        auto rank = [](QChar t) { return t == QLatin1Char('P') ? 0 : t == QLatin1Char('U') ? 1 : t == QLatin1Char('C') ? 2 : 3; };
        return rank(a.type) < rank(b.type);
    });
    QList<Constraint> done;
    for (Constraint c : constraints) {
        // Whether the name was generated must be read before constraintName fills it in.
        const bool generated = c.name.isEmpty();
        c.name = constraintName(schema, c);
        // A name already present is looked for only in this owner's schema, while constraintName
        // numbers over all schemas.
        if (scalar(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE CONSTRAINT_NAME = ?1").arg(table(schema, kConstraints)),
                   {c.name}).isValid())
            return QStringLiteral("ORA-02264: name already used by an existing constraint");
        // A second primary key is refused whether it is recorded already or came earlier in this
        // same call.
        if (c.type == QLatin1Char('P') &&
            (scalar(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE TABLE_NAME = ?1 AND CONSTRAINT_TYPE = 'P'")
                              .arg(table(schema, kConstraints)), {tableName}).isValid() ||
             std::any_of(done.begin(), done.end(), [](const Constraint &d) { return d.type == QLatin1Char('P'); })))
            return QStringLiteral("ORA-02260: table can have only one primary key");
        QString refName;
        if (c.type == QLatin1Char('R')) {
            // resolveReference matches pending keys by refTable, so these copies let a foreign key
            // find only this table's own new keys.
            QList<Constraint> mine = done;
            for (Constraint &m : mine)
                m.refTable = tableName;  // a key of this table, for a reference to itself
            const QString err = resolveReference(owner, &c, mine, &refName);
            if (!err.isEmpty())
                return err;
        }
        // With enforce false the constraint is only recorded. With it true, existing rows are
        // checked first and, for keys and checks, an index or triggers are added.
        if (enforce) {
            const QString err = this->enforce(schema, ownerOf(owner), tableName, c);
            if (!err.isEmpty())
                return err;
        }
        const bool keyed = c.type == QLatin1Char('P') || c.type == QLatin1Char('U');
        // The values follow the table's column order. R_OWNER and DELETE_RULE are set only for
        // foreign keys, GENERATED tells generated names from user names, and INDEX_NAME is the
        // key's own name for P and U.
        QString err = embedded::Run(m_db, QStringLiteral("INSERT INTO %1 VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)").arg(table(schema, kConstraints)),
                          {c.name, QString(c.type), tableName, orNull(c.condition),
                           c.type == QLatin1Char('R') ? QVariant(c.refOwner) : QVariant(), orNull(refName),
                           c.type == QLatin1Char('R') ? QVariant(c.deleteRule) : QVariant(),
                           generated ? QStringLiteral("GENERATED NAME") : QStringLiteral("USER NAME"),
                           keyed ? QVariant(c.name) : QVariant()});
        // Column positions start at 1 for keys and foreign keys and are NULL for checks; the loop
        // stops at the first error.
        for (qsizetype i = 0; err.isEmpty() && i < c.columns.size(); ++i)
            err = embedded::Run(m_db, QStringLiteral("INSERT INTO %1 VALUES (?1, ?2, ?3, ?4)").arg(table(schema, kConsColumns)),
                      {c.name, tableName, c.columns[i], c.type == QLatin1Char('C') ? QVariant() : QVariant(qlonglong(i + 1))});
        if (!err.isEmpty())
            return err;
        done << c;
    }
    return {};
}

// Makes an existing table keep a constraint added later: a unique index for a key, triggers for a check.
QString Dictionary::enforce(const QString &schema, const QString &owner, const QString &tableName, const Constraint &c)
{
    // OWNER.NAME is the form the ORA- messages below name a constraint by.
    const QString full = owner + QLatin1Char('.') + c.name;
    const QString qualified = embedded::sqlIdent(schema) + QLatin1Char('.') + embedded::sqlIdent(tableName);
    if (c.type == QLatin1Char('P') || c.type == QLatin1Char('U')) {
        QStringList cols, notNull;
        for (const QString &col : c.columns) {
            cols << embedded::sqlIdent(col);
            notNull << embedded::sqlIdent(col) + QStringLiteral(" IS NOT NULL");
        }
        if (c.type == QLatin1Char('P')) {
            QString err;
            // A primary key is refused when any existing row has NULL in one of its columns.
            const QVariant nulls = scalar(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE NOT (%2) LIMIT 1")
                                                    .arg(qualified, notNull.join(QStringLiteral(" AND "))), {}, &err);
            if (!err.isEmpty())
                return err;
            if (nulls.isValid())
                return QStringLiteral("ORA-01449: column contains NULL values; cannot alter to NOT NULL");
        }
        // The index takes the constraint's name, which is how dropConstraint finds it again.
        const QString err = embedded::Run(m_db, QStringLiteral("CREATE UNIQUE INDEX %1.%2 ON %3 (%4)")
                                          .arg(embedded::sqlIdent(schema), embedded::sqlIdent(c.name), embedded::sqlIdent(tableName), cols.join(QStringLiteral(", "))));
        // SQLite's duplicate-row error becomes ORA-02437 for a primary key or ORA-02299 for a
        // unique key.
        if (err.contains(QLatin1String("UNIQUE constraint failed")))
            return c.type == QLatin1Char('P') ? QStringLiteral("ORA-02437: cannot validate (%1) - primary key violated").arg(full)
                                              : QStringLiteral("ORA-02299: cannot validate (%1) - duplicate keys found").arg(full);
        if (!err.isEmpty())
            return err;
        // A SQLite unique index lets NULLs through, so a primary key also gets triggers refusing
        // NULL in its columns from now on.
        if (c.type == QLatin1Char('P'))
            return checkTriggers(schema, tableName, c.name, notNull.join(QStringLiteral(" AND ")),
                                 QStringLiteral("ORA-01400: cannot insert NULL into (%1)").arg(full));
        return {};
    }
    if (c.type != QLatin1Char('C'))
        return {};  // foreign keys are recorded, as SQLite keeps them (not enforced)
    const Tokens t(c.condition);
    // A SELECT token anywhere in the condition is refused, in a nested query or otherwise.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t.isWord(i, QLatin1StringView("SELECT")))
            return QStringLiteral("ORA-02251: subquery not allowed here");
    // Compared as every statement compares (numbers in all their stored forms).
    const QString condition = RewriteConcat(c.condition);
    QString err;
    // Existing rows are checked first. Only a row where the condition is false fails; under NOT, a
    // NULL outcome lets the row pass.
    const QVariant bad = scalar(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE NOT (%2) LIMIT 1").arg(qualified, condition), {}, &err);
    if (!err.isEmpty())
        return err;
    if (bad.isValid())
        return QStringLiteral("ORA-02293: cannot validate (%1) - check constraint violated").arg(full);
    return checkTriggers(schema, tableName, c.name, condition,
                         QStringLiteral("ORA-02290: check constraint (%1) violated").arg(full));
}

// BEFORE INSERT and UPDATE triggers that refuse a row for which condition is false; its columns become NEW's.
QString Dictionary::checkTriggers(const QString &schema, const QString &tableName, const QString &name,
                                  const QString &condition, const QString &message)
{
    QList<QVariantList> cols;
    // A map from each column's name in capitals to its name as declared, so that condition words
    // match case-insensitively.
    embedded::Run(m_db, QStringLiteral("SELECT upper(name), name FROM pragma_table_info(?1, ?2)"), {tableName, schema}, &cols);
    QHash<QString, QString> column;
    for (const QVariantList &c : cols)
        column.insert(c[0].toString(), c[1].toString());
    const Tokens t(condition);
    QString onNew;
    // Every token is walked, not only significant ones, so spacing is kept. A column name not
    // after "." and not before "(" becomes NEW.<quoted column>; SAL > 0 on a table with column SAL
    // compares NEW's SAL.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const bool name_ = t[i].kind == Token::Word || t[i].kind == Token::QuotedName;
        const QString key = NameOf(t.text(i)).toUpper();
        if (name_ && column.contains(key) && !t.isSymbol(t.previous(i), QLatin1StringView(".")) &&
            !t.isSymbol(t.next(i + 1), QLatin1StringView("(")))
            onNew += QStringLiteral("NEW.") + embedded::sqlIdent(column.value(key));
        else
            onNew += t.text(i);
    }
    for (const char *event : {"INSERT", "UPDATE"}) {
        // The triggers are named TALVO$CHECK$<constraint>$INSERT and …$UPDATE, the names
        // dropConstraint drops by.
        const QString trigger = QStringLiteral("TALVO$CHECK$%1$%2").arg(name, QLatin1String(event));
        // WHEN NOT (condition) fires only when the condition is false, not when it is NULL.
        // RAISE(ABORT, …) then stops the statement with the Oracle message.
        const QString err = embedded::Run(m_db, QStringLiteral("CREATE TRIGGER %1.%2 BEFORE %3 ON %4 FOR EACH ROW WHEN NOT (%5) BEGIN "
                                                     "SELECT RAISE(ABORT, %6); END")
                                          .arg(embedded::sqlIdent(schema), embedded::sqlIdent(trigger), QLatin1String(event),
                                               embedded::sqlIdent(tableName), onNew, embedded::sqlString(message)));
        if (!err.isEmpty())
            return err;
    }
    return {};
}

QString Dictionary::dropConstraint(const QString &owner, const QString &tableName, const Constraint &which)
{
    const QString schema = schemaOf(owner);
    if (schema.isEmpty())
        return QStringLiteral("ORA-01918: user '%1' does not exist").arg(owner);
    QString name = which.name;
    // DROP PRIMARY KEY gives no name, so the table's P constraint is looked up.
    if (name.isEmpty())
        name = scalar(m_db, QStringLiteral("SELECT CONSTRAINT_NAME FROM %1 WHERE TABLE_NAME = ?1 AND CONSTRAINT_TYPE = 'P'")
                                .arg(table(schema, kConstraints)), {tableName}).toString();
    // The constraint must belong to the table named in the statement.
    const QVariant type = scalar(m_db, QStringLiteral("SELECT CONSTRAINT_TYPE FROM %1 WHERE CONSTRAINT_NAME = ?1 AND TABLE_NAME = ?2")
                                           .arg(table(schema, kConstraints)), {name, tableName});
    if (!type.isValid())
        return QStringLiteral("ORA-02443: Cannot drop constraint  - nonexistent constraint");
    // What enforced a constraint added later goes with it; one declared with the table stays in SQLite's keeping.
    QString err = embedded::Run(m_db, QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(embedded::sqlIdent(schema), embedded::sqlIdent(name)));
    // Each later step runs only when every earlier one succeeded; the first error is returned.
    for (const char *event : {"INSERT", "UPDATE"})
        if (err.isEmpty())
            err = embedded::Run(m_db, QStringLiteral("DROP TRIGGER IF EXISTS %1.%2")
                                .arg(embedded::sqlIdent(schema), embedded::sqlIdent(QStringLiteral("TALVO$CHECK$%1$%2").arg(name, QLatin1String(event)))));
    if (err.isEmpty())
        err = embedded::Run(m_db, QStringLiteral("DELETE FROM %1 WHERE CONSTRAINT_NAME = ?1").arg(table(schema, kConstraints)), {name});
    if (err.isEmpty())
        err = embedded::Run(m_db, QStringLiteral("DELETE FROM %1 WHERE CONSTRAINT_NAME = ?1").arg(table(schema, kConsColumns)), {name});
    return err;
}

QString Dictionary::checkTableDrop(const QString &owner, const QString &tableName, bool cascade)
{
    // With CASCADE no referring foreign key blocks the drop.
    if (cascade)
        return {};
    const QString me = ownerOf(owner);
    const QString schema = schemaOf(owner);
    for (const QString &s : m_schemas) {
        // Each schema is searched for a foreign key that refers to one of this table's keys. A
        // foreign key on the table itself, in its own owner's schema, is excluded, so a
        // self-reference does not block the drop.
        const QVariant referring = scalar(
            m_db, QStringLiteral("SELECT 1 FROM %1 r WHERE r.CONSTRAINT_TYPE = 'R' AND r.R_OWNER = ?1 AND NOT (r.TABLE_NAME = ?2 "
                                 "AND %3 = ?1) AND r.R_CONSTRAINT_NAME IN (SELECT CONSTRAINT_NAME FROM %4 WHERE TABLE_NAME = ?2)")
                      .arg(table(s, kConstraints), embedded::sqlString(m_owners[m_schemas.indexOf(s)]), table(schema, kConstraints)),
            {me, tableName});
        if (referring.isValid())
            return QStringLiteral("ORA-02449: unique/primary keys in table referenced by foreign keys");
    }
    return {};
}

QString Dictionary::forgetTable(const QString &owner, const QString &tableName)
{
    const QString me = ownerOf(owner);
    const QString schema = schemaOf(owner);
    QString err;
    // Every schema is visited, because foreign keys and triggers tied to this table may belong to
    // any owner.
    for (const QString &s : m_schemas) {
        // Foreign keys elsewhere that referred to this table's keys, then the table's own.
        if (err.isEmpty())
            err = embedded::Run(m_db, QStringLiteral("DELETE FROM %1 WHERE CONSTRAINT_NAME IN (SELECT CONSTRAINT_NAME FROM %2 WHERE "
                                           "CONSTRAINT_TYPE = 'R' AND R_OWNER = ?1 AND R_CONSTRAINT_NAME IN (SELECT "
                                           "CONSTRAINT_NAME FROM %3 WHERE TABLE_NAME = ?2))")
                                .arg(table(s, kConsColumns), table(s, kConstraints), table(schema, kConstraints)),
                      {me, tableName});
        // The foreign-key rows go only after their column rows, whose DELETE above finds them
        // through these rows.
        if (err.isEmpty())
            err = embedded::Run(m_db, QStringLiteral("DELETE FROM %1 WHERE CONSTRAINT_TYPE = 'R' AND R_OWNER = ?1 AND R_CONSTRAINT_NAME "
                                           "IN (SELECT CONSTRAINT_NAME FROM %2 WHERE TABLE_NAME = ?2)")
                                .arg(table(s, kConstraints), table(schema, kConstraints)),
                      {me, tableName});
        // Triggers on the table, wherever their owner is.
        if (err.isEmpty())
            err = embedded::Run(m_db, QStringLiteral("DELETE FROM %1 WHERE TYPE = 'TRIGGER' AND NAME IN (SELECT TRIGGER_NAME FROM %2 "
                                           "WHERE TABLE_OWNER = ?1 AND TABLE_NAME = ?2)")
                                .arg(table(s, kSourceTable), table(s, kTriggers)),
                      {me, tableName});
        // The trigger rows go after their source rows, which the source DELETE found through them.
        if (err.isEmpty())
            err = embedded::Run(m_db, QStringLiteral("DELETE FROM %1 WHERE TABLE_OWNER = ?1 AND TABLE_NAME = ?2").arg(table(s, kTriggers)),
                      {me, tableName});
    }
    // Last go the table's own constraints and constraint columns, in its own schema.
    if (err.isEmpty())
        err = embedded::Run(m_db, QStringLiteral("DELETE FROM %1 WHERE TABLE_NAME = ?1").arg(table(schema, kConsColumns)), {tableName});
    if (err.isEmpty())
        err = embedded::Run(m_db, QStringLiteral("DELETE FROM %1 WHERE TABLE_NAME = ?1").arg(table(schema, kConstraints)), {tableName});
    return err;
}

// The type of owner.table.column or table.column (in the unit's owner) for a %TYPE; "" when there is none.
QString Dictionary::anchoredType(const QString &owner, const QString &anchor)
{
    // EMP.SAL means table EMP in the unit owner's schema; HR.EMP.SAL names owner HR. Fewer than
    // two parts give "".
    QStringList parts = anchor.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return {};
    const QString column = parts.takeLast();
    const QString tableName = parts.takeLast();
    const QString schema = schemaOf(parts.isEmpty() ? owner : parts.last());
    if (schema.isEmpty())
        return {};
    // The type name before any "(" is returned in capitals, so varchar2(20) gives VARCHAR2. The
    // column is matched case-insensitively.
    return scalar(m_db, QStringLiteral("SELECT upper(CASE WHEN instr(type, '(') > 0 THEN substr(type, 1, instr(type, '(') - 1) "
                                       "ELSE type END) FROM pragma_table_info(?1, ?2) WHERE upper(name) = upper(?3)"),
                  {tableName, schema, column}).toString();
}

QString Dictionary::recordUnit(const QString &owner, const QString &type, const QString &name, const QString &unit)
{
    const QString schema = schemaOf(owner);
    // A trigger is recorded only when its table or view exists. SQLite's type in capitals, TABLE
    // or VIEW, becomes BASE_OBJECT_TYPE.
    if (type == QLatin1String("TRIGGER")) {
        const TriggerHead h = ParseTriggerHead(unit);
        if (!h.ok)
            return QStringLiteral("ORA-04079: invalid trigger head");
        // A trigger head without a table owner refers to the unit owner's table.
        const QString tableOwner = h.tableOwner.isEmpty() ? ownerOf(owner) : h.tableOwner;
        const QString tableSchema = schemaOf(tableOwner);
        const QVariant kind = tableSchema.isEmpty()
                                  ? QVariant()
                                  : scalar(m_db, QStringLiteral("SELECT upper(type) FROM %1.sqlite_master WHERE type IN "
                                                                "('table', 'view') AND name = ?1").arg(embedded::sqlIdent(tableSchema)),
                                           {h.table});
        if (!kind.isValid())
            return QStringLiteral("ORA-00942: table or view does not exist");
        // INSERT OR REPLACE, keyed on TRIGGER_NAME, lets a re-created trigger replace its row.
        // STATUS is always ENABLED.
        return embedded::Run(m_db, QStringLiteral("INSERT OR REPLACE INTO %1 VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 'ENABLED', ?9, ?10)")
                             .arg(table(schema, kTriggers)),
                   {name, h.type, h.event, tableOwner, kind.toString(), h.table, h.referencing, orNull(h.whenClause),
                    h.description, h.body});
    }
    const bool package = type == QLatin1String("PACKAGE");
    // Other unit types record nothing here and succeed.
    if (!package && type != QLatin1String("PROCEDURE") && type != QLatin1String("FUNCTION"))
        return {};
    // Old arguments are removed first: all of a package's rows, or a standalone unit's rows, which
    // have no PACKAGE_NAME.
    QString err = embedded::Run(m_db, package ? QStringLiteral("DELETE FROM %1 WHERE PACKAGE_NAME = ?1").arg(table(schema, kArguments))
                                    : QStringLiteral("DELETE FROM %1 WHERE PACKAGE_NAME IS NULL AND OBJECT_NAME = ?1")
                                          .arg(table(schema, kArguments)),
                      {name});
    for (const Argument &a : ParseArguments(unit)) {
        if (!err.isEmpty())
            break;
        // An anchored argument gets the type of its table column. An anchor that resolves to
        // nothing stores NULL through orNull.
        const QString dataType = a.anchor.isEmpty() ? a.dataType : anchoredType(owner, a.anchor);
        // PACKAGE_NAME is set only for a package's subprograms. DEFAULTED is stored as Y or N.
        err = embedded::Run(m_db, QStringLiteral("INSERT INTO %1 VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)").arg(table(schema, kArguments)),
                  {a.object, package ? QVariant(name) : QVariant(), orNull(a.overload), orNull(a.name), a.position,
                   a.sequence, orNull(dataType), a.inOut, a.defaulted ? QStringLiteral("Y") : QStringLiteral("N")});
    }
    return err;
}

QString Dictionary::dropUnit(const QString &owner, const QString &type, const QString &name)
{
    const QString schema = schemaOf(owner);
    if (schema.isEmpty())
        return QStringLiteral("ORA-01918: user '%1' does not exist").arg(ownerOf(owner));
    // A package goes with its body.
    const QStringList types = type == QLatin1String("PACKAGE") ? QStringList{type, QStringLiteral("PACKAGE BODY")}
                              : type == QLatin1String("TYPE")  ? QStringList{type, QStringLiteral("TYPE BODY")}
                                                               : QStringList{type};
    // Existence is checked on the type asked for, so dropping a package whose body alone exists
    // reports ORA-04043.
    if (!scalar(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE NAME = ?1 AND TYPE = ?2").arg(table(schema, kSourceTable)),
                {name, type}).isValid())
        return type == QLatin1String("TRIGGER") ? QStringLiteral("ORA-04080: trigger '%1' does not exist").arg(name)
                                                : QStringLiteral("ORA-04043: object %1 does not exist").arg(name);
    QString err;
    // A package or type is removed along with its body, one type after the other.
    for (const QString &t : types)
        if (err.isEmpty())
            err = embedded::Run(m_db, QStringLiteral("DELETE FROM %1 WHERE NAME = ?1 AND TYPE = ?2").arg(table(schema, kSourceTable)), {name, t});
    // Trigger and argument rows of the unit go after its source rows.
    if (err.isEmpty() && type == QLatin1String("TRIGGER"))
        err = embedded::Run(m_db, QStringLiteral("DELETE FROM %1 WHERE TRIGGER_NAME = ?1").arg(table(schema, kTriggers)), {name});
    if (err.isEmpty() && type == QLatin1String("PACKAGE"))
        err = embedded::Run(m_db, QStringLiteral("DELETE FROM %1 WHERE PACKAGE_NAME = ?1").arg(table(schema, kArguments)), {name});
    if (err.isEmpty() && (type == QLatin1String("PROCEDURE") || type == QLatin1String("FUNCTION")))
        err = embedded::Run(m_db, QStringLiteral("DELETE FROM %1 WHERE PACKAGE_NAME IS NULL AND OBJECT_NAME = ?1").arg(table(schema, kArguments)),
                  {name});
    return err;
}

QString Dictionary::recordView(const QString &owner, const QString &name, const QString &query)
{
    // INSERT OR REPLACE on VIEW_NAME keeps one text per view; a re-created view replaces the old
    // one.
    return embedded::Run(m_db, QStringLiteral("INSERT OR REPLACE INTO %1 VALUES (?1, ?2)").arg(table(schemaOf(owner), kViews)),
                         {name, query});
}

QString Dictionary::forgetView(const QString &owner, const QString &name)
{
    return embedded::Run(m_db, QStringLiteral("DELETE FROM %1 WHERE VIEW_NAME = ?1").arg(table(schemaOf(owner), kViews)), {name});
}

QString Dictionary::keyNamed(const QString &tableName, const QStringList &columns) const
{
    // Schemas are searched in m_owners order, and the table name matches case-insensitively. The
    // first key whose ordered columns equal columns is returned as OWNER.NAME.
    for (qsizetype i = 0; i < m_schemas.size(); ++i) {
        QList<QVariantList> keys;
        embedded::Run(m_db, QStringLiteral("SELECT k.CONSTRAINT_NAME, group_concat(c.COLUMN_NAME, '|') FROM (SELECT * FROM %1 WHERE "
                                 "upper(TABLE_NAME) = upper(?1) AND CONSTRAINT_TYPE IN ('P', 'U')) k JOIN (SELECT * FROM %2 "
                                 "ORDER BY POSITION) c ON c.CONSTRAINT_NAME = k.CONSTRAINT_NAME GROUP BY k.CONSTRAINT_NAME")
                      .arg(table(m_schemas[i], kConstraints), table(m_schemas[i], kConsColumns)),
            {tableName}, &keys);
        for (const QVariantList &k : keys)
            if (k[1].toString().split(QLatin1Char('|')) == columns)
                return m_owners[i] + QLatin1Char('.') + k[0].toString();
    }
    return {};
}

QString Dictionary::ownerOfTable(const QString &tableName) const
{
    // The first schema, in m_owners order, that holds a table of that name gives the owner; ""
    // when none does.
    for (qsizetype i = 0; i < m_schemas.size(); ++i)
        if (scalar(m_db, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?1")
                             .arg(embedded::sqlIdent(m_schemas[i])), {tableName}).isValid())
            return m_owners[i];
    return {};
}

QString Dictionary::ownerOfConstraint(const QString &name) const
{
    // Like ownerOfTable, the first schema whose constraint table holds the name decides the owner.
    for (qsizetype i = 0; i < m_schemas.size(); ++i)
        if (scalar(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE CONSTRAINT_NAME = ?1").arg(table(m_schemas[i], kConstraints)),
                   {name}).isValid())
            return m_owners[i];
    return {};
}

} // namespace oracle
