// Combo boxes of a page: plain and array combos, numbered items and their values, the event name, size and
// running position; on screen choosing with keys and mouse, typing, locking and the page events.
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "platform/text/TextFiles.h"
#include "wizard/core/ScriptRunner.h"
#include "wizard/pages/PageButtons.h"
#include "wizard/pages/PageCombos.h"
#include "wizard/pages/PageHost.h"
#include "wizard/pages/PageLists.h"
#include "wizard/tests/PageKindsFixture.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace p = orvane::pages;
using namespace pagekinds;

namespace {

TEST(PageCombos, PlainComboPlacesAndRegisters)
{
    const p::BuiltPage page = Build({"Combo Name=c,default=typed,list=1=One|b", "Combo Name=d"});
    const auto *c = Find(page, "C");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->element, -1);
    EXPECT_EQ(c->array, "");
    EXPECT_EQ(c->tag, "");
    EXPECT_EQ(c->items, (QStringList{"1=One", "b"})); // no numbers on a plain combo
    EXPECT_EQ(c->text, "typed");
    EXPECT_EQ(c->listIndex, 0);
    EXPECT_EQ(c->height, p::kComboHeight);
    EXPECT_EQ(c->backColor, 0xFFFFFF);
    EXPECT_EQ(Find(page, "D")->top, 510); // a combo moves the running position 400
    EXPECT_EQ(page.controlList, "COMB.C|COMB.D|");
}

TEST(PageCombos, NumberedItems)
{
    const p::BuiltPage page = Build({"Combo Name=n,type=n,list=\"1=One|2=Two|Three|5=A,B|7,Seven|2.5=Half\""});
    const auto *n = Find(page, "(N&0)");
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->numbered);
    EXPECT_EQ(n->tag, "(N"); // a numbered combo raises page events too
    EXPECT_EQ(n->items, (QStringList{"One", "Two", "Three", "A,B", "Seven", "Half"}));
    EXPECT_EQ(n->itemData, (QList<qint32>{1, 2, 2, 5, 7, 2})); // no split point: the item's position
    EXPECT_EQ(page.controlList, "COMB.(N&0)|");
}

TEST(PageCombos, ANumberThatIsNoNumberEndsTheLine)
{
    const p::BuiltPage page = Build({"Combo Name=n,type=N,list=1=One|x=Y|3=Three", "Text Name=t"});
    const auto *n = Find(page, "(N&0)");
    ASSERT_TRUE(n);
    EXPECT_FALSE(n->visible);
    EXPECT_EQ(n->items, (QStringList{"One", "Y"})); // the item is in before its number fails
    EXPECT_EQ(page.controlList, "TEXT.T|");
    EXPECT_EQ(Find(page, "T")->top, 110);
    // Beyond 32 bits is no item number either.
    EXPECT_FALSE(Find(Build({"Combo Name=n,type=N,list=99999999999=Big"}), "(N&0)")->visible);
}

TEST(PageCombos, ArrayElementsRunOnOverThePagesOfARun)
{
    p::PageRunState run;
    const p::BuiltPage first = Build(run, {"Combo Name=cset,withevents=T,list=a|b", "Combo Name=plain",
                                           "Combo Name=kind,type=N,withevents=F"});
    const auto *e = Find(first, "(CSET&0)");
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->numbered); // events alone keep the items plain
    EXPECT_EQ(e->tag, "(CSET");
    EXPECT_EQ(e->foreColor, 0);
    EXPECT_TRUE(Find(first, "(KIND&1)"));
    EXPECT_EQ(first.controlList, "COMB.(CSET&0)|COMB.PLAIN|COMB.(KIND&1)|");
    const p::BuiltPage later = Build(run, {"Combo Name=cset,withevents=true"});
    EXPECT_EQ(later.controlList, "COMB.(CSET&2)|");
    // TYPE= is taken literally, never as a script constant.
    p::PageRunState constants;
    constants.variableDirectory = "<(_N=X";
    EXPECT_TRUE(Find(Build(constants, {"Combo Name=c,type=N"}), "(C&0)"));
}

// ---- On the page window

TEST(PageComboWindow, ChoosingWithKeysAndMouse)
{
    Window w({"Combo Name=c,?=Colour:,list=red|green|blue,len=30,x=300"});
    auto *c = w.control<p::PageCombo>("C");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->geometry(), QRect(forms::TwipsToPixels(300), forms::TwipsToPixels(350), forms::TwipsToPixels(3150),
                                   forms::TwipsToPixels(p::kComboHeight)));
    EXPECT_EQ(w.dlg->value("C"), "red");
    EXPECT_EQ(w.dlg->listIndex("C"), 0);

    c->setFocus();
    QTest::keyClick(c, Qt::Key_Down);
    EXPECT_EQ(w.dlg->value("C"), "green");
    EXPECT_EQ(w.dlg->listIndex("C"), 1);

    // Typing a text of one's own: the value is the text and no item is chosen.
    c->lineEdit()->selectAll();
    TypeText(c->lineEdit(), "Мята 🌿");
    EXPECT_EQ(w.dlg->value("C"), "Мята 🌿");
    EXPECT_EQ(w.dlg->listIndex("C"), -1);

    // The mouse: open the list and click its last item.
    c->showPopup();
    QAbstractItemView *view = c->view();
    ASSERT_TRUE(view->isVisible());
    const QModelIndex blue = c->model()->index(2, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(blue).center());
    EXPECT_EQ(w.dlg->value("C"), "blue");
    EXPECT_EQ(w.dlg->listIndex("C"), 2);
    w.dlg->setListIndex("C", 0);
    EXPECT_EQ(w.dlg->value("C"), "red");

    // Return in the combo is Next of the page.
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_EQ(w.dlg->answer(), "2");
}

TEST(PageComboWindow, NumberedValuesAndEvents)
{
    Window w({"Combo Name=n,type=N,list=10=Ten|20=Twenty|Thirty,index=1", "Combo Name=plain,list=a|b"});
    auto *n = w.control<p::PageCombo>("(N&0)");
    ASSERT_TRUE(n);
    QSignalSpy events(w.dlg.get(), &p::frmDlg::FormEvent);
    EXPECT_EQ(n->currentText(), "Twenty");
    EXPECT_EQ(w.dlg->value("(N&0)"), "20"); // the item's number, not its text
    n->setFocus();
    QTest::keyClick(n, Qt::Key_Down);
    EXPECT_EQ(w.dlg->value("(N&0)"), "2");
    EXPECT_EQ(w.dlg->listIndex("(N&0)"), 2);
    ASSERT_EQ(events.count(), 1); // choosing raises the page event of the plain name
    EXPECT_EQ(events.at(0).at(0).toString(), "N");
    n->lineEdit()->selectAll();
    QTest::keyClicks(n->lineEdit(), "x");
    EXPECT_EQ(w.dlg->value("(N&0)"), ""); // no item chosen: no number
    EXPECT_EQ(events.count(), 1);        // typing raises nothing

    auto *plain = w.control<p::PageCombo>("PLAIN");
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_Down);
    EXPECT_EQ(w.dlg->value("PLAIN"), "b");
    EXPECT_EQ(events.count(), 1); // a plain combo raises no events
}

TEST(PageComboWindow, LockedComboKeepsItsLookButRefusesChanges)
{
    Window w({"Combo Name=c,list=a|b|c,index=1,enabled=F,backcolor=14"});
    auto *c = w.control<p::PageCombo>("C");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isEnabled());
    EXPECT_TRUE(c->isLocked());
    c->setFocus();
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_F4})
        QTest::keyClick(c, k);
    QTest::keyClicks(c->lineEdit(), "zz");
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 5, c->height() / 2));
    EXPECT_FALSE(c->view()->isVisible());
    EXPECT_EQ(w.dlg->value("C"), "b");
    EXPECT_EQ(w.dlg->listIndex("C"), 1);
    // The edit field is drawn in the BACKCOLOR= yellow.
    const QImage shot = c->lineEdit()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() * 3 / 4, shot.height() / 2), QColor(255, 255, 0));
}

TEST(PageComboWindow, DefaultTextWithoutItems)
{
    Window w({"Combo Name=c,default=Дом 🏠"});
    EXPECT_EQ(w.dlg->value("C"), "Дом 🏠");
    EXPECT_EQ(w.dlg->listIndex("C"), -1);
}

// ---- In a wizard run

TEST(PageComboRun, APageButtonLeavesThePageAndTheScriptReadsTheChoices)
{
    modal::ScopedScript boxes;
    ASSERT_TRUE(textfiles::PutFileText(ProgramFolder::path() + "/LibCode.txt", "{COMMON}\r\n}\r\n"));
    p::PageHost host{9000};
    orvane::ScriptInterpreter run{&host};
    orvane::ScriptRunner runner{run};
    QStringList seen;
    boxes->onForm = [&](QWidget *form) {
        auto *dlg = qobject_cast<p::frmDlg *>(form);
        EXPECT_TRUE(dlg);
        if (!dlg)
            return 0;
        dlg->show();
        seen << dlg->windowTitle();
        if (auto *c = qobject_cast<p::PageCombo *>(dlg->control("FRUIT"))) {
            QTest::keyClick(c, Qt::Key_Down);
            QTest::keyClick(c, Qt::Key_Down);
            QTest::mouseClick(qobject_cast<p::PageButton *>(dlg->control("ON")), Qt::LeftButton);
        } else if (auto *l = qobject_cast<p::PageListBox *>(dlg->control("DAYS"))) {
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(1)).center());
            QTest::mouseClick(dlg->cmdNext, Qt::LeftButton);
        }
        return dlg->result();
    };
    runner.RunBlocks("FORM{\r\n"
                     "Form ?=Fruit\r\n"
                     "Combo Name=fruit,list=Apple|Pear|Plum\r\n"
                     "Button Name=on,?=On,finish=T\r\n"
                     "}\r\n"
                     "FORM{\r\n"
                     "Form ?=Days\r\n"
                     "List Name=days,list=Mon|Вт|Wed\r\n"
                     "}\r\n"
                     "CODE{\r\n"
                     "<% DIM r: r=FRUIT+\"/\"+DAYS %>\r\n"
                     "}\r\n");
    // The button's name is the first page's answer, which goes on like Next.
    EXPECT_EQ(seen, (QStringList{"Fruit", "Days"}));
    QString r;
    ASSERT_TRUE(run.LookupVariable("r", r));
    EXPECT_EQ(r, "Plum/Вт");
}

TEST(PageScene, ShowsEveryControlKind)
{
    std::unique_ptr<QWidget> scene(scenes::build("wizard-page-controls"));
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->findChildren<p::PageCombo *>().size(), 3);
    EXPECT_EQ(scene->findChildren<p::PageListBox *>().size(), 1);
    EXPECT_EQ(scene->findChildren<p::PageRichList *>().size(), 1);
    EXPECT_EQ(scene->findChildren<p::PageButton *>().size(), 2);
}

} // namespace
