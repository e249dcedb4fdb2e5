#include "platform/data/ProviderFactory.h"

#include "platform/data/Ado.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/OdbcProvider.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace ado {

namespace {
ProviderFactory &overrideFactory()
{
    static ProviderFactory f;
    return f;
}

// The folder of this library: the sample server's library is built and shipped beside it, so a program that lives
// elsewhere (a benchmark, a test) finds it too.
QString sampleServerLibrary()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&sampleServerLibrary), &info) && info.dli_fname) {
        const QString beside = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() +
                               QStringLiteral("/libsampleserver.so");
        if (QFileInfo::exists(beside))
            return beside;
    }
    return ProgramFolder::binPath() + QStringLiteral("/sampleserver");
}

// The sample server is a library of the program folder, loaded on first use like any other provider.
// Its entry for the T-SQL server is talvoSampleServerProvider, for the Oracle one talvoOracleSampleServerProvider.
std::unique_ptr<Provider> loadEmbeddedProvider(const char *entry, const QString &folder, QString *error)
{
    using Make = Provider *(*)(const QString &);
    static QLibrary library(sampleServerLibrary());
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
        // The T-SQL server would make an Oracle server's folder its own (a master database, its owners as
        // databases): it is refused, and the folder stays as it is.
        if (!oracle && IsOracleServerFolder(folder)) {
            c.error = QStringLiteral("%1 is an embedded Oracle server: connect to it with Provider=MSDAORA and the "
                                     "owner as User ID.")
                          .arg(params.dataSource.trimmed());
            return c;
        }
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
