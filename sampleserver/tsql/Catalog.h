// The catalogue of an embedded database: the SQL Server system tables kept in each database file, and the
// DDL that keeps them and the SQLite schema in step. The catalogue is the source of truth: SQLite tables are
// (re)generated from it.
#pragma once
#include "sampleserver/tsql/TsqlParser.h"

#include <QString>

namespace embedded {

class Session;

namespace catalog {

void ensureSystemTables(Session &s, const QString &schema, bool master);
// One of the system tables (sysobjects, syscolumns, …, sysdatabases), in any case.
bool isSystemTable(const QString &name);
qint64 nextId(Session &s);
QString now();

void createTable(Session &s, const TableDef &def);
// A table of the connection's own temporary schema (table variables).
void createTemporaryTable(Session &s, const TableDef &def, const QString &sqliteName);
void alterTable(Session &s, const AlterTablePlan &plan);
void dropObjects(Session &s, const QString &kind, const QList<ObjName> &names);
void createIndex(Session &s, const IndexDef &def);
void dropIndex(Session &s, const ObjName &table, const QString &index);
void truncateTable(Session &s, const ObjName &name);
// Stores a procedure, view, function or trigger; text is the whole batch as the user wrote it.
void storeModule(Session &s, Parser &parser, const ModuleDef &def, const QString &batchText, int batchOffset);
void grant(Session &s, const GrantPlan &plan);
// sp_rename; returns the informational message.
QString rename(Session &s, const QString &objName, const QString &newName, const QString &objType);
void createDatabase(Session &s, const QString &name);
void dropDatabase(Session &s, const QString &name);

// "user table", "view", "stored procedure", … as sp_depends writes object types.
QString typeDescription(const QString &xtype);
// The stored text of a module, its syscomments pieces joined.
QString moduleText(Session &s, qint64 id, const QString &schema = QStringLiteral("main"));

} // namespace catalog
} // namespace embedded
