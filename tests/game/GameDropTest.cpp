/*
 * Follows single drops through their states: falling, landing and resting, hovering, the flights
 * to tree, cloud and rainbow, and the delayed actions. The drops live in one window shared by the
 * whole process and borrow halo balls from its pool. Time passes only through Step, which runs the
 * window's timer and then the drop's tick, so waits are counted in ticks of 20 ms unless a test
 * passes another length. Clip counts are compared with a baseline because the window outlives each
 * test.
 */
#include "game/GameDrop.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "FieldTestSupport.h"
#include "content/ClipId.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/objects/DropHalo.h"
#include "game/objects/RainCurves.h"
#include "platform/Random.h"

using fieldtest::BallsOnly;
using fieldtest::Window;

namespace {

// One tick as the game runs it: the window moves and animates, then the drop ticks.
void Step(GameDrop& d, int ms = 20)
{
    // The window goes first, so that the drop's tick already sees where this step has moved its
    // clip.
    Window()->OnTimer(ms, 20);
    d.Tick(ms);
}

// Returns the number of ticks made, counted from 1, or budget + 1 when the state never came. At
// least one tick runs even if the drop is in that state already. Callers compare the result with a
// limit, so a timeout shows up as a failed check and not as an endless loop.
int TicksUntil(GameDrop& d, int state, int budget)
{
    for (int i = 1; i <= budget; ++i) {
        Step(d);
        if (d.State() == state)
            return i;
    }
    return budget + 1;
}

class GameDropTest : public ::testing::Test {
protected:
    // A fixed seed keeps the random parts of a drop's life, such as the length of its idle wait,
    // the same from run to run.
    void SetUp() override { SeedRandom(3); }
};

TEST_F(GameDropTest, AColourDropFallsLandsAndRests)
{
    GameDrop drop(Window(), true, BallsOnly());
    // 210 + 35 * 9 = 525 is the resting height of the bottom row; the fall starts at 100.
    drop.Spawn(4, 60, 100, 210 + 35 * 9, true);
    EXPECT_EQ(drop.State(), GameDrop::FALLING);
    EXPECT_EQ(drop.PictureBase(), kClipDropBorn);
    EXPECT_TRUE(drop.IsMoving());

    EXPECT_LT(TicksUntil(drop, GameDrop::LANDING, 200), 200);
    EXPECT_EQ(drop.PictureBase(), kClipDropLanding);
    EXPECT_EQ(drop.Halo()->State(), DropHalo::kStarted);
    EXPECT_EQ(drop.Halo()->BallCount(), 2);  // row 9 carries two balls

    EXPECT_LT(TicksUntil(drop, GameDrop::RESTING, 200), 200);
    EXPECT_EQ(drop.PictureBase(), kClipDropResting);
    EXPECT_EQ(drop.Halo()->State(), DropHalo::kSettled);
    EXPECT_FALSE(drop.IdleTimer().IsStopped());
    // The wait is drawn at random, so only its range of 20 to 60 seconds can be checked.
    EXPECT_GE(drop.IdleTimer().SignalVal(), 20000);
    EXPECT_LE(drop.IdleTimer().SignalVal(), 60000);
    int x = 0;
    int y = 0;
    drop.Position(x, y);
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 525);

    // The idle timer brings a mist puff, which turns into the mist.
    EXPECT_EQ(drop.MistClip(), nullptr);
    // 600 ticks of 100 ms cover the longest idle wait of 60 seconds; the loop stops as soon as the
    // mist is there.
    for (int t = 0; t < 60000 / 100 && drop.MistClip() == nullptr; ++t)
        Step(drop, 100);
    ASSERT_NE(drop.MistClip(), nullptr);
    int cx = 0;
    int cy = 0;
    drop.Centre(cx, cy);
    LClip* mist = drop.MistClip();
    // Halving odd picture sizes in whole numbers can shift a centre by up to a pixel, hence the
    // tolerance.
    EXPECT_NEAR(mist->X() + mist->PicW() / 2.0, cx, 1.0);
    EXPECT_NEAR(mist->Y() + mist->PicH() / 2.0, cy, 1.0);
    EXPECT_EQ(mist->Z(), GameDrop::kDepthMist);
}

TEST_F(GameDropTest, TheBornStepFollowsTheFall)
{
    GameDrop drop(Window(), true, BallsOnly());
    drop.Spawn(2, 60, 0, 350, true);
    LClip* c = drop.MainClip();
    const int n = c->FrameCount();
    ASSERT_EQ(n, 10);
    EXPECT_EQ(c->Frame(), n - 1);  // −1 on the first tick shows the last step
    int last = -1;
    while (drop.State() == GameDrop::FALLING) {
        Step(drop);
        // The tick that ends the fall also changes the picture, so its frame no longer follows the
        // formula below.
        if (drop.State() != GameDrop::FALLING)
            break;
        const int y = static_cast<int>(c->Y());
        // The frame grows with the distance covered. At y 1 it is 9 - 3490 / 350 = 0, at y 175 it
        // is 9 - 5 = 4, and at y 349 it is 9 - 0 = 9.
        const int expected = n - 1 - (n * (350 - y)) / 350;
        EXPECT_EQ(c->Frame(), expected) << "y " << y;
        EXPECT_GE(c->Frame(), last);
        last = c->Frame();
    }
    EXPECT_EQ(last, n - 1);
}

TEST_F(GameDropTest, ABonusKeepsItsPictureAndIsAnchoredOnItsHotSpot)
{
    struct Case {
        int kind;
        int clip;
    } cases[] = {
        {GameDrop::kBonusVertical, kClipBonusLight},
        {GameDrop::kBonusAddDrops, kClipBonusDrop},
        {GameDrop::kBonusHorizontal, kClipBonusLightHorizontal},
    };
    for (const Case& k : cases) {
        GameDrop drop(Window(), true, BallsOnly());
        drop.Spawn(k.kind, 105, 100, 210, true);
        EXPECT_EQ(drop.PictureBase(), k.clip);
        LClip* c = drop.MainClip();
        // The picture is centred on a box of 40 by 40: one 60 pixels wide would get an offset of
        // 10. That is why the centre further down is the spawn point plus 20.
        EXPECT_EQ(c->AlignX(), (c->PicW() - 40) / 2);
        EXPECT_EQ(c->AlignY(), (c->PicH() - 40) / 2);
        EXPECT_LT(TicksUntil(drop, GameDrop::RESTING, 300), 300);
        EXPECT_EQ(drop.PictureBase(), k.clip);
        EXPECT_EQ(c->Mode(), CLIP_STOPPED);
        EXPECT_EQ(drop.Halo()->BallCount(), 0);  // bonus drops carry no halo
        int cx = 0;
        int cy = 0;
        drop.Centre(cx, cy);
        EXPECT_NEAR(cx, 105 + 20, 1);
        EXPECT_NEAR(cy, 210 + 20, 1);
    }
}

TEST_F(GameDropTest, RestingRefusesDeadAndTheWayToTheRainbow)
{
    GameDrop drop(Window(), true, BallsOnly());
    // Place puts the drop down at rest with its mist already shown and the idle timer stopped, so
    // no fall has to be played first.
    drop.Place(60, 525, 1, false);
    EXPECT_EQ(drop.State(), GameDrop::RESTING);
    EXPECT_TRUE(drop.IdleTimer().IsStopped());
    EXPECT_NE(drop.MistClip(), nullptr);
    EXPECT_TRUE(drop.SetState(GameDrop::HOVER_OK));
    // Entering the state the drop is already in is refused, while changing from one highlight to
    // the other is allowed.
    EXPECT_FALSE(drop.SetState(GameDrop::HOVER_OK));
    EXPECT_TRUE(drop.SetState(GameDrop::HOVER_BAD));
    EXPECT_EQ(drop.PictureBase(), kClipDropActiveBad);
    EXPECT_TRUE(drop.SetState(GameDrop::RESTING));

    // These three states cannot be left by resting, hovering or rising, so each needs a new drop.
    for (GameDrop::DropState s : {GameDrop::DEAD, GameDrop::TO_RAINBOW, GameDrop::PATH}) {
        GameDrop d(Window(), true, BallsOnly());
        d.Place(60, 525, 1, false);
        // The result is not looked at here; the state check at the end of the loop shows that the
        // change took place.
        d.SetState(s);
        EXPECT_FALSE(d.SetState(GameDrop::RESTING)) << s;
        EXPECT_FALSE(d.SetState(GameDrop::HOVER_OK)) << s;
        EXPECT_FALSE(d.RiseToRainbow()) << s;
        EXPECT_EQ(d.State(), s);
    }
}

TEST_F(GameDropTest, BandYPutsEachColourOnItsOwnStripe)
{
    // The stripes run from colour 0 at the top to colour 6 at the bottom,
    // colour 3 in the middle of the band.
    const int x = 300;
    const int a = RainCurveA(x - 50);
    const int b = RainCurveB(x - 50);
    // Lower than any stripe, so the first comparison passes.
    int previous = -100000;
    for (int kind = 0; kind < 7; ++kind) {
        GameDrop drop(Window(), true, BallsOnly());
        drop.Place(x, 300, kind, false);
        const int h = drop.MainClip()->PicH();
        const int y = drop.BandY(x);
        // (a - b) / 7 is the height of one stripe, and kind - 3 counts stripes from the middle
        // one, so colour 0 lies three above it and colour 3 adds nothing. The average of both
        // curves at x - 50 and x + 50 is the middle of the band. Taking off h / 2 turns the centre
        // of the picture into its top edge.
        EXPECT_EQ(y,
                  (a - b) / 7 * (kind - 3) + (RainCurveB(x + 50) + RainCurveA(x + 50) + a + b) / 4 - h / 2);
        EXPECT_GT(y, previous);
        previous = y;
    }
}

TEST_F(GameDropTest, FlyingToTheTreeFollowsTheBandThenLandsOnTheSlot)
{
    GameDrop drop(Window(), true, BallsOnly());
    drop.Place(105, 525, 3, false);
    drop.FlyToTree(609, 310);
    EXPECT_EQ(drop.State(), GameDrop::FLYING_TO_TREE);
    EXPECT_TRUE(drop.Covered());
    const auto& path = drop.MainClip()->Waypoints();
    // (b, BandY(b)), the band points b, b + s, … below 609 (s = 100, so six
    // of them: 605 is still left of the slot), then the slot.
    ASSERT_EQ(path.size(), 8u);
    EXPECT_EQ(path[0].x, 105);
    EXPECT_EQ(path[0].y, drop.BandY(105));
    EXPECT_DOUBLE_EQ(path[0].speed, 0.0225);
    // 504 / 5 is 100 in whole numbers, so points 1 to 6 lie at 105, 205 and so on up to 605. Point
    // 1 shares its x with point 0, and the first leg runs at half the speed of the others.
    const int s = (609 - 105) / 5;
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(path[static_cast<size_t>(i)].x, 105 + (i - 1) * s);
        EXPECT_DOUBLE_EQ(path[static_cast<size_t>(i)].speed, 0.045);
    }
    EXPECT_EQ(path.back().x, 609);
    EXPECT_EQ(path.back().y, 310);

    EXPECT_LT(TicksUntil(drop, GameDrop::RESTING, 1000), 1000);
    EXPECT_EQ(drop.PictureBase(), kClipDropCovered);
    EXPECT_EQ(drop.Halo()->State(), DropHalo::kChain);
    int x = 0;
    int y = 0;
    drop.Position(x, y);
    EXPECT_EQ(x, 609);
    EXPECT_EQ(y, 310);

    // A slot left of the drop: straight there after the band.
    GameDrop back(Window(), true, BallsOnly());
    // The slot at 558 lies left of 600, so no band point comes before it and the path is just the
    // start on the band and the slot.
    back.Place(600, 525, 3, false);
    back.FlyToTree(558, 181);
    EXPECT_EQ(back.MainClip()->Waypoints().size(), 2u);
}

TEST_F(GameDropTest, ABonusRisesToTheCloudFadingAndArrives)
{
    GameDrop drop(Window(), true, BallsOnly());
    drop.Place(105, 525, GameDrop::kBonusVertical, false);
    drop.FlyToCloud(105, 125, 0.01);
    EXPECT_EQ(drop.State(), GameDrop::TO_CLOUD);
    // This comes to 5, so 20 fade steps add up to 100.
    EXPECT_EQ(drop.FadeStep(), 100 / (400 / 20));
    EXPECT_EQ(drop.MainClip()->Z(), GameDrop::kDepthToCloud);
    EXPECT_EQ(drop.MistClip(), nullptr);
    drop.FlyToCloud(105, 0, 0.5);  // already on its way: nothing changes
    EXPECT_EQ(drop.MainClip()->Waypoints().back().y, 125);

    EXPECT_LT(TicksUntil(drop, GameDrop::BONUS_ARRIVED, 1000), 1000);
    int x = 0;
    int y = 0;
    drop.Position(x, y);
    EXPECT_EQ(y, 125);
}

TEST_F(GameDropTest, RisingToTheRainbowEndsInThePathAndThenDeath)
{
    GameDrop drop(Window(), true, BallsOnly());
    drop.Place(150, 525, 5, false);
    ASSERT_TRUE(drop.RiseToRainbow());
    EXPECT_EQ(drop.State(), GameDrop::TO_RAINBOW);
    EXPECT_FALSE(drop.RiseToRainbow());
    // The rise is straight up: x stays at 150 and only the height changes to that of the colour's
    // stripe.
    EXPECT_EQ(drop.MainClip()->Waypoints().back().y, drop.BandY(150));
    EXPECT_EQ(drop.MainClip()->Waypoints().back().x, 150);

    EXPECT_LT(TicksUntil(drop, GameDrop::PATH, 2000), 2000);
    // In this state the drop's own clip is hidden and parked at x -1000; the state runs on by
    // itself until the drop is dead.
    EXPECT_FALSE(drop.MainClip()->IsVisible());
    EXPECT_EQ(drop.MainClip()->X(), -1000);
    EXPECT_LT(TicksUntil(drop, GameDrop::DEAD, 2000), 2000);
}

TEST_F(GameDropTest, DelayedActionsWaitTheirTime)
{
    GameDrop drop(Window(), true, BallsOnly());
    drop.Place(60, 490, 0, false);
    // Five ticks make 100 ms, one short of the delay, so the drop starts on the sixth. It then
    // falls one row, from 490 to 525.
    drop.FallOneAfter(101);
    EXPECT_EQ(drop.State(), GameDrop::FALL_ONE);
    for (int t = 0; t < 5; ++t)
        Step(drop);  // 100 ms: still waiting
    EXPECT_FALSE(drop.IsMoving());
    Step(drop);
    EXPECT_TRUE(drop.IsMoving());
    EXPECT_LT(TicksUntil(drop, GameDrop::RESTING, 500), 500);
    int x = 0;
    int y = 0;
    drop.Position(x, y);
    EXPECT_EQ(y, 525);

    drop.DieAfter(400);
    // 400 ms are 20 ticks, and the delay ends on the tick that reaches it, not on the one after.
    EXPECT_EQ(TicksUntil(drop, GameDrop::DEAD, 100), 20);
}

TEST_F(GameDropTest, WithoutAnimationEveryStateEndsAtOnce)
{
    GameDrop fall(Window(), false, BallsOnly());
    fall.Spawn(3, 60, 0, 525, false);
    EXPECT_LE(TicksUntil(fall, GameDrop::RESTING, 10), 2);

    GameDrop sink(Window(), false, BallsOnly());
    sink.Place(60, 525, 3, false);
    // With animation off the 901 ms are not waited for: a single tick is enough.
    sink.AbsorbAfter(901);
    EXPECT_LE(TicksUntil(sink, GameDrop::ABSORBED, 10), 1);

    GameDrop die(Window(), false, BallsOnly());
    die.Place(60, 525, 3, false);
    die.DieAfter(800);
    EXPECT_LE(TicksUntil(die, GameDrop::DEAD, 10), 1);

    GameDrop slide(Window(), false, BallsOnly());
    slide.Place(60, 525, 3, false);
    slide.MoveTo(105, 525);
    EXPECT_LE(TicksUntil(slide, GameDrop::RESTING, 10), 1);

    GameDrop tree(Window(), false, BallsOnly());
    tree.Place(60, 525, 3, false);
    tree.FlyToTree(609, 310);
    // One tick per leg of the path: the band legs never carry over.
    const int legs = static_cast<int>(tree.MainClip()->Waypoints().size());
    EXPECT_LE(TicksUntil(tree, GameDrop::RESTING, 20), legs + 1);

    // A drop hidden while it is on its way arrives at once too.
    GameDrop late(Window(), true, BallsOnly());
    // One animated tick first, so that the switch meets a drop that is already falling.
    late.Spawn(1, 60, 0, 525, true);
    Step(late);
    late.SetAnimated(false);
    EXPECT_LE(TicksUntil(late, GameDrop::RESTING, 10), 2);
}

TEST_F(GameDropTest, DetachingTheMistHandsOverTheVanishingPuff)
{
    GameDrop drop(Window(), true, BallsOnly());
    drop.Place(60, 525, 2, false);
    LClip* mist = drop.MistClip();
    ASSERT_NE(mist, nullptr);
    // The position is noted before the detach, since the clip handed back has to appear just where
    // the old mist was.
    const double mx = mist->X();
    const double my = mist->Y();
    std::unique_ptr<LClip> vanish = drop.DetachMist();
    ASSERT_NE(vanish, nullptr);
    EXPECT_EQ(drop.MistClip(), nullptr);
    EXPECT_EQ(vanish->X(), mx);
    EXPECT_EQ(vanish->Y(), my);
    EXPECT_EQ(drop.DetachMist(), nullptr);
    // The vanishing mist is the caller's, lent to the window until it goes.
    EXPECT_EQ(vanish->Window(), Window());
    EXPECT_FALSE(Window()->Owns(vanish.get()));
}

TEST_F(GameDropTest, ReleaseTakesTheClipsOutOfTheWindow)
{
    // The window is shared by the whole process and may hold clips of other owners, so the count
    // is taken before the drop exists.
    const size_t before = Window()->Clips().size();
    GameDrop drop(Window(), true, BallsOnly());
    drop.Place(60, 525, 2, false);
    EXPECT_GT(Window()->Clips().size(), before);
    drop.Release(false);
    EXPECT_EQ(drop.MainClip(), nullptr);
    EXPECT_EQ(drop.Halo()->BallCount(), 0);
    EXPECT_EQ(Window()->Clips().size(), before);
    int x = 0;
    int y = 0;
    // A drop without a clip reports -1000 for both coordinates of its centre.
    drop.Centre(x, y);
    EXPECT_EQ(x, -1000);
    EXPECT_EQ(y, -1000);
}

}  // namespace
