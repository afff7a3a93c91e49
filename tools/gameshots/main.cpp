// Plays the game headless with the generated art and writes PNG screenshots:
//   01_level_start.png   the first filling falling from the cloud
//   02_player_turn.png   the player's turn, the pointer over a movable drop
//   03_lightning.png     a vertical lightning striking a column
//   04_horizontal.png    a horizontal lightning, the bottom row sinking
//   05_rainbow.png       the tree's colours gone, the spark on its way into the arc
//   06_no_moves.png      no move left: the click-on-the-cloud prompt
//   07_won.png           a won level: the drops leave the field
//   08_won_end.png       the won end screen
//   09_lost.png          a lost level: lightning strikes the columns
//   10_lost_end.png      the lost end screen with the game-over picture
//   11_demo.png          the demonstration cursor on its way
//   12_saving.png        closing: the saving text
// Usage (from build/game): gameshots [output folder, default ../shots/game]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "ShotPng.h"
#include "TestKit.h"

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "game/Demonstration.h"
#include "game/Game.h"
#include "game/GameBackground.h"
#include "game/GameField.h"
#include "game/GameHost.h"
#include "engine/EngineServices.h"
#include "platform/Random.h"

namespace {

std::string gOut = "../shots/game";

// Simulated time: the sparks stamp their bursts with the game clock, and
// the order of those stamps decides which spark slot is reused and so how
// many random draws follow. With the wall clock the later pictures changed
// from run to run.
class SimulatedClock final : public Clock {
public:
    uint32_t Ticks() override { return now; }
    uint32_t now = 0;
};

SimulatedClock gClock;

// The main window's part: nothing is shown, the test closes the map.
class ShotHost final : public GameHost {
public:
    void ShowLevelMap(int) override {}
    void ShowHelp() override {}
    void SetPaused(bool) override {}
};

struct Shots {
    LEngine* w;
    Game* game;
    SDL_Surface* screen;

    void Tick()
    {
        gClock.now += 20;
        w->OnTimer(20, 20);
        game->Tick(20);
    }
    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 20)
            Tick();
    }
    bool RunUntil(const std::function<bool()>& pred, int limitMs)
    {
        for (int t = 0; t < limitMs; t += 20) {
            if (pred())
                return true;
            Tick();
        }
        return pred();
    }
    void Shoot(const char* name)
    {
        // As the main loop draws: sorted by depth, then everything repainted.
        w->RequestFullRedraw();
        w->Render();
        WriteSurfacePng(screen, gOut + "/" + name);
    }
    void CloseMap() { game->OnMapClosed(); }
    bool InTurn() const
    {
        return game->State() == GameState::PLAYER_TURN || game->State() == GameState::NO_MOVES;
    }
    void ClickCloud()
    {
        const GameCloud& c = game->Background().Cloud();
        game->OnClick(c.CentreX(), c.CentreY());
    }
    // The simple player: an acceptable top drop, else the cloud.
    void PlayOnce()
    {
        if (game->State() == GameState::PLAYER_TURN) {
            int x = 0, y = 0;
            game->Field().MovableDropPoint(false, x, y);
            if (x != GameField::kNoPoint) {
                game->OnMouseMove(x, y);
                Tick();
                if (game->State() == GameState::PLAYER_TURN)
                    game->OnClick(x, y);
                return;
            }
        }
        if (InTurn())
            ClickCloud();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        gOut = argv[1];
    mkdir("../shots", 0755);
    mkdir(gOut.c_str(), 0755);
    SDL_Surface* screen = testkit::OpenScreen();
    if (screen == nullptr || !testkit::LoadWholeClipTable())
        return 1;
    SeedRandom(5);
    Game::PrepareRingTable();
    InstallClock(&gClock);

    LEngine* w = new LEngine(screen, 0, 0, 800, 600, false);
    for (int id = kClipFrameFirst; id <= kClipFrameLast; ++id)
        w->AdoptClip(ClipLib::CreateClip(id, false));
    ShotHost host;
    GameSettings settings;
    settings.developerKeys = true;  // the lightning shots are fired by the developer keys
    Game* game = new Game(w, &host, settings);
    Shots s{w, game, screen};
    int fails = 0;
    auto need = [&](bool ok, const char* what) {
        if (!ok) {
            std::printf("did not reach: %s\n", what);
            ++fails;
        }
        return ok;
    };

    game->SetState(GameState::NEW_GAME);
    s.Tick();
    s.CloseMap();
    s.Run(3000);
    s.Shoot("01_level_start.png");

    if (need(s.RunUntil([&] { return game->State() == GameState::PLAYER_TURN; }, 60000), "turn")) {
        int x = 0, y = 0;
        game->Field().MovableDropPoint(false, x, y);
        game->OnMouseMove(x, y);
        s.Run(400);
        s.Shoot("02_player_turn.png");
        game->OnMouseMove(-1, -1);
    }

    game->OnKeyDown('e', 0);
    s.Run(300);
    s.Shoot("03_lightning.png");
    need(s.RunUntil([&] { return s.InTurn(); }, 60000), "turn after lightning");
    game->OnKeyDown('r', 0);
    s.Run(500);
    s.Shoot("04_horizontal.png");
    need(s.RunUntil([&] { return s.InTurn(); }, 60000), "turn after horizontal");

    bool rainbow = s.RunUntil(
        [&] {
            s.PlayOnce();
            return game->State() == GameState::ADD_DROPS_AFTER_RAINBOW;
        },
        10 * 60 * 1000);
    if (need(rainbow, "rainbow")) {
        s.Run(700);
        s.Shoot("05_rainbow.png");
    }

    // No move left: the player waits instead of clicking the cloud.
    bool noMoves = s.RunUntil(
        [&] {
            if (game->State() == GameState::PLAYER_TURN) {
                int x = 0, y = 0;
                game->Field().MovableDropPoint(false, x, y);
                if (x != GameField::kNoPoint)
                    s.PlayOnce();
            }
            return game->State() == GameState::NO_MOVES;
        },
        10 * 60 * 1000);
    if (need(noMoves, "no moves")) {
        s.RunUntil([&] { return game->CloudPrompt()->IsVisible(); }, 2000);
        s.Shoot("06_no_moves.png");
    }

    bool won = s.RunUntil(
        [&] {
            s.PlayOnce();
            return game->State() == GameState::PRE_END_LEVEL_GOOD;
        },
        30 * 60 * 1000);
    if (need(won, "won")) {
        s.Run(1500);
        s.Shoot("07_won.png");
        if (need(s.RunUntil([&] { return game->State() == GameState::END_LEVEL_GOOD; }, 60000), "won end")) {
            s.RunUntil([&] { return game->ClickToContinue()->IsVisible(); }, 2000);
            s.Shoot("08_won_end.png");
        }
    }

    game->OnClick(400, 300);
    s.Tick();
    s.CloseMap();
    bool lost = s.RunUntil(
        [&] {
            if (s.InTurn())
                s.ClickCloud();
            return game->LostFlag();
        },
        30 * 60 * 1000);
    if (need(lost, "lost")) {
        s.Run(900);
        s.Shoot("09_lost.png");
        if (need(s.RunUntil([&] { return game->State() == GameState::END_LEVEL_BAD; }, 60000), "lost end")) {
            s.RunUntil([&] { return game->ClickToContinue()->IsVisible(); }, 2000);
            s.Shoot("10_lost_end.png");
        }
    }

    game->StartDemo();
    bool moving = s.RunUntil([&] { return game->Demo().CursorMoving() && game->Demo().Text()->IsVisible(); },
                             10 * 60 * 1000);
    if (need(moving, "demo cursor")) {
        s.Run(300);
        s.Shoot("11_demo.png");
    }
    game->OnLeftDown(300, 300);
    s.RunUntil([&] { return game->State() == GameState::LEVEL_MAP; }, 1000);
    s.CloseMap();
    s.RunUntil([&] { return game->State() == GameState::INITIAL_FILL; }, 5000);
    s.Run(1000);
    game->BeginClosing();
    s.Tick();
    s.Shoot("12_saving.png");

    delete game;
    delete w;
    ClipLib::Shutdown();
    SDL_Quit();
    return fails == 0 ? 0 : 1;
}
