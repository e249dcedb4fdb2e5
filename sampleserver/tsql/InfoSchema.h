// The INFORMATION_SCHEMA views of the embedded server, read from the catalogue tables of one database.
#pragma once
#include <QString>

namespace embedded {

// SQLite SELECT for INFORMATION_SCHEMA.<view> (TABLES, COLUMNS, ROUTINES, VIEWS, PARAMETERS) over the catalogue
// of the SQLite schema given; catalogSql is the SQL of the database name. Empty for a view it does not know.
QString informationSchemaQuery(const QString &view, const QString &schema, const QString &catalogSql);

} // namespace embedded
