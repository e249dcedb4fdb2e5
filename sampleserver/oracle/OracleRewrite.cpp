#include "sampleserver/oracle/OracleRewrite.h"
#include "platform/data/Decimal.h"
#include "sampleserver/oracle/OracleDdl.h"
#include "sampleserver/oracle/OracleNames.h"
#include "sampleserver/oracle/OracleTokens.h"
#include "sampleserver/oracle/OracleTypes.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>

namespace oracle {

QString nameOf(const Tokens &t, qsizetype i);

namespace {

using L = QLatin1StringView;

// Words that end an operand: clause and operator keywords.
bool isBoundaryWord(QStringView word)
{
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char *w : {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "AS", "THEN", "ELSE", "WHEN", "END", "IS",
                              "IN", "LIKE", "BETWEEN", "ESCAPE", "ORDER", "GROUP", "BY", "HAVING", "UNION", "ALL",
                              "INTERSECT", "MINUS", "EXCEPT", "ON", "JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "FULL",
                              "CROSS", "NATURAL", "USING", "INTO", "VALUES", "SET", "ASC", "DESC", "NULLS", "DISTINCT",
                              "UNIQUE", "UPDATE", "DELETE", "INSERT", "CREATE", "REPLACE", "TABLE", "VIEW", "LIMIT",
                              "OFFSET", "WITH", "CONNECT", "START", "PRIOR", "EXISTS", "ANY", "SOME", "FOR", "DEFAULT",
                              "PRIMARY", "KEY", "REFERENCES", "CHECK", "CONSTRAINT", "COLLATE", "RETURNING",
                              "MINVALUE", "MAXVALUE", "CACHE"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words.contains(word.toString().toUpper());
}

// Whether tokens [i, j) are a column (name, table.name, owner.table.name) whose name is in *narrow.
bool isNarrowColumn(const Tokens &t, qsizetype i, qsizetype j, const QSet<QString> *narrow)
{
    if (!narrow)
        return false;
    qsizetype last = -1;
    bool expectName = true;
    for (qsizetype k = t.next(i); k < j; k = t.next(k + 1)) {
        if (expectName) {
            if (!(t[k].kind == Token::QuotedName && t[k].length >= 2) && !(t[k].kind == Token::Word && !isBoundaryWord(t.text(k))))
                return false;
            last = k;
        } else if (!t.isSymbol(k, L("."))) {
            return false;
        }
        expectName = !expectName;
    }
    if (last < 0 || expectName)
        return false;
    return narrow->contains(nameOf(t, last));
}

// Whether token k is a string literal holding a number with more significant digits than SQLite keeps of a number
// it reads from text (it would read it as a double); its text in *number.
bool isWideNumberString(const Tokens &t, qsizetype k, QString *number)
{
    if (k >= t.size() || t[k].kind != Token::String || t[k].length < 3)
        return false;
    const QStringView inside = t.text(k).sliced(1, t[k].length - 2);
    if (inside.size() > 200 || inside.contains(QLatin1Char('\'')))
        return false;
    embedded::Decimal d;
    const QString text = inside.trimmed().toString();
    qint64 whole = 0;
    if (!embedded::Decimal::parse(text, &d) || (d.isIntegral() && d.toInt64(&whole)))
        return false;
    if (d.key().size() - 5 - (d.isNegative() ? 1 : 0) <= 15)
        return false;
    *number = text;
    return true;
}

// Writes a statement again with every chain of operands joined by || turned into ORA$CONCAT calls.
class ConcatWriter {
public:
    explicit ConcatWriter(const Tokens &t, const QSet<QString> *narrow = nullptr) : t(t), m_narrow(narrow) {}

    // The text of tokens [b, e) with their chains rewritten.
    QString range(qsizetype b, qsizetype e)
    {
        // Past this nesting the text is left as written, so that no input runs the stack out.
        if (m_depth >= kMaxDepth)
            return t.span(b, e).toString();
        ++m_depth;
        QString out;
        qsizetype i = b;
        while (i < e) {
            if (t[i].kind == Token::Blank || !startsTerm(i, e)) {
                out += t.text(i++);
                continue;
            }
            i = comparison(i, e, &out);
        }
        --m_depth;
        return out;
    }

private:
    // A chain, and when an ordering operator or BETWEEN follows it, the comparison as ORA$CMP calls: SQLite would
    // order a number's forms by form first (see OracleValues.h). ROWNUM and LEVEL, always whole numbers, are
    // left as they are for the ROWNUM rewrite to read; so is a comparison after PRIOR.
    qsizetype comparison(qsizetype i, qsizetype e, QString *out)
    {
        QString left;
        const qsizetype j = chain(i, e, &left);
        const qsizetype op = t.next(j);
        const bool keep = isPseudo(i, j) || t.isWord(t.previous(i), L("PRIOR"));
        if (!keep && op < e && isOrdering(op)) {
            const qsizetype m = t.next(op + 1);
            if (startsTerm(m, e)) {
                QString right;
                const qsizetype past = chain(m, e, &right);
                if (!isPseudo(m, past)) {
                    if ((isNarrowColumn(t, i, j, m_narrow) || isNarrowColumn(t, m, past, m_narrow)) && isExact(i, j) && isExact(m, past))
                        *out += left + QLatin1Char(' ') + t.text(op).toString() + QLatin1Char(' ') + right;  // an index can serve it
                    else
                        *out += QStringLiteral("ORA$CMP(%1, %2) %3 0").arg(left, right, t.text(op));
                    return past;
                }
            }
        }
        // = and <> with a string that holds a wide number: Oracle reads it as that number beside a number.
        QString number;
        if (!keep && op < e && isEquality(op)) {
            const qsizetype m = t.next(op + 1);
            if (startsTerm(m, e)) {
                QString right;
                const qsizetype past = chain(m, e, &right);
                if ((t.next(i + 1) >= j && isWideNumberString(t, i, &number)) ||
                    (t.next(m + 1) >= past && isWideNumberString(t, m, &number))) {
                    *out += QStringLiteral("ORA$CMP(%1, %2) %3 0").arg(left, right, t.isSymbol(op, L("=")) ? L("=") : L("<>"));
                    return past;
                }
            }
        }
        qsizetype in = op;
        const bool notIn = t.isWord(in, L("NOT"));
        if (notIn)
            in = t.next(in + 1);
        const qsizetype list = t.next(in + 1);
        if (!keep && in < e && t.isWord(in, L("IN")) && t.isSymbol(list, L("(")) && t.closing(list) < e &&
            !t.isWord(t.next(list + 1), L("SELECT")) && !t.isWord(t.next(list + 1), L("WITH"))) {
            const auto elements = t.elements(list);
            bool wide = false;
            for (const auto &[b, eEnd] : elements)
                wide = wide || (t.next(t.next(b) + 1) >= eEnd && isWideNumberString(t, t.next(b), &number));
            // Each element repeats the left side: not where that would blow the statement up.
            if (wide && left.size() * elements.size() <= 1000000) {
                QStringList terms;
                for (const auto &[b, eEnd] : elements)
                    terms << QStringLiteral("ORA$CMP(%1, %2) = 0").arg(left, range(b, eEnd).trimmed());
                *out += QStringLiteral("%1(%2)").arg(notIn ? QStringLiteral("NOT ") : QString(), terms.join(QStringLiteral(" OR ")));
                return t.closing(list) + 1;
            }
        }
        // LIKE reads a number as Oracle writes it (SQLite would read a key's own text).
        if (!keep && op < e && (t.isWord(op, L("LIKE")) || (t.isWord(op, L("NOT")) && t.isWord(t.next(op + 1), L("LIKE")))) &&
            !isNarrowColumn(t, i, j, m_narrow)) {
            *out += QStringLiteral("ORA$TEXT(%1)").arg(left);
            return j;
        }
        qsizetype between = op;
        const bool negated = t.isWord(between, L("NOT"));
        if (negated)
            between = t.next(between + 1);
        if (!keep && between < e && t.isWord(between, L("BETWEEN"))) {
            const qsizetype lo = t.next(between + 1);
            if (startsTerm(lo, e)) {
                QString low, high;
                const qsizetype loEnd = chain(lo, e, &low);
                const qsizetype andAt = t.next(loEnd);
                const qsizetype hi = t.next(andAt + 1);
                if (andAt < e && t.isWord(andAt, L("AND")) && startsTerm(hi, e)) {
                    const qsizetype past = chain(hi, e, &high);
                    if (isNarrowColumn(t, i, j, m_narrow) && isExact(lo, loEnd) && isExact(hi, past)) {
                        *out += QStringLiteral("%1 %2BETWEEN %3 AND %4").arg(left, negated ? QStringLiteral("NOT ") : QString(), low, high);
                        return past;
                    }
                    *out += QStringLiteral("%1(ORA$CMP(%2, %3) >= 0 AND ORA$CMP(%2, %4) <= 0)")
                                .arg(negated ? QStringLiteral("NOT ") : QString(), left, low, high);
                    return past;
                }
            }
        }
        *out += left;
        return j;
    }

    // Tokens [i, j) compare exactly as SQLite compares them with a narrow column: such a column, a number literal
    // SQLite keeps exactly, a string, or a bind.
    bool isExact(qsizetype i, qsizetype j) const
    {
        if (isNarrowColumn(t, i, j, m_narrow))
            return true;
        qsizetype k = t.next(i);
        while (k < j && (t.isSymbol(k, L("+")) || t.isSymbol(k, L("-"))))
            k = t.next(k + 1);
        if (k >= j)
            return false;
        const qsizetype after = t.next(k + 1);
        if (t[k].kind == Token::Number)
            return after >= j && numberLiteral(k, QString(), QString()) == t.text(k);
        if (k != t.next(i))
            return false;  // signs on anything but a number
        if (t[k].kind == Token::String || t.isSymbol(k, L("?")))
            return after >= j;
        return t.isSymbol(k, L(":")) && after < j && t[after].kind == Token::Word && t.next(after + 1) >= j;
    }

    bool isEquality(qsizetype i) const
    {
        return t.isSymbol(i, L("=")) || t.isSymbol(i, L("<>")) || t.isSymbol(i, L("!=")) || t.isSymbol(i, L("^="));
    }

    bool isOrdering(qsizetype i) const
    {
        return t.isSymbol(i, L("<")) || t.isSymbol(i, L("<=")) || t.isSymbol(i, L(">")) || t.isSymbol(i, L(">="));
    }

    // Tokens [i, j) are ROWNUM or LEVEL alone.
    bool isPseudo(qsizetype i, qsizetype j) const
    {
        return t.next(i + 1) >= j && (t.isWord(i, L("ROWNUM")) || t.isWord(i, L("LEVEL")));
    }

    bool startsTerm(qsizetype i, qsizetype e) const
    {
        if (i >= e)
            return false;
        switch (t[i].kind) {
        case Token::String:
        case Token::Number:
        case Token::QuotedName:
            return true;
        case Token::Word:
            return t.isWord(i, L("CASE")) || !isBoundaryWord(t.text(i));
        case Token::Symbol:
            if (t.isSymbol(i, L("(")) || t.isSymbol(i, L("?")) || t.isSymbol(i, L(":")))
                return true;
            if (t.isSymbol(i, L("+")) || t.isSymbol(i, L("-")))
                return startsTerm(t.next(i + 1), e);
            return false;
        default:
            return false;
        }
    }

    // Operands joined by ||, + and -, left to right; past its last token. A run of || is one ORA$CONCAT call (a
    // tree of calls of at most kArgs arguments, shallow enough for SQLite's parser); + and - are ORA$ADD and
    // ORA$SUB calls, which compute exactly and know dates. What goes round the first operand is gathered apart,
    // so that a long chain costs its length.
    qsizetype chain(qsizetype i, qsizetype e, QString *out)
    {
        QString first;
        qsizetype j = term(i, e, &first);
        QStringList openers;    // what goes before the first operand, innermost first
        QString rest;           // what comes after it
        QStringList run;        // the operands joined by || to what came before them
        auto endRun = [&] {
            if (run.isEmpty())
                return;
            const QString tree = concatenation(QStringList{QString(QChar(1))} + run);
            const qsizetype at = tree.indexOf(QChar(1));  // the first argument: only calls' openings come before it
            openers << tree.left(at);
            rest += tree.mid(at + 1);
            run.clear();
        };
        while (true) {
            const qsizetype op = t.next(j);
            if (op >= e || !(t.isSymbol(op, L("||")) || t.isSymbol(op, L("+")) || t.isSymbol(op, L("-"))))
                break;
            const qsizetype m = t.next(op + 1);
            if (!startsTerm(m, e))
                break;
            QString right;
            const qsizetype past = term(m, e, &right);
            if (t.isSymbol(op, L("||"))) {
                run << right;
            } else {
                endRun();
                openers << (t.isSymbol(op, L("+")) ? QStringLiteral("ORA$ADD(") : QStringLiteral("ORA$SUB("));
                rest += QStringLiteral(", ") + right + QLatin1Char(')');
            }
            j = past;
        }
        endRun();
        for (qsizetype k = openers.size() - 1; k >= 0; --k)
            *out += openers[k];
        *out += first + rest;
        return j;
    }

    static QString concatenation(QStringList terms)
    {
        constexpr qsizetype kArgs = 100;
        while (terms.size() > 1) {
            QStringList calls;
            for (qsizetype k = 0; k < terms.size(); k += kArgs)
                calls << QStringLiteral("ORA$CONCAT(") + terms.mid(k, kArgs).join(QStringLiteral(", ")) + QLatin1Char(')');
            terms = calls;
        }
        return terms.value(0);
    }

    // Operands joined by * and /, as ORA$MUL and ORA$DIV calls.
    qsizetype term(qsizetype i, qsizetype e, QString *out)
    {
        QString first;
        qsizetype j = signedPrimary(i, e, &first);
        QStringList openers;
        QString rest;
        while (true) {
            const qsizetype op = t.next(j);
            if (op >= e || !(t.isSymbol(op, L("*")) || t.isSymbol(op, L("/"))))
                break;
            const qsizetype m = t.next(op + 1);
            if (!startsTerm(m, e))
                break;
            QString right;
            j = signedPrimary(m, e, &right);
            openers << (t.isSymbol(op, L("*")) ? QStringLiteral("ORA$MUL(") : QStringLiteral("ORA$DIV("));
            rest += QStringLiteral(", ") + right + QLatin1Char(')');
        }
        for (qsizetype k = openers.size() - 1; k >= 0; --k)
            *out += openers[k];
        *out += first + rest;
        return j;
    }

    // Signs, then an operand. On a number literal the signs are part of it; a minus on anything else is
    // ORA$SUB(0, …), which knows every form of a number (SQLite's own minus would read a key as 0).
    qsizetype signedPrimary(qsizetype i, qsizetype e, QString *out)
    {
        QString signs;
        bool negative = false;
        while (t.isSymbol(i, L("+")) || t.isSymbol(i, L("-"))) {
            const qsizetype m = t.next(i + 1);
            signs += t.span(i, m);
            negative = negative != t.isSymbol(i, L("-"));
            i = m;
        }
        if (i < e && t[i].kind == Token::Number) {
            *out += numberLiteral(i, negative ? QStringLiteral("-") : QString(), signs);
            return i + 1;
        }
        if (!negative) {
            *out += signs;
            return primary(i, e, out);
        }
        *out += QStringLiteral("ORA$SUB(0, ");
        const qsizetype j = primary(i, e, out);
        *out += QLatin1Char(')');
        return j;
    }

    // A number literal with its signs; one with more digits than SQLite keeps is read by ORA$NUM.
    QString numberLiteral(qsizetype i, const QString &sign, const QString &signs) const
    {
        const QStringView text = t.text(i);
        qsizetype digits = 0;
        for (QChar c : text) {
            if (c == QLatin1Char('e') || c == QLatin1Char('E'))
                break;
            digits += c.isDigit() ? 1 : 0;
        }
        if (digits <= 15)
            return signs + text.toString();
        embedded::Decimal d;
        const QString literal = sign + text.toString();
        if (!embedded::Decimal::parse(literal, &d))
            return signs + text.toString();
        qint64 whole = 0;
        if (d.isIntegral() && d.toInt64(&whole))
            return signs + text.toString();
        return QStringLiteral("(ORA$NUM('%1'))").arg(literal);  // bracketed: a DEFAULT takes only those
    }

    // "(" … ")" from open, its inside rewritten; past the ")".
    qsizetype parens(qsizetype open, qsizetype e, QString *out)
    {
        const qsizetype close = qMin(t.closing(open), e);
        *out += QLatin1Char('(') + range(open + 1, close);
        if (close < e) {
            *out += QLatin1Char(')');
            return close + 1;
        }
        return e;
    }

    qsizetype primary(qsizetype i, qsizetype e, QString *out)
    {
        if (i >= e)
            return e;
        if (t.isSymbol(i, L("(")))
            return parens(i, e, out);
        if (t.isWord(i, L("CASE"))) {
            // Up to the END of this CASE, nested CASEs counted, parentheses skipped.
            int level = 1;
            qsizetype j = t.next(i + 1);
            for (; j < e; j = t.next(j + 1)) {
                if (t.isSymbol(j, L("(")))
                    j = qMin(t.closing(j), e - 1);
                else if (t.isWord(j, L("CASE")))
                    ++level;
                else if (t.isWord(j, L("END")) && --level == 0)
                    break;
            }
            *out += t.text(i);
            *out += range(i + 1, j);
            if (j < e) {
                *out += t.text(j);
                return j + 1;
            }
            return e;
        }
        if (t.isSymbol(i, L(":"))) {  // a bind name
            const qsizetype w = t.next(i + 1);
            if (w < e && t[w].kind == Token::Word) {
                *out += t.span(i, w + 1);
                return w + 1;
            }
        }
        *out += t.text(i);
        qsizetype j = i + 1;
        if (t[i].kind != Token::Word && t[i].kind != Token::QuotedName)
            return j;
        // owner.name.column, t.*, and a call's arguments.
        while (true) {
            const qsizetype dot = t.next(j);
            if (dot >= e || !t.isSymbol(dot, L(".")))
                break;
            const qsizetype w = t.next(dot + 1);
            if (w >= e || !(t[w].kind == Token::Word || t[w].kind == Token::QuotedName || t.isSymbol(w, L("*"))))
                break;
            *out += t.span(j, w + 1);
            j = w + 1;
        }
        const qsizetype open = t.next(j);
        if (open < e && t.isSymbol(open, L("("))) {
            // MIN and MAX over a window are other functions: the plain ones keep no frame.
            if (j == i + 1 && (t.isWord(i, L("MIN")) || t.isWord(i, L("MAX"))) && t.closing(open) < e &&
                t.isWord(t.next(t.closing(open) + 1), L("OVER"))) {
                out->chop(t[i].length);
                *out += t.isWord(i, L("MIN")) ? QStringLiteral("ORA$WMIN") : QStringLiteral("ORA$WMAX");
            }
            *out += t.span(j, open);
            return parens(open, e, out);
        }
        return j;
    }

    static constexpr int kMaxDepth = 200;
    const Tokens &t;
    const QSet<QString> *m_narrow;
    int m_depth = 0;
};

bool selectItems(const Tokens &t, QList<QList<qsizetype>> *out);
qsizetype aliasOf(const Tokens &t, const QList<qsizetype> &item);
bool isColumn(const Tokens &t, const QList<qsizetype> &item);

// The name of a column the subquery between the brackets at open and close gives, by which a query around it can
// read it: its first alias or plain column; "" when it has none.
QString subqueryColumn(const Tokens &t, qsizetype open, qsizetype close)
{
    // Read only the head of its select list: a long subquery nested in others is not read again for each.
    const Tokens inner(t.span(open + 1, close).left(4000).toString());
    QList<QList<qsizetype>> items;
    if (!selectItems(inner, &items) || items.last().isEmpty() || !inner.isWord(inner.next(items.last().last() + 1), L("FROM")))
        return {};
    for (const QList<qsizetype> &item : std::as_const(items)) {
        if (item.isEmpty())
            continue;
        if (aliasOf(inner, item) >= 0 || isColumn(inner, item))
            return inner.text(item.last()).toString();
    }
    return {};
}

// A query block met while walking a statement: where its clauses start, and its ROWNUMs.
struct Block {
    int depth = 0;
    qsizetype from = -1;      // the FROM token
    qsizetype where = -1;     // the WHERE token
    qsizetype whereEnd = -1;  // the first token after the WHERE clause at the block's level
    qsizetype tail = -1;      // the first of GROUP BY, HAVING, ORDER BY, CONNECT BY, LIMIT
    qsizetype order = -1;     // the ORDER of ORDER BY
    qsizetype end = -1;       // the token that ends the block: ")", a set operator, or the end
    bool compound = false;    // a member of UNION, INTERSECT, MINUS
    bool ordered = false;
    bool limited = false;
    QList<qsizetype> rownums;
};

bool isRownum(const Tokens &t, qsizetype i)
{
    return t.isWord(i, L("ROWNUM")) && !t.isSymbol(t.previous(i), L("."));
}

// Finds the ANDs that join a WHERE clause's terms at its top: brackets, CASE … END and BETWEEN's own AND stay
// inside a term. Fed the tokens in order.
struct TopAndScan {
    int level = 0, cases = 0;
    bool between = false;
    // Whether token i is such an AND; otherwise notes what it opens or closes.
    bool ends(const Tokens &t, qsizetype i)
    {
        if (level == 0 && cases == 0 && t.isWord(i, L("AND"))) {
            if (!between)
                return true;
            between = false;
            return false;
        }
        if (t.isSymbol(i, L("(")))
            ++level;
        else if (t.isSymbol(i, L(")")))
            --level;
        else if (level == 0 && t.isWord(i, L("CASE")))
            ++cases;
        else if (level == 0 && t.isWord(i, L("END")))
            --cases;
        else if (level == 0 && cases == 0 && t.isWord(i, L("BETWEEN")))
            between = true;
        return false;
    }
};

class RownumWriter {
public:
    RownumWriter(const Tokens &t, quint32 firstBlock) : t(t), m_next(firstBlock)
    {
        m_rownumsBefore.reserve(t.size() + 1);
        int n = 0;
        for (qsizetype i = 0; i < t.size(); ++i) {
            m_rownumsBefore << n;
            n += t.isWord(i, L("ROWNUM")) ? 1 : 0;
        }
        m_rownumsBefore << n;
    }

    QString write()
    {
        walk();
        QString out;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const auto r = m_replace.constFind(i);
            out += r == m_replace.cend() ? t.text(i).toString() : *r;
            out += m_after.value(i);
        }
        return out;
    }

private:
    void walk()
    {
        QList<Block> open;  // innermost last
        int depth = 0;
        for (qsizetype i = t.next(0); i < t.size(); i = t.next(i + 1)) {
            if (t.isSymbol(i, L("("))) {
                ++depth;
                continue;
            }
            if (t.isSymbol(i, L(")"))) {
                closeLevel(&open, depth, i, true);
                depth = qMax(0, depth - 1);
                continue;
            }
            if (t[i].kind != Token::Word)
                continue;
            Block *cur = open.isEmpty() ? nullptr : &open.last();
            const bool atLevel = cur && cur->depth == depth;
            if (t.isWord(i, L("SELECT"))) {
                Block b;
                b.depth = depth;
                if (atLevel && cur->end >= 0) {  // the next member after a set operator
                    b.compound = true;
                    b.ordered = cur->ordered;
                    finish(open.takeLast(), false);
                }
                open << b;
            } else if (isRownum(t, i)) {
                if (cur)
                    cur->rownums << i;
            } else if (atLevel) {
                clause(cur, i);
            }
        }
        closeLevel(&open, -1, t.size(), false);
    }

    void clause(Block *b, qsizetype i)
    {
        if (t.isWord(i, L("FROM"))) {
            if (b->from < 0 && b->where < 0 && b->tail < 0)
                b->from = i;
            return;
        }
        if (t.isWord(i, L("WHERE"))) {
            if (b->where < 0 && b->tail < 0)
                b->where = i;
            return;
        }
        static const char *const tails[] = {"GROUP", "HAVING", "ORDER", "CONNECT", "START", "LIMIT"};
        static const char *const sets[] = {"UNION", "INTERSECT", "EXCEPT", "MINUS"};
        bool isTail = false, isSet = false;
        for (const char *w : tails)
            isTail = isTail || t.isWord(i, L(w));
        for (const char *w : sets)
            isSet = isSet || t.isWord(i, L(w));
        if (!isTail && !isSet)
            return;
        if (b->where >= 0 && b->whereEnd < 0)
            b->whereEnd = i;
        if (isTail && b->tail < 0)
            b->tail = i;
        b->ordered = b->ordered || t.isWord(i, L("ORDER"));
        if (t.isWord(i, L("ORDER")) && b->order < 0)
            b->order = i;
        b->limited = b->limited || t.isWord(i, L("LIMIT"));
        if (isSet) {
            b->end = i;
            b->compound = true;
        }
    }

    // Ends the blocks opened at depth (every block when depth is -1) at token end.
    void closeLevel(QList<Block> *open, int depth, qsizetype end, bool parenthesised)
    {
        bool last = true;
        while (!open->isEmpty() && (depth < 0 || open->last().depth == depth)) {
            Block b = open->takeLast();
            if (b.end < 0)
                b.end = end;
            finish(b, parenthesised && last);
            last = false;
        }
    }

    // Where a block ends for what is appended: past its last token before end.
    qsizetype lastBefore(qsizetype end) const { return t.previous(end); }

    void append(qsizetype after, const QString &text)
    {
        if (after >= 0)
            m_after[after] += text;
    }

    void finish(const Block &b, bool lastInParens)
    {
        bool limitAdded = false;
        if (!b.rownums.isEmpty()) {
            const QString k = QString::number(m_next++);
            const qsizetype whereEnd = b.where >= 0 ? (b.whereEnd >= 0 ? b.whereEnd : b.end) : -1;
            readInTableOrder(b, whereEnd);
            for (qsizetype r : b.rownums) {
                const bool inWhere = b.where >= 0 && r > b.where && r < whereEnd;
                m_replace[r] = QStringLiteral("ROWNUM$%1(%2)").arg(inWhere ? L("PEEK") : L("NOW"), k);
            }
            // SQLite tests a term at the outermost loop that has what it reads: naming every table's rowid makes
            // it count the rows of the join, not those of its first table.
            QString joined;
            if (b.from >= 0) {
                const qsizetype fromEnd = b.where >= 0 ? b.where : (b.tail >= 0 ? b.tail : b.end);
                QList<FromItem> items = fromItems(b.from + 1, fromEnd);
                if (items.size() > 1) {
                    for (qsizetype n = 0; n < items.size(); ++n) {
                        FromItem &item = items[n];
                        // A subquery without an alias gets one, so that its rows can be named too; it has no ROWID
                        // to name, but one of its columns.
                        if (item.name.isEmpty()) {
                            item.name = QStringLiteral("ROWNUM$Q%1_%2").arg(k).arg(n);
                            append(item.close, QLatin1Char(' ') + item.name);
                        }
                        joined += QStringLiteral(", ") + item.name + QLatin1Char('.') +
                                  (item.close >= 0 && !item.column.isEmpty() ? item.column : QStringLiteral("ROWID"));
                    }
                }
            }
            if (b.where >= 0) {
                QString plain;
                for (const QString &term : plainTerms(b.where + 1, whereEnd))
                    plain += QLatin1Char('(') + term + QStringLiteral(") AND ");
                append(b.where, QStringLiteral(" %1ROWNUM$TAKE(%2, CASE WHEN (").arg(plain, k));
                append(lastBefore(whereEnd), QStringLiteral(") THEN 1 ELSE 0 END%1)").arg(joined));
            } else {
                append(lastBefore(b.tail >= 0 ? b.tail : b.end), QStringLiteral(" WHERE ROWNUM$TAKE(%1, 1%2)").arg(k, joined));
            }
            if (!b.compound && !b.limited) {
                // No more rows than ROWNUM <= n lets pass: a LIMIT of n ends the scan there. Never below 1, which would
                // take the one row of COUNT(*). Not with GROUP BY or ORDER BY, which SQLite could then read by an
                // index in their order, numbering other rows. ROWNUM$RESET gives -1.
                const qint64 bound = b.where >= 0 && b.tail < 0 ? rownumBound(b.where + 1, whereEnd) : -1;
                if (bound >= 0)
                    append(lastBefore(b.end), QStringLiteral(" LIMIT ROWNUM$RESET(%1) + %2").arg(k).arg(qMax<qint64>(bound, 1) + 1));
                else
                    append(lastBefore(b.end), QStringLiteral(" LIMIT ROWNUM$RESET(%1)").arg(k));
                limitAdded = true;
            }
        }
        // An ordered subquery with a LIMIT is neither merged into the query around it nor stripped of its order.
        if (lastInParens && b.ordered && !b.limited && !limitAdded)
            append(lastBefore(b.end), QStringLiteral(" LIMIT -1"));
    }

    // ROWNUM numbers the rows as they are read, before ORDER BY: SQLite must not read them in the order of an
    // index because one gives the ORDER BY (a unary + keeps an item from being matched to an index), nor scan an
    // index that holds the columns read when no term of the WHERE clause looks anything up.
    void readInTableOrder(const Block &b, qsizetype whereEnd)
    {
        if (b.order >= 0 && !b.compound && t.isWord(t.next(b.order + 1), L("BY"))) {
            bool itemStart = true;
            int depth = 0;
            for (qsizetype i = t.next(t.next(b.order + 1) + 1); i < b.end; i = t.next(i + 1)) {
                if (depth == 0 && (t.isWord(i, L("LIMIT")) || t.isWord(i, L("OFFSET"))))
                    break;
                if (itemStart && t[i].kind != Token::Number)
                    append(t.previous(i), QStringLiteral(" +"));
                itemStart = depth == 0 && t.isSymbol(i, L(","));
                if (t.isSymbol(i, L("(")))
                    ++depth;
                else if (t.isSymbol(i, L(")")))
                    --depth;
            }
        }
        if (b.from < 0 || (b.where >= 0 && !plainTerms(b.where + 1, whereEnd).isEmpty()))
            return;
        // FROM [owner.]table [alias]: one table or view, nothing joined.
        QList<qsizetype> item;
        const qsizetype fromEnd = b.where >= 0 ? b.where : (b.tail >= 0 ? b.tail : b.end);
        for (qsizetype i = t.next(b.from + 1); i < fromEnd && item.size() < 5; i = t.next(i + 1))
            item << i;
        auto isName = [&](qsizetype i) { return t[i].kind == Token::Word || t[i].kind == Token::QuotedName; };
        const bool qualified = item.size() >= 3 && t.isSymbol(item[1], L("."));
        const qsizetype nameEnd = qualified ? 3 : 1;
        if (item.isEmpty() || item.size() > nameEnd + 1 || !isName(item[0]) || (qualified && !isName(item[2])) ||
            (item.size() == nameEnd + 1 && !isName(item[nameEnd])) || (!qualified && item.size() > 2))
            return;
        static const char *const notAlias[] = {"JOIN", "CROSS", "NATURAL", "LEFT", "INNER", "FULL", "RIGHT"};
        for (const char *w : notAlias)
            if (t.isWord(item.last(), L(w)))
                return;
        append(item.last(), QStringLiteral(" NOT INDEXED"));
    }

    struct FromItem {
        QString name;        // its alias, else the table's own name; "" for a subquery without an alias
        qsizetype close = -1;  // the ")" of a subquery
        QString column;      // a column of a subquery
    };

    // The items of a FROM clause; empty when one is neither a table nor a subquery (a bracketed join).
    QList<FromItem> fromItems(qsizetype from, qsizetype to) const
    {
        static const char *const joins[] = {"INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL", "JOIN"};
        QList<FromItem> items;
        QSet<qsizetype> subqueryEnds;  // the ")" of each subquery
        QHash<qsizetype, qsizetype> opens;  // ")" → its "("
        qsizetype last = -1;  // the last token of the item being read
        qsizetype close = -1; // the ")" of the item's subquery
        bool inCondition = false, ok = true;
        auto endItem = [&] {
            if (last < 0)
                return;
            FromItem item;
            if (close >= 0 && subqueryEnds.contains(close)) {
                item.close = close;
                item.column = subqueryColumn(t, opens.value(close), close);
            }
            if (t[last].kind == Token::Word || t[last].kind == Token::QuotedName)
                item.name = t.text(last).toString();
            else if (last != item.close)
                ok = false;
            items << item;
            last = close = -1;
        };
        for (qsizetype i = t.next(from); ok && i < to; i = t.next(i + 1)) {
            bool isJoin = false;
            for (const char *w : joins)
                isJoin = isJoin || t.isWord(i, L(w));
            if (isJoin || t.isSymbol(i, L(","))) {
                endItem();
                inCondition = false;
            } else if (t.isWord(i, L("ON")) || t.isWord(i, L("USING"))) {
                endItem();
                inCondition = true;
            } else {
                if (t.isSymbol(i, L("("))) {
                    const qsizetype end = t.closing(i);
                    if (end >= to)
                        return {};
                    if (!inCondition) {
                        last = close = end;
                        if (t.isWord(t.next(i + 1), L("SELECT")) || t.isWord(t.next(i + 1), L("WITH"))) {
                            subqueryEnds << end;
                            opens.insert(end, i);
                        }
                    }
                    i = end;
                } else if (!inCondition) {
                    last = i;
                }
            }
        }
        endItem();
        return ok ? items : QList<FromItem>();
    }

    // The most rows a WHERE clause lets pass by a term ROWNUM <= n, ROWNUM < n or ROWNUM = 1 (or with the sides
    // swapped) among those joined by AND at its top; -1 when it has none.
    qint64 rownumBound(qsizetype from, qsizetype to) const
    {
        qint64 bound = -1;
        QList<qsizetype> term;  // the term's first tokens, up to one past the three of the form sought
        TopAndScan scan;
        auto endTerm = [&] {
            if (term.size() == 3) {
                qsizetype n = term[2];
                QStringView op = t.text(term[1]);
                bool rownumFirst = isRownum(t, term[0]) && t[term[2]].kind == Token::Number;
                if (!rownumFirst && isRownum(t, term[2]) && t[term[0]].kind == Token::Number) {
                    n = term[0];
                    op = op == u"<=" ? u">=" : op == u">=" ? u"<=" : op == u"<" ? u">" : op == u">" ? u"<" : op;
                    rownumFirst = true;
                }
                bool isInt = false;
                const qint64 v = qMin(t.text(n).toLongLong(&isInt), qint64(1) << 53);
                if (rownumFirst && isInt && t[term[1]].kind == Token::Symbol) {
                    qint64 limit = -1;
                    if (op == u"<=")
                        limit = qMax<qint64>(v, 0);
                    else if (op == u"<")
                        limit = qMax<qint64>(v - 1, 0);
                    else if (op == u"=")
                        limit = v == 1 ? 1 : 0;
                    if (limit >= 0 && (bound < 0 || limit < bound))
                        bound = limit;
                }
            }
            term.clear();
        };
        for (qsizetype i = t.next(from); i < to; i = t.next(i + 1)) {
            // A bracket is never a term of the form sought: hopping over it keeps nested queries from being
            // walked once for every level around them.
            const qsizetype close = bracketEnd(i, to);
            if (close > i) {
                term << i << close;
                i = close;
                continue;
            }
            if (scan.ends(t, i)) {
                endTerm();
                continue;
            }
            if (term.size() < 4)
                term << i;
        }
        endTerm();
        return bound;
    }

    // The terms joined by AND at the top of a WHERE clause that hold no ROWNUM, each on one line.
    QStringList plainTerms(qsizetype from, qsizetype to) const
    {
        QStringList out;
        qsizetype start = from;
        bool hasRownum = false;
        TopAndScan scan;
        auto keep = [&](qsizetype end) {
            if (hasRownum)
                return;
            QString text;
            for (qsizetype j = start; j < end; ++j)
                text += t[j].kind == Token::Blank ? QStringLiteral(" ") : t.text(j).toString();
            if (!text.trimmed().isEmpty())
                out << text.trimmed();
        };
        for (qsizetype i = from; i < to; ++i) {
            if (t[i].kind == Token::Blank)
                continue;
            const qsizetype close = bracketEnd(i, to);
            if (close > i) {  // a bracket says only whether it holds ROWNUM
                hasRownum = hasRownum || m_rownumsBefore[close] > m_rownumsBefore[i];
                i = close;
                continue;
            }
            if (t.isWord(i, L("ROWNUM")))
                hasRownum = true;
            if (scan.ends(t, i)) {
                keep(i);
                start = i + 1;
                hasRownum = false;
            }
        }
        keep(to);
        return out;
    }

    // The ")" of a "(" at i that closes before to; -1 otherwise.
    qsizetype bracketEnd(qsizetype i, qsizetype to) const
    {
        if (!t.isSymbol(i, L("(")))
            return -1;
        const qsizetype close = t.closing(i);
        return close < to ? close : -1;
    }

    const Tokens &t;
    quint32 m_next;
    QList<int> m_rownumsBefore;  // ROWNUM words before each token
    QHash<qsizetype, QString> m_replace;
    QHash<qsizetype, QString> m_after;
};

// Oracle's clauses in the words SQLite takes, as edits of token ranges.
class ClauseWriter {
public:
    ClauseWriter(const Tokens &t, const QSet<QString> *narrow, const QSet<QString> *numbers)
        : t(t), m_narrow(narrow), m_numbers(numbers)
    {
    }

    QString write()
    {
        statementHead();
        QList<Level> levels(1);
        for (qsizetype i = t.next(0); i < t.size(); i = t.next(i + 1)) {
            if (t.isSymbol(i, L("("))) {
                levels.append(Level{});
                continue;
            }
            if (t.isSymbol(i, L(")"))) {
                if (levels.size() > 1)
                    levels.removeLast();
                continue;
            }
            if (t[i].kind != Token::Word || t.isSymbol(t.previous(i), L(".")))
                continue;
            Level &level = levels.last();
            if (t.isWord(i, L("UNION")) || t.isWord(i, L("INTERSECT")) || t.isWord(i, L("MINUS")) || t.isWord(i, L("EXCEPT")))
                level.compound = true;
            else if (t.isWord(i, L("SELECT")) && level.select < 0)
                level.select = i;
            if (t.isWord(i, L("MINUS")))
                edit(i, i + 1, QStringLiteral("EXCEPT"));
            else if (t.isWord(i, L("CAST")))
                cast(i);
            else if (t.isWord(i, L("EXTRACT")))
                extract(i);
            else if (t.isWord(i, L("DATE")) || t.isWord(i, L("TIMESTAMP")))
                dateLiteral(i);
            else if (t.isWord(i, L("ORDER")) && t.isWord(t.next(i + 1), L("BY")))
                orderBy(t.next(i + 1), level, levels.size() == 1);
            else if (t.isWord(i, L("FOR")) && t.isWord(t.next(i + 1), L("UPDATE")) && m_query)
                edit(i, t.size(), QString());  // rows are not locked here: every statement commits as it runs
        }
        // Stable: insertions at one place keep the order they were made in.
        std::stable_sort(m_edits.begin(), m_edits.end(), [](const Edit &a, const Edit &b) { return a.from < b.from; });
        QString out;
        qsizetype from = 0;
        for (const Edit &e : m_edits) {
            if (e.from < from)
                continue;  // inside an earlier edit
            out += t.span(from, e.from);
            out += e.text;
            from = e.to;
        }
        out += t.span(from, t.size());
        return out;
    }

private:
    struct Edit {
        qsizetype from, to;
        QString text;
    };
    // A bracket level of the statement: its first SELECT, and whether a set operator joins queries there.
    struct Level {
        qsizetype select = -1;
        bool compound = false;
    };
    void edit(qsizetype from, qsizetype to, const QString &text) { m_edits.append({from, to, text}); }
    bool isName(qsizetype i) const
    {
        return i < t.size() && (t[i].kind == Token::QuotedName || (t[i].kind == Token::Word && !isBoundaryWord(t.text(i))));
    }
    // Past a name and its owner, from i.
    qsizetype pastName(qsizetype i) const
    {
        qsizetype j = i + 1;
        while (t.isSymbol(t.next(j), L(".")) && isName(t.next(t.next(j) + 1)))
            j = t.next(t.next(j) + 1) + 1;
        return j;
    }

    // DELETE without FROM, TRUNCATE TABLE as a DELETE; and whether the statement is a query.
    void statementHead()
    {
        const qsizetype f = t.next(0);
        m_query = t.isWord(f, L("SELECT")) || t.isWord(f, L("WITH")) || t.isSymbol(f, L("("));
        if (t.isWord(f, L("DELETE"))) {
            const qsizetype n = t.next(f + 1);
            if (isName(n))
                edit(n, n, QStringLiteral("FROM "));
        } else if (t.isWord(f, L("INSERT")) && t.isWord(t.next(f + 1), L("INTO"))) {
            defaultValues(t.next(t.next(f + 1) + 1));
        } else if (t.isWord(f, L("UPDATE")) && isName(t.next(f + 1))) {
            const qsizetype set = t.next(pastName(t.next(f + 1)));
            // A table alias may stand between the name and SET.
            const qsizetype at = t.isWord(set, L("SET")) ? set : t.next(set + 1);
            if (t.isWord(at, L("SET")))
                wideAssignments(at);
        } else if (t.isWord(f, L("TRUNCATE")) && t.isWord(t.next(f + 1), L("TABLE"))) {
            const qsizetype n = t.next(t.next(f + 1) + 1);
            if (!isName(n))
                return;
            const qsizetype e = pastName(n);
            // REUSE STORAGE, DROP [ALL] STORAGE: there is no storage to keep or give back.
            qsizetype rest = t.next(e);
            if (t.isWord(rest, L("REUSE")) || t.isWord(rest, L("DROP"))) {
                rest = t.next(rest + 1);
                if (t.isWord(rest, L("ALL")))
                    rest = t.next(rest + 1);
                if (t.isWord(rest, L("STORAGE")))
                    rest = t.next(rest + 1);
            }
            if (rest >= t.size())
                edit(f, e, QStringLiteral("DELETE FROM ") + t.span(n, e).toString());
        }
    }

    // INSERT INTO t (a, b) VALUES (1, DEFAULT): the column left out, so that it takes its default.
    void defaultValues(qsizetype name)
    {
        if (!isName(name))
            return;
        const qsizetype cols = t.next(pastName(name));
        if (!t.isSymbol(cols, L("(")) || t.closing(cols) >= t.size())
            return;
        const qsizetype values = t.next(t.closing(cols) + 1);
        const qsizetype vals = t.next(values + 1);
        if (!t.isWord(values, L("VALUES")) || !t.isSymbol(vals, L("(")) || t.closing(vals) >= t.size() ||
            t.next(t.closing(vals) + 1) < t.size())
            return;
        const auto c = t.elements(cols), v = t.elements(vals);
        if (c.size() != v.size())
            return;
        QStringList keptColumns, keptValues;
        for (qsizetype k = 0; k < c.size(); ++k) {
            const qsizetype only = t.next(v[k].first);
            if (t.isWord(only, L("DEFAULT")) && t.next(only + 1) >= v[k].second)
                continue;
            keptColumns << t.span(c[k].first, c[k].second).toString().trimmed();
            const QString number = wideText(c[k].first, c[k].second, v[k].first, v[k].second);
            keptValues << (number.isEmpty() ? t.span(v[k].first, v[k].second).toString().trimmed() : number);
        }
        if (keptColumns.size() == c.size()) {
            for (qsizetype k = 0; k < c.size(); ++k) {
                const QString number = wideText(c[k].first, c[k].second, v[k].first, v[k].second);
                if (!number.isEmpty())
                    edit(t.next(v[k].first), t.next(v[k].first) + 1, number);
            }
            return;
        }
        edit(cols, t.closing(vals) + 1,
             keptColumns.isEmpty() ? QStringLiteral("DEFAULT VALUES")
                                   : QStringLiteral("(%1) VALUES (%2)").arg(keptColumns.join(QStringLiteral(", ")),
                                                                           keptValues.join(QStringLiteral(", "))));
    }

    // UPDATE t SET a = '…', …: a string holding a wide number, set to a number column, as that number.
    void wideAssignments(qsizetype set)
    {
        qsizetype start = t.next(set + 1);
        int depth = 0;
        for (qsizetype j = start; j <= t.size(); j = j < t.size() ? t.next(j + 1) : j + 1) {
            const bool end = j >= t.size() || (depth == 0 && (t.isWord(j, L("WHERE")) || t.isWord(j, L("RETURNING")) ||
                                                             t.isSymbol(j, L(";"))));
            if (!end && t.isSymbol(j, L("(")))
                ++depth;
            else if (!end && t.isSymbol(j, L(")")))
                --depth;
            if (end || (depth == 0 && t.isSymbol(j, L(",")))) {
                const qsizetype name = t.next(start);
                const qsizetype eq = t.next(name + 1);
                if (eq < j && t.isSymbol(eq, L("="))) {
                    const QString number = wideText(name, eq, eq + 1, j);
                    if (!number.isEmpty())
                        edit(t.next(eq + 1), t.next(eq + 1) + 1, number);
                }
                if (end)
                    return;
                start = t.next(j + 1);
            }
        }
    }

    // The value [vb, ve) for the column [cb, ce) as ORA$NUM('…') where it is a string holding a wide number and
    // every column of that name is a number: SQLite would keep 15 digits of it. "" otherwise.
    QString wideText(qsizetype cb, qsizetype ce, qsizetype vb, qsizetype ve) const
    {
        const qsizetype name = t.next(cb), value = t.next(vb);
        QString number;
        if (!m_numbers || t.next(name + 1) < ce || t.next(value + 1) < ve || !isWideNumberString(t, value, &number))
            return {};
        if (name >= ce || !(t[name].kind == Token::Word || (t[name].kind == Token::QuotedName && t[name].length >= 2)))
            return {};
        return m_numbers->contains(nameOf(t, name)) ? QStringLiteral("(ORA$NUM('%1'))").arg(number) : QString();
    }

    // CAST(x AS NUMBER(p, s)) and the other number types → ORA$STORED(x, 'type', …): the number as a column of
    // the type keeps it, rounded to its scale or refused (SQLite's CAST would read a wide value as 0).
    void cast(qsizetype i)
    {
        const qsizetype open = t.next(i + 1);
        if (!t.isSymbol(open, L("(")))
            return;
        const qsizetype close = t.closing(open);
        if (close >= t.size())
            return;
        qsizetype as = -1;
        for (qsizetype j = t.next(open + 1); j < close; j = t.next(j + 1)) {
            if (t.isSymbol(j, L("(")))
                j = t.closing(j);
            else if (t.isWord(j, L("AS")))
                as = j;
        }
        if (as < 0)
            return;
        QString type;
        for (qsizetype j = t.next(as + 1); j < close; j = t.next(j + 1)) {
            if (t[j].kind != Token::Word && t[j].kind != Token::Number && !t.isSymbol(j, L("(")) && !t.isSymbol(j, L(")")) &&
                !t.isSymbol(j, L(",")) && !t.isSymbol(j, L("*")))
                return;
            type += (type.isEmpty() || t.isSymbol(j, L("(")) || t.isSymbol(j, L(")")) || t.isSymbol(j, L(",")) ||
                     type.endsWith(QLatin1Char('(')) || type.endsWith(QLatin1Char(','))
                         ? QString()
                         : QStringLiteral(" ")) +
                    t.text(j).toString().toUpper();
        }
        static const QStringList numbers = {"NUMBER", "INTEGER", "INT", "SMALLINT", "DECIMAL", "NUMERIC", "FLOAT",
                                            "REAL", "DOUBLE PRECISION"};
        if (!numbers.contains(DeclaredType::parse(type).name))
            return;
        edit(i, open + 1, QStringLiteral("ORA$STORED("));
        edit(as, close, QStringLiteral(", '%1', '', '', ''").arg(type));
    }

    // EXTRACT(part FROM d) → ORA$EXTRACT('part', d).
    void extract(qsizetype i)
    {
        const qsizetype open = t.next(i + 1);
        const qsizetype part = t.next(open + 1);
        const qsizetype from = t.next(part + 1);
        if (!t.isSymbol(open, L("(")) || part >= t.size() || t[part].kind != Token::Word || !t.isWord(from, L("FROM")))
            return;
        edit(i, from + 1, QStringLiteral("ORA$EXTRACT('%1',").arg(t.text(part).toString().toUpper()));
    }

    // DATE 'YYYY-MM-DD' and TIMESTAMP 'YYYY-MM-DD HH24:MI:SS[.FF]' as the stored text of the date.
    void dateLiteral(qsizetype i)
    {
        const qsizetype s = t.next(i + 1);
        if (s >= t.size() || t[s].kind != Token::String || t[s].length < 2 || !t.text(s).endsWith(QLatin1Char('\'')))
            return;
        const QString text = t.text(s).sliced(1, t[s].length - 2).trimmed().toString();
        static const QRegularExpression date(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
        static const QRegularExpression stamp(
            QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2}) (\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d*)?)?$"));
        const QRegularExpressionMatch m = (t.isWord(i, L("DATE")) ? date : stamp).match(text);
        if (!m.hasMatch()) {
            edit(i, s + 1, QStringLiteral("ORA$BAD_DATE(%1)").arg(t.text(s)));
            return;
        }
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const QTime tm(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!d.isValid() || !tm.isValid()) {
            edit(i, s + 1, QStringLiteral("ORA$BAD_DATE(%1)").arg(t.text(s)));
            return;
        }
        const QString stored = QLatin1Char('\'') + QDateTime(d, tm, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
        // In a query it is a date for the client too; elsewhere (a DEFAULT, a stored check) the constant SQLite takes.
        edit(i, s + 1, m_query ? QStringLiteral("TO_DATE(%1)").arg(stored) : stored);
    }

    // ORDER BY items without NULLS FIRST/LAST get Oracle's order: NULLs last ascending, first descending. Each
    // item sorts by ORA$SORT, which orders the forms of a number as numbers (see OracleValues.h); not in a
    // compound query, whose ORDER BY SQLite takes only as names or positions of its columns.
    void orderBy(qsizetype by, const Level &level, bool outermost)
    {
        int depth = 0;
        bool hasNulls = false;
        qsizetype first = -1, last = -1;
        QList<QPair<qsizetype, qsizetype>> compoundItems;
        auto close = [&] {
            if (last >= 0 && !level.compound)
                sortItem(first, last, level);
            else if (last >= 0)
                compoundItems.append({first, last});
            if (last >= 0 && !hasNulls)
                m_edits.append({last + 1, last + 1,
                                t.isWord(last, L("DESC")) ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST")});
            hasNulls = false;
            first = last = -1;
        };
        for (qsizetype j = t.next(by + 1); j < t.size(); j = t.next(j + 1)) {
            if (t.isSymbol(j, L("("))) {
                ++depth;
            } else if (t.isSymbol(j, L(")"))) {
                if (--depth < 0)
                    break;
            } else if (depth == 0) {
                if (t.isSymbol(j, L(","))) {
                    close();
                    continue;
                }
                if (t.isSymbol(j, L(";")))
                    break;
                static const char *const ends[] = {"LIMIT", "OFFSET", "FETCH", "FOR", "UNION", "INTERSECT", "MINUS",
                                                   "EXCEPT", "ROWS", "RANGE", "ORDER", "SELECT", "FROM", "WHERE"};
                bool end = false;
                for (const char *w : ends)
                    end = end || t.isWord(j, L(w));
                if (end)
                    break;
                if (t.isWord(j, L("NULLS")))
                    hasNulls = true;
            }
            if (first < 0)
                first = j;
            last = j;
        }
        close();
        if (outermost && !compoundItems.isEmpty())
            sortCompound(t.previous(by), compoundItems);
    }

    // The ORDER BY of a compound query, which SQLite takes only as names or positions of its columns: where an
    // item needs ORA$SORT, the query is read as SELECT * FROM (query) ORDER BY ORA$SORT(name), … . Left to SQLite
    // where an item names no column it can tell.
    void sortCompound(qsizetype order, const QList<QPair<qsizetype, qsizetype>> &items)
    {
        if (!t.isWord(t.next(0), L("SELECT")))
            return;
        QList<QList<qsizetype>> columns;
        const bool listed = selectItems(t, &columns);
        QList<Edit> edits;
        bool needed = false;
        for (const auto &[first, last] : items) {
            const qsizetype end = sortedEnd(last);
            if (end != first)
                return;  // SQLite refuses it as Oracle does
            QString name;
            if (t[first].kind == Token::Number) {
                bool ok = false;
                const int k = t.text(first).toInt(&ok) - 1;
                if (!ok || !listed || k < 0 || k >= columns.size() || columns[k].isEmpty())
                    return;
                const qsizetype alias = aliasOf(t, columns[k]);
                if (alias >= 0)
                    name = t.text(alias).toString();
                else if (isColumn(t, columns[k]))
                    name = t.text(columns[k].last()).toString();
                else {
                    // A computed column gets a name to be sorted by; its heading comes from the query as written.
                    name = QStringLiteral("\"ORA$K%1\"").arg(k + 1);
                    edits.append({columns[k].last() + 1, columns[k].last() + 1, QLatin1Char(' ') + name});
                }
            } else if (t[first].kind == Token::Word || t[first].kind == Token::QuotedName) {
                name = t.text(first).toString();
            } else {
                return;
            }
            needed = true;  // a column of a compound query holds its members' values, whatever its name
            edits.append({first, first + 1, QStringLiteral("ORA$SORT(%1)").arg(name)});
        }
        if (!needed)
            return;
        edit(t.next(0), t.next(0), QStringLiteral("SELECT * FROM ("));
        edit(order, order, QStringLiteral(") "));
        m_edits += edits;
    }

    // The last token of what an ORDER BY item ending at last sorts by: before its ASC, DESC and NULLS FIRST or LAST.
    qsizetype sortedEnd(qsizetype last) const
    {
        qsizetype end = last;
        if ((t.isWord(end, L("FIRST")) || t.isWord(end, L("LAST"))) && t.isWord(t.previous(end), L("NULLS")))
            end = t.previous(t.previous(end));
        if (t.isWord(end, L("ASC")) || t.isWord(end, L("DESC")))
            end = t.previous(end);
        return end;
    }

    // The item [first, last] of an ORDER BY sorted by ORA$SORT; a position or an alias by the select item it names.
    void sortItem(qsizetype first, qsizetype last, const Level &level)
    {
        const qsizetype end = sortedEnd(last);
        if (end < first)
            return;
        if (end == first) {
            const QString named = level.select >= 0 ? selectExpression(level.select, first) : QString();
            if (!named.isEmpty()) {
                const Tokens n(named);
                if (!isNarrowColumn(n, 0, n.size(), m_narrow))
                    edit(first, first + 1, QStringLiteral("ORA$SORT(%1)").arg(named));
                return;
            }
            if (t[first].kind == Token::Number)
                return;  // a position left to SQLite, or a constant
        }
        if (isNarrowColumn(t, first, end + 1, m_narrow))
            return;  // SQLite's order is the number order there, and an index can give it
        edit(first, first, QStringLiteral("ORA$SORT("));
        edit(end + 1, end + 1, QStringLiteral(")"));
    }

    // The expression of the select item that the ORDER BY position or alias at item names, in the query whose
    // SELECT is at select; "" when there is none, or when repeating it could change what the query does.
    QString selectExpression(qsizetype select, qsizetype item) const
    {
        if (t[item].kind != Token::Number && t[item].kind != Token::Word && t[item].kind != Token::QuotedName)
            return {};
        const QStringView text = t.span(select, item);
        if (text.size() > 4000)
            return {};  // a query this long is not read again for each of its items: left to SQLite
        const Tokens inner(text.toString());
        QList<QList<qsizetype>> items;
        if (!selectItems(inner, &items))
            return {};
        qsizetype index = -1;
        if (t[item].kind == Token::Number) {
            bool ok = false;
            index = t.text(item).toInt(&ok) - 1;
            if (!ok)
                return {};
        } else {
            const QStringView name = t.text(item);
            for (qsizetype k = 0; k < items.size() && index < 0; ++k) {
                const qsizetype alias = aliasOf(inner, items[k]);
                if (alias < 0)
                    continue;
                const QStringView a = inner.text(alias);
                const bool quoted = inner[alias].kind == Token::QuotedName || t[item].kind == Token::QuotedName;
                if (quoted ? a == name : a.compare(name, Qt::CaseInsensitive) == 0)
                    index = k;
            }
        }
        if (index < 0 || index >= items.size() || items[index].isEmpty())
            return {};
        const QList<qsizetype> &it = items[index];
        qsizetype end = it.size() - 1;
        if (aliasOf(inner, it) >= 0)
            end -= end > 1 && inner.isWord(it[end - 1], L("AS")) ? 2 : 1;
        if (end < 0 || inner.isSymbol(it[end], L("*")))
            return {};
        for (qsizetype k = 0; k <= end; ++k)
            if (inner.isWord(it[k], L("ROWNUM")) || inner.isWord(it[k], L("NEXTVAL")) || inner.isWord(it[k], L("CURRVAL")))
                return {};
        return inner.span(it.first(), it[end] + 1).toString();
    }

    const Tokens &t;
    const QSet<QString> *m_narrow;
    const QSet<QString> *m_numbers;
    QList<Edit> m_edits;
    bool m_query = false;
};

} // namespace

QString RewriteClauses(const QString &statement, const QSet<QString> *narrow, const QSet<QString> *numbers)
{
    const Tokens t(statement);
    return ClauseWriter(t, narrow, numbers).write();
}

namespace {

// The items of the outermost query's select list, each as its tokens without blanks; false for no query.
bool selectItems(const Tokens &t, QList<QList<qsizetype>> *out)
{
    qsizetype i = t.next(0);
    // WITH name [(columns)] AS (query) [, …] SELECT
    if (t.isWord(i, L("WITH"))) {
        for (i = t.next(i + 1); i < t.size() && !t.isWord(i, L("SELECT")); i = t.next(i + 1))
            if (t.isSymbol(i, L("(")))
                i = t.closing(i);
    }
    if (!t.isWord(i, L("SELECT")))
        return false;
    i = t.next(i + 1);
    if (t.isWord(i, L("DISTINCT")) || t.isWord(i, L("UNIQUE")) || t.isWord(i, L("ALL")))
        i = t.next(i + 1);
    QList<QList<qsizetype>> &items = *out;
    items = QList<QList<qsizetype>>(1);
    for (; i < t.size() && !t.isWord(i, L("FROM")); i = t.next(i + 1)) {
        if (t.isSymbol(i, L(","))) {
            items.append(QList<qsizetype>());
            continue;
        }
        if (t.isSymbol(i, L("("))) {
            const qsizetype close = qMin(t.closing(i), t.size() - 1);
            for (qsizetype k = i; k <= close; k = t.next(k + 1))
                items.last() << k;
            i = close;
            continue;
        }
        items.last() << i;
    }
    return true;
}

// The alias that ends an item (after AS or alone); -1 when it has none.
qsizetype aliasOf(const Tokens &t, const QList<qsizetype> &item)
{
    if (item.size() < 2)
        return -1;
    const qsizetype last = item.last();
    if (t[last].kind != Token::Word && t[last].kind != Token::QuotedName)
        return -1;
    bool hasCase = false;
    for (qsizetype k : item)
        hasCase = hasCase || t.isWord(k, L("CASE"));
    if (hasCase && t.isWord(last, L("END")))
        return -1;
    const qsizetype before = item[item.size() - 2];
    const bool operatorBefore = t[before].kind == Token::Symbol && !t.isSymbol(before, L(")"));
    return operatorBefore ? -1 : last;
}

// Whether an item is a column, bare or qualified.
bool isColumn(const Tokens &t, const QList<qsizetype> &item)
{
    bool qualified = true;
    for (qsizetype k = 0; k < item.size(); ++k)
        qualified = qualified && (k % 2 == 0 ? (t[item[k]].kind == Token::Word || t[item[k]].kind == Token::QuotedName)
                                             : t.isSymbol(item[k], L(".")));
    return qualified && item.size() % 2 == 1;
}

} // namespace

QStringList ColumnHeadings(const QString &statement)
{
    const Tokens t(statement);
    QList<QList<qsizetype>> items;
    if (!selectItems(t, &items))
        return {};
    QStringList out;
    for (const QList<qsizetype> &item : items) {
        if (item.isEmpty() || t.isSymbol(item.last(), L("*")))
            return {};  // * stands for columns the list does not show
        if (aliasOf(t, item) >= 0) {
            out << QString();  // an alias: SQLite names the column so
            continue;
        }
        if (isColumn(t, item)) {
            out << ShownName(NameOf(t.text(item.last())));
            continue;
        }
        // An expression: as typed, without blanks, in capitals but for quoted names.
        QString heading;
        for (qsizetype k : item)
            heading += t[k].kind == Token::QuotedName ? ShownName(NameOf(t.text(k))) : t.text(k).toString().toUpper();
        out << heading;
    }
    return out;
}

QString DateProbe(const QString &statement)
{
    if (!statement.contains(QLatin1String("MIN"), Qt::CaseInsensitive) && !statement.contains(QLatin1String("MAX"), Qt::CaseInsensitive))
        return {};
    const Tokens t(statement);
    QList<QList<qsizetype>> items;
    if (!selectItems(t, &items) || items.size() > 64 || items.last().isEmpty())
        return {};
    const qsizetype from = t.next(items.last().last() + 1);
    if (!t.isWord(from, L("FROM")))
        return {};
    QStringList probe;
    bool any = false;
    for (const QList<qsizetype> &item : std::as_const(items)) {
        // MIN(column) or MAX(column), perhaps with an alias: the column itself tells its declared type.
        QString column = QStringLiteral("NULL");
        if (item.size() >= 4 && (t.isWord(item[0], L("MIN")) || t.isWord(item[0], L("MAX"))) && t.isSymbol(item[1], L("("))) {
            const qsizetype close = t.closing(item[1]);
            const QList<qsizetype> inner(item.begin() + 2, std::find(item.begin(), item.end(), close));
            const qsizetype rest = item.indexOf(close) + 1;
            if (!inner.isEmpty() && isColumn(t, inner) && rest > 0 &&
                (rest == item.size() || aliasOf(t, item) == item.last())) {
                column = t.span(inner.first(), inner.last() + 1).toString();
                any = true;
            }
        }
        probe << column;
    }
    return any ? QStringLiteral("SELECT ") + probe.join(QStringLiteral(", ")) + QLatin1Char(' ') + t.span(from, t.size()).toString() : QString();
}

QString RewriteResultItems(const QString &statement, quint32 block, int depth)
{
    if (!statement.contains(QLatin1String("SELECT"), Qt::CaseInsensitive))
        return statement;  // INSERT … VALUES and the like, read without splitting them into tokens
    const Tokens t(statement);
    QList<QList<qsizetype>> items;
    if (!selectItems(t, &items) || items.size() > 64 || items.last().isEmpty() || !t.isWord(t.next(items.last().last() + 1), L("FROM")))
        return statement;
    if (items.size() == 1 && items[0].size() == 1 && t.isSymbol(items[0][0], L("*"))) {
        // SELECT * FROM (query) [alias] …: the columns are the inner query's.
        const qsizetype open = t.next(t.next(items[0][0] + 1) + 1);
        const qsizetype close = t.isSymbol(open, L("(")) ? t.closing(open) : t.size();
        if (close >= t.size() || depth >= 8)
            return statement;
        qsizetype after = t.next(close + 1);
        if (after < t.size() && (t[after].kind == Token::QuotedName || (t[after].kind == Token::Word && !t.isWord(after, L("WHERE")) &&
                                                                        !t.isWord(after, L("ORDER")) && !t.isWord(after, L("GROUP")))))
            after = t.next(after + 1);
        if (!(after >= t.size() || t.isWord(after, L("WHERE")) || t.isWord(after, L("ORDER")) || t.isWord(after, L("GROUP"))))
            return statement;  // a join: * stands for the columns of more than one source
        const QString inner = t.span(open + 1, close).toString();
        const QString rewritten = RewriteResultItems(inner, block, depth + 1);
        if (rewritten == inner)
            return statement;
        QString out = t.span(0, open + 1).toString();
        out += rewritten;
        out += t.span(close, t.size());
        return out;
    }
    for (const QList<qsizetype> &item : std::as_const(items))
        if (item.isEmpty() || t.isSymbol(item.last(), L("*")))
            return statement;  // the columns * stands for are named by SQLite
    QString out;
    qsizetype done = 0;
    for (qsizetype n = 0; n < items.size(); ++n) {
        const QList<qsizetype> &item = items[n];
        // A column keeps its declared type; a constant is never a date.
        const bool words = std::any_of(item.cbegin(), item.cend(), [&](qsizetype k) { return t[k].kind == Token::Word; });
        if (isColumn(t, item) || !words)
            continue;
        qsizetype end = item.size() - 1;
        if (aliasOf(t, item) >= 0)
            end -= t.isWord(item[end - 1], L("AS")) && end > 1 ? 2 : 1;
        out += t.span(done, item.first());
        out += QStringLiteral("ORA$ITEM(%1, %2, ").arg(block).arg(n);
        out += t.span(item.first(), item[end] + 1);
        out += QLatin1Char(')');
        done = item[end] + 1;
    }
    if (done == 0)
        return statement;
    out += t.span(done, t.size());
    return out;
}

namespace {

bool isMarker(const Tokens &t, qsizetype i)
{
    return t.isSymbol(i, L("(")) && t.isSymbol(t.next(i + 1), L("+")) && t.isSymbol(t.next(t.next(i + 1) + 1), L(")"));
}

// One query block with (+) in its WHERE clause written with LEFT JOIN; "" with *error set when it cannot be.
QString outerJoinPass(const QString &statement, QString *error)
{
    const Tokens t(statement);
    QList<int> depth(t.size() + 1, 0);
    int d = 0;
    qsizetype marker = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        depth[i] = d;
        if (marker < 0 && isMarker(t, i))
            marker = i;
        if (t.isSymbol(i, L("(")))
            ++d;
        else if (t.isSymbol(i, L(")")))
            d = qMax(0, d - 1);
    }
    depth[t.size()] = 0;
    if (marker < 0)
        return statement;
    const int level = depth[marker];
    auto fail = [&](const QString &e) {
        *error = e;
        return QString();
    };
    // The block: its SELECT, FROM and WHERE at the marker's level.
    qsizetype where = -1, from = -1, select = -1;
    for (qsizetype i = marker - 1; i >= 0; --i) {
        if (depth[i] < level)
            break;
        if (depth[i] != level || t[i].kind != Token::Word)
            continue;
        if (where < 0 && t.isWord(i, L("WHERE")))
            where = i;
        else if (where >= 0 && from < 0 && t.isWord(i, L("FROM")))
            from = i;
        else if (from >= 0 && t.isWord(i, L("SELECT"))) {
            select = i;
            break;
        }
    }
    if (select < 0)
        return fail(QStringLiteral("ORA-01719: outer join operator (+) not allowed here (the embedded server takes it in "
                                   "the WHERE clause of a query, in terms joined by AND)"));
    qsizetype whereEnd = t.size();
    static const char *const ends[] = {"GROUP", "HAVING", "ORDER", "CONNECT", "START", "UNION", "INTERSECT", "MINUS", "EXCEPT", "FOR"};
    for (qsizetype i = where + 1; i < t.size(); ++i) {
        if (depth[i] < level || (t.isSymbol(i, L(")")) && depth[i] == level)) {
            whereEnd = i;
            break;
        }
        bool end = false;
        for (const char *w : ends)
            end = end || (depth[i] == level && t.isWord(i, L(w)));
        if (end) {
            whereEnd = i;
            break;
        }
    }
    // The terms of WHERE joined by AND at the block's level.
    QList<QPair<qsizetype, qsizetype>> terms;
    qsizetype start = where + 1;
    bool between = false;
    for (qsizetype i = where + 1; i < whereEnd; ++i) {
        if (depth[i] != level || t[i].kind != Token::Word)
            continue;
        if (t.isWord(i, L("BETWEEN")))
            between = true;
        else if (t.isWord(i, L("OR")))
            return fail(QStringLiteral("ORA-01719: outer join operator (+) not allowed in operand of OR or IN"));
        else if (t.isWord(i, L("AND"))) {
            if (between) {
                between = false;
                continue;
            }
            terms.append({start, i});
            start = i + 1;
        }
    }
    terms.append({start, whereEnd});
    // The FROM items, each with the name it is known by.
    struct Item {
        QString text, name;
        QStringList on;
    };
    QList<Item> items;
    start = from + 1;
    for (qsizetype i = from + 1; i <= where; ++i) {
        if (i < where && depth[i] == level && (t.isWord(i, L("JOIN")) || t.isWord(i, L("ON")) || t.isWord(i, L("USING"))))
            return fail(QStringLiteral("ORA-25156: old style outer join (+) cannot be used with ANSI joins"));
        if (i == where || (depth[i] == level && t.isSymbol(i, L(",")))) {
            Item item;
            item.text = t.span(start, i).toString().trimmed();
            const qsizetype last = t.previous(i);
            if (last >= start && (t[last].kind == Token::Word || t[last].kind == Token::QuotedName))
                item.name = NameOf(t.text(last));
            items << item;
            start = i + 1;
        }
    }
    QStringList plain;
    for (const auto &term : terms) {
        QString text, table;
        for (qsizetype i = term.first; i < term.second; ++i) {
            if (isMarker(t, i)) {
                const qsizetype column = t.previous(i);
                const qsizetype dot = t.previous(column);
                if (!t.isSymbol(dot, L(".")))
                    return fail(QStringLiteral("ORA-00900: invalid SQL statement (the embedded server needs the table or "
                                               "alias of a column marked (+))"));
                const QString q = NameOf(t.text(t.previous(dot)));
                if (!table.isEmpty() && table != q)
                    return fail(QStringLiteral("ORA-01468: a predicate may reference only one outer-joined table"));
                table = q;
                i = t.next(t.next(i + 1) + 1);
                continue;
            }
            text += t.text(i);
        }
        text = text.trimmed();
        if (table.isEmpty()) {
            if (!text.isEmpty())
                plain << text;
            continue;
        }
        bool found = false;
        for (Item &item : items)
            if (item.name == table) {
                item.on << text;
                found = true;
            }
        if (!found)
            return fail(QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(table));
    }
    QStringList inner, joins;
    for (const Item &item : items)
        (item.on.isEmpty() ? inner : joins) << (item.on.isEmpty() ? item.text
                                                                  : QStringLiteral("LEFT JOIN %1 ON %2").arg(item.text, item.on.join(QStringLiteral(" AND "))));
    if (inner.isEmpty())
        return fail(QStringLiteral("ORA-01416: two tables cannot be outer-joined to each other"));
    QString out = t.span(0, from + 1).toString() + QLatin1Char(' ') + inner.join(QStringLiteral(", "));
    if (!joins.isEmpty())
        out += QLatin1Char(' ') + joins.join(QLatin1Char(' '));
    if (!plain.isEmpty())
        out += QStringLiteral(" WHERE ") + plain.join(QStringLiteral(" AND "));
    out += QLatin1Char(' ') + t.span(whereEnd, t.size()).toString();
    return out;
}

} // namespace

QString RewriteOuterJoins(const QString &statement, QString *error)
{
    static const QRegularExpression marker(QStringLiteral("\\(\\s*\\+\\s*\\)"));
    QString s = statement;
    // One block a pass, outermost first; a block copied whole keeps its inner blocks' markers for the next.
    for (int pass = 0; pass < 100 && s.contains(marker); ++pass) {
        const QString next = outerJoinPass(s, error);
        if (!error->isEmpty())
            return {};
        if (next == s)
            break;
        s = next;
    }
    return s;
}

QString RefusedFeature(const QString &statement)
{
    const Tokens t(statement);
    const qsizetype f = t.next(0);
    QString feature;
    if (t.isWord(f, L("MERGE")))
        feature = QStringLiteral("MERGE");
    for (qsizetype i = f; feature.isEmpty() && i < t.size(); i = t.next(i + 1)) {
        if (t[i].kind != Token::Word || t.isSymbol(t.previous(i), L(".")))
            continue;
        const qsizetype n = t.next(i + 1);
        if (t.isWord(i, L("CONNECT")) && t.isWord(n, L("BY")))
            feature = QStringLiteral("CONNECT BY");
        else if ((t.isWord(i, L("PIVOT")) || t.isWord(i, L("UNPIVOT"))) && t.isSymbol(n, L("(")))
            feature = t.text(i).toString().toUpper();
        else if (t.isWord(i, L("INTERVAL")) && n < t.size() && t[n].kind == Token::String)
            feature = QStringLiteral("INTERVAL");
        else if (t.isWord(i, L("MATCH_RECOGNIZE")))
            feature = QStringLiteral("MATCH_RECOGNIZE");
    }
    return feature.isEmpty() ? QString()
                             : QStringLiteral("ORA-00900: invalid SQL statement (%1 is not supported by the embedded server)").arg(feature);
}

// The name a bare or quoted word stands for: bare words in capitals, quoted ones as written.
QString nameOf(const Tokens &t, qsizetype i)
{
    if (t[i].kind == Token::QuotedName)
        return t.text(i).sliced(1, t[i].length - 2).toString();
    return t.text(i).toString().toUpper();
}

// The select-list aliases of each query block that its WHERE clause names, renamed in the select list and in
// ORDER BY, so that preparing the result shows whether the WHERE clause reads them.
class AliasHider {
public:
    explicit AliasHider(const Tokens &t) : t(t) {}

    QString write(QStringList *aliases)
    {
        struct Open {
            int depth = 0;
            qsizetype select = -1, from = -1, where = -1, whereEnd = -1, order = -1, end = -1;
        };
        QList<Open> open;
        int depth = 0;
        auto close = [&](int level, qsizetype at) {
            while (!open.isEmpty() && (level < 0 || open.last().depth == level)) {
                Open b = open.takeLast();
                if (b.end < 0)
                    b.end = at;
                if (b.where >= 0 && b.from >= 0)
                    hide(b.select, b.from, b.where, b.whereEnd >= 0 ? b.whereEnd : b.end, b.order, b.end, aliases);
            }
        };
        for (qsizetype i = t.next(0); i < t.size(); i = t.next(i + 1)) {
            if (t.isSymbol(i, L("("))) {
                ++depth;
                continue;
            }
            if (t.isSymbol(i, L(")"))) {
                close(depth, i);
                depth = qMax(0, depth - 1);
                continue;
            }
            if (t[i].kind != Token::Word)
                continue;
            Open *b = open.isEmpty() || open.last().depth != depth ? nullptr : &open.last();
            if (t.isWord(i, L("SELECT"))) {
                if (b && b->end >= 0)
                    close(depth, b->end);
                Open n;
                n.depth = depth;
                n.select = i;
                open << n;
            } else if (b && t.isWord(i, L("FROM")) && b->from < 0) {
                b->from = i;
            } else if (b && t.isWord(i, L("WHERE")) && b->from >= 0 && b->where < 0 && b->order < 0) {
                b->where = i;
            } else if (b) {
                static const char *const after[] = {"GROUP", "HAVING", "ORDER", "CONNECT", "START", "UNION",
                                                    "INTERSECT", "EXCEPT", "MINUS"};
                for (const char *w : after) {
                    if (!t.isWord(i, L(w)))
                        continue;
                    if (b->where >= 0 && b->whereEnd < 0)
                        b->whereEnd = i;
                    if (t.isWord(i, L("ORDER")) && b->order < 0)
                        b->order = i;
                    if (!t.isWord(i, L("GROUP")) && !t.isWord(i, L("HAVING")) && !t.isWord(i, L("ORDER")) &&
                        !t.isWord(i, L("CONNECT")) && !t.isWord(i, L("START")))
                        b->end = i;
                }
            }
        }
        close(-1, t.size());
        if (m_replace.isEmpty())
            return {};
        QString out;
        for (qsizetype i = 0; i < t.size(); ++i)
            out += m_replace.contains(i) ? m_replace.value(i) : t.text(i).toString();
        return out;
    }

private:
    bool bareName(qsizetype i) const
    {
        return (t[i].kind == Token::Word || t[i].kind == Token::QuotedName) && !t.isSymbol(t.previous(i), L(".")) &&
               !t.isSymbol(t.next(i + 1), L(".")) && !t.isSymbol(t.next(i + 1), L("("));
    }

    // The token after i, past a subquery that starts at i: a subquery is a block of its own.
    qsizetype skipSubquery(qsizetype i) const
    {
        if (t.isSymbol(i, L("(")) && t.isWord(t.next(i + 1), L("SELECT")))
            i = t.closing(i);
        return t.next(i + 1);
    }

    void hide(qsizetype select, qsizetype from, qsizetype where, qsizetype whereEnd, qsizetype order, qsizetype end,
              QStringList *aliases)
    {
        // The aliases: the last word of a select-list item of more than one token, not after a "."
        QHash<QString, qsizetype> named;
        qsizetype first = t.next(select + 1), last = -1;
        while (t.isWord(first, L("DISTINCT")) || t.isWord(first, L("UNIQUE")) || t.isWord(first, L("ALL")))
            first = t.next(first + 1);
        auto endItem = [&] {
            if (last >= 0 && last != first && bareName(last) && !t.isWord(last, L("END")))
                named.insert(nameOf(t, last), last);
        };
        for (qsizetype i = first; i < from; i = t.next(i + 1)) {
            if (t.isSymbol(i, L(","))) {
                endItem();
                first = t.next(i + 1);
                last = -1;
                continue;
            }
            if (t.isSymbol(i, L("(")))
                i = qMin(t.closing(i), from - 1);
            last = i;
        }
        endItem();
        if (named.isEmpty())
            return;
        QSet<QString> used;
        for (qsizetype i = t.next(where + 1); i < whereEnd; i = skipSubquery(i))
            if (bareName(i) && named.contains(nameOf(t, i)))
                used.insert(nameOf(t, i));
        for (const QString &name : std::as_const(used)) {
            const QString hidden = QStringLiteral("ORA$ALIAS$%1").arg(m_replace.size() + 1);
            m_replace.insert(named.value(name), hidden);
            *aliases << name;
            if (order < 0)
                continue;
            for (qsizetype i = t.next(order + 1); i < end; i = skipSubquery(i))
                if (bareName(i) && nameOf(t, i) == name)
                    m_replace.insert(i, hidden);
        }
    }

    const Tokens &t;
    QHash<qsizetype, QString> m_replace;
};

QString HideWhereAliases(const QString &statement, QStringList *aliases)
{
    if (!statement.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
        return {};
    const Tokens t(statement);
    return AliasHider(t).write(aliases);
}

QString GroupingError(const QString &statement)
{
    if (!statement.contains(QLatin1String("GROUP"), Qt::CaseInsensitive) && !statement.contains(QLatin1Char('(')))
        return {};
    const Tokens t(statement);
    qsizetype i = t.next(0);
    if (!t.isWord(i, L("SELECT")))
        return {};
    i = t.next(i + 1);
    if (t.isWord(i, L("DISTINCT")) || t.isWord(i, L("UNIQUE")) || t.isWord(i, L("ALL")))
        i = t.next(i + 1);
    // The items of a list at depth 0, from i to a token that stop() names.
    auto list = [&](qsizetype from, const std::function<bool(qsizetype)> &stop, qsizetype *end) {
        QList<QList<qsizetype>> items(1);
        qsizetype k = from;
        for (; k < t.size() && !stop(k); k = t.next(k + 1)) {
            if (t.isSymbol(k, L(","))) {
                items.append(QList<qsizetype>());
                continue;
            }
            const qsizetype close = t.isSymbol(k, L("(")) ? qMin(t.closing(k), t.size() - 1) : k;
            for (qsizetype j = k; j <= close; j = t.next(j + 1))
                items.last() << j;
            k = close;
        }
        *end = k;
        return items;
    };
    auto isName = [&](qsizetype k) { return t[k].kind == Token::Word || t[k].kind == Token::QuotedName; };
    // A column, bare or qualified: its name; "" for anything else.
    auto columnOf = [&](const QList<qsizetype> &item) {
        if (item.isEmpty() || item.size() % 2 == 0)
            return QString();
        for (qsizetype k = 0; k < item.size(); ++k)
            if (k % 2 == 0 ? !isName(item[k]) : !t.isSymbol(item[k], L(".")))
                return QString();
        static const QSet<QString> pseudo = {"ROWNUM", "SYSDATE", "USER", "LEVEL", "NULL", "ROWID", "SYSTIMESTAMP"};
        const QString n = NameOf(t.text(item.last()));
        return pseudo.contains(n) || isBoundaryWord(t.text(item.last())) ? QString() : n;
    };
    auto text = [&](const QList<qsizetype> &item) {
        QString out;
        for (qsizetype k : item)
            out += t.text(k).toString().toUpper();
        return out;
    };
    qsizetype fromAt = 0;
    QList<QList<qsizetype>> select = list(i, [&](qsizetype k) { return t.isWord(k, L("FROM")); }, &fromAt);
    // The select list's own items, without their aliases.
    bool aggregate = false;
    for (QList<qsizetype> &item : select) {
        if (item.size() > 1 && isName(item.last()) && !t.isSymbol(item[item.size() - 2], L("."))) {
            item.removeLast();
            if (!item.isEmpty() && t.isWord(item.last(), L("AS")))
                item.removeLast();
        }
        int level = 0;  // aggregates of subqueries are theirs
        for (qsizetype k = 0; k < item.size(); ++k) {
            if (t.isSymbol(item[k], L("(")))
                ++level;
            else if (t.isSymbol(item[k], L(")")))
                --level;
            if (level > 0)
                continue;
            static const char *const functions[] = {"COUNT", "SUM", "AVG", "MIN", "MAX"};
            bool isAggregate = false;
            for (const char *f : functions)
                isAggregate = isAggregate || t.isWord(item[k], L(f));
            if (isAggregate && k + 1 < item.size() && t.isSymbol(item[k + 1], L("("))) {
                const qsizetype close = t.closing(item[k + 1]);
                if (!t.isWord(t.next(close + 1), L("OVER")))
                    aggregate = true;
            }
        }
    }
    // GROUP BY at the query's own level.
    int depth = 0;
    qsizetype groupAt = -1;
    for (qsizetype k = fromAt; k < t.size(); k = t.next(k + 1)) {
        if (t.isSymbol(k, L("(")))
            ++depth;
        else if (t.isSymbol(k, L(")")))
            --depth;
        else if (depth == 0 && (t.isWord(k, L("UNION")) || t.isWord(k, L("INTERSECT")) || t.isWord(k, L("MINUS")) ||
                                t.isWord(k, L("EXCEPT"))))
            break;
        else if (depth == 0 && t.isWord(k, L("GROUP")) && t.isWord(t.next(k + 1), L("BY"))) {
            groupAt = t.next(t.next(k + 1) + 1);
            break;
        }
    }
    if (groupAt < 0 && !aggregate)
        return {};
    QSet<QString> groupNames, groupTexts;
    if (groupAt >= 0) {
        qsizetype end = 0;
        const auto groups = list(groupAt, [&](qsizetype k) {
            return t.isWord(k, L("HAVING")) || t.isWord(k, L("ORDER")) || t.isWord(k, L("UNION")) ||
                   t.isWord(k, L("INTERSECT")) || t.isWord(k, L("MINUS")) || t.isWord(k, L("EXCEPT")) ||
                   t.isSymbol(k, L(")"));
        }, &end);
        for (const auto &g : groups) {
            // ROLLUP, CUBE and GROUPING SETS: every name inside counts.
            for (qsizetype k : g)
                if (isName(k))
                    groupNames.insert(NameOf(t.text(k)));
            groupTexts.insert(text(g));
        }
    }
    for (const QList<qsizetype> &item : select) {
        const QString column = columnOf(item);
        if (column.isEmpty() || groupNames.contains(column) || groupTexts.contains(text(item)))
            continue;
        return groupAt >= 0 ? QStringLiteral("ORA-00979: not a GROUP BY expression")
                            : QStringLiteral("ORA-00937: not a single-group group function");
    }
    return {};
}

QString RewriteBareNames(const QString &statement)
{
    const Tokens t(statement);
    QString out;
    out.reserve(statement.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].kind == Token::Word)
            out += t.text(i).toString().toUpper();
        else if (t[i].kind == Token::QuotedName && t[i].length >= 2 && t.text(i).endsWith(QLatin1Char('"')) &&
                 std::any_of(t.text(i).begin(), t.text(i).end(), [](QChar c) { return c >= u'a' && c <= u'z'; }))
            out += QLatin1Char('"') + StoredName(t.text(i).sliced(1, t[i].length - 2).toString()) + QLatin1Char('"');
        else
            out += t.text(i);
    }
    return out;
}

QString RewriteLengthSemantics(const QString &statement)
{
    if (!statement.contains(QLatin1String("CHAR"), Qt::CaseInsensitive) && !statement.contains(QLatin1String("BYTE"), Qt::CaseInsensitive))
        return statement;
    const Tokens t(statement);
    QString out;
    out.reserve(statement.size() + 8);
    qsizetype done = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!(t.isWord(i, L("VARCHAR2")) || t.isWord(i, L("VARCHAR")) || t.isWord(i, L("CHAR"))))
            continue;
        const qsizetype open = t.next(i + 1), n = t.next(open + 1), unit = t.next(n + 1), close = t.next(unit + 1);
        if (close >= t.size() || !t.isSymbol(open, L("(")) || t[n].kind != Token::Number || !t.isSymbol(close, L(")")) ||
            !(t.isWord(unit, L("CHAR")) || t.isWord(unit, L("BYTE"))))
            continue;
        // "VARCHAR2 CHAR(n)": a type name SQLite takes, which keeps the unit for the store rules and the dictionary.
        out += t.span(done, i);
        out += t.text(i).toString().toUpper() + QLatin1Char(' ') + t.text(unit).toString().toUpper() + QLatin1Char('(') +
               t.text(n).toString() + QLatin1Char(')');
        done = close + 1;
        i = close;
    }
    if (done == 0)
        return statement;
    out += t.span(done, t.size());
    return out;
}

QString RewriteEmptyStrings(const QString &statement)
{
    if (!statement.contains(QLatin1String("''")))
        return statement;
    const Tokens t(statement);
    QString out;
    out.reserve(statement.size());
    for (qsizetype i = 0; i < t.size(); ++i)
        out += t[i].kind == Token::String && t[i].length == 2 ? QStringView(u"NULL") : t.text(i);
    return out;
}

QSet<QString> NarrowNamesFor(const QString &statement, const QSet<QString> &narrow)
{
    if (narrow.isEmpty())
        return {};
    const Tokens t(statement);
    QSet<QString> out = narrow;
    int selects = 0;
    for (qsizetype i = t.next(0); i < t.size() && !out.isEmpty(); i = t.next(i + 1)) {
        if (t[i].kind != Token::Word || t.isSymbol(t.previous(i), L(".")))
            continue;
        if (t.isWord(i, L("UNION")) || t.isWord(i, L("INTERSECT")) || t.isWord(i, L("MINUS")) || t.isWord(i, L("EXCEPT")) ||
            t.isWord(i, L("WITH")))
            return {};  // a column of such a query can hold other columns' values under a narrow name
        if (!t.isWord(i, L("SELECT")))
            continue;
        if (++selects > 200)
            return {};
        // Read only the head of each select list, so that nested queries are not read again for each.
        const Tokens inner(t.span(i, t.size()).left(4000).toString());
        QList<QList<qsizetype>> items;
        if (!selectItems(inner, &items))
            return {};
        for (const QList<qsizetype> &item : std::as_const(items)) {
            const qsizetype alias = aliasOf(inner, item);
            if (alias < 0)
                continue;
            if (inner[alias].kind == Token::Word || inner[alias].length >= 2)
                out.remove(nameOf(inner, alias));
        }
    }
    return out;
}

QString RewriteConcat(const QString &statement, const QSet<QString> *narrow)
{
    static const QRegularExpression operators(QStringLiteral("[|+*/<>-]|\\d[\\d.]{15}|BETWEEN|OVER|LIKE"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (!statement.contains(operators))
        return statement;
    const Tokens t(statement);
    return ConcatWriter(t, narrow).range(0, t.size());
}

QString RewriteRownum(const QString &statement, quint32 firstBlock)
{
    if (!statement.contains(QLatin1String("ROWNUM"), Qt::CaseInsensitive))
        return statement;
    const Tokens t(statement);
    return RownumWriter(t, firstBlock).write();
}

} // namespace oracle
