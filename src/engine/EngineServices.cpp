#include "engine/EngineServices.h"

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
    void Exit(int code) override { std::exit(code); }
};

SilentSound silentSound;
StandardExit standardExit;
SoundEffects* installedSound = nullptr;
ProcessExit* installedExit = nullptr;

}  // namespace

SoundEffects& Sound()
{
    return installedSound != nullptr ? *installedSound : silentSound;
}

ProcessExit& Exiter()
{
    return installedExit != nullptr ? *installedExit : standardExit;
}

SoundEffects* InstallSoundEffects(SoundEffects* sound)
{
    SoundEffects* previous = installedSound;
    installedSound = sound;
    return previous;
}

ProcessExit* InstallProcessExit(ProcessExit* exiter)
{
    ProcessExit* previous = installedExit;
    installedExit = exiter;
    return previous;
}
