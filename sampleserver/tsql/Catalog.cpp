/*
 * Keeps a T-SQL style system catalogue (sysobjects, syscolumns, sysindexes and the other sys
 * tables, plus the private __objinfo, __keydesc, __seq and __exactkeys tables) inside each SQLite
 * database, and carries out DDL by writing catalogue rows first and then generating the SQLite
 * schema from them. ensureSystemTables creates and seeds the catalogue once per database file, and
 * nextId hands out object ids from __seq. Changes go through atomically, which wraps catalogue
 * edits and SQLite DDL in one savepoint and tells the Session its schema changed. tableDdl and
 * createSqliteIndexes turn catalogue rows back into CREATE TABLE and CREATE INDEX text, and
 * rebuildTable swaps a table for that regenerated form while keeping its rows. Modules are stored
 * as text in syscomments, with parameters in syscolumns and references in sysdepends; every
 * refused request is thrown as SqlError through fail.
 */
#include "sampleserver/tsql/Catalog.h"
#include "sampleserver/tsql/Session.h"
#include "sampleserver/core/SqliteUtil.h"
#include "sampleserver/tsql/TsqlParserPrivate.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <sqlite3.h>

namespace embedded {
namespace catalog {

namespace {

struct SysTable {
    const char *name;
    int id;
    const char *columns;
};

// Created in every database by ensureSystemTables, each listed in sysobjects as xtype S with the
// id given here; isSystemTable matches names against this list case-insensitively.
const SysTable kSysTables[] = {
    {"sysobjects", 1,
     "name nvarchar(128) COLLATE TSQL NOT NULL, id int NOT NULL, xtype char(2) COLLATE TSQL NOT NULL, "
     "uid smallint NOT NULL DEFAULT 1, info smallint DEFAULT 0, status int DEFAULT 0, base_schema_ver int DEFAULT 0, "
     "replinfo int DEFAULT 0, parent_obj int NOT NULL DEFAULT 0, crdate datetime NOT NULL, ftcatid smallint DEFAULT 0, "
     "schema_ver int DEFAULT 0, stats_schema_ver int DEFAULT 0, type char(2) COLLATE TSQL NOT NULL, "
     "userstat smallint DEFAULT 0, sysstat smallint DEFAULT 0, indexdel smallint DEFAULT 0, refdate datetime NOT NULL, "
     "version int DEFAULT 0, deltrig int DEFAULT 0, instrig int DEFAULT 0, updtrig int DEFAULT 0, seltrig int DEFAULT 0, "
     "category int DEFAULT 0, cache smallint DEFAULT 0"},
    {"sysindexes", 2,
     "id int NOT NULL, status int DEFAULT 0, first binary(6), indid smallint NOT NULL, root binary(6), "
     "minlen smallint DEFAULT 0, keycnt smallint DEFAULT 0, groupid smallint DEFAULT 1, dpages int DEFAULT 0, "
     "reserved int DEFAULT 0, used int DEFAULT 0, rowcnt bigint DEFAULT 0, rowmodctr int DEFAULT 0, "
     "xmaxlen smallint DEFAULT 0, maxirow smallint DEFAULT 0, OrigFillFactor tinyint DEFAULT 0, "
     "StatVersion tinyint DEFAULT 0, FirstIAM binary(6), impid smallint DEFAULT 0, lockflags smallint DEFAULT 0, "
     "pgmodctr int DEFAULT 0, keys varbinary(1088), name nvarchar(128) COLLATE TSQL, statblob image, "
     "maxlen int DEFAULT 8000, rows int DEFAULT 0"},
    {"syscolumns", 3,
     "name nvarchar(128) COLLATE TSQL, id int NOT NULL, xtype tinyint NOT NULL, typestat tinyint DEFAULT 0, "
     "xusertype smallint, length smallint NOT NULL, xprec tinyint DEFAULT 0, xscale tinyint DEFAULT 0, "
     "colid smallint NOT NULL, xoffset smallint DEFAULT 0, bitpos tinyint DEFAULT 0, reserved tinyint DEFAULT 0, "
     "colstat smallint DEFAULT 0, cdefault int DEFAULT 0, domain int DEFAULT 0, number smallint DEFAULT 0, "
     "colorder smallint DEFAULT 0, autoval varbinary(255), offset smallint DEFAULT 0, collationid int, "
     "language int DEFAULT 0, status tinyint DEFAULT 0, type tinyint DEFAULT 0, usertype smallint DEFAULT 0, "
     "printfmt varchar(255), prec smallint DEFAULT 0, scale int, iscomputed int DEFAULT 0, isoutparam int DEFAULT 0, "
     "isnullable int DEFAULT 1, collation nvarchar(128)"},
    {"systypes", 4,
     "name nvarchar(128) COLLATE TSQL NOT NULL, xtype tinyint NOT NULL, status tinyint DEFAULT 0, "
     "xusertype smallint, length smallint NOT NULL, xprec tinyint DEFAULT 0, xscale tinyint DEFAULT 0, "
     "tdefault int DEFAULT 0, domain int DEFAULT 0, uid smallint DEFAULT 4, reserved smallint DEFAULT 0, "
     "collationid int, usertype smallint, variable bit DEFAULT 0, allownulls bit DEFAULT 1, type tinyint DEFAULT 0, "
     "printfmt varchar(255), prec smallint, scale tinyint, collation nvarchar(128)"},
    {"syscomments", 6,
     "id int NOT NULL, number smallint DEFAULT 0, colid smallint NOT NULL, status smallint DEFAULT 0, "
     "ctext varbinary(8000), texttype smallint DEFAULT 2, language smallint DEFAULT 0, encrypted bit DEFAULT 0, "
     "compressed bit DEFAULT 0, text nvarchar(4000)"},
    {"sysusers", 10,
     "uid smallint NOT NULL, status smallint DEFAULT 0, name nvarchar(128) COLLATE TSQL NOT NULL, sid varbinary(85), "
     "roles varbinary(2048), createdate datetime, updatedate datetime, altuid smallint, password varbinary(256), "
     "gid smallint DEFAULT 0, environ varchar(255), hasdbaccess int DEFAULT 1, islogin int DEFAULT 0, "
     "isntname int DEFAULT 0, isntgroup int DEFAULT 0, isntuser int DEFAULT 0, issqluser int DEFAULT 0, "
     "isaliased int DEFAULT 0, issqlrole int DEFAULT 0, isapprole int DEFAULT 0"},
    {"sysdepends", 12,
     "id int NOT NULL, depid int NOT NULL, number smallint DEFAULT 0, depnumber smallint DEFAULT 0, "
     "status smallint DEFAULT 0, deptype tinyint DEFAULT 0, depdbid smallint DEFAULT 0, depsiteid smallint DEFAULT 0, "
     "selall bit DEFAULT 0, resultobj bit DEFAULT 0, readobj bit DEFAULT 0"},
    {"sysforeignkeys", 16,
     "constid int NOT NULL, fkeyid int NOT NULL, rkeyid int NOT NULL, fkey smallint NOT NULL, rkey smallint NOT NULL, "
     "keyno smallint NOT NULL"},
    {"sysindexkeys", 17, "id int NOT NULL, indid smallint NOT NULL, colid smallint NOT NULL, keyno smallint NOT NULL"},
    {"sysprotects", 18,
     "id int NOT NULL, uid smallint NOT NULL, action tinyint NOT NULL, protecttype tinyint NOT NULL, "
     "columns varbinary(4000), grantor smallint DEFAULT 1"},
};

// Added only when ensureSystemTables builds the master database; createDatabase adds a row here
// for each new database and dropDatabase removes it.
const SysTable kSysDatabases = {
    "sysdatabases", 30,
    "name nvarchar(128) COLLATE TSQL NOT NULL, dbid smallint NOT NULL, sid varbinary(85), mode smallint DEFAULT 0, "
    "status int DEFAULT 16, status2 int DEFAULT 1090520064, crdate datetime, reserved datetime, category int DEFAULT 0, "
    "cmptlevel tinyint DEFAULT 80, filename nvarchar(260), version smallint DEFAULT 539"};

// One systypes row. ensureSystemTables writes prec into both xprec and prec, scale into both
// xscale and scale, and uses xtype as xusertype except for sysname.
struct TypeRow {
    const char *name;
    int xtype, length, prec, scale, usertype, variable, type;
};

// Seed rows of systypes. sysname shares its xtype with nvarchar; ensureSystemTables tells them
// apart by giving sysname xusertype 256.
const TypeRow kTypes[] = {
    {"image", 34, 16, 0, 0, 20, 0, 34},          {"text", 35, 16, 0, 0, 19, 0, 35},
    {"uniqueidentifier", 36, 16, 0, 0, 0, 0, 37}, {"tinyint", 48, 1, 3, 0, 5, 0, 48},
    {"smallint", 52, 2, 5, 0, 6, 0, 52},          {"int", 56, 4, 10, 0, 7, 0, 56},
    {"smalldatetime", 58, 4, 16, 0, 22, 0, 58},   {"real", 59, 4, 24, 0, 23, 0, 59},
    {"money", 60, 8, 19, 4, 11, 0, 60},           {"datetime", 61, 8, 23, 3, 12, 0, 61},
    {"float", 62, 8, 53, 0, 8, 0, 62},            {"sql_variant", 98, 8016, 0, 0, 0, 0, 39},
    {"ntext", 99, 16, 0, 0, 0, 0, 35},            {"bit", 104, 1, 1, 0, 16, 0, 50},
    {"decimal", 106, 17, 38, 38, 24, 0, 55},      {"numeric", 108, 17, 38, 38, 10, 0, 63},
    {"smallmoney", 122, 4, 10, 4, 21, 0, 122},    {"bigint", 127, 8, 19, 0, 0, 0, 63},
    {"varbinary", 165, 8000, 8000, 0, 4, 1, 37},  {"varchar", 167, 8000, 8000, 0, 2, 1, 39},
    {"binary", 173, 8000, 8000, 0, 3, 0, 45},     {"char", 175, 8000, 8000, 0, 1, 0, 47},
    {"timestamp", 189, 8, 0, 0, 80, 0, 45},       {"nvarchar", 231, 8000, 4000, 0, 0, 1, 39},
    {"sysname", 231, 256, 128, 0, 18, 1, 39},     {"nchar", 239, 8000, 4000, 0, 0, 0, 47},
};

// One sysusers row. Rows with sqlRole set get status 0 and their own uid as gid; the others get
// status 2 and gid 0. access goes to hasdbaccess.
struct UserRow {
    int uid;
    const char *name;
    int sqlUser, sqlRole, access;
};

// Seed users and roles of every new database; only uid 1 is marked as a login. grant looks
// grantees up by name among these rows.
const UserRow kUsers[] = {
    {0, "public", 0, 1, 0},       {1, "dbo", 1, 0, 1},        {2, "guest", 1, 0, 0},
    {3, "INFORMATION_SCHEMA", 1, 0, 0}, {4, "system_function_schema", 1, 0, 0},
    {16384, "db_owner", 0, 1, 0}, {16385, "db_accessadmin", 0, 1, 0}, {16386, "db_securityadmin", 0, 1, 0},
    {16387, "db_ddladmin", 0, 1, 0}, {16389, "db_backupoperator", 0, 1, 0}, {16390, "db_datareader", 0, 1, 0},
    {16391, "db_datawriter", 0, 1, 0}, {16392, "db_denydatareader", 0, 1, 0}, {16393, "db_denydatawriter", 0, 1, 0},
};

// Qualifies a catalogue table with its schema, passed through sqlIdent; the main schema is left
// bare. Example: q("db2", "sysobjects") gives the quoted db2, a dot, then sysobjects, while
// q("main", "sysobjects") gives sysobjects.
QString q(const QString &schema, const char *table)
{
    return schema == QLatin1String("main") ? QLatin1String(table) : sqlIdent(schema) + QLatin1Char('.') + QLatin1String(table);
}

// Runs fn inside a savepoint: the catalogue and the SQLite schema change together or not at all.
template <typename F>
void atomically(Session &s, F fn)
{
    // Undoing must not hide the error that made it necessary.
    const auto undo = [&s]() {
        // ROLLBACK TO leaves the savepoint on the stack, so RELEASE is still needed to remove it.
        try {
            s.exec(QStringLiteral("ROLLBACK TO \"__ddl\""));
            s.exec(QStringLiteral("RELEASE \"__ddl\""));
        } catch (...) {
        }
        // The Session is told of a schema change whether fn's DDL stayed or was undone.
        s.schemaChanged();
    };
    // A named savepoint starts a transaction when none is open and nests inside a user transaction
    // otherwise; if calls nest, ROLLBACK TO and RELEASE act on the innermost savepoint of that
    // name.
    s.exec(QStringLiteral("SAVEPOINT \"__ddl\""));
    try {
        fn();
    } catch (...) {
        undo();
        throw;
    }
    // RELEASE can itself fail, as when it ends the transaction and the commit is refused; the
    // changes are then rolled back rather than left pending.
    try {
        s.exec(QStringLiteral("RELEASE \"__ddl\""));
    } catch (...) {
        undo();
        throw;
    }
    s.schemaChanged();
}

// Every catalogue check reports through this; the second field of the SqlError is always 0 here.
[[noreturn]] void fail(const QString &msg) { throw SqlError{msg, 0}; }

// The low 32 bits of id as eight upper-case hex digits, zero-padded: id 255 gives 000000FF.
QString hexId(qint64 id) { return QStringLiteral("%1").arg(quint32(id), 8, 16, QLatin1Char('0')).toUpper(); }

// Name for an unnamed constraint: prefix, the first 16 characters of the table, an optional column
// part cut to 8 characters, and the id in hex, joined by double underscores. Example: DF,
// Customers, Country and id 42 give DF__Customers__Country__0000002A.
QString autoName(const char *prefix, const QString &table, const QString &col, qint64 id)
{
    QString n = QLatin1String(prefix) + QStringLiteral("__") + table.left(16);
    if (!col.isEmpty())
        n += QStringLiteral("__") + col.left(8);
    return n + QStringLiteral("__") + hexId(id);
}

// Adds the sysobjects row of a new object owned by uid 1, with crdate and refdate set to now.
void insertObject(Session &s, const QString &name, qint64 id, const QString &xtype, qint64 parent, int sysstat,
                  const QString &type = QString())
{
    // type defaults to xtype, except that primary and unique keys are typed K.
    const QString t = type.isEmpty() ? (xtype == QLatin1String("PK") || xtype == QLatin1String("UQ") ? QStringLiteral("K") : xtype)
                                     : type;
    s.exec(QStringLiteral("INSERT INTO sysobjects (name, id, xtype, uid, parent_obj, crdate, type, sysstat, refdate, "
                          "category) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, 0)"),
           {name, id, xtype, parent, now(), t, sysstat, now()});
}

// Replaces an object's text under one number in syscomments. number separates texts of one id: 1
// for a procedure, the colid for a computed column, 0 otherwise.
void setComments(Session &s, qint64 id, const QString &text, int number = 0)
{
    s.exec(QStringLiteral("DELETE FROM syscomments WHERE id = ? AND number = ?"), {id, number});
    int colid = 1;
    // The text is cut into rows of at most 4000 characters, colid counting from 1: 9000 characters
    // give rows of 4000, 4000 and 1000 with colid 1, 2 and 3. An empty text still gets one empty
    // row, through the i == 0 test and the break below.
    for (int i = 0; i < text.size() || i == 0; i += 4000) {
        s.exec(QStringLiteral("INSERT INTO syscomments (id, number, colid, status, texttype, language, encrypted, "
                              "compressed, text) VALUES (?, ?, ?, 0, 2, 0, 0, 0, ?)"),
               {id, number, colid++, text.mid(i, 4000)});
        if (text.isEmpty())
            break;
    }
}

// Writes one syscolumns row from a TType; colorder always equals colid. number is 0 for table,
// view and function columns and 1 for procedure parameters, which keeps parameters out of queries
// that filter on number = 0.
void insertColumn(Session &s, qint64 id, const QString &name, const TType &t, int colid, bool nullable,
                  bool identity, qint64 cdefault, bool computed, bool outParam, int number = 0)
{
    // Strings get a fixed collation name and collationid; other types leave both NULL.
    const QString collation = t.isString() ? QStringLiteral("SQL_Latin1_General_CP1_CI_AS") : QString();
    s.exec(QStringLiteral("INSERT INTO syscolumns (name, id, xtype, xusertype, length, xprec, xscale, colid, colstat, "
                          "cdefault, number, colorder, status, type, usertype, prec, scale, iscomputed, isoutparam, "
                          "isnullable, collation, collationid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?, ?, ?, ?, ?)"),
           {name, id, t.xtype(), t.xtype(), t.storageLength(), t.isExactNumeric() ? t.catalogPrecision() : 0,
            t.base == TBase::Decimal || t.base == TBase::Numeric ? t.scale : 0, colid, identity ? 1 : 0, cdefault,
            number, colid, (nullable ? 8 : 0) | (identity ? 0x80 : 0), t.xtype(), 0, t.catalogPrecision(),
            t.base == TBase::Decimal || t.base == TBase::Numeric ? QVariant(t.scale) : QVariant(),
            computed ? 1 : 0, outParam ? 1 : 0, nullable ? 1 : 0, collation.isEmpty() ? QVariant() : QVariant(collation),
            t.isString() ? QVariant(872468488) : QVariant()});
}

// Per-object settings kept in __objinfo: the SET options in force when a module was stored, the
// trigger's events, a foreign key's ON DELETE and ON UPDATE actions, and a table's identity seed
// and increment. A default object has both options on, no events, no actions, and seed and
// increment 1.
struct ObjInfo {
    int quotedIdent = 1, ansiNulls = 1;
    int trigInsert = 0, trigUpdate = 0, trigDelete = 0;
    QString fkDelete, fkUpdate;
    qint64 seed = 1, incr = 1;
};

// Upserts the object's __objinfo row and advances schema_ver. The subquery reads the old value
// before the row is replaced, so a new object starts at 1 and each rewrite adds 1.
void writeInfo(Session &s, qint64 id, const ObjInfo &i)
{
    s.exec(QStringLiteral("INSERT OR REPLACE INTO __objinfo (id, quoted_ident, ansi_nulls, trig_insert, trig_update, "
                          "trig_delete, fk_delete, fk_update, ident_seed, ident_incr, schema_ver) VALUES (?, ?, ?, ?, "
                          "?, ?, ?, ?, ?, ?, coalesce((SELECT schema_ver FROM __objinfo WHERE id = ?), 0) + 1)"),
           {id, i.quotedIdent, i.ansiNulls, i.trigInsert, i.trigUpdate, i.trigDelete, i.fkDelete, i.fkUpdate, i.seed,
            i.incr, id});
}

// Resolves a name to a user table of the current database; another database, a missing name and
// any object other than xtype U, views included, all fail.
ObjectRow requireTable(Session &s, const ObjName &n)
{
    if (!n.db.isEmpty() && n.db.compare(s.currentDatabase(), Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("Changing objects of another database is not supported; USE %1 first.").arg(n.db));
    const ObjectRow o = s.objectByName(n.name);
    if (!o.valid() || (o.xtype != QLatin1String("U")))
        fail(QStringLiteral("Invalid object name '%1'.").arg(n.display()));
    return o;
}

// A TableColumn as read back from syscolumns, plus the sysobjects id of its default constraint, 0
// when it has none.
struct CatColumn : TableColumn {
    qint64 cdefault = 0;
};

// Columns of a table in colid order; number = 0 excludes rows stored under other numbers, such as
// procedure parameters. cdefault is the tenth selected value and is read separately from the rest
// of the row.
QList<CatColumn> catalogColumns(Session &s, qint64 id)
{
    QList<CatColumn> out;
    const auto rows = s.query(QStringLiteral("SELECT name, xtype, length, xprec, scale, colid, isnullable, colstat, "
                                             "iscomputed, cdefault FROM syscolumns WHERE id = ? AND number = 0 ORDER BY colid"),
                              {id});
    for (const auto &r : rows) {
        CatColumn c;
        static_cast<TableColumn &>(c) = ColumnFromCatalogRow(r);
        c.cdefault = r[9].toLongLong();
        out.append(c);
    }
    return out;
}

// columns: the table's, when the expression names them (a check compares exact numbers by their value).
QString translateExpr(Session &s, const QString &text, const QList<TableColumn> &columns = {})
{
    // Translates a T-SQL expression into SQLite SQL for a DEFAULT, CHECK or computed column. A
    // variable in the expression would need a bound value that stored DDL cannot hold, so any
    // parameter is refused. Several callers translate only to validate and drop the result.
    QStringList params;
    const QString sql = Parser::translateStandaloneExpression(text, &s, &params, columns);
    if (!params.isEmpty())
        fail(QStringLiteral("Variables are not allowed in a column definition."));
    return sql;
}

// Keeps only the name and type of each column, the form translateExpr takes; it works for
// catalogue columns and parsed column definitions alike.
template<typename Column>
QList<TableColumn> typedColumns(const QList<Column> &columns)
{
    QList<TableColumn> out;
    for (const Column &c : columns) {
        TableColumn t;
        t.name = c.name;
        t.type = c.type;
        out << t;
    }
    return out;
}

// A primary key or unique constraint read back from the catalogue: its sysobjects id and name, the
// indid of the sysindexes row holding its columns, and for each key column whether it is
// descending.
struct KeyConstraint {
    qint64 id = 0;
    QString name;
    bool primary = false;
    int indid = 0;
    QStringList columns;
    QList<bool> desc;
};

// Finds the table's PK and UQ objects by joining each to the sysindexes row of the same name, then
// reads its columns from sysindexkeys in keyno order. A key column counts as descending when
// __keydesc has a row for that id, indid and keyno.
QList<KeyConstraint> keyConstraints(Session &s, qint64 tableId, const QList<CatColumn> &cols)
{
    QList<KeyConstraint> out;
    const auto rows = s.query(QStringLiteral("SELECT o.id, o.name, o.xtype, i.indid FROM sysobjects o JOIN sysindexes i "
                                             "ON i.id = o.parent_obj AND i.name = o.name WHERE o.parent_obj = ? AND "
                                             "o.xtype IN ('PK','UQ') ORDER BY o.id"),
                              {tableId});
    for (const auto &r : rows) {
        KeyConstraint k;
        k.id = r[0].toLongLong();
        k.name = r[1].toString();
        k.primary = r[2].toString() == QLatin1String("PK");
        k.indid = r[3].toInt();
        const auto keys = s.query(QStringLiteral("SELECT colid, keyno, EXISTS (SELECT 1 FROM __keydesc d WHERE d.id = "
                                                 "k.id AND d.indid = k.indid AND d.keyno = k.keyno) FROM sysindexkeys k "
                                                 "WHERE id = ? AND indid = ? ORDER BY keyno"),
                                  {tableId, k.indid});
        for (const auto &kr : keys) {
            for (const auto &c : cols)
                if (c.colid == kr[0].toInt())
                    k.columns << c.name;
            k.desc << (kr[2].toInt() != 0);
        }
        out.append(k);
    }
    return out;
}

// SQLite DDL of a catalogued table.
QString tableDdl(Session &s, qint64 id, const QString &sqliteName)
{
    // Columns and keys are read from the catalogue as it stands, so this DDL reflects edits made
    // earlier in the same savepoint.
    const QList<CatColumn> cols = catalogColumns(s, id);
    const QList<KeyConstraint> keys = keyConstraints(s, id, cols);
    // With more than one identity column the last would win, but validateColumns allows only one.
    QString identityCol;
    for (const auto &c : cols)
        if (c.identity)
            identityCol = c.name;
    QStringList parts;
    for (const auto &c : cols) {
        QString d = sqlIdent(c.name);
        // A computed column's expression is stored in syscomments under number = its colid; its
        // rows are joined in colid order and it becomes a virtual generated column, with no type,
        // NOT NULL or default.
        if (c.computed) {
            const auto t = s.query(QStringLiteral("SELECT text FROM syscomments WHERE id = ? AND number = ? ORDER BY colid"),
                                   {id, c.colid});
            QString expr;
            for (const auto &r : t)
                expr += r[0].toString();
            d += QStringLiteral(" GENERATED ALWAYS AS (") + translateExpr(s, expr) + QStringLiteral(") VIRTUAL");
            parts << d;
            continue;
        }
        // The identity becomes SQLite's INTEGER PRIMARY KEY AUTOINCREMENT, so its values come from
        // the rowid and sqlite_sequence; its catalogued type and nullability are not written.
        if (c.name == identityCol) {
            d += QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        } else {
            d += QLatin1Char(' ') + c.type.sqliteDecl();
            // String columns compare with the TSQL collation.
            if (c.type.isString())
                d += QStringLiteral(" COLLATE TSQL");
            if (!c.nullable)
                d += QStringLiteral(" NOT NULL");
        }
        // A default is a D object whose text lives in syscomments. The translated expression is
        // wrapped in ts_norm with the column's type name, the same call rebuildTable uses when
        // converting a changed column.
        if (c.cdefault != 0) {
            const QString text = moduleText(s, c.cdefault);
            d += QStringLiteral(" DEFAULT (ts_norm(") + translateExpr(s, text) + QStringLiteral(", ") +
                 sqlString(c.type.name()) + QStringLiteral("))");
        }
        parts << d;
    }
    for (const auto &k : keys) {
        // Skipped only when the primary key is exactly the identity column; a unique key on it, or
        // a composite key that includes it, is still written.
        if (!identityCol.isEmpty() && k.columns.size() == 1 && k.columns[0] == identityCol && k.primary)
            continue;  // the identity column is the rowid key already
        QStringList kc;
        for (int i = 0; i < k.columns.size(); ++i)
            kc << sqlIdent(k.columns[i]) + (k.desc.value(i) ? QStringLiteral(" DESC") : QString());
        // SQLite allows one PRIMARY KEY per table. When the identity already holds it, a primary
        // key on other columns is written as UNIQUE instead.
        const bool asPrimary = k.primary && identityCol.isEmpty();
        parts << QStringLiteral("CONSTRAINT ") + sqlIdent(k.name) +
                     (asPrimary ? QStringLiteral(" PRIMARY KEY (") : QStringLiteral(" UNIQUE (")) +
                     kc.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // Foreign keys.
    const auto fks = s.query(QStringLiteral("SELECT o.id, o.name, i.fk_delete, i.fk_update FROM sysobjects o LEFT JOIN "
                                            "__objinfo i ON i.id = o.id WHERE o.parent_obj = ? AND o.xtype = 'F' ORDER "
                                            "BY o.id"),
                             {id});
    // Each F object under this table gives one constraint; its column pairs come from
    // sysforeignkeys in keyno order, joined to the column names on both sides and to the
    // referenced table's name.
    for (const auto &f : fks) {
        const auto keyRows = s.query(QStringLiteral("SELECT c1.name, r.name, c2.name FROM sysforeignkeys k JOIN "
                                                    "syscolumns c1 ON c1.id = k.fkeyid AND c1.colid = k.fkey JOIN "
                                                    "sysobjects r ON r.id = k.rkeyid JOIN syscolumns c2 ON c2.id = "
                                                    "k.rkeyid AND c2.colid = k.rkey WHERE k.constid = ? AND c1.number = "
                                                    "0 AND c2.number = 0 ORDER BY k.keyno"),
                                     {f[0]});
        // A foreign key without column rows gives no SQLite clause.
        if (keyRows.isEmpty())
            continue;
        QStringList fc, rc;
        for (const auto &kr : keyRows) {
            fc << sqlIdent(kr[0].toString());
            rc << sqlIdent(kr[2].toString());
        }
        QString d = QStringLiteral("CONSTRAINT ") + sqlIdent(f[1].toString()) + QStringLiteral(" FOREIGN KEY (") +
                    fc.join(QStringLiteral(", ")) + QStringLiteral(") REFERENCES ") + sqlIdent(keyRows[0][1].toString()) +
                    QStringLiteral(" (") + rc.join(QStringLiteral(", ")) + QLatin1Char(')');
        // Only CASCADE is carried into SQLite; any other stored action leaves SQLite's default
        // behaviour.
        if (f[2].toString() == QLatin1String("CASCADE"))
            d += QStringLiteral(" ON DELETE CASCADE");
        if (f[3].toString() == QLatin1String("CASCADE"))
            d += QStringLiteral(" ON UPDATE CASCADE");
        parts << d;
    }
    // Check constraints.
    const auto checks = s.query(QStringLiteral("SELECT id, name FROM sysobjects WHERE parent_obj = ? AND xtype = 'C' "
                                               "ORDER BY id"),
                                {id});
    // Checks get the typed column list, so translateExpr can compare exact-number columns by
    // value.
    for (const auto &c : checks)
        parts << QStringLiteral("CONSTRAINT ") + sqlIdent(c[1].toString()) + QStringLiteral(" CHECK (") +
                     translateExpr(s, moduleText(s, c[0].toLongLong()), typedColumns(cols)) + QLatin1Char(')');
    return QStringLiteral("CREATE TABLE ") + sqlIdent(sqliteName) + QStringLiteral(" (") +
           parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Makes the SQLite index of each catalogued index with indid 1 to 250 that does not back a PK or
// UQ constraint, since those are clauses of CREATE TABLE. Each is named __ix_<tableId>_<indid>,
// the name dropIndex uses to find it. It must run after the table is (re)created, as SQLite drops
// a table's indexes with it.
void createSqliteIndexes(Session &s, qint64 tableId, const QString &tableName)
{
    const QList<CatColumn> cols = catalogColumns(s, tableId);
    const auto rows = s.query(QStringLiteral("SELECT indid, status FROM sysindexes WHERE id = ? AND indid BETWEEN 1 AND "
                                             "250 AND name NOT IN (SELECT name FROM sysobjects WHERE parent_obj = ? AND "
                                             "xtype IN ('PK','UQ'))"),
                              {tableId, tableId});
    for (const auto &r : rows) {
        const int indid = r[0].toInt();
        // Bit 2 of status marks a unique index, the bit createIndex and addConstraint set for one.
        const bool unique = (r[1].toInt() & 2) != 0;
        const auto keys = s.query(QStringLiteral("SELECT colid, EXISTS (SELECT 1 FROM __keydesc d WHERE d.id = k.id "
                                                 "AND d.indid = k.indid AND d.keyno = k.keyno) FROM sysindexkeys k WHERE "
                                                 "id = ? AND indid = ? ORDER BY keyno"),
                                  {tableId, indid});
        QStringList kc;
        for (const auto &k : keys)
            for (const auto &c : cols)
                if (c.colid == k[0].toInt())
                    kc << sqlIdent(c.name) + (k[1].toInt() ? QStringLiteral(" DESC") : QString());
        // Key columns follow keyno order, each with DESC when __keydesc lists it.
        s.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
                        sqlIdent(QStringLiteral("__ix_%1_%2").arg(tableId).arg(indid)), sqlIdent(tableName),
                        kc.join(QStringLiteral(", "))));
    }
}

// Sets the table's AUTOINCREMENT counter, so the next identity is value + 1; a null value leaves
// the counter alone. sqlite_sequence has no unique key on name, hence the delete before the
// insert.
void setSequence(Session &s, const QString &table, const QVariant &value)
{
    if (isNullValue(value))
        return;
    // sqlite_sequence must already exist, which it does once any AUTOINCREMENT table has been
    // made.
    s.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {table});
    s.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table, value});
}

// Replaces the SQLite table by one generated from the catalogue, keeping the rows. Tables that reference it
// keep referring to it by name; their keys are checked once the rows are back.
void rebuildTable(Session &s, qint64 id, const QString &name, const QStringList &keepColumns,
                  const QHash<QString, TType> &convert = {})
{
    // The counter is read before the drop, because dropping the table deletes its sqlite_sequence
    // row; sqlite_sequence itself exists only once some AUTOINCREMENT table was made.
    QVariant seq;
    if (!s.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isEmpty())
        seq = s.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {name});
    const QString copy = QStringLiteral("__rebuild_%1").arg(id);
    QStringList target, source;
    // Columns to copy back. A column named in convert, keyed in lower case, is passed through
    // ts_norm with its new type name, so ALTER COLUMN converts stored values as well as the
    // declaration. Callers leave computed and dropped columns out of keepColumns.
    for (const auto &c : keepColumns) {
        target << sqlIdent(c);
        source << (convert.contains(c.toLower())
                       ? QStringLiteral("ts_norm(%1, %2)").arg(sqlIdent(c), sqlString(convert.value(c.toLower()).name()))
                       : sqlIdent(c));
    }
    // The copy lives in temp under a per-table name; a leftover of an earlier failed run is
    // dropped first.
    s.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(sqlIdent(copy)));
    s.exec(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT * FROM main.%2").arg(sqlIdent(copy), sqlIdent(name)));
    // Deferred foreign keys let the old table be dropped and refilled while other tables still
    // reference it; the explicit foreign_key_check below then reports any mismatch with a T-SQL
    // message instead of waiting for commit.
    s.exec(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    try {
        s.exec(QStringLiteral("DROP TABLE main.%1").arg(sqlIdent(name)));
        // The new table is built from the catalogue as it now stands, so every catalogue edit must
        // come before this call.
        s.exec(tableDdl(s, id, name));
        // With no kept columns the rebuilt table stays empty.
        if (!keepColumns.isEmpty())
            s.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM temp.%4")
                       .arg(sqlIdent(name), target.join(QStringLiteral(", ")), source.join(QStringLiteral(", ")),
                            sqlIdent(copy)));
        s.exec(QStringLiteral("DROP TABLE temp.%1").arg(sqlIdent(copy)));
        // The indexes went with the old table and are made again; the saved counter is restored so
        // identities continue where they were.
        createSqliteIndexes(s, id, name);
        setSequence(s, name, seq);
        // The row counts of the heap or clustered row (indid 0 or 1) are set to the number of rows
        // copied.
        s.exec(QStringLiteral("UPDATE sysindexes SET rows = ?1, rowcnt = ?1 WHERE id = ?2 AND indid < 2"),
               {s.scalar(QStringLiteral("SELECT count(*) FROM main.%1").arg(sqlIdent(name))), id});
        // Every key that involves the table must hold again before the change counts.
        QStringList tables{name};
        for (const auto &r : s.query(QStringLiteral("SELECT DISTINCT o.name FROM sysforeignkeys k JOIN sysobjects o ON "
                                                    "o.id = k.fkeyid WHERE k.rkeyid = ?"),
                                     {id}))
            tables << r[0].toString();
        // A table with any row that breaks a foreign key makes the whole change fail, and the
        // caller's savepoint undoes it.
        for (const auto &t : tables)
            if (!s.query(QStringLiteral("PRAGMA main.foreign_key_check(%1)").arg(sqlIdent(t))).isEmpty())
                fail(QStringLiteral("The ALTER TABLE statement conflicted with a FOREIGN KEY constraint: table '%1' "
                                    "has rows that do not match their referenced rows.").arg(t));
        s.exec(QStringLiteral("PRAGMA defer_foreign_keys = OFF"));
    } catch (...) {
        s.exec(QStringLiteral("PRAGMA defer_foreign_keys = OFF"));
        // Cleanup errors are ignored so that the original exception is what propagates.
        try {
            s.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(sqlIdent(copy)));
        } catch (const SqlError &) {
        }
        throw;
    }
}

// Fails when any row of the table breaks one of its own foreign keys; alterTable runs it after
// every rebuild.
void checkForeignKeys(Session &s, const QString &table)
{
    const auto bad = s.query(QStringLiteral("PRAGMA foreign_key_check(%1)").arg(sqlIdent(table)));
    if (!bad.isEmpty())
        fail(QStringLiteral("The ALTER TABLE statement conflicted with a FOREIGN KEY constraint: table '%1' has rows "
                            "that do not match their referenced rows.").arg(table));
}

// indid 1 is kept for the clustered index; a nonclustered one takes one more than the highest in 2
// to 250, ignoring the heap row 0 and the text row 255. Example: with indexes 2 and 3 the next is
// 4; with none, 2.
int nextIndid(Session &s, qint64 tableId, bool clustered)
{
    if (clustered)
        return 1;
    const QVariant v = s.scalar(QStringLiteral("SELECT max(indid) FROM sysindexes WHERE id = ? AND indid BETWEEN 2 AND 250"),
                                {tableId});
    return isNullValue(v) ? 2 : v.toInt() + 1;
}

// Writes an index's sysindexes row, one sysindexkeys row per column with keyno from 1, and a
// __keydesc row for each descending column.
void addIndexRows(Session &s, qint64 tableId, int indid, const QString &name, int status, const QStringList &columns,
                  const QList<bool> &desc, const QList<CatColumn> &cols)
{
    // A clustered index takes the place of the heap row with indid 0; dropIndex and DROP
    // CONSTRAINT put that row back.
    if (indid == 1)
        s.exec(QStringLiteral("DELETE FROM sysindexes WHERE id = ? AND indid = 0"), {tableId});
    s.exec(QStringLiteral("INSERT INTO sysindexes (id, status, indid, keycnt, groupid, name, OrigFillFactor, rows, rowcnt) "
                          "VALUES (?, ?, ?, ?, 1, ?, 0, 0, 0)"),
           {tableId, status, indid, int(columns.size()), name});
    for (int i = 0; i < columns.size(); ++i) {
        int colid = 0;
        for (const auto &c : cols)
            if (c.name.compare(columns[i], Qt::CaseInsensitive) == 0)
                colid = c.colid;
        // Column names match case-insensitively; an unknown one fails, and the caller's savepoint
        // undoes the rows already written.
        if (colid == 0)
            fail(QStringLiteral("Column name '%1' does not exist in the target table.").arg(columns[i]));
        s.exec(QStringLiteral("INSERT INTO sysindexkeys (id, indid, colid, keyno) VALUES (?, ?, ?, ?)"),
               {tableId, indid, colid, i + 1});
        if (desc.value(i))
            s.exec(QStringLiteral("INSERT INTO __keydesc (id, indid, keyno) VALUES (?, ?, ?)"), {tableId, indid, i + 1});
    }
}

// Catalogue rows of one constraint of a table; the SQLite table is rebuilt by the caller.
void addConstraint(Session &s, qint64 tableId, const QString &tableName, const ConstraintDef &c,
                   const QList<CatColumn> &cols)
{
    // The id is drawn first so that autoName can include it in an unnamed constraint's name.
    const qint64 cid = nextId(s);
    auto colExists = [&](const QString &n) {
        for (const auto &x : cols)
            if (x.name.compare(n, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // Every listed column must exist in the table; for a foreign key these are the referencing
    // columns.
    for (const auto &n : c.columns)
        if (!colExists(n))
            fail(QStringLiteral("Column name '%1' does not exist in the target table.").arg(n));
    QString name = c.name;
    switch (c.kind) {
    case ConstraintDef::PrimaryKey:
    case ConstraintDef::Unique: {
        const bool pk = c.kind == ConstraintDef::PrimaryKey;
        // Only one primary key per table, judged by an existing PK object under the table.
        if (pk && !s.query(QStringLiteral("SELECT 1 FROM sysobjects WHERE parent_obj = ? AND xtype = 'PK'"), {tableId})
                       .isEmpty())
            fail(QStringLiteral("Cannot add multiple PRIMARY KEY constraints to table '%1'.").arg(tableName));
        if (name.isEmpty())
            name = autoName(pk ? "PK" : "UQ", tableName, QString(), cid);
        // A primary key is clustered unless it asks for NONCLUSTERED; a unique key only when it
        // asks for CLUSTERED.
        bool clustered = pk ? (c.clusteredGiven ? c.clustered : true) : (c.clusteredGiven && c.clustered);
        // With indid 1 already taken, an explicit CLUSTERED fails while an implicit one quietly
        // becomes nonclustered.
        if (clustered && !s.query(QStringLiteral("SELECT 1 FROM sysindexes WHERE id = ? AND indid = 1"), {tableId}).isEmpty()) {
            if (c.clusteredGiven)
                fail(QStringLiteral("Cannot create more than one clustered index on table '%1'.").arg(tableName));
            clustered = false;
        }
        // Primary key columns become NOT NULL in the catalogue: isnullable is cleared and bit 8 of
        // status removed, and tableDdl later writes NOT NULL from that. cols keeps the old
        // nullability.
        if (pk)
            for (const auto &n : c.columns)
                for (const auto &x : cols)
                    if (x.name.compare(n, Qt::CaseInsensitive) == 0 && x.nullable)
                        s.exec(QStringLiteral("UPDATE syscolumns SET isnullable = 0, status = status & ~8 WHERE id = ? "
                                              "AND colid = ?"),
                               {tableId, x.colid});
        insertObject(s, name, cid, pk ? QStringLiteral("PK") : QStringLiteral("UQ"), tableId, 0);
        const int indid = nextIndid(s, tableId, clustered);
        // 2 marks the index unique, 2048 or 4096 is set for a primary or a unique key, and 16 for
        // a clustered index.
        const int status = 2 | (pk ? 2048 : 4096) | (clustered ? 16 : 0);
        addIndexRows(s, tableId, indid, name, status, c.columns, c.descending, cols);
        break;
    }
    case ConstraintDef::ForeignKey: {
        // The referenced table is looked up by name only; a foreign key to the table itself reuses
        // cols.
        const ObjectRow ref = s.objectByName(c.refTable.name);
        if (!ref.valid() || ref.xtype != QLatin1String("U"))
            fail(QStringLiteral("Foreign key '%1' references invalid table '%2'.")
                     .arg(name.isEmpty() ? QStringLiteral("FK") : name, c.refTable.display()));
        const QList<CatColumn> refCols = ref.id == tableId ? cols : catalogColumns(s, ref.id);
        // Without a column list the referenced primary key's columns are used; with no primary key
        // refNames stays empty and the count check below fails.
        QStringList refNames = c.refColumns;
        if (refNames.isEmpty()) {
            const auto pk = keyConstraints(s, ref.id, refCols);
            for (const auto &k : pk)
                if (k.primary)
                    refNames = k.columns;
        }
        if (name.isEmpty())
            name = autoName("FK", tableName, c.refTable.name, cid);
        if (refNames.size() != c.columns.size())
            fail(QStringLiteral("There are no primary or candidate keys in the referenced table '%1' that match the "
                                "referencing column list in the foreign key '%2'.").arg(c.refTable.name, name));
        // The referenced columns must be a primary key or unique constraint.
        bool keyFound = false;
        // The referenced columns match a key when they form the same set, compared
        // case-insensitively and in any order: (b, a) matches a key on (a, b).
        for (const auto &k : keyConstraints(s, ref.id, refCols)) {
            QStringList a = k.columns, b = refNames;
            for (auto &x : a)
                x = x.toLower();
            for (auto &x : b)
                x = x.toLower();
            a.sort();
            b.sort();
            if (a == b)
                keyFound = true;
        }
        if (!keyFound)
            fail(QStringLiteral("There are no primary or candidate keys in the referenced table '%1' that match the "
                                "referencing column list in the foreign key '%2'.").arg(c.refTable.name, name));
        // One sysforeignkeys row per column pair, keyno from 1, pairing the i-th referencing
        // column with the i-th referenced one.
        insertObject(s, name, cid, QStringLiteral("F"), tableId, 0);
        for (int i = 0; i < c.columns.size(); ++i) {
            int fcol = 0, rcol = 0;
            for (const auto &x : cols)
                if (x.name.compare(c.columns[i], Qt::CaseInsensitive) == 0)
                    fcol = x.colid;
            for (const auto &x : refCols)
                if (x.name.compare(refNames[i], Qt::CaseInsensitive) == 0)
                    rcol = x.colid;
            s.exec(QStringLiteral("INSERT INTO sysforeignkeys (constid, fkeyid, rkeyid, fkey, rkey, keyno) VALUES (?, ?, "
                                  "?, ?, ?, ?)"),
                   {cid, tableId, ref.id, fcol, rcol, i + 1});
        }
        // The actions go to __objinfo, where tableDdl reads them.
        ObjInfo info;
        info.fkDelete = c.onDelete;
        info.fkUpdate = c.onUpdate;
        writeInfo(s, cid, info);
        break;
    }
    case ConstraintDef::Check: {
        // An unnamed check is named after its first listed column when there is one.
        if (name.isEmpty())
            name = autoName("CK", tableName, c.columns.value(0), cid);
        // Translated here only to reject bad text before anything is stored; tableDdl translates
        // it again when the table is built.
        translateExpr(s, c.checkText, typedColumns(cols));
        insertObject(s, name, cid, QStringLiteral("C"), tableId, 0);
        // Stored in parentheses, the form tableDdl hands back to translateExpr.
        setComments(s, cid, QLatin1Char('(') + c.checkText + QLatin1Char(')'));
        break;
    }
    case ConstraintDef::Default: {
        // A default constraint belongs to one column, whose cdefault points at the D object; a
        // second default on the same column is refused.
        const QString col = c.columns.value(0);
        int colid = 0;
        qint64 existing = 0;
        for (const auto &x : cols)
            if (x.name.compare(col, Qt::CaseInsensitive) == 0) {
                colid = x.colid;
                existing = x.cdefault;
            }
        if (existing)
            fail(QStringLiteral("Column already has a DEFAULT bound."));
        if (name.isEmpty())
            name = autoName("DF", tableName, col, cid);
        translateExpr(s, c.defaultText);
        insertObject(s, name, cid, QStringLiteral("D"), tableId, 6);
        // Parentheses are added only when the text does not already start with one: 0 is stored as
        // (0), and (getdate()) as it is.
        setComments(s, cid, c.defaultText.startsWith(QLatin1Char('(')) ? c.defaultText : QLatin1Char('(') + c.defaultText + QLatin1Char(')'));
        s.exec(QStringLiteral("UPDATE syscolumns SET cdefault = ? WHERE id = ? AND colid = ?"), {cid, tableId, colid});
        break;
    }
    }
    // Checked last, once the row exists: when the name resolves to an object other than the new
    // one, the name was already taken, and the caller's savepoint undoes everything.
    if (s.objectByName(name).id != cid)
        fail(QStringLiteral("There is already an object named '%1' in the database.").arg(name));
}

// Builds the CREATE TEMP TABLE of a # table straight from the parsed definition, with no catalogue
// rows. Unlike tableDdl it honours a BINARY collation, leaves constraints unnamed, and writes
// neither foreign keys nor default constraints listed apart from their column.
QString temporaryTableDdl(Session &s, const TableDef &def, const QString &sqliteName)
{
    QString identityCol;
    for (const auto &c : def.columns)
        if (c.identity)
            identityCol = c.name;
    QStringList parts;
    for (const auto &c : def.columns) {
        QString d = sqlIdent(c.name);
        if (!c.computedText.isEmpty()) {
            d += QStringLiteral(" GENERATED ALWAYS AS (") + translateExpr(s, c.computedText) + QStringLiteral(") VIRTUAL");
        } else if (c.name == identityCol) {
            d += QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        } else {
            d += QLatin1Char(' ') + c.type.sqliteDecl();
            if (c.type.isString())
                d += c.collation == QLatin1String("BINARY") ? QString() : QStringLiteral(" COLLATE TSQL");
            if (!c.nullable)
                d += QStringLiteral(" NOT NULL");
            if (!c.defaultText.isEmpty())
                d += QStringLiteral(" DEFAULT (ts_norm(") + translateExpr(s, c.defaultText) + QStringLiteral(", ") +
                     sqlString(c.type.name()) + QStringLiteral("))");
        }
        parts << d;
    }
    for (const auto &k : def.constraints) {
        QStringList kc;
        for (const auto &c : k.columns)
            kc << sqlIdent(c);
        // A primary key other than the identity column alone becomes PRIMARY KEY, or UNIQUE when
        // the identity already holds the rowid key.
        if (k.kind == ConstraintDef::PrimaryKey && !(k.columns.size() == 1 && k.columns[0] == identityCol))
            parts << (identityCol.isEmpty() ? QStringLiteral("PRIMARY KEY (") : QStringLiteral("UNIQUE (")) +
                         kc.join(QStringLiteral(", ")) + QLatin1Char(')');
        else if (k.kind == ConstraintDef::Unique)
            parts << QStringLiteral("UNIQUE (") + kc.join(QStringLiteral(", ")) + QLatin1Char(')');
        else if (k.kind == ConstraintDef::Check)
            parts << QStringLiteral("CHECK (") + translateExpr(s, k.checkText, typedColumns(def.columns)) + QLatin1Char(')');
    }
    return QStringLiteral("CREATE TEMP TABLE ") + sqlIdent(sqliteName) + QStringLiteral(" (") +
           parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Checks shared by permanent and temporary tables, made before anything is written: column names
// unique case-insensitively; at most one identity, of an integer type or decimal or numeric with
// scale 0, with a non-zero increment; at most 1024 columns.
void validateColumns(const TableDef &def)
{
    QSet<QString> seen;
    int identities = 0;
    for (const auto &c : def.columns) {
        if (seen.contains(c.name.toLower()))
            fail(QStringLiteral("Column names in each table must be unique. Column name '%1' in table '%2' is specified "
                                "more than once.").arg(c.name, def.name.name));
        seen.insert(c.name.toLower());
        if (c.identity) {
            ++identities;
            if (!c.type.isInteger() && !((c.type.base == TBase::Decimal || c.type.base == TBase::Numeric) && c.type.scale == 0))
                fail(QStringLiteral("Identity column '%1' must be of data type int, bigint, smallint, tinyint, or "
                                    "decimal or numeric with a scale of 0, and constrained to be nonnullable.").arg(c.name));
            if (c.increment == 0)
                fail(QStringLiteral("The increment of identity column '%1' cannot be 0.").arg(c.name));
        }
    }
    if (identities > 1)
        fail(QStringLiteral("Multiple identity columns specified for table '%1'. Only one identity column per table is "
                            "allowed.").arg(def.name.name));
    if (def.columns.size() > 1024)
        fail(QStringLiteral("CREATE TABLE failed because column count exceeds the limit of 1024."));
}

} // namespace

// The current local time in canonicalDateTime's form; crdate, refdate and other catalogue dates
// take it.
QString now() { return canonicalDateTime(QDateTime::currentDateTime()); }

namespace {

// Databases written before exact numbers were kept as keys hold them as SQLite numbers; they are rewritten once,
// so that stored values compare and sort with the new ones.
void upgradeExactNumbers(Session &s, const QString &schema, const QString &masterTable)
{
    // __exactkeys marks a database as done; ensureSystemTables creates it in new databases, so
    // only older files get past this.
    if (!s.query(QStringLiteral("SELECT 1 FROM %1 WHERE name = '__exactkeys'").arg(masterTable)).isEmpty())
        return;
    // Every decimal, numeric, money and smallmoney column of a user table, picked by the xtypes
    // kTypes gives them.
    const auto cols = s.query(QStringLiteral("SELECT o.name, c.name FROM %1 AS o JOIN %2 AS c ON c.id = o.id "
                                             "WHERE o.xtype = 'U' AND c.xtype IN (106, 108, 60, 122)")
                                  .arg(q(schema, "sysobjects"), q(schema, "syscolumns")));
    s.exec(QStringLiteral("SAVEPOINT \"__exact\""));
    try {
        // Check constraints are suspended while values are rewritten, so they cannot reject the
        // rewritten values.
        s.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
        for (const auto &r : cols) {
            const QString table = (schema == QLatin1String("main") ? QString() : sqlIdent(schema) + QLatin1Char('.')) +
                                  sqlIdent(r.value(0).toString());
            const QString col = sqlIdent(r.value(1).toString());
            // Only values SQLite holds as integer or real pass through ts_dkey; values already in
            // another form are left alone.
            s.exec(QStringLiteral("UPDATE %1 SET %2 = ts_dkey(%2) WHERE typeof(%2) IN ('integer', 'real')")
                       .arg(table, col));
        }
        // The marker is made inside the savepoint, so it exists only when every column was
        // rewritten.
        s.exec(QStringLiteral("CREATE TABLE %1 (done int)").arg(q(schema, "__exactkeys")));
        s.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
        s.exec(QStringLiteral("RELEASE \"__exact\""));
    } catch (const SqlError &) {
        s.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
        s.exec(QStringLiteral("ROLLBACK TO \"__exact\""));
        s.exec(QStringLiteral("RELEASE \"__exact\""));
        throw;
    }
}

} // namespace

// True for any catalogue table name, case-insensitively, including sysdatabases whether or not
// this database has it.
bool isSystemTable(const QString &name)
{
    if (name.compare(QLatin1String(kSysDatabases.name), Qt::CaseInsensitive) == 0)
        return true;
    return std::any_of(std::cbegin(kSysTables), std::cend(kSysTables), [&](const SysTable &t) {
        return name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0;
    });
}

// Builds and seeds the catalogue in the given schema when its sysobjects table is missing;
// otherwise it only runs the exact-number upgrade. master adds sysdatabases. Everything runs in
// one savepoint, so a failure leaves no partial catalogue.
void ensureSystemTables(Session &s, const QString &schema, bool master)
{
    // The schema's own sqlite_master is consulted, so an attached database is examined rather than
    // main.
    const QString masterTable = schema == QLatin1String("main") ? QStringLiteral("sqlite_master")
                                                                : sqlIdent(schema) + QStringLiteral(".sqlite_master");
    if (!s.query(QStringLiteral("SELECT 1 FROM %1 WHERE name = 'sysobjects'").arg(masterTable)).isEmpty()) {
        upgradeExactNumbers(s, schema, masterTable);
        return;
    }
    s.exec(QStringLiteral("SAVEPOINT \"__init\""));
    try {
        QList<SysTable> tables(std::begin(kSysTables), std::end(kSysTables));
        if (master)
            tables.append(kSysDatabases);
        for (const auto &t : tables)
            s.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(q(schema, t.name), QLatin1String(t.columns)));
        // In SQLite the schema goes on the index name and the index is made on the table of that
        // schema, so the table name stays unqualified.
        s.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON sysobjects (id)").arg(q(schema, "__sysobjects_id")));
        s.exec(QStringLiteral("CREATE INDEX %1 ON sysobjects (name)").arg(q(schema, "__sysobjects_name")));
        s.exec(QStringLiteral("CREATE INDEX %1 ON sysobjects (parent_obj)").arg(q(schema, "__sysobjects_parent")));
        s.exec(QStringLiteral("CREATE INDEX %1 ON syscolumns (id, colid)").arg(q(schema, "__syscolumns_id")));
        s.exec(QStringLiteral("CREATE INDEX %1 ON syscomments (id, number, colid)").arg(q(schema, "__syscomments_id")));
        s.exec(QStringLiteral("CREATE INDEX %1 ON sysdepends (id)").arg(q(schema, "__sysdepends_id")));
        s.exec(QStringLiteral("CREATE INDEX %1 ON sysdepends (depid)").arg(q(schema, "__sysdepends_depid")));
        // Private tables: __objinfo for per-object settings, __keydesc for descending key columns,
        // __seq for the next object id, and __exactkeys as the upgrade marker, made here so new
        // databases never need upgrading.
        s.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, quoted_ident int, ansi_nulls int, trig_insert "
                              "int, trig_update int, trig_delete int, fk_delete varchar(20), fk_update varchar(20), "
                              "ident_seed bigint, ident_incr bigint, schema_ver int)")
                   .arg(q(schema, "__objinfo")));
        s.exec(QStringLiteral("CREATE TABLE %1 (id int, indid int, keyno int)").arg(q(schema, "__keydesc")));
        s.exec(QStringLiteral("CREATE TABLE %1 (next int)").arg(q(schema, "__seq")));
        s.exec(QStringLiteral("CREATE TABLE %1 (done int)").arg(q(schema, "__exactkeys")));
        // The first id nextId hands out; system tables keep their fixed ids from kSysTables.
        s.exec(QStringLiteral("INSERT INTO %1 (next) VALUES (1977058079)").arg(q(schema, "__seq")));
        const QString created = now();
        // Each system table gets a sysobjects row of xtype S with its fixed id and the same
        // creation time.
        for (const auto &t : tables)
            s.exec(QStringLiteral("INSERT INTO %1 (name, id, xtype, uid, parent_obj, crdate, type, sysstat, refdate, "
                                  "category) VALUES (?, ?, 'S', 1, 0, ?, 'S', 1, ?, 2)")
                       .arg(q(schema, "sysobjects")),
                   {QLatin1String(t.name), t.id, created, created});
        // Every type row is owned by uid 4 and allows nulls.
        for (const auto &t : kTypes)
            s.exec(QStringLiteral("INSERT INTO %1 (name, xtype, status, xusertype, length, xprec, xscale, usertype, "
                                  "variable, allownulls, type, prec, scale, uid) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, 1, ?, "
                                  "?, ?, 4)")
                       .arg(q(schema, "systypes")),
                   {QLatin1String(t.name), t.xtype,
                    QString::fromLatin1(t.name) == QLatin1String("sysname") ? 256 : t.xtype, t.length, t.prec, t.scale,
                    t.usertype, t.variable, t.type, t.prec, t.scale});
        for (const auto &u : kUsers)
            s.exec(QStringLiteral("INSERT INTO %1 (uid, status, name, createdate, updatedate, gid, hasdbaccess, "
                                  "issqluser, issqlrole, islogin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(q(schema, "sysusers")),
                   {u.uid, u.sqlRole ? 0 : 2, QLatin1String(u.name), created, created, u.sqlRole ? u.uid : 0, u.access,
                    u.sqlUser, u.sqlRole, u.uid == 1 ? 1 : 0});
        // Columns of the system tables, as SQL Server lists them.
        for (const auto &t : tables) {
            // table_info of the table just made gives column order, declared type and NOT NULL;
            // cid counts from 0, so colid is cid + 1.
            const auto info = s.query(QStringLiteral("PRAGMA %1table_info(%2)")
                                          .arg(schema == QLatin1String("main") ? QString() : sqlIdent(schema) + QLatin1Char('.'),
                                               sqlIdent(QLatin1String(t.name))));
            for (const auto &c : info) {
                const TType type = TType::parse(c[2].toString());
                const int colid = c[0].toInt() + 1;
                // xprec, xscale and scale are written as 0; NOT NULL columns get isnullable 0 and
                // status 0, the others isnullable 1 and status 8.
                s.exec(QStringLiteral("INSERT INTO %1 (name, id, xtype, xusertype, length, xprec, xscale, colid, colorder, "
                                      "prec, scale, isnullable, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                           .arg(q(schema, "syscolumns")),
                       {c[1], t.id, type.xtype(), type.xtype(), type.storageLength(), 0, 0, colid, colid,
                        type.catalogPrecision(), 0, c[3].toInt() ? 0 : 1, c[3].toInt() ? 0 : 8});
            }
        }
        s.exec(QStringLiteral("RELEASE \"__init\""));
    } catch (...) {
        // Rolled back and released so the savepoint leaves no trace; errors from that are ignored
        // so the original one propagates.
        try {
            s.exec(QStringLiteral("ROLLBACK TO \"__init\""));
            s.exec(QStringLiteral("RELEASE \"__init\""));
        } catch (...) {
        }
        throw;
    }
}

// Returns the current __seq value and advances it by one. Inside atomically the advance is undone
// with the rest of a failed change, so ids are used up only by changes that stay.
qint64 nextId(Session &s)
{
    const qint64 id = s.scalar(QStringLiteral("SELECT next FROM __seq")).toLongLong();
    s.exec(QStringLiteral("UPDATE __seq SET next = next + 1"));
    return id;
}

// Joins an object's text from syscomments: number 0 holds most objects' text and number 1 a
// procedure's, read in number then colid order; higher numbers are left out.
QString moduleText(Session &s, qint64 id, const QString &schema)
{
    const auto rows = s.query(QStringLiteral("SELECT text FROM %1 WHERE id = ? AND number IN (0, 1) ORDER BY number, colid")
                                  .arg(q(schema, "syscomments")),
                              {id});
    QString text;
    for (const auto &r : rows)
        text += r[0].toString();
    return text;
}

// Readable name of an xtype, matched after trimming and upper-casing; an unknown code comes back
// unchanged. Example: "u " gives user table, and R gives R.
QString typeDescription(const QString &xtype)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("U"), QStringLiteral("user table")},       {QStringLiteral("S"), QStringLiteral("system table")},
        {QStringLiteral("V"), QStringLiteral("view")},             {QStringLiteral("P"), QStringLiteral("stored procedure")},
        {QStringLiteral("TR"), QStringLiteral("trigger")},         {QStringLiteral("FN"), QStringLiteral("scalar function")},
        {QStringLiteral("IF"), QStringLiteral("inline function")}, {QStringLiteral("TF"), QStringLiteral("table function")},
        {QStringLiteral("D"), QStringLiteral("default")},          {QStringLiteral("C"), QStringLiteral("check constraint")},
        {QStringLiteral("PK"), QStringLiteral("primary key")},     {QStringLiteral("UQ"), QStringLiteral("unique key")},
        {QStringLiteral("F"), QStringLiteral("foreign key")},
    };
    return names.value(xtype.trimmed().toUpper(), xtype);
}

// Creates a user table. A # table goes straight into SQLite's temp schema without catalogue rows;
// any other gets its sysobjects, syscolumns, sysindexes and constraint rows first, then the SQLite
// table generated from them, all in one savepoint.
void createTable(Session &s, const TableDef &def)
{
    validateColumns(def);
    // # tables live in temp under their own name; the existence check covers only temp tables.
    if (def.name.name.startsWith(QLatin1Char('#'))) {
        if (!s.query(QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = ?"), {def.name.name})
                 .isEmpty())
            fail(QStringLiteral("There is already an object named '%1' in the database.").arg(def.name.name));
        s.exec(temporaryTableDdl(s, def, def.name.name));
        s.schemaChanged();
        return;
    }
    if (!def.name.db.isEmpty() && def.name.db.compare(s.currentDatabase(), Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("Creating objects in another database is not supported; USE %1 first.").arg(def.name.db));
    // Names starting with __ or sqlite_ could clash with the catalogue's private tables or with
    // SQLite's own.
    if (def.name.name.startsWith(QLatin1String("__")) || def.name.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        fail(QStringLiteral("The name '%1' is reserved by the embedded server.").arg(def.name.name));
    if (s.objectByName(def.name.name).valid())
        fail(QStringLiteral("There is already an object named '%1' in the database.").arg(def.name.name));
    atomically(s, [&] {
        const qint64 id = nextId(s);
        insertObject(s, def.name.name, id, QStringLiteral("U"), 0, 3);
        ObjInfo info;
        int colid = 0;
        bool hasLob = false;
        for (const auto &c : def.columns) {
            ++colid;
            TType t = c.type;
            // A computed column is catalogued as sql_variant; its expression is translated only to
            // validate it, and its text is stored under number = colid.
            if (!c.computedText.isEmpty()) {
                t = TType::of(TBase::SqlVariant);
                translateExpr(s, c.computedText);
            }
            hasLob = hasLob || t.isLob();
            // An identity column is always catalogued as NOT NULL, whatever the definition said.
            insertColumn(s, id, c.name, t, colid, c.nullable && !c.identity, c.identity, 0, !c.computedText.isEmpty(),
                         false);
            if (!c.computedText.isEmpty())
                setComments(s, id, QLatin1Char('(') + c.computedText + QLatin1Char(')'), colid);
            if (c.identity) {
                info.seed = c.seed;
                info.incr = c.increment;
            }
        }
        writeInfo(s, id, info);
        // Every table starts with a heap row, indid 0, named after the table.
        s.exec(QStringLiteral("INSERT INTO sysindexes (id, status, indid, name, rows, rowcnt) VALUES (?, 0, 0, ?, 0, 0)"),
               {id, def.name.name});
        // A table with a large-object column also gets an indid 255 row, named t followed by the
        // table name.
        if (hasLob)
            s.exec(QStringLiteral("INSERT INTO sysindexes (id, status, indid, name, rows, rowcnt) VALUES (?, 0, 255, ?, "
                                  "0, 0)"),
                   {id, QStringLiteral("t") + def.name.name});
        const QList<CatColumn> cols = catalogColumns(s, id);
        // Defaults first, then keys (the primary key before the others), then the rest.
        for (const auto &c : def.columns)
            if (!c.defaultText.isEmpty()) {
                // Each column DEFAULT becomes a D constraint; the columns are read again for each,
                // so it sees the cdefault values just set.
                ConstraintDef d;
                d.kind = ConstraintDef::Default;
                d.name = c.defaultName;
                d.columns << c.name;
                d.defaultText = c.defaultText;
                addConstraint(s, id, def.name.name, d, catalogColumns(s, id));
            }
        // The primary key goes first, so it claims the clustered slot before a unique key and
        // exists before a foreign key of the table on itself looks for it.
        QList<ConstraintDef> ordered;
        for (const auto &c : def.constraints)
            if (c.kind == ConstraintDef::PrimaryKey)
                ordered.append(c);
        for (const auto &c : def.constraints)
            if (c.kind != ConstraintDef::PrimaryKey)
                ordered.append(c);
        for (const auto &c : ordered)
            addConstraint(s, id, def.name.name, c, catalogColumns(s, id));
        // The SQLite table is made last, from the finished catalogue, followed by its non-key
        // indexes.
        s.exec(tableDdl(s, id, def.name.name));
        createSqliteIndexes(s, id, def.name.name);
        // A seed other than 1 presets the counter to seed - 1, so the first row gets the seed:
        // seed 100 stores 99, and the first insert takes 100.
        for (const auto &c : def.columns)
            if (c.identity && c.seed != 1)
                setSequence(s, def.name.name, c.seed - 1);
        Q_UNUSED(cols);
    });
}

// Makes a temp table under a name the caller chooses, with the same checks and DDL as a # table
// but no existence check.
void createTemporaryTable(Session &s, const TableDef &def, const QString &sqliteName)
{
    validateColumns(def);
    s.exec(temporaryTableDdl(s, def, sqliteName));
    s.schemaChanged();
}

// Applies one ALTER TABLE action to the catalogue, then rebuilds the SQLite table from it, keeping
// the rows of each remaining stored column, in one savepoint. Each action, even one that only
// checks, ends with a schema_ver bump, a full rebuild and a foreign key check.
void alterTable(Session &s, const AlterTablePlan &plan)
{
    const ObjectRow t = requireTable(s, plan.table);
    atomically(s, [&] {
        QList<CatColumn> cols = catalogColumns(s, t.id);
        QStringList keep;
        // Computed columns are produced by SQLite, so only stored columns are copied.
        for (const auto &c : cols)
            if (!c.computed)
                keep << c.name;
        QHash<QString, TType> convert;
        bool checkFks = false;
        switch (plan.action) {
        case AlterTablePlan::AddColumns: {
            // New columns take colids after the highest in use, so gaps left by dropped columns
            // are not reused.
            int colid = 0;
            for (const auto &c : cols)
                colid = qMax(colid, c.colid);
            for (const auto &c : plan.columns) {
                for (const auto &x : cols)
                    if (x.name.compare(c.name, Qt::CaseInsensitive) == 0)
                        fail(QStringLiteral("Column names in each table must be unique. Column name '%1' in table '%2' "
                                            "is specified more than once.").arg(c.name, t.name));
                if (c.identity)
                    fail(QStringLiteral("Adding an identity column is not supported by the embedded server."));
                // A NOT NULL column without a default is allowed only while the table is empty,
                // since existing rows would get no value.
                if (!c.nullable && c.defaultText.isEmpty() &&
                    s.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(sqlIdent(t.name))).toLongLong() > 0)
                    fail(QStringLiteral("ALTER TABLE only allows columns to be added that can contain nulls or have a "
                                        "DEFAULT definition specified."));
                ++colid;
                // New columns are not in keep, so after the rebuild existing rows hold their
                // default or NULL.
                insertColumn(s, t.id, c.name, c.computedText.isEmpty() ? c.type : TType::of(TBase::SqlVariant), colid,
                             c.nullable, false, 0, !c.computedText.isEmpty(), false);
                if (!c.computedText.isEmpty())
                    setComments(s, t.id, QLatin1Char('(') + c.computedText + QLatin1Char(')'), colid);
                if (!c.defaultText.isEmpty()) {
                    ConstraintDef d;
                    d.kind = ConstraintDef::Default;
                    d.name = c.defaultName;
                    d.columns << c.name;
                    d.defaultText = c.defaultText;
                    addConstraint(s, t.id, t.name, d, catalogColumns(s, t.id));
                }
            }
            // Constraints of the same statement are added after every new column exists, each
            // against a fresh column list.
            for (const auto &c : plan.constraints)
                addConstraint(s, t.id, t.name, c, catalogColumns(s, t.id));
            break;
        }
        case AlterTablePlan::AddConstraints:
            for (const auto &c : plan.constraints) {
                // Every constraint here is checked against the column list read at the start of
                // the change.
                addConstraint(s, t.id, t.name, c, cols);
                checkFks = checkFks || c.kind == ConstraintDef::ForeignKey;
            }
            if (plan.noCheck && checkFks)
                fail(QStringLiteral("WITH NOCHECK is not supported by the embedded server."));
            break;
        case AlterTablePlan::DropColumns:
            for (const auto &name : plan.names) {
                const CatColumn *col = nullptr;
                for (const auto &c : cols)
                    if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                        col = &c;
                if (!col)
                    fail(QStringLiteral("ALTER TABLE DROP COLUMN failed because column '%1' does not exist in table "
                                        "'%2'.").arg(name, t.name));
                // A column stays while its default, any index key, or a foreign key on either side
                // uses it.
                const bool used =
                    col->cdefault != 0 ||
                    !s.query(QStringLiteral("SELECT 1 FROM sysindexkeys WHERE id = ? AND colid = ?"), {t.id, col->colid}).isEmpty() ||
                    !s.query(QStringLiteral("SELECT 1 FROM sysforeignkeys WHERE (fkeyid = ? AND fkey = ?) OR (rkeyid = ? "
                                            "AND rkey = ?)"),
                             {t.id, col->colid, t.id, col->colid})
                         .isEmpty();
                if (used)
                    fail(QStringLiteral("ALTER TABLE DROP COLUMN %1 failed because one or more objects access this "
                                        "column.").arg(col->name));
                // The column's own syscomments text, a computed expression stored under number =
                // colid, goes with it, and leaving keep stops its values being copied.
                s.exec(QStringLiteral("DELETE FROM syscolumns WHERE id = ? AND colid = ? AND number = 0"), {t.id, col->colid});
                s.exec(QStringLiteral("DELETE FROM syscomments WHERE id = ? AND number = ?"), {t.id, col->colid});
                keep.removeAll(col->name);
            }
            break;
        case AlterTablePlan::DropConstraints:
            for (const auto &name : plan.names) {
                // The constraint is found by name among the table's child objects.
                const auto rows = s.query(QStringLiteral("SELECT id, xtype FROM sysobjects WHERE name = ? AND parent_obj = ?"),
                                          {name, t.id});
                if (rows.isEmpty())
                    fail(QStringLiteral("'%1' is not a constraint.").arg(name));
                const qint64 cid = rows[0][0].toLongLong();
                const QString x = rows[0][1].toString();
                if (x == QLatin1String("PK") || x == QLatin1String("UQ")) {
                    // A key stays while another table's foreign key references a column of its
                    // index; a foreign key from the table to itself does not hold it.
                    const auto refd = s.query(QStringLiteral("SELECT 1 FROM sysforeignkeys k JOIN sysindexkeys i ON i.id "
                                                             "= k.rkeyid AND i.colid = k.rkey JOIN sysindexes x ON x.id = "
                                                             "i.id AND x.indid = i.indid WHERE k.rkeyid = ? AND x.name = ? "
                                                             "AND k.fkeyid <> ?"),
                                              {t.id, name, t.id});
                    if (!refd.isEmpty())
                        fail(QStringLiteral("The constraint '%1' is being referenced by a foreign key; drop that first.")
                                 .arg(name));
                    const QVariant indid = s.scalar(QStringLiteral("SELECT indid FROM sysindexes WHERE id = ? AND name = ?"),
                                                    {t.id, name});
                    s.exec(QStringLiteral("DELETE FROM sysindexkeys WHERE id = ? AND indid = ?"), {t.id, indid});
                    s.exec(QStringLiteral("DELETE FROM __keydesc WHERE id = ? AND indid = ?"), {t.id, indid});
                    s.exec(QStringLiteral("DELETE FROM sysindexes WHERE id = ? AND indid = ?"), {t.id, indid});
                    // Dropping the clustered key, indid 1, brings back the heap row, as dropIndex
                    // does.
                    if (indid.toInt() == 1)
                        s.exec(QStringLiteral("INSERT INTO sysindexes (id, status, indid, name, rows, rowcnt) VALUES (?, 0, "
                                              "0, ?, 0, 0)"),
                               {t.id, t.name});
                } else if (x == QLatin1String("F")) {
                    s.exec(QStringLiteral("DELETE FROM sysforeignkeys WHERE constid = ?"), {cid});
                } else if (x == QLatin1String("D")) {
                    // A default is unbound by clearing cdefault on the column that points at it.
                    s.exec(QStringLiteral("UPDATE syscolumns SET cdefault = 0 WHERE id = ? AND cdefault = ?"), {t.id, cid});
                } else if (x != QLatin1String("C")) {
                    // Child objects of other kinds, triggers among them, are refused; a check
                    // needs only the common deletes below.
                    fail(QStringLiteral("'%1' is not a constraint.").arg(name));
                }
                s.exec(QStringLiteral("DELETE FROM sysobjects WHERE id = ?"), {cid});
                s.exec(QStringLiteral("DELETE FROM syscomments WHERE id = ?"), {cid});
                s.exec(QStringLiteral("DELETE FROM __objinfo WHERE id = ?"), {cid});
            }
            break;
        case AlterTablePlan::AlterColumn: {
            // Only the first column of the plan is altered.
            const ColumnDef &nc = plan.columns.first();
            const CatColumn *col = nullptr;
            for (const auto &c : cols)
                if (c.name.compare(nc.name, Qt::CaseInsensitive) == 0)
                    col = &c;
            if (!col)
                fail(QStringLiteral("Invalid column name '%1'.").arg(nc.name));
            if (col->identity || col->computed)
                fail(QStringLiteral("Cannot alter column '%1' because it is an identity or computed column.").arg(col->name));
            const TType nt = nc.type;
            // Type and nullability change in the catalogue here; the stored values are converted
            // during the rebuild through convert.
            s.exec(QStringLiteral("UPDATE syscolumns SET xtype = ?, xusertype = ?, length = ?, xprec = ?, xscale = ?, "
                                  "prec = ?, scale = ?, isnullable = ?, status = ? WHERE id = ? AND colid = ? AND number = 0"),
                   {nt.xtype(), nt.xtype(), nt.storageLength(), nt.isExactNumeric() ? nt.catalogPrecision() : 0,
                    nt.base == TBase::Decimal || nt.base == TBase::Numeric ? nt.scale : 0, nt.catalogPrecision(),
                    nt.base == TBase::Decimal || nt.base == TBase::Numeric ? QVariant(nt.scale) : QVariant(),
                    nc.nullable ? 1 : 0, nc.nullable ? 8 : 0, t.id, col->colid});
            // Keyed in lower case, as rebuildTable looks it up.
            convert.insert(col->name.toLower(), nt);
            break;
        }
        case AlterTablePlan::CheckConstraints:
            // With NOCHECK refused, the rebuild still runs, and refilling the table tests every
            // check against the copied rows.
            if (plan.noCheck)
                fail(QStringLiteral("NOCHECK CONSTRAINT is not supported by the embedded server."));
            break;
        }
        // The table's schema_ver changes with every alteration.
        s.exec(QStringLiteral("UPDATE __objinfo SET schema_ver = coalesce(schema_ver, 0) + 1 WHERE id = ?"), {t.id});
        rebuildTable(s, t.id, t.name, keep, convert);
        checkForeignKeys(s, t.name);
    });
}

// Drops each named object in turn, each in its own savepoint, so an error on a later name leaves
// the earlier ones dropped. # tables are dropped from temp; other names must exist with an xtype
// that fits the kind.
void dropObjects(Session &s, const QString &kind, const QList<ObjName> &names)
{
    for (const auto &n : names) {
        if (kind == QLatin1String("TABLE") && n.name.startsWith(QLatin1Char('#'))) {
            if (s.query(QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = ?"), {n.name})
                    .isEmpty())
                fail(QStringLiteral("Cannot drop the table '%1', because it does not exist in the system catalog.")
                         .arg(n.name));
            s.exec(QStringLiteral("DROP TABLE temp.%1").arg(sqlIdent(n.name)));
            s.schemaChanged();
            continue;
        }
        if (!n.db.isEmpty() && n.db.compare(s.currentDatabase(), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("Dropping objects of another database is not supported; USE %1 first.").arg(n.db));
        const ObjectRow o = s.objectByName(n.name);
        static const QHash<QString, QStringList> types = {
            {QStringLiteral("TABLE"), {QStringLiteral("U")}},
            {QStringLiteral("VIEW"), {QStringLiteral("V")}},
            {QStringLiteral("PROCEDURE"), {QStringLiteral("P")}},
            {QStringLiteral("FUNCTION"), {QStringLiteral("FN"), QStringLiteral("IF"), QStringLiteral("TF")}},
            {QStringLiteral("TRIGGER"), {QStringLiteral("TR")}},
            {QStringLiteral("DEFAULT"), {QStringLiteral("D")}},
            {QStringLiteral("RULE"), {QStringLiteral("R")}},
        };
        const QString word = kind == QLatin1String("PROCEDURE") ? QStringLiteral("procedure") : kind.toLower();
        if (!o.valid() || !types.value(kind).contains(o.xtype))
            fail(QStringLiteral("Cannot drop the %1 '%2', because it does not exist in the system catalog.")
                     .arg(word, n.display()));
        // A default bound as a column constraint has a parent table and can only go through ALTER
        // TABLE DROP CONSTRAINT.
        if (o.xtype == QLatin1String("D") && o.parent != 0)
            fail(QStringLiteral("Cannot drop the default '%1': it is a constraint; use ALTER TABLE DROP CONSTRAINT.")
                     .arg(n.name));
        atomically(s, [&] {
            QList<qint64> ids{o.id};
            if (o.xtype == QLatin1String("U")) {
                // A table that another table's foreign key references cannot be dropped; its own
                // foreign keys, self-references included, do not block it.
                const auto refs = s.query(QStringLiteral("SELECT o.name FROM sysforeignkeys k JOIN sysobjects o ON o.id = "
                                                         "k.constid WHERE k.rkeyid = ? AND k.fkeyid <> ?"),
                                          {o.id, o.id});
                if (!refs.isEmpty())
                    fail(QStringLiteral("Could not drop object '%1' because it is referenced by a FOREIGN KEY "
                                        "constraint.").arg(n.name));
                // The table's child objects, such as constraints and triggers, are collected so
                // their catalogue rows go too.
                for (const auto &r : s.query(QStringLiteral("SELECT id FROM sysobjects WHERE parent_obj = ?"), {o.id}))
                    ids << r[0].toLongLong();
                s.exec(QStringLiteral("DELETE FROM sysindexes WHERE id = ?"), {o.id});
                s.exec(QStringLiteral("DELETE FROM sysindexkeys WHERE id = ?"), {o.id});
                s.exec(QStringLiteral("DELETE FROM __keydesc WHERE id = ?"), {o.id});
                s.exec(QStringLiteral("DELETE FROM sysforeignkeys WHERE fkeyid = ?"), {o.id});
                // SQLite drops the table's indexes and triggers with it.
                s.exec(QStringLiteral("DROP TABLE %1").arg(sqlIdent(o.name)));
            } else if (o.xtype == QLatin1String("V")) {
                s.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(sqlIdent(o.name)));
            } else if (o.xtype == QLatin1String("TR")) {
                // A trigger clears the instrig, updtrig or deltrig field of its table that points
                // at it.
                const qint64 table = o.parent;
                s.exec(QStringLiteral("UPDATE sysobjects SET instrig = 0 WHERE id = ? AND instrig = ?"), {table, o.id});
                s.exec(QStringLiteral("UPDATE sysobjects SET updtrig = 0 WHERE id = ? AND updtrig = ?"), {table, o.id});
                s.exec(QStringLiteral("UPDATE sysobjects SET deltrig = 0 WHERE id = ? AND deltrig = ?"), {table, o.id});
            }
            // The same cleanup runs for the object and each child id collected.
            for (const qint64 id : ids) {
                s.exec(QStringLiteral("DELETE FROM sysobjects WHERE id = ?"), {id});
                s.exec(QStringLiteral("DELETE FROM syscolumns WHERE id = ?"), {id});
                s.exec(QStringLiteral("DELETE FROM syscomments WHERE id = ?"), {id});
                s.exec(QStringLiteral("DELETE FROM sysdepends WHERE id = ? OR depid = ?"), {id, id});
                s.exec(QStringLiteral("DELETE FROM sysprotects WHERE id = ?"), {id});
                s.exec(QStringLiteral("DELETE FROM __objinfo WHERE id = ?"), {id});
            }
        });
    }
}

// Adds an index outside any constraint: catalogue rows first, then the SQLite index named
// __ix_<table>_<indid>, in one savepoint.
void createIndex(Session &s, const IndexDef &def)
{
    const ObjectRow t = requireTable(s, def.table);
    atomically(s, [&] {
        const QList<CatColumn> cols = catalogColumns(s, t.id);
        // Index names are unique per table; indid > 0 skips the heap row, which carries the
        // table's own name.
        if (!s.query(QStringLiteral("SELECT 1 FROM sysindexes WHERE id = ? AND name = ? AND indid > 0"), {t.id, def.name})
                 .isEmpty())
            fail(QStringLiteral("There is already an index on table '%1' named '%2'.").arg(t.name, def.name));
        if (def.clustered && !s.query(QStringLiteral("SELECT 1 FROM sysindexes WHERE id = ? AND indid = 1"), {t.id}).isEmpty())
            fail(QStringLiteral("Cannot create more than one clustered index on table '%1'. Drop the existing clustered "
                                "index before creating another.").arg(t.name));
        const int indid = nextIndid(s, t.id, def.clustered);
        const int status = (def.unique ? 2 : 0) | (def.clustered ? 16 : 0);
        addIndexRows(s, t.id, indid, def.name, status, def.columns, def.descending, cols);
        if (indid == 1)
            s.exec(QStringLiteral("UPDATE sysindexes SET rows = ?1, rowcnt = ?1 WHERE id = ?2 AND indid = 1"),
                   {s.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(sqlIdent(t.name))), t.id});
        QStringList kc;
        for (int i = 0; i < def.columns.size(); ++i)
            kc << sqlIdent(def.columns[i]) + (def.descending.value(i) ? QStringLiteral(" DESC") : QString());
        try {
            // A unique index over rows that already repeat fails in SQLite; that error becomes the
            // T-SQL message, and any other passes through unchanged.
            s.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(def.unique ? QStringLiteral("UNIQUE ") : QString(),
                            sqlIdent(QStringLiteral("__ix_%1_%2").arg(t.id).arg(indid)), sqlIdent(t.name),
                            kc.join(QStringLiteral(", "))));
        } catch (const SqlError &e) {
            if (e.message.contains(QLatin1String("duplicate key")))
                fail(QStringLiteral("CREATE UNIQUE INDEX terminated because a duplicate key was found for index '%1' "
                                    "on table '%2'.").arg(def.name, t.name));
            throw;
        }
    });
}

// Removes a plain index: its SQLite index and its sysindexes, sysindexkeys and __keydesc rows.
// Dropping the clustered one brings back the heap row.
void dropIndex(Session &s, const ObjName &table, const QString &index)
{
    const ObjectRow t = requireTable(s, table);
    atomically(s, [&] {
        const auto rows = s.query(QStringLiteral("SELECT indid FROM sysindexes WHERE id = ? AND name = ? AND indid BETWEEN 1 "
                                                 "AND 250"),
                                  {t.id, index});
        if (rows.isEmpty())
            fail(QStringLiteral("Cannot drop the index '%1.%2', because it does not exist in the system catalog.")
                     .arg(t.name, index));
        // An index behind a PK or UQ constraint can only go with that constraint.
        if (!s.query(QStringLiteral("SELECT 1 FROM sysobjects WHERE parent_obj = ? AND name = ? AND xtype IN ('PK','UQ')"),
                     {t.id, index})
                 .isEmpty())
            fail(QStringLiteral("An explicit DROP INDEX is not allowed on index '%1.%2'. It is being used for a "
                                "constraint.").arg(t.name, index));
        const int indid = rows[0][0].toInt();
        s.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(sqlIdent(QStringLiteral("__ix_%1_%2").arg(t.id).arg(indid))));
        s.exec(QStringLiteral("DELETE FROM sysindexes WHERE id = ? AND indid = ?"), {t.id, indid});
        s.exec(QStringLiteral("DELETE FROM sysindexkeys WHERE id = ? AND indid = ?"), {t.id, indid});
        s.exec(QStringLiteral("DELETE FROM __keydesc WHERE id = ? AND indid = ?"), {t.id, indid});
        // The heap row, indid 0, comes back when the clustered index goes.
        if (indid == 1)
            s.exec(QStringLiteral("INSERT INTO sysindexes (id, status, indid, name, rows, rowcnt) VALUES (?, 0, 0, ?, 0, 0)"),
                   {t.id, t.name});
    });
}

// Empties a table, resets its row counts and restarts its identity at the seed.
void truncateTable(Session &s, const ObjName &n)
{
    // A # table is only emptied.
    if (n.name.startsWith(QLatin1Char('#'))) {
        s.exec(QStringLiteral("DELETE FROM temp.%1").arg(sqlIdent(n.name)));
        return;
    }
    const ObjectRow t = requireTable(s, n);
    // Refused while another table references it; a foreign key of the table on itself does not
    // block it.
    if (!s.query(QStringLiteral("SELECT 1 FROM sysforeignkeys WHERE rkeyid = ? AND fkeyid <> ?"), {t.id, t.id}).isEmpty())
        fail(QStringLiteral("Cannot truncate table '%1' because it is being referenced by a FOREIGN KEY constraint.")
                 .arg(t.name));
    s.exec(QStringLiteral("DELETE FROM %1").arg(sqlIdent(t.name)));
    s.exec(QStringLiteral("UPDATE sysindexes SET rows = 0, rowcnt = 0 WHERE id = ? AND indid < 2"), {t.id});
    const auto seed = s.query(QStringLiteral("SELECT ident_seed FROM __objinfo WHERE id = ?"), {t.id});
    // Guarded because sqlite_sequence exists only once some AUTOINCREMENT table was made.
    if (!s.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isEmpty())
        s.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {t.name});
    // The seed decides where numbering restarts: seed 10 stores 9, so the next row gets 10; with
    // seed 1 the counter stays removed and numbering starts at 1.
    if (!seed.isEmpty() && seed[0][0].toLongLong() != 1)
        setSequence(s, t.name, seed[0][0].toLongLong() - 1);
    s.restartIdentity(t.id);
}

namespace {

// sysdepends rows of a module: the objects its text uses where T-SQL names objects (after FROM, JOIN, INTO,
// UPDATE, DELETE, EXEC, in a FROM list, or a function called with its owner), and the columns of those tables
// and views that the text mentions.
void computeDepends(Session &s, qint64 id, const QList<Token> &toks, int begin, int end)
{
    // Dependencies are recomputed from scratch each time a module is stored.
    s.exec(QStringLiteral("DELETE FROM sysdepends WHERE id = ?"), {id});
    // Per referenced object, whether the text changes it and whether it reads it; both can be
    // true.
    QHash<qint64, QPair<bool, bool>> objects;  // id → (updated, selected)
    // Every name in the text, lower-cased, later matched against column names.
    QSet<QString> words;
    // Lookups are cached by lower-case name, so a name repeated in the text reaches the catalogue
    // once.
    QHash<QString, ObjectRow> cache;
    auto lookup = [&](const QString &name) {
        const QString key = name.toLower();
        if (!cache.contains(key))
            cache.insert(key, s.objectByName(name));
        return cache.value(key);
    };
    // inFrom is on between FROM and the next clause keyword, closing parenthesis or semicolon, so
    // names after commas in that span count as objects.
    bool inFrom = false;
    QString lastKeyword;
    for (int i = begin; i < end && i < toks.size(); ++i) {
        const Token &t = toks[i];
        // Reserved words only steer the state and are never taken as names.
        if (t.type == Token::Ident && isReservedWord(t.text.toUpper())) {
            const QString kw = t.text.toUpper();
            static const QStringList clauseEnds = {QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
                                                   QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("ON"),
                                                   QStringLiteral("SELECT"), QStringLiteral("SET"), QStringLiteral("VALUES")};
            if (kw == QLatin1String("FROM"))
                inFrom = true;
            else if (clauseEnds.contains(kw))
                inFrom = false;
            lastKeyword = kw;
            continue;
        }
        if (!t.isName()) {
            if (t.type != Token::Dot && t.type != Token::Comma)
                lastKeyword.clear();
            // A closing parenthesis ends a FROM list opened in a subquery, and a semicolon ends
            // the statement.
            if (t.type == Token::RParen || t.type == Token::Semicolon)
                inFrom = false;
            continue;
        }
        // Bracketed and quoted names carry their text in value.
        const QString name = t.type == Token::Ident ? t.text : t.value;
        words.insert(name.toLower());
        // Walk over owner prefixes: the object is the last part of a dotted name.
        int last = i;
        // Example: dbo.Orders walks last from dbo to Orders, so Orders is the name looked up,
        // while dbo is still added to words.
        while (last + 2 < end && toks[last + 1].type == Token::Dot && toks[last + 2].isName())
            last += 2;
        const bool qualified = last > i;
        const int start = i;
        // For the first token there is no previous one; the token itself stands in, and the i >
        // begin test keeps it from counting as a keyword.
        const Token &prev = i > begin ? toks[i - 1] : toks[i];
        const bool afterKeyword = prev.type == Token::Ident && i > begin &&
                                  QStringList({QStringLiteral("FROM"), QStringLiteral("JOIN"), QStringLiteral("INTO"),
                                               QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("EXEC"),
                                               QStringLiteral("EXECUTE"), QStringLiteral("TABLE")})
                                      .contains(prev.text.toUpper());
        const bool inList = prev.type == Token::Comma && inFrom;
        // EXEC @rc = name
        const bool execWithStatus = prev.isOp("=") && i - 3 >= begin && toks[i - 2].type == Token::Variable &&
                                    (toks[i - 3].is("EXEC") || toks[i - 3].is("EXECUTE"));
        // An owner-qualified name followed by ( is a function call, such as dbo.fn(1); an
        // unqualified call is not counted.
        const bool call = qualified && last + 1 < end && toks[last + 1].type == Token::LParen;
        for (int k = i + 2; k <= last; k += 2)
            words.insert((toks[k].type == Token::Ident ? toks[k].text : toks[k].value).toLower());
        const Token &objTok = toks[last];
        const QString objName = objTok.type == Token::Ident ? objTok.text : objTok.value;
        // Scanning resumes after the whole dotted name.
        i = last;
        if (!(afterKeyword || inList || call || execWithStatus))
            continue;
        const ObjectRow o = lookup(objName);
        // Unknown names and the module itself are skipped.
        if (!o.valid() || o.id == id)
            continue;
        static const QStringList kinds = {QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("P"),
                                          QStringLiteral("FN"), QStringLiteral("IF"), QStringLiteral("TF")};
        if (!kinds.contains(o.xtype))
            continue;
        const QString p = prev.type == Token::Ident ? prev.text.toUpper() : QString();
        // INTO, UPDATE and DELETE directly before the name mark the object as changed; any other
        // position counts as a read.
        bool updated = p == QLatin1String("INTO") || p == QLatin1String("UPDATE") || p == QLatin1String("DELETE");
        // DELETE FROM x changes x; SELECT … FROM x reads it.
        if (p == QLatin1String("FROM") && start - 2 >= begin)
            updated = toks[start - 2].is("DELETE");
        auto &entry = objects[o.id];
        entry.first = entry.first || updated;
        entry.second = entry.second || !updated;
    }
    // For a table or view, one sysdepends row per column whose name appears anywhere in the text,
    // with the colid as depnumber; otherwise, or when no column name appears, one row for the
    // whole object with depnumber 0. resultobj records a change and readobj a read.
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const ObjectRow o = s.objectById(it.key());
        bool anyColumn = false;
        if (o.xtype == QLatin1String("U") || o.xtype == QLatin1String("V")) {
            const auto cols = s.query(QStringLiteral("SELECT name, colid FROM syscolumns WHERE id = ? AND number = 0 ORDER "
                                                     "BY colid"),
                                      {o.id});
            for (const auto &c : cols) {
                if (!words.contains(c[0].toString().toLower()))
                    continue;
                anyColumn = true;
                s.exec(QStringLiteral("INSERT INTO sysdepends (id, depid, number, depnumber, status, deptype, selall, "
                                      "resultobj, readobj) VALUES (?, ?, 0, ?, 1, 0, 0, ?, ?)"),
                       {id, o.id, c[1], it.value().first ? 1 : 0, it.value().second ? 1 : 0});
            }
        }
        if (!anyColumn)
            s.exec(QStringLiteral("INSERT INTO sysdepends (id, depid, number, depnumber, status, deptype, selall, resultobj, "
                                  "readobj) VALUES (?, ?, 0, 0, 1, 0, 0, ?, ?)"),
                   {id, o.id, it.value().first ? 1 : 0, it.value().second ? 1 : 0});
    }
}

// Text kept for a module: the batch, with ALTER turned into CREATE when altering, trailing
// whitespace removed, and blank lines before the first content dropped.
QString storedText(const QString &batchText, int batchOffset, const QList<Token> &toks, const ModuleDef &def)
{
    QString text = batchText;
    if (def.alter && def.keywordTok < toks.size()) {
        // The text is kept as a CREATE statement, as the editors expect to load and save it.
        const Token &kw = toks[def.keywordTok];
        // CREATE takes the case of the keyword it replaces: alter gives create, Alter gives
        // Create, anything else CREATE.
        QString create = QStringLiteral("CREATE");
        if (kw.text == kw.text.toLower())
            create = create.toLower();
        else if (kw.text.at(0).isUpper() && kw.text.mid(1) == kw.text.mid(1).toLower())
            create = QStringLiteral("Create");
        // Token positions count from the start of the whole script; batchOffset makes them
        // positions in this batch, and the range test skips the swap when they fall outside it.
        const int at = kw.pos - batchOffset;
        if (at >= 0 && at + (kw.end - kw.pos) <= text.size())
            text.replace(at, kw.end - kw.pos, create);
    }
    // Blank lines around the batch are not part of the object.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    int start = 0;
    // start only moves past newlines, so the first line with content keeps its indent: for two
    // blank lines and then two spaces before SELECT, the stored text begins with those two spaces.
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            start = i + 1;
        else if (!text[i].isSpace())
            break;
    }
    return text.mid(start);
}

} // namespace

// Stores a procedure, view, function or trigger. After checking name and kind, one savepoint
// writes or updates sysobjects, __objinfo, the text, parameters or view columns in syscolumns,
// trigger links, the SQLite view of a view, and sysdepends. ALTER keeps the object's id.
void storeModule(Session &s, Parser &parser, const ModuleDef &def, const QString &batchText, int batchOffset)
{
    if (!def.name.db.isEmpty() && def.name.db.compare(s.currentDatabase(), Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("Creating objects in another database is not supported; USE %1 first.").arg(def.name.db));
    if (def.name.name.startsWith(QLatin1Char('#')))
        fail(QStringLiteral("Temporary procedures are not supported by the embedded server."));
    const ObjectRow existing = s.objectByName(def.name.name);
    QString xtype;
    int sysstat = 0;
    switch (def.kind) {
    case ModuleDef::Procedure: xtype = QStringLiteral("P"); sysstat = 4; break;
    case ModuleDef::View: xtype = QStringLiteral("V"); sysstat = 2; break;
    case ModuleDef::Trigger: xtype = QStringLiteral("TR"); sysstat = 8; break;
    case ModuleDef::Function:
        xtype = def.fnKind == ModuleDef::Scalar ? QStringLiteral("FN")
                : def.fnKind == ModuleDef::Inline ? QStringLiteral("IF") : QStringLiteral("TF");
        sysstat = 0;
        break;
    }
    // Indexed by def.kind, so it follows the order of the ModuleDef kinds.
    static const char *const kindNames[] = {"procedure", "view", "function", "trigger"};
    const QString kindName = QLatin1String(kindNames[def.kind]);
    if (def.alter) {
        if (!existing.valid())
            fail(QStringLiteral("Invalid object name '%1'.").arg(def.name.display()));
        // A function may be altered into another kind of function, such as scalar into inline; the
        // xtype is then rewritten below.
        const bool sameKind = existing.xtype == xtype ||
                              (def.kind == ModuleDef::Function && (existing.xtype == QLatin1String("FN") ||
                                                                   existing.xtype == QLatin1String("IF") ||
                                                                   existing.xtype == QLatin1String("TF")));
        if (!sameKind)
            fail(QStringLiteral("Cannot ALTER '%1' because it is not a %2.").arg(def.name.name, kindName));
    } else if (existing.valid()) {
        fail(QStringLiteral("There is already an object named '%1' in the database.").arg(def.name.name));
    }
    if (def.kind == ModuleDef::Trigger && def.insteadOf)
        fail(QStringLiteral("INSTEAD OF triggers are not supported by the embedded server."));
    if (def.kind == ModuleDef::Function && def.fnKind == ModuleDef::MultiStatement)
        fail(QStringLiteral("Multi-statement table-valued functions are not supported by the embedded server."));
    const QList<Token> &toks = parser.tokens();
    ObjectRow table;
    if (def.kind == ModuleDef::Trigger) {
        // A trigger's table must be a user table; its id becomes the trigger's parent_obj.
        table = s.objectByName(def.table.name);
        if (!table.valid() || table.xtype != QLatin1String("U"))
            fail(QStringLiteral("Invalid object name '%1'.").arg(def.table.display()));
    }
    const QString text = storedText(batchText, batchOffset, toks, def);
    atomically(s, [&] {
        const qint64 id = existing.valid() ? existing.id : nextId(s);
        if (existing.valid()) {
            // ALTER clears the old parameters and view columns before writing new ones, and adds
            // 16 to both schema version counters.
            s.exec(QStringLiteral("DELETE FROM syscolumns WHERE id = ?"), {id});
            s.exec(QStringLiteral("UPDATE sysobjects SET xtype = ?, type = ?, schema_ver = schema_ver + 16, "
                                  "base_schema_ver = base_schema_ver + 16 WHERE id = ?"),
                   {xtype, xtype, id});
        } else {
            insertObject(s, def.name.name, id, xtype, def.kind == ModuleDef::Trigger ? table.id : 0, sysstat);
        }
        ObjInfo info;
        // QUOTED_IDENTIFIER and ANSI_NULLS as they were when the module was parsed are kept with
        // it.
        info.quotedIdent = parser.context().quotedIdentifier ? 1 : 0;
        info.ansiNulls = parser.context().ansiNulls ? 1 : 0;
        info.trigInsert = def.onInsert;
        info.trigUpdate = def.onUpdate;
        info.trigDelete = def.onDelete;
        writeInfo(s, id, info);
        // A procedure's text goes under number 1 and any text under number 0 is removed, so
        // moduleText, which reads both, gets one copy.
        setComments(s, id, text, def.kind == ModuleDef::Procedure ? 1 : 0);
        if (def.kind == ModuleDef::Procedure)
            s.exec(QStringLiteral("DELETE FROM syscomments WHERE id = ? AND number = 0"), {id});
        int colid = 0;
        // Parameters become syscolumns rows with colid from 1 and isoutparam set for OUTPUT, under
        // number 1 for procedures and 0 for functions.
        for (const auto &p : def.params)
            insertColumn(s, id, p.name, p.type, ++colid, true, false, 0, false, p.output,
                         def.kind == ModuleDef::Procedure ? 1 : 0);
        // A scalar function's return type is a nameless column with colid 0, marked as output.
        if (def.kind == ModuleDef::Function && def.fnKind == ModuleDef::Scalar)
            insertColumn(s, id, QString(), def.returns, 0, true, false, 0, false, true, 0);
        if (def.kind == ModuleDef::Trigger) {
            // The table's instrig, updtrig or deltrig field is taken only when it is still empty,
            // so an earlier trigger keeps it.
            if (def.onInsert)
                s.exec(QStringLiteral("UPDATE sysobjects SET instrig = ? WHERE id = ? AND instrig = 0"), {id, table.id});
            if (def.onUpdate)
                s.exec(QStringLiteral("UPDATE sysobjects SET updtrig = ? WHERE id = ? AND updtrig = 0"), {id, table.id});
            if (def.onDelete)
                s.exec(QStringLiteral("UPDATE sysobjects SET deltrig = ? WHERE id = ? AND deltrig = 0"), {id, table.id});
        }
        if (def.kind == ModuleDef::View) {
            // The view is made real in SQLite from its translated query.
            Stmt st;
            st.begin = def.bodyBegin;
            st.end = def.bodyEnd;
            // The body is translated like any SELECT; a view may use neither variables nor SELECT
            // INTO.
            const Translated t = parser.translateSelect(st);
            if (!t.params.isEmpty())
                fail(QStringLiteral("Variables are not allowed in a view."));
            if (!t.into.isEmpty())
                fail(QStringLiteral("SELECT INTO is not allowed in a view."));
            QString cols;
            if (!def.viewColumns.isEmpty()) {
                QStringList q;
                for (const auto &c : def.viewColumns)
                    q << sqlIdent(c);
                cols = QStringLiteral(" (") + q.join(QStringLiteral(", ")) + QLatin1Char(')');
            }
            // Dropped and made again, as SQLite cannot alter a view.
            s.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(sqlIdent(def.name.name)));
            s.exec(QStringLiteral("CREATE VIEW %1%2 AS %3").arg(sqlIdent(def.name.name), cols, t.sql));
            // A zero-row query on the new view exposes its column names and origins, which are
            // checked and catalogued.
            SqlStatement probe(s.db(), QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(sqlIdent(def.name.name)));
            QSet<QString> seen;
            for (int i = 0; i < probe.columnCount(); ++i) {
                QString name = probe.columnName(i);
                // A __noname column is one whose expression has no alias.
                if (name.startsWith(QLatin1String("__noname")))
                    fail(QStringLiteral("Create View or Function failed because no column name was specified for "
                                        "column %1.").arg(i + 1));
                if (seen.contains(name.toLower()))
                    fail(QStringLiteral("Column names in each view must be unique. Column name '%1' in view '%2' is "
                                        "specified more than once.").arg(name, def.name.name));
                seen.insert(name.toLower());
                // The type comes, in turn, from the translated select list (not when it uses *),
                // from the origin column of the base table, from the declared type SQLite reports,
                // and finally sql_variant.
                TType type = i < t.cols.size() && !t.hasStar ? t.cols[i].type : TType();
                if (!type.known()) {
                    const QString table = probe.originTable(i);
                    if (!table.isEmpty()) {
                        for (const auto &c : s.tableColumns(probe.originDatabase(i), table))
                            if (c.name.compare(probe.originColumn(i), Qt::CaseInsensitive) == 0)
                                type = c.type;
                    }
                }
                if (!type.known())
                    type = TType::parse(probe.declType(i));
                if (!type.known())
                    type = TType::of(TBase::SqlVariant);
                insertColumn(s, id, name, type, i + 1, true, false, 0, false, false);
            }
        }
        computeDepends(s, id, toks, def.bodyBegin, def.bodyEnd);
    });
}

// Grants or revokes permissions on one object. Each permission becomes an action code; for each
// grantee and code any existing sysprotects row is removed first, so a grant never duplicates and
// a revoke only deletes. ALL means EXECUTE and REFERENCES for procedures and scalar functions, and
// the four table actions plus REFERENCES otherwise.
void grant(Session &s, const GrantPlan &g)
{
    const ObjectRow o = s.objectByName(g.object.name);
    if (!o.valid())
        fail(QStringLiteral("Cannot find the object '%1', because it does not exist or you do not have permission.")
                 .arg(g.object.display()));
    static const QHash<QString, int> actions = {
        {QStringLiteral("SELECT"), 193}, {QStringLiteral("INSERT"), 195}, {QStringLiteral("DELETE"), 196},
        {QStringLiteral("UPDATE"), 197}, {QStringLiteral("EXECUTE"), 224}, {QStringLiteral("REFERENCES"), 26},
    };
    QList<int> codes;
    for (const auto &p : g.permissions) {
        if (p == QLatin1String("ALL")) {
            if (o.xtype == QLatin1String("P") || o.xtype == QLatin1String("FN"))
                codes << 224 << 26;
            else
                codes << 193 << 195 << 196 << 197 << 26;
        } else {
            // A permission name missing from actions gives code 0.
            codes << actions.value(p);
        }
    }
    atomically(s, [&] {
        for (const auto &grantee : g.grantees) {
            // Grantees are users or roles in sysusers, matched by name; a missing one fails and
            // undoes every row already changed.
            const QVariant uid = s.scalar(QStringLiteral("SELECT uid FROM sysusers WHERE name = ?"), {grantee});
            if (isNullValue(uid))
                fail(QStringLiteral("User or role '%1' does not exist in this database.").arg(grantee));
            for (const int code : codes) {
                s.exec(QStringLiteral("DELETE FROM sysprotects WHERE id = ? AND uid = ? AND action = ?"), {o.id, uid, code});
                if (g.kind == GrantPlan::Grant)
                    s.exec(QStringLiteral("INSERT INTO sysprotects (id, uid, action, protecttype, grantor) VALUES (?, ?, "
                                          "?, 205, 1)"),
                           {o.id, uid, code});
            }
        }
    });
}

namespace {

// The text with the object's name after CREATE <kind> replaced.
QString renameInText(const QString &text, const QString &newName)
{
    QList<Token> toks;
    try {
        // Text that cannot be lexed comes back unchanged.
        toks = lexTsql(text);
    } catch (const SqlError &) {
        return text;
    }
    // Only the first CREATE or ALTER counts; when it is not followed by PROC, PROCEDURE, VIEW,
    // FUNCTION or TRIGGER the text is left alone.
    for (int i = 0; i + 2 < toks.size(); ++i) {
        if (!(toks[i].is("CREATE") || toks[i].is("ALTER")))
            continue;
        const Token &kind = toks[i + 1];
        if (!(kind.is("PROC") || kind.is("PROCEDURE") || kind.is("VIEW") || kind.is("FUNCTION") || kind.is("TRIGGER")))
            return text;
        int k = i + 2;
        int last = k;
        // Owner prefixes are skipped, so the last part of dbo.name is the one replaced.
        while (k + 2 < toks.size() && toks[k + 1].type == Token::Dot) {
            k += 2;
            last = k;
        }
        const Token &nameTok = toks[last];
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z_#@][A-Za-z0-9_#@$]*$"));
        QString written = newName;
        // The new name is bracketed when the old one was, or when it is not a plain identifier; a
        // ] inside is doubled: a]b becomes [a]]b].
        if (nameTok.type == Token::Bracketed || !plain.match(newName).hasMatch())
            written = QLatin1Char('[') + QString(newName).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
        QString out = text;
        // The positions come from lexing this same text, so they index it directly.
        out.replace(nameTok.pos, nameTok.end - nameTok.pos, written);
        return out;
    }
    return text;
}

} // namespace

// Renames a table column, an index, or an object named by objName, with objType COLUMN, INDEX,
// OBJECT or empty, and returns the caution text for the user. Each change runs in one savepoint.
QString rename(Session &s, const QString &objName, const QString &newName, const QString &objTypeIn)
{
    const QString objType = objTypeIn.trimmed().toUpper();
    if (newName.trimmed().isEmpty())
        fail(QStringLiteral("Error: The new name must not be empty."));
    QList<Token> toks;
    // objName is lexed so that brackets and dots are understood: [dbo].[T].[c] yields the parts
    // dbo, T and c.
    try {
        toks = lexTsql(objName);
    } catch (const SqlError &) {
        fail(QStringLiteral("Error: The name '%1' is not valid.").arg(objName));
    }
    QStringList parts;
    for (const auto &t : toks) {
        if (t.type == Token::End)
            break;
        if (t.type == Token::Dot)
            continue;
        parts << (t.type == Token::Ident ? t.text : t.value);
    }
    if (parts.isEmpty())
        fail(QStringLiteral("Error: The name '%1' is not valid.").arg(objName));
    const QString caution = QStringLiteral("Caution: Changing any part of an object name could break scripts and "
                                           "stored procedures.");
    if (objType == QLatin1String("COLUMN") || objType == QLatin1String("INDEX")) {
        if (parts.size() < 2)
            fail(QStringLiteral("Error: Either the parameter @objname is ambiguous or the claimed @objtype (%1) is wrong.")
                     .arg(objType));
        // For COLUMN and INDEX the last part is the item and the one before it the table.
        const QString tableName = parts[parts.size() - 2];
        const QString item = parts.last();
        const ObjectRow t = s.objectByName(tableName);
        if (!t.valid() || (t.xtype != QLatin1String("U") && t.xtype != QLatin1String("V")))
            fail(QStringLiteral("Error: Either the parameter @objname is ambiguous or the claimed @objtype (%1) is wrong.")
                     .arg(objType));
        atomically(s, [&] {
            if (objType == QLatin1String("COLUMN")) {
                const QVariant colid = s.scalar(QStringLiteral("SELECT colid FROM syscolumns WHERE id = ? AND name = ? AND "
                                                               "number = 0"),
                                                {t.id, item});
                if (isNullValue(colid))
                    fail(QStringLiteral("Error: Either the parameter @objname is ambiguous or the claimed @objtype "
                                        "(COLUMN) is wrong."));
                if (!isNullValue(s.scalar(QStringLiteral("SELECT colid FROM syscolumns WHERE id = ? AND name = ? AND "
                                                         "number = 0"),
                                          {t.id, newName})))
                    fail(QStringLiteral("Error: The new name '%1' is already in use as a COLUMN name and would cause a "
                                        "duplicate that is not permitted.").arg(newName));
                // View columns are refused only after the lookups, so a missing column still gets
                // the ambiguity message first.
                if (t.xtype == QLatin1String("V"))
                    fail(QStringLiteral("Renaming a column of a view is not supported; alter the view instead."));
                const QString oldName = s.scalar(QStringLiteral("SELECT name FROM syscolumns WHERE id = ? AND colid = ? "
                                                                "AND number = 0"),
                                                 {t.id, colid}).toString();
                // SQLite renames the column in the table, and the catalogue row follows.
                s.exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                           .arg(sqlIdent(t.name), sqlIdent(oldName), sqlIdent(newName)));
                s.exec(QStringLiteral("UPDATE syscolumns SET name = ? WHERE id = ? AND colid = ? AND number = 0"),
                       {newName, t.id, colid});
            } else {
                if (s.query(QStringLiteral("SELECT 1 FROM sysindexes WHERE id = ? AND name = ? AND indid BETWEEN 1 AND 250"),
                            {t.id, item})
                        .isEmpty())
                    fail(QStringLiteral("Error: Either the parameter @objname is ambiguous or the claimed @objtype "
                                        "(INDEX) is wrong."));
                // An index behind a PK or UQ constraint renames its constraint object too.
                s.exec(QStringLiteral("UPDATE sysindexes SET name = ? WHERE id = ? AND name = ?"), {newName, t.id, item});
                s.exec(QStringLiteral("UPDATE sysobjects SET name = ? WHERE parent_obj = ? AND name = ? AND xtype IN "
                                      "('PK','UQ')"),
                       {newName, t.id, item});
            }
        });
        return caution + QStringLiteral("\r\nThe %1 was renamed to '%2'.").arg(objType, newName);
    }
    // Any objType other than COLUMN, INDEX, OBJECT or empty is an error.
    if (!objType.isEmpty() && objType != QLatin1String("OBJECT"))
        fail(QStringLiteral("Error: Invalid @objtype parameter. Valid values are 'OBJECT', 'INDEX', 'COLUMN'."));
    const QString name = parts.last();
    const ObjectRow o = s.objectByName(name);
    // System tables cannot be renamed.
    if (!o.valid() || o.xtype == QLatin1String("S"))
        fail(QStringLiteral("Error: The object '%1' does not exist in database '%2'.").arg(objName, s.currentDatabase()));
    if (s.objectByName(newName).valid())
        fail(QStringLiteral("Error: The new name '%1' is already in use as a OBJECT name and would cause a duplicate "
                            "that is not permitted.").arg(newName));
    atomically(s, [&] {
        if (o.xtype == QLatin1String("U")) {
            // Views name their tables, as on SQL Server: they keep the old name (and fail with it) rather than
            // follow; foreign keys refer to the table itself and follow it.
            s.exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
            try {
                s.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(sqlIdent(o.name), sqlIdent(newName)));
            } catch (...) {
                s.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
                throw;
            }
            s.exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
            // The heap row of sysindexes carries the table's name and follows it.
            s.exec(QStringLiteral("UPDATE sysindexes SET name = ? WHERE id = ? AND indid = 0"), {newName, o.id});
        }
        s.exec(QStringLiteral("UPDATE sysobjects SET name = ? WHERE id = ?"), {newName, o.id});
        if (o.xtype == QLatin1String("P") || o.xtype == QLatin1String("V") || o.xtype == QLatin1String("TR") ||
            o.xtype == QLatin1String("FN") || o.xtype == QLatin1String("IF") || o.xtype == QLatin1String("TF")) {
            // Module text is rewritten so its CREATE statement carries the new name, under number
            // 1 for a procedure and 0 otherwise.
            const QString text = moduleText(s, o.id);
            setComments(s, o.id, renameInText(text, newName), o.xtype == QLatin1String("P") ? 1 : 0);
            s.exec(QStringLiteral("UPDATE __objinfo SET schema_ver = coalesce(schema_ver, 0) + 1 WHERE id = ?"), {o.id});
        }
        if (o.xtype == QLatin1String("V")) {
            // SQLite views cannot be renamed: make it again under the new name.
            const QString sql = s.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?"),
                                         {o.name}).toString();
            // The view is made again from its stored SQL: whatever follows the first " AS " is the
            // query, and a parenthesised column list before it is kept.
            const int as = sql.indexOf(QLatin1String(" AS "));
            s.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(sqlIdent(o.name)));
            if (as > 0) {
                const QString head = sql.left(as);
                const int paren = head.indexOf(QLatin1Char('('));
                const QString cols = paren > 0 ? head.mid(paren) : QString();
                s.exec(QStringLiteral("CREATE VIEW %1 %2 AS %3").arg(sqlIdent(newName), cols, sql.mid(as + 4)));
            }
        }
    });
    return caution + QStringLiteral("\r\nThe object was renamed to '%1'.").arg(newName);
}

// Creates the database file in the server folder, attaches it, builds its catalogue and registers
// it in master's sysdatabases. If anything after the file exists fails, the file is removed.
void createDatabase(Session &s, const QString &name)
{
    // A letter or underscore, then up to 122 letters, digits, underscores, spaces, $, #, @ or
    // hyphens: at most 123 characters.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ $#@-]{0,122}$"));
    if (!valid.match(name).hasMatch())
        fail(QStringLiteral("The database name '%1' is not valid for the embedded server.").arg(name));
    if (!s.databaseFile(name).isEmpty())
        fail(QStringLiteral("Database '%1' already exists.").arg(name));
    // Refused while a user transaction is open.
    if (s.tranCount > 0)
        fail(QStringLiteral("CREATE DATABASE statement not allowed within multi-statement transaction."));
    const QString path = QDir(s.serverFolder()).filePath(name + QStringLiteral(".db"));
    sqlite3 *db = nullptr;
    // The file is created empty here; sqlite3_close is called on failure too, as sqlite3_open_v2
    // may still hand back a handle.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        fail(QStringLiteral("Could not create the database file for '%1'.").arg(name));
    }
    sqlite3_close(db);
    // attach returns the schema name under which the file is reachable, and the catalogue is built
    // there.
    const QString schema = s.attach(name);
    try {
        ensureSystemTables(s, schema, false);
        const QString master = s.attach(QStringLiteral("master"));
        const QString mt = master == QLatin1String("main") ? QStringLiteral("sysdatabases")
                                                            : sqlIdent(master) + QStringLiteral(".sysdatabases");
        // One more than the highest dbid, or 5 when sysdatabases is empty.
        const QVariant dbid = s.scalar(QStringLiteral("SELECT coalesce(max(dbid), 4) + 1 FROM %1").arg(mt));
        s.exec(QStringLiteral("INSERT INTO %1 (name, dbid, crdate, reserved, filename) VALUES (?, ?, ?, ?, ?)").arg(mt),
               {name, dbid, now(), now(), name + QStringLiteral(".db")});
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

// Removes a database other than master or the current one: it is detached, its sysdatabases row
// deleted, then its file and rollback journal removed. Refused inside a user transaction.
void dropDatabase(Session &s, const QString &name)
{
    const QString file = s.databaseFile(name);
    if (file.isEmpty())
        fail(QStringLiteral("Cannot drop the database '%1', because it does not exist or you do not have permission.")
                 .arg(name));
    if (name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0 ||
        name.compare(s.currentDatabase(), Qt::CaseInsensitive) == 0)
        fail(QStringLiteral("Cannot drop the database '%1' because it is currently in use.").arg(name));
    if (s.tranCount > 0)
        fail(QStringLiteral("DROP DATABASE statement cannot be used inside a user transaction."));
    // Detached first, so the session no longer holds the file open when it is removed.
    s.detach(name);
    const QString master = s.attach(QStringLiteral("master"));
    const QString mt = master == QLatin1String("main") ? QStringLiteral("sysdatabases")
                                                        : sqlIdent(master) + QStringLiteral(".sysdatabases");
    s.exec(QStringLiteral("DELETE FROM %1 WHERE name = ?").arg(mt), {name});
    QFile::remove(file);
    // The -journal file is removed too, in case one was left beside the database.
    QFile::remove(file + QStringLiteral("-journal"));
}

} // namespace catalog
} // namespace embedded
