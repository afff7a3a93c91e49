// Runs the main window over a real game, headless, the way the main loop
// does (tick, then render the current window and its ancestors), and writes
// a PNG screenshot at each step a player sees:
//   01_help.png       the help page over the new game
//   02_map.png        the level map before the first level
//   03_play.png       the drops at rest, the player's turn
//   04_paused.png     SPACE: the pause text
//   05_options.png    the options window in the play area
//   06_new_game.png   "Start new game?"
//   07_saving.png     quit: the saving text while the game settles
// The game is saved under the player name "Shots" (savep/Shots.sav), which is
// removed again, so the player's own game is left alone.
// Usage (from build/game): mainshots [output folder, default ../shots/main]
#include <SDL.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "ShotPng.h"
#include "TestKit.h"

#include "engine/ClipLib.h"
#include "engine/LEngine.h"
#include "engine/WindowStack.h"
#include "game/Game.h"
#include "windows/Globals.h"
#include "app/TextResources.h"
#include "platform/FileSystem.h"
#include "windows/GMainWindow.h"
#include "windows/GWndHelp.h"
#include "windows/GWndMap.h"
#include "windows/GWndMessage.h"
#include "windows/GWndOptions.h"

namespace {

constexpr int kFrameMs = 20;

WindowStack gWindows;  // the shot's windows, as the main loop keeps them
SDL_Surface* gScreen = nullptr;
std::string gOut = "../shots/main";

// One frame of the main loop: tick, then render what changed.
void Frame()
{
    if (gWindows.Top() == nullptr)
        return;
    gWindows.Top()->Tick(kFrameMs, kFrameMs);
    int clips = 0;
    gWindows.CollectDirty(clips);
    gWindows.DirtyRects().clear();
}

void Run(int ms)
{
    for (int t = 0; t < ms && gWindows.Top() != nullptr; t += kFrameMs)
        Frame();
}

void Shoot(const char* name)
{
    int clips = 0;
    gWindows.CollectDirty(clips);
    gWindows.DirtyRects().clear();
    WriteSurfacePng(gScreen, gOut + "/" + name);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        gOut = argv[1];
    mkdir("../shots", 0755);
    mkdir(gOut.c_str(), 0755);
    MakeDir("save");
    MakeDir("savep");
    gScreen = testkit::OpenScreen();
    LoadVersion();
    if (gScreen == nullptr || !testkit::LoadWholeClipTable()) {
        std::fprintf(stderr, "mainshots: no video mode or no game data (run from build/game)\n");
        return 1;
    }
    Game::PrepareRingTable();
    Globals.PlayerName = "Shots";
    Globals.DontShowBeginHelp = false;
    std::remove(PlayerSaveFile().c_str());
    // No video mode switch and no web browser: the window services stay inert.

    GMainWindow* win = new GMainWindow(gScreen, 0, 0, 800, 600);
    win->SetPaused(false);
    win->Attach(gWindows);
    Run(500);
    Shoot("01_help.png");
    win->help->OnKeyDown(13, 0);
    Run(1000);
    Shoot("02_map.png");
    win->map->OnKeyDown(13, 0);
    for (int t = 0; t < 60000 && win->game->State() != GameState::PLAYER_TURN; t += kFrameMs)
        Frame();
    Run(1000);
    Shoot("03_play.png");
    win->OnKeyDown(32, 0);
    Run(200);
    Shoot("04_paused.png");
    win->OnKeyDown(32, 0);
    win->ShowOptions();
    Run(200);
    Shoot("05_options.png");
    win->options->OnKeyDown(27, 0);
    win->AskNewGame();
    Run(200);
    Shoot("06_new_game.png");
    win->message->OnKeyDown(27, 0);
    win->Quit(-1);
    Shoot("07_saving.png");
    Run(60000);
    std::printf("game state %s\n", gWindows.Top() == nullptr ? "saved and closed" : "still running");
    delete win;
    std::remove(PlayerSaveFile().c_str());
    ClipLib::Shutdown();
    SDL_Quit();
    return 0;
}
