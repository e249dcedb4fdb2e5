// Page-change effects: the choice of the effect, the geometry of each effect's frames, and playing them on
// the screen image of the page box with the window served during the pauses.
#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/PointerDrawing.h"
#include "viewer/render/RenderMath.h"
#include "viewer/render/Transition.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

// NextFade maps the previous effect number and the menu tag to the next effect. In these rows tags
// 1 to 4 give 1, 6, 8 and 9, tag 0 goes from 0 to 1, and tags 5 and 7 give 1 after 10 and 10 after
// 9. An empty or non-numeric tag throws RenderFault.
TEST(Transition, EffectChoice)
{
    struct Case {
        int fadeNo;
        const char *tag;
        int next;
    } cases[] = {{10, "5", 1}, {3, "2", 6}, {0, "1", 1}, {9, "7", 10}, {5, "3", 8}, {5, "4", 9}, {0, "0", 1}};
    for (const Case &c : cases)
        EXPECT_EQ(NextFade(c.fadeNo, QString::fromLatin1(c.tag)), c.next) << c.fadeNo << " " << c.tag;
    EXPECT_THROW(NextFade(1, QString()), RenderFault);
    EXPECT_THROW(NextFade(1, QStringLiteral("Circled!")), RenderFault);
    // Effects 7 and 8 draw sheet List.jpg, effect 10 draws List1.jpg, and effect 1 uses no sheet.
    EXPECT_EQ(SheetOf(7), QStringLiteral("List.jpg"));
    EXPECT_EQ(SheetOf(8), QStringLiteral("List.jpg"));
    EXPECT_EQ(SheetOf(10), QStringLiteral("List1.jpg"));
    EXPECT_TRUE(SheetOf(1).isEmpty());
}

TEST(Transition, BarsCloseOverThePage)
{
    // Effect 1 on a 14400 x 10000 area draws 20 bars placed 14400 / 20 = 720 apart. i runs from 1
    // to 238 in steps of 3, giving 80 frames, and the last bar's width is 3 × 238 = 714, just
    // short of the 720 gap.
    const QList<FadeFrame> f = FadeFrames(1, {14400, 10000, 0, {}});
    ASSERT_EQ(f.size(), 80); // i = 1, 4, ..., 238
    for (const FadeFrame &frame : f) {
        ASSERT_EQ(frame.ops.size(), 20);
        EXPECT_EQ(frame.pause, 3);
    }
    const FadeOp last = f.last().ops.last();
    EXPECT_EQ(last.kind, FadeOp::Box);
    EXPECT_DOUBLE_EQ(last.x, 19 * 720);
    EXPECT_DOUBLE_EQ(last.dx, 714);
    EXPECT_DOUBLE_EQ(last.dy, 10000);
    EXPECT_EQ(last.colour, 0u);
    // Effect 4 alternates black and dark red.
    const QList<FadeFrame> g = FadeFrames(4, {14400, 10000, 0, {}});
    EXPECT_EQ(g.first().ops[0].colour, 0u);
    EXPECT_EQ(g.first().ops[1].colour, forms::RGB(128, 64, 64));
    EXPECT_EQ(g.first().ops[2].colour, 0u);
}

TEST(Transition, DiagonalsAndTheirPauses)
{
    // Effects 2 and 3 draw diagonal lines, 60 per frame over 204 frames, with frame k standing for
    // i = 1 + 3k. Effect 2's first line starts at the bottom (y 10000) and rises the full height.
    const QList<FadeFrame> up = FadeFrames(2, {14400, 10000, 0, {}}); // s = 610
    ASSERT_EQ(up.size(), 204);
    EXPECT_EQ(up.first().ops.size(), 60);
    const FadeOp first = up.first().ops.first();
    EXPECT_DOUBLE_EQ(first.x, 2 - 10000);
    EXPECT_DOUBLE_EQ(first.y, 10000);
    EXPECT_DOUBLE_EQ(first.dy, -10000);
    // Effect 2 pauses 1 ms per frame through i = 259 and 0 from 262 onward.
    EXPECT_EQ(up[86].pause, 1); // i = 259
    EXPECT_EQ(up[87].pause, 0); // i = 262
    // Effect 3's lines start at the top and fall, and it stops pausing earlier, after i = 157.
    const QList<FadeFrame> down = FadeFrames(3, {14400, 10000, 0, {}});
    EXPECT_DOUBLE_EQ(down.first().ops.first().y, 0);
    EXPECT_DOUBLE_EQ(down.first().ops.first().dy, 10000);
    EXPECT_EQ(down[52].pause, 1); // i = 157
    EXPECT_EQ(down[53].pause, 0); // i = 160: no more pauses
    const QList<FadeFrame> alt = FadeFrames(5, {14400, 10000, 0, {}});
    EXPECT_EQ(alt.first().ops[0].colour, 0u);
    EXPECT_EQ(alt.first().ops[3].colour, forms::RGB(128, 64, 64)); // next band
}

TEST(Transition, SheetsFromCornersSidesAndTheFramedSheet)
{
    // Effect 8 opens sheets from the corners, each step adding 345 twips of width: 6900 at i = 20.
    // At i = 21 it would be 7245, so it is held at half the width, 7200, with the mirrored op
    // reaching the other way.
    const QList<FadeFrame> corners = FadeFrames(8, {14400, 10000, 0, {}});
    ASSERT_EQ(corners.size(), 26);
    EXPECT_DOUBLE_EQ(corners[16].ops[0].dx, 6900); // i = 20
    EXPECT_DOUBLE_EQ(corners[17].ops[0].dx, 7200); // i = 21: capped at half the width
    EXPECT_DOUBLE_EQ(corners[17].ops[1].dx, -7200);
    // The last frame's height runs 5 twips past the area's 10000.
    EXPECT_DOUBLE_EQ(corners.last().ops[0].dy, 10005);
    EXPECT_EQ(corners.first().pause, 78);
    EXPECT_EQ(corners.last().pause, 3);

    // Effect 10 has 18 frames of 4 ops. At the end the first op starts at the middle, 14400 -
    // 7200.
    const QList<FadeFrame> sides = FadeFrames(10, {14400, 10000, 0, {}});
    ASSERT_EQ(sides.size(), 18);
    EXPECT_EQ(sides.first().ops.size(), 4);
    EXPECT_DOUBLE_EQ(sides.last().ops[0].x, 14400 - 7200);
    EXPECT_DOUBLE_EQ(sides.last().ops[2].dx, 3 * 360);

    // In effect 7, bars in palette colour 4 grow to 12600, and the one frame that draws the border
    // holds for 900 ms. The last Sheet op sits 2000 in from each edge: 14400 - 2 × 2000 = 10400
    // wide and 10000 - 2 × 2000 = 6000 high.
    const QList<FadeFrame> framed = FadeFrames(7, {14400, 10000, 0, {}});
    double longestBar = 0;
    FadeOp finalSheet;
    int borders = 0;
    for (const FadeFrame &f : framed)
        for (const FadeOp &o : f.ops) {
            if (o.kind == FadeOp::Box && o.colour == PaletteColor(4))
                longestBar = std::max(longestBar, std::abs(o.dx));
            if (o.kind == FadeOp::Sheet)
                finalSheet = o;
            if (o.kind == FadeOp::Border) {
                ++borders;
                EXPECT_EQ(f.pause, 900);
            }
        }
    EXPECT_DOUBLE_EQ(longestBar, 12600);
    EXPECT_EQ(borders, 1);
    EXPECT_DOUBLE_EQ(finalSheet.x, 2000);
    EXPECT_DOUBLE_EQ(finalSheet.y, 2000);
    EXPECT_DOUBLE_EQ(finalSheet.dx, 10400);
    EXPECT_DOUBLE_EQ(finalSheet.dy, 6000);
}

TEST(Transition, FrameAndSlideAccelerates)
{
    // Effect 6, with 300 given as the starting left, puts a Frame op first and an Arrange op last.
    // Between them MoveLeft ops have x growing every frame, pauses of 100 then 95, and at least 5
    // until the last MoveLeft frame.
    const QList<FadeFrame> f = FadeFrames(6, {14400, 10000, 300, {}});
    ASSERT_GE(f.size(), 3);
    EXPECT_EQ(f.first().ops.first().kind, FadeOp::Frame);
    EXPECT_EQ(f.last().ops.first().kind, FadeOp::Arrange);
    EXPECT_EQ(f[1].pause, 100);
    EXPECT_EQ(f[2].pause, 95);
    double left = 300;
    for (int i = 1; i + 1 < f.size(); ++i) {
        ASSERT_EQ(f[i].ops.first().kind, FadeOp::MoveLeft);
        EXPECT_GT(f[i].ops.first().x, left);
        left = f[i].ops.first().x;
        EXPECT_GE(f[i].pause, i + 2 < f.size() ? 5 : 0);
    }
    EXPECT_GT(left, 14400); // the slide ends once the box has left its width behind
}

namespace {

struct FadeFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The box is 640 x 450 pixels, or 9600 x 6750 twips, white with a blue box over the whole
        // area, inside a 10500 x 7500 window.
        window.resize(700, 500);
        pic = new forms::PictureBox(&window);
        pic->setGeometry(0, 0, 640, 450);
        pic->setBackColor(forms::RGB(255, 255, 255));
        pic->Cls();
        pic->Line(0, 0, 9600, 6750, forms::RGB(0, 0, 255), true, true);
        window.show();
        p.pic = pic;
        p.programFolder = dir.path();
        p.windowWidth = 10500;
        p.windowHeight = 7500;
        // PicBoxWidth equals the box width; NoEffectCases shows that a width of 9000 plays
        // nothing.
        s.PicBoxWidth = 9600;
        // A ticked menu with tag 1 picks bars, and PagePainted must be true for anything to play.
        s.PagePainted = true;
        s.mnuFade.Checked = true;
        s.mnuFade.Tag = QStringLiteral("1");
    }
    // Pauses are recorded instead of waited, so a run takes no time and the number of pauses is
    // the number of frames.
    void play() { FadePage(s, p, [this](int ms) { pauses << ms; }); }
    QTemporaryDir dir;
    QWidget window;
    forms::PictureBox *pic = nullptr;
    ViewerState s;
    PageSurfaces p;
    QList<int> pauses;
};

} // namespace

TEST_F(FadeFixture, BarsDrawOnTheScreenOnly)
{
    // The effect draws on the screen image only. The stored image stays the same, and afterwards
    // PagePainted and FadeRunning are false and AutoRedraw is on again.
    const QImage stored = pic->Image();
    play();
    EXPECT_EQ(pauses.size(), 160 / 3 + 1 - 0); // s = 480, n = 160: i = 1 .. 160 step 3
    EXPECT_EQ(pic->Image(), stored);            // the page image is untouched
    EXPECT_FALSE(s.PagePainted);
    EXPECT_FALSE(s.FadeRunning);
    EXPECT_TRUE(pic->AutoRedraw());
    EXPECT_EQ(s.FadeNo, 1);
    // Played once per painted page.
    pauses.clear();
    play();
    EXPECT_TRUE(pauses.isEmpty());
}

// These cases play nothing. An empty tag still counts FadeNo and clears PagePainted, a page width
// other than the box's plays nothing, strip mode leaves PagePainted set, and an unticked menu
// clears it.
TEST_F(FadeFixture, NoEffectCases)
{
    s.mnuFade.Tag.clear(); // ticked with an empty Tag: counted, nothing played
    play();
    EXPECT_TRUE(pauses.isEmpty());
    EXPECT_EQ(s.FadeNo, 1);
    EXPECT_FALSE(s.PagePainted);
    EXPECT_TRUE(pic->AutoRedraw());

    s.PagePainted = true;
    s.mnuFade.Tag = QStringLiteral("1");
    s.PicBoxWidth = 9000; // stretched page area
    play();
    EXPECT_TRUE(pauses.isEmpty());
    EXPECT_EQ(s.FadeNo, 1);

    s.PagePainted = true;
    s.PicBoxWidth = 9600;
    s.StripMode = true;
    play();
    EXPECT_TRUE(s.PagePainted);

    s.StripMode = false;
    s.mnuFade.Checked = false;
    play();
    EXPECT_FALSE(s.PagePainted);
    EXPECT_TRUE(pauses.isEmpty());
}

TEST_F(FadeFixture, MissingSheetEndsTheEffect)
{
    // Tag 3 picks effect 8, whose List.jpg is looked for under programFolder/BackGrnd/Baget.
    // Without it no frame plays and the state is put back.
    s.mnuFade.Tag = QStringLiteral("3");
    play();
    EXPECT_EQ(s.FadeNo, 8);
    EXPECT_TRUE(pauses.isEmpty());
    EXPECT_FALSE(s.FadeRunning);
    EXPECT_TRUE(pic->AutoRedraw());

    // With the sheet in place the corners close with it.
    QDir().mkpath(dir.path() + QStringLiteral("/BackGrnd/Baget"));
    QImage sheet(30, 20, QImage::Format_RGB32);
    sheet.fill(Qt::yellow);
    ASSERT_TRUE(sheet.save(dir.path() + QStringLiteral("/BackGrnd/Baget/List.jpg")));
    s.PagePainted = true;
    play();
    // With the yellow sheet present all 26 frames play, and the top edge of the screen image shows
    // yellow.
    EXPECT_EQ(pauses.size(), 26);
    const QColor top = pic->ScreenImage().pixelColor(320, 5);
    EXPECT_GT(top.red(), 200);
    EXPECT_GT(top.green(), 200);
    EXPECT_LT(top.blue(), 80);
}

TEST_F(FadeFixture, BlackAndWhiteHoldsThePage)
{
    // Tag 4 picks a single 3500 ms hold. In the stored image the grey left half turns white and
    // the blue right half turns black.
    s.mnuFade.Tag = QStringLiteral("4");
    pic->Line(0, 0, 4800, 6750, forms::RGB(200, 200, 200), true, true);
    play();
    EXPECT_EQ(pauses, QList<int>{3500});
    EXPECT_EQ(pic->Image().pixelColor(10, 10), QColor(255, 255, 255));
    EXPECT_EQ(pic->Image().pixelColor(600, 10), QColor(0, 0, 0));
}

TEST_F(FadeFixture, TicksAndClicksAreServedDuringAnEffect)
{
    // A zero-time single-shot timer and a posted mouse press wait in the event queue. With real
    // waits through TimedWait both are delivered during the effect, and the timer sees FadeRunning
    // true.
    bool sawRunning = false;
    int ticks = 0;
    QTimer tick;
    tick.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        sawRunning = s.FadeRunning;
    });
    tick.start(0);
    int clicks = 0;
    QObject::connect(pic, &forms::PictureBox::MouseDown, [&](int, int, double, double) { ++clicks; });
    QCoreApplication::postEvent(pic, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    FadePage(s, p, [](int ms) { TimedWait(ms); });
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(sawRunning);
    EXPECT_FALSE(s.FadeRunning);
}

TEST_F(FadeFixture, TheShippedSheetsAndFramePlay)
{
    p.programFolder.clear(); // the program folder's BackGrnd/Baget
    // Tag 0 after effect 9 gives 10, whose 18 frames match the count from FadeFrames for that
    // effect.
    s.mnuFade.Tag = QStringLiteral("0");
    s.FadeNo = 9; // the rotation goes on to 10: side sheets
    play();
    EXPECT_EQ(s.FadeNo, 10);
    EXPECT_EQ(pauses.size(), 18);
    EXPECT_GT(pic->ScreenImage().pixelColor(5, 200).red(), 200); // a pale sheet over the blue page

    pauses.clear();
    s.PagePainted = true;
    // Tag 2 gives effect 6. Its first pause is 100 ms, as in FrameAndSlideAccelerates, and the
    // edge pixel is read at that moment.
    s.mnuFade.Tag = QStringLiteral("2"); // frame and slide
    bool black = false;
    // windowColour is called while the effect runs; black ending false shows its last call passed
    // false.
    p.windowColour = [&](bool on) { black = on; };
    QColor edge;
    FadePage(s, p, [&](int ms) {
        if (pauses.isEmpty())
            edge = pic->ScreenImage().pixelColor(2, 200);
        pauses << ms;
    });
    EXPECT_EQ(s.FadeNo, 6);
    ASSERT_GE(pauses.size(), 2);
    EXPECT_EQ(pauses.first(), 100);
    EXPECT_GT(edge.red(), edge.blue()); // the gilt moulding along the edge while the page slides
    EXPECT_FALSE(black);                 // the window's colour is given back
    EXPECT_TRUE(pic->isVisible());
}
