/*
 * Gives Oracle column types their rules over SQLite, which keeps the declared text but not its
 * meaning. DeclaredType::parse reads a declaration into name, length, precision and scale, and the
 * dictionary and ADO metadata are derived from that. Two SQL functions are registered on a
 * connection: ORA$COLUMN_SIZE answers dictionary questions about a declaration, and ORA$STORED
 * checks and converts a value as a column of that type would store it, raising ORA- errors.
 * ApplyStoreRules installs triggers that call ORA$STORED, so RegisterTypeFunctions must have run
 * before they fire; RetypeCreatedTable rebuilds a table made from a query so its columns carry
 * types those rules know.
 */
#include "sampleserver/oracle/OracleTypes.h"

#include "sampleserver/core/SqlQuote.h"
#include "sampleserver/core/SqliteRun.h"
#include "sampleserver/oracle/OracleFormats.h"
#include "sampleserver/oracle/OracleValues.h"

#include <sqlite3.h>

namespace oracle {

DeclaredType DeclaredType::parse(QStringView declared)
{
    DeclaredType t;
    // Upper-cased with blank runs made one, so "varchar2 ( 20 )" parses as "VARCHAR2(20)" does.
    const QString text = declared.toString().simplified().toUpper();
    const qsizetype open = text.indexOf(QLatin1Char('('));
    t.name = (open < 0 ? text : text.left(open)).trimmed();
    // "VARCHAR2 CHAR(20)" is VARCHAR2(20 CHAR) as SQLite keeps it (see RewriteLengthSemantics).
    bool charUnit = false;
    if (t.name.endsWith(QLatin1String(" CHAR")) || t.name.endsWith(QLatin1String(" BYTE"))) {
        charUnit = t.name.endsWith(QLatin1String(" CHAR"));
        // Removes the five characters of " CHAR" or " BYTE", leaving the bare type name.
        t.name.chop(5);
    }
    t.inCharacters = charUnit || t.name.startsWith(QLatin1Char('N'));
    QStringList sizes;
    if (open >= 0)
        sizes = text.mid(open + 1).section(QLatin1Char(')'), 0, 0).split(QLatin1Char(','));
    // The first size up to its first blank: "20 CHAR" gives 20, while a missing or non-numeric
    // size gives 0.
    const int first = sizes.value(0).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toInt();
    if (t.isCharacter()) {
        // A character type written without a size gets length 1.
        t.length = open < 0 ? 1 : first;
    } else if (t.name == QLatin1String("NUMBER") && open >= 0) {
        // NUMBER(8) gives precision 8 and scale 0; NUMBER(8,2) gives 8 and 2.
        t.precision = first;
        t.scale = sizes.size() > 1 ? sizes[1].trimmed().toInt() : 0;
    }
    return t;
}

bool DeclaredType::isCharacter() const
{
    return name == QLatin1String("CHAR") || name == QLatin1String("NCHAR") || name == QLatin1String("VARCHAR2") ||
           name == QLatin1String("NVARCHAR2") || name == QLatin1String("VARCHAR");
}

// For example VARCHAR2(10 CHAR) gives 40, NVARCHAR2(10) gives 20 and VARCHAR2(10) gives 10.
int DeclaredType::dataLength() const
{
    // The most bytes: two a character in the national character set, up to four in the database's (UTF-8).
    if (isCharacter())
        return name.startsWith(QLatin1Char('N')) ? 2 * length : inCharacters ? 4 * length : length;
    if (name == QLatin1String("DATE"))
        return 7;
    if (name.startsWith(QLatin1String("TIMESTAMP")))
        return 11;
    return 22;  // NUMBER and the rest
}

// A negative precision or scale reads as NULL in the dictionary.
QVariant DeclaredType::dataPrecision() const { return precision < 0 ? QVariant() : QVariant(precision); }
QVariant DeclaredType::dataScale() const { return scale < 0 ? QVariant() : QVariant(scale); }
int DeclaredType::charLength() const { return isCharacter() ? length : 0; }
QVariant DeclaredType::charUsed() const
{
    return isCharacter() ? QVariant(inCharacters ? QStringLiteral("C") : QStringLiteral("B")) : QVariant();
}

ado::ColumnInfo DeclaredType::columnInfo(const QString &columnName) const
{
    ado::ColumnInfo c;
    c.name = columnName;
    if (isCharacter()) {
        const bool fixed = name == QLatin1String("CHAR") || name == QLatin1String("NCHAR");
        const bool wide = name.startsWith(QLatin1Char('N'));
        c.type = fixed ? (wide ? ado::adWChar : ado::adChar) : (wide ? ado::adVarWChar : ado::adVarChar);
        c.definedSize = length;
    } else if (name == QLatin1String("DATE") || name.startsWith(QLatin1String("TIMESTAMP"))) {
        c.type = ado::adDBTimeStamp;
        c.definedSize = 16;
        c.precision = 19;
    } else {
        c.type = ado::adNumeric;
        c.definedSize = 19;
        // A negative precision is reported as 38 digits and a negative scale as 0.
        c.precision = precision < 0 ? 38 : precision;
        c.numericScale = scale < 0 ? 0 : scale;
    }
    return c;
}

namespace {

void columnSize(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // argv[0] is the declared type and argv[1] names the property wanted: TYPE, USED, LENGTH,
    // PRECISION, SCALE or CHAR.
    const DeclaredType t = DeclaredType::parse(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0]))));
    const QByteArray part = QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])));
    QVariant v;
    if (part == "TYPE" || part == "USED") {
        const QString text = part == "TYPE" ? t.name : t.charUsed().toString();
        // USED is NULL for a non-character type, whose charUsed is null and so gives empty text.
        if (part == "USED" && text.isEmpty())
            return sqlite3_result_null(ctx);
        const QByteArray u = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since u is destroyed on return.
        return sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    if (part == "LENGTH")
        v = t.dataLength();
    else if (part == "PRECISION")
        v = t.dataPrecision();
    else if (part == "SCALE")
        v = t.dataScale();
    else if (part == "CHAR")
        v = t.charLength();
    // Any other part leaves v null and so returns NULL.
    if (v.isNull())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, v.toInt());
}

QString argText(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void fail(sqlite3_context *ctx, const QString &text)
{
    const QByteArray t = text.toUtf8();
    sqlite3_result_error(ctx, t.constData(), int(t.size()));
}

bool isNumberType(const QString &name)
{
    // Matched against the whole parsed name, so "DOUBLE PRECISION" matches only with the single
    // blank that parse leaves.
    static const QStringList names = {"NUMBER", "INTEGER", "INT", "SMALLINT", "DECIMAL", "NUMERIC", "FLOAT", "REAL",
                                      "DOUBLE PRECISION", "BINARY_FLOAT", "BINARY_DOUBLE"};
    return names.contains(name);
}

// Precision and scale of a NUMBER-like type; false when it takes any number (NUMBER, FLOAT).
bool numberBounds(const QString &declared, const DeclaredType &t, int *precision, int *scale)
{
    // These integer names behave as NUMBER(38,0).
    if (t.name == QLatin1String("INTEGER") || t.name == QLatin1String("INT") || t.name == QLatin1String("SMALLINT")) {
        *precision = 38;
        *scale = 0;
        return true;
    }
    if (t.name != QLatin1String("NUMBER") && t.name != QLatin1String("DECIMAL") && t.name != QLatin1String("NUMERIC"))
        return false;
    const qsizetype open = declared.indexOf(QLatin1Char('('));
    // Unsized DECIMAL and NUMERIC mean (38,0); unsized NUMBER takes any number and returns false.
    if (open < 0)
        return t.name != QLatin1String("NUMBER") && (*precision = 38, *scale = 0, true);
    const QStringList sizes = declared.mid(open + 1).section(QLatin1Char(')'), 0, 0).split(QLatin1Char(','));
    // A "*" precision, as in NUMBER(*,2), means 38.
    const QString p = sizes.value(0).trimmed();
    *precision = p == QLatin1String("*") ? 38 : p.toInt();
    *scale = sizes.size() > 1 ? sizes[1].trimmed().toInt() : 0;
    // NUMBER(0) or a non-numeric precision gives 0 and so no bounds.
    return *precision > 0;
}

void stored(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The arguments are the value, the declared type, then owner, table and column, which appear
    // only in the ORA-12899 text.
    sqlite3_value *v = argv[0];
    const int type = sqlite3_value_type(v);
    // The empty string is stored as NULL, as Oracle does.
    if (type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(v) == 0))
        return sqlite3_result_null(ctx);
    const QString declared = argText(argv[1]).toUpper();
    const DeclaredType t = DeclaredType::parse(declared);
    auto column = [&] {
        return QStringLiteral("\"%1\".\"%2\".\"%3\"").arg(argText(argv[2]), argText(argv[3]), argText(argv[4]));
    };
    QDateTime when;
    if (isNumberType(t.name)) {
        embedded::Decimal n, r;
        // A value DateOf reads as a date is refused before any number conversion is tried.
        if (DateOf(v, &when))
            return fail(ctx, QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER got DATE"));
        if (!NumberOf(v, &n))
            return fail(ctx, type == SQLITE_FLOAT || type == SQLITE_INTEGER ? QStringLiteral("ORA-01426: numeric overflow")
                                                                              : QStringLiteral("ORA-01722: invalid number"));
        int precision = 0, scale = 0;
        if (!numberBounds(declared, t, &precision, &scale))
            return ResultNumber(ctx, n);
        // The value is rounded to the column's scale first, and any failure to round is reported
        // as ORA-01438.
        if (!RoundNumber(n, scale, false, &r))
            return fail(ctx, QStringLiteral("ORA-01438: value larger than specified precision allowed for this column"));
        // The digits the value needs at the column's scale.
        const int needed = scale >= 0 ? (r.isZero() ? 0 : qMax(r.scale(), scale) - r.scale() + r.precision()) : r.integerDigits() + scale;
        // Zero always fits, whatever the precision.
        if (needed > precision && !r.isZero())
            return fail(ctx, QStringLiteral("ORA-01438: value larger than specified precision allowed for this column"));
        return ResultNumber(ctx, r);
    }
    if (t.isCharacter()) {
        // Numbers, and any text that IsNumberKey accepts, are written by NumberValueText; when
        // that gives nothing, the value's own text is used.
        QString text = type == SQLITE_TEXT && !IsNumberKey(v) ? argText(v) : NumberValueText(v);
        if (text.isEmpty())
            text = argText(v);
        // VARCHAR2(n) counts bytes unless it says CHAR; the national types count characters.
        const qsizetype actual = t.inCharacters ? text.toUcs4().size() : text.toUtf8().size();
        if (actual > t.length)
            return fail(ctx, QStringLiteral("ORA-12899: value too large for column %1 (actual: %2, maximum: %3)")
                                 .arg(column()).arg(actual).arg(t.length));
        if (t.name == QLatin1String("CHAR") || t.name == QLatin1String("NCHAR"))
            text += QString(t.length - actual, QLatin1Char(' '));
        const QByteArray u = text.toUtf8();
        return sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    if (t.name == QLatin1String("DATE")) {
        // A value that DateOf already reads as a date is stored unchanged.
        if (DateOf(v, &when))
            return sqlite3_result_value(ctx, v);
        if (type != SQLITE_TEXT || IsNumberKey(v))
            return fail(ctx, QStringLiteral("ORA-00932: inconsistent datatypes: expected DATE got NUMBER"));
        // Text as the session's date format reads it (DD-MON-RR), or an ISO date.
        const QString text = argText(v).trimmed();
        QString error;
        // The formats are tried in turn; when all three fail, the error returned is the one the
        // last attempt left.
        if (!ParseDate(text, QStringLiteral("YYYY-MM-DD"), &when, &error) &&
            !ParseDate(text, QStringLiteral("YYYY-MM-DD HH24:MI:SS"), &when, &error) &&
            !ParseDate(text, QStringLiteral("DD-MON-RR"), &when, &error))
            return fail(ctx, error);
        // The parsed date is stored in DateText's form, whichever format it came in.
        const QByteArray u = DateText(when).toUtf8();
        return sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    // Columns of any other type keep the value exactly as written.
    sqlite3_result_value(ctx, v);
}

// Only columns for which this returns true get a term in the store triggers.
bool needsRule(const DeclaredType &t)
{
    return isNumberType(t.name) || t.isCharacter() || t.name == QLatin1String("DATE");
}

} // namespace

bool RegisterTypeFunctions(sqlite3 *db)
{
    // Both functions return true only when both registrations succeed; they are marked
    // deterministic, since the result depends only on the arguments.
    return sqlite3_create_function(db, "ORA$COLUMN_SIZE", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, columnSize,
                                   nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(db, "ORA$STORED", 5, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, stored, nullptr,
                                   nullptr) == SQLITE_OK;
}

QString RetypeCreatedTable(sqlite3 *db, const QString &schema, const QString &table, const QString &query)
{
    using embedded::sqlIdent;
    const QByteArray q = query.toUtf8();
    sqlite3_stmt *st = nullptr;
    // The query is only prepared, never stepped, to read each result column's declared type; a
    // query that does not prepare leaves the table as it is, with no error.
    if (sqlite3_prepare_v2(db, q.constData(), int(q.size()), &st, nullptr) != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return {};  // the table stands as SQLite made it
    }
    QStringList declared;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        // An expression column has no declared type and yields "".
        const char *d = sqlite3_column_decltype(st, i);
        declared << QString::fromUtf8(d ? d : "");
    }
    sqlite3_finalize(st);
    const QString full = sqlIdent(schema) + QLatin1Char('.') + sqlIdent(table);
    QList<QVariantList> columns;
    QString err = embedded::Run(db, QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2) ORDER BY cid"), {table, schema}, &columns);
    // A column count that differs from the query's also leaves the table unchanged, returning the
    // empty err.
    if (!err.isEmpty() || columns.size() != declared.size())
        return err;
    QStringList defs;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString name = columns[i].value(0).toString();
        QString type = declared[i];
        // A column with no declared type, or one the store rules do not know, takes its type from
        // its stored values.
        if (type.isEmpty() || !(isNumberType(DeclaredType::parse(type).name) || DeclaredType::parse(type).isCharacter() ||
                                DeclaredType::parse(type).name == QLatin1String("DATE"))) {
            // Computed: by what its values are.
            QList<QVariantList> kinds;
            // This counts numbers (integers, reals, and text whose first character has code 1),
            // other texts, texts shaped as YYYY-MM-DD HH:MM:SS, and the longest value in bytes.
            err = embedded::Run(db, QStringLiteral("SELECT SUM(typeof(%1) IN ('integer', 'real') OR (typeof(%1) = 'text' AND unicode(%1) = 1)), "
                                                   "SUM(typeof(%1) = 'text' AND unicode(%1) <> 1), "
                                                   "SUM(typeof(%1) = 'text' AND length(%1) = 19 AND %1 GLOB "
                                                   "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'), "
                                                   "MAX(length(CAST(%1 AS BLOB))) FROM %2").arg(sqlIdent(name), full),
                                {}, &kinds);
            if (!err.isEmpty())
                return err;
            const QVariantList k = kinds.value(0);
            const qint64 numbers = k.value(0).toLongLong(), texts = k.value(1).toLongLong(), dates = k.value(2).toLongLong();
            // When every text is date-shaped and there are no numbers, the type is DATE. Any other
            // text gives VARCHAR2 of the longest byte length, at least 1. No text at all, even in
            // an empty table, gives NUMBER.
            type = texts > 0 && dates == texts && numbers == 0 ? QStringLiteral("DATE")
                 : texts > 0 ? QStringLiteral("VARCHAR2(%1)").arg(qMax<qint64>(1, k.value(3).toLongLong()))
                 : QStringLiteral("NUMBER");
        }
        // CHAR columns compare with RTRIM, so the blanks that padding adds do not change
        // comparisons.
        defs << sqlIdent(name) + QLatin1Char(' ') + type +
                    (DeclaredType::parse(type).name == QLatin1String("CHAR") ? QStringLiteral(" COLLATE RTRIM") : QString());
    }
    const QString made = QStringLiteral("TALVO$RETYPE");
    // The new table is built beside the old one, filled, then put in its place by a drop and a
    // rename. Each step runs only if the one before succeeded. INSERT ... SELECT * works because
    // defs follow the cid order of the old columns.
    err = embedded::Run(db, QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(sqlIdent(schema), sqlIdent(made), defs.join(QStringLiteral(", "))));
    if (err.isEmpty())
        err = embedded::Run(db, QStringLiteral("INSERT INTO %1.%2 SELECT * FROM %3").arg(sqlIdent(schema), sqlIdent(made), full));
    if (err.isEmpty())
        err = embedded::Run(db, QStringLiteral("DROP TABLE %1").arg(full));
    if (err.isEmpty())
        err = embedded::Run(db, QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3").arg(sqlIdent(schema), sqlIdent(made), sqlIdent(table)));
    return err;
}

QString ApplyStoreRules(sqlite3 *db, const QString &schema, const QString &owner, const QString &table)
{
    using embedded::sqlIdent;
    using embedded::sqlString;
    QList<QVariantList> columns;
    QString err = embedded::Run(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?1, ?2)"), {table, schema}, &columns);
    const QString insertName = QStringLiteral("TALVO$STORE$I$") + table;
    const QString updateName = QStringLiteral("TALVO$STORE$U$") + table;
    // Both triggers are dropped before any are made, so running this again replaces them, and a
    // table left with no typed columns keeps none.
    for (const QString &name : {insertName, updateName})
        if (err.isEmpty())
            err = embedded::Run(db, QStringLiteral("DROP TRIGGER IF EXISTS %1.%2").arg(sqlIdent(schema), sqlIdent(name)), {});
    QStringList changed, sets;
    for (const QVariantList &c : columns) {
        const QString name = c.value(0).toString();
        const QString declared = c.value(1).toString();
        if (!needsRule(DeclaredType::parse(declared)))
            continue;
        const QString call = QStringLiteral("ORA$STORED(NEW.%1, %2, %3, %4, %5)")
                                 .arg(sqlIdent(name), sqlString(declared), sqlString(owner), sqlString(table), sqlString(name));
        // Compared byte for byte: a CHAR column compares blank-padded, which would hide the padding to add.
        changed << QStringLiteral("NEW.%1 IS NOT %2 COLLATE BINARY").arg(sqlIdent(name), call);
        sets << QStringLiteral("%1 = %2").arg(sqlIdent(name), call);
    }
    if (!err.isEmpty() || sets.isEmpty())
        return err;
    // Kept after the row is written, by its rowid: SQLite lets no trigger change the row it is writing.
    const QString body = QStringLiteral(" FOR EACH ROW WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
                             .arg(changed.join(QStringLiteral(" OR ")), sqlIdent(table), sets.join(QStringLiteral(", ")));
    // Inserts and updates share the same condition and body.
    err = embedded::Run(db, QStringLiteral("CREATE TRIGGER %1.%2 AFTER INSERT ON %3").arg(sqlIdent(schema), sqlIdent(insertName), sqlIdent(table)) + body, {});
    if (err.isEmpty())
        err = embedded::Run(db, QStringLiteral("CREATE TRIGGER %1.%2 AFTER UPDATE ON %3").arg(sqlIdent(schema), sqlIdent(updateName), sqlIdent(table)) + body, {});
    return err;
}

} // namespace oracle
