// The editor's built-in pictures: the current-line marker, the default end picture and the texture tile.
#pragma once
#include <QImage>

namespace editor {

QImage CurrentLineMarker(); // 32 x 32
QImage DefaultEndPicture(); // 69 x 50
QImage TextureTile();       // 119 x 63

} // namespace editor
