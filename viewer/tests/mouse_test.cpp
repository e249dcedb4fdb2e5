// The mouse on the page and the thumbnail strip, window-free: drags, hover bands, links, pointer grips,
// strip geometry, key moves and page block moves.
#include "tests/support/TestHome.h"
#include "viewer/player/MouseRules.h"
#include "viewer/player/StripRules.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::MouseRules;
namespace SR = viewer::StripRules;

namespace {

// RoundHalfEven sends an exact half to the nearest even integer (0.5 to 0, 2.5 to 2, 3.5 to 4,
// -1.5 to -2), while values just off the half round normally (2.4999 to 2, 2.5001 to 3). The 1e300
// case pins a result of 0 for a value far outside the range of long.
TEST(MouseRounding, HalvesGoToEven)
{
    const struct { double v; long r; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3},
        {17.5, 18}, {12.5, 12}, {1e300, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfEven(c.v), c.r) << c.v;
}

// LeadingNumber skips leading spaces, accepts a comma as the decimal point and stops at the first
// character that cannot continue the number. A string that does not start with a digit or sign, or
// an empty string, reads as 0.
TEST(MouseRounding, LeadingNumberReadsCommaAndStopsAtText)
{
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("10,5")), 10.5);
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral(" 12pt")), 12);
    // A second decimal point ends the number, so "-3.25.7" reads as -3.25.
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("-3.25.7")), -3.25);
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("pt12")), 0);
    EXPECT_DOUBLE_EQ(LeadingNumber(QString()), 0);
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("٣")), 0); // non-ASCII digits are no number
}

// The press rectangle is 2 x 2 at 1000,1000. It grows only when the pointer is more than 50 past
// its corner on both axes: 1051 grows, 1050 does not. Button 4 or shift 1 stops the growth, but
// button 2 still grows. After growth the size is measured from the corner, so x 2000 gives width
// 1000, not 2 + 1000.
TEST(MouseSelection, GrowsOnlyRightAndDownPastFiftyWithoutModifiers)
{
    const struct { int button, shift; double x, y; bool grows; } cases[] = {
        {1, 0, 1051, 1051, true}, {1, 0, 1050, 1200, false}, {1, 0, 1200, 1050, false},
        {1, 0, 900, 1200, false}, {4, 0, 2000, 2000, false}, {1, 1, 2000, 2000, false}, {2, 0, 2000, 1500, true},
    };
    for (const auto &c : cases) {
        Rect r{1000, 1000, 2, 2};
        EXPECT_EQ(GrowSelection(r, c.button, c.shift, c.x, c.y), c.grows) << c.x << "," << c.y;
        if (c.grows)
            EXPECT_EQ(r, (Rect{1000, 1000, c.x - 1000, c.y - 1000}));
        else
            EXPECT_EQ(r, (Rect{1000, 1000, 2, 2}));
    }
}

// Fixes everything except button, modifier and offset: a 2 x 2 selection at 1000,1000, a picture
// 6000 wide and a scale of 10000 x 8000, so each case below differs only in the pointer move.
DragInput drag(int button, int shift, double dx, double dy)
{
    DragInput in;
    in.button = button;
    in.shift = shift;
    in.sel = {1000, 1000, 2, 2};
    in.x = 1000 + dx;
    in.y = 1000 + dy;
    in.picWidth = 6000;
    in.scaleWidth = 10000;
    in.scaleHeight = 8000;
    return in;
}

// The pan columns show which axes survive. With 500,100 only the horizontal 500 is kept, but with
// -500,100 both are. With 100,500 only the vertical 500 is kept, but with -300,500 both are. A
// Ctrl drag of 500,-100 drops the vertical part, but 500,-300 keeps it.
TEST(MouseDrag, ShiftAltAndMiddleDragsFlipZoomOrPan)
{
    const struct { int button, shift; double dx, dy; DragAction action; long panLeft, panTop; } cases[] = {
        {1, 1, 1000, 100, DragAction::NextPage, 0, 0},
        {1, 4, -1000, 100, DragAction::PrevPage, 0, 0},
        {1, 1, 1000, 300, DragAction::Zoom, 0, 0},
        {4, 1, 1000, 100, DragAction::Zoom, 0, 0}, // the middle button never flips
        {4, 0, -500, 100, DragAction::Pan, -500, 100},
        {4, 0, 500, 100, DragAction::Pan, 500, 0},
        {4, 0, 100, 500, DragAction::Pan, 0, 500},
        {4, 0, -300, 500, DragAction::Pan, -300, 500},
        {1, 2, 500, -300, DragAction::Pan, 500, -300}, // Ctrl pans; the drag up also moves it up
        {1, 2, 500, -100, DragAction::Pan, 500, 0},
    };
    for (const auto &c : cases) {
        const DragResult r = ReleaseDrag(drag(c.button, c.shift, c.dx, c.dy));
        EXPECT_EQ(r.action, c.action) << c.dx << "," << c.dy;
        EXPECT_EQ(r.panLeft, c.panLeft) << c.dx << "," << c.dy;
        EXPECT_EQ(r.panTop, c.panTop) << c.dx << "," << c.dy;
    }
    // A Shift drag of 300 down zooms by 1 + 300 / 10000 = 1.03 about the point 5000,4000, which is
    // half the scale width and half the scale height.
    const DragResult in = ReleaseDrag(drag(1, 1, 1000, 300));
    EXPECT_DOUBLE_EQ(in.factor, 1 + 300.0 / 10000);
    EXPECT_DOUBLE_EQ(in.zoomX, 5000);
    EXPECT_DOUBLE_EQ(in.zoomY, 4000);
    // A drag up with modifier 4 zooms out by the reciprocal, 1 / 1.05, for 500 twips against a
    // scale width of 10000.
    const DragResult out = ReleaseDrag(drag(1, 4, 0, -500));
    EXPECT_EQ(out.action, DragAction::Zoom);
    EXPECT_DOUBLE_EQ(out.factor, 1 / (1 + 500.0 / 10000));
}

// A modifier click that does not move does nothing outside design mode. In design mode it opens
// the pointer editor at the press point, x 1000. With button 4 it does nothing even in design
// mode.
TEST(MouseDrag, ModifierClickOpensThePointerEditorOnlyInDesignMode)
{
    DragInput in = drag(1, 1, 0, 0);
    EXPECT_EQ(ReleaseDrag(in).action, DragAction::None);
    in.designMode = true;
    const DragResult r = ReleaseDrag(in);
    EXPECT_EQ(r.action, DragAction::OpenPointerEditor);
    EXPECT_DOUBLE_EQ(r.zoomX, 1000);
    in.button = 4;
    EXPECT_EQ(ReleaseDrag(in).action, DragAction::None);
}

// A plain left drag flips pages only when dx reaches 300 and dx is at least twelve times dy. For
// 300,25 the ratio is exactly 12 and the page flips; for 300,26 the ratio is about 11.5 and
// nothing happens. A design mode show ignores even a 4000 swipe.
TEST(MouseDrag, SwipeNeedsThreeHundredTwipsAndRatioTwelve)
{
    const struct { double dx, dy; bool design; DragAction action; } cases[] = {
        {300, 25, false, DragAction::NextPage}, {300, 26, false, DragAction::None},
        {299, 0, false, DragAction::None},      {-300, -25, false, DragAction::PrevPage},
        {-4000, 0, false, DragAction::PrevPage}, {4000, 0, true, DragAction::None},
    };
    for (const auto &c : cases) {
        DragInput in = drag(1, 0, c.dx, c.dy);
        in.designMode = c.design;
        EXPECT_EQ(ReleaseDrag(in).action, c.action) << c.dx << "," << c.dy;
    }
}

// Plain left drags that are tall and narrow (100 x 500) or wide and flat (500 x 100) do nothing.
TEST(MouseDrag, RectanglesTakeBackgroundCutOrMeasure)
{
    EXPECT_EQ(ReleaseDrag(drag(1, 0, 100, 500)).action, DragAction::None);
    EXPECT_EQ(ReleaseDrag(drag(1, 0, 500, 100)).action, DragAction::None);
    // Only when both sides pass 100 does a plain drag take the background.
    EXPECT_EQ(ReleaseDrag(drag(1, 0, 101, 101)).action, DragAction::TakeBackground);
    // A drag from the screen of 2000 x 1000 cuts a region. The factor is scale width / drag width
    // = 10000 / 2000 = 5, and the centre is 1000 + 2000/2, 1000 + 1000/2 = 2000,1500.
    DragInput cut = drag(1, 0, 2000, 1000);
    cut.fromScreen = true;
    const DragResult r = ReleaseDrag(cut);
    EXPECT_EQ(r.action, DragAction::CutRegion);
    EXPECT_DOUBLE_EQ(r.factor, 10000.0 / 2000);
    EXPECT_DOUBLE_EQ(r.zoomX, 2000);
    EXPECT_DOUBLE_EQ(r.zoomY, 1500);
    DragInput side = drag(1, 1, 200, 150); // Shift drags measure while the sides panel is open
    side.frameSideShown = true;
    EXPECT_EQ(ReleaseDrag(side).action, DragAction::MeasureSide);
    DragInput noPic = drag(1, 0, 500, 500);
    noPic.picWidth = 0;
    EXPECT_EQ(ReleaseDrag(noPic).action, DragAction::None);
}

// With the print tool shown, a drag of 41 to the left moves the layout, but 40,-40 does not. With
// a picture width of 0, even a 400 drag does nothing.
TEST(MouseDrag, PrintToolAndColourPick)
{
    DragInput p = drag(1, 0, -41, 0);
    p.printToolShown = true;
    EXPECT_EQ(ReleaseDrag(p).action, DragAction::MovePrintLayout);
    p = drag(1, 0, 40, -40);
    p.printToolShown = true;
    EXPECT_EQ(ReleaseDrag(p).action, DragAction::None);
    p = drag(1, 0, 10, 400);
    p.printToolShown = true;
    p.picWidth = 0;
    EXPECT_EQ(ReleaseDrag(p).action, DragAction::None);

    // When the tools were open, a still click picks a colour only if it came from the screen.
    // Otherwise it does nothing.
    DragInput pick = drag(1, 0, 0, 0);
    pick.toolsWereOpen = true;
    EXPECT_EQ(ReleaseDrag(pick).action, DragAction::None);
    pick.fromScreen = true;
    EXPECT_EQ(ReleaseDrag(pick).action, DragAction::PickColour);
    pick = drag(1, 0, 4000, 0); // open tools swallow the swipe
    pick.toolsWereOpen = true;
    EXPECT_EQ(ReleaseDrag(pick).action, DragAction::None);
}

// Each side rectangle is measured against the picture at 1000,1000, 2000 wide and 1000 high. Left:
// 200 / 2000 = 0.1. Right: the rectangle ends at 2800 + 200 = 3000, the picture's right edge,
// giving 0.1. Upper: 150 / 1000 = 0.15. Bottom: the rectangle ends at 1750 + 250 = 2000, giving
// 0.25. A picture of size 0 gives 0.
TEST(MouseDrag, SideFractions)
{
    const Rect r{1000, 1000, 200, 150}; // picture at 1000,1000, 2000 x 1000
    const double v = SideFraction(Side::Left, r, 1000, 1000, 2000, 1000);
    EXPECT_EQ(SideTag(v), QStringLiteral("0.1"));
    EXPECT_EQ(SideTag(SideFraction(Side::Right, {2800, 1000, 200, 150}, 1000, 1000, 2000, 1000)),
              QStringLiteral("0.1"));
    EXPECT_EQ(SideTag(SideFraction(Side::Upper, r, 1000, 1000, 2000, 1000)), QStringLiteral("0.15"));
    EXPECT_EQ(SideTag(SideFraction(Side::Bottom, {1000, 1750, 200, 250}, 1000, 1000, 2000, 1000)),
              QStringLiteral("0.25"));
    EXPECT_EQ(SideFraction(Side::Left, r, 0, 0, 0, 0), 0);
}

// Each CRLF-terminated line of the menu text becomes one item, whose target is its first field. In
// the table, item 0 covers y from 1000 up to 1600 and item 1 from 2000 up to 2500. The gaps
// between and around them give -1.
TEST(MouseHover, MenuBandsHighlightAndActivate)
{
    const QString menu = QStringLiteral("4|1000|2500|300\r\nSunset|2000|1800|200\r\nlast|5000|10|10");
    const QList<MenuItemBand> items = ParseMenuList(menu);
    ASSERT_EQ(items.size(), 2); // the line without CRLF is no item
    EXPECT_EQ(items[0].target, QStringLiteral("4"));
    const struct { double y; int item; } cases[] = {
        {999, -1}, {1000, 0}, {1599, 0}, {1600, -1}, {1999, -1}, {2000, 1}, {2499, 1}, {2500, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MenuItemAt(items, c.y), c.item) << c.y;
    // The highlight frame for the first item is pinned exactly, so any change to the frame margins
    // shows up here.
    EXPECT_EQ(HighlightFrame(items[0]), (Rect{730, 930, 2640, 440}));

    EXPECT_TRUE(ParseMenuList(QStringLiteral("abc")).isEmpty());
    // Lines that are empty or hold too few or empty fields still count as items once they end in
    // CRLF, and an empty top reads as 0.
    const QList<MenuItemBand> odd = ParseMenuList(QStringLiteral("\r\nx|y\r\n|||||\r\n"));
    ASSERT_EQ(odd.size(), 3);
    EXPECT_EQ(odd[1].top, 0);
}

// The menu has 100000 lines, each with multi-byte text. The 5 second bound catches parsing that
// grows faster than the input.
TEST(MouseHover, BigMenuPagesParseInLinearTime)
{
    QString menu;
    for (int i = 0; i < 100000; ++i)
        menu += QStringLiteral("Пейзаж 🌄 %1|%2|2500|300\r\n").arg(i).arg(i * 600);
    QElapsedTimer t;
    t.start();
    const QList<MenuItemBand> items = ParseMenuList(menu);
    ASSERT_EQ(items.size(), 100000);
    // Item 99999 starts at 99999 * 600, so a point 10 below that start falls inside its band.
    EXPECT_EQ(MenuItemAt(items, 99999 * 600.0 + 10), 99999);
    EXPECT_LT(t.elapsed(), 5000);
    // A long run of separators with no CRLF yields no items.
    EXPECT_TRUE(ParseMenuList(QString(100000, u'|')).isEmpty());
}

// A middle drag 300 below the start scrolls the menu one step down, and 300 above scrolls one step
// up. A 200 move does not scroll. Passing true as the last argument blocks scrolling altogether.
TEST(MouseHover, MiddleDragScrollsMenuByThreshold)
{
    EXPECT_EQ(MenuScrollStep(1300, 1000, 360, false), 1);
    EXPECT_EQ(MenuScrollStep(1200, 1000, 360, false), 0);
    EXPECT_EQ(MenuScrollStep(700, 1000, 360, false), -1);
    EXPECT_EQ(MenuScrollStep(1300, 1000, 360, true), 0);
}

// A hidden panel appears in a corner region: x under 1500 and y under 400 in design mode,
// otherwise x under 2000 and y under 1000. A shown panel stays up to and including 2000,1000, but
// not at x 2001. In design mode it goes away at 1500,401.
TEST(MouseHover, ToolPanelCornerHintAndLink)
{
    const struct { bool shown, design; double x, y; bool after; } panel[] = {
        {false, true, 1499, 399, true},  {false, true, 1500, 399, false}, {false, false, 1999, 999, true},
        {false, false, 2000, 999, false}, {true, false, 2000, 1000, true}, {true, false, 2001, 10, false},
        {true, true, 1500, 401, false},
    };
    for (const auto &c : panel)
        EXPECT_EQ(ToolPanelShown(c.shown, c.design, c.x, c.y), c.after) << c.x << "," << c.y;

    // The hint stays while the pointer is within 200 of its anchor on each axis: x 5200 and y 2800
    // keep it, while 5201 or 2799 drop it.
    EXPECT_TRUE(HintStays(5200, 2800, 5000, 3000));
    EXPECT_FALSE(HintStays(5201, 3000, 5000, 3000));
    EXPECT_FALSE(HintStays(5000, 2799, 5000, 3000));

    // For this link text, y must be greater than 500 and x under 1150. A true last argument, or an
    // empty link text, always gives false.
    const QString t = QStringLiteral("x.q7m");
    EXPECT_TRUE(OverLink(t, 100, 501, 500, 1000, false));
    EXPECT_FALSE(OverLink(t, 100, 500, 500, 1000, false));
    EXPECT_TRUE(OverLink(t, 1149, 900, 500, 1000, false));
    EXPECT_FALSE(OverLink(t, 1150, 900, 500, 1000, false));
    EXPECT_FALSE(OverLink(t, 100, 900, 500, 1000, true));
    EXPECT_FALSE(OverLink(QString(), 100, 900, 500, 1000, false));
}

// Targets ending in .q7m (in any case) open in a second viewer. Relative targets are joined to the
// show folder, with backslashes turned into slashes and a leading brace or slash dropped. Quotes
// and semicolons stay in the file name unchanged. Web addresses and "page.html" go to the desktop
// as written. Targets that climb out of the folder with "..", and bare names like "x" or "{{",
// give Nothing.
TEST(MouseLink, TargetsOfTheShowJoinTheFolderAndOthersGoToTheDesktop)
{
    const QString folder = QStringLiteral("/shows/My Show");
    const struct { const char *target; LinkOpen::Kind kind; const char *path; } cases[] = {
        {"Next.q7m", LinkOpen::SecondViewer, "/shows/My Show/Next.q7m"},
        {"\\Sub\\Next.Q7M", LinkOpen::SecondViewer, "/shows/My Show/Sub/Next.Q7M"},
        {"{notes.txt", LinkOpen::Desktop, "/shows/My Show/notes.txt"},
        {"clip t.mo", LinkOpen::Desktop, "/shows/My Show/clip t.mo"}, // "t.mo" occurs in ".txt.mov"
        {"http://example.org/a;b \"c\"", LinkOpen::Desktop, "http://example.org/a;b \"c\""},
        {"page.html", LinkOpen::Desktop, "page.html"},
        {"a\";rm -rf ~;\".q7m", LinkOpen::SecondViewer, "/shows/My Show/a\";rm -rf ~;\".q7m"},
        {"/pic x.q7m", LinkOpen::SecondViewer, "/shows/My Show/pic x.q7m"},
        {"..\\..\\etc\\x.txt", LinkOpen::Nothing, ""},
        {"Sub/../../My Show2/x.jpg", LinkOpen::Nothing, ""},
        {"x", LinkOpen::Nothing, ""},
        {"{{", LinkOpen::Nothing, ""},
    };
    for (const auto &c : cases) {
        const LinkOpen l = ResolveLink(QString::fromUtf8(c.target), folder);
        EXPECT_EQ(l.kind, c.kind) << c.target;
        EXPECT_EQ(l.path, QString::fromUtf8(c.path)) << c.target;
    }
    // A refused link carries a non-empty reason for the user.
    EXPECT_FALSE(ResolveLink(QStringLiteral("..\\x.doc"), folder).reason.isEmpty());
}

// The same script file goes to the desktop while it is plain. Once the owner execute bit is set it
// gives Nothing, with a reason that mentions a program.
TEST(MouseLink, ALocalProgramIsNotStarted)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("link"));
    const QString prog = dir + QStringLiteral("/run.sh");
    QFile f(prog);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    EXPECT_EQ(ResolveLink(prog, dir).kind, LinkOpen::Desktop);
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    const LinkOpen l = ResolveLink(prog, dir);
    EXPECT_EQ(l.kind, LinkOpen::Nothing);
    EXPECT_TRUE(l.reason.contains(QStringLiteral("program")));
}

// For the rectangle 1000,2000 of size 1000 x 400, a press inside it grabs the height unless it
// lands in the right 100-wide band (x 1900 up to the edge), which grabs the width. The resize
// cursors appear only in narrower parts of those bands. Outside the rectangle nothing is grabbed,
// and button 2 never grabs.
TEST(PointerRect, HoverBandsAndGrips)
{
    const Rect r{1000, 2000, 1000, 400}; // right edge 2000, bottom 2400
    const struct { double x, y; Cursor cursor; Grab grab; } cases[] = {
        {1950, 2100, SizeWE, Grab::Width},  {1950, 2049, DefaultCursor, Grab::Width}, // top 50 of the grip
        {1950, 2300, SizeWE, Grab::Width},  {1950, 2301, DefaultCursor, Grab::Width}, // corner
        {1900, 2100, DefaultCursor, Grab::Width}, {1899, 2100, DefaultCursor, Grab::Height},
        {2000, 2100, DefaultCursor, Grab::Width}, {1500, 2350, SizeNS, Grab::Height},
        {1049, 2350, DefaultCursor, Grab::Height}, {1500, 2400, DefaultCursor, Grab::Height},
        {1500, 2300, DefaultCursor, Grab::Height}, {999, 2100, DefaultCursor, Grab::None},
        {1500, 2401, DefaultCursor, Grab::None},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HoverCursor(r, c.x, c.y), c.cursor) << c.x << "," << c.y;
        EXPECT_EQ(PressGrab(r, 1, c.x, c.y), c.grab) << c.x << "," << c.y;
        EXPECT_EQ(PressGrab(r, 2, c.x, c.y), Grab::None);
    }
}

// Dragging the width grip by 500 widens 1000 to 1500. The height follows at the same 1.5 ratio,
// 400 to 600, ignoring the 77 vertical move. The text size scales by 1500 / 1000, so 12 becomes
// 18.
TEST(PointerRect, DragsAndReleasesScaleTheTextSize)
{
    Rect r{1000, 2000, 1000, 400};
    ASSERT_TRUE(DragPointerRect(r, SizeWE, 500, 77));
    PointerRelease out = ReleasePointerRect(r, SizeWE, 1000, QStringLiteral("12"));
    EXPECT_EQ(out.kind, PointerRelease::Size);
    EXPECT_EQ(out.rect, (Rect{1000, 2000, 1500, 600}));
    EXPECT_EQ(out.sizeText, QStringLiteral("18"));

    // A height drag of 100 scales by 500 / 400 = 1.25, and the result is rounded half to even. So
    // 10 gives 12.5, which rounds to 12; 14 gives 17.5, which rounds to 18; "10,5" gives 13.125,
    // which rounds to 13. An unreadable size gives 0.
    const struct { const char *size; const char *after; } heights[] = {
        {"10", "12"}, {"14", "18"}, {"10,5", "13"}, {"x", "0"},
    };
    for (const auto &c : heights) {
        Rect h{1000, 2000, 1000, 400};
        ASSERT_TRUE(DragPointerRect(h, SizeNS, 0, 100));
        const PointerRelease rel = ReleasePointerRect(h, SizeNS, 400, QString::fromUtf8(c.size));
        EXPECT_EQ(rel.kind, PointerRelease::Size);
        EXPECT_EQ(rel.sizeText, QString::fromUtf8(c.after)) << c.size;
    }

    // A drag with the default cursor moves the rectangle by the pointer offset without resizing,
    // and the release reports a placement.
    Rect m{1000, 2000, 1000, 400};
    ASSERT_TRUE(DragPointerRect(m, DefaultCursor, 300, -150));
    out = ReleasePointerRect(m, DefaultCursor, 400, QStringLiteral("12"));
    EXPECT_EQ(out.kind, PointerRelease::Place);
    EXPECT_EQ(out.rect, (Rect{1300, 1850, 1000, 400}));

    // A width drag that would leave a negative width is refused and leaves the rectangle
    // untouched. A height drag to exactly 0 is accepted.
    Rect n{1000, 2000, 100, 100};
    EXPECT_FALSE(DragPointerRect(n, SizeWE, -101, 0));
    EXPECT_EQ(n, (Rect{1000, 2000, 100, 100}));
    EXPECT_TRUE(DragPointerRect(n, SizeNS, 0, -100));
    EXPECT_EQ(n.height, 0);

    // A rectangle of width or height 0 at the press changes nothing.
    EXPECT_EQ(ReleasePointerRect({0, 0, 500, 300}, SizeWE, 0, QStringLiteral("12")).kind, PointerRelease::Nothing);
    EXPECT_EQ(ReleasePointerRect({0, 0, 500, 300}, SizeNS, 0, QStringLiteral("12")).kind, PointerRelease::Nothing);
    // A released rectangle of height 0 also gives Nothing, even with a press width of 400.
    EXPECT_EQ(ReleasePointerRect({0, 0, 500, 0}, SizeWE, 400, QStringLiteral("12")).kind,
              PointerRelease::Nothing);
}

// ---- Strip ------------------------------------------------------------------------------------------------

TEST(StripGeometry, CellsHitsAndFrames)
{
    // The three cases fit (strip width - 1000) / 6 rounded half to even: 12000 / 6 = 2000, 15 / 6
    // = 2.5 becomes 2, and 21 / 6 = 3.5 becomes 4.
    EXPECT_EQ(SR::CellSize(13000), 2000);
    EXPECT_EQ(SR::CellSize(1015), 2);  // 2.5 -> 2
    EXPECT_EQ(SR::CellSize(1021), 4);  // 3.5 -> 4
    // Cells are numbered from 1, six to a row, with corners inset by 100. Cell 6 is at 5 * 2000 +
    // 100, and cell 7 starts the second row. The frame of cell 8 sits 70 inside its cell, at 2000
    // + 70.
    EXPECT_EQ(SR::CellCorner(1, 2000), QPointF(100, 100));
    EXPECT_EQ(SR::CellCorner(6, 2000), QPointF(10100, 100));
    EXPECT_EQ(SR::CellCorner(7, 2000), QPointF(100, 2100));
    EXPECT_EQ(SR::FrameCorner(8, 2000), QPointF(2070, 2070));
    // HitIndex returns the 1-based cell under the point. A point past the sixth column (x 12000),
    // at a negative x, or with a cell size of 0 hits nothing and gives 0.
    const struct { double x, y; long index; } hits[] = {
        {0, 0, 1}, {1999, 1999, 1}, {2000, 0, 2}, {11999, 0, 6}, {0, 2000, 7}, {2070, 2070, 8},
        {12000, 0, 0}, {-1, 5, 0},
    };
    for (const auto &c : hits)
        EXPECT_EQ(SR::HitIndex(c.x, c.y, 2000), c.index) << c.x << "," << c.y;
    EXPECT_EQ(SR::HitIndex(100, 100, 0), 0);
}

// Each move starts from the frame corner of a cell. A target with y under 1 lies above the strip
// and counts as no cell. Left and Right wrap across row ends (6 to 7 and back), while Up and Down
// step six cells.
TEST(StripGeometry, ArrowKeysCrossRowEnds)
{
    const long c = 2000;
    auto frameOf = [&](long k) { return SR::FrameCorner(k, c); };
    auto keyTo = [&](SR::Key key, long from) {
        const QPointF f = frameOf(from);
        const QPointF p = SR::KeyTarget(key, f.x(), f.y(), c);
        return p.y() < 1 ? 0 : SR::HitIndex(p.x(), p.y(), c);
    };
    EXPECT_EQ(keyTo(SR::Key::Right, 1), 2);
    EXPECT_EQ(keyTo(SR::Key::Right, 6), 7);
    EXPECT_EQ(keyTo(SR::Key::Left, 7), 6);
    EXPECT_EQ(keyTo(SR::Key::Left, 8), 7);
    EXPECT_EQ(keyTo(SR::Key::Left, 1), 0); // wide cells: the release above the strip is ignored
    EXPECT_EQ(keyTo(SR::Key::Up, 9), 3);
    EXPECT_EQ(keyTo(SR::Key::Down, 3), 9);
    EXPECT_EQ(keyTo(SR::Key::Up, 2), 0);
}

TEST(StripGeometry, ScrollingKeepsTheFrameInViewAndDragStaysBelowMax)
{
    // With a 7000-high view and 2000-high cells, a frame in the fourth row needs one row of
    // scroll. A frame in the second row needs none. A first-row frame while scrolled to 1 brings
    // the value back to 0.
    EXPECT_EQ(SR::KeepInView(70 + 3 * 2000, 2000, 7000, 0), 1);
    EXPECT_EQ(SR::KeepInView(70 + 1 * 2000, 2000, 7000, 0), 0);
    EXPECT_EQ(SR::KeepInView(70, 2000, 7000, 1), 0);
    EXPECT_EQ(SR::KeepInView(70, 2000, 7000, 0), 0);

    // -1 means keep the current scroll value. A 100 move down from 1000 adds one row (3 to 4) and
    // a 100 move up removes one. A move of 66 is under 2000 / 30, about 66.7, so it is ignored.
    // The new value must stay between 0 and below the maximum of 10.
    EXPECT_EQ(SR::DragScrollValue(1100, 1000, 2000, 200, 3, 10), 4);
    EXPECT_EQ(SR::DragScrollValue(900, 1000, 2000, 200, 3, 10), 2);
    EXPECT_EQ(SR::DragScrollValue(1066, 1000, 2000, 200, 3, 10), -1); // under a thirtieth of a cell
    EXPECT_EQ(SR::DragScrollValue(1100, 1000, 2000, 119, 3, 10), -1); // too soon
    EXPECT_EQ(SR::DragScrollValue(1100, 1000, 2000, 200, 9, 10), -1); // never Max
    EXPECT_EQ(SR::DragScrollValue(900, 1000, 2000, 200, 0, 10), -1);
}

// Script lines end in CRLF, the separator that ParseMenuList, pagesOf and the expected scripts all
// rely on.
const QString CRLF = QStringLiteral("\r\n");

// Script and positions the way a strip run lists them: one position just after each page line.
struct Show {
    QString script;
    QList<qint64> positions;
    explicit Show(const QStringList &lines, const QStringList &pages)
    {
        for (const QString &l : lines) {
            script += l + CRLF;
            // The recorded position is the script length after this page's CRLF, plus one. That is
            // the 1-based offset of the first character after the page line.
            if (pages.contains(l))
                positions.append(script.size() + 1);
        }
    }
};

// Lists the page lines, those ending in .jpg or starting with ':', in script order, so that tests
// can compare page order after a move.
QStringList pagesOf(const QString &script)
{
    QStringList out;
    for (const QString &l : script.split(CRLF))
        if (l.endsWith(QLatin1String(".jpg")) || l.startsWith(u':'))
            out << l;
    return out;
}

// A page's block is its line plus the lines after it up to the next page, so "$delay=5" travels
// with a.jpg. Lines before the first page stay in place. Moving to the same place, or to the
// missing entry 4, changes nothing, and the script length never changes.
TEST(StripMove, BlocksTravelWithTheirPage)
{
    const QStringList lines = {"$fade=2", "a.jpg", "$delay=5", "b.jpg", "c.jpg", "$music=x.mid", "' note"};
    const QStringList pages = {"a.jpg", "b.jpg", "c.jpg"};
    const struct { long s, t; QStringList order; QString tail; } cases[] = {
        {2, 3, {"a.jpg", "c.jpg", "b.jpg"}, "b.jpg\r\n"},
        {3, 2, {"a.jpg", "c.jpg", "b.jpg"}, "b.jpg\r\n"},
        {1, 2, {"b.jpg", "a.jpg", "c.jpg"}, "' note\r\n"},
        {3, 1, {"c.jpg", "a.jpg", "b.jpg"}, "b.jpg\r\n"}, // the last page carries the script's end
        {2, 2, {"a.jpg", "b.jpg", "c.jpg"}, "' note\r\n"},
        {2, 4, {"a.jpg", "b.jpg", "c.jpg"}, "' note\r\n"},
    };
    for (const auto &c : cases) {
        Show show(lines, pages);
        const QString before = show.script;
        const bool moved = SR::MoveEntry(show.script, show.positions, c.s, c.t);
        EXPECT_EQ(moved, show.script != before);
        EXPECT_EQ(pagesOf(show.script), c.order) << c.s << "->" << c.t;
        EXPECT_TRUE(show.script.endsWith(c.tail)) << show.script.toStdString();
        EXPECT_EQ(show.script.size(), before.size());
        EXPECT_TRUE(show.script.startsWith(QStringLiteral("$fade=2\r\n")));
    }
    // Moving page 3 to place 1 puts c.jpg together with "$music=x.mid" and the note in front of
    // a.jpg. "$fade=2" stays ahead of everything.
    Show one(lines, pages);
    SR::MoveEntry(one.script, one.positions, 3, 1);
    EXPECT_EQ(one.script, QStringLiteral("$fade=2\r\nc.jpg\r\n$music=x.mid\r\n' note\r\na.jpg\r\n$delay=5\r\nb.jpg\r\n"));
}

// The title line is entry 1 and each of the 12 pages is its own entry, so there are 13 positions.
TEST(StripMove, UpMovesSixPlacesAndTitleStaysFirst)
{
    QStringList lines = {"::My title"};
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("p%1.jpg").arg(i);
    Show show(lines, lines);
    ASSERT_EQ(show.positions.size(), 13);
    // Entry 14 does not exist, so Ctrl+Down on the last row does nothing.
    EXPECT_FALSE(SR::MoveEntry(show.script, show.positions, 13, 19));
    // Entry 8 (p7.jpg) moves up six places to place 2, right after the title. The pages it jumps
    // over each shift down by one.
    ASSERT_TRUE(SR::MoveEntry(show.script, show.positions, 8, 2));
    EXPECT_EQ(pagesOf(show.script).mid(1, 8),
              QStringList({"p7.jpg", "p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "p6.jpg", "p8.jpg"}));
    Show titled(lines, lines);
    const QString before = titled.script;
    // Moving entry 7 to place 1 would put it ahead of the title, so the move is refused and the
    // script stays as it was.
    EXPECT_FALSE(SR::MoveEntry(titled.script, titled.positions, 7, 1));
    EXPECT_EQ(titled.script, before);
}

// Offsets count from 1, so the block from 3 up to 5 in "AAbbCC" is "bb". A start of 0, a target of
// 0, a target past the end, or an empty script is refused.
TEST(StripMove, MoveScriptBlockBounds)
{
    QString s = QStringLiteral("AAbbCC");
    EXPECT_FALSE(SR::MoveScriptBlock(s, 0, 3, 1, 2));
    EXPECT_FALSE(SR::MoveScriptBlock(s, 3, 5, 0, 2));
    EXPECT_FALSE(SR::MoveScriptBlock(s, 3, 5, 99, 2));
    EXPECT_TRUE(SR::MoveScriptBlock(s, 3, 5, 1, 3));
    EXPECT_EQ(s, QStringLiteral("bbAACC"));
    s = QStringLiteral("AAbbCC");
    EXPECT_TRUE(SR::MoveScriptBlock(s, 1, 3, 5, 0)); // open end: to the end of the script
    EXPECT_EQ(s, QStringLiteral("bbCCAA"));
    s = QStringLiteral("AAbbCC");
    // A block end of -1 runs to the end of the script: "CC" moves to place 3, ahead of "bb".
    EXPECT_TRUE(SR::MoveScriptBlock(s, 5, -1, 3, 5));
    EXPECT_EQ(s, QStringLiteral("AACCbb"));
    QString empty;
    EXPECT_FALSE(SR::MoveScriptBlock(empty, 1, 2, 1, 2));
}

// EntryLine returns the whole script line of a 1-based entry, including its brace options, and an
// empty string for entry 0 or any entry past the last.
TEST(StripEntries, LinesPathsAndClipboardTexts)
{
    Show show({"::Title", "\\Pics\\a.jpg {$back=1}", "b.jpg", "last.jpg"}, {"::Title", "\\Pics\\a.jpg {$back=1}", "b.jpg", "last.jpg"});
    EXPECT_EQ(SR::EntryLine(show.script, show.positions, 1), QStringLiteral("::Title"));
    EXPECT_EQ(SR::EntryLine(show.script, show.positions, 2), QStringLiteral("\\Pics\\a.jpg {$back=1}"));
    EXPECT_EQ(SR::EntryLine(show.script, show.positions, 4), QStringLiteral("last.jpg"));
    EXPECT_EQ(SR::EntryLine(show.script, show.positions, 5), QString());
    EXPECT_EQ(SR::EntryLine(show.script, show.positions, 0), QString());
    EXPECT_EQ(SR::EntryLineStart(QStringLiteral("no line end"), 12), 0);
    // Positions are split on '|'. A field that is not a number reads as 0, and the empty field
    // after a trailing '|' is dropped. A lone value with no '|' gives an empty list.
    EXPECT_EQ(SR::ParsePositions(QStringLiteral("10|25|x|")), QList<qint64>({10, 25, 0}));
    EXPECT_TRUE(SR::ParsePositions(QStringLiteral("12")).isEmpty());

    // EntryPath drops the trailing brace options, turns backslashes into slashes and joins the
    // result to the show folder. A path starting with a double backslash is returned as written.
    EXPECT_EQ(SR::EntryPath(QStringLiteral("\\Pics\\a.jpg {$back=1}"), QStringLiteral("/s")),
              QStringLiteral("/s/Pics/a.jpg"));
    EXPECT_EQ(SR::EntryPath(QStringLiteral("\\\\srv\\a.jpg"), QStringLiteral("/s")), QStringLiteral("\\\\srv\\a.jpg"));
    EXPECT_EQ(SR::ShortFileName(QStringLiteral("/s/Pics/a.jpg")), QStringLiteral("\\a.jpg"));
    EXPECT_EQ(SR::ShortFileName(QStringLiteral("\\a.jpg")), QStringLiteral("\\a.jpg"));
    EXPECT_EQ(SR::ShortFileName(QStringLiteral("c\\a.jpg")), QStringLiteral("c\\a.jpg"));
    // A list that is empty or only one character long is replaced by the new item. A longer list
    // gets CRLF and the item appended.
    EXPECT_EQ(SR::AddToList(QString(), QStringLiteral("p")), QStringLiteral("p"));
    EXPECT_EQ(SR::AddToList(QStringLiteral("x"), QStringLiteral("p")), QStringLiteral("p"));
    EXPECT_EQ(SR::AddToList(QStringLiteral("xy"), QStringLiteral("p")), QStringLiteral("xy\r\np"));
    // The notes "four" leave the script unchanged, while "notes" append a blank line, a "$Notes"
    // header and the text. A script that already ends in CRLF does not get a second one.
    EXPECT_EQ(SR::ScriptWithNotes(QStringLiteral("a.jpg"), QStringLiteral("four")), QStringLiteral("a.jpg"));
    EXPECT_EQ(SR::ScriptWithNotes(QStringLiteral("a.jpg"), QStringLiteral("notes")),
              QStringLiteral("a.jpg\r\n\r\n$Notes\r\nnotes"));
    EXPECT_EQ(SR::ScriptWithNotes(QStringLiteral("a.jpg\r\n"), QStringLiteral("notes")),
              QStringLiteral("a.jpg\r\n\r\n$Notes\r\nnotes"));
}

// There are 20000 pages, each followed by a delay line, so each page block is two lines long.
// Every one of the 200 moves shifts entry 19999 six places up over 40000 lines.
TEST(StripMove, HugeScriptMovesQuickly)
{
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("pic%1.jpg").arg(i) << QStringLiteral("$delay=%1").arg(i);
    QStringList pages;
    for (const QString &l : lines)
        if (l.endsWith(QLatin1String(".jpg")))
            pages << l;
    Show show(lines, pages);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(SR::MoveEntry(show.script, show.positions, 19999, 19993));
    // A guard against moves that walk the script quadratically (minutes for these 200), not a speed figure: a
    // sanitizer build on a loaded machine takes several times what a plain one does.
    EXPECT_LT(t.elapsed(), 30000);
}

} // namespace
