// Whole picture pages through DrawPicture on a recording surface: the order of the steps, placements,
// collage and side panels, page finishing, the one error exit and bad input.
#include "viewer/ViewerState.h"
#include "viewer/render/PageDrawing.h"
#include "viewer/render/PageSurfaces.h"

#include "platform/forms/PictureBox.h"
#include "platform/text/TextHelpers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

namespace {

// Makes German the default locale for the whole run, so the default locale's decimal separator is
// a comma.
class CommaLocale : public ::testing::Environment {
public:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
};
const auto *commaLocale = ::testing::AddGlobalTestEnvironment(new CommaLocale);

// The program folder holds a plain dark yellow frame picture with 0.2 shares. pic is the page and
// pic2 and pic3 are the side surfaces. The picture is a 200 x 150 red image whose Width and Height
// are given in twips.
struct PageFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString baget = dir.path() + QStringLiteral("/prog/BackGrnd/Baget");
        QDir().mkpath(baget);
        QImage frame(40, 40, QImage::Format_RGB32);
        frame.fill(Qt::darkYellow);
        frame.save(baget + QStringLiteral("/Gold.png"));
        QFile ini(baget + QStringLiteral("/Baget.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("\\Gold.png{0.2,0.2,0.2,0.2}\r\n");
        ini.close();
        p.programFolder = dir.path() + QStringLiteral("/prog");
        pic.resize(640, 450); // 9600 x 6750, 1.42: the full-window layout
        pic.setFontName(QStringLiteral("DejaVu Sans"));
        pic2.resize(10, 10);
        pic3.resize(10, 10);
        p.pic = &pic;
        p.pic2 = &pic2;
        p.pic3 = &pic3;
        p.windowWidth = 9600;
        p.windowHeight = 6750;
        p.img.image = QImage(200, 150, QImage::Format_RGB32);
        p.img.image.fill(Qt::red);
        p.img.Width = 200 * 15;
        p.img.Height = 150 * 15;
        // trace records each step name that DrawPicture reports. showPointers records
        // AnimatePointers at the moment the pointers are shown, before DrawPicture clears it.
        p.trace = [this](const QString &step) { steps << step; };
        p.showPointers = [this] { pointersAnimated = s.AnimatePointers; };
        s.CurLine = QStringLiteral("/shows/Sea.jpg");
        s.ShowFile = dir.path() + QStringLiteral("/Show.q7m");
        // BackSpec "1" gives the navy (0, 0, 128) checked below, and fram.Tag starts at "0".
        s.BackSpec = QStringLiteral("1");
        s.fram.Tag = QStringLiteral("0");
        s.tmr.setInterval(3000);
    }
    // DrawPicture takes its option by reference and may rewrite it; the rewritten text is kept in
    // options for the checks.
    void draw(const QString &option = QString())
    {
        QString o = option;
        DrawPicture(s, p, o);
        options = o;
    }
    QColor px(int x, int y) const { return pic.Image().pixelColor(x, y); }
    QTemporaryDir dir;
    ViewerState s;
    forms::PictureBox pic, pic2, pic3;
    PageSurfaces p;
    QStringList steps;
    QString options;
    bool pointersAnimated = false;
};

} // namespace

TEST_F(PageFixture, StepsOfAPlainPageInOrder)
{
    s.PictComment = QStringLiteral("Sea");
    s.BagetSpec = QStringLiteral("\\Gold.png");
    // A comment plus a window-aligned frame.
    draw();
    // The background again after the layout, which may have changed the box.
    EXPECT_EQ(steps, QStringList({QStringLiteral("background colour"), QStringLiteral("background colour"),
                                  QStringLiteral("picture"),
                                  QStringLiteral("rounded border"), QStringLiteral("frame picture"),
                                  QStringLiteral("pointers"), QStringLiteral("comment box")}));
    // The pointer hook saw AnimatePointers set, and the flag is cleared afterwards.
    EXPECT_TRUE(pointersAnimated);
    EXPECT_FALSE(s.AnimatePointers);
    EXPECT_TRUE(s.PagePainted);
    EXPECT_TRUE(s.PageTextShown);
    EXPECT_EQ(s.WindowCaption, QStringLiteral("  Sea.jpg"));
    // fram.Tag goes from "0" to "1", and the frame control becomes visible.
    EXPECT_EQ(s.fram.Tag, QStringLiteral("1"));
    EXPECT_TRUE(s.fram.Visible);
    // The box keeps the window's full 9600 width, and its height of 6666.7 rounds to 6667.
    EXPECT_EQ(s.PicBoxWidth, 9600);
    EXPECT_EQ(s.PicBoxHeight, 6667); // 9600 / 1.44
    // A centred picture keeps 300 twips off the edges: the page shows red in the middle, navy at the edge.
    EXPECT_EQ(px(320, 225), QColor(Qt::red));
    EXPECT_EQ(px(320, 3), QColor(Qt::darkYellow)); // the frame along the window's top
    EXPECT_EQ(px(140, 225), QColor(0, 0, 128));    // navy background between frame and border
    EXPECT_EQ(px(160, 225), QColor(Qt::white));    // the rounded border (colour 0 on a plain colour)
    // The picture's top stays near 300 twips from the box's top, at least 250, and its left is
    // centred at (9600 - width) / 2.
    EXPECT_GE(s.PicTop, 300 - 50);
    EXPECT_NEAR(s.PicLeft, (9600 - s.PicWidth) / 2, 0.5);
}

TEST_F(PageFixture, RandomBackgroundReplacesTheDefault)
{
    // With the random-background menu item checked, a "DEFAULT" BackSpec is replaced by
    // RandomBackSpec. Colour 10 shows as (0, 255, 0) at the left edge.
    s.mnuRSR.Checked = true;
    s.RandomBackSpec = QStringLiteral("10");
    s.BackSpec = QStringLiteral("DEFAULT");
    draw();
    EXPECT_EQ(s.BackSpec, QStringLiteral("10"));
    EXPECT_EQ(px(3, 225), QColor(0, 255, 0));
    // A plain colour already in place is not drawn again.
    steps.clear();
    s.mnuRSR.Checked = false;
    // A BackSpec equal to the box's current back colour.
    s.BackSpec = QString::number(pic.BackColor());
    draw();
    EXPECT_FALSE(steps.contains(QStringLiteral("background colour")));
}

TEST_F(PageFixture, PageTextTakesThePlaceOfPictureAndBorder)
{
    // '#' separates the lines of the page text.
    s.PageText = QStringLiteral("Harbour#at dusk");
    draw();
    EXPECT_TRUE(steps.contains(QStringLiteral("page text")));
    EXPECT_FALSE(steps.contains(QStringLiteral("rounded border")));
    EXPECT_TRUE(s.PageTextShown);
}

TEST_F(PageFixture, PlacementsByOption)
{
    // "off" skips the picture, yet the page is still finished and marked painted.
    draw(QStringLiteral("off"));
    EXPECT_FALSE(steps.contains(QStringLiteral("picture")));
    EXPECT_TRUE(s.PictureOff);
    EXPECT_TRUE(s.PagePainted);

    steps.clear();
    s.PictureOff = false;
    draw(QStringLiteral("R0.1,0.1,0.5,0.5")); // relative rectangle, adjusted, not centred: no border
    EXPECT_TRUE(steps.contains(QStringLiteral("picture")));
    EXPECT_FALSE(steps.contains(QStringLiteral("rounded border")));
    // The relative rectangle still gives the picture a width.
    EXPECT_GT(s.PicWidth, 0);

    steps.clear();
    // A frame spec given as the option is stored in BagetSpec.
    draw(QStringLiteral("\\Gold.png"));
    EXPECT_TRUE(steps.contains(QStringLiteral("frame picture")));
    EXPECT_FALSE(steps.contains(QStringLiteral("rounded border")));
    EXPECT_EQ(s.BagetSpec, QStringLiteral("\\Gold.png"));
}

TEST_F(PageFixture, CollageQuartersAndSidePanels)
{
    // The fifth field 2 puts the picture into quarter 2 of the 8000 x 6000 rectangle, at half its
    // width: 4000.
    draw(QStringLiteral("0,0,8000,6000,2"));
    EXPECT_EQ(options, QChar(5)); // the next line at once
    EXPECT_TRUE(steps.contains(QStringLiteral("collage quarter")));
    // A quarter alone does not mark the page painted.
    EXPECT_FALSE(s.PagePainted);
    EXPECT_EQ(px(400, 50), QColor(Qt::red));  // top right quarter
    EXPECT_NE(px(100, 300), QColor(Qt::red)); // bottom left untouched
    EXPECT_FLOAT_EQ(s.PicWidth, 4000);

    steps.clear();
    s.tmr.setInterval(2000);
    draw(QStringLiteral("0,0,8000,6000,4"));
    EXPECT_NE(options, QChar(5));
    // Quarter 4 does not ask for the next line. The timer is set to 5000, while ShowInterval keeps
    // the 2000 set just before.
    EXPECT_EQ(s.tmr.Interval(), 5000);
    EXPECT_EQ(s.ShowInterval, 2000);

    steps.clear();
    // A side-panel option sets MenuItemCount to 100 as a signal, ends with the side panel step and
    // paints the picture into pic2.
    draw(QStringLiteral("100,0,3000,3000,left"));
    EXPECT_EQ(s.MenuItemCount, 100);
    EXPECT_EQ(steps.last(), QStringLiteral("side panel left"));
    EXPECT_EQ(pic2.Image().pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(PageFixture, FinishingLinkCaptionBlackWhiteAndKaraoke)
{
    // The text in braces after the link target becomes the comment, with '#' turned into CR LF.
    // The target keeps only "Doc.htm".
    s.HrefTarget = QStringLiteral("Doc.htm {Our #house}");
    s.BlackWhite = true;
    s.BackSpec = QStringLiteral("14");
    draw();
    EXPECT_EQ(s.HrefTarget, QStringLiteral("Doc.htm"));
    EXPECT_EQ(s.PictComment, QStringLiteral("Our \r\nhouse"));
    EXPECT_FALSE(s.BlackWhite);
    // With BlackWhite set, points at the middle, a corner and near the bottom right are each pure
    // black or pure white.
    for (const QPoint pt : {QPoint(320, 225), QPoint(5, 5), QPoint(600, 400)}) {
        const QColor c = px(pt.x(), pt.y());
        EXPECT_TRUE(c == QColor(Qt::black) || c == QColor(Qt::white)) << pt.x();
    }
    // The comment box comes after the black and white pass, so that pass does not reach the
    // comment.
    const int comment = int(steps.indexOf(QStringLiteral("comment box")));
    EXPECT_GT(comment, int(steps.indexOf(QStringLiteral("black and white"))));

    steps.clear();
    // A karaoke line with frame number 0 shows the karaoke label in place of the comment box, on a
    // (0x40, 0x40, 0x40) back colour.
    s.KaraokeLine = QStringLiteral("la la");
    s.TextFrameNo = 0;
    draw();
    EXPECT_TRUE(steps.contains(QStringLiteral("karaoke label")));
    EXPECT_FALSE(steps.contains(QStringLiteral("comment box")));
    EXPECT_EQ(s.lblKaraBackColor, forms::RGB(0x40, 0x40, 0x40));
    EXPECT_TRUE(s.lblKara.Visible);
}

TEST_F(PageFixture, CommentRedrawAndTitleComment)
{
    // An upper-case "T:" also goes to the caption.
    s.PictComment = QStringLiteral("T:Summer");
    draw();
    // Chr(10) asks for the comment alone, and two such redraws still add " (Summer)" only once.
    QString redraw = QChar(10);
    DrawPicture(s, p, redraw);
    DrawPicture(s, p, redraw);
    EXPECT_EQ(s.WindowCaption, QStringLiteral("  Sea.jpg (Summer)"));
    // A Chr(10) call draws only the comment: the page is not cleared.
    s.PictComment = QStringLiteral("Note");
    const QImage before = pic.Image();
    steps.clear();
    DrawPicture(s, p, redraw);
    EXPECT_EQ(steps, QStringList{QStringLiteral("comment box")});
    // The comment is drawn on top of the page, so the image differs from before.
    EXPECT_NE(pic.Image(), before);
}

TEST_F(PageFixture, ErrorExitKeepsTheDrawingAndClearsTheFlags)
{
    s.PicMoving = true;
    // The fifth field "zz" is not a number. After the two background steps the drawing leaves
    // through the error exit, which keeps what was painted and clears PicMoving.
    draw(QStringLiteral("1,2,3,4,zz,5"));
    EXPECT_EQ(steps, QStringList({QStringLiteral("background colour"), QStringLiteral("background colour"),
                                  QStringLiteral("error exit")}));
    EXPECT_EQ(px(5, 5), QColor(0, 0, 128)); // the background stays
    EXPECT_FALSE(s.PicMoving);

    steps.clear();
    s.PictComment = QStringLiteral("ab");
    s.HrefTarget = QStringLiteral("x.htm");
    s.TextColorNo = -1; // fails inside the comment box, with the underline on
    draw();
    EXPECT_EQ(steps.last(), QStringLiteral("error exit"));
    // The error exit turns the underline off and clears AnimatePointers.
    EXPECT_FALSE(pic.FontUnderline());
    EXPECT_FALSE(s.AnimatePointers);

    steps.clear();
    s.TextColorNo = 1;
    s.fram.Tag = QStringLiteral("x"); // not a number
    draw();
    EXPECT_EQ(steps.last(), QStringLiteral("error exit"));
}

TEST_F(PageFixture, JunkOptionsNeverCrash)
{
    // Empty fields, overflowing and huge numbers, zero sizes, keywords in number places, quotes
    // and path pieces, non-ASCII text and an oversized fifth field. Each call must still report at
    // least one step.
    const char *junk[] = {",,,,", "R,,,,", "1e400,1,1,1", "-1e30,-1e30,1e30,1e30", "0,0,0,0", "LOCK,LOCK",
                          "{}#\"'..\\..", "\xD0\x96\xD0\x96,1,2,3,4", "1,2,3,4,\\", "1,2,3,4,99999999999"};
    for (const char *j : junk) {
        steps.clear();
        draw(QString::fromUtf8(j));
        EXPECT_FALSE(steps.isEmpty()) << j;
    }
    // A hundred thousand commas.
    draw(QString(100000, QLatin1Char(',')));
    // Hostile page lines only name the window; nothing is written anywhere.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Page lines with quotes, braces, climbing paths, stray bytes and a lone backslash.
    const char *lines[] = {"/x/\"quo'te{b}#1.jpg", "..\\..\\..\\etc", "/p/\xD0\x96\xFF\xFE.jpg", "\\"};
    for (const char *l : lines) {
        s.CurLine = QString::fromUtf8(l);
        draw();
    }
    // The name is taken from after the last '/' or '\', so after the lone backslash the caption
    // holds only its two leading spaces.
    EXPECT_EQ(s.WindowCaption, QStringLiteral("  "));
    s.CurLine = QString::fromUtf8(lines[0]);
    draw();
    EXPECT_EQ(s.WindowCaption, QStringLiteral("  \"quo'te{b}#1.jpg"));
    // The temporary folder holds the same entries as before, so no page line created a file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

TEST_F(PageFixture, NoPictureStillFinishesAndLockKeepsThePage)
{
    // With no picture loaded, the page still runs its later steps, here the comment box.
    p.img.clear();
    s.PictComment = QStringLiteral("Only a comment");
    draw();
    EXPECT_FALSE(steps.contains(QStringLiteral("picture")));
    EXPECT_TRUE(steps.contains(QStringLiteral("comment box")));
    EXPECT_EQ(s.WindowCaption, QStringLiteral("  Sea.jpg"));

    // Four commas (a rectangle to add to this page): pic is not cleared, the background not redrawn.
    p.img.image = QImage(20, 20, QImage::Format_RGB32);
    p.img.image.fill(Qt::green);
    p.img.Width = p.img.Height = 300;
    steps.clear();
    s.PictComment.clear();
    const QColor before = px(600, 400);
    // "LOCK" keeps the page: no background step runs, and pixel (600, 400) stays as it was.
    draw(QStringLiteral("100,100,1500,1500,0 LOCK"));
    EXPECT_FALSE(steps.contains(QStringLiteral("background colour")));
    EXPECT_EQ(px(600, 400), before);
}

TEST_F(PageFixture, DispatchToThePageKinds)
{
    QStringList kinds;
    // Each hook records which page kind DrawPicture chose, with the mode character or the menu
    // item count it received.
    PageKindHooks hooks;
    hooks.titlePage = [&](DrawingContext &) { kinds << QStringLiteral("title"); };
    hooks.titleStep = [&](DrawingContext &c) { kinds << QStringLiteral("step:") + c.mode; };
    hooks.stripBookkeeping = [&](DrawingContext &) { kinds << QStringLiteral("strip"); };
    hooks.stripCell = [&](DrawingContext &) { kinds << QStringLiteral("cell"); };
    hooks.menuPage = [&](DrawingContext &c) { kinds << QStringLiteral("menu:%1").arg(c.menuItems); };
    const auto run = [&](const QString &option) {
        QString o = option;
        DrawPicture(s, p, o, hooks);
    };
    s.tmr2.setEnabled(true);
    // The hook must see Chr(2) for a Chr(3) option, and the call turns the second timer off.
    run(QString(QChar(3))); // stepping back arrives as Chr(2)
    EXPECT_FALSE(s.tmr2.Enabled());
    run(QString(QChar(1)));
    // An empty CurLine alone and with KeepOptions, then strip mode, then two menu counts. The list
    // checked below holds the kinds in call order.
    s.CurLine.clear();
    run(QString());
    s.KeepOptions = true;
    run(QString());
    s.KeepOptions = false;
    s.CurLine = QStringLiteral("/shows/Sea.jpg");
    s.StripMode = true;
    run(QString());
    s.StripMode = false;
    s.MenuItemCount = 2;
    run(QString());
    s.MenuItemCount = 6;
    // A 5000-twip box height for the six-item menu.
    s.PicBoxHeight = 5000;
    s.PicBoxWidth = 9600;
    run(QString());
    EXPECT_EQ(kinds, QStringList({QStringLiteral("step:") + QChar(2), QStringLiteral("step:") + QChar(1),
                                  QStringLiteral("title"), QStringLiteral("strip"), QStringLiteral("strip"),
                                  QStringLiteral("cell"), QStringLiteral("menu:3"), QStringLiteral("menu:6")}));
    // Menu drawing resets MenuItemCount, and pic's height ends at 5000 / 15 = 333 pixels.
    EXPECT_EQ(s.MenuItemCount, 0);
    EXPECT_EQ(pic.height(), 333); // the page area: a long menu's rows are reached by scrolling, not a taller box

    // The thumbnail run paints the picture into a third-size box centred in the window.
    kinds.clear();
    // In thumbnail mode the picture goes into a box narrower than half the 640-pixel window, and
    // the page is not marked painted.
    s.ThumbMode = true;
    run(QString());
    EXPECT_TRUE(steps.contains(QStringLiteral("thumbnail painting")));
    EXPECT_LT(pic.width(), 640 / 2);
    EXPECT_FALSE(s.PagePainted);
}

TEST(RenderPictures, BoundedDecodeAndBadFiles)
{
    QTemporaryDir dir;
    // A PNG whose header claims 20000 x 15000: refused from the header, nothing allocated.
    QImage tiny(1, 1, QImage::Format_RGB32);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    tiny.save(&buf, "PNG");
    // In a PNG the IHDR width sits at byte 16 and the height at byte 20, after the 8-byte
    // signature and the chunk's length and type fields.
    qToBigEndian<quint32>(20000, png.data() + 16);
    qToBigEndian<quint32>(15000, png.data() + 20);
    QFile f(dir.path() + QStringLiteral("/huge.png"));
    f.open(QIODevice::WriteOnly);
    f.write(png);
    f.close();
    // LoadPicture must return a null picture for it.
    EXPECT_TRUE(LoadPicture(f.fileName()).isNull());
    // A JPEG larger than the bound is decoded scaled, its natural size kept.
    QImage big(4000, 2500, QImage::Format_RGB32);
    big.fill(Qt::blue);
    const QString jpg = dir.path() + QStringLiteral("/big.jpg");
    ASSERT_TRUE(big.save(jpg, "JPEG"));
    // The pixels are bounded by DecodeBound, while Width and Height keep the natural size in
    // twips: 4000 x 15 = 60000.
    const LoadedPicture l = LoadPicture(jpg);
    ASSERT_FALSE(l.isNull());
    EXPECT_LE(l.image.width(), DecodeBound().width());
    EXPECT_EQ(l.Width, 4000 * 15);
    EXPECT_EQ(l.Height, 2500 * 15);
    EXPECT_TRUE(LoadPicture(dir.path() + QStringLiteral("/none.jpg")).isNull());
    // A JPEG whose header claims 20000 x 15000 is read scaled to the bound: memory stays bounded.
    QFile jf(jpg);
    ASSERT_TRUE(jf.open(QIODevice::ReadOnly));
    QByteArray jpeg = jf.readAll();
    jf.close();
    // The baseline SOF marker FF C0 is followed by a 2-byte length and a 1-byte precision, so the
    // height sits at +5 and the width at +7.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    qToBigEndian<quint16>(15000, jpeg.data() + sof + 5);
    qToBigEndian<quint16>(20000, jpeg.data() + sof + 7);
    QFile hj(dir.path() + QStringLiteral("/huge.jpg"));
    ASSERT_TRUE(hj.open(QIODevice::WriteOnly));
    hj.write(jpeg);
    hj.close();
    const LoadedPicture h = LoadPicture(hj.fileName());
    // The loader may refuse this file. If it returns a picture, its pixels stay within the bound
    // and the claimed width is kept in twips.
    if (!h.isNull()) {
        EXPECT_LE(h.image.width(), DecodeBound().width());
        EXPECT_EQ(h.Width, 20000 * 15);
    }
    // An empty path gives a null picture.
    EXPECT_TRUE(LoadPicture(QString()).isNull());
}

#include "viewer/render/PageRenderer.h"

#include <QWidget>

TEST(RenderPageRenderer, ThePlayersCallsDrawThePage)
{
    QWidget window;
    window.resize(640, 450);
    // pic is owned by window through its Qt parent.
    forms::PictureBox *pic = new forms::PictureBox(&window);
    pic->setFontName(QStringLiteral("DejaVu Sans"));
    ViewerState s;
    PageRenderer r(s, *pic);
    // Without pointers the box takes the whole 640-pixel window, which is 9600 twips.
    r.ArrangePicBox(false);
    EXPECT_EQ(s.PicBoxWidth, 9600);
    EXPECT_EQ(pic->width(), 640);
    // A page with pointers in a wide window: centred on a black window.
    window.resize(800, 450);
    // A block with a pointer in an 800-pixel window: the box is 648 wide and centred at (800 -
    // 648) / 2 = 76, and the window turns black.
    s.RefBlock = QStringLiteral("{Arrow}");
    r.ArrangePicBox(false);
    EXPECT_EQ(pic->width(), 648);
    EXPECT_EQ(pic->x(), 76);
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::black));
    s.RefBlock.clear();
    window.resize(640, 450);
    r.ArrangePicBox(false);
    // The renderer draws ImgPicture from the state. BackSpec 4 shows as (128, 0, 0) in the corner.
    s.ImgPicture = QImage(300, 200, QImage::Format_RGB32);
    s.ImgPicture.fill(Qt::green);
    s.CurLine = QStringLiteral("/show/Field.jpg");
    s.BackSpec = QStringLiteral("4");
    s.fram.Tag = QStringLiteral("2");
    QString options;
    r.DrawPicture(options);
    EXPECT_EQ(pic->Image().pixelColor(320, 225), QColor(Qt::green));
    EXPECT_EQ(pic->Image().pixelColor(3, 3), QColor(128, 0, 0));
    EXPECT_EQ(s.WindowCaption, QStringLiteral("  Field.jpg"));

    // Page options in the braces are read, the placement left empty.
    options = QStringLiteral("$back=2");
    // The option "$back=2" sets BackSpec to "2", drawn as (0, 128, 0), without a placement.
    r.DrawPicture(options);
    EXPECT_EQ(s.BackSpec, QStringLiteral("2"));
    EXPECT_EQ(pic->Image().pixelColor(3, 3), QColor(0, 128, 0));

    // A side panel shows over the page.
    options = QStringLiteral("0,0,3000,3000,L");
    // MenuItemCount 100 signals the side panel, and pic2 is shown.
    r.DrawPicture(options);
    EXPECT_EQ(s.MenuItemCount, 100);
    ASSERT_TRUE(r.surfaces().pic2);
    EXPECT_FALSE(r.surfaces().pic2->isHidden());
    s.MenuItemCount = 0; // the player reads the signal and resets it
    options.clear();
    r.DrawPicture(options);
    // After the reset to 0, the next plain page hides pic2 again.
    EXPECT_TRUE(r.surfaces().pic2->isHidden());

    // A title page goes to the plain drawing.
    s.CurLine.clear();
    // An empty CurLine with a comment draws a title page, which changes the image.
    s.PictComment = QStringLiteral("Summer");
    const QImage before = pic->Image();
    options.clear();
    r.DrawPicture(options);
    EXPECT_NE(pic->Image(), before);
    EXPECT_FALSE(r.IsPictureBigger());
}

#include "platform/ProgramFolder.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowPlayer.h"

TEST(RenderPageRenderer, TheShippedSampleIsDrawnByThePageDrawing)
{
    // The shipped sample must be in the program folder.
    ASSERT_TRUE(QFile::exists(ProgramFolder::path() + QStringLiteral("/ShowPold/Harbour.jpg")));
    // frmHelp gets the sample show and "/show:1" as its arguments. The renderer is built on its
    // state and picture box and handed over with trace already set.
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:1")});
    auto renderer = std::make_unique<PageRenderer>(w.state(), *w.picture());
    QStringList steps;
    renderer->surfaces().trace = [&steps](const QString &step) { steps << step; };
    w.setRenderer(std::move(renderer));
    w.resize(800, 600);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    QStringList titles;
    // Each tick advances the show, with at most 40 ticks to reach the end screen, and every
    // caption on the way is kept.
    for (int i = 0; i < 40 && !w.player().EndScreenShown(); ++i) {
        s.tmr.Tick();
        titles << s.WindowCaption;
    }
    EXPECT_TRUE(w.player().EndScreenShown());
    EXPECT_TRUE(titles.contains(QStringLiteral("  Harbour.jpg"))) << titles.join(QLatin1Char('|')).toStdString();
    // At least three picture steps and one comment box, and no error exit on any page.
    EXPECT_GE(steps.count(QStringLiteral("picture")), 3);
    EXPECT_GE(steps.count(QStringLiteral("comment box")), 1);
    EXPECT_FALSE(steps.contains(QStringLiteral("error exit")));
}

namespace {
// A warm gilt colour: strong red and green, little blue, and red at least 60 above blue.
bool gilt(QRgb c)
{
    return qRed(c) > 120 && qGreen(c) > 90 && qBlue(c) < 110 && qRed(c) > qBlue(c) + 60;
}
} // namespace

// The pages of each placement, background and frame kind in the shipped sample, played to the end: every page is
// drawn without the error exit, the gilt frame runs along the window or round its picture, the gradient fades.
TEST(RenderPageRenderer, TheShippedSampleShowsItsFramesAndGradients)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:1")});
    auto renderer = std::make_unique<PageRenderer>(w.state(), *w.picture());
    QStringList steps;
    renderer->surfaces().trace = [&steps](const QString &step) { steps << step; };
    w.setRenderer(std::move(renderer));
    w.resize(800, 600);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    struct Page {
        QString option, back;
        QImage image;
        QRectF picture; // pixels
    };
    QList<Page> pages;
    for (int i = 0; i < 40 && !w.player().EndScreenShown(); ++i) {
        s.tmr.Tick();
        // Each tick keeps the page option, the background spec, a copy of the page image and the
        // picture rectangle in pixels (twips / 15).
        pages.append({s.PageOptionText, s.BackSpec, w.picture()->Image(),
                      QRectF(s.PicLeft / 15, s.PicTop / 15, s.PicWidth / 15, s.PicHeight / 15)});
    }
    ASSERT_TRUE(w.player().EndScreenShown());
    EXPECT_FALSE(steps.contains(QStringLiteral("error exit"))) << steps.join(QLatin1Char('|')).toStdString();
    // The sample holds four frame pages and four collage quarters, and leaves no lines out.
    EXPECT_EQ(steps.count(QStringLiteral("frame picture")), 4);
    EXPECT_EQ(steps.count(QStringLiteral("collage quarter")), 4);
    EXPECT_TRUE(s.LeftOutLines.isEmpty());
    // Returns the first page whose option ends with the text. If none does, it adds a failure and
    // returns an empty page, at which the ASSERT on a null image below stops.
    const auto find = [&pages](const QString &option) {
        for (const Page &p : pages)
            if (p.option.endsWith(option))
                return p;
        ADD_FAILURE() << "no page with " << option.toStdString();
        return Page();
    };

    // Window alignment: the gilt moulding runs along the page's edges, the picture shows inside it.
    const Page window = find(QStringLiteral(",\\Gold.jpg"));
    ASSERT_FALSE(window.image.isNull());
    const int h = window.image.height(), wd = window.image.width();
    // Points near the left, right, top and bottom edges each lie on the moulding, while the
    // picture's centre is not gilt.
    for (const QPoint at : {QPoint(20, h / 2), QPoint(wd - 30, h / 2), QPoint(wd / 2, 15), QPoint(wd / 2, h - 25)})
        EXPECT_TRUE(gilt(window.image.pixel(at))) << at.x() << "," << at.y();
    EXPECT_FALSE(gilt(window.image.pixel(window.picture.center().toPoint())));

    // Picture alignment: the moulding closes round the placed picture; the curtain stays outside it.
    const Page framed = find(QStringLiteral(",\\!Gold.jpg"));
    ASSERT_FALSE(framed.image.isNull());
    const QRectF r = framed.picture;
    // Points 12 pixels outside the placed picture on the left, right and top lie on the moulding.
    EXPECT_TRUE(gilt(framed.image.pixel(int(r.left()) - 12, int(r.center().y()))));
    EXPECT_TRUE(gilt(framed.image.pixel(int(r.right()) + 12, int(r.center().y()))));
    EXPECT_TRUE(gilt(framed.image.pixel(int(r.center().x()), int(r.top()) - 12)));
    // The corner pixel is on the curtain: not gilt, and red above green by more than 40.
    const QRgb curtain = framed.image.pixel(5, 5);
    EXPECT_FALSE(gilt(curtain));
    EXPECT_GT(qRed(curtain), qGreen(curtain) + 40);

    // The gradient background (F40|90|120|4): red and green stand, blue runs down from 150 to nothing.
    const Page gradient = find(QStringLiteral("R0.1,0.08,0.9,0.58"));
    ASSERT_EQ(gradient.back, QStringLiteral("(F40|90|120|4)"));
    const QImage &g = gradient.image;
    // Every 20 rows down to three quarters of the height, red and green stay at 40 and 90 while
    // blue never rises.
    int last = 256;
    for (int y = 0; y < g.height() * 3 / 4; y += 20) {
        const QRgb c = g.pixel(3, y);
        EXPECT_NEAR(qRed(c), 40, 2) << y;
        EXPECT_NEAR(qGreen(c), 90, 2) << y;
        EXPECT_LE(qBlue(c), last) << y;
        last = qBlue(c);
    }
    // Blue is about 150 at the top and 75 halfway, matching kind 4's one-way run from GradientOf.
    EXPECT_NEAR(qBlue(g.pixel(3, 0)), 150, 3);
    EXPECT_NEAR(qBlue(g.pixel(3, g.height() / 2)), 75, 4);
    const QPoint middle = gradient.picture.center().toPoint();
    // On the picture's middle row the edge pixel differs from the centre pixel, so the picture is
    // drawn over the gradient.
    EXPECT_NE(g.pixel(3, middle.y()), g.pixel(middle)); // the picture over it
}
