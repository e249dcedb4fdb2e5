// Key codes, shift bits and character codes from Qt key events; mouse buttons; the picture box's events.
#include "platform/forms/Keys.h"
#include "platform/forms/PictureBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// One row of the key table: the Qt key, modifiers and typed text go in; the key code, shift bits
// and character code are expected out.
struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers mods;
    QString text; // what the window system types for the key
    int code, shift, ascii;
};

// Failure label that shows the key and modifiers in hex.
QString describe(const KeyCase &c)
{
    return QStringLiteral("key 0x%1 mods 0x%2 text '%3'").arg(c.qtKey, 0, 16).arg(int(c.mods), 0, 16).arg(c.text);
}

// Short modifier names keep each table row on one line.
const Qt::KeyboardModifiers None = Qt::NoModifier;
const Qt::KeyboardModifiers Sh = Qt::ShiftModifier;
const Qt::KeyboardModifiers Ct = Qt::ControlModifier;
const Qt::KeyboardModifiers Al = Qt::AltModifier;
const Qt::KeyboardModifiers Kp = Qt::KeypadModifier;

} // namespace

// Shift, Ctrl and Alt give shift bits 1, 2 and 4, and they add up: Ctrl+Shift+Z gives 3 and
// Alt+Shift+X gives 5. The keypad modifier adds no bit.
TEST(FormsKeys, KeyPressMapping)
{
    // With Alt held the character code is 0. With Ctrl, a letter gives its control code: Ctrl+A is
    // 1, Ctrl+Z is 26, Ctrl+M is 13. A shifted digit keeps the digit's key code, so % is 53 like
    // 5, while on the keypad 5 becomes 101.
    const KeyCase cases[] = {
        // letters
        {Qt::Key_A, None, "a", 65, 0, 97},
        {Qt::Key_A, Sh, "A", 65, 1, 65},
        {Qt::Key_Z, None, "z", 90, 0, 122},
        {Qt::Key_A, Ct, "\x01", 65, 2, 1},
        {Qt::Key_Z, Ct | Sh, "\x1a", 90, 3, 26},
        {Qt::Key_M, Ct, "\r", 77, 2, 13},
        {Qt::Key_A, Al, "a", 65, 4, 0},
        {Qt::Key_X, Al | Sh, "X", 88, 5, 0},
        // digits, shifted digits and the numeric pad
        {Qt::Key_0, None, "0", 48, 0, 48},
        {Qt::Key_5, None, "5", 53, 0, 53},
        {Qt::Key_Percent, Sh, "%", 53, 1, 37},
        {Qt::Key_ParenRight, Sh, ")", 48, 1, 41},
        {Qt::Key_Asterisk, Sh, "*", 56, 1, 42},
        {Qt::Key_5, Kp, "5", 101, 0, 53},
        {Qt::Key_Asterisk, Kp, "*", 106, 0, 42},
        {Qt::Key_Plus, Kp, "+", 107, 0, 43},
        {Qt::Key_Minus, Kp, "-", 109, 0, 45},
        {Qt::Key_Period, Kp, ".", 110, 0, 46},
        {Qt::Key_Slash, Kp, "/", 111, 0, 47},
        {Qt::Key_Enter, Kp, "\r", 13, 0, 13},
        {Qt::Key_Home, Kp, "", 36, 0, 0},
        // function keys
        {Qt::Key_F1, None, "", 112, 0, 0},
        {Qt::Key_F5, Ct, "", 116, 2, 0},
        {Qt::Key_F12, Sh, "", 123, 1, 0},
        {Qt::Key_F13, None, "", 124, 0, 0},
        {Qt::Key_F24, Al, "", 135, 4, 0},
        // punctuation by key, with and without Shift
        {Qt::Key_Semicolon, None, ";", 186, 0, 59},
        {Qt::Key_Colon, Sh, ":", 186, 1, 58},
        {Qt::Key_Equal, None, "=", 187, 0, 61},
        {Qt::Key_Plus, Sh, "+", 187, 1, 43},
        {Qt::Key_Comma, None, ",", 188, 0, 44},
        {Qt::Key_Less, Sh, "<", 188, 1, 60},
        {Qt::Key_Minus, None, "-", 189, 0, 45},
        {Qt::Key_Underscore, Sh, "_", 189, 1, 95},
        {Qt::Key_Period, None, ".", 190, 0, 46},
        {Qt::Key_Greater, Sh, ">", 190, 1, 62},
        {Qt::Key_Slash, None, "/", 191, 0, 47},
        {Qt::Key_Question, Sh, "?", 191, 1, 63},
        {Qt::Key_QuoteLeft, None, "`", 192, 0, 96},
        {Qt::Key_AsciiTilde, Sh, "~", 192, 1, 126},
        {Qt::Key_BracketLeft, None, "[", 219, 0, 91},
        {Qt::Key_BraceLeft, Sh, "{", 219, 1, 123},
        {Qt::Key_Backslash, None, "\\", 220, 0, 92},
        {Qt::Key_Bar, Sh, "|", 220, 1, 124},
        {Qt::Key_BracketRight, None, "]", 221, 0, 93},
        {Qt::Key_BraceRight, Sh, "}", 221, 1, 125},
        {Qt::Key_Apostrophe, None, "'", 222, 0, 39},
        {Qt::Key_QuoteDbl, Sh, "\"", 222, 1, 34},
        // punctuation with modifiers
        {Qt::Key_BracketLeft, Ct, "\x1b", 219, 2, 0},
        {Qt::Key_Backslash, Ct, "\x1c", 220, 2, 0},
        {Qt::Key_BracketRight, Ct, "\x1d", 221, 2, 0},
        {Qt::Key_Minus, Ct | Sh, "\x1f", 189, 3, 0},
        {Qt::Key_Slash, Ct, "", 191, 2, 0},
        {Qt::Key_Question, Ct | Sh, "", 191, 3, 0},
        {Qt::Key_Comma, Al, ",", 188, 4, 0},
        {Qt::Key_Apostrophe, Al, "'", 222, 4, 0},
        {Qt::Key_Equal, Ct, "", 187, 2, 0},
        // editing and navigation keys
        {Qt::Key_Backspace, None, "\b", 8, 0, 8},
        {Qt::Key_Backspace, Ct, "\x7f", 8, 2, 127},
        {Qt::Key_Tab, None, "\t", 9, 0, 9},
        {Qt::Key_Backtab, Sh, "", 9, 1, 9},
        {Qt::Key_Return, None, "\r", 13, 0, 13},
        {Qt::Key_Return, Ct, "\n", 13, 2, 10},
        {Qt::Key_Escape, None, "\x1b", 27, 0, 27},
        {Qt::Key_Space, None, " ", 32, 0, 32},
        {Qt::Key_Space, Ct, " ", 32, 2, 32},
        {Qt::Key_PageUp, None, "", 33, 0, 0},
        {Qt::Key_Left, Sh, "", 37, 1, 0},
        {Qt::Key_Down, Ct, "", 40, 2, 0},
        {Qt::Key_Insert, None, "", 45, 0, 0},
        {Qt::Key_Delete, None, "\x7f", 46, 0, 0},
        {Qt::Key_Menu, None, "", 93, 0, 0},
        // a modifier pressed on its own counts itself
        {Qt::Key_Shift, None, "", 16, 1, 0},
        {Qt::Key_Control, None, "", 17, 2, 0},
        {Qt::Key_Alt, Sh, "", 18, 5, 0},
        // keys of the Cyrillic layout are the Latin keys in the same place
        {0x419, None, QString::fromUtf8("й"), 81, 0, 0x439},
        {0x424, Sh, QString::fromUtf8("Ф"), 65, 1, 0x424},
        {0x424, Ct, QString(), 65, 2, 1},
        {0x416, None, QString::fromUtf8("ж"), 186, 0, 0x436},
        {0x42D, None, QString::fromUtf8("э"), 222, 0, 0x44D},
        {0x401, None, QString::fromUtf8("ё"), 192, 0, 0x451},
        {0x411, None, QString::fromUtf8("б"), 188, 0, 0x431},
        {Qt::Key_unknown, None, QString::fromUtf8("я"), 90, 0, 0x44F},
        // keys without a code
        {Qt::Key_VolumeUp, None, "", 0, 0, 0},
        {0x20AC, None, QString::fromUtf8("€"), 0, 0, 0x20AC},
        // a character above U+FFFF is typed whole, not as its first half
        {Qt::Key_unknown, None, QString::fromUtf8("\xF0\x9F\x98\x80"), 0, 0, 0x1F600},
    };
    // Punctuation has one code per physical key whatever Shift does, so ; and : are both 186. Keys
    // of the Cyrillic layout take the code of the Latin key in the same place, but the character
    // code stays Cyrillic. Ctrl+Ф therefore gives 1, like Ctrl+A.
    for (const auto &c : cases) {
        // The event is built only from key, modifiers and text, with no native scan code. The
        // layout mapping therefore has to come from the Qt key or the typed text: for Key_unknown
        // with я, the text alone gives code 90.
        const QKeyEvent e(QEvent::KeyPress, c.qtKey, c.mods, c.text);
        // Keys with no code give 0, as Key_VolumeUp and the euro sign do; the euro still gets its
        // character code.
        EXPECT_EQ(KeyCode(e), c.code) << describe(c).toStdString();
        // A modifier key pressed on its own sets its own bit, so Alt pressed with Shift held gives
        // 5.
        EXPECT_EQ(KeyShift(e), c.shift) << describe(c).toStdString();
        // The character code does not always follow the typed text. Ctrl+[ types ESC yet gives 0,
        // Delete types DEL yet gives 0, Ctrl+Backspace gives 127, Ctrl+Return 10, and the emoji
        // gives its full code point 0x1F600.
        EXPECT_EQ(KeyAscii(e), c.ascii) << describe(c).toStdString();
    }
}

TEST(FormsKeys, ModifierReleaseDropsItsOwnBit)
{
    // Releasing Shift while Ctrl is still down reports only Ctrl's bit, though the event's
    // modifiers still include Shift.
    const QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(KeyCode(shiftUp), vbKeyShift);
    EXPECT_EQ(KeyShift(shiftUp), vbCtrlMask);
    // Releasing a key that is not a modifier keeps the bit of the Shift still held.
    const QKeyEvent aUp(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(KeyShift(aUp), vbShiftMask);
}

TEST(FormsKeys, ShiftStateAndMouseButtons)
{
    EXPECT_EQ(ShiftState(Qt::NoModifier), 0);
    EXPECT_EQ(ShiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
    // Keypad and Meta add no bits, so this combination gives only Ctrl's 2.
    EXPECT_EQ(ShiftState(Qt::ControlModifier | Qt::KeypadModifier | Qt::MetaModifier), 2);
    // Left, right and middle are 1, 2 and 4 and add up, so all three give 7. Other buttons, such
    // as Back, count as 0.
    struct Case { Qt::MouseButtons in; int want; } cases[] = {
        {Qt::NoButton, 0},   {Qt::LeftButton, 1},  {Qt::RightButton, 2},
        {Qt::MiddleButton, 4}, {Qt::LeftButton | Qt::RightButton, 3}, {Qt::BackButton, 0},
        {Qt::LeftButton | Qt::MiddleButton | Qt::RightButton, 7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MouseButtons(c.in), c.want) << int(c.in);
}

namespace {
// Records the picture box's events as text, in order.
struct EventLog {
    QStringList lines;
    explicit EventLog(PictureBox &pic)
    {
        // Each signal is written with its arguments in order; the box is the context object of
        // every connection.
        QObject::connect(&pic, &PictureBox::MouseDown, &pic, [this](int b, int s, double x, double y) {
            lines << QStringLiteral("MouseDown %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
        });
        QObject::connect(&pic, &PictureBox::MouseUp, &pic, [this](int b, int s, double x, double y) {
            lines << QStringLiteral("MouseUp %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
        });
        QObject::connect(&pic, &PictureBox::MouseMove, &pic, [this](int b, int s, double x, double y) {
            lines << QStringLiteral("MouseMove %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
        });
        QObject::connect(&pic, &PictureBox::Click, &pic, [this] { lines << QStringLiteral("Click"); });
        QObject::connect(&pic, &PictureBox::DblClick, &pic, [this] { lines << QStringLiteral("DblClick"); });
        // KeyDown and KeyUp carry the key code by reference plus the shift bits, while KeyPress
        // carries only the character code.
        QObject::connect(&pic, &PictureBox::KeyDown, &pic, [this](int &k, int s) {
            lines << QStringLiteral("KeyDown %1 %2").arg(k).arg(s);
        });
        QObject::connect(&pic, &PictureBox::KeyUp, &pic, [this](int &k, int s) {
            lines << QStringLiteral("KeyUp %1 %2").arg(k).arg(s);
        });
        QObject::connect(&pic, &PictureBox::KeyPress, &pic, [this](int &a) {
            lines << QStringLiteral("KeyPress %1").arg(a);
        });
    }
};
} // namespace

TEST(FormsKeys, PictureBoxRaisesKeyEvents)
{
    PictureBox pic;
    pic.resize(100, 50);
    EventLog log(pic);
    // Ctrl+B presses Control first, giving KeyDown 17 2. B then gives 66 and KeyPress 2, its
    // control code, and the release of Control reports shift 0.
    QTest::keyClick(&pic, Qt::Key_B, Qt::ControlModifier);
    // F3 is key code 114 and raises no KeyPress, since it types nothing.
    QTest::keyClick(&pic, Qt::Key_F3, Qt::ShiftModifier);
    // A plain semicolon gives key code 186 and character code 59.
    QTest::keyClick(&pic, Qt::Key_Semicolon);
    // QTest presses and releases the modifier keys around the key, as a user does.
    EXPECT_EQ(log.lines, QStringList({"KeyDown 17 2", "KeyDown 66 2", "KeyPress 2", "KeyUp 66 2", "KeyUp 17 0",
                                      "KeyDown 16 1", "KeyDown 114 1", "KeyUp 114 1", "KeyUp 16 0",
                                      "KeyDown 186 0", "KeyPress 59", "KeyUp 186 0"}));
}

TEST(FormsKeys, PictureBoxMouseEventsInTwips)
{
    PictureBox pic;
    pic.resize(100, 50);
    pic.show();
    EventLog log(pic);
    // Coordinates are reported in twips at 15 per pixel, so (10, 20) gives 150 and 300. The right
    // button is 2 and Shift is 1.
    QTest::mouseClick(&pic, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 20));
    EXPECT_EQ(log.lines, QStringList({"MouseDown 2 1 150 300", "MouseUp 2 1 150 300", "Click"}));

    // A double click: the second press is announced by DblClick only, and its release gives no Click.
    log.lines.clear();
    // The point (4, 6) in pixels is 60 and 90 in twips.
    QTest::mouseClick(&pic, Qt::LeftButton, Qt::NoModifier, QPoint(4, 6));
    QTest::mouseDClick(&pic, Qt::LeftButton, Qt::NoModifier, QPoint(4, 6));
    QTest::mouseRelease(&pic, Qt::LeftButton, Qt::NoModifier, QPoint(4, 6));
    EXPECT_EQ(log.lines, QStringList({"MouseDown 1 0 60 90", "MouseUp 1 0 60 90", "Click", "DblClick",
                                      "MouseUp 1 0 60 90"}));

    // Dragging out of the box before release is no click.
    log.lines.clear();
    // Ctrl gives 2 on press and release, but the move carries no modifiers, so it reports button 1
    // with shift 0.
    QTest::mousePress(&pic, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    // x 150 lies beyond the 100-pixel width and is reported as 2250 twips, so coordinates are not
    // clamped to the box.
    QTest::mouseMove(&pic, QPoint(150, 5));
    QTest::mouseRelease(&pic, Qt::LeftButton, Qt::ControlModifier, QPoint(150, 5));
    EXPECT_EQ(log.lines, QStringList({"MouseDown 1 2 75 75", "MouseMove 1 0 2250 75", "MouseUp 1 2 2250 75"}));
}
