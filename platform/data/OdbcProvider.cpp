/*
 * Maps ODBC column descriptions to ADO column metadata and runs command texts on a Qt QODBC
 * connection. open registers a QSqlDatabase under a name unique to the process and keeps that name
 * in connectionName. close, isOpen, execute, currentDatabase and setDatabase each look the
 * connection up again by that name, so they do nothing useful before a successful open or after
 * close. execute runs each batch as a forward-only query, turns every SELECT result into a
 * ResultSet whose columns come from OdbcColumnInfo, and stops at the first error.
 */
#include "platform/data/OdbcProvider.h"

#include "platform/data/Ado.h"

#include <QAtomicInt>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

Q_LOGGING_CATEGORY(lcOdbc, "talvo.data.odbc")

namespace ado {

namespace {

// ODBC SQL type codes (sql.h, sqlext.h) and the SQL Server extensions the drivers report.
enum : int {
    SQL_CHAR = 1, SQL_NUMERIC = 2, SQL_DECIMAL = 3, SQL_INTEGER = 4, SQL_SMALLINT = 5, SQL_FLOAT = 6,
    SQL_REAL = 7, SQL_DOUBLE = 8, SQL_DATETIME = 9, SQL_TIMESTAMP_2 = 11, SQL_VARCHAR = 12,
    SQL_TYPE_DATE = 91, SQL_TYPE_TIME = 92, SQL_TYPE_TIMESTAMP = 93, SQL_LONGVARCHAR = -1,
    SQL_BINARY = -2, SQL_VARBINARY = -3, SQL_LONGVARBINARY = -4, SQL_BIGINT = -5, SQL_TINYINT = -6,
    SQL_BIT = -7, SQL_WCHAR = -8, SQL_WVARCHAR = -9, SQL_WLONGVARCHAR = -10, SQL_GUID = -11,
    SQL_SS_TIME2 = -154, SQL_SS_TIMESTAMPOFFSET = -155, SQL_SS_XML = -152,
};

// The largest 32-bit int, used as the defined size of long or unsized text and binary columns.
constexpr int kLongText = 2147483647;
// Half of kLongText, rounded down, used for long or unsized wide-character text.
constexpr int kLongUnicode = 1073741823;

// Prefers the server's message over the driver's, both trimmed, and falls back to a fixed text
// when both are empty.
QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    const QString d = e.driverText().trimmed();
    if (t.isEmpty())
        return d.isEmpty() ? QStringLiteral("Unknown ODBC error.") : d;
    return t;
}

} // namespace

ColumnInfo OdbcColumnInfo(const QString &name, int sqlType, int columnSize, int decimalDigits)
{
    ColumnInfo c;
    c.name = name;
    // Drivers that do not know a size or scale report -1.
    columnSize = std::max(columnSize, 0);
    decimalDigits = std::max(decimalDigits, 0);
    // 255 marks "no precision or scale"; only the numeric, integer, floating-point, date and time
    // cases below replace one or both.
    c.precision = 255;
    c.numericScale = 255;
    switch (sqlType) {
    case SQL_CHAR:
        c.type = adChar;
        c.definedSize = columnSize;
        break;
    case SQL_VARCHAR:
        // Unsized or oversized varchar becomes long text: a columnSize of 8001 (or -1, clamped to
        // 0) gives adLongVarChar with kLongText, while 50 gives adVarChar of 50.
        if (columnSize <= 0 || columnSize > 8000) {
            c.type = adLongVarChar;
            c.definedSize = kLongText;
        } else {
            c.type = adVarChar;
            c.definedSize = columnSize;
        }
        break;
    case SQL_LONGVARCHAR:
    case SQL_SS_XML:
        c.type = adLongVarChar;
        c.definedSize = kLongText;
        break;
    case SQL_WCHAR:
        c.type = adWChar;
        c.definedSize = columnSize;
        break;
    case SQL_WVARCHAR:
        // The wide-character limit is 4000 characters, half the single-byte one.
        if (columnSize <= 0 || columnSize > 4000) {
            c.type = adLongVarWChar;
            c.definedSize = kLongUnicode;
        } else {
            c.type = adVarWChar;
            c.definedSize = columnSize;
        }
        break;
    case SQL_WLONGVARCHAR:
        c.type = adLongVarWChar;
        c.definedSize = kLongUnicode;
        break;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        c.type = adNumeric;
        // The defined size is 19 for every numeric column, whatever its precision; precision and
        // scale come from the driver.
        c.definedSize = 19;
        c.precision = columnSize;
        c.numericScale = decimalDigits;
        break;
    case SQL_INTEGER:
        c.type = adInteger;
        c.definedSize = 4;
        c.precision = 10;
        break;
    case SQL_SMALLINT:
        c.type = adSmallInt;
        c.definedSize = 2;
        c.precision = 5;
        break;
    case SQL_TINYINT:
        c.type = adUnsignedTinyInt;
        c.definedSize = 1;
        c.precision = 3;
        break;
    case SQL_BIGINT:
        c.type = adBigInt;
        c.definedSize = 8;
        c.precision = 19;
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        c.type = adDouble;
        c.definedSize = 8;
        c.precision = 15;
        break;
    case SQL_REAL:
        c.type = adSingle;
        c.definedSize = 4;
        c.precision = 7;
        break;
    case SQL_BIT:
        c.type = adBoolean;
        c.definedSize = 2;
        break;
    case SQL_DATETIME:
    case SQL_TIMESTAMP_2:
    case SQL_TYPE_TIMESTAMP:
    case SQL_SS_TIMESTAMPOFFSET:
        c.type = adDBTimeStamp;
        c.definedSize = 16;
        // A timestamp whose size the driver does not report is given precision 23.
        c.precision = columnSize > 0 ? columnSize : 23;
        c.numericScale = decimalDigits;
        break;
    case SQL_TYPE_DATE:
        c.type = adDBDate;
        c.definedSize = 6;
        c.precision = 10;
        c.numericScale = 0;
        break;
    case SQL_TYPE_TIME:
    case SQL_SS_TIME2:
        c.type = adDBTime;
        c.definedSize = 6;
        c.precision = columnSize;
        c.numericScale = decimalDigits;
        break;
    case SQL_BINARY:
        c.type = adBinary;
        c.definedSize = columnSize;
        break;
    case SQL_VARBINARY:
        if (columnSize <= 0 || columnSize > 8000) {
            c.type = adLongVarBinary;
            c.definedSize = kLongText;
        } else {
            c.type = adVarBinary;
            c.definedSize = columnSize;
        }
        break;
    case SQL_LONGVARBINARY:
        c.type = adLongVarBinary;
        c.definedSize = kLongText;
        break;
    case SQL_GUID:
        c.type = adGUID;
        c.definedSize = 16;
        break;
    // Any unlisted type code is read as variable text, sized by the column or, when unsized, by
    // kLongText.
    default:
        c.type = adVarChar;
        c.definedSize = columnSize > 0 ? columnSize : kLongText;
        break;
    }
    return c;
}

OdbcProvider::OdbcProvider(ProviderKind kind, QString driver, int loginTimeout)
    : kind(kind), driver(std::move(driver)), loginTimeout(loginTimeout)
{
}

OdbcProvider::~OdbcProvider() { close(); }

QString OdbcProvider::open(const ConnectionParams &params)
{
    // Closing first means a second open drops the previous connection instead of leaving it
    // registered.
    close();
    const QString server = params.dataSource.trimmed();
    if (server.isEmpty())
        return QStringLiteral("No server named: the connection string has no Data Source.");
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        return QStringLiteral("Cannot connect to server \"%1\": the ODBC driver of Qt SQL is not installed.").arg(server);
    // The static counter is shared by every provider; fetchAndAddRelaxed returns the old value, so
    // the first name is "ado-odbc-1".
    static QAtomicInt counter;
    const QString name = QStringLiteral("ado-odbc-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
    QString error;
    {
        // The handle lives in its own block so that it is destroyed before removeDatabase runs; Qt
        // warns when a connection is removed while a handle to it still exists.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        // The string carries the login: Qt would append UID/PWD unquoted.
        db.setDatabaseName(OdbcConnectionString(params, kind, driver));
        // A time-out of 0 or less sets no option, leaving the driver's default.
        if (loginTimeout > 0)
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(loginTimeout));
        if (!db.open())
            error = errorText(db.lastError());
    }
    // On failure the registration is removed and connectionName stays empty, so isOpen keeps
    // answering false.
    if (!error.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
        qCInfo(lcOdbc) << "connection to" << server << "through" << driver << "failed";
        return QStringLiteral("Cannot connect to server \"%1\" through the ODBC driver \"%2\": %3")
            .arg(server, driver, error);
    }
    connectionName = name;
    return {};
}

void OdbcProvider::close()
{
    // Calling close on a provider that never opened, or twice, does nothing.
    if (connectionName.isEmpty())
        return;
    {
        // The false argument looks the connection up without trying to open it.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    connectionName.clear();
}

bool OdbcProvider::isOpen() const
{
    if (connectionName.isEmpty())
        return false;
    // Asks Qt each time rather than keeping a flag, so a connection that was closed underneath
    // reports false.
    return QSqlDatabase::database(connectionName, false).isOpen();
}

ExecResult OdbcProvider::execute(const QString &commandText, int timeoutSeconds)
{
    Q_UNUSED(timeoutSeconds) // Qt's ODBC driver runs a statement to its end: no query time-out is set.
    ExecResult r;
    if (!isOpen()) {
        r.error = QStringLiteral("Operation is not allowed when the object is closed.");
        return r;
    }
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    // Batches arrive as SplitBatches gives them; an empty list returns a result with no sets, no
    // error and rowsAffected still -1.
    QStringList batches = SplitBatches(commandText);
    if (batches.isEmpty())
        return r;
    for (const QString &batch : batches) {
        QSqlQuery q(db);
        // Forward-only so that Qt does not keep rows for scrolling back; each row is read once
        // into the set.
        q.setForwardOnly(true);
        if (!q.exec(batch)) {
            r.error = errorText(q.lastError());
            return r;
        }
        // A batch can produce several results; nextResult moves from one to the next until none is
        // left.
        do {
            if (q.isSelect()) {
                ResultSet set;
                const QSqlRecord rec = q.record();
                const int n = rec.count();
                set.columns.reserve(n);
                for (int i = 0; i < n; ++i) {
                    const QSqlField f = rec.field(i);
                    // The field's type ID, length and precision serve as the ODBC type code,
                    // column size and decimal digits.
                    set.columns.append(OdbcColumnInfo(f.name(), f.typeID(), int(f.length()), int(f.precision())));
                }
                while (q.next()) {
                    QVariantList row;
                    row.reserve(n);
                    for (int i = 0; i < n; ++i)
                        row.append(q.value(i));
                    set.rows.append(std::move(row));
                }
                // A failure while fetching ends the whole execute: sets appended earlier stay in
                // the result, while this partial set is dropped.
                if (q.lastError().isValid()) {
                    r.error = errorText(q.lastError());
                    return r;
                }
                r.sets.append(std::move(set));
            } else {
                // numRowsAffected is -1 when unknown, which leaves the previous count in place;
                // the last statement that reported a count wins.
                const int n = q.numRowsAffected();
                if (n >= 0)
                    r.rowsAffected = n;
            }
        } while (q.nextResult());
        // nextResult returns false both at the normal end and on an error; only lastError tells
        // them apart.
        if (q.lastError().isValid()) {
            r.error = errorText(q.lastError());
            return r;
        }
    }
    return r;
}

QString OdbcProvider::currentDatabase() const
{
    if (!isOpen())
        return {};
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    // Oracle reports its current schema, which stands in for the database here.
    const QString sql = kind == ProviderKind::OracleOdbc
                            ? QStringLiteral("SELECT SYS_CONTEXT('USERENV','CURRENT_SCHEMA') FROM DUAL")
                            : QStringLiteral("SELECT DB_NAME()");
    if (q.exec(sql) && q.next())
        return q.value(0).toString();
    return {};
}

QString OdbcProvider::setDatabase(const QString &name)
{
    if (!isOpen())
        return QStringLiteral("Operation is not allowed when the object is closed.");
    // The name is quoted as an identifier so that it cannot carry a statement of its own.
    QString sql;
    if (kind == ProviderKind::OracleOdbc) {
        // Oracle folds unquoted names to upper case and treats quoted ones as exact, so the name
        // is upper-cased before quoting and embedded quotes are doubled: my"db becomes "MY""DB".
        QString n = name.trimmed().toUpper();
        n.replace(QLatin1Char('"'), QLatin1String("\"\""));
        sql = QStringLiteral("ALTER SESSION SET CURRENT_SCHEMA = \"%1\"").arg(n);
    } else {
        QString n = name.trimmed();
        // Closing brackets are doubled inside the brackets: a]b becomes [a]]b].
        n.replace(QLatin1Char(']'), QLatin1String("]]"));
        sql = QStringLiteral("USE [%1]").arg(n);
    }
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    // Failure is reported as the server's text, success as "".
    if (!q.exec(sql))
        return errorText(q.lastError());
    return {};
}

} // namespace ado
