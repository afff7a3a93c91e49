#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "GameFlowSupport.h"

#include "engine/LClip.h"
#include "game/GamePanel.h"
#include "game/GameBackground.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "content/LevelTable.h"
#include "game/objects/RingOffsetTable.h"
#include "platform/Random.h"

using gameflow::Fixture;

namespace {

// Rightmost column of a box picture with any opaque pixel (-1: none).
int OpaqueExtent(LClip* box)
{
    SDL_Surface* s = box->Surface();
    if (s == nullptr)
        return -1;
    SDL_LockSurface(s);
    int right = -1;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            const Uint8* px = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
            Uint32 v = 0;
            std::memcpy(&v, px, s->format->BytesPerPixel);
            Uint8 r, g, b, a;
            SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
            if (a > 0 && x > right)
                right = x;
        }
    }
    SDL_UnlockSurface(s);
    return right;
}

int Digits(int n)
{
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

}  // namespace

// A new game: the level map for level 0, the first filling, the player's turn.
TEST(GameFlow, NewGameReachesThePlayersTurn)
{
    Fixture f(1);
    EXPECT_EQ(f.game->State(), GameState::NONE);
    ASSERT_TRUE(f.StartToPlayerTurn());
    ASSERT_EQ(f.host.maps.size(), 1u);
    EXPECT_EQ(f.host.maps[0], 0);
    EXPECT_EQ(f.host.pauses, std::vector<bool>{false});
    EXPECT_EQ(f.game->Level(), 0);
    EXPECT_EQ(f.game->BeginDrops(), LevelTable::Row(0).BeginDrops());
    EXPECT_EQ(f.game->Field().CountDrops(), f.game->BeginDrops());
    EXPECT_EQ(f.game->Percent(), 0);
    const std::vector<GameState> flow = {GameState::NEW_GAME,           GameState::LEVEL_MAP,
                                         GameState::LEVEL_START,        GameState::INITIAL_FILL,
                                         GameState::WAIT_FIRST_ON_TREE, GameState::CHECK_MOVES,
                                         GameState::PLAYER_TURN};
    EXPECT_EQ(f.states, flow);
    // The first filling starts with rain and the long thunder.
    const std::vector<int>& sounds = gameflow::Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 0), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 6), sounds.end());
    f.game.reset();
}

// The simple player wins level 1. On the way the three panel boxes always
// share the width the score's digits choose. The win comes when a rainbow
// spark's path has ended with the drops down to the target; once the card
// has been read, a click on the won screens goes on to the next level at once.
class WinTest : public ::testing::TestWithParam<GameState> {};

TEST_P(WinTest, SimplePlayerWinsTheFirstLevelAndAClickGoesOn)
{
    const GameState clickIn = GetParam();
    Fixture f(7);
    ASSERT_TRUE(f.StartToPlayerTurn());
    int lastScore = -1;
    std::set<int> steps;
    const bool won = f.RunUntil(
        [&] {
            if (f.game->Score() != lastScore) {
                lastScore = f.game->Score();
                EXPECT_EQ(f.game->Panel().Step(), Digits(lastScore) - 1) << "score " << lastScore;
                const int w = OpaqueExtent(f.game->Panel().ScoreBox());
                EXPECT_EQ(OpaqueExtent(f.game->Panel().DropsBox()), w);
                EXPECT_EQ(OpaqueExtent(f.game->Panel().TargetBox()), w);
                steps.insert(f.game->Panel().Step());
            }
            f.PlayOnce();
            return f.game->State() == GameState::PRE_END_LEVEL_GOOD;
        },
        30 * 60 * 1000);
    ASSERT_TRUE(won) << "state " << StateNumber(f.game->State()) << " percent " << f.game->Percent();
    EXPECT_EQ(steps, (std::set<int>{0, 1}));
    EXPECT_EQ(f.game->Percent(), 100);
    EXPECT_LE(f.game->Field().CountDrops(), f.game->TargetDrops());
    EXPECT_GE(f.game->Score(), 10);
    EXPECT_TRUE(f.Entered(GameState::DROP_TO_TREE));
    EXPECT_TRUE(f.Entered(GameState::RAINBOW_SEGMENT));
    EXPECT_TRUE(f.Entered(GameState::ADD_DROPS_AFTER_RAINBOW));
    EXPECT_FALSE(f.game->Panel().DropsLabel()->IsVisible());
    // Sent drops, a rainbow, the percent rising, the level won.
    const std::vector<int>& sounds = gameflow::Sounds();
    for (int id : {9, 10, 12}) {
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), id), sounds.end()) << id;
    }

    // The card of level 1 cleared is up at once; the click waits for
    // "Click to continue" (EndCardTest).
    LClip* const card = f.game->GameOverPicture();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(f.RunUntil([&] { return f.game->ClickToContinue()->IsVisible(); }, 2000));
    EXPECT_EQ(f.game->State(), GameState::PRE_END_LEVEL_GOOD);
    if (clickIn == GameState::END_LEVEL_GOOD) {
        // The drops leave the field one by one, then the end screen waits
        // with the same card, which stays put.
        ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == GameState::END_LEVEL_GOOD; }, 60000));
        EXPECT_TRUE(f.game->Field().IsEmpty());
        EXPECT_EQ(f.game->GameOverPicture(), card);
        f.Run(2000);
        EXPECT_EQ(f.game->GameOverPicture()->Frame(), Game::kEndCardLevels + 0);
        EXPECT_TRUE(f.game->GameOverPicture()->IsVisible());
    }
    f.game->OnClick(400, 300);
    EXPECT_EQ(f.game->State(), GameState::NEXT_LEVEL);
    EXPECT_EQ(f.game->Level(), 1);
    f.Tick();
    EXPECT_EQ(f.game->State(), GameState::LEVEL_MAP);
    EXPECT_EQ(f.host.maps, (std::vector<int>{0, 1}));
    f.CloseMap();
    EXPECT_EQ(f.game->State(), GameState::LEVEL_START);
    EXPECT_EQ(f.game->Score(), 0);
    EXPECT_EQ(f.game->Percent(), 0);
    EXPECT_EQ(f.game->Field().Columns(), LevelTable::Row(1).columns);
}

INSTANTIATE_TEST_SUITE_P(GameFlow, WinTest,
                         ::testing::Values(GameState::PRE_END_LEVEL_GOOD, GameState::END_LEVEL_GOOD));

namespace {

// Clicks the cloud whenever the player may, until the field overflows.
bool PlayUntilLost(Fixture& f)
{
    return f.RunUntil(
        [&] {
            if (f.game->State() == GameState::PLAYER_TURN || f.game->State() == GameState::NO_MOVES) {
                const GameCloud& cloud = f.game->Background().Cloud();
                f.game->OnClick(cloud.CentreX(), cloud.CentreY());
            }
            return f.game->LostFlag();
        },
        20 * 60 * 1000);
}

// Skips to level index `level` with the developer key and plays to its turn.
bool SkipTo(Fixture& f, int level)
{
    while (f.game->Level() < level) {
        f.game->OnKeyDown('1', 0xc0 | 0x3 | 0x300);
        f.Tick();
        if (f.game->State() != GameState::LEVEL_MAP)
            return false;
        f.CloseMap();
    }
    return f.RunUntil([&] { return f.game->State() == GameState::PLAYER_TURN; }, 60000);
}

}  // namespace

// A level is lost when a new drop no longer fits: lightning strikes every
// column once, the mist whitens a step per strike and once more on the end
// screen, and the game steps back one level (a new game from the first).
struct LostCase {
    int level;            // level index played
    bool click;           // leave the end screen by a click instead of the 30 s wait
    GameState nextState;  // state right after leaving the end screen
    int nextLevel;
};

class LostTest : public ::testing::TestWithParam<LostCase> {};

TEST_P(LostTest, OverflowStrikesEveryColumnAndStepsBack)
{
    const LostCase c = GetParam();
    Fixture f(11);
    ASSERT_TRUE(f.StartToPlayerTurn());
    ASSERT_TRUE(SkipTo(f, c.level));
    std::vector<int> struck;
    f.game->SetStateListener([&](GameState from, GameState to) {
        f.states.push_back(to);
        if (from == GameState::LIGHTNING_VERTICAL)
            struck.push_back(
                (static_cast<int>(f.game->LightningVertical()->X()) - f.game->Field().OriginX()) /
                GameField::kCellW);
    });
    f.states.clear();
    gameflow::ClearSounds();
    ASSERT_TRUE(PlayUntilLost(f)) << "state " << StateNumber(f.game->State()) << " drops "
                                  << f.game->Field().CountDrops() << " full " << f.game->Field().IsFull();
    EXPECT_TRUE(f.game->LostFlag());
    EXPECT_TRUE(f.game->Field().IsFull());
    const int columns = f.game->Field().Columns();
    const int whiteBefore = f.game->Background().Whiteness();

    ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == GameState::END_LEVEL_BAD; }, 120000));
    // Strike, back to the lost state, strike …: one column at a time, each once.
    std::vector<int> sorted = struck;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(columns);
    for (int i = 0; i < columns; ++i)
        all[i] = i;
    EXPECT_EQ(sorted, all);
    std::vector<GameState> expected;
    for (int i = 0; i < columns; ++i) {
        expected.push_back(GameState::LIGHTNING_VERTICAL);
        expected.push_back(GameState::PRE_END_LEVEL_BAD);
    }
    expected.push_back(GameState::END_LEVEL_BAD);
    ASSERT_GE(f.states.size(), expected.size());
    EXPECT_EQ(std::vector<GameState>(f.states.end() - expected.size(), f.states.end()), expected);
    EXPECT_EQ(f.game->Background().Whiteness(), whiteBefore + 5 * (columns + 1));
    const std::vector<int>& sounds = gameflow::Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 9), sounds.end());
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), 5) + std::count(sounds.begin(), sounds.end(), 6),
              columns);
    // The card says the field is full and what follows: a new game from the
    // first level (frame 0), else back to the level before (frame = index).
    ASSERT_NE(f.game->GameOverPicture(), nullptr);
    f.Run(2000);
    EXPECT_EQ(f.game->GameOverPicture()->Frame(), c.level);

    if (c.click)
        f.game->OnClick(400, 300);
    else
        f.Run(Game::kEndWaitMs + 20);
    EXPECT_EQ(f.game->Level(), c.nextLevel);
    if (c.nextState == GameState::NEW_GAME) {
        EXPECT_TRUE(f.Entered(GameState::NEW_GAME));
        EXPECT_EQ(f.game->Score(), 0);
    } else {
        EXPECT_TRUE(f.Entered(GameState::NEXT_LEVEL));
    }
    // The map of the level to play next, then a fresh level.
    f.Tick();
    EXPECT_EQ(f.game->State(), GameState::LEVEL_MAP);
    EXPECT_EQ(f.host.maps.back(), c.nextLevel);
    f.CloseMap();
    EXPECT_EQ(f.game->GameOverPicture(), nullptr);
    EXPECT_FALSE(f.game->LostFlag());
    EXPECT_FALSE(f.game->Field().IsFull());
}

INSTANTIATE_TEST_SUITE_P(GameFlow, LostTest,
                         ::testing::Values(LostCase{0, false, GameState::NEW_GAME, 0},
                                           LostCase{0, true, GameState::NEW_GAME, 0},
                                           LostCase{2, true, GameState::NEXT_LEVEL, 1}));

// The result card is up from the first moment a level ends, won or lost,
// while the drops leave the field or the lightning strikes. For its first
// second there is no "Click to continue" and a click (the player's, or
// Enter, which clicks) is ignored; then the prompt shows, and a click goes
// on as it does on the end screen.
class EndCardTest : public ::testing::TestWithParam<bool> {};

TEST_P(EndCardTest, TheCardIsUpAtOnceAndAClickCountsAfterASecond)
{
    const bool won = GetParam();
    Fixture f(won ? 7 : 11);
    ASSERT_TRUE(f.StartToPlayerTurn());
    if (won) {
        ASSERT_TRUE(f.RunUntil(
            [&] {
                f.PlayOnce();
                return f.game->State() == GameState::PRE_END_LEVEL_GOOD;
            },
            30 * 60 * 1000));
    } else {
        ASSERT_TRUE(PlayUntilLost(f));
    }
    const auto inSequence = [&] {
        const GameState s = f.game->State();
        if (won)
            return s == GameState::PRE_END_LEVEL_GOOD;
        return f.game->LostFlag() &&
               (s == GameState::PRE_END_LEVEL_BAD || s == GameState::LIGHTNING_VERTICAL);
    };
    // Level 1 cleared, or lost on the first level (a new game follows).
    const int frame = won ? Game::kEndCardLevels + 0 : 0;
    LClip* const card = f.game->GameOverPicture();
    ASSERT_NE(card, nullptr);
    for (int t = 0; t < Game::kEndCardReadMs; t += 20) {
        ASSERT_TRUE(inSequence()) << t << " ms, state " << StateNumber(f.game->State());
        ASSERT_EQ(f.game->GameOverPicture(), card) << t << " ms";
        EXPECT_TRUE(card->IsVisible()) << t << " ms";
        EXPECT_EQ(card->Frame(), frame) << t << " ms";
        EXPECT_FALSE(f.game->ClickToContinue()->IsVisible()) << t << " ms";
        f.game->OnClick(400, 300);
        if (t % 100 == 0)
            f.game->OnKeyDown(SDLK_RETURN, 0);
        f.Tick();
    }
    ASSERT_TRUE(inSequence()) << "state " << StateNumber(f.game->State());
    EXPECT_EQ(f.game->Level(), 0);
    EXPECT_EQ(f.game->GameOverPicture(), card);
    EXPECT_TRUE(f.game->ClickToContinue()->IsVisible());

    f.game->OnClick(400, 300);
    EXPECT_EQ(f.game->State(), won ? GameState::NEXT_LEVEL : GameState::NEW_GAME);
    EXPECT_EQ(f.game->Level(), won ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(GameFlow, EndCardTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "won" : "lost"; });

// Level 4 and level 5 turn fixed drop numbers of their first filling into
// bonus drops, and never one of the last 2 × columns drops.
struct BonusCase {
    int level;
    std::vector<std::pair<int, int>> bonuses;  // (1-based drop number, kind)
};

class BonusNumbersTest : public ::testing::TestWithParam<BonusCase> {};

TEST_P(BonusNumbersTest, FirstFillingBonusDropNumbers)
{
    const BonusCase c = GetParam();
    Fixture f(5);
    ASSERT_TRUE(f.StartToPlayerTurn());
    f.game->OnKeyDown('1', 0xc0 | 0x3 | 0x300);
    f.game->Tick(20);
    while (f.game->Level() < c.level) {
        f.CloseMap();
        f.game->OnKeyDown('1', 0xc0 | 0x3 | 0x300);
        f.game->Tick(20);
    }
    f.CloseMap();
    ASSERT_EQ(f.game->State(), GameState::LEVEL_START);

    std::set<GameDrop*> seen;
    std::vector<std::pair<int, int>> bonuses;
    std::set<int> onBonus;  // drop numbers that landed right on a bonus drop
    int number = 0;
    while (f.game->State() == GameState::LEVEL_START || f.game->State() == GameState::INITIAL_FILL) {
        f.Tick();
        GameField& field = f.game->Field();
        for (int col = 0; col < field.Columns(); ++col) {
            for (int row = 0; row < GameField::kRows; ++row) {
                GameDrop* d = field.At(col, row);
                if (d != nullptr && seen.insert(d).second) {
                    ++number;
                    GameDrop* below = row + 1 < GameField::kRows ? field.At(col, row + 1) : nullptr;
                    if (below != nullptr && below->IsBonus())
                        onBonus.insert(number);
                    if (d->IsBonus())
                        bonuses.push_back({number, d->Kind()});
                }
            }
        }
    }
    EXPECT_EQ(number, f.game->BeginDrops());
    // A drop that lands right on a bonus is a plain colour whatever it was
    // meant to be.
    std::vector<std::pair<int, int>> expected;
    for (const auto& b : c.bonuses) {
        if (onBonus.count(b.first) == 0)
            expected.push_back(b);
    }
    EXPECT_EQ(bonuses, expected);
    EXPECT_GE(expected.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    GameFlow, BonusNumbersTest,
    ::testing::Values(BonusCase{3, {{30, 8}, {31, 9}, {32, 10}, {60, 8}, {62, 9}, {64, 10}}},
                      BonusCase{4, {{20, 8}, {21, 10}, {40, 8}, {42, 9}, {43, 10}, {60, 8}}}));

// Cloud clicks bring 1, 2, 2, 3, 3 … waveCycle, waveCycle drops, then start over.
struct WaveCase {
    int level;
    std::vector<int> drops;
};

class WaveTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveTest, DropsPerCloudClick)
{
    const WaveCase c = GetParam();
    Fixture f(3);
    ASSERT_TRUE(f.StartToPlayerTurn());
    ASSERT_TRUE(SkipTo(f, c.level));
    std::vector<int> got;
    for (size_t i = 0; i < c.drops.size(); ++i) {
        ASSERT_TRUE(f.RunUntil(
            [&] {
                return f.game->State() == GameState::PLAYER_TURN || f.game->State() == GameState::NO_MOVES;
            },
            60000));
        const GameCloud& cloud = f.game->Background().Cloud();
        f.game->OnClick(cloud.CentreX(), cloud.CentreY());
        ASSERT_EQ(f.game->State(), GameState::ADD_DROPS);
        got.push_back(f.game->SavedCounter(6).SignalVal());  // CounterNumberAddDrop
    }
    EXPECT_EQ(got, c.drops);
}

INSTANTIATE_TEST_SUITE_P(GameFlow, WaveTest,
                         ::testing::Values(WaveCase{0, {1, 1, 1, 1}}, WaveCase{2, {1, 2, 2, 1, 1, 2, 2}},
                                           WaveCase{4, {1, 2, 2, 3, 3, 1, 1}}));

// The halo's ring table is filled by the first game and kept by every later
// one; asking again draws nothing, so a seeded run does not depend on which
// game came first.
namespace {

// Every offset of the halo's ring table, row by row.
std::vector<int> RingTable()
{
    std::vector<int> values;
    for (int angle = 0; angle < kRingAngles; ++angle) {
        for (int ring = kRing15; ring <= kRing3; ++ring) {
            values.push_back(RingOffsetX(angle, ring));
            values.push_back(RingOffsetY(angle, ring));
        }
    }
    return values;
}

}  // namespace

TEST(GameFlow, RingTableIsFilledOnce)
{
    Fixture f(41);
    // Radius 15 at angle 0: 15 + 12 and up to 5 of jitter.
    EXPECT_GE(RingOffsetX(0, kRing15), 27);
    EXPECT_LE(RingOffsetX(0, kRing15), 32);
    const std::vector<int> before = RingTable();
    f.Recreate();
    SeedRandom(3);
    const int first = EffectsRandom().Next();
    SeedRandom(3);
    Game::PrepareRingTable();
    EXPECT_EQ(EffectsRandom().Next(), first);
    EXPECT_EQ(RingTable(), before);
}
