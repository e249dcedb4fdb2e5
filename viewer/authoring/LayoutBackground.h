// The photo page's background as the renderer last drew it: a colour, the kept gradient drawn again at the
// target's size, or the background picture file.
#pragma once
#include "viewer/authoring/PicturePrinting.h"

#include <QSize>
#include <QString>

namespace viewer {

struct ViewerState;

enum class LayoutBackKind { None, Colour, Gradient, Picture };
// Empty: none; a number: a colour; "(F" in any case first: the gradient; anything else: a picture.
LayoutBackKind ClassifyLayoutBack(const QString &drawnSpec);

// The kept gradient (GradRed ... GradKind) filled over an image of that size; null when the size is empty.
QImage LayoutGradient(ViewerState &s, const QSize &pixels);

// The page background for a target of pixels (the gradient is drawn at that size and stretched over the page).
// A picture that cannot be found or read gives no background.
PageBackground LayoutPageBackground(ViewerState &s, const QSize &pixels, const QString &programFolder);

} // namespace viewer
