// The build-time loader of the Oracle sample server: each script runs as the owner its file names, every owner
// existing before any script runs; a failing statement names its script and line and leaves the server that was
// there before untouched.
#include "sampleserver/oracle/OracleProvider.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

int load(const QStringList &args, QString *errors)
{
    QProcess p;
    p.start(testsupport::binFolder() + QStringLiteral("/makesample"), QStringList{QStringLiteral("--oracle")} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

// The first field of each row of a query run as owner on the server folder; the error text when it fails.
QStringList values(const QString &server, const QString &owner, const QString &sql)
{
    auto provider = makeOracleProvider(server);
    ado::ConnectionParams params;
    params.userId = owner;
    const QString err = provider->open(params);
    if (!err.isEmpty())
        return {err};
    const ado::ExecResult r = provider->execute(sql, 10);
    if (!r.error.isEmpty() || r.sets.isEmpty())
        return {r.error};
    QStringList out;
    for (const QVariantList &row : r.sets[0].rows)
        out << row.value(0).toString();
    return out;
}

} // namespace

TEST(OracleSampleLoader, RunsEachScriptAsItsOwnerAndKeepsTheOldServerWhenOneFails)
{
    if (!QFileInfo(testsupport::binFolder() + QStringLiteral("/makesample")).isExecutable())
        GTEST_SKIP() << "makesample is not built";
    const QString dir = testsupport::freshFolder(QStringLiteral("oraloader"));
    const QString server = dir + QStringLiteral("/ORA");
    // B's script reads A's table; A's script is given first. Lines end in CR LF, as the shipped scripts do.
    const QString a = testsupport::writeFile(dir + QStringLiteral("/good/a.sql"),
                                             "CREATE TABLE T (I NUMBER(4));\r\nINSERT INTO T VALUES (7);\r\n"
                                             "CREATE OR REPLACE PROCEDURE P IS\r\nBEGIN\r\n    NULL;\r\nEND;\r\n/\r\n");
    const QString b = testsupport::writeFile(dir + QStringLiteral("/good/B.sql"),
                                             "CREATE TABLE C AS SELECT I FROM A.T;\r\n");
    QString errors;
    ASSERT_EQ(load({server, a, b}, &errors), 0) << errors.toStdString();
    EXPECT_EQ(QDir(server).entryList(QDir::Files, QDir::Name), QStringList({"A.db", "B.db"}));
    EXPECT_EQ(values(server, QStringLiteral("B"), QStringLiteral("SELECT I FROM C")), QStringList({"7"}));
    EXPECT_EQ(values(server, QStringLiteral("A"), QStringLiteral("SELECT TEXT FROM USER_SOURCE ORDER BY LINE")),
              QStringList({"PROCEDURE P IS\n", "BEGIN\n", "    NULL;\n", "END;"}));

    const QString bad = testsupport::writeFile(dir + QStringLiteral("/bad/A.sql"),
                                               "CREATE TABLE T (I NUMBER(4));\r\n\r\nSELECT * FROM NOWHERE;\r\n");
    EXPECT_EQ(load({server, bad}, &errors), 1);
    EXPECT_TRUE(errors.contains(bad + QStringLiteral(":3: ORA-00942"))) << errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(server + QStringLiteral(".loading")));
    EXPECT_EQ(values(server, QStringLiteral("B"), QStringLiteral("SELECT I FROM C")), QStringList({"7"}));

    EXPECT_EQ(load({server}, &errors), 2) << "an Oracle load names at least one script";
}
