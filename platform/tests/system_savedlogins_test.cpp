#include "platform/system/SavedLogins.h"
#include "tests/support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>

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
