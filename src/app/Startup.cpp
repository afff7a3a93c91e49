#include "app/Startup.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <sstream>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "content/ClipTable.h"
#include "content/SoundTable.h"
#include "engine/ClipLib.h"
#include "engine/EngineConstants.h"
#include "engine/PictureCheck.h"
#include "resources/LMusic.h"
#include "resources/LPackFile.h"
#include "resources/SaveFileCheck.h"
#include "resources/LSound.h"
#include "platform/BuildSettings.h"
#include "platform/DesktopMotion.h"
#include "windows/Globals.h"
#include "platform/FileSystem.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "platform/RaiseRequest.h"
#include "platform/StopSignals.h"
#include "platform/SystemInfo.h"
#include "app/App.h"
#include "app/LanguageChoice.h"
#include "app/MainLoop.h"
#include "app/SdlServices.h"
#include "app/SdlShellServices.h"
#include "app/SessionEnd.h"
#include "app/TextResources.h"
#include "app/VideoInfo.h"
#include "windows/GMainWindow.h"
#include "windows/GWndIntro.h"
#include "platform/Random.h"
#include "platform/Log.h"

namespace {

const char* const kPackFile = "data.dat";
const char* const kInstanceLockFile = "raintree.lock";
const char* const kIconFile = "../_800/icon.bmp";
const char* const kMusicPattern = "../_800/music/*";
const char* const kSaveFolder = "save";
const char* const kPlayerFolder = "savep/";
const char* const kRuleLine = "================================================================\n";

// The launcher names the installed pack in RAINTREE_PACK, so that nothing
// needs to be linked into the player's run folder; otherwise data.dat there.
const char* PackFileName()
{
    const char* pack = std::getenv("RAINTREE_PACK");
    return pack != nullptr && pack[0] != '\0' ? pack : kPackFile;
}

// One copy of the game per run folder, or two would overwrite each other's
// saves: the first start holds the folder's lock for as long as it runs
// (the lock lives in TheApp()). A later start asks the holder to bring its
// window to the front, logs it and returns false. Without a lock file (a
// read-only folder) the game runs unguarded; RAINTREE_IGNORE_INSTANCE_LOCK=1
// lets a test run two copies in one folder.
bool TakeRunFolder()
{
    // Before the lock: a second start may signal this process at once.
    InstallRaiseRequestHandler();
    const char* ignore = std::getenv("RAINTREE_IGNORE_INSTANCE_LOCK");
    if (ignore != nullptr && std::strcmp(ignore, "1") == 0) {
        Log("RAINTREE_IGNORE_INSTANCE_LOCK=1: this copy runs without the run folder's lock.\n");
        return true;
    }
    InstanceLock& lock = TheApp().runFolderLock;
    switch (lock.Take(kInstanceLockFile)) {
    case InstanceLock::State::kTaken: {
        std::string reason;
        if (AskToRaise(lock.Holder(), reason)) {
            LogFormat("%s is already running in this folder (process %d); its window was raised.\n",
                      kGameTitle, static_cast<int>(lock.Holder()));
        } else {
            LogFormat(
                "%s is already running in this folder (process %d); its window could not be raised: %s.\n",
                kGameTitle, static_cast<int>(lock.Holder()), reason.c_str());
        }
        return false;
    }
    case InstanceLock::State::kUnavailable:
        Log("Warning: the run folder cannot be locked (" + lock.Reason() +
            "): a second copy of the game started here would not be noticed.\n");
        return true;
    default:
        return true;
    }
}

// Writes one of the diagnostic blocks to the log in one piece.
void LogBlock(void (*write)(std::ostream&))
{
    std::ostringstream block;
    write(block);
    Log(block.str());
}

// Everything that holds SDL or mixer resources goes before SDL stops: the
// music, the sound chunks with the mixer, and the clip library's images.
// Safe to run more than once; it also runs at process exit (registered after
// SDL_Quit, so it comes first), so that a program ending through exit() on a
// fatal error releases them in the same order.
void ReleaseMediaBeforeSdlQuit()
{
    LMusic::Close();
    LSound::Close();
    ClipLib::Shutdown();
}

// The window icon from the pack or the loose file; no icon and no message
// when it is missing or cannot be decoded.
void SetWindowIcon()
{
    PackBytes data;
    int length = LPackFile::Load(kIconFile, data);
    if (length < 0) {
        return;
    }
    // Read as the clip pictures are: a damaged file fails instead of
    // crashing or hanging one of SDL_image's readers.
    SDL_Surface* icon = DecodeOpaquePicture(data.get(), length);
    if (icon != nullptr) {
        TheShellServices().SetIcon(icon);
        SDL_FreeSurface(icon);
    }
}

// Tells the player, in one message in their language, what the look at the
// save folders and files found; the log gets it in English as well.
void ShowSaveNotices(const std::vector<SaveNotice>& notices)
{
    std::string english;
    std::string shown;
    for (const SaveNotice& notice : notices) {
        if (!notice.IsEmpty()) {
            english += "\n" + notice.Text(false);
            shown += "\n" + notice.Text(true);
        }
    }
    if (shown.empty()) {
        return;
    }
    if (shown != english) {
        Log("Save files:" + english + "\n");
    }
    // TRANSLATORS: %s is the game's name; the notices follow, one a line.
    ShowMessage(N_("%s found a problem with its saved files:%s"), kGameTitle, shown.c_str());
}

// The save folders, the pack, the system information in the log, the web
// address, the version, the player's settings and the language, in that order.
// A settings file or saved game the game cannot read is never lost: the
// checks before they are read move a damaged one aside (its backup takes its
// place) and tell the player before the window opens.
void ReadFilesAndSettings()
{
    MakeDir(kSaveFolder);
    MakeDir(kPlayerFolder);
    std::vector<SaveNotice> notices = {SaveFileCheck::CheckFolder(kSaveFolder),
                                       SaveFileCheck::CheckFolder(kPlayerFolder)};

    // Without the pack every resource is read from the loose files.
    LPackFile::Open(PackFileName(), kGameTitle);

    LogBlock(LogSystemInfo);
    std::string siteAddress;
    LoadLinks(siteAddress);
    TheSdlServices().webLink.SetAddress(siteAddress);
    LoadVersion();
    Log(std::string("GameName=") + kGameTitle + "  ver." + Globals.Version + "\n");

    const std::time_t now = std::time(nullptr);
    SaveFileCheck settings(kSettingsFile);
    settings.Run(now);
    notices.push_back(settings.Notice());
    LoadGlobals();
    Globals.DesktopReducedMotion = DesktopAsksForReducedMotion();
    if (Globals.DesktopReducedMotion)
        Log("The desktop asks for reduced motion: calm effects unless the settings say otherwise\n");
    ApplyLanguage(Globals.Language);
    SaveFileCheck game(PlayerSaveFile());
    game.Run(now);
    notices.push_back(game.Notice());
    ShowSaveNotices(notices);
}

// SDL's video, then audio and game controllers when they come up (audio is
// set then). False, with the reason on standard output, when the video does
// not start.
bool InitSdl(bool& audio)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        LogToOutputFormat("Unable to initialize SDL video: %s\n", SDL_GetError());
        return false;
    }
    // A machine without a working sound server still plays, silently.
    audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audio) {
        LogFormat("Warning: unable to initialize audio: %s\nSound and music are off for this run.\n",
                  SDL_GetError());
    }
    // Game pads are a bonus: without them the game runs on keys and mouse.
    // SDL reads the player's SDL_GAMECONTROLLERCONFIG mappings here itself.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        TheShellServices().OpenPads();
    } else {
        LogFormat("Warning: unable to initialize game controllers: %s\n", SDL_GetError());
    }
    return true;
}

// The sound effects and the music playlist with the player's volumes.
void StartSoundAndMusic()
{
    LSound::Init(kSoundFiles, kSoundCount);
    LSound::SetVolume(Globals.SoundVolume, -1);
    LSound::SetEnabled(Globals.SoundOn);

    LMusic::LoadPlaylist(kMusicPattern);
    LMusic::SetVolume(Globals.MusicVolume);
    LMusic::SetEnabled(Globals.MusicOn);
}

}  // namespace

// Out of line, where the two windows are complete types.
ShellSequence::ShellSequence() = default;

ShellSequence::~ShellSequence()
{
    DeleteWindows();
}

void ShellSequence::StartLoading(WindowStack& windows)
{
    DeleteWindows();
    loading_ = std::make_unique<GWndIntro>(TheMainLoop().State().screen, 0, 0, kWindowWidth, kWindowHeight);
    state_ = kLoading;
    loading_->Attach(windows);
}

bool ShellSequence::Next(WindowStack& windows)
{
    if (state_ == kLoading) {
        loading_.reset();
        ShellState& shell = TheMainLoop().State();
        main_ = std::make_unique<GMainWindow>(shell.screen, 0, 0, kWindowWidth, kWindowHeight);
        main_->startPaused = shell.appInactive;
        // A language chosen in the options applies at once: the texts, and
        // the pictures of every window at the next full repaint.
        main_->languageChanged = [&shell] {
            ApplyLanguage(Globals.Language);
            shell.needFullRedraw = true;
        };
        state_ = kPlaying;
        main_->Attach(windows);
        return true;
    }
    DeleteMainWindow();
    return false;
}

void ShellSequence::DeleteMainWindow()
{
    if (main_ == nullptr) {
        return;
    }
    main_->DropGame();
    saveFailure_ = main_->SaveFailure();
    main_.reset();
}

std::vector<LEngine*> ShellSequence::ShellWindows()
{
    std::vector<LEngine*> windows;
    if (loading_ != nullptr)
        windows.push_back(loading_.get());
    if (main_ != nullptr)
        windows.push_back(main_.get());
    return windows;
}

void ShellSequence::DeleteWindows()
{
    // A window still on top of its stack takes itself off as it is deleted.
    loading_.reset();
    DeleteMainWindow();
}

bool StartUp(ShellSequence& sequence, int& exitCode)
{
    exitCode = 0;
    if (!TakeRunFolder()) {
        return false;  // another copy runs here, now on top: exit code 0
    }
    // A logout, kill or Ctrl+C from here on closes the game with its save.
    InstallStopSignalHandlers();

    ReadFilesAndSettings();

    // The frameless window is shown at a whole-number scale with sharp pixels
    // on a large desktop; RAINTREE_SCALE ("1" to "8" or "auto") overrides the
    // factor chosen from the desktop size.
    TheMainLoop().SetScaleSetting(std::getenv("RAINTREE_SCALE"));

    // SDL would turn SIGINT and SIGTERM into a quit request; the game's own
    // handlers (installed at the top) close it instead.
    SdlShellServices::PrepareHints();

    bool audio = false;
    if (!InitSdl(audio)) {
        exitCode = 1;
        return false;
    }
    SdlShellServices::PrepareFramebuffer();
    LogBlock(LogVideoInfo);
    WatchSessionEnd();
    atexit(SDL_Quit);
    atexit(ReleaseMediaBeforeSdlQuit);  // runs before SDL_Quit

    SetWindowIcon();
    ShellState& shell = TheMainLoop().State();
    shell.fullScreen = Globals.FullScreen;
    shell.windowX = Globals.MainWindowPosX;
    shell.windowY = Globals.MainWindowPosY;
    if (!SetVideoMode()) {
        exitCode = 1;
        return false;
    }
    LogBlock(LogVideoInfo);

    SeedRandom(static_cast<unsigned>(time(nullptr)));

    // The engine knows no picture of its own: the game's table goes in first.
    ClipLib::UseTable(GameClipTable());
    if (!ClipLib::Init()) {
        Log("Error init ClipLib.\n");
        exitCode = 1;
        return false;
    }

    // From here on the program runs on: the windows get the real services
    // (without audio the sound and the music stay the inert ones).
    InstallSdlServices(audio);
    sequence.StartLoading(TheMainLoop().Windows());
    TheMainLoop().ShowWholeScreen();

    if (audio) {
        StartSoundAndMusic();
    }
    return true;
}

void KeepShellChoices()
{
    const ShellState& shell = TheMainLoop().State();
    Globals.FullScreen = shell.fullScreen;
    Globals.MainWindowPosX = shell.windowX;
    Globals.MainWindowPosY = shell.windowY;
}

int ShutDown(ShellSequence& sequence)
{
    sequence.DeleteWindows();
    KeepShellChoices();
    const int exitCode = TheMainLoop().State().videoFailed ? 1 : 0;
    std::string settingsFailure;
    SaveGlobals(&settingsFailure);
    ReleaseMediaBeforeSdlQuit();
    TheShellServices().ClosePads();
    TheShellServices().CloseWindow();
    SDL_Quit();
    const std::string& gameFailure = sequence.SaveFailure();
    if (!gameFailure.empty() || !settingsFailure.empty()) {
        // The failures name files and system reasons, as the log has them;
        // the dialog gives the first line in the player's language.
        std::string details;
        if (!gameFailure.empty()) {
            details += "\n" + gameFailure;
        }
        if (!settingsFailure.empty()) {
            details += "\n" + settingsFailure;
        }
        // TRANSLATORS: the first %s is the game's name; the second, at the
        // very end, holds the lines that say what was not saved.
        const char* const format = N_("%s could not save everything before closing.%s");
        if (StopRequested()) {
            Log(std::string(kGameTitle) + " could not save everything before closing." + details + "\n");
        } else {
            ShowMessage(format, kGameTitle, details.c_str());
        }
    }
    RemoveStopSignalHandlers();
    Log(std::string(kRuleLine) + "Exit. Ok.\n" + kRuleLine);
    UninstallSdlServices();
    return exitCode;
}

int RunGame()
{
    ShellSequence sequence;
    int exitCode = 0;
    if (!StartUp(sequence, exitCode)) {
        return exitCode;
    }
    MainLoop& loop = TheMainLoop();
    loop.SetWindowSequence(&sequence);
    TheApp().runningSequence = &sequence;
    loop.StartClock();
    loop.Run();
    loop.SetWindowSequence(nullptr);
    exitCode = ShutDown(sequence);
    TheApp().runningSequence = nullptr;
    return exitCode;
}
