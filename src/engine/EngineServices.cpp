/*
 * Gives callers one place to reach sound, process exit and time, with built-in defaults behind
 * each. The accessors choose between the installed pointer and the default on every call, so a
 * reference kept from before an install still names the earlier service.
 */
#include "engine/EngineServices.h"

#include <SDL.h>
#include <cstdlib>

namespace {

class SilentSound final : public SoundEffects {
public:
    int Play(int, int) override { return -1; }
    void SetEnabled(bool) override {}
    void SetVolume(int) override {}
};

class StandardExit final : public ProcessExit {
public:
    // std::exit runs static destructors and atexit handlers, but not the destructors of the
    // callers' local objects.
    void Exit(int code) override { std::exit(code); }
};

class SdlClock final : public Clock {
public:
    uint32_t Ticks() override { return SDL_GetTicks(); }
};

// The one record of installed services, with the defaults they fall back to.
struct InstalledServices {
    SilentSound silentSound;
    StandardExit standardExit;
    SdlClock sdlClock;
    SoundEffects* sound = nullptr;
    ProcessExit* exit = nullptr;
    Clock* clock = nullptr;
};

InstalledServices installed;

}  // namespace

SoundEffects& Sound()
{
    return installed.sound != nullptr ? *installed.sound : installed.silentSound;
}

ProcessExit& Exiter()
{
    return installed.exit != nullptr ? *installed.exit : installed.standardExit;
}

Clock& GameClock()
{
    return installed.clock != nullptr ? *installed.clock : installed.sdlClock;
}

// The returned pointer can be passed back later to restore the earlier state; null means the
// default was in use.
SoundEffects* InstallSoundEffects(SoundEffects* sound)
{
    SoundEffects* previous = installed.sound;
    installed.sound = sound;
    return previous;
}

ProcessExit* InstallProcessExit(ProcessExit* exiter)
{
    ProcessExit* previous = installed.exit;
    installed.exit = exiter;
    return previous;
}

Clock* InstallClock(Clock* clock)
{
    Clock* previous = installed.clock;
    installed.clock = clock;
    return previous;
}
