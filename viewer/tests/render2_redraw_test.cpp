// Drawing the current page again: from the loaded picture, with its background and comment, or by going back
// to the last title page.
#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/Redraw.h"

#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

namespace {

// The picture box is 640 by 450 pixels at 15 twips each, and px converts twips to a pixel. The 20
// by 15 red image has logical size 300 by 225 and is drawn at (1500,1500), 3000 by 2250 twips, so
// pixel (200,200) lies inside it and pixel (6,6) outside. Each hook records its name in steps, so
// tests can check the order of calls.
struct RedrawFixture : ::testing::Test {
    void SetUp() override
    {
        pic.resize(640, 450);
        pic.setBackColor(forms::RGB(255, 255, 255));
        pic.Cls();
        p.pic = &pic;
        p.img.image = QImage(20, 15, QImage::Format_RGB32);
        p.img.image.fill(Qt::red);
        p.img.Width = 300;
        p.img.Height = 225;
        p.showPointers = [this] { steps << QStringLiteral("pointers"); };
        s.CurLine = QStringLiteral("/shows/Sea.jpg");
        s.PicLeft = 1500;
        s.PicTop = 1500;
        s.PicWidth = 3000;
        s.PicHeight = 2250;
        s.BackSpec = QString::number(forms::RGB(0, 0, 255));
        hooks.drawComment = [this] { steps << QStringLiteral("comment"); };
        hooks.focusPic = [this] { steps << QStringLiteral("focus"); };
    }
    QColor px(double x, double y) const { return pic.Image().pixelColor(int(x / 15), int(y / 15)); }
    ViewerState s;
    forms::PictureBox pic;
    PageSurfaces p;
    RedrawHooks hooks;
    QStringList steps;
};

} // namespace

TEST_F(RedrawFixture, QuickRedrawPaintsTheLoadedPicture)
{
    // The green fill shows whether the redraw clears first: with true the area outside the picture
    // keeps the green, and with false it is cleared to the white back colour.
    pic.Line(0, 0, 9600, 6750, forms::RGB(0, 255, 0), true, true);
    QuickRedraw(s, p, true); // keeps what is there
    EXPECT_EQ(px(100, 100), QColor(0, 255, 0));
    EXPECT_EQ(px(3000, 3000), QColor(255, 0, 0));
    EXPECT_EQ(steps, QStringList{QStringLiteral("pointers")});

    QuickRedraw(s, p, false);
    EXPECT_EQ(px(100, 100), QColor(255, 255, 255));
    EXPECT_EQ(px(3000, 3000), QColor(255, 0, 0));

    // A page shown without its picture repaints only the pointers.
    steps.clear();
    // With the picture off, the picture area stays white and only the pointer hook runs.
    s.PictureOff = true;
    QuickRedraw(s, p, false);
    EXPECT_EQ(px(3000, 3000), QColor(255, 255, 255));
    EXPECT_EQ(steps, QStringList{QStringLiteral("pointers")});
}

TEST_F(RedrawFixture, RedrawPageInItsOrder)
{
    s.PictComment = QStringLiteral("A comment");
    // The blue BackSpec fills the page before the picture. Pointers are drawn before the comment,
    // and focus comes last.
    RedrawPage(s, p, hooks);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("pointers"), QStringLiteral("comment"), QStringLiteral("focus")}));
    EXPECT_EQ(px(100, 100), QColor(0, 0, 255)); // the background
    EXPECT_EQ(px(3000, 3000), QColor(255, 0, 0));

    // Comments off: no comment; the print layout alone while its panel is up.
    steps.clear();
    s.ShowComments = 0;
    RedrawPage(s, p, hooks);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("pointers"), QStringLiteral("focus")}));
    steps.clear();
    // While the print layout is shown, it replaces the pointers and the comment.
    hooks.printLayoutShown = [] { return true; };
    hooks.drawPrintLayout = [this] { steps << QStringLiteral("layout"); };
    RedrawPage(s, p, hooks);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("layout"), QStringLiteral("focus")}));
}

TEST_F(RedrawFixture, WithoutAPageLineTheLastTitlePageIsShown)
{
    // An empty CurLine means there is no page line. RedrawPage then goes back to "::Second", the
    // nearest title line above \c.jpg, fires the timer once and disables it, clears the pending
    // reference and only restores focus.
    s.CurLine.clear();
    s.ShowScript = QStringLiteral("::First\r\n\\a.jpg\r\n::Second\r\n\\b.jpg\r\n\\c.jpg\r\n");
    s.ScriptPos = s.ShowScript.indexOf(QStringLiteral("\\c.jpg")) + 1;
    int ticks = 0;
    QObject::connect(&s.tmr, &forms::FormTimer::Timer, [&] { ++ticks; });
    s.tmr.setEnabled(true);
    s.PendingRefBlock = QStringLiteral("{Draw1}");
    RedrawPage(s, p, hooks);
    EXPECT_EQ(s.ScriptPos, s.ShowScript.indexOf(QStringLiteral("::Second")) + 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(s.tmr.Enabled());
    EXPECT_TRUE(s.PendingRefBlock.isEmpty());
    EXPECT_EQ(steps, QStringList{QStringLiteral("focus")});

    // The search starts 3 characters before the position: a title line just read is passed over.
    s.ScriptPos = s.ShowScript.indexOf(QStringLiteral("\\a.jpg")) + 1;
    EXPECT_TRUE(GoBackToTitlePage(s));
    EXPECT_EQ(s.ScriptPos, 1);
    // A script without title lines returns false and leaves ScriptPos as it was, also at position
    // 1.
    s.ShowScript = QStringLiteral("\\a.jpg\r\n\\b.jpg\r\n");
    s.ScriptPos = 9;
    EXPECT_FALSE(GoBackToTitlePage(s));
    EXPECT_EQ(s.ScriptPos, 9);
    s.ScriptPos = 1;
    EXPECT_FALSE(GoBackToTitlePage(s));
}
