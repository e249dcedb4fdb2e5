// Text and borders on the page: the rounded line border, the page laid out with its text, font fitting, the
// show font, and the picture comment box.
#pragma once
#include <QString>

namespace forms {
class PictureBox;
}
namespace viewer {
struct ViewerState;
}

namespace viewer::render {

struct PageSurfaces;

// A 200-twip band with rounded outer corners around the rectangle (one twip inside its edge) in the index
// colour colourNo. Leaves the pen width at 1.
void DrawRoundedBorder(forms::PictureBox &pic, double x, double y, double width, double height, int colourNo);

// Lines of a page text ("#" separators; a closing "#" does not count).
int PageTextBreaks(const QString &pageText);
// The picture with its text: a white band below (up to three lines) or a panel on the right.
void DrawPageText(ViewerState &s, PageSurfaces &p, double x, double y, double width, double height);
// Lowers pic's font size (down to 7) until every "#" line fits PicBoxWidth - 100.
void FitTextFont(const ViewerState &s, forms::PictureBox &pic, const QString &text);
// "$FONT": the name up to a line break; "DEF..." gives DefaultFontName.
void SetShowFont(const ViewerState &s, forms::PictureBox &pic, const QString &setting);
// A size given for a page area 10530 twips high, scaled to PicBoxHeight; 16 when it cannot be computed.
int ScaleFontSize(const ViewerState &s, const QString &sizeText);

// The comment box at the bottom left of pic (only when PictComment is longer than 1 character and
// ShowComments is 1). A "T:" comment goes into the window title, once however often it is redrawn.
void DrawCommentBox(ViewerState &s, PageSurfaces &p);

} // namespace viewer::render
