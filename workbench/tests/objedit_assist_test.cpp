// The editor pane's buttons that talk to the wizard library and the shell: the help exchange of both panes, the
// notes list's compare and its jump to a tab of the other editor window, and the run chain into the grid tab.
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/modal/Modal.h"
#include "platform/text/TextFiles.h"
#include "workbench/dialogs/frmFind.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/frmContainer.h"
#include "workbench/frmMDI.h"
#include "workbench/grid/RecordsetModel.h"
#include "workbench/grid/ucGrid.h"
#include "workbench/objedit/EditAssist.h"
#include "workbench/objedit/ucDBEdit.h"
#include "workbench/objedit/ucEdit.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"
#include "workbench/tests/fake_wizard.h"
#include "workbench/tests/list_clicks.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include "workbench/dialogs/frmChoose.h"
#include "workbench/tests/list_clicks.h"

#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {

const QChar C2(2);

// Gives each test a fresh wizard object whose commands land in FakeWizard::calls and whose replies
// come from FakeWizard::answers, keyed by command prefix such as "RUN:".
class EditAssistTest : public ::testing::Test {
protected:
    // Runs once for the suite, so every automation request for this class name, including the one
    // made by InitLangObject, yields a FakeWizard.
    static void SetUpTestSuite()
    {
        automation::registerClass(QStringLiteral("Orvane.clsAction"), [] { return new FakeWizard; });
    }
    void SetUp() override
    {
        // Clears the shell globals first, so values a previous test set cannot leak into this one.
        ResetSharedState();
        FakeWizard::calls.clear();
        FakeWizard::answers.clear();
        // An empty string means the language object was made; a non-empty one is its error and
        // stops the test.
        ASSERT_EQ(InitLangObject(), QString());
        // Cleared a second time because InitLangObject itself talks to the wizard, and the tests
        // count only the calls their own actions make.
        FakeWizard::calls.clear();
    }
    void TearDown() override
    {
        // The object from InitLangObject is deleted here and the pointer nulled, so code reaching
        // RURereza::LangObj after the test sees no object instead of a freed one.
        delete LangObj;
        LangObj = nullptr;
        ResetSharedState();
    }
    // Modal forms and prompts raised during a test reach this object: onForm receives each form,
    // while count and lastPrompt report what was shown.
    modal::ScopedScript script;
};

TEST_F(EditAssistTest, HelpLendsTheConnectionAroundTheRunAndAlwaysTakesItBack)
{
    ucEdit pane;
    pane.uServer = QStringLiteral("SAMPLE");
    pane.uDB = QStringLiteral("Sales");
    pane.resize(900, 400);
    pane.show();
    // Six fields after the command: the Explorer guide path, the pane's server, its database and
    // three empty fields. The connection is set before the RUN and reset after it.
    const QStringList expected{
        QStringLiteral("Command PutParams:") + ProgramFolder::path() + QStringLiteral("/Wizards/Explorer.txt") + C2
            + QStringLiteral("SAMPLE") + C2 + QStringLiteral("Sales") + C2 + C2 + C2,
        QStringLiteral("Connect Set:"), QStringLiteral("Command RUN:Runner.kvz"), QStringLiteral("Connect Reset:")};
    QTest::mouseClick(pane.cmdHelp(), Qt::LeftButton);
    EXPECT_EQ(FakeWizard::calls, expected);
    EXPECT_FALSE(pane.HelpRunning);

    // a wizard that fails in the middle: the connection still comes back and the next click runs again
    FakeWizard::calls.clear();
    // Even with a failing RUN the expected list still ends in "Connect Reset:", so the lent
    // connection is taken back on failure too.
    FakeWizard::answers[QStringLiteral("RUN:")] = QStringLiteral("Error: the wizard broke");
    pane.Assist().cmdHelp_Click();
    EXPECT_EQ(FakeWizard::calls, expected);
    EXPECT_FALSE(pane.HelpRunning);

    // a run in progress ignores a second click
    FakeWizard::calls.clear();
    // HelpRunning is the guard against a second start; while it is true a click sends nothing to
    // the wizard.
    pane.HelpRunning = true;
    pane.Assist().cmdHelp_Click();
    EXPECT_TRUE(FakeWizard::calls.isEmpty());

    // the grid pane's help is its menu command 12, with the Oracle list on an Oracle pane
    ucGrid grid;
    grid.uServer = QStringLiteral("ORCL");
    grid.uDB = QStringLiteral("SALES");
    grid.uProfile = QStringLiteral("ORACLE");
    FakeWizard::calls.clear();
    qint32 command = 12;
    // Command 12 on an ORACLE profile picks ExplorerOra.txt; only the first call differs, and the
    // three connection calls match the editor pane's.
    grid.ofMenu(command);
    ASSERT_EQ(FakeWizard::calls.size(), 4);
    EXPECT_EQ(FakeWizard::calls.at(0), QStringLiteral("Command PutParams:") + ProgramFolder::path()
                                           + QStringLiteral("/Wizards/ExplorerOra.txt") + C2 + QStringLiteral("ORCL") + C2
                                           + QStringLiteral("SALES") + C2 + C2 + C2);
    EXPECT_EQ(FakeWizard::calls.mid(1), expected.mid(1));
    // kvLock must be false again after the run, or the grid pane would stay locked.
    EXPECT_FALSE(grid.kvLock);
}

TEST_F(EditAssistTest, RunPutsAProceduresTestScriptIntoTheGridTab)
{
    ProfileKind = QStringLiteral("MSSQL");
    AnalyzerMode = QStringLiteral("Grid");
    ucDBEdit w;
    w.resize(900, 600);
    w.show();
    ucEdit *pane = w.Pane(1);
    // A procedure with two parameters, the second with a default; the Run button turns this into a
    // test script for the grid tab.
    pane->Text(QStringLiteral("CREATE PROCEDURE dbo.spRun @Id int, @Name varchar(20) = 'x'\r\nAS\r\nSELECT @Id"));
    QTest::mouseClick(pane->cmdgRun(), Qt::LeftButton);
    // The grid is the fourth tab: index 3 counting from zero, while Get_Text counts panes from
    // one, hence Get_Text(4).
    EXPECT_EQ(w.ucTab()->currentIndex(), 3);
    const QString script = w.Get_Text(4);
    EXPECT_TRUE(script.contains(QStringLiteral("-- Select @Id=")));
    EXPECT_TRUE(script.contains(QStringLiteral("-- Select @Name=")));
    EXPECT_TRUE(script.contains(QStringLiteral("spRun"))) << script.toStdString();
    // The default value stays commented out after the type, so the generated call runs without it
    // unless the user edits that line.
    EXPECT_TRUE(script.contains(QStringLiteral("@Name varchar(20)  -- ="))) << script.toStdString();

    // a wizard script goes to the wizard library, a marker inside a literal does not
    FakeWizard::calls.clear();
    pane->Text(QStringLiteral("-- header\r\nCODE{ x }"));
    // A text holding CODE{ goes to the wizard library as a single RUNSCRIPT command carrying the
    // whole text, header comment included, and nothing is run on the server.
    pane->Assist().cmdgRun_Click();
    ASSERT_EQ(FakeWizard::calls.size(), 1);
    EXPECT_TRUE(FakeWizard::calls.at(0).startsWith(QStringLiteral("Command RUNSCRIPT:-- header")));
}

TEST_F(EditAssistTest, TheTestScriptOfASampleProcedureRunsInTheGridTab)
{
    ASSERT_TRUE(LoadProfile(QStringLiteral("MSSQL")));
    CurServer = QStringLiteral("SAMPLE");
    CurDatabase = QStringLiteral("Sales");
    ServerVersion = QStringLiteral("7");
    ProfileKind = QStringLiteral("MSSQL");
    AnalyzerMode = QStringLiteral("Grid");
    // The connect string comes from the loaded MSSQL profile; the second argument is what
    // GetProfileItem returns when the profile has no such item.
    ConnectString = GetProfileItem(QStringLiteral("Connect"), QStringLiteral("Initial Catalog=Sales;Data Source=SAMPLE;"));
    ucDBEdit w;
    w.resize(900, 600);
    w.show();
    // Loads the text of a procedure on the sample server into pane 1; the next assertion checks
    // that it arrived.
    w.OpenText(QStringLiteral("dbo.spCustomerOrders"));
    ucEdit *pane = w.Pane(1);
    ASSERT_TRUE(pane->Text().contains(QStringLiteral("spCustomerOrders")));
    QTest::mouseClick(pane->cmdgRun(), Qt::LeftButton);
    ASSERT_EQ(w.ucTab()->currentIndex(), 3);
    ucGrid *grid = w.GridPane();
    // a customer for the test call, then Ctrl+E runs the script on the grid's own connection
    grid->txtSql()->Text(grid->Text().replace(QStringLiteral("-- Select @CustomerID="), QStringLiteral("Select @CustomerID=1")));
    QWidget *surface = grid->txtSql()->Surface();
    surface->setFocus();
    QTest::keyClick(surface, Qt::Key_E, Qt::ControlModifier);
    // Calling the timer slot directly runs the pending request now, without waiting for the timer
    // to fire.
    grid->tmr_Timer();
    // No MsgBox prompt may appear; on failure the last prompt text is printed to show the server's
    // complaint.
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0) << script->lastPrompt().toStdString();
    EXPECT_GT(grid->Model()->columnCount(), 3) << grid->Text().toStdString();
    EXPECT_TRUE(grid->LastSource().contains(QStringLiteral("spCustomerOrders"))) << grid->LastSource().toStdString();
}

// Ctrl+Space opens the code-insertion chooser on the text around the caret; a pick completes the typed word.
TEST_F(EditAssistTest, CtrlSpaceChooserCompletesATableName)
{
    ASSERT_TRUE(LoadProfile(QStringLiteral("MSSQL")));
    CurServer = QStringLiteral("SAMPLE");
    CurDatabase = QStringLiteral("Sales");
    ServerVersion = QStringLiteral("7");
    ProfileKind = QStringLiteral("MSSQL");
    ConnectString = GetProfileItem(QStringLiteral("Connect"), QStringLiteral("Initial Catalog=Sales;Data Source=SAMPLE;"));
    ucDBEdit w;
    w.resize(900, 600);
    w.show();
    ucEdit *pane = w.Pane(1);
    pane->uServer = QStringLiteral("SAMPLE");
    pane->uDB = QStringLiteral("Sales");
    ucEditor *ed = pane->txtEdit();
    ed->Text(QStringLiteral("select * from Ord"));
    // Caret at position 17, the end of "select * from Ord", so "Ord" is the word before the caret
    // that the chooser completes.
    ed->SelStart(17);
    QStringList categories;
    // Runs when the chooser form is shown: it records the categories, picks the second row and
    // double-clicks the Orders line. Returning 0 leaves the form to close through that pick.
    script->onForm = [&](QWidget *form) {
        auto *chooser = qobject_cast<frmChoose *>(form);
        if (!chooser)
            return 0;
        form->show();
        QApplication::processEvents();
        for (int i = 0; i < chooser->lst->count(); ++i)
            categories << chooser->lst->item(i)->text();
        // Row 1 counted from zero is the second category; the lists below (lst1) count lines from
        // one.
        chooser->lst->setCurrentRow(1); // Tables, the typed prefix's matches on top
        int row = 0;
        for (int i = 1; i <= chooser->lst1->ListCount() && row == 0; ++i)
            if (chooser->lst1->List(i).trimmed() == QLatin1String("Orders"))
                row = i;
        EXPECT_GT(row, 0);
        // Names that begin with the typed prefix are listed first, so Orders must be within the
        // first two lines.
        EXPECT_LE(row, 2);
        listclicks::DoubleClickLine(chooser->lst1, row);
        return 0;
    };
    QWidget *surface = ed->Surface();
    surface->setFocus();
    QTest::keyClick(surface, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(categories.contains(QStringLiteral("Tables"))) << categories.join(u',').toStdString();
    // The chooser replaces the typed "Ord" with "Orders" instead of appending, which gives exactly
    // one "Orders".
    EXPECT_EQ(ed->Text().trimmed(), QStringLiteral("select * from Orders"));
}

TEST_F(EditAssistTest, PicturePreviewWritesTheShowToAPrivateFile)
{
    // The trailing slash matters because the tests below build file paths as TempDir plus a bare
    // file name.
    TempDir = testsupport::freshFolder(QStringLiteral("pictures")) + QLatin1Char('/');
    HelpViewerCmd = QStringLiteral("/bin/true "); // the player stands in: nothing to show offscreen
    ucEdit pane;
    pane.resize(900, 400);
    pane.show();
    QWidget *surface = pane.txtEdit()->Surface();
    // Lists the show files newest first; each preview writes a file whose name matches
    // pictdb*.q7m.
    auto shows = [] { return QDir(TempDir).entryList({QStringLiteral("pictdb*.q7m")}, QDir::Files, QDir::Time); };

    // Ctrl+E on a "$SET" line with braces followed by a picture line plays a two-line show
    pane.Text(QStringLiteral("intro\r\n$SET {Delay=2}\r\n\\pics\\a.jpg {x}\r\nend"));
    surface->setFocus();
    pane.txtEdit()->SetStrPos(2);
    QTest::keyClick(surface, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(shows().size(), 1);
    const QString first = TempDir + shows().at(0);
    EXPECT_EQ(textfiles::GetFileText(first), QStringLiteral("$SET {Delay=2}\r\n\\pics\\a.jpg {x}\r\n"));
    // The show file may be read neither by the group nor by others.
    EXPECT_EQ(QFile::permissions(first) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // Run with "$Path:" on the first line plays the whole text, in a file of its own
    pane.Text(QStringLiteral("$Path: /shows\r\n\\a.jpg\r\n\\b.jpg"));
    QTest::mouseClick(pane.cmdgRun(), Qt::LeftButton);
    // A second file appears instead of the first being rewritten; the texts are then searched
    // rather than indexed, because two files written within the same second can sort either way by
    // time.
    ASSERT_EQ(shows().size(), 2);
    QStringList texts;
    for (const QString &f : shows())
        texts << textfiles::GetFileText(TempDir + f);
    EXPECT_TRUE(texts.contains(QStringLiteral("$Path: /shows\r\n\\a.jpg\r\n\\b.jpg\r\n"))) << texts.join(QStringLiteral("|")).toStdString();
}

TEST_F(EditAssistTest, RemoveDebugInfoIsOperationTen)
{
    ucEdit pane;
    pane.resize(900, 400);
    pane.show();
    pane.Text(QStringLiteral("a\r\n\r\n-- Start Debug Info\r\nINSERT INTO Debug_Tbl SELECT 1\r\n-- Stop Debug Info\r\nb"));
    // Operation 10 drops the marked block from "-- Start Debug Info" through "-- Stop Debug Info"
    // together with the blank line before it: "a", "", block, "b" becomes "a\r\nb\r\n".
    pane.RunAction(10);
    EXPECT_EQ(pane.Text(), QStringLiteral("a\r\nb\r\n"));
    // The removal counts as an edit, so Save is enabled.
    EXPECT_TRUE(pane.cmdgSave()->isEnabled());
}

TEST_F(EditAssistTest, WholeWordReplaceOverAMarkedBlock)
{
    ucEdit pane;
    pane.resize(900, 400);
    pane.show();
    pane.Text(QStringLiteral("abc,abcd abc\r\nabc = abcx\r\n(abc)\r\nabc abc"));
    QWidget *surface = pane.txtEdit()->Surface();
    surface->setFocus();
    // lines 2 and 3 marked with the keyboard
    pane.txtEdit()->SetStrPos(2);
    QTest::keyClick(surface, Qt::Key_Home);
    QTest::keyClick(surface, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(surface, Qt::Key_End, Qt::ShiftModifier);
    auto replace = [&](const QString &find, const QString &repl, bool whole) {
        script->onForm = [&](QWidget *form) {
            auto *f = qobject_cast<frmFind *>(form);
            if (!f)
                return 0;
            f->show();
            f->txtFind->setEditText(find);
            f->txtRepl->setText(repl);
            f->chkWhole->setChecked(whole);
            QTest::mouseClick(f->cmdOk, Qt::LeftButton);
            return 1;
        };
        QTest::mouseClick(pane.cmdFind(), Qt::LeftButton);
        script->onForm = nullptr;
    };
    replace(QStringLiteral("abc"), QStringLiteral("X"), true);
    EXPECT_EQ(pane.Text(), QStringLiteral("abc,abcd abc\r\nX = abcx\r\n(X)\r\nabc abc\r\n"));
    EXPECT_TRUE(pane.cmdgSave()->isEnabled());
    // The search just made heads FindHistory, whose entries are separated by CRLF.
    EXPECT_EQ(pane.FindHistory.section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("abc"));

    // nothing marked: from the current line to the end, every occurrence with the box clear
    pane.txtEdit()->ClearSelection();
    pane.txtEdit()->SetStrPos(3);
    replace(QStringLiteral("abc"), QStringLiteral("Y"), false);
    EXPECT_EQ(pane.Text(), QStringLiteral("abc,abcd abc\r\nX = abcx\r\n(X)\r\nY Y\r\n"));
}

TEST_F(EditAssistTest, GuideButtonHelpsOnAShortSelectionAndReportsAMissingGuide)
{
    ucEdit pane;
    pane.resize(900, 400);
    pane.show();
    QStringList help;
    QObject::connect(&pane, &ucEdit::ExecHelp, [&](const QString &w) { help << w; });
    pane.Text(QStringLiteral("ab cd\r\n") + QString(50, QLatin1Char('x')));
    QWidget *surface = pane.txtEdit()->Surface();
    surface->setFocus();
    pane.txtEdit()->SetStrPos(1);
    QTest::keyClick(surface, Qt::Key_Home);
    // Two Shift+Right steps select "ab"; a selection this short is sent out through the ExecHelp
    // signal.
    QTest::keyClick(surface, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(surface, Qt::Key_Right, Qt::ShiftModifier);
    QTest::mouseClick(pane.cmdUc(), Qt::LeftButton);
    EXPECT_EQ(help, QStringList{QStringLiteral("ab")});

    // fifty characters open the guide file; without one the path is named
    const QString guide = ProgramFolder::path() + QStringLiteral("/Virmont.txt");
    // Removed first so the missing-guide branch runs whatever an earlier run left behind.
    QFile::remove(guide);
    pane.txtEdit()->ClearSelection();
    pane.txtEdit()->SetStrPos(2);
    QTest::keyClick(surface, Qt::Key_Home);
    QTest::keyClick(surface, Qt::Key_End, Qt::ShiftModifier);
    ASSERT_EQ(pane.txtEdit()->SelText().size(), 50);
    QTest::mouseClick(pane.cmdUc(), Qt::LeftButton);
    // No second ExecHelp: a 50-character selection goes to the guide file instead, and without the
    // file only the prompt naming its path appears.
    EXPECT_EQ(help.size(), 1);
    EXPECT_EQ(script->lastPrompt(), ProgramFolder::file(QStringLiteral("Virmont.txt")) + QStringLiteral(" doesn't exists."));
    // a line with one blank before "::" opens a topic, two blanks do not
    ASSERT_TRUE(textfiles::PutFileText(guide, QStringLiteral("intro\r\n::Keyword case\r\ntext\r\n ::Run\r\n  ::not a topic")));

    // with a guide, its topics show in the lookup dialog
    QString topics;
    script->onForm = [&](QWidget *form) {
        // The lookup dialog's list text is read when the form appears; returning 0 for every form
        // lets each continue as the code drives it.
        if (auto *d = qobject_cast<frmMsDet *>(form))
            topics = d->ucMast->Text();
        return 0;
    };
    QTest::mouseClick(pane.cmdUc(), Qt::LeftButton);
    script->onForm = nullptr;
    EXPECT_TRUE(topics.contains(QStringLiteral("::Keyword case"))) << topics.toStdString();
    EXPECT_TRUE(topics.contains(QStringLiteral("::Run")));
    EXPECT_FALSE(topics.contains(QStringLiteral("not a topic")));
    // Deleted again so the guide file does not reach other tests.
    QFile::remove(guide);
}

TEST_F(EditAssistTest, ReportLineDoubleClickMovesTheEditorToIt)
{
    ucEdit pane;
    pane.resize(900, 600);
    pane.show();
    QString text;
    for (int i = 1; i <= 30; ++i)
        text += QStringLiteral("line %1\r\n").arg(i);
    pane.Text(text);
    pane.ShowMessageText(QStringLiteral("Msg 102, Level 15, State 1, Line 12\r\nIncorrect syntax"));
    pane.ErrorListShown = true;
    pane.ucCode()->SetStrPos(1);
    emit pane.ucCode()->DblClick();
    EXPECT_EQ(pane.txtEdit()->ListIndex(), 12);
    // the list view shows the text; a double click goes to the list's line
    pane.Assist().cmdView_Click();
    EXPECT_FALSE(pane.ErrorListShown);
    EXPECT_TRUE(pane.ucCode()->isVisible());
    EXPECT_EQ(pane.ucCode()->ListIndex(), 12);
    pane.ucCode()->SetStrPos(25);
    emit pane.ucCode()->DblClick();
    EXPECT_EQ(pane.txtEdit()->ListIndex(), 25);
}

TEST_F(EditAssistTest, TextFunctionInsertsOnlyAnAnswerOfSixCharactersForASelection)
{
    ucEdit pane;
    pane.resize(900, 400);
    pane.show();
    QWidget *surface = pane.txtEdit()->Surface();
    const QString lvPath = GetLvPath();
    // Each case gives how many characters Shift+Right selects, the wizard's reply to RUN, and the
    // text expected afterwards.
    struct Case {
        const char *name;
        int selected;
        const char *answer;
        const char *text;
    } cases[] = {
        {"no selection: the wizard runs, nothing goes in", 0, "UPPER(abc)", "abc def\r\n"},
        {"an answer of 5 characters counts as none", 3, "ABCDE", "abc def\r\n"},
        {"a selection and a real answer", 3, "Upper(abc)", "Upper(abc) def\r\n"},
        {"a failing wizard inserts nothing", 3, "Error: no such script", "abc def\r\n"},
    };
    for (const Case &c : cases) {
        // Reset for every case, since the case before may have replaced "abc".
        pane.Text(QStringLiteral("abc def"));
        surface->setFocus();
        pane.txtEdit()->ClearSelection();
        pane.txtEdit()->SetStrPos(1);
        QTest::keyClick(surface, Qt::Key_Home);
        for (int i = 0; i < c.selected; ++i)
            QTest::keyClick(surface, Qt::Key_Right, Qt::ShiftModifier);
        FakeWizard::calls.clear();
        FakeWizard::answers[QStringLiteral("RUN:")] = QString::fromLatin1(c.answer);
        QTest::keyClick(surface, Qt::Key_F4);
        // F4 always sends exactly one RUN of textFunc.txt, selection or not; whether the reply
        // goes in decides only the resulting text.
        EXPECT_EQ(FakeWizard::calls, QStringList{QStringLiteral("Command RUN:") + lvPath + QStringLiteral("/WorkShop/Wizards/textFunc.txt")})
            << c.name;
        // Replies starting with "Error:" and replies of five characters or fewer are dropped;
        // "Upper(abc)" replaces the three selected characters. Text() adds the final CRLF.
        EXPECT_EQ(pane.Text(), QString::fromLatin1(c.text)) << c.name;
    }
}

TEST_F(EditAssistTest, DeclarationWizardLendsTheConnectionOnlyForOracle)
{
    ucEdit pane;
    pane.uServer = QStringLiteral("SAMPLE");
    pane.uDB = QStringLiteral("Sales");
    pane.resize(900, 400);
    pane.show();
    QWidget *surface = pane.txtEdit()->Surface();
    surface->setFocus();
    // Ctrl+U asks for UPDATE declarations. Without an Oracle version the two calls are only
    // parameters and RUN, with no connection lent.
    QTest::keyClick(surface, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(FakeWizard::calls, (QStringList{QStringLiteral("Command PutParams:SAMPLE") + C2 + QStringLiteral("Sales") + C2
                                                  + QStringLiteral("UPDATE"),
                                              QStringLiteral("Command RUN:abc{DBDeclar}!")}));
    FakeWizard::calls.clear();
    // After this the same wizard takes its Oracle script, and its RUN is wrapped in Connect Set
    // and Connect Reset.
    pane.SetVer(QStringLiteral("ORACLE"));
    QTest::keyClick(surface, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(FakeWizard::calls, (QStringList{QStringLiteral("Command PutParams:SAMPLE") + C2 + QStringLiteral("Sales") + C2
                                                  + QStringLiteral("INSERT"),
                                              QStringLiteral("Connect Set:"), QStringLiteral("Command RUN:abc{DBDeclarOra}!"),
                                              QStringLiteral("Connect Reset:")}));
}

TEST_F(EditAssistTest, SyntaxSwitchesEndInTheListView)
{
    ucEdit pane;
    pane.resize(900, 600);
    pane.show();
    pane.Text(QStringLiteral("begin\r\n  null;\r\nend;"));
    pane.RunAction(14); // PL-SQL syntax
    EXPECT_TRUE(pane.ucCode()->isVisible());
    EXPECT_EQ(pane.ucCode()->ListCount(), 3);
    EXPECT_EQ(pane.ucCode()->List(2), QStringLiteral("  null;"));
}

// The shell with its two editor windows (tool kinds 2 and 6).
class EditorWindows : public EditAssistTest {
protected:
    void SetUp() override
    {
        EditAssistTest::SetUp();
        main = std::make_unique<frmMDI>();
        main->setCommandLineText(QStringLiteral("SAMPLE,Sales"));
        ASSERT_EQ(main->Form_Load(), frmMDI::LoadResult::Running);
        // Opens the editor windows of kinds 2 and 6, which the tests find again through
        // ContainerOf.
        main->OpenKind(2);
        main->OpenKind(6);
        first = editorOf(2);
        second = editorOf(6);
        ASSERT_TRUE(first && second);
        // Opening the windows talks to the wizard; cleared so each test counts only its own calls.
        FakeWizard::calls.clear();
    }
    void TearDown() override
    {
        // The shell and its windows go, and their deferred deletions are run, before the base
        // TearDown deletes LangObj, so no window outlives it.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EditAssistTest::TearDown();
    }
    ucDBEdit *editorOf(int kind)
    {
        frmContainer *c = main->ContainerOf(kind);
        // Null when the shell has no container of that kind, which the ASSERT in SetUp then
        // reports.
        return c ? c->findChild<ucDBEdit *>() : nullptr;
    }
    // Shows the notes list and, inside the dialog, does what drive says.
    void notes(ucEdit *pane, const std::function<void(frmMsDet &)> &drive)
    {
        script->onForm = [&](QWidget *form) {
            form->show();
            // Processing events lays the dialog out, so the list has the line geometry that the
            // mouse clicks of listclicks need.
            QApplication::processEvents();
            if (auto *d = qobject_cast<frmMsDet *>(form))
                drive(*d);
            return 0;
        };
        QTest::mouseClick(pane->cmdMax1(), Qt::LeftButton);
        // Cleared because the handler captures drive by reference and must not run once this call
        // has returned.
        script->onForm = nullptr;
    }
    // Finds the first line, counting from one, whose text contains part; 0 means none, which the
    // callers' assertions catch.
    static int lineOf(ucListBox *list, const QString &part)
    {
        for (int i = 1; i <= list->ListCount(); ++i)
            if (list->List(i).contains(part))
                return i;
        return 0;
    }
    std::unique_ptr<frmMDI> main;
    ucDBEdit *first = nullptr;
    ucDBEdit *second = nullptr;
};

TEST_F(EditorWindows, ChoosingATabOfTheOtherWindowBringsItToTheFront)
{
    first->Pane(1)->Text(QStringLiteral("select 1 from FirstWindowText"));
    second->Pane(2)->Text(QStringLiteral("select 2 from OtherWindowText"));
    // The first window is made active so that the jump can be seen to bring the second one to the
    // front.
    main->MdiArea()->setActiveSubWindow(main->ContainerOf(2));
    notes(first->Pane(1), [&](frmMsDet &d) {
        const int line = lineOf(d.ucMast, QStringLiteral("OtherWindowText"));
        ASSERT_GT(line, 0);
        // The line names the text of the second window's pane 2; double-clicking it activates
        // container 6 and selects that pane's tab, index 1.
        listclicks::DoubleClickLine(d.ucMast, line);
    });
    EXPECT_EQ(main->MdiArea()->activeSubWindow(), main->ContainerOf(6));
    EXPECT_EQ(second->ucTab()->currentIndex(), 1);
}

TEST_F(EditorWindows, CompareWritesEachSectionsOwnTextToPrivateFiles)
{
    NotesText = QStringLiteral("remember this");
    CurServer = QStringLiteral("SAMPLE");
    CurDatabase = QStringLiteral("Sales");
    ProfileKind = QStringLiteral("MSSQL");
    first->Pane(1)->Text(QStringLiteral("select 1 from FirstWindowText"));
    second->Pane(2)->Text(QStringLiteral("select 2 from OtherWindowText"));
    const QString lvPath = GetLvPath(); // asked of the library once per run
    FakeWizard::calls.clear();
    notes(first->Pane(1), [&](frmMsDet &d) {
        // Both lines are marked, then Select starts the comparison of the two texts.
        d.ucMast->SetPocket(lineOf(d.ucMast, QStringLiteral("FirstWindowText")), true);
        d.ucMast->SetPocket(lineOf(d.ucMast, QStringLiteral("OtherWindowText")), true);
        QTest::mouseClick(d.cmdSelect, Qt::LeftButton);
    });
    ASSERT_EQ(FakeWizard::calls.size(), 4) << FakeWizard::calls.join(QLatin1Char('\n')).toStdString();
    // Six fields: server, database, the first file, "ucFiles:" and the second file, ".", and the
    // profile kind.
    const QString params = FakeWizard::calls.at(0).mid(QStringLiteral("Command PutParams:").size());
    const QStringList fields = params.split(C2);
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields.at(0), QStringLiteral("SAMPLE"));
    EXPECT_EQ(fields.at(1), QStringLiteral("Sales"));
    ASSERT_TRUE(fields.at(3).startsWith(QStringLiteral("ucFiles:")));
    EXPECT_EQ(fields.at(4), QStringLiteral("."));
    EXPECT_EQ(fields.at(5), QStringLiteral("MSSQL"));
    // mid(8) drops the eight characters of "ucFiles:" to leave the second path.
    const QString path1 = fields.at(2), path2 = fields.at(3).mid(8);
    // each text comes from the window its section names
    EXPECT_TRUE(textfiles::GetFileText(path1).contains(QStringLiteral("FirstWindowText")));
    EXPECT_TRUE(textfiles::GetFileText(path2).contains(QStringLiteral("OtherWindowText")));
    for (const QString &path : {path1, path2}) {
        EXPECT_TRUE(path.startsWith(TempDir)) << path.toStdString();
        EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }
    EXPECT_NE(path1, path2);
    EXPECT_EQ(FakeWizard::calls.at(1), QStringLiteral("Connect Set:"));
    EXPECT_EQ(FakeWizard::calls.at(2), QStringLiteral("Command RUN:") + lvPath + QStringLiteral("/WorkShop/DBsProc/CmpFiles.txt"));
    EXPECT_EQ(FakeWizard::calls.at(3), QStringLiteral("Connect Reset:"));
}

TEST_F(EditorWindows, WithNothingOpenTheNotesListDoesNotShow)
{
    bool shown = false;
    // With both editors empty there is nothing to list, so drive never runs and no form is shown.
    notes(first->Pane(1), [&](frmMsDet &) { shown = true; });
    EXPECT_FALSE(shown);
    EXPECT_EQ(script->count(QStringLiteral("Form")), 0);
}

} // namespace

TEST_F(EditAssistTest, GridPaneTextFunctionAndReportWizard)
{
    ucGrid pane;
    pane.uServer = QStringLiteral("SAMPLE");
    pane.uDB = QStringLiteral("Sales");
    pane.uProfile = QStringLiteral("MSSQL");
    pane.resize(900, 500);
    pane.show();
    // F4 in the grid's SQL box: the same text function as the editor's.
    ucEditor *box = pane.txtSql();
    box->Text(QStringLiteral("abc def"));
    QWidget *surface = box->Surface();
    surface->setFocus();
    QTest::keyClick(surface, Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(surface, Qt::Key_Right, Qt::ShiftModifier);
    FakeWizard::answers[QStringLiteral("RUN:")] = QStringLiteral("Upper(abc)");
    FakeWizard::calls.clear();
    QTest::keyClick(surface, Qt::Key_F4);
    EXPECT_TRUE(FakeWizard::calls.contains(QStringLiteral("Command RUN:") + GetLvPath() +
                                           QStringLiteral("/WorkShop/Wizards/textFunc.txt")))
        << FakeWizard::calls.join(QStringLiteral(" | ")).toStdString();
    // List(1) is the box's first line; the reply replaced the three selected characters, as in the
    // editor's F4 cases.
    EXPECT_EQ(box->List(1), QStringLiteral("Upper(abc) def"));

    // The report wizard: parameters, the pane's connection lent for the run and taken back.
    FakeWizard::calls.clear();
    FakeWizard::answers.clear();
    // Operation 18 starts the report wizard. Answers were cleared, so RUN gets FakeWizard's
    // default reply.
    pane.RunAction(18);
    ASSERT_EQ(FakeWizard::calls.size(), 4) << FakeWizard::calls.join(QStringLiteral(" | ")).toStdString();
    // Five fields: server, database, profile kind and two empty fields.
    EXPECT_EQ(FakeWizard::calls.at(0), QStringLiteral("Command PutParams:SAMPLE") + C2 + QStringLiteral("Sales") + C2 +
                                           QStringLiteral("MSSQL") + C2 + C2);
    EXPECT_EQ(FakeWizard::calls.at(1), QStringLiteral("Connect Set:"));
    EXPECT_EQ(FakeWizard::calls.at(2), QStringLiteral("Command RUN:") + ProgramFolder::path() +
                                           QStringLiteral("/Wizards/ExcelReport.kvz"));
    EXPECT_EQ(FakeWizard::calls.at(3), QStringLiteral("Connect Reset:"));
}

#include "moc_fake_wizard.cpp"
