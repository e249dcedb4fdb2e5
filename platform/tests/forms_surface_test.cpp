// Drawing on the picture box: the pixels land where the twips say (15 twips a pixel, half to even).
#include "platform/forms/PictureBox.h"
#include "platform/forms/Twips.h"

#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>

using namespace forms;

namespace {

const QColor White(255, 255, 255);
const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
const QColor Blue(0, 0, 255);
const QColor Yellow(255, 255, 0);

class FormsSurface : public ::testing::Test {
protected:
    void SetUp() override
    {
        pic.resize(200, 150); // 3000 x 2250 twips
        pic.setBackColor(vbWhite);
        pic.setForeColor(vbBlack);
        pic.setFontName(QStringLiteral("DejaVu Sans"));
        pic.setFontSize(12);
    }
    QColor px(int x, int y) const { return pic.Image().pixelColor(x, y); }
    // Pixels in the rectangle that are not the back colour.
    int inked(const QRect &r) const
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (pic.Image().rect().contains(x, y) && px(x, y) != White)
                    ++n;
        return n;
    }
    PictureBox pic;
};

} // namespace

TEST_F(FormsSurface, ScaleSizeInTwips)
{
    EXPECT_EQ(pic.ScaleWidth(), 3000);
    EXPECT_EQ(pic.ScaleHeight(), 2250);
    EXPECT_EQ(pic.Image().size(), QSize(200, 150));
}

TEST_F(FormsSurface, LineLandsOnRoundedPixelsAndMovesThePosition)
{
    pic.Line(150, 300, 1500, 300, vbRed);
    EXPECT_EQ(px(10, 20), Red);
    EXPECT_EQ(px(55, 20), Red);
    EXPECT_EQ(px(100, 20), Red);
    EXPECT_EQ(px(9, 20), White);
    EXPECT_EQ(px(101, 20), White);
    EXPECT_EQ(px(55, 19), White);
    EXPECT_EQ(px(55, 21), White);
    EXPECT_EQ(pic.CurrentX(), 1500);
    EXPECT_EQ(pic.CurrentY(), 300);

    // Half-pixel positions round to the even pixel: 22.5 → 2 (1.5), 37.5 → 2 (2.5), 52.5 → 4 (3.5).
    struct Case { double y; int row; } cases[] = {{22.5, 2}, {37.5, 2}, {52.5, 4}, {67.5, 4}, {83, 6}};
    for (const auto &c : cases) {
        pic.Cls();
        pic.Line(1500, c.y, 1800, c.y, vbBlue);
        EXPECT_EQ(px(110, c.row), Blue) << c.y;
        for (int r = 0; r < 10; ++r)
            if (r != c.row)
                EXPECT_EQ(px(110, r), White) << c.y << " row " << r;
    }
}

TEST_F(FormsSurface, LineUsesForeColorAndDrawWidth)
{
    pic.setForeColor(vbGreen);
    pic.setDrawWidth(3);
    pic.Line(300, 600, 1200, 600);
    EXPECT_EQ(px(50, 39), Green);
    EXPECT_EQ(px(50, 40), Green);
    EXPECT_EQ(px(50, 41), Green);
    EXPECT_EQ(px(50, 37), White);
    EXPECT_EQ(px(50, 43), White);
}

TEST_F(FormsSurface, FilledBoxIncludesBothCorners)
{
    pic.Line(300, 450, 750, 900, vbBlue, true, true); // pixels (20,30) to (50,60)
    EXPECT_EQ(px(20, 30), Blue);
    EXPECT_EQ(px(50, 60), Blue);
    EXPECT_EQ(px(35, 45), Blue);
    EXPECT_EQ(px(19, 45), White);
    EXPECT_EQ(px(51, 45), White);
    EXPECT_EQ(px(35, 29), White);
    EXPECT_EQ(px(35, 61), White);
    EXPECT_EQ(inked(QRect(0, 0, 200, 150)), 31 * 31);
    // Corners given the other way round make the same box.
    pic.Cls();
    pic.Line(750, 900, 300, 450, vbBlue, true, true);
    EXPECT_EQ(inked(QRect(0, 0, 200, 150)), 31 * 31);
    EXPECT_EQ(px(20, 30), Blue);
}

TEST_F(FormsSurface, OutlineBoxFollowsFillStyle)
{
    pic.Line(300, 450, 750, 900, vbGreen, true);
    for (QPoint edge : {QPoint(20, 45), QPoint(50, 45), QPoint(35, 30), QPoint(35, 60), QPoint(20, 30), QPoint(50, 60)})
        EXPECT_EQ(px(edge.x(), edge.y()), Green) << edge.x() << "," << edge.y();
    EXPECT_EQ(px(35, 45), White);
    EXPECT_EQ(px(51, 45), White);
    EXPECT_EQ(px(35, 61), White);

    pic.Cls();
    pic.setFillStyle(vbFSSolid);
    pic.setFillColor(vbYellow);
    pic.Line(300, 450, 750, 900, vbGreen, true);
    EXPECT_EQ(px(35, 45), Yellow);
    EXPECT_EQ(px(21, 31), Yellow);
    EXPECT_EQ(px(20, 45), Green);
    EXPECT_EQ(px(50, 60), Green);
    EXPECT_EQ(px(51, 45), White);

    // "BF" fills with the line colour whatever the fill settings.
    pic.Line(1500, 450, 1800, 900, vbRed, true, true);
    EXPECT_EQ(px(110, 45), Red);
}

TEST_F(FormsSurface, CircleOutlineAndFill)
{
    pic.Circle(1500, 1500, 300, vbRed); // centre (100,100) is outside 150 rows; use the top half
    pic.Cls();
    pic.Circle(1500, 900, 300, vbRed);  // centre (100,60), radius 20 pixels
    EXPECT_EQ(px(120, 60), Red);
    EXPECT_EQ(px(80, 60), Red);
    EXPECT_EQ(px(100, 40), Red);
    EXPECT_EQ(px(100, 80), Red);
    EXPECT_EQ(px(100, 60), White);
    EXPECT_EQ(px(122, 60), White);
    EXPECT_EQ(px(100, 38), White);
    EXPECT_EQ(px(116, 44), White); // outside the circle, inside its bounding box
    EXPECT_EQ(pic.CurrentX(), 1500);
    EXPECT_EQ(pic.CurrentY(), 900);

    pic.Cls();
    pic.setFillStyle(vbFSSolid);
    pic.setFillColor(vbYellow);
    pic.Circle(1500, 900, 300, vbRed);
    EXPECT_EQ(px(100, 60), Yellow);
    EXPECT_EQ(px(110, 70), Yellow);
    EXPECT_EQ(px(120, 60), Red);
    EXPECT_EQ(px(116, 44), White);
}

TEST_F(FormsSurface, PrintDrawsAtThePositionAndAdvancesOneRow)
{
    const double h = pic.TextHeight(QStringLiteral("A"));
    const double w = pic.TextWidth(QStringLiteral("WWW"));
    ASSERT_GT(h, 0);
    ASSERT_GT(w, 0);
    EXPECT_EQ(std::fmod(h, 15.0), 0.0);
    EXPECT_EQ(std::fmod(w, 15.0), 0.0);

    pic.setCurrentX(300);
    pic.setCurrentY(600);
    pic.setForeColor(vbRed);
    pic.Print(QStringLiteral("WWW"));
    const QRect box(20, 40, int(w / 15), int(h / 15));
    EXPECT_GT(inked(box), 20);
    EXPECT_EQ(inked(QRect(0, 0, 200, 40)), 0);        // nothing above the print position
    EXPECT_EQ(inked(QRect(0, 0, 19, 150)), 0);        // nothing left of it
    EXPECT_EQ(inked(QRect(box.right() + 2, 0, 50, 150)), 0);
    EXPECT_EQ(inked(QRect(0, box.bottom() + 1, 200, 50)), 0);
    bool red = false;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            red = red || px(x, y) == Red;
    EXPECT_TRUE(red);
    EXPECT_EQ(pic.CurrentX(), 0);
    EXPECT_EQ(pic.CurrentY(), 600 + h);

    // Rows printed one after another stack without a gap or overlap.
    pic.Print(QStringLiteral("WWW"));
    EXPECT_EQ(pic.CurrentY(), 600 + 2 * h);
    EXPECT_GT(inked(QRect(0, 40 + int(h / 15), int(w / 15), int(h / 15))), 20);
}

TEST_F(FormsSurface, PrintInlineKeepsTheRow)
{
    pic.setCurrentX(150);
    pic.setCurrentY(300);
    pic.PrintInline(QStringLiteral("ab"));
    EXPECT_EQ(pic.CurrentX(), 150 + pic.TextWidth(QStringLiteral("ab")));
    EXPECT_EQ(pic.CurrentY(), 300);
    pic.PrintInline(QString());
    EXPECT_EQ(pic.CurrentX(), 150 + pic.TextWidth(QStringLiteral("ab")));
    // An empty Print still moves to the next row.
    pic.Print();
    EXPECT_EQ(pic.CurrentX(), 0);
    EXPECT_EQ(pic.CurrentY(), 300 + pic.TextHeight(QStringLiteral("A")));
}

TEST_F(FormsSurface, PrintWithLineBreaksPrintsRows)
{
    const double h = pic.TextHeight(QStringLiteral("A"));
    EXPECT_EQ(pic.TextHeight(QStringLiteral("a\r\nb")), 2 * h);
    EXPECT_EQ(pic.TextHeight(QStringLiteral("a\nb\nc")), 3 * h);
    EXPECT_EQ(pic.TextWidth(QStringLiteral("W\r\nWWW")), pic.TextWidth(QStringLiteral("WWW")));
    EXPECT_EQ(pic.TextWidth(QString()), 0);

    pic.setCurrentX(1500);
    pic.Print(QStringLiteral("W\r\nW"));
    EXPECT_EQ(pic.CurrentY(), 2 * h);
    const int row2 = int(h / 15);
    EXPECT_GT(inked(QRect(100, 0, 20, row2)), 0);           // first row at x = 1500
    EXPECT_GT(inked(QRect(0, row2, 20, row2)), 0);          // second row from the left edge
    EXPECT_EQ(inked(QRect(100, row2, 20, row2)), 0);
}

TEST_F(FormsSurface, PrintLeavesTheBackgroundBehindTheText)
{
    pic.Line(0, 0, 1500, 600, vbYellow, true, true);
    pic.Print(QStringLiteral("i i"));
    int yellow = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            yellow += px(x, y) == Yellow;
    EXPECT_GT(yellow, 400);
}

TEST_F(FormsSurface, FontSwitches)
{
    const double plain = pic.TextWidth(QStringLiteral("WWWWWW"));
    pic.setFontBold(true);
    EXPECT_GT(pic.TextWidth(QStringLiteral("WWWWWW")), plain);
    pic.setFontBold(false);
    const double h12 = pic.TextHeight(QStringLiteral("A"));
    pic.setFontSize(24);
    EXPECT_GT(pic.TextHeight(QStringLiteral("A")), 1.5 * h12);
    EXPECT_EQ(pic.FontSize(), 24);
    pic.setFontSize(0); // ignored: a surface always has a usable font
    EXPECT_EQ(pic.FontSize(), 24);
    pic.setFontSize(12);

    // Underline: some row under the text is inked across (almost) the whole width, which "x x" never is.
    auto fullRows = [&] {
        const int w = int(pic.TextWidth(QStringLiteral("x x")) / 15), h = int(pic.TextHeight(QStringLiteral("x")) / 15);
        int rows = 0;
        for (int y = 0; y < h; ++y)
            rows += inked(QRect(0, y, w, 1)) >= w - 2;
        return rows;
    };
    pic.Print(QStringLiteral("x x"));
    EXPECT_EQ(fullRows(), 0);
    pic.Cls();
    pic.setFontUnderline(true);
    pic.Print(QStringLiteral("x x"));
    EXPECT_GE(fullRows(), 1);
    EXPECT_TRUE(pic.SurfaceFont().underline());
}

TEST_F(FormsSurface, ClsAndBackColor)
{
    pic.Line(0, 0, 1500, 1500, vbRed, true, true);
    pic.setCurrentX(99);
    pic.setCurrentY(77);
    pic.Cls();
    EXPECT_EQ(inked(QRect(0, 0, 200, 150)), 0);
    EXPECT_EQ(pic.CurrentX(), 0);
    EXPECT_EQ(pic.CurrentY(), 0);

    pic.Line(0, 0, 1500, 1500, vbRed, true, true);
    pic.setBackColor(vbBlue); // erases what was drawn
    EXPECT_EQ(px(50, 50), Blue);
    EXPECT_EQ(px(199, 149), Blue);

    // A system colour resolves through the palette at the time of drawing.
    pic.setBackColor(vbButtonFace);
    EXPECT_EQ(px(0, 0), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(pic.BackColor(), vbButtonFace);
}

TEST_F(FormsSurface, PointAndPSet)
{
    pic.PSet(150, 150, vbRed);
    EXPECT_EQ(px(10, 10), Red);
    EXPECT_EQ(pic.Point(150, 150), vbRed);
    EXPECT_EQ(pic.Point(157, 143), vbRed); // 10.47 and 9.53 pixels round to 10
    EXPECT_EQ(pic.Point(142.5, 150), vbRed); // 9.5 → 10
    EXPECT_EQ(pic.Point(127.5, 150), vbWhite); // 8.5 → 8
    EXPECT_EQ(pic.Point(0, 0), vbWhite);
    EXPECT_EQ(pic.Point(-15, 0), PictureBox::PointOutside);
    EXPECT_EQ(pic.Point(0, 2250), PictureBox::PointOutside);
    EXPECT_EQ(pic.CurrentX(), 150);
    pic.PSet(-300, -300); // off the surface: nothing happens
    EXPECT_EQ(inked(QRect(0, 0, 200, 150)), 1);
}

TEST_F(FormsSurface, PaintPictureStretches)
{
    QImage img(2, 2, QImage::Format_RGB32);
    img.setPixelColor(0, 0, Red);
    img.setPixelColor(1, 0, Green);
    img.setPixelColor(0, 1, Blue);
    img.setPixelColor(1, 1, Yellow);
    pic.PaintPicture(img, 300, 300, 600, 600); // pixels 20..59, 20 a quadrant
    EXPECT_EQ(px(20, 20), Red);
    EXPECT_EQ(px(39, 39), Red);
    EXPECT_EQ(px(40, 20), Green);
    EXPECT_EQ(px(59, 39), Green);
    EXPECT_EQ(px(20, 40), Blue);
    EXPECT_EQ(px(59, 59), Yellow);
    EXPECT_EQ(px(19, 30), White);
    EXPECT_EQ(px(60, 30), White);
    EXPECT_EQ(px(30, 60), White);

    // Without a size the picture keeps its own.
    pic.Cls();
    pic.PaintPicture(img, 1500, 1500);
    EXPECT_EQ(inked(QRect(0, 0, 200, 150)), 4);
    EXPECT_EQ(px(101, 101), Yellow);

    // A negative width mirrors it, leftwards from the point.
    pic.Cls();
    pic.PaintPicture(img, 900, 300, -600, 600);
    EXPECT_EQ(px(25, 25), Green);
    EXPECT_EQ(px(55, 25), Red);
    EXPECT_EQ(px(60, 25), White);

    // Nothing for an empty picture or an empty rectangle.
    pic.Cls();
    pic.PaintPicture(QImage(), 0, 0, 300, 300);
    pic.PaintPicture(img, 0, 0, 0, 300);
    EXPECT_EQ(inked(QRect(0, 0, 200, 150)), 0);

    // Another surface's image can be painted too.
    PictureBox other;
    other.resize(10, 10);
    other.setBackColor(vbGreen);
    pic.PaintPicture(other.Image(), 1500, 0, 300, 300);
    EXPECT_EQ(px(110, 10), Green);
}

TEST_F(FormsSurface, DrawingPersistsAndTheWidgetShowsIt)
{
    pic.Line(300, 300, 600, 600, vbRed, true, true);
    pic.Print(QStringLiteral("W"));
    const QImage before = pic.Image().copy();
    pic.resize(260, 180);
    EXPECT_EQ(pic.ScaleWidth(), 3900);
    EXPECT_EQ(pic.Image().size(), QSize(260, 180));
    EXPECT_EQ(pic.Image().copy(0, 0, 200, 150), before);
    EXPECT_EQ(px(250, 170), White);
    // The window shows exactly the persistent image.
    EXPECT_EQ(pic.grab().toImage().convertToFormat(QImage::Format_RGB32), pic.Image());
}

TEST_F(FormsSurface, AutoRedrawOffDrawsOnTheScreenOnly)
{
    pic.Line(0, 0, 300, 300, vbRed, true, true);
    pic.setAutoRedraw(false);
    pic.Line(1500, 0, 1800, 300, vbBlue, true, true);
    EXPECT_EQ(pic.ScreenImage().pixelColor(110, 10), Blue);
    EXPECT_EQ(px(110, 10), White);
    EXPECT_EQ(pic.Point(1650, 150), vbBlue);
    EXPECT_EQ(pic.grab().toImage().pixelColor(110, 10), Blue);
    pic.Cls(); // clears what was drawn with AutoRedraw off, keeps the persistent image
    EXPECT_EQ(pic.ScreenImage().pixelColor(110, 10), White);
    EXPECT_EQ(pic.ScreenImage().pixelColor(10, 10), Red);
    pic.Line(1500, 0, 1800, 300, vbBlue, true, true);
    pic.Refresh();
    EXPECT_EQ(pic.ScreenImage().pixelColor(110, 10), White);
    pic.setAutoRedraw(true);
    pic.Line(1500, 0, 1800, 300, vbBlue, true, true);
    EXPECT_EQ(px(110, 10), Blue);
    EXPECT_EQ(pic.grab().toImage().pixelColor(110, 10), Blue);
}

TEST_F(FormsSurface, AViewportScrolledRightDrawsInSurfaceCoordinates)
{
    // The widget shows surface x from ViewLeft on; the images stay the widget's size however far it scrolls.
    QWidget child(&pic);
    child.move(40, 10);
    pic.setViewLeft(1500 * 15); // 1500 pixels
    EXPECT_DOUBLE_EQ(pic.ViewLeft(), 1500 * 15);
    EXPECT_DOUBLE_EQ(pic.ScaleWidth(), (1500 + 200) * 15);
    EXPECT_EQ(pic.Image().size(), QSize(200, 150));
    EXPECT_EQ(child.pos(), QPoint(40 - 1500, 10)); // children move with what is drawn
    pic.Line(1510 * 15, 20 * 15, 1519 * 15, 29 * 15, vbRed, true, true);
    EXPECT_EQ(px(10, 20), Red);
    EXPECT_EQ(px(19, 29), Red);
    EXPECT_EQ(pic.Point(1515 * 15, 25 * 15), vbRed);
    EXPECT_EQ(pic.Point(15 * 15, 25 * 15), PictureBox::PointOutside); // scrolled out
    EXPECT_EQ(pic.ToWidget(1515 * 15, 25 * 15), QPoint(15, 25));
    pic.setCurrentX(1600 * 15);
    pic.setCurrentY(60 * 15);
    pic.Print(QStringLiteral("W"));
    EXPECT_GT(inked(QRect(100, 60, 20, 20)), 5);
    // Scrolling back keeps what stays in view where it is on the surface.
    pic.setViewLeft(1505 * 15);
    EXPECT_EQ(px(5, 20), Red);
    EXPECT_EQ(px(14, 29), Red);
    EXPECT_EQ(child.pos(), QPoint(40 - 1505, 10));
}

TEST_F(FormsSurface, TextInkStaysInsideItsRow)
{
    // Rows printed one under the other and filled again: "_" of the upper row must not reach the lower row.
    for (int px : {12, 13, 14, 15, 16, 19, 27}) {
        pic.setFontName(QStringLiteral("DejaVu Sans Mono"));
        pic.setFontSize(px * 72.0 / 96.0);
        pic.Cls();
        pic.Print(QStringLiteral("a_b"));
        const double row = pic.TextHeight(QStringLiteral("A"));
        const int bottom = TwipsToPixels(row);
        EXPECT_EQ(inked(QRect(0, bottom, 200, 150 - bottom)), 0) << px;
        EXPECT_GT(inked(QRect(0, 0, 200, bottom)), 0) << px;
    }
}

TEST_F(FormsSurface, EllipseAspectSetsTheShorterHalfAxis)
{
    // aspect 0.5: 600 twips (40 px) across, 20 px down; aspect 2: 40 px down, 20 px across.
    pic.Circle(1500, 1125, 600, vbRed, std::nullopt, std::nullopt, 0.5);
    EXPECT_EQ(px(100 + 40, 75), Red);
    EXPECT_EQ(px(100, 75 - 20), Red);
    EXPECT_EQ(inked(QRect(100, 75 - 30, 1, 8)), 0); // nothing above the flat ellipse
    pic.Cls();
    pic.Circle(1500, 1125, 600, vbRed, std::nullopt, std::nullopt, 2.0);
    EXPECT_EQ(px(100, 75 + 40), Red);
    EXPECT_EQ(px(100 + 20, 75), Red);
    EXPECT_EQ(inked(QRect(100 + 28, 75 - 2, 8, 5)), 0);
}

TEST_F(FormsSurface, ArcsRunCounterClockwiseFromThreeOClock)
{
    constexpr double pi = 3.1415;
    struct Case {
        double start, end;
        QPoint inkedPoint, blankPoint; // offsets from the centre
    } cases[] = {
        {pi / 2, pi, {-21, -21}, {21, 21}},          // top left
        {0, pi / 2, {21, -21}, {-21, 21}},           // top right
        {pi, 3 * pi / 2, {-21, 21}, {21, -21}},      // bottom left
        {3 * pi / 2, 0, {21, 21}, {-21, -21}},       // bottom right, through the zero angle
    };
    for (const Case &c : cases) {
        pic.Cls();
        pic.setDrawWidth(2);
        pic.Circle(1500, 1125, 450, vbRed, c.start, c.end); // 30 px radius
        const QPoint centre(100, 75);
        const QPoint a = centre + c.inkedPoint, b = centre + c.blankPoint;
        EXPECT_GT(inked(QRect(a - QPoint(2, 2), QSize(5, 5))), 0) << c.start;
        EXPECT_EQ(inked(QRect(b - QPoint(2, 2), QSize(5, 5))), 0) << c.start;
        EXPECT_EQ(px(100, 75), White) << "an arc is not filled";
    }
}

TEST_F(FormsSurface, InvisiblePenKeepsOutlinesOffButFillsStillPaint)
{
    pic.setDrawStyle(vbInvisible);
    pic.Line(150, 150, 1500, 150, vbRed);
    EXPECT_EQ(inked(QRect(0, 0, 200, 20)), 0);
    EXPECT_EQ(pic.CurrentX(), 1500);
    pic.setFillStyle(vbFSSolid);
    pic.setFillColor(vbBlue);
    pic.Line(300, 300, 600, 600, vbRed, true);
    EXPECT_EQ(px(20, 20), Blue); // the corner belongs to the fill, not to a red outline
    EXPECT_EQ(px(40, 40), Blue);
    pic.setDrawStyle(42);
    EXPECT_EQ(pic.DrawStyle(), vbSolid);
}

TEST_F(FormsSurface, StretchCopyTakesTheSourceRectangle)
{
    QImage src(40, 20, QImage::Format_RGB32);
    src.fill(Qt::green);
    {
        QPainter p(&src);
        p.fillRect(QRect(0, 0, 10, 20), Qt::red);   // left quarter red
        p.fillRect(QRect(30, 0, 10, 20), Qt::blue); // right quarter blue
    }
    // Source: the left red strip (0, 0, 150 x 300 twips) stretched to 60 x 30 px.
    pic.PaintPicture(src, 150, 150, 900, 450, 0, 0, 150, 300);
    EXPECT_EQ(px(10, 10), Red);
    EXPECT_EQ(px(69, 39), Red);
    EXPECT_EQ(px(70, 20), White);
    // Source reaching past the picture is cut to it; a mirrored copy lands left of the point.
    pic.Cls();
    pic.PaintPicture(src, 1500, 0, -900, 300, 300, 0, 900, 300); // green then blue, mirrored
    EXPECT_EQ(px(41, 5), Blue);
    EXPECT_EQ(px(98, 5), Green);
    EXPECT_EQ(px(101, 5), White);
    pic.Cls();
    pic.PaintPicture(src, 0, 0, 300, 300, 900, 0, 0, 300); // empty source
    EXPECT_EQ(inked(QRect(0, 0, 30, 30)), 0);
}

TEST_F(FormsSurface, VerticalViewOffsetScrollsDrawingAndPointer)
{
    pic.Line(0, 1500, 3000, 1500, vbRed); // pixel row 100
    pic.setViewTop(750);                  // 50 px down
    EXPECT_EQ(px(10, 50), Red);
    EXPECT_EQ(pic.ScaleHeight(), 2250 + 750);
    EXPECT_EQ(pic.Point(150, 1500), FromQColor(Red));
    pic.Line(0, 2700, 3000, 2700, vbBlue); // surface row 180, shown at 130
    EXPECT_EQ(px(10, 130), Blue);
    EXPECT_EQ(pic.ToWidget(150, 2700), QPoint(10, 130));
    pic.setViewTop(-30);
    EXPECT_EQ(pic.ViewTop(), 0);
    EXPECT_EQ(px(10, 100), Red); // scrolled back, what stayed in view comes along
}

TEST_F(FormsSurface, TransformImageKeepsTheSize)
{
    pic.Line(0, 0, 150, 150, vbRed, true, true);
    pic.TransformImage([](QImage &img) { img = img.scaled(10, 10); });
    EXPECT_EQ(pic.Image().size(), QSize(200, 150));
    pic.TransformImage([](QImage &img) { img.fill(Qt::blue); });
    EXPECT_EQ(px(199, 149), Blue);
}
