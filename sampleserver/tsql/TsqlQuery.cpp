// Queries, expressions and data changes: T-SQL in, SQLite out.
#include "sampleserver/tsql/TsqlParserPrivate.h"
#include "sampleserver/tsql/InfoSchema.h"
#include "sampleserver/core/EngineTables.h"
#include "sampleserver/tsql/Catalog.h"

namespace embedded {

namespace {

// Table hint words. isHintWord uses them to tell an old-style hint such as "Orders (NOLOCK)" from
// a table-valued function call, and skipHints then drops the hint unread.
const char *const kHints[] = {
    "NOLOCK", "READUNCOMMITTED", "UPDLOCK", "HOLDLOCK", "ROWLOCK", "TABLOCK", "TABLOCKX", "PAGLOCK", "READPAST",
    "XLOCK", "NOWAIT", "SERIALIZABLE", "REPEATABLEREAD", "READCOMMITTED", "READCOMMITTEDLOCK", "INDEX",
    "FASTFIRSTROW", "NOEXPAND", "KEEPIDENTITY", "KEEPDEFAULTS", "IGNORE_CONSTRAINTS", "IGNORE_TRIGGERS",
};

// Only plain identifiers can be hints; bracketed or quoted words never match. The word is
// upper-cased first, so "nolock" and "NoLock" both count.
bool isHintWord(const Token &t)
{
    if (t.type != Token::Ident)
        return false;
    // Linear scan over kHints. The list is short and is only consulted right after a table name or
    // a parenthesis.
    const QString u = t.text.toUpper();
    for (const char *h : kHints)
        if (u == QLatin1String(h))
            return true;
    return false;
}

// Widening order for promoteNumeric: the operand with the higher rank gives the result type.
// Non-numeric bases rank 0, so for example int (4) beside money (7) yields money.
int numericRank(TBase b)
{
    switch (b) {
    case TBase::Bit: return 1;
    case TBase::TinyInt: return 2;
    case TBase::SmallInt: return 3;
    case TBase::Int: return 4;
    case TBase::BigInt: return 5;
    case TBase::SmallMoney: return 6;
    case TBase::Money: return 7;
    case TBase::Decimal: case TBase::Numeric: return 8;
    case TBase::Real: return 9;
    case TBase::Float: return 10;
    default: return 0;
    }
}

// Maps a datepart word or abbreviation, in any case, to the canonical name that the
// ts_dateadd/ts_datediff/ts_datepart/ts_datename functions receive. For example "yy" and "YYYY"
// give "year", while "y" gives "dayofyear", not year.
QString datePartName(const QString &raw, bool *ok)
{
    static const QHash<QString, QString> parts = {
        {QStringLiteral("year"), QStringLiteral("year")}, {QStringLiteral("yy"), QStringLiteral("year")},
        {QStringLiteral("yyyy"), QStringLiteral("year")}, {QStringLiteral("quarter"), QStringLiteral("quarter")},
        {QStringLiteral("qq"), QStringLiteral("quarter")}, {QStringLiteral("q"), QStringLiteral("quarter")},
        {QStringLiteral("month"), QStringLiteral("month")}, {QStringLiteral("mm"), QStringLiteral("month")},
        {QStringLiteral("m"), QStringLiteral("month")}, {QStringLiteral("dayofyear"), QStringLiteral("dayofyear")},
        {QStringLiteral("dy"), QStringLiteral("dayofyear")}, {QStringLiteral("y"), QStringLiteral("dayofyear")},
        {QStringLiteral("day"), QStringLiteral("day")}, {QStringLiteral("dd"), QStringLiteral("day")},
        {QStringLiteral("d"), QStringLiteral("day")}, {QStringLiteral("week"), QStringLiteral("week")},
        {QStringLiteral("wk"), QStringLiteral("week")}, {QStringLiteral("ww"), QStringLiteral("week")},
        {QStringLiteral("weekday"), QStringLiteral("weekday")}, {QStringLiteral("dw"), QStringLiteral("weekday")},
        {QStringLiteral("hour"), QStringLiteral("hour")}, {QStringLiteral("hh"), QStringLiteral("hour")},
        {QStringLiteral("minute"), QStringLiteral("minute")}, {QStringLiteral("mi"), QStringLiteral("minute")},
        {QStringLiteral("n"), QStringLiteral("minute")}, {QStringLiteral("second"), QStringLiteral("second")},
        {QStringLiteral("ss"), QStringLiteral("second")}, {QStringLiteral("s"), QStringLiteral("second")},
        {QStringLiteral("millisecond"), QStringLiteral("millisecond")},
        {QStringLiteral("ms"), QStringLiteral("millisecond")},
    };
    // QHash::value returns an empty string for a missing key, so an unknown part is reported
    // through ok = false rather than by a separate lookup.
    const QString p = parts.value(raw.toLower());
    *ok = !p.isEmpty();
    return p;
}

// Built-in functions: SQLite name, argument counts, result type rule.
struct Builtin {
    // The lower-case T-SQL name that findBuiltin matches.
    const char *name;
    // Entries with an empty SQLite name are intercepted by parseFunction before this table is
    // consulted.
    const char *sqlite;  // "" when handled specially
    // Inclusive range of argument counts that parseFunction enforces. A mismatch fails with
    // "requires N argument(s)" or "N to M".
    int minArgs, maxArgs;
    // Parsed with TType::parse. "arg1" means the type of the first argument whose type is known;
    // an empty string leaves the result untyped.
    const char *result;  // a type, "arg1" (type of the first argument) or "" (unknown)
};

// Built-ins translated by a plain rename. After the specially handled names fall through,
// parseFunction looks the name up here, checks the argument count, emits "sqlite(args…)" and
// derives the type from the result column.
const Builtin kBuiltins[] = {
    {"isnull", "ifnull", 2, 2, "arg1"},
    {"coalesce", "coalesce", 2, 99, "arg1"},
    {"nullif", "nullif", 2, 2, "arg1"},
    {"abs", "ts_abs", 1, 1, "arg1"},
    {"len", "ts_len", 1, 1, "int"},
    {"datalength", "ts_datalength", 1, 1, "int"},
    {"charindex", "ts_charindex", 2, 3, "int"},
    {"patindex", "ts_patindex", 2, 2, "int"},
    {"substring", "ts_substring", 3, 3, "arg1"},
    {"left", "ts_left", 2, 2, "arg1"},
    {"right", "ts_right", 2, 2, "arg1"},
    {"upper", "ts_upper", 1, 1, "arg1"},
    {"lower", "ts_lower", 1, 1, "arg1"},
    {"ltrim", "ts_ltrim", 1, 1, "arg1"},
    {"rtrim", "ts_rtrim", 1, 1, "arg1"},
    {"replace", "ts_replace", 3, 3, "varchar(8000)"},
    {"reverse", "ts_reverse", 1, 1, "arg1"},
    {"replicate", "ts_replicate", 2, 2, "varchar(8000)"},
    {"space", "ts_space", 1, 1, "varchar(8000)"},
    {"stuff", "ts_stuff", 4, 4, "varchar(8000)"},
    {"str", "ts_str", 1, 3, "char(10)"},
    {"char", "ts_char", 1, 1, "char(1)"},
    {"nchar", "ts_char", 1, 1, "nchar(1)"},
    {"ascii", "ts_ascii", 1, 1, "int"},
    {"unicode", "ts_ascii", 1, 1, "int"},
    {"quotename", "ts_quotename", 1, 2, "nvarchar(258)"},
    {"soundex", "ts_soundex", 1, 1, "varchar(4)"},
    {"getdate", "ts_getdate", 0, 0, "datetime"},
    {"getutcdate", "ts_getutcdate", 0, 0, "datetime"},
    {"day", "ts_day", 1, 1, "int"},
    {"month", "ts_month", 1, 1, "int"},
    {"year", "ts_year", 1, 1, "int"},
    {"isdate", "ts_isdate", 1, 1, "int"},
    {"isnumeric", "ts_isnumeric", 1, 1, "int"},
    {"ceiling", "ts_ceiling", 1, 1, "arg1"},
    {"floor", "ts_floor", 1, 1, "arg1"},
    {"round", "ts_round", 2, 3, "arg1"},
    {"power", "ts_power", 2, 2, "arg1"},
    {"sqrt", "ts_sqrt", 1, 1, "float"},
    {"square", "ts_square", 1, 1, "float"},
    {"sign", "ts_sign", 1, 1, "arg1"},
    {"exp", "ts_exp", 1, 1, "float"},
    {"log", "ts_log", 1, 1, "float"},
    {"log10", "ts_log10", 1, 1, "float"},
    {"pi", "ts_pi", 0, 0, "float"},
    {"rand", "ts_rand", 0, 1, "float"},
    {"sin", "ts_sin", 1, 1, "float"},
    {"cos", "ts_cos", 1, 1, "float"},
    {"tan", "ts_tan", 1, 1, "float"},
    {"atan", "ts_atan", 1, 1, "float"},
    {"newid", "ts_newid", 0, 0, "uniqueidentifier"},
    {"object_id", "ts_object_id", 1, 2, "int"},
    {"object_name", "ts_object_name", 1, 2, "nvarchar(128)"},
    {"db_name", "ts_db_name", 0, 1, "nvarchar(128)"},
    {"db_id", "ts_db_id", 0, 1, "smallint"},
    {"user_name", "ts_user_name", 0, 1, "nvarchar(128)"},
    {"user_id", "ts_user_id", 0, 1, "int"},
    {"suser_sname", "ts_suser_sname", 0, 1, "nvarchar(128)"},
    {"suser_name", "ts_suser_sname", 0, 1, "nvarchar(128)"},
    {"host_name", "ts_host_name", 0, 0, "nvarchar(128)"},
    {"app_name", "ts_app_name", 0, 0, "nvarchar(128)"},
    {"col_name", "ts_col_name", 2, 2, "nvarchar(128)"},
    {"col_length", "ts_col_length", 2, 2, "smallint"},
    {"objectproperty", "ts_objectproperty", 2, 2, "int"},
    {"columnproperty", "ts_columnproperty", 3, 3, "int"},
    {"type_name", "ts_type_name", 1, 1, "nvarchar(128)"},
    {"scope_identity", "", 0, 0, "numeric(38,0)"},
    {"ident_current", "ts_ident_current", 1, 1, "numeric(38,0)"},
    {"is_member", "ts_is_member", 1, 1, "int"},
    {"is_srvrolemember", "ts_is_member", 1, 2, "int"},
    {"permissions", "ts_permissions", 0, 2, "int"},
    {"formatmessage", "", 0, 0, ""},
};

// Linear scan; the caller must pass the name already lower-cased.
const Builtin *findBuiltin(const QString &lower)
{
    for (const auto &b : kBuiltins)
        if (lower == QLatin1String(b.name))
            return &b;
    return nullptr;
}

// Known @@ variables and their types. An unknown name sets known to false, and parsePrimary then
// reports "Must declare the variable". The type string is parsed on each lookup.
TType sysVariableType(const QString &lower, bool *known)
{
    static const QHash<QString, QString> types = {
        {QStringLiteral("@@rowcount"), QStringLiteral("int")},
        {QStringLiteral("@@error"), QStringLiteral("int")},
        {QStringLiteral("@@identity"), QStringLiteral("numeric(38,0)")},
        {QStringLiteral("@@trancount"), QStringLiteral("int")},
        {QStringLiteral("@@version"), QStringLiteral("nvarchar(256)")},
        {QStringLiteral("@@spid"), QStringLiteral("smallint")},
        {QStringLiteral("@@servername"), QStringLiteral("nvarchar(128)")},
        {QStringLiteral("@@servicename"), QStringLiteral("nvarchar(128)")},
        {QStringLiteral("@@fetch_status"), QStringLiteral("int")},
        {QStringLiteral("@@nestlevel"), QStringLiteral("int")},
        {QStringLiteral("@@language"), QStringLiteral("nvarchar(128)")},
        {QStringLiteral("@@langid"), QStringLiteral("smallint")},
        {QStringLiteral("@@datefirst"), QStringLiteral("tinyint")},
        {QStringLiteral("@@max_precision"), QStringLiteral("tinyint")},
        {QStringLiteral("@@procid"), QStringLiteral("int")},
        {QStringLiteral("@@textsize"), QStringLiteral("int")},
        {QStringLiteral("@@options"), QStringLiteral("int")},
        {QStringLiteral("@@lock_timeout"), QStringLiteral("int")},
        {QStringLiteral("@@dbts"), QStringLiteral("varbinary(8)")},
        {QStringLiteral("@@microsoftversion"), QStringLiteral("int")},
        {QStringLiteral("@@cursor_rows"), QStringLiteral("int")},
    };
    // A single find serves both the known flag and the type.
    const auto it = types.find(lower);
    *known = it != types.end();
    return *known ? TType::parse(*it) : TType();
}

} // namespace

// Result type of arithmetic on two operands. If one side is not numeric, the numeric side's type
// wins, or the result is unknown when neither is numeric. Otherwise the higher numericRank wins,
// small integer types widen to int, and decimal/numeric become decimal(38, larger scale).
// Examples: smallint + tinyint gives int; decimal(10,2) + int gives decimal(38,2).
TType promoteNumeric(const TType &a, const TType &b)
{
    if (!a.isNumeric() || !b.isNumeric())
        return a.isNumeric() ? a : b.isNumeric() ? b : TType();
    // On equal rank, the left operand's type is kept.
    TType r = numericRank(a.base) >= numericRank(b.base) ? a : b;
    if (r.base == TBase::Bit || r.base == TBase::TinyInt || r.base == TBase::SmallInt)
        r = TType::of(TBase::Int);
    // Precision is always 38, and only the scale comes from the operands. For example,
    // decimal(5,1) and numeric(9,4) give decimal(38,4).
    if (r.base == TBase::Decimal || r.base == TBase::Numeric) {
        const int scale = qMax(a.scale, b.scale);
        r = TType::of(TBase::Decimal, 0, 38, scale);
    }
    return r;
}

// Translates a number literal as written into SQL and sets its T-SQL type. Exponent forms become
// float, whole numbers within 32 bits become int, and everything else becomes numeric(p,s) carried
// as a Decimal key string.
QString numberLiteralSql(const QString &textIn, TType *type)
{
    QString text = textIn;
    const bool neg = text.startsWith(QLatin1Char('-'));
    const QString body = neg ? text.mid(1) : text;
    // Float literals are patched into a form with digits on both sides of the point: ".5e3"
    // becomes "0.5e3", "1.e5" becomes "1.0e5", and a trailing point gains a zero.
    if (body.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        *type = TType::of(TBase::Float);
        QString sql = body.startsWith(QLatin1Char('.')) ? QLatin1Char('0') + body : body;
        sql.replace(QStringLiteral(".e"), QStringLiteral(".0e"), Qt::CaseInsensitive);
        if (sql.endsWith(QLatin1Char('.')))
            sql += QLatin1Char('0');
        return neg ? QLatin1Char('-') + sql : sql;
    }
    // The point is searched in the unsigned body, while the int-range check below parses the
    // signed text, so "-2147483648" still counts as int.
    const int dot = int(body.indexOf(QLatin1Char('.')));
    if (dot < 0) {
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        // Whole numbers within the int range stay plain SQL numbers typed int. For example, "7"
        // gives SQL 7 of type int, while "3000000000" falls through to numeric(10,0).
        if (ok && v >= -2147483648LL && v <= 2147483647LL) {
            *type = TType::of(TBase::Int);
            return QString::number(v);
        }
    }
    // Integers beyond int and every literal with a point are numeric(p,s) of their digits.
    const QString intPart = dot < 0 ? body : body.left(dot);
    // Scale is the count of digits after the point. For example, "12.50" has scale 2.
    const int scale = dot < 0 ? 0 : int(body.size()) - dot - 1;
    int intDigits = 0;
    bool lead = true;
    // Leading zeros do not count toward precision. "007.5" has one integer digit and scale 1,
    // giving numeric(2,1). "0.5" gives numeric(1,1), because precision is at least 1.
    for (QChar c : intPart) {
        if (lead && c == QLatin1Char('0'))
            continue;
        lead = false;
        ++intDigits;
    }
    *type = TType::of(TBase::Numeric, 0, qBound(1, intDigits + scale, Decimal::kMaxPrecision),
                      qMin(scale, Decimal::kMaxPrecision));
    // Exact literals travel as the Decimal key string of their value. Text Decimal::parse rejects
    // becomes NULL.
    Decimal d;
    if (!Decimal::parse(text, &d))
        return QStringLiteral("NULL");
    return sqlString(d.key());
}

namespace {

// Shorthand for TType::isExactNumeric, used throughout the exact-number paths below.
bool isExact(const TType &t) { return t.isExactNumeric(); }

// An operand whose values may be exact-number keys without the parser knowing it.
bool mayBeExact(const Parser::Ex &x)
{
    // True for an exact type, and also for any operand of unknown type that is not a literal (a
    // column or variable the parser could not type, or a function result). Such operands are
    // routed through the engine's ts_ functions, which handle every value form at run time.
    return isExact(x.type) || (!x.type.known() && x.kind != Parser::Ex::NumberLit &&
                               x.kind != Parser::Ex::StringLit && x.kind != Parser::Ex::NullLit &&
                               x.kind != Parser::Ex::HexLit);
}

// A binary constant beside a number is that number, as the server converts it.
Parser::Ex hexAsNumber(const Parser::Ex &x)
{
    // Only up to 16 hex digits (8 bytes) convert; longer constants stay binary. An empty constant
    // reads as 0. Up to 8 digits types as int, more as bigint, so 0xFF becomes the number 255 of
    // type int.
    if (x.kind != Parser::Ex::HexLit || x.text.size() > 16)
        return x;
    Parser::Ex n;
    n.kind = Parser::Ex::NumberLit;
    const qint64 v = qint64(x.text.isEmpty() ? 0 : x.text.toULongLong(nullptr, 16));
    n.sql = QString::number(v);
    n.text = n.sql;
    n.type = TType::of(x.text.size() > 8 ? TBase::BigInt : TBase::Int);
    return n;
}

// The SQL of one side of a comparison with an exact number: keys compare with keys.
QString exactSide(const Parser::Ex &x)
{
    // Returns the SQL of one side of an exact comparison as a Decimal key. Exact columns already
    // hold keys and NULL stays NULL. A number literal becomes its key string. Anything else,
    // including a literal Decimal::parse rejects, is wrapped in ts_dkey() so the conversion
    // happens at run time.
    switch (x.kind) {
    case Parser::Ex::Column:
        if (isExact(x.type))
            return x.sql;
        break;
    case Parser::Ex::NullLit:
        return x.sql;
    case Parser::Ex::NumberLit: {
        Decimal d;
        if (Decimal::parse(x.text, &d))
            return sqlString(d.key());
        break;
    }
    default:
        break;
    }
    return QStringLiteral("ts_dkey(") + x.sql + QLatin1Char(')');
}

} // namespace

namespace {

// Arithmetic on decimal, money or bigint operands runs exactly, typed as the server types it; exact operands
// beside a float, or operands of unknown type, go through the engine's functions, which read every form.
bool exactOperation(QChar op, Parser::Ex l, Parser::Ex r, Parser::Ex *out)
{
    // A binary constant turns numeric when the other side is a number, and always for * and /.
    // Beside a string, "+" keeps it binary.
    if (l.kind == Parser::Ex::HexLit && (r.numeric() || op == QLatin1Char('*') || op == QLatin1Char('/')))
        l = hexAsNumber(l);
    if (r.kind == Parser::Ex::HexLit && (l.numeric() || op == QLatin1Char('*') || op == QLatin1Char('/')))
        r = hexAsNumber(r);
    // An integer constant beside a decimal counts only its own digits, as the server types constants.
    auto constantType = [](const Parser::Ex &x, const Parser::Ex &other) {
        // Types an int constant beside a decimal/numeric operand as numeric(digits,0), with sign
        // and leading zeros dropped. For example, 25 beside decimal(10,2) counts as numeric(2,0),
        // and 007 as numeric(1,0).
        if (x.kind != Parser::Ex::NumberLit || x.type.base != TBase::Int ||
            !(other.type.base == TBase::Decimal || other.type.base == TBase::Numeric))
            return x.type;
        QString digits = x.text;
        digits.remove(QLatin1Char('-'));
        while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        return TType::of(TBase::Numeric, 0, int(digits.size()), 0);
    };
    // When exactResultType knows the type, the operation becomes ts_dec('op', left, right,
    // 'type'), and the engine computes it exactly at that type.
    const TType type = exactResultType(op, constantType(l, r), constantType(r, l));
    if (type.known()) {
        out->sql = QStringLiteral("ts_dec('%1', %2, %3, '%4')").arg(op).arg(l.sql, r.sql, type.name());
        out->type = type;
        return true;
    }
    // With no operand that may be exact, the caller's plain SQL arithmetic applies, so false is
    // returned.
    if (!mayBeExact(l) && !mayBeExact(r))
        return false;
    // "+" with a string side is left to the caller, which emits concatenation or ts_add.
    if (op == QLatin1Char('+') && (l.stringy() || r.stringy()))
        return false;
    // The operator picks the engine function. Any operator other than + - * / ends up as ts_mod.
    const char *fn = op == QLatin1Char('+') ? "ts_add" : op == QLatin1Char('-') ? "ts_sub"
                   : op == QLatin1Char('*') ? "ts_mul" : op == QLatin1Char('/') ? "ts_div" : "ts_mod";
    out->sql = QLatin1String(fn) + QLatin1Char('(') + l.sql + QStringLiteral(", ") + r.sql + QLatin1Char(')');
    // Typed only when both sides are numeric. A date side makes the result datetime, as in date +
    // 1.
    out->type = l.type.isNumeric() && r.type.isNumeric() ? promoteNumeric(l.type, r.type) : TType();
    if (l.type.isDate() || r.type.isDate())
        out->type = TType::of(TBase::DateTime);
    return true;
}

} // namespace

// Binds a variable as a positional parameter. The first use of a lower-cased name appends it to
// m_out->params and numbers it 1-based; later uses of the same name reuse that number. For
// example, "@a + @b + @A" gives ?1 + ?2 + ?1 with params ["@a","@b"]. The map persists across
// calls, so whoever sets a new m_out must clear m_paramIndex, as translateDml does.
QString Parser::param(const QString &name)
{
    const QString key = name.toLower();
    auto it = m_paramIndex.find(key);
    if (it == m_paramIndex.end()) {
        if (!m_out)
            fail(QStringLiteral("Internal error: a variable outside a statement."));
        m_out->params.append(key);
        // The index is the list size after the append, so numbers start at 1, as SQLite's ?NNN
        // expects.
        it = m_paramIndex.insert(key, int(m_out->params.size()));
    }
    return QStringLiteral("?%1").arg(*it);
}

// ---------------------------------------------------------------------------------------------------------
// Queries

QString Parser::parseQuery(Scope *parent, Translated *info, bool allowInto, bool allowAssign)
{
    // Counts a nesting level so deeply nested queries end with the server's message rather than
    // exhausting the stack.
    Nesting nest(*this);
    QString sql;
    QString topLimit;
    Scope *firstScope = nullptr;
    bool compound = false;
    std::unique_ptr<Scope> holder;
    // A parenthesised first operand is translated as a query of its own and wrapped as "SELECT *
    // FROM (…)". Its select list is still copied to info so that column types survive.
    if (cur().type == Token::LParen) {
        take();
        Translated inner;
        const QString q = parseQuery(parent, &inner, false, false);
        expectType(Token::RParen, ")");
        sql = QStringLiteral("SELECT * FROM (") + q + QLatin1Char(')');
        if (info && info != m_out)
            info->cols = inner.cols;
        else if (info)
            info->cols = inner.cols;
    } else {
        sql = parseSelectCore(parent, info, true, allowInto, allowAssign, &topLimit, &firstScope);
    }
    // The holder owns the first core's scope until return or an exception. firstScope stays usable
    // by ORDER BY below; it is null when the first operand was parenthesised.
    holder.reset(firstScope);
    // Set operators chain left to right. "UNION ALL" is kept as one operator, and each later
    // operand is translated with its own scope.
    while (atKw("UNION") || atKw("EXCEPT") || atKw("INTERSECT")) {
        compound = true;
        QString op = take().text.toUpper();
        if (op == QLatin1String("UNION") && acceptKw("ALL"))
            op += QStringLiteral(" ALL");
        QString part;
        if (cur().type == Token::LParen) {
            take();
            Translated inner;
            part = QStringLiteral("SELECT * FROM (") + parseQuery(parent, &inner, false, false) + QLatin1Char(')');
            expectType(Token::RParen, ")");
        } else {
            QString innerTop;
            Scope *sc = nullptr;
            Translated inner;
            part = parseSelectCore(parent, &inner, false, false, false, &innerTop, &sc);
            // A later operand's scope is only needed while that operand is parsed, so it is freed
            // at once.
            delete sc;
            if (!innerTop.isEmpty())
                fail(QStringLiteral("TOP in a part of a UNION is not supported by the embedded server."));
        }
        sql += QLatin1Char(' ') + op + QLatin1Char(' ') + part;
    }
    // ORDER BY applies to the whole query. After a set operator no scope is passed, so its items
    // resolve without column types.
    if (atKw("ORDER") && atKw("BY", 1)) {
        take();
        take();
        sql += QStringLiteral(" ORDER BY ") + orderByList(compound ? nullptr : firstScope);
    }
    // TOP becomes LIMIT after ORDER BY, matching SQLite's clause order. For example, "SELECT TOP 5
    // a FROM t ORDER BY a" gives "SELECT … FROM … ORDER BY … LIMIT 5".
    if (!topLimit.isEmpty()) {
        if (compound)
            fail(QStringLiteral("TOP together with UNION is not supported by the embedded server."));
        sql += QStringLiteral(" LIMIT ") + topLimit;
    }
    if (atKw("COMPUTE"))
        fail(QStringLiteral("COMPUTE is not supported by the embedded server."));
    if (atKw("FOR") && (atKw("XML", 1) || atKw("BROWSE", 1)))
        fail(QStringLiteral("FOR %1 is not supported by the embedded server.").arg(peek(1).text.toUpper()));
    // A query hint list OPTION (…) is read and discarded.
    if (atKw("OPTION") && peek(1).type == Token::LParen) {
        take();
        rawUntilBalanced();
    }
    return sql;
}

// Translates one SELECT … FROM … WHERE … GROUP BY … HAVING block. ORDER BY and set operators
// belong to parseQuery. The TOP expression goes to topLimit, and the scope built from FROM is
// handed back through coreScope, which the caller then owns.
QString Parser::parseSelectCore(Scope *parent, Translated *info, bool first, bool allowInto, bool allowAssign,
                                QString *topLimit, Scope **coreScope)
{
    // m_depth bounds nested query blocks at 64 and is decremented at the end of a successful call.
    if (++m_depth > 64)
        fail(QStringLiteral("The query is nested too deeply."));
    expectKw("SELECT");
    QString head = QStringLiteral("SELECT ");
    if (acceptKw("DISTINCT"))
        head += QStringLiteral("DISTINCT ");
    else
        acceptKw("ALL");
    // TOP takes a parenthesised expression (translated with the parent scope, since FROM is not
    // read yet) or a bare integer literal. Anything else is a syntax error.
    if (acceptKw("TOP")) {
        if (cur().type == Token::LParen) {
            take();
            const Ex e = parseExpr(parent);
            expectType(Token::RParen, ")");
            *topLimit = e.sql;
        } else if (cur().type == Token::Integer) {
            *topLimit = take().value;
        } else {
            syntaxError(cur());
        }
        if (atKw("PERCENT"))
            fail(QStringLiteral("TOP ... PERCENT is not supported by the embedded server."));
        if (atKw("WITH") && atKw("TIES", 1))
            fail(QStringLiteral("TOP ... WITH TIES is not supported by the embedded server."));
    }

    // The select list is read after FROM, so that its columns know their tables; first find where it ends.
    const int itemsBegin = m_pos;
    // Translates the select list with the given scope. When record is true and info is given, the
    // output columns, assigned variables and star sources are stored there. Items take five forms:
    // *, qualifier.*, @var = expr, alias = expr, and expr [[AS] alias].
    auto parseItems = [&](Scope *scope, bool record) -> QString {
        QStringList items;
        QList<OutCol> cols;
        QStringList assigns;
        bool star = false;
        QList<QPair<QString, QString>> starTables;
        do {
            const Token t = cur();
            if (t.isOp("*")) {
                take();
                items << QStringLiteral("*");
                cols << OutCol{QString(), TType(), true, QString()};
                star = true;
                // A bare * brings the columns of every non-derived table in scope, and their
                // schema/table pairs are recorded as star sources.
                if (scope)
                    for (const auto &tb : scope->tables)
                        if (!tb.derived)
                            starTables.append({tb.schema, tb.table});
                continue;
            }
            // qualifier.*
            {
                int k = 0;
                // Walks name-dot pairs to find "qualifier.*". For "dbo.Orders.*", k stops at 4,
                // and the qualifier is the name just before the star ("Orders").
                while ((isNameToken(peek(k)) || peek(k).type == Token::Ident) && peek(k + 1).type == Token::Dot)
                    k += 2;
                if (k > 0 && peek(k).isOp("*")) {
                    const QString q = nameValue(peek(k - 2));
                    // Skips the names, the dots and the star together.
                    m_pos += k + 1;
                    QString qual = q;
                    if (scope) {
                        // The scope's own spelling of a matching alias replaces the written one,
                        // and a non-derived match is recorded as a star source.
                        for (const auto &tb : scope->tables)
                            if (tb.alias.compare(q, Qt::CaseInsensitive) == 0) {
                                qual = tb.alias;
                                if (!tb.derived)
                                    starTables.append({tb.schema, tb.table});
                            }
                    }
                    items << sqlIdent(qual) + QStringLiteral(".*");
                    cols << OutCol{QString(), TType(), true, QString()};
                    star = true;
                    continue;
                }
            }
            // "@x = expr" assigns a variable. It is allowed only where the caller permits
            // assignment and is a syntax error elsewhere. Variable names are stored lower-cased.
            if (t.type == Token::Variable && peek(1).isOp("=")) {
                if (!allowAssign)
                    syntaxError(t);
                take();
                take();
                const Ex e = parseExpr(scope);
                items << e.sql;
                assigns << t.value.toLower();
                cols << OutCol{t.value, e.type, false, QString()};
                continue;
            }
            // The "alias = expr" form, with the alias a name or a string. A reserved identifier is
            // excluded so that it is not taken as an alias.
            if ((isNameToken(t) || t.type == Token::String || t.type == Token::NString) && peek(1).isOp("=") &&
                !(t.type == Token::Ident && isReserved(t))) {
                take();
                take();
                const Ex e = parseExpr(scope);
                const QString alias = nameValue(t);
                items << e.sql + QStringLiteral(" AS ") + sqlIdent(alias);
                cols << OutCol{alias, e.type, false, alias};
                continue;
            }
            const Ex e = parseExpr(scope);
            QString alias;
            bool hasAlias = false;
            // After AS, any name or identifier is accepted as the alias, even a reserved word.
            if (acceptKw("AS")) {
                const Token a = take();
                if (!isNameToken(a) && a.type != Token::String && a.type != Token::NString && a.type != Token::Ident)
                    syntaxError(a);
                alias = nameValue(a);
                hasAlias = true;
            } else if ((isNameToken(cur()) || cur().type == Token::String || cur().type == Token::NString) &&
                       !(cur().type == Token::Ident && isReserved(cur()))) {
                alias = nameValue(take());
                hasAlias = true;
            }
            if (hasAlias) {
                items << e.sql + QStringLiteral(" AS ") + sqlIdent(alias);
                cols << OutCol{alias, e.type, false, alias};
            } else if (e.kind == Ex::Column) {
                items << e.sql + QStringLiteral(" AS ") + sqlIdent(e.text);
                cols << OutCol{e.text, e.type, false, e.text};
            } else {
                // Unnamed expressions get a unique internal alias. The OutCol name stays empty,
                // while sqlName holds the alias, which parsePrimary's scalar-subquery wrapper
                // needs.
                const QString internal = QStringLiteral("__noname%1").arg(++m_noName);
                items << e.sql + QStringLiteral(" AS ") + sqlIdent(internal);
                cols << OutCol{QString(), e.type, false, internal};
            }
        } while (acceptType(Token::Comma));
        // Either every item assigns a variable or none does. "SELECT @a = x, y" has one assignment
        // among two items and fails.
        if (!assigns.isEmpty() && assigns.size() != items.size())
            fail(QStringLiteral("A SELECT statement that assigns a value to a variable must not be combined with "
                                "data-retrieval operations."));
        // Only the scoped pass of the first block records, so later UNION parts and the dry pass
        // leave info untouched.
        if (record && info) {
            info->cols = cols;
            info->assignVars = assigns;
            info->hasStar = star;
            info->starTables = starTables;
        }
        return items.join(QStringLiteral(", "));
    };
    {
        // Dry pass without columns' tables.
        parseItems(nullptr, false);
    }
    ObjName into;
    // INTO is allowed only in the first block of a query that permits it, and a variable cannot be
    // its target. The name is stored in info at the end.
    if (atKw("INTO")) {
        if (!allowInto || !first)
            syntaxError(cur());
        take();
        if (cur().type == Token::Variable)
            syntaxError(cur());
        into = takeName();
    }
    // Owned here until it is handed over: an error on the way (a missing table) throws past this.
    auto scope = std::make_unique<Scope>();
    scope->parent = parent;
    QString from;
    if (acceptKw("FROM"))
        from = parseFrom(scope.get());
    // After FROM, the position rewinds to the select list for the scoped pass, then returns past
    // FROM for WHERE and the rest.
    const int afterFrom = m_pos;
    m_pos = itemsBegin;
    const QString items = parseItems(scope.get(), first);
    m_pos = afterFrom;
    QString sql = head + items;
    if (!from.isEmpty())
        sql += QStringLiteral(" FROM ") + from;
    if (acceptKw("WHERE"))
        sql += QStringLiteral(" WHERE ") + parseExpr(scope.get()).sql;
    // GROUP BY items are translated with the block's scope. GROUP BY ALL and WITH ROLLUP/CUBE are
    // refused.
    if (atKw("GROUP") && atKw("BY", 1)) {
        take();
        take();
        if (atKw("ALL"))
            fail(QStringLiteral("GROUP BY ALL is not supported by the embedded server."));
        QStringList g;
        do {
            g << parseExpr(scope.get()).sql;
        } while (acceptType(Token::Comma));
        sql += QStringLiteral(" GROUP BY ") + g.join(QStringLiteral(", "));
        if (atKw("WITH") && (atKw("ROLLUP", 1) || atKw("CUBE", 1)))
            fail(QStringLiteral("WITH %1 is not supported by the embedded server.").arg(peek(1).text.toUpper()));
    }
    if (acceptKw("HAVING"))
        sql += QStringLiteral(" HAVING ") + parseExpr(scope.get()).sql;
    if (info && first && !into.isEmpty())
        info->into = into;
    *coreScope = scope.release();
    --m_depth;
    return sql;
}

// Items that are neither columns nor numeric get COLLATE TSQL, so computed text sorts under the
// server's collation while a column keeps its own. DESC is carried over and ASC dropped.
QString Parser::orderByList(Scope *scope)
{
    QStringList out;
    do {
        const Ex e = parseExpr(scope);
        QString item = e.sql;
        if (e.kind != Ex::Column && e.kind != Ex::NumberLit && !e.numeric())
            item += QStringLiteral(" COLLATE TSQL");
        if (acceptKw("DESC"))
            item += QStringLiteral(" DESC");
        else
            acceptKw("ASC");
        out << item;
    } while (acceptType(Token::Comma));
    return out.join(QStringLiteral(", "));
}

// Comma-separated sources stay comma joins in SQLite, and all of them add their tables to the same
// scope.
QString Parser::parseFrom(Scope *scope)
{
    QStringList parts;
    do {
        parts << parseTableSource(scope);
    } while (acceptType(Token::Comma));
    return parts.join(QStringLiteral(", "));
}

// Joins are read left to right onto the first source. CROSS JOIN needs no ON; any other join needs
// one; join hints LOOP/HASH/MERGE/REMOTE are dropped.
QString Parser::parseTableSource(Scope *scope)
{
    QString sql = parseTablePrimary(scope);
    while (true) {
        QString join;
        if (atKw("CROSS") && atKw("JOIN", 1)) {
            take();
            take();
            sql += QStringLiteral(" CROSS JOIN ") + parseTablePrimary(scope);
            continue;
        }
        // CROSS not followed by JOIN can only begin CROSS APPLY here, and that form is refused
        // along with OUTER APPLY.
        if (atKw("CROSS") || (atKw("OUTER") && atKw("APPLY", 1)))
            fail(QStringLiteral("APPLY is not supported by the embedded server."));
        if (acceptKw("INNER")) {
            join = QStringLiteral("JOIN");
        } else if (atKw("LEFT") || atKw("RIGHT") || atKw("FULL")) {
            join = take().text.toUpper();
            acceptKw("OUTER");
            join += QStringLiteral(" JOIN");
        } else if (atKw("JOIN")) {
            join = QStringLiteral("JOIN");
        } else {
            break;
        }
        if (atKw("LOOP") || atKw("HASH") || atKw("MERGE") || atKw("REMOTE"))
            take();
        expectKw("JOIN");
        const QString right = parseTablePrimary(scope);
        expectKw("ON");
        const Ex on = parseExpr(scope);
        sql += QLatin1Char(' ') + join + QLatin1Char(' ') + right + QStringLiteral(" ON ") + on.sql;
    }
    return sql;
}

// Drops table hints in both the "WITH (…)" form and the bare "(NOLOCK)" form. The bare form is
// recognised only when the first word inside the parentheses is a hint word.
void Parser::skipHints()
{
    while (true) {
        if (atKw("WITH") && peek(1).type == Token::LParen) {
            take();
            rawUntilBalanced();
            continue;
        }
        if (cur().type == Token::LParen && isHintWord(peek(1))) {
            rawUntilBalanced();
            continue;
        }
        break;
    }
}

// Returns the alias after a table source, or an empty string when there is none. A bare alias must
// not be a reserved word, so JOIN, ON or WHERE end the source.
QString Parser::optionalAlias()
{
    if (acceptKw("AS")) {
        const Token a = take();
        if (!isNameToken(a) && a.type != Token::Ident)
            syntaxError(a);
        return nameValue(a);
    }
    if (isNameToken(cur()) && !(cur().type == Token::Ident && isReserved(cur())))
        return nameValue(take());
    return QString();
}

// Maps a T-SQL object name to a SQLite reference and reports its schema and table. The owner part
// is dropped: dbo.Orders becomes "Orders" in main. "#x" goes to temp. Inside a trigger,
// inserted/deleted become the capture tables. A database part becomes the schema the session
// attaches, or is used as written when no session exists (syntax check only).
QString Parser::tableRef(const ObjName &n, QString *schemaOut, QString *tableOut)
{
    QString schema = QStringLiteral("main");
    QString table = n.name;
    if (!n.server.isEmpty())
        fail(QStringLiteral("Linked servers are not supported by the embedded server."), n.line);
    if (n.name.startsWith(QLatin1Char('#'))) {
        schema = QStringLiteral("temp");
    } else if (!m_ctx.insertedTable.isEmpty() && n.db.isEmpty() && n.owner.isEmpty() &&
               n.name.compare(QLatin1String("inserted"), Qt::CaseInsensitive) == 0) {
        schema = QStringLiteral("temp");
        table = m_ctx.insertedTable;
    } else if (!m_ctx.deletedTable.isEmpty() && n.db.isEmpty() && n.owner.isEmpty() &&
               n.name.compare(QLatin1String("deleted"), Qt::CaseInsensitive) == 0) {
        schema = QStringLiteral("temp");
        table = m_ctx.deletedTable;
    } else if (!n.db.isEmpty() && m_ctx.session) {
        schema = m_ctx.session->attach(n.db);
    } else if (!n.db.isEmpty()) {
        schema = n.db;
    }
    // The engine's own tables (SQLite's catalogue and counters, the server's bookkeeping) are no objects of the
    // database: a statement can neither read nor change them.
    if (table == n.name && (IsSqliteTable(table) || table.startsWith(QLatin1String("__"))))
        fail(QStringLiteral("Invalid object name '%1'.").arg(n.display()), n.line);
    // INFORMATION_SCHEMA views become a parenthesised subquery over the catalogue. The reported
    // table name "INFORMATION_SCHEMA.X" lets parseTablePrimary treat it as derived.
    if (n.owner.compare(QLatin1String("INFORMATION_SCHEMA"), Qt::CaseInsensitive) == 0) {
        const QString catalog = n.db.isEmpty() ? QStringLiteral("ts_db_name()") : sqlString(n.db);
        const QString query = informationSchemaQuery(n.name, schema, catalog);
        if (query.isEmpty())
            fail(QStringLiteral("Invalid object name '%1'.").arg(n.display()), n.line);
        if (schemaOut)
            *schemaOut = schema;
        if (tableOut)
            *tableOut = QStringLiteral("INFORMATION_SCHEMA.") + n.name.toUpper();
        return QLatin1Char('(') + query + QLatin1Char(')');
    }
    if (schemaOut)
        *schemaOut = schema;
    if (tableOut)
        *tableOut = table;
    // Tables in main are referenced by bare name; any other schema is qualified.
    if (schema == QLatin1String("main"))
        return sqlIdent(table);
    return sqlIdent(schema) + QLatin1Char('.') + sqlIdent(table);
}

// Translates one FROM item and records it in the scope: a derived table, a parenthesised join, a
// table variable, a table-valued function or a named table.
QString Parser::parseTablePrimary(Scope *scope)
{
    Nesting nest(*this);
    if (cur().type == Token::LParen) {
        if (atKw("SELECT", 1) || peek(1).type == Token::LParen) {
            // A derived table, or a parenthesised join.
            int k = 1;
            while (peek(k).type == Token::LParen)
                ++k;
            if (peek(k).is("SELECT")) {
                take();
                Translated inner;
                // A derived table is translated with the outer scope, not this one, so it cannot
                // refer to its sibling FROM tables.
                const QString q = parseQuery(scope->parent, &inner, false, false);
                expectType(Token::RParen, ")");
                const QString alias = optionalAlias();
                if (alias.isEmpty())
                    fail(QStringLiteral("A derived table must have an alias."));
                if (cur().type == Token::LParen)
                    fail(QStringLiteral("Column names of a derived table are not supported by the embedded "
                                        "server."));
                Scope::Table t;
                t.alias = alias;
                t.derived = true;
                // Keeping the inner select list lets columnType type references to the derived
                // table's columns.
                t.derivedCols = inner.cols;
                scope->tables.append(t);
                return QLatin1Char('(') + q + QStringLiteral(") AS ") + sqlIdent(alias);
            }
        }
        // Otherwise the parentheses hold a join, which is translated into the same scope.
        take();
        const QString inner = parseTableSource(scope);
        expectType(Token::RParen, ")");
        return QLatin1Char('(') + inner + QLatin1Char(')');
    }
    if (cur().type == Token::Variable) {
        const Token v = take();
        const QString alias = optionalAlias();
        // Table variables live in temp under "name~frame depth", so each call level has its own
        // copy. For example, @Items at depth 2 is temp."@items~2", aliased as written.
        const QString table = QStringLiteral("%1~%2").arg(v.value.toLower()).arg(m_ctx.frameDepth);
        Scope::Table t;
        t.alias = alias.isEmpty() ? v.value : alias;
        t.schema = QStringLiteral("temp");
        t.table = table;
        scope->tables.append(t);
        return QStringLiteral("temp.") + sqlIdent(table) + QStringLiteral(" AS ") + sqlIdent(t.alias);
    }
    const ObjName n = takeName();
    // A name followed by "(" is a table-valued function unless the parenthesis opens a hint list.
    if (cur().type == Token::LParen && !isHintWord(peek(1))) {
        // A table-valued function.
        const QString lower = n.name.toLower();
        if (lower.startsWith(QLatin1String("open")) || lower == QLatin1String("containstable") ||
            lower == QLatin1String("freetexttable"))
            fail(QStringLiteral("%1 is not supported by the embedded server.").arg(n.name.toUpper()));
        take();
        QList<Ex> args;
        if (cur().type != Token::RParen) {
            do {
                args << parseExpr(scope);
            } while (acceptType(Token::Comma));
        }
        expectType(Token::RParen, ")");
        TType dummy;
        // The function is expanded inline. It is marked derived without a select list, so its
        // columns stay untyped.
        const QString body = inlineFunctionSql(n, args, &dummy);
        skipHints();
        QString alias = optionalAlias();
        if (alias.isEmpty())
            alias = n.name;
        Scope::Table t;
        t.alias = alias;
        t.derived = true;
        scope->tables.append(t);
        return QLatin1Char('(') + body + QStringLiteral(") AS ") + sqlIdent(alias);
    }
    skipHints();
    QString alias = optionalAlias();
    skipHints();
    QString schema, table;
    const QString ref = tableRef(n, &schema, &table);
    Scope::Table t;
    t.schema = schema;
    t.table = table;
    // INFORMATION_SCHEMA views count as derived, so columnType never asks the catalogue for their
    // columns.
    t.derived = table.startsWith(QLatin1String("INFORMATION_SCHEMA."));
    // For inserted/deleted, column types are taken from the trigger's table, while the SQL still
    // reads the capture table.
    if (schema == QLatin1String("temp") && (table == m_ctx.insertedTable || table == m_ctx.deletedTable)) {
        t.schema = m_ctx.triggerSchema;
        t.table = m_ctx.triggerTable;
    }
    QString sql = ref;
    if (!alias.isEmpty()) {
        t.alias = alias;
        sql += QStringLiteral(" AS ") + sqlIdent(alias);
    } else {
        // Without an alias the written name stays usable as a qualifier. When the SQLite table
        // differs (a capture table), an AS keeps "inserted.col" working.
        t.alias = n.name;
        if (table != n.name)
            sql += QStringLiteral(" AS ") + sqlIdent(n.name);
    }
    scope->tables.append(t);
    return sql;
}

// Splices an inline table-valued function's query into the calling statement. The function's
// stored tokens are reparsed with its parameters mapped to the argument SQL, and the resulting
// SELECT is returned. Without a session (syntax check) a placeholder query stands in.
QString Parser::inlineFunctionSql(const ObjName &fn, const QList<Ex> &args, TType *)
{
    if (!m_ctx.session)
        return QStringLiteral("SELECT NULL");
    QString schema = QStringLiteral("main");
    if (!fn.db.isEmpty())
        schema = m_ctx.session->attach(fn.db);
    const ObjectRow o = m_ctx.session->objectByName(fn.name, schema);
    if (!o.valid())
        fail(QStringLiteral("Invalid object name '%1'.").arg(fn.display()), fn.line);
    // Only inline functions (xtype IF) expand; multi-statement ones (TF) are refused, and any
    // other object fails as not a table-valued function.
    if (o.xtype == QLatin1String("TF"))
        fail(QStringLiteral("Multi-statement table-valued functions are not supported by the embedded server."));
    if (o.xtype != QLatin1String("IF"))
        fail(QStringLiteral("'%1' is not a table-valued function.").arg(fn.display()), fn.line);
    auto mod = m_ctx.session->loadModule(o.id, schema);
    if (!mod)
        fail(QStringLiteral("Could not read the text of function '%1'.").arg(fn.display()), fn.line);
    // The argument count must equal the parameter count exactly; parameter defaults are not
    // applied here.
    if (args.size() != mod->def.params.size())
        fail(QStringLiteral("Procedure or function %1 has too many or too few arguments specified.")
                 .arg(fn.name), fn.line);
    // The function parses under its own stored SET options. Each parameter maps to its argument's
    // SQL, which this parser already translated, so any ?n inside is numbered in this statement's
    // output.
    ParseContext ctx;
    ctx.session = m_ctx.session;
    ctx.quotedIdentifier = mod->quotedIdentifier;
    ctx.ansiNulls = mod->ansiNulls;
    for (int i = 0; i < args.size(); ++i) {
        ctx.substitutions.insert(mod->def.params[i].name, args[i].sql);
        ctx.varTypes.insert(mod->def.params[i].name, mod->def.params[i].type);
    }
    Parser p(mod->text, mod->tokens, mod->def.bodyBegin, mod->tokens.size() - 1, ctx);
    // Nested expansions share the 32-level limit of module nesting.
    p.m_depth = m_depth + 1;
    if (p.m_depth > 32)
        fail(QStringLiteral("Maximum stored procedure, function, trigger, or view nesting level exceeded (limit 32)."));
    Translated t;
    p.m_out = &t;
    p.expectKw("RETURN");
    // The body is "RETURN SELECT …" or "RETURN (SELECT …)". In the parenthesised form only the
    // opening parenthesis is consumed before the query is read.
    const bool paren = p.cur().type == Token::LParen && p.atKw("SELECT", 1);
    if (paren)
        p.take();
    const QString sql = p.parseQuery(nullptr, &t, false, false);
    // Any variable left as a parameter would have no binding in the calling statement, since these
    // params are not passed on, so the function is refused.
    if (!t.params.isEmpty())
        fail(QStringLiteral("Function '%1' uses variables that are not its parameters.").arg(fn.display()));
    return sql;
}

// ---------------------------------------------------------------------------------------------------------
// Expressions

Parser::Ex Parser::parseExpr(Scope *scope)
{
    // Entry of the precedence chain: OR, AND, NOT, predicates, + - & | ^, * / %, unary, primary.
    // Each level is left-associative, and every binary result is parenthesised so SQLite's
    // precedence cannot regroup it.
    Nesting nest(*this);
    return parseOr(scope);
}

// countTerm bounds the length of an OR chain, and the result is always typed bit.
Parser::Ex Parser::parseOr(Scope *scope)
{
    Ex l = parseAnd(scope);
    int terms = 0;
    while (acceptKw("OR")) {
        countTerm(&terms);
        const Ex r = parseAnd(scope);
        Ex e;
        e.sql = QLatin1Char('(') + l.sql + QStringLiteral(" OR ") + r.sql + QLatin1Char(')');
        e.type = TType::of(TBase::Bit);
        l = e;
    }
    return l;
}

Parser::Ex Parser::parseAnd(Scope *scope)
{
    Ex l = parseNot(scope);
    int terms = 0;
    while (acceptKw("AND")) {
        countTerm(&terms);
        const Ex r = parseNot(scope);
        Ex e;
        e.sql = QLatin1Char('(') + l.sql + QStringLiteral(" AND ") + r.sql + QLatin1Char(')');
        e.type = TType::of(TBase::Bit);
        l = e;
    }
    return l;
}

// NOT recurses on itself, so a run such as "NOT NOT NOT x" counts a nesting level each time.
Parser::Ex Parser::parseNot(Scope *scope)
{
    if (acceptKw("NOT")) {
        Nesting nest(*this);
        const Ex inner = parseNot(scope);
        Ex e;
        e.sql = QStringLiteral("(NOT ") + inner.sql + QLatin1Char(')');
        e.type = TType::of(TBase::Bit);
        return e;
    }
    return parsePredicate(scope);
}

// Returns the SQL of value beside column. A string literal beside a date-typed operand is
// converted now into canonicalDateTime's text, rounded with roundToTicks for datetime; a string
// that does not parse fails as SQL Server's conversion does. In every other case the value's SQL
// is returned unchanged.
QString Parser::literalFor(const Ex &column, const Ex &value)
{
    // A text compared with a datetime column is read as a datetime, as SQL Server converts it.
    if (column.type.isDate() && value.kind == Ex::StringLit) {
        QDateTime dt;
        if (!parseDateTime(value.text, &dt))
            fail(QStringLiteral("Conversion failed when converting datetime from character string."));
        return sqlString(canonicalDateTime(column.type.base == TBase::DateTime ? roundToTicks(dt) : dt));
    }
    return value.sql;
}

// Builds a comparison typed bit. Binary constants beside numbers become numbers, date strings
// beside date operands are converted, exact numbers are compared as keys, and the !-operators are
// rewritten. ANSI_NULLS OFF turns = and <> against NULL or a variable into IS tests.
Parser::Ex Parser::compare(const Ex &a0, const QString &opIn, const Ex &b0)
{
    Ex a = a0, b = b0;
    if (a.kind == Ex::HexLit && b.numeric())
        a = hexAsNumber(a);
    if (b.kind == Ex::HexLit && a.numeric())
        b = hexAsNumber(b);
    // Both directions are tried, so "'2001-01-01' < d" converts the literal as well as "d >
    // '2001-01-01'" does.
    a.sql = literalFor(b, a);
    b.sql = literalFor(a, b);
    if (isExact(a.type) || isExact(b.type)) {
        // A literal beside a column of another number type stays a plain number, so that its index serves.
        const bool plain = (a.kind == Ex::NumberLit && isExact(a.type) && b.type.isNumeric() && !isExact(b.type)) ||
                           (b.kind == Ex::NumberLit && isExact(b.type) && a.type.isNumeric() && !isExact(a.type));
        // For example, floatCol = 2.50 emits "2.50" rather than a key, so SQLite compares numbers
        // directly.
        if (plain) {
            if (a.kind == Ex::NumberLit && isExact(a.type))
                a.sql = a.text;
            else
                b.sql = b.text;
        } else if (a.kind != Ex::NullLit && b.kind != Ex::NullLit) {
            a.sql = exactSide(a);
            b.sql = exactSide(b);
        }
    }
    QString op = opIn;
    if (op == QLatin1String("!="))
        op = QStringLiteral("<>");
    else if (op == QLatin1String("!<"))
        op = QStringLiteral(">=");
    else if (op == QLatin1String("!>"))
        op = QStringLiteral("<=");
    Ex e;
    e.type = TType::of(TBase::Bit);
    // With ANSI_NULLS OFF, "@v = NULL" becomes "(?1 IS NULL)", and it is true when the variable is
    // null.
    if (!m_ctx.ansiNulls && (op == QLatin1String("=") || op == QLatin1String("<>")) &&
        (a.kind == Ex::NullLit || b.kind == Ex::NullLit || a.kind == Ex::Variable || b.kind == Ex::Variable)) {
        e.sql = QLatin1Char('(') + a.sql + (op == QLatin1String("=") ? QStringLiteral(" IS ") : QStringLiteral(" IS NOT ")) +
                b.sql + QLatin1Char(')');
        return e;
    }
    // Collation is forced only when neither side is a column and not both are numeric; a column
    // side is left to its own collation.
    QString right = b.sql;
    if (a.kind != Ex::Column && b.kind != Ex::Column && !(a.numeric() && b.numeric()))
        right += QStringLiteral(" COLLATE TSQL");
    e.sql = QLatin1Char('(') + a.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + right + QLatin1Char(')');
    return e;
}

Parser::Ex Parser::parsePredicate(Scope *scope)
{
    // EXISTS takes a subquery that may refer to the current scope. m_out is put back afterwards so
    // later variables keep landing in the statement's output.
    if (atKw("EXISTS")) {
        take();
        expectType(Token::LParen, "(");
        Translated inner;
        Translated *save = m_out;
        const QString q = parseQuery(scope, &inner, false, false);
        m_out = save;
        expectType(Token::RParen, ")");
        Ex e;
        e.sql = QStringLiteral("EXISTS (") + q + QLatin1Char(')');
        e.type = TType::of(TBase::Bit);
        return e;
    }
    Ex a = parseAdditive(scope);
    const Token t = cur();
    if (t.type == Token::Op) {
        const QString op = t.text;
        // Both "*=" and "= *" (the old outer-join forms) are refused.
        if (op == QLatin1String("*=") || (op == QLatin1String("=") && peek(1).isOp("*")))
            fail(QStringLiteral("The query uses non-ANSI outer join operators (\"*=\" or \"=*\"), which the embedded "
                                "server does not support."));
        if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("!=") ||
            op == QLatin1String("<") || op == QLatin1String(">") || op == QLatin1String("<=") ||
            op == QLatin1String(">=") || op == QLatin1String("!<") || op == QLatin1String("!>")) {
            take();
            if (atKw("ANY") || atKw("ALL") || atKw("SOME"))
                fail(QStringLiteral("Comparisons with ANY, SOME and ALL are not supported by the embedded server."));
            const Ex b = parseAdditive(scope);
            return compare(a, op, b);
        }
    }
    bool negate = false;
    // NOT before BETWEEN, IN or LIKE negates that predicate. A NOT with none of them after it is a
    // syntax error below.
    if (atKw("NOT") && (atKw("BETWEEN", 1) || atKw("IN", 1) || atKw("LIKE", 1))) {
        take();
        negate = true;
    }
    const QString notText = negate ? QStringLiteral("NOT ") : QString();
    // A non-column, non-numeric left side gets COLLATE TSQL for BETWEEN and IN.
    const QString collate = a.kind != Ex::Column && !a.numeric() ? QStringLiteral(" COLLATE TSQL") : QString();
    Ex e;
    e.type = TType::of(TBase::Bit);
    // Bounds and lists beside an exact number compare as exact numbers.
    const bool exactLeft = isExact(a.type);
    auto item = [&](const Ex &x) { return exactLeft && x.kind != Ex::NullLit ? exactSide(x) : literalFor(a, x); };
    const QString left = exactLeft ? exactSide(a) : a.sql;
    if (acceptKw("BETWEEN")) {
        const Ex lo = parseAdditive(scope);
        expectKw("AND");
        const Ex hi = parseAdditive(scope);
        e.sql = QLatin1Char('(') + left + collate + QLatin1Char(' ') + notText + QStringLiteral("BETWEEN ") +
                item(lo) + QStringLiteral(" AND ") + item(hi) + QLatin1Char(')');
        return e;
    }
    if (acceptKw("IN")) {
        expectType(Token::LParen, "(");
        QString list;
        // "IN (SELECT …)" keeps the subquery as is; a value list is translated item by item.
        if (atKw("SELECT")) {
            Translated inner;
            Translated *save = m_out;
            list = parseQuery(scope, &inner, false, false);
            m_out = save;
        } else {
            QStringList items;
            do {
                items << item(parseExpr(scope));
            } while (acceptType(Token::Comma));
            list = items.join(QStringLiteral(", "));
        }
        expectType(Token::RParen, ")");
        e.sql = QLatin1Char('(') + left + collate + QLatin1Char(' ') + notText + QStringLiteral("IN (") + list +
                QStringLiteral("))");
        return e;
    }
    // LIKE leaves its operands untranslated beyond plain SQL, with no key or date conversion, and
    // passes any ESCAPE expression through.
    if (acceptKw("LIKE")) {
        const Ex pattern = parseAdditive(scope);
        e.sql = QLatin1Char('(') + a.sql + QLatin1Char(' ') + notText + QStringLiteral("LIKE ") + pattern.sql;
        if (acceptKw("ESCAPE"))
            e.sql += QStringLiteral(" ESCAPE ") + parseAdditive(scope).sql;
        e.sql += QLatin1Char(')');
        return e;
    }
    if (negate)
        syntaxError(cur());
    if (atKw("IS")) {
        take();
        const bool isNot = acceptKw("NOT");
        expectKw("NULL");
        e.sql = QLatin1Char('(') + a.sql + (isNot ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
        return e;
    }
    // A lone expression is returned unchanged, so predicates and plain values share this level.
    return a;
}

// Handles + - & | ^ at one precedence, left to right. Each step tries exact arithmetic first, then
// bit operations, then plain SQL or the engine's ts_add/ts_sub, and types the result the way the
// server would.
Parser::Ex Parser::parseAdditive(Scope *scope)
{
    Ex l = parseMultiplicative(scope);
    int terms = 0;
    while (true) {
        const Token t = cur();
        if (!(t.isOp("+") || t.isOp("-") || t.isOp("&") || t.isOp("|") || t.isOp("^")))
            break;
        countTerm(&terms);
        take();
        Ex r = parseMultiplicative(scope);
        Ex e;
        const QString op = t.text;
        // A binary constant beside a real number becomes that number; two binary constants stay
        // binary, so "0x01 + 0x02" concatenates.
        if (l.kind == Ex::HexLit && r.numeric() && r.kind != Ex::HexLit)
            l = hexAsNumber(l);
        if (r.kind == Ex::HexLit && l.numeric() && l.kind != Ex::HexLit)
            r = hexAsNumber(r);
        if ((op == QLatin1String("+") || op == QLatin1String("-")) && exactOperation(op[0], l, r, &e)) {
            l = e;
            continue;
        }
        if (op == QLatin1String("&") || op == QLatin1String("|") || op == QLatin1String("^")) {
            // Bit operators read binary constants as the integers they spell.
            const Ex li = hexAsNumber(l), ri = hexAsNumber(r);
            e.sql = op == QLatin1String("^")
                        ? QStringLiteral("ts_xor(") + li.sql + QStringLiteral(", ") + ri.sql + QLatin1Char(')')
                        : QLatin1Char('(') + li.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + ri.sql + QLatin1Char(')');
            e.type = li.type.base == TBase::BigInt || ri.type.base == TBase::BigInt ? TType::of(TBase::BigInt)
                                                                                    : TType::of(TBase::Int);
            l = e;
            continue;
        }
        if (op == QLatin1String("+")) {
            // Numbers add in plain SQL. An unknown type counts as int for typing, so "x + 1" with
            // x untyped is typed int.
            if (l.numeric() && r.numeric()) {
                e.sql = QLatin1Char('(') + l.sql + QStringLiteral(" + ") + r.sql + QLatin1Char(')');
                e.type = promoteNumeric(l.type.known() ? l.type : TType::of(TBase::Int),
                                        r.type.known() ? r.type : TType::of(TBase::Int));
            } else if (l.stringy() && r.stringy()) {
                e.sql = QLatin1Char('(') + l.sql + QStringLiteral(" || ") + r.sql + QLatin1Char(')');
                const bool uni = l.type.isUnicode() || r.type.isUnicode();
                const int len = qMin(uni ? 4000 : 8000, qMax(1, l.type.length) + qMax(1, r.type.length));
                e.type = TType::of(uni ? TBase::NVarChar : TBase::VarChar, len);
            } else {
                // Mixed operands are left to ts_add at run time. A number beside a string is typed
                // as the number, binary beside binary as varbinary of the summed lengths, and a
                // date side as datetime.
                e.sql = QStringLiteral("ts_add(") + l.sql + QStringLiteral(", ") + r.sql + QLatin1Char(')');
                if (l.type.isBinary() && r.type.isBinary() && !l.type.isLob() && !r.type.isLob())
                    e.type = TType::of(TBase::VarBinary, qMin(8000, qMax(1, l.type.length) + qMax(1, r.type.length)));
                else if (l.type.isDate() || r.type.isDate())
                    e.type = TType::of(TBase::DateTime);
                else if (l.numeric() || r.numeric())
                    e.type = l.numeric() ? (r.stringy() ? l.type : TType()) : (l.stringy() ? r.type : TType());
            }
        } else if (op == QLatin1String("-")) {
            if (l.numeric() && r.numeric()) {
                e.sql = QLatin1Char('(') + l.sql + QStringLiteral(" - ") + r.sql + QLatin1Char(')');
                e.type = promoteNumeric(l.type.known() ? l.type : TType::of(TBase::Int),
                                        r.type.known() ? r.type : TType::of(TBase::Int));
            } else {
                // Non-numeric subtraction goes to ts_sub. Only a date on the left gives a known
                // type (datetime).
                e.sql = QStringLiteral("ts_sub(") + l.sql + QStringLiteral(", ") + r.sql + QLatin1Char(')');
                if (l.type.isDate())
                    e.type = TType::of(TBase::DateTime);
            }
        }
        l = e;
    }
    return l;
}

// Handles * / % left to right. Binary constants are always read as numbers here. Exact arithmetic
// is tried first; otherwise types promote, and an untyped non-literal left side leaves the result
// untyped.
Parser::Ex Parser::parseMultiplicative(Scope *scope)
{
    Ex l = parseUnary(scope);
    int terms = 0;
    while (cur().isOp("*") || cur().isOp("/") || cur().isOp("%")) {
        countTerm(&terms);
        const QString op = take().text;
        Ex r = parseUnary(scope);
        Ex e;
        l = hexAsNumber(l);
        r = hexAsNumber(r);
        if (exactOperation(op[0], l, r, &e)) {
            l = e;
            continue;
        }
        e.type = promoteNumeric(l.type.known() ? l.type : TType::of(TBase::Int),
                                r.type.known() ? r.type : TType::of(TBase::Int));
        if (!l.type.known() && l.kind != Ex::NumberLit)
            e.type = TType();
        if (op == QLatin1String("*")) {
            e.sql = QLatin1Char('(') + l.sql + QStringLiteral(" * ") + r.sql + QLatin1Char(')');
        } else if (op == QLatin1String("/")) {
            // Plain "/" is used only for a literal nonzero divisor, so "x / 2" stays plain SQL
            // while "x / y" goes through ts_div, which handles a zero divisor at run time.
            const bool safe = r.kind == Ex::NumberLit && r.text.toDouble() != 0.0;
            e.sql = safe ? QLatin1Char('(') + l.sql + QStringLiteral(" / ") + r.sql + QLatin1Char(')')
                         : QStringLiteral("ts_div(") + l.sql + QStringLiteral(", ") + r.sql + QLatin1Char(')');
        } else {
            // "%" always goes through ts_mod.
            e.sql = QStringLiteral("ts_mod(") + l.sql + QStringLiteral(", ") + r.sql + QLatin1Char(')');
        }
        l = e;
    }
    return l;
}

// A unary "+" disappears. Negating a number literal folds into the literal, so "-2147483648"
// re-types from numeric(10,0) to int. A value that may be exact, or a bigint, is negated by
// ts_neg; "~" is typed int.
Parser::Ex Parser::parseUnary(Scope *scope)
{
    if (cur().isOp("-") || cur().isOp("+") || cur().isOp("~")) {
        Nesting nest(*this);
        const QString op = take().text;
        Ex inner = parseUnary(scope);
        if (op == QLatin1String("+"))
            return inner;
        if (op == QLatin1String("-") && inner.kind == Ex::NumberLit) {
            inner.text = inner.text.startsWith(QLatin1Char('-')) ? inner.text.mid(1) : QLatin1Char('-') + inner.text;
            inner.sql = numberLiteralSql(inner.text, &inner.type);
            return inner;
        }
        Ex e;
        if (op == QLatin1String("-") && (mayBeExact(inner) || inner.type.base == TBase::BigInt)) {
            e.sql = QStringLiteral("ts_neg(") + inner.sql + QLatin1Char(')');
            e.type = inner.type;
            return e;
        }
        e.sql = QLatin1Char('(') + op + QLatin1Char(' ') + inner.sql + QLatin1Char(')');
        e.type = op == QLatin1String("~") ? TType::of(TBase::Int) : inner.type;
        return e;
    }
    return parsePrimary(scope);
}

// Finds a column's type by walking the scope and then its parents, so correlated references reach
// outer tables. The first table in order that has the column wins. Base tables load their columns
// from the session once and cache them in the scope entry. Without a session, or when nothing
// matches, the type is unknown.
TType Parser::columnType(Scope *scope, const QStringList &parts)
{
    if (!m_ctx.session)
        return TType();
    const QString col = parts.last();
    const QString qual = parts.size() >= 2 ? parts[parts.size() - 2] : QString();
    for (Scope *s = scope; s; s = s->parent) {
        for (auto &t : s->tables) {
            if (t.derived) {
                // A derived table's columns have the types of its select list.
                if (qual.isEmpty() || t.alias.compare(qual, Qt::CaseInsensitive) == 0)
                    for (const auto &c : t.derivedCols)
                        if (!c.star && c.name.compare(col, Qt::CaseInsensitive) == 0)
                            return c.type;
                continue;
            }
            // A qualifier matches either the alias or the SQLite table name.
            if (!qual.isEmpty() && t.alias.compare(qual, Qt::CaseInsensitive) != 0 &&
                t.table.compare(qual, Qt::CaseInsensitive) != 0)
                continue;
            if (!t.loaded) {
                t.cols = m_ctx.session->tableColumns(t.schema, t.table);
                t.loaded = true;
            }
            for (const auto &c : t.cols)
                if (c.name.compare(col, Qt::CaseInsensitive) == 0)
                    return c.type;
        }
    }
    return TType();
}

// Simple CASE (an input expression before WHEN) converts each WHEN value against the input and
// adds COLLATE TSQL for non-column, non-numeric text. The result type comes from the first
// non-NULL THEN, or else from ELSE. For example, "CASE WHEN a THEN NULL WHEN b THEN 5 ELSE 'x'
// END" is typed int.
Parser::Ex Parser::parseCase(Scope *scope)
{
    Ex e;
    QString sql = QStringLiteral("CASE");
    bool simple = false;
    Ex input;
    if (!atKw("WHEN")) {
        input = parseExpr(scope);
        sql += QLatin1Char(' ') + input.sql;
        simple = true;
    }
    bool typed = false;
    while (acceptKw("WHEN")) {
        const Ex w = parseExpr(scope);
        QString ws = simple ? literalFor(input, w) : w.sql;
        if (simple && input.kind != Ex::Column && !input.numeric() && !w.numeric())
            ws += QStringLiteral(" COLLATE TSQL");
        expectKw("THEN");
        const Ex t = parseExpr(scope);
        if (!typed && t.kind != Ex::NullLit) {
            e.type = t.type;
            typed = true;
        }
        sql += QStringLiteral(" WHEN ") + ws + QStringLiteral(" THEN ") + t.sql;
    }
    if (acceptKw("ELSE")) {
        const Ex el = parseExpr(scope);
        if (!typed)
            e.type = el.type;
        sql += QStringLiteral(" ELSE ") + el.sql;
    }
    expectKw("END");
    e.sql = sql + QStringLiteral(" END");
    return e;
}

// Translates a call after its name. Qualified names are user functions. COUNT, the other
// aggregates, the date functions, UPDATE(), SCOPE_IDENTITY and a refused set come next, and
// everything else goes through kBuiltins. The opening parenthesis is consumed here.
Parser::Ex Parser::parseFunction(Scope *scope, const ObjName &fn)
{
    Ex e;
    take();  // "("
    const QString lower = fn.name.toLower();
    const bool qualified = !fn.owner.isEmpty() || !fn.db.isEmpty();
    auto args = [&](QList<Ex> *out) {
        if (cur().type != Token::RParen) {
            do {
                out->append(parseExpr(scope));
            } while (acceptType(Token::Comma));
        }
        expectType(Token::RParen, ")");
    };
    // A qualified name calls a user scalar function through ts_udf(schema, name, args…), and its
    // return type is asked from the session.
    if (qualified) {
        // A user-defined scalar function.
        QList<Ex> a;
        args(&a);
        QString schema = QStringLiteral("main");
        if (!fn.db.isEmpty() && m_ctx.session)
            schema = m_ctx.session->attach(fn.db);
        QStringList parts{sqlString(schema), sqlString(fn.name)};
        for (const auto &x : a)
            parts << x.sql;
        e.sql = QStringLiteral("ts_udf(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (m_ctx.session)
            e.type = m_ctx.session->scalarFunctionType(fn);
        return e;
    }
    // COUNT is typed int and COUNT_BIG bigint. "(*)" and DISTINCT carry over as written.
    if (lower == QLatin1String("count") || lower == QLatin1String("count_big")) {
        e.type = TType::of(lower == QLatin1String("count") ? TBase::Int : TBase::BigInt);
        if (cur().isOp("*")) {
            take();
            expectType(Token::RParen, ")");
            e.sql = QStringLiteral("count(*)");
            return e;
        }
        const bool distinct = acceptKw("DISTINCT");
        if (!distinct)
            acceptKw("ALL");
        const Ex x = parseExpr(scope);
        expectType(Token::RParen, ")");
        e.sql = QStringLiteral("count(") + (distinct ? QStringLiteral("DISTINCT ") : QString()) + x.sql +
                QLatin1Char(')');
        return e;
    }
    if (lower == QLatin1String("sum") || lower == QLatin1String("avg") || lower == QLatin1String("min") ||
        lower == QLatin1String("max")) {
        const bool distinct = acceptKw("DISTINCT");
        if (!distinct)
            acceptKw("ALL");
        const Ex x = parseExpr(scope);
        expectType(Token::RParen, ")");
        const QString d = distinct ? QStringLiteral("DISTINCT ") : QString();
        // The result starts with the argument's type. SUM widens bit/tinyint/smallint to int and
        // decimal to decimal(38,s).
        e.type = x.type;
        if (lower == QLatin1String("sum") && (x.type.base == TBase::TinyInt || x.type.base == TBase::SmallInt ||
                                              x.type.base == TBase::Bit))
            e.type = TType::of(TBase::Int);
        if (lower == QLatin1String("sum") && (x.type.base == TBase::Decimal || x.type.base == TBase::Numeric))
            e.type = TType::of(TBase::Decimal, 0, 38, x.type.scale);
        // AVG of an integer type is cast back to INTEGER, because SQLite's avg returns a real
        // while T-SQL keeps the integer type.
        if (lower == QLatin1String("avg") && x.type.isInteger()) {
            e.sql = QStringLiteral("CAST(avg(") + d + x.sql + QStringLiteral(") AS INTEGER)");
            return e;
        }
        // AVG of a decimal gets scale at least 6. For example, avg of decimal(10,2) is typed
        // decimal(38,6).
        if (lower == QLatin1String("avg") && (x.type.base == TBase::Decimal || x.type.base == TBase::Numeric))
            e.type = TType::of(TBase::Decimal, 0, 38, qMax(6, x.type.scale));
        // SUM/AVG of possibly exact values go to ts_sum/ts_avg with the target type name, or an
        // empty string when the result is not exact.
        if ((lower == QLatin1String("sum") || lower == QLatin1String("avg")) && mayBeExact(x)) {
            // Exact numbers are summed exactly, into the type the server gives the result.
            e.sql = QStringLiteral("ts_%1(%2%3, %4)")
                        .arg(lower, d, x.sql, sqlString(isExact(e.type) ? e.type.name() : QString()));
            return e;
        }
        // MIN/MAX of computed text use COLLATE TSQL so the extremes follow the server's ordering.
        if ((lower == QLatin1String("min") || lower == QLatin1String("max")) && x.kind != Ex::Column && !x.numeric())
            e.sql = lower + QLatin1Char('(') + d + x.sql + QStringLiteral(" COLLATE TSQL)");
        else
            e.sql = lower + QLatin1Char('(') + d + x.sql + QLatin1Char(')');
        return e;
    }
    if (lower == QLatin1String("dateadd") || lower == QLatin1String("datediff") ||
        lower == QLatin1String("datepart") || lower == QLatin1String("datename")) {
        // The datepart is a bare word or a string. For example, "DATEADD(mm, 1, d)" becomes
        // ts_dateadd('month', 1, d).
        const Token p = take();
        bool ok = false;
        const QString part = datePartName(p.type == Token::String ? p.value : p.text, &ok);
        if (!ok)
            fail(QStringLiteral("'%1' is not a recognized %2 option.").arg(p.text, lower));
        QList<Ex> a;
        if (acceptType(Token::Comma))
            args(&a);
        else
            expectType(Token::RParen, ")");
        // DATEADD and DATEDIFF need two more arguments, DATEPART and DATENAME one. The message
        // counts the datepart too.
        const int want = lower == QLatin1String("dateadd") || lower == QLatin1String("datediff") ? 2 : 1;
        if (a.size() != want)
            fail(QStringLiteral("The %1 function requires %2 argument(s).").arg(lower).arg(want + 1));
        QStringList parts{sqlString(part)};
        for (const auto &x : a)
            parts << x.sql;
        e.sql = QStringLiteral("ts_") + lower + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
        e.type = lower == QLatin1String("dateadd") ? TType::of(TBase::DateTime)
                 : lower == QLatin1String("datename") ? TType::of(TBase::NVarChar, 30)
                                                      : TType::of(TBase::Int);
        return e;
    }
    if (lower == QLatin1String("update")) {
        // UPDATE(column) inside a trigger.
        const Token c = take();
        expectType(Token::RParen, ")");
        // UPDATE(col) resolves at translation time to the constant 1 or 0. Outside a trigger it is
        // an error, but only when a session exists (syntax checks pass).
        if (m_ctx.session && m_ctx.insertedTable.isEmpty() && m_ctx.deletedTable.isEmpty())
            fail(QStringLiteral("UPDATE() can only be used inside a trigger."));
        // Outside an UPDATE trigger, every column counts as updated. Inside one, only the columns
        // the UPDATE set count.
        const bool set = !m_ctx.triggerUpdate || m_ctx.updatedColumns.contains(nameValue(c).toLower());
        e.sql = set ? QStringLiteral("1") : QStringLiteral("0");
        e.type = TType::of(TBase::Bit);
        return e;
    }
    if (lower == QLatin1String("scope_identity")) {
        expectType(Token::RParen, ")");
        // SCOPE_IDENTITY() is bound as the pseudo-variable @@scope_identity, so its value is
        // supplied like any other parameter.
        e.sql = param(QStringLiteral("@@scope_identity"));
        e.type = TType::of(TBase::Numeric, 0, 38, 0);
        return e;
    }
    if (lower == QLatin1String("columns_updated") || lower == QLatin1String("checksum") ||
        lower == QLatin1String("binary_checksum") || lower == QLatin1String("stdev") ||
        lower == QLatin1String("stdevp") || lower == QLatin1String("var") || lower == QLatin1String("varp") ||
        lower == QLatin1String("grouping") || lower == QLatin1String("formatmessage") ||
        lower == QLatin1String("identity") || lower == QLatin1String("contains") ||
        lower == QLatin1String("freetext") || lower == QLatin1String("textptr") ||
        lower == QLatin1String("row_number"))
        fail(QStringLiteral("The function %1 is not supported by the embedded server.").arg(fn.name.toUpper()));
    const Builtin *b = findBuiltin(lower);
    if (!b)
        fail(QStringLiteral("'%1' is not a recognized built-in function name.").arg(fn.name), fn.line);
    QList<Ex> a;
    args(&a);
    // Argument counts outside the table's range fail, with the allowed count or range in the
    // message.
    if (a.size() < b->minArgs || a.size() > b->maxArgs)
        fail(QStringLiteral("The %1 function requires %2 argument(s).")
                 .arg(fn.name)
                 .arg(b->minArgs == b->maxArgs ? QString::number(b->minArgs)
                                               : QStringLiteral("%1 to %2").arg(b->minArgs).arg(b->maxArgs)),
             fn.line);
    QStringList parts;
    for (const auto &x : a)
        parts << x.sql;
    // DATALENGTH also receives the argument's type name when that type is known.
    if (lower == QLatin1String("datalength") && a[0].type.known())
        parts << sqlString(a[0].type.name());
    e.sql = QLatin1String(b->sqlite) + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString result = QLatin1String(b->result);
    // "arg1" takes the first known argument type. ISNULL prefers its first argument's type and
    // falls back to the second's. CEILING/FLOOR of an exact non-money value are typed
    // decimal(38,0).
    if (result == QLatin1String("arg1")) {
        for (const auto &x : a)
            if (x.type.known()) {
                e.type = x.type;
                break;
            }
        if (lower == QLatin1String("isnull") && !a.isEmpty())
            e.type = a[0].type.known() ? a[0].type : a[1].type;
        if ((lower == QLatin1String("ceiling") || lower == QLatin1String("floor")) && e.type.isExactNumeric() &&
            e.type.base != TBase::Money)
            e.type = TType::of(TBase::Decimal, 0, 38, 0);
    } else if (!result.isEmpty()) {
        e.type = TType::parse(result);
    }
    return e;
}

// Translates a literal, variable, subquery, parenthesised expression, keyword function or name.
// Names followed by "(" become function calls, and the rest are column references typed through
// the scope.
Parser::Ex Parser::parsePrimary(Scope *scope)
{
    const Token t = cur();
    Ex e;
    switch (t.type) {
    case Token::Integer:
    case Token::Real: {
        take();
        e.kind = Ex::NumberLit;
        e.text = t.value;
        e.sql = numberLiteralSql(t.value, &e.type);
        return e;
    }
    case Token::Hex: {
        take();
        // A binary constant of exactly its bytes; it reads as a number only beside a number.
        e.kind = Ex::HexLit;
        e.text = t.value;
        // An odd number of hex digits gains a leading zero so the blob has whole bytes. For
        // example, 0xABC becomes X'0ABC', typed varbinary(2).
        e.sql = QStringLiteral("X'") + (t.value.size() % 2 ? QStringLiteral("0") : QString()) + t.value +
                QLatin1Char('\'');
        e.type = TType::of(TBase::VarBinary, qMax(1, int((t.value.size() + 1) / 2)));
        return e;
    }
    case Token::String:
    case Token::NString: {
        take();
        e.kind = Ex::StringLit;
        e.text = t.value;
        e.sql = sqlString(t.value);
        // String literals are typed varchar or nvarchar of their own length, at least 1.
        e.type = TType::of(t.type == Token::NString ? TBase::NVarChar : TBase::VarChar, qMax(1, int(t.value.size())));
        return e;
    }
    case Token::Variable: {
        take();
        const QString name = t.value.toLower();
        // Inside an expanded inline function, a parameter stands for its argument's SQL in
        // parentheses, typed as the parameter.
        if (m_ctx.substitutions.contains(name)) {
            e.sql = QLatin1Char('(') + m_ctx.substitutions.value(name) + QLatin1Char(')');
            e.type = m_ctx.varTypes.value(name);
            return e;
        }
        // Only declared variables and parameters bind. Any other name fails with SQL Server's
        // message.
        if (!m_ctx.varTypes.contains(name))
            fail(QStringLiteral("Must declare the variable '%1'.").arg(t.value), t.line);
        e.sql = param(name);
        e.kind = Ex::Variable;
        e.text = name;
        e.type = m_ctx.varTypes.value(name);
        return e;
    }
    case Token::SysVariable: {
        take();
        const QString name = t.value.toLower();
        bool known = false;
        e.type = sysVariableType(name, &known);
        if (!known)
            fail(QStringLiteral("Must declare the variable '%1'.").arg(t.value), t.line);
        e.sql = param(name);
        return e;
    }
    case Token::LParen: {
        if (atKw("SELECT", 1)) {
            take();
            Translated inner;
            const QString q = parseQuery(scope, &inner, false, false);
            expectType(Token::RParen, ")");
            e.sql = QLatin1Char('(') + q + QLatin1Char(')');
            // A subquery used as a value must give at most one row. Fetching two rows lets
            // ts_scalar see the count alongside the single value. This applies only when the
            // subquery has one named, non-star column.
            if (inner.cols.size() == 1 && !inner.cols[0].star && !inner.cols[0].sqlName.isEmpty()) {
                // A subquery used as a value may give one row at most, as on SQL Server.
                const QString c = sqlIdent(inner.cols[0].sqlName);
                e.sql = QStringLiteral("(SELECT ts_scalar(count(*), min(%1)) FROM (SELECT %1 FROM %2 LIMIT 2))")
                            .arg(c, e.sql);
            }
            if (!inner.cols.isEmpty())
                e.type = inner.cols.first().type;
            return e;
        }
        take();
        const Ex inner = parseExpr(scope);
        expectType(Token::RParen, ")");
        e = inner;
        e.sql = QLatin1Char('(') + inner.sql + QLatin1Char(')');
        // Literals and variables keep their kind through parentheses. A parenthesised column
        // becomes an ordinary expression, so collation and exact-key rules treat it as computed.
        if (inner.kind != Ex::NumberLit && inner.kind != Ex::StringLit && inner.kind != Ex::NullLit)
            e.kind = inner.kind == Ex::Column ? Ex::Other : inner.kind;
        return e;
    }
    case Token::DQuoted:
        // With QUOTED_IDENTIFIER OFF, a double-quoted token is a varchar string literal.
        if (!m_ctx.quotedIdentifier) {
            take();
            e.kind = Ex::StringLit;
            e.text = t.value;
            e.sql = sqlString(t.value);
            e.type = TType::of(TBase::VarChar, qMax(1, int(t.value.size())));
            return e;
        }
        break;
    case Token::Ident:
    case Token::Bracketed:
        break;
    default:
        syntaxError(t);
    }
    if (t.type == Token::Ident) {
        const QString u = t.text.toUpper();
        if (u == QLatin1String("NULL")) {
            take();
            e.kind = Ex::NullLit;
            e.sql = QStringLiteral("NULL");
            return e;
        }
        if (u == QLatin1String("CASE")) {
            take();
            return parseCase(scope);
        }
        if (u == QLatin1String("CAST") && peek(1).type == Token::LParen) {
            take();
            take();
            const Ex x = parseExpr(scope);
            expectKw("AS");
            const TType to = parseType();
            expectType(Token::RParen, ")");
            // CAST becomes ts_convert(target type, value, style 0, source type or ''). A string
            // target whose length came out as 0 is typed with length 30.
            e.sql = QStringLiteral("ts_convert(%1, %2, 0, %3)")
                        .arg(sqlString(to.name()), x.sql, sqlString(x.type.known() ? x.type.name() : QString()));
            e.type = to;
            if (to.isString() && to.length == 0 && !to.isLob())
                e.type.length = 30;
            return e;
        }
        if (u == QLatin1String("CONVERT") && peek(1).type == Token::LParen) {
            take();
            take();
            const TType to = parseType();
            expectType(Token::Comma, ",");
            const Ex x = parseExpr(scope);
            QString style = QStringLiteral("0");
            if (acceptType(Token::Comma))
                style = parseExpr(scope).sql;
            expectType(Token::RParen, ")");
            // CONVERT's optional style expression is passed through; it defaults to 0.
            e.sql = QStringLiteral("ts_convert(%1, %2, %3, %4)")
                        .arg(sqlString(to.name()), x.sql, style,
                             sqlString(x.type.known() ? x.type.name() : QString()));
            e.type = to;
            if (to.isString() && to.length == 0 && !to.isLob())
                e.type.length = 30;
            return e;
        }
        if (u == QLatin1String("CURRENT_TIMESTAMP")) {
            take();
            e.sql = QStringLiteral("ts_getdate()");
            e.type = TType::of(TBase::DateTime);
            return e;
        }
        if (u == QLatin1String("CURRENT_USER") || u == QLatin1String("SESSION_USER") ||
            (u == QLatin1String("USER") && peek(1).type != Token::LParen)) {
            take();
            e.sql = QStringLiteral("ts_user_name()");
            e.type = TType::of(TBase::NVarChar, 128);
            return e;
        }
        if (u == QLatin1String("SYSTEM_USER")) {
            take();
            e.sql = QStringLiteral("ts_suser_sname()");
            e.type = TType::of(TBase::NVarChar, 128);
            return e;
        }
        // These reserved words may still start an expression when a "(" follows, as function
        // calls.
        const bool functionWord = u == QLatin1String("COALESCE") || u == QLatin1String("NULLIF") ||
                                  u == QLatin1String("LEFT") || u == QLatin1String("RIGHT") ||
                                  u == QLatin1String("UPDATE") || u == QLatin1String("USER");
        if (isReserved(t) && !(functionWord && peek(1).type == Token::LParen))
            syntaxError(t);
    }
    // A name: a column reference or a function.
    QStringList parts;
    int k = 0;
    parts << nameValue(peek(0));
    k = 1;
    while (peek(k).type == Token::Dot && parts.size() < 5) {
        if (peek(k + 1).type == Token::Dot) {
            parts << QString();
            ++k;
            continue;
        }
        const Token &n = peek(k + 1);
        if (!(isNameToken(n) || n.type == Token::Ident))
            break;
        parts << nameValue(n);
        k += 2;
    }
    m_pos += k;
    if (cur().type == Token::LParen) {
        ObjName fn;
        fn.line = t.line;
        QStringList p = parts;
        // Function names are padded on the left to four parts. [db, "", f] becomes server "",
        // database db, owner "", name f, which makes it a qualified user function.
        while (p.size() < 4)
            p.prepend(QString());
        fn.server = p[0];
        fn.db = p[1];
        fn.owner = p[2];
        fn.name = p[3];
        return parseFunction(scope, fn);
    }
    // Column references may have at most four parts, and an empty qualifier such as "a..b" is a
    // syntax error.
    if (parts.size() > 4)
        syntaxError(t);
    // Column: the last two parts matter (table.column).
    const QString col = parts.last();
    if (parts.size() >= 2) {
        QString qual = parts[parts.size() - 2];
        if (qual.isEmpty())
            syntaxError(t);
        // Only the last two parts reach the SQL: "db.dbo.t.c" is emitted as t.c. Typing still sees
        // all parts.
        e.sql = sqlIdent(qual) + QLatin1Char('.') + sqlIdent(col);
    } else {
        e.sql = sqlIdent(col);
    }
    e.kind = Ex::Column;
    e.text = col;
    e.type = columnType(scope, parts);
    return e;
}

// ---------------------------------------------------------------------------------------------------------
// Data changes

namespace {

// Wraps a value in ts_norm with the target column's type name, so the stored value takes the
// column's form. Unknown, sql_variant and timestamp targets are left unwrapped.
QString normalizeCall(const QString &sql, const TType &type)
{
    if (!type.known() || type.base == TBase::SqlVariant || type.base == TBase::Timestamp)
        return sql;
    return QStringLiteral("ts_norm(%1, %2)").arg(sql, sqlString(type.name()));
}

} // namespace

// INSERT, UPDATE and DELETE are checked by translating them; the translation itself is not kept here.
void Parser::parseDmlSyntax(Stmt::Kind kind)
{
    Stmt s;
    s.begin = m_pos;
    s.kind = kind;
    s.end = m_end;
    translateDml(s);
}

// Translates INSERT, UPDATE or DELETE into one SQLite statement. The target's schema, table and
// columns go into the plan. Variables are numbered afresh from ?1 for this statement, and m_out is
// restored at the end. Without a session, column checks and typing are skipped.
DmlPlan Parser::translateDml(const Stmt &s)
{
    DmlPlan plan;
    Translated *saveOut = m_out;
    m_out = &plan.t;
    m_paramIndex.clear();
    m_pos = s.begin;
    Session *session = m_ctx.session;
    // The catalogue is the server's to keep: a change by hand would leave it out of step with the tables.
    auto refuseCatalog = [&]() {
        if (plan.schema != QLatin1String("temp") && catalog::isSystemTable(plan.table))
            fail(QStringLiteral("Ad hoc updates to system catalogs are not enabled. The system administrator must "
                                "reconfigure SQL Server to allow this."), plan.target.line);
    };
    // A variable target maps to its temp table exactly as parseTablePrimary names it. Any other
    // target goes through tableRef.
    auto readTarget = [&]() {
        if (cur().type == Token::Variable) {
            const Token v = take();
            plan.target.name = v.value;
            plan.schema = QStringLiteral("temp");
            plan.table = QStringLiteral("%1~%2").arg(v.value.toLower()).arg(m_ctx.frameDepth);
            return;
        }
        plan.target = takeName();
        tableRef(plan.target, &plan.schema, &plan.table);
        refuseCatalog();
    };
    auto targetRef = [&]() {
        return plan.schema == QLatin1String("main") ? sqlIdent(plan.table)
                                                    : sqlIdent(plan.schema) + QLatin1Char('.') + sqlIdent(plan.table);
    };
    // Without a FROM clause the target is the scope's one table, under the name it was written with; a FROM
    // clause that does not name it gets the target in front.
    auto addTargetToScope = [&](Scope &scope, bool hasFrom, QString &from, QString &targetAlias) {
        refuseCatalog();
        Scope::Table t;
        t.schema = plan.schema;
        t.table = plan.table;
        if (!hasFrom) {
            t.alias = plan.target.name;
            scope.tables.append(t);
        } else if (targetAlias.isEmpty()) {
            t.alias = plan.table;
            scope.tables.prepend(t);
            from = targetRef() + QStringLiteral(", ") + from;
            targetAlias = plan.table;
        }
    };
    QList<TableColumn> cols;
    // An empty column list from the session means the table does not exist.
    auto loadColumns = [&]() {
        if (!session)
            return;
        cols = session->tableColumns(plan.schema, plan.table);
        if (cols.isEmpty())
            fail(QStringLiteral("Invalid object name '%1'.").arg(plan.target.display()), plan.target.line);
    };
    auto findColumn = [&](const QString &name) -> const TableColumn * {
        for (const auto &c : cols)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    };

    if (s.kind == Stmt::Insert) {
        plan.action = DmlPlan::Insert;
        take();  // INSERT
        acceptKw("INTO");
        readTarget();
        skipHints();
        loadColumns();
        QStringList given;
        // A parenthesis starts a column list unless it opens a parenthesised SELECT.
        if (cur().type == Token::LParen && !atKw("SELECT", 1)) {
            QList<bool> dummy;
            parseColumnList(&given, nullptr);
        }
        QStringList targetCols;
        QList<TType> types;
        if (session) {
            // Without a column list, every column except identity, computed and timestamp ones is
            // targeted. "DEFAULT VALUES" targets none.
            if (given.isEmpty()) {
                for (const auto &c : cols)
                    if (!c.identity && !c.computed && c.type.base != TBase::Timestamp)
                        given << c.name;
                if (atKw("DEFAULT"))
                    given.clear();
            }
            for (const auto &g : given) {
                const TableColumn *c = findColumn(g);
                if (!c)
                    fail(QStringLiteral("Invalid column name '%1'.").arg(g));
                if (c->computed)
                    fail(QStringLiteral("The column \"%1\" cannot be modified because it is either a computed column "
                                        "or is the result of a UNION operator.").arg(c->name));
                // An explicit identity column is inserted as given. Its type is left unknown so
                // its value is not normalised.
                if (c->identity) {
                    plan.identityGiven = true;
                }
                targetCols << c->name;
                types << (c->identity ? TType() : c->type);
            }
        } else {
            targetCols = given;
            for (int i = 0; i < given.size(); ++i)
                types << TType();
        }
        plan.columns = targetCols;
        QStringList quoted;
        for (const auto &c : targetCols)
            quoted << sqlIdent(c);
        // Identity values come from the server's own counter, so that a rolled-back insert does not give its
        // values out again and increments other than 1 hold.
        QString identityValue;
        // Identity values are generated only for tables in main, and only when the statement does
        // not supply the identity column itself.
        if (session && plan.schema == QLatin1String("main") && !plan.identityGiven)
            for (const auto &c : cols)
                if (c.identity) {
                    // First, so that the value is taken even when another value of the row fails.
                    quoted.prepend(sqlIdent(c.name));
                    identityValue = QStringLiteral("ts_identity_next(%1)").arg(sqlString(plan.table));
                }
        const QString identityHead = identityValue.isEmpty() ? QString() : identityValue + QStringLiteral(", ");
        const QString colList = quoted.isEmpty() ? QString() : QStringLiteral(" (") + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
        // With a generated identity, "DEFAULT VALUES" becomes an explicit VALUES holding just the
        // identity call.
        if (acceptKw("DEFAULT")) {
            expectKw("VALUES");
            plan.t.sql = identityValue.isEmpty()
                             ? QStringLiteral("INSERT INTO ") + targetRef() + QStringLiteral(" DEFAULT VALUES")
                             : QStringLiteral("INSERT INTO ") + targetRef() + colList + QStringLiteral(" VALUES (") +
                                   identityValue + QLatin1Char(')');
        } else if (acceptKw("VALUES")) {
            QStringList rows;
            do {
                expectType(Token::LParen, "(");
                QStringList vals;
                int i = 0;
                do {
                    Ex v;
                    if (atKw("DEFAULT")) {
                        take();
                        fail(QStringLiteral("DEFAULT in a VALUES list is not supported by the embedded server; leave "
                                            "the column out instead."));
                    }
                    // VALUES expressions are parsed without a scope, so they cannot name columns.
                    v = parseExpr(nullptr);
                    // Too many values are caught while reading. For example, two values for one
                    // listed column fail on the second. Too few are caught after the row.
                    if (session && i >= types.size())
                        fail(given.isEmpty() || s.kind != Stmt::Insert
                                 ? QStringLiteral("Insert Error: Column name or number of supplied values does not "
                                                  "match table definition.")
                                 : QStringLiteral("There are fewer columns in the INSERT statement than values "
                                                  "specified in the VALUES clause. The number of values in the VALUES "
                                                  "clause must match the number of columns specified in the INSERT "
                                                  "statement."));
                    const TType ty = i < types.size() ? types[i] : TType();
                    QString vsql = v.sql;
                    // A date string is converted against the target column's type before
                    // normalising, as in comparisons.
                    if (ty.isDate() && v.kind == Ex::StringLit)
                        vsql = literalFor(Ex{QString(), ty, Ex::Column, QString()}, v);
                    vals << normalizeCall(vsql, ty);
                    ++i;
                } while (acceptType(Token::Comma));
                expectType(Token::RParen, ")");
                if (session && vals.size() < types.size())
                    fail(QStringLiteral("There are more columns in the INSERT statement than values specified in the "
                                        "VALUES clause. The number of values in the VALUES clause must match the "
                                        "number of columns specified in the INSERT statement."));
                // Each row starts with the identity call when one is generated, matching the
                // column list's order.
                rows << QLatin1Char('(') + identityHead + vals.join(QStringLiteral(", ")) + QLatin1Char(')');
            } while (acceptType(Token::Comma));
            plan.t.sql = QStringLiteral("INSERT INTO ") + targetRef() + colList + QStringLiteral(" VALUES ") +
                         rows.join(QStringLiteral(", "));
        } else if (atKw("SELECT") || (cur().type == Token::LParen && atKw("SELECT", 1))) {
            Translated inner;
            Translated *save = m_out;
            // The source query is wrapped as a CTE with columns c1…cn, so its own column names do
            // not matter. Each value is normalised to its target column, and the identity call is
            // placed first.
            const QString q = parseQuery(nullptr, &inner, false, false);
            m_out = save;
            QStringList srcNames, selects;
            for (int i = 0; i < targetCols.size(); ++i) {
                srcNames << QStringLiteral("c%1").arg(i + 1);
                selects << normalizeCall(QStringLiteral("\"c%1\"").arg(i + 1), types.value(i));
            }
            if (!identityValue.isEmpty())
                selects.prepend(identityValue);
            plan.t.sql = QStringLiteral("WITH \"__src\"(") + srcNames.join(QStringLiteral(", ")) +
                         QStringLiteral(") AS (") + q + QStringLiteral(") INSERT INTO ") + targetRef() + colList +
                         QStringLiteral(" SELECT ") + selects.join(QStringLiteral(", ")) +
                         QStringLiteral(" FROM \"__src\"");
            if (targetCols.isEmpty() && session)
                fail(QStringLiteral("Insert Error: Column name or number of supplied values does not match table "
                                    "definition."));
        } else if (atKw("EXEC") || atKw("EXECUTE")) {
            fail(QStringLiteral("INSERT ... EXEC is not supported by the embedded server."));
        } else {
            syntaxError(cur());
        }
    } else if (s.kind == Stmt::Update) {
        plan.action = DmlPlan::Update;
        take();  // UPDATE
        if (atKw("TOP"))
            fail(QStringLiteral("UPDATE TOP is not supported by the embedded server."));
        readTarget();
        skipHints();
        expectKw("SET");
        // SET expressions are first only syntax-checked, with their token ranges recorded. FROM
        // follows them, and only once FROM and the target are known can the expressions be
        // translated with column types.
        struct Assign {
            QString column;
            int exprBegin = 0, exprEnd = 0;
        };
        QList<Assign> assigns;
        do {
            if (cur().type == Token::Variable)
                fail(QStringLiteral("Assigning variables in UPDATE is not supported by the embedded server."));
            Assign a;
            QStringList parts;
            parts << nameValue(take());
            // Qualifiers before the column name are read and dropped; only the last part names the
            // column.
            while (acceptType(Token::Dot))
                parts << nameValue(take());
            a.column = parts.last();
            if (!acceptOp("=")) {
                // A one-character operator followed by "=" (such as "+=") gets its own message
                // rather than a plain syntax error.
                if (cur().type == Token::Op && cur().text.size() == 1 && peek(1).isOp("="))
                    fail(QStringLiteral("Compound assignment operators are not supported by the embedded server."));
                syntaxError(cur());
            }
            a.exprBegin = m_pos;
            parseExpr(nullptr);
            a.exprEnd = m_pos;
            assigns.append(a);
        } while (acceptType(Token::Comma));
        const int afterSet = m_pos;
        Scope scope;
        QString from;
        bool hasFrom = false;
        QString targetAlias;
        if (acceptKw("FROM")) {
            hasFrom = true;
            from = parseFrom(&scope);
        }
        // The target is either a table or an alias of the FROM clause.
        if (hasFrom) {
            // "UPDATE o SET … FROM Orders o" resolves the target through the FROM alias, taking
            // that entry's schema and table. A qualified target name never matches an alias.
            for (const auto &t : scope.tables) {
                if (t.alias.compare(plan.target.name, Qt::CaseInsensitive) == 0 && plan.target.owner.isEmpty() &&
                    plan.target.db.isEmpty() && !t.derived) {
                    targetAlias = t.alias;
                    plan.schema = t.schema.isEmpty() ? plan.schema : t.schema;
                    plan.table = t.table.isEmpty() ? plan.table : t.table;
                    if (!m_ctx.insertedTable.isEmpty() && (plan.table == m_ctx.insertedTable || plan.table == m_ctx.deletedTable))
                        fail(QStringLiteral("The logical tables INSERTED and DELETED cannot be updated."));
                    break;
                }
            }
        }
        addTargetToScope(scope, hasFrom, from, targetAlias);
        loadColumns();
        QString where;
        if (acceptKw("WHERE"))
            where = parseExpr(&scope).sql;
        const int end = m_pos;
        QStringList sets, values;
        // Identity and computed columns cannot be set. Each expression is re-parsed within its
        // recorded range and scope.
        for (int i = 0; i < assigns.size(); ++i) {
            const auto &a = assigns[i];
            TType ty;
            if (session) {
                const TableColumn *c = findColumn(a.column);
                if (!c)
                    fail(QStringLiteral("Invalid column name '%1'.").arg(a.column));
                if (c->identity)
                    fail(QStringLiteral("Cannot update identity column '%1'.").arg(c->name));
                if (c->computed)
                    fail(QStringLiteral("The column \"%1\" cannot be modified because it is either a computed column "
                                        "or is the result of a UNION operator.").arg(c->name));
                ty = c->type;
                plan.columns << c->name;
            } else {
                plan.columns << a.column;
            }
            m_pos = a.exprBegin;
            const int saveEnd = m_end;
            // Narrowing m_end confines the re-parse to this expression's tokens.
            m_end = a.exprEnd;
            const Ex v = parseExpr(&scope);
            m_end = saveEnd;
            QString vsql = v.sql;
            if (ty.isDate() && v.kind == Ex::StringLit)
                vsql = literalFor(Ex{QString(), ty, Ex::Column, QString()}, v);
            // With FROM, the new values are computed in a subquery as __v1…__vN alongside the
            // target's rowid. The UPDATE then joins on rowid, as in "UPDATE t SET c =
            // ts_norm(\"__s\".\"__v1\", …) FROM (SELECT o.rowid AS \"__rid\", … FROM … WHERE …) AS
            // \"__s\" WHERE t.rowid = \"__s\".\"__rid\"".
            if (hasFrom) {
                values << vsql + QStringLiteral(" AS \"__v%1\"").arg(i + 1);
                sets << sqlIdent(plan.columns.last()) + QStringLiteral(" = ") +
                            normalizeCall(QStringLiteral("\"__s\".\"__v%1\"").arg(i + 1), ty);
            } else {
                sets << sqlIdent(plan.columns.last()) + QStringLiteral(" = ") + normalizeCall(vsql, ty);
            }
        }
        // Resumes after WHERE, past the re-parsed SET expressions.
        m_pos = end;
        Q_UNUSED(afterSet);
        if (hasFrom) {
            plan.t.sql = QStringLiteral("UPDATE ") + targetRef() + QStringLiteral(" SET ") +
                         sets.join(QStringLiteral(", ")) + QStringLiteral(" FROM (SELECT ") + sqlIdent(targetAlias) +
                         QStringLiteral(".rowid AS \"__rid\", ") + values.join(QStringLiteral(", ")) +
                         QStringLiteral(" FROM ") + from + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
                         QStringLiteral(") AS \"__s\" WHERE ") + sqlIdent(plan.table) +
                         QStringLiteral(".rowid = \"__s\".\"__rid\"");
        } else {
            plan.t.sql = QStringLiteral("UPDATE ") + targetRef() + QStringLiteral(" SET ") +
                         sets.join(QStringLiteral(", ")) + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
        }
    } else {
        plan.action = DmlPlan::Delete;
        take();  // DELETE
        if (atKw("TOP"))
            fail(QStringLiteral("DELETE TOP is not supported by the embedded server."));
        // "DELETE [FROM] target" and then an optional second FROM naming the joined sources.
        acceptKw("FROM");
        readTarget();
        skipHints();
        Scope scope;
        QString from;
        bool hasFrom = false;
        QString targetAlias;
        if (acceptKw("FROM")) {
            hasFrom = true;
            from = parseFrom(&scope);
            // As for UPDATE, "DELETE o FROM Orders o JOIN …" resolves target o to the table
            // Orders.
            for (const auto &t : scope.tables) {
                if (t.alias.compare(plan.target.name, Qt::CaseInsensitive) == 0 && !t.derived &&
                    plan.target.owner.isEmpty() && plan.target.db.isEmpty()) {
                    targetAlias = t.alias;
                    plan.schema = t.schema;
                    plan.table = t.table;
                    break;
                }
            }
        }
        addTargetToScope(scope, hasFrom, from, targetAlias);
        loadColumns();
        // Capture tables inside a trigger cannot be deleted from.
        if (!m_ctx.insertedTable.isEmpty() && (plan.table == m_ctx.insertedTable || plan.table == m_ctx.deletedTable))
            fail(QStringLiteral("The logical tables INSERTED and DELETED cannot be updated."));
        QString where;
        if (acceptKw("WHERE"))
            where = parseExpr(&scope).sql;
        if (hasFrom) {
            // A joined DELETE removes the target rows whose rowid the join selects: "DELETE FROM
            // Orders WHERE rowid IN (SELECT o.rowid FROM … WHERE …)".
            plan.t.sql = QStringLiteral("DELETE FROM ") + targetRef() + QStringLiteral(" WHERE rowid IN (SELECT ") +
                         sqlIdent(targetAlias) + QStringLiteral(".rowid FROM ") + from +
                         (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + QLatin1Char(')');
        } else {
            plan.t.sql = QStringLiteral("DELETE FROM ") + targetRef() +
                         (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
        }
    }
    // A trailing OPTION (…) hint list is read and discarded.
    if (atKw("OPTION") && peek(1).type == Token::LParen) {
        take();
        rawUntilBalanced();
    }
    m_out = saveOut;
    return plan;
}

// Lexes and translates a stand-alone expression text (default, check, computed column) with its
// own parser. When columns are given, they form a single preloaded table in the scope, so
// unqualified names get their types without a catalogue lookup. No variables are declared, so any
// @variable fails. For example, "@@spid" gives "?1" with params ["@@spid"].
QString Parser::translateStandaloneExpression(const QString &expr, Session *session, QStringList *params,
                                              const QList<TableColumn> &columns)
{
    const QList<Token> toks = lexTsql(expr);
    ParseContext ctx;
    ctx.session = session;
    Parser p(expr, toks, 0, toks.size() - 1, ctx);
    Translated t;
    p.m_out = &t;
    Scope table;
    if (!columns.isEmpty()) {
        Scope::Table own;
        own.loaded = true;
        own.cols = columns;
        table.tables << own;
    }
    const Ex e = p.parseExpr(columns.isEmpty() ? nullptr : &table);
    // The expression must use the whole text; leftover tokens are a syntax error.
    if (p.cur().type != Token::End)
        p.syntaxError(p.cur());
    if (params)
        *params = t.params;
    return e.sql;
}

} // namespace embedded
