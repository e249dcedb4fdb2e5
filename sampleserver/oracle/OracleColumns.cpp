#include "sampleserver/oracle/OracleColumns.h"
#include "sampleserver/oracle/OracleTypes.h"
#include "sampleserver/core/SqlQuote.h"
#include "sampleserver/core/SqliteRun.h"

#include <QHash>

namespace oracle {

namespace {

// Whether every value a column of this type holds is text, a date, a 64-bit integer or a number of at most 15
// significant digits.
bool isNarrow(const QString &declared)
{
    const DeclaredType t = DeclaredType::parse(declared);
    if (t.isCharacter() || t.name == QLatin1String("DATE"))
        return true;
    if (t.name != QLatin1String("NUMBER") && t.name != QLatin1String("DECIMAL") && t.name != QLatin1String("NUMERIC"))
        return false;
    if (t.precision < 0)
        return false;
    // Above 15 digits only integers of up to 18 digits pass. NUMBER(15,4) and NUMBER(18) are
    // narrow, NUMBER(16,2) is not, and neither is any type whose precision is below zero.
    return t.precision <= 15 || (t.scale == 0 && t.precision <= 18);
}

bool isNumber(const QString &declared)
{
    static const QStringList names = {"NUMBER", "INTEGER", "INT", "SMALLINT", "DECIMAL", "NUMERIC", "FLOAT", "REAL",
                                      "DOUBLE PRECISION"};
    return names.contains(DeclaredType::parse(declared).name);
}

} // namespace

const QSet<QString> &NarrowColumns::names(sqlite3 *db, const QStringList &schemas)
{
    QList<qint64> versions;
    for (const QString &schema : schemas) {
        QList<QVariantList> rows;
        embedded::Run(db, QStringLiteral("PRAGMA %1.schema_version").arg(embedded::sqlIdent(schema)), {}, &rows);
        versions << rows.value(0).value(0).toLongLong();
    }
    if (versions == m_versions)
        return m_names;
    QHash<QString, bool> narrow, number;
    for (const QString &schema : schemas) {
        QList<QVariantList> rows;
        embedded::Run(db, QStringLiteral("SELECT p.name, p.type FROM %1.sqlite_schema m, pragma_table_info(m.name, ?1) p "
                                         "WHERE m.type IN ('table', 'view')").arg(embedded::sqlIdent(schema)),
                      {schema}, &rows);
        for (const QVariantList &r : rows) {
            const QString name = r.value(0).toString();
            // Each name starts as true and is ANDed with every column of that name in every table,
            // view and schema. One wide column anywhere removes the name.
            narrow[name] = narrow.value(name, true) && isNarrow(r.value(1).toString());
            number[name] = number.value(name, true) && isNumber(r.value(1).toString());
        }
    }
    m_names.clear();
    for (auto it = narrow.cbegin(); it != narrow.cend(); ++it)
        if (it.value())
            m_names.insert(it.key());
    m_numbers.clear();
    for (auto it = number.cbegin(); it != number.cend(); ++it)
        if (it.value())
            m_numbers.insert(it.key());
    // The versions are stored only after both sets are rebuilt, so a later call's early return
    // always sees sets that match them.
    m_versions = versions;
    return m_names;
}

} // namespace oracle
