// Twips ↔ pixels. The surfaces work in twips at 15 twips a pixel; fractions become whole numbers by
// rounding half to even, as the run time's CLng does (2.5 → 2, 3.5 → 4, -2.5 → -2).
#pragma once
#include <QtGlobal>

namespace forms {

constexpr int TwipsPerPixel = 15;

// Round half to even, saturating at the 32-bit range (CLng semantics without the overflow error).
qint32 CLng(double v);

inline int TwipsToPixels(double twips) { return CLng(twips / TwipsPerPixel); }
constexpr double PixelsToTwips(double pixels) { return pixels * TwipsPerPixel; }

} // namespace forms
