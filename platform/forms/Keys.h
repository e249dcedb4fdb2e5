// Virtual-key codes, the shift bit set and mouse buttons as the forms run time gives them to handlers.
// Keys map by their place on a US keyboard, whatever the layout: Shift+";" is still 186, and a Cyrillic
// letter is the Latin key it shares (Й → vbKeyQ).
#pragma once
#include <QtCore/qnamespace.h>

class QKeyEvent;
class QMouseEvent;
class QInputEvent;

namespace forms {

enum KeyCodeConstants : int {
    vbKeyLButton = 1,
    vbKeyRButton = 2,
    vbKeyCancel = 3,
    vbKeyMButton = 4,
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyClear = 12,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyPause = 19,
    vbKeyCapital = 20,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeySelect = 41,
    vbKeyPrint = 42,
    vbKeyExecute = 43,
    vbKeySnapshot = 44,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyHelp = 47,
    vbKey0 = 48, vbKey1, vbKey2, vbKey3, vbKey4, vbKey5, vbKey6, vbKey7, vbKey8, vbKey9,
    vbKeyA = 65, vbKeyB, vbKeyC, vbKeyD, vbKeyE, vbKeyF, vbKeyG, vbKeyH, vbKeyI, vbKeyJ, vbKeyK, vbKeyL, vbKeyM,
    vbKeyN, vbKeyO, vbKeyP, vbKeyQ, vbKeyR, vbKeyS, vbKeyT, vbKeyU, vbKeyV, vbKeyW, vbKeyX, vbKeyY, vbKeyZ,
    vbKeyLWin = 91,
    vbKeyRWin = 92,
    vbKeyApps = 93,
    vbKeyNumpad0 = 96, vbKeyNumpad1, vbKeyNumpad2, vbKeyNumpad3, vbKeyNumpad4, vbKeyNumpad5, vbKeyNumpad6,
    vbKeyNumpad7, vbKeyNumpad8, vbKeyNumpad9,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySeparator = 108,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112, vbKeyF2, vbKeyF3, vbKeyF4, vbKeyF5, vbKeyF6, vbKeyF7, vbKeyF8, vbKeyF9, vbKeyF10, vbKeyF11,
    vbKeyF12, vbKeyF13, vbKeyF14, vbKeyF15, vbKeyF16, vbKeyF17, vbKeyF18, vbKeyF19, vbKeyF20, vbKeyF21, vbKeyF22,
    vbKeyF23, vbKeyF24,
    vbKeyNumlock = 144,
    vbKeyScrollLock = 145,
    // Punctuation keys, named after their unshifted character on a US keyboard.
    vbKeySemicolon = 186,    // ; :
    vbKeyEquals = 187,       // = +
    vbKeyComma = 188,        // , <
    vbKeyMinus = 189,        // - _
    vbKeyPeriod = 190,       // . >
    vbKeySlash = 191,        // / ?
    vbKeyBackQuote = 192,    // ` ~
    vbKeyLeftBracket = 219,  // [ {
    vbKeyBackslash = 220,    // \ |
    vbKeyRightBracket = 221, // ] }
    vbKeyQuote = 222,        // ' "
};

enum ShiftConstants : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum MouseButtonConstants : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

// The shift bit set of Qt modifiers.
int ShiftState(Qt::KeyboardModifiers modifiers);
// Virtual-key code of a Qt key (keypad keys when keypad is true); 0 for a key without one.
int KeyCodeOf(int qtKey, bool keypad = false);
// Virtual-key code of a key event; 0 for a key without one.
int KeyCode(const QKeyEvent &event);
// Shift bit set of a key event. A modifier key counts itself while down (Shift pressed gives 1, released 0),
// whatever the window system reports.
int KeyShift(const QKeyEvent &event);
// Character code the key types (KeyPress), 0 when it types none (Alt+key, arrows, F-keys...).
// Ctrl+A..Ctrl+Z give 1..26 (other Ctrl keys none, but Ctrl+Space 32), Backspace 8 (Ctrl 127), Tab 9,
// Enter 13 (Ctrl+Enter 10), Esc 27; otherwise the code of the typed character (above 0xFFFF for a surrogate pair).
int KeyAscii(const QKeyEvent &event);
// Mouse buttons as a bit set: 1 left, 2 right, 4 middle.
int MouseButtons(Qt::MouseButtons buttons);
// Button of a press or release (the one that changed); for moves, the buttons held.
int MouseButton(const QMouseEvent &event);

} // namespace forms
