// The text viewer: its rules as tables, then the pane for real on the sample server under the offscreen platform.
#include "workbench/tests/shell_test_support.h"

#include "controls/ucListBox.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "workbench/dialogs/frmChoose.h"
#include "workbench/explorer/ViewTxtRules.h"
#include "workbench/explorer/ucViewTxt.h"
#include "workbench/frmContainer.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using namespace viewtxt;

namespace {

// CutRequest drops a trailing argument list such as "(1)" only from a name without a schema dot:
// "Orders(1)" gives "Orders", while "dbo.Orders(1)" comes back whole. OracleTries lists the names
// to try in order, with the schema upper-cased into the first and the bare name last.
TEST(ViewTxtRules, RequestsAndOracleTries)
{
    EXPECT_EQ(CutRequest(QStringLiteral("Orders(1)")), QStringLiteral("Orders"));
    EXPECT_EQ(CutRequest(QStringLiteral("dbo.Orders(1)")), QStringLiteral("dbo.Orders(1)"));
    EXPECT_EQ(OracleTries(QStringLiteral("MYPROC"), QStringLiteral("scott")),
              (QStringList{QStringLiteral("pf() SCOTT.  MYPROC"), QStringLiteral("pf() MYPROC"), QStringLiteral("pb() MYPROC"), QStringLiteral("MYPROC")}));
}

TEST(ViewTxtRules, FreePanes)
{
    // Entry 0 is empty in every list here and the later entries are the pane's lines; entry 2 is
    // left empty, so this list holds text at 1 and at 3 to 6.
    const QStringList onlyOneAndThreeToSix{QString(), QStringLiteral("a"), QString(), QStringLiteral("c"), QStringLiteral("d"),
                                           QStringLiteral("e"), QStringLiteral("f")};
    // With the second argument true, text at entries 1 and 3 to 6 still leaves the pane free, but
    // text at entry 7 ("g" in the list called seven) does not.
    EXPECT_TRUE(PaneFree(onlyOneAndThreeToSix, true));
    QStringList seven = onlyOneAndThreeToSix;
    seven << QStringLiteral("g");
    EXPECT_FALSE(PaneFree(seven, true));
    EXPECT_TRUE(PaneFree(seven, false)); // panes 2-4 look at lines 2 and 10 only
    // A list holding nothing but the empty entry 0 counts as free.
    EXPECT_TRUE(PaneFree({QString()}, true));
    // Surrounding spaces do not make entry 2 blank: " x " is text, so with false the pane is
    // taken.
    EXPECT_FALSE(PaneFree({QString(), QString(), QStringLiteral(" x ")}, false));
}

TEST(ViewTxtRules, ProjectSettingsLines)
{
    // Each case gives a text and the nelgar, dbquery and filedir results expected. Lines such as
    // "x" are ignored, and the set keyword matches in either case. A nelgar or dbquery value is
    // kept only as a plain relative name: "../../etc/passwd", "/abs/page.nlg" and "a\b.sql" all
    // come back empty. Filedir keeps both Windows and Unix absolute paths, each followed by CR LF,
    // and a value with no line end is dropped.
    struct Case {
        const char *text, *nelgar, *dbquery, *dirs;
    } cases[] = {
        {"x\r\nset nelgar=intro.nlg\r\nset filedir=C:\\A\r\nSET FILEDIR=C:\\B\r\n", "intro.nlg", "", "C:\\A\r\nC:\\B\r\n"},
        {"set nelgar=../../etc/passwd\r\nset dbquery=q.sql\r\n", "", "q.sql", ""},
        {"set nelgar=/abs/page.nlg\r\nset dbquery=a\\b.sql\r\n", "", "", ""},
        {"set nelgar=nolineend", "", "", ""},
        {"set filedir=/home/u/work\r\n", "", "", "/home/u/work\r\n"},
    };
    for (const Case &c : cases) {
        const ProjectSettings s = ReadSetLines(QString::fromUtf8(c.text));
        EXPECT_EQ(s.nelgar, QString::fromUtf8(c.nelgar)) << c.text;
        EXPECT_EQ(s.dbquery, QString::fromUtf8(c.dbquery)) << c.text;
        EXPECT_EQ(s.filedirs, QString::fromUtf8(c.dirs)) << c.text;
    }
    // Eleven characters of key plus seventy of name put the CR LF at position 81.
    const QString longName = QStringLiteral("set nelgar=") + QString(70, QLatin1Char('a')) + CRLF;
    EXPECT_TRUE(ReadSetLines(longName).nelgar.isEmpty()); // no CR LF within 60 characters
}

TEST(ViewTxtRules, FollowedLines)
{
    struct Case {
        const char *line;
        Follow::Kind kind;
        const char *text;
    } cases[] = {
        {"see http://example.org/a b", Follow::Web, "http://example.org/a"},
        {"go www.example.org now", Follow::Web, "www.example.org"},
        {"C:\\Temp", Follow::Target, "SET FILEDIR=C:\\Temp"},
        {"/srv/data", Follow::Target, "SET FILEDIR=/srv/data"},
        {"Orders", Follow::Target, "Orders"},
        {"two words", Follow::Nothing, ""},
        {"ab", Follow::Nothing, ""},
        {"Table: Orders", Follow::Nothing, ""},
        {"xy\x04 dbo.Orders", Follow::Target, "dbo.Orders"},
        {"x\x04 dbo.Orders", Follow::Nothing, ""}, // the mark must stand after position 2
        {"<HREF=Customers> text", Follow::Target, "Customers"},
        {"set filedir=/x", Follow::Target, "set filedir=/x"},
    };
    for (const Case &c : cases) {
        const Follow f = FollowLine(QString::fromUtf8(c.line));
        EXPECT_EQ(f.kind, c.kind) << c.line;
        EXPECT_EQ(f.text, QString::fromUtf8(c.text)) << c.line;
    }
}

TEST(ViewTxtRules, Titles)
{
    // ObjectTitle finds the CREATE keyword in either case, even after leading comment text, drops
    // it and keeps the rest. The 200-character case shows the rest is capped at 150.
    EXPECT_EQ(ObjectTitle(QStringLiteral("-- x  CREATE PROCEDURE dbo.p  as")), QStringLiteral("PROCEDURE dbo.p  as"));
    EXPECT_EQ(ObjectTitle(QStringLiteral("create view v as select 1")), QStringLiteral("view v as select 1"));
    EXPECT_EQ(ObjectTitle(QString(200, QLatin1Char('z'))).size(), 150);
    QStringList lines{QString()};
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("l%1").arg(i);
    // PaneTitle skips entry 0 and joins the following lines with two spaces after each; of l1 to
    // l12, only the first eight appear.
    EXPECT_EQ(PaneTitle(lines), QStringLiteral("l1  l2  l3  l4  l5  l6  l7  l8  "));
    EXPECT_EQ(PaneTitle({QString(), QStringLiteral("only\tline")}), QString()); // the last line is left out
}

TEST(ViewTxtRules, Layout)
{
    // LayoutPanes takes the host width and height, one on/off flag per pane, and whether the panes
    // sit side by side. Stacked in 8000 by 6000, two panes are each 2555 high, the second starts
    // at 3005, both are 270 narrower than the host, and panes switched off are marked not visible.
    const Layout stacked = LayoutPanes(8000, 6000, {true, true, false, false, false}, false);
    EXPECT_DOUBLE_EQ(stacked.panes[0].height, 2555);
    EXPECT_DOUBLE_EQ(stacked.panes[1].top, 3005);
    EXPECT_DOUBLE_EQ(stacked.panes[1].width, 8000 - 270);
    EXPECT_FALSE(stacked.panes[2].visible);
    // A host smaller than 7000 by 5000 is raised to that size, and cmdQLeft is placed from the
    // raised width at 6450.
    const Layout small = LayoutPanes(3000, 2000, {true, false, false, false, false}, false);
    EXPECT_EQ(small.W, 7000);
    EXPECT_EQ(small.H, 5000);
    EXPECT_DOUBLE_EQ(small.cmdQLeft, 6450);
    // Side by side, the three panes switched on share the width evenly, each 10000/3 - 20 ≈
    // 3313.33 wide. The first starts at 40, the others follow 30 apart, and all are 6000 - 830 =
    // 5170 high. Panes switched off take no slot, so index 4 follows index 2 directly.
    const Layout tiled = LayoutPanes(10270, 6000, {true, false, true, false, true}, true);
    EXPECT_NEAR(tiled.panes[0].width, 10000.0 / 3 - 20, 0.01);
    EXPECT_DOUBLE_EQ(tiled.panes[2].left, 40 + tiled.panes[0].width + 30);
    EXPECT_DOUBLE_EQ(tiled.panes[4].left, tiled.panes[2].left + tiled.panes[0].width + 30);
    EXPECT_DOUBLE_EQ(tiled.panes[4].height, 6000 - 830);
}

// Each test gets a fresh viewer inside a container of 10000 by 8000, with the MSSQL profile loaded
// for server SAMPLE and database Sales. Its three outward actions are recorded into files,
// explored and web instead of being carried out.
class Viewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        RURereza::ResetSharedState();
        RURereza::LoadProfile(QStringLiteral("MSSQL"));
        RURereza::ProfileKind = QStringLiteral("MSSQL");
        RURereza::CurServer = QStringLiteral("SAMPLE");
        RURereza::CurDatabase = QStringLiteral("Sales");
        RURereza::ConnectString = RURereza::GetProfileItem(QStringLiteral("Connect"), QStringLiteral("Initial Catalog=Sales;Data Source=SAMPLE;"));
        // The actions are given in the order files, explorer, web: a SET FILEDIR target reaches
        // the first, a plain object name the second, and an address the third, as the
        // followed-lines test checks.
        ucViewTxt::setActions({[this](const QString &t) { files << t; }, [this](const QString &t) { explored << t; },
                               [this](const QString &t) { web << t; }});
        host.mLngID = 8;
        v = new ucViewTxt;
        host.AddControl(v, QStringLiteral("uc"));
        v->show();
        host.show();
        host.setWidth(10000);
        host.setHeight(8000);
    }
    // The recorders capture this fixture, so they are cleared before it goes away and no later
    // viewer calls into freed lists.
    void TearDown() override { ucViewTxt::setActions({}); }
    // OpenText only arms the timer, as the check shows; calling the handler directly serves the
    // request at once without running the event loop.
    void request(const QString &text)
    {
        QString t = text;
        v->OpenText(t);
        EXPECT_TRUE(v->tmr->isActive());
        v->tmr_Timer();
    }
    // Declared first, the modal script is in place before the container and viewer are built and
    // outlives them.
    modal::ScopedScript script;
    frmContainer host;
    ucViewTxt *v = nullptr;
    QStringList files, explored, web;
};

TEST_F(Viewer, ObjectRequestsFillTheFirstFreePaneAndSwitchItOn)
{
    // Start takes up the pending parameter and connects, since a connect string is set. The first
    // timer tick then loads the procedure into index 0, with a PROCEDURE title as the tooltip.
    RURereza::PendingParam = QStringLiteral("spGetCustomer(1)");
    v->Start();
    ASSERT_TRUE(v->mHasConn);
    v->tmr_Timer();
    EXPECT_TRUE(v->uc[0]->Text().contains(QStringLiteral("spGetCustomer")));
    EXPECT_TRUE(v->chk[0]->toolTip().startsWith(QStringLiteral("PROCEDURE"), Qt::CaseInsensitive)) << v->chk[0]->toolTip().toStdString();
    // Index 0 is busy, so the next request takes index 1, checks its box (whose text then reads
    // Off) and shows it.
    request(QStringLiteral("spCustomerOrders"));
    EXPECT_TRUE(v->chk[1]->isChecked());
    EXPECT_EQ(v->chk[1]->text(), QStringLiteral("Off"));
    EXPECT_TRUE(v->uc[1]->isVisible());
    EXPECT_TRUE(v->uc[1]->Text().contains(QStringLiteral("spCustomerOrders")));
    // These four requests fill indexes 2, 3 and 4, and the last one lands on index 4 again,
    // replacing spShipOrder, while index 3 keeps spAddOrder.
    for (const char *name : {"spOrderDetails", "spAddOrder", "spShipOrder", "spCancelOrder"})
        request(QString::fromLatin1(name));
    EXPECT_TRUE(v->uc[4]->Text().contains(QStringLiteral("spCancelOrder"))); // pane 5 takes every further one
    EXPECT_TRUE(v->uc[3]->Text().contains(QStringLiteral("spAddOrder")));
    QString one = QStringLiteral("x");
    v->OpenText(one);
    EXPECT_FALSE(v->tmr->isActive()) << "a request of one character starts nothing";
}

TEST_F(Viewer, ClipboardRequestSetsTheProjectFilesAndEmptiesTheClipboard)
{
    // The clipboard request connects to nothing. The nelgar name becomes the help page, the
    // dbquery with a parent folder is refused so QueryFile stays empty, and both filedir lines are
    // kept in order.
    sys::SetClipboardText(QStringLiteral("x\r\nset nelgar=intro.nlg\r\nset dbquery=../x.sql\r\nset filedir=C:\\A\r\nset filedir=C:\\B\r\n"));
    RURereza::PendingParam = QStringLiteral("UseClipBoard");
    v->Start();
    EXPECT_FALSE(v->mHasConn);
    EXPECT_EQ(RURereza::HelpPageFile, QStringLiteral("intro.nlg"));
    EXPECT_TRUE(RURereza::QueryFile.isEmpty());
    EXPECT_EQ(RURereza::FileDirList, QStringLiteral("C:\\A\r\nC:\\B\r\n"));
    EXPECT_EQ(v->uc[0]->List(2).toLower(), QStringLiteral("set nelgar=intro.nlg")); // the SQL view capitalises keywords
    EXPECT_FALSE(sys::ClipboardHasText());
}

TEST_F(Viewer, FollowedLinesGoToTheFilesTheExplorerOrTheBrowserAndDoNotZoom)
{
    sys::SetClipboardText(QStringLiteral("Orders\r\nC:\\Temp\r\ntwo words\r\nsee http://example.org/a b\r\n"));
    RURereza::PendingParam = QStringLiteral("UseClipBoard");
    v->Start();
    // Index 2 is switched on first, so it is laid out beside the others before its geometry is
    // taken.
    v->chk[2]->click();
    const QRect before = v->uc[2]->geometry();
    v->uc[2]->Text(QStringLiteral("Orders\r\nC:\\Temp\r\ntwo words\r\n"));
    // Each line is followed on Ctrl+Enter: Orders reaches the explorer action and the path reaches
    // the files action as a SET FILEDIR line. The double click that comes after a followed line
    // leaves the pane's size alone.
    for (int line : {1, 2}) {
        v->uc[2]->SetStrPos(line);
        emit v->uc[2]->CtrlEnter();
        emit v->uc[2]->DblClick();
        EXPECT_EQ(v->uc[2]->geometry(), before) << line;
    }
    EXPECT_EQ(explored, QStringList{QStringLiteral("Orders")});
    EXPECT_EQ(files, QStringList{QStringLiteral("SET FILEDIR=C:\\Temp")});
    v->uc[2]->SetStrPos(3);
    emit v->uc[2]->CtrlEnter();
    emit v->uc[2]->DblClick(); // nothing followed: the pane is enlarged
    EXPECT_NE(v->uc[2]->geometry(), before);
    EXPECT_FALSE(v->uc[0]->isVisible());
    emit v->uc[2]->DblClick(); // and restored
    EXPECT_EQ(v->uc[2]->geometry(), before);
    EXPECT_TRUE(v->uc[0]->isVisible());
    v->uc[0]->SetStrPos(4);
    emit v->uc[0]->CtrlEnter();
    EXPECT_EQ(web, QStringList{QStringLiteral("http://example.org/a")});
    emit v->uc[0]->Search(QStringLiteral("Customers")); // only a Chr(0) text is acted on
    EXPECT_EQ(explored.size(), 1);
}

TEST_F(Viewer, EscClearsAndSwitchesThePaneOffAndMoreOpensTheChooser)
{
    v->chk[3]->click();
    v->uc[3]->Text(QStringLiteral("a\r\nb\r\n"));
    // Escape asks before clearing; answered yes, the pane is emptied, its box unchecked and the
    // pane hidden.
    script->msgBoxAnswers = {modal::vbYes};
    emit v->uc[3]->EscapeClicked();
    EXPECT_FALSE(v->chk[3]->isChecked());
    EXPECT_FALSE(v->uc[3]->isVisible());
    // Emptied means at most one line, and that line blank.
    EXPECT_EQ(v->uc[3]->ListCount() <= 1 && v->uc[3]->List(1).isEmpty(), true);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Clear TextBox?"));
    bool chooserShown = false;
    // The scripted form show returns 0 at once and notes whether the form was the chooser.
    script->onForm = [&](QWidget *w) {
        chooserShown = qobject_cast<frmChoose *>(w) != nullptr;
        return 0;
    };
    qint32 zero = 0;
    v->ofMenu(zero);
    EXPECT_TRUE(chooserShown);
    // Shrunk to 3000 by 2000, the container is grown back to the viewer's least size of 7000 by
    // 5000, within 15 either way.
    host.setWidth(3000);
    host.setHeight(2000);
    v->Relayout();
    EXPECT_GE(host.Width(), 7000 - 15);
    EXPECT_GE(host.Height(), 5000 - 15);
}

} // namespace
