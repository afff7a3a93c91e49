#include "game/model/AutoSaveClock.h"

#include <gtest/gtest.h>

// A level's start saves at its first quiet turn, its end at once, and play
// in between once a minute at the next quiet turn.
TEST(AutoSaveClock, SavesAtLevelStartEndAndEveryMinuteOfPlay)
{
    AutoSaveClock clock;
    EXPECT_FALSE(clock.Step(20, true));  // nothing started yet, nothing due

    clock.LevelStarted();
    EXPECT_FALSE(clock.Step(20, false));  // the first filling is still falling
    EXPECT_TRUE(clock.Step(20, true));
    clock.Saved();
    EXPECT_FALSE(clock.Step(20, true));

    // A minute of play, most of it busy: due at the first quiet tick after.
    for (int t = 0; t < AutoSaveClock::kPeriodMs; t += 20)
        EXPECT_FALSE(clock.Step(20, false)) << t;
    EXPECT_TRUE(clock.Step(20, true));
    clock.Saved();

    // The end of a level does not wait for a quiet turn.
    clock.LevelEnded();
    EXPECT_TRUE(clock.Step(20, false));
    clock.Saved();
    EXPECT_FALSE(clock.Step(20, true));
}

TEST(AutoSaveClock, OffAsksForNothing)
{
    AutoSaveClock clock;
    clock.SetEnabled(false);
    clock.LevelStarted();
    clock.LevelEnded();
    for (int t = 0; t < 2 * AutoSaveClock::kPeriodMs; t += 1000)
        EXPECT_FALSE(clock.Step(1000, true));
}
