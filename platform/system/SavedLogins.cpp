#include "platform/system/SavedLogins.h"

#include "platform/system/Keychain.h"
#include "platform/system/SecretBox.h"
#include "platform/system/Volume.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QLockFile>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QStringEncoder>

Q_LOGGING_CATEGORY(lcSavedLogins, "talvo.savedlogins")

namespace savedlogins {

namespace {

const QByteArray kHeader = QByteArrayLiteral("Talvo saved logins 2");
constexpr char kInKeychain = 'K';
constexpr char kSealed = 'S';
// A sealed password is padded to this size, so the store does not tell how long it is.
constexpr int kSealedSize = 256;

struct Entry {
    QByteArray key; // login "|" server "||", in the case last saved
    char form = kSealed;
    QByteArray place; // keychain id or base64 of the sealed password
};

struct Store {
    QList<Entry> entries;
    bool earlierForm = false; // read from an earlier-form store: to be rewritten
};

bool toAnsi(const QString &text, QByteArray &out)
{
    if (text.contains(QChar(0)))
        return false;
    QStringEncoder enc("windows-1251", QStringConverter::Flag::Stateless);
    out = enc.encode(text);
    return !enc.hasError();
}

QString fromAnsi(const QByteArray &bytes)
{
    QStringDecoder dec("windows-1251", QStringConverter::Flag::Stateless);
    return dec.decode(bytes);
}

// Upper case of Windows-1251 bytes, byte for byte (ASCII letters, Cyrillic а..я and ё).
QByteArray upperAnsi(QByteArray b)
{
    for (char &ch : b) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || c >= 0xE0)
            ch = static_cast<char>(c - 0x20);
        else if (c == 0xB8)
            ch = static_cast<char>(0xA8);
    }
    return b;
}

QByteArray entryKey(const QByteArray &login, const QByteArray &server)
{
    return login + '|' + server + "||";
}

QString keychainName(const QByteArray &id)
{
    return QStringLiteral("saved-login/") + QString::fromLatin1(id);
}

// ---- the earlier form, read only to be carried over

const QByteArray kDefaultLabel = QByteArrayLiteral("TLVO");
const QByteArray kLeadPad = QByteArrayLiteral("kvrmsd");
const QByteArray kTrailPad = QByteArrayLiteral("zqwp");
const QByteArray kFixedWord = QByteArrayLiteral("Virmont.SavedLogin");

QByteArray identity()
{
    const sys::VolumeInfo v = sys::RootVolumeInfo();
    QByteArray label;
    toAnsi(vb::LTrim(v.label), label);
    if (label.isEmpty())
        label = kDefaultLabel;
    QByteArray fs;
    toAnsi(vb::LTrim(v.fileSystem), fs);
    return label + fs + QByteArray::number(qint32(v.serial));
}

QByteArray earlierKeyStream(const QByteArray &header, const QByteArray &upperKey, unsigned char shift, int length)
{
    QByteArray stream;
    for (quint32 block = 0; stream.size() < length; ++block) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(kFixedWord);
        h.addData(header);
        h.addData(upperKey);
        h.addData(QByteArray(1, char(shift)));
        h.addData(QByteArray::number(block));
        stream += h.result();
    }
    stream.truncate(length);
    return stream;
}

unsigned char unscramble(unsigned char s, unsigned char k)
{
    return static_cast<unsigned char>(((s - 1 - k) % 255 + 255) % 255 + 1);
}

// Entries of an earlier-form store (header already checked), as key and password bytes; a damaged entry ends them.
QList<QPair<QByteArray, QByteArray>> readEarlier(const QByteArray &data, int headerEnd)
{
    const QByteArray header = data.left(headerEnd);
    QList<QPair<QByteArray, QByteArray>> out;
    int pos = headerEnd + 1;
    while (pos < data.size()) {
        const int bars = data.indexOf("||", pos);
        if (bars < 0)
            break;
        const QByteArray key = data.mid(pos, bars + 2 - pos);
        const int shiftAt = bars + 2;
        if (shiftAt + 1 >= data.size())
            break;
        const auto shift = static_cast<unsigned char>(data.at(shiftAt));
        const int length = static_cast<unsigned char>(data.at(shiftAt + 1));
        const int start = shiftAt + 2;
        const int padded = int(kLeadPad.size()) + length + int(kTrailPad.size());
        if (key.contains('\0') || start + padded >= data.size() || data.at(start + padded) != '\0')
            break;
        const QByteArray stream = earlierKeyStream(header, upperAnsi(key), shift, padded);
        QByteArray plain(length, '\0');
        for (int i = 0; i < length; ++i) {
            const int j = int(kLeadPad.size()) + i;
            plain[i] = static_cast<char>(
                unscramble(static_cast<unsigned char>(data.at(start + j)), static_cast<unsigned char>(stream.at(j))));
        }
        out.append({key, plain});
        pos = start + padded + 1;
    }
    return out;
}

// ---- the present form

// The password goes into the keyring when one runs, else it is sealed; an earlier keychain id is used again.
bool placePassword(Entry &entry, const QByteArray &password, const QByteArray &oldId, QString *error)
{
    if (secrets::Keychain *keychain = secrets::ActiveKeychain()) {
        const QByteArray id = oldId.isEmpty() ? secrets::RandomBytes(16).toHex() : oldId;
        QString why;
        switch (keychain->write(keychainName(id), password, &why)) {
        case secrets::Keychain::Status::Ok:
            entry.form = kInKeychain;
            entry.place = id;
            return true;
        case secrets::Keychain::Status::Refused:
            if (error)
                *error = QStringLiteral("The keyring refused to keep the password: %1").arg(why);
            return false;
        default:
            break; // no keyring: sealed into the file below
        }
    }
    QByteArray plain(kSealedSize, '\0');
    plain[0] = char(password.size());
    memcpy(plain.data() + 1, password.constData(), size_t(password.size()));
    QByteArray sealed;
    const bool ok = secrets::Seal(plain, kHeader + upperAnsi(entry.key), sealed, error);
    plain.fill('\0');
    if (!ok)
        return false;
    entry.form = kSealed;
    entry.place = sealed.toBase64();
    return true;
}

// The password of an entry; false when it cannot be had (no keyring, another user's key, a changed store).
bool passwordOf(const Entry &entry, QByteArray &password)
{
    password.clear();
    if (entry.form == kInKeychain) {
        secrets::Keychain *keychain = secrets::ActiveKeychain();
        return keychain && keychain->read(keychainName(entry.place), password, nullptr) == secrets::Keychain::Status::Ok;
    }
    if (entry.form != kSealed)
        return false;
    QByteArray plain;
    const auto decoded = QByteArray::fromBase64Encoding(entry.place, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || !secrets::Open(*decoded, kHeader + upperAnsi(entry.key), plain) || plain.size() != kSealedSize)
        return false;
    const int length = static_cast<unsigned char>(plain.at(0));
    password = plain.mid(1, length);
    plain.fill('\0');
    return true;
}

QByteArray serialise(const QList<Entry> &entries)
{
    QByteArray out = kHeader + '\0';
    for (const Entry &e : entries)
        out += e.key + e.form + e.place + '\0';
    return out;
}

// The entries of a present-form store; a damaged entry ends them.
QList<Entry> readPresent(const QByteArray &data)
{
    QList<Entry> entries;
    qsizetype pos = kHeader.size() + 1;
    while (pos < data.size()) {
        const qsizetype bars = data.indexOf("||", pos);
        const qsizetype end = bars < 0 ? -1 : data.indexOf('\0', bars + 2);
        if (end < 0 || end == bars + 2)
            break;
        Entry e;
        e.key = data.mid(pos, bars + 2 - pos);
        e.form = data.at(bars + 2);
        e.place = data.mid(bars + 3, end - bars - 3);
        if (e.key.contains('\0'))
            break;
        entries.append(e);
        pos = end + 1;
    }
    return entries;
}

// Reads the store. An earlier-form store made on this machine is carried over (its passwords placed anew); one
// made elsewhere, or a file of neither form, gives no entries.
bool load(const QString &storePath, Store &store, QString *error)
{
    store = Store{};
    QFile f(storePath);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray data = f.readAll();
    const int headerEnd = int(data.indexOf('\0'));
    if (headerEnd < 1)
        return true;
    const QByteArray header = data.left(headerEnd);
    if (header == kHeader) {
        store.entries = readPresent(data);
        return true;
    }
    if (header != MachineHeader())
        return true;
    store.earlierForm = true;
    for (auto &[key, password] : readEarlier(data, headerEnd)) {
        Entry e;
        e.key = key;
        const bool placed = placePassword(e, password, {}, error);
        password.fill('\0');
        if (!placed)
            return false;
        store.entries.append(e);
    }
    return true;
}

// How long a writer waits for another one to finish.
constexpr int kLockWaitMs = 10000;

bool save(const QString &storePath, const Store &store, QString *error)
{
    return textfiles::WriteWholeFile(storePath, serialise(store.entries), textfiles::FileAccess::OwnerOnly, error);
}

// Loads the store, rewriting an earlier-form one in the present form (under the writers' lock, so that the
// rewrite cannot drop an entry another program saves meanwhile).
QList<Entry> loadForReading(const QString &storePath)
{
    QLockFile lock(storePath + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(kLockWaitMs);
    Store store;
    QString why;
    if (!load(storePath, store, &why)) {
        qCWarning(lcSavedLogins) << "saved logins not read:" << why;
        return {};
    }
    if (store.earlierForm && locked && !save(storePath, store, &why))
        qCWarning(lcSavedLogins) << "saved logins not carried over:" << why;
    return store.entries;
}

} // namespace

QByteArray MachineHeader()
{
    const QByteArray id = identity();
    QByteArray out = id;
    for (int i = 0; i < id.size(); ++i) {
        const int code = static_cast<unsigned char>(id.at(i)) + i + 1;
        out[i] = static_cast<char>(code > 255 ? 255 : code);
    }
    return out;
}

QString ReadPassword(const QString &storePath, const QString &login, const QString &server)
{
    QByteArray l, s;
    if (!toAnsi(login, l) || !toAnsi(server, s))
        return QString();
    const QByteArray key = upperAnsi(entryKey(l, s));
    for (const Entry &e : loadForReading(storePath)) {
        if (upperAnsi(e.key) != key)
            continue;
        QByteArray password;
        if (!passwordOf(e, password))
            return QString();
        return fromAnsi(password);
    }
    return QString();
}

QStringList ReadRecords(const QString &storePath)
{
    QStringList records;
    for (const Entry &e : loadForReading(storePath)) {
        QByteArray password;
        if (!passwordOf(e, password))
            continue;
        // "LOGIN|SERVER||" → "LOGIN|SERVER|" & password
        const QByteArray upperKey = upperAnsi(e.key);
        records << fromAnsi(upperKey.left(upperKey.size() - 1)) + fromAnsi(password);
    }
    return records;
}

bool SavePassword(const QString &storePath, const QString &login, const QString &server, const QString &password,
                  QString *error)
{
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QByteArray l, s, p;
    if (!toAnsi(login, l) || !toAnsi(server, s) || !toAnsi(password, p))
        return failed(QStringLiteral("The login, server or password holds a character that cannot be saved."));
    if (l.contains('|') || s.contains('|'))
        return failed(QStringLiteral("A login or server name cannot hold \"|\"."));
    if (p.isEmpty() || p.size() > 255)
        return failed(QStringLiteral("A password must have 1 to 255 characters."));

    // Another program may be saving into the same store: read, change and write it under one lock, so that
    // neither loses the other's entry.
    QLockFile lock(storePath + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return failed(lock.error() == QLockFile::LockFailedError
                          ? QStringLiteral("The saved-login store is in use by another program: ") + storePath
                          : QStringLiteral("The saved-login store cannot be written: ") + storePath);
    Store store;
    QString why;
    if (!load(storePath, store, &why))
        return failed(why);
    Entry entry;
    entry.key = entryKey(l, s);
    const QByteArray upperKey = upperAnsi(entry.key);
    qsizetype at = -1;
    for (qsizetype i = 0; i < store.entries.size() && at < 0; ++i)
        if (upperAnsi(store.entries.at(i).key) == upperKey)
            at = i;
    const QByteArray oldId =
        at >= 0 && store.entries.at(at).form == kInKeychain ? store.entries.at(at).place : QByteArray();
    const bool placed = placePassword(entry, p, oldId, &why);
    p.fill('\0');
    if (!placed)
        return failed(why);
    if (at >= 0)
        store.entries[at] = entry;
    else
        store.entries.append(entry);
    if (!save(storePath, store, &why))
        return failed(why);
    return true;
}

} // namespace savedlogins
