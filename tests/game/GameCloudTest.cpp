/*
 * Checks which cloud picture a percent selects, where it lies and when a point counts as inside
 * it. Each test has its own window and a cloud that shows nothing until it is reset or given a
 * percent. Each change of percent swaps the old clip for a new one, so pointers from Clip() must
 * be fetched again after it.
 */
#include "game/GameCloud.h"

#include <gtest/gtest.h>

#include "content/ClipId.h"
#include "content/ClipTable.h"
#include "engine/LClip.h"
#include "game/SkyTestSupport.h"

namespace {

class GameCloudTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(skytest::GeneratedArtPresent());
        ASSERT_NE(skytest::Screen(), nullptr) << SDL_GetError();
        window = skytest::MakeWindow();
        cloud.Init(window.get(), true);
    }

    void TearDown() override
    {
        // The cloud takes its clip out while the window is still there.
        cloud.Release();
        window.reset();
        ClipLib::Shutdown();
    }

    std::unique_ptr<LEngine> window;
    GameCloud cloud;
};

TEST_F(GameCloudTest, ShowsTheCloudOfThePercentAndIsClickedInsideIt)
{
    EXPECT_EQ(cloud.Clip(), nullptr);  // Init makes no picture
    cloud.Reset();
    ASSERT_NE(cloud.Clip(), nullptr);
    EXPECT_NE(skytest::ListIndex(*window, cloud.Clip()), -1);
    const ClipDef& def = kClipTable[kClipCloudFirst];
    const LClip& c = *cloud.Clip();
    EXPECT_EQ(static_cast<int>(c.X()), def.x);
    EXPECT_EQ(static_cast<int>(c.Y()), def.y);
    EXPECT_EQ(c.Z(), -11);
    EXPECT_EQ(cloud.CentreX(), def.x + c.PicW() / 2);
    EXPECT_EQ(cloud.CentreY(), def.y + c.PicH() / 2);
    EXPECT_TRUE(cloud.Contains(def.x, def.y));
    // The right and bottom edges are exclusive: the last pixel inside is x + width - 1, and x +
    // width is already outside.
    EXPECT_TRUE(cloud.Contains(def.x + c.PicW() - 1, def.y + c.PicH() - 1));
    EXPECT_FALSE(cloud.Contains(def.x + c.PicW(), def.y));
    EXPECT_FALSE(cloud.Contains(def.x, def.y + c.PicH()));
    EXPECT_FALSE(cloud.Contains(def.x - 1, def.y));
}

TEST_F(GameCloudTest, PictureByPercent)
{
    struct Case {
        int percent;
        int kept;
        int clip;
    };  // clip -1: no cloud
    // The rows agree with 147 + percent * 6 / 100 in whole numbers: 16 gives 0.96, so 147, and 17
    // gives 1.02, so 148. Values outside 0 to 100 are clamped first, -5 to 0 and 250 to 100.
    const Case cases[] = {
        {0, 0, 147},   {16, 16, 147}, {17, 17, 148},  {33, 33, 148}, {34, 34, 149},
        {49, 49, 149}, {50, 50, 150}, {66, 66, 150},  {67, 67, 151}, {83, 83, 151},
        {84, 84, 152}, {99, 99, 152}, {100, 100, -1}, {-5, 0, 147},  {250, 100, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.percent);
        cloud.SetPercent(k.percent);
        EXPECT_EQ(cloud.Percent(), k.kept);
        EXPECT_EQ(GameCloud::ClipForPercent(k.percent), k.clip);
        // Without a cloud there is no clip to read and -1 is no index into the table, so the
        // position checks are skipped.
        if (k.clip < 0) {
            EXPECT_EQ(cloud.Clip(), nullptr);
            continue;
        }
        ASSERT_NE(cloud.Clip(), nullptr);
        EXPECT_EQ(static_cast<int>(cloud.Clip()->X()), kClipTable[k.clip].x);
        EXPECT_EQ(static_cast<int>(cloud.Clip()->Y()), kClipTable[k.clip].y);
    }
}

TEST_F(GameCloudTest, EveryChangeMakesANewPictureAndLeavesOneInTheWindow)
{
    cloud.SetPercent(20);
    const size_t listed = window->Clips().size();
    cloud.Clip()->SetUserValue(42);  // tags the old picture (its address may be reused)
    cloud.SetPercent(21);            // same range: still a new picture
    EXPECT_EQ(window->Clips().size(), listed);
    ASSERT_NE(cloud.Clip(), nullptr);
    // A value of 0 instead of 42 proves that the clip was made anew.
    EXPECT_EQ(cloud.Clip()->UserValue(), 0);
    EXPECT_NE(skytest::ListIndex(*window, cloud.Clip()), -1);
}

TEST_F(GameCloudTest, NoCloudIsNeverClickedAndCentresAtZero)
{
    cloud.SetPercent(50);
    // The centre is taken while the cloud is shown, so that the same point can be tried again once
    // it is gone.
    const int x = cloud.CentreX();
    const int y = cloud.CentreY();
    ASSERT_TRUE(cloud.Contains(x, y));
    const size_t listed = window->Clips().size();
    cloud.SetPercent(100);
    EXPECT_EQ(window->Clips().size(), listed - 1);
    EXPECT_FALSE(cloud.Contains(x, y));
    EXPECT_EQ(cloud.CentreX(), 0);
    EXPECT_EQ(cloud.CentreY(), 0);
}

}  // namespace
