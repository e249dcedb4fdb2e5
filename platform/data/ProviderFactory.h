// Makes the provider that serves a connection's parameters (not yet opened).
#pragma once
#include "platform/data/Provider.h"

#include <QString>
#include <memory>

namespace ado {

struct ProviderChoice {
    std::unique_ptr<Provider> provider;
    QString description; // "Embedded server <folder>", "ODBC (FreeTDS)", … for the connection's properties
    QString error;       // why none was made
};

// The provider for these parameters: the test/tool override when one is set (setProviderFactory), else an
// embedded server for a Data Source under <program folder>/Data/, else ODBC for SQLOLEDB… and MSDAORA….
// connectTimeout is the login time-out in seconds (0 waits as long as the driver does).
ProviderChoice MakeProvider(const ConnectionParams &params, int connectTimeout);

} // namespace ado
