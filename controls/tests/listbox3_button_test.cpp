// The picture button on a real widget: its face geometry, the border of each look read from the drawn pixels,
// Click only when enabled, the flat button's hover and its timer check, and the saved properties.
#include "controls/LvButton.h"

#include "platform/forms/Colors.h"
#include "platform/forms/PictureBox.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using forms::Color;

const Color White = 0xFFFFFF;
const Color Black = 0;

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override { make(ControlBuild::Workbench); }
    void TearDown() override
    {
        LvButton::setWindowUnderPointer(nullptr);
        button.reset();
    }
    void make(ControlBuild build)
    {
        button = std::make_unique<LvButton>(nullptr, build);
        button->resize(120, 20); // 1800 x 300 twips
        button->show();
        QApplication::processEvents();
        button->Caption(QStringLiteral("Run"));
    }
    forms::PictureBox *pic() const { return button->surface(); }
    // The border: left edge, top edge, right edge, bottom edge.
    Color left() const { return pic()->Point(0, 150); }
    Color top() const { return pic()->Point(900, 0); }
    Color right() const { return pic()->Point(1790, 150); }
    Color bottom() const { return pic()->Point(900, 290); }
    Color face() const { return forms::ResolveColor(button->BackColor()); }
    // Pixels of colour c inside the border.
    int inkOf(Color c) const
    {
        const QImage &img = pic()->Image();
        int n = 0;
        for (int y = 1; y < img.height() - 1; ++y)
            for (int x = 1; x < img.width() - 1; ++x)
                n += forms::FromQColor(img.pixelColor(x, y)) == c;
        return n;
    }
    // The leftmost column inside the border with a pixel of colour c; -1 when none.
    int firstColumnOf(Color c) const
    {
        const QImage &img = pic()->Image();
        for (int x = 1; x < img.width() - 1; ++x)
            for (int y = 1; y < img.height() - 1; ++y)
                if (forms::FromQColor(img.pixelColor(x, y)) == c)
                    return x;
        return -1;
    }

    std::unique_ptr<LvButton> button;
};

TEST(LvButtonFace, PictureAndCaptionGeometry)
{
    struct Case {
        double H, th;
        double side, x, y;
    };
    const QList<Case> cases{
        {300, 195, 240, 310, 52.5},
        {100, 195, 40, 110, 0}, // lower than the caption: the caption starts at the top
        {40, 195, 0, 70, 0},
    };
    for (const Case &c : cases) {
        const LvButton::FaceGeometry g = LvButton::Face(c.H, c.th);
        EXPECT_EQ(g.picLeft, 30);
        EXPECT_EQ(g.picTop, 30);
        EXPECT_EQ(g.picSide, c.side) << c.H;
        EXPECT_EQ(g.captionX, c.x) << c.H;
        EXPECT_EQ(g.captionY, c.y) << c.H;
    }
}

TEST_F(ButtonTest, RaisedFaceWithPictureAndBlackCaption)
{
    EXPECT_EQ(left(), White);
    EXPECT_EQ(top(), White);
    EXPECT_EQ(right(), Black);
    EXPECT_EQ(bottom(), Black);
    // The picture fills a square 30 twips inside the surface; the caption begins right of it.
    EXPECT_EQ(button->pictureLabel()->geometry(), QRect(2, 2, 16, 16));
    EXPECT_FALSE(button->Picture().isNull()) << "a new button has its small built-in picture";
    EXPECT_EQ(button->Picture().size(), QSize(15, 16));
    const int x = firstColumnOf(Black);
    EXPECT_GE(x, 20);
    EXPECT_LE(x, 24);
    // ForeColor is kept but the caption stays black.
    button->ForeColor(forms::RGB(255, 0, 0));
    button->Caption(QStringLiteral("Run"));
    EXPECT_EQ(button->ForeColor(), forms::RGB(255, 0, 0));
    EXPECT_EQ(inkOf(forms::RGB(255, 0, 0)), 0);
    EXPECT_GT(inkOf(Black), 0);
}

TEST_F(ButtonTest, PressShowsSunkenAndClickFiresOnlyWhenEnabled)
{
    QSignalSpy clicks(button.get(), &LvButton::Click);
    QTest::mousePress(pic(), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(left(), Black);
    EXPECT_EQ(right(), White);
    QTest::mouseRelease(pic(), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(left(), White);
    EXPECT_EQ(right(), Black);
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(button->pictureLabel(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(clicks.count(), 2);

    button->Enabled(false);
    EXPECT_FALSE(button->pictureLabel()->isVisible());
    EXPECT_EQ(right(), forms::ResolveColor(0x80000010));
    EXPECT_EQ(left(), White);
    EXPECT_GT(inkOf(forms::ResolveColor(0x80000010)), 0) << "grey caption and frame";
    QTest::mousePress(pic(), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(left(), White) << "no sunken border";
    QTest::mouseRelease(pic(), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(clicks.count(), 2);

    button->Enabled(true);
    EXPECT_TRUE(button->pictureLabel()->isVisible());
    QTest::mouseClick(pic(), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(clicks.count(), 3);
}

TEST_F(ButtonTest, FlatButtonRaisesOnHoverAndFlattensAfterThePointerLeaves)
{
    QSignalSpy changes(button.get(), &LvButton::PropertyChanged);
    button->BorderStyle(1);
    EXPECT_EQ(left(), face());
    EXPECT_EQ(right(), face());
    EXPECT_FALSE(button->hoverTimerActive());

    QWidget *under = pic();
    LvButton::setWindowUnderPointer([&] { return under; });
    QTest::mouseMove(pic(), QPoint(50, 10));
    EXPECT_EQ(button->BorderStyle(), 0);
    EXPECT_TRUE(button->hoverTimerActive());
    EXPECT_EQ(left(), White);
    EXPECT_EQ(right(), Black) << "the raised border while the pointer is over it";
    // While the pointer stays, a tick changes nothing.
    button->tmrTimer();
    EXPECT_EQ(button->BorderStyle(), 0);
    // The first tick after it left makes the button flat again.
    under = nullptr;
    button->tmrTimer();
    EXPECT_EQ(button->BorderStyle(), 1);
    EXPECT_FALSE(button->hoverTimerActive());
    EXPECT_EQ(left(), face());
    EXPECT_EQ(button->WriteProperties().value(QStringLiteral("BorderStyle")).toInt(), 1);
    QStringList names;
    for (const QList<QVariant> &c : changes)
        names << c.at(0).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("BorderStyle"), QStringLiteral("BorderStyle"), QStringLiteral("BorderStyle")}));

    // A raised button has no hover.
    button->BorderStyle(0);
    QTest::mouseMove(pic(), QPoint(60, 12));
    EXPECT_FALSE(button->hoverTimerActive());

    // In a designer a flat button shows a white border on all sides.
    button->BorderStyle(1);
    button->setDesignMode(true);
    EXPECT_EQ(left(), White);
    EXPECT_EQ(bottom(), White);
}

TEST_F(ButtonTest, SavedPropertiesRoundTrip)
{
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    button->Picture(picture);
    button->Caption(QStringLiteral("Открыть 😀"));
    button->ForeColor(forms::RGB(255, 0, 0));
    button->BackColor(forms::RGB(200, 220, 240));
    QFont font(QStringLiteral("DejaVu Sans"), 11);
    font.setItalic(true);
    button->Font(font);
    button->BorderStyle(2);
    button->ToolTip(QStringLiteral("Runs the package"));
    button->Enabled(false);
    const QVariantMap bag = button->WriteProperties();
    EXPECT_EQ(bag.size(), 8);

    LvButton copy;
    copy.resize(120, 20);
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.Picture(), picture);
    EXPECT_EQ(copy.Caption(), QStringLiteral("Открыть 😀"));
    EXPECT_EQ(copy.ForeColor(), forms::RGB(255, 0, 0));
    EXPECT_EQ(copy.BackColor(), forms::RGB(200, 220, 240));
    EXPECT_FALSE(copy.Enabled());
    EXPECT_EQ(copy.Font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(copy.Font().italic());
    EXPECT_DOUBLE_EQ(copy.Font().pointSizeF(), 11) << "the size is kept, not the 8.25 points of a new button";
    EXPECT_DOUBLE_EQ(copy.WriteProperties().value(QStringLiteral("Font")).value<QFont>().pointSizeF(), 11);
    EXPECT_EQ(copy.BorderStyle(), 2);
    EXPECT_EQ(copy.ToolTip(), QStringLiteral("Runs the package"));
    EXPECT_EQ(copy.pictureLabel()->toolTip(), QStringLiteral("Runs the package"));
    // Read as disabled, the picture stays (no Enabled write); clicks raise nothing.
    copy.show();
    QApplication::processEvents();
    EXPECT_TRUE(copy.pictureLabel()->isVisible());
    QSignalSpy clicks(&copy, &LvButton::Click);
    QTest::mouseClick(copy.surface(), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(clicks.count(), 0);

    // A font given in pixels (as the drawing surface holds it) keeps its size too.
    QFont pixels(QStringLiteral("DejaVu Sans"));
    pixels.setPixelSize(20);
    LvButton other;
    other.ReadProperties({{QStringLiteral("Font"), pixels}});
    EXPECT_DOUBLE_EQ(other.Font().pointSizeF(), 15);
    // A family the machine lacks gives the application's font, not whatever the font configuration substitutes.
    other.Font(QFont(QStringLiteral("No Such Family Qx7"), 9));
    EXPECT_EQ(other.Font().family(), QApplication::font().family());
    EXPECT_DOUBLE_EQ(other.Font().pointSizeF(), 9);

    // Nothing saved: the defaults, and no picture.
    LvButton fresh;
    fresh.ReadProperties({});
    EXPECT_TRUE(fresh.Picture().isNull());
    EXPECT_EQ(fresh.Caption(), QString());
    EXPECT_EQ(fresh.BackColor(), 0x8000000Fu);
    EXPECT_TRUE(fresh.Enabled());
    EXPECT_EQ(fresh.BorderStyle(), 0);
    // A new button placed on a window takes its instance name as caption.
    fresh.InitProperties(QStringLiteral("LvButton1"));
    EXPECT_EQ(fresh.Caption(), QStringLiteral("LvButton1"));
}

TEST_F(ButtonTest, SavedWithBorderStyleTwoIsFlatAndOneAfterTheFirstHover)
{
    QVariantMap bag = button->WriteProperties();
    bag[QStringLiteral("BorderStyle")] = 2;
    button->ReadProperties(bag);
    EXPECT_EQ(left(), face());
    LvButton::setWindowUnderPointer([] { return nullptr; });
    QTest::mouseMove(pic(), QPoint(50, 10));
    EXPECT_EQ(button->BorderStyle(), 0);
    button->tmrTimer();
    EXPECT_EQ(button->BorderStyle(), 1);
}

TEST_F(ButtonTest, TheLibrariesLeaveTheBorderToTheNextPaint)
{
    const Color red = forms::RGB(255, 0, 0);
    button->BackColor(red);
    EXPECT_EQ(left(), White) << "the face is drawn again over the new colour";
    make(ControlBuild::CommandLibrary);
    button->BackColor(red);
    EXPECT_EQ(left(), red);
    button->DrawFace();
    EXPECT_EQ(left(), White);
}

} // namespace
