/*
 * Executes parsed T-SQL against the session's SQLite database and records what the client sees
 * (messages, result sets, row counts, errors) in one ado::ExecResult. runScript lexes a script and
 * splits it into batches; runBatch parses each batch, and runList and runStmt walk the statements
 * while runStmtBody dispatches each kind to a translator and then to SQLite, the catalogue or a
 * session option. Errors travel as thrown SqlError: runStmt asks endStatement whether an error
 * only ends the statement, and the rest climb to runScript, which may roll the transaction back
 * and goes on with the next batch. Procedures, scalar functions, triggers and dynamic SQL run in
 * nested frames counted by NestGuard, with session options and m_module saved and restored around
 * them. Query results are either collected as whole result sets or streamed row by row to a
 * RowSink.
 */
#include "sampleserver/tsql/Interpreter.h"
#include "sampleserver/tsql/Catalog.h"
#include "sampleserver/tsql/ColumnValues.h"
#include "sampleserver/tsql/ConstraintErrors.h"
#include "sampleserver/tsql/RowLimit.h"
#include "sampleserver/core/ServerErrors.h"
#include "sampleserver/core/SqliteUtil.h"

#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace embedded {

namespace {

// Every error path throws SqlError; a line of 0 means the line is not yet known, and runStmtBody
// fills in the statement's line.
[[noreturn]] void fail(const QString &msg, int line = 0) { throw SqlError{msg, line}; }

// Counts nesting for as long as it lives. The limit is checked before the increment, so the 33rd
// level throws with the count unchanged, and the destructor undoes the increment even when the
// nested body throws.
struct NestGuard {
    Session &s;
    explicit NestGuard(Session &s) : s(s)
    {
        if (s.nestLevel >= 32)
            fail(QStringLiteral("Maximum stored procedure, function, trigger, or view nesting level exceeded (limit "
                                "32)."));
        ++s.nestLevel;
    }
    ~NestGuard() { --s.nestLevel; }
};

// Arguments are used left to right: one per conversion, plus one more before it for a * width.
// Example: "%5d|%-3s" with 42 and "ab" gives "   42|ab ".
QString formatRaiserror(const QString &fmt, const QList<QVariant> &args)
{
    // printf-style: %s %d %i %u %x %X %o %c, with flags and widths, and %% for a percent sign.
    static const QRegularExpression placeholder(QStringLiteral(R"(%([-+ 0#]*)(\d*|\*)(?:\.(\d+|\*))?(h|l|I64)?([sdiuxXoc%]))"));
    QString out;
    int last = 0;
    int argi = 0;
    auto it = placeholder.globalMatch(fmt);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the literal text between the previous placeholder and this one.
        out += fmt.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString conv = m.captured(5);
        // %% writes one percent sign and uses no argument.
        if (conv == QLatin1String("%")) {
            out += QLatin1Char('%');
            continue;
        }
        int width = 0;
        if (m.captured(2) == QLatin1String("*"))
            width = args.value(argi++).toInt();
        else
            width = m.captured(2).toInt();
        const QVariant v = args.value(argi++);
        QString piece;
        // A NULL argument prints as (null), whatever the conversion.
        if (isNullValue(v))
            piece = QStringLiteral("(null)");
        else if (conv == QLatin1String("s"))
            piece = valueText(v);
        else if (conv == QLatin1String("x"))
            piece = QString::number(v.toLongLong(), 16);
        else if (conv == QLatin1String("X"))
            piece = QString::number(v.toLongLong(), 16).toUpper();
        else if (conv == QLatin1String("o"))
            piece = QString::number(v.toLongLong(), 8);
        else if (conv == QLatin1String("c"))
            piece = valueText(v).left(1);
        else
            piece = QString::number(v.toLongLong());
        const bool left = m.captured(1).contains(QLatin1Char('-'));
        // Zero fill applies only to right-aligned output; a - flag overrides 0.
        const QChar fill = m.captured(1).contains(QLatin1Char('0')) && !left ? QLatin1Char('0') : QLatin1Char(' ');
        // The width only pads; a longer piece is never cut.
        if (piece.size() < width)
            piece = left ? piece.leftJustified(width, QLatin1Char(' ')) : piece.rightJustified(width, fill);
        out += piece;
    }
    // Appends the text after the last placeholder.
    out += fmt.mid(last);
    return out;
}

// A type for column values nobody declared, from the values themselves.
TType typeFromValues(const QList<QVariantList> &rows, int col)
{
    // Checked in priority order after the scan. Any text gives VarChar; exact numbers without
    // reals or blobs give Numeric; then blobs give VarBinary, reals give Float, integers give Int
    // or BigInt. Examples: 12 and 'abc' give varchar(3); 1.5 and 2 give float; 3000000000 alone
    // gives bigint; only NULLs give int.
    bool anyInt = false, anyReal = false, anyText = false, anyBlob = false, big = false, anyExact = false;
    int maxLen = 1, maxScale = 0;
    for (const auto &r : rows) {
        // Assumes every row has at least col + 1 values.
        const QVariant &v = r[col];
        Decimal d;
        // Tested first, so an exact number counts toward Numeric and its largest scale, not toward
        // integer or real.
        if (isDecimalValue(v) && decimalFromValue(v, &d)) {
            anyExact = true;
            maxScale = qMax(maxScale, d.scale());
        } else if (isIntegerValue(v)) {
            anyInt = true;
            const qint64 x = v.toLongLong();
            // A single value outside the 32-bit range turns the whole column into BigInt.
            if (x > 2147483647LL || x < -2147483648LL)
                big = true;
        } else if (isRealValue(v)) {
            anyReal = true;
        } else if (isTextValue(v)) {
            anyText = true;
            maxLen = qMax(maxLen, int(v.toString().size()));
        } else if (isBlobValue(v)) {
            anyBlob = true;
            maxLen = qMax(maxLen, int(v.toByteArray().size()));
        }
    }
    // maxLen starts at 1, so a column of empty strings still gets varchar(1); lengths are capped
    // at 8000.
    if (anyText)
        return TType::of(TBase::VarChar, qMin(8000, maxLen));
    if (anyExact && !anyReal && !anyBlob)
        return TType::of(TBase::Numeric, 0, Decimal::kMaxPrecision, qMin(maxScale, Decimal::kMaxPrecision));
    if (anyBlob)
        return TType::of(TBase::VarBinary, qMin(8000, maxLen));
    if (anyReal)
        return TType::of(TBase::Float);
    if (anyInt)
        return TType::of(big ? TBase::BigInt : TBase::Int);
    return TType::of(TBase::Int);
}

} // namespace

// Holds references only; the session and the result must outlive the interpreter.
Interpreter::Interpreter(Session &s, ado::ExecResult &out) : m_s(s), m_out(out) {}

void Interpreter::raise(const QString &message, int severity, int state, int line)
{
    // A user error with number 50000, tagged with the current module. It is recorded without
    // throwing, so the batch goes on after it.
    SqlError e{message};
    e.number = 50000;
    e.severity = severity;
    e.state = state;
    e.line = line;
    e.procedure = m_module;
    recordError(e);
}

void Interpreter::message(const QString &text)
{
    // Kept both in the flat list and as an ordered event, so a client can interleave messages with
    // result sets.
    m_out.messages.append(text);
    ado::ExecEvent ev;
    ev.kind = ado::ExecEvent::Message;
    ev.text = text;
    m_out.events.append(ev);
}

void Interpreter::addSet(ado::ResultSet rs)
{
    const qint64 n = rs.rows.size();
    m_out.sets.append(std::move(rs));
    ado::ExecEvent ev;
    ev.kind = ado::ExecEvent::Rows;
    // The event refers to the set just appended by its index; the row-count event that reportRows
    // adds comes after it.
    ev.set = int(m_out.sets.size()) - 1;
    m_out.events.append(ev);
    reportRows(n);
}

void Interpreter::reportRows(qint64 n)
{
    // NOCOUNT suppresses only this event; rowsAffected and lastRowCount are still set by the
    // callers.
    if (m_s.m_noCount)
        return;
    ado::ExecEvent ev;
    ev.kind = ado::ExecEvent::RowCount;
    ev.count = n;
    m_out.events.append(ev);
}

void Interpreter::recordError(SqlError e)
{
    classifyError(e);
    // Only the first error of the run is kept in m_out.error; later ones appear as events only.
    if (m_out.error.isEmpty())
        m_out.error = e.message;
    ado::ExecEvent ev;
    ev.kind = ado::ExecEvent::Error;
    ev.text = e.message;
    ev.number = e.number;
    ev.severity = e.severity;
    ev.state = e.state;
    ev.procedure = e.procedure;
    ev.line = e.procedure.isEmpty() ? qMax(1, e.line - m_lineBase) : qMax(1, e.line);
    m_out.events.append(ev);
    // runStmt resets lastError to 0 after most statements that succeed.
    m_s.lastError = e.number;
    // For these numbers a terminating message follows the error event.
    if (e.number == 2627 || e.number == 2601 || e.number == 547 || e.number == 515 || e.number == 8152)
        message(QStringLiteral("The statement has been terminated."));
}

// True means the error was recorded here and the statement list goes on; false makes the caller
// rethrow. The checks run in order: inside a function or for command-ending errors, then
// escalation inside a trigger, then escalation under XACT_ABORT, and finally the error's own
// reach.
bool Interpreter::endStatement(SqlError &e)
{
    classifyError(e);
    // In a function the calling statement fails; in a trigger the batch and its transaction go.
    if (m_functionDepth > 0 || endsCommand(e))
        return false;
    if (m_triggerDepth > 0) {
        e.reach = int(ErrorReach::Transaction);
        return false;
    }
    if (m_s.m_xactAbort)
        e.reach = int(ErrorReach::Transaction);
    if (errorReach(e) != ErrorReach::Statement)
        return false;
    m_s.keepIdentities();
    recordError(e);
    return true;
}

void Interpreter::runScript(const QString &script)
{
    QList<Token> toks;
    try {
        toks = lexTsql(script);
    } catch (SqlError &e) {
        // A lexing error stops the whole script before any batch runs; its line counts from the
        // start of the script.
        m_lineBase = 0;
        recordError(e);
        return;
    }
    const QList<Batch> batches = splitBatches(script, toks);
    for (const auto &b : batches) {
        Frame f;
        // Set before the batch runs, so recordError can turn absolute lines into batch-relative
        // ones.
        m_lineBase = b.firstLine - 1;
        try {
            runBatch(script, toks, b, f);
        } catch (SqlError &e) {
            // The batch ends; the script goes on with the next one, as a query analyser does.
            classifyError(e);
            // The rollback happens before the error is recorded, so the error event follows the
            // rollback.
            if (errorReach(e) == ErrorReach::Transaction)
                m_s.rollbackTransaction();
            recordError(e);
            // An error that ends the command also skips the remaining batches.
            if (endsCommand(e))
                return;
        }
    }
}

// Returns a live statement only for exactly one SELECT in a single batch, with optional SET
// options around it. It returns nullptr for several batches, NOEXEC, any other statement kind, a
// second SELECT, SELECT INTO or variable assignment, or a column whose type only the rows could
// decide.
std::shared_ptr<OpenQuery> Interpreter::openQuery(const QString &script, QList<ado::ColumnInfo> *columns)
{
    const QList<Token> toks = lexTsql(script);
    const QList<Batch> batches = splitBatches(script, toks);
    if (batches.size() != 1 || m_s.m_noExec)
        return nullptr;
    const Batch &b = batches.first();
    ParseContext ctx;
    ctx.session = &m_s;
    ctx.quotedIdentifier = m_s.m_quotedIdentifier;
    ctx.ansiNulls = m_s.m_ansiNulls;
    Parser p(script, toks, b.tokBegin, b.tokEnd, ctx);
    const QList<StmtP> stmts = p.parseStatements();
    // One SELECT, with only SET options around it (the grid wraps its queries in "set nocount on … Set RowCount 0").
    const Stmt *select = nullptr;
    QList<StmtP> before, after;
    for (const StmtP &st : stmts) {
        if (st->kind == Stmt::Empty)
            continue;
        if (st->kind == Stmt::SetOption) {
            (select ? after : before).append(st);
            continue;
        }
        if (st->kind != Stmt::Select || select)
            return nullptr;
        select = st.get();
    }
    if (!select)
        return nullptr;
    Frame none;
    if (!before.isEmpty()) {
        // Filled in as runBatch does, before the leading SET options run through runList.
        m_batch.script = script;
        m_batch.begin = b.textBegin;
        m_batch.end = b.textEnd;
        runList(p, before, none);
        // A leading SET NOEXEC ON leaves nothing to open.
        if (m_s.m_noExec)
            return nullptr;
    }
    const Translated t = p.translateSelect(*select);
    if (!t.into.isEmpty() || !t.assignVars.isEmpty())
        return nullptr;
    auto query = std::make_shared<OpenQuery>();
    query->statement = std::make_unique<SqlStatement>(m_s.db(), t.sql);
    query->statement->bindAll(binds(t, none));
    QStringList names;
    describeColumns(*query->statement, t, &names, &query->types);
    for (int i = 0; i < query->types.size(); ++i) {
        // Columns must be described before any row is read, so a type that depends on the values
        // refuses the open query.
        if (!query->types[i].known())
            return nullptr;
        columns->append(query->types[i].columnInfo(names[i]));
    }
    // The limit is taken from ROWCOUNT as it stands once the leading options have run.
    query->limit = m_s.m_rowCount;
    // Options set after the SELECT only touch later statements: the open query keeps the limit it took.
    if (!after.isEmpty())
        runList(p, after, none);
    // Clears lastError as any successful statement would.
    m_s.lastError = 0;
    return query;
}

void Interpreter::runDynamic(const QString &sql, Frame &frame)
{
    const QList<Token> toks = lexTsql(sql);
    const QList<Batch> batches = splitBatches(sql, toks);
    // The outer batch text is restored afterwards, so a later CREATE statement in the outer batch
    // still stores its own batch text.
    const BatchText saved = m_batch;
    for (const auto &b : batches)
        runBatch(sql, toks, b, frame);
    m_batch = saved;
}

void Interpreter::runBatch(const QString &script, const QList<Token> &toks, const Batch &b, Frame &frame)
{
    // The parser starts from the current QUOTED_IDENTIFIER and ANSI_NULLS settings and the types
    // of variables already in the frame.
    ParseContext ctx;
    ctx.session = &m_s;
    ctx.quotedIdentifier = m_s.m_quotedIdentifier;
    ctx.ansiNulls = m_s.m_ansiNulls;
    ctx.frameDepth = frame.depth;
    for (auto it = frame.vars.cbegin(); it != frame.vars.cend(); ++it)
        ctx.varTypes.insert(it.key(), it.value().type);
    Parser p(script, toks, b.tokBegin, b.tokEnd, ctx);
    const QList<StmtP> stmts = p.parseStatements();
    m_batch.script = script;
    m_batch.begin = b.textBegin;
    m_batch.end = b.textEnd;
    try {
        // A GOTO whose label no enclosing list holds fails here.
        unresolvedGoto(runList(p, stmts, frame));
    } catch (...) {
        // Only the outermost frame (depth 0) drops its table variables here, on success and on a
        // throw alike; nested frames are cleaned up by whoever created them.
        if (frame.depth == 0)
            dropTableVariables(frame);
        throw;
    }
    if (frame.depth == 0)
        dropTableVariables(frame);
}

void Interpreter::dropTableVariables(Frame &f)
{
    // Each table variable is a temp table; a failed drop is swallowed so that cleanup never hides
    // the error being thrown.
    for (auto it = f.vars.begin(); it != f.vars.end(); ++it) {
        if (it.value().isTable) {
            try {
                m_s.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(sqlIdent(it.value().tableName)));
            } catch (const SqlError &) {
            }
        }
    }
}

Interpreter::Flow Interpreter::runList(Parser &p, const QList<StmtP> &list, Frame &f)
{
    for (int i = 0; i < list.size(); ++i) {
        const Flow fl = runStmt(p, *list[i], f);
        // Only this list is searched for the label; if found, execution resumes after it, even
        // backwards. Example: [A, GOTO L, B, LABEL L, C] runs A, then C.
        if (fl == Flow::Goto) {
            // Go on after the label when this list holds it; else an enclosing list may.
            int at = -1;
            for (int k = 0; k < list.size() && at < 0; ++k)
                if (list[k]->kind == Stmt::Label && list[k]->text == m_goto)
                    at = k;
            if (at < 0)
                return fl;
            i = at;
            continue;
        }
        // Break, Continue and Return go up to the enclosing WHILE or to the module's caller.
        if (fl != Flow::Normal)
            return fl;
    }
    return Flow::Normal;
}

void Interpreter::unresolvedGoto(Flow fl)
{
    if (fl == Flow::Goto)
        fail(QStringLiteral("A GOTO into a statement block is not supported by the embedded server."));
}

void Interpreter::waitFor(const QString &kind, const QVariant &when)
{
    // Accepts h:m, h:m:s or h:m:s.fff, optionally after a date. DELAY waits for that long; TIME
    // waits until that time of day, on the next day if it has passed.
    static const QRegularExpression form(QStringLiteral(R"(^(?:\d{4}-\d{2}-\d{2}[ T])?(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3}))?)?$)"));
    const auto m = form.match(valueText(when).trimmed());
    if (isNullValue(when) || !m.hasMatch() || m.captured(1).toInt() > 23 || m.captured(2).toInt() > 59 ||
        m.captured(3).toInt() > 59)
        fail(QStringLiteral("Conversion failed when converting date and/or time from character string."));
    // Fractions are padded on the right, so ".5" is 500 ms and ".05" is 50 ms.
    const qint64 ms = ((m.captured(1).toInt() * 60LL + m.captured(2).toInt()) * 60 + m.captured(3).toInt()) * 1000 +
                      m.captured(4).leftJustified(3, QLatin1Char('0')).toInt();
    qint64 wait = ms;
    if (kind == QLatin1String("TIME")) {
        const qint64 now = QTime::currentTime().msecsSinceStartOfDay();
        // Example: TIME '01:00' at 23:00 gives 3600000 + 86400000 - 82800000 = 7200000 ms, two
        // hours.
        wait = ms >= now ? ms - now : ms + 86400000LL - now;
    }
    // In short steps, so that a timeout or a cancel ends the wait.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < wait) {
        m_s.checkInterrupt();
        // Sleeps at most 20 ms per step so checkInterrupt runs often; the +1 keeps the last sleep
        // at 1 ms or more.
        QThread::msleep(quint64(qMin<qint64>(20, wait - timer.elapsed() + 1)));
    }
}

QList<QVariant> Interpreter::binds(const Translated &t, Frame &f)
{
    QList<QVariant> out;
    // Values come in the order of t.params; @@ names are read from the session, and any other name
    // must exist in the frame.
    for (const auto &name : t.params) {
        if (name.startsWith(QLatin1String("@@"))) {
            out << m_s.sysVariable(name);
            continue;
        }
        const auto it = f.vars.find(name);
        if (it == f.vars.end())
            fail(QStringLiteral("Must declare the variable '%1'.").arg(name));
        out << it.value().value;
    }
    return out;
}

QVariant Interpreter::evalScalar(const Translated &t, Frame &f, TType *type)
{
    SqlStatement st(m_s.db(), t.sql);
    st.bindAll(binds(t, f));
    QVariant v;
    // Only the first column of the first row is used; no row leaves v invalid, which reads as
    // NULL.
    if (st.step())
        v = st.value(0);
    if (type)
        *type = t.cols.isEmpty() ? TType() : t.cols.first().type;
    return v;
}

void Interpreter::assign(Frame &f, const QString &var, const QVariant &value, const TType &source)
{
    auto it = f.vars.find(var);
    if (it == f.vars.end())
        fail(QStringLiteral("Must declare the variable '%1'.").arg(var));
    if (it->isTable)
        fail(QStringLiteral("A table variable cannot be assigned."));
    QVariant out;
    QString err;
    // The value is converted to the variable's declared type before it is stored; the conversion
    // error text is thrown as is.
    if (!convertValue(value, it->type, 0, &out, &err, false, source))
        fail(err);
    it->value = out;
}

void Interpreter::prepareOnly(const QString &sql)
{
    try {
        // Compiles the statement without running it; this is used under NOEXEC to catch errors
        // early.
        SqlStatement st(m_s.db(), sql);
    } catch (const SqlError &e) {
        // Temporary tables made by statements that did not run are not an error at compile time.
        if (!e.message.contains(QLatin1String("'#")) && !e.message.contains(QLatin1String("'@")))
            throw;
    }
}

Interpreter::Flow Interpreter::runStmt(Parser &p, const Stmt &s, Frame &f)
{
    try {
        const Flow fl = runStmtBody(p, s, f);
        // These kinds keep lastError as whatever they ran left it; every other successful
        // statement resets it to 0.
        switch (s.kind) {
        case Stmt::Declare: case Stmt::Block: case Stmt::If: case Stmt::While: case Stmt::Empty: case Stmt::Break:
        case Stmt::Continue: case Stmt::Return: case Stmt::RaisError: case Stmt::Exec: case Stmt::ExecString:
            break;
        default:
            m_s.lastError = 0;
        }
        return fl;
    } catch (SqlError &e) {
        if (!endStatement(e))
            throw;
        // An error endStatement absorbed lets the list go on with the next statement.
        return Flow::Normal;
    }
}

Interpreter::Flow Interpreter::runStmtBody(Parser &p, const Stmt &s, Frame &f)
{
    m_s.checkInterrupt();
    // Taken once, so a statement is judged by the NOEXEC setting in force when it starts. Under
    // NOEXEC most kinds are still parsed or translated but not run.
    const bool noExec = m_s.m_noExec;
    try {
        switch (s.kind) {
        case Stmt::Empty:
            return Flow::Normal;
        case Stmt::Select:
            runSelect(p, s, f);
            return Flow::Normal;
        case Stmt::Insert:
        case Stmt::Update:
        case Stmt::Delete:
            runDml(p, s, f);
            return Flow::Normal;
        case Stmt::SetVar: {
            QString var;
            const Translated t = p.translateSetVar(s, &var);
            if (noExec) {
                prepareOnly(t.sql);
                return Flow::Normal;
            }
            TType type;
            const QVariant v = evalScalar(t, f, &type);
            assign(f, var, v, type);
            // SET @var reports one row.
            m_s.lastRowCount = 1;
            return Flow::Normal;
        }
        case Stmt::SetOption:
            setOption(p.words(s), f);
            m_s.lastRowCount = 0;
            return Flow::Normal;
        case Stmt::Declare:
            declare(p, s, f);
            return Flow::Normal;
        case Stmt::If: {
            if (noExec) {
                // Under NOEXEC both branches are compiled and neither condition is evaluated.
                for (const auto &c : s.children)
                    runStmt(p, *c, f);
                return Flow::Normal;
            }
            const Translated t = p.translateCondition(s.condBegin, s.condEnd);
            // The condition is true for any nonzero value; NULL converts to 0 and counts as false.
            const bool yes = evalScalar(t, f).toLongLong() != 0;
            m_s.lastError = 0;
            if (yes)
                return runStmt(p, *s.children[0], f);
            if (s.children.size() > 1)
                return runStmt(p, *s.children[1], f);
            return Flow::Normal;
        }
        case Stmt::While: {
            if (noExec)
                return runStmt(p, *s.children[0], f);
            const Translated t = p.translateCondition(s.condBegin, s.condEnd);
            while (true) {
                m_s.checkInterrupt();
                const bool yes = evalScalar(t, f).toLongLong() != 0;
                m_s.lastError = 0;
                if (!yes)
                    break;
                const Flow fl = runStmt(p, *s.children[0], f);
                if (fl == Flow::Break)
                    break;
                // Continue needs no handling: the loop simply evaluates the condition again.
                if (fl == Flow::Return || fl == Flow::Goto)
                    return fl;
            }
            return Flow::Normal;
        }
        case Stmt::Block:
            return runList(p, s.children, f);
        case Stmt::Break:
            return noExec ? Flow::Normal : Flow::Break;
        case Stmt::Continue:
            return noExec ? Flow::Normal : Flow::Continue;
        case Stmt::Return: {
            if (noExec)
                return Flow::Normal;
            // A RETURN without an expression leaves hasReturn false, so procedures report 0 and
            // functions fail.
            if (s.condEnd > s.condBegin) {
                const Translated t = p.translateExpression(s.condBegin, s.condEnd);
                TType type;
                f.returnValue = evalScalar(t, f, &type);
                f.hasReturn = true;
            }
            return Flow::Return;
        }
        case Stmt::Print: {
            const Translated t = p.translateExpression(s.condBegin, s.condEnd);
            if (noExec)
                return Flow::Normal;
            TType type;
            const QVariant v = evalScalar(t, f, &type);
            QString text;
            QVariant conv;
            QString err;
            // NULL prints an empty line; values that cannot become varchar(8000) fall back to
            // valueText.
            if (isNullValue(v))
                text = QString();
            else if (convertValue(v, TType::of(TBase::VarChar, 8000), 0, &conv, &err, false, type))
                text = conv.toString();
            else
                text = valueText(v);
            message(text);
            m_s.lastRowCount = 0;
            return Flow::Normal;
        }
        case Stmt::RaisError:
            if (!noExec)
                raisError(p, s, f);
            return Flow::Normal;
        case Stmt::Exec:
            if (!noExec)
                execProcedureStmt(p, s, f);
            return Flow::Normal;
        case Stmt::ExecString: {
            // translateList takes a non-const statement, so it works on a copy.
            Stmt tmp = s;
            const QList<Translated> parts = p.translateList(tmp, 0);
            if (noExec)
                return Flow::Normal;
            const QVariant v = evalScalar(parts.first(), f);
            Frame df;
            // Dynamic SQL gets a fresh frame one level deeper: the caller's variables are not
            // visible, and its table variables are dropped right after.
            df.depth = f.depth + 1;
            NestGuard nest(m_s);
            runDynamic(valueText(v), df);
            dropTableVariables(df);
            return Flow::Normal;
        }
        case Stmt::Use: {
            const QStringList w = p.words(s, false);
            if (noExec)
                return Flow::Normal;
            // USE is allowed only at the top level of a batch.
            if (f.depth > 0 || m_triggerDepth > 0 || m_functionDepth > 0)
                fail(QStringLiteral("a USE database statement is not allowed in a procedure, function or trigger."));
            const QString err = m_s.useDatabase(w.value(1));
            if (!err.isEmpty())
                fail(err);
            m_s.lastRowCount = 0;
            return Flow::Normal;
        }
        case Stmt::BeginTran:
        case Stmt::CommitTran:
        case Stmt::RollbackTran:
        case Stmt::SaveTran:
            if (!noExec)
                transaction(s, p.words(s));
            return Flow::Normal;
        case Stmt::CreateTable: {
            const TableDef def = p.parseCreateTable(s);
            if (!noExec)
                catalog::createTable(m_s, def);
            return Flow::Normal;
        }
        case Stmt::CreateIndex: {
            const IndexDef def = p.parseCreateIndex(s);
            if (!noExec)
                catalog::createIndex(m_s, def);
            return Flow::Normal;
        }
        case Stmt::CreateModule: {
            const ModuleDef def = p.parseModule(s);
            if (!noExec)
                catalog::storeModule(m_s, p, def, m_batch.script.mid(m_batch.begin, m_batch.end - m_batch.begin),
                                     m_batch.begin);
            return Flow::Normal;
        }
        case Stmt::AlterTable: {
            const AlterTablePlan plan = p.parseAlterTable(s);
            if (!noExec)
                catalog::alterTable(m_s, plan);
            return Flow::Normal;
        }
        case Stmt::Drop: {
            QList<ObjName> names;
            const QString kind = p.parseDrop(s, &names);
            if (!noExec)
                catalog::dropObjects(m_s, kind, names);
            return Flow::Normal;
        }
        case Stmt::DropIndex: {
            const auto list = p.parseDropIndex(s);
            if (!noExec)
                for (const auto &x : list)
                    catalog::dropIndex(m_s, x.first, x.second);
            return Flow::Normal;
        }
        case Stmt::Truncate: {
            int next = 0;
            // The table name starts two tokens after the start of the statement.
            const ObjName n = p.parseNameAt(s.begin + 2, &next);
            if (!noExec)
                catalog::truncateTable(m_s, n);
            return Flow::Normal;
        }
        case Stmt::Grant: {
            const GrantPlan g = p.parseGrant(s);
            if (!noExec)
                catalog::grant(m_s, g);
            return Flow::Normal;
        }
        case Stmt::CreateDatabase: {
            const QStringList w = p.words(s, false);
            if (!noExec)
                catalog::createDatabase(m_s, w.value(2));
            return Flow::Normal;
        }
        case Stmt::DropDatabase: {
            const QStringList w = p.words(s, false);
            if (!noExec)
                for (int i = 2; i < w.size(); ++i)
                    if (w[i] != QLatin1String(","))
                        catalog::dropDatabase(m_s, w[i]);
            return Flow::Normal;
        }
        case Stmt::Label:
            return Flow::Normal;
        case Stmt::Goto:
            if (noExec)
                return Flow::Normal;
            // runList resolves the label by name from m_goto.
            m_goto = s.text;
            return Flow::Goto;
        case Stmt::WaitFor: {
            const Translated t = p.translateExpression(s.condBegin, s.condEnd);
            if (!noExec)
                waitFor(s.text, evalScalar(t, f));
            return Flow::Normal;
        }
        case Stmt::Unsupported:
            fail(s.text);
        }
    } catch (SqlError &e) {
        // Only the innermost statement sets the line and module; enclosing statements rethrow the
        // error untouched.
        if (!e.placed) {
            if (e.line == 0)
                e.line = s.line;
            e.procedure = m_module;
            e.placed = true;
        }
        throw;
    }
    return Flow::Normal;
}

void Interpreter::setOption(const QStringList &w, Frame &f)
{
    // w: SET, option words…, value
    const QString opt = w.value(1);
    const QString last = w.last();
    if (opt == QLatin1String("ROWCOUNT")) {
        // A negative number arrives as two words: SET ROWCOUNT -5 joins "-" and "5", and the
        // negative value is clamped to 0, meaning no limit.
        const QString v = w.size() > 3 ? w[2] + w[3] : w.value(2);
        qint64 n = 0;
        if (v.startsWith(QLatin1Char('@'))) {
            // Variables are looked up by lower-cased name.
            const auto it = f.vars.find(v.toLower());
            if (it == f.vars.end())
                fail(QStringLiteral("Must declare the variable '%1'.").arg(v));
            n = isNullValue(it->value) ? 0 : it->value.toLongLong();
        } else {
            n = v.toLongLong();
        }
        m_s.m_rowCount = n < 0 ? 0 : n;
        return;
    }
    if (opt == QLatin1String("IDENTITY_INSERT")) {
        // SET IDENTITY_INSERT name ON|OFF; the name may have several parts.
        QString table;
        // The last word before ON/OFF that is not a dot is the table, so SET IDENTITY_INSERT
        // db.dbo.T ON names T.
        for (int i = 2; i < w.size() - 1; ++i)
            if (w[i] != QLatin1String("."))
                table = w[i];
        // # tables are not checked against the catalogue.
        const ObjectRow o = table.startsWith(QLatin1Char('#')) ? ObjectRow{} : m_s.objectByName(table);
        if (!table.startsWith(QLatin1Char('#')) && (!o.valid() || o.xtype != QLatin1String("U")))
            fail(QStringLiteral("Cannot find the object '%1' because it does not exist or you do not have "
                                "permissions.").arg(table));
        // Any last word other than ON turns the option off; table names are kept lower-cased.
        if (last == QLatin1String("ON"))
            m_s.m_identityInsert.insert(table.toLower());
        else
            m_s.m_identityInsert.remove(table.toLower());
        return;
    }
    // These options are accepted and have no effect.
    static const QStringList ignoredValues = {QStringLiteral("TEXTSIZE"), QStringLiteral("LOCK_TIMEOUT"),
                                              QStringLiteral("DEADLOCK_PRIORITY"), QStringLiteral("QUERY_GOVERNOR_COST_LIMIT"),
                                              QStringLiteral("CONTEXT_INFO"), QStringLiteral("TRANSACTION")};
    if (ignoredValues.contains(opt))
        return;
    if (opt == QLatin1String("DATEFIRST")) {
        if (w.value(2) != QLatin1String("7"))
            fail(QStringLiteral("Only SET DATEFIRST 7 is supported by the embedded server."));
        return;
    }
    if (opt == QLatin1String("DATEFORMAT")) {
        if (w.value(2).compare(QLatin1String("mdy"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("Only SET DATEFORMAT mdy is supported by the embedded server."));
        return;
    }
    if (opt == QLatin1String("LANGUAGE")) {
        const QString l = w.value(2).toLower();
        if (l != QLatin1String("us_english") && l != QLatin1String("english"))
            fail(QStringLiteral("Only the us_english language is supported by the embedded server."));
        return;
    }
    // The remaining form is SET a, b, … ON|OFF: every listed option gets the same value, and
    // option names not checked below are ignored.
    const bool on = last == QLatin1String("ON");
    for (int i = 1; i < w.size() - 1; ++i) {
        const QString o = w[i];
        if (o == QLatin1String(","))
            continue;
        if (o == QLatin1String("NOCOUNT"))
            m_s.m_noCount = on;
        else if (o == QLatin1String("XACT_ABORT"))
            m_s.m_xactAbort = on;
        else if (o == QLatin1String("ANSI_NULLS"))
            m_s.m_ansiNulls = on;
        else if (o == QLatin1String("QUOTED_IDENTIFIER"))
            m_s.m_quotedIdentifier = on;
        else if (o == QLatin1String("NOEXEC") || o == QLatin1String("PARSEONLY"))
            m_s.m_noExec = on;
        else if (o == QLatin1String("IMPLICIT_TRANSACTIONS") && on)
            fail(QStringLiteral("SET IMPLICIT_TRANSACTIONS ON is not supported by the embedded server."));
        else if (o == QLatin1String("CONCAT_NULL_YIELDS_NULL") && !on)
            fail(QStringLiteral("SET CONCAT_NULL_YIELDS_NULL OFF is not supported by the embedded server."));
        else if (o == QLatin1String("FMTONLY") && on)
            fail(QStringLiteral("SET FMTONLY ON is not supported by the embedded server."));
        else if ((o.startsWith(QLatin1String("SHOWPLAN")) || o == QLatin1String("STATISTICS")) && on)
            fail(QStringLiteral("SET %1 ON is not supported by the embedded server.").arg(o));
    }
}

void Interpreter::transaction(const Stmt &s, const QStringList &w)
{
    QString name;
    // A name is present only when the statement has at least three words, and it is then the last
    // one.
    if (w.size() >= 3)
        name = w.last();
    switch (s.kind) {
    case Stmt::BeginTran:
        // Nesting is counted in tranCount. Only the outermost BEGIN opens the savepoint, and only
        // the COMMIT that brings the count to 0 releases it: BEGIN, BEGIN, COMMIT releases
        // nothing; the second COMMIT releases it.
        if (m_s.tranCount == 0)
            m_s.exec(QStringLiteral("SAVEPOINT \"__tran\""));
        ++m_s.tranCount;
        m_s.lastRowCount = 0;
        return;
    case Stmt::CommitTran:
        if (m_s.tranCount == 0)
            fail(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
        --m_s.tranCount;
        if (m_s.tranCount == 0)
            m_s.exec(QStringLiteral("RELEASE \"__tran\""));
        m_s.lastRowCount = 0;
        return;
    case Stmt::SaveTran:
        if (m_s.tranCount == 0)
            fail(QStringLiteral("The SAVE TRANSACTION request has no corresponding BEGIN TRANSACTION."));
        // SAVE TRAN X becomes savepoint sp_x; names are compared in lower case.
        m_s.exec(QStringLiteral("SAVEPOINT %1").arg(sqlIdent(QStringLiteral("sp_") + name.toLower())));
        m_s.m_savepoints.insert(name.toLower());
        return;
    case Stmt::RollbackTran:
        // Rolling back to a known savepoint undoes part of the work and leaves tranCount
        // unchanged.
        if (!name.isEmpty() && m_s.m_savepoints.contains(name.toLower()) && m_s.tranCount > 0) {
            m_s.exec(QStringLiteral("ROLLBACK TO %1").arg(sqlIdent(QStringLiteral("sp_") + name.toLower())));
            m_s.keepIdentities();
            return;
        }
        // Inside a trigger a ROLLBACK is allowed even when the count is 0.
        if (m_s.tranCount == 0 && m_triggerDepth == 0)
            fail(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
        m_s.rollbackTransaction();
        m_s.lastRowCount = 0;
        // After rolling back inside a trigger, the throw aborts the batch.
        if (m_triggerDepth > 0)
            fail(QStringLiteral("The transaction ended in the trigger. The batch has been aborted."));
        return;
    default:
        return;
    }
}

void Interpreter::declare(Parser &p, const Stmt &s, Frame &f)
{
    const QList<DeclareItem> items = p.translateDeclare(s);
    for (const auto &item : items) {
        Variable v;
        v.type = item.type;
        if (item.isTable) {
            v.isTable = true;
            // The temp table is named "<name>~<depth>", so variables of the same name in nested
            // frames do not collide.
            v.tableName = QStringLiteral("%1~%2").arg(item.name).arg(f.depth);
            if (!m_s.m_noExec) {
                TableDef def = item.table;
                def.name.name = v.tableName;
                // Any leftover table of that name is dropped before it is created again.
                m_s.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(sqlIdent(v.tableName)));
                catalog::createTemporaryTable(m_s, def, v.tableName);
            }
        }
        f.vars.insert(item.name, v);
        // The initializer is evaluated after the variable is inserted, against the same frame.
        if (item.hasInit && !m_s.m_noExec) {
            TType type = item.init.cols.isEmpty() ? TType() : item.init.cols.first().type;
            assign(f, item.name, evalScalar(item.init, f), type);
        }
    }
}

void Interpreter::raisError(Parser &p, const Stmt &s, Frame &f)
{
    const QList<Translated> parts = p.translateList(s, 0);
    QList<QVariant> values;
    for (const auto &t : parts)
        values << evalScalar(t, f);
    // Values are message, severity, state, then the format arguments.
    if (values.size() < 3)
        fail(QStringLiteral("RAISERROR needs a message, a severity and a state."));
    QString msg;
    // A numeric message id gets fixed text, since no message catalogue is used.
    if (isIntegerValue(values[0]))
        msg = QStringLiteral("Error %1 has no message text on the embedded server.").arg(values[0].toLongLong());
    else
        msg = formatRaiserror(valueText(values[0]), values.mid(3));
    const int severity = values[1].toInt();
    // Severity 10 or lower is a plain message; 20 or higher is thrown like any error; 11 to 19 is
    // recorded through raise and execution continues.
    if (severity <= 10) {
        message(msg);
        return;
    }
    if (severity >= 20)
        fail(msg);
    raise(msg, severity, values[2].toInt(), s.line);
}

// ---------------------------------------------------------------------------------------------------------
// Queries

QVariant Interpreter::outputValue(const QVariant &raw, const TType &t)
{
    // Converts one raw SQLite value into the value the client gets for column type t. An exact
    // number in a column that is not exact becomes a number for numeric types, or text otherwise,
    // and is converted again.
    if (isNullValue(raw))
        return QVariant();
    if (isDecimalValue(raw) && !t.isExactNumeric()) {
        // An exact number in a column of another type: the number, or its text.
        QVariant n;
        if (t.isNumeric() && numberFromText(raw.toString(), &n))
            return outputValue(n, t);
        return outputValue(QVariant(valueText(raw)), t);
    }
    switch (t.base) {
    case TBase::Bit:
        // Text is false only when it is "0" after trimming; numbers are true when nonzero.
        return QVariant(isTextValue(raw) ? raw.toString().trimmed() != QLatin1String("0") : raw.toDouble() != 0.0);
    case TBase::TinyInt: case TBase::SmallInt: case TBase::Int:
        if (isIntegerValue(raw))
            return QVariant(int(raw.toLongLong()));
        if (isRealValue(raw))
            return QVariant(int(raw.toDouble()));
        return raw;
    case TBase::BigInt:
        if (isIntegerValue(raw) || isRealValue(raw))
            return QVariant(qlonglong(raw.toDouble() == double(raw.toLongLong()) ? raw.toLongLong() : qint64(raw.toDouble())));
        return raw;
    case TBase::Decimal: case TBase::Numeric: case TBase::Money: case TBase::SmallMoney: {
        // Exact numbers reach the caller as their full text, every digit and the type's scale kept.
        Decimal d;
        if (!decimalFromValue(raw, &d))
            return raw;
        // Money types keep 4 decimal places and others their declared scale, so 1.5 in
        // decimal(10,2) is rescaled to 2 places.
        d.rescale(t.base == TBase::Money || t.base == TBase::SmallMoney ? 4 : t.scale);
        return Decimal::toVariant(d);
    }
    case TBase::Float: case TBase::Real:
        if (isIntegerValue(raw) || isRealValue(raw))
            return QVariant(raw.toDouble());
        return raw;
    case TBase::DateTime: case TBase::SmallDateTime: {
        QDateTime dt;
        if (dateTimeFromValue(raw, &dt))
            return QVariant(QDateTime(dt.date(), dt.time()));
        return raw;
    }
    case TBase::UniqueIdentifier:
        // Sent wrapped in braces and in upper case.
        return QVariant(QLatin1Char('{') + valueText(raw).toUpper() + QLatin1Char('}'));
    case TBase::Binary: case TBase::VarBinary: case TBase::Image: case TBase::Timestamp:
        // Text in a binary column is sent as its UTF-8 bytes.
        if (isTextValue(raw))
            return QVariant(raw.toString().toUtf8());
        return raw;
    case TBase::Char: case TBase::VarChar: case TBase::Text: case TBase::NChar: case TBase::NVarChar:
    case TBase::NText:
        if (isTextValue(raw))
            return raw;
        return QVariant(valueText(raw));
    default:
        if (isRealValue(raw)) {
            // Values without a declared type: drop the noise of binary fractions.
            const double d = raw.toDouble();
            // Rounding to 15 significant digits turns 0.30000000000000004 into 0.3.
            return QVariant(QString::number(d, 'g', 15).toDouble());
        }
        return raw;
    }
}

ado::ResultSet Interpreter::toResultSet(const QueryRows &q)
{
    // A value that does not fit the integer type of its column is an overflow, as SQL Server reports it.
    for (int i = 0; i < q.types.size(); ++i) {
        const TBase b = q.types[i].base;
        if (b != TBase::Int && b != TBase::SmallInt && b != TBase::TinyInt)
            continue;
        const qint64 lo = b == TBase::Int ? -2147483648LL : b == TBase::SmallInt ? -32768 : 0;
        const qint64 hi = b == TBase::Int ? 2147483647LL : b == TBase::SmallInt ? 32767 : 255;
        for (const auto &r : q.rows)
            if (isIntegerValue(r[i]) && (r[i].toLongLong() < lo || r[i].toLongLong() > hi))
                throw SqlError{QStringLiteral("Arithmetic overflow error converting expression to data type %1.")
                                   .arg(q.types[i].typeName()), 0};
    }
    ado::ResultSet rs;
    for (int i = 0; i < q.names.size(); ++i)
        rs.columns.append(q.types[i].columnInfo(q.names[i]));
    rs.rows.reserve(q.rows.size());
    for (const auto &r : q.rows) {
        QVariantList out;
        out.reserve(r.size());
        for (int i = 0; i < r.size(); ++i)
            out.append(outputValue(r[i], q.types[i]));
        rs.rows.append(out);
    }
    return rs;
}

void Interpreter::addResult(const QStringList &names, const QList<TType> &types, const QList<QVariantList> &rows)
{
    QueryRows q;
    q.names = names;
    q.types = types;
    q.rows = rows;
    addSet(toResultSet(q));
}

// Each column's type comes from the first source that knows it. In order: the translator's column
// list by position (no *), or by name (with *); then the declared columns of the * sources,
// skipping sql_variant; then the column of the SQLite origin table; and last the parsed declared
// type.
void Interpreter::describeColumns(SqlStatement &st, const Translated &t, QStringList *names, QList<TType> *types)
{
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i) {
        QString name = st.columnName(i);
        // Generated __noname columns are reported without a name.
        if (name.startsWith(QLatin1String("__noname")))
            name.clear();
        names->append(name);
        TType type;
        if (!t.hasStar && i < t.cols.size()) {
            type = t.cols[i].type;
        } else if (t.hasStar && !name.isEmpty()) {
            for (const auto &c : t.cols)
                if (!c.star && c.name.compare(name, Qt::CaseInsensitive) == 0)
                    type = c.type;
        }
        if (!type.known() && t.hasStar && !name.isEmpty()) {
            // A column a * brought from a view keeps the type the view declared.
            for (const auto &src : t.starTables) {
                for (const auto &c : m_s.tableColumns(src.first, src.second))
                    if (c.name.compare(name, Qt::CaseInsensitive) == 0 && c.type.base != TBase::SqlVariant) {
                        type = c.type;
                        break;
                    }
                if (type.known())
                    break;
            }
        }
        if (!type.known()) {
            const QString table = st.originTable(i);
            if (!table.isEmpty()) {
                const QString column = st.originColumn(i);
                for (const auto &c : m_s.tableColumns(st.originDatabase(i), table))
                    if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                        type = c.type;
            }
        }
        if (!type.known())
            type = TType::parse(st.declType(i));
        types->append(type);
    }
}

QueryRows Interpreter::runQuery(SqlStatement &st, const Translated &t, qint64 limit)
{
    QueryRows q;
    const int n = st.columnCount();
    describeColumns(st, t, &q.names, &q.types);
    QList<bool> known;
    for (const TType &type : q.types)
        known << type.known();
    qint64 count = 0;
    while ((limit <= 0 || count < limit) && st.step()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(st.value(i));
        q.rows.append(row);
        ++count;
        // Interrupts are checked once every 1024 rows.
        if ((count & 1023) == 0)
            m_s.checkInterrupt();
    }
    for (int i = 0; i < n; ++i)
        if (!known[i])
            q.types[i] = typeFromValues(q.rows, i);
    return q;
}

qint64 Interpreter::sendQuery(SqlStatement &st, const Translated &t, qint64 limit)
{
    QStringList names;
    QList<TType> types;
    describeColumns(st, t, &names, &types);
    if (!std::all_of(types.cbegin(), types.cend(), [](const TType &type) { return type.known(); })) {
        // A type the values decide needs every row before the first can be converted.
        QueryRows q = runQuery(st, t, limit);
        ado::ResultSet rs = toResultSet(q);
        const qint64 n = rs.rows.size();
        addSet(std::move(rs));
        return n;
    }
    const int n = int(types.size());
    ado::ResultSet rs;
    for (int i = 0; i < n; ++i)
        rs.columns.append(types[i].columnInfo(names[i]));
    ado::RowSink *sink = m_sink;
    // With a sink, the set is registered with its columns only, and its event is added before any
    // row arrives.
    if (sink) {
        m_out.sets.append(rs);
        ado::ExecEvent ev;
        ev.kind = ado::ExecEvent::Rows;
        ev.set = int(m_out.sets.size()) - 1;
        m_out.events.append(ev);
        sink->beginSet(m_out);
    }
    qint64 count = 0;
    try {
        QVariantList row;
        // A sink takes typed cells: no QVariant per value on the way to a writer.
        std::vector<ado::Cell> cells(sink ? size_t(n) : 0);
        while ((limit <= 0 || count < limit) && st.step()) {
            if (sink) {
                for (int i = 0; i < n; ++i)
                    ColumnOutputCell(st.handle(), i, types[i], &cells[size_t(i)]);
                sink->rowCells(cells.data(), n);
            } else {
                row.reserve(n);
                for (int i = 0; i < n; ++i)
                    row.append(ColumnOutputValue(st.handle(), i, types[i]));
                rs.rows.append(std::move(row));
                // Gives a valid empty list after the move, so the next row starts clean.
                row = QVariantList();
            }
            ++count;
            if ((count & 1023) == 0)
                m_s.checkInterrupt();
        }
    } catch (...) {
        // The sink is told the set failed before the error goes on.
        if (sink)
            sink->failSet();
        throw;
    }
    if (sink) {
        sink->endSet();
        // With a sink, addSet is not called, so the row count is reported here.
        reportRows(count);
    } else {
        addSet(std::move(rs));
    }
    return count;
}

void Interpreter::runSelect(Parser &p, const Stmt &s, Frame &f)
{
    const Translated t = p.translateSelect(s);
    if (m_s.m_noExec) {
        prepareOnly(t.sql);
        return;
    }
    if (!t.into.isEmpty()) {
        selectInto(t, f);
        return;
    }
    // Inside a function only SELECTs that assign variables are allowed.
    if (m_functionDepth > 0 && t.assignVars.isEmpty())
        fail(QStringLiteral("Select statements included within a function cannot return data to a client."));
    SqlStatement st(m_s.db(), t.sql);
    st.bindAll(binds(t, f));
    if (!t.assignVars.isEmpty()) {
        qint64 rows = 0;
        // Every row assigns in turn, so the last row read wins; ROWCOUNT limits how many rows are
        // read.
        while ((m_s.m_rowCount <= 0 || rows < m_s.m_rowCount) && st.step()) {
            for (int i = 0; i < t.assignVars.size(); ++i)
                assign(f, t.assignVars[i], st.value(i), t.cols.value(i).type);
            ++rows;
        }
        m_s.lastRowCount = rows;
        return;
    }
    // Sends the rows with ROWCOUNT as the limit and keeps the number of rows sent in lastRowCount.
    m_s.lastRowCount = sendQuery(st, t, m_s.m_rowCount);
}

void Interpreter::selectInto(const Translated &t, Frame &f)
{
    // All rows are read before the table exists, so a ROWCOUNT limit is refused rather than
    // applied.
    if (m_s.m_rowCount > 0)
        fail(QStringLiteral("SELECT INTO together with SET ROWCOUNT is not supported by the embedded server."));
    SqlStatement st(m_s.db(), t.sql);
    st.bindAll(binds(t, f));
    const QueryRows q = runQuery(st, t, 0);
    TableDef def;
    def.name = t.into;
    for (int i = 0; i < q.names.size(); ++i) {
        // Every column needs a name; unknown types become sql_variant.
        if (q.names[i].isEmpty())
            fail(QStringLiteral("No column name was specified for column %1 of '%2'.").arg(i + 1).arg(t.into.name));
        ColumnDef c;
        c.name = q.names[i];
        c.type = q.types[i].known() ? q.types[i] : TType::of(TBase::SqlVariant);
        def.columns.append(c);
    }
    catalog::createTable(m_s, def);
    // # names go to the temp schema and are not counted in sysindexes.
    const QString schema = t.into.name.startsWith(QLatin1Char('#')) ? QStringLiteral("temp.") : QString();
    QStringList cols, marks;
    for (int i = 0; i < q.names.size(); ++i) {
        cols << sqlIdent(q.names[i]);
        marks << QStringLiteral("?");
    }
    SqlStatement ins(m_s.db(), QStringLiteral("INSERT INTO %1%2 (%3) VALUES (%4)")
                                   .arg(schema, sqlIdent(t.into.name), cols.join(QStringLiteral(", ")),
                                        marks.join(QStringLiteral(", "))));
    for (const auto &r : q.rows) {
        // The one prepared INSERT is reset before each row is bound.
        sqlite3_reset(ins.handle());
        ins.bindAll(r);
        ins.step();
    }
    if (schema.isEmpty())
        m_s.exec(QStringLiteral("UPDATE sysindexes SET rows = ?1, rowcnt = ?1 WHERE indid < 2 AND id = (SELECT id FROM "
                                "sysobjects WHERE name = ?2 AND xtype = 'U')"),
                 {qint64(q.rows.size()), t.into.name});
    m_s.lastRowCount = q.rows.size();
    m_out.rowsAffected = q.rows.size();
    reportRows(q.rows.size());
}

// ---------------------------------------------------------------------------------------------------------
// Data changes and triggers

void Interpreter::runDml(Parser &p, const Stmt &s, Frame &f)
{
    // Without triggers the statement steps once. With triggers, a savepoint named __stmt wraps the
    // work: temporary tables capture the inserted and deleted rows, a temporary SQLite trigger
    // fills them, and then each T-SQL trigger runs in id order. Any error rolls back to the
    // savepoint.
    const DmlPlan plan = p.translateDml(s);
    if (m_s.m_noExec) {
        prepareOnly(plan.t.sql);
        return;
    }
    // Inside a function only table variables, whose names contain '~', may be changed.
    if (m_functionDepth > 0 && !plan.table.contains(QLatin1Char('~')))
        fail(QStringLiteral("Invalid use of side-effecting or time-dependent operator in 'INSERT/UPDATE/DELETE' within "
                            "a function."));
    if (plan.identityGiven && !m_s.m_identityInsert.contains(plan.target.name.toLower()))
        fail(QStringLiteral("Cannot insert explicit value for identity column in table '%1' when IDENTITY_INSERT is set "
                            "to OFF.").arg(plan.target.name));
    bool hasIdentity = false;
    const QList<TableColumn> cols = m_s.tableColumns(plan.schema, plan.table);
    for (const auto &c : cols)
        hasIdentity = hasIdentity || c.identity;

    // Triggers of the table for this action.
    QList<qint64> triggers;
    // Only tables in main have triggers; a trigger already running is skipped, so its own changes
    // to the table do not fire it again.
    if (plan.schema == QLatin1String("main")) {
        const ObjectRow t = m_s.objectByName(plan.table);
        if (t.valid() && t.xtype == QLatin1String("U")) {
            const char *flag = plan.action == DmlPlan::Insert ? "trig_insert"
                               : plan.action == DmlPlan::Update ? "trig_update" : "trig_delete";
            for (const auto &r : m_s.query(QStringLiteral("SELECT o.id FROM sysobjects o JOIN __objinfo i ON i.id = o.id "
                                                          "WHERE o.parent_obj = ? AND o.xtype = 'TR' AND i.%1 = 1 ORDER "
                                                          "BY o.id").arg(QLatin1String(flag)),
                                           {t.id}))
                if (!m_s.m_activeTriggers.contains(r[0].toLongLong()))
                    triggers << r[0].toLongLong();
        }
    }
    const QList<QVariant> values = binds(plan.t, f);
    std::unique_ptr<RowLimit> limit;
    // Kept only until the statement has stepped, so that ROWCOUNT never touches what the triggers
    // change.
    if (m_s.m_rowCount > 0)
        limit = std::make_unique<RowLimit>(m_s, plan.schema, plan.table,
                                           plan.action == DmlPlan::Insert   ? QStringLiteral("INSERT")
                                           : plan.action == DmlPlan::Update ? QStringLiteral("UPDATE")
                                                                            : QStringLiteral("DELETE"),
                                           m_s.m_rowCount);
    // sysindexes keeps the row count of each table, as SQL Server does for indid 0 and 1.
    auto countRows = [&](qint64 changes) {
        // UPDATE leaves row counts unchanged; a DELETE of 3 rows gives a delta of -3, and max(0,
        // …) keeps counts from going negative.
        if (plan.schema != QLatin1String("main") || changes == 0 || plan.action == DmlPlan::Update)
            return;
        const qint64 delta = plan.action == DmlPlan::Insert ? changes : -changes;
        m_s.exec(QStringLiteral("UPDATE sysindexes SET rows = max(0, rows + ?1), rowcnt = max(0, rowcnt + ?1) WHERE "
                                "indid < 2 AND id = (SELECT id FROM sysobjects WHERE name = ?2 AND xtype = 'U')"),
                 {delta, plan.table});
    };
    if (triggers.isEmpty()) {
        SqlStatement st(m_s.db(), plan.t.sql);
        st.bindAll(values);
        try {
            st.step();
        } catch (SqlError &e) {
            // The failed statement is reset before describeConstraintError runs it again as a
            // probe.
            sqlite3_reset(st.handle());
            // The identity bookkeeping is restored after the probe, so the probe's run leaves no
            // trace.
            const auto taken = m_s.m_identityTaken;  // the probe's run takes no identity values
            describeConstraintError(m_s, plan, values, e);
            m_s.m_identityTaken = taken;
            throw;
        }
        // sqlite3_changes counts only the rows the statement itself changed, not those changed by
        // SQLite triggers.
        const qint64 changes = sqlite3_changes(m_s.db());
        limit.reset();
        if (plan.action == DmlPlan::Insert && hasIdentity && changes > 0)
            m_s.lastIdentity = m_s.scopeIdentity = sqlite3_last_insert_rowid(m_s.db());
        countRows(changes);
        m_s.lastRowCount = changes;
        m_out.rowsAffected = changes;
        reportRows(changes);
        return;
    }

    // Capture the rows the statement changes, then run the triggers on them as inserted and deleted.
    const int n = ++m_s.m_captureSeq;
    const QString ins = QStringLiteral("__ins_%1").arg(n);
    const QString del = QStringLiteral("__del_%1").arg(n);
    // Column 1 of table_info is the name and column 2 the declared type; the capture tables copy
    // both.
    const auto info = m_s.query(QStringLiteral("PRAGMA table_info(%1)").arg(sqlIdent(plan.table)));
    QStringList defs, newCols, oldCols;
    for (const auto &c : info) {
        defs << sqlIdent(c[1].toString()) + QLatin1Char(' ') + c[2].toString();
        newCols << QStringLiteral("NEW.") + sqlIdent(c[1].toString());
        oldCols << QStringLiteral("OLD.") + sqlIdent(c[1].toString());
    }
    const QString table = QStringLiteral("main.") + sqlIdent(plan.table);
    QStringList created;
    // Runs the drop statements collected in created and swallows their errors.
    auto cleanup = [&]() {
        for (const auto &t : created) {
            try {
                m_s.exec(t);
            } catch (const SqlError &) {
            }
        }
    };
    // One savepoint covers the statement and every trigger it fires, so everything can be undone
    // together.
    m_s.exec(QStringLiteral("SAVEPOINT \"__stmt\""));
    try {
        m_s.exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(sqlIdent(ins), defs.join(QStringLiteral(", "))));
        created << QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(sqlIdent(ins));
        m_s.exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(sqlIdent(del), defs.join(QStringLiteral(", "))));
        created << QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(sqlIdent(del));
        const QString trig = QStringLiteral("__cap_%1").arg(n);
        QString body;
        // INSERT fills only inserted, DELETE only deleted, and UPDATE fills deleted with OLD rows
        // and inserted with NEW rows.
        if (plan.action == DmlPlan::Insert)
            body = QStringLiteral("AFTER INSERT ON %1 BEGIN INSERT INTO %2 VALUES (%3); END")
                       .arg(table, sqlIdent(ins), newCols.join(QStringLiteral(", ")));
        else if (plan.action == DmlPlan::Update)
            body = QStringLiteral("AFTER UPDATE ON %1 BEGIN INSERT INTO %2 VALUES (%3); INSERT INTO %4 VALUES "
                                  "(%5); END")
                       .arg(table, sqlIdent(del), oldCols.join(QStringLiteral(", ")), sqlIdent(ins),
                            newCols.join(QStringLiteral(", ")));
        else
            body = QStringLiteral("AFTER DELETE ON %1 BEGIN INSERT INTO %2 VALUES (%3); END")
                       .arg(table, sqlIdent(del), oldCols.join(QStringLiteral(", ")));
        m_s.exec(QStringLiteral("CREATE TEMP TRIGGER %1 %2").arg(sqlIdent(trig), body));
        const QString dropTrigger = QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(sqlIdent(trig));
        qint64 changes = 0;
        try {
            SqlStatement st(m_s.db(), plan.t.sql);
            st.bindAll(values);
            st.step();
            changes = sqlite3_changes(m_s.db());
            limit.reset();  // the limit is the statement's own, not its triggers'
        } catch (SqlError &e) {
            // The capture trigger is dropped on every path before the user triggers run, so their
            // own changes to the table are not captured.
            m_s.exec(dropTrigger);
            const auto taken = m_s.m_identityTaken;
            describeConstraintError(m_s, plan, values, e);
            m_s.m_identityTaken = taken;
            throw;
        } catch (...) {
            m_s.exec(dropTrigger);
            throw;
        }
        m_s.exec(dropTrigger);
        if (plan.action == DmlPlan::Insert && hasIdentity && changes > 0)
            m_s.lastIdentity = m_s.scopeIdentity = sqlite3_last_insert_rowid(m_s.db());
        countRows(changes);
        // Kept so that inserts made by triggers do not change the scope identity the statement
        // leaves behind.
        const qint64 scope = m_s.scopeIdentity;
        QSet<QString> updated;
        // Lower-cased names of the columns the statement sets, handed to each trigger's parser.
        for (const auto &c : plan.columns)
            updated.insert(c.toLower());
        for (const qint64 id : triggers) {
            auto mod = m_s.loadModule(id);
            if (!mod)
                fail(QStringLiteral("The text of trigger %1 could not be read.").arg(id));
            ParseContext ctx;
            ctx.session = &m_s;
            ctx.quotedIdentifier = mod->quotedIdentifier;
            ctx.ansiNulls = mod->ansiNulls;
            ctx.frameDepth = f.depth + 1;
            ctx.insertedTable = ins;
            ctx.deletedTable = del;
            ctx.triggerSchema = QStringLiteral("main");
            ctx.triggerTable = plan.table;
            ctx.updatedColumns = updated;
            ctx.triggerUpdate = plan.action == DmlPlan::Update;
            ctx.varTypes = mod->varTypes;
            Parser tp(mod->text, mod->tokens, mod->def.bodyBegin, mod->def.bodyEnd, ctx);
            Frame tf;
            tf.depth = f.depth + 1;
            NestGuard nest(m_s);
            // Each trigger starts with lastRowCount set to the statement's own count.
            m_s.lastRowCount = changes;
            m_s.m_activeTriggers.insert(id);
            ++m_triggerDepth;
            const QString outerModule = m_module;
            m_module = mod->def.name.name;
            // NOCOUNT and ROWCOUNT set inside a trigger are undone after it, on success and on a
            // throw alike.
            const bool noCount = m_s.m_noCount;
            const qint64 rowCount = m_s.m_rowCount;
            try {
                unresolvedGoto(runList(tp, mod->body, tf));
            } catch (...) {
                --m_triggerDepth;
                m_module = outerModule;
                m_s.m_activeTriggers.remove(id);
                m_s.m_noCount = noCount;
                m_s.m_rowCount = rowCount;
                dropTableVariables(tf);
                throw;
            }
            --m_triggerDepth;
            m_module = outerModule;
            m_s.m_activeTriggers.remove(id);
            m_s.m_noCount = noCount;
            m_s.m_rowCount = rowCount;
            dropTableVariables(tf);
        }
        cleanup();
        created.clear();
        m_s.exec(QStringLiteral("RELEASE \"__stmt\""));
        m_s.scopeIdentity = scope;
        m_s.lastRowCount = changes;
        m_out.rowsAffected = changes;
        reportRows(changes);
    } catch (...) {
        // When SQLite is back in autocommit mode, no savepoint is left to roll back to.
        if (!sqlite3_get_autocommit(m_s.db())) {
            try {
                m_s.exec(QStringLiteral("ROLLBACK TO \"__stmt\""));
                m_s.exec(QStringLiteral("RELEASE \"__stmt\""));
            } catch (const SqlError &) {
            }
        }
        cleanup();
        throw;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Procedures and functions

void Interpreter::execProcedureStmt(Parser &p, const Stmt &s, Frame &f)
{
    // Arguments are evaluated in the caller's frame before the procedure is looked up; bare words
    // pass as text, and DEFAULT passes no value.
    const ExecPlan plan = p.translateExec(s);
    QList<SysArg> args;
    for (const auto &a : plan.args) {
        SysArg sa;
        sa.name = a.param;
        sa.isDefault = a.isDefault;
        sa.output = a.output;
        sa.outVar = a.outVar;
        if (a.bareWord)
            sa.value = a.word;
        else if (!a.isDefault)
            sa.value = evalScalar(a.value, f);
        args.append(sa);
    }
    const QString lower = plan.proc.name.toLower();
    // Another database is allowed only for an sp_ procedure qualified with master.
    if (!plan.proc.db.isEmpty() && plan.proc.db.compare(m_s.currentDatabase(), Qt::CaseInsensitive) != 0 &&
        !(lower.startsWith(QLatin1String("sp_")) && plan.proc.db.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0))
        fail(QStringLiteral("Running procedures of another database is not supported; USE %1 first.").arg(plan.proc.db));
    // For sp_ and xp_ names, a user object of that name wins; otherwise the built-in runs, and the
    // return variable gets 0.
    if (lower.startsWith(QLatin1String("sp_")) || lower.startsWith(QLatin1String("xp_"))) {
        const ObjectRow own = m_s.objectByName(plan.proc.name);
        if (!own.valid()) {
            if (runSystemProcedure(*this, lower, args, f)) {
                if (!plan.returnVar.isEmpty())
                    assign(f, plan.returnVar, QVariant(qint64(0)));
                return;
            }
            fail(QStringLiteral("Could not find stored procedure '%1'.").arg(plan.proc.name));
        }
    }
    const ObjectRow o = m_s.objectByName(plan.proc.name);
    if (!o.valid() || o.xtype != QLatin1String("P"))
        fail(QStringLiteral("Could not find stored procedure '%1'.").arg(plan.proc.name));
    runProcedure(o.id, o.name, args, f, plan.returnVar);
}

// Binds arguments either by position or by name; once a named argument appears, every later one
// must be named. Each value is converted to its parameter's type. A parameter not supplied must
// have a default, which is evaluated in an empty frame. Session options and m_module are restored
// afterwards, and OUTPUT values are copied back only when the body succeeds.
void Interpreter::runProcedure(qint64 id, const QString &name, const QList<SysArg> &args, Frame &caller,
                               const QString &returnVar)
{
    auto mod = m_s.loadModule(id);
    if (!mod)
        fail(QStringLiteral("The text of procedure '%1' could not be read.").arg(name));
    NestGuard nest(m_s);
    Frame f;
    f.depth = caller.depth + 1;
    const QList<ParamDef> &params = mod->def.params;
    QList<bool> given(params.size(), false);
    ParseContext ctx;
    ctx.session = &m_s;
    ctx.quotedIdentifier = mod->quotedIdentifier;
    ctx.ansiNulls = mod->ansiNulls;
    ctx.frameDepth = f.depth;
    ctx.varTypes = mod->varTypes;
    Parser p(mod->text, mod->tokens, mod->def.bodyBegin, mod->def.bodyEnd, ctx);
    for (const auto &prm : params) {
        Variable v;
        v.type = prm.type;
        f.vars.insert(prm.name, v);
    }
    bool named = false;
    QHash<QString, QString> outputs;  // parameter → caller variable
    for (int i = 0; i < args.size(); ++i) {
        const SysArg &a = args[i];
        int index = -1;
        if (!a.name.isEmpty()) {
            named = true;
            for (int k = 0; k < params.size(); ++k)
                if (params[k].name == a.name)
                    index = k;
            if (index < 0)
                fail(QStringLiteral("'%1' is not a parameter for procedure '%2'.").arg(a.name, name));
        } else {
            if (named)
                fail(QStringLiteral("Must pass parameter number %1 and subsequent parameters as '@name = value'. After "
                                    "the form '@name = value' has been used, all subsequent parameters must be passed in "
                                    "the form '@name = value'.").arg(i + 1));
            if (i >= params.size())
                fail(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(name));
            index = i;
        }
        // DEFAULT marks the parameter as not supplied, so its declared default is used.
        given[index] = !a.isDefault;
        if (!a.isDefault) {
            QVariant v;
            QString err;
            if (!convertValue(a.value, params[index].type, 0, &v, &err, false))
                fail(QStringLiteral("Error converting data type for parameter '%1': %2").arg(params[index].name, err));
            f.vars[params[index].name].value = v;
        }
        if (a.output) {
            if (!params[index].output)
                fail(QStringLiteral("The formal parameter \"%1\" was not declared as an OUTPUT parameter, but the actual "
                                    "parameter passed in requested output.").arg(params[index].name));
            outputs.insert(params[index].name, a.outVar);
        }
    }
    for (int k = 0; k < params.size(); ++k) {
        if (given[k])
            continue;
        if (!params[k].hasDefault)
            fail(QStringLiteral("Procedure '%1' expects parameter '%2', which was not supplied.").arg(name, params[k].name));
        const Translated t = p.translateExpression(params[k].defaultBegin, params[k].defaultEnd);
        Frame empty;
        assign(f, params[k].name, evalScalar(t, empty));
    }
    const bool noCount = m_s.m_noCount;
    const qint64 rowCount = m_s.m_rowCount;
    const bool ansi = m_s.m_ansiNulls;
    const bool noExec = m_s.m_noExec;
    const QString outerModule = m_module;
    m_module = name;
    try {
        unresolvedGoto(runList(p, mod->body, f));
    } catch (...) {
        m_module = outerModule;
        m_s.m_noCount = noCount;
        m_s.m_rowCount = rowCount;
        m_s.m_ansiNulls = ansi;
        m_s.m_noExec = noExec;
        dropTableVariables(f);
        throw;
    }
    m_module = outerModule;
    m_s.m_noCount = noCount;
    m_s.m_rowCount = rowCount;
    m_s.m_ansiNulls = ansi;
    m_s.m_noExec = noExec;
    dropTableVariables(f);
    for (auto it = outputs.cbegin(); it != outputs.cend(); ++it) {
        // Each output is converted to the type of the caller's variable by assign.
        const Variable &v = f.vars[it.key()];
        assign(caller, it.value(), v.value, v.type);
    }
    if (!returnVar.isEmpty())
        assign(caller, returnVar, f.hasReturn ? f.returnValue : QVariant(qint64(0)));
}

// Only FN objects can be called, and the argument count must match exactly, since there are no
// defaults. Errors inside the body go up to the calling statement, because endStatement absorbs
// nothing while m_functionDepth is above 0.
QVariant Interpreter::callScalarFunction(const QString &schema, const QString &name, const QList<QVariant> &args)
{
    const ObjectRow o = m_s.objectByName(name, schema);
    if (!o.valid() || o.xtype != QLatin1String("FN")) {
        if (o.valid() && (o.xtype == QLatin1String("IF") || o.xtype == QLatin1String("TF")))
            fail(QStringLiteral("'%1' is a table-valued function; use it in FROM.").arg(name));
        fail(QStringLiteral("Cannot find either column \"dbo\" or the user-defined function or aggregate \"dbo.%1\", or "
                            "the name is ambiguous.").arg(name));
    }
    auto mod = m_s.loadModule(o.id, schema);
    if (!mod)
        fail(QStringLiteral("The text of function '%1' could not be read.").arg(name));
    const QList<ParamDef> &params = mod->def.params;
    if (args.size() != params.size())
        fail(QStringLiteral("An insufficient number of arguments were supplied for the procedure or function %1.")
                 .arg(name));
    NestGuard nest(m_s);
    Frame f;
    // Depth starts at 100 plus the nesting level, so table variables in the function get names
    // like t~101, apart from procedure frames counted from 0 while nesting stays within 32.
    f.depth = 100 + m_s.nestLevel;
    for (int i = 0; i < params.size(); ++i) {
        Variable v;
        v.type = params[i].type;
        QString err;
        if (!convertValue(args[i], v.type, 0, &v.value, &err, false))
            fail(err);
        f.vars.insert(params[i].name, v);
    }
    ParseContext ctx;
    ctx.session = &m_s;
    ctx.quotedIdentifier = mod->quotedIdentifier;
    ctx.ansiNulls = mod->ansiNulls;
    ctx.frameDepth = f.depth;
    ctx.varTypes = mod->varTypes;
    Parser p(mod->text, mod->tokens, mod->def.bodyBegin, mod->def.bodyEnd, ctx);
    ++m_functionDepth;
    // Restored after the body so the calling statement's row count is unaffected.
    const qint64 rowCount = m_s.lastRowCount;
    try {
        runList(p, mod->body, f);
    } catch (...) {
        --m_functionDepth;
        dropTableVariables(f);
        throw;
    }
    --m_functionDepth;
    m_s.lastRowCount = rowCount;
    dropTableVariables(f);
    // Checked after cleanup: a body that ends without RETURN <value> fails.
    if (!f.hasReturn)
        fail(QStringLiteral("The last statement included within a function must be a return statement."));
    QVariant out;
    QString err;
    // The result is converted to the function's declared return type.
    if (!convertValue(f.returnValue, mod->def.returns, 0, &out, &err, false))
        fail(err);
    return out;
}

} // namespace embedded
