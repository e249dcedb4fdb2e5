#include "sampleserver/oracle/OracleRewrite.h"
#include "sampleserver/oracle/OracleTokens.h"

#include <QHash>
#include <QSet>

namespace oracle {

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
                              "PRIMARY", "KEY", "REFERENCES", "CHECK", "CONSTRAINT", "COLLATE", "RETURNING"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words.contains(word.toString().toUpper());
}

// Writes a statement again with every chain of operands joined by || turned into ORA$CONCAT calls.
class ConcatWriter {
public:
    explicit ConcatWriter(const Tokens &t) : t(t) {}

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
            i = chain(i, e, &out);
        }
        --m_depth;
        return out;
    }

private:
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
    // tree of calls of at most kArgs arguments, shallow enough for SQLite's parser). What goes round the first
    // operand is gathered apart, so that a long chain costs its length.
    qsizetype chain(qsizetype i, qsizetype e, QString *out)
    {
        QString first;
        qsizetype j = term(i, e, &first);
        QString plain = first;  // the chain as written, for a chain without ||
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
        bool concat = false;
        while (true) {
            const qsizetype op = t.next(j);
            if (op >= e || !(t.isSymbol(op, L("||")) || t.isSymbol(op, L("+")) || t.isSymbol(op, L("-"))))
                break;
            const qsizetype m = t.next(op + 1);
            if (!startsTerm(m, e))
                break;
            QString right;
            const qsizetype past = term(m, e, &right);
            plain += t.span(j, m);
            plain += right;
            if (t.isSymbol(op, L("||"))) {
                concat = true;
                run << right;
            } else {
                endRun();
                openers << QStringLiteral("(");
                rest += QLatin1Char(' ') + t.text(op).toString() + QLatin1Char(' ') + right + QLatin1Char(')');
            }
            j = past;
        }
        endRun();
        if (!concat) {
            *out += plain;
            return j;
        }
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

    // Signs, then operands joined by *, / and %.
    qsizetype term(qsizetype i, qsizetype e, QString *out)
    {
        while (t.isSymbol(i, L("+")) || t.isSymbol(i, L("-"))) {
            const qsizetype m = t.next(i + 1);
            *out += t.span(i, m);
            i = m;
        }
        qsizetype j = primary(i, e, out);
        while (true) {
            const qsizetype op = t.next(j);
            if (op >= e || !(t.isSymbol(op, L("*")) || t.isSymbol(op, L("/")) || t.isSymbol(op, L("%"))))
                return j;
            qsizetype m = t.next(op + 1);
            if (!startsTerm(m, e))
                return j;
            *out += t.span(j, m);
            while (t.isSymbol(m, L("+")) || t.isSymbol(m, L("-"))) {
                const qsizetype k = t.next(m + 1);
                *out += t.span(m, k);
                m = k;
            }
            j = primary(m, e, out);
        }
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
            *out += t.span(j, open);
            return parens(open, e, out);
        }
        return j;
    }

    static constexpr int kMaxDepth = 200;
    const Tokens &t;
    int m_depth = 0;
};

// A query block met while walking a statement: where its clauses start, and its ROWNUMs.
struct Block {
    int depth = 0;
    qsizetype where = -1;     // the WHERE token
    qsizetype whereEnd = -1;  // the first token after the WHERE clause at the block's level
    qsizetype tail = -1;      // the first of GROUP BY, HAVING, ORDER BY, CONNECT BY, LIMIT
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

class RownumWriter {
public:
    RownumWriter(const Tokens &t, quint32 firstBlock) : t(t), m_next(firstBlock) {}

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
            for (qsizetype r : b.rownums) {
                const bool inWhere = b.where >= 0 && r > b.where && r < whereEnd;
                m_replace[r] = QStringLiteral("ROWNUM$%1(%2)").arg(inWhere ? L("PEEK") : L("NOW"), k);
            }
            if (b.where >= 0) {
                QString plain;
                for (const QString &term : plainTerms(b.where + 1, whereEnd))
                    plain += QLatin1Char('(') + term + QStringLiteral(") AND ");
                append(b.where, QStringLiteral(" %1ROWNUM$TAKE(%2, CASE WHEN (").arg(plain, k));
                append(lastBefore(whereEnd), QStringLiteral(") THEN 1 ELSE 0 END)"));
            } else {
                append(lastBefore(b.tail >= 0 ? b.tail : b.end), QStringLiteral(" WHERE ROWNUM$TAKE(%1, 1)").arg(k));
            }
            if (!b.compound && !b.limited) {
                append(lastBefore(b.end), QStringLiteral(" LIMIT ROWNUM$RESET(%1)").arg(k));
                limitAdded = true;
            }
        }
        // An ordered subquery with a LIMIT is neither merged into the query around it nor stripped of its order.
        if (lastInParens && b.ordered && !b.limited && !limitAdded)
            append(lastBefore(b.end), QStringLiteral(" LIMIT -1"));
    }

    // The terms joined by AND at the top of a WHERE clause that hold no ROWNUM, each on one line.
    QStringList plainTerms(qsizetype from, qsizetype to) const
    {
        QStringList out;
        qsizetype start = from;
        bool hasRownum = false, between = false;
        int level = 0, cases = 0;
        auto keep = [&](qsizetype end) {
            QString text;
            for (qsizetype j = start; j < end; ++j)
                text += t[j].kind == Token::Blank ? QStringLiteral(" ") : t.text(j).toString();
            if (!hasRownum && !text.trimmed().isEmpty())
                out << text.trimmed();
        };
        for (qsizetype i = from; i < to; ++i) {
            if (t[i].kind == Token::Blank)
                continue;
            if (t.isWord(i, L("ROWNUM")))
                hasRownum = true;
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
            else if (level == 0 && cases == 0 && t.isWord(i, L("AND"))) {
                if (between) {
                    between = false;
                } else {
                    keep(i);
                    start = i + 1;
                    hasRownum = false;
                }
            }
        }
        keep(to);
        return out;
    }

    const Tokens &t;
    quint32 m_next;
    QHash<qsizetype, QString> m_replace;
    QHash<qsizetype, QString> m_after;
};

} // namespace

QString RewriteBareNames(const QString &statement)
{
    const Tokens t(statement);
    QString out;
    out.reserve(statement.size());
    for (qsizetype i = 0; i < t.size(); ++i)
        out += t[i].kind == Token::Word ? t.text(i).toString().toUpper() : t.text(i).toString();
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

QString RewriteConcat(const QString &statement)
{
    if (!statement.contains(QLatin1String("||")))
        return statement;
    const Tokens t(statement);
    return ConcatWriter(t).range(0, t.size());
}

QString RewriteRownum(const QString &statement, quint32 firstBlock)
{
    if (!statement.contains(QLatin1String("ROWNUM"), Qt::CaseInsensitive))
        return statement;
    const Tokens t(statement);
    return RownumWriter(t, firstBlock).write();
}

} // namespace oracle
