// The background view style box (cmbRGB), the colour palette box pic5 and the colour pick from the page
// picture: the specs they write and where a click in the palette lands.
#pragma once
#include "platform/forms/Colors.h"

#include <QString>

namespace forms {
class PictureBox;
}
namespace viewer {
struct ViewerState;
}

namespace viewer::authoring {

// The items of cmbRGB by list index.
QString StyleItem(int index);

// A colour-style setting "(F" r "|" g "|" b "|" style ")"; style 0 gives the plain colour number.
QString PickSpec(qint32 colour, int style);
// The page's background as a plain colour: a gradient setting's colour number, "" when there is no background,
// otherwise the setting itself.
QString GetBackColorText(const QString &backSpec);
// A gradient style 1 to 9 for the page background: a gradient setting gets the new style as its last number; a
// colour number becomes the design writer's setting (ending "+)"); anything else gives "".
QString StyleSpec(const QString &backSpec, int style);
// "Axis Rate": the answer's number, 1 for 0.1 or less; an empty answer keeps x.
double XRateAnswer(const QString &answer, double x);
// "Bl & Wh": "Y" or "N" for an answer of one character, "" otherwise (nothing changes).
QString BlackWhiteAnswer(const QString &answer);

// A click in the palette box (inner size in twips): a style (list index of cmbRGB), a standard colour, or
// nothing (near the edges, before a colour was picked, below the 15th colour box).
struct PaletteHit {
    enum Kind { None, Style, Colour } kind = None;
    int index = 0;     // Style: list index 0..9; Colour: standard colour number 1..15
};
PaletteHit PaletteHitAt(double x, double y, double innerWidth, double innerHeight, const QString &tag);

// Draws the palette for a colour into pic5 and returns its tag (the colour number; "0" for black, which leaves
// the palette empty).
QString DrawColourPalette(ViewerState &s, forms::PictureBox &pic5, qint32 colour);

// The colour under a click on the page, read from the picture box's own image; nothing within 30 twips of its
// left or top edge (ok false).
forms::Color PickColour(const forms::PictureBox &pic, double x, double y, bool &ok);

} // namespace viewer::authoring
