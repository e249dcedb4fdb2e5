// Panning a picture larger than the window: the panned area, the steps of each job, and the page renderer
// painting only what the window shows as the area moves.
#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/render/PageRenderer.h"
#include "viewer/render/Panning.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

TEST(Panning, TheAreaToPan)
{
    PanInput in;
    in.picWidth = 20000;
    in.picHeight = 15000;
    in.innerWidth = 9600;
    in.innerHeight = 6750;
    PanPlan plan = PlanMovePicture(in);
    EXPECT_TRUE(plan.repaint);
    EXPECT_DOUBLE_EQ(plan.view.width, 20000);
    EXPECT_DOUBLE_EQ(plan.view.scale, 1);

    // 60000 x 60000 is beyond the area limit: scaled by about 0.793.
    in.picWidth = 60000;
    in.picHeight = 60000;
    in.picLeft = 100;
    plan = PlanMovePicture(in);
    EXPECT_NEAR(plan.view.scale, 0.793, 0.001);
    EXPECT_NEAR(plan.view.width, 0.793 * 60000, 60);
    EXPECT_NEAR(plan.view.left, 79.3, 0.1);

    // Pointers beyond the picture: the area reaches the farthest one.
    in = PanInput();
    in.picLeft = 500;
    in.picTop = 200;
    in.picWidth = 20000;
    in.picHeight = 15000;
    in.hasPointers = true;
    in.pointersRight = 25500;
    in.pointersBottom = 16200;
    in.innerWidth = 9600;
    in.innerHeight = 6750;
    plan = PlanMovePicture(in);
    EXPECT_TRUE(plan.withPointers);
    EXPECT_DOUBLE_EQ(plan.view.width, 25000);
    EXPECT_DOUBLE_EQ(plan.view.height, 16000);

    // Already as large (within a twip either way), or bigger than the window: no repaint.
    in.hasPointers = false;
    in.innerWidth = 20000.5;
    in.innerHeight = 3000;
    EXPECT_FALSE(PlanMovePicture(in).repaint);
    in.innerWidth = 9600;
    in.big = true;
    EXPECT_FALSE(PlanMovePicture(in).repaint);
}

TEST(Panning, StepsOfEachJob)
{
    struct Case {
        const char *job;
        PanView view;
        bool stop, again;
        double left, top;
        int interval;
    } cases[] = {
        {"1", {0, 0, 20000, 9000, 1}, false, false, -960, 0, 1300},
        {"1", {-10000, 0, 20000, 9000, 1}, true, true, -10400, 0, 1300},  // placed at the right edge, 400 on
        {"1", {-10350, 0, 20000, 9000, 1}, true, false, -10400, 0, 1300}, // 50 on: the pan ends
        {"2", {-5000, 0, 20000, 9000, 1}, false, false, -4040, 0, 1300},
        {"2", {-500, 0, 20000, 9000, 1}, true, true, 0, 0, 1300},
        {"2", {-50, 0, 20000, 9000, 1}, true, false, 0, 0, 1300},
        {"3", {0, 0, 9000, 20000, 1}, false, false, 0, -960, 1300},
        {"3", {0, -13000, 9000, 20000, 1}, true, true, 0, -13250, 1300},
        {"4", {0, -13000, 9000, 20000, 1}, false, false, 0, -7000, 3500}, // half the screen height
        {"4", {0, -3000, 9000, 20000, 1}, true, true, 0, 0, 3500},
        {"9", {0, 0, 9000, 20000, 1}, true, false, 0, 0, 1300},
    };
    for (const Case &c : cases) {
        const PanTickResult r = PanTick(QString::fromLatin1(c.job), c.view, 9600, 6750, 960, 1, 12000);
        SCOPED_TRACE(std::string(c.job) + " at " + std::to_string(c.view.left) + "," + std::to_string(c.view.top));
        EXPECT_EQ(r.stop, c.stop);
        EXPECT_EQ(r.again, c.again);
        EXPECT_DOUBLE_EQ(r.left, c.left);
        EXPECT_DOUBLE_EQ(r.top, c.top);
        EXPECT_EQ(r.interval, c.interval);
    }
    // The pan factor of a "$SCROLL" line scales the step.
    EXPECT_DOUBLE_EQ(PanTick(QStringLiteral("1"), {0, 0, 20000, 9000, 1}, 9600, 6750, 960, 2.5, 12000).left, -2400);
}

namespace {

struct PanFixture : ::testing::Test {
    void SetUp() override
    {
        window.resize(640, 450);
        pic = new forms::PictureBox(&window);
        pic->setGeometry(0, 0, 640, 450);
        window.show();
        renderer = std::make_unique<PageRenderer>(s, *pic);
        renderer->onMoveDone = [this] { ++done; };
        // 2000 x 600 pixels: red on the left half, blue on the right.
        QImage picture(2000, 600, QImage::Format_RGB32);
        picture.fill(Qt::red);
        for (int y = 0; y < 600; ++y)
            for (int x = 1000; x < 2000; ++x)
                picture.setPixelColor(x, y, Qt::blue);
        s.ImgPicture = picture;
        s.CurLine = QStringLiteral("/shows/Wide.jpg");
        s.PicWidth = 30000;
        s.PicHeight = 9000;
        s.PicBoxWidth = 9600;
        s.PicBoxHeight = 6750;
        s.ScrollStep = 3000;
    }
    QColor px(int x, int y) const { return pic->Image().pixelColor(x, y); }
    ViewerState s;
    QWidget window;
    forms::PictureBox *pic = nullptr;
    std::unique_ptr<PageRenderer> renderer;
    int done = 0;
};

} // namespace

TEST_F(PanFixture, TheViewTravelsToTheRightEdgeAndStops)
{
    renderer->MovePicture(1);
    EXPECT_EQ(s.tmr2.Tag(), QStringLiteral("1"));
    EXPECT_EQ(s.tmr2.Interval(), 1700);
    EXPECT_TRUE(s.tmr2.Enabled());
    EXPECT_DOUBLE_EQ(s.PanWidth, 30000);
    EXPECT_EQ(px(600, 200), QColor(255, 0, 0));
    EXPECT_EQ(pic->Image().size(), QSize(640, 450)); // no image beyond the window

    int ticks = 0;
    while (!renderer->PanStep() && ++ticks < 100) {
    }
    EXPECT_LT(ticks, 100);
    EXPECT_DOUBLE_EQ(s.PanLeft, 9600 - 30000);
    EXPECT_FALSE(s.tmr2.Enabled());
    EXPECT_EQ(px(10, 200), QColor(0, 0, 255));
    EXPECT_EQ(px(630, 200), QColor(0, 0, 255));
    EXPECT_EQ(pic->Image().size(), QSize(640, 450));

    // And back to the left edge.
    renderer->MovePicture(2);
    ticks = 0;
    while (!renderer->PanStep() && ++ticks < 100) {
    }
    EXPECT_DOUBLE_EQ(s.PanLeft, 0);
    EXPECT_EQ(px(10, 200), QColor(255, 0, 0));
}

TEST_F(PanFixture, NothingToPanLetsTheShowGoOn)
{
    s.PictureOff = true;
    s.tmr2.setEnabled(true);
    renderer->MovePicture(1);
    EXPECT_FALSE(s.tmr2.Enabled());
    EXPECT_EQ(done, 1);
    s.PictureOff = false;
    s.CurLine.clear();
    renderer->MovePicture(3);
    EXPECT_EQ(done, 2);
    // A tick with no panned area for the page ends at once.
    s.tmr2.setTag(QStringLiteral("1"));
    s.tmr2.setEnabled(true);
    EXPECT_TRUE(renderer->PanStep());
    EXPECT_FALSE(s.tmr2.Enabled());
}
