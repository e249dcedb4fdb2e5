// The size of a completed page, its button row and scroll bar, in twips.
#include "wizard/pages/PageLayout.h"

#include <gtest/gtest.h>

namespace p = orvane::pages;

namespace {

TEST(PageLayout, PageThatFitsTheScreen)
{
    // Controls reaching right 1000 and bottom 3110 on a screen 9000 twips high.
    const p::PageLayout l = p::LayOutPage(1000, 3110, 9000);
    EXPECT_EQ(l.windowWidth, 6850);
    EXPECT_EQ(l.windowHeight, 3960);
    EXPECT_EQ(l.nextLeft, 5520);
    EXPECT_EQ(l.prevLeft, 4420);
    EXPECT_EQ(l.comboLeft, 1720);
    EXPECT_EQ(l.buttonTop, 3180);
    EXPECT_EQ(l.helpLeft, 6475);
    EXPECT_EQ(l.helpTop, 70);
    EXPECT_FALSE(l.scrollVisible);
    EXPECT_EQ(l.pageRight, 6720);
    EXPECT_EQ(l.picHeight, 3960 - 940);
}

TEST(PageLayout, TallPageScrolls)
{
    const p::PageLayout l = p::LayOutPage(1000, 12000, 9000);
    EXPECT_EQ(l.windowHeight, 8450);
    EXPECT_EQ(l.buttonTop, 7670);
    EXPECT_TRUE(l.scrollVisible);
    EXPECT_EQ(l.scrollMax, 4900);
    EXPECT_EQ(l.scrollLarge, 245);
    EXPECT_EQ(l.scrollSmall, 490);
    EXPECT_EQ(l.pageRight, 6500); // no room kept for a hidden scroll bar
    EXPECT_EQ(l.scrollLeft, 6510);
    EXPECT_EQ(l.nextLeft, 5300);
}

TEST(PageLayout, WideAndShortPages)
{
    const p::PageLayout wide = p::LayOutPage(9000, 500, 9000);
    EXPECT_EQ(wide.windowWidth, 9550);
    EXPECT_EQ(wide.nextLeft, 9420 - 1200);
    // A small scroll range: at least 500, in tenths.
    const p::PageLayout small = p::LayOutPage(0, 7700, 9000);
    EXPECT_EQ(small.scrollMax, 600);
    EXPECT_EQ(small.scrollLarge, 60);
    EXPECT_EQ(small.scrollSmall, 120);
}

} // namespace
