// Twips rounding, colour values, system colours, the tick count and DoEvents.
#include "platform/forms/Colors.h"
#include "platform/forms/System.h"
#include "platform/forms/Twips.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace forms;

// Ties at exactly .5 go to the even neighbour for both signs; values beyond the qint32 range clamp
// to its limits, and NaN gives 0.
TEST(FormsTwips, CLngRoundsHalfToEven)
{
    // The 2.4999 and 2.5001 cases show that only an exact tie goes to even, so 2.5001 becomes 3
    // and -2.5001 becomes -3.
    struct Case { double in; qint32 want; } cases[] = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},        {3.5, 4},    {-0.5, 0},  {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {7.0, 7},    {-7.0, -7}, {0.0, 0},
        {1e12, std::numeric_limits<qint32>::max()}, {-1e12, std::numeric_limits<qint32>::min()},
        {std::nan(""), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CLng(c.in), c.want) << c.in;
}

// Twips are divided by 15 and then rounded half to even: 7.5 is 0.5 px and gives 0, 8 is about
// 0.53 px and gives 1, 22.5 is 1.5 px and gives 2, 37.5 is 2.5 px and gives 2, and 1439.9 is about
// 95.99 px and gives 96.
TEST(FormsTwips, TwipsToPixels)
{
    struct Case { double twips; int px; } cases[] = {
        {0, 0},  {7, 0},   {7.5, 0},  {8, 1},    {15, 1},  {22.5, 2}, {37.5, 2},
        {52.5, 4}, {300, 20}, {-22.5, -2}, {-8, -1}, {1439.9, 96},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TwipsToPixels(c.twips), c.px) << c.twips;
    // The reverse conversion multiplies by 15 without rounding, so a fractional pixel such as 1.5
    // gives 22.5 twips.
    EXPECT_EQ(PixelsToTwips(20), 300);
    EXPECT_EQ(PixelsToTwips(1.5), 22.5);
}

// Red sits in the low byte and blue in the third byte, so 0x0000FF is pure red and 0xFF0000 is
// pure blue.
TEST(FormsColors, PlainValues)
{
    struct Case { Color value; int r, g, b; } cases[] = {
        {RGB(0, 0, 0), 0, 0, 0},          {0x0000FF, 255, 0, 0},  {0x00FF00, 0, 255, 0},
        {0xFF0000, 0, 0, 255},             {RGB(160, 255, 220), 160, 255, 220},
        {RGB(233, 65, 111), 233, 65, 111}, {0x7FFFFFFF, 255, 255, 255}, // high byte below the top bit ignored
    };
    for (const auto &c : cases) {
        const QColor q = ToQColor(c.value);
        EXPECT_EQ(q, QColor(c.r, c.g, c.b)) << std::hex << c.value;
        EXPECT_EQ(FromQColor(QColor(c.r, c.g, c.b)), RGB(c.r, c.g, c.b));
    }
    // The parts are packed as r | g << 8 | b << 16, which gives 0x563412 for (0x12, 0x34, 0x56).
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
    // Each part is cut to its low byte: 300 is 0x12C and gives 44, -1 gives 255, and 256 gives 0.
    EXPECT_EQ(RGB(300, -1, 256), RGB(44, 255, 0)); // each part keeps its low byte
    EXPECT_FALSE(IsSystemColor(0xFFFFFF));
    EXPECT_TRUE(IsSystemColor(vbButtonFace));
}

// Indices 0 to 15 read the table in order, and any index outside that range gives vbBlack.
TEST(FormsColors, QBColorPalette)
{
    const Color want[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(QBColor(n), want[n]) << n;
    // Entry 12 is 0x0000FF, which is red under the low-byte-red layout.
    EXPECT_EQ(ToQColor(QBColor(12)), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(QBColor(14)), QColor(255, 255, 0));
    EXPECT_EQ(QBColor(-1), vbBlack);
    EXPECT_EQ(QBColor(16), vbBlack);
}

// A palette where every role has its own colour, so a wrong mapping shows.
class FormsSystemColors : public ::testing::Test {
protected:
    // The application palette is saved here and restored in TearDown, so the test palette does not
    // leak into other tests.
    void SetUp() override
    {
        m_saved = QApplication::palette();
        QPalette p;
        int n = 1;
        for (int g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (int r = 0; r < QPalette::NColorRoles; ++r)
                p.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r), QColor(n * 3 % 256, n * 7 % 256, n++ % 256));
        QApplication::setPalette(p);
    }
    void TearDown() override { QApplication::setPalette(m_saved); }
    QPalette m_saved;
};

// vbGrayText is the only constant here that reads the Disabled group; all the others read the
// Active group, and each resolves to a plain value, not a system one.
TEST_F(FormsSystemColors, ResolveFromPalette)
{
    const QPalette p = QApplication::palette();
    struct Case { Color value; QPalette::ColorGroup group; QPalette::ColorRole role; } cases[] = {
        {vbWindowBackground, QPalette::Active, QPalette::Base},
        {vbWindowText, QPalette::Active, QPalette::Text},
        {vbHighlight, QPalette::Active, QPalette::Highlight},
        {vbHighlightText, QPalette::Active, QPalette::HighlightedText},
        {vbButtonFace, QPalette::Active, QPalette::Button},
        {vbButtonShadow, QPalette::Active, QPalette::Dark},
        {vbGrayText, QPalette::Disabled, QPalette::Text},
        {vbButtonText, QPalette::Active, QPalette::ButtonText},
        {vb3DHighlight, QPalette::Active, QPalette::Light},
        {vb3DDKShadow, QPalette::Active, QPalette::Shadow},
        {vb3DLight, QPalette::Active, QPalette::Midlight},
        {vbInfoText, QPalette::Active, QPalette::ToolTipText},
        {vbInfoBackground, QPalette::Active, QPalette::ToolTipBase},
        {vbMenuBar, QPalette::Active, QPalette::Window},
        {vbMenuText, QPalette::Active, QPalette::WindowText},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ToQColor(c.value), p.color(c.group, c.role)) << std::hex << c.value;
        EXPECT_FALSE(IsSystemColor(ResolveColor(c.value)));
    }
    // Every index 0..0x18 resolves to some palette colour, never to an error.
    for (Color i = 0; i <= 0x18; ++i)
        EXPECT_TRUE(ToQColor(0x80000000 | i).isValid()) << i;
    // Indices from 0x19 upward lie past the mapped range and fall back to vbBlack.
    EXPECT_EQ(ResolveColor(0x80000019), vbBlack);
    EXPECT_EQ(ResolveColor(0x800000FF), vbBlack);
}

// Two palette changes in a row show that ResolveColor reads the current palette on every call.
TEST_F(FormsSystemColors, FollowPaletteChanges)
{
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Button, QColor(1, 2, 3));
    QApplication::setPalette(p);
    EXPECT_EQ(ResolveColor(vbButtonFace), RGB(1, 2, 3));
    p.setColor(QPalette::Button, QColor(4, 5, 6));
    QApplication::setPalette(p);
    EXPECT_EQ(ResolveColor(vbButtonFace), RGB(4, 5, 6));
}

TEST(FormsSystem, TickCountAdvancesWithTime)
{
    const quint32 a = GetTickCount();
    QThread::msleep(30);
    const quint32 b = GetTickCount();
    // The subtraction is done in quint32, so the elapsed time stays correct even if the counter
    // wraps between the two reads.
    EXPECT_GE(quint32(b - a), 30u);
    EXPECT_LT(quint32(b - a), 30000u);
    // Counted from process start, not from the epoch.
    EXPECT_LT(a, 3600u * 1000u);
}

// DoEvents runs the zero-delay timer but leaves the DeferredDelete event queued, so the object
// survives it.
TEST(FormsSystem, DoEventsRunsPendingEventsButKeepsDeferredDeletes)
{
    bool ran = false;
    QTimer::singleShot(0, qApp, [&] { ran = true; });
    // A QPointer turns null once its object is destroyed, which lets the test see when deleteLater
    // has taken effect.
    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();
    DoEvents();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(doomed.isNull());
    // Flushing only the DeferredDelete events is what finally destroys the object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(doomed.isNull());
}
