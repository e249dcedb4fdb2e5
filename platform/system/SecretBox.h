// Sealing small secrets for files, for when no desktop keyring runs: authenticated encryption
// (XChaCha20-Poly1305) under a random key of the user, kept in a 0600 file of the user's configuration folder.
// What one user sealed, another user (another key) cannot open, and a changed byte makes opening fail.
#pragma once
#include <QByteArray>
#include <QString>

namespace secrets {

// The user's key file: "<configuration folder>/Talvo/secret.key" (the folder is $XDG_CONFIG_HOME or ~/.config).
QString UserKeyPath();

// Seals plain, bound to context (which opening must give again), with the user's key, made on first use.
// False with the reason in *error when no key can be had.
bool Seal(const QByteArray &plain, const QByteArray &context, QByteArray &sealed, QString *error = nullptr);

// Opens what Seal made. False when the user has no key, the key is another one, the context differs or the bytes
// were changed.
bool Open(const QByteArray &sealed, const QByteArray &context, QByteArray &plain);

// Random bytes from the system's generator.
QByteArray RandomBytes(int count);

} // namespace secrets
