// The T-SQL parser of the embedded server. A batch is parsed whole first (a syntax error means nothing of it
// runs, as on SQL Server); each statement is translated to SQLite when it runs, so that it sees the catalogue as
// the statements before it left it.
#pragma once
#include "sampleserver/core/SqlQuote.h"
#include "sampleserver/core/SqlTypes.h"
#include "sampleserver/tsql/TsqlLexer.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace embedded {

class Session;
struct TableColumn;

// A name of up to four parts: server.database.owner.object.
struct ObjName {
    QString server, db, owner, name;
    int line = 0;
    bool isEmpty() const { return name.isEmpty(); }
    QString display() const;  // "dbo.Orders" style, as written
};

// What a translated statement needs to run.
struct OutCol {
    QString name;
    TType type;
    bool star = false;
    QString sqlName;  // the alias the translated query gives the column
};

struct Translated {
    QString sql;
    QStringList params;       // variable names (lower case, "@x" or "@@x") for ?1..?n
    QList<OutCol> cols;       // the select list, for column types
    QStringList assignVars;   // SELECT @a = …, @b = …
    ObjName into;             // SELECT … INTO
    bool hasStar = false;
    QList<QPair<QString, QString>> starTables;  // schema and table of the columns a * brings
};

struct ColumnDef {
    QString name;
    TType type;
    bool nullable = true;
    bool identity = false;
    qint64 seed = 1, increment = 1;
    QString defaultText;      // T-SQL expression as written, without the DEFAULT word
    QString defaultName;
    QString computedText;     // computed column expression
    bool rowguid = false;
    QString collation;        // "" or a case-sensitive collation name
};

struct ConstraintDef {
    enum Kind { PrimaryKey, Unique, ForeignKey, Check, Default } kind = PrimaryKey;
    QString name;
    QStringList columns;
    QList<bool> descending;
    bool clustered = false;
    bool clusteredGiven = false;
    ObjName refTable;
    QStringList refColumns;
    QString onDelete, onUpdate;  // "CASCADE", "NO ACTION", ""
    QString checkText;
    QString defaultText;         // Default: expression; columns[0] is the column
};

struct TableDef {
    ObjName name;
    QList<ColumnDef> columns;
    QList<ConstraintDef> constraints;
};

struct IndexDef {
    QString name;
    ObjName table;
    bool unique = false;
    bool clustered = false;
    QStringList columns;
    QList<bool> descending;
};

struct ParamDef {
    QString name;      // "@x"
    TType type;
    bool output = false;
    bool hasDefault = false;
    int defaultBegin = 0, defaultEnd = 0;  // token range of the default value
    bool isTable = false;
};

// A stored module as written: procedure, view, function or trigger.
struct ModuleDef {
    enum Kind { Procedure, View, Function, Trigger } kind = Procedure;
    bool alter = false;
    ObjName name;
    QList<ParamDef> params;
    // Functions: scalar returns, inline (RETURNS TABLE) or multi-statement (RETURNS @t TABLE).
    enum FnKind { Scalar, Inline, MultiStatement } fnKind = Scalar;
    TType returns;
    QString returnTable;  // @t of a multi-statement function
    // Triggers.
    ObjName table;
    bool onInsert = false, onUpdate = false, onDelete = false, insteadOf = false;
    // Views.
    QStringList viewColumns;
    int keywordTok = 0;     // token of CREATE/ALTER
    int bodyBegin = 0;      // first token after AS
    int bodyEnd = 0;
};

struct Stmt;
using StmtP = std::shared_ptr<Stmt>;

struct Stmt {
    enum Kind {
        Empty, Select, Insert, Update, Delete, SetVar, SetOption, Declare, If, While, Block, Break, Continue,
        Return, Print, RaisError, Exec, ExecString, Use, BeginTran, CommitTran, RollbackTran, SaveTran,
        CreateTable, CreateIndex, CreateModule, AlterTable, Drop, DropIndex, Truncate, Grant, CreateDatabase,
        DropDatabase, Unsupported, Label, Goto, WaitFor
    };
    Kind kind = Empty;
    int begin = 0, end = 0;  // tokens
    int line = 0;
    QList<StmtP> children;   // Block: body; If: then [, else]; While: body
    int condBegin = 0, condEnd = 0;
    QString text;            // Unsupported: the message; Label, Goto: the label (lower case); WaitFor: DELAY or TIME
};

// How a statement is translated: the session (null while only checking syntax) and what the surroundings supply.
struct ParseContext {
    Session *session = nullptr;
    bool quotedIdentifier = true;
    bool ansiNulls = true;
    int frameDepth = 0;
    // Running a trigger: the capture tables standing for inserted and deleted, and the columns an UPDATE set.
    QString insertedTable, deletedTable;
    QString triggerSchema, triggerTable;
    QSet<QString> updatedColumns;
    bool triggerUpdate = false;
    // Expanding an inline function: parameters stand for the SQL of the arguments.
    QHash<QString, QString> substitutions;
    // Declared variables and parameters, lower-case name → type.
    QHash<QString, TType> varTypes;
};

// DML plans.
struct DmlPlan {
    enum Action { Insert, Update, Delete } action = Insert;
    ObjName target;
    QString schema;           // SQLite schema of the target ("main", "temp", an attached database)
    QString table;            // its SQLite name
    Translated t;
    QStringList columns;      // INSERT: the columns given values; UPDATE: the columns set
    bool identityGiven = false;
    bool truncateIdentity = false;
};

struct DeclareItem {
    QString name;
    TType type;
    bool isTable = false;
    TableDef table;
    Translated init;
    bool hasInit = false;
};

struct ExecArg {
    QString param;        // "@p" when given by name
    Translated value;     // SELECT of a constant or variable
    bool isDefault = false;
    bool output = false;
    QString outVar;       // the variable receiving an OUTPUT value
    bool bareWord = false;
    QString word;
};

struct ExecPlan {
    ObjName proc;
    QString returnVar;
    QList<ExecArg> args;
};

struct AlterTablePlan {
    ObjName table;
    enum Action { AddColumns, AddConstraints, DropColumns, DropConstraints, AlterColumn, CheckConstraints } action = AddColumns;
    QList<ColumnDef> columns;
    QList<ConstraintDef> constraints;
    QStringList names;
    bool noCheck = false;
};

struct GrantPlan {
    enum Kind { Grant, Revoke, Deny } kind = Grant;
    QStringList permissions;  // upper case: SELECT, INSERT, UPDATE, DELETE, EXECUTE, REFERENCES, ALL
    ObjName object;
    QStringList grantees;
};

class Parser {
public:
    Parser(const QString &script, const QList<Token> &tokens, int begin, int end, ParseContext ctx);

    // The statements of the range; throws SqlError on a syntax error.
    QList<StmtP> parseStatements();

    // Translation of one statement, run when it executes. All throw SqlError.
    Translated translateSelect(const Stmt &s);
    Translated translateCondition(int begin, int end);          // SELECT CASE WHEN … THEN 1 ELSE 0 END
    Translated translateExpression(int begin, int end, TType *type = nullptr);  // SELECT expr
    Translated translateSetVar(const Stmt &s, QString *var);
    DmlPlan translateDml(const Stmt &s);
    QList<DeclareItem> translateDeclare(const Stmt &s);
    ExecPlan translateExec(const Stmt &s);
    QList<Translated> translateList(const Stmt &s, int skipTokens);  // PRINT, RAISERROR, EXEC(…) arguments
    TableDef parseCreateTable(const Stmt &s);
    IndexDef parseCreateIndex(const Stmt &s);
    ModuleDef parseModule(const Stmt &s);
    AlterTablePlan parseAlterTable(const Stmt &s);
    GrantPlan parseGrant(const Stmt &s);
    // DROP TABLE/VIEW/PROCEDURE/FUNCTION/TRIGGER/DEFAULT: the kind word and names.
    QString parseDrop(const Stmt &s, QList<ObjName> *names);
    QList<QPair<ObjName, QString>> parseDropIndex(const Stmt &s);  // table, index
    QStringList words(const Stmt &s, bool upper = true) const;      // SET options, USE, transactions
    ObjName parseNameAt(int tok, int *next = nullptr);
    ObjName takeName();   // parseNameAt at the current token, moving past the name
    QString tokenText(int begin, int end) const;
    const QList<Token> &tokens() const { return m_tok; }
    ParseContext &context() { return m_ctx; }
    // SQL of a T-SQL expression written in a column definition (default, check, computed column); columns, when
    // given, are the table's that it may name.
    static QString translateStandaloneExpression(const QString &expr, Session *session, QStringList *params,
                                                 const QList<TableColumn> &columns = {});
    // "@a int, @b varchar(10) OUTPUT" as sp_executesql takes its parameter list.
    static QList<ParamDef> parseParamList(const QString &text);

    struct Ex;
    struct Scope;

private:
    friend struct ParserAccess;
    // Tokens.
    const Token &peek(int k = 0) const;
    const Token &cur() const { return peek(0); }
    Token take();
    bool atKw(const char *kw, int k = 0) const { return peek(k).is(kw); }
    bool acceptKw(const char *kw);
    void expectKw(const char *kw);
    bool acceptType(Token::Type t);
    void expectType(Token::Type t, const char *what);
    bool acceptOp(const char *op);
    [[noreturn]] void syntaxError(const Token &t) const;
    [[noreturn]] void fail(const QString &msg, int line = 0) const;
    bool isReserved(const Token &t) const;
    bool isNameToken(const Token &t) const;
    QString nameValue(const Token &t) const;
    bool isStatementStart(int k = 0) const;
    int statementLine() const;

    // Statements.
    StmtP parseStatement(bool batchStart);
    void checkLabels(const QList<StmtP> &list) const;
    void skipSelect();
    void skipExpressionList();
    void parseSetStatement(Stmt &s);
    void parseDeclareSyntax();
    void parseExecSyntax(bool implicit);
    void parseCreateSyntax(Stmt &s);
    void parseAlterSyntax(Stmt &s);
    void parseDropSyntax(Stmt &s);
    void parseGrantSyntax();
    void parseDmlSyntax(Stmt::Kind kind);   // INSERT, UPDATE or DELETE
    void parseTableBody(TableDef &def);
    ColumnDef parseColumnDef(QList<ConstraintDef> *inlineConstraints);
    ConstraintDef parseTableConstraint();
    void parseColumnList(QStringList *cols, QList<bool> *desc);
    TType parseType();
    QString rawUntilBalanced();   // a parenthesised expression text as written, without the outer parentheses
    QString rawExpression();      // an expression as written (defaults)
    ModuleDef parseModuleHeader(bool alter);
    void checkModuleBody(const ModuleDef &d, bool nothingAfter);
    void parseParams(QList<ParamDef> *params, bool procStyle);

    // Queries and expressions.
    QString parseQuery(Scope *parent, Translated *info, bool allowInto, bool allowAssign);
    QString parseSelectCore(Scope *parent, Translated *info, bool first, bool allowInto, bool allowAssign,
                            QString *topLimit, Scope **coreScope);
    QString parseFrom(Scope *scope);
    QString parseTableSource(Scope *scope);
    QString parseTablePrimary(Scope *scope);
    void skipHints();
    QString tableRef(const ObjName &n, QString *schemaOut = nullptr, QString *tableOut = nullptr);
    QString optionalAlias();
    Ex parseExpr(Scope *scope);
    Ex parseOr(Scope *scope);
    Ex parseAnd(Scope *scope);
    Ex parseNot(Scope *scope);
    Ex parsePredicate(Scope *scope);
    Ex parseAdditive(Scope *scope);
    Ex parseMultiplicative(Scope *scope);
    Ex parseUnary(Scope *scope);
    Ex parsePrimary(Scope *scope);
    Ex parseFunction(Scope *scope, const ObjName &fn);
    Ex parseCase(Scope *scope);
    Ex compare(const Ex &a, const QString &op, const Ex &b);
    QString literalFor(const Ex &column, const Ex &value);
    QString param(const QString &name);
    TType columnType(Scope *scope, const QStringList &parts);
    QString orderByList(Scope *scope);
    QString inlineFunctionSql(const ObjName &fn, const QList<Ex> &args, TType *unused);

    // One level of nesting (block, expression, query); too many end the statement with the server's message,
    // before the parser's own recursion can run out of stack.
    struct Nesting {
        explicit Nesting(Parser &p);
        ~Nesting() { --p.m_nest; }
        Parser &p;
    };
    void countTerm(int *terms) const;  // one more operand of a chain of operators

    QString m_script;
    QList<Token> m_tok;
    Token m_endToken;
    int m_pos = 0;
    int m_end = 0;
    ParseContext m_ctx;
    Translated *m_out = nullptr;  // receives parameters while translating
    QHash<QString, int> m_paramIndex;
    int m_noName = 0;
    int m_depth = 0;
    int m_nest = 0;
};

} // namespace embedded
