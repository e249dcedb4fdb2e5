// The system procedures the workbench calls: sp_helptext, sp_helpindex, sp_depends, sp_rename, sp_MStablerefs,
// sp_MSobjectprivs, sp_columns and sp_executesql. Their results have the columns, in the order, that SQL Server
// documents. Arguments arrive as bound values, never pasted into SQL.
#include "sampleserver/tsql/Catalog.h"
#include "sampleserver/tsql/Interpreter.h"
#include "sampleserver/core/SqliteUtil.h"

namespace embedded {

namespace {

[[noreturn]] void fail(const QString &msg) { throw SqlError{msg, 0}; }

// The value of a parameter given by position or by name; null when left out.
QVariant param(const QList<SysArg> &args, int position, const char *name, bool *given = nullptr)
{
    // Named arguments are searched first, compared exactly against the lowercased parameter name,
    // so a name in args only matches if it is already lowercase. A named match wins even when a
    // positional argument also sits at the same position. An argument passed as DEFAULT counts as
    // not given and yields null.
    const QString n = QString::fromLatin1(name).toLower();
    for (const auto &a : args) {
        if (!a.name.isEmpty() && a.name == n) {
            if (given)
                *given = !a.isDefault;
            return a.isDefault ? QVariant() : a.value;
        }
    }
    // The positional scan stops at the first named argument, so only the leading unnamed arguments
    // have positions. For example, in sp_rename 'a', @newname = 'b', position 1 is not found here
    // and is only resolved by the named search above.
    int pos = 0;
    for (const auto &a : args) {
        if (!a.name.isEmpty())
            break;
        if (pos == position) {
            if (given)
                *given = !a.isDefault;
            return a.isDefault ? QVariant() : a.value;
        }
        ++pos;
    }
    // When the parameter is absent both by name and by position, the result is a null QVariant and
    // *given is false.
    if (given)
        *given = false;
    return QVariant();
}

// Each named argument must appear exactly in names, which therefore holds lowercase '@' names.
// Unnamed arguments are only counted. More of them than there are declared parameters is an error:
// four positional arguments to sp_rename fail, because it declares three.
void checkParams(const QList<SysArg> &args, const QString &proc, const QStringList &names)
{
    int positional = 0;
    for (const auto &a : args) {
        if (a.name.isEmpty()) {
            ++positional;
            continue;
        }
        if (!names.contains(a.name))
            fail(QStringLiteral("'%1' is not a parameter for procedure '%2'.").arg(a.name, proc));
    }
    if (positional > names.size())
        fail(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(proc));
}

// Fails in three cases: the argument is missing, it is passed as DEFAULT, or it holds a SQL null.
// Otherwise the argument's text form is returned, so callers always get a usable name.
QString required(const QList<SysArg> &args, int pos, const char *name, const QString &proc)
{
    bool given = false;
    const QVariant v = param(args, pos, name, &given);
    if (!given || isNullValue(v))
        fail(QStringLiteral("Procedure '%1' expects parameter '%2', which was not supplied.").arg(proc, QLatin1String(name)));
    return valueText(v);
}

// The nvarchar(128) type used for every name column in these result sets.
TType sysname() { return TType::of(TBase::NVarChar, 128); }

// Rejects both an unknown name and an object whose id is negative. Callers that pass the result on
// to catalog queries therefore only ever see non-negative ids.
ObjectRow objectOrFail(Session &s, const QString &name)
{
    const ObjectRow o = s.findObject(name);
    if (!o.valid() || o.id < 0)
        fail(QStringLiteral("The object '%1' does not exist in database '%2' or is invalid for this operation.")
                 .arg(name, s.currentDatabase()));
    return o;
}

void spHelpText(Interpreter &in, const QList<SysArg> &args)
{
    checkParams(args, QStringLiteral("sp_helptext"), {QStringLiteral("@objname"), QStringLiteral("@columnname")});
    Session &s = in.session();
    const QString name = required(args, 0, "@objname", QStringLiteral("sp_helptext"));
    // Uses findObject directly rather than objectOrFail. A negative id is not rejected here, and a
    // missing object gets a message without the "invalid for this operation" wording.
    const ObjectRow o = s.findObject(name);
    if (!o.valid())
        fail(QStringLiteral("The object '%1' does not exist in database '%2'.").arg(name, s.currentDatabase()));
    // Tables, system tables and primary key, unique and foreign key constraints have no module
    // text, so they fail before the text lookup.
    if (o.xtype == QLatin1String("U") || o.xtype == QLatin1String("S") || o.xtype == QLatin1String("PK") ||
        o.xtype == QLatin1String("UQ") || o.xtype == QLatin1String("F"))
        fail(QStringLiteral("There is no text for object '%1'.").arg(name));
    const QString text = catalog::moduleText(s, o.id);
    QList<QVariantList> rows;
    // Emits one row per source line, keeping the trailing newline in the row. A line longer than
    // 255 characters is cut into 255-character rows. For example, a 600-character line becomes
    // rows of 255, 255 and 90 characters. Text that ends in a newline adds no trailing empty row,
    // because start then equals the text size. Empty text gives a result with no rows.
    int start = 0;
    while (start < text.size()) {
        int nl = text.indexOf(QLatin1Char('\n'), start);
        const int end = nl < 0 ? int(text.size()) : nl + 1;
        QString line = text.mid(start, end - start);
        while (line.size() > 255) {
            rows.append({QVariant(line.left(255))});
            line = line.mid(255);
        }
        rows.append({QVariant(line)});
        start = end;
    }
    in.addResult({QStringLiteral("Text")}, {TType::of(TBase::NVarChar, 255)}, rows);
}

void spHelpIndex(Interpreter &in, const QList<SysArg> &args)
{
    checkParams(args, QStringLiteral("sp_helpindex"), {QStringLiteral("@objname")});
    Session &s = in.session();
    const QString name = required(args, 0, "@objname", QStringLiteral("sp_helpindex"));
    const ObjectRow o = objectOrFail(s, name);
    // Only tables, views and system tables have indexes to list; any other object type gets the
    // same error as a missing object.
    if (o.xtype != QLatin1String("U") && o.xtype != QLatin1String("V") && o.xtype != QLatin1String("S"))
        fail(QStringLiteral("The object '%1' does not exist in database '%2' or is invalid for this operation.")
                 .arg(name, s.currentDatabase()));
    // Only indid values from 1 to 250 are listed. Rows are sorted by name with the TSQL collation
    // registered on the connection, which makes the order case-insensitive.
    const auto idx = s.query(QStringLiteral("SELECT indid, name, status FROM sysindexes WHERE id = ? AND indid BETWEEN 1 "
                                            "AND 250 ORDER BY name COLLATE TSQL"),
                             {o.id});
    // With no indexes, only an informational message is sent and no result set is produced.
    if (idx.isEmpty()) {
        in.message(QStringLiteral("The object does not have any indexes."));
        return;
    }
    QList<QVariantList> rows;
    for (const auto &r : idx) {
        const int indid = r[0].toInt();
        const int status = r[2].toInt();
        // The description is built from indid and the status bits. indid 1 or bit 16 gives
        // clustered; bit 2 adds unique, bit 2048 adds primary key and bit 4096 adds unique key.
        // For example, indid 2 with status 2050 gives "nonclustered, unique, primary key located
        // on PRIMARY".
        QString desc = (indid == 1 || (status & 16)) ? QStringLiteral("clustered") : QStringLiteral("nonclustered");
        if (status & 2)
            desc += QStringLiteral(", unique");
        if (status & 2048)
            desc += QStringLiteral(", primary key");
        if (status & 4096)
            desc += QStringLiteral(", unique key");
        desc += QStringLiteral(" located on PRIMARY");
        // Key columns come back in key order. The second column is true when __keydesc holds a row
        // for that key position, and such columns get a "(-)" suffix. For example, the result
        // might read "a, b(-)".
        const auto keys = s.query(QStringLiteral("SELECT c.name, EXISTS (SELECT 1 FROM __keydesc d WHERE d.id = k.id AND "
                                                 "d.indid = k.indid AND d.keyno = k.keyno) FROM sysindexkeys k JOIN "
                                                 "syscolumns c ON c.id = k.id AND c.colid = k.colid AND c.number = 0 "
                                                 "WHERE k.id = ? AND k.indid = ? ORDER BY k.keyno"),
                                  {o.id, indid});
        QStringList names;
        for (const auto &k : keys)
            names << k[0].toString() + (k[1].toInt() ? QStringLiteral("(-)") : QString());
        rows.append({r[1], QVariant(desc), QVariant(names.join(QStringLiteral(", ")))});
    }
    in.addResult({QStringLiteral("index_name"), QStringLiteral("index_description"), QStringLiteral("index_keys")},
                 {sysname(), TType::of(TBase::VarChar, 210), TType::of(TBase::NVarChar, 2078)}, rows);
}

void spDepends(Interpreter &in, const QList<SysArg> &args)
{
    checkParams(args, QStringLiteral("sp_depends"), {QStringLiteral("@objname")});
    Session &s = in.session();
    const QString name = required(args, 0, "@objname", QStringLiteral("sp_depends"));
    const ObjectRow o = objectOrFail(s, name);
    // This first query lists what the object depends on, with one row per referenced object and
    // column. max() over the flags turns any updating or reading reference into 'yes'. The column
    // join only applies when depnumber is above 0, so object-level dependencies show a null
    // column.
    const auto refs = s.query(QStringLiteral("SELECT 'dbo.' || o.name, o.xtype, CASE WHEN max(d.resultobj) = 1 THEN 'yes' "
                                             "ELSE 'no' END, CASE WHEN max(d.readobj) = 1 THEN 'yes' ELSE 'no' END, "
                                             "c.name FROM sysdepends d JOIN sysobjects o ON o.id = d.depid LEFT JOIN "
                                             "syscolumns c ON c.id = d.depid AND c.colid = d.depnumber AND c.number = 0 "
                                             "AND d.depnumber > 0 WHERE d.id = ? GROUP BY o.name, o.xtype, c.name ORDER "
                                             "BY 1 COLLATE TSQL, 5 COLLATE TSQL"),
                              {o.id});
    // This second query lists the objects that depend on this one; DISTINCT collapses their
    // per-column rows into one per object.
    const auto by = s.query(QStringLiteral("SELECT DISTINCT 'dbo.' || o.name, o.xtype FROM sysdepends d JOIN sysobjects o "
                                           "ON o.id = d.id WHERE d.depid = ? ORDER BY 1 COLLATE TSQL"),
                            {o.id});
    if (refs.isEmpty() && by.isEmpty()) {
        in.message(QStringLiteral("Object does not reference any object, and no objects reference it."));
        return;
    }
    // Each non-empty direction is sent as an explanatory message followed by its own result set. A
    // caller can therefore receive zero, one or two result sets.
    if (!refs.isEmpty()) {
        in.message(QStringLiteral("In the current database, the specified object references the following:"));
        QList<QVariantList> rows;
        for (const auto &r : refs)
            rows.append({r[0], QVariant(catalog::typeDescription(r[1].toString())), r[2], r[3], r[4]});
        in.addResult({QStringLiteral("name"), QStringLiteral("type"), QStringLiteral("updated"), QStringLiteral("selected"),
                      QStringLiteral("column")},
                     {TType::of(TBase::NVarChar, 257), TType::of(TBase::NVarChar, 16), TType::of(TBase::NVarChar, 7),
                      TType::of(TBase::NVarChar, 8), sysname()},
                     rows);
    }
    if (!by.isEmpty()) {
        in.message(QStringLiteral("In the current database, the specified object is referenced by the following:"));
        QList<QVariantList> rows;
        for (const auto &r : by)
            rows.append({r[0], QVariant(catalog::typeDescription(r[1].toString()))});
        in.addResult({QStringLiteral("name"), QStringLiteral("type")},
                     {TType::of(TBase::NVarChar, 257), TType::of(TBase::NVarChar, 16)}, rows);
    }
}

void spRename(Interpreter &in, const QList<SysArg> &args)
{
    checkParams(args, QStringLiteral("sp_rename"),
                {QStringLiteral("@objname"), QStringLiteral("@newname"), QStringLiteral("@objtype")});
    const QString obj = required(args, 0, "@objname", QStringLiteral("sp_rename"));
    const QString newName = required(args, 1, "@newname", QStringLiteral("sp_rename"));
    const QVariant type = param(args, 2, "@objtype");
    // Renaming is refused while the session has an open transaction, whatever the nesting level.
    if (in.session().tranCount > 0)
        fail(QStringLiteral("sp_rename cannot be used inside a transaction on the embedded server."));
    // An omitted or null @objtype is passed as an empty string. catalog::rename returns its report
    // as CRLF-separated text, and each line becomes a separate message.
    const QString msg = catalog::rename(in.session(), obj, newName, isNullValue(type) ? QString() : valueText(type));
    for (const auto &line : msg.split(QStringLiteral("\r\n")))
        in.message(line);
}

void spTableRefs(Interpreter &in, const QList<SysArg> &args)
{
    checkParams(args, QStringLiteral("sp_MStablerefs"),
                {QStringLiteral("@tablename"), QStringLiteral("@type"), QStringLiteral("@direction"),
                 QStringLiteral("@reftable"), QStringLiteral("@flags")});
    Session &s = in.session();
    const QString name = required(args, 0, "@tablename", QStringLiteral("sp_MStablerefs"));
    const ObjectRow o = objectOrFail(s, name);
    const QVariant dirV = param(args, 2, "@direction");
    // An omitted @direction means both. The value is trimmed and lowercased before the check, so '
    // Primary ' is accepted.
    const QString dir = isNullValue(dirV) ? QStringLiteral("both") : valueText(dirV).trimmed().toLower();
    if (dir != QLatin1String("both") && dir != QLatin1String("primary") && dir != QLatin1String("foreign"))
        fail(QStringLiteral("Invalid @direction '%1': use 'primary', 'foreign' or 'both'.").arg(dir));
    const QVariant refV = param(args, 3, "@reftable");
    // A refId of 0 means no @reftable filter. An unknown @reftable sets refId to -1, which keeps
    // the filter on instead of dropping it as 0 would.
    qint64 refId = 0;
    if (!isNullValue(refV)) {
        const ObjectRow r = s.findObject(valueText(refV));
        refId = r.valid() ? r.id : -1;
    }
    // Each WHERE variant uses the numbered placeholder ?1, so the single bound table id fills both
    // places in the "both" form.
    QString where;
    if (dir == QLatin1String("primary"))
        where = QStringLiteral("k.rkeyid = ?1");
    else if (dir == QLatin1String("foreign"))
        where = QStringLiteral("k.fkeyid = ?1");
    else
        where = QStringLiteral("(k.rkeyid = ?1 OR k.fkeyid = ?1)");
    // DISTINCT reduces the per-key-column rows of sysforeignkeys to one row per constraint. Each
    // row carries the constraint id, both table ids and both table names.
    const auto cons = s.query(QStringLiteral("SELECT DISTINCT k.constid, k.rkeyid, k.fkeyid, p.name, f.name FROM "
                                             "sysforeignkeys k JOIN sysobjects p ON p.id = k.rkeyid JOIN sysobjects f ON "
                                             "f.id = k.fkeyid WHERE %1 ORDER BY p.name COLLATE TSQL, f.name COLLATE TSQL, "
                                             "k.constid").arg(where),
                              {o.id});
    // The result always has 34 columns: the two table names, then 16 key-column slots and 16
    // referenced-column slots.
    QStringList names{QStringLiteral("PK_Table"), QStringLiteral("FK_Table")};
    QList<TType> types{sysname(), sysname()};
    for (int i = 1; i <= 16; ++i) {
        names << QStringLiteral("cKeyCol%1").arg(i);
        types << sysname();
    }
    for (int i = 1; i <= 16; ++i) {
        names << QStringLiteral("cRefCol%1").arg(i);
        types << sysname();
    }
    QList<QVariantList> rows;
    for (const auto &c : cons) {
        // Picks the table on the far side of the constraint. For a self-reference both ids equal
        // the target, so other is the target itself.
        const qint64 other = c[1].toLongLong() == o.id ? c[2].toLongLong() : c[1].toLongLong();
        if (refId != 0 && other != refId)
            continue;
        const auto keys = s.query(QStringLiteral("SELECT fc.name, rc.name FROM sysforeignkeys k JOIN syscolumns fc ON fc.id "
                                                 "= k.fkeyid AND fc.colid = k.fkey AND fc.number = 0 JOIN syscolumns rc "
                                                 "ON rc.id = k.rkeyid AND rc.colid = k.rkey AND rc.number = 0 WHERE "
                                                 "k.constid = ? ORDER BY k.keyno"),
                                  {c[0]});
        QVariantList row{c[3], c[4]};
        // Key pairs are laid out in keyno order. Slots past the constraint's column count are
        // null, and columns beyond the sixteenth are not shown.
        for (int i = 0; i < 16; ++i)
            row << (i < keys.size() ? keys[i][0] : QVariant());
        for (int i = 0; i < 16; ++i)
            row << (i < keys.size() ? keys[i][1] : QVariant());
        rows.append(row);
    }
    in.addResult(names, types, rows);
}

void spObjectPrivs(Interpreter &in, const QList<SysArg> &args)
{
    Session &s = in.session();
    // Lists the sysprotects rows of the object with both user names resolved. ObjectOwner is
    // always the literal 'dbo', and the query rows are passed through unchanged.
    const QString name = required(args, 0, "@objname", QStringLiteral("sp_MSobjectprivs"));
    const ObjectRow o = objectOrFail(s, name);
    const auto rows = s.query(QStringLiteral("SELECT p.action, p.protecttype, u.name, g.name, 'dbo', o.name FROM "
                                             "sysprotects p JOIN sysobjects o ON o.id = p.id LEFT JOIN sysusers u ON "
                                             "u.uid = p.uid LEFT JOIN sysusers g ON g.uid = p.grantor WHERE p.id = ? "
                                             "ORDER BY u.name COLLATE TSQL, p.action"),
                              {o.id});
    in.addResult({QStringLiteral("action"), QStringLiteral("protecttype"), QStringLiteral("UserName"),
                  QStringLiteral("GrantorName"), QStringLiteral("ObjectOwner"), QStringLiteral("ObjectName")},
                 {TType::of(TBase::Int), TType::of(TBase::Int), sysname(), sysname(), sysname(), sysname()}, rows);
}

// One row's worth of ODBC metadata for a type. It fills the DATA_TYPE, SQL_DATA_TYPE,
// SQL_DATETIME_SUB and SS_DATA_TYPE columns of sp_columns. datetimeSub stays null except for the
// two date types.
struct OdbcType {
    int dataType;
    int sqlDataType;
    QVariant datetimeSub;
    int ssType;
};

// Maps each base type to its code quadruple. Timestamp shares Binary's codes, and any base not
// listed falls back to -150 and 39.
OdbcType odbcType(const TType &t)
{
    switch (t.base) {
    case TBase::Bit: return {-7, -7, {}, 50};
    case TBase::TinyInt: return {-6, -6, {}, 38};
    case TBase::SmallInt: return {5, 5, {}, 38};
    case TBase::Int: return {4, 4, {}, 38};
    case TBase::BigInt: return {-5, -5, {}, 38};
    case TBase::Decimal: return {3, 3, {}, 106};
    case TBase::Numeric: return {2, 2, {}, 108};
    case TBase::Money: return {3, 3, {}, 110};
    case TBase::SmallMoney: return {3, 3, {}, 110};
    case TBase::Float: return {6, 6, {}, 109};
    case TBase::Real: return {7, 7, {}, 109};
    case TBase::DateTime: return {11, 9, 3, 111};
    case TBase::SmallDateTime: return {11, 9, 3, 111};
    case TBase::Char: return {1, 1, {}, 47};
    case TBase::VarChar: return {12, 12, {}, 39};
    case TBase::Text: return {-1, -1, {}, 35};
    case TBase::NChar: return {-8, -8, {}, 47};
    case TBase::NVarChar: return {-9, -9, {}, 39};
    case TBase::NText: return {-10, -10, {}, 35};
    case TBase::Binary: return {-2, -2, {}, 45};
    case TBase::VarBinary: return {-3, -3, {}, 37};
    case TBase::Image: return {-4, -4, {}, 34};
    case TBase::UniqueIdentifier: return {-11, -11, {}, 39};
    case TBase::Timestamp: return {-2, -2, {}, 45};
    default: return {-150, -150, {}, 39};
    }
}

void spColumns(Interpreter &in, const QList<SysArg> &args)
{
    checkParams(args, QStringLiteral("sp_columns"),
                {QStringLiteral("@table_name"), QStringLiteral("@table_owner"), QStringLiteral("@table_qualifier"),
                 QStringLiteral("@column_name"), QStringLiteral("@odbcver")});
    Session &s = in.session();
    const QString table = required(args, 0, "@table_name", QStringLiteral("sp_columns"));
    const QVariant owner = param(args, 1, "@table_owner");
    const QVariant qualifier = param(args, 2, "@table_qualifier");
    const QVariant column = param(args, 3, "@column_name");
    // A @table_qualifier that is given must equal the current database name, compared
    // case-insensitively.
    if (!isNullValue(qualifier) && valueText(qualifier).compare(s.currentDatabase(), Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("The database name component of the object qualifier must be the name of the current "
                            "database."));
    QStringList names{QStringLiteral("TABLE_QUALIFIER"), QStringLiteral("TABLE_OWNER"), QStringLiteral("TABLE_NAME"),
                      QStringLiteral("COLUMN_NAME"), QStringLiteral("DATA_TYPE"), QStringLiteral("TYPE_NAME"),
                      QStringLiteral("PRECISION"), QStringLiteral("LENGTH"), QStringLiteral("SCALE"),
                      QStringLiteral("RADIX"), QStringLiteral("NULLABLE"), QStringLiteral("REMARKS"),
                      QStringLiteral("COLUMN_DEF"), QStringLiteral("SQL_DATA_TYPE"), QStringLiteral("SQL_DATETIME_SUB"),
                      QStringLiteral("CHAR_OCTET_LENGTH"), QStringLiteral("ORDINAL_POSITION"),
                      QStringLiteral("IS_NULLABLE"), QStringLiteral("SS_DATA_TYPE")};
    QList<TType> types{sysname(), sysname(), sysname(), sysname(), TType::of(TBase::SmallInt), sysname(),
                       TType::of(TBase::Int), TType::of(TBase::Int), TType::of(TBase::SmallInt),
                       TType::of(TBase::SmallInt), TType::of(TBase::SmallInt), TType::of(TBase::VarChar, 254),
                       TType::of(TBase::NVarChar, 4000), TType::of(TBase::SmallInt), TType::of(TBase::SmallInt),
                       TType::of(TBase::Int), TType::of(TBase::Int), TType::of(TBase::VarChar, 254),
                       TType::of(TBase::TinyInt)};
    QList<QVariantList> rows;
    // Any owner other than dbo yields the full column layout with no rows rather than an error,
    // because every row this procedure builds reports dbo as owner.
    if (!isNullValue(owner) && valueText(owner).compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0) {
        in.addResult(names, types, rows);
        return;
    }
    // The table name is used as a LIKE pattern, so wildcards can match several tables, views or
    // system tables. Their columns appear table by table in collated name order.
    const auto tables = s.query(QStringLiteral("SELECT id, name FROM sysobjects WHERE xtype IN ('U','V','S') AND name "
                                               "LIKE ? ORDER BY name COLLATE TSQL"),
                                {table});
    for (const auto &t : tables) {
        // @column_name is bound twice. When it is null, "? IS NULL" is true and every column of
        // the table is returned; otherwise it works as a LIKE pattern.
        const auto cols = s.query(QStringLiteral("SELECT name, xtype, length, xprec, scale, colid, isnullable, colstat, "
                                                 "cdefault FROM syscolumns WHERE id = ? AND number = 0 AND (? IS NULL OR "
                                                 "name LIKE ?) ORDER BY colid"),
                                  {t[0], column, column});
        for (const auto &c : cols) {
            const TType ty = TType::fromXtype(c[1].toInt(), c[2].toInt(), c[3].toInt(), c[4].toInt());
            const OdbcType o = odbcType(ty);
            // Bit 1 of colstat marks an identity column, which is reported by appending "
            // identity" to TYPE_NAME.
            const bool identity = (c[7].toInt() & 1) != 0;
            QString typeName = ty.typeName();
            if (identity)
                typeName += QStringLiteral(" identity");
            QVariant precision, length, scale, radix, octet;
            // For strings and binaries, PRECISION is the declared length with a minimum of 1, and
            // LENGTH and CHAR_OCTET_LENGTH are the storage length. LOB types use fixed maxima
            // instead. CHAR_OCTET_LENGTH stays null for every other type.
            if (ty.isString() || ty.isBinary()) {
                const int chars = ty.isLob() ? (ty.base == TBase::NText ? 1073741823 : 2147483647)
                                             : qMax(1, ty.length);
                precision = chars;
                length = ty.isLob() ? (ty.base == TBase::NText ? 2147483646 : 2147483647) : ty.storageLength();
                octet = length;
            } else if (ty.base == TBase::UniqueIdentifier) {
                precision = 36;
                length = 16;
            } else if (ty.isDate()) {
                precision = ty.base == TBase::DateTime ? 23 : 16;
                length = 16;
                scale = ty.base == TBase::DateTime ? 3 : 0;
            } else if (ty.base == TBase::Decimal || ty.base == TBase::Numeric) {
                precision = ty.precision;
                length = ty.precision + 2;
                scale = ty.scale;
                radix = 10;
            } else if (ty.base == TBase::Money || ty.base == TBase::SmallMoney) {
                precision = ty.base == TBase::Money ? 19 : 10;
                length = ty.base == TBase::Money ? 21 : 12;
                scale = 4;
                radix = 10;
            } else if (ty.base == TBase::Float || ty.base == TBase::Real) {
                precision = ty.base == TBase::Float ? 15 : 7;
                length = ty.storageLength();
                radix = 10;
            } else if (ty.base == TBase::Bit) {
                precision = 1;
                length = 1;
            } else {
                precision = ty.catalogPrecision();
                length = ty.storageLength();
                scale = 0;
                radix = 10;
            }
            QVariant def;
            // A non-zero cdefault is the id of the default's module, and its text becomes
            // COLUMN_DEF; otherwise COLUMN_DEF is null.
            if (c[8].toLongLong() != 0)
                def = catalog::moduleText(s, c[8].toLongLong());
            // NULLABLE and IS_NULLABLE both come from isnullable, as 1/0 and YES/NO.
            // ORDINAL_POSITION is colid, and REMARKS is always null.
            rows.append({QVariant(s.currentDatabase()), QVariant(QStringLiteral("dbo")), t[1], c[0], o.dataType,
                         typeName, precision, length, scale, radix, c[6].toInt() ? 1 : 0, QVariant(), def,
                         o.sqlDataType, o.datetimeSub, octet, c[5], c[6].toInt() ? QStringLiteral("YES") : QStringLiteral("NO"),
                         o.ssType});
        }
    }
    in.addResult(names, types, rows);
}

void spExecuteSql(Interpreter &in, const QList<SysArg> &args, Frame &caller)
{
    if (args.isEmpty())
        fail(QStringLiteral("Procedure expects parameter '@statement' of type 'ntext/nchar/nvarchar'."));
    // The first argument is the statement whatever its name. The second, when present and
    // non-null, is the parameter declaration list.
    const QString stmt = valueText(args[0].value);
    // The statement runs in a fresh frame one level deeper than the caller's. Only the declared
    // parameters exist in it, and the caller's variables are not visible.
    Frame f;
    f.depth = caller.depth + 1;
    QList<ParamDef> params;
    if (args.size() > 1 && !isNullValue(args[1].value))
        params = Parser::parseParamList(valueText(args[1].value));
    for (const auto &p : params) {
        Variable v;
        v.type = p.type;
        f.vars.insert(p.name, v);
    }
    QHash<QString, QString> outputs;
    // Values start at the third argument. An unnamed value maps to the declared parameter at its
    // own offset, and a named value is looked up by name. For example, with N'@a int, @b int'
    // followed by 5 and @b = 7, @a gets 5 and @b gets 7. Values with no matching declaration fail,
    // and each value is converted to the declared type first.
    for (int i = 2; i < args.size(); ++i) {
        const SysArg &a = args[i];
        int index = a.name.isEmpty() ? i - 2 : -1;
        if (!a.name.isEmpty())
            for (int k = 0; k < params.size(); ++k)
                if (params[k].name == a.name)
                    index = k;
        if (index < 0 || index >= params.size())
            fail(QStringLiteral("Parameter '%1' is not declared in the parameter list of sp_executesql.")
                     .arg(a.name.isEmpty() ? QString::number(i + 1) : a.name));
        QVariant v;
        QString err;
        if (!convertValue(a.value, params[index].type, 0, &v, &err, false))
            fail(err);
        f.vars[params[index].name].value = v;
        // For an OUTPUT argument, the caller's variable name is remembered, keyed by the parameter
        // name, so it can be copied back after the run.
        if (a.output)
            outputs.insert(params[index].name, a.outVar);
    }
    in.runDynamic(stmt, f);
    // After the statement finishes, each output parameter is converted to the type of the caller's
    // variable and stored there. Targets that do not exist in the caller's frame are skipped.
    for (auto it = outputs.cbegin(); it != outputs.cend(); ++it) {
        auto target = caller.vars.find(it.value());
        if (target == caller.vars.end())
            continue;
        QVariant v;
        QString err;
        if (!convertValue(f.vars[it.key()].value, target->type, 0, &v, &err, false))
            fail(err);
        target->value = v;
    }
}

} // namespace

bool runSystemProcedure(Interpreter &in, const QString &name, const QList<SysArg> &args, Frame &frame)
{
    // Names are compared exactly against lowercase literals, so the caller must pass the procedure
    // name already lowercased. For example, sp_MStablerefs only matches as sp_mstablerefs.
    if (name == QLatin1String("sp_helptext"))
        spHelpText(in, args);
    else if (name == QLatin1String("sp_helpindex"))
        spHelpIndex(in, args);
    else if (name == QLatin1String("sp_depends"))
        spDepends(in, args);
    else if (name == QLatin1String("sp_rename"))
        spRename(in, args);
    else if (name == QLatin1String("sp_mstablerefs"))
        spTableRefs(in, args);
    else if (name == QLatin1String("sp_msobjectprivs"))
        spObjectPrivs(in, args);
    else if (name == QLatin1String("sp_columns"))
        spColumns(in, args);
    else if (name == QLatin1String("sp_executesql"))
        spExecuteSql(in, args, frame);
    else
        return false;
    // true means the name was recognised and handled. Errors inside the procedure leave through
    // the SqlError thrown by fail, not through this return value, and a false return leaves the
    // name for the caller to resolve.
    return true;
}

} // namespace embedded
