// The whole start-up, window sequence and shutdown in one process, headless:
// a run folder with nothing in it but the loose generated data beside it (no
// data.dat, no settings, no icon), the loading window until it closes, the
// main window, Alt+F4 through the real event pump, and the shutdown.
#include "app/Startup.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "KitAssert.h"
#include "app/SdlServices.h"
#include "app/MainLoop.h"
#include "app/SdlShellServices.h"
#include "app/TextResources.h"
#include "engine/ClipLib.h"
#include "engine/EngineServices.h"
#include "resources/LMusic.h"
#include "resources/LPackFile.h"
#include "resources/SaveReader.h"
#include "resources/LSound.h"
#include "windows/Globals.h"
#include "windows/GMainWindow.h"
#include "windows/GWndIntro.h"
#include "windows/WindowServices.h"
#include "platform/StopSignals.h"

namespace fs = std::filesystem;

namespace {

// The main loop's stack, where the start-up attaches the shell windows.
WindowStack& GameWindows()
{
    return TheMainLoop().Windows();
}

// base/run is the working folder; base/_800 mirrors the generated loose data
// through links, without icon.bmp (and without leftOut, a file one folder
// deep such as "Interface/LogoIntro.jpg", when given).
class LooseRunFolder {
public:
    explicit LooseRunFolder(const std::string& leftOut = "")
    {
        char name[] = "/tmp/raintree-startup-XXXXXX";
        base_ = mkdtemp(name);
        const char* binary = std::getenv("RAINTREE_BINARY_DIR");
        source_ = fs::path(binary != nullptr ? binary : "..") / "_800";
        fs::create_directories(base_ / "run");
        fs::create_directories(base_ / "_800");
        std::error_code ec;
        const fs::path leftOutFolder = fs::path(leftOut).parent_path();
        for (const fs::directory_entry& e : fs::directory_iterator(source_, ec)) {
            if (!leftOut.empty() && e.path().filename() == leftOutFolder) {
                fs::create_directories(base_ / "_800" / leftOutFolder);
                for (const fs::directory_entry& f : fs::directory_iterator(e.path(), ec)) {
                    if (f.path().filename() != fs::path(leftOut).filename())
                        fs::create_symlink(f.path(), base_ / "_800" / leftOutFolder / f.path().filename(),
                                           ec);
                }
            } else if (e.path().filename() != "icon.bmp") {
                fs::create_directory_symlink(e.path(), base_ / "_800" / e.path().filename(), ec);
                if (ec)
                    fs::create_symlink(e.path(), base_ / "_800" / e.path().filename(), ec);
            }
        }
        old_ = fs::current_path();
        fs::current_path(base_ / "run");
    }
    ~LooseRunFolder()
    {
        fs::current_path(old_);
        fs::remove_all(base_);
    }
    ::testing::AssertionResult HasData() const
    {
        return testkit::GeneratedFilesPresent({(source_ / "Interface").string()});
    }
    fs::path Run() const { return base_ / "run"; }

private:
    fs::path base_, old_, source_;
};

void PushAltF4()
{
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_F4;
    e.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&e);
}

TEST(Startup, LooseFilesOnlyReachTheGameAndAltF4EndsThroughTheShutdown)
{
    LooseRunFolder folder;
    ASSERT_TRUE(folder.HasData());
    Globals = GlobalSettings();
    SdlServices& services = TheSdlServices();
    ASSERT_NE(&services.sound, &Sound()) << "installed before the start-up";

    // A pad plugged in before the game starts is opened with it.
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_JOYSTICK)) << SDL_GetError();
    SDL_VirtualJoystickDesc pad = {};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.name = "Start pad";
    ASSERT_GE(SDL_JoystickAttachVirtualEx(&pad), 0) << SDL_GetError();

    ShellSequence sequence;
    int exitCode = -1;
    ASSERT_TRUE(StartUp(sequence, exitCode));
    EXPECT_EQ(1, TheShellServices().OpenPadCount());

    // The lower layers reach SDL and the desktop through the installed
    // services; the site buttons open the address of links.txt.
    EXPECT_EQ(&services.sound, &Sound());
    EXPECT_EQ(&services.exit, &Exiter());
    EXPECT_EQ(&services.music, &MusicPlayer());
    EXPECT_EQ(&services.display, &VideoDisplay());
    EXPECT_EQ(&services.webLink, &SiteLink());
    std::string links;
    ASSERT_TRUE(LoadLinks(links));
    EXPECT_EQ(links, services.webLink.Address());

    // Defaults, loose files, the folders, the loading window current.
    EXPECT_FALSE(LPackFile::IsOpen());
    EXPECT_TRUE(fs::is_directory(folder.Run() / "save"));
    EXPECT_TRUE(fs::is_directory(folder.Run() / "savep"));
    EXPECT_FALSE(fs::exists(folder.Run() / "save/globals.sav"));
    EXPECT_TRUE(Globals.FullScreen);
    EXPECT_TRUE(TheMainLoop().State().fullScreen) << "the shell shows what the settings chose";
    EXPECT_EQ(64, Globals.SoundVolume);
    ASSERT_NE(nullptr, TheMainLoop().State().screen);
    EXPECT_EQ(ShellSequence::kLoading, sequence.State());
    ASSERT_NE(nullptr, sequence.LoadingWindow());
    EXPECT_EQ(static_cast<LEngine*>(sequence.LoadingWindow()), GameWindows().Top());
    EXPECT_EQ(1u, sequence.ShellWindows().size());
    EXPECT_TRUE(LSound::IsReady());
    EXPECT_TRUE(LMusic::IsReady());

    // The loading window loads one row per tick and closes itself after three
    // seconds of ticks once everything is loaded.
    int ticks = 0;
    while (GameWindows().Top() != nullptr && ticks < 2000) {
        GameWindows().Top()->Tick(20, 20);
        ++ticks;
    }
    ASSERT_EQ(nullptr, GameWindows().Top());
    EXPECT_TRUE(ClipLib::IsComplete());
    EXPECT_GT(ticks * 20, GWndIntro::kMinShowMs);

    // The application lost the focus meanwhile: the main window starts paused.
    TheMainLoop().State().appInactive = true;
    ASSERT_TRUE(sequence.Next(GameWindows()));
    TheMainLoop().State().appInactive = false;
    EXPECT_EQ(ShellSequence::kPlaying, sequence.State());
    EXPECT_EQ(nullptr, sequence.LoadingWindow());
    auto* main = dynamic_cast<GMainWindow*>(sequence.MainWindow());
    ASSERT_NE(nullptr, main);
    EXPECT_TRUE(main->IsPaused());
    EXPECT_NE(nullptr, GameWindows().Top());

    // Alt+F4 closes the topmost window each time (the help page first, then
    // whatever the game shows over the main window, then the main window);
    // when the main window is gone the loop ends.
    MainLoop& loop = TheMainLoop();
    loop.SetWindowSequence(&sequence);
    loop.StartClock();
    int presses = 0;
    bool running = true;
    while (running && presses < 10) {
        PushAltF4();
        ++presses;
        running = loop.RunPass();
        while (running && GameWindows().Top() == nullptr) {
            running = loop.RunPass();  // the sequence runs at the top of the next pass
        }
    }
    loop.SetWindowSequence(nullptr);
    ASSERT_FALSE(running) << "the main window did not close";
    // The player switched to the window and moved it (the loop keeps it):
    // the shutdown hands that to the settings.
    loop.State().fullScreen = false;
    loop.State().windowX = 123;
    loop.State().windowY = 45;
    EXPECT_EQ(nullptr, sequence.MainWindow());
    EXPECT_EQ(nullptr, GameWindows().Top());

    testing::internal::CaptureStderr();
    EXPECT_EQ(0, ShutDown(sequence));
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string rule(64, '=');
    EXPECT_NE(std::string::npos, log.find(rule + "\nExit. Ok.\n" + rule + "\n")) << log;
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER));
    // Everything that lives on SDL goes before SDL stops.
    EXPECT_EQ(0, TheShellServices().OpenPadCount());
    EXPECT_EQ(nullptr, ClipLib::GetPrototype(1));
    EXPECT_FALSE(LSound::IsReady());
    EXPECT_FALSE(LMusic::IsReady());
    // The services are the inert defaults again.
    EXPECT_NE(&services.sound, &Sound());
    EXPECT_NE(&services.exit, &Exiter());
    EXPECT_NE(&services.music, &MusicPlayer());
    EXPECT_NE(&services.display, &VideoDisplay());
    EXPECT_NE(&services.webLink, &SiteLink());

    // The settings were written: the version and the stored settings.
    SaveReader settings;
    ASSERT_TRUE(settings.Open("save/globals.sav"));
    EXPECT_EQ(19u, settings.Entries().size());
    bool full = true;
    int x = 0, y = 0;
    EXPECT_TRUE(settings.Get("Globals.", "FullScreen", full));
    EXPECT_TRUE(settings.Get("Globals.", "MainWindowPosX", x));
    EXPECT_TRUE(settings.Get("Globals.", "MainWindowPosY", y));
    EXPECT_FALSE(full);
    EXPECT_EQ(123, x);
    EXPECT_EQ(45, y);
    EXPECT_TRUE(fs::exists(folder.Run() / "savep/Manager.sav")) << "the main window saves the game";
}

// No sound device: the game still starts, silently, and the settings keep
// what the player chose. Then the desktop logs out while the main window is
// up and the player folder cannot be written: the signal closes the game
// through the shutdown, and the failed save is in the log with the reason.
TEST(Startup, WithoutAudioTheGamePlaysSilentlyAndALogoutClosesItThroughTheShutdown)
{
    LooseRunFolder folder;
    ASSERT_TRUE(folder.HasData());
    Globals = GlobalSettings();
    ASSERT_TRUE(Globals.SoundOn && Globals.MusicOn);
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string oldDriver = before != nullptr ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);

    ShellSequence sequence;
    int exitCode = -1;
    testing::internal::CaptureStderr();
    const bool started = StartUp(sequence, exitCode);
    const std::string startLog = testing::internal::GetCapturedStderr();
    if (before != nullptr)
        setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(started) << startLog;
    EXPECT_NE(std::string::npos, startLog.find("Warning: unable to initialize audio: ")) << startLog;
    EXPECT_NE(&TheSdlServices().sound, &Sound()) << "no device: the sound service stays inert";
    EXPECT_NE(&TheSdlServices().music, &MusicPlayer());
    EXPECT_FALSE(LSound::IsReady());
    EXPECT_FALSE(LMusic::IsEnabled());
    EXPECT_TRUE(Globals.SoundOn && Globals.MusicOn) << "the player's choice stays";

    int ticks = 0;
    while (GameWindows().Top() != nullptr && ticks < 2000) {
        GameWindows().Top()->Tick(20, 20);
        ++ticks;
    }
    ASSERT_TRUE(sequence.Next(GameWindows()));
    ASSERT_NE(nullptr, sequence.MainWindow());

    // The player folder turns into a file: the game cannot be saved.
    fs::remove_all(folder.Run() / "savep");
    {
        std::ofstream(folder.Run() / "savep") << "not a folder";
    }

    MainLoop& loop = TheMainLoop();
    loop.SetWindowSequence(&sequence);
    loop.StartClock();
    ASSERT_EQ(0, raise(SIGTERM));
    EXPECT_FALSE(loop.RunPass()) << "the loop ends at the signal";
    loop.SetWindowSequence(nullptr);
    EXPECT_EQ(nullptr, GameWindows().Top());

    testing::internal::CaptureStderr();
    EXPECT_EQ(0, ShutDown(sequence));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(nullptr, sequence.MainWindow());
    EXPECT_NE(std::string::npos, log.find("Game not saved to savep/Manager.sav")) << log;
    EXPECT_NE(std::string::npos, log.find("could not save everything before closing")) << log;
    EXPECT_NE(std::string::npos, log.find("Exit. Ok.")) << log;
    EXPECT_FALSE(StopRequested()) << "the handlers are gone after the shutdown";

    // The settings were written, with the player's sound and music choice.
    SaveReader settings;
    ASSERT_TRUE(settings.Open("save/globals.sav"));
    bool soundOn = false, musicOn = false;
    settings.Get("Globals.", "SoundOn", soundOn);
    settings.Get("Globals.", "MusicOn", musicOn);
    EXPECT_TRUE(soundOn);
    EXPECT_TRUE(musicOn);
}

// A picture that is missing once the first rows are cached is fatal: the
// message, then exit code -1 (255 to the shell). The exit handlers free the
// cache before SDL stops; the clip library must still be there for them (it
// was once destroyed first, and the process died of SIGSEGV instead).
TEST(StartupDeathTest, MissingPictureAfterTheFirstRowsEndsWithItsExitCode)
{
    // A fresh process, so that the clip library is first used after the
    // start-up registered its exit handlers, as in the game.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    {
        LooseRunFolder probe("Interface/LogoIntro.jpg");
        ASSERT_TRUE(probe.HasData());
    }
    EXPECT_EXIT(
        {
            LooseRunFolder folder("Interface/LogoIntro.jpg");
            ShellSequence sequence;
            int exitCode = 0;
            StartUp(sequence, exitCode);
            std::exit(100 + exitCode);  // not reached: the loading window's logo is fatal
        },
        testing::ExitedWithCode(255),
        "Error loading file ../_800/Interface/LogoIntro.jpg. Please reinstall.");
}

}  // namespace
