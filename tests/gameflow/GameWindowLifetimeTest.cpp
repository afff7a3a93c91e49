#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "GameFlowSupport.h"
#include "TestKit.h"

#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/GameBackground.h"
#include "game/GameCloud.h"

namespace {

// A game in a window of its own, played up to the player's turn, so that
// drops, halos, the cloud, the rain, the mist, the panel and the tree are
// on screen when one of the two goes.
struct PlayedGame {
    PlayedGame()
    {
        gameflow::Window();  // the clip table and the ring table
        window = std::make_unique<LEngine>(testkit::OpenScreen(), 0, 0, 800, 600, false);
        GameSettings settings;
        settings.dontShowBeginHelp = true;
        game = std::make_unique<Game>(window.get(), &host, settings);
        game->SetState(GameState::NEW_GAME);
        Tick();
        game->OnMapClosed();
        for (int t = 0; t < 60000 && game->State() != GameState::PLAYER_TURN; t += 20)
            Tick();
    }
    void Tick()
    {
        window->OnTimer(20, 20);
        game->Tick(20);
    }

    gameflow::FakeHost host;
    std::unique_ptr<LEngine> window;
    std::unique_ptr<Game> game;
};

}  // namespace

// The game lends its pictures to the window and the window owns only what
// it adopted, so either may be destroyed first: the sanitizer run sees no
// dangling pointer, double free or leak in either order.
TEST(GameWindowLifetime, GameAndWindowMayGoInEitherOrder)
{
    for (const bool windowFirst : {false, true}) {
        SCOPED_TRACE(windowFirst ? "window first" : "game first");
        PlayedGame p;
        ASSERT_EQ(p.game->State(), GameState::PLAYER_TURN);
        const LClip* cloud = p.game->Background().Cloud().Clip();
        ASSERT_NE(cloud, nullptr);
        ASSERT_EQ(cloud->Window(), p.window.get());
        EXPECT_FALSE(p.window->Owns(cloud));
        const std::vector<LClip*> shown = p.window->Clips();
        const auto borrowed = std::count_if(shown.begin(), shown.end(),
                                            [&](const LClip* c) { return !p.window->Owns(c); });
        ASSERT_GT(borrowed, 20);

        if (windowFirst) {
            p.window.reset();
            // The game's clips live on, in no window any more.
            EXPECT_EQ(cloud->Window(), nullptr);
            p.game.reset();
        } else {
            p.game.reset();
            // Every borrowed clip left the window with the game, and the
            // window still draws what it owns.
            EXPECT_TRUE(std::all_of(p.window->Clips().begin(), p.window->Clips().end(),
                                    [&](const LClip* c) { return p.window->Owns(c); }));
            p.window->Render();
            p.window.reset();
        }
    }
}
