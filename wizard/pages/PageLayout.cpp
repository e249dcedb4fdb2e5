/*
 * Turns how far a page's controls reached into window, button-row and scroll-bar positions in
 * twips. The window height is capped at the screen height less 1400 twips, and whatever reaches
 * past that scrolls.
 */
#include "wizard/pages/PageLayout.h"

#include <algorithm>
#include <cmath>

namespace orvane::pages {

namespace {
int Whole(double v)
{
    return int(std::nearbyint(v)); // halves to the even neighbour
}
} // namespace

PageLayout LayOutPage(double pageRight, double pageBottom, double screenHeightTwips)
{
    PageLayout l;
    const double maxPageHeight = screenHeightTwips - 1400;
    // The page is at least 6500 twips wide, so comboLeft is never below 1500.
    double right = std::max(pageRight + 200, 6500.0);
    l.windowWidth = Whole(right + 350);
    double rowTop = pageBottom;
    if (pageBottom <= maxPageHeight) {
        l.windowHeight = Whole(pageBottom + 850);
        // Without a scroll bar, the page area also takes the 220 twips the bar would stand in.
        right += 220;
    } else {
        l.windowHeight = Whole(maxPageHeight + 850);
        rowTop = l.windowHeight - 850;
        l.scrollVisible = true;
    }
    l.pageRight = Whole(right);
    l.buttonRowTop = Whole(rowTop);
    l.buttonTop = Whole(rowTop + 70);
    l.nextLeft = Whole(right - 1200);
    l.prevLeft = Whole(right - 2300);
    l.comboLeft = Whole(right - 5000);
    l.helpLeft = Whole(right - 245);
    l.picHeight = l.windowHeight - 940;
    l.scrollHeight = l.picHeight - 30;
    l.scrollLeft = l.pageRight + 10;
    // Example: a screen of 11520 and a pageBottom of 12000 give maxPageHeight 10120, range 2380
    // and n 20, so scrollMax 2380, scrollLarge 119 and scrollSmall 238.
    const double range = std::max(pageBottom + 500 - maxPageHeight, 500.0);
    const double n = range < 1000 ? 10 : 20;
    l.scrollMax = Whole(range);
    l.scrollLarge = Whole(range / n);
    l.scrollSmall = Whole(range / n * 2);
    return l;
}

} // namespace orvane::pages
