// DrawPicture: one page of a picture show drawn into pic. Picture pages are drawn here from end to end
// (background, fit and placement, painting with page text or border, frame, pointers, finishing, comment);
// title pages, title stepping, strip cells and menu pages are handed to the hooks of their own drawing.
#pragma once
#include <QString>
#include <functional>

namespace viewer {
struct ViewerState;
}

namespace viewer::render {

struct PageSurfaces;

// The working values of one DrawPicture call.
struct DrawingContext {
    QString mode;
    bool lockOpt = false;
    int menuItems = 0;
    bool keepBack = false;
    QString entryBaget;
    double lineStep = 0;
    bool photoTitle = false;
    double picX = 0, picY = 0, picW = 0, picH = 0;
    double aspect = 0;
    double zoom = 0;
    double scaleX = 0, scaleY = 0;
    int fifthKind = 0;
    QString optionFrame;
    bool backDrawn = false;
};

// The page kinds drawn elsewhere; an unset hook leaves that kind undrawn.
struct PageKindHooks {
    std::function<void(DrawingContext &)> titlePage;  // a "::" page
    std::function<void(DrawingContext &)> titleStep;  // Chr(1), Chr(2): one title line on
    std::function<void(DrawingContext &)> stripBookkeeping;
    std::function<void(DrawingContext &)> stripCell;  // after the bookkeeping, in StripMode
    std::function<void(DrawingContext &)> menuPage;
};

// options: "" the current page, Chr(1)/Chr(2)/Chr(3) title steps, Chr(10) the comment alone, else the page's
// placement option. Collage quarters 1 to 3 set the caller's options to Chr(5). A fault anywhere ends the
// drawing at one exit: what was drawn stays, AnimatePointers, PicMoving and the underline are cleared.
void DrawPicture(ViewerState &s, PageSurfaces &p, QString &options, const PageKindHooks &hooks = {});

} // namespace viewer::render
