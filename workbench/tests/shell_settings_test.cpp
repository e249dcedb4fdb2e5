// The shared module's settings reader, temporary names, error report and the shell's log entry.
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "tests/support/TestHome.h"
#include "workbench/shell/RURereza.h"
#include "workbench/tests/shell_test_support.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {

// Settings.txt is removed before each test, so every case starts from the file it writes itself or
// from no file at all.
class SharedModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSharedState();
        QFile::remove(settingsPath());
    }
    void TearDown() override { ResetSharedState(); }

    static QString settingsPath() { return testsupport::programFolder() + QStringLiteral("/Settings/Settings.txt"); }
    static void writeSettings(const QByteArray &bytes) { testsupport::writeFile(settingsPath(), bytes); }
};

} // namespace

// The key is found case-insensitively anywhere in the file, inside another key or value included,
// and the first match wins. For instance, "NOTE: use ANALYZER: Auto" gives "Auto". Leading blanks
// are skipped, and the value runs to the end of its line with its case and trailing blanks kept.
TEST_F(SharedModule, ReadSettingFindsTheFirstOccurrenceAnywhere)
{
    struct Case {
        const char *name;
        QByteArray file;
        QString key;
        QString want;
    } cases[] = {
        {"no final line break", "WSTATE: Maximized", QStringLiteral("WSTATE:"), QStringLiteral("Maximized")},
        {"key in lower case", "A: 1\r\nWSTATE: Maximized\r\n", QStringLiteral("wstate:"), QStringLiteral("Maximized")},
        {"longer key first", "XWSTATE: y\r\nWSTATE: Maximized\r\n", QStringLiteral("WSTATE:"), QStringLiteral("y")},
        {"inside another value", "NOTE: use ANALYZER: Auto\r\nANALYZER: Manual\r\n", QStringLiteral("ANALYZER:"),
         QStringLiteral("Auto")},
        {"value keeps its case and trailing blanks", "CSCHEMA:   User  \r\n", QStringLiteral("cschema:"),
         QStringLiteral("User  ")},
        {"key with its prefix", "NELGAR:DataBase=Sales, Page=sales.nlg\r\n",
         QStringLiteral("NELGAR:DataBase=Sales,"), QStringLiteral("Page=sales.nlg")},
        {"missing key", "WSTATE: Maximized\r\n", QStringLiteral("TMPDIR:"), QString()},
        {"empty value", "TMPDIR:\r\nWSTATE: x\r\n", QStringLiteral("TMPDIR:"), QString()},
        {"file of 3 characters", "A:1", QStringLiteral("A:"), QString()},
        {"lone LF lines", "A: 1\nB: 2\n", QStringLiteral("B:"), QStringLiteral("2")},
    };
    // Each case overwrites the file, so no earlier case's text can match.
    for (const Case &c : cases) {
        writeSettings(c.file);
        EXPECT_EQ(ReadSetting(c.key), c.want) << c.name;
    }
}

TEST_F(SharedModule, ReadSettingWithoutTheFileIsEmpty)
{
    EXPECT_EQ(ReadSetting(QStringLiteral("WSTATE:")), QString());
    // With no file, EditorFont is not filled in either.
    EXPECT_EQ(EditorFont, QString());
}

// ReadSetting also fills EditorFont from EDITOR_FONT:, trimmed. It does so only while the cached
// font is shorter than 3 characters: "ab" is read again, and "Courier New" is kept.
TEST_F(SharedModule, EditorFontIsTrimmedCachedAndNotReadAgain)
{
    writeSettings("EDITOR_FONT:  Courier New  \r\nCSCHEMA: USER  \r\n");
    EXPECT_EQ(ReadSetting(QStringLiteral("CSCHEMA:")), QStringLiteral("USER  "));
    EXPECT_EQ(EditorFont, QStringLiteral("Courier New"));

    writeSettings("EDITOR_FONT: Arial\r\n");
    ReadSetting(QStringLiteral("X:"));
    EXPECT_EQ(EditorFont, QStringLiteral("Courier New")) << "a cached font of 3 or more characters is kept";

    EditorFont = QStringLiteral("ab");
    ReadSetting(QStringLiteral("X:"));
    EXPECT_EQ(EditorFont, QStringLiteral("Arial")) << "a font shorter than 3 characters is read again";

    EditorFont = QStringLiteral("x");
    // A three-character file yields nothing, and the font is not read from it.
    writeSettings("E:1");
    ReadSetting(QStringLiteral("E:"));
    EXPECT_EQ(EditorFont, QStringLiteral("x")) << "a file of 3 characters leaves the font alone";
}

// TmpFile joins the folder and the name with no separator, so TempDir must end with one. An empty
// TempDir gives the bare name.
TEST_F(SharedModule, TmpFileJoinsTheFolderAndTheName)
{
    TempDir = QStringLiteral("C:\\");
    EXPECT_EQ(TmpFile(QStringLiteral("tmp.sql")), QStringLiteral("C:\\tmp.sql"));
    TempDir.clear();
    EXPECT_EQ(TmpFile(QStringLiteral("tmp.sql")), QStringLiteral("tmp.sql"));
}

// The prompt is ErrStage, a blank, then the description. With an empty stage it starts with a
// blank, as in " Division by zero". The title is "Talvo" with an OK button only.
TEST_F(SharedModule, ShowErrorPutsTheStepBeforeTheDescription)
{
    modal::ScopedScript script;
    ShowError(QStringLiteral("Division by zero"));
    ErrStage = QStringLiteral("Open connection:");
    ShowError(QStringLiteral("Login failed"));
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 2);
    EXPECT_EQ(script->records[0].prompt, QStringLiteral(" Division by zero"));
    EXPECT_EQ(script->records[1].prompt, QStringLiteral("Open connection: Login failed"));
    EXPECT_EQ(script->records[1].title, QStringLiteral("Talvo"));
    EXPECT_EQ(script->records[1].buttons, modal::vbOKOnly);
    EXPECT_EQ(ErrStage, QStringLiteral("Open connection:")) << "the report changes no state";
}

// A braced password is masked as "****" up to its closing brace, with "}}" counted as a brace
// inside the value.
TEST_F(SharedModule, PasswordsAreNeverShownOrLogged)
{
    modal::ScopedScript script;
    ErrStage = QStringLiteral("Open connection:");
    ShowError(QStringLiteral("cannot open Data Source=s;Password=topsecret;"));
    EXPECT_FALSE(script->lastPrompt().contains(QStringLiteral("topsecret")));
    // A braced password is hidden whole, "}}" and ";" inside it included.
    ShowError(QStringLiteral("cannot open SERVER=s;PWD={abc;Se}}cret4};UID=sa"));
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Open connection: cannot open SERVER=s;PWD=****;UID=sa"));

    CurServer = QStringLiteral("MAIN\\SQL");
    const QString log = textfiles::LogFilePath();
    QFile::remove(log);
    WriteLog(QStringLiteral("Saved dbo.P"), QStringLiteral("Password=hunter2;"), QStringLiteral("Sales"));
    WriteLog(QStringLiteral("Saved dbo.Q"), QStringLiteral("Password={abc;Secret}"), QStringLiteral("Sales"));
    const QString text = textfiles::GetFileText(log);
    EXPECT_FALSE(text.contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(text.contains(QStringLiteral("Secret"))) << text.toStdString();
    // The log was removed before two entries were written, yet it starts with the second one. The
    // columns are entry, CurServer, database, and then a field starting with "{".
    EXPECT_TRUE(text.startsWith(QStringLiteral("Saved dbo.Q\tMAIN\\SQL\tSales\t{"))) << text.toStdString();
}

TEST_F(SharedModule, PlatformLogNamesTheCurrentServer)
{
    CurServer = QStringLiteral("S1");
    const QString log = textfiles::LogFilePath();
    QFile::remove(log);
    // The platform log puts CurServer in the second column, between the first and third arguments.
    textfiles::WriteLog(QStringLiteral("e"), QStringLiteral("d"), QStringLiteral("x"));
    EXPECT_TRUE(textfiles::GetFileText(log).startsWith(QStringLiteral("e\tS1\tx\t{")));
}
