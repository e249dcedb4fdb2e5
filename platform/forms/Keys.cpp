#include "platform/forms/Keys.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace forms {

namespace {

// Cyrillic capital letters А..Я (0x410..0x42F) → the US key in the same place (ЙЦУКЕН layout).
constexpr int kCyrillicKeys[32] = {
    vbKeyF,            // А
    vbKeyComma,        // Б
    vbKeyD,            // В
    vbKeyU,            // Г
    vbKeyL,            // Д
    vbKeyT,            // Е
    vbKeySemicolon,    // Ж
    vbKeyP,            // З
    vbKeyB,            // И
    vbKeyQ,            // Й
    vbKeyR,            // К
    vbKeyK,            // Л
    vbKeyV,            // М
    vbKeyY,            // Н
    vbKeyJ,            // О
    vbKeyG,            // П
    vbKeyH,            // Р
    vbKeyC,            // С
    vbKeyN,            // Т
    vbKeyE,            // У
    vbKeyA,            // Ф
    vbKeyLeftBracket,  // Х
    vbKeyW,            // Ц
    vbKeyX,            // Ч
    vbKeyI,            // Ш
    vbKeyO,            // Щ
    vbKeyRightBracket, // Ъ
    vbKeyS,            // Ы
    vbKeyM,            // Ь
    vbKeyQuote,        // Э
    vbKeyPeriod,       // Ю
    vbKeyZ,            // Я
};

int cyrillicKey(char16_t c)
{
    if (c >= 0x430 && c <= 0x44F)
        c = char16_t(c - 0x20);
    if (c >= 0x410 && c <= 0x42F)
        return kCyrillicKeys[c - 0x410];
    if (c == 0x401 || c == 0x451) // Ё ё
        return vbKeyBackQuote;
    return 0;
}

} // namespace

int ShiftState(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= vbShiftMask;
    if (m & Qt::ControlModifier)
        s |= vbCtrlMask;
    if (m & Qt::AltModifier)
        s |= vbAltMask;
    return s;
}

int KeyCodeOf(int k, bool keypad)
{
    if (keypad) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return vbKeyNumpad0 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return vbKeyMultiply;
        case Qt::Key_Plus: return vbKeyAdd;
        case Qt::Key_Minus: return vbKeySubtract;
        case Qt::Key_Period:
        case Qt::Key_Comma: return vbKeyDecimal;
        case Qt::Key_Slash: return vbKeyDivide;
        case Qt::Key_Enter: return vbKeyReturn;
        case Qt::Key_Clear: return vbKeyClear;
        default: break; // Home, arrows ... with Num Lock off: the same codes as the main keys
        }
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return vbKeyA + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return vbKey0 + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Clear: return vbKeyClear;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return vbKeyMenu;
    case Qt::Key_Pause: return vbKeyPause;
    case Qt::Key_CapsLock: return vbKeyCapital;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Select: return vbKeySelect;
    case Qt::Key_Printer: return vbKeyPrint;
    case Qt::Key_Execute: return vbKeyExecute;
    case Qt::Key_Print:
    case Qt::Key_SysReq: return vbKeySnapshot;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Help: return vbKeyHelp;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return vbKeyLWin;
    case Qt::Key_Super_R: return vbKeyRWin;
    case Qt::Key_Menu: return vbKeyApps;
    case Qt::Key_NumLock: return vbKeyNumlock;
    case Qt::Key_ScrollLock: return vbKeyScrollLock;
    case Qt::Key_Cancel: return vbKeyCancel;
    // Shifted digits report the character; the key is the digit's.
    case Qt::Key_ParenRight: return vbKey0;
    case Qt::Key_Exclam: return vbKey1;
    case Qt::Key_At: return vbKey2;
    case Qt::Key_NumberSign: return vbKey3;
    case Qt::Key_Dollar: return vbKey4;
    case Qt::Key_Percent: return vbKey5;
    case Qt::Key_AsciiCircum: return vbKey6;
    case Qt::Key_Ampersand: return vbKey7;
    case Qt::Key_Asterisk: return vbKey8;
    case Qt::Key_ParenLeft: return vbKey9;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return vbKeySemicolon;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return vbKeyEquals;
    case Qt::Key_Comma:
    case Qt::Key_Less: return vbKeyComma;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return vbKeyMinus;
    case Qt::Key_Period:
    case Qt::Key_Greater: return vbKeyPeriod;
    case Qt::Key_Slash:
    case Qt::Key_Question: return vbKeySlash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return vbKeyBackQuote;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return vbKeyLeftBracket;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return vbKeyBackslash;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return vbKeyRightBracket;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return vbKeyQuote;
    default: break;
    }
    // Keys of another layout arrive as the character they type.
    if (k > 0 && k <= 0xFFFF)
        return cyrillicKey(char16_t(k));
    return 0;
}

int KeyCode(const QKeyEvent &e)
{
    int code = KeyCodeOf(e.key(), e.modifiers().testFlag(Qt::KeypadModifier));
    if (code == 0 && !e.text().isEmpty())
        code = cyrillicKey(e.text().at(0).unicode());
    return code;
}

int KeyShift(const QKeyEvent &e)
{
    int s = ShiftState(e.modifiers());
    int own = 0;
    switch (e.key()) {
    case Qt::Key_Shift: own = vbShiftMask; break;
    case Qt::Key_Control: own = vbCtrlMask; break;
    case Qt::Key_Alt: own = vbAltMask; break;
    default: break;
    }
    if (own)
        s = e.type() == QEvent::KeyRelease ? (s & ~own) : (s | own);
    return s;
}

int KeyAscii(const QKeyEvent &e)
{
    const Qt::KeyboardModifiers m = e.modifiers();
    const bool ctrl = m.testFlag(Qt::ControlModifier);
    const bool alt = m.testFlag(Qt::AltModifier);
    // Alt alone makes menu keys, not characters; Ctrl+Alt is AltGr and types.
    if (alt && !ctrl)
        return 0;
    const int k = e.key();
    switch (k) {
    case Qt::Key_Backspace: return ctrl ? 127 : 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return ctrl ? 0 : 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ctrl ? 10 : 13;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    if (ctrl && !alt) {
        // Ctrl types control characters for letters only; Ctrl with punctuation stays a command key, so that
        // Ctrl+[ cannot act as Esc in a KeyPress handler.
        const int code = KeyCode(e);
        if (code >= vbKeyA && code <= vbKeyZ)
            return code - vbKeyA + 1;
        return code == vbKeySpace ? 32 : 0;
    }
    const QString t = e.text();
    if (t.isEmpty())
        return 0;
    // A character above U+FFFF arrives as a surrogate pair: its code is the whole character's.
    const char32_t c = t.at(0).isHighSurrogate() && t.size() > 1 && t.at(1).isLowSurrogate()
        ? QChar::surrogateToUcs4(t.at(0), t.at(1))
        : char32_t(t.at(0).unicode());
    // Control characters other than those above come from keys that type nothing.
    if (c < 32 || c == 127)
        return 0;
    return int(c);
}

int MouseButtons(Qt::MouseButtons b)
{
    int r = 0;
    if (b & Qt::LeftButton)
        r |= vbLeftButton;
    if (b & Qt::RightButton)
        r |= vbRightButton;
    if (b & Qt::MiddleButton)
        r |= vbMiddleButton;
    return r;
}

int MouseButton(const QMouseEvent &e)
{
    if (e.type() == QEvent::MouseMove)
        return MouseButtons(e.buttons());
    return MouseButtons(e.button());
}

} // namespace forms
