// One connection to the embedded server: a SQLite connection on the current database file, the T-SQL session
// state (options, variables of the running batch, transactions) and the interpreter that runs batches,
// procedures, functions and triggers.
#pragma once
#include "platform/data/Provider.h"
#include "sampleserver/core/SqlTypes.h"
#include "sampleserver/core/SqliteUtil.h"
#include "sampleserver/tsql/TsqlParser.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace embedded {

// Column of a table as the translator and the DML code need it.
struct TableColumn {
    QString name;
    TType type;
    bool identity = false;
    bool computed = false;
    bool nullable = true;
    int colid = 0;
};

// A column from a syscolumns row whose first nine values are name, xtype, length, xprec, scale, colid,
// isnullable, colstat and iscomputed.
TableColumn ColumnFromCatalogRow(const QVariantList &row);

struct ObjectRow {
    qint64 id = 0;
    QString name;
    QString xtype;
    qint64 parent = 0;
    int uid = 1;
    bool valid() const { return id != 0; }
};

// A variable of a running batch or module.
struct Variable {
    TType type;
    QVariant value;
    bool isTable = false;
    QString tableName;  // SQLite name of a table variable
};

struct Frame {
    QHash<QString, Variable> vars;  // lower-case "@name"
    int depth = 0;
    QVariant returnValue;
    bool hasReturn = false;
};

// A parsed stored module, kept while its text is unchanged.
struct LoadedModule {
    qint64 id = 0;
    int version = 0;
    QString db;
    QString text;
    QList<Token> tokens;
    ModuleDef def;
    QList<StmtP> body;
    bool quotedIdentifier = true;
    bool ansiNulls = true;
    QHash<QString, TType> varTypes;  // parameters and declared variables
};

// A query a client reads row by row. Its statement goes when the client is done, or when the connection closes
// or changes database under it (session is then nullptr).
struct OpenQuery {
    class Session *session = nullptr;
    std::unique_ptr<SqlStatement> statement;
    QList<TType> types;
    qint64 limit = 0;  // SET ROWCOUNT, 0 for none
};

class Session {
public:
    explicit Session(const QString &serverFolder);
    ~Session();

    // "" on success.
    QString open(const QString &database, const QString &login);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString currentDatabase() const { return m_dbName; }
    QString serverName() const;
    QString serverFolder() const { return m_folder; }
    QString login() const { return m_login; }
    // With a sink, the rows of the result sets go there as they are read instead of into the result.
    ado::ExecResult execute(const QString &text, int timeoutSeconds, ado::RowSink *sink = nullptr);
    QString useDatabase(const QString &name);
    // A command text that is one SELECT, to be read row by row; nullptr for anything else (execute runs it).
    std::unique_ptr<ado::RowCursor> openCursor(const QString &text);
    // Rolls back the open transaction, if any, and ends a SQLite transaction nobody owns any more.
    void rollbackTransaction();
    // The next identity value of a table of the current database, seed + k * increment past every value handed
    // out before, whether or not the insert that took it was rolled back.
    qint64 nextIdentity(const QString &table);
    // Puts back what a rollback took from the stored identity counters.
    void keepIdentities();
    // The table's identity starts again at its seed (TRUNCATE TABLE): what this connection handed out is forgotten.
    void restartIdentity(qint64 tableId) { m_identityTaken.remove(tableId); }

    // Used by the parser, the SQL functions and the system procedures.
    sqlite3 *db() const { return m_db; }
    QString attach(const QString &dbName);        // schema name for another database; throws SqlError
    void detach(const QString &dbName);
    // Forgets cached column lists after a change of the schema.
    void schemaChanged();
    // Runs a query on another database of the server through a connection of its own.
    QList<QVariantList> queryDatabase(const QString &dbName, const QString &sql, const QList<QVariant> &binds = {});
    QString databaseFile(const QString &dbName) const;
    QStringList databaseNames() const;
    QList<TableColumn> tableColumns(const QString &schema, const QString &table);
    ObjectRow findObject(const QString &nameText, const QString &schema = QStringLiteral("main"));
    ObjectRow objectByName(const QString &name, const QString &schema = QStringLiteral("main"));
    ObjectRow objectById(qint64 id, const QString &schema = QStringLiteral("main"));
    TType scalarFunctionType(const ObjName &fn);
    std::shared_ptr<LoadedModule> loadModule(qint64 id, const QString &schema = QStringLiteral("main"));
    QVariant callScalarFunction(const QString &schema, const QString &name, const QList<QVariant> &args);
    QVariant sysVariable(const QString &name) const;
    bool quotedIdentifier() const { return m_quotedIdentifier; }
    QString version() const;
    void checkInterrupt();
    bool timedOut() const;

    // Runs SQL on the SQLite connection; throws SqlError.
    void exec(const QString &sql, const QList<QVariant> &binds = {});
    QList<QVariantList> query(const QString &sql, const QList<QVariant> &binds = {});
    QVariant scalar(const QString &sql, const QList<QVariant> &binds = {});

    // State the interpreter keeps.
    qint64 lastRowCount = 0;
    qint64 lastIdentity = 0;
    qint64 scopeIdentity = 0;
    int lastError = 0;
    int tranCount = 0;
    int nestLevel = 0;

private:
    friend class Interpreter;
    friend class Catalog;
    QString openFile(const QString &dbName, bool create);
    void configureConnection();
    // Ends the queries clients still read: their connection goes away.
    void endOpenQueries();

    QString m_folder;
    QString m_login;
    sqlite3 *m_db = nullptr;
    QString m_dbName;
    QSet<QString> m_attached;
    bool m_quotedIdentifier = true;
    bool m_ansiNulls = true;
    bool m_noCount = false;
    bool m_xactAbort = false;
    bool m_noExec = false;
    qint64 m_rowCount = 0;   // SET ROWCOUNT
    QSet<QString> m_identityInsert;
    QElapsedTimer m_timer;
    qint64 m_deadline = 0;
    bool m_interrupted = false;
    QHash<QString, std::shared_ptr<LoadedModule>> m_modules;
    int m_captureSeq = 0;
    QSet<qint64> m_activeTriggers;
    QSet<QString> m_savepoints;
    QHash<QString, QList<TableColumn>> m_columnCache;
    QHash<qint64, qint64> m_identityTaken;  // table id → last identity value handed out
    class Interpreter *m_interp = nullptr;
    QList<std::weak_ptr<OpenQuery>> m_openQueries;
};

} // namespace embedded
