// What both server flavours keep apart, on fresh copies of the samples: the engine's own tables (SQLite's catalogue
// and counters, the server's bookkeeping) are out of reach of SQL; a reader neither waits for a writer nor sees
// what it has not committed; a string literal keeps its line breaks as typed.
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlRun.h"
#include "sampleserver/tests/embedded_fixture.h"
#include "tests/support/SampleServer.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace ado;

namespace {

class TsqlSample : public EmbeddedSqlTest {
protected:
    void SetUp() override
    {
        folder = testsupport::freshSampleServer();
        if (folder.isEmpty())
            GTEST_SKIP() << "the build has no sample server";
        QString err;
        db = testsupport::openEmbedded(folder, QStringLiteral("Sales"), &err);
        ASSERT_TRUE(db) << err.toStdString();
    }

    // The error number of the first error of a command, 0 for none.
    int errorNumber(const ExecResult &r)
    {
        for (const ExecEvent &e : r.events)
            if (e.kind == ExecEvent::Error)
                return e.number;
        return 0;
    }

    QString folder;
};

class OracleSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = testsupport::freshOracleSampleServer();
        if (source.isEmpty())
            GTEST_SKIP() << "the build has no Oracle sample server";
        ASSERT_TRUE(conn.Open(testsupport::oracleConnectString(source))) << conn.Errors().toStdString();
    }

    // Every row of a query, fields joined by "|" and rows by ";"; "error: …" on failure.
    QString rows(const QString &sql)
    {
        Recordset rs = conn.Execute(sql);
        if (!conn.Errors().isEmpty())
            return QStringLiteral("error: ") + conn.Errors();
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.Fields().Count(); ++i) {
                const QVariant v = rs.Fields()[i].Value();
                fields << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            out << fields.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }

    QString source;
    Connection conn;
};

// What a statement cannot see of the engine, and the proof that nothing of it was lost.
const char *const kTsqlEngineReads[] = {
    "SELECT * FROM sqlite_master",
    "SELECT name FROM SQLITE_SCHEMA",
    "SELECT * FROM [sqlite_sequence]",
    "SELECT * FROM \"sqlite_master\"",
    "SELECT * FROM dbo.sqlite_master",
    "SELECT * FROM Sales..sqlite_master",
    "SELECT * FROM master.dbo.sqlite_master",
    "SELECT * FROM sqlite_temp_master",
    "SELECT * FROM sqlite_stat1",
    "SELECT * FROM __objinfo",
    "SELECT * FROM __keydesc",
    "SELECT (SELECT COUNT(*) FROM sqlite_master)",
    "SELECT 1 WHERE EXISTS (SELECT * FROM sqlite_sequence)",
    "SELECT o.OrderID FROM Orders o JOIN sqlite_sequence s ON s.name = 'Orders'",
    "EXEC('SELECT * FROM sqlite_master')",
    "EXEC sp_executesql N'SELECT * FROM __objinfo'",
};
const char *const kTsqlEngineChanges[] = {
    "INSERT INTO sqlite_sequence (name, seq) VALUES ('Orders', 0)",
    "UPDATE sqlite_sequence SET seq = 0",
    "DELETE FROM sqlite_sequence",
    "DELETE FROM __objinfo",
    "UPDATE __objinfo SET ident_seed = 5",
    "DELETE s FROM sqlite_sequence s",
    "DROP TABLE sqlite_sequence",
    "DROP TABLE __objinfo",
    "TRUNCATE TABLE __objinfo",
    "ALTER TABLE __objinfo ADD x int",
    "CREATE INDEX IX_Engine ON __objinfo (id)",
    "CREATE VIEW vwEngine AS SELECT * FROM sqlite_master",
    "SELECT * INTO EngineCopy FROM sqlite_master",
    "EXEC sp_rename '__objinfo', 'objinfo'",
    "CREATE TABLE sqlite_mine (x int)",
    "CREATE TABLE __mine (x int)",
};

} // namespace

TEST_F(TsqlSample, EngineTablesAreNoObjectsOfTheDatabase)
{
    const QString before = QStringLiteral("SELECT COUNT(*) FROM sysobjects");
    const int objects = value(before).toInt();
    ASSERT_GT(objects, 20);
    const QString identity = value("SELECT IDENT_CURRENT('Orders')").toString();
    ASSERT_FALSE(identity.isEmpty());
    for (const char *sql : kTsqlEngineReads) {
        const ExecResult r = run(QString::fromUtf8(sql));
        EXPECT_EQ(errorNumber(r), 208) << sql << ": " << r.error.toStdString();
        EXPECT_TRUE(r.error.startsWith("Invalid object name '")) << sql << ": " << r.error.toStdString();
        EXPECT_TRUE(r.sets.isEmpty()) << sql;
    }
    for (const char *sql : kTsqlEngineChanges)
        EXPECT_FALSE(run(QString::fromUtf8(sql)).error.isEmpty()) << sql;
    // The catalogue reads as SQL Server's does, and is changed only by the server (msg 259).
    for (const char *sql : {"DELETE FROM sysobjects", "UPDATE SYSCOLUMNS SET name = 'x'",
                            "INSERT INTO master..sysdatabases (name, dbid) VALUES ('Ghost', 99)",
                            "DELETE c FROM syscomments c JOIN sysobjects o ON o.id = c.id"})
        EXPECT_EQ(errorNumber(run(QString::fromUtf8(sql))), 259) << sql;
    // Nothing was lost: the catalogue, the identities and the server's own reads of its tables go on.
    EXPECT_EQ(value(before).toInt(), objects);
    EXPECT_EQ(value("SELECT COUNT(*) FROM sysobjects WHERE name IN ('vwEngine', 'EngineCopy', 'objinfo', 'IX_Engine')").toInt(), 0);
    EXPECT_EQ(value("SELECT IDENT_CURRENT('Orders')").toString(), identity);
    EXPECT_EQ(value("INSERT INTO Shippers (ShipperID, CompanyName) VALUES (99, 'Isolated') SELECT COUNT(*) FROM "
                    "Shippers WHERE CompanyName = 'Isolated'").toInt(), 1);
    EXPECT_EQ(run("EXEC sp_helptext 'vwOrderTotals'").error, QString());
    ok("CREATE TABLE Plain (id int IDENTITY(5, 5), v int)");
    EXPECT_EQ(value("INSERT INTO Plain (v) VALUES (1) SELECT SCOPE_IDENTITY()").toInt(), 5);
}

TEST_F(OracleSample, EngineTablesAreNoObjectsOfAnyOwner)
{
    const QString sources = rows("SELECT COUNT(*) FROM ALL_SOURCE");
    const QString constraints = rows("SELECT COUNT(*) FROM ALL_CONSTRAINTS");
    const QString sequences = rows("SELECT SEQUENCE_NAME, LAST_NUMBER FROM USER_SEQUENCES ORDER BY 1");
    ASSERT_FALSE(sources.startsWith("error")) << sources.toStdString();
    ASSERT_NE(sources, "0");
    for (const char *sql : {
             "SELECT * FROM sqlite_master", "SELECT * FROM SQLITE_SCHEMA", "SELECT * FROM \"sqlite_sequence\"",
             "SELECT * FROM sqlite_temp_master", "SELECT * FROM TALVO$SOURCE", "SELECT * FROM talvo$sequences",
             "SELECT * FROM \"TALVO$VIEWS\"", "SELECT * FROM SALES.TALVO$CONSTRAINTS", "SELECT * FROM HR.TALVO$SOURCE",
             "SELECT COUNT(*) FROM DUAL WHERE EXISTS (SELECT 1 FROM TALVO$TRIGGERS)",
             "SELECT * FROM ORDERS, sqlite_master", "INSERT INTO TALVO$SEQUENCES VALUES ('X', 1, 1, 1, 9, 'N', 20)",
             "UPDATE TALVO$SEQUENCES SET NEXT_NUMBER = 1", "DELETE FROM TALVO$SOURCE", "DELETE TALVO$CONS_COLUMNS",
             "DROP TABLE TALVO$SOURCE", "DROP TABLE HR.TALVO$SOURCE", "ALTER TABLE TALVO$SOURCE ADD (X NUMBER)",
             "CREATE INDEX ENGINE_IX ON TALVO$SOURCE (NAME)", "CREATE VIEW ENGINE_V AS SELECT * FROM sqlite_master",
             "CREATE TABLE ENGINE_COPY AS SELECT * FROM TALVO$SOURCE", "TRUNCATE TABLE TALVO$ARGUMENTS",
             "DELETE FROM sqlite_sequence", "INSERT INTO sqlite_stat1 VALUES ('A', 'B', 'C')"}) {
        conn.Execute(QString::fromUtf8(sql));
        EXPECT_TRUE(conn.Errors().startsWith("ORA-00942: table or view does not exist")) << sql << ": "
                                                                                       << conn.Errors().toStdString();
    }
    // Nothing was lost, nothing was made, and a cursor is refused as the statement is.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ALL_SOURCE"), sources);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ALL_CONSTRAINTS"), constraints);
    EXPECT_EQ(rows("SELECT SEQUENCE_NAME, LAST_NUMBER FROM USER_SEQUENCES ORDER BY 1"), sequences);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ALL_OBJECTS WHERE OBJECT_NAME LIKE 'ENGINE%'"), "0");
    Recordset rs;
    EXPECT_FALSE(rs.Open("SELECT * FROM sqlite_master", conn, adOpenForwardOnly));
    EXPECT_TRUE(rs.Error().contains("ORA-00942")) << rs.Error().toStdString();
    // Names that only look alike are the user's own.
    EXPECT_EQ(rows("SELECT 'TALVO$SOURCE', 'sqlite_master' FROM DUAL"), "TALVO$SOURCE|sqlite_master");
    EXPECT_FALSE(rows("SELECT sqlite_version() FROM DUAL").contains("ORA-00942"));
}

// A line break inside a string literal is stored and given back as typed, LF as LF and CR LF as CR LF.
TEST_F(TsqlSample, LineBreaksInLiteralsAreKeptAsTyped)
{
    ok("CREATE TABLE Notes (id int, body varchar(100), nbody nvarchar(100))");
    struct Case {
        const char *literal;  // as typed between the quotes
    } const cases[] = {{"a\nb"}, {"a\r\nb"}, {"\n"}, {"a\rb"}, {"x\n\ny\n"}};
    int id = 0;
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.literal);
        ++id;
        ok(QStringLiteral("INSERT INTO Notes VALUES (%1, '%2', N'%2')").arg(id).arg(text));
        const auto r = rows(QStringLiteral("SELECT body, nbody, '%2', LEN('%2') FROM Notes WHERE id = %1").arg(id).arg(text));
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0][0].toString(), text);
        EXPECT_EQ(r[0][1].toString(), text);
        EXPECT_EQ(r[0][2].toString(), text);
    }
    // In a stored procedure's text, and in what it returns.
    ok("CREATE PROCEDURE Multi AS SELECT 'one\ntwo' AS t");
    EXPECT_EQ(value("EXEC Multi").toString(), "one\ntwo");
}

TEST_F(OracleSample, LineBreaksInLiteralsAreKeptAsTyped)
{
    conn.Execute("CREATE TABLE NOTES (ID NUMBER, BODY VARCHAR2(100))");
    ASSERT_EQ(conn.Errors(), QString());
    int id = 0;
    for (const char *literal : {"a\nb", "a\r\nb", "\n", "x\n\ny\n"}) {
        const QString text = QString::fromUtf8(literal);
        conn.Execute(QStringLiteral("INSERT INTO NOTES VALUES (%1, '%2')").arg(++id).arg(text));
        ASSERT_EQ(conn.Errors(), QString());
        Recordset rs = conn.Execute(QStringLiteral("SELECT BODY, '%2' FROM NOTES WHERE ID = %1").arg(id).arg(text));
        ASSERT_EQ(conn.Errors(), QString());
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs.Fields()[0].Value().toString(), text);
        EXPECT_EQ(rs.Fields()[1].Value().toString(), text);
    }
}

// Readers never wait for a writer and never see its uncommitted rows.
TEST_F(TsqlSample, ReadersDoNotWaitForAnOpenTransaction)
{
    QString err;
    auto writer = testsupport::openEmbedded(folder, QStringLiteral("Sales"), &err);
    ASSERT_TRUE(writer) << err.toStdString();
    const int shippers = value("SELECT COUNT(*) FROM Shippers").toInt();
    ASSERT_EQ(writer->execute("BEGIN TRAN INSERT INTO Shippers (ShipperID, CompanyName) VALUES (99, 'Pending') "
                              "UPDATE Products SET UnitPrice = UnitPrice + 1", 5).error, QString());
    // The reader goes on at once (a short timeout: a wait would fail it) and sees the rows as last committed.
    timeoutSeconds = 2;
    EXPECT_EQ(value("SELECT COUNT(*) FROM Shippers").toInt(), shippers);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Shippers WHERE CompanyName = 'Pending'").toInt(), 0);
    const QVariant price = value("SELECT UnitPrice FROM Products WHERE ProductID = 1");
    ASSERT_EQ(writer->execute("COMMIT", 5).error, QString());
    EXPECT_EQ(value("SELECT COUNT(*) FROM Shippers").toInt(), shippers + 1);
    EXPECT_EQ(value("SELECT UnitPrice - 1 FROM Products WHERE ProductID = 1").toString(), price.toString());
    // And a rolled-back change is never seen.
    ASSERT_EQ(writer->execute("BEGIN TRAN DELETE FROM StockMovements", 5).error, QString());
    const int moves = value("SELECT COUNT(*) FROM StockMovements").toInt();
    EXPECT_GT(moves, 0);
    ASSERT_EQ(writer->execute("ROLLBACK", 5).error, QString());
    EXPECT_EQ(value("SELECT COUNT(*) FROM StockMovements").toInt(), moves);
}

// sqlrun runs a script file as written: a line break inside a literal is stored as the file has it, LF or CR LF,
// on either flavour.
TEST_F(OracleSample, SqlrunKeepsTheLineBreaksOfAScriptsLiterals)
{
    QDir().mkpath(ProgramFolder::path() + "/Data/LfRun");
    Connection tsql;
    ASSERT_TRUE(tsql.Open("Provider=SQLOLEDB.1;Data Source=LfRun;Initial Catalog=master")) << tsql.Errors().toStdString();
    tsql.Execute("CREATE DATABASE Shop");
    tsql.Execute("USE Shop");
    tsql.Execute("CREATE TABLE NOTES (ID int, BODY varchar(100))");
    ASSERT_EQ(tsql.Errors(), QString());
    conn.Execute("CREATE TABLE NOTES (ID NUMBER, BODY VARCHAR2(100))");
    ASSERT_EQ(conn.Errors(), QString());

    SqlRunOptions o;
    o.input = testsupport::writeFile(testsupport::freshFolder() + "/notes.sql",
                                     "INSERT INTO NOTES VALUES (1, 'one\ntwo');\n"
                                     "INSERT INTO NOTES VALUES (2, 'three\r\nfour');\r\n"
                                     "INSERT INTO NOTES VALUES (3, 'five\n\nsix\n');\n");
    for (Connection *c : {&tsql, &conn}) {
        if (c == &tsql) {
            o.server = "LfRun";
            o.database = "Shop";
        } else {
            o.server = source;
            o.database = o.user = "SALES";
            o.password = "x";
            o.havePassword = true;
        }
        QString out;
        EXPECT_EQ(RunSqlScript(o, &out), 0) << out.toStdString();
        Recordset rs = c->Execute("SELECT BODY FROM NOTES ORDER BY ID");
        ASSERT_EQ(c->Errors(), QString());
        QStringList bodies;
        for (; !rs.EOF_(); rs.MoveNext())
            bodies << rs.Fields()[0].Value().toString();
        EXPECT_EQ(bodies, QStringList({"one\ntwo", "three\r\nfour", "five\n\nsix\n"})) << o.server.toStdString();
    }
}
