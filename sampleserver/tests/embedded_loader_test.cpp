// The build-time loader of the sample server: a script becomes a server folder; a failing script names its
// line and leaves the server that was there before untouched.
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the makesample binary on a server folder and a script, waits up to 60 seconds, puts its
// standard error in *errors and returns its exit code. A process that does not finish in time
// fails the test, but its exit code is still returned.
int load(const QString &server, const QString &script, QString *errors)
{
    QProcess p;
    p.start(testsupport::binFolder() + QStringLiteral("/makesample"), {server, script});
    EXPECT_TRUE(p.waitForFinished(60000));
    *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

} // namespace

TEST(SampleLoader, BuildsAServerAndKeepsTheOldOneWhenAScriptFails)
{
    if (!QFileInfo(testsupport::binFolder() + QStringLiteral("/makesample")).isExecutable())
        GTEST_SKIP() << "makesample is not built";
    const QString dir = testsupport::freshFolder(QStringLiteral("loader"));
    const QString server = dir + QStringLiteral("/SRV");
    const QString good = testsupport::writeFile(dir + QStringLiteral("/good.sql"),
                                                "CREATE DATABASE Small\r\nGO\r\nUSE Small\r\nCREATE TABLE T (i int)\r\n"
                                                "INSERT INTO T VALUES (7)\r\nGO\r\n");
    QString errors;
    ASSERT_EQ(load(server, good, &errors), 0) << errors.toStdString();
    EXPECT_TRUE(QFileInfo::exists(server + QStringLiteral("/master.db")));
    EXPECT_TRUE(QFileInfo::exists(server + QStringLiteral("/Small.db")));

    const QString bad = testsupport::writeFile(dir + QStringLiteral("/bad.sql"),
                                               "CREATE DATABASE Small\r\nGO\r\nSELECT * FROM Nowhere\r\n");
    EXPECT_EQ(load(server, bad, &errors), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("bad.sql:3: Invalid object name 'Nowhere'."))) << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(server + QStringLiteral(".loading")));
    QString err;
    // Reading 7 back from Small after the failed load shows that the folder the good script built
    // was left as it was.
    auto db = testsupport::openEmbedded(server, QStringLiteral("Small"), &err);
    ASSERT_TRUE(db) << err.toStdString();
    const ado::ExecResult r = db->execute(QStringLiteral("SELECT i FROM T"), 10);
    ASSERT_EQ(r.sets.size(), 1) << r.error.toStdString();
    EXPECT_EQ(r.sets[0].rows[0][0].toInt(), 7);
}
