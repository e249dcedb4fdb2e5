// The decorate-picture panel's actions on backgrounds, frames and favourites: the style box, the colour pick,
// the palette, the frame size buttons and a favourite applied to the page. Each writes through the page-line
// writer and redraws through the renderer.
#pragma once
#include <QString>

namespace forms {
class PictureBox;
}
namespace viewer {
struct ViewerState;
class Renderer;
}

namespace viewer::authoring {

// True while a page line (picture or text page) is on show.
bool PageLineOnShow(const ViewerState &s);

// cmbRGB with Enter (or a click): 0 the plain colour of the background, 1 to 9 a gradient style, 10 "Axis Rate"
// and 11 "Bl & Wh" through their input boxes.
void StyleBoxChoice(ViewerState &s, Renderer &r, int index);
// The pick: the colour under PicMouseX, PicMouseY of pic as the page background (a setting for styles 1 to 9);
// the palette, when given, is drawn for it. False when the point is too near the edge.
bool PickBackColor(ViewerState &s, Renderer &r, const forms::PictureBox &pic, int styleIndex,
                   forms::PictureBox *palette, QString *paletteTag);
// A click in the palette: a standard colour redraws the palette for it and becomes BackSpec (the page changes
// when a style is chosen); returns the style index cmbRGB is to take, or -1.
int PaletteClick(ViewerState &s, forms::PictureBox &pic5, QString &tag, double x, double y);

// "Collapse/Expand baget rectangle" (d -0.05, +0.05).
void BagetSizeButton(ViewerState &s, Renderer &r, double d);

// The chooser's input for ApplyFavourite kinds 0 (the page's values), 1 (recently used), 2 (frames, with the
// text of Baget.ini), 3 (background pictures, with their list) and 4 (pointer text colours); "" when kinds 0
// to 2 find no page line on show.
QString FavouriteInput(const ViewerState &s, int kind, const QString &bagetIniText = QString());
// Applies the chooser's result for kinds 0 to 2 to the page: background, text colours or frame. False when it
// changed nothing.
bool ApplyFavouriteChoice(ViewerState &s, Renderer &r, const QString &result);

} // namespace viewer::authoring
