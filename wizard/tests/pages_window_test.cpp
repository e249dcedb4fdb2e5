// The page window driven with keys and clicks: a three-page wizard run through Next, Previous and Finish,
// the required-field check, the must-modify rule and Cancel.
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "platform/text/TextFiles.h"
#include "wizard/core/ScriptRunner.h"
#include "wizard/pages/PageHost.h"
#include "platform/system/Clipboard.h"
#include "wizard/pages/PageLists.h"
#include "wizard/pages/PageMasks.h"
#include "wizard/pages/frmDlg.h"
#include "wizard/service/frmDebug.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace p = orvane::pages;

namespace {

class PageRun : public ::testing::Test {
protected:
    modal::ScopedScript boxes;
    // The page host every page of the run goes through; the tests read its last page values and
    // its run state once the run is over.
    p::PageHost host{9000};
    // Members are built in declaration order, so the host exists before the interpreter is bound
    // to it, and the interpreter exists before the runner that takes it by reference; reordering
    // these fields would hand each one an unbuilt object.
    orvane::ScriptInterpreter run{&host};
    orvane::ScriptRunner runner{run};
    // Window titles in the order the pages were shown, so a test can check a walk through Next and
    // Previous, e.g. First, Second, Third, Second, Third.
    QStringList titles;
    // One action per page showing, taken from the front; once the queue is empty, any further page
    // gets result 0 from the modal script without being shown.
    QList<std::function<void(p::frmDlg &)>> steps;

    // A script variable's value; a name the run never set reads as a text no test expects.
    QString Var(const char *name)
    {
        // LookupVariable reports whether the name exists and fills value; a missing name gives
        // e.g. "<unset r>", which no expectation equals, so a failure names the variable.
        QString value;
        return run.LookupVariable(QString::fromLatin1(name), value) ? value : QStringLiteral("<unset %1>").arg(name);
    }

    // Each test starts from the same library file in the program folder, holding only an empty
    // {COMMON} section; the assertion stops the test if the file cannot be written.
    void SetUp() override
    {
        ASSERT_TRUE(textfiles::PutFileText(ProgramFolder::path() + "/LibCode.txt", "{COMMON}\r\n}\r\n"));
        // Every modal form the run opens comes here, and the number returned is what that modal
        // call gives back to the run.
        boxes->onForm = [this](QWidget *form) {
            // An error box's OK starts step tracing; its debugger window is closed (Cancel: tracing stops).
            if (qobject_cast<orvane::frmDebug *>(form))
                return 0;
            // Any form other than the debugger must be a page window; a different form fails the
            // expectation and, like a page with no step left, is answered with 0.
            auto *dlg = qobject_cast<p::frmDlg *>(form);
            EXPECT_TRUE(dlg);
            if (!dlg || steps.isEmpty())
                return 0;
            // The title is recorded before the step runs, and the page is shown so that focus,
            // clicks and keys reach its widgets.
            titles << dlg->windowTitle();
            dlg->show();
            // takeFirst removes the step before calling it, so a page opened from inside this step
            // (a page shown from an event) receives the next step, not this one again.
            steps.takeFirst()(*dlg);
            // Whatever Next, Previous, Cancel or a page button set as the window's result becomes
            // the modal call's answer.
            return dlg->result();
        };
    }
};

// Three pages and a CODE block: the first page's box carries a valid= message, which makes it
// required; the script joins the values by their upper-case names, and the check box C reads there
// as True.
const QString kWizard = "FORM{\r\n"
                        "Form ?=First\r\n"
                        "Text Name=a,?=Name:,valid=Enter a name\r\n"
                        "}\r\n"
                        "FORM{\r\n"
                        "Form ?=Second\r\n"
                        "Text Name=b\r\n"
                        "Check Name=c,?=Yes\r\n"
                        "}\r\n"
                        "FORM{\r\n"
                        "Form ?=Third\r\n"
                        "Text Name=d\r\n"
                        "}\r\n"
                        "CODE{\r\n"
                        "<% DIM r: r=A+\"/\"+B+\"/\"+C+\"/\"+D %>\r\n"
                        "}\r\n";

// Looks the control up by its upper-case name (the builder stores names upper-cased); the
// assertion ends only this helper, so the caller goes on with the box untyped.
void Type(p::frmDlg &dlg, const QString &name, const QString &text)
{
    QWidget *edit = dlg.control(name);
    ASSERT_TRUE(edit) << name.toStdString();
    edit->setFocus();
    // A key event that carries its text, so letters beyond ASCII are typed too.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    // Press and release go straight to the focused box through sendEvent, with key code 0, so only
    // the carried text does the typing.
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &release);
}

TEST_F(PageRun, NextPreviousAndFinish)
{
    // Five steps for five page showings: First, Second, Third, Second again after Previous, and
    // Third again, which finishes.
    steps << [&](p::frmDlg &d) {
        EXPECT_FALSE(d.cmdPrev->isEnabled()); // the first page
        // Next with the required box empty shows the valid= text as a prompt and leaves the page
        // open; after typing, Next closes it.
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()); // the required field is empty: the page stays
        EXPECT_EQ(boxes->lastPrompt(), "Enter a name");
        Type(d, "A", "Ann");
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
    };
    steps << [&](p::frmDlg &d) {
        EXPECT_TRUE(d.cmdPrev->isEnabled());
        EXPECT_EQ(d.cmdNext->text(), "Next >");
        Type(d, "B", "Bob");
        // A click near the check box's top-left corner ticks it; the page reads the ticked box as
        // "1".
        QTest::mouseClick(d.control("C"), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
    };
    steps << [&](p::frmDlg &d) { QTest::mouseClick(d.cmdPrev, Qt::LeftButton); };
    // Second is shown again after Previous from Third, holding the values it had when Next left
    // it.
    steps << [&](p::frmDlg &d) {
        EXPECT_EQ(d.value("B"), "Bob"); // restored
        EXPECT_EQ(d.value("C"), "1");
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
    };
    steps << [&](p::frmDlg &d) {
        EXPECT_EQ(d.cmdNext->text(), "Finish"); // no FORM{ follows
        Type(d, "D", "Дом 🏠");
        // The last page has no Next page after it, so pressing its default button here finishes
        // the run.
        QTest::keyClick(d.control("D"), Qt::Key_Return); // Next is the default button
    };
    // RunBlocks returns only after every page and the CODE block have run, since each page is a
    // modal call answered by onForm.
    runner.RunBlocks(kWizard);
    EXPECT_EQ(titles, (QStringList{"First", "Second", "Third", "Second", "Third"}));
    EXPECT_TRUE(steps.isEmpty());
    // lastValues holds the values of the last page that was shown, by control name, including the
    // text beyond ASCII.
    EXPECT_EQ(host.lastValues().value("D"), "Дом 🏠");
    EXPECT_EQ(Var("r"), "Ann/Bob/True/Дом 🏠"); // the script reads every page's values by control name
    // Exactly one message box: the prompt from the first Next on the empty required box.
    EXPECT_EQ(boxes->count("MsgBox"), 1);
}

// A page of every list kind, a page button and a text box, filled with keys and clicks: the button leads on
// as Next does, Previous brings the box, the combos and the list box back (a rich list shows its INDEX= row
// again: its value is not put back), and the script reads each value with its INDEX and ITEM.
TEST_F(PageRun, ListsCombosAndAButtonThroughNextPreviousAndFinish)
{
    // The second page holds a plain combo, a numbered combo (type=N, items as number=text), a list
    // box, a rich list (mList) and a page button, all starting at index 0.
    const QString wizard = "FORM{\r\nForm ?=First\r\nText Name=a\r\n}\r\n"
                           "FORM{\r\nForm ?=Second\r\nText Name=b\r\n"
                           "Combo Name=colour,list=red|green|blue,index=0\r\n"
                           "Combo Name=size,type=N,list=10=S|20=M|30=L,index=0\r\n"
                           "List Name=days,list=Пн|Вт|Ср,index=0\r\n"
                           "mList Name=rows,list=r1|r2|r3 🌿,index=0\r\n"
                           "Button Name=go,?=Go\r\n}\r\n"
                           "FORM{\r\nForm ?=Third\r\nText Name=d\r\n}\r\n"
                           "CODE{\r\n<% DIM r: r = A & \"/\" & B & \"/\" & COLOUR & \":\" & COLOUR.INDEX & \"/\" & SIZE & \":\""
                           " & SIZE.INDEX & \"/\" & DAYS & \":\" & DAYS.INDEX & \"/\" & ROWS & \":\" & ROWS.INDEX & \":\""
                           " & ROWS.ITEM & \"/\" & D %>\r\n}\r\n";
    // Focuses the control and presses Down the given number of times; from index 0, two presses
    // pick index 2.
    const auto pick = [](QWidget *w, int downs) {
        ASSERT_TRUE(w);
        w->setFocus();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(w, Qt::Key_Down);
    };
    // Clicks the centre of the row's rectangle inside the list's viewport, where the rows are
    // drawn.
    const auto clickDay = [](p::frmDlg &d, int row) {
        auto *days = qobject_cast<QListWidget *>(d.control("DAYS"));
        ASSERT_TRUE(days);
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualItemRect(days->item(row)).center());
    };
    // Null when ROWS is not a PageRichList, which the step asserts before using it.
    const auto richList = [](p::frmDlg &d) { return qobject_cast<p::PageRichList *>(d.control("ROWS")); };
    steps << [&](p::frmDlg &d) {
        Type(d, "A", "Ann");
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
    };
    steps << [&](p::frmDlg &d) {
        // The run's first page button takes over the navigation.
        EXPECT_FALSE(d.cmdNext->isVisible());
        EXPECT_FALSE(d.cmdPrev->isVisible());
        Type(d, "B", "Bob");
        // COLOUR goes from 0 to 2 ("blue"), SIZE from 0 to 1 ("M", read as 20), DAYS to row 2, and
        // the rich list's surface down twice to "r3 🌿".
        pick(d.control("COLOUR"), 2);
        pick(d.control("SIZE"), 1);
        clickDay(d, 2);
        ASSERT_TRUE(richList(d));
        pick(richList(d)->surface(), 2);
        EXPECT_EQ(d.value("COLOUR"), "blue");
        EXPECT_EQ(d.value("SIZE"), "20"); // a numbered combo reads as its item's number
        EXPECT_EQ(d.value("DAYS"), "Ср");
        EXPECT_EQ(d.listItem("ROWS"), "r3 🌿");
        // The page button closes the page as Next would, so Third follows.
        QTest::mouseClick(d.control("GO"), Qt::LeftButton);
    };
    steps << [&](p::frmDlg &d) { QTest::mouseClick(d.cmdPrev, Qt::LeftButton); };
    // After Previous, everything but the rich list's selection is back; the rich list shows its
    // INDEX= row 0 again.
    steps << [&](p::frmDlg &d) {
        EXPECT_TRUE(d.cmdNext->isVisible()); // a later page of the run keeps its navigation
        EXPECT_EQ(d.value("B"), "Bob");
        EXPECT_EQ(d.value("COLOUR"), "blue");
        EXPECT_EQ(d.listIndex("COLOUR"), 2);
        EXPECT_EQ(d.value("SIZE"), "20");
        EXPECT_EQ(d.listIndex("SIZE"), 1);
        EXPECT_EQ(d.value("DAYS"), "Ср");
        EXPECT_EQ(d.listIndex("DAYS"), 2);
        EXPECT_EQ(d.listIndex("ROWS"), 0);
        // Now ROWS moves from 0 to 1 ("r2") and SIZE from 1 to 2 ("L", number 30), so the script
        // sees 30:2 and r2:1:r2.
        pick(richList(d)->surface(), 1);
        pick(d.control("SIZE"), 1);
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
    };
    steps << [&](p::frmDlg &d) {
        Type(d, "D", "Дом");
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
    };
    runner.RunBlocks(wizard);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(titles, (QStringList{"First", "Second", "Third", "Second", "Third"}));
    // Each value is read in the form value:INDEX, and ROWS also with :ITEM, joined by slashes in
    // the order the script names them.
    EXPECT_EQ(Var("r"), "Ann/Bob/blue:2/30:2/Ср:2/r2:1:r2/Дом");
}

TEST_F(PageRun, CancelEndsTheRun)
{
    // Cancel on the first page ends the run there: no further page is shown and the CODE block's
    // result is not checked.
    steps << [&](p::frmDlg &d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); };
    runner.RunBlocks(kWizard);
    EXPECT_EQ(titles, QStringList{"First"});
}

// A box of several lines comes back after Previous in its editor, and the script reads it with CR LF breaks.
TEST_F(PageRun, MultiLineBoxComesBackAfterPrevious)
{
    // A box three lines high becomes a QPlainTextEdit, which the step casts to and asserts.
    const QString wizard = "FORM{\r\nForm ?=One\r\nText Name=m,?=Notes:,height=3\r\nText Name=s\r\n}\r\n"
                           "FORM{\r\nForm ?=Two\r\nText Name=t\r\n}\r\n"
                           "CODE{\r\n<% DIM r: r=M & \"|\" & S %>\r\n}\r\n";
    steps << [&](p::frmDlg &d) {
        auto *notes = qobject_cast<QPlainTextEdit *>(d.control("M"));
        ASSERT_TRUE(notes);
        // Return inside the box makes a line break; then Type adds "два" with two trailing blanks.
        QTest::keyClicks(notes, "one");
        QTest::keyClick(notes, Qt::Key_Return);
        Type(d, "M", "два  ");
        Type(d, "S", "x");
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
    };
    steps << [&](p::frmDlg &d) { QTest::mouseClick(d.cmdPrev, Qt::LeftButton); };
    steps << [&](p::frmDlg &d) {
        auto *notes = qobject_cast<QPlainTextEdit *>(d.control("M"));
        ASSERT_TRUE(notes);
        EXPECT_EQ(notes->toPlainText(), "one\nдва\n"); // trailing blanks gone, a final break
        EXPECT_EQ(d.value("S"), "x");
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
    };
    // The second page has no page after it, so Next here finishes and the CODE block runs.
    steps << [&](p::frmDlg &d) { QTest::mouseClick(d.cmdNext, Qt::LeftButton); };
    runner.RunBlocks(wizard);
    EXPECT_TRUE(steps.isEmpty());
    // The script sees the editor's line breaks as CR LF, the final break included, then the
    // separator and S.
    EXPECT_EQ(Var("r"), "one\r\nдва\r\n|x");
}

// A control that raises an event runs the script's Form_Click with the page's name and the control's name;
// the event reads the page as it stands, and UNLOAD( closes the page with its word.
TEST_F(PageRun, PageEventRunsFormClickWhileThePageStaysOpen)
{
    // Form_Click adds page:control:T1; to seen on each event, and on QUIT calls UNLOAD("7"), which
    // SHOW returns into word.
    const QString script = "FORM{\r\nForm Name=Ask,?=Ask\r\nText Name=T1\r\n}\r\n"
                           "CODE{\r\n<% DIM seen, word\r\nseen = \"\"\r\n"
                           "SUB Form_Click(pg, ctl)\r\nseen = seen & pg & \":\" & ctl & \":\" & T1 & \";\"\r\n"
                           "IF ctl = \"QUIT\" THEN\r\nUNLOAD(\"7\")\r\nEND IF\r\nEND SUB\r\n"
                           "word = SHOW(\"ASK\") %>\r\n}\r\n";
    // Records whether the page stayed open after the first event and its queued events had run.
    bool openAfterFirst = false;
    steps << [&](p::frmDlg &d) {
        EXPECT_EQ(d.pageName, "ASK");
        Type(d, "T1", "abc");
        // A tag starting with "(" raises an event for the name after it, here T1, while T1 holds
        // "abc".
        d.ElementClick("(T1"); // as the click handler of an event control hands on its tag
        QCoreApplication::processEvents();
        openAfterFirst = d.isVisible();
        Type(d, "T1", "d");
        d.ElementClick("QUIT"); // no "(": not an event
        // MakeEvent raises the event directly; the script's UNLOAD runs inside it, yet the page
        // closes only once events are processed afterwards.
        d.MakeEvent("QUIT");
        EXPECT_TRUE(d.isVisible()) << "the page closes once the event has returned";
        QCoreApplication::processEvents();
        EXPECT_FALSE(d.isVisible());
    };
    runner.RunBlocks(script);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(openAfterFirst);
    // The flag marking a running page event is clear again after the run.
    EXPECT_FALSE(run.InPageEvent);
    EXPECT_EQ(titles, QStringList{"Ask"});
    // Both events read T1 as it stood: "abc", then "abcd" after typing "d".
    EXPECT_EQ(Var("seen"), "ASK:T1:abc;ASK:QUIT:abcd;");
    EXPECT_EQ(Var("word"), "7");
    EXPECT_FALSE(host.runState().pageValueStore.contains("T1")) << "a page call closed with another word than Next records nothing";
}

// A page shown from an event of another page: once it is gone, UNLOAD( in the same event still closes the
// page whose event it is.
TEST_F(PageRun, PageShownFromAnEventLeavesTheOuterPageItsEvents)
{
    // Outer's Form_Click shows Inner and then calls UNLOAD("5"); w gets Outer's word and inner
    // gets Inner's.
    const QString script = "FORM{\r\nForm Name=Outer,?=Outer\r\nText Name=A\r\n}\r\n"
                           "FORM{\r\nForm Name=Inner,?=Inner\r\nText Name=B\r\n}\r\n"
                           "CODE{\r\n<% DIM w, inner\r\nSUB Form_Click(pg, ctl)\r\nIF pg = \"OUTER\" THEN\r\n"
                           "inner = SHOW(\"INNER\")\r\nUNLOAD(\"5\")\r\nEND IF\r\nEND SUB\r\n"
                           "w = SHOW(\"OUTER\") %>\r\n}\r\n";
    // MakeEvent runs Form_Click, whose SHOW opens Inner through onForm, so the second step runs
    // and clicks Next before MakeEvent returns; UNLOAD then closes Outer once events are
    // processed.
    steps << [&](p::frmDlg &d) {
        d.MakeEvent("A");
        QCoreApplication::processEvents();
        EXPECT_FALSE(d.isVisible());
    };
    steps << [&](p::frmDlg &d) {
        Type(d, "B", "x");
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
    };
    runner.RunBlocks(script);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(titles, (QStringList{"Outer", "Inner"}));
    EXPECT_EQ(Var("w"), "5");
    // Inner was closed with Next, which answers "2".
    EXPECT_EQ(Var("inner"), "2");
}

// A script run by SCRIPTRUN( through the same host is gone before the page shows: the page's events run on
// the run that shows it.
TEST_F(PageRun, EventsRunOnTheRunThatShowsThePage)
{
    // A second script file that only sets z, run by SCRIPTRUN( before the page is shown.
    const QString other = ProgramFolder::path() + "/other.kvz";
    ASSERT_TRUE(textfiles::PutFileText(other, "CODE{\r\n<% DIM z: z=1 %>\r\n}\r\n"));
    const QString script = "FORM{\r\nForm Name=Ask,?=Ask\r\nText Name=T1\r\n}\r\n"
                           "CODE{\r\n<% DIM seen\r\nSUB Form_Click(pg, ctl)\r\nseen = ctl\r\nEND SUB\r\n"
                           "SCRIPTRUN(\"" + other + "\")\r\nSHOW(\"ASK\") %>\r\n}\r\n";
    // The event goes to Form_Click of the run showing the page, which sets seen to the control's
    // name.
    steps << [&](p::frmDlg &d) {
        d.MakeEvent("T1");
        QTest::mouseClick(d.cmdNext, Qt::LeftButton);
    };
    runner.RunBlocks(script);
    EXPECT_TRUE(steps.isEmpty());
    // Var reads this fixture's interpreter, so seen is found on the run that showed the page.
    EXPECT_EQ(Var("seen"), "T1");
}

// NOSHOW( builds a named page and records its values as Next does, showing nothing; SHOW( of the same page
// later starts from its own defaults again (a page call restores nothing).
TEST_F(PageRun, NoShowRecordsThePageWithoutShowingIt)
{
    // previous=True on the page and a default in T1; NOSHOW builds and records the page, then SHOW
    // shows it.
    const QString script = "FORM{\r\nForm Name=Ask,?=Ask,previous=True\r\nText Name=T1,default=hello\r\n}\r\n"
                           "CODE{\r\n<% DIM v, w\r\nNOSHOW(\"ASK\")\r\nv = T1\r\nw = SHOW(\"ASK\") %>\r\n}\r\n";
    steps << [&](p::frmDlg &d) {
        EXPECT_EQ(d.value("T1"), "hello");
        EXPECT_EQ(d.cmdNext->text(), "Finish") << "nothing follows a page call";
        // Previous on a page call answers "1", which SHOW returns into w.
        QTest::mouseClick(d.cmdPrev, Qt::LeftButton);
    };
    runner.RunBlocks(script);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(titles, QStringList{"Ask"}) << "only SHOW showed the page";
    EXPECT_EQ(Var("v"), "hello");
    EXPECT_EQ(Var("w"), "1");
    // Only NOSHOW left a T1 entry in the store; the shown page, closed by Previous, added none.
    EXPECT_EQ(host.runState().pageValueStore.count("T1="), 1) << "Previous on a page call records nothing";
}

TEST_F(PageRun, ShowOfAnUnknownPageIsAScriptError)
{
    // No FORM{ block defines NOPAGE, so no page form opens and the run reports an error prompt
    // instead.
    runner.RunBlocks("CODE{\r\n<% DIM w: w = SHOW(\"NOPAGE\") %>\r\n}\r\n");
    EXPECT_EQ(boxes->count("Form"), 0);
    bool reported = false;
    // Every recorded box is searched, since the error prompt need not be the last one.
    for (const auto &r : boxes->records)
        reported = reported || r.prompt.contains("Show function Error. Use Form{} script as parameter.");
    EXPECT_TRUE(reported);
}

TEST(PageWindow, GeometryInTwipsWhateverTheScreen)
{
    // The page's extent is set by hand and laid out; every expectation is a twips value converted
    // by TwipsToPixels, so the test holds at any screen density.
    p::BuiltPage page;
    page.pageRight = 1000;
    page.pageBottom = 3110;
    const p::PageLayout l = p::LayOutPage(page.pageRight, page.pageBottom, 9000);
    p::frmDlg dlg(page, l, true);
    EXPECT_EQ(dlg.width(), forms::TwipsToPixels(6850));
    EXPECT_EQ(dlg.height(), forms::TwipsToPixels(3960 + 50));
    EXPECT_EQ(dlg.cmdNext->x(), forms::TwipsToPixels(5520));
    EXPECT_EQ(dlg.cmdPrev->x(), forms::TwipsToPixels(4420));
    EXPECT_EQ(dlg.cmdNext->y(), forms::TwipsToPixels(3180));
    EXPECT_EQ(dlg.combo->pos(), QPoint(forms::TwipsToPixels(1720), forms::TwipsToPixels(3180)));
    EXPECT_TRUE(dlg.combo->isHidden()); // no host IDE fills it
    EXPECT_EQ(dlg.cmdNext->text(), "Finish");
    EXPECT_TRUE(dlg.cmdHelp->isHidden());
}

// Three boxes: a number box, a date box and a one-line box with the number kind and height=1.
TEST(PageWindow, InputKindsFilterTyping)
{
    p::PageRunState run;
    p::PageBuilder b(run);
    const p::BuiltPage page = b.build({"Text Name=n,type=N", "Text Name=d,type=D", "Text Name=free,type=N,height=1", "}"});
    p::frmDlg dlg(page, p::LayOutPage(page.pageRight, page.pageBottom, 9000), false);
    // The date mask takes today's date through this hook; a fixed date keeps the expected texts
    // stable.
    dlg.today = [] { return QDate(2026, 3, 15); };
    dlg.show();
    struct Case {
        const char *box;
        const char *typed;
        const char *kept;
    };
    const Case cases[] = {
        {"N", "-12a.5-", "-12.5"},
        {"D", "x7", "75.03.2026"},    // the first digit starts today's date
        {"D", "1203", "12.03.2026"},  // typing on replaces the digits and jumps over the dots
        {"FREE", "ab", "ab"}, // a one-line box of one line keeps the kind without enforcing it
    };
    // Line edits are cleared before each case, so earlier typing cannot leak in; each character is
    // then typed into the focused box.
    for (const auto &c : cases) {
        QWidget *w = dlg.control(c.box);
        ASSERT_TRUE(w) << c.box;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
        w->setFocus();
        QTest::keyClicks(w, c.typed);
        EXPECT_EQ(dlg.value(c.box), c.kept) << c.box;
    }
}

// Boxes of several lines (or with an input kind) stand on elements of the window's box array: each page's
// first takes element 0, and the values find them through the page's map.
TEST(PageWindow, BoxesOnTheBoxArrayAndTheirMap)
{
    p::PageRunState run;
    p::PageBuilder b(run);
    const p::BuiltPage page = b.build({"Text Name=first,height=3", "Text Name=plain", "Text Name=second,type=D", "}"});
    // The map lists each box on the array as |NAME=index|; the plain box takes no element, so
    // FIRST is 0 and SECOND is 1.
    EXPECT_EQ(page.boxArrayMap, "|FIRST=0||SECOND=1|");
    // A second build with the same builder restarts the numbering at 0; BIG holds a
    // 100000-character default in a one-line box.
    const p::BuiltPage next = b.build({"Text Name=third,height=2", "Text Name=big,default=" + QString(100000, QChar(u'ж')), "}"});
    EXPECT_EQ(next.boxArrayMap, "|THIRD=0|") << "a fresh window starts the box array again";
    p::frmDlg big(next, p::LayOutPage(next.pageRight, next.pageBottom, 9000), false);
    EXPECT_EQ(big.value("BIG").size(), 100000) << "a one-line box holds a long text whole";

    p::frmDlg dlg(page, p::LayOutPage(page.pageRight, page.pageBottom, 9000), false);
    // element() returns the box at that array index; index 2 is past the two boxes, so it is null.
    EXPECT_EQ(dlg.element("tbx", 0), dlg.control("FIRST"));
    EXPECT_EQ(dlg.element("tbx", 1), dlg.control("SECOND"));
    EXPECT_FALSE(dlg.element("tbx", 2));
    auto *editor = qobject_cast<QPlainTextEdit *>(dlg.control("FIRST"));
    ASSERT_TRUE(editor);
    editor->setPlainText("a\nb");
    // Each saved entry is TEXT.NAME=value followed by character 6; the editor's "a\nb" comes out
    // as "a\r\nb\r\n", its LF turned into CR LF with a final break added.
    const auto entries = p::SavePageValues(dlg.txtInfo, dlg, dlg.boxArrayMap);
    ASSERT_TRUE(entries);
    const QString c6(QChar(6));
    EXPECT_EQ(*entries, "TEXT.FIRST=a\r\nb\r\n" + c6 + "TEXT.PLAIN=" + c6 + "TEXT.SECOND=" + c6);
}

TEST(PageWindow, PagePictureAndFonts)
{
    p::PageRunState run;
    p::PageBuilder b(run);
    const QString picture = ProgramFolder::path() + "/page.png";
    QPixmap pixels(20, 20);
    pixels.fill(Qt::red);
    ASSERT_TRUE(pixels.save(picture));
    // The builder asks this callback for a line's picture path; here any line with picture= maps
    // to the red PNG just written.
    b.setPicturePath([&](const QString &line) { return line.contains("picture=", Qt::CaseInsensitive) ? picture : QString(); });
    const p::BuiltPage page = b.build({"Form ?=Pictured,picture=page.png,height=1000,width=3000",
                                       "Text Name=a,fontsize=14,fontname=DejaVu Serif",
                                       "Text Name=bad,?=Never,fontsize=abc", "Text Name=c", "}"});
    ASSERT_GE(page.controls.size(), 2);
    EXPECT_EQ(page.controls[0].top, 1140) << "the first row starts below a picture 1000 high at top 100";
    EXPECT_EQ(page.controls[0].fontSize, 14);
    EXPECT_EQ(page.controls[0].fontName, "DejaVu Serif");
    EXPECT_EQ(page.controls.size(), 2) << "a font size that is no number abandons its line";
    EXPECT_EQ(page.controls[1].name, "C");
    // C sits 400 below A, so the abandoned line in between took no row.
    EXPECT_EQ(page.controls[1].top, 1140 + 400) << "the abandoned line did not move the position";

    p::frmDlg dlg(page, p::LayOutPage(page.pageRight, page.pageBottom, 9000), false);
    // The picture stands 75 twips from the left and 100 from the top, with the width and height
    // from the Form line.
    EXPECT_FALSE(dlg.img->isHidden());
    EXPECT_EQ(dlg.img->geometry(), QRect(forms::TwipsToPixels(75), forms::TwipsToPixels(100), forms::TwipsToPixels(3000),
                                         forms::TwipsToPixels(1000)));
    EXPECT_EQ(dlg.control("A")->font().pointSize(), 14);
    dlg.show();
    // A point ten pixels into the picture, mapped into dialog coordinates, must be red in the
    // rendered window.
    const QImage shot = dlg.grab().toImage();
    EXPECT_EQ(shot.pixelColor(dlg.img->mapTo(&dlg, QPoint(10, 10))), QColor(Qt::red)) << "the picture is drawn";

    const p::BuiltPage bare = b.build({"Form ?=Plain", "Text Name=d", "}"});
    // Without a picture the first row starts at 110.
    EXPECT_EQ(bare.controls[0].top, 110);
    p::frmDlg plain(bare, p::LayOutPage(bare.pageRight, bare.pageBottom, 9000), false);
    EXPECT_TRUE(plain.img->isHidden());
}

// The page's answer word as a number: no number goes on as Next, 0 and below cancel, 1 goes back.
TEST(PageAnswers, WordsAsTheRunnerTakesThem)
{
    struct Case {
        const char *word;
        const char *result; // what the code after the pages wrote; empty: the run ended at the page
    } cases[] = {{"2", "done"}, {"BTNSAVE", "done"}, {"7", "done"}, {"0", ""}, {"-1", ""}};
    // Each case gets a fresh headless host whose next page answer is the word, so no window opens;
    // the CODE block writes "done" only if the run goes past the page.
    for (const Case &c : cases) {
        orvane::HeadlessHost host;
        host.pageAnswers = {c.word};
        orvane::ScriptInterpreter run(&host);
        orvane::ScriptRunner runner(run);
        ASSERT_TRUE(textfiles::PutFileText(ProgramFolder::path() + "/LibCode.txt", "{COMMON}\r\n}\r\n"));
        runner.RunBlocks("FORM{\r\nText Name=a\r\n}\r\nCODE{\r\ndone\r\n}\r\n");
        EXPECT_EQ(run.ResultVar.trimmed(), c.result) << c.word;
    }
}

TEST(PageWindow, SnapshotScene)
{
    // Builds the named snapshot scene; the test owns it through unique_ptr and checks it is a page
    // window titled for a new procedure.
    std::unique_ptr<QWidget> scene(scenes::build("wizard-page"));
    ASSERT_TRUE(scene);
    auto *dlg = qobject_cast<p::frmDlg *>(scene.get());
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->windowTitle(), "New procedure");
    EXPECT_TRUE(qobject_cast<QPlainTextEdit *>(dlg->control("PURPOSE")));
    // The multi-line PURPOSE box reads its text with CR LF breaks.
    EXPECT_EQ(dlg->value("PURPOSE"), "Lists the orders\r\nof one customer");
    const QImage shot = scene->grab().toImage();
    EXPECT_EQ(shot.size(), scene->size());
    // Some pixels of the page differ from the background: the controls were drawn.
    const QColor back = shot.pixelColor(shot.width() - 2, 2);
    int drawn = 0;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            drawn += shot.pixelColor(x, y) != back;
    EXPECT_GT(drawn, 100);
}

// The click handlers of the page window's arrays: events, closing words and what does nothing.
TEST(PageWindow, ClickHandlersRaiseEventsOrEndThePage)
{
    p::PageRunState run;
    p::PageBuilder b(run);
    const p::BuiltPage page = b.build({"Text Name=a", "}"});
    p::frmDlg dlg(page, p::LayOutPage(page.pageRight, page.pageBottom, 9000), false);
    // The spy records each FormEvent with the raised name as its first argument.
    QSignalSpy events(&dlg, &p::frmDlg::FormEvent);
    dlg.show();
    QLabel link("-");
    dlg.ElementClick("(CHK1");
    dlg.ElementClick("CHK2");       // no "(": nothing
    dlg.ElementClick("(");          // an empty name raises nothing
    dlg.btn_Click("(GO");
    // The name is taken from the second character on whatever that character is, so both "(REF"
    // and "XREF" raise REF.
    dlg.lblRef_Click(&link, "(REF"); // from the second character on, whatever it is
    dlg.lblRef_Click(&link, "XREF");
    dlg.MakeEvent("DBL_LIST1");      // a double click on a rich list
    QStringList names;
    for (const QList<QVariant> &e : events)
        names << e.at(0).toString();
    // CHK2 and the bare "(" raised nothing, so five names remain in the order raised, and the page
    // stays open.
    EXPECT_EQ(names, (QStringList{"CHK1", "GO", "REF", "REF", "DBL_LIST1"}));
    EXPECT_TRUE(dlg.isVisible());
    // A name without "(" closes the page, and that name becomes the page's answer word.
    dlg.btn_Click("SAVE");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.answer(), "SAVE") << "a page button's name is the page's word";
}

TEST(PageWindow, MustModifyKeepsNextDisabledUntilTyping)
{
    p::PageRunState run;
    p::PageBuilder b(run);
    // Two boxes marked modified=T keep Next disabled until a key is typed into one of them.
    const p::BuiltPage page = b.build({"Text Name=a,modified=T", "Text Name=b,modified=T", "}"});
    p::frmDlg dlg(page, p::LayOutPage(page.pageRight, page.pageBottom, 9000), false);
    dlg.show();
    EXPECT_FALSE(dlg.cmdNext->isEnabled());
    QTest::keyClick(dlg.control("B"), Qt::Key_X);
    EXPECT_TRUE(dlg.cmdNext->isEnabled());

    // One name alone leaves the list one character short of counting.
    const p::BuiltPage one = b.build({"Labe ?=x,modified=T", "}"});
    p::frmDlg open(one, p::LayOutPage(one.pageRight, one.pageBottom, 9000), false);
    EXPECT_TRUE(open.cmdNext->isEnabled());
}

} // namespace

// ---- input masks, as pure functions of the text, the caret and today's date

namespace {

// A label, the input text with its caret, and the expected text and caret after the mask.
struct MaskCase {
    const char *what;
    QString text;
    int caret;
    QString out;
    int outCaret;
};

// Today is fixed at 15.03.2026; each result is masked again to check that masking its own output
// changes nothing.
TEST(PageMasks, DateMask)
{
    const QDate today(2026, 3, 15);
    // For example "735.03.2026" with the caret at 2: the typed 3 replaces the 5 after it, giving
    // "73.03.2026", and the caret standing before the dot jumps over it to 3.
    const MaskCase cases[] = {
        {"first digit starts today", "7", 1, "75.03.2026", 1},
        {"a digit replaces the next one and jumps the dot", "735.03.2026", 2, "73.03.2026", 3},
        {"a digit replaces the next one", "73.003.2026", 4, "73.03.2026", 4},
        {"before a separator the digit ends the field", "731.03.2026", 3, "71.03.2026", 3},
        {"at the end the last digit goes", "15.03.20267", 11, "15.03.2027", 10},
        {"an 8-character date typed on at its end stays", "15.03.267", 9, "15.03.267", 9},
        {"an 8-character date", "158.03.26", 2, "15.03.26", 3},
        {"letters go", "x7", 2, "75.03.2026", 1},
        {"pasted date with dashes", "2026-03-15", 10, "20260315", 8},
        {"pasted words", "abc", 3, "", 0},
        {"slashes and backslashes stay", "1/2\\3", 5, "1/2\\3", 5},
        {"emoji and Cyrillic go", "1😀Д2", 5, "12", 2},
        {"empty", "", 0, "", 0},
        {"other lengths are left", "12.03", 5, "12.03", 5},
    };
    for (const MaskCase &c : cases) {
        const p::MaskedText m = p::ApplyDateMask(c.text, c.caret, today);
        EXPECT_EQ(m.text, c.out) << c.what;
        EXPECT_EQ(m.caret, c.outCaret) << c.what;
        EXPECT_EQ(p::ApplyDateMask(m.text, m.caret, today), m) << c.what << ": the result holds";
    }
    // On 5 December the first digit 3 replaces the 0 of "05", giving "35.12.2026".
    EXPECT_EQ(p::ApplyDateMask("3", 1, QDate(2026, 12, 5)).text, "35.12.2026") << "day and month with two digits";
}

TEST(PageMasks, NumberMask)
{
    // For example "1.123456789" with the caret at 11 has nine decimals: the last goes and the
    // caret steps back to 10; "a-5" drops the a, so the minus is first and kept, and the caret
    // moves from 1 to 0.
    const MaskCase cases[] = {
        {"digits and a point", "-12.5", 5, "-12.5", 5},
        {"a letter in the middle goes, the caret stays", "12a3", 3, "123", 2},
        {"minus only first", "1-2", 2, "12", 1},
        {"a minus after a refused first character is first", "a-5", 1, "-5", 0},
        {"nine decimals: the last goes", "1.123456789", 11, "1.12345678", 10},
        {"eight decimals stay", "1.12345678", 10, "1.12345678", 10},
        {"the last point counts", "1.2.123456789", 13, "1.2.12345678", 12},
        {"pasted text", "abc12.5x", 8, "12.5", 4},
        {"emoji", "5😀", 3, "5", 1},
        {"empty", "", 0, "", 0},
    };
    for (const MaskCase &c : cases) {
        const p::MaskedText m = p::ApplyNumberMask(c.text, c.caret);
        EXPECT_EQ(m.text, c.out) << c.what;
        EXPECT_EQ(m.caret, c.outCaret) << c.what;
        EXPECT_EQ(p::ApplyNumberMask(m.text, m.caret), m) << c.what << ": the result holds";
    }
    // A long paste costs one pass.
    QString huge = QString("1a").repeated(50000);
    // 100000 characters with the caret at the end; every letter goes and the 50000 ones remain.
    const p::MaskedText m = p::ApplyNumberMask(huge, int(huge.size()));
    EXPECT_EQ(m.text, QString("1").repeated(50000));
}

// ---- keys, help, activation and events of the shown page

struct Shown {
    // The builder writes into this run state; page and window follow it in declaration order.
    p::PageRunState run;
    p::BuiltPage page;
    std::unique_ptr<p::frmDlg> dlg;
    // Appends the closing "}", builds, lays out and shows the page, then waits until it is the
    // active window, so tests that need keyboard focus get it.
    explicit Shown(const QStringList &lines)
    {
        p::PageBuilder b(run);
        page = b.build(lines + QStringList{"}"});
        dlg = std::make_unique<p::frmDlg>(page, p::LayOutPage(page.pageRight, page.pageBottom, 9000), false);
        dlg->show();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }
    // Focus first, so the key goes to this widget.
    void key(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        w->setFocus();
        QTest::keyClick(w, key, mods);
    }
};

TEST(PageWindowKeys, EnterPressesNextExceptInLists)
{
    {
        Shown s({"Text Name=a", "mList Name=l,list=x|y"});
        // The rich list is looked up by the name "(L&0)" as it stands; Return there stays with the
        // list.
        s.key(s.dlg->control("(L&0)"), Qt::Key_Return);
        EXPECT_TRUE(s.dlg->isVisible()) << "Enter in a rich list is the list's";
        s.key(s.dlg->control("A"), Qt::Key_Return);
        EXPECT_FALSE(s.dlg->isVisible());
        // Return in a plain box presses Next, whose answer word is "2".
        EXPECT_EQ(s.dlg->answer(), "2");
    }
    {
        Shown s({"Text Name=first", "Text Name=a,valid=Say something"});
        modal::ScopedScript boxes;
        // Enter on the keypad does the same Next check: A is empty and carries a valid= message.
        s.key(s.dlg->control("FIRST"), Qt::Key_Enter);
        EXPECT_TRUE(s.dlg->isVisible()) << "the Next check keeps the page";
        EXPECT_EQ(boxes->lastPrompt(), "Say something");
        // The window is activated again and events processed before the focus is read.
        s.dlg->activateWindow();
        QCoreApplication::processEvents();
        EXPECT_TRUE(s.dlg->control("A")->hasFocus()) << "the empty box keeps the focus";
    }
    {
        Shown s({"Text Name=a,modified=T", "Text Name=b,modified=T"});
        s.key(s.dlg->control("A"), Qt::Key_Return);
        EXPECT_TRUE(s.dlg->isVisible()) << "Next is disabled";
    }
    {
        Shown s({"Text Name=m,height=3"});
        auto *box = qobject_cast<QPlainTextEdit *>(s.dlg->control("M"));
        ASSERT_TRUE(box);
        box->setFocus();
        QTest::keyClicks(box, "one");
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "two");
        EXPECT_TRUE(s.dlg->isVisible()) << "a box of several lines keeps Enter";
        // The box's value reads the break as CR LF, with no final break after "two".
        EXPECT_EQ(s.dlg->value("M"), "one\r\ntwo");
    }
}

TEST(PageWindowKeys, EscHidesTheHelpTextThenCancels)
{
    // A help text of 100000 characters between HELP and END HELP lines makes the Help button
    // visible.
    const QString help = QString("Long help ").repeated(10000);
    Shown s({"Form ?=Helped", "HELP " + help, "END HELP", "Text Name=a"});
    ASSERT_TRUE(s.dlg->cmdHelp->isVisible());
    EXPECT_TRUE(s.dlg->cmdHelp->toolTip().isEmpty());
    QTest::mouseClick(s.dlg->cmdHelp, Qt::LeftButton);
    ASSERT_TRUE(s.dlg->HelpShown());
    EXPECT_EQ(s.dlg->txtHelp->toPlainText().trimmed(), help.trimmed());
    EXPECT_EQ(s.dlg->txtHelp->pos(), QPoint(forms::TwipsToPixels(20), forms::TwipsToPixels(20)));
    EXPECT_TRUE(s.dlg->txtHelp->hasFocus());
    const QImage shown = s.dlg->grab().toImage();
    s.dlg->HideHelp();
    const QImage hidden = s.dlg->grab().toImage();
    const QRect area = s.dlg->txtHelp->geometry();
    // Pixels are sampled every second row and column over the help area, about a quarter of its
    // pixels, and more than an eighth of the area must differ; e.g. a 400 by 200 area gives 20000
    // samples and needs over 10000 changed.
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            changed += shown.pixelColor(x, y) != hidden.pixelColor(x, y);
    EXPECT_GT(changed, area.width() * area.height() / 8) << "the help text is drawn over the page";
    // Shown again so Esc can be tried on it.
    s.dlg->ShowHelp();

    QTest::keyClick(s.dlg->txtHelp, Qt::Key_Escape);
    EXPECT_FALSE(s.dlg->HelpShown());
    EXPECT_TRUE(s.dlg->isVisible()) << "the first Esc only hides the help text";
    // With the help hidden, Esc cancels the page with answer "0".
    s.key(s.dlg->control("A"), Qt::Key_Escape);
    EXPECT_FALSE(s.dlg->isVisible());
    EXPECT_EQ(s.dlg->answer(), "0");

    // The right mouse button over the help text hides it too.
    Shown r({"HELP Some help", "END HELP", "Text Name=a"});
    r.dlg->ShowHelp();
    QTest::mouseClick(r.dlg->txtHelp->viewport(), Qt::RightButton);
    EXPECT_FALSE(r.dlg->HelpShown());
    EXPECT_TRUE(r.dlg->isVisible());
}

TEST(PageWindowKeys, PendingListWaitsForATypedKey)
{
    // M and N must be modified; K and A are neither listed nor on the box array, D is a date box
    // on the array.
    Shown s({"Text Name=a", "Check Name=k,?=Tick", "Text Name=m,modified=T", "Text Name=n,modified=T", "Text Name=d,type=D"});
    EXPECT_FALSE(s.dlg->cmdNext->isEnabled());
    s.key(s.dlg->control("K"), Qt::Key_Space);
    s.key(s.dlg->control("A"), Qt::Key_X);
    EXPECT_FALSE(s.dlg->cmdNext->isEnabled()) << "neither listed nor on the box array";
    // Typing a key in the date box clears the pending list, which enables Next.
    s.key(s.dlg->control("D"), Qt::Key_1); // a box on the box array clears the list
    EXPECT_TRUE(s.dlg->cmdNext->isEnabled());

    Shown listed({"Text Name=m,modified=T", "Text Name=n,modified=T"});
    listed.key(listed.dlg->control("N"), Qt::Key_Y);
    EXPECT_TRUE(listed.dlg->cmdNext->isEnabled());

    Shown left({"Text Name=m,modified=T", "Text Name=n,modified=T"});
    // Previous is forced on before any typing, and clicking it closes the page.
    left.dlg->cmdPrev->setEnabled(true);
    left.dlg->cmdPrev->click();
    EXPECT_FALSE(left.dlg->isVisible());
    EXPECT_EQ(left.dlg->answer(), "0") << "left before anything was typed";
}

TEST(PageWindowKeys, ActivationFocusesTheFirstUsableTextBox)
{
    // The check box and the hidden box are passed over, so FIRST gets the focus once the page is
    // shown.
    Shown s({"Check Name=k", "Text Name=hidden,visible=F", "Text Name=first", "Text Name=second"});
    EXPECT_TRUE(s.dlg->EventsOn());
    EXPECT_TRUE(s.dlg->control("FIRST")->hasFocus());
    EXPECT_TRUE(s.dlg->combo->isHidden());

    // Before the page is shown its controls raise nothing.
    p::PageRunState run;
    p::PageBuilder b(run);
    const p::BuiltPage page = b.build({"Check Name=k,withevents=T", "}"});
    // Never shown: even with withevents=T, the click below raises no event.
    p::frmDlg quiet(page, p::LayOutPage(page.pageRight, page.pageBottom, 9000), false);
    QSignalSpy events(&quiet, &p::frmDlg::FormEvent);
    quiet.ElementClick("(K");
    EXPECT_EQ(events.count(), 0);
}

TEST(PageWindowKeys, AltF1PutsTheScriptNameOnTheClipboard)
{
    Shown s({"Text Name=a"});
    modal::ScopedScript boxes;
    s.key(s.dlg->control("A"), Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(boxes->count("MsgBox"), 0) << "no script file: nothing";
    // A path with quotes, a semicolon, .. and a blank, to see that it goes to the clipboard
    // exactly as it stands.
    s.dlg->scriptFile = "/scripts/it's \"quoted\"; ../a b.kvz";
    sys::SetClipboardText("before");
    s.key(s.dlg->control("A"), Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(sys::ClipboardText(), "Read_KVScript:/scripts/it's \"quoted\"; ../a b.kvz");
    EXPECT_EQ(boxes->lastPrompt(), "FileName saved into Clipboard.\r\nOpen Editor window and press Ctrl-V to open Script text.");
    EXPECT_TRUE(s.dlg->isVisible());
}

TEST(PageWindowKeys, CtrlF1OpensTheScriptInTheEditorWithoutAShell)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("it's \"odd\"; name $(x) .. .kvz");
    ASSERT_TRUE(textfiles::PutFileText(script, "FORM{\r\n}\r\n"));
    const QString out = dir.filePath("args.txt");
    const QString editor = dir.filePath("editor");
    {
        QFile f(editor); // LF line ends: a shell script
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + out + ".tmp\" && mv \"" + out + ".tmp\" \"" + out + "\"\n").toLocal8Bit());
    }
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The editor to start is named by this environment variable.
    qputenv("TALVO_EDITOR", editor.toLocal8Bit());
    Shown s({"Text Name=a"});
    s.dlg->scriptFile = script;
    s.key(s.dlg->control("A"), Qt::Key_F1, Qt::ControlModifier);
    // Polls every 20 ms for up to 20 seconds for the editor's output file.
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(20);
    // Unset before the checks, so a failing assertion cannot leave the editor set.
    qunsetenv("TALVO_EDITOR");
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the editor was not started";
    // One argument, the script's path as it stands, then the separator.
    EXPECT_EQ(QString::fromLocal8Bit(f.readAll()), "1|" + script + "|") << "one argument, the path as it stands";
    EXPECT_FALSE(QFile::exists(dir.filePath("x"))) << "nothing ran the path through a shell";
}

TEST(PageWindowKeys, TextPastedIntoMaskedBoxes)
{
    // Date masks read today through the page's hook, fixed to 15.03.2026 below.
    Shown s({"Text Name=n,type=N", "Text Name=d,type=D"});
    s.dlg->today = [] { return QDate(2026, 3, 15); };
    const struct {
        const char *box;
        QString pasted;
        QString kept;
    } cases[] = {
        {"N", "abc12.5x", "12.5"},
        {"N", "-3.1234567891", "-3.12345678"},
        {"N", "Цена 😀 42; DROP TABLE x", "42"},
        {"D", "2026-03-15", "20260315"},
        {"D", "7", "75.03.2026"},
        {"D", QString(100000, QLatin1Char('9')) + "x", QString(100000, QLatin1Char('9'))},
    };
    for (const auto &c : cases) {
        auto *box = qobject_cast<QLineEdit *>(s.dlg->control(c.box));
        ASSERT_TRUE(box);
        box->clear();
        box->setFocus();
        sys::SetClipboardText(c.pasted);
        // Ctrl+V pastes the clipboard into the focused box, and the box's mask filters the pasted
        // text.
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), c.kept) << c.box << " " << c.pasted.left(40).toStdString();
    }
    EXPECT_TRUE(s.dlg->isVisible());
}

TEST(PageWindowKeys, RichListEvents)
{
    // Two rich lists, only the first with withevents=T.
    Shown s({"mList Name=rows,list=a|b,withevents=T", "mList Name=quiet,list=a|b"});
    QSignalSpy events(s.dlg.get(), &p::frmDlg::FormEvent);
    // element() with "m_lst" reaches the rich lists by their array index, 0 and 1 in page order.
    auto *rows = qobject_cast<p::PageRichList *>(s.dlg->element("m_lst", 0));
    auto *quiet = qobject_cast<p::PageRichList *>(s.dlg->element("m_lst", 1));
    ASSERT_TRUE(rows && quiet);
    emit rows->DBSearch("cust,omer");
    emit rows->DblClick();
    emit quiet->DBSearch("x");
    emit quiet->DblClick();
    QStringList names;
    for (const QList<QVariant> &e : events)
        names << e.at(0).toString();
    // The search text follows the list's name after a comma unchanged, commas included; the quiet
    // list raised nothing.
    EXPECT_EQ(names, (QStringList{"DB_ROWS,cust,omer", "DBL_ROWS"}));
}

} // namespace
