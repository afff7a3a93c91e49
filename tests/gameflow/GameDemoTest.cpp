#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "GameFlowSupport.h"

#include "engine/LClip.h"
#include "game/Demonstration.h"
#include "engine/LEngine.h"
#include "game/GameBackground.h"
#include "game/GameDrop.h"
#include "game/GameField.h"
#include "game/objects/GameTarget.h"

using gameflow::Fixture;

namespace {

// The drop in the field cell under (x, y), or null.
GameDrop* DropAt(Game& g, int x, int y)
{
    GameField& field = g.Field();
    if (!field.Contains(x, y))
        return nullptr;
    return field.At((x - field.OriginX()) / GameField::kCellW, (y - GameField::kTop) / GameField::kCellH);
}

}  // namespace

// The demonstration cursor aims at a movable top drop in the player's turn
// and at the cloud's centre in NO_MOVES, and its clicks play the game.
TEST(GameDemo, CursorClicksMovableDropsAndTheCloud)
{
    Fixture f(41, "gameflow_demo");
    f.game->StartDemo();
    EXPECT_TRUE(f.game->IsDemo());
    EXPECT_TRUE(f.game->Demo().Cursor()->IsVisible());
    int dropTargets = 0, cloudTargets = 0;
    bool wasMoving = false;
    f.RunUntil(
        [&] {
            const bool moving = f.game->Demo().CursorMoving();
            if (moving && !wasMoving) {
                int x = 0, y = 0;
                f.game->Demo().Target(x, y);
                if (f.game->State() == GameState::NO_MOVES) {
                    const GameCloud& cloud = f.game->Background().Cloud();
                    EXPECT_EQ(x, cloud.CentreX());
                    EXPECT_EQ(y, cloud.CentreY());
                    ++cloudTargets;
                } else if (x != GameField::kNoPoint) {
                    EXPECT_EQ(f.game->State(), GameState::PLAYER_TURN);
                    GameDrop* d = DropAt(*f.game, x, y);
                    EXPECT_NE(d, nullptr);
                    if (d != nullptr) {
                        EXPECT_FALSE(d->Covered());
                        EXPECT_TRUE(f.game->Tree().CanAccept(*d));
                    }
                    ++dropTargets;
                }
            }
            wasMoving = moving;
            return dropTargets >= 10 && cloudTargets >= 1;
        },
        15 * 60 * 1000);
    EXPECT_GE(dropTargets, 10);
    EXPECT_GE(cloudTargets, 1);
    // The level map is never asked for, nothing is saved, scores rise.
    EXPECT_TRUE(f.host.maps.empty());
    EXPECT_TRUE(f.Entered(GameState::DROP_TO_TREE));
}

// A press ends the demonstration: the saved game comes back with the level
// map over it, or a new game starts when there is none.
class DemoEndTest : public ::testing::TestWithParam<bool> {};

TEST_P(DemoEndTest, PressEndsTheDemonstration)
{
    const bool saved = GetParam();
    gameflow::RemoveSave("gameflow_demoend");
    Fixture f(42, "gameflow_demoend");
    int level = 0;
    if (saved) {
        ASSERT_TRUE(f.StartToPlayerTurn());
        f.game->OnKeyDown('1', 0xc0 | 0x3 | 0x300);
        f.Tick();
        f.CloseMap();
        ASSERT_TRUE(f.RunUntil([&] { return f.game->State() == GameState::PLAYER_TURN; }, 60000));
        level = f.game->Level();
        f.game->Save();
    }
    f.host.maps.clear();
    f.game->StartDemo();
    f.game->Save();  // nothing is written in the demonstration
    f.Run(20000);
    f.game->OnLeftDown(300, 300);
    EXPECT_FALSE(f.game->IsDemo());
    EXPECT_FALSE(f.game->Demo().Cursor()->IsVisible());
    EXPECT_FALSE(f.game->Demo().Text()->IsVisible());
    if (saved) {
        EXPECT_EQ(f.game->State(), GameState::WINDOW_OPEN);
        EXPECT_EQ(f.game->ReturnState(), GameState::PLAYER_TURN);
        EXPECT_EQ(f.host.maps, std::vector<int>{level});
        EXPECT_EQ(f.game->Level(), level);
        f.CloseMap();
        EXPECT_EQ(f.game->State(), GameState::PLAYER_TURN);
    } else {
        EXPECT_EQ(f.game->State(), GameState::NEW_GAME);
        EXPECT_EQ(f.game->Level(), 0);
    }
    gameflow::RemoveSave("gameflow_demoend");
}

INSTANTIATE_TEST_SUITE_P(GameDemo, DemoEndTest, ::testing::Bool());

// The demonstration plays on its own for minutes (RAINTREE_SOAK_MINUTES,
// default 3) with the number of clips in the window bounded.
TEST(GameDemo, Soak)
{
    int minutes = 3;
    if (const char* env = std::getenv("RAINTREE_SOAK_MINUTES"))
        minutes = std::max(1, std::atoi(env));
    Fixture f(43, "gameflow_soak");
    f.game->StartDemo();
    size_t most = 0;
    int levels = 0, won = 0, lost = 0;
    f.game->SetStateListener([&](GameState, GameState to) {
        levels += to == GameState::LEVEL_START;
        won += to == GameState::PRE_END_LEVEL_GOOD;
        lost += to == GameState::PRE_END_LEVEL_BAD;
    });
    const int ticks = minutes * 60 * 1000 / 20;
    for (int t = 0; t < ticks; ++t) {
        f.Tick();
        most = std::max(most, f.game->Window()->Clips().size());
    }
    std::printf("soak: %d simulated minutes, %d levels started, %d won, %d lost, "
                "at most %zu clips in the window\n",
                minutes, levels, won, lost, most);
    EXPECT_GE(levels, 1);
    EXPECT_LT(most, 1500u);
    EXPECT_TRUE(f.game->IsDemo());
}
