// The tokens of an Oracle statement, for the rewrites that need its shape: words, quoted names, strings, numbers,
// symbols, and the blanks and comments between them (kept, so that the text can be put back together).
#pragma once
#include <QList>
#include <QString>
#include <QStringView>

namespace oracle {

struct Token {
    enum Kind { Blank, Word, QuotedName, String, Number, Symbol };
    Kind kind = Blank;
    qsizetype start = 0;
    qsizetype length = 0;
};

class Tokens {
public:
    explicit Tokens(const QString &text);

    qsizetype size() const { return m_tokens.size(); }
    const Token &operator[](qsizetype i) const { return m_tokens[i]; }
    QStringView text(qsizetype i) const { return QStringView(m_text).sliced(m_tokens[i].start, m_tokens[i].length); }
    // The source text from token from up to (not including) token to.
    QStringView span(qsizetype from, qsizetype to) const;
    // Whether token i is the bare (unquoted) word given, in any case.
    bool isWord(qsizetype i, QLatin1StringView word) const;
    bool isSymbol(qsizetype i, QLatin1StringView symbol) const;
    // The next token at or after i that is not a blank or comment; size() when none.
    qsizetype next(qsizetype i) const;
    // The last token before i that is not a blank or comment; -1 when none.
    qsizetype previous(qsizetype i) const;
    // The token that closes the "(" at open; size() when it is never closed.
    qsizetype closing(qsizetype open) const;
    // The elements of "( a, b (c, d), e )" at open: their token ranges, split at the commas of its own level.
    QList<QPair<qsizetype, qsizetype>> elements(qsizetype open) const;

private:
    QString m_text;
    QList<Token> m_tokens;
    QList<qsizetype> m_match;  // for each "(" the index of its ")", else -1
};

} // namespace oracle
