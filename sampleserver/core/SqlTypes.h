// Column and value types of the embedded server: the SQL Server data types, how they are kept in SQLite, how ADO
// reports them, and the conversions CONVERT, CAST and assignments make.
#pragma once
#include "platform/data/Provider.h"
#include "platform/data/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace embedded {

enum class TBase {
    Unknown, Bit, TinyInt, SmallInt, Int, BigInt, Decimal, Numeric, Money, SmallMoney, Float, Real,
    DateTime, SmallDateTime, Char, VarChar, Text, NChar, NVarChar, NText, Binary, VarBinary, Image,
    UniqueIdentifier, SqlVariant, Timestamp
};

struct TType {
    TBase base = TBase::Unknown;
    int length = 0;     // characters for character types, bytes for binary ones
    int precision = 0;  // decimal and numeric
    int scale = 0;

    static TType of(TBase b, int length = 0, int precision = 0, int scale = 0);
    // "nvarchar(50)", "decimal(10, 2)", "int", "sysname", and the forms sqliteDecl() writes. Unknown on error.
    static TType parse(const QString &text, QString *error = nullptr);
    static TType fromXtype(int xtype, int length, int prec, int scale);
    static TType parseUncached(const QString &text, QString *error);

    bool known() const { return base != TBase::Unknown; }
    bool isInteger() const;
    bool isExactNumeric() const;   // decimal, numeric, money, smallmoney
    bool isNumeric() const;        // every number type, bit included
    bool isString() const;
    bool isUnicode() const;
    bool isDate() const;
    bool isBinary() const;
    bool isLob() const;

    QString typeName() const;      // "varchar"
    QString name() const;          // "varchar(50)"
    // The declared type written into SQLite schemas: the SQL Server name, with a suffix where SQLite's type
    // affinity would otherwise keep exact numbers as integers.
    QString sqliteDecl() const;
    int xtype() const;
    int storageLength() const;     // bytes, as syscolumns.length
    int catalogPrecision() const;  // syscolumns.prec
    ado::ColumnInfo columnInfo(const QString &name) const;
    bool operator==(const TType &o) const
    {
        return base == o.base && length == o.length && precision == o.precision && scale == o.scale;
    }
};

// Datetimes are kept in the databases as text "yyyy-MM-dd HH:mm:ss.zzz", which sorts and compares in time order.
QString canonicalDateTime(const QDateTime &dt);
bool isCanonicalDateTime(const QString &text);
// Text in the forms SQL Server accepts (ISO, yyyymmdd, mm/dd/yyyy, "Jan 5 2024 10:30AM", …).
// With a CONVERT style, text in that style's order: 3/103, 4/104 and 5/105 read the day first, 2 and 11 a
// two-digit year first, 12 six digits yymmdd.
bool parseDateTime(const QString &text, QDateTime *out, int style = 0);
// A datetime as the server keeps it: milliseconds rounded to ticks of 1/300 s (.000, .003, .007).
QDateTime roundToTicks(const QDateTime &dt);
bool dateTimeFromValue(const QVariant &v, QDateTime *out);
// Days since 1900-01-01, as SQL Server converts numbers to datetimes.
QDateTime dateTimeFromNumber(double days);
double numberFromDateTime(const QDateTime &dt);
QString formatDateTime(const QDateTime &dt, int style, bool *ok = nullptr);

// A value inside the engine: null QVariant, qint64, double, QString or QByteArray. Datetimes travel as their
// canonical text.
bool isNullValue(const QVariant &v);
bool isIntegerValue(const QVariant &v);
bool isRealValue(const QVariant &v);
bool isTextValue(const QVariant &v);
bool isBlobValue(const QVariant &v);
// A number from text the way SQL Server converts it; false when the text is not a number.
bool numberFromText(const QString &text, QVariant *out);

// Exact numbers (decimal, numeric, money) travel inside the engine, and are stored, as Decimal sort keys: text
// that compares in numeric order, so that ORDER BY, MIN, MAX, DISTINCT and indexes work on the stored form.
bool isDecimalValue(const QVariant &v);
QVariant decimalValue(const Decimal &d);
// The exact number a value stands for: integers, doubles (their 15 digits), keys and numeric text.
bool decimalFromValue(const QVariant &v, Decimal *out);
// decimal(p,s) that holds every value of an exact or integer type; Unknown for other types.
TType exactEquivalent(const TType &t);
// The type of a op b (op one of + - * / %) as SQL Server types decimal, money and bigint arithmetic, or Unknown
// when neither side is one of them.
TType exactResultType(QChar op, const TType &a, const TType &b);
// a op b computed exactly and fitted to the result type; false with the server's error text on overflow or
// division by zero.
bool exactArithmetic(QChar op, const QVariant &a, const QVariant &b, const TType &result, QVariant *out,
                     QString *error);
// A Decimal fitted to an exact or integer type: the engine value, or false with the overflow error.
bool fitExact(Decimal d, const TType &to, QVariant *out, QString *error, bool truncate = false);

// CONVERT/CAST (explicit) or an assignment to a variable or column (strict: text that does not fit is an error
// instead of being cut). source, when known, tells how numbers and dates are formatted as text.
bool convertValue(const QVariant &in, const TType &to, int style, QVariant *out, QString *error,
                  bool strict = false, const TType &source = TType());
// The value as text, as an implicit conversion to varchar makes it.
QString valueText(const QVariant &v, const TType &source = TType());

} // namespace embedded
