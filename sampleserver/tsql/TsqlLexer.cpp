/*
 * Turns a T-SQL script into a flat token list, then cuts that list into batches at lines holding
 * only GO. lexTsql walks the text once and skips whitespace and comments. For each token it
 * records the offsets, the line and whether the token opened its line, and it closes the list with
 * one End token. splitBatches depends on those line numbers and lineStart flags, so it must get
 * the tokens that lexTsql produced for the same script.
 */
#include "sampleserver/tsql/TsqlLexer.h"

namespace embedded {

// Compares the raw text rather than value, so a bracketed or quoted name never matches a keyword
// even when its content does. Case is ignored, so go, Go and GO all match "GO".
bool Token::is(const char *keyword) const
{
    return type == Ident && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

namespace {

// A name may begin with a letter, an underscore or '#'. '@' is not here because variables are
// lexed by their own branch before this test.
bool identStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

// After the first character, digits, '@' and '$' are allowed as well, so a1, x@y and a$b each stay
// one Ident token.
bool identPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('@') ||
           c == QLatin1Char('$');
}

} // namespace

QList<Token> lexTsql(const QString &s)
{
    QList<Token> out;
    const int n = s.size();
    int i = 0;
    int line = 1;
    // Set by each newline and cleared by the next token, so a token's lineStart is true only when
    // nothing but whitespace came before it on that line.
    bool atLineStart = true;
    // Brings the line counter up to date over text skipped in one jump, such as a block comment or
    // a quoted literal, because those loops do not count newlines themselves.
    auto countLines = [&](int from, int to) {
        for (int k = from; k < to; ++k)
            if (s[k] == QLatin1Char('\n'))
                ++line;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
            atLineStart = true;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A line comment stops before the newline, so the newline branch still bumps the line and
        // marks the next token as starting a line.
        if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            // Block comments nest, as in T-SQL.
            const int start = i;
            const int startLine = line;
            int depth = 0;
            while (i < n) {
                if (s[i] == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (s[i] == QLatin1Char('*') && i + 1 < n && s[i + 1] == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                    if (depth == 0)
                        break;
                } else {
                    ++i;
                }
            }
            // Running off the end with depth above zero means an unclosed comment, and the error
            // reports the line where the comment opened.
            if (depth != 0)
                throw SqlError{QStringLiteral("Missing end comment mark '*/'."), startLine};
            countLines(start, i);
            continue;
        }
        Token t;
        t.pos = i;
        t.line = line;
        t.lineStart = atLineStart;
        atLineStart = false;
        // Reads a quoted literal starting skip characters past i. A doubled closing character
        // stands for one literal character, so 'it''s' gives value it's while text keeps every
        // quote. On success it sets type and value, counts newlines inside the literal and moves i
        // past the closing character.
        auto quoted = [&](QChar close, Token::Type type, int skip) {
            int k = i + skip;
            QString v;
            while (true) {
                // Reaching the end before the close is an error. For bracketed names the message
                // quotes the raw text from the opening bracket; for other literals it quotes the
                // value read so far. Both are cut to 40 characters.
                if (k >= n) {
                    if (type == Token::Bracketed)
                        throw SqlError{QStringLiteral("Unclosed quotation mark before the character string '%1'.")
                                           .arg(s.mid(i, 40)), t.line};
                    throw SqlError{QStringLiteral("Unclosed quotation mark after the character string '%1'.")
                                       .arg(v.left(40)), t.line};
                }
                if (s[k] == close) {
                    if (k + 1 < n && s[k + 1] == close) {
                        v += close;
                        k += 2;
                        continue;
                    }
                    ++k;
                    break;
                }
                v += s[k];
                ++k;
            }
            t.type = type;
            t.value = v;
            countLines(i, k);
            i = k;
        };
        // N' is tested before the identifier branch, so N'abc' becomes one NString instead of the
        // name N followed by a string.
        if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
            quoted(QLatin1Char('\''), Token::NString, 2);
        } else if (c == QLatin1Char('\'')) {
            quoted(QLatin1Char('\''), Token::String, 1);
        } else if (c == QLatin1Char('"')) {
            quoted(QLatin1Char('"'), Token::DQuoted, 1);
        } else if (c == QLatin1Char('[')) {
            quoted(QLatin1Char(']'), Token::Bracketed, 1);
        } else if (c == QLatin1Char('0') && i + 1 < n && (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
            int k = i + 2;
            while (k < n && (s[k].isDigit() || QStringLiteral("abcdefABCDEF").contains(s[k])))
                ++k;
            t.type = Token::Hex;
            t.value = s.mid(i + 2, k - i - 2);
            i = k;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            int k = i;
            bool real = false;
            while (k < n && s[k].isDigit())
                ++k;
            if (k < n && s[k] == QLatin1Char('.')) {
                real = true;
                ++k;
                while (k < n && s[k].isDigit())
                    ++k;
            }
            // An exponent counts only when a digit follows e and its optional sign. For "1e+" k
            // stays at e, so the token is Integer 1 and "e" is lexed next as an identifier.
            if (k < n && (s[k] == QLatin1Char('e') || s[k] == QLatin1Char('E'))) {
                int e = k + 1;
                if (e < n && (s[e] == QLatin1Char('+') || s[e] == QLatin1Char('-')))
                    ++e;
                if (e < n && s[e].isDigit()) {
                    real = true;
                    k = e;
                    while (k < n && s[k].isDigit())
                        ++k;
                }
            }
            t.type = real ? Token::Real : Token::Integer;
            t.value = s.mid(i, k - i);
            i = k;
        } else if (c == QLatin1Char('@')) {
            int k = i + 1;
            // @@ gives a SysVariable and a single @ gives a Variable. value keeps the @ signs, so
            // @@ROWCOUNT keeps both, and a lone @ with no name after it yields value "@".
            const bool sys = k < n && s[k] == QLatin1Char('@');
            if (sys)
                ++k;
            while (k < n && identPart(s[k]))
                ++k;
            t.type = sys ? Token::SysVariable : Token::Variable;
            t.value = s.mid(i, k - i);
            i = k;
        } else if (identStart(c)) {
            int k = i + 1;
            while (k < n && identPart(s[k]))
                ++k;
            t.type = Token::Ident;
            t.value = s.mid(i, k - i);
            i = k;
        } else {
            t.type = Token::Op;
            // Only these pairs are joined. Any other character, such as a lone '-', '=' or ':',
            // becomes a one-character Op.
            static const char *const twoChar[] = {"<>", "!=", "<=", ">=", "!<", "!>", "::", "*="};
            QString op(c);
            if (i + 1 < n) {
                const QString two = s.mid(i, 2);
                for (const char *tc : twoChar)
                    if (two == QLatin1String(tc))
                        op = two;
            }
            // The punctuation the parser tests most often gets its own token types. Everything
            // else stays Op and is matched by text through isOp.
            if (op == QLatin1String("("))
                t.type = Token::LParen;
            else if (op == QLatin1String(")"))
                t.type = Token::RParen;
            else if (op == QLatin1String(","))
                t.type = Token::Comma;
            else if (op == QLatin1String("."))
                t.type = Token::Dot;
            else if (op == QLatin1String(";"))
                t.type = Token::Semicolon;
            i += op.size();
            t.value = op;
        }
        // text is the exact slice of the script, so for literals it includes quotes and prefixes,
        // which value leaves out.
        t.end = i;
        t.text = s.mid(t.pos, t.end - t.pos);
        out.append(std::move(t));
    }
    // The closing End token sits at the script's end and carries the last line number. The list
    // therefore always has at least one element, and an empty script yields only End.
    Token end;
    end.type = Token::End;
    end.pos = end.end = n;
    end.line = line;
    out.append(end);
    return out;
}

QList<Batch> splitBatches(const QString &script, const QList<Token> &tokens)
{
    QList<Batch> out;
    Batch cur;
    cur.textBegin = 0;
    cur.firstLine = 1;
    // Closes the current batch at the given token and text ends. A batch with no tokens, as before
    // a leading GO or between two GO lines, is not appended.
    auto finish = [&](int tokEnd, int textEnd) {
        cur.tokEnd = tokEnd;
        cur.textEnd = textEnd;
        if (cur.tokEnd > cur.tokBegin)
            out.append(cur);
    };
    const int last = tokens.size() - 1;  // the End token
    for (int i = 0; i < last; ++i) {
        const Token &t = tokens[i];
        if (!t.is("GO") || !t.lineStart)
            continue;
        // GO alone on its line (a repeat count is not supported and makes it an ordinary word).
        const Token &next = tokens[i + 1];
        // next is the End token when GO is the script's last token, and that case always splits.
        if (next.type != Token::End && next.line == t.line)
            continue;
        finish(i, t.pos);
        cur = Batch();
        cur.tokBegin = i + 1;
        // The next batch's text starts after the rest of GO's line, or at the script's end when GO
        // is on the last line. firstLine assumes the batch begins on the line after GO.
        int lineEnd = script.indexOf(QLatin1Char('\n'), t.end);
        cur.textBegin = lineEnd < 0 ? script.size() : lineEnd + 1;
        cur.firstLine = t.line + 1;
    }
    finish(last, script.size());
    return out;
}

} // namespace embedded
