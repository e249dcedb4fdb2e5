// Title pictures: path, kind, poster and height rules; ordinary, book and movie pictures drawn on the page box;
// the thumbnail run writing "hdr_" thumbnails; strip mode; and a menu page drawn without a page picture.
#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/render/PageDrawing.h"
#include "viewer/render/PageRenderer.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/TitlePage.h"
#include "viewer/render/TitlePicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

// Checks the pure rules with no drawing: how a {$pic=} path is joined to the show folder, which
// kind a picture path gives, which poster a movie tag points to, and how tall the picture is for a
// given box height, kind and title.
TEST(TitlePictureRules, PathsKindsAndPosters)
{
    // A leading single backslash marks a show-relative path, so "\img\lake.jpg" under "C:\Shows"
    // becomes "C:\Shows\img\lake.jpg" with one separator between them. UNC, drive and slash-rooted
    // paths come back unchanged.
    const QString show = QStringLiteral("C:\\Shows");
    EXPECT_EQ(ResolveTitlePicturePath(QStringLiteral("\\img\\lake.jpg"), show), QStringLiteral("C:\\Shows\\img\\lake.jpg"));
    EXPECT_EQ(ResolveTitlePicturePath(QStringLiteral("\\\\srv\\pics\\a.jpg"), show), QStringLiteral("\\\\srv\\pics\\a.jpg"));
    EXPECT_EQ(ResolveTitlePicturePath(QStringLiteral("D:\\a.jpg"), show), QStringLiteral("D:\\a.jpg"));
    EXPECT_EQ(ResolveTitlePicturePath(QStringLiteral("/abs/a.jpg"), show), QStringLiteral("/abs/a.jpg"));

    // Kinds by path: the rows show that case and separator style do not matter, that "book.bmp"
    // and "movie.jpg" count only as the whole file name, and that a path naming both gives Book.
    struct KindCase {
        const char *path;
        TitlePictureKind kind;
    } kinds[] = {
        {"C:\\Shows\\BackGrnd\\Book.BMP", TitlePictureKind::Book},
        {"/shows/BackGrnd/book.bmp", TitlePictureKind::Book},
        {"C:\\Shows\\MOVIE.jpg", TitlePictureKind::Movie},
        {"C:\\Shows\\movies\\book.bmp", TitlePictureKind::Book}, // the book test comes first
        {"C:\\Shows\\img\\lake.jpg", TitlePictureKind::Ordinary},
        {"C:\\Shows\\mybook.bmp", TitlePictureKind::Ordinary},  // "\book.bmp" must start the name
        {"C:\\Shows\\amovie.jpg", TitlePictureKind::Ordinary},
    };
    // The failing path is streamed with the message so the row that broke can be found.
    for (const KindCase &k : kinds)
        EXPECT_EQ(KindOfTitlePicture(QString::fromLatin1(k.path)), k.kind) << k.path;

    // Poster rule traced on the first row: folder "C:\Films\", base "trip", giving "of_" + "trip"
    // + ".jpg" in that folder, with the extension's case ignored (".HTM"). Text and document tags,
    // tags with no extension and tags whose only separator is at the very start give an empty
    // name.
    struct PosterCase {
        const char *tag, *poster;
    } posters[] = {
        {"C:\\Films\\trip.avi", "C:\\Films\\of_trip.jpg"},
        {"C:\\Films\\web\\page.HTM", "C:\\Films\\web\\of_page.jpg"},
        {"/films/trip.mp4", "/films/of_trip.jpg"},
        {"C:\\Docs\\readme.txt", ""},  // ".txt" is in ".txt.doc"
        {"C:\\Docs\\letter.DOC", ""},
        {"C:\\Docs\\noext", ""},       // no extension
        {"x", ""},
        {"", ""},
        {"C:trip.avi", ""},            // no separator after position 2
        {"\\trip.avi", ""},
    };
    for (const PosterCase &c : posters)
        EXPECT_EQ(MoviePosterPath(QString::fromLatin1(c.tag)), QString::fromLatin1(c.poster)) << c.tag;

    // Height is box height / divisor - 200, the divisor picked by kind and by the count of '#'
    // line ends. For example, ordinary gives 1.5, 1.67 and 2.0 in these rows, book gives 2.5 and
    // 5.0, and movie with four lines gives 2.0. For 9000 and one ordinary line this is 9000 / 1.5
    // - 200 = 5800.
    struct HeightCase {
        TitlePictureKind kind;
        const char *title;
        double height;
    } heights[] = {
        {TitlePictureKind::Ordinary, "One", 9000 / 1.5 - 200},
        {TitlePictureKind::Ordinary, "One#Two#", 9000 / 1.67 - 200},
        {TitlePictureKind::Ordinary, "A#B#C# {$pic=x}", 9000 / 2.0 - 200},
        {TitlePictureKind::Book, "One#Two#", 9000 / 2.5 - 200},
        {TitlePictureKind::Book, "A#B#C#", 9000 / 5.0 - 200},
        {TitlePictureKind::Movie, "A#B#C#D#", 9000 / 2.0 - 200},
    };
    for (const HeightCase &h : heights)
        EXPECT_DOUBLE_EQ(TitlePictureHeight(h.kind, 9000, QString::fromLatin1(h.title)), h.height) << h.title;
}

namespace {

// Builds a solid picture of w x h pixels. The tests save it as PNG, JPEG or BMP to serve as the
// picture files the renderer loads.
QImage filled(int w, int h, const QColor &c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// Matches colours that differ by less than 40 in each channel, for pixels read from JPEG files or
// scaled drawing, where exact values can shift.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

struct TitlePictureFixture : ::testing::Test {
    // The PictureBox is a child of a shown 640 x 480 window, so it has a real size to draw into.
    // The renderer is built on it and on s before the state fields below are set.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        window.resize(640, 480);
        pic = new forms::PictureBox(&window);
        pic->setFontName(QStringLiteral("DejaVu Sans"));
        window.show();
        renderer = std::make_unique<PageRenderer>(s, *pic);
        renderer->ArrangePicBox(false);
        s.fram.Tag = QStringLiteral("0");
        s.BackSpec = QStringLiteral("8");
        // The show folder is the temporary dir, so "\lake.png" in a title resolves to a file
        // created here.
        s.ShowFolder = dir.path();
        // Both pictures are 40 x 30, a 4:3 shape that the ordinary-picture test uses to work out
        // the drawn width.
        ASSERT_TRUE(filled(40, 30, Qt::red).save(dir.path() + QStringLiteral("/lake.png")));
        ASSERT_TRUE(filled(40, 30, Qt::red).save(dir.path() + QStringLiteral("/red.jpg"), "jpg"));
    }
    // Puts the title, with its {$pic=} tag, into PictComment and draws with an empty CurLine and
    // an empty string argument. The menu test instead fills CurLine with item lines.
    void drawTitle(const QString &title)
    {
        s.CurLine.clear();
        s.PictComment = title;
        QString o;
        renderer->DrawPicture(o);
    }
    // Converts twips to pixels at 15 twips a pixel, so (1500, 300) reads pixel (100, 20).
    QColor px(double x, double y) const { return pic->Image().pixelColor(int(x / 15), int(y / 15)); }
    // The one-pixel outline lies within a pixel of x (twips).
    bool whiteColumnNear(double x, double y) const
    {
        for (int d = -1; d <= 1; ++d)
            if (pic->Image().pixelColor(int(x / 15) + d, int(y / 15)) == QColor(Qt::white))
                return true;
        return false;
    }
    // Gives the box height in twips. It is read after SetUp's layout and, in the thumbnail test,
    // also after a draw changes it.
    double boxHeight() const { return pic->height() * 15.0; }
    QTemporaryDir dir;
    QWidget window;
    forms::PictureBox *pic = nullptr;
    ViewerState s;
    std::unique_ptr<PageRenderer> renderer;
};

} // namespace

// Trace for a box 6000 twips high: h = 6000 / 1.5 - 200 = 3800 and w = 3800 × 4 / 3 ≈ 5067. The
// picture starts 100 twips from the top and is centred across PicBoxWidth.
TEST_F(TitlePictureFixture, OrdinaryPictureCentredAtTopWithWhiteOutline)
{
    drawTitle(QStringLiteral("Lake trip {$pic=\\lake.png}"));
    const double h = boxHeight() / 1.5 - 200;
    const double w = h * 4 / 3;
    const double left = (s.PicBoxWidth - w) / 2;
    EXPECT_EQ(px(left + w / 2, 100 + h / 2), QColor(Qt::red));
    // This point is 30 twips right of the left edge and 30 below the 100-twip top, just inside the
    // picture's corner.
    EXPECT_EQ(px(left + 30, 130), QColor(Qt::red));
    EXPECT_TRUE(whiteColumnNear(left - 10, 100 + h / 2)); // the outline 10 twips outside
    // At 60 twips outside, past the outline, the page grey shows.
    EXPECT_EQ(px(left - 60, 100 + h / 2), QColor(128, 128, 128));
    // The {$pic=} tag and the space before it are stripped from the stored title.
    EXPECT_EQ(s.PictComment, QStringLiteral("Lake trip"));
    EXPECT_TRUE(s.LoadedPictureLine.isEmpty());
    EXPECT_TRUE(s.tmr.Enabled()); // a photo title goes on by the timer
}

// A blue Thumbs/hdr_lake.png beside the red lake.png is what shows at the picture's centre, so the
// thumbnail is drawn in place of the picture file.
TEST_F(TitlePictureFixture, ThumbnailIsShownWhenThere)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Thumbs")));
    ASSERT_TRUE(filled(40, 30, Qt::blue).save(dir.path() + QStringLiteral("/Thumbs/hdr_lake.png")));
    drawTitle(QStringLiteral("Lake {$pic=\\lake.png}"));
    const double h = boxHeight() / 1.5 - 200;
    EXPECT_EQ(px(s.PicBoxWidth / 2.0, 100 + h / 2), QColor(Qt::blue));
}

// Four paths that cannot give a picture: a file that is not there, a relative climb with non-ASCII
// names, a device file and a lone backslash. Each must still strip the tag and draw the text.
TEST_F(TitlePictureFixture, MissingOrHostilePicturesLeaveTheTitleDrawn)
{
    for (const char *path : {"\\gone.png", "\\..\\..\\\xd0\x96\\\xf0\x9f\x98\x80.png", "/dev/null", "\\"}) {
        drawTitle(QStringLiteral("Title {$pic=%1}").arg(QString::fromUtf8(path)));
        EXPECT_EQ(s.PictComment, QStringLiteral("Title")) << path;
        // No picture and no outline above the text.
        const QImage top = pic->Image().copy(0, 0, pic->width(), 1000 / 15);
        EXPECT_EQ(top, [&] {
            QImage grey(top.size(), top.format());
            grey.fill(QColor(128, 128, 128));
            return grey;
        }()) << path;
        // More than 20 white pixels anywhere on the box count as drawn text.
        int white = 0;
        const QImage image = pic->Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                white += image.pixelColor(x, y) == QColor(Qt::white);
        EXPECT_GT(white, 20) << path; // the text is there
    }
}

// A book picture needs the text file named by img.Tag. With story.txt absent the centre of the
// book area stays grey; once it is written the green book appears. The height is box / 2.5 - 200
// for this one-line title.
TEST_F(TitlePictureFixture, BookShownOnlyWithItsTextAndFramed)
{
    ASSERT_TRUE(filled(40, 40, Qt::green).save(dir.path() + QStringLiteral("/book.bmp")));
    const QString text = dir.path() + QStringLiteral("/story.txt");
    s.img.Tag = text;
    drawTitle(QStringLiteral("Story {$pic=\\book.bmp}"));
    const double h = boxHeight() / 2.5 - 200;
    EXPECT_EQ(px(s.PicBoxWidth / 2.0, 100 + h / 2), QColor(128, 128, 128)); // the text file is missing
    // TextFrameNo is 19 after a book title, even when its text file is absent.
    EXPECT_EQ(s.TextFrameNo, 19);

    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Once upon a time");
    f.close();
    drawTitle(QStringLiteral("Story {$pic=\\book.bmp}"));
    EXPECT_EQ(px(s.PicBoxWidth / 2.0, 100 + h / 2), QColor(Qt::green));
}

TEST_F(TitlePictureFixture, MoviePosterBecomesTheBackgroundAndTheIconMovesLeft)
{
    ASSERT_TRUE(filled(40, 40, Qt::yellow).save(dir.path() + QStringLiteral("/movie.png")));
    // The poster name comes from img.Tag through MoviePosterPath: trip.avi gives of_trip.jpg in
    // the same folder, which does not exist yet.
    s.img.Tag = dir.path() + QStringLiteral("/trip.avi");
    // Without a poster the icon stands centred at half the box height.
    drawTitle(QStringLiteral("Trip {$pic=\\movie.png} {$back=DEF}"));
    // Without a poster the icon height is box / 2 - 200.
    double h = boxHeight() / 2 - 200;
    EXPECT_EQ(px(s.PicBoxWidth / 2.0, 100 + h / 2), QColor(Qt::yellow));

    // Once the poster exists the same title draws it over the page, and the icon drops to half its
    // height.
    ASSERT_TRUE(filled(64, 48, Qt::green).save(dir.path() + QStringLiteral("/of_trip.jpg"), "jpg"));
    drawTitle(QStringLiteral("Trip {$pic=\\movie.png} {$back=DEF}"));
    h /= 2;
    // The icon now sits at x 100 with half the previous h, and its outline lies 10 twips to its
    // left.
    EXPECT_EQ(px(100 + h / 2, 100 + h / 2), QColor(Qt::yellow));
    EXPECT_TRUE(whiteColumnNear(100 - 10, 100 + h / 2));
    // A point 300 twips in from the bottom-right corner lies inside the poster. On failure the
    // stream prints that pixel and the box size.
    EXPECT_TRUE(near(px(s.PicBoxWidth - 300.0, boxHeight() - 300), QColor(Qt::green)))
        << px(s.PicBoxWidth - 300.0, boxHeight() - 300).name().toStdString() << " " << s.PicBoxWidth << " " << boxHeight();
    // To the right of centre, where the centred icon used to reach, no yellow remains.
    EXPECT_FALSE(near(px(s.PicBoxWidth / 2.0 + h + 300, 100 + h / 2), QColor(Qt::yellow)));
}

TEST_F(TitlePictureFixture, ThumbnailRunWritesHeaderThumbnailsOnce)
{
    // In a thumbnail run the title draw writes Thumbs/hdr_red.jpg and sets MenuItemCount to 100.
    s.ThumbMode = true;
    // The height is taken before the draw, because the run resizes the box to the enlarged
    // picture.
    const double before = boxHeight();
    drawTitle(QStringLiteral("Red {$pic=\\red.jpg}"));
    EXPECT_EQ(s.MenuItemCount, 100);
    const QString thumb = dir.path() + QStringLiteral("/Thumbs/hdr_red.jpg");
    ASSERT_TRUE(QFileInfo::exists(thumb));
    const QImage written(thumb);
    ASSERT_FALSE(written.isNull());
    EXPECT_TRUE(near(written.pixelColor(written.width() / 2, written.height() / 2), QColor(Qt::red)));
    // The picture enlarged by 1.3 fills the box it was painted in, and the thumbnail is that box.
    EXPECT_NEAR(pic->height() * 15.0, (before / 1.5 - 200) * 1.3, 16);
    EXPECT_EQ(written.size(), pic->Image().size());

    // An existing thumbnail is kept.
    ASSERT_TRUE(filled(8, 8, Qt::blue).save(thumb, "jpg"));
    // Records the size of the 8 x 8 blue JPEG just written; an unchanged size after the draw shows
    // the file was not rewritten.
    const qint64 size = QFileInfo(thumb).size();
    // Reset so that the 100 below proves this second draw also ran.
    s.MenuItemCount = 0;
    drawTitle(QStringLiteral("Red {$pic=\\red.jpg}"));
    EXPECT_EQ(s.MenuItemCount, 100);
    EXPECT_EQ(QFileInfo(thumb).size(), size);
    EXPECT_EQ(QImage(thumb).width(), 8);
}

// Book and movie titles in a thumbnail run still set MenuItemCount to 100, but no Thumbs folder is
// ever made.
TEST_F(TitlePictureFixture, ThumbnailRunMakesNoThumbnailOfBooksOrMovies)
{
    ASSERT_TRUE(filled(40, 40, Qt::green).save(dir.path() + QStringLiteral("/book.bmp")));
    ASSERT_TRUE(filled(40, 40, Qt::yellow).save(dir.path() + QStringLiteral("/movie.png")));
    s.ThumbMode = true;
    for (const char *title : {"Story {$pic=\\book.bmp}", "Trip {$pic=\\movie.png}"}) {
        s.MenuItemCount = 0;
        drawTitle(QString::fromLatin1(title));
        EXPECT_EQ(s.MenuItemCount, 100) << title;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/Thumbs")));
}

// In strip mode DrawTitlePage passes the title to the strip callback instead of painting. It calls
// back once, with the cell's aspect 0 even though the context given had 5.
TEST_F(TitlePictureFixture, StripModeHandsTheTitleToTheStripWithoutPainting)
{
    s.StripMode = true;
    s.PictComment = QStringLiteral("Lake {$pic=\\lake.png}");
    PageSurfaces &p = renderer->surfaces();
    // Sets a colour no drawing would produce; finding it at (320, 40) afterwards shows the box was
    // not painted.
    pic->setBackColor(forms::RGB(1, 2, 3));
    DrawingContext c;
    c.aspect = 5;
    int strips = 0;
    double aspect = -1;
    DrawTitlePage(s, p, c, false, false, [&](DrawingContext &cell) {
        ++strips;
        aspect = cell.aspect;
    });
    EXPECT_EQ(strips, 1);
    EXPECT_EQ(aspect, 0);
    EXPECT_EQ(pic->Image().pixelColor(320, 40), QColor(1, 2, 3));
    EXPECT_FALSE(s.ImgPicture.isNull()); // the picture is loaded for the cell
}

TEST_F(TitlePictureFixture, MenuPageWithoutAPagePictureIsDrawn)
{
    QStringList steps;
    // trace collects the named steps the surfaces report, so a failed menu draw shows up as an
    // "error exit" step.
    renderer->surfaces().trace = [&steps](const QString &step) { steps << step; };
    ASSERT_TRUE(filled(200, 100, Qt::red).save(dir.path() + QStringLiteral("/Wide.png")));
    s.ImgPicture = QImage();
    // Two item lines, each holding picture, name and caption, separated by CRLF, with
    // MenuItemCount set to their number, 2.
    s.CurLine = QStringLiteral("Wide.png,One,First item\r\nWide.png,Two,Second\r\n");
    s.MenuItemCount = 2;
    QString o;
    renderer->DrawPicture(o);
    EXPECT_FALSE(steps.contains(QStringLiteral("error exit"))) << steps.join(QLatin1Char('|')).toStdString();
    // MenuList lists the item names, each followed by '|', starting with the first.
    EXPECT_TRUE(s.MenuList.startsWith(QStringLiteral("One|"))) << s.MenuList.toStdString();
    EXPECT_TRUE(s.MenuList.contains(QStringLiteral("Two|")));
}

// For a tag ending in .HTM, the program's BackGrnd/pichtm.jpg is drawn at the centre as a square
// of side h = box / 2 - 200, not as the 80 x 20 icon.
TEST_F(TitlePictureFixture, WebPageShowsThePlaceholderSquare)
{
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("BackGrnd")));
    ASSERT_TRUE(filled(30, 30, Qt::cyan).save(program.path() + QStringLiteral("/BackGrnd/pichtm.jpg"), "jpg"));
    renderer->surfaces().programFolder = program.path();
    ASSERT_TRUE(filled(80, 20, Qt::yellow).save(dir.path() + QStringLiteral("/movie.png")));
    s.img.Tag = dir.path() + QStringLiteral("/page.HTM");
    drawTitle(QStringLiteral("Web {$pic=\\movie.png}"));
    const double h = boxHeight() / 2 - 200;
    EXPECT_TRUE(near(px(s.PicBoxWidth / 2.0, 100 + h / 2), QColor(Qt::cyan)));
    // Square, not the icon's 4:1.
    EXPECT_TRUE(near(px((s.PicBoxWidth - h) / 2 + 60, 100 + h / 2), QColor(Qt::cyan)));
    // A point 200 twips left of the square's edge falls inside where a 4:1 icon of height h would
    // reach, so neither colour may show there.
    EXPECT_FALSE(near(px((s.PicBoxWidth - h) / 2 - 200, 100 + h / 2), QColor(Qt::cyan)));
    EXPECT_FALSE(near(px((s.PicBoxWidth - h) / 2 - 200, 100 + h / 2), QColor(Qt::yellow)));
}

// A thumbnail run with ShowCopyFolder set copies what a title uses, keeping folders relative to
// the show. That means the picture, its Thumbs/hdr_ file and, for a book, the text file named by
// img.Tag.
TEST_F(TitlePictureFixture, ShowCopyCollectsTitlePicturesThumbnailsAndPageFiles)
{
    QTemporaryDir copy;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("img/Thumbs")));
    ASSERT_TRUE(filled(40, 30, Qt::red).save(dir.path() + QStringLiteral("/img/lake.jpg"), "jpg"));
    ASSERT_TRUE(filled(40, 30, Qt::blue).save(dir.path() + QStringLiteral("/img/Thumbs/hdr_lake.jpg"), "jpg"));
    ASSERT_TRUE(filled(40, 40, Qt::green).save(dir.path() + QStringLiteral("/book.bmp")));
    QFile story(dir.path() + QStringLiteral("/story.txt"));
    ASSERT_TRUE(story.open(QIODevice::WriteOnly));
    story.write("Once upon a time");
    story.close();
    s.ThumbMode = true;
    s.ShowCopyFolder = copy.path();
    drawTitle(QStringLiteral("Lake {$pic=\\img\\lake.jpg}"));
    EXPECT_TRUE(QFileInfo::exists(copy.path() + QStringLiteral("/img/lake.jpg")));
    EXPECT_TRUE(QFileInfo::exists(copy.path() + QStringLiteral("/img/Thumbs/hdr_lake.jpg")));
    s.img.Tag = story.fileName();
    drawTitle(QStringLiteral("Story {$pic=\\book.bmp}"));
    EXPECT_TRUE(QFileInfo::exists(copy.path() + QStringLiteral("/story.txt")));
    EXPECT_EQ(s.MenuItemCount, 100);
}

TEST_F(TitlePictureFixture, ThousandLineTitleUnderAPictureSteps)
{
    QString title;
    // Builds 1000 title lines, each holding Cyrillic and an emoji and ended by '#', followed by
    // the picture tag.
    for (int i = 0; i < 1000; ++i)
        title += QStringLiteral("Line %1 \u0416 \U0001F600#").arg(i);
    drawTitle(title + QStringLiteral("End {$pic=\\lake.png}"));
    // A photo title of many lines is stepped by the player's ticks.
    EXPECT_EQ(s.tmr2.Tag(), QStringLiteral("0"));
    EXPECT_TRUE(s.tmr.Enabled());
    // A point 400 twips down is inside the picture, which starts at 100, so the long text does not
    // push the picture away.
    EXPECT_EQ(px(s.PicBoxWidth / 2.0, 400), QColor(Qt::red));
    // A later call with a string holding only QChar(1) moves the title on, and the passed lines
    // then begin with the first one.
    QString step(QChar(1));
    renderer->DrawPicture(step);
    EXPECT_TRUE(s.PassedTitleLines.startsWith(QStringLiteral("Line 0 ")));
}
