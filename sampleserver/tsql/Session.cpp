#include "sampleserver/tsql/Session.h"
#include "sampleserver/tsql/ColumnValues.h"
#include "sampleserver/tsql/Catalog.h"
#include "sampleserver/tsql/Interpreter.h"
#include "sampleserver/tsql/SqlFunctions.h"
#include "sampleserver/core/SqliteUtil.h"

#include <QDir>
#include <QLoggingCategory>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcEmbedded, "talvo.data.embedded", QtInfoMsg)

namespace embedded {

namespace {

// configureConnection installs this to run every 2000 virtual machine steps. A nonzero return
// makes SQLite interrupt the running statement, which is how the deadline of execute reaches a
// long query.
int progressHandler(void *p)
{
    auto *s = static_cast<Session *>(p);
    return s->timedOut() ? 1 : 0;
}

// Implements ts_identity_next(table) for the connection. An SqlError becomes the SQL function's
// error, so the calling statement fails with that message instead of an exception unwinding
// through SQLite.
void identityNext(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<Session *>(sqlite3_user_data(ctx));
    try {
        const QString table = valueFromSqlite(argv[0]).toString();
        sqlite3_result_int64(ctx, s->nextIdentity(table));
    } catch (const SqlError &e) {
        const QByteArray m = e.message.toUtf8();
        sqlite3_result_error(ctx, m.constData(), int(m.size()));
    }
}

// The first sysobjects row of schema that matches condition (one "?" for key); an empty row when none does or
// the schema has no catalogue.
ObjectRow objectRow(Session &s, const QString &schema, const QString &condition, const QVariant &key)
{
    ObjectRow o;
    // Names in main, or with no schema, stay unqualified. Any other schema, such as an attached
    // database, gets its quoted name and a dot in front of sysobjects.
    const QString prefix = schema == QLatin1String("main") || schema.isEmpty() ? QString() : sqlIdent(schema) + QLatin1Char('.');
    try {
        const auto rows = s.query(QStringLiteral("SELECT id, name, xtype, parent_obj, uid FROM %1sysobjects WHERE %2")
                                      .arg(prefix, condition),
                                  {key});
        if (!rows.isEmpty()) {
            o.id = rows[0][0].toLongLong();
            o.name = rows[0][1].toString();
            // Trimmed so a code stored with trailing spaces still compares equal to codes such as
            // "FN" or "U".
            o.xtype = rows[0][2].toString().trimmed();
            o.parent = rows[0][3].toLongLong();
            o.uid = rows[0][4].toInt();
        }
    } catch (const SqlError &) {
    }
    // Any SqlError, such as a schema without a sysobjects table, also ends here with the row left
    // empty.
    return o;
}

} // namespace

// The row's columns come in the order tableColumns selects them from syscolumns: name, xtype,
// length, xprec, scale, colid, isnullable, colstat, iscomputed.
TableColumn ColumnFromCatalogRow(const QVariantList &row)
{
    TableColumn c;
    c.name = row[0].toString();
    c.type = TType::fromXtype(row[1].toInt(), row[2].toInt(), row[3].toInt(), row[4].toInt());
    c.colid = row[5].toInt();
    c.nullable = row[6].toInt() != 0;
    c.identity = (row[7].toInt() & 1) != 0;  // colstat bit 1
    c.computed = row[8].toInt() != 0;
    return c;
}

Session::Session(const QString &serverFolder) : m_folder(QDir(serverFolder).absolutePath()) {}

Session::~Session() { close(); }

bool Session::timedOut() const
{
    // m_deadline is in milliseconds, and 0 means no limit. execute sets it from its timeout and
    // starts the timer, so 30 seconds gives 30000 ms.
    return m_deadline > 0 && m_timer.isValid() && m_timer.elapsed() > m_deadline;
}

void Session::checkInterrupt()
{
    if (timedOut())
        throw SqlError{QStringLiteral("Timeout expired. The timeout period elapsed prior to completion of the "
                                      "operation."), 0};
}

// Finds a *.db file whose name without its last suffix equals dbName, ignoring case, so "sales"
// finds Sales.db. An empty name or no match yields an empty path, which callers read as an unknown
// database.
QString Session::databaseFile(const QString &dbName) const
{
    if (dbName.isEmpty())
        return QString();
    const QDir d(m_folder);
    const QStringList files = d.entryList({QStringLiteral("*.db")}, QDir::Files);
    for (const auto &f : files)
        if (QFileInfo(f).completeBaseName().compare(dbName, Qt::CaseInsensitive) == 0)
            return d.filePath(f);
    return QString();
}

QStringList Session::databaseNames() const
{
    QStringList out;
    for (const auto &f : QDir(m_folder).entryList({QStringLiteral("*.db")}, QDir::Files))
        out << QFileInfo(f).completeBaseName();
    return out;
}

QString Session::serverName() const { return QFileInfo(m_folder).fileName(); }

QString Session::version() const
{
    return QStringLiteral("Embedded SQL Server 8.00 (Talvo sample server on SQLite %1)")
        .arg(QString::fromLatin1(sqlite3_libversion()));
}

void Session::configureConnection()
{
    sqlite3_busy_timeout(m_db, 10000);
    sqlite3_extended_result_codes(m_db, 0);
    // A double-quoted name that names no column must be an error, never a string.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    registerFunctions(m_db, this);
    sqlite3_create_function_v2(m_db, "ts_identity_next", 1, SQLITE_UTF8, this, &identityNext, nullptr, nullptr, nullptr);
    // Write-ahead logging lets readers of other connections go on while one writes.
    query(QStringLiteral("PRAGMA journal_mode = WAL"));
    exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    // Without this, SQLite refuses to let views and triggers stored in the schema call application
    // functions that are not marked innocuous, such as the ones registered above.
    exec(QStringLiteral("PRAGMA trusted_schema = ON"));
    // A trigger's own changes do not fire the same trigger again.
    exec(QStringLiteral("PRAGMA recursive_triggers = OFF"));
    sqlite3_progress_handler(m_db, 2000, &progressHandler, this);
}

// Returns an error text, empty on success. On success m_db holds the new handle. If the open
// itself fails, m_db is left as it was; if configuration fails, m_db is null.
QString Session::openFile(const QString &path, bool create)
{
    sqlite3 *db = nullptr;
    // A session and its connection belong to one thread: no per-call mutex.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    // sqlite3_open_v2 can return a handle that carries the message even when it fails, so that
    // handle is closed here. A null handle means the library could not allocate one.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        return QStringLiteral("Cannot open the database file %1: %2").arg(QFileInfo(path).fileName(), msg);
    }
    m_db = db;
    try {
        configureConnection();
    } catch (const SqlError &e) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return e.message;
    }
    return QString();
}

// Connects to the named database, or to master when the name is empty, and returns an error text
// or an empty string. Any previous connection is closed first. A missing master.db is created and
// filled before the requested database is opened.
QString Session::open(const QString &database, const QString &login)
{
    close();
    if (!QFileInfo(m_folder).isDir())
        return QStringLiteral("SQL Server does not exist or access denied. (The embedded server folder %1 does not "
                              "exist.)").arg(QDir::toNativeSeparators(m_folder));
    // An empty login falls back to the USER environment variable, or to dbo when that is unset.
    m_login = login.isEmpty() ? qEnvironmentVariable("USER", QStringLiteral("dbo")) : login;
    // The master database is made on first use, listing the databases already in the folder.
    if (databaseFile(QStringLiteral("master")).isEmpty()) {
        const QString err = openFile(QDir(m_folder).filePath(QStringLiteral("master.db")), true);
        if (!err.isEmpty())
            return err;
        try {
            catalog::ensureSystemTables(*this, QStringLiteral("main"), true);
            exec(QStringLiteral("INSERT INTO sysdatabases (name, dbid, crdate, reserved, filename) VALUES ('master', 1, ?, "
                                "?, 'master.db')"),
                 {catalog::now(), catalog::now()});
            // master is dbid 1, and the other files found get 5, 6, ... in listing order. With
            // a.db and b.db beside the new master.db, a gets 5 and b gets 6.
            int dbid = 5;
            for (const auto &name : databaseNames()) {
                if (name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0)
                    continue;
                exec(QStringLiteral("INSERT INTO sysdatabases (name, dbid, crdate, reserved, filename) VALUES (?, ?, ?, "
                                    "?, ?)"),
                     {name, dbid++, catalog::now(), catalog::now(), name + QStringLiteral(".db")});
            }
        } catch (const SqlError &e) {
            close();
            return e.message;
        }
        // The master connection is always closed after seeding, even when master is the database
        // requested; it is then opened again below.
        close();
    }
    const QString name = database.isEmpty() ? QStringLiteral("master") : database;
    const QString file = databaseFile(name);
    if (file.isEmpty())
        return QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(name);
    const QString err = openFile(file, false);
    if (!err.isEmpty())
        return err;
    m_dbName = QFileInfo(file).completeBaseName();
    try {
        // The last argument is true only for master, whatever the case of its name.
        catalog::ensureSystemTables(*this, QStringLiteral("main"),
                                    m_dbName.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0);
    } catch (const SqlError &e) {
        close();
        return e.message;
    }
    qCDebug(lcEmbedded) << "opened" << m_dbName << "on" << m_folder;
    return QString();
}

// Open cursors are ended first, even with no connection, so their next fetch reports a closed
// connection. A pending transaction is rolled back, which also stores identity values through
// keepIdentities, before the handle closes and each per-database cache is emptied.
void Session::close()
{
    endOpenQueries();
    if (!m_db)
        return;
    if (tranCount > 0 || !sqlite3_get_autocommit(m_db))
        rollbackTransaction();
    m_identityTaken.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_dbName.clear();
    m_attached.clear();
    m_modules.clear();
    m_columnCache.clear();
    m_savepoints.clear();
}

// Switches to another database file and returns an error text, or an empty one. The current
// database is a no-op, and a switch inside a transaction is refused.
QString Session::useDatabase(const QString &name)
{
    const QString file = databaseFile(name);
    if (file.isEmpty())
        return QStringLiteral("Could not locate entry in sysdatabases for database '%1'. No entry found with that name. "
                              "Make sure that the name is entered correctly.").arg(name);
    if (QFileInfo(file).completeBaseName().compare(m_dbName, Qt::CaseInsensitive) == 0)
        return QString();
    if (tranCount > 0)
        return QStringLiteral("USE is not allowed inside a transaction on the embedded server.");
    // m_db is cleared so that openFile leaves it null on failure, and the old handle is then put
    // back. Cursors are ended either way, because their statements belong to the old connection.
    sqlite3 *old = m_db;
    m_db = nullptr;
    endOpenQueries();
    const QString err = openFile(file, false);
    if (!err.isEmpty()) {
        m_db = old;
        return err;
    }
    // The old connection is closed only after the new one has opened.
    sqlite3_close_v2(old);
    m_identityTaken.clear();
    m_dbName = QFileInfo(file).completeBaseName();
    m_attached.clear();
    m_modules.clear();
    m_columnCache.clear();
    try {
        catalog::ensureSystemTables(*this, QStringLiteral("main"),
                                    m_dbName.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0);
    } catch (const SqlError &e) {
        return e.message;
    }
    return QString();
}

// Returns the SQLite schema name through which dbName is reached. That is main for the current
// database or an empty name, temp for tempdb, and otherwise the file's base name, attaching the
// file on first use. An unknown name throws.
QString Session::attach(const QString &dbName)
{
    if (dbName.isEmpty() || dbName.compare(m_dbName, Qt::CaseInsensitive) == 0)
        return QStringLiteral("main");
    if (dbName.compare(QLatin1String("tempdb"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("temp");
    const QString file = databaseFile(dbName);
    if (file.isEmpty())
        throw SqlError{QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.")
                           .arg(dbName), 0};
    const QString schema = QFileInfo(file).completeBaseName();
    if (m_attached.contains(schema.toLower()))
        return schema;
    // SQLite cannot ATTACH while a transaction is open, so a database first needed inside one is
    // refused with its own message.
    if (!sqlite3_get_autocommit(m_db))
        throw SqlError{QStringLiteral("Database '%1' must be used once outside a transaction before it can be used "
                                      "inside one on the embedded server.").arg(dbName), 0};
    exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(sqlIdent(schema)), {file});
    // Keys are lower case while the returned schema keeps the file's spelling, so later lookups
    // ignore case.
    m_attached.insert(schema.toLower());
    return schema;
}

// Does nothing for a database that is not attached. An unknown name gives an empty file and so an
// empty schema, which is never in the set.
void Session::detach(const QString &dbName)
{
    const QString file = databaseFile(dbName);
    const QString schema = QFileInfo(file).completeBaseName();
    if (!m_attached.contains(schema.toLower()))
        return;
    exec(QStringLiteral("DETACH DATABASE %1").arg(sqlIdent(schema)));
    m_attached.remove(schema.toLower());
}

void Session::schemaChanged() { m_columnCache.clear(); }

// Runs a catalog query in another database without switching to it. The current database is
// queried directly, an attached one through rewritten text, and any other file through a separate
// read-only connection that is closed afterwards.
QList<QVariantList> Session::queryDatabase(const QString &dbName, const QString &sql, const QList<QVariant> &binds)
{
    if (dbName.isEmpty() || dbName.compare(m_dbName, Qt::CaseInsensitive) == 0)
        return query(sql, binds);
    if (m_attached.contains(dbName.toLower())) {
        QString q = sql;
        // Each occurrence of "FROM sys" gains the schema, so "FROM sysobjects" reads the attached
        // copy. A query that names its system tables any other way still reads main.
        q.replace(QLatin1String("FROM sys"), QStringLiteral("FROM %1.sys").arg(sqlIdent(dbName)));
        return query(q, binds);
    }
    const QString file = databaseFile(dbName);
    if (file.isEmpty())
        return {};
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    sqlite3_busy_timeout(db, 5000);
    registerFunctions(db, this);
    QList<QVariantList> out;
    try {
        SqlStatement st(db, sql);
        st.bindAll(binds);
        while (st.step()) {
            QVariantList row;
            for (int i = 0; i < st.columnCount(); ++i)
                row << st.value(i);
            out << row;
        }
    } catch (const SqlError &) {
    }
    // An unknown file or a failed open returns no rows. A failing statement returns the rows read
    // before the error, which may be none.
    sqlite3_close_v2(db);
    return out;
}

void Session::exec(const QString &sql, const QList<QVariant> &binds)
{
    SqlStatement st(m_db, sql);
    st.bindAll(binds);
    while (st.step()) {
    }
}

QList<QVariantList> Session::query(const QString &sql, const QList<QVariant> &binds)
{
    SqlStatement st(m_db, sql);
    st.bindAll(binds);
    QList<QVariantList> out;
    while (st.step()) {
        QVariantList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.value(i);
        out << row;
    }
    return out;
}

QVariant Session::scalar(const QString &sql, const QList<QVariant> &binds)
{
    SqlStatement st(m_db, sql);
    st.bindAll(binds);
    // Returns the first column of the first row, or a null QVariant when there are no rows; later
    // rows are not read.
    return st.step() ? st.value(0) : QVariant();
}

// Lists a table's columns, from the catalogue when sysobjects names the table as type U, V or S,
// and otherwise from SQLite's own table description. The result is cached under the lower-case key
// schema.table until the cache is next cleared. An empty result after an error is cached too.
QList<TableColumn> Session::tableColumns(const QString &schemaIn, const QString &table)
{
    const QString schema = schemaIn.isEmpty() ? QStringLiteral("main") : schemaIn;
    const QString key = schema.toLower() + QLatin1Char('.') + table.toLower();
    const auto it = m_columnCache.constFind(key);
    if (it != m_columnCache.constEnd())
        return *it;
    QList<TableColumn> out;
    const QString prefix = schema == QLatin1String("main") ? QString() : sqlIdent(schema) + QLatin1Char('.');
    try {
        if (schema != QLatin1String("temp")) {
            const auto obj = query(QStringLiteral("SELECT id FROM %1sysobjects WHERE name = ? AND xtype IN ('U','V','S')")
                                       .arg(prefix),
                                   {table});
            if (!obj.isEmpty()) {
                const auto rows = query(QStringLiteral("SELECT name, xtype, length, xprec, scale, colid, isnullable, "
                                                       "colstat, iscomputed FROM %1syscolumns WHERE id = ? AND number = 0 "
                                                       "ORDER BY colid").arg(prefix),
                                        {obj[0][0]});
                for (const auto &r : rows)
                    out.append(ColumnFromCatalogRow(r));
            }
        }
        if (out.isEmpty()) {
            const auto info = query(QStringLiteral("PRAGMA %1table_info(%2)").arg(prefix, sqlIdent(table)));
            for (const auto &r : info) {
                TableColumn c;
                c.name = r[1].toString();
                const QString decl = r[2].toString();
                // table_info rows are cid, name, type, notnull, default and pk. cid counts from 0,
                // so colid becomes 1-based.
                c.colid = r[0].toInt() + 1;
                c.nullable = r[3].toInt() == 0;
                // A column declared exactly INTEGER that is part of the primary key is taken as an
                // int identity. id INTEGER PRIMARY KEY qualifies; id BIGINT PRIMARY KEY does not.
                c.identity = decl.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 && r[5].toInt() > 0;
                c.type = c.identity ? TType::of(TBase::Int) : TType::parse(decl);
                out.append(c);
            }
            // Generated columns are not listed by table_info.
            const auto xinfo = query(QStringLiteral("PRAGMA %1table_xinfo(%2)").arg(prefix, sqlIdent(table)));
            // table_xinfo also lists hidden and generated columns, with the hidden flag at index
            // 6. A longer list means such columns exist, so the whole list is rebuilt from it with
            // those columns marked computed.
            if (xinfo.size() > info.size()) {
                out.clear();
                for (const auto &r : xinfo) {
                    TableColumn c;
                    c.name = r[1].toString();
                    const QString decl = r[2].toString();
                    c.colid = r[0].toInt() + 1;
                    c.nullable = r[3].toInt() == 0;
                    c.computed = r[6].toInt() != 0;
                    c.identity = decl.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 && r[5].toInt() > 0;
                    c.type = c.identity ? TType::of(TBase::Int) : TType::parse(decl);
                    out.append(c);
                }
            }
        }
    } catch (const SqlError &) {
        out.clear();
    }
    m_columnCache.insert(key, out);
    return out;
}

ObjectRow Session::objectByName(const QString &name, const QString &schema)
{
    // When several owners have an object of that name, the one with the lowest uid is chosen.
    return objectRow(*this, schema, QStringLiteral("name = ? ORDER BY uid LIMIT 1"), name);
}

ObjectRow Session::objectById(qint64 id, const QString &schema)
{
    return objectRow(*this, schema, QStringLiteral("id = ?"), id);
}

// Resolves a dotted name: the last part is the object and the third from last is the database.
// [Shop].dbo.[Order Details] gives database Shop and name Order Details, and a doubled closer
// inside brackets, such as ]], stands for one. An unclosed bracket or quote, or an empty last
// part, gives an empty row.
ObjectRow Session::findObject(const QString &nameText, const QString &schema)
{
    // Parts split at dots outside [ ] and " "; a part is taken as written, so 'Order Details' names one object.
    QStringList parts{QString()};
    QChar close;
    for (int i = 0; i < nameText.size(); ++i) {
        const QChar c = nameText[i];
        if (!close.isNull()) {
            if (c == close) {
                if (i + 1 < nameText.size() && nameText[i + 1] == close) {
                    parts.last() += c;
                    ++i;
                } else {
                    close = QChar();
                }
            } else {
                parts.last() += c;
            }
        } else if (c == QLatin1Char('[')) {
            close = QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            close = QLatin1Char('"');
        } else if (c == QLatin1Char('.')) {
            parts.last() = parts.last().trimmed();
            parts << QString();
        } else {
            parts.last() += c;
        }
    }
    if (!close.isNull())
        return ObjectRow();
    parts.last() = parts.last().trimmed();
    if (parts.last().isEmpty())
        return ObjectRow();
    const QString name = parts.last();
    const QString db = parts.size() >= 3 ? parts[parts.size() - 3] : QString();
    // Temp tables have no sysobjects row. A # name, or any name in tempdb, is looked up in
    // temp.sqlite_master and given an id derived from the hash of its lower-case name, between -1
    // and -1073741824.
    if (name.startsWith(QLatin1Char('#')) || db.compare(QLatin1String("tempdb"), Qt::CaseInsensitive) == 0) {
        ObjectRow o;
        try {
            if (!query(QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = ?"), {name}).isEmpty()) {
                o.id = -(qint64(qHash(name.toLower())) & 0x3fffffff) - 1;
                o.name = name;
                o.xtype = QStringLiteral("U");
            }
        } catch (const SqlError &) {
        }
        return o;
    }
    // A name in another database is read through queryDatabase, which fills id, name, xtype and
    // parent but leaves uid unset.
    if (!db.isEmpty() && db.compare(m_dbName, Qt::CaseInsensitive) != 0) {
        ObjectRow o;
        const auto rows = queryDatabase(db, QStringLiteral("SELECT id, name, xtype, parent_obj, uid FROM sysobjects WHERE "
                                                           "name = ? ORDER BY uid LIMIT 1"),
                                        {name});
        if (!rows.isEmpty()) {
            o.id = rows[0][0].toLongLong();
            o.name = rows[0][1].toString();
            o.xtype = rows[0][2].toString().trimmed();
            o.parent = rows[0][3].toLongLong();
        }
        return o;
    }
    return objectByName(name, schema);
}

// A scalar function's return type is its syscolumns row with colid 0. An object that is not of
// type FN, or that lacks that row, gives an unknown type. A database part attaches that database
// and can throw.
TType Session::scalarFunctionType(const ObjName &fn)
{
    QString schema = QStringLiteral("main");
    if (!fn.db.isEmpty())
        schema = attach(fn.db);
    const ObjectRow o = objectByName(fn.name, schema);
    if (!o.valid() || o.xtype != QLatin1String("FN"))
        return TType();
    const QString prefix = schema == QLatin1String("main") ? QString() : sqlIdent(schema) + QLatin1Char('.');
    const auto rows = query(QStringLiteral("SELECT xtype, length, xprec, scale FROM %1syscolumns WHERE id = ? AND colid = 0")
                                .arg(prefix),
                            {o.id});
    if (rows.isEmpty())
        return TType();
    return TType::fromXtype(rows[0][0].toInt(), rows[0][1].toInt(), rows[0][2].toInt(), rows[0][3].toInt());
}

// Returns the parsed definition of a module, cached under schema:id. The cached entry is reused
// only while the schema_ver in __objinfo matches; otherwise the text is read and parsed again.
// Without an __objinfo row the version is 0, and QUOTED_IDENTIFIER and ANSI_NULLS count as on.
std::shared_ptr<LoadedModule> Session::loadModule(qint64 id, const QString &schema)
{
    const QString key = schema.toLower() + QLatin1Char(':') + QString::number(id);
    const QString prefix = schema == QLatin1String("main") ? QString() : sqlIdent(schema) + QLatin1Char('.');
    const auto info = query(QStringLiteral("SELECT schema_ver, quoted_ident, ansi_nulls FROM %1__objinfo WHERE id = ?")
                                .arg(prefix),
                            {id});
    const int version = info.isEmpty() ? 0 : info[0][0].toInt();
    const auto it = m_modules.constFind(key);
    if (it != m_modules.constEnd() && (*it)->version == version)
        return *it;
    auto mod = std::make_shared<LoadedModule>();
    mod->id = id;
    mod->version = version;
    mod->db = schema;
    mod->quotedIdentifier = info.isEmpty() || info[0][1].toInt() != 0;
    mod->ansiNulls = info.isEmpty() || info[0][2].toInt() != 0;
    mod->text = catalog::moduleText(*this, id, schema);
    // An object without text gives nullptr, and nothing is cached.
    if (mod->text.isEmpty())
        return nullptr;
    mod->tokens = lexTsql(mod->text);
    ParseContext ctx;
    ctx.quotedIdentifier = mod->quotedIdentifier;
    ctx.ansiNulls = mod->ansiNulls;
    // The header parser spans every token, and parseModule reports where the body begins.
    Parser header(mod->text, mod->tokens, 0, mod->tokens.size() - 1, ctx);
    Stmt st;
    st.begin = 0;
    st.end = mod->tokens.size() - 1;
    mod->def = header.parseModule(st);
    mod->def.bodyEnd = mod->tokens.size() - 1;
    for (const auto &p : mod->def.params)
        ctx.varTypes.insert(p.name, p.type);
    // Views and inline functions have no statement body to parse, so their variable types are only
    // the parameters.
    if (mod->def.kind != ModuleDef::View &&
        !(mod->def.kind == ModuleDef::Function && mod->def.fnKind == ModuleDef::Inline)) {
        Parser body(mod->text, mod->tokens, mod->def.bodyBegin, mod->def.bodyEnd, ctx);
        mod->body = body.parseStatements();
        mod->varTypes = body.context().varTypes;
    } else {
        mod->varTypes = ctx.varTypes;
    }
    m_modules.insert(key, mod);
    return mod;
}

// Uses the interpreter running now, if there is one, so the function sees the same session state.
// Otherwise it uses a temporary interpreter whose result is discarded.
QVariant Session::callScalarFunction(const QString &schema, const QString &name, const QList<QVariant> &args)
{
    if (m_interp)
        return m_interp->callScalarFunction(schema, name, args);
    ado::ExecResult dummy;
    Interpreter in(*this, dummy);
    return in.callScalarFunction(schema, name, args);
}

// Names are expected in lower case with their @@ prefix, and any unknown name gives 0. An identity
// of 0 reads as NULL.
QVariant Session::sysVariable(const QString &name) const
{
    if (name == QLatin1String("@@rowcount"))
        return QVariant(lastRowCount);
    if (name == QLatin1String("@@error"))
        return QVariant(qint64(lastError));
    if (name == QLatin1String("@@identity"))
        return lastIdentity ? QVariant(lastIdentity) : QVariant();
    if (name == QLatin1String("@@scope_identity"))
        return scopeIdentity ? QVariant(scopeIdentity) : QVariant();
    if (name == QLatin1String("@@trancount"))
        return QVariant(qint64(tranCount));
    if (name == QLatin1String("@@version"))
        return QVariant(version());
    if (name == QLatin1String("@@spid"))
        return QVariant(qint64(51));
    if (name == QLatin1String("@@servername"))
        return QVariant(serverName());
    if (name == QLatin1String("@@servicename"))
        return QVariant(QStringLiteral("MSSQLSERVER"));
    if (name == QLatin1String("@@fetch_status"))
        return QVariant(qint64(-1));
    if (name == QLatin1String("@@nestlevel"))
        return QVariant(qint64(nestLevel));
    if (name == QLatin1String("@@language"))
        return QVariant(QStringLiteral("us_english"));
    if (name == QLatin1String("@@langid"))
        return QVariant(qint64(0));
    if (name == QLatin1String("@@datefirst"))
        return QVariant(qint64(7));
    if (name == QLatin1String("@@max_precision"))
        return QVariant(qint64(38));
    if (name == QLatin1String("@@textsize"))
        return QVariant(qint64(2147483647));
    if (name == QLatin1String("@@lock_timeout"))
        return QVariant(qint64(-1));
    if (name == QLatin1String("@@microsoftversion"))
        return QVariant(qint64(134217728));
    return QVariant(qint64(0));
}

namespace {

// Rows of an open query, each value converted once as it is read.
class EmbeddedCursor : public ado::RowCursor {
public:
    EmbeddedCursor(std::shared_ptr<OpenQuery> query, QList<ado::ColumnInfo> columns)
        : m_query(std::move(query)), m_columns(std::move(columns))
    {
    }
    ~EmbeddedCursor() override { finish(); }

    QList<ado::ColumnInfo> columns() const override { return m_columns; }
    QString error() const override { return m_error; }

    // Once endOpenQueries has taken the statement, the first call records that the connection is
    // closed and later calls just return false. Any error is kept for error() and ends the cursor.
    bool fetch(QVariantList *row) override
    {
        if (!m_query->statement) {
            if (!m_done) {
                m_error = QStringLiteral("The connection is closed.");
                m_done = true;
            }
            return false;
        }
        try {
            // The limit is checked before stepping, so with limit 2 the third fetch ends the
            // cursor without reading a third row.
            if ((m_query->limit > 0 && m_count >= m_query->limit) || !m_query->statement->step()) {
                finish();
                return false;
            }
            const int n = int(m_query->types.size());
            row->clear();
            row->reserve(n);
            sqlite3_stmt *stmt = m_query->statement->handle();
            for (int i = 0; i < n; ++i)
                row->append(ColumnOutputValue(stmt, i, m_query->types.at(i)));
            ++m_count;
            return true;
        } catch (const SqlError &e) {
            m_error = e.message;
        } catch (const std::exception &e) {
            m_error = QStringLiteral("Internal error of the embedded server: %1").arg(QString::fromLocal8Bit(e.what()));
        }
        finish();
        return false;
    }

private:
    // Releases the statement only once. The session, if it is still attached, takes the number of
    // rows fetched as its row count.
    void finish()
    {
        m_done = true;
        if (!m_query->statement)
            return;
        m_query->statement.reset();
        if (m_query->session)
            m_query->session->lastRowCount = m_count;
    }

    std::shared_ptr<OpenQuery> m_query;
    QList<ado::ColumnInfo> m_columns;
    QString m_error;
    qint64 m_count = 0;
    bool m_done = false;
};

} // namespace

// Returns nullptr when text is not a single readable SELECT or when preparing it fails, and the
// caller then runs the text through execute. The temporary interpreter is m_interp only while the
// query is prepared, and the previous one is restored afterwards.
std::unique_ptr<ado::RowCursor> Session::openCursor(const QString &text)
{
    if (!m_db)
        return nullptr;
    m_columnCache.clear();
    ado::ExecResult unused;
    Interpreter in(*this, unused);
    Interpreter *saved = m_interp;
    m_interp = &in;
    std::shared_ptr<OpenQuery> query;
    QList<ado::ColumnInfo> columns;
    try {
        query = in.openQuery(text, &columns);
    } catch (const SqlError &) {
        query.reset();  // execute runs it again and reports the error as it does
    } catch (const std::exception &) {
        query.reset();
    }
    m_interp = saved;
    if (!query)
        return nullptr;
    query->session = this;
    // Expired entries are pruned so the list does not grow with every cursor. The session holds
    // only weak pointers, so the cursor owns the query.
    m_openQueries.removeIf([](const std::weak_ptr<OpenQuery> &q) { return q.expired(); });
    m_openQueries.append(query);
    return std::make_unique<EmbeddedCursor>(std::move(query), std::move(columns));
}

// Each live query loses its statement and its session, so its cursor's next fetch reports a closed
// connection and its finish writes nothing to this session.
void Session::endOpenQueries()
{
    for (const auto &weak : std::as_const(m_openQueries)) {
        if (const auto q = weak.lock()) {
            q->statement.reset();
            q->session = nullptr;
        }
    }
    m_openQueries.clear();
}

// The deadline, the interpreter and the nesting state are set for this call and reset after it,
// even when the script throws.
ado::ExecResult Session::execute(const QString &text, int timeoutSeconds, ado::RowSink *sink)
{
    ado::ExecResult out;
    if (!m_db) {
        out.error = QStringLiteral("The connection is closed.");
        return out;
    }
    m_columnCache.clear();
    m_timer.start();
    m_deadline = timeoutSeconds > 0 ? qint64(timeoutSeconds) * 1000 : 0;
    Interpreter in(*this, out);
    in.setRowSink(sink);
    Interpreter *saved = m_interp;
    m_interp = &in;
    try {
        in.runScript(text);
    } catch (const SqlError &e) {
        // An error the interpreter already recorded is kept. An escaping SqlError also sets
        // @@ERROR to 50000.
        if (out.error.isEmpty())
            out.error = e.message;
        lastError = 50000;
    } catch (const std::exception &e) {
        if (out.error.isEmpty())
            out.error = QStringLiteral("Internal error of the embedded server: %1").arg(QString::fromLocal8Bit(e.what()));
    }
    m_interp = saved;
    m_deadline = 0;
    nestLevel = 0;
    m_activeTriggers.clear();
    // A SQLite transaction left behind by a failed statement would lock out every other writer.
    if (tranCount == 0 && m_db && !sqlite3_get_autocommit(m_db))
        rollbackTransaction();
    return out;
}

// Throws when the table is unknown. Seed and increment default to 1, and an increment of 0 becomes
// 1. Each value handed out is remembered per object, so two calls made before either row is
// written still differ.
qint64 Session::nextIdentity(const QString &table)
{
    const ObjectRow o = objectByName(table);
    if (!o.valid())
        throw SqlError{QStringLiteral("Invalid object name '%1'.").arg(table)};
    const auto info = query(QStringLiteral("SELECT ident_seed, ident_incr FROM __objinfo WHERE id = ?"), {o.id});
    const qint64 seed = info.isEmpty() || isNullValue(info[0][0]) ? 1 : info[0][0].toLongLong();
    qint64 incr = info.isEmpty() || isNullValue(info[0][1]) ? 1 : info[0][1].toLongLong();
    if (incr == 0)
        incr = 1;
    const auto taken = m_identityTaken.constFind(o.id);
    qint64 next = 0;
    if (incr > 0) {
        // Past the stored counter (which explicit values move too) and past what this connection handed out.
        qint64 high = seed - 1;
        const QVariant seq = scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {o.name});
        if (!isNullValue(seq))
            high = qMax(high, seq.toLongLong());
        if (taken != m_identityTaken.constEnd())
            high = qMax(high, *taken);
        // With seed 1, increment 1 and a stored counter of 5, high is 5 and next is 1 + ((5 - 1) /
        // 1 + 1) * 1 = 6. With seed 10, increment 5 and high 12, next is 10 + (2 / 5 + 1) * 5 =
        // 15.
        next = high < seed ? seed : seed + ((high - seed) / incr + 1) * incr;
    } else {
        // A negative increment counts down from the smallest rowid. Seed 100, increment -1 and a
        // lowest rowid of 95 give min(100, 94) = 94; an empty table gives last = 101, so next is
        // the seed, 100.
        const QVariant low = scalar(QStringLiteral("SELECT min(rowid) FROM %1").arg(sqlIdent(o.name)));
        qint64 last = isNullValue(low) ? seed - incr : low.toLongLong();
        if (taken != m_identityTaken.constEnd())
            last = qMin(last, *taken);
        next = qMin(seed, last + incr);
    }
    m_identityTaken.insert(o.id, next);
    return next;
}

// Writes each value handed out to sqlite_sequence only where it is higher than the stored counter,
// so the counter never moves back.
void Session::keepIdentities()
{
    if (!m_db || m_identityTaken.isEmpty())
        return;
    try {
        for (auto it = m_identityTaken.cbegin(); it != m_identityTaken.cend(); ++it)
            exec(QStringLiteral("UPDATE sqlite_sequence SET seq = ?1 WHERE seq < ?1 AND name = (SELECT name FROM "
                                "sysobjects WHERE id = ?2)"),
                 {it.value(), it.key()});
    } catch (const SqlError &) {
        // A database without the counter table has no identities to keep.
    }
}

// A T-SQL transaction is the savepoint __tran, which is rolled back to and released; then any
// SQLite transaction still open is rolled back. Errors are ignored so the count and savepoints
// always end reset. keepIdentities runs last, after the rollback has undone counter updates.
void Session::rollbackTransaction()
{
    if (!m_db)
        return;
    if (tranCount > 0) {
        try {
            exec(QStringLiteral("ROLLBACK TO \"__tran\""));
            exec(QStringLiteral("RELEASE \"__tran\""));
        } catch (const SqlError &) {
        }
    }
    tranCount = 0;
    m_savepoints.clear();
    if (!sqlite3_get_autocommit(m_db)) {
        try {
            exec(QStringLiteral("ROLLBACK"));
        } catch (const SqlError &) {
        }
    }
    keepIdentities();
}

} // namespace embedded
