// The DTS object model on the sample server's msdb and on storage files: listing versions, loading, saving
// under names that need quoting, removing, documents in other formats, and files written whole or not at all.
#include "platform/ProgramFolder.h"
#include "platform/dts/DtsPackage.h"
#include "platform/dts/PackageServer.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace dts;

namespace {

// A fresh copy of the SAMPLE server under its own name, so that tests change nothing another test reads.
QString freshServer()
{
    // The counter gives each copy a name that is unique within one test process: DTSCOPY1,
    // DTSCOPY2 and so on.
    static int n = 0;
    const QString name = QStringLiteral("DTSCOPY%1").arg(++n);
    const QString to = ProgramFolder::path() + QStringLiteral("/Data/") + name;
    QDir().mkpath(to);
    const QString from = testsupport::binFolder() + QStringLiteral("/Data/SAMPLE");
    // Only the .db files are copied, into the program folder's Data directory, so the returned
    // name can be passed below as a server.
    for (const QString &f : QDir(from).entryList({QStringLiteral("*.db")}, QDir::Files))
        QFile::copy(from + QLatin1Char('/') + f, to + QLatin1Char('/') + f);
    return name;
}

// Takes the enumerator by value and drains it, writing each row as Name|yyyy-MM-dd so that a whole
// listing compares as one list.
QStringList names(PackageInfos infos)
{
    QStringList out;
    while (!infos.EOF_()) {
        const PackageInfo i = infos.Next();
        out << i.Name + QLatin1Char('|') + i.CreationDate.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return out;
}

PackageData smallPackage(const QString &name)
{
    // Fills each part of the model: a non-ASCII description, a date, and a null, an int and a bool
    // global. It also adds a step with one precedence constraint, a data-pump task with one
    // transformation, and one connection with ID 2.
    PackageData p;
    p.Properties.set(QStringLiteral("Name"), name);
    p.Properties.set(QStringLiteral("Description"), QStringLiteral("Кириллица, emoji 😀"));
    p.Properties.set(QStringLiteral("CreationDate"), QDateTime(QDate(2003, 6, 13), QTime(10, 0)));
    p.GlobalVariables = {{QStringLiteral("A"), QVariant()}, {QStringLiteral("B"), 12}, {QStringLiteral("C"), true}};
    Step s;
    s.Properties.set(QStringLiteral("Name"), QStringLiteral("S1"));
    s.PrecedenceConstraints = {{QStringLiteral("S0")}};
    p.Steps = {s};
    Task t;
    t.CustomTaskID = QStringLiteral("DTSDataPumpTask");
    t.Properties.set(QStringLiteral("Name"), QStringLiteral("T1"));
    t.Transformations = {{QStringLiteral("X"), {{QStringLiteral("a")}}, {{QStringLiteral("b")}}}};
    p.Tasks = {t};
    p.Connections = {{2, QStringLiteral("C"), QStringLiteral("d"), QStringLiteral("cat"), QStringLiteral("ds"), {}, {}}};
    return p;
}

} // namespace

TEST(DtsDocument, RoundTripKeepsOrderTypesAndNull)
{
    const PackageData p = smallPackage(QStringLiteral("P"));
    PackageData back;
    // An empty string from the parser means success. Item(2) is Description, the second property
    // set after Name, which shows that the order is kept.
    ASSERT_EQ(ParsePackageDocument(PackageDocument(p), &back), QString());
    EXPECT_EQ(back.Properties.Item(2).Value.toString(), QStringLiteral("Кириллица, emoji 😀"));
    EXPECT_EQ(back.Properties.Value(QStringLiteral("CreationDate")).toDateTime(), QDateTime(QDate(2003, 6, 13), QTime(10, 0)));
    ASSERT_EQ(back.GlobalVariables.size(), 3);
    EXPECT_TRUE(back.GlobalVariables[0].Value.isNull());
    EXPECT_EQ(back.GlobalVariables[1].Value.toInt(), 12);
    // The bool must come back as a bool, not as an int or a string.
    EXPECT_EQ(back.GlobalVariables[2].Value.typeId(), QMetaType::Bool);
    EXPECT_EQ(back.Steps[0].PrecedenceConstraints[0].StepName, QStringLiteral("S0"));
    EXPECT_TRUE(back.Tasks[0].isDataPump());
    EXPECT_EQ(back.Tasks[0].Transformations[0].DestinationColumns[0].Name, QStringLiteral("b"));
    EXPECT_EQ(back.Connections[0].ID, 2);
}

TEST(DtsDocument, OtherFormatsAreRefusedWithAText)
{
    // The inputs are empty data, binary bytes, JSON naming another format, a JSON array, the right
    // format with an unknown version, and 100000 open brackets. Each one must give an error text.
    const QByteArray cases[] = {"", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "{\"format\":\"other\"}", "[1,2]",
                                "{\"format\":\"Brindlet.DTSPackage\",\"version\":99}",
                                QByteArray(100000, '[')};
    for (const QByteArray &c : cases) {
        PackageData p;
        const QString e = ParsePackageDocument(c, &p);
        EXPECT_FALSE(e.isEmpty()) << c.left(20).toStdString();
    }
}

TEST(DtsStorage, FilesHoldSeveralPackagesAndForeignFilesStayUntouched)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("dts"));
    const QString path = dir + QStringLiteral("/two.dts");
    Package a, b;
    a.data() = smallPackage(QStringLiteral("first"));
    b.data() = smallPackage(QStringLiteral("second"));
    EXPECT_FALSE(a.SaveToStorageFile(path).isEmpty()); // not loaded: nothing to save
    // Loaded through a file, so that the object knows it holds a package.
    WriteStorageFile(path, {packageObject(a.data())});
    ASSERT_EQ(a.LoadFromStorageFile(path, {}), QString());
    b.data() = smallPackage(QStringLiteral("second"));
    ASSERT_EQ(b.LoadFromStorageFile(path, {}), QString());
    // It is renamed after loading, so saving adds a second package beside the first instead of
    // replacing it. The loads that follow show the file holds both.
    b.data().Properties.set(QStringLiteral("Name"), QStringLiteral("second"));
    ASSERT_EQ(b.SaveToStorageFile(path), QString());
    Package c;
    // With a package name the matching package loads, without one the first in the file loads, and
    // an unknown name is an error.
    ASSERT_EQ(c.LoadFromStorageFile(path, {}, {}, {}, QStringLiteral("second")), QString());
    EXPECT_EQ(c.Name(), QStringLiteral("second"));
    ASSERT_EQ(c.LoadFromStorageFile(path, {}), QString());
    EXPECT_EQ(c.Name(), QStringLiteral("first"));
    EXPECT_FALSE(c.LoadFromStorageFile(path, {}, {}, {}, QStringLiteral("third")).isEmpty());

    // A file that is not in the storage format is refused on load. Saving to it fails and leaves
    // its bytes as they were.
    const QString foreign = testsupport::writeFile(dir + QStringLiteral("/foreign.dts"), "\xD0\xCF\x11\xE0 binary");
    EXPECT_TRUE(c.LoadFromStorageFile(foreign, {}).contains(QStringLiteral("not a DTS storage file")));
    EXPECT_FALSE(c.SaveToStorageFile(foreign).isEmpty());
    EXPECT_EQ(testsupport::readFile(foreign), QByteArray("\xD0\xCF\x11\xE0 binary"));
    EXPECT_FALSE(c.LoadFromStorageFile(dir + QStringLiteral("/missing.dts"), {}).isEmpty());

    // Root ignores directory permissions, so the read-only check runs only for other users.
    if (::geteuid() != 0) {
        const QString ro = dir + QStringLiteral("/ro");
        QDir().mkpath(ro);
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Saving into a directory without write permission fails and leaves no file behind.
        EXPECT_FALSE(c.SaveToStorageFile(ro + QStringLiteral("/x.dts")).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(ro + QStringLiteral("/x.dts")));
        // Write permission is given back so the test folder can be removed afterwards.
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    c.UnInitialize();
    EXPECT_FALSE(c.isLoaded());
    EXPECT_TRUE(c.data().Steps.isEmpty());
}

TEST(DtsServer, ListsLatestOrAllVersionsOfTheSample)
{
    QString error;
    auto server = Application().GetPackageSQLServer(QStringLiteral("SAMPLE"), {}, {}, DTSSQLStgFlag_UseTrustedConnection,
                                                    &error);
    ASSERT_TRUE(server) << error.toStdString();
    // With latest-only set there is one row per package name, its newest version, in name order.
    const QStringList latest = names(server->EnumPackageInfos({}, true, {}));
    EXPECT_EQ(latest, (QStringList{"Daily Sales Load|2003-07-01", "Export Customers|2003-07-21",
                                   "Legacy Import|2002-11-30", "Nightly Cleanup|2003-06-05"}));
    // All versions of one name are listed, newest first.
    EXPECT_EQ(names(server->EnumPackageInfos(QStringLiteral("Daily Sales Load"), false, {})),
              (QStringList{"Daily Sales Load|2003-07-01", "Daily Sales Load|2003-06-13", "Daily Sales Load|2003-06-05"}));
    PackageInfos all = server->EnumPackageInfos({}, false, {});
    // There are six rows in all: the four names plus the two older versions of Daily Sales Load.
    EXPECT_EQ(all.Count(), 6);
    const PackageInfo first = all.Next();
    EXPECT_GT(first.PackageSize, 100);
    // The first row of the full list carries the same VersionID that loading Daily Sales Load
    // without a version gives in the next test.
    EXPECT_EQ(first.VersionID, QStringLiteral("{7A1B2C3D-0003-4E5F-8A9B-0C1D2E3F4A53}"));
    // A version filter containing a quote returns no rows and leaves an error text readable
    // through Error().
    EXPECT_EQ(server->EnumPackageInfos({}, false, QStringLiteral("x'; DROP TABLE t --")).Count(), 0);
    EXPECT_FALSE(server->Error().isEmpty());

    // A failed connection fills error, and that text must not include the password.
    EXPECT_FALSE(Application().GetPackageSQLServer(QStringLiteral("NoSuchServerAnywhere"), QStringLiteral("u"),
                                                   QStringLiteral("secret"), 0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(QStringLiteral("secret")));
}

TEST(DtsServer, SavesLoadsAndRemovesUnderAwkwardNames)
{
    const QString srv = freshServer();
    Package p;
    // Without a version id the newest version loads. With one, that exact version loads, and it
    // has four steps.
    ASSERT_EQ(p.LoadFromSQLServer(srv, {}, {}, 256, {}, {}, {}, QStringLiteral("Daily Sales Load")), QString());
    EXPECT_EQ(p.data().Properties.Value(QStringLiteral("VersionID")).toString(),
              QStringLiteral("{7A1B2C3D-0003-4E5F-8A9B-0C1D2E3F4A53}"));
    ASSERT_EQ(p.LoadFromSQLServer(srv, {}, {}, 256, {}, {}, QStringLiteral("{7A1B2C3D-0001-4E5F-8A9B-0C1D2E3F4A51}"),
                                  QStringLiteral("Daily Sales Load")),
              QString());
    EXPECT_EQ(p.data().Steps.size(), 4);

    // The names hold a quote, a bracket, a semicolon and a slash, a dot-dot, and non-Latin text
    // with an emoji. Each must save, load back under the same name, be removed, and then fail to
    // load.
    for (const QString name : {QStringLiteral("It's ]; a/b"), QStringLiteral(".."), QStringLiteral("Пакет 😀")}) {
        ASSERT_EQ(p.SaveToSQLServerAs(name, srv, {}, {}, 256), QString()) << name.toStdString();
        Package q;
        ASSERT_EQ(q.LoadFromSQLServer(srv, {}, {}, 256, {}, {}, {}, name), QString());
        EXPECT_EQ(q.Name(), name);
        EXPECT_EQ(q.data().Steps.size(), 4);
        EXPECT_EQ(q.RemoveFromSQLServer(srv, {}, {}, 256, {}, {}, name), QString());
        EXPECT_FALSE(q.LoadFromSQLServer(srv, {}, {}, 256, {}, {}, {}, name).isEmpty());
    }

    // One version goes, the others stay.
    ASSERT_EQ(p.RemoveFromSQLServer(srv, {}, {}, 256, {}, QStringLiteral("{7A1B2C3D-0002-4E5F-8A9B-0C1D2E3F4A52}"),
                                    QStringLiteral("Daily Sales Load")),
              QString());
    QString error;
    auto server = Application().GetPackageSQLServer(srv, {}, {}, 256, &error);
    ASSERT_TRUE(server);
    // Three versions less the removed one leave two.
    EXPECT_EQ(server->EnumPackageInfos(QStringLiteral("Daily Sales Load"), false, {}).Count(), 2);
    // Removing the same version again is an error, and so is removing with a version id that is
    // not a GUID.
    EXPECT_FALSE(p.RemoveFromSQLServer(srv, {}, {}, 256, {}, QStringLiteral("{7A1B2C3D-0002-4E5F-8A9B-0C1D2E3F4A52}"),
                                       QStringLiteral("Daily Sales Load"))
                     .isEmpty());
    EXPECT_FALSE(p.RemoveFromSQLServer(srv, {}, {}, 256, {}, QStringLiteral("not a guid"), QStringLiteral("x")).isEmpty());

    // A row in another program's format is listed and deleted, but not opened.
    Package legacy;
    // The refusal text mentions the format. Removing still works on that row, and afterwards the
    // name lists nothing.
    EXPECT_TRUE(legacy.LoadFromSQLServer(srv, {}, {}, 256, {}, {}, {}, QStringLiteral("Legacy Import"))
                    .contains(QStringLiteral("format")));
    EXPECT_EQ(legacy.RemoveFromSQLServer(srv, {}, {}, 256, {}, {}, QStringLiteral("Legacy Import")), QString());
    EXPECT_EQ(server->EnumPackageInfos(QStringLiteral("Legacy Import"), true, {}).Count(), 0);
}

TEST(DtsStorage, ShippedFilesOpen)
{
    // At least three package files ship beside the binaries, and each must load and carry a name.
    const QString dir = testsupport::binFolder() + QStringLiteral("/DTS");
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.dts")}, QDir::Files);
    ASSERT_GE(files.size(), 3);
    for (const QString &f : files) {
        Package p;
        EXPECT_EQ(p.LoadFromStorageFile(dir + QLatin1Char('/') + f, {}), QString()) << f.toStdString();
        EXPECT_FALSE(p.Name().isEmpty());
    }
}

// A real SQL Server over ODBC, when one is named: TALVO_TEST_MSSQL=server (TALVO_TEST_MSSQL_USER and
// TALVO_TEST_MSSQL_PASSWORD for a login; none for FreeTDS's integrated login).
TEST(DtsServer, RealServerOverOdbcWhenConfigured)
{
    const QString server = qEnvironmentVariable("TALVO_TEST_MSSQL");
    if (server.isEmpty())
        GTEST_SKIP() << "no SQL Server named in TALVO_TEST_MSSQL";
    const QString user = qEnvironmentVariable("TALVO_TEST_MSSQL_USER");
    const QString password = qEnvironmentVariable("TALVO_TEST_MSSQL_PASSWORD");
    // With no user the integrated login flag is used; with a user, flags stay 0 and the login is
    // given.
    const int flags = user.isEmpty() ? DTSSQLStgFlag_UseTrustedConnection : 0;
    QString error;
    auto store = Application().GetPackageSQLServer(server, user, password, flags, &error);
    ASSERT_TRUE(store) << error.toStdString();
    const qsizetype before = store->EnumPackageInfos({}, false, {}).Count();
    EXPECT_TRUE(store->Error().isEmpty()) << store->Error().toStdString();

    const QString path = testsupport::binFolder() + QStringLiteral("/DTS/Nightly Cleanup.dts");
    Package p;
    ASSERT_EQ(p.LoadFromStorageFile(path, {}), QString());
    // A new GUID keeps the name unique on a shared server, and the quote and bracket test quoting
    // on a real server.
    const QString name = QStringLiteral("Brindlet test ']; ") + NewGuid();
    ASSERT_EQ(p.SaveToSQLServerAs(name, server, user, password, flags), QString());
    // This count check holds only if nothing else adds packages to the server in the meantime.
    EXPECT_EQ(store->EnumPackageInfos({}, false, {}).Count(), before + 1);
    Package q;
    EXPECT_EQ(q.LoadFromSQLServer(server, user, password, flags, {}, {}, {}, name), QString());
    // The shipped package has two steps, so this shows its body survived the round trip through
    // the server.
    EXPECT_EQ(q.data().Steps.size(), 2);
    // The row is removed so the real server ends with the count it started with.
    EXPECT_EQ(q.RemoveFromSQLServer(server, user, password, flags, {}, {}, name), QString());
}

TEST(DtsServer, LogRecordsOfRunsAndSteps)
{
    QString error;
    auto server = Application().GetPackageSQLServer(QStringLiteral("SAMPLE"), {}, {}, 256, &error);
    ASSERT_TRUE(server) << error.toStdString();
    // The sample log holds two runs of Daily Sales Load. The first has a non-zero code and an
    // error naming PK_DailyTotals, and the second succeeded with code 0.
    const QList<PackageLogRecord> runs = server->EnumPackageLogRecords(QStringLiteral("Daily Sales Load"), {}, {});
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].StartTime, QDateTime(QDate(2003, 7, 2), QTime(8, 30)));
    EXPECT_NE(runs[0].ErrorCode, 0);
    EXPECT_TRUE(runs[0].ErrorDescription.contains(QStringLiteral("PK_DailyTotals")));
    EXPECT_EQ(runs[1].ErrorCode, 0);
    EXPECT_EQ(server->EnumPackageLogRecords(QStringLiteral("Legacy Import"), {}, {}).size(), 1);
    // Filtering by version id alone, with no name, finds one run.
    EXPECT_EQ(server->EnumPackageLogRecords({}, QStringLiteral("{7A1B2C3D-0002-4E5F-8A9B-0C1D2E3F4A52}"), {}).size(), 1);

    // Step records are found through the run's LineageFull value.
    const QList<StepLogRecord> steps = server->EnumStepLogRecords(runs[1].LineageFull);
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0].StepName, QStringLiteral("DTSStep_Truncate"));
    EXPECT_EQ(steps[1].ProgressCount, 1250);
    EXPECT_EQ(server->EnumStepLogRecords(runs[0].LineageFull)[0].StepExecutionResult, 1);

    // As a version id this text is refused and Error is set. As a package name it simply matches
    // nothing, and that call leaves Error empty again.
    EXPECT_TRUE(server->EnumPackageLogRecords({}, QStringLiteral("x' OR 1=1 --"), {}).isEmpty());
    EXPECT_FALSE(server->Error().isEmpty());
    EXPECT_TRUE(server->EnumPackageLogRecords(QStringLiteral("x' OR 1=1 --"), {}, {}).isEmpty());
    EXPECT_TRUE(server->Error().isEmpty());
}
