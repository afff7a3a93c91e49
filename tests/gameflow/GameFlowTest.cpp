#include <gtest/gtest.h>

#include "GameFlowSupport.h"

#include "game/CurrentGame.h"
#include "game/GameField.h"
#include "game/LevelTable.h"

using gameflow::Fixture;

// A new game: the level map for level 0, the first filling, the player's turn.
TEST(GameFlow, NewGameReachesThePlayersTurn)
{
    Fixture f(1);
    EXPECT_EQ(CurrentGame, f.game.get());
    EXPECT_EQ(f.game->State(), Game::NONE);
    ASSERT_TRUE(f.StartToPlayerTurn());
    ASSERT_EQ(f.host.maps.size(), 1u);
    EXPECT_EQ(f.host.maps[0], 0);
    EXPECT_EQ(f.game->Level(), 0);
    EXPECT_EQ(f.game->BeginDrops(), LevelTable::Row(0).BeginDrops());
    EXPECT_EQ(f.game->Field().CountDrops(), f.game->BeginDrops());
    const std::vector<int> flow = {Game::NEW_GAME, Game::LEVEL_MAP, Game::LEVEL_START,
                                   Game::INITIAL_FILL, Game::WAIT_FIRST_ON_TREE,
                                   Game::CHECK_MOVES};
    ASSERT_GE(f.states.size(), flow.size());
    EXPECT_EQ(std::vector<int>(f.states.begin(), f.states.begin() + flow.size()), flow);
    f.game.reset();
    EXPECT_EQ(CurrentGame, nullptr);
}
