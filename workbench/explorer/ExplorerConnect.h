// The explorer's connection rules that need no window: the parameter texts it accepts, the connection string it
// builds from the profile, the recent-connection file, the saved Oracle password, the server version class and
// the batch-save start request.
#pragma once
#include <QString>

namespace explorer {

// "a,b,c" as parameter lines: every "," a line break, one more at the end.
QString ParamLines(const QString &commaText);

// A provider line in a parameter text: the text from "Provider=" (any case) to the end of its line; "" when
// there is none.
QString ProviderLine(const QString &params);
// The parameter text that stands for a provider line: the server and database are the placeholder "aa" until
// the open connection names them.
QString ProviderParams(const QString &providerLine);
// "ORACLE" for a provider line naming MSDAORA (any case), else "MSSQL".
QString ProviderKind(const QString &providerLine);

// The profile's Connect template with the server and database (for Oracle the user) put in: "Initial Catalog"
// and "Data Source" for SQL Server, "User ID" and "Data Source" for Oracle. Values are quoted by the data layer's
// rules, so a name cannot add keywords; an Oracle user "NULL" becomes an empty value. A key the template lacks is
// appended.
QString BuildConnectString(const QString &connectTemplate, bool oracle, const QString &server,
                           const QString &database);
// The connection string with its password appended (quoted).
QString WithPassword(const QString &connect, const QString &password);

// The recent-connection file, in the parent folder of the program folder.
QString RecentFilePath();
QString RecentLine(const QString &server, const QString &database, const QString &kind);
// The file text with line first and no other copy of it; whole lines, newest first, cut to about 4000
// characters.
QString PutRecentFirst(const QString &oldText, const QString &line);

// The password stored for user at server in the saved-login list (entries Chr(0) USER|SERVER| password),
// trimmed; "" when there is none.
QString SavedPassword(const QString &savedLogins, const QString &user, const QString &server);
// The script that asks for a password through the command library's "SavePassword:" dialog.
QString PasswordScript(const QString &user, const QString &server);
// A script answer that is no password (a cancelled dialog or an error).
bool IsErrorAnswer(const QString &answer);

// "6" when the version text holds " 6.", else "7".
QString VersionClass(const QString &versionText);

// The object editor's request for a "DBSave:" start profile: Chr(1) "DBSave:" rest, the first "." a "|", CR LF
// appended, every further "." Chr(1). "" when the profile is no such request or names no object (no ".").
QString BatchSaveRequest(const QString &startProfile);
bool IsBatchSaveProfile(const QString &startProfile);

// The icon file named for server and database in the text of "\Icons\Icons.sav"; "" when none.
QString IconFileFor(const QString &iconsText, const QString &server, const QString &database);

} // namespace explorer
