/*
 * Drives DropHalo, the group of balls that gathers around a drop, through its states and checks
 * the balls after each change. A halo borrows its balls from a BallPool when it starts and gives
 * them back when they burst, are released or the halo is destroyed, so many tests compare the
 * pool's InUse count before and after. State calls such as Settle, Spin or Chain set a goal, and
 * repeated Tick calls with the drop's position carry it out. Halos are locals of the test bodies
 * and so are destroyed before the fixture's pool, which they point to.
 */
#include "game/objects/DropHalo.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ObjectFixture.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/objects/BallPool.h"
#include "game/objects/RingOffsetTable.h"
#include "game/objects/SparkPool.h"
#include "platform/Random.h"

namespace {

// HaloTopLeft and X()/Y() use the same formula, so the position passed to Tick agrees with the one
// the halo reads through the interface. Row 0 lies at y 210 and row 9 at 210 + 35 * 9 = 525; keep
// both copies in step.
class FakeDrop : public HaloDrop {
public:
    FakeDrop(int colour, int row) : colour_(colour), row_(row) {}
    int HaloColour() const override { return colour_; }
    int HaloRow() const override { return row_; }
    void HaloTopLeft(double& x, double& y) const override
    {
        x = 60.0;
        y = 210.0 + 35.0 * row_;
    }
    double X() const { return 60.0; }
    double Y() const { return 210.0 + 35.0 * row_; }
    void SetRow(int row) { row_ = row; }

private:
    int colour_;
    int row_;
};

// Compares addresses only and reads nothing through clip, so it can also be asked about a clip
// whose pool is already gone.
bool InWindow(const LClip* clip)
{
    const std::vector<LClip*>& list = objfix::Window()->Clips();
    return std::find(list.begin(), list.end(), clip) != list.end();
}

class DropHaloTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed repeats the same random sequence in each test, whichever tests ran before
        // it.
        SeedRandom(1234);
        FillRingOffsetTable();
        engine = objfix::Window();
        pool.reset(new BallPool(engine, BallPool::kBalls));  // as a game makes it
    }

    // Ticks the halo with the drop standing still until every ball settled.
    int TickUntilSettled(DropHalo& halo, const FakeDrop& drop, int limit = 3000)
    {
        // Counts the ticks after which the halo still wanted updates: a halo at rest after the
        // first tick gives 0, and one that never rests gives limit. Callers therefore assert a
        // result below limit.
        int n = 0;
        do {
            halo.Tick(20, drop.X(), drop.Y(), 0);
        } while (halo.NeedsUpdate() && ++n < limit);
        return n;
    }

    LEngine* engine = nullptr;
    std::unique_ptr<BallPool> pool;
};

}  // namespace

// A drop lands: its halo gathers on ring 15 around it and comes to rest.
TEST_F(DropHaloTest, LandingHaloSettlesExactlyOnItsRing)
{
    FakeDrop drop(3, 0);
    DropHalo halo(engine, pool.get(), nullptr);
    EXPECT_EQ(DropHalo::kInactive, halo.State());
    halo.Start(drop.X(), drop.Y(), &drop, 0);
    EXPECT_EQ(DropHalo::kStarted, halo.State());
    ASSERT_EQ(8, halo.BallCount());
    halo.Settle();
    EXPECT_EQ(DropHalo::kSettled, halo.State());

    ASSERT_LT(TickUntilSettled(halo, drop), 3000);
    for (HaloBall* b : halo.Balls()) {
        // The doubles are compared without tolerance, so a ball that merely comes close fails: the
        // final step has to put it on the target itself.
        EXPECT_EQ(drop.X() + RingOffsetX(b->angle, kRing15), b->clip->X());
        EXPECT_EQ(drop.Y() + RingOffsetY(b->angle, kRing15), b->clip->Y());
        EXPECT_TRUE(b->clip->IsVisible());
        // Colour 3 uses the groups 4 … 7 on its inner rings.
        if (b->ring <= 1) {
            EXPECT_GE(b->variant, 4);
            EXPECT_LE(b->variant, 7);
        }
    }
}

TEST_F(DropHaloTest, BallCountFollowsTheLandingRow)
{
    FakeDrop top(1, 0);
    FakeDrop bottom(1, 9);
    DropHalo a(engine, pool.get(), nullptr);
    DropHalo b(engine, pool.get(), nullptr);
    a.Start(top.X(), top.Y(), &top, 0);
    b.Start(bottom.X(), bottom.Y(), &bottom, 9);
    EXPECT_EQ(8, a.BallCount());
    ASSERT_EQ(2, b.BallCount());
    for (HaloBall* ball : b.Balls())
        EXPECT_EQ(-11, ball->clip->Z()) << "fewer than 4 balls all float in front";
    // Start only works once.
    a.Start(top.X(), top.Y(), &top, 9);
    EXPECT_EQ(8, a.BallCount());
}

TEST_F(DropHaloTest, RefillTimerThinsOutADeeperHalo)
{
    FakeDrop drop(2, 0);
    DropHalo halo(engine, pool.get(), nullptr);
    halo.Start(drop.X(), drop.Y(), &drop, 0);
    halo.Settle();
    // The halo started in row 0 gets no call about the move. It can notice only through the drop
    // it was given and the Tick position, whose y goes from 210 to 525.
    drop.SetRow(9);  // the drop sank (the rows below it were absorbed)
    int ms = 0;
    int firstLoss = -1;
    int last = halo.BallCount();
    // Going from eight balls to two takes six losses. The time limit, 6000 ticks of 100 ms, ends
    // the loop if the halo stops shrinking too early.
    while (halo.BallCount() > 2 && ms < 600000) {
        halo.Tick(100, drop.X(), drop.Y(), 0);
        ms += 100;
        ASSERT_GE(last - halo.BallCount(), 0);
        ASSERT_LE(last - halo.BallCount(), 1) << "one ball per refill";
        if (firstLoss < 0 && halo.BallCount() < last)
            firstLoss = ms;
        last = halo.BallCount();
    }
    EXPECT_EQ(2, halo.BallCount());
    EXPECT_GE(firstLoss, 30000);
    EXPECT_LT(firstLoss, 52500);
    // 1000 ticks make 100 seconds, longer than the 52.5 seconds allowed for the first loss, so a
    // further loss would have time to show.
    for (int i = 0; i < 1000; ++i)
        halo.Tick(100, drop.X(), drop.Y(), 0);
    EXPECT_EQ(2, halo.BallCount()) << "the target count is kept";
}

TEST_F(DropHaloTest, AnExhaustedPoolMakesNoMoreBalls)
{
    BallPool& shared = *pool;
    EXPECT_EQ(600, shared.Size());
    const int before = shared.InUse();
    FakeDrop drop(4, 0);
    std::vector<std::unique_ptr<DropHalo>> halos;
    // With eight balls per halo an unused pool of 600 is empty after 75 halos. A last halo may get
    // fewer than eight, but one with none while balls are left would loop forever, hence the
    // assertion inside.
    while (shared.InUse() < shared.Size()) {
        halos.emplace_back(new DropHalo(engine, &shared, nullptr));
        halos.back()->Start(drop.X(), drop.Y(), &drop, 0);
        ASSERT_GT(halos.back()->BallCount(), 0);
    }
    DropHalo extra(engine, &shared, nullptr);
    extra.Start(drop.X(), drop.Y(), &drop, 0);
    EXPECT_EQ(0, extra.BallCount());
    // Chaining may not conjure up balls either when the halo has none and the pool is empty.
    extra.Chain();
    EXPECT_EQ(0, extra.BallCount());
    // The halo named extra is still alive here but holds no balls, so it does not disturb the
    // count.
    halos.clear();  // each halo gives its balls back
    EXPECT_EQ(before, shared.InUse());
}

// A game's pool goes with the game: the balls still shown leave the window's
// draw list first, so the window never keeps a clip the pool destroyed.
TEST_F(DropHaloTest, APoolThatGoesTakesItsShownBallsOutOfTheWindow)
{
    std::vector<LClip*> shown;
    {
        BallPool own(engine, 5);
        EXPECT_EQ(5, own.Size());
        for (int i = 0; i < 3; ++i)
            shown.push_back(own.Acquire()->clip.get());
        // Release finds the record by its clip. The other two balls stay acquired on purpose, so
        // that the end of the block tests the pool's destructor.
        own.Release(shown[1]);
        EXPECT_EQ(2, own.InUse());
        EXPECT_FALSE(InWindow(shown[1]));
        EXPECT_TRUE(InWindow(shown[0]));
        EXPECT_TRUE(InWindow(shown[2]));
    }
    EXPECT_FALSE(InWindow(shown[0]));
    EXPECT_FALSE(InWindow(shown[2]));
}

TEST_F(DropHaloTest, StateChangesFollowTheRefusalRules)
{
    FakeDrop drop(3, 1);
    DropHalo halo(engine, pool.get(), nullptr);
    halo.Settle();
    halo.Spin();
    halo.Flight();
    EXPECT_EQ(DropHalo::kInactive, halo.State()) << "an inactive halo ignores them";
    halo.Start(drop.X(), drop.Y(), &drop, 1);
    halo.HoverOk(8);
    EXPECT_EQ(DropHalo::kHoverOk, halo.State());
    EXPECT_DOUBLE_EQ(0.02, halo.Stiffness());
    halo.TreeSparkle();
    halo.Settle();
    EXPECT_EQ(DropHalo::kTreeSparkle, halo.State()) << "settling is refused while sparkling";
    // Sparkling spins 36 updates, then the halo chains.
    for (int i = 0; i < 36; ++i)
        halo.Tick(20, drop.X() + i, drop.Y(), 0);
    EXPECT_EQ(DropHalo::kTreeSparkle, halo.State());
    // After 36 ticks the state is still kTreeSparkle; the thirty-seventh makes the change.
    halo.Tick(20, drop.X() + 100, drop.Y(), 0);
    EXPECT_EQ(DropHalo::kChain, halo.State());
}

TEST_F(DropHaloTest, SpinningSettlesAfterThirtySixUpdates)
{
    FakeDrop drop(5, 1);
    DropHalo halo(engine, pool.get(), nullptr);
    halo.Start(drop.X(), drop.Y(), &drop, 1);
    halo.Spin();
    EXPECT_DOUBLE_EQ(0.06, halo.Stiffness());
    // One tick more than the 36 updates, because the change comes on the tick after them. Unlike
    // sparkling, spinning ends in kSettled, and the stiffness drops from 0.06 to 0.04.
    for (int i = 0; i < 37; ++i)
        halo.Tick(20, drop.X() + i, drop.Y(), 0);
    EXPECT_EQ(DropHalo::kSettled, halo.State());
    EXPECT_DOUBLE_EQ(0.04, halo.Stiffness());
}

TEST_F(DropHaloTest, ChainArrangesNineBallsOnTheTree)
{
    FakeDrop drop(3, 0);
    DropHalo halo(engine, pool.get(), nullptr);
    halo.Start(drop.X(), drop.Y(), &drop, 0);
    halo.Chain();
    EXPECT_EQ(DropHalo::kChain, halo.State());
    EXPECT_LE(halo.BallCount(), 9);
    EXPECT_GT(halo.BallCount(), 0);
    for (HaloBall* b : halo.Balls()) {
        EXPECT_LE(b->ring, 1);
        EXPECT_EQ(-11, b->clip->Z());
        // Balls with a variant above 6 carry an angle shifted by 3, so the shift is undone before
        // comparing: variant 7 at angle 8 counts as 5 and passes, while variant 6 at angle 8
        // fails.
        const int a = b->variant > 6 ? b->angle - 3 : b->angle;
        EXPECT_TRUE((a >= 0 && a <= 5) || (a >= 23 && a <= 27)) << "angle " << b->angle;
    }
    // A red drop gives back every ball that would hang on the low side, a
    // violet one every ball of the high side.
    FakeDrop red(0, 0);
    DropHalo redHalo(engine, pool.get(), nullptr);
    redHalo.Start(red.X(), red.Y(), &red, 0);
    redHalo.Chain();
    for (HaloBall* b : redHalo.Balls()) {
        const int a = b->variant > 6 ? b->angle - 3 : b->angle;
        EXPECT_TRUE(a >= 0 && a <= 5) << "angle " << b->angle;
    }
}

TEST_F(DropHaloTest, FlightPutsBallsInFrontOfTheFlyingDrop)
{
    FakeDrop drop(6, 2);
    DropHalo halo(engine, pool.get(), nullptr);
    halo.Start(drop.X(), drop.Y(), &drop, 2);
    halo.Flight();
    EXPECT_EQ(DropHalo::kFlight, halo.State());
    for (HaloBall* b : halo.Balls()) {
        // These depths do not overlap the -11 that chained balls get.
        EXPECT_GE(b->clip->Z(), -14);
        EXPECT_LE(b->clip->Z(), -12);
    }
}

TEST_F(DropHaloTest, TakeAndAddBallsMoveTheRecords)
{
    FakeDrop drop(2, 0);
    DropHalo from(engine, pool.get(), nullptr);
    DropHalo to(engine, pool.get(), nullptr);
    from.Start(drop.X(), drop.Y(), &drop, 0);
    std::vector<HaloBall*> moved;
    // The records change hands without passing through the pool, which still counts them as in
    // use. The first halo has to forget them, or both halos would give back the same eight.
    from.TakeBalls(moved);
    EXPECT_EQ(0, from.BallCount());
    ASSERT_EQ(8u, moved.size());
    to.AddBalls(moved);
    EXPECT_EQ(8, to.BallCount());
    const int inUse = pool->InUse();
    to.ReleaseAll();
    EXPECT_EQ(inUse - 8, pool->InUse());
}

TEST_F(DropHaloTest, ToRainbowFliesIntoTheBandAndBurstsOnArrival)
{
    // Declared before the halo, which keeps a pointer to it, and so destroyed after it.
    SparkPool sparks;
    sparks.Create(engine, 200);
    FakeDrop drop(4, 0);
    DropHalo halo(engine, pool.get(), &sparks);
    halo.Start(drop.X(), drop.Y(), &drop, 0);
    ASSERT_EQ(8, halo.BallCount());

    // The left edge at x 300 runs from y 20 to 100, the right edge at x 400 from 40 to 140. The
    // checks below use the box around both: 20 + 5 = 25 to 140 - 5 = 135.
    const BandQuad q = {300, 20, 300, 100, 400, 40, 400, 140};
    halo.ToRainbow(q);
    EXPECT_EQ(DropHalo::kToRainbow, halo.State());
    for (HaloBall* b : halo.Balls()) {
        ASSERT_EQ(1u, b->clip->Waypoints().size());
        const Waypoint& w = b->clip->Waypoints().front();
        EXPECT_GE(w.x, 300);
        EXPECT_LT(w.x, 400);
        EXPECT_GE(w.y, 25);  // the band is narrowed by 5 px on each edge
        EXPECT_LE(w.y, 135);
        EXPECT_GE(w.speed, 0.005 / 3);
        EXPECT_LE(w.speed, 0.005);
    }
    int ticks = 0;
    while (halo.BallCount() > 0 && ticks < 2000) {
        // The balls now follow waypoints on their clips, so the engine is ticked as well, ahead of
        // the halo that looks for arrivals.
        engine->Tick(20, 20);
        halo.Tick(20, drop.X(), drop.Y(), 0);
        ++ticks;
    }
    EXPECT_EQ(0, halo.BallCount());
    EXPECT_EQ(8 * 3, sparks.ActiveCount()) << "every arriving ball bursts into three sparks";
}

TEST_F(DropHaloTest, BurstAllTurnsBallsIntoSparks)
{
    SparkPool sparks;
    sparks.Create(engine, 200);
    FakeDrop drop(1, 0);
    DropHalo halo(engine, pool.get(), &sparks);
    halo.Start(drop.X(), drop.Y(), &drop, 0);
    const int inUse = pool->InUse();
    halo.BurstAll();
    EXPECT_EQ(0, halo.BallCount());
    // The balls go back to the pool within the call, with no tick needed; 8 balls at three sparks
    // each make the 24 below.
    EXPECT_EQ(inUse - 8, pool->InUse());
    EXPECT_EQ(24, sparks.ActiveCount());
}
