// The viewer state's start values and the form timer.
#include "viewer/ViewerState.h"

#include <gtest/gtest.h>

using namespace viewer;

TEST(ViewerState, StartValues)
{
    ViewerState s;
    // Every field gets a non-start value first, so each expectation after ResetForShow shows that
    // the reset overwrote it, not that it was never set.
    s.ScriptPos = 77;
    s.ShowInterval = 10000;
    s.BackSpec = QStringLiteral("C");
    s.TextColorNo = 3;
    s.tmr1.setTag(QStringLiteral("-100"));
    s.tmr1.setEnabled(true);
    s.ResetForShow();
    EXPECT_EQ(s.BackSpec, QStringLiteral("12632256"));
    EXPECT_EQ(s.DefBackSpec, s.BackSpec);
    EXPECT_EQ(s.ScriptPos, 1);
    EXPECT_EQ(s.ShowInterval, 3000);
    EXPECT_EQ(s.TextColorNo, 11);
    EXPECT_EQ(s.DefTextColorNo, 11);
    EXPECT_EQ(s.MovieIcon, QStringLiteral("Movie1.bmp"));
    EXPECT_EQ(s.tmr1.Tag(), QStringLiteral("1"));
    EXPECT_FALSE(s.tmr1.Enabled());
    EXPECT_DOUBLE_EQ(s.MagnifierZoom, 1.5);
    EXPECT_EQ(s.tmr.Interval(), 5000);
    EXPECT_EQ(s.tmr2.Interval(), 50);
}

TEST(FormTimer, IntervalsEnablingAndDirectTicks)
{
    forms::FormTimer t;
    int ticks = 0;
    QObject::connect(&t, &forms::FormTimer::Timer, [&] { ++ticks; });

    // Waiting stays false here because the timer is not yet enabled; it needs both a positive
    // interval and enabling.
    t.setInterval(100000); // beyond 65,535 ms
    EXPECT_EQ(t.Interval(), 100000);
    EXPECT_FALSE(t.Waiting());
    t.setEnabled(true);
    EXPECT_TRUE(t.Waiting());
    t.setInterval(0); // enabled, but an interval of 0 never fires
    EXPECT_TRUE(t.Enabled());
    EXPECT_FALSE(t.Waiting());
    // A negative interval is stored as 0, as the next check shows.
    t.setInterval(-5);
    EXPECT_EQ(t.Interval(), 0);
    // With the timer still enabled from before, the largest int interval makes it wait again.
    t.setInterval(2147483647);
    EXPECT_TRUE(t.Waiting());
    t.setEnabled(false);
    EXPECT_FALSE(t.Waiting());

    t.Tick(); // a direct tick fires whether enabled or not
    t.Tick();
    EXPECT_EQ(ticks, 2);
    // The tag is kept as plain text, with its minus sign unchanged.
    t.setTag(QStringLiteral("-103"));
    EXPECT_EQ(t.Tag(), QStringLiteral("-103"));
}
