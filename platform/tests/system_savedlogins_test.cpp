#include "platform/system/Keychain.h"
#include "platform/system/SavedLogins.h"
#include "platform/system/SecretBox.h"
#include "tests/support/TestHome.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <array>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(SavedLogins, RecordsListEveryEntryInTheWorkbenchForm)
{
    const QString store = testsupport::freshFolder(QStringLiteral("sav")) + QStringLiteral("/Talvo.sav");
    EXPECT_TRUE(savedlogins::ReadRecords(store).isEmpty()) << "missing store";
    ASSERT_TRUE(savedlogins::SavePassword(store, QStringLiteral("scott"), QStringLiteral("ora1"), QStringLiteral("tiger")));
    ASSERT_TRUE(savedlogins::SavePassword(store, QStringLiteral("sa"), QStringLiteral("Srv\\Inst"), QStringLiteral("p|w")));
    // Saving the same login and server again replaces its entry.
    ASSERT_TRUE(savedlogins::SavePassword(store, QStringLiteral("SCOTT"), QStringLiteral("ORA1"), QStringLiteral("lion")));
    EXPECT_EQ(savedlogins::ReadRecords(store),
              (QStringList{QStringLiteral("SCOTT|ORA1|lion"), QStringLiteral("SA|SRV\\INST|p|w")}));
}

TEST(SavedLogins, DamagedOrForeignStoreGivesNoRecords)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("sav"));
    const QString store = folder + QStringLiteral("/Talvo.sav");
    ASSERT_TRUE(savedlogins::SavePassword(store, QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("pw")));
    QByteArray bytes = testsupport::readFile(store);

    // Another machine's header.
    QByteArray foreign = bytes;
    foreign[0] = char(foreign.at(0) ^ 0x5A);
    testsupport::writeFile(folder + QStringLiteral("/foreign.sav"), foreign);
    EXPECT_TRUE(savedlogins::ReadRecords(folder + QStringLiteral("/foreign.sav")).isEmpty());

    // An entry cut short yields nothing rather than a garbled password.
    testsupport::writeFile(folder + QStringLiteral("/cut.sav"), bytes.left(bytes.size() - 3));
    EXPECT_TRUE(savedlogins::ReadRecords(folder + QStringLiteral("/cut.sav")).isEmpty());
}

namespace {

QString store(const QString &hint)
{
    return testsupport::freshFolder(hint) + QStringLiteral("/Talvo.sav");
}

int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Runs with the configuration folder of another user: another key, as a second account on the machine has.
class OtherUser {
public:
    OtherUser() : m_saved(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", testsupport::freshFolder(QStringLiteral("other-user")).toUtf8());
    }
    ~OtherUser() { qputenv("XDG_CONFIG_HOME", m_saved); }

private:
    QByteArray m_saved;
};

// A store as the earlier writer made it: header from this machine's identity, passwords scrambled with a key
// stream drawn from the header and each entry's key (ASCII logins and servers only here).
QByteArray earlierFormStore(const QList<std::array<QByteArray, 3>> &entries)
{
    const QByteArray header = savedlogins::MachineHeader();
    QByteArray out = header + '\0';
    const unsigned char shift = 0; // saved at second 0: the shift byte itself is zero
    for (const auto &[login, server, password] : entries) {
        const QByteArray key = login + '|' + server + "||";
        const QByteArray padded = QByteArrayLiteral("kvrmsd") + password + QByteArrayLiteral("zqwp");
        QByteArray stream;
        for (quint32 block = 0; stream.size() < padded.size(); ++block) {
            QCryptographicHash h(QCryptographicHash::Sha256);
            h.addData(QByteArrayLiteral("Virmont.SavedLogin"));
            h.addData(header);
            h.addData(key.toUpper());
            h.addData(QByteArray(1, char(shift)));
            h.addData(QByteArray::number(block));
            stream += h.result();
        }
        out += key + char(shift) + char(password.size());
        for (int i = 0; i < padded.size(); ++i) {
            const auto b = static_cast<unsigned char>(padded.at(i));
            const auto k = static_cast<unsigned char>(stream.at(i));
            out += char((b - 1 + k) % 255 + 1);
        }
        out += '\0';
    }
    return out;
}

// A keyring that keeps secrets in memory and answers as it is told.
class FakeKeychain : public secrets::Keychain {
public:
    Status answer = Status::Ok;
    QMap<QString, QByteArray> items;
    Status write(const QString &key, const QByteArray &secret, QString *error) override
    {
        if (answer == Status::Refused && error)
            *error = QStringLiteral("denied by the user");
        if (answer == Status::Ok)
            items[key] = secret;
        return answer;
    }
    Status read(const QString &key, QByteArray &secret, QString *) override
    {
        if (answer != Status::Ok)
            return answer;
        if (!items.contains(key))
            return Status::NotFound;
        secret = items.value(key);
        return Status::Ok;
    }
    Status remove(const QString &key) override { return items.remove(key) ? Status::Ok : Status::NotFound; }
};

class ScopedKeychain {
public:
    explicit ScopedKeychain(secrets::Keychain *k) { secrets::SetKeychain(k); }
    ~ScopedKeychain() { secrets::SetKeychain(nullptr); }
};

} // namespace

TEST(SavedLogins, StoreIsTheOwnersAloneAndOpensForNoOtherUser)
{
    const QString path = store(QStringLiteral("own"));
    ASSERT_TRUE(savedlogins::SavePassword(path, QStringLiteral("sa"), QStringLiteral("main"), QStringLiteral("Secret4")));
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_EQ(modeOf(secrets::UserKeyPath()), 0600);
    EXPECT_EQ(modeOf(QFileInfo(secrets::UserKeyPath()).absolutePath()), 0700);
    const QByteArray bytes = testsupport::readFile(path);
    EXPECT_FALSE(bytes.contains("Secret4"));
    EXPECT_FALSE(bytes.startsWith(savedlogins::MachineHeader())) << "nothing binds it to the machine alone";

    {
        // Another account, even with the file in hand, gets nothing back.
        OtherUser other;
        EXPECT_EQ(savedlogins::ReadPassword(path, QStringLiteral("sa"), QStringLiteral("main")), QString());
        EXPECT_TRUE(savedlogins::ReadRecords(path).isEmpty());
        // What it saves into the store it cannot read is its own, and leaves the owner's entry to the owner.
        ASSERT_TRUE(savedlogins::SavePassword(path, QStringLiteral("u2"), QStringLiteral("main"), QStringLiteral("x")));
        EXPECT_EQ(savedlogins::ReadRecords(path), QStringList{QStringLiteral("U2|MAIN|x")});
    }
    EXPECT_EQ(savedlogins::ReadPassword(path, QStringLiteral("SA"), QStringLiteral("MAIN")), QStringLiteral("Secret4"));
    EXPECT_EQ(savedlogins::ReadRecords(path), QStringList{QStringLiteral("SA|MAIN|Secret4")});

    // A store that an earlier run left open to others is narrowed on the next save.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    ASSERT_TRUE(savedlogins::SavePassword(path, QStringLiteral("sa"), QStringLiteral("main"), QStringLiteral("again")));
    EXPECT_EQ(modeOf(path), 0600);
}

TEST(SavedLogins, ChangedOrMovedSealedPasswordsOpenToNothing)
{
    const QString path = store(QStringLiteral("changed"));
    ASSERT_TRUE(savedlogins::SavePassword(path, QStringLiteral("a"), QStringLiteral("s"), QStringLiteral("first")));
    ASSERT_TRUE(savedlogins::SavePassword(path, QStringLiteral("b"), QStringLiteral("s"), QStringLiteral("second")));
    const QByteArray bytes = testsupport::readFile(path);
    const qsizetype a = bytes.indexOf("a|s||") + 5, b = bytes.indexOf("b|s||") + 5;
    ASSERT_EQ(bytes.at(a), 'S');
    ASSERT_EQ(bytes.at(b), 'S');
    EXPECT_EQ(bytes.indexOf('\0', a) - a, bytes.indexOf('\0', b) - b) << "sealed passwords do not tell their length";

    // One changed character of the sealed password.
    QByteArray changed = bytes;
    changed[a + 10] = changed.at(a + 10) == 'A' ? 'B' : 'A';
    testsupport::writeFile(path, changed);
    EXPECT_EQ(savedlogins::ReadPassword(path, QStringLiteral("a"), QStringLiteral("s")), QString());
    EXPECT_EQ(savedlogins::ReadPassword(path, QStringLiteral("b"), QStringLiteral("s")), QStringLiteral("second"));

    // b's sealed password put into a's entry does not open as a's.
    QByteArray moved = bytes.left(a) + bytes.mid(b, bytes.indexOf('\0', b) - b) + bytes.mid(bytes.indexOf('\0', a));
    testsupport::writeFile(path, moved);
    EXPECT_EQ(savedlogins::ReadPassword(path, QStringLiteral("a"), QStringLiteral("s")), QString());
    EXPECT_EQ(savedlogins::ReadRecords(path), QStringList{QStringLiteral("B|S|second")});
}

TEST(SavedLogins, EarlierFormStoresAreReadAndRewritten)
{
    const QString path = store(QStringLiteral("earlier"));
    testsupport::writeFile(path, earlierFormStore({{"scott", "ora1", "tiger"}, {"sa", "Main", "p|w;}"}}));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);

    EXPECT_EQ(savedlogins::ReadRecords(path),
              (QStringList{QStringLiteral("SCOTT|ORA1|tiger"), QStringLiteral("SA|MAIN|p|w;}")}));
    const QByteArray rewritten = testsupport::readFile(path);
    EXPECT_FALSE(rewritten.startsWith(savedlogins::MachineHeader()));
    EXPECT_TRUE(rewritten.contains("scott|ora1||S")) << "keys and their order stay";
    EXPECT_LT(rewritten.indexOf("scott|"), rewritten.indexOf("sa|Main||"));
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_EQ(savedlogins::ReadPassword(path, QStringLiteral("SA"), QStringLiteral("main")), QStringLiteral("p|w;}"));

    // Saving into an earlier-form store carries its other entries over too.
    const QString second = store(QStringLiteral("earlier2"));
    testsupport::writeFile(second, earlierFormStore({{"u1", "s", "one"}}));
    ASSERT_TRUE(savedlogins::SavePassword(second, QStringLiteral("u2"), QStringLiteral("s"), QStringLiteral("two")));
    EXPECT_EQ(savedlogins::ReadRecords(second), (QStringList{QStringLiteral("U1|S|one"), QStringLiteral("U2|S|two")}));

    // An earlier-form store of another machine stays unreadable, and a save starts it afresh.
    QByteArray foreign = earlierFormStore({{"x", "s", "theirs"}});
    foreign[0] = char(foreign.at(0) + 1);
    const QString third = store(QStringLiteral("earlier3"));
    testsupport::writeFile(third, foreign);
    EXPECT_TRUE(savedlogins::ReadRecords(third).isEmpty());
    ASSERT_TRUE(savedlogins::SavePassword(third, QStringLiteral("y"), QStringLiteral("s"), QStringLiteral("mine")));
    EXPECT_EQ(savedlogins::ReadRecords(third), QStringList{QStringLiteral("Y|S|mine")});
}

TEST(SavedLogins, KeyringKeepsThePasswordWhenOneRuns)
{
    FakeKeychain keyring;
    ScopedKeychain use(&keyring);
    const QString path = store(QStringLiteral("keyring"));

    ASSERT_TRUE(savedlogins::SavePassword(path, QStringLiteral("sa"), QStringLiteral("s"), QStringLiteral("kept")));
    ASSERT_EQ(keyring.items.size(), 1);
    EXPECT_EQ(keyring.items.first(), QByteArray("kept"));
    QByteArray bytes = testsupport::readFile(path);
    const qsizetype at = bytes.indexOf("sa|s||") + 6;
    ASSERT_EQ(bytes.at(at), 'K');
    EXPECT_EQ(keyring.items.firstKey(), QStringLiteral("saved-login/") + QString::fromLatin1(bytes.mid(at + 1, 32)));
    EXPECT_EQ(savedlogins::ReadPassword(path, QStringLiteral("SA"), QStringLiteral("S")), QStringLiteral("kept"));
    // Saved again: the same keyring item is replaced.
    ASSERT_TRUE(savedlogins::SavePassword(path, QStringLiteral("SA"), QStringLiteral("S"), QStringLiteral("new")));
    ASSERT_EQ(keyring.items.size(), 1);
    EXPECT_EQ(savedlogins::ReadRecords(path), QStringList{QStringLiteral("SA|S|new")});

    // No keyring service: the password is sealed into the file instead, and still read back.
    keyring.answer = secrets::Keychain::Status::Unavailable;
    ASSERT_TRUE(savedlogins::SavePassword(path, QStringLiteral("u"), QStringLiteral("s"), QStringLiteral("sealed")));
    bytes = testsupport::readFile(path);
    EXPECT_EQ(bytes.at(bytes.indexOf("u|s||") + 5), 'S');
    EXPECT_EQ(savedlogins::ReadPassword(path, QStringLiteral("u"), QStringLiteral("s")), QStringLiteral("sealed"));
    EXPECT_EQ(savedlogins::ReadPassword(path, QStringLiteral("sa"), QStringLiteral("s")), QString())
        << "without the keyring its passwords are out of reach";

    // A keyring that refuses: nothing is saved, and the reason is told.
    keyring.answer = secrets::Keychain::Status::Refused;
    const QByteArray before = testsupport::readFile(path);
    QString why;
    EXPECT_FALSE(savedlogins::SavePassword(path, QStringLiteral("v"), QStringLiteral("s"), QStringLiteral("no"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("denied by the user"))) << why.toStdString();
    EXPECT_EQ(testsupport::readFile(path), before);
}
