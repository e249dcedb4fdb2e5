// The desktop secret store (Secret Service) of the user, behind a small interface, so that secrets go there when a
// keyring runs and the callers fall back to sealed files when none does.
#pragma once
#include <QByteArray>
#include <QString>

namespace secrets {

class Keychain {
public:
    enum class Status {
        Ok,
        NotFound,    // no secret under that key
        Unavailable, // no keyring service runs (or it does not answer): use the file instead
        Refused,     // the keyring runs but refused access
    };
    virtual ~Keychain() = default;
    virtual Status write(const QString &key, const QByteArray &secret, QString *error) = 0;
    virtual Status read(const QString &key, QByteArray &secret, QString *error) = 0;
    virtual Status remove(const QString &key) = 0;
};

// The keychain to try first, chosen at run time: the one set by SetKeychain, else none when the environment
// variable TALVO_SECRET_STORE is "file" (headless machines, tests), else the desktop keyring. A keyring found
// unavailable once is not asked again in this process.
Keychain *ActiveKeychain();

// Replaces the keychain (tests); nullptr goes back to the run-time choice.
void SetKeychain(Keychain *keychain);

} // namespace secrets
