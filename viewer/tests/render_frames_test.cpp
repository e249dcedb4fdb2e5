// Frame pictures: Baget.ini lines, the strip geometry of the three alignments, and real frames on pic and on
// the printer page (PDF).
#include "viewer/ViewerState.h"
#include "viewer/render/Frames.h"
#include "viewer/render/PageSurfaces.h"

#include "platform/forms/PictureBox.h"
#include "platform/system/Printer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

namespace {

// German as the default locale, while Baget.ini writes its shares with a point. The reads below
// must still give 0.1, 0.12 and so on with a comma as the locale's decimal separator.
class CommaLocale : public ::testing::Environment {
public:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
};
// Registered during static initialisation; Google Test owns the environment and runs its SetUp
// before the first test.
const auto *commaLocale = ::testing::AddGlobalTestEnvironment(new CommaLocale);

// Compares a rectangle field by field within 0.01, and the label names the strip in a failure
// message.
void expectRect(const QRectF &r, double x, double y, double w, double h, const char *what)
{
    EXPECT_NEAR(r.x(), x, 0.01) << what;
    EXPECT_NEAR(r.y(), y, 0.01) << what;
    EXPECT_NEAR(r.width(), w, 0.01) << what;
    EXPECT_NEAR(r.height(), h, 0.01) << what;
}

// Box and picture are both 900 x 600, and the frame picture is 300 x 200. The shares, in the order
// L, R, U, B, give 10 % of the width to each side strip and 15 % of the height to top and bottom.
FrameInput windowCase()
{
    FrameInput in;
    in.BW = in.picWidth = 900;
    in.BH = in.picHeight = 600;
    in.FW = 300;
    in.FH = 200;
    in.shares = {0.1, 0.1, 0.15, 0.15};
    return in;
}

} // namespace

TEST(RenderFrames, BagetIniLines)
{
    // Each line is a backslash, a file name and up to four shares in braces, ended by CR LF.
    const QString ini = QStringLiteral("\\Other.jpg{0.3,0.3,0.3,0.3}\r\n\\GOLD.JPG{0.1,0.12,0.2,0.25}\r\n"
                                       "\\Gold.jpg{0.9,0.9,0.9,0.9}\r\n\\Two.jpg{0.1,0.1}\r\n\\Last.jpg{0.5");
    BagetShares s;
    // Matching ignores letter case and the first matching line wins, so the "\GOLD.JPG" line is
    // read and the later "\Gold.jpg" line is not.
    ASSERT_TRUE(ReadBagetShares(ini, QStringLiteral("\\Gold.jpg"), s)); // case ignored, first line wins
    EXPECT_DOUBLE_EQ(s.L, 0.1);
    EXPECT_DOUBLE_EQ(s.R, 0.12);
    EXPECT_DOUBLE_EQ(s.U, 0.2);
    EXPECT_DOUBLE_EQ(s.B, 0.25);
    // Shares left out read as 0.
    ASSERT_TRUE(ReadBagetShares(ini, QStringLiteral("\\Two.jpg"), s));
    EXPECT_DOUBLE_EQ(s.R, 0.1);
    EXPECT_DOUBLE_EQ(s.U, 0);
    EXPECT_DOUBLE_EQ(s.B, 0);
    // The last line lacks its CR LF and so is not found.
    EXPECT_FALSE(ReadBagetShares(ini, QStringLiteral("\\Last.jpg"), s)); // no CR LF after it
    EXPECT_FALSE(ReadBagetShares(ini, QStringLiteral("\\None.jpg"), s));
    EXPECT_FALSE(ReadBagetShares(QStringLiteral("\\E.jpg{\r\n"), QStringLiteral("\\E.jpg"), s)); // nothing after "{"
    // Unreadable fields read as 0 and "0.2x" gives 0.2, so the line still counts as found.
    ASSERT_TRUE(ReadBagetShares(QStringLiteral("\\J.jpg{junk,0.2x,,}\r\n"), QStringLiteral("\\J.jpg"), s));
    EXPECT_DOUBLE_EQ(s.L, 0);
    EXPECT_DOUBLE_EQ(s.R, 0.2);
}

TEST(RenderFrames, WindowAlignmentStrips)
{
    FrameInput in = windowCase();
    FrameAlign align = FrameAlign::Window;
    // FrameStrips returns left, right, top and bottom in that order. Each strip has a dest
    // rectangle on the box and a src rectangle in the frame picture.
    auto st = FrameStrips(in, align);
    // Thickness is the share times the box: 0.1 x 900 = 90 at the sides and 0.15 x 600 = 90 at top
    // and bottom. The strips span x 10..810 and y 10..510, that is 10 in from the left and top and
    // 90 in from the right and bottom.
    expectRect(st[0].dest, 10, 10, 90, 500, "left");
    // Sources take the share of the frame picture: 0.1 x 300 = 30 pixels at each side and 0.15 x
    // 200 = 30 at top and bottom. The right source therefore starts at 270 and the bottom one at
    // 170.
    expectRect(st[0].src, 0, 0, 30, 200, "left src");
    expectRect(st[1].dest, 720, 10, 90, 500, "right");
    expectRect(st[1].src, 270, 0, 30, 200, "right src");
    expectRect(st[2].dest, 10, 10, 800, 90, "top");
    expectRect(st[2].src, 0, 0, 300, 30, "top src");
    expectRect(st[3].dest, 10, 420, 800, 90, "bottom");
    expectRect(st[3].src, 0, 170, 300, 30, "bottom src");

    // A positive t thickens the strips and pushes them outward: the left strip starts at -8, and
    // the right edge moves from 810 to 828.
    in.t = 0.5;
    st = FrameStrips(in, align);
    expectRect(st[0].dest, -8, -2, 93.6, 524, "left, thicker");
    EXPECT_NEAR(st[1].dest.right(), 828, 0.01);
    EXPECT_NEAR(st[3].dest.bottom(), 522, 0.01);

    in.t = 0;
    // OX and OY shift every strip by the page origin, so 10 + 500 = 510.
    in.OX = in.OY = 500; // the printer page
    st = FrameStrips(in, align);
    expectRect(st[0].dest, 510, 510, 90, 500, "left on the printer page");

    // A zero frame width makes FrameStrips throw.
    in.FW = 0;
    EXPECT_ANY_THROW(FrameStrips(in, align));
}

TEST(RenderFrames, PictureAndProportionAlignment)
{
    FrameInput in;
    in.BW = in.picWidth = 1200;
    in.BH = in.picHeight = 900;
    in.PL = 300;
    in.PT = 200;
    in.PW = 600;
    in.PH = 500;
    in.FW = 300;
    in.FH = 200;
    in.shares = {0.1, 0.1, 0.15, 0.15};
    FrameAlign align = FrameAlign::Picture;
    // Picture alignment, with the picture at (300, 200) and 600 x 500 inside a 1200 x 900 box.
    auto st = FrameStrips(in, align);
    EXPECT_EQ(align, FrameAlign::Picture);
    // The left strip ends on the picture's left edge (224.67 + 75.33 = 300). The right strip
    // starts at 890, 10 inside the picture's right edge at 900.
    expectRect(st[0].dest, 224.67, 105.86, 75.33, 704.14, "left");
    expectRect(st[1].dest, 890, 105.86, 75.33, 704.14, "right");
    expectRect(st[2].dest, 224.67, 105.86, 740.66, 104.14, "top");
    expectRect(st[3].dest, 224.67, 705.86, 740.66, 104.14, "bottom");
    expectRect(st[3].src, 0, 170, 300, 30, "bottom src");

    // align is passed by reference. Because the framed width overflows the box, it comes back as
    // Window, and the strips follow the window case.
    in.PW = 1100; // W = 1312.75 > 1200: window alignment on the whole box
    st = FrameStrips(in, align);
    EXPECT_EQ(align, FrameAlign::Window);
    EXPECT_NEAR(st[0].dest.x(), 10, 0.01);

    // A zero left share throws in picture alignment.
    in.shares.L = 0;
    align = FrameAlign::Picture;
    in.PW = 600;
    EXPECT_ANY_THROW(FrameStrips(in, align)); // the left thickness is divided by

    in.shares.L = 0.1;
    align = FrameAlign::Proportion; // W = 300 / 200 x 900 = 1350, X0 = (1200 - 1350 - 100) / 2
    st = FrameStrips(in, align);
    // The left strip keeps its 10-twip inset from X0 = -125. The top strip spans 1350 - 100 =
    // 1250.
    EXPECT_NEAR(st[0].dest.x(), -125 + 10, 0.01);
    EXPECT_NEAR(st[2].dest.width(), 1250, 0.01);
}

namespace {

// A program folder with BackGrnd/Baget holding a frame picture: red left quarter, blue right quarter,
// green top band, yellow bottom band over a grey middle.
struct FrameFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString baget = dir.path() + QStringLiteral("/prog/BackGrnd/Baget");
        QDir().mkpath(baget);
        // With shares of 0.25, each side source is exactly one 10-pixel band of this 40 x 40
        // picture. The middle of every strip therefore shows a single colour that tells the strips
        // apart.
        QImage frame(40, 40, QImage::Format_RGB32);
        frame.fill(Qt::gray);
        {
            QPainter p(&frame);
            p.fillRect(0, 0, 10, 40, Qt::red);
            p.fillRect(30, 0, 10, 40, Qt::blue);
            p.fillRect(10, 0, 20, 10, Qt::green);
            p.fillRect(10, 30, 20, 10, Qt::yellow);
        }
        ASSERT_TRUE(frame.save(baget + QStringLiteral("/Gold.png")));
        QFile ini(baget + QStringLiteral("/Baget.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The name is written in capitals while the settings below ask for "\Gold.png", so lookup
        // must ignore case.
        ini.write("\\GOLD.png{0.25,0.25,0.25,0.25}\r\n");
        ini.close();
        p.programFolder = dir.path() + QStringLiteral("/prog");
        pic.resize(200, 150); // 3000 x 2250
        pic.setBackColor(forms::vbWhite);
        p.pic = &pic;
        // The folder of ShowFile is where the fall-back test puts a second Baget folder.
        s.ShowFile = dir.path() + QStringLiteral("/show/Show.q7m");
        // The picture rectangle starts at twip (600, 450) and measures 1800 x 1350.
        s.PicLeft = 600;
        s.PicTop = 450;
        s.PicWidth = 1800;
        s.PicHeight = 1350;
    }
    QColor px(int x, int y) const { return pic.Image().pixelColor(x, y); }
    QTemporaryDir dir;
    ViewerState s;
    forms::PictureBox pic;
    PageSurfaces p;
};

} // namespace

TEST_F(FrameFixture, WindowFrameOnThePage)
{
    s.BagetSpec = QStringLiteral("\\Gold.png");
    // Here the spec comes from s.BagetSpec; the printer test passes it as the third argument
    // instead.
    PaintBaget(s, p, QString());
    // The window strips run from twip 10 to 3000 - 90 = 2910. Pixel 2 (twip 30) is red, pixel 190
    // (twip 2850) is blue, and pixel 199 (twip 2985) lies beyond the strips.
    EXPECT_EQ(px(2, 75), QColor(Qt::red)); // left strip from x 10
    EXPECT_EQ(px(190, 75), QColor(Qt::blue));
    EXPECT_EQ(px(100, 5), QColor(Qt::green));
    EXPECT_EQ(px(100, 140), QColor(Qt::yellow));
    EXPECT_EQ(px(100, 75), QColor(Qt::white)); // the page inside stays
    EXPECT_EQ(px(199, 75), QColor(Qt::white)); // 90 twips in from the right
}

TEST_F(FrameFixture, AChangedFramePictureIsReadAgain)
{
    s.BagetSpec = QStringLiteral("\\Gold.png");
    PaintBaget(s, p, QString());
    EXPECT_EQ(px(2, 75), QColor(Qt::red));
    QImage green(40, 40, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString file = p.programFolder + QStringLiteral("/BackGrnd/Baget/Gold.png");
    // The file is removed and rewritten uncompressed, so its size on disk differs from the first
    // picture's. The second paint must show the new content.
    QFile::remove(file);
    ASSERT_TRUE(green.save(file, "PNG", 0)); // another size on disk, whatever the clock
    PaintBaget(s, p, QString());
    EXPECT_EQ(px(2, 75), QColor(Qt::green));
}

TEST_F(FrameFixture, PictureAlignmentHugsThePicture)
{
    // "!" before the name selects picture alignment.
    s.BagetSpec = QStringLiteral("\\!Gold.png");
    PaintBaget(s, p, QString());
    // The right strip starts 10 twips inside the picture's right edge (2400), not at the window's.
    EXPECT_EQ(px(158, 75), QColor(Qt::white));
    // Pixels 158 and 161 are twips 2370 and 2415, either side of 2390, which is 10 inside the
    // picture's right edge at 600 + 1800 = 2400.
    EXPECT_EQ(px(161, 75), QColor(Qt::blue));
    // Pixel 37 is twip 555.
    EXPECT_EQ(px(37, 75), QColor(Qt::red)); // left of the picture (x 600)
    EXPECT_EQ(px(100, 75), QColor(Qt::white));
}

TEST_F(FrameFixture, BorderSpecsAndMissingFrames)
{
    s.BagetSpec = QStringLiteral("\\!3"); // the line border in index colour 3 around the picture
    PaintBaget(s, p, QString());
    // Colour index 3 reads as (255, 192, 192) at twip 540, just left of the picture, while the
    // window's edge stays white.
    EXPECT_EQ(px(36, 75), QColor(255, 192, 192));
    EXPECT_EQ(px(2, 75), QColor(Qt::white));
    const QImage bordered = pic.Image();
    // None of these settings adds anything. They are a border without "!", a "!" with nothing
    // after it, two specs, a name without its backslash, a missing file, a path climbing out of
    // the folder, and a name with stray bytes.
    for (const char *setting : {"\\3", "\\!", "\\!3\\4", "Gold.png", "\\Nope.png", "\\..\\..\\x{#}\"'.png",
                             "\\\xD0\x96\xFF.png"}) {
        s.BagetSpec = QString::fromUtf8(setting);
        PaintBaget(s, p, QString());
        EXPECT_EQ(pic.Image(), bordered) << setting;
    }
    s.BagetSpec = QStringLiteral("\\Gold.png");
    // In thumbnail mode nothing is painted on pic.
    s.ThumbMode = true;
    PaintBaget(s, p, QString());
    EXPECT_EQ(pic.Image(), bordered);
}

TEST_F(FrameFixture, BrokenIniDrawsNothing)
{
    QFile ini(p.programFolder + QStringLiteral("/BackGrnd/Baget/Baget.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("\\Gold.png{\x01\xff,\r\n\\Gold.png{0.2"); // junk numbers read as 0: zero-width strips
    ini.close();
    s.BagetSpec = QStringLiteral("\\Gold.png");
    const QImage before = pic.Image();
    // The second line has no CR LF, so only the zero-width first line is found, and the image must
    // not change.
    PaintBaget(s, p, QString());
    EXPECT_EQ(pic.Image(), before);
}

TEST_F(FrameFixture, ShowFolderIsTheFallBackAndThumbRunCollects)
{
    // The frame and its ini line exist only under the show file's folder, not in the program
    // folder.
    const QString showBaget = dir.path() + QStringLiteral("/show/BackGrnd/Baget");
    QDir().mkpath(showBaget);
    QFile::copy(p.programFolder + QStringLiteral("/BackGrnd/Baget/Gold.png"), showBaget + QStringLiteral("/Show.png"));
    QFile ini(showBaget + QStringLiteral("/Baget.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("\\Show.png{0.25,0.25,0.25,0.25}\r\n");
    ini.close();
    // ",0.5" after the name thickens the strips, so the red one reaches pixel 1.
    s.BagetSpec = QStringLiteral("\\Show.png,0.5");
    PaintBaget(s, p, QString());
    EXPECT_EQ(px(1, 75), QColor(Qt::red)); // thicker: reaches the edge

    // In thumbnail mode with a ShowCopyFolder, painting copies the frame picture and Baget.ini
    // into the copy folder's BackGrnd/Baget.
    s.ThumbMode = true;
    s.ShowCopyFolder = dir.path() + QStringLiteral("/copy");
    PaintBaget(s, p, QString());
    EXPECT_TRUE(QFile::exists(s.ShowCopyFolder + QStringLiteral("/BackGrnd/Baget/Show.png")));
    EXPECT_TRUE(QFile::exists(s.ShowCopyFolder + QStringLiteral("/BackGrnd/Baget/Baget.ini")));
}

TEST_F(FrameFixture, PrinterPageGetsTheFrameAsPdf)
{
    // PDF output goes to the temporary folder. ToPdf is false when a real printer is installed,
    // and the test then skips.
    sys::Printer::SetPdfFolder(dir.path());
    sys::Printer printer;
    if (!printer.ToPdf())
        GTEST_SKIP() << "a real printer is installed";
    const QImage before = pic.Image();
    // The spec comes as the third argument, with a 6000 x 4000 twip page rectangle on the printer.
    PaintBaget(s, p, QStringLiteral("\\!Gold.png"), &printer, QRectF(0, 0, 6000, 4000));
    EXPECT_EQ(pic.Image(), before); // nothing on the screen box
    EXPECT_TRUE(printer.JobOpen());
    QString pdf;
    ASSERT_TRUE(printer.EndDoc(&pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GE(bytes.count("/Subtype /Image"), 4); // the four strips
}

#include "platform/ProgramFolder.h"

// The shipped frame pictures and their Baget.ini lines agree: each share ends where the moulding meets the mat.
TEST(RenderFrames, TheShippedFramesMatchTheirMeasures)
{
    // Checks each shipped frame picture against its ini line. A few pixels outside each share's
    // edge must not have the mat colour; a few pixels inside it must.
    const QString folder = ProgramFolder::path() + QStringLiteral("/BackGrnd/Baget");
    QFile ini(folder + QStringLiteral("/Baget.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(ini.readAll());
    // The mat colour allows each channel to be within 11 of (238, 232, 214).
    const auto mat = [](QRgb c) {
        return std::abs(qRed(c) - 238) < 12 && std::abs(qGreen(c) - 232) < 12 && std::abs(qBlue(c) - 214) < 12;
    };
    for (const QString name : {QStringLiteral("Gold.jpg"), QStringLiteral("Oak.jpg")}) {
        BagetShares f;
        ASSERT_TRUE(ReadBagetShares(text, QStringLiteral("\\") + name, f)) << name.toStdString();
        const QImage img(folder + QLatin1Char('/') + name);
        ASSERT_FALSE(img.isNull()) << name.toStdString();
        // The far sides place their edge at w - int(R * w), and their test points sit 2 into the
        // frame and 4 into the mat, against 3 on the near sides.
        const int w = img.width(), h = img.height(), cx = w / 2, cy = h / 2;
        const struct {
            QPoint inFrame, inMat;
        } edges[] = {
            {{int(f.L * w) - 3, cy}, {int(f.L * w) + 3, cy}},
            {{w - int(f.R * w) + 2, cy}, {w - int(f.R * w) - 4, cy}},
            {{cx, int(f.U * h) - 3}, {cx, int(f.U * h) + 3}},
            {{cx, h - int(f.B * h) + 2}, {cx, h - int(f.B * h) - 4}},
        };
        for (const auto &e : edges) {
            EXPECT_FALSE(mat(img.pixel(e.inFrame))) << name.toStdString() << " " << e.inFrame.x() << "," << e.inFrame.y();
            EXPECT_TRUE(mat(img.pixel(e.inMat))) << name.toStdString() << " " << e.inMat.x() << "," << e.inMat.y();
        }
    }
}
