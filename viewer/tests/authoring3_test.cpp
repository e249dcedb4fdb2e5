// Photo and print layout, picture rotation and printing, script templates, the picture folder and preview,
// move and sort, and the value pickers, as functions of their inputs.
#include "viewer/authoring/Fram2.h"
#include "viewer/SampleAtHarbour.h"
#include "viewer/frmHelp.h"
#include "viewer/Renderer.h"
#include "platform/ProgramFolder.h"
#include <QFileInfo>
#include "viewer/authoring/PhotoTools.h"
#include "viewer/player/ShowPlayer.h"
#include "platform/forms/PictureBox.h"
#include "viewer/authoring/ScriptEditorKeys.h"
#include "viewer/frmFont.h"
#include "viewer/tests/PopupAnswers.h"
#include "platform/system/Clipboard.h"
#include "controls/ucEditor.h"
#include "controls/ucListBox.h"
#include "viewer/authoring/PhotoLayout.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include "viewer/authoring/PicturePreview.h"
#include "viewer/authoring/PicturePrinting.h"
#include "platform/system/Printer.h"
#include "platform/modal/Modal.h"
#include "viewer/ViewerState.h"
#include <QImageReader>
#include <QPainter>
#include "viewer/authoring/MoveSort.h"
#include "viewer/authoring/ValuePickers.h"
#include "platform/forms/Colors.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "viewer/authoring/Rotation.h"
#include "viewer/authoring/SpecNumber.h"
#include "viewer/authoring/ScriptTemplates.h"

#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

using namespace viewer;

namespace {
// Scripts, print items and picker lists all separate their lines with this pair, and the expected
// strings below are built from it.
const QString CRLF = QStringLiteral("\r\n");
// Character code 1 ends each entry in a print item string. PrintItemsWalkSplitAndRemove builds "a,
// I1, b, I1, c, I1" and gets back the three items.
const QChar I1(1);

// A landscape screen-sized picture box and a tall window.
PhotoLayoutInput Input(double imgW, double imgH)
{
    // Only the picture size changes from call to call: a 16000 by 13000 box, a scale height of
    // 13000 and a window height of 14000. The expected geometry in the layout tests rests on these
    // numbers, and a test that needs another window or box changes the field after this call.
    PhotoLayoutInput in;
    in.imgWidth = imgW;
    in.imgHeight = imgH;
    in.boxWidth = 16000;
    in.boxHeight = 13000;
    in.scaleHeight = 13000;
    in.windowHeight = 14000;
    return in;
}
} // namespace

// Each preset must set the paper size, the print zoom and the name, and must also clear the
// alignment state. That means background off, both offsets 0, scale 1 and no print items. A
// MoveDown tip of "00" marks that the next press aligns the picture instead of stepping it. A4 is
// the only preset with a zoom other than 1, 210 / 88, which is about 2.386.
TEST(PhotoLayoutTest, PresetsSetPaperAndResetToAlignState)
{
    struct Case {
        PaperPreset preset;
        double w, h, zoom;
        const char *name;
    } cases[] = {{PaperPreset::Photo15x10, 15, 10, 1, "15x10"},
                 {PaperPreset::Cover12x12, 12, 12, 1, "12x12"},
                 {PaperPreset::A4, 8.4, 11.8, 210.0 / 88, "A4"}};
    for (const Case &c : cases) {
        PhotoLayout l;
        l.background = true;
        // Every field is set away from its reset value first, so that each expectation below shows
        // a real reset.
        l.offsetX = 70, l.offsetY = -3, l.scale = 2;
        // The print items hold a line break and an item end, so clearing them cannot pass by
        // chance on an already empty string.
        l.printItems = QStringLiteral("abc") + CRLF + QStringLiteral("x") + I1;
        l.setPreset(c.preset);
        EXPECT_DOUBLE_EQ(l.paperWidth, c.w) << c.name;
        EXPECT_DOUBLE_EQ(l.paperHeight, c.h) << c.name;
        EXPECT_DOUBLE_EQ(l.printZoom, c.zoom) << c.name;
        EXPECT_EQ(l.paperName, QLatin1String(c.name));
        EXPECT_FALSE(l.background);
        EXPECT_EQ(l.offsetX, 0);
        EXPECT_EQ(l.offsetY, 0);
        EXPECT_EQ(l.scale, 1);
        EXPECT_TRUE(l.printItems.isEmpty());
        EXPECT_EQ(l.tip(LayoutStep::MoveDown), QLatin1String("00"));
    }
}

// The first press returns an align mode, here 1 for MoveUp, and the geometry puts the picture top
// on the page top. Later presses return 0 and move by 40 units, or by 20 with the shift flag.
// Traced: aligned offsetY = before, one plain press gives before - 40, and a shifted press gives
// before - 60.
TEST(PhotoLayoutTest, FirstPressAlignsThenSteps)
{
    PhotoLayout l;
    l.setPreset(PaperPreset::Photo15x10);
    const PhotoLayoutInput in = Input(4000, 3000); // 4:3
    ASSERT_EQ(l.step(LayoutStep::MoveUp, false), 1);
    LayoutGeometry g = DrawLayoutGeometry(l, in, 1);
    EXPECT_NEAR(g.picture.top(), g.page.top(), 1.0); // picture top on the page top
    // Once the tip is no longer "00", the next press steps instead of aligning again.
    EXPECT_NE(l.tip(LayoutStep::MoveDown), QLatin1String("00"));
    const double before = l.offsetY;
    EXPECT_EQ(l.step(LayoutStep::MoveUp, false), 0);
    EXPECT_DOUBLE_EQ(l.offsetY, before - 40);
    EXPECT_EQ(l.step(LayoutStep::MoveUp, true), 0);
    EXPECT_DOUBLE_EQ(l.offsetY, before - 60);
    // offsetX is still 0 after a vertical alignment, so one shifted MoveRight gives 20. The
    // MoveLeft tip shows the same axis's offset as text.
    l.step(LayoutStep::MoveRight, true);
    EXPECT_DOUBLE_EQ(l.offsetX, 20);
    EXPECT_EQ(l.tip(LayoutStep::MoveLeft), QStringLiteral("20"));
    // SizeDown followed by SizeUp must give back exactly 1.0, so the two size steps undo each
    // other with no drift.
    l.step(LayoutStep::SizeDown, false);
    l.step(LayoutStep::SizeUp, false);
    EXPECT_DOUBLE_EQ(l.scale, 1.0);
    EXPECT_EQ(l.tip(LayoutStep::SizeUp), QStringLiteral("1"));
}

// Modes 1 to 4 put the picture's top, bottom, left or right edge on the matching page edge. The
// page rectangle is rebuilt from x0 + dx, y0 + dy, W and H. Scale 1.3 makes the picture larger
// than the page, so no edge lines up before alignment.
TEST(PhotoLayoutTest, AlignModesPutEdgesTogether)
{
    for (int mode : {1, 2, 3, 4}) {
        PhotoLayout l;
        l.setPreset(PaperPreset::Cover12x12);
        l.scale = 1.3;
        const LayoutGeometry g = DrawLayoutGeometry(l, Input(4000, 3000), mode);
        // The page is rebuilt from the origin plus the shift, the same sum PageKeptOnScreen uses,
        // instead of being read from g.page.
        const QRectF p = g.picture, page(g.x0 + g.dx, g.y0 + g.dy, g.W, g.H);
        switch (mode) {
        case 1: EXPECT_NEAR(p.top(), page.top(), 1e-6); break;
        case 2: EXPECT_NEAR(p.bottom(), page.bottom(), 1e-6); break;
        case 3: EXPECT_NEAR(p.left(), page.left(), 1e-6); break;
        case 4: EXPECT_NEAR(p.right(), page.right(), 1e-6); break;
        }
    }
}

// On the first press the mode that step returns chooses how the picture is fitted. A 16:9 picture
// (1.78) is wider than a 15:10 page (1.5), so its height is fitted and the overflow is split
// evenly between left and right.
TEST(PhotoLayoutTest, FitsWideUprightAndSquarePictures)
{
    { // 16:9 on 15x10: height fitted, equal overflow left and right
        PhotoLayout l;
        l.setPreset(PaperPreset::Photo15x10);
        // step runs before DrawLayoutGeometry's body does, so the layout it changes is the one
        // that gets drawn.
        const LayoutGeometry g = DrawLayoutGeometry(l, Input(16000, 9000), l.step(LayoutStep::SizeUp, false));
        EXPECT_FALSE(g.turned);
        EXPECT_NEAR(g.picture.height(), g.H, 1e-6);
        const QRectF page(g.x0 + g.dx, g.y0 + g.dy, g.W, g.H);
        EXPECT_NEAR(page.left() - g.picture.left(), g.picture.right() - page.right(), 1e-6);
        EXPECT_GT(page.left(), g.picture.left());
    }
    { // upright on 15x10: the page turns, width fitted, centred up and down
        PhotoLayout l;
        l.setPreset(PaperPreset::Photo15x10);
        // A 3:4 picture on 15x10 paper turns the page: W becomes 10 * 567 = 5670 and H becomes 15
        // * 567 = 8505. The width is then fitted and the free space above and below is equal.
        const LayoutGeometry g = DrawLayoutGeometry(l, Input(3000, 4000), l.step(LayoutStep::SizeDown, false));
        EXPECT_TRUE(g.turned);
        EXPECT_NEAR(g.W, 10 * 567, 1e-6);
        EXPECT_NEAR(g.H, 15 * 567, 1e-6);
        EXPECT_NEAR(g.picture.width(), g.W, 1e-6);
        const QRectF page(g.x0 + g.dx, g.y0 + g.dy, g.W, g.H);
        EXPECT_NEAR(g.picture.top() - page.top(), page.bottom() - g.picture.bottom(), 1e-6);
    }
    { // 4:3 on 12x12 keeps scale 1, bottom edge on the page bottom
        PhotoLayout l;
        l.setPreset(PaperPreset::Cover12x12);
        const LayoutGeometry g = DrawLayoutGeometry(l, Input(4000, 3000), l.step(LayoutStep::SizeUp, false));
        EXPECT_DOUBLE_EQ(l.scale, 1);
        // At scale 1 a 4:3 picture on a square page is shorter than the page. Shifting it down by
        // half the gap, (H - picH) / 2, puts its bottom edge on the page bottom.
        EXPECT_NEAR(l.offsetY, (g.H - g.picH) / 2, 1e-6);
        EXPECT_NEAR(g.picture.bottom(), g.y0 + g.dy + g.H, 1e-6);
    }
    { // with the background on the first press keeps the scale and centres
        PhotoLayout l;
        l.setPreset(PaperPreset::Cover12x12);
        l.background = true;
        l.scale = 0.5;
        // Mode 5 with the background on keeps a scale of 0.5 and centres the picture on the page
        // in both directions.
        const LayoutGeometry g = DrawLayoutGeometry(l, Input(4000, 3000), 5);
        EXPECT_DOUBLE_EQ(l.scale, 0.5);
        EXPECT_NEAR(g.picture.center().x(), g.x0 + g.dx + g.W / 2, 1e-6);
        EXPECT_NEAR(g.picture.center().y(), g.y0 + g.dy + g.H / 2, 1e-6);
    }
}

// A turned 15x10 page is 8505 high. When the window is less than 900 taller than that, H shrinks
// by the factor 0.89. Traced: a window of 8505 + 899 gives 8505 * 0.89 = 7569.45, and 8505 + 900
// keeps the full 8505. A square 12x12 page never turns.
TEST(PhotoLayoutTest, TurnedPageShrinksOnLowWindow)
{
    PhotoLayout l;
    l.setPreset(PaperPreset::Photo15x10);
    PhotoLayoutInput in = Input(3000, 4000);
    in.windowHeight = 15 * 567 + 899;
    LayoutGeometry g = DrawLayoutGeometry(l, in, 0);
    EXPECT_NEAR(g.H, 15 * 567 * 0.89, 1e-6);
    in.windowHeight = 15 * 567 + 900;
    g = DrawLayoutGeometry(l, in, 0);
    EXPECT_NEAR(g.H, 15 * 567, 1e-6);
    // a 12x12 page never turns
    l.setPreset(PaperPreset::Cover12x12);
    EXPECT_FALSE(DrawLayoutGeometry(l, in, 0).turned);
}

// The page is kept on screen. With a box only 100 wide, pageLeft stays at 100. With a scale height
// of 3000, the page bottom sits past the limit, and the whole drawing moves up.
TEST(PhotoLayoutTest, PageKeptOnScreen)
{
    PhotoLayout l;
    l.setPreset(PaperPreset::Photo15x10);
    PhotoLayoutInput in = Input(4000, 3000);
    in.boxWidth = 100; // narrower than the page
    in.scaleHeight = 3000; // lower than the page
    const LayoutGeometry fit = FitLayout(l, in);
    const LayoutGeometry g = DrawLayoutGeometry(l, in, 0);
    EXPECT_EQ(g.pageLeft, 100);
    // This guard makes sure the fitted page starts below 100, so the upward shift checked next is
    // a real one.
    ASSERT_GT(fit.y0 + fit.dy, 100);
    const double excess = (fit.y0 + fit.dy + g.H) - 3000 + 200; // y0 is the negative excess, not y0 less it
    EXPECT_NEAR(g.y0, -excess, 1e-6);
}

// MarginMarkInset takes the paper name, the margin text and the page size, and returns the inset
// of the margin mark. Traced cases: 8505 / 15 = 567, 6690.6 / 30 = 223.02, which rounds to 223,
// 2000 / 60 = 33.3, which rounds to 33, and 1000 / 60 = 16.7, which rounds to 17. A zero, negative
// or non-numeric margin, or a "0x0" paper, gives no inset.
TEST(PhotoLayoutTest, MarginMark)
{
    struct Case {
        const char *paper, *margin;
        double W, H;
        long inset;
    } cases[] = {
        {"15x10", "10", 8505, 5670, std::lround(8505 / (150.0 / 10))},
        {"A4", "10", 4762.8, 6690.6, std::lround(6690.6 / (300.0 / 10))},
        {"210x297", "5", 1000, 2000, std::lround(2000 / (300.0 / 5))}, // n over 100 counts tenths
        {"x12", "5", 1000, 1000, std::lround(1000 / (300.0 / 5))},
        {"15x10", "0", 8505, 5670, 0},
        {"15x10", "-3", 8505, 5670, 0},
        {"15x10", "abc", 8505, 5670, 0},
        {"0x0", "5", 8505, 5670, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MarginMarkInset(QLatin1String(c.paper), QLatin1String(c.margin), c.W, c.H), c.inset)
            << c.paper << " " << c.margin;
    PhotoLayout l;
    l.setPreset(PaperPreset::A4);
    // An empty margin text is written back as "0" when the layout is drawn, and then no mark is
    // drawn.
    l.marginText.clear();
    const LayoutGeometry g = DrawLayoutGeometry(l, Input(4000, 3000), 0);
    EXPECT_EQ(l.marginText, QStringLiteral("0"));
    EXPECT_TRUE(g.marginMark.isEmpty());
    l.marginText = QStringLiteral("10");
    const LayoutGeometry m = DrawLayoutGeometry(l, Input(4000, 3000), 0);
    const long d = MarginMarkInset(QStringLiteral("A4"), QStringLiteral("10"), m.W, m.H);
    // The mark is the page rectangle pulled in by the same inset d on all four sides.
    EXPECT_EQ(m.marginMark, QRectF(m.pageLeft + d, m.pageTop + d, m.W - 2 * d, m.H - 2 * d));
}

// The printed page sits at 500, 500 in print units and keeps the screen page's 8505 by 5670 size
// at zoom 1. The picture's left edge is offsetX + 500, here 600.
TEST(PhotoLayoutTest, PrintedPageRectanglesAndCornerMarks)
{
    PhotoLayout l;
    l.setPreset(PaperPreset::Photo15x10);
    l.offsetX = 100;
    const LayoutGeometry g = DrawLayoutGeometry(l, Input(4000, 3000), 0);
    const PrintedPage p = PrintLayoutPage(l, g);
    EXPECT_EQ(p.page, QRectF(500, 500, 8505, 5670));
    EXPECT_NEAR(p.picture.left(), 100 + 500, 1e-6);
    EXPECT_NEAR(p.picture.width(), 8505, 1e-6);
    // There are eight corner marks, each 80 long, two at each corner. Mark 6 starts at the bottom
    // right corner, 9005, 6170.
    EXPECT_EQ(p.cornerMarks.size(), 8);
    for (const QLineF &mark : p.cornerMarks)
        EXPECT_DOUBLE_EQ(mark.length(), 80);
    EXPECT_EQ(p.cornerMarks[6].p1(), QPointF(8505 + 500, 5670 + 500));
    // White cover 3 lies under the page: it starts at y = 5670 + 500 and is 2500 high and 8505 +
    // 4000 wide.
    EXPECT_EQ(p.whiteCovers[3], QRectF(0, 5670 + 500, 8505 + 4000, 2500));

    l.setPreset(PaperPreset::A4);
    const LayoutGeometry a = DrawLayoutGeometry(l, Input(3000, 4000), 0);
    const PrintedPage pa = PrintLayoutPage(l, a);
    // A4 prints with no margin and no corner marks. Its width grows by the print zoom: 8.4 * 567 *
    // 210 / 88, about 11365.8.
    EXPECT_EQ(pa.margin, 0);
    EXPECT_TRUE(pa.cornerMarks.isEmpty());
    EXPECT_NEAR(pa.W, 8.4 * 567 * 210 / 88, 1e-6);
    EXPECT_NEAR(pa.pointerWidth, pa.picture.width(), 1e-6);
}

// ComposeSavedPage takes the layout, the geometry, a box height and the picture's pixel width. A
// 100-pixel picture is smaller than the box, so the box height of 600 decides the picture height,
// and the page keeps the W to H ratio of the layout.
TEST(PhotoLayoutTest, ComposedPageNeverCoarserThanPicture)
{
    PhotoLayout l;
    l.setPreset(PaperPreset::Photo15x10);
    const LayoutGeometry g = DrawLayoutGeometry(l, Input(4000, 3000), 0);
    // a small picture: the box height decides
    ComposedPage c = ComposeSavedPage(l, g, 600, 100);
    EXPECT_NEAR(c.picture.height(), 600, 1e-6);
    EXPECT_NEAR(c.size.width() / c.size.height(), g.W / g.H, 1e-9);
    // a 6000-pixel picture: the page grows so the picture keeps its pixels
    c = ComposeSavedPage(l, g, 600, 6000);
    EXPECT_NEAR(c.picture.width(), 6000, 1e-6);
    // nothing to measure: no size
    PhotoLayout empty;
    const LayoutGeometry e = DrawLayoutGeometry(empty, Input(0, 0), 0);
    // A zero-sized picture has nothing to measure, so the result has an empty size.
    EXPECT_TRUE(ComposeSavedPage(empty, e, 600, 0).size.isEmpty());
}

// PrintItemList splits on the item end character. An item of one character stops the walk, which
// is why only a survives in the second call.
TEST(PhotoLayoutTest, PrintItemsWalkSplitAndRemove)
{
    const QString a = QStringLiteral("{$x}") + CRLF + QStringLiteral("first") + CRLF + QStringLiteral("line");
    const QString b = QStringLiteral("{$y}") + CRLF + QStringLiteral("second");
    const QString c = QStringLiteral("{$z}") + CRLF + QStringLiteral("third");
    const QString items = a + I1 + b + I1 + c + I1;
    EXPECT_EQ(PrintItemList(items), QStringList({a, b, c}));
    // a one-character second item ends the walk after the first
    EXPECT_EQ(PrintItemList(a + I1 + QStringLiteral("q") + I1 + c + I1), QStringList({a}));
    // SplitPrintItem separates a first line such as "{$x}" as the head, keeping its line break.
    // The text is the rest. A first line such as "ab" gives no head.
    EXPECT_EQ(SplitPrintItem(a).head, QStringLiteral("{$x}") + CRLF);
    EXPECT_EQ(SplitPrintItem(a).text, QStringLiteral("first") + CRLF + QStringLiteral("line"));
    EXPECT_TRUE(SplitPrintItem(QStringLiteral("ab") + CRLF + QStringLiteral("t")).head.isEmpty());
    // The removal list shows the text part of each item on one line, with its inner line breaks
    // turned into spaces, and ends each item with a line break. Empty input gives an empty list.
    EXPECT_EQ(PrintItemRemovalList(items),
              QStringLiteral("first line") + CRLF + QStringLiteral("second") + CRLF + QStringLiteral("third") + CRLF);
    EXPECT_TRUE(PrintItemRemovalList(QString()).isEmpty());
    // Answers have the form "n|text", and the item with that 1-based number is removed, here the
    // second. Number 0 or an empty answer leaves the items as they were.
    EXPECT_EQ(RemovePrintItem(items, QStringLiteral("2|second")), a + I1 + c + I1);
    EXPECT_EQ(RemovePrintItem(items, QStringLiteral("0|x")), items);
    EXPECT_EQ(RemovePrintItem(items, QStringLiteral("")), items);
}

// The proposed name puts the paper name and an underscore before the file's base name and replaces
// the extension with ".BMP". The path separator in use is kept. A dot in a folder name is not
// taken as the extension, and a bare name with no folder gets no paper prefix.
TEST(PhotoLayoutTest, SaveNames)
{
    EXPECT_EQ(ProposedSaveName(QStringLiteral("/home/u/pics/photo.jpg"), QStringLiteral("12x12")),
              QStringLiteral("/home/u/pics/12x12_photo.BMP"));
    EXPECT_EQ(ProposedSaveName(QStringLiteral("C:\\pics\\photo.jpg"), QStringLiteral("15x10")),
              QStringLiteral("C:\\pics\\15x10_photo.BMP"));
    EXPECT_EQ(ProposedSaveName(QStringLiteral("/a.b/photo"), QStringLiteral("A4")), QStringLiteral("/a.b/A4_photo.BMP"));
    EXPECT_EQ(ProposedSaveName(QStringLiteral("photo"), QStringLiteral("A4")), QStringLiteral("photo.BMP"));

    const QString base = QStringLiteral("/p/12x12_photo.BMP");
    QSet<QString> existing;
    auto exists = [&](const QString &n) { return existing.contains(n); };
    // FreeSaveName keeps the base name while it is free. When the base and _1 are taken it offers
    // _2 without a question.
    EXPECT_EQ(FreeSaveName(base, exists).name, base);
    existing << base << QStringLiteral("/p/12x12_photo_1.BMP");
    SaveName s = FreeSaveName(base, exists);
    EXPECT_EQ(s.name, QStringLiteral("/p/12x12_photo_2.BMP"));
    EXPECT_FALSE(s.askOverwrite);
    for (int i = 2; i <= 8; ++i)
        existing << QStringLiteral("/p/12x12_photo_%1.BMP").arg(i);
    // With _1 to _8 all taken, the numbering stops at _8 and askOverwrite is set, so the caller
    // must ask before writing over it.
    s = FreeSaveName(base, exists);
    EXPECT_EQ(s.name, QStringLiteral("/p/12x12_photo_8.BMP"));
    EXPECT_TRUE(s.askOverwrite);
}

// The fitted rectangle keeps the picture's shape: 7200 by 9600 is 3:4 and 10200 by 7650 is 4:3. A
// zero width gives a null rectangle.
TEST(PrintPicturesTest, FittedZoomedAndCount)
{
    EXPECT_EQ(FittedPrintRect(300, 400), QRectF(1300, 900, 7200, 9600));
    EXPECT_EQ(FittedPrintRect(400, 300), QRectF(1100, 900, 10200, 7650));
    EXPECT_TRUE(FittedPrintRect(0, 300).isNull());

    // At zoom 1 a 4:3 picture is 11200 wide and 8400 high, printed from 100, 100.
    ZoomedPrint z = ZoomedPrintPlan(400, 300, 1);
    EXPECT_EQ(z.size, QSizeF(11200, 8400));
    EXPECT_EQ(z.origins, QList<QPointF>({QPointF(100, 100)}));
    // At zoom 2 the size doubles to 22400 by 16800. That needs two columns and two rows of pages
    // 11200 wide and 16000 high. The origins step back one page each time, so the last one is 100
    // - 11200 = -11100 and 100 - 16000 = -15900.
    z = ZoomedPrintPlan(400, 300, 2);
    EXPECT_EQ(z.size, QSizeF(22400, 16800));
    EXPECT_EQ(z.origins.size(), 4);
    EXPECT_EQ(z.origins.last(), QPointF(-11100, -15900));
    // A 4:5 picture fills the 11200 width and is then 11200 * 5 / 4 = 14000 high, which is still
    // under 16000.
    z = ZoomedPrintPlan(4, 5, 1); // upright but wider than 11200:16000
    EXPECT_DOUBLE_EQ(z.size.width(), 11200);
    EXPECT_DOUBLE_EQ(z.size.height(), 14000);
    // A 2:3 picture is narrow enough to fill the 16000 height, so its width is 16000 * 2 / 3.
    z = ZoomedPrintPlan(2, 3, 1); // narrow enough: full height
    EXPECT_DOUBLE_EQ(z.size.height(), 16000);
    EXPECT_NEAR(z.size.width(), 16000.0 * 2 / 3, 1e-9);
    // A zoom of 0 or NaN plans no pages.
    EXPECT_TRUE(ZoomedPrintPlan(400, 300, 0).origins.isEmpty());
    EXPECT_TRUE(ZoomedPrintPlan(400, 300, NAN).origins.isEmpty());

    // A blank answer gives 0 pictures. An answer of 0 or one that is not a number gives 1000. A
    // huge number is held at 1000000000.
    EXPECT_EQ(PrintCountFromAnswer(QStringLiteral("  ")), 0);
    EXPECT_EQ(PrintCountFromAnswer(QStringLiteral("0")), 1000);
    EXPECT_EQ(PrintCountFromAnswer(QStringLiteral("abc")), 1000);
    EXPECT_EQ(PrintCountFromAnswer(QStringLiteral("3")), 3);
    EXPECT_EQ(PrintCountFromAnswer(QStringLiteral("1e30")), 1000000000);
}

// The size factor is 1 while a side is at most twice the screen width, here 3840 for 1920. Above
// that it is 0.5. Above three screens, 5760, it is 0.35. With a screen width of 0 the factor is 1.
// The work size is scaled by the factor, and a quarter turn swaps the two sides.
TEST(RotationTest, SizeFactorsAndQuarterTurnBox)
{
    struct Case {
        double w, h, screen, factor;
    } cases[] = {{1920, 1080, 1920, 1}, {3840, 100, 1920, 1}, {3841, 100, 1920, 0.5}, {100, 5760, 1920, 0.5},
                 {5761, 100, 1920, 0.35}, {7000, 7000, 0, 1}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(RotationSizeFactor(c.w, c.h, c.screen), c.factor) << c.w << "x" << c.h;
    const QSize work = RotationWorkSize(6000, 4000, 0.5);
    EXPECT_EQ(work, QSize(3000, 2000));
    EXPECT_EQ(QuarterTurnBox(work), QSize(2000, 3000));
}

// The state "line|angle" stores the last angle for one page line only, so the previous angle
// counts only when the line matches. The new angle is the previous angle plus the text, brought
// into 0 to 360. A first -90 with no previous angle stays "-90", and a sum below one degree counts
// as 0. The cases show a question for 180, 315 and 30, and a reload whenever the previous angle
// was not empty and not 0.
TEST(RotationTest, AngleSums)
{
    const QString line = QStringLiteral("\\Pics\\a.jpg");
    struct Case {
        const char *state, *text, *previous, *angleText;
        bool ask, reloads;
    } cases[] = {
        {"", "-90", "", "-90", false, false},                       // first Rotate Left: no question
        {"\\Pics\\a.jpg|90", "-90", "90", "0", false, true},       // right then left: back to 0
        {"\\Pics\\a.jpg|90", "90", "90", "180", true, true},       // right twice: 180 asked
        {"\\Pics\\a.jpg|45", "-90", "45", "315", true, true},      // -45 becomes 315
        {"\\Pics\\a.jpg|0", "90", "0", "90", false, false},
        {"\\Pics\\a.jpg|300", "90", "300", "30", true, true},      // 390 wraps
        {"\\Pics\\a.jpg|0.5", "-0.2", "0.5", "0", false, true},    // below one degree is none
        {"\\Pics\\b.jpg|90", "-90", "", "-90", false, false},      // another page's turn does not count
    };
    for (const Case &c : cases) {
        const RotationStep s = NextRotation(QLatin1String(c.state), line, QLatin1String(c.text));
        EXPECT_EQ(s.previous, QLatin1String(c.previous)) << c.state << " " << c.text;
        EXPECT_EQ(s.angleText, QLatin1String(c.angleText)) << c.state << " " << c.text;
        EXPECT_EQ(s.ask, c.ask) << c.state << " " << c.text;
        EXPECT_EQ(RotationReloads(s), c.reloads) << c.state << " " << c.text;
    }
    // The stored angle is written in its shortest form, so -90 and 22.5 keep no trailing zeros.
    EXPECT_EQ(RotationStateFor(line, -90), QStringLiteral("\\Pics\\a.jpg|-90"));
    EXPECT_EQ(RotationStateFor(line, 22.5), QStringLiteral("\\Pics\\a.jpg|22.5"));
}

// Letters R, right and their Cyrillic forms answer 90. L and its Cyrillic forms, upper or lower
// case, answer 270. A number is reduced modulo 360, so 360 and -360 give "0". An answer that is
// neither a known letter nor a number comes back unchanged. An empty answer, which is Cancel,
// gives no value.
TEST(RotationTest, AngleAnswersInLatinAndCyrillic)
{
    struct Case {
        QString answer;
        const char *result;
    } cases[] = {{QStringLiteral("R"), "90"},           {QStringLiteral("right"), "90"},
                 {QStringLiteral("\u041a"), "90"},      {QStringLiteral("\u043a\u0443\u0434\u0430"), "90"},
                 {QStringLiteral("L"), "270"},          {QStringLiteral("l"), "270"},
                 {QStringLiteral("\u0414"), "270"},     {QStringLiteral("\u0434"), "270"},
                 {QStringLiteral("360"), "0"},          {QStringLiteral("-360"), "0"},
                 {QStringLiteral("45"), "45"},          {QStringLiteral("\U0001F600"), "\xF0\x9F\x98\x80"}};
    for (const Case &c : cases)
        EXPECT_EQ(RotationAnswer(c.answer).value_or(QStringLiteral("<none>")), QString::fromUtf8(c.result)) << c.answer.toStdString();
    EXPECT_FALSE(RotationAnswer(QString()).has_value());
}

// A filter of at least two characters that starts with "$" lists the templates it matches as a
// case-insensitive prefix, then an empty line, then all 21 templates. A single "$", a filter
// without "$", a filter that matches nothing and a 100000-character filter all give the plain
// list.
TEST(ScriptTemplatesTest, ChooserListAndAnswers)
{
    ASSERT_EQ(ChooserTemplates().size(), 21);
    const QString all = ChooserTemplates().join(CRLF) + CRLF;
    EXPECT_EQ(TemplateChooserList(QString()), all);
    EXPECT_EQ(TemplateChooserList(QStringLiteral("$ZO")), QStringLiteral("$Zoom 0,0") + CRLF + CRLF + all);
    EXPECT_EQ(TemplateChooserList(QStringLiteral("$F")),
              QStringLiteral("$Frame") + CRLF + QStringLiteral("$FADE 1") + CRLF + QStringLiteral("$FONT DEFAULT") +
                  CRLF + CRLF + all);
    EXPECT_EQ(TemplateChooserList(QStringLiteral("$")), all);      // one character: no filter
    EXPECT_EQ(TemplateChooserList(QStringLiteral("ZO")), all);     // not a command
    EXPECT_EQ(TemplateChooserList(QStringLiteral("$QQ")), all);    // nothing matches
    EXPECT_EQ(TemplateChooserList(QString(100000, QLatin1Char('$'))), all);

    // In an answer "n|text" the "#" of "$Kar{#}" becomes a line break between the braces. An empty
    // text, a missing number or an empty answer gives an empty template.
    EXPECT_EQ(TemplateFromAnswer(QStringLiteral("17|$Kar{#}")), QStringLiteral("$Kar{") + CRLF + QStringLiteral("}"));
    EXPECT_EQ(TemplateFromAnswer(QStringLiteral("4|$Zoom 0,0")), QStringLiteral("$Zoom 0,0"));
    EXPECT_EQ(TemplateFromAnswer(QStringLiteral("2|")), QString()); // the empty separator line
    EXPECT_EQ(TemplateFromAnswer(QStringLiteral("|x")), QString());
    EXPECT_EQ(TemplateFromAnswer(QString()), QString());
}

// Items 0 to 2 only search. Item 5 inserts the $SET template on a blank line and replaces a line
// that starts with "$set". Item 4 and item 7 on a picture line insert with line breaks before and
// after. Item 7 replaces a command prefix such as "$zo". A chosen text equal to the line, or index
// 9, which is past the eight items, gives no edit.
TEST(ScriptTemplatesTest, TemplateListEdits)
{
    using K = EditorEdit::Kind;
    struct Case {
        int index;
        QString line, chosen;
        K kind;
        QString text;
    } cases[] = {
        {0, {}, {}, K::Search, QStringLiteral("$REM || ::")},
        {1, {}, {}, K::Search, QStringLiteral("$MENU")},
        {2, {}, {}, K::Search, QStringLiteral("$LBL || $GOTO")},
        {5, QStringLiteral("  "), {}, K::Insert, QStringLiteral("$SET {$back=def} {$Color=def} {$Frame=def}") + CRLF},
        {5, QStringLiteral("$set  "), {}, K::ReplaceLine, QStringLiteral("$SET {$back=def} {$Color=def} {$Frame=def}")},
        {4, QStringLiteral("\\a.jpg"), {}, K::Insert, CRLF + QStringLiteral("$MENUITEM \\p.jpg,lbl,Title") + CRLF},
        {6, QString(), {}, K::Insert,
         QStringLiteral("::Put title#here {$pic=\\p.jpg} $SET {$back=default} {$Color=default}") + CRLF},
        {7, QStringLiteral("\\a.jpg"), QStringLiteral("$Kar{") + CRLF + QStringLiteral("}"), K::Insert,
         CRLF + QStringLiteral("$Kar{") + CRLF + QStringLiteral("}") + CRLF},
        {3, QStringLiteral("\\a.jpg"), QStringLiteral("{Off}"), K::Insert, QStringLiteral("{Off}")},
        {7, QStringLiteral("$zo"), QStringLiteral("$Zoom 0,0"), K::ReplaceLine, QStringLiteral("$Zoom 0,0")},
        {7, QStringLiteral("x"), QStringLiteral("x"), K::None, {}},  // nothing chosen
        {9, QStringLiteral("x"), {}, K::None, {}},
    };
    for (const Case &c : cases) {
        const EditorEdit e = TemplateListEdit(c.index, c.line, c.chosen);
        EXPECT_EQ(e.kind, c.kind) << c.index << " " << c.line.toStdString();
        EXPECT_EQ(e.text, c.text) << c.index << " " << c.line.toStdString();
    }
    // Item 3 of the list is a row of ten dashes, yet choosing it with "{Off}" still inserts the
    // chosen text.
    EXPECT_EQ(TemplateListItems().size(), 8);
    EXPECT_EQ(TemplateListItems().at(3), QString(10, QLatin1Char('-')));
}

// The completion filter trims the line and upper-cases it. A chosen command replaces a command
// prefix on the line. "$REM" chosen on a picture line is put in front of the whole line. An option
// or a word is inserted, and nothing chosen gives no edit.
TEST(ScriptTemplatesTest, CtrlSpaceCompletion)
{
    using K = EditorEdit::Kind;
    EXPECT_EQ(CompletionFilter(QStringLiteral("$Zo  ")), QStringLiteral("$ZO"));
    struct Case {
        QString line, chosen;
        K kind;
        QString text;
    } cases[] = {
        {QStringLiteral("$Zo"), QStringLiteral("$Zoom 0,0"), K::ReplaceLine, QStringLiteral("$Zoom 0,0")},
        {QStringLiteral("\\a.jpg {x}"), QStringLiteral("$REM"), K::ReplaceLine, QStringLiteral("$REM \\a.jpg {x}")},
        {QStringLiteral("\\a.jpg"), QStringLiteral("{Off}"), K::Insert, QStringLiteral("{Off}")},
        {QStringLiteral("\\a.jpg"), QStringLiteral("DEFAULT"), K::Insert, QStringLiteral("DEFAULT")},
        {QStringLiteral("\\a.jpg"), QString(), K::None, QString()},
    };
    for (const Case &c : cases) {
        const EditorEdit e = CompletionEdit(c.line, c.chosen);
        EXPECT_EQ(e.kind, c.kind) << c.chosen.toStdString();
        EXPECT_EQ(e.text, c.text) << c.chosen.toStdString();
    }
}

// The nearest $PATH: line at or above the caret decides the folder. An empty path gives the show's
// folder. A path starting with "\" is joined to the show's folder, with its trailing "\" dropped.
// Drive and network paths are kept. A $PATH: line with no line end falls back to the show's
// folder, and text with no $PATH: at all gives an empty folder.
TEST(PicturePreviewTest, PictureFolderRules)
{
    const QString show = QStringLiteral("D:\\Shows\\Trip.q7m");
    struct Case {
        QString text;
        // The caret is counted back from the end. In the two-folder text, 44 characters long, 30
        // from the end is position 14, the start of "\a.jpg", which lies under the first $PATH:.
        int caretFromEnd; // caret this many characters before the end
        const char *folder;
    } cases[] = {
        {QStringLiteral("$PATH:") + CRLF + QStringLiteral("\\a.jpg") + CRLF, 0, "D:\\Shows"},
        {QStringLiteral("$PATH: ") + CRLF + QStringLiteral("\\a.jpg") + CRLF, 0, "D:\\Shows"}, // CRLF at position 2
        {QStringLiteral("$path:\\Pics\\") + CRLF + QStringLiteral("\\a.jpg") + CRLF, 0, "D:\\Shows\\Pics"},
        {QStringLiteral("$PATH:\\\\srv\\share") + CRLF, 0, "\\\\srv\\share"},
        {QStringLiteral("$PATH:E:\\Photos\\") + CRLF, 0, "E:\\Photos"},
        {QStringLiteral("$PATH:E:\\Photos"), 0, "D:\\Shows"}, // no line end within reach
        {QStringLiteral("\\a.jpg") + CRLF, 0, ""},
        {QStringLiteral("$PATH:E:\\One") + CRLF + QStringLiteral("\\a.jpg") + CRLF + QStringLiteral("$PATH:E:\\Two") +
             CRLF + QStringLiteral("\\b.jpg") + CRLF,
         0, "E:\\Two"},
        {QStringLiteral("$PATH:E:\\One") + CRLF + QStringLiteral("\\a.jpg") + CRLF + QStringLiteral("$PATH:E:\\Two") +
             CRLF + QStringLiteral("\\b.jpg") + CRLF,
         30, "E:\\One"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetPictureFolder(c.text, c.text.size() - c.caretFromEnd, show), QLatin1String(c.folder))
            << c.text.toStdString();
    // A show path with no folder part gives an empty folder even for an empty $PATH:.
    EXPECT_EQ(GetPictureFolder(QStringLiteral("$PATH:") + CRLF, 0, QStringLiteral("Trip.q7m")), QString());
    // The caret at 3 sits inside the $PATH: line itself, and that line still counts. The show's
    // "/" folder is joined to the relative path with "\".
    EXPECT_EQ(GetPictureFolder(QStringLiteral("$PATH:\\Pics") + CRLF, 3, QStringLiteral("/home/u/Trip.q7m")),
              QStringLiteral("/home/u\\Pics"));
    const QString huge = QStringLiteral("$PATH:") + QString(100000, QLatin1Char('x'));
    // A 100000-character $PATH: line without a line end still gives the show's folder.
    EXPECT_EQ(GetPictureFolder(huge, huge.size(), show), QStringLiteral("D:\\Shows"));
}

// Options after a space or a comma are cut off before the lookup. A "!" or "|" after the leading
// "\" looks in BackGrnd\Baget under the program folder. A movie is shown by its still
// "of_NAME.jpg" in the picture folder, or by BackGrnd\MOVIE1.BMP when that still is missing. Other
// names are tried in the picture folder, then BackGrnd, then Baget, and a name found nowhere gives
// an empty path.
TEST(PicturePreviewTest, PreviewPaths)
{
    const QString prog = QStringLiteral("/opt/nelgar"), pics = QStringLiteral("D:\\Pics");
    QSet<QString> files = {QStringLiteral("D:\\Pics\\A.JPG"),
                           QStringLiteral("/opt/nelgar\\BackGrnd\\MOVIE1.BMP"),
                           QStringLiteral("/opt/nelgar\\BackGrnd\\Baget\\GOLD.JPG"),
                           QStringLiteral("/opt/nelgar\\BackGrnd\\BOOK.BMP")};
    auto exists = [&](const QString &p) { return files.contains(p); };
    struct Case {
        const char *payload, *path;
    } cases[] = {
        {"\\A.JPG {$back=3} (x)", "D:\\Pics\\A.JPG"},
        {"\\A.JPG,5", "D:\\Pics\\A.JPG"},
        {"\\!GOLD.JPG", "/opt/nelgar\\BackGrnd\\Baget\\GOLD.JPG"},
        {"\\|GOLD.JPG", "/opt/nelgar\\BackGrnd\\Baget\\GOLD.JPG"},
        {"\\CLIP.AVI", "D:\\Pics\\of_CLIP.jpg"},
        {"\\OTHER.MOV", "/opt/nelgar\\BackGrnd\\MOVIE1.BMP"},
        {"\\BOOK.BMP", "/opt/nelgar\\BackGrnd\\BOOK.BMP"},
        {"\\GOLD.JPG", "/opt/nelgar\\BackGrnd\\Baget\\GOLD.JPG"},
        {"\\MISSING.JPG", ""},
        {"", ""},
    };
    files << QStringLiteral("D:\\Pics\\of_CLIP.jpg");
    // The lookup tests only the small-letter "of_" name, so "OF_OTHER.jpg" in this case-sensitive
    // set is not found and the movie falls back to MOVIE1.BMP.
    files << QStringLiteral("D:\\Pics\\OF_OTHER.jpg"); // the still's "of_" is written in small letters
    for (const Case &c : cases)
        EXPECT_EQ(PreviewPicturePath(QLatin1String(c.payload), prog, pics, exists), QLatin1String(c.path)) << c.payload;
    // A small number is read as a QBColor index, while 16777215 is taken directly as the colour
    // value.
    EXPECT_EQ(PreviewColor(QStringLiteral("3")), forms::QBColor(3));
    EXPECT_EQ(PreviewColor(QStringLiteral("7")), forms::QBColor(7)); // "DEFAULT" arrives as 7
    EXPECT_EQ(PreviewColor(QStringLiteral("16777215")), 0xFFFFFFu);
}

TEST(PicturePreviewTest, PageBlocksAndPreviewScript)
{
    const QStringList lines = {QStringLiteral("$SET {$back=1}"), QStringLiteral(" \\a.jpg "),
                               QStringLiteral("\\b.jpg"), QStringLiteral("::Title"), QStringLiteral("\\c.jpg"),
                               QStringLiteral("$REF {x}"), QStringLiteral("pointer text"), QStringLiteral("$NOTES"),
                               QStringLiteral("note")};
    EXPECT_EQ(PageBlock(lines, 1), QStringLiteral("$SET {$back=1}") + CRLF + QStringLiteral("\\a.jpg") + CRLF);
    EXPECT_EQ(PageBlock(lines, 2), QString()); // the first line counts only as the current line
    EXPECT_EQ(PageBlock(lines, 3), QString());
    EXPECT_EQ(PageBlock(lines, 5), QStringLiteral("::Title") + CRLF + QStringLiteral("\\c.jpg") + CRLF);
    EXPECT_EQ(PageBlock(lines, 6), QStringLiteral("::Title") + CRLF + QStringLiteral("\\c.jpg") + CRLF +
                                       QStringLiteral("$REF {x}") + CRLF + QStringLiteral("pointer text") + CRLF);
    EXPECT_EQ(PageBlock({QStringLiteral("::T")}, 1), QStringLiteral("::T") + CRLF); // no line after the start
    EXPECT_EQ(PageBlock(lines, 0), QString());
    EXPECT_EQ(PageBlock(lines, 99), QString());

    const QString text = lines.join(CRLF) + CRLF;
    const QString block = PageBlock(lines, 6);
    // A block that holds $REF gets the $NOTES section of the whole text added after a line break.
    // A plain block gets only the "$PATH:" line in front.
    EXPECT_EQ(PreviewScript(QStringLiteral("D:\\P"), block, text),
              QStringLiteral("$PATH:D:\\P") + CRLF + block + CRLF + QStringLiteral("$NOTES") + CRLF +
                  QStringLiteral("note") + CRLF);
    const QString plain = PageBlock(lines, 1);
    EXPECT_EQ(PreviewScript(QStringLiteral("D:\\P"), plain, text), QStringLiteral("$PATH:D:\\P") + CRLF + plain);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pictdb.q7m"));
    // WritePreviewScript writes the text bytes as they are, with CRLF kept.
    ASSERT_TRUE(WritePreviewScript(path, QStringLiteral("$PATH:x") + CRLF));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("$PATH:x\r\n"));
    f.close();
    // a folder that cannot be written: nothing written, and the old file stays whole
    EXPECT_FALSE(WritePreviewScript(dir.filePath(QStringLiteral("no/such/pictdb.q7m")), QStringLiteral("x")));
}

// For a picture line the request opens the picture with "/pic". A relative line gets the folder
// and a "\" in front with its options cut off, while a drive path is passed with its options as
// written.
TEST(PicturePreviewTest, ViewCurrentAndRunOneByOne)
{
    const QStringList lines = {QStringLiteral("$SET {$back=1}"), QStringLiteral("\\a.jpg (3) {x}"),
                               QStringLiteral("D:\\Other\\b.jpg {$z}"), QStringLiteral("::Page"),
                               QStringLiteral("\\notes.txt"),
                               QStringLiteral("ab"), QStringLiteral("b.jpg {y}")};
    ViewRequest r = ViewCurrent({}, lines, 2, QStringLiteral("D:\\P"), {});
    EXPECT_EQ(r.kind, ViewRequest::Picture);
    EXPECT_EQ(r.arguments, QStringList({QStringLiteral("D:\\P\\a.jpg"), QStringLiteral("/pic")}));
    r = ViewCurrent({}, lines, 3, QStringLiteral("D:\\P"), {});
    EXPECT_EQ(r.arguments, QStringList({QStringLiteral("D:\\Other\\b.jpg {$z}"), QStringLiteral("/pic")}));
    r = ViewCurrent({}, lines, 7, QStringLiteral("D:\\P"), {});
    EXPECT_EQ(r.arguments, QStringList({QStringLiteral("D:\\P\\b.jpg"), QStringLiteral("/pic")}));
    // With no picture folder, or for the line "ab", nothing is viewed.
    EXPECT_EQ(ViewCurrent({}, lines, 2, QString(), {}).kind, ViewRequest::Nothing); // no picture folder
    EXPECT_EQ(ViewCurrent({}, lines, 6, QStringLiteral("D:\\P"), {}).kind, ViewRequest::Nothing);
    // "\notes.txt" is not a picture, so the page from "::Page" is previewed through a script.
    r = ViewCurrent({}, lines, 5, QStringLiteral("D:\\P"), {}); // a text page previews its page
    EXPECT_EQ(r.kind, ViewRequest::Page);
    EXPECT_EQ(r.script, QStringLiteral("$PATH:D:\\P") + CRLF + QStringLiteral("::Page") + CRLF +
                            QStringLiteral("\\notes.txt") + CRLF);
    EXPECT_EQ(ViewCurrent({}, lines, 5, QString(), {}).kind, ViewRequest::Nothing);
    // A selection takes the place of the current line and becomes the script after the $PATH:
    // line.
    r = ViewCurrent(QStringLiteral("\\x.jpg"), lines, 2, QStringLiteral("D:\\P"), {});
    EXPECT_EQ(r.script, QStringLiteral("$PATH:D:\\P") + CRLF + QStringLiteral("\\x.jpg") + CRLF);

    const QString sel = QStringLiteral("\\a.jpg {x}") + CRLF + QStringLiteral("$REM y") + CRLF +
                        QStringLiteral("b; ].jpg") + CRLF + QStringLiteral("\\\\srv\\c.jpg");
    // Each picture line of the selection starts one viewer with "/pic:off". The $REM line is
    // skipped, and a network path is kept as it is.
    const QList<QStringList> starts = RunOneByOne(sel, QStringLiteral("D:\\P"));
    ASSERT_EQ(starts.size(), 3);
    EXPECT_EQ(starts[0], QStringList({QStringLiteral("D:\\P\\a.jpg "), QStringLiteral("/pic:off")}));
    EXPECT_EQ(starts[1], QStringList({QStringLiteral("D:\\P\\b; ].jpg"), QStringLiteral("/pic:off")}));
    EXPECT_EQ(starts[2], QStringList({QStringLiteral("\\\\srv\\c.jpg"), QStringLiteral("/pic:off")}));

    // "goto" with a label opens the show at "/show:4" with the trimmed label. Any other text is
    // joined to the show's folder with "\" as a picture path, "/exit" and quotes included.
    EXPECT_EQ(TextPageLinkArguments(QStringLiteral("goto  Lbl 1 "), QStringLiteral("/s/Show.q7m"), QStringLiteral("/s")),
              QStringList({QStringLiteral("/s/Show.q7m"), QStringLiteral("/show:4"), QStringLiteral("/lbl:Lbl 1")}));
    EXPECT_EQ(TextPageLinkArguments(QStringLiteral("pic \"1\".jpg /exit"), QStringLiteral("/s/Show.q7m"),
                                    QStringLiteral("/s")),
              QStringList({QStringLiteral("/s\\pic \"1\".jpg /exit"), QStringLiteral("/pic")}));
}

// A locked script is refused first. A "$set" line in any case is refused next. Otherwise the
// answer is an empty refusal, which means the operation may go ahead.
TEST(MoveSortTest, RefusalsMenuAndAnswers)
{
    EXPECT_EQ(MoveSortRefusal(true, QString()), QStringLiteral("Can't do this operation. Script locked from changes."));
    EXPECT_EQ(MoveSortRefusal(false, QStringLiteral("\\a.jpg\r\n$set {x}\r\n")),
              QStringLiteral("Can't do this operation. $Set operator found."));
    EXPECT_TRUE(MoveSortRefusal(false, QStringLiteral("\\a.jpg\r\n")).isEmpty());
    EXPECT_EQ(MoveSortMenu(), QStringLiteral("/+\\Move Movies/-\\ to the end of filelist\r\n"
                                             "/+\\Sort Pictures/-\\ by FileName\r\n"));
    // Answers must have the form "n|text": 1 moves movies and 2 sorts. An empty answer, or a
    // number with no "|", gives no mode.
    EXPECT_EQ(MoveSortModeFromAnswer(QStringLiteral("2|x")), MoveSortMode::SortPictures);
    EXPECT_EQ(MoveSortModeFromAnswer(QStringLiteral("1|x")), MoveSortMode::MoveMovies);
    EXPECT_FALSE(MoveSortModeFromAnswer(QStringLiteral("")).has_value());
    EXPECT_FALSE(MoveSortModeFromAnswer(QStringLiteral("2")).has_value());
}

// Movie lines are trimmed and moved after all the other lines, with both groups kept in their own
// order. Every output line ends with CRLF, including a last line that had none and any empty
// lines.
TEST(MoveSortTest, MoveMoviesKeepsOrderAndEveryLine)
{
    EXPECT_EQ(MoveMoviesToEnd(QStringLiteral("D:\\p\\one.jpg\r\n D:\\p\\clip.avi \r\nD:\\p\\two.jpg\r\n")),
              QStringLiteral("D:\\p\\one.jpg\r\nD:\\p\\two.jpg\r\nD:\\p\\clip.avi\r\n"));
    // a last line without CRLF is kept, empty lines too
    EXPECT_EQ(MoveMoviesToEnd(QStringLiteral("a.MOV\r\n\r\nb.jpg\r\nc.htm")),
              QStringLiteral("\r\nb.jpg\r\na.MOV\r\nc.htm\r\n"));
    EXPECT_EQ(MoveMoviesToEnd(QString()), QString());
    // Movie lines are recognised by the extension at the end of the line, in any case. ".html" is
    // not one, and neither is a bare "MOV".
    for (const char *movie : {"x.mov", "x.AVI", "x.pps", "x.ppt", "x.swf", "x.HTM"})
        EXPECT_TRUE(IsMovieLine(QLatin1String(movie))) << movie;
    for (const char *other : {"x.html", "x.jpg", "MOV", ""})
        EXPECT_FALSE(IsMovieLine(QLatin1String(other))) << other;
}

// Lines that are not pictures, the title and $REM, come first in their own order. Pictures follow,
// sorted by the name after the last "\" regardless of case. The two equal names come out C:\a
// before C:\b, not in their input order.
TEST(MoveSortTest, SortByFileNameNeverDropsALine)
{
    const QString text = QStringLiteral("::Title\r\n"
                                        "E:\\zeta\\y.jpg\r\n"
                                        "$REM note\r\n"
                                        "D:\\alpha\\z.jpg\r\n"
                                        "\\rel\\b.jpg\r\n"
                                        "C:\\b\\same.jpg\r\n"
                                        "C:\\a\\SAME.jpg\r\n"
                                        "\\a.jpg\r\n"
                                        "loose.jpg");
    EXPECT_EQ(SortPicturesByName(text), QStringLiteral("::Title\r\n"
                                                       "$REM note\r\n"
                                                       "\\a.jpg\r\n"
                                                       "\\rel\\b.jpg\r\n"
                                                       "loose.jpg\r\n"
                                                       "C:\\a\\SAME.jpg\r\n"
                                                       "C:\\b\\same.jpg\r\n"
                                                       "E:\\zeta\\y.jpg\r\n"
                                                       "D:\\alpha\\z.jpg\r\n"));
    // an option holding "\" moves the name part to the option's last "\"
    EXPECT_EQ(SortPicturesByName(QStringLiteral("D:\\p\\a.jpg {$pic=\\zz.jpg}\r\nD:\\p\\b.jpg\r\n")),
              QStringLiteral("D:\\p\\b.jpg\r\nD:\\p\\a.jpg {$pic=\\zz.jpg}\r\n"));
    // quotes, "]", ";", ".." and switch words are just names
    const QString odd = QStringLiteral("D:\\p\\\"q\".jpg\r\nD:\\p\\..\\].jpg\r\nD:\\p\\;x /exit.jpg\r\n");
    // Three input lines plus the final line break split into 4 parts, so no odd line was dropped
    // or merged.
    EXPECT_EQ(SortPicturesByName(odd).split(CRLF).size(), 4);
}

// 7919 and 40000 share no factor, so (i * 7919) % 40000 gives every number from 0 to 39999 exactly
// once. The names are therefore all different, and p0 sorts first.
TEST(MoveSortTest, FortyThousandLinesKeepEveryLine)
{
    QString text;
    for (int i = 0; i < 40000; ++i)
        text += QStringLiteral("D:\\f%1\\p%2.jpg\r\n").arg(i % 97).arg((i * 7919) % 40000);
    const QString sorted = SortPicturesByName(text);
    EXPECT_EQ(sorted.size(), text.size());
    // None of the lines is a movie, so moving movies must give the text back exactly.
    EXPECT_EQ(MoveMoviesToEnd(text), text);
    const QStringList out = sorted.split(CRLF);
    // 40000 lines split into 40001 parts, the last one empty after the final CRLF.
    EXPECT_EQ(out.size(), 40001);
    EXPECT_TRUE(out.first().endsWith(QStringLiteral("\\p0.jpg")));
}

// Background pictures are bmp, jpg, gif and jpeg, in any case. PNG is not one, and neither is a
// bare "jpeg", but ".jpg" is.
TEST(ValuePickersTest, ListsAndValues)
{
    struct Case {
        const char *name;
        bool picture;
    } cases[] = {{"a.BMP", true},  {"a.jpg", true},  {"a.GiF", true},  {"a.JPEG", true}, {"a.jpeg", true},
                 {"a.PNG", false}, {"a.txt", false}, {"jpeg", false},   {".jpg", true},  {"ini", false}};
    for (const Case &c : cases)
        EXPECT_EQ(IsBackgroundPictureName(QLatin1String(c.name)), c.picture) << c.name;
    // The background list starts with character 3 and keeps only the picture names, each ended by
    // CRLF. The frame list starts with character 2.
    EXPECT_EQ(BackgroundPickerList({QStringLiteral("B.jpg"), QStringLiteral("x.png"), QStringLiteral("A.JPEG")}),
              QString(QChar(3)) + QStringLiteral("B.jpg\r\nA.JPEG\r\n"));
    EXPECT_EQ(BackgroundPickerList({}), QString(QChar(3)));
    EXPECT_EQ(FramePickerList(QStringLiteral("Gold|1")), QString(QChar(2)) + QStringLiteral("Gold|1\r\n"));
    // A colour value is red + green * 256 + blue * 65536 in decimal. For 1, 2, 3 that is 197121.
    EXPECT_EQ(ColorPickerValue(forms::FromQColor(Qt::white)), QStringLiteral("16777215"));
    EXPECT_EQ(ColorPickerValue(forms::RGB(1, 2, 3)), QString::number(1 + 2 * 256 + 3 * 65536));
    // Picking a background drops the leading marker and puts "\" in front. A frame gets "\!". A
    // marker alone, or an empty pick, gives an empty value.
    EXPECT_EQ(BackgroundPickerValue(QString(QChar(3)) + QStringLiteral("Blue.jpg")), QStringLiteral("\\Blue.jpg"));
    EXPECT_EQ(BackgroundPickerValue(QString(QChar(3))), QString());
    EXPECT_EQ(FramePickerValue(QString(QChar(2)) + QStringLiteral("Gold")), QStringLiteral("\\!Gold"));
    EXPECT_EQ(FramePickerValue(QString()), QString());

    QTemporaryDir dir;
    // A missing Baget.ini gives no value. The byte 0xE9 comes back as Latin-1.
    EXPECT_FALSE(ReadBagetIni(dir.filePath(QStringLiteral("Baget.ini"))).has_value());
    QFile f(dir.filePath(QStringLiteral("Baget.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Gold\xE9|1\r\n");
    f.close();
    EXPECT_EQ(ReadBagetIni(f.fileName()).value_or(QString()), QString::fromLatin1("Gold\xE9|1\r\n"));
}

namespace {
QImage Filled(int w, int h, const QColor &c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// "/Type /Pages" also contains "/Type /Page", so each one is taken back out of the count. Every
// PDF in the folder is summed, so the totals grow with each print.
int PdfPages(const QString &folder)
{
    int pages = 0;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray pdf = f.readAll();
            pages += pdf.count("/Type /Page") - pdf.count("/Type /Pages");
        }
    }
    return pages;
}
} // namespace

// The tiles step one unit less than the tile size, 10 across for a tile 11 wide and 5 down for one
// 6 high, and they start while the step is still inside the area. A 1 by 1 tile would step by 0
// and gives no tiles. With 150 as the second argument, the switch in TilesBackground turns off
// between 100 and 101.
TEST(PicturePrintingTest, TilesCoverTheArea)
{
    const QList<QPointF> tiles = BackgroundTiles(QSizeF(11, 6), QSizeF(25, 10));
    // columns at 0, 10, 20; rows at 0, 5
    EXPECT_EQ(tiles, QList<QPointF>({QPointF(0, 0), QPointF(10, 0), QPointF(20, 0), QPointF(0, 5), QPointF(10, 5),
                                     QPointF(20, 5)}));
    EXPECT_TRUE(BackgroundTiles(QSizeF(1, 1), QSizeF(1000, 1000)).isEmpty());
    EXPECT_TRUE(TilesBackground(100, 150));
    EXPECT_FALSE(TilesBackground(101, 150));
}

// The composed page is the composed size rounded to whole pixels. The picture is drawn in its
// rectangle and the colour shows below the 4:3 picture. A tiled background reaches the far corner.
// A default ComposedPage or a null picture gives a null image.
TEST(PicturePrintingTest, ComposedPageHoldsBackgroundAndPicture)
{
    PhotoLayout l;
    l.setPreset(PaperPreset::Cover12x12);
    const LayoutGeometry g = DrawLayoutGeometry(l, Input(4000, 3000), 0);
    const ComposedPage c = ComposeSavedPage(l, g, 300, 40);
    const QImage picture = Filled(40, 30, Qt::red);
    const QImage page = ComposePage(c, picture, {QColor(Qt::blue), {}});
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(std::lround(c.size.width()), std::lround(c.size.height())));
    EXPECT_EQ(page.pixelColor(c.picture.center().toPoint()), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() - 2), QColor(Qt::blue)); // below the 4:3 picture
    // a small background picture is tiled over the page
    const QImage tiled = ComposePage(c, picture, {QColor(), Filled(8, 8, Qt::green)});
    EXPECT_EQ(tiled.pixelColor(page.width() - 1, page.height() - 1), QColor(Qt::green));
    EXPECT_TRUE(ComposePage(ComposedPage{}, picture, {}).isNull());
    EXPECT_TRUE(ComposePage(c, QImage(), {}).isNull());
}

TEST(PicturePrintingTest, SavedPageIsABitmapOrNothing)
{
    QTemporaryDir dir;
    const QImage page = Filled(30, 20, Qt::yellow);
    const QString path = dir.filePath(QStringLiteral("12x12_photo.BMP"));
    QString error;
    // The name ends in .BMP, and the reader checks that the contents really are a bitmap.
    ASSERT_TRUE(SaveComposedPage(page, path, &error)) << error.toStdString();
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("bmp"));
    const QImage back = reader.read();
    EXPECT_EQ(back.size(), QSize(30, 20));
    EXPECT_EQ(back.pixelColor(5, 5), QColor(Qt::yellow));

    // A missing folder fails with an error text. A null image fails without creating the file.
    EXPECT_FALSE(SaveComposedPage(page, dir.filePath(QStringLiteral("missing/x.BMP")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(SaveComposedPage(QImage(), dir.filePath(QStringLiteral("y.BMP")), &error));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("y.BMP"))));

    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString inLocked = locked + QStringLiteral("/z.BMP");
    bool ignoresPermissions = false; // root writes anywhere
    // When the process can write into a read-only folder anyway, the refusal cannot be tested, so
    // that check is skipped.
    if (QFile f(inLocked); f.open(QIODevice::WriteOnly)) {
        f.close();
        f.remove();
        ignoresPermissions = true;
    }
    if (!ignoresPermissions) {
        EXPECT_FALSE(SaveComposedPage(page, inLocked, &error));
        EXPECT_FALSE(QFile::exists(inLocked));
    }
    // Write permission is given back so that the temporary folder can be removed.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// With no printer installed, pages go to PDF files in the given folder, so pages can be counted.
// Zoom 2 gives 4 pages, the same as the origins of ZoomedPrintPlan. Zoom 0 and a null picture
// print nothing.
TEST(PicturePrintingTest, PrintsFittedZoomedAndLayoutPagesToPdf)
{
    if (sys::Printer::HasPrinter())
        GTEST_SKIP() << "a printer is installed here";
    QTemporaryDir dir;
    sys::Printer::SetPdfFolder(dir.path());
    {
        sys::Printer printer;
        const QImage picture = Filled(400, 300, Qt::red);
        QString error;
        ASSERT_TRUE(PrintPictureFitted(printer, picture, &error)) << error.toStdString();
        EXPECT_EQ(PdfPages(dir.path()), 1);
        EXPECT_EQ(PrintPictureZoomed(printer, picture, 2, &error), 4);
        EXPECT_EQ(PdfPages(dir.path()), 5);
        EXPECT_EQ(PrintPictureZoomed(printer, picture, 0, &error), 0); // not a zoom: nothing printed
        EXPECT_FALSE(PrintPictureFitted(printer, QImage(), &error));
        EXPECT_EQ(PdfPages(dir.path()), 5);

        PhotoLayout l;
        l.setPreset(PaperPreset::Photo15x10);
        const LayoutGeometry g = DrawLayoutGeometry(l, Input(4000, 3000), 0);
        ASSERT_TRUE(PrintPhotoPage(printer, PrintLayoutPage(l, g), picture, {QColor(Qt::blue), {}}, &error))
            << error.toStdString();
        EXPECT_EQ(PdfPages(dir.path()), 6);
    }
    sys::Printer::SetPdfFolder(QString());
}

namespace {
// A show of one picture page in design mode, its picture a wide red-left, blue-right image on disk.
struct RotationShow {
    // The folder keeps the picture file for the show's lifetime. The image is stored as PNG under
    // a .jpg name, with its format given explicitly.
    QTemporaryDir dir;
    ViewerState s;
    QString rotation;
    RotationShow()
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QPainter(&image).fillRect(0, 0, 20, 20, Qt::red);
        const QString path = dir.filePath(QStringLiteral("a.jpg"));
        image.save(path, "PNG");
        s.CurLine = path;
        s.ImgPicture = image;
        s.ShowScript = path + CRLF + QStringLiteral("b.jpg") + CRLF;
        s.PageLinePos = 1;
        // The 1-based position of the second line: the path's characters plus CRLF come first, so
        // it is path.size() + 3.
        s.ScriptPos = int(path.size()) + 3;
        s.mnuDesign.Checked = true;
        // The timer is started so that the tests can see a turn stop it.
        s.tmr.setEnabled(true);
    }
    QString pageLine() const { return s.ShowScript.left(s.ShowScript.indexOf(CRLF)); }
};
} // namespace

// A quarter turn to the right puts the red left half on top, and a turn to the left puts it at the
// bottom. With a screen width of 10, the 40-pixel width is more than three screens, so the factor
// 0.35 gives 14 by 7, turned to 7 by 14.
TEST(RotationTest, TurnPictureUsesQuarterTurnBox)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, 20, 20, Qt::red);
    const QImage right = TurnPicture(image, 90, 1000);
    EXPECT_EQ(right.size(), QSize(20, 40));
    EXPECT_EQ(right.pixelColor(10, 5), QColor(Qt::red)); // the left half turned right is on top
    EXPECT_EQ(right.pixelColor(10, 34), QColor(Qt::blue));
    EXPECT_EQ(TurnPicture(image, -90, 1000).pixelColor(10, 34), QColor(Qt::red));
    EXPECT_EQ(TurnPicture(image, 90, 10).size(), QSize(7, 14)); // over three screens wide: 0.35
    EXPECT_TRUE(TurnPicture(QImage(), 90, 1000).isNull());
}

// The first -90 asks nothing. It stops the timer, adds " {$Angle=-90}" to the page line, turns the
// picture and records "line|-90" for the next press.
TEST(RotationTest, RotateByButtonsAndTypedAngle)
{
    RotationShow show;
    modal::ScopedScript answers;
    ASSERT_TRUE(RotateByAngle(show.s, show.rotation, QStringLiteral("-90"), 1920));
    EXPECT_FALSE(show.s.tmr.Enabled());
    EXPECT_EQ(answers->count(QStringLiteral("InputBox")), 0);
    EXPECT_EQ(show.pageLine(), show.s.CurLine + QStringLiteral(" {$Angle=-90}"));
    EXPECT_EQ(show.s.ImgPicture.size(), QSize(20, 40));
    EXPECT_EQ(show.rotation, show.s.CurLine + QStringLiteral("|-90"));

    // back to 0: the unturned picture is loaded again
    ASSERT_TRUE(RotateByAngle(show.s, show.rotation, QStringLiteral("90"), 1920));
    EXPECT_EQ(show.pageLine(), show.s.CurLine + QStringLiteral(" {$Angle=0}"));
    EXPECT_EQ(show.s.ImgPicture.size(), QSize(40, 20));
    EXPECT_TRUE(show.rotation.isEmpty());

    // right twice: 180 is offered, "Д" answers left
    RotateByAngle(show.s, show.rotation, QStringLiteral("90"), 1920);
    // The sum of 180 asks for an angle. The queued answer is the final angle, 270, and it is
    // turned from the unturned 40 by 20 picture.
    answers->inputAnswers.push_back(QStringLiteral("\u0414"));
    ASSERT_TRUE(RotateByAngle(show.s, show.rotation, QStringLiteral("90"), 1920));
    ASSERT_EQ(answers->count(QStringLiteral("InputBox")), 1);
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Input Angle (or Use R-Right L-left):"));
    EXPECT_EQ(show.pageLine(), show.s.CurLine + QStringLiteral(" {$Angle=270}"));
    EXPECT_EQ(show.s.ImgPicture.size(), QSize(20, 40)); // turned from the unturned picture
    EXPECT_EQ(show.rotation, show.s.CurLine + QStringLiteral("|270"));

    // a typed answer with junk records only its number; Cancel turns nothing
    answers->inputAnswers.push_back(QStringLiteral("45 or so}"));
    ASSERT_TRUE(RotateByAngle(show.s, show.rotation, QStringLiteral("45"), 1920));
    EXPECT_EQ(show.pageLine(), show.s.CurLine + QStringLiteral(" {$Angle=45}"));
    const QString before = show.s.ShowScript;
    answers->inputAnswers.push_back(QString());
    EXPECT_FALSE(RotateByAngle(show.s, show.rotation, QStringLiteral("-90"), 1920));
    EXPECT_EQ(show.s.ShowScript, before);
}

// A command line is not turned and the timer keeps running. After one turn the file is removed, so
// the turn back to 0, which must reload the file, fails and leaves the script as it was.
TEST(RotationTest, CommandsAndMissingPicturesAreNotTurned)
{
    RotationShow show;
    modal::ScopedScript answers;
    show.s.CurLine = QStringLiteral("$SET {$back=1}");
    EXPECT_FALSE(RotateByAngle(show.s, show.rotation, QStringLiteral("90"), 1920));
    EXPECT_TRUE(show.s.tmr.Enabled());

    RotationShow missing;
    const QString path = missing.s.CurLine;
    RotateByAngle(missing.s, missing.rotation, QStringLiteral("90"), 1920);
    QFile::remove(path);
    const QString before = missing.s.ShowScript;
    EXPECT_FALSE(RotateByAngle(missing.s, missing.rotation, QStringLiteral("-90"), 1920)); // needs the file again
    EXPECT_EQ(missing.s.ShowScript, before);
}

// The surface is the box at one fifteenth of its size, so every layout rectangle is divided by 15
// before its pixel is checked.
TEST(PicturePrintingTest, LayoutDrawnOnThePictureBox)
{
    PhotoLayout l;
    l.setPreset(PaperPreset::Cover12x12);
    l.marginText = QStringLiteral("10");
    PhotoLayoutInput in = Input(4000, 3000);
    const LayoutGeometry g = DrawLayoutGeometry(l, in, 0);
    QImage surface(int(in.boxWidth / 15), int(in.scaleHeight / 15), QImage::Format_RGB32);
    DrawLayoutPage(surface, g, Filled(40, 30, Qt::red), {});
    const QRectF page(g.page.x() / 15, g.page.y() / 15, g.W / 15, g.H / 15);
    const QRectF pic(g.picture.x() / 15, g.picture.y() / 15, g.picture.width() / 15, g.picture.height() / 15);
    EXPECT_EQ(surface.pixelColor(pic.center().toPoint()), QColor(Qt::red));
    // below the 4:3 picture the white page shows, outside it the grey box
    EXPECT_EQ(surface.pixelColor(QPoint(int(page.center().x()), int(page.bottom()) - 3)), QColor(Qt::white));
    // Outside the page the box shows QBColor(7). The outline is black on its left edge, and the
    // margin mark is QBColor(14) on its bottom edge.
    EXPECT_EQ(surface.pixelColor(3, 3), forms::ToQColor(forms::QBColor(7)));
    const QRectF outline(g.outline.x() / 15, g.outline.y() / 15, g.outline.width() / 15, g.outline.height() / 15);
    EXPECT_EQ(surface.pixelColor(QPoint(int(outline.left()), int(outline.center().y()))), QColor(Qt::black));
    const QRectF mark(g.marginMark.x() / 15, g.marginMark.y() / 15, g.marginMark.width() / 15, g.marginMark.height() / 15);
    EXPECT_EQ(surface.pixelColor(QPoint(int(mark.center().x()), int(mark.bottom()))), forms::ToQColor(forms::QBColor(14)));

    // a background colour fills the page around the picture, never beyond it
    DrawLayoutPage(surface, g, Filled(40, 30, Qt::red), {QColor(Qt::green), {}});
    EXPECT_EQ(surface.pixelColor(QPoint(int(page.center().x()), int(page.bottom()) - 3)), QColor(Qt::green));
    EXPECT_EQ(surface.pixelColor(3, 3), forms::ToQColor(forms::QBColor(7)));
    // small tiles stay inside the page
    DrawLayoutPage(surface, g, QImage(), {QColor(), Filled(9, 9, Qt::cyan)});
    EXPECT_EQ(surface.pixelColor(QPoint(int(page.right()) - 2, int(page.bottom()) - 3)), QColor(Qt::cyan));
    EXPECT_NE(surface.pixelColor(QPoint(int(outline.right()) + 3, int(page.center().y()))), QColor(Qt::cyan));
    QImage none;
    // A null surface is accepted without drawing.
    DrawLayoutPage(none, g, QImage(), {}); // no surface: nothing to draw, no crash
}

namespace {
// Fram2 with a host that draws the layout whenever asked, as the viewer does.
struct PhotoPanel {
    Fram2 panel;
    PhotoLayoutInput in = Input(4000, 3000);
    LayoutGeometry last;
    QList<int> modes;
    int prints = 0, saves = 0, exits = 0;
    PhotoPanel()
    {
        // Every draw request is answered as the viewer answers it: the geometry is computed with
        // the panel's layout and the mode, then LayoutDrawn is called. The modes list keeps the
        // order of the requests.
        QObject::connect(&panel, &Fram2::drawRequested, &panel, [this](int mode) {
            modes << mode;
            last = DrawLayoutGeometry(panel.layout, in, mode);
            panel.LayoutDrawn();
        });
        QObject::connect(&panel, &Fram2::printRequested, &panel, [this] { ++prints; });
        QObject::connect(&panel, &Fram2::saveRequested, &panel, [this] { ++saves; });
        QObject::connect(&panel, &Fram2::exitRequested, &panel, [this] { ++exits; });
        panel.show();
    }
};
} // namespace

// Save stays disabled until a preset is chosen. After the first press both vertical tips show the
// aligned offset through SpecNumber with 6. The next press steps by 40, and Step with the shift
// flag moves back by 20.
TEST(Fram2Test, ButtonsStepAlignAndShowTheirNumbers)
{
    PhotoPanel p;
    EXPECT_FALSE(p.panel.cmSave->isEnabled());
    p.panel.SetPreset(PaperPreset::Photo15x10);
    EXPECT_EQ(p.panel.cmDown->toolTip(), QStringLiteral("00"));
    EXPECT_TRUE(p.panel.cmSave->isEnabled());
    QTest::mouseClick(p.panel.cmUp, Qt::LeftButton);
    EXPECT_EQ(p.modes.last(), 1);
    EXPECT_NEAR(p.last.picture.top(), p.last.page.top(), 1.0);
    const double aligned = p.panel.layout.offsetY;
    EXPECT_EQ(p.panel.cmUp->toolTip(), SpecNumber(aligned, 6));
    EXPECT_EQ(p.panel.cmDown->toolTip(), SpecNumber(aligned, 6));
    QTest::mouseClick(p.panel.cmUp, Qt::LeftButton);
    EXPECT_EQ(p.modes.last(), 0);
    EXPECT_DOUBLE_EQ(p.panel.layout.offsetY, aligned - 40);
    p.panel.Step(LayoutStep::MoveDown, true); // Shift on the picture box's key
    EXPECT_DOUBLE_EQ(p.panel.layout.offsetY, aligned - 20);
    // One size step changes the scale by 0.01, so the tip shows "1.01", and the opposite button
    // gives back "1".
    QTest::mouseClick(p.panel.cmEup, Qt::LeftButton);
    EXPECT_EQ(p.panel.cmErt->toolTip(), QStringLiteral("1.01"));
    QTest::mouseClick(p.panel.cmErt, Qt::LeftButton);
    EXPECT_EQ(p.panel.cmEup->toolTip(), QStringLiteral("1"));
}

TEST(Fram2Test, BackgroundMarginPrintSaveAndExit)
{
    PhotoPanel p;
    p.panel.SetPreset(PaperPreset::Cover12x12);
    const int draws = int(p.modes.size());
    // The click lands 6 pixels in, on the check box itself. The switch causes exactly one redraw.
    QTest::mouseClick(p.panel.chkBck, Qt::LeftButton, {}, QPoint(6, p.panel.chkBck->height() / 2)); // on the box
    EXPECT_TRUE(p.panel.layout.background);
    EXPECT_EQ(p.modes.size(), draws + 1); // the switch redraws
    p.panel.txtPrip->clear();
    p.panel.Step(LayoutStep::MoveLeft, false);
    // An empty margin box is written back as "0" on the next draw, and "5" then draws a margin
    // mark.
    EXPECT_EQ(p.panel.txtPrip->text(), QStringLiteral("0")); // an empty margin becomes "0"
    p.panel.txtPrip->setText(QStringLiteral("5"));
    p.panel.Step(LayoutStep::MoveLeft, false);
    EXPECT_FALSE(p.last.marginMark.isEmpty());
    QTest::mouseClick(p.panel.cmPrint, Qt::LeftButton);
    QTest::mouseClick(p.panel.cmSave, Qt::LeftButton);
    EXPECT_EQ(p.prints, 1);
    EXPECT_EQ(p.saves, 1);
    p.panel.layout.printItems = QStringLiteral("{$x}") + CRLF + QStringLiteral("t") + I1;
    // Exit hides the panel, unchecks the background and resets the offsets. The paper and the
    // print items are kept.
    QTest::mouseClick(p.panel.cmExit, Qt::LeftButton);
    EXPECT_EQ(p.exits, 1);
    EXPECT_FALSE(p.panel.isVisible());
    EXPECT_FALSE(p.panel.chkBck->isChecked());
    EXPECT_EQ(p.panel.layout.offsetX, 0);
    EXPECT_EQ(p.panel.layout.paperName, QStringLiteral("12x12")); // paper and items stay
    EXPECT_FALSE(p.panel.layout.printItems.isEmpty());
}

namespace {
struct ScriptEditor {
    ucEditor editor{ControlBuild::HelpViewer};
    explicit ScriptEditor(const QString &text, int line)
    {
        // Text first, then unlocking, then the line, so each test starts from a known line of an
        // editable script.
        editor.Text(text);
        editor.Locked = false;
        editor.SetStrPos(line);
    }
};
} // namespace

TEST(ScriptEditorKeysTest, F12MovesSortsOrRefuses)
{
    modal::ScopedScript answers;
    ScriptEditor e(QStringLiteral("D:\\p\\b.jpg\r\nD:\\p\\clip.avi\r\nD:\\p\\a.jpg\r\n"), 1);
    answers->onForm = PickLine(1);
    MoveOrSort(e.editor);
    EXPECT_EQ(e.editor.Text(), QStringLiteral("D:\\p\\b.jpg\r\nD:\\p\\a.jpg\r\nD:\\p\\clip.avi\r\n"));
    answers->onForm = PickLine(2);
    MoveOrSort(e.editor);
    EXPECT_EQ(e.editor.Text(), QStringLiteral("D:\\p\\a.jpg\r\nD:\\p\\b.jpg\r\nD:\\p\\clip.avi\r\n"));
    answers->onForm = PickLine(0); // cancelled: unchanged
    MoveOrSort(e.editor);
    EXPECT_EQ(e.editor.Text(), QStringLiteral("D:\\p\\a.jpg\r\nD:\\p\\b.jpg\r\nD:\\p\\clip.avi\r\n"));
    EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), 0);

    // A locked editor, or a script with a $set line, gets the refusal message. The $set script
    // keeps its text.
    e.editor.Locked = true;
    MoveOrSort(e.editor);
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Can't do this operation. Script locked from changes."));
    ScriptEditor set(QStringLiteral("$set {x}\r\nb.jpg\r\n"), 1);
    const QString before = set.editor.Text(); // the editor writes command words its own way
    MoveOrSort(set.editor);
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Can't do this operation. $Set operator found."));
    EXPECT_EQ(set.editor.Text(), before);
}

TEST(ScriptEditorKeysTest, CtrlSpaceAndTemplateList)
{
    modal::ScopedScript answers;
    // On "$Zo" the filter shows "$ZOOM 0,0" first, and picking it replaces the line. The case is
    // left to the editor, so only the upper-case text is compared.
    ScriptEditor e(QStringLiteral("\\a.jpg\r\n$Zo\r\n\\b.jpg\r\n"), 2);
    answers->onForm = PickLine(1); // the first match
    CompleteTemplate(e.editor);
    EXPECT_EQ(e.editor.List(2).toUpper(), QStringLiteral("$ZOOM 0,0")); // command words in the editor's case

    e.editor.SetStrPos(1);
    answers->onForm = PickLine(1); // no filter: "$REM"
    CompleteTemplate(e.editor);
    EXPECT_EQ(e.editor.List(1).toUpper(), QStringLiteral("$REM \\A.JPG"));
    EXPECT_EQ(e.editor.ListCount(), 3);

    ScriptEditor set(QStringLiteral("$set\r\n"), 1);
    // Item 5 on a "$set" line completes that line without adding one.
    TemplateListClick(set.editor, 5);
    EXPECT_EQ(set.editor.List(1).toUpper(), QStringLiteral("$SET {$BACK=DEF} {$COLOR=DEF} {$FRAME=DEF}"));
    EXPECT_EQ(set.editor.ListCount(), 1); // completed, no line added

    ScriptEditor locked(QStringLiteral("$Zo\r\n"), 1);
    locked.editor.Locked = true;
    const QString lockedText = locked.editor.Text();
    answers->onForm = PickLine(1);
    CompleteTemplate(locked.editor);
    EXPECT_EQ(locked.editor.Text(), lockedText); // a locked editor keeps its text
}

// The chosen colour goes to the clipboard as its decimal value, with one message. An invalid
// colour, which is Cancel, returns false and changes neither the clipboard nor the message count.
TEST(ValuePickersTest, ColourAndFrameGoToTheClipboard)
{
    modal::ScopedScript answers;
    sys::SetClipboardText(QStringLiteral("before"));
    answers->colourAnswers.push_back(QColor(Qt::white));
    ASSERT_TRUE(PickBackgroundColour());
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("16777215"));
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("BackColor value placed to ClipBoard"));
    answers->colourAnswers.push_back(QColor());
    EXPECT_FALSE(PickBackgroundColour()); // cancelled: clipboard and messages untouched
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("16777215"));
    EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), 1);

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Baget.ini"));
    int offered = 0;
    // Without Baget.ini the chooser is never called.
    EXPECT_FALSE(PickFrame(ini, [&](const QString &) { ++offered; return QString(); }));
    EXPECT_EQ(offered, 0); // a missing Baget.ini opens nothing
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Gold.jpg|10\r\n");
    f.close();
    QString list;
    // The chooser gets the marker, the ini text and one more CRLF. The pick goes to the clipboard
    // with "\!" in place of the marker.
    ASSERT_TRUE(PickFrame(ini, [&](const QString &l) { list = l; return QString(QChar(2)) + QStringLiteral("Gold.jpg|10"); }));
    EXPECT_EQ(list, QString(QChar(2)) + QStringLiteral("Gold.jpg|10\r\n\r\n"));
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("\\!Gold.jpg|10"));
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Baget value placed to ClipBoard"));
}

// The name chooser is handed the proposed name, and the path it returns is written. Each later
// call takes the next free number.
TEST(PicturePrintingTest, SaveChangesNamesAsksAndWrites)
{
    modal::ScopedScript answers;
    QTemporaryDir dir;
    const QString line = dir.filePath(QStringLiteral("photo.jpg"));
    const QString proposed = dir.filePath(QStringLiteral("12x12_photo.BMP"));
    auto compose = [] { return Filled(12, 12, Qt::magenta); };
    QString offered, error;
    auto keep = [&](const QString &p) { offered = p; return p; };
    EXPECT_EQ(SaveLayoutPage(line, QStringLiteral("12x12"), keep, compose, &error), proposed);
    EXPECT_EQ(offered, proposed);
    EXPECT_EQ(SaveLayoutPage(line, QStringLiteral("12x12"), keep, compose, &error),
              dir.filePath(QStringLiteral("12x12_photo_1.BMP")));
    for (int i = 2; i <= 8; ++i)
        ASSERT_FALSE(SaveLayoutPage(line, QStringLiteral("12x12"), keep, compose, &error).isEmpty());
    EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), 0); // _2 to _8 were free
    // With _1 to _8 taken, the question for _8 is shown. With no queued answer it counts as OK, so
    // _8 is written over.
    EXPECT_EQ(SaveLayoutPage(line, QStringLiteral("12x12"), keep, compose, &error),
              dir.filePath(QStringLiteral("12x12_photo_8.BMP"))); // OK overwrites the last numbered name
    EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("File ") + dir.filePath(QStringLiteral("12x12_photo_8.BMP")) +
                                         QStringLiteral(" exists.\r\nOverwrite it?"));
    // Cancel returns an empty path without an error. An empty name from the chooser also writes
    // nothing. A path in a missing folder fails with an error text.
    answers->msgBoxAnswers.push_back(modal::vbCancel);
    EXPECT_TRUE(SaveLayoutPage(line, QStringLiteral("12x12"), keep, compose, &error).isEmpty());
    EXPECT_TRUE(error.isEmpty()); // cancelled, no failure
    EXPECT_TRUE(SaveLayoutPage(line, QStringLiteral("12x12"), [](const QString &) { return QString(); }, compose, &error)
                    .isEmpty());
    EXPECT_TRUE(SaveLayoutPage(line, QStringLiteral("12x12"),
                               [&](const QString &) { return dir.filePath(QStringLiteral("gone/x.BMP")); }, compose, &error)
                    .isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

namespace {
// The sample show in the window, paused in design mode on the harbour picture.
struct SampleWindow {
    // The sample show opens at "/show:3" and is held on the harbour page in design mode, with the
    // button bar shown.
    viewer::frmHelp w{{QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:3")}};
    SampleWindow()
    {
        viewer::HoldSampleAtHarbour(w);
        w.state().mnuDesign.Checked = true;
        w.buttonBar()->show();
    }
    QString pageLine() const
    {
        // state() is used here from a const method, which is why the window is cast.
        const ViewerState &s = const_cast<viewer::frmHelp &>(w).state();
        // PageLinePos is 1-based. The line runs from there to the next CRLF: with PageLinePos 1
        // and a CRLF at index 10, that is mid(0, 10).
        const qsizetype end = s.ShowScript.indexOf(CRLF, s.PageLinePos - 1);
        return s.ShowScript.mid(s.PageLinePos - 1, end - s.PageLinePos + 1);
    }
    QPushButton *button(const char *name) { return w.findChild<QPushButton *>(QLatin1String(name)); }
};
} // namespace

// Left turns the page -90: the size is swapped, the timer stops and the screen image changes.
// Right returns to 0 with the upright size.
TEST(PhotoToolsWindow, RotateButtonsAndAngleAnswerTurnThePage)
{
    SampleWindow win;
    ViewerState &s = win.w.state();
    ASSERT_TRUE(s.CurLine.contains(QStringLiteral("Harbour"))) << s.CurLine.toStdString();
    QPushButton *left = win.button("cmdRotL");
    QPushButton *right = win.button("cmdRotR");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->toolTip(), QStringLiteral("Rotate Left"));
    EXPECT_EQ(right->toolTip(), QStringLiteral("Rotate Right"));
    const QSize upright = s.ImgPicture.size();
    ASSERT_FALSE(upright.isEmpty());
    const QImage before = win.w.picture()->ScreenImage().copy();
    s.tmr.setEnabled(true);

    QTest::mouseClick(left, Qt::LeftButton);
    EXPECT_EQ(s.ImgPicture.size(), upright.transposed());
    EXPECT_TRUE(win.pageLine().endsWith(QStringLiteral("{$Angle=-90}"))) << win.pageLine().toStdString();
    EXPECT_FALSE(s.tmr.Enabled());
    EXPECT_NE(win.w.picture()->ScreenImage(), before); // the page was drawn again, turned

    QTest::mouseClick(right, Qt::LeftButton); // back to 0: the unturned picture
    EXPECT_EQ(s.ImgPicture.size(), upright);
    EXPECT_TRUE(win.pageLine().endsWith(QStringLiteral("{$Angle=0}"))) << win.pageLine().toStdString();

    // right twice: 180 is offered; the Cyrillic "К" answers right
    modal::ScopedScript answers;
    QTest::mouseClick(right, Qt::LeftButton);
    // Right twice makes 180 and asks once. The Cyrillic answer is taken as 90, the final angle,
    // and the script is marked changed.
    answers->inputAnswers.push_back(QStringLiteral("\u041a"));
    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_EQ(answers->count(QStringLiteral("InputBox")), 1);
    EXPECT_TRUE(win.pageLine().endsWith(QStringLiteral("{$Angle=90}"))) << win.pageLine().toStdString();
    EXPECT_EQ(s.ImgPicture.size(), upright.transposed());
    EXPECT_TRUE(s.ScriptChanged);
    win.w.close();
}

// While the pointer text panel is visible, both rotate buttons leave the script and the picture
// alone.
TEST(PhotoToolsWindow, RotateButtonsDoNothingWhileThePointerPanelIsOpen)
{
    SampleWindow win;
    ViewerState &s = win.w.state();
    s.freeText.Visible = true;
    const QString script = s.ShowScript;
    const QSize size = s.ImgPicture.size();
    ASSERT_TRUE(win.button("cmdRotL") && win.button("cmdRotR"));
    QTest::mouseClick(win.button("cmdRotL"), Qt::LeftButton);
    QTest::mouseClick(win.button("cmdRotR"), Qt::LeftButton);
    EXPECT_EQ(s.ShowScript, script);
    EXPECT_EQ(s.ImgPicture.size(), size);
    win.w.close();
}

TEST(PhotoToolsWindow, PhotoSizeMenuStepsPrintSaveAndExit)
{
    SampleWindow win;
    ViewerState &s = win.w.state();
    auto *tools = win.w.findChild<authoring::PhotoTools *>();
    ASSERT_TRUE(tools && tools->mnu_Size && tools->fram2);
    Fram2 &panel = *tools->fram2;
    EXPECT_EQ(tools->mnu_Size->text(), QStringLiteral("Photo size..."));
    modal::ScopedScript answers;
    answers->onForm = PickLine(1); // "Photo size 15x10"
    tools->mnu_Size->trigger();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_TRUE(s.Fram2.Visible);
    EXPECT_EQ(s.PaperName, QStringLiteral("15x10"));
    EXPECT_EQ(panel.cmDown->toolTip(), QStringLiteral("00"));
    EXPECT_EQ(s.cmDown.Caption, QStringLiteral("00"));
    // the white page on the grey layout
    const QImage layout = win.w.picture()->ScreenImage();
    // The box is drawn grey, 192, 192, 192, and 2 pixels inside the page's corner, divided by 15,
    // it is white.
    EXPECT_EQ(layout.pixelColor(2, 2), QColor(192, 192, 192));
    EXPECT_EQ(layout.pixelColor(int(s.PageLeft / 15) + 2, int(s.PageTop / 15) + 2), QColor(Qt::white));

    // the first press aligns the top edges, the next steps 40 twips, Shift and the arrow key 20
    QTest::mouseClick(panel.cmUp, Qt::LeftButton);
    EXPECT_NE(panel.cmDown->toolTip(), QStringLiteral("00"));
    const double top = s.PrintOffsetY;
    QTest::mouseClick(panel.cmUp, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(s.PrintOffsetY, top - 40);
    // Shift and Up on the picture box step 20, like the panel's shifted step. The tip is written
    // through AngleText.
    QTest::keyClick(win.w.picture(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(s.PrintOffsetY, top - 60);
    EXPECT_EQ(panel.cmUp->toolTip(), AngleText(top - 60));
    QTest::mouseClick(panel.cmDown, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(s.PrintOffsetY, top - 20);
    EXPECT_EQ(panel.cmUp->toolTip(), AngleText(top - 20));

    // print: one PDF page where no printer is installed
    QTemporaryDir out;
    sys::Printer::SetPdfFolder(out.path());
    if (!sys::Printer::HasPrinter()) {
        QTest::mouseClick(panel.cmPrint, Qt::LeftButton);
        EXPECT_EQ(PdfPages(out.path()), 1);
    }
    sys::Printer::SetPdfFolder(QString());
    EXPECT_TRUE(panel.isVisible());

    // save: the composed page as a bitmap, then the next picture
    const QString page = out.filePath(QStringLiteral("page.BMP"));
    answers->fileAnswers.push_back(page);
    const QString line = s.CurLine;
    QTest::mouseClick(panel.cmSave, Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(page));
    QImageReader reader(page);
    EXPECT_EQ(reader.format(), QByteArray("bmp"));
    EXPECT_FALSE(reader.read().isNull());
    EXPECT_NE(s.CurLine, line);

    // Exit resets the offsets and the scale but keeps the paper.
    QTest::mouseClick(panel.cmExit, Qt::LeftButton);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(s.Fram2.Visible);
    EXPECT_DOUBLE_EQ(s.PrintOffsetX, 0);
    EXPECT_DOUBLE_EQ(s.PrintScale, 1);
    EXPECT_EQ(s.PaperName, QStringLiteral("15x10")); // the paper stays
    win.w.close();
}

TEST(PhotoToolsWindow, PrintMenuFittedZoomedAndAll)
{
    if (sys::Printer::HasPrinter())
        GTEST_SKIP() << "a printer is installed: pages would go to it";
    SampleWindow win;
    ViewerState &s = win.w.state();
    auto *tools = win.w.findChild<authoring::PhotoTools *>();
    ASSERT_TRUE(tools && tools->mnuPrintPic);
    EXPECT_EQ(tools->mnuPrintPic->text(), QStringLiteral("Print Picture(s)..."));
    QTemporaryDir out;
    sys::Printer::SetPdfFolder(out.path());
    modal::ScopedScript answers;

    answers->onForm = PickLine(1); // "A4 Best fit"
    tools->mnuPrintPic->trigger();
    EXPECT_EQ(PdfPages(out.path()), 1);

    answers->onForm = PickLine(2); // "A4 MaxSize", zoom 2
    answers->inputAnswers.push_back(QStringLiteral("2"));
    tools->mnuPrintPic->trigger();
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Input Zoom number:"));
    const int zoomed = int(ZoomedPrintPlan(s.ImgPicture.width(), s.ImgPicture.height(), 2).origins.size());
    EXPECT_GT(zoomed, 1);
    EXPECT_EQ(PdfPages(out.path()), 1 + zoomed);
    for (const QString &answer : {QStringLiteral("two"), QString()}) { // not a number, Cancel: nothing printed
        answers->onForm = PickLine(2);
        answers->inputAnswers.push_back(answer);
        tools->mnuPrintPic->trigger();
        EXPECT_EQ(PdfPages(out.path()), 1 + zoomed);
    }

    // "Print All pictures of Show": two pictures, one page each, the show moved on
    answers->onForm = PickLine(3);
    answers->inputAnswers.push_back(QStringLiteral("2"));
    const QString first = s.CurLine;
    tools->mnuPrintPic->trigger();
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Input number of pictures to Print:"));
    EXPECT_EQ(PdfPages(out.path()), 3 + zoomed);
    EXPECT_NE(s.CurLine, first);
    // 0: to the end of the show, which stops the loop
    answers->onForm = PickLine(3);
    answers->inputAnswers.push_back(QStringLiteral("0"));
    tools->mnuPrintPic->trigger();
    EXPECT_GT(PdfPages(out.path()), 3 + zoomed);
    EXPECT_LT(PdfPages(out.path()), 100);
    sys::Printer::SetPdfFolder(QString());
    win.w.close();
}

TEST(PhotoToolsWindow, PicSwitchOpensThePhotoLayout)
{
    // Opening a picture with the "/pic:2" switch shows the layout panel at once, with 12x12 paper
    // in the aligning state.
    viewer::frmHelp w({ProgramFolder::path() + QStringLiteral("/ShowPold/Harbour.jpg"), QStringLiteral("/pic:2")});
    w.resize(800, 600);
    w.show();
    w.Form_Activate();
    auto *tools = w.findChild<authoring::PhotoTools *>();
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->fram2->isVisible());
    EXPECT_EQ(w.state().PaperName, QStringLiteral("12x12"));
    EXPECT_EQ(tools->fram2->cmDown->toolTip(), QStringLiteral("00"));
    w.close();
}

TEST(PhotoToolsWindow, RedrawKeepsTheLayoutAndDeleteRemovesAPointerItem)
{
    SampleWindow win;
    ViewerState &s = win.w.state();
    auto *tools = win.w.findChild<authoring::PhotoTools *>();
    ASSERT_NE(tools, nullptr);
    // While the panel is visible a page redraw draws the layout again, not the show page, so the
    // screen comes back unchanged after Cls.
    tools->SetPrintSize(PaperPreset::Cover12x12);
    ASSERT_TRUE(tools->fram2->isVisible());
    const QImage layout = win.w.picture()->ScreenImage().copy();
    win.w.picture()->Cls();
    win.w.renderer().RedrawPage();
    EXPECT_EQ(win.w.picture()->ScreenImage(), layout); // the layout, not the page

    s.PrintItems = QStringLiteral("$point (1,2)\r\nBoats") + I1 + QStringLiteral("$point (3,4)\r\nGulls") + I1;
    modal::ScopedScript answers;
    QString offered;
    answers->onForm = [&](QWidget *form) {
        auto *f = qobject_cast<frmFont *>(form);
        if (!f)
            return 0;
        offered = f->list()->Text();
        return PickLine(2)(form);
    };
    QTest::keyClick(win.w.picture(), Qt::Key_Delete);
    EXPECT_TRUE(offered.contains(QStringLiteral("Gulls"))) << offered.toStdString();
    EXPECT_EQ(s.PrintItems, QStringLiteral("$point (1,2)\r\nBoats") + I1);
    win.w.close();
}
