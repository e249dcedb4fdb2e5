// The saved-login store "Talvo.sav": a header bound to this machine, then one entry per login and server, each
// holding the login's password in scrambled form. The login dialog writes it; the library and the workbench
// read it.
//
// Layout (one byte per character, Windows-1251): header = machine identity with each character shifted by its
// 1-based position, then a zero byte. Entry = login "|" server "||", a shift byte (seconds of the saving time),
// a length byte, the scrambled padded password (6 + length + 4 bytes, never zero), a zero byte. The password
// bytes are scrambled with a key stream drawn from the machine identity, the entry's key and its shift, so a
// store copied to another machine, or read without this library, gives nothing readable.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace savedlogins {

// The store's header for this machine (without the zero byte that ends it).
QByteArray MachineHeader();

// The password saved for the login and server (both without regard to case); "" when the store is missing, was
// made on another machine, or has no such entry.
QString ReadPassword(const QString &storePath, const QString &login, const QString &server);

// Saves (or replaces in place) the entry of the login and server. The file is replaced as a whole, through a
// temporary file, so a failed write keeps the old store. False with a reason in *error when it cannot be saved.
bool SavePassword(const QString &storePath, const QString &login, const QString &server, const QString &password,
                  QString *error = nullptr);

// Every entry the store holds, as the workbench keeps them: the upper-cased login & "|" & server & "|", then the
// password. Empty when the store is missing, was made on another machine or lacks the expected structure.
QStringList ReadRecords(const QString &storePath);

} // namespace savedlogins
