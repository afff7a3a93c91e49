/*
 * Checks GameRain, an arc picture uncovered from its right end by a percentage. SetTarget only
 * stores a goal and Step creeps towards it over time, while Reveal jumps to a value at once; both
 * move the edges read through VisibleStart and FadeStart. The pixel test compares the picture's
 * alpha with a mask, and the remaining tests ask for points on the band. The fixture installs the
 * picture and resets the arc first, except in the last test, which runs without one.
 */
#include "game/objects/GameRain.h"

#include <gtest/gtest.h>

#include "ObjectFixture.h"
#include "engine/LClip.h"
#include "engine/SurfaceUtils.h"
#include "game/objects/ObjectSettings.h"
#include "content/SoundTable.h"
#include "game/objects/RainCurves.h"
#include "ServiceDoubles.h"

namespace {

class GameRainTest : public testing::Test {
protected:
    void SetUp() override
    {
        objfix::Install();
        rain.Reset();
        // The tests read the clip without checking it again, so a missing picture has to stop them
        // here.
        ASSERT_NE(nullptr, rain.Clip());
    }

    // Steps until the arc reaches its target (at most limit steps of 100 ms).
    int StepToTarget(int limit = 500)
    {
        int steps = 0;
        // One 100 ms step moves one percent, so the result is also the distance in percent. A
        // result equal to limit usually means the target was not reached.
        while (rain.Current() != rain.Target() && steps < limit) {
            rain.Step(100);
            ++steps;
        }
        return steps;
    }

    // Declared before rain, so it is constructed first and destroyed last.
    testkit::RecordingSound sounds;
    GameRain rain{objfix::Window()};
};

}  // namespace

// How the background drives the arc: reset per level, then a target the arc creeps to.
TEST_F(GameRainTest, CreepsOnePercentPerHundredMilliseconds)
{
    EXPECT_EQ(0, rain.Current());
    rain.SetTarget(50);
    EXPECT_EQ(0, rain.Current()) << "nothing changes before a step";
    rain.Step(60);
    EXPECT_EQ(0, rain.Current());
    // 60 ms and 40 ms add up to one full step, so time left over from a call has to carry into the
    // next.
    rain.Step(40);
    EXPECT_EQ(1, rain.Current());
    EXPECT_EQ(49, StepToTarget());  // 50 steps from the reset in all
    EXPECT_EQ(50, rain.Current());
    rain.Step(100);
    EXPECT_EQ(50, rain.Current());
    EXPECT_EQ(0, sounds.Count(kSoundRemoveRain)) << "growing is silent";
}

TEST_F(GameRainTest, EveryStepDownPlaysTheShrinkSound)
{
    rain.SetTarget(50);
    StepToTarget();
    rain.SetTarget(40);
    EXPECT_EQ(10, StepToTarget());
    EXPECT_EQ(40, rain.Current());
    // Includes the climb to 50, which adds no sound: only the ten steps from 50 down to 40 count.
    EXPECT_EQ(10, sounds.Count(kSoundRemoveRain));
    EXPECT_EQ(10u, sounds.played.size()) << "and nothing else";
    for (const std::pair<int, int>& play : sounds.played)
        EXPECT_EQ(2, play.second) << "on the first free channel, over whatever plays";
}

TEST_F(GameRainTest, TargetsOutsideTheRangeShowStubOrWholeArc)
{
    const int w = rain.Clip()->PicW();
    // Integer division cuts the fraction off: a width of 810 gives 4860 / 100 = 48 and an edge at
    // 762. The formula must round just as the arc does.
    const int stubVisible = w - (w * 6) / 100;
    EXPECT_EQ(stubVisible, rain.VisibleStart()) << "a reset shows the 6 % stub";
    EXPECT_EQ(stubVisible - GameRain::kSoftEdge, rain.FadeStart());

    rain.SetTarget(3);
    StepToTarget();
    EXPECT_EQ(3, rain.Current());
    EXPECT_EQ(stubVisible, rain.VisibleStart());

    // At 130 percent the plain formula would give a negative column, so both edges have to stop at
    // 0. The way from 3 takes 127 steps, well within the limit.
    rain.SetTarget(130);
    StepToTarget();
    EXPECT_EQ(130, rain.Current()) << "current keeps the value passed";
    EXPECT_EQ(0, rain.VisibleStart());
    EXPECT_EQ(0, rain.FadeStart());
}

TEST_F(GameRainTest, RevealFiftyHidesLeftRampsEdgeAndShowsRight)
{
    rain.Reveal(50);
    SDL_Surface* s = rain.Clip()->Surface();
    ASSERT_NE(nullptr, s);
    const int w = rain.Clip()->PicW();
    const int visible = w - (w * 50) / 100;
    const int fade = visible - GameRain::kSoftEdge;
    ASSERT_EQ(visible, rain.VisibleStart());
    ASSERT_EQ(fade, rain.FadeStart());

    EXPECT_TRUE(IsBlending(s)) << "the arc must blend over the sky";

    SDL_LockSurface(s);
    for (int x = 0; x < w; ++x) {
        // B is the band's upper curve and A its lower one, with A's row left out. The check
        // against s->h keeps the read inside the picture where the curve runs below it.
        for (int y = RainCurveB(x); y < RainCurveA(x) && y < s->h; ++y) {
            const int a = objfix::AlphaAt(s, x, y);
            const int m = objfix::ArcMaskAt(x, y);
            if (x < fade) {
                ASSERT_EQ(0, a) << "left of the soft edge at " << x << "," << y;
            } else if (x < visible) {
                // The ramp scales the mask instead of replacing it. Halfway across the edge it is
                // 127.5, so a mask value of 255 gives alpha 127 after the cast.
                const double ramp = (x - fade) * 255.0 / GameRain::kSoftEdge;
                ASSERT_EQ(static_cast<int>(m * ramp / 255.0), a) << "soft edge at " << x << "," << y;
            } else {
                ASSERT_EQ(m, a) << "shown part at " << x << "," << y;
            }
        }
    }
    // The ramp rises from nothing to almost the mask's value across the edge.
    const int y = (RainCurveB(visible - 1) + RainCurveA(visible - 1)) / 2;
    EXPECT_EQ(0, objfix::AlphaAt(s, fade, y));
    EXPECT_LT(objfix::AlphaAt(s, fade + 10, y), objfix::AlphaAt(s, fade + 40, y));
    EXPECT_GE(objfix::AlphaAt(s, visible - 1, y), 190);
    SDL_UnlockSurface(s);

    // Shrinking back hides what lies left of the new edge again.
    rain.Reveal(20);
    SDL_LockSurface(s);
    // Ten pixels inside the part shown at 50 percent. With a width of 800 that is column 410,
    // while 20 percent starts at 640.
    const int x = w - (w * 50) / 100 + 10;
    EXPECT_EQ(0, objfix::AlphaAt(s, x, (RainCurveB(x) + RainCurveA(x)) / 2));
    SDL_UnlockSurface(s);
}

TEST_F(GameRainTest, EndPointSitsInTheMiddleOfTheSoftEdge)
{
    // The outputs start out different, so the comparison fails if EndPoint leaves them untouched.
    // 0 and 6 percent agree because the stub is the least that is shown.
    int x0 = 0, y0 = 0, x6 = 1, y6 = 1;
    rain.EndPoint(0, x0, y0);
    rain.EndPoint(6, x6, y6);
    EXPECT_EQ(x6, x0);
    EXPECT_EQ(y6, y0);

    int x = 0, y = 0;
    rain.EndPoint(50, x, y);
    const int w = rain.Clip()->PicW();
    const int px = w - (w * 50) / 100 - 25;
    EXPECT_EQ(static_cast<int>(rain.Clip()->X()) + px, x);
    EXPECT_EQ(static_cast<int>(rain.Clip()->Y()) + (RainCurveB(px) + RainCurveA(px)) / 2, y);
}

TEST_F(GameRainTest, BandQueries)
{
    // BandY takes a window x, so the clip's offset is added to reach picture column 400.
    const int cx = static_cast<int>(rain.Clip()->X());  // the arc sits at x −2
    EXPECT_EQ((RainCurveB(400) + RainCurveA(400)) / 2, rain.BandY(400 + cx, -1));
    // A is below B, so the difference is negative and the point lies above the band: with B 100
    // and A 170 it is 100 - 10 = 90.
    EXPECT_EQ(RainCurveB(400) + (RainCurveB(400) - RainCurveA(400)) / 7, rain.BandY(400 + cx, 0));

    BandQuad q{};
    ASSERT_TRUE(rain.BandCorners(400, q));
    EXPECT_EQ(350, q.topLeftX);
    EXPECT_EQ(RainCurveB(350), q.topLeftY);
    EXPECT_EQ(RainCurveA(350), q.bottomLeftY);
    EXPECT_EQ(450, q.topRightX);
    EXPECT_EQ(RainCurveB(450), q.topRightY);
    EXPECT_EQ(RainCurveA(450), q.bottomRightY);
}

TEST(GameRainWithoutPicture, QueriesLeaveOutputsAlone)
{
    // A null window leaves the arc without a picture. The odd starting values 7, 8 and 99 show
    // that failed queries write nothing.
    GameRain rain(nullptr);
    int x = 7, y = 8;
    rain.EndPoint(50, x, y);
    EXPECT_EQ(7, x);
    EXPECT_EQ(8, y);
    BandQuad q{};
    q.topLeftX = 99;
    EXPECT_FALSE(rain.BandCorners(300, q));
    EXPECT_EQ(99, q.topLeftX);
    rain.Reveal(40);  // no picture: only the value is kept
    EXPECT_EQ(40, rain.Current());
}
