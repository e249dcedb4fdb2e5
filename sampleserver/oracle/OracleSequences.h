// Sequences of one owner, kept in a table of its file: CREATE, ALTER and DROP SEQUENCE, and NEXTVAL with
// MINVALUE, MAXVALUE and CYCLE as Oracle has them.
#pragma once
#include <QString>
#include <optional>

struct sqlite3;

namespace oracle {

// Each owner's sequences, in a table of its file that the dictionary leaves out of its tables.
inline constexpr char kSequenceTable[] = "TALVO$SEQUENCES";

// Creates the engine table of sequences in the schema, or brings an older one up to date; "" or the error.
QString SetUpSequenceTable(sqlite3 *db, const QString &schema);

// A CREATE, ALTER or DROP SEQUENCE statement; kind None for any other statement.
struct SequenceStatement {
    enum Kind { None, Create, Alter, Drop } kind = None;
    QString owner;  // "" for the connection's own
    QString name;
    QString error;  // the ORA- error of a statement that does not parse
    std::optional<qint64> start, increment, minValue, maxValue;
    bool noMinValue = false, noMaxValue = false;
    std::optional<bool> cycle;
    std::optional<qint64> cache;  // 0 for NOCACHE
};
SequenceStatement ParseSequenceStatement(const QString &sql);

// Runs the statement on the table of sequences given ("schema"."TALVO$SEQUENCES"); "" or the ORA- error.
QString ApplySequenceStatement(sqlite3 *db, const QString &table, const SequenceStatement &s);

// The sequence's next value into *value; "" or the ORA- error.
QString NextSequenceValue(sqlite3 *db, const QString &table, const QString &name, qint64 *value);

// The dictionary's columns of a sequence row of that table, for ALL_SEQUENCES.
QString SequenceDictionaryColumns();

} // namespace oracle
