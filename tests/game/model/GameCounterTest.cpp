/*
 * Pins down how GameCounter adds up elapsed time and when Step signals. A looping counter goes
 * back to zero on its signal, a non-looping one stops and holds its count until Start is called
 * again.
 */
#include "game/model/GameCounter.h"

#include <gtest/gtest.h>

// A 100 ms repeating timer, stepped by the elapsed time of each tick.
TEST(GameCounter, RepeatingTimerSignalsEachPeriod)
{
    GameCounter c;
    c.Start(100, true);
    EXPECT_FALSE(c.Step(40));
    EXPECT_FALSE(c.Step(40));
    EXPECT_TRUE(c.Step(40));  // 120 ≥ 100; the 20 beyond are dropped
    EXPECT_EQ(0, c.Count());
    EXPECT_FALSE(c.IsStopped());
    // Had the extra 20 been kept, 99 more would already signal here.
    EXPECT_FALSE(c.Step(99));
    EXPECT_TRUE(c.Step(1));
}

TEST(GameCounter, PeriodZeroNeverSignals)
{
    GameCounter c;
    c.Start(0, true);
    EXPECT_TRUE(c.IsStopped());
    for (int i = 0; i < 1000; ++i)
        ASSERT_FALSE(c.Step(i));
    EXPECT_EQ(0, c.Count());
    GameCounter fresh;  // default-built counters are stopped too
    EXPECT_FALSE(fresh.Step(1000000));
}

TEST(GameCounter, NonLoopingSignalsOnceThenFreezes)
{
    GameCounter c(3, false);
    EXPECT_FALSE(c.Step(1));
    EXPECT_FALSE(c.Step(1));
    EXPECT_TRUE(c.Step(1));
    EXPECT_TRUE(c.IsStopped());
    EXPECT_EQ(3, c.Count());
    EXPECT_FALSE(c.Step(1));
    EXPECT_EQ(3, c.Count());
}

TEST(GameCounter, OneLongStepSignalsOnlyOnce)
{
    GameCounter c(100, true);
    EXPECT_TRUE(c.Step(250));
    EXPECT_EQ(0, c.Count());
    // 250 leaves no remainder: a kept 50 would make 100 with this step and signal.
    EXPECT_FALSE(c.Step(50));
}

TEST(GameCounter, RestartResetsCountAndFlags)
{
    GameCounter c(2, false);
    // Leaves a count of 5 and a set stop flag for Start to clear.
    c.Step(5);
    ASSERT_TRUE(c.IsStopped());
    c.Start(10, true);
    EXPECT_FALSE(c.IsStopped());
    EXPECT_EQ(0, c.Count());
    EXPECT_EQ(10, c.SignalVal());
    EXPECT_TRUE(c.Loop());
}
