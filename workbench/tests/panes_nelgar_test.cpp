// The help-page pane and its query twin: the page rules as tables, then the panes for real under the offscreen
// platform, with the modal seam answering and the stand-in wizard library recording.
#include "workbench/tests/fake_wizard.h"
#include "workbench/tests/shell_test_support.h"

#include "controls/LvButton.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "tests/support/TestHome.h"
#include "workbench/dialogs/frmSQLPr.h"
#include "workbench/explorer/NelgarPage.h"
#include "workbench/explorer/ucNelgar.h"
#include "workbench/explorer/ucDebug.h"
#include "workbench/frmContainer.h"
#include "workbench/shell/RURereza.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace nelgarpage;

namespace {

QStringList titlesOf(const QList<Topic> &topics)
{
    QStringList t;
    for (const Topic &x : topics)
        t << x.title;
    return t;
}

TEST(NelgarRules, TopicsAreTheLinesHoldingTwoColons)
{
    struct Case {
        const char *page;
        QStringList titles;
        QList<int> positions;
    } cases[] = {
        {":: One\r\ntext\r\n:: Two\r\nmore", {" One", " Two"}, {1, 15}},
        {"a\r\nNote::x\r\nb", {"te::x"}, {4}},                       // mid-line "::" starts a topic
        {"x\r\n:: Last", {" Last"}, {4}},                            // no CR LF after the last line
        {":: a :: b\r\n:: c", {" a :: b", " c"}, {1, 12}},           // two "::" on a line: one entry
        {"::x\r\n:: ok", {" ok"}, {6}},                              // 3 characters or fewer: no entry
        {":: a :: b", {" a :: b"}, {1}},                             // the last line too
        {"", {}, {}},
        {":: Заказы 😀\r\n", {" Заказы 😀"}, {1}},
    };
    for (const Case &c : cases) {
        const QList<Topic> topics = LoadTopics(QString::fromUtf8(c.page));
        EXPECT_EQ(titlesOf(topics), c.titles) << c.page;
        QList<int> pos;
        for (const Topic &t : topics)
            pos << t.pos;
        EXPECT_EQ(pos, c.positions) << c.page;
    }
}

TEST(NelgarRules, HugeAndOddPagesLoadInLinearTime)
{
    QString line(100000, QLatin1Char('x'));
    QString manyColons;
    for (int i = 0; i < 50000; ++i)
        manyColons += QStringLiteral("::");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(LoadTopics(line).size(), 0);
    EXPECT_EQ(LoadTopics(line + QStringLiteral("::") + line).size(), 1);
    EXPECT_EQ(LoadTopics(manyColons).size(), 1);
    EXPECT_EQ(LoadTopics((QStringLiteral(":: t\r\n") + line.left(20) + CRLF).repeated(20000)).size(), 20000);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(NelgarRules, WordLookup)
{
    const QString page = QStringLiteral(":: Intro\r\nsee [dbo] here\r\n[Customers] c\r\n[DBO]\r\n[Orders] o\r\n:: Orders\r\n");
    const QStringList titles{QStringLiteral(" Intro"), QStringLiteral(" Orders")};
    struct Case {
        QString word;
        Lookup::Kind kind;
        int index;
        QString title;
        int pos;
    } cases[] = {
        {PendingWord(QStringLiteral("[dbo.Orders,12]")), Lookup::Add, -1, QStringLiteral("[DBO.ORDERS]"), int(page.indexOf(QLatin1String("[Orders]"))) + 1},
        {QStringLiteral("[dbo.Missing]"), Lookup::Add, -1, QStringLiteral("[DBO.MISSING]"), int(page.indexOf(QLatin1String("[dbo]"))) + 1},
        {QStringLiteral(" orders"), Lookup::Select, 1, {}, 0},
        {QStringLiteral("[customers]"), Lookup::Add, -1, QStringLiteral("[CUSTOMERS]"), int(page.indexOf(QLatin1String("[Customers]"))) + 1},
        {QStringLiteral(":: Intro"), Lookup::Nothing, -1, {}, 0}, // found at the first character: nothing added
        {QStringLiteral("[nowhere]"), Lookup::Nothing, -1, {}, 0},
        {QStringLiteral("[Orders,5]"), Lookup::Add, -1, QStringLiteral("[ORDERS]"), int(page.indexOf(QLatin1String("[Orders]"))) + 1},
    };
    for (const Case &c : cases) {
        const Lookup l = FindWord(page, titles, c.word);
        EXPECT_EQ(l.kind, c.kind) << c.word.toStdString();
        EXPECT_EQ(l.index, c.index) << c.word.toStdString();
        EXPECT_EQ(l.title, c.title) << c.word.toStdString();
        EXPECT_EQ(l.pos, c.pos) << c.word.toStdString();
    }
    EXPECT_EQ(FindWord(QStringLiteral("short"), titles, QStringLiteral("s")).kind, Lookup::Nothing);
    EXPECT_EQ(UnDoubleBrackets(QStringLiteral("[[a]]")), QStringLiteral("[a]"));
}

TEST(NelgarRules, FilterBlanksTheOthersAndAnExactLookupNoLongerFindsThem)
{
    const QStringList titles{QStringLiteral(" Orders"), QStringLiteral(" Order lines"), QStringLiteral(" Customers")};
    const QStringList shown = FilterTitles(titles, QStringLiteral("ord"));
    EXPECT_EQ(shown.mid(0, 2), (QStringList{QStringLiteral("Orders"), QStringLiteral("Order lines")}));
    EXPECT_EQ(shown.at(2), QString(100, QLatin1Char(' ')) + QStringLiteral("Customers"));
    EXPECT_EQ(FindWord(QStringLiteral(":: page text long enough"), shown, QStringLiteral("customers")).kind, Lookup::Nothing);
    EXPECT_EQ(FilterTitles(shown, QString()), (QStringList{QStringLiteral("Orders"), QStringLiteral("Order lines"), QStringLiteral("Customers")}));
}

TEST(NelgarRules, TopicCollectionAndSubstitution)
{
    const QStringList lines{QString(), QStringLiteral(":: Orders"), QStringLiteral("VAR CustId=Customer id"),
                            QStringLiteral("<HREF=x.htm>"), QStringLiteral("CustId and CustIds; (CustId)"),
                            QStringLiteral("VAR NoEquals"), QStringLiteral(":: Next"), QStringLiteral("not taken")};
    const TopicText t = CollectTopic(lines, 2);
    EXPECT_FALSE(t.script);
    EXPECT_EQ(t.labels, QStringLiteral("|Customer id:|"));
    EXPECT_EQ(t.names, QStringLiteral("CustId="));
    EXPECT_EQ(t.text, QStringLiteral("CustId and CustIds; (CustId)") + CRLF);
    EXPECT_EQ(ApplyAnswer(t.text, t.names, QStringLiteral("|Customer id:=42|")), QStringLiteral("42 and CustIds; (42)") + CRLF);
    EXPECT_EQ(ApplyAnswer(t.text, t.names, QStringLiteral("|no value")), t.text);

    const TopicText s = CollectTopic({QString(), QStringLiteral("code{"), QStringLiteral("VAR a=b")}, 1);
    EXPECT_TRUE(s.script);
    EXPECT_EQ(s.text, QStringLiteral("code{") + CRLF + QStringLiteral("VAR a=b") + CRLF);

    const QStringList q{QString(), QStringLiteral("-- header"), QStringLiteral("MAP{Orders"), QStringLiteral("}")};
    const TopicText m = CollectTopic(q, 1, true);
    EXPECT_TRUE(m.map);
    EXPECT_EQ(m.text, QStringLiteral("MAP{Orders") + CRLF + QStringLiteral("}") + CRLF);
    EXPECT_FALSE(CollectTopic(q, 1, false).map);
}

TEST(NelgarRules, ReplaceWholeWord)
{
    struct Case {
        const char *text, *name, *value, *expected;
    } cases[] = {
        {"id=id+ids", "id", "7", "7=7+ids"},
        {"x", "x", "y", "x"},                 // names under 2 characters change nothing
        {"abab", "ab", "abab", "abab"},       // glued to a word character: kept
        {"ab ab", "ab", "ab ab", "ab ab ab ab"}, // the search goes on after the inserted value
        {"Ab ab", "ab", "1", "Ab 1"},         // case-sensitive
        {"_ab_", "ab", "1", "_1_"},           // "_" is a boundary
        {"ыabы", "ab", "1", "ы1ы"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceWholeWord(QString::fromUtf8(c.text), QString::fromUtf8(c.name), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.expected)) << c.text;
    const QString big = QStringLiteral("ab ").repeated(100000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ReplaceWholeWord(big, QStringLiteral("ab"), QStringLiteral("cd")), QStringLiteral("cd ").repeated(100000));
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(NelgarRules, ObjectListCut)
{
    struct Case {
        const char *line, *name;
    } cases[] = {
        {"PROCEDURE: dbo.MyProc, 12", "DBO.MYPROC"},
        {"Tab1 (x) Orders Extra", "ORDERS"},
        {"  dbo.  Orders\tx", "DBO.ORDERS"},
        {"'dbo'.'Orders'", "DBO.ORDERS"},
        {"FUNCTION: fnX", "FNX"},
        {"Table: Orders", "TABLE"},
        {"   ", ""},
        {"a b", "A B"}, // a blank at position 2 does not cut
    };
    for (const Case &c : cases)
        EXPECT_EQ(ObjectNameOfLine(QString::fromUtf8(c.line)), QString::fromUtf8(c.name)) << c.line;
}

TEST(NelgarRules, GetFileReadsAReferenceForItsDatabaseOnly)
{
    struct Case {
        const char *text, *database, *file;
    } cases[] = {
        {"DATABASE=Sales,File=sales.nlg", "Sales", "sales.nlg"},
        {"DATABASE=Sales,File=sales.nlg", "sales", ""},
        {"DATABASE=Sales\r\nFile=sales.nlg", "Sales", ""},
        {"File=sales.nlg", "Any", "sales.nlg"},
        {"file= a b.nlg \r\nrest", "", "a b.nlg"},
        {"DATABASE= Sales ,Help=x", "Sales", ""},
        {"", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetFile(QString::fromUtf8(c.text), QString::fromUtf8(c.database)), QString::fromUtf8(c.file)) << c.text;
}

TEST(NelgarRules, LinksAndTheirTargets)
{
    struct Case {
        const char *line, *server;
        Link::Kind kind;
        const char *target;
    } cases[] = {
        {"<HREF=$PATH+/Docs/a.htm>", "", Link::Open, "/p/Docs/a.htm"},
        {"<href=$path + /a.htm>", "", Link::Open, "/p/a.htm"},
        {"<HREF=NELGAR:Common.nlg>", "SRV", Link::Nelgar, "Common.nlg,SRV,Sales"},
        {"<HREF=NELGAR:Common.nlg>", "", Link::Nelgar, "Common.nlg"},
        {"<HREF=NELGAR:x.nlg; rm -rf ~>", "", Link::Nelgar, "x.nlg; rm -rf ~"},
        {"<HREF=tool.EXE /a $(id)>", "", Link::Program, "tool.EXE /a $(id)"},
        {"<HREF=>", "", Link::None, ""},   // ">" must stand after the 7th character
        {"text", "", Link::None, ""},
    };
    for (const Case &c : cases) {
        const Link l = ParseLink(QString::fromUtf8(c.line), QStringLiteral("/p"), QString::fromUtf8(c.server), QStringLiteral("Sales"));
        EXPECT_EQ(l.kind, c.kind) << c.line;
        EXPECT_EQ(l.target, QString::fromUtf8(c.target)) << c.line;
    }
}

TEST(NelgarRules, EditScriptAndItsAnswers)
{
    const QString script = EditScript(QStringLiteral("/w/a\"b.nlg"));
    EXPECT_TRUE(script.contains(QStringLiteral("str=ReadFile(\"/w/a\"\"b.nlg\")")));
    EXPECT_TRUE(script.contains(QStringLiteral("putparams(str)")));
    EXPECT_TRUE(script.startsWith(QStringLiteral("CODE{") + CRLF));
    for (const char *no : {"", "Cancel", "OK", "Error: disk full"})
        EXPECT_FALSE(IsEditedText(QString::fromLatin1(no))) << no;
    EXPECT_TRUE(IsEditedText(QStringLiteral(":: new")));
}

QStringList shownTree(const TopicTree &t)
{
    QStringList out;
    for (const QString &e : t.entries)
        out << e.left(e.indexOf(QStringLiteral("   "))).trimmed();
    return out;
}

TEST(NelgarRules, ViewerTreeLevelsTitlesAndFilter)
{
    const QString page = QStringLiteral("::A1\r\nx\r\n:::B1\r\n:::C1 [Key]\r\n::D1\r\n");
    EXPECT_EQ(shownTree(LoadTopicTree(page, QString())), (QStringList{QStringLiteral("+A1"), QStringLiteral("++B1"), QStringLiteral("++C1"), QStringLiteral("+D1")}));
    EXPECT_EQ(shownTree(LoadTopicTree(QStringLiteral("::E1\r\n::F1\r\n"), QString())), (QStringList{QStringLiteral("E1"), QStringLiteral("+F1")}));
    EXPECT_EQ(shownTree(LoadTopicTree(page, QStringLiteral("b1"))), QStringList{QStringLiteral("B1")});
    const TopicTree t = LoadTopicTree(page, QString());
    EXPECT_TRUE(t.entries.at(2).endsWith(QStringLiteral("[Key]  ") + QString::number(page.indexOf(QLatin1String(":::C")) + 1)));
    EXPECT_EQ(TreeEntryPos(t.entries.at(0)), 1);
    const TopicTree titled = LoadTopicTree(QStringLiteral("x ::TITLE=no\r\n::title=Sales help\r\n::x\r\n/@1,\r\n"), QString());
    EXPECT_TRUE(titled.entries.isEmpty()); // "::x" is under 4 characters, the first line does not begin with "::"
    EXPECT_EQ(titled.title, QStringLiteral("Sales help"));
    EXPECT_TRUE(titled.lesson);
}

TEST(NelgarRules, ViewerLinkHistoryBackAndNext)
{
    LinkHistory h;
    int tree = 0, detail = 0;
    bool edge = false;
    EXPECT_FALSE(h.back(tree, detail, edge));
    h.push(1, 10); // before the first link
    h.push(5, 50); // before the second link
    ASSERT_TRUE(h.back(tree, detail, edge));
    EXPECT_EQ(std::pair(tree, detail), std::pair(5, 50));
    EXPECT_FALSE(edge);
    ASSERT_TRUE(h.back(tree, detail, edge));
    EXPECT_EQ(std::pair(tree, detail), std::pair(1, 10));
    EXPECT_TRUE(edge);
    EXPECT_FALSE(h.back(tree, detail, edge));
    ASSERT_TRUE(h.next(tree, detail, edge));
    EXPECT_EQ(std::pair(tree, detail), std::pair(5, 50)); // where the second link was followed
    EXPECT_TRUE(edge);
    EXPECT_FALSE(h.next(tree, detail, edge));
}

// ---- the panes

class Pane : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        automation::registerClass(QStringLiteral("Orvane.clsAction"), [] { return new FakeWizard; });
    }
    void SetUp() override
    {
        RURereza::ResetSharedState();
        FakeWizard::calls.clear();
        FakeWizard::answers.clear();
        RURereza::CurServer = QStringLiteral("SAMPLE");
        RURereza::CurDatabase = QStringLiteral("Sales");
        RURereza::ConnectString = QStringLiteral("Provider=Sample;Data Source=SAMPLE;Initial Catalog=Sales;");
        RURereza::HelpViewerCmd = QStringLiteral("/opt/viewer/Nelgar /q ");
        wizards = ProgramFolder::file(QStringLiteral("Wizards"));
        QDir().mkpath(wizards);
        page = wizards + QStringLiteral("/Test.nlg");
        testsupport::writeFile(page, ":: Intro\r\n<HREF=NELGAR:Common.nlg>\r\n<HREF=NELGAR:x\"; rm -rf ~>\r\n"
                                     ":: [Customers]\r\nselect * from Customers\r\n"
                                     ":: Customer\r\nVAR CustId=Customer id\r\nselect * from Customers where CustomerID = CustId\r\n"
                                     ":: Script\r\nCODE{\r\n<% =1 %>}\r\n");
        testsupport::writeFile(ProgramFolder::file(QStringLiteral("Settings/Settings.txt")),
                               "NELGAR:DataBase=Sales,File=Test.nlg\r\nCURFILE:DataBase=Sales,File=Test.sql\r\n");
        ucNelgar::setActions({[this](const QString &n) { explored << n; }, [this](const QString &t) { grids << t; },
                              [this](const QString &w, const QString &d, const QString &s) { maps << w + QLatin1Char('|') + d + QLatin1Char('|') + s; },
                              [this](const QString &t) { opened << t; return true; },
                              [this](const QString &p, const QStringList &a) { started << (QStringList{p} + a); return true; }});
    }
    void TearDown() override
    {
        pane.reset();
        ucNelgar::setActions({});
        delete RURereza::LangObj;
        RURereza::LangObj = nullptr;
        QFile::setPermissions(wizards, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        RURereza::ResetSharedState();
    }
    ucNelgar &open(ucNelgar::Variant v = ucNelgar::Variant::Help, const QString &pending = QString())
    {
        RURereza::PendingParam = pending;
        pane = std::make_unique<ucNelgar>(v);
        pane->Start();
        pane->show();
        return *pane;
    }
    int row(const QString &title) const
    {
        for (int i = 0; i < pane->lst->count(); ++i)
            if (pane->lst->item(i)->text() == title)
                return i;
        return -1;
    }
    QString wizards, page;
    std::unique_ptr<ucNelgar> pane;
    QStringList explored, grids, maps, opened;
    QList<QStringList> started;
};

TEST_F(Pane, OpensTheDatabasesPageAtThePendingEntry)
{
    ucNelgar &p = open(ucNelgar::Variant::Help, QStringLiteral("[Customers,x]"));
    EXPECT_EQ(p.mPageFile, page);
    EXPECT_EQ(p.Label1->text(), QStringLiteral("Test.nlg"));
    EXPECT_EQ(RURereza::HelpPageFile, QStringLiteral("Test.nlg"));
    // Titles keep their leading blank, so the word is found in the text and gets an entry of its own.
    ASSERT_EQ(p.lst->count(), 5);
    EXPECT_EQ(p.lst->currentRow(), row(QStringLiteral("[CUSTOMERS]")));
    EXPECT_EQ(p.ucDet->List(1), QStringLiteral("[Customers]"));
    QString again = QStringLiteral("[CUSTOMERS]");
    p.lst->setCurrentRow(0);
    p.FindWord(again); // an entry of that title is selected, not added again
    EXPECT_EQ(p.lst->count(), 5);
    EXPECT_EQ(p.lst->currentRow(), 4);
}

TEST_F(Pane, VarTopicAsksCopiesAndClosesThePane)
{
    modal::ScopedScript script;
    script->onForm = [](QWidget *w) {
        auto *f = qobject_cast<frmSQLPr *>(w);
        if (!f)
            return 0;
        f->txt[0]->setText(QStringLiteral("42"));
        f->cmdOk_Click();
        return 1;
    };
    ucNelgar &p = open();
    p.lst->setCurrentRow(row(QStringLiteral(" Customer")));
    QTest::keyClick(p.lst, Qt::Key_Return);
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("select * from Customers where CustomerID = 42") + CRLF);
    EXPECT_TRUE(p.tmr->isActive());
    p.tmr_Timer();
    EXPECT_FALSE(p.isVisible());
}

TEST_F(Pane, ScriptTopicRunsInTheLibraryAndLendsTheConnectionBackOnOracle)
{
    RURereza::ProfileKind = QStringLiteral("ORACLE");
    FakeWizard::answers.insert(QStringLiteral("RUNSCRIPT:"), QStringLiteral("OK"));
    ucNelgar &p = open();
    p.lst->setCurrentRow(row(QStringLiteral(" Script")));
    sys::SetClipboardText(QStringLiteral("before"));
    p.cmdgRun_Click();
    EXPECT_EQ(FakeWizard::calls.filter(QStringLiteral("Connect ")), (QStringList{QStringLiteral("Connect Set:"), QStringLiteral("Connect Reset:")}));
    EXPECT_TRUE(FakeWizard::calls.contains(QStringLiteral("Command RUNSCRIPT:CODE{\r\n<% =1 %>}\r\n")));
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("before")); // "OK" copies nothing
    EXPECT_FALSE(p.tmr->isActive());
}

TEST_F(Pane, LinksStartTheViewerWithOneArgument)
{
    ucNelgar &p = open();
    p.lst->setCurrentRow(0);
    p.ucDet->SetStrPos(2);
    p.ucDet_DblClick();
    p.ucDet->SetStrPos(3);
    p.ucDet_DblClick();
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0], (QStringList{QStringLiteral("/opt/viewer/Nelgar"), QStringLiteral("/q"), QStringLiteral("Common.nlg,SAMPLE,Sales")}));
    EXPECT_EQ(started[1].last(), QStringLiteral("x\"; rm -rf ~,SAMPLE,Sales"));
    EXPECT_EQ(started[1].size(), 3);
}

TEST_F(Pane, EditRewritesThePageOnlyFromAnEditedText)
{
    ucNelgar &p = open();
    const QByteArray before = testsupport::readFile(page);
    for (const char *answer : {"Cancel", "OK", "Error: no", ""}) {
        FakeWizard::answers.insert(QStringLiteral("GetParams:"), QString::fromLatin1(answer));
        p.cmdEdit_Click();
        EXPECT_EQ(testsupport::readFile(page), before) << answer;
    }
    EXPECT_TRUE(FakeWizard::calls.filter(QStringLiteral("RUNSCRIPT:")).value(0).contains(QStringLiteral("putparams(str)")));
    FakeWizard::answers.insert(QStringLiteral("GetParams:"), QStringLiteral(":: Only\r\nnew"));
    p.cmdEdit_Click();
    EXPECT_EQ(testsupport::readFile(page), QByteArray(":: Only\r\nnew"));
    EXPECT_EQ(p.lst->count(), 1);
}

TEST_F(Pane, EditIntoAReadOnlyFolderKeepsThePageAndSaysWhy)
{
    modal::ScopedScript script;
    ucNelgar &p = open();
    const QByteArray before = testsupport::readFile(page);
    QFile::setPermissions(wizards, QFile::ReadOwner | QFile::ExeOwner);
    // The owner's write bit does not stop root: there the folder is swapped for a plain file instead.
    const QString kept = wizards + QStringLiteral(".kept");
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_TRUE(QDir().rename(wizards, kept));
        testsupport::writeFile(wizards, "not a folder");
    }
    FakeWizard::answers.insert(QStringLiteral("GetParams:"), QStringLiteral(":: Changed"));
    p.cmdEdit_Click();
    if (root) {
        QFile::remove(wizards);
        ASSERT_TRUE(QDir().rename(kept, wizards));
    }
    EXPECT_EQ(testsupport::readFile(page), before);
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(p.lst->count(), 4);
}

TEST_F(Pane, MissingPageKeepsThePreviousAndAUtf16PageLoads)
{
    ucNelgar &p = open();
    p.OpenPage(wizards + QStringLiteral("/none.nlg"), false);
    EXPECT_EQ(p.mPageFile, page);
    EXPECT_EQ(p.lst->count(), 4);
    QByteArray utf16("\xff\xfe");
    const QString text = QStringLiteral(":: Заказ\r\nselect 1\r\n");
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const QString wide = testsupport::writeFile(wizards + QStringLiteral("/Wide.nlg"), utf16);
    p.OpenPage(wide, false);
    ASSERT_EQ(p.lst->count(), 1);
    EXPECT_EQ(p.lst->item(0)->text(), QStringLiteral(" Заказ"));
}

TEST_F(Pane, ClipboardPageRunsAreObjectLookups)
{
    ucNelgar &p = open();
    sys::SetClipboardText(QStringLiteral("PROCEDURE: dbo.MyProc, 12\r\nTab1 (x) Orders Extra\r\n"));
    p.cmdFont_Click();
    EXPECT_EQ(p.Label1->text(), QStringLiteral("ClipBoard data"));
    EXPECT_TRUE(p.mPageFile.isEmpty());
    p.ucDet->SetStrPos(2);
    p.cmdgRun_Click();
    p.ucDet->SetStrPos(3);
    p.cmdgRun_Click();
    EXPECT_EQ(explored, (QStringList{QStringLiteral("DBO.MYPROC"), QStringLiteral("ORDERS")}));
    FakeWizard::answers.insert(QStringLiteral("GetParams:"), QStringLiteral(":: x"));
    p.cmdEdit_Click(); // no file: nothing to edit
    EXPECT_TRUE(FakeWizard::calls.filter(QStringLiteral("RUNSCRIPT:")).isEmpty());
}

TEST_F(Pane, FilterEnterBlanksTheOtherTopics)
{
    ucNelgar &p = open();
    p.txtFiltr->setText(QStringLiteral("cust"));
    QTest::keyClick(p.txtFiltr, Qt::Key_Return);
    EXPECT_TRUE(p.txtFiltr->text().isEmpty());
    EXPECT_EQ(p.lst->item(1)->text(), QStringLiteral("[Customers]"));
    EXPECT_TRUE(p.lst->item(0)->text().startsWith(QString(100, QLatin1Char(' '))));
}

TEST_F(Pane, WithoutAConnectionAndNoChoiceThePaneCloses)
{
    RURereza::CurServer.clear();
    FakeWizard::answers.insert(QStringLiteral("GetParams:"), QString());
    for (auto v : {ucNelgar::Variant::Help, ucNelgar::Variant::Queries}) {
        ucNelgar &p = open(v);
        EXPECT_FALSE(p.isVisible());
        EXPECT_TRUE(p.mConnect.isEmpty());
    }
    EXPECT_TRUE(FakeWizard::calls.contains(QStringLiteral("Command PutParams:ChangeBase")));
}

TEST_F(Pane, QueriesRunIntoTheGridAndMapsIntoTheSchemaMap)
{
    testsupport::writeFile(wizards + QStringLiteral("/Test.sql"), ":: Orders\r\nVAR Id=Order id\r\nselect * from Orders where OrderID = Id\r\n"
                                                                  ":: Map\r\n-- header\r\nMAP{Orders\r\n}\r\n:: S\r\nCODE{\r\n}\r\n");
    modal::ScopedScript script;
    script->onForm = [](QWidget *w) {
        auto *f = qobject_cast<frmSQLPr *>(w);
        f->txt[0]->setText(QStringLiteral("7"));
        f->cmdOk_Click();
        return 1;
    };
    ucNelgar &p = open(ucNelgar::Variant::Queries);
    EXPECT_EQ(RURereza::QueryFile, QStringLiteral("Test.sql"));
    EXPECT_EQ(p.cmdgRun->ToolTip(), QStringLiteral("Execute query"));
    RURereza::CurDatabase = QStringLiteral("Other");
    p.lst->setCurrentRow(0);
    p.cmdgRun_Click();
    EXPECT_EQ(grids, QStringList{QStringLiteral("select * from Orders where OrderID = 7") + CRLF});
    EXPECT_EQ(RURereza::CurDatabase, QStringLiteral("Sales")); // PutDBParams before the grid opens
    p.lst->setCurrentRow(1);
    p.cmdgRun_Click();
    EXPECT_EQ(maps, QStringList{QStringLiteral("Table,MAP{Orders\r\n}\r\n|Sales|SAMPLE")});
    FakeWizard::answers.insert(QStringLiteral("RUNSCRIPT:"), QStringLiteral("OK"));
    p.lst->setCurrentRow(2);
    p.cmdgRun_Click();
    EXPECT_EQ(grids.size(), 1);
    EXPECT_TRUE(FakeWizard::calls.filter(QStringLiteral("Connect")).isEmpty());
    EXPECT_TRUE(p.isVisible());
}

TEST_F(Pane, QueriesFontSwitchAlternates)
{
    ucNelgar &p = open(ucNelgar::Variant::Queries);
    QFont f = p.lst->font();
    f.setPointSizeF(11.2);
    p.lst->setFont(f);
    p.cmdFont_Click();
    EXPECT_EQ(p.lst->font().pointSizeF(), 10);
    p.cmdFont_Click();
    EXPECT_EQ(p.lst->font().pointSizeF(), 12);
}

TEST_F(Pane, DebuggerTakesTheConnectionAndKeepsItsWindowAtTheMinimumSize)
{
    frmContainer host;
    host.mLngID = 4;
    auto *d = new ucDebug;
    host.AddControl(d, QStringLiteral("uc"));
    d->show();
    host.show();
    EXPECT_EQ(d->mServer, QStringLiteral("SAMPLE"));
    EXPECT_EQ(d->mDataBase, QStringLiteral("Sales"));
    host.setWidth(3000);
    host.setHeight(2000);
    d->resize(10, 10);
    EXPECT_GE(host.Width(), 7000 - 15);
    EXPECT_GE(host.Height(), 5000 - 15);
    EXPECT_EQ(d->gWdt, 150);
    qint32 unused = 0;
    d->ofWnd(unused);
    EXPECT_TRUE(d->mHosted);

    RURereza::CurServer.clear();
    ucDebug none;
    EXPECT_TRUE(none.mConnect.isEmpty() && none.mServer.isEmpty() && none.mDataBase.isEmpty() && none.mVersion.isEmpty());
}

} // namespace

#include "moc_fake_wizard.cpp"
