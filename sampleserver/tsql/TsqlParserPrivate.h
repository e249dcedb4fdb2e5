// Parser internals shared by the statement and the query halves of the parser.
#pragma once
#include "sampleserver/tsql/Session.h"
#include "sampleserver/tsql/TsqlParser.h"

namespace embedded {

struct Parser::Ex {
    QString sql;
    TType type;
    enum Kind { Other, Column, StringLit, NumberLit, NullLit, Variable, HexLit } kind = Other;
    QString text;  // column name, literal value or variable name
    bool numeric() const { return kind == NumberLit || type.isNumeric(); }
    bool stringy() const { return kind == StringLit || type.isString(); }
};

struct Parser::Scope {
    struct Table {
        QString alias;   // name the query uses for it
        QString schema;  // SQLite schema
        QString table;   // SQLite table name
        bool derived = false;
        bool loaded = false;
        QList<TableColumn> cols;
        QList<OutCol> derivedCols;  // a derived table's select list
    };
    QList<Table> tables;
    Scope *parent = nullptr;
};

// Reserved words that never name a column or an alias.
bool isReservedWord(const QString &upper);

// Numeric result type of an arithmetic operator.
TType promoteNumeric(const TType &a, const TType &b);
// SQL of a number literal as written ("-12.50", "7"); exact literals become the engine's decimal keys.
QString numberLiteralSql(const QString &text, TType *type);

} // namespace embedded
