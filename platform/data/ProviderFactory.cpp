#include "platform/data/ProviderFactory.h"

#include "platform/data/Ado.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/OdbcProvider.h"
#include "platform/data/embedded/EmbeddedProvider.h"

namespace ado {

namespace {
ProviderFactory &overrideFactory()
{
    static ProviderFactory f;
    return f;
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
    case ProviderKind::Embedded: {
        const QString folder = EmbeddedServerFolder(params.dataSource);
        c.provider = makeEmbeddedProvider(folder);
        c.description = QStringLiteral("Embedded server %1").arg(folder);
        if (!c.provider)
            c.error = QStringLiteral("The embedded server \"%1\" cannot be opened.").arg(params.dataSource);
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
