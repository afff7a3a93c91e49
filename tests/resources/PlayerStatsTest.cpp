/*
 * Checks the results, times and counters that PlayerStats gathers, and that they survive a save
 * file. A level runs from LevelStarted through AddPlayTime to LevelEnded, which returns a
 * LevelOutcome saying whether the result counted and what it improved. The tests compare that
 * outcome with the running totals. The last two write entries with SaveWriter and load them
 * through Get, once from what Put stored and once from entries that are partly unusable.
 */
#include "resources/PlayerStats.h"

#include <gtest/gtest.h>

#include "ResourceTestUtil.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

namespace {

using testutil::TempDir;

// Writes stats to path and reads them back into a fresh object.
PlayerStats RoundTrip(const PlayerStats& stats, const std::string& path)
{
    // The checks here are EXPECT, because gtest's ASSERT macros return without a value and so
    // cannot be used in a function that returns one.
    SaveWriter writer;
    EXPECT_TRUE(writer.Open(path));
    writer.Put("Game.", "Score", 5);  // the game's own entries share the file
    stats.Put(writer);
    EXPECT_TRUE(writer.Commit());
    SaveReader reader;
    EXPECT_TRUE(reader.Open(path));
    PlayerStats back;
    back.Get(reader);
    EXPECT_TRUE(reader.IsOk()) << "every entry is optional";
    return back;
}

// Four results on level 3 share one record, and each changes a different part of it. The fastest
// time is the play time added since LevelStarted, not the total.
TEST(PlayerStatsTest, ALevelsEndKeepsItsBestScoreAndFastestWin)
{
    PlayerStats stats;
    stats.LevelStarted();
    stats.AddPlayTime(30000);
    LevelOutcome first = stats.LevelEnded(3, true, 400);
    EXPECT_TRUE(first.counted);
    EXPECT_FALSE(first.newBestScore) << "a first result is no news";
    EXPECT_EQ(400, first.record.bestScore);
    EXPECT_EQ(30000, first.record.fastestMs);

    // Slower but higher: a new best score, the fastest win stays.
    stats.LevelStarted();
    stats.AddPlayTime(45000);
    LevelOutcome second = stats.LevelEnded(3, true, 650);
    EXPECT_TRUE(second.newBestScore);
    EXPECT_FALSE(second.newFastest);
    EXPECT_EQ(30000, second.record.fastestMs);

    // A loss never sets a fastest win, and a lower score is no best.
    stats.LevelStarted();
    stats.AddPlayTime(1000);
    LevelOutcome third = stats.LevelEnded(3, false, 100);
    EXPECT_FALSE(third.newBestScore);
    EXPECT_FALSE(third.newFastest);
    EXPECT_EQ(30000, third.record.fastestMs);
    EXPECT_EQ(650, third.record.bestScore);
    EXPECT_EQ(2, third.record.wins);
    EXPECT_EQ(1, third.record.losses);

    stats.LevelStarted();
    stats.AddPlayTime(20000);
    // 20000 ms beats the 30000 on record, even though the score of 10 is far below the best: the
    // two are judged apart.
    EXPECT_TRUE(stats.LevelEnded(3, true, 10).newFastest);
    // 30000 + 45000 + 1000 + 20000: the time of the lost level counts as play time too.
    EXPECT_EQ(96000, stats.PlayMs());
}

TEST(PlayerStatsTest, RunsCountersAndTheDeveloperKeys)
{
    PlayerStats stats;
    // Three wins, a loss, then two wins: the loss ends the run of 3, which stays the best, and the
    // current run starts over and reaches 2.
    const bool wins[] = {true, true, true, false, true, true};
    for (bool won : wins) {
        stats.LevelStarted();
        stats.LevelEnded(0, won, 1);
    }
    EXPECT_EQ(3, stats.BestRun());
    EXPECT_EQ(2, stats.CurrentRun());
    EXPECT_EQ(5, stats.LevelsWon());
    EXPECT_EQ(1, stats.LevelsLost());

    // A level the developer keys touched changes nothing, and the next counts again.
    stats.LevelStarted();
    stats.SpoilLevel();
    stats.AddPlayTime(10);
    LevelOutcome spoiled = stats.LevelEnded(7, true, 9999);
    EXPECT_FALSE(spoiled.counted);
    EXPECT_EQ(0, stats.Record(7).bestScore);
    EXPECT_EQ(5, stats.LevelsWon());
    stats.LevelStarted();
    // The mark set by SpoilLevel must not outlive its level, or nothing would count from then on.
    EXPECT_TRUE(stats.LevelEnded(7, true, 5).counted);

    stats.Count(PlayerStats::kDropsSent);
    stats.Count(PlayerStats::kDropsSent);
    stats.Count(PlayerStats::kLightning);
    EXPECT_EQ(2, stats.Total(PlayerStats::kDropsSent));
    EXPECT_EQ(1, stats.Total(PlayerStats::kLightning));
    EXPECT_EQ(0, stats.Total(PlayerStats::kRainbows));

    // Levels outside the table are never stored.
    EXPECT_FALSE(stats.LevelEnded(-1, true, 5).counted);
    // kMaxLevels itself is already outside, so the last level that can be stored is kMaxLevels -
    // 1.
    EXPECT_FALSE(stats.LevelEnded(PlayerStats::kMaxLevels, true, 5).counted);
}

TEST(PlayerStatsTest, TheChartKeepsTheLastTwentyResults)
{
    PlayerStats stats;
    // Results 0 to 24 go in and the oldest five drop out, so the front is level 5 and the back is
    // level 24, with score 24 * 10 = 240 and, being even, a win.
    for (int i = 0; i < 25; ++i)
        stats.LevelEnded(i, i % 2 == 0, i * 10);
    ASSERT_EQ(20u, stats.Recent().size());
    EXPECT_EQ(5, stats.Recent().front().level);
    EXPECT_EQ(240, stats.Recent().back().score);
    EXPECT_TRUE(stats.Recent().back().won);
}

TEST(PlayerStatsTest, EverythingSurvivesTheSaveFile)
{
    TempDir dir;
    PlayerStats stats;
    stats.identity.name = "Аня 🌧";
    stats.identity.created = 4;
    stats.identity.maxLevelPuzzle = 12;
    stats.LevelStarted();
    stats.AddPlayTime(5000);
    stats.LevelEnded(2, true, 321);
    // A first result becomes the best score even below zero, so a record has to tell "no result
    // yet" from a best of 0.
    stats.LevelEnded(9, false, -5);
    stats.Count(PlayerStats::kGames);
    stats.Count(PlayerStats::kRainbows);
    stats.AddPlayTime(700);  // a level half played
    stats.SpoilLevel();

    PlayerStats back = RoundTrip(stats, dir / "p.sav");
    EXPECT_EQ("Аня 🌧", back.identity.name);
    EXPECT_EQ(4, back.identity.created);
    EXPECT_EQ(12, back.identity.maxLevelPuzzle);
    EXPECT_EQ(321, back.Record(2).bestScore);
    EXPECT_EQ(5000, back.Record(2).fastestMs);
    EXPECT_EQ(-5, back.Record(9).bestScore);
    EXPECT_EQ(1, back.Record(9).losses);
    EXPECT_EQ(1, back.Total(PlayerStats::kGames));
    EXPECT_EQ(1, back.Total(PlayerStats::kRainbows));
    // 5000 from the finished level plus 700 from the one still being played.
    EXPECT_EQ(5700, back.PlayMs());
    ASSERT_EQ(2u, back.Recent().size());
    // Results come back in the order they were played, so index 1 is the loss on level 9.
    EXPECT_FALSE(back.Recent()[1].won);
    // The half-played level goes on with its time and its developer mark.
    EXPECT_FALSE(back.LevelEnded(2, true, 1000).counted);
}

TEST(PlayerStatsTest, AFileOfBeforeTheRecordsOrOneTamperedWithGivesSaneStats)
{
    TempDir dir;
    const std::string path = dir / "old.sav";
    {
        // The block ends the writer's life before the reader opens the same file.
        SaveWriter writer;
        ASSERT_TRUE(writer.Open(path));
        writer.Put("Game.", "CurrentRound", 6);
        writer.Put("Stats.", "DropsSent", -40);
        // Each result is level:score:won. The word and the entry for level 5000 are dropped, and
        // the good ones on either side, levels 1 and 3, are kept.
        writer.Put("Stats.", "Recent", "1:2:1 junk 5000:1:1 3:4:0");
        writer.Put("Records.", "x", "1 2 3 4");
        writer.Put("Records.", "99999", "1 2 3 4");
        // Too few fields: this record is dropped whole, as are those above, whose keys are not a
        // usable level.
        writer.Put("Records.", "4", "10 -3 -1");
        // The fields are best score, fastest time, wins and losses. The negative time is read as
        // 0, and the rest of the record is kept.
        writer.Put("Records.", "5", "10 -3 2 1");
        ASSERT_TRUE(writer.Commit());
    }
    SaveReader reader;
    ASSERT_TRUE(reader.Open(path));
    PlayerStats stats;
    stats.Get(reader);
    // Values that had to be dropped or corrected do not count as a failed read, so an odd entry
    // cannot make the whole save unusable.
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ("", stats.identity.name);
    EXPECT_EQ(0, stats.Total(PlayerStats::kDropsSent));
    ASSERT_EQ(2u, stats.Recent().size());
    EXPECT_EQ(3, stats.Recent()[1].level);
    ASSERT_EQ(1u, stats.Records().size());
    EXPECT_EQ(0, stats.Record(5).fastestMs);
    EXPECT_EQ(2, stats.Record(5).wins);
}

}  // namespace
