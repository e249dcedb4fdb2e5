#include "sampleserver/oracle/OracleProvider.h"
#include "sampleserver/oracle/OracleColumns.h"
#include "sampleserver/oracle/OracleDdl.h"
#include "sampleserver/oracle/OracleDictionary.h"
#include "sampleserver/oracle/OracleErrors.h"
#include "sampleserver/oracle/OracleFunctions.h"
#include "sampleserver/oracle/OracleNames.h"
#include "sampleserver/oracle/OracleOrder.h"
#include "sampleserver/oracle/OracleRewrite.h"
#include "sampleserver/oracle/OracleSequences.h"
#include "sampleserver/oracle/OracleText.h"
#include "sampleserver/oracle/OracleTokens.h"
#include "sampleserver/oracle/OracleTypes.h"
#include "sampleserver/oracle/OracleValues.h"
#include "sampleserver/core/EngineTables.h"
#include "sampleserver/core/SqlQuote.h"
#include "sampleserver/core/SqliteRun.h"
#include "sampleserver/core/StoredDates.h"
#include "platform/data/Decimal.h"

#include <QDateTime>
#include <cmath>
#include <QDir>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcOracleServer, "talvo.sampleserver.oracle")

namespace {

QString sqliteError(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// A name in a statement: bare, or quoted with its quotes doubled inside.
constexpr auto kName = "(\"(?:[^\"]|\"\")+\"|[A-Za-z_][\\w$#]*)";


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

// The value of column i of the current row as a typed cell for a column of adoType: dates from their stored
// text without Qt's parser, exact numbers from their keys. Text and bytes point into the row.
void columnCell(sqlite3_stmt *st, int i, int adoType, ado::Cell *cell)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        cell->kind = ado::Cell::Null;
        return;
    case SQLITE_INTEGER:
        cell->number = sqlite3_column_int64(st, i);
        cell->kind = ado::Cell::BigInt;
        return;
    case SQLITE_FLOAT: {
        cell->real = sqlite3_column_double(st, i);
        cell->kind = ado::Cell::Double;
        // A NUMBER is a decimal to the client: where a double would be written with an exponent, its digits.
        const double magnitude = std::fabs(cell->real);
        embedded::Decimal d;
        if (magnitude != 0 && (magnitude >= 1e15 || magnitude < 1e-4) && embedded::Decimal::fromDouble(cell->real, &d)) {
            cell->value = embedded::Decimal::toVariant(d);
            cell->kind = ado::Cell::Variant;
        }
        return;
    }
    case SQLITE_BLOB:
        cell->data = static_cast<const char *>(sqlite3_column_blob(st, i));
        cell->size = sqlite3_column_bytes(st, i);
        cell->kind = ado::Cell::Bytes;
        return;
    default: {
        const unsigned char *text = sqlite3_column_text(st, i);
        const int size = sqlite3_column_bytes(st, i);
        if (adoType == ado::adDBTimeStamp && embedded::StoredDateTimeCell(text, size, cell))
            return;
        cell->data = reinterpret_cast<const char *>(text);
        cell->size = size;
        embedded::Decimal d;
        if (embedded::Decimal::isKey(cell->bytes()) && embedded::Decimal::fromKey(QString::fromUtf8(cell->data, size), &d)) {
            cell->value = embedded::Decimal::toVariant(d);
            cell->kind = ado::Cell::Variant;
            return;
        }
        cell->kind = ado::Cell::Text;
        return;
    }
    }
}

// The columns of a statement; on a row, a column without a declared type takes the type of its value, and is a
// date where its value is a computed one or dateItems (bit i for column i) says it gave one.
QList<ado::ColumnInfo> columnInfos(sqlite3_stmt *st, bool onRow, quint64 dateItems = 0)
{
    QList<ado::ColumnInfo> out;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        ado::ColumnInfo c;
        c.name = oracle::ShownName(QString::fromUtf8(sqlite3_column_name(st, i)));  // bare names are in capitals already
        const char *declared = sqlite3_column_decltype(st, i);
        if (!declared && onRow && (((i < 64) && (dateItems >> i & 1)) || oracle::IsComputedDate(sqlite3_column_value(st, i)))) {
            out << oracle::DeclaredType::parse(u"DATE").columnInfo(c.name);
            continue;
        }
        int valueType = onRow ? sqlite3_column_type(st, i) : SQLITE_NULL;
        if (valueType == SQLITE_TEXT && oracle::IsNumberKey(sqlite3_column_value(st, i)))
            valueType = SQLITE_FLOAT;  // a number too wide for SQLite's own forms
        c.type = columnType(declared, valueType);
        // A column of a table tells its declared sizes, and CHAR stays CHAR.
        const oracle::DeclaredType t = oracle::DeclaredType::parse(QString::fromUtf8(declared ? declared : ""));
        if (t.isCharacter() || t.name == QLatin1String("NUMBER") || t.name == QLatin1String("DATE"))
            c = t.columnInfo(c.name);
        out << c;
    }
    return out;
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
        // LIKE tells capitals from small letters, as Oracle's does.
        sqlite3_exec(m_db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
        if (!oracle::RegisterFunctions(m_db) || !oracle::RegisterValueFunctions(m_db) || !oracle::RegisterTypeFunctions(m_db) ||
            !oracle::RegisterOrderFunctions(m_db) ||
            !oracle::RegisterRownum(m_db, &m_rownum) ||
            sqlite3_create_function(m_db, "NEXTVAL", 3, SQLITE_UTF8, this, &OracleProvider::nextval, nullptr,
                                    nullptr) != SQLITE_OK ||
            sqlite3_create_function(m_db, "CURRVAL", 2, SQLITE_UTF8, this, &OracleProvider::currval, nullptr,
                                    nullptr) != SQLITE_OK ||
            sqlite3_create_function(m_db, "ORA$USER", 0, SQLITE_UTF8, this, &OracleProvider::user, nullptr,
                                    nullptr) != SQLITE_OK ||
            sqlite3_create_function(m_db, "ORA$ITEM", 3, SQLITE_UTF8, this, &OracleProvider::resultItem, nullptr,
                                    nullptr) != SQLITE_OK) {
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
        m_owner = owners[own];
        m_legacyNames = false;
        for (const QString &f : files)
            m_legacyNames = m_legacyNames || hasLegacyNames(f == files[own] ? QStringLiteral("main") : f.chopped(3).toUpper());
        m_names.install(m_db);
        QStringList schemas = owners;
        schemas[own] = QStringLiteral("main");
        m_schemas = schemas;
        for (const QString &schema : std::as_const(schemas))
            writeAhead(schema);
        // Every owner has its DUAL and engine tables; the dictionary views are temporary, found from all.
        m_dictionary = std::make_unique<oracle::Dictionary>(m_db, owners, schemas, m_owner);
        const QString err = m_dictionary->setUp();
        if (!err.isEmpty()) {
            close();
            return err;
        }
        qCInfo(lcOracleServer) << "connected to" << m_folder << "as" << m_owner;
        return {};
    }

    void close() override
    {
        endOpenQueries();
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
        m_dictionary.reset();
        m_owner.clear();
        m_currval.clear();
    }
    bool isOpen() const override { return m_db != nullptr; }

    ado::ExecResult execute(const QString &commandText, int) override { return runScript(commandText, nullptr); }
    ado::ExecResult executeStreaming(const QString &commandText, int, ado::RowSink *sink) override
    {
        return runScript(commandText, sink);
    }

    std::unique_ptr<ado::RowCursor> openCursor(const QString &commandText, int) override
    {
        if (!m_db)
            return nullptr;
        const QStringList statements = oracle::SplitStatements(commandText);
        if (statements.size() != 1 || oracle::IsPlsqlUnit(statements[0]))
            return nullptr;
        static const QRegularExpression query(QStringLiteral("^[\\s(]*(SELECT|WITH)\\b"), QRegularExpression::CaseInsensitiveOption);
        if (!query.match(statements[0]).hasMatch() || usesEngineTable(statements[0]))
            return nullptr;
        startStatement();
        QString refused;
        const QString rewritten = prepareStatement(statements[0], &refused);
        if (!refused.isEmpty())
            return nullptr;  // execute reports it
        m_original = statements[0];
        const QString sql = oracle::RewriteOwnPrefix(rewritten, m_owner);
        // NEXTVAL writes: such a query runs whole, so that its numbers are committed when it ends.
        if (sql.contains(QLatin1String("NEXTVAL(")))
            return nullptr;
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt *st = nullptr;
        if (prepare(text, &st) != SQLITE_OK || !st || sqlite3_column_count(st) == 0 || !sqlite3_stmt_readonly(st)) {
            sqlite3_finalize(st);
            return nullptr;  // execute runs it, and reports its error
        }
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            sqlite3_finalize(st);
            return nullptr;
        }
        auto open = std::make_shared<OpenQuery>();
        open->provider = this;
        open->statement = st;
        open->pending = rc == SQLITE_ROW;
        m_openQueries.removeIf([](const std::weak_ptr<OpenQuery> &q) { return q.expired(); });
        m_openQueries << open;
        QList<ado::ColumnInfo> columns = columnInfos(st, rc == SQLITE_ROW, dateItems());
        nameColumns(&columns);
        return std::make_unique<OracleCursor>(open, columns);
    }

    QString currentDatabase() const override { return m_owner; }
    QString setDatabase(const QString &) override
    {
        return QStringLiteral("ORA-00900: invalid SQL statement (an Oracle connection has no database to change)");
    }

private:
    // A query a client reads row by row; its statement goes when the client is done or the connection closes.
    struct OpenQuery {
        OracleProvider *provider = nullptr;
        sqlite3_stmt *statement = nullptr;
        bool pending = false;  // the statement stands on a row not yet handed out
        ~OpenQuery() { sqlite3_finalize(statement); }
    };

    class OracleCursor : public ado::RowCursor {
    public:
        OracleCursor(std::shared_ptr<OpenQuery> query, QList<ado::ColumnInfo> columns)
            : m_query(std::move(query)), m_columns(std::move(columns))
        {
            for (const ado::ColumnInfo &c : std::as_const(m_columns))
                m_types << c.type;
        }
        QList<ado::ColumnInfo> columns() const override { return m_columns; }
        QString error() const override { return m_error; }
        bool fetch(QVariantList *row) override
        {
            OpenQuery &q = *m_query;
            if (!q.statement) {
                if (!q.provider && !m_done)
                    m_error = QStringLiteral("The connection is closed.");
                m_done = true;
                return false;
            }
            if (!q.pending) {
                const int rc = sqlite3_step(q.statement);
                if (rc != SQLITE_ROW) {
                    if (rc != SQLITE_DONE)
                        m_error = q.provider->oracleError(sqliteError(q.provider->m_db));
                    sqlite3_finalize(q.statement);
                    q.statement = nullptr;
                    m_done = true;
                    return false;
                }
            }
            q.pending = false;
            const int n = int(m_types.size());
            row->clear();
            row->reserve(n);
            ado::Cell cell;
            for (int i = 0; i < n; ++i) {
                columnCell(q.statement, i, m_types[i], &cell);
                row->append(cell.toVariant());
            }
            return true;
        }

    private:
        std::shared_ptr<OpenQuery> m_query;
        QList<ado::ColumnInfo> m_columns;
        QList<int> m_types;
        QString m_error;
        bool m_done = false;
    };

    // Ends the queries clients still read: their connection goes away.
    void endOpenQueries()
    {
        for (const auto &weak : std::as_const(m_openQueries))
            if (const auto q = weak.lock()) {
                sqlite3_finalize(q->statement);
                q->statement = nullptr;
                q->provider = nullptr;
            }
        m_openQueries.clear();
    }

    bool queriesOpen() const
    {
        return std::any_of(m_openQueries.cbegin(), m_openQueries.cend(),
                           [](const std::weak_ptr<OpenQuery> &q) { return !q.expired(); });
    }

    // What one statement counts starts afresh; the blocks of a query a client still reads keep their counts.
    void startStatement()
    {
        if (!queriesOpen()) {
            m_rownum.clear();
            m_dateItems.clear();
        }
        m_nextCalls.clear();
    }

    ado::ExecResult runScript(const QString &commandText, ado::RowSink *sink)
    {
        ado::ExecResult r;
        if (!m_db) {
            r.error = QStringLiteral("The connection is closed.");
            return r;
        }
        for (const QString &statement : oracle::SplitStatements(commandText)) {
            startStatement();
            const bool plsql = oracle::IsPlsqlUnit(statement);
            if (!plsql && usesEngineTable(statement)) {
                fail(&r, QStringLiteral("ORA-00942: table or view does not exist"));
                break;
            }
            // A PL/SQL unit is kept as written; the rest is put into words SQLite runs.
            QString refused;
            const QString sql = plsql ? statement : prepareStatement(statement, &refused);
            if (!refused.isEmpty()) {
                fail(&r, refused);
                break;
            }
            m_original = statement;
            if (!runStatement(sql, &r, sink))
                break;  // what ran before stays; the failing statement changed nothing
        }
        return r;
    }

    // Whether a statement names one of the engine's own tables (SQLite's catalogue and counters, the server's
    // TALVO$ bookkeeping), which are no objects of any owner: no statement reads or changes them.
    static bool usesEngineTable(const QString &statement)
    {
        if (!statement.contains(QLatin1String("sqlite_"), Qt::CaseInsensitive) &&
            !statement.contains(QLatin1String("TALVO$"), Qt::CaseInsensitive))
            return false;
        const oracle::Tokens t(statement);
        for (qsizetype i = t.next(0); i < t.size(); i = t.next(i + 1)) {
            if (t[i].kind != oracle::Token::Word && t[i].kind != oracle::Token::QuotedName)
                continue;
            // SQLite finds its tables in any case, quoted or not; sqlite_version() and its kind are functions.
            const QString name = t[i].kind == oracle::Token::Word ? t.text(i).toString() : oracle::NameOf(t.text(i));
            if (name.startsWith(QLatin1String("TALVO$"), Qt::CaseInsensitive))
                return true;
            if (embedded::IsSqliteTable(name) &&
                (!t.isSymbol(t.next(i + 1), QLatin1String("(")) || embedded::IsSqliteCatalogueName(name)))
                return true;
        }
        return false;
    }

    QString oracleError(const QString &message) const
    {
        return oracle::ShownName(m_dictionary ? oracle::OracleError(message, *m_dictionary) : message);
    }

    QString rewrite(const QString &statement, bool markItems = true)
    {
        // Block numbers from a random start, so that the blocks of stored views and of the statement differ.
        const quint32 firstBlock = QRandomGenerator::global()->bounded(1u << 30);
        if (markItems)
            m_itemBlock = firstBlock;
        const QString named = oracle::RewriteLengthSemantics(oracle::RewriteBareNames(statement));
        const QSet<QString> narrow = oracle::NarrowNamesFor(named, m_narrowColumns.names(m_db, m_schemas));
        return oracle::RewriteStatement(oracle::RewriteRownum(
            oracle::RewriteConcat(oracle::RewriteClauses(
                oracle::RewriteEmptyStrings(markItems ? oracle::RewriteResultItems(named, firstBlock) : named), &narrow,
                &m_narrowColumns.numberNames()), &narrow),
            firstBlock));
    }

    // The items of the running query that give dates: those its ORA$ITEM calls saw give one, and MIN or MAX of a
    // DATE column.
    quint64 dateItems()
    {
        quint64 items = m_dateItems.take(m_itemBlock);
        const QString probe = oracle::DateProbe(m_original);
        if (probe.isEmpty())
            return items;
        QString refused;
        const QString joined = oracle::RewriteOuterJoins(probe, &refused);
        if (joined.isEmpty())
            return items;
        const QByteArray text = oracle::RewriteOwnPrefix(rewrite(joined, false), m_owner).toUtf8();
        sqlite3_stmt *st = nullptr;
        if (prepare(text, &st) == SQLITE_OK && st)
            for (int i = 0; i < qMin(64, sqlite3_column_count(st)); ++i)
                if (oracle::DeclaredType::parse(QString::fromUtf8(sqlite3_column_decltype(st, i) ? sqlite3_column_decltype(st, i) : "")).name ==
                    QLatin1String("DATE"))
                    items |= quint64(1) << i;
        sqlite3_finalize(st);
        return items;
    }

    // ORA$ITEM(block, position, value): value, noting for the query block that its item at position gave a date.
    static void resultItem(sqlite3_context *ctx, int, sqlite3_value **argv)
    {
        auto *self = static_cast<OracleProvider *>(sqlite3_user_data(ctx));
        const qint64 position = sqlite3_value_int64(argv[1]);
        if (oracle::IsComputedDate(argv[2]) && position >= 0 && position < 64)
            self->m_dateItems[quint32(sqlite3_value_int64(argv[0]))] |= quint64(1) << position;
        sqlite3_result_value(ctx, argv[2]);
    }

    // A statement other than a PL/SQL unit in words SQLite runs; what Oracle refuses in it goes to refused.
    QString prepareStatement(const QString &statement, QString *refused)
    {
        *refused = oracle::RefusedFeature(statement);
        if (refused->isEmpty())
            *refused = oracle::GroupingError(statement);
        if (!refused->isEmpty())
            return QString();
        *refused = aliasInWhere(statement);
        if (!refused->isEmpty())
            return QString();
        const QString joined = oracle::RewriteOuterJoins(statement, refused);
        return refused->isEmpty() ? rewrite(joined) : QString();
    }

    // ORA-00904 for a select-list alias the WHERE clause of its query reads; SQLite itself tells whether the name
    // is a column there, by preparing the statement with the alias renamed.
    QString aliasInWhere(const QString &statement)
    {
        QStringList aliases;
        const QString hidden = oracle::HideWhereAliases(statement, &aliases);
        if (hidden.isEmpty())
            return {};
        QString ignored;
        const QString joined = oracle::RewriteOuterJoins(hidden, &ignored);
        if (joined.isEmpty())
            return {};
        const QByteArray text = rewrite(joined).toUtf8();
        sqlite3_stmt *st = nullptr;
        QString error;
        if (prepare(text, &st) != SQLITE_OK) {
            const QString message = oracle::ShownName(QString::fromUtf8(sqlite3_errmsg(m_db)));
            for (const QString &alias : std::as_const(aliases))
                if (message == QStringLiteral("no such column: ") + alias)
                    error = QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(alias);
        }
        sqlite3_finalize(st);
        return error;
    }

    // Prepares one statement, with another owner's tables refused unless named with their owner.
    int prepare(const QByteArray &text, sqlite3_stmt **st)
    {
        m_names.begin(QString::fromUtf8(text));
        int prepared = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), st, nullptr);
        m_names.end();
        // A file written before quoted names kept their case holds such a name as written: look for it so too.
        static const QByteArray mark = QString(QChar(oracle::kSmallLetterMark)).toUtf8();
        if (prepared != SQLITE_OK && m_legacyNames && text.contains(mark) &&
            QByteArray(sqlite3_errmsg(m_db)).startsWith("no such ")) {
            const QByteArray written = QByteArray(text).replace(mark, QByteArray());
            m_names.begin(QString::fromUtf8(written));
            sqlite3_stmt *retried = nullptr;
            if (sqlite3_prepare_v2(m_db, written.constData(), int(written.size()), &retried, nullptr) == SQLITE_OK) {
                sqlite3_finalize(*st);
                *st = retried;
                prepared = SQLITE_OK;
            } else {
                sqlite3_finalize(retried);
            }
            m_names.end();
        }
        return prepared;
    }

    // Whether the schema holds a table or a table's column named with small letters but without their marks (see
    // oracle::StoredName): a name a file written before kept as the quotes gave it.
    bool hasLegacyNames(const QString &schema)
    {
        const QString m = embedded::sqlIdent(schema) + QStringLiteral(".sqlite_master");
        QList<QVariantList> rows;
        embedded::Run(m_db, QStringLiteral("SELECT 1 FROM %1 t WHERE t.type = 'table' AND t.name NOT LIKE "
                                           "'sqlite\\_%' ESCAPE '\\' AND (t.name GLOB '*[a-z]*' AND instr(t.name, char(57344)) = 0 OR "
                                           "EXISTS (SELECT 1 FROM pragma_table_info(t.name, ?1) c WHERE c.name GLOB '*[a-z]*' AND "
                                           "instr(c.name, char(57344)) = 0)) LIMIT 1").arg(m),
                      {schema}, &rows);
        return !rows.isEmpty();
    }

    // Columns are headed as Oracle heads them: by the expression as typed, not as SQLite runs it.
    void nameColumns(QList<ado::ColumnInfo> *columns) const
    {
        const QStringList headings = oracle::ColumnHeadings(m_original);
        if (headings.size() != columns->size())
            return;
        for (qsizetype i = 0; i < headings.size(); ++i)
            if (!headings[i].isEmpty())
                (*columns)[i].name = headings[i];
    }

    // Write-ahead logging: readers of other connections go on while one writes and see only what it committed,
    // and a commit need not wait for the disk. A file another connection holds in the old mode stays in it.
    void writeAhead(const QString &schema)
    {
        const QString name = embedded::sqlIdent(schema);
        QList<QVariantList> mode;
        embedded::Run(m_db, QStringLiteral("PRAGMA %1.journal_mode = WAL").arg(name), {}, &mode);
        if (mode.value(0).value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            qCWarning(lcOracleServer) << "no write-ahead log for" << schema << "in" << m_folder;
        embedded::Run(m_db, QStringLiteral("PRAGMA %1.synchronous = NORMAL").arg(name), {}, nullptr);
    }

    // The schema an owner's objects live in on this connection; "" for no such owner.
    QString schemaOf(const QString &owner) const { return m_dictionary->schemaOf(owner); }

    // An engine table (of sequences, of sources) of the owner, "" for the connection's own; "" with the error reported
    // when there is no such owner.
    QString ownerTable(const QString &owner, const char *table, ado::ExecResult *r)
    {
        const QString schema = schemaOf(owner.toUpper());
        if (schema.isEmpty()) {
            fail(r, QStringLiteral("ORA-01918: user '%1' does not exist").arg(owner.toUpper()));
            return {};
        }
        return embedded::sqlIdent(schema) + QLatin1Char('.') + QLatin1String(table);
    }

    // CREATE, ALTER and DROP SEQUENCE; false when sql is none of them.
    bool sequenceStatement(const QString &sql, ado::ExecResult *r)
    {
        const oracle::SequenceStatement s = oracle::ParseSequenceStatement(sql);
        if (s.kind == oracle::SequenceStatement::None)
            return false;
        const QString table = s.error.isEmpty() ? ownerTable(s.owner, oracle::kSequenceTable, r) : QString();
        if (s.error.isEmpty() && table.isEmpty())
            return true;
        const QString err = oracle::ApplySequenceStatement(m_db, table, s);
        if (!err.isEmpty())
            fail(r, err);
        return true;
    }

    // Runs one statement with bound values; "" or the error.
    QString run(const QString &sql, const QVariantList &binds, qint64 *value = nullptr)
    {
        QList<QVariantList> rows;
        const QString err = embedded::Run(m_db, sql, binds, value ? &rows : nullptr);
        if (value && !rows.isEmpty() && !rows[0].isEmpty())
            *value = rows[0][0].toLongLong();
        return err;
    }

    static QString argText(sqlite3_value *v)
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)));
    }

    // NEXTVAL(owner, name, n): a statement naming NEXTVAL of a sequence n times makes n calls a row, and the row
    // gets one number: the first of its calls takes it, the others repeat it.
    static void nextval(sqlite3_context *ctx, int, sqlite3_value **argv)
    {
        auto *self = static_cast<OracleProvider *>(sqlite3_user_data(ctx));
        const QString owner = argText(argv[0]).isEmpty() ? self->m_owner : argText(argv[0]);
        const QString name = argText(argv[1]);
        const QString key = owner + QLatin1Char('.') + name;
        const qint64 perRow = qMax<qint64>(1, sqlite3_value_int64(argv[2]));
        if (self->m_nextCalls[key]++ % perRow != 0 && self->m_currval.contains(key)) {
            sqlite3_result_int64(ctx, self->m_currval.value(key));
            return;
        }
        const QString schema = self->schemaOf(owner);
        qint64 value = 0;
        const QString err = schema.isEmpty() ? QStringLiteral("ORA-02289: sequence does not exist")
                                             : oracle::NextSequenceValue(self->m_db, embedded::sqlIdent(schema) + QLatin1Char('.') +
                                                                                     QLatin1String(oracle::kSequenceTable),
                                                                         name, &value);
        if (!err.isEmpty()) {
            const QByteArray msg = err.toUtf8();
            sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
            return;
        }
        self->m_currval.insert(key, value);
        sqlite3_result_int64(ctx, value);
    }

    // USER: the login's name.
    static void user(sqlite3_context *ctx, int, sqlite3_value **)
    {
        const QByteArray name = static_cast<OracleProvider *>(sqlite3_user_data(ctx))->m_owner.toUtf8();
        sqlite3_result_text(ctx, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    }

    static void currval(sqlite3_context *ctx, int, sqlite3_value **argv)
    {
        auto *self = static_cast<OracleProvider *>(sqlite3_user_data(ctx));
        const QString owner = argText(argv[0]).isEmpty() ? self->m_owner : argText(argv[0]);
        const auto it = self->m_currval.constFind(owner + QLatin1Char('.') + argText(argv[1]));
        if (it == self->m_currval.cend()) {
            const QByteArray msg = QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session")
                                       .arg(argText(argv[1])).toUtf8();
            sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
            return;
        }
        sqlite3_result_int64(ctx, *it);
    }

    // CREATE [OR REPLACE] of a PL/SQL unit: its text is kept line by line; running PL/SQL is refused.
    bool plsqlStatement(const QString &sql, ado::ExecResult *r)
    {
        if (!oracle::IsPlsqlUnit(sql))
            return false;
        static const QRegularExpression head(
            QStringLiteral("^CREATE\\s+(OR\\s+REPLACE\\s+)?((?:PACKAGE\\s+BODY|PACKAGE|PROCEDURE|FUNCTION|TRIGGER|TYPE\\s+BODY|TYPE))"
                           "\\s+(?:%1\\s*\\.\\s*)?%1").arg(QLatin1String(kName)),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = head.match(sql);
        if (!m.hasMatch()) {
            fail(r, QStringLiteral("ORA-06550: PL/SQL blocks are not run by the embedded server"));
            return true;
        }
        const QString owner = m.captured(3).isEmpty() ? QString() : oracle::NameOf(m.captured(3));
        const QString table = ownerTable(owner, oracle::kSourceTable, r);
        if (table.isEmpty())
            return true;
        const QString type = m.captured(2).toUpper().simplified();
        const QString name = oracle::NameOf(m.captured(4));
        qint64 existing = 0;
        run(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NAME = ?1 AND TYPE = ?2").arg(table), {name, type}, &existing);
        if (existing > 0 && m.captured(1).isEmpty()) {
            fail(r, QStringLiteral("ORA-00955: name is already used by an existing object"));
            return true;
        }
        // The text from the unit's kind on, as the dictionary keeps it; one row a line, each with its newline.
        const QString unit = sql.mid(m.capturedStart(2));
        const QStringList lines = unit.split(QLatin1Char('\n'));
        atomically(r, [&] {
            QString err = run(QStringLiteral("DELETE FROM %1 WHERE NAME = ?1 AND TYPE = ?2").arg(table), {name, type});
            for (qsizetype i = 0; err.isEmpty() && i < lines.size(); ++i)
                err = run(QStringLiteral("INSERT INTO %1 VALUES (?1, ?2, ?3, ?4)").arg(table),
                          {name, type, i + 1, i + 1 < lines.size() ? lines[i] + QLatin1Char('\n') : lines[i]});
            return err.isEmpty() ? m_dictionary->recordUnit(owner, type, name, unit) : err;
        });
        return true;
    }

    // DROP of a stored unit or of a table, with what the dictionary keeps of it; false for any other statement.
    bool dropStatement(const QString &sql, ado::ExecResult *r)
    {
        static const QRegularExpression drop(
            QStringLiteral("^DROP\\s+(PACKAGE\\s+BODY|PACKAGE|PROCEDURE|FUNCTION|TRIGGER|TYPE\\s+BODY|TYPE|TABLE|VIEW)\\s+"
                           "(?:%1\\s*\\.\\s*)?%1((?:\\s+CASCADE\\s+CONSTRAINTS)?)((?:\\s+PURGE)?)\\s*$").arg(QLatin1String(kName)),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = drop.match(sql);
        if (!m.hasMatch())
            return false;
        const QString type = m.captured(1).toUpper().simplified();
        const QString owner = m.captured(2).isEmpty() ? QString() : oracle::NameOf(m.captured(2));
        const QString name = oracle::NameOf(m.captured(3));
        if (schemaOf(owner).isEmpty())
            return !fail(r, QStringLiteral("ORA-01918: user '%1' does not exist").arg(owner));
        if (type == QLatin1String("VIEW")) {
            atomically(r, [&] {
                const QString err = run(QStringLiteral("DROP VIEW %1.%2").arg(embedded::sqlIdent(schemaOf(owner)),
                                                                             embedded::sqlIdent(name)), {});
                return err.isEmpty() ? m_dictionary->forgetView(owner, name) : err;
            });
            return true;
        }
        if (type != QLatin1String("TABLE")) {
            if (!m.captured(4).isEmpty())
                return !fail(r, QStringLiteral("ORA-00933: SQL command not properly ended"));
            atomically(r, [&] { return m_dictionary->dropUnit(owner, type, name); });
            return true;
        }
        atomically(r, [&] {
            QString err = m_dictionary->checkTableDrop(owner, name, !m.captured(4).isEmpty());
            if (err.isEmpty())
                err = run(QStringLiteral("DROP TABLE %1.%2").arg(embedded::sqlIdent(schemaOf(owner)), embedded::sqlIdent(name)), {});
            return err.isEmpty() ? m_dictionary->forgetTable(owner, name) : err;
        });
        return true;
    }

    // CREATE TABLE and ALTER TABLE … ADD / DROP CONSTRAINT, with the constraints the dictionary keeps; false for
    // any other statement.
    bool tableStatement(const QString &sql, ado::ExecResult *r)
    {
        const oracle::AddColumns columns = oracle::ParseAddColumns(sql);
        if (columns.matched)
            return addColumns(columns, r);
        oracle::TableDdl d = oracle::ParseCreateTable(sql);
        const bool create = d.matched;
        bool add = false;
        if (!d.matched) {
            d = oracle::ParseAddConstraint(sql);
            add = d.matched;
        }
        if (!d.matched)
            d = oracle::ParseDropConstraint(sql);
        if (!d.matched)
            return false;
        if (!d.error.isEmpty())
            return !fail(r, d.error);
        // The dictionary keeps a check's condition as it was written, not as SQLite runs it.
        const oracle::TableDdl written = create ? oracle::ParseCreateTable(m_original)
                                        : add ? oracle::ParseAddConstraint(m_original) : oracle::TableDdl();
        if (written.constraints.size() == d.constraints.size())
            for (qsizetype i = 0; i < d.constraints.size(); ++i)
                d.constraints[i].condition = written.constraints[i].condition;
        const QString schema = schemaOf(d.owner);
        if (schema.isEmpty())
            return !fail(r, QStringLiteral("ORA-01918: user '%1' does not exist").arg(d.owner));
        atomically(r, [&] {
            if (create) {
                QString err = run(oracle::RewriteOwnPrefix(d.sqliteSql, m_owner), {});
                if (err.isEmpty() && d.asSelect)
                    err = oracle::RetypeCreatedTable(m_db, schema, d.table, oracle::ViewQuery(oracle::RewriteOwnPrefix(d.sqliteSql, m_owner)));
                if (err.isEmpty())
                    err = oracle::ApplyStoreRules(m_db, schema, d.owner.isEmpty() ? m_owner : d.owner, d.table);
                return err.isEmpty() ? m_dictionary->addConstraints(d.owner, d.table, d.constraints, false) : err;
            }
            qint64 exists = 0;
            run(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type = 'table' AND name = ?1").arg(embedded::sqlIdent(schema)),
                {d.table}, &exists);
            if (exists == 0)
                return QStringLiteral("ORA-00942: table or view does not exist");
            return add ? m_dictionary->addConstraints(d.owner, d.table, d.constraints, true)
                       : m_dictionary->dropConstraint(d.owner, d.table, d.constraints.value(0));
        });
        return true;
    }

    // ALTER TABLE … ADD (columns): one SQLite ALTER a column, as one statement.
    bool addColumns(const oracle::AddColumns &a, ado::ExecResult *r)
    {
        const QString schema = schemaOf(a.owner);
        if (schema.isEmpty())
            return !fail(r, QStringLiteral("ORA-01918: user '%1' does not exist").arg(a.owner));
        const QString table = embedded::sqlIdent(schema) + QLatin1Char('.') + embedded::sqlIdent(a.table);
        atomically(r, [&] {
            QString err;
            for (qsizetype i = 0; err.isEmpty() && i < a.definitions.size(); ++i)
                err = run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, a.definitions[i]), {});
            return err.isEmpty() ? oracle::ApplyStoreRules(m_db, schema, a.owner.isEmpty() ? m_owner : a.owner, a.table) : err;
        });
        return true;
    }

    // Runs work's statements as one: when it returns an error, what it did is undone and the error reported.
    void atomically(ado::ExecResult *r, const std::function<QString()> &work)
    {
        QString err = run(QStringLiteral("SAVEPOINT unit"), {});
        if (err.isEmpty())
            err = work();
        if (!err.isEmpty()) {
            run(QStringLiteral("ROLLBACK TO unit"), {});
            fail(r, err);
        }
        run(QStringLiteral("RELEASE unit"), {});
    }

    // CREATE [OR REPLACE] VIEW: the old view goes and the new one comes, or neither; the dictionary keeps the query
    // as it was written (original), not as SQLite runs it.
    bool viewStatement(const QString &sql, const QString &original, ado::ExecResult *r)
    {
        static const QRegularExpression head(
            QStringLiteral("^CREATE\\s+(OR\\s+REPLACE\\s+)?(?:(?:NO)?FORCE\\s+)?VIEW\\s+(?:%1\\s*\\.\\s*)?%1")
                .arg(QLatin1String(kName)),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = head.match(sql);
        if (!m.hasMatch())
            return false;
        const QString owner = m.captured(2).isEmpty() ? QString() : oracle::NameOf(m.captured(2));
        const QString schema = schemaOf(owner);
        if (schema.isEmpty())
            return !fail(r, QStringLiteral("ORA-01918: user '%1' does not exist").arg(owner));
        const QString name = oracle::NameOf(m.captured(3));
        const QString view = embedded::sqlIdent(schema) + QLatin1Char('.') + embedded::sqlIdent(name);
        atomically(r, [&] {
            QString err;
            if (!m.captured(1).isEmpty())
                err = run(QStringLiteral("DROP VIEW IF EXISTS %1").arg(view), {});
            if (err.isEmpty())
                err = run(QStringLiteral("CREATE VIEW %1").arg(view) + oracle::RewriteOwnPrefix(sql.mid(m.capturedEnd()), m_owner), {});
            // SQLite checks a view's query only when it is used: check it now, as Oracle does.
            if (err.isEmpty())
                err = run(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(view), {});
            return err.isEmpty() ? m_dictionary->recordView(owner, name, oracle::ViewQuery(original)) : err;
        });
        return true;
    }

    // SQLite's own statements are not Oracle's; COMMIT and ROLLBACK have nothing to do, as each statement is
    // committed as it runs (ROLLBACK says so), and there are no savepoints to roll back to. false for any other
    // statement.
    bool engineStatement(const QString &sql, ado::ExecResult *r)
    {
        static const QRegularExpression sqliteOnly(QStringLiteral("^(ATTACH|DETACH|PRAGMA|VACUUM|REINDEX|RELEASE|END)\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?\\s*$"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression rollback(QStringLiteral("^ROLLBACK(\\s+WORK)?\\s*$"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression rollbackTo(QStringLiteral("^ROLLBACK\\b"), QRegularExpression::CaseInsensitiveOption);
        if (commit.match(sql).hasMatch())
            return true;
        if (rollback.match(sql).hasMatch()) {
            ado::ExecEvent e;
            e.kind = ado::ExecEvent::Message;
            e.text = QStringLiteral("Rollback complete: nothing to undo, the embedded server commits each statement as it runs.");
            r->messages << e.text;
            r->events << e;
            return true;
        }
        if (rollbackTo.match(sql).hasMatch())
            return !fail(r, QStringLiteral("ORA-01086: savepoint never established in this session or is invalid"));
        if (sqliteOnly.match(sql).hasMatch())
            return !fail(r, QStringLiteral("ORA-00900: invalid SQL statement"));
        return false;
    }

    bool runStatement(const QString &sql, ado::ExecResult *r, ado::RowSink *sink)
    {
        if (engineStatement(sql, r) || sequenceStatement(sql, r) || plsqlStatement(sql, r) || dropStatement(sql, r) || tableStatement(sql, r) ||
            viewStatement(sql, m_original, r))
            return r->error.isEmpty();
        const QByteArray text = oracle::RewriteOwnPrefix(sql, m_owner).toUtf8();
        sqlite3_stmt *st = nullptr;
        if (prepare(text, &st) != SQLITE_OK)
            return fail(r, m_names.refused() ? QStringLiteral("ORA-00942: table or view does not exist") : sqliteError(m_db));
        if (!st)
            return true;
        const bool ok = sqlite3_column_count(st) > 0 ? readRows(st, r, sink) : change(st, r);
        sqlite3_finalize(st);
        return ok;
    }

    bool change(sqlite3_stmt *st, ado::ExecResult *r)
    {
        if (sqlite3_step(st) != SQLITE_DONE)
            return fail(r, sqliteError(m_db));
        r->rowsAffected = sqlite3_changes64(m_db);
        ado::ExecEvent e;
        e.kind = ado::ExecEvent::RowCount;
        e.count = r->rowsAffected;
        r->events << e;
        return true;
    }

    // The rows of a query: to the sink as typed cells as they are read, or kept in the result.
    bool readRows(sqlite3_stmt *st, ado::ExecResult *r, ado::RowSink *sink)
    {
        const int columns = sqlite3_column_count(st);
        int rc = sqlite3_step(st);
        ado::ResultSet set;
        set.columns = columnInfos(st, rc == SQLITE_ROW, dateItems());
        nameColumns(&set.columns);
        QList<int> types;
        for (const ado::ColumnInfo &c : std::as_const(set.columns))
            types << c.type;
        auto addSet = [&] {
            ado::ExecEvent e;
            e.kind = ado::ExecEvent::Rows;
            e.set = int(r->sets.size());
            r->events << e;
            r->sets << std::move(set);
        };
        if (sink) {
            addSet();
            sink->beginSet(*r);
        }
        std::vector<ado::Cell> cells(static_cast<size_t>(columns));
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
            for (int i = 0; i < columns; ++i)
                columnCell(st, i, types[i], &cells[size_t(i)]);
            if (sink) {
                sink->rowCells(cells.data(), columns);
                continue;
            }
            QVariantList row;
            row.reserve(columns);
            for (const ado::Cell &c : cells)
                row << c.toVariant();
            set.rows << std::move(row);
        }
        if (rc != SQLITE_DONE) {
            if (sink)
                sink->failSet();
            return fail(r, sqliteError(m_db));
        }
        if (sink)
            sink->endSet();
        else
            addSet();
        return true;
    }

    // Reports the error, as an ORA- error where SQLite's has one; false.
    bool fail(ado::ExecResult *r, const QString &message) const
    {
        r->error = oracleError(message);
        ado::ExecEvent e;
        e.kind = ado::ExecEvent::Error;
        e.text = r->error;
        r->events << e;
        return false;
    }

    QString m_folder;
    QString m_owner;
    std::unique_ptr<oracle::Dictionary> m_dictionary;
    QStringList m_schemas;  // of the owners, "main" for the login's own
    oracle::NarrowColumns m_narrowColumns;
    QHash<QString, qint64> m_currval;  // "OWNER.SEQ" → the last NEXTVAL of this session
    QHash<QString, qint64> m_nextCalls;  // "OWNER.SEQ" → the NEXTVAL calls of the running statement
    oracle::RownumCounters m_rownum;
    QHash<quint32, quint64> m_dateItems;  // query block → the items of its select list that gave dates
    quint32 m_itemBlock = 0;  // the block of the statement last rewritten
    oracle::NameGuard m_names;
    QString m_original;  // the running statement as it was written
    bool m_legacyNames = false;  // an owner's file has names quoted before quoted names kept their case
    QList<std::weak_ptr<OpenQuery>> m_openQueries;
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
