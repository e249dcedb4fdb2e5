// Rich lists and list boxes of a page, and the list tail they share with combo boxes: size in twips, caption
// labels, the items of LIST=, the selection of INDEX=, the registry and the running position; on screen the
// keys, clicks and double clicks, and the values the page reads.
#include "platform/forms/Twips.h"
#include "wizard/pages/PageCombos.h"
#include "wizard/pages/PageLists.h"
#include "wizard/tests/PageKindsFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace p = orvane::pages;
using namespace pagekinds;

namespace {

TEST(PageLists, RichListHeightAndRunningPosition)
{
    struct Case {
        const char *keys;
        double height, next;
    } const cases[] = {
        {",height=5", 1480, 110 + 1580},
        {",height=1", 480, 110 + 580},
        {"", p::kRichListHeight, 110 + 400 + p::kRichListHeight - 300},
        {",height=x", p::kRichListHeight, 110 + 400 + p::kRichListHeight - 300},
    };
    for (const auto &c : cases) {
        const p::BuiltPage page = Build({QString("mList Name=l") + c.keys, "Text Name=t"});
        const auto *l = Find(page, "(L&0)");
        ASSERT_TRUE(l) << c.keys;
        EXPECT_EQ(l->height, c.height) << c.keys;
        EXPECT_EQ(Find(page, "T")->top, c.next) << c.keys;
    }
}

TEST(PageLists, RichListsTakeConsecutiveElements)
{
    p::PageRunState run;
    const p::BuiltPage page = Build(run, {"mList Name=a,style=T", "mList Name=b,style=TREE,withevents=T"});
    const auto *a = Find(page, "(A&0)");
    const auto *b = Find(page, "(B&1)");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->style, ""); // a style of one character is ignored
    EXPECT_EQ(b->style, "TREE");
    EXPECT_EQ(a->tag, "");
    EXPECT_EQ(b->tag, "(B");
    EXPECT_EQ(page.controlList, "MLIS.(A&0)|MLIS.(B&1)|");
    // The counter runs on over the pages of a run.
    EXPECT_EQ(Build(run, {"mList Name=c"}).controlList, "MLIS.(C&2)|");
}

TEST(PageLists, ListBoxesRegisterAsCombos)
{
    const p::BuiltPage page = Build({"List Name=l,height=5", "Text Name=t"});
    const auto *l = Find(page, "L");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->typeCode, "LIST");
    EXPECT_DOUBLE_EQ(l->height, p::kListBoxHeight / 2.033 * 5);
    EXPECT_DOUBLE_EQ(Find(page, "T")->top, 110 + 400 + l->height - 300);
    EXPECT_EQ(page.controlList, "COMB.L|TEXT.T|");
}

TEST(PageLists, ItemsOfList)
{
    struct Case {
        const char *list;
        QStringList items;
    } const cases[] = {
        {"a|b|c", {"a", "b", "c"}},
        {"a|b|c|", {"a", "b", "c"}},
        {"a||b", {"a", "", "b"}},
        {"|", {""}},
        {"\"x,1=y|Дом 🏠\"", {"x,1=y", "Дом 🏠"}}, // commas need quotes; "=" and "," stay in plain items
    };
    for (const char *kind : {"List", "mList", "Combo"}) {
        for (const auto &c : cases) {
            const p::BuiltPage page = Build({QString(kind) + " Name=l,list=" + c.list});
            ASSERT_EQ(page.controls.size(), 1) << kind << c.list;
            EXPECT_EQ(page.controls[0].items, c.items) << kind << c.list;
        }
        const p::BuiltPage none = Build({QString(kind) + " Name=l,index=1"});
        EXPECT_TRUE(none.controls[0].items.isEmpty()) << kind;
        EXPECT_EQ(none.controls[0].listIndex, -1) << kind; // no items: no selection step
    }
}

TEST(PageLists, SelectionOfIndex)
{
    struct Case {
        const char *index;
        int listIndex; // combo and list box, from 0
        int row;       // rich list, from 1
    } const cases[] = {
        {"", 0, 1}, {",index=1", 1, 2}, {",index=7", 0, 8}, {",index=abc", 0, 1}, {",index=-1", -1, 0},
        {",index=-2", 0, -1}, {",index=1.5", 2, 3},
    };
    for (const auto &c : cases) {
        for (const char *kind : {"List", "Combo"}) {
            const p::BuiltPage page = Build({QString(kind) + " Name=l,list=a|b|c" + c.index});
            EXPECT_EQ(page.controls[0].listIndex, c.listIndex) << kind << c.index;
        }
        const p::BuiltPage rich = Build({QString("mList Name=l,list=a|b|c") + c.index});
        EXPECT_EQ(rich.controls[0].listIndex, c.row) << c.index;
    }
}

TEST(PageLists, WidthAndState)
{
    struct Case {
        const char *len;
        double width;
    } const widths[] = {{"", 2100}, {",len=30", 3150}, {",len=200", 21000}, {",len=250", 250}, {",len=x", 2100}};
    for (const auto &w : widths)
        for (const char *kind : {"List", "mList", "Combo"})
            EXPECT_EQ(Build({QString(kind) + " Name=l" + w.len}).controls[0].width, w.width) << kind << w.len;

    const p::BuiltPage off = Build({"List Name=l,enabled=false", "Combo Name=c,enabled=F", "mList Name=m,enabled=F"});
    EXPECT_FALSE(Find(off, "L")->enabled); // a list box is disabled
    EXPECT_FALSE(Find(off, "L")->locked);
    EXPECT_TRUE(Find(off, "C")->enabled);  // a combo box is locked
    EXPECT_TRUE(Find(off, "C")->locked);
    EXPECT_TRUE(Find(off, "(M&0)")->enabled); // a rich list stays usable
    EXPECT_FALSE(Find(off, "(M&0)")->locked);

    const p::BuiltPage look = Build({"List Name=l,backcolor=14,fontsize=12,fontname=Serif", "mList Name=m,fontsize=12"});
    EXPECT_EQ(Find(look, "L")->backColor, 0x00FFFF);
    EXPECT_EQ(Find(look, "L")->fontSize, 12);
    EXPECT_EQ(Find(look, "L")->fontName, "Serif");
    EXPECT_EQ(Find(look, "(M&0)")->backColor, 0xFFFFFF);
    EXPECT_EQ(Find(look, "(M&0)")->fontSize, 0); // a rich list keeps its font
}

TEST(PageLists, CaptionLabels)
{
    // Above: the label at the running position, the control 240 below it, the next line 600 below the label.
    const p::BuiltPage above = Build({"Combo Name=c,?=Pick one:,color=12,bold=T", "Combo Name=d"});
    const auto *label = Find(above, "Lbl0");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->caption, "Pick one:");
    EXPECT_EQ(label->top, 110);
    EXPECT_EQ(label->foreColor, 0x0000FF); // the colour is the label's, never the list's
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(Find(above, "C")->top, 350);
    EXPECT_EQ(Find(above, "C")->left, 100);
    EXPECT_EQ(Find(above, "C")->foreColor, -1);
    EXPECT_FALSE(Find(above, "C")->bold);
    EXPECT_EQ(Find(above, "D")->top, 710);

    // At the left: beside the label, 50 to its right, on its top; the next line still 600 lower.
    const p::BuiltPage left = Build({"List Name=l,?left=Items:", "Combo Name=d"});
    EXPECT_EQ(Find(left, "L")->top, 110);
    EXPECT_EQ(Find(left, "L")->left, 100 + 600 + 50);
    EXPECT_EQ(Find(left, "D")->top, 110 + 200 + 400 + p::kListBoxHeight - 300);
    // ?= wins over ?LEFT=.
    EXPECT_EQ(Find(Build({"Combo Name=c,?=Up,?left=Left"}), "Lbl0")->caption, "Up");

    // A captioned list ties its caption to the next control: a left-captioned box after it stands 240 lower.
    const p::BuiltPage tied = Build({"Combo Name=c,?=Pick", "Text Name=t,?left=Then:"});
    EXPECT_EQ(Find(tied, "Lbl1")->top, 710 + 240);
    // The page colour is the labels' background.
    EXPECT_EQ(Find(Build({"Form color=15", "mList Name=m,?=Rows"}), "Lbl0")->backColor, 0xFFFFFF);
}

TEST(PageLists, FailedLinesAndNamesInUse)
{
    // Two list boxes of one name on a page: the second is not added and the position stays.
    const p::BuiltPage twice = Build({"List Name=l", "List Name=L", "Text Name=t"});
    EXPECT_EQ(twice.controls.size(), 2);
    EXPECT_EQ(twice.controlList, "COMB.L|TEXT.T|");
    EXPECT_EQ(Find(twice, "T")->top, 110 + 400 + p::kListBoxHeight - 300);

    // Names of the window's own parts, and names the window refuses, fail the same way.
    for (const char *name : {"combo", "Pic", "cmdNext", "2nd", "a-b"}) {
        const p::BuiltPage page = Build({QString("Combo Name=") + name + ",list=a", "Text Name=t"});
        EXPECT_EQ(page.controls.size(), 1) << name;
        EXPECT_EQ(Find(page, "T")->top, 110) << name;
    }

    // A FONTSIZE= that is no number: the list stays hidden and unregistered, before it got its caption label.
    const p::BuiltPage bad = Build({"List Name=l,?=Cap,fontsize=abc,list=a|b", "Text Name=t"});
    ASSERT_TRUE(Find(bad, "L"));
    EXPECT_FALSE(Find(bad, "L")->visible);
    EXPECT_FALSE(Find(bad, "Lbl0"));
    EXPECT_EQ(bad.controlList, "TEXT.T|");
    EXPECT_EQ(Find(bad, "T")->top, 110);
}

TEST(PageLists, LongAndDeepListsStayLinear)
{
    QStringList items;
    for (int i = 0; i < 100000; ++i)
        items << "item " + QString::number(i) + " Дом";
    const p::BuiltPage page = Build({"mList Name=l,list=\"" + items.join('|') + "\",index=99998"});
    ASSERT_EQ(page.controls[0].items.size(), 100000);
    EXPECT_EQ(page.controls[0].items.last(), "item 99999 Дом");
    EXPECT_EQ(page.controls[0].listIndex, 99999);
}

// ---- On the page window

TEST(PageListWindow, RichListRowsKeysAndDoubleClick)
{
    Window w({"mList Name=l,height=5,list=alpha|beta|gamma,index=1,withevents=T", "mList Name=q,list=one|two"});
    auto *l = w.control<p::PageRichList>("(L&0)");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->pos(), QPoint(forms::TwipsToPixels(100), forms::TwipsToPixels(110)));
    EXPECT_EQ(l->width(), forms::TwipsToPixels(2100));
    // The list shows whole rows: its 1480 twips become the whole rows nearest to them.
    const int rowPx = forms::TwipsToPixels(l->state().RowHeight);
    EXPECT_EQ(l->height(), forms::TwipsToPixels(l->state().nRows * l->state().RowHeight));
    EXPECT_LE(std::abs(l->height() - forms::TwipsToPixels(1480)), rowPx);
    EXPECT_TRUE(l->NoSelection);
    EXPECT_EQ(l->ListIndex(), 2); // INDEX=1 is the second row
    EXPECT_EQ(w.dlg->listIndex("(L&0)"), 1);
    EXPECT_EQ(w.dlg->value("(L&0)"), "beta");
    EXPECT_EQ(w.dlg->listItem("(L&0)"), "beta");

    QWidget *surface = l->surface();
    surface->setFocus();
    QTest::keyClick(surface, Qt::Key_Down);
    EXPECT_EQ(w.dlg->listIndex("(L&0)"), 2);
    EXPECT_EQ(w.dlg->listItem("(L&0)"), "gamma");

    QSignalSpy events(w.dlg.get(), &p::frmDlg::FormEvent);
    const auto firstRow = [](p::PageRichList *list) {
        return QPoint(forms::TwipsToPixels(list->state().TextLeft + 300), forms::TwipsToPixels(list->state().RowHeight / 2));
    };
    const auto doubleClick = [&](p::PageRichList *list) {
        QTest::mouseClick(list->surface(), Qt::LeftButton, {}, firstRow(list));
        QTest::mouseDClick(list->surface(), Qt::LeftButton, {}, firstRow(list));
        QTest::mouseRelease(list->surface(), Qt::LeftButton, {}, firstRow(list));
    };
    QTest::mouseClick(surface, Qt::LeftButton, {}, firstRow(l));
    EXPECT_EQ(w.dlg->value("(L&0)"), "alpha");
    ASSERT_EQ(events.count(), 1); // a click raises the list's event
    EXPECT_EQ(events.at(0).at(0).toString(), "L");
    events.clear();
    doubleClick(l);
    QStringList names;
    for (const QList<QVariant> &e : events)
        names << e.at(0).toString();
    EXPECT_EQ(names.count("DBL_L"), 1) << names.join(' ').toStdString();
    EXPECT_EQ(names.size() - names.count("L"), 1) << "clicks aside, one double click";

    // A list without WITHEVENTS= raises nothing on a click or a double click.
    auto *q = w.control<p::PageRichList>("(Q&1)");
    ASSERT_TRUE(q);
    const qsizetype before = events.count();
    doubleClick(q);
    EXPECT_EQ(events.count(), before);
    EXPECT_TRUE(w.dlg->isVisible());
}

TEST(PageListWindow, RichListRowThatDoesNotExistKeepsTheCurrentRow)
{
    Window missing({"mList Name=l,list=a|b|c,index=7"});
    Window none({"mList Name=l,list=a|b|c"}); // no INDEX=: the first row
    EXPECT_EQ(none.control<p::PageRichList>("(L&0)")->ListIndex(), 1);
    Window plain({"mList Name=l,default=first line"});
    // Row 8 is no row: the list keeps the row it had after its items were added.
    const int kept = missing.control<p::PageRichList>("(L&0)")->ListIndex();
    EXPECT_NE(kept, 8);
    EXPECT_LE(kept, 3);
    EXPECT_EQ(plain.control<p::PageRichList>("(L&0)")->List(1), "first line");
}

TEST(PageListWindow, ListBoxClicksKeysAndColours)
{
    Window w({"List Name=l,list=red|green|blue,index=2,backcolor=14,height=6", "List Name=off,list=x|y,enabled=F"});
    auto *l = w.control<p::PageListBox>("L");
    ASSERT_TRUE(l);
    EXPECT_EQ(w.dlg->value("L"), "blue");
    EXPECT_EQ(w.dlg->listIndex("L"), 2);

    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(0)).center());
    EXPECT_EQ(w.dlg->value("L"), "red");
    EXPECT_EQ(w.dlg->listIndex("L"), 0);
    QTest::keyClick(l, Qt::Key_Down);
    EXPECT_EQ(w.dlg->value("L"), "green");
    w.dlg->setListIndex("L", 2);
    EXPECT_EQ(w.dlg->value("L"), "blue");

    // The background below the last item is the BACKCOLOR= yellow.
    const QImage shot = l->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 3), QColor(255, 255, 0));

    auto *off = w.control<p::PageListBox>("OFF");
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->isEnabled());
    QTest::mouseClick(off->viewport(), Qt::LeftButton, {}, off->visualItemRect(off->item(1)).center());
    EXPECT_EQ(w.dlg->value("OFF"), "x");
}

} // namespace
