/*
 * Seals and opens small secrets with libsodium's XChaCha20-Poly1305 under a per-user key file,
 * which Seal creates on first use and Open only reads. Both go through the lazily initialised
 * library check, then readKey, which copies the key into a Key that wipes its bytes when
 * destroyed. makeKey handles a missing key: it writes a fresh random key to a temporary file and
 * renames it into place, then reads back whatever file ended up at the path. A sealed value is
 * laid out as nonce, then ciphertext, then authentication tag, and the context is bound as
 * associated data.
 */
#include "platform/system/SecretBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <sodium.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSecretBox, "talvo.secretbox")

namespace secrets {

namespace {

constexpr int kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr int kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr int kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto kOwnerFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

bool ready()
{
    // The static runs sodium_init once and caches its result, so every later call returns the same
    // answer without initialising again.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// The key bytes, wiped when they go.
struct Key {
    unsigned char bytes[kKeySize];
    Key() = default;
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

bool readKey(const QString &path, Key &key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Reading one byte more than a key lets an overlong file fail the exact-size test, just as a
    // short one does.
    QByteArray raw = f.read(kKeySize + 1);
    const bool ok = raw.size() == kKeySize;
    if (ok)
        memcpy(key.bytes, raw.constData(), kKeySize);
    sodium_memzero(raw.data(), size_t(raw.size()));
    // The current-user bits are masked out before comparing with owner read and write, so any
    // group, other or execute bit found on a good key file makes it get reset to 0600.
    if (ok && (f.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser)) != kOwnerOnly)
        f.setPermissions(kOwnerOnly);
    return ok;
}

// Makes the key file when there is none. It is written to a temporary file (created 0600) and moved into place
// with a rename that never replaces, so two processes starting at once end up with the same key.
bool makeKey(const QString &path, Key &key, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("The folder %1 cannot be made.").arg(folder);
        return false;
    }
    QFile::setPermissions(folder, kOwnerFolder);
    Key fresh;
    randombytes_buf(fresh.bytes, sizeof fresh.bytes);
    QTemporaryFile tmp(folder + QStringLiteral("/key-XXXXXX"));
    // The flush and fsync put the key's bytes on disk before the rename makes the file visible
    // under the key path.
    if (!tmp.open() || tmp.write(reinterpret_cast<const char *>(fresh.bytes), kKeySize) != kKeySize || !tmp.flush()
        || ::fsync(tmp.handle()) != 0) {
        if (error)
            *error = tmp.errorString();
        return false;
    }
    if (tmp.rename(path))
        tmp.setAutoRemove(false); // it is the key file now
    else
        qCInfo(lcSecretBox) << "key made elsewhere meanwhile:" << tmp.errorString();
    // The key is read back from the path rather than taken from fresh, so a process that lost the
    // rename uses the key that won.
    if (!readKey(path, key)) {
        if (error)
            *error = QStringLiteral("The key file %1 cannot be read.").arg(path);
        return false;
    }
    return true;
}

} // namespace

QString UserKeyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Talvo/secret.key");
}

QByteArray RandomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    if (ready())
        randombytes_buf(out.data(), size_t(count));
    return out;
}

bool Seal(const QByteArray &plain, const QByteArray &context, QByteArray &sealed, QString *error)
{
    if (!ready()) {
        if (error)
            *error = QStringLiteral("The encryption library cannot start.");
        return false;
    }
    const QString path = UserKeyPath();
    Key key;
    // A key that cannot be read but whose file exists counts as damaged; a new key is made only
    // when no file exists at all.
    if (!readKey(path, key)) {
        if (QFileInfo::exists(path)) {
            // A damaged key opens nothing; replacing it would not bring back what it sealed either.
            if (error)
                *error = QStringLiteral("The key file %1 is damaged.").arg(path);
            return false;
        }
        if (!makeKey(path, key, error))
            return false;
    }
    // The buffer is sized for nonce, ciphertext and tag; for example a 256-byte plain value gives
    // 24 + 256 + 16 = 296 bytes.
    sealed.resize(kNonceSize + plain.size() + kTagSize);
    auto *out = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(out, kNonceSize);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out + kNonceSize, &length, reinterpret_cast<const unsigned char *>(plain.constData()),
        (unsigned long long)plain.size(), reinterpret_cast<const unsigned char *>(context.constData()),
        (unsigned long long)context.size(), nullptr, out, key.bytes);
    sealed.resize(kNonceSize + qsizetype(length));
    return true;
}

bool Open(const QByteArray &sealed, const QByteArray &context, QByteArray &plain)
{
    plain.clear();
    // Anything shorter than a nonce plus a tag cannot hold a sealed value, so it fails before the
    // key file is read.
    if (!ready() || sealed.size() < kNonceSize + kTagSize)
        return false;
    Key key;
    if (!readKey(UserKeyPath(), key))
        return false;
    const auto *in = reinterpret_cast<const unsigned char *>(sealed.constData());
    plain.resize(sealed.size() - kNonceSize - kTagSize);
    unsigned long long length = 0;
    // The ciphertext passed in includes the trailing tag; decryption fails when the key, the
    // context or any byte differs, and plain is then cleared.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char *>(plain.data()), &length, nullptr, in + kNonceSize,
            (unsigned long long)(sealed.size() - kNonceSize), reinterpret_cast<const unsigned char *>(context.constData()),
            (unsigned long long)context.size(), in, key.bytes)
        != 0) {
        plain.clear();
        return false;
    }
    plain.resize(qsizetype(length));
    return true;
}

} // namespace secrets
