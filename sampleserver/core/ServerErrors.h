// The numbers, levels and states of the server's errors, and how far each error reaches: the statement, the
// batch, or the batch and its transaction.
#pragma once
#include "sampleserver/core/SqlError.h"

#include <QString>

namespace embedded {

enum class ErrorReach {
    Statement,  // the statement ends; the batch goes on
    Batch,      // the batch ends (compile-time errors: missing objects, undeclared variables, refusals)
    Transaction // the batch ends and an open transaction is rolled back (conversion failures)
};

// Fills number, level and state of an error that was raised with its text only.
void classifyError(SqlError &e);
ErrorReach errorReach(const SqlError &e);
// True for errors after which nothing more of the command may run (timeouts).
bool endsCommand(const SqlError &e);

} // namespace embedded
