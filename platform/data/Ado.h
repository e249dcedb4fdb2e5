// The ADO stand-in: Connection, Recordset (client-side cursor over a whole result set), Fields and Field.
// Objects are references, as in the system's code: copying a Connection or a Recordset gives another
// reference to the same object, and a Field follows its record set's current record.
// Nothing throws: a failing call returns false (or an empty/closed object) and leaves its text in Errors()
// (Connection) or Error() (Recordset); callers turn it into their "Error:" answers.
#pragma once
#include "platform/data/Provider.h"

#include <QString>
#include <QStringList>
#include <QMetaType>
#include <QVariant>
#include <functional>
#include <memory>

namespace ado {

enum ObjectStateEnum : int { adStateClosed = 0, adStateOpen = 1 };
enum PositionEnum : int { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };
enum StringFormatEnum : int { adClipString = 2 };
enum FilterGroupEnum : int { adFilterNone = 0 };
enum CursorTypeEnum : int { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum : int { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum ExecuteOptionEnum : int { adOptionUnspecified = -1, adExecuteNoRecords = 128 };

// A value as text the way the system's code turns a field into a string: NULL gives "", booleans
// "True"/"False", numbers with "." as the decimal point, dates in the client's locale (the default QLocale: date,
// then time when there is one).
QString ValueText(const QVariant &value);

// The batches of a script: the text split at lines that hold only GO (any case, blanks allowed). Batches that
// hold only blanks are left out. startLines, when given, receives each batch's first line number (1-based).
QStringList SplitBatches(const QString &script, QList<int> *startLines = nullptr);

struct RecordsetData;
struct ConnectionData;
class Connection;

class Field {
public:
    Field() = default;
    // False for a field that was not found (its record set's Error() says why).
    bool isValid() const;
    QString Name() const;
    int Type() const; // DataTypeEnum
    int DefinedSize() const;
    int Precision() const;
    int NumericScale() const;
    // The value in the current record; a NULL is a null QVariant, distinct from "". With no current record it
    // is a null QVariant and the record set's Error() tells so.
    QVariant Value() const;
    // Bytes of the current value (characters for ANSI text, twice that for Unicode text); 0 for NULL.
    qint64 ActualSize() const;

private:
    friend class Recordset;
    friend class Fields;
    Field(std::shared_ptr<RecordsetData> d, int index) : d(std::move(d)), index(index) {}
    std::shared_ptr<RecordsetData> d;
    int index = -1;
};

class Fields {
public:
    int Count() const;
    // By 0-based index, or by name without regard to case.
    Field Item(int index) const;
    Field Item(const QString &name) const;
    Field operator[](int index) const { return Item(index); }
    Field operator[](const QString &name) const { return Item(name); }

private:
    friend class Recordset;
    explicit Fields(std::shared_ptr<RecordsetData> d) : d(std::move(d)) {}
    std::shared_ptr<RecordsetData> d;
};

class Recordset {
public:
    // A new, closed record set.
    Recordset();

    // Runs source on the connection (or on a connection of its own, opened from a connection string) and
    // opens on its first result set. The cursor is client-side and static, except that adOpenForwardOnly on a
    // source that is one query, where the provider can, reads the rows as they come: then only MoveNext and
    // Move forward go, RecordCount is -1 until the last row has been read, and Sort, Filter, bookmarks and
    // NextRecordset are not offered.
    // A command that returns no rows leaves the record set closed; Error() is "" then.
    bool Open(const QString &source, const Connection &activeConnection, int cursorType = adOpenUnspecified,
              int lockType = adLockUnspecified, int options = -1);
    bool Open(const QString &source, const QString &connectionString, int cursorType = adOpenUnspecified,
              int lockType = adLockUnspecified, int options = -1);
    void Close();
    int State() const;
    QString Source() const;

    // EOF is a macro of the C library, hence the trailing underscore.
    bool EOF_() const;
    bool BOF() const;
    bool MoveFirst();
    bool MoveLast();
    bool MoveNext();
    bool MovePrevious();
    // Relative to the current record; moving past either end leaves the cursor at BOF or EOF.
    bool Move(qint64 numRecords);

    // Records in the current view (after Filter); -1 when closed, or forward-only and not read to the end.
    qint64 RecordCount() const;
    // 1-based position in the current view; adPosBOF, adPosEOF, or adPosUnknown when closed or empty.
    qint64 AbsolutePosition() const;
    bool setAbsolutePosition(qint64 position);
    // Identifies the current record whatever the filter and sort; setting it makes that record current.
    QVariant Bookmark() const;
    bool setBookmark(const QVariant &bookmark);

    // Criteria "Field op value" joined by AND/OR, with parentheses; op is =, <>, <, >, <=, >= or LIKE (with
    // * or % as wildcards); values are numbers, 'text' (with '' for a quote) or #date#; "Field = NULL" and
    // "Field <> NULL" test for NULL. Text compares without regard to case. "" or adFilterNone clears it.
    // The cursor moves to the first record of the view.
    QString Filter() const;
    bool setFilter(const QString &criteria);
    bool setFilter(int filterGroup);
    // "a ASC, b DESC" (ASC is the default; names may be in brackets); "" restores the original order.
    QString Sort() const;
    bool setSort(const QString &sort);

    // The records from the current one (numRows of them, -1 for all), each value followed by the column
    // delimiter except the last of a row, each row by the row delimiter; NULL is written as nullExpr.
    // Leaves the cursor after the last record written.
    QString GetString(int stringFormat = adClipString, qint64 numRows = -1,
                      const QString &columnDelimiter = QStringLiteral("\t"),
                      const QString &rowDelimiter = QStringLiteral("\r"), const QString &nullExpr = QString());

    // The next result set of the same command; a closed record set when there is none.
    Recordset NextRecordset(qint64 *recordsAffected = nullptr);

    ado::Fields Fields() const;
    Field Fields(int index) const;
    Field Fields(const QString &name) const;

    // The error of the last call that failed since the last successful one; "" when it succeeded.
    QString Error() const;

private:
    friend class Connection;
    std::shared_ptr<RecordsetData> d;
};

class Property {
public:
    Property() = default;
    Property(QString name, QVariant value) : name(std::move(name)), value(std::move(value)) {}
    QString Name() const { return name; }
    QVariant Value() const { return value; }

private:
    QString name;
    QVariant value;
};

class Properties {
public:
    int Count() const { return int(items.size()); }
    // By 0-based index or by name (any case); an empty Property when there is none.
    Property Item(int index) const;
    Property Item(const QString &name) const;

private:
    friend class Connection;
    QList<Property> items;
};

class Connection {
public:
    // A new, closed connection.
    Connection();

    QString ConnectionString() const;
    void setConnectionString(const QString &text);
    // Opens with the given string (or the one set before). A user and password given here take the place of
    // those in the string. Picks the provider: a Data Source naming a folder under <program folder>/Data/ is
    // an embedded server; else SQLOLEDB… and MSDAORA… go through ODBC.
    bool Open(const QString &connectionString = QString(), const QString &userId = QString(),
              const QString &password = QString(), int options = -1);
    // Runs a command text. Returns the first result set open, or a closed record set when the command gave
    // none or failed (Errors() then holds the text). recordsAffected receives the rows changed, -1 when none.
    Recordset Execute(const QString &commandText, qint64 *recordsAffected = nullptr, int options = -1);
    void Close();
    int State() const;

    int CommandTimeout() const;
    void setCommandTimeout(int seconds);
    int ConnectionTimeout() const;
    void setConnectionTimeout(int seconds);
    // The current database; setting it runs USE on the open connection.
    QString DefaultDatabase() const;
    bool setDefaultDatabase(const QString &name);
    QString Provider() const;
    void setProvider(const QString &provider);
    // The connection's properties; index 15 holds the server name, where callers read it.
    ado::Properties Properties() const;

    // The errors of the last call, "" when it succeeded.
    QString Errors() const;
    // PRINT output and informational messages of the last Execute.
    QStringList InfoMessages() const;

    bool operator==(const Connection &other) const { return d == other.d; }
    bool operator!=(const Connection &other) const { return d != other.d; }

private:
    friend class Recordset;
    std::shared_ptr<ConnectionData> d;
};

// Replaces how providers are made for every connection opened afterwards (tests, tools); an empty function
// restores the choice by connection string. The factory returns nullptr and sets *error to refuse.
using ProviderFactory = std::function<std::unique_ptr<Provider>(const ConnectionParams &params, QString *error)>;
void setProviderFactory(ProviderFactory factory);

} // namespace ado

// Connections and record sets travel through late-bound calls (a library lent the caller's connection).
Q_DECLARE_METATYPE(ado::Connection)
Q_DECLARE_METATYPE(ado::Recordset)
