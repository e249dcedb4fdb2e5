// The server's own texts for constraint failures of a data change: which constraint or index, which table,
// and the key value at fault, found by running the failed statement again under a probe.
#pragma once
#include "sampleserver/tsql/TsqlParser.h"

#include <QList>
#include <QVariant>

namespace embedded {

class Session;

// When e comes from a constraint SQLite enforced, rewrites its message; plan and binds are the statement
// that failed (run again inside a savepoint that is rolled back).
void describeConstraintError(Session &s, const DmlPlan &plan, const QList<QVariant> &binds, SqlError &e);

} // namespace embedded
