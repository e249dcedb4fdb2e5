// The sizes of a column's declared Oracle type ("VARCHAR2(40)", "NUMBER(7,2)", "CHAR", "DATE"), as the
// dictionary and ADO report them.
#pragma once
#include "platform/data/Provider.h"

#include <QString>
#include <QVariant>

struct sqlite3;

namespace oracle {

struct DeclaredType {
    QString name;       // in capitals, without its sizes
    int length = 0;     // the length of a character type, else 0
    bool inCharacters = false;  // the length counts characters (NCHAR, NVARCHAR2, n CHAR), else bytes
    int precision = -1; // digits of a NUMBER(p[,s]); -1 when not given
    int scale = -1;     // -1 when no precision is given

    static DeclaredType parse(QStringView declared);
    bool isCharacter() const;
    // ALL_TAB_COLUMNS' DATA_LENGTH, DATA_PRECISION, DATA_SCALE and CHAR_LENGTH (NULL where Oracle has none).
    int dataLength() const;
    QVariant dataPrecision() const;
    QVariant dataScale() const;
    int charLength() const;
    QVariant charUsed() const;  // 'C' or 'B' for a character type
    // The column of a result set, with the ADO type, size, precision and scale the type gives.
    ado::ColumnInfo columnInfo(const QString &columnName) const;
};

// ORA$COLUMN_SIZE(declared type, part) for the dictionary views, part one of 'TYPE', 'LENGTH', 'PRECISION',
// 'SCALE', 'CHAR', 'USED', and ORA$STORED(value, declared type, owner, table, column), the value as a column of the type keeps
// it (numbers rounded to the scale, CHAR blank-padded, text as a date) or Oracle's error (ORA-01438, ORA-12899,
// ORA-01722, …); false when SQLite refused them.
bool RegisterTypeFunctions(sqlite3 *db);

// The table just made by CREATE TABLE … AS query made again with Oracle's types: a column of a table keeps its
// declared type, a computed one is NUMBER, DATE or VARCHAR2 of its longest value; "" or the error.
QString RetypeCreatedTable(sqlite3 *db, const QString &schema, const QString &table, const QString &query);

// Makes (again) the triggers of schema.table that keep what is inserted or updated as Oracle stores it, with
// ORA$STORED; "" or the error.
QString ApplyStoreRules(sqlite3 *db, const QString &schema, const QString &owner, const QString &table);

} // namespace oracle
