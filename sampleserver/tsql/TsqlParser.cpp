/*
 * Checks the syntax of a T-SQL batch, then later re-reads parts of it into plans and translated
 * SQL. parseStatements walks the tokens from m_pos to m_end and builds a tree of Stmt nodes; each
 * holds a token span, a kind and, where needed, a condBegin/condEnd span. In this first pass any
 * expression output goes into throwaway Translated objects. Methods that take a Stmt reset m_pos
 * to its span and parse again, this time pointing m_out at a real Translated. Errors raised here
 * are thrown as SqlError with a script line, and m_nest and countTerm limit how deep parsing may
 * go.
 */
#include "sampleserver/tsql/TsqlParserPrivate.h"

#include <QSet>

namespace embedded {

namespace {

// Bare identifiers in this list are refused as names. isReservedWord compares against upper-cased
// text, so every entry must stay upper case.
const char *const kReserved[] = {
    "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUTHORIZATION", "BACKUP", "BEGIN", "BETWEEN", "BREAK",
    "BROWSE", "BULK", "BY", "CASCADE", "CASE", "CHECK", "CHECKPOINT", "CLOSE", "CLUSTERED", "COALESCE", "COLLATE",
    "COLUMN", "COMMIT", "COMPUTE", "CONSTRAINT", "CONTAINS", "CONTAINSTABLE", "CONTINUE", "CONVERT", "CREATE",
    "CROSS", "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "CURSOR", "DATABASE",
    "DBCC", "DEALLOCATE", "DECLARE", "DEFAULT", "DELETE", "DENY", "DESC", "DISK", "DISTINCT", "DISTRIBUTED",
    "DOUBLE", "DROP", "DUMP", "ELSE", "END", "ERRLVL", "ESCAPE", "EXCEPT", "EXEC", "EXECUTE", "EXISTS", "EXIT",
    "FETCH", "FILE", "FILLFACTOR", "FOR", "FOREIGN", "FREETEXT", "FREETEXTTABLE", "FROM", "FULL", "FUNCTION",
    "GOTO", "GRANT", "GROUP", "HAVING", "HOLDLOCK", "IDENTITY", "IDENTITY_INSERT", "IDENTITYCOL", "IF", "IN",
    "INDEX", "INNER", "INSERT", "INTERSECT", "INTO", "IS", "JOIN", "KEY", "KILL", "LEFT", "LIKE", "LINENO", "LOAD",
    "NATIONAL", "NOCHECK", "NONCLUSTERED", "NOT", "NULL", "NULLIF", "OF", "OFF", "OFFSETS", "ON", "OPEN",
    "OPENDATASOURCE", "OPENQUERY", "OPENROWSET", "OPENXML", "OPTION", "OR", "ORDER", "OUTER", "OVER", "PERCENT",
    "PLAN", "PRECISION", "PRIMARY", "PRINT", "PROC", "PROCEDURE", "PUBLIC", "RAISERROR", "READ", "READTEXT",
    "RECONFIGURE", "REFERENCES", "REPLICATION", "RESTORE", "RESTRICT", "RETURN", "REVOKE", "RIGHT", "ROLLBACK",
    "ROWCOUNT", "ROWGUIDCOL", "RULE", "SAVE", "SCHEMA", "SELECT", "SESSION_USER", "SET", "SETUSER", "SHUTDOWN",
    "SOME", "STATISTICS", "SYSTEM_USER", "TABLE", "TEXTSIZE", "THEN", "TO", "TOP", "TRAN", "TRANSACTION",
    "TRIGGER", "TRUNCATE", "TSEQUAL", "UNION", "UNIQUE", "UPDATE", "UPDATETEXT", "USE", "USER", "VALUES",
    "VARYING", "VIEW", "WAITFOR", "WHEN", "WHERE", "WHILE", "WITH", "WRITETEXT",
};

// Statement keywords that parseStatement rejects with a not-supported message instead of a generic
// syntax error. This list is checked only after every supported keyword branch.
const char *const kUnsupportedStatements[] = {
    "DBCC", "CHECKPOINT", "KILL", "SHUTDOWN", "BACKUP", "RESTORE", "BULK", "OPEN", "FETCH",
    "CLOSE", "DEALLOCATE", "READTEXT", "WRITETEXT", "UPDATETEXT", "RECONFIGURE", "SETUSER", "LOAD", "DUMP",
    "MERGE", "DISABLE", "ENABLE", "RECEIVE", "SEND", "REVERT",
};

// SET options that take ON or OFF. Several may share one switch, as in SET NOCOUNT, XACT_ABORT ON.
const char *const kFlagOptions[] = {
    "NOCOUNT", "ANSI_NULLS", "QUOTED_IDENTIFIER", "NOEXEC", "ANSI_WARNINGS", "ANSI_PADDING", "ARITHABORT",
    "ARITHIGNORE", "CONCAT_NULL_YIELDS_NULL", "XACT_ABORT", "IMPLICIT_TRANSACTIONS", "ANSI_DEFAULTS",
    "ANSI_NULL_DFLT_ON", "ANSI_NULL_DFLT_OFF", "CURSOR_CLOSE_ON_COMMIT", "NUMERIC_ROUNDABORT", "FMTONLY",
    "FORCEPLAN", "SHOWPLAN_TEXT", "SHOWPLAN_ALL", "SHOWPLAN_XML", "STATISTICS", "PARSEONLY",
    "REMOTE_PROC_TRANSACTIONS", "NOCHECK",
};

// SET options followed by a single value rather than ON or OFF, as in SET ROWCOUNT 10 or SET
// DATEFIRST 7.
const char *const kValueOptions[] = {
    "ROWCOUNT", "TEXTSIZE", "LOCK_TIMEOUT", "DATEFIRST", "DATEFORMAT", "LANGUAGE", "DEADLOCK_PRIORITY",
    "QUERY_GOVERNOR_COST_LIMIT", "CONTEXT_INFO",
};

// Linear search by exact match; callers pass text that is already upper-cased.
bool inList(const QString &upper, const char *const *list, int n)
{
    for (int i = 0; i < n; ++i)
        if (upper == QLatin1String(list[i]))
            return true;
    return false;
}

// Takes the count from the array type, so callers never pass a length that could disagree with the
// array.
template <size_t N>
bool inList(const QString &upper, const char *const (&list)[N])
{
    return inList(upper, list, int(N));
}

} // namespace

bool isReservedWord(const QString &upper)
{
    // Built once from kReserved on first use. Initialization of a function-local static runs only
    // once, even with concurrent callers.
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const char *w : kReserved)
            s.insert(QLatin1String(w));
        return s;
    }();
    return set.contains(upper);
}

// Joins the parts with dots and keeps empty middle parts, so each part's level stays visible. db D
// with name T gives D..T, and owner O with name T gives O.T.
QString ObjName::display() const
{
    QStringList parts;
    if (!server.isEmpty())
        parts << server;
    if (!db.isEmpty() || !server.isEmpty())
        parts << db;
    if (!owner.isEmpty() || !db.isEmpty())
        parts << owner;
    parts << name;
    return parts.join(QLatin1Char('.'));
}

// The parser works on tokens [begin, end). m_endToken is returned for every position outside that
// range and takes its line from the token at end, clamped into the list, so errors at the end of a
// range report a real line.
Parser::Parser(const QString &script, const QList<Token> &tokens, int begin, int end, ParseContext ctx)
    : m_script(script), m_tok(tokens), m_pos(begin), m_end(end), m_ctx(std::move(ctx))
{
    m_endToken.type = Token::End;
    if (!m_tok.isEmpty())
        m_endToken.line = m_tok.at(qBound(0, m_end, int(m_tok.size()) - 1)).line;  // at(): no copy of the shared list
}

// Looks k tokens ahead. A position at or past m_end, or at the list's final End token (index
// size-1), returns m_endToken, so lookahead never reads outside the range.
const Token &Parser::peek(int k) const
{
    const int i = m_pos + k;
    if (i >= m_end || i >= m_tok.size() - 1)
        return m_endToken;
    return m_tok[i];
}

// Returns a copy of the current token and advances, except at End. There m_pos stays put, so
// repeated take() calls at the end keep returning End.
Token Parser::take()
{
    Token t = cur();
    if (t.type != Token::End)
        ++m_pos;
    return t;
}

// Consumes the current token only when it is a plain identifier equal to kw in any case. A
// bracketed [kw] does not match.
bool Parser::acceptKw(const char *kw)
{
    if (cur().is(kw)) {
        ++m_pos;
        return true;
    }
    return false;
}

void Parser::expectKw(const char *kw)
{
    if (!acceptKw(kw))
        syntaxError(cur());
}

bool Parser::acceptType(Token::Type t)
{
    if (cur().type == t) {
        ++m_pos;
        return true;
    }
    return false;
}

// The second argument is not used; the error always quotes whatever token is current.
void Parser::expectType(Token::Type t, const char *)
{
    if (!acceptType(t))
        syntaxError(cur());
}

bool Parser::acceptOp(const char *op)
{
    if (cur().isOp(op)) {
        ++m_pos;
        return true;
    }
    return false;
}

// String literals are quoted by their unquoted value and other tokens by their written text. The
// End token gets its own message about the end of the statement.
void Parser::syntaxError(const Token &t) const
{
    if (t.type == Token::End)
        throw SqlError{QStringLiteral("Incorrect syntax near the end of the statement."), t.line};
    QString near = t.type == Token::String || t.type == Token::NString ? t.value : t.text;
    throw SqlError{QStringLiteral("Incorrect syntax near '%1'.").arg(near), t.line};
}

// A line of zero or less means the current token's line is used.
void Parser::fail(const QString &msg, int line) const
{
    throw SqlError{msg, line > 0 ? line : cur().line};
}

namespace {
const int kMaxNesting = 128;
const int kMaxChain = 1000;  // SQLite's own limit on the depth of an expression tree
const char *const kNestedTooDeeply =
    "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries.";
} // namespace

// Increments the shared depth counter. Past kMaxNesting it undoes the increment before throwing,
// because a destructor does not run for an object whose constructor throws.
Parser::Nesting::Nesting(Parser &p) : p(p)
{
    if (++p.m_nest > kMaxNesting) {
        --p.m_nest;
        p.fail(QString::fromLatin1(kNestedTooDeeply));
    }
}

// Increments a counter owned by the caller and throws the same too-deep error once the count
// passes kMaxChain, that is, on the 1001st term.
void Parser::countTerm(int *terms) const
{
    if (++*terms > kMaxChain)
        fail(QString::fromLatin1(kNestedTooDeeply));
}

// Only plain identifiers can be reserved, so [SELECT] or a quoted "SELECT" never is.
bool Parser::isReserved(const Token &t) const
{
    return t.type == Token::Ident && isReservedWord(t.text.toUpper());
}

// Double-quoted tokens count as names only when the context's quotedIdentifier flag is set.
// Bracketed names always count, and plain identifiers count unless reserved.
bool Parser::isNameToken(const Token &t) const
{
    if (t.type == Token::Bracketed)
        return true;
    if (t.type == Token::DQuoted)
        return m_ctx.quotedIdentifier;
    return t.type == Token::Ident && !isReserved(t);
}

// Plain identifiers keep their written text. Quoted forms use value, which drops the quotes and
// collapses doubled closers, so [a]]b] gives a]b.
QString Parser::nameValue(const Token &t) const
{
    return t.type == Token::Ident ? t.text : t.value;
}

// Used to keep optional trailing parts, such as transaction names, RETURN values and EXEC
// arguments, from swallowing the first word of the next statement, since statements need no
// semicolon between them.
bool Parser::isStatementStart(int k) const
{
    const Token &t = peek(k);
    if (t.type != Token::Ident)
        return false;
    static const char *const starts[] = {
        "SELECT", "INSERT", "UPDATE", "DELETE", "SET", "DECLARE", "IF", "WHILE", "BEGIN", "END", "BREAK",
        "CONTINUE", "RETURN", "PRINT", "RAISERROR", "EXEC", "EXECUTE", "USE", "COMMIT", "ROLLBACK", "SAVE",
        "CREATE", "ALTER", "DROP", "TRUNCATE", "GRANT", "REVOKE", "DENY", "ELSE", "GOTO", "WAITFOR", "DBCC",
        "CHECKPOINT", "OPEN", "FETCH", "CLOSE", "DEALLOCATE", "WITH",
    };
    return inList(t.text.toUpper(), starts);
}

int Parser::statementLine() const { return cur().line; }

// Returns the original script text from the start of token begin to the end of token end-1,
// including comments and spacing in between. An empty or out-of-range span gives an empty string.
QString Parser::tokenText(int begin, int end) const
{
    if (begin >= end || begin >= m_tok.size())
        return QString();
    const int a = m_tok[begin].pos;
    const int b = m_tok[qMin(end, int(m_tok.size())) - 1].end;
    return m_script.mid(a, b - a);
}

// Reads a dotted name of up to four parts at token tok. Consecutive dots produce empty parts, and
// the parts are right-aligned into server, db, owner and name, so a.b gives owner a and name b,
// and a..c gives db a, an empty owner and name c. With next, the caller learns where the name
// ended; without it, m_pos is restored and the call only peeks.
ObjName Parser::parseNameAt(int tok, int *next)
{
    const int save = m_pos;
    m_pos = tok;
    ObjName n;
    QStringList parts;
    n.line = cur().line;
    if (!isNameToken(cur()) && cur().type != Token::Dot)
        syntaxError(cur());
    while (true) {
        if (cur().type == Token::Dot) {
            parts << QString();
        } else if (isNameToken(cur()) || (cur().type == Token::Ident && !parts.isEmpty())) {
            parts << nameValue(take());
        } else {
            syntaxError(cur());
        }
        // At most four parts are read, and a dot after the fourth is left for the caller.
        if (cur().type == Token::Dot && parts.size() < 4) {
            take();
            if (cur().type == Token::Dot)
                continue;
            if (!isNameToken(cur()) && cur().type != Token::Ident)
                syntaxError(cur());
            continue;
        }
        break;
    }
    while (parts.size() < 4)
        parts.prepend(QString());
    n.server = parts[0];
    n.db = parts[1];
    n.owner = parts[2];
    n.name = parts[3];
    // The name part can still be empty when a dot filled the fourth slot, as in a.b.c.., and that
    // case is rejected.
    if (n.name.isEmpty())
        syntaxError(cur());
    if (next)
        *next = m_pos;
    else
        m_pos = save;
    return n;
}

ObjName Parser::takeName()
{
    int next = m_pos;
    const ObjName n = parseNameAt(m_pos, &next);
    m_pos = next;
    return n;
}

// Lists the statement's tokens as strings, skipping semicolons. Identifiers are optionally
// upper-cased, quoted names and strings give their unquoted value, and every other token gives its
// written text.
QStringList Parser::words(const Stmt &s, bool upper) const
{
    QStringList out;
    for (int i = s.begin; i < s.end && i < m_tok.size(); ++i) {
        const Token &t = m_tok[i];
        if (t.type == Token::Semicolon)
            continue;
        out << (t.type == Token::Ident ? (upper ? t.text.toUpper() : t.text) : t.type == Token::Bracketed || t.type == Token::DQuoted ||
                        t.type == Token::String || t.type == Token::NString ? t.value : t.text);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Statement structure

QList<StmtP> Parser::parseStatements()
{
    // Only syntax here: the catalogue is read when each statement runs, after the ones before it.
    Session *session = m_ctx.session;
    // The session is cleared for the whole pass and restored on both the normal path and the
    // throwing path, so a syntax error leaves m_ctx as it was.
    m_ctx.session = nullptr;
    QList<StmtP> out;
    // Only the first statement gets batchStart true, which allows CREATE of a module and a
    // procedure call without EXEC. Leading semicolons do not clear it.
    bool first = true;
    try {
        while (cur().type != Token::End) {
            if (acceptType(Token::Semicolon))
                continue;
            out.append(parseStatement(first));
            first = false;
        }
        // Runs after the whole list is built, so a GOTO may name a label that appears later in the
        // batch.
        checkLabels(out);
    } catch (...) {
        m_ctx.session = session;
        throw;
    }
    m_ctx.session = session;
    return out;
}

// Walks the whole statement tree with an explicit stack, collecting label names and GOTOs. Both
// were lower-cased when parsed, so matching ignores case. A duplicate fails as soon as its second
// copy is popped, and each GOTO is checked only after every label has been collected.
void Parser::checkLabels(const QList<StmtP> &list) const
{
    // Labels are unique in a batch or module, and every GOTO names one of them.
    QSet<QString> labels;
    QList<const Stmt *> gotos;
    QList<const Stmt *> stack;
    for (const auto &st : list)
        stack.append(st.get());
    while (!stack.isEmpty()) {
        const Stmt *st = stack.takeLast();
        if (st->kind == Stmt::Label) {
            // The message quotes the label as written, taken from the statement's first token,
            // rather than the lower-cased key.
            if (labels.contains(st->text))
                fail(QStringLiteral("The label '%1' has already been declared. Label names must be unique within a "
                                    "query batch or stored procedure.").arg(m_tok[st->begin].text),
                     st->line);
            labels.insert(st->text);
        } else if (st->kind == Stmt::Goto) {
            gotos.append(st);
        }
        for (const auto &c : st->children)
            stack.append(c.get());
    }
    for (const Stmt *g : gotos)
        if (!labels.contains(g->text))
            fail(QStringLiteral("A GOTO statement references the label '%1' but the label has not been declared.")
                     .arg(m_tok[g->begin + 1].text),
                 g->line);
}

// Parses a query only for its syntax. The output goes into a local Translated that is discarded,
// and m_out is put back afterwards.
void Parser::skipSelect()
{
    Translated dummy;
    Translated *save = m_out;
    m_out = &dummy;
    parseQuery(nullptr, &dummy, true, true);
    m_out = save;
}

// Dispatches on the first token's upper-cased text and fills a Stmt with the token span, the line,
// the kind and, where a later pass needs one, an expression span in condBegin/condEnd. Nested
// statements of IF, WHILE and BEGIN...END become children. Expression output from this pass goes
// into a discarded Translated.
StmtP Parser::parseStatement(bool batchStart)
{
    // Every nested statement passes through here, so deeply nested IF or BEGIN blocks hit
    // kMaxNesting.
    Nesting nest(*this);
    auto s = std::make_shared<Stmt>();
    s->begin = m_pos;
    s->line = cur().line;
    const Token t = cur();
    Translated dummy;
    Translated *saveOut = m_out;
    m_out = &dummy;
    const QString kw = t.type == Token::Ident ? t.text.toUpper() : QString();
    // Nested statements never count as the start of a batch.
    auto sub = [&](bool start) { return parseStatement(start); };
    // A statement that opens with '(' is taken as a parenthesized query.
    if (t.type == Token::LParen) {
        skipSelect();
        s->kind = Stmt::Select;
    } else if (kw == QLatin1String("SELECT")) {
        skipSelect();
        s->kind = Stmt::Select;
    } else if (kw == QLatin1String("INSERT")) {
        parseDmlSyntax(Stmt::Insert);
        s->kind = Stmt::Insert;
    } else if (kw == QLatin1String("UPDATE")) {
        parseDmlSyntax(Stmt::Update);
        s->kind = Stmt::Update;
    } else if (kw == QLatin1String("DELETE")) {
        parseDmlSyntax(Stmt::Delete);
        s->kind = Stmt::Delete;
    } else if (kw == QLatin1String("SET")) {
        parseSetStatement(*s);
    } else if (kw == QLatin1String("DECLARE")) {
        parseDeclareSyntax();
        s->kind = Stmt::Declare;
    } else if (kw == QLatin1String("IF") || kw == QLatin1String("WHILE")) {
        take();
        s->kind = kw == QLatin1String("IF") ? Stmt::If : Stmt::While;
        s->condBegin = m_pos;
        parseExpr(nullptr);
        s->condEnd = m_pos;
        // IF or WHILE with nothing after the condition is an error rather than an empty body.
        if (cur().type == Token::End)
            syntaxError(cur());
        s->children.append(sub(false));
        // An inner IF parses its own ELSE first, so in IF a IF b x ELSE y the ELSE belongs to IF
        // b.
        if (s->kind == Stmt::If && acceptKw("ELSE"))
            s->children.append(sub(false));
    } else if (kw == QLatin1String("BEGIN")) {
        // Covers BEGIN TRAN, BEGIN TRANSACTION and BEGIN DISTRIBUTED TRAN. The first take() skips
        // BEGIN, DISTRIBUTED is optional, and the second take() consumes the TRAN or TRANSACTION
        // word.
        if (atKw("TRAN", 1) || atKw("TRANSACTION", 1) || atKw("DISTRIBUTED", 1)) {
            take();
            acceptKw("DISTRIBUTED");
            take();
            // The transaction name is optional; a following statement keyword is not taken as the
            // name.
            if (cur().type == Token::Variable || (isNameToken(cur()) && !isStatementStart()))
                take();
            if (atKw("WITH") && atKw("MARK", 1)) {
                take();
                take();
                if (cur().type == Token::String || cur().type == Token::NString)
                    take();
            }
            s->kind = Stmt::BeginTran;
        } else if (atKw("TRY", 1) || atKw("CATCH", 1)) {
            fail(QStringLiteral("BEGIN TRY ... END CATCH is not supported by the embedded server."));
        } else {
            take();
            s->kind = Stmt::Block;
            // Statements are read until END. Reaching the end of the range first is an error, and
            // stray semicolons between statements are skipped.
            while (!atKw("END")) {
                if (cur().type == Token::End)
                    syntaxError(cur());
                if (acceptType(Token::Semicolon))
                    continue;
                s->children.append(sub(false));
            }
            take();
        }
    } else if (kw == QLatin1String("GOTO")) {
        take();
        if (cur().type != Token::Ident || isReserved(cur()))
            syntaxError(cur());
        // Lower-cased so it matches the label keys built at the Label branch.
        s->text = take().text.toLower();
        s->kind = Stmt::Goto;
    } else if (kw == QLatin1String("WAITFOR")) {
        take();
        if (!atKw("DELAY") && !atKw("TIME"))
            fail(QStringLiteral("WAITFOR is supported with DELAY and TIME only by the embedded server."));
        // text holds DELAY or TIME in upper case, and the delay or time expression is recorded as
        // the cond span.
        s->text = take().text.toUpper();
        s->kind = Stmt::WaitFor;
        s->condBegin = m_pos;
        parseExpr(nullptr);
        s->condEnd = m_pos;
    } else if (kw == QLatin1String("BREAK") || kw == QLatin1String("CONTINUE")) {
        take();
        s->kind = kw == QLatin1String("BREAK") ? Stmt::Break : Stmt::Continue;
    } else if (kw == QLatin1String("RETURN")) {
        take();
        s->kind = Stmt::Return;
        // condBegin equals condEnd when RETURN has no value.
        s->condBegin = s->condEnd = m_pos;
        const Token &n = cur();
        // RETURN takes a value only when the next token can start one. Otherwise RETURN ends
        // there, and the next token begins a new statement, as when SELECT follows on the next
        // line.
        const bool exprStart = n.type == Token::Integer || n.type == Token::Real || n.type == Token::Variable ||
                               n.type == Token::SysVariable || n.type == Token::LParen || n.isOp("-") ||
                               n.isOp("+") || n.type == Token::String || n.type == Token::NString ||
                               n.is("NULL") || n.is("CASE") || n.is("CAST") || n.is("CONVERT") ||
                               ((n.type == Token::Ident || n.type == Token::Bracketed) && !isReserved(n) &&
                                !isStatementStart());
        if (exprStart) {
            parseExpr(nullptr);
            s->condEnd = m_pos;
        }
    } else if (kw == QLatin1String("PRINT")) {
        take();
        s->kind = Stmt::Print;
        s->condBegin = m_pos;
        parseExpr(nullptr);
        s->condEnd = m_pos;
    } else if (kw == QLatin1String("RAISERROR")) {
        take();
        s->kind = Stmt::RaisError;
        if (cur().type != Token::LParen)
            fail(QStringLiteral("RAISERROR without parentheses is not supported by the embedded server."));
        take();
        s->condBegin = m_pos;
        // Arguments are only checked here; the cond span lets a later pass translate them.
        skipExpressionList();
        s->condEnd = m_pos;
        expectType(Token::RParen, ")");
        if (acceptKw("WITH")) {
            do {
                // Each WITH option must be NOWAIT, LOG or SETERROR, separated by commas.
                if (!(atKw("NOWAIT") || atKw("LOG") || atKw("SETERROR")))
                    syntaxError(cur());
                take();
            } while (acceptType(Token::Comma));
        }
    } else if (kw == QLatin1String("EXEC") || kw == QLatin1String("EXECUTE")) {
        // EXEC followed by '(' runs a string expression; any other form calls a procedure.
        if (peek(1).type == Token::LParen) {
            take();
            take();
            s->kind = Stmt::ExecString;
            s->condBegin = m_pos;
            parseExpr(nullptr);
            s->condEnd = m_pos;
            expectType(Token::RParen, ")");
        } else {
            parseExecSyntax(false);
            s->kind = Stmt::Exec;
        }
    } else if (kw == QLatin1String("USE")) {
        take();
        // Any plain identifier is accepted as the database name, reserved or not.
        if (!isNameToken(cur()) && cur().type != Token::Ident)
            syntaxError(cur());
        take();
        s->kind = Stmt::Use;
    } else if (kw == QLatin1String("COMMIT") || kw == QLatin1String("ROLLBACK")) {
        take();
        // A transaction name is read only after TRAN, TRANSACTION or WORK, so in COMMIT x the x
        // starts the next statement.
        if (acceptKw("TRAN") || acceptKw("TRANSACTION") || acceptKw("WORK")) {
            if (cur().type == Token::Variable || (isNameToken(cur()) && !isStatementStart()))
                take();
        }
        s->kind = kw == QLatin1String("COMMIT") ? Stmt::CommitTran : Stmt::RollbackTran;
    } else if (kw == QLatin1String("SAVE")) {
        take();
        if (!acceptKw("TRAN") && !acceptKw("TRANSACTION"))
            syntaxError(cur());
        if (cur().type != Token::Variable && !isNameToken(cur()))
            syntaxError(cur());
        take();
        s->kind = Stmt::SaveTran;
    } else if (kw == QLatin1String("CREATE")) {
        parseCreateSyntax(*s);
        // The message names the word after CREATE, taken from the token after the statement's
        // first one.
        if (s->kind == Stmt::CreateModule && !batchStart)
            fail(QStringLiteral("'CREATE %1' must be the first statement in a query batch.")
                     .arg(m_tok[s->begin + 1].text.toUpper()),
                 s->line);
    } else if (kw == QLatin1String("ALTER")) {
        parseAlterSyntax(*s);
        if (s->kind == Stmt::CreateModule && !batchStart)
            fail(QStringLiteral("'ALTER %1' must be the first statement in a query batch.")
                     .arg(m_tok[s->begin + 1].text.toUpper()),
                 s->line);
    } else if (kw == QLatin1String("DROP")) {
        parseDropSyntax(*s);
    } else if (kw == QLatin1String("TRUNCATE")) {
        take();
        expectKw("TABLE");
        takeName();
        s->kind = Stmt::Truncate;
    } else if (kw == QLatin1String("GRANT") || kw == QLatin1String("REVOKE")) {
        parseGrantSyntax();
        s->kind = Stmt::Grant;
    } else if (kw == QLatin1String("DENY")) {
        fail(QStringLiteral("DENY is not supported by the embedded server."));
    } else if (kw == QLatin1String("WITH")) {
        fail(QStringLiteral("Common table expressions (WITH) are not supported by the embedded server."));
    } else if (kw == QLatin1String("ELSE") || kw == QLatin1String("END")) {
        // ELSE or END at the start of a statement means there is no IF or BEGIN that could own it.
        syntaxError(t);
    } else if (!kw.isEmpty() && inList(kw, kUnsupportedStatements)) {
        fail(QStringLiteral("The %1 statement is not supported by the embedded server.").arg(kw));
    } else if (t.type == Token::Ident && peek(1).isOp(":") && !isReserved(t)) {
        take();
        take();
        s->kind = Stmt::Label;
        s->text = t.text.toLower();
    } else if (batchStart && (isNameToken(t) || t.type == Token::Ident) && !isReserved(t)) {
        // A procedure name at the start of a batch runs it without EXEC.
        parseExecSyntax(true);
        // Tested last, so every known keyword wins; outside the batch start an unknown word falls
        // through to the syntax error.
        s->kind = Stmt::Exec;
    } else {
        syntaxError(t);
    }
    m_out = saveOut;
    s->end = m_pos;
    return s;
}

// An immediate ')' means an empty list. The caller consumes the ')'.
void Parser::skipExpressionList()
{
    if (cur().type == Token::RParen)
        return;
    do {
        parseExpr(nullptr);
    } while (acceptType(Token::Comma));
}

void Parser::parseSetStatement(Stmt &s)
{
    take();  // SET
    // Only a plain '=' is accepted. "+=" lexes as '+' and then '=', so it fails here with the
    // compound-assignment message.
    if (cur().type == Token::Variable) {
        take();
        if (!acceptOp("="))
            fail(QStringLiteral("Compound assignment operators are not supported by the embedded server."));
        if (atKw("CURSOR"))
            fail(QStringLiteral("Cursors are not supported by the embedded server."));
        s.condBegin = m_pos;
        parseExpr(nullptr);
        s.condEnd = m_pos;
        s.kind = Stmt::SetVar;
        return;
    }
    // Every form other than SET @var is an option setting.
    s.kind = Stmt::SetOption;
    if (cur().type != Token::Ident)
        syntaxError(cur());
    const QString opt = cur().text.toUpper();
    if (opt == QLatin1String("TRANSACTION")) {
        take();
        expectKw("ISOLATION");
        expectKw("LEVEL");
        if (acceptKw("READ")) {
            if (!acceptKw("UNCOMMITTED") && !acceptKw("COMMITTED"))
                syntaxError(cur());
        } else if (acceptKw("REPEATABLE")) {
            expectKw("READ");
        } else if (!acceptKw("SERIALIZABLE") && !acceptKw("SNAPSHOT")) {
            syntaxError(cur());
        }
        return;
    }
    if (opt == QLatin1String("IDENTITY_INSERT")) {
        take();
        takeName();
        if (!acceptKw("ON") && !acceptKw("OFF"))
            syntaxError(cur());
        return;
    }
    // A value option takes a single token, optionally after a minus sign, as in SET LOCK_TIMEOUT
    // -1 or SET DATEFORMAT dmy.
    if (inList(opt, kValueOptions)) {
        take();
        if (cur().isOp("-"))
            take();
        if (cur().type == Token::Integer || cur().type == Token::Variable || cur().type == Token::Ident ||
            cur().type == Token::String || cur().type == Token::NString || cur().type == Token::Hex)
            take();
        else
            syntaxError(cur());
        return;
    }
    // One or more ON/OFF options.
    do {
        if (cur().type != Token::Ident)
            syntaxError(cur());
        const QString o = cur().text.toUpper();
        if (!inList(o, kFlagOptions))
            fail(QStringLiteral("'%1' is not a recognized SET option.").arg(cur().text));
        take();
        // STATISTICS needs one more word, as in SET STATISTICS IO ON.
        if (o == QLatin1String("STATISTICS")) {
            if (cur().type != Token::Ident)
                syntaxError(cur());
            take();
        }
    } while (acceptType(Token::Comma));
    // The single ON or OFF after the list applies to every name in it.
    if (!acceptKw("ON") && !acceptKw("OFF"))
        syntaxError(cur());
}

TType Parser::parseType()
{
    // A type name: one or two words, then an optional "(n)" or "(p, s)".
    if (!isNameToken(cur()) && cur().type != Token::Ident)
        syntaxError(cur());
    QString text = nameValue(take());
    if (cur().type == Token::Dot) {  // dbo.typename
        take();
        text = nameValue(take());
    }
    // Second words are appended with a space, giving forms such as DOUBLE PRECISION or CHAR
    // VARYING. VARYING is left alone when OUTPUT or OUT follows, because parseParams then reads it
    // as a parameter modifier after the type.
    static const char *const second[] = {"PRECISION", "VARYING", "CHARACTER", "CHAR", "TEXT"};
    while (cur().type == Token::Ident && inList(cur().text.toUpper(), second) &&
           !(cur().is("VARYING") && (peek(1).is("OUTPUT") || peek(1).is("OUT"))))
        text += QLatin1Char(' ') + take().text;
    // Tokens inside the parentheses are joined without spaces, so varchar ( 10 ) becomes
    // varchar(10) and decimal(10, 2) becomes decimal(10,2) before TType::parse sees them.
    if (cur().type == Token::LParen) {
        text += QLatin1Char('(');
        take();
        while (cur().type != Token::RParen) {
            if (cur().type == Token::End)
                syntaxError(cur());
            text += take().text;
        }
        take();
        text += QLatin1Char(')');
    }
    QString err;
    const TType t = TType::parse(text, &err);
    // An unknown type fails with the message that TType::parse wrote into err.
    if (!t.known())
        fail(err);
    return t;
}

// Checks DECLARE syntax and records each variable's type in m_ctx.varTypes. The key is the
// lower-cased value, which keeps the @, and a table variable is recorded with a default TType.
void Parser::parseDeclareSyntax()
{
    take();  // DECLARE
    if (cur().type != Token::Variable) {
        // DECLARE name CURSOR gets the cursor message instead of a plain syntax error.
        if (atKw("CURSOR", 1) || atKw("INSENSITIVE", 1) || atKw("SCROLL", 1))
            fail(QStringLiteral("Cursors are not supported by the embedded server."));
        syntaxError(cur());
    }
    do {
        if (cur().type != Token::Variable)
            syntaxError(cur());
        // The name must be lower-cased here so it matches keys stored by parseParams and
        // translateDeclare.
        const QString name = take().value.toLower();
        acceptKw("AS");
        if (atKw("CURSOR"))
            fail(QStringLiteral("Cursors are not supported by the embedded server."));
        if (atKw("TABLE")) {
            take();
            TableDef def;
            // The table body is parsed only to check it; the definition is discarded.
            parseTableBody(def);
            m_ctx.varTypes.insert(name, TType());
            continue;
        }
        const TType type = parseType();
        m_ctx.varTypes.insert(name, type);
        if (acceptOp("="))
            parseExpr(nullptr);
    } while (acceptType(Token::Comma));
}

// Second pass over a DECLARE already checked by parseDeclareSyntax, so it reads names without
// testing token types. Each initializer becomes its own SELECT expr, with m_paramIndex cleared so
// every Translated starts fresh.
QList<DeclareItem> Parser::translateDeclare(const Stmt &s)
{
    m_pos = s.begin;
    QList<DeclareItem> out;
    take();
    do {
        DeclareItem item;
        item.name = take().value.toLower();
        acceptKw("AS");
        if (acceptKw("TABLE")) {
            item.isTable = true;
            parseTableBody(item.table);
            out.append(item);
            continue;
        }
        item.type = parseType();
        m_ctx.varTypes.insert(item.name, item.type);
        if (acceptOp("=")) {
            Translated t;
            m_out = &t;
            m_paramIndex.clear();
            const Ex e = parseExpr(nullptr);
            t.sql = QStringLiteral("SELECT ") + e.sql;
            item.init = t;
            item.hasInit = true;
            // m_out is set to null so that no later parse writes into the local t once the loop
            // moves on.
            m_out = nullptr;
        }
        out.append(item);
    } while (acceptType(Token::Comma));
    return out;
}

void Parser::parseExecSyntax(bool implicit)
{
    if (!implicit)
        take();  // EXEC
    // @r = proc stores the procedure's return value into @r.
    if (cur().type == Token::Variable && peek(1).isOp("="))
        { take(); take(); }
    if (cur().type == Token::Variable)
        fail(QStringLiteral("EXEC of a procedure named in a variable is not supported by the embedded server."));
    takeName();
    // A numbered procedure name such as p;1 skips the ;n part.
    if (cur().type == Token::Semicolon && peek(1).type == Token::Integer)
        { take(); take(); }
    // Arguments.
    auto argStart = [&]() {
        const Token &n = cur();
        if (n.type == Token::Variable || n.type == Token::Integer || n.type == Token::Real ||
            n.type == Token::String || n.type == Token::NString || n.type == Token::Hex || n.type == Token::Bracketed ||
            n.type == Token::DQuoted || n.isOp("-") || n.isOp("+") || n.is("NULL") || n.is("DEFAULT"))
            return true;
        return n.type == Token::Ident && !isReserved(n) && !isStatementStart();
    };
    // An EXEC with no arguments ends at the procedure name, and the next statement starts after
    // it.
    if (!argStart())
        return;
    do {
        if (cur().type == Token::Variable && peek(1).isOp("=")) {
            take();
            take();
        }
        const Token v = cur();
        // A signed argument must be a numeric literal, so EXEC p -5 passes and EXEC p -@x is a
        // syntax error.
        if (v.isOp("-") || v.isOp("+")) {
            take();
            if (cur().type != Token::Integer && cur().type != Token::Real)
                syntaxError(cur());
            take();
        } else if (v.type == Token::Variable || v.type == Token::Integer || v.type == Token::Real ||
                   v.type == Token::String || v.type == Token::NString || v.type == Token::Hex ||
                   v.type == Token::Bracketed || v.type == Token::DQuoted || v.type == Token::Ident) {
            take();
        } else {
            syntaxError(v);
        }
        // OUTPUT or OUT is accepted only after a variable argument.
        if (v.type == Token::Variable && (atKw("OUTPUT") || atKw("OUT")))
            take();
    } while (acceptType(Token::Comma));
}

// Re-reads a checked EXEC into an ExecPlan. The return variable, parameter names and output
// variables are lower-cased values with their @ kept. The argument loop stops at the statement's
// end, at a semicolon, or when no comma follows an argument.
ExecPlan Parser::translateExec(const Stmt &s)
{
    m_pos = s.begin;
    ExecPlan p;
    if (atKw("EXEC") || atKw("EXECUTE"))
        take();
    if (cur().type == Token::Variable && peek(1).isOp("=")) {
        p.returnVar = take().value.toLower();
        take();
    }
    p.proc = takeName();
    if (cur().type == Token::Semicolon && peek(1).type == Token::Integer)
        { take(); take(); }
    while (m_pos < s.end && cur().type != Token::End && cur().type != Token::Semicolon) {
        ExecArg a;
        if (cur().type == Token::Variable && peek(1).isOp("=")) {
            a.param = take().value.toLower();
            take();
        }
        const Token v = cur();
        Translated t;
        m_out = &t;
        m_paramIndex.clear();
        if (v.is("DEFAULT")) {
            take();
            a.isDefault = true;
        } else if (v.type == Token::Ident || v.type == Token::Bracketed ||
                   (v.type == Token::DQuoted)) {
            // A bare word or a quoted name is a string argument.
            take();
            a.bareWord = true;
            a.word = nameValue(v);
            // NULL is lexed as a plain identifier like any bare word, but it becomes SELECT NULL
            // instead of the string NULL.
            if (v.is("NULL")) {
                a.bareWord = false;
                t.sql = QStringLiteral("SELECT NULL");
            }
        } else {
            // Other values go through parseUnary, so a signed number such as -5 is one argument,
            // wrapped as SELECT expr.
            const Ex e = parseUnary(nullptr);
            t.sql = QStringLiteral("SELECT ") + e.sql;
            if (v.type == Token::Variable && (atKw("OUTPUT") || atKw("OUT"))) {
                take();
                a.output = true;
                a.outVar = v.value.toLower();
            }
        }
        m_out = nullptr;
        a.value = t;
        p.args.append(a);
        if (!acceptType(Token::Comma))
            break;
    }
    return p;
}

// Translates the comma-separated expressions in condBegin..condEnd, each into SELECT expr with one
// output column of that expression's type. m_end is narrowed to condEnd so peek returns End at the
// span's end, and it is restored afterwards; the int argument is ignored.
QList<Translated> Parser::translateList(const Stmt &s, int)
{
    QList<Translated> out;
    m_pos = s.condBegin;
    const int save = m_end;
    m_end = s.condEnd;
    while (cur().type != Token::End) {
        Translated t;
        m_out = &t;
        m_paramIndex.clear();
        const Ex e = parseExpr(nullptr);
        t.sql = QStringLiteral("SELECT ") + e.sql;
        t.cols.append(OutCol{QString(), e.type, false, QString()});
        out.append(t);
        if (!acceptType(Token::Comma))
            break;
    }
    m_out = nullptr;
    m_end = save;
    return out;
}

// Unlike translateCondition, this requires the expression to fill the whole span; leftover tokens
// are a syntax error. The expression's type is also returned through type when that pointer is
// given.
Translated Parser::translateExpression(int begin, int end, TType *type)
{
    Translated t;
    m_out = &t;
    m_paramIndex.clear();
    m_pos = begin;
    const int save = m_end;
    m_end = end;
    const Ex e = parseExpr(nullptr);
    if (cur().type != Token::End)
        syntaxError(cur());
    m_end = save;
    t.sql = QStringLiteral("SELECT ") + e.sql;
    t.cols.append(OutCol{QString(), e.type, false, QString()});
    if (type)
        *type = e.type;
    m_out = nullptr;
    return t;
}

// Wraps a condition as SELECT CASE WHEN cond THEN 1 ELSE 0 END, so it yields 1 when true and 0
// otherwise, including when the condition is unknown.
Translated Parser::translateCondition(int begin, int end)
{
    Translated t;
    m_out = &t;
    m_paramIndex.clear();
    m_pos = begin;
    const int save = m_end;
    m_end = end;
    const Ex e = parseExpr(nullptr);
    m_end = save;
    t.sql = QStringLiteral("SELECT CASE WHEN ") + e.sql + QStringLiteral(" THEN 1 ELSE 0 END");
    m_out = nullptr;
    return t;
}

// The token at begin+1 is the variable right after SET, and its lower-cased value keeps the @.
Translated Parser::translateSetVar(const Stmt &s, QString *var)
{
    *var = m_tok[s.begin + 1].value.toLower();
    return translateExpression(s.condBegin, s.condEnd);
}

// Parses the query again from the statement's first token, this time writing into a real
// Translated.
Translated Parser::translateSelect(const Stmt &s)
{
    Translated t;
    m_out = &t;
    m_paramIndex.clear();
    m_pos = s.begin;
    t.sql = parseQuery(nullptr, &t, true, true);
    m_out = nullptr;
    return t;
}

// ---------------------------------------------------------------------------------------------------------
// Tables and other definitions

QString Parser::rawUntilBalanced()
{
    // At "(": returns the text inside the matching ")" and moves past it.
    if (cur().type != Token::LParen)
        syntaxError(cur());
    const int open = m_pos;
    int depth = 0;
    // depth counts the opening parenthesis too, so for (a(b)) it goes 1, 2, 1, 0 and the loop
    // stops after the last ')'. tokenText then drops the outer pair and returns a(b), and ()
    // returns an empty string.
    do {
        if (cur().type == Token::End)
            syntaxError(cur());
        if (cur().type == Token::LParen)
            ++depth;
        if (cur().type == Token::RParen)
            --depth;
        take();
    } while (depth > 0);
    return tokenText(open + 1, m_pos - 1);
}

// Returns the source text of a default value. A parenthesized one is kept verbatim, so ((0)) keeps
// both pairs; anything else is whatever parseUnary consumes, such as -1.
QString Parser::rawExpression()
{
    const int begin = m_pos;
    if (cur().type == Token::LParen) {
        rawUntilBalanced();
        return tokenText(begin, m_pos);
    }
    Translated dummy;
    Translated *save = m_out;
    m_out = &dummy;
    parseUnary(nullptr);
    m_out = save;
    return tokenText(begin, m_pos);
}

// desc may be null when directions are not wanted; ASC and DESC are still accepted and skipped.
void Parser::parseColumnList(QStringList *cols, QList<bool> *desc)
{
    expectType(Token::LParen, "(");
    do {
        if (!isNameToken(cur()) && cur().type != Token::Ident)
            syntaxError(cur());
        cols->append(nameValue(take()));
        bool d = false;
        if (acceptKw("DESC"))
            d = true;
        else
            acceptKw("ASC");
        if (desc)
            desc->append(d);
    } while (acceptType(Token::Comma));
    expectType(Token::RParen, ")");
}

ConstraintDef Parser::parseTableConstraint()
{
    ConstraintDef c;
    if (acceptKw("CONSTRAINT")) {
        if (!isNameToken(cur()) && cur().type != Token::Ident)
            syntaxError(cur());
        c.name = nameValue(take());
    }
    auto clustering = [&]() {
        if (acceptKw("CLUSTERED")) {
            c.clustered = true;
            c.clusteredGiven = true;
        } else if (acceptKw("NONCLUSTERED")) {
            c.clusteredGiven = true;
        }
    };
    // Skips index options, written either as WITH (...) or as WITH name = value pairs, and then an
    // ON filegroup clause. ON DELETE and ON UPDATE are left alone because they belong to a foreign
    // key.
    auto options = [&]() {
        if (acceptKw("WITH")) {
            if (cur().type == Token::LParen) {
                rawUntilBalanced();
            } else {
                do {
                    take();
                    if (acceptOp("="))
                        take();
                } while (acceptType(Token::Comma));
            }
        }
        if (atKw("ON") && !atKw("DELETE", 1) && !atKw("UPDATE", 1)) {
            take();
            take();
        }
    };
    if (acceptKw("PRIMARY")) {
        expectKw("KEY");
        c.kind = ConstraintDef::PrimaryKey;
        c.clustered = true;
        clustering();
        parseColumnList(&c.columns, &c.descending);
        options();
    } else if (acceptKw("UNIQUE")) {
        c.kind = ConstraintDef::Unique;
        clustering();
        parseColumnList(&c.columns, &c.descending);
        options();
    } else if (acceptKw("FOREIGN")) {
        expectKw("KEY");
        c.kind = ConstraintDef::ForeignKey;
        parseColumnList(&c.columns, nullptr);
        expectKw("REFERENCES");
        c.refTable = takeName();
        if (cur().type == Token::LParen)
            parseColumnList(&c.refColumns, nullptr);
        // Each ON DELETE or ON UPDATE clause sets its own action string. A repeated clause
        // overwrites the earlier action.
        while (atKw("ON")) {
            take();
            const bool del = acceptKw("DELETE");
            if (!del)
                expectKw("UPDATE");
            QString action;
            if (acceptKw("CASCADE"))
                action = QStringLiteral("CASCADE");
            else if (acceptKw("NO")) {
                expectKw("ACTION");
                action = QStringLiteral("NO ACTION");
            } else if (acceptKw("SET")) {
                fail(QStringLiteral("ON DELETE/UPDATE SET NULL and SET DEFAULT are not supported by the embedded "
                                    "server."));
            } else {
                syntaxError(cur());
            }
            (del ? c.onDelete : c.onUpdate) = action;
        }
        if (acceptKw("NOT")) {
            expectKw("FOR");
            expectKw("REPLICATION");
        }
    } else if (acceptKw("CHECK")) {
        c.kind = ConstraintDef::Check;
        if (acceptKw("NOT")) {
            expectKw("FOR");
            expectKw("REPLICATION");
        }
        // The check text is stored without its outer parentheses.
        c.checkText = rawUntilBalanced().trimmed();
    } else if (acceptKw("DEFAULT")) {
        // The DEFAULT expr FOR column form names its column after FOR, which this code reads as
        // the single column.
        c.kind = ConstraintDef::Default;
        c.defaultText = rawExpression();
        expectKw("FOR");
        c.columns << nameValue(take());
    } else {
        syntaxError(cur());
    }
    return c;
}

// Reads a column name and then one of two forms. AS expr makes a computed column kept as source
// text. Otherwise a type follows, then column options in any order until a word that is none of
// them. Inline constraints are appended to inlineConstraints with this column as their only
// column.
ColumnDef Parser::parseColumnDef(QList<ConstraintDef> *inlineConstraints)
{
    ColumnDef col;
    if (!isNameToken(cur()) && cur().type != Token::Ident)
        syntaxError(cur());
    col.name = nameValue(take());
    if (acceptKw("AS")) {
        const int b = m_pos;
        Translated dummy;
        Translated *save = m_out;
        m_out = &dummy;
        parseExpr(nullptr);
        m_out = save;
        col.computedText = tokenText(b, m_pos);
        return col;
    }
    col.type = parseType();
    QString pendingName;
    while (true) {
        if (acceptKw("COLLATE")) {
            const QString c = take().text;
            // Any collation whose name contains _CS or BIN is recorded as BINARY, so
            // Latin1_General_CS_AS gives BINARY; other collations leave the field unchanged.
            if (c.contains(QLatin1String("_CS"), Qt::CaseInsensitive) || c.contains(QLatin1String("BIN"), Qt::CaseInsensitive))
                col.collation = QStringLiteral("BINARY");
        } else if (acceptKw("NULL")) {
            col.nullable = true;
        } else if (atKw("NOT") && atKw("NULL", 1)) {
            take();
            take();
            col.nullable = false;
        } else if (atKw("NOT") && atKw("FOR", 1)) {
            take();
            take();
            expectKw("REPLICATION");
        } else if (acceptKw("IDENTITY")) {
            col.identity = true;
            col.nullable = false;
            if (cur().type == Token::LParen) {
                take();
                // IDENTITY(1, -1) gives seed 1 and increment -1. Only the increment may carry a
                // minus sign, because the seed is read from a single token.
                col.seed = take().text.toLongLong();
                expectType(Token::Comma, ",");
                bool neg = acceptOp("-");
                col.increment = take().text.toLongLong() * (neg ? -1 : 1);
                expectType(Token::RParen, ")");
            }
        } else if (acceptKw("ROWGUIDCOL")) {
            col.rowguid = true;
        } else if (atKw("CONSTRAINT")) {
            take();
            pendingName = nameValue(take());
        } else if (acceptKw("DEFAULT")) {
            col.defaultText = rawExpression();
            col.defaultName = pendingName;
            pendingName.clear();
        } else if (atKw("PRIMARY") || atKw("UNIQUE") || atKw("CHECK") || atKw("REFERENCES") || atKw("FOREIGN")) {
            ConstraintDef c;
            c.name = pendingName;
            pendingName.clear();
            if (acceptKw("PRIMARY")) {
                expectKw("KEY");
                c.kind = ConstraintDef::PrimaryKey;
                c.clustered = true;
                if (acceptKw("CLUSTERED")) {
                    c.clusteredGiven = true;
                } else if (acceptKw("NONCLUSTERED")) {
                    c.clustered = false;
                    c.clusteredGiven = true;
                }
                col.nullable = false;
            } else if (acceptKw("UNIQUE")) {
                c.kind = ConstraintDef::Unique;
                if (acceptKw("CLUSTERED")) {
                    c.clustered = true;
                    c.clusteredGiven = true;
                } else if (acceptKw("NONCLUSTERED")) {
                    c.clusteredGiven = true;
                }
            } else if (acceptKw("CHECK")) {
                c.kind = ConstraintDef::Check;
                if (acceptKw("NOT")) {
                    expectKw("FOR");
                    expectKw("REPLICATION");
                }
                c.checkText = rawUntilBalanced().trimmed();
            } else {
                acceptKw("FOREIGN");
                acceptKw("KEY");
                expectKw("REFERENCES");
                c.kind = ConstraintDef::ForeignKey;
                c.refTable = takeName();
                if (cur().type == Token::LParen)
                    parseColumnList(&c.refColumns, nullptr);
                while (atKw("ON") && (atKw("DELETE", 1) || atKw("UPDATE", 1))) {
                    take();
                    const bool del = acceptKw("DELETE");
                    if (!del)
                        take();
                    QString action;
                    if (acceptKw("CASCADE"))
                        action = QStringLiteral("CASCADE");
                    else if (acceptKw("NO")) {
                        expectKw("ACTION");
                        action = QStringLiteral("NO ACTION");
                    } else {
                        fail(QStringLiteral("ON DELETE/UPDATE SET NULL and SET DEFAULT are not supported by the "
                                            "embedded server."));
                    }
                    (del ? c.onDelete : c.onUpdate) = action;
                }
                if (atKw("NOT") && atKw("FOR", 1)) {
                    take();
                    take();
                    expectKw("REPLICATION");
                }
            }
            if (c.kind != ConstraintDef::Check)
                c.columns << col.name;
            if (c.kind == ConstraintDef::Check)
                c.columns << col.name;
            // Inline constraints always cover a single ascending column.
            c.descending.append(false);
            if (atKw("WITH") && atKw("FILLFACTOR", 1)) {
                take();
                take();
                acceptOp("=");
                take();
            }
            // ON filegroup is skipped only when a name follows, so ON DELETE and ON UPDATE stay
            // untouched.
            if (atKw("ON") && !atKw("DELETE", 1) && !atKw("UPDATE", 1) &&
                (peek(1).type == Token::Ident || peek(1).type == Token::Bracketed || peek(1).type == Token::DQuoted)) {
                take();
                take();
            }
            inlineConstraints->append(c);
        } else {
            break;
        }
    }
    return col;
}

void Parser::parseTableBody(TableDef &def)
{
    expectType(Token::LParen, "(");
    do {
        // Testing ')' first lets an empty pair () through and also tolerates a trailing comma.
        if (cur().type == Token::RParen)
            break;
        if (atKw("CONSTRAINT") || atKw("PRIMARY") || atKw("UNIQUE") || atKw("FOREIGN") || atKw("CHECK"))
            def.constraints.append(parseTableConstraint());
        else
            def.columns.append(parseColumnDef(&def.constraints));
    } while (acceptType(Token::Comma));
    expectType(Token::RParen, ")");
    // Storage options: ON filegroup, TEXTIMAGE_ON filegroup.
    while (atKw("ON") || atKw("TEXTIMAGE_ON")) {
        take();
        take();
    }
}

// Re-reads a CREATE TABLE from the statement's start; the two leading take() calls skip CREATE and
// TABLE without checking them again.
TableDef Parser::parseCreateTable(const Stmt &s)
{
    m_pos = s.begin;
    take();  // CREATE
    take();  // TABLE
    TableDef def;
    def.name = takeName();
    parseTableBody(def);
    return def;
}

IndexDef Parser::parseCreateIndex(const Stmt &s)
{
    m_pos = s.begin;
    take();  // CREATE
    IndexDef d;
    // UNIQUE, CLUSTERED and NONCLUSTERED may appear in any order before INDEX; any other word is a
    // syntax error.
    while (!atKw("INDEX")) {
        if (acceptKw("UNIQUE"))
            d.unique = true;
        else if (acceptKw("CLUSTERED"))
            d.clustered = true;
        else if (!acceptKw("NONCLUSTERED"))
            syntaxError(cur());
    }
    take();
    if (!isNameToken(cur()) && cur().type != Token::Ident)
        syntaxError(cur());
    d.name = nameValue(take());
    expectKw("ON");
    d.table = takeName();
    parseColumnList(&d.columns, &d.descending);
    if (acceptKw("WITH")) {
        if (cur().type == Token::LParen) {
            rawUntilBalanced();
        } else {
            do {
                if (cur().type != Token::Ident)
                    syntaxError(cur());
                take();
                if (acceptOp("="))
                    take();
            } while (acceptType(Token::Comma));
        }
    }
    // A trailing ON filegroup is skipped.
    if (acceptKw("ON"))
        take();
    return d;
}

// Reads parameters of the form @name [AS] type [VARYING] [= default] [OUTPUT] until no comma
// follows. A default is kept as the token span defaultBegin..defaultEnd, covering an optional sign
// and one token, as in = -1. When procStyle is false OUTPUT is a syntax error, and each type is
// recorded in varTypes.
void Parser::parseParams(QList<ParamDef> *params, bool procStyle)
{
    while (cur().type == Token::Variable) {
        ParamDef p;
        p.name = take().value.toLower();
        acceptKw("AS");
        if (atKw("CURSOR"))
            fail(QStringLiteral("Cursor parameters are not supported by the embedded server."));
        p.type = parseType();
        acceptKw("VARYING");
        if (acceptOp("=")) {
            p.hasDefault = true;
            p.defaultBegin = m_pos;
            if (cur().isOp("-") || cur().isOp("+"))
                take();
            if (cur().type == Token::End)
                syntaxError(cur());
            take();
            p.defaultEnd = m_pos;
        }
        if (acceptKw("OUTPUT") || acceptKw("OUT")) {
            if (!procStyle)
                syntaxError(m_tok[m_pos - 1]);
            p.output = true;
        }
        if (acceptKw("READONLY"))
            fail(QStringLiteral("Table-valued parameters are not supported by the embedded server."));
        params->append(p);
        m_ctx.varTypes.insert(p.name, p.type);
        if (!acceptType(Token::Comma))
            break;
    }
}

QList<ParamDef> Parser::parseParamList(const QString &text)
{
    const QList<Token> toks = lexTsql(text);
    // The range ends before the End token, which peek also treats as the end, so parsing stops at
    // the text's end.
    Parser p(text, toks, 0, toks.size() - 1, ParseContext());
    QList<ParamDef> out;
    p.parseParams(&out, true);
    if (p.cur().type != Token::End)
        p.syntaxError(p.cur());
    return out;
}

// Parses the header of CREATE or ALTER for a PROCEDURE, VIEW, FUNCTION or TRIGGER, up to where the
// body begins. bodyBegin is the token after AS, or after the return clause for a function written
// without AS. bodyEnd is m_end, which parseModule narrows to the statement's end.
ModuleDef Parser::parseModuleHeader(bool alter)
{
    ModuleDef d;
    d.alter = alter;
    d.keywordTok = m_pos;
    take();  // CREATE / ALTER
    const QString kind = take().text.toUpper();
    d.name = takeName();
    // RETURNS NULL ON NULL INPUT and CALLED ON NULL INPUT are skipped word by word up to AS, BEGIN
    // or RETURN. EXECUTE AS takes one more token, and other options are single words.
    auto withOptions = [&]() {
        if (acceptKw("WITH")) {
            do {
                if (atKw("ENCRYPTION"))
                    fail(QStringLiteral("WITH ENCRYPTION is not supported by the embedded server."));
                if (!(atKw("RECOMPILE") || atKw("SCHEMABINDING") || atKw("VIEW_METADATA") || atKw("APPEND") ||
                      atKw("RETURNS") || atKw("CALLED") || atKw("EXECUTE")))
                    syntaxError(cur());
                if (acceptKw("RETURNS") || acceptKw("CALLED")) {
                    while (cur().type == Token::Ident && !atKw("AS") && !atKw("BEGIN") && !atKw("RETURN"))
                        take();
                    continue;
                }
                if (acceptKw("EXECUTE")) {
                    expectKw("AS");
                    take();
                    continue;
                }
                take();
            } while (acceptType(Token::Comma));
        }
    };
    if (kind == QLatin1String("PROC") || kind == QLatin1String("PROCEDURE")) {
        d.kind = ModuleDef::Procedure;
        if (cur().type == Token::Semicolon && peek(1).type == Token::Integer) {
            take();
            take();
        }
        // Procedure parameters may be wrapped in parentheses or left bare.
        const bool paren = acceptType(Token::LParen);
        parseParams(&d.params, true);
        if (paren)
            expectType(Token::RParen, ")");
        withOptions();
        if (acceptKw("FOR")) {
            expectKw("REPLICATION");
        }
        expectKw("AS");
    } else if (kind == QLatin1String("VIEW")) {
        d.kind = ModuleDef::View;
        if (cur().type == Token::LParen)
            parseColumnList(&d.viewColumns, nullptr);
        withOptions();
        expectKw("AS");
    } else if (kind == QLatin1String("FUNCTION")) {
        d.kind = ModuleDef::Function;
        expectType(Token::LParen, "(");
        parseParams(&d.params, false);
        expectType(Token::RParen, ")");
        expectKw("RETURNS");
        // RETURNS TABLE is an inline function, and RETURNS @t TABLE (...) a multi-statement one
        // whose table body is parsed only to check it. Anything else is a scalar type.
        if (acceptKw("TABLE")) {
            d.fnKind = ModuleDef::Inline;
        } else if (cur().type == Token::Variable) {
            d.fnKind = ModuleDef::MultiStatement;
            d.returnTable = take().value.toLower();
            expectKw("TABLE");
            TableDef t;
            parseTableBody(t);
        } else {
            d.fnKind = ModuleDef::Scalar;
            d.returns = parseType();
        }
        withOptions();
        // AS is optional for functions only.
        acceptKw("AS");
    } else if (kind == QLatin1String("TRIGGER")) {
        d.kind = ModuleDef::Trigger;
        expectKw("ON");
        d.table = takeName();
        withOptions();
        if (acceptKw("INSTEAD")) {
            expectKw("OF");
            d.insteadOf = true;
        } else if (!acceptKw("FOR") && !acceptKw("AFTER")) {
            syntaxError(cur());
        }
        do {
            if (acceptKw("INSERT"))
                d.onInsert = true;
            else if (acceptKw("UPDATE"))
                d.onUpdate = true;
            else if (acceptKw("DELETE"))
                d.onDelete = true;
            else
                syntaxError(cur());
        } while (acceptType(Token::Comma));
        withOptions();
        if (atKw("NOT") && atKw("FOR", 1)) {
            take();
            take();
            expectKw("REPLICATION");
        }
        expectKw("AS");
    } else {
        // m_pos-1 is the word after CREATE or ALTER that named no known module kind.
        syntaxError(m_tok[m_pos - 1]);
    }
    d.bodyBegin = m_pos;
    d.bodyEnd = m_end;
    return d;
}

// Re-reads the header from the statement's start and limits the body to the statement's own end.
ModuleDef Parser::parseModule(const Stmt &s)
{
    m_pos = s.begin;
    const bool alter = atKw("ALTER");
    ModuleDef d = parseModuleHeader(alter);
    d.bodyEnd = s.end;
    return d;
}

// The body runs to the end of the batch; its syntax is checked now. Created views and inline functions must
// also leave nothing after their query.
void Parser::checkModuleBody(const ModuleDef &d, bool nothingAfter)
{
    if (d.kind == ModuleDef::View) {
        skipSelect();
        if (atKw("WITH")) {
            take();
            expectKw("CHECK");
            expectKw("OPTION");
        }
        // Only CREATE passes nothingAfter as true, so tokens after an altered view's query are not
        // checked here.
        if (nothingAfter && cur().type != Token::End)
            syntaxError(cur());
    } else if (d.kind == ModuleDef::Function && d.fnKind == ModuleDef::Inline) {
        expectKw("RETURN");
        // RETURN (SELECT ...) and RETURN SELECT ... are both accepted.
        const bool paren = cur().type == Token::LParen && atKw("SELECT", 1);
        if (paren)
            take();
        skipSelect();
        if (paren)
            expectType(Token::RParen, ")");
        if (nothingAfter) {
            while (acceptType(Token::Semicolon)) {
            }
            if (cur().type != Token::End)
                syntaxError(cur());
        }
    } else {
        // Procedure, trigger, scalar and multi-statement function bodies are parsed as statements
        // by a second Parser over the same tokens, from the current position to m_end, with a copy
        // of the context. That parser treats the body as its own batch, so labels are checked per
        // module.
        Parser body(m_script, m_tok, m_pos, m_end, m_ctx);
        body.parseStatements();
    }
    // The module takes everything left in the range.
    m_pos = m_end;
}

void Parser::parseCreateSyntax(Stmt &s)
{
    if (atKw("TABLE", 1)) {
        parseCreateTable(s);
        s.kind = Stmt::CreateTable;
        return;
    }
    // CREATE UNIQUE, CLUSTERED or NONCLUSTERED INDEX all route to parseCreateIndex, which takes
    // those words in any order.
    if (atKw("INDEX", 1) || atKw("UNIQUE", 1) || atKw("CLUSTERED", 1) || atKw("NONCLUSTERED", 1)) {
        parseCreateIndex(s);
        s.kind = Stmt::CreateIndex;
        return;
    }
    if (atKw("DATABASE", 1)) {
        take();
        take();
        if (!isNameToken(cur()) && cur().type != Token::Ident)
            syntaxError(cur());
        take();
        // File clauses (NAME, FILENAME, SIZE…) are accepted and ignored: a database is one file.
        while (cur().type != Token::End && !isStatementStart()) {
            if (cur().type == Token::LParen)
                rawUntilBalanced();
            else
                take();
        }
        s.kind = Stmt::CreateDatabase;
        return;
    }
    // Module headers and bodies are checked here; parseStatement then requires the module to be
    // the batch's first statement.
    if (atKw("PROC", 1) || atKw("PROCEDURE", 1) || atKw("VIEW", 1) || atKw("FUNCTION", 1) || atKw("TRIGGER", 1)) {
        s.kind = Stmt::CreateModule;
        checkModuleBody(parseModuleHeader(false), true);
        return;
    }
    fail(QStringLiteral("CREATE %1 is not supported by the embedded server.").arg(peek(1).text.toUpper()));
}

void Parser::parseAlterSyntax(Stmt &s)
{
    if (atKw("TABLE", 1)) {
        parseAlterTable(s);
        s.kind = Stmt::AlterTable;
        return;
    }
    if (atKw("PROC", 1) || atKw("PROCEDURE", 1) || atKw("VIEW", 1) || atKw("FUNCTION", 1) || atKw("TRIGGER", 1)) {
        // Same shape as CREATE.
        s.kind = Stmt::CreateModule;
        checkModuleBody(parseModuleHeader(true), false);
        return;
    }
    fail(QStringLiteral("ALTER %1 is not supported by the embedded server.").arg(peek(1).text.toUpper()));
}

// The action is chosen from the first word after the table name and the optional WITH CHECK or
// WITH NOCHECK.
AlterTablePlan Parser::parseAlterTable(const Stmt &s)
{
    m_pos = s.begin;
    take();  // ALTER
    take();  // TABLE
    AlterTablePlan p;
    p.table = takeName();
    if (atKw("WITH") && (atKw("CHECK", 1) || atKw("NOCHECK", 1))) {
        take();
        p.noCheck = take().is("NOCHECK");
    }
    if (acceptKw("ADD")) {
        // The first item picks AddConstraints, but any column among the items switches the action
        // to AddColumns. ADD c int, CONSTRAINT k UNIQUE (c) is therefore AddColumns, with the
        // constraint still in constraints.
        const bool constraints = atKw("CONSTRAINT") || atKw("PRIMARY") || atKw("UNIQUE") || atKw("FOREIGN") ||
                                 atKw("CHECK") || atKw("DEFAULT");
        p.action = constraints ? AlterTablePlan::AddConstraints : AlterTablePlan::AddColumns;
        do {
            if (atKw("CONSTRAINT") || atKw("PRIMARY") || atKw("UNIQUE") || atKw("FOREIGN") || atKw("CHECK") ||
                atKw("DEFAULT"))
                p.constraints.append(parseTableConstraint());
            else
                p.columns.append(parseColumnDef(&p.constraints));
        } while (acceptType(Token::Comma));
        if (!p.columns.isEmpty())
            p.action = AlterTablePlan::AddColumns;
        return p;
    }
    if (acceptKw("DROP")) {
        if (acceptKw("COLUMN")) {
            p.action = AlterTablePlan::DropColumns;
            do {
                p.names << nameValue(take());
            } while (acceptType(Token::Comma) && !atKw("CONSTRAINT"));
            return p;
        }
        p.action = AlterTablePlan::DropConstraints;
        do {
            acceptKw("CONSTRAINT");
            if (!isNameToken(cur()) && cur().type != Token::Ident)
                syntaxError(cur());
            p.names << nameValue(take());
        } while (acceptType(Token::Comma));
        return p;
    }
    if (acceptKw("ALTER")) {
        expectKw("COLUMN");
        p.action = AlterTablePlan::AlterColumn;
        QList<ConstraintDef> extra;
        p.columns.append(parseColumnDef(&extra));
        // ALTER COLUMN accepts no inline constraints; any that were parsed make it a syntax error.
        if (!extra.isEmpty())
            syntaxError(cur());
        return p;
    }
    if (atKw("CHECK") || atKw("NOCHECK")) {
        p.noCheck = take().is("NOCHECK");
        expectKw("CONSTRAINT");
        do {
            p.names << nameValue(take());
        } while (acceptType(Token::Comma));
        p.action = AlterTablePlan::CheckConstraints;
        return p;
    }
    if (atKw("ENABLE") || atKw("DISABLE"))
        fail(QStringLiteral("Enabling and disabling triggers is not supported by the embedded server."));
    // syntaxError always throws, so no value is returned on this path.
    syntaxError(cur());
}

void Parser::parseDropSyntax(Stmt &s)
{
    if (atKw("INDEX", 1)) {
        parseDropIndex(s);
        s.kind = Stmt::DropIndex;
        return;
    }
    if (atKw("DATABASE", 1)) {
        take();
        take();
        // Each database name is taken without checking its token type.
        do {
            take();
        } while (acceptType(Token::Comma));
        s.kind = Stmt::DropDatabase;
        return;
    }
    QList<ObjName> names;
    parseDrop(s, &names);
    s.kind = Stmt::Drop;
}

// Returns the object kind upper-cased, with PROC reported as PROCEDURE, and appends every
// comma-separated name to names.
QString Parser::parseDrop(const Stmt &s, QList<ObjName> *names)
{
    m_pos = s.begin;
    take();  // DROP
    const QString kind = cur().text.toUpper();
    static const char *const kinds[] = {"TABLE", "VIEW", "PROC", "PROCEDURE", "FUNCTION", "TRIGGER", "DEFAULT",
                                        "RULE"};
    if (!inList(kind, kinds))
        fail(QStringLiteral("DROP %1 is not supported by the embedded server.").arg(kind));
    take();
    do {
        names->append(takeName());
    } while (acceptType(Token::Comma));
    return kind == QLatin1String("PROC") ? QStringLiteral("PROCEDURE") : kind;
}

// Accepts both DROP INDEX i ON t and the dotted form. In the dotted form every part moves up one
// level: dbo.t.i parses as db dbo, owner t, name i, and becomes table t with owner dbo and index
// i.
QList<QPair<ObjName, QString>> Parser::parseDropIndex(const Stmt &s)
{
    m_pos = s.begin;
    take();
    take();
    QList<QPair<ObjName, QString>> out;
    do {
        ObjName n = takeName();
        if (acceptKw("ON")) {
            ObjName t = takeName();
            out.append({t, n.name});
        } else {
            // table.index, possibly owner.table.index
            if (n.owner.isEmpty())
                fail(QStringLiteral("An index name must be given as table.index."));
            ObjName t;
            t.db = n.server;
            t.owner = n.db;
            t.name = n.owner;
            out.append({t, n.name});
        }
    } while (acceptType(Token::Comma));
    return out;
}

// Wraps the range from the current token to the end in a temporary Stmt, so parseGrant can be
// reused to check syntax. Its result is discarded.
void Parser::parseGrantSyntax()
{
    Stmt s;
    s.begin = m_pos;
    s.end = m_end;
    parseGrant(s);
}

GrantPlan Parser::parseGrant(const Stmt &s)
{
    m_pos = s.begin;
    GrantPlan g;
    g.kind = atKw("REVOKE") ? GrantPlan::Revoke : GrantPlan::Grant;
    take();
    // REVOKE GRANT OPTION FOR is accepted and skipped.
    if (g.kind == GrantPlan::Revoke && atKw("GRANT") && atKw("OPTION", 1)) {
        take();
        take();
        expectKw("FOR");
    }
    do {
        if (cur().type != Token::Ident)
            syntaxError(cur());
        QString perm = take().text.toUpper();
        if (perm == QLatin1String("ALL"))
            acceptKw("PRIVILEGES");
        if (perm == QLatin1String("CREATE") || perm == QLatin1String("BACKUP"))
            fail(QStringLiteral("Statement permissions are not supported by the embedded server."));
        static const char *const perms[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "EXECUTE", "EXEC",
                                            "REFERENCES", "ALL"};
        if (!inList(perm, perms))
            syntaxError(m_tok[m_pos - 1]);
        // EXEC is stored as EXECUTE, so both spellings give one permission name.
        if (perm == QLatin1String("EXEC"))
            perm = QStringLiteral("EXECUTE");
        // A column list after a permission is skipped.
        if (cur().type == Token::LParen)
            rawUntilBalanced();
        g.permissions << perm;
    } while (acceptType(Token::Comma));
    expectKw("ON");
    // The OBJECT:: prefix before the object name is skipped.
    if (atKw("OBJECT") && peek(1).isOp("::")) {
        take();
        take();
    }
    g.object = takeName();
    if (cur().type == Token::LParen)
        rawUntilBalanced();
    if (!acceptKw("TO") && !acceptKw("FROM"))
        syntaxError(cur());
    do {
        if (!isNameToken(cur()) && cur().type != Token::Ident)
            syntaxError(cur());
        g.grantees << nameValue(take());
    } while (acceptType(Token::Comma));
    if (acceptKw("WITH")) {
        expectKw("GRANT");
        expectKw("OPTION");
    }
    acceptKw("CASCADE");
    // AS grantor is skipped; a single token is taken as the grantor.
    if (acceptKw("AS"))
        take();
    return g;
}

} // namespace embedded
