#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include "GameFlowSupport.h"

#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/GameBackground.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "content/LevelTable.h"
#include "game/objects/GameTarget.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

using gameflow::Fixture;

namespace {

// Every cell of the field as its kind, −1 for an empty cell.
std::vector<int> Grid(Game& g)
{
    std::vector<int> cells;
    GameField& field = g.Field();
    for (int r = 0; r < GameField::kRows; ++r) {
        for (int c = 0; c < field.Columns(); ++c) {
            GameDrop* d = field.At(c, r);
            cells.push_back(d != nullptr ? d->Kind() : -1);
        }
    }
    return cells;
}

std::vector<bool> Slots(Game& g)
{
    std::vector<bool> slots;
    for (int i = 0; i < GameTarget::kSlots; ++i)
        slots.push_back(g.Tree().SlotDrop(i) != nullptr);
    return slots;
}

// Rewrites one entry of the fixture's save file.
void EditSave(const Fixture& f, const std::string& key, const std::string& value)
{
    const std::string& path = f.settings.saveFile;
    SaveReader reader;
    ASSERT_TRUE(reader.Open(path));
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    for (const auto& e : reader.Entries())
        writer.Put("", e.first, e.first == key ? value : e.second);
    ASSERT_TRUE(writer.Commit());
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Plays a few moves of the simple player and stops in the player's turn.
void PlaySome(Fixture& f, int moves)
{
    for (int i = 0; i < moves; ++i) {
        ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == GameState::PLAYER_TURN; }, 60000));
        f.PlayOnce();
    }
    ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == GameState::PLAYER_TURN; }, 60000));
}

}  // namespace

// A game saved in the player's turn comes back in a fresh Game with the
// same field, tree, level, score, percent and counters, and plays on.
TEST(GameSave, SavedTurnRestoresAndPlaysOn)
{
    gameflow::RemoveSave("gameflow_save");
    Fixture f(31, "gameflow_save");
    ASSERT_TRUE(f.StartToPlayerTurn());
    f.game->OnKeyDown('1', 0xc0 | 0x3 | 0x300);
    f.Tick();
    f.CloseMap();
    PlaySome(f, 12);
    ASSERT_GT(f.game->Score(), 0);
    ASSERT_GT(f.game->Percent(), 0);

    const std::vector<int> grid = Grid(*f.game);
    const std::vector<bool> slots = Slots(*f.game);
    const int level = f.game->Level(), score = f.game->Score(), percent = f.game->Percent();
    const int begin = f.game->BeginDrops();
    std::vector<std::pair<int, int>> counters;
    for (int i = 0; i < Game::kSavedCounters; ++i)
        counters.push_back({f.game->SavedCounter(i).SignalVal(), f.game->SavedCounter(i).Count()});
    f.game->Save();

    f.Recreate();
    ASSERT_TRUE(f.game->Load());
    EXPECT_EQ(f.game->State(), GameState::PLAYER_TURN);
    EXPECT_EQ(f.game->Level(), level);
    EXPECT_EQ(f.game->Score(), score);
    EXPECT_EQ(f.game->Percent(), percent);
    EXPECT_EQ(f.game->BeginDrops(), begin);
    EXPECT_FALSE(f.game->NeedNewGame());
    EXPECT_EQ(Grid(*f.game), grid);
    EXPECT_EQ(Slots(*f.game), slots);
    for (int i = 0; i < Game::kSavedCounters; ++i) {
        EXPECT_EQ(f.game->SavedCounter(i).SignalVal(), counters[i].first) << Game::kSavedCounterNames[i];
        EXPECT_EQ(f.game->SavedCounter(i).Count(), counters[i].second) << Game::kSavedCounterNames[i];
    }
    PlaySome(f, 3);
    EXPECT_GT(f.game->Score(), score);
    gameflow::RemoveSave("gameflow_save");
}

// The closing handshake: the game runs to a stable state and the save says
// where the next start goes on. A lost level goes on where clicking through
// its end screens leads: one level back, at that level's map (a new game
// after losing the first level); a won one at the next level's first turn.
struct CloseCase {
    const char* name;
    int level;          // level index played
    GameState reach;    // PLAYER_TURN, the lost or the won screens
    bool loads;         // the next start restores the saved game
    int levelDelta;     // its level, relative to the closed one
    GameState resumes;  // the state it resumes in
};

class CloseTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseTest, ClosingSavesWhereTheNextStartGoesOn)
{
    const CloseCase c = GetParam();
    gameflow::RemoveSave("gameflow_close");
    Fixture f(32, "gameflow_close");
    ASSERT_TRUE(f.StartToPlayerTurn());
    // The developer key moves a level on; its map closes as the player's does.
    while (f.game->Level() < c.level) {
        f.game->OnKeyDown(SDLK_1, KMOD_CTRL | KMOD_SHIFT | KMOD_ALT);
        ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == GameState::LEVEL_MAP; }, 1000));
        f.CloseMap();
        ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == GameState::PLAYER_TURN; }, 60000));
    }
    if (c.reach == GameState::PRE_END_LEVEL_BAD) {
        ASSERT_TRUE(f.RunUntil(
            [&] {
                if (f.game->State() == GameState::PLAYER_TURN || f.game->State() == GameState::NO_MOVES) {
                    const GameCloud& cloud = f.game->Background().Cloud();
                    f.game->OnClick(cloud.CentreX(), cloud.CentreY());
                }
                return f.game->LostFlag();
            },
            20 * 60 * 1000));
    } else if (c.reach == GameState::PRE_END_LEVEL_GOOD) {
        ASSERT_TRUE(f.RunUntil(
            [&] {
                f.PlayOnce();
                return f.game->State() == GameState::PRE_END_LEVEL_GOOD;
            },
            30 * 60 * 1000));
    }
    const int level = f.game->Level();
    ASSERT_EQ(level, c.level);
    f.game->BeginClosing();
    EXPECT_TRUE(f.game->IsExiting());
    EXPECT_FALSE(f.game->IsAnimated());
    EXPECT_TRUE(f.game->SavingText()->IsVisible() || c.reach != GameState::PLAYER_TURN);
    // Closing runs fast: ready within a few seconds of game time, the
    // saving text up and the animation off all the way.
    bool stayedFast = true;
    ASSERT_TRUE(f.RunUntil(
        [&] {
            stayedFast = stayedFast && !f.game->IsAnimated();
            return f.game->IsReadyToClose();
        },
        5000));
    EXPECT_TRUE(stayedFast);
    EXPECT_TRUE(f.game->SavingText()->IsVisible() || c.reach == GameState::PRE_END_LEVEL_BAD);
    f.game->Save();
    EXPECT_TRUE(f.game->SaveFailure().empty()) << f.game->SaveFailure();

    f.Recreate();
    EXPECT_EQ(f.game->Load(), c.loads);
    if (c.loads) {
        EXPECT_EQ(f.game->Level(), level + c.levelDelta);
        EXPECT_EQ(f.game->State(), c.resumes);
        if (c.levelDelta != 0) {
            EXPECT_EQ(f.game->Score(), 0);
        }
        if (c.resumes == GameState::NEXT_LEVEL) {
            // The level map of the level it went back to, then that level.
            f.host.maps.clear();
            ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == GameState::LEVEL_MAP; }, 1000));
            ASSERT_EQ(f.host.maps, std::vector<int>{level + c.levelDelta});
            f.CloseMap();
            ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == GameState::PLAYER_TURN; }, 60000));
            EXPECT_EQ(f.game->Level(), level + c.levelDelta);
        }
        EXPECT_EQ(f.game->Field().Columns(), LevelTable::Row(level + c.levelDelta).columns);
    }
    gameflow::RemoveSave("gameflow_close");
}

INSTANTIATE_TEST_SUITE_P(
    GameSave, CloseTest,
    ::testing::Values(CloseCase{"turn", 0, GameState::PLAYER_TURN, true, 0, GameState::PLAYER_TURN},
                      CloseCase{"lost_first", 0, GameState::PRE_END_LEVEL_BAD, false, 0, GameState::NONE},
                      CloseCase{"lost_fourth", 3, GameState::PRE_END_LEVEL_BAD, true, -1,
                                GameState::NEXT_LEVEL},
                      CloseCase{"won", 0, GameState::PRE_END_LEVEL_GOOD, true, 1, GameState::PLAYER_TURN}),
    [](const ::testing::TestParamInfo<CloseCase>& i) { return std::string(i.param.name); });

// Percent is 100 whenever the starting drop count equals the target (no
// division by zero on the way).
TEST(GameSave, PercentIsFullWhenBeginDropsEqualTheTarget)
{
    gameflow::RemoveSave("gameflow_percent");
    Fixture f(33, "gameflow_percent");
    ASSERT_TRUE(f.StartToPlayerTurn());
    f.game->Save();
    EditSave(f, "Game.BeginDrops", std::to_string(f.game->TargetDrops()));
    f.Recreate();
    ASSERT_TRUE(f.game->Load());
    ASSERT_EQ(f.game->BeginDrops(), f.game->TargetDrops());
    f.game->OnKeyDown('r', 0);
    ASSERT_TRUE(f.RunUntil([&] { return f.game->State() != GameState::LIGHTNING_HORIZONTAL; }, 20000));
    EXPECT_EQ(f.game->Percent(), 100);
    gameflow::RemoveSave("gameflow_percent");
}

// A damaged save: a state the game does not know or cannot go on from (a
// window state without the state it returns to) and a level past the table
// come back as a decision and the last level, and the game plays.
TEST(GameSave, DamagedSaveValuesAreKeptInRange)
{
    gameflow::RemoveSave("gameflow_damaged");
    Fixture f(34, "gameflow_damaged");
    ASSERT_TRUE(f.StartToPlayerTurn());
    f.game->Save();
    EditSave(f, "Game.CurrentRound", "99");
    for (int state : {5, StateNumber(GameState::NONE), StateNumber(GameState::LEVEL_MAP),
                      StateNumber(GameState::WINDOW_OPEN), StateNumber(GameState::HELP)}) {
        SCOPED_TRACE(state);
        EditSave(f, "Game.iGameState", std::to_string(state));
        f.Recreate();
        f.game->Load();
        EXPECT_EQ(f.game->State(), GameState::CHECK_MOVES);
        EXPECT_EQ(f.game->Level(), LevelTable::Count() - 1);
        EXPECT_TRUE(f.RunUntil(
            [&] {
                return f.game->State() == GameState::PLAYER_TURN || f.game->State() == GameState::NO_MOVES;
            },
            60000));
    }
    gameflow::RemoveSave("gameflow_damaged");
}

// No save file, or a finished one: Load answers false and the caller starts over.
TEST(GameSave, MissingOrFinishedSaveIsNotRestored)
{
    gameflow::RemoveSave("gameflow_missing");
    Fixture f(35, "gameflow_missing");
    EXPECT_FALSE(f.game->Load());
    f.game->SetState(GameState::NEW_GAME);
    f.game->Save();  // NEW_GAME marks the save finished
    f.Recreate();
    EXPECT_FALSE(f.game->Load());
    gameflow::RemoveSave("gameflow_missing");
}

// The help page: suppressed once at start by the setting, then shown; when
// it closes the game goes back to where it was.
TEST(GameSave, HelpAtStart)
{
    Fixture f(36, "gameflow_help");
    f.settings.dontShowBeginHelp = true;
    f.Recreate();
    f.game->SetState(GameState::NEW_GAME);
    EXPECT_FALSE(f.game->OpenHelp());
    EXPECT_EQ(f.host.helps, 0);
    EXPECT_TRUE(f.game->OpenHelp());
    EXPECT_EQ(f.host.helps, 1);
    EXPECT_EQ(f.game->State(), GameState::HELP);
    EXPECT_FALSE(f.game->OpenHelp());  // already open
    f.Run(1000);
    EXPECT_EQ(f.game->State(), GameState::HELP);  // waits for the page to close
    f.CloseHelp();
    EXPECT_EQ(f.game->State(), GameState::NEW_GAME);
    EXPECT_EQ(f.host.pauses.back(), false);
    // Shown again on the next request, and back again after it closes.
    EXPECT_TRUE(f.game->OpenHelp());
    EXPECT_EQ(f.host.helps, 2);
    f.CloseHelp();
    EXPECT_EQ(f.game->State(), GameState::NEW_GAME);

    // Without the setting the first request shows the page.
    f.settings.dontShowBeginHelp = false;
    f.Recreate();
    f.game->SetState(GameState::NEW_GAME);
    EXPECT_TRUE(f.game->OpenHelp());
    EXPECT_EQ(f.host.helps, 3);
}

// The keys of a saved game and their order are those of every earlier save
// file: the game's values, its ten counters with their four fields, then
// the field, the tree and the tips.
TEST(GameSave, KeysInTheirOrder)
{
    gameflow::RemoveSave("gameflow_keys");
    Fixture f(37, "gameflow_keys");
    ASSERT_TRUE(f.StartToPlayerTurn());
    f.game->Save();
    SaveReader reader;
    ASSERT_TRUE(reader.Open(f.settings.saveFile));
    std::vector<std::string> keys;
    for (const auto& e : reader.Entries())
        keys.push_back(e.first);
    gameflow::RemoveSave("gameflow_keys");

    std::vector<std::string> expected = {"Game.CurrentRound", "Game.NeedNewGame",
                                         "Game.Percent",      "Game.BeginDrops",
                                         "Game.Score",        "Game.SetPRE_END_LEVEL_BAD_AfterLIGHT",
                                         "Game.iGameState"};
    const char* const counters[] = {"CounterAddDropWave",      "CounterAddDropWaveNumber",
                                    "CounterAddDrop",          "CounterAddBonusLight",
                                    "CounterAddBonusLightGor", "CounterAddBonusDrops",
                                    "CounterNumberAddDrop",    "CounterClickOnCloudBlink",
                                    "CounterClickOnCloudWait", "CounterWaitFirstOnTree"};
    for (const char* c : counters) {
        for (const char* field : {".SignalVal", ".Count", ".Stoped", ".loop"})
            expected.push_back(std::string("Game.") + c + field);
    }
    ASSERT_GT(keys.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + expected.size()), expected);

    // The objects follow, each in one run.
    std::vector<std::string> objects;
    for (size_t i = expected.size(); i < keys.size(); ++i) {
        const std::string object = keys[i].substr(0, keys[i].find('.', 5) + 1);
        if (objects.empty() || objects.back() != object)
            objects.push_back(object);
    }
    EXPECT_EQ(objects, (std::vector<std::string>{"Game.GameField.", "Game.GameTarget.", "Game.Tips."}));
}

// A game saved in the player's turn of the second level by the game before
// the save reader and writer existed: it loads as that game and is written
// back byte for byte.
TEST(GameSave, EarlierSaveFileLoadsAndIsWrittenBackUnchanged)
{
    const char* source = std::getenv("RAINTREE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string earlier = FileBytes(std::string(source) + "/tests/gameflow/files/turn-level2.sav");
    ASSERT_EQ(earlier.size(), 8225u);
    const std::string path = gameflow::SaveFile("gameflow_earlier");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << earlier;
    }
    Fixture f(39, "gameflow_earlier");
    ASSERT_TRUE(f.game->Load());
    EXPECT_EQ(f.game->State(), GameState::PLAYER_TURN);
    EXPECT_EQ(f.game->Level(), 1);
    EXPECT_EQ(f.game->Score(), 12);
    EXPECT_EQ(f.game->Percent(), 39);
    EXPECT_EQ(f.game->BeginDrops(), 80);
    EXPECT_EQ(Slots(*f.game), (std::vector<bool>{false, false, true, true, true, true, true}));
    EXPECT_EQ(f.game->Field().At(6, 3), nullptr);
    ASSERT_NE(f.game->Field().At(9, 9), nullptr);
    EXPECT_EQ(f.game->Field().At(9, 9)->Kind(), 0);

    std::remove(path.c_str());
    f.game->Save();
    EXPECT_TRUE(FileBytes(path) == earlier) << "the saved game differs from the file it was loaded from";
    gameflow::RemoveSave("gameflow_earlier");
}

// A game that cannot be written leaves one line in the log with the file and
// the reason: the file cannot be created (its folder is a regular file) or
// the finished file cannot take the place of the old one (a folder is in its
// way). Neither depends on permissions, so it also holds for root.
TEST(GameSave, FailedSaveIsReported)
{
    const std::string blocker = gameflow::SaveFile("gameflow_blocker");
    const std::string asFolder = gameflow::SaveFile("gameflow_folder");
    std::remove(blocker.c_str());
    std::FILE* file = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    rmdir(asFolder.c_str());
    ASSERT_EQ(mkdir(asFolder.c_str(), 0755), 0);

    struct {
        std::string path;
        const char* what;
    } rows[] = {
        {blocker + "/game.sav", "the file cannot be created (Not a directory)"},
        {asFolder, "the file there may not be read or replaced (Is a directory); it is left as it is"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        Fixture f(38, "gameflow_failed");
        f.settings.saveFile = r.path;
        f.Recreate();
        ASSERT_TRUE(f.StartToPlayerTurn());
        ::testing::internal::CaptureStderr();
        f.game->Save();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(log, "Game not saved to " + r.path + ": " + r.what + "\n");
        EXPECT_EQ(f.game->State(), GameState::PLAYER_TURN);
    }
    struct stat st = {};
    EXPECT_EQ(stat(asFolder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    const std::string temporary = asFolder + ".tmp-" + std::to_string(getpid()) + "-0";
    EXPECT_NE(stat(temporary.c_str(), &st), 0) << "the unfinished file is gone";
    std::remove(blocker.c_str());
    rmdir(asFolder.c_str());

    // A save that goes through says nothing.
    gameflow::RemoveSave("gameflow_failed");
    Fixture f(38, "gameflow_failed");
    ASSERT_TRUE(f.StartToPlayerTurn());
    ::testing::internal::CaptureStderr();
    f.game->Save();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(f.game->Load());
    gameflow::RemoveSave("gameflow_failed");
}

// Saved while played: at the first quiet turn of a level, after every minute
// of play, and at once when a level ends (as what follows it). The file on
// disk is then always a game the next start can go on from.
TEST(GameSave, APlayedGameIsSavedAsItGoes)
{
    gameflow::RemoveSave("gameflow_auto");
    Fixture f(32, "gameflow_auto");
    const std::string path = gameflow::SaveFile("gameflow_auto");
    ASSERT_TRUE(f.StartToPlayerTurn());
    // The main window's part: save when asked.
    int saves = 0;
    bool savedLost = false;  // the last save was of a lost level
    auto tickAndSave = [&] {
        if (f.game->TakeSaveRequest()) {
            f.game->Save();
            ++saves;
            savedLost = f.game->LostFlag();
        }
    };
    ASSERT_TRUE(f.RunUntil(
        [&] {
            tickAndSave();
            return saves > 0;
        },
        100));
    EXPECT_EQ(f.game->State(), GameState::PLAYER_TURN);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);

    // An idle minute of the player's turn saves once more, not before.
    f.Run(AutoSaveClock::kPeriodMs - 1000);
    EXPECT_FALSE(f.game->TakeSaveRequest());
    ASSERT_TRUE(f.RunUntil(
        [&] {
            tickAndSave();
            return saves > 1;
        },
        2000));

    // A lost level is saved at once as the level it goes back to: here a
    // finished game, so the next start is a new game.
    ASSERT_TRUE(f.RunUntil(
        [&] {
            tickAndSave();
            if (f.game->State() == GameState::PLAYER_TURN || f.game->State() == GameState::NO_MOVES) {
                const GameCloud& cloud = f.game->Background().Cloud();
                f.game->OnClick(cloud.CentreX(), cloud.CentreY());
            }
            return f.game->LostFlag();
        },
        20 * 60 * 1000));
    ASSERT_TRUE(f.RunUntil(
        [&] {
            tickAndSave();
            return savedLost;
        },
        100));
    EXPECT_TRUE(f.game->LostFlag());
    f.Recreate();
    EXPECT_FALSE(f.game->Load());
    EXPECT_TRUE(f.game->NeedNewGame());
    gameflow::RemoveSave("gameflow_auto");
}

// The setting off: only the close saves.
TEST(GameSave, WithoutAutoSaveOnlyTheCloseSaves)
{
    Fixture f(32, "gameflow_noauto");
    f.settings.autoSave = false;
    f.Recreate();
    ASSERT_TRUE(f.StartToPlayerTurn());
    bool asked = false;
    for (int t = 0; t < 2 * AutoSaveClock::kPeriodMs && !asked; t += 20) {
        f.Tick();
        asked = f.game->TakeSaveRequest();
    }
    EXPECT_FALSE(asked);
}
