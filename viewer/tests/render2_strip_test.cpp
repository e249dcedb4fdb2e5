// The thumbnail strip: cell geometry, bookkeeping, rows and growth, cells painted on pic1 as they come into view,
// and a strip of thousands of cells held as records.
#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/render/PageDrawing.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/RenderMath.h"
#include "viewer/render/MenuScroll.h"
#include "viewer/render/PageRenderer.h"
#include "viewer/render/StripCell.h"
#include "platform/forms/Twips.h"

#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

TEST(StripCell, Geometry)
{
    struct Case {
        double aspect, x, y, w, h;
    } cases[] = {
        {2.0, 40, 375, 1340, 670},  // twice as wide as high
        {0.5, 375, 40, 670, 1340},  // twice as high as wide
        {1.0, 40, 40, 1340, 1340},
        {4.0, 40, 542.5, 1340, 335},
    };
    for (const Case &c : cases) {
        const StripCellLayout l = PictureCellLayout(100, 1600, 1500, c.aspect);
        EXPECT_DOUBLE_EQ(l.picture.x - 100, c.x) << c.aspect;
        EXPECT_DOUBLE_EQ(l.picture.y - 1600, c.y) << c.aspect;
        EXPECT_DOUBLE_EQ(l.picture.w, c.w) << c.aspect;
        EXPECT_DOUBLE_EQ(l.picture.h, c.h) << c.aspect;
        EXPECT_DOUBLE_EQ(l.square.w, 1420);
        EXPECT_EQ(l.fill, forms::RGB(64, 64, 64));
        EXPECT_EQ(l.poster.w, 0);
    }
    // Title cells: a margin of 240, portrait squeezed into the square, the poster with a small inset.
    const StripCellLayout text = TitleCellLayout(100, 100, 1500, 0.5, false, true, false);
    EXPECT_EQ(text.fill, PaletteColor(7));
    EXPECT_DOUBLE_EQ(text.picture.x, 340);
    EXPECT_DOUBLE_EQ(text.picture.w, 1020);
    EXPECT_DOUBLE_EQ(text.picture.h, 1020);
    const StripCellLayout movie = TitleCellLayout(100, 100, 1500, 2.0, false, true, true);
    EXPECT_DOUBLE_EQ(movie.poster.x, 340);
    EXPECT_DOUBLE_EQ(movie.poster.w, 1020);
    EXPECT_DOUBLE_EQ(movie.picture.x, 440);
    EXPECT_DOUBLE_EQ(movie.picture.w, 408);
    EXPECT_DOUBLE_EQ(movie.picture.h, 204);
    EXPECT_EQ(TitleCellLayout(0, 0, 1500, 1, true, true, false).fill, PaletteColor(15));
    EXPECT_EQ(TitleCellLayout(0, 0, 1500, 1, true, false, false).fill, PaletteColor(13));
    EXPECT_DOUBLE_EQ(TitleCellLayout(0, 0, 1500, 1, true, false, false).picture.x, 80);
    EXPECT_EQ(StripCellSizeFor(10000), 1500);
    EXPECT_EQ(StripCellSizeFor(10003), 1501);
}

namespace {

struct StripFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pic.resize(600, 400); // inner 9000 x 6000 twips
        p.pic = &pic;
        p.pumpEvents = [this] { ++pumps; };
        s.StripMode = true;
        s.StripCellSize = 1500; // 100 pixels
        s.StripX = s.StripY = 100;
        QImage wide(200, 100, QImage::Format_RGB32);
        wide.fill(Qt::red);
        wide.save(dir.filePath(QStringLiteral("wide.png")));
        QDir(dir.path()).mkdir(QStringLiteral("Thumbs"));
        QImage thumb(20, 10, QImage::Format_RGB32);
        thumb.fill(Qt::blue);
        thumb.save(dir.filePath(QStringLiteral("Thumbs/wide.png")));
    }
    // One picture page into the strip through both hooks, as the page drawing calls them.
    void page(const QString &path, double aspect = 2.0)
    {
        s.LoadedPictureLine = path;
        s.CurLine = path;
        p.img.image = QImage(200, 100, QImage::Format_RGB32);
        p.img.image.fill(Qt::green); // what the runner loaded
        p.img.Width = 3000;
        p.img.Height = 1500;
        DrawingContext c;
        c.aspect = aspect;
        ++s.ScriptPos;
        strip->Serve(s, p, c, false);
        strip->Serve(s, p, c, true);
    }
    QColor px(double x, double y) const
    {
        const forms::PictureBox &box = strip->pic1();
        return box.Image().pixelColor(int((x - box.ViewLeft()) / 15), int((y - box.ViewTop()) / 15));
    }
    QTemporaryDir dir;
    ViewerState s;
    forms::PictureBox pic;
    PageSurfaces p;
    int pumps = 0;
    std::unique_ptr<ThumbStrip> strip = std::make_unique<ThumbStrip>(nullptr);
};

} // namespace

TEST_F(StripFixture, SkippedAndCountedPagesLeaveNoCell)
{
    s.StripSkip = 3;
    for (int i = 0; i < 3; ++i)
        page(dir.filePath(QStringLiteral("wide.png")));
    EXPECT_EQ(s.StripCount, 0);
    EXPECT_EQ(strip->CellCount(), 0);
    EXPECT_FALSE(s.pic1.Visible);
    page(dir.filePath(QStringLiteral("wide.png")));
    EXPECT_EQ(strip->CellCount(), 1);
    EXPECT_EQ(s.StripCount, 1);
    EXPECT_EQ(s.StripPositions, QStringLiteral("5|"));

    // The counting pass: only the count and the positions change.
    s.KeepOptions = true;
    const double x = s.StripX;
    page(dir.filePath(QStringLiteral("wide.png")));
    EXPECT_EQ(s.StripCount, 2);
    EXPECT_EQ(s.StripPositions, QStringLiteral("5|6|"));
    EXPECT_EQ(strip->CellCount(), 1);
    EXPECT_DOUBLE_EQ(s.StripX, x);
}

TEST_F(StripFixture, RowsAndPixels)
{
    for (int i = 0; i < 7; ++i)
        page(dir.filePath(QStringLiteral("wide.png")));
    EXPECT_TRUE(s.pic1.Visible);
    EXPECT_TRUE(strip->pic1().isVisibleTo(nullptr) || !strip->pic1().isHidden());
    EXPECT_EQ(strip->pic1().width(), (6 * 1500 + 200) / 15);
    EXPECT_EQ(strip->pic1().height(), 400);
    // The seventh page starts the second row.
    EXPECT_DOUBLE_EQ(s.StripX, 100 + 1500);
    EXPECT_DOUBLE_EQ(s.StripY, 1600);
    // First cell: grey square, the picture at (140, 475) 1340 x 670, as the runner loaded it.
    EXPECT_EQ(px(110, 110), QColor(64, 64, 64));
    EXPECT_EQ(px(800, 800), QColor(Qt::green));
    EXPECT_EQ(px(800, 300), QColor(64, 64, 64));
    EXPECT_EQ(px(100 + 800, 1600 + 800), QColor(Qt::green));        // seventh cell
    EXPECT_NE(px(100 + 1500 + 800, 1600 + 800), QColor(Qt::green)); // no eighth

    // The owner hides the strip; the next filling starts a new strip without the old cells.
    s.pic1.Visible = false;
    s.StripX = s.StripY = 100;
    s.StripCount = 0;
    page(dir.filePath(QStringLiteral("wide.png")));
    EXPECT_EQ(strip->CellCount(), 1);
    strip->ScrollTo(0);
    EXPECT_NE(px(100 + 800, 1600 + 800), QColor(Qt::green)); // the old seventh cell is not painted again
}

TEST_F(StripFixture, CellsBelowTheWindowArePaintedWhenScrolledIntoView)
{
    for (int i = 0; i < 6 * 8; ++i) // eight rows, the window shows four
        page(dir.filePath(QStringLiteral("wide.png")));
    EXPECT_GE(strip->LogicalHeight(), 100 + 8 * 1500);
    EXPECT_GT(pumps, 0);
    EXPECT_EQ(strip->vs1().maximum(), pumps);
    EXPECT_EQ(strip->pic1().Image().height(), 400); // the window, not the strip
    // Row 7 (y 9100) is out of view; scrolling there paints it from the "Thumbs" copy, decoded at cell size.
    strip->vs1().setValue(6);
    EXPECT_DOUBLE_EQ(strip->pic1().ViewTop(), 9000);
    EXPECT_EQ(px(800, 9100 + 800), QColor(Qt::blue));
    EXPECT_EQ(px(110, 9100 + 10), QColor(64, 64, 64));
    const QImage cell = ReadCellPicture(dir.filePath(QStringLiteral("wide.png")), 1340, 670);
    EXPECT_EQ(cell.size(), QSize(89, 45));
    EXPECT_EQ(cell.pixelColor(40, 20), QColor(Qt::blue));
    // Without a prepared copy the picture itself is read.
    QFile::remove(dir.filePath(QStringLiteral("Thumbs/wide.png")));
    strip->vs1().setValue(5);
    EXPECT_EQ(px(800, 9100 + 800), QColor(Qt::red));
    // A missing picture leaves its grey square.
    EXPECT_TRUE(ReadCellPicture(dir.filePath(QStringLiteral("gone.png")), 100, 100).isNull());
}

TEST_F(StripFixture, TitleCellKeepsItsPictureAtCellSize)
{
    strip->posterPath = [this] { return dir.filePath(QStringLiteral("wide.png")); };
    s.LoadedPictureLine.clear();
    s.CurLine.clear();
    p.img.image = QImage(400, 400, QImage::Format_RGB32);
    p.img.image.fill(Qt::white);
    p.img.Width = p.img.Height = 6000;
    DrawingContext c; // aspect 0: a title page
    strip->Serve(s, p, c, false);
    strip->Serve(s, p, c, true);
    ASSERT_EQ(strip->CellCount(), 1);
    EXPECT_LE(strip->HeldPictureBytes(), 100 * 100 * 4);
    EXPECT_EQ(forms::FromQColor(px(100 + 30, 100 + 30)), PaletteColor(7));
    EXPECT_EQ(px(100 + 600, 100 + 1100), QColor(Qt::red));        // the poster
    EXPECT_EQ(px(100 + 240 + 100 + 200, 100 + 240 + 100 + 200), QColor(Qt::white)); // the inset
}

// A title page's cell by the kind of its picture: the colour of the square, what the inner square at margin 240
// shows and, for a movie with a poster, the poster with the title picture boxed in yellow.
TEST_F(StripFixture, TitleCellsByKindOfPicture)
{
    const QString d = dir.path();
    auto save = [&](const QString &name, const QColor &colour, const char *format = "PNG") {
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(colour);
        ASSERT_TRUE(img.save(d + QLatin1Char('/') + name, format));
    };
    QDir(d).mkpath(QStringLiteral("prog/BackGrnd"));
    save(QStringLiteral("photo.png"), Qt::green);
    save(QStringLiteral("snap.png"), Qt::red);
    save(QStringLiteral("Thumbs/hdr_snap.png"), Qt::blue);
    save(QStringLiteral("book.bmp"), Qt::cyan, "BMP");
    save(QStringLiteral("movie1.png"), Qt::magenta);
    save(QStringLiteral("of_trip.jpg"), QColor(255, 128, 0), "JPG");
    save(QStringLiteral("prog/BackGrnd/pichtm.jpg"), QColor(120, 60, 20), "JPG");
    p.programFolder = d + QStringLiteral("/prog");
    s.ShowFolder = d;

    const QColor white = forms::ToQColor(PaletteColor(15)), grey = forms::ToQColor(PaletteColor(7));
    struct Case {
        const char *name;
        QString title, tag;
        QColor fill, picture; // picture: what the middle of the inner square's top part shows
        bool poster;
    } cases[] = {
        {"plain title", QStringLiteral("Hello#World"), QString(), grey, grey, false},
        {"ordinary picture", QStringLiteral("Boats {$pic=\\photo.png} {$color=14}"), QString(), white, Qt::green, false},
        {"missing picture", QStringLiteral("Gone {$pic=\\gone.png}"), QString(), white, white, false},
        {"prepared copy first", QStringLiteral("Snap {$pic=\\snap.png}"), QString(), white, Qt::blue, false},
        {"text file", QStringLiteral("About {$pic=") + d + QStringLiteral("/book.bmp}"), d + QStringLiteral("/a.txt"),
         grey, Qt::cyan, false},
        {"movie without poster", QStringLiteral("Clip {$pic=") + d + QStringLiteral("/movie1.png}"),
         d + QStringLiteral("/clip.avi"), grey, Qt::magenta, false},
        {"web page", QStringLiteral("Site {$pic=") + d + QStringLiteral("/movie1.png}"), d + QStringLiteral("/site.htm"),
         grey, QColor(120, 60, 20), false},
        {"movie with poster", QStringLiteral("Trip {$pic=") + d + QStringLiteral("/movie1.png}"),
         d + QStringLiteral("/trip.avi"), grey, Qt::magenta, true},
    };
    auto close = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
    };
    for (const Case &c : cases) {
        strip = std::make_unique<ThumbStrip>(nullptr);
        s.pic1.Visible = false;
        s.StripX = s.StripY = 100;
        s.StripCount = 0;
        s.CurLine.clear();
        s.PictComment = c.title;
        s.img.Tag = c.tag;
        QImage page(10, 10, QImage::Format_RGB32);
        page.fill(Qt::black);
        s.ImgPicture = page;
        DrawingContext dc;
        StripTitlePage(s, p, *strip, dc);
        ASSERT_EQ(strip->CellCount(), 1) << c.name;
        EXPECT_EQ(s.StripCount, 1) << c.name;
        EXPECT_EQ(s.ImgPicture.cacheKey(), page.cacheKey()) << c.name; // the player's picture is back
        EXPECT_EQ(px(100 + 40, 100 + 40), c.fill) << c.name;            // outside the inner square
        if (!c.poster) {
            // Inner square from 340, 1020 wide; a picture twice as wide as high is 510 high.
            EXPECT_TRUE(close(px(340 + 510, 340 + 255), c.picture)) << c.name << " " << px(850, 595).name().toStdString();
            EXPECT_EQ(px(340 + 510, 340 + 510 + 150), c.fill) << c.name; // below the picture: the square's colour
            continue;
        }
        // The poster fills the inner square; the title picture is an inset at +100, 408 x 204, boxed in yellow.
        EXPECT_TRUE(close(px(340 + 900, 340 + 900), QColor(255, 128, 0))) << px(1240, 1240).name().toStdString();
        EXPECT_TRUE(close(px(440 + 204, 440 + 102), Qt::magenta));
        const QColor yellow = forms::ToQColor(PaletteColor(14));
        bool boxed = false;
        for (int dx = -15; dx <= 15; dx += 15)
            boxed = boxed || px(440 + dx, 440 + 102) == yellow;
        EXPECT_TRUE(boxed);
        EXPECT_FALSE(close(px(340 + 900, 340 + 900), yellow));
    }
}

TEST_F(StripFixture, ThousandsOfCellsStayRecords)
{
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    for (int i = 0; i < 6000; ++i)
        page(path);
    EXPECT_EQ(strip->CellCount(), 6000);
    EXPECT_TRUE(s.StripMode);
    EXPECT_GE(strip->LogicalHeight(), 100 + 1000 * 1500.0);
    EXPECT_EQ(strip->HeldPictureBytes(), 0);
    EXPECT_EQ(strip->pic1().Image().size(), QSize(613, 400));
    strip->vs1().setValue(strip->vs1().maximum());
    EXPECT_EQ(px(800, s.StripY - 1500 + 800), QColor(Qt::blue));
}

TEST(StripCellLimit, AStripThatCannotGrowEndsTheFilling)
{
    QTemporaryDir dir;
    forms::PictureBox pic;
    pic.resize(600, 400);
    ViewerState s;
    PageSurfaces p;
    p.pic = &pic;
    s.StripMode = true;
    ThumbStrip strip(nullptr, 9000); // room for two rows more than the window
    p.img.image = QImage(20, 10, QImage::Format_RGB32);
    p.img.Width = 300;
    p.img.Height = 150;
    DrawingContext c;
    c.aspect = 2;
    int pages = 0;
    while (s.StripMode && pages < 100) {
        strip.Serve(s, p, c, false);
        strip.Serve(s, p, c, true);
        ++pages;
    }
    EXPECT_FALSE(s.StripMode);
    EXPECT_EQ(s.StripCellSize, 1333); // measured from pic: (9000 - 1000) / 6
    EXPECT_DOUBLE_EQ(strip.LogicalHeight(), 6000 + 2 * 1333);
    EXPECT_EQ(strip.vs1().maximum(), 2);
    EXPECT_EQ(pages, 36);
}

TEST(MenuScroll, LongMenuRowsArePaintedWhenScrolledIntoView)
{
    QTemporaryDir dir;
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(dir.filePath(QStringLiteral("Wide.png"))));
    QImage other(200, 100, QImage::Format_RGB32);
    other.fill(Qt::green);
    ASSERT_TRUE(other.save(dir.filePath(QStringLiteral("Last.png"))));
    QWidget window;
    window.resize(800, 600);
    forms::PictureBox pic(&window);
    pic.setGeometry(10, 0, 640, 480);
    pic.setFontName(QStringLiteral("DejaVu Sans"));
    ViewerState s;
    s.ShowFolder = dir.path();
    s.ShowFile = dir.filePath(QStringLiteral("Menu.q7m"));
    s.PicBoxWidth = 9600;
    s.PicBoxHeight = 8000;
    s.BackSpec = QString::number(forms::RGB(255, 255, 255));
    PageSurfaces p;
    p.pic = &pic;
    p.windowWidth = 12000;
    p.windowHeight = 9000;
    pic.setBackColor(forms::RGB(255, 255, 255));
    for (int i = 1; i <= 7; ++i)
        s.CurLine += QStringLiteral("Wide.png,L%1,Item %1\r\n").arg(i);
    s.CurLine += QStringLiteral("Last.png,L8,Item 8\r\n");
    MenuScroll menu(pic);
    DrawMenuPage(s, p, 8, &menu.rows);
    menu.Show(s, p, 8, MenuRowHeight(0, s.PicBoxHeight, 8));
    ASSERT_EQ(menu.rows.size(), 8u);
    EXPECT_EQ(menu.vs2().maximum(), 4);
    EXPECT_EQ(s.vs2Max, 4);
    EXPECT_DOUBLE_EQ(menu.pitch(), 1500);
    EXPECT_EQ(menu.vs2().x() - pic.x(), forms::TwipsToPixels(9600 - 340));
    EXPECT_EQ(menu.vs2().height(), forms::TwipsToPixels(8000 - 50));
    auto px = [&pic](double x, double y) {
        return pic.Image().pixelColor(int((x - pic.ViewLeft()) / 15), int((y - pic.ViewTop()) / 15));
    };
    EXPECT_EQ(px(2000, 1000), QColor(Qt::red)); // first row drawn
    // The last row (10900) is reached by the bar: the view moves four rows, the row comes into view drawn.
    menu.vs2().setValue(4);
    EXPECT_EQ(s.vs2Value, 4);
    EXPECT_DOUBLE_EQ(pic.ViewTop(), 6000);
    EXPECT_EQ(pic.Image().size(), QSize(640, 480));
    EXPECT_EQ(px(2000, 10900 + 600), QColor(Qt::green));
    EXPECT_EQ(px(2000, 7900 + 600), QColor(Qt::red));
    EXPECT_EQ(px(2000, 10900 - 150), QColor(Qt::white)); // between the rows: the background again
    // A tiled background stays with the window: the view shows it from its top, as before the scroll.
    QImage tile(64, 64, QImage::Format_RGB32);
    tile.fill(Qt::yellow);
    ASSERT_TRUE(tile.save(dir.filePath(QStringLiteral("tile.png"))));
    s.BackSpec = QStringLiteral("\\tile.png");
    menu.ScrollTo(3);
    EXPECT_DOUBLE_EQ(pic.ViewTop(), 4500);
    EXPECT_EQ(px(9000, 4500 + 100), QColor(Qt::yellow));
    EXPECT_EQ(px(9000, 4500 + 7000), QColor(Qt::yellow));
    EXPECT_EQ(px(2000, 10900 + 600), QColor(Qt::green));
    menu.ScrollTo(4);
    s.BackSpec = QString::number(forms::RGB(255, 255, 255));
    // The hot spots keep their page coordinates: mouse positions are in them too.
    EXPECT_TRUE(s.MenuList.contains(QStringLiteral("L8|10900|2400|1200")));
    // A key moves it back (the player sets the value, then calls the change), beyond the end is refused.
    menu.ScrollTo(1);
    EXPECT_DOUBLE_EQ(pic.ViewTop(), 1500);
    EXPECT_EQ(menu.vs2().value(), 1);
    menu.ScrollTo(99);
    EXPECT_DOUBLE_EQ(pic.ViewTop(), 6000);
    menu.Hide(s);
    EXPECT_DOUBLE_EQ(pic.ViewTop(), 0);
    EXPECT_EQ(s.vs2Max, 0);
    EXPECT_FALSE(menu.Active());
}

// Through the page renderer, as the player calls it: a page in StripMode becomes a cell, a long menu gets its bar.
TEST(StripThroughRenderer, PagesBecomeCellsAndLongMenusScroll)
{
    QTemporaryDir dir;
    QWidget window;
    window.resize(640, 450);
    auto *pic = new forms::PictureBox(&window);
    pic->setGeometry(0, 0, 640, 450);
    ViewerState s;
    PageRenderer renderer(s, *pic);
    QImage picture(300, 150, QImage::Format_RGB32);
    picture.fill(Qt::red);
    s.ImgPicture = picture;
    s.StripMode = true;
    s.StripCellSize = 1500;
    s.StripX = s.StripY = 100;
    s.StripSkip = 1;
    for (int i = 0; i < 3; ++i) {
        s.CurLine = QStringLiteral("/shows/P%1.jpg").arg(i);
        QString none;
        renderer.DrawPicture(none);
    }
    EXPECT_EQ(renderer.strip().CellCount(), 2); // the first page skipped
    EXPECT_EQ(s.StripCount, 2);
    EXPECT_TRUE(s.pic1.Visible);
    const forms::PictureBox &strip = renderer.strip().pic1();
    EXPECT_EQ(strip.Image().pixelColor((100 + 1500 + 700) / 15, (100 + 700) / 15), QColor(Qt::red));

    s.StripMode = false;
    s.pic1.Visible = false;
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(dir.filePath(QStringLiteral("Wide.png"))));
    s.ShowFolder = dir.path();
    s.PicBoxWidth = 9600;
    s.PicBoxHeight = 6750;
    s.CurLine.clear();
    for (int i = 1; i <= 9; ++i)
        s.CurLine += QStringLiteral("Wide.png,L%1,Item %1\r\n").arg(i);
    s.MenuItemCount = 9;
    QString none;
    renderer.DrawPicture(none);
    EXPECT_EQ(pic->height(), 450); // the page area, not a box as tall as the menu
    EXPECT_EQ(s.vs2Max, 5);
    renderer.ScrollMenu(5);
    EXPECT_GT(pic->ViewTop(), 0);
    const QStringList rows = s.MenuList.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 9);
    const double lastTop = rows.last().section(QLatin1Char('|'), 1, 1).toDouble();
    EXPECT_EQ(pic->Image().pixelColor(2000 / 15, int((lastTop + 300 - pic->ViewTop()) / 15)), QColor(Qt::blue));
    // The next page takes the bar away and shows the page from its top.
    s.CurLine = QStringLiteral("/shows/P9.jpg");
    renderer.DrawPicture(none);
    EXPECT_DOUBLE_EQ(pic->ViewTop(), 0);
    EXPECT_EQ(s.vs2Max, 0);
}
