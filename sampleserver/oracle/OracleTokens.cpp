/*
 * Cuts a statement into tokens that cover every character with no gaps, so span can rebuild any
 * stretch of the text from token offsets. The constructor makes one pass that classes each run as
 * blank (whitespace and both comment styles), string, quoted name, word, number or symbol, and it
 * pairs parentheses on a stack as it goes. The helpers then walk that list: next and previous skip
 * blanks, closing reads the pairing, and elements uses it to split a parenthesised list at its own
 * commas.
 */
#include "sampleserver/oracle/OracleTokens.h"

namespace oracle {

namespace {

bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
// $ and # may follow the first letter, so ORA$USER reads as one word.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#'); }

// Past a quoted run starting at i with quote q, a doubled quote staying inside; the end of s when unterminated.
qsizetype pastQuoted(const QString &s, qsizetype i, QChar q)
{
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s[j] != q)
            continue;
        // Two quotes in a row stand for one inside the run: 'it''s' ends only at its last quote.
        if (j + 1 < s.size() && s[j + 1] == q) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return s.size();
}

} // namespace

Tokens::Tokens(const QString &text) : m_text(text)
{
    const qsizetype n = text.size();
    QList<qsizetype> open;
    for (qsizetype i = 0; i < n;) {
        Token t;
        t.start = i;
        const QChar c = text[i];
        qsizetype j = i + 1;
        if (c.isSpace()) {
            while (j < n && text[j].isSpace())
                ++j;
        } else if (c == QLatin1Char('-') && j < n && text[j] == QLatin1Char('-')) {
            // A -- comment stops before its newline and, like whitespace, keeps kind Blank.
            while (j < n && text[j] != QLatin1Char('\n'))
                ++j;
        } else if (c == QLatin1Char('/') && j < n && text[j] == QLatin1Char('*')) {
            const qsizetype e = text.indexOf(QLatin1String("*/"), i + 2);
            j = e < 0 ? n : e + 2;
        } else if (c == QLatin1Char('\'')) {
            t.kind = Token::String;
            j = pastQuoted(text, i, c);
        } else if (c == QLatin1Char('"')) {
            t.kind = Token::QuotedName;
            j = pastQuoted(text, i, c);
        } else if (isWordStart(c)) {
            t.kind = Token::Word;
            while (j < n && isWordChar(text[j]))
                ++j;
        } else if (c.isDigit() || (c == QLatin1Char('.') && j < n && text[j].isDigit())) {
            // Dots are taken as digits, so .5 and even 1.2.3 are single tokens.
            t.kind = Token::Number;
            while (j < n && (text[j].isDigit() || text[j] == QLatin1Char('.')))
                ++j;
            // An exponent is taken only when a digit follows the e and its optional sign; in 1e+x
            // the token stays 1 and e starts a word.
            if (j < n && (text[j] == QLatin1Char('e') || text[j] == QLatin1Char('E'))) {
                qsizetype k = j + 1;
                if (k < n && (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && text[k].isDigit()) {
                    j = k;
                    while (j < n && text[j].isDigit())
                        ++j;
                }
            }
        } else {
            t.kind = Token::Symbol;
            // These pairs become one token so that := or || is never split; anything else is a
            // single character.
            static const char *const pairs[] = {"||", "<=", ">=", "<>", "!=", "^=", ":=", "=>"};
            for (const char *p : pairs)
                if (j < n && c == QLatin1Char(p[0]) && text[j] == QLatin1Char(p[1])) {
                    ++j;
                    break;
                }
        }
        t.length = j - i;
        m_match << -1;
        if (t.kind == Token::Symbol && t.length == 1 && c == QLatin1Char('(')) {
            open << m_tokens.size();
        } else if (t.kind == Token::Symbol && t.length == 1 && c == QLatin1Char(')') && !open.isEmpty()) {
            // The stack pairs each ) with the latest open (; an unmatched ) is left unpaired.
            m_match[open.takeLast()] = m_tokens.size();
        }
        m_tokens << t;
        i = j;
    }
}

QStringView Tokens::span(qsizetype from, qsizetype to) const
{
    // A to past the end runs to the text's end, trailing blanks included.
    if (from >= to || from >= m_tokens.size())
        return {};
    const qsizetype begin = m_tokens[from].start;
    const qsizetype end = to >= m_tokens.size() ? m_text.size() : m_tokens[to].start;
    return QStringView(m_text).sliced(begin, end - begin);
}

bool Tokens::isWord(qsizetype i, QLatin1StringView word) const
{
    return i >= 0 && i < m_tokens.size() && m_tokens[i].kind == Token::Word &&
           text(i).compare(word, Qt::CaseInsensitive) == 0;
}

bool Tokens::isSymbol(qsizetype i, QLatin1StringView symbol) const
{
    return i >= 0 && i < m_tokens.size() && m_tokens[i].kind == Token::Symbol && text(i) == symbol;
}

qsizetype Tokens::next(qsizetype i) const
{
    while (i < m_tokens.size() && m_tokens[i].kind == Token::Blank)
        ++i;
    return i;
}

qsizetype Tokens::previous(qsizetype i) const
{
    --i;
    while (i >= 0 && m_tokens[i].kind == Token::Blank)
        --i;
    return i;
}

qsizetype Tokens::closing(qsizetype open) const
{
    const qsizetype m = m_match[open];
    return m < 0 ? m_tokens.size() : m;
}

QList<QPair<qsizetype, qsizetype>> Tokens::elements(qsizetype open) const
{
    QList<QPair<qsizetype, qsizetype>> out;
    const qsizetype close = closing(open);
    qsizetype start = open + 1;
    for (qsizetype j = open + 1; j < close; ++j) {
        // A nested ( jumps to its ), so its commas do not split: ( a, b (c, d), e ) gives three
        // ranges.
        if (isSymbol(j, QLatin1StringView("(")))
            j = closing(j);
        else if (isSymbol(j, QLatin1StringView(","))) {
            out.append({start, j});
            start = j + 1;
        }
    }
    // The last range is always added, so () gives one empty range.
    out.append({start, close});
    return out;
}

} // namespace oracle
