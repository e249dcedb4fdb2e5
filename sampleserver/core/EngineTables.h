// The tables SQLite keeps for itself, which no statement of a client may reach.
#pragma once
#include <QStringView>

namespace embedded {

// A name SQLite reserves for its own tables: its catalogue (sqlite_master, sqlite_schema and their temporary
// twins), sqlite_sequence and the sqlite_stat tables; in any case.
inline bool IsSqliteTable(QStringView name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// The tables SQLite makes of its own (its catalogue, sqlite_sequence, the statistics), as opposed to its
// functions of the same prefix (sqlite_version()); in any case.
inline bool IsSqliteCatalogueName(QStringView name)
{
    for (const char *table : {"sqlite_master", "sqlite_schema", "sqlite_temp_master", "sqlite_temp_schema",
                              "sqlite_sequence", "sqlite_stat1", "sqlite_stat2", "sqlite_stat3", "sqlite_stat4"})
        if (name.compare(QLatin1String(table), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace embedded
