/*
 * Tokenize walks the text once, picking each token's kind from the current and next character.
 * pastQuoted finds the end of literals and quoted names, and a depth counter rises and falls
 * around parentheses as tokens are appended. Tokens hold only positions, so IsWord, IsSymbol and
 * LiteralText must be given the same text that was tokenized.
 */
#include "platform/text/SqlWords.h"

namespace sqlwords {

namespace {

bool isWordChar(QChar c)
{
    // @, # and $ count as word characters, so @var, #temp and $x are each one Word.
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// Past the closing quote of a literal or quoted name that opens at i (doubled closing marks stay inside).
qsizetype pastQuoted(QStringView s, qsizetype i, QChar close)
{
    // 'it''s' is one literal and [a]]b] one name; with no closing mark the token runs to the end
    // of the text.
    const qsizetype n = s.size();
    qsizetype k = i + 1;
    while (k < n) {
        if (s[k] == close) {
            if (k + 1 < n && s[k + 1] == close) {
                k += 2;
                continue;
            }
            return k + 1;
        }
        ++k;
    }
    return n;
}

} // namespace

QList<Token> Tokenize(QStringView s)
{
    QList<Token> out;
    const qsizetype n = s.size();
    int depth = 0;
    qsizetype i = 0;
    auto add = [&](Token::Kind kind, qsizetype start, qsizetype end) {
        Token t;
        t.kind = kind;
        t.start = start;
        t.length = end - start;
        t.depth = depth;
        out.append(t);
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        // Control characters below 32 are skipped like blanks.
        if (c.isSpace() || c.unicode() < 32) {
            ++i;
        } else if (c == u'-' && next == u'-') {
            // The comment stops before the line break, which the blank branch then skips.
            while (i < n && s[i] != u'\n' && s[i] != u'\r')
                ++i;
        } else if (c == u'/' && next == u'*') {
            const qsizetype close = s.indexOf(u"*/", i + 2);
            i = close < 0 ? n : close + 2;
        } else if (c == u'\'') {
            const qsizetype end = pastQuoted(s, i, u'\'');
            add(Token::Literal, i, end);
            i = end;
        } else if ((c == u'N' || c == u'n') && next == u'\''
                   && (i == 0 || !isWordChar(s[i - 1]))) {
            // The scan starts at the quote, while the token starts at the N.
            const qsizetype end = pastQuoted(s, i + 1, u'\'');
            add(Token::Literal, i, end);
            i = end;
        } else if (c == u'[' || c == u'"') {
            const qsizetype end = pastQuoted(s, i, c == u'[' ? QChar(u']') : QChar(u'"'));
            add(Token::QuotedName, i, end);
            i = end;
        } else if (isWordChar(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(s[i]))
                ++i;
            add(Token::Word, start, i);
        } else if (c == u'(') {
            add(Token::Symbol, i, i + 1);
            ++depth;
            ++i;
        } else if (c == u')') {
            // A stray ")" does not push depth below 0; lowering depth before adding the token
            // gives ")" the same depth as its "(", which was added before the rise.
            if (depth > 0)
                --depth;
            add(Token::Symbol, i, i + 1);
            ++i;
        } else {
            add(Token::Symbol, i, i + 1);
            ++i;
        }
    }
    return out;
}

bool IsWord(QStringView text, const Token &t, QLatin1StringView word)
{
    // The length check keeps "SELECTX" from matching "SELECT".
    return t.kind == Token::Word && t.length == word.size()
           && text.mid(t.start, t.length).compare(word, Qt::CaseInsensitive) == 0;
}

bool IsSymbol(QStringView text, const Token &t, QChar c)
{
    // Symbols are one character each, so the first character decides.
    return t.kind == Token::Symbol && text[t.start] == c;
}

QString LiteralText(QStringView text, const Token &t)
{
    if (t.kind != Token::Literal)
        return QString();
    QStringView v = text.mid(t.start, t.length);
    if (!v.isEmpty() && v[0] != u'\'')
        v = v.mid(1); // the N prefix
    if (!v.isEmpty())
        v = v.mid(1);
    // An unclosed literal has no closing quote to chop.
    if (v.endsWith(u'\''))
        v.chop(1);
    // 'it''s' gives it's.
    return v.toString().replace(QStringLiteral("''"), QStringLiteral("'"));
}

} // namespace sqlwords
