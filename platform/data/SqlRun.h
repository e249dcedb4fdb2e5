// The query-analyzer stand-in behind the sqlrun tool: runs the batches of a script file on a connection and
// writes results, messages and errors as text.
#pragma once
#include "platform/data/Provider.h"

#include <QString>
#include <QStringList>

class QIODevice;

namespace ado {

struct SqlRunOptions {
    QString server;   // -S
    QString database; // -d
    QString input;    // -i
    QString output;   // -o ("" writes to standard output)
    QString user;     // -U ("" logs in with the account's own credentials)
    QString password; // -P
    bool havePassword = false;
};

// sqlrun -S server -d database -i file [-o file] [-U user [-P password]]; a value may follow its switch
// directly ("-SSAMPLE"). False and *error on a bad command line.
bool ParseSqlRunArgs(const QStringList &args, SqlRunOptions *options, QString *error);

// The connection string for the options (values quoted, so that a name cannot add keywords). An embedded server
// whose folder holds database files but no master.db is the Oracle one (Provider=MSDAORA), -U naming the owner.
QString SqlRunConnectionString(const SqlRunOptions &options);

// One batch's results as text. With the events of the result: result sets (header row, rule, rows), row
// counts, messages and errors ("Msg n, Level l, State s, Line k" and the text) in the order they happened.
// Without: each result set and its count, a count for a statement without rows, the messages, and an error
// with the batch's first line in the script.
QString FormatBatchResult(const ExecResult &result, int batchStartLine);

// A script for an Oracle server (Provider=MSDAORA) is read as Oracle's command-line tool reads one: a SQL
// statement ends with ";" at the end of a line, a PL/SQL unit (CREATE PROCEDURE … , DECLARE, BEGIN) only at a line
// holding "/", and between statements stand the tool's commands: SHOW ERRORS (the errors of the statement run
// last, or "No errors."), EXIT or QUIT (the end of the run); SPOOL, SET, PROMPT and REM are passed over, as the
// output goes where sqlrun writes it.
struct OracleScriptPiece {
    enum Kind { Sql, ShowErrors, Exit };
    Kind kind;
    QString text; // Sql: the statement or unit
    int line;     // the script line (1-based) of its first word
};
QList<OracleScriptPiece> SplitOracleScript(const QString &script);
// What SHOW ERRORS prints after a statement that failed with lastError ("" when it ran).
QString OracleShowErrors(const QString &lastError);

// Runs the script; the text of everything it printed goes to *output. Returns the exit code: 0 when every
// batch ran, 1 when a batch failed, 2 when the script could not be read or the connection not opened.
int RunSqlScript(const SqlRunOptions &options, QString *output);
// The same, writing to output as the results come (rows of a result set as they are read, padded to the widths
// their columns declare), so that a large result need not be held.
int RunSqlScript(const SqlRunOptions &options, QIODevice *output);
// The same into the file options.output names, written as the results come and put in the file's place when the
// run has ended (lone LFs as CR LF, a new file its owner's alone): a run that cannot be written whole leaves the
// file as it was. -1 and *writeError when the file cannot be written (a read-only file is not replaced).
int RunSqlScriptToFile(const SqlRunOptions &options, QString *writeError);

} // namespace ado
