// Show control: karaoke, deferred codes, curtain, scroll, zoom and the glass on their timers tick by tick, the
// parameters dialog's apply order, the show buttons and the picture box's keys, headless with a recording renderer.
#include "platform/forms/Keys.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "viewer/ViewerState.h"
#include "viewer/player/Effects.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/StartUp.h"
#include "viewer/tests/RecordingRenderer.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

using namespace viewer;
using viewer::testing::RecordingRenderer;

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString lines(const QStringList &l)
{
    return l.join(CRLF) + CRLF;
}

struct Rig {
    QString dir = testsupport::freshFolder(QStringLiteral("control"));
    ViewerState s;
    RecordingRenderer r{s};
    ShowPlayer p{s, r};
    ShowControl c{s, p, r};
    QStringList events;

    Rig()
    {
        s.ResetForShow();
        s.mnuPS.Visible = true;
        s.tmr.setInterval(3000);
        auto &h = c.host();
        h.formScaleWidth = [] { return 6000.0; };
        h.formScaleHeight = [] { return 4500.0; };
        h.queryUnload = [this] { events << QStringLiteral("queryUnload"); };
        h.endProcess = [this] { events << QStringLiteral("end"); };
        h.mnuLastShow = [this] { events << QStringLiteral("lastShow"); s.ScriptPos = 1; p.tmr_Timer(); };
        h.cmExitClick = [this] { events << QStringLiteral("cmExit"); s.Fram2.Visible = false; };
        h.resetPrintLayout = [this] { events << QStringLiteral("resetPrint"); };
        h.cmtCancelClick = [this] { events << QStringLiteral("cmtCancel"); };
        h.mnPtrAddClick = [this] { events << QStringLiteral("addText"); };
        h.mnPtrAddPicClick = [this] { events << QStringLiteral("addPic"); };
        h.mnPtrDelClick = [this] { events << QStringLiteral("delPtr"); };
        h.lvBagetToolsClick = [this] { events << QStringLiteral("baget"); };
        h.buildThumbStrip = [this] { events << QStringLiteral("strip"); };
        h.drawPrintLayout = [this](int m) { events << QStringLiteral("layout:") + QString::number(m); };
        h.printMoveLeft = [this](int sh) { events << QStringLiteral("printLeft:") + QString::number(sh); };
        h.printMoveRight = [this](int sh) { events << QStringLiteral("printRight:") + QString::number(sh); };
        h.picMouseUp = [this](int b, int sh, double x, double y) {
            events << QStringLiteral("mouseUp:%1,%2,%3,%4").arg(b).arg(sh).arg(x).arg(y);
        };
        h.vs2Change = [this] { events << QStringLiteral("vs2:") + QString::number(s.vs2Value); };
        h.mnuHelp = [this] { events << QStringLiteral("help"); };
        h.setPrintSize15x10 = [this] { events << QStringLiteral("15x10"); };
    }
    void load(const QString &script)
    {
        const QString file = dir + QStringLiteral("/show.q7m");
        testsupport::writeFile(file, script.toUtf8());
        ASSERT_TRUE(LoadShowScript(s, file));
        s.mnuPS.Visible = true;
    }
    void key(int code, int shift = 0)
    {
        int k = code;
        c.pic_KeyDown(k, shift);
    }
    // A picture page on screen: a 3000 x 2000 picture at (1000, 1000) in the 6000 x 4500 box.
    void picturePage()
    {
        s.CurLine = QStringLiteral("\\Harbour.jpg");
        s.PicLeft = 1000;
        s.PicTop = 1000;
        s.PicWidth = 3000;
        s.PicHeight = 2000;
        s.PicBoxWidth = 6000;
        s.PicBoxHeight = 4500;
        r.canvas.resize(400, 300);
    }
};

struct ClockGuard {
    double now = 1000;
    ClockGuard()
    {
        SetMonotonicClock([this] { return now; });
    }
    ~ClockGuard() { SetMonotonicClock({}); }
};

} // namespace

// ---------------------------------------------------------------- window-free rules

TEST(KaraokeRules, StepsAndDelayLines)
{
    struct Case {
        const char *block;
        int t;
        bool shown;
        const char *caption;
        int lines;
        bool parsed;
        bool numeric;
        bool end;
        int ms;
    };
    const Case cases[] = {
        {"one\r\n$delay 5\r\ntwo\r\n", 1, true, "one\r\n", 1, true, true, false, 5000},
        {"one\r\n$DELAY 5\r\ntwo\r\n", 1, true, "one\r\n", 1, true, true, false, 5000},
        {"a\r\nb\r\n$Delay 150\r\n", 1, true, "a\r\nb\r\n", 2, true, true, false, 150},
        {"a\r\n$delay 0\r\n", 1, true, "a\r\n", 1, true, true, true, 0},
        {"a\r\n$delay 0.4\r\n", 1, true, "a\r\n", 1, true, true, true, 0},
        // Long delays are kept, not dropped.
        {"a\r\n$delay 70000\r\n", 1, true, "a\r\n", 1, true, true, false, 70000},
        {"a\r\n$delay 99\r\n", 1, true, "a\r\n", 1, true, true, false, 99000},
        // Last caption without a delay line is never shown.
        {"a\r\n$delay 1\r\nlast\r\n", 15, false, "", 0, false, false, false, 0},
        // No CR LF within 25 characters, no number.
        {"a\r\n$delay 5                          \r\n", 1, true, "a\r\n", 1, false, false, false, 0},
        {"a\r\n$delay soon\r\n", 1, true, "a\r\n", 1, true, false, false, 0},
        {"a\r\n$delay \r\n", 1, true, "a\r\n", 1, true, false, false, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.block);
        const fx::KaraokeStep r = fx::KaraokeStepAt(QString::fromUtf8(k.block), k.t);
        EXPECT_EQ(r.shown, k.shown);
        EXPECT_EQ(r.caption, QString::fromUtf8(k.caption));
        EXPECT_EQ(r.lineCount, k.lines);
        EXPECT_EQ(r.parsed, k.parsed);
        EXPECT_EQ(r.numeric, k.numeric);
        EXPECT_EQ(r.endMarker, k.end);
        EXPECT_EQ(r.intervalMs, k.ms);
    }
    const fx::KaraokeStep next = fx::KaraokeStepAt(QStringLiteral("one\r\n$delay 5\r\ntwo\r\n$delay 0\r\n"), 1);
    EXPECT_EQ(next.nextTag, 16); // "two" starts at 16
}

TEST(KaraokeRules, BackwardSearchAndTaps)
{
    const QString block = QStringLiteral("A\r\n$DELAY 1\r\nB\r\n$delay 2\r\nC\r\n$Delay 3\r\nD\r\n$delay 0\r\n");
    const int posB = block.indexOf(QLatin1Char('B')) + 1;
    const int posC = block.indexOf(QLatin1Char('C')) + 1;
    const int posD = int(block.indexOf(QStringLiteral("\nD\r"))) + 2;
    // Showing C (tag = start of D) goes back to B; showing B (tag C) goes back to A; showing A goes back to A.
    EXPECT_EQ(fx::KaraokeBackPosition(block, posD), posB);
    EXPECT_EQ(fx::KaraokeBackPosition(block, posC), 1);
    EXPECT_EQ(fx::KaraokeBackPosition(block, posB), 1);

    struct TapCase {
        double seconds;
        qint64 ms;
    };
    for (const TapCase &t : {TapCase{0.05, 100}, TapCase{0, 100}, TapCase{-3, 100}, TapCase{0.1, 100},
                             TapCase{2.5, 2500}, TapCase{90, 90000}}) {
        EXPECT_EQ(fx::TapMilliseconds(t.seconds), t.ms) << t.seconds;
    }

    // A tap while B is shown (tag at C) rewrites B's delay line and moves the tag by the change of length.
    const fx::KaraokeTap tap = fx::RecordKaraokeTap(block, posC, 1.234);
    EXPECT_EQ(tap.line, QStringLiteral("$DELAY 1234\r\n"));
    EXPECT_EQ(tap.block, QStringLiteral("A\r\n$DELAY 1\r\nB\r\n$DELAY 1234\r\nC\r\n$Delay 3\r\nD\r\n$delay 0\r\n"));
    EXPECT_EQ(tap.block.mid(tap.tag - 1, 1), QStringLiteral("C"));
    // A read-back of the short tap is milliseconds, never seconds.
    const fx::KaraokeTap quick = fx::RecordKaraokeTap(block, posB, 0.05);
    EXPECT_EQ(fx::KaraokeStepAt(quick.block, 1).intervalMs, 100);
}

TEST(KaraokeRules, HugeBlockStaysLinear)
{
    QString block;
    for (int i = 0; i < 20000; ++i)
        block += QStringLiteral("line %1 Привет 🎵\r\n$delay 150\r\n").arg(i);
    int t = 1, steps = 0;
    for (;;) {
        const fx::KaraokeStep k = fx::KaraokeStepAt(block, t);
        if (!k.parsed)
            break;
        t = k.nextTag;
        ++steps;
    }
    EXPECT_EQ(steps, 20000);
    // The back search from the end lands on a caption start.
    const int back = fx::KaraokeBackPosition(block, int(block.size()));
    EXPECT_TRUE(block.mid(back - 1, 5) == QStringLiteral("line "));
}

TEST(ScrollRules, EndsExactlyAtTheEdgeWithTheExtraTick)
{
    struct Case {
        int mode;
        double pos, inner, area, step;
        double newPos;
        bool moving, extra;
    };
    const Case cases[] = {
        // Move right: the picture goes left until its right edge meets the area's.
        {1, 0, 10000, 6000, 1000, -1000, true, false},
        {1, -3500, 10000, 6000, 1000, -4000, false, true},   // cut short by 500: one more interval
        {1, -3950, 10000, 6000, 1000, -4000, false, false},  // by 50: straight on
        // Move left: until the left edge is at 0.
        {2, -4000, 10000, 6000, 1000, -3000, true, false},
        {2, -500, 10000, 6000, 1000, 0, false, true},
        {2, -50, 10000, 6000, 1000, 0, false, false},
        // Move down on the vertical axis.
        {3, 0, 9000, 4500, 1000, -1000, true, false},
        {3, -4400, 9000, 4500, 1000, -4500, false, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 pos %2").arg(k.mode).arg(k.pos).toStdString());
        const fx::ScrollTick r = fx::ScrollRule(k.mode, k.pos, k.inner, k.area, k.step, 0, 1.0);
        EXPECT_EQ(r.pos, k.newPos);
        EXPECT_EQ(r.moving, k.moving);
        EXPECT_EQ(r.extraTick, k.extra);
        EXPECT_EQ(r.intervalMs, 1300);
    }
    // Move up uses half the screen height times the factor, every 3.5 s.
    const fx::ScrollTick up = fx::ScrollRule(4, -9000, 12000, 4500, 1000, 3000, 2.0);
    EXPECT_EQ(up.pos, -3000);
    EXPECT_TRUE(up.moving);
    EXPECT_EQ(up.intervalMs, 3500);
    const fx::ScrollTick upEnd = fx::ScrollRule(4, -1000, 12000, 4500, 1000, 3000, 1.0);
    EXPECT_EQ(upEnd.pos, 0);
    EXPECT_TRUE(upEnd.extraTick);
    // A speed factor scales the step.
    EXPECT_EQ(fx::ScrollRule(1, 0, 10000, 6000, 1000, 0, 0.5).pos, -500);
}

TEST(ZoomRules, MarginCentreAndGeometry)
{
    fx::ZoomGeometry g{1000, 1000, 3000, 2000, 2500, 2000};
    ASSERT_TRUE(fx::ApplyZoom(g, 2.0, 6000, 4500));
    EXPECT_EQ(g.w, 6000);
    EXPECT_EQ(g.h, 4000);
    EXPECT_EQ(g.zx, 3000);
    EXPECT_EQ(g.zy, 2000);
    EXPECT_EQ(g.left, 0);
    EXPECT_EQ(g.top, 250);

    struct Refused {
        double zx, zy;
    };
    // Closer than 150 twips to an edge, or no point at all.
    for (const Refused &k : {Refused{1100, 2000}, Refused{2500, 1150}, Refused{3900, 2000}, Refused{2500, 2900},
                             Refused{0, 0}}) {
        fx::ZoomGeometry r{1000, 1000, 3000, 2000, k.zx, k.zy};
        EXPECT_FALSE(fx::ApplyZoom(r, 1.1, 6000, 4500)) << k.zx << "," << k.zy;
        EXPECT_EQ(r.w, 3000);
    }
    // The box's centre is taken even off the picture.
    fx::ZoomGeometry centre{4000, 1000, 1000, 1000, 3000, 100};
    EXPECT_TRUE(fx::ApplyZoom(centre, 1.1, 6000, 4500));

    EXPECT_TRUE(fx::NearCentre(3100, 2300, 6000, 4500));
    EXPECT_FALSE(fx::NearCentre(4100, 2300, 6000, 4500));
    EXPECT_FALSE(fx::NearCentre(3000, 3100, 6000, 4500));
    // Nine steps of the animation.
    EXPECT_NEAR(std::pow(1.06, 9), 1.689, 0.001);
    EXPECT_NEAR(std::pow(0.943, 9), 0.59, 0.001);
}

TEST(GlassRules, PathThresholdSourceAndBox)
{
    QString path = QStringLiteral("0.5,0.25,0.1,");
    double zx = 0, zy = 0;
    ASSERT_TRUE(fx::TakeLupPoint(path, zx, zy, 1000, 500, 3000, 2000));
    EXPECT_EQ(zx, 2500);
    EXPECT_EQ(zy, 1000);
    EXPECT_EQ(path, QStringLiteral("0.1,"));
    // An odd count moves only ZoomX for the last number, then the path ends.
    EXPECT_FALSE(fx::TakeLupPoint(path, zx, zy, 1000, 500, 3000, 2000));
    EXPECT_EQ(zx, 1300);
    EXPECT_EQ(zy, 1000);
    EXPECT_FALSE(fx::TakeLupPoint(path, zx, zy, 1000, 500, 3000, 2000));

    double mx = 0, my = 0;
    EXPECT_TRUE(fx::GlassFollow(mx, my, 500, 0)); // moved more than 100: draws, 10 to the right
    EXPECT_EQ(mx, 510);
    EXPECT_FALSE(fx::GlassFollow(mx, my, 500, 0)); // at rest
    EXPECT_EQ(mx, 510);
    EXPECT_FALSE(fx::GlassFollow(mx, my, 540, 20)); // a small move: catch up on the next tick
    EXPECT_EQ(mx, 660);
    EXPECT_TRUE(fx::GlassFollow(mx, my, 540, 20));

    // On the picture: the full-size picture's square; off it: the page's.
    const fx::GlassSource in = fx::GlassSourceRect(true, 2500, 2000, 1000, 1000, 3000, 2000, 6000, 4000, 1500, 1.5);
    EXPECT_TRUE(in.inside);
    EXPECT_EQ(in.rect.center(), QPointF(3000, 2000));
    EXPECT_DOUBLE_EQ(in.rect.width(), 2000);
    const fx::GlassSource out = fx::GlassSourceRect(true, 200, 200, 1000, 1000, 3000, 2000, 6000, 4000, 1500, 1.5);
    EXPECT_FALSE(out.inside);
    EXPECT_EQ(out.rect, QRectF(-300, -300, 1000, 1000));
    EXPECT_FALSE(fx::GlassSourceRect(false, 2500, 2000, 1000, 1000, 3000, 2000, 6000, 4000, 1500, 1.5).inside);

    EXPECT_EQ(fx::PlaceMagnifier(6000, 2650, 1, 0), QRectF(50, 1600, 1000, 1000));
    EXPECT_EQ(fx::PlaceMagnifier(6000, 2650, 1, 500), QRectF(4800, 1450, 1000, 1000));
}

TEST(ParamRules, DialogDelay)
{
    struct Case {
        const char *text;
        int ms; // -1: nothing
    };
    for (const Case &k : {Case{"2", 2000}, Case{"10", 10000}, Case{"750", 750}, Case{"400", -1}, Case{"500", -1},
                          Case{"", -1}, Case{"abc", -1}, Case{"1e", -1}, Case{"0", -1}, Case{"99999999999", -1}}) {
        const std::optional<int> r = fx::DialogDelayMs(QString::fromUtf8(k.text));
        EXPECT_EQ(r.value_or(-1), k.ms) << k.text;
    }
}
