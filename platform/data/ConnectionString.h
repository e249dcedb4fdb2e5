// Connection strings: reading the OLE DB form the system writes ("Provider=SQLOLEDB.1;Data Source=…;"),
// choosing the provider that serves it, and building the ODBC string that a driver receives.
#pragma once
#include "platform/data/Provider.h"

#include <QList>
#include <QPair>
#include <QString>

namespace ado {

// Keyword/value pairs in order. Values may be quoted with " or ' (the quote doubled inside); "==" in a
// keyword is a literal "="; blanks around keywords and unquoted values are dropped; empty pairs are skipped.
QList<QPair<QString, QString>> ParseConnectionString(const QString &text);

// The value of a keyword (case-insensitive, the last occurrence wins), or a null string when absent.
QString ConnectionStringValue(const QList<QPair<QString, QString>> &pairs, const QStringList &keywords);

// Provider, server, database, login; the synonyms Server/Address, Database, UID/User, PWD and
// Trusted_Connection are understood.
ConnectionParams ParseConnectionParams(const QString &text);

// A value written into an OLE DB connection string: quoted when it holds ";", a quote, "=" or outer white space
// (any that the parser trims), so that ParseConnectionString gives back the value as it was.
QString QuoteConnectionValue(const QString &value);

// A value written into an ODBC connection string: in braces, "}" doubled, when it holds a character that
// would end or change the attribute ([]{}(),;?*=!@ or outer blanks).
QString QuoteOdbcValue(const QString &value);

// The text with the value of every Password= and PWD= (any case, anywhere in the text) replaced by "****", for
// messages, answers and logs. A value may be quoted with " or ' (the quote doubled inside) or in ODBC braces
// ("}}" inside); an unclosed one runs to the end of the text.
QString MaskPasswords(const QString &text);

enum class ProviderKind { Embedded, EmbeddedOracle, SqlServerOdbc, OracleOdbc, Unknown };

// The folder of an embedded server: a Data Source that names a folder directly under
// <program folder>/Data/ (any case). "" when it does not (paths and "." or ".." never match).
QString EmbeddedServerFolder(const QString &dataSource);

// Whether an embedded server folder is an Oracle one: it holds database files, one per owner, and no master.db.
bool IsOracleServerFolder(const QString &folder);

// Which provider serves these parameters: an embedded server (the Oracle one for MSDAORA…, else the T-SQL one),
// else SQLOLEDB… and MSDAORA… through ODBC.
ProviderKind ProviderKindFor(const ConnectionParams &params);

// The ODBC driver names, from Settings.txt ("ODBC_MSSQL:", default "FreeTDS"; "ODBC_ORACLE:", default "Oracle").
QString OdbcDriverName(ProviderKind kind);

// The ODBC connection string for a SQL Server (FreeTDS keywords) or Oracle (DBQ) connection.
QString OdbcConnectionString(const ConnectionParams &params, ProviderKind kind, const QString &driver);

} // namespace ado
