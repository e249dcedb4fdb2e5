/*
 * Gives errors raised with their text alone a number, a level and a state, and decides how far
 * each error reaches, by matching the start of the message against one fixed table. classifyError
 * keeps an error that already has a number; otherwise it takes the first row whose prefix starts
 * the message, or falls back to 50000, level 16, state 1. errorReach prefers a reach set when the
 * error was raised, then the table's row, then ends the batch. endsCommand picks out timeouts by
 * their text alone.
 */
#include "sampleserver/core/ServerErrors.h"

namespace embedded {

namespace {

// One row of the table: the start of a message and the number, level, state and reach an error
// with that start gets.
struct Known {
    const char *prefix;
    int number, severity, state;
    ErrorReach reach;
};

// Matched by the start of the message text, first match wins.
const Known kKnown[] = {
    {"Violation of PRIMARY KEY constraint", 2627, 14, 1, ErrorReach::Statement},
    {"Violation of UNIQUE KEY constraint", 2627, 14, 1, ErrorReach::Statement},
    {"Cannot insert duplicate key row in object", 2601, 14, 1, ErrorReach::Statement},
    {"The INSERT statement conflicted with", 547, 16, 0, ErrorReach::Statement},
    {"The UPDATE statement conflicted with", 547, 16, 0, ErrorReach::Statement},
    {"The DELETE statement conflicted with", 547, 16, 0, ErrorReach::Statement},
    {"The statement conflicted with", 547, 16, 0, ErrorReach::Statement},
    {"Cannot insert the value NULL into column", 515, 16, 2, ErrorReach::Statement},
    {"Divide by zero error encountered.", 8134, 16, 1, ErrorReach::Statement},
    {"Arithmetic overflow error", 8115, 16, 2, ErrorReach::Statement},
    {"String or binary data would be truncated.", 8152, 16, 14, ErrorReach::Statement},
    {"Cannot insert explicit value for identity column", 544, 16, 1, ErrorReach::Statement},
    {"Cannot update identity column", 8102, 16, 1, ErrorReach::Statement},
    {"Could not find stored procedure", 2812, 16, 62, ErrorReach::Statement},
    {"The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.", 3902, 16, 1, ErrorReach::Statement},
    {"The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.", 3903, 16, 1, ErrorReach::Statement},
    {"Conversion failed when converting date", 241, 16, 1, ErrorReach::Transaction},
    {"Conversion failed when converting datetime", 241, 16, 1, ErrorReach::Transaction},
    {"Conversion failed when converting", 245, 16, 1, ErrorReach::Transaction},
    {"Error converting data type", 8114, 16, 5, ErrorReach::Statement},
    {"The transaction ended in the trigger.", 3609, 16, 1, ErrorReach::Transaction},
    {"Maximum stored procedure, function, trigger, or view nesting level exceeded", 217, 16, 1,
     ErrorReach::Transaction},
    {"Some part of your SQL statement is nested too deeply.", 191, 15, 1, ErrorReach::Batch},
    {"Invalid object name", 208, 16, 1, ErrorReach::Batch},
    {"Ad hoc updates to system catalogs are not enabled.", 259, 16, 1, ErrorReach::Statement},
    {"Invalid column name", 207, 16, 1, ErrorReach::Batch},
    {"Must declare the", 137, 15, 2, ErrorReach::Batch},
    {"Incorrect syntax near", 102, 15, 1, ErrorReach::Batch},
    {"Unclosed quotation mark", 105, 15, 1, ErrorReach::Batch},
    {"Missing end comment mark", 113, 15, 1, ErrorReach::Batch},
    {"A GOTO statement references the label", 133, 15, 1, ErrorReach::Batch},
    {"Timeout expired.", 0, 0, 0, ErrorReach::Batch},
};

// Searches in table order and returns the first hit, so a longer prefix must sit above any shorter
// prefix it begins with: "Conversion failed when converting date" must come before "Conversion
// failed when converting", or every date failure would get 245 instead of 241.
const Known *find(const QString &message)
{
    for (const Known &k : kKnown)
        if (message.startsWith(QLatin1String(k.prefix)))
            return &k;
    // No row matches; each caller then falls back to its own default.
    return nullptr;
}

} // namespace

void classifyError(SqlError &e)
{
    // A number that is already set, at the raise or by an earlier call, stays as it is, so a
    // second call on a classified error changes nothing.
    if (e.number != 0)
        return;
    if (const Known *k = find(e.message)) {
        e.number = k->number;
        e.severity = k->severity;
        e.state = k->state;
        return;
    }
    e.number = 50000;
    e.severity = 16;
    e.state = 1;
}

ErrorReach errorReach(const SqlError &e)
{
    // -1 means no reach was given at the raise; any other value is cast straight back to
    // ErrorReach.
    if (e.reach >= 0)
        return ErrorReach(e.reach);
    if (const Known *k = find(e.message))
        return k->reach;
    // Refusals and errors this table does not know end the batch, as they always did.
    return ErrorReach::Batch;
}

// Goes by the start of the message only, so it gives the same answer before and after
// classifyError.
bool endsCommand(const SqlError &e) { return e.message.startsWith(QLatin1String("Timeout expired.")); }

} // namespace embedded
