#include "sampleserver/oracle/OracleProvider.h"
#include "sampleserver/oracle/OracleFunctions.h"
#include "sampleserver/oracle/OracleText.h"

#include <QDateTime>
#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <functional>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcOracleServer, "talvo.sampleserver.oracle")

namespace {

QString sqliteError(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// Each owner's sequences, in a table of its file that the dictionary leaves out of its tables.
constexpr auto kSequences = "TALVO$SEQUENCES";
// Each owner's stored PL/SQL texts, line by line as ALL_SOURCE shows them.
constexpr auto kSource = "TALVO$SOURCE";

QString quotedName(const QString &name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }
QString quotedText(const QString &text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); }

// The dictionary views over every owner, as temporary views of the connection. owners[i] lives in schemas[i].
QStringList DictionaryViews(const QStringList &owners, const QStringList &schemas, const QString &login)
{
    QStringList users, tables, columns, views, sequences, objects, source;
    for (qsizetype i = 0; i < owners.size(); ++i) {
        const QString o = quotedText(owners[i]);
        const QString m = quotedName(schemas[i]) + QStringLiteral(".sqlite_master");
        const QString seq = quotedName(schemas[i]) + QLatin1Char('.') + QLatin1String(kSequences);
        const QString src = quotedName(schemas[i]) + QLatin1Char('.') + QLatin1String(kSource);
        users << QStringLiteral("SELECT %1 AS USERNAME").arg(o);
        source << QStringLiteral("SELECT %1 AS OWNER, NAME, TYPE, LINE, TEXT FROM %2").arg(o, src);
        tables << QStringLiteral("SELECT %1 AS OWNER, name AS TABLE_NAME FROM %2 WHERE type = 'table' AND name "
                                 "NOT LIKE 'sqlite\\_%%' ESCAPE '\\' AND name NOT LIKE 'TALVO$%%' AND name <> 'DUAL'").arg(o, m);
        columns << QStringLiteral("SELECT %1 AS OWNER, t.name AS TABLE_NAME, c.name AS COLUMN_NAME, upper(CASE WHEN "
                                  "instr(c.type, '(') > 0 THEN substr(c.type, 1, instr(c.type, '(') - 1) ELSE c.type "
                                  "END) AS DATA_TYPE, c.cid + 1 AS COLUMN_ID, CASE WHEN c.\"notnull\" OR c.pk THEN 'N' "
                                  "ELSE 'Y' END AS NULLABLE FROM %2 t, pragma_table_info(t.name, %3) c WHERE t.type IN "
                                  "('table', 'view') AND t.name NOT LIKE 'TALVO$%%' AND t.name <> 'DUAL'")
                       .arg(o, m, quotedText(schemas[i]));
        views << QStringLiteral("SELECT %1 AS OWNER, name AS VIEW_NAME, sql AS TEXT FROM %2 WHERE type = 'view' AND name <> 'DUAL'").arg(o, m);
        sequences << QStringLiteral("SELECT %1 AS SEQUENCE_OWNER, SEQUENCE_NAME, INCREMENT_BY, NEXT_NUMBER AS "
                                    "LAST_NUMBER FROM %2").arg(o, seq);
        objects << QStringLiteral("SELECT %1 AS OWNER, name AS OBJECT_NAME, upper(type) AS OBJECT_TYPE, 'VALID' AS "
                                  "STATUS FROM %2 WHERE type IN ('table', 'view', 'trigger', 'index') AND name NOT "
                                  "LIKE 'sqlite\\_%%' ESCAPE '\\' AND name NOT LIKE 'TALVO$%%' AND name <> 'DUAL' UNION ALL SELECT %1, SEQUENCE_NAME, "
                                  "'SEQUENCE', 'VALID' FROM %3 UNION ALL SELECT DISTINCT %1, NAME, TYPE, 'VALID' FROM %4")
                       .arg(o, m, seq, src);
    }
    const QString union_ = QStringLiteral(" UNION ALL ");
    const QString me = quotedText(login);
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
    };
    QStringList out;
    for (const auto &v : all) {
        out << QStringLiteral("CREATE TEMP VIEW ALL_%1 AS %2").arg(QLatin1String(v.name), v.body);
        out << QStringLiteral("CREATE TEMP VIEW USER_%1 AS SELECT * FROM ALL_%1 WHERE %2 = %3")
                   .arg(QLatin1String(v.name), QLatin1String(v.ownerColumn), me);
    }
    return out;
}

// The ADO type of a column from its declared type, else from its first value.
int columnType(const char *declared, int valueType)
{
    const QByteArray d = QByteArray(declared ? declared : "").toUpper();
    if (d.startsWith("NUMBER") || d.startsWith("INT") || d.startsWith("NUMERIC") || d.startsWith("DECIMAL"))
        return ado::adNumeric;
    if (d.startsWith("DATE") || d.startsWith("TIMESTAMP"))
        return ado::adDBTimeStamp;
    if (!d.isEmpty())
        return ado::adVarChar;
    switch (valueType) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return ado::adNumeric;
    case SQLITE_BLOB:
        return ado::adVarBinary;
    default:
        return ado::adVarChar;
    }
}

QVariant columnValue(sqlite3_stmt *st, int i, int adoType)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    default: {
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                               sqlite3_column_bytes(st, i));
        if (adoType == ado::adDBTimeStamp) {
            const QDateTime when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (when.isValid())
                return when;
        }
        return text;
    }
    }
}

// The columns of a statement; on a row, a column without a declared type takes the type of its value.
QList<ado::ColumnInfo> columnInfos(sqlite3_stmt *st, bool onRow)
{
    QList<ado::ColumnInfo> out;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        ado::ColumnInfo c;
        c.name = QString::fromUtf8(sqlite3_column_name(st, i)).toUpper();
        c.type = columnType(sqlite3_column_decltype(st, i), onRow ? sqlite3_column_type(st, i) : SQLITE_NULL);
        out << c;
    }
    return out;
}

class OracleProvider : public ado::Provider {
public:
    explicit OracleProvider(const QString &folder) : m_folder(folder) {}
    ~OracleProvider() override { close(); }

    QString open(const ado::ConnectionParams &params) override
    {
        close();
        const QDir dir(m_folder);
        const QStringList files = dir.entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
        QStringList owners;
        for (const QString &f : files)
            owners << f.chopped(3).toUpper();
        if (owners.isEmpty())
            return QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified");
        const QString user = params.userId.trimmed().toUpper();
        const qsizetype own = user.isEmpty() ? 0 : owners.indexOf(user);
        if (own < 0)
            return QStringLiteral("ORA-01017: invalid username/password; logon denied");
        if (sqlite3_open_v2(QFile::encodeName(dir.filePath(files[own])).constData(), &m_db, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK) {
            const QString err = sqliteError(m_db);
            close();
            return err;
        }
        // A double-quoted word is a name, never a string.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_busy_timeout(m_db, 5000);
        if (!oracle::RegisterFunctions(m_db) ||
            sqlite3_create_function(m_db, "NEXTVAL", 2, SQLITE_UTF8, this, &OracleProvider::nextval, nullptr,
                                    nullptr) != SQLITE_OK ||
            sqlite3_create_function(m_db, "CURRVAL", 2, SQLITE_UTF8, this, &OracleProvider::currval, nullptr,
                                    nullptr) != SQLITE_OK) {
            close();
            return QStringLiteral("The embedded Oracle server cannot register its functions.");
        }
        for (qsizetype i = 0; i < owners.size(); ++i) {
            if (i == own)
                continue;
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(m_db, "ATTACH DATABASE ?1 AS ?2", -1, &st, nullptr);
            const QByteArray path = dir.filePath(files[i]).toUtf8();
            const QByteArray schema = owners[i].toUtf8();
            sqlite3_bind_text(st, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, schema.constData(), int(schema.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) {
                const QString err = sqliteError(m_db);
                close();
                return err;
            }
        }
        m_owner = owners[own];
        m_owners = owners;
        QStringList schemas = owners;
        schemas[own] = QStringLiteral("main");
        // Every owner has its DUAL, so that its views may use it; the dictionary is temporary, found from all.
        QStringList setup;
        for (const QString &schema : schemas) {
            setup << QStringLiteral("CREATE VIEW IF NOT EXISTS %1.DUAL AS SELECT 'X' AS DUMMY").arg(quotedName(schema));
            setup << QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (NAME TEXT NOT NULL, TYPE TEXT NOT NULL, LINE "
                                    "INTEGER NOT NULL, TEXT TEXT, PRIMARY KEY (NAME, TYPE, LINE))")
                         .arg(quotedName(schema), QLatin1String(kSource));
            setup << QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (SEQUENCE_NAME TEXT PRIMARY KEY, NEXT_NUMBER "
                                    "INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL)")
                         .arg(quotedName(schema), QLatin1String(kSequences));
        }
        setup << DictionaryViews(owners, schemas, m_owner);
        for (const QString &sql : setup) {
            if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                const QString err = sqliteError(m_db);
                close();
                return err;
            }
        }
        qCInfo(lcOracleServer) << "connected to" << m_folder << "as" << m_owner;
        return {};
    }

    void close() override
    {
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
        m_owner.clear();
        m_owners.clear();
        m_currval.clear();
    }
    bool isOpen() const override { return m_db != nullptr; }

    ado::ExecResult execute(const QString &commandText, int) override
    {
        ado::ExecResult r;
        if (!m_db) {
            r.error = QStringLiteral("The connection is closed.");
            return r;
        }
        for (const QString &statement : oracle::SplitStatements(commandText)) {
            if (!runStatement(oracle::IsPlsqlUnit(statement) ? statement : oracle::RewriteStatement(statement), &r))
                break;  // what ran before stays; the failing statement changed nothing
        }
        return r;
    }

    QString currentDatabase() const override { return m_owner; }
    QString setDatabase(const QString &) override
    {
        return QStringLiteral("ORA-00900: invalid SQL statement (an Oracle connection has no database to change)");
    }

private:
    // The schema an owner's objects live in on this connection; "" for no such owner.
    QString schemaOf(const QString &owner) const
    {
        if (owner.isEmpty() || owner == m_owner)
            return QStringLiteral("main");
        return m_owners.contains(owner) ? owner : QString();
    }

    // An engine table (kSequences, kSource) of the owner, "" for the connection's own; "" with the error reported
    // when there is no such owner.
    QString ownerTable(const QString &owner, const char *table, ado::ExecResult *r)
    {
        const QString schema = schemaOf(owner.toUpper());
        if (schema.isEmpty()) {
            fail(r, QStringLiteral("ORA-01918: user '%1' does not exist").arg(owner.toUpper()));
            return {};
        }
        return quotedName(schema) + QLatin1Char('.') + QLatin1String(table);
    }

    // CREATE SEQUENCE [owner.]name [START WITH n] [INCREMENT BY n] and DROP SEQUENCE; false when sql is neither.
    bool sequenceStatement(const QString &sql, ado::ExecResult *r)
    {
        static const QRegularExpression create(
            QStringLiteral("^CREATE\\s+SEQUENCE\\s+(?:(\\w+)\\.)?(\\w+)((?:\\s+(?:START\\s+WITH\\s+-?\\d+|INCREMENT\\s+BY\\s+"
                           "-?\\d+|NOCACHE|CACHE\\s+\\d+|NOCYCLE|NOORDER|ORDER|NOMAXVALUE|NOMINVALUE))*)\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression drop(QStringLiteral("^DROP\\s+SEQUENCE\\s+(?:(\\w+)\\.)?(\\w+)\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression start(QStringLiteral("START\\s+WITH\\s+(-?\\d+)"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression step(QStringLiteral("INCREMENT\\s+BY\\s+(-?\\d+)"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch c = create.match(sql);
        const QRegularExpressionMatch d = c.hasMatch() ? c : drop.match(sql);
        if (!d.hasMatch()) {
            if (!sql.contains(QRegularExpression(QStringLiteral("^(CREATE|ALTER|DROP)\\s+SEQUENCE\\b"),
                                                 QRegularExpression::CaseInsensitiveOption)))
                return false;
            fail(r, QStringLiteral("ORA-00900: this form of the SEQUENCE statement is not supported by the embedded server"));
            return true;
        }
        const QString table = ownerTable(d.captured(1), kSequences, r);
        if (table.isEmpty())
            return true;
        const QString name = d.captured(2).toUpper();
        QString err;
        if (c.hasMatch()) {
            const QRegularExpressionMatch s = start.match(c.captured(3));
            const QRegularExpressionMatch i = step.match(c.captured(3));
            const qint64 by = i.hasMatch() ? i.captured(1).toLongLong() : 1;
            if (by == 0) {
                fail(r, QStringLiteral("ORA-04002: INCREMENT must be a non-zero integer"));
                return true;
            }
            err = run(QStringLiteral("INSERT INTO %1 VALUES (?1, ?2, ?3)").arg(table),
                      {name, s.hasMatch() ? s.captured(1).toLongLong() : 1, by});
            if (!err.isEmpty())
                err = QStringLiteral("ORA-00955: name is already used by an existing object");
        } else if (run(QStringLiteral("DELETE FROM %1 WHERE SEQUENCE_NAME = ?1").arg(table), {name}).isEmpty() &&
                   sqlite3_changes(m_db) == 0) {
            err = QStringLiteral("ORA-02289: sequence does not exist");
        }
        if (!err.isEmpty())
            fail(r, err);
        return true;
    }

    // Runs one statement with bound values; "" or the error.
    QString run(const QString &sql, const QVariantList &binds, qint64 *value = nullptr)
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return sqliteError(m_db);
        for (int i = 0; i < binds.size(); ++i) {
            if (binds[i].typeId() == QMetaType::QString) {
                const QByteArray t = binds[i].toString().toUtf8();
                sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(st, i + 1, binds[i].toLongLong());
            }
        }
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW && value)
            *value = sqlite3_column_int64(st, 0);
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(st);
        const QString err = rc == SQLITE_DONE ? QString() : sqliteError(m_db);
        sqlite3_finalize(st);
        return err;
    }

    static QString argText(sqlite3_value *v)
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)));
    }

    static void nextval(sqlite3_context *ctx, int, sqlite3_value **argv)
    {
        auto *self = static_cast<OracleProvider *>(sqlite3_user_data(ctx));
        const QString owner = argText(argv[0]).isEmpty() ? self->m_owner : argText(argv[0]);
        const QString name = argText(argv[1]);
        const QString schema = self->schemaOf(owner);
        qint64 value = 0;
        const QString err = schema.isEmpty()
                                ? QStringLiteral("no schema")
                                : self->run(QStringLiteral("UPDATE %1.%2 SET NEXT_NUMBER = NEXT_NUMBER + INCREMENT_BY "
                                                           "WHERE SEQUENCE_NAME = ?1 RETURNING NEXT_NUMBER - INCREMENT_BY")
                                                .arg(quotedName(schema), QLatin1String(kSequences)),
                                            {name}, &value);
        if (!err.isEmpty() || sqlite3_changes(self->m_db) == 0) {
            sqlite3_result_error(ctx, "ORA-02289: sequence does not exist", -1);
            return;
        }
        self->m_currval.insert(owner + QLatin1Char('.') + name, value);
        sqlite3_result_int64(ctx, value);
    }

    static void currval(sqlite3_context *ctx, int, sqlite3_value **argv)
    {
        auto *self = static_cast<OracleProvider *>(sqlite3_user_data(ctx));
        const QString owner = argText(argv[0]).isEmpty() ? self->m_owner : argText(argv[0]);
        const auto it = self->m_currval.constFind(owner + QLatin1Char('.') + argText(argv[1]));
        if (it == self->m_currval.cend()) {
            const QByteArray msg = QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session")
                                       .arg(argText(argv[1])).toUtf8();
            sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
            return;
        }
        sqlite3_result_int64(ctx, *it);
    }

    // CREATE [OR REPLACE] of a PL/SQL unit: its text is kept line by line; running PL/SQL is refused.
    bool plsqlStatement(const QString &sql, ado::ExecResult *r)
    {
        if (!oracle::IsPlsqlUnit(sql))
            return false;
        static const QRegularExpression head(
            QStringLiteral("^CREATE\\s+(OR\\s+REPLACE\\s+)?((?:PACKAGE\\s+BODY|PACKAGE|PROCEDURE|FUNCTION|TRIGGER|TYPE\\s+BODY|TYPE))"
                           "\\s+(?:(\\w+)\\.)?(\\w+)"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = head.match(sql);
        if (!m.hasMatch()) {
            fail(r, QStringLiteral("ORA-06550: PL/SQL blocks are not run by the embedded server"));
            return true;
        }
        const QString table = ownerTable(m.captured(3), kSource, r);
        if (table.isEmpty())
            return true;
        const QString type = m.captured(2).toUpper().simplified();
        const QString name = m.captured(4).toUpper();
        qint64 existing = 0;
        run(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NAME = ?1 AND TYPE = ?2").arg(table), {name, type}, &existing);
        if (existing > 0 && m.captured(1).isEmpty()) {
            fail(r, QStringLiteral("ORA-00955: name is already used by an existing object"));
            return true;
        }
        // The text from the unit's kind on, as the dictionary keeps it; one row a line, each with its newline.
        const QStringList lines = sql.mid(m.capturedStart(2)).split(QLatin1Char('\n'));
        atomically(r, [&] {
            QString err = run(QStringLiteral("DELETE FROM %1 WHERE NAME = ?1 AND TYPE = ?2").arg(table), {name, type});
            for (qsizetype i = 0; err.isEmpty() && i < lines.size(); ++i)
                err = run(QStringLiteral("INSERT INTO %1 VALUES (?1, ?2, ?3, ?4)").arg(table),
                          {name, type, i + 1, i + 1 < lines.size() ? lines[i] + QLatin1Char('\n') : lines[i]});
            return err;
        });
        return true;
    }

    // Runs work's statements as one: when it returns an error, what it did is undone and the error reported.
    void atomically(ado::ExecResult *r, const std::function<QString()> &work)
    {
        QString err = run(QStringLiteral("SAVEPOINT unit"), {});
        if (err.isEmpty())
            err = work();
        if (!err.isEmpty()) {
            run(QStringLiteral("ROLLBACK TO unit"), {});
            fail(r, err);
        }
        run(QStringLiteral("RELEASE unit"), {});
    }

    // CREATE OR REPLACE VIEW: the old view goes and the new one comes, or neither.
    bool replaceView(const QString &sql, ado::ExecResult *r)
    {
        static const QRegularExpression head(QStringLiteral("^CREATE\\s+OR\\s+REPLACE\\s+(?:FORCE\\s+)?VIEW\\s+((?:\\w+\\.)?\\w+)"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = head.match(sql);
        if (!m.hasMatch())
            return false;
        atomically(r, [&] {
            QString err = run(QStringLiteral("DROP VIEW IF EXISTS %1").arg(m.captured(1)), {});
            if (err.isEmpty())
                err = run(QStringLiteral("CREATE VIEW ") + sql.mid(m.capturedStart(1)), {});
            // SQLite checks a view's query only when it is used: check it now, as Oracle does.
            if (err.isEmpty())
                err = run(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(m.captured(1)), {});
            return err;
        });
        return true;
    }

    bool runStatement(const QString &sql, ado::ExecResult *r)
    {
        if (sequenceStatement(sql, r) || plsqlStatement(sql, r) || replaceView(sql, r))
            return r->error.isEmpty();
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt *st = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &st, &tail) != SQLITE_OK)
            return fail(r, sqliteError(m_db));
        if (!st)
            return true;
        const int columns = sqlite3_column_count(st);
        ado::ResultSet set;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (set.columns.isEmpty())
                set.columns = columnInfos(st, true);
            QVariantList row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row << columnValue(st, i, set.columns[i].type);
            set.rows << row;
        }
        if (rc != SQLITE_DONE) {
            const QString err = sqliteError(m_db);
            sqlite3_finalize(st);
            return fail(r, err);
        }
        if (columns > 0) {
            if (set.columns.isEmpty())
                set.columns = columnInfos(st, false);
            ado::ExecEvent e;
            e.kind = ado::ExecEvent::Rows;
            e.set = int(r->sets.size());
            r->events << e;
            r->sets << set;
        } else {
            r->rowsAffected = sqlite3_changes64(m_db);
            ado::ExecEvent e;
            e.kind = ado::ExecEvent::RowCount;
            e.count = r->rowsAffected;
            r->events << e;
        }
        sqlite3_finalize(st);
        return true;
    }

    static bool fail(ado::ExecResult *r, const QString &message)
    {
        r->error = message;
        ado::ExecEvent e;
        e.kind = ado::ExecEvent::Error;
        e.text = message;
        r->events << e;
        return false;
    }

    QString m_folder;
    QString m_owner;
    QStringList m_owners;
    QHash<QString, qint64> m_currval;  // "OWNER.SEQ" → the last NEXTVAL of this session
    sqlite3 *m_db = nullptr;
};

} // namespace

std::unique_ptr<ado::Provider> makeOracleProvider(const QString &serverFolder)
{
    return std::make_unique<OracleProvider>(serverFolder);
}

ado::Provider *talvoOracleSampleServerProvider(const QString &serverFolder)
{
    return makeOracleProvider(serverFolder).release();
}
