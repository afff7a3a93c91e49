// Runs the main window over a real game, headless, with a few players of
// every kind of name, and writes a PNG screenshot at each step:
//   01_main.png       the main window with the current player's name
//   02_players.png    the Players window, the current player chosen
//   03_typing.png     a new name being typed
//   03_keyboard.png   the same name on the pad's on-screen keyboard
//   04_delete.png     the question before a delete
//   05_refused.png    a name another player has
//   06_records.png    the Records page of a player with a history
//   07_new_best.png   a won level's end card with "New best!", the first
//                     level played once more by the simple player and
//                     beating an earlier result
//   08_flash.png      the strongest frame of a lightning's flash
//   09_flash_calm.png the same lightning with calm effects on
// and prints how much brightness each flash adds.
// The players it adds are removed again; the folder's other players stay.
// Usage (from build/game): playershots [output folder] [language code]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <string>
#include <sys/stat.h>

#include "ShotPng.h"
#include "TestKit.h"

#include "app/LanguageChoice.h"
#include "app/TextResources.h"
#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/LClip.h"
#include "engine/LEngine.h"
#include "platform/Random.h"
#include "engine/WindowStack.h"
#include "game/Game.h"
#include "game/GameBackground.h"
#include "game/GameField.h"
#include "game/GameHost.h"
#include "platform/FileSystem.h"
#include "resources/PlayerRegistry.h"
#include "resources/PlayerStats.h"
#include "resources/SaveWriter.h"
#include "windows/GMainWindow.h"
#include "windows/GWndHelp.h"
#include "windows/GWndMap.h"
#include "windows/GWndPlayers.h"
#include "windows/Globals.h"

namespace {

constexpr int kFrameMs = 20;

WindowStack gWindows;
SDL_Surface* gScreen = nullptr;
std::string gOut = "../shots/players";

void Run(int ms)
{
    for (int t = 0; t < ms && gWindows.Top() != nullptr; t += kFrameMs) {
        gWindows.Top()->Tick(kFrameMs, kFrameMs);
        int clips = 0;
        gWindows.CollectDirty(clips);
        gWindows.DirtyRects().clear();
    }
}

void Shoot(const char* name)
{
    int clips = 0;
    gWindows.CollectDirty(clips);
    gWindows.DirtyRects().clear();
    WriteSurfacePng(gScreen, gOut + "/" + name);
}

const char* const kNames[] = {"Anna",
                              "Мария",
                              "Sam \xF0\x9F\x8C\xA7",
                              "../up/../and/out",
                              "Jörg Größer",
                              "A very long name that goes on and on past the end of its row in the list"};

// A player with a few records, as a game would have left them.
void AddPlayer(PlayerRegistry& registry, const std::string& name, int level, int best)
{
    registry.Add(name);
    const std::string file = registry.FileFor(name);
    PlayerStats stats;
    stats.identity.name = name;
    stats.identity.created = registry.Find(name) != nullptr ? registry.Find(name)->created : 0;
    // A history: levels won and lost on the way to this one.
    for (int i = 0; i < level + 4; ++i) {
        const bool won = i % 4 != 3;
        const int at = won ? i - 2 * (i / 4) : i - 2 * (i / 4) - 1;
        stats.LevelStarted();
        stats.AddPlayTime(40000 + 7000 * (i % 5));
        stats.Count(PlayerStats::kDropsSent);
        if (i % 3 == 0)
            stats.Count(PlayerStats::kLightning);
        if (won)
            stats.Count(PlayerStats::kRainbows);
        stats.LevelEnded(std::max(0, at), won, best / 2 + (i * 37) % (best + 1));
    }
    stats.Count(PlayerStats::kGames);
    SaveWriter writer;
    if (!writer.Open(file))
        return;
    writer.Put("Game.", "CurrentRound", level);
    writer.Put("Game.", "NeedNewGame", false);
    writer.Put("Game.", "iGameState", static_cast<int>(GameState::NEXT_LEVEL));
    stats.Put(writer);
    writer.Commit();
}

// The main window's part for a game shown alone: nothing opens.
class ShotHost final : public GameHost {
public:
    void ShowLevelMap(int) override {}
    void ShowHelp() override {}
    void SetPaused(bool) override {}
};

// The simple player plays the first level to its won end card, with an
// earlier, poorer win in the records.
void ShootNewBest()
{
    LEngine* w = new LEngine(gScreen, 0, 0, 800, 600, false);
    for (int id = kClipFrameFirst; id <= kClipFrameLast; ++id)
        w->AdoptClip(ClipLib::CreateClip(id, false));
    PlayerStats stats;
    stats.LevelStarted();
    stats.AddPlayTime(600000);
    stats.LevelEnded(0, true, 3);
    GameSettings settings;
    settings.stats = &stats;
    ShotHost host;
    Game* game = new Game(w, &host, settings);
    auto tick = [&] {
        w->OnTimer(kFrameMs, kFrameMs);
        game->Tick(kFrameMs);
    };
    game->SetState(GameState::NEW_GAME);
    tick();
    game->OnMapClosed();
    for (int t = 0; t < 30 * 60 * 1000 && game->State() != GameState::END_LEVEL_GOOD; t += kFrameMs) {
        const GameState state = game->State();
        if (state == GameState::PLAYER_TURN) {
            int x = 0, y = 0;
            game->Field().MovableDropPoint(false, x, y);
            if (x == GameField::kNoPoint)
                x = game->Background().Cloud().CentreX(), y = game->Background().Cloud().CentreY();
            game->OnClick(x, y);
        } else if (state == GameState::NO_MOVES) {
            game->OnClick(game->Background().Cloud().CentreX(), game->Background().Cloud().CentreY());
        }
        tick();
    }
    for (int t = 0; t < 2000; t += kFrameMs)
        tick();
    w->RequestFullRedraw();
    w->Render();
    WriteSurfacePng(gScreen, gOut + "/07_new_best.png");
    std::printf("end card: %s, new best %s\n",
                game->State() == GameState::END_LEVEL_GOOD ? "won" : "not reached",
                game->NewBestBadge() != nullptr ? "shown" : "not shown");
    delete game;
    delete w;
}

// The brightness of every pixel of r on the screen, 0..255 (Rec. 601 weights).
std::vector<double> Brightness(SDL_Surface* s, SDL_Rect r)
{
    std::vector<double> values;
    const SDL_Rect screen = {0, 0, s->w, s->h};
    SDL_Rect in = {0, 0, 0, 0};
    if (!SDL_IntersectRect(&r, &screen, &in))
        return values;
    SDL_LockSurface(s);
    for (int y = in.y; y < in.y + in.h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                            y * s->pitch);
        for (int x = in.x; x < in.x + in.w; ++x) {
            Uint8 cr = 0, cg = 0, cb = 0;
            SDL_GetRGB(row[x], s->format, &cr, &cg, &cb);
            values.push_back(0.299 * cr + 0.587 * cg + 0.114 * cb);
        }
    }
    SDL_UnlockSurface(s);
    return values;
}

// Plays to the first turn, fires a vertical lightning on column 4 and, for
// every frame that shows the bolt, renders it once more without the bolt:
// the flash is the mean brightness the bolt adds over its rectangle (pixels
// it darkens count nothing). Keeps the frame of the strongest flash and
// returns that figure.
double ShootFlash(bool calm, const char* name)
{
    SeedRandom(11);
    LEngine* w = new LEngine(gScreen, 0, 0, 800, 600, false);
    for (int id = kClipFrameFirst; id <= kClipFrameLast; ++id)
        w->AdoptClip(ClipLib::CreateClip(id, false));
    GameSettings settings;
    settings.calmEffects = calm;
    settings.developerKeys = true;  // E fires the lightning
    ShotHost host;
    Game* game = new Game(w, &host, settings);
    auto render = [&] {
        w->RequestFullRedraw();
        w->Render();
    };
    auto frame = [&] {
        w->OnTimer(kFrameMs, kFrameMs);
        game->Tick(kFrameMs);
        render();
    };
    game->SetState(GameState::NEW_GAME);
    frame();
    game->OnMapClosed();
    for (int t = 0; t < 60000 && game->State() != GameState::PLAYER_TURN; t += kFrameMs)
        frame();
    for (int t = 0; t < 1000; t += kFrameMs)
        frame();
    game->OnKeyDown(SDLK_e, 0);
    double strongest = 0;
    for (int t = 0; t < 1500; t += kFrameMs) {
        frame();
        LClip* bolt = game->LightningVertical();
        if (bolt == nullptr || !bolt->IsVisible())
            continue;
        const SDL_Rect at = {static_cast<int>(bolt->X()), static_cast<int>(bolt->Y()), bolt->PicW(),
                             bolt->PicH()};
        const std::vector<double> with = Brightness(gScreen, at);
        bolt->SetVisible(false);
        render();
        const std::vector<double> without = Brightness(gScreen, at);
        bolt->SetVisible(true);
        render();
        double added = 0;
        for (size_t i = 0; i < with.size() && i < without.size(); ++i)
            added += std::max(0.0, with[i] - without[i]);
        added = with.empty() ? 0 : added / static_cast<double>(with.size());
        if (added > strongest) {
            strongest = added;
            WriteSurfacePng(gScreen, gOut + "/" + name);
        }
    }
    delete game;
    delete w;
    return strongest;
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
        std::fprintf(stderr, "playershots: no video mode or no game data (run from build/game)\n");
        return 1;
    }
    ApplyLanguage(argc > 2 ? argv[2] : "en");
    Game::PrepareRingTable();
    PlayerRegistry registry(kPlayersFolder);
    int level = 3;
    for (const char* name : kNames) {
        AddPlayer(registry, name, level, level * 37);
        level += 5;
    }
    Globals.PlayerName = "Мария";
    Globals.DontShowBeginHelp = true;

    GMainWindow* win = new GMainWindow(gScreen, 0, 0, 800, 600);
    win->Attach(gWindows);
    Run(500);
    if (gWindows.Top() == win->map)
        win->map->OnKeyDown(SDLK_RETURN, 0);
    for (int t = 0; t < 30000 && win->game != nullptr && win->game->State() != GameState::PLAYER_TURN;
         t += kFrameMs)
        Run(kFrameMs);
    Run(500);
    Shoot("01_main.png");
    win->ShowPlayers();
    Run(200);
    Shoot("02_players.png");
    win->players->StartAdding();
    win->players->OnTextInput("Ива");
    win->players->OnTextInput("н");
    Run(200);
    Shoot("03_typing.png");
    // A pad's first direction brings up the on-screen keyboard.
    win->players->OnKeyDown(SDLK_DOWN, 0);
    win->players->OnKeyDown(SDLK_RIGHT, 0);
    Run(200);
    Shoot("03_keyboard.png");
    win->players->BackToList();
    win->players->Select(2);
    win->players->AskDelete();
    Run(200);
    Shoot("04_delete.png");
    win->players->BackToList();
    win->players->StartAdding();
    win->players->OnTextInput("Anna");
    win->players->FinishTyping();
    Run(200);
    Shoot("05_refused.png");
    win->players->BackToList();
    win->players->Select(1);
    win->players->ShowRecords();
    Run(200);
    Shoot("06_records.png");
    win->players->records->OnKeyDown(SDLK_ESCAPE, 0);
    win->players->OnKeyDown(SDLK_ESCAPE, 0);
    Run(200);
    delete win;
    for (const char* name : kNames)
        registry.Remove(name);
    ShootNewBest();
    const double full = ShootFlash(false, "08_flash.png");
    const double calm = ShootFlash(true, "09_flash_calm.png");
    std::printf("strongest lightning flash (brightness the bolt adds over its rectangle): %.2f of 255, "
                "with calm effects %.2f (%.0f%%)\n",
                full, calm, full > 0 ? 100.0 * calm / full : 0.0);
    ClipLib::Shutdown();
    SDL_Quit();
    std::printf("wrote %s\n", gOut.c_str());
    return 0;
}
