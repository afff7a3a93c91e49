/*
 * Draws the intro, map, help, options and message windows on one shared screen surface and saves a
 * picture of each. Every block has its own window stack, so the windows of one are gone before the
 * next begins. The clip table must be set before ClipLib::Init, and Init must succeed before a
 * window is built. The intro runs on what Init loaded; the other windows wait until the whole
 * table is in.
 */
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "content/ClipId.h"
#include "content/ClipTable.h"
#include "engine/ClipLib.h"
#include "engine/WindowStack.h"
#include "windows/Globals.h"
#include "app/TextResources.h"
#include "windows/GWndHelp.h"
#include "windows/GWndIntro.h"
#include "windows/GWndMap.h"
#include "windows/GWndMessage.h"
#include "windows/GWndOptions.h"
#include "ShotPng.h"
#include "TestKit.h"

// Renders each window headless with the generated art and saves the screen.
int main(int argc, char** argv)
{
    // The folder must already exist, since nothing here creates it.
    const std::string out = argc > 1 ? argv[1] : ".";
    SDL_Surface* screen = testkit::OpenScreen();
    LoadVersion();
    ClipLib::UseTable(GameClipTable());
    if (screen == nullptr || !ClipLib::Init()) {
        std::fprintf(stderr, "windowshots: no video mode or no game data (run from build/game)\n");
        return 1;
    }
    {
        WindowStack windows;
        GWndIntro intro(screen, 0, 0, 800, 600);
        intro.Attach(windows);
        // Plays at most 150 ticks of 20 ms, 3000 ms in all, and stops early once the stack is
        // empty because the intro has closed itself.
        for (int i = 0; i < 150 && windows.Top() != nullptr; ++i) {
            intro.Tick(20, 20);
            intro.Render();
        }
        intro.FullRedraw();
        SDL_SaveBMP(screen, (out + "/intro.bmp").c_str());
    }
    while (!ClipLib::IsComplete())
        ClipLib::LoadNext();
    {
        WindowStack windows;
        GWndMap map(screen, 0, 0, 800, 600);
        map.Open(windows, 20);
        // One simulated second passes before the single render, so the picture shows the map after
        // its opening moments.
        for (int i = 0; i < 50; ++i)
            map.Tick(20, 20);
        map.Render();
        SDL_SaveBMP(screen, (out + "/map.bmp").c_str());
    }
    {
        WindowStack windows;
        GWndHelp help(screen, 0, 0, 800, 600);
        help.dontShowBox->SetTicked(true);
        help.Attach(windows);
        help.Render();
        SDL_SaveBMP(screen, (out + "/help.bmp").c_str());
    }
    {
        // The options and message windows as the main window shows them: modal
        // children over a root, with the window font it lends them. The root is
        // a plain grey so the child's edges show.
        BitmapFont font(124, kFontCharsetTips);
        WindowStack windows;  // outlives the windows below
        LEngine root(screen, 0, 0, 800, 600, false);
        root.Attach(windows);
        SDL_FillRect(root.Background(), nullptr, SDL_MapRGB(root.Background()->format, 70, 70, 80));

        GWndOptions options(nullptr, &font, 100, 50, 400, 500, kClipOptionsOk, kClipOptionsCancel);
        int sound = 96, music = 40;
        bool full = false, tips = true, soundOn = true, musicOn = true;
        std::string language;  // follows the desktop
        // The settings are exchanged before the window is attached, so they are in place for its
        // first drawing. Nothing reads these variables afterwards.
        options.Exchange(sound, music, full, tips, soundOn, musicOn, language, true);
        options.Attach(windows);
        int count = 0;
        // Called for its effect on the screen, which is saved right after; the count is not used.
        windows.CollectDirty(count);
        WriteSurfacePng(screen, out + "/options.png");
        // Closed before the message opens, so that the next picture has only the message over the
        // grey root.
        options.Close(-2, 0);

        GWndMessage message(nullptr, &font, 400, 250);
        message.SetPosition(200, 175);
        message.Open(windows, kClipMessageYesNewGame, kClipMessageNoNewGame, kClipMessageHeaderNewGame,
                     kTextNewGame, nullptr);
        windows.CollectDirty(count);
        WriteSurfacePng(screen, out + "/message.png");
        // Opens the same window again without closing it, now with a string where the first call
        // passed null, so the two pictures differ by that text.
        message.Open(windows, kClipMessageYesNewGame, kClipMessageNoNewGame, kClipMessageHeaderNewGame,
                     kTextNewGame, "Your progress is kept.");
        windows.CollectDirty(count);
        WriteSurfacePng(screen, out + "/message2.png");
        message.Close(-2, 0);
    }
    std::printf("wrote %s/intro.bmp, map.bmp, help.bmp\n", out.c_str());
    // Comes after the blocks, when the windows and the font have been destroyed and no longer need
    // the clips.
    ClipLib::Shutdown();
    SDL_Quit();
    return 0;
}
