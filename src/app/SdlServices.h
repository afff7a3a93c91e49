// The application's implementations of the services the lower layers take
// from the outside world: sound effects and music over SDL_mixer (LSound,
// LMusic), the process exit, the video mode (the main loop) and the
// desktop's web browser. StartUp installs them once; ShutDown puts the
// inert defaults back. Main thread only.
#ifndef APP_SDLSERVICES_H
#define APP_SDLSERVICES_H

#include <string>

#include "engine/EngineServices.h"
#include "platform/RepeatGuard.h"
#include "platform/WebAddress.h"
#include "windows/WindowServices.h"

// The effects of LSound.
class SdlSoundEffects final : public SoundEffects {
public:
    int Play(int soundId, int mode) override;
    void SetEnabled(bool on) override;
    void SetVolume(int volume) override;
};

// std::exit, so that the handlers registered with atexit run.
class StandardProcessExit final : public ProcessExit {
public:
    void Exit(int code) override;
};

// The music of LMusic.
class SdlMusic final : public Music {
public:
    void SetEnabled(bool on) override;
    void SetVolume(int volume) override;
};

// The main loop's video mode.
class SdlDisplay final : public DisplayMode {
public:
    bool FullScreen() override;
    void SetFullScreen(bool on) override;
};

// Opens the maker's web address (from links.txt) with xdg-open.
class DesktopWebLink final : public WebLink {
public:
    // What starts the handler for an address; true when it started.
    using Opener = bool (*)(const char* address);

    // Opens with opener: OpenUrl (platform/WebAddress.h) unless a test
    // hands in its own.
    explicit DesktopWebLink(Opener opener = OpenUrl);
    // Opens the address, except within a second (the game clock) of the
    // last time it was opened: a burst of clicks starts one browser.
    void OpenSite() override;

    // The address the site buttons open; the build default until set.
    void SetAddress(const std::string& address) { address_ = address; }
    const std::string& Address() const { return address_; }

private:
    Opener opener_;
    RepeatGuard repeats_;
    std::string address_;
};

// One of each for the process.
struct SdlServices {
    SdlSoundEffects sound;
    StandardProcessExit exit;
    SdlMusic music;
    SdlDisplay display;
    DesktopWebLink webLink;
};

SdlServices& TheSdlServices();

// Makes every service of TheSdlServices() the installed one; without audio
// the sound effects and the music stay the inert defaults.
void InstallSdlServices(bool audio = true);
// Installs null everywhere: the inert defaults again.
void UninstallSdlServices();

#endif
