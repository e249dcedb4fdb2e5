// The saved-login store "Talvo.sav": a header, then one entry per login and server in the order they were first
// saved. The login dialog writes it; the library and the workbench read it. The file is its owner's alone (0600).
//
// Layout (one byte per character, Windows-1251): the header "Talvo saved logins 2" and a zero byte; each entry is
// login "|" server "||" (the entry's key, matched without regard to case), a form byte, the password's place and a
// zero byte. Form "K": the password is in the user's desktop keyring, under the place (an id of 32 hex digits).
// Form "S": the place is the password sealed with the user's own key (base64); see SecretBox.h. So a store read by
// another user, or copied to another machine, gives nothing.
//
// Stores of the earlier form (a header made from this machine's identity, passwords scrambled with a key stream
// drawn from it) are still read, and are rewritten in the form above when they are read or saved to.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace savedlogins {

// The header of an earlier-form store made on this machine (without the zero byte that ends it).
QByteArray MachineHeader();

// The password saved for the login and server (both without regard to case); "" when the store is missing,
// damaged, unreadable for this user, or has no such entry.
QString ReadPassword(const QString &storePath, const QString &login, const QString &server);

// Saves (or replaces in place) the entry of the login and server: into the desktop keyring when one runs, else
// sealed into the store. The file is replaced as a whole, so a failed write keeps the old store. False with a
// reason in *error when it cannot be saved.
bool SavePassword(const QString &storePath, const QString &login, const QString &server, const QString &password,
                  QString *error = nullptr);

// Every entry whose password can be had, as the workbench keeps them: the upper-cased login & "|" & server & "|",
// then the password. A damaged entry ends the list.
QStringList ReadRecords(const QString &storePath);

} // namespace savedlogins
