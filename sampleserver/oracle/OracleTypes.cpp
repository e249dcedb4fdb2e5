#include "sampleserver/oracle/OracleTypes.h"

#include <sqlite3.h>

namespace oracle {

DeclaredType DeclaredType::parse(QStringView declared)
{
    DeclaredType t;
    const QString text = declared.toString().simplified().toUpper();
    const qsizetype open = text.indexOf(QLatin1Char('('));
    t.name = (open < 0 ? text : text.left(open)).trimmed();
    QStringList sizes;
    if (open >= 0)
        sizes = text.mid(open + 1).section(QLatin1Char(')'), 0, 0).split(QLatin1Char(','));
    // "VARCHAR2(20 CHAR)" counts characters either way.
    const int first = sizes.value(0).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toInt();
    if (t.isCharacter()) {
        t.length = open < 0 ? 1 : first;
    } else if (t.name == QLatin1String("NUMBER") && open >= 0) {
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

int DeclaredType::dataLength() const
{
    if (isCharacter())
        return name.startsWith(QLatin1Char('N')) ? 2 * length : length;
    if (name == QLatin1String("DATE"))
        return 7;
    if (name.startsWith(QLatin1String("TIMESTAMP")))
        return 11;
    return 22;  // NUMBER and the rest
}

QVariant DeclaredType::dataPrecision() const { return precision < 0 ? QVariant() : QVariant(precision); }
QVariant DeclaredType::dataScale() const { return scale < 0 ? QVariant() : QVariant(scale); }
int DeclaredType::charLength() const { return isCharacter() ? length : 0; }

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
        c.precision = precision < 0 ? 38 : precision;
        c.numericScale = scale < 0 ? 0 : scale;
    }
    return c;
}

namespace {

void columnSize(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const DeclaredType t = DeclaredType::parse(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0]))));
    const QByteArray part = QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])));
    QVariant v;
    if (part == "LENGTH")
        v = t.dataLength();
    else if (part == "PRECISION")
        v = t.dataPrecision();
    else if (part == "SCALE")
        v = t.dataScale();
    else if (part == "CHAR")
        v = t.charLength();
    if (v.isNull())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, v.toInt());
}

} // namespace

bool RegisterTypeFunctions(sqlite3 *db)
{
    return sqlite3_create_function(db, "ORA$COLUMN_SIZE", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, columnSize,
                                   nullptr, nullptr) == SQLITE_OK;
}

} // namespace oracle
