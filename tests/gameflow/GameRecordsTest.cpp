// The player's records as the game plays: a won level counts once with its
// score, play time and counters, the end card says "New best!" when the
// result beats an earlier one, and the demonstration never counts.
#include <gtest/gtest.h>

#include "GameFlowSupport.h"

#include "engine/LClip.h"
#include "resources/PlayerStats.h"
#include "resources/SaveReader.h"

using gameflow::Fixture;

namespace {

bool PlayToWin(Fixture& f)
{
    return f.RunUntil(
        [&] {
            f.PlayOnce();
            return f.game->State() == Game::PRE_END_LEVEL_GOOD;
        },
        30 * 60 * 1000);
}

TEST(GameRecords, AWonLevelIsRecordedAndBeatingTheBestSaysSo)
{
    Fixture f(7, "records");
    PlayerStats stats;
    // An earlier, poorer win of the first level.
    stats.LevelStarted();
    stats.AddPlayTime(999999);
    stats.LevelEnded(0, true, 1);
    f.settings.stats = &stats;
    f.Recreate();
    ASSERT_TRUE(f.StartToPlayerTurn());
    ASSERT_TRUE(PlayToWin(f));

    EXPECT_TRUE(f.game->LastOutcome().counted);
    EXPECT_TRUE(f.game->LastOutcome().newBestScore);
    EXPECT_TRUE(f.game->LastOutcome().newFastest);
    const LevelRecord r = stats.Record(0);
    EXPECT_EQ(f.game->Score(), r.bestScore);
    EXPECT_EQ(2, r.wins);
    EXPECT_GT(r.fastestMs, 0);
    EXPECT_LT(r.fastestMs, 999999);
    EXPECT_EQ(2, stats.LevelsWon());
    EXPECT_EQ(1, stats.Total(PlayerStats::kGames));
    EXPECT_GE(stats.Total(PlayerStats::kDropsSent), 7);
    EXPECT_GE(stats.Total(PlayerStats::kRainbows), 1);
    EXPECT_GE(stats.PlayMs(), r.fastestMs);

    // The end card comes with the badge, and both go when the next level starts.
    ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == Game::END_LEVEL_GOOD; }, 60000));
    ASSERT_NE(nullptr, f.game->NewBestBadge());
    EXPECT_TRUE(f.game->NewBestBadge()->IsVisible());
    f.game->OnClick(400, 300);
    f.Tick();
    f.CloseMap();
    EXPECT_EQ(Game::LEVEL_START, f.game->State());
    EXPECT_EQ(nullptr, f.game->GameOverPicture());
    EXPECT_EQ(nullptr, f.game->NewBestBadge());

    // The records are in the saved game.
    f.game->Save();
    SaveReader reader;
    ASSERT_TRUE(reader.Open(f.settings.saveFile));
    PlayerStats back;
    back.Get(reader);
    EXPECT_EQ(r.bestScore, back.Record(0).bestScore);
    EXPECT_EQ(2, back.LevelsWon());
    f.game.reset();
}

TEST(GameRecords, TheDemonstrationNeverCounts)
{
    Fixture f(3, "records-demo");
    PlayerStats stats;
    f.settings.stats = &stats;
    f.Recreate();
    f.game->StartDemo();
    f.Run(3 * 60 * 1000);
    ASSERT_TRUE(f.Entered(Game::DROP_TO_TREE)) << "the demonstration sent drops";
    f.game->StopDemo();
    EXPECT_EQ(0, stats.Total(PlayerStats::kGames));
    EXPECT_EQ(0, stats.Total(PlayerStats::kDropsSent));
    EXPECT_EQ(0, stats.PlayMs());
    EXPECT_TRUE(stats.Records().empty());
    f.game.reset();
}

}  // namespace
