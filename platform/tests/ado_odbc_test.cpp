// The ODBC provider for real, on the SQLite ODBC driver (package libsqliteodbc) named as the SQL Server driver
// in the settings: statements, result sets, NULL values, column types, GO batches and errors go through Qt's
// ODBC driver and unixODBC as they do for FreeTDS and the Oracle driver.
#include <QDateTime>
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/data/OdbcProvider.h"
#include "tests/support/TestHome.h"

#include <QProcess>
#include <QSqlDatabase>
#include <gtest/gtest.h>

using namespace ado;

namespace {

// Asks unixODBC's odbcinst for the installed drivers and looks for a [SQLite3] section; a missing
// tool or a run over ten seconds counts as not installed.
bool sqliteOdbcInstalled()
{
    QProcess p;
    p.start(QStringLiteral("odbcinst"), {QStringLiteral("-q"), QStringLiteral("-d")});
    if (!p.waitForFinished(10000))
        return false;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).contains(QLatin1String("[SQLite3]"));
}

class AdoOdbc : public ::testing::Test {
protected:
    // The settings file is rewritten so that ODBC_MSSQL names SQLite3, which sends the SQLOLEDB
    // string below to the SQLite driver with Initial Catalog as the database file; the old bytes
    // are kept for TearDown, and each test gets a fresh folder, so the tables start absent.
    void SetUp() override
    {
        if (!sqliteOdbcInstalled())
            GTEST_SKIP() << "the SQLite ODBC driver (Debian package libsqliteodbc) is not installed";
        settings = ProgramFolder::path() + QStringLiteral("/Settings/Settings.txt");
        saved = testsupport::readFile(settings);
        testsupport::writeFile(settings, "ANALYZER: Auto\r\nODBC_MSSQL: SQLite3\r\n");
        file = testsupport::freshFolder() + QStringLiteral("/odbc.db");
        ASSERT_TRUE(conn.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=localhost;Initial Catalog=%1;"
                                             "User ID=u;Password=pw")
                                  .arg(file)))
            << conn.Errors().toStdString();
    }
    void TearDown() override
    {
        // settings is still empty when SetUp skipped before reading it, and the file is only
        // written back when it was saved.
        if (!settings.isEmpty())
            testsupport::writeFile(settings, saved);
    }

    QString settings;
    QByteArray saved;
    QString file;
    Connection conn;
};

} // namespace

TEST_F(AdoOdbc, StatementsRowsTypesAndNulls)
{
    EXPECT_EQ(conn.Properties().Item("Provider Friendly Name").Value().toString(), "ODBC (SQLite3)");
    qint64 n = 0;
    // A statement without rows gives a closed record set, and n receives its affected row count.
    Recordset none = conn.Execute("create table t (id integer, name varchar(50), amount double, note text, "
                                  "d datetime, flag bit)",
                                  &n);
    EXPECT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    EXPECT_EQ(none.State(), adStateClosed);
    conn.Execute("insert into t values (1, 'a', 2.5, '', '2024-01-31 10:00:00', 1)", &n);
    EXPECT_EQ(n, 1);
    // Batches split at GO lines run one after another.
    Recordset rs = conn.Execute("insert into t values (2, 'b', 3, null, null, 0)\r\nGO\r\n"
                                "update t set amount = amount + 1\r\ngo\r\nselect * from t order by id\r\n",
                                &n);
    ASSERT_TRUE(conn.Errors().isEmpty()) << conn.Errors().toStdString();
    // Only the last batch returns rows; the insert and update before it both ran, so the amounts
    // read 3.5 (2.5 + 1) and 4 (3 + 1).
    ASSERT_EQ(rs.State(), adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 2);

    // Expected ADO type and defined size for each column in order: text becomes a long char type
    // of size 2147483647, datetime a timestamp of 16, bit a boolean of 2.
    struct Want {
        const char *name;
        int type, size;
    } want[] = {{"id", adInteger, 4},      {"name", adVarChar, 50},  {"amount", adDouble, 8},
                {"note", adLongVarChar, 2147483647}, {"d", adDBTimeStamp, 16}, {"flag", adBoolean, 2}};
    ASSERT_EQ(rs.Fields().Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rs.Fields(i).Name(), want[i].name);
        EXPECT_EQ(rs.Fields(i).Type(), want[i].type) << want[i].name;
        EXPECT_EQ(rs.Fields(i).DefinedSize(), want[i].size) << want[i].name;
        EXPECT_GE(rs.Fields(i).NumericScale(), 0) << want[i].name;
    }
    EXPECT_EQ(rs.Fields("amount").Value().toDouble(), 3.5);
    // An empty string stays empty text while the SQL null in row 2 reads as a null variant.
    EXPECT_FALSE(rs.Fields("note").Value().isNull());
    EXPECT_EQ(rs.Fields("note").Value().toString(), "");
    EXPECT_EQ(rs.Fields("d").Value().toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(10, 0)));
    rs.MoveNext();
    EXPECT_EQ(rs.Fields("name").Value().toString(), "b");
    EXPECT_TRUE(rs.Fields("note").Value().isNull());
    EXPECT_TRUE(rs.Fields("d").Value().isNull());
    // The filter works on the fetched rows: both 3.5 and 4 pass "amount > 3", so the count stays
    // 2.
    ASSERT_TRUE(rs.setFilter("amount > 3"));
    EXPECT_EQ(rs.RecordCount(), 2);
    // "= NULL" picks only the null note, id 2; row 1's empty note does not match.
    ASSERT_TRUE(rs.setFilter("note = NULL"));
    EXPECT_EQ(rs.Fields("id").Value().toInt(), 2);
}

TEST_F(AdoOdbc, ErrorsStopTheRunAndCloseCleanly)
{
    conn.Execute("create table t (id integer)");
    // The second batch fails on the missing table, so the whole run returns a closed record set
    // and the error names the table.
    Recordset rs = conn.Execute("insert into t values (1)\r\nGO\r\nselect * from nope\r\nGO\r\ninsert into t values (2)");
    EXPECT_EQ(rs.State(), adStateClosed);
    EXPECT_TRUE(conn.Errors().contains("nope")) << conn.Errors().toStdString();
    // The batch after the failing one did not run.
    rs = conn.Execute("select count(*) from t");
    EXPECT_EQ(rs.Fields(0).Value().toInt(), 1);

    // Closing the connection removes its Qt SQL connection, so the number of named connections
    // drops by exactly one.
    const int before = QSqlDatabase::connectionNames().size();
    conn.Close();
    EXPECT_EQ(conn.State(), adStateClosed);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before - 1);
    // Execute on a closed connection returns a closed record set and leaves an error.
    EXPECT_EQ(conn.Execute("select 1").State(), adStateClosed);
    EXPECT_FALSE(conn.Errors().isEmpty());
}

TEST(AdoOdbcTypes, ColumnInfoAsAdoReportsIt)
{
    // Each case is an ODBC type code, column size and decimal digits, then the ADO type, defined
    // size, precision and scale OdbcColumnInfo must give; a char type with size 0 becomes a long
    // type, and a timestamp with size and digits of -1 falls back to precision 23, scale 0.
    struct Case {
        int sqlType, size, digits;
        int type, definedSize, precision, scale;
    } cases[] = {
        {4, 10, 0, adInteger, 4, 10, 255},         {12, 50, 0, adVarChar, 50, 255, 255},
        {12, 0, 0, adLongVarChar, 2147483647, 255, 255}, {-9, 40, 0, adVarWChar, 40, 255, 255},
        {-10, 0, 0, adLongVarWChar, 1073741823, 255, 255}, {3, 10, 2, adNumeric, 19, 10, 2},
        {2, 18, 0, adNumeric, 19, 18, 0},         {93, 23, 3, adDBTimeStamp, 16, 23, 3},
        {-7, 1, 0, adBoolean, 2, 255, 255},        {-1, 2147483647, 0, adLongVarChar, 2147483647, 255, 255},
        {5, 5, 0, adSmallInt, 2, 5, 255},          {-6, 3, 0, adUnsignedTinyInt, 1, 3, 255},
        {-5, 19, 0, adBigInt, 8, 19, 255},         {8, 15, 0, adDouble, 8, 15, 255},
        {1, 10, 0, adChar, 10, 255, 255},          {-11, 36, 0, adGUID, 16, 255, 255},
        {-4, 0, 0, adLongVarBinary, 2147483647, 255, 255}, {93, -1, -1, adDBTimeStamp, 16, 23, 0},
    };
    for (const auto &c : cases) {
        const ColumnInfo info = OdbcColumnInfo("c", c.sqlType, c.size, c.digits);
        EXPECT_EQ(info.type, c.type) << c.sqlType;
        EXPECT_EQ(info.definedSize, c.definedSize) << c.sqlType;
        EXPECT_EQ(info.precision, c.precision) << c.sqlType;
        EXPECT_EQ(info.numericScale, c.scale) << c.sqlType;
    }
}
