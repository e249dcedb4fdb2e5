// Page backgrounds: setting forms, gradient numbers, pieces and tiles, picture files found in three places,
// the thumbnail run's file collection and CopyToClipboard.
#include "viewer/ViewerState.h"
#include "viewer/render/Background.h"
#include "viewer/render/Clipboard.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/RenderMath.h"
#include "viewer/render/ShowFiles.h"

#include "platform/forms/PictureBox.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

namespace {

// Makes German the default locale for every test in this binary. German writes 0,5 with a comma,
// so settings like "(0.5|...)" must parse whatever the default locale is.
class CommaLocale : public ::testing::Environment {
public:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
};
// Registers the environment during static initialisation; Google Test takes ownership and calls
// SetUp before the first test.
const auto *commaLocale = ::testing::AddGlobalTestEnvironment(new CommaLocale);

} // namespace

TEST(RenderBackground, SpecForms)
{
    // The rows give C and R by letter; "12", "x" and "" as palette; "255" as a value; "def" in any
    // case and "Default" as default; and a bracket without bars as default. An F-form bracket is a
    // gradient, and a backslash name or any other word, even "DEFX", is a picture.
    const struct {
        const char *setting;
        BackKind kind;
    } cases[] = {{"C", BackKind::Current},      {"R", BackKind::Random},         {"12", BackKind::Palette},
                 {"x", BackKind::Palette},      {"", BackKind::Palette},         {"255", BackKind::Value},
                 {"def", BackKind::Default},    {"Default", BackKind::Default},  {"(1-2)", BackKind::Default},
                 {"(F1|2|3|4)", BackKind::Gradient}, {"\\Blue.jpg", BackKind::Picture}, {"DEFX", BackKind::Picture}};
    for (const auto &c : cases)
        EXPECT_EQ(ClassifyBackSpec(QString::fromLatin1(c.setting)), c.kind) << c.setting;
}

TEST(RenderBackground, GradientNumbersAndPieces)
{
    // Piece settings (x|y|w|h|n) are fractions of the picture. On 6000 x 4000, 0.5 and 0.1 give
    // left 3000 and a 600 x 400 tile at zoom 1.
    auto g = ParseGradientSpec(QStringLiteral("(0.5| 0.5|0.1|0.1|1)"));
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->fForm);
    PieceTile t = PieceOf(*g, 6000, 4000);
    EXPECT_DOUBLE_EQ(t.x, 3000);
    EXPECT_DOUBLE_EQ(t.w, 600);
    EXPECT_DOUBLE_EQ(t.h, 400);
    EXPECT_DOUBLE_EQ(t.zoom, 1);
    // A 60 x 40 piece is enlarged to 180 x 120, which is zoom 3.
    t = PieceOf(*ParseGradientSpec(QStringLiteral("(0.5|0.5|0.01|0.01|1)")), 6000, 4000);
    EXPECT_DOUBLE_EQ(t.w * t.zoom, 180);
    EXPECT_DOUBLE_EQ(t.h * t.zoom, 120);
    // A 6 x 4 piece gets zoom 9, which makes it 54 wide.
    t = PieceOf(*ParseGradientSpec(QStringLiteral("(0|0|0.001|0.001|1)")), 6000, 4000);
    EXPECT_DOUBLE_EQ(t.zoom, 9);
    EXPECT_FALSE(TilesBackground(t.x, t.w * t.zoom, 7000)); // left 0 and narrower than 300: stretched
    EXPECT_TRUE(TilesBackground(600, t.w * t.zoom, 7000));
    EXPECT_TRUE(TilesBackground(0, 1000, 7000));  // 10080 > 3000
    EXPECT_FALSE(TilesBackground(0, 4000, 7000)); // 12000 is not below 10080

    // In the F-form a lower-case f is accepted, a takes 200 and d takes the last number, 2.
    g = ParseGradientSpec(QStringLiteral("(f200|150|100|2)"));
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->fForm);
    EXPECT_DOUBLE_EQ(g->a, 200);
    EXPECT_DOUBLE_EQ(g->d, 2);
    // Four plain numbers, an empty field or a bare "(" give no spec.
    EXPECT_FALSE(ParseGradientSpec(QStringLiteral("(1|2|3|4)")));
    EXPECT_FALSE(ParseGradientSpec(QStringLiteral("(1||3|4|5)")));
    EXPECT_FALSE(ParseGradientSpec(QStringLiteral("(")));
}

namespace {

struct BackFixture : ::testing::Test {
    void SetUp() override
    {
        // The program and show folders each have a BackGrnd subfolder, and the show file sits in
        // the show folder. The box is 480 x 300 pixels, or 7200 x 4500 twips, matching the window
        // and page sizes.
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        QDir().mkpath(root + QStringLiteral("/prog/BackGrnd"));
        QDir().mkpath(root + QStringLiteral("/show/BackGrnd"));
        p.programFolder = root + QStringLiteral("/prog");
        s.ShowFolder = root + QStringLiteral("/show");
        s.ShowFile = s.ShowFolder + QStringLiteral("/Sample.q7m");
        pic.resize(480, 300); // 7200 x 4500
        pic.setBackColor(forms::vbBlack);
        p.pic = &pic;
        p.windowWidth = 7200;
        p.windowHeight = 4500;
        s.PicBoxWidth = 7200;
        s.PicBoxHeight = 4500;
    }
    // Saves a w x h picture whose left half is a and right half b, so pixel colours show whether
    // it was tiled or stretched.
    void picture(const QString &path, int w, int h, QColor a, QColor b)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(a);
        QPainter(&img).fillRect(w / 2, 0, w - w / 2, h, b);
        ASSERT_TRUE(img.save(path));
    }
    QColor px(int x, int y) const { return pic.Image().pixelColor(x, y); }
    QTemporaryDir dir;
    QString root;
    ViewerState s;
    forms::PictureBox pic;
    PageSurfaces p;
};

} // namespace

TEST_F(BackFixture, ColoursAndDefault)
{
    // Palette 12 paints red and records 255 as the print setting, while the value 65280 paints
    // green and records itself.
    DrawBackground(s, p, QStringLiteral("12"));
    EXPECT_EQ(px(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(s.PrintBackSpec, QStringLiteral("255"));
    DrawBackground(s, p, QStringLiteral("65280"));
    EXPECT_EQ(px(5, 5), QColor(0, 255, 0));
    EXPECT_EQ(s.PrintBackSpec, QStringLiteral("65280"));
    DrawBackground(s, p, QStringLiteral("16"));
    EXPECT_EQ(px(5, 5), QColor(0, 255, 0)); // not a palette number: nothing
    EXPECT_EQ(s.LastBackSpec, QStringLiteral("16"));
    // "dEf" copies DefBackSpec into BackSpec, paints 192 grey and clears PrintBackSpec.
    s.BackSpec = QStringLiteral("x");
    DrawBackground(s, p, QStringLiteral("dEf"));
    EXPECT_EQ(s.BackSpec, s.DefBackSpec);
    EXPECT_EQ(px(5, 5), QColor(192, 192, 192));
    EXPECT_TRUE(s.PrintBackSpec.isEmpty());
    // In strip mode no background is painted, so the grey stays.
    s.StripMode = true;
    DrawBackground(s, p, QStringLiteral("12"));
    EXPECT_EQ(px(5, 5), QColor(192, 192, 192));
}

TEST_F(BackFixture, GradientSpecsAndColourQuery)
{
    // SpecColor -1 asks only for the colour: the F-spec's 200, 150, 100 comes back as an RGB value
    // and the box stays black.
    s.SpecColor = -1;
    DrawBackground(s, p, QStringLiteral("(F200|150|100|2)"));
    EXPECT_EQ(s.SpecColor, qint32(forms::RGB(200, 150, 100)));
    EXPECT_EQ(px(5, 5), QColor(0, 0, 0));
    // With SpecColor 0 the kind-3 gradient is painted, with green fixed at 20 and red varying down
    // the box. LastBackSpec keeps the setting, then QChar(1), then CurLine.
    s.SpecColor = 0;
    DrawBackground(s, p, QStringLiteral("(F10|20|30|3)"));
    EXPECT_EQ(px(5, 150).green(), 20);
    EXPECT_LT(px(5, 150).red(), 110); // red varies: about 100 in the middle
    EXPECT_EQ(s.LastBackSpec, QStringLiteral("(F10|20|30|3)") + QChar(1) + s.CurLine);
    EXPECT_EQ(s.GradKind, 3);
}

TEST_F(BackFixture, CentreColourAndPieceOfThePagePicture)
{
    // The page picture is 60 x 40 pixels and stands for 900 x 600 twips. A zero-size piece at
    // (0.468, 0.44) takes the colour there and fills the box with it, and that colour becomes the
    // print setting.
    p.img.image = QImage(60, 40, QImage::Format_RGB32);
    p.img.image.fill(QColor(10, 120, 200));
    p.img.Width = 900;
    p.img.Height = 600;
    DrawBackground(s, p, QStringLiteral("(0.468|0.44|0|0|1)"));
    EXPECT_EQ(px(100, 100), QColor(10, 120, 200));
    EXPECT_EQ(s.PrintBackSpec, QString::number(forms::RGB(10, 120, 200)));
    DrawBackground(s, p, QStringLiteral("(0.468|0.44|0.0001|0.0001|1)")); // a kind-2 gradient in that colour
    EXPECT_EQ(px(100, 150).red(), 10);
    EXPECT_EQ(px(100, 150).blue(), 200);
    EXPECT_LT(px(100, 150).green(), 110);
    // A piece: the right half is magenta.
    QPainter(&p.img.image).fillRect(30, 0, 30, 40, Qt::magenta);
    DrawBackground(s, p, QStringLiteral("(0.5|0|0.5|1|1)")); // 450 x 600 tile of magenta, tiled
    EXPECT_EQ(px(5, 5), QColor(Qt::magenta));
    EXPECT_EQ(px(470, 290), QColor(Qt::magenta));
    // No page picture: nothing breaks.
    p.img.clear();
    DrawBackground(s, p, QStringLiteral("(0.5|0|0.5|1|1)"));
}

TEST_F(BackFixture, PictureFilesTiledOrStretchedFromThreePlaces)
{
    // A 20 x 10 picture, found under the program's BackGrnd through a leading backslash, repeats
    // every 20 pixels. So pixel 22 is blue again and the far corner is red.
    picture(root + QStringLiteral("/prog/BackGrnd/Blue.png"), 20, 10, Qt::blue, Qt::red); // 300 twips: tiled
    DrawBackground(s, p, QStringLiteral("\\Blue.png"));
    EXPECT_EQ(px(2, 2), QColor(Qt::blue));
    EXPECT_EQ(px(12, 2), QColor(Qt::red));
    EXPECT_EQ(px(22, 2), QColor(Qt::blue)); // the next tile
    EXPECT_EQ(px(475, 295), QColor(Qt::red));
    // In the show folder it wins; a wide picture is stretched over the box.
    picture(root + QStringLiteral("/show/Blue.png"), 400, 10, Qt::green, Qt::yellow);
    DrawBackground(s, p, QStringLiteral("\\Blue.png"));
    // The 400-pixel picture is stretched over the 480-pixel box, so the green half reaches past
    // 100 and the yellow half covers 300.
    EXPECT_EQ(px(100, 150), QColor(Qt::green));
    EXPECT_EQ(px(300, 150), QColor(Qt::yellow));
    // Beside the show file as the last place.
    picture(root + QStringLiteral("/show/BackGrnd/Only.png"), 400, 10, Qt::cyan, Qt::cyan);
    DrawBackground(s, p, QStringLiteral("Only.png"));
    EXPECT_EQ(px(100, 150), QColor(Qt::cyan));
}

TEST_F(BackFixture, CurrentAndRandomBackgrounds)
{
    // "C": the remembered piece setting, its source picture and its frame part.
    picture(root + QStringLiteral("/show/a.png"), 40, 40, Qt::magenta, Qt::magenta);
    // CurBackSpec holds the piece setting, QChar(1), the source picture, then "!" and the frame
    // part "\!5", which goes to BagetSpec.
    s.CurBackSpec = QStringLiteral("(0.5|0.5|0.1|0.1|1)") + QChar(1) + root + QStringLiteral("/show/a.png") +
                    QStringLiteral("!\\!5");
    // CurLine and the green page picture are other possible sources; the magenta result shows
    // neither was used.
    s.CurLine = root + QStringLiteral("/show/other.png");
    p.img.image = QImage(10, 10, QImage::Format_RGB32);
    p.img.image.fill(Qt::green);
    p.img.Width = p.img.Height = 150;
    DrawBackground(s, p, QStringLiteral("C"));
    EXPECT_EQ(s.BagetSpec, QStringLiteral("\\!5"));
    EXPECT_EQ(px(100, 100), QColor(Qt::magenta)); // cut from the remembered picture, not the page's
    EXPECT_TRUE(s.LastBackSpec.startsWith(QStringLiteral("(0.5|0.5|0.1|0.1|1)")));
    // "R": one of the numbered backgrounds 1 to 11.
    for (int i = 0; i < 5; ++i) {
        DrawBackground(s, p, QStringLiteral("R"));
        // Each draw records the setting it chose, never "R" itself.
        EXPECT_NE(s.LastBackSpec, QStringLiteral("R"));
        EXPECT_FALSE(s.LastBackSpec.isEmpty());
    }
}

TEST_F(BackFixture, BadFilesDrawNothing)
{
    pic.setBackColor(forms::vbWhite);
    const QImage before = pic.Image();
    QFile junk(root + QStringLiteral("/show/junk.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture at all");
    junk.close();
    QImage half(40, 40, QImage::Format_RGB32);
    half.fill(Qt::red);
    half.save(root + QStringLiteral("/show/whole.png"));
    QFile whole(root + QStringLiteral("/show/whole.png"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    QFile cut(root + QStringLiteral("/show/cut.png"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 3));
    cut.close();
    for (const char *setting : {"\\missing.jpg", "\\junk.jpg", "\\cut.png", "\\..\\..\\\"{#}.jpg", "\\\xD0\x96\xFF.jpg"}) {
        DrawBackground(s, p, QString::fromUtf8(setting));
        EXPECT_EQ(pic.Image(), before) << setting;
    }
    // A show file with no slash gives no show folder to search.
    s.ShowFile = QStringLiteral("noslash");
    DrawBackground(s, p, QStringLiteral("missing.jpg")); // no show folder: ends quietly
    EXPECT_EQ(pic.Image(), before);
}

// In a thumbnail run with ShowCopyFolder set, settings copy their files instead of painting. The
// program's picture goes into the copy's BackGrnd, the show's picture into the copy's top, and a
// gradient copies nothing.
TEST_F(BackFixture, ThumbRunCollectsInsteadOfDrawing)
{
    picture(root + QStringLiteral("/prog/BackGrnd/Sack.png"), 20, 10, Qt::blue, Qt::red);
    picture(root + QStringLiteral("/show/Own.png"), 20, 10, Qt::blue, Qt::red);
    s.ThumbMode = true;
    s.ShowCopyFolder = root + QStringLiteral("/copy");
    const QImage before = pic.Image();
    DrawBackground(s, p, QStringLiteral("\\Sack.png"));
    DrawBackground(s, p, QStringLiteral("\\Own.png"));
    DrawBackground(s, p, QStringLiteral("(F1|2|3|4)"));
    EXPECT_EQ(pic.Image(), before);
    EXPECT_TRUE(QFile::exists(s.ShowCopyFolder + QStringLiteral("/BackGrnd/Sack.png")));
    EXPECT_TRUE(QFile::exists(s.ShowCopyFolder + QStringLiteral("/Own.png")));
}

TEST_F(BackFixture, CollectShowFileTargetsPrefixesAndMeasuring)
{
    QDir().mkpath(root + QStringLiteral("/show/img/Thumbs"));
    picture(root + QStringLiteral("/show/img/Thumbs/hdr_a.png"), 4, 4, Qt::red, Qt::red);
    picture(root + QStringLiteral("/show/img/a.png"), 4, 4, Qt::red, Qt::red);
    s.ShowCopyFolder = root + QStringLiteral("/copy");
    // The prefix goes before the file name inside the file's show-relative folder. So img/a.png
    // with "Thumbs\hdr_" copies img/Thumbs/hdr_a.png, and no folder named hdr_ is made.
    CollectShowFile(s, 0, root + QStringLiteral("/show/img/a.png"), QStringLiteral("Thumbs\\hdr_"));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/copy/img/Thumbs/hdr_a.png")));
    EXPECT_FALSE(QDir(root + QStringLiteral("/copy/img/Thumbs/hdr_")).exists());
    CollectShowFile(s, 0, root + QStringLiteral("/show/img/a.png"), QString());
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/copy/img/a.png")));
    CollectShowFile(s, 0, root + QStringLiteral("/show/img/none.png"), QString()); // missing: skipped
    // A prefix that climbs upward copies nothing above the copy folder.
    CollectShowFile(s, 0, root + QStringLiteral("/show/img/a.png"), QStringLiteral("..\\..\\"));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/a.png"))); // never outside the copy
    // In measuring mode the bytes are added up instead of copied. The same file given twice counts
    // once, and the copy folder is not created.
    s.ShowCopyMeasure = true;
    s.ShowCopyFolder = root + QStringLiteral("/copy2");
    CollectShowFile(s, 1, root + QStringLiteral("/show/img/a.png"), QStringLiteral("img\\"));
    CollectShowFile(s, 1, root + QStringLiteral("/show/img/a.png"), QStringLiteral("img\\"));
    EXPECT_EQ(s.ShowCopyBytes, double(QFileInfo(root + QStringLiteral("/show/img/a.png")).size()));
    EXPECT_FALSE(QDir(root + QStringLiteral("/copy2")).exists());
    // With no copy folder the call must return without failing.
    s.ShowCopyFolder.clear();
    CollectShowFile(s, 1, root + QStringLiteral("/show/img/a.png"), QString()); // no copy running
}

TEST(RenderClipboard, TextAndNote)
{
    // ScopedScript records message boxes instead of showing them. Text alone goes to the clipboard
    // with no box, while a note alone leaves the clipboard empty and shows one OK-only box with
    // the note as its prompt.
    modal::ScopedScript script;
    CopyToClipboard(QStringLiteral("Color Info"), QString());
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("Color Info"));
    EXPECT_EQ(script->count(QStringLiteral("MsgBox")), 0);
    CopyToClipboard(QString(), QStringLiteral("Color Info is placed into ClipBoard."));
    EXPECT_TRUE(sys::ClipboardText().isEmpty());
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(script->records.back().prompt, QStringLiteral("Color Info is placed into ClipBoard."));
    EXPECT_EQ(script->records.back().buttons, modal::vbOKOnly);
}
