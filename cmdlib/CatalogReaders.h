// Readers of catalogue texts for the library's dialogs and for the PROCEDURE and TABLE words: the source text of
// a procedure or view and the field list of a table. The statements come from the loaded profile, so the same
// code serves both dialects.
#pragma once
#include "platform/data/Ado.h"

#include <QString>

struct MsDetReaders;

namespace virmont {

// The "Procedure" statement for a name that may carry an owner ("dbo.P") and a kind mark ("f() ", "pb() " …).
// The owner goes in front of " order by " as a literal; the name is escaped for where "?" stands.
QString ProcedureStatement(const QString &name, bool isOracle);
// The "Table" statement for a name, escaped for where "?" stands.
QString TableStatement(const QString &name, bool isOracle);

// Outcome of reading a statement's rows or columns.
struct CatalogRead {
    bool hasRecordset = false; // false: "Error: in statement " + sql
    QString error;             // the connection's error, if any
    QString text;
    QString sql;               // the statement finally run
    int count = 0;             // rows or columns read
    bool nullRow = false;      // a row's text was Null (its text counts as empty)
};

// Runs a procedure statement and joins the first column of its rows; an empty Oracle answer is retried once
// as a view. maxRows > 0 stops after that many rows (a preview); pump lets window messages through.
CatalogRead ReadProcText(ado::Connection conn, const QString &sql, int maxRows = 0, bool pump = false);
// Runs a table statement and gives one line per result column: name, or name "," type "," size when full; each
// line ended by `end`.
CatalogRead ReadFieldLines(ado::Connection conn, const QString &sql, bool full, const QString &end, bool pump = false);

// The master-detail dialog's readers on the thread's SharedConn. sName comes back with dots fixed, without its
// owner (GetProcSource) and in double quotes when it holds a blank. Any failure gives "" (and its cause in
// *error).
QString GetProcSource(QString &sName, QString *error = nullptr);
QString GetTableFieldList(QString &sName, QString *error = nullptr);
// The chooser's readers: the answer goes to the thread's CatalogResult; false on a failure the caller reports
// (the connection's error is then in CatalogResult too). A leading character 1 asks for a ten-row preview.
bool Get_Proc(const QString &sParm, ado::Connection cnSQL);
bool GetTableFields(QString &sName, ado::Connection cnSQL, bool bFull);

// The master-detail dialog's readers in the library: the two above and the library's alias for a table.
MsDetReaders MasterDetailReaders();

} // namespace virmont
