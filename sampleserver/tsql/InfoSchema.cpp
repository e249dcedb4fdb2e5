/*
 * Builds SQLite SELECT text that emulates the INFORMATION_SCHEMA views TABLES, VIEWS, COLUMNS,
 * ROUTINES and PARAMETERS. The data comes from the sysobjects, syscolumns, sysusers and
 * syscomments catalogue tables of one schema. informationSchemaQuery picks the view by its
 * upper-cased name, prefixes the catalogue tables unless the schema is main, and splices in shared
 * fragments: an owner subquery, the first text chunk of a module, and the type columns from
 * typeColumns. typeColumns in turn uses typeNameSql to turn xtype codes into type names. Nothing
 * runs here; only SQL text is returned.
 */
#include "sampleserver/tsql/InfoSchema.h"
#include "sampleserver/core/SqlTypes.h"
#include "sampleserver/tsql/TsqlParser.h"

#include <QStringList>

namespace embedded {

namespace {

// CASE over syscolumns.xtype giving the type's name.
QString typeNameSql(const QString &c)
{
    // Each base in this array becomes one WHEN arm of the CASE; an xtype that matches none of them
    // yields NULL. Codes and names come from TType, so a base reaches these views only if it is
    // listed here.
    static const TBase bases[] = {
        TBase::Bit, TBase::TinyInt, TBase::SmallInt, TBase::Int, TBase::BigInt, TBase::Decimal, TBase::Numeric,
        TBase::Money, TBase::SmallMoney, TBase::Float, TBase::Real, TBase::DateTime, TBase::SmallDateTime,
        TBase::Char, TBase::VarChar, TBase::Text, TBase::NChar, TBase::NVarChar, TBase::NText, TBase::Binary,
        TBase::VarBinary, TBase::Image, TBase::UniqueIdentifier, TBase::SqlVariant, TBase::Timestamp,
    };
    // c is pasted in as raw SQL text: the alias of a syscolumns row, not a quoted identifier.
    QString sql = QStringLiteral("CASE %1.xtype").arg(c);
    for (TBase b : bases) {
        const TType t = TType::of(b);
        // Each arm has the form " WHEN <xtype> THEN '<typeName>'", with the name as an SQL string
        // literal.
        sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(t.xtype()).arg(t.typeName());
    }
    return sql + QStringLiteral(" END");
}

// The type columns COLUMNS and PARAMETERS share, in their documented order from DATA_TYPE on, for syscolumns c.
QString typeColumns(bool withDomain)
{
    // For codes 239 and 231 the stored byte length is halved, so a length of 20 reports 10; the
    // large-value codes report fixed maxima; any other code gives NULL.
    const QString charLen = QStringLiteral(
        "CASE WHEN c.xtype IN (175, 167, 173, 165) THEN c.length WHEN c.xtype IN (239, 231) THEN c.length / 2 "
        "WHEN c.xtype IN (35, 34) THEN 2147483647 WHEN c.xtype = 99 THEN 1073741823 END");
    // Same code groups as charLen, but the byte length is not divided, so a length of 20 reports
    // 20 for every listed code.
    const QString octetLen = QStringLiteral(
        "CASE WHEN c.xtype IN (175, 167, 173, 165, 239, 231) THEN c.length WHEN c.xtype IN (35, 34) THEN 2147483647 "
        "WHEN c.xtype = 99 THEN 2147483646 END");
    // Reused as the condition for COLLATION_NAME, so only these codes report c.collation and all
    // others get NULL.
    const QString text = QStringLiteral("c.xtype IN (175, 167, 35, 239, 231, 99)");
    // Both views start with DATA_TYPE and the two lengths; withDomain decides the order of the
    // fragments appended after them.
    QStringList cols = {
        typeNameSql(QStringLiteral("c")) + QStringLiteral(" AS DATA_TYPE"),
        charLen + QStringLiteral(" AS CHARACTER_MAXIMUM_LENGTH"),
        octetLen + QStringLiteral(" AS CHARACTER_OCTET_LENGTH"),
    };
    const QString charset = QStringLiteral(
        "NULL AS CHARACTER_SET_CATALOG, NULL AS CHARACTER_SET_SCHEMA, "
        "CASE WHEN c.xtype IN (175, 167, 35) THEN 'iso_1' WHEN c.xtype IN (239, 231, 99) THEN 'UNICODE' END "
        "AS CHARACTER_SET_NAME");
    const QString collation = QStringLiteral(
        "NULL AS COLLATION_CATALOG, NULL AS COLLATION_SCHEMA, CASE WHEN %1 THEN c.collation END AS COLLATION_NAME")
                                  .arg(text);
    // Precision is fixed per code, except two codes that read c.xprec and c.xscale; the radix is
    // 10 or 2; codes not listed get NULL in all four columns.
    const QString numeric = QStringLiteral(
        "CASE c.xtype WHEN 48 THEN 3 WHEN 52 THEN 5 WHEN 56 THEN 10 WHEN 127 THEN 19 WHEN 106 THEN c.xprec "
        "WHEN 108 THEN c.xprec WHEN 60 THEN 19 WHEN 122 THEN 10 WHEN 62 THEN 53 WHEN 59 THEN 24 WHEN 104 THEN 1 END "
        "AS NUMERIC_PRECISION, "
        "CASE WHEN c.xtype IN (48, 52, 56, 127, 106, 108, 60, 122, 104) THEN 10 WHEN c.xtype IN (62, 59) THEN 2 END "
        "AS NUMERIC_PRECISION_RADIX, "
        "CASE WHEN c.xtype IN (48, 52, 56, 127, 104) THEN 0 WHEN c.xtype IN (106, 108) THEN c.xscale "
        "WHEN c.xtype IN (60, 122) THEN 4 END AS NUMERIC_SCALE, "
        "CASE c.xtype WHEN 61 THEN 3 WHEN 58 THEN 0 END AS DATETIME_PRECISION");
    // Each fragment is shared between the two views, so a column moved inside a fragment moves in
    // both views.
    if (withDomain) {
        // COLUMNS: character set before collation, then the domain.
        cols << numeric << charset << collation
             << QStringLiteral("NULL AS DOMAIN_CATALOG, NULL AS DOMAIN_SCHEMA, NULL AS DOMAIN_NAME");
    } else {
        // PARAMETERS: collation before character set, then interval and user type.
        cols << collation << charset << numeric
             << QStringLiteral("NULL AS INTERVAL_TYPE, NULL AS INTERVAL_PRECISION, "
                               "NULL AS USER_DEFINED_TYPE_CATALOG, NULL AS USER_DEFINED_TYPE_SCHEMA, "
                               "NULL AS USER_DEFINED_TYPE_NAME, NULL AS SCOPE_CATALOG, NULL AS SCOPE_SCHEMA, "
                               "NULL AS SCOPE_NAME");
    }
    // A plain comma list with no leading or trailing comma; callers paste it directly after a
    // column that is followed by a comma.
    return cols.join(QStringLiteral(", "));
}

} // namespace

// The view name is matched in any letter case; an unknown name returns an empty QString, which the
// caller must check for.
QString informationSchemaQuery(const QString &viewIn, const QString &schema, const QString &catalogSql)
{
    const QString view = viewIn.toUpper();
    // Schema main needs no prefix; any other schema becomes sqlIdent(schema) followed by a dot, in
    // front of every catalogue table name.
    const QString p = schema == QLatin1String("main") ? QString() : sqlIdent(schema) + QLatin1Char('.');
    const QString objects = p + QStringLiteral("sysobjects");
    // The owner is the sysusers name for o.uid, falling back to dbo when no row matches or the
    // name is NULL.
    const QString owner = QStringLiteral("coalesce((SELECT u.name FROM %1sysusers AS u WHERE u.uid = o.uid), 'dbo')")
                              .arg(p);
    // The first chunk of a module's text: only rows numbered 0 or 1, ordered by number and then
    // colid, cut to 4000 characters, NULL when there is none.
    const QString firstText = QStringLiteral("(SELECT substr(m.text, 1, 4000) FROM %1syscomments AS m WHERE m.id = o.id "
                                             "AND m.number IN (0, 1) ORDER BY m.number, m.colid LIMIT 1)")
                                  .arg(p);
    // Rows of xtype U and V only; V reports VIEW and U reports BASE TABLE.
    if (view == QLatin1String("TABLES")) {
        return QStringLiteral("SELECT %1 AS TABLE_CATALOG, %2 AS TABLE_SCHEMA, o.name AS TABLE_NAME, "
                              "CASE o.xtype WHEN 'V' THEN 'VIEW' ELSE 'BASE TABLE' END AS TABLE_TYPE "
                              "FROM %3 AS o WHERE o.xtype IN ('U', 'V')")
            .arg(catalogSql, owner, objects);
    }
    if (view == QLatin1String("VIEWS")) {
        // CHECK_OPTION is CASCADE when the first text chunk contains WITH CHECK OPTION in any
        // letter case; IS_UPDATABLE is always NO.
        return QStringLiteral("SELECT %1 AS TABLE_CATALOG, %2 AS TABLE_SCHEMA, o.name AS TABLE_NAME, "
                              "%3 AS VIEW_DEFINITION, "
                              "CASE WHEN instr(upper(%3), 'WITH CHECK OPTION') > 0 THEN 'CASCADE' ELSE 'NONE' END "
                              "AS CHECK_OPTION, 'NO' AS IS_UPDATABLE FROM %4 AS o WHERE o.xtype = 'V'")
            .arg(catalogSql, owner, firstText, objects);
    }
    if (view == QLatin1String("COLUMNS")) {
        // Only syscolumns rows with number 0 count; COLUMN_DEFAULT is the first syscomments text
        // of c.cdefault, and NULL when cdefault is 0.
        return QStringLiteral("SELECT %1 AS TABLE_CATALOG, %2 AS TABLE_SCHEMA, o.name AS TABLE_NAME, "
                              "c.name AS COLUMN_NAME, c.colid AS ORDINAL_POSITION, "
                              "(SELECT d.text FROM %3syscomments AS d WHERE d.id = c.cdefault AND c.cdefault <> 0 "
                              "ORDER BY d.colid LIMIT 1) AS COLUMN_DEFAULT, "
                              "CASE WHEN c.isnullable = 1 THEN 'YES' ELSE 'NO' END AS IS_NULLABLE, %4 "
                              "FROM %5 AS o JOIN %3syscolumns AS c ON c.id = o.id "
                              "WHERE o.xtype IN ('U', 'V') AND c.number = 0")
            .arg(catalogSql, owner, p, typeColumns(true), objects);
    }
    if (view == QLatin1String("ROUTINES")) {
        // Filled into DATA_TYPE: TABLE for xtypes IF and TF, NULL for procedures and scalar
        // functions.
        const QString fnType = QStringLiteral("CASE WHEN o.xtype IN ('IF', 'TF') THEN 'TABLE' END");
        // Most columns are constant NULLs. Procedures are told apart from functions by xtype P,
        // and both date columns report o.crdate.
        return QStringLiteral(
                   "SELECT %1 AS SPECIFIC_CATALOG, %2 AS SPECIFIC_SCHEMA, o.name AS SPECIFIC_NAME, "
                   "%1 AS ROUTINE_CATALOG, %2 AS ROUTINE_SCHEMA, o.name AS ROUTINE_NAME, "
                   "CASE o.xtype WHEN 'P' THEN 'PROCEDURE' ELSE 'FUNCTION' END AS ROUTINE_TYPE, "
                   "NULL AS MODULE_CATALOG, NULL AS MODULE_SCHEMA, NULL AS MODULE_NAME, NULL AS UDT_CATALOG, "
                   "NULL AS UDT_SCHEMA, NULL AS UDT_NAME, %3 AS DATA_TYPE, NULL AS CHARACTER_MAXIMUM_LENGTH, "
                   "NULL AS CHARACTER_OCTET_LENGTH, NULL AS COLLATION_CATALOG, NULL AS COLLATION_SCHEMA, "
                   "NULL AS COLLATION_NAME, NULL AS CHARACTER_SET_CATALOG, NULL AS CHARACTER_SET_SCHEMA, "
                   "NULL AS CHARACTER_SET_NAME, NULL AS NUMERIC_PRECISION, NULL AS NUMERIC_PRECISION_RADIX, "
                   "NULL AS NUMERIC_SCALE, NULL AS DATETIME_PRECISION, NULL AS INTERVAL_TYPE, "
                   "NULL AS INTERVAL_PRECISION, NULL AS TYPE_UDT_CATALOG, NULL AS TYPE_UDT_SCHEMA, "
                   "NULL AS TYPE_UDT_NAME, NULL AS SCOPE_CATALOG, NULL AS SCOPE_SCHEMA, NULL AS SCOPE_NAME, "
                   "NULL AS MAXIMUM_CARDINALITY, NULL AS DTD_IDENTIFIER, 'SQL' AS ROUTINE_BODY, "
                   "%4 AS ROUTINE_DEFINITION, NULL AS EXTERNAL_NAME, NULL AS EXTERNAL_LANGUAGE, "
                   "NULL AS PARAMETER_STYLE, 'NO' AS IS_DETERMINISTIC, "
                   "CASE o.xtype WHEN 'P' THEN 'MODIFIES' ELSE 'READS' END AS SQL_DATA_ACCESS, "
                   "CASE o.xtype WHEN 'P' THEN NULL ELSE 'YES' END AS IS_NULL_CALL, NULL AS SQL_PATH, "
                   "'YES' AS SCHEMA_LEVEL_ROUTINE, CASE o.xtype WHEN 'P' THEN -1 ELSE 0 END AS MAX_DYNAMIC_RESULT_SETS, "
                   "'NO' AS IS_USER_DEFINED_CAST, 'NO' AS IS_IMPLICITLY_INVOCABLE, o.crdate AS CREATED, "
                   "o.crdate AS LAST_ALTERED FROM %5 AS o WHERE o.xtype IN ('P', 'FN', 'IF', 'TF')")
            .arg(catalogSql, owner, fnType, firstText, objects);
    }
    if (view == QLatin1String("PARAMETERS")) {
        // Parameters are the syscolumns rows of a routine whose name starts with @; isoutparam 1
        // gives INOUT and anything else gives IN.
        return QStringLiteral("SELECT %1 AS SPECIFIC_CATALOG, %2 AS SPECIFIC_SCHEMA, o.name AS SPECIFIC_NAME, "
                              "c.colid AS ORDINAL_POSITION, "
                              "CASE WHEN c.isoutparam = 1 THEN 'INOUT' ELSE 'IN' END AS PARAMETER_MODE, "
                              "'NO' AS IS_RESULT, 'NO' AS AS_LOCATOR, c.name AS PARAMETER_NAME, %3 "
                              "FROM %4 AS o JOIN %5syscolumns AS c ON c.id = o.id "
                              "WHERE o.xtype IN ('P', 'FN', 'IF', 'TF') AND c.name LIKE '@%'")
            .arg(catalogSql, owner, typeColumns(false), objects, p);
    }
    // Empty for any other view name.
    return QString();
}

} // namespace embedded
