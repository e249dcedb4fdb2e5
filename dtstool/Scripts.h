// The texts Brindlet hands on: the T-SQL copy script after a load of storage files, and the wizard script of a
// query. Outside names go in as literals only.
#pragma once
#include <QString>
#include <QStringList>

namespace brindlet {

// The setting LinkedServer of Settings/Settings.txt ("LinkedServer: name"); "LINKED" when none is set.
QString LinkedServerSetting();

QString CopyScriptHead();
// The block of one loaded package: the name as a Unicode literal, the linked server as a bracketed identifier.
QString CopyScriptBlock(const QString &name, const QString &linkedServer);
QString CopyScriptTail();

// The query cut into pieces of whole lines of about 300 characters; TABs become four spaces.
QStringList QueryPieces(const QString &query);
// The wizard script of a query on master of server; "[?]" in the query becomes the package name as the inside
// of a SQL literal. "" and *error when the server name cannot stand in the script.
QString QueryScript(const QString &server, const QString &query, const QString &packageName, QString *error);

} // namespace brindlet
