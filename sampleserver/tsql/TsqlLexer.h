// Tokens of a T-SQL script, and its split into batches at GO lines.
#pragma once
#include "sampleserver/core/SqlError.h"

#include <QList>
#include <QString>

namespace embedded {

struct Token {
    enum Type {
        End,
        Ident,        // plain identifier or keyword
        Bracketed,    // [name]
        DQuoted,      // "text": an identifier, or a string when QUOTED_IDENTIFIER is OFF
        String,       // 'text'
        NString,      // N'text'
        Integer,
        Real,
        Hex,          // 0x1F
        Variable,     // @name
        SysVariable,  // @@name
        Op,           // operators and punctuation other than the ones below
        LParen,
        RParen,
        Comma,
        Dot,
        Semicolon,
    };
    Type type = End;
    QString text;   // as written
    QString value;  // identifier or string without quotes
    int pos = 0;    // offset in the script
    int end = 0;    // offset after the token
    int line = 1;   // 1-based line in the script
    bool lineStart = false;

    bool is(const char *keyword) const;  // a plain identifier equal to keyword, any case
    bool isOp(const char *op) const { return type == Op && text == QLatin1String(op); }
    bool isName() const { return type == Ident || type == Bracketed || type == DQuoted; }
};

} // namespace embedded
// Tokens move as plain memory when their list grows.
Q_DECLARE_TYPEINFO(embedded::Token, Q_RELOCATABLE_TYPE);
namespace embedded {

struct Batch {
    int tokBegin = 0;
    int tokEnd = 0;     // one past the last token
    int textBegin = 0;  // offsets of the batch's text in the script
    int textEnd = 0;
    int firstLine = 1;  // script line where the batch starts
};

// Throws SqlError on an unclosed string or comment.
QList<Token> lexTsql(const QString &script);
// Batches between GO lines; empty batches are dropped.
QList<Batch> splitBatches(const QString &script, const QList<Token> &tokens);

} // namespace embedded
