// Pointers drawn on the page box: the walk and its numbering, selection, label frames, the fly-in served by
// timed waits, long labels, picture pointers with frame, cache, crop, tiles and the stand-by picture.
#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/render/PointerDrawing.h"
#include "viewer/render/PointerReading.h"
#include "viewer/render/RenderMath.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace viewer;
using namespace viewer::render;

namespace {

QString crlf(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void savePicture(const QString &path, int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path));
}

struct PointerFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.path() + QStringLiteral("/prog/BackGrnd"));
        savePicture(dir.path() + QStringLiteral("/prog/BackGrnd/Book.bmp"), 20, 20, Qt::green);
        savePicture(dir.path() + QStringLiteral("/Red.png"), 40, 30, Qt::red);
        pic.resize(640, 450);
        pic.setBackColor(forms::RGB(255, 255, 255));
        pic.Cls();
        pic4.resize(10, 10);
        pic4.hide();
        page.image = QImage(200, 150, QImage::Format_RGB32);
        page.image.fill(Qt::white);
        page.Width = 3000; // natural size, twips
        page.Height = 2250;
        p.pic = &pic;
        p.pic4 = &pic4;
        p.img = &page;
        p.formWidth = 9600;
        p.screenWidth = 19200;
        p.programFolder = dir.path() + QStringLiteral("/prog");
        p.pause = [this](int ms) { pauses << ms; };
        s.ShowFolder = dir.path();
        s.CurLine = dir.path() + QStringLiteral("/Page.jpg");
        s.PicLeft = 0; // painted at three times its natural size
        s.PicTop = 0;
        s.PicWidth = 9000;
        s.PicHeight = 6750;
        s.PicBoxHeight = 6750;
        s.RefBlock = QStringLiteral("{Draw1,3}");
        s.tmr.setInterval(2000);
    }
    void notes(const QString &block) { s.NotesTail = crlf(block); }
    QColor px(double xTwips, double yTwips) const
    {
        return pic.Image().pixelColor(int(xTwips / 15), int(yTwips / 15));
    }
    QTemporaryDir dir;
    ViewerState s;
    forms::PictureBox pic, pic4;
    LoadedPicture page;
    PointerSurfaces p;
    QList<int> pauses;
};

// Three framed labels, blue, green and red, at 900, 3000 and 5100 twips across on the box.
const char *kFramed = "/\\: Draw1{\n"
                      "$point (300,300) ($frame=9)\nA\n"
                      "$point (1000,300) ($frame=10)\nB\n"
                      "$point (1700,300) ($frame=12)\nC\n"
                      "}\n";

} // namespace

TEST_F(PointerFixture, WalkDrawsInOrderAndSkipsTheSelectedEntry)
{
    notes(QString::fromLatin1(kFramed));
    ShowPointers(s, p, false);
    // Inside each frame, outside its red outline and before the text inset of 100.
    EXPECT_EQ(px(960, 960), QColor(0, 0, 255));
    EXPECT_EQ(px(3060, 960), QColor(0, 255, 0));
    EXPECT_EQ(px(5160, 960), QColor(255, 0, 0));
    EXPECT_TRUE(s.PointerHit.startsWith(QStringLiteral("$point (1700,300)")));
    EXPECT_GT(s.PointersRight, 5100);
    EXPECT_GT(s.PointersBottom, 1000);

    pic.Cls();
    s.SelPointerNo = 3; // the second pointer
    ShowPointers(s, p, false);
    EXPECT_EQ(px(960, 960), QColor(0, 0, 255));
    EXPECT_EQ(px(3060, 960), QColor(255, 255, 255));
    EXPECT_EQ(px(5160, 960), QColor(255, 0, 0));
}

// A label running past the box's right edge (its width less 50) moves left by the rounded overrun plus 100 when that
// is 2 to 400, by 1 when it is 1, and stays for 0 or more than 400; in design mode it never moves. The label's
// own text width is measured here with the font the drawing uses, so the overrun is exact on any machine.
TEST_F(PointerFixture, LabelsNearTheRightEdgeMoveLeftByTheirOverrun)
{
    page.Width = 9000; // drawn at its natural size: picture units are box twips
    page.Height = 6750;
    const QString label = QStringLiteral("Edge");
    pic.setFontSize(ScaleFontSize(QStringLiteral("16"), int(s.PicBoxHeight)));
    pic.setFontBold(false);
    pic.setFontItalic(false);
    const double width = RoundLong(pic.TextWidth(label));
    const double edge = pic.ScaleWidth() - 50;
    const struct {
        double overrun;
        bool framed, design;
        double shift;
    } cases[] = {
        {-5, false, false, 0}, {0, false, false, 0},  {1, false, false, 1},     {2, false, false, 102},
        {400, false, false, 500}, {401, false, false, 0}, {150, true, false, 250}, {150, false, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.overrun << (c.framed ? " framed" : "") << (c.design ? " design" : ""));
        s.mnuDesign.Checked = c.design;
        const double inset = c.framed ? 100 : 0;
        const double x = edge - width - inset + c.overrun;
        notes(QStringLiteral("/\\: Draw1{\n$point (%1,300)%2\n%3\n}\n")
                  .arg(x, 0, 'f', 0)
                  .arg(c.framed ? QStringLiteral(" ($frame=12)") : QString())
                  .arg(label));
        pic.Cls();
        ShowPointers(s, p, false);
        EXPECT_EQ(s.PointersRight, RoundLong(x + inset + width - c.shift));
    }
}

// Label frames: a framed label whose text has no CR LF draws no line and an empty 200 x 200 box; "CR:" makes it an ellipse reaching
// beyond that box; the frame number 16 draws no frame on the screen.
TEST_F(PointerFixture, LabelFramesBoxesEllipsesAndNone)
{
    const auto draw = [this](QString text, const QString &line) { DrawPointer(s, p, text, line, false, false); };
    draw(QStringLiteral("Box"), QStringLiteral("$point (300,300) ($frame=12)")); // no CR LF: no line
    draw(QStringLiteral("CR:"), QStringLiteral("$point (300,1000) ($frame=12)"));
    draw(QStringLiteral("Box"), QStringLiteral("$point (1500,300) ($frame=16)"));
    EXPECT_EQ(px(1000, 1000), QColor(255, 0, 0));      // the box from (900, 900), 200 across
    EXPECT_EQ(px(1160, 1000), QColor(255, 255, 255)); // beyond it
    // The ellipse round the empty "CR:" label at (900, 3000): centre (880, 3100), radius about 270.
    EXPECT_EQ(px(880, 3100), QColor(255, 0, 0));
    EXPECT_EQ(px(1120, 3100), QColor(255, 0, 0)); // outside the 200-box, inside the ellipse
    EXPECT_EQ(px(880 + 330, 3100), QColor(255, 255, 255));
    // Frame 16 at (4500, 900): nothing on the screen.
    EXPECT_EQ(px(4600, 1000), QColor(255, 255, 255));
}

TEST_F(PointerFixture, SelectModeRecordsTheLastHit)
{
    notes(QStringLiteral("/\\: Draw1{\n$point (300,300)\nA\n$point (1000,300)\nB\n$point (300,300)\nC\n}\n"));
    s.PicMouseX = 900;
    s.PicMouseY = 900;
    ShowPointers(s, p, true);
    EXPECT_EQ(s.SelPointerNo, 4);
    EXPECT_EQ(s.PointerHit, QStringLiteral("$point (300,300)") + QChar(1) + QStringLiteral("C\r\n"));
    EXPECT_FALSE(p.shape2.isEmpty());

    s.SelPointerNo = 0;
    s.PointerHit.clear();
    s.PicMouseX = 8000;
    ShowPointers(s, p, true);
    EXPECT_EQ(s.SelPointerNo, 0);

    // A hit on a framed label marks its frame, on an unframed one its text block; both are still drawn.
    s.PicMouseX = 1010; // on the text of both: a framed label's text stands 100 in
    s.PicMouseY = 1010;
    QRectF marks[2];
    for (int framed = 0; framed < 2; ++framed) {
        notes(QStringLiteral("/\\: Draw1{\n$point (300,300)%1\nHit me\n}\n")
                  .arg(framed ? QStringLiteral(" ($frame=12)") : QString()));
        pic.Cls();
        p.shape2 = QRectF();
        s.SelPointerNo = 0;
        ShowPointers(s, p, true);
        EXPECT_EQ(s.SelPointerNo, 2) << framed;
        marks[framed] = p.shape2;
    }
    EXPECT_EQ(marks[0].topLeft(), QPointF(900, 900));
    EXPECT_EQ(marks[1].topLeft(), QPointF(900, 900));
    EXPECT_DOUBLE_EQ(marks[1].width() - marks[0].width(), 200);
    EXPECT_DOUBLE_EQ(marks[1].height() - marks[0].height(), 200);
    EXPECT_EQ(px(960, 960), QColor(255, 0, 0)); // the framed one drawn as well
}

TEST_F(PointerFixture, NothingIsDrawnForShortOrMissingReferencesOrInRunModes)
{
    notes(QString::fromLatin1(kFramed));
    const QImage blank = pic.Image();
    for (const QString ref : {QStringLiteral("{}"), QStringLiteral("{Nope}"), QString(QChar(1)) + QStringLiteral("Draw1")}) {
        s.RefBlock = ref;
        s.PointersRight = 5;
        ShowPointers(s, p, false);
        EXPECT_EQ(s.PointersRight, 0);
        EXPECT_EQ(pic.Image(), blank) << ref.toStdString();
    }
    s.RefBlock = QStringLiteral("{Draw1}");
    s.StripMode = true;
    ShowPointers(s, p, false);
    EXPECT_EQ(pic.Image(), blank);
    // A block without its closing line draws nothing.
    s.StripMode = false;
    s.NotesTail = QStringLiteral("/\\: Draw1{\r\n$point (300,300) ($frame=9)\r\nA\r\n}");
    ShowPointers(s, p, false);
    EXPECT_EQ(pic.Image(), blank);
}

TEST_F(PointerFixture, BadPointersEndOnlyThemselves)
{
    notes(QStringLiteral("/\\: Draw1{\n"
                         "$point (300,300) ($frame=9) ($color=-1)\nA\n"
                         "$point (300,300,100) ($frame=9)\nBroken.png\n"
                         "$point junk\nJ\n"
                         "$point (1000,300) ($frame=10) ($size=\xd0\x96)\nB\n"
                         "$point (1700,300) ($frame=12)\n\U0001F600 \u0416\n"
                         "}\n"));
    QFile broken(dir.path() + QStringLiteral("/Broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG garbage");
    broken.close();
    ShowPointers(s, p, false);
    EXPECT_EQ(px(960, 960), QColor(255, 255, 255));  // negative colour: ended before its frame
    EXPECT_EQ(px(3060, 960), QColor(255, 255, 255)); // size no number
    EXPECT_EQ(px(5160, 960), QColor(255, 0, 0));     // the last one stands
}

TEST_F(PointerFixture, LongLabelsLengthenTheShowStep)
{
    struct Case {
        int interval, length, expected;
    } cases[] = {{2000, 41, 3000}, {2000, 40, 2000}, {5000, 70, 5000}, {5000, 81, 6000}, {2000, 61, 4000}};
    for (const Case &c : cases) {
        s.tmr.setInterval(c.interval);
        QString text = QString(c.length - 2, QLatin1Char('w')) + QStringLiteral("\r\n");
        DrawPointer(s, p, text, QStringLiteral("$point (300,300)"), false, false);
        EXPECT_EQ(s.tmr.Interval(), c.expected) << c.length;
    }
}

TEST_F(PointerFixture, FlyInMovesTheBoxInNineTimedStepsAndParksIt)
{
    s.AnimatePointers = true;
    for (const QString move : {QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("D"), QStringLiteral("U")}) {
        pauses.clear();
        QString text = QStringLiteral("Fly\r\n");
        DrawPointer(s, p, text, QStringLiteral("$point (300,300) ($move=") + move + QLatin1Char(')'), false, false);
        EXPECT_EQ(pauses, QList<int>(9, 40)) << move.toStdString();
        EXPECT_FALSE(pic4.isVisible());
        EXPECT_GE(pic4.x() * 15, 9600);
    }
    // Without AnimatePointers, or in select mode, nothing flies.
    s.AnimatePointers = false;
    pauses.clear();
    QString text = QStringLiteral("Fly\r\n");
    DrawPointer(s, p, text, QStringLiteral("$point (300,300) ($move=L)"), false, false);
    EXPECT_TRUE(pauses.isEmpty());
    // "$move=" without a frame: no frame on the page, the text still inset.
    EXPECT_EQ(px(905, 905), QColor(255, 255, 255));
}

TEST_F(PointerFixture, TicksAndClicksAreServedDuringAFlight)
{
    pic.show();
    s.AnimatePointers = true;
    p.pause = [](int ms) { TimedWait(ms); };
    int ticks = 0;
    QTimer tick;
    tick.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(0);
    int clicks = 0;
    QObject::connect(&pic, &forms::PictureBox::MouseDown, [&](int, int, double, double) { ++clicks; });
    QCoreApplication::postEvent(&pic, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QString text = QStringLiteral("Fly\r\n");
    DrawPointer(s, p, text, QStringLiteral("$point (300,300) ($move=L)"), false, false);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerFixture, PicturePointerFrameTilesAndHits)
{
    // 100 thousandths of 6750 = 675 wide, 4:3 -> 506 high; at (300,300) natural = (900,900) on the box.
    notes(QStringLiteral("/\\: Draw1{\n$point (300,300,100) ($frame=9) ($RECT=3x2)\nRed.png\n}\n"));
    ShowPointers(s, p, false);
    EXPECT_EQ(px(870, 870), QColor(0, 0, 255)); // 50-twip frame band
    EXPECT_EQ(px(1000, 1000), QColor(255, 0, 0));
    EXPECT_EQ(s.PointersRight, 1575);
    EXPECT_EQ(s.PointersBottom, 900 + 506);
    // Third column, second row: (900 + 2 * 655, 900 + 486) onwards.
    EXPECT_EQ(px(900 + 2 * 655 + 600, 900 + 486 + 450), QColor(255, 0, 0));
    EXPECT_EQ(px(900 + 3 * 655 + 100, 1000), QColor(255, 255, 255));

    // A hit in select mode records it and paints nothing.
    pic.Cls();
    s.PicMouseX = 860;
    s.PicMouseY = 860;
    ShowPointers(s, p, true);
    EXPECT_EQ(s.SelPointerNo, 2);
    EXPECT_EQ(p.shape2, QRectF(850, 850, 775, 606));
    EXPECT_EQ(px(1000, 1000), QColor(255, 255, 255));
}

TEST_F(PointerFixture, HugeTileCountsStayWithinTheBox)
{
    notes(QStringLiteral("/\\: Draw1{\n$point (300,300,100) ($RECT=2000000000*2000000000)\nRed.png\n}\n"));
    QElapsedTimer t;
    t.start();
    ShowPointers(s, p, false);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(px(9500, 6500), QColor(255, 0, 0)); // the far corner is covered
}

TEST_F(PointerFixture, MissingAndCroppedPictures)
{
    notes(QStringLiteral("/\\: Draw1{\n$point (300,300,100)\n../\u0416/Gone \U0001F600.png\n}\n"));
    ShowPointers(s, p, false);
    EXPECT_EQ(px(1000, 1000), QColor(0, 255, 0)); // the stand-by picture
    EXPECT_EQ(s.PointersBottom, 900 + 675);        // square stand-by

    // Left half red, right half blue: the crop of the right half shows blue only.
    QImage two(40, 20, QImage::Format_RGB32);
    two.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            two.setPixelColor(x, y, Qt::blue);
    ASSERT_TRUE(two.save(dir.path() + QStringLiteral("/Two.png")));
    pic.Cls();
    notes(QStringLiteral("/\\: Draw1{\n$point (300,300,100)\nTwo.png (0.5,0,0.5,1)\n}\n"));
    ShowPointers(s, p, false);
    EXPECT_EQ(px(920, 920), QColor(0, 0, 255));
    EXPECT_EQ(px(1500, 1500), QColor(0, 0, 255));
    EXPECT_EQ(s.PointersBottom, 900 + 675); // 20 x 20 pixels after the crop
}

TEST(PointerTiles, VisibleSpans)
{
    struct Case {
        double origin, size;
        qint64 count;
        double limit;
        qint64 first, last;
    } cases[] = {
        {0, 120, 5, 1000, 1, 5},
        {0, 120, 50, 1000, 1, 10},         // copies at 0, 100, ... 900
        {-1000, 120, 50, 1000, 10, 20},    // -100 + 20 = ... the first to reach past 0
        {0, 120, 2000000000, 1000, 1, 10},
        {2000, 120, 3, 1000, 1, 0},        // beyond the box
        {0, 20, 1000000, 1000, 1, 1},      // no step: all lie on the first
        {500, 10, 1000000, 1000, 1, 51},   // steps of -10 leftwards
        {0, 120, 0, 1000, 1, 0},
    };
    for (const Case &c : cases) {
        const TileSpan t = VisibleTiles(c.origin, c.size, c.count, c.limit);
        EXPECT_EQ(t.first, c.first) << c.origin << " " << c.size << " " << c.count;
        EXPECT_EQ(t.last, c.last) << c.origin << " " << c.size << " " << c.count;
    }
    qint64 cols = 0, rows = 0;
    EXPECT_TRUE(ReadTileCount(QStringLiteral("3X2"), cols, rows));
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(ReadTileCount(QStringLiteral(" 4 * 5 "), cols, rows));
    EXPECT_EQ(rows, 5);
    EXPECT_FALSE(ReadTileCount(QStringLiteral("x2"), cols, rows));
    EXPECT_THROW(ReadTileCount(QStringLiteral("ax2"), cols, rows), RenderFault);
}

#include "platform/ProgramFolder.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/render/PageRenderer.h"

TEST(PointerShow, TheSamplesHillsPageShowsItsPointerSteps)
{
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:1")});
    auto renderer = std::make_unique<PageRenderer>(w.state(), *w.picture());
    w.setRenderer(std::move(renderer));
    w.resize(800, 600);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    ASSERT_TRUE(s.NotesTail.contains(QStringLiteral("/\\: Sample1{")));
    QStringList shown;
    for (int i = 0; i < 60 && !w.player().EndScreenShown(); ++i) {
        s.tmr.Tick();
        if (s.PointersRight > 0)
            shown << s.PointerHit.section(QStringLiteral("\r\n"), 1, 1);
    }
    EXPECT_TRUE(w.player().EndScreenShown());
    // The first step (label and picture pointer) with the page, the second on a later tick.
    EXPECT_TRUE(shown.contains(QStringLiteral("\\Sunset.jpg (0.1,0.1,0.6,0.6)"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("An evening walk"))) << shown.join(QLatin1Char('|')).toStdString();
}
