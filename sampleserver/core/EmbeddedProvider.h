// The embedded sample server: a SQL Server flavoured engine on SQLite (made by the T-SQL dialect). A server is a
// folder; each database is a SQLite file "<name>.db" in it, with "master.db" holding sysdatabases.
#pragma once
#include "platform/data/Provider.h"
#include <QString>
#include <memory>

std::unique_ptr<ado::Provider> makeEmbeddedProvider(const QString &serverFolder);

// The entry the platform's data layer resolves when it loads this library from the program folder; the caller
// owns the provider.
extern "C" Q_DECL_EXPORT ado::Provider *talvoSampleServerProvider(const QString &serverFolder);
