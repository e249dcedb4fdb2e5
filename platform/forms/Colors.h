// Colour values as the forms run time writes them: 32-bit, red in the low byte, then green, then blue.
// A value with the top bit set names a system colour (low byte = index 0..0x18), resolved from the Qt palette
// at the moment it is used, so a palette change shows on the next drawing.
#pragma once
#include <QColor>
#include <QtGlobal>

namespace forms {

using Color = quint32;

constexpr Color RGB(int r, int g, int b)
{
    return Color(r & 0xFF) | (Color(g & 0xFF) << 8) | (Color(b & 0xFF) << 16);
}
constexpr int RedOf(Color c) { return int(c & 0xFF); }
constexpr int GreenOf(Color c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return int((c >> 16) & 0xFF); }
constexpr bool IsSystemColor(Color c) { return (c & 0x80000000u) != 0; }

enum : Color {
    vbBlack = 0x000000,
    vbRed = 0x0000FF,
    vbGreen = 0x00FF00,
    vbYellow = 0x00FFFF,
    vbBlue = 0xFF0000,
    vbMagenta = 0xFF00FF,
    vbCyan = 0xFFFF00,
    vbWhite = 0xFFFFFF,
};

// The system colours (index in the low byte).
enum SystemColor : Color {
    vbScrollBars = 0x80000000,
    vbDesktop = 0x80000001,
    vbActiveTitleBar = 0x80000002,
    vbInactiveTitleBar = 0x80000003,
    vbMenuBar = 0x80000004,
    vbWindowBackground = 0x80000005,
    vbWindowFrame = 0x80000006,
    vbMenuText = 0x80000007,
    vbWindowText = 0x80000008,
    vbTitleBarText = 0x80000009,
    vbActiveBorder = 0x8000000A,
    vbInactiveBorder = 0x8000000B,
    vbApplicationWorkspace = 0x8000000C,
    vbHighlight = 0x8000000D,
    vbHighlightText = 0x8000000E,
    vbButtonFace = 0x8000000F,
    vbButtonShadow = 0x80000010,
    vbGrayText = 0x80000011,
    vbButtonText = 0x80000012,
    vbInactiveCaptionText = 0x80000013,
    vb3DHighlight = 0x80000014,
    vb3DDKShadow = 0x80000015,
    vb3DLight = 0x80000016,
    vbInfoText = 0x80000017,
    vbInfoBackground = 0x80000018,
};

// A plain colour value (top bit clear): system colours resolved, unknown system indexes give black.
Color ResolveColor(Color c);
QColor ToQColor(Color c);
// Alpha is dropped.
Color FromQColor(const QColor &c);

// The 16-colour palette: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 yellow, 7 light grey, 8 grey,
// 9..15 the light forms, 15 white. A number outside 0..15 gives black (and a warning in the log).
Color QBColor(int n);

} // namespace forms
