// Title pages: the "::" text centred on its background, printed with a shadow and then in its colour, measured
// first and framed when a frame number applies, and stepped line by line forward and back when it is too long.
#pragma once
#include <QString>
#include <functional>

namespace viewer {
struct ViewerState;
}

namespace viewer::render {

struct PageSurfaces;
struct DrawingContext;

// Step 32: one "#"-ended line from PictComment to PassedTitleLines (forward) or back.
void StepTitleLine(QString &pictComment, QString &passedTitleLines, bool back);

// A new title page (stepping false) or one step of its text (back: the Chr(3) call).
// A title picture in StripMode hands the page to stripBookkeeping.
void DrawTitlePage(ViewerState &s, PageSurfaces &p, DrawingContext &c, bool stepping, bool back,
                   const std::function<void(DrawingContext &)> &stripBookkeeping = {});

} // namespace viewer::render
