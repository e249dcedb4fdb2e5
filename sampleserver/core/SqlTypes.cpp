/*
 * Describes the server's column types and converts values between them. A TType comes from a
 * declared type text (parse, cached per thread) or from a catalogue xtype, and yields names,
 * SQLite declarations, storage sizes and ADO column descriptions. Values travel as QVariant:
 * integers as qint64, approximate numbers as double, exact numbers as Decimal key text, dates as
 * canonical "yyyy-MM-dd HH:mm:ss.zzz" text and binary as QByteArray. convertValue turns any such
 * value into a target type, parseDateTime and formatDateTime read and write dates by CONVERT
 * style, and exactResultType with exactArithmetic derive precision and scale for decimal and money
 * results.
 */
#include "sampleserver/core/SqlTypes.h"

#include <QRegularExpression>
#include <QUuid>
#include <cmath>

namespace embedded {

namespace {

// A base type with the lowercase name statements use for it and the xtype number that xtype()
// writes and fromXtype reads back.
struct BaseName {
    TBase base;
    const char *name;
    int xtype;
};

// One row per base type, scanned in order by parseUncached, fromXtype and findBase; Unknown has no
// row, so its name is empty and its xtype 0.
const BaseName kBaseNames[] = {
    {TBase::Bit, "bit", 104},           {TBase::TinyInt, "tinyint", 48},
    {TBase::SmallInt, "smallint", 52},  {TBase::Int, "int", 56},
    {TBase::BigInt, "bigint", 127},     {TBase::Decimal, "decimal", 106},
    {TBase::Numeric, "numeric", 108},   {TBase::Money, "money", 60},
    {TBase::SmallMoney, "smallmoney", 122}, {TBase::Float, "float", 62},
    {TBase::Real, "real", 59},          {TBase::DateTime, "datetime", 61},
    {TBase::SmallDateTime, "smalldatetime", 58}, {TBase::Char, "char", 175},
    {TBase::VarChar, "varchar", 167},   {TBase::Text, "text", 35},
    {TBase::NChar, "nchar", 239},       {TBase::NVarChar, "nvarchar", 231},
    {TBase::NText, "ntext", 99},        {TBase::Binary, "binary", 173},
    {TBase::VarBinary, "varbinary", 165}, {TBase::Image, "image", 34},
    {TBase::UniqueIdentifier, "uniqueidentifier", 36}, {TBase::SqlVariant, "sql_variant", 98},
    {TBase::Timestamp, "timestamp", 189},
};

const BaseName *findBase(TBase b)
{
    for (const auto &n : kBaseNames)
        if (n.base == b)
            return &n;
    return nullptr;
}

// Month abbreviations, used both to read month names by their first three letters and to write
// styles 0, 6, 7, 9 and 13.
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Compares only the first three letters, in any case, so "September", "SEP" and "Sepx" all give 9;
// 0 means the text names no month, which callers use to skip to the next pattern.
int monthFromName(const QString &s)
{
    const QString m = s.left(3).toLower();
    for (int i = 0; i < 12; ++i)
        if (m == QString::fromLatin1(kMonths[i]).toLower())
            return i + 1;
    return 0;
}

// A year written with more than two digits stands as it is; two-digit years below 50 fall in 2000
// to 2049 and the rest in 1950 to 1999, so 49 gives 2049 and 50 gives 1950.
int twoDigitYear(int y, int digits)
{
    if (digits > 2)
        return y;
    return y < 50 ? 2000 + y : 1900 + y;
}

// QDate rejects impossible days such as 31 April or 29 February of a year that is not a leap year;
// the time limits are checked here, and ms needs no check since every caller passes at most three
// digits. The result is in UTC, so no local clock change can shift it.
bool makeDateTime(int y, int mo, int d, int h, int mi, int s, int ms, QDateTime *out)
{
    const QDate date(y, mo, d);
    if (!date.isValid() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return false;
    *out = QDateTime(date, QTime(h, mi, s, ms), Qt::UTC);
    return true;
}

// "hh:mi[:ss[.mmm|:mmm]][AM|PM]" in captures starting at index i of m.
bool timeParts(const QRegularExpressionMatch &m, int i, int *h, int *mi, int *s, int *ms)
{
    *h = *mi = *s = *ms = 0;
    // No hour captured means the whole optional time part was absent, which gives midnight.
    if (m.captured(i).isEmpty())
        return true;
    *h = m.captured(i).toInt();
    *mi = m.captured(i + 1).toInt();
    // Seconds are optional and stay 0 when missing.
    if (!m.captured(i + 2).isEmpty())
        *s = m.captured(i + 2).toInt();
    if (!m.captured(i + 3).isEmpty()) {
        // Fraction digits past three are dropped and fewer are padded on the right, so ".5" gives
        // 500 ms and ".1234567" gives 123 ms.
        QString f = m.captured(i + 3).left(3);
        while (f.size() < 3)
            f += QLatin1Char('0');
        *ms = f.toInt();
    }
    const QString ampm = m.captured(i + 4).toUpper();
    if (!ampm.isEmpty()) {
        // With AM or PM the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays 12, 1 PM becomes
        // 13, and "13:00 PM" fails the whole parse.
        if (*h < 1 || *h > 12)
            return false;
        if (ampm == QLatin1String("PM") && *h < 12)
            *h += 12;
        if (ampm == QLatin1String("AM") && *h == 12)
            *h = 0;
    }
    return true;
}

// Optional time tail appended to the date patterns: blanks or T, then hour and minute, optional
// seconds, an optional fraction after "." or ":", and optional AM or PM. Its five captures follow
// the three date captures, which is why the callers hand index 4 to timeParts.
const QString kTimeRe = QStringLiteral(R"((?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:[.:](\d{1,7}))?)?\s*([AaPp][Mm])?)?)");

QString pad2(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Rounds half away from zero by working on the magnitude; the 1e-9 nudge lets 2.675, which is held
// a little below that value, still round to 2.68 at two places (267.4999… plus 1e-9 rounds to
// 268).
double roundHalfAway(double v, int digits)
{
    const double f = std::pow(10.0, digits);
    const double r = std::round(std::fabs(v) * f + 1e-9) / f;
    return v < 0 ? -r : r;
}

QString fixedText(double v, int scale)
{
    // A value that rounds to zero from below, such as -0.004 at two places giving "-0.00", loses
    // its sign so it prints as "0.00".
    QString s = QString::number(roundHalfAway(v, scale), 'f', scale);
    if (s.startsWith(QLatin1String("-")) && s.mid(1).count(QRegularExpression(QStringLiteral("[1-9]"))) == 0)
        s = s.mid(1);
    return s;
}

QString shortestText(double v)
{
    // Whole numbers below 1e15 print with no point or exponent, so 3.0 gives "3"; anything else
    // uses up to 15 significant digits, so 0.1 gives "0.1" and 1e20 gives "1e+20".
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    QString s = QString::number(v, 'g', 15);
    return s;
}

// Money as CONVERT writes it: style 1 with thousands separators and two places, style 2 with four.
QString moneyText(const QVariant &v, int style)
{
    // A value that is no exact number falls back to plain text. Style 2 keeps four places, any
    // other style two, and only style 1 adds commas, counted left from the point after the sign is
    // taken off: -1234567.5 becomes "1234567.50", then "1234,567.50", then "1,234,567.50", and
    // gets its sign back.
    Decimal d;
    if (!decimalFromValue(v, &d))
        return valueText(v);
    d.rescale(style == 2 ? 4 : 2);
    QString t = d.toString();
    if (style == 1) {
        const bool neg = t.startsWith(QLatin1Char('-'));
        if (neg)
            t = t.mid(1);
        int point = int(t.indexOf(QLatin1Char('.')));
        for (int i = point - 3; i > 0; i -= 3)
            t.insert(i, QLatin1Char(','));
        if (neg)
            t.prepend(QLatin1Char('-'));
    }
    return t;
}

QString truncatedError() { return QStringLiteral("String or binary data would be truncated."); }

// The source is named varchar for text and numeric for anything else, and the target by its bare
// name with no size.
QString conversionError(const QVariant &in, const TType &to)
{
    QString from = isTextValue(in) ? QStringLiteral("varchar") : QStringLiteral("numeric");
    return QStringLiteral("Conversion failed when converting the %1 value '%2' to data type %3.")
        .arg(from, valueText(in), to.typeName());
}

} // namespace

// Builds a type from its parts with no checks; parseUncached is where sizes are validated.
TType TType::of(TBase b, int length, int precision, int scale)
{
    TType t;
    t.base = b;
    t.length = length;
    t.precision = precision;
    t.scale = scale;
    return t;
}

// Results are cached per thread under the exact input text, so "INT" and "int" are separate
// entries; only known types are stored, the cache stops growing at 4096 entries, and failed texts
// are parsed anew every time. A hit leaves *error untouched.
TType TType::parse(const QString &textIn, QString *error)
{
    // Statements name the same few types over and over: keep what was read.
    thread_local QHash<QString, TType> cache;
    const auto hit = cache.constFind(textIn);
    if (hit != cache.constEnd())
        return *hit;
    QString err;
    const TType t = parseUncached(textIn, &err);
    if (t.known() && cache.size() < 4096)
        cache.insert(textIn, t);
    if (error)
        *error = err;
    return t;
}

TType TType::parseUncached(const QString &textIn, QString *error)
{
    // Blanks are collapsed, case is lowered and brackets dropped before anything is looked up, so
    // "[NVARCHAR] ( 20 )" reads as the name "nvarchar" with the arguments "20".
    QString text = textIn.simplified().toLower();
    text.remove(QLatin1Char('['));
    text.remove(QLatin1Char(']'));
    QString args;
    const int open = text.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const int close = text.lastIndexOf(QLatin1Char(')'));
        // With no closing parenthesis after the opening one, the whole rest of the text becomes
        // the arguments.
        args = text.mid(open + 1, close > open ? close - open - 1 : -1).remove(QLatin1Char(' '));
        text = text.left(open).trimmed();
    }
    // Drops the "_real" suffix that sqliteDecl adds to decimal, numeric, money and smallmoney, so
    // declarations read back from SQLite parse to the same type.
    if (text.endsWith(QLatin1String("_real")))
        text.chop(5);
    if (text.startsWith(QLatin1String("dbo.")))
        text = text.mid(4);
    static const QHash<QString, QString> synonyms = {
        {QStringLiteral("integer"), QStringLiteral("int")},
        {QStringLiteral("dec"), QStringLiteral("decimal")},
        {QStringLiteral("double precision"), QStringLiteral("float")},
        {QStringLiteral("character"), QStringLiteral("char")},
        {QStringLiteral("character varying"), QStringLiteral("varchar")},
        {QStringLiteral("char varying"), QStringLiteral("varchar")},
        {QStringLiteral("national character"), QStringLiteral("nchar")},
        {QStringLiteral("national char"), QStringLiteral("nchar")},
        {QStringLiteral("national character varying"), QStringLiteral("nvarchar")},
        {QStringLiteral("national char varying"), QStringLiteral("nvarchar")},
        {QStringLiteral("nchar varying"), QStringLiteral("nvarchar")},
        {QStringLiteral("national text"), QStringLiteral("ntext")},
        {QStringLiteral("binary varying"), QStringLiteral("varbinary")},
        {QStringLiteral("rowversion"), QStringLiteral("timestamp")},
    };
    // Multi-word and alternative names map to the base names of the table; any other text is kept.
    text = synonyms.value(text, text);
    TType t;
    // sysname is always nvarchar(128); any arguments given with it are ignored.
    if (text == QLatin1String("sysname"))
        return of(TBase::NVarChar, 128);
    for (const auto &n : kBaseNames)
        if (text == QLatin1String(n.name))
            t.base = n.base;
    // No base name matched: an Unknown type and a message quoting the text as it was given.
    if (t.base == TBase::Unknown) {
        if (error)
            *error = QStringLiteral("Column, parameter, or variable: Cannot find data type %1.").arg(textIn.trimmed());
        return t;
    }
    const QStringList parts = args.isEmpty() ? QStringList() : args.split(QLatin1Char(','));
    bool ok = true;
    if (t.base == TBase::Decimal || t.base == TBase::Numeric) {
        // Precision defaults to 18 when no arguments are given; precision must be 1 to 38 and
        // scale 0 to the precision, so decimal(10,12) and decimal(39) both fail with an invalid
        // type.
        t.precision = parts.size() > 0 ? parts[0].toInt(&ok) : 18;
        if (ok && parts.size() > 1)
            t.scale = parts[1].toInt(&ok);
        if (!ok || t.precision < 1 || t.precision > 38 || t.scale < 0 || t.scale > t.precision) {
            if (error)
                *error = QStringLiteral("The size (%1) given to the type '%2' is not valid.").arg(args, text);
            return TType();
        }
    } else if (t.base == TBase::Float) {
        if (!parts.isEmpty()) {
            const int n = parts[0].toInt(&ok);
            if (!ok || n < 1 || n > 53) {
                if (error)
                    *error = QStringLiteral("The size (%1) given to the type 'float' is not valid.").arg(args);
                return TType();
            }
            // float(1) to float(24) become real, float(25) to float(53) stay float, and float with
            // no size stays float.
            if (n <= 24)
                t.base = TBase::Real;
        }
    } else if (t.isString() && !t.isLob()) {
        if (!parts.isEmpty()) {
            // char(max) and varchar(max) become text; nchar(max) and nvarchar(max) become ntext.
            if (parts[0] == QLatin1String("max")) {
                t.base = t.isUnicode() ? TBase::NText : TBase::Text;
                return t;
            }
            t.length = parts[0].toInt(&ok);
            // Lengths may go up to 4000 for Unicode types and 8000 for the others; 0, negative or
            // non-numeric lengths fail.
            const int limit = t.isUnicode() ? 4000 : 8000;
            if (!ok || t.length < 1 || t.length > limit) {
                if (error)
                    *error = QStringLiteral("The size (%1) given to the type '%2' exceeds the maximum allowed (%3).")
                                 .arg(args, text)
                                 .arg(limit);
                return TType();
            }
        }
    } else if (t.base == TBase::Binary || t.base == TBase::VarBinary) {
        if (!parts.isEmpty()) {
            if (parts[0] == QLatin1String("max")) {
                // binary(max) and varbinary(max) become image.
                t.base = TBase::Image;
                return t;
            }
            t.length = parts[0].toInt(&ok);
            if (!ok || t.length < 1 || t.length > 8000) {
                if (error)
                    *error = QStringLiteral("The size (%1) given to the type '%2' is not valid.").arg(args, text);
                return TType();
            }
        }
    } else if (!parts.isEmpty()) {
        // Any other type given a size, such as int(4), text(10) or datetime(3), is refused.
        if (error)
            *error = QStringLiteral("Cannot specify a column width on data type %1.").arg(text);
        return TType();
    }
    return t;
}

// Maps a catalogue xtype back to a type. The length is a byte count, as storageLength gives it:
// nvarchar and nchar halve it into characters, so 40 gives nvarchar(20); text, ntext and image get
// length 0, and an xtype not in the table gives Unknown.
TType TType::fromXtype(int xtype, int length, int prec, int scale)
{
    TType t;
    for (const auto &n : kBaseNames)
        if (n.xtype == xtype)
            t.base = n.base;
    if (t.base == TBase::NVarChar && xtype == 231) {
        t.length = length / 2;
    } else if (t.base == TBase::NChar) {
        t.length = length / 2;
    } else if (t.isString() || t.isBinary()) {
        t.length = length;
    }
    if (t.base == TBase::Decimal || t.base == TBase::Numeric) {
        t.precision = prec;
        t.scale = scale;
    }
    if (t.isLob())
        t.length = 0;
    return t;
}

bool TType::isInteger() const
{
    return base == TBase::TinyInt || base == TBase::SmallInt || base == TBase::Int || base == TBase::BigInt;
}

bool TType::isExactNumeric() const
{
    return base == TBase::Decimal || base == TBase::Numeric || base == TBase::Money || base == TBase::SmallMoney;
}

bool TType::isNumeric() const
{
    return isInteger() || isExactNumeric() || base == TBase::Float || base == TBase::Real || base == TBase::Bit;
}

bool TType::isString() const
{
    switch (base) {
    case TBase::Char: case TBase::VarChar: case TBase::Text: case TBase::NChar: case TBase::NVarChar:
    case TBase::NText:
        return true;
    default:
        return false;
    }
}

bool TType::isUnicode() const { return base == TBase::NChar || base == TBase::NVarChar || base == TBase::NText; }
bool TType::isDate() const { return base == TBase::DateTime || base == TBase::SmallDateTime; }
// Timestamp counts as binary, so fromXtype keeps its length.
bool TType::isBinary() const
{
    return base == TBase::Binary || base == TBase::VarBinary || base == TBase::Image || base == TBase::Timestamp;
}
bool TType::isLob() const { return base == TBase::Text || base == TBase::NText || base == TBase::Image; }

// The bare name from the table with no size; empty for Unknown.
QString TType::typeName() const
{
    const BaseName *n = findBase(base);
    return n ? QString::fromLatin1(n->name) : QString();
}

// Adds the size that a declaration needs: decimal(p,s), and char-like or binary types as name(n)
// with a length of 0 written as 1; text, ntext, image and every other type go bare.
QString TType::name() const
{
    const QString n = typeName();
    if (base == TBase::Decimal || base == TBase::Numeric)
        return QStringLiteral("%1(%2,%3)").arg(n).arg(precision).arg(scale);
    if ((isString() || base == TBase::Binary || base == TBase::VarBinary) && !isLob())
        return QStringLiteral("%1(%2)").arg(n).arg(length > 0 ? length : 1);
    return n;
}

// Exact types get a "_real" suffix, so decimal(10,2) is declared as "decimal_real(10,2)" and money
// as "money_real"; a type name containing REAL gives the column SQLite's REAL affinity instead of
// the NUMERIC affinity "decimal" would get, and parseUncached strips the suffix again.
QString TType::sqliteDecl() const
{
    switch (base) {
    case TBase::Decimal:
    case TBase::Numeric:
        return QStringLiteral("%1_real(%2,%3)").arg(typeName()).arg(precision).arg(scale);
    case TBase::Money:
    case TBase::SmallMoney:
        return typeName() + QStringLiteral("_real");
    case TBase::Unknown:
        return QString();
    default:
        return name();
    }
}

// 0 for Unknown, which has no row in the table.
int TType::xtype() const
{
    const BaseName *n = findBase(base);
    return n ? n->xtype : 0;
}

// Bytes a column takes, as catalogue rows report them. Decimal grows in steps with its precision,
// so precision 10 takes 9 bytes and 29 takes 17; nchar and nvarchar count two bytes per character,
// and text, ntext and image report 16.
int TType::storageLength() const
{
    switch (base) {
    case TBase::Bit: case TBase::TinyInt: return 1;
    case TBase::SmallInt: return 2;
    case TBase::Int: case TBase::Real: case TBase::SmallMoney: case TBase::SmallDateTime: return 4;
    case TBase::BigInt: case TBase::Float: case TBase::Money: case TBase::DateTime: case TBase::Timestamp: return 8;
    case TBase::UniqueIdentifier: case TBase::Text: case TBase::NText: case TBase::Image: return 16;
    case TBase::SqlVariant: return 8016;
    case TBase::Decimal: case TBase::Numeric:
        return precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17;
    case TBase::NChar: case TBase::NVarChar: return 2 * qMax(1, length);
    case TBase::Char: case TBase::VarChar: case TBase::Binary: case TBase::VarBinary: return qMax(1, length);
    default: return 0;
    }
}

// Precision as the catalogue shows it: digit counts for numbers, fixed values for the date types,
// the length for character and binary types, and 0 for the rest.
int TType::catalogPrecision() const
{
    switch (base) {
    case TBase::Bit: return 1;
    case TBase::TinyInt: return 3;
    case TBase::SmallInt: return 5;
    case TBase::Int: return 10;
    case TBase::BigInt: return 19;
    case TBase::Real: return 24;
    case TBase::Float: return 53;
    case TBase::Money: return 19;
    case TBase::SmallMoney: return 10;
    case TBase::DateTime: return 23;
    case TBase::SmallDateTime: return 16;
    case TBase::Decimal: case TBase::Numeric: return precision;
    case TBase::Char: case TBase::VarChar: case TBase::NChar: case TBase::NVarChar: case TBase::Binary:
    case TBase::VarBinary:
        return qMax(1, length);
    default: return 0;
    }
}

ado::ColumnInfo TType::columnInfo(const QString &colName) const
{
    // As the OLE DB provider for SQL Server describes its columns; 255 stands for "not applicable".
    ado::ColumnInfo c;
    c.name = colName;
    // 255 marks precision and scale as not applicable; only the numeric and date cases below
    // overwrite it. Unknown is described as varchar(8000).
    c.precision = 255;
    c.numericScale = 255;
    switch (base) {
    case TBase::Bit: c.type = ado::adBoolean; c.definedSize = 2; break;
    case TBase::TinyInt: c.type = ado::adUnsignedTinyInt; c.definedSize = 1; c.precision = 3; break;
    case TBase::SmallInt: c.type = ado::adSmallInt; c.definedSize = 2; c.precision = 5; break;
    case TBase::Int: c.type = ado::adInteger; c.definedSize = 4; c.precision = 10; break;
    case TBase::BigInt: c.type = ado::adBigInt; c.definedSize = 8; c.precision = 19; break;
    case TBase::Decimal: case TBase::Numeric:
        c.type = ado::adNumeric; c.definedSize = 19; c.precision = precision; c.numericScale = scale; break;
    case TBase::Money: c.type = ado::adCurrency; c.definedSize = 8; c.precision = 19; break;
    case TBase::SmallMoney: c.type = ado::adCurrency; c.definedSize = 4; c.precision = 10; break;
    case TBase::Float: c.type = ado::adDouble; c.definedSize = 8; c.precision = 15; break;
    case TBase::Real: c.type = ado::adSingle; c.definedSize = 4; c.precision = 7; break;
    case TBase::DateTime: c.type = ado::adDBTimeStamp; c.definedSize = 16; c.precision = 23; c.numericScale = 3; break;
    case TBase::SmallDateTime:
        c.type = ado::adDBTimeStamp; c.definedSize = 16; c.precision = 16; c.numericScale = 0; break;
    case TBase::Char: c.type = ado::adChar; c.definedSize = qMax(1, length); break;
    case TBase::VarChar: c.type = ado::adVarChar; c.definedSize = qMax(1, length); break;
    case TBase::Text: c.type = ado::adLongVarChar; c.definedSize = 2147483647; break;
    case TBase::NChar: c.type = ado::adWChar; c.definedSize = qMax(1, length); break;
    case TBase::NVarChar: c.type = ado::adVarWChar; c.definedSize = qMax(1, length); break;
    case TBase::NText: c.type = ado::adLongVarWChar; c.definedSize = 1073741823; break;
    case TBase::Binary: c.type = ado::adBinary; c.definedSize = qMax(1, length); break;
    case TBase::VarBinary: c.type = ado::adVarBinary; c.definedSize = qMax(1, length); break;
    case TBase::Image: c.type = ado::adLongVarBinary; c.definedSize = 2147483647; break;
    case TBase::Timestamp: c.type = ado::adBinary; c.definedSize = 8; break;
    case TBase::UniqueIdentifier: c.type = ado::adGUID; c.definedSize = 16; break;
    case TBase::SqlVariant: c.type = ado::adVariant; c.definedSize = 8016; break;
    case TBase::Unknown: c.type = ado::adVarChar; c.definedSize = 8000; break;
    }
    return c;
}

// The single text form in which dates are stored; with fixed-width zero-padded fields its text
// order is time order for four-digit years.
QString canonicalDateTime(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// A quick check of the canonical shape, character by character, with no regular expression; it
// checks only digits and separators, not that the date exists.
bool isCanonicalDateTime(const QString &t)
{
    // yyyy-MM-dd HH:mm:ss.zzz
    static const char pattern[] = "dddd-dd-dd dd:dd:dd.ddd";
    if (t.size() != 23)
        return false;
    for (int i = 0; i < 23; ++i) {
        const QChar c = t[i];
        if (pattern[i] == 'd' ? !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) : c != QLatin1Char(pattern[i]))
            return false;
    }
    return true;
}

// Moves the milliseconds to the nearest value ending in 0, 3 or 7 by their last digit: 1 goes to
// 0, 2 and 4 to 3, 5 and 8 to 7, 9 up to the next 10. So 998 gives 997 and 999 gives 1000, which
// carries into the next second through addMSecs.
QDateTime roundToTicks(const QDateTime &dt)
{
    const int ms = dt.time().msec();
    static const int kLast[] = {0, 0, 3, 3, 3, 7, 7, 7, 7, 10};
    const int rounded = ms - ms % 10 + kLast[ms % 10];
    return dt.addMSecs(rounded - ms);
}

// Reads a date text. A style first tries its own order: 3, 4, 5 and 103 to 105 read day, month,
// year; 2 and 11 read a two-digit year first; 12 reads yymmdd. Otherwise the general forms are
// tried in order: empty, canonical, year first, yyyymmdd, month first, month name first, day then
// month name, time only. A form that matches but makes an impossible date returns false without
// trying later forms.
bool parseDateTime(const QString &textIn, QDateTime *out, int style)
{
    const QString text = textIn.trimmed();
    // Styles of 100 and up read like their two-digit-year twins, so 103 reads as 3; the year
    // patterns accept two or four digits either way.
    const int base = style >= 100 ? style - 100 : style;
    if (base == 3 || base == 4 || base == 5) {
        static const QRegularExpression dmy(QStringLiteral(R"(^(\d{1,2})[-/.](\d{1,2})[-/.](\d{2}|\d{4}))") + kTimeRe +
                                            QStringLiteral("$"));
        const QRegularExpressionMatch m = dmy.match(text);
        int h, mi, s, ms;
        if (m.hasMatch())
            return timeParts(m, 4, &h, &mi, &s, &ms) &&
                   makeDateTime(twoDigitYear(m.captured(3).toInt(), m.captured(3).size()), m.captured(2).toInt(),
                                m.captured(1).toInt(), h, mi, s, ms, out);
    } else if (style == 2 || style == 11) {
        static const QRegularExpression ymd(QStringLiteral(R"(^(\d{2})[-/.](\d{1,2})[-/.](\d{1,2}))") + kTimeRe +
                                            QStringLiteral("$"));
        const QRegularExpressionMatch m = ymd.match(text);
        int h, mi, s, ms;
        if (m.hasMatch())
            return timeParts(m, 4, &h, &mi, &s, &ms) &&
                   makeDateTime(twoDigitYear(m.captured(1).toInt(), 2), m.captured(2).toInt(), m.captured(3).toInt(),
                                h, mi, s, ms, out);
    } else if (style == 12) {
        static const QRegularExpression yymmdd(QStringLiteral(R"(^(\d{2})(\d{2})(\d{2})$)"));
        const QRegularExpressionMatch m = yymmdd.match(text);
        if (m.hasMatch())
            return makeDateTime(twoDigitYear(m.captured(1).toInt(), 2), m.captured(2).toInt(), m.captured(3).toInt(),
                                0, 0, 0, 0, out);
    }
    // Blank text is 1 January 1900 at midnight, the same point that day number 0 gives in
    // dateTimeFromNumber.
    if (text.isEmpty()) {
        *out = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
        return true;
    }
    // The stored form is read digit by digit without regular expressions; makeDateTime still
    // rejects impossible days.
    if (isCanonicalDateTime(text)) {
        auto num = [&](int from, int len) {
            int v = 0;
            for (int i = from; i < from + len; ++i)
                v = v * 10 + (text[i].unicode() - '0');
            return v;
        };
        return makeDateTime(num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2), num(20, 3), out);
    }
    int h, mi, s, ms;
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2}))") + kTimeRe +
                                        QStringLiteral("$"));
    QRegularExpressionMatch m = iso.match(text);
    if (m.hasMatch())
        return timeParts(m, 4, &h, &mi, &s, &ms) &&
               makeDateTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), h, mi, s, ms, out);
    static const QRegularExpression compact(QStringLiteral(R"(^(\d{4})(\d{2})(\d{2}))") + kTimeRe +
                                            QStringLiteral("$"));
    m = compact.match(text);
    if (m.hasMatch())
        return timeParts(m, 4, &h, &mi, &s, &ms) &&
               makeDateTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), h, mi, s, ms, out);
    // Month first, as the default date order of an English login.
    static const QRegularExpression mdy(QStringLiteral(R"(^(\d{1,2})[-/.](\d{1,2})[-/.](\d{2}|\d{4}))") + kTimeRe +
                                        QStringLiteral("$"));
    m = mdy.match(text);
    if (m.hasMatch())
        return timeParts(m, 4, &h, &mi, &s, &ms) &&
               makeDateTime(twoDigitYear(m.captured(3).toInt(), m.captured(3).size()), m.captured(1).toInt(),
                            m.captured(2).toInt(), h, mi, s, ms, out);
    // Month name first, as in "Mon d, yyyy" with an optional dot and comma; a word that names no
    // month lets the next form try.
    static const QRegularExpression monFirst(
        QStringLiteral(R"(^([A-Za-z]{3,9})\.?\s+(\d{1,2}),?\s+(\d{2}|\d{4}))") + kTimeRe + QStringLiteral("$"));
    m = monFirst.match(text);
    if (m.hasMatch() && monthFromName(m.captured(1)))
        return timeParts(m, 4, &h, &mi, &s, &ms) &&
               makeDateTime(twoDigitYear(m.captured(3).toInt(), m.captured(3).size()), monthFromName(m.captured(1)),
                            m.captured(2).toInt(), h, mi, s, ms, out);
    // Day first, then the month name and the year, as in "d Mon yyyy".
    static const QRegularExpression dayFirst(
        QStringLiteral(R"(^(\d{1,2})\s+([A-Za-z]{3,9})\.?,?\s+(\d{2}|\d{4}))") + kTimeRe + QStringLiteral("$"));
    m = dayFirst.match(text);
    if (m.hasMatch() && monthFromName(m.captured(2)))
        return timeParts(m, 4, &h, &mi, &s, &ms) &&
               makeDateTime(twoDigitYear(m.captured(3).toInt(), m.captured(3).size()), monthFromName(m.captured(2)),
                            m.captured(1).toInt(), h, mi, s, ms, out);
    // A bare time is placed on 1 January 1900; its captures start at 1 because no date comes
    // before them.
    static const QRegularExpression timeOnly(
        QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:[.:](\d{1,7}))?)?\s*([AaPp][Mm])?$)"));
    m = timeOnly.match(text);
    if (m.hasMatch())
        return timeParts(m, 1, &h, &mi, &s, &ms) && makeDateTime(1900, 1, 1, h, mi, s, ms, out);
    return false;
}

// Days since 1900-01-01 at midnight, the fraction being the time of day, rounded to whole
// milliseconds: 1.5 gives 2 January 1900 at noon, and negative values fall before 1900.
QDateTime dateTimeFromNumber(double days)
{
    const QDateTime base(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    const qint64 msecs = qint64(std::llround(days * 86400000.0));
    return base.addMSecs(msecs);
}

// The inverse of dateTimeFromNumber, to the millisecond.
double numberFromDateTime(const QDateTime &dt)
{
    const QDateTime base(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    return double(base.msecsTo(dt)) / 86400000.0;
}

// Text is read in the general forms with no style, numbers count days from 1900, QDateTime passes
// through, and blobs or other types fail.
bool dateTimeFromValue(const QVariant &v, QDateTime *out)
{
    if (isTextValue(v))
        return parseDateTime(v.toString(), out);
    if (isIntegerValue(v) || isRealValue(v)) {
        *out = dateTimeFromNumber(v.toDouble());
        return true;
    }
    if (v.metaType().id() == QMetaType::QDateTime) {
        *out = v.toDateTime();
        return true;
    }
    return false;
}

// Writes a date in a CONVERT style. Styles 100 and up, and 0, 9, 13, 20, 21 and 126, write
// four-digit years; the others write two. A style with no case sets *ok false and returns
// canonical text.
QString formatDateTime(const QDateTime &dt, int style, bool *ok)
{
    if (ok)
        *ok = true;
    const QDate d = dt.date();
    const QTime t = dt.time();
    const bool century = style >= 100 || style == 0 || style == 9 || style == 13 || style == 20 || style == 21 ||
                         style == 126;
    const int base = style >= 100 ? style - 100 : style;
    const QString yyyy = QString::number(d.year());
    const QString yy = century ? yyyy : pad2(d.year() % 100);
    const QString mm = pad2(d.month());
    const QString dd = pad2(d.day());
    const QString mon = QString::fromLatin1(kMonths[d.month() - 1]);
    const QString hms = t.toString(QStringLiteral("HH:mm:ss"));
    const QString msec = QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
    // Hours 0 and 12 both show as 12, padded with a blank rather than a zero: 21:05 gives "
    // 9:05PM", and with seconds " 9:05:00:000PM".
    auto ampm = [&](bool withSeconds) {
        int h = t.hour() % 12;
        if (h == 0)
            h = 12;
        QString s = QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char(' ')).arg(pad2(t.minute()));
        if (withSeconds)
            s += QStringLiteral(":%1:%2").arg(pad2(t.second()), msec);
        return s + (t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    };
    // Styles 0 and 9 pad the day with a blank, not a zero.
    const QString dayPadded = QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char(' '));
    switch (base) {
    case 0: return QStringLiteral("%1 %2 %3 %4").arg(mon, dayPadded, yyyy, ampm(false));
    case 1: return QStringLiteral("%1/%2/%3").arg(mm, dd, yy);
    case 2: return QStringLiteral("%1.%2.%3").arg(yy, mm, dd);
    case 3: return QStringLiteral("%1/%2/%3").arg(dd, mm, yy);
    case 4: return QStringLiteral("%1.%2.%3").arg(dd, mm, yy);
    case 5: return QStringLiteral("%1-%2-%3").arg(dd, mm, yy);
    case 6: return QStringLiteral("%1 %2 %3").arg(dd, mon, yy);
    case 7: return QStringLiteral("%1 %2, %3").arg(mon, dd, yy);
    case 8: return hms;
    case 9: return QStringLiteral("%1 %2 %3 %4").arg(mon, dayPadded, yyyy, ampm(true));
    case 10: return QStringLiteral("%1-%2-%3").arg(mm, dd, yy);
    case 11: return QStringLiteral("%1/%2/%3").arg(yy, mm, dd);
    case 12: return yy + mm + dd;
    case 13: return QStringLiteral("%1 %2 %3 %4:%5").arg(dd, mon, yyyy, hms, msec);
    case 14: return QStringLiteral("%1:%2").arg(hms, msec);
    case 20: return QStringLiteral("%1-%2-%3 %4").arg(yyyy, mm, dd, hms);
    case 21: return QStringLiteral("%1-%2-%3 %4.%5").arg(yyyy, mm, dd, hms, msec);
    case 26:
        // The fraction is left out when it is zero.
        if (t.msec() == 0)
            return QStringLiteral("%1-%2-%3T%4").arg(yyyy, mm, dd, hms);
        return QStringLiteral("%1-%2-%3T%4.%5").arg(yyyy, mm, dd, hms, msec);
    default:
        if (ok)
            *ok = false;
        return canonicalDateTime(dt);
    }
}

// An invalid QVariant and a typed null both count as NULL, so every is...Value test below is false
// for either.
bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

// bool and every integer width count as integers, so a bool converts as 0 or 1.
bool isIntegerValue(const QVariant &v)
{
    if (isNullValue(v))
        return false;
    switch (v.metaType().id()) {
    case QMetaType::LongLong: case QMetaType::Int: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Bool: case QMetaType::Short: case QMetaType::UShort: case QMetaType::UChar:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isRealValue(const QVariant &v)
{
    return !isNullValue(v) && (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float);
}

bool isTextValue(const QVariant &v) { return !isNullValue(v) && v.metaType().id() == QMetaType::QString; }
bool isBlobValue(const QVariant &v) { return !isNullValue(v) && v.metaType().id() == QMetaType::QByteArray; }

// Decimal keys come back as qint64 when whole and in range, else as double. Other text, trimmed,
// must be a plain integer or a decimal literal with an optional exponent; blank text reads as 0,
// and an integer too long for qint64 becomes a double. Commas, currency signs and "0x" forms fail.
bool numberFromText(const QString &textIn, QVariant *out)
{
    if (Decimal::isKey(textIn)) {
        Decimal d;
        if (!Decimal::fromKey(textIn, &d))
            return false;
        qint64 i = 0;
        *out = d.isIntegral() && d.toInt64(&i) ? QVariant(i) : QVariant(d.toDouble());
        return true;
    }
    const QString text = textIn.trimmed();
    if (text.isEmpty()) {
        *out = QVariant(qint64(0));
        return true;
    }
    static const QRegularExpression intRe(QStringLiteral(R"(^[+-]?\d+$)"));
    // Accepts "5.", ".5" and "1e3", but not a lone sign or point.
    static const QRegularExpression realRe(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (intRe.match(text).hasMatch()) {
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        *out = ok ? QVariant(v) : QVariant(text.toDouble());
        return true;
    }
    if (realRe.match(text).hasMatch()) {
        *out = QVariant(text.toDouble());
        return true;
    }
    return false;
}

// Exact numbers travel as Decimal key text and are told apart from other text only by
// Decimal::isKey.
bool isDecimalValue(const QVariant &v) { return isTextValue(v) && Decimal::isKey(v.toString()); }

QVariant decimalValue(const Decimal &d) { return QVariant(d.key()); }

// Integers convert exactly; doubles go through Decimal::fromDouble and may fail; text is read as a
// key or as a literal; dates and blobs fail.
bool decimalFromValue(const QVariant &v, Decimal *out)
{
    if (isIntegerValue(v)) {
        *out = Decimal::fromInt(v.toLongLong());
        return true;
    }
    if (isRealValue(v))
        return Decimal::fromDouble(v.toDouble(), out);
    if (isTextValue(v)) {
        const QString t = v.toString();
        return Decimal::isKey(t) ? Decimal::fromKey(t, out) : Decimal::parse(t, out);
    }
    return false;
}

// The decimal each exact type acts as in arithmetic: int as decimal(10,0), money as decimal(19,4),
// bit as decimal(1,0). Float, real, text, binary and dates give Unknown.
TType exactEquivalent(const TType &t)
{
    switch (t.base) {
    case TBase::Bit: return TType::of(TBase::Decimal, 0, 1, 0);
    case TBase::TinyInt: return TType::of(TBase::Decimal, 0, 3, 0);
    case TBase::SmallInt: return TType::of(TBase::Decimal, 0, 5, 0);
    case TBase::Int: return TType::of(TBase::Decimal, 0, 10, 0);
    case TBase::BigInt: return TType::of(TBase::Decimal, 0, 19, 0);
    case TBase::Money: return TType::of(TBase::Decimal, 0, 19, 4);
    case TBase::SmallMoney: return TType::of(TBase::Decimal, 0, 10, 4);
    case TBase::Decimal: case TBase::Numeric: return TType::of(TBase::Decimal, 0, t.precision, t.scale);
    default: return TType();
    }
}

// Unknown when either side is not exact. Without a decimal operand, money wins over smallmoney,
// bigint alone gives bigint, and anything else, such as int + int, gives Unknown; otherwise the
// result is a decimal whose precision and scale come from the operands.
TType exactResultType(QChar op, const TType &a, const TType &b)
{
    const TType da = exactEquivalent(a), db = exactEquivalent(b);
    if (!da.known() || !db.known())
        return TType();
    const auto isDec = [](const TType &t) { return t.base == TBase::Decimal || t.base == TBase::Numeric; };
    const auto isMoney = [](const TType &t) { return t.base == TBase::Money || t.base == TBase::SmallMoney; };
    if (!isDec(a) && !isDec(b)) {
        if (isMoney(a) || isMoney(b))
            return TType::of(a.base == TBase::Money || b.base == TBase::Money ? TBase::Money : TBase::SmallMoney);
        if (a.base == TBase::BigInt || b.base == TBase::BigInt)
            return TType::of(TBase::BigInt);
        return TType();
    }
    const int p1 = da.precision, s1 = da.scale, p2 = db.precision, s2 = db.scale;
    int p = 0, s = 0;
    const bool multiplicative = op == QLatin1Char('*') || op == QLatin1Char('/');
    switch (op.unicode()) {
    // decimal(10,2) * decimal(5,3) gives p 16, s 5; decimal(10,2) / decimal(5,3) gives s = max(6,
    // 2+5+1) = 8 and p = 10-2+3+8 = 19; decimal(10,2) + decimal(5,3) gives s 3 and p =
    // max(8,2)+3+1 = 12.
    case '*': p = p1 + p2 + 1; s = s1 + s2; break;
    case '/': s = qMax(6, s1 + p2 + 1); p = p1 - s1 + s2 + s; break;
    case '%': s = qMax(s1, s2); p = qMin(p1 - s1, p2 - s2) + s; break;
    default: s = qMax(s1, s2); p = qMax(p1 - s1, p2 - s2) + s + 1; break;
    }
    // For sums and remainders the scale shrinks to what the widest integer part leaves, never
    // below 0. For products and quotients with fewer than 32 integer digits it takes what the
    // integer part leaves of the limit; with more it is cut to 6 places.
    if (p > Decimal::kMaxPrecision) {
        // The integral part is kept; the scale gives way, down to 6 places for products and quotients.
        const int integral = p - s;
        if (!multiplicative)
            s = qMax(0, qMin(s, Decimal::kMaxPrecision - qMax(p1 - s1, p2 - s2)));
        else if (integral < 32)
            s = qMin(s, Decimal::kMaxPrecision - integral);
        else if (s > 6)
            s = 6;
        p = Decimal::kMaxPrecision;
    }
    return TType::of(TBase::Decimal, 0, qMax(1, p), s);
}

// Fits an exact value into a target and stores it: decimal and numeric through rescale and fitTo,
// money rescaled to four places and checked against the type's range, integers checked after
// toInt64, other types stored as a key. truncate is handed on to rescale; each failure reports an
// overflow naming the target.
bool fitExact(Decimal d, const TType &to, QVariant *out, QString *error, bool truncate)
{
    auto overflow = [&](const QString &type) {
        if (error)
            *error = QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(type);
        return false;
    };
    switch (to.base) {
    case TBase::Decimal: case TBase::Numeric:
        if (!d.rescale(to.scale, truncate) || !d.fitTo(to.precision, to.scale))
            return overflow(QStringLiteral("numeric"));
        *out = decimalValue(d);
        return true;
    case TBase::Money: case TBase::SmallMoney: {
        const bool small = to.base == TBase::SmallMoney;
        Decimal lo, hi;
        // The money and smallmoney ranges, parsed on each call.
        Decimal::parse(small ? u"-214748.3648" : u"-922337203685477.5808", &lo);
        Decimal::parse(small ? u"214748.3647" : u"922337203685477.5807", &hi);
        if (!d.rescale(4, truncate) || d.compare(lo) < 0 || d.compare(hi) > 0)
            return overflow(to.typeName());
        *out = decimalValue(d);
        return true;
    }
    case TBase::Bit: case TBase::TinyInt: case TBase::SmallInt: case TBase::Int: case TBase::BigInt: {
        qint64 v = 0;
        if (!d.toInt64(&v))
            return overflow(to.typeName());
        const qint64 lo = to.base == TBase::TinyInt ? 0 : to.base == TBase::SmallInt ? -32768
                        : to.base == TBase::Int ? -2147483648LL : std::numeric_limits<qint64>::min();
        const qint64 hi = to.base == TBase::TinyInt ? 255 : to.base == TBase::SmallInt ? 32767
                        : to.base == TBase::Int ? 2147483647LL : std::numeric_limits<qint64>::max();
        // Bit never overflows once toInt64 succeeds: any value that is not zero, including a
        // fraction whose integer part is 0, gives 1.
        if (to.base == TBase::Bit)
            v = v != 0 || !d.isZero() ? 1 : 0;
        else if (v < lo || v > hi)
            return overflow(to.typeName());
        *out = QVariant(v);
        return true;
    }
    default:
        *out = decimalValue(d);
        return true;
    }
}

// Applies op to two exact values. Both operands must convert to Decimal, and division or remainder
// by zero fails before any arithmetic. With no known result type the raw result is kept, made to
// fit the maximum precision where possible; otherwise it is fitted to the result type, with
// truncate set only for division.
bool exactArithmetic(QChar op, const QVariant &a, const QVariant &b, const TType &result, QVariant *out,
                     QString *error)
{
    Decimal x, y, r;
    if (!decimalFromValue(a, &x) || !decimalFromValue(b, &y)) {
        if (error)
            *error = QStringLiteral("Error converting data type varchar to numeric.");
        return false;
    }
    const bool divides = op == QLatin1Char('/') || op == QLatin1Char('%');
    if (divides && y.isZero()) {
        if (error)
            *error = QStringLiteral("Divide by zero error encountered.");
        return false;
    }
    // The scale division works to: 4 for money, 0 for integers, the result's own scale when known,
    // else max(6, scale of x + precision of y + 1) capped at the maximum, so 2 places over 5
    // digits gives 8.
    int scale = result.base == TBase::Money || result.base == TBase::SmallMoney ? 4
              : result.isInteger() ? 0
              : result.known() ? result.scale
                               : qMin(Decimal::kMaxPrecision, qMax(6, x.scale() + y.precision() + 1));
    bool ok = false;
    switch (op.unicode()) {
    case '+': ok = Decimal::add(x, y, &r); break;
    case '-': ok = Decimal::sub(x, y, &r); break;
    case '*': ok = Decimal::mul(x, y, &r); break;
    case '/': ok = Decimal::div(x, y, scale, &r); break;
    case '%': ok = Decimal::mod(x, y, &r); break;
    default: break;
    }
    // A failed step names the integer or money result type, or numeric for every other result.
    if (!ok) {
        if (error)
            *error = QStringLiteral("Arithmetic overflow error converting expression to data type %1.")
                         .arg(result.isInteger() || result.base == TBase::Money || result.base == TBase::SmallMoney
                                  ? result.typeName() : QStringLiteral("numeric"));
        return false;
    }
    if (!result.known()) {
        // Fraction digits are dropped until the precision fits, as long as the integer part alone
        // fits; a result whose integer part is already too long still fails below.
        if (r.precision() > Decimal::kMaxPrecision && r.integerDigits() <= Decimal::kMaxPrecision)
            r.rescale(qMax(0, Decimal::kMaxPrecision - r.integerDigits()));
        if (r.precision() > Decimal::kMaxPrecision) {
            if (error)
                *error = QStringLiteral("Arithmetic overflow error converting expression to data type numeric.");
            return false;
        }
        *out = decimalValue(r);
        return true;
    }
    return fitExact(r, result, out, error, op == QLatin1Char('/'));
}

// Text of a value, shaped by the type it came from: keys at their declared decimal scale or at two
// places for money, integers and doubles from exact sources as fixed text (5 from decimal(5,2)
// gives "5.00"), other doubles as shortest text, blobs as Latin-1, QDateTime as canonical text and
// NULL as empty text.
QString valueText(const QVariant &v, const TType &source)
{
    if (isNullValue(v))
        return QString();
    if (isDecimalValue(v)) {
        Decimal d;
        Decimal::fromKey(v.toString(), &d);
        if (source.base == TBase::Decimal || source.base == TBase::Numeric)
            d.rescale(source.scale);
        else if (source.base == TBase::Money || source.base == TBase::SmallMoney)
            d.rescale(2);
        return d.toString();
    }
    if (isIntegerValue(v)) {
        if (source.isExactNumeric() && source.scale > 0)
            return fixedText(double(v.toLongLong()), source.scale);
        if (source.base == TBase::Money || source.base == TBase::SmallMoney)
            return fixedText(double(v.toLongLong()), 2);
        return QString::number(v.toLongLong());
    }
    if (isRealValue(v)) {
        const double d = v.toDouble();
        if (source.base == TBase::Decimal || source.base == TBase::Numeric)
            return fixedText(d, source.scale);
        if (source.base == TBase::Money || source.base == TBase::SmallMoney)
            return fixedText(d, 2);
        return shortestText(d);
    }
    if (isBlobValue(v))
        return QString::fromLatin1(v.toByteArray());
    if (v.metaType().id() == QMetaType::QDateTime)
        return canonicalDateTime(v.toDateTime());
    return v.toString();
}

// Converts in to type to, storing it in *out or an error text in *error. NULL stays NULL, and
// Unknown or sql_variant targets take the value unchanged. style selects date forms and money
// forms; strict turns an over-long character or binary result into an error instead of a cut;
// source, the type the value came from, decides how text holding a date or a key is read.
bool convertValue(const QVariant &in, const TType &to, int style, QVariant *out, QString *error, bool strict,
                  const TType &source)
{
    if (isNullValue(in) || to.base == TBase::Unknown || to.base == TBase::SqlVariant) {
        *out = isNullValue(in) ? QVariant() : in;
        return true;
    }
    auto fail = [&](const QString &msg) {
        if (error)
            *error = msg;
        return false;
    };
    auto overflow = [&]() {
        return fail(QStringLiteral("Arithmetic overflow error converting expression to data type %1.")
                        .arg(to.typeName()));
    };
    // A number from any input.
    auto toNumber = [&](QVariant *num) -> bool {
        // Keys, integers and doubles pass as numbers; text from a date column, or canonical date
        // text of unknown source, becomes its day count; other text must be a number literal;
        // anything else, such as binary, fails.
        if (isDecimalValue(in))
            return numberFromText(in.toString(), num);
        if (isIntegerValue(in)) {
            *num = QVariant(in.toLongLong());
            return true;
        }
        if (isRealValue(in)) {
            *num = QVariant(in.toDouble());
            return true;
        }
        if (isTextValue(in)) {
            // Dates are stored as text, so only the source type or the canonical shape tells a
            // date apart from other text.
            if (source.isDate() || (!source.known() && isCanonicalDateTime(in.toString()))) {
                QDateTime dt;
                if (parseDateTime(in.toString(), &dt)) {
                    *num = QVariant(numberFromDateTime(dt));
                    return true;
                }
            }
            if (numberFromText(in.toString(), num))
                return true;
            return fail(conversionError(in, to));
        }
        return fail(QStringLiteral("Implicit conversion from data type varbinary to %1 is not allowed.")
                        .arg(to.typeName()));
    };

    switch (to.base) {
    case TBase::Bit: {
        // TRUE and FALSE are read in any case with blanks around them; anything else goes through
        // toNumber, where any non-zero number such as 0.1 gives 1 and non-numeric text fails.
        if (isTextValue(in)) {
            const QString s = in.toString().trimmed().toUpper();
            if (s == QLatin1String("TRUE")) {
                *out = QVariant(qint64(1));
                return true;
            }
            if (s == QLatin1String("FALSE")) {
                *out = QVariant(qint64(0));
                return true;
            }
        }
        QVariant n;
        if (!toNumber(&n))
            return false;
        *out = QVariant(qint64(n.toDouble() != 0.0 ? 1 : 0));
        return true;
    }
    case TBase::TinyInt: case TBase::SmallInt: case TBase::Int: case TBase::BigInt: {
        QVariant n;
        if (isBlobValue(in)) {
            // Binary reads as a big-endian integer of the target's width, from its rightmost bytes.
            const QByteArray b = in.toByteArray();
            const int width = to.base == TBase::TinyInt ? 1 : to.base == TBase::SmallInt ? 2 : to.base == TBase::Int ? 4 : 8;
            quint64 u = 0;
            for (const char ch : b.right(width))
                u = (u << 8) | quint8(ch);
            qint64 v = qint64(u);
            // Widths 2 and 4 sign-extend while tinyint stays unsigned: bytes FF FE give -2 as
            // smallint, and 254 as tinyint, which keeps only FE.
            if (width < 8 && to.base != TBase::TinyInt && (u >> (8 * width - 1)) & 1)
                v = qint64(u) - (qint64(1) << (8 * width));
            *out = QVariant(v);
            return true;
        }
        if (isDecimalValue(in)) {
            Decimal d;
            if (!decimalFromValue(in, &d))
                return fail(conversionError(in, to));
            return fitExact(d, to, out, error, true);
        }
        // Text must be an optional sign and digits with blanks around, so "12.5" fails for int
        // while the number 12.5 truncates to 12; blank text reads as 0, and text from date columns
        // converts through its day count.
        if (isTextValue(in) && !source.isDate()) {
            static const QRegularExpression intRe(QStringLiteral(R"(^\s*[+-]?\d*\s*$)"));
            if (!intRe.match(in.toString()).hasMatch())
                return fail(conversionError(in, to));
        }
        if (!toNumber(&n))
            return false;
        qint64 v;
        if (isRealValue(n)) {
            // Doubles truncate toward zero, so -2.7 gives -2; values outside qint64, and NaN, fail
            // every comparison and overflow.
            const double d = std::trunc(n.toDouble());
            if (!(d < 9223372036854775808.0 && d >= -9223372036854775808.0))
                return overflow();
            v = qint64(d);
        } else {
            v = n.toLongLong();
        }
        // tinyint is 0 to 255, the others their signed ranges; bigint takes the whole qint64
        // range.
        const qint64 lo = to.base == TBase::TinyInt ? 0 : to.base == TBase::SmallInt ? -32768
                        : to.base == TBase::Int ? -2147483648LL : std::numeric_limits<qint64>::min();
        const qint64 hi = to.base == TBase::TinyInt ? 255 : to.base == TBase::SmallInt ? 32767
                        : to.base == TBase::Int ? 2147483647LL : std::numeric_limits<qint64>::max();
        if (v < lo || v > hi)
            return overflow();
        *out = QVariant(v);
        return true;
    }
    case TBase::Decimal: case TBase::Numeric: case TBase::Money: case TBase::SmallMoney: {
        Decimal d;
        const bool money = to.base == TBase::Money || to.base == TBase::SmallMoney;
        // Plain text that is neither a key nor a date is parsed as a literal; money first drops
        // one leading $ (or the $ of -$) and every comma, so "-$1,234.5" reads as -1234.5, and
        // blank text is 0 for money only.
        if (isTextValue(in) && !isDecimalValue(in) &&
            !(source.isDate() || (!source.known() && isCanonicalDateTime(in.toString())))) {
            QString t = in.toString().trimmed();
            if (money) {
                // Money reads a leading currency sign and thousands separators.
                if (t.startsWith(QLatin1Char('$')))
                    t = t.mid(1);
                else if (t.startsWith(QLatin1String("-$")))
                    t = QLatin1Char('-') + t.mid(2);
                t.remove(QLatin1Char(','));
            }
            if (t.isEmpty() && money)
                t = QStringLiteral("0");
            if (!Decimal::parse(t, &d))
                return fail(money ? QStringLiteral("Cannot convert a char value to money. The char value has "
                                                   "incorrect syntax.")
                                  : QStringLiteral("Error converting data type varchar to numeric."));
        } else if (isDecimalValue(in) || isIntegerValue(in) || isRealValue(in)) {
            if (!decimalFromValue(in, &d))
                return fail(conversionError(in, to));
        } else {
            QVariant n;
            if (!toNumber(&n))
                return false;
            if (!decimalFromValue(n, &d))
                return fail(conversionError(in, to));
        }
        // For decimal and numeric targets an overflow message naming the input as varchar or
        // numeric replaces fitExact's; money keeps fitExact's.
        if (fitExact(d, to, out, error))
            return true;
        if (!money && error)
            *error = QStringLiteral("Arithmetic overflow error converting %1 to data type numeric.")
                         .arg(isTextValue(in) && !isDecimalValue(in) ? QStringLiteral("varchar")
                                                                     : QStringLiteral("numeric"));
        return false;
    }
    case TBase::Float: case TBase::Real: {
        QVariant n;
        if (!toNumber(&n))
            return false;
        double d = n.toDouble();
        // Real passes through float, so the double keeps only float precision: 0.1 becomes
        // 0.100000001490116….
        if (to.base == TBase::Real)
            d = double(float(d));
        *out = QVariant(d);
        return true;
    }
    case TBase::DateTime: case TBase::SmallDateTime: {
        QDateTime dt;
        if (isTextValue(in)) {
            // The style applies only to text input; numbers count days from 1900.
            if (!parseDateTime(in.toString(), &dt, style))
                return fail(QStringLiteral("Conversion failed when converting datetime from character string."));
        } else if (isIntegerValue(in) || isRealValue(in)) {
            dt = dateTimeFromNumber(in.toDouble());
        } else if (in.metaType().id() == QMetaType::QDateTime) {
            dt = in.toDateTime();
        } else {
            return fail(QStringLiteral("Conversion failed when converting to datetime."));
        }
        if (to.base == TBase::SmallDateTime) {
            // Rounds to the minute, 30 seconds and up going up: 10:15:30 gives 10:16, 10:15:29.999
            // gives 10:15, then the date must lie from 1900-01-01 to 2079-06-06.
            const qint64 secs = dt.time().second() >= 30 ? 60 - dt.time().second() : -dt.time().second();
            dt = dt.addSecs(secs).addMSecs(-dt.time().msec());
            if (dt.date() < QDate(1900, 1, 1) || dt.date() > QDate(2079, 6, 6))
                return fail(QStringLiteral("The conversion of a char data type to a smalldatetime data type "
                                           "resulted in an out-of-range smalldatetime value."));
        } else if (dt = roundToTicks(dt); dt.date() < QDate(1753, 1, 1) || dt.date() > QDate(9999, 12, 31)) {
            return fail(QStringLiteral("The conversion of a char data type to a datetime data type resulted in an "
                                       "out-of-range datetime value."));
        }
        *out = QVariant(canonicalDateTime(dt));
        return true;
    }
    case TBase::Char: case TBase::VarChar: case TBase::Text: case TBase::NChar: case TBase::NVarChar:
    case TBase::NText: {
        QString s;
        QDateTime dt;
        // Text from a date column is written in the given style, and a style formatDateTime has no
        // case for fails; money with style 1 or 2 goes through moneyText, everything else through
        // valueText.
        if (isTextValue(in) && source.isDate() && dateTimeFromValue(in, &dt)) {
            bool ok = true;
            s = formatDateTime(dt, style, &ok);
            if (!ok)
                return fail(QStringLiteral("%1 is not a valid style number when converting from datetime to a "
                                           "character string.").arg(style));
        } else if ((source.base == TBase::Money || source.base == TBase::SmallMoney) &&
                   (style == 1 || style == 2) && (!isTextValue(in) || isDecimalValue(in))) {
            s = moneyText(in, style);
        } else {
            s = valueText(in, source);
        }
        if (!to.isLob()) {
            // Without a length a character target holds 30. Over-long text is cut, or with strict
            // fails unless only blanks would be cut; char and nchar are padded with blanks, so
            // "ab" as char(4) gives "ab  ".
            const int len = to.length > 0 ? to.length : 30;
            if (s.size() > len) {
                if (strict) {
                    // Trailing blanks are cut without complaint, as SQL Server does for character data.
                    if (s.left(len).size() == len && s.mid(len).trimmed().isEmpty())
                        s = s.left(len);
                    else
                        return fail(truncatedError());
                } else {
                    s = s.left(len);
                }
            }
            if ((to.base == TBase::Char || to.base == TBase::NChar) && s.size() < len)
                s += QString(len - s.size(), QLatin1Char(' '));
        }
        *out = QVariant(s);
        return true;
    }
    case TBase::Binary: case TBase::VarBinary: case TBase::Image: case TBase::Timestamp: {
        QByteArray b;
        if (isBlobValue(in)) {
            b = in.toByteArray();
        } else if (isTextValue(in)) {
            // Text becomes Latin-1 bytes, or the UTF-16 code units in host byte order when the
            // source is a Unicode type.
            b = source.isUnicode() ? QByteArray(reinterpret_cast<const char *>(in.toString().utf16()),
                                                in.toString().size() * 2)
                                   : in.toString().toLatin1();
        } else if (isIntegerValue(in)) {
            // The integer's own bytes, big-endian; a shorter binary keeps the rightmost, a longer one is padded
            // on the left.
            const qint64 v = in.toLongLong();
            // Integers take their source's width, or 4 bytes unless the value needs 8: 300 gives
            // 00 00 01 2C, so binary(2) keeps 01 2C and binary(1) keeps 2C, while binary(6) is
            // padded on the left to 00 00 00 00 01 2C.
            const bool wide = source.base == TBase::BigInt || v > 2147483647LL || v < -2147483648LL;
            const int own = source.base == TBase::TinyInt ? 1 : source.base == TBase::SmallInt ? 2 : wide ? 8 : 4;
            for (int i = own - 1; i >= 0; --i)
                b.append(char((v >> (8 * i)) & 0xff));
            if (!to.isLob() && to.base != TBase::Timestamp && to.length > 0) {
                if (b.size() > to.length)
                    b = b.right(to.length);
                else if (to.base == TBase::Binary)
                    b.prepend(QByteArray(to.length - b.size(), '\0'));
            }
        } else {
            return fail(QStringLiteral("Conversion to %1 is not supported for this value.").arg(to.typeName()));
        }
        // Without a length a binary target holds 30; longer input loses its tail, or fails when
        // strict, and binary is padded on the right with zero bytes.
        if (!to.isLob() && to.base != TBase::Timestamp) {
            const int len = to.length > 0 ? to.length : 30;
            if (b.size() > len) {
                if (strict)
                    return fail(truncatedError());
                b = b.left(len);
            }
            if (to.base == TBase::Binary && b.size() < len)
                b.append(QByteArray(len - b.size(), '\0'));
        }
        *out = QVariant(b);
        return true;
    }
    case TBase::UniqueIdentifier: {
        // Reads the value's text through QUuid, with or without braces; text QUuid cannot read
        // fails, and the result is uppercase without braces, so stored ids compare as text.
        const QString s = valueText(in).trimmed();
        const QUuid u(s);
        if (u.isNull() && s != QLatin1String("00000000-0000-0000-0000-000000000000"))
            return fail(QStringLiteral("Conversion failed when converting from a character string to "
                                       "uniqueidentifier."));
        *out = QVariant(u.toString(QUuid::WithoutBraces).toUpper());
        return true;
    }
    default:
        *out = in;
        return true;
    }
}

} // namespace embedded
