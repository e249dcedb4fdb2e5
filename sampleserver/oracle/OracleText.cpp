#include "sampleserver/oracle/OracleText.h"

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

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#'); }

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

void keep(QStringList *out, const QString &piece)
{
    const QString t = piece.trimmed();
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
    return unit.match(statementStart.left(200).toString()).hasMatch();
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
    QString out;
    out.reserve(statement.size() + 8);
    const qsizetype n = statement.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype past = skipQuoted(statement, i);
        if (past != i) {
            out += QStringView(statement).sliced(i, past - i);
            i = past;
            continue;
        }
        if (isWordChar(statement[i])) {
            // A chain of bare words joined by dots: name, owner.name or owner.sequence.NEXTVAL.
            QList<QStringView> chain;
            qsizetype j = i;
            while (true) {
                const qsizetype w = j;
                while (j < n && isWordChar(statement[j]))
                    ++j;
                chain << QStringView(statement).sliced(w, j - w);
                if (j + 1 < n && statement[j] == QLatin1Char('.') && isWordChar(statement[j + 1]))
                    ++j;
                else
                    break;
            }
            const bool qualified = i > 0 && statement[i - 1] == QLatin1Char('.');
            const QStringView last = chain.last();
            const bool sequenceCall = !qualified && (chain.size() == 2 || chain.size() == 3) &&
                                      (last.compare(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) == 0 ||
                                       last.compare(QLatin1String("CURRVAL"), Qt::CaseInsensitive) == 0);
            if (sequenceCall) {
                // Word characters hold no quote, so the names are safe inside the literals.
                const QString owner = chain.size() == 3 ? chain[0].toString().toUpper() : QString();
                out += QStringLiteral("%1('%2', '%3')")
                           .arg(last.toString().toUpper(), owner, chain[chain.size() - 2].toString().toUpper());
            } else if (!qualified && chain.size() == 1 &&
                       last.compare(QLatin1String("SYSDATE"), Qt::CaseInsensitive) == 0) {
                out += QLatin1String("SYSDATE()");
            } else {
                out += QStringView(statement).sliced(i, j - i);
            }
            i = j;
            continue;
        }
        out += statement[i++];
    }
    return out;
}

} // namespace oracle
