// Runs parsed T-SQL: batches, control of flow, variables, procedures, functions and triggers.
#pragma once
#include "platform/data/Provider.h"
#include "sampleserver/tsql/Session.h"

namespace embedded {

class SqlStatement;

struct SysArg {
    QString name;       // "@x" when given by name
    QVariant value;
    bool isDefault = false;
    bool given = true;
    bool output = false;
    QString outVar;
};

// Rows of a query with the SQL Server types of their columns, before they become an ADO result.
struct QueryRows {
    QStringList names;
    QList<TType> types;
    QList<QVariantList> rows;  // values as SQLite gave them
};

class Interpreter {
public:
    Interpreter(Session &s, ado::ExecResult &out);

    // Result rows of the client's command go to sink as they are read (nullptr keeps them in the result).
    void setRowSink(ado::RowSink *sink) { m_sink = sink; }
    void runScript(const QString &script);
    // The script's one SELECT, prepared to be read row by row, with its columns; nullptr when the script is
    // anything else or a column's type would have to come from the values. Throws SqlError.
    std::shared_ptr<OpenQuery> openQuery(const QString &script, QList<ado::ColumnInfo> *columns);
    // A batch built at run time (EXEC of a string, sp_executesql); frame holds its variables.
    void runDynamic(const QString &sql, Frame &frame);
    QVariant callScalarFunction(const QString &schema, const QString &name, const QList<QVariant> &args);

    Session &session() { return m_s; }
    ado::ExecResult &result() { return m_out; }
    void message(const QString &text);
    void addResult(const QStringList &names, const QList<TType> &types, const QList<QVariantList> &rows);
    // Does not stop the batch, as RAISERROR; line: of the statement, in the batch or the running module.
    void raise(const QString &message, int severity, int state, int line);
    // A result set for the client, followed by its row count unless NOCOUNT is on.
    void addSet(ado::ResultSet rs);
    void reportRows(qint64 n);

    static ado::ResultSet toResultSet(const QueryRows &q);
    static QVariant outputValue(const QVariant &raw, const TType &type);

private:
    enum class Flow { Normal, Break, Continue, Return, Goto };
    struct BatchText {
        QString script;
        int begin = 0, end = 0;
    };

    void runBatch(const QString &script, const QList<Token> &toks, const Batch &b, Frame &frame);
    Flow runList(Parser &p, const QList<StmtP> &list, Frame &f);
    Flow runStmt(Parser &p, const Stmt &s, Frame &f);
    Flow runStmtBody(Parser &p, const Stmt &s, Frame &f);
    // True when the error ended only its statement (recorded, the batch goes on).
    bool endStatement(SqlError &e);
    void recordError(SqlError e);
    QList<QVariant> binds(const Translated &t, Frame &f);
    QVariant evalScalar(const Translated &t, Frame &f, TType *type = nullptr);
    void assign(Frame &f, const QString &var, const QVariant &value, const TType &source = TType());
    void runSelect(Parser &p, const Stmt &s, Frame &f);
    void selectInto(const Translated &t, Frame &f);
    QueryRows runQuery(SqlStatement &st, const Translated &t, qint64 limit);
    // Names and types of a query's columns; a type left unknown is to be taken from the values.
    void describeColumns(SqlStatement &st, const Translated &t, QStringList *names, QList<TType> *types);
    // Sends a query's rows to the client, each value converted once as it is read; returns the rows sent.
    qint64 sendQuery(SqlStatement &st, const Translated &t, qint64 limit);
    void runDml(Parser &p, const Stmt &s, Frame &f);
    void execProcedureStmt(Parser &p, const Stmt &s, Frame &f);
    void runProcedure(qint64 id, const QString &name, const QList<SysArg> &args, Frame &caller,
                      const QString &returnVar);
    void setOption(const QStringList &words, Frame &f);
    void transaction(const Stmt &s, const QStringList &words);
    void raisError(Parser &p, const Stmt &s, Frame &f);
    void declare(Parser &p, const Stmt &s, Frame &f);
    void dropTableVariables(Frame &f);
    void prepareOnly(const QString &sql);
    void waitFor(const QString &kind, const QVariant &when);
    // A GOTO whose label no enclosing statement list holds.
    static void unresolvedGoto(Flow fl);

    Session &m_s;
    ado::ExecResult &m_out;
    BatchText m_batch;
    int m_triggerDepth = 0;
    int m_functionDepth = 0;
    int m_lineBase = 0;    // lines of the script before the running batch
    QString m_module;      // the procedure or trigger running, "" for the batch
    QString m_goto;        // the label of the GOTO being followed
    ado::RowSink *m_sink = nullptr;
};

// The system procedures; false when name is not one of them.
bool runSystemProcedure(Interpreter &in, const QString &lowerName, const QList<SysArg> &args, Frame &frame);

} // namespace embedded
