// Gradient fill, black and white, rounded border, page text and the comment box, read back from the pixels.
#include "viewer/ViewerState.h"
#include "viewer/render/Effects.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/TextDrawing.h"

#include "platform/forms/PictureBox.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

namespace {

// Test environment that makes German the default QLocale before any test runs. Any number
// formatting or parsing that goes through the default locale then meets a comma as the decimal
// separator.
class CommaLocale : public ::testing::Environment {
public:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
};
// Registered at namespace scope so it happens during static initialisation. Google Test takes
// ownership of the environment; the pointer only gives the call somewhere to go.
const auto *commaLocale = ::testing::AddGlobalTestEnvironment(new CommaLocale);

// Reads back one pixel in pixel coordinates, while the drawing calls below take twips. At 15 twips
// to the pixel, pixel 10 is twip 150.
QColor px(const forms::PictureBox &pic, int x, int y)
{
    return pic.Image().pixelColor(x, y);
}

} // namespace

// Each row gives a kind and the variant, axis and start value C that GradientOf must return. Kinds
// 0 and -5 fall back to variant 1 with the kind itself as the axis, and kind 9 has a negative C.
TEST(RenderGradient, KindsGiveVariantAxisAndStart)
{
    const struct {
        int kind, variant, axis, C;
    } cases[] = {{1, 1, 1, 200}, {2, 1, 2, 200}, {3, 1, 3, 200}, {4, 2, 1, 150}, {6, 2, 3, 150},
                 {9, 3, 3, -150}, {10, 4, 1, 200}, {0, 1, 0, 200}, {-5, 1, -5, 200}};
    for (const auto &c : cases) {
        const GradientKind g = GradientOf(c.kind);
        EXPECT_EQ(g.variant, c.variant) << c.kind;
        EXPECT_EQ(g.axis, c.axis) << c.kind;
        EXPECT_EQ(g.C, c.C) << c.kind;
    }
    // The axes in the table follow a cycle of three (1, 2, 3, then 4 gives 1, 6 gives 3, 10 gives
    // 1). In that cycle 2000000000 lands on 2, and the result must come without stepping through
    // the cycle.
    const GradientKind huge = GradientOf(2000000000); // no loop of 600 million steps
    EXPECT_EQ(huge.axis, 2);
}

TEST(RenderGradient, BandValuesGoAndComeBack)
{
    // One value per band from start to end inclusive, so 0..200 yields 201 entries. Kind 2 starts
    // at its C of 200, sinks to 101 at the middle and climbs back to 201.
    std::vector<int> v = GradientValues(GradientOf(2), 0, 200);
    ASSERT_EQ(v.size(), 201u);
    EXPECT_EQ(v[0], 200);
    EXPECT_EQ(v[99], 101);
    EXPECT_EQ(v[100], 101);
    EXPECT_EQ(v[200], 201);
    // Kind 1 over only eleven bands overshoots its start, ending at 220.
    v = GradientValues(GradientOf(1), 0, 10);
    EXPECT_EQ(v.back(), 220); // one step past 200 at the last band
    // Kind 4 is variant 2, a single run: 150 at band 0, 75 at band 150 of 300, and 0 at the end.
    v = GradientValues(GradientOf(4), 0, 300); // one way: 150 down to 0
    EXPECT_EQ(v.front(), 150);
    EXPECT_EQ(v[150], 75);
    EXPECT_EQ(v.back(), 0);
    // Kind 9 has C = -150 yet starts at 150. It rises to a peak of 224 and returns to within 2 of
    // its start.
    v = GradientValues(GradientOf(9), 0, 300); // 150 up to about 225 and back
    EXPECT_EQ(v.front(), 150);
    EXPECT_EQ(*std::max_element(v.begin(), v.end()), 224);
    EXPECT_NEAR(v.back(), 150, 2);
    // An empty or reversed range, with start equal to or above end, gives no bands at all.
    EXPECT_TRUE(GradientValues(GradientOf(2), 50, 50).empty());
    EXPECT_TRUE(GradientValues(GradientOf(2), 50, 10).empty());
}

TEST(RenderGradient, FillPaintsRowsAndKeepsTheInputs)
{
    // The box is 40 x 30 pixels (600 x 450 twips) on black, so unpainted pixels read as (0, 0, 0).
    ViewerState s;
    forms::PictureBox box;
    box.resize(40, 30);
    box.setBackColor(forms::vbBlack);
    qint32 r = 10, g = 99, b = 30;
    // r, g and b are passed by reference. The channel the kind moves (green for kind 2) is
    // overwritten with the kind's start value; the others come back unchanged.
    FillGradient(s, box, r, g, b, 2, 0, 0, 150, 300); // 10 x 20 pixels
    EXPECT_EQ(g, 200);
    EXPECT_EQ(r, 10);
    // The state keeps the caller's green of 99, not the overwritten 200, together with the kind.
    EXPECT_EQ(s.GradGreen, 99);
    EXPECT_EQ(s.GradKind, 2);
    // A pixel row shows the last twip band over it: the top row is a few steps below 200.
    EXPECT_EQ(px(box, 0, 0).red(), 10);
    EXPECT_EQ(px(box, 0, 0).blue(), 30);
    EXPECT_GE(px(box, 0, 0).green(), 190);
    // Row 10 of 20 lies at the turning point, where the band values are near 101. Row 19 is almost
    // back up at the top value.
    EXPECT_EQ(px(box, 5, 10).red(), 10);
    EXPECT_LT(px(box, 5, 10).green(), 110); // the middle
    EXPECT_GT(px(box, 5, 19).green(), 185);
    // Pixel 12 is twip 180, past the 150-twip width, so it keeps the black back colour.
    EXPECT_EQ(px(box, 12, 5), QColor(0, 0, 0)); // outside the area

    // Width 0: the whole box; height 0 paints nothing.
    box.Cls();
    r = 0, g = 0, b = 0;
    // Only the kind is given, so the default width 0 covers the whole 40 x 30 box. Kind 4 has axis
    // 1 and moves blue, where kind 2 with axis 2 moved green.
    FillGradient(s, box, r, g, b, 4);
    EXPECT_GE(px(box, 0, 0).blue(), 145);
    EXPECT_EQ(px(box, 0, 0).red(), 0);
    // Kind 4 runs one way from 150 to 0. The bottom row is therefore near 0, and row 15 of 30 is
    // near 75.
    EXPECT_LT(px(box, 39, 29).blue(), 10); // one way down to about 0 at the bottom
    EXPECT_GT(px(box, 39, 15).blue(), 60);
    box.Cls();
    // Height 0 with a width of 300 leaves the cleared box untouched.
    FillGradient(s, box, r, g, b, 1, 0, 100, 300, 0);
    EXPECT_EQ(px(box, 3, 7), QColor(0, 0, 0));
}

TEST(RenderEffects, BlackWhiteTakesTheNearerAndClearsTheFlag)
{
    // The flag is set beforehand; MakeBlackWhite must convert the pixels and then clear it.
    ViewerState s;
    s.BlackWhite = true;
    forms::PictureBox box;
    box.resize(4, 1);
    box.setBackColor(forms::vbWhite);
    // PSet takes twips, so 0, 15 and 30 land on pixels 0, 1 and 2. Pixel 3 keeps the white back
    // colour. A channel sum up to 382 goes to black, 383 and above to white.
    box.PSet(0, 0, forms::RGB(127, 127, 128)); // 382: black
    box.PSet(15, 0, forms::RGB(128, 127, 128)); // 383: white
    // This strong red sums to only 270, so it goes to black.
    box.PSet(30, 0, forms::RGB(250, 10, 10));
    MakeBlackWhite(s, box);
    EXPECT_FALSE(s.BlackWhite);
    EXPECT_EQ(px(box, 0, 0), QColor(0, 0, 0));
    EXPECT_EQ(px(box, 1, 0), QColor(255, 255, 255));
    EXPECT_EQ(px(box, 2, 0), QColor(0, 0, 0));
    EXPECT_EQ(px(box, 3, 0), QColor(255, 255, 255));
}

TEST(RenderText, RoundedBorderCoversTheBandAndRoundsTheCorners)
{
    forms::PictureBox pic;
    pic.resize(320, 240);
    pic.setBackColor(forms::vbBlack);
    // Rectangle at (1000, 1000) sized 3002 x 2002 twips in colour index 4. The band reaches 199
    // twips past each side: 1000 - 199 = 801, and 1000 + 3002 + 199 = 4201.
    DrawRoundedBorder(pic, 1000, 1000, 3002, 2002, 4); // band x 801..4201, y 801..3201
    const QColor salmon(255, 128, 128);
    EXPECT_EQ(px(pic, 54, 150), salmon);  // left band, x 810
    EXPECT_EQ(px(pic, 52, 150), QColor(0, 0, 0)); // x 780: outside
    EXPECT_EQ(px(pic, 279, 150), salmon); // right band, x 4185
    EXPECT_EQ(px(pic, 150, 55), salmon);  // top band
    EXPECT_EQ(px(pic, 150, 100), QColor(0, 0, 0)); // the rectangle itself stays
    // Pixel 58 is twip 870 on both axes, inside the rounding. Pixel 54 (twip 810, 810) lies in the
    // band's square corner but outside the quarter disc, so it stays black.
    EXPECT_EQ(px(pic, 58, 58), salmon);   // inside the corner's quarter disc
    EXPECT_EQ(px(pic, 54, 54), QColor(0, 0, 0)); // the corner square beyond it
    // The pen width is back at 1 after the border is drawn.
    EXPECT_EQ(pic.DrawWidth(), 1);
    pic.Cls();
    // Colour index -1 draws the band in white.
    DrawRoundedBorder(pic, 1000, 1000, 3002, 2002, -1);
    EXPECT_EQ(px(pic, 54, 150), QColor(255, 255, 255));
}

TEST(RenderText, PageTextBandOrPanel)
{
    // PageTextBreaks counts the '#' separators, but a trailing '#' does not count: "a#b#" gives 1
    // and "a#b#c#d" gives 3.
    EXPECT_EQ(PageTextBreaks(QStringLiteral("a#b#")), 1);
    EXPECT_EQ(PageTextBreaks(QStringLiteral("a#b#c#")), 2);
    EXPECT_EQ(PageTextBreaks(QStringLiteral("a#b#c#d")), 3);
    EXPECT_EQ(PageTextBreaks(QStringLiteral("abc")), 0);

    ViewerState s;
    forms::PictureBox pic;
    // 640 x 480 pixels are 9600 x 7200 twips. The picture is a 10 x 10 blue image declared as 150
    // x 150 twips.
    pic.resize(640, 480);
    pic.setFontName(QStringLiteral("DejaVu Sans"));
    pic.setBackColor(forms::vbBlack);
    PageSurfaces p;
    p.pic = &pic;
    p.img.image = QImage(10, 10, QImage::Format_RGB32);
    p.img.image.fill(Qt::blue);
    p.img.Width = p.img.Height = 150;
    s.PageText = QStringLiteral("One#Two");
    // The rectangle's bottom is at 1500 + 4500 = 6000, and the white band takes its last 700
    // twips. Pixel (110, 390) is twip (1650, 5850), inside that band.
    DrawPageText(s, p, 1500, 1500, 6000, 4500); // m = 700 / 4500 * 1500 = 233.3
    EXPECT_TRUE(s.PageTextShown);
    EXPECT_EQ(px(pic, 200, 150), QColor(0, 0, 255)); // the picture
    EXPECT_EQ(px(pic, 110, 390), QColor(255, 255, 255)); // the white band (y 5300..6000)
    // Two lines in the band leave a 9 point bold font.
    EXPECT_EQ(pic.FontSize(), 9);
    EXPECT_TRUE(pic.FontBold());

    pic.Cls();
    s.PageText = QStringLiteral("1#2#3#4");
    // Four lines in a 3000 x 3000 rectangle go to a panel instead. Pixel 237 is twip 3555, on the
    // white bar, and (400, 290) is twip (6000, 4350), on the panel.
    DrawPageText(s, p, 0, 1500, 3000, 3000); // picture at 500, panel from 3500
    EXPECT_EQ(px(pic, 100, 200), QColor(0, 0, 255));
    EXPECT_EQ(px(pic, 237, 200), QColor(255, 255, 255)); // the bar right of the picture
    EXPECT_EQ(px(pic, 400, 290), QColor(220, 213, 203)); // the panel
    EXPECT_EQ(pic.FontSize(), 12);
}

TEST(RenderText, FontFittingAndShowFont)
{
    ViewerState s;
    // The text must fit in 2000 twips. A line of 400 'W's never does, so fitting stops at 7
    // points.
    s.PicBoxWidth = 2000;
    s.DefaultFontName = QStringLiteral("DejaVu Serif");
    forms::PictureBox pic;
    pic.setFontName(QStringLiteral("DejaVu Sans"));
    pic.setFontSize(40);
    FitTextFont(s, pic, QStringLiteral("short#") + QString(400, QLatin1Char('W')) + QStringLiteral("#x"));
    EXPECT_EQ(pic.FontSize(), 7); // never fits: stays at 7
    pic.setFontSize(40);
    // A line that fits keeps the 40 points already set.
    FitTextFont(s, pic, QStringLiteral("ab"));
    EXPECT_EQ(pic.FontSize(), 40);
    // The trailing space, the line break and everything after them are dropped, while the space
    // inside the name stays.
    SetShowFont(s, pic, QStringLiteral("Liberation Mono \r\n$NEXT"));
    EXPECT_EQ(pic.FontName(), QStringLiteral("Liberation Mono"));
    // "default" in any letter case selects the state's DefaultFontName.
    SetShowFont(s, pic, QStringLiteral("dEfAuLt"));
    EXPECT_EQ(pic.FontName(), s.DefaultFontName);
    // With the box at twice 10530 twips high, size 14 scales to 28. Text that is not a number, and
    // 1e30, which would overflow, both give 16 at this height.
    s.PicBoxHeight = 10530 * 2;
    EXPECT_EQ(ScaleFontSize(s, QStringLiteral("14")), 28);
    EXPECT_EQ(ScaleFontSize(s, QStringLiteral("x")), 16);
    EXPECT_EQ(ScaleFontSize(s, QStringLiteral("1e30")), 16);
}

namespace {

// The box is 400 x 300 pixels (6000 x 4500 twips) on blue. Text colour number 14 draws yellow, and
// PicBoxHeight is 10530, half the height at which sizes doubled above.
struct CommentFixture : ::testing::Test {
    void SetUp() override
    {
        pic.resize(400, 300); // H = 4500
        pic.setFontName(QStringLiteral("DejaVu Sans"));
        pic.setBackColor(forms::vbBlue);
        p.pic = &pic;
        s.PicBoxHeight = 10530;
        s.TextColorNo = 14;
    }
    ViewerState s;
    forms::PictureBox pic;
    PageSurfaces p;
};

} // namespace

TEST_F(CommentFixture, OneLineWithoutBorderHasAShadow)
{
    s.PictComment = QStringLiteral("Lake");
    DrawCommentBox(s, p);
    // Shadow at (150, 3850), text at (120, 3900) in yellow.
    bool yellow = false, black = false;
    // Rows 255..285 and columns 7..60 are twips 3825..4275 and 105..900, which take in both the
    // shadow and the text. One yellow and one black pixel anywhere there is enough.
    for (int y = 255; y < 285; ++y)
        for (int x = 7; x < 60; ++x) {
            yellow |= px(pic, x, y) == QColor(255, 255, 0);
            black |= px(pic, x, y) == QColor(0, 0, 0);
        }
    EXPECT_TRUE(yellow);
    EXPECT_TRUE(black);
    // Twip (45, 3750) keeps the blue back colour, because without a frame number no box is filled.
    EXPECT_EQ(px(pic, 3, 250), QColor(0, 0, 255)); // no box
    // The underline is off again once drawing is done.
    EXPECT_FALSE(pic.FontUnderline());
}

TEST_F(CommentFixture, BorderedBoxHasItsSizeAndLinkArea)
{
    // Three lines separated by CR LF, plus a frame number and a link target, so the box also
    // records its link area.
    s.PictComment = QStringLiteral("a\r\nb\r\nc");
    s.TextFrameNo = 5; // PaletteColor(4)
    s.HrefTarget = QStringLiteral("Doc.htm");
    DrawCommentBox(s, p);
    // top = 1390: box from y 3110 to 3110 + 1050; fill in (128, 0, 0).
    EXPECT_EQ(s.HrefTop, 4500 - 1390);
    // Pixels 230 and 275 are twips 3450 and 4125, inside the box's 3110..4160. Pixel 283 is twip
    // 4245, below it.
    EXPECT_EQ(px(pic, 4, 230), QColor(128, 0, 0));
    EXPECT_EQ(px(pic, 4, 275), QColor(128, 0, 0));
    EXPECT_EQ(px(pic, 4, 283), QColor(0, 0, 255)); // below 4160 + a margin
    // A HrefRight past the left edge shows that a link area was stored.
    EXPECT_GT(s.HrefRight, 5);
    EXPECT_FALSE(pic.FontUnderline());
}

TEST_F(CommentFixture, ShortCommentsAndOtherSettingsDrawNothing)
{
    // The whole image is compared pixel for pixel at the end.
    const QImage before = pic.Image();
    // One character is too short to draw. A longer comment with ShowComments at 2 draws nothing
    // either.
    s.PictComment = QStringLiteral("x");
    DrawCommentBox(s, p);
    s.PictComment = QStringLiteral("long enough");
    s.ShowComments = 2;
    DrawCommentBox(s, p);
    EXPECT_EQ(pic.Image(), before);
}

TEST_F(CommentFixture, TitleCommentIsAddedToTheTitleOnce)
{
    s.WindowCaption = QStringLiteral("  Sea.jpg");
    s.PictComment = QStringLiteral("t:Summer");
    // The "t:" prefix goes to the window caption as " (Summer)", and repeated draws must not add
    // it again.
    DrawCommentBox(s, p);
    DrawCommentBox(s, p);
    DrawCommentBox(s, p);
    EXPECT_EQ(s.WindowCaption, QStringLiteral("  Sea.jpg (Summer)"));
}

TEST_F(CommentFixture, BadColoursAndHugeCommentsEndQuietly)
{
    s.PictComment = QStringLiteral("ab");
    s.TextColorNo = -2;
    // A text colour number of -2 throws out of DrawCommentBox.
    EXPECT_ANY_THROW(DrawCommentBox(s, p)); // the page drawing's one exit catches it
    s.TextColorNo = 1;
    // 20 is taken as a colour value, not a palette index.
    s.TextFrameNo = 20; // a colour value: almost black
    QString many;
    for (int i = 0; i < 20000; ++i)
        many += QStringLiteral("line\r\n");
    s.PictComment = many;
    // 20000 lines put the box's top far above the picture box. The call must return without
    // drawing; SUCCEED only records that it did.
    DrawCommentBox(s, p); // far off the box's top: drawn nowhere, no hang
    SUCCEED();
}
