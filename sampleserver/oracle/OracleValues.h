// NUMBER and DATE values as the Oracle-flavoured server keeps them in SQLite, and the arithmetic on them.
// A NUMBER is kept in one form per value, so that equal numbers are equal to SQLite: a 64-bit integer when whole
// and in range, else a double when it has at most 15 significant digits (which a double holds exactly), else the
// text of its Decimal key, up to 40 significant digits. Every operation reads those forms back into a Decimal and
// computes exactly; orderings go through ORA$CMP and ORA$SORT, which know all three forms.
// A DATE is text "YYYY-MM-DD HH24:MI:SS".
#pragma once
#include "platform/data/Decimal.h"

#include <QDateTime>
#include <QString>

struct sqlite3;
struct sqlite3_value;
struct sqlite3_context;

namespace oracle {

// The date a value holds; false for anything else.
bool DateOf(sqlite3_value *v, QDateTime *out);
QString DateText(const QDateTime &when);
// A date a function computes is its stored text marked with this subtype, so that the client gets it as a date
// and not as text (TO_CHAR's text looks the same).
inline constexpr unsigned kDateSubtype = 'D';
void ResultDate(sqlite3_context *ctx, const QDateTime &when);
// The value v, which holds a date, as a computed date.
void ResultDateValue(sqlite3_context *ctx, sqlite3_value *v);
bool IsComputedDate(sqlite3_value *v);
// The date the text holds, in the stored form; false for any other text.
bool DateFromText(QStringView text, QDateTime *out);

// The number a value holds (integers, doubles, keys, numeric text); false for a date, a blob or text that is no number.
bool NumberOf(sqlite3_value *v, embedded::Decimal *out);
// Only a value that is a number (an integer, a double or a key), not text that reads as one.
bool NumberValue(sqlite3_value *v, embedded::Decimal *out);
bool IsNumberKey(sqlite3_value *v);
// d in its one stored form (see above).
void ResultNumber(sqlite3_context *ctx, const embedded::Decimal &d);
// n rounded half away from zero (or cut) to places, which may be negative (tens, hundreds, …).
bool RoundNumber(embedded::Decimal n, int places, bool cut, embedded::Decimal *out);
// A number as Oracle prints it without a format: no trailing zeros, no zero before the point (".5", "-1.25").
QString NumberText(const embedded::Decimal &d);
// The Oracle text of a number value (integer, double or key); "" for other values.
QString NumberValueText(sqlite3_value *v);
// A value as text the way Oracle turns it into one: numbers as NumberText, anything else as it is.
QString ValueText(sqlite3_value *v);

// ORA$ADD, ORA$SUB, ORA$MUL, ORA$DIV for + - * / (with dates: date ± days, date − date in days), ORA$NUM for a
// literal too wide for SQLite, ROUND, TRUNC, MOD, ABS, CEIL, FLOOR, SIGN, POWER, SQRT, EXP, LN, LOG and LENGTH, and
// the aggregates SUM and AVG, exact; false when SQLite refused a registration.
bool RegisterValueFunctions(sqlite3 *db);

} // namespace oracle
