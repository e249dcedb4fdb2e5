// The connection and catalogue words against a fresh copy of the embedded sample server and the shipped profile.
#include "cmdlib/clsAction.h"
#include "platform/ProgramFolder.h"
#include "platform/data/Ado.h"
#include "platform/modal/Modal.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace virmont;

void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString send(clsAction &a, const QString &line)
{
    QString l = line;
    return a.Command(l);
}

// "n|a|b|" → {a, b}; the first field of each row.
QStringList rows(const QString &answer, bool counted)
{
    QStringList r = answer.split(QLatin1Char('|'));
    if (!r.isEmpty())
        r.removeLast();
    if (counted && !r.isEmpty())
        r.removeFirst();
    for (QString &row : r)
        row = row.section(QLatin1Char(','), 0, 0);
    return r;
}

QString bareName(const QString &name)
{
    return name.section(QLatin1Char('.'), -1).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

class SampleServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\Data\\SAMPLE\\Sales.db")))
            || !QFileInfo::exists(ProgramFolder::file(QStringLiteral("\\Profiles\\MSSQL.txt"))))
            GTEST_SKIP() << "the sample server and its profile are not in this build";
        ASSERT_EQ(send(a, QStringLiteral("INIT:") + ProgramFolder::path()), QStringLiteral("OK"));
        ASSERT_EQ(send(a, QStringLiteral("SETDB:SAMPLE,Sales")), QStringLiteral("OK"));
        const QString answer = send(a, QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;"));
        ASSERT_FALSE(answer.startsWith(QLatin1String("Error"))) << answer.toStdString();
        ASSERT_TRUE(answer.contains(QStringLiteral("Data Source=SAMPLE"))) << answer.toStdString();
    }
    modal::ScopedScript script;
    clsAction a;
};

} // namespace

TEST_F(SampleServerTest, TablesAndRecordSetOptions)
{
    const QString tables = send(a, QStringLiteral("TABLES:TABLE"));
    ASSERT_FALSE(tables.startsWith(QLatin1String("Error"))) << tables.toStdString();
    const QStringList listed = rows(tables, false);
    ASSERT_FALSE(listed.isEmpty());

    const QString all = send(a, QStringLiteral("RS:select name, xtype from sysobjects where xtype='U' FIELDS:name"));
    ASSERT_FALSE(all.startsWith(QLatin1String("Error"))) << all.toStdString();
    const QStringList userTables = rows(all, true);
    EXPECT_EQ(all.section(QLatin1Char('|'), 0, 0).toInt(), userTables.size());
    QSet<QString> known;
    for (const QString &t : userTables)
        known.insert(t.toUpper());
    for (const QString &t : listed)
        EXPECT_TRUE(known.contains(bareName(t).toUpper())) << t.toStdString();

    // FILTER: on the record set gives the same rows as the WHERE clause; SKIP: leaves one out.
    const QString filtered = send(a, QStringLiteral("RS:select name, xtype from sysobjects FILTER:xtype='U' FIELDS:name"));
    const QStringList filteredRows = rows(filtered, true);
    EXPECT_EQ(QSet<QString>(filteredRows.begin(), filteredRows.end()),
              QSet<QString>(userTables.begin(), userTables.end()));
    const QString skipped =
        send(a, QStringLiteral("RS:select name from sysobjects where xtype='U' SKIP:") + userTables.first());
    EXPECT_EQ(skipped.section(QLatin1Char('|'), 0, 0).toInt(), userTables.size() - 1);
    EXPECT_EQ(send(a, QStringLiteral("RS:select name from sysobjects where 1=0")), QStringLiteral("0|"));

    // TABLE describes the fields; CFIELDS picks their names.
    const QString table = send(a, QStringLiteral("TABLE:") + bareName(listed.first()));
    ASSERT_FALSE(table.startsWith(QLatin1String("Error"))) << table.toStdString();
    const int count = table.section(QLatin1Char('|'), 0, 0).toInt();
    EXPECT_GT(count, 0);
    EXPECT_EQ(table.count(QLatin1Char('|')), count + 1);
    EXPECT_EQ(send(a, QStringLiteral("CFIELDS:") + table).count(QLatin1Char('|')), count - 1);
}

TEST_F(SampleServerTest, ProceduresAndTheirTexts)
{
    const QString procs = send(a, QStringLiteral("PROCEDURES:"));
    ASSERT_FALSE(procs.startsWith(QLatin1String("Error"))) << procs.toStdString();
    const QStringList listed = rows(procs, false);
    ASSERT_FALSE(listed.isEmpty());
    const QString name = bareName(listed.first());
    const QString text = send(a, QStringLiteral("PROCEDURE:") + name);
    EXPECT_TRUE(text.contains(QStringLiteral("create"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains(name, Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("(?<!\r)\n"))));
    EXPECT_EQ(send(a, QStringLiteral("PROCEDURE:no_such_procedure_x")), QString());
}

TEST_F(SampleServerTest, ALentEmbeddedConnectionSurvivesClose)
{
    ado::Connection host;
    ASSERT_TRUE(host.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=SAMPLE;Initial Catalog=Sales;")))
        << host.Errors().toStdString();
    clsAction b;
    QVariant lent = QVariant::fromValue(host);
    ASSERT_EQ(b.SetConnection(lent), QStringLiteral("OK"));
    EXPECT_TRUE(send(b, QStringLiteral("RS:select count(*) from sysobjects")).startsWith(QLatin1String("1|")));
    EXPECT_EQ(send(b, QStringLiteral("CONNECT:CLOSE")), QStringLiteral("OK"));
    EXPECT_EQ(host.State(), ado::adStateOpen);
    EXPECT_EQ(send(a, QStringLiteral("CONNECT:CLOSE")), QStringLiteral("OK"));
    EXPECT_EQ(send(a, QStringLiteral("CONNECT:STATE")), QStringLiteral("Error: There is no connection."));
}
