// The explorer opening the Oracle sample server through the shipped ORACLE profile, the way a connection request
// names it (SERVER=, DATABASE= the owner, PROFILE=ORACLE), and listing both owners' objects.
#include "sampleserver/oracle/OracleProvider.h"
#include "workbench/shell/Profiles.h"
#include "workbench/tests/explorer_test_support.h"

using namespace explorertest;
using ExplorerOnOracleSample = ExplorerFixture;

TEST_F(ExplorerOnOracleSample, ConnectsAsTheOwnerAndListsBothOwners)
{
    const QString server = testsupport::freshOracleSampleServer();
    ASSERT_FALSE(server.isEmpty());
    ado::setProviderFactory({}); // the data layer's own choice: MSDAORA on a folder under Data/
    SavedLogins = QChar(0) + QStringLiteral("SALES|%1|tiger").arg(server) + QChar(0);
    connectTo(QStringLiteral("SERVER=%1,DATABASE=SALES,PROFILE=ORACLE").arg(server));
    ASSERT_TRUE(ex->Connected()) << script->lastPrompt().toStdString();
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0) << script->lastPrompt().toStdString();
    EXPECT_EQ(ex->Kind(), QStringLiteral("ORACLE"));
    EXPECT_EQ(ProfileKind, QStringLiteral("ORACLE"));
    EXPECT_EQ(ex->ParentCaption(), QStringLiteral("DataBase Explorer  Server: %1     DataBase: SALES").arg(server));
    EXPECT_TRUE(ex->Connect().contains(QStringLiteral("User ID=SALES"))) << ex->Connect().toStdString();

    const QString procs = linesOf(ex->ucProc).join(QLatin1Char('\n'));
    for (const char *name : {"HR.  GET_DEPT_NAME", "HR.  RAISE_SALARY", "SALES.  CUSTOMER_BALANCE", "SALES.  NEW_ORDER"})
        EXPECT_TRUE(procs.contains(QLatin1String(name))) << name << " in " << procs.toStdString();
    const QStringList tables = linesOf(ex->ucTable);
    for (const char *name : {"HR.  EMPLOYEES", "SALES.  ORDERS", "SALES.  ORDER_ITEMS"})
        EXPECT_TRUE(tables.contains(QLatin1String(name))) << name << " in " << tables.join(QLatin1Char('\n')).toStdString();
}

// The command line names a server, a database and, third, an object to find; a name that starts with Chr(3) is a
// connection request instead, which is how a command line reaches an Oracle server: Talvo
// "SAMPLE,Sales,<Chr(3)>SERVER=ORASAMPLE,DATABASE=SALES,PROFILE=ORACLE". The request is used once: the connection
// it makes does not make it again.
TEST_F(ExplorerOnOracleSample, CommandLineRequestMovesToTheOracleSample)
{
    const QString server = testsupport::freshOracleSampleServer();
    ASSERT_FALSE(server.isEmpty());
    int oracleOpens = 0;
    ado::setProviderFactory([this, &oracleOpens](const ado::ConnectionParams &p, QString *) -> std::unique_ptr<ado::Provider> {
        if (p.dataSource.compare(QLatin1String("SAMPLE"), Qt::CaseInsensitive) == 0)
            return makeEmbeddedProvider(folder);
        ++oracleOpens;
        return makeOracleProvider(ProgramFolder::path() + QStringLiteral("/Data/") + p.dataSource);
    });
    SavedLogins = QChar(0) + QStringLiteral("SALES|%1|tiger").arg(server) + QChar(0);
    ASSERT_TRUE(LoadProfile(QStringLiteral("MSSQL"))); // as the start-up leaves it
    CurServer = QStringLiteral("SAMPLE");
    CurDatabase = QStringLiteral("Sales");
    StartProfile = QChar(3) + QStringLiteral("SERVER=%1,DATABASE=SALES,PROFILE=ORACLE").arg(server);
    ex = std::make_unique<ucExplore>();
    ex->Start();
    ex->ChangeConnection(QString());
    ex->ConnectOnShow();

    ASSERT_TRUE(ex->Connected()) << script->lastPrompt().toStdString();
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0) << script->lastPrompt().toStdString();
    EXPECT_EQ(ex->Kind(), QStringLiteral("ORACLE"));
    EXPECT_EQ(ex->Server(), server);
    EXPECT_EQ(oracleOpens, 1);
    EXPECT_EQ(StartProfile, QString());
    EXPECT_TRUE(linesOf(ex->ucTable).contains(QStringLiteral("SALES.  PAYMENTS")));
}
