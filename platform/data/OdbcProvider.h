// SQL Server and Oracle servers through Qt's ODBC driver (FreeTDS and the Oracle ODBC driver by default).
#pragma once
#include "platform/data/ConnectionString.h"
#include "platform/data/Provider.h"

#include <QString>

namespace ado {

class OdbcProvider : public Provider {
public:
    OdbcProvider(ProviderKind kind, QString driver, int loginTimeout);
    ~OdbcProvider() override;

    QString open(const ConnectionParams &params) override;
    void close() override;
    bool isOpen() const override;
    // Batches split at GO lines run one after another; the first error ends the run.
    ExecResult execute(const QString &commandText, int timeoutSeconds) override;
    QString currentDatabase() const override;
    QString setDatabase(const QString &name) override;

private:
    ProviderKind kind;
    QString driver;
    int loginTimeout;
    QString connectionName;
};

// The ADO type, defined size, precision and scale of an ODBC column (SQL type code, column size, digits).
ColumnInfo OdbcColumnInfo(const QString &name, int sqlType, int columnSize, int decimalDigits);

} // namespace ado
