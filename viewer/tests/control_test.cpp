// Show control: karaoke, deferred codes, curtain, scroll, zoom and the glass on their timers tick by tick, the
// parameters dialog's apply order, the show buttons and the picture box's keys, headless with a recording renderer.
#include "platform/forms/Keys.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/forms/PictureBox.h"
#include "tests/support/TestHome.h"
#include "viewer/PlainRenderer.h"
#include "viewer/ViewerState.h"
#include "viewer/player/Effects.h"
#include "viewer/player/PageOptions.h"
#include "viewer/player/PictureMouse.h"
#include "viewer/player/ShowSave.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"
#include "viewer/player/StartUp.h"
#include "viewer/tests/RecordingRenderer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cstdio>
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

void threePages(Rig &g);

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

// ---------------------------------------------------------------- tmr1: karaoke and deferred codes

TEST(ShowControlKaraoke, StepsLayOutTheLabelAndTheEndMarkerStopsTheShow)
{
    modal::ScopedScript dialogs;
    Rig g;
    g.s.KarLineHeight = 300;
    g.s.KarBlock = QStringLiteral("one\r\ntwo\r\n$DELAY 5\r\nthree\r\n$delay 150\r\n$delay 0\r\n");
    g.s.tmr.setEnabled(true);
    g.s.tmr1.setTag(QStringLiteral("1"));
    g.s.tmr1.Tick();
    EXPECT_EQ(g.s.lblKara.Caption, QStringLiteral("one\r\ntwo\r\n"));
    EXPECT_EQ(g.s.KaraHeight, 600); // two line heights
    EXPECT_EQ(g.s.KaraTop, 4500 - 600 - 200);
    EXPECT_EQ(g.s.KaraLeft, 150);
    EXPECT_EQ(g.s.KaraWidth, 5600);
    EXPECT_EQ(g.s.tmr1.Interval(), 5000);
    EXPECT_TRUE(g.s.tmr1.Enabled());
    g.s.tmr1.Tick();
    EXPECT_EQ(g.s.lblKara.Caption, QStringLiteral("three\r\n"));
    EXPECT_EQ(g.s.tmr1.Interval(), 150);
    g.s.tmr1.Tick();
    // The end marker: the show stops advancing, nothing recorded so no message.
    EXPECT_FALSE(g.s.tmr.Enabled());
    EXPECT_FALSE(g.s.tmr1.Enabled());
    EXPECT_EQ(dialogs->count(QStringLiteral("MsgBox")), 0);
}

TEST(ShowControlKaraoke, BadDelayLinesEndQuietly)
{
    modal::ScopedScript dialogs;
    for (const QString &block : {QStringLiteral("a\r\n$delay 5 and a long tail of words\r\nb\r\n"),
                                 QStringLiteral("a\r\n$delay x\r\nb\r\n$delay 1\r\n"), QStringLiteral("no marker")}) {
        Rig g;
        g.s.KarBlock = block;
        g.s.tmr.setEnabled(true);
        g.s.tmr1.setTag(QStringLiteral("1"));
        g.s.tmr1.Tick();
        EXPECT_FALSE(g.s.tmr1.Enabled()) << block.toStdString();
        EXPECT_TRUE(g.s.tmr.Enabled()) << block.toStdString();
    }
    EXPECT_EQ(dialogs->count(QStringLiteral("MsgBox")), 0);
}

TEST(ShowControlKaraoke, RecordedTapsAreSavedAsTheNewDelays)
{
    modal::ScopedScript dialogs;
    ClockGuard clock;
    Rig g;
    g.load(lines({QStringLiteral("$PATH:\\"), QStringLiteral("$REM song"), QStringLiteral("$KAR{"),
                  QStringLiteral("first"), QStringLiteral("$delay 4"), QStringLiteral("second"),
                  QStringLiteral("$delay 4"), QStringLiteral("third"), QStringLiteral("$delay 4"),
                  QStringLiteral("$delay 0"), QStringLiteral("}")}));
    ASSERT_EQ(g.s.KarBlock.left(5), QStringLiteral("first"));
    // Recording mode as the interpreter enters it: the button shown, the tap clock started.
    g.s.cmdTmr.Visible = true;
    g.s.cmdTmr.Tag = QStringLiteral("1");
    clock.now = 86399.95; // across midnight: a monotonic clock does not wrap
    g.s.KarTapTime = MonotonicSeconds();
    g.s.tmr1.setTag(QStringLiteral("1"));
    g.s.tmr1.Tick();
    EXPECT_EQ(g.s.lblKara.Caption, QStringLiteral("first\r\n"));
    EXPECT_FALSE(g.s.tmr1.Enabled()); // taps advance the captions
    clock.now = 86400.25;
    g.c.cmdTmr_Click();
    EXPECT_EQ(g.s.lblKara.Caption, QStringLiteral("second\r\n"));
    clock.now += 0.05; // too short to write as is
    g.c.cmdTmr_Click();
    EXPECT_EQ(g.s.lblKara.Caption, QStringLiteral("third\r\n"));
    clock.now += 70; // long delays are kept
    g.c.cmdTmr_Click();
    EXPECT_FALSE(g.s.cmdTmr.Visible);
    EXPECT_EQ(g.s.cmdTmr.Tag, QStringLiteral("0"));
    EXPECT_EQ(dialogs->lastPrompt(), QStringLiteral("New Timer values applied to script."));
    EXPECT_EQ(g.s.KarBlock, QStringLiteral("first\r\n$DELAY 300\r\nsecond\r\n$DELAY 100\r\nthird\r\n$DELAY 70000\r\n"
                                           "$delay 0\r\n"));
    EXPECT_EQ(g.s.KarDelayLog, QStringLiteral("$DELAY 300\r\n$DELAY 100\r\n$DELAY 70000\r\n"));
    ASSERT_TRUE(SaveShowScript(g.s));
    const QString saved = QString::fromUtf8(testsupport::readFile(g.s.ShowFile));
    EXPECT_TRUE(saved.contains(QStringLiteral("$KAR{\r\nfirst\r\n$DELAY 300\r\nsecond\r\n$DELAY 100\r\n"))) << saved.toStdString();
    // Read back, each recorded delay paces its caption as recorded.
    EXPECT_EQ(fx::KaraokeStepAt(g.s.KarBlock, 1).intervalMs, 300);
    EXPECT_EQ(fx::KaraokeStepAt(g.s.KarBlock, fx::KaraokeStepAt(g.s.KarBlock, 1).nextTag).intervalMs, 100);
}

TEST(ShowControlTimer1, DeferredCodes)
{
    Rig g;
    int menuChanges = 0;
    g.c.host().menuBarChanged = [&] { ++menuChanges; };
    g.s.mnuAct.Visible = false;
    g.s.tmr1.setTag(QStringLiteral("-101"));
    g.s.tmr1.Tick();
    EXPECT_TRUE(g.s.mnuAct.Visible);
    EXPECT_TRUE(g.s.mnuPS.Visible);
    EXPECT_TRUE(g.s.mnFvr.Visible);
    g.s.tmr1.Tick();
    EXPECT_FALSE(g.s.mnuAct.Visible);
    EXPECT_FALSE(g.s.mnuAbout.Visible);
    EXPECT_EQ(menuChanges, 2);

    g.s.tmr1.setTag(QStringLiteral("333"));
    g.s.tmr1.Tick();
    EXPECT_EQ(g.s.tmr1.Tag(), QStringLiteral("1"));
    EXPECT_TRUE(g.events.contains(QStringLiteral("lastShow")));

    g.s.MenuList = QStringLiteral("a|1|2|3\r\n");
    g.s.vs2Max = 3;
    g.s.tmr1.setTag(QStringLiteral("-201"));
    g.s.tmr1.Tick();
    EXPECT_EQ(g.s.vs2Value, 1);
    EXPECT_EQ(g.s.tmr1.Tag(), QStringLiteral("0"));
    g.s.tmr1.setTag(QStringLiteral("-202"));
    g.s.tmr1.Tick();
    EXPECT_EQ(g.s.vs2Value, 0);

    g.s.tmr1.setTag(QStringLiteral("0"));
    g.s.tmr1.setEnabled(true);
    g.s.tmr1.Tick();
    EXPECT_FALSE(g.s.tmr1.Enabled());

    // The picture tool's glass code shows the glass again and leaves the timer off.
    g.s.tmr1.setTag(QStringLiteral("-105"));
    g.s.tmr1.setEnabled(true);
    g.s.tmr1.Tick();
    EXPECT_TRUE(g.s.mnuLupa1.Checked);
    EXPECT_TRUE(g.s.pic5.Visible);
    EXPECT_FALSE(g.s.tmr1.Enabled());

    // -102: the delayed Run button continues the show with the next page.
    threePages(g);
    g.s.MenuList.clear();
    g.s.tmr1.setTag(QStringLiteral("-102"));
    g.s.tmr1.Tick();
    EXPECT_EQ(g.s.tmr1.Tag(), QStringLiteral("0"));
    EXPECT_EQ(g.r.pages.size(), 1);
    EXPECT_TRUE(g.s.tmr.Enabled());
}

// ---------------------------------------------------------------- tmr2: curtain, scroll, zoom

TEST(ShowControlTimer2, CurtainOpensAndOnlyThenTheShowRuns)
{
    Rig g;
    g.r.canvas.resize(400, 300); // 6000 twips
    g.s.pic2.Visible = g.s.pic3.Visible = true;
    g.s.Pic2Left = 0;
    g.s.Pic3Left = 3000;
    g.s.tmr2.setTag(QStringLiteral("6")); // whatever the tag says
    g.s.tmr2.setEnabled(true);
    int ticks = 0;
    while (g.s.pic3.Visible && ticks < 1000) {
        g.s.tmr2.Tick();
        ++ticks;
        if (g.s.pic3.Visible)
            EXPECT_FALSE(g.s.tmr.Enabled());
    }
    EXPECT_EQ(g.s.tmr2.Interval(), 50);
    EXPECT_EQ(ticks, 54); // 3000 twips in steps of 6000 / 110 = 55, at least 50
    EXPECT_FALSE(g.s.pic2.Visible);
    EXPECT_FALSE(g.s.tmr2.Enabled());
    EXPECT_TRUE(g.s.tmr.Enabled());
    EXPECT_EQ(g.s.tmr2.Tag(), QStringLiteral("6"));
}

TEST(ShowControlTimer2, ScrollRestsOneMoreIntervalThenHandsBack)
{
    Rig g;
    g.picturePage();
    g.s.PicLeft = 0;
    g.s.PicWidth = 10500;
    g.s.ScrollStep = 1000;
    g.s.ScrollFlag = true;
    g.s.ShowScript = QStringLiteral("\\a.jpg\r\n\\b.jpg\r\n");
    g.s.ScriptPos = 9;
    g.s.tmr2.setTag(QStringLiteral("1"));
    g.s.tmr2.setEnabled(true);
    QList<double> lefts;
    for (int i = 0; i < 20 && g.s.tmr2.Enabled(); ++i) {
        g.s.tmr2.Tick();
        lefts << g.s.PicLeft;
        EXPECT_FALSE(g.s.EffectBusy);
    }
    EXPECT_EQ(lefts, (QList<double>{-1000, -2000, -3000, -4000, -4500, -4500}));
    EXPECT_EQ(g.s.tmr2.Interval(), 1300);
    EXPECT_TRUE(g.s.tmr.Enabled()); // ScrollFinished restarted the show
    EXPECT_EQ(g.s.ScrollFactor, 1.0);
    EXPECT_EQ(g.r.calls.count(QStringLiteral("QuickRedraw")), 6);
}

TEST(ShowControlTimer2, ZoomAnimationComputesEveryStepButDrawsTwice)
{
    Rig g;
    g.picturePage();
    g.s.ImgPicture = QImage(30, 20, QImage::Format_RGB32);
    g.s.ImgPicture.fill(Qt::red);
    g.s.ZoomX = 3100; // within a sixth of the window around the centre: zooms around the centre
    g.s.ZoomY = 2200;
    g.c.mnuAutoZoom_Click();
    EXPECT_EQ(g.s.ZoomX, 0);
    EXPECT_FALSE(g.r.canvas.AutoRedraw());
    EXPECT_EQ(g.s.tmr2.Tag(), QStringLiteral("6"));
    int ticks = 0;
    while (g.s.tmr2.Enabled() && ticks < 50) {
        g.s.tmr2.Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(g.s.tmr2.Tag(), QStringLiteral("15"));
    EXPECT_NEAR(g.s.PicWidth, 3000 * std::pow(1.06, 9), 0.01);
    EXPECT_NEAR(g.s.PointerZoom, std::pow(1.06, 9), 1e-6);
    EXPECT_TRUE(g.r.canvas.AutoRedraw());
    EXPECT_EQ(g.r.calls.count(QStringLiteral("PaintBaget")), 1); // step 14 only
    // The zoom point, the box's centre, stays there: the picture's point 2000 twips from its left.
    EXPECT_NEAR(g.s.PicLeft + 2000 * std::pow(1.06, 9), 3000, 0.01);
    EXPECT_EQ(g.r.canvas.Point(3000, 2250), forms::RGB(255, 0, 0));

    // The zoom-out form of the line shrinks.
    Rig out;
    out.picturePage();
    out.s.CurLine = QStringLiteral("$ZOOM -0,0.5,0.5");
    out.c.mnuAutoZoom_Click();
    for (int i = 0; i < 10; ++i)
        out.s.tmr2.Tick();
    EXPECT_NEAR(out.s.PicWidth, 3000 * std::pow(0.943, 9), 0.01);
}

TEST(ShowControlTimer2, ZoomAtAPointNearTheEdgeDoesNothing)
{
    Rig g;
    g.picturePage();
    g.s.ZoomX = 1100;
    g.s.ZoomY = 2000;
    g.c.mnuZoom_Click();
    EXPECT_EQ(g.s.PicWidth, 3000);
    EXPECT_EQ(g.s.RefPicW, 3000); // the reference rectangle is stored first
    g.s.ZoomX = 2500;
    g.c.mnuZoom_Click();
    EXPECT_NEAR(g.s.PicWidth, 3630, 0.01);
    EXPECT_EQ(g.s.MagX, 1000);
}

// ---------------------------------------------------------------- the zooming glass

TEST(ShowControlGlass, DrawsTheFullSizePictureWithoutCopyingItAndItsFrame)
{
    Rig g;
    g.picturePage();
    // A 30,000-pixel wide picture: left half red, right half blue.
    g.s.ImgPicture = QImage(30000, 40, QImage::Format_RGB32);
    g.s.ImgPicture.fill(Qt::red);
    for (int y = 0; y < 40; ++y)
        std::fill_n(reinterpret_cast<QRgb *>(g.s.ImgPicture.scanLine(y)) + 15000, 15000, qRgb(0, 0, 255));
    g.s.ZoomX = 3500; // on the right half of the drawn picture
    g.s.ZoomY = 2000;
    g.c.ToggleGlass();
    EXPECT_TRUE(g.s.pic5.Visible);
    EXPECT_EQ(g.s.tmr1.Tag(), QStringLiteral("-100"));
    g.s.tmr1.Tick();
    const QImage &glass = g.c.Glass();
    ASSERT_FALSE(glass.isNull());
    EXPECT_EQ(glass.width(), forms::TwipsToPixels(g.s.Pic5Width));
    EXPECT_EQ(glass.pixel(glass.width() / 2, glass.height() / 2), qRgb(0, 0, 255));
    EXPECT_EQ(glass.pixel(0, 0), qRgb(214, 172, 99));
    EXPECT_TRUE(g.s.tmr1.Enabled());
    // Moved less than 100 twips: no redraw now.
    const double magX = g.s.MagX;
    g.s.ZoomX += 20;
    g.s.tmr1.Tick();
    EXPECT_EQ(g.s.MagX, g.s.ZoomX + 120);
    EXPECT_NE(g.s.MagX, magX);
    // Hiding the glass stops its timer at the next tick.
    g.s.pic5.Visible = false;
    g.s.tmr1.Tick();
    EXPECT_EQ(g.s.tmr1.Tag(), QStringLiteral("0"));
    EXPECT_FALSE(g.s.tmr1.Enabled());
}

TEST(ShowControlGlass, PathWalksItsPointsThenResumesTheShow)
{
    Rig g;
    g.picturePage();
    g.s.ShowScript = QStringLiteral("\\a.jpg\r\n\\b.jpg\r\n");
    g.s.ScriptPos = int(g.s.ShowScript.size()) + 1;
    g.c.ToggleGlass();
    g.s.LupPoints = QStringLiteral("0.25,0.5,0.75,");
    g.s.tmr1.setTag(QStringLiteral("-103"));
    g.s.tmr1.Tick();
    EXPECT_EQ(g.s.ZoomX, 1750);
    EXPECT_EQ(g.s.ZoomY, 2000);
    EXPECT_EQ(g.s.tmr1.Interval(), 2500);
    EXPECT_TRUE(g.s.tmr1.Enabled());
    EXPECT_FALSE(g.s.tmr.Enabled());
    g.s.tmr1.Tick(); // odd count: only ZoomX moves, then the path ends
    EXPECT_EQ(g.s.ZoomX, 3250);
    EXPECT_EQ(g.s.ZoomY, 2000);
    EXPECT_FALSE(g.s.mnuLupa1.Checked);
    EXPECT_EQ(g.s.tmr1.Tag(), QStringLiteral("0"));
    EXPECT_FALSE(g.s.pic5.Visible);
}

// ---------------------------------------------------------------- keys

namespace {
// A show of three pictures drawn by the recording renderer.
void threePages(Rig &g)
{
    for (const char *name : {"a.png", "b.png", "c.png"}) {
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::green);
        img.save(g.dir + QLatin1Char('/') + QLatin1String(name), "PNG");
    }
    g.load(lines({QStringLiteral("$PATH:\\"), QStringLiteral("\\a.png"), QStringLiteral("\\b.png"),
                  QStringLiteral("\\c.png")}));
    g.s.mnuDesign.Checked = false; // a script with "$PATH:" opens in design mode
}
} // namespace

TEST(ShowControlKeys, ModesTakeKeysInTheirOrder)
{
    using namespace forms;
    {   // Pointer editor: a picture pointer is moved, a text pointer ignores keys.
        Rig g;
        QList<int> moved;
        g.c.host().movePointerByKey = [&](int &k, int) { moved << k; };
        g.s.freeText.Visible = true;
        g.s.chtBold.Enabled = false;
        g.s.tmr.setEnabled(true);
        g.key(vbKeyLeft);
        g.s.chtBold.Enabled = true;
        g.key(vbKeyRight);
        EXPECT_EQ(moved, QList<int>{vbKeyLeft});
        EXPECT_TRUE(g.s.tmr.Enabled());
    }
    {   // A picture fading in: every key is ignored.
        Rig g;
        g.s.BagetDrawing = true;
        g.s.tmr.setEnabled(true);
        g.key(vbKeySpace);
        g.c.pic_KeyPress(vbKeyEscape);
        EXPECT_TRUE(g.s.tmr.Enabled());
        EXPECT_TRUE(g.events.isEmpty());
    }
    {   // Menu page: only Up and Down, Up stops at 0.
        Rig g;
        g.s.MenuList = QStringLiteral("x|1|2|3\r\n");
        g.s.vs2Max = 1;
        g.s.tmr.setEnabled(true);
        g.key(vbKeyUp);
        g.key(vbKeyDown);
        g.key(vbKeyDown); // beyond the maximum: refused, nothing else breaks
        g.key(vbKeyLeft);
        EXPECT_EQ(g.s.vs2Value, 1);
        EXPECT_EQ(g.events, QStringList{QStringLiteral("vs2:1")});
        EXPECT_TRUE(g.s.tmr.Enabled());
    }
    {   // Karaoke: Left and Right step the text with any modifier; the buttons' 1000 still turn pages.
        Rig g;
        threePages(g);
        g.s.KarBlock = QStringLiteral("A\r\n$delay 1\r\nB\r\n$delay 1\r\nC\r\n$delay 1\r\n");
        g.s.tmr1.setTag(QStringLiteral("1"));
        g.s.tmr1.Tick();
        g.key(vbKeyRight, 2);
        EXPECT_EQ(g.s.lblKara.Caption, QStringLiteral("B\r\n"));
        g.key(vbKeyRight, 4);
        EXPECT_EQ(g.s.lblKara.Caption, QStringLiteral("C\r\n"));
        g.key(vbKeyLeft, 0);
        EXPECT_EQ(g.s.lblKara.Caption, QStringLiteral("B\r\n"));
        EXPECT_TRUE(g.r.pages.isEmpty());
        g.key(vbKeyRight, 1000);
        EXPECT_EQ(g.r.pages.size(), 1);
    }
    {   // Magnifier: keys steer the glass and leave the show running; Esc and Ctrl do nothing.
        Rig g;
        g.picturePage();
        g.c.ToggleGlass();
        g.s.tmr.setEnabled(true);
        const double zoom = g.s.MagnifierZoom, x = g.s.ZoomX;
        g.key(vbKeyAdd);
        EXPECT_NEAR(g.s.MagnifierZoom, zoom * 1.1, 1e-9);
        g.key(vbKeyRight);
        EXPECT_EQ(g.s.ZoomX, x + 30);
        EXPECT_EQ(g.s.MagX, g.s.ZoomX + 10); // the glass redrew at once
        g.key(vbKeyEscape);
        g.key(vbKeyControl);
        const double side = g.s.Pic5Width;
        g.key(vbKeyMinus, 1);
        EXPECT_LT(g.s.Pic5Width, side);
        EXPECT_TRUE(g.s.tmr.Enabled());
        EXPECT_TRUE(g.s.pic5.Visible);
        g.key(vbKeyF7); // any other key pauses, which closes the glass
        EXPECT_FALSE(g.s.pic5.Visible);
        EXPECT_FALSE(g.s.tmr.Enabled());
    }
}

TEST(ShowControlKeys, WholeModifierValuesAndPlainKeys)
{
    using namespace forms;
    Rig g;
    threePages(g);
    g.p.tmr_Timer();
    ASSERT_EQ(g.r.pages.size(), 1);
    // Ctrl alone pauses a running show.
    g.s.tmr.setEnabled(true);
    g.key(vbKeyControl, 2);
    EXPECT_FALSE(g.s.tmr.Enabled());
    // Ctrl+Shift+Right is no page key: it opens the decoration panel.
    g.key(vbKeyRight, 3);
    EXPECT_EQ(g.r.pages.size(), 1);
    EXPECT_EQ(g.events.count(QStringLiteral("baget")), 1);
    // Ctrl+Right turns the page and holds the show with the tag 32.
    g.key(vbKeyRight, 2);
    EXPECT_EQ(g.r.pages.size(), 2);
    EXPECT_EQ(g.s.tmr.Tag(), QStringLiteral("32"));
    EXPECT_FALSE(g.s.tmr.Enabled());
    // L or Z alone does nothing; with Ctrl the glass opens.
    g.key(vbKeyL);
    g.key(vbKeyZ);
    EXPECT_FALSE(g.s.pic5.Visible);
    g.key(vbKeyZ, 2);
    EXPECT_TRUE(g.s.pic5.Visible);
    // Delete outside design mode and the print tool does nothing; in design mode it deletes at the selection.
    g.key(vbKeyDelete);
    EXPECT_EQ(g.events.count(QStringLiteral("delPtr")), 0);
    g.s.mnuDesign.Checked = true;
    g.s.Shape1Left = 700;
    g.s.Shape1Top = 800;
    g.key(vbKeyDelete);
    EXPECT_EQ(g.events.count(QStringLiteral("delPtr")), 1);
    EXPECT_EQ(g.s.ZoomX, 700);
    g.s.mnuDesign.Checked = false;
    // F1: help; Ctrl+F1: the 15 x 10 preset without paper, nothing with the print tool open.
    g.key(vbKeyF1, 1);
    EXPECT_EQ(g.events.count(QStringLiteral("help")), 1);
    g.key(vbKeyF1, 2);
    EXPECT_EQ(g.events.count(QStringLiteral("15x10")), 1);
    g.s.Fram2.Visible = true;
    g.key(vbKeyF1, 2);
    EXPECT_EQ(g.events.count(QStringLiteral("15x10")), 1);
    g.s.Fram2.Visible = false;
    // End without a "$SET " line does nothing; Home restarts.
    const int pos = g.s.ScriptPos;
    g.key(vbKeyEnd);
    EXPECT_EQ(g.s.ScriptPos, pos);
    g.key(vbKeyHome);
    EXPECT_EQ(g.events.count(QStringLiteral("lastShow")), 1);
}

TEST(ShowControlKeys, SpaceHoldsThenSteps)
{
    using namespace forms;
    Rig g;
    threePages(g);
    g.p.tmr_Timer();
    ASSERT_TRUE(g.s.tmr.Enabled());
    g.key(vbKeySpace);
    g.c.pic_KeyPress(vbKeySpace);
    EXPECT_FALSE(g.s.tmr.Enabled());
    EXPECT_EQ(g.s.tmr.Tag(), QStringLiteral("32"));
    EXPECT_EQ(g.r.pages.size(), 1);
    g.key(vbKeySpace);
    g.c.pic_KeyPress(vbKeySpace);
    EXPECT_EQ(g.r.pages.size(), 2);
    EXPECT_FALSE(g.s.tmr.Enabled());
    EXPECT_EQ(g.s.tmr.Tag(), QStringLiteral("32"));
    // Enter lets it run again.
    g.c.pic_KeyPress(vbKeyReturn);
    EXPECT_EQ(g.r.pages.size(), 3);
    EXPECT_TRUE(g.s.tmr.Enabled());
    // Space with a modifier lists all pictures.
    for (int shift : {1, 2, 4}) {
        int k = vbKeySpace;
        g.c.pic_KeyDown(k, shift);
        EXPECT_EQ(k, 0);
    }
    EXPECT_EQ(g.events.count(QStringLiteral("strip")), 3);
}

TEST(ShowControlKeys, PanStepsAndThePrintTool)
{
    using namespace forms;
    Rig g;
    g.picturePage();
    g.key(vbKeyLeft);
    EXPECT_EQ(g.s.PicLeft, 1300); // a twentieth of the box
    g.key(vbKeyLeft, 1);
    EXPECT_EQ(g.s.PicLeft, 1315); // Shift: a twentieth of that
    g.key(vbKeyUp);
    EXPECT_EQ(g.s.PicTop, 1300);
    g.key(vbKeyDown);
    EXPECT_EQ(g.s.PicTop, 1000);
    g.key(vbKeyAdd);
    EXPECT_NEAR(g.s.PicWidth, 3300, 1e-6);
    g.key(vbKeyMinus);
    EXPECT_NEAR(g.s.PicWidth, 3000, 1e-6);
    EXPECT_EQ(g.r.calls.count(QStringLiteral("QuickRedraw")), 4);
    // Print tool: arrows move the print picture; the buttons' 1000 turn the page and reset the layout.
    g.s.Fram2.Visible = true;
    g.s.PrintOffsetX = 90;
    g.key(vbKeyLeft);
    g.key(vbKeyLeft, 2);
    g.key(vbKeyRight, 1);
    EXPECT_EQ(g.events, (QStringList{QStringLiteral("printLeft:0"), QStringLiteral("printLeft:2"),
                                      QStringLiteral("printRight:1")}));
    EXPECT_EQ(g.s.PrintOffsetX, 0);
    EXPECT_EQ(g.s.cmDown.Caption, QStringLiteral("00"));
    g.events.clear();
    g.c.cmdNext_Click();
    EXPECT_TRUE(g.events.contains(QStringLiteral("resetPrint")));
}

TEST(ShowControlKeyPress, CharactersInTheirOrder)
{
    using namespace forms;
    {   // Any character closes an open panel and does nothing else.
        Rig g;
        g.s.frMenu.Visible = true;
        g.c.pic_KeyPress(vbKeyEscape);
        EXPECT_FALSE(g.s.frMenu.Visible);
        EXPECT_TRUE(g.events.isEmpty());
    }
    {   // Esc: the print tool, then the pointer editor, then the glass, and only then the close path and the end.
        Rig g;
        g.s.Fram2.Visible = true;
        g.s.freeText.Visible = true;
        g.c.pic_KeyPress(vbKeyEscape);
        EXPECT_EQ(g.events, QStringList{QStringLiteral("cmExit")});
        g.c.pic_KeyPress(vbKeyEscape);
        g.s.freeText.Visible = false;
        g.picturePage();
        g.c.ToggleGlass();
        g.s.tmr1.setTag(QStringLiteral("-103")); // a glass walking a path closes too
        g.c.pic_KeyPress(vbKeyEscape);
        EXPECT_FALSE(g.s.pic5.Visible);
        EXPECT_EQ(g.events, (QStringList{QStringLiteral("cmExit"), QStringLiteral("cmtCancel")}));
        g.c.pic_KeyPress(vbKeyEscape);
        EXPECT_EQ(g.events.mid(2), (QStringList{QStringLiteral("queryUnload"), QStringLiteral("end")}));
    }
    {   // Enter on a menu page is the release at (2000, 800); at the end of the script it does nothing.
        Rig g;
        g.s.MenuList = QStringLiteral("t|1|2|3\r\n");
        g.c.pic_KeyPress(vbKeyReturn);
        EXPECT_EQ(g.events, QStringList{QStringLiteral("mouseUp:1,0,2000,800")});
        g.s.MenuList.clear();
        g.s.ShowScript = QStringLiteral("\\a.png\r\n");
        g.s.ScriptPos = 9;
        g.c.pic_KeyPress(vbKeyReturn);
        EXPECT_TRUE(g.r.pages.isEmpty());
        EXPECT_FALSE(g.s.tmr.Enabled());
    }
    {   // Digits set the delay and continue 200 ms later; 0 does nothing; in design mode nothing either.
        Rig g;
        threePages(g);
        g.c.pic_KeyPress('0');
        EXPECT_EQ(g.s.tmr1.Tag(), QStringLiteral("1"));
        g.c.pic_KeyPress('7');
        EXPECT_EQ(g.s.ShowInterval, 7000);
        EXPECT_EQ(g.s.tmr.Interval(), 7000);
        EXPECT_EQ(g.s.tmr1.Tag(), QStringLiteral("-102"));
        EXPECT_EQ(g.s.tmr1.Interval(), 200);
        EXPECT_TRUE(g.s.tmr1.Enabled());
        g.s.tmr1.Tick();
        EXPECT_EQ(g.r.pages.size(), 1);
        EXPECT_TRUE(g.s.tmr.Enabled());
        EXPECT_EQ(g.s.tmr.Interval(), 7000);
        g.s.mnuDesign.Checked = true;
        g.c.pic_KeyPress('5');
        EXPECT_EQ(g.s.ShowInterval, 7000);
    }
    {   // Letters add pointers in design mode and with the print tool.
        Rig g;
        g.s.mnuDesign.Checked = true;
        for (int ch : {int('P'), int('i'), int('x'), int('_'), int('5'), int('@')})
            g.c.pic_KeyPress(ch);
        g.s.mnuDesign.Checked = false;
        g.s.Fram2.Visible = true;
        g.c.pic_KeyPress('P');
        EXPECT_EQ(g.events, (QStringList{QStringLiteral("addPic"), QStringLiteral("addPic"), QStringLiteral("addText"),
                                          QStringLiteral("addText")}));
    }
    {   // Space while the strip is shown or without a show does nothing.
        Rig g;
        threePages(g);
        g.s.pic1.Visible = true;
        g.c.pic_KeyPress(vbKeySpace);
        g.s.pic1.Visible = false;
        g.s.mnuPS.Visible = false;
        g.c.pic_KeyPress(vbKeySpace);
        EXPECT_TRUE(g.r.pages.isEmpty());
    }
}

TEST(ShowControlKeyPress, SpaceContinueStopsAfterOnePassThroughALoopingScript)
{
    Rig g;
    threePages(g);
    // Every page keeps the show stopped (a stepped drawing), and the karaoke loops the script back.
    g.r.onDraw = [&](QString &) {
        g.s.tmr2.setTag(QStringLiteral("5"));
        g.s.tmr2.setEnabled(true);
    };
    g.s.KarBlock = QStringLiteral("la\r\n");
    g.s.KarStartPos = int(g.s.ShowScript.indexOf(QStringLiteral("\\a.png"))) + 1;
    ASSERT_GT(g.s.KarStartPos, 1);
    g.c.pic_KeyPress(forms::vbKeySpace);
    EXPECT_GE(g.r.pages.size(), 3);
    EXPECT_LE(g.r.pages.size(), 5);
}

// ---------------------------------------------------------------- buttons

TEST(ShowControlButtons, NavigationAndPointerPanel)
{
    {   // The pointer editor open: the navigation buttons do nothing.
        Rig g;
        threePages(g);
        g.s.freeText.Visible = true;
        g.c.cmdNext_Click();
        g.c.cmdPrev_Click();
        g.c.cmdFirst_Click();
        EXPECT_TRUE(g.r.pages.isEmpty());
        EXPECT_TRUE(g.events.isEmpty());
    }
    {   // Next on a page whose pointers come one by one reveals the pointer, not the page.
        Rig g;
        threePages(g);
        g.p.tmr_Timer();
        g.s.PendingRefBlock = QStringLiteral("{ptr}");
        g.c.cmdNext_Click();
        EXPECT_EQ(g.r.pages.size(), 1);
        EXPECT_TRUE(g.r.calls.contains(QStringLiteral("ShowPointers:{ptr}")));
        g.c.cmdNext_Click();
        EXPECT_EQ(g.r.pages.size(), 2);
        EXPECT_EQ(g.s.lblBgrColor.Caption, QStringLiteral(" Background Color..."));
        g.s.RefBlock = QStringLiteral("x");
        g.s.HrefTarget = QStringLiteral("y");
        g.s.XRate = 2;
        g.c.cmdPrev_Click();
        EXPECT_EQ(g.r.pages.size(), 3);
        EXPECT_EQ(g.r.pages.last(), g.r.pages.first());
        EXPECT_EQ(g.s.XRate, 0);
    }
    {   // Start from the beginning inside the print tool leaves it, restarts and resets the layout.
        Rig g;
        threePages(g);
        g.s.Fram2.Visible = true;
        g.s.tmr.setInterval(9000);
        g.c.cmdFirst_Click();
        EXPECT_EQ(g.events, (QStringList{QStringLiteral("cmExit"), QStringLiteral("lastShow"),
                                          QStringLiteral("resetPrint")}));
    }
    {   // List all pictures while the strip is shown only hides the panels.
        Rig g;
        g.s.pic1.Visible = true;
        g.s.FrameTools.Visible = true;
        g.c.cmdAllPict_Click();
        EXPECT_FALSE(g.s.FrameTools.Visible);
        EXPECT_TRUE(g.events.isEmpty());
    }
    {   // PrintMoveDown: 40, 20 with Shift, only a redraw right after a reset.
        Rig g;
        g.c.PrintMoveDown(0);
        g.c.PrintMoveDown(1);
        EXPECT_EQ(g.s.PrintOffsetY, 60);
        g.s.cmDown.Caption = QStringLiteral("00");
        g.c.cmDown_Click();
        EXPECT_EQ(g.s.PrintOffsetY, 60);
        EXPECT_EQ(g.events, (QStringList{QStringLiteral("layout:0"), QStringLiteral("layout:0"),
                                          QStringLiteral("layout:2")}));
    }
    {   // Pointer panel: colour, font, picture file and the picture in a second viewer.
        Rig g;
        int rebuilt = 0;
        QStringList viewerArgs;
        auto &h = g.c.host();
        h.makePointerLine = [&](bool) { ++rebuilt; };
        h.getColor = [] { return -1; };
        g.c.cmdbCol_Click();
        h.getColor = [] { return 255; };
        g.c.cmdbCol_Click();
        EXPECT_EQ(g.s.tbCol.Caption, QStringLiteral("255"));
        g.s.tSize.Tag = QStringLiteral("Arial");
        h.chooseFont = [](const QString &, const QString &) { return QStringLiteral("Arial"); };
        g.c.cmdFile_Click();
        h.chooseFont = [](const QString &, const QString &) { return QStringLiteral("Serif"); };
        g.c.cmdFile_Click();
        EXPECT_EQ(g.s.tSize.Tag, QStringLiteral("Serif"));
        g.s.ShowFolder = QStringLiteral("/shows/Mine");
        h.getFileName = [](const QString &) { return QStringLiteral("/SHOWS/mine\\pics\\x.jpg"); };
        g.c.cmdOp1_Click();
        EXPECT_EQ(g.s.txFree.Caption, QStringLiteral("\\pics\\x.jpg"));
        EXPECT_EQ(rebuilt, 3);
        h.startViewer = [&](const QStringList &a, int) { viewerArgs = a; };
        g.s.chtBold.Enabled = false;
        g.s.txFree.Caption = QStringLiteral("/p/my pic; rm -rf.jpg (1|2|3)");
        g.c.cmdGtf_Click();
        EXPECT_EQ(viewerArgs, (QStringList{QStringLiteral("/p/my pic; rm -rf.jpg"), QStringLiteral("/pic")}));
    }
}

// ---------------------------------------------------------------- parameters dialog

TEST(ShowControlParams, ApplyOrderCancelAndScreenSaver)
{
    Rig g;
    QString shownParams;
    ParamValues answer;
    bool ok = false;
    int dialogs = 0;
    g.c.host().paramsDialog = [&](const QString &, const QString &params, ParamValues &out) {
        ++dialogs;
        shownParams = params;
        out = answer;
        return ok;
    };
    g.s.tmr.setInterval(4400);
    g.s.mnuFade.Checked = true;
    g.s.mnuFade.Tag = QStringLiteral("3");
    g.c.cmdParam_Click();
    EXPECT_EQ(shownParams, QStringLiteral("1|1|3|0|4|"));
    // Cancel changes nothing, not even the override.
    EXPECT_FALSE(g.s.ParamsOverride);
    EXPECT_EQ(g.s.tmr.Interval(), 4400);

    ok = true;
    answer = ParamValues{0, 0, 0, 0, QStringLiteral("2")};
    g.c.EditShowParameters(QString());
    EXPECT_TRUE(g.s.ParamsOverride);
    EXPECT_EQ(g.s.ShowComments, 0);
    EXPECT_TRUE(g.s.mnuOnOf.Checked);
    EXPECT_EQ(g.s.ShowInterval, 2000);
    EXPECT_TRUE(g.s.mnuMovie.Checked);
    EXPECT_FALSE(g.s.mnuFade.Checked);
    EXPECT_FALSE(g.s.mnuRSR.Checked); // "(None)": the click turned the show-wide background off
    EXPECT_EQ(g.s.BackSpec, g.s.DefBackSpec);

    // A delay that is no number, or 500 ms and less, is passed over; the rest still applies.
    g.picturePage();
    answer = ParamValues{1, 1, 2, 7, QStringLiteral("abc")};
    g.c.EditShowParameters(QString());
    EXPECT_EQ(g.s.ShowInterval, 2000);
    EXPECT_FALSE(g.s.mnuMovie.Checked);
    EXPECT_EQ(g.s.mnuFade.Tag, QStringLiteral("2"));
    EXPECT_TRUE(g.s.mnuRSR.Checked);
    EXPECT_EQ(g.s.mnuRSR.Tag, QStringLiteral("7"));
    EXPECT_EQ(g.s.BackSpec, GetBackgroundSpec(g.s, 7));
    EXPECT_TRUE(g.r.calls.contains(QStringLiteral("RedrawPage")));
    answer.txtDelay = QStringLiteral("400");
    g.c.EditShowParameters(QString());
    EXPECT_EQ(g.s.ShowInterval, 2000);
    answer.txtDelay = QStringLiteral("750");
    g.c.EditShowParameters(QString());
    EXPECT_EQ(g.s.ShowInterval, 750);

    g.s.ScreenSaverMode = true;
    const int before = dialogs;
    g.c.cmdParam_Click();
    EXPECT_EQ(dialogs, before);
}

TEST(ShowControlTimer2, SteppedDrawingIsTheRenderers)
{
    Rig g;
    QStringList steps;
    g.r.onDraw = [&](QString &o) { steps << QString::number(o.isEmpty() ? -1 : o.at(0).unicode()); };
    g.s.tmr2.setTag(QStringLiteral("5"));
    g.s.tmr2.setEnabled(true);
    g.s.tmr2.Tick();
    g.s.tmr2.Tick();
    EXPECT_EQ(steps, (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_TRUE(g.s.tmr2.Enabled()); // the renderer ends the mode itself
    // A tick while the previous one still draws does nothing.
    g.s.EffectBusy = true;
    g.s.tmr2.Tick();
    EXPECT_EQ(steps.size(), 2);
}

// Times a zoom step, a scroll step and a glass repaint on a 24-megapixel picture beside one QPainter::drawImage
// of the same rectangle; prints the figures for the README and checks what each drew.
TEST(ShowControlBenchmark, TwentyFourMegapixelPicture)
{
    ViewerState s;
    forms::PictureBox pic;
    pic.resize(1280, 800);
    PlainRenderer plain(s, pic);
    ShowPlayer player(s, plain);
    ShowControl c(s, player, plain);
    s.ImgPicture = QImage(6000, 4000, QImage::Format_RGB32);
    s.ImgPicture.fill(Qt::darkGreen);
    {
        QPainter p(&s.ImgPicture);
        p.fillRect(3000, 0, 3000, 4000, Qt::yellow);
    }
    s.CurLine = QStringLiteral("\\big.jpg");
    s.PicWidth = 6000 * 15;
    s.PicHeight = 4000 * 15;
    s.PicLeft = -(s.PicWidth - pic.ScaleWidth()) / 2;
    s.PicTop = -(s.PicHeight - pic.ScaleHeight()) / 2;
    plain.ArrangePicBox(false);
    pic.setAutoRedraw(true);

    QElapsedTimer t;
    t.start();
    s.ZoomX = pic.ScaleWidth() / 2;
    s.ZoomY = pic.ScaleHeight() / 2;
    c.ZoomPicture(1.1);
    const qint64 zoomMs = t.restart();
    EXPECT_EQ(pic.Point(pic.ScaleWidth() / 2 + 300, 3000), forms::FromQColor(Qt::yellow));

    s.tmr2.setTag(QStringLiteral("1"));
    s.ScrollStep = 3000;
    s.tmr2.setEnabled(true);
    const double left = s.PicLeft;
    t.restart();
    s.tmr2.Tick();
    const qint64 scrollMs = t.restart();
    EXPECT_TRUE(s.tmr2.Enabled()); // still moving: the picture is far wider than the box
    EXPECT_EQ(s.PicLeft, std::round(left) - 3000);

    s.Pic5Width = 4000;
    s.pic5.Visible = true;
    s.ZoomX = pic.ScaleWidth() / 2 + 1500;
    s.ZoomY = 3000;
    s.MagX = -100000;
    s.tmr1.setTag(QStringLiteral("-100"));
    t.restart();
    s.tmr1.Tick();
    const qint64 glassMs = t.restart();
    const QImage &glass = c.Glass();
    ASSERT_FALSE(glass.isNull());
    EXPECT_EQ(glass.pixel(glass.width() / 2, glass.height() / 2), QColor(Qt::yellow).rgb());

    QImage target(1280, 800, QImage::Format_RGB32);
    t.restart();
    {
        QPainter p(&target);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(-2700, -1800, 6600, 4400), s.ImgPicture);
    }
    const qint64 drawMs = t.restart();
    std::printf("24 MP: zoom step %lld ms, scroll step %lld ms, glass %lld ms; drawImage alone %lld ms\n",
                static_cast<long long>(zoomMs), static_cast<long long>(scrollMs), static_cast<long long>(glassMs),
                static_cast<long long>(drawMs));
}

TEST(ShowControlMenus, ResetRefreshRectangleAndStripTitle)
{
    Rig g;
    QStringList options;
    auto &h = g.c.host();
    h.applyLineOption = [&](const QString &k, const QString &v) { options << k + v; };
    h.putBagetIntoLine = [&](bool keepFrame, bool keepPlace) {
        options << QStringLiteral("baget:%1,%2").arg(keepFrame).arg(keepPlace);
    };
    h.mnuRectClick = [&] { g.events << QStringLiteral("rect"); };
    g.picturePage();
    g.s.BagetSpec = QStringLiteral("\\!1");
    g.s.TextFrameNo = 4;
    g.c.ResetBackground();
    g.c.ResetBaget();
    g.c.ResetTextBorder();
    EXPECT_EQ(options, (QStringList{QStringLiteral("$back=def"), QStringLiteral("baget:0,0"), QStringLiteral("$Frame=0")}));
    EXPECT_EQ(g.s.BackSpec, QStringLiteral("def"));
    EXPECT_TRUE(g.s.BagetSpec.isEmpty());
    EXPECT_EQ(g.s.TextFrameNo, 0);
    EXPECT_EQ(g.r.pages.size(), 3);

    // Refresh: pauses and switches the page's pointers as Ctrl+R does.
    g.s.RefBlock = QStringLiteral("{a}");
    g.s.tmr.setEnabled(true);
    g.c.mnuRfrPic_Click();
    EXPECT_FALSE(g.s.tmr.Enabled());
    EXPECT_EQ(g.s.RefBlock, QString(QChar(1)) + QStringLiteral("{a}"));
    EXPECT_TRUE(g.r.calls.contains(QStringLiteral("RedrawPage")));

    g.c.mnuRect1_Click();
    EXPECT_EQ(g.events, (QStringList{QStringLiteral("rect"), QStringLiteral("end")}));

    g.s.EditorPending = QStringLiteral("resume");
    g.s.StripCount = 12;
    int focus = 0;
    h.picGotFocus = [&] { ++focus; EXPECT_TRUE(g.s.EditorPending.isEmpty()); };
    g.c.mnuRtit_Click();
    EXPECT_EQ(focus, 1);
    EXPECT_EQ(g.s.StripCount, 0);
    EXPECT_EQ(g.events.last(), QStringLiteral("strip"));
    EXPECT_EQ(g.s.EditorPending, QStringLiteral("resume"));
}

TEST(ShowControlKeys, FolderShowSectionsCaptionPartsAndDesignReplay)
{
    using namespace forms;
    {   // Ctrl+Right on a single picture: the pictures of its folder become the show.
        Rig g;
        threePages(g);
        const QString a = g.dir + QStringLiteral("\\a.png");
        g.s.ShowScript.clear();
        g.s.CurLine = a;
        g.s.mnuAct.Visible = true;
        g.s.mnuPS.Visible = false;
        g.c.host().getPictures = [&](const QString &) {
            return a + CRLF + g.dir + QStringLiteral("\\b.png") + CRLF;
        };
        g.key(vbKeyRight, 2);
        EXPECT_TRUE(g.s.mnuPS.Visible);
        EXPECT_EQ(g.r.pages, QStringList{g.dir + QStringLiteral("\\b.png")});
        // A folder listing without the picture empties the script and pans instead.
        Rig h;
        h.picturePage();
        h.s.mnuAct.Visible = true;
        h.s.mnuPS.Visible = false;
        h.s.ShowScript = QStringLiteral("old");
        h.c.host().getPictures = [](const QString &) { return QStringLiteral("\\other.png\r\n"); };
        h.key(vbKeyRight, 2);
        EXPECT_TRUE(h.s.ShowScript.isEmpty());
        EXPECT_EQ(h.s.PicLeft, 700);
    }
    {   // End: the first page of the last "$SET " section.
        Rig g;
        for (const char *name : {"a.png", "b.png"}) {
            QImage img(8, 6, QImage::Format_RGB32);
            img.fill(Qt::green);
            img.save(g.dir + QLatin1Char('/') + QLatin1String(name), "PNG");
        }
        g.load(lines({QStringLiteral("$PATH:\\"), QStringLiteral("\\a.png"), QStringLiteral("$SET {$color=2}"),
                      QStringLiteral("\\b.png")}));
        g.p.tmr_Timer();
        g.key(vbKeyEnd);
        EXPECT_EQ(g.r.pages, (QStringList{g.dir + QStringLiteral("\\a.png"), g.dir + QStringLiteral("\\b.png")}));
        EXPECT_EQ(g.s.TextColorNo, 2);
    }
    {   // A caption page: Down shows the next part, Up the previous one once a part was passed, not during an effect.
        Rig g;
        QStringList codes;
        g.r.onDraw = [&](QString &o) { codes << QString::number(o.isEmpty() ? -1 : o.at(0).unicode()); };
        g.s.CurLine.clear();
        g.s.tmr2.setTag(QStringLiteral("0"));
        g.key(vbKeyUp);
        g.key(vbKeyDown);
        g.s.PassedTitleLines = QStringLiteral("part");
        g.key(vbKeyUp);
        g.s.tmr2.setTag(QStringLiteral("3"));
        g.key(vbKeyDown);
        EXPECT_EQ(codes, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    }
    {   // Alt+R: the section shown again from its "$SET " line in the switched mode, pending pointers kept.
        Rig g;
        threePages(g);
        g.p.tmr_Timer();
        g.p.tmr_Timer();
        int switched = 0;
        g.c.host().switchDesignMode = [&] { ++switched; };
        g.s.LastSetPos = 1;
        g.s.PendingRefBlock = QStringLiteral("{p}");
        const int pages = int(g.r.pages.size());
        g.key(vbKeyR, 4);
        EXPECT_EQ(switched, 1);
        EXPECT_EQ(g.r.pages.size(), pages + 1);
        EXPECT_FALSE(g.s.tmr.Enabled());
        EXPECT_TRUE(g.r.calls.contains(QStringLiteral("ShowPointers:{p}")));
        // Without a section before the position, only the mode switches.
        int designClicks = 0;
        g.c.host().mnuDesignClick = [&] { ++designClicks; };
        g.s.LastSetPos = 0;
        g.key(vbKeyR, 4);
        EXPECT_EQ(designClicks, 1);
    }
}

TEST(ShowControlButtons, WaitAsksForTheDelayOnlyWithTheMenuBarShown)
{
    modal::ScopedScript dialogs;
    dialogs->inputAnswers.push_back(QStringLiteral("6"));
    Rig g;
    g.s.fram.Visible = true;
    g.s.frMenu.Visible = true;
    g.s.mnuPS.Visible = false;
    g.c.cmdWait_Click();
    EXPECT_FALSE(g.s.fram.Visible);
    EXPECT_FALSE(g.s.frMenu.Visible);
    EXPECT_EQ(dialogs->count(QStringLiteral("InputBox")), 0);
    g.s.mnuPS.Visible = true;
    g.c.cmdWait_Click();
    EXPECT_EQ(dialogs->count(QStringLiteral("InputBox")), 1);
    EXPECT_EQ(g.s.ShowInterval, 6000);
}

// ---------------------------------------------------------------- the mouse on the page

TEST(PictureMouseDrags, SwipesTurnPagesShiftDragsZoomMiddleDragsPan)
{
    using viewer::MouseRules::DragAction;
    {   // A swipe to the left turns to the next page, one to the right back.
        Rig g;
        threePages(g);
        g.p.tmr_Timer();
        g.s.tmr.setEnabled(false);
        g.s.PicWidth = 3000;
        PictureMouse m(g.s, g.c, g.p);
        m.setRenderer(g.r);
        m.setScale(6000, 4500);
        const int before = int(g.r.pages.size());
        m.MouseDown(1, 0, 1000, 1000);
        EXPECT_TRUE(g.s.Shape1.Visible);
        m.MouseMove(1, 0, 1400, 1010);
        m.MouseUp(1, 0, 1400, 1010);
        EXPECT_FALSE(g.s.Shape1.Visible);
        EXPECT_EQ(m.lastAction(), DragAction::NextPage);
        EXPECT_EQ(int(g.r.pages.size()), before + 1);
        g.s.tmr.setEnabled(false);
        m.MouseDown(1, 0, 1400, 1000);
        m.MouseUp(1, 0, 1100, 1024); // drift 24 on 300: ratio 12.5
        EXPECT_EQ(m.lastAction(), DragAction::PrevPage);
        g.s.tmr.setEnabled(false);
        m.MouseDown(1, 0, 1400, 1000);
        m.MouseUp(1, 0, 1100, 1026); // ratio 11.5: nothing
        EXPECT_EQ(m.lastAction(), DragAction::None);
    }
    {   // Shift dragged down zooms in around the box's centre; the middle button pans.
        Rig g;
        g.picturePage();
        g.s.tmr.setEnabled(false);
        PictureMouse m(g.s, g.c, g.p);
        m.setRenderer(g.r);
        m.setScale(6000, 4500);
        m.MouseDown(1, 1, 2000, 1000);
        m.MouseMove(1, 1, 2100, 1600); // a modifier holds the rectangle at its press size
        EXPECT_EQ(m.selection().width, 2);
        m.MouseUp(1, 1, 2100, 1600);
        EXPECT_EQ(m.lastAction(), DragAction::Zoom);
        EXPECT_NEAR(g.s.PicWidth, 3000 * 1.1, 1);
        m.MouseDown(1, 4, 2000, 1600); // Alt dragged up by the same zooms back out
        m.MouseUp(1, 4, 2100, 1000);
        EXPECT_EQ(m.lastAction(), DragAction::Zoom);
        EXPECT_NEAR(g.s.PicWidth, 3000, 1);

        const double left = g.s.PicLeft, top = g.s.PicTop;
        g.r.calls.clear();
        m.MouseDown(4, 0, 3000, 3000);
        m.MouseUp(4, 0, 2500, 3100);
        EXPECT_EQ(m.lastAction(), DragAction::Pan);
        EXPECT_EQ(g.s.PicLeft, left - 500);
        EXPECT_EQ(g.s.PicTop, top + 100);
        EXPECT_TRUE(g.r.calls.contains(QStringLiteral("QuickRedraw")));
    }
    {   // While the show runs a press arms nothing and the left release pauses it; a menu page takes no drag.
        Rig g;
        g.picturePage();
        g.s.tmr.setEnabled(true);
        PictureMouse m(g.s, g.c, g.p);
        m.MouseDown(1, 0, 1000, 1000);
        EXPECT_FALSE(g.s.Shape1.Visible);
        m.MouseUp(1, 0, 1500, 1000);
        EXPECT_FALSE(g.s.tmr.Enabled());
        g.s.MenuList = QStringLiteral("4|1000|2500|300\r\n");
        m.MouseDown(1, 0, 1000, 1000);
        EXPECT_FALSE(g.s.Shape1.Visible);
        g.s.MenuList.clear();
        g.s.BagetDrawing = true; // a frame fading in takes no mouse
        m.MouseDown(1, 0, 1000, 1000);
        EXPECT_FALSE(g.s.Shape1.Visible);
    }
}

TEST(PictureMouseMenuPage, HoverFramesTheItemAndALeftReleaseOpensIt)
{
    Rig g;
    threePages(g);
    g.load(lines({QStringLiteral("$PATH:\\"), QStringLiteral("\\a.png"), QStringLiteral("$LBL:second"),
                  QStringLiteral("\\b.png"), QStringLiteral("\\c.png")}));
    g.s.mnuDesign.Checked = false;
    g.s.tmr.setEnabled(false);
    g.s.MenuList = QStringLiteral("second|1000|2500|300\r\nthird|2000|2500|300\r\n");
    g.s.MenuItemCount = 2;
    PictureMouse m(g.s, g.c, g.p);
    m.MouseMove(0, 0, 4000, 1200);
    ASSERT_TRUE(g.s.Shape1.Visible);
    EXPECT_EQ(m.selection(), (viewer::MouseRules::Rect{730, 930, 2640, 440}));
    EXPECT_EQ(m.selectionBorder(), 3);
    m.MouseMove(0, 0, 4000, 1700); // between the bands: the frame stays where it was
    EXPECT_EQ(m.selection().top, 930);
    // The right and the middle button open nothing.
    m.MouseDown(2, 0, 4000, 1200);
    m.MouseUp(2, 0, 4000, 1200);
    m.MouseUp(4, 0, 4000, 1200);
    EXPECT_TRUE(g.r.pages.isEmpty());
    EXPECT_FALSE(g.s.MenuList.isEmpty());
    m.MouseDown(1, 0, 4000, 1200);
    m.MouseUp(1, 0, 4000, 1200);
    EXPECT_FALSE(g.s.Shape1.Visible);
    EXPECT_TRUE(g.s.MenuList.isEmpty());
    EXPECT_EQ(g.s.MenuItemCount, 0);
    ASSERT_EQ(g.r.pages.size(), 1);
    EXPECT_TRUE(g.r.pages.value(0).endsWith(QStringLiteral("b.png"))) << g.r.pages.value(0).toStdString();
}

TEST(PictureMouseMenuPage, HugeMenuPagesAreParsedOnce)
{
    Rig g;
    g.s.tmr.setEnabled(false);
    QString menu;
    for (int i = 0; i < 1000; ++i)
        menu += QStringLiteral("item%1|%2|2500|300\r\n").arg(i).arg(1000 + i * 700);
    g.s.MenuList = menu;
    PictureMouse m(g.s, g.c, g.p);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 1000; ++i)
        m.MouseMove(0, 0, 4000, 1000 + i * 700 + 10);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(m.selection().top, 1000 + 999 * 700 - 70);
}

TEST(PictureMouseLinks, TheLinkOpensThroughTheViewerOrTheDesktopAsOneArgument)
{
    Rig g;
    g.picturePage();
    g.s.tmr.setEnabled(false);
    g.s.ShowFolder = g.dir;
    PictureMouse m(g.s, g.c, g.p);
    QStringList opened;
    m.shellOpen = [&](const QString &path) { opened << QStringLiteral("open:") + path; return true; };
    m.startViewer = [&](const QStringList &args, int style) {
        opened << QStringLiteral("viewer:%1:").arg(style) + args.join(u'|');
    };
    g.s.HrefTarget = QStringLiteral("Next part.q7m");
    g.s.HrefTop = 500;
    g.s.HrefRight = 1000;
    m.MouseMove(0, 0, 1149, 500); // not below the link's top
    EXPECT_FALSE(m.overLink());
    m.MouseMove(0, 0, 1150, 600); // not left of its right end + 150
    EXPECT_FALSE(m.overLink());
    g.s.pic5.Visible = true; // never while the glass is shown
    m.MouseMove(0, 0, 100, 600);
    EXPECT_FALSE(m.overLink());
    g.s.pic5.Visible = false;
    m.MouseMove(0, 0, 1149, 501);
    EXPECT_TRUE(m.overLink());
    m.Click();
    EXPECT_EQ(opened, QStringList({QStringLiteral("viewer:2:") + g.dir + QStringLiteral("/Next part.q7m")}));
    EXPECT_FALSE(m.overLink());
    EXPECT_FALSE(g.s.HrefTarget.isEmpty());

    // A whole-picture link opens once, through the desktop, quotes and ";" and all in one argument.
    opened.clear();
    g.s.HrefTarget = QStringLiteral("http://example.org/a;b \"c\"");
    g.s.HrefTop = 0;
    m.MouseMove(0, 0, 100, 100);
    m.Click();
    m.MouseMove(0, 0, 100, 100);
    m.Click();
    EXPECT_EQ(opened, QStringList({QStringLiteral("open:http://example.org/a;b \"c\"")}));
    EXPECT_TRUE(g.s.HrefTarget.isEmpty());

    // A file of the show that climbs out of its folder is not opened.
    opened.clear();
    g.s.HrefTarget = QStringLiteral("..\\..\\secret.txt");
    g.s.HrefTop = 500;
    m.MouseMove(0, 0, 100, 600);
    m.Click();
    EXPECT_TRUE(opened.isEmpty());
}

TEST(PictureMouseRightClick, PopsUpTheMenuUnlessThePrintToolIsOpen)
{
    Rig g;
    g.picturePage();
    g.s.tmr.setEnabled(false);
    PictureMouse m(g.s, g.c, g.p);
    int popups = 0;
    m.popupMenu = [&] { ++popups; };
    g.s.HrefTarget = QStringLiteral("x.q7m");
    g.s.HrefTop = 0;
    m.MouseDown(2, 0, 1234, 2345);
    EXPECT_FALSE(g.s.Shape1.Visible); // the right button arms no rectangle
    m.MouseUp(2, 0, 1234, 2345);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(g.s.ZoomX, 1234);
    EXPECT_EQ(g.s.ZoomY, 2345);
    EXPECT_TRUE(g.s.HrefTarget.isEmpty()); // a whole-picture link is dropped
    g.s.Fram2.Visible = true;
    m.MouseUp(2, 0, 10, 10);
    EXPECT_EQ(popups, 1);
    g.s.Fram2.Visible = false;
    g.s.MenuList = QStringLiteral("a|1|1|1\r\n"); // on a menu page the right button does nothing
    m.MouseUp(2, 0, 10, 10);
    EXPECT_EQ(popups, 1);
}

TEST(PictureMouseDoubleClick, DrawsAnewOrAsItStandsAndOpensDocuments)
{
    Rig g;
    g.picturePage();
    g.s.tmr.setEnabled(false);
    PictureMouse m(g.s, g.c, g.p);
    m.setRenderer(g.r);
    QStringList opened;
    m.shellOpen = [&](const QString &path) { opened << path; return true; };
    m.MouseDown(1, 0, 100, 100);
    m.MouseUp(1, 0, 100, 100);
    g.r.calls.clear();
    m.DblClick();
    EXPECT_FALSE(g.r.calls.contains(QStringLiteral("RedrawPage")));
    EXPECT_EQ(g.r.pages.size(), 1); // the page drawn anew
    m.MouseDown(1, 2, 100, 100);
    m.MouseUp(1, 2, 100, 100);
    g.r.calls.clear();
    m.DblClick();
    EXPECT_TRUE(g.r.calls.contains(QStringLiteral("RedrawPage")));
    // The pointer editor open: nothing.
    g.s.freeText.Visible = true;
    g.r.calls.clear();
    m.DblClick();
    EXPECT_TRUE(g.r.calls.isEmpty());
    g.s.freeText.Visible = false;
    // A document page: its file goes to the desktop as it stands, ".SWF" too.
    g.s.CurLine.clear();
    g.s.img.Tag = g.dir + QStringLiteral("/clip; \"x\".SWF");
    m.DblClick();
    EXPECT_EQ(opened, QStringList({g.dir + QStringLiteral("/clip; \"x\".SWF")}));
}

TEST(PictureMouseMenuPage, MiddleDragMovesTheSelectionOneStepAtATime)
{
    Rig g;
    g.s.tmr.setEnabled(false);
    g.s.MenuList = QStringLiteral("a|1000|2500|220\r\nb|2000|2500|220\r\n"); // frame 360 high: steps past 240
    PictureMouse m(g.s, g.c, g.p);
    m.MouseMove(0, 0, 4000, 1100);
    ASSERT_TRUE(g.s.Shape1.Visible);
    m.MouseDown(4, 0, 4000, 1100);
    EXPECT_EQ(g.s.tmr1.Tag(), QStringLiteral("0"));
    m.MouseMove(4, 0, 4000, 1300); // 200: no step
    EXPECT_FALSE(g.s.tmr1.Enabled());
    m.MouseMove(4, 0, 4000, 1400); // 300 down
    EXPECT_EQ(g.s.tmr1.Tag(), QStringLiteral("-201"));
    EXPECT_TRUE(g.s.tmr1.Enabled());
    m.MouseMove(4, 0, 4000, 1000); // an action is pending: no second step
    EXPECT_EQ(g.s.tmr1.Tag(), QStringLiteral("-201"));
    g.s.tmr1.setTag(QStringLiteral("0"));
    g.s.tmr1.setEnabled(false);
    m.MouseMove(4, 0, 4000, 1100); // 300 up from the last step
    EXPECT_EQ(g.s.tmr1.Tag(), QStringLiteral("-202"));
}

TEST(PictureMouseHover, ButtonBarComesFromTheTopLeftCorner)
{
    Rig g;
    g.s.tmr.setEnabled(false);
    PictureMouse m(g.s, g.c, g.p);
    g.s.fram.Visible = false;
    const struct { bool design; double x, y; bool shown; } cases[] = {
        {true, 1499, 399, true}, {true, 1500, 399, false}, {false, 1999, 999, true}, {false, 2000, 999, false},
    };
    for (const auto &c : cases) {
        g.s.fram.Visible = false;
        g.s.mnuDesign.Checked = c.design;
        m.MouseMove(0, 0, c.x, c.y);
        EXPECT_EQ(g.s.fram.Visible, c.shown) << c.x << "," << c.y;
        EXPECT_EQ(g.s.fram.Tag, QStringLiteral("2"));
    }
    g.s.mnuDesign.Checked = false;
    m.MouseMove(0, 0, 100, 100);
    ASSERT_TRUE(g.s.fram.Visible);
    m.MouseMove(0, 0, 2000, 1000); // on the corner's edge it stays
    EXPECT_TRUE(g.s.fram.Visible);
    m.MouseMove(0, 0, 2001, 100);
    EXPECT_FALSE(g.s.fram.Visible);

    // While the show runs, a bar the renderer showed survives one move; a press hides it.
    g.s.tmr.setEnabled(true);
    g.s.fram.Visible = true;
    g.s.fram.Tag = QStringLiteral("1");
    m.MouseMove(0, 0, 5000, 5000);
    EXPECT_TRUE(g.s.fram.Visible);
    m.MouseMove(0, 0, 5000, 5000);
    EXPECT_FALSE(g.s.fram.Visible);
    m.MouseMove(0, 0, 100, 100);
    EXPECT_TRUE(g.s.fram.Visible);
    m.MouseDown(1, 0, 100, 100);
    EXPECT_FALSE(g.s.fram.Visible);
}

TEST(PictureMouseHover, TheReleaseHintStaysWithinTwoHundredTwips)
{
    Rig g;
    g.picturePage();
    g.s.tmr.setEnabled(true);
    PictureMouse m(g.s, g.c, g.p);
    m.MouseDown(1, 0, 5000, 3000);
    m.MouseUp(1, 0, 5000, 3000);
    EXPECT_EQ(m.hint(), QStringLiteral("\\Harbour.jpg"));
    m.MouseMove(0, 0, 5200, 2800);
    EXPECT_EQ(m.hint(), QStringLiteral("\\Harbour.jpg"));
    m.MouseMove(0, 0, 5201, 3000);
    EXPECT_TRUE(m.hint().isEmpty());
}
