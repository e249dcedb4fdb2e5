/*
 * Implements recordset Filter and Sort: value comparison across types, compilation of filter
 * criteria into a tree, evaluation of that tree per row, and parsing of sort lists. CompileFilter
 * runs the Lexer and Parser once against the column list, resolving field names to column indexes
 * and preparing literals and LIKE patterns. MatchesFilter then walks the compiled tree for each
 * row without reparsing. Comparisons order NULLs first and try numbers, then dates, then
 * case-insensitive text. ParseSort turns a comma-separated list into SortKeys with the same column
 * lookup.
 */
#include "platform/data/RecordsetCriteria.h"

#include "platform/data/Ado.h"
#include "platform/data/Decimal.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace ado::detail {

namespace {

// Counts an embedded::Decimal and the built-in integer and floating-point types as numbers; Bool
// and text do not.
bool isNumericType(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<embedded::Decimal>())
        return true;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isDateType(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::QDateTime || t == QMetaType::QDate || t == QMetaType::QTime;
}

// A time alone is placed on 1899-12-30, the same day ParseDateText uses, so times compare with
// each other; any other type goes through ParseDateText and is invalid when it does not parse.
QDateTime toDateTime(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    default:
        return ParseDateText(v.toString());
    }
}

// A number from a value: numeric types as they are, text read with "." as the decimal point.
bool toNumber(const QVariant &v, double *out)
{
    if (isNumericType(v)) {
        *out = v.toDouble();
        return true;
    }
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool() ? 1 : 0;
        return true;
    }
    if (v.metaType() == QMetaType::fromType<embedded::Decimal>()) {
        *out = v.value<embedded::Decimal>().toDouble();
        return true;
    }
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        bool ok = false;
        QString s = v.toString().trimmed();
        // A leading "$" is dropped, so "$12.50" reads as 12.5.
        if (s.startsWith(QLatin1Char('$')))
            s.remove(0, 1);
        *out = QLocale::c().toDouble(s, &ok);
        return ok;
    }
    return false;
}

bool isDateColumn(int adoType)
{
    return adoType == adDate || adoType == adDBDate || adoType == adDBTime || adoType == adDBTimeStamp;
}

} // namespace

// Tries date-time formats first, then dates (taken at midnight), then times (on 1899-12-30); the
// first format that gives a valid value wins. Empty or unmatched text gives an invalid QDateTime,
// which every caller checks. A date in M/d/yyyy form without a time fails every date-time format
// and parses as a date.
QDateTime ParseDateText(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return {};
    static const char *const dateTimeFormats[] = {
        "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss.zzz",
        "yyyy-MM-ddTHH:mm:ss",     "M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP",  "M/d/yyyy H:mm:ss",
        "M/d/yyyy H:mm",           "yyyyMMdd HH:mm:ss",
    };
    for (const char *f : dateTimeFormats) {
        const QDateTime dt = QLocale::c().toDateTime(s, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    static const char *const dateFormats[] = {"yyyy-MM-dd", "M/d/yyyy", "yyyyMMdd"};
    for (const char *f : dateFormats) {
        const QDate d = QLocale::c().toDate(s, QString::fromLatin1(f));
        if (d.isValid())
            return d.startOfDay();
    }
    static const char *const timeFormats[] = {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP"};
    for (const char *f : timeFormats) {
        const QTime t = QLocale::c().toTime(s, QString::fromLatin1(f));
        if (t.isValid())
            return QDateTime(QDate(1899, 12, 30), t);
    }
    return {};
}

// Column names match case-insensitively, and the first match wins when names repeat; -1 means
// none.
int ColumnIndex(const QList<ColumnInfo> &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Returns -1, 0 or 1 and works through the cases in a fixed order. NULL sorts before any value and
// two NULLs are equal. Two strings compare as text. Otherwise, when either side is numeric and
// both convert, the values compare as numbers: 10 against "9.5" gives 1. Dates come next, then two
// Bools, and finally the ValueText of both sides, compared case-insensitively.
int CompareValues(const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    // Two strings never compare as numbers, even when both look like numbers: "10" sorts before
    // "9".
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
        const int c = static_cast<const QString *>(a.constData())
                          ->compare(*static_cast<const QString *>(b.constData()), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    double x = 0, y = 0;
    if ((isNumericType(a) || isNumericType(b)) && toNumber(a, &x) && toNumber(b, &y))
        return x < y ? -1 : (x > y ? 1 : 0);
    if (isDateType(a) || isDateType(b)) {
        const QDateTime p = toDateTime(a), q = toDateTime(b);
        if (p.isValid() && q.isValid())
            return p < q ? -1 : (p > q ? 1 : 0);
    }
    if (a.typeId() == QMetaType::Bool && b.typeId() == QMetaType::Bool)
        return int(a.toBool()) - int(b.toBool());
    const int c = ValueText(a).compare(ValueText(b), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

// Only a Decimal or text that Decimal::parse accepts gives an exact value; a double or int fails
// here, and the caller then falls back to CompareValues.
bool exactOf(const QVariant &v, embedded::Decimal *out)
{
    if (v.metaType() == QMetaType::fromType<embedded::Decimal>()) {
        *out = v.value<embedded::Decimal>();
        return true;
    }
    return v.typeId() == QMetaType::QString && embedded::Decimal::parse(*static_cast<const QString *>(v.constData()), out);
}

} // namespace

// In numeric columns, two exact values compare as Decimals, so values that differ only beyond the
// precision of a double still order correctly.
int CompareColumnValues(const QVariant &a, const QVariant &b, int adoType)
{
    embedded::Decimal x, y;
    if (IsNumericDataType(adoType) && !a.isNull() && !b.isNull() && exactOf(a, &x) && exactOf(b, &y))
        return x.compare(y);
    return CompareValues(a, b);
}

// ---- filter ----

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };

// And and Or nodes use only left and right; Compare nodes use only the fields below. Nodes are
// shared as const, so one compiled filter can be evaluated repeatedly without change.
struct FilterNode {
    enum Kind { And, Or, Compare } kind = Compare;
    std::shared_ptr<const FilterNode> left, right;
    // Compare
    int column = -1;
    int columnType = 0;
    Op op = Op::Eq;
    bool literalNull = false;
    // A TRUE or FALSE literal is stored as a Bool, which matchCompare tests first.
    QVariant literal; // QString, double or QDateTime
    // Built only when op is Like.
    QRegularExpression like;
};

namespace {

struct Token {
    enum Kind { End, LParen, RParen, Word, Name, String, Date, Number, Oper } kind = End;
    QString text;
};

// Produces one token per call to next, keeping its position in i between calls. It holds a
// reference to the text, which must outlive it; Parser passes in the criteria it was given.
class Lexer {
public:
    explicit Lexer(const QString &s) : s(s) {}

    bool next(Token *t, QString *error)
    {
        while (i < s.size() && s.at(i).isSpace())
            ++i;
        t->text.clear();
        if (i >= s.size()) {
            t->kind = Token::End;
            return true;
        }
        const QChar c = s.at(i);
        if (c == QLatin1Char('(')) {
            ++i;
            t->kind = Token::LParen;
            return true;
        }
        if (c == QLatin1Char(')')) {
            ++i;
            t->kind = Token::RParen;
            return true;
        }
        // A doubled quote inside a quoted value stands for one quote: 'O''Brien' gives O'Brien.
        if (c == QLatin1Char('\'')) {
            ++i;
            while (true) {
                if (i >= s.size()) {
                    *error = QStringLiteral("a quoted value is not closed");
                    return false;
                }
                if (s.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\'')) {
                        t->text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t->text += s.at(i++);
            }
            t->kind = Token::String;
            return true;
        }
        // The text between # signs is kept raw; the parser turns it into a date and rejects it
        // there if ParseDateText cannot.
        if (c == QLatin1Char('#')) {
            const qsizetype end = s.indexOf(QLatin1Char('#'), i + 1);
            if (end < 0) {
                *error = QStringLiteral("a date value is not closed with #");
                return false;
            }
            t->text = s.mid(i + 1, end - i - 1);
            i = end + 1;
            t->kind = Token::Date;
            return true;
        }
        // A bracketed name may contain spaces or operator characters; it ends at the first "]".
        if (c == QLatin1Char('[')) {
            const qsizetype end = s.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0) {
                *error = QStringLiteral("a field name is not closed with ]");
                return false;
            }
            t->text = s.mid(i + 1, end - i - 1);
            i = end + 1;
            t->kind = Token::Name;
            return true;
        }
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
            t->text = c;
            ++i;
            // Only "<" and ">" take a second character, giving "<=", ">=" and "<>"; "=<" lexes as
            // "=" followed by "<".
            if (i < s.size() && c != QLatin1Char('=') &&
                (s.at(i) == QLatin1Char('=') || (c == QLatin1Char('<') && s.at(i) == QLatin1Char('>')))) {
                t->text += s.at(i);
                ++i;
            }
            t->kind = Token::Oper;
            return true;
        }
        // A sign or point starts a number only when a digit or point follows it, so "-5" is a
        // number while a lone "-" becomes a word.
        if (c.isDigit() || c == QLatin1Char('$') ||
            ((c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) && i + 1 < s.size() &&
             (s.at(i + 1).isDigit() || s.at(i + 1) == QLatin1Char('.')))) {
            const qsizetype start = i;
            if (s.at(i) == QLatin1Char('$'))
                ++i;
            ++i;
            while (i < s.size() && (s.at(i).isDigit() || s.at(i) == QLatin1Char('.')))
                ++i;
            // An exponent is taken only when digits follow the "e", with an optional sign before
            // them; "1e" stops before the "e", which then starts a word.
            if (i < s.size() && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
                qsizetype j = i + 1;
                if (j < s.size() && (s.at(j) == QLatin1Char('-') || s.at(j) == QLatin1Char('+')))
                    ++j;
                if (j < s.size() && s.at(j).isDigit()) {
                    i = j;
                    while (i < s.size() && s.at(i).isDigit())
                        ++i;
                }
            }
            t->text = s.mid(start, i - start);
            t->kind = Token::Number;
            return true;
        }
        const qsizetype start = i;
        // A word runs to a blank or to one of the characters that begin another token; a character
        // that can start neither, such as a lone "]", gives an error.
        while (i < s.size() && !s.at(i).isSpace() && !QStringLiteral("()<>='#[").contains(s.at(i)))
            ++i;
        if (i == start) {
            *error = QStringLiteral("unexpected character \"%1\"").arg(c);
            return false;
        }
        t->text = s.mid(start, i - start);
        t->kind = Token::Word;
        return true;
    }

private:
    const QString &s;
    qsizetype i = 0;
};

// Recursive descent over a single lookahead token held in tok. OR binds loosest, AND tighter, and
// parentheses group. err keeps the message of the first failure, which parse reports.
class Parser {
public:
    Parser(const QString &text, const QList<ColumnInfo> &columns) : lex(text), columns(columns) {}

    std::shared_ptr<const FilterNode> parse(QString *error)
    {
        // The first token is read before any rule looks at tok.
        if (!advance())
            return fail(error);
        auto node = orExpr();
        if (!node)
            return fail(error);
        // Text left over after a whole expression is an error: "a = 1 b" reports unexpected "b".
        if (tok.kind != Token::End) {
            err = QStringLiteral("unexpected \"%1\"").arg(tokenText());
            return fail(error);
        }
        return node;
    }

private:
    std::shared_ptr<const FilterNode> fail(QString *error)
    {
        *error = err.isEmpty() ? QStringLiteral("bad criteria") : err;
        return nullptr;
    }

    QString tokenText() const
    {
        switch (tok.kind) {
        case Token::End: return QStringLiteral("end of text");
        case Token::LParen: return QStringLiteral("(");
        case Token::RParen: return QStringLiteral(")");
        case Token::String: return QLatin1Char('\'') + tok.text + QLatin1Char('\'');
        case Token::Date: return QLatin1Char('#') + tok.text + QLatin1Char('#');
        case Token::Name: return QLatin1Char('[') + tok.text + QLatin1Char(']');
        default: return tok.text;
        }
    }

    bool advance() { return lex.next(&tok, &err); }
    bool isWord(const char *w) const
    {
        return tok.kind == Token::Word && tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    std::shared_ptr<const FilterNode> orExpr()
    {
        auto left = andExpr();
        // Chains associate to the left: a OR b OR c builds (a OR b) OR c; AND does the same below.
        while (left && isWord("OR")) {
            if (!advance())
                return nullptr;
            auto right = andExpr();
            if (!right)
                return nullptr;
            auto n = std::make_shared<FilterNode>();
            n->kind = FilterNode::Or;
            n->left = left;
            n->right = right;
            left = n;
        }
        return left;
    }

    std::shared_ptr<const FilterNode> andExpr()
    {
        auto left = factor();
        while (left && isWord("AND")) {
            if (!advance())
                return nullptr;
            auto right = factor();
            if (!right)
                return nullptr;
            auto n = std::make_shared<FilterNode>();
            n->kind = FilterNode::And;
            n->left = left;
            n->right = right;
            left = n;
        }
        return left;
    }

    std::shared_ptr<const FilterNode> factor()
    {
        if (tok.kind == Token::LParen) {
            if (!advance())
                return nullptr;
            auto inner = orExpr();
            if (!inner)
                return nullptr;
            if (tok.kind != Token::RParen) {
                err = QStringLiteral("\")\" expected before %1").arg(tokenText());
                return nullptr;
            }
            if (!advance())
                return nullptr;
            return inner;
        }
        return comparison();
    }

    std::shared_ptr<const FilterNode> comparison()
    {
        // A field is a bare word or a bracketed name, and an unknown field is rejected at compile
        // time rather than per row.
        if (tok.kind != Token::Word && tok.kind != Token::Name) {
            err = QStringLiteral("a field name expected before %1").arg(tokenText());
            return nullptr;
        }
        auto n = std::make_shared<FilterNode>();
        n->column = ColumnIndex(columns, tok.text);
        if (n->column < 0) {
            err = QStringLiteral("unknown field \"%1\"").arg(tok.text);
            return nullptr;
        }
        n->columnType = columns.at(n->column).type;
        if (!advance())
            return nullptr;
        bool isTest = false; // "IS [NOT] NULL"
        // The lexer yields only six operators, so the final else can only be ">=".
        if (tok.kind == Token::Oper) {
            const QString &o = tok.text;
            if (o == QLatin1String("="))
                n->op = Op::Eq;
            else if (o == QLatin1String("<>"))
                n->op = Op::Ne;
            else if (o == QLatin1String("<"))
                n->op = Op::Lt;
            else if (o == QLatin1String(">"))
                n->op = Op::Gt;
            else if (o == QLatin1String("<="))
                n->op = Op::Le;
            else
                n->op = Op::Ge;
        } else if (isWord("LIKE")) {
            n->op = Op::Like;
        } else if (isWord("IS")) {
            isTest = true;
            if (!advance())
                return nullptr;
            n->op = Op::Eq;
            if (isWord("NOT")) {
                n->op = Op::Ne;
            } else {
                return isNullWord(n);
            }
        } else {
            err = QStringLiteral("an operator expected before %1").arg(tokenText());
            return nullptr;
        }
        if (!advance())
            return nullptr;
        if (isTest)
            return isNullWord(n);
        switch (tok.kind) {
        case Token::String:
            n->literal = tok.text;
            break;
        case Token::Date: {
            const QDateTime dt = ParseDateText(tok.text);
            if (!dt.isValid()) {
                err = QStringLiteral("bad date #%1#").arg(tok.text);
                return nullptr;
            }
            n->literal = dt;
            break;
        }
        case Token::Number: {
            bool ok = false;
            QString t = tok.text;
            if (t.startsWith(QLatin1Char('$')))
                t.remove(0, 1);
            // Numbers are read with the C locale after any "$" is dropped, so "$1.5" gives 1.5.
            const double v = QLocale::c().toDouble(t, &ok);
            if (!ok) {
                err = QStringLiteral("bad number %1").arg(tok.text);
                return nullptr;
            }
            n->literal = v;
            break;
        }
        case Token::Word:
            // "= NULL" and "<> NULL" act exactly like IS NULL and IS NOT NULL.
            if (isWord("NULL")) {
                n->literalNull = true;
                break;
            }
            if (isWord("TRUE") || isWord("FALSE")) {
                n->literal = isWord("TRUE");
                break;
            }
            [[fallthrough]];
        default:
            err = QStringLiteral("a value expected before %1").arg(tokenText());
            return nullptr;
        }
        if (n->literalNull && n->op != Op::Eq && n->op != Op::Ne) {
            err = QStringLiteral("NULL can only be compared with = or <>");
            return nullptr;
        }
        if (n->op == Op::Like) {
            if (n->literal.typeId() != QMetaType::QString) {
                err = QStringLiteral("LIKE needs a quoted pattern");
                return nullptr;
            }
            QString re;
            // "*" and "%" become ".*" and every other character matches itself; the pattern is
            // anchored to the whole value and ignores case, so 'ab*' matches "ABC" but not "xab".
            for (QChar c : n->literal.toString()) {
                if (c == QLatin1Char('*') || c == QLatin1Char('%'))
                    re += QLatin1String(".*");
                else
                    re += QRegularExpression::escape(QString(c));
            }
            n->like = QRegularExpression(QRegularExpression::anchoredPattern(re),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
        }
        // Steps past the literal so the caller sees the token after this comparison.
        if (!advance())
            return nullptr;
        return n;
    }

    std::shared_ptr<const FilterNode> isNullWord(const std::shared_ptr<FilterNode> &n)
    {
        if (!isWord("NULL")) {
            err = QStringLiteral("NULL expected after IS");
            return nullptr;
        }
        n->literalNull = true;
        if (!advance())
            return nullptr;
        return n;
    }

    Lexer lex;
    const QList<ColumnInfo> &columns;
    Token tok;
    QString err;
};

// Maps a -1/0/1 comparison to the operator's truth; Like never has a meaningful result here.
bool compareResult(Op op, int c)
{
    switch (op) {
    case Op::Eq: return c == 0;
    case Op::Ne: return c != 0;
    case Op::Lt: return c < 0;
    case Op::Gt: return c > 0;
    case Op::Le: return c <= 0;
    case Op::Ge: return c >= 0;
    case Op::Like: return false;
    }
    return false;
}

// A NULL literal with Eq matches only NULL values, and with Ne only non-NULL ones. A NULL value
// fails every other test, <> included. LIKE matches the value's text. A Bool literal compares the
// value as a number, where any nonzero value is true: 5 = TRUE gives 1 - 1 = 0 and matches.
bool matchCompare(const FilterNode &n, const QVariant &v)
{
    if (n.literalNull)
        return (n.op == Op::Eq) == v.isNull();
    if (v.isNull())
        return false;
    if (n.op == Op::Like)
        return n.like.match(ValueText(v)).hasMatch();
    const QVariant &lit = n.literal;
    if (lit.typeId() == QMetaType::Bool) {
        double x = 0;
        if (!toNumber(v, &x))
            return false;
        return compareResult(n.op, int(x != 0) - int(lit.toBool()));
    }
    // Compares as dates when either side or the column is a date. A date literal that cannot be
    // compared fails outright, while a text literal falls on to the number and text tests.
    if (lit.typeId() == QMetaType::QDateTime || isDateType(v) || isDateColumn(n.columnType)) {
        const QDateTime a = toDateTime(v);
        const QDateTime b = lit.typeId() == QMetaType::QDateTime ? lit.toDateTime() : ParseDateText(lit.toString());
        if (a.isValid() && b.isValid())
            return compareResult(n.op, a < b ? -1 : (a > b ? 1 : 0));
        if (lit.typeId() == QMetaType::QDateTime)
            return false;
    }
    // Numbers follow the same pattern: a numeric literal that cannot be compared fails, and
    // anything else ends in a case-insensitive comparison of text.
    if (lit.typeId() == QMetaType::Double || isNumericType(v) || IsNumericDataType(n.columnType)) {
        double a = 0, b = 0;
        if (toNumber(v, &a) && toNumber(lit, &b))
            return compareResult(n.op, a < b ? -1 : (a > b ? 1 : 0));
        if (lit.typeId() == QMetaType::Double)
            return false;
    }
    return compareResult(n.op, ValueText(v).compare(lit.toString(), Qt::CaseInsensitive));
}

} // namespace

// Returns null, with *error set, when the criteria cannot be parsed.
std::shared_ptr<const FilterNode> CompileFilter(const QString &criteria, const QList<ColumnInfo> &columns,
                                                QString *error)
{
    Parser p(criteria, columns);
    return p.parse(error);
}

// And and Or short-circuit. A column index past the end of the row reads as NULL.
bool MatchesFilter(const FilterNode &filter, const QVariantList &row)
{
    switch (filter.kind) {
    case FilterNode::And:
        return MatchesFilter(*filter.left, row) && MatchesFilter(*filter.right, row);
    case FilterNode::Or:
        return MatchesFilter(*filter.left, row) || MatchesFilter(*filter.right, row);
    case FilterNode::Compare:
        break;
    }
    const QVariant v = filter.column < row.size() ? row.at(filter.column) : QVariant();
    return matchCompare(filter, v);
}

// Each comma-separated item is a name, optionally followed by ASC or DESC: "Name DESC, [Unit
// Price]" gives two keys, the first one descending. keys is cleared at the start, so on failure it
// holds only the items before the bad one.
bool ParseSort(const QString &sort, const QList<ColumnInfo> &columns, QList<SortKey> *keys, QString *error)
{
    keys->clear();
    const QStringList parts = sort.split(QLatin1Char(','));
    for (QString part : parts) {
        part = part.trimmed();
        if (part.isEmpty()) {
            *error = QStringLiteral("an empty sort item");
            return false;
        }
        SortKey k;
        QString name;
        QString rest;
        if (part.startsWith(QLatin1Char('['))) {
            const qsizetype end = part.indexOf(QLatin1Char(']'));
            if (end < 0) {
                *error = QStringLiteral("a field name is not closed with ]");
                return false;
            }
            name = part.mid(1, end - 1);
            rest = part.mid(end + 1).trimmed();
        } else {
            // Only the last word is checked for a direction: "Unit Price DESC" gives the name
            // "Unit Price", while "Unit Price" alone is taken whole as the name.
            const qsizetype sp = part.lastIndexOf(QLatin1Char(' '));
            const QString last = sp > 0 ? part.mid(sp + 1) : QString();
            if (last.compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0 ||
                last.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) {
                name = part.left(sp).trimmed();
                rest = last;
            } else {
                name = part;
            }
        }
        // After a bracketed name, anything other than ASC, DESC or nothing is an error, as in "[A]
        // DOWN".
        if (rest.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
            k.descending = true;
        else if (!rest.isEmpty() && rest.compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0) {
            *error = QStringLiteral("ASC or DESC expected after \"%1\"").arg(name);
            return false;
        }
        k.column = ColumnIndex(columns, name);
        if (k.column < 0) {
            *error = QStringLiteral("unknown field \"%1\"").arg(name);
            return false;
        }
        keys->append(k);
    }
    return true;
}

} // namespace ado::detail
