// Profiles: the text files under "\Profiles\" that hold everything Talvo says to a server and that depends on the
// kind of server (catalogue queries, connection templates, type names, snippets), one per server kind and
// optionally one per server and database. One profile is loaded at a time, into the shared ProfileText.
#pragma once
#include <QString>

#include <functional>

namespace RURereza {

// The file of profile name; "" when the name could leave the Profiles folder (a separator or "..").
QString ProfilePath(const QString &name);

// Loads profile name into ProfileText. ProfileKind becomes name and ServerVersion "7" whatever happens.
// A missing file or one of fewer than 2 characters is reported in a message box; the result is then false.
bool LoadProfile(const QString &name);

// The body of item itemName of the loaded profile (the text between its "{" and the next line break followed by
// "}"), with the substitutions applied: pairs key=value, each ended by ";", whose key replaces the value that
// follows the same key in the body. "" when the item is missing or empty.
QString GetProfileItem(const QString &itemName, const QString &substitutions = QString());

// GetProfileItem on any profile text; onApplied hears each key and value that was put into the body.
QString ProfileItemOf(const QString &profile, const QString &itemName, const QString &substitutions,
                      const std::function<void(const QString &key, const QString &value)> &onApplied = {});

// Reads SERVER=, DATABASE= and PROFILE= (one a line, anywhere, any case) and loads the profile they call for:
// the server's own profile (server with "\" as "_", "_", database) when it exists, else the named one.
// Asked twice for the same SQL Server connection, it loads nothing the second time.
void SetConnectParams(const QString &connText, QString &server, QString &database);

} // namespace RURereza
