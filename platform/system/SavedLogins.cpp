#include "platform/system/SavedLogins.h"

#include "platform/system/Volume.h"
#include "platform/text/TextHelpers.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace savedlogins {

namespace {

// Used when the system drive has no label; the same in every writer and reader of the store.
const QByteArray kDefaultLabel = QByteArrayLiteral("TLVO");
const QByteArray kLeadPad = QByteArrayLiteral("kvrmsd");
const QByteArray kTrailPad = QByteArrayLiteral("zqwp");
const QByteArray kFixedWord = QByteArrayLiteral("Virmont.SavedLogin");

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

// The key stream of one entry: bytes 0..254 drawn from the machine header, the entry's key and its shift.
QByteArray keyStream(const QByteArray &header, const QByteArray &upperKey, unsigned char shift, int length)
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

// Bytes 1..255 map onto 1..255, so a scrambled byte is never the zero that ends an entry.
unsigned char scramble(unsigned char b, unsigned char k)
{
    return static_cast<unsigned char>((b - 1 + k) % 255 + 1);
}

unsigned char unscramble(unsigned char s, unsigned char k)
{
    return static_cast<unsigned char>(((s - 1 - k) % 255 + 255) % 255 + 1);
}

QByteArray entryKey(const QByteArray &login, const QByteArray &server)
{
    return login + '|' + server + "||";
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
    QFile f(storePath);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray data = f.readAll();
    const int headerEnd = data.indexOf('\0');
    if (headerEnd < 1)
        return QString();
    const QByteArray header = data.left(headerEnd);
    if (header != MachineHeader())
        return QString();
    QByteArray l, s;
    if (!toAnsi(login, l) || !toAnsi(server, s))
        return QString();
    const QByteArray key = upperAnsi(entryKey(l, s));
    const QByteArray upper = upperAnsi(data);
    int from = headerEnd;
    for (;;) {
        const int at = upper.indexOf(QByteArray(1, '\0') + key, from);
        if (at < 0)
            return QString();
        const int shiftAt = at + 1 + key.size();
        if (shiftAt + 1 >= data.size())
            return QString();
        const auto shift = static_cast<unsigned char>(data.at(shiftAt));
        const int length = static_cast<unsigned char>(data.at(shiftAt + 1));
        const int start = shiftAt + 2;
        const int padded = kLeadPad.size() + length + kTrailPad.size();
        if (start + padded > data.size()) {
            from = at + 1;
            continue;
        }
        const QByteArray stream = keyStream(header, key, shift, padded);
        QByteArray plain(length, '\0');
        for (int i = 0; i < length; ++i) {
            const int j = kLeadPad.size() + i;
            plain[i] = static_cast<char>(
                unscramble(static_cast<unsigned char>(data.at(start + j)), static_cast<unsigned char>(stream.at(j))));
        }
        return fromAnsi(plain);
    }
}

QStringList ReadRecords(const QString &storePath)
{
    QFile f(storePath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    const int headerEnd = data.indexOf('\0');
    if (headerEnd < 1 || data.left(headerEnd) != MachineHeader())
        return {};
    const QByteArray header = data.left(headerEnd);
    QStringList records;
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
        // A damaged entry ends the list: what follows cannot be framed reliably.
        if (key.contains('\0') || start + padded >= data.size() || data.at(start + padded) != '\0')
            break;
        const QByteArray upperKey = upperAnsi(key);
        const QByteArray stream = keyStream(header, upperKey, shift, padded);
        QByteArray plain(length, '\0');
        for (int i = 0; i < length; ++i) {
            const int j = int(kLeadPad.size()) + i;
            plain[i] = static_cast<char>(
                unscramble(static_cast<unsigned char>(data.at(start + j)), static_cast<unsigned char>(stream.at(j))));
        }
        // "LOGIN|SERVER||" → "LOGIN|SERVER|" & password
        records << fromAnsi(upperKey.left(upperKey.size() - 1)) + fromAnsi(plain);
        pos = start + padded + 1;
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

    QByteArray contents;
    QFile existing(storePath);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return failed(existing.errorString());
        contents = existing.readAll();
        existing.close();
    }
    QByteArray header;
    if (contents.isEmpty()) {
        header = MachineHeader();
        contents = header + '\0';
    } else {
        const int headerEnd = contents.indexOf('\0');
        header = headerEnd < 0 ? contents : contents.left(headerEnd);
        if (headerEnd < 0)
            contents += '\0';
    }

    const QByteArray key = entryKey(l, s);
    const QByteArray upperKey = upperAnsi(key);
    const auto shift = static_cast<unsigned char>(QTime::currentTime().second());
    const QByteArray padded = kLeadPad + p + kTrailPad;
    const QByteArray stream = keyStream(header, upperKey, shift, int(padded.size()));
    QByteArray entry = key;
    entry += char(shift);
    entry += char(p.size());
    for (int i = 0; i < padded.size(); ++i)
        entry += char(scramble(static_cast<unsigned char>(padded.at(i)), static_cast<unsigned char>(stream.at(i))));
    entry += '\0';

    const QByteArray upper = upperAnsi(contents);
    const int found = upper.indexOf(QByteArray(1, '\0') + upperKey);
    if (found >= 0) {
        const int start = found + 1;
        const int afterLength = start + key.size() + 2;
        const int end = contents.indexOf('\0', afterLength);
        contents = contents.left(start) + entry + (end < 0 ? QByteArray() : contents.mid(end + 1));
    } else {
        contents += entry;
    }

    QSaveFile out(storePath);
    if (!out.open(QIODevice::WriteOnly))
        return failed(out.errorString());
    out.write(contents);
    if (!out.commit())
        return failed(out.errorString());
    return true;
}

} // namespace savedlogins
