#include "game/model/GameRules.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/model/RulesBoard.h"
#include "platform/Random.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

namespace {

// A field and a tree of a few flags. TopHasFreeEnd is counted: on the real
// field it marks drops, so the rules ask it only where they need it.
class FlagBoard : public RulesBoard {
public:
    bool fieldFull = false;
    bool treeFull = false;
    bool topFits = true;
    int lower = 0;
    int upper = 0;
    int topAsked = 0;

    void FreeEnds(int& l, int& u) const override
    {
        l = lower;
        u = upper;
    }
    bool TopHasFreeEnd() override
    {
        ++topAsked;
        return topFits;
    }
    bool FieldFull() const override { return fieldFull; }
    bool TreeFull() const override { return treeFull; }
};

// Rules at the start of the first filling of level index `level`.
void StartFilling(GameRules& rules, int level)
{
    for (int i = 0; i < level; ++i)
        rules.NextLevel();
    rules.StartLevel(false);
    rules.StartInitialFill();
}

}  // namespace

TEST(GameRules, WhereALandedWaveGoes)
{
    using R = GameRules;
    struct Case {
        GameState state;
        bool fieldFull, treeFull, topFits;
        R::Outcome expected;
        bool asksTop;
    };
    const Case cases[] = {
        {GameState::ADD_DROPS, true, true, true, R::LOSE_LEVEL, false},  // a full field loses before anything
        {GameState::ADD_DROPS, false, true, false, R::RAINBOW, false},
        {GameState::ADD_DROPS, false, false, false, R::ONE_MORE_DROP, true},
        {GameState::ADD_ONE_DROP, false, false, true, R::LEVEL_FIELD, true},
        {GameState::INITIAL_FILL, true, false, true, R::LOSE_LEVEL, false},
        {GameState::INITIAL_FILL, false, true, false, R::FIRST_ON_TREE,
         false},  // the first drop goes to the tree
        // The refill after a rainbow never loses: it only asks for a fitting drop.
        {GameState::ADD_DROPS_AFTER_RAINBOW, true, true, false, R::ONE_MORE_DROP, true},
        {GameState::ADD_DROPS_AFTER_RAINBOW, true, false, true, R::LEVEL_FIELD, true},
    };
    for (const Case& c : cases) {
        GameRules rules;
        rules.Enter(c.state);
        FlagBoard board;
        board.fieldFull = c.fieldFull;
        board.treeFull = c.treeFull;
        board.topFits = c.topFits;
        EXPECT_EQ(c.expected, rules.AfterWave(board)) << "state " << StateNumber(c.state);
        EXPECT_EQ(c.asksTop, board.topAsked > 0) << "state " << StateNumber(c.state);
    }
}

TEST(GameRules, WhereAStrikeGoes)
{
    GameRules rules;
    FlagBoard board;
    rules.Enter(GameState::LIGHTNING_VERTICAL);
    EXPECT_EQ(GameRules::LEVEL_FIELD, rules.AfterStrike(board));
    board.treeFull = true;
    EXPECT_EQ(GameRules::RAINBOW, rules.AfterStrike(board));

    // A lost level's strikes end it whatever the tree holds; a horizontal
    // lightning in a lost level is an ordinary one.
    rules.PlanStrikes(0);
    EXPECT_EQ(GameRules::STRIKES_DONE, rules.AfterStrike(board));
    rules.Enter(GameState::LIGHTNING_HORIZONTAL);
    EXPECT_EQ(GameRules::RAINBOW, rules.AfterStrike(board));
}

TEST(GameRules, CheckMovesEntersNoMovesOnce)
{
    GameRules rules;
    FlagBoard board;
    board.topFits = false;
    rules.Enter(GameState::CHECK_MOVES);
    EXPECT_TRUE(rules.CheckMoves(board));
    EXPECT_EQ(GameState::NO_MOVES, rules.State());
    // Asked again while waiting: the prompt's counters are not restarted.
    for (int ms = 0; ms < GameRules::kNoMovesWaitMs - 1000; ms += 1000)
        EXPECT_FALSE(rules.StepCloudWait(1000));
    EXPECT_FALSE(rules.CheckMoves(board));
    EXPECT_TRUE(rules.StepCloudWait(1000));

    board.topFits = true;
    EXPECT_FALSE(rules.CheckMoves(board));
    EXPECT_EQ(GameState::PLAYER_TURN, rules.State());
}

TEST(GameRules, PercentRunsFromBeginDropsToTarget)
{
    GameRules rules;
    StartFilling(rules, 0);  // 88 drops at the start, 64 to win
    ASSERT_EQ(88, rules.BeginDrops());
    ASSERT_EQ(64, rules.TargetDrops());
    struct Step {
        int drops, percent, change;
    };
    const Step steps[] = {
        {88, 0, 0}, {76, 50, 1}, {64, 100, 1}, {10, 100, 0}, {70, 75, -1}, {200, 0, -1},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.change, rules.UpdatePercent(s.drops)) << s.drops << " drops";
        EXPECT_EQ(s.percent, rules.Percent()) << s.drops << " drops";
    }
    EXPECT_FALSE(rules.HasWon());
    rules.UpdatePercent(64);
    EXPECT_TRUE(rules.HasWon());
    rules.EnterEndScreen(true);
    EXPECT_FALSE(rules.HasWon());  // won once, shown once
}

TEST(GameRules, CloudClicksBringLongerWaves)
{
    GameRules rules;
    StartFilling(rules, 3);  // waves of up to four drops
    std::vector<int> drops;
    for (int i = 0; i < 9; ++i)
        drops.push_back(rules.DropsPerCloudClick());
    EXPECT_EQ((std::vector<int>{1, 2, 2, 3, 3, 4, 4, 1, 1}), drops);

    // A new level starts the waves again.
    rules.StartLevel(false);
    EXPECT_EQ(1, rules.DropsPerCloudClick());
}

TEST(GameRules, FirstFillingBringsBonusesButNotInTheLastTwoRows)
{
    GameRules rules;
    StartFilling(rules, 3);  // 11 columns, every bonus each 30 drops
    FlagBoard board;
    std::vector<int> bonusAt;
    std::vector<int> kinds;
    for (int n = 0; n < rules.BeginDrops(); ++n) {
        const int kind = rules.NextDropKind(11, board);
        if (kind != -1) {
            bonusAt.push_back(n);
            kinds.push_back(kind);
        }
        rules.DropAdded();
    }
    // A vertical lightning at the 30th drop, the add-drops bonus next, the
    // horizontal one after. A drop that became one bonus does not count for
    // the bonuses checked after it, so the second round spreads out. The last
    // 22 drops (two rows) bring none.
    EXPECT_EQ((std::vector<int>{29, 30, 31, 59, 61, 63}), bonusAt);
    EXPECT_EQ(
        (std::vector<int>{GameRules::kBonusVertical, GameRules::kBonusAddDrops, GameRules::kBonusHorizontal,
                          GameRules::kBonusVertical, GameRules::kBonusAddDrops, GameRules::kBonusHorizontal}),
        kinds);
    EXPECT_TRUE(rules.WaveDone());
}

TEST(GameRules, FreeEndColoursWhereNoTopDropFits)
{
    SeedRandom(7);
    FlagBoard board;
    board.lower = 2;
    board.upper = -1;  // only the lower end is free
    board.topFits = false;

    GameRules rules;
    rules.Enter(GameState::ADD_ONE_DROP);
    EXPECT_EQ(2, rules.NextDropKind(11, board));
    EXPECT_EQ(0, board.topAsked);  // one drop of a needed colour, never asked

    // An ordinary wave: at its start a needed colour while none fits…
    rules.Enter(GameState::ADD_DROPS);
    rules.StartAddWave(3);
    EXPECT_EQ(2, rules.NextDropKind(11, board));
    board.topFits = true;
    EXPECT_EQ(-1, rules.NextDropKind(11, board));
    // …and any colour once the wave's timer runs.
    board.topFits = false;
    rules.StepAddTimer(10);
    EXPECT_EQ(-1, rules.NextDropKind(11, board));
}

TEST(GameRules, DrawFreeEndTakesEitherEnd)
{
    struct Case {
        int lower, upper;
        std::vector<int> allowed;
    };
    const Case cases[] = {
        {-1, 4, {4}},
        {4, -1, {4}},
        {3, 5, {3, 5}},
        {-1000000, -1000000, {-1000000}},  // an empty tree: any colour
    };
    SeedRandom(3);
    for (const Case& c : cases) {
        std::vector<int> seen;
        for (int i = 0; i < 20; ++i) {
            const int end = GameRules::DrawFreeEnd(c.lower, c.upper);
            if (std::find(seen.begin(), seen.end(), end) == seen.end())
                seen.push_back(end);
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(c.allowed, seen) << c.lower << ", " << c.upper;
    }
}

TEST(GameRules, LostLevelGoesTwoBackOrStartsOver)
{
    struct Case {
        int level;
        bool newGame;
        int levelAfter;
    };
    const Case cases[] = {{0, true, -2}, {1, false, -1}, {4, false, 2}};
    for (const Case& c : cases) {
        GameRules rules;
        for (int i = 0; i < c.level; ++i)
            rules.NextLevel();
        EXPECT_EQ(c.newGame, rules.StepBack()) << "level " << c.level;
        EXPECT_EQ(c.levelAfter, rules.Level()) << "level " << c.level;
    }
    // One level on from -1 is the first level again.
    GameRules rules;
    rules.NextLevel();
    rules.StepBack();
    rules.NextLevel();
    rules.StartLevel(false);
    EXPECT_EQ(0, rules.Level());
}

TEST(GameRules, StrikesHitEveryColumnOnce)
{
    SeedRandom(11);
    GameRules rules;
    rules.PlanStrikes(10);
    EXPECT_TRUE(rules.LostFlag());
    std::vector<int> struck;
    int column = -1;
    while (rules.NextStrike(column))
        struck.push_back(column);
    ASSERT_EQ(10u, struck.size());
    std::vector<int> sorted = struck;
    std::sort(sorted.begin(), sorted.end());
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(c, sorted[static_cast<size_t>(c)]);
    EXPECT_FALSE(rules.NextStrike(column));

    rules.ClearLost();
    EXPECT_FALSE(rules.LostFlag());
}

TEST(GameRules, WindowsReturnToThePlay)
{
    GameRules rules;
    rules.Enter(GameState::PLAYER_TURN);
    rules.EnterOver(GameState::HELP);
    rules.EnterOver(GameState::WINDOW_OPEN);  // the map over the help
    rules.EnterOver(GameState::HELP);         // and the help again over the map
    EXPECT_EQ(GameState::PLAYER_TURN, rules.ReturnState());
    rules.ReturnFromWindow();
    EXPECT_EQ(GameState::PLAYER_TURN, rules.State());

    // Before a level starts the map is not a game in progress.
    rules.Enter(GameState::LEVEL_MAP);
    rules.EnterOver(GameState::HELP);
    EXPECT_EQ(GameState::PLAYER_TURN, rules.ReturnState());
}

TEST(GameRules, ListenerHearsEveryChange)
{
    GameRules rules;
    std::vector<std::pair<GameState, GameState>> heard;
    rules.SetStateListener([&heard](GameState from, GameState to) { heard.emplace_back(from, to); });
    rules.Enter(GameState::NEW_GAME);
    rules.Enter(GameState::NEW_GAME);  // no change, nothing heard
    rules.NextLevel();
    const std::vector<std::pair<GameState, GameState>> expected = {
        {GameState::NONE, GameState::NEW_GAME}, {GameState::NEW_GAME, GameState::NEXT_LEVEL}};
    EXPECT_EQ(expected, heard);
}

// A lost level is ready to close at once; a game in play only in a stable
// turn. Nothing is marked finished by asking.
TEST(GameRules, WhenAGameIsReadyToClose)
{
    struct Case {
        GameState state;
        bool demo, exiting, ready;
    };
    const Case cases[] = {
        {GameState::END_LEVEL_BAD, false, false, true},
        {GameState::PRE_END_LEVEL_BAD, true, false, true},    // the demonstration saves nothing
        {GameState::PRE_END_LEVEL_GOOD, false, true, false},  // a won level runs on to the next
        {GameState::PLAYER_TURN, false, true, true},
        {GameState::PLAYER_TURN, false, false, false},
        {GameState::ADD_DROPS, false, true, false},  // not before the drops have landed
    };
    for (const Case& c : cases) {
        GameRules rules;
        StartFilling(rules, 0);
        rules.Enter(c.state);
        EXPECT_EQ(c.ready, rules.IsReadyToClose(c.demo, c.exiting)) << "state " << StateNumber(c.state);
        EXPECT_FALSE(rules.NeedNewGame()) << "state " << StateNumber(c.state);
    }
}

// A level that is over is saved as what its end screens lead to: one level
// on after a win, one back after a loss, a finished game after losing the
// first; the next start opens that level's map.
TEST(GameRules, AnEndedLevelSavesItsOutcome)
{
    struct Case {
        int level;
        GameState state;
        bool lostFlag;
        int outcome;
        bool finished;
    };
    const Case cases[] = {
        {3, GameState::END_LEVEL_BAD, false, 2, false},
        {3, GameState::PRE_END_LEVEL_BAD, true, 2, false},
        {3, GameState::LIGHTNING_VERTICAL, true, 2, false},  // between the strikes of a loss
        {1, GameState::END_LEVEL_BAD, false, 0, false},
        {0, GameState::PRE_END_LEVEL_BAD, true, 0, true},
        {3, GameState::PRE_END_LEVEL_GOOD, false, 4, false},
        {0, GameState::END_LEVEL_GOOD, false, 1, false},
    };
    for (const Case& c : cases) {
        GameRules rules;
        StartFilling(rules, c.level);
        rules.Enter(c.state);
        if (c.lostFlag)
            rules.PlanStrikes(4);
        ASSERT_TRUE(rules.IsLevelOver()) << "level " << c.level << " state " << StateNumber(c.state);

        const std::string path = "/tmp/raintree-rules-outcome.sav";
        SaveWriter writer;
        ASSERT_TRUE(writer.Open(path));
        EXPECT_EQ(c.outcome, rules.SaveOutcomeValues(writer, "Game."));
        ASSERT_TRUE(writer.Commit());
        SaveReader reader;
        ASSERT_TRUE(reader.Open(path));
        GameRules restored;
        restored.LoadValues(reader, "Game.");
        std::remove(path.c_str());
        EXPECT_EQ(c.finished, restored.NeedNewGame())
            << "level " << c.level << " state " << StateNumber(c.state);
        EXPECT_EQ(c.outcome, restored.Level()) << "level " << c.level << " state " << StateNumber(c.state);
        EXPECT_EQ(GameState::NEXT_LEVEL, restored.State());
        EXPECT_EQ(0, restored.Score());
        EXPECT_FALSE(restored.LostFlag());
    }
}

TEST(GameRules, SavedValuesComeBackChecked)
{
    const std::string path = "/tmp/raintree-rules-exchange.sav";
    GameRules saved;
    StartFilling(saved, 2);
    saved.UpdatePercent(70);
    saved.ScorePoint();
    saved.DropsPerCloudClick();
    saved.DropsPerCloudClick();
    saved.Enter(GameState::PLAYER_TURN);
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    saved.SaveValues(writer, "Game.");
    const auto& keys = writer.Entries();
    ASSERT_LE(7u, keys.size());
    const char* const firstKeys[] = {"Game.CurrentRound", "Game.NeedNewGame",
                                     "Game.Percent",      "Game.BeginDrops",
                                     "Game.Score",        "Game.SetPRE_END_LEVEL_BAD_AfterLIGHT",
                                     "Game.iGameState"};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(firstKeys[i], keys[i].first);
    EXPECT_EQ("17", keys[6].second);  // PLAYER_TURN keeps its number
    ASSERT_TRUE(writer.Commit());

    GameRules loaded;
    SaveReader reader;
    ASSERT_TRUE(reader.Open(path));
    loaded.LoadValues(reader, "Game.");
    EXPECT_EQ(GameState::PLAYER_TURN, loaded.State());
    EXPECT_EQ(2, loaded.Level());
    EXPECT_EQ(saved.Percent(), loaded.Percent());
    EXPECT_EQ(1, loaded.Score());
    EXPECT_EQ(88, loaded.BeginDrops());
    for (int i = 0; i < GameRules::kSavedCounters; ++i) {
        EXPECT_EQ(saved.SavedCounter(i).Count(), loaded.SavedCounter(i).Count())
            << GameRules::kSavedCounterNames[i];
        EXPECT_EQ(saved.SavedCounter(i).SignalVal(), loaded.SavedCounter(i).SignalVal())
            << GameRules::kSavedCounterNames[i];
    }

    // A file from outside: a window state, a level past the table and a
    // share over 100 come back as values the game can go on from.
    SaveWriter oddWriter;
    ASSERT_TRUE(oddWriter.Open(path));
    oddWriter.Put("Game.", "CurrentRound", 9);
    oddWriter.Put("Game.", "NeedNewGame", false);
    oddWriter.Put("Game.", "Percent", 140);
    oddWriter.Put("Game.", "iGameState", StateNumber(GameState::HELP));
    ASSERT_TRUE(oddWriter.Commit());
    GameRules odd;
    SaveReader oddReader;
    ASSERT_TRUE(oddReader.Open(path));
    odd.LoadValues(oddReader, "Game.");
    EXPECT_EQ(GameState::CHECK_MOVES, odd.State());
    EXPECT_EQ(LevelTable::Count() - 1, odd.Level());
    EXPECT_EQ(100, odd.Percent());
    std::remove(path.c_str());
}

TEST(GameRules, ResumableStatesAreTheStatesOfPlay)
{
    const int windows[] = {StateNumber(GameState::NONE),
                           StateNumber(GameState::LEVEL_MAP),
                           StateNumber(GameState::WINDOW_OPEN),
                           StateNumber(GameState::HELP),
                           5,
                           34,
                           -1};
    for (int s : windows)
        EXPECT_FALSE(GameRules::IsResumableState(s)) << s;
    const int play[] = {
        StateNumber(GameState::CHECK_MOVES),   StateNumber(GameState::PLAYER_TURN),
        StateNumber(GameState::END_LEVEL_BAD), StateNumber(GameState::INITIAL_FILL),
        StateNumber(GameState::NEXT_LEVEL),    StateNumber(GameState::ADD_DROPS_AFTER_RAINBOW)};
    for (int s : play)
        EXPECT_TRUE(GameRules::IsResumableState(s)) << s;
}
