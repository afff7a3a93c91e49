/*
 * Checks the page of a player's past levels through the layout it computes and its answers to
 * keys, not through pixels. The fixture writes a saved game, a test opens the page on the window
 * stack with it, then reads back the bars, the first table row and what the root window was told.
 * The page holds a plain pointer to the font, so it is freed before the font, and both before the
 * root.
 */
#include "windows/GWndRecords.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestKit.h"
#include "WindowTestSupport.h"
#include "engine/BitmapFont.h"
#include "content/ClipId.h"
#include "engine/FontCharsets.h"
#include "resources/SaveWriter.h"
#include "windows/WindowConstants.h"

namespace {

class GWndRecordsTest : public windowtest::ClipTableFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ClipTableFixture::SetUp());
        font = std::make_unique<BitmapFont>(kClipWindowFont, kFontCharsetTips);
        page = std::make_unique<GWndRecords>(nullptr, font.get(), 800, 600);
    }
    void TearDown() override
    {
        page.reset();
        font.reset();
        ClipTableFixture::TearDown();
    }
    // A saved game whose player played levels 0..count-1, scores 100 a level,
    // every third one lost.
    std::string WriteHistory(int count)
    {
        PlayerStats stats;
        for (int i = 0; i < count; ++i) {
            stats.LevelStarted();
            stats.AddPlayTime(1000 * (i + 1));
            // Counting from 0, i = 8 gives 8 % 3 = 2: the ninth level is lost, with a score of
            // 900.
            stats.LevelEnded(i, i % 3 != 2, 100 * (i + 1));
        }
        const std::string file = scratch.File("p.sav");
        SaveWriter writer;
        // ASSERT_TRUE returns without a value, so it cannot be used in a function that returns a
        // string.
        EXPECT_TRUE(writer.Open(file));
        stats.Put(writer);
        EXPECT_TRUE(writer.Commit());
        return file;
    }

    testkit::ScratchDir scratch;
    std::unique_ptr<BitmapFont> font;
    std::unique_ptr<GWndRecords> page;
};

TEST_F(GWndRecordsTest, TheChartShowsTheLastTwentyLevelsAsHighAsTheirScores)
{
    page->Open(windows, "Ann", WriteHistory(25));
    EXPECT_EQ(windows.Top(), page.get());
    ASSERT_EQ(20u, page->Bars().size());
    // Oldest first, left to right: level 6 (score 600) up to level 25 (2500, the full height).
    const auto& bars = page->Bars();
    EXPECT_EQ(GWndRecords::kChartX, bars.front().x);
    EXPECT_EQ(GWndRecords::kChartBase - GWndRecords::kChartTop, bars.back().height);
    // Multiplied before dividing: in whole numbers 600 / 2500 alone would be 0.
    EXPECT_EQ((GWndRecords::kChartBase - GWndRecords::kChartTop) * 600 / 2500, bars.front().height);
    for (size_t i = 1; i < bars.size(); ++i) {
        EXPECT_GT(bars[i].x, bars[i - 1].x);
        // Screen y grows downwards, so top plus height is the foot of a bar, the same for the
        // whole chart.
        EXPECT_EQ(GWndRecords::kChartBase, bars[i].top + bars[i].height);
    }
    // bars[0] is i = 5, so bars[2] is i = 7 (7 % 3 = 1, won) and bars[3] is i = 8 (lost).
    EXPECT_TRUE(bars[2].won);
    EXPECT_FALSE(bars[3].won) << "the ninth level was lost";

    // The table scrolls no further than its last row.
    page->OnKeyDown(SDLK_PAGEDOWN, 0);
    page->OnKeyDown(SDLK_PAGEDOWN, 0);
    page->OnKeyDown(SDLK_PAGEDOWN, 0);
    EXPECT_EQ(25 - GWndRecords::kVisibleRows, page->FirstRow());
    page->OnKeyDown(SDLK_UP, 0);
    EXPECT_EQ(25 - GWndRecords::kVisibleRows - 1, page->FirstRow());
    page->OnKeyDown(SDLK_ESCAPE, 0);
    EXPECT_EQ(windows.Top(), root);
}

TEST_F(GWndRecordsTest, APlayerWithoutRecordsOrFileGetsAnEmptyPage)
{
    page->Open(windows, "Nobody", scratch.File("missing.sav"));
    EXPECT_TRUE(page->Stats().Records().empty());
    EXPECT_TRUE(page->Bars().empty());
    // With no rows to scroll, the first row must stay at 0.
    page->OnKeyDown(SDLK_DOWN, 0);
    EXPECT_EQ(0, page->FirstRow());
    page->OnKeyDown(SDLK_RETURN, 0);
    EXPECT_EQ(kResultOk, root->lastResult);
}

}  // namespace
