// The player's records as the game plays (a won level counts once with its
// score, play time and counters, the end card says "New best!" when the
// result beats an earlier one, the demonstration never counts) and the calm
// effects.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "GameFlowSupport.h"

#include "engine/LClip.h"
#include "game/GameBackground.h"
#include "resources/PlayerStats.h"
#include "resources/SaveReader.h"

using gameflow::Fixture;

namespace {

bool PlayToWin(Fixture& f)
{
    return f.RunUntil(
        [&] {
            f.PlayOnce();
            return f.game->State() == GameState::PRE_END_LEVEL_GOOD;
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
    ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == GameState::END_LEVEL_GOOD; }, 60000));
    ASSERT_NE(nullptr, f.game->NewBestBadge());
    EXPECT_TRUE(f.game->NewBestBadge()->IsVisible());
    f.game->OnClick(400, 300);
    f.Tick();
    f.CloseMap();
    EXPECT_EQ(GameState::LEVEL_START, f.game->State());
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
    ASSERT_TRUE(f.Entered(GameState::DROP_TO_TREE)) << "the demonstration sent drops";
    f.game->StopDemo();
    EXPECT_EQ(0, stats.Total(PlayerStats::kGames));
    EXPECT_EQ(0, stats.Total(PlayerStats::kDropsSent));
    EXPECT_EQ(0, stats.PlayMs());
    EXPECT_TRUE(stats.Records().empty());
    f.game.reset();
}

}  // namespace

namespace {

// The highest alpha of a picture's pixels.
int HighestAlpha(const LClip* clip)
{
    SDL_Surface* s = clip->Surface();
    int highest = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                            y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            highest = std::max(highest, static_cast<int>(a));
        }
    }
    SDL_UnlockSurface(s);
    return highest;
}

// Calm effects: the lightning pictures are fainter (and the clip library's
// stay whole for a game without them), and "Click to continue" stays put.
TEST(CalmEffects, SofterFlashesAndNoBlinking)
{
    Fixture plain(5, "calm-plain");
    ASSERT_NE(nullptr, plain.game->LightningVertical());
    const int fullAlpha = HighestAlpha(plain.game->LightningVertical());
    plain.game.reset();

    Fixture f(5, "calm");
    f.settings.calmEffects = true;
    f.Recreate();
    ASSERT_NE(nullptr, f.game->LightningVertical());
    EXPECT_LT(HighestAlpha(f.game->LightningVertical()), fullAlpha / 2);
    EXPECT_LT(HighestAlpha(f.game->LightningHorizontal()), fullAlpha / 2);

    // Lose the first level by clicking the cloud, then watch the prompt.
    ASSERT_TRUE(f.StartToPlayerTurn());
    ASSERT_TRUE(f.RunUntil(
        [&] {
            if (f.game->State() == GameState::PLAYER_TURN || f.game->State() == GameState::NO_MOVES)
                f.game->OnClick(f.game->Background().Cloud().CentreX(),
                                f.game->Background().Cloud().CentreY());
            return f.game->LostFlag();
        },
        20 * 60 * 1000));
    ASSERT_TRUE(f.RunUntil([&] { return f.game->ClickToContinue()->IsVisible(); }, 10000));
    // On the end screens it would blink every few hundred milliseconds.
    int frames = 0;
    for (; frames < 500; ++frames) {
        f.Tick();
        const GameState state = f.game->State();
        if (state != GameState::PRE_END_LEVEL_BAD && state != GameState::END_LEVEL_BAD &&
            state != GameState::LIGHTNING_VERTICAL)
            break;
        ASSERT_TRUE(f.game->ClickToContinue()->IsVisible())
            << "frame " << frames << " state " << static_cast<int>(state);
    }
    EXPECT_GT(frames, 100);
    f.game.reset();

    Fixture again(5, "calm-plain");
    EXPECT_EQ(fullAlpha, HighestAlpha(again.game->LightningVertical())) << "the shared picture is untouched";
    again.game.reset();
}

}  // namespace
