// The shipped sample show played through in the viewer window, its timers driven by hand: titles stepped by the
// timer and the keys, pointers flying in stage by stage, the movie page, the wide picture panned by key, the link
// title, the menu page and a choice on it, and the page-change effect with a tick and a click served while it plays.
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "viewer/ViewerState.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace viewer;

namespace {

int countPixels(const QImage &img, const QRect &area, const std::function<bool(QColor)> &match)
{
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += match(img.pixelColor(x, y));
    return n;
}

bool yellow(QColor c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() < 90;
}

bool lighthouseRed(QColor c)
{
    return c.red() > 160 && c.green() < 70 && c.blue() < 70;
}

// Runs one call while a zero-interval timer looks on: it counts the ticks served inside the call, notes whether
// one came while busy() held, and then posts a click on the page, noting whether the click came while busy too.
struct Watch {
    frmHelp &w;
    std::function<bool()> busy;
    int ticks = 0;
    bool tickWhileBusy = false;
    bool clicked = false;
    bool clickWhileBusy = false;

    void during(const std::function<void()> &call)
    {
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [this] {
            ++ticks;
            if (!busy() || tickWhileBusy)
                return;
            tickWhileBusy = true;
            const QPointF at(5, 5);
            QCoreApplication::postEvent(w.picture(), new QMouseEvent(QEvent::MouseButtonPress, at, at, Qt::LeftButton,
                                                                     Qt::LeftButton, Qt::NoModifier));
        });
        const auto conn = QObject::connect(w.picture(), &forms::PictureBox::MouseDown, [this](int, int, double, double) {
            clicked = true;
            clickWhileBusy = busy();
        });
        probe.start();
        call();
        probe.stop();
        QObject::disconnect(conn);
    }
};

struct SampleShow : ::testing::Test {
    void SetUp() override
    {
        w.resize(900, 640);
        w.show();
        w.Form_Activate();
    }
    // Ticks the show on until the page is there; false when it never comes.
    bool tickTo(const std::function<bool()> &page, int limit = 60)
    {
        for (int i = 0; i < limit; ++i) {
            s.tmr.Tick();
            if (page())
                return true;
        }
        return false;
    }
    QImage image() const { return w.picture()->Image(); }
    // The flying box: a picture box of the window besides the page that shows while a label flies in.
    bool flying() const
    {
        for (const forms::PictureBox *box : w.findChildren<forms::PictureBox *>())
            if (box != w.picture() && box->isVisible())
                return true;
        return false;
    }

    frmHelp w{{QStringLiteral("ShowPold/Sample.q7m"), QStringLiteral("/show:1")}};
    ViewerState &s = w.state();
};

} // namespace

TEST_F(SampleShow, TitlesStepByTimerAndKeys)
{
    // A title with its picture: the harbour above the text, the text in colour 14.
    ASSERT_TRUE(tickTo([&] { return s.PictComment.startsWith(QStringLiteral("Boats in the harbour#")); }));
    QImage page = image();
    const int boatBrown = countPixels(page, QRect(0, 0, page.width(), page.height() / 2), [](QColor c) {
        return c.red() > 90 && c.red() < 150 && c.green() > 40 && c.green() < 80 && c.blue() < 50;
    });
    EXPECT_GT(boatBrown, 100);
    EXPECT_GT(countPixels(page, QRect(0, page.height() / 2, page.width(), page.height() / 2), yellow), 50);

    // The long title under a picture shows what fits, and the keys step it once the timer's tag allows.
    s.tmr.Tick();
    ASSERT_TRUE(s.PictComment.startsWith(QStringLiteral("The log of a sea voyage#")));
    EXPECT_EQ(s.tmr2.Tag(), QStringLiteral("0"));
    EXPECT_TRUE(s.tmr.Enabled());
    EXPECT_EQ(s.MoreMarkX, 0); // drawn without a panel: no overflow test yet
    QTest::keyClick(w.picture(), Qt::Key_Down);
    EXPECT_EQ(s.PassedTitleLines, QStringLiteral("The log of a sea voyage#"));
    EXPECT_EQ(s.tmr2.Tag(), QStringLiteral("5")); // the panel ($frame=4) overflows: the timer steps from now on
    EXPECT_FALSE(s.tmr.Enabled());
    EXPECT_GT(s.MoreMarkX, 0);
    QTest::keyClick(w.picture(), Qt::Key_Down);
    EXPECT_TRUE(s.PassedTitleLines.startsWith(QStringLiteral("Day 1: the harbour at dawn#")));
    QTest::keyClick(w.picture(), Qt::Key_Up);
    QTest::keyClick(w.picture(), Qt::Key_Up);
    EXPECT_TRUE(s.PassedTitleLines.isEmpty());
    EXPECT_TRUE(s.PictComment.startsWith(QStringLiteral("The log of a sea voyage#")));

    // The movie page: its long caption in a panel over the clip's poster, stepped by the timer by itself.
    ASSERT_TRUE(tickTo([&] { return s.WindowCaption == QLatin1String("Clip.avi"); }));
    EXPECT_TRUE(s.PictComment.startsWith(QStringLiteral("A day at sea#")));
    EXPECT_EQ(s.tmr2.Tag(), QStringLiteral("5"));
    EXPECT_TRUE(s.tmr2.Enabled());
    EXPECT_EQ(s.tmr2.Interval(), 13500); // ten lines or more
    EXPECT_FALSE(s.tmr.Enabled());
    s.tmr2.Tick();
    s.tmr2.Tick();
    EXPECT_EQ(s.PassedTitleLines, QStringLiteral("Dawn: the boats leave the harbour#A day at sea#"));
    EXPECT_TRUE(s.tmr2.Enabled());
    QTest::keyClick(w.picture(), Qt::Key_Up);
    EXPECT_EQ(s.PassedTitleLines, QStringLiteral("A day at sea#"));
    page = image();
    // The poster fills the page behind the panel: the harbour at dusk, not the plain grey of the show.
    const QColor corner = page.pixelColor(page.width() - 10, page.height() - 10);
    EXPECT_GT(corner.blue(), corner.red() + 20);
}

TEST_F(SampleShow, PointersFlyInStageByStageWhileTicksAndClicksAreServed)
{
    ASSERT_TRUE(tickTo([&] { return s.RefBlock == QLatin1String("{Boats_1}"); }));
    EXPECT_TRUE(s.mnuFade.Checked); // "$FADE 1" before the page
    EXPECT_GT(s.PointersRight, 0);
    // The ellipse shape round the second boat, in colour 14.
    QImage page = image();
    const QRect boat(int(s.PicLeft / 15 + s.PicWidth / 15 * 0.35), int(s.PicTop / 15 + s.PicHeight / 15 * 0.6),
                     int(s.PicWidth / 15 * 0.3), int(s.PicHeight / 15 * 0.35));
    EXPECT_GT(countPixels(page, boat, yellow), 30);

    // The next stage flies its two labels in; the flights serve a timer and a click.
    Watch flight{w, [this] { return flying(); }};
    flight.during([&] { s.tmr.Tick(); });
    EXPECT_EQ(s.RefBlock, QStringLiteral("{Boats_2}"));
    EXPECT_TRUE(flight.tickWhileBusy);
    EXPECT_TRUE(flight.clicked);
    EXPECT_TRUE(flight.clickWhileBusy);
    EXPECT_FALSE(flying()); // the box is parked again
    page = image();
    EXPECT_GT(countPixels(page, page.rect(), yellow), 500); // the framed label stands at its place

    // The last stage: its delay, and the picture pointer tiled three times across.
    const int hillGreenBefore = countPixels(image(), QRect(0, 0, page.width(), page.height() / 4), [](QColor c) {
        return c.green() > 80 && c.green() > c.red() + 40 && c.green() > c.blue() + 30;
    });
    s.tmr.Tick();
    EXPECT_EQ(s.RefBlock, QStringLiteral("{Boats_3}"));
    EXPECT_EQ(s.tmr.Interval(), 2000);
    const int hillGreenAfter = countPixels(image(), QRect(0, 0, page.width(), page.height() / 4), [](QColor c) {
        return c.green() > 80 && c.green() > c.red() + 40 && c.green() > c.blue() + 30;
    });
    EXPECT_GT(hillGreenAfter, hillGreenBefore + 300);
    // Three copies side by side: the green of their hills runs about 7 times as wide as it is high (one copy: 2.6).
    const QImage tiles = image();
    QRect green;
    for (int y = 0; y < tiles.height() / 4; ++y)
        for (int x = 0; x < tiles.width(); ++x) {
            const QColor c = tiles.pixelColor(x, y);
            if (c.green() > 80 && c.green() > c.red() + 40 && c.green() > c.blue() + 30)
                green |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(green.isEmpty());
    EXPECT_GT(double(green.width()) / green.height(), 5.0) << green.width() << "x" << green.height();
}

TEST_F(SampleShow, EffectsPlayBetweenPagesAndServeTicksAndClicks)
{
    ASSERT_TRUE(tickTo([&] { return s.RefBlock == QLatin1String("{Boats_1}"); }));
    s.tmr.Tick();
    s.tmr.Tick();
    // The wide picture follows the painted harbour page: the bars close over the harbour first, on the screen only.
    const QImage harbour = image();
    bool barsShown = false;
    Watch fade{w, [this] { return s.FadeRunning; }};
    fade.busy = [&] {
        if (!s.FadeRunning)
            return false;
        const QImage screen = w.picture()->ScreenImage();
        barsShown = barsShown || screen.pixelColor(screen.width() / 40, screen.height() / 2) == QColor(0, 0, 0);
        return true;
    };
    fade.during([&] { s.tmr.Tick(); });
    EXPECT_TRUE(s.CurLine.endsWith(QLatin1String("Panorama.jpg")));
    EXPECT_NE(harbour.pixelColor(harbour.width() / 40, harbour.height() / 2), QColor(0, 0, 0));
    EXPECT_TRUE(barsShown);
    EXPECT_TRUE(fade.tickWhileBusy);
    EXPECT_TRUE(fade.clickWhileBusy);
    EXPECT_FALSE(s.FadeRunning);
    EXPECT_EQ(s.FadeNo, 1);
    // The movie page that follows is no picture page: no effect before it.
    Watch none{w, [this] { return s.FadeRunning; }};
    none.during([&] { s.tmr.Tick(); });
    EXPECT_EQ(s.WindowCaption, QStringLiteral("Clip.avi"));
    EXPECT_FALSE(none.tickWhileBusy);
}

TEST_F(SampleShow, TheWidePicturePansByKeyAndByTheMovePictureMenu)
{
    ASSERT_TRUE(tickTo([&] { return s.CurLine.endsWith(QLatin1String("Panorama.jpg")); }));
    EXPECT_GT(s.PicWidth, 3 * s.PicBoxWidth);
    const int redAtStart = countPixels(image(), image().rect(), lighthouseRed);
    EXPECT_LT(redAtStart, 100);
    QTest::keyClick(w.picture(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(s.tmr2.Tag(), QStringLiteral("1"));
    EXPECT_TRUE(s.tmr2.Enabled());
    EXPECT_GT(s.PanWidth, s.PicBoxWidth);
    int steps = 0;
    while (s.tmr2.Enabled() && steps < 200) {
        s.tmr2.Tick();
        ++steps;
    }
    EXPECT_GT(steps, 1);
    EXPECT_LT(steps, 200);
    EXPECT_DOUBLE_EQ(s.PanLeft, s.PicBoxWidth - s.PanWidth); // stopped at the right edge
    EXPECT_GT(countPixels(image(), image().rect(), lighthouseRed), redAtStart + 500);
    EXPECT_EQ(image().size(), w.picture()->size()); // the view, no image of the whole picture

    // Alt+Left brings the hills back.
    QTest::keyClick(w.picture(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(s.tmr2.Tag(), QStringLiteral("2"));
    for (steps = 0; s.tmr2.Enabled() && steps < 200; ++steps)
        s.tmr2.Tick();
    EXPECT_DOUBLE_EQ(s.PanLeft, 0);
    EXPECT_LE(countPixels(image(), image().rect(), lighthouseRed), redAtStart); // the lighthouse is out of view

    // The "Move picture" menu: its items start a pan, opening it stops one where it is.
    QMenu *move = nullptr;
    for (QMenu *m : w.findChildren<QMenu *>())
        if (m->title() == QLatin1String("Move picture"))
            move = m;
    ASSERT_NE(move, nullptr);
    QAction *right = nullptr;
    for (QAction *a : move->actions())
        if (a->text() == QLatin1String("Move Right  (Alt-Rigth)"))
            right = a;
    ASSERT_NE(right, nullptr);
    right->trigger();
    EXPECT_EQ(s.tmr2.Tag(), QStringLiteral("1"));
    ASSERT_TRUE(s.tmr2.Enabled());
    s.tmr2.Tick();
    const double where = s.PanLeft;
    EXPECT_LT(where, 0);
    emit move->aboutToShow();
    EXPECT_FALSE(s.tmr2.Enabled());
    EXPECT_DOUBLE_EQ(s.PanLeft, where);
}

TEST_F(SampleShow, LinkTitleThenTheMenuLeadsToItsLabelsAndTheShowEnds)
{
    ASSERT_TRUE(tickTo([&] { return s.PictComment.startsWith(QLatin1String("More to see#")); }));
    // The link's text in braces names the window; the target is the other show of the folder.
    EXPECT_EQ(s.WindowCaption, QStringLiteral("The effects of the sample show"));
    EXPECT_EQ(s.HrefTarget, QStringLiteral("\\Effects.q7m"));
    EXPECT_EQ(s.HrefTop, 0);

    // The menu page: seven items, five rows in view, the scroll bar for the rest; the show waits.
    s.tmr.Tick();
    EXPECT_FALSE(s.tmr.Enabled());
    const QStringList records = s.MenuList.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(records.size(), 7);
    QStringList labels;
    for (const QString &r : records)
        labels << r.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(labels, QStringList({QStringLiteral("titles"), QStringLiteral("pointers"), QStringLiteral("movie"),
                                   QStringLiteral("coast"), QStringLiteral("evening"), QStringLiteral("frames"),
                                   QStringLiteral("finale")}));
    const QScrollBar *vs2 = nullptr;
    for (const QScrollBar *bar : w.findChildren<QScrollBar *>())
        if (bar->isVisible())
            vs2 = bar;
    ASSERT_NE(vs2, nullptr);
    EXPECT_EQ(vs2->maximum(), 3);
    // Each row shows its picture at x 800: the second is the harbour, blue sea under a pale sky.
    const QStringList second = records.at(1).split(QLatin1Char('|'));
    const double iy = second.at(1).toDouble(), iw = second.at(2).toDouble(), ih = second.at(3).toDouble();
    const QImage page = image();
    const QColor sea = page.pixelColor(int((800 + iw / 2) / 15), int((iy + ih * 0.85) / 15));
    EXPECT_GT(sea.blue(), sea.red() + 40);

    // Choosing the second item goes to its label: the harbour with its first pointer stage.
    const QPoint at(int((800 + iw / 2) / 15), int((iy + ih / 2) / 15));
    QTest::mouseMove(w.picture(), at);
    QTest::mouseClick(w.picture(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(s.MenuList.isEmpty());
    EXPECT_TRUE(s.CurLine.endsWith(QLatin1String("Harbour.jpg"))) << s.CurLine.toStdString();
    EXPECT_EQ(s.RefBlock, QStringLiteral("{Boats_1}"));

    // From there the show runs on to its end screen.
    ASSERT_TRUE(tickTo([&] { return w.player().EndScreenShown(); }));
    EXPECT_EQ(w.player().EndMessage(), QStringLiteral("Sample show finished."));
}

// A show of bad input in the window: a title of a thousand lines, hostile and missing title pictures, a pointer
// block without its closing line, pointers with junk options, a corrupt and a hostile pointer picture, a tile count
// no page could hold and a menu whose item picture is missing. Each page gets its outcome, the show reaches its
// end, and the window still answers its keys.
TEST(SampleShowBadInput, AHostileShowPlaysToItsEndAndTheWindowStaysUsable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"Harbour.jpg", "Hills.jpg"})
        ASSERT_TRUE(QFile::copy(ProgramFolder::path() + QStringLiteral("/ShowPold/") + QLatin1String(name),
                                dir.path() + QLatin1Char('/') + QLatin1String(name)));
    QFile broken(dir.path() + QStringLiteral("/Broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG\r\n\x1a\n not a picture");
    broken.close();
    QString longTitle;
    for (int i = 1; i <= 1000; ++i)
        longTitle += QStringLiteral("\u0416\u0438\u0432\u0430\u044f \U0001F600 line %1#").arg(i);
    const QString script = QStringList({
        QStringLiteral("$PATH:\\"),
        QStringLiteral("$TIMER 3"),
        QStringLiteral("::") + longTitle + QStringLiteral("end"),
        QStringLiteral("::Hostile picture {$pic=\\..\\..\\..\\..\\etc\\passwd} {$color=14}"),
        QStringLiteral("::Missing picture {$pic=\\\U0001F600\\Gone.jpg}"),
        QStringLiteral("$REF {Open}"),
        QStringLiteral("\\Harbour.jpg"),
        QStringLiteral("$REF {Junk}"),
        QStringLiteral("\\Hills.jpg"),
        QStringLiteral("$MENUITEM \\Harbour.jpg,first,Fine"),
        QStringLiteral("$MENUITEM \\Gone \U0001F600.jpg,..\\..\\second,Missing picture"),
        QStringLiteral("$MENUITEM \\Hills.jpg,third,Third"),
        QStringLiteral("$MENU"),
        QStringLiteral("::After the menu"),
        QStringLiteral("$FIN Bad input played."),
        QStringLiteral("$Notes"),
        QStringLiteral("/\\: Junk{"),
        QStringLiteral("$point (abc) ($size=\u0416) ($color=99999999999) ($frame=zz) ($move=?)"),
        QStringLiteral("junk"),
        QStringLiteral("$point (300,300,100) ($RECT=100000x100000)"),
        QStringLiteral("\\Hills.jpg"),
        QStringLiteral("$point (3000,300,100) ($frame=2)"),
        QStringLiteral("\\Broken.png"),
        QStringLiteral("$point (6000,300,100)"),
        QStringLiteral("\\..\\..\\..\\..\\etc\\shadow"),
        QStringLiteral("$point (600,5000) ($frame=14) ($color=1)"),
        QStringLiteral("The last one stands"),
        QStringLiteral("}"),
        QStringLiteral("/\\: Open{"),
        QStringLiteral("$point (600,600) ($frame=14)"),
        QStringLiteral("Never closed"),
    }).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QFile file(dir.path() + QStringLiteral("/Bad.q7m"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script.toUtf8());
    file.close();

    frmHelp w({file.fileName(), QStringLiteral("/show:1")});
    w.resize(900, 640);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    QElapsedTimer clock;
    clock.start();
    QStringList seen;
    bool menuShown = false;
    QString menu;
    int pointersOfOpen = -1, pointersOfJunk = -1;
    for (int i = 0; i < 40 && !w.player().EndScreenShown(); ++i) {
        s.tmr.Tick();
        seen << s.PictComment.left(20);
        if (s.RefBlock == QLatin1String("{Open}"))
            pointersOfOpen = int(s.PointersRight);
        if (s.RefBlock == QLatin1String("{Junk}"))
            pointersOfJunk = int(s.PointersBottom);
        if (!menuShown && s.MenuList.count(QLatin1Char('|')) >= 3) {
            menuShown = true;
            menu = s.MenuList;
        }
    }
    EXPECT_LT(clock.elapsed(), 30000);
    ASSERT_TRUE(w.player().EndScreenShown()) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.player().EndMessage(), QStringLiteral("Bad input played."));
    EXPECT_TRUE(seen.contains(QStringLiteral("Hostile picture")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Missing picture")));
    EXPECT_EQ(pointersOfOpen, 0);     // a block without its closing line draws nothing
    EXPECT_GT(pointersOfJunk, 5000);  // the label after the bad pointers stands
    // The menu keeps its three items; the missing picture is a square of the row height.
    const QStringList rows = menu.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3) << menu.toStdString();
    EXPECT_EQ(rows.at(1).section(QLatin1Char('|'), 2, 2), rows.at(1).section(QLatin1Char('|'), 3, 3));
    // The window is still usable: it plays the shipped sample next.
    w.ucNelgar1_PlayShow(ProgramFolder::path() + QStringLiteral("/ShowPold/Sample.q7m"));
    bool harbour = false;
    for (int i = 0; i < 5 && !harbour; ++i) {
        s.tmr.Tick();
        harbour = s.CurLine.endsWith(QLatin1String("Harbour.jpg"));
    }
    EXPECT_TRUE(harbour);
    EXPECT_GT(s.PicWidth, 0);
}
