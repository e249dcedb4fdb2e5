// The connection, record-set and catalogue words of clsAction on a small SQLite-backed provider, where each test
// can see the SQL that reached the server and choose which logins are accepted.
#include "cmdlib/LibRoutines.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/tests/virmont_test_support.h"
#include "platform/system/SavedLogins.h"
#include "cmdlib/clsAction.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

using namespace virmont;

namespace {

// What the fake server saw and accepts.
struct Server {
    // The path of the SQLite file that every provider opens.
    QString file;
    // Every statement text given to execute, in order, recorded before it runs, so failing
    // statements appear as well.
    QStringList executed;
    // The parameters of every open attempt, refused ones included.
    QList<ado::ConnectionParams> opened;
    QString acceptUser;     // when set, only this user (with acceptPassword) may log in
    QString acceptPassword;
    QString refuseSource = QStringLiteral("nowhere"); // a Data Source that does not answer
};

// A function-local static shared by all providers and tests. SetUp resets it to a fresh Server
// before each test.
Server &server()
{
    static Server s;
    return s;
}

// Stands in for a database provider: open applies the Server's refusal rules and then opens the
// shared SQLite file. execute turns each query into an ado result set.
class SqliteProvider : public ado::Provider {
public:
    QString open(const ado::ConnectionParams &p) override
    {
        // The attempt is recorded before the checks, so opened.last() shows a refused login too.
        server().opened << p;
        // A refused Data Source is checked before the login, so "nowhere" fails whatever user is
        // given.
        if (p.dataSource == server().refuseSource)
            return QStringLiteral("Server %1 does not exist or access denied.").arg(p.dataSource);
        if (!server().acceptUser.isEmpty()
            && (p.userId != server().acceptUser || p.password != server().acceptPassword))
            return QStringLiteral("Login failed for user '%1'.").arg(p.userId);
        // Each provider registers its own connection under a fresh UUID name, so several providers
        // can be open on the one file at once.
        m_name = QUuid::createUuid().toString();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(server().file);
        if (!db.open())
            return db.lastError().text();
        m_open = true;
        return QString();
    }
    void close() override
    {
        if (!m_name.isEmpty()) {
            // false keeps QSqlDatabase::database from reopening the connection. The registration
            // stays until the destructor removes it.
            QSqlDatabase::database(m_name, false).close();
            m_open = false;
        }
    }
    ~SqliteProvider() override
    {
        close();
        // The name is empty when open never got past its checks, and then there is nothing to
        // remove.
        if (!m_name.isEmpty())
            QSqlDatabase::removeDatabase(m_name);
    }
    bool isOpen() const override { return m_open; }
    ado::ExecResult execute(const QString &text, int) override
    {
        server().executed << text;
        ado::ExecResult r;
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(text)) {
            // Only the database's own text is passed back, which is what the tests look for after
            // "Error: ".
            r.error = q.lastError().databaseText();
            return r;
        }
        if (!q.isSelect()) {
            r.rowsAffected = q.numRowsAffected();
            return r;
        }
        // Every column starts as adVarChar of size 50 and every value is turned into a string,
        // with a null kept as an invalid QVariant.
        ado::ResultSet set;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) {
            ado::ColumnInfo c;
            c.name = rec.fieldName(i);
            c.type = ado::adVarChar;
            c.definedSize = 50;
            set.columns << c;
        }
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < rec.count(); ++i) {
                const QVariant v = q.value(i);
                row << (v.isNull() ? QVariant() : QVariant(v.toString()));
                // A column becomes adInteger of size 4 at its first non-null LongLong value; the
                // type check keeps this from running again. With no rows, as in "select * from
                // people where 1=0", every column stays varchar,50.
                if (!v.isNull() && v.typeId() == QMetaType::LongLong && set.columns[i].type == ado::adVarChar) {
                    set.columns[i].type = ado::adInteger;
                    set.columns[i].definedSize = 4;
                }
            }
            set.rows << row;
        }
        r.sets << set;
        return r;
    }
    // There is a single SQLite database, so the name is fixed and a change of database always
    // succeeds with no error text.
    QString currentDatabase() const override { return QStringLiteral("main"); }
    QString setDatabase(const QString &) override { return QString(); }

private:
    QString m_name;
    bool m_open = false;
};

void writeProfile(const QString &name, const QString &text)
{
    // The Profiles folder is created under the program folder before the write, and the text is
    // written as UTF-8.
    QDir(ProgramFolder::path()).mkpath(QStringLiteral("Profiles"));
    testsupport::writeFile(ProgramFolder::path() + QStringLiteral("/Profiles/") + name, text.toUtf8());
}

// Each section is a name and a brace-enclosed body. In the Tables item, "?" takes the requested
// kind and "..." takes the SETOWNER condition. FieldTypes maps the ADO type numbers 3 (adInteger)
// and 200 (adVarChar) to the names that TABLE: answers.
const char *kMssqlProfile =
    "Test profile\r\n"
    "Connect{\r\nProvider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=x;Data Source=y;\r\n}\r\n"
    "Tables{\r\nselect name from objs where kind='?' ... order by name\r\n}\r\n"
    "SkipTables{\r\nsysdiagrams\r\n}\r\n"
    "Procedures{\r\nselect name from objs where kind in ('P','FN') ... order by name\r\n}\r\n"
    "SkipProcs{\r\n\r\n}\r\n"
    "Procedure{\r\nselect text from src where name='?' order by line\r\n}\r\n"
    "Table{\r\nselect * from ? where 1=0\r\n}\r\n"
    "FieldTypes{\r\n3=int\r\n200=varchar\r\n}\r\n";

// Extra=NULL comes back as Extra="" in the connect answer. Procedures also selects the kind, which
// the package list answers beside each name.
const char *kOracleProfile =
    "Test profile\r\n"
    "Connect{\r\nProvider=MSDAORA;User ID=x;Data Source=y;Extra=NULL;\r\n}\r\n"
    "Procedures{\r\nselect name, kind from objs where kind in ('PROCEDURE','FUNCTION') order by name\r\n}\r\n"
    "Procedure{\r\nselect text from all_source where name='?' order by line\r\n}\r\n";

class DbCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh Server also clears any accepted login and restores the refused source "nowhere".
        server() = Server();
        server().file = testsupport::freshFolder(QStringLiteral("db")) + QStringLiteral("/test.sqlite");
        {
            // A separate "setup" connection fills the file. The block ends its handle so the name
            // can be removed before the tests' own connections open.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
            db.setDatabaseName(server().file);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // The objs rows include sysdiagrams for the SkipTables item and a SCOTT-owned table
            // for SETOWNER. The src rows are out of line order, and people has a NULL name2.
            for (const char *s : {
                     "create table objs (name varchar(50), kind varchar(20), owner varchar(20))",
                     "insert into objs values ('Orders','TABLE','DBO'),('Customers','TABLE','DBO'),"
                     "('sysdiagrams','TABLE','DBO'),('vSales','VIEW','DBO'),('Hidden','TABLE','SCOTT'),"
                     "('GetOrders','P','DBO'),('fnTotal','FN','DBO'),('Pkg','PACKAGE BODY','SCOTT')",
                     "create table src (name varchar(50), line int, text varchar(200))",
                     "insert into src values ('GetOrders',2,'  select 1\n'),('GetOrders',1,'create proc GetOrders\n'),"
                     "('Other',1,'x')",
                     "create table people (id int, name varchar(50), name2 varchar(50), city varchar(50))",
                     "insert into people values (1,'Ann','A2','Oslo'),(2,'Bob',NULL,'Rome'),(3,'Cid','C2','Oslo')",
                     "create table [Order Details] (id int, qty int)",
                 })
                ASSERT_TRUE(q.exec(QString::fromUtf8(s))) << s << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
        // Every connection the code under test opens gets a new SqliteProvider on the shared file,
        // whatever its parameters.
        ado::setProviderFactory([](const ado::ConnectionParams &, QString *) {
            return std::unique_ptr<ado::Provider>(new SqliteProvider);
        });
        writeProfile(QStringLiteral("MSSQL.txt"), QString::fromUtf8(kMssqlProfile));
        writeProfile(QStringLiteral("ORACLE.txt"), QString::fromUtf8(kOracleProfile));
        // Saved passwords and the per-database profile are deleted so nothing left by an earlier
        // test changes a connect.
        QFile::remove(ProgramFolder::path() + QStringLiteral("/Talvo.sav"));
        QFile::remove(ProgramFolder::path() + QStringLiteral("/Profiles/SAMPLE_Sales.txt"));
    }
    // An empty factory is installed after each test so no later test reaches the fixture's
    // providers.
    void TearDown() override { ado::setProviderFactory({}); }

    QString send(const QString &line)
    {
        // Command takes a modifiable string, so the line is copied first.
        QString l = line;
        return action.Command(l);
    }
    QString connect()
    {
        // Catalog Sales on source SAMPLE; the per-database profile for this pair is
        // SAMPLE_Sales.txt.
        return send(QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;"));
    }

    // Declared before action, so the script is built first and outlives clsAction.
    modal::ScopedScript script;
    clsAction action;
};

} // namespace

TEST_F(DbCommandTest, ConnectOpensWithTheProfileTemplateAndAnswersItsText)
{
    // The answer is the profile's template with Initial Catalog and Data Source filled in from the
    // CONNECT text.
    EXPECT_EQ(connect(), QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=Sales;"
                                        "Data Source=SAMPLE;"));
    ASSERT_FALSE(server().opened.isEmpty());
    EXPECT_EQ(server().opened.last().initialCatalog, QStringLiteral("Sales"));
    EXPECT_EQ(send(QStringLiteral("CONNECT:STATE")), QStringLiteral("1"));
    EXPECT_EQ(Module().CurServer, QStringLiteral("SAMPLE"));
    EXPECT_EQ(Module().CurDatabase, QStringLiteral("Sales"));
    // Right after opening, the connect asks the server for "select @@version".
    EXPECT_TRUE(server().executed.contains(QStringLiteral("select @@version")));
    // The close word is matched with any case and surrounding blanks. After it, RS answers
    // kNoConnection.
    EXPECT_EQ(send(QStringLiteral("connect: Close ")), QStringLiteral("OK"));
    EXPECT_EQ(send(QStringLiteral("RS:select 1")), kNoConnection);
    EXPECT_EQ(script->count(QStringLiteral("Form")), 0) << "no login window for a connection that opens";
}

TEST_F(DbCommandTest, RecordSetAnswersAndOptions)
{
    ASSERT_FALSE(connect().startsWith(QLatin1String("Error")));
    struct Case {
        QString line;
        QString answer;
    } cases[] = {
        {QStringLiteral("RS:select id, name from people order by id"),
         QStringLiteral("3|1,Ann|2,Bob|3,Cid|")},
        {QStringLiteral("RS:select id, name2 from people order by id"), QStringLiteral("3|1,A2|2,|3,C2|")},
        {QStringLiteral("RS:select id from people where 1=0"), QStringLiteral("0|")},
        {QStringLiteral("RS:select id from people where 1=0 !NONUM"), QString()},
        {QStringLiteral("RS:select id from people where id=1 !nonum"), QStringLiteral("1|")},
        {QStringLiteral("RS:select id, name from people where 1=0 !COLNAMES"), QStringLiteral("id,name|")},
        {QStringLiteral("RS:select id, name from people order by id !chr"),
         QStringLiteral("3|1") + C(1) + QStringLiteral("Ann|2") + C(1) + QStringLiteral("Bob|3") + C(1)
             + QStringLiteral("Cid|")},
        // FIELDS: chooses whole names only, in the record set's order; FILTER: in either order.
        {QStringLiteral("RS:select * from people order by id FIELDS:NAME"), QStringLiteral("3|Ann|Bob|Cid|")},
        {QStringLiteral("RS:select * from people order by id fields:city, id"),
         QStringLiteral("3|1,Oslo|2,Rome|3,Oslo|")},
        {QStringLiteral("RS:select * from people order by id FIELDS:name2,name"),
         QStringLiteral("3|Ann,A2|Bob,|Cid,C2|")},
        {QStringLiteral("RS:select * from people order by id FIELDS:name FILTER:city='Oslo'"),
         QStringLiteral("2|Ann|Cid|")},
        {QStringLiteral("RS:select * from people order by id filter:city = 'oslo' FIELDS:id"),
         QStringLiteral("2|1|3|")},
        // SKIP: leaves rows out and they are not counted.
        {QStringLiteral("RS:select name from people order by id SKIP:Bob\r\nNobody"), QStringLiteral("2|Ann|Cid|")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(send(c.line), c.answer) << c.line.toStdString();
    EXPECT_TRUE(send(QStringLiteral("RS:select * from missing_table")).startsWith(QLatin1String("Error: ")));
    EXPECT_TRUE(send(QStringLiteral("RS:select * from people FILTER:nosuch = 1")).startsWith(QLatin1String("Error: ")));
}

TEST_F(DbCommandTest, CatalogueWordsRunTheProfileItems)
{
    ASSERT_FALSE(connect().startsWith(QLatin1String("Error")));
    // Names come back sorted by the profile's order by, and sysdiagrams is left out by SkipTables.
    EXPECT_EQ(send(QStringLiteral("TABLES:TABLE")), QStringLiteral("Customers|Hidden|Orders|"))
        << "no count, sysdiagrams skipped";
    EXPECT_EQ(send(QStringLiteral("TABLES:VIEW")), QStringLiteral("vSales|"));
    EXPECT_EQ(send(QStringLiteral("PROCEDURES:")), QStringLiteral("GetOrders|fnTotal|"));
    // The owner condition of SETOWNER goes into "...".
    EXPECT_EQ(send(QStringLiteral("SETOWNER:scott")), QStringLiteral("OK"));
    EXPECT_EQ(send(QStringLiteral("TABLES:TABLE")), QStringLiteral("Hidden|"));
    // The owner is uppercased in the condition, and it takes the place of "..." in the Tables
    // item.
    EXPECT_TRUE(server().executed.last().contains(QStringLiteral("kind='TABLE'  and OWNER='SCOTT' order by name")));
    // An empty SETOWNER removes the owner condition again.
    send(QStringLiteral("SETOWNER:"));

    // Lines come back in line order with each "\n" turned into "\r\n".
    EXPECT_EQ(send(QStringLiteral("PROCEDURE:GetOrders")), QStringLiteral("create proc GetOrders\r\n  select 1\r\n"));
    EXPECT_EQ(send(QStringLiteral("PROCEDURE:Missing")), QString());
    send(QStringLiteral("PROCEDURE:dbo. GetOrders"));
    // "dbo. GetOrders" is split at the dot and the blank is dropped. Here the owner keeps its
    // case, and the statement text starts with the CRLF that follows the section's opening brace.
    EXPECT_EQ(server().executed.last(),
              QStringLiteral("\r\nselect text from src where name='GetOrders' and OWNER='dbo' order by line"));

    // The answer is the column count, then name, type name and size for each column. The types
    // come through FieldTypes from the provider's adVarChar.
    EXPECT_EQ(send(QStringLiteral("TABLE:people")),
              QStringLiteral("4|id,varchar,50|name,varchar,50|name2,varchar,50|city,varchar,50|"));
    EXPECT_EQ(send(QStringLiteral("TABLE:Order Details")), QStringLiteral("2|id,varchar,50|qty,varchar,50|"));
    // The table name is wrapped in brackets, so a name with a blank stays one identifier.
    EXPECT_EQ(server().executed.last(), QStringLiteral("\r\nselect * from [Order Details] where 1=0"));
    // CFIELDS takes a TABLE answer plus C(1) and an alias, and answers each column name with the
    // alias as prefix, joined by "|" with no trailing bar.
    EXPECT_EQ(send(QStringLiteral("CFIELDS:") + send(QStringLiteral("TABLE:people")) + C(1) + QStringLiteral("p")),
              QStringLiteral("p.id|p.name|p.name2|p.city"));
}

TEST_F(DbCommandTest, NamesCannotChangeTheCatalogueStatements)
{
    ASSERT_FALSE(connect().startsWith(QLatin1String("Error")));
    EXPECT_EQ(send(QStringLiteral("PROCEDURE:x' or '1'='1")), QString());
    EXPECT_EQ(server().executed.last(),
              QStringLiteral("\r\nselect text from src where name='\"x'' or ''1''=''1\"' order by line"));
    send(QStringLiteral("PROCEDURE:o'wner.p"));
    EXPECT_EQ(server().executed.last(),
              QStringLiteral("\r\nselect text from src where name='p' and OWNER='o''wner' order by line"));
    EXPECT_TRUE(send(QStringLiteral("TABLE:people; drop table people")).startsWith(QLatin1String("Error: ")));
    // The bracketed text is taken as one table name, which does not exist; the count that follows
    // shows people still holds 3 rows.
    EXPECT_EQ(server().executed.last(), QStringLiteral("\r\nselect * from [people; drop table people] where 1=0"));
    EXPECT_EQ(send(QStringLiteral("RS:select count(*) from people")), QStringLiteral("1|3|"));
    send(QStringLiteral("SETOWNER:x' or 1=1 --"));
    // With a quote in the owner, the table list answers empty.
    EXPECT_EQ(send(QStringLiteral("TABLES:TABLE")), QString());
}

TEST_F(DbCommandTest, ExecuteRunsAStatementAndReportsDatabaseErrors)
{
    ASSERT_FALSE(connect().startsWith(QLatin1String("Error")));
    // EXECUTE answers OK on success; the next RS shows the update took effect.
    EXPECT_EQ(send(QStringLiteral("EXECUTE:update people set city='Bern' where id=2")), QStringLiteral("OK"));
    EXPECT_EQ(send(QStringLiteral("RS:select city from people where id=2")), QStringLiteral("1|Bern|"));
    const QString bad = send(QStringLiteral("EXECUTE:update nosuch set a=1"));
    EXPECT_TRUE(bad.startsWith(QLatin1String("Error: "))) << bad.toStdString();
    // The database's error text, naming the table, follows "Error: ".
    EXPECT_TRUE(bad.contains(QStringLiteral("nosuch")));
    EXPECT_EQ(send(QStringLiteral("RS:select count(*) from people")), QStringLiteral("1|3|")) << "still usable";
}

TEST_F(DbCommandTest, ALentConnectionSurvivesClose)
{
    ado::Connection host;
    ASSERT_TRUE(host.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=SAMPLE;Initial Catalog=Sales;")));
    // The host's connection is handed over as a QVariant, and GetConnection gives the same
    // connection back.
    QVariant lent = QVariant::fromValue(host);
    EXPECT_EQ(action.SetConnection(lent), QStringLiteral("OK"));
    EXPECT_EQ(send(QStringLiteral("RS:select count(*) from people")), QStringLiteral("1|3|"));
    const QVariant back = action.GetConnection();
    ASSERT_TRUE(back.canConvert<ado::Connection>());
    EXPECT_TRUE(back.value<ado::Connection>() == host);
    EXPECT_EQ(send(QStringLiteral("CONNECT:CLOSE")), QStringLiteral("OK"));
    // Closing a lent connection only lets it go: the host's stays open and still runs queries,
    // while clsAction no longer holds one.
    EXPECT_EQ(host.State(), ado::adStateOpen) << "the host's connection stays open";
    EXPECT_FALSE(action.GetConnection().isValid());
    EXPECT_EQ(send(QStringLiteral("RS:select 1")), kNoConnection);
    ado::Recordset rs = host.Execute(QStringLiteral("select count(*) from people"));
    EXPECT_EQ(rs.Fields(0).Value().toString(), QStringLiteral("3"));
}

TEST_F(DbCommandTest, ConnectCloseClosesItsOwnConnection)
{
    ASSERT_FALSE(connect().startsWith(QLatin1String("Error")));
    // The copy shares the connection's state, so the close below shows through it as
    // adStateClosed.
    const ado::Connection mine = action.GetConnection().value<ado::Connection>();
    EXPECT_EQ(mine.State(), ado::adStateOpen);
    EXPECT_EQ(send(QStringLiteral("CONNECT:CLOSE")), QStringLiteral("OK"));
    EXPECT_EQ(mine.State(), ado::adStateClosed);
}

TEST_F(DbCommandTest, FailedLoginAsksOnceAndFillsTheTemplateFieldByField)
{
    // Only app1 with this password is accepted. The password holds ";", "=" and quotes to show it
    // reaches the server whole.
    server().acceptUser = QStringLiteral("app1");
    server().acceptPassword = QStringLiteral("p;w=\"1\"");
    int forms = 0;
    // The first open fails without a user, so the Login form opens. The script fills both fields
    // and clicks OK; forms counts how often this happens.
    script->onForm = [&](QWidget *form) {
        ++forms;
        form->show();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Login"));
        form->findChild<QLineEdit *>(QStringLiteral("txtLogin"))->setText(QStringLiteral("app1"));
        form->findChild<QLineEdit *>(QStringLiteral("txtPsw"))->setText(QStringLiteral("p;w=\"1\""));
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
        return 0;
    };
    const QString answer = connect();
    EXPECT_EQ(forms, 1);
    // The answer shows Password masked as ****, Persist Security Info turned to True, and User ID
    // put in before the catalog.
    EXPECT_EQ(answer, QStringLiteral("Provider=SQLOLEDB.1;Password=****;Persist Security Info=True;User ID=app1;"
                                     "Initial Catalog=Sales;Data Source=SAMPLE;"));
    EXPECT_EQ(server().opened.last().userId, QStringLiteral("app1"));
    EXPECT_EQ(server().opened.last().password, QStringLiteral("p;w=\"1\""));
    EXPECT_EQ(server().opened.last().dataSource, QStringLiteral("SAMPLE"));
    EXPECT_EQ(send(QStringLiteral("CONNECT:STATE")), QStringLiteral("1"));
    // The accepted user is kept as LastLogin.
    EXPECT_EQ(Module().LastLogin, QStringLiteral("app1"));
}

TEST_F(DbCommandTest, AFailedLoginIsNotReportedAsAConnection)
{
    server().acceptUser = QStringLiteral("app1");
    server().acceptPassword = QStringLiteral("right");
    script->onForm = [&](QWidget *form) {
        form->show();
        form->findChild<QLineEdit *>(QStringLiteral("txtLogin"))->setText(QStringLiteral("app1"));
        form->findChild<QLineEdit *>(QStringLiteral("txtPsw"))->setText(QStringLiteral("wrong"));
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
        return 0;
    };
    const QString answer = connect();
    EXPECT_TRUE(answer.startsWith(QLatin1String("Error: Login failed"))) << answer.toStdString();
    // The error answer does not echo the password typed in.
    EXPECT_FALSE(answer.contains(QStringLiteral("wrong")));
    EXPECT_EQ(send(QStringLiteral("RS:select 1")), kNoConnection);

    // Cancel in the login window ends with the first failure's text.
    script->onForm = [](QWidget *form) {
        form->show();
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        return 0;
    };
    // On cancel, the answer is the first failure, made with an empty user ID.
    EXPECT_EQ(connect(), QStringLiteral("Error: Login failed for user ''."));
}

TEST_F(DbCommandTest, PerDatabaseProfileOverridesTheConnection)
{
    struct Case {
        const char *profile;
        const char *answerStart;
        int forms;
    } cases[] = {
        // A ready connection text replaces the whole string.
        {"x\r\nConnect{\r\nProvider=SQLOLEDB.1;Data Source=SAMPLE;Initial Catalog=Sales;User ID=ro;Password=pw;\r\n}\r\n",
         "Provider=SQLOLEDB.1;Data Source=SAMPLE;Initial Catalog=Sales;User ID=ro;Password=****;", 0},
        // A braced password is masked whole in the answer.
        {"x\r\nConnect{\r\nProvider=SQLOLEDB.1;Data Source=SAMPLE;Initial Catalog=Sales;User ID=ro;Password={a;pw};\r\n}\r\n",
         "Provider=SQLOLEDB.1;Data Source=SAMPLE;Initial Catalog=Sales;User ID=ro;Password=****;", 0},
        // One holding "|" is a login and a password for the template.
        {"x\r\nConnect{u2|pw2\r\n}\r\n", "Provider=SQLOLEDB.1;Password=****;Persist Security Info=True;User ID=u2;", 0},
        // Two characters end the command.
        {"x\r\nConnect{ab\r\n}\r\n", "Error: ", 0},
        // One character is no override.
        {"x\r\nConnect{a\r\n}\r\n", "Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=Sales;", 0},
    };
    for (const Case &c : cases) {
        writeProfile(QStringLiteral("SAMPLE_Sales.txt"), QString::fromUtf8(c.profile));
        const int before = script->count(QStringLiteral("Form"));
        const QString answer = connect();
        EXPECT_TRUE(answer.startsWith(QString::fromUtf8(c.answerStart))) << c.profile << " → " << answer.toStdString();
        EXPECT_EQ(script->count(QStringLiteral("Form")) - before, c.forms);
        // In no case does any part of a password show in the answer.
        EXPECT_FALSE(answer.contains(QStringLiteral("pw")));
    }
    QFile::remove(ProgramFolder::path() + QStringLiteral("/Profiles/SAMPLE_Sales.txt"));

    // An override that does not open falls back to the profile's own text.
    writeProfile(QStringLiteral("SAMPLE_Sales.txt"),
                 QStringLiteral("x\r\nConnect{\r\nProvider=SQLOLEDB.1;Data Source=nowhere;\r\n}\r\n"));
    EXPECT_EQ(connect(), QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=Sales;"
                                        "Data Source=SAMPLE;"));
    QFile::remove(ProgramFolder::path() + QStringLiteral("/Profiles/SAMPLE_Sales.txt"));
}

TEST_F(DbCommandTest, OraclePasswordComesFromTheStoreOrTheDialog)
{
    // SETDB selects source orcl, user scott and the ORACLE profile.
    ASSERT_EQ(send(QStringLiteral("SETDB:orcl,scott,ORACLE")), QStringLiteral("OK"));
    ASSERT_TRUE(savedlogins::SavePassword(ProgramFolder::path() + QStringLiteral("/Talvo.sav"), QStringLiteral("scott"),
                                          QStringLiteral("orcl"), QStringLiteral("tiger")));
    // User ID "Scott" finds the password saved for "scott", so no dialog opens and the server gets
    // "tiger".
    EXPECT_EQ(send(QStringLiteral("CONNECT:User ID=Scott;Data Source=orcl;")),
              QStringLiteral("Provider=MSDAORA;User ID=Scott;Data Source=orcl;Extra=\"\";Password=****;"));
    EXPECT_EQ(server().opened.last().password, QStringLiteral("tiger"));
    EXPECT_EQ(script->count(QStringLiteral("Form")), 0);

    // No saved password: the dialog asks; cancelled, the connection is tried without one.
    script->onForm = [](QWidget *form) {
        form->show();
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        return 0;
    };
    // adams has no saved password, so the dialog opens. Cancelled, the connection opens without a
    // Password item in the answer.
    EXPECT_EQ(send(QStringLiteral("CONNECT:User ID=adams;Data Source=orcl;")),
              QStringLiteral("Provider=MSDAORA;User ID=adams;Data Source=orcl;Extra=\"\";"));
    EXPECT_EQ(script->count(QStringLiteral("Form")), 1);
    EXPECT_TRUE(server().opened.last().password.isEmpty());

    // An Oracle connection that fails answers at once, without a login window.
    EXPECT_TRUE(send(QStringLiteral("CONNECT:User ID=adams;Data Source=nowhere;")).startsWith(
        QLatin1String("Error: Server nowhere")));
    // The second form is the password dialog for adams, cancelled by the same script. No login
    // window follows the refusal.
    EXPECT_EQ(script->count(QStringLiteral("Form")), 2);
}

TEST_F(DbCommandTest, OracleProcedureListsMarkPackagesAndTypes)
{
    ASSERT_EQ(send(QStringLiteral("SETDB:orcl,scott,ORACLE")), QStringLiteral("OK"));
    ado::Connection host;
    // The connection is opened by the test and lent, so it is already open when the catalogue
    // words run under the ORACLE profile.
    ASSERT_TRUE(host.Open(QStringLiteral("Provider=MSDAORA;Data Source=orcl;User ID=scott;")));
    QVariant lent = QVariant::fromValue(host);
    ASSERT_EQ(action.SetConnection(lent), QStringLiteral("OK"));
    // PACKAGES swaps the kind list for package and type kinds, and each answer row is the name and
    // its kind.
    EXPECT_EQ(send(QStringLiteral("PROCEDURES:PACKAGES")), QStringLiteral("Pkg,PACKAGE BODY|"));
    EXPECT_TRUE(server().executed.last().contains(
        QStringLiteral("in ('PACKAGE','PACKAGE BODY','TYPE','TYPE BODY')")));
    // As the expected answer shows, a PACKAGE BODY row from this query comes back as its name
    // marked "pb() ".
    EXPECT_EQ(send(QStringLiteral("RS:select name, kind, 'VALID' from objs where kind like 'PACK%'"
                                  " and ' OBJECT_NAME,OBJECT_TYPE,STATUS' <> ''")),
              QStringLiteral("1|pb() Pkg|"));
    // The "pb() " mark adds a TYPE='PACKAGE BODY' condition, and the owner scott keeps its case.
    send(QStringLiteral("PROCEDURE:pb() scott.Pkg"));
    EXPECT_EQ(server().executed.last(), QStringLiteral("\r\nselect text from all_source where name='Pkg' and "
                                                       "OWNER='scott' AND TYPE='PACKAGE BODY' order by line"));
}

TEST_F(DbCommandTest, QueryToListOnTheSharedConnection)
{
    Module().SharedConn.reset();
    // With no shared connection, QueryToList answers an empty string.
    EXPECT_EQ(QueryToList(QStringLiteral("select name from people")), QString()) << "no shared connection";
    ASSERT_FALSE(connect().startsWith(QLatin1String("Error")));
    // QueryToList runs on Module().SharedConn, here set to the connection just made by CONNECT.
    Module().SharedConn = action.GetConnection().value<ado::Connection>();
    struct Case {
        const char *sql;
        // Rows come back as comma-joined values, each followed by CRLF. Errors, no rows, and a
        // FIELDS: with no statement all give an empty string.
        const char *list;
    } cases[] = {
        {"select id, name from people order by id", "1,Ann\r\n2,Bob\r\n3,Cid\r\n"},
        {"select * from people order by id FIELDS:NAME", "Ann\r\nBob\r\nCid\r\n"},
        {"select * from people order by id FIELDS:name, city", "Ann\r\nBob\r\nCid\r\n"},
        {"select * from people order by id FIELDS:city,name2", "A2,Oslo\r\n,Rome\r\nC2,Oslo\r\n"},
        {"select * from people order by id FILTER: city='Rome' FIELDS:name", "Bob\r\n"},
        {"select * from people order by id fields:id filter:city='Oslo'", "1\r\n3\r\n"},
        {"select id from people where 1=0", ""},
        {"select * from nosuch", ""},
        {"select * from people FILTER:nosuch=1", ""},
        {"FIELDS:name", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QueryToList(QString::fromUtf8(c.sql)), QString::fromUtf8(c.list)) << c.sql;
    // The shared connection is cleared so it does not carry over into other tests.
    Module().SharedConn.reset();
}
