/*
 * Keeps the list of recent connection strings and moves their passwords out of it. Shifr is the
 * entry point. A string holding a password pair is recorded with that pair turned into an OptionRx
 * reference, and keepSecret stores the password in the keyring or, failing that, sealed into the
 * key file. A string holding OptionRx is rebuilt with its password from secretOf or from the older
 * scramble. Record puts each entry on top and drops older entries that match it apart from the
 * reference, forgetting their secrets; both files are rewritten whole, owner-only.
 */
#include "workbench/grid/ConnectionStore.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "platform/system/Keychain.h"
#include "platform/system/SecretBox.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcConStore, "talvo.grid.constore")

using namespace vb;
using namespace textfiles;

namespace connstore {

namespace {

const QString FrontPad = QStringLiteral("qz");
const QString RearPad = QStringLiteral("xw");
const QString Filler = QStringLiteral("k7Rm2PwQ9tLc4VbN8sJd1FgH6yTz3XeA5uCr0Ko"); // 39 letters and digits

const QString CrLf = QStringLiteral("\r\n");

// An entry as compared with the others: the value of its reference left out, any case.
QString matchKey(const QString &entry)
{
    // Example: "Data Source=a;OptionRx=~1f;UID=u" gives "DATA SOURCE=A;OPTIONRX=;UID=U", so the
    // same connection with a new reference counts as a duplicate.
    const qsizetype at = entry.indexOf(QStringLiteral("OptionRx="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return entry.toUpper();
    const qsizetype semi = entry.indexOf(u';', at);
    return (entry.left(at + 9) + (semi < 0 ? QString() : entry.mid(semi))).toUpper();
}

// Declared ahead because Record calls it while its body follows the secret helpers further down.
void forgetSecret(const QString &entry);

void Record(const QString &entry)
{
    if (entry.isEmpty())
        return;
    const QString key = matchKey(entry);
    QStringList kept;
    // Blank lines, including the one after the final CRLF, are dropped rather than kept.
    for (const QString &line : GetFileText(StorePath()).split(CrLf)) {
        if (line.isEmpty())
            continue;
        if (matchKey(line) == key) {
            // An identical old line carries the new entry's own reference, so its secret must
            // survive; only a differing duplicate loses its secret.
            if (line != entry)
                forgetSecret(line);
            continue;
        }
        kept << line;
    }
    // The entry goes on top and its older matches are gone, so each connection stands once, newest
    // first.
    kept.prepend(entry);
    QString error;
    if (!PutFileText(StorePath(), kept.join(CrLf) + CrLf, &error, FileAccess::OwnerOnly))
        qCWarning(lcConStore) << "connection store not written:" << error;
}

} // namespace

QString StorePath()
{
    return ProgramFolder::file(QStringLiteral("\\_ConStr.txt"));
}

// Both walk whole characters, so a character outside the basic plane is never split by a filler.
QString ScramblePassword(const QString &text)
{
    // Example: "ab" is padded to "qzabxw", six characters, and each is followed by one of the
    // first six filler characters, giving twelve; past the 39th padded character no filler
    // follows.
    const QList<uint> padded = (FrontPad + text + RearPad).toUcs4();
    QList<uint> out;
    out.reserve(padded.size() * 2);
    for (qsizetype i = 0; i < padded.size(); ++i) {
        out += padded.at(i);
        if (i < Filler.size())
            out += Filler.at(i).unicode();
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(out.constData()), out.size());
}

QString UnscramblePassword(const QString &text)
{
    const QList<uint> all = text.toUcs4();
    QList<uint> kept;
    // The even positions hold the text's own characters; dropping the first two and the last two
    // removes the pads, and four or fewer left means an empty result.
    for (qsizetype i = 0; i < all.size(); i += 2)
        kept += all.at(i);
    if (kept.size() <= 4)
        return QString();
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()) + 2, kept.size() - 4);
}

namespace {

// A key's pair in a connection string: where the key starts, where its value starts and ends. A value in quotes
// or braces runs to its closing mark, so it may hold ";".
struct Pair {
    qsizetype key = -1;
    qsizetype value = -1;
    qsizetype end = -1;
};

Pair findPair(const QString &s, const QStringList &keys)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A key counts only at the start or after ";" or a blank, so "UserPassword=" never matches
        // "Password".
        if (i > 0 && s.at(i - 1) != u';' && !s.at(i - 1).isSpace())
            continue;
        for (const QString &k : keys) {
            if (s.mid(i, k.size()).compare(k, Qt::CaseInsensitive) != 0)
                continue;
            qsizetype eq = i + k.size();
            // Blanks between the key and "=" are allowed; a key not followed by "=" is skipped and
            // the search goes on.
            while (eq < s.size() && s.at(eq) == u' ')
                ++eq;
            if (eq >= s.size() || s.at(eq) != u'=')
                continue;
            Pair p;
            p.key = i;
            p.value = eq + 1;
            qsizetype v = p.value;
            while (v < s.size() && s.at(v) == u' ')
                ++v;
            const QChar open = v < s.size() ? s.at(v) : QChar();
            if (open == u'"' || open == u'\'' || open == u'{') {
                const QChar close = open == u'{' ? QChar(u'}') : open;
                qsizetype c = v + 1;
                for (; c < s.size(); ++c) {
                    if (s.at(c) != close)
                        continue;
                    // Inside quotes a doubled mark belongs to the value; a brace value ends at the
                    // first "}".
                    if (close != u'}' && c + 1 < s.size() && s.at(c + 1) == close) {
                        ++c; // a doubled quote stands for itself
                        continue;
                    }
                    break;
                }
                // The end includes the closing mark; an unclosed value runs to the end of the
                // string.
                p.end = std::min<qsizetype>(c + 1, s.size());
            } else {
                const qsizetype semi = s.indexOf(u';', v);
                p.end = semi < 0 ? s.size() : semi;
            }
            return p;
        }
    }
    // When nothing matches, every field stays -1, and callers test key for that.
    return {};
}

const QString RefMark = QStringLiteral("~");
const QString PwdMark = QStringLiteral("~PWD:");

// The reference is part of the context given to both Seal and Open, so each sealed line is tied to
// its own reference.
QByteArray sealContext(const QString &ref) { return QByteArrayLiteral("talvo-connection-string:") + ref.toUtf8(); }

QString keyringKey(const QString &ref) { return QStringLiteral("Talvo connection ") + ref; }

// Keeps the password under a new reference; "" when neither the keyring nor the sealed file takes it.
QString keepSecret(const QString &password)
{
    // A fresh 32-hex-digit reference is made from 16 random bytes for every password, so equal
    // passwords still get distinct references.
    const QString ref = QString::fromLatin1(secrets::RandomBytes(16).toHex());
    QString error;
    if (secrets::Keychain *k = secrets::ActiveKeychain();
        k && k->write(keyringKey(ref), password.toUtf8(), &error) == secrets::Keychain::Status::Ok)
        return ref;
    QByteArray sealed;
    if (!secrets::Seal(password.toUtf8(), sealContext(ref), sealed, &error)) {
        qCWarning(lcConStore) << "cannot keep the password of a connection string:" << error;
        return QString();
    }
    QString text = GetFileText(SealedPath());
    // Each sealed line is the reference, a "|" and the base64 of the sealed bytes, appended to
    // what the file already holds.
    text += ref + u'|' + QString::fromLatin1(sealed.toBase64()) + CrLf;
    if (!PutFileText(SealedPath(), text, &error, FileAccess::OwnerOnly)) {
        qCWarning(lcConStore) << "cannot keep the password of a connection string:" << error;
        return QString();
    }
    return ref;
}

QString secretOf(const QString &ref)
{
    QByteArray secret;
    QString error;
    if (secrets::Keychain *k = secrets::ActiveKeychain();
        k && k->read(keyringKey(ref), secret, &error) == secrets::Keychain::Status::Ok)
        return QString::fromUtf8(secret);
    // Falls back to the sealed file and returns the first line under this reference that opens; ""
    // when neither source yields the password.
    for (const QString &line : GetFileText(SealedPath()).split(CrLf)) {
        if (!line.startsWith(ref + u'|'))
            continue;
        QByteArray plain;
        if (secrets::Open(QByteArray::fromBase64(line.mid(ref.size() + 1).toLatin1()), sealContext(ref), plain))
            return QString::fromUtf8(plain);
    }
    return QString();
}

// The password a replaced entry referred to goes too.
void forgetSecret(const QString &entry)
{
    const qsizetype at = entry.indexOf(QStringLiteral("OptionRx=~"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    const qsizetype semi = entry.indexOf(u';', at);
    // 10 is the length of "OptionRx=~"; a leftover "PWD:" from the PwdMark form is removed, so
    // both forms give the bare reference.
    QString ref = entry.mid(at + 10, semi < 0 ? -1 : semi - at - 10).trimmed();
    if (ref.startsWith(QStringLiteral("PWD:")))
        ref = ref.mid(4);
    if (secrets::Keychain *k = secrets::ActiveKeychain())
        k->remove(keyringKey(ref));
    const QString text = GetFileText(SealedPath());
    QString out;
    // Lines of this reference and empty lines are left out; the file is written only when that
    // changed it.
    for (const QString &line : text.split(CrLf))
        if (!line.isEmpty() && !line.startsWith(ref + u'|'))
            out += line + CrLf;
    if (out != text) {
        QString error;
        PutFileText(SealedPath(), out, &error, FileAccess::OwnerOnly);
    }
}

} // namespace

QString SealedPath()
{
    return ProgramFolder::file(QStringLiteral("\\_ConStr.key"));
}

QString Shifr(const QString &sIn)
{
    const Pair plain = findPair(sIn, {QStringLiteral("Password"), QStringLiteral("PWD")});
    if (plain.key >= 0) {
        // The spelling of the original key picks the mark: "PWD" gets "~PWD:" so reading restores
        // "PWD=", while "Password" gets "~".
        const bool pwd = sIn.mid(plain.key, 3).compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0;
        const QString value = sIn.mid(plain.value, plain.end - plain.value).trimmed();
        const QString ref = keepSecret(value);
        // Without a place for the password the string is kept without it, never with it.
        const QString pair = ref.isEmpty() ? QString() : QStringLiteral("OptionRx=") + (pwd ? PwdMark : RefMark) + ref;
        QString rest = sIn.mid(plain.end);
        // Example: "Data Source=a;Password=x;UID=u" with no place for the password is recorded as
        // "Data Source=a;UID=u", so no empty ";;" is left behind.
        if (pair.isEmpty() && rest.startsWith(u';'))
            rest = rest.mid(1);
        Record(sIn.left(plain.key) + pair + rest);
        // The caller gets its string back unchanged, password included; only the recorded copy
        // loses the password.
        return sIn;
    }
    const Pair stored = findPair(sIn, {QStringLiteral("OptionRx")});
    if (stored.key < 0) {
        Record(sIn);
        return sIn;
    }
    const QString value = sIn.mid(stored.value, stored.end - stored.value).trimmed();
    QString key = QStringLiteral("Password=");
    QString password;
    if (value.startsWith(PwdMark)) {
        key = QStringLiteral("PWD=");
        password = secretOf(value.mid(PwdMark.size()));
    } else if (value.startsWith(RefMark)) {
        password = secretOf(value.mid(RefMark.size()));
    } else {
        // A value with neither mark is taken to be the earlier scrambled form.
        password = UnscramblePassword(value);
    }
    // The OptionRx pair is replaced in place by the key and whatever password was found, even an
    // empty one.
    return sIn.left(stored.key) + key + password + sIn.mid(stored.end);
}

} // namespace connstore
