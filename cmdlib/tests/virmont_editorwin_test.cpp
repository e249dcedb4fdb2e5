// The library's editor window behind EDITOR: its saved state and caption, the back action and the restore of
// the next call, the shared connection put back after the grid pane changed database, and the library's build of
// the editor pane (plain text box, pending caret, file save that asks before overwriting).
#include "cmdlib/tests/virmont_test_support.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/frmEdit.h"
#include "cmdlib/frmGrid.h"
#include "cmdlib/frmMenu.h"
#include "cmdlib/frmSravn.h"
#include "platform/ProgramFolder.h"
#include "platform/snapshot/Scenes.h"
#include "tests/support/ToolRun.h"
#include "controls/ucListBox.h"
#include "workbench/dialogs/frmChoose.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/tests/list_clicks.h"
#include "workbench/dialogs/frmSQLPr.h"
#include "workbench/grid/RecordsetModel.h"
#include "workbench/objedit/Shelly.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "workbench/grid/ucGrid.h"
#include "workbench/objedit/ucEdit.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <map>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace virmont;

namespace {
// Connects to the Sales database on SAMPLE. The tests only check that the answer does not start
// with "Error".
const QString kSales = QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;");

// Opens the pane's operations list through its drop-down and double-clicks the line of that index.
void runListLine(ucEdit &pane, int index)
{
    // Clicking the drop-down must show the operations list and disable the drop-down. The single
    // click selects the line, and the double click runs it.
    QTest::mouseClick(pane.cmbOper(), Qt::LeftButton);
    QListWidget *list = pane.lst();
    ASSERT_TRUE(list->isVisibleTo(&pane));
    ASSERT_FALSE(pane.cmbOper()->isEnabled());
    const QPoint at = list->visualItemRect(list->item(index)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}
}

TEST(EditorState, RoundTripAndPartialRestore)
{
    EditPaneState in[3] = {{QStringLiteral("7"), 5, QStringLiteral("SAMPLE"), QStringLiteral("Sales"),
                            QStringLiteral("select 1\r\nfrom Заказы 🙂")},
                           {QStringLiteral("ORACLE"), 0, QStringLiteral("ORASAMPLE"), QString(), QString()},
                           {QStringLiteral("7"), 12, QString(), QStringLiteral("master"), QStringLiteral("x")}};
    // The first argument is the current pane. The saved text begins with the pane digit 2, then
    // the first record's version 7, then its caret 5.
    const QString saved = MakeEditorState(2, in);
    EXPECT_TRUE(saved.startsWith(QStringLiteral("27") + C(1) + QStringLiteral("5") + C(1)));
    EditPaneState out[3];
    int pane = 0;
    // All three records come back, and the current pane is 2. Line breaks, Cyrillic and the
    // two-unit emoji survive the round trip.
    EXPECT_EQ(ReadEditorState(saved, pane, out), 3);
    EXPECT_EQ(pane, 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i].ver, in[i].ver);
        EXPECT_EQ(out[i].caret, in[i].caret);
        EXPECT_EQ(out[i].server, in[i].server);
        EXPECT_EQ(out[i].database, in[i].database);
        EXPECT_EQ(out[i].text, in[i].text);
    }
    // The second record lacks its character 2: only the first pane comes back.
    const qsizetype firstEnd = saved.indexOf(C(2));
    struct Case {
        QString saved;
        int restored;
    } cases[] = {
        {saved.left(saved.indexOf(C(2), firstEnd + 1)), 1},
        {saved.left(firstEnd), 0},
        {QStringLiteral("1") + C(1) + QStringLiteral("0") + C(1) + C(1) + C(1) + QStringLiteral("t") + C(2), 0},
        {QStringLiteral("3"), 0},
        {QString(), 0},
    };
    // A hand-built record that does not follow the saved layout, a bare digit, and an empty text
    // all give 0.
    for (const Case &c : cases) {
        EditPaneState s[3];
        EXPECT_EQ(ReadEditorState(c.saved, pane, s), c.restored) << qPrintable(c.saved);
    }
}

TEST(EditorState, Captions)
{
    // The caption is "Server:  S     DataBase:  D". When a CREATE is found, seven spaces and the
    // words after CREATE follow, and only up to the first line break. In the view case, a leading
    // comment line is passed over and the part after CREATE is cut at 39 characters, ending at "a
    // = 1 a". A CREATE placed after 300 spaces is not found.
    struct Case {
        QString text, want;
    } cases[] = {
        {QStringLiteral("CREATE PROCEDURE dbo.P1\r\nAS select 1"),
         QStringLiteral("Server:  S     DataBase:  D       PROCEDURE dbo.P1")},
        {QStringLiteral("-- head\r\ncreate view V as select 1 from T where a = 1 and b = 2 and c = 3"),
         QStringLiteral("Server:  S     DataBase:  D       view V as select 1 from T where a = 1 a")},
        {QStringLiteral("select 1"), QStringLiteral("Server:  S     DataBase:  D")},
        {QString(300, QLatin1Char(' ')) + QStringLiteral("CREATE TABLE T"), QStringLiteral("Server:  S     DataBase:  D")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EditorCaption(QStringLiteral("S"), QStringLiteral("D"), c.text), c.want) << qPrintable(c.text);
}

TEST(EditorWindow, StyleSettingShowsNothing)
{
    modal::ScopedScript script;
    clsAction a;
    // An EDITOR text that is only a style setting answers OK and shows no form. A longer text that
    // merely contains STYLE= inside a comment opens the editor.
    EXPECT_EQ(send(a, QStringLiteral("EDITOR:style=dark")), QStringLiteral("OK"));
    EXPECT_EQ(script->count(QStringLiteral("Form")), 0);
    EXPECT_EQ(send(a, QStringLiteral("EDITOR:-- STYLE=dark, but this text is long enough to be edited")),
              QStringLiteral("OK"));
    EXPECT_EQ(script->count(QStringLiteral("Form")), 1);
}

TEST(EditorWindow, BackActionKeepsTheStateForTheNextCall)
{
    modal::ScopedScript script;
    clsAction a;
    // The connection is made first, so the caption can name SAMPLE and Sales.
    ASSERT_FALSE(send(a, kSales).startsWith(QStringLiteral("Error")));
    QString caption;
    script->onForm = [&](QWidget *w) {
        auto &f = *static_cast<frmEdit *>(w);
        caption = f.windowTitle();
        // The "\n" in the EDITOR text arrives in pane 0 as "\r\n".
        EXPECT_EQ(f.ucEdits[0]->Text(), QStringLiteral("CREATE VIEW dbo.V1\r\nAS select 1"));
        f.ucEdits[1]->Text(QStringLiteral("second\r\nselect * from Customers"));
        // "second\r\n" takes 8 characters and "select * from " takes 14 more, so "Customers"
        // starts at 22 and 27 lies inside it.
        f.ucEdits[1]->SelStart(27); // inside "Customers"
        f.ucTab->setCurrentIndex(1);
        f.ucEdits[2]->Text(QStringLiteral("третий"));
        f.ucEdits[1]->txtPlain()->setFocus();
        // The caret is set again after the focus moves, since the library pane keeps a pending
        // caret until its box gets the focus.
        f.ucEdits[1]->SelStart(27);
        runListLine(*f.ucEdits[1], 4);
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("EDITOR:CREATE VIEW dbo.V1\nAS select 1")), QStringLiteral("BACK:Customers"));
    EXPECT_EQ(caption, QStringLiteral("Server:  SAMPLE     DataBase:  Sales       VIEW dbo.V1"));

    QString texts[3];
    qint32 caret = -1;
    int tab = -1;
    QString server;
    script->onForm = [&](QWidget *w) {
        auto &f = *static_cast<frmEdit *>(w);
        for (int i = 0; i < 3; ++i)
            texts[i] = f.ucEdits[i]->Text();
        caret = f.ucEdits[1]->SelStart();
        tab = f.ucTab->currentIndex();
        server = f.ucEdits[2]->uServer;
        return 0; // closed by its frame: no state kept
    };
    // While a state is kept, the next EDITOR text is ignored. All three texts, the caret, the
    // current tab and pane 2's server come back.
    EXPECT_EQ(send(a, QStringLiteral("EDITOR:ignored while a state is kept")), QStringLiteral("OK"));
    EXPECT_EQ(texts[0], QStringLiteral("CREATE VIEW dbo.V1\r\nAS select 1"));
    EXPECT_EQ(texts[1], QStringLiteral("second\r\nselect * from Customers"));
    EXPECT_EQ(texts[2], QStringLiteral("третий"));
    EXPECT_EQ(caret, 27);
    EXPECT_EQ(tab, 1);
    EXPECT_EQ(server, QStringLiteral("SAMPLE"));

    script->onForm = [&](QWidget *w) {
        texts[0] = static_cast<frmEdit *>(w)->ucEdits[0]->Text();
        return 0;
    };
    // The previous window was closed by its frame, so nothing was kept and this call's own text is
    // used.
    EXPECT_EQ(send(a, QStringLiteral("EDITOR:fresh text, nothing kept from before")), QStringLiteral("OK"));
    EXPECT_EQ(texts[0], QStringLiteral("fresh text, nothing kept from before"));
}

TEST(EditorWindow, SharedConnectionBackOnItsFirstTextAfterTheGridChangedDatabase)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("caller"));
    // The INIT folder's TolmakUp.txt gives the menu one entry, "Master", pointing at SAMPLE's
    // master database.
    testsupport::writeFile(folder + QStringLiteral("/TolmakUp.txt"), "Master SERVER=SAMPLE,DATABASE=master\r\n");
    modal::ScopedScript script;
    clsAction a;
    send(a, QStringLiteral("INIT:") + folder);
    ASSERT_FALSE(send(a, kSales).startsWith(QStringLiteral("Error")));
    const QString first = a.connection()->ConnectionString();
    QString during;
    script->onForm = [&](QWidget *w) {
        // The menu picks its first row and confirms. The editor handler switches to tab 3, the
        // grid pane, and makes it change database through that menu.
        if (w->objectName() == QLatin1String("frmMenu")) {
            auto &m = *static_cast<frmMenu *>(w);
            m.lstMenu->setCurrentRow(0);
            m.cmdOk_Click();
            return 1;
        }
        auto &f = *static_cast<frmEdit *>(w);
        f.ucTab->setCurrentIndex(3);
        f.ucGrid1->cmdDB_Click();
        f.ucGrid1->SetDB();
        during = Module().SharedConn->ConnectionString();
        return 0;
    };
    EXPECT_EQ(send(a, QStringLiteral("EDITOR:select 1 from Customers where 1 = 0 -- long enough")), QStringLiteral("OK"));
    // During the call the shared connection pointed at master. After the call it has the first
    // connection string again and is open.
    EXPECT_TRUE(during.contains(QStringLiteral("master"))) << qPrintable(during);
    ASSERT_TRUE(Module().SharedConn);
    EXPECT_EQ(Module().SharedConn->ConnectionString(), first);
    EXPECT_EQ(Module().SharedConn->State(), ado::adStateOpen);
}

TEST(EditorPane, LibraryBuildFilesAndCaret)
{
    modal::ScopedScript script;
    ucEdit e(nullptr, objedit::EditVariant::Library);
    EXPECT_EQ(e.Variant(), objedit::EditVariant::Library);
    ASSERT_TRUE(e.txtPlain());
    // Bare "\n" breaks are stored as "\r\n".
    e.Text(QStringLiteral("one\r\ntwo\nthree"));
    EXPECT_EQ(e.Text(), QStringLiteral("one\r\ntwo\r\nthree"));
    // Before the box has the focus, the caret is only pending, yet SelStart already reports it.
    e.SelStart(5);
    EXPECT_EQ(e.SelStart(), 5) << "kept until the box gets the focus";

    const QString dir = testsupport::freshFolder(QStringLiteral("files"));
    const QString path = testsupport::writeFile(dir + QStringLiteral("/q.sql"), "old");
    // `fileAnswers` feeds the file dialogs in order and `msgBoxAnswers` feeds the message boxes.
    // Both saves pick the existing q.sql: No leaves "old" in place, and Yes writes the text with
    // "\r\n" breaks.
    script->fileAnswers = {path, path};
    script->msgBoxAnswers = {modal::vbNo, modal::vbYes};
    EXPECT_FALSE(e.LibSaveFile()) << "No keeps the file";
    EXPECT_EQ(testsupport::readFile(path), QByteArray("old"));
    EXPECT_TRUE(e.LibSaveFile());
    EXPECT_EQ(testsupport::readFile(path), QByteArray("one\r\ntwo\r\nthree"));
    EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("Do you want overwrite it ?")));

    // A missing file and a cancelled dialog, given as an empty answer, both fail and leave the
    // text as it was.
    script->fileAnswers = {dir + QStringLiteral("/missing.sql"), QString()};
    EXPECT_FALSE(e.LibOpenFile());
    EXPECT_FALSE(e.LibOpenFile()) << "cancelled";
    EXPECT_EQ(e.Text(), QStringLiteral("one\r\ntwo\r\nthree"));
    testsupport::writeFile(dir + QStringLiteral("/r.sql"), "select 1\n\nselect 2");
    script->fileAnswers = {dir + QStringLiteral("/r.sql")};
    EXPECT_TRUE(e.LibOpenFile());
    // The file's "\n" breaks arrive as "\r\n", and the empty line between the two statements is
    // kept.
    EXPECT_EQ(e.Text(), QStringLiteral("select 1\r\n\r\nselect 2"));

    // A binary file comes in whole, a folder or an unreadable file says why and keeps the text.
    const QByteArray binary("MZ\0\x01\xff\xfe\r\nx", 9);
    testsupport::writeFile(dir + QStringLiteral("/b.bin"), binary);
    script->fileAnswers = {dir + QStringLiteral("/b.bin")};
    EXPECT_TRUE(e.LibOpenFile());
    EXPECT_TRUE(e.Text().startsWith(QStringLiteral("MZ"))) << qPrintable(e.Text());
    EXPECT_TRUE(e.Text().endsWith(QStringLiteral("\r\nx")));
    e.Text(QStringLiteral("kept"));
    const int boxes = script->count(QStringLiteral("MsgBox"));
    // Choosing a folder fails and shows exactly one message box.
    script->fileAnswers = {dir};
    EXPECT_FALSE(e.LibOpenFile());
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), boxes + 1);
    const QString locked = testsupport::writeFile(dir + QStringLiteral("/locked.sql"), "secret");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    // This case runs only when clearing the permissions really blocks reading, which it does not
    // for a privileged user.
    if (!QFile(locked).open(QIODevice::ReadOnly)) {
        script->fileAnswers = {locked};
        EXPECT_FALSE(e.LibOpenFile());
        EXPECT_EQ(script->count(QStringLiteral("MsgBox")), boxes + 2);
    }
    EXPECT_EQ(e.Text(), QStringLiteral("kept"));
}

TEST(EditorPane, LibraryBuildKeysFontAndLineNumber)
{
    ucEdit e(nullptr, objedit::EditVariant::Library);
    e.Text(QStringLiteral("a1\r\nb2\r\nc3"));
    e.txtNum()->setFocus();
    // The line box accepts only digits, so "x2y" leaves "2".
    QTest::keyClicks(e.txtNum(), QStringLiteral("x2y"));
    EXPECT_EQ(e.txtNum()->text(), QStringLiteral("2")) << "digits only";
    QTest::keyClick(e.txtNum(), Qt::Key_Return);
    EXPECT_EQ(e.txtPlain()->textCursor().selectedText(), QStringLiteral("b"));
    EXPECT_EQ(e.SelStart(), 4);
    // A line past the end lands on the last line, which starts with "c".
    e.LibGoToLine(99);
    EXPECT_EQ(e.txtPlain()->textCursor().selectedText(), QStringLiteral("c"));

    // Home and End stay the box's own keys.
    QTest::keyClick(e.txtPlain(), Qt::Key_End);
    // The text "a1\r\nb2\r\nc3" is 10 characters long, so End gives 10, and Home goes back to the
    // start of the last line at 8.
    EXPECT_EQ(e.SelStart(), 10);
    QTest::keyClick(e.txtPlain(), Qt::Key_Home);
    EXPECT_EQ(e.SelStart(), 8);

    QFont f = e.txtPlain()->font();
    f.setPointSize(10);
    e.txtPlain()->setFont(f);
    // The font button switches between 10 and 12 points.
    e.cmdFont_Click();
    EXPECT_EQ(e.txtPlain()->font().pointSize(), 12);
    e.cmdFont_Click();
    EXPECT_EQ(e.txtPlain()->font().pointSize(), 10);
}

// ------------------------------------------------------------------------------------------------ the pane's work

namespace {

// Routes each modal form of an EDITOR call to the handler named after the form's object name; the editor window
// itself to `editor`. Forms without a handler are closed.
struct Forms {
    std::function<void(frmEdit &)> editor;
    std::map<QString, std::function<int(QWidget *)>> others;
    void install(modal::ScriptedModal &script)
    {
        // The editor window is shown and events are processed before `editor` runs, so `click`
        // finds its buttons visible. Other forms are looked up by class name, which is why some
        // keys carry a namespace.
        script.onForm = [this](QWidget *w) {
            if (auto *f = qobject_cast<frmEdit *>(w)) {
                f->show();
                QApplication::processEvents();
                editor(*f);
                return 0;
            }
            const auto it = others.find(w->metaObject()->className());
            return it == others.end() ? 0 : it->second(w);
        };
    }
};

// Rebuilds an object's text from syscomments, chunk by chunk in colid order. An unknown object
// gives an empty string.
QString serverText(clsAction &a, const QString &object)
{
    ado::Connection c = *a.connection();
    ado::Recordset rs =
        c.Execute(QStringLiteral("select text from syscomments where id = object_id('%1') order by colid").arg(object));
    QString t;
    // Checking State() first keeps the loop away from a recordset that never opened.
    for (; rs.State() != 0 && !rs.EOF_(); rs.MoveNext())
        t += rs.Fields().Item(0).Value().toString();
    return t;
}

void runOnServer(clsAction &a, const QString &sql)
{
    ado::Connection c = *a.connection();
    c.Execute(sql);
    // The statement counts as run only when the connection reports no errors.
    ASSERT_EQ(c.Errors(), QString()) << qPrintable(sql);
}

void click(QPushButton *b)
{
    // A button hidden inside its window fails the test here instead of being clicked unseen.
    ASSERT_TRUE(b->isVisibleTo(b->window())) << qPrintable(b->objectName());
    QTest::mouseClick(b, Qt::LeftButton);
}

class EditorPaneWork : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts connected to Sales with no spLibSave procedure, and with the form
        // router in place.
        ASSERT_FALSE(send(a, kSales).startsWith(QStringLiteral("Error")));
        runOnServer(a, QStringLiteral("IF OBJECT_ID('spLibSave') IS NOT NULL DROP PROCEDURE spLibSave"));
        forms.install(*script);
    }
    QString edit(const QString &text) { return send(a, QStringLiteral("EDITOR:") + text); }

    modal::ScopedScript script;
    clsAction a;
    Forms forms;
};

} // namespace

// The save button: a new procedure is created, a second save alters it, a text the server refuses shows the
// server's message in the pane's list and changes nothing; texts without a known object say what is missing.
TEST_F(EditorPaneWork, SaveChecksThenRunsTheScriptThroughTheAnalyzer)
{
    QString afterCreate, afterAlter, errorList;
    bool listShown = false, saveEnabledAfterError = false;
    forms.editor = [&](frmEdit &f) {
        ucEdit *e = f.ucEdits[0];
        // The first save creates the procedure from the text the EDITOR call opened with. The
        // second save, of a changed CREATE text, alters it.
        click(e->cmdgSave());
        afterCreate = serverText(a, QStringLiteral("spLibSave"));
        e->Text(QStringLiteral("CREATE PROCEDURE spLibSave AS\r\nselect 2 as Two"));
        click(e->cmdgSave());
        afterAlter = serverText(a, QStringLiteral("spLibSave"));
        // After a successful save the button stays disabled until the text changes.
        EXPECT_FALSE(e->cmdgSave()->isEnabled()) << "saved";
        e->Text(QStringLiteral("CREATE PROCEDURE spLibSave AS\r\nselect from where 3"));
        click(e->cmdgSave());
        // A text the server refuses opens the message list and leaves Save enabled.
        listShown = e->ucCode()->isVisible();
        errorList = e->ucCode()->Text();
        saveEnabledAfterError = e->cmdgSave()->isEnabled();
        const struct {
            QString text, message;
        } refused[] = {
            {QStringLiteral("select 1 from Customers"), QStringLiteral("Can not find CREATE <Object> words.")},
            {QStringLiteral("CREATE FUNCTION dbo.f() RETURNS int AS BEGIN RETURN 1 END"),
             QStringLiteral("Can not find CREATE <Object> words.")},
            {QStringLiteral("CREATE VIEW "), QStringLiteral("Can not find View's name.")},
        };
        // Each text without a known object adds exactly one prompt: a plain select, a CREATE
        // FUNCTION, or a CREATE VIEW with no name.
        for (const auto &r : refused) {
            e->Text(r.text);
            const size_t before = script->records.size();
            click(e->cmdgSave());
            ASSERT_EQ(script->records.size(), before + 1) << qPrintable(r.text);
            EXPECT_EQ(script->lastPrompt(), r.message) << qPrintable(r.text);
        }
    };
    EXPECT_EQ(edit(QStringLiteral("CREATE PROCEDURE spLibSave AS\r\nselect 1 as One")), QStringLiteral("OK"));
    EXPECT_TRUE(afterCreate.contains(QStringLiteral("select 1 as One"))) << qPrintable(afterCreate);
    EXPECT_TRUE(afterAlter.contains(QStringLiteral("select 2 as Two"))) << qPrintable(afterAlter);
    EXPECT_TRUE(listShown);
    EXPECT_FALSE(errorList.isEmpty());
    EXPECT_TRUE(saveEnabledAfterError);
    // The refused text left the server's procedure as the second save made it.
    EXPECT_TRUE(serverText(a, QStringLiteral("spLibSave")).contains(QStringLiteral("select 2 as Two")))
        << "the refused text changed nothing";
}

// A check program that cannot be started, or gives no answer, runs nothing.
TEST_F(EditorPaneWork, NoAnswerFromTheCheckRunsNothing)
{
    struct Case {
        objedit::ShellyResult result;
        QString says;
    } cases[] = {
        {{false, false, -1}, QStringLiteral("cannot be started")},
        {{true, false, -1}, QStringLiteral("no answer within 9 seconds")},
    };
    for (const Case &c : cases) {
        int runs = 0;
        // The check program's runner is replaced for this case. A result whose first flag is false
        // gives "cannot be started". First flag true with the second false gives "no answer".
        objedit::Shelly::setRunner([&](const QStringList &, const QByteArray &, int timeoutMs) {
            // The check gets 9000 ms, which matches the "9 seconds" in the message.
            EXPECT_EQ(timeoutMs, 9000);
            ++runs;
            return c.result;
        });
        forms.editor = [&](frmEdit &f) { click(f.ucEdits[0]->cmdgSave()); };
        edit(QStringLiteral("CREATE PROCEDURE spLibSave AS\r\nselect 1 as One"));
        // An empty runner puts back the normal way of running the check.
        objedit::Shelly::setRunner({});
        EXPECT_EQ(runs, 1) << "the script was not run after the check";
        EXPECT_TRUE(script->lastPrompt().contains(c.says)) << qPrintable(script->lastPrompt());
        // The check failed, so the procedure was never created.
        EXPECT_EQ(serverText(a, QStringLiteral("spLibSave")), QString());
    }
}

// Run: a selection shows its rows in the library's grid window; without one the text goes through the
// analyzer as it stands. Back returns to the caller with "BACK".
TEST_F(EditorPaneWork, RunShowsASelectionInAGridOrRunsTheText)
{
    qint64 rows = -1;
    QString gridText;
    forms.others["virmont::frmGrid"] = [&](QWidget *w) {
        auto &g = *static_cast<virmont::frmGrid *>(w);
        // The grid's timer step is called directly so that its rows are filled before they are
        // counted.
        g.ucGrids[0]->tmr_Timer();
        rows = g.ucGrids[0]->Model()->rowCount();
        gridText = g.ucGrids[0]->LastSource();
        return 0;
    };
    QString created;
    forms.editor = [&](frmEdit &f) {
        ucEdit *e = f.ucEdits[0];
        e->Text(QStringLiteral("create procedure spLibSave as select 5\r\nselect CustomerID from Customers"));
        QTextCursor c = e->txtPlain()->textCursor();
        // The cursor goes to the end and then back to the start of that line with the anchor kept,
        // so only the last line is selected.
        c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::StartOfLine, QTextCursor::KeepAnchor);
        e->txtPlain()->setTextCursor(c);
        click(e->cmdgRun());
        EXPECT_EQ(serverText(a, QStringLiteral("spLibSave")), QString()) << "only the selection ran";
        c.clearSelection();
        e->txtPlain()->setTextCursor(c);
        // With no selection the whole text runs, and it creates the procedure.
        e->Text(QStringLiteral("create procedure spLibSave as select 5"));
        click(e->cmdgRun());
        created = serverText(a, QStringLiteral("spLibSave"));
        // cmdHelp is the Back button here: the call answers "BACK".
        click(e->findChild<QPushButton *>(QStringLiteral("cmdHelp")));
    };
    EXPECT_EQ(edit(QStringLiteral("-- nothing yet")), QStringLiteral("BACK"));
    EXPECT_GT(rows, 0);
    EXPECT_TRUE(gridText.contains(QStringLiteral("select CustomerID from Customers"), Qt::CaseInsensitive))
        << qPrintable(gridText);
    EXPECT_TRUE(created.contains(QStringLiteral("select 5"))) << qPrintable(created);
}

// Ctrl+T, Ctrl+P and Ctrl+W open the master-detail dialog on the library's lists; the trigger line lists the
// database's triggers; F1 shows the guide; Ctrl+F finds a substring and puts the caret on the chosen line.
TEST_F(EditorPaneWork, CatalogueDialogsGuideAndSearch)
{
    runOnServer(a, QStringLiteral("IF OBJECT_ID('trLibShippers') IS NOT NULL DROP TRIGGER trLibShippers"));
    // A trigger is created so that the trigger list has a known entry.
    runOnServer(a, QStringLiteral("CREATE TRIGGER trLibShippers ON Shippers FOR INSERT AS select 1"));
    QStringList titles, masters;
    forms.others["frmMsDet"] = [&](QWidget *w) {
        auto *d = static_cast<frmMsDet *>(w);
        titles << d->windowTitle();
        masters << d->ucMast->Text();
        if (d->windowTitle() == QLatin1String("LookUp Dialog") && d->ucMast->ListCount() >= 2) {
            d->ucMast->SetStrPos(2);
            d->ucMast_DblClick();
        }
        return 0;
    };
    QString selected;
    qint32 caret = -1;
    forms.editor = [&](frmEdit &f) {
        ucEdit *e = f.ucEdits[0];
        QPlainTextEdit *box = e->txtPlain();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_T, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_W, Qt::ControlModifier);
        runListLine(*e, 3);
        // F1 acts on key release. With no guide file, F1 only shows a message, so the first press
        // opens no dialog.
        QTest::keyRelease(box, Qt::Key_F1);
        EXPECT_TRUE(script->lastPrompt().endsWith(QStringLiteral("/Virmont.txt doesn't exists.")))
            << qPrintable(script->lastPrompt());
        // With the guide copied into the program folder, F1 opens it in a LookUp Dialog. The copy
        // is removed right after.
        QFile::copy(testsupport::binFolder() + QStringLiteral("/Virmont.txt"),
                    testsupport::programFolder() + QStringLiteral("/Virmont.txt"));
        QTest::keyRelease(box, Qt::Key_F1);
        QFile::remove(testsupport::programFolder() + QStringLiteral("/Virmont.txt"));
        script->inputAnswers = {QStringLiteral("orders")};
        QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
        selected = box->textCursor().selectedText();
        caret = e->SelStart();
    };
    edit(QStringLiteral("select * from Orders\r\n-- Заказы 🙂\r\nselect * from Orders o join Customers c"));
    runOnServer(a, QStringLiteral("DROP TRIGGER trLibShippers"));
    // Six dialogs: tables, procedures, views, triggers, the guide and the search. The first F1
    // adds none.
    ASSERT_EQ(titles.size(), 6) << qPrintable(titles.join(QLatin1Char('|')));
    EXPECT_EQ(titles.at(0), QStringLiteral("Show Tables and fields"));
    EXPECT_TRUE(masters.at(0).contains(QStringLiteral("Customers")));
    EXPECT_EQ(titles.at(1), QStringLiteral("Show Procedures and text"));
    EXPECT_EQ(titles.at(2), QStringLiteral("Show Procedures and text"));
    EXPECT_FALSE(masters.at(2).contains(QStringLiteral("\r\nCustomers\r\n"))) << "views only";
    EXPECT_TRUE(masters.at(3).contains(QStringLiteral("trigger on table: Shippers"))) << qPrintable(masters.at(3));
    EXPECT_TRUE(masters.at(3).contains(QStringLiteral("trLibShippers")));
    EXPECT_EQ(titles.at(4), QStringLiteral("LookUp Dialog")) << "the guide";
    EXPECT_TRUE(masters.at(4).contains(QStringLiteral("Editor keys")));
    EXPECT_EQ(titles.at(5), QStringLiteral("LookUp Dialog")) << "the search";
    EXPECT_EQ(selected, QStringLiteral("Orders"));
    EXPECT_EQ(caret, 50) << "on the second line that holds the word";
}

// The save into another database asks for the server and database and saves there; the pane stays on its own.
TEST_F(EditorPaneWork, SaveIntoAnotherDatabase)
{
    QString prompt;
    // The prompt arrives with the pane's database, Sales, already filled in. The handler changes
    // it to master on SAMPLE and confirms.
    forms.others["frmSQLPr"] = [&](QWidget *w) {
        auto *p = static_cast<frmSQLPr *>(w);
        prompt = p->lbltxt[0]->text() + QLatin1Char('|') + p->lbltxt[1]->text() + QLatin1Char('=') + p->txt[1]->text();
        p->txt[0]->setText(QStringLiteral("SAMPLE"));
        p->txt[1]->setText(QStringLiteral("master"));
        p->cmdOk_Click();
        return 1;
    };
    QString server, database;
    forms.editor = [&](frmEdit &f) {
        runListLine(*f.ucEdits[0], 8);
        server = f.ucEdits[0]->uServer;
        database = f.ucEdits[0]->uDB;
    };
    edit(QStringLiteral("CREATE PROCEDURE spLibSave AS\r\nselect 'other' as Where_"));
    EXPECT_EQ(prompt, QStringLiteral("Server:|DataBase:=Sales"));
    EXPECT_EQ(server, QStringLiteral("SAMPLE"));
    EXPECT_EQ(database, QStringLiteral("Sales"));
    EXPECT_EQ(serverText(a, QStringLiteral("spLibSave")), QString()) << "not in the pane's own database";
    // A second action connected to master proves the procedure landed there. It is then dropped
    // there.
    clsAction other;
    ASSERT_FALSE(send(other, QStringLiteral("CONNECT:Initial Catalog=master;Data Source=SAMPLE;")).startsWith("Error"));
    EXPECT_TRUE(serverText(other, QStringLiteral("spLibSave")).contains(QStringLiteral("'other'")));
    runOnServer(other, QStringLiteral("DROP PROCEDURE spLibSave"));
}

// ------------------------------------------------------------------------------------------------ through automate

// The three windows shown on a desktop by automate's stand-in user: the editor's Back button answers "BACK" and
// the next EDITOR comes back with the kept state; the grid runs its statement; the compare compares.
TEST(LibraryWindowsFromAutomate, EditorGridAndCompare)
{
    const QString bin = testsupport::binFolder();
    ASSERT_TRUE(QFileInfo(bin + QStringLiteral("/automate")).isExecutable()) << "build the automate tool first";
    const QString answers = testsupport::writeFile(testsupport::freshFolder(QStringLiteral("answers")) +
                                                       QStringLiteral("/answers.txt"),
                                                   "cmdHelp\n"
                                                   "cmdgRun\n"
                                                   "btn\n");
    // Each input line is "Command", a tab and the command. TALVO_HOME points the tool at this
    // test's program folder, and the run is given 120 seconds.
    const testsupport::ToolRun r = testsupport::runTool(
        QStringLiteral("automate"),
        {QStringLiteral("--offscreen"), QStringLiteral("--answers"), answers, QStringLiteral("Virmont.clsAction")},
        "Command\tCONNECT:Initial Catalog=Sales;Data Source=SAMPLE;\n"
        "Command\tEDITOR:select CompanyName from Customers -- Заказчики\n"
        "Command\tGRID:select CustomerID, CompanyName from Customers\n"
        "Command\tDIFFERS:a = 1\\x02a=1\n"
        "Command\tEDITOR:not shown: the kept state comes back\n",
        {{"TALVO_HOME", ProgramFolder::path().toUtf8().constData()}}, 120);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 5) << qPrintable(r.out + r.err);
    // There is one output line per command. The CONNECT gives a provider string, the first EDITOR
    // answers BACK, and the last EDITOR answers OK with the kept state.
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("Provider="))) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("BACK\t"))) << qPrintable(lines[1]);
    EXPECT_TRUE(lines[2].startsWith(QLatin1String("\t"))) << qPrintable(lines[2]);
    EXPECT_TRUE(lines[3].startsWith(QLatin1String("0\t"))) << qPrintable(lines[3]);
    EXPECT_TRUE(lines[4].startsWith(QLatin1String("OK\t"))) << qPrintable(lines[4]);
    EXPECT_FALSE(r.err.contains(QStringLiteral("automate: no"))) << qPrintable(r.err);
}

// ------------------------------------------------------------------------------------------------ scenes

TEST(LibraryWindowScenes, EditorGridAndCompareAreFilledAndDrawn)
{
    const struct {
        const char *name;
        std::function<bool(QWidget *)> filled;
    } cases[] = {
        {"virmont-editor",
         [](QWidget *w) {
             auto *f = qobject_cast<frmEdit *>(w);
             return f->ucEdits[0]->Text().contains(QStringLiteral("CustomersOf")) &&
                    f->windowTitle().contains(QStringLiteral("      PROCEDURE dbo.CustomersOf @City"));
         }},
        {"virmont-grid", [](QWidget *w) { return qobject_cast<frmGrid *>(w)->ucGrids[0]->Model()->rowCount() > 3; }},
        {"virmont-compare",
         [](QWidget *w) { return qobject_cast<frmSravn *>(w)->windowTitle() == QLatin1String("Comparing text"); }},
    };
    for (const auto &c : cases) {
        // Each scene is built by name and must come with its data already filled in before
        // anything is drawn.
        std::unique_ptr<QWidget> scene(scenes::build(QString::fromLatin1(c.name)));
        ASSERT_TRUE(scene) << c.name;
        modal::setHandler(nullptr);
        EXPECT_TRUE(c.filled(scene.get())) << c.name;
        scene->show();
        QApplication::processEvents();
        const QImage shot = scene->grab().toImage();
        // The colour near the bottom-right corner is taken as the background. Every third pixel in
        // each direction that differs from it counts as drawn.
        const QColor back = shot.pixelColor(shot.width() - 2, shot.height() - 2);
        int drawn = 0;
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                drawn += shot.pixelColor(x, y) != back;
        EXPECT_GT(drawn, 100) << c.name;
    }
}

// Ctrl+Space opens the chooser on the library's lists; the picked name goes in at the caret, the typed letters it
// completes replaced, and the caret after it.
TEST_F(EditorPaneWork, ChooserCompletesAtTheCaret)
{
    int shown = 0;
    QStringList tables;
    forms.others["frmChoose"] = [&](QWidget *w) {
        auto *chooser = static_cast<frmChoose *>(w);
        ++shown;
        w->show();
        QApplication::processEvents();
        // Row 1 of the first list selects which names fill the second list. That second list is
        // 1-based.
        chooser->lst->setCurrentRow(1);
        for (int i = 1; i <= chooser->lst1->ListCount(); ++i)
            tables << chooser->lst1->List(i);
        // Adding 1 turns the 0-based index into a 1-based line, and a missing name gives 0, so
        // nothing is clicked.
        const int at = int(tables.indexOf(QStringLiteral("Shippers"))) + 1;
        if (at > 0)
            listclicks::DoubleClickLine(chooser->lst1, at);
        return 0;
    };
    QString text;
    qint32 caret = -1;
    forms.editor = [&](frmEdit &f) {
        ucEdit *e = f.ucEdits[0];
        QPlainTextEdit *box = e->txtPlain();
        box->setFocus();
        QTextCursor c = box->textCursor();
        c.movePosition(QTextCursor::End);
        box->setTextCursor(c);
        QTest::keyClick(box, Qt::Key_Space, Qt::ControlModifier);
        text = e->Text();
        caret = e->SelStart();
    };
    edit(QStringLiteral("-- Заказы\r\nselect * from Shipp"));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(tables.contains(QStringLiteral("Customers"))) << qPrintable(tables.join(QLatin1Char('|')));
    // "Shipp" before the caret is replaced by "Shippers". On failure, the hex dump shows the exact
    // characters.
    EXPECT_EQ(text, QStringLiteral("-- Заказы\r\nselect * from Shippers")) << text.toUtf8().toHex().constData();
    EXPECT_EQ(caret, int(text.size()));
}

// The list view shows the text under the box on the caret's line; a double click selects that line in the box,
// and a double click on a report line selects the line the report names.
TEST_F(EditorPaneWork, ListViewAndItsJumpBack)
{
    int listLine = 0;
    QString listText, picked, fromReport;
    forms.editor = [&](frmEdit &f) {
        ucEdit *e = f.ucEdits[0];
        QPlainTextEdit *box = e->txtPlain();
        QTextCursor c = box->textCursor();
        // "select 1\r\n" takes 10 characters, so 12 lies on the second line.
        c.setPosition(12); // on the second line
        box->setTextCursor(c);
        click(e->findChild<QPushButton *>(QStringLiteral("cmdView")));
        // The list view opens on the caret's line, given 1-based as 2.
        listLine = e->ucCode()->ListIndex();
        listText = e->ucCode()->Text();
        listclicks::DoubleClickLine(e->ucCode(), 3);
        picked = box->textCursor().selectedText();
        e->ErrorListShown = true;
        e->ucCode()->Text(QStringLiteral("Msg 102, Level 15, State 1, Line 2\r\nIncorrect syntax"));
        listclicks::DoubleClickLine(e->ucCode(), 1);
        fromReport = box->textCursor().selectedText();
        // Ctrl+Tab in the box shows the list view again, on the caret's line.
        e->HideMessageList();
        ASSERT_FALSE(e->ucCode()->isVisible());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_TRUE(e->ucCode()->isVisible());
        EXPECT_EQ(e->ucCode()->ListIndex(), 2);
        EXPECT_EQ(f.ucTab->currentIndex(), 0);
    };
    edit(QStringLiteral("select 1\r\nfrom Заказы\r\nwhere 2 = 2"));
    EXPECT_EQ(listLine, 2);
    EXPECT_TRUE(listText.startsWith(QStringLiteral("select 1\r\nfrom Заказы\r\nwhere 2 = 2"), Qt::CaseInsensitive))
        << qPrintable(listText);
    EXPECT_EQ(picked, QStringLiteral("where 2 = 2"));
    EXPECT_EQ(fromReport, QStringLiteral("from Заказы"));
}
