// Where a completed page puts its window edges, button row and scroll bar, in twips, from how far its
// controls reached. Independent of the screen's DPI: only the screen height in twips enters.
#pragma once

namespace orvane::pages {

struct PageLayout {
    int windowWidth = 0;
    int windowHeight = 0;   // before the 50 twips added when the page is shown
    int pageRight = 0;      // the page area's width
    int buttonRowTop = 0;   // the separator line
    int buttonTop = 0;      // Next, Previous, Cancel and the combo box
    int nextLeft = 0, prevLeft = 0, comboLeft = 0;
    int helpLeft = 0, helpTop = 70; // inside the page area
    int picHeight = 0;
    bool scrollVisible = false;
    int scrollLeft = 0, scrollHeight = 0;
    int scrollMax = 0, scrollLarge = 0, scrollSmall = 0;
};

// pageRight and pageBottom as the page builder left them; the screen height in twips.
PageLayout LayOutPage(double pageRight, double pageBottom, double screenHeightTwips);

} // namespace orvane::pages
