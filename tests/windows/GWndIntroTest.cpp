#include "windows/GWndIntro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ClipLib.h"
#include "content/ClipTable.h"
#include "engine/EngineServices.h"
#include "ServiceDoubles.h"
#include "resources/LPackFile.h"
#include "WindowTestSupport.h"

namespace {

TEST(GWndIntroFallSpeed, FollowsTheLoadingPercent)
{
    EXPECT_DOUBLE_EQ(GWndIntro::FallSpeed(50), 0.0125);
    EXPECT_DOUBLE_EQ(GWndIntro::FallSpeed(35), 0.5 / 100.0);
    EXPECT_EQ(GWndIntro::FallSpeed(0), 0.0);  // the drop hangs in place
    // Faster with every percent up to the fastest fall, which then holds:
    // the formula alone would be infinite at 70 % and send the drop upwards
    // above.
    for (int p = 1; p < GWndIntro::kFastestFallPercent; ++p) {
        EXPECT_LT(GWndIntro::FallSpeed(p), GWndIntro::FallSpeed(p + 1)) << p;
    }
    const double fastest = GWndIntro::FallSpeed(GWndIntro::kFastestFallPercent);
    EXPECT_TRUE(std::isfinite(fastest));
    for (int p : {70, 71, 99, 100}) {
        EXPECT_DOUBLE_EQ(GWndIntro::FallSpeed(p), fastest) << p;
    }
}

// The game clock as the loading window sees it: time goes on while rows
// are processed, costMs for each, by readMs at every reading, and by
// whatever the test adds between its ticks.
class RowClock final : public Clock {
public:
    RowClock() : previous_(InstallClock(this)) {}
    ~RowClock() override { InstallClock(previous_); }
    RowClock(const RowClock&) = delete;
    RowClock& operator=(const RowClock&) = delete;

    uint32_t Ticks() override
    {
        now += static_cast<uint32_t>(readMs);
        return now + static_cast<uint32_t>(costMs * ClipLib::RowsDone());
    }

    uint32_t now = 0;  // ms added by the test and the readings
    int costMs = 0;    // ms one row of the clip table takes
    int readMs = 0;    // ms each reading takes

private:
    Clock* previous_;
};

class GWndIntroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windowtest::GeneratedDataPresent());
        ASSERT_TRUE(windowtest::EnsureVideo()) << SDL_GetError();
        ClipLib::UseTable(GameClipTable());
        exits = std::make_unique<testkit::RecordingExit>();
        clock = std::make_unique<RowClock>();
    }
    void TearDown() override
    {
        clock.reset();
        exits.reset();
        ClipLib::UseTable(GameClipTable());
        ClipLib::Shutdown();
        LPackFile::Close();
    }

    WindowStack windows;  // the test's windows
    std::unique_ptr<testkit::RecordingExit> exits;
    std::unique_ptr<RowClock> clock;  // no test reads the wall clock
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

// From the start-up state, with rows of different costs: each tick loads
// rows until the budget is spent (the row that crosses it is finished, so a
// row dearer than the budget still loads alone), the percent follows the
// rows, and the window closes on the first tick with every row loaded and
// more than 3000 ms of ticks. Whenever that is, the drop has landed and
// splashed first, and it never rises above where it hung.
TEST_F(GWndIntroTest, LoadsRowsWithinTheBudgetOfEachTick)
{
    const int remaining = kClipCount - ClipLib::kInitRows;
    const int ticksOf3000Ms = GWndIntro::kMinShowMs / 20 + 1;
    struct Case {
        int costMs;       // per row
        int rowsPerTick;  // but the last tick, which may load fewer
    };
    const Case cases[] = {
        {0, remaining},  // a clock that does not move: every row in the first tick
        {1, GWndIntro::kLoadBudgetMs},
        {3, 3},                             // 9 ms: the third row crosses the 8 ms
        {GWndIntro::kLoadBudgetMs, 1},      // one row fills the budget
        {3 * GWndIntro::kLoadBudgetMs, 1},  // slower than the budget: still one row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.costMs);
        clock->costMs = c.costMs;
        ASSERT_TRUE(ClipLib::Init());
        GWndIntro intro(testkit::Screen(), 0, 0, 800, 600);
        ASSERT_NE(intro.drop, nullptr);
        intro.Attach(windows);

        const int loadingTicks = (remaining + c.rowsPerTick - 1) / c.rowsPerTick;
        const int closingTick = std::max(loadingTicks, ticksOf3000Ms);
        int tick = 0;
        int loadedTick = -1;
        int splashTick = -1;
        while (windows.Top() != nullptr && tick < 1000) {
            const int rowsBefore = ClipLib::RowsDone();
            intro.Tick(20, 20);
            clock->now += 20;
            ++tick;
            const int loaded = ClipLib::RowsDone() - rowsBefore;
            if (loadedTick < 0) {
                ASSERT_EQ(intro.loadPercent, ClipLib::RowsDone() * 100 / kClipCount);
                if (ClipLib::IsComplete()) {
                    loadedTick = tick;
                    ASSERT_GE(loaded, 1);
                    ASSERT_LE(loaded, c.rowsPerTick);
                } else {
                    ASSERT_EQ(loaded, c.rowsPerTick) << "tick " << tick;
                }
            } else {
                ASSERT_EQ(loaded, 0);
                ASSERT_EQ(intro.loadPercent, 100);
            }
            if (splashTick < 0 && intro.drop->Frame() >= GWndIntro::kSplashStep) {
                splashTick = tick;
            }
            ASSERT_GE(intro.drop->Y(), intro.dropStartY) << "tick " << tick;
            if (windows.Top() != nullptr) {
                ASSERT_LT(tick, closingTick);
            }
        }
        EXPECT_EQ(loadedTick, loadingTicks);
        EXPECT_EQ(tick, closingTick);
        EXPECT_EQ(ClipLib::RowsDone(), kClipCount);
        EXPECT_GT(splashTick, 0);
        EXPECT_LT(splashTick, closingTick);
        EXPECT_TRUE(exits->codes.empty());
    }
}

// One row per tick (each row takes the whole budget): the drop plays its
// first frames, falls at the speed of the progress it then had, splashes on
// the ground, and the window closes on the tick that loads the last row.
TEST_F(GWndIntroTest, DropFallsAtTheSpeedOfTheProgressAndSplashes)
{
    clock->costMs = GWndIntro::kLoadBudgetMs;
    ASSERT_TRUE(ClipLib::Init());
    GWndIntro intro(testkit::Screen(), 0, 0, 800, 600);
    ASSERT_NE(intro.drop, nullptr);
    EXPECT_EQ(intro.Clips().size(), 3u);
    EXPECT_EQ(intro.dropStartY, 207);
    EXPECT_EQ(intro.drop->GetPeriod(), 200);
    intro.Attach(windows);

    int tick = 0;
    int fallTick = -1;
    int splashTick = -1;
    double fallSpeed = 0.0;
    int fallPercent = -1;
    while (windows.Top() != nullptr && tick < 2000) {
        const bool wasStopped = intro.drop->Mode() == CLIP_STOPPED;
        const int percentBefore = intro.loadPercent;
        intro.Tick(20, 20);
        clock->now += 20;
        ++tick;
        if (wasStopped && fallTick < 0) {
            // The stop came from the script's stop step on frame 10.
            fallTick = tick;
            fallPercent = percentBefore;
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
    // Eleven steps of 200 ms, then the fall, while rows are still loading.
    EXPECT_GE(fallTick, 110);
    EXPECT_LE(fallTick, 125);
    EXPECT_GT(fallPercent, 0);
    EXPECT_LT(fallPercent, GWndIntro::kFastestFallPercent);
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
// tick stops there, though its budget had room for more rows.
TEST_F(GWndIntroTest, LoadFailureEndsTheProgram)
{
    std::vector<ClipDef> table(kClipTable, kClipTable + kClipCount);
    const int broken = 116;
    ASSERT_TRUE(ClipPreloads(table[broken]));
    table[broken].file = "../_800/Interface/Map/no_such_picture.jpg";
    table[broken].maskFile = "";
    ClipLib::UseTable(ClipTableView{table.data(), kClipCount, kClipFocusRing});
    // Time passes with each reading, also while a row fails to load.
    clock->readMs = 1;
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
