// The library's shared routines for profiles, catalogue SQL and texts. They read and write the calling thread's
// module state (ModuleState.h) and never change their arguments.
#pragma once
#include "workbench/shell/Catalogue.h"

#include <QString>

namespace virmont {

// The text of the profile item `name` (found as CR LF, name, "{"), with the substitutions (key "=" value ";" …)
// applied; "" when the item or its end mark is missing. Substituting "Data Source=", "Initial Catalog=" or
// "User ID=" also records CurServer / CurDatabase.
QString GetProfileItem(const QString &name, const QString &substitutions);

// Puts the object kind (or name) at the first "?" and the owner condition at every "...". The value put at "?" is
// escaped for where it stands: inside a string literal its quotes are doubled; elsewhere it must be a plain name
// or is quoted as an identifier. The owner is escaped as a literal.
QString AddOwnerFilter(const QString &sql, const QString &kind, bool isOracle = false);

// Runs the query (with optional "FIELDS:" and "FILTER:" options after it) on the thread's SharedConn and gives one
// line per row, fields joined by ",", each line ended by CR LF; "" on any failure.
QString QueryToList(const QString &sqlWithOptions);

// The shell's reader of the "FIELDS:" and "FILTER:" options.
using RURereza::SplitFieldsAndFilter;
// Whether a field list ("," and upper-cased names joined by ",") chooses the field: a list of one character or
// less chooses every field; otherwise "," and the name must stand in it followed by ",", a blank or the end.
bool FieldChosen(const QString &fieldList, const QString &fieldName);

// Every lone CR and every lone LF becomes CR LF.
QString NormalizeCRLF(const QString &text);
// The "FieldTypes" item's name for an ADO type number, else the number as text.
QString GetFieldTypeName(int typeNumber);
// ".  " and ". " become ".".
QString FixDots(const QString &text);
// Breaks a long comma list into lines indented by four blanks (width 65 drops the commas where it breaks).
QString FormatQuotedList(const QString &text, int width);

// Quoting helpers for catalogue SQL.
// The text as a string literal body: every "'" doubled.
QString SqlLiteralBody(const QString &text);
// A name usable as an identifier: plain names (letters, digits, "_", "@", "#", "$", dots between parts) stay as
// they are, already well-quoted parts stay, anything else is quoted part by part ("[...]" with "]" doubled, or
// double quotes with '"' doubled for Oracle).
QString SqlIdentifier(const QString &name, bool isOracle);

} // namespace virmont
