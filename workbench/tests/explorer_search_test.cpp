// The search in object texts: its query forms, whole words, report lines and comment remover as tables, and the
// explorer's Find command driven through the find dialog on the sample server.
#include "platform/system/Clipboard.h"
#include "workbench/dialogs/frmFind.h"
#include "workbench/explorer/TextSearch.h"
#include "workbench/tests/explorer_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QToolButton>

using namespace RURereza;

namespace {

using namespace explorertest;
using explorer::ParseQuery;
using explorer::SearchOneText;

TEST(TextSearchQuery, OperatorsByPriorityAndTheStatementForm)
{
    struct Case {
        QString query;
        QString term1, op, term2;
        bool dml;
        int window;
    };
    // Each row gives the query, the three parts ParseQuery should split it into, and the statement
    // flag and window. "&&" splits first and "||" ranks above "&|", so the rest of the query stays
    // whole in term2. "With" parses as "&|". The "&&" at the very start is not used as the split
    // point, so the query splits at "||". The window is 350 unless term1 starts with a statement
    // word, checked without regard to case: 500 for UPDATE, 30 for insert, 200 for DELETE.
    const QList<Case> cases{
        {QStringLiteral("ORDERS"), QStringLiteral("ORDERS"), QString(), QString(), false, 350},
        {QStringLiteral("A && B || C &| D"), QStringLiteral("A"), QStringLiteral("&&"), QStringLiteral("B || C &| D"), false, 350},
        {QStringLiteral("A &| B || C"), QStringLiteral("A &| B"), QStringLiteral("||"), QStringLiteral("C"), false, 350},
        {QStringLiteral("A With B"), QStringLiteral("A"), QStringLiteral("&|"), QStringLiteral("B"), false, 350},
        {QStringLiteral(" && A || B"), QStringLiteral(" && A"), QStringLiteral("||"), QStringLiteral("B"), false, 350},
        {QStringLiteral("UPDATE && ORDERS"), QStringLiteral("UPDATE"), QStringLiteral("&&"), QStringLiteral("ORDERS"), true, 500},
        {QStringLiteral("insert && X"), QStringLiteral("insert"), QStringLiteral("&&"), QStringLiteral("X"), true, 30},
        {QStringLiteral("DELETE FROM T && X"), QStringLiteral("DELETE FROM T"), QStringLiteral("&&"), QStringLiteral("X"), true, 200},
        // A piece of "INSERT DELETE UPDATE " is no statement word.
        {QStringLiteral("DATE && X"), QStringLiteral("DATE"), QStringLiteral("&&"), QStringLiteral("X"), false, 350},
    };
    // Every field is compared separately and tagged with the query, so a failure shows which query
    // and which part went wrong.
    for (const Case &c : cases) {
        const auto q = ParseQuery(c.query);
        EXPECT_EQ(q.term1, c.term1) << c.query.toStdString();
        EXPECT_EQ(q.op, c.op) << c.query.toStdString();
        EXPECT_EQ(q.term2, c.term2) << c.query.toStdString();
        EXPECT_EQ(q.dml, c.dml) << c.query.toStdString();
        EXPECT_EQ(q.window, c.window) << c.query.toStdString();
    }
}

TEST(TextSearchQuery, MatchesByFormWindowAndWholeWord)
{
    // 490 spaces is more than the 350-character window of "&|", and two of them put 980 characters
    // between the terms for the plain "&&" case.
    const QString gap490(490, QLatin1Char(' '));
    struct Case {
        const char *name;
        QString query;
        QString text;
        bool whole;
        bool found;
    };
    // Worked numbers for the statement windows: "update " is 7 characters, so 493 spaces put
    // Orders 500 characters after update starts, and it is found; with 494 it starts at 501 and is
    // not. "insert into " is 12 characters, so 18 spaces put Orders at 30 and 19 put it at 31.
    // SELECT is no statement word, so "&&" matches at any distance and in either order. "&|" keeps
    // the 350 window even when the query is no statement.
    const QList<Case> cases{
        {"whole word before a full stop", QStringLiteral("CUSTOMER"), QStringLiteral("from customer."), true, true},
        {"whole word in parentheses", QStringLiteral("CUSTOMER"), QStringLiteral("(Customer)"), true, true},
        {"no whole word in CUSTOMERS", QStringLiteral("CUSTOMER"), QStringLiteral("from Customers"), true, false},
        {"no whole word in OLD_CUSTOMER", QStringLiteral("CUSTOMER"), QStringLiteral("old_customer x"), true, false},
        {"a later whole word counts", QStringLiteral("CUSTOMER"), QStringLiteral("customers, customer"), true, true},
        {"a part without whole words", QStringLiteral("CUSTOMER"), QStringLiteral("customers"), false, true},
        {"Cyrillic letters separate words", QStringLiteral("ID"), QStringLiteral("жID"), true, true},
        {"UPDATE window holds ORDERS", QStringLiteral("UPDATE && ORDERS"),
         QStringLiteral("update ") + QString(493, QLatin1Char(' ')) + QStringLiteral("Orders"), false, true},
        {"UPDATE window too short", QStringLiteral("UPDATE && ORDERS"),
         QStringLiteral("update ") + QString(494, QLatin1Char(' ')) + QStringLiteral("Orders"), false, false},
        {"INSERT window of 36", QStringLiteral("INSERT && ORDERS"),
         QStringLiteral("insert into ") + QString(18, QLatin1Char(' ')) + QStringLiteral("Orders"), false, true},
        {"INSERT too far", QStringLiteral("INSERT && ORDERS"),
         QStringLiteral("insert into ") + QString(19, QLatin1Char(' ')) + QStringLiteral("Orders"), false, false},
        {"a second INSERT is near enough", QStringLiteral("INSERT && ORDERS"),
         QStringLiteral("insert into X") + gap490 + QStringLiteral("insert into Orders"), false, true},
        {"SELECT && ORDERS anywhere", QStringLiteral("SELECT && ORDERS"),
         QStringLiteral("orders") + gap490 + gap490 + QStringLiteral("select"), false, true},
        {"&& needs both", QStringLiteral("SELECT && ORDERS"), QStringLiteral("select 1"), false, false},
        {"|| takes either", QStringLiteral("NOPE || ORDERS"), QStringLiteral("from orders"), false, true},
        {"with is &|", QStringLiteral("SET WITH ORDERS"), QStringLiteral("set x = 1 from orders"), false, true},
        {"&| window of 350", QStringLiteral("SET &| ORDERS"), QStringLiteral("set") + gap490 + QStringLiteral("orders"), false, false},
        {"whole word inside the window", QStringLiteral("UPDATE && ORDER"), QStringLiteral("update orders set"), true, false},
        {"empty term finds nothing", QStringLiteral(" || "), QStringLiteral("anything"), false, false},
        // The statement form with "||" and no term1 in the text looks for term2 anywhere, as plain "||" does.
        {"statement || without term1", QStringLiteral("UPDATE X || ORDERS"),
         QStringLiteral("select 1") + gap490 + QStringLiteral("from orders"), false, true},
        {"statement || with neither", QStringLiteral("UPDATE X || ORDERS"), QStringLiteral("select 1"), false, false},
        {"statement || with term1", QStringLiteral("UPDATE X || ORDERS"), QStringLiteral("update x set a = 1"), false, true},
    };
    // The whole-word flag comes from each case. The last argument is false, so no report is built
    // here, and the object name "p" does not matter.
    for (const Case &c : cases)
        EXPECT_EQ(SearchOneText(ParseQuery(c.query), c.text, QStringLiteral("p"), c.whole, false).found, c.found) << c.name;
}

TEST(TextSearchQuery, ReportLinesShowTheTextAroundEachMatch)
{
    // Traced excerpt widths: the first match starts after 70 a's, and its line shows the 60
    // characters before the match and 60 from its start. That is 60 a's, then "Orders", then CRLF
    // turned into two spaces, "x" and 51 b's, for 6+3+51. The second match has 59 b's and a space
    // before it and ends the text, so its line stops at ORDERS.
    const QString text = QString(70, QLatin1Char('a')) + QStringLiteral("Orders\r\nx") + QString(200, QLatin1Char('b')) +
                         QStringLiteral(" ORDERS");
    const auto m = SearchOneText(ParseQuery(QStringLiteral("ORDERS")), text, QStringLiteral("spX"), false, true);
    ASSERT_TRUE(m.found);
    const QString first = QStringLiteral("\r\n/+\\") + QChar(2) + QStringLiteral("spX/-\\/+\\/-\\: ") +
                          QString(60, QLatin1Char('a')) + QStringLiteral("Orders  x") + QString(51, QLatin1Char('b')) +
                          QStringLiteral("*/\r\n");
    const QString second = QStringLiteral("\r\nspX: ") + QString(59, QLatin1Char('b')) + QStringLiteral(" ORDERS*/\r\n");
    EXPECT_EQ(m.report, first + second);
}

TEST(TextSearchQuery, CommentsAreRemovedButMarkedBlocksStay)
{
    struct Case {
        QString text;
        QString stripped;
    };
    const QList<Case> cases{
        {QStringLiteral("a /* Orders */ b"), QStringLiteral("a b")},
        {QStringLiteral("a -- Orders\r\nb"), QStringLiteral("a b")},
        {QStringLiteral("a --{ keep Orders --} gone\r\nb"), QStringLiteral("a --{ keep Orders --} b")},
        {QStringLiteral("a /* never closed\r\nOrders"), QStringLiteral("a")},
        {QStringLiteral("a -- last"), QStringLiteral("a")},
        {QStringLiteral("x = '--' + y\ry"), QStringLiteral("x = ' y")},
        {QStringLiteral("a\t\t b\n\nc"), QStringLiteral("a b c")},
        {QStringLiteral("-- /* \r\n x */ y"), QStringLiteral("x */ y")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(explorer::StripComments(c.text), c.stripped) << c.text.toStdString();

    // Many comments and one late marker: the walk stays linear.
    QString big;
    for (int i = 0; i < 50000; ++i)
        big += QStringLiteral("x -- c\r\n");
    big += QStringLiteral("/* end");
    EXPECT_EQ(explorer::StripComments(big).size(), 50000 * 2 - 1);
    // A string made only of dashes is all line comment, so nothing remains.
    EXPECT_EQ(explorer::StripComments(QString(100000, QLatin1Char('-'))), QString());
}

TEST(TextSearchQuery, ClipboardWords)
{
    // The kept lines keep their own spaces. The empty line and " a" give no word.
    EXPECT_EQ(explorer::ClipboardWords(QStringLiteral("Orders\r\n a\r\n b \r\nab\r\n\r\n  x  \r\n")),
              (QStringList{QStringLiteral("Orders"), QStringLiteral(" b "), QStringLiteral("ab"), QStringLiteral("  x  ")}));
    QString report;
    // The return value counts the clipboard words found in the text without regard to case: Orders
    // and set, but not Nope. The report gets one "word, tab, object name, CRLF" line for each of
    // them.
    EXPECT_EQ(explorer::SearchClipboardWords({QStringLiteral("Orders"), QStringLiteral("Nope"), QStringLiteral("set")},
                                             QStringLiteral("SET x FROM ORDERS"), QStringLiteral("spA"), report),
              2);
    EXPECT_EQ(report, QStringLiteral("Orders\tspA\r\nset\tspA\r\n"));
}

class ExplorerSearch : public ExplorerFixture {
protected:
    // Answers the find dialog with a query and its boxes; records what it offered.
    void answerFind(const QString &query, bool whole, bool report, bool skipComments, bool ok = true)
    {
        // Every dialog the explorer's script layer opens goes through this handler. It fails the
        // test for any form that is not the find dialog and returns 0 without touching it.
        script->onForm = [=, this](QWidget *w) {
            auto *f = qobject_cast<frmFind *>(w);
            EXPECT_NE(f, nullptr);
            if (!f)
                return 0;
            // The dialog is shown and events processed before its combo is read, so its current
            // text and history items are those the user would see.
            w->show();
            QApplication::processEvents();
            proposal = f->txtFind->currentText();
            offered.clear();
            for (int i = 0; i < f->txtFind->count(); ++i)
                offered << f->txtFind->itemText(i);
            // Selecting all first makes the typed query replace the proposed text rather than
            // append to it.
            f->txtFind->lineEdit()->selectAll();
            QTest::keyClicks(f->txtFind->lineEdit(), query);
            // The box is clicked only when its state differs, since a click toggles. The check
            // that follows catches a click that did not take.
            auto set = [](QCheckBox *box, bool on) {
                if (box->isChecked() != on)
                    listclicks::ClickMark(box);
                EXPECT_EQ(box->isChecked(), on) << box->text().toStdString();
            };
            set(f->chkWhole, whole);
            set(f->chkReport, report);
            set(f->chkCmnt, skipComments);
            QTest::mouseClick(ok ? f->cmdOk : f->cmdCancel, Qt::LeftButton);
            return 0;
        };
    }
    QString proposal;
    QStringList offered;
};

TEST_F(ExplorerSearch, FindListsTheObjectsWhoseTextsHoldTheQuery)
{
    connectTo();
    ASSERT_TRUE(ex->Connected());
    // Taken before any search, so the cancel case can be compared and the users of the view picked
    // out in list order.
    const QStringList procsBefore = linesOf(ex->ucProc);
    const QString heading = ex->lblProc->text();

    // Cancel searches nothing.
    answerFind(QStringLiteral("vwOrderTotals"), false, false, false, false);
    QTest::mouseClick(ex->ToolButton(QStringLiteral("Find")), Qt::LeftButton);
    EXPECT_EQ(linesOf(ex->ucProc), procsBefore);
    EXPECT_EQ(ex->lblProc->text(), heading);

    // The toolbar's Find: procedures, then the views that use the view, with a report.
    answerFind(QStringLiteral("vwOrderTotals"), true, true, true);
    QTest::mouseClick(ex->ToolButton(QStringLiteral("Find")), Qt::LeftButton);
    // The procedures that use the view, in the list's order.
    QStringList users;
    // The expected result is the four using procedures in the order the list already had them, so
    // the search must keep list order rather than find order.
    for (const QString &p : procsBefore)
        if (QStringList{QStringLiteral("spCustomerOrders"), QStringLiteral("spCustomerBalance"),
                        QStringLiteral("spSalesByYear"), QStringLiteral("spEmployeeSales")}
                .contains(p))
            users << p;
    ASSERT_EQ(users.size(), 4);
    EXPECT_EQ(linesOf(ex->ucProc), users);
    // After a search, the trigger option is expected to be on, with the report pane below the
    // lists: a "Views:" heading line first.
    EXPECT_TRUE(ex->optTriggers->isChecked());
    const QStringList report = linesOf(ex->ucText);
    ASSERT_GE(report.size(), 4);
    EXPECT_EQ(report.at(0), QStringLiteral("Views:"));
    // The views that use it, and the view itself, whose text names it.
    EXPECT_EQ(report.mid(1, 3), (QStringList{QStringLiteral("vwCustomerSales"), QStringLiteral("vwEmployeeSales"),
                                             QStringLiteral("vwOrderTotals")}));
    // Below them the report: a heading line per object with the text around the match.
    const QString shown = ex->ucText->Text();
    EXPECT_TRUE(shown.contains(QStringLiteral("\r\nspCustomerOrders: "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("FROM vwOrderTotals t"))) << shown.toStdString();
    // A report search relabels the open pane "Report", shows the query upper-cased as the
    // procedure heading, hides the frame and leaves the open button reading "Open".
    EXPECT_EQ(ex->lblOpen->text(), QStringLiteral("Report"));
    EXPECT_EQ(ex->lblProc->text(), QStringLiteral("VWORDERTOTALS"));
    EXPECT_FALSE(ex->Frame->isVisible());
    EXPECT_EQ(ex->cmdOpen->text(), QStringLiteral("Open"));

    // F7 offers the history; a statement query finds the triggers that change Orders.
    answerFind(QStringLiteral("update && orders"), false, false, false);
    QTest::keyClick(ex->ucProc, Qt::Key_F7);
    // The history holds the one earlier query once, though it was typed in both the cancelled and
    // the run dialog. F7 from the procedure list opens the same dialog as the toolbar button.
    EXPECT_EQ(offered, QStringList{QStringLiteral("vwOrderTotals")});
    const QStringList triggers = linesOf(ex->ucTable);
    // The statement query must find a trigger that updates Orders but not one that only touches
    // Products.
    EXPECT_TRUE(triggers.contains(QStringLiteral("trOrders_Shipped"))) << triggers.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(triggers.contains(QStringLiteral("trProducts_Price"))) << triggers.join(QLatin1Char('|')).toStdString();
}

TEST_F(ExplorerSearch, ClipboardQueryWithAnEmptyClipboardChangesNothing)
{
    connectTo();
    ASSERT_TRUE(ex->Connected());
    const QStringList procsBefore = linesOf(ex->ucProc);
    // The dialog is answered with "*" while the clipboard is empty. Afterwards neither the list
    // nor the heading may take the query, and the only trace is the prompt.
    sys::SetClipboardText(QString());
    answerFind(QStringLiteral("*"), false, false, false);
    qint32 command = 9;
    ex->ofMenu(command);
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("ClipBoard list is empty."));
    EXPECT_EQ(linesOf(ex->ucProc), procsBefore);
    EXPECT_NE(ex->lblProc->text(), QStringLiteral("*"));
}

TEST_F(ExplorerSearch, SelectedProceduresAloneAreSearched)
{
    connectTo();
    ASSERT_TRUE(ex->Connected());
    const QStringList procs = linesOf(ex->ucProc);
    // indexOf gives -1 for a missing name, which becomes 0 after the +1 to the list's 1-based
    // position, so the asserts below catch a missing procedure.
    const int a = int(procs.indexOf(QStringLiteral("spGetCustomer"))) + 1;
    const int b = int(procs.indexOf(QStringLiteral("spCustomerOrders"))) + 1;
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    ex->ucProc->SetPocket(a, true);
    ex->ucProc->SetPocket(b, true);
    const QStringList tablesBefore = linesOf(ex->ucTable);
    answerFind(QStringLiteral("CustomerID"), true, true, false);
    ex->FindInTexts();
    // The two marked procedures come back in list order, whichever of them sorts first.
    const QStringList both = a < b ? QStringList{QStringLiteral("spGetCustomer"), QStringLiteral("spCustomerOrders")}
                                   : QStringList{QStringLiteral("spCustomerOrders"), QStringLiteral("spGetCustomer")};
    EXPECT_EQ(linesOf(ex->ucProc), both);
    EXPECT_EQ(linesOf(ex->ucTable), tablesBefore); // no trigger or view phase
    EXPECT_NE(ex->lblOpen->text(), QStringLiteral("Report"));
}

TEST_F(ExplorerSearch, CancelStopsBeforeTheNextObjectAndAListAsksForOneWord)
{
    connectTo();
    ASSERT_TRUE(ex->Connected());
    const int procs = ex->ucProc->ListCount();
    ASSERT_GT(procs, 5);
    // The stop button, pressed while the first object is read: the lists keep what was found before it.
    QMetaObject::invokeMethod(ex->cmdCancel, "click", Qt::QueuedConnection);
    ex->SearchTexts(QString(QChar(1)) + QStringLiteral("SELECT"), 0, true);
    // At most one procedure may have been listed before the stop took effect, and the table list
    // must be blank.
    EXPECT_LE(linesOf(ex->ucProc).size(), 1);
    EXPECT_TRUE(linesOf(ex->ucTable).join(QString()).isEmpty());
    EXPECT_FALSE(ex->Frame->isVisible());

    // A list's search request: whole words, comments skipped, no report.
    emit ex->ucTable->DBSearch(QStringLiteral("vwOrderTotals"));
    // The table list's request reaches the same search: four procedures use the view, and the
    // report pane starts with the views heading.
    EXPECT_EQ(linesOf(ex->ucProc).size(), 4);
    EXPECT_TRUE(linesOf(ex->ucProc).contains(QStringLiteral("spSalesByYear")));
    EXPECT_EQ(ex->lblProc->text(), QStringLiteral("VWORDERTOTALS"));
    EXPECT_EQ(linesOf(ex->ucText).value(0), QStringLiteral("Views:"));
}

// A search stopped earlier must not silence the next one, even when its procedure list is empty.
TEST_F(ExplorerSearch, EmptyProcedureListAfterACancelledSearchStillSearchesTriggersAndViews)
{
    connectTo();
    ASSERT_TRUE(ex->Connected());
    {
        // The connection lives only in this block, so it closes before Refresh reloads the lists.
        ado::Connection conn;
        ASSERT_TRUE(conn.Open(ex->Connect()));
        for (const QString &name : linesOf(ex->ucProc)) {
            const QString quoted = QStringLiteral("[") + name + QStringLiteral("]");
            // A name the procedure drop rejects, as its errors show, is dropped as a function
            // instead, so the procedure list ends up empty.
            conn.Execute(QStringLiteral("DROP PROCEDURE ") + quoted);
            if (!conn.Errors().isEmpty())
                conn.Execute(QStringLiteral("DROP FUNCTION ") + quoted);
        }
    }
    ex->ToolButton(QStringLiteral("Refresh"))->click();
    ASSERT_EQ(ex->ucProc->ListCount(), 0) << linesOf(ex->ucProc).join(QLatin1Char('|')).toStdString();
    // A stop left pressed must not end the new search before it reaches triggers and views.
    ex->cmdCancel->click(); // as a stop pressed at the end of an earlier search
    ex->SearchTexts(QString(QChar(1)) + QStringLiteral("ORDERS"), 0, true);
    EXPECT_EQ(linesOf(ex->ucText).value(0), QStringLiteral("Views:"));
    // With no procedures to read, the views phase must still list a view that names Orders, and no
    // message box may appear.
    EXPECT_TRUE(linesOf(ex->ucText).contains(QStringLiteral("vwOpenOrders")));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
}

} // namespace
