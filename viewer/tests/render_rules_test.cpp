// Window-free rules of a picture page: arithmetic, layout, LOCK and delays, fit, placement and adjustment.
#include "viewer/ViewerState.h"
#include "viewer/render/PageRules.h"
#include "viewer/render/RenderMath.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

namespace {

// Every rule must read "." whatever the locale: the whole file runs under a "," locale too.
class CommaLocale : public ::testing::Environment {
public:
    // Sets a German default locale before any test runs, so every parse below is checked where the
    // decimal separator is a comma; ValDot("1,5") giving 1.0 shows the parsing does not follow
    // that locale.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
};
// gtest takes ownership of the environment and calls its SetUp once before all tests; the pointer
// is kept only so that registration runs during static initialisation.
const auto *commaLocale = ::testing::AddGlobalTestEnvironment(new CommaLocale);

} // namespace

TEST(RenderMath, RoundingDivisionAndFaults)
{
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, so half-up
    // rounding would fail these three checks.
    EXPECT_EQ(RoundLong(2.5), 2);
    EXPECT_EQ(RoundLong(3.5), 4);
    EXPECT_EQ(RoundLong(-2.5), -2);
    // A value as large as 3e9 and a NaN must both raise RenderFault instead of returning a number.
    EXPECT_THROW(RoundLong(3e9), RenderFault);
    EXPECT_THROW(RoundLong(std::nan("")), RenderFault);
    EXPECT_EQ(IntDiv(-7, 2), -3); // truncates towards zero
    EXPECT_EQ(IntDiv(99 * 200, 200), 99);
    // The divisor is rounded before the division, so 0.4 becomes 0 and the call faults, just as
    // Divide does for a literal 0.
    EXPECT_THROW(IntDiv(1, 0.4), RenderFault); // 0.4 rounds to 0
    EXPECT_THROW(Divide(1, 0), RenderFault);
    // ValDot reads a leading number after spaces and stops at the first character that cannot
    // continue it: " 0.5 |x" gives 0.5, "1,5" stops at the comma giving 1, and "abc" gives 0
    // without a fault.
    EXPECT_DOUBLE_EQ(ValDot(QStringLiteral(" 0.5 |x")), 0.5);
    EXPECT_DOUBLE_EQ(ValDot(QStringLiteral("1,5")), 1.0);
    EXPECT_DOUBLE_EQ(ValDot(QStringLiteral("abc")), 0.0);
    // WholeOf drops the fraction of "4.5" to give 4, but unlike ValDot it faults on text with no
    // number in it.
    EXPECT_EQ(WholeOf(QStringLiteral("4.5")), 4);
    EXPECT_THROW(WholeOf(QStringLiteral("x")), RenderFault);
    // The result equals the float value of 0.1 rather than the double 0.1, so Single narrows to
    // float precision.
    EXPECT_EQ(Single(0.1), double(0.1f));
}

TEST(RenderMath, ColourTables)
{
    // PaletteColor accepts only indexes from 0 to 15; both 16 and -1 fault.
    EXPECT_EQ(PaletteColor(12), forms::RGB(255, 0, 0));
    EXPECT_EQ(PaletteColor(7), forms::RGB(192, 192, 192));
    EXPECT_THROW(PaletteColor(16), RenderFault);
    EXPECT_THROW(PaletteColor(-1), RenderFault);
    // TextColour passes 20 through as a raw colour value, gives white for 15 and faults on a
    // negative number.
    EXPECT_EQ(TextColour(20), forms::Color(20));
    EXPECT_EQ(TextColour(15), forms::vbWhite);
    EXPECT_THROW(TextColour(-3), RenderFault);
    const struct {
        const char *n;
        forms::Color c;
    } index[] = {{"0", forms::vbWhite},           {"1", forms::RGB(192, 192, 192)}, {"4", forms::RGB(255, 128, 128)},
                 {"9", forms::RGB(128, 255, 128)}, {"10", forms::vbWhite},            {"-1", forms::vbWhite}};
    // Indexes missing from the table, here "10" and "-1", give white just like "0"; only a
    // non-numeric string faults.
    for (const auto &c : index)
        EXPECT_EQ(GetIndexColor(QString::fromLatin1(c.n)), c.c) << c.n;
    EXPECT_THROW(GetIndexColor(QStringLiteral("x")), RenderFault);
    qint32 r = 0, g = 0, b = 0;
    // Red sits in the lowest byte of the packed value, so RGB(200,150,100) splits back into 200,
    // 150 and 100, and the plain value 5 gives red 5 with zero green and blue.
    SplitRGB(forms::RGB(200, 150, 100), r, g, b);
    EXPECT_EQ(r, 200);
    EXPECT_EQ(g, 150);
    EXPECT_EQ(b, 100);
    SplitRGB(5, r, g, b); // "000005"
    EXPECT_EQ(r, 5);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
}

TEST(RenderLayout, ArrangePicBoxTable)
{
    // Each row gives the window size and flags and expects the box position, size and window
    // colour; the number in each name is width over height.
    struct Case {
        const char *name;
        LayoutInput in;
        int left, width, height, boxW, boxH;
        BoxLayout::WindowColour colour;
    } cases[] = {
        {"1.44 exactly", {14400, 10000}, 0, 14400, 10000, 14400, 10000, BoxLayout::Unchanged},
        {"narrow 1.2", {12000, 10000}, 0, 12000, 10000, 12000, 8333, BoxLayout::Unchanged},
        {"pointers 1.6", {16000, 10000, false, true}, 800, 14400, 10000, 14400, 10000, BoxLayout::Black},
        {"no pointers 1.6", {16000, 10000}, 0, 16000, 10000, 16000, 10000, BoxLayout::Unchanged},
        {"wide window 1.6", {16000, 10000, true}, 800, 14400, 10000, 14400, 10000, BoxLayout::Black},
        {"pointers 1.49", {14900, 10000, false, true}, 0, 14900, 10000, 14900, 10000, BoxLayout::Unchanged},
        {"margin 19", {902, 600, false, true}, 0, 864, 600, 864, 600, BoxLayout::Black},
        {"path show in design", {16000, 10000, false, false, true, true, true}, 800, 14400, 10000, 14400, 10000,
         BoxLayout::ButtonFace},
    };
    // Worked row "pointers 1.6": width is capped at 1.44 x 10000 = 14400 and left is (16000 -
    // 14400) / 2 = 800; in "margin 19" the width is cut to 864 = 1.44 x 600, but the 19 left over
    // on each side still leaves left at 0.
    for (const Case &c : cases) {
        const BoxLayout l = ArrangeLayout(c.in);
        EXPECT_EQ(l.left, c.left) << c.name;
        // The box's left edge must always equal the window's left edge.
        EXPECT_EQ(l.boxLeft, c.left) << c.name;
        EXPECT_EQ(l.width, c.width) << c.name;
        EXPECT_EQ(l.height, c.height) << c.name;
        EXPECT_EQ(l.boxWidth, c.boxW) << c.name;
        EXPECT_EQ(l.boxHeight, c.boxH) << c.name;
        EXPECT_EQ(l.colour, c.colour) << c.name;
    }
    // A zero height gives no aspect to compute, so ArrangeLayout faults rather than dividing by
    // zero.
    EXPECT_THROW(ArrangeLayout(LayoutInput{100, 0}), RenderFault);
    // The "$path:" marker is found after a line break whatever its case, yet 100 leading spaces
    // before "$PATH:" hide it, so its position matters as well as its presence.
    EXPECT_TRUE(IsPathShow(QStringLiteral("x\r\n$path: /a")));
    EXPECT_FALSE(IsPathShow(QString(100, QLatin1Char(' ')) + QStringLiteral("$PATH:")));
}

TEST(RenderLayout, PageLineAndBiggerPicture)
{
    // A "$SET" command line is not a page line, a line starting with a backslash is, and an empty
    // line counts when the file name ends in .txt in any case; "a" with a .jpg name does not.
    EXPECT_FALSE(IsPageLine(QStringLiteral("$SET x"), {}));
    EXPECT_TRUE(IsPageLine(QStringLiteral("\\a.jpg"), {}));
    EXPECT_TRUE(IsPageLine(QString(), QStringLiteral("/x/Book.tXt")));
    EXPECT_FALSE(IsPageLine(QStringLiteral("a"), QStringLiteral("a.jpg")));
    // A picture is bigger only when it exceeds the box by more than 100 in either dimension: 9100
    // against 9000 is not, 9101 is, and a height of 8101 against 8000 is enough by itself.
    EXPECT_FALSE(IsPictureBigger(9100, 5000, 9000, 8000));
    EXPECT_TRUE(IsPictureBigger(9101, 5000, 9000, 8000));
    EXPECT_TRUE(IsPictureBigger(100, 8101, 9000, 8000));
}

TEST(RenderPrologue, LockWord)
{
    const struct {
        const char *in, *mode;
        bool lock;
    } cases[] = {{"R0,0,1,1,L LOCK", "R0,0,1,1,L", true},
                 {"R0,0,1,1,lock", "R0,0,1,1", true},
                 {"BLOCKS", "BS", true},
                 {"0,0,1,1", "0,0,1,1", false},
                 {"  lOcK  ", "", true}};
    // The word LOCK is taken out in any case, even from inside "BLOCKS" leaving "BS"; the space or
    // comma before it and surrounding blanks go with it.
    for (const auto &c : cases) {
        const LockedOption o = StripLock(QString::fromLatin1(c.in));
        EXPECT_EQ(o.mode, QString::fromLatin1(c.mode)) << c.in;
        EXPECT_EQ(o.lockOpt, c.lock) << c.in;
    }
}

TEST(RenderPrologue, PageDelayFromThePointerBlock)
{
    const struct {
        const char *block;
        bool allowed;
        int interval;
        const char *ref, *pending;
    } cases[] = {{"{Arrow,5}", true, 5000, "", "{Arrow}"},
                 {"{Arrow,25}", true, 25, "", "{Arrow}"},
                 {"{Arrow,0}", true, 3000, "", "{Arrow}"},
                 {"{Arrow,x}", true, 3000, "{Arrow}", ""},
                 {"{Arrow,5}", false, 3000, "{Arrow}", ""},
                 {"{Arrow}", true, 3000, "{Arrow}", ""},
                 {"{ Arrow ,-4}", true, 3000, "{ Arrow}", ""}};
    for (const auto &c : cases) {
        ViewerState s;
        // Interval 3000 and ShowInterval 1 let each row show whether the old interval was saved:
        // whenever a delay is applied ShowInterval becomes 3000, otherwise it stays 1.
        s.tmr.setInterval(3000);
        s.ShowInterval = 1;
        s.RefBlock = QString::fromLatin1(c.block);
        // A number from 1 to 9 is read as seconds (5 gives 5000), 25 is kept as 25, and 0, text, a
        // negative value or a disallowed delay leave 3000; either way the number is removed from
        // the block, which moves to PendingRefBlock only when the delay is used.
        ApplyPageDelay(s, c.allowed);
        EXPECT_EQ(s.tmr.Interval(), c.interval) << c.block;
        EXPECT_EQ(s.RefBlock, QString::fromLatin1(c.ref)) << c.block;
        EXPECT_EQ(s.PendingRefBlock, QString::fromLatin1(c.pending)) << c.block;
        EXPECT_EQ(s.ShowInterval, QString::fromLatin1(c.pending).isEmpty() ? 1 : 3000) << c.block;
    }
    // Entries 1 and 2 both give 3 items, 4 gives 4 and 0 gives none.
    EXPECT_EQ(MenuItemsAtEntry(1), 3);
    EXPECT_EQ(MenuItemsAtEntry(2), 3);
    EXPECT_EQ(MenuItemsAtEntry(4), 4);
    EXPECT_EQ(MenuItemsAtEntry(0), 0);
}

TEST(RenderFit, BranchesShrinkAndCentre)
{
    FitInput in;
    in.W = 9600;
    in.H = 7000;
    in.boxWidth = 9600;
    in.boxHeight = 7000;
    // 1.44 takes the wide branch: width W - 20.
    in.iw = 1440 * 4;
    in.ih = 1000 * 4;
    Fit f = FitPicture(in);
    EXPECT_FLOAT_EQ(f.rect.w, 9580);
    // 1.43: the tall branch, height H - 20.
    in.iw = 1430 * 4;
    f = FitPicture(in);
    EXPECT_FLOAT_EQ(f.rect.h, 6980);
    // The fitted width is centred across W.
    EXPECT_FLOAT_EQ(f.rect.x, float((9600 - f.rect.w) / 2));
    // Zoom 3: half the fitted size; zoom 6: a quarter; full screen keeps it.
    in.iw = 6980.0 * 1.0 / 3;
    in.ih = 6980.0 / 3;
    f = FitPicture(in);
    EXPECT_NEAR(f.rect.h, 3490, 0.01);
    in.iw = in.ih = 6980.0 / 6;
    f = FitPicture(in);
    EXPECT_NEAR(f.rect.h, 1745, 0.01);
    in.fullScreen = true;
    EXPECT_NEAR(FitPicture(in).rect.h, 6980, 0.01);
    in.fullScreen = false;
    // XRate 2 halves the zoom that is tested (3 -> 1.5: no shrink), 0.1 is no stretch.
    in.iw = 6980.0 / 6; // aspect 2 after the stretch, zoom tested 6980*... / 2
    in.ih = 6980.0 / 3;
    in.xRate = 2;
    f = FitPicture(in);
    EXPECT_DOUBLE_EQ(f.aspect, 1.0);
    EXPECT_NEAR(f.zoom, 3.0, 0.001);
    EXPECT_NEAR(f.rect.h, 3490, 0.01); // 3 > 2: halved once
    // xRate 0.1 leaves the raw aspect of 0.5 (6980/6 over 6980/3), while 0.11 multiplies it to
    // 0.055.
    in.xRate = 0.1;
    EXPECT_DOUBLE_EQ(FitPicture(in).aspect, 0.5);
    in.xRate = 0.11;
    EXPECT_NEAR(FitPicture(in).aspect, 0.055, 1e-9);
    // LOCK keeps a tall picture inside a page area 500 lower than pic.
    in = FitInput{9600, 7500, 9600, 7000, 10000, 20000};
    const double free = FitPicture(in).rect.h;
    in.lockOpt = true;
    EXPECT_FLOAT_EQ(FitPicture(in).rect.h, float(free - 500));
    // A zero picture height gives no aspect, and fitting faults.
    in.ih = 0;
    EXPECT_THROW(FitPicture(in), RenderFault);
}

TEST(RenderPlacement, OptionForms)
{
    // With the R prefix the four numbers are fractions of 8000: 0.1 gives 800 and 0.5 gives 4000.
    Placement p = ParsePlacement(QStringLiteral("R0.1,0.1,0.5,0.5"), 8000, false);
    EXPECT_EQ(p.path, Placement::Adjust);
    EXPECT_FLOAT_EQ(p.rect.x, 800);
    EXPECT_FLOAT_EQ(p.rect.y, 800);
    EXPECT_FLOAT_EQ(p.rect.w, 4000);
    EXPECT_FLOAT_EQ(p.rect.h, 4000);

    // "off" hides the picture; anything after it, fewer than four numbers, an empty fifth field or
    // an unknown fifth word makes the option fault.
    p = ParsePlacement(QStringLiteral("off"), 8000, false);
    EXPECT_TRUE(p.pictureOff);
    EXPECT_EQ(p.path, Placement::Fitted);
    EXPECT_THROW(ParsePlacement(QStringLiteral("off,5"), 8000, false), RenderFault);
    EXPECT_THROW(ParsePlacement(QStringLiteral("1,2,3"), 8000, false), RenderFault);
    EXPECT_THROW(ParsePlacement(QStringLiteral("1,2,3,4,"), 8000, false), RenderFault);
    EXPECT_THROW(ParsePlacement(QStringLiteral("1,2,3,4,zz"), 8000, false), RenderFault);

    // A word in the fifth field picks the Fifth path and keeps the rectangle as given.
    p = ParsePlacement(QStringLiteral("100,200,300,400,left"), 8000, false);
    EXPECT_EQ(p.path, Placement::Fifth);
    EXPECT_EQ(p.fifthKind, 76);
    EXPECT_FLOAT_EQ(p.rect.h, 400);
    EXPECT_EQ(ParsePlacement(QStringLiteral("1,2,3,4,R"), 8000, false).fifthKind, 82);
    // A numeric fifth field of 1 sets clearPic, and 2.5 is cut down to 2.
    p = ParsePlacement(QStringLiteral("1,2,3,4,1"), 8000, false);
    EXPECT_TRUE(p.clearPic);
    EXPECT_EQ(ParsePlacement(QStringLiteral("1,2,3,4,2.5"), 8000, false).fifthKind, 2);

    p = ParsePlacement(QStringLiteral("\\!5"), 8000, false);
    EXPECT_EQ(p.path, Placement::Fitted);
    EXPECT_EQ(p.optionFrame, QStringLiteral("\\!5"));
    EXPECT_TRUE(p.arrangeWide);

    // With a rectangle, a "\!" frame still takes the Adjust path, while a picture name takes
    // Direct and keeps the rectangle's height.
    p = ParsePlacement(QStringLiteral("50,0,3000,2000,\\!3"), 8000, false);
    EXPECT_EQ(p.path, Placement::Adjust); // a border setting near the left edge is adjusted
    EXPECT_EQ(p.optionFrame, QStringLiteral("\\!3"));
    p = ParsePlacement(QStringLiteral("50,0,3000,2000,\\Gold.jpg"), 8000, false);
    EXPECT_EQ(p.path, Placement::Direct);
    EXPECT_FLOAT_EQ(p.rect.h, 2000);
    EXPECT_TRUE(p.arrangeWide);
    // Hostile names pass as text; nothing is interpreted.
    p = ParsePlacement(QStringLiteral("0,0,10,10,\\..\\\"{#}\xD0\x96.jpg"), 8000, false);
    EXPECT_EQ(p.path, Placement::Direct);
}

TEST(RenderPlacement, AdjustmentOfAnExplicitRectangle)
{
    AdjustInput in;
    in.boxWidth = 1100;
    in.H = 1000;
    in.SW = 1100;
    in.SH = 1000;
    PicRect r{300, 100, 1000, 800};
    double sx = 0, sy = 0;
    // sx is 1100/1000 = 1.1 and sy is 1000/800 = 1.25; the smaller factor scales both sides to
    // 1100 by 880, and x moves to 0.
    AdjustExplicitRect(r, sx, sy, in);
    EXPECT_FLOAT_EQ(sx, 1.1f);
    EXPECT_FLOAT_EQ(sy, 1.25f);
    EXPECT_FLOAT_EQ(r.w, 1100);
    EXPECT_FLOAT_EQ(r.h, 880);
    EXPECT_FLOAT_EQ(r.x, 0);

    PicRect small{0, 0, 400, 300};
    in.boxWidth = 1100;
    in.SW = 5000;
    // Once SW is 5000 the same box no longer widens the 400 by 300 rectangle.
    AdjustExplicitRect(small, sx, sy, in);
    EXPECT_FLOAT_EQ(small.w, 400);

    // No pointers, picX 300 with 1000 free: half moves it 500, or the centre when that leaves over 100.
    in = AdjustInput{};
    in.boxWidth = 1300 + 300 + 100 + 1000 - 300; // free space dx = 1000
    in.H = 100000;
    in.SW = 1900 + 100 + 99;
    PicRect m{300, 5000, 1300, 800};
    in.design = false;
    in.boxWidth = 2700;
    AdjustExplicitRect(m, sx, sy, in);
    EXPECT_FLOAT_EQ(m.x, 800);
    m = PicRect{300, 5000, 1300, 800};
    // With SW at 4000 the centre position 1350 is chosen over the half-step move.
    in.SW = 4000;
    AdjustExplicitRect(m, sx, sy, in);
    EXPECT_FLOAT_EQ(m.x, (4000 - 1300) / 2.0);

    // Pointers: -200 with dx 3000 moves then centres; -500 and 100 stay.
    in = AdjustInput{};
    in.hasPointers = true;
    in.H = 100000;
    in.SW = 9000;
    PicRect p{-200, 500, 1000, 800};
    in.boxWidth = 3000 - 5 + 1000 - 200;
    AdjustExplicitRect(p, sx, sy, in);
    EXPECT_FLOAT_EQ(p.x, 4000);
    for (double x0 : {-500.0, 100.0}) {
        PicRect q{x0, 500, 1000, 800};
        AdjustExplicitRect(q, sx, sy, in);
        EXPECT_FLOAT_EQ(q.x, x0);
    }
    // Under LOCK a zero-size rectangle goes through untouched; without LOCK it faults.
    in.lockOpt = true;
    PicRect z{0, 0, 0, 0};
    AdjustExplicitRect(z, sx, sy, in); // LOCK: no adjustment, no division
    in.lockOpt = false;
    EXPECT_THROW(AdjustExplicitRect(z, sx, sy, in), RenderFault);
}

TEST(RenderPlacement, MarginBorderAndQuarters)
{
    PicRect r{200, 500, 8000, 4000};
    // The width shrinks from 8000 to 7800 and x becomes (8400 - 7800) / 2 = 300.
    ApplyCentredMargin(r, 8400, 5000);
    EXPECT_FLOAT_EQ(r.w, 7800);
    EXPECT_FLOAT_EQ(r.x, 300);
    PicRect t{200, 100, 8000, 4000};
    // When the height is tight the width shrinks in the same proportion, and y sits 50 above the
    // centred position.
    ApplyCentredMargin(t, 8400, 4200);
    EXPECT_FLOAT_EQ(t.w, 7800 * (3900 - 400) / 3900.0f);
    EXPECT_NEAR(t.y, (4200 - t.h) / 2 - 50, 0.01);
    // Centring is exact: 100 + 800 + 100 fills 1000, and an offset of 101 fails.
    EXPECT_TRUE(IsCentred(PicRect{100, 50, 800, 900}, 1000, 1000));
    EXPECT_FALSE(IsCentred(PicRect{101, 50, 800, 900}, 1000, 1000));

    // Only a name starting with a backslash gets a colour number; the same name without it gives
    // 0.
    EXPECT_EQ(BorderColourNo(QStringLiteral("\\sack.gif")), 5);
    EXPECT_EQ(BorderColourNo(QStringLiteral("sack.gif")), 0);
    EXPECT_EQ(BorderColourNo(QStringLiteral("\\BLKTXTR1.JPG")), 2);
    EXPECT_EQ(BorderColourNo(QStringLiteral("\\Blue.jpg")), 7);

    double qx = 0, qy = 0;
    // Quarter 3 starts at the bottom-left, (0, 400) of a 1000 by 800 area; quarter 4 starts at x
    // 500; quarter 6 shares quarter 3's origin.
    QuarterOrigin(3, 1000, 800, qx, qy);
    EXPECT_EQ(qx, 0);
    EXPECT_EQ(qy, 400);
    QuarterOrigin(4, 1000, 800, qx, qy);
    EXPECT_EQ(qx, 500);
    QuarterOrigin(6, 1000, 800, qx, qy);
    EXPECT_EQ(qx, 0);
    EXPECT_EQ(qy, 400);
    // 3000 is added to 2000 and 4000, but 9000 stays as it is.
    EXPECT_EQ(QuarterInterval(2000), 5000);
    EXPECT_EQ(QuarterInterval(4000), 7000);
    EXPECT_EQ(QuarterInterval(9000), 9000);
}
