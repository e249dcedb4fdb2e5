// Gradient fill of a picture box (one fill per pixel row, the band values of a band per twip) and the
// black-and-white filter of the page.
#pragma once
#include <QtGlobal>
#include <vector>

namespace forms {
class PictureBox;
}
namespace viewer {
struct ViewerState;
}

namespace viewer::render {

// The kind number: variant (1 + the threes taken away while above 3), axis (1 blue, 2 green, 3 red; other
// values blue) and the start value C (200, 150 for variant 2, -150 for variant 3).
struct GradientKind {
    int variant = 1;
    int axis = 1;
    int C = 200;
};
GradientKind GradientOf(qint32 kind);
// The varying component for each twip row y = top .. y1 (index y - top); empty when the area has no height.
std::vector<int> GradientValues(const GradientKind &g, qint32 top, qint32 y1);

// Fills the box (width 0: all of it, from x = -10) with the gradient; the varying component's argument is
// overwritten with C. Keeps the inputs in GradRed, GradGreen, GradBlue and GradKind. Faults end it quietly.
void FillGradient(ViewerState &s, forms::PictureBox &box, qint32 &red, qint32 &green, qint32 &blue, qint32 kind,
                  qint32 left = 0, qint32 top = 0, qint32 width = 0, qint32 height = 0);

// Every pixel of pic's image to the nearer of black and white; clears BlackWhite.
void MakeBlackWhite(ViewerState &s, forms::PictureBox &pic);

} // namespace viewer::render
