#include "windows/GWndIntro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/ClipLib.h"
#include "engine/ClipTable.h"
#include "ServiceDoubles.h"
#include "resources/LPackFile.h"
#include "WindowTestSupport.h"

namespace {

TEST(GWndIntroFallSpeed, FollowsTheLoadingPercent)
{
    EXPECT_DOUBLE_EQ(GWndIntro::FallSpeed(50), 0.0125);
    EXPECT_DOUBLE_EQ(GWndIntro::FallSpeed(35), 0.5 / 100.0);
    EXPECT_EQ(GWndIntro::FallSpeed(0), 0.0);  // the drop hangs in place
    EXPECT_TRUE(std::isinf(GWndIntro::FallSpeed(70)));
    EXPECT_GT(GWndIntro::FallSpeed(70), 0.0);
    EXPECT_LT(GWndIntro::FallSpeed(100), 0.0);
}

class GWndIntroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windowtest::GeneratedDataPresent());
        ASSERT_TRUE(windowtest::EnsureVideo()) << SDL_GetError();
        ClipLib::UseTable(nullptr, 0);
        exits = std::make_unique<testkit::RecordingExit>();
    }
    void TearDown() override
    {
        exits.reset();
        ClipLib::UseTable(nullptr, 0);
        ClipLib::Shutdown();
        LPackFile::Close();
    }

    WindowStack windows;  // the test's windows
    std::unique_ptr<testkit::RecordingExit> exits;
};

// Even with every row loaded before it appears, the intro stays up for more
// than 3000 ms and goes on the first tick past them, whatever the tick length.
TEST_F(GWndIntroTest, NeverClosesBefore3000Ms)
{
    ASSERT_TRUE(windowtest::LoadWholeClipTable());
    struct Case {
        int tickMs;
        int closingTick;  // 1-based
    };
    const Case cases[] = {{20, 151}, {100, 31}, {1000, 4}, {3000, 2}, {3001, 1}};
    for (const Case& c : cases) {
        GWndIntro intro(testkit::Screen(), 0, 0, 800, 600);
        intro.Attach(windows);
        ASSERT_EQ(windows.Top(), &intro);
        int tick = 0;
        while (windows.Top() != nullptr && tick < 1000) {
            intro.Tick(c.tickMs, 20);
            ++tick;
            EXPECT_EQ(intro.loadPercent, 100);
        }
        EXPECT_EQ(tick, c.closingTick) << c.tickMs;
        EXPECT_GT(intro.elapsed, GWndIntro::kMinShowMs);
        // Attaching again restarts the three seconds.
        intro.Attach(windows);
        EXPECT_EQ(intro.elapsed, 0);
        intro.Tick(3000, 20);
        EXPECT_EQ(windows.Top(), &intro);
    }
}

// From the start-up state: one row per tick, the drop plays its first
// frames, falls at the speed of the progress it then had, splashes on the
// ground, and the window closes on the tick that loads the last row.
TEST_F(GWndIntroTest, LoadsRowByRowDropFallsAndSplashes)
{
    ASSERT_TRUE(ClipLib::Init());
    GWndIntro intro(testkit::Screen(), 0, 0, 800, 600);
    ASSERT_NE(intro.drop, nullptr);
    EXPECT_EQ(intro.clips.size(), 3u);
    EXPECT_EQ(intro.dropStartY, 207);
    EXPECT_EQ(intro.drop->GetPeriod(), 200);
    intro.Attach(windows);

    int tick = 0;
    int fallTick = -1;
    int splashTick = -1;
    double fallSpeed = 0.0;
    while (windows.Top() != nullptr && tick < 2000) {
        const int rowsBefore = ClipLib::RowsDone();
        const bool wasStopped = intro.drop->Mode() == CLIP_STOPPED;
        const int percentBefore = intro.loadPercent;
        intro.Tick(20, 20);
        ++tick;
        if (!ClipLib::IsComplete()) {
            ASSERT_EQ(ClipLib::RowsDone(), rowsBefore + 1);
            ASSERT_EQ(intro.loadPercent, ClipLib::RowsDone() * 100 / kClipCount);
            ASSERT_EQ(windows.Top(), &intro);
        }
        if (wasStopped && fallTick < 0) {
            // The stop came from the script's stop step on frame 10.
            fallTick = tick;
            ASSERT_TRUE(intro.drop->IsMoving());
            fallSpeed = intro.drop->Waypoints().front().speed;
            EXPECT_DOUBLE_EQ(fallSpeed, GWndIntro::FallSpeed(percentBefore));
            EXPECT_DOUBLE_EQ(intro.drop->Waypoints().front().y, 500);
            EXPECT_EQ(intro.drop->GetPeriod(), 250);
            EXPECT_EQ(intro.drop->Mode(), CLIP_PLAY_FORWARD);
        }
        if (splashTick < 0 && intro.drop->Frame() >= GWndIntro::kSplashStep) {
            splashTick = tick;
            EXPECT_DOUBLE_EQ(intro.drop->Y(), 500);
        }
        if (fallTick > 0 && splashTick < 0) {
            ASSERT_GE(intro.drop->Frame(), GWndIntro::kFallStep);
            ASSERT_LT(intro.drop->Frame(), GWndIntro::kSplashStep - 1);
        }
    }
    // Eleven steps of 200 ms, then the fall.
    EXPECT_GE(fallTick, 110);
    EXPECT_LE(fallTick, 125);
    EXPECT_GT(fallSpeed, 0.0);
    EXPECT_GT(splashTick, fallTick);
    EXPECT_EQ(windows.Top(), nullptr);
    EXPECT_TRUE(ClipLib::IsComplete());
    EXPECT_EQ(tick, kClipCount - ClipLib::kInitRows);
    EXPECT_TRUE(exits->codes.empty());
}

// A picture that cannot be loaded during the intro ends the program: the
// clip library asks for exit code -1 with its message; when that exit
// returns, the intro asks for exit code 1 after its own message and the
// tick stops there.
TEST_F(GWndIntroTest, LoadFailureEndsTheProgram)
{
    std::vector<ClipDef> table(kClipTable, kClipTable + kClipCount);
    const int broken = 116;
    ASSERT_TRUE(ClipPreloads(table[broken]));
    table[broken].file = "../_800/Interface/Map/no_such_picture.jpg";
    table[broken].maskFile = "";
    ClipLib::UseTable(table.data(), kClipCount);
    ASSERT_TRUE(ClipLib::Init());
    GWndIntro intro(testkit::Screen(), 0, 0, 800, 600);
    intro.Attach(windows);

    ::testing::internal::CaptureStderr();
    int tick = 0;
    while (exits->codes.empty() && tick < 400) {
        intro.Tick(20, 20);
        ++tick;
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    const std::vector<int> expectedCodes = {-1, 1};
    EXPECT_EQ(exits->codes, expectedCodes);
    EXPECT_EQ(intro.loadPercent, -1);
    EXPECT_EQ(ClipLib::RowsDone(), broken);
    const size_t libraryMessage = log.find(
        "Error loading file ../_800/Interface/Map/no_such_picture.jpg. Please reinstall.");
    const size_t ours = log.find("Error init ClipLib.\n");
    ASSERT_NE(libraryMessage, std::string::npos) << log;
    ASSERT_NE(ours, std::string::npos) << log;
    EXPECT_LT(libraryMessage, ours);
}

}  // namespace
