/*
 * Keeps Oracle sequences as rows of a SQLite table, one per name, and applies Oracle's rules to
 * them. SetUpSequenceTable must run first; it creates the table or adds columns that older files
 * lack. ParseSequenceStatement turns CREATE, ALTER or DROP SEQUENCE text into a SequenceStatement,
 * and ApplySequenceStatement checks it, then inserts, updates or deletes the row.
 * NextSequenceValue hands out NEXT_NUMBER and stores the value after it. Bounds left unset are
 * stored as NULL, and boundsOf fills in their defaults each time they are read.
 */
#include "sampleserver/oracle/OracleSequences.h"
#include "sampleserver/oracle/OracleDdl.h"
#include "sampleserver/core/SqlQuote.h"
#include "sampleserver/core/SqliteRun.h"

#include <QRegularExpression>
#include <limits>

namespace oracle {

namespace {

// The bounds stay one inside the 64-bit range, so that a step past the range (saturated to it) is past every bound.
constexpr qint64 kLowest = std::numeric_limits<qint64>::min() + 1;
constexpr qint64 kHighest = std::numeric_limits<qint64>::max() - 1;


// The bounds a sequence runs between, its defaults filled in.
struct Bounds {
    // Both bounds are inclusive: NextSequenceValue refuses or cycles only for a value strictly
    // outside them.
    qint64 min;
    qint64 max;
};

// A NULL bound takes Oracle's default for the direction, and a given bound is clamped into
// [kLowest, kHighest]. For example, INCREMENT BY 5 with MAXVALUE 100 gives [1, 100], and INCREMENT
// BY -1 with no bounds gives [kLowest, -1].
Bounds boundsOf(qint64 increment, const QVariant &min, const QVariant &max)
{
    const bool up = increment > 0;
    return {min.isNull() ? (up ? 1 : kLowest) : qMax(min.toLongLong(), kLowest),
            max.isNull() ? (up ? kHighest : -1) : qMin(max.toLongLong(), kHighest)};
}

// The checks CREATE and ALTER share; "" or the ORA- error.
QString checkBounds(qint64 increment, const QVariant &min, const QVariant &max, bool cycle)
{
    // The order matters: a zero step is reported before the bounds are compared. The bounds are
    // compared with their defaults filled in, so INCREMENT BY 1 with MAXVALUE 0 gives min 1 >= max
    // 0 and ORA-04004. The CYCLE checks look at the given bounds, not at the defaults.
    if (increment == 0)
        return QStringLiteral("ORA-04002: INCREMENT must be a non-zero integer");
    const Bounds b = boundsOf(increment, min, max);
    if (b.min >= b.max)
        return QStringLiteral("ORA-04004: MINVALUE must be less than MAXVALUE");
    if (cycle && increment > 0 && max.isNull())
        return QStringLiteral("ORA-04015: ascending sequences that CYCLE must specify MAXVALUE");
    if (cycle && increment < 0 && min.isNull())
        return QStringLiteral("ORA-04014: descending sequences that CYCLE must specify MINVALUE");
    return {};
}

// NOMINVALUE or NOMAXVALUE wins over a number given in the same statement and yields NULL.
// Otherwise the given number is used, or else old, which is NULL for CREATE and the stored bound
// for ALTER.
QVariant boundValue(const std::optional<qint64> &given, bool none, const QVariant &old)
{
    if (none)
        return QVariant();
    return given ? QVariant(qlonglong(*given)) : old;
}

} // namespace

// Can run again on a table that already exists. Each step runs only while the steps before it have
// succeeded, and the first error is returned.
QString SetUpSequenceTable(sqlite3 *db, const QString &schema)
{
    const QString table = embedded::sqlIdent(schema) + QLatin1Char('.') + QLatin1String(kSequenceTable);
    QString err = embedded::Run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (SEQUENCE_NAME TEXT PRIMARY KEY, NEXT_NUMBER "
                                         "INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL, MIN_VALUE INTEGER, MAX_VALUE "
                                         "INTEGER, CYCLE_FLAG TEXT NOT NULL DEFAULT 'N')").arg(table));
    QList<QVariantList> rows;
    if (err.isEmpty())
        err = embedded::Run(db, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?1, ?2) WHERE name = 'CYCLE_FLAG'"),
                  {QString::fromLatin1(kSequenceTable), schema}, &rows);
    // A file written before the bounds were kept.
    if (err.isEmpty() && !rows.isEmpty() && rows[0][0].toInt() == 0) {
        for (const char *column : {"MIN_VALUE INTEGER", "MAX_VALUE INTEGER", "CYCLE_FLAG TEXT NOT NULL DEFAULT 'N'"})
            if (err.isEmpty())
                err = embedded::Run(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, QLatin1String(column)));
    }
    // A file written before the cache size was kept: Oracle's default of 20.
    rows.clear();
    if (err.isEmpty())
        err = embedded::Run(db, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?1, ?2) WHERE name = 'CACHE_SIZE'"),
                            {QString::fromLatin1(kSequenceTable), schema}, &rows);
    // The NOT NULL DEFAULT 20 gives every row already in the table a cache size of 20.
    if (err.isEmpty() && !rows.isEmpty() && rows[0][0].toInt() == 0)
        err = embedded::Run(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN CACHE_SIZE INTEGER NOT NULL DEFAULT 20").arg(table));
    return err;
}

SequenceStatement ParseSequenceStatement(const QString &sql)
{
    // Captures the verb, an optional owner, the name, and the rest of the text. A quoted name may
    // hold doubled quotes.
    static const QRegularExpression head(
        QStringLiteral("^(CREATE|ALTER|DROP)\\s+SEQUENCE\\s+(?:(\"(?:[^\"]|\"\")+\"|[A-Za-z_][\\w$#]*)\\s*\\.\\s*)?"
                       "(\"(?:[^\"]|\"\")+\"|[A-Za-z_][\\w$#]*)(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    SequenceStatement s;
    const QRegularExpressionMatch m = head.match(sql);
    // Text that starts with the verb and SEQUENCE but names no sequence sets kind to Create
    // whatever the verb. It gets ORA-02286 for ALTER and ORA-00903 otherwise. Other text returns
    // the statement with no error.
    if (!m.hasMatch()) {
        static const QRegularExpression any(QStringLiteral("^(CREATE|ALTER|DROP)\\s+SEQUENCE\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
        if (any.match(sql).hasMatch()) {
            s.kind = SequenceStatement::Create;
            s.error = QStringLiteral("ORA-02286: no options specified for ALTER SEQUENCE");
            if (!sql.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive))
                s.error = QStringLiteral("ORA-00903: invalid table name");
        }
        return s;
    }
    const QString verb = m.captured(1).toUpper();
    s.kind = verb == QLatin1String("CREATE") ? SequenceStatement::Create
             : verb == QLatin1String("ALTER") ? SequenceStatement::Alter : SequenceStatement::Drop;
    s.owner = m.captured(2).isEmpty() ? QString() : NameOf(m.captured(2));
    s.name = NameOf(m.captured(3));
    // The options become upper-case words split on blanks, so "INCREMENT BY -2" gives INCREMENT,
    // BY and -2, and toLongLong reads the sign.
    const QStringList words = m.captured(4).simplified().toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString notEnded = QStringLiteral("ORA-00933: SQL command not properly ended");
    // DROP takes nothing after the name.
    if (s.kind == SequenceStatement::Drop) {
        if (!words.isEmpty())
            s.error = notEnded;
        return s;
    }
    // A number after the words given; false when it is missing.
    auto number = [&](qsizetype *i, std::initializer_list<const char *> lead, std::optional<qint64> *out) {
        for (const char *w : lead) {
            if (*i >= words.size() || words[*i] != QLatin1String(w))
                return false;
            ++*i;
        }
        bool ok = false;
        const qint64 v = *i < words.size() ? words[*i].toLongLong(&ok) : 0;
        if (!ok)
            return false;
        *out = v;
        ++*i;
        return true;
    };
    // The loop stops at the first error. An option given twice keeps its last value.
    for (qsizetype i = 0; i < words.size() && s.error.isEmpty();) {
        const QString &w = words[i];
        if (w == QLatin1String("START")) {
            if (!number(&i, {"START", "WITH"}, &s.start))
                s.error = notEnded;
        } else if (w == QLatin1String("INCREMENT")) {
            if (!number(&i, {"INCREMENT", "BY"}, &s.increment))
                s.error = notEnded;
        } else if (w == QLatin1String("MAXVALUE")) {
            if (!number(&i, {"MAXVALUE"}, &s.maxValue))
                s.error = notEnded;
        } else if (w == QLatin1String("MINVALUE")) {
            if (!number(&i, {"MINVALUE"}, &s.minValue))
                s.error = notEnded;
        } else if (w == QLatin1String("CACHE")) {
            // NOCACHE stores 0, but CACHE 0 or CACHE 1 is refused with ORA-04010.
            if (!number(&i, {"CACHE"}, &s.cache))
                s.error = notEnded;
            else if (*s.cache < 2)
                s.error = QStringLiteral("ORA-04010: the number of values to CACHE must be greater than 1");
        } else {
            if (w == QLatin1String("NOMAXVALUE"))
                s.noMaxValue = true;
            else if (w == QLatin1String("NOMINVALUE"))
                s.noMinValue = true;
            else if (w == QLatin1String("CYCLE") || w == QLatin1String("NOCYCLE"))
                s.cycle = w == QLatin1String("CYCLE");
            else if (w == QLatin1String("NOCACHE"))
                s.cache = 0;
            else if (w != QLatin1String("ORDER") && w != QLatin1String("NOORDER"))
                s.error = notEnded;
            ++i;
        }
    }
    // A CREATE with no options takes every default, but an ALTER with none is an error.
    if (s.error.isEmpty() && s.kind == SequenceStatement::Alter && words.isEmpty())
        s.error = QStringLiteral("ORA-02286: no options specified for ALTER SEQUENCE");
    return s;
}

QString ApplySequenceStatement(sqlite3 *db, const QString &table, const SequenceStatement &s)
{
    if (!s.error.isEmpty())
        return s.error;
    const QString missing = QStringLiteral("ORA-02289: sequence does not exist");
    if (s.kind == SequenceStatement::Drop) {
        // SELECT changes() counts the rows this DELETE removed, so 0 tells that the sequence did
        // not exist.
        const QString err = embedded::Run(db, QStringLiteral("DELETE FROM %1 WHERE SEQUENCE_NAME = ?1").arg(table), {s.name});
        if (!err.isEmpty())
            return err;
        QList<QVariantList> rows;
        embedded::Run(db, QStringLiteral("SELECT changes()"), {}, &rows);
        return rows.value(0).value(0).toInt() == 0 ? missing : QString();
    }
    if (s.kind == SequenceStatement::Create) {
        // CREATE's defaults: step 1, no cycle, and a cache of 20.
        const qint64 increment = s.increment.value_or(1);
        const QVariant min = boundValue(s.minValue, s.noMinValue, QVariant());
        const QVariant max = boundValue(s.maxValue, s.noMaxValue, QVariant());
        const bool cycle = s.cycle.value_or(false);
        QString err = checkBounds(increment, min, max, cycle);
        if (!err.isEmpty())
            return err;
        const Bounds b = boundsOf(increment, min, max);
        // Without START WITH, an ascending sequence starts at its lowest bound and a descending
        // one at its highest. For example, INCREMENT BY -1 with no bounds starts at -1.
        const qint64 start = s.start.value_or(increment > 0 ? b.min : b.max);
        if (start < b.min)
            return QStringLiteral("ORA-04006: START WITH cannot be less than MINVALUE");
        if (start > b.max)
            return QStringLiteral("ORA-04008: START WITH cannot be more than MAXVALUE");
        err = embedded::Run(db, QStringLiteral("INSERT INTO %1 (SEQUENCE_NAME, NEXT_NUMBER, INCREMENT_BY, MIN_VALUE, MAX_VALUE, "
                                     "CYCLE_FLAG, CACHE_SIZE) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)").arg(table),
                  {s.name, qlonglong(start), qlonglong(increment), min, max,
                   cycle ? QStringLiteral("Y") : QStringLiteral("N"), qlonglong(s.cache.value_or(20))});
        // SEQUENCE_NAME is the primary key, so inserting a name that is already there fails. Any
        // failure of the insert is reported as ORA-00955.
        return err.isEmpty() ? QString() : QStringLiteral("ORA-00955: name is already used by an existing object");
    }
    // ALTER: what is not named stays.
    QList<QVariantList> rows;
    QString err = embedded::Run(db, QStringLiteral("SELECT NEXT_NUMBER, INCREMENT_BY, MIN_VALUE, MAX_VALUE, CYCLE_FLAG, CACHE_SIZE "
                                         "FROM %1 WHERE SEQUENCE_NAME = ?1").arg(table), {s.name}, &rows);
    if (!err.isEmpty())
        return err;
    if (rows.isEmpty())
        return missing;
    // Checked only after the lookup, so a missing sequence reports ORA-02289 first.
    if (s.start)
        return QStringLiteral("ORA-02283: cannot alter starting sequence number");
    const qint64 next = rows[0][0].toLongLong();
    const qint64 oldIncrement = rows[0][1].toLongLong();
    const qint64 increment = s.increment.value_or(oldIncrement);
    const QVariant min = boundValue(s.minValue, s.noMinValue, rows[0][2]);
    const QVariant max = boundValue(s.maxValue, s.noMaxValue, rows[0][3]);
    const bool cycle = s.cycle.value_or(rows[0][4].toString() == QLatin1String("Y"));
    err = checkBounds(increment, min, max, cycle);
    if (!err.isEmpty())
        return err;
    // The value handed out last, and the one after it under the new step.
    const qint64 last = next - oldIncrement;
    const Bounds b = boundsOf(increment, min, max);
    // A new bound may not leave both values outside it. With last 21 and next 31, MAXVALUE 20 is
    // refused while MAXVALUE 25 is taken.
    if (b.max < qMin(last, next))
        return QStringLiteral("ORA-04009: MAXVALUE cannot be made to be less than the current value");
    if (b.min > qMax(last, next))
        return QStringLiteral("ORA-04007: MINVALUE cannot be made to exceed the current value");
    // NEXT_NUMBER is recomputed from the last value so that the new step counts from it. The cache
    // size stays unless CACHE or NOCACHE is given.
    return embedded::Run(db, QStringLiteral("UPDATE %1 SET NEXT_NUMBER = ?2, INCREMENT_BY = ?3, MIN_VALUE = ?4, MAX_VALUE = ?5, "
                                  "CYCLE_FLAG = ?6, CACHE_SIZE = ?7 WHERE SEQUENCE_NAME = ?1").arg(table),
               {s.name, qlonglong(last + increment), qlonglong(increment), min, max,
                cycle ? QStringLiteral("Y") : QStringLiteral("N"), qlonglong(s.cache.value_or(rows[0][5].toLongLong()))});
}

QString NextSequenceValue(sqlite3 *db, const QString &table, const QString &name, qint64 *value)
{
    QList<QVariantList> rows;
    QString err = embedded::Run(db, QStringLiteral("SELECT NEXT_NUMBER, INCREMENT_BY, MIN_VALUE, MAX_VALUE, CYCLE_FLAG FROM %1 "
                                         "WHERE SEQUENCE_NAME = ?1").arg(table), {name}, &rows);
    // A failed query is also reported as a missing sequence.
    if (!err.isEmpty() || rows.isEmpty())
        return QStringLiteral("ORA-02289: sequence does not exist");
    qint64 v = rows[0][0].toLongLong();
    const qint64 increment = rows[0][1].toLongLong();
    const Bounds b = boundsOf(increment, rows[0][2], rows[0][3]);
    const bool cycle = rows[0][4].toString() == QLatin1String("Y");
    // A stored value outside the bounds means the last value handed out reached a bound. Without
    // CYCLE that is ORA-08004; with it, the value wraps to the lowest bound when ascending or the
    // highest when descending. For example, MINVALUE 1 MAXVALUE 3 CYCLE with 4 stored returns 1
    // and stores 2.
    if (v > b.max || v < b.min) {
        if (!cycle)
            return QStringLiteral("ORA-08004: sequence %1.NEXTVAL %2 and cannot be instantiated")
                .arg(name, increment > 0 ? QLatin1String("exceeds MAXVALUE") : QLatin1String("goes below MINVALUE"));
        v = increment > 0 ? b.min : b.max;
    }
    qint64 after = 0;
    // Saturating gives the largest or smallest 64-bit value. Because boundsOf clamps every bound
    // one inside that range, the saturated value lies outside every bound.
    if (__builtin_add_overflow(v, increment, &after))
        after = increment > 0 ? kHighest + 1 : kLowest - 1;  // past every bound: the next call fails or cycles
    // The following value is stored before *value is set, so a failed update hands out nothing.
    err = embedded::Run(db, QStringLiteral("UPDATE %1 SET NEXT_NUMBER = ?2 WHERE SEQUENCE_NAME = ?1").arg(table),
              {name, qlonglong(after)});
    if (!err.isEmpty())
        return err;
    *value = v;
    return {};
}

// A select list over the sequence table for a dictionary view. Bounds stored as NULL show Oracle's
// defaults for the direction, ORDER_FLAG is always 'N', and LAST_NUMBER shows the stored next
// value.
QString SequenceDictionaryColumns()
{
    // The bounds of no MINVALUE and no MAXVALUE are wider than 64 bits: as their digits, never an exponent.
    return QStringLiteral("SEQUENCE_NAME, COALESCE(MIN_VALUE, CASE WHEN INCREMENT_BY > 0 THEN 1 ELSE "
                          "'-999999999999999999999999999' END) AS MIN_VALUE, COALESCE(MAX_VALUE, CASE WHEN INCREMENT_BY > 0 "
                          "THEN '9999999999999999999999999999' ELSE -1 END) AS MAX_VALUE, INCREMENT_BY, CYCLE_FLAG, 'N' AS "
                          "ORDER_FLAG, CACHE_SIZE, NEXT_NUMBER AS LAST_NUMBER");
}

} // namespace oracle
