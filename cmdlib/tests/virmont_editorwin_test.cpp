// The library's editor window behind EDITOR: its saved state and caption, the back action and the restore of
// the next call, the shared connection put back after the grid pane changed database, and the library's build of
// the editor pane (plain text box, pending caret, file save that asks before overwriting).
#include "cmdlib/tests/virmont_test_support.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/frmEdit.h"
#include "cmdlib/frmMenu.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "workbench/grid/ucGrid.h"
#include "workbench/objedit/ucEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace virmont;

namespace {
const QString kSales = QStringLiteral("CONNECT:Initial Catalog=Sales;Data Source=SAMPLE;");

// Opens the pane's operations list through its drop-down and double-clicks the line of that index.
void runListLine(ucEdit &pane, int index)
{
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
    const QString saved = MakeEditorState(2, in);
    EXPECT_TRUE(saved.startsWith(QStringLiteral("27") + C(1) + QStringLiteral("5") + C(1)));
    EditPaneState out[3];
    int pane = 0;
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
    for (const Case &c : cases) {
        EditPaneState s[3];
        EXPECT_EQ(ReadEditorState(c.saved, pane, s), c.restored) << qPrintable(c.saved);
    }
}

TEST(EditorState, Captions)
{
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
    ASSERT_FALSE(send(a, kSales).startsWith(QStringLiteral("Error")));
    QString caption;
    script->onForm = [&](QWidget *w) {
        auto &f = *static_cast<frmEdit *>(w);
        caption = f.windowTitle();
        EXPECT_EQ(f.ucEdits[0]->Text(), QStringLiteral("CREATE VIEW dbo.V1\r\nAS select 1"));
        f.ucEdits[1]->Text(QStringLiteral("second\r\nselect * from Customers"));
        f.ucEdits[1]->SelStart(27); // inside "Customers"
        f.ucTab->setCurrentIndex(1);
        f.ucEdits[2]->Text(QStringLiteral("третий"));
        f.ucEdits[1]->txtPlain()->setFocus();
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
    EXPECT_EQ(send(a, QStringLiteral("EDITOR:fresh text, nothing kept from before")), QStringLiteral("OK"));
    EXPECT_EQ(texts[0], QStringLiteral("fresh text, nothing kept from before"));
}

TEST(EditorWindow, SharedConnectionBackOnItsFirstTextAfterTheGridChangedDatabase)
{
    const QString folder = testsupport::freshFolder(QStringLiteral("caller"));
    testsupport::writeFile(folder + QStringLiteral("/TolmakUp.txt"), "Master SERVER=SAMPLE,DATABASE=master\r\n");
    modal::ScopedScript script;
    clsAction a;
    send(a, QStringLiteral("INIT:") + folder);
    ASSERT_FALSE(send(a, kSales).startsWith(QStringLiteral("Error")));
    const QString first = a.connection()->ConnectionString();
    QString during;
    script->onForm = [&](QWidget *w) {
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
    e.Text(QStringLiteral("one\r\ntwo\nthree"));
    EXPECT_EQ(e.Text(), QStringLiteral("one\r\ntwo\r\nthree"));
    e.SelStart(5);
    EXPECT_EQ(e.SelStart(), 5) << "kept until the box gets the focus";

    const QString dir = testsupport::freshFolder(QStringLiteral("files"));
    const QString path = testsupport::writeFile(dir + QStringLiteral("/q.sql"), "old");
    script->fileAnswers = {path, path};
    script->msgBoxAnswers = {modal::vbNo, modal::vbYes};
    EXPECT_FALSE(e.LibSaveFile()) << "No keeps the file";
    EXPECT_EQ(testsupport::readFile(path), QByteArray("old"));
    EXPECT_TRUE(e.LibSaveFile());
    EXPECT_EQ(testsupport::readFile(path), QByteArray("one\r\ntwo\r\nthree"));
    EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("Do you want overwrite it ?")));

    script->fileAnswers = {dir + QStringLiteral("/missing.sql"), QString()};
    EXPECT_FALSE(e.LibOpenFile());
    EXPECT_FALSE(e.LibOpenFile()) << "cancelled";
    EXPECT_EQ(e.Text(), QStringLiteral("one\r\ntwo\r\nthree"));
    testsupport::writeFile(dir + QStringLiteral("/r.sql"), "select 1\n\nselect 2");
    script->fileAnswers = {dir + QStringLiteral("/r.sql")};
    EXPECT_TRUE(e.LibOpenFile());
    EXPECT_EQ(e.Text(), QStringLiteral("select 1\r\n\r\nselect 2"));
}

TEST(EditorPane, LibraryBuildKeysFontAndLineNumber)
{
    ucEdit e(nullptr, objedit::EditVariant::Library);
    e.Text(QStringLiteral("a1\r\nb2\r\nc3"));
    e.txtNum()->setFocus();
    QTest::keyClicks(e.txtNum(), QStringLiteral("x2y"));
    EXPECT_EQ(e.txtNum()->text(), QStringLiteral("2")) << "digits only";
    QTest::keyClick(e.txtNum(), Qt::Key_Return);
    EXPECT_EQ(e.txtPlain()->textCursor().selectedText(), QStringLiteral("b"));
    EXPECT_EQ(e.SelStart(), 4);
    e.LibGoToLine(99);
    EXPECT_EQ(e.txtPlain()->textCursor().selectedText(), QStringLiteral("c"));

    // Home and End stay the box's own keys.
    QTest::keyClick(e.txtPlain(), Qt::Key_End);
    EXPECT_EQ(e.SelStart(), 10);
    QTest::keyClick(e.txtPlain(), Qt::Key_Home);
    EXPECT_EQ(e.SelStart(), 8);

    QFont f = e.txtPlain()->font();
    f.setPointSize(10);
    e.txtPlain()->setFont(f);
    e.cmdFont_Click();
    EXPECT_EQ(e.txtPlain()->font().pointSize(), 12);
    e.cmdFont_Click();
    EXPECT_EQ(e.txtPlain()->font().pointSize(), 10);
}
