// Drawing the current page again after an edit or a refresh: from the picture already loaded (QuickRedraw), or
// with its background and comment (RedrawPage), or by going back to the last title page.
#pragma once
#include <functional>

namespace viewer {
struct ViewerState;
}

namespace viewer::render {

struct PageSurfaces;

// Repaints the page from img and the rectangle of the last page drawing: picture or page-text layout, frame,
// rounded border, pointers. keepImage false clears pic first.
void QuickRedraw(ViewerState &s, PageSurfaces &p, bool keepImage);

struct RedrawHooks {
    std::function<bool()> printLayoutShown; // the photo and print panel is up
    std::function<void()> drawPrintLayout;
    std::function<void()> drawComment;      // DrawPicture with a line feed: the comment only
    std::function<void()> focusPic;
};
void RedrawPage(ViewerState &s, PageSurfaces &p, const RedrawHooks &hooks);

// The "::" title line before the current position (searched from 3 characters before ScriptPos): made the
// next line, drawn by one step of the show, the show then held. False when the script has none there.
bool GoBackToTitlePage(ViewerState &s);

} // namespace viewer::render
