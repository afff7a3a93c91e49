/*
 * Drives a spark pool through bursts and ticks and watches its list of sparks: how many are
 * active, how they are ordered and how they end. Each test gets a fresh pool of 200 on the shared
 * window, with the random generator seeded the same way. A tick animates the window first and then
 * lets the pool move, sort and retire its sparks. Where start times matter, a hand-set clock
 * replaces the installed one.
 */
#include "game/objects/SparkPool.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "ObjectFixture.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "engine/EngineServices.h"
#include "platform/Random.h"

namespace {

// A clock the test sets by hand, installed while it exists.
class HandClock final : public Clock {
public:
    // Installing returns the clock that was active, and the destructor puts it back. Nested clocks
    // must therefore go in reverse order of creation, as scoped locals do.
    HandClock() : previous_(InstallClock(this)) {}
    ~HandClock() override { InstallClock(previous_); }
    uint32_t Ticks() override { return now; }

    uint32_t now = 0;

private:
    Clock* previous_;
};

class SparkPoolTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Burst sizes and flights depend on random draws; a fixed seed makes each test repeatable
        // whatever ran before it.
        SeedRandom(99);
        engine = objfix::Window();
        pool.Create(engine, 200);
    }
    // Counts visible sparks playing forward. After a purely backward burst these can only be
    // children, which is how the tests detect them.
    int Forward() const
    {
        int n = 0;
        for (const SparkPool::Spark& s : pool.Sparks())
            if (s.clip->IsVisible() && s.clip->Mode() == CLIP_PLAY_FORWARD)
                ++n;
        return n;
    }
    // One game tick: the window animates, then the pool moves and ends sparks.
    void Tick()
    {
        engine->Tick(20, 20);
        pool.Tick();
    }

    LEngine* engine = nullptr;
    SparkPool pool;
};

}  // namespace

TEST_F(SparkPoolTest, PoolCreatesOnce)
{
    EXPECT_EQ(200u, pool.Sparks().size());
    // A pool that already exists ignores a second Create, even with another size; only Clear makes
    // room for a new one.
    pool.Create(engine, 50);
    EXPECT_EQ(200u, pool.Sparks().size());
    pool.Clear();
    EXPECT_FALSE(pool.IsCreated());
    EXPECT_TRUE(pool.Sparks().empty());
    pool.Burst(2, 100, 100, false, false, 3);  // nothing to burst with
    pool.Create(engine, 10);
    EXPECT_EQ(10u, pool.Sparks().size());
}

TEST_F(SparkPoolTest, BurstOfThreeIsExactlyThree)
{
    // Sixty sparks in total, well under the pool's 200, and no tick runs in between, so neither
    // takeover nor expiry can disturb the count.
    for (int i = 0; i < 20; ++i) {
        const int before = pool.ActiveCount();
        pool.Burst(i % 14, 200, 300, false, i % 2 == 0, 3);
        EXPECT_EQ(before + 3, pool.ActiveCount());
    }
}

TEST_F(SparkPoolTest, LargerBurstsVaryByAThird)
{
    pool.Burst(4, 200, 300, false, false, 9);
    const int n = pool.ActiveCount();
    EXPECT_GE(n, 7);  // 9 ± (0 … 2)
    EXPECT_LE(n, 11);
}

TEST_F(SparkPoolTest, ForwardSparksEndWithoutChildren)
{
    pool.Burst(6, 200, 300, false, false, 3);
    for (const SparkPool::Spark& s : pool.Sparks())
        if (s.clip->IsVisible()) {
            EXPECT_EQ(-100, s.clip->Z()) << "sparks fly in front of everything in play";
        }
    int ticks = 0;
    // The tick limit ends the loop if a spark never dies; the check after the loop then reports
    // it.
    while (pool.ActiveCount() > 0 && ticks < 500) {
        Tick();
        ASSERT_LE(pool.ActiveCount(), 3);
        ++ticks;
    }
    EXPECT_EQ(0, pool.ActiveCount());
}

TEST_F(SparkPoolTest, BackwardSparksLeaveBursts)
{
    pool.Burst(6, 200, 300, false, true, 3);
    for (const SparkPool::Spark& s : pool.Sparks())
        if (s.clip->IsVisible()) {
            EXPECT_EQ(CLIP_PLAY_BACKWARD, s.clip->Mode());
        }
    int maxForward = 0;
    int ticks = 0;
    while (pool.ActiveCount() > 0 && ticks < 1000) {
        Tick();
        // Children live only for a while, so the peak is sampled after each tick rather than read
        // at the end.
        maxForward = std::max(maxForward, Forward());
        ++ticks;
    }
    EXPECT_GE(maxForward, 3) << "each reverse spark bursts at least once, into three";
    EXPECT_EQ(0, pool.ActiveCount()) << "the children end without children of their own";
}

TEST_F(SparkPoolTest, ListStaysInStartTimeOrder)
{
    // The later burst takes the idle sparks at the front of the list; the
    // tick sorts it behind the earlier one.
    HandClock clock;
    clock.now = 1000;
    pool.Burst(1, 200, 300, false, false, 3);
    Tick();
    clock.now = 2000;
    pool.Burst(2, 200, 300, false, false, 3);
    // Idle sparks carry start time 0 and so sort to the front, where the new burst picks them up.
    // Until the next tick the list is therefore out of order.
    EXPECT_EQ(2000u, pool.Sparks().front().startTime);
    Tick();
    uint32_t last = 0;
    int early = 0;
    int late = 0;
    for (const SparkPool::Spark& s : pool.Sparks()) {
        // With six sparks in flight, the expected order is 194 zeros, then three of 1000, then
        // three of 2000.
        EXPECT_GE(s.startTime, last);
        last = s.startTime;
        if (!s.clip->IsVisible()) {
            EXPECT_EQ(0u, s.startTime);
        }
        early += s.startTime == 1000u ? 1 : 0;
        late += s.startTime == 2000u ? 1 : 0;
    }
    EXPECT_EQ(3, early) << "a burst of three, stamped with the game clock";
    EXPECT_EQ(3, late);
    // Children of a burst keep the time they are given.
    clock.now = 3000;
    // The fourth argument marks the burst as children, so the clock's 3000 must not be stamped on
    // them.
    pool.Burst(3, 200, 300, true, false, 3);
    Tick();
    EXPECT_EQ(0, std::count_if(pool.Sparks().begin(), pool.Sparks().end(),
                               [](const SparkPool::Spark& s) { return s.startTime == 3000u; }));
}

TEST_F(SparkPoolTest, NoSparkStaysAboveTheWindow)
{
    // Starts 3 px below the top edge, alternating forward and backward bursts, so that upward
    // flight soon meets the limit.
    for (int i = 0; i < 10; ++i)
        pool.Burst(i, 100 + 20 * i, 3.0, false, i % 2 == 1, 3);
    int ticks = 0;
    while (pool.ActiveCount() > 0 && ticks < 1000) {
        Tick();
        for (const SparkPool::Spark& s : pool.Sparks())
            if (s.clip->IsVisible()) {
                ASSERT_GE(s.clip->Y(), 0.0);
            }
        ++ticks;
    }
    EXPECT_EQ(0, pool.ActiveCount());
}

TEST_F(SparkPoolTest, AFullPoolTakesOverTheNewestSpark)
{
    // Clear first, since Create would otherwise leave the 200 sparks in place.
    pool.Clear();
    pool.Create(engine, 3);
    pool.Burst(1, 200, 300, false, false, 3);
    ASSERT_EQ(3, pool.ActiveCount());
    pool.Burst(9, 50, 60, false, false, 3);
    EXPECT_EQ(3, pool.ActiveCount());
    // The newest spark sits at the back of the list, so the second burst's position shows up there
    // while the count stays at 3.
    EXPECT_EQ(50.0, pool.Sparks().back().clip->X());
}
