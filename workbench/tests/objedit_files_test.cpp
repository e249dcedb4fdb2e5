// Files of the object editor pane: the recent-file list, the object name proposed for a file, the folder and
// name the save dialog starts with, the extension rule and the colouring chosen by extension.
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "workbench/objedit/EditFiles.h"
#include "workbench/objedit/ucEdit.h"
#include "workbench/shell/RURereza.h"
#include "workbench/tests/shell_test_support.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using objedit::EditFiles;

namespace {

// Keeps the request of every file dialog.
class CapturingModal : public modal::ScriptedModal {
public:
    // Records each request before passing it on, so the tests can check the proposed file name and
    // filter that the save and open dialogs received. The answer itself still comes from the
    // scripted queue that the tests fill through fileAnswers.
    QString fileDialog(const modal::FileDialogRequest &req) override
    {
        requests.push_back(req);
        return ScriptedModal::fileDialog(req);
    }
    // Requests are kept in call order, so [0] is the first dialog of a test and back() is the most
    // recent one.
    std::vector<modal::FileDialogRequest> requests;
};

class ObjEditFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resets the shared state so that an earlier test leaves nothing behind for this one.
        RURereza::ResetSharedState();
        // The recent-file list must start empty, because the tests compare the file's whole
        // content.
        QFile::remove(EditFiles::RecentFilesPath());
        // Sends every modal dialog to this fixture's handler, so no real window opens and each
        // answer is scripted.
        modal::setHandler(&dialogs);
    }
    void TearDown() override
    {
        // Unhooks the handler before `dialogs` is destroyed, so the modal layer never keeps a
        // pointer to a dead object.
        modal::setHandler(nullptr);
        QFile::remove(EditFiles::RecentFilesPath());
    }
    // Returns the raw list file decoded as UTF-8; each entry ends in "\r\n", so expected strings
    // include the trailing pair.
    QString recent() const { return QString::fromUtf8(testsupport::readFile(EditFiles::RecentFilesPath())); }
    CapturingModal dialogs;
};

} // namespace

// Re-adding a path moves it to the front instead of duplicating it; the comparison is
// case-sensitive; the stored text is limited in length.
TEST_F(ObjEditFiles, RecentListKeepsEachPathOnceNewestFirstAndIsCut)
{
    EditFiles::AddRecentFile(QStringLiteral("/q/a.sql"));
    EditFiles::AddRecentFile(QStringLiteral("/q/b.sql"));
    // a.sql is already in the list, so it moves back to the top and the list still holds two
    // lines.
    EditFiles::AddRecentFile(QStringLiteral("/q/a.sql"));
    EXPECT_EQ(recent(), QStringLiteral("/q/a.sql\r\n/q/b.sql\r\n"));
    // A.sql and a.sql differ only in case, yet both are kept.
    EditFiles::AddRecentFile(QStringLiteral("/q/A.sql"));
    EXPECT_EQ(recent(), QStringLiteral("/q/A.sql\r\n/q/a.sql\r\n/q/b.sql\r\n"));

    // The path is 3 + 3000 + 4 = 3007 characters, so two such entries together exceed the limit
    // checked below.
    const QString longPath = QStringLiteral("/q/") + QString(3000, QChar(u'ж')) + QStringLiteral(".sql");
    EditFiles::AddRecentFile(longPath);
    EditFiles::AddRecentFile(longPath + QStringLiteral("2"));
    // The newest entry is 3008 characters plus "\r\n", which makes 3010. The expected total of
    // 5500 therefore leaves 2490 characters for the entries after it.
    EXPECT_EQ(recent().size(), 5500);
    EXPECT_TRUE(recent().startsWith(longPath + QStringLiteral("2\r\n")));
}

// oracle selects the Oracle forms (OR REPLACE, PACKAGE BODY, a parameter list after the name). As
// the table expects, the owner prefix is dropped for dbo.OrdersUpd but kept for dbo.Upd, brackets
// are removed, and a text with no CREATE gives an empty name.
TEST_F(ObjEditFiles, NameFromText)
{
    struct Case {
        const char *text;
        bool oracle;
        const char *name;
    } cases[] = {
        {"CREATE PROCEDURE dbo.OrdersUpd AS select 1", false, "OrdersUpd"},
        {"CREATE PROCEDURE dbo.Upd AS select 1", false, "dbo.Upd"},
        {"create view dbo.vOrders as select 1", false, "vOrders"},
        {"CREATE TRIGGER [trOrders] ON Orders FOR INSERT AS", false, "trOrders"},
        {"select * from Orders", false, ""},
        {"CREATE OR REPLACE PACKAGE BODY scott.pk_orders IS\r\nBEGIN NULL; END;", true, "pk_orders"},
        {"CREATE OR REPLACE FUNCTION f_total(x NUMBER) RETURN NUMBER", true, "f_total"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EditFiles::NameFromText(QString::fromUtf8(c.text), c.oracle), QString::fromUtf8(c.name)) << c.text;
}

TEST_F(ObjEditFiles, SaveProposesTheObjectOrFileNameAndWritesTheText)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("save"));
    ucEdit pane;
    // Gives the pane a folder that belongs to this test, so every file written stays inside it.
    pane.DlgFolder = dir;
    pane.Text(QStringLiteral("CREATE PROCEDURE dbo.OrdersUpd AS\r\nselect 1 -- Привет"));
    // The scripted dialog answer is the path that the save writes to.
    dialogs.fileAnswers.push_back(dir + QStringLiteral("/OrdersUpd.sql"));
    // Action 6 is the operation that, as the checks below show, opens the save dialog and writes
    // the file.
    pane.RunAction(6);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].fileName, QStringLiteral("OrdersUpd.sql"));
    // The filter holds description and pattern pairs, separated by "|".
    EXPECT_EQ(dialogs.requests[0].filter, QStringLiteral("All Files (*.*)|*.*|SQL Files (*.sql)|*.sql"));
    QString written;
    // The Cyrillic comment must survive the write and the read back unchanged.
    RURereza::GetFileText(dir + QStringLiteral("/OrdersUpd.sql"), written);
    EXPECT_EQ(written, pane.Text());
    // A successful save adds the full path to the recent list.
    EXPECT_EQ(recent(), dir + QStringLiteral("/OrdersUpd.sql\r\n"));
    // Only the file name is kept, not the folder.
    EXPECT_EQ(pane.TextFileName, QStringLiteral("OrdersUpd.sql"));

    // saving again over the file asks first; Cancel leaves the file as it was
    pane.Text(QStringLiteral("CREATE PROCEDURE dbo.OrdersUpd AS\r\nselect 2"));
    dialogs.fileAnswers.push_back(dir + QStringLiteral("/OrdersUpd.sql"));
    // The answer to the overwrite question is Cancel.
    dialogs.msgBoxAnswers.push_back(modal::vbCancel);
    pane.RunAction(6);
    EXPECT_EQ(dialogs.requests.back().fileName, QStringLiteral("OrdersUpd.sql"));
    EXPECT_EQ(dialogs.lastPrompt(), QStringLiteral("File OrdersUpd.sql exists.\r\nDo you want to overwrite it ?"));
    RURereza::GetFileText(dir + QStringLiteral("/OrdersUpd.sql"), written);
    // The file still holds the first save's text, not "select 2".
    EXPECT_TRUE(written.contains(QStringLiteral("select 1 -- Привет")));

    // a text without an object name proposes the file it came from
    const QString other = testsupport::writeFile(dir + QStringLiteral("/notes.txt"), "plain notes");
    // The pane is given a file the way these tests do it: QChar(3) followed by the path. The text
    // has no object name, so the proposal comes from the file.
    pane.Text(QChar(3) + other);
    // An empty answer ends the dialog without a path; only the proposed name is checked.
    dialogs.fileAnswers.push_back(QString());
    pane.RunAction(6);
    EXPECT_EQ(dialogs.requests.back().fileName, QStringLiteral("notes.txt"));
}

// The answer "renamed" has no extension, so the save takes .txt from the file the text came from.
TEST_F(ObjEditFiles, NameWithoutExtensionTakesThePreviousOnesUnderAllFiles)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("ext"));
    ucEdit pane;
    pane.DlgFolder = dir;
    const QString txt = testsupport::writeFile(dir + QStringLiteral("/old.txt"), "some text");
    pane.Text(QChar(3) + txt);
    dialogs.fileAnswers.push_back(dir + QStringLiteral("/renamed"));
    pane.RunAction(6);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/renamed.txt")));
}

TEST_F(ObjEditFiles, FolderForFileFollowsTheRecentList)
{
    // With an empty recent list, the folder is Queries under the program folder.
    EXPECT_EQ(EditFiles::FolderForFile(QStringLiteral("x.sql")), ProgramFolder::path() + QStringLiteral("/Queries"));
    EditFiles::AddRecentFile(QStringLiteral("/work/b/other.sql"));
    EditFiles::AddRecentFile(QStringLiteral("/work/a/first.sql"));
    // A name found in the list gives that entry's folder, without a trailing slash.
    EXPECT_EQ(EditFiles::FolderForFile(QStringLiteral("other.sql")), QStringLiteral("/work/b"));
    // An unknown name gives the newest entry's folder, with a trailing slash.
    EXPECT_EQ(EditFiles::FolderForFile(QStringLiteral("new.sql")), QStringLiteral("/work/a/"));
    testsupport::writeFile(EditFiles::LastDirsPath(), "/data/dumps/*.*\r\n/x/*.*\r\n");
    EXPECT_EQ(EditFiles::FolderForFile(QStringLiteral("*.sql")), QStringLiteral("/data/dumps"));
    // Removed here because the fixture cleans up only the recent-file list.
    QFile::remove(EditFiles::LastDirsPath());
}

TEST_F(ObjEditFiles, OpenFromTheRecentListChoosesColouringByExtension)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("open"));
    const QString cpp = testsupport::writeFile(dir + QStringLiteral("/main.cpp"), "int main() { return 0; }\r\n");
    EditFiles::AddRecentFile(cpp);
    ucEdit pane;
    pane.SetVer(QStringLiteral("7"));
    // Before any file is opened, the editor's bOra flag is off.
    EXPECT_FALSE(pane.txtEdit()->bOra);
    // through the dialog alone (open mode "1") the colouring stays
    pane.DlgTag = QStringLiteral("1");
    dialogs.fileAnswers.push_back(cpp);
    // Opening through OpenTextFile alone shows no recent-list Form and leaves bOra as it was.
    pane.Files().OpenTextFile();
    EXPECT_EQ(pane.Text(), QStringLiteral("int main() { return 0; }\r\n"));
    EXPECT_EQ(pane.TextFileName, QStringLiteral("main.cpp"));
    EXPECT_FALSE(pane.txtEdit()->bOra);
    EXPECT_EQ(dialogs.count(QStringLiteral("Form")), 0);

    // the operation offers the recent list first (closed here without a pick), then the dialog
    dialogs.fileAnswers.push_back(cpp);
    // Action 6 shows one Form, the recent list, which the script closes without a pick. The dialog
    // then answers main.cpp, and its extension turns bOra on.
    pane.RunAction(5);
    EXPECT_EQ(dialogs.count(QStringLiteral("Form")), 1);
    EXPECT_TRUE(pane.txtEdit()->bOra);
    // The path that was already listed appears only once.
    EXPECT_EQ(recent(), cpp + QStringLiteral("\r\n"));

    // The .cpp extension sets bOra and the .sql extension clears it.
    pane.Files().SetDialectByExtension(QStringLiteral("main.cpp"));
    EXPECT_TRUE(pane.txtEdit()->bOra);
    pane.Files().SetDialectByExtension(QStringLiteral("q.sql"));
    EXPECT_FALSE(pane.txtEdit()->bOra);
}

TEST_F(ObjEditFiles, SaveThatCannotBeWrittenSaysWhyAndKeepsNameListAndTab)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("unwritable"));
    ucEdit pane;
    pane.DlgFolder = dir;
    QStringList tabNames;
    // Collects every tab name the pane emits, so the test can check that a failed save emits none.
    QObject::connect(&pane, &ucEdit::SetTabName, [&](const QString &t) { tabNames << t; });
    pane.Text(QStringLiteral("CREATE PROCEDURE dbo.OrdersUpd AS\r\nselect 1"));
    dialogs.fileAnswers.push_back(dir + QStringLiteral("/OrdersUpd.sql"));
    pane.RunAction(6);
    // The first save names the tab once.
    ASSERT_EQ(tabNames, QStringList{QStringLiteral("OrdersUpd.sql")});
    const QString listBefore = recent();

    // a path below a plain file cannot be made
    const QString blocker = testsupport::writeFile(dir + QStringLiteral("/blocker"), "a file, not a folder");
    // This text has no object name, so the only name is the path from the dialog answer.
    pane.Text(QStringLiteral("select 2 -- no object here"));
    dialogs.fileAnswers.push_back(blocker + QStringLiteral("/other.sql"));
    pane.RunAction(6);

    ASSERT_EQ(dialogs.count(QStringLiteral("MsgBox")), 1);
    const QString box = dialogs.lastPrompt();
    EXPECT_TRUE(box.contains(blocker + QStringLiteral("/other.sql"))) << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("cannot be written"))) << box.toStdString();
    // The message carries the system's own text for ENOTDIR, taken from strerror in the local
    // 8-bit encoding.
    EXPECT_TRUE(box.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR)))) << box.toStdString();
    // A failed save creates no file, and leaves the recent list, the tab name and TextFileName as
    // they were after the first save.
    EXPECT_FALSE(QFileInfo::exists(blocker + QStringLiteral("/other.sql")));
    EXPECT_EQ(recent(), listBefore);
    EXPECT_EQ(tabNames, QStringList{QStringLiteral("OrdersUpd.sql")});
    EXPECT_EQ(pane.TextFileName, QStringLiteral("OrdersUpd.sql"));
}
