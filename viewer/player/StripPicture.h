// Page pictures as the thumbnail strip reads them: decoded at the size of a cell, never at their own, so a show
// of large photos costs a cell's pixels per page. A file that is no picture, a broken one or one too large to
// decode gives a placeholder, and the strip goes on.
#pragma once
#include <QImage>
#include <QString>

namespace viewer {

// The picture fitted into a square of `side` twips (aspect kept); the placeholder when it cannot be decoded.
// A null image only for a file that does not exist.
QImage ReadStripPicture(const QString &path, double side);
// A grey square with a cross, marked so that the strip's cell keeps it.
QImage StripPlaceholder(double side);

} // namespace viewer
