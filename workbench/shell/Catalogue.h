// The catalogue layer: runs the profile's catalogue queries on a connection the caller passes and leaves plain
// list text in the shared CatalogResult (one line per row, values joined by a separator, CR LF after every
// line). The explorer is the main caller; the grid, the object editor and the chooser use it too.
//
// Routines that can meet a server error return false and put its text in *error; the caller reports it
// (ShowError). Names, owners and trigger names go into the SQL as escaped literals or quoted identifiers.
#pragma once
#include "platform/data/Ado.h"

#include <QString>

namespace RURereza {

// Takes the "FIELDS:" and "FILTER:" options (any case, either order; an option at the very start of the text is
// not one) off the end of a query: sql keeps the query, fields and filter get the options' texts.
void SplitFieldsAndFilter(QString &sql, QString &fields, QString &filter);

// Runs sql with its trailing options (FIELDS: list, FILTER: expression, " SKIP:" lines) and writes the list
// text, with a count line first until ListNoCount is set. Rows of "sp_helpindex" whose index name begins
// "_WA_Sys" are dropped; statements holding " OBJECT_NAME,OBJECT_TYPE,STATUS" give Oracle object lines.
// On an error CatalogResult is left as it was.
bool QueryToList(const QString &sql, ado::Connection &conn, const QString &separator, QString *error = nullptr);

// QueryToList with "," that never fails: an error leaves "Error: " and its description in CatalogResult.
void GetListText(const QString &sql, ado::Connection &conn);

// The procedure list of profile item Procedures less the names of item SkipProcs; no count line.
bool GetProcList(ado::Connection &conn, QString *error = nullptr);

// The list of objects of one type ("TABLE", "VIEW", "SYSTEM TABLE") from item Tables less item SkipTables;
// for "TABLE" an item holding "??" lists the system tables first. No count lines.
bool GetTableList(const QString &tableType, ado::Connection &conn, QString *error = nullptr);

// The source text of one stored object from item Procedure. A leading Chr(1) asks for a preview of the first
// 40 rows; a leading type mark ("pf() ", "f() ", "p() ", "t() ", "pb() ", "tb() ") asks for that kind only;
// "owner.name" limits the query to the owner. An Oracle object that all_source does not know is read from
// all_views. A query that returns no records leaves "Error: in statement " and the query.
bool GetProcText(const QString &name, ado::Connection &conn, const QString &typeCondition = QString(),
                 QString *error = nullptr);

// The fields of a table from the columns of item Table's result, one a line: the name, or with types the name,
// the profile's type name and the size ("decimal" with a scale: precision "." scale). table comes back with
// its dots fixed and quoted when it holds a blank.
bool GetFieldList(QString &table, ado::Connection &conn, bool withTypes, QString *error = nullptr);

// The profile's name (item FieldTypes, lines code=name) of an ADO type code; the code itself when missing.
QString GetFieldTypeName(int typeCode);

// The text of an Oracle trigger: "TRIGGER ", its description and its body. Errors end it quietly.
void GetTriggerText(const QString &trigger, ado::Connection &conn);

// Fills the markers of a profile query: the first "?" with param (escaped for the place it stands in), "..."
// with the owner condition of OwnerFilter, and drops "OWNER<>'SYS' AND" when an owner is set.
QString FillSqlParams(const QString &sql, const QString &param);

// The part after the first ".", trimmed; the name itself without a ".".
QString NameAfterDot(const QString &name);

// Every ".  " (a point and two blanks) becomes ".".
QString FixDots(const QString &text);

// ---- the command library's grid
// What the grid of the command library keeps for its own copies of the list routines: its own result text
// instead of CatalogResult, its cached lists (reused while they hold 2 or more characters), and its switch
// that lists Oracle objects by name only. Its lists carry no count line and no Oracle mark-up, and its table
// list knows no "??" marker.
struct LibraryLists {
    QString result;
    QString procList;
    QString tableList;
    bool objectNameOnly = false;
};
bool QueryToList(const QString &sql, ado::Connection &conn, const QString &separator, LibraryLists &lib,
                 QString *error = nullptr);
bool GetProcList(ado::Connection &conn, LibraryLists &lib, QString *error = nullptr);
bool GetTableList(const QString &tableType, ado::Connection &conn, LibraryLists &lib, QString *error = nullptr);

// Quoting used for names put into catalogue SQL.
// A text literal's content: every "'" doubled.
QString SqlLiteralText(const QString &text);
// A possibly qualified name as an identifier: parts already quoted, and plain identifiers, stay as they are;
// any other part is put in brackets with "]" doubled (in double quotes with '"' doubled for Oracle).
QString SqlIdentifier(const QString &name, bool oracle);
// A whole name as one identifier (a name from a list, dots and all): a plain identifier stays as it is, any other
// name is put in brackets with "]" doubled (in double quotes with '"' doubled for Oracle).
QString SqlQuotedName(const QString &name, bool oracle);

} // namespace RURereza

// The data environment of the main program: its one connection, which the explorer opens for Oracle.
namespace DataEnv {
extern ado::Connection ConOra;
}
