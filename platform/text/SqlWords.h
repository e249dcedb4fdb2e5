// The words of a SQL text as a server reads them: comments are skipped, a '...' literal or a quoted name is one
// token whatever it holds, and every token knows how many parentheses are open before it. One pass, linear in
// the text, whatever the text holds (an open literal or comment runs to the end).
#pragma once
#include <QList>
#include <QString>
#include <QStringView>

namespace sqlwords {

struct Token {
    enum Kind : quint8 {
        Word,       // letters, digits and _ @ # $ (keywords, names, numbers, variables)
        QuotedName, // [name] or "name"
        Literal,    // 'text' with '' inside, an N or n prefix included
        Symbol,     // any other character, one a token
    };
    Kind kind = Symbol;
    qsizetype start = 0;  // 0-based position in the text
    qsizetype length = 0;
    int depth = 0; // parentheses open before the token; "(" and its ")" have the depth outside them

    qsizetype end() const { return start + length; }
};

QList<Token> Tokenize(QStringView text);

// True for a Word token that is word (ASCII, compared without regard to case).
bool IsWord(QStringView text, const Token &t, QLatin1StringView word);
// True for a Symbol token that is c.
bool IsSymbol(QStringView text, const Token &t, QChar c);
// The text inside a literal token, '' made one '.
QString LiteralText(QStringView text, const Token &t);

} // namespace sqlwords
