// The master-detail dialog: its text rules as tables, and the real dialog driven with clicks and keys through
// the modal seam, on plain texts and on the sample server.
#include "controls/listbox/Interaction.h"
#include "controls/ucListBox.h"
#include "platform/data/Ado.h"
#include "sampleserver/core/EmbeddedProvider.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "workbench/dialogs/MsDetText.h"
#include "workbench/dialogs/frmMsDet.h"
#include "workbench/shell/Catalogue.h"
#include "workbench/shell/Profiles.h"
#include "workbench/shell/RURereza.h"
#include "tests/support/SampleServer.h"
#include "platform/ProgramFolder.h"
#include "workbench/tests/fake_wizard.h"
#include "workbench/tests/list_clicks.h"
#include "workbench/tests/shell_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace RURereza;

namespace {

// The 200 blanks push the hidden position, which follows QChar(1), out of sight of the visible
// line in a list row.
const QString Blanks(200, QLatin1Char(' '));
// Item builds one expected entry of LookUpItems: the line, the blanks, QChar(1) and the 1-based
// start of the line in the text. For example, Item("::Procs", 15).
QString Item(const QString &line, int pos)
{
    return line + Blanks + QChar(1) + QString::number(pos);
}

TEST(MsDetText, LookUpItemsListEachMatchingLineOnceWithItsStartPosition)
{
    struct Case {
        const char *name;
        QString text;
        QString word;
        QStringList items;
    };
    // Worked positions: "::Tables\r\n" is 10 characters and "t1\r\n" is 4, so "::Procs" starts at
    // 15. In the third case "::A\r\n" plus "ab::c\r\n" is 12 characters, so "::B" starts at 13.
    // For "::", a head may start at the first or second character but not further in. For other
    // words, any occurrence in any case lists the line once.
    const QList<Case> cases{
        {"section heads", QStringLiteral("::Tables\r\nt1\r\n::Procs\r\np1"), QStringLiteral("::"),
         {Item(QStringLiteral("::Tables"), 1), Item(QStringLiteral("::Procs"), 15)}},
        {"head at character 2", QStringLiteral(" ::A\r\nx"), QStringLiteral("::"), {Item(QStringLiteral(" ::A"), 1)}},
        {"'::' further in is no head, last line included",
         QStringLiteral("::A\r\nab::c\r\n::B\r\nxyz::"), QStringLiteral("::"),
         {Item(QStringLiteral("::A"), 1), Item(QStringLiteral("::B"), 13)}},
        {"word twice on the last line", QStringLiteral("one\r\nfoo and FOO"), QStringLiteral("foo"),
         {Item(QStringLiteral("foo and FOO"), 6)}},
        {"any case, several lines", QStringLiteral("Alpha\r\nbeta\r\nALPHABET"), QStringLiteral("alpha"),
         {Item(QStringLiteral("Alpha"), 1), Item(QStringLiteral("ALPHABET"), 14)}},
        {"no hit", QStringLiteral("abc\r\ndef"), QStringLiteral("zz"), {}},
        {"Cyrillic and emoji", QStringLiteral("::Таблицы 😀\r\nт1"), QStringLiteral("::"),
         {Item(QStringLiteral("::Таблицы 😀"), 1)}},
    };
    for (const Case &c : cases) {
        const QString got = msdet::LookUpItems(c.text, c.word);
        EXPECT_EQ(got, c.items.join(CRLF)) << c.name;
        // Each listed position, turned 0-based, must land on the same first three characters as
        // the item. This also checks that ItemPosition reads back the number after QChar(1).
        for (const QString &item : c.items)
            EXPECT_EQ(c.text.mid(msdet::ItemPosition(item) - 1).left(3), item.left(3)) << c.name;
    }
}

// The text holds 20000 heads, each followed by a 50-character body, then one 100000-character
// tail. Only the item count is asserted. A single line of 100000 colons is one head, so it gives
// exactly one item.
TEST(MsDetText, LookUpOnAHugeTextStaysLinear)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("::head %1\r\n").arg(i) + QString(50, QLatin1Char('x')) + CRLF;
    text += QString(100000, QLatin1Char('y'));
    const QString items = msdet::LookUpItems(text, QStringLiteral("::"));
    EXPECT_EQ(items.count(QChar(1)), 20000);
    EXPECT_TRUE(msdet::LookUpItems(QString(100000, QLatin1Char(':')), QStringLiteral("::")).count(QChar(1)) == 1);
}

TEST(MsDetText, DetailPositionsAndCompareAnswer)
{
    const QStringList lines{QStringLiteral("::Procs"), QStringLiteral("p1"), QStringLiteral("p2")};
    EXPECT_EQ(msdet::DetailPosition(15, lines, 1), 15);
    EXPECT_EQ(msdet::DetailPosition(15, lines, 3), 15 + 7 + 2 + 4);
    const QString text = QStringLiteral("::AB Window 1\r\nbody\r\n::C  Window 2\r\nmore");
    // The expected answer "ABC" joins the codes "AB" and "C" of the two heads.
    EXPECT_EQ(msdet::CompareResult(text, QStringLiteral("1|22|")), QStringLiteral("ABC"));
}

TEST(MsDetText, NamesMatchWholeOrAfterTheOwner)
{
    struct Case {
        QString item;
        QString word;
        bool match;
    };
    // A name matches in any case when it equals the whole item or the part after the owner's dot.
    // Blanks after the dot and a leading "F() " marker are passed over. A prefix of the name does
    // not match, and an owner in the word does not match an item that has no owner.
    const QList<Case> cases{
        {QStringLiteral("dbo.Orders"), QStringLiteral("dbo.Orders"), true},
        {QStringLiteral("dbo.Orders"), QStringLiteral("orders"), true},
        {QStringLiteral("F() dbo.Func1"), QStringLiteral("Func1"), true},
        {QStringLiteral("SCOTT.  EMP"), QStringLiteral("emp"), true},
        {QStringLiteral("dbo.Orders"), QStringLiteral("Order"), false},
        {QStringLiteral("Customers"), QStringLiteral("dbo.Customers"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(msdet::NameMatches(c.item, c.word), c.match) << c.item.toStdString() << " / " << c.word.toStdString();
}

TEST(MsDetText, SelectBuilder)
{
    int asked = 0;
    QString proposal;
    // alias returns an answerer that counts how often it is asked and keeps the last proposal.
    // Capturing answer by value keeps each answerer's reply apart, while asked and proposal are
    // shared.
    auto alias = [&](const QString &answer) {
        return [&, answer](const QString &p) {
            ++asked;
            proposal = p;
            return answer;
        };
    };
    // A single field line without a line break selects every field and never asks for an alias.
    EXPECT_EQ(msdet::MakeSelect(QStringLiteral("dbo.Orders"), QStringLiteral("OrderID,int,4"), false, alias("o")),
              QStringLiteral("Set RowCount 20000\r\nSelect *\r\nFrom dbo.Orders"));
    EXPECT_EQ(asked, 0);
    // Only lines holding a comma give fields, so "nocomma" is left out. The alias is asked once,
    // with "OrdDet" proposed for "OrderDetails".
    EXPECT_EQ(msdet::MakeSelect(QStringLiteral("OrderDetails"),
                                QStringLiteral("OrderID,int,4\r\nQty,smallint,2\r\nnocomma\r\n"), false, alias("od")),
              QStringLiteral("Set RowCount 20000\r\nSelect od.OrderID, od.Qty\r\nFrom OrderDetails od"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(proposal, QStringLiteral("OrdDet"));
    // An empty alias leaves the fields unprefixed. A name with a blank is quoted, but a name
    // already in brackets is kept as given.
    EXPECT_EQ(msdet::MakeSelect(QStringLiteral("Order Lines"), QStringLiteral("A,int,4\r\n"), false, alias("")),
              QStringLiteral("Set RowCount 20000\r\nSelect A\r\nFrom \"Order Lines\""));
    EXPECT_EQ(msdet::MakeSelect(QStringLiteral("[Order Lines]"), QString(), false, alias("")),
              QStringLiteral("Set RowCount 20000\r\nSelect *\r\nFrom [Order Lines]"));
    // The true flag drops the Set RowCount line and adds a RowNum limit instead. "SCOTT.  EMP" is
    // joined to "SCOTT.EMP".
    EXPECT_EQ(msdet::MakeSelect(QStringLiteral("SCOTT.  EMP"), QStringLiteral("ENAME,VARCHAR2,10\r\n"), true, alias("e")),
              QStringLiteral("Select e.ENAME\r\nFrom SCOTT.EMP e\r\nWhere RowNum<1501"));
}

TEST(MsDetText, LinkTargets)
{
    // "$PATH+" is replaced by the given folder and the blank after it is dropped. The tag is
    // matched in any case. An empty target, or a line without the tag, answers empty.
    EXPECT_EQ(msdet::LinkTarget(QStringLiteral("<HREF=$PATH+ \\Help\\a.htm>Help"), QStringLiteral("/opt/t")),
              QStringLiteral("/opt/t\\Help\\a.htm"));
    EXPECT_EQ(msdet::LinkTarget(QStringLiteral("<href=NELGAR: x>go"), QString()), QStringLiteral("NELGAR: x"));
    EXPECT_TRUE(msdet::LinkTarget(QStringLiteral("<HREF=>x"), QString()).isEmpty());
    EXPECT_TRUE(msdet::LinkTarget(QStringLiteral("plain line"), QString()).isEmpty());
}

// Drives the shown dialog: the answer comes back through Display.
class MsDetDialog : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    modal::ScopedScript script;

    // Rows are clicked through the shared list-click helpers, so the list reacts as it does to a
    // real mouse.
    static void clickRow(ucListBox *l, int row) { listclicks::ClickLine(l, row); }
    static void dblClickRow(ucListBox *l, int row) { listclicks::DoubleClickLine(l, row); }
    // Runs Display with the form shown while drive acts on it.
    long display(QString &master, long kod, QString word, const std::function<void(frmMsDet &)> &drive,
                 ado::Connection *cnn = nullptr)
    {
        frmMsDet dlg;
        // onForm captures dlg by reference. It is only used while Display runs, and dlg stays
        // alive for that whole call.
        script->onForm = [&](QWidget *form) {
            form->show();
            QApplication::processEvents();
            drive(dlg);
            return 0;
        };
        return dlg.Display(master, kod, word, cnn);
    }
};

TEST_F(MsDetDialog, LookUpShowsTheSectionAndAnswersItsPosition)
{
    QString text = QStringLiteral("::Tables\r\nt1\r\n::Procs\r\np1");
    QString shown;
    QString title;
    const long r = display(text, 3, QStringLiteral("::"), [&](frmMsDet &d) {
        title = d.windowTitle();
        // Item 1 is "::Tables", so the detail shows the whole text from that line on: four lines.
        EXPECT_EQ(d.ucMast->ListCount(), 2);
        EXPECT_EQ(d.ucDet->ListCount(), 4); // item 1 shows the text from its line on
        clickRow(d.ucMast, 2);
        // After clicking master row 2, the detail holds "::Procs", "p1" and an empty third row.
        shown = d.ucDet->List(1) + QLatin1Char('|') + d.ucDet->List(2) + QLatin1Char('|') + d.ucDet->List(3);
        dblClickRow(d.ucMast, 2);
    });
    EXPECT_EQ(title, QStringLiteral("LookUp Dialog"));
    EXPECT_EQ(shown, QStringLiteral("::Procs|p1|"));
    // Double-clicking master row 2 answers its start position, 15. The text passed in comes back
    // unchanged.
    EXPECT_EQ(r, 15);
    EXPECT_EQ(text, QStringLiteral("::Tables\r\nt1\r\n::Procs\r\np1"));
}

TEST_F(MsDetDialog, DetailDoubleClickAnswersThatLinesPosition)
{
    QString text = QStringLiteral("intro\r\n::Procs\r\np1\r\np22\r\n::End");
    const long r = display(text, 3, QStringLiteral("::"), [&](frmMsDet &d) { dblClickRow(d.ucDet, 3); });
    // Double-clicking detail row 3 answers the start of "p22", and the mid check confirms that the
    // position is 1-based.
    EXPECT_EQ(r, 8 + 9 + 4); // "::Procs" at 8, then "::Procs" and "p1" with their line breaks
    EXPECT_EQ(text.mid(r - 1, 3), QStringLiteral("p22"));
}

TEST_F(MsDetDialog, NoHitShowsNothingAndCancelAnswersZero)
{
    QString text = QStringLiteral("abc\r\ndef");
    bool shown = false;
    // When no line holds the word, Display answers 0 without showing the form, so the steps never
    // run.
    EXPECT_EQ(display(text, 3, QStringLiteral("::"), [&](frmMsDet &) { shown = true; }), 0);
    EXPECT_FALSE(shown);
    text = QStringLiteral("::A\r\nx");
    EXPECT_EQ(display(text, 3, QStringLiteral("::"),
                      [&](frmMsDet &d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); }),
              0);
}

TEST_F(MsDetDialog, CompareNeedsTwoItemsAndAnswersTheirCodes)
{
    QString text = QStringLiteral("body\r\n::AB Window 1\r\nx\r\n::C  Window 2\r\ny");
    // A word starting with QChar(4) turns the select button into Compare. Pressed with fewer than
    // two master rows pocketed, it shows one message and leaves the dialog open. With two rows
    // pocketed, it answers -1 and writes the compare result into the text.
    const long r = display(text, 3, QString(QChar(4)) + QStringLiteral("::"), [&](frmMsDet &d) {
        EXPECT_EQ(d.cmdSelect->text(), QStringLiteral("Compare"));
        EXPECT_TRUE(d.cmdSelect->isVisible());
        QTest::mouseClick(d.cmdSelect, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        d.ucMast->SetPocket(1, true);
        d.ucMast->SetPocket(2, true);
        QTest::mouseClick(d.cmdSelect, Qt::LeftButton);
    });
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Select two items to compare and press button again."));
    EXPECT_EQ(r, -1);
    EXPECT_EQ(text, QStringLiteral("ABC"));
}

TEST_F(MsDetDialog, WholeTextShowsOnlyTheDetailList)
{
    QString text = QStringLiteral("l1\r\nl2\r\nl3\r\nl4\r\nl5");
    bool masterShown = true;
    bool cancelShown = true;
    int current = 0;
    // With the word "+::+", only the detail list is shown, with no master list and no Cancel. The
    // current row starts in the middle of the five lines.
    const long r = display(text, 3, QStringLiteral("+::+"), [&](frmMsDet &d) {
        masterShown = d.ucMast->isVisible();
        cancelShown = d.cmdCancel->isVisible();
        current = d.ucDet->ListIndex();
        dblClickRow(d.ucDet, 1);
        EXPECT_TRUE(d.isVisible()); // no master item: a plain line does not end it
        d.close();
    });
    EXPECT_FALSE(masterShown);
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(current, 2); // 5 / 2 rounds half to even
    EXPECT_EQ(r, 0);
}

TEST_F(MsDetDialog, TheListControlsLookUpOpensThisDialog)
{
    // The list control's lookup service must open this dialog. These steps only read the form, and
    // returning 0 at once closes it.
    PublishControlSettings();
    QString title;
    QString shown;
    script->onForm = [&](QWidget *form) {
        title = form->windowTitle();
        // The detail list is found by object name, because the form here is built by the service
        // rather than by the test.
        if (auto *det = form->findChild<ucListBox *>(QStringLiteral("ucDet")))
            shown = det->List(1) + QLatin1Char('|') + det->List(2) + QLatin1Char('|') + det->List(3);
        return 0;
    };
    listbox::Services().showDetail(QStringLiteral("a\r\nb"));
    EXPECT_EQ(title, QStringLiteral("LookUp Dialog"));
    EXPECT_EQ(shown, QStringLiteral("a|b|"));
}

// Modes 1, 2 and 4 on the sample server.
class MsDetSample : public MsDetDialog {
protected:
    void SetUp() override
    {
        MsDetDialog::SetUp();
        folder = testsupport::freshSampleServer();
        ASSERT_FALSE(folder.isEmpty());
        // The factory keeps a copy of the folder, and each connection opened through it gets an
        // embedded provider on the fresh sample server.
        ado::setProviderFactory([f = folder](const ado::ConnectionParams &, QString *) {
            return makeEmbeddedProvider(f);
        });
        ASSERT_TRUE(conn.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=SAMPLE;Initial Catalog=Sales")))
            << conn.Errors().toStdString();
        ASSERT_TRUE(LoadProfile(QStringLiteral("MSSQL")));
        ProfileKind = QStringLiteral("MSSQL");
    }
    // Clearing the factory stops later tests from reaching this test's sample server.
    void TearDown() override
    {
        conn.Close();
        ado::setProviderFactory(nullptr);
    }
    QString folder;
    ado::Connection conn;
};

TEST_F(MsDetSample, TablesPreselectShowFieldsAndBuildASelect)
{
    GetTableList(QStringLiteral("TABLE"), conn);
    QString tables = CatalogResult;
    ASSERT_TRUE(tables.contains(QStringLiteral("Orders"))) << tables.toStdString();
    // This answer is consumed by the alias InputBox that MakeSelect opens.
    script->inputAnswers = {QStringLiteral("o")};
    QString fields;
    QString title;
    bool dataShown = false;
    // In mode 1 on the catalogue's table list, the row for "Orders" is preselected and its fields
    // fill the detail. Pocketing the first field and pressing Select puts a query using alias "o"
    // on the clipboard and answers 0.
    const long r = display(tables, 1, QStringLiteral("Orders"), [&](frmMsDet &d) {
        title = d.windowTitle();
        dataShown = d.cmdData->isVisible();
        EXPECT_TRUE(msdet::NameMatches(d.ucMast->List(d.ucMast->ListIndex()), QStringLiteral("Orders")))
            << d.ucMast->List(d.ucMast->ListIndex()).toStdString();
        fields = d.ucDet->Text();
        d.ucDet->SetPocket(1, true);
        QTest::mouseClick(d.cmdSelect, Qt::LeftButton);
    }, &conn);
    EXPECT_EQ(title, QStringLiteral("Show Tables and fields"));
    EXPECT_TRUE(dataShown);
    ASSERT_FALSE(fields.isEmpty());
    // The first field's name is the detail text before its first comma, as in "OrderID,int,4".
    const QString first = fields.left(fields.indexOf(QLatin1Char(',')));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(script->count(QStringLiteral("InputBox")), 1);
    const QString clip = QApplication::clipboard()->text();
    EXPECT_TRUE(clip.startsWith(QStringLiteral("Set RowCount 20000\r\nSelect o.") + first)) << clip.toStdString();
    EXPECT_TRUE(clip.endsWith(QStringLiteral(" o"))) << clip.toStdString();
}

TEST_F(MsDetSample, ProceduresShowAndCopyTheirTextAndTriggersHaveNoParams)
{
    GetProcList(conn);
    QString procs = CatalogResult;
    const QString first = procs.left(procs.indexOf(CRLF));
    ASSERT_FALSE(first.isEmpty());
    QString text;
    bool params = false;
    // In mode 2 the Params button is shown. The grid button copies the procedure's text to the
    // clipboard, tells the user, and answers 1.
    const long r = display(procs, 2, first, [&](frmMsDet &d) {
        params = d.cmdSelect->isVisible();
        text = d.ucDet->Text();
        QTest::mouseClick(d.cmdGrid, Qt::LeftButton);
    }, &conn);
    EXPECT_TRUE(params);
    EXPECT_EQ(r, 1);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Procedure copied into ClipBoard."));
    EXPECT_EQ(QApplication::clipboard()->text(), text);

    QString triggers = QStringLiteral("AFTER INSERT Orders trg_x");
    // In mode 4 the dialog is titled like mode 2 but offers no Params button. Cancel answers 0.
    const long r4 = display(triggers, 4, QString(), [&](frmMsDet &d) {
        params = d.cmdSelect->isVisible();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Show Procedures and text"));
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    }, &conn);
    EXPECT_FALSE(params);
    EXPECT_EQ(r4, 0);
}

TEST_F(MsDetSample, ParamsPutsTheCallOfTheProcedureOnTheClipboard)
{
    GetProcList(conn);
    QString procs = CatalogResult;
    // Presetting the clipboard makes a Params press that writes nothing fail the startsWith check.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    const long r = display(procs, 2, QStringLiteral("spCustomerOrders"), [&](frmMsDet &d) {
        QTest::mouseClick(d.cmdSelect, Qt::LeftButton);
    }, &conn);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Select placed into ClipBoard."));
    const QString call = QApplication::clipboard()->text();
    EXPECT_TRUE(call.startsWith(QStringLiteral("Exec "))) << call.toStdString();
    for (const char *part : {"spCustomerOrders", "@CustomerID", "@FromDate", "@ToDate"})
        EXPECT_TRUE(call.contains(QLatin1String(part))) << part << ": " << call.toStdString();
    // The whole call must sit on one line.
    EXPECT_FALSE(call.contains(CRLF));
}

// The grid button and the data button each run a script through the wizard object. Each run sends
// its parameters, then runs between Connect Set and Connect Reset on the dialog's connection. The
// grid run sends server, database, an empty field and the table. The data run also sends the
// profile. LangObj is cleared afterwards so later tests do not reach this local wizard.
TEST_F(MsDetSample, MoreAndDataRunTheirScriptsOnTheLentConnection)
{
    FakeWizard wizard;
    FakeWizard::calls.clear();
    // The "/lv" answer to GetParams is the folder under which the grid script's path is built.
    FakeWizard::answers = {{QStringLiteral("GetParams:"), QStringLiteral("/lv")}};
    LangObj = &wizard;
    CurServer = QStringLiteral("SAMPLE");
    CurDatabase = QStringLiteral("Sales");
    GetTableList(QStringLiteral("TABLE"), conn);
    QString tables = CatalogResult;
    bool open = false;
    display(tables, 1, QStringLiteral("Orders"), [&](frmMsDet &d) {
        QTest::mouseClick(d.cmdGrid, Qt::LeftButton);
        QTest::mouseClick(d.cmdData, Qt::LeftButton);
        open = d.isVisible();
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    }, &conn);
    LangObj = nullptr;
    EXPECT_TRUE(open) << "the scripts leave the dialog open";
    const QString sep(QChar(2));
    // Only the connect and run calls are compared, so other wizard calls do not affect the check.
    const QStringList runs = FakeWizard::calls.filter(QRegularExpression(QStringLiteral("^(Connect|Command (PutParams|RUN):)")));
    EXPECT_EQ(runs, (QStringList{
                        QStringLiteral("Command PutParams:SAMPLE") + sep + QStringLiteral("Sales") + sep + sep + QStringLiteral("Orders"),
                        QStringLiteral("Connect Set:"),
                        QStringLiteral("Command RUN:/lv/WorkShop/DBsProc/TblKeys.txt"),
                        QStringLiteral("Connect Reset:"),
                        QStringLiteral("Command PutParams:SAMPLE") + sep + QStringLiteral("Sales") + sep + QStringLiteral("Orders") + sep + QStringLiteral("MSSQL"),
                        QStringLiteral("Connect Set:"),
                        QStringLiteral("Command RUN:") + ProgramFolder::file(QStringLiteral("\\Settings\\ShowGrid.kvz")),
                        QStringLiteral("Connect Reset:"),
                    }));
    EXPECT_TRUE(FakeWizard::lentConnection);
}

} // namespace

#include "moc_fake_wizard.cpp"

// ------------------------------------------------------------------------------------------------ library variant

namespace {

TEST(MsDetLibText, ParamsSelectsAndSections)
{
    const QString CRLF = QStringLiteral("\r\n");
    // The lines between CREATE PROCEDURE and AS become the parameters. Each is framed by blanks
    // and ends with CRLF, and one more CRLF closes the list.
    EXPECT_EQ(msdet::LibParams({"CREATE PROCEDURE P1", "@a int,", "@b int", "AS", "select 1"}),
              " @a int, " + CRLF + " @b int " + CRLF + CRLF);
    EXPECT_EQ(msdet::LibParams({"select 1"}), QStringLiteral("Exec ")) << "no PROCEDURE: Exec alone, unchanged";
    EXPECT_EQ(msdet::LibParams({"/* CREATE PROCEDURE X", "*/", "create procedure P2 -- the key", "@x int -- one",
                                "/* @y int */ @z int", "as"}),
              " @x int " + CRLF + "  @z int " + CRLF + CRLF)
        << "comments are not collected";
    // When the name and AS share one line, no parameter lines are collected and the result is
    // empty.
    EXPECT_EQ(msdet::LibParams({"create procedure P3 /* a */ @y int AS", "x"}), QString()) << "name and AS on one line";

    // Each answerer hands out its answers in order, then empty strings once they run out.
    const auto alias = [](QStringList answers) {
        return [answers](const QString &) mutable { return answers.isEmpty() ? QString() : answers.takeFirst(); };
    };
    const QString two = QStringLiteral("F1,int,4\r\nF2,varchar,10\r\n");
    // These row queries use a 1500-row limit. An alias that is not one plain word, such as one
    // with ";" or a blank, is asked again. Brackets and quotes inside a name are doubled within
    // the added brackets or quotes. Field rows with nothing before the comma, or with no comma,
    // are left out.
    const struct {
        const char *name;
        QString item, fields;
        bool oracle;
        QStringList answers;
        QString sql;
    } cases[] = {
        {"fields and alias", "Orders", two, false, {"t"},
         "Set RowCount 1500\r\nSelect t.F1, t.F2\r\nFrom Orders t"},
        {"no selection", "Orders", "F1,int,4", false, {"never asked"}, "Set RowCount 1500\r\nSelect *\r\nFrom Orders"},
        {"Oracle without alias", "Orders", "F1,int,4", true, {}, "\r\nSelect *\r\nFrom Orders where RowNum<=1500"},
        {"Oracle with alias", "Orders", two, true, {"o"}, "\r\nSelect o.F1, o.F2\r\nFrom Orders o"},
        {"alias refused", "Orders", two, false, {""}, "Set RowCount 1500\r\nSelect F1, F2\r\nFrom Orders"},
        {"no alias asked again", "Orders", two, false, {"t; drop table x", "a b", "ok_1"},
         "Set RowCount 1500\r\nSelect ok_1.F1, ok_1.F2\r\nFrom Orders ok_1"},
        {"blank in the name", "Order Details", "x", false, {}, "Set RowCount 1500\r\nSelect *\r\nFrom [Order Details]"},
        {"bracket in the name", "a] ; drop table t; --", "x", false, {},
         "Set RowCount 1500\r\nSelect *\r\nFrom [a]] ; drop table t; --]"},
        {"Oracle quote in the name", "a\" b", "x", true, {}, "\r\nSelect *\r\nFrom \"a\"\" b\" where RowNum<=1500"},
        {"dots fixed", "dbo.  Orders", "x", false, {}, "Set RowCount 1500\r\nSelect *\r\nFrom dbo.Orders"},
        {"rows without a field name left out", "T", ",x\r\nnone\r\nF,int,4\r\n", false, {""},
         "Set RowCount 1500\r\nSelect F\r\nFrom T"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(msdet::LibSelect(c.item, c.fields, c.oracle, QStringLiteral("o"), alias(c.answers)), c.sql) << c.name;
    // DropFirstLine removes everything up to and including the first CRLF. A text without one
    // comes back unchanged.
    EXPECT_EQ(msdet::DropFirstLine(QStringLiteral("a\r\nb\r\nc")), QStringLiteral("b\r\nc"));
    EXPECT_EQ(msdet::DropFirstLine(QStringLiteral("abc")), QStringLiteral("abc"));

    // SectionText gives the lines after the head up to the next "::" head, each ending with CRLF.
    // A head on its own gives an empty string.
    EXPECT_EQ(msdet::SectionText({"::B", "b1", "b2", "::C", "c1"}), "b1" + CRLF + "b2" + CRLF);
    EXPECT_EQ(msdet::SectionText({"::C", "c1"}), "c1" + CRLF);
    EXPECT_EQ(msdet::SectionText({"::C"}), QString());
}

// The library's variant on texts and on readers that stand for the catalogue.
class MsDetLibrary : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    modal::ScopedScript script;
    // Both readers append each name they are asked for, so tests can check which row was read and
    // in what order.
    QStringList read; // names the readers were asked for
    QString failWith; // a reader failure, as a dropped connection gives

    static void clickRow(ucListBox *l, int row) { listclicks::ClickLine(l, row); }
    static void dblClickRow(ucListBox *l, int row) { listclicks::DoubleClickLine(l, row); }

    MsDetReaders readers()
    {
        MsDetReaders r;
        // The name arrives by non-const reference, and a set failWith turns every read into an
        // error with an empty result.
        r.procSource = [this](QString &name, QString *error) {
            read << name;
            if (!failWith.isEmpty()) {
                *error = failWith;
                return QString();
            }
            return QStringLiteral("CREATE PROCEDURE %1\r\n@a int,\r\n@b int\r\nAS\r\nselect @a").arg(name);
        };
        r.tableFields = [this](QString &name, QString *error) {
            read << name;
            if (!failWith.isEmpty()) {
                *error = failWith;
                return QString();
            }
            return QStringLiteral("F1,int,4\r\nF2,varchar,10\r\n");
        };
        // The alias proposed is the table's first letter in lower case.
        r.alias = [](const QString &table) { return table.left(1).toLower(); };
        return r;
    }

    long display(QString &master, long kod, QString &word, bool ora, long nStr,
                 const std::function<void(frmMsDet &)> &drive)
    {
        // This is the library variant: catalogue reads go through the readers instead of a
        // connection.
        frmMsDet dlg(nullptr, MsDetBuild::Library, readers());
        script->onForm = [&](QWidget *form) {
            form->show();
            QApplication::processEvents();
            drive(dlg);
            return 0;
        };
        return dlg.Display(master, kod, word, ora, nStr);
    }
};

TEST_F(MsDetLibrary, LookUpModesAnswerPositionsAndSections)
{
    const QString text = QStringLiteral("::A\r\na1\r\n::B\r\nb1\r\nb2\r\n::C\r\nc1");
    QString master = text;
    QString word = QStringLiteral("::");
    QString caption;
    const long pos = display(master, 3, word, false, 0, [&](frmMsDet &d) {
        caption = d.cmdSelect->text();
        EXPECT_EQ(d.ucMast->ListCount(), 3);
        EXPECT_TRUE(d.cmdData->isHidden());
        clickRow(d.ucMast, 2);
        dblClickRow(d.ucDet, 3);
    });
    // "::A\r\n" (5) plus "a1\r\n" (4) puts "::B" at 10. Adding "::B\r\n" (5) and "b1\r\n" (4)
    // gives 19 for b2.
    EXPECT_EQ(pos, 10 + 3 + 2 + 2 + 2) << "master row plus the first two detail lines' lengths plus 4";
    EXPECT_EQ(caption, QStringLiteral(" Max"));
    EXPECT_EQ(master, text);

    // Mode 5: the section under the chosen title, and the row's number.
    master = text;
    word = QStringLiteral("::");
    // Mode 5 answers the double-clicked title's row number and replaces master with that section's
    // text.
    const long row = display(master, 5, word, false, 0, [&](frmMsDet &d) { dblClickRow(d.ucMast, 2); });
    EXPECT_EQ(row, 2);
    EXPECT_EQ(master, QStringLiteral("b1\r\nb2\r\n"));

    // " Max" and " Min" toggle the lists' sizes; Close answers 0.
    master = text;
    word = QStringLiteral("::");
    int detTop = 0;
    // The first press makes the detail list's top 6000 twips and switches the caption to " Min".
    // The second press restores 2910 twips and " Max".
    EXPECT_EQ(display(master, 3, word, false, 0,
                      [&](frmMsDet &d) {
                          QTest::mouseClick(d.cmdSelect, Qt::LeftButton);
                          detTop = d.ucDet->y();
                          EXPECT_EQ(d.cmdSelect->text(), QStringLiteral(" Min"));
                          QTest::mouseClick(d.cmdSelect, Qt::LeftButton);
                          EXPECT_EQ(d.cmdSelect->text(), QStringLiteral(" Max"));
                          EXPECT_EQ(d.ucDet->y(), forms::TwipsToPixels(2910));
                          QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
                      }),
              0);
    EXPECT_EQ(detTop, forms::TwipsToPixels(6000));

    // No line holds the word: no dialog.
    word = QStringLiteral("zzz");
    bool shown = false;
    EXPECT_EQ(display(master, 3, word, false, 0, [&](frmMsDet &) { shown = true; }), 0);
    EXPECT_FALSE(shown);
}

TEST_F(MsDetLibrary, ProceduresCopyParamsAndTheirText)
{
    QString master = QStringLiteral("dbo.P1\r\nP2\r\n");
    QString word = QStringLiteral("p2");
    QString detail;
    bool paramsShown = false;
    // "p2" preselects row "P2" in any case, and that row is read first. Params puts the parameter
    // lines of its source on the clipboard and answers 0.
    const long r = display(master, 2, word, false, 0, [&](frmMsDet &d) {
        detail = d.ucDet->Text();
        paramsShown = d.cmdSelect->isVisible() && d.cmdSelect->text() == QLatin1String("Params");
        QTest::mouseClick(d.cmdSelect, Qt::LeftButton);
    });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(paramsShown);
    EXPECT_EQ(read.first(), QStringLiteral("P2")) << "the preselected row is read";
    EXPECT_TRUE(detail.startsWith(QStringLiteral("CREATE PROCEDURE P2")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(" @a int, \r\n @b int \r\n\r\n"));
    EXPECT_EQ(master, QStringLiteral("dbo.P1\r\nP2")) << "the trailing line break is dropped";

    // Mode 4 copies a text but offers no Params; the name is the row's last word.
    master = QStringLiteral("trigger on Orders trOrders");
    word.clear();
    read.clear();
    // Mode 4 reads the name from the row's last word. The grid button copies the read text and
    // answers 1.
    const long copied = display(master, 4, word, false, 0, [&](frmMsDet &d) {
        EXPECT_FALSE(d.cmdSelect->isVisible());
        QTest::mouseClick(d.cmdGrid, Qt::LeftButton);
    });
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(read.last(), QStringLiteral("trOrders"));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("CREATE PROCEDURE trOrders")));

    // nStr in mode 2: the detail line, whatever closed the dialog.
    master = QStringLiteral("P1");
    word = QStringLiteral("P1");
    // A non-zero nStr in mode 2 is answered even when Cancel closes the dialog.
    EXPECT_EQ(display(master, 2, word, false, 3, [&](frmMsDet &d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); }),
              3);

    // Mode 6: both texts, no buttons.
    master = QStringLiteral("A");
    word = QStringLiteral("B");
    // Mode 6 reads master and word as two procedure names and shows their texts side by side.
    // There is no Cancel, so reject closes the dialog.
    display(master, 6, word, true, 0, [&](frmMsDet &d) {
        EXPECT_TRUE(d.ucMast->Text().startsWith(QStringLiteral("CREATE PROCEDURE A")));
        EXPECT_TRUE(d.ucDet->Text().startsWith(QStringLiteral("CREATE PROCEDURE B")));
        EXPECT_FALSE(d.cmdCancel->isVisible());
        d.reject();
    });
}

TEST_F(MsDetLibrary, TablesSelectFilterAndADroppedConnection)
{
    QString master = QStringLiteral("Customers\r\nOrders\r\nOrder Details");
    QString word = QStringLiteral("Orders");
    // Rows are 1-based, so "Orders" is preselected as row 2. The grid button stays hidden in this
    // variant.
    const long r = display(master, 1, word, false, 0, [&](frmMsDet &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Show Tables and fields"));
        EXPECT_EQ(d.ucMast->ListIndex(), 2);
        EXPECT_FALSE(d.cmdGrid->isVisible()) << "the grid window comes with the library's windows";
        QTest::mouseClick(d.cmdSelect, Qt::LeftButton);
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Select *\r\nFrom Orders"))
        << "no field chosen: every field, no alias asked, the row-limit line dropped";
    EXPECT_EQ(script->count(QStringLiteral("InputBox")), 0);

    // The filter mode answers the chosen master rows.
    master = QStringLiteral("Customers\r\nOrders");
    // The word QChar(1) followed by "Filtr" turns mode 1 into a chooser. OK answers 1 and writes
    // the chosen row's name into word. Close answers 0 and leaves word empty.
    word = QString(QChar(1)) + QStringLiteral("Filtr");
    QString title;
    const long f = display(master, 1, word, false, 0, [&](frmMsDet &d) {
        title = d.windowTitle();
        EXPECT_EQ(d.cmdSelect->text(), QStringLiteral(" OK"));
        clickRow(d.ucMast, 2);
        QTest::mouseClick(d.cmdSelect, Qt::LeftButton);
    });
    EXPECT_EQ(f, 1);
    EXPECT_EQ(title, QStringLiteral("Select Items and press OK button."));
    EXPECT_EQ(word, QStringLiteral("Orders"));
    word = QString(QChar(1)) + QStringLiteral("Filtr");
    EXPECT_EQ(display(master, 1, word, false, 0, [&](frmMsDet &d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); }), 0);
    EXPECT_EQ(word, QString()) << "Close leaves the word cleared";

    // A dropped connection: the detail says why, and the dialog goes on working.
    failWith = QStringLiteral("Communication link failure");
    master = QStringLiteral("Customers\r\nOrders");
    word = QStringLiteral("Customers");
    QString shownError;
    EXPECT_EQ(display(master, 1, word, false, 0,
                      [&](frmMsDet &d) {
                          shownError = d.ucDet->Text();
                          dblClickRow(d.ucMast, 2);
                          EXPECT_EQ(d.ucMast->ListIndex(), 2);
                          QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
                      }),
              0);
    EXPECT_TRUE(shownError.startsWith(QStringLiteral("Error: Communication link failure"))) << shownError.toStdString();
}

} // namespace
