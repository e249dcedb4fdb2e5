#include "platform/data/ProviderFactory.h"

#include "platform/data/Ado.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/OdbcProvider.h"
#include "platform/ProgramFolder.h"

#include <QLibrary>

namespace ado {

namespace {
ProviderFactory &overrideFactory()
{
    static ProviderFactory f;
    return f;
}

// The sample server is a library of the program folder, loaded on first use like any other provider.
// Its entry for the T-SQL server is talvoSampleServerProvider, for the Oracle one talvoOracleSampleServerProvider.
std::unique_ptr<Provider> loadEmbeddedProvider(const char *entry, const QString &folder, QString *error)
{
    using Make = Provider *(*)(const QString &);
    static QLibrary library(ProgramFolder::binPath() + QStringLiteral("/sampleserver"));
    const auto make = reinterpret_cast<Make>(library.resolve(entry));
    if (!make) {
        *error = QStringLiteral("The embedded server library cannot be loaded: %1").arg(library.errorString());
        return nullptr;
    }
    return std::unique_ptr<Provider>(make(folder));
}
} // namespace

void setProviderFactory(ProviderFactory factory) { overrideFactory() = std::move(factory); }

ProviderChoice MakeProvider(const ConnectionParams &params, int connectTimeout)
{
    ProviderChoice c;
    if (overrideFactory()) {
        c.provider = overrideFactory()(params, &c.error);
        if (!c.provider && c.error.isEmpty())
            c.error = QStringLiteral("Provider cannot be found. It may not be properly installed.");
        c.description = QStringLiteral("Custom provider");
        return c;
    }
    switch (ProviderKindFor(params)) {
    case ProviderKind::Embedded:
    case ProviderKind::EmbeddedOracle: {
        const bool oracle = ProviderKindFor(params) == ProviderKind::EmbeddedOracle;
        const QString folder = EmbeddedServerFolder(params.dataSource);
        c.provider = loadEmbeddedProvider(oracle ? "talvoOracleSampleServerProvider" : "talvoSampleServerProvider",
                                          folder, &c.error);
        c.description = (oracle ? QStringLiteral("Embedded Oracle server %1") : QStringLiteral("Embedded server %1"))
                            .arg(folder);
        return c;
    }
    case ProviderKind::SqlServerOdbc:
    case ProviderKind::OracleOdbc: {
        const ProviderKind kind = ProviderKindFor(params);
        const QString driver = OdbcDriverName(kind);
        c.provider = std::make_unique<OdbcProvider>(kind, driver, connectTimeout);
        c.description = QStringLiteral("ODBC (%1)").arg(driver);
        return c;
    }
    case ProviderKind::Unknown:
        break;
    }
    const QString server = params.dataSource.trimmed();
    if (params.provider.trimmed().isEmpty()) {
        c.error = server.isEmpty()
                      ? QStringLiteral("The connection string names neither a server (Data Source) nor a Provider.")
                      : QStringLiteral("Unknown server \"%1\": it is no embedded server (no folder Data/%1 in the "
                                       "program folder) and the connection string names no Provider.")
                            .arg(server);
    } else {
        c.error = QStringLiteral("Provider \"%1\" cannot be found. It may not be properly installed.")
                      .arg(params.provider.trimmed());
    }
    return c;
}

} // namespace ado
