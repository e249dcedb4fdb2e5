// Profiles: loading, items with substitutions, and the choice of profile by connection parameters.
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "workbench/tests/shell_test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {

// Every profile the tests write, and every file LoadProfile is expected to read, lives in this
// Profiles folder under the test program folder.
QString profilesDir()
{
    return testsupport::programFolder() + QStringLiteral("/Profiles");
}

// The name gets an upper-case ".TXT" extension and the text is written as UTF-8, so
// writeProfile("MSSQL", ...) creates Profiles/MSSQL.TXT.
void writeProfile(const QString &name, const QString &text)
{
    testsupport::writeFile(profilesDir() + QLatin1Char('/') + name + QStringLiteral(".TXT"), text.toUtf8());
}

class Profiles : public ::testing::Test {
protected:
    // The first line of each profile written here differs, so tests can tell which file was loaded
    // with a startsWith check on ProfileText.
    void SetUp() override
    {
        ResetSharedState();
        // Tests create T_* profiles partway through, such as T_A_B_D. A leftover copy would be
        // picked up by the first SetConnectParams of a later run instead of the named MSSQL
        // profile.
        for (const QString &f : QDir(profilesDir()).entryList({QStringLiteral("T_*")}, QDir::Files))
            QFile::remove(profilesDir() + QLatin1Char('/') + f);
        writeProfile(QStringLiteral("MSSQL"), QStringLiteral("mssql profile") + CRLF + QStringLiteral("Kind{mssql") + CRLF + QStringLiteral("}"));
        writeProfile(QStringLiteral("ORACLE"), QStringLiteral("oracle profile") + CRLF + QStringLiteral("Kind{oracle") + CRLF + QStringLiteral("}"));
    }
    // The profile globals are shared by every suite, so they are reset here too rather than left
    // for the next test.
    void TearDown() override { ResetSharedState(); }
    // Records the message boxes that the code under test raises, so tests can count "MsgBox"
    // entries and read their prompts without a window appearing.
    modal::ScopedScript script;
};

} // namespace

// ProfileText is set directly, so no file is read. The cases show that an item is a "Name{"
// opening after a line break and closed by a line holding "}". The value starts right after "{",
// so Connect begins with CRLF and Analyzer does not, and the CRLF before "}" is left out. An item
// on the first line, an empty item or one with no closing line gives an empty string.
TEST_F(Profiles, ItemsAndSubstitutions)
{
    ProfileText = QStringLiteral("Kind{first line item is not found") + CRLF + QStringLiteral("}") + CRLF
        + QStringLiteral("x") + CRLF + QStringLiteral("Connect{") + CRLF
        + QStringLiteral("Provider=P;Initial Catalog=old;Data Source=s1;") + CRLF + QStringLiteral("}") + CRLF
        + QStringLiteral("Loose{Data Source=s1") + CRLF + QStringLiteral("Timeout=5") + CRLF + QStringLiteral("}") + CRLF
        + QStringLiteral("Tail{Provider=P;Data Source=s1;") + CRLF + QStringLiteral("}") + CRLF
        + QStringLiteral("Tables{") + CRLF + QStringLiteral("select name from sysobjects where type='?'") + CRLF + QStringLiteral("}") + CRLF
        + QStringLiteral("Analyzer{isql -S @Server") + CRLF + QStringLiteral("}") + CRLF
        + QStringLiteral("Analyzer{second of the name") + CRLF + QStringLiteral("}") + CRLF
        + QStringLiteral("Empty{") + CRLF + QStringLiteral("}") + CRLF
        + QStringLiteral("Open{no end");

    // item is the name to look up. subst is a ";"-separated list of key=value pairs whose values
    // replace those of the same keys in the item text. want is the exact expected result.
    struct Case {
        const char *name;
        QString item;
        QString subst;
        QString want;
    } cases[] = {
        {"connect template", QStringLiteral("Connect"), QStringLiteral("Initial Catalog=Sales;Data Source=Main;"),
         CRLF + QStringLiteral("Provider=P;Initial Catalog=Sales;Data Source=Main;")},
        {"last pair without ;", QStringLiteral("Connect"), QStringLiteral("Initial Catalog=Sales;Data Source=Main"),
         CRLF + QStringLiteral("Provider=P;Initial Catalog=Sales;Data Source=Main;")},
        {"no ; after the key replaces to the end", QStringLiteral("Loose"), QStringLiteral("Data Source=Main;"),
         QStringLiteral("Data Source=Main")},
        {"key after a blank", QStringLiteral("Tail"), QStringLiteral("Source=Main;"),
         QStringLiteral("Provider=P;Data Source=Main;")},
        {"key after a letter is skipped", QStringLiteral("Tail"), QStringLiteral("ource=Main;"),
         QStringLiteral("Provider=P;Data Source=s1;")},
        {"short last pair ignored", QStringLiteral("Tail"), QStringLiteral("Provider=Q;a="),
         QStringLiteral("Provider=Q;Data Source=s1;")},
        {"pair starting with = skipped", QStringLiteral("Tail"), QStringLiteral("=x;Provider=Q;"),
         QStringLiteral("Provider=Q;Data Source=s1;")},
        {"pair without = skipped", QStringLiteral("Tail"), QStringLiteral("junk;Provider=Q;"),
         QStringLiteral("Provider=Q;Data Source=s1;")},
        {"key case matters", QStringLiteral("Tail"), QStringLiteral("provider=Q;"),
         QStringLiteral("Provider=P;Data Source=s1;")},
        {"Table is not Tables", QStringLiteral("Table"), QString(), QString()},
        {"Tables", QStringLiteral("Tables"), QString(), CRLF + QStringLiteral("select name from sysobjects where type='?'")},
        {"item names keep their case", QStringLiteral("tables"), QString(), QString()},
        {"first item of a name wins", QStringLiteral("Analyzer"), QString(), QStringLiteral("isql -S @Server")},
        {"item on the first line", QStringLiteral("Kind"), QString(), QString()},
        {"empty item", QStringLiteral("Empty"), QString(), QString()},
        {"item without its end", QStringLiteral("Open"), QString(), QString()},
        {"missing item", QStringLiteral("Nothing"), QString(), QString()},
    };
    // For example, "connect template" finds "Initial Catalog=old" and "Data Source=s1" and
    // replaces each value up to its ";", giving Sales and Main. In "Loose" no ";" follows "Data
    // Source=", so everything to the end of the item, the Timeout line included, becomes "Main". A
    // key only matches after a blank or ";", and pairs with no "=", starting with "=", or too
    // short ("a=") are skipped.
    for (const Case &c : cases)
        EXPECT_EQ(GetProfileItem(c.item, c.subst), c.want) << c.name;
}

TEST_F(Profiles, LoadProfileReportsMissingAndShortFiles)
{
    // These values are preset so the test can see which ones a failed load changes: ServerVersion
    // is reset to "7" and ProfileText is kept.
    ProfileText = QStringLiteral("old text");
    ServerVersion = QStringLiteral("6");
    EXPECT_FALSE(LoadProfile(QStringLiteral("T_MISSING")));
    EXPECT_EQ(ProfileKind, QStringLiteral("T_MISSING"));
    EXPECT_EQ(ServerVersion, QStringLiteral("7"));
    EXPECT_EQ(ProfileText, QStringLiteral("old text"));
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("Error: File ")));
    EXPECT_TRUE(script->lastPrompt().endsWith(QStringLiteral("T_MISSING.TXT") + CRLF + QStringLiteral("doesn't exists.")));

    // A one-character file is refused as wrong data, yet its text still replaces ProfileText. A
    // two-character file such as "ab" is accepted.
    writeProfile(QStringLiteral("T_SHORT"), QStringLiteral("x"));
    EXPECT_FALSE(LoadProfile(QStringLiteral("T_SHORT")));
    EXPECT_EQ(ProfileText, QStringLiteral("x"));
    EXPECT_TRUE(script->lastPrompt().endsWith(QStringLiteral("T_SHORT.TXT") + CRLF + QStringLiteral("has a wrong data.")));

    writeProfile(QStringLiteral("T_GOOD"), QStringLiteral("ab"));
    EXPECT_TRUE(LoadProfile(QStringLiteral("T_GOOD")));
    EXPECT_EQ(ProfileText, QStringLiteral("ab"));
    // A successful load raises no message box, so the count stays at the two raised by the
    // failures.
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 2);

    // The file name is found whatever its case on disk.
    writeProfile(QStringLiteral("T_lower"), QStringLiteral("lower case file"));
    EXPECT_TRUE(LoadProfile(QStringLiteral("T_LOWER")));
    EXPECT_EQ(ProfileText, QStringLiteral("lower case file"));
}

// Names with "/", "\\" or ".." are treated as missing files. They give the "doesn't exists."
// report and an empty ProfilePath, and ProfileText keeps "kept".
TEST_F(Profiles, ProfileNamesCannotLeaveTheProfilesFolder)
{
    // This file sits in Settings rather than Profiles. If a load reached it, ProfileText would
    // change to its text.
    testsupport::writeFile(testsupport::programFolder() + QStringLiteral("/Settings/T_X.TXT"), "outside the profiles");
    ProfileText = QStringLiteral("kept");
    for (const QString &name : {QStringLiteral("../Settings/T_X"), QStringLiteral("..\\Settings\\T_X"),
                                QStringLiteral("..")}) {
        EXPECT_FALSE(LoadProfile(name)) << name.toStdString();
        EXPECT_EQ(ProfileText, QStringLiteral("kept"));
        EXPECT_TRUE(script->lastPrompt().endsWith(QStringLiteral("doesn't exists.")));
        EXPECT_EQ(ProfilePath(name), QString());
    }

    // A database name with separators does not pick a file elsewhere; the named profile is loaded.
    testsupport::writeFile(testsupport::programFolder() + QStringLiteral("/T_S_.TXT"), "beside the program");
    // The empty "keep" file makes a T_S_ folder inside Profiles. Together with T_S_.TXT beside the
    // program, it gives the odd database name something to land on; only the MSSQL text may end up
    // loaded.
    testsupport::writeFile(profilesDir() + QStringLiteral("/T_S_/keep"), "");
    QString server;
    QString database;
    SetConnectParams(QStringLiteral("SERVER=T_S") + CRLF + QStringLiteral("DATABASE=/../../T_S_") + CRLF
                         + QStringLiteral("PROFILE=MSSQL"),
                     server, database);
    // The database name comes back exactly as given; only the choice of profile file is protected.
    EXPECT_EQ(database, QStringLiteral("/../../T_S_"));
    EXPECT_TRUE(ProfileText.startsWith(QStringLiteral("mssql profile")));
}

// Server and database are joined by "_" with "\\" turned into "_", so "T_A\\B" and "D" give the
// key "T_A_B_D". The kind is upper-cased, "mssql" to "MSSQL". No T_A_B_D.TXT exists yet, so the
// named profile is loaded.
TEST_F(Profiles, SetConnectParamsChoosesTheConnectionsOwnProfile)
{
    const QString params = QStringLiteral("SERVER=T_A\\B") + CRLF + QStringLiteral("DATABASE=D") + CRLF
        + QStringLiteral("PROFILE=mssql");
    QString server;
    QString database;

    SetConnectParams(params, server, database);
    EXPECT_EQ(server, QStringLiteral("T_A\\B"));
    EXPECT_EQ(database, QStringLiteral("D"));
    EXPECT_EQ(ProfileKey, QStringLiteral("T_A_B_D"));
    EXPECT_EQ(ProfileKind, QStringLiteral("MSSQL"));
    EXPECT_TRUE(ProfileText.startsWith(QStringLiteral("mssql profile")));

    // The same connection again loads nothing, even when its own profile has appeared meanwhile.
    writeProfile(QStringLiteral("T_A_B_D"), QStringLiteral("own profile"));
    // ServerVersion works as a marker: each load resets it to "7", so an unchanged "6" shows that
    // nothing was loaded for a repeated key.
    ServerVersion = QStringLiteral("6");
    SetConnectParams(params, server, database);
    EXPECT_EQ(ServerVersion, QStringLiteral("6"));
    EXPECT_TRUE(ProfileText.startsWith(QStringLiteral("mssql profile")));

    // Another connection, then this one again: its own profile takes the place of the named one.
    SetConnectParams(QStringLiteral("SERVER=T_A\\B") + CRLF + QStringLiteral("DATABASE=E") + CRLF
                         + QStringLiteral("PROFILE=MSSQL"),
                     server, database);
    // Once the key has changed and changed back, a load happens again and T_A_B_D.TXT is preferred
    // over MSSQL. It raises no message box.
    SetConnectParams(params, server, database);
    EXPECT_EQ(ProfileText, QStringLiteral("own profile"));
    EXPECT_EQ(ProfileKind, QStringLiteral("MSSQL")) << "the kind is MSSQL whatever was loaded";
    EXPECT_EQ(ServerVersion, QStringLiteral("7"));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
}

// Keys are matched in any case and their values are trimmed. A text with none of the keys clears
// server and database, and without PROFILE= no profile is loaded, so the kind stays empty.
TEST_F(Profiles, SetConnectParamsReadsItsKeysAnywhereInAnyCase)
{
    QString server = QStringLiteral("stale");
    QString database = QStringLiteral("stale");
    SetConnectParams(QStringLiteral("x"), server, database);
    EXPECT_EQ(server, QString());
    EXPECT_EQ(database, QString());
    EXPECT_EQ(ProfileKind, QString()) << "without PROFILE= nothing is loaded";

    // CURDB: with its commas turned into line breaks.
    SetConnectParams(QStringLiteral("server= Main \r\n database=Sales\r\n profile= mssql \r\n"), server, database);
    EXPECT_EQ(server, QStringLiteral("Main"));
    EXPECT_EQ(database, QStringLiteral("Sales"));
    EXPECT_EQ(ProfileKey, QStringLiteral("Main_Sales"));
    EXPECT_TRUE(ProfileText.startsWith(QStringLiteral("mssql profile")));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
}

// An Oracle connection always gets the kind and key "ORACLE", whatever its server and database.
// Reconnecting to Oracle loads nothing, while the later SQL Server connection loads MSSQL again.
TEST_F(Profiles, OracleIsLoadedOnceAndForcesTheNextReload)
{
    const QString sql = QStringLiteral("SERVER=T_S") + CRLF + QStringLiteral("DATABASE=D") + CRLF
        + QStringLiteral("PROFILE=MSSQL");
    const QString ora = QStringLiteral("SERVER=ORCL") + CRLF + QStringLiteral("DATABASE=SCOTT") + CRLF
        + QStringLiteral("PROFILE=Oracle");
    QString server;
    QString database;
    SetConnectParams(sql, server, database);
    SetConnectParams(ora, server, database);
    EXPECT_EQ(ProfileKind, QStringLiteral("ORACLE"));
    EXPECT_EQ(ProfileKey, QStringLiteral("ORACLE"));
    EXPECT_TRUE(ProfileText.startsWith(QStringLiteral("oracle profile")));

    // "x" is a marker value: any load would reset ServerVersion to "7".
    ServerVersion = QStringLiteral("x");
    SetConnectParams(ora, server, database);
    EXPECT_EQ(ServerVersion, QStringLiteral("x")) << "Oracle already loaded: nothing is loaded";

    SetConnectParams(sql, server, database);
    EXPECT_TRUE(ProfileText.startsWith(QStringLiteral("mssql profile"))) << "the SQL Server connection reloads";
    EXPECT_EQ(ProfileKind, QStringLiteral("MSSQL"));
}
