// Building a page from its FORM{ block: placement, the page line, named pages, help text and constants.
#include "wizard/pages/PageBuilder.h"

#include <gtest/gtest.h>

namespace p = orvane::pages;

namespace {

// Single characters with code points 1, 2, 3 and 5, used as separators in the strings the builder
// produces. C1 and C2 bracket dictionary entries and the must-modify list, C3 joins parts of a tag
// or a default, and C5 marks a disabled value-store entry.
const QChar C1(1), C2(2), C3(3), C5(5);

// Measures text as 100 twips per character, so every width in these tests follows from string
// length alone. The block is split on CRLF, so the builder receives one string per block line.
p::BuiltPage Build(p::PageRunState &run, const QString &block)
{
    p::PageBuilder b(run);
    b.setTextWidth([](const QString &t) { return t.size() * 100.0; });
    return b.build(block.split(QStringLiteral("\r\n")));
}

// Uses a fresh run state, for tests where nothing must carry over from an earlier page.
p::BuiltPage Build(const QString &block)
{
    p::PageRunState run;
    return Build(run, block);
}

// Returns the first control whose name matches exactly, or null. The builder upper-cases names, so
// tests look up "RB1" for "rb1".
const p::PageControl *Find(const p::BuiltPage &page, const QString &name)
{
    for (const auto &c : page.controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

TEST(PageBuilder, PlacementKeys)
{
    const p::BuiltPage page = Build("FORM{\r\n"
                                    "Radio Name=rb1,?=Insert before\r\n"
                                    "Radio Name=rb2,?=Insert after,default=true,y=up,x=2000\r\n"
                                    "Chec Name=c1,x=-50\r\n"
                                    "Chec Name=c2,y=+300\r\n"
                                    "Chec Name=c3,y=3000\r\n"
                                    "}");
    const auto *rb1 = Find(page, "RB1");
    const auto *rb2 = Find(page, "RB2");
    ASSERT_TRUE(rb1 && rb2);
    // Y=UP puts the second option button back on the previous control's row instead of a new one.
    EXPECT_EQ(rb2->top, rb1->top);   // on the option button's row
    EXPECT_EQ(rb2->left, 2000);
    // X=-50 still yields a left of 50 here, as the expectation shows.
    EXPECT_EQ(Find(page, "C1")->left, 50);
    const double c1Next = Find(page, "C1")->top + 300; // a check box takes one row of 300
    // Y=+300 is relative: C2 starts 300 below the row after C1, not 300 below C1 itself.
    EXPECT_EQ(Find(page, "C2")->top, c1Next + 300);
    EXPECT_EQ(Find(page, "C3")->top, 3000);
    // The page bottom follows the lowest control: C3 at 3000 plus its row of 300 gives 3300.
    EXPECT_EQ(page.pageBottom, 3300);
}

// One text-box layout case, with expected tops in twips.
struct TextCase {
    const char *what;
    QString line;
    double labelTop;   // -1: no label
    double boxTop;
    double nextTop;    // where a following box stands
};

TEST(PageBuilder, TextBoxRows)
{
    // A multi-line box is lines times 285 plus a gap, e.g. height=3 with no caption: 110 + 855 +
    // 100 = 1065 for the next box.
    const double h = 285; // one line
    // With no caption, the box stands at 110 and the next at 510, a step of 400. A caption above
    // takes the 110 row and pushes the box to 350. A left caption shares the row, with the box at
    // 80. A hidden box leaves the running position at 110.
    const TextCase cases[] = {
        {"no caption", "Text Name=a", -1, 110, 510},
        {"caption above", "Text Name=a,?=Find what:", 110, 350, 710},
        {"caption at the left", "Text Name=a,?left=Find:", 110, 80, 440},
        {"three lines", "Text Name=a,height=3", -1, 110, 110 + 3 * h + 100},
        {"three lines, caption above", "Text Name=a,height=3,?=Notes", 110, 350, 110 + 3 * h + 300},
        {"typed box is one line on the array", "Text Name=a,type=D", -1, 110, 110 + h + 100},
        {"hidden", "Text Name=a,visible=F", -1, 110, 110},
    };
    for (const auto &c : cases) {
        // The trailing plain box ZZ shows where the running position ended after the tested line.
        const p::BuiltPage page = Build("FORM{\r\n" + c.line + "\r\nText Name=zz\r\n}");
        const auto *box = Find(page, "A");
        ASSERT_TRUE(box) << c.what;
        EXPECT_EQ(box->top, c.boxTop) << c.what;
        // Caption labels are named "Lbl" plus a counter, so the first caption on a page is "Lbl0".
        const auto *label = Find(page, "Lbl0");
        if (c.labelTop < 0)
            EXPECT_FALSE(label) << c.what;
        else
            ASSERT_TRUE(label && label->top == c.labelTop) << c.what;
        EXPECT_EQ(Find(page, "ZZ")->top, c.nextTop) << c.what;
    }
    const p::BuiltPage left = Build("FORM{\r\nText Name=a,?left=Find:\r\n}");
    // The box starts after the 100 margin, plus "Find:" measured at 5 × 100 = 500, plus a 50 gap:
    // 650.
    EXPECT_EQ(Find(left, "A")->left, 100 + 500 + 50);
    // The typed box's tag is the VALID= text and the type joined by C3. A C3 inside DEFAULT=
    // becomes a line break in the box's text.
    const p::BuiltPage typed = Build("FORM{\r\nText Name=d,valid=Enter a date,type=D,default=a" + QString(C3) + "b\r\n}");
    EXPECT_EQ(Find(typed, "D")->tag, "Enter a date" + QString(C3) + "D");
    EXPECT_EQ(Find(typed, "D")->text, "a\r\nb");
    // Each LEN= character counts 105 twips: 80 × 105 = 8400, and 10 × 105 = 1050 further on.
    EXPECT_EQ(Find(Build("FORM{\r\nText Name=w,len=80\r\n}"), "W")->width, 8400);
    EXPECT_TRUE(Find(Build("FORM{\r\nText Name=w,enabled=false\r\n}"), "W")->locked);
}

TEST(PageBuilder, PageLine)
{
    const p::BuiltPage page = Build("FORM{\r\nForm ?=Set File attribute Dialog,color=15,next=Go,previous=false\r\n"
                                    "Text Name=a,?=Caption\r\n}");
    EXPECT_EQ(page.title, "Set File attribute Dialog");
    // Colour code 15 on the page line gives 0xFFFFFF.
    EXPECT_EQ(page.backColor, 0xFFFFFF);
    EXPECT_EQ(page.nextCaption, "Go");
    // Whether PREVIOUS= was given is kept apart from its value, so "false" yields given but not
    // enabled.
    EXPECT_TRUE(page.previousGiven);
    EXPECT_FALSE(page.previousEnabled);
    EXPECT_EQ(Find(page, "Lbl0")->backColor, 0xFFFFFF); // caption labels take the page colour

    // TITLE= is a second key for the page title.
    EXPECT_EQ(Build("FORM{\r\nForm title=Second\r\n}").title, "Second");
    EXPECT_FALSE(Build("FORM{\r\nForm ?=x\r\n}").previousGiven);
    // A PREVIOUS= that is no Boolean abandons the rest of the page line, and only that.
    const p::BuiltPage bad = Build("FORM{\r\nForm ?=T,previous=maybe\r\nText Name=a\r\n}");
    EXPECT_FALSE(bad.previousGiven);
    // The line after the abandoned page line is still built.
    EXPECT_TRUE(Find(bad, "A"));
    // X= and Y= on the page line move the running position.
    EXPECT_EQ(Find(Build("FORM{\r\nForm ?=T,y=+500\r\nText Name=a\r\n}"), "A")->top, 610);
}

TEST(PageBuilder, NamedPagesAreStoredNotShown)
{
    p::PageRunState run;
    // The stored copy is normalised: blanks at line ends and around the first "=" go, the double
    // space after "Form" collapses, and the name is upper-cased.
    const p::BuiltPage page = Build(run, "FORM{\r\nForm  Name = ask ,?=Ask\r\n  Text Name=a  \r\n}\r\n");
    EXPECT_TRUE(page.named);
    EXPECT_TRUE(page.controls.isEmpty());
    // A page that has a name and is not called by SHOW builds no controls. It is stored as C1,
    // name, C1, block, C2.
    EXPECT_EQ(run.formDictionary,
              QString(C1) + "ASK" + C1 + "FORM{\r\nForm Name=ask ,?=Ask\r\nText Name=a\r\n}\r\n" + C2);

    // Shown by SHOW, the same page is built and carries its name.
    p::PageRunState call;
    // showCall marks a build requested by SHOW, which builds a named page instead of storing it.
    call.showCall = true;
    const p::BuiltPage shown = Build(call, "FORM{\r\nForm Name=ask,?=Ask\r\nText Name=a\r\n}");
    EXPECT_FALSE(shown.named);
    EXPECT_EQ(shown.pageName, "ASK");
    EXPECT_TRUE(Find(shown, "A"));

    p::PageRunState open;
    // The block has no closing "}" line.
    Build(open, "FORM{\r\nForm Name=ask\r\nText Name=a");
    EXPECT_TRUE(open.formDictionary.isEmpty()); // no closing line: nothing stored
}

TEST(PageBuilder, DuplicateNames)
{
    p::PageRunState run;
    // The value store already holds an entry for A, and one page is done, so a new A counts as a
    // redefinition.
    run.pageValueStore = "<(1|.A=x";
    run.pagesDone = 1;
    run.furthestPage = 1;
    // The last script statement becomes the third line of the question.
    run.lastStatement = "SHOW(x)";
    QStringList asked;
    p::PageBuilder b(run);
    // Returning true means go on: the duplicate is still built.
    b.setDuplicateAnswer([&](const QString &m) {
        asked << m;
        return true;
    });
    p::BuiltPage page = b.build({"Text Name=a", "}"});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], "Variable name A was previously defined\r\nUse another name.\r\nSHOW(x)");
    EXPECT_TRUE(Find(page, "A"));

    // A second visit after Previous raises nothing.
    run.pagesDone = 0;
    b.build({"Text Name=a", "}"});
    EXPECT_EQ(asked.size(), 1);

    // Cancel stops the run.
    run.pagesDone = 1;
    // Returning false cancels: run.stop is set and the page comes back with no controls, not even
    // B, which has no clash.
    b.setDuplicateAnswer([](const QString &) { return false; });
    page = b.build({"Text Name=a", "Text Name=b", "}"});
    EXPECT_TRUE(run.stop);
    EXPECT_TRUE(page.controls.isEmpty());

    // A page call disables the stored entry instead of asking.
    p::PageRunState call;
    call.showCall = true;
    call.pageValueStore = "<(1|.A=x";
    // Instead of asking, C5 is inserted right after the "." and before the stored name.
    Build(call, "Text Name=a\r\n}");
    EXPECT_EQ(call.pageValueStore, "<(1|." + QString(C5) + "A=x");
}

TEST(PageBuilder, BlockLines)
{
    p::PageRunState run;
    // A trailing " _" joins the next line, so LEN=10 belongs to A. Lines after HELP are help text
    // up to "End of help", and an inner END line is kept. CONST lines define script constants.
    const p::BuiltPage page = Build(run, "FORM{\r\n"
                                         "Text Name=a, _\r\n"
                                         "  len=10\r\n"
                                         "HELP First line\r\n"
                                         "Second\r\n"
                                         "END\r\n"
                                         "End of help\r\n"
                                         "CONST Max = 10\r\n"
                                         "CONST Max=20\r\n"
                                         "CONST X\r\n"
                                         "CONST =5\r\n"
                                         "Text Name=b,len=max\r\n"
                                         "Labe ?=}\r\n"
                                         "Text Name=c\r\n");
    // A gets 10 × 105 = 1050 from the continued LEN=10.
    EXPECT_EQ(Find(page, "A")->width, 1050);
    EXPECT_EQ(page.helpText, " First line\r\nSecond\r\nEND\r\n");
    // The first definition of a constant wins, so Max=20 is ignored. A CONST without "=" or
    // without a name is dropped. Constants are stored upper-cased behind "_", and LEN=max reads
    // one.
    EXPECT_EQ(run.variableDirectory, "<(_MAX=10");
    EXPECT_EQ(Find(page, "B")->width, 1050);
    EXPECT_FALSE(Find(page, "C")); // the short "}" label line closed the page
}

TEST(PageBuilder, SkippedLinesAndLists)
{
    const p::BuiltPage page = Build("FORM{\r\nPict ?=x\r\nImage ?=x\r\nRem Name=r\r\nZzzz Name=z\r\n"
                                    "Labe ?=a,modified=T\r\nText Name=t,modified=true\r\n}");
    EXPECT_EQ(page.controls.size(), 3); // the picture without a name and the unknown kind make nothing
    EXPECT_EQ(page.controls[0].typeCode, "IMAG");
    // MODIFIED= on the label adds nothing. Only the text box T is listed, between C2 marks.
    EXPECT_EQ(page.mustModifyList, QString(C2) + "T" + C2);
    // The image and the label are not registered in the control list.
    EXPECT_EQ(page.controlList, "TEXT.T|");
}

// Every kind's name is checked: a name that is no control name, or one the page already has (an array
// element's plain name included), drops that line and only that line.
TEST(PageBuilder, EveryKindChecksItsName)
{
    // Each entry is a kind word, optionally followed by a space and extra keys for that line.
    const QStringList kinds{"Text", "Text ?=Caption,height=3", "Check", "Radio", "Option", "Combo", "Combo withevents=T",
                            "Combo type=N", "List", "mList", "Button", "Button withevents=T", "Command", "Frame",
                            "Href", "Labe"}; // a picture's NAME= is not used: it is named "Lbl" + n
    for (const QString &kind : kinds) {
        const QString head = kind.section(' ', 0, 0) + " Name=";
        const QString keys = kind.contains(' ') ? "," + kind.section(' ', 1) : QString();
        // These are names the builder refuses: ones with separators, a leading digit, the event
        // form "(q&1)", the already used KEEP in either case, and cmdNext and tbx.
        for (const char *bad : {"a|b", "x=y", "1st", "(q&1)", "keep", "KEEP", "cmdNext", "tbx"}) {
            const QString block = "FORM{\r\nText Name=keep\r\n" + head + bad + keys + "\r\nText Name=last\r\n}";
            const p::BuiltPage page = Build(block);
            const std::string what = (head + bad + keys).toStdString();
            EXPECT_EQ(page.controlList, "TEXT.KEEP|TEXT.LAST|") << what;
            ASSERT_EQ(page.controls.size(), 2) << what;
            EXPECT_EQ(page.controls.at(1).name, "LAST") << what;
            EXPECT_EQ(page.controls.at(1).top, 510) << what << ": the dropped line takes no room";
        }
        // A good name builds the line.
        const p::BuiltPage good = Build("FORM{\r\n" + head + "Good_1" + (kind.contains(' ') ? "," + kind.section(' ', 1) : QString())
                                        + "\r\n}");
        EXPECT_FALSE(good.controls.isEmpty()) << kind.toStdString();
    }
    // A dropped line's MODIFIED= does not hold Next back: there is nothing to type into.
    EXPECT_EQ(Build("FORM{\r\nText Name=ok,modified=T\r\nText Name=a|b,modified=T\r\nCheck Name=ok,modified=T\r\n}")
                  .mustModifyList,
              "OK" + QString(C2));
}

// 1e20 does not fit a colour. The run stops with an error message, and the page returns empty,
// without A or B.
TEST(PageBuilder, ColourOverflowEndsTheRun)
{
    p::PageRunState run;
    const p::BuiltPage page = Build(run, "FORM{\r\nText Name=a,color=1e20\r\nText Name=b\r\n}");
    EXPECT_TRUE(run.stop);
    EXPECT_FALSE(run.runError.isEmpty());
    EXPECT_TRUE(page.controls.isEmpty());
}

// With returnPage 3, the page built after 0 pages is skipped. The one built after 2 pages, the
// third, is built.
TEST(PageBuilder, PagesBeforeTheReturnPageAreSkipped)
{
    p::PageRunState run;
    run.returnPage = 3;
    run.pagesDone = 0;
    EXPECT_TRUE(Build(run, "FORM{\r\nText Name=a\r\n}").controls.isEmpty());
    run.pagesDone = 2;
    EXPECT_FALSE(Build(run, "FORM{\r\nText Name=a\r\n}").controls.isEmpty());
}

} // namespace
