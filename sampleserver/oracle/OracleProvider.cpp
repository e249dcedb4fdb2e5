#include "sampleserver/oracle/OracleProvider.h"
#include "sampleserver/oracle/OracleFunctions.h"
#include "sampleserver/oracle/OracleText.h"

#include <QDateTime>
#include <QDir>
#include <QLoggingCategory>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcOracleServer, "talvo.sampleserver.oracle")

namespace {

QString sqliteError(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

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
        if (!oracle::RegisterFunctions(m_db)) {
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
        // The temp schema is searched first, so DUAL is found from every owner.
        sqlite3_exec(m_db, "CREATE TEMP VIEW DUAL AS SELECT 'X' AS DUMMY", nullptr, nullptr, nullptr);
        m_owner = owners[own];
        qCInfo(lcOracleServer) << "connected to" << m_folder << "as" << m_owner;
        return {};
    }

    void close() override
    {
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
        m_owner.clear();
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
            if (!runStatement(oracle::RewriteStatement(statement), &r))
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
    bool runStatement(const QString &sql, ado::ExecResult *r)
    {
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
            if (set.columns.isEmpty()) {
                for (int i = 0; i < columns; ++i) {
                    ado::ColumnInfo c;
                    c.name = QString::fromUtf8(sqlite3_column_name(st, i)).toUpper();
                    c.type = columnType(sqlite3_column_decltype(st, i), sqlite3_column_type(st, i));
                    set.columns << c;
                }
            }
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
            if (set.columns.isEmpty()) {
                for (int i = 0; i < columns; ++i) {
                    ado::ColumnInfo c;
                    c.name = QString::fromUtf8(sqlite3_column_name(st, i)).toUpper();
                    c.type = columnType(sqlite3_column_decltype(st, i), SQLITE_NULL);
                    set.columns << c;
                }
            }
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
