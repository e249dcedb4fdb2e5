// Check boxes, option buttons, labels, links, images, frames, shapes, separators and command buttons: where
// the builder puts them in twips, their names, counters and control-list entries, the lines it refuses, and
// the widgets the page window makes of them.
#include "platform/forms/Colors.h"
#include "platform/forms/Twips.h"
#include "platform/snapshot/Scenes.h"
#include "tests/support/UrlCatcher.h"
#include "wizard/pages/PageFormat.h"
#include "wizard/pages/PageShapes.h"
#include "wizard/tests/PageKindsFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace p = orvane::pages;

namespace {

using namespace pagekinds;

// A link's tag begins with this character when DEFAULT= gives the address to open.
const QChar C1(1);

// A line alone on a page and the size it gives its control, in twips.
struct Line {
    const char *line;
    double width, height;
};

// Builds one page with two measures: 100 twips for each character in the normal font and 150 in
// bold. The closing "}" line is added so the caller passes only controls.
p::BuiltPage BuildBold(p::PageRunState &run, const QStringList &lines)
{
    p::PageBuilder b(run);
    b.setTextWidth([](const QString &t) { return t.size() * 100.0; });
    b.setBoldTextWidth([](const QString &t) { return t.size() * 150.0; });
    return b.build(lines + QStringList{QStringLiteral("}")});
}

TEST(PageKinds, SizesOfTheLine)
{
    // Captions measure 100 twips a character: check boxes and option buttons with 7 blanks in front, labels
    // sized to their caption.
    const Line cases[] = {
        {"Check Name=k,?=Yes", 1000, 100},
        {"Check Name=k", 660, 100},
        {"Radio Name=k", 720, 100},
        {"Option Name=k,?=Yes", 1000, 100},
        {"Check Name=k,?=Yes,len=200", 21000, 100},
        {"Check Name=k,?=Yes,len=201", 201, 100},
        {"Radio Name=k,len=20", 2100, 100},
        {"Check Name=k,len=2.5", 210, 100},   // halves to the even neighbour
        {"Labe Name=k,?=Hello", 500, 195},
        {"Labe Name=k,?=Hello,len=30", 500, 195}, // LEN= counts only for a label of several lines
        {"Labe Name=k,?=Hello,height=3", 2000, 585},
        {"Labe Name=k,?=Hello,height=3,len=30", 3150, 585},
        {"Labe Name=k,?=Hello,height=1,len=30", 500, 195},
        {"Labe Name=k,?=Hello,height=abc,len=30", 500, 195},
        {"Href Name=k,?=Hello", 500, 195},
        {"Image", 600, 300},
        {"Frame Name=k,?=Box,len=900,height=1200", 900, 1200},
        {"Frame Name=k,width=900", 900, 300},
        {"Frame Name=k,len=abc,width=900", 600, 300}, // a LEN= that is no number hides WIDTH=
        {"Shape Name=k,height=2.5,width=3.5", 4, 2},
        {"Command Name=k", 2100, 300},
        {"Command Name=k,len=10,height=2", 1050, 600},
        {"Command Name=k,len=201,height=abc", 201, 300},
    };
    // With a single control, the page's right edge is that control's right edge.
    for (const Line &c : cases) {
        const p::BuiltPage page = Build({c.line});
        ASSERT_EQ(page.controls.size(), 1) << c.line;
        const p::PageControl &k = page.controls.first();
        EXPECT_TRUE(k.visible) << c.line;
        EXPECT_EQ(k.width, c.width) << c.line;
        EXPECT_EQ(k.height, c.height) << c.line;
        EXPECT_EQ(page.pageRight, k.left + k.width) << c.line;
    }
}

// A value the control refuses abandons the line: the control stays hidden, unlisted, and the next control
// takes its place.
TEST(PageKinds, RefusedValuesLeaveTheLineHidden)
{
    // Each of these carries a value that is no number, is negative, is too large, names no frame,
    // is out of range, or is a key the image does not take.
    const char *refused[] = {
        "Check Name=k,len=abc",        "Check Name=k,len=-5",        "Radio Name=k,len=1e12",
        "Check Name=k,fontsize=abc",   "Check Name=k,fontsize=0",    "Radio Name=k,frame=nothing",
        "Radio Name=k,frame=box",      "Labe Name=k,height=1e9",     "Labe Name=k,height=3,len=-5",
        "Image color=12",              "Image backcolor=1",          "Image bold=T",
        "Frame Name=k,height=1e9",     "Frame Name=k,len=-5",        "Shape Name=k,shape=9",
        "Shape Name=k,shape=-1",       "Shape Name=k,width=1e12",    "Command Name=k,height=-1",
        "Command Name=k,height=1e9",   "Command Name=k,fontsize=x",  "Command Name=k,len=-5",
    };
    for (const char *line : refused) {
        // The refused line sits between two good ones. It must not appear in the control list and
        // must not push the text box down from where it would stand right after the check box.
        const p::BuiltPage page = Build({"Check Name=box", line, "Text Name=t"});
        const std::string what = line;
        EXPECT_EQ(page.controlList, "CHEC.BOX|TEXT.T|") << what;
        const p::PageControl *t = Find(page, "T");
        ASSERT_TRUE(t) << what;
        EXPECT_EQ(t->top, 410) << what << ": the refused line takes no room";
        // The refused control is still kept in the list of controls, at its own place, but hidden.
        ASSERT_EQ(page.controls.size(), 3) << what;
        EXPECT_FALSE(page.controls.at(1).visible) << what;
    }
    // Keys that are no number are passed over where the line reads them only when numeric.
    for (const char *line : {"Shape Name=k,shape=abc", "Shape Name=k,height=x", "Labe Name=k,height=x"}) {
        const p::BuiltPage page = Build({line});
        ASSERT_EQ(page.controls.size(), 1) << line;
        EXPECT_TRUE(page.controls.first().visible) << line;
    }
}

TEST(PageKinds, FontSizesRoundHalvesToEven)
{
    const struct {
        const char *size;
        int points;
    } cases[] = {{"8.5", 8}, {"9.5", 10}, {"12", 12}, {"10.6", 11}};
    // The font size is rounded half to even: 8.5 gives 8 and 9.5 gives 10. Every kind that reads
    // FONTSIZE= does it the same way.
    for (const auto &c : cases) {
        for (const QString kind : {"Check Name=k", "Radio Name=k", "Labe Name=k", "Command Name=k"}) {
            const p::BuiltPage page = Build({kind + ",fontsize=" + c.size});
            ASSERT_EQ(page.controls.size(), 1);
            EXPECT_EQ(page.controls.first().fontSize, c.points) << kind.toStdString() << " " << c.size;
        }
    }
}

TEST(PageKinds, BoldMeasuresInBoldForOneLine)
{
    p::PageRunState run;
    // With bold=T a check box measures its 7 blanks and caption in bold: 10 × 150 = 1500. The
    // plain one stays at 10 × 100 = 1000.
    const p::BuiltPage page = BuildBold(run, {"Check Name=a,?=Yes,bold=T", "Check Name=b,?=Yes", "Labe Name=lb,?=Yes,bold=T"});
    EXPECT_EQ(Find(page, "A")->width, 1500);
    EXPECT_TRUE(Find(page, "A")->bold);
    EXPECT_EQ(Find(page, "B")->width, 1000);
    EXPECT_EQ(Find(page, "LB")->width, 450); // a label takes its caption's size in its own (bold) font
}

TEST(PageKinds, DefaultAndEnabled)
{
    // DEFAULT= and ENABLED= are read as flags, so "yes" and "no" count as neither true nor false.
    // A check box's DEFAULT= turns into the text "1".
    const p::BuiltPage page = Build({"Check Name=t,default=true", "Check Name=y,default=yes", "Check Name=off,enabled=false",
                                     "Check Name=on,enabled=no", "Labe Name=lb,enabled=F"});
    EXPECT_EQ(Find(page, "T")->text, "1");
    EXPECT_EQ(Find(page, "Y")->text, "");
    EXPECT_FALSE(Find(page, "OFF")->enabled);
    EXPECT_TRUE(Find(page, "ON")->enabled);
    EXPECT_TRUE(Find(page, "LB")->enabled) << "ENABLED= does not reach a label";
}

TEST(PageKinds, Colours)
{
    // COLOR= on the Form line becomes the back colour of every control that sets no BACKCOLOR=. A
    // foreground of -1 means no colour was set.
    const p::BuiltPage page = Build({"Form ?=t,color=14", "Check Name=a", "Check Name=b,backcolor=10,color=12",
                                     "Labe Name=lb,?=x", "Href Name=h,?=x", "Check Name=e,withevents=T"});
    const qint32 yellow = p::ColorValue("14");
    EXPECT_EQ(Find(page, "A")->backColor, yellow);
    EXPECT_EQ(Find(page, "A")->foreColor, -1);
    EXPECT_EQ(Find(page, "B")->backColor, p::ColorValue("10")); // BACKCOLOR= wins over the page colour
    EXPECT_EQ(Find(page, "B")->foreColor, p::ColorValue("12"));
    EXPECT_EQ(Find(page, "LB")->backColor, yellow);
    EXPECT_EQ(Find(page, "H")->foreColor, 0); // a link starts black
    EXPECT_EQ(Find(page, "(E&0)")->foreColor, 0);
    EXPECT_EQ(Find(page, "(E&0)")->backColor, yellow);
}

// Array elements run on over the pages of a run; "Lbl" names start again on every page and every label,
// link, image, frame, shape and separator uses numbers up.
TEST(PageKinds, NamesCountersAndTheControlList)
{
    p::PageRunState run;
    // WITHEVENTS=T turns a control into an array element named "(NAME&index)". The index comes
    // from a counter shared by the whole run, and the tag is "(" plus the name.
    const p::BuiltPage first = Build(run, {"Check Name=a,withevents=T", "Check Name=b,withevents=T", "Labe ?=x",
                                           "Href ?=go", "Labe ?=y", "Labe Name=q,?=z", "Radio Name=r,withevents=T",
                                           "Radio Name=s", "Option Name=o"});
    // Only check boxes and option buttons get into the control list, each as TYPE.NAME followed by
    // '|'. An event element is listed under its element name.
    EXPECT_EQ(first.controlList, "CHEC.(A&0)|CHEC.(B&1)|RADI.(R&0)|RADI.S|OPTI.O|");
    EXPECT_EQ(Find(first, "(A&0)")->tag, "(A");
    EXPECT_EQ(Find(first, "(A&0)")->array, "achk");
    EXPECT_EQ(Find(first, "(B&1)")->element, 1);
    EXPECT_TRUE(Find(first, "Lbl0"));
    EXPECT_TRUE(Find(first, "Lbl2")) << "the link between two unnamed labels used number 1";
    EXPECT_TRUE(Find(first, "Lbl3")) << "a name of one character is replaced";
    EXPECT_EQ(Find(first, "S")->tag, "");

    // The second page uses the same run: the check box element becomes index 2 and the link is the
    // second lblRef element.
    const p::BuiltPage second = Build(run, {"Check Name=c,withevents=T", "Href Name=h,?=x", "Labe ?=x",
                                            "Image", "Labe ?=x", "Frame Name=f", "Shape", "Line", "Labe ?=x"});
    EXPECT_EQ(second.controlList, "CHEC.(C&2)|");
    const p::PageControl *link = Find(second, "H");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->array, "lblRef");
    EXPECT_EQ(link->element, 1);
    EXPECT_EQ(link->tag, "(H");
    EXPECT_TRUE(link->underline) << "a link is underlined without UNDERLINE=";
    QStringList names;
    for (const p::PageControl &c : second.controls)
        names << c.name;
    // Traced numbers: the named link H takes number 0, and an image takes two numbers (2 and 3). A
    // Line yields two controls, Lbl7 and Lbl8, and the last label gets Lbl9.
    EXPECT_EQ(names, (QStringList{"(C&2)", "H", "Lbl1", "Lbl2", "Lbl4", "F", "Shp6", "Lbl7", "Lbl8", "Lbl9"}));
}

TEST(PageKinds, Links)
{
    p::PageRunState run;
    const p::BuiltPage page = Build(run, {"Href Name=site,?=Site,default=http://example.test/a", "Href ?=none",
                                          "Labe Name=uu,?=x,underline=true", "Labe Name=vv,?=x,underline=no"});
    // A link with an address in DEFAULT= keeps the address in its tag behind character 1. An
    // unnamed link without one gets the tag "(" and the next lblRef element.
    EXPECT_EQ(Find(page, "SITE")->tag, C1 + QString("http://example.test/a"));
    EXPECT_EQ(page.controls.at(1).tag, "(");
    EXPECT_EQ(page.controls.at(1).element, 1);
    EXPECT_TRUE(Find(page, "UU")->underline);
    EXPECT_FALSE(Find(page, "VV")->underline);
    EXPECT_EQ(page.controlList, "") << "labels and links are not listed";
}

struct GroupCase {
    const char *what;
    QStringList lines;
    QStringList selected; // names of the selected option buttons
};

TEST(PageKinds, OptionGroupsAndReselection)
{
    // Option buttons in one container form one group. Among free buttons a later default replaces
    // an earlier one, but among event buttons the earlier selected element is selected again.
    const GroupCase cases[] = {
        {"one row", {"Radio Name=rb1,?=Insert before", "Radio Name=rb2,?=Insert after,default=true,y=up,x=2000"}, {"RB2"}},
        {"free buttons: the later default wins", {"Radio Name=a,default=T", "Radio Name=b,default=T"}, {"B"}},
        {"event buttons: the earlier is selected again", {"Radio Name=a,default=T,withevents=T", "Radio Name=b,default=T,withevents=T"}, {"(A&0)"}},
        {"frames are groups of their own",
         {"Frame Name=f1,?=One", "Option Name=a,frame=f1,default=T", "Frame Name=f2", "Option Name=b,frame=f2,default=T",
          "Radio Name=c,default=T"},
         {"A", "B", "C"}},
        {"in one frame",
         {"Frame Name=f1", "Radio Name=a,frame=f1,default=T", "Radio Name=b,frame=F1,default=T", "Radio Name=c"},
         {"B"}},
        {"a remembered selection in another container",
         {"Frame Name=f", "Radio Name=a,frame=f,default=T,withevents=T", "Radio Name=b,withevents=T,default=T"},
         {"(A&0)", "(B&1)"}},
    };
    for (const GroupCase &c : cases) {
        const p::BuiltPage page = Build(c.lines);
        QStringList selected;
        // A selected option button holds the text "True".
        for (const p::PageControl &k : page.controls)
            if (k.text == "True")
                selected << k.name;
        EXPECT_EQ(selected, c.selected) << c.what;
    }
    const p::BuiltPage row = Build(cases[0].lines);
    // Y=UP puts the button on the row of the line before, and X= sets its left edge in twips.
    EXPECT_EQ(Find(row, "RB2")->top, Find(row, "RB1")->top);
    EXPECT_EQ(Find(row, "RB2")->left, 2000);
    EXPECT_EQ(row.controlList, "RADI.RB1|RADI.RB2|");

    const p::BuiltPage framed = Build(cases[3].lines);
    EXPECT_EQ(Find(framed, "A")->container, "F1");
    EXPECT_EQ(Find(framed, "C")->container, "");

    // On a later page the element before the first one is not on the page: it counts as not selected.
    p::PageRunState run;
    // The run state carries the event elements from page to page, so b and c get indexes 1 and 2.
    Build(run, {"Radio Name=a,withevents=T,default=T"});
    const p::BuiltPage later = Build(run, {"Radio Name=b,withevents=T", "Radio Name=c,withevents=T,default=T"});
    EXPECT_NE(Find(later, "(B&1)")->text, "True");
    EXPECT_EQ(Find(later, "(C&2)")->text, "True");
}

TEST(PageKinds, ImagesFramesShapesPlacement)
{
    p::PageRunState run;
    // Traced tops: the first image stands at 110 and each image takes a 400-twip row.
    // BORDERSTYLE=1 draws a border and 2 does not.
    const p::BuiltPage page = Build(run, {"Image", "Picture Name=p,borderstyle=1", "Image borderstyle=2",
                                          "Frame Name=f,?=Options,x=500,color=12,backcolor=14,bold=T", "Text Name=t",
                                          "Shape Name=A,color=4,backcolor=2,x=700", "Labe Name=after,?=x",
                                          "Shape Name=AB,shape=3,bold=T", "Text Name=t2,?=Above", "Frame Name=g"});
    const p::PageControl *image = Find(page, "Lbl0");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->typeCode, "IMAG");
    EXPECT_FALSE(image->border);
    EXPECT_EQ(Find(page, "Lbl2")->typeCode, "IMAG") << "an image uses two numbers";
    EXPECT_TRUE(Find(page, "Lbl2")->border);
    EXPECT_FALSE(Find(page, "Lbl4")->border);
    EXPECT_EQ(Find(page, "Lbl2")->top, 110 + 400);
    const p::PageControl *frame = Find(page, "F");
    EXPECT_EQ(frame->caption, "Options");
    EXPECT_EQ(frame->left, 500);
    EXPECT_TRUE(frame->bold);
    EXPECT_EQ(frame->foreColor, p::ColorValue("12"));
    EXPECT_EQ(frame->backColor, p::ColorValue("14"));
    EXPECT_EQ(Find(page, "T")->left, 500) << "a frame leaves the left edge where X= put it";
    // Lines after a frame stack inside it, starting at the frame's X= and 400 below its top.
    EXPECT_EQ(Find(page, "T")->top, frame->top + 400);
    const p::PageControl *shape = Find(page, "Shp7");
    ASSERT_TRUE(shape) << "a one-letter shape name is replaced";
    EXPECT_EQ(shape->backColor, p::ColorValue("2")) << "BACKCOLOR= is the fill";
    EXPECT_EQ(shape->left, 700);
    // A shape puts the left edge back to the page margin of 100, and the next row comes 400 below
    // the shape.
    EXPECT_EQ(Find(page, "AFTER")->left, 100) << "a shape moves the left edge back";
    EXPECT_EQ(Find(page, "AFTER")->top, shape->top + 400);
    // SHAPE= gives the outline, and BOLD= on a shape doubles the border width to 2.
    EXPECT_EQ(Find(page, "AB")->outline, 3);
    EXPECT_EQ(Find(page, "AB")->borderWidth, 2);
    // The box stands 240 below its caption's row, the next row 600 below; a caption above drops a frame 240.
    EXPECT_EQ(Find(page, "G")->top, Find(page, "T2")->top + 600);
    EXPECT_EQ(page.controlList, "TEXT.T|TEXT.T2|");
}

TEST(PageKinds, SeparatorsAndCommandButtons)
{
    const p::BuiltPage page = Build({"Line", "Line x=900", "Text Name=t", "Command Name=go", "Command Name=ok,?=OK,height=2,bold=T",
                                     "Command Name=off,enabled=F", "Command Name=on,enabled=no", "Labe ?=x"});
    QStringList names;
    QList<double> tops;
    // The first four controls are the two pairs from the two Line lines. Each spans the build
    // window less 10 twips on each side.
    for (int i = 0; i < 4; ++i) {
        names << page.controls.at(i).name;
        tops << page.controls.at(i).top;
        EXPECT_EQ(page.controls.at(i).left, 10);
        EXPECT_EQ(page.controls.at(i).width, p::kBuildWindowWidth - 20);
    }
    EXPECT_EQ(names, (QStringList{"Lbl0", "Lbl1", "Lbl2", "Lbl3"}));
    // Each Line gives a grey rule and a white one 15 twips under it. The next Line starts 200
    // below the first (110 to 310), and the text box follows at 510.
    EXPECT_EQ(tops, (QList<double>{110, 125, 310, 325}));
    EXPECT_EQ(page.controls.at(0).foreColor, 0x808080);
    EXPECT_EQ(page.controls.at(1).foreColor, 0xFFFFFF);
    EXPECT_EQ(Find(page, "T")->left, 900) << "X= on a separator stays for the next line";
    EXPECT_EQ(Find(page, "T")->top, 510);
    // Without ?= a command button takes its name as caption.
    EXPECT_EQ(Find(page, "GO")->caption, "GO");
    EXPECT_EQ(Find(page, "OK")->caption, "OK");
    EXPECT_TRUE(Find(page, "OK")->bold);
    EXPECT_EQ(Find(page, "OK")->top, Find(page, "GO")->top + 400);
    // Each button row is the button's height plus 100: 300 + 100 = 400 after GO, then 600 + 100 =
    // 700 after OK, whose height=2.
    EXPECT_EQ(Find(page, "OFF")->top, Find(page, "OK")->top + 700);
    EXPECT_FALSE(Find(page, "OFF")->enabled);
    EXPECT_TRUE(Find(page, "ON")->enabled);
    EXPECT_TRUE(Find(page, "Lbl4")) << "the separators took four numbers";
    EXPECT_EQ(page.controlList, "TEXT.T|") << "command buttons and separators are not listed";
    EXPECT_LT(page.pageRight, p::kBuildWindowWidth - 20) << "separators do not widen the page";
}

// ---- the widgets

TEST(PageKindsWindow, OptionGroupsPerContainer)
{
    // Two frames, each with its own group, and two free buttons on the page itself. Y= inside a
    // frame counts from the frame's top.
    Window w({"Frame Name=f1,?=One,height=1200,len=3000", "Radio Name=a,?=Alpha,frame=f1,default=T,y=300",
              "Radio Name=a2,?=Beta,frame=f1", "Frame Name=f2,?=Two,height=1200,len=3000,y=1500",
              "Radio Name=b,?=Gamma,frame=f2,default=T,y=300", "Radio Name=c,?=Delta,y=3000", "Radio Name=d,?=Eps"});
    auto *a = w.control<QRadioButton>("A");
    auto *a2 = w.control<QRadioButton>("A2");
    auto *b = w.control<QRadioButton>("B");
    auto *c = w.control<QRadioButton>("C");
    ASSERT_TRUE(a && a2 && b && c);
    EXPECT_EQ(a->parentWidget(), w.control<QGroupBox>("F1"));
    EXPECT_EQ(a->pos(), QPoint(forms::TwipsToPixels(100), forms::TwipsToPixels(300))) << "counts from the frame's corner";
    EXPECT_TRUE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    // A click in the page's own group must leave the selections inside both frames as they are.
    QTest::mouseClick(c, Qt::LeftButton);
    EXPECT_TRUE(c->isChecked());
    EXPECT_TRUE(a->isChecked()) << "another container's group keeps its choice";
    EXPECT_TRUE(b->isChecked());
    QTest::mouseClick(a2, Qt::LeftButton);
    EXPECT_TRUE(a2->isChecked());
    EXPECT_FALSE(a->isChecked());
    EXPECT_EQ(w.dlg->value("A"), "False");
    EXPECT_EQ(w.dlg->value("A2"), "True");
    // Values put back after Previous reach buttons of an exclusive group both ways.
    ASSERT_TRUE(w.dlg->Control("A2")->SetValue(0));
    EXPECT_FALSE(a2->isChecked());
    ASSERT_TRUE(w.dlg->Control("A")->SetValue(1));
    EXPECT_TRUE(a->isChecked());
    ASSERT_TRUE(w.dlg->Control("A2")->SetValue(1));
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked()) << "the other frame's group is left alone";
}

TEST(PageKindsWindow, ClicksOfEventControlsAndLinks)
{
    // Opening of http addresses is caught here, so clicking a link records its URL instead of
    // launching a browser.
    testsupport::UrlCatcher shell({"http"});
    Window w({"Check Name=k,?=Tick,withevents=T", "Radio Name=r,?=Pick,withevents=T",
              "Href Name=site,?=Site,default=http://example.test/a;b/../c", "Href Name=ev,?=Event", "Href ?=Nothing",
              "Command Name=plain,?=Plain"});
    // FormEvent carries the control's name as its first argument. It fires for the event check
    // box, the event option button and the link that has a name but no address.
    QSignalSpy events(w.dlg.get(), &p::frmDlg::FormEvent);
    QTest::mouseClick(w.dlg->element("achk", 0), Qt::LeftButton);
    QTest::mouseClick(w.dlg->element("arbtn", 0), Qt::LeftButton);
    auto *site = qobject_cast<QLabel *>(w.dlg->element("lblRef", 0));
    ASSERT_TRUE(site);
    EXPECT_TRUE(site->font().underline());
    // The click point (2, 2) falls inside the link's caption. After the address opens the link
    // turns grey.
    QTest::mouseClick(site, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(shell.urls.size(), 1);
    EXPECT_EQ(shell.urls.first().host(), "example.test");
    EXPECT_EQ(site->palette().color(QPalette::WindowText), QColor(128, 128, 128)) << "greyed after opening";
    // The unnamed link without an address and the plain command button send no event, and the
    // window stays open.
    QTest::mouseClick(w.dlg->element("lblRef", 1), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(w.dlg->element("lblRef", 2), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(w.control<QPushButton>("PLAIN"), Qt::LeftButton);
    QStringList names;
    for (const QList<QVariant> &e : events)
        names << e.at(0).toString();
    EXPECT_EQ(names, (QStringList{"K", "R", "EV"}));
    EXPECT_TRUE(w.dlg->isVisible()) << "a command button has no click action";
    EXPECT_EQ(w.dlg->value("K"), "1");
    EXPECT_EQ(w.dlg->value("R"), "True");
}

TEST(PageKindsWindow, PicturesThatDoNotLoadLeaveTheImageEmpty)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.png");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(good));
    const QString text = dir.filePath("text.png");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture at all");
    }
    p::PageRunState run;
    p::PageBuilder b(run);
    b.setTextWidth([](const QString &t) { return t.size() * 100.0; });
    // The picture path hook turns PICTURE= into a file in the temporary folder, or an empty path
    // when the key is absent.
    b.setPicturePath([&](const QString &line) { return p::GetKeyValue(line, "PICTURE=").isEmpty() ? QString() : dir.filePath(p::GetKeyValue(line, "PICTURE=")); });
    const p::BuiltPage page = b.build({"Image picture=good.png,len=300,height=300", "Image picture=missing.png", "Image picture=text.png",
                                       "Text Name=t", "}"});
    // The page is laid out from its right and bottom edges and a width of 9000.
    p::frmDlg dlg(page, p::LayOutPage(page.pageRight, page.pageBottom, 9000), false);
    dlg.show();
    auto image = [&](const char *name) { return qobject_cast<QLabel *>(dlg.control(name)); };
    ASSERT_TRUE(image("Lbl0") && image("Lbl2") && image("Lbl4"));
    EXPECT_FALSE(image("Lbl0")->pixmap().isNull());
    // A missing file and a file that is no picture both leave an empty pixmap, but the image stays
    // visible.
    EXPECT_TRUE(image("Lbl2")->pixmap().isNull());
    EXPECT_TRUE(image("Lbl4")->pixmap().isNull());
    EXPECT_TRUE(image("Lbl4")->isVisible());
    const QImage shot = dlg.grab().toImage();
    const QPoint inside = image("Lbl0")->mapTo(&dlg, QPoint(5, 5));
    EXPECT_EQ(shot.pixelColor(inside), QColor(Qt::red)) << "the picture is stretched over the image";
    // With 400 twips an image, the text box after three images stands at 110 + 400 × 3.
    EXPECT_EQ(page.controls.last().top, 110 + 400 * 3) << "every image takes its room, loaded or not";
}

TEST(PageKindsWindow, ShapesAndSeparatorsAreDrawn)
{
    // A circle filled with COLOR= 12 inside its box, and a box filled with BACKCOLOR= 9.
    Window w({"Line", "Shape Name=circle,shape=3,color=12,len=900,height=600", "Shape Name=box,backcolor=9"});
    const QImage shot = w.dlg->grab().toImage();
    auto *circle = w.dlg->control("CIRCLE");
    ASSERT_TRUE(qobject_cast<p::PageShape *>(circle));
    const QColor red = forms::ToQColor(forms::Color(p::ColorValue("12")));
    // The centre of the circle is painted red; its corner at (1, 1) lies outside the curve.
    EXPECT_EQ(shot.pixelColor(circle->mapTo(w.dlg.get(), circle->rect().center())), red);
    EXPECT_NE(shot.pixelColor(circle->mapTo(w.dlg.get(), QPoint(1, 1))), red) << "outside the circle";
    auto *box = w.dlg->control("BOX");
    EXPECT_EQ(shot.pixelColor(box->mapTo(w.dlg.get(), QPoint(3, 3))), forms::ToQColor(forms::Color(p::ColorValue("9"))));
    QWidget *grey = w.dlg->control("Lbl0");
    ASSERT_TRUE(grey);
    // A separator is drawn as a grey widget one pixel high.
    EXPECT_EQ(grey->height(), 1);
    EXPECT_EQ(shot.pixelColor(grey->mapTo(w.dlg.get(), QPoint(20, 0))), QColor(128, 128, 128));
}

} // namespace

namespace {

TEST(PageKindsWindow, SnapshotScenes)
{
    // A scene is built by name and must be a page window, with its listed controls visible and its
    // picture loaded.
    std::unique_ptr<QWidget> scene(scenes::build("wizard-page-kinds"));
    ASSERT_TRUE(scene);
    auto *dlg = qobject_cast<p::frmDlg *>(scene.get());
    ASSERT_TRUE(dlg);
    scene->show();
    for (const char *name : {"INTRO", "OBJECTS", "OUTPUT", "PROCS", "TOFILE", "GRANTS", "SQ", "OV", "RR", "PREVIEW", "Lbl0", "Lbl5", "Lbl6"})
        EXPECT_TRUE(dlg->control(name) && dlg->control(name)->isVisible()) << name;
    EXPECT_TRUE(dlg->element("lblRef", 0)->isVisible());
    EXPECT_FALSE(qobject_cast<QLabel *>(dlg->control("Lbl0"))->pixmap().isNull()) << "the picture loaded";
    const QImage shot = scene->grab().toImage();
    QWidget *square = dlg->control("SQ");
    EXPECT_EQ(shot.pixelColor(square->mapTo(dlg, square->rect().center())), forms::ToQColor(forms::Color(p::ColorValue("12"))));

    // The help scene opens with its help panel shown and filled with the page's help text.
    std::unique_ptr<QWidget> help(scenes::build("wizard-page-help"));
    auto *helped = qobject_cast<p::frmDlg *>(help.get());
    ASSERT_TRUE(helped);
    EXPECT_TRUE(helped->HelpShown());
    EXPECT_TRUE(helped->txtHelp->toPlainText().contains("The role receives EXECUTE"));
}

} // namespace
