// The Oracle-flavoured embedded server: a server is a folder under Data/, each owner a SQLite file "<OWNER>.db"
// in it. The login's owner is the connection's own schema; every other owner is reached as OWNER.NAME.
#pragma once
#include "platform/data/Provider.h"
#include <QString>
#include <memory>

std::unique_ptr<ado::Provider> makeOracleProvider(const QString &serverFolder);

// The entry the platform's data layer resolves for Provider=MSDAORA on an embedded server; the caller owns it.
extern "C" Q_DECL_EXPORT ado::Provider *talvoOracleSampleServerProvider(const QString &serverFolder);
