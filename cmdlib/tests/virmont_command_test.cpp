// The command interpreter of clsAction: command lines in, exact answers out, without a database.
#include "cmdlib/ModuleState.h"
#include "cmdlib/tests/virmont_test_support.h"
#include "platform/system/SavedLogins.h"
#include "cmdlib/clsAction.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace virmont;

namespace {

// Profiles live under the test program's own folder, so the tests never touch another program's
// profiles.
QString profilePath(const QString &name)
{
    return ProgramFolder::path() + QStringLiteral("/Profiles/") + name;
}

// Test profiles in this test program's own program folder.
void writeProfiles()
{
    // Every file already in Profiles is deleted first, so that a profile removed or overwritten by
    // an earlier test cannot leak into the next one. The first line of each profile is the text
    // that the SETDB test expects ProfileText to start with.
    QDir(ProgramFolder::path()).mkpath(QStringLiteral("Profiles"));
    for (const QString &f : QDir(ProgramFolder::path() + QStringLiteral("/Profiles")).entryList(QDir::Files))
        QFile::remove(profilePath(f));
    testsupport::writeFile(profilePath(QStringLiteral("MSSQL.txt")),
                           "mssql\r\nConnect{\r\nProvider=SQLOLEDB.1;Initial Catalog=x;Data Source=y;\r\n}\r\n");
    testsupport::writeFile(profilePath(QStringLiteral("ORACLE.txt")),
                           "oracle\r\nConnect{\r\nProvider=MSDAORA;User ID=u;Data Source=y;\r\n}\r\n");
}

// A scripted modal seam that fills the boxes of the next form and presses one of its buttons.
struct FormScript {
    QMap<QString, QString> boxes; // object name → text
    // The button pressed after typing; set it to cmdCancel to test cancelling.
    QString button = QStringLiteral("cmdOk");
    QString seenTitle;
    QStringList seenLabels;
    // This is read before any box is filled, which lets a test check that OK starts disabled.
    bool okEnabledBeforeTyping = false;

    // The form is shown first, so that only labels the form itself hides count as hidden. The
    // order is: record the title, the OK state and the visible labels, then fill the listed boxes,
    // then click. Boxes or a button the form lacks are skipped. It returns 0 whichever button was
    // pressed, because the outcome comes from that button's own handler.
    int operator()(QWidget *form)
    {
        form->show();
        seenTitle = form->windowTitle();
        if (auto *ok = form->findChild<QPushButton *>(QStringLiteral("cmdOk")))
            okEnabledBeforeTyping = ok->isEnabled();
        for (QLabel *l : form->findChildren<QLabel *>())
            if (!l->isHidden())
                seenLabels << l->text();
        for (auto it = boxes.cbegin(); it != boxes.cend(); ++it)
            if (auto *box = form->findChild<QLineEdit *>(it.key()))
                box->setText(it.value());
        if (auto *b = form->findChild<QPushButton *>(button))
            QTest::mouseClick(b, Qt::LeftButton);
        return 0;
    }
};

// SetUp rewrites the profiles before every test. The ScopedScript member lives for one test; tests
// set its onForm and read its counts and its last prompt.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override { writeProfiles(); }
    modal::ScopedScript script;
};

} // namespace

TEST_F(CommandTest, AnswersOfEveryWordWithoutADatabase)
{
    struct Case {
        QString line;
        QString answer;
    };
    // The same answer is given for an empty line, a line with no colon, and a line whose word
    // before the colon is empty.
    const QString syntax =
        QStringLiteral("Error: Syntax Error. Use next syntax: Command_Name:Command_String") + CRLF;
    // The word is upper-cased but not trimmed, so "TABLES :x" is reported as "TABLES ".
    // GETWORDBYLINE trims the index, answers "Error" past the end and empty text for a non-number.
    // GETLINEBYWORD needs an exact, case-sensitive item and answers its 1-based position. REFINE
    // drops comments outside quotes and a leading dbo. before a name, but not s.dbo.u. COMPARE
    // answers 0 when the texts match in this sense and 1 otherwise. CTRIM drops a leading count,
    // and CFIELDS keeps the first field names up to that count.
    const Case cases[] = {
        // Malformed lines and unknown words.
        {QString(), syntax},
        {QStringLiteral("TABLES"), syntax},
        {QStringLiteral(":TABLES"), syntax},
        {QStringLiteral("TABLES :x"), QStringLiteral("Error: TABLES : Error. Unknown Command_Name") + CRLF},
        {QStringLiteral("menux:a|b"), QStringLiteral("Error: MENUX: Error. Unknown Command_Name") + CRLF},
        {QStringLiteral("Fetch:1"), QStringLiteral("Error: FETCH: Error. Unknown Command_Name") + CRLF},
        // Words that need a connection, in any case.
        {QStringLiteral("tables:"), kNoConnection},
        {QStringLiteral("Procedures:"), kNoConnection},
        {QStringLiteral("PROCEDURE:p"), kNoConnection},
        {QStringLiteral("TABLE:t"), kNoConnection},
        {QStringLiteral("RS:select 1"), kNoConnection},
        {QStringLiteral("EXECUTE:delete from t"), kNoConnection},
        {QStringLiteral("GRID:select 1"), kNoConnection},
        {QStringLiteral("MAP:"), kNoConnection},
        {QStringLiteral("MAP:PROCEDURE,FILE=x.tmp"), kNoConnection},
        // Inline words.
        {QStringLiteral("SETOWNER:dbo"), QStringLiteral("OK")},
        {QStringLiteral("INIT:/caller/folder"), QStringLiteral("OK")},
        {QStringLiteral("PATH:whatever"), ProgramFolder::path()},
        {QStringLiteral("INPUTBOX:"), QStringLiteral("OK")},
        {QStringLiteral("INPUTBOX:ab"), QStringLiteral("OK")},
        // Pickers with nothing to pick answer the empty text.
        {QStringLiteral("MENU:"), QString()},
        {QStringLiteral("LISTPICKER:"), QString()},
        {QStringLiteral("DIFFERS:"), QString()},
        // GETWORDBYLINE / GETLINEBYWORD
        {QStringLiteral("GETWORDBYLINE:a|b|c") + C(2) + QStringLiteral("2"), QStringLiteral("b")},
        {QStringLiteral("GETWORDBYLINE:a|b|c") + C(2) + QStringLiteral(" 3 "), QStringLiteral("c")},
        {QStringLiteral("GETWORDBYLINE:a|b|c") + C(2) + QStringLiteral("0"), QStringLiteral("a")},
        {QStringLiteral("GETWORDBYLINE:a|b|c") + C(2) + QStringLiteral("5"), QStringLiteral("Error")},
        {QStringLiteral("GETWORDBYLINE:a|b|c") + C(2) + QStringLiteral("two"), QString()},
        {QStringLiteral("GETWORDBYLINE:") + C(2) + QStringLiteral("1"), QString()},
        {QStringLiteral("GETWORDBYLINE:a|b"), QString()},
        {QStringLiteral("GETLINEBYWORD:a\r\nb") + C(2) + QStringLiteral("b"), QStringLiteral("2")},
        {QStringLiteral("GETLINEBYWORD:a\r\nb") + C(2) + QStringLiteral("B"), QString()},
        {QStringLiteral("GETLINEBYWORD:x|a|b") + C(2) + QStringLiteral("a"), QStringLiteral("2")},
        {QStringLiteral("getlinebyword:a|b |c") + C(2) + QStringLiteral("b"), QString()},
        // SQL text words.
        {QStringLiteral("REFINE:select 1 -- note\r\nfrom dbo.t /* x */"), QStringLiteral("select 1 \r\nfrom t")},
        {QStringLiteral("REFINE:select '--' from t --x"), QStringLiteral("select '--' from t")},
        {QStringLiteral("REFINE:select 1 /* open"), QStringLiteral("select 1")},
        {QStringLiteral("REFINE:from dbo.t join s.dbo.u"), QStringLiteral("from t join s.dbo.u")},
        {QStringLiteral("COMPARE:select  A from t") + C(2) + QStringLiteral("SELECT a\r\nFROM t -- c"),
         QStringLiteral("0")},
        {QStringLiteral("COMPARE:a|b|") + C(2) + QStringLiteral("b|a|"), QStringLiteral("0")},
        {QStringLiteral("COMPARE:a|b|") + C(2) + QStringLiteral("a|b|c|"), QStringLiteral("1")},
        {QStringLiteral("COMPARE:a|b|") + C(2) + QStringLiteral("B|a|"), QStringLiteral("1")},
        {QStringLiteral("COMPARE:a|b|"), QStringLiteral("1")},
        {QStringLiteral("ALIAS:Emp"), QStringLiteral("E")},
        {QStringLiteral("ALIAS:Person"), QStringLiteral("Per")},
        {QStringLiteral("ALIAS:OrderDetails"), QStringLiteral("OrdDtl")},
        {QStringLiteral("ALIAS:ABCorder"), QStringLiteral("ABCrd")},
        {QStringLiteral("PROCPARAMS:CREATE PROCEDURE p @a int, @b varchar(10) AS select 1"),
         QStringLiteral("@a int,\r\n @b varchar(10) ")},
        {QStringLiteral("PROCPARAMS:select 1"), QStringLiteral("Exec ")}, // no procedure header
        // List trimming and picking.
        {QStringLiteral("CTRIM:3|a|b|"), QStringLiteral("a|b")},
        {QStringLiteral("CTRIM:|a|b|"), QStringLiteral("|a|b|")},
        {QStringLiteral("CTRIM:plain"), QStringLiteral("plain")},
        {QStringLiteral("CFIELDS:2|id,int,4|name,varchar,50|"), QStringLiteral("id|name")},
        {QStringLiteral("CFIELDS:3|id,int,4|name,varchar,50|note,text,16|") + C(1) + QStringLiteral("t"),
         QStringLiteral("t.id|t.name|t.note")},
        {QStringLiteral("CFIELDS:1|id,int,4|name,varchar,50|"), QStringLiteral("id")},
        {QStringLiteral("CFIELDS:0|id,int,4|"), QString()},
        {QStringLiteral("CFIELDS:9|id,int,4|"), QStringLiteral("id")},
        {QStringLiteral("CFIELDS:|x|"), QStringLiteral("|x|")},
        {QStringLiteral("CFIELDS:x"), QStringLiteral("x")},
        // The short EDITOR setting.
        {QStringLiteral("EDITOR:style=Dark"), QStringLiteral("OK")},
        // SAVEPASSWORD that cannot be read answers "Error: " without a window.
        {QStringLiteral("SAVEPASSWORD:nocomma"), QStringLiteral("Error: ")},
        {QStringLiteral("SAVEPASSWORD:folder,server"), QStringLiteral("Error: ")},
        {QStringLiteral("SAVEPASSWORD:folder,,server"), QStringLiteral("Error: ")},
        // A report whose template is not there.
        {QStringLiteral("EXCEL:Report") + C(2) + QStringLiteral("1"),
         QStringLiteral("Error: File is out.\r\n") + ProgramFolder::path() + QStringLiteral("/Templates/1")},
    };
    clsAction a;
    // One object answers every case, so the state left by SETOWNER, INIT and EDITOR can be checked
    // after the loop.
    for (const Case &c : cases)
        EXPECT_EQ(send(a, c.line), c.answer) << c.line.toStdString();
    // None of these words may open a form, not even INPUTBOX or the pickers.
    EXPECT_EQ(script->count(QStringLiteral("Form")), 0) << "no window was shown";
    EXPECT_EQ(Module().OwnerFilter, QStringLiteral("dbo"));
    EXPECT_EQ(Module().CallerFolder, QStringLiteral("/caller/folder"));
    EXPECT_EQ(Module().EditorStyle, QStringLiteral("Dark"));
}

TEST_F(CommandTest, OnlyTheFirstColonSplitsAndBlanksReachTheHandler)
{
    clsAction a;
    // Only the first colon separates the word, and the blanks around " a:b " reach SETOWNER
    // unchanged.
    EXPECT_EQ(send(a, QStringLiteral("SETOWNER: a:b ")), QStringLiteral("OK"));
    EXPECT_EQ(Module().OwnerFilter, QStringLiteral(" a:b "));
    // Colons inside the argument stay part of the list items, so "b:2" is found at position 2.
    EXPECT_EQ(send(a, QStringLiteral("GETLINEBYWORD:a:1|b:2") + C(2) + QStringLiteral("b:2")), QStringLiteral("2"));
}

TEST_F(CommandTest, SetDbChoosesAndLoadsTheProfile)
{
    clsAction a;
    EXPECT_EQ(send(a, QStringLiteral("SETOWNER:scott")), QStringLiteral("OK"));
    // The third item chooses the profile after trimming and without regard to case: " Oracle"
    // loads ORACLE.txt and sets ServerKind "ORACLE". SETDB also clears the owner filter that was
    // set just before.
    EXPECT_EQ(send(a, QStringLiteral("SETDB:orcl, scott , Oracle")), QStringLiteral("OK"));
    EXPECT_TRUE(Module().ProfileText.startsWith(QStringLiteral("oracle")));
    EXPECT_EQ(Module().ServerKind, QStringLiteral("ORACLE"));
    EXPECT_TRUE(Module().OwnerFilter.isEmpty());

    EXPECT_EQ(send(a, QStringLiteral("SETOWNER:dbo")), QStringLiteral("OK"));
    // With no profile named, the MSSQL profile is loaded and ServerKind becomes "7".
    EXPECT_EQ(send(a, QStringLiteral("SETDB:nocomma")), QStringLiteral("OK"));
    EXPECT_TRUE(Module().ProfileText.startsWith(QStringLiteral("mssql")));
    EXPECT_EQ(Module().ServerKind, QStringLiteral("7"));
    EXPECT_TRUE(Module().OwnerFilter.isEmpty());

    // A missing profile and a profile that cannot be read each give their own error text, which
    // names the full path.
    QFile::remove(profilePath(QStringLiteral("ORACLE.txt")));
    EXPECT_EQ(send(a, QStringLiteral("SETDB:s,d,ORACLE")),
              QStringLiteral("Error: File ") + profilePath(QStringLiteral("ORACLE.txt")) + CRLF
                  + QStringLiteral("doesn't exists."));
    testsupport::writeFile(profilePath(QStringLiteral("ORACLE.txt")), "x");
    EXPECT_EQ(send(a, QStringLiteral("SETDB:s,d,ORACLE")),
              QStringLiteral("Error: File ") + profilePath(QStringLiteral("ORACLE.txt")) + CRLF
                  + QStringLiteral("has a wrong data."));
    // CONNECT reads the profile first and stops at the same error.
    EXPECT_EQ(send(a, QStringLiteral("CONNECT:CLOSE")),
              QStringLiteral("Error: File ") + profilePath(QStringLiteral("ORACLE.txt")) + CRLF
                  + QStringLiteral("has a wrong data."));
}

TEST_F(CommandTest, ConnectCloseAndStateWithoutAConnectionFailClearly)
{
    clsAction a;
    // The word after CONNECT is matched after trimming and without regard to case.
    EXPECT_EQ(send(a, QStringLiteral("CONNECT: close ")), QStringLiteral("Error: There is no connection to close."));
    EXPECT_EQ(send(a, QStringLiteral("CONNECT:State")), QStringLiteral("Error: There is no connection."));
    // The object stays usable after a failure.
    EXPECT_EQ(send(a, QStringLiteral("ALIAS:Person")), QStringLiteral("Per"));
}

// Module() state outlives the object that set it. Constructing another clsAction clears
// ProfileText and OwnerFilter and sets ServerKind back to "7".
TEST_F(CommandTest, ANewObjectResetsTheThreadsProfileAndOwner)
{
    clsAction first;
    send(first, QStringLiteral("SETDB:s,d"));
    send(first, QStringLiteral("SETOWNER:dbo"));
    ASSERT_FALSE(Module().ProfileText.isEmpty());
    clsAction second;
    EXPECT_TRUE(Module().ProfileText.isEmpty());
    EXPECT_TRUE(Module().OwnerFilter.isEmpty());
    EXPECT_EQ(Module().ServerKind, QStringLiteral("7"));
}

TEST_F(CommandTest, InputBoxShowsThePromptAndAnswersItsItems)
{
    FormScript form;
    form.boxes[QStringLiteral("txt2")] = QStringLiteral("10");
    // FormScript is passed through std::ref, so the title, labels and OK state recorded during the
    // call land in this object and not in a copy.
    script->onForm = std::ref(form);
    clsAction a;
    // Each item becomes a label from its name plus ":", with its default in the box. The box txt2
    // is typed into, and each answered item is wrapped in bars: "|Name:=x||Size:=10|".
    EXPECT_EQ(send(a, QStringLiteral("INPUTBOX:Name:=x|Size:=")), QStringLiteral("|Name:=x||Size:=10|"));
    EXPECT_EQ(form.seenTitle, QStringLiteral("Input Parameters"));
    EXPECT_FALSE(form.okEnabledBeforeTyping) << "OK waits for the empty box";
    EXPECT_TRUE(form.seenLabels.contains(QStringLiteral("Name:")));
    EXPECT_TRUE(form.seenLabels.contains(QStringLiteral("Size:")));

    FormScript cancel;
    cancel.button = QStringLiteral("cmdCancel");
    script->onForm = std::ref(cancel);
    // Cancel answers the empty text.
    EXPECT_EQ(send(a, QStringLiteral("INPUTBOX:Name=1")), QString());
}

TEST_F(CommandTest, SavePasswordWritesTheStoreAndHandsBackATypedPassword)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("store"));
    FormScript form;
    form.boxes[QStringLiteral("txtPsw")] = QStringLiteral("s3cret;x");
    script->onForm = std::ref(form);
    clsAction a;
    // The folder, owner and server are trimmed. The password, including its ';', is read back with
    // the owner upper-cased to "SCOTT".
    EXPECT_EQ(send(a, QStringLiteral("SAVEPASSWORD:") + folder + QStringLiteral("/ , scott , orcl")),
              QStringLiteral("OK"));
    EXPECT_EQ(form.seenTitle, QStringLiteral("Save Password"));
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Password saved successfully."));
    EXPECT_EQ(savedlogins::ReadPassword(folder + QStringLiteral("/Talvo.sav"), QStringLiteral("SCOTT"),
                                        QStringLiteral("orcl")),
              QStringLiteral("s3cret;x"));

    // Without a folder nothing is written and the password is the answer.
    const int before = script->count(QStringLiteral("MsgBox"));
    form.boxes[QStringLiteral("txtPsw")] = QStringLiteral("typed");
    QString arg = QStringLiteral(",scott,orcl");
    // With an empty folder, SvPsw hands the typed password back and shows no message box.
    EXPECT_EQ(a.SvPsw(arg), QStringLiteral("typed"));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), before);

    FormScript cancel;
    cancel.button = QStringLiteral("cmdCancel");
    script->onForm = std::ref(cancel);
    // Cancelling the password form answers "Error: ".
    EXPECT_EQ(send(a, QStringLiteral("SAVEPASSWORD:,scott,orcl")), QStringLiteral("Error: "));
}

TEST_F(CommandTest, MembersCTrimAndCPickChangeTheirArgumentAsDocumented)
{
    clsAction a;
    QString list = QStringLiteral("2|a|b|");
    // C_Trim also changes its argument to the trimmed list, while C_Pick leaves its argument as it
    // was.
    EXPECT_EQ(a.C_Trim(list), QStringLiteral("a|b"));
    EXPECT_EQ(list, QStringLiteral("a|b"));
    QString pick = QStringLiteral("2|id,int,4|name,varchar,50|");
    EXPECT_EQ(a.C_Pick(pick), QStringLiteral("id|name"));
    EXPECT_EQ(pick, QStringLiteral("2|id,int,4|name,varchar,50|"));
}

TEST_F(CommandTest, SetConnectionRefusesWhatIsNotAConnection)
{
    clsAction a;
    QVariant none;
    // Neither an empty QVariant nor a connection string is taken as a connection, and afterwards
    // GetConnection is still invalid.
    EXPECT_EQ(a.SetConnection(none), QStringLiteral("Error:"));
    QVariant text = QStringLiteral("Provider=SQLOLEDB.1;");
    EXPECT_EQ(a.SetConnection(text), QStringLiteral("Error:"));
    EXPECT_FALSE(a.GetConnection().isValid());
}
