/*
 * Forwards each service call straight to the sound, music, exit or main loop code, keeping no
 * state except in the web link. Installing hands out pointers into one shared object, which must
 * stay alive until uninstalling replaces them with null.
 */
#include "app/SdlServices.h"

#include <cstdlib>

#include "app/MainLoop.h"
#include "platform/BuildSettings.h"
#include "platform/WebAddress.h"
#include "resources/LMusic.h"
#include "resources/LSound.h"

int SdlSoundEffects::Play(int soundId, int mode)
{
    return LSound::Play(soundId, mode);
}

void SdlSoundEffects::SetEnabled(bool on)
{
    LSound::SetEnabled(on);
}

void SdlSoundEffects::SetVolume(int volume)
{
    LSound::SetVolume(volume, -1);
}

void StandardProcessExit::Exit(int code)
{
    std::exit(code);
}

void SdlMusic::SetEnabled(bool on)
{
    LMusic::SetEnabled(on);
}

void SdlMusic::SetVolume(int volume)
{
    LMusic::SetVolume(volume);
}

bool SdlDisplay::FullScreen()
{
    return TheMainLoop().State().fullScreen;
}

void SdlDisplay::SetFullScreen(bool on)
{
    TheMainLoop().SetFullScreen(on);
}

// The opener is later called without a null check, so it must point to a function.
DesktopWebLink::DesktopWebLink(Opener opener) : opener_(opener), address_(kDefaultSiteUrl) {}

void DesktopWebLink::OpenSite()
{
    // The guard is asked first; when it refuses, the opener is not called.
    if (repeats_.Allow(address_, GameClock().Ticks())) {
        opener_(address_.c_str());
    }
}

void InstallSdlServices(bool audio)
{
    SdlServices& s = TheSdlServices();
    // Passing null also displaces effects installed by an earlier call with audio.
    InstallSoundEffects(audio ? &s.sound : nullptr);
    InstallProcessExit(&s.exit);
    InstallMusic(audio ? &s.music : nullptr);
    InstallDisplayMode(&s.display);
    InstallWebLink(&s.webLink);
}

void UninstallSdlServices()
{
    InstallSoundEffects(nullptr);
    InstallProcessExit(nullptr);
    InstallMusic(nullptr);
    InstallDisplayMode(nullptr);
    InstallWebLink(nullptr);
}
