/*
 * Checks how one percent value steers the mist, the cloud and the rain arc of a background, and
 * how whitening and the animated switch change that. The fixture gives each test a new window and
 * a background at level 0 that draws into it. The tests set a percent or whiten, then read the
 * mist's alpha back from its surface, so they see the picture itself and not just the number the
 * background reports. Teardown runs against the order of setup.
 */
#include "game/GameBackground.h"

#include <gtest/gtest.h>

#include "engine/LClip.h"
#include "engine/SurfaceUtils.h"
#include "game/SkyTestSupport.h"
#include "game/objects/GameRain.h"

namespace {

// Alpha of the mist's pixel (x, y).
int MistAlphaAt(const LClip& mist, int x, int y)
{
    // The pixel is copied while the surface is locked and decoded after the unlock. The three
    // colour checks hold the mist to pure white, so alpha is the one thing that may vary.
    SDL_Surface* s = mist.Surface();
    SDL_LockSurface(s);
    const uint32_t p = GetPixel(s, x, y);
    SDL_UnlockSurface(s);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);
    return a;
}

class GameBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body but not TearDown, which then resets pointers
        // that may still be null.
        ASSERT_TRUE(skytest::GeneratedArtPresent());
        ASSERT_NE(skytest::Screen(), nullptr) << SDL_GetError();
        window = skytest::MakeWindow();
        sky.reset(new GameBackground());
        sky->Init(window.get(), true);
        sky->SetLevel(0);
    }

    void TearDown() override
    {
        // The background was given a bare pointer to the window, so it goes first, while the
        // window still exists.
        sky.reset();
        window.reset();
        ClipLib::Shutdown();
    }

    std::unique_ptr<LEngine> window;
    std::unique_ptr<GameBackground> sky;
};

TEST_F(GameBackgroundTest, LevelStartStampsTheLandscapeAndShowsTheWholeMist)
{
    LClip* mist = sky->Mist();
    ASSERT_NE(mist, nullptr);
    EXPECT_EQ(mist->PicW(), 700);
    EXPECT_EQ(mist->PicH(), 600);
    EXPECT_EQ(static_cast<int>(mist->X()), 0);
    EXPECT_EQ(static_cast<int>(mist->Y()), 0);
    EXPECT_TRUE(mist->IsVisible());
    EXPECT_NE(skytest::ListIndex(*window, mist), -1);
    EXPECT_EQ(MistAlphaAt(*mist, 0, 0), 150);
    EXPECT_EQ(MistAlphaAt(*mist, 599, 599), 150);
    // Over its last 100 columns the mist thins out to nothing, a little at each.
    int previous = 150;
    // Falling from 150 to 0 over 100 columns is 1.5 a column, so whole-number steps are 1 or 2 and
    // the limit of 3 leaves a little room.
    for (int x = 600; x < 700; ++x) {
        const int a = MistAlphaAt(*mist, x, 300);
        EXPECT_LE(a, previous) << "x " << x;
        EXPECT_GE(a, previous - 3) << "x " << x;
        previous = a;
    }
    EXPECT_LE(previous, 1);
    EXPECT_EQ(sky->Whiteness(), 150);
    ASSERT_NE(sky->Cloud().Clip(), nullptr);  // Cloud1
    EXPECT_EQ(sky->Cloud().Percent(), 0);
    ASSERT_NE(sky->Rain(), nullptr);
    EXPECT_NE(sky->Rain()->Clip(), nullptr);

    // The landscape lies in the window's background, not in the draw list.
    ASSERT_NE(window->Background(), nullptr);
    SDL_LockSurface(window->Background());
    // The grid takes 17 rows and 20 columns, 340 samples, and asks for more than 100 that are not
    // black.
    long lit = 0;
    for (int y = 0; y < 600; y += 37) {
        for (int x = 0; x < 800; x += 41) {
            lit += GetPixel(window->Background(), x, y) & 0xFFFFFF ? 1 : 0;
        }
    }
    SDL_UnlockSurface(window->Background());
    EXPECT_GT(lit, 100);
}

TEST_F(GameBackgroundTest, MistClearsWithThePercent)
{
    struct Case {
        int percent;
        int alpha;
    };
    // The expected alpha is 150 * (100 - percent) / 100, rounded down: 99 gives 1.5, so 1, and 1
    // gives 148.5, so 148. Going from 99 back to 1 shows that the percent may also fall.
    const Case cases[] = {{0, 150}, {50, 75}, {99, 1}, {1, 148}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.percent);
        sky->SetPercent(k.percent);
        EXPECT_EQ(sky->MistAlpha(), k.alpha);
        EXPECT_EQ(MistAlphaAt(*sky->Mist(), 350, 300), k.alpha);
        EXPECT_TRUE(sky->Mist()->IsVisible());
        EXPECT_EQ(sky->Cloud().Percent(), k.percent);
        EXPECT_EQ(sky->Rain()->Target(), k.percent);
    }
    sky->SetPercent(100);
    EXPECT_FALSE(sky->Mist()->IsVisible());
    EXPECT_EQ(sky->Cloud().Clip(), nullptr);
    EXPECT_EQ(sky->Rain()->Target(), 100);

    // A new level brings the mist back.
    sky->SetLevel(1);
    EXPECT_TRUE(sky->Mist()->IsVisible());
    EXPECT_EQ(MistAlphaAt(*sky->Mist(), 10, 10), 150);
}

TEST_F(GameBackgroundTest, WhiteningAddsFivePerStepAndNeverShowsAHiddenMist)
{
    sky->SetPercent(40);
    for (int i = 0; i < 12; ++i) {
        sky->Whiten();
    }
    // 150 + 12 * 5 = 210. The count starts from the full 150, not from the alpha of 90 that 40
    // percent had left.
    EXPECT_EQ(sky->Whiteness(), 210);  // 11 columns struck and the end screen
    EXPECT_EQ(MistAlphaAt(*sky->Mist(), 5, 5), 210);
    EXPECT_TRUE(sky->Mist()->IsVisible());

    sky->SetPercent(100);
    sky->Whiten();
    EXPECT_FALSE(sky->Mist()->IsVisible());
    EXPECT_EQ(sky->Whiteness(), 215);

    // Far past the end the alpha saturates instead of wrapping to clear.
    for (int i = 0; i < 20; ++i) {
        // 215 + 20 * 5 = 315 no longer fits in a byte; wrapped, it would read 59.
        sky->Whiten();
    }
    EXPECT_EQ(MistAlphaAt(*sky->Mist(), 5, 5), 255);
}

TEST_F(GameBackgroundTest, FastForwardLeavesMistCloudAndArcAlone)
{
    sky->SetPercent(30);
    sky->Cloud().Clip()->SetUserValue(7);  // tags the cloud picture
    sky->SetAnimated(false);
    sky->SetPercent(90);
    // Still 150 * 70 / 100 from the 30 percent set earlier: the 90 had no effect while animation
    // was off.
    EXPECT_EQ(sky->MistAlpha(), 105);
    EXPECT_EQ(MistAlphaAt(*sky->Mist(), 1, 1), 105);
    EXPECT_EQ(sky->Cloud().Percent(), 30);
    EXPECT_EQ(sky->Cloud().Clip()->UserValue(), 7);
    EXPECT_EQ(sky->Rain()->Target(), 30);
    sky->SetPercent(100);
    EXPECT_TRUE(sky->Mist()->IsVisible());

    // A restored game: the level, then the saved percent once animated again.
    sky->SetAnimated(true);
    // Animation has to be on before the percent is set, or the 90 would be ignored as above.
    sky->SetLevel(2);
    sky->SetPercent(90);
    EXPECT_EQ(sky->MistAlpha(), 15);
    EXPECT_EQ(sky->Cloud().Percent(), 90);
}

TEST_F(GameBackgroundTest, ReleaseTakesEveryPictureOutOfTheWindow)
{
    const size_t before = window->Clips().size();
    ASSERT_GE(before, 3u);  // mist, cloud, arc
    sky->Release();
    EXPECT_EQ(window->Clips().size(), before - 3);
    EXPECT_EQ(sky->Mist(), nullptr);
    EXPECT_EQ(sky->Cloud().Clip(), nullptr);
}

}  // namespace
