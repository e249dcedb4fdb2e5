#include "sampleserver/oracle/OracleText.h"
#include "sampleserver/oracle/OracleDdl.h"
#include "sampleserver/oracle/OracleTokens.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>

namespace oracle {

namespace {

// Index just past the string, quoted name or comment that starts at i, or i when none starts there.
qsizetype skipQuoted(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                if (j + 1 < n && s[j + 1] == c) {  // doubled quote inside
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        const qsizetype e = s.indexOf(QLatin1Char('\n'), i);
        return e < 0 ? n : e;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        const qsizetype e = s.indexOf(QLatin1String("*/"), i + 2);
        return e < 0 ? n : e + 2;
    }
    return i;
}


// A line from lineStart holding only "/" and blanks; its end (past the newline) in *end.
bool slashLine(const QString &s, qsizetype lineStart, qsizetype *end)
{
    qsizetype j = lineStart;
    const qsizetype n = s.size();
    while (j < n && (s[j] == QLatin1Char(' ') || s[j] == QLatin1Char('\t')))
        ++j;
    if (j >= n || s[j] != QLatin1Char('/'))
        return false;
    ++j;
    while (j < n && (s[j] == QLatin1Char(' ') || s[j] == QLatin1Char('\t') || s[j] == QLatin1Char('\r')))
        ++j;
    if (j < n && s[j] != QLatin1Char('\n'))
        return false;
    *end = j < n ? j + 1 : n;
    return true;
}

// Past the blanks and comments that open s.
qsizetype pastComments(QStringView s)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && s[i].isSpace())
            ++i;
        if (i + 1 < n && s[i] == QLatin1Char('-') && s[i + 1] == QLatin1Char('-')) {
            const qsizetype e = s.indexOf(QLatin1Char('\n'), i);
            i = e < 0 ? n : e;
        } else if (i + 1 < n && s[i] == QLatin1Char('/') && s[i + 1] == QLatin1Char('*')) {
            const qsizetype e = s.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
        } else {
            return i;
        }
    }
}

// A statement starts at its first word: the comments before it say what it is for, not what it does.
void keep(QStringList *out, const QString &piece)
{
    const QString t = QStringView(piece).sliced(pastComments(piece)).trimmed().toString();
    if (!t.isEmpty())
        out->append(t);
}

} // namespace

bool IsPlsqlUnit(QStringView statementStart)
{
    static const QRegularExpression unit(
        QStringLiteral("^\\s*(?:CREATE\\s+(?:OR\\s+REPLACE\\s+)?(?:PROCEDURE|FUNCTION|PACKAGE|TRIGGER|TYPE)\\b|DECLARE\\b|"
                       "BEGIN\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return unit.match(statementStart.sliced(pastComments(statementStart)).left(200).toString()).hasMatch();
}

QStringList SplitStatements(const QString &script)
{
    QStringList out;
    qsizetype start = 0;
    qsizetype i = 0;
    bool atLineStart = true;
    const qsizetype n = script.size();
    while (i < n) {
        qsizetype end = 0;
        if (atLineStart && slashLine(script, i, &end)) {
            keep(&out, script.sliced(start, i - start));
            start = i = end;
            continue;
        }
        const qsizetype past = skipQuoted(script, i);
        if (past != i) {
            atLineStart = false;
            i = past;
            continue;
        }
        const QChar c = script[i];
        if (c == QLatin1Char(';') && !IsPlsqlUnit(QStringView(script).sliced(start, i - start))) {
            keep(&out, script.sliced(start, i - start));
            start = i + 1;
        }
        atLineStart = c == QLatin1Char('\n');
        ++i;
    }
    keep(&out, script.sliced(start));
    return out;
}

QString RewriteStatement(const QString &statement)
{
    const Tokens t(statement);
    auto isName = [&](qsizetype i) {
        return i < t.size() && (t[i].kind == Token::Word || t[i].kind == Token::QuotedName);
    };
    // A chain of names joined by dots with nothing between, from i: name, owner.name or owner.sequence.NEXTVAL;
    // past its end.
    auto chainAt = [&](qsizetype i, QList<qsizetype> *chain) {
        qsizetype j = i + 1;
        *chain = {i};
        while (t.isSymbol(j, QLatin1StringView(".")) && isName(j + 1)) {
            *chain << j + 1;
            j += 2;
        }
        return j;
    };
    auto literal = [&](qsizetype k) { return NameOf(t.text(k)).replace(QLatin1Char('\''), QLatin1String("''")); };
    // The sequence a chain calls ("owner", "name", NEXTVAL or CURRVAL); false when it calls none.
    auto sequenceCall = [&](const QList<qsizetype> &chain, QString *owner, QString *name, QString *call) {
        const qsizetype last = chain.last();
        if ((chain.size() != 2 && chain.size() != 3) ||
            !(t.isWord(last, QLatin1StringView("NEXTVAL")) || t.isWord(last, QLatin1StringView("CURRVAL"))))
            return false;
        *owner = chain.size() == 3 ? literal(chain[0]) : QString();
        *name = literal(chain[chain.size() - 2]);
        *call = t.text(last).toString().toUpper();
        return true;
    };
    // NEXTVAL gives one number a row however often the row names it: each call knows how many the statement makes.
    QHash<QString, int> nextCalls;
    QList<qsizetype> chain;
    QString owner, name, call;
    for (qsizetype i = 0; i < t.size();) {
        if (!isName(i) || t.isSymbol(i - 1, QLatin1StringView("."))) {
            ++i;
            continue;
        }
        i = chainAt(i, &chain);
        if (sequenceCall(chain, &owner, &name, &call) && call == QLatin1String("NEXTVAL"))
            ++nextCalls[owner + QLatin1Char('.') + name];
    }
    QString out;
    out.reserve(statement.size() + 8);
    for (qsizetype i = 0; i < t.size();) {
        if (!isName(i) || t.isSymbol(i - 1, QLatin1StringView("."))) {
            out += t.text(i++);
            continue;
        }
        const qsizetype j = chainAt(i, &chain);
        if (sequenceCall(chain, &owner, &name, &call) && call == QLatin1String("NEXTVAL"))
            out += QStringLiteral("NEXTVAL('%1', '%2', %3)").arg(owner, name).arg(nextCalls.value(owner + QLatin1Char('.') + name));
        else if (sequenceCall(chain, &owner, &name, &call))
            out += QStringLiteral("CURRVAL('%1', '%2')").arg(owner, name);
        else if (chain.size() == 1 && t.isWord(i, QLatin1StringView("SYSDATE")))
            // SQLite takes a call as a column's default only in parentheses.
            out += t.isWord(t.previous(i), QLatin1StringView("DEFAULT")) ? QLatin1String("(SYSDATE())") : QLatin1String("SYSDATE()");
        else if (chain.size() == 1 && t.isWord(i, QLatin1StringView("USER")) && !t.isSymbol(t.next(j), QLatin1StringView("(")))
            out += t.isWord(t.previous(i), QLatin1StringView("DEFAULT")) ? QLatin1String("(ORA$USER())") : QLatin1String("ORA$USER()");
        else
            out += t.span(i, j);
        i = j;
    }
    return out;
}

QString RewriteOwnPrefix(const QString &statement, const QString &owner)
{
    if (owner.isEmpty() || !statement.contains(owner, Qt::CaseInsensitive))
        return statement;  // most statements: no second walk over their tokens
    const Tokens t(statement);
    auto isOwner = [&](qsizetype i) {
        return (t[i].kind == Token::Word || t[i].kind == Token::QuotedName) && NameOf(t.text(i)) == owner;
    };
    QList<qsizetype> prefixes;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!isOwner(i) || t.isSymbol(i - 1, QLatin1StringView(".")))
            continue;
        if (!t.isSymbol(i + 1, QLatin1StringView(".")))
            return statement;  // the owner's name alone: an alias, whose columns must keep its name
        prefixes << i;
    }
    if (prefixes.isEmpty())
        return statement;
    QString out;
    out.reserve(statement.size());
    qsizetype from = 0;
    for (qsizetype i : prefixes) {
        out += t.span(from, i);
        out += QLatin1String("main");
        from = i + 1;
    }
    out += t.span(from, t.size());
    return out;
}

} // namespace oracle
