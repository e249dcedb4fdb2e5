// Page pictures as the player loads them: the prepared copy under "Thumbs/" when one is wanted, the picture turned
// by a page's angle.
#pragma once
#include <QString>

namespace viewer {

struct ViewerState;

// Loads a page picture into ImgPicture. Nothing while KeepOptions is set. kind > 0 or strip mode: the copy
// "Thumbs/" (kind 2: "Thumbs/hdr_") beside the picture is taken when it exists. A missing picture empties
// ImgPicture first; nothing is loaded while StripSkip > 0. A missing file throws ShowError 53, a picture that
// cannot be read ShowError 481.
void LoadThumb(ViewerState &s, const QString &path, int kind);
// Turns ImgPicture by the angle (degrees) as the rotate buttons do (working size, quarter-turn box) and keeps
// the turn in RotationState, so the page shows and counts the same turn as when it was recorded.
void RotatePicture(ViewerState &s, double angle);

} // namespace viewer
