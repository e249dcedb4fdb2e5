// What a data provider gives the ADO stand-in: a session on one server that runs command texts and answers
// with whole result sets (client-side cursor). The embedded sample server and the ODBC providers implement it.
#pragma once
#include "platform/data/Cell.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace ado {

// ADO DataTypeEnum codes used by the system.
enum DataTypeEnum : int {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adBigInt = 20,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

// A number type: compared as a number by filters and shown right-aligned in text results.
inline bool IsNumericDataType(int adoType)
{
    switch (adoType) {
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adBigInt:
    case adNumeric:
        return true;
    default:
        return false;
    }
}

struct ColumnInfo {
    QString name;
    int type = adVarChar;   // DataTypeEnum
    int definedSize = 0;    // characters for text, bytes for others, as ADO reports DefinedSize
    int precision = 0;
    int numericScale = 0;
};

// One result set. A NULL value is a QVariant that isNull() (typed or invalid); "" is an empty string.
struct ResultSet {
    QList<ColumnInfo> columns;
    QList<QVariantList> rows;
};

// One thing an Execute produced, in the order it happened.
struct ExecEvent {
    enum Kind { Rows, RowCount, Message, Error } kind = Message;
    int set = -1;          // Rows: index into ExecResult::sets
    qint64 count = 0;      // RowCount: rows a statement returned or changed
    QString text;          // Message and Error
    int number = 0;        // Error: number, level, state, line within its batch and the module it came from
    int severity = 0;
    int state = 0;
    int line = 0;
    QString procedure;
};

// Everything one Execute of a command text produced, batch by batch and statement by statement.
struct ExecResult {
    QList<ResultSet> sets;      // in the order the statements produced them
    qint64 rowsAffected = -1;   // of the last statement that changed rows, -1 when none did
    QStringList messages;       // PRINT output and informational messages
    QString error;              // "" on success; else the first error's message
    QList<ExecEvent> events;    // the above interleaved as they happened (empty when a provider gives no order)
};

// The parts of a connection string a provider needs, already parsed.
struct ConnectionParams {
    QString provider;      // "SQLOLEDB.1", "MSDAORA", …
    QString dataSource;    // server
    QString initialCatalog;// database
    QString userId;
    QString password;
    bool integratedSecurity = false;
    QString raw;           // the whole string as given
};

// Takes the rows of result sets as the server reads them, so that they need not all be held at once.
class RowSink {
public:
    virtual ~RowSink() = default;
    // A result set starts. soFar is what the command produced until now; its last event is the Rows event of
    // this set, whose ResultSet has the columns but no rows: those come through row(), then endSet().
    virtual void beginSet(const ExecResult &soFar) = 0;
    virtual void row(const QVariantList &values) = 0;
    // The same row as typed cells, valid during the call; a sink that formats them itself saves the QVariants.
    virtual void rowCells(const Cell *cells, int count)
    {
        QVariantList values;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values.append(cells[i].toVariant());
        row(values);
    }
    virtual void endSet() = 0;
    // The set ends with an error part way: a client that keeps whole results drops it (its rows so far were
    // given). By default as endSet.
    virtual void failSet() { endSet(); }
};

// The rows of one query, read one at a time as the server produces them (a forward-only cursor).
class RowCursor {
public:
    virtual ~RowCursor() = default;
    virtual QList<ColumnInfo> columns() const = 0;
    // The next row into *row; false at the end, or on an error that error() then tells.
    virtual bool fetch(QVariantList *row) = 0;
    virtual QString error() const = 0;
};

class Provider {
public:
    virtual ~Provider() = default;
    // "" on success, else a readable error text.
    virtual QString open(const ConnectionParams &params) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual ExecResult execute(const QString &commandText, int timeoutSeconds) = 0;
    // As execute, with the rows of result sets handed to sink as they are read. A provider that cannot do so
    // keeps them in the result, as execute does; a caller handles both.
    virtual ExecResult executeStreaming(const QString &commandText, int timeoutSeconds, RowSink *sink)
    {
        (void)sink;
        return execute(commandText, timeoutSeconds);
    }
    // A command text that is one query, opened to be read row by row; nullptr when the provider cannot, or the
    // text is anything else (run it with execute then, which also reports its errors).
    virtual std::unique_ptr<RowCursor> openCursor(const QString &commandText, int timeoutSeconds)
    {
        (void)commandText;
        (void)timeoutSeconds;
        return nullptr;
    }
    virtual QString currentDatabase() const = 0;
    // "" on success; USE database.
    virtual QString setDatabase(const QString &name) = 0;
};

} // namespace ado
